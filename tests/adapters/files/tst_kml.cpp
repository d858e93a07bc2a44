/*
 * Checks the KML exporter by running it on small station lists and examining the bytes it writes.
 * Before each test row a new list is published through the global g_BCStations, the path by which
 * the exporter gets its stations; a test then adds stations, exports into a temporary directory
 * and reads the file back. Some results are compared whole with stored golden files, others by
 * looking for a fragment. A RecordingMainServices object lives through each export, because the
 * outcome text is read from it afterwards.
 */
#include "adapters/files/mKmlExport.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"

#include "RecordingMainServices.h"
#include "TestSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class tst_Kml : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void hexPad_data();
    void hexPad();
    void kmlColour_data();
    void kmlColour();

    void goldenFile_data();
    void goldenFile();
    void extendedDataOptionIsReadFromItsText_data();
    void extendedDataOptionIsReadFromItsText();
    void placemarkName_data();
    void placemarkName();
    void coordinates_data();
    void coordinates();
    void coordinatesUsePointsUnderCommaLocale();
    void xmllintAcceptsTheDocument_data();
    void xmllintAcceptsTheDocument();
    void failureKeepsTheOldFile();

private:
    // Returns the station after it has joined the list, so a test can set further properties on
    // it; such later edits still show in the exported file.
    std::shared_ptr<cBCStation> Add(const QString& key, const QString& site, double frequency, int source,
                                    double latitude, double longitude, bool selected = true);
    void AddGoldenStations();
    // Gives the bytes of the written file, or the status text when the export fails, so that a
    // failed comparison shows the reason.
    QByteArray Export(bool extendedData, const QString& icon = QString(), qint32 alpha = 255);
    static QByteArray Golden(const QString& name);

    // Lives as long as the test object. Export() reuses one file name in it, so each export
    // replaces the one before.
    QTemporaryDir m_Dir;
    // Owns the list; g_BCStations is only a raw pointer to it.
    std::unique_ptr<cBCStations> m_Stations;
    // A fixed time handed to the exporter, so that output compared with golden files does not
    // change from run to run.
    const QDateTime m_Now{QDate(2021, 1, 2), QTime(15, 4, 5)};
};

void tst_Kml::initTestCase() {
    TestSupport::InitTestEnvironment();
    QVERIFY(m_Dir.isValid());
}

void tst_Kml::init() {
    TestSupport::ResetGlobals();
    // Qt Test calls init() before each data row too, so no row sees the stations of another.
    m_Stations = std::make_unique<cBCStations>();
    g_BCStations = m_Stations.get();
}

void tst_Kml::cleanup() {
    // The globals are reset while the list still exists; freeing the list first would leave
    // g_BCStations dangling in between.
    TestSupport::ResetGlobals();
    m_Stations.reset();
}

std::shared_ptr<cBCStation> tst_Kml::Add(const QString& key, const QString& site, double frequency,
                                         int source, double latitude, double longitude, bool selected) {
    auto station = std::make_shared<cBCStation>();
    station->setSiteName(site);
    station->setFrequency(frequency);
    station->setSource(source);
    station->setLatitude(latitude);
    station->setLongitude(longitude);
    station->setSelected(selected);
    m_Stations->Add(station, key);
    return station;
}

// Three selected records of two sources, one unselected between them: an FM
// record with a site name that needs escaping, a DAB record with an
// auxiliary text and antenna height, a record with an auxiliary text and no
// height.
void tst_Kml::AddGoldenStations() {
    auto hilltop = Add("ID:1", "Hilltop & Vale", 98.5, sdsStatList, 51.5, -0.25);
    hilltop->setERPH(10);
    hilltop->setTotalERP(10);
    hilltop->setPolarisation(bcpHorizontal);
    hilltop->setAntennaHeight(45);
    hilltop->setStationName("Radio One");
    Add("ID:2", "Valley", 89.1, sdsBRIFIC, 52.25, -1.5, false);
    auto harbour = Add("ID:3", QStringLiteral("M\u00fcllerberg"), 225.648, sdsStatList, 50.75, 1.125);
    harbour->setAuxiliaryString("Mux <one>");
    harbour->setAntennaHeight(60);
    // The longitude 0.00001 is small enough that default number formatting would give 1e-05, so
    // the golden files also cover plain decimal output.
    auto coast = Add("ID:4", "Coast", 1.0, sdsBRIFIC, -33.5, 0.00001);
    coast->setAuxiliaryString("Relay");
}

QByteArray tst_Kml::Export(bool extendedData, const QString& icon, qint32 alpha) {
    const QString path = m_Dir.filePath("out.kml");
    // Declared before the export and kept in scope, since its Status is what the failure branch
    // returns.
    RecordingMainServices services;
    if (!mKmlExport::ExportKmlFile(path, icon, alpha, extendedData, false, m_Now))
        return services.Status.toUtf8();
    QFile file(path);
    // A file that cannot be opened gives an empty array, not an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray tst_Kml::Golden(const QString& name) {
    QFile file(TestSupport::DataPath("adapters/kml/" + name));
    // The replacement text names the missing file. An empty array here could match an empty result
    // from Export() and let the test pass.
    return file.open(QIODevice::ReadOnly) ? file.readAll()
                                          : QByteArray("missing golden file " + name.toUtf8());
}

void tst_Kml::hexPad_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ten") << qint64(10) << 2 << "0A";
    // 256 is 100 in hexadecimal; with two digits only the trailing 00 is left, so high digits are
    // dropped without an error.
    QTest::newRow("only the last digits") << qint64(256) << 2 << "00";
    // The value is 64 bits wide, yet -1 comes out as eight F digits.
    QTest::newRow("negative as 32-bit two's complement") << qint64(-1) << 8 << "FFFFFFFF";
    QTest::newRow("wider than the value") << qint64(255) << 4 << "00FF";
}

void tst_Kml::hexPad() {
    QFETCH(qint64, value);
    QFETCH(int, digits);
    // QTEST compares the result with the "expected" column of the current row.
    QTEST(mKmlExport::HexPad(value, digits), "expected");
}

void tst_Kml::kmlColour_data() {
    QTest::addColumn<qint32>("colour");
    QTest::addColumn<qint32>("alpha");
    QTest::addColumn<QString>("expected");
    // The colour holds red in its lowest byte, and the result is alpha, blue, green, red. Here 255
    // is 0000FF and alpha 128 is 80, which gives 800000FF.
    QTest::newRow("red, half opaque") << 255 << 128 << "800000FF";
    QTest::newRow("green, opaque") << 65280 << 255 << "FF00FF00";
    QTest::newRow("blue, transparent") << 16711680 << 0 << "00FF0000";
    // 0x1FF is cut to FF. Without the cut the alpha would need three digits and the text would no
    // longer have eight.
    QTest::newRow("alpha keeps its lowest byte") << 0x123456 << 0x1FF << "FF123456";
}

void tst_Kml::kmlColour() {
    QFETCH(qint32, colour);
    QFETCH(qint32, alpha);
    QTEST(mKmlExport::KmlColour(colour, alpha), "expected");
}

void tst_Kml::goldenFile_data() {
    QTest::addColumn<bool>("stations");
    QTest::addColumn<bool>("extendedData");
    QTest::addColumn<QString>("golden");
    QTest::newRow("descriptions") << true << false << "three.kml";
    QTest::newRow("extended data") << true << true << "three-extended.kml";
    // Adds no stations at all, so the list is empty. An unselected station among selected ones is
    // covered by ID:2 in the other two rows.
    QTest::newRow("no selected record") << false << false << "empty.kml";
}

// The icon address holds an ampersand and a letter outside ASCII: it is
// escaped and written as UTF-8.
void tst_Kml::goldenFile() {
    QFETCH(bool, stations);
    QFETCH(bool, extendedData);
    QFETCH(QString, golden);
    if (stations) AddGoldenStations();
    RecordingMainServices services;
    const QByteArray written =
        Export(extendedData, QStringLiteral("http://example.org/ic\u00f4ne.png?size=32&colour=white"), 128);
    // Compares all bytes, so line ends and encoding count as well as the text.
    QCOMPARE(written, Golden(golden));
}

void tst_Kml::extendedDataOptionIsReadFromItsText_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("extended");
    // The option arrives as text. The False row matters because "False" is a non-empty string and
    // must still switch the extended data off.
    QTest::newRow("True") << "True" << true;
    QTest::newRow("False") << "False" << false;
}

void tst_Kml::extendedDataOptionIsReadFromItsText() {
    QFETCH(QString, option);
    QFETCH(bool, extended);
    Add("ID:1", "Hilltop", 98.5, sdsStatList, 51.5, -0.25);
    RecordingMainServices services;
    const QString path = m_Dir.filePath("option.kml");
    // No time is passed here, so the checks below look for fragments and do not compare the whole
    // file.
    QVERIFY(mKmlExport::ExportKmlFile(path, QString(), 255, option, false));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Together with the next check this shows that the two forms exclude each other: a placemark
    // with extended data has no location description, and the reverse.
    QCOMPARE(text.contains("<ExtendedData><Data name=\"NME\"><value>Hilltop</value></Data>"), extended);
    QCOMPARE(text.contains("<description>Location:"), !extended);
    // An empty icon setting gives the white pushpin.
    QVERIFY(text.contains("<href>http://maps.google.com/mapfiles/kml/pushpin/wht-pushpin.png</href>"));
    QCOMPARE(services.Status, QStringLiteral("Written 1 record(s) to file"));
}

void tst_Kml::placemarkName_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("auxiliary");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("label") << "Hilltop"
                           << "" << QByteArray("<name>Hilltop (98.500 MHz)</name>");
    QTest::newRow("ampersand") << "A & B"
                               << "" << QByteArray("<name>A &amp; B (98.500 MHz)</name>");
    QTest::newRow("angle brackets and quotes")
        << "<\"x\">"
        << "" << QByteArray("<name>&lt;&quot;x&quot;&gt; (98.500 MHz)</name>");
    // The letter must come out as the UTF-8 bytes C3 BC. The escape \xbc ends before the r, which
    // is no hexadecimal digit.
    QTest::newRow("letter outside ASCII")
        << QStringLiteral("N\u00fcrnberg") << "" << QByteArray("<name>N\xc3\xbcrnberg (98.500 MHz)</name>");
    // The tab and the character 0x01 each become a blank. That is why two blanks stand before the
    // bracket: one from 0x01, one from the label itself.
    QTest::newRow("control characters") << "A\tB\x01"
                                        << "" << QByteArray("<name>A B  (98.500 MHz)</name>");
    // The auxiliary text replaces the whole label, frequency included, and is escaped in the same
    // way.
    QTest::newRow("auxiliary text wins") << "Hilltop"
                                         << "Mast & dish" << QByteArray("<name>Mast &amp; dish</name>");
}

void tst_Kml::placemarkName() {
    QFETCH(QString, site);
    QFETCH(QString, auxiliary);
    QFETCH(QByteArray, expected);
    Add("ID:1", site, 98.5, sdsStatList, 51.5, -0.25)->setAuxiliaryString(auxiliary);
    const QByteArray text = Export(false);
    // The line ends on both sides prove that the name element fills a line of its own. On failure
    // the whole document is printed.
    QVERIFY2(text.contains("\r\n" + expected + "\r\n"), text.constData());
}

void tst_Kml::coordinates_data() {
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QString>("auxiliary");
    QTest::addColumn<double>("height");
    QTest::addColumn<QByteArray>("point");
    const QByteArray mode = "<Point><altitudeMode>relativeToGround</altitudeMode>";
    // The station has a height of 45 but no auxiliary text, so the height must not appear.
    QTest::newRow("longitude first") << 51.5 << -0.25 << "" << 45.0
                                     << mode + "<coordinates>-0.25,51.5</coordinates>";
    QTest::newRow("height only with an auxiliary text")
        << 51.5 << -0.25 << "Relay" << 45.5 << mode + "<coordinates>-0.25,51.5,45.5</coordinates>";
    QTest::newRow("unset height is left out")
        << 51.5 << -0.25 << "Relay" << UnsetValue << mode + "<coordinates>-0.25,51.5</coordinates>";
    // One third is written with 15 significant digits, and 0.00001 without an exponent.
    QTest::newRow("plain decimals, 15 digits")
        << 0.00001 << 1.0 / 3 << "" << 0.0 << mode + "<coordinates>0.333333333333333,0.00001</coordinates>";
    // One unset coordinate is enough to drop the point: the style address is then followed
    // directly by the end of the placemark.
    QTest::newRow("unset position: no point")
        << UnsetValue << 1.0 << "" << 0.0 << QByteArray("\r\n</Placemark>");
}

void tst_Kml::coordinates() {
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QString, auxiliary);
    QFETCH(double, height);
    QFETCH(QByteArray, point);
    auto station = Add("ID:1", "Hilltop", 98.5, sdsStatList, latitude, longitude);
    station->setAuxiliaryString(auxiliary);
    station->setAntennaHeight(height);
    const QByteArray text = Export(false);
    // Joining the point to the end tag of the style address also fixes its place, so nothing may
    // stand between them.
    QVERIFY2(text.contains("</styleUrl>" + point), text.constData());
    // Holds for the rows that pass UnsetValue too: no placeholder number may reach the file.
    QVERIFY(!text.contains("-9999"));
}

void tst_Kml::coordinatesUsePointsUnderCommaLocale() {
    // German writes 45.5 with a comma. KML separates coordinates by commas, so the height would
    // then read as two values.
    TestSupport::LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    Add("ID:1", "Hilltop", 98.5, sdsStatList, 51.5, -0.25)->setAuxiliaryString("Relay");
    // Item() counts from 1, so this is the station just added.
    m_Stations->Item(1).setAntennaHeight(45.5);
    QVERIFY(Export(true).contains("<coordinates>-0.25,51.5,45.5</coordinates>"));
}

void tst_Kml::xmllintAcceptsTheDocument_data() {
    QTest::addColumn<bool>("extendedData");
    QTest::newRow("descriptions") << false;
    QTest::newRow("extended data") << true;
}

// No Debian package ships the OGC KML 2.2 schema, so xmllint checks that
// the document is well-formed.
void tst_Kml::xmllintAcceptsTheDocument() {
    QFETCH(bool, extendedData);
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    // Where the tool is missing the test is skipped, not failed.
    if (xmllint.isEmpty()) QSKIP("xmllint (Debian libxml2-utils) is not installed");
    AddGoldenStations();
    // Puts quotes, a tag, an ampersand, a letter outside Latin-1 and a tab into the first station,
    // to try the escaping wherever the name is written.
    m_Stations->Item(1).setSiteName(QStringLiteral("Quote \" apostrophe ' <tag> & \u20ac\t"));
    const QString path = m_Dir.filePath("lint.kml");
    RecordingMainServices services;
    QVERIFY(mKmlExport::ExportKmlFile(path, "http://example.org/a.png?x=1&y=<2>", 255, extendedData, true,
                                      m_Now));
    QProcess lint;
    // --noout suppresses the printed document and --nonet keeps xmllint from fetching anything
    // over the network.
    lint.start(xmllint, {"--noout", "--nonet", path});
    // Also false when the process could not be started.
    QVERIFY(lint.waitForFinished(30000));
    QVERIFY2(lint.exitCode() == 0, lint.readAllStandardError().constData());
}

void tst_Kml::failureKeepsTheOldFile() {
    const QString path = m_Dir.filePath("old.kml");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old content");
    // Closing flushes the text to disk, so the export meets a complete old file.
    old.close();
    // Without a station list the export cannot succeed; this is how the test forces the failure.
    g_BCStations = nullptr;
    RecordingMainServices services;
    QVERIFY(!mKmlExport::ExportKmlFile(path, QString(), 255, false, false, m_Now));
    // The status text ends with a line number, which is pinned here as part of the message.
    QVERIFY(services.Status.endsWith(" at line 20"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old content"));
}

// Runs without a GUI application object. The moc output is included below because the Q_OBJECT
// class is declared in this source file.
QTEST_GUILESS_MAIN(tst_Kml)
#include "tst_kml.moc"
