/*
 * Checks the ATDI EWX export at two levels: helper functions of mEwxExport are called directly
 * with single values, and whole files are written and then compared byte for byte, searched or
 * handed to an XML parser. The export receives only a path, so the stations travel through the
 * global g_BCStations: init() points it at a new collection and Add() fills that collection.
 * Status texts and errors come back just as indirectly, through a RecordingMainServices object
 * that a test creates before it exports.
 */
#include "adapters/files/mEwxExport.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"

#include "RecordingMainServices.h"
#include "TestSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

// Lets a test data column hold std::optional<double>; nominalPower() uses an empty optional for a
// station that has no power.
Q_DECLARE_METATYPE(std::optional<double>)

class tst_Ewx : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void serviceClassification_data();
    void serviceClassification();
    void nominalPower_data();
    void nominalPower();
    void effectiveHeightText();

    void goldenFile_data();
    void goldenFile();
    void progressCountsWrittenStations();
    void patternBetweenLastAndFirstBearing();
    void xmllintAcceptsTheDocument();
    void overflowKeepsTheOldFileAndHasNoLineNumber();

private:
    std::shared_ptr<cBCStation> Add(const QString& key, const QString& site, double frequency,
                                    bool selected = true);
    void AddGoldenStations();
    QByteArray Export(RecordingMainServices& services, const QString& name = QStringLiteral("out.ewx"));

    // One folder for the whole run. Files stay in it between tests, so a later export under the
    // same name replaces the earlier one.
    QTemporaryDir m_Dir;
    // Owns the collection that g_BCStations refers to by raw pointer. It is replaced before each
    // test and before each data row.
    std::unique_ptr<cBCStations> m_Stations;
};

void tst_Ewx::initTestCase() {
    TestSupport::InitTestEnvironment();
    QVERIFY(m_Dir.isValid());
}

void tst_Ewx::init() {
    TestSupport::ResetGlobals();
    m_Stations = std::make_unique<cBCStations>();
    g_BCStations = m_Stations.get();
}

void tst_Ewx::cleanup() {
    // The globals are reset while the collection still exists, because g_BCStations was set to its
    // raw pointer.
    TestSupport::ResetGlobals();
    m_Stations.reset();
}

// The returned pointer shares the station with the collection, so a caller can set more fields
// after adding it and the export still sees them.
std::shared_ptr<cBCStation> tst_Ewx::Add(const QString& key, const QString& site, double frequency,
                                         bool selected) {
    auto station = std::make_shared<cBCStation>();
    station->setSiteName(site);
    station->setFrequency(frequency);
    station->setSelected(selected);
    m_Stations->Add(station, key);
    return station;
}

// A directional FM station with effective heights (one of them unset), an
// unselected one, a DAB station with a long site name and unset power,
// height and altitude, and an MW station without polarisation.
void tst_Ewx::AddGoldenStations() {
    auto fm = Add("ID:1", "Hilltop & Vale", 98.10004);
    fm->setPolarisation(bcpHorizontal);
    fm->setERPH(10);
    fm->setLatitude(51.5);
    fm->setLongitude(-0.25);
    fm->setAntennaGain(2.15);
    fm->setAntennaBeamWidth(65.5);
    fm->setAntennaElevation(-1.5);
    fm->setSiteAltitude(120.5);
    fm->setAntennaHeight(45.25);
    fm->setCountry("G");
    fm->setStationName("Radio One");
    fm->setLicenceNumber("L123");
    fm->setAntennaPatternFile("hill.txt");
    // Index i stands for the bearing 10 * i degrees, so the effective heights rise from 100 at 0
    // degrees to 450 at 350 degrees. The exceptions below must follow the loop, which would
    // overwrite them.
    for (int i = 0; i < 36; ++i) {
        fm->setHRPH(i, 0);
        fm->setEffHgt(i, 100 + 10 * i);
    }
    fm->setHRPH(9, 3);
    fm->setHRPH(35, 1.5);
    fm->setEffHgt(5, UnsetValue);
    fm->setEffHgt(6, -12.5);
    Add("ID:2", "Valley", 89.1, false);
    auto dab = Add("ID:3", "A very long site name & more here", 225.648);
    dab->setPolarisation(bcpVertical);
    dab->setAntennaAzimuth(270);
    dab->setSFNID("SFN-12345678901234567890-cut");
    dab->setCountry("F");
    auto mw = Add("ID:4", "Coast <MW>", 1.0);
    mw->setBandwidth(9);
    mw->setLatitude(-33.5);
    mw->setLongitude(151.25);
    mw->setLaunchDelay(12.5);
    mw->setERPV(-3);
}

// On failure the status text takes the place of the file's bytes, so a comparison with the
// expected content shows the reason for the failure.
QByteArray tst_Ewx::Export(RecordingMainServices& services, const QString& name) {
    const QString path = m_Dir.filePath(name);
    if (!mEwxExport::ExportAtdiEwxFile(path)) return services.Status.toUtf8();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void tst_Ewx::serviceClassification_data() {
    QTest::addColumn<double>("frequency");
    QTest::addColumn<double>("bandwidth");
    QTest::addColumn<int>("modulation");
    QTest::addColumn<int>("category");
    QTest::newRow("MW") << 1.0 << 9.0 << 27 << 1;
    QTest::newRow("FM") << 98.0 << 300.0 << 2 << 1;
    // The lower end of the band is exclusive: 87.5 falls through to category 2 even with an FM
    // bandwidth, while 98.0 gives category 1.
    QTest::newRow("FM band ends are not FM") << 87.5 << 300.0 << 0 << 2;
    QTest::newRow("DAB") << 200.0 << 1536.0 << 0 << 12;
    QTest::newRow("7 MHz channel") << 600.0 << 7000.0 << 0 << 14;
    QTest::newRow("8 MHz channel") << 600.0 << 8000.0 << 0 << 15;
    // The frequency is decided before the bandwidth: 1536 alone would give category 12, as in the
    // DAB row, but at 100.0 the result is still FM.
    QTest::newRow("FM wins over bandwidth") << 100.0 << 1536.0 << 2 << 1;
    // The MW range ends below 3.0, so exactly 3.0 is no longer modulation 27.
    QTest::newRow("3 MHz exactly") << 3.0 << 9.0 << 0 << 2;
}

void tst_Ewx::serviceClassification() {
    QFETCH(double, frequency);
    QFETCH(double, bandwidth);
    const mEwxExport::AtdiServiceClass service = mEwxExport::AtdiServiceClassification(frequency, bandwidth);
    QTEST(service.Modulation, "modulation");
    QTEST(service.Category, "category");
}

void tst_Ewx::nominalPower_data() {
    QTest::addColumn<double>("erph");
    QTest::addColumn<double>("erpv");
    QTest::addColumn<double>("gain");
    QTest::addColumn<std::optional<double>>("watts");
    QTest::newRow("10 dBkW, no gain") << 10.0 << UnsetValue << 0.0 << std::optional<double>(10000);
    QTest::newRow("10 dBkW, gain unset") << 10.0 << UnsetValue << UnsetValue << std::optional<double>(10000);
    // The gain is subtracted in decibels before the conversion: 10 - 2.15 = 7.85 dBkW, and 1000 *
    // 10^0.785 = 6095.37 W.
    QTest::newRow("gain taken off, 2 decimals")
        << 10.0 << UnsetValue << 2.15 << std::optional<double>(6095.37);
    // Two components of 0 dBkW add up to 3.01 dBkW. Rounded to 3.0 this gives 1000 * 10^0.3 =
    // 1995.26 W; without the rounding it would be 2000 W.
    QTest::newRow("total of both components, to 0.1 dB")
        << 0.0 << 0.0 << 0.0 << std::optional<double>(1995.26);
    QTest::newRow("unset") << UnsetValue << UnsetValue << 0.0 << std::optional<double>();
}

void tst_Ewx::nominalPower() {
    QFETCH(double, erph);
    QFETCH(double, erpv);
    QFETCH(double, gain);
    cBCStation station;
    station.setERPH(erph);
    station.setERPV(erpv);
    station.setAntennaGain(gain);
    QTEST(mEwxExport::AtdiNominalPower(station), "watts");
}

void tst_Ewx::effectiveHeightText() {
    cBCStation station;
    // With no height set at all the text is empty, not a row of 36 fillers.
    QCOMPARE(mEwxExport::AtdiEffectiveHeightText(station), QString());
    station.setEffHgt(0, 0);
    station.setEffHgt(1, 150.5);
    station.setEffHgt(2, -7.5);
    const QString text = mEwxExport::AtdiEffectiveHeightText(station);
    // 36 bearings of five characters each, a sign and four digits. Halves round away from zero, so
    // 150.5 becomes +0151 and -7.5 becomes -0008, and an unset bearing is written as -9999.
    QCOMPARE(text.size(), 180);
    QCOMPARE(text.left(20), QStringLiteral("+0000+0151-0008-9999"));
}

void tst_Ewx::goldenFile_data() {
    QTest::addColumn<bool>("stations");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("golden");
    QTest::addColumn<QString>("summary");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("three stations") << true << english << "three.ewx"
                                    << "Written 3 record(s) to file";
    // Uses the same golden file as the English row, so the decimal separator of the locale must
    // not reach the output.
    QTest::newRow("decimal comma locale") << true << german << "three.ewx"
                                          << "Written 3 record(s) to file";
    QTest::newRow("no selected station") << false << english << "empty.ewx"
                                         << "Written 0 record(s) to file";
}

void tst_Ewx::goldenFile() {
    QFETCH(bool, stations);
    QFETCH(QLocale, locale);
    QFETCH(QString, golden);
    // The guard has to stay in scope until the export is done, since it holds the locale of the
    // row.
    TestSupport::LocaleGuard guard(locale);
    if (stations) AddGoldenStations();
    RecordingMainServices services;
    const QByteArray written = Export(services);
    QFile expected(TestSupport::DataPath("adapters/ewx/" + golden));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    QCOMPARE(written, expected.readAll());
    QTEST(services.Status, "summary");
}

void tst_Ewx::progressCountsWrittenStations() {
    Add("ID:1", "Valley", 89.1, false);
    Add("ID:2", "Hilltop", 98.5);
    RecordingMainServices services;
    Export(services);
    // The progress number counts written stations, not positions: the selected station is second
    // in the collection but is reported as record 1.
    QCOMPARE(services.Statuses, QStringList({"Exporting record: 1", "Written 1 record(s) to file"}));
}

void tst_Ewx::patternBetweenLastAndFirstBearing() {
    auto station = Add("ID:1", "Hilltop", 98.5);
    station->setPolarisation(bcpHorizontal);
    for (int i = 0; i < 36; ++i)
        station->setHRPH(i, 0);
    // Only the two bearings on either side of north differ from 0. The value at 355 degrees lies
    // between index 35 and index 0, so the interpolation must wrap round: (3 + 1) / 2 = 2.0.
    station->setHRPH(0, 1);
    station->setHRPH(35, 3);
    RecordingMainServices services;
    const QByteArray text = Export(services);
    QVERIFY(
        text.contains("\t\t<DIAGH_350>03.0</DIAGH_350>\r\n\t\t<DIAGH_355>02.0</DIAGH_355>\r\n\t\t</RECORD>"));
}

void tst_Ewx::xmllintAcceptsTheDocument() {
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    if (xmllint.isEmpty()) QSKIP("xmllint (Debian libxml2-utils) is not installed");
    AddGoldenStations();
    // Quotes and angle brackets need escaping, the euro sign tests the encoding, and U+0001 is a
    // character that XML 1.0 does not allow even as a reference.
    m_Stations->Item(1).setStationName(QStringLiteral("\"Quote\" ' <tag> \u20ac\x01"));
    RecordingMainServices services;
    QVERIFY(mEwxExport::ExportAtdiEwxFile(m_Dir.filePath("lint.ewx")));
    QProcess lint;
    // --noout suppresses the printed tree and --nonet keeps the parser off the network, so the
    // exit code alone tells whether the document is well formed.
    lint.start(xmllint, {"--noout", "--nonet", m_Dir.filePath("lint.ewx")});
    QVERIFY(lint.waitForFinished(30000));
    QVERIFY2(lint.exitCode() == 0, lint.readAllStandardError().constData());
}

void tst_Ewx::overflowKeepsTheOldFileAndHasNoLineNumber() {
    const QString path = m_Dir.filePath("old.ewx");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old content");
    old.close();
    Add("ID:1", "Hilltop", 98.5);
    // The value that overflows sits in the second station, behind one that can be exported, so the
    // failure comes part-way through the records.
    Add("ID:2", "Summit", 99.5)->setSiteAltitude(40000);
    RecordingMainServices services;
    QVERIFY(!mEwxExport::ExportAtdiEwxFile(path));
    QCOMPARE(services.Status, QStringLiteral("Overflow"));
    // The exact comparison also rules out an " at line" suffix after the description.
    QCOMPARE(services.Errors, QStringList{"Overflow"});
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old content"));
}

QTEST_GUILESS_MAIN(tst_Ewx)
#include "tst_ewx.moc"
