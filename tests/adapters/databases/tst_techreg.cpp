/*
 * Drives the import and export of a TechReg database against throwaway SQLite files and checks the
 * station list, the stored rows and the reported messages. Apart from the position text and
 * unusable-file cases, each test starts from MakeDatabase, which loads schema and fixture rows and
 * then applies the SQL of the case. Import cases inspect g_BCStations afterwards, while export
 * cases fill it through AddRecord or a previous import and read the result back with Cell. Cell
 * goes straight to the SQLite C API, so a mistake in the database layer cannot hide itself. The
 * services and user interface doubles collect statuses, errors, reports and messages, and init
 * renews them with the list before each test.
 */
#include "../../platform/tst_dbfixture.h"
#include "adapters/databases/mTechRegDatabase.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"
#include "platform/cConnection.h"
#include "platform/cRecordset.h"

#include "RecordingMainServices.h"
#include "ScriptedUserInterface.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <sqlite3.h>

using namespace mTechRegDatabase;

namespace {

const double kFmLow = 87.5, kFmHigh = 108;
// These limits in MHz are also the frequencies of the fixture's Low Edge and High Edge sites, so
// mediumWaveInKilohertz shows that both ends of the range are included.
const double kAmLow = 0.5265, kAmHigh = 1.6065;

// Runs statements on a SQLite file; empty text on success, else the reason.
QString Exec(const QString& path, const QString& sql) {
    // Stays null if no handle can be allocated; a failed open may still leave a handle that has to
    // be closed.
    sqlite3* db = nullptr;
    QString result;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK) {
        char* error = nullptr;
        // sqlite3_exec stops at the first failing statement, and what ran before it stays applied
        // unless the script opened a transaction.
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
            result = QString::fromUtf8(error);
        // The message belongs to SQLite and was copied into the result above, so it can be
        // released here; freeing null does nothing.
        sqlite3_free(error);
    } else {
        result = QStringLiteral("cannot open ") + path;
    }
    // Runs after a failed open as well, because SQLite can hand out a handle even then; closing
    // null is a no-op.
    sqlite3_close(db);
    return result;
}

// The first column of the first row of a query, read without the database
// layer; an invalid value for Null or no row.
QVariant Cell(const QString& path, const QString& sql) {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    QVariant value;
    // Each step runs only if the one before succeeded. A failure leaves the value invalid, just
    // like a stored Null, so a test that expects Null has to spell its table and column exactly.
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        // The variant follows the storage class of the value itself, not the declared column type:
        // a stored 2 comes back as qlonglong, 98.5 as double and dates as text.
        switch (sqlite3_column_type(stmt, 0)) {
        case SQLITE_INTEGER:
            value = qlonglong(sqlite3_column_int64(stmt, 0));
            break;
        case SQLITE_FLOAT:
            value = sqlite3_column_double(stmt, 0);
            break;
        case SQLITE_TEXT:
            // The text pointer is owned by the statement and dies with it, so the characters are
            // copied into a QString before the finalize below.
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            break;
        // Null and blobs leave the value invalid.
        default:
            break;
        }
    }
    // The statement goes first because sqlite3_close refuses to close a connection that still has
    // unfinalized statements. A statement that was never prepared is null, which is accepted.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

qlonglong Count(const QString& path, const QString& table) {
    // The brackets let SQLite take a name with slashes, such as Site/Annex4/RACG, as one
    // identifier. A query that fails counts as 0, since an invalid variant converts to 0.
    return Cell(path, QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table)).toLongLong();
}

// Kept without brackets, because Count adds them; SQL written out in the tests needs them around
// this name.
const QString kSite = QStringLiteral("Site/Annex4/RACG");
const QString kCommissioning = QStringLiteral("Commissioning");

} // namespace

// The TechReg database: reading one band and radiation set, and adding or
// updating the selected records. The databases are SQLite files named .accdb,
// so the layer tells them by their header.
class TestTechReg : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        // A failure in initTestCase makes Qt Test skip every test function, so none runs without a
        // directory for its database.
        QVERIFY(m_Dir.isValid());
    }
    // Qt Test calls this before each test function and, for data-driven ones, before each data
    // row, so neither records nor messages carry over from one row to the next.
    void init() {
        TestSupport::ResetGlobals();
        m_Stations = TestSupport::NumberedStations();
        m_Services = std::make_unique<RecordingMainServices>();
        m_Ui = std::make_unique<ScriptedUserInterface>();
    }
    void cleanup() {
        m_Ui.reset();
        m_Services.reset();
        // The globals are reset while the list still exists; the list itself is released last.
        TestSupport::ResetGlobals();
        m_Stations.reset();
    }

    // Qt Test runs the slots in the order declared here and pairs each one with the slot of the
    // same name ending in _data, which supplies its rows.
    void positionText_data();
    void positionText();
    void radiationSetFields_data();
    void radiationSetFields();
    void polarisationTexts_data();
    void polarisationTexts();

    void importsFmAssignments();
    void fallbackOrder_data();
    void fallbackOrder();
    void statusRules_data();
    void statusRules();
    void mediumWaveInKilohertz();
    void dabStopsAt230MHz();
    void optionalColumnsMissing();
    void distanceRefusalKeepsTheKey();
    void positionSource_data();
    void positionSource();
    void failureSteps_data();
    void failureSteps();
    void siteWithoutCommissioningRow_data();
    void siteWithoutCommissioningRow();
    void driverMessage_data();
    void driverMessage();

    void roundTripUpdatesRows_data();
    void roundTripUpdatesRows();
    void exportDecisions_data();
    void exportDecisions();
    void exportWritesColumns_data();
    void exportWritesColumns();
    void exportFrequencyBoundaries_data();
    void exportFrequencyBoundaries();
    void exportPowers_data();
    void exportPowers();
    void exportDates_data();
    void exportDates();
    void exportNothingSelected();
    void exportFailureKeepsEarlierRecords();

private:
    // A TechReg database of the fixture's assignments, changed by extraSql.
    QString MakeDatabase(const QString& extraSql = QString()) {
        // The counter gives each call its own file in the shared directory, so a test can build
        // two databases, as siteWithoutCommissioningRow does, without the second meeting the
        // tables of the first.
        const QString path = m_Dir.filePath(QStringLiteral("techreg%1.accdb").arg(++m_Files));
        const QString schema = DbFixture::MakeSQLiteFile(QStringLiteral("techreg/schema.sql"), path);
        // A failure is returned in place of the path. Callers therefore check QFile::exists on the
        // result and print it, which shows the reason when the fixture could not be built.
        if (!schema.isEmpty()) return QStringLiteral("schema: ") + schema;
        QFile rows(TestSupport::DataPath(QStringLiteral("databases/techreg/assignments.sql")));
        if (!rows.open(QIODevice::ReadOnly)) return QStringLiteral("no assignments");
        // The extra SQL runs after the fixture rows, so it can change rows, drop columns or add
        // triggers on the filled tables. It needs no separator in front as long as the fixture
        // script ends its last statement.
        const QString error = Exec(path, QString::fromUtf8(rows.readAll()) + extraSql);
        return error.isEmpty() ? path : QStringLiteral("fixture: ") + error;
    }
    // Returns the first record whose site name matches exactly, or null. The list counts from 1.
    // The pointer refers to a record in the list, so use it before the list is cleared.
    cBCStation* Find(const QString& siteName) const {
        for (qint32 i = 1; i <= g_BCStations->Count(); ++i)
            if (g_BCStations->Item(i).SiteName() == siteName) return &g_BCStations->Item(i);
        return nullptr;
    }
    // Names come in list order, so comparing them with an expected list checks the order of the
    // records as well as their number.
    QStringList SiteNames() const {
        QStringList names;
        for (const cBCStation& station : *g_BCStations)
            names << station.SiteName();
        return names;
    }
    // A selected record ready for export, keyed as the list keys it.
    cBCStation& AddRecord(const QString& station, const QString& site, double frequency) {
        // Shared ownership passes to the list with Add below; the reference returned at the end
        // relies on the list keeping the record, since this local pointer ends with the function.
        auto record = std::make_shared<cBCStation>();
        record->setStationName(station);
        record->setSiteName(site);
        record->setFrequency(frequency);
        // The position is not a whole number of seconds, so writing it has to round: 0.1058
        // degrees is 380.88 seconds, written as 06 21, and 51.5117 degrees ends in 42.12 seconds,
        // written as 42.
        record->setLatitude(51.5117);
        record->setLongitude(-0.1058);
        // As an in-use record its radiation values are exported to the Commissioning table; tests
        // that want the An4 or DTI columns change the type after this call.
        record->setRecordType(srtInUse);
        record->setAntennaHeight(50);
        record->setPolarisation(bcpHorizontal);
        // In dBkW, thus about 1.995 kW when exported. Tests that check powers either override it
        // or count on this value.
        record->setERPH(3);
        g_BCStations->Add(record, NextStationKey());
        return *record;
    }

    // Lives as long as the test object, so the files of all tests stay until the run ends and are
    // then removed together.
    QTemporaryDir m_Dir;
    // Not reset between tests, because the directory is shared and a repeated number would name an
    // existing file.
    int m_Files = 0;
    std::unique_ptr<cBCStations> m_Stations;
    std::unique_ptr<RecordingMainServices> m_Services;
    std::unique_ptr<ScriptedUserInterface> m_Ui;
};

// ---- Layout ------------------------------------------------------------------

void TestTechReg::positionText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QString>("written"); // empty: not a written form
    // Longitude comes first in the text, and west is negative. 6 minutes 21 seconds are 381 / 3600
    // = 0.105833 degrees, and 51 + 30 / 60 + 42 / 3600 gives 51.511667.
    QTest::newRow("seconds") << "00W06 21 51N30 42" << 51.511667 << -0.105833 << "00W06 21 51N30 42";
    // Without seconds, 6 minutes are 6 / 60 = 0.1 degrees. The writer puts out seconds, so this
    // form is only parsed.
    QTest::newRow("short form") << "00W06 51N30" << 51.5 << -0.1 << "";
    QTest::newRow("lower-case letters") << "00e06 21 51n30 42" << 51.511667 << 0.105833 << "";
    QTest::newRow("blank letters are west and south") << "00 06 21 51 30 42" << -51.511667 << -0.105833 << "";
    // South makes the latitude negative as a whole: the degrees and minutes add up to 33.25 before
    // the sign is applied.
    QTest::newRow("east and south") << "01E30 00 33S15 00" << -33.25 << 1.5 << "01E30 00 33S15 00";
    // Zero carries no sign that could choose the letter, so the row fixes the writer's choice to
    // W.
    QTest::newRow("longitude 0 is west") << "00W00 00 51N00 00" << 51.0 << 0.0 << "00W00 00 51N00 00";
}

void TestTechReg::positionText() {
    QFETCH(QString, text);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QString, written);
    double lat = 0, lon = 0;
    ParsePositionText(text, lat, lon);
    // The expected degrees are rounded to six decimals, which is off by less than 1e-6; one second
    // of arc is about 0.000278, so a wrong second still fails.
    QVERIFY2(std::fabs(lat - latitude) < 1e-6, qPrintable(QString::number(lat, 'f', 7)));
    QVERIFY2(std::fabs(lon - longitude) < 1e-6, qPrintable(QString::number(lon, 'f', 7)));
    // Writes from the rounded degrees, not from the parsed ones. 0.105833 degrees is 380.9988
    // seconds, so the writer has to round to 21 seconds; cutting off the fraction would give 20.
    if (!written.isEmpty()) QCOMPARE(PositionText(latitude, longitude), written);
}

void TestTechReg::radiationSetFields_data() {
    // Set and suffix together make the column name, so the suffix carries its own leading blank
    // where the column has one: In-Use and Ae Ht are joined with a blank, DTI and ERPTot without.
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("update"); // run on the fixture first
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("In-Use from the commissioning row") << "In-Use"
                                                       << " Ae Ht"
                                                       << "" << QVariant(45.0);
    // The two parts join to in-Use Ae Ht, which is the same column in another case, and the value
    // again comes from the commissioning row.
    QTest::newRow("IN names the In-Use set") << "in"
                                             << "-Use Ae Ht"
                                             << "" << QVariant(45.0);
    QTest::newRow("DTI total without a blank")
        << "DTI"
        << "ERPTot"
        << "UPDATE [Site/Annex4/RACG] SET DTIERPTot = 7" << QVariant(7.0);
    // Hilltop FM has no An4 height in the fixture, so the default handed in by the caller comes
    // back as it is.
    QTest::newRow("Null gives the default") << "An4"
                                            << " Ae Ht"
                                            << "" << QVariant(-9999);
    QTest::newRow("An4 pattern as the writer spells it")
        << "AN4"
        << "HP7"
        << "UPDATE [Site/Annex4/RACG] SET An4HP7 = 12" << QVariant(12.0);
}

void TestTechReg::radiationSetFields() {
    QFETCH(QString, set);
    QFETCH(QString, suffix);
    QFETCH(QString, update);
    QFETCH(QVariant, expected);
    // The semicolon ends the update of the row; where there is no update it only adds an empty
    // statement, which SQLite accepts.
    const QString path = MakeDatabase(update + QStringLiteral(";"));
    QVERIFY2(QFile::exists(path), qPrintable(path));
    cConnection connection;
    connection.Open(path);
    cRecordset site, commissioning;
    // Both recordsets are placed on the same station because the set name decides which of them is
    // read: the In-Use values are in Commissioning, the An4 and DTI ones in the site table.
    site.Open(QStringLiteral("SELECT * FROM [Site/Annex4/RACG] WHERE Station = 'Hilltop FM'"), connection);
    commissioning.Open(QStringLiteral("SELECT * FROM [Commissioning] WHERE Station = 'Hilltop FM'"),
                       connection);
    QCOMPARE(GetTechRegField(site, commissioning, set, suffix, -9999), expected);
}

void TestTechReg::polarisationTexts_data() {
    // Pasted unquoted into the UPDATE, so a text brings its own quotes and NULL can be given as
    // the keyword.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("polarisation");
    QTest::newRow("Mixed") << "'Mixed'" << int(bcpMixed);
    QTest::newRow("VP only in another case") << "'VP ONLY'" << int(bcpVertical);
    QTest::newRow("VP Only as written") << "'VP Only'" << int(bcpVertical);
    QTest::newRow("HP only") << "'HP only'" << int(bcpHorizontal);
    // Case is ignored but the wording is not: the hyphen in place of the blank is enough to give
    // no polarisation.
    QTest::newRow("other wording") << "'VP-only'" << int(bcpNone);
    QTest::newRow("Null") << "NULL" << int(bcpNone);
}

void TestTechReg::polarisationTexts() {
    QFETCH(QString, text);
    QFETCH(int, polarisation);
    // The update has no WHERE clause, so the recordsets opened below may stand on any row and
    // still see the text under test.
    const QString path =
        MakeDatabase(QStringLiteral("UPDATE Commissioning SET [In-Use Pol] = %1;").arg(text));
    QVERIFY2(QFile::exists(path), qPrintable(path));
    cConnection connection;
    connection.Open(path);
    cRecordset site, commissioning;
    site.Open(QStringLiteral("SELECT * FROM [Site/Annex4/RACG]"), connection);
    commissioning.Open(QStringLiteral("SELECT * FROM [Commissioning]"), connection);
    QCOMPARE(GetTechRegPolarisation(site, commissioning, QStringLiteral("In-Use")), polarisation);
}

// ---- Import ------------------------------------------------------------------

void TestTechReg::importsFmAssignments() {
    const QString path = MakeDatabase();
    QVERIFY2(QFile::exists(path), qPrintable(path));
    // The final false takes the position from the Lat/Long text rather than from the grid
    // reference; positionSource covers the other choice.
    QVERIFY(ImportTechRegDatabase(path, kFmLow, kFmHigh, QStringLiteral("In-Use"), false));

    // The fixture holds 18 rows; 10 belong to this band and the others show up in the medium wave
    // and DAB tests or not at all. The order counts too, as it determines the numbers in the keys.
    QCOMPARE(SiteNames(), (QStringList{"Hilltop", "Valley", "Ridge", "Moor", "Old Mast", "Harbour",
                                       "St Mary's", "Beacon", "Start", "Edge"}));
    // Moor is among the 10 although its radiation properties are invalid: such a record is
    // reported but still added.
    QCOMPARE(m_Services->Status, QStringLiteral("Database query returned 10 valid record(s)"));
    // The In-Use set of Ridge lacks its horizontal power but is complete:
    // taken without a word.
    QCOMPARE(m_Services->Errors, (QStringList{"1 (Valley 98.1 MHz) - Using Annex 4 radiation properties",
                                              "3 (Moor 100.0 MHz) - Invalid radiation properties"}));

    const cBCStation& s = *Find(QStringLiteral("Hilltop"));
    // Keys are numbered from 0 in the order of import, so the number in an error line is the
    // position in this list: Valley is 1 and Moor is 3.
    QCOMPARE(s.Key(), QStringLiteral("ID:0"));
    QCOMPARE(s.StationName(), QStringLiteral("Hilltop FM"));
    QCOMPARE(s.Frequency(), 97.3);
    QCOMPARE(s.GridReference(), QStringLiteral("TQ 300 800"));
    QVERIFY(std::fabs(s.Latitude() - 51.511667) < 1e-6);
    QVERIFY(std::fabs(s.Longitude() + 0.105833) < 1e-6);
    QCOMPARE(s.SiteAltitude(), 120.0);
    QCOMPARE(s.Comments(), QStringLiteral("Relay site"));
    QCOMPARE(s.EmissionDesignator(), QStringLiteral("180KF8EHF"));
    // The bandwidth in kHz comes from the front of the emission designator, where 180K means 180
    // kHz. Without a designator the FM value of 300 applies, as optionalColumnsMissing shows.
    QCOMPARE(s.Bandwidth(), 180.0);
    // The mixed case of the stored UUID is kept, although exportDecisions shows that the export
    // ignores case when comparing.
    QCOMPARE(s.UUID(), QStringLiteral("0123456789abcdef0123456789ABCDEF"));
    QCOMPARE(s.LicenceNumber(), QStringLiteral("L100"));
    QCOMPARE(s.EntryDate(), QStringLiteral("02/01/1999"));
    QCOMPARE(s.InUseDate(), QStringLiteral("04/03/2000"));
    QCOMPARE(s.ClearedBroadcaster(), int(tsYes));
    QCOMPARE(s.ClearedAeronautical(), int(tsNo));
    QCOMPARE(s.Apertures().toDouble(), 4.0);
    QCOMPARE(s.VrpMax().toDouble(), 3.0);
    QCOMPARE(s.A1Suppression().toDouble(), 76.0);
    QCOMPARE(s.Operational(), 1);
    QCOMPARE(s.AntennaHeight(), 45.0);
    QCOMPARE(s.Polarisation(), int(bcpMixed));
    // The database stores kW and the record holds dBkW: 10 kW in total is 10 dBkW, and the 5 kW in
    // each plane below is 10 * log10(5), about 6.99 dBkW.
    QCOMPARE(s.TotalERP(), 10.0);
    QVERIFY(std::fabs(s.ERPH() - 10 * std::log10(5.0)) < 1e-9);
    QVERIFY(std::fabs(s.ERPV() - 10 * std::log10(5.0)) < 1e-9);
    QCOMPARE(s.Administration(), QStringLiteral("G"));
    QCOMPARE(s.Country(), QStringLiteral("G"));
    QCOMPARE(s.Source(), int(sdsTechRegCommissioned));
    // Only the start is compared, because the number after techreg depends on how many databases
    // were made before this one.
    QVERIFY(s.ImportSource().startsWith(QStringLiteral("TechReg database (comissioned): 'techreg")));
    QCOMPARE(s.RecordType(), int(srtInUse));

    const cBCStation& valley = *Find(QStringLiteral("Valley"));
    QCOMPARE(valley.ClearedBroadcaster(), int(tsYes)); // "N", but cleared
    QCOMPARE(valley.ClearedAeronautical(), int(tsYes));
    QCOMPARE(valley.Bandwidth(), 300.0);

    const cBCStation& ridge = *Find(QStringLiteral("Ridge"));
    QCOMPARE(ridge.Polarisation(), int(bcpHorizontal));
    // A missing power stays unset instead of becoming 0, since 0 dBkW would mean 1 kW. The total
    // is read on its own: 4 kW gives about 6.02 dBkW.
    QCOMPARE(ridge.ERPH(), UnsetValue);
    QVERIFY(std::fabs(ridge.TotalERP() - 10 * std::log10(4.0)) < 1e-9);

    const cBCStation& beacon = *Find(QStringLiteral("Beacon"));
    QVERIFY(beacon.IsDirectional());
    // The three entries have different values, so a pattern read with shifted columns would be
    // noticed.
    QCOMPARE(beacon.HRPH(0), 0.0);
    QCOMPARE(beacon.HRPH(9), 10.0);
    QCOMPARE(beacon.HRPH(18), 20.0);

    // The site name with an apostrophe found its commissioning row.
    QCOMPARE(Find(QStringLiteral("St Mary's"))->AntennaHeight(), 40.0);
}

void TestTechReg::fallbackOrder_data() {
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("change");
    QTest::addColumn<double>("height"); // tells which set was taken
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("recordType");
    // Clearing the height is enough to make a set incomplete. Valley has 30 in the An4 set, 35 in
    // the DTI set and no usable In-Use set, so each height names its origin.
    const QString noAn4 = "UPDATE [Site/Annex4/RACG] SET [An4 Ae Ht] = NULL WHERE Station = 'Valley';";
    const QString noDti = "UPDATE [Site/Annex4/RACG] SET [DTI Ae Ht] = NULL WHERE Station = 'Valley';";
    // Completes Valley's In-Use set, with a height that differs from those of the other two.
    const QString inUse = "UPDATE Commissioning SET [In-Use Ae Ht] = 45 WHERE Station = 'Valley';";
    QTest::newRow("In-Use taken") << "In-Use" << inUse << 45.0 << "" << 6 << 0;
    QTest::newRow("In-Use, then Annex 4") << "In-Use"
                                          << "" << 30.0 << "Using Annex 4 radiation properties" << 6 << 0;
    // Source and record type follow the set that was asked for, not the one whose values were
    // taken in its place: they stay 6 and 0 with the height of 35 from the DTI columns.
    QTest::newRow("In-Use, then RTPG")
        << "In-Use" << noAn4 << 35.0 << "Using RTPG radiation properties" << 6 << 0;
    QTest::newRow("In-Use, none") << "In-Use" << noAn4 + noDti << -9999.0 << "Invalid radiation properties"
                                  << 6 << 0;
    QTest::newRow("Annex 4 taken") << "An4"
                                   << "" << 30.0 << "" << 5 << 1;
    // The set name is given in another case here and is still recognised.
    QTest::newRow("Annex 4, then RTPG")
        << "an4" << noAn4 << 35.0 << "Using RTPG radiation properties" << 5 << 1;
    // The In-Use set is completed and both others are emptied, so a height of 45 would reveal a
    // fallback to it; the expected height is the unset -9999.
    QTest::newRow("Annex 4 never falls back to In-Use")
        << "An4" << inUse + noAn4 + noDti << -9999.0 << "Invalid radiation properties" << 5 << 1;
    QTest::newRow("RTPG taken") << "DTI"
                                << "" << 35.0 << "" << 7 << 2;
    QTest::newRow("RTPG, then Annex 4")
        << "DTI" << noDti << 30.0 << "Using Annex 4 radiation properties" << 7 << 2;
}

void TestTechReg::fallbackOrder() {
    QFETCH(QString, set);
    QFETCH(QString, change);
    QFETCH(double, height);
    QFETCH(QString, message);
    QFETCH(int, source);
    QFETCH(int, recordType);
    const QString path = MakeDatabase(change);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QVERIFY(ImportTechRegDatabase(path, kFmLow, kFmHigh, set, false));
    const cBCStation& valley = *Find(QStringLiteral("Valley"));
    QCOMPARE(valley.AntennaHeight(), height);
    // Other sites report problems of their own in the same import, so only the lines naming Valley
    // are compared.
    const QStringList valleyMessages = m_Services->Errors.filter(QStringLiteral("(Valley "));
    QCOMPARE(valleyMessages,
             message.isEmpty() ? QStringList() : QStringList{"1 (Valley 98.1 MHz) - " + message});
    QCOMPARE(valley.Source(), source);
    QCOMPARE(valley.RecordType(), recordType);
    // A record without a usable set keeps the negative height and is expected to be temporary,
    // which is how this line tells the two outcomes apart.
    QCOMPARE(valley.AssignmentStatus(), height > 0 ? int(basOnAir) : int(basTemporary));
}

void TestTechReg::statusRules_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("status");
    QTest::newRow("on air") << "Hilltop"
                            << "" << int(basOnAir);
    // An x as the last character of the licence marks the site as planned and coordinated; the
    // next row shows that an X elsewhere in it does not count.
    QTest::newRow("licence ending in x") << "Harbour"
                                         << "" << int(basPlannedCoordinated);
    QTest::newRow("licence with x inside")
        << "Harbour"
        << "UPDATE [Site/Annex4/RACG] SET Licence = 'X34' WHERE Site = 'Harbour';" << int(basOnAir);
    QTest::newRow("archived before planned") << "Old Mast"
                                             << "" << int(basSuppressed);
    // Without its polarisation the In-Use set is incomplete, and the expected status changes from
    // basSuppressed to basTemporary, so the radiation check outranks the archive one.
    QTest::newRow("invalid radiation before archived")
        << "Old Mast"
        << "UPDATE Commissioning SET [In-Use Pol] = NULL WHERE Site = 'Old Mast';" << int(basTemporary);
}

void TestTechReg::statusRules() {
    QFETCH(QString, site);
    QFETCH(QString, change);
    QFETCH(int, status);
    const QString path = MakeDatabase(change);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QVERIFY(ImportTechRegDatabase(path, kFmLow, kFmHigh, QStringLiteral("In-Use"), false));
    QCOMPARE(Find(site)->AssignmentStatus(), status);
}

// Medium wave rows are stored in kHz while the limits and the records are in MHz, so Medium's 1017
// has to be read as 1.017.
void TestTechReg::mediumWaveInKilohertz() {
    // Low Edge follows its horizontal power for the operational flag, not its total.
    const QString path = MakeDatabase(QStringLiteral("UPDATE Commissioning SET [In-Use ERP HP or MF] = NULL, "
                                                     "[In-Use ERP Total] = 1 WHERE Site = 'Low Edge';"));
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QVERIFY(ImportTechRegDatabase(path, kAmLow, kAmHigh, QStringLiteral("In-Use"), false));
    QCOMPARE(SiteNames(), (QStringList{"Medium", "Low Edge", "High Edge"}));
    const cBCStation& medium = *Find(QStringLiteral("Medium"));
    QCOMPARE(medium.Frequency(), 1.017);
    // The edge sites sit exactly on the limits, so a conversion from kHz that drifted outside the
    // range would drop them from the list above.
    QCOMPARE(Find(QStringLiteral("Low Edge"))->Frequency(), 0.5265);
    QCOMPARE(Find(QStringLiteral("High Edge"))->Frequency(), 1.6065);
    for (const cBCStation& station : *g_BCStations) {
        QCOMPARE(station.Polarisation(), int(bcpHorizontal)); // without reading the column
        QCOMPARE(station.Bandwidth(), 9.0);
    }
    QCOMPARE(medium.Operational(), 1);
    QCOMPARE(Find(QStringLiteral("Low Edge"))->Operational(), 0);
    // 2 kW is about 3.01 dBkW.
    QCOMPARE(medium.TotalERP(), 10 * std::log10(2.0));
}

// The range asked for reaches 240 MHz, yet Mux alone is expected, since the import ends the DAB
// band at 230 MHz.
void TestTechReg::dabStopsAt230MHz() {
    const QString path = MakeDatabase();
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QVERIFY(ImportTechRegDatabase(path, 170, 240, QStringLiteral("DTI"), false));
    QCOMPARE(SiteNames(), QStringList{"Mux"});
    QCOMPARE(Find(QStringLiteral("Mux"))->Bandwidth(), 1536.0);
    QCOMPARE(m_Services->Status, QStringLiteral("Database query returned 1 valid record(s)"));
}

// These two columns may be missing, unlike Licence or BBC_OK, whose absence ends the import in
// failureSteps. The fields then stay empty, and Hilltop's bandwidth changes from 180 to the FM
// default.
void TestTechReg::optionalColumnsMissing() {
    const QString path = MakeDatabase(QStringLiteral("ALTER TABLE [Site/Annex4/RACG] DROP COLUMN EmissionDes;"
                                                     "ALTER TABLE [Site/Annex4/RACG] DROP COLUMN UUID;"));
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QVERIFY(ImportTechRegDatabase(path, kFmLow, kFmHigh, QStringLiteral("In-Use"), false));
    const cBCStation& s = *Find(QStringLiteral("Hilltop"));
    QCOMPARE(s.EmissionDesignator(), QString());
    QCOMPARE(s.UUID(), QString());
    QCOMPARE(s.Bandwidth(), 300.0);
}

void TestTechReg::distanceRefusalKeepsTheKey() {
    const QString path = MakeDatabase();
    QVERIFY2(QFile::exists(path), qPrintable(path));
    // Returning false refuses the record, here the second one read.
    m_Services->DistanceFilter = [](cBCStation& s) { return s.SiteName() != QLatin1String("Valley"); };
    QVERIFY(ImportTechRegDatabase(path, kFmLow, kFmHigh, QStringLiteral("In-Use"), false));
    QCOMPARE(g_BCStations->Count(), 9);
    QVERIFY(!Find(QStringLiteral("Valley")));
    // In a full import Valley has ID:1 and Ridge ID:2. The refused record does not use up its
    // number, so Ridge moves up to ID:1 and the keys stay without a gap.
    QCOMPARE(Find(QStringLiteral("Ridge"))->Key(), QStringLiteral("ID:1"));
    // The count leaves the refused record out.
    QCOMPARE(m_Services->Status, QStringLiteral("Database query returned 9 valid record(s)"));
}

void TestTechReg::positionSource_data() {
    QTest::addColumn<bool>("useNgr");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("grid"); // the position expected from this grid; empty: from the text
    QTest::addColumn<bool>("atOrigin");
    QTest::newRow("position text") << false << ""
                                   << "" << false;
    QTest::newRow("grid reference") << true << ""
                                    << "TQ 300 800" << false;
    // A Null position text is harmless when the position comes from the grid reference; with the
    // text as the source it ends the import at step 420. The site is stored with a trailing blank,
    // which the import strips and this WHERE clause must include.
    QTest::newRow("Null position text with the grid reference")
        << true << "UPDATE [Site/Annex4/RACG] SET [Lat/Long] = NULL WHERE Site = 'Hilltop ';"
        << "TQ 300 800" << false;
    // Both tables receive the same bad reference, so they still agree with each other. The
    // expected result is a record at latitude and longitude 0, not a failure.
    QTest::newRow("invalid grid reference")
        << true
        << "UPDATE [Site/Annex4/RACG] SET NGR = 'nowhere' WHERE Site = 'Hilltop ';"
           "UPDATE Commissioning SET NGR = 'nowhere' WHERE Site = 'Hilltop ';"
        << "" << true;
}

void TestTechReg::positionSource() {
    QFETCH(bool, useNgr);
    QFETCH(QString, change);
    QFETCH(QString, grid);
    QFETCH(bool, atOrigin);
    const QString path = MakeDatabase(change);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QVERIFY(ImportTechRegDatabase(path, kFmLow, kFmHigh, QStringLiteral("In-Use"), useNgr));
    // The record count has to hold in each case: a bad grid reference does not cost the record.
    QCOMPARE(g_BCStations->Count(), 10);
    const cBCStation& s = *Find(QStringLiteral("Hilltop"));
    if (atOrigin) {
        QCOMPARE(s.Latitude(), 0.0);
        QCOMPARE(s.Longitude(), 0.0);
    } else if (grid.isEmpty()) {
        QVERIFY(std::fabs(s.Latitude() - 51.511667) < 1e-6);
    } else {
        // The expected position comes from the station's own grid conversion, so the test checks
        // which source was used and not the conversion itself.
        cBCStation expected;
        expected.UpdatePositionFromAlphanumericGrid(grid);
        // Guards the comparison: the two sources must lie more than 0.001 degrees apart, or a
        // position taken from the text could pass for one from the grid.
        QVERIFY(std::fabs(expected.Latitude() - 51.511667) > 1e-3); // not the text's position
        QCOMPARE(s.Latitude(), expected.Latitude());
        QCOMPARE(s.Longitude(), expected.Longitude());
    }
}

void TestTechReg::failureSteps_data() {
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<QString>("change");
    // The number that ends the failure status; it identifies the step that failed, so a renumbered
    // step in the import has to be changed here as well.
    QTest::addColumn<int>("step");
    // A missing column already fails on the first record and leaves 0, while a bad value in
    // Valley, the second row, leaves Hilltop in the list and gives 1.
    QTest::addColumn<int>("added"); // records added before the failure
    const QString site = "[Site/Annex4/RACG]";
    // The brackets are needed because column names contain blanks and slashes, such as Site Height
    // or Comments/Record.
    auto dropSite = [&](const char* column) {
        return QStringLiteral("ALTER TABLE %1 DROP COLUMN [%2];").arg(site, QLatin1String(column));
    };
    auto dropCommissioning = [](const char* column) {
        return QStringLiteral("ALTER TABLE Commissioning DROP COLUMN [%1];").arg(QLatin1String(column));
    };
    QTest::newRow("no site table") << kFmLow << kFmHigh << "ALTER TABLE " + site + " RENAME TO Other;" << 150
                                   << 0;
    QTest::newRow("no commissioning table") << kFmLow << kFmHigh << "DROP TABLE Commissioning;" << 170 << 0;
    QTest::newRow("Null station") << kFmLow << kFmHigh
                                  << "UPDATE " + site + " SET Station = NULL WHERE Site = 'Valley';" << 260
                                  << 1;
    QTest::newRow("Null position text")
        << kFmLow << kFmHigh << "UPDATE " + site + " SET [Lat/Long] = NULL WHERE Site = 'Valley';" << 420
        << 1;
    QTest::newRow("site height") << kFmLow << kFmHigh << dropSite("Site Height") << 520 << 0;
    QTest::newRow("comments") << kFmLow << kFmHigh << dropSite("Comments/Record") << 530 << 0;
    QTest::newRow("licence") << kFmLow << kFmHigh << dropSite("Licence") << 600 << 0;
    QTest::newRow("BBC_OK") << kFmLow << kFmHigh << dropSite("BBC_OK") << 640 << 0;
    QTest::newRow("Cleared") << kFmLow << kFmHigh << dropSite("Cleared") << 720 << 0;
    QTest::newRow("tiers") << kFmLow << kFmHigh << dropCommissioning("Number of Tiers") << 870 << 0;
    // SQLite keeps text in a numeric column when it cannot be converted, so the value is only
    // found unusable when Valley is read.
    QTest::newRow("tiers not a number")
        << kFmLow << kFmHigh << "UPDATE Commissioning SET [Number of Tiers] = 'four' WHERE Site = 'Valley';"
        << 870 << 1;
    QTest::newRow("VRP") << kFmLow << kFmHigh << dropCommissioning("In-Use VRP HP") << 880 << 0;
    QTest::newRow("A1") << kFmLow << kFmHigh << dropCommissioning("Add Supp 1") << 890 << 0;
    QTest::newRow("In-Use height") << kFmLow << kFmHigh << dropCommissioning("In-Use Ae Ht") << 1600 << 0;
    // The In-Use set is asked for and Hilltop has a complete one, yet the import fails before
    // adding it: the columns of the other sets are read too, and all of them have to exist.
    QTest::newRow("An4 height") << kFmLow << kFmHigh << dropSite("An4 Ae Ht") << 1610 << 0;
    QTest::newRow("DTI height") << kFmLow << kFmHigh << dropSite("DTI Ae Ht") << 1620 << 0;
    QTest::newRow("In-Use total") << kFmLow << kFmHigh << dropCommissioning("In-Use ERP Total") << 370 << 0;
    QTest::newRow("In-Use vertical power")
        << kFmLow << kFmHigh << dropCommissioning("In-Use ERP VP") << 1750 << 0;
    QTest::newRow("An4 total") << kFmLow << kFmHigh << dropSite("An4 ERP Tot") << 2180 << 0;
    QTest::newRow("DTI total") << kFmLow << kFmHigh << dropSite("DTIERPTot") << 2620 << 0;
    // Single pattern columns from the start, middle and end of the range are removed in these
    // rows; one missing column is enough to end the import.
    QTest::newRow("In-Use pattern") << kFmLow << kFmHigh << dropCommissioning("INUHP0") << 3090 << 0;
    QTest::newRow("In-Use vertical pattern")
        << kFmLow << kFmHigh << dropCommissioning("INUVP35") << 3100 << 0;
    QTest::newRow("An4 vertical pattern") << kFmLow << kFmHigh << dropSite("An4VP7") << 3140 << 0;
    QTest::newRow("DTI pattern") << kFmLow << kFmHigh << dropSite("DTIHP3") << 3170 << 0;
    QTest::newRow("DTI pattern kind") << kFmLow << kFmHigh << dropSite("DTI HRP VP") << 3220 << 0;
}

void TestTechReg::failureSteps() {
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(QString, change);
    QFETCH(int, step);
    QFETCH(int, added);
    const QString path = MakeDatabase(change);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QVERIFY(!ImportTechRegDatabase(path, low, high, QStringLiteral("In-Use"), false));
    // Record messages carry the frequency in parentheses and may precede the failure. Apart from
    // those, exactly one error is allowed, so a failure is neither lost nor reported twice.
    QCOMPARE(m_Services->Errors.size(), 1 + m_Services->Errors.filter(QStringLiteral(" MHz) - ")).size());
    QVERIFY2(m_Services->Status.endsWith(QStringLiteral(" at line %1").arg(step)),
             qPrintable(m_Services->Status));
    // Records added before the failure are not taken back.
    QCOMPARE(g_BCStations->Count(), added);
    // The success text must not appear at any time during the import, so the whole history is
    // searched and not just the last status.
    QVERIFY(m_Services->Statuses.filter(QStringLiteral("Database query returned")).isEmpty());
    // The message box is kept for files that cannot be opened; see driverMessage.
    QVERIFY(m_Ui->Messages.isEmpty());
}

void TestTechReg::siteWithoutCommissioningRow_data() {
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<QString>("site");
    QTest::newRow("FM") << kFmLow << kFmHigh << "Valley";
    QTest::newRow("AM") << kAmLow << kAmHigh << "Medium";
}

// A licensed site not yet commissioned is ordinary data: it is read without
// the in-use values, and the rows after it are read on.
void TestTechReg::siteWithoutCommissioningRow() {
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(QString, site);
    const QString complete = MakeDatabase();
    QVERIFY2(QFile::exists(complete), qPrintable(complete));
    QVERIFY(ImportTechRegDatabase(complete, low, high, QStringLiteral("In-Use"), false));
    // The names from the complete database are the yardstick: the import without the commissioning
    // row has to give the same sites in the same order.
    const QStringList sites = SiteNames();
    // Emptied so that the names compared later come from the second import alone.
    g_BCStations->Clear();
    const QString path =
        MakeDatabase(QStringLiteral("DELETE FROM Commissioning WHERE Site = '%1';").arg(site));
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QVERIFY(ImportTechRegDatabase(path, low, high, QStringLiteral("In-Use"), false));
    // Messages about a record's radiation properties are allowed here, as the In-Use values are
    // gone; only the text of a failed step is not.
    QVERIFY2(m_Services->Errors.filter(QStringLiteral(" at line ")).isEmpty(),
             qPrintable(m_Services->Errors.join(u'\n')));
    QCOMPARE(SiteNames(), sites);
    const cBCStation* station = Find(site);
    QVERIFY(station);
    QCOMPARE(station->Operational(), 0);
    QCOMPARE(station->InUseDate(), QString());
}

void TestTechReg::driverMessage_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("message");
    QTest::newRow("accdb") << "missing.accdb" << true;
    QTest::newRow("ACCDB in capitals") << "missing.ACCDB" << true;
    QTest::newRow("mdb") << "missing.mdb" << true;
    // Opening fails just as for the other names, but this ending does not suggest Access, so no
    // driver message is expected.
    QTest::newRow("db3") << "missing.db3" << false;
}

// An unusable file gives the layer's unspecified failure: the driver message
// for Access names, and the failure text with the connecting step, from
// both adapters.
void TestTechReg::driverMessage() {
    QFETCH(QString, file);
    QFETCH(bool, message);
    // The file is never created, which is what makes it unusable.
    const QString path = m_Dir.filePath(file);
    const QStringList box{"Please install and configure a driver for Microsoft Access (see help)"};
    QVERIFY(!ImportTechRegDatabase(path, kFmLow, kFmHigh, QStringLiteral("In-Use"), false));
    QCOMPARE(m_Ui->Messages, message ? box : QStringList());
    QVERIFY2(m_Services->Status.endsWith(QStringLiteral(" at line 30")), qPrintable(m_Services->Status));
    // Cleared so that the export has to raise the message itself instead of passing on the one
    // from the import.
    m_Ui->Messages.clear();
    QVERIFY(!ExportTechRegDatabase(path));
    QCOMPARE(m_Ui->Messages, message ? box : QStringList());
    QVERIFY2(m_Services->Status.endsWith(QStringLiteral(" at line 10")), qPrintable(m_Services->Status));
}

// ---- Export ------------------------------------------------------------------

void TestTechReg::roundTripUpdatesRows_data() {
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<QString>("set");
    QTest::addColumn<int>("records");
    QTest::newRow("FM") << kFmLow << kFmHigh << "In-Use" << 10;
    // The rows hold kHz and the records MHz, so the export has to convert back before it can find
    // them.
    QTest::newRow("AM, kHz") << kAmLow << kAmHigh << "In-Use" << 3;
    QTest::newRow("DAB, RTPG") << 170.0 << 240.0 << "DTI" << 1;
}

// What was imported is found again: the stored site (blanks around it), area
// and grid reference, and the frequency in kHz, so rows are updated and
// nothing is added; clearances stay as they were.
void TestTechReg::roundTripUpdatesRows() {
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(QString, set);
    QFETCH(int, records);
    const QString path = MakeDatabase();
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QVERIFY(ImportTechRegDatabase(path, low, high, set, false));
    QCOMPARE(g_BCStations->Count(), records);
    // The import may leave warnings about radiation properties; they are removed so that the check
    // below covers the export alone.
    m_Services->Errors.clear();

    QVERIFY(ExportTechRegDatabase(path));
    QCOMPARE(m_Services->Status, QStringLiteral("Exported %1 record(s) to database").arg(records));
    QCOMPARE(m_Services->Errors, QStringList());
    QCOMPARE(m_Services->Reports.filter(QStringLiteral("Updating record")).size(), records);
    // As many rows as in the untouched fixture: a failed match would have added one.
    QCOMPARE(Count(path, kSite), 18);
    QCOMPARE(Count(path, kCommissioning), 18);
    // A new row gets its site name as the area, as exportWritesColumns shows, so a London that
    // survives proves that the update leaves the area alone.
    QCOMPARE(Cell(path, "SELECT Area FROM [Site/Annex4/RACG] WHERE Station = 'Hilltop FM'"),
             QVariant("London"));
    QCOMPARE(Cell(path, "SELECT NGR FROM [Site/Annex4/RACG] WHERE Station = 'Hilltop FM'"),
             QVariant("TQ 300 800"));
    QCOMPARE(Cell(path, "SELECT Cleared FROM [Site/Annex4/RACG] WHERE Station = 'Hilltop FM'"), QVariant());
    // The stored clearance date is kept and not replaced by the in-use date, which is what a newly
    // added record would get.
    QCOMPARE(Cell(path, "SELECT Cleared FROM [Site/Annex4/RACG] WHERE Station = 'Valley'"),
             QVariant("2005-06-07 00:00:00"));
    QCOMPARE(Cell(path, "SELECT Frequency FROM Commissioning WHERE Station = 'Medium'"), QVariant(1017.0));

    // A second import gives the same records.
    const QStringList first = SiteNames();
    g_BCStations->Clear();
    QVERIFY(ImportTechRegDatabase(path, low, high, set, false));
    QCOMPARE(SiteNames(), first);
}

void TestTechReg::exportDecisions_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("station");
    QTest::addColumn<QString>("site");
    QTest::addColumn<double>("frequency");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("uuid");
    // Expected number of site rows after the export, including a row that the change itself
    // inserted.
    QTest::addColumn<int>("siteRows");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("summary");
    const QString updated = "Exported 1 record(s) to database";
    const QString skipped = "Exported 0 record(s) to database; 1 record(s) not exported";
    // Differs from Hilltop's stored UUID only in the case of its letters.
    const QString uuid = "0123456789ABCDEF0123456789abcdef";
    // The UUID equals Hilltop's apart from case, yet the record is added: without a row for its
    // station, site and frequency, a shared UUID does not make it an update.
    QTest::newRow("add") << ""
                         << "New FM"
                         << "New Site" << 95.0 << "" << uuid << 19 << "Adding record"
                         << "" << updated;
    // The grid reference is given without blanks and still matches the stored TQ 300 800.
    QTest::newRow("update, UUID in another case")
        << ""
        << "Hilltop FM"
        << "Hilltop" << 97.3 << "TQ300800" << uuid << 18 << "Updating record"
        << "" << updated;
    QTest::newRow("update, Null UUID") << ""
                                       << "Valley"
                                       << "Valley" << 98.1 << "TQ 500 500" << uuid << 18 << "Updating record"
                                       << "" << updated;
    // The row matches but carries another UUID, so the record is neither written over it nor added
    // beside it.
    QTest::newRow("UUID conflict") << ""
                                   << "Hilltop FM"
                                   << "Hilltop" << 97.3 << "TQ 300 800"
                                   << "FFFF" << 18 << ""
                                   << "Failed to add new record (primary key/UUID conflicts)" << skipped;
    // The second Valley differs in its area alone. Area takes no part in the match, so both rows
    // fit and neither is chosen; the 19 rows are the fixture's 18 and this one.
    QTest::newRow("two matching rows")
        << "INSERT INTO [Site/Annex4/RACG] (Station, Area, Site, Frequency, NGR) "
           "VALUES ('Valley', 'Elsewhere', 'Valley', 98.1, 'TQ 500 500');"
        << "Valley"
        << "Valley" << 98.1 << "TQ 500 500" << uuid << 19 << ""
        << "2 rows match in the database, record not exported" << skipped;
    // A single match is not enough without a UUID to confirm it. The next row shows that a missing
    // column does not prevent adding a record that matches nothing.
    QTest::newRow("no UUID column, one match")
        << "ALTER TABLE [Site/Annex4/RACG] DROP COLUMN UUID;"
        << "Valley"
        << "Valley" << 98.1 << "TQ 500 500" << uuid << 18 << ""
        << "A row matches but the database has no UUID column to confirm it, record not exported" << skipped;
    QTest::newRow("no UUID column, added") << "ALTER TABLE [Site/Annex4/RACG] DROP COLUMN UUID;"
                                           << "New FM"
                                           << "New Site" << 95.0 << "" << uuid << 19 << "Adding record"
                                           << "" << updated;
    // With an empty station name the site name stands in for it, so the stored Ridge row is found.
    QTest::newRow("station name empty: the site name")
        << ""
        << ""
        << "Ridge" << 99.0 << "SU 100 100" << uuid << 18 << "Updating record"
        << "" << updated;
}

void TestTechReg::exportDecisions() {
    QFETCH(QString, change);
    QFETCH(QString, station);
    QFETCH(QString, site);
    QFETCH(double, frequency);
    QFETCH(QString, grid);
    QFETCH(QString, uuid);
    QFETCH(int, siteRows);
    QFETCH(QString, report);
    QFETCH(QString, error);
    QFETCH(QString, summary);
    const QString path = MakeDatabase(change);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    cBCStation& record = AddRecord(station, site, frequency);
    record.setGridReference(grid);
    record.setUUID(uuid);
    // A marker that the checks below use to find the row that was written.
    record.setComments(QStringLiteral("exported"));

    // A record that is skipped counts as a result, not as a failure: the export still returns true
    // and tells it in the summary.
    QVERIFY(ExportTechRegDatabase(path));
    QCOMPARE(m_Services->Status, summary);
    // The leading 0 is the number from the record's key, as it is the first in the list.
    const QString line = QStringLiteral("0 (%1 %2 MHz) - ").arg(site, QString::number(frequency, 'f', 1));
    QCOMPARE(m_Services->Reports, report.isEmpty() ? QStringList() : QStringList{line + report});
    QCOMPARE(m_Services->Errors, error.isEmpty() ? QStringList() : QStringList{line + error});
    QCOMPARE(Count(path, kSite), siteRows);
    // The commissioning table grows only with an added record; the duplicate row of one case goes
    // into the site table alone.
    QCOMPARE(Count(path, kCommissioning), 18 + (report == QLatin1String("Adding record") ? 1 : 0));
    const qlonglong written =
        Cell(path, "SELECT COUNT(*) FROM [Site/Annex4/RACG] WHERE [Comments/Record] = 'exported'")
            .toLongLong();
    QCOMPARE(written, report.isEmpty() ? 0 : 1);
    // The spelling of the record replaces the stored one, so Hilltop's UUID changes case. Where
    // the change dropped the column there is nothing to read.
    if (!report.isEmpty() && !change.contains(QLatin1String("DROP COLUMN UUID")))
        QCOMPARE(Cell(path, "SELECT UUID FROM [Site/Annex4/RACG] WHERE [Comments/Record] = 'exported'"),
                 QVariant(uuid));
}

void TestTechReg::exportWritesColumns_data() {
    QTest::addColumn<int>("recordType");
    QTest::addColumn<QString>("table");  // of the radiation set
    QTest::addColumn<QString>("prefix"); // of its columns
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("pattern"); // its horizontal pattern column 35
    QTest::newRow("in use") << 0 << "Commissioning"
                            << "In-Use"
                            << "In-Use ERP Total"
                            << "INUHP35";
    QTest::newRow("licensed") << 1 << "Site/Annex4/RACG"
                              << "An4"
                              << "An4 ERP Tot"
                              << "An4HP35";
    QTest::newRow("international") << 2 << "Site/Annex4/RACG"
                                   << "DTI"
                                   << "DTIERPTot"
                                   << "DTIHP35";
    // A record of undefined type is written to the DTI columns, like an international one.
    QTest::newRow("undefined") << 3 << "Site/Annex4/RACG"
                               << "DTI"
                               << "DTIERPTot"
                               << "DTIHP35";
}

void TestTechReg::exportWritesColumns() {
    QFETCH(int, recordType);
    QFETCH(QString, table);
    QFETCH(QString, prefix);
    QFETCH(QString, total);
    QFETCH(QString, pattern);
    const QString path = MakeDatabase();
    QVERIFY2(QFile::exists(path), qPrintable(path));
    // The empty station name has to be filled from the site name, and the apostrophe checks the
    // quoting in the lookups and writes of the export.
    cBCStation& r = AddRecord(QString(), QStringLiteral("Castle's Hill"), 98.5);
    r.setRecordType(recordType);
    r.setLicenceNumber(QStringLiteral("LIC-9"));
    r.setSiteAltitude(210);
    r.setComments(QStringLiteral("note"));
    r.setClearedBroadcaster(tsNo);
    r.setClearedAeronautical(tsYes);
    r.setEntryDate(QStringLiteral("02/01/2020"));
    r.setInUseDate(QStringLiteral("03/04/2021"));
    r.setApertures(2);
    r.setA1Suppression(76);
    r.setPolarisation(bcpVertical);
    // Power and pattern exist in the vertical plane alone, so each horizontal column must end up
    // Null or Omni and a mix-up of the planes is visible.
    r.setERPH(UnsetValue);
    r.setERPV(10);
    for (int n = 0; n < 36; ++n)
        r.setHRPV(n, n);
    // No grid reference is set on the record, so the export has to derive one from the position;
    // the same call gives the expected text.
    const QString grid = r.GetAlphanumericGrid(6);
    // An empty reference would make the NGR comparisons below meaningless.
    QVERIFY(!grid.isEmpty());

    QVERIFY(ExportTechRegDatabase(path));
    QCOMPARE(m_Services->Status, QStringLiteral("Exported 1 record(s) to database"));
    // In SQL a doubled apostrophe stands for one, so this finds Castle's Hill.
    auto site = [&](const QString& column) {
        return Cell(
            path,
            QStringLiteral("SELECT [%1] FROM [Site/Annex4/RACG] WHERE Site = 'Castle''s Hill'").arg(column));
    };
    auto commissioning = [&](const QString& column) {
        return Cell(
            path, QStringLiteral("SELECT [%1] FROM Commissioning WHERE Site = 'Castle''s Hill'").arg(column));
    };
    // Reads from the table that holds the radiation set of this data row, which is Commissioning
    // for in-use records only.
    auto set = [&](const QString& column) {
        return Cell(path,
                    QStringLiteral("SELECT [%1] FROM [%2] WHERE Site = 'Castle''s Hill'").arg(column, table));
    };
    QCOMPARE(site("Station"), QVariant("Castle's Hill"));
    QCOMPARE(site("Area"), QVariant("Castle's Hill"));
    QCOMPARE(commissioning("Station"), QVariant("Castle's Hill"));
    QCOMPARE(site("Frequency"), QVariant(98.5));
    QCOMPARE(commissioning("Frequency"), QVariant(98.5));
    QCOMPARE(site("NGR"), QVariant(grid));
    QCOMPARE(commissioning("NGR"), QVariant(grid));
    QCOMPARE(site("Licence"), QVariant("LIC-9"));
    QCOMPARE(site("Lat/Long"), QVariant("00W06 21 51N30 42"));
    QCOMPARE(site("Lat"), QVariant(51.5117));
    QCOMPARE(site("Lon"), QVariant(-0.1058));
    QCOMPARE(site("Site Height"), QVariant(210.0));
    QCOMPARE(site("Comments/Record"), QVariant("note"));
    // The record has no emission designator, and this text is written in its place.
    QCOMPARE(site("EmissionDes"), QVariant("To Be Allocated"));
    QCOMPARE(site("BBC_OK"), QVariant("N"));
    // A record cleared by the aeronautical side gets its in-use date as clearance date. 03/04/2021
    // is day first, thus 3 April.
    QCOMPARE(site("Cleared"), QVariant("2021-04-03 00:00:00"));
    QCOMPARE(site("Date Added"), QVariant("2020-01-02 00:00:00"));
    QCOMPARE(commissioning("Date of Commissioning"), QVariant("2021-04-03 00:00:00"));
    QCOMPARE(commissioning("Number of Tiers"), QVariant(qlonglong(2)));
    // The suppression is positive in the record and negative in the database.
    QCOMPARE(commissioning("Add Supp 1"), QVariant(-76.0));

    QCOMPARE(set(prefix + " Ae Ht"), QVariant(50.0));
    QCOMPARE(set(prefix + " Pol"), QVariant("VP Only"));
    QCOMPARE(set(prefix + " ERP VP"), QVariant(10.0));
    QCOMPARE(set(prefix + " ERP HP or MF"), QVariant());
    // No total was set, so it is derived from the single plane given: 10 dBkW vertical is 10 kW.
    QCOMPARE(set(total), QVariant(10.0));
    // A plane without pattern values is described as Omni and keeps its pattern columns Null; the
    // vertical plane has values and is Dir.
    QCOMPARE(set(prefix + " HRP HP or MF"), QVariant("Omni"));
    QCOMPARE(set(prefix + " HRP VP"), QVariant("Dir"));
    // The copy is needed because replace changes the string in place and the next line uses the
    // original. INUHP35 becomes INUVP35, which holds 35, the value set for n = 35.
    QCOMPARE(set(QString(pattern).replace("HP", "VP")), QVariant(35.0));
    QCOMPARE(set(pattern), QVariant());
    // The other sets are not touched.
    const QString other = recordType == 0 ? QStringLiteral("DTI Ae Ht") : QStringLiteral("In-Use Ae Ht");
    QCOMPARE(
        Cell(path, QStringLiteral("SELECT [%1] FROM [%2] WHERE Site = 'Castle''s Hill'")
                       .arg(other, recordType == 0 ? QStringLiteral("Site/Annex4/RACG") : kCommissioning)),
        QVariant());
}

void TestTechReg::exportFrequencyBoundaries_data() {
    QTest::addColumn<double>("frequency");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("polarisation");
    QTest::addColumn<bool>("fm"); // BBC_OK, Cleared, tiers and A1 written
    QTest::newRow("1.017 MHz in kHz") << 1.017 << QVariant(1017.0) << false << false;
    // Below 30 MHz the value is stored in kHz, so 29.9 becomes 29900; at exactly 30 MHz it stays
    // in MHz, but the polarisation is still left out.
    QTest::newRow("29.9 MHz in kHz") << 29.9 << QVariant(29900.0) << false << false;
    QTest::newRow("30 MHz in MHz, no polarisation") << 30.0 << QVariant(30.0) << false << false;
    QTest::newRow("87.4 MHz") << 87.4 << QVariant(87.4) << true << false;
    // Both FM limits belong to the band, and 87.4 and 108.1 just outside it lose the FM columns
    // while keeping the polarisation.
    QTest::newRow("87.5 MHz") << 87.5 << QVariant(87.5) << true << true;
    QTest::newRow("108 MHz") << 108.0 << QVariant(108.0) << true << true;
    QTest::newRow("108.1 MHz") << 108.1 << QVariant(108.1) << true << false;
}

void TestTechReg::exportFrequencyBoundaries() {
    QFETCH(double, frequency);
    QFETCH(QVariant, stored);
    QFETCH(bool, polarisation);
    QFETCH(bool, fm);
    const QString path = MakeDatabase();
    QVERIFY2(QFile::exists(path), qPrintable(path));
    cBCStation& r = AddRecord(QStringLiteral("Test"), QStringLiteral("Test"), frequency);
    // The FM-only fields are filled at each frequency, so an empty column can only come from the
    // frequency rule.
    r.setClearedBroadcaster(tsYes);
    r.setClearedAeronautical(tsYes);
    r.setA1Suppression(70);
    r.setTotalERP(10);
    QVERIFY(ExportTechRegDatabase(path));
    // Exported twice: the second run finds the row by the same frequency.
    QVERIFY(ExportTechRegDatabase(path));
    // Reports gathers the messages of both runs: the first adds the row and the second updates it,
    // hence exactly one update.
    QCOMPARE(m_Services->Reports.filter(QStringLiteral("Updating record")).size(), 1);
    auto site = [&](const char* column) {
        return Cell(path, QStringLiteral("SELECT [%1] FROM [Site/Annex4/RACG] WHERE Site = 'Test'")
                              .arg(QLatin1String(column)));
    };
    auto commissioning = [&](const char* column) {
        return Cell(
            path,
            QStringLiteral("SELECT [%1] FROM Commissioning WHERE Site = 'Test'").arg(QLatin1String(column)));
    };
    QCOMPARE(site("Frequency"), stored);
    QCOMPARE(commissioning("Frequency"), stored);
    QCOMPARE(commissioning("In-Use Pol"), polarisation ? QVariant("HP only") : QVariant());
    QCOMPARE(site("BBC_OK"), fm ? QVariant("Y") : QVariant());
    // No in-use date is set, so the clearance date is the day of the run and only its presence can
    // be checked.
    QCOMPARE(site("Cleared").isValid(), fm);
    QCOMPARE(commissioning("Number of Tiers").isValid(), fm);
    QCOMPARE(commissioning("Add Supp 1"), fm ? QVariant(-70.0) : QVariant());
    // Up to 30 MHz the total goes into the horizontal (or MF) column alone.
    const double horizontal = commissioning("In-Use ERP HP or MF").toDouble();
    // Above 30 MHz the column holds the record's own horizontal power, 3 dBkW or 10^0.3, about
    // 1.995 kW. Otherwise it holds the total of 10 dBkW, which is 10 kW, and the total column
    // stays Null.
    QCOMPARE(horizontal, frequency > 30 ? std::pow(10.0, 0.3) : 10.0);
    QCOMPARE(commissioning("In-Use ERP Total"), frequency > 30 ? QVariant(10.0) : QVariant());
}

void TestTechReg::exportPowers_data() {
    QTest::addColumn<double>("erph");
    QTest::addColumn<double>("erpv");
    QTest::addColumn<double>("total");
    QTest::addColumn<QVariant>("horizontalKw");
    QTest::addColumn<QVariant>("verticalKw");
    QTest::addColumn<QVariant>("totalKw");
    // dBkW become kW by 10^(x / 10), so 0 means 1 kW and must not be taken for a missing power.
    // The unset total is derived from the horizontal power.
    QTest::newRow("0 dBkW is 1 kW") << 0.0 << UnsetValue << UnsetValue << QVariant(1.0) << QVariant()
                                    << QVariant(1.0);
    QTest::newRow("10 dBkW is 10 kW")
        << UnsetValue << UnsetValue << 10.0 << QVariant() << QVariant() << QVariant(10.0);
    // With nothing to add up the total is written as 0, while the two plane columns stay Null.
    QTest::newRow("no power: total 0 kW")
        << UnsetValue << UnsetValue << UnsetValue << QVariant() << QVariant() << QVariant(0.0);
    // A total that is given is written as it stands: 13 dBkW is about 19.95 kW, not the 20 kW that
    // the two planes add up to.
    QTest::newRow("both planes") << 10.0 << 10.0 << 13.0 << QVariant(10.0) << QVariant(10.0)
                                 << QVariant(std::pow(10.0, 1.3));
}

void TestTechReg::exportPowers() {
    QFETCH(double, erph);
    QFETCH(double, erpv);
    QFETCH(double, total);
    QFETCH(QVariant, horizontalKw);
    QFETCH(QVariant, verticalKw);
    QFETCH(QVariant, totalKw);
    const QString path = MakeDatabase();
    QVERIFY2(QFile::exists(path), qPrintable(path));
    cBCStation& r = AddRecord(QStringLiteral("Power"), QStringLiteral("Power"), 98.5);
    // Licensed records use the An4 columns of the site table, which are the ones read below.
    r.setRecordType(srtLicensed);
    r.setPolarisation(bcpMixed);
    r.setERPH(erph);
    r.setERPV(erpv);
    r.setTotalERP(total);
    QVERIFY(ExportTechRegDatabase(path));
    auto column = [&](const char* name) {
        return Cell(path, QStringLiteral("SELECT [%1] FROM [Site/Annex4/RACG] WHERE Site = 'Power'")
                              .arg(QLatin1String(name)));
    };
    auto near = [](const QVariant& a, const QVariant& b) {
        // Null equals only Null here. An invalid variant converts to 0, so without this test a
        // missing total would pass for the expected 0 kW.
        if (a.isValid() != b.isValid()) return false;
        return !a.isValid() || std::fabs(a.toDouble() - b.toDouble()) < 1e-9;
    };
    QVERIFY2(near(column("An4 ERP HP or MF"), horizontalKw),
             qPrintable(column("An4 ERP HP or MF").toString()));
    QVERIFY2(near(column("An4 ERP VP"), verticalKw), qPrintable(column("An4 ERP VP").toString()));
    QVERIFY2(near(column("An4 ERP Tot"), totalKw), qPrintable(column("An4 ERP Tot").toString()));
    QCOMPARE(column("An4 Pol"), QVariant("Mixed"));
}

// The record's dates as the list shows them, under a German desktop too; a
// stored text that is no date leaves its columns Null and is named.
void TestTechReg::exportDates_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<bool>("named");
    QTest::newRow("DD/MM/YYYY") << "01/02/1997" << QVariant("1997-02-01 00:00:00") << false;
    QTest::newRow("English, from a CEPT file") << "1 Feb 1997" << QVariant("1997-02-01 00:00:00") << false;
    QTest::newRow("ISO, from a CHIRplus file") << "2004-12-25" << QVariant("2004-12-25 00:00:00") << false;
    QTest::newRow("no date") << "soon" << QVariant() << true;
}

void TestTechReg::exportDates() {
    QFETCH(QString, stored);
    QFETCH(QVariant, written);
    QFETCH(bool, named);
    TestSupport::LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    const QString path = MakeDatabase();
    QVERIFY2(QFile::exists(path), qPrintable(path));
    cBCStation& r = AddRecord(QString(), QStringLiteral("Castle's Hill"), 98.5);
    // Both dates get the same text, so one row checks two columns and an unusable date has to be
    // named twice.
    r.setEntryDate(stored);
    r.setInUseDate(stored);
    r.setClearedAeronautical(tsYes);
    QVERIFY(ExportTechRegDatabase(path));
    const QString where = QStringLiteral(" WHERE Site = 'Castle''s Hill'");
    QCOMPARE(Cell(path, QStringLiteral("SELECT [Date Added] FROM [Site/Annex4/RACG]") + where), written);
    QCOMPARE(Cell(path, QStringLiteral("SELECT [Date of Commissioning] FROM Commissioning") + where),
             written);
    // A cleared record is cleared on its in-use date (without one, today).
    if (written.isValid())
        QCOMPARE(Cell(path, QStringLiteral("SELECT Cleared FROM [Site/Annex4/RACG]") + where), written);
    QStringList warnings;
    if (named)
        for (const char* field : {"Entry date", "In-use date"})
            warnings << IMainServices::RecordMessageText(
                r.GetIDFromKey(), QLatin1String(field) + QStringLiteral(" 'soon' is not a date, left out"),
                QStringLiteral("Castle's Hill"), 98.5);
    // An unusable date is only a warning: the record was exported and the export returned true.
    QCOMPARE(m_Services->Errors, warnings);
}

void TestTechReg::exportNothingSelected() {
    const QString path = MakeDatabase();
    QVERIFY2(QFile::exists(path), qPrintable(path));
    AddRecord(QStringLiteral("Skipped"), QStringLiteral("Skipped"), 98.5).setSelected(false);
    QVERIFY(ExportTechRegDatabase(path));
    // Compares the whole history of statuses. A record that is not selected is passed over
    // silently and does not appear as not exported in the summary.
    QCOMPARE(m_Services->Statuses, QStringList{"Exported 0 record(s) to database"});
    QCOMPARE(Count(path, kSite), 18);
    QCOMPARE(Count(path, kCommissioning), 18);
}

// A failure ends the walk with its step; the records written before it stay.
void TestTechReg::exportFailureKeepsEarlierRecords() {
    const QString path = MakeDatabase(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON [Site/Annex4/RACG] WHEN NEW.Site = 'Third' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    QVERIFY2(QFile::exists(path), qPrintable(path));
    AddRecord(QStringLiteral("First"), QStringLiteral("First"), 95.0);
    AddRecord(QStringLiteral("Second"), QStringLiteral("Second"), 96.0);
    AddRecord(QStringLiteral("Third"), QStringLiteral("Third"), 97.0);
    AddRecord(QStringLiteral("Fourth"), QStringLiteral("Fourth"), 98.0);
    // The trigger makes the database itself refuse the third insert, so the export meets an error
    // in the middle of its walk.
    QVERIFY(!ExportTechRegDatabase(path));
    QVERIFY2(m_Services->Status.contains(QStringLiteral("refused")), qPrintable(m_Services->Status));
    // The status carries both the driver's reason and the step at which the site row was being
    // added.
    QVERIFY2(m_Services->Status.endsWith(QStringLiteral(" at line 160")), qPrintable(m_Services->Status));
    // No summary may appear, although two records were written.
    QVERIFY(m_Services->Statuses.filter(QStringLiteral("Exported ")).isEmpty());
    // The 18 fixture rows plus First and Second.
    QCOMPARE(Count(path, kSite), 20);
    // Both earlier records have their commissioning row too, so each record is complete in both
    // tables before the next one starts.
    QCOMPARE(Cell(path, "SELECT COUNT(*) FROM Commissioning WHERE Site IN ('First', 'Second')"),
             QVariant(2LL));
    // Third was refused and Fourth was never reached.
    QCOMPARE(Cell(path, "SELECT COUNT(*) FROM [Site/Annex4/RACG] WHERE Site IN ('Third', 'Fourth')"),
             QVariant(0LL));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestTechReg)
#include "tst_techreg.moc"
