/*
 * Checks the SBS import by reading a SQLite table into the global station list and comparing the
 * resulting records, status texts and warnings. MakeDatabase() builds the file from the SQL
 * fixture and may alter it for the case at hand; the import then fills g_BCStations, which
 * SiteNames(), Keys() and Find() read. Warnings and status texts arrive in a RecordingMainServices
 * object, which must exist before the import because it is not passed in. A suspect value gives a
 * warning and the record is kept, while an unreadable one ends the import with an error.
 */
#include "../../platform/tst_dbfixture.h"
#include "RecordingMainServices.h"
#include "ScriptedUserInterface.h"
#include "TestSupport.h"
#include "adapters/databases/mSbsDatabase.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/cCoordinatedCountries.h"
#include "model/mGlobals.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

// The SBS reader over a GE84BCPLAN table. The table is a SQLite file named
// like the Access file it stands for; the database layer reads both alike.
class tst_sbs : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_Dir;
    std::unique_ptr<cBCStations> m_Stations;
    // The country codes that count as known, filled once and shared by all tests. As a member it
    // outlives each test, so the plain pointer in g_CoordinatedCountries stays valid while one
    // runs.
    cCoordinatedCountries m_Catalogue;

    // The fixture as sbs.accdb, changed by `sql`; empty text on success.
    QString MakeDatabase(const QString& sql = QString()) {
        const QString path = m_Dir.filePath(QStringLiteral("sbs.accdb"));
        QString error = DbFixture::MakeSQLiteFile(QStringLiteral("sbs/sbs.sql"), path);
        // The statements alter rows and tables of the fixture, so they can run only once it has
        // been made without error.
        if (!error.isEmpty() || sql.isEmpty()) return error;
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        char* message = nullptr;
        // Runs all statements in the text, which warnsAboutPowersByPolarisation() needs for its
        // DELETE and UPDATE.
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK)
            error = QString::fromUtf8(message);
        sqlite3_free(message);
        sqlite3_close(db);
        return error;
    }
    QString DatabasePath() const { return m_Dir.filePath(QStringLiteral("sbs.accdb")); }

    // Names in list order, so one comparison checks which rows were read, how many, and in what
    // order.
    static QStringList SiteNames() {
        QStringList names;
        for (const cBCStation& s : *g_BCStations)
            names << s.SiteName();
        return names;
    }
    static QStringList Keys() {
        QStringList keys;
        for (const cBCStation& s : *g_BCStations)
            keys << s.Key();
        return keys;
    }
    // The pointer leads into the list and is valid until cleanup() frees it; nullptr means that no
    // such site was read.
    static const cBCStation* Find(const QString& site) {
        for (const cBCStation& s : *g_BCStations)
            if (s.SiteName() == site) return &s;
        return nullptr;
    }

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        QVERIFY(m_Dir.isValid());
        // XYZ is not among these, which is why warnsAboutSuspectValues() expects it to be reported
        // as suspect.
        for (const char* code : {"F", "G", "HOL", "IRL"}) {
            auto country = std::make_shared<cCoordinatedCountry>();
            country->setCountry(QLatin1String(code));
            m_Catalogue.Add(country, QLatin1String(code));
        }
    }
    void init() {
        TestSupport::ResetGlobals();
        m_Stations = TestSupport::NumberedStations();
        // Set after the reset, which could otherwise clear it again.
        g_CoordinatedCountries = &m_Catalogue;
    }
    void cleanup() {
        // The reset comes before the list is freed, so it runs while the objects that globals may
        // refer to still exist.
        TestSupport::ResetGlobals();
        m_Stations.reset();
    }

    void readsEveryRowWithAFrequency() {
        RecordingMainServices services;
        QCOMPARE(MakeDatabase(), QString());
        QVERIFY(mSbsDatabase::ImportSbsDatabase(DatabasePath()));
        QCOMPARE(SiteNames(), (QStringList{"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO"}));
        // Skipped rows use no key.
        QCOMPARE(Keys(), (QStringList{"ID:0", "ID:1", "ID:2", "ID:3", "ID:4"}));
        QCOMPARE(services.Status, QStringLiteral("Database query returned 5 valid record(s)"));
        QVERIFY(services.Statuses.contains(QStringLiteral("Reading record: 1")));
        // Needs no null check, since the comparison of site names above has shown that ECHO is
        // there. Only the start is compared, because the date after it is not fixed by the test.
        QVERIFY(Find(QStringLiteral("ECHO"))
                    ->ImportSource()
                    .startsWith(QStringLiteral("SBS database: 'sbs.accdb'  dated: ")));
    }

    void mapsColumns_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("expected");
        const auto row = [](const char* site, const char* property, const QVariant& expected) {
            QTest::addRow("%s %s", site, property)
                << QString::fromLatin1(site) << QString::fromLatin1(property) << expected;
        };
        row("ALPHA", "Frequency", 98.5);
        row("ALPHA", "Bandwidth", 300.0);
        row("ALPHA", "UpdateCode", "A");
        row("ALPHA", "AssignmentStatus", basRecorded);
        row("ALPHA", "RecordType", srtInternational);
        row("ALPHA", "Source", sdsSBS);
        row("ALPHA", "Selected", true);
        row("ALPHA", "Polarisation", bcpMixed);
        row("ALPHA", "TotalERP", 20.0);
        row("ALPHA", "ERPH", 17.0);
        row("ALPHA", "ERPV", 17.0);
        row("ALPHA", "Apertures", 1);
        row("ALPHA", "VrpMax", 8);
        row("ALPHA", "Operational", 1);
        row("ALPHA", "Administration", "G");
        // Stored as g beside administration G. The case is kept, and as ALPHA draws no warning
        // about Admin and Country, the two are compared without regard to case.
        row("ALPHA", "Country", "g");
        row("ALPHA", "SiteAltitude", 250.0);
        row("ALPHA", "AntennaHeight", 40.0);
        row("ALPHA", "Latitude", 51.51);
        row("ALPHA", "Longitude", -1.25);
        row("ALPHA", "Comments", "Main site");
        row("ALPHA", "ItuNumber", "084012345");
        row("ALPHA", "state", "NOT");
        row("ALPHA", "EntryDate", "03/02/2001");
        row("ALPHA", "LastModifiedDate", QDateTime(QDate(2004, 5, 6), QTime(0, 0)));
        row("ALPHA", "PLANAPDX", "GE84");
        row("ALPHA", "ST61MIFR", "ST61REF");
        row("ALPHA", "AdministrationReference", "G-ALPHA");
        row("ALPHA", "Restrictions", "09018010");
        // The row also names XYZ and a second f, as the warnings in warnsAboutSuspectValues()
        // show; neither gets into the list.
        row("ALPHA", "CoordinatedCountries", "[F;HOL]");
        row("ALPHA", "ModulationSystem", "4");
        // The index is the bearing divided by 10, so 0, 9 and 18 are 0, 90 and 180 degrees.
        row("ALPHA", "HRPH0", 0.0);
        row("ALPHA", "HRPH9", 3.0);
        row("ALPHA", "HRPH18", 6.0);
        row("ALPHA", "HasVHRP", false);
        row("ALPHA", "EffHgt9", 210.0);
        row("ALPHA", "EffHgtMax", 210.0);
        row("BRAVO", "AssignmentStatus", basSuppressed);
        // Suppressed and yet operational: the values are kept as stored, and the reader warns
        // about the pair.
        row("BRAVO", "Operational", 1);
        row("BRAVO", "Polarisation", bcpHorizontal);
        row("BRAVO", "ERPH", 10.0);
        // A missing power reads as UnsetValue and not as 0, because 0 is a real level in decibels.
        row("BRAVO", "ERPV", UnsetValue);
        row("BRAVO", "Latitude", -51.5);
        row("BRAVO", "Longitude", 0.5);
        row("BRAVO", "Apertures", 2);
        row("BRAVO", "VrpMax", 14);
        row("BRAVO", "EntryDate", "");
        // 30 December 1899 is day zero of Access dates, the date that a stored value of 0 stands
        // for.
        row("BRAVO", "LastModifiedDate", QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
        row("BRAVO", "Restrictions", "");
        row("BRAVO", "CoordinatedCountries", "[IRL]");
        // A vertical mask on a horizontal record. The value is kept, and it is behind BRAVO's
        // warning about polarisation and masks.
        row("BRAVO", "HRPV2", 5.0);
        row("CHARLIE", "AssignmentStatus", basPublished);
        // Operational has three values in these rows, 1, -1 here and 0 for DELTA, so it cannot be
        // treated as a plain yes or no.
        row("CHARLIE", "Operational", -1);
        row("CHARLIE", "Latitude", -52.0);
        row("CHARLIE", "Apertures", 1); // 0 stored reads as the default
        row("CHARLIE", "VrpMax", 14);
        row("DELTA", "Polarisation", bcpNone);
        row("DELTA", "Operational", 0);
        row("DELTA", "AssignmentStatus", basUnknown);
        row("DELTA", "Bandwidth", 1536.0);
        row("DELTA", "TotalERP", UnsetValue);
        row("DELTA", "Restrictions", "045R");
        row("ECHO", "UpdateCode", "");
        row("ECHO", "AssignmentStatus", basUnknown);
        row("ECHO", "Polarisation", bcpVertical);
        row("ECHO", "ERPV", 20.0);
    }
    void mapsColumns() {
        QFETCH(QString, site);
        QFETCH(QString, property);
        QFETCH(QVariant, expected);
        RecordingMainServices services;
        QCOMPARE(MakeDatabase(), QString());
        QVERIFY(mSbsDatabase::ImportSbsDatabase(DatabasePath()));
        const cBCStation* s = Find(site);
        QVERIFY(s);
        // Leads from the property name in the data row to the getter, so one test body covers all
        // the columns. The lambda parameter hides the outer s; the station is handed in at the
        // call below.
        const QHash<QString, std::function<QVariant(const cBCStation&)>> read = {
            {"Frequency", [](auto& s) { return s.Frequency(); }},
            {"Bandwidth", [](auto& s) { return s.Bandwidth(); }},
            {"UpdateCode", [](auto& s) { return s.UpdateCode(); }},
            {"AssignmentStatus", [](auto& s) { return s.AssignmentStatus(); }},
            {"RecordType", [](auto& s) { return s.RecordType(); }},
            {"Source", [](auto& s) { return s.Source(); }},
            {"Selected", [](auto& s) { return s.Selected(); }},
            {"Polarisation", [](auto& s) { return s.Polarisation(); }},
            {"TotalERP", [](auto& s) { return s.TotalERP(); }},
            {"ERPH", [](auto& s) { return s.ERPH(); }},
            {"ERPV", [](auto& s) { return s.ERPV(); }},
            {"Apertures", [](auto& s) { return s.Apertures(); }},
            {"VrpMax", [](auto& s) { return s.VrpMax(); }},
            {"Operational", [](auto& s) { return s.Operational(); }},
            {"Administration", [](auto& s) { return s.Administration(); }},
            {"Country", [](auto& s) { return s.Country(); }},
            {"SiteAltitude", [](auto& s) { return s.SiteAltitude(); }},
            {"AntennaHeight", [](auto& s) { return s.AntennaHeight(); }},
            {"Latitude", [](auto& s) { return s.Latitude(); }},
            {"Longitude", [](auto& s) { return s.Longitude(); }},
            {"Comments", [](auto& s) { return s.Comments(); }},
            {"ItuNumber", [](auto& s) { return s.ItuNumber(); }},
            {"state", [](auto& s) { return s.state(); }},
            {"EntryDate", [](auto& s) { return s.EntryDate(); }},
            {"LastModifiedDate", [](auto& s) { return s.LastModifiedDate(); }},
            {"PLANAPDX", [](auto& s) { return s.PLANAPDX(); }},
            {"ST61MIFR", [](auto& s) { return s.ST61MIFR(); }},
            {"AdministrationReference", [](auto& s) { return s.AdministrationReference(); }},
            {"Restrictions", [](auto& s) { return s.Restrictions(); }},
            {"CoordinatedCountries",
             [](auto& s) { return s.CoordinatedCountriesToString(QStringLiteral(";"), false); }},
            {"ModulationSystem", [](auto& s) { return s.ModulationSystem(); }},
            {"HRPH0", [](auto& s) { return s.HRPH(0); }},
            {"HRPH9", [](auto& s) { return s.HRPH(9); }},
            {"HRPH18", [](auto& s) { return s.HRPH(18); }},
            {"HasVHRP", [](auto& s) { return s.HasVHRP(); }},
            {"HRPV2", [](auto& s) { return s.HRPV(2); }},
            {"EffHgt9", [](auto& s) { return s.EffHgt(9); }},
            {"EffHgtMax", [](auto& s) { return s.EffHgtMax(); }},
        };
        // For an unknown name a const QHash returns an empty std::function, and calling that
        // throws. A misspelt property is therefore stopped here and shown by name.
        QVERIFY2(read.contains(property), qPrintable(property));
        const QVariant actual = read[property](*s);
        // Computed values such as coordinates may differ in the last digits, so doubles get a
        // tolerance. Enumerations, flags, dates and text are compared as strings.
        if (expected.typeId() == QMetaType::Double)
            QVERIFY2(qAbs(actual.toDouble() - expected.toDouble()) < 1e-9,
                     qPrintable(QStringLiteral("%1 != %2").arg(actual.toDouble()).arg(expected.toDouble())));
        else
            QCOMPARE(actual.toString(), expected.toString());
    }

    // Suspect values are warnings about the record, in the order the reader
    // meets them; a repeated coordinated country is one of them.
    void warnsAboutSuspectValues() {
        RecordingMainServices services;
        QCOMPARE(MakeDatabase(), QString());
        QVERIFY(mSbsDatabase::ImportSbsDatabase(DatabasePath()));
        // The number in front is the one in the record's key, so 1 is ID:1, BRAVO. The whole list
        // is compared, so an extra warning, a missing one or a change of order fails. DELTA and
        // ECHO must draw none, even though DELTA has no polarisation.
        QCOMPARE(services.Errors, (QStringList{
                                      "0 (ALPHA 98.5 MHz) - Suspect coordinated country 'XYZ'",
                                      "0 (ALPHA 98.5 MHz) - Duplicate coordinated country 'f'",
                                      "1 (BRAVO 87.5 MHz) - Polarisation and H/V radiation masks are suspect",
                                      "1 (BRAVO 87.5 MHz) - UpdateCode and Operational flag are suspect",
                                      "1 (BRAVO 87.5 MHz) - Admin and Country are suspect",
                                      "2 (CHARLIE 104.0 MHz) - Polarisation and H/V power are suspect",
                                  }));
    }

    void warnsAboutPowersByPolarisation_data() {
        QTest::addColumn<QString>("pol");
        QTest::addColumn<QString>("hpwr");
        QTest::addColumn<QString>("vpwr");
        QTest::addColumn<bool>("warned");
        QTest::newRow("mixed, both") << "M"
                                     << "400"
                                     << "400" << false;
        QTest::newRow("mixed, no vertical") << "M"
                                            << "400"
                                            << "NULL" << true;
        // A stored 0 counts as no vertical power, just like Null in the case before.
        QTest::newRow("mixed, vertical 0") << "M"
                                           << "400"
                                           << "0" << true;
        QTest::newRow("vertical with horizontal") << "V"
                                                  << "400"
                                                  << "400" << true;
        // The lower-case letter must be understood as V; the missing horizontal power is then
        // correct and draws no warning.
        QTest::newRow("vertical alone") << "v"
                                        << "NULL"
                                        << "400" << false;
        QTest::newRow("horizontal with vertical") << "H"
                                                  << "NULL"
                                                  << "400" << true;
        // With no polarisation there is nothing for the powers to contradict.
        QTest::newRow("no polarisation") << "NULL"
                                         << "NULL"
                                         << "400" << false;
    }
    void warnsAboutPowersByPolarisation() {
        QFETCH(QString, pol);
        QFETCH(QString, hpwr);
        QFETCH(QString, vpwr);
        QFETCH(bool, warned);
        RecordingMainServices services;
        // Null must reach SQL as a keyword, since in quotes it would be a text of four letters. A
        // letter such as M needs the quotes, or SQL would take it for a column name. The powers
        // are numbers or NULL and go in unquoted.
        const QString quoted = pol == QLatin1String("NULL") ? pol : u'\'' + pol + u'\'';
        // Just ECHO is left, so the warnings can come only from the values written here.
        QCOMPARE(MakeDatabase(QStringLiteral("DELETE FROM GE84BCPLAN WHERE STATION <> 'ECHO';"
                                             "UPDATE GE84BCPLAN SET POL = %1, HPWR = %2, VPWR = %3;")
                                  .arg(quoted, hpwr, vpwr)),
                 QString());
        QVERIFY(mSbsDatabase::ImportSbsDatabase(DatabasePath()));
        // Filtered by text, so that other warnings about the altered row do not disturb the count.
        QCOMPARE(services.Errors.filter(QStringLiteral("H/V power")).size(), warned ? 1 : 0);
        // The record is read in every case; a warning does not keep it out.
        QCOMPARE(g_BCStations->Count(), 1);
    }

    // The rows of the filter's administrations, by ADMIN without regard to
    // case; a code is a value, never part of the statement.
    void countryFilter_data() {
        QTest::addColumn<QStringList>("filter");
        QTest::addColumn<QStringList>("sites");
        const QStringList all{"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO"};
        // The filter is off in two ways: with an asterisk, or with an empty first code as in the
        // next row.
        QTest::newRow("off") << QStringList{"*"} << all;
        QTest::newRow("empty first code") << QStringList{""} << all;
        QTest::newRow("one code") << QStringList{"G"} << QStringList{"ALPHA", "BRAVO"};
        QTest::newRow("two codes, any case") << QStringList{"irl", "HOL"} << QStringList{"DELTA", "ECHO"};
        QTest::newRow("no match") << QStringList{"XX"} << QStringList{};
        // Joined into the statement as text, this would add a condition that is true for every row
        // and give five records. As a value it equals no ADMIN and gives none.
        QTest::newRow("quotes") << QStringList{"G') OR ('1'='1"} << QStringList{};
    }
    void countryFilter() {
        QFETCH(QStringList, filter);
        QFETCH(QStringList, sites);
        RecordingMainServices services;
        QCOMPARE(MakeDatabase(), QString());
        // Set after init() has reset the globals and before the import, which takes the filter
        // from here.
        g_CountryFilter = filter;
        QVERIFY(mSbsDatabase::ImportSbsDatabase(DatabasePath()));
        QCOMPARE(SiteNames(), sites);
        // The count follows the filter: G alone reports 2 records, and a filter without a match
        // reports 0 and still succeeds.
        QCOMPARE(services.Status,
                 QStringLiteral("Database query returned %1 valid record(s)").arg(sites.size()));
    }

    // A record the distance filter refuses keeps its warnings; the next
    // record gets its key.
    void distanceFilterRefusal() {
        RecordingMainServices services;
        // Returning false refuses the record. It must be set before the import, which asks it
        // about the records it reads.
        services.DistanceFilter = [](cBCStation& s) { return s.SiteName() != QLatin1String("BRAVO"); };
        QCOMPARE(MakeDatabase(), QString());
        QVERIFY(mSbsDatabase::ImportSbsDatabase(DatabasePath()));
        QCOMPARE(SiteNames(), (QStringList{"ALPHA", "CHARLIE", "DELTA", "ECHO"}));
        // BRAVO would have been ID:1. CHARLIE gets that key instead, so the keys have no gap.
        QCOMPARE(Keys(), (QStringList{"ID:0", "ID:1", "ID:2", "ID:3"}));
        // The same three as in warnsAboutSuspectValues(): masks, operational flag and country.
        QCOMPARE(services.Errors.filter(QStringLiteral("BRAVO")).size(), 3);
        // CHARLIE's number is 2 when nothing is refused. It is 1 here, because the number follows
        // the key and not the row.
        QVERIFY(services.Errors.contains(
            QStringLiteral("1 (CHARLIE 104.0 MHz) - Polarisation and H/V power are suspect")));
    }

    void emptyTable() {
        RecordingMainServices services;
        QCOMPARE(MakeDatabase(QStringLiteral("DELETE FROM GE84BCPLAN")), QString());
        QVERIFY(mSbsDatabase::ImportSbsDatabase(DatabasePath()));
        QCOMPARE(g_BCStations->Count(), 0);
        // The whole history is compared, so a status such as Reading record must not appear when
        // there are no rows.
        QCOMPARE(services.Statuses, QStringList{"Database query returned 0 valid record(s)"});
    }

    // A failure ends the import with its step; the records read before it stay.
    void failures_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("sites");
        // Rows are read from ALPHA to ECHO, so the expected sites are those before the altered
        // row. The number that ends the message marks the reader's step: 50 for the missing table,
        // 70 for the station name, 120 and 140 for columns read later.
        QTest::newRow("Null station") << "UPDATE GE84BCPLAN SET STATION = NULL WHERE STATION = 'BRAVO'"
                                      << "Invalid use of Null at line 70" << QStringList{"ALPHA"};
        QTest::newRow("Null site altitude")
            << "UPDATE GE84BCPLAN SET STHT = NULL WHERE STATION = 'CHARLIE'"
            << "Invalid use of Null at line 120" << QStringList{"ALPHA", "BRAVO"};
        QTest::newRow("Null degrees")
            << "UPDATE GE84BCPLAN SET LONG_D = NULL WHERE STATION = 'DELTA'"
            << "Invalid use of Null at line 120" << QStringList{"ALPHA", "BRAVO", "CHARLIE"};
        // SQLite stores such a text even in a numeric column, so the value reaches the reader and
        // fails there, on the very first row.
        QTest::newRow("text for a number") << "UPDATE GE84BCPLAN SET AEHT = 'high' WHERE STATION = 'ALPHA'"
                                           << "Type mismatch at line 120" << QStringList{};
        // The column is missed when it is first used and not when the table is opened, so the step
        // is later than 50. ALPHA is not in the list then: a record that was read halfway is not
        // kept.
        QTest::newRow("missing column")
            << "ALTER TABLE GE84BCPLAN DROP COLUMN MODSYS"
            << "Item cannot be found in the collection corresponding to the requested name or ordinal: "
               "'MODSYS'. at line 140"
            << QStringList{};
        QTest::newRow("missing table") << "DROP TABLE GE84BCPLAN"
                                       << "no such table: GE84BCPLAN at line 50" << QStringList{};
    }
    void failures() {
        QFETCH(QString, sql);
        QFETCH(QString, message);
        QFETCH(QStringList, sites);
        RecordingMainServices services;
        QCOMPARE(MakeDatabase(sql), QString());
        QVERIFY(!mSbsDatabase::ImportSbsDatabase(DatabasePath()));
        // Compared in full, so both the wording and the step number are fixed by the data rows.
        QCOMPARE(services.Status, message);
        QCOMPARE(SiteNames(), sites);
        // The closing count belongs to a completed import, so it must not appear anywhere in the
        // history, even when some records were read.
        QVERIFY(!services.Statuses.join(u'\n').contains(QStringLiteral("Database query returned")));
    }

    void missingFile() {
        RecordingMainServices services;
        // No file of this name is made. The import must fail at step 30, before the step 50 at
        // which a missing table shows.
        QVERIFY(!mSbsDatabase::ImportSbsDatabase(m_Dir.filePath(QStringLiteral("none.accdb"))));
        // Only the step and the file name are checked, which leaves the wording of the error
        // itself open.
        QVERIFY(services.Status.endsWith(QStringLiteral(" at line 30")));
        QVERIFY(services.Status.contains(QStringLiteral("none.accdb")));
    }
};

// Creates a main() without a GUI application, so the tests also run where there is no display. The
// .moc file must be included after the class, since the generated code needs its full definition.
QTEST_GUILESS_MAIN(tst_sbs)
#include "tst_sbs.moc"
