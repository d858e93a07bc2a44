/*
 * Checks a forward-only record reader against a small SQLite table of five items. The first slot
 * builds the database file that the others share, and each test then opens its own connection to
 * it. One data-driven test runs the same statements over both routes, while the rest use the
 * direct one. The single DELETE is expected to be refused, so the ids and counts hold whatever
 * order the tests run in.
 */
#include "TestSupport.h"
#include "platform/DbError.h"
#include "platform/cConnection.h"
#include "platform/cRecordStream.h"
#include "tst_dbfixture.h"

#include <QTemporaryDir>
#include <QtTest>

// Forward-only reading with bound values, once on a SQLite file directly and
// once through unixODBC with the SQLite ODBC driver.
class tst_dbrecordstream : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_Dir;
    QString m_Path;

    // The connection string is the same for both routes, so the flag alone picks one and is set
    // before Open. A failed QCOMPARE here marks the test as failed but returns only from this
    // helper, so the calling slot carries on.
    void OpenDb(cConnection& cn, bool odbc) {
        cn.setForceOdbc(odbc);
        cn.Open(QStringLiteral("DRIVER=SQLite3 ODBC Driver;Database=") + m_Path);
        QCOMPARE(cn.State(), int(cConnection::adStateOpen));
    }

    // Leaves the stream at Eof. The column is named id but asked for as ID, so this also relies on
    // a lookup that ignores case.
    static QList<int> Ids(cRecordStream& rs) {
        QList<int> ids;
        for (; !rs.Eof(); rs.MoveNext())
            ids.append(rs.Value(QStringLiteral("ID")).toInt());
        return ids;
    }

    // Gives 0 when f throws nothing, so a missing error shows up as a mismatch with the expected
    // number. Exceptions of other types pass through.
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
        m_Path = m_Dir.filePath(QStringLiteral("stream.db3"));
        // Comparing with an empty string puts any returned error text into the test output.
        QCOMPARE(DbFixture::MakeSQLiteFile(QStringLiteral("recordset.sql"), m_Path), QString());
    }

    void boundValues_data() {
        QTest::addColumn<bool>("odbc");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QList<int>>("ids");
        for (const bool odbc : {false, true}) {
            const char* route = odbc ? "odbc" : "sqlite";
            QTest::addRow("%s: no values", route)
                << odbc << "SELECT * FROM items" << QVariantList{} << QList<int>{1, 2, 3, 4, 5};
            // Only item 4 may match. Pasted into the SQL text, the second value would close its
            // quote and add a condition that is true for every row.
            QTest::addRow("%s: a quote is a value", route)
                << odbc << "SELECT * FROM items WHERE name = ? OR name = ?"
                << QVariantList{"O'Brien", "x' OR '1'='1"} << QList<int>{4};
            // BETWEEN includes both ends, so item 1 with exactly 87.5 is found. One value is a
            // double and the other an int.
            QTest::addRow("%s: numbers", route) << odbc << "SELECT * FROM items WHERE freq BETWEEN ? AND ?"
                                                << QVariantList{87.5, 100} << QList<int>{1, 4, 5};
            // In SQL, a comparison with NULL is never true, so even item 3, whose note is Null, is
            // not returned.
            QTest::addRow("%s: a Null matches nothing", route)
                << odbc << "SELECT * FROM items WHERE note = ?" << QVariantList{QVariant()} << QList<int>{};
            QTest::addRow("%s: in a sub-query", route)
                << odbc << "SELECT * FROM items WHERE id IN (SELECT id FROM items WHERE code = ?)"
                << QVariantList{"GE84"} << QList<int>{1, 2, 4};
        }
    }
    void boundValues() {
        QFETCH(bool, odbc);
        QFETCH(QString, statement);
        QFETCH(QVariantList, values);
        QFETCH(QList<int>, ids);
        cConnection cn;
        OpenDb(cn, odbc);
        cRecordStream rs;
        rs.Open(statement, cn, values);
        QCOMPARE(Ids(rs), ids);
    }

    void values() {
        cConnection cn;
        OpenDb(cn, false);
        cRecordStream rs;
        rs.Open(QStringLiteral("SELECT * FROM items WHERE id IN (1, 3)"), cn);
        QCOMPARE(rs.FieldNames().first(), QStringLiteral("id"));
        QCOMPARE(rs.Value(QStringLiteral("D_RCV")), QVariant(QDateTime(QDate(2021, 12, 2), QTime(0, 0))));
        QCOMPARE(rs.Value(QStringLiteral("flag")), QVariant(true));
        QCOMPARE(rs.Value(QStringLiteral("freq")), QVariant(87.5));
        rs.MoveNext();
        // A database Null reads as an invalid QVariant.
        QVERIFY(!rs.Value(QStringLiteral("note")).isValid());
        // An unknown name gives -1 here, whereas Value throws ItemNotFound for one.
        QCOMPARE(rs.FieldIndex(QStringLiteral("no_such")), -1);
        rs.MoveNext();
        QVERIFY(rs.Eof());
    }

    // Texts that repeat from row to row, and texts that change, read as
    // each row holds them; dates too. The same text in a date column and in
    // a text column reads as a date and as a text.
    void repeatedTexts() {
        cConnection cn;
        OpenDb(cn, false);
        cRecordStream rs;
        // The join repeats item 1's date on every row while i.code and i.d_rcv vary. The
        // concatenation turns the fourth column into an expression without a declared type, so the
        // same characters must stay text.
        rs.Open(QStringLiteral("SELECT i.code, j.d_rcv, i.d_rcv AS own, j.d_rcv || '' AS plain "
                               "FROM items i, items j WHERE j.id = 1 ORDER BY i.id"),
                cn);
        QStringList codes;
        QVariantList own;
        for (; !rs.Eof(); rs.MoveNext()) {
            codes << rs.Value(0).toString();
            QCOMPARE(rs.Value(1), QVariant(QDateTime(QDate(2021, 12, 2), QTime(0, 0))));
            own << rs.Value(2);
            QCOMPARE(rs.Value(3).typeId(), int(QMetaType::QString));
            QVERIFY(rs.Value(3).toString().startsWith(QStringLiteral("2021")));
        }
        QCOMPARE(codes, (QStringList{"GE84", "GE84", "ge06d", "GE84", "NTFD_RR"}));
        QCOMPARE(own, (QVariantList{QDateTime(QDate(2021, 12, 2), QTime(0, 0)),
                                    QDateTime(QDate(1999, 1, 31), QTime(13, 45, 10)), QVariant(),
                                    QDateTime(QDate(2000, 2, 29), QTime(0, 0)),
                                    QDateTime(QDate(2010, 6, 15), QTime(0, 0))}));
    }

    void failures() {
        cConnection cn;
        OpenDb(cn, false);
        cRecordStream rs;
        QCOMPARE(ErrorNumber([&] { rs.Open(QStringLiteral("DELETE FROM items"), cn); }),
                 long(DbError::CommandFailed));
        QCOMPARE(ErrorNumber([&] { rs.Open(QStringLiteral("SELECT * FROM items WHERE id = ?"), cn); }),
                 long(DbError::WrongArguments));
        QCOMPARE(ErrorNumber([&] { rs.Open(QStringLiteral("SELECT * FROM no_such_table"), cn); }),
                 long(DbError::CommandFailed));
        rs.Open(QStringLiteral("SELECT id FROM items WHERE id = ?"), cn, {2});
        // The table does have a name column, but the statement selects only id, so the lookup
        // covers the result's fields and not the table's.
        QCOMPARE(ErrorNumber([&] { rs.Value(QStringLiteral("name")); }), long(DbError::ItemNotFound));
        // Steps past the only row. Eof is still a legal question there, but reading or moving on
        // is an error.
        rs.MoveNext();
        QCOMPARE(ErrorNumber([&] { rs.Value(0); }), long(DbError::NoCurrentRecord));
        QCOMPARE(ErrorNumber([&] { rs.MoveNext(); }), long(DbError::NoCurrentRecord));
        rs.Close();
        QCOMPARE(ErrorNumber([&] { rs.Eof(); }), long(DbError::ObjectClosed));
        // Nothing was deleted.
        rs.Open(QStringLiteral("SELECT COUNT(*) FROM items"), cn);
        QCOMPARE(rs.Value(0).toInt(), 5);
    }
};

QTEST_GUILESS_MAIN(tst_dbrecordstream)
#include "tst_dbrecordstream.moc"
