/*
 * Checks the EBU binary reader and writer against a fixture file and against files the tests build
 * byte by byte. Both functions take just a path: the stations travel through the collection that
 * the global g_BCStations points to, which is made new for each test and owned by m_Stations. Each
 * test creates a RecordingMainServices before the call, then compares stations, bytes and the
 * recorded messages. A file is a 144-byte header followed by 144-byte records, and the tests reach
 * single fields by adding an offset within the record, with numbers in little-endian order.
 */
#include "adapters/files/mEbuFiles.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"

#include "RecordingMainServices.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

// The fixtures in tests/data/adapters/ebubinary are built from the record
// layout by make_fixtures.py in that folder (python3 make_fixtures.py).
class TestEbuBinary : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void readsFixture();
    void writesFixtureBytes();
    void readThenWriteGivesSameBytes();
    void blocksOfHundredAndOne_data();
    void blocksOfHundredAndOne();
    void outOfBandStationHasNoAeronauticalValues();
    void unsetErpIsReportedAndSkipped();
    void valueBeyondFieldIsReportedAndSkipped();
    void headerWithoutStationsReadsNothing();
    void filtersMakeReaderReadPastExpectedCount();
    void partialFinalRecordIsNotUsed();
    void failedExportKeepsTheOldFile();

private:
    QString Fixture() const { return TestSupport::DataPath(QStringLiteral("adapters/ebubinary/two.bin")); }
    QString WriteBytes(const QString& name, const QByteArray& bytes) const;
    std::shared_ptr<cBCStation> AddStation(const QString& site, double frequency, double totalERP);
    void AddFixtureStations();

    // One directory serves the whole run, so each test uses file names of its own; a file left by
    // one test is still there for the next.
    QTemporaryDir m_Dir;
    std::unique_ptr<cBCStations> m_Stations;
};

void TestEbuBinary::initTestCase() {
    TestSupport::InitTestEnvironment();
    QVERIFY(m_Dir.isValid());
}

void TestEbuBinary::init() {
    TestSupport::ResetGlobals();
    // The tests expect the first station to get the key ID:0, so the globals are reset before the
    // new collection is made.
    m_Stations = TestSupport::NumberedStations();
}

void TestEbuBinary::cleanup() {
    // The globals are reset while the collection still exists, and only then is it destroyed.
    TestSupport::ResetGlobals();
    m_Stations.reset();
}

// Returns the full path, or an empty string if the file cannot be opened, which then makes the
// import check of the calling test fail. The QFile is closed as the method returns, so the bytes
// are on disk before the caller reads them.
QString TestEbuBinary::WriteBytes(const QString& name, const QByteArray& bytes) const {
    const QString path = m_Dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return QString();
    file.write(bytes);
    return path;
}

// Returns the same object that the list holds, so a caller can go on changing the station after it
// has been added. totalERP may be UnsetValue, which is how a record that cannot be exported is
// made.
std::shared_ptr<cBCStation> TestEbuBinary::AddStation(const QString& site, double frequency,
                                                      double totalERP) {
    auto station = std::make_shared<cBCStation>();
    station->setCountry(QStringLiteral("G"));
    station->setSiteName(site);
    station->setFrequency(frequency);
    station->setPolarisation(bcpHorizontal);
    station->setTotalERP(totalERP);
    m_Stations->Add(station, NextStationKey());
    return station;
}

// The two stations of two.bin as the list holds them.
void TestEbuBinary::AddFixtureStations() {
    // The dash and the Œ are not in Latin-1, so this name also tests the character set of the text
    // field.
    auto mixed = AddStation(QStringLiteral("Béziers – Œil"), 97.3, 10);
    mixed->setCountry(QStringLiteral("F"));
    mixed->setPolarisation(bcpMixed);
    mixed->setLongitude(3.25);
    mixed->setLatitude(43.5);
    mixed->setSiteAltitude(120);
    mixed->setAntennaHeight(45);
    mixed->setApertures(2.0);
    mixed->setVrpMax(14.0);
    mixed->setA1Suppression(80.5);
    // The pattern runs 0, 2, 4, 6, 8 and starts again: element 34 holds 8 and element 35 holds 0.
    // An element shifted by one place would therefore show up.
    for (int i = 0; i < 36; ++i) {
        mixed->setHRPH(i, (i % 5) * 2);
        mixed->setHRPV(i, (i % 5) * 2);
    }
    // "Not set" is written as operational.
    mixed->setOperational(2);

    auto horizontal = AddStation(QStringLiteral("HILLTOP"), 88.1, 5.5);
    horizontal->setLongitude(-1.75);
    horizontal->setLatitude(52.125);
    horizontal->setSiteAltitude(300);
    horizontal->setAntennaHeight(60);
    horizontal->setApertures(1.0);
    horizontal->setVrpMax(8.0);
    horizontal->setA1Suppression(79.0);
    horizontal->setOperational(0);

    // A station that is not selected must leave no trace in the file, neither as a record nor in
    // the header's number.
    AddStation(QStringLiteral("NOT CHECKED"), 99.9, 3)->setSelected(false);
}

void TestEbuBinary::readsFixture() {
    RecordingMainServices services;
    QVERIFY(mEbuFiles::ImportEbuBinaryFile(Fixture()));
    QCOMPARE(services.Status, QStringLiteral("File contained 2 valid record(s)"));
    QCOMPARE(m_Stations->Count(), 2);

    // Item counts from 1 while the keys count from 0, so Item(1) carries ID:0.
    const cBCStation& mixed = m_Stations->Item(1);
    QCOMPARE(mixed.Key(), QStringLiteral("ID:0"));
    QCOMPARE(mixed.Country(), QStringLiteral("F"));
    QCOMPARE(mixed.Administration(), QStringLiteral("F"));
    QCOMPARE(mixed.SiteName(), QStringLiteral("Béziers – Œil"));
    QCOMPARE(mixed.Frequency(), 97.3);
    QCOMPARE(mixed.Bandwidth(), 300.0);
    QCOMPARE(mixed.Longitude(), 3.25);
    QCOMPARE(mixed.Latitude(), 43.5);
    QCOMPARE(mixed.Polarisation(), int(bcpMixed));
    QCOMPARE(mixed.TotalERP(), 10.0);
    // The total of 10 dB is shared equally between the two polarisations, and half the power is 3
    // dB less: 10 - 3 = 7 for each.
    QCOMPARE(mixed.ERPH(), 7.0);
    QCOMPARE(mixed.ERPV(), 7.0);
    QCOMPARE(mixed.Operational(), 1);
    QCOMPARE(mixed.SiteAltitude(), 120.0);
    QCOMPARE(mixed.AntennaHeight(), 45.0);
    QCOMPARE(mixed.Apertures().toDouble(), 2.0);
    QCOMPARE(mixed.VrpMax().toDouble(), 14.0);
    QCOMPARE(mixed.A1Suppression().toDouble(), 80.5);
    for (int i = 0; i < 36; ++i) {
        QCOMPARE(mixed.HRPH(i), double((i % 5) * 2));
        QCOMPARE(mixed.HRPV(i), double((i % 5) * 2));
    }
    QCOMPARE(mixed.Source(), int(sdsEBULegbacBinary));
    // Only the beginning is compared, because the rest depends on the date of the fixture file.
    QVERIFY(mixed.ImportSource().startsWith(QStringLiteral("EBU BC file: 'two.bin'  dated: ")));
    QVERIFY(mixed.Selected());

    const cBCStation& horizontal = m_Stations->Item(2);
    QCOMPARE(horizontal.Key(), QStringLiteral("ID:1"));
    QCOMPARE(horizontal.SiteName(), QStringLiteral("HILLTOP"));
    QCOMPARE(horizontal.Frequency(), 88.1);
    QCOMPARE(horizontal.Latitude(), 52.125);
    QCOMPARE(horizontal.Longitude(), -1.75);
    QCOMPARE(horizontal.Polarisation(), int(bcpHorizontal));
    QCOMPARE(horizontal.ERPH(), 5.5);
    // With horizontal polarisation the whole ERP of 5.5 goes to ERPH and the vertical part stays
    // unset.
    QCOMPARE(horizontal.ERPV(), UnsetValue);
    QCOMPARE(horizontal.Operational(), 0);
    QVERIFY(!horizontal.IsDirectional());
}

void TestEbuBinary::writesFixtureBytes() {
    RecordingMainServices services;
    AddFixtureStations();
    const QString path = m_Dir.filePath("written.bin");
    QVERIFY(mEbuFiles::ExportEbuBinaryFile(path));
    QCOMPARE(TestSupport::ReadBytes(path), TestSupport::ReadBytes(Fixture()));
    // Statuses keeps the messages in order, so the first is the progress message; Status holds the
    // last one, the summary.
    QCOMPARE(services.Statuses.first(), QStringLiteral("Writing record: 1"));
    QCOMPARE(services.Status, QStringLiteral("Written 2 record(s) to file"));
}

// The import fills the same collection that the export reads, so nothing is passed between the two
// calls. Whatever the reader lost or rounded would change the second file.
void TestEbuBinary::readThenWriteGivesSameBytes() {
    RecordingMainServices services;
    QVERIFY(mEbuFiles::ImportEbuBinaryFile(Fixture()));
    const QString path = m_Dir.filePath("again.bin");
    QVERIFY(mEbuFiles::ExportEbuBinaryFile(path));
    QCOMPARE(TestSupport::ReadBytes(path), TestSupport::ReadBytes(Fixture()));
}

void TestEbuBinary::blocksOfHundredAndOne_data() {
    QTest::addColumn<int>("stations");
    QTest::addColumn<int>("blocks");
    // Each block takes up to 100 stations, and an export without stations still writes one block.
    // So 200 stations need two blocks, and station 201 opens a third.
    QTest::newRow("none selected") << 0 << 1;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("100 fill one block") << 100 << 1;
    QTest::newRow("101 start a second block") << 101 << 2;
    QTest::newRow("200") << 200 << 2;
    QTest::newRow("201") << 201 << 3;
}

// Every block of 101 records ends with at least one blank record; the header
// counts the stations plus one.
void TestEbuBinary::blocksOfHundredAndOne() {
    QFETCH(int, stations);
    QFETCH(int, blocks);
    RecordingMainServices services;
    // The frequencies rise in steps of 0.1 MHz, so each record can be told from its neighbour; the
    // largest case ends at 88 + 200 * 0.1 = 108 MHz.
    for (int i = 0; i < stations; ++i)
        AddStation(QStringLiteral("SITE %1").arg(i), 88 + i * 0.1, 1);
    const QString path = m_Dir.filePath("blocks.bin");
    QVERIFY(mEbuFiles::ExportEbuBinaryFile(path));

    const QByteArray bytes = TestSupport::ReadBytes(path);
    // For 101 stations this is 144 + 144 * 101 * 2 = 29232 bytes.
    QCOMPARE(bytes.size(), 144 + 144 * 101 * blocks);
    // The number takes seven places and the word with its blank nine, 16 bytes together; 100
    // stations give "    101 stations". The other 128 bytes of the header are blanks.
    QCOMPARE(bytes.left(16), QString::number(stations + 1).rightJustified(7, u' ').toLatin1() + " stations");
    QCOMPARE(bytes.mid(16, 128), QByteArray(128, ' '));
    int filled = 0;
    for (int k = 0; k < 101 * blocks; ++k) {
        const QByteArray record = bytes.mid(144 + 144 * k, 144);
        const bool blank = record == QByteArray(144, '\0');
        if (!blank) {
            ++filled;
            QVERIFY2(k % 101 != 100, "the last record of a block is blank");
            // The frequency is stored in whole kHz at offset 24. filled has already been raised,
            // hence filled - 1 for the station's index. The product need not be exact in binary,
            // so it is rounded before the comparison. This also proves that no station is lost or
            // repeated where a new block begins.
            QCOMPARE(qFromLittleEndian<qint32>(record.constData() + 24),
                     qint32(std::lround((88 + (filled - 1) * 0.1) * 1000)));
        }
    }
    QCOMPARE(filled, stations);

    // The collection is emptied and the key counter set back, so the import starts as it would in
    // a new collection. The blank records must not be read as stations.
    m_Stations->Clear();
    g_NextIndex = 0;
    QVERIFY(mEbuFiles::ImportEbuBinaryFile(path));
    QCOMPARE(m_Stations->Count(), stations);
    QCOMPARE(services.Status, QStringLiteral("File contained %1 valid record(s)").arg(stations));
}

// The station carries aeronautical values, yet the three fields at offsets 28, 66 and 68 must be
// zero, because 225.648 MHz lies outside the FM band. The frequency itself is still written, as
// 225648 kHz.
void TestEbuBinary::outOfBandStationHasNoAeronauticalValues() {
    RecordingMainServices services;
    auto dab = AddStation(QStringLiteral("DAB SITE"), 225.648, 4);
    dab->setApertures(4.0);
    dab->setVrpMax(12.0);
    dab->setA1Suppression(80.0);
    const QString path = m_Dir.filePath("dab.bin");
    QVERIFY(mEbuFiles::ExportEbuBinaryFile(path));
    const QByteArray record = TestSupport::ReadBytes(path).mid(144, 144);
    QCOMPARE(qFromLittleEndian<qint32>(record.constData() + 24), 225648);
    QCOMPARE(qFromLittleEndian<float>(record.constData() + 28), 0.0f);
    QCOMPARE(qFromLittleEndian<qint16>(record.constData() + 66), qint16(0));
    QCOMPARE(qFromLittleEndian<qint16>(record.constData() + 68), qint16(0));
}

// A record whose ERP is unset is reported and left out; the others are written.
void TestEbuBinary::unsetErpIsReportedAndSkipped() {
    RecordingMainServices services;
    AddStation(QStringLiteral("FIRST"), 88.1, 1);
    AddStation(QStringLiteral("NO ERP"), 89.1, UnsetValue);
    AddStation(QStringLiteral("THIRD"), 90.1, 2);
    const QString path = m_Dir.filePath("skipped.bin");
    QVERIFY(mEbuFiles::ExportEbuBinaryFile(path));
    // The number in front is that of the key: the second station added has ID:1. The export as a
    // whole still succeeds.
    QCOMPARE(services.Errors, QStringList{"1 (NO ERP 89.1 MHz) - ERP not set, record not exported"});
    QCOMPARE(services.Status, QStringLiteral("Written 2 record(s) to file; 1 record(s) not exported"));
    const QByteArray bytes = TestSupport::ReadBytes(path);
    QVERIFY(bytes.startsWith("      3 stations"));
    // The site name starts at offset 3 of a record. THIRD follows FIRST directly, so the skipped
    // station leaves no gap.
    QCOMPARE(bytes.mid(144 + 3, 5), QByteArray("FIRST"));
    QCOMPARE(bytes.mid(288 + 3, 5), QByteArray("THIRD"));
}

// The altitude is a signed 16-bit field at offset 60. 40000 does not fit and the record is left
// out rather than cut short; 32767 is the largest value that fits and must be written unchanged.
void TestEbuBinary::valueBeyondFieldIsReportedAndSkipped() {
    RecordingMainServices services;
    AddStation(QStringLiteral("EVEREST"), 88.1, 1)->setSiteAltitude(40000);
    AddStation(QStringLiteral("VALLEY"), 89.1, 1)->setSiteAltitude(32767);
    const QString path = m_Dir.filePath("altitude.bin");
    QVERIFY(mEbuFiles::ExportEbuBinaryFile(path));
    QCOMPARE(services.Errors,
             QStringList{"0 (EVEREST 88.1 MHz) - Site altitude out of range, record not exported"});
    const QByteArray bytes = TestSupport::ReadBytes(path);
    QVERIFY(bytes.startsWith("      2 stations"));
    QCOMPARE(qFromLittleEndian<qint16>(bytes.constData() + 144 + 60), qint16(32767));
}

void TestEbuBinary::headerWithoutStationsReadsNothing() {
    RecordingMainServices services;
    QByteArray bytes = TestSupport::ReadBytes(Fixture());
    // The seven places of the number and one blank come first, so the word fills bytes 8 to 15 of
    // the header.
    bytes.replace(8, 8, "STATIONX");
    QVERIFY(mEbuFiles::ImportEbuBinaryFile(WriteBytes("nostations.bin", bytes)));
    QCOMPARE(m_Stations->Count(), 0);
    QCOMPARE(services.Status, QStringLiteral("File contained 0 valid record(s)"));

    // The word is found in any letter case.
    bytes.replace(8, 8, "StAtIoNs");
    QVERIFY(mEbuFiles::ImportEbuBinaryFile(WriteBytes("mixedcase.bin", bytes)));
    QCOMPARE(m_Stations->Count(), 2);
}

// A refused record does not count towards the header's number: the reader
// goes on until that many records are added or the file ends.
void TestEbuBinary::filtersMakeReaderReadPastExpectedCount() {
    RecordingMainServices services;
    services.CountryFilter = [](cBCStation& s) { return s.Country() != u"F"; };
    QByteArray bytes = TestSupport::ReadBytes(Fixture());
    // The header holds the number of stations plus one, so 2 announces one. The first record, from
    // F, is refused, and HILLTOP is still read and gets the first key, since a refused record uses
    // none.
    bytes.replace(0, 7, "      2"); // one station expected
    QVERIFY(mEbuFiles::ImportEbuBinaryFile(WriteBytes("refused.bin", bytes)));
    QCOMPARE(m_Stations->Count(), 1);
    QCOMPARE(m_Stations->Item(1).SiteName(), QStringLiteral("HILLTOP"));
    QCOMPARE(m_Stations->Item(1).Key(), QStringLiteral("ID:0"));
}

void TestEbuBinary::partialFinalRecordIsNotUsed() {
    RecordingMainServices services;
    // This keeps the header, the first record and all but the last byte of the second record.
    const QByteArray bytes = TestSupport::ReadBytes(Fixture()).left(144 + 144 + 143);
    QVERIFY(mEbuFiles::ImportEbuBinaryFile(WriteBytes("partial.bin", bytes)));
    QCOMPARE(m_Stations->Count(), 1);
    QCOMPARE(services.Status, QStringLiteral("File contained 1 valid record(s)"));
}

// The file is replaced only once it is complete: an export that cannot
// finish leaves the old file as it was.
void TestEbuBinary::failedExportKeepsTheOldFile() {
    RecordingMainServices services;
    AddStation(QStringLiteral("SITE"), 88.1, 1);
    const QString path = WriteBytes("old.bin", "old contents");
    // Only the global is cleared; m_Stations still owns the list. The export thus fails because it
    // finds no collection.
    g_BCStations = nullptr;
    QVERIFY(!mEbuFiles::ExportEbuBinaryFile(path));
    QCOMPARE(TestSupport::ReadBytes(path), QByteArray("old contents"));
    QVERIFY(services.Status.endsWith(QStringLiteral(" at line 80")));
}

// The main function runs without a GUI. The moc file is included below because a class with
// Q_OBJECT is declared in this source file rather than in a header.
QTEST_GUILESS_MAIN(TestEbuBinary)
#include "tst_ebubinary.moc"
