/*
 * Checks the import of CEPT text files, made of key=value lines grouped into blocks that start
 * with a Record= line, into a station collection. The import tests pass a file path to
 * ImportWiesbaden95File and then read the outcome from m_Stations and from the status text caught
 * by a RecordingMainServices object. Neither object is handed to the import, so both have to exist
 * before the call. init sets up the globals and a new collection before each test function and
 * each data row, and cleanup takes them down again. keyValue alone calls the line parsing helpers
 * directly, without a file.
 */
#include "adapters/files/mCeptFiles.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mConvert.h"
#include "model/mGlobals.h"

#include "RecordingMainServices.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QtTest>

// two.dab in tests/data/adapters/cept: a header block, a transmitter, a
// comment block, a second transmitter; CR LF line ends.
class TestCept : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void readsFixture();
    void lineEnds_data();
    void lineEnds();
    void numericKeys_data();
    void numericKeys();
    void textKeys_data();
    void textKeys();
    void gridReference();
    void commaDecimalLocale();
    void fileWithoutTransmitter();
    void distanceFilterOnly();
    void keyValue_data();
    void keyValue();

private:
    // Returns the full path of the written file, or an empty string when it cannot be opened. A
    // name used before is overwritten.
    QString WriteBytes(const QString& name, const QByteArray& bytes) const;
    // A file of one transmitter block holding the lines.
    QString Block(const QStringList& lines) const;

    // One directory serves the whole run and is deleted together with the test object.
    QTemporaryDir m_Dir;
    std::unique_ptr<cBCStations> m_Stations;
};

void TestCept::initTestCase() {
    TestSupport::InitTestEnvironment();
    // A failure here makes Qt Test skip the test functions, none of which could write its input
    // without the directory.
    QVERIFY(m_Dir.isValid());
}

// Qt Test calls this before every data row too, so a row can expect exactly one station and keys
// that start again at ID:0.
void TestCept::init() {
    TestSupport::ResetGlobals();
    m_Stations = TestSupport::NumberedStations();
}

void TestCept::cleanup() {
    // The globals are reset while the collection still exists, so the reset cannot meet a station
    // list that is already destroyed.
    TestSupport::ResetGlobals();
    m_Stations.reset();
}

QString TestCept::WriteBytes(const QString& name, const QByteArray& bytes) const {
    const QString path = m_Dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return QString();
    file.write(bytes);
    // The QFile closes as it goes out of scope, which flushes the bytes before the caller opens
    // the path for reading.
    return path;
}

QString TestCept::Block(const QStringList& lines) const {
    // The first record line is supplied here. Callers that want several stations put further
    // Record=Transmitter lines in the list.
    const QStringList all = QStringList{"Record=Transmitter"} + lines;
    // join puts CR LF only between the lines, so the last one gets its own. Every call reuses
    // block.dab, so a path from an earlier call then leads to the new content.
    return WriteBytes(QStringLiteral("block.dab"), mConvert::ToWindows1252(all.join("\r\n") + "\r\n"));
}

void TestCept::readsFixture() {
    RecordingMainServices services;
    QVERIFY(mCeptFiles::ImportWiesbaden95File(TestSupport::DataPath("adapters/cept/two.dab")));
    QCOMPARE(services.Status, QStringLiteral("File contained 2 valid record(s)"));
    QCOMPARE(m_Stations->Count(), 2);

    const cBCStation& london = m_Stations->Item(1);
    // Keys count from 0 while Item counts from 1, so item 1 holds ID:0.
    QCOMPARE(london.Key(), QStringLiteral("ID:0"));
    QCOMPARE(london.SiteName(), QStringLiteral("Crystal Palace"));
    QCOMPARE(london.StationName(), QStringLiteral("London 1"));
    QCOMPARE(london.Frequency(), 227.36); // block 12C; the comment block's Freq is not applied
    QCOMPARE(london.Bandwidth(), 1536.0);
    // West is negative: 0 degrees 4 minutes 18 seconds west is -(0.066667 + 0.005) = -0.071667.
    QCOMPARE(london.Longitude(), -(4 / 60.0 + 18 / 3600.0));
    QCOMPARE(london.Latitude(), 51 + 25 / 60.0 + 27 / 3600.0);
    QCOMPARE(london.EntryDate(), QStringLiteral("01/02/1997"));
    QCOMPARE(london.AssignmentStatus(), int(basOnAir));
    QCOMPARE(london.Operational(), 1);
    QCOMPARE(london.Polarisation(), int(bcpVertical));
    QCOMPARE(london.ERPV(), 10.0);
    // A component the file does not give stays at UnsetValue instead of 0, and the total is then
    // the other component alone.
    QCOMPARE(london.ERPH(), UnsetValue);
    QCOMPARE(london.TotalERP(), 10.0);
    QCOMPARE(london.AntennaHeight(), 150.0);
    QCOMPARE(london.SiteAltitude(), 110.0);
    // Pattern and height slots are ten degrees apart, so slot 9 is bearing 90.
    QCOMPARE(london.HRPV(9), 3.0);
    QCOMPARE(london.EffHgt(0), 250.0);
    QCOMPARE(london.RecordType(), int(srtInternational));
    QCOMPARE(london.Source(), int(sdsWiesbaden95));
    // Only the beginning is compared, because the text goes on with a date.
    QVERIFY(london.ImportSource().startsWith(QStringLiteral("Weisbaden file: 'two.dab'  dated: ")));

    const cBCStation& wrotham = m_Stations->Item(2);
    QCOMPARE(wrotham.Key(), QStringLiteral("ID:1"));
    QCOMPARE(wrotham.Frequency(), 225.648);
    QCOMPARE(wrotham.ERPH(), 7.0);
    QCOMPARE(wrotham.AssignmentStatus(), int(basPlannedNotCoordinated));
    QCOMPARE(wrotham.Operational(), 0);
    QVERIFY(std::abs(wrotham.Latitude() - 51.3) < 0.1);
    QVERIFY(std::abs(wrotham.Longitude() - 0.33) < 0.1);
    // Both stations come from one file, yet their source texts differ, so the wording is chosen
    // per record.
    QVERIFY(wrotham.ImportSource().startsWith(
        QStringLiteral("CEPT circular: DAB12 imported from: 'two.dab'  dated: ")));
}

void TestCept::lineEnds_data() {
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR") << QByteArray("\r");
}

void TestCept::lineEnds() {
    QFETCH(QByteArray, lineEnd);
    RecordingMainServices services;
    QByteArray bytes = TestSupport::ReadBytes(TestSupport::DataPath("adapters/cept/two.dab"));
    // The CR LF row replaces the text with itself and serves as the baseline. In the CR row no
    // line feed is left, so a lone carriage return has to end a line.
    bytes.replace("\r\n", lineEnd);
    QVERIFY(mCeptFiles::ImportWiesbaden95File(WriteBytes("ends.dab", bytes)));
    QCOMPARE(m_Stations->Count(), 2);
    QCOMPARE(m_Stations->Item(1).Frequency(), 227.36);
    QCOMPARE(m_Stations->Item(2).SiteName(), QStringLiteral("Wrotham"));
}

// Each row gives the lines of one block, the name under which numericKeys looks up a getter, and
// the value expected there. Enum values are cast to double to fit the shared column.
void TestCept::numericKeys_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("property");
    QTest::addColumn<double>("expected");
    QTest::newRow("Block") << QStringList{"Block=12A"} << "Frequency" << 223.936;
    // Block 12C alone gives 227.36. This row and the next show that an explicit Freq wins over the
    // block in either order.
    QTest::newRow("Block then Freq") << QStringList{"Block=12C", "Freq=223.936"} << "Frequency" << 223.936;
    QTest::newRow("Freq then Block") << QStringList{"Freq=225.648", "Block=12C"} << "Frequency" << 225.648;
    // A key matches by the beginning of the line, so Freq also accepts Frequency.
    QTest::newRow("Frequency matches Freq") << QStringList{"Frequency=225.648"} << "Frequency" << 225.648;
    QTest::newRow("Status Proposed") << QStringList{"Status=proposed"} << "AssignmentStatus"
                                     << double(basPlannedNotCoordinated);
    QTest::newRow("Status Active") << QStringList{"Status=Active"} << "Operational" << 1.0;
    QTest::newRow("other Status") << QStringList{"Status=Closed"} << "AssignmentStatus" << double(basUnknown);
    // The digits after the letter are minutes and seconds: 002W3015 is 2 degrees 30 minutes 15
    // seconds west, or -2.504167.
    QTest::newRow("longitude first") << QStringList{"Coordinates=002W3015,51N2930"} << "Longitude"
                                     << -(2 + 30 / 60.0 + 15 / 3600.0);
    // The letter tells which part is which, so the order is free, and a blank after the comma does
    // no harm.
    QTest::newRow("latitude first") << QStringList{"Coordinates=51N2930, 002W3015"} << "Longitude"
                                    << -(2 + 30 / 60.0 + 15 / 3600.0);
    QTest::newRow("latitude") << QStringList{"Coordinates=51N2930,002W3015"} << "Latitude"
                              << 51 + 29 / 60.0 + 30 / 3600.0;
    QTest::newRow("east and south") << QStringList{"Coordinates=018e2500,33s5500"} << "Latitude"
                                    << -(33 + 55 / 60.0);
    // A single part is not applied at all, so the longitude stays at its initial 0.0.
    QTest::newRow("no second part keeps the position")
        << QStringList{"Coordinates=002W3015"} << "Longitude" << 0.0;
    QTest::newRow("Polarisation H") << QStringList{"Polarisation=H"} << "Polarisation"
                                    << double(bcpHorizontal);
    QTest::newRow("Polarisation M") << QStringList{"Polarisation=m"} << "Polarisation" << double(bcpMixed);
    QTest::newRow("other Polarisation") << QStringList{"Polarisation=X"} << "Polarisation" << double(bcpNone);
    // The file gives dBW and the station holds dB relative to 1 kW, which is 30 lower: 30 becomes
    // 0.
    QTest::newRow("MaxErpH in dBW") << QStringList{"MaxErpH=30"} << "ERPH" << 0.0;
    QTest::newRow("MaxErpV in dBW") << QStringList{"MaxErpV = 43.5"} << "ERPV" << 13.5;
    // Each 40 dBW becomes 10, which is 10 kW. Together 20 kW is 13.0103 dB, and the total is held
    // rounded to 13.0.
    QTest::newRow("total from components") << QStringList{"MaxErpH=40", "MaxErpV=40"} << "TotalERP" << 13.0;
    QTest::newRow("Altitude") << QStringList{"Altitude=245"} << "SiteAltitude" << 245.0;
    QTest::newRow("AntHei") << QStringList{"AntHei=75.5"} << "AntennaHeight" << 75.5;
    // The slot is the bearing divided by ten with the remainder dropped, so 355 goes to slot 35
    // and not 36.
    QTest::newRow("AnV bearing 355") << QStringList{"AnV355=4"} << "HRPV35" << 4.0;
    // Bearing 360 would be slot 36, past the last one. It is dropped and not wrapped round to slot
    // 0.
    QTest::newRow("AnV bearing 360 ignored") << QStringList{"AnV360=4"} << "HRPV0" << 0.0;
    QTest::newRow("AnV bearing rounded") << QStringList{"AnV 4.6=2"} << "HRPV0" << 2.0;
    QTest::newRow("AnH bearing 120") << QStringList{"AnH120=6"} << "HRPH12" << 6.0;
    QTest::newRow("Efv bearing 90") << QStringList{"efv 90 = 310"} << "EffHgt9" << 310.0;
    // Text that is no number still sets the field, to 0, whereas the empty value in the next row
    // leaves it at UnsetValue.
    QTest::newRow("non-numeric value reads 0") << QStringList{"Altitude=high"} << "SiteAltitude" << 0.0;
    QTest::newRow("empty value ignored") << QStringList{"Altitude="} << "SiteAltitude" << UnsetValue;
    QTest::newRow("unknown key ignored") << QStringList{"Colour=5"} << "Frequency" << 0.0;
}

void TestCept::numericKeys() {
    QFETCH(QStringList, lines);
    QFETCH(QString, property);
    QFETCH(double, expected);
    RecordingMainServices services;
    QVERIFY(mCeptFiles::ImportWiesbaden95File(Block(lines)));
    QCOMPARE(m_Stations->Count(), 1);
    const cBCStation& s = m_Stations->Item(1);
    // All getters are read for every row, and the row's property name picks the one to compare.
    const QHash<QString, double> values{{"Frequency", s.Frequency()},
                                        {"AssignmentStatus", s.AssignmentStatus()},
                                        {"Operational", s.Operational()},
                                        {"Longitude", s.Longitude()},
                                        {"Latitude", s.Latitude()},
                                        {"Polarisation", s.Polarisation()},
                                        {"ERPH", s.ERPH()},
                                        {"ERPV", s.ERPV()},
                                        {"TotalERP", s.TotalERP()},
                                        {"SiteAltitude", s.SiteAltitude()},
                                        {"AntennaHeight", s.AntennaHeight()},
                                        {"HRPV0", s.HRPV(0)},
                                        {"HRPV35", s.HRPV(35)},
                                        {"HRPH12", s.HRPH(12)},
                                        {"EffHgt9", s.EffHgt(9)}};
    // value() returns 0.0 for a missing name, so without this check a misspelt property would pass
    // in the rows that expect 0.0.
    QVERIFY(values.contains(property));
    // QCOMPARE allows doubles a tiny relative difference, which shrinks to nothing at zero, so
    // rows expecting 0.0 need an exact zero.
    QCOMPARE(values.value(property), expected);
}

void TestCept::textKeys_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("expected");
    // The names cross over: the StationName key fills SiteName, and the Name key fills
    // StationName. Blanks around the value are trimmed.
    QTest::newRow("StationName is the site") << QStringList{"StationName = Wrotham "} << "SiteName"
                                             << "Wrotham";
    // Name= occurs inside this line but not at its start, so it must not count as the Name key.
    QTest::newRow("StationName does not match Name") << QStringList{"StationName=Wrotham"} << "StationName"
                                                     << "";
    QTest::newRow("Name") << QStringList{"Name=BBC National"} << "StationName"
                          << "BBC National";
    QTest::newRow("SerialNo") << QStringList{"SerialNo=G-0042"} << "AdministrationReference"
                              << "G-0042";
    // The value begins after the first equals sign, and later ones belong to it.
    QTest::newRow("Assignment") << QStringList{"Assignment=A=17"} << "AssignmentID"
                                << "A=17";
    // The locale of the tests reads month first; the file's day stays first.
    QTest::newRow("Date with dots") << QStringList{"Date=02.03.1997"} << "EntryDate"
                                    << "02/03/1997";
    QTest::newRow("Date with slashes") << QStringList{"Date=2/3/1997"} << "EntryDate"
                                       << "02/03/1997";
    // 31 February does not exist, so the entry date stays empty and does not roll over into March.
    QTest::newRow("Date that is none") << QStringList{"Date=31.02.1997"} << "EntryDate"
                                       << "";
    QTest::newRow("Date in English") << QStringList{"Date=1 Feb 1997"} << "EntryDate"
                                     << "01/02/1997";
    // Record=Site ends the transmitter block, so the second StationName neither overwrites the
    // first nor adds a station.
    QTest::newRow("lines outside the block ignored")
        << QStringList{"StationName=Inside", "Record=Site", "StationName=Outside"} << "SiteName"
        << "Inside";
}

void TestCept::textKeys() {
    QFETCH(QStringList, lines);
    QFETCH(QString, property);
    RecordingMainServices services;
    QVERIFY(mCeptFiles::ImportWiesbaden95File(Block(lines)));
    QCOMPARE(m_Stations->Count(), 1);
    const cBCStation& s = m_Stations->Item(1);
    const QHash<QString, QString> values{{"SiteName", s.SiteName()},
                                         {"StationName", s.StationName()},
                                         {"AdministrationReference", s.AdministrationReference()},
                                         {"AssignmentID", s.AssignmentID()},
                                         {"EntryDate", s.EntryDate()}};
    // A missing name would yield an empty string and pass in the rows that expect one.
    QVERIFY(values.contains(property));
    // QTEST fetches the expected column itself, so it has no QFETCH above.
    QTEST(values.value(property), "expected");
}

// An NGR line sets the position from the national grid; of a Coordinates and
// an NGR line the later one wins, and a key is matched in any letter case.
void TestCept::gridReference() {
    cBCStation expected;
    expected.UpdatePositionFromAlphanumericGrid(QStringLiteral("TQ6000060000"));
    // Makes sure the reference was really converted. Otherwise both sides of the later comparison
    // could be an untouched 0.0.
    QVERIFY(std::abs(expected.Latitude() - 51.3) < 0.1);
    RecordingMainServices services;
    // Three blocks: the grid line last, the Coordinates line last, and a grid line that cannot be
    // read.
    QVERIFY(mCeptFiles::ImportWiesbaden95File(
        Block({"Coordinates=002W3015,51N2930", "ngr=TQ6000060000", "Record=Transmitter", "NGR=TQ6000060000",
               "Coordinates=002W3015,51N2930", "Record=Transmitter", "NGR=not a grid"})));
    QCOMPARE(m_Stations->Count(), 3);
    QCOMPARE(m_Stations->Item(1).Latitude(), expected.Latitude());
    QCOMPARE(m_Stations->Item(1).Longitude(), expected.Longitude());
    QCOMPARE(m_Stations->Item(2).Latitude(), 51 + 29 / 60.0 + 30 / 3600.0);
    // A reference that is none leaves the position.
    QCOMPARE(m_Stations->Item(3).Latitude(), 0.0);
}

// Numbers keep their point and dates their day first under a comma locale.
void TestCept::commaDecimalLocale() {
    // In German a point groups thousands, so a parser following the locale would take 225.648 for
    // 225648.
    TestSupport::LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    RecordingMainServices services;
    QVERIFY(mCeptFiles::ImportWiesbaden95File(Block({"Freq=225.648", "Date=02.03.1997", "MaxErpH=43.5"})));
    const cBCStation& s = m_Stations->Item(1);
    QCOMPARE(s.Frequency(), 225.648);
    QCOMPARE(s.ERPH(), 13.5);
    QCOMPARE(s.EntryDate(), QStringLiteral("02/03/1997"));
    // A second import within one test adds to the same collection, so its station is item 2.
    QVERIFY(mCeptFiles::ImportWiesbaden95File(Block({"Date=1 Feb 1997"})));
    QCOMPARE(m_Stations->Item(2).EntryDate(), QStringLiteral("01/02/1997"));
}

void TestCept::fileWithoutTransmitter() {
    RecordingMainServices services;
    // A file with no transmitter still counts as imported: the call returns true and the status
    // reports 0 records. The header's name and frequency create no station.
    QVERIFY(mCeptFiles::ImportWiesbaden95File(
        WriteBytes("none.dab", "Record=Header\r\nStationName=Nowhere\r\nFreq=100\r\n")));
    QCOMPARE(services.Status, QStringLiteral("File contained 0 valid record(s)"));
    QCOMPARE(m_Stations->Count(), 0);
}

// The country filter does not apply; a record the distance filter refuses
// uses no key.
void TestCept::distanceFilterOnly() {
    RecordingMainServices services;
    // This filter would refuse every station, so the two accepted below show that the import does
    // not obey it.
    services.CountryFilter = [](cBCStation&) { return false; };
    // The decision depends on the site name, so the filter must be asked after the block's lines
    // have been applied.
    services.DistanceFilter = [](cBCStation& s) { return s.SiteName() != QStringLiteral("FAR"); };
    QVERIFY(
        mCeptFiles::ImportWiesbaden95File(Block({"StationName=NEAR", "Record=Transmitter", "StationName=FAR",
                                                 "Record=Transmitter", "StationName=LAST"})));
    QCOMPARE(services.Status, QStringLiteral("File contained 2 valid record(s)"));
    QCOMPARE(m_Stations->Count(), 2);
    // LAST is the third block but gets ID:1, because the refused FAR took no number.
    QCOMPARE(m_Stations->Item(2).Key(), QStringLiteral("ID:1"));
    QCOMPARE(m_Stations->Item(2).SiteName(), QStringLiteral("LAST"));
}

void TestCept::keyValue_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("index");
    QTest::newRow("plain") << "Freq=223.936"
                           << "Freq"
                           << "223.936"
                           << "";
    // The index is the text between key and equals sign, with its blanks trimmed.
    QTest::newRow("blanks around") << "  AnV 120 = 3 "
                                   << "AnV"
                                   << "3"
                                   << "120";
    // The index is returned as text, so the leading zero of 090 is kept.
    QTest::newRow("letter case") << "anh090=5"
                                 << "AnH"
                                 << "5"
                                 << "090";
    // Without an equals sign neither a value nor an index is found, although the line starts with
    // the key.
    QTest::newRow("no equals sign") << "AnV120 3"
                                    << "AnV"
                                    << ""
                                    << "";
    QTest::newRow("other key") << "Name=X"
                               << "AnV"
                               << ""
                               << "";
    QTest::newRow("first equals after the key") << "Assignment=A=1"
                                                << "Assignment"
                                                << "A=1"
                                                << "";
}

void TestCept::keyValue() {
    QFETCH(QString, line);
    QFETCH(QString, key);
    QTEST(mCeptFiles::GetWiesbadenValue(line, key), "value");
    // The index is compared only for three-letter keys such as AnV and AnH, which carry a bearing.
    // For longer keys the index column is not read.
    if (key.size() == 3) QTEST(mCeptFiles::GetWiesbadenKeyIndex(line, key), "index");
}

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCept)
#include "tst_cept.moc"
