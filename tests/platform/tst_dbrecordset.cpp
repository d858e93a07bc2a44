/*
 * Runs the same checks on a record set over two routes to one SQLite file, the direct one and the
 * one through ODBC, and expects the same results except for twin rows without a key. AddRoutes
 * supplies the route and OpenDb turns it into a connection. The file is rebuilt before every data
 * row, so a test may change it freely and can rely on 5 rows in items and 3 in STATION2. Tests of
 * writing read the data back with a new query, often over a new connection, to see what was stored
 * and not what the record set remembers.
 */
#include "TestSupport.h"
#include "platform/DbError.h"
#include "platform/cConnection.h"
#include "platform/cRecordset.h"
#include "tst_dbfixture.h"

#include <QTemporaryDir>
#include <QtTest>

// Every record-set operation on a SQLite file, once opened directly and once
// through unixODBC with the SQLite ODBC driver.
class tst_dbrecordset : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_Dir;
    QString m_Path;

    // The column name "odbc" is what the tests fetch. A new route added here reaches the tests
    // that take their data from this function, but not filter, which builds its own rows.
    static void AddRoutes() {
        QTest::addColumn<bool>("odbc");
        QTest::newRow("sqlite") << false;
        QTest::newRow("odbc") << true;
    }

    void OpenDb(cConnection& cn, bool odbc) {
        // Must come before Open, which chooses the route. The connection text is the same for
        // both.
        cn.setForceOdbc(odbc);
        cn.Open(QStringLiteral("DRIVER=SQLite3 ODBC Driver;Database=") + m_Path);
        QCOMPARE(cn.State(), int(cConnection::adStateOpen));
    }

    // Reads from the current row to the end and leaves the record set there, so it gives the full
    // list only when called on the first row. The id column has to be among the fields.
    static QList<int> Ids(cRecordset& rs) {
        QList<int> ids;
        while (!rs.Eof()) {
            ids.append(rs.Value(QStringLiteral("id")).toInt());
            rs.MoveNext();
        }
        return ids;
    }

    // Gives the number of the DbError thrown by f, or 0 when f returns normally. Exceptions of
    // other types pass through and fail the test.
    static long ErrorNumber(const std::function<void()>& f) {
        try {
            f();
        } catch (const DbError& e) {
            return e.Number();
        }
        return 0;
    }

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        QVERIFY(m_Dir.isValid());
        m_Path = m_Dir.filePath(QStringLiteral("recordset.db3"));
    }

    // Qt calls this before every data row of a test, not once per test. MakeSQLiteFile removes the
    // old file first and returns an empty text on success, which makes the comparison with
    // QString() the check for errors.
    void init() { QCOMPARE(DbFixture::MakeSQLiteFile(QStringLiteral("recordset.sql"), m_Path), QString()); }

    void countAndWalk_data() { AddRoutes(); }
    void countAndWalk() {
        QFETCH(bool, odbc);
        cConnection cn;
        OpenDb(cn, odbc);
        cRecordset rs;
        // BETWEEN includes its ends: rows 1 and 5 have exactly 87.5 and belong to the result,
        // while row 2 with 108 falls outside.
        rs.Open(QStringLiteral("SELECT * FROM [items] WHERE [freq] BETWEEN 87.5 AND 100"), cn,
                cRecordset::adOpenStatic, cRecordset::adLockReadOnly);
        QCOMPARE(rs.State(), int(cRecordset::adStateOpen));
        // The count is known before the first row is read.
        QCOMPARE(rs.RecordCount(), 3L);
        QVERIFY(!rs.Bof());
        QCOMPARE(Ids(rs), QList<int>({1, 4, 5}));
        QVERIFY(rs.Eof());
        // The first step past the last row reaches Eof without an error. One more step, or reading
        // a value there, is an error.
        QCOMPARE(ErrorNumber([&] { rs.MoveNext(); }), DbError::NoCurrentRecord);
        QCOMPARE(ErrorNumber([&] { rs.Value(QStringLiteral("id")); }), DbError::NoCurrentRecord);
        // Eof is no dead end: MoveFirst makes the first row current again.
        rs.MoveFirst();
        QCOMPARE(rs.Value(QStringLiteral("id")).toInt(), 1);
        rs.Close();
        QCOMPARE(rs.State(), int(cRecordset::adStateClosed));

        rs.Open(QStringLiteral("SELECT * FROM [items] WHERE [id] > 100"), cn);
        QCOMPARE(rs.RecordCount(), 0L);
        QVERIFY(rs.Eof());
        // An empty result is before its first and behind its last row at once.
        QVERIFY(rs.Bof());

        // Opened again without a Close in between. The column of an aggregate has no simple name,
        // so it is read by position.
        rs.Open(QStringLiteral("SELECT MAX([id]) FROM [items]"), cn);
        QCOMPARE(rs.Value(0).toInt(), 5);
    }

    void fieldsAndValues_data() { AddRoutes(); }
    void fieldsAndValues() {
        QFETCH(bool, odbc);
        cConnection cn;
        OpenDb(cn, odbc);
        cRecordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [items] ORDER BY [id]"), cn);
        QCOMPARE(rs.FieldNames(), QStringList({"id", "name", "freq", "code", "d_rcv", "flag", "note"}));
        QCOMPARE(rs.FieldCount(), 7);
        QCOMPARE(rs.FieldName(3), QStringLiteral("code"));
        // Field names are found without regard to case, while FieldNames gives them as the table
        // spells them.
        QVERIFY(rs.HasField(QStringLiteral("D_RCV")));
        QVERIFY(!rs.HasField(QStringLiteral("missing")));
        QCOMPARE(rs.Value(QStringLiteral("NAME")), rs.Value(QStringLiteral("name")));
        QCOMPARE(rs.Value(QStringLiteral("Name")).toString(), QStringLiteral("Alpha"));
        QCOMPARE(rs.Value(QStringLiteral("freq")).toDouble(), 87.5);
        QCOMPARE(rs.Value(QStringLiteral("d_rcv")).toDate(), QDate(2021, 12, 2));
        QCOMPARE(rs.Value(QStringLiteral("flag")).toBool(), true);
        QCOMPARE(ErrorNumber([&] { rs.Value(QStringLiteral("missing")); }), DbError::ItemNotFound);
        // Positions count from 0, so 7 is one past the last of the 7 fields.
        QCOMPARE(ErrorNumber([&] { rs.FieldName(7); }), DbError::ItemNotFound);

        rs.MoveNext(); // 2: empty note, time of day kept
        QCOMPARE(rs.Value(QStringLiteral("d_rcv")).toDateTime(),
                 QDateTime(QDate(1999, 1, 31), QTime(13, 45, 10)));
        // QString() equals an empty text in QCOMPARE, so this check alone shows that the note is
        // empty and not Null.
        QVERIFY(!cRecordset::IsNull(rs.Value(QStringLiteral("note"))));
        QCOMPARE(rs.Value(QStringLiteral("note")).toString(), QString());
        QCOMPARE(rs.Value(QStringLiteral("flag")).toBool(), false);

        rs.MoveNext(); // 3: Nulls and a zero
        QVERIFY(cRecordset::IsNull(rs.Value(QStringLiteral("d_rcv"))));
        QVERIFY(cRecordset::IsNull(rs.Value(QStringLiteral("flag"))));
        QVERIFY(cRecordset::IsNull(rs.Value(QStringLiteral("note"))));
        // Guards the other direction: a stored zero must not be taken for Null.
        QVERIFY(!cRecordset::IsNull(rs.Value(QStringLiteral("freq"))));
        QCOMPARE(rs.Value(QStringLiteral("freq")).toDouble(), 0.0);
    }

    // The 19 cases are run on both routes, which gives 38 rows. The id lists are in ascending
    // order because filter opens the table sorted by id.
    void filter_data() {
        QTest::addColumn<bool>("odbc");
        QTest::addColumn<QString>("criteria");
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<long>("error");
        // error is 0 for criteria that are accepted. Otherwise it is the expected DbError number,
        // and ids is left empty because it isn't compared.
        struct Case {
            const char* name;
            const char* criteria;
            QList<int> ids;
            long error;
        };
        const Case cases[] = {
            {"text", "[code] = 'GE84'", {1, 2, 4}, 0},
            {"text ignores case", "[CODE] = 'GE06D'", {3}, 0},
            {"bare column name", "code = 'NTFD_RR'", {5}, 0},
            {"number", "[freq] = 87.5", {1, 5}, 0},
            {"whole number", "[freq] = 108", {2}, 0},
            {"two terms", "[code] = 'GE84' AND [freq] = 87.5", {1}, 0},
            {"terms in other order", "[freq] = 87.5 and [code] = 'ge84'", {1}, 0},
            {"doubled quote", "[name] = 'O''Brien'", {4}, 0},
            {"empty text", "[name] = ''", {5}, 0},
            {"no match", "[code] = 'GE75'", {}, 0},
            {"null never matches", "[note] = 'null'", {}, 0},
            {"null never matches an empty text", "[note] = ''", {2}, 0},
            {"null never matches a zero", "[flag] = 0", {2, 5}, 0},
            {"null date never matches an empty text", "[d_rcv] = ''", {}, 0},
            {"removed", "", {1, 2, 3, 4, 5}, 0},
            {"unknown column", "[nothing] = 'x'", {}, DbError::ItemNotFound},
            {"not an equality", "[freq] > 90", {}, DbError::WrongArguments},
            {"unclosed quote", "[code] = 'GE84", {}, DbError::WrongArguments},
            {"OR is not supported", "[code] = 'GE84' OR [id] = 3", {}, DbError::WrongArguments},
        };
        for (bool odbc : {false, true})
            for (const Case& c : cases)
                QTest::addRow("%s: %s", odbc ? "odbc" : "sqlite", c.name)
                    << odbc << QString::fromLatin1(c.criteria) << c.ids << c.error;
    }
    void filter() {
        QFETCH(bool, odbc);
        QFETCH(QString, criteria);
        QFETCH(QList<int>, ids);
        QFETCH(long, error);
        cConnection cn;
        OpenDb(cn, odbc);
        cRecordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [items] ORDER BY [id]"), cn);
        // The new filter has to replace this one and not narrow it. For [freq] = 87.5 rows 1 and 5
        // are expected, and narrowing row 3 would give none.
        rs.setFilter(QStringLiteral("[id] = 3")); // a filter in force before
        const long thrown = ErrorNumber([&] { rs.setFilter(criteria); });
        QCOMPARE(thrown, error);
        // After a refusal the test ends: which rows the record set then shows is left open.
        if (error) return;
        QCOMPARE(rs.Filter(), criteria);
        QCOMPARE(rs.RecordCount(), long(ids.size()));
        // A filter with matches puts the record set on the first of them, which the walk in Ids
        // relies on.
        QCOMPARE(rs.Eof(), ids.isEmpty());
        QCOMPARE(Ids(rs), ids);
    }

    void filterFollowsChangedRows_data() { AddRoutes(); }
    void filterFollowsChangedRows() {
        QFETCH(bool, odbc);
        cConnection cn;
        OpenDb(cn, odbc);
        cRecordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [STATION2]"), cn, cRecordset::adOpenStatic,
                cRecordset::adLockOptimistic);
        rs.setFilter(QStringLiteral("[CALL_SIGN] = 'ID:2'"));
        QCOMPARE(rs.RecordCount(), 1L);
        rs.setValue(QStringLiteral("CALL_SIGN"), QStringLiteral("ID:9"));
        // Filtering again stores the change first and sees it.
        rs.setFilter(QStringLiteral("[CALL_SIGN] = 'ID:2'"));
        // Row ID:2 has become ID:9 before the criteria are applied, so nothing matches any more.
        QCOMPARE(rs.RecordCount(), 0L);
        rs.setFilter(QStringLiteral("[CALL_SIGN] = 'ID:9'"));
        QCOMPARE(rs.RecordCount(), 1L);
        QCOMPARE(rs.Value(QStringLiteral("ADDRESS")).toString(), QStringLiteral("Crystal Palace"));
        // A new row is found by the next filter.
        rs.AddNew();
        // Added while the filter on ID:9 is in force, and given a call sign that matches it as
        // well.
        rs.setValue(QStringLiteral("CALL_SIGN"), QStringLiteral("ID:9"));
        rs.setValue(QStringLiteral("ADDRESS"), QStringLiteral("Second"));
        rs.setFilter(QStringLiteral("[CALL_SIGN] = 'ID:9'"));
        QCOMPARE(rs.RecordCount(), 2L);
        // The older row still comes first, and the new one follows it.
        QCOMPARE(rs.Value(QStringLiteral("ADDRESS")).toString(), QStringLiteral("Crystal Palace"));
        rs.setFilter(QString());
        // The 3 rows of the fixture and the new one. An empty text removes the filter.
        QCOMPARE(rs.RecordCount(), 4L);
        rs.Close();

        // A new query shows that both changes reached the database and not just the rows in
        // memory.
        rs.Open(QStringLiteral("SELECT * FROM [STATION2] WHERE [CALL_SIGN] = 'ID:9'"), cn);
        QCOMPARE(rs.RecordCount(), 2L);
    }

    void addNewAndUpdate_data() { AddRoutes(); }
    void addNewAndUpdate() {
        QFETCH(bool, odbc);
        {
            // The inner block destroys this record set and connection before the second pair is
            // opened, so what follows can only come from the file.
            cConnection cn;
            OpenDb(cn, odbc);
            cRecordset rs;
            rs.setCursorLocation(cRecordset::adUseClient);
            rs.Open(QStringLiteral("SELECT * FROM [items]"), cn, cRecordset::adOpenStatic,
                    cRecordset::adLockOptimistic);
            rs.AddNew();
            // The new row counts at once, before it has values or is stored: 5 and 1 make 6.
            QCOMPARE(rs.RecordCount(), 6L);
            rs.setValue(QStringLiteral("ID"), 6);
            rs.setValue(QStringLiteral("name"), QStringLiteral("Delta"));
            rs.setValue(QStringLiteral("freq"), double(101.25));
            // Written as Null on purpose, unlike note, which isn't set at all and therefore gets
            // the default of the table.
            rs.setValue(QStringLiteral("code"), QVariant()); // Null
            rs.setValue(QStringLiteral("flag"), true);
            rs.setValue(QStringLiteral("d_rcv"), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
            // A value that is still pending can already be read back.
            QCOMPARE(rs.Value(QStringLiteral("name")).toString(), QStringLiteral("Delta"));
            rs.Update();
            QVERIFY(!rs.EditPending());

            // Values of each kind into an existing row.
            rs.MoveFirst();
            // 0.5 has an exact binary form, so nothing is lost on the way from float to double and
            // back from the file.
            rs.setValue(QStringLiteral("freq"), float(0.5f));
            // A number written to a column that otherwise holds text has to come back as the same
            // number, sign included.
            rs.setValue(QStringLiteral("name"), QVariant::fromValue<short>(-123));
            rs.setValue(QStringLiteral("note"), QVariant());
            rs.Update();
        }
        cConnection cn;
        OpenDb(cn, odbc);
        cRecordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [items] ORDER BY [id]"), cn);
        QCOMPARE(rs.RecordCount(), 6L);
        QCOMPARE(rs.Value(QStringLiteral("freq")).toDouble(), 0.5);
        QCOMPARE(rs.Value(QStringLiteral("name")).toInt(), -123);
        QVERIFY(cRecordset::IsNull(rs.Value(QStringLiteral("note"))));
        rs.setFilter(QStringLiteral("[id] = 6"));
        QCOMPARE(rs.Value(QStringLiteral("name")).toString(), QStringLiteral("Delta"));
        QCOMPARE(rs.Value(QStringLiteral("freq")).toDouble(), 101.25);
        QVERIFY(cRecordset::IsNull(rs.Value(QStringLiteral("code"))));
        QCOMPARE(rs.Value(QStringLiteral("flag")).toBool(), true);
        QCOMPARE(rs.Value(QStringLiteral("d_rcv")).toDate(), QDate(2024, 2, 29));
        // The column not written has the table's default.
        QCOMPARE(rs.Value(QStringLiteral("note")).toString(), QStringLiteral("none"));
    }

    void changesStoredOnMove_data() { AddRoutes(); }
    void changesStoredOnMove() {
        QFETCH(bool, odbc);
        {
            cConnection cn;
            OpenDb(cn, odbc);
            cRecordset rs;
            rs.Open(QStringLiteral("SELECT * FROM [STATION2]"), cn, cRecordset::adOpenStatic,
                    cRecordset::adLockOptimistic);
            // Open has made the first row current, so no move is needed before the first change.
            rs.setValue(QStringLiteral("Address"), QStringLiteral("moved on")); // row 1, stored by MoveNext
            rs.MoveNext();
            rs.setValue(QStringLiteral("Address"), QStringLiteral("filtered")); // row 2, stored by the filter
            // The pending change is stored to row 2 first. Only then does the filter make row 3
            // current.
            rs.setFilter(QStringLiteral("[CALL_SIGN] = 'ID:3'"));
            rs.setValue(QStringLiteral("Address"), QStringLiteral("added")); // row 3, stored by AddNew
            rs.AddNew();
            rs.setValue(QStringLiteral("CALL_SIGN"), QStringLiteral("ID:4")); // stored by the next AddNew
            rs.AddNew();
            rs.setValue(QStringLiteral("CALL_SIGN"), QStringLiteral("ID:5")); // stored by MoveFirst
            rs.MoveFirst();
            // Whichever row is current here, its Address in the list below must not be "dropped".
            rs.setValue(QStringLiteral("Address"), QStringLiteral("dropped")); // never stored: Close drops it
            rs.Close();
        }
        cConnection cn;
        OpenDb(cn, odbc);
        cRecordset rs;
        // Sorted, because the expected list depends on the order: 3 rows of the fixture and the 2
        // added ones.
        rs.Open(QStringLiteral("SELECT * FROM [STATION2] ORDER BY [CALL_SIGN]"), cn);
        QStringList rows;
        while (!rs.Eof()) {
            rows << rs.Value(QStringLiteral("CALL_SIGN")).toString() + u'=' +
                        rs.Value(QStringLiteral("ADDRESS")).toString();
            rs.MoveNext();
        }
        // ID:4 and ID:5 were given no address, which reads as an empty text behind the equals
        // sign.
        QCOMPARE(rows, QStringList({"ID:1=moved on", "ID:2=filtered", "ID:3=added", "ID:4=", "ID:5="}));
    }

    void rowsWithoutKeyAreFoundAgain_data() { AddRoutes(); }
    void rowsWithoutKeyAreFoundAgain() {
        // Two rows that differ only in a real number: the right one changes.
        QFETCH(bool, odbc);
        cConnection cn;
        OpenDb(cn, odbc);
        cRecordset rs;
        // Open also executes statements without rows, so one record set serves for the inserts and
        // the query. The twins share call sign and address. The third value, 90.0 or 90.5, and the
        // fourth, 1 or 2, tell them apart.
        rs.Open(QStringLiteral("INSERT INTO [STATION2] VALUES ('ID:7', 'Twin', 90.0, 1, '1')"), cn);
        rs.Open(QStringLiteral("INSERT INTO [STATION2] VALUES ('ID:7', 'Twin', 90.5, 2, '1')"), cn);
        rs.Open(QStringLiteral("SELECT * FROM [STATION2]"), cn, cRecordset::adOpenStatic,
                cRecordset::adLockOptimistic);
        rs.setFilter(QStringLiteral("[CALL_SIGN] = 'ID:7'"));
        QCOMPARE(rs.RecordCount(), 2L);
        // Goes from the twin with 90.0 to the one with 90.5, so a search that stopped at the first
        // similar row would change the wrong one.
        rs.MoveNext();
        rs.setValue(QStringLiteral("ADDRESS"), QStringLiteral("Second twin"));
        rs.Update();
        rs.Open(QStringLiteral("SELECT * FROM [STATION2] WHERE [ADDRESS] = 'Second twin'"), cn);
        // Exactly one row may carry the new address, and the frequency below shows which one.
        QCOMPARE(rs.RecordCount(), 1L);
        QCOMPARE(rs.Value(QStringLiteral("Frequency")).toDouble(), 90.5);
    }

    // Two rows of a table without a key that hold the same values. Through
    // ODBC the row can only be found by its values, which match both: the
    // update fails and neither row changes. SQLite finds it by its rowid.
    void updateOfTwinRowsWithoutKey_data() { AddRoutes(); }
    void updateOfTwinRowsWithoutKey() {
        QFETCH(bool, odbc);
        cConnection cn;
        OpenDb(cn, odbc);
        cRecordset rs;
        // The two inserts are identical, so no column can tell the rows apart.
        for (int i = 0; i < 2; ++i)
            rs.Open(QStringLiteral("INSERT INTO [STATION2] VALUES ('ID:7', 'Twin', 90.0, 1, '1')"), cn);
        rs.Open(QStringLiteral("SELECT * FROM [STATION2]"), cn, cRecordset::adOpenStatic,
                cRecordset::adLockOptimistic);
        rs.setFilter(QStringLiteral("[CALL_SIGN] = 'ID:7'"));
        QCOMPARE(rs.RecordCount(), 2L);
        rs.setValue(QStringLiteral("ADDRESS"), QStringLiteral("Changed"));
        // The error is caught as a number, because on the ODBC route the failure is the expected
        // result and the test has to go on.
        const long error = ErrorNumber([&] { rs.Update(); });
        QCOMPARE(error, odbc ? long(DbError::RowNotFound) : 0L);
        QCOMPARE(rs.EditPending(), odbc); // the refused change stays pending until Close drops it
        // Drops the change still pending on the ODBC route, so that the next Open starts without
        // it.
        rs.Close();

        rs.Open(
            QStringLiteral("SELECT [ADDRESS] FROM [STATION2] WHERE [CALL_SIGN] = 'ID:7' ORDER BY [ADDRESS]"),
            cn);
        QStringList addresses;
        while (!rs.Eof()) {
            addresses << rs.Value(0).toString();
            rs.MoveNext();
        }
        // Sorted by address, "Changed" comes before "Twin". On the direct route one twin has
        // changed and the other has not.
        QCOMPARE(addresses, odbc ? QStringList({"Twin", "Twin"}) : QStringList({"Changed", "Twin"}));
    }

    void statementsWithoutRows_data() { AddRoutes(); }
    void statementsWithoutRows() {
        QFETCH(bool, odbc);
        cConnection cn;
        OpenDb(cn, odbc);
        cRecordset rs;
        // "DELETE *" is the Access form, which SQLite itself doesn't accept. It has to work on
        // both routes all the same.
        rs.Open(QStringLiteral("DELETE * FROM [STATION2]"), cn, cRecordset::adOpenStatic,
                cRecordset::adLockOptimistic);
        // A statement without rows leaves the record set closed, so it can be opened again without
        // Close.
        QCOMPARE(rs.State(), int(cRecordset::adStateClosed));
        rs.Open(QStringLiteral("SELECT * FROM [STATION2]"), cn);
        QCOMPARE(rs.RecordCount(), 0L);
        // Removes rows 4 and 5 of the five.
        rs.Open(QStringLiteral("DELETE FROM [items] WHERE [id] > 3"), cn);
        rs.Open(QStringLiteral("SELECT * FROM [items]"), cn);
        QCOMPARE(rs.RecordCount(), 3L);
    }

    void refusals_data() { AddRoutes(); }
    void refusals() {
        QFETCH(bool, odbc);
        cConnection cn;
        OpenDb(cn, odbc);
        cRecordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [items]"), cn, cRecordset::adOpenStatic,
                cRecordset::adLockReadOnly);
        // The rows were opened with a read-only lock, so the first attempt to change a value
        // fails, before any Update.
        QCOMPARE(ErrorNumber([&] { rs.setValue(QStringLiteral("name"), QStringLiteral("x")); }),
                 DbError::NotUpdatable);
        QCOMPARE(ErrorNumber([&] { rs.AddNew(); }), DbError::NotUpdatable);
        // The lock would allow changes here, but the rows come from two tables and there is no
        // single one to add to.
        rs.Open(QStringLiteral("SELECT [items].[id] FROM [items], [STATION2]"), cn, cRecordset::adOpenStatic,
                cRecordset::adLockOptimistic);
        QCOMPARE(ErrorNumber([&] { rs.AddNew(); }), DbError::NotUpdatable);

        try {
            rs.Open(QStringLiteral("SELECT * FROM [no_such_table]"), cn);
            QFAIL("no failure");
        } catch (const DbError& e) {
            QCOMPARE(e.Number(), DbError::CommandFailed);
            QVERIFY(!e.Description().isEmpty());
        }
        // A record set that was not opened and one that is opened on a closed connection report
        // the same number.
        cRecordset closed;
        QCOMPARE(ErrorNumber([&] { closed.MoveFirst(); }), DbError::ObjectClosed);
        cn.Close();
        QCOMPARE(ErrorNumber([&] { closed.Open(QStringLiteral("SELECT * FROM [items]"), cn); }),
                 DbError::ObjectClosed);
    }

    void transactions_data() { AddRoutes(); }
    void transactions() {
        QFETCH(bool, odbc);
        cConnection cn;
        OpenDb(cn, odbc);
        cRecordset rs;
        cn.BeginTrans();
        // The statement runs on the connection that began the transaction, so the rollback covers
        // it.
        rs.Open(QStringLiteral("DELETE FROM [STATION2]"), cn);
        cn.RollbackTrans();
        rs.Open(QStringLiteral("SELECT * FROM [STATION2]"), cn);
        // The 3 rows of the fixture are back after the rollback.
        QCOMPARE(rs.RecordCount(), 3L);
        // A second transaction on the same connection, to show that the rollback ended the first
        // one completely.
        cn.BeginTrans();
        rs.Open(QStringLiteral("DELETE FROM [STATION2]"), cn);
        cn.CommitTrans();
        rs.Open(QStringLiteral("SELECT * FROM [STATION2]"), cn);
        // The same statement as before, this time kept by the commit.
        QCOMPARE(rs.RecordCount(), 0L);
    }
};

QTEST_GUILESS_MAIN(tst_dbrecordset)
#include "tst_dbrecordset.moc"
