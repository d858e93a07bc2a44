/*
 * Runs the ATDI import and export against SQLite files and checks what reaches the table, the
 * station list and the recorded messages. Tables are built and read back with the SQLite C API, so
 * the expected values do not pass through the code being tested. A typical test makes the file,
 * adds stations, creates the recording services, calls the import or export and then compares
 * status, errors, reports and rows. The station list made last by NumberedStations is the one an
 * import fills, so tests that import into a second list must point g_BCStations back at the
 * fixture's list before that second list is destroyed.
 */
#include "../../platform/tst_dbfixture.h"
#include "RecordingMainServices.h"
#include "ScriptedUserInterface.h"
#include "TestSupport.h"
#include "adapters/databases/mAtdiDatabase.h"
#include "model/IMainServices.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"
#include "platform/ConnectionString.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using namespace mAtdiDatabase;

namespace {

// Runs the fixtures (below tests/data/databases/atdi) and then the extra
// statements into a new SQLite file; empty text on success, else the reason.
QString MakeDatabase(const QString& path, const QStringList& fixtures, const QString& extra = QString()) {
    // The extra statements run after the fixtures, so they can insert into, alter or put triggers
    // on the tables the fixtures create.
    QByteArray sql;
    for (const QString& fixture : fixtures) {
        QFile file(TestSupport::DataPath(QStringLiteral("databases/atdi/") + fixture));
        if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("cannot read ") + file.fileName();
        // The newline keeps a fixture that ends without one, perhaps in a "--" comment, from
        // swallowing the first statement of the next.
        sql += file.readAll() + '\n';
    }
    sql += extra.toUtf8();
    // Tests share one folder and mostly one file name, so a file left by an earlier test or data
    // row has to go before the schema is created again.
    QFile::remove(path);
    sqlite3* db = nullptr;
    // SQLite usually hands out a connection even when opening fails, so the handle is closed on
    // this path too; closing a null handle does nothing.
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return QStringLiteral("cannot create ") + path;
    }
    char* error = nullptr;
    QString result;
    // Execution stops at the first failing statement. The message is allocated by SQLite, so it is
    // copied into the result before sqlite3_free releases it; on success the pointer is still
    // null, which sqlite3_free accepts.
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK)
        result = QString::fromUtf8(error);
    sqlite3_free(error);
    sqlite3_close(db);
    return result;
}

// The rows of a query, read with SQLite itself: Null as an invalid QVariant,
// numbers as double or qlonglong, texts as QString.
QList<QVariantList> Query(const QString& path, const QString& sql) {
    // A file that cannot be opened or a statement that does not compile gives an empty list, the
    // same as a query that finds no rows.
    QList<QVariantList> rows;
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    // Read-only mode also means that a missing file is not created by looking at it. The second
    // call runs only when the first succeeds, so stmt stays null after a failed open.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK &&
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QVariantList row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                // The switch follows the storage type of each single value, not the declared type
                // of its column, so a test can tell an integer 110 from a text "110".
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER:
                    row << QVariant(qlonglong(sqlite3_column_int64(stmt, c)));
                    break;
                case SQLITE_FLOAT:
                    row << QVariant(sqlite3_column_double(stmt, c));
                    break;
                case SQLITE_TEXT:
                    row << QVariant(
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c))));
                    break;
                // Null ends up here, and so would a blob; both become an invalid QVariant.
                default:
                    row << QVariant();
                }
            }
            rows << row;
        }
    }
    // The statement must be finalized before the close, because sqlite3_close refuses a connection
    // that still has one. Both calls accept null, so the failure paths need no branch of their
    // own.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

// Gives the first column of each row as text. Null becomes the word NULL, so it stays distinct
// from an empty text in the comparisons.
QStringList Column(const QString& path, const QString& sql) {
    QStringList values;
    for (const QVariantList& row : Query(path, sql))
        values << (row.value(0).isValid() ? row.value(0).toString() : QStringLiteral("NULL"));
    return values;
}

// A row with the columns the reader needs, as an INSERT.
QString Insert(const QString& address, const QString& typeCoord, double x, double y,
               const QString& frequency = QStringLiteral("98.1")) {
    // Address, coordinate type and frequency are pasted in as SQL, so callers bring their own
    // quotes: "'A'" is a text, "NULL" a Null and "98.1" a number. The first arg call fills %1 to
    // %3, with the frequency second; x then takes %4 and y takes %5. The fixed values give 1000 W
    // without gain, horizontal.
    return QStringLiteral(
               "INSERT INTO STATION2 (CALL_SIGN, ADDRESS, Frequency, Bandwidth, TYPE_COORD, COORD_X, "
               "COORD_Y, NOMINAL_POWER, Gain, Aperture, H_ANTENNA, POLAR) VALUES ('X', %1, %2, 300, "
               "%3, %4, %5, 1000, 0, 0, 50, 'H');\n")
        .arg(address, frequency, typeCoord)
        .arg(x)
        .arg(y);
}

// Builds the expected text with the same function the application offers for record messages, so
// tests pin down number, wording, site and frequency but not the layout. The number is that of the
// key, counted from 0: the station with key "ID:1" is Item(2) of the list.
QString Message(int id, const QString& text, const QString& site, double frequency) {
    return IMainServices::RecordMessageText(id, text, site, frequency);
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data supplies the
// rows for the slot of the same name, and init and cleanup surround each row, not just each
// function.
class tst_Atdi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void connectionText_data();
    void connectionText();

    void importRows();
    void importCases_data();
    void importCases();

    void exportClearMode_data();
    void exportClearMode();
    void exportValues();
    void unsetValuesAreNull();
    void exportUpdateMode();
    void updateRefusesAnotherStationsRow();
    void failureHalfWay_data();
    void failureHalfWay();
    void roundTripKeepsTheStation();
    void unsetGainCountsAsNone();
    void tableWithoutStringColumn();

    void connectionTextThroughOdbc();
    void accessTargetRefused();
    void missingDriver_data();
    void missingDriver();
    void cancelledLogin_data();
    void cancelledLogin();

private:
    // The station is shared with the list, so a test can go on setting values through the returned
    // pointer until it exports.
    std::shared_ptr<cBCStation> Add(const QString& site, double frequency, bool selected = true);
    // The path is the same for each call with the same name; MakeDatabase replaces what is there.
    QString DbPath(const QString& name = QStringLiteral("atdi.db3")) const { return m_Dir.filePath(name); }

    // Lives as long as the test object and deletes the folder with its files when destroyed.
    QTemporaryDir m_Dir;
    // The list that exports read from; made anew by init for each test and data row.
    std::unique_ptr<cBCStations> m_Stations;
};

void tst_Atdi::initTestCase() {
    TestSupport::InitTestEnvironment();
    // A failure here makes Qt Test skip the test functions, which could not create a file without
    // the folder.
    QVERIFY(m_Dir.isValid());
}

// Starts each data row with fresh globals and an empty list, so that numbering begins at "ID:0"
// again; the expected keys depend on it.
void tst_Atdi::init() {
    TestSupport::ResetGlobals();
    m_Stations = TestSupport::NumberedStations();
}

// The globals are reset while the list still exists, so g_BCStations is not left pointing at a
// destroyed list in between.
void tst_Atdi::cleanup() {
    TestSupport::ResetGlobals();
    m_Stations.reset();
}

// Keys follow the order of the calls: the first station gets "ID:0", the next "ID:1", and an
// unselected one uses up a number as well. Only site, country, frequency and selection are set;
// other values stay as the constructor left them, which the tests of unset values rely on.
std::shared_ptr<cBCStation> tst_Atdi::Add(const QString& site, double frequency, bool selected) {
    auto station = std::make_shared<cBCStation>();
    station->setSiteName(site);
    station->setCountry(QStringLiteral("G"));
    station->setFrequency(frequency);
    station->setSelected(selected);
    m_Stations->Add(station, NextStationKey());
    return station;
}

// ---- Connection texts --------------------------------------------------------

void tst_Atdi::connectionText_data() {
    // isPath marks the sources that are file names; for these the test also parses the result and
    // checks that the path comes back unchanged.
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("isPath");
    const QString access = QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Data Source=");
    const QString sqlite = QStringLiteral("DRIVER=SQLite3 ODBC Driver;Database=");
    QTest::newRow("mdb, upper case") << "C:\\ATDI\\ICSTEL.MDB" << access + "C:\\ATDI\\ICSTEL.MDB" << true;
    QTest::newRow("accdb, mixed case") << "/data/ics.AccDb" << access + "/data/ics.AccDb" << true;
    QTest::newRow("db3, mixed case") << "/data/ics.Db3" << sqlite + "/data/ics.Db3" << true;
    // A bare ';' would end the value. The ODBC text for SQLite guards the path with braces, while
    // the OLE DB text for Access uses double quotes and doubles any quote inside, so "x" becomes
    // ""x"".
    QTest::newRow("';' in a folder, SQLite") << "/data/a;b/ics.db3" << sqlite + "{/data/a;b/ics.db3}" << true;
    QTest::newRow("';' in a folder, Access")
        << "/data/a;Mode \"x\"/ics.mdb" << access + "\"/data/a;Mode \"\"x\"\"/ics.mdb\"" << true;
    // An existing file is a path even when its name reads like a keyword.
    const QString existing = m_Dir.filePath(QStringLiteral("a;PWD=x.db3"));
    // Opening for writing creates the file, which has to exist on disk when the test function
    // runs, since only that makes this name count as a path.
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QTest::newRow("existing file with '=' and ';'") << existing << sqlite + u'{' + existing + u'}' << true;
    // A source that is already a connection text is returned unchanged, and so is a path whose
    // ending is not a known one.
    QTest::newRow("stored SQLite connection kept")
        << "DRIVER=SQLite3 ODBC Driver;Database=/data/ics.db3"
        << "DRIVER=SQLite3 ODBC Driver;Database=/data/ics.db3" << false;
    QTest::newRow("stored Access connection kept")
        << access + "/data/ics.mdb" << access + "/data/ics.mdb" << false;
    QTest::newRow("SQL Server connection")
        << "Provider=SQLNCLI10.1;Data Source=srv\\SQLEXPRESS;Initial Catalog=ICS"
        << "Provider=SQLNCLI10.1;Data Source=srv\\SQLEXPRESS;Initial Catalog=ICS" << false;
    QTest::newRow("other ending") << "/data/ics.sqlite"
                                  << "/data/ics.sqlite" << false;
}

void tst_Atdi::connectionText() {
    QFETCH(QString, source);
    QFETCH(QString, expected);
    QFETCH(bool, isPath);
    const QString text = AtdiConnectionString(source);
    QCOMPARE(text, expected);
    // Two keywords are expected: the provider or driver, and the file. With an unprotected
    // "a;PWD=x.db3" the part after the ';' would count as a third.
    if (isPath) {
        // The path comes back whole and adds no keyword.
        QCOMPARE(ConnectionString::Parse(text).size(), 2);
        QCOMPARE(ConnectionString::Translate(text).path, source);
    }
}

// ---- Import ------------------------------------------------------------------

void tst_Atdi::importRows() {
    const QString path = DbPath();
    QCOMPARE(MakeDatabase(path, {"station2.sql", "rows.sql"}), QString());
    RecordingMainServices services;
    QVERIFY(ImportAtdiDatabase(path));
    QCOMPARE(services.Status, QStringLiteral("Database query returned 3 valid record(s)"));
    QCOMPARE(m_Stations->Count(), 3);

    // Packed degrees, 1000 W with 3 dB gain, horizontal, a list of heights.
    const cBCStation& dms = m_Stations->Item(1);
    QCOMPARE(dms.Key(), QStringLiteral("ID:0"));
    QCOMPARE(dms.Source(), int(sdsATDIStation2));
    QVERIFY(dms.ImportSource().startsWith(QStringLiteral("ATDI database: 'atdi.db3'  dated: ")));
    QVERIFY(qAbs(dms.Latitude() - 51.508333333) < 1e-8);
    // In degrees, minutes and seconds the position is 51°30'30" north and 0°07'30" west: 30.5 / 60
    // = 0.508333 and 7.5 / 60 = 0.125.
    QVERIFY(qAbs(dms.Longitude() - -0.125) < 1e-9);
    QCOMPARE(dms.SiteName(), QStringLiteral("Crystal Palace"));
    QCOMPARE(dms.Country(), QStringLiteral("G"));
    QCOMPARE(dms.StationName(), QStringLiteral("BBC R2"));
    QCOMPARE(dms.LicenceNumber(), QStringLiteral("L123"));
    // 1000 W is 10 * log10(1000) - 30 = 0 dBkW, which is kept in ERPH. The 3 dB of gain counts in
    // TotalERP only, and ERPV stays unset because the station is horizontal.
    QCOMPARE(dms.TotalERP(), 3.0);
    QCOMPARE(dms.ERPH(), 0.0);
    QCOMPARE(dms.ERPV(), UnsetValue);
    QCOMPARE(dms.Polarisation(), int(bcpHorizontal));
    QCOMPARE(dms.SiteAltitude(), 110.0);
    QCOMPARE(dms.AntennaHeight(), 150.0);
    QCOMPARE(dms.AntennaAzimuth(), UnsetValue);
    QCOMPARE(dms.EffHgt(0), 100.0);
    // The heights are indexed 0 to 35, so this is the last of the list and shows that it was read
    // to its end.
    QCOMPARE(dms.EffHgt(35), 450.0);
    QCOMPARE(dms.HRPH(1), 1.5);
    QCOMPARE(dms.HRPH(3), 4.5);
    QCOMPARE(dms.Operational(), int(tsYes));

    // Decimal degrees at the pole, no power, mixed, no pattern, the heights
    // in the export's fixed form, a status in words.
    const cBCStation& pole = m_Stations->Item(2);
    QCOMPARE(pole.Latitude(), 90.0);
    QCOMPARE(pole.Longitude(), 10.0);
    QCOMPARE(pole.Polarisation(), int(bcpMixed));
    QCOMPARE(pole.ERPH(), UnsetValue);
    QCOMPARE(pole.TotalERP(), UnsetValue);
    QCOMPARE(pole.Bandwidth(), 0.0);
    QCOMPARE(pole.SiteAltitude(), UnsetValue);
    QCOMPARE(pole.EffHgt(0), 150.0);
    QCOMPARE(pole.EffHgt(35), -20.0);
    QCOMPARE(pole.HRPH(5), 0.0);
    QCOMPARE(pole.HRPV(5), 0.0);
    QCOMPARE(pole.AntennaPatternFile(), QStringLiteral("PAT1"));
    QCOMPARE(pole.LaunchDelay(), 1.5);
    // A status that is not understood leaves the value unset and, as the error list below shows,
    // is not reported.
    QCOMPARE(pole.Operational(), int(tsNotSet));
    // Both messages belong to the second row and are compared in the order they were raised: power
    // first, then coordinates. Neither keeps the row from being imported.
    QCOMPARE(services.Errors,
             QStringList({Message(1, "Invalid ERP value", "North Pole", 98.5),
                          Message(1, "Coordinates must be decimal degrees", "North Pole", 98.5)}));

    // Grid reference, vertical, 35 heights: none kept.
    const cBCStation& ngr = m_Stations->Item(3);
    // The tolerance is wide because the test only has to show that the grid reference was
    // converted to the right area.
    QVERIFY(qAbs(ngr.Latitude() - 51.3) < 0.1);
    QVERIFY(qAbs(ngr.Longitude() - 0.3) < 0.1);
    QCOMPARE(ngr.Polarisation(), int(bcpVertical));
    // 2000 W comes to about 3.01 dBkW.
    QCOMPARE(ngr.ERPV(), 10 * std::log10(2000.0) - 30);
    QCOMPARE(ngr.HRPV(0), 3.0);
    // A list that is one height short is dropped whole instead of filling the first 35 places.
    QVERIFY(!ngr.ContainsEffHgtArray());
    QCOMPARE(ngr.Bandwidth(), 1536.0);
    QCOMPARE(ngr.Operational(), int(tsNo));
}

void tst_Atdi::importCases_data() {
    // The sql text runs after the empty schema is created. The latitude is that of the first
    // station and is ignored when count is 0.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<double>("latitude");
    const QString summary1 = QStringLiteral("Database query returned 1 valid record(s)");
    QTest::newRow("empty table") << "" << 0 << "Database query returned 0 valid record(s)" << QStringList()
                                 << 0.0;
    // Blanks as the coordinate type leave the position at 0 although the row holds x = 1 and y =
    // 2. The empty text two rows below does take y = 90 as the latitude, with the same warning.
    QTest::newRow("blank TYPE_COORD: warning, no position")
        << Insert("'A'", "'  '", 1, 2) << 1 << summary1
        << QStringList{Message(0, "Coordinates must be decimal degrees", "A", 98.1)} << 0.0;
    QTest::newRow("4DEC at 90 without warning")
        << Insert("'A'", "'4DEC'", 1, 90) << 1 << summary1 << QStringList() << 90.0;
    QTest::newRow("empty TYPE_COORD at 90 warns")
        << Insert("'A'", "''", 1, 90) << 1 << summary1
        << QStringList{Message(0, "Coordinates must be decimal degrees", "A", 98.1)} << 90.0;
    // Rows are taken over one at a time, so an error in the second ends the import but leaves the
    // first station in the list.
    QTest::newRow("Null address ends the import, the row before stays")
        << Insert("'A'", "'4DEC'", 1, 2) + Insert("NULL", "'4DEC'", 1, 2) << 1 << "Invalid use of Null"
        << QStringList{"Invalid use of Null"} << 2.0;
    QTest::newRow("text frequency ends the import") << Insert("'A'", "'4DEC'", 1, 2, "'abc'") << 0
                                                    << "Type mismatch" << QStringList{"Type mismatch"} << 0.0;
    // The quotes make this a text with a leading blank; it must convert to 98.1, where 'abc' above
    // is a type mismatch.
    QTest::newRow("frequency as a number text")
        << Insert("'A'", "'4DEC'", 1, 2, "' 98.1'") << 1 << summary1 << QStringList() << 2.0;
    QTest::newRow("status as text does not matter")
        << Insert("'A'", "'4DEC'", 1, 2) + "UPDATE STATION2 SET Status = 'on air';" << 1 << summary1
        << QStringList() << 2.0;
    QTest::newRow("no Status column")
        << Insert("'A'", "'4DEC'", 1, 2) + "ALTER TABLE STATION2 DROP COLUMN Status;" << 1 << summary1
        << QStringList() << 2.0;
    // Status and Aperture differ: a table may lack the first, but without the second the import
    // stops before it adds a station.
    const QString missing =
        QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                       "name or ordinal: 'Aperture'.");
    QTest::newRow("missing Aperture column")
        << Insert("'A'", "'4DEC'", 1, 2) + "ALTER TABLE STATION2 DROP COLUMN Aperture;" << 0 << missing
        << QStringList{missing} << 0.0;
}

void tst_Atdi::importCases() {
    QFETCH(QString, sql);
    QFETCH(int, count);
    QFETCH(QString, status);
    QFETCH(QStringList, errors);
    QFETCH(double, latitude);
    const QString path = DbPath();
    QCOMPARE(MakeDatabase(path, {"station2.sql"}, sql), QString());
    RecordingMainServices services;
    const bool ok = ImportAtdiDatabase(path);
    // A finished import reports a status beginning with "Database query", even for 0 records;
    // other statuses here are error texts. The expected return value can therefore be read off the
    // status.
    QCOMPARE(ok, status.startsWith(QStringLiteral("Database query")));
    QCOMPARE(services.Status, status);
    QCOMPARE(services.Errors, errors);
    QCOMPARE(m_Stations->Count(), count);
    if (count > 0) QCOMPARE(m_Stations->Item(1).Latitude(), latitude);
}

// ---- Export ------------------------------------------------------------------

void tst_Atdi::exportClearMode_data() {
    QTest::addColumn<bool>("selectAll");
    QTest::newRow("selected stations replace the rows") << true;
    QTest::newRow("nothing selected empties the table") << false;
}

void tst_Atdi::exportClearMode() {
    QFETCH(bool, selectAll);
    const QString path = DbPath();
    QCOMPARE(MakeDatabase(path, {"station2.sql", "rows.sql"}), QString());
    // The station in the middle is never selected, yet it holds "ID:1". The exported rows must
    // therefore be "ID:0" and "ID:2", which shows that keys are used as they are and not
    // renumbered.
    Add("Hilltop", 98.1, selectAll);
    Add("Unchecked", 99.1, false);
    Add("Valley", 225.648, selectAll);
    RecordingMainServices services;
    // With true the table is emptied first, so the rows of rows.sql must be gone even when no
    // station is selected; that case still counts as success.
    QVERIFY(ExportAtdiDatabase(path, true));
    const QStringList expected = selectAll ? QStringList{"ID:0", "ID:2"} : QStringList();
    QCOMPARE(Column(path, "SELECT CALL_SIGN FROM STATION2 ORDER BY CALL_SIGN"), expected);
    QCOMPARE(services.Status, QStringLiteral("Exported %1 record(s) to database").arg(expected.size()));
    const QStringList reports = selectAll ? QStringList{Message(0, "Adding record", "Hilltop", 98.1),
                                                        Message(2, "Adding record", "Valley", 225.648)}
                                          : QStringList();
    QCOMPARE(services.Reports, reports);
}

// Every column of the mapping for one full station.
void tst_Atdi::exportValues() {
    const QString path = DbPath();
    QCOMPARE(MakeDatabase(path, {"station2.sql"}), QString());
    // Chosen to show the limits of the columns: the name is cut to 25 characters, "A site name of
    // thirty cha", and the frequency is rounded to 225.648.
    auto s = Add(QStringLiteral("A site name of thirty chars."), 225.64849);
    s->setCountry(QStringLiteral("HOL"));
    s->setBandwidth(1536);
    s->setPolarisation(bcpVertical);
    s->setTotalERP(3);
    s->setAntennaGain(3);
    s->setLatitude(51.508333);
    s->setLongitude(-0.125);
    s->setSiteAltitude(110.5);
    s->setAntennaHeight(150.25);
    s->setAntennaAzimuth(45);
    s->setAntennaBeamWidth(120);
    s->setStationName(QStringLiteral("Programme"));
    s->setLicenceNumber(QStringLiteral("L1"));
    s->setSFNID(QStringLiteral("SFN"));
    s->setComments(QStringLiteral("note"));
    s->setAntennaPatternFile(QStringLiteral("PAT"));
    s->setOperational(tsNo);
    // Alternating pattern values and a single negative height at index 3 make a shifted or swapped
    // direction visible.
    for (int i = 0; i < 36; ++i) {
        s->setHRPV(i, i % 2 ? 6 : 0);
        s->setEffHgt(i, i == 3 ? -20 : 150);
    }
    RecordingMainServices services;
    QVERIFY(ExportAtdiDatabase(path, true));
    const QList<QVariantList> rows = Query(
        path,
        "SELECT Bandwidth, Bandwidthrx, Modulation, Category, CALL_SIGN, AZIMUTH, Address, User, String, "
        "NetID, Frequency, Coord_Y, Coord_X, Type_Coord, Nominal_Power, Polar, PolarRx, Altitude, H_Antenna, "
        "Aperture, Info1, Info2, Heff_GE, DIAGH_0, DIAGH_5, DIAGH_10, DIAGH_355, Status, AddLoss, "
        "Antenna_nameV, Type_Link FROM STATION2");
    QCOMPARE(rows.size(), 1);
    // Each height takes a sign and four digits, so -20 becomes "-0020" and the 36 heights make 180
    // characters without separators.
    const QString heights =
        QStringLiteral("+0150").repeated(3) + QStringLiteral("-0020") + QStringLiteral("+0150").repeated(32);
    // The power is 3 dBkW less 3 dB of gain, so 0 dBkW or 1000 W. Pattern index i goes to the
    // column for 10 * i degrees: DIAGH_0 gets 0 and DIAGH_10 gets 6, while the columns between,
    // such as DIAGH_5 and DIAGH_355, get -1. Latitude is rounded to 5 decimals and antenna height
    // to 1, so 150.25 is stored as 150.3.
    const QVariantList expected{
        1536.0, 1536.0,  0LL,   12LL,    "ID:0",   45.0,   "A site name of thirty cha",
        "HOL",  "note",  "SFN", 225.648, 51.50833, -0.125, "4DEC",
        1000.0, "V",     "V",   110LL,   150.3,    120.0,  "Programme",
        "L1",   heights, 0.0,   -1.0,    6.0,      -1.0,   "0",
        0LL,    "PAT",   ""};
    for (int c = 0; c < expected.size(); ++c)
        QVERIFY2(rows[0][c] == expected[c],
                 qPrintable(QStringLiteral("column %1: %2").arg(c).arg(rows[0][c].toString())));
}

void tst_Atdi::unsetValuesAreNull() {
    const QString path = DbPath();
    QCOMPARE(MakeDatabase(path, {"station2.sql"}), QString());
    Add(QStringLiteral("Bare"), 98.1); // new record: nothing else set
    auto partly = Add(QStringLiteral("Partly"), 99.1);
    // One height of 36 is not enough to write the list, so Heff_GE stays Null and a message names
    // the station. "Bare" has no heights at all and causes no message.
    partly->setEffHgt(0, 150);
    RecordingMainServices services;
    QVERIFY(ExportAtdiDatabase(path, true));
    const QString columns =
        QStringLiteral("AZIMUTH, ALTITUDE, H_ANTENNA, Heff_GE, NOMINAL_POWER, POLAR, Status");
    for (const QVariantList& row : Query(path, "SELECT " + columns + " FROM STATION2")) {
        QCOMPARE(row.size(), 7);
        for (int c = 0; c < row.size(); ++c)
            QVERIFY2(!row[c].isValid(), qPrintable(row[c].toString()));
    }
    QCOMPARE(services.Errors,
             QStringList{Message(1, "Effective heights not all set, Heff_GE left empty", "Partly", 99.1)});
}

void tst_Atdi::exportUpdateMode() {
    const QString path = DbPath();
    // An earlier export of ID:1 written in lower case and twice, and a row of
    // another program.
    const QString earlier = QStringLiteral(
        "INSERT INTO STATION2 (CALL_SIGN, ADDRESS, User, Frequency, Status) VALUES ('id:1', 'Hilltop', 'G', "
        "97, '1');"
        "INSERT INTO STATION2 (CALL_SIGN, ADDRESS, User, Frequency, Status) VALUES ('ID:1', 'Hilltop', 'G', "
        "96, '1');"
        "INSERT INTO STATION2 (CALL_SIGN, ADDRESS, User, Frequency) VALUES ('TX-99', 'Elsewhere', 'F', 95);");
    QCOMPARE(MakeDatabase(path, {"station2.sql"}, earlier), QString());
    // Valley comes first and gets "ID:0", for which there is no row, so it is added at the end;
    // Hilltop gets "ID:1" and finds the earlier export.
    Add("Valley", 88.1);
    Add("Hilltop", 98.1); // Operational not set: Status stays
    RecordingMainServices services;
    QVERIFY(ExportAtdiDatabase(path, false));
    // Sorting by rowid shows that the existing rows kept their places and the new one came last.
    // IFNULL is needed because joining a text with Null gives Null, which would hide the whole
    // row.
    QCOMPARE(Column(path, "SELECT CALL_SIGN || ' ' || Frequency || ' ' || IFNULL(Status, '-') FROM STATION2 "
                          "ORDER BY rowid"),
             QStringList({"ID:1 98.1 1", "ID:1 96.0 1", "TX-99 95.0 -", "ID:0 88.1 -"}));
    QCOMPARE(services.Reports, QStringList({Message(0, "Adding record", "Valley", 88.1),
                                            Message(1, "Updating record", "Hilltop", 98.1)}));
    QCOMPARE(services.Status, QStringLiteral("Exported 2 record(s) to database"));

    // A second export of the same list changes the same rows and adds none.
    QVERIFY(ExportAtdiDatabase(path, false));
    QCOMPARE(Column(path, "SELECT COUNT(*) FROM STATION2"), QStringList{"4"});
}

void tst_Atdi::updateRefusesAnotherStationsRow() {
    const QString path = DbPath();
    // The list was renumbered (File > New, Open): ID:0 was another station.
    QCOMPARE(
        MakeDatabase(path, {"station2.sql"},
                     "INSERT INTO STATION2 (CALL_SIGN, ADDRESS, User, Frequency) VALUES ('ID:0', 'Old site', "
                     "'G', 97);"),
        QString());
    Add("Hilltop", 98.1);
    RecordingMainServices services;
    // Refusing one record is not a failure of the export: the call returns true, the row stays
    // untouched, and the status counts the station as not exported.
    QVERIFY(ExportAtdiDatabase(path, false));
    QCOMPARE(Column(path, "SELECT ADDRESS || ' ' || Frequency FROM STATION2"), QStringList{"Old site 97.0"});
    QCOMPARE(services.Errors,
             QStringList{Message(0,
                                 "Row of CALL_SIGN 'ID:0' holds another station ('Old site', G), record not "
                                 "exported",
                                 "Hilltop", 98.1)});
    QCOMPARE(services.Status, QStringLiteral("Exported 0 record(s) to database; 1 record(s) not exported"));
}

void tst_Atdi::failureHalfWay_data() {
    // step is the number that the failure status must end with, after " at line ".
    QTest::addColumn<bool>("clearTable");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("step");
    // In clear mode the deletion and the row already added are undone together, so the three
    // fixture rows are back and "ID:0" is gone. In update mode "ID:0" stays, because it was
    // finished before the failure.
    QTest::newRow("clear mode leaves the table as it was")
        << true << QStringList{"ID:7", "ID:8", "ID:9"} << 300;
    QTest::newRow("update mode keeps the rows finished before")
        << false << QStringList{"ID:0", "ID:7", "ID:8", "ID:9"} << 330;
}

void tst_Atdi::failureHalfWay() {
    QFETCH(bool, clearTable);
    QFETCH(QStringList, after);
    QFETCH(int, step);
    const QString path = DbPath();
    // The trigger makes SQLite itself reject the second station in the middle of the export, and
    // its text must reach the status.
    QCOMPARE(MakeDatabase(path, {"station2.sql", "rows.sql"},
                          "CREATE TRIGGER refuse BEFORE INSERT ON STATION2 WHEN NEW.ADDRESS = 'Bad' "
                          "BEGIN SELECT RAISE(ABORT, 'bad site refused'); END;"),
             QString());
    // The order matters: Good is stored before the failure, Bad causes it, and Late must not be
    // reached, so "ID:2" is absent in both modes.
    Add("Good", 98.1);
    Add("Bad", 99.1);
    Add("Late", 100.1);
    RecordingMainServices services;
    QVERIFY(!ExportAtdiDatabase(path, clearTable));
    QCOMPARE(Column(path, "SELECT CALL_SIGN FROM STATION2 ORDER BY CALL_SIGN"), after);
    QVERIFY2(services.Status.contains(QStringLiteral("bad site refused")), qPrintable(services.Status));
    QVERIFY2(services.Status.endsWith(QStringLiteral(" at line %1").arg(step)), qPrintable(services.Status));
}

void tst_Atdi::roundTripKeepsTheStation() {
    const QString path = DbPath();
    QCOMPARE(MakeDatabase(path, {"station2.sql"}), QString());
    auto s = Add(QStringLiteral("Hilltop"), 98.1);
    s->setPolarisation(bcpHorizontal);
    s->setERPH(10);
    s->setAntennaGain(2);
    s->setLatitude(51.5);
    s->setLongitude(-0.25);
    s->setSiteAltitude(120);
    s->setAntennaHeight(45.5);
    s->setAntennaAzimuth(270);
    s->setOperational(tsYes);
    for (int i = 0; i < 36; ++i) {
        s->setEffHgt(i, 100 + i);
        s->setHRPH(i, i % 3);
    }
    Add(QStringLiteral("Bare"), 99.1);
    RecordingMainServices services;
    QVERIFY(ExportAtdiDatabase(path, true));

    // From here on imports go into this new list, while m_Stations keeps the exported stations for
    // comparison.
    const std::unique_ptr<cBCStations> imported = TestSupport::NumberedStations();
    QVERIFY(ImportAtdiDatabase(path));
    QCOMPARE(imported->Count(), 2);
    const cBCStation& back = imported->Item(1);
    QCOMPARE(back.SiteName(), s->SiteName());
    QCOMPARE(back.Latitude(), 51.5);
    QCOMPARE(back.Longitude(), -0.25);
    // The power goes through watts rounded to 2 decimals.
    QVERIFY(qAbs(back.TotalERP() - 10) < 1e-5);
    // The export takes the gain off: 10 - 2 = 8 dBkW, written as 6309.57 W. The import puts that
    // into ERPH and adds the gain again for TotalERP. Rounding to 0.01 W shifts the result by less
    // than 4e-6 dB, within the tolerance.
    QVERIFY(qAbs(back.ERPH() - 8) < 1e-5);
    QCOMPARE(back.SiteAltitude(), 120.0);
    QCOMPARE(back.AntennaHeight(), 45.5);
    QCOMPARE(back.AntennaAzimuth(), 270.0);
    QCOMPARE(back.Operational(), int(tsYes));
    // The heights run from 100 to 135 and the pattern repeats 0, 1, 2, so values stored under the
    // wrong direction would show.
    for (int i = 0; i < 36; ++i) {
        QCOMPARE(back.EffHgt(i), 100.0 + i);
        QCOMPARE(back.HRPH(i), double(i % 3));
    }
    // Unset values come back unset.
    const cBCStation& bare = imported->Item(2);
    QCOMPARE(bare.SiteAltitude(), UnsetValue);
    QCOMPARE(bare.AntennaHeight(), UnsetValue);
    QCOMPARE(bare.AntennaAzimuth(), UnsetValue);
    QCOMPARE(bare.TotalERP(), UnsetValue);
    QVERIFY(!bare.ContainsEffHgtArray());
    // The imported list is destroyed when this function returns, before cleanup runs, so the
    // global must point at the longer-lived list by then.
    g_BCStations = m_Stations.get();
}

// 10 dBkW without an antenna gain is 10,000 W of nominal power, and back.
void tst_Atdi::unsetGainCountsAsNone() {
    const QString path = DbPath();
    QCOMPARE(MakeDatabase(path, {"station2.sql"}), QString());
    auto s = Add(QStringLiteral("Hilltop"), 98.1);
    s->setPolarisation(bcpHorizontal);
    s->setERPH(10);
    s->setAntennaGain(UnsetValue);
    s->setLatitude(51.5);
    s->setLongitude(-0.25);
    RecordingMainServices services;
    QVERIFY(ExportAtdiDatabase(path, true));
    const QList<QVariantList> rows = Query(path, "SELECT Nominal_Power, Gain FROM STATION2");
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].value(0), QVariant(10000.0));
    // An unset gain is written as Null, not as 0, so the import below can give it back as unset
    // although the power was worked out with no gain.
    QVERIFY(!rows[0].value(1).isValid());

    const std::unique_ptr<cBCStations> imported = TestSupport::NumberedStations();
    QVERIFY(ImportAtdiDatabase(path));
    QCOMPARE(imported->Count(), 1);
    QCOMPARE(imported->Item(1).AntennaGain(), UnsetValue);
    // 10,000 W needs no rounding to 2 decimals, so the tolerance can be much tighter than in the
    // round trip above.
    QVERIFY(qAbs(imported->Item(1).TotalERP() - 10) < 1e-9);
    g_BCStations = m_Stations.get();
}

void tst_Atdi::tableWithoutStringColumn() {
    const QString path = DbPath();
    QCOMPARE(MakeDatabase(path, {"station2_nostring.sql", "rows.sql"}), QString());
    auto s = Add("Hilltop", 98.1);
    // There is no column for the comment here; the export leaves it out and still succeeds.
    s->setComments(QStringLiteral("not written"));
    s->setOperational(tsYes);
    RecordingMainServices services;
    QVERIFY(ExportAtdiDatabase(path, false));
    QCOMPARE(services.Status, QStringLiteral("Exported 1 record(s) to database"));
    // This schema stores the status as an integer, unlike the text "0" that exportValues finds in
    // the other one; typeof makes the difference visible.
    QCOMPARE(Column(path, "SELECT typeof(Status) || ' ' || Status FROM STATION2 WHERE CALL_SIGN = 'ID:0'"),
             QStringList{"integer 1"});

    const std::unique_ptr<cBCStations> imported = TestSupport::NumberedStations();
    QVERIFY(ImportAtdiDatabase(path));
    // Update mode kept the three fixture rows, so the exported station is the fourth and last one
    // read.
    QCOMPARE(imported->Count(), 4);
    QCOMPARE(imported->Item(4).Operational(), int(tsYes));
    g_BCStations = m_Stations.get();
}

// ---- Connections ---------------------------------------------------------------

void tst_Atdi::connectionTextThroughOdbc() {
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC"))) QSKIP("Qt's ODBC driver is not installed");
    const QString path = DbPath(QStringLiteral("odbc.db3"));
    QCOMPARE(MakeDatabase(path, {"station2.sql", "rows.sql"}), QString());
    // The driver by its library, so that the layer hands the file to ODBC.
    const QString connection =
        QStringLiteral("DRIVER=libsqlite3odbc.so;Database=") + ConnectionString::OdbcValue(path);
    // The first export clears the table and adds the row; the second must find that row again
    // through ODBC and change it. A single value of 60 shows that it neither added a second row
    // nor left the old altitude.
    auto s = Add("Hilltop", 98.1);
    s->setSiteAltitude(50);
    RecordingMainServices services;
    QVERIFY2(ExportAtdiDatabase(connection, true), qPrintable(services.Status));
    QCOMPARE(Column(path, "SELECT CALL_SIGN || ' ' || Altitude FROM STATION2"), QStringList{"ID:0 50"});
    s->setSiteAltitude(60);
    QVERIFY2(ExportAtdiDatabase(connection, false), qPrintable(services.Status));
    QCOMPARE(Column(path, "SELECT CALL_SIGN || ' ' || Altitude FROM STATION2"), QStringList{"ID:0 60"});

    const std::unique_ptr<cBCStations> imported = TestSupport::NumberedStations();
    QVERIFY2(ImportAtdiDatabase(connection), qPrintable(services.Status));
    QCOMPARE(imported->Count(), 1);
    QCOMPARE(imported->Item(1).SiteAltitude(), 60.0);
    // No part of a connection text is kept in the record.
    QVERIFY(imported->Item(1).ImportSource().startsWith(QStringLiteral("ATDI database imported by: ")));
    g_BCStations = m_Stations.get();
}

void tst_Atdi::accessTargetRefused() {
    const QString sample = DbFixture::AccessSamplesFolder() + QStringLiteral("/DateTest.mdb");
    if (!QFile::exists(sample))
        QSKIP(qPrintable(
            QStringLiteral("Access samples not found at %1").arg(DbFixture::AccessSamplesFolder())));
    const QString path = DbPath(QStringLiteral("target.mdb"));
    QFile::remove(path);
    // The export is pointed at a copy, so the sample itself cannot be changed by this test.
    QVERIFY(QFile::copy(sample, path));
    const QByteArray before = TestSupport::ReadBytes(path);
    Add("Hilltop", 98.1);
    RecordingMainServices services;
    ScriptedUserInterface ui;
    // The refusal must come before anything is written: the file is compared byte for byte below.
    // It is reported through the status and not as a message box.
    QVERIFY(!ExportAtdiDatabase(path, true));
    QCOMPARE(services.Status,
             QStringLiteral("Access database files can only be read on this system. Use a SQLite "
                            "database file (*.db3) to write. at line 100"));
    QVERIFY(ui.Messages.isEmpty());
    QCOMPARE(TestSupport::ReadBytes(path), before);
}

void tst_Atdi::missingDriver_data() {
    QTest::addColumn<bool>("exporting");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message");
    // This file is never created. A SQLite file that cannot be opened leads to the same advice
    // about the driver as a driver that is not installed.
    const QString missing = m_Dir.filePath(QStringLiteral("missing.db3"));
    QTest::newRow("import, SQLite file")
        << false << missing << "Please install and configure a 32 bit driver for SQLite (see help)";
    QTest::newRow("export, SQLite file")
        << true << missing << "Please install and configure a driver for SQLite (see help)";
    QTest::newRow("import, connection")
        << false << "DRIVER={No Such Driver};Database=x"
        << "Please install and configure a driver for SQL connection (see help and settings)";
    QTest::newRow("export, connection")
        << true << "DRIVER={No Such Driver};Database=x"
        << "Please install and configure a driver for SQL connection (see settings)";
}

void tst_Atdi::missingDriver() {
    QFETCH(bool, exporting);
    QFETCH(QString, source);
    QFETCH(QString, message);
    Add("Hilltop", 98.1);
    RecordingMainServices services;
    // Stands in for the user's dialogs and records the messages, so the advice can be checked
    // without a window.
    ScriptedUserInterface ui;
    QVERIFY(!(exporting ? ExportAtdiDatabase(source, true) : ImportAtdiDatabase(source)));
    QCOMPARE(ui.Messages, QStringList{message});
    QCOMPARE(services.Errors.size(), 1);
    // The reader numbers no steps; the writer names the opening step.
    QCOMPARE(services.Errors[0].contains(QStringLiteral(" at line ")), exporting);
}

void tst_Atdi::cancelledLogin_data() {
    QTest::addColumn<bool>("exporting");
    QTest::newRow("import") << false;
    QTest::newRow("export") << true;
}

void tst_Atdi::cancelledLogin() {
    QFETCH(bool, exporting);
    Add("Hilltop", 98.1);
    RecordingMainServices services;
    ScriptedUserInterface ui; // cancels the password prompt
    // A user name without a password makes the connection ask for one.
    const QString source = QStringLiteral("DRIVER=SQLite3;Database=x.db3;UID=planner");
    // A connection that did not open is a failure.
    QVERIFY(!(exporting ? ExportAtdiDatabase(source, true) : ImportAtdiDatabase(source)));
    QCOMPARE(ui.Prompts.size(), 1);
    QCOMPARE(ui.Beeps, 1);
    // Cancelling gives a status and one beep but no entry in the error list. The station count of
    // 1 below shows that the list was left alone.
    QCOMPARE(services.Status, QStringLiteral("Cannot open connection to '") + source + u'\'');
    QVERIFY(services.Errors.isEmpty());
    QCOMPARE(m_Stations->Count(), 1);
}

// Starts the tests with a QCoreApplication, so they run without a display. The moc file has to be
// included because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(tst_Atdi)
#include "tst_atdi.moc"
