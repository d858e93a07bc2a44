/*
 * Runs the GE84PLN export against a small SQLite database and checks the rows, messages and return
 * value it leaves behind. A typical test builds the database from the SQL fixture, fills the
 * global station list, calls the export, and reads the tables back through its own sqlite3
 * connection. The station list is reached through g_BCStations and is made anew around each test,
 * so nothing added by an earlier test counts. The recording services and the scripted user
 * interface must exist before the export starts, since it is handed just a path and reports to
 * them on its own. Expected keys, counts and column values follow from the records added to the
 * list.
 */
#include "../../platform/tst_dbfixture.h"
#include "RecordingMainServices.h"
#include "ScriptedUserInterface.h"
#include "TestSupport.h"
#include "adapters/databases/mGe84PlnExport.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

// The GE84PLN test-table export into a SQLite file named like the Access
// file it stands for; the tables are read back with sqlite3 itself.
class tst_ge84pln : public QObject {
    Q_OBJECT

private:
    // One directory serves the whole run and is deleted with its contents when the test object
    // goes.
    QTemporaryDir m_Dir;
    // Owns the list that the tests reach through g_BCStations; init() makes a new one and
    // cleanup() frees it.
    std::unique_ptr<cBCStations> m_Stations;

    QString DatabasePath() const { return m_Dir.filePath(QStringLiteral("ge84pln.mdb")); }

    // The fixture, changed by `sql`; empty text on success.
    QString MakeDatabase(const QString& sql = QString()) {
        // A failing QCOMPARE leaves just the function it stands in, so a check here would not end
        // the test. The error goes back as text and the caller compares it with an empty QString.
        QString error = DbFixture::MakeSQLiteFile(QStringLiteral("ge84pln/ge84pln.sql"), DatabasePath());
        if (error.isEmpty() && !sql.isEmpty()) error = Execute(sql);
        return error;
    }
    // sqlite3_exec takes several statements in one string, so a whole trigger definition can be
    // passed as it is. The result is empty on success, else SQLite's own message.
    QString Execute(const QString& sql) const {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(DatabasePath()).constData(), &db);
        char* message = nullptr;
        QString error;
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK)
            error = QString::fromUtf8(message);
        // SQLite allocates the message, so its own function must release it; a null pointer, as
        // after a success, is allowed.
        sqlite3_free(message);
        sqlite3_close(db);
        return error;
    }

    // The rows of a query; Null as an invalid QVariant.
    QList<QVariantList> Rows(const QString& sql) const {
        // A statement that does not prepare, for example on a missing table, gives an empty list,
        // the same as a query without matches. Count() can tell the two apart, because SELECT
        // COUNT(*) returns one row whenever it runs.
        QList<QVariantList> rows;
        sqlite3* db = nullptr;
        // Read-only, so that reading back can neither change the tables nor create a missing file.
        sqlite3_open_v2(QFile::encodeName(DatabasePath()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                QVariantList row;
                for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                    // The type of the stored value picks the QVariant type, as SQLite may hold
                    // different types in one column. It is asked before the value is fetched,
                    // because a converting fetch can leave the type undefined.
                    switch (sqlite3_column_type(stmt, c)) {
                    case SQLITE_NULL:
                        row << QVariant();
                        break;
                    case SQLITE_INTEGER:
                        row << QVariant(qlonglong(sqlite3_column_int64(stmt, c)));
                        break;
                    case SQLITE_FLOAT:
                        row << QVariant(sqlite3_column_double(stmt, c));
                        break;
                    default:
                        row << QVariant(
                            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c))));
                    }
                }
                rows << row;
            }
        }
        // Has no effect on the null statement that a failed prepare leaves. It must come before
        // the close, since sqlite3_close refuses while a statement is open.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return rows;
    }
    // Returns -1 if the query fails, so a missing table cannot pass for an empty one in a check
    // against 0.
    int Count(const QString& table, const QString& where = QString()) const {
        const auto rows = Rows(QStringLiteral("SELECT COUNT(*) FROM ") + table +
                               (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
        return rows.isEmpty() ? -1 : rows[0][0].toInt();
    }
    // Every table's rows as text, to tell whether anything changed.
    QString Dump() const {
        // Sorting by name fixes the order of the tables, and Null is written out so that it
        // differs from an empty text. A dropped table, an extra row or a changed key alters the
        // result.
        QString text;
        for (const auto& table : Rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                     "ORDER BY name"))) {
            text += table[0].toString() + u'\n';
            for (const QVariantList& row : Rows(QStringLiteral("SELECT * FROM ") + table[0].toString())) {
                for (const QVariant& v : row)
                    text += (v.isValid() ? v.toString() : QStringLiteral("NULL")) + u'|';
                text += u'\n';
            }
        }
        return text;
    }

    // Adds a record that qualifies if its frequency does: it is international and temporary here,
    // and records start out selected. The reference returned stays valid because the list shares
    // ownership after the local pointer is gone.
    static cBCStation& Add(const char* site, double frequency) {
        auto s = std::make_shared<cBCStation>();
        s->setSiteName(QLatin1String(site));
        s->setRecordType(srtInternational);
        s->setAssignmentStatus(basTemporary);
        s->setFrequency(frequency);
        s->setAdministration(QStringLiteral("G"));
        s->setCountry(QStringLiteral("G"));
        g_BCStations->Add(s, NextStationKey());
        return *s;
    }

    // Three qualifying records between records that do not qualify.
    static void AddStations() {
        // Each record that does not qualify breaks one condition alone: not selected here, then a
        // frequency above 108, not temporary and not international further down. An export that
        // dropped one of these checks would let exactly one extra record through.
        Add("UNSELECTED", 98.0).setSelected(false);
        cBCStation& alpha = Add("ALPHA", 98.1);
        // Eleven characters, of which the export keeps the first nine: ABCDEFGHI.
        alpha.setAssignmentID(QStringLiteral("ABCDEFGHIJK"));
        alpha.setAdministrationReference(QStringLiteral("G/123"));
        alpha.setEntryDate(QStringLiteral("03/02/2001"));
        alpha.setModulationSystem(QStringLiteral("4"));
        alpha.setAntennaHeight(40);
        alpha.setSiteAltitude(100);
        alpha.setPolarisation(bcpMixed);
        // The powers come out 30 higher, the step from dBkW to dBW: 10 becomes 40, 7 becomes 37
        // and 11.8 becomes 41.8.
        alpha.setERPH(10);
        alpha.setERPV(7);
        alpha.setTotalERP(11.8);
        // West is negative. With zero whole degrees the sign survives in the letter alone: 0
        // degrees, 30 minutes, W. Latitude 0 counts as N.
        alpha.setLongitude(-0.5);
        alpha.setLatitude(0);
        alpha.setComments(QStringLiteral("Test site"));
        // One value per 10 degrees. The V pattern is the H pattern shifted by five, so swapped H
        // and V rows would show. The heights rise to 10 * 35 = 350, which is the maximum expected
        // in eff_hgtmax.
        for (int i = 0; i < 36; ++i) {
            alpha.setHRPH(i, i % 10);
            alpha.setHRPV(i, (i + 5) % 10);
            alpha.setEffHgt(i, 10 * i);
        }
        for (const char* code : {"F", "HOL", "IRL"}) {
            auto country = std::make_shared<cCoordinatedCountry>();
            country->setCountry(QLatin1String(code));
            // F gets another status than HOL and IRL, yet the three exported rows are expected to
            // be alike, so the status must not show in them.
            country->SetStatus(QLatin1String(code[0] == 'F' ? "P" : "R"));
            alpha.CoordinatedCountries().Add(country, QLatin1String(code));
        }
        Add("TOO HIGH", 108.1);
        Add("NOT TEMPORARY", 98.2).setAssignmentStatus(basRecorded);
        Add("NOT INTERNATIONAL", 98.3).setRecordType(srtInUse);
        // 87.5 here and 108 for CHARLIE are limits that still qualify, while 108.1 above does not.
        // BRAVO has a maximum height but no heights or attenuations per bearing.
        cBCStation& bravo = Add("BRAVO", 87.5);
        bravo.setPolarisation(bcpHorizontal);
        bravo.setTotalERP(13);
        bravo.setEffHgtMax(150);
        bravo.setLatitude(51.51);
        bravo.setLongitude(-1.25);
        cBCStation& charlie = Add("CHARLIE", 108);
        charlie.setPolarisation(bcpHorizontal);
        charlie.setInUseDate(QStringLiteral("01/07/2010"));
        // Half the circle is at 0 and half at 6, which makes the pattern directional, so CHARLIE
        // gets diagram rows and BRAVO gets none.
        for (int i = 0; i < 36; ++i)
            charlie.setHRPH(i, i < 18 ? 0 : 6);
    }

    static QStringList RecordTexts() {
        QStringList texts;
        for (const cBCStation& s : *g_BCStations)
            texts << s.StationToString(false);
        return texts;
    }

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        // A failure in initTestCase() keeps the test functions from running, so a missing
        // directory is reported once and not by each of them.
        QVERIFY(m_Dir.isValid());
    }
    void init() {
        // The reset comes first, so that it cannot undo what NumberedStations() sets up for this
        // test.
        TestSupport::ResetGlobals();
        m_Stations = TestSupport::NumberedStations();
    }
    void cleanup() {
        // The globals are reset while the list they may refer to still exists; the list is freed
        // after that.
        TestSupport::ResetGlobals();
        m_Stations.reset();
    }

    void exportsQualifyingRecords() {
        RecordingMainServices services;
        ScriptedUserInterface ui;
        QCOMPARE(MakeDatabase(), QString());
        AddStations();
        QVERIFY(mGe84PlnExport::ExportGe84PlnDatabase(DatabasePath()));
        QCOMPARE(services.Status, QStringLiteral("Exported 3 record(s) to database"));
        QVERIFY(services.Statuses.contains(QStringLiteral("Exporting record: 1")));
        QVERIFY(services.Errors.isEmpty());
        QVERIFY(ui.Messages.isEmpty());

        const auto terra = Rows(QStringLiteral("SELECT terrakey, site_name FROM test_fmtv_terra"));
        QCOMPARE(terra.size(), 3);
        const QStringList sites{"ALPHA", "BRAVO", "CHARLIE"};
        for (int i = 0; i < 3; ++i) {
            // Keys count exported records, not places in the list: BRAVO is the sixth record added
            // but gets 990000002.
            QCOMPARE(terra[i][0].toLongLong(), 990000001LL + i);
            QCOMPARE(terra[i][1].toString(), sites[i]);
            QCOMPARE(Count(QStringLiteral("test_fmtv_ant_hgt"),
                           QStringLiteral("terrakey = %1").arg(990000001 + i)),
                     36);
        }
        // 36 rows for each of three records, whether or not heights were set.
        QCOMPARE(Count(QStringLiteral("test_fmtv_ant_hgt")), 108);
        // Mixed and directional: H and V per bearing; horizontal: H only;
        // not directional: none.
        QCOMPARE(Count(QStringLiteral("test_fmtv_ant_diag"), QStringLiteral("terrakey = 990000001")), 72);
        QCOMPARE(Count(QStringLiteral("test_fmtv_ant_diag"), QStringLiteral("terrakey = 990000002")), 0);
        QCOMPARE(Count(QStringLiteral("test_fmtv_ant_diag"),
                       QStringLiteral("terrakey = 990000003 AND polar = 'H'")),
                 36);
        QCOMPARE(Count(QStringLiteral("test_fmtv_ant_diag")), 108);
        QCOMPARE(Rows(QStringLiteral("SELECT adm, coord_prov, coord_st, src_status, decl_affct FROM "
                                     "test_fmtv_coord WHERE terrakey = 990000001")),
                 (QList<QVariantList>{{"F", "COORD", "NOT COORDINATED", "ITU", "ITU"},
                                      {"HOL", "COORD", "NOT COORDINATED", "ITU", "ITU"},
                                      {"IRL", "COORD", "NOT COORDINATED", "ITU", "ITU"}}));
        QCOMPARE(Count(QStringLiteral("test_fmtv_coord")), 3);
        // Nothing is written to op_prd, yet the export needs the table:
        // failureLeavesTablesAsTheyWere() drops it and expects an error.
        QCOMPARE(Count(QStringLiteral("test_fmtv_op_prd")), 0);
    }

    void terraColumns_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("expected"); // invalid: Null
        // Names each case after its site and column. The QVariant can hold text, a number or
        // nothing, and terraColumns() picks the comparison from that.
        const auto row = [](const char* site, const char* column, const QVariant& expected) {
            QTest::addRow("%s %s", site, column)
                << QString::fromLatin1(site) << QString::fromLatin1(column) << expected;
        };
        const QVariant null;
        row("ALPHA", "intent", "ADD");
        row("ALPHA", "fragment", "GE84");
        row("ALPHA", "assgn_id", "ABCDEFGHI");
        row("ALPHA", "adm_ref_id", "G/123");
        row("ALPHA", "notice_typ", "T01");
        row("ALPHA", "adm", "G");
        row("ALPHA", "ctry", "G");
        row("ALPHA", "addr_code", "A");
        row("ALPHA", "freq_assgn", 98.1);
        // Day, month and year keep their order; just the slashes become dashes.
        row("ALPHA", "d_adm_ntc", "03-02-2001");
        row("ALPHA", "d_inuse", null);
        row("ALPHA", "stn_cls", "BC");
        row("ALPHA", "tran_sys", "4");
        row("ALPHA", "bdwdth", 300.0);
        row("ALPHA", "hgt_agl", 40.0);
        row("ALPHA", "eff_hgtmax", 350.0);
        row("ALPHA", "erp_dbw", 41.8);
        row("ALPHA", "erp_h_dbw", 40.0);
        row("ALPHA", "erp_v_dbw", 37.0);
        row("ALPHA", "polar", "M");
        row("ALPHA", "ant_dir", "D");
        row("ALPHA", "long_deg", 0);
        row("ALPHA", "long_ew", "W");
        row("ALPHA", "long_min", 30);
        row("ALPHA", "long_sec", 0);
        row("ALPHA", "lat_deg", 0);
        row("ALPHA", "lat_ns", "N");
        row("ALPHA", "lat_min", 0);
        // The radian and decimal columns keep the sign, while the degree columns hold magnitudes
        // beside a letter.
        row("ALPHA", "long_rdn", -0.5 * M_PI / 180);
        row("ALPHA", "lat_rdn", 0.0);
        row("ALPHA", "long_dec", -0.5);
        row("ALPHA", "site_alt", 100.0);
        row("ALPHA", "is_notice", "TRUE");
        row("ALPHA", "remarks", "Test site");
        // Unset values are Null, never -9999 or -9969.
        row("BRAVO", "erp_dbw", 43.0);
        row("BRAVO", "erp_h_dbw", null);
        row("BRAVO", "erp_v_dbw", null);
        row("BRAVO", "eff_hgtmax", 150.0);
        row("BRAVO", "hgt_agl", null);
        row("BRAVO", "site_alt", null);
        row("BRAVO", "d_adm_ntc", null);
        row("BRAVO", "polar", "H");
        row("BRAVO", "ant_dir", "ND");
        // 51.51 degrees: 0.51 * 60 is 30.6, so 30 minutes, and 0.6 * 60 gives 36 seconds.
        row("BRAVO", "lat_deg", 51);
        row("BRAVO", "lat_min", 30);
        row("BRAVO", "lat_sec", 36);
        row("BRAVO", "long_deg", 1);
        row("BRAVO", "long_min", 15);
        row("BRAVO", "long_ew", "W");
        row("CHARLIE", "freq_assgn", 108.0);
        row("CHARLIE", "erp_dbw", null);
        row("CHARLIE", "eff_hgtmax", null);
        row("CHARLIE", "d_inuse", "01-07-2010");
        row("CHARLIE", "ant_dir", "D");
    }
    void terraColumns() {
        QFETCH(QString, site);
        QFETCH(QString, column);
        QFETCH(QVariant, expected);
        RecordingMainServices services;
        ScriptedUserInterface ui;
        QCOMPARE(MakeDatabase(), QString());
        AddStations();
        QVERIFY(mGe84PlnExport::ExportGe84PlnDatabase(DatabasePath()));
        // A column name that does not exist makes the query fail and return no rows, which the
        // size check reports.
        const auto rows =
            Rows(QStringLiteral("SELECT %1 FROM test_fmtv_terra WHERE site_name = '%2'").arg(column, site));
        QCOMPARE(rows.size(), 1);
        const QVariant actual = rows[0][0];
        // Null is told from a value by validity. Doubles get a tolerance because of the conversion
        // to radians. The rest compares as text, so 30 matches whether SQLite stored it as an
        // integer or as a real number.
        if (!expected.isValid())
            QVERIFY2(!actual.isValid(), qPrintable(actual.toString()));
        else if (expected.typeId() == QMetaType::Double)
            QVERIFY2(std::abs(actual.toDouble() - expected.toDouble()) < 1e-9, qPrintable(actual.toString()));
        else
            QCOMPARE(actual.toString(), expected.toString());
    }

    void antennaRows() {
        RecordingMainServices services;
        ScriptedUserInterface ui;
        QCOMPARE(MakeDatabase(), QString());
        AddStations();
        QVERIFY(mGe84PlnExport::ExportGe84PlnDatabase(DatabasePath()));
        const auto heights =
            Rows(QStringLiteral("SELECT azm, eff_hgt FROM test_fmtv_ant_hgt WHERE terrakey = 990000001"));
        QCOMPARE(heights.size(), 36);
        for (int i = 0; i < 36; ++i) {
            QCOMPARE(heights[i][0].toInt(), 10 * i);
            QCOMPARE(heights[i][1].toDouble(), 10.0 * i);
        }
        // Unset heights are Null.
        QCOMPARE(Count(QStringLiteral("test_fmtv_ant_hgt"),
                       QStringLiteral("terrakey = 990000002 AND eff_hgt IS NULL")),
                 36);
        const auto diagram = Rows(
            QStringLiteral("SELECT azm, polar, attn FROM test_fmtv_ant_diag WHERE terrakey = 990000001"));
        QCOMPARE(diagram.size(), 72);
        // H and V alternate within a bearing. By the formulas in AddStations(), bearing 0 has 0
        // and 5, bearing 10 has 1 and 6, and the last V value is (35 + 5) % 10 = 0.
        QCOMPARE(diagram.mid(0, 4),
                 (QList<QVariantList>{{0LL, "H", 0.0}, {0LL, "V", 5.0}, {10LL, "H", 1.0}, {10LL, "V", 6.0}}));
        QCOMPARE(diagram.last(), (QVariantList{350LL, "V", 0.0}));
    }

    // An export reads the records and changes none of them: a record without
    // heights per bearing keeps its maximum effective height.
    void recordsAreOnlyRead() {
        RecordingMainServices services;
        ScriptedUserInterface ui;
        QCOMPARE(MakeDatabase(), QString());
        AddStations();
        const QStringList before = RecordTexts();
        QVERIFY(mGe84PlnExport::ExportGe84PlnDatabase(DatabasePath()));
        QCOMPARE(RecordTexts(), before);
        // ID:5 is BRAVO, the sixth record added with keys counted from 0. An export that worked
        // out the maximum again from its unset heights and stored it would lose the 150.
        QCOMPARE(g_BCStations->Item(QStringLiteral("ID:5")).EffHgtMax(), 150.0);
    }

    void nothingQualifies_data() {
        QTest::addColumn<bool>("selectedOne");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("none selected") << false << QStringList{};
        QTest::newRow("selected, not temporary")
            << true << QStringList{"Mark the assignments as international and temporary."};
    }
    void nothingQualifies() {
        QFETCH(bool, selectedOne);
        QFETCH(QStringList, messages);
        RecordingMainServices services;
        ScriptedUserInterface ui;
        QCOMPARE(MakeDatabase(), QString());
        // ALPHA has the right status but is not selected, and BRAVO is not temporary, so neither
        // qualifies. The two cases differ just in the selection of BRAVO, which decides whether
        // the user gets the hint.
        Add("ALPHA", 98.1).setSelected(false);
        Add("BRAVO", 98.2).setAssignmentStatus(basRecorded);
        // A number counts places from 1, so this is BRAVO; a text, as in recordsAreOnlyRead(), is
        // a key.
        g_BCStations->Item(2).setSelected(selectedOne);
        QVERIFY(mGe84PlnExport::ExportGe84PlnDatabase(DatabasePath()));
        QCOMPARE(services.Status, QStringLiteral("Exported 0 record(s) to database"));
        QCOMPARE(ui.Messages, messages);
        if (!messages.isEmpty()) {
            QCOMPARE(ui.Titles, QStringList{"GE84PLN export"});
            QCOMPARE(ui.Icons, QList<IUserInterface::Icon>{IUserInterface::Icon::Warning});
        }
        // An export with nothing to write still succeeds and must leave all five tables empty.
        for (const char* table : {"terra", "ant_diag", "ant_hgt", "coord", "op_prd"})
            QCOMPARE(Count(QStringLiteral("test_fmtv_") + QLatin1String(table)), 0);
    }

    void secondExportReplacesTheFirst() {
        RecordingMainServices services;
        ScriptedUserInterface ui;
        QCOMPARE(MakeDatabase(), QString());
        AddStations();
        QVERIFY(mGe84PlnExport::ExportGe84PlnDatabase(DatabasePath()));
        const QString first = Dump();
        QVERIFY(mGe84PlnExport::ExportGe84PlnDatabase(DatabasePath()));
        // If the old rows stayed, terra would hold six rows after the second run instead of three.
        QCOMPARE(Dump(), first);
        QCOMPARE(Rows(QStringLiteral("SELECT MIN(terrakey) FROM test_fmtv_terra"))[0][0].toLongLong(),
                 990000001LL);
    }

    // A failure anywhere rolls the whole run back.
    void failureLeavesTablesAsTheyWere_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        // The number that ends the message marks the step the export had reached: 20 here, and 70
        // for the missing terra column.
        QTest::newRow("missing table") << "DROP TABLE test_fmtv_op_prd"
                                       << "no such table: test_fmtv_op_prd at line 20";
        QTest::newRow("missing column")
            << "ALTER TABLE test_fmtv_terra DROP COLUMN remarks"
            << "Item cannot be found in the collection corresponding to the requested name or ordinal: "
               "'remarks'. at line 70";
        // ABORT undoes just the refused statement, so rows written earlier disappear only if the
        // export itself rolls back. ALPHA is the one record with coordinated countries, so it sets
        // off this trigger.
        QTest::newRow("row refused") << "CREATE TRIGGER refuse BEFORE INSERT ON test_fmtv_coord "
                                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"
                                     << "refused";
        // 990000003 is CHARLIE, the last record, and 350 its last bearing, so the failure comes as
        // late as the height rows allow.
        QTest::newRow("last row refused")
            << "CREATE TRIGGER refuse BEFORE INSERT ON test_fmtv_ant_hgt WHEN NEW.terrakey = 990000003 "
               "AND NEW.azm = 350 BEGIN SELECT RAISE(ABORT, 'refused'); END"
            << "refused";
    }
    void failureLeavesTablesAsTheyWere() {
        QFETCH(QString, sql);
        QFETCH(QString, message);
        RecordingMainServices services;
        ScriptedUserInterface ui;
        QCOMPARE(MakeDatabase(sql), QString());
        AddStations();
        // Taken after `sql` has run, so a dropped table or column is part of the expected state.
        const QString before = Dump();
        // OLD comes from the fixture. Without earlier content, an export that emptied the tables
        // and then failed could still match the dump.
        QVERIFY(before.contains(QStringLiteral("OLD")));
        QVERIFY(!mGe84PlnExport::ExportGe84PlnDatabase(DatabasePath()));
        QCOMPARE(Dump(), before);
        // Compared by its start, because the trigger cases give just SQLite's text; the next check
        // asks for a step number in every case.
        QVERIFY2(services.Status.startsWith(message), qPrintable(services.Status));
        QVERIFY(services.Status.contains(QStringLiteral(" at line ")));
        QCOMPARE(services.Errors, QStringList{services.Status});
        QVERIFY(ui.Messages.isEmpty());
    }

    void accessFileRefused() {
        const QString sample = DbFixture::AccessSamplesFolder() + QStringLiteral("/ASample.accdb");
        if (!QFile::exists(sample))
            QSKIP(qPrintable(
                QStringLiteral("Access samples not found at %1").arg(DbFixture::AccessSamplesFolder())));
        // The export gets a copy, so the sample itself stays as it is. QFile::copy does not
        // overwrite, hence the removal first.
        const QString path = m_Dir.filePath(QStringLiteral("refused.accdb"));
        QFile::remove(path);
        QVERIFY(QFile::copy(sample, path));
        const QByteArray bytes = TestSupport::ReadBytes(path);
        RecordingMainServices services;
        ScriptedUserInterface ui;
        AddStations();
        QVERIFY(!mGe84PlnExport::ExportGe84PlnDatabase(path));
        QCOMPARE(
            services.Status,
            QStringLiteral("Access database files can only be read on this system. Use a SQLite database "
                           "file (*.db3) to write. at line 10"));
        QCOMPARE(TestSupport::ReadBytes(path), bytes);
    }
};

// Runs on QCoreApplication, so no display is needed. The moc output included next is required
// because the Q_OBJECT class is declared in a .cpp file, and Qt Test finds the slots through it.
QTEST_GUILESS_MAIN(tst_ge84pln)
#include "tst_ge84pln.moc"
