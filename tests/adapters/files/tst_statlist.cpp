/*
 * Tests the import and export of station files made of 160-byte records, and the conversions
 * underneath: site names that carry a service code, and signed bytes. A test fills the station
 * list or imports a fixture, calls the file code, then compares the list, the raw bytes and the
 * messages caught by RecordingMainServices. The import and export calls take no list argument, so
 * they rely on the shared state that init sets up and cleanup resets around each test and each
 * data row. A RecordingMainServices object has to exist before the call whose Status or Errors are
 * checked.
 */
#include "adapters/files/mStatListFiles.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"
#include "model/mStatListNames.h"
#include "platform/AppError.h"

#include "RecordingMainServices.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

// The fixtures in tests/data/adapters/statlist are built from the record
// layout by make_fixtures.py in that folder (python3 make_fixtures.py).
class TestStatList : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void readsFixture();
    void writesFixtureBytes();
    void writeReadWriteGivesSameBytes();
    void readThenWriteGivesSameBytes();
    void frequencyBand();
    void cleanupFlagReachesTheNames();
    void noPolarisationReadsBackMixed();
    void unsetErpIsReportedAndSkipped();
    void signedByteOutOfRangeIsReportedAndSkipped_data();
    void signedByteOutOfRangeIsReportedAndSkipped();
    void countBeyondHeaderFieldIsReported();

    // Qt Test pairs a slot with the slot of the same name plus _data: the slot then runs once for
    // each row, with init and cleanup around every row.
    void statListNames_data();
    void statListNames();
    void statListSiteName_data();
    void statListSiteName();
    void byteToSignedInteger_data();
    void byteToSignedInteger();
    void signedIntegerToByte_data();
    void signedIntegerToByte();

private:
    static QString Fixture(const char* name) {
        return TestSupport::DataPath(QStringLiteral("adapters/statlist/") + QLatin1String(name));
    }
    std::shared_ptr<cBCStation> AddStation(const QString& site, double frequency, double totalERP);
    void AddFixtureStations();

    // One directory serves the whole run and is removed with the test object. The tests therefore
    // use different file names; only the rows of signedByteOutOfRangeIsReportedAndSkipped share
    // one, and each row writes it again before reading it.
    QTemporaryDir m_Dir;
    std::unique_ptr<cBCStations> m_Stations;
    // The header contains the date of writing, so byte comparisons only work with a fixed date,
    // and for three.stn it must be the date stored in that fixture.
    const QDate m_Written{2021, 1, 2};
};

// Runs once before the first test. If the check fails, Qt Test skips the tests, as none of them
// could write its files.
void TestStatList::initTestCase() {
    TestSupport::InitTestEnvironment();
    QVERIFY(m_Dir.isValid());
}

// Gives each test an empty, numbered list and fresh globals, so that positions such as Item(1) and
// keys such as ID:0 do not depend on the tests run before.
void TestStatList::init() {
    TestSupport::ResetGlobals();
    m_Stations = TestSupport::NumberedStations();
}

// The globals are reset while the list still exists, so the list is not destroyed before the
// shared state has been put back.
void TestStatList::cleanup() {
    TestSupport::ResetGlobals();
    m_Stations.reset();
}

// Adds a station that can be exported as it is: UK, horizontal, VRP 8 and suppression 80. The list
// shares the returned object, so a test can change one property after the call and the export sees
// the change. Passing UnsetValue as totalERP makes a station that the export refuses.
std::shared_ptr<cBCStation> TestStatList::AddStation(const QString& site, double frequency, double totalERP) {
    auto station = std::make_shared<cBCStation>();
    station->setCountry(QStringLiteral("G"));
    station->setSiteName(site);
    station->setFrequency(frequency);
    station->setPolarisation(bcpHorizontal);
    station->setTotalERP(totalERP);
    station->setVrpMax(8.0);
    station->setA1Suppression(80.0);
    m_Stations->Add(station, NextStationKey());
    return station;
}

// The three stations of three.stn as the list holds them.
void TestStatList::AddFixtureStations() {
    // No station name is set here; the content number 0 alone selects the service, which is
    // written as the code R1.
    auto radio1 = AddStation(QStringLiteral("HILLTOP"), 97.3, 5.3);
    radio1->setContent(0);
    radio1->setAssignmentStatus(basOnAir);
    radio1->setLongitude(-1.5);
    radio1->setLatitude(52.25);
    radio1->setA1Suppression(81.0);
    radio1->setSiteAltitude(250);
    radio1->setAntennaHeight(60);
    for (int i = 0; i < 36; ++i) {
        // Attenuation of 12 dB on bearings 9 to 13 and none elsewhere. On disk it is stored
        // negated, so 12 becomes -12, which is the byte 256 - 12 = 244.
        radio1->setHRPH(i, i >= 9 && i <= 13 ? 12 : 0);
        radio1->setEffHgt(i, 150);
    }

    // The content number is 14 here, but the import gives 11 for the same record. Both lead to the
    // code INR, because the writer finds the service by the name Classic FM when the content is
    // 14.
    auto classic = AddStation(QStringLiteral("CRYSTAL PALACE"), 100.1, 10);
    classic->setStationName(QStringLiteral("Classic FM"));
    classic->setContent(14); // the service named by the station name
    classic->setAssignmentStatus(basOnAir);
    classic->setPolarisation(bcpMixed);
    classic->setLongitude(-0.075);
    classic->setLatitude(51.4);
    classic->setA1Suppression(85.0);
    classic->setVrpMax(14.0);
    classic->setSiteAltitude(110);
    classic->setAntennaHeight(150);
    // Heights rise from 100 to 100 + 3 * 35 = 205, so every bearing differs and a shifted bearing
    // would change the bytes.
    for (int i = 0; i < 36; ++i)
        classic->setEffHgt(i, 100 + 3 * i);

    // The accented letters and the en dash check the text encoding. Latin-1 has no en dash, so a
    // plain Latin-1 conversion would lose it.
    auto french = AddStation(QStringLiteral("TOUR EIFFEL – ÉTÉ"), 105.5, -1.2);
    french->setCountry(QStringLiteral("F"));
    french->setContent(0); // no service code outside the UK
    french->setPolarisation(bcpVertical);
    french->setAssignmentStatus(basPlannedCoordinated);
    french->setLongitude(2.2945);
    french->setLatitude(48.858);
    french->setA1Suppression(77.0);
    french->setVrpMax(10.0);
    french->setSiteAltitude(35);
    french->setAntennaHeight(300);
    // The pattern is set for the vertical plane only, to match the polarisation. The greatest
    // height, 310, sits on the last bearing: a search for the maximum that stopped one short would
    // find 300 instead.
    for (int i = 0; i < 36; ++i) {
        french->setHRPV(i, i % 8);
        french->setEffHgt(i, i < 35 ? 300 - i : 310);
    }

    // This station is in the list but not selected, so the export must leave it out. That is why
    // four stations are added and three records are expected.
    AddStation(QStringLiteral("NOT CHECKED"), 99.9, 3)->setSelected(false);
}

// Checks the fields one by one against known values, so that a mistake made in the same way by
// reader and writer cannot hide, as it could in a round trip.
void TestStatList::readsFixture() {
    RecordingMainServices services;
    QVERIFY(mStatListFiles::ImportStatListFile(Fixture("three.stn"), false));
    QCOMPARE(services.Status, QStringLiteral("File contained 3 valid record(s)"));
    QCOMPARE(m_Stations->Count(), 3);

    // Items are counted from 1 but keys from 0, so the first station has the key ID:0.
    const cBCStation& radio1 = m_Stations->Item(1);
    QCOMPARE(radio1.Key(), QStringLiteral("ID:0"));
    QCOMPARE(radio1.Country(), QStringLiteral("G"));
    QCOMPARE(radio1.Administration(), QStringLiteral("G"));
    QCOMPARE(radio1.SiteName(), QStringLiteral("HILLTOP"));
    QCOMPARE(radio1.Content(), 0);
    QCOMPARE(radio1.StationName(), QStringLiteral("BBC Radio 1"));
    QCOMPARE(radio1.RecordType(), int(srtLicensed));
    QCOMPARE(radio1.AssignmentStatus(), int(basOnAir));
    QCOMPARE(radio1.Frequency(), 97.3);
    QCOMPARE(radio1.TotalERP(), 5.3);
    QCOMPARE(radio1.Polarisation(), int(bcpHorizontal));
    // A horizontal station has its whole ERP in the horizontal plane; the other plane is unset,
    // not zero, because 0 is a valid level in decibels.
    QCOMPARE(radio1.ERPH(), 5.3);
    QCOMPARE(radio1.ERPV(), UnsetValue);
    // Coordinates are compared with a tolerance, as they need not come back from the file as
    // exactly the same double.
    QVERIFY(qAbs(radio1.Latitude() - 52.25) < 1e-5);
    QVERIFY(qAbs(radio1.Longitude() + 1.5) < 1e-5);
    // Follows from the assignment status: 1 for the station on air, 0 for the planned French one
    // below.
    QCOMPARE(radio1.Operational(), 1);
    QCOMPARE(radio1.SiteAltitude(), 250.0);
    QCOMPARE(radio1.AntennaHeight(), 60.0);
    QCOMPARE(radio1.VrpMax().toDouble(), 8.0);
    QCOMPARE(radio1.A1Suppression().toDouble(), 81.0);
    // The byte 244 is an attenuation of 12 dB; one height for all bearings.
    QCOMPARE(radio1.HRPH(10), 12.0);
    QCOMPARE(radio1.HRPH(0), 0.0);
    QCOMPARE(radio1.HRPV(10), 0.0);
    QCOMPARE(radio1.EffHgt(0), 150.0);
    QCOMPARE(radio1.EffHgt(35), 150.0);
    QCOMPARE(radio1.EffHgtMax(), 150.0);
    QCOMPARE(radio1.Source(), int(sdsStatList));
    // Only the start is compared, because the date that follows depends on the file on disk.
    QVERIFY(radio1.ImportSource().startsWith(QStringLiteral("Stat List file: 'three.stn'  dated: ")));

    const cBCStation& classic = m_Stations->Item(2);
    QCOMPARE(classic.SiteName(), QStringLiteral("CRYSTAL PALACE"));
    QCOMPARE(classic.Content(), 11);
    QCOMPARE(classic.StationName(), QStringLiteral("Classic FM"));
    QCOMPARE(classic.Polarisation(), int(bcpMixed));
    // Mixed polarisation splits the power equally between the planes. Half the power is 3 dB less,
    // so a total of 10 gives 7 in each.
    QCOMPARE(classic.ERPH(), 7.0);
    QCOMPARE(classic.ERPV(), 7.0);
    QCOMPARE(classic.EffHgt(1), 103.0);
    QCOMPARE(classic.EffHgtMax(), 205.0);
    QVERIFY(!classic.IsDirectional());

    const cBCStation& french = m_Stations->Item(3);
    QCOMPARE(french.SiteName(), QStringLiteral("TOUR EIFFEL – ÉTÉ"));
    // A service is only looked up for UK stations, so the French record gets -1, the value for no
    // service.
    QCOMPARE(french.Content(), -1);
    QCOMPARE(french.RecordType(), int(srtInternational));
    QCOMPARE(french.AssignmentStatus(), int(basPlannedCoordinated));
    QCOMPARE(french.Polarisation(), int(bcpVertical));
    QCOMPARE(french.TotalERP(), -1.2);
    QCOMPARE(french.ERPV(), -1.2);
    QCOMPARE(french.ERPH(), UnsetValue);
    QCOMPARE(french.HRPV(7), 7.0);
    QCOMPARE(french.HRPH(7), 0.0);
    QCOMPARE(french.Operational(), 0);
    QCOMPARE(french.EffHgtMax(), 310.0);
}

void TestStatList::writesFixtureBytes() {
    RecordingMainServices services;
    AddFixtureStations();
    const QString path = m_Dir.filePath("written.stn");
    QVERIFY(mStatListFiles::WriteStatListFile(path, QStringLiteral("CORVADINE TEST"), m_Written));
    QCOMPARE(TestSupport::ReadBytes(path), TestSupport::ReadBytes(Fixture("three.stn")));
    QCOMPARE(services.Status, QStringLiteral("Written 3 record(s) to file"));
}

// The second file is written from imported stations, so this shows that nothing the export needs
// is lost on import. Both files need the same title and date.
void TestStatList::writeReadWriteGivesSameBytes() {
    RecordingMainServices services;
    AddFixtureStations();
    const QString first = m_Dir.filePath("first.stn");
    QVERIFY(mStatListFiles::WriteStatListFile(first, QString(), m_Written));
    // The import appends to the list, so without this the originals would still be there and be
    // written again.
    m_Stations->Clear();
    QVERIFY(mStatListFiles::ImportStatListFile(first, false));
    QCOMPARE(m_Stations->Count(), 3);
    const QString second = m_Dir.filePath("second.stn");
    QVERIFY(mStatListFiles::WriteStatListFile(second, QString(), m_Written));
    QCOMPARE(TestSupport::ReadBytes(second), TestSupport::ReadBytes(first));
}

// Starts from the fixture instead of stations made in the test, so the header has to be rebuilt
// from the title and date passed in; the import does not supply them.
void TestStatList::readThenWriteGivesSameBytes() {
    RecordingMainServices services;
    QVERIFY(mStatListFiles::ImportStatListFile(Fixture("three.stn"), false));
    const QString path = m_Dir.filePath("again.stn");
    QVERIFY(mStatListFiles::WriteStatListFile(path, QStringLiteral("CORVADINE TEST"), m_Written));
    QCOMPARE(TestSupport::ReadBytes(path), TestSupport::ReadBytes(Fixture("three.stn")));
}

// Only records strictly inside 87.5-108 MHz are read.
void TestStatList::frequencyBand() {
    RecordingMainServices services;
    QVERIFY(mStatListFiles::ImportStatListFile(Fixture("band.stn"), false));
    QCOMPARE(m_Stations->Count(), 2);
    QCOMPARE(m_Stations->Item(1).Frequency(), 87.6);
    QCOMPARE(m_Stations->Item(2).Frequency(), 107.9);
    // The key continues from the first station kept, which has ID:0.
    QCOMPARE(m_Stations->Item(2).Key(), QStringLiteral("ID:1"));
}

// The second import adds to the list without replacing anything. Items 1 and 2 come from the
// import without clean-up, and item 3 is the first record again, now with the -LB removed.
void TestStatList::cleanupFlagReachesTheNames() {
    RecordingMainServices services;
    QVERIFY(mStatListFiles::ImportStatListFile(Fixture("band.stn"), false));
    QCOMPARE(m_Stations->Item(1).SiteName(), QStringLiteral("HILLTOP-LB"));
    QVERIFY(mStatListFiles::ImportStatListFile(Fixture("band.stn"), true));
    QCOMPARE(m_Stations->Item(3).SiteName(), QStringLiteral("HILLTOP"));
    QCOMPARE(m_Stations->Item(3).RecordType(), int(srtInternational));
    QCOMPARE(m_Stations->Item(3).AssignmentStatus(), int(basRecorded));
}

// A station without polarisation is written with a blank, and the import takes a blank as mixed.
// The value therefore changes on a round trip, and the total ERP of 6 is split into 3 for each
// plane.
void TestStatList::noPolarisationReadsBackMixed() {
    RecordingMainServices services;
    AddStation(QStringLiteral("NONE"), 98.1, 6)->setPolarisation(bcpNone);
    const QString path = m_Dir.filePath("nopol.stn");
    // This call has no date parameter and uses the current date, unlike WriteStatListFile.
    QVERIFY(mStatListFiles::ExportStatListFile(path, QString()));
    const QByteArray bytes = TestSupport::ReadBytes(path);
    // The header fills the first 160 bytes, so this is byte 34 of the first station record.
    QCOMPARE(bytes.at(160 + 34), ' ');
    m_Stations->Clear();
    QVERIFY(mStatListFiles::ImportStatListFile(path, false));
    QCOMPARE(m_Stations->Item(1).Polarisation(), int(bcpMixed));
    QCOMPARE(m_Stations->Item(1).ERPH(), 3.0);
    // The header holds the date of writing and two NUL bytes.
    QCOMPARE(bytes.mid(2, 8), QDate::currentDate().toString(QStringLiteral("dd/MM/yy")).toLatin1());
    // The length is given because the literal contains NUL bytes, at which the array would
    // otherwise end. The blank after them is the start of the empty title.
    QCOMPARE(bytes.mid(10, 3), QByteArray("\0\0 ", 3));
}

// A record with an unset ERP is reported and left out; the export goes on.
void TestStatList::unsetErpIsReportedAndSkipped() {
    RecordingMainServices services;
    AddStation(QStringLiteral("FIRST"), 88.1, 1);
    AddStation(QStringLiteral("NO ERP"), 89.1, UnsetValue);
    AddStation(QStringLiteral("THIRD"), 90.1, 2);
    const QString path = m_Dir.filePath("skipped.stn");
    // The result is still true: a skipped record shows only in Errors and in the status text.
    QVERIFY(mStatListFiles::WriteStatListFile(path, QString(), m_Written));
    QCOMPARE(services.Errors, QStringList{"1 (NO ERP 89.1 MHz) - ERP not set, record not exported"});
    QCOMPARE(services.Status, QStringLiteral("Written 2 record(s) to file; 1 record(s) not exported"));
    const QByteArray bytes = TestSupport::ReadBytes(path);
    QCOMPARE(bytes.size(), 160 * 3);
    // The count includes the header itself: two stations give 3, which matches the size of 3 * 160
    // bytes.
    QCOMPARE(qFromLittleEndian<qint16>(bytes.constData()), qint16(3));
    QCOMPARE(bytes.mid(160 + 3, 5), QByteArray("FIRST"));
    // The site name starts at byte 3 of a record. THIRD follows FIRST directly, so the skipped
    // station leaves no empty record behind.
    QCOMPARE(bytes.mid(320 + 3, 5), QByteArray("THIRD"));
}

// VRP is stored as it is, so 128 is the first value too large. Attenuation is stored negated, so
// 128 still fits as -128 and 129 is the first that fails.
void TestStatList::signedByteOutOfRangeIsReportedAndSkipped_data() {
    QTest::addColumn<double>("vrp");
    QTest::addColumn<double>("attenuation");
    QTest::addColumn<QString>("error");
    QTest::newRow("VRP 128") << 128.0 << 0.0 << "VRP out of range (-128 to 127)";
    QTest::newRow("VRP 200") << 200.0 << 0.0 << "VRP out of range (-128 to 127)";
    QTest::newRow("attenuation 129") << 8.0 << 129.0 << "Pattern value out of range (-128 to 127)";
    QTest::newRow("attenuation 200") << 8.0 << 200.0 << "Pattern value out of range (-128 to 127)";
}

// A value outside -128..127 is not wrapped into a byte that reads back wrong.
void TestStatList::signedByteOutOfRangeIsReportedAndSkipped() {
    QFETCH(double, vrp);
    QFETCH(double, attenuation);
    QFETCH(QString, error);
    RecordingMainServices services;
    // This station holds the largest attenuation that fits. It must be written although the
    // station after it is refused.
    AddStation(QStringLiteral("GOOD"), 88.1, 1)->setHRPH(3, 128);
    auto bad = AddStation(QStringLiteral("BAD"), 89.1, 1);
    bad->setVrpMax(vrp);
    bad->setHRPH(5, attenuation);
    const QString path = m_Dir.filePath("bytes.stn");
    QVERIFY(mStatListFiles::WriteStatListFile(path, QString(), m_Written));
    QCOMPARE(services.Errors, QStringList{"1 (BAD 89.1 MHz) - " + error + ", record not exported"});
    const QByteArray bytes = TestSupport::ReadBytes(path);
    // The header and one record: only GOOD was written.
    QCOMPARE(bytes.size(), 320);
    // -128 is the lowest value that fits: 128 dB of attenuation.
    QCOMPARE(quint8(bytes.at(160 + 52 + 3)), quint8(128));
    // The list is emptied so that Item(1) is the station read from the file and not the one made
    // above.
    m_Stations->Clear();
    QVERIFY(mStatListFiles::ImportStatListFile(path, false));
    QCOMPARE(m_Stations->Item(1).HRPH(3), 128.0);
}

// The header's signed 16-bit count cannot hold 32768: the records are all
// written, the count stays blank and the failure is reported.
void TestStatList::countBeyondHeaderFieldIsReported() {
    RecordingMainServices services;
    // With the header, 32767 stations make a count of 32768, one more than a signed 16-bit number
    // can hold. One station fewer would still fit.
    for (int i = 0; i < 32767; ++i)
        AddStation(QStringLiteral("S"), 98.1, 1);
    const QString path = m_Dir.filePath("many.stn");
    // Unlike a skipped record, this makes the call return false, even though the file contains all
    // the records.
    QVERIFY(!mStatListFiles::WriteStatListFile(path, QString(), m_Written));
    QCOMPARE(services.Status,
             QStringLiteral("Overflow: 32767 records do not fit the record count of the header at line 410"));
    const QByteArray bytes = TestSupport::ReadBytes(path);
    QCOMPARE(bytes.size(), 160 * 32768);
    QCOMPARE(bytes.left(2), QByteArray("  "));
}

// The name field has 18 characters with the service code at its right end, so the spaces inside
// the names matter. Changing their number moves the code out of its columns and tests a different
// case.
void TestStatList::statListNames_data() {
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("cleanup");
    QTest::addColumn<QString>("site");
    QTest::addColumn<int>("content");
    QTest::addColumn<QString>("station");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("status");
    QTest::newRow("R1 in columns 17-18") << "G"
                                         << "HILLTOP         R1" << false << "HILLTOP" << 0 << "BBC Radio 1"
                                         << int(srtLicensed) << int(basOnAir);
    QTest::newRow("codes in any letter case") << "g"
                                              << "hilltop         r4" << false << "hilltop" << 3
                                              << "BBC Radio 4" << int(srtLicensed) << int(basOnAir);
    QTest::newRow("INR in columns 16-18") << "G"
                                          << "CRYSTAL PALACE INR" << false << "CRYSTAL PALACE" << 11
                                          << "Classic FM" << int(srtLicensed) << int(basOnAir);
    QTest::newRow("RNG in columns 16-18") << "G"
                                          << "STORNOWAY      RNG" << false << "STORNOWAY" << 6
                                          << "BBC Nan Gaidheal" << int(srtLicensed) << int(basOnAir);
    QTest::newRow("RC is BBC Cymru") << "G"
                                     << "WENVOE          RC" << false << "WENVOE" << 5 << "BBC Cymru"
                                     << int(srtLicensed) << int(basOnAir);
    QTest::newRow("C alone is community radio") << "G"
                                                << "TOWN             C" << false << "TOWN" << 12
                                                << "Community Radio" << int(srtLicensed) << int(basOnAir);
    QTest::newRow("B in column 18") << "G"
                                    << "LEEDS            B" << false << "LEEDS" << 4 << "BBC Local"
                                    << int(srtLicensed) << int(basOnAir);
    QTest::newRow("I in column 18") << "G"
                                    << "GREAT HILL       I" << false << "GREAT HILL" << 13
                                    << "Independent Local Radio" << int(srtLicensed) << int(basOnAir);
    // The last character is dropped from the site name even though X is no known code. The full
    // length of 18 alone makes the record licensed and on air.
    QTest::newRow("18 characters without a code") << "G"
                                                  << "ABCDEFGHIJKLMNOPQX" << false << "ABCDEFGHIJKLMNOPQ"
                                                  << -1 << "" << int(srtLicensed) << int(basOnAir);
    QTest::newRow("15 characters ending in *") << "G"
                                               << "LOWER MOORLAND*" << false << "LOWER MOORLAND" << -1 << ""
                                               << int(srtUndefined) << int(basPlannedNotCoordinated);
    // The service is still read from the code, but the # overrides the on-air status that a name
    // of 18 characters would otherwise give.
    QTest::newRow("# is suppressed") << "G"
                                     << "HILLTOP#        R2" << false << "HILLTOP" << 1 << "BBC Radio 2"
                                     << int(srtUndefined) << int(basSuppressed);
    QTest::newRow("test point") << "G"
                                << "tp7 NORTH" << false << "tp7 NORTH" << -1 << "" << int(srtInternational)
                                << int(basOther);
    QTest::newRow("short name is recorded")
        << "G"
        << "HILLTOP" << false << "HILLTOP" << -1 << "" << int(srtInternational) << int(basRecorded);
    QTest::newRow("clean-up removes -LB")
        << "G"
        << "HILLTOP-LB" << true << "HILLTOP" << -1 << "" << int(srtInternational) << int(basRecorded);
    QTest::newRow("no clean-up keeps -LB")
        << "G"
        << "HILLTOP-LB" << false << "HILLTOP-LB" << -1 << "" << int(srtInternational) << int(basRecorded);
    // The clean-up takes out SS with the spaces around it and the -R2, leaving HILLTOP. The
    // service comes from the R3 in the last columns, not from the R2 inside the name.
    QTest::newRow("clean-up before the code") << "G"
                                              << "HILL SS TOP-R2  R3" << true << "HILLTOP" << 2
                                              << "BBC Radio 3" << int(srtLicensed) << int(basOnAir);
    // The country decides first: even with clean-up on, the name keeps its R1 and no service is
    // set.
    QTest::newRow("outside the UK unchanged") << "F"
                                              << "PARIS           R1" << true << "PARIS           R1" << -1
                                              << "" << int(srtInternational) << int(basPlannedCoordinated);
}

void TestStatList::statListNames() {
    QFETCH(QString, country);
    QFETCH(QString, name);
    QFETCH(bool, cleanup);
    QFETCH(QString, site);
    cBCStation station;
    station.setCountry(country);
    station.setSiteName(name);
    // A name is set beforehand so that the rows expecting an empty one prove that it is cleared,
    // not merely that it was never set.
    station.setStationName(QStringLiteral("old"));
    // The cleaned name is both returned and stored in the station, so both are checked.
    QCOMPARE(station.UpdateFromStatListName(cleanup), site);
    QCOMPARE(station.SiteName(), site);
    QTEST(station.Content(), "content");
    QTEST(station.RecordType(), "type");
    QTEST(station.AssignmentStatus(), "status");
    // The station name is compared for UK rows only; the empty string in the French row is never
    // used.
    if (country != u"F") QTEST(station.StationName(), "station");
}

// The opposite direction: the site name is padded or cut to 18 characters with the code placed at
// the end. The trailing spaces in the expected fields are part of the result.
void TestStatList::statListSiteName_data() {
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("site");
    QTest::addColumn<int>("content");
    QTest::addColumn<QString>("stationName");
    QTest::addColumn<QString>("field");
    QTest::newRow("R1") << "G"
                        << "HILLTOP" << 0 << ""
                        << "HILLTOP         R1";
    // The code wins over the name: INR needs three columns, so the 21 letters are cut to 15.
    QTest::newRow("code over a long name") << "G"
                                           << "ABCDEFGHIJKLMNOPQRSTU" << 11 << ""
                                           << "ABCDEFGHIJKLMNOINR";
    QTest::newRow("single letter") << "G"
                                   << "LEEDS" << 4 << ""
                                   << "LEEDS            B";
    QTest::newRow("no service") << "G"
                                << "LEEDS" << -1 << ""
                                << "LEEDS             ";
    // With content 14 the code is found through the station name, and letter case does not matter:
    // bbc ulster gives RU.
    QTest::newRow("service from the station name") << "G"
                                                   << "LEEDS" << 14 << "bbc ulster"
                                                   << "LEEDS           RU";
    QTest::newRow("outside the UK no code") << "F"
                                            << "PARIS" << 0 << ""
                                            << "PARIS             ";
}

void TestStatList::statListSiteName() {
    QFETCH(QString, country);
    QFETCH(QString, site);
    QFETCH(int, content);
    QFETCH(QString, stationName);
    cBCStation station;
    station.setCountry(country);
    station.setSiteName(site);
    station.setContent(content);
    station.setStationName(stationName);
    QTEST(station.GetStatListSiteName(), "field");
}

// Bytes up to 127 keep their value and higher ones stand for the value minus 256, so 244 gives 244
// - 256 = -12. The rows 127 and 128 are the two sides of that change.
void TestStatList::byteToSignedInteger_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("value");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("127") << 127 << 127;
    QTest::newRow("128") << 128 << -128;
    QTest::newRow("244") << 244 << -12;
    QTest::newRow("255") << 255 << -1;
}

void TestStatList::byteToSignedInteger() {
    QFETCH(int, byte);
    QTEST(int(mStatListFiles::ByteToSignedInteger(quint8(byte))), "value");
}

void TestStatList::signedIntegerToByte_data() {
    QTest::addColumn<int>("value");
    // No byte is negative, so -1 can mark the rows where an exception is expected.
    QTest::addColumn<int>("byte"); // -1: overflow
    QTest::newRow("-128") << -128 << 128;
    QTest::newRow("-12") << -12 << 244;
    QTest::newRow("-1") << -1 << 255;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("127") << 127 << 127;
    // Simply cutting these values to eight bits would give plausible bytes: -129 would become 127
    // and -256 would become 0. They must raise an error instead.
    QTest::newRow("128 does not fit") << 128 << -1;
    QTest::newRow("255 does not fit") << 255 << -1;
    QTest::newRow("-129 does not fit") << -129 << -1;
    QTest::newRow("-256 does not fit") << -256 << -1;
}

void TestStatList::signedIntegerToByte() {
    QFETCH(int, value);
    QFETCH(int, byte);
    if (byte < 0) {
        QVERIFY_THROWS_EXCEPTION(AppError, mStatListFiles::SignedIntegerToByte(qint16(value)));
        // There is no byte to compare after an expected exception, and the checks below would call
        // the conversion again.
        return;
    }
    QCOMPARE(int(mStatListFiles::SignedIntegerToByte(qint16(value))), byte);
    // Converting the byte back must give the starting value, so the two functions are checked as
    // inverses over the range that fits.
    QCOMPARE(int(mStatListFiles::ByteToSignedInteger(quint8(byte))), value);
}

// The tests need no windows, so this main creates a QCoreApplication and they can run without a
// display.
QTEST_GUILESS_MAIN(TestStatList)
#include "tst_statlist.moc"
