/*
 * Runs the FM/TV and LF/MF imports on small SQLite files and checks the records they leave in
 * g_BCStations, the texts they report and two text helpers. One database is made at the start and
 * shared by the tests that read it unchanged; the failure tests make a damaged copy. An import
 * takes its countries from g_CountryFilter and adds to g_BCStations, so both are set afresh before
 * a test or data row runs. A RecordingMainServices must exist before the import, because the test
 * reads the status and error texts from it afterwards.
 */
#include "../../platform/tst_dbfixture.h"
#include "RecordingMainServices.h"
#include "ScriptedUserInterface.h"
#include "TestSupport.h"
#include "adapters/databases/mBrificDatabase.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sqlite3.h>

using namespace mBrificDatabase;

// The BRIFIC readers on a SQLite database made from brific.sql: the rows
// each menu code selects, the values of a record and its detail tables,
// Null values, skipped detail rows, failures and the status texts.
class tst_brific : public QObject {
    Q_OBJECT

private:
    // Holds the databases made here and deletes them when the test object goes.
    QTemporaryDir m_Dir;
    // The unchanged fixture. Tests that need other data must call MakeDatabase with another name,
    // or later tests would read their changes.
    QString m_Path;
    // Owns the station collection of the running test or data row.
    std::unique_ptr<cBCStations> m_Stations;

    // The fixture as a new database, then the extra statements run on it.
    QString MakeDatabase(const QString& name, const QByteArray& extra = {}) {
        // The failure tests pass the same name for each data row, so they rely on getting a new
        // file and not the one damaged by the row before.
        const QString path = m_Dir.filePath(name);
        // An empty text means success; otherwise it is the reason. QVERIFY cannot be used in this
        // function, because it returns without a value on failure, so qFatal ends the run.
        const QString made = DbFixture::MakeSQLiteFile(QStringLiteral("brific/brific.sql"), path);
        if (!made.isEmpty()) qFatal("%s", qPrintable(made));
        if (!extra.isEmpty()) {
            sqlite3* db = nullptr;
            sqlite3_open(QFile::encodeName(path).constData(), &db);
            char* error = nullptr;
            // Runs the statements in order and stops at the first that fails. A mistyped change
            // ends the run here, so it cannot pass for the import failure a test expects.
            if (sqlite3_exec(db, extra.constData(), nullptr, nullptr, &error) != SQLITE_OK)
                qFatal("%s", error);
            // Closed before the path is handed out, so the import does not meet a second open
            // connection to the file.
            sqlite3_close(db);
        }
        return path;
    }

    // The ids in collection order, so comparing with this list also checks the order of the
    // records. Item counts from 1.
    static QStringList Ids() {
        QStringList ids;
        for (int i = 1; i <= g_BCStations->Count(); ++i)
            ids << g_BCStations->Item(i).AssignmentID();
        return ids;
    }

    // Searches from the start and returns a reference into the collection. An unknown id ends the
    // run, as there is no record to refer to.
    static cBCStation& ById(const QString& id) {
        for (int i = 1; i <= g_BCStations->Count(); ++i)
            if (g_BCStations->Item(i).AssignmentID() == id) return g_BCStations->Item(i);
        qFatal("no record %s", qPrintable(id));
    }

    // The start of the import source text. The date follows the short format of the machine's
    // locale, so it is built here rather than written out. What follows "imported by: " is not
    // fixed, so callers compare with startsWith.
    static QString Circular() {
        return QStringLiteral("BRIFIC circular: 2850 published: ") +
               QLocale().toString(QDate(2017, 8, 1), QLocale::ShortFormat) + QStringLiteral(" imported by: ");
    }

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        QVERIFY(m_Dir.isValid());
        // Needs the folder checked above. A failed QVERIFY returns at once, so no file is made in
        // a missing folder.
        m_Path = MakeDatabase(QStringLiteral("brific.db3"));
    }
    // Qt Test calls this before each data row as well as each plain test, so records and filters
    // do not carry over between rows.
    void init() {
        TestSupport::ResetGlobals();
        m_Stations = TestSupport::NumberedStations();
        // The default filter. A test for other countries replaces it before its import.
        g_CountryFilter = QStringList{QStringLiteral("F"), QStringLiteral("D")};
    }
    // Globals are reset before the collection is freed, so that none of them is left referring to
    // a deleted object.
    void cleanup() {
        TestSupport::ResetGlobals();
        m_Stations.reset();
    }

    // The number at the start of a row name is the menu code; limits, fragment and station class
    // are the arguments for it. An empty station class does not restrict the rows.
    void dispatcherCodesSelectTheirRows_data() {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<QString>("stationClass");
        QTest::addColumn<QStringList>("countries");
        QTest::addColumn<QStringList>("ids");
        const QStringList fd{"F", "D"};
        // Both limits included; other intents, fragments and countries left
        // out; letter case ignored ("ge84", "recorded", "d").
        QTest::newRow("2 GE84") << 87.5 << 108.0 << "GE84"
                                << "" << fd << QStringList{"1", "2", "3", "19"};
        QTest::newRow("3 GE89 VHF") << 47.0 << 240.0 << "GE89"
                                    << "" << fd << QStringList{"7"};
        QTest::newRow("4 GE89 UHF") << 470.0 << 962.0 << "GE89"
                                    << "" << fd << QStringList{"8"};
        // Same limits as GE89 UHF above, or overlapping ones for VHF, so it is the fragment that
        // tells record 8 from 10 and 7 from 9.
        QTest::newRow("5 GE06A VHF") << 170.0 << 240.0 << "GE06A"
                                     << "" << fd << QStringList{"9"};
        QTest::newRow("6 GE06A UHF") << 470.0 << 962.0 << "GE06A"
                                     << "" << fd << QStringList{"10"};
        // This row and the next differ in station class alone: BC gives record 11 and BT gives
        // record 12.
        QTest::newRow("7 GE06D DAB") << 170.0 << 240.0 << "GE06D"
                                     << "BC" << fd << QStringList{"11"};
        QTest::newRow("8 GE06D DTV VHF") << 170.0 << 240.0 << "GE06D"
                                         << "BT" << fd << QStringList{"12"};
        // The upper limit is 862 here but 962 for the GE89 and GE06A UHF rows.
        QTest::newRow("9 GE06D DTV UHF") << 470.0 << 862.0 << "GE06D"
                                         << "BT" << fd << QStringList{"13"};
        QTest::newRow("102 notified FM") << 87.5 << 108.0 << "NTFD_RR"
                                         << "" << fd << QStringList{"15"};
        QTest::newRow("107 notified DAB") << 170.0 << 240.0 << "NTFD_RR"
                                          << "BC" << fd << QStringList{"16"};
        QTest::newRow("108 notified DTV VHF") << 170.0 << 240.0 << "NTFD_RR"
                                              << "BT" << fd << QStringList{"17"};
        QTest::newRow("109 notified DTV UHF") << 470.0 << 862.0 << "NTFD_RR"
                                              << "BT" << fd << QStringList{"18"};
        // The entry "*" switches the country filter off. Twelve records come back instead of the
        // four for F and D; 204 is still absent because it belongs to the NTFD_RR fragment.
        QTest::newRow("filter off") << 87.5 << 108.0 << "GE84"
                                    << "" << QStringList{"*"}
                                    << QStringList{"1",   "2",   "3",   "6",   "19",  "A100",
                                                   "200", "201", "202", "203", "300", "301"};
        // D alone accounts for records 2 and 19. Were the second entry joined into the SQL text,
        // its OR condition would hold for every row and more ids would appear.
        QTest::newRow("country codes are values, not SQL")
            << 87.5 << 108.0 << "GE84"
            << "" << QStringList{"D", "X') OR ('1'='1"} << QStringList{"2", "19"};
        // Finding nothing counts as success: the import returns true and reports 0 records.
        QTest::newRow("no row") << 87.5 << 108.0 << "GE84"
                                << "" << QStringList{"XYZ"} << QStringList{};
    }
    void dispatcherCodesSelectTheirRows() {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(QString, fragment);
        QFETCH(QString, stationClass);
        QFETCH(QStringList, countries);
        QFETCH(QStringList, ids);
        RecordingMainServices services;
        // Replaces the filter set in init, so it has to come before the import.
        g_CountryFilter = countries;
        QVERIFY(ImportBrificFmTvDatabase(m_Path, low, high, fragment, stationClass));
        // Compared as lists, so a right set of records in the wrong order fails too.
        QCOMPARE(Ids(), ids);
        QCOMPARE(services.Status,
                 QStringLiteral("Database query returned %1 valid record(s)").arg(ids.size()));
        // Only the rows of the skipped details warn.
        QCOMPARE(services.Errors.size(), ids.contains(QStringLiteral("301")) ? 2 : 0);
    }

    // With no fragment given, the exact pair of limits decides: 170 to 240 and 470 to 962 give
    // GE06D, and the other pairs tested give GE84. A given fragment is returned as it is.
    void planFragment_data() {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("fragment");
        QTest::newRow("VHF band III") << 170.0 << 240.0 << ""
                                      << "GE06D";
        QTest::newRow("UHF") << 470.0 << 962.0 << ""
                             << "GE06D";
        QTest::newRow("other VHF limits") << 174.0 << 230.0 << ""
                                          << "GE84";
        // 470 to 862 is the range used for digital TV in the menu rows above, yet it falls to GE84
        // here. A caller with these limits must therefore pass GE06D or NTFD_RR itself.
        QTest::newRow("other UHF limits") << 470.0 << 862.0 << ""
                                          << "GE84";
        QTest::newRow("given") << 170.0 << 240.0 << "GE06A"
                               << "GE06A";
    }
    void planFragment() {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(QString, given);
        QFETCH(QString, fragment);
        QCOMPARE(PlanFragment(low, high, given), fragment);
    }

    // The unit letter stands in place of the decimal point and trailing zeros are dropped, so 6.5
    // kHz becomes 6K5 and 7000 kHz becomes 7M. The emission class is appended unchanged.
    void designators_data() {
        QTest::addColumn<double>("bandwidth");
        QTest::addColumn<QString>("designator");
        QTest::newRow("200 kHz") << 200.0 << "200KF8E";
        // 1536 kHz is 1.536 MHz, rounded to two decimals as 1.54 and written 1M54.
        QTest::newRow("1536 kHz") << 1536.0 << "1M54F8E";
        QTest::newRow("7000 kHz") << 7000.0 << "7MF8E";
        QTest::newRow("6.5 kHz") << 6.5 << "6K5F8E";
        // The unit is chosen before rounding: 999.6 is below 1000, so it stays in kHz and rounds
        // to 1000K, not 1M.
        QTest::newRow("999.6 kHz rounds up") << 999.6 << "1000KF8E";
        QTest::newRow("9 kHz") << 9.0 << "9KF8E";
        QTest::newRow("10 kHz") << 10.0 << "10KF8E";
    }
    void designators() {
        QFETCH(double, bandwidth);
        QFETCH(QString, designator);
        QCOMPARE(EmissionDesignator(bandwidth, QStringLiteral("F8E")), designator);
    }

    // Every value of an assignment and its detail tables.
    void fmTvRecord() {
        RecordingMainServices services;
        // Country Z has one GE84 record in this band, so the values below belong to a known row.
        g_CountryFilter = QStringList{QStringLiteral("Z")};
        QVERIFY(ImportBrificFmTvDatabase(m_Path, 87.5, 108, QStringLiteral("GE84"), QString()));
        QCOMPARE(g_BCStations->Count(), 1);
        const cBCStation& s = g_BCStations->Item(1);
        // Keys count from 0 although Item counts from 1.
        QCOMPARE(s.Key(), QStringLiteral("ID:0"));
        QCOMPARE(s.AssignmentID(), QStringLiteral("A100"));
        QCOMPARE(s.AdministrationReference(), QStringLiteral("Z-7"));
        // Administration and country differ in this record, so a mix-up of the two columns would
        // show.
        QCOMPARE(s.Administration(), QStringLiteral("ZZ"));
        QCOMPARE(s.Country(), QStringLiteral("Z"));
        QCOMPARE(s.SiteName(), QStringLiteral("Hilltop"));
        QCOMPARE(s.Frequency(), 89.3);
        // The sign covers degrees, minutes and seconds together: -(1 + 0.5 + 0.01) is -1.51.
        // Applying it to the degrees alone would give -0.49.
        QCOMPARE(s.Longitude(), -(1 + 30 / 60.0 + 36 / 3600.0));
        QCOMPARE(s.Latitude(), -(51 + 2 / 60.0 + 3 / 3600.0));
        QCOMPARE(s.TotalERP(), 20.0);
        QCOMPARE(s.ERPH(), 17.0);
        QCOMPARE(s.ERPV(), 17.0);
        // QCOMPARE needs the same type on both sides, so the enumerator is cast to int.
        QCOMPARE(s.Polarisation(), int(bcpMixed));
        QCOMPARE(s.SiteAltitude(), 210.0);
        QCOMPARE(s.AntennaHeight(), 45.0);
        QCOMPARE(s.Bandwidth(), 200.0);
        // The bandwidth of 200 kHz gives 200K, and the emission class F8EHF follows it.
        QCOMPARE(s.EmissionDesignator(), QStringLiteral("200KF8EHF"));
        QCOMPARE(s.UpdateCode(), QStringLiteral("M"));
        QCOMPARE(s.AssignmentStatus(), int(basPublished));
        QCOMPARE(s.Operational(), -1);
        QCOMPARE(s.RecordType(), int(srtInternational));
        QCOMPARE(s.PLANAPDX(), QStringLiteral("1"));
        QCOMPARE(s.Source(), int(sdsBRIFIC));
        // Entry and in-use dates are kept as text with the day first, while the modification date
        // below is a QDateTime at midnight.
        QCOMPARE(s.EntryDate(), QStringLiteral("31/12/1999"));
        QCOMPARE(s.InUseDate(), QStringLiteral("15/01/2000"));
        QCOMPARE(s.LastModifiedDate(), QDateTime(QDate(2010, 6, 30), QTime(0, 0)));
        QVERIFY2(s.ImportSource().startsWith(Circular()), qPrintable(s.ImportSource()));
        QCOMPARE(s.Comments(), QStringLiteral("second remark"));

        // Diagram bearings 0 and 5 fill element 0, 15 and 25 element 2 (halves
        // to even), 350 element 35; 355 and a polarisation X are left out.
        QCOMPARE(s.HRPH(0), 4.0);
        QCOMPARE(s.HRPV(2), 6.0);
        QCOMPARE(s.HRPH(35), 10.0);
        // A diagram element that no row filled reads 0, whereas a height element without a row
        // reads UnsetValue.
        QCOMPARE(s.HRPH(4), 0.0);
        QCOMPARE(s.EffHgt(0), 150.0);
        QCOMPARE(s.EffHgt(1), 200.0);
        // Higher than the 250 expected as the maximum below, which shows that the maximum is not
        // worked out from the elements.
        QCOMPARE(s.EffHgt(35), 275.0);
        QCOMPARE(s.EffHgt(2), UnsetValue);
        QCOMPARE(s.EffHgtMax(), 250.0); // the column replaces the largest height

        // One entry per administration, in the order of their first rows:
        // completed stays completed and an objection stays.
        QCOMPARE(s.CoordinatedCountriesToString(QStringLiteral(","), true),
                 QStringLiteral("[F=R,G=A,HOL=P,I=R]"));
        // The diagram row at 355 is left out silently. A height at the same bearing does give a
        // warning, as unusableDetailsSkipped checks.
        QCOMPARE(services.Errors, QStringList());
    }

    // Without a polarisation in the table, it follows from the powers present: one power gives its
    // own direction, both give mixed and none gives bcpNone. A missing power stays UnsetValue and
    // is not turned into 0.
    void nullVariants_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("polarisation");
        QTest::addColumn<double>("erpH");
        QTest::addColumn<double>("erpV");
        QTest::addColumn<QString>("designator");
        QTest::addColumn<double>("height");
        QTest::addColumn<QString>("inUse");
        QTest::addColumn<bool>("updated");
        // Record 200 also lacks the emission class and the heights. Its designator is the
        // bandwidth part alone, 180K.
        QTest::newRow("Null polarisation, horizontal power only")
            << "200" << int(bcpHorizontal) << -20.0 << UnsetValue << "180K" << UnsetValue << "" << false;
        QTest::newRow("empty polarisation, vertical power only")
            << "201" << int(bcpVertical) << UnsetValue << -20.0 << "180KF3E" << 2.0 << "05/05/2005" << true;
        QTest::newRow("both powers") << "202" << int(bcpMixed) << -20.0 << -20.0 << "180KF3E" << 2.0 << ""
                                     << false;
        QTest::newRow("no power") << "203" << int(bcpNone) << UnsetValue << UnsetValue << "180KF3E" << 2.0
                                  << "" << false;
    }
    void nullVariants() {
        QFETCH(QString, id);
        QFETCH(int, polarisation);
        QFETCH(double, erpH);
        QFETCH(double, erpV);
        QFETCH(QString, designator);
        QFETCH(double, height);
        QFETCH(QString, inUse);
        QFETCH(bool, updated);
        RecordingMainServices services;
        g_CountryFilter = QStringList{QStringLiteral("NUL")};
        QVERIFY(ImportBrificFmTvDatabase(m_Path, 87.5, 108, QStringLiteral("GE84"), QString()));
        // The import brings in the whole NUL group each time; the data row picks its record by id.
        const cBCStation& s = ById(id);
        QCOMPARE(s.Polarisation(), polarisation);
        QCOMPARE(s.ERPH(), erpH);
        QCOMPARE(s.ERPV(), erpV);
        QCOMPARE(s.EmissionDesignator(), designator);
        QCOMPARE(s.AntennaHeight(), height);
        // Record 200 has none of the three heights. The others have 1, 2 and 3, distinct values
        // that would reveal swapped columns, so the expected antenna height decides the other two.
        QCOMPARE(s.SiteAltitude(), height == UnsetValue ? UnsetValue : 1.0);
        QCOMPARE(s.EffHgtMax(), height == UnsetValue ? UnsetValue : 3.0);
        QCOMPARE(s.InUseDate(), inUse);
        // A new cBCStation supplies the date that stands for "not set", so the test does not
        // depend on what that date is.
        QCOMPARE(s.LastModifiedDate() != cBCStation().LastModifiedDate(), updated);
        // 48.25 is 48 degrees 15 minutes. Record 201 alone adds 30 seconds, giving about 48.2583;
        // for the others the seconds count as 0.
        QCOMPARE(s.Latitude(), 48.25 + (id == "201" ? 30 / 3600.0 : 0));
    }

    // Same band and country as nullVariants, but the fragment NTFD_RR selects record 204 and
    // leaves 200 to 203 out.
    void notifiedFragment() {
        RecordingMainServices services;
        g_CountryFilter = QStringList{QStringLiteral("NUL")};
        QVERIFY(ImportBrificFmTvDatabase(m_Path, 87.5, 108, QStringLiteral("NTFD_RR"), QString()));
        QCOMPARE(Ids(), QStringList{"204"});
        const cBCStation& s = ById(QStringLiteral("204"));
        QCOMPARE(s.UpdateCode(), QString());
        // The GE84 record in fmTvRecord has basPublished and -1 for these two values.
        QCOMPARE(s.AssignmentStatus(), int(basNotified));
        QCOMPARE(s.Operational(), 1);
        QCOMPARE(s.Polarisation(), int(bcpVertical));
    }

    // A height at bearing 355 and a bandwidth of 0 are skipped with a warning
    // naming the record; the import goes on.
    void unusableDetailsSkipped() {
        RecordingMainServices services;
        g_CountryFilter = QStringList{QStringLiteral("Q")};
        QVERIFY(ImportBrificFmTvDatabase(m_Path, 87.5, 108, QStringLiteral("GE84"), QString()));
        // The extra parentheses keep the commas of the brace list from splitting the macro's
        // arguments.
        QCOMPARE(Ids(), (QStringList{"300", "301"}));
        // The usable heights of the record are kept, and the maximum of 300 is again not the
        // largest element.
        const cBCStation& bearing = ById(QStringLiteral("300"));
        QCOMPARE(bearing.EffHgt(0), 120.0);
        QCOMPARE(bearing.EffHgt(1), 140.0);
        QCOMPARE(bearing.EffHgtMax(), 300.0);
        const cBCStation& narrow = ById(QStringLiteral("301"));
        QCOMPARE(narrow.Bandwidth(), 300.0); // the band's default stays
        // The default bandwidth of 300 is not used for a designator, which stays empty.
        QCOMPARE(narrow.EmissionDesignator(), QString());
        // The leading number is the record's index from 0, followed by site name and frequency.
        // The texts are compared whole, so a change of wording must be made here too.
        QCOMPARE(services.Errors,
                 (QStringList{
                     "0 (Bearing 104.8 MHz) - Effective antenna height at bearing 355 skipped (terrakey 300)",
                     "1 (Narrow 105.1 MHz) - Bandwidth of 0 kHz skipped (terrakey 301)"}));
        // A skipped detail does not make its record invalid, so both still count.
        QCOMPARE(services.Status, QStringLiteral("Database query returned 2 valid record(s)"));
    }

    void progressTexts() {
        RecordingMainServices services;
        // Returning false refuses a record. Of the four records 1, 2, 3 and 19, this drops 2.
        services.DistanceFilter = [](cBCStation& s) { return s.AssignmentID() != QLatin1String("2"); };
        QVERIFY(ImportBrificFmTvDatabase(m_Path, 87.5, 108, QStringLiteral("GE84"), QString()));
        // The detail tables are read for the whole selection before the first record is built. The
        // failure tests rely on this order when they expect 0 records.
        QCOMPARE(services.Statuses.mid(0, 6),
                 (QStringList{"Enumerating terrakeys", "Reading antenna masks", "Reading antenna heights",
                              "Reading coordination data", "Reading remarks data",
                              "Reading record with index: 0"}));
        QCOMPARE(services.Status, QStringLiteral("Database query returned 3 valid record(s)"));
        // The refused record used no key.
        QCOMPARE(Ids(), (QStringList{"1", "3", "19"}));
        // Keys are given out on acceptance: records 1, 3 and 19 get ID:0, ID:1 and ID:2, without a
        // gap for 2.
        QCOMPARE(g_BCStations->Item(3).Key(), QStringLiteral("ID:2"));

        // An empty result reads no detail table.
        services.Statuses.clear();
        g_CountryFilter = QStringList{QStringLiteral("XYZ")};
        QVERIFY(ImportBrificFmTvDatabase(m_Path, 87.5, 108, QStringLiteral("GE84"), QString()));
        QCOMPARE(services.Statuses,
                 (QStringList{"Enumerating terrakeys", "Database query returned 0 valid record(s)"}));
    }

    // Each row damages a new copy of the fixture. An empty report means the import should succeed;
    // "added" is the number of records in the collection afterwards.
    void failures_data() {
        QTest::addColumn<QByteArray>("change");
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("added");
        QTest::newRow("no circ table") << QByteArray("DROP TABLE circ") << "no such table: circ" << 0;
        // The table exists but has no row, so reading the circular fails for want of a current
        // record rather than with an SQL error.
        QTest::newRow("empty circ table")
            << QByteArray("DELETE FROM circ")
            << "Either BOF or EOF is True, or the current record has been deleted. Requested operation "
               "requires a current record."
            << 0;
        QTest::newRow("no detail table")
            << QByteArray("DROP TABLE fmtv_rmks") << "no such table: fmtv_rmks" << 0;
        // The height table can still be queried; the failure comes when the column is looked up by
        // name in the result.
        QTest::newRow("missing column") << QByteArray("ALTER TABLE fmtv_ant_hgt DROP COLUMN eff_hgt")
                                        << "Item cannot be found in the collection corresponding to the "
                                           "requested name or ordinal: 'eff_hgt'."
                                        << 0;
        // A failure in the second pass keeps the records added before it.
        QTest::newRow("Null power") << QByteArray("UPDATE fmtv_terra SET erp_dbw = NULL WHERE terrakey = 3")
                                    << "Invalid use of Null" << 2;
        // Records are built in the order 1, 2, 3, 19, so a failure at 2 leaves one and the failure
        // at 3 above leaves two.
        QTest::newRow("text for a number")
            << QByteArray("UPDATE fmtv_terra SET erp_dbw = 'strong' WHERE terrakey = 2") << "Type mismatch"
            << 1;
        // Text that holds a number, even with blanks around it, does not stop the import, so all
        // four records arrive.
        QTest::newRow("number as text")
            << QByteArray("UPDATE fmtv_terra SET erp_dbw = ' 42 ' WHERE terrakey = 2") << "" << 4;
        // Detail tables are read first, so bad text there stops the import before any record is
        // added.
        QTest::newRow("text in a detail number")
            << QByteArray("UPDATE fmtv_ant_diag SET attn = 'strong' WHERE terrakey = 1") << "Type mismatch"
            << 0;
        // Null ends the import, unlike a bandwidth of 0, which is skipped with a warning. Record 1
        // is the first, so nothing was added before it.
        QTest::newRow("Null bandwidth")
            << QByteArray("UPDATE fmtv_terra SET bdwdth = NULL WHERE terrakey = 1") << "Invalid use of Null"
            << 0;
    }
    void failures() {
        QFETCH(QByteArray, change);
        QFETCH(QString, report);
        QFETCH(int, added);
        RecordingMainServices services;
        const QString path = MakeDatabase(QStringLiteral("changed.db3"), change);
        QCOMPARE(ImportBrificFmTvDatabase(path, 87.5, 108, QStringLiteral("GE84"), QString()),
                 report.isEmpty());
        QCOMPARE(g_BCStations->Count(), added);
        if (!report.isEmpty()) {
            // A failure is reported twice, as the last status text and as the one error, with the
            // same wording.
            QCOMPARE(services.Status, report);
            QCOMPARE(services.Errors, QStringList{report});
        }
    }

    // The file extension, in either letter case, decides which driver the message names. The step
    // is the number the LF/MF reader adds to its error text, 40 for Access and 60 for SQLite.
    void driverMessage_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("step");
        const QString access = "Please install and configure a driver for Microsoft Access (see help)";
        QTest::newRow("Access") << "missing.accdb" << access << 40;
        QTest::newRow("Access, old") << "missing.MDB" << access << 40;
        QTest::newRow("SQLite") << "missing.db3"
                                << "Please install and configure a driver for SQLite (see help)" << 60;
    }
    void driverMessage() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(int, step);
        RecordingMainServices services;
        ScriptedUserInterface ui;
        // The LF/MF reader must run first, because the list of errors below is compared in this
        // order.
        QVERIFY(!ImportBrificLfMfDatabase(m_Dir.filePath(name)));
        QCOMPARE(ui.Messages, QStringList{message});
        QVERIFY(
            !ImportBrificFmTvDatabase(m_Dir.filePath(name), 87.5, 108, QStringLiteral("GE84"), QString()));
        // Each reader shows the message once, so the second call adds the same text again.
        QCOMPARE(ui.Messages, (QStringList{message, message}));
        // The description alone; the LF/MF reader adds its step.
        const QString description = QStringLiteral("Could not find file '%1'.").arg(m_Dir.filePath(name));
        QCOMPARE(services.Errors,
                 (QStringList{description + QStringLiteral(" at line %1").arg(step), description}));
    }

    void lfMfRecords() {
        RecordingMainServices services;
        QVERIFY(ImportBrificLfMfDatabase(m_Path));
        // The filter from init holds F and D, which leaves out record 3.
        QCOMPARE(Ids(), (QStringList{"1", "2", "6"}));

        const cBCStation& allouis = ById(QStringLiteral("1"));
        QCOMPARE(allouis.Frequency(), 1.215); // kHz in the table
        QCOMPARE(allouis.SiteName(), QStringLiteral("Allouis"));
        QCOMPARE(allouis.ERPV(), -30.0);
        QCOMPARE(allouis.ERPH(), -20.0);
        // The two powers are added as ratios, not as decibels: 0.001 + 0.01 is 0.011, which is
        // -19.59 dB and is rounded to -19.6.
        QCOMPARE(allouis.TotalERP(), -19.6); // derived by the record
        QCOMPARE(allouis.Bandwidth(), 9.0);  // the last row stands
        QCOMPARE(allouis.AntennaHeight(), 1.0);
        QCOMPARE(allouis.EmissionDesignator(), QStringLiteral("9KA3EGN"));
        // Test points are joined by "|" and their values by commas.
        QCOMPARE(allouis.AuxiliaryString(),
                 QStringLiteral("Day_45,45,100,Eu = 60 (Groundwave),10|Night_90,90,50,Eu = 70 (Skywave),10"));
        QCOMPARE(allouis.CoordinatedCountriesToString(QStringLiteral(","), true),
                 QStringLiteral("[D=R,SUI=P]"));
        QCOMPARE(allouis.Comments(), QStringLiteral("day and night"));
        QCOMPARE(allouis.UpdateCode(), QString());
        QCOMPARE(allouis.AssignmentStatus(), int(basRecorded));
        QCOMPARE(allouis.Operational(), -1);
        QCOMPARE(allouis.RecordType(), int(srtInternational));
        QCOMPARE(allouis.PLANAPDX(), QStringLiteral("1"));
        QCOMPARE(allouis.Source(), int(sdsBRIFIC));
        // Both powers are set, yet no polarisation is derived from them. The FM/TV reader makes
        // this bcpMixed.
        QCOMPARE(allouis.Polarisation(), int(bcpNone));
        QCOMPARE(allouis.InUseDate(), QString());
        QCOMPARE(allouis.EntryDate(), QStringLiteral("03/02/2001"));
        QVERIFY(allouis.ImportSource().startsWith(Circular()));

        // A period other than day or night sets no power; its bandwidth of 0
        // is skipped.
        const cBCStation& felsberg = ById(QStringLiteral("2"));
        QCOMPARE(felsberg.Frequency(), 0.183);
        QCOMPARE(felsberg.UpdateCode(), QStringLiteral("A"));
        QCOMPARE(felsberg.ERPH(), -10.0);
        QCOMPARE(felsberg.ERPV(), UnsetValue);
        QCOMPARE(felsberg.Bandwidth(), 9.0);
        // No emission class is present, so the designator ends after the bandwidth.
        QCOMPARE(felsberg.EmissionDesignator(), QStringLiteral("9K"));
        QCOMPARE(felsberg.AntennaHeight(), 90.0);
        // Missing values leave their places empty between the commas, so the values after them
        // keep their positions.
        QCOMPARE(felsberg.AuxiliaryString(), QStringLiteral("Night_,,12.5,Eu =  (Skywave),10"));
        QCOMPARE(felsberg.Comments(), QStringLiteral("two"));

        // Without operating characteristics: no band default at 531 kHz.
        const cBCStation& bare = ById(QStringLiteral("6"));
        QCOMPARE(bare.Frequency(), 0.531);
        // A bandwidth that was never read is 0 here, while the antenna height below is UnsetValue.
        QCOMPARE(bare.Bandwidth(), 0.0);
        QCOMPARE(bare.EmissionDesignator(), QString());
        QCOMPARE(bare.AntennaHeight(), UnsetValue);

        // The frequency is shown with one decimal, so 0.183 MHz appears as 0.2. The index 1 is the
        // second record, counted from 0.
        QCOMPARE(services.Errors,
                 QStringList{"1 (Felsberg 0.2 MHz) - Bandwidth of 0 kHz skipped (terrakey 2)"});
        // As with FM/TV, the detail tables come before the records, but with operating data and
        // test points in place of masks and heights.
        QCOMPARE(
            services.Statuses.mid(0, 5),
            (QStringList{"Enumerating terrakeys", "Reading operating charateristics",
                         "Reading coordination data", "Reading test point data", "Reading remarks data"}));
        QCOMPARE(services.Status, QStringLiteral("Database query returned 3 valid record(s)"));
    }

    void lfMfFilter() {
        RecordingMainServices services;
        g_CountryFilter = QStringList{QStringLiteral("*")};
        QVERIFY(ImportBrificLfMfDatabase(m_Path));
        // With the filter off, record 3 joins the three that F and D select.
        QCOMPARE(Ids(), (QStringList{"1", "2", "3", "6"}));
    }

    // The LF/MF reader ends its error text with the number of the step that failed, and the rows
    // compare it exactly. Renumbering the steps in the reader means changing these texts as well.
    void lfMfFailures_data() {
        QTest::addColumn<QByteArray>("change");
        QTest::addColumn<QString>("report");
        QTest::newRow("no circ table") << QByteArray("DROP TABLE circ") << "no such table: circ at line 240";
        // The day and night powers fail at different steps, 510 and 530, so the two rows show that
        // each period is read by its own branch.
        QTest::newRow("Null day power")
            << QByteArray("UPDATE lfmf_oper_r13 SET pwr_dbw = NULL WHERE op_prd_cde = 'HJ'")
            << "Invalid use of Null at line 510";
        QTest::newRow("Null night power")
            << QByteArray("UPDATE lfmf_oper_r13 SET pwr_dbw = NULL WHERE op_prd_cde = 'HN'")
            << "Invalid use of Null at line 530";
        QTest::newRow("Null frequency")
            << QByteArray("UPDATE lfmf_terra SET freq_assgn = NULL WHERE terrakey = 2")
            << "Invalid use of Null at line 1270";
    }
    void lfMfFailures() {
        QFETCH(QByteArray, change);
        QFETCH(QString, report);
        RecordingMainServices services;
        // A Null in a needed value makes the whole import return false, with one error reported.
        QVERIFY(!ImportBrificLfMfDatabase(MakeDatabase(QStringLiteral("changed.db3"), change)));
        QCOMPARE(services.Errors, QStringList{report});
    }
};

// Runs without a display, as no GUI application object is made. The moc file has to be included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_brific)
#include "tst_brific.moc"
