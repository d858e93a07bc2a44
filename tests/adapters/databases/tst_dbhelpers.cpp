/*
 * Checks how a file path becomes a connection text for Access or SQLite, and how a field is read
 * with a default in place of Null. The texts are compared literally, translated back to the path
 * and then used to open real files. The field tests open a recordset on a SQLite database that is
 * made once at the start and not changed afterwards.
 */
#include "../../platform/tst_dbfixture.h"
#include "TestSupport.h"
#include "adapters/databases/DatabaseHelpers.h"
#include "platform/ConnectionString.h"
#include "platform/DbError.h"
#include "platform/cConnection.h"
#include "platform/cRecordset.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace mDataAdapters;

// The connection texts for database files and the field reader with its
// default for Null.
class tst_dbhelpers : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_Dir;
    QString m_Path;

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        QVERIFY(m_Dir.isValid());
        m_Path = m_Dir.filePath(QStringLiteral("helpers.db3"));
        // MakeSQLiteFile returns an empty text on success, so a failure shows its reason in the
        // comparison.
        QCOMPARE(DbFixture::MakeSQLiteFile(QStringLiteral("recordset.sql"), m_Path), QString());
    }

    // Quotes are added when the path would otherwise be misread. Access takes double quotes and
    // the ODBC text takes braces, so each row holds both forms.
    void connectionStrings_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("sqlite");
        QTest::newRow("path") << "C:\\Data\\brific.mdb"
                              << "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=C:\\Data\\brific.mdb"
                              << "DRIVER=SQLite3 ODBC Driver;Database=C:\\Data\\brific.mdb";
        // An empty path gives an empty value without quotes, and translating it gives an empty
        // path again.
        QTest::newRow("empty") << ""
                               << "Provider=Microsoft.ACE.OLEDB.12.0;Data Source="
                               << "DRIVER=SQLite3 ODBC Driver;Database=";
        QTest::newRow("blanks, no quotes added")
            << "/home/p/Tech Reg.accdb"
            << "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=/home/p/Tech Reg.accdb"
            << "DRIVER=SQLite3 ODBC Driver;Database=/home/p/Tech Reg.accdb";
        // A semicolon ends a value in a connection text. Unquoted, the path would stop at
        // "/home/p/a" and the rest would be read as a separate PWD entry.
        QTest::newRow("';' in a folder is quoted")
            << "/home/p/a;PWD=x/brific.db3"
            << "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=\"/home/p/a;PWD=x/brific.db3\""
            << "DRIVER=SQLite3 ODBC Driver;Database={/home/p/a;PWD=x/brific.db3}";
        // Inside double quotes a quote is doubled, so the value starts with three of them. Inside
        // braces the closing brace is doubled, while the opening brace and the quote stay single.
        QTest::newRow("leading quote and brace")
            << "\"{x}.mdb"
            << "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=\"\"\"{x}.mdb\""
            << "DRIVER=SQLite3 ODBC Driver;Database={\"{x}}.mdb}";
    }
    void connectionStrings() {
        QFETCH(QString, path);
        QFETCH(QString, access);
        QFETCH(QString, sqlite);
        QCOMPARE(AccessConnectionString(path), access);
        QCOMPARE(SQLiteConnectionString(path), sqlite);
        // Either text gives the path back whole.
        QCOMPARE(ConnectionString::Translate(access).path, path);
        QCOMPARE(ConnectionString::Translate(sqlite).path, path);
    }

    // The SQLite part needs nothing beyond the fixture and is checked first. The Access part
    // depends on sample files that may not be installed; without them the test is reported as
    // skipped.
    void connectionStringsOpen() {
        cConnection cn;
        cn.Open(SQLiteConnectionString(m_Path));
        QCOMPARE(cn.State(), int(cConnection::adStateOpen));
        const QString sample = DbFixture::AccessSamplesFolder() + QStringLiteral("/DateTest.mdb");
        if (!QFile::exists(sample))
            QSKIP(qPrintable(
                QStringLiteral("Access samples not found at %1").arg(DbFixture::AccessSamplesFolder())));
        // The same connection object is opened again on another file, with no Close in between.
        cn.Open(AccessConnectionString(sample));
        QCOMPARE(cn.State(), int(cConnection::adStateOpen));
        // An Access file is opened for reading only.
        QVERIFY(cn.IsReadOnly());
    }

    // The default is returned for Null alone. Empty text and zero are values and come back as they
    // are, so a caller can tell them from a missing entry.
    void getFieldValue_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("defaultValue");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("text") << 1 << "name" << QVariant(QString()) << QVariant(QStringLiteral("Alpha"));
        QTest::newRow("empty text is a value")
            << 5 << "name" << QVariant(QStringLiteral("default")) << QVariant(QString());
        QTest::newRow("zero is a value") << 3 << "freq" << QVariant(-9999.0) << QVariant(0.0);
        QTest::newRow("Null gives the default")
            << 3 << "note" << QVariant(QStringLiteral("-")) << QVariant(QStringLiteral("-"));
        // The default comes back with its own type, here an int for a date column, and is not
        // converted to the type of the field.
        QTest::newRow("Null gives a default of another type") << 3 << "d_rcv" << QVariant(-1) << QVariant(-1);
        QTest::newRow("Null date gives the zero date")
            << 3 << "d_rcv" << QVariant(QDateTime(QDate(1899, 12, 30), QTime(0, 0)))
            << QVariant(QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
        // The default is a string, but the field holds a date, so a date is returned: the type of
        // the default has no influence on a value that exists.
        QTest::newRow("date keeps its type")
            << 1 << "d_rcv" << QVariant(QString()) << QVariant(QDateTime(QDate(2021, 12, 2), QTime(0, 0)));
        QTest::newRow("name ignores case") << 1 << "FREQ" << QVariant(0.0) << QVariant(87.5);
    }
    void getFieldValue() {
        QFETCH(int, id);
        QFETCH(QString, field);
        QFETCH(QVariant, defaultValue);
        QFETCH(QVariant, expected);
        cConnection cn;
        cn.Open(SQLiteConnectionString(m_Path));
        cRecordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [items] WHERE [id] = %1").arg(id), cn);
        const QVariant value = GetFieldValue(rs, field, defaultValue);
        // QVariant compares numbers of different types by value, so an int -1 would equal a double
        // -1.0. The types are therefore compared separately.
        QCOMPARE(value.typeId(), expected.typeId());
        QCOMPARE(value, expected);
    }

    // The default does not cover mistakes: an unknown column and a missing current record both
    // throw an AppError, each with its own number.
    void getFieldValueFailures() {
        cConnection cn;
        cn.Open(SQLiteConnectionString(m_Path));
        cRecordset rs;
        // Without a condition the recordset stands on a record, so the first failure can come from
        // the column name alone.
        rs.Open(QStringLiteral("SELECT * FROM [items]"), cn);
        try {
            GetFieldValue(rs, QStringLiteral("no_such_column"), 0);
            // Reached if nothing was thrown; QFAIL records the failure and returns from the test.
            QFAIL("no failure");
        } catch (const AppError& e) {
            QCOMPARE(e.Number(), long(DbError::ItemNotFound));
        }
        // No record has the id 99, so the filter leaves no current one. The column asked for below
        // does exist, which keeps this failure apart from the first.
        rs.setFilter(QStringLiteral("[id] = 99"));
        try {
            GetFieldValue(rs, QStringLiteral("name"), 0);
            QFAIL("no failure");
        } catch (const AppError& e) {
            QCOMPARE(e.Number(), long(DbError::NoCurrentRecord));
        }
    }
};

// No GUI is needed, so a core application object is enough.
QTEST_GUILESS_MAIN(tst_dbhelpers)
#include "tst_dbhelpers.moc"
