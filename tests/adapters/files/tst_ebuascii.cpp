/*
 * Checks the import of fixed-column EBU text files: where each field stands, how blank or odd
 * fields read, and which line ends are accepted. Tests import either the three-line fixture or a
 * line put together by Line and written by WriteBytes, then compare the stations in m_Stations,
 * which init makes anew for every test and data row. The records have no field separators, so a
 * text in the wrong column is read as part of another field rather than refused. FieldNumber,
 * which turns a field's text into a number, is also tested on its own.
 */
#include "adapters/files/mEbuFiles.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mConvert.h"
#include "model/mGlobals.h"

#include "RecordingMainServices.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QtTest>

// three.txt in tests/data/adapters/ebuascii is built from the column layout
// by make_fixtures.py in that folder (python3 make_fixtures.py).
class TestEbuAscii : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void readsFixture();
    void lineEnds_data();
    void lineEnds();
    void fields_data();
    void fields();
    void fieldNumber_data();
    void fieldNumber();
    void emptyFileFails();

private:
    QString Fixture() const { return TestSupport::DataPath(QStringLiteral("adapters/ebuascii/three.txt")); }
    QString WriteBytes(const QString& name, const QByteArray& bytes) const;
    // A line holding each text at its first column (from 1).
    static QString Line(const QList<QPair<int, QString>>& fields);

    QTemporaryDir m_Dir;
    std::unique_ptr<cBCStations> m_Stations;
};

void TestEbuAscii::initTestCase() {
    TestSupport::InitTestEnvironment();
    QVERIFY(m_Dir.isValid());
}

void TestEbuAscii::init() {
    TestSupport::ResetGlobals();
    m_Stations = TestSupport::NumberedStations();
}

void TestEbuAscii::cleanup() {
    TestSupport::ResetGlobals();
    m_Stations.reset();
}

QString TestEbuAscii::WriteBytes(const QString& name, const QByteArray& bytes) const {
    const QString path = m_Dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return QString();
    file.write(bytes);
    return path;
}

// Columns count from 1, string positions from 0. The line is padded with blanks up to the end of
// the new text and then overwritten there: {1, "G"} and {4, "SITE"} give "G  SITE", 3 + 4 = 7
// characters. Later entries replace earlier ones, so their order matters; fields_data puts a whole
// base line in first and one field on top.
QString TestEbuAscii::Line(const QList<QPair<int, QString>>& fields) {
    QString line;
    for (const auto& [column, text] : fields) {
        if (line.size() < column - 1 + text.size()) line = line.leftJustified(column - 1 + text.size(), u' ');
        line.replace(column - 1, text.size(), text);
    }
    return line;
}

void TestEbuAscii::readsFixture() {
    RecordingMainServices services;
    QVERIFY(mEbuFiles::ImportEbuAsciiFile(Fixture()));
    QCOMPARE(services.Status, QStringLiteral("File contained 3 valid record(s)"));
    QCOMPARE(m_Stations->Count(), 3);

    const cBCStation& mixed = m_Stations->Item(1);
    QCOMPARE(mixed.Country(), QStringLiteral("F"));
    QCOMPARE(mixed.Administration(), QStringLiteral("F"));
    // The dash and the ligature exist in Windows-1252 but not in Latin-1, so the name comes out
    // wrong if the file is decoded as the latter.
    QCOMPARE(mixed.SiteName(), QStringLiteral("Béziers – Œil"));
    QCOMPARE(mixed.Longitude(), 3.25);
    QCOMPARE(mixed.Latitude(), 43.5);
    QCOMPARE(mixed.TotalERP(), 10.0);
    QCOMPARE(mixed.ERPV(), 7.0);
    QCOMPARE(mixed.ERPH(), 7.0);
    QCOMPARE(mixed.Polarisation(), int(bcpMixed));
    QCOMPARE(mixed.Frequency(), 97.3);
    QCOMPARE(mixed.AntennaHeight(), 45.0);
    QCOMPARE(mixed.SiteAltitude(), 120.0);
    QCOMPARE(mixed.Apertures().toDouble(), 2.0);
    QCOMPARE(mixed.Operational(), 1);
    for (int i = 0; i < 36; ++i) {
        QCOMPARE(mixed.HRPH(i), double((i % 5) * 2));
        QCOMPARE(mixed.HRPV(i), double((i % 5) * 2));
    }
    QCOMPARE(mixed.Source(), int(sdsEBULegbacBinary));
    QVERIFY(mixed.ImportSource().startsWith(QStringLiteral("EBU BC file: 'three.txt'  dated: ")));

    // The line of 80 characters: pattern values 0 from column 81 on.
    const cBCStation& shortLine = m_Stations->Item(2);
    QCOMPARE(shortLine.Key(), QStringLiteral("ID:1"));
    QCOMPARE(shortLine.SiteName(), QStringLiteral("HILLTOP"));
    QCOMPARE(shortLine.Longitude(), -1.75);
    QCOMPARE(shortLine.Latitude(), 52 + 7 / 60.0);
    QCOMPARE(shortLine.Polarisation(), int(bcpHorizontal));
    QCOMPARE(shortLine.ERPH(), 5.5);
    QCOMPARE(shortLine.ERPV(), UnsetValue);
    QCOMPARE(shortLine.Operational(), 0);
    // Value i begins at column 62 + 2 * i. The tenth, i = 9, has columns 80 and 81, so the cut
    // leaves it one character, which still reads 3; from i = 10, column 82, nothing is left and
    // the values are 0.
    for (int i = 0; i < 36; ++i) {
        QCOMPARE(shortLine.HRPH(i), i < 10 ? 3.0 : 0.0);
        QCOMPARE(shortLine.HRPV(i), 0.0);
    }

    // The line past column 133; a blank total ERP reads -30 dBkW.
    const cBCStation& vertical = m_Stations->Item(3);
    QCOMPARE(vertical.SiteName(), QStringLiteral("BERLIN"));
    QCOMPARE(vertical.Longitude(), 13.4);
    QCOMPARE(vertical.Latitude(), -(52 + 31 / 60.0));
    QCOMPARE(vertical.Polarisation(), int(bcpVertical));
    QCOMPARE(vertical.TotalERP(), -30.0);
    // A real 0, to be told apart from the UnsetValue that a blank field gives.
    QCOMPARE(vertical.ERPV(), 0.0);
    QCOMPARE(vertical.ERPH(), UnsetValue);
    QCOMPARE(vertical.SiteAltitude(), 40.0);
    QCOMPARE(vertical.AntennaHeight(), 150.0);
    QCOMPARE(vertical.HRPV(35), 5.0);
    QCOMPARE(vertical.HRPH(35), 0.0);
}

void TestEbuAscii::lineEnds_data() {
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR") << QByteArray("\r");
}

void TestEbuAscii::lineEnds() {
    QFETCH(QByteArray, lineEnd);
    RecordingMainServices services;
    QFile fixture(Fixture());
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QByteArray bytes = fixture.readAll();
    // The replacement finds only CR LF ends, so the fixture must keep them, or the three rows
    // would all read the same bytes.
    bytes.replace("\r\n", lineEnd);
    QVERIFY(mEbuFiles::ImportEbuAsciiFile(WriteBytes("ends.txt", bytes)));
    QCOMPARE(m_Stations->Count(), 3);
    QCOMPARE(m_Stations->Item(3).SiteName(), QStringLiteral("BERLIN"));
}

void TestEbuAscii::fields_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("property");
    QTest::addColumn<double>("expected");
    // 098000 is read as 98 MHz, in the FM band, which the rows on the apertures default rely on.
    // All fields not given here are blank or past the end of the line.
    const QString base = Line({{1, "G"}, {4, "SITE"}, {45, "098000"}});
    auto with = [&](int column, const QString& text) { return Line({{1, base}, {column, text}}); };
    // Degrees, letter, minutes: 6 + 30 / 60 = 6.5, negative for west.
    QTest::newRow("longitude west") << with(24, "006W30") << "Longitude" << -6.5;
    // Read as a whole, "006E30" would be 6 with an exponent of 30, as the exponent row of
    // fieldNumber_data shows; degrees and minutes have to be read apart.
    QTest::newRow("longitude east") << with(24, "006E30") << "Longitude" << 6.5;
    QTest::newRow("longitude east lower case") << with(24, "006e30") << "Longitude" << 6.5;
    QTest::newRow("latitude other letter is south") << with(30, "10X30") << "Latitude" << -10.5;
    // A blank field reads 0, and 0 dBW is -30 dBkW. The vertical and horizontal ERP in the next
    // rows keep UnsetValue when blank instead.
    QTest::newRow("blank total ERP") << base << "TotalERP" << -30.0;
    QTest::newRow("blank vertical ERP unset") << base << "ERPV" << UnsetValue;
    QTest::newRow("blank horizontal ERP unset") << base << "ERPH" << UnsetValue;
    QTest::newRow("blank polarisation is mixed") << base << "Polarisation" << double(bcpMixed);
    // The blank polarisation at column 44 counts as mixed, so the pattern reaches the vertical
    // plane too; with V in the next row the horizontal one stays 0.
    QTest::newRow("blank polarisation pattern to both") << Line({{1, base}, {62, "07"}}) << "HRPV0" << 7.0;
    QTest::newRow("vertical pattern only vertical")
        << Line({{1, base}, {44, "V"}, {62, "07"}}) << "HRPH0" << 0.0;
    QTest::newRow("apertures 00 unset, FM default") << with(59, "00") << "Apertures" << 1.0;
    QTest::newRow("apertures blank unset, FM default") << base << "Apertures" << 1.0;
    QTest::newRow("apertures 04") << with(59, "04") << "Apertures" << 4.0;
    QTest::newRow("operational 1") << with(61, "1") << "Operational" << 1.0;
    QTest::newRow("operational 0") << with(61, "0") << "Operational" << 0.0;
    QTest::newRow("operational blank") << base << "Operational" << 0.0;
    QTest::newRow("operational other") << with(61, "7") << "Operational" << 0.0;
    // Blanks are dropped, not read as zeros: 98100 makes 98.1 MHz.
    QTest::newRow("blanks inside a number") << with(45, "98 100") << "Frequency" << 98.1;
    QTest::newRow("non-numeric field reads 0") << with(51, "ABCDE") << "AntennaHeight" << 0.0;
    QTest::newRow("heading line becomes a record") << QStringLiteral("CTY SITE NAME") << "Frequency" << 0.0;
}

void TestEbuAscii::fields() {
    QFETCH(QString, line);
    QFETCH(QString, property);
    QFETCH(double, expected);
    RecordingMainServices services;
    QVERIFY(mEbuFiles::ImportEbuAsciiFile(WriteBytes("line.txt", mConvert::ToWindows1252(line + "\r\n"))));
    QCOMPARE(m_Stations->Count(), 1);
    const cBCStation& s = m_Stations->Item(1);
    const QHash<QString, double> values{{"Longitude", s.Longitude()},
                                        {"Latitude", s.Latitude()},
                                        {"TotalERP", s.TotalERP()},
                                        {"ERPV", s.ERPV()},
                                        {"ERPH", s.ERPH()},
                                        {"Polarisation", s.Polarisation()},
                                        {"HRPH0", s.HRPH(0)},
                                        {"HRPV0", s.HRPV(0)},
                                        {"Apertures", s.Apertures().toDouble()},
                                        {"Operational", s.Operational()},
                                        {"Frequency", s.Frequency()},
                                        {"AntennaHeight", s.AntennaHeight()}};
    // value() returns 0.0 for an unknown name, so a misspelt property would pass in every row that
    // expects 0.
    QVERIFY(values.contains(property));
    QCOMPARE(values.value(property), expected);
}

// Reading skips blanks, tabs and line feeds and stops at the first character that cannot continue
// the number; what was read up to there counts, and nothing read gives 0. No text here is treated
// as an error.
void TestEbuAscii::fieldNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("digits") << "097300" << 97300.0;
    QTest::newRow("blanks anywhere") << " 1 2 3 " << 123.0;
    QTest::newRow("tab and line feed") << "1\t2\n3" << 123.0;
    QTest::newRow("sign and point") << "-12.5" << -12.5;
    QTest::newRow("second point ends") << "1.2.3" << 1.2;
    QTest::newRow("exponent") << "15E2" << 1500.0;
    QTest::newRow("letter ends") << "12W34" << 12.0;
    QTest::newRow("blank") << "   " << 0.0;
    QTest::newRow("text") << "N/A" << 0.0;
}

void TestEbuAscii::fieldNumber() {
    QFETCH(QString, text);
    QTEST(mEbuFiles::FieldNumber(text), "expected");
}

// Not a success with 0 records: the import expects at least one line.
void TestEbuAscii::emptyFileFails() {
    RecordingMainServices services;
    QVERIFY(!mEbuFiles::ImportEbuAsciiFile(WriteBytes("empty.txt", QByteArray())));
    QCOMPARE(services.Status, QStringLiteral("Input past end of file at line 140"));
    QCOMPARE(m_Stations->Count(), 0);
}

QTEST_GUILESS_MAIN(TestEbuAscii)
#include "tst_ebuascii.moc"
