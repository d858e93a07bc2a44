/*
 * Opens connections from plain paths, driver texts and provider texts and checks the state, the
 * error and the stored text that follow. The files are made in a temporary folder: SQLiteFile runs
 * the fixture statements into a database, and TextFile writes one that is no database whatever its
 * name says. A failed Open throws DbError and leaves the connection closed, while a password
 * question without an answer also leaves it closed but throws nothing.
 */
#include "ScriptedUserInterface.h"
#include "TestSupport.h"
#include "platform/DbError.h"
#include "platform/cConnection.h"
#include "platform/cRecordset.h"
#include "tst_dbfixture.h"

#include <QTemporaryDir>
#include <QtTest>

// Opening connections: which files and texts open, the failures that name a
// missing driver, and the password asked for when a text has none.
class tst_dbconnection : public QObject {
    Q_OBJECT

private:
    // Shared by the tests, which therefore use different file names. The folder is deleted
    // together with this object.
    QTemporaryDir m_Dir;

    // Gives the path, or an empty text when the fixture could not be run.
    QString SQLiteFile(const QString& name) {
        const QString path = m_Dir.filePath(name);
        const QString error = DbFixture::MakeSQLiteFile(QStringLiteral("recordset.sql"), path);
        return error.isEmpty() ? path : QString();
    }

    QString TextFile(const QString& name) {
        const QString path = m_Dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return QString();
        f.write("not a database\n");
        return path;
    }

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        QVERIFY(m_Dir.isValid());
    }

    void opensSQLiteFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("db3 through the SQLite driver text") << "a.db3"
                                                            << "DRIVER=SQLite3 ODBC Driver;Database=";
        QTest::newRow("sqlite, plain path") << "b.sqlite"
                                            << "";
        QTest::newRow("db, plain path") << "c.db"
                                        << "";
        // The extension says nothing here, so the file has to be recognised by its content.
        QTest::newRow("any name with the SQLite header") << "d.dat"
                                                         << "";
        // The provider asks for Access, but the content is SQLite and decides: the file opens and
        // is writable.
        QTest::newRow("SQLite file named by the Access text")
            << "e.mdb"
            << "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=";
        QTest::newRow("blanks in the path") << "f g.db3"
                                            << "DRIVER=SQLite3 ODBC Driver;Database=";
    }
    void opensSQLiteFiles() {
        QFETCH(QString, file);
        QFETCH(QString, prefix);
        const QString path = SQLiteFile(file);
        QVERIFY(!path.isEmpty());
        cConnection cn;
        QCOMPARE(cn.State(), int(cConnection::adStateClosed));
        cn.Open(prefix + path);
        QCOMPARE(cn.State(), int(cConnection::adStateOpen));
        // Tells these files from real Access ones, which open read-only.
        QVERIFY(!cn.IsReadOnly());
        cRecordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [items]"), cn);
        QCOMPARE(rs.RecordCount(), 5L);
        cn.Close();
        QCOMPARE(cn.State(), int(cConnection::adStateClosed));
        // Closing a connection that is already closed does nothing and must not throw.
        cn.Close();
        // The rows already read stay readable.
        QCOMPARE(rs.Value(QStringLiteral("name")).toString(), QStringLiteral("Alpha"));
    }

    void failures_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("forceOdbc");
        const QString missing = m_Dir.filePath(QStringLiteral("missing.db3"));
        QTest::newRow("missing SQLite file") << "DRIVER=SQLite3 ODBC Driver;Database=" + missing << false;
        QTest::newRow("missing Access file") << "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=" +
                                                    m_Dir.filePath(QStringLiteral("missing.accdb"))
                                             << false;
        QTest::newRow("text file named db3")
            << "DRIVER=SQLite3 ODBC Driver;Database=" + TextFile("text.db3") << false;
        QTest::newRow("text file named mdb")
            << "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=" + TextFile("text.mdb") << false;
        QTest::newRow("unknown provider") << "Provider=OraOLEDB.Oracle;Data Source=orcl" << false;
        QTest::newRow("ODBC driver not installed") << "DRIVER={No Such Driver};Database=x" << false;
        QTest::newRow("unknown data source name") << "DSN=no_such_dsn" << false;
        // The comma form names port 1 on the local machine, where no server is expected to listen.
        // This is the row whose text carries the password that failures looks for in the message.
        QTest::newRow("SQL Server not reachable")
            << "Provider=SQLOLEDB;Data Source=127.0.0.1,1;Initial Catalog=ATDI;User ID=u;Password=p" << false;
    }
    void failures() {
        QFETCH(QString, text);
        QFETCH(bool, forceOdbc);
        cConnection cn;
        cn.setForceOdbc(forceOdbc);
        try {
            cn.Open(text);
            QFAIL("no failure");
        } catch (const DbError& e) {
            QCOMPARE(e.Number(), DbError::UnspecifiedFailure);
            QVERIFY(!e.Description().isEmpty());
            // The message may repeat parts of the connection text, but not the password.
            QVERIFY(!e.Description().contains(QStringLiteral("Password=p")));
        }
        QCOMPARE(cn.State(), int(cConnection::adStateClosed));
        // SQLite creates a missing file when opened with its default flags, so the failed Open
        // must not have left an empty database behind.
        QVERIFY(!QFile::exists(m_Dir.filePath(QStringLiteral("missing.db3"))));
    }

    void passwordAskedWhenMissing() {
        const QString path = SQLiteFile(QStringLiteral("login.db3"));
        const QString text =
            QStringLiteral("DRIVER=SQLite3 ODBC Driver;Database=") + path + QStringLiteral(";UID=planner");
        cConnection cn;
        // Unless ODBC is forced, this driver text is served as a plain file, while the login is a
        // matter of the ODBC route.
        cn.setForceOdbc(true);

        // No user interface installed: nobody to ask, so closed without a failure.
        cn.Open(text);
        QCOMPARE(cn.State(), int(cConnection::adStateClosed));

        // From here on questions have somebody to go to: answers are taken from Inputs, where
        // nullopt stands for Cancel, and the texts shown are kept in Prompts.
        ScriptedUserInterface ui;

        // Cancelled: closed, without a failure.
        ui.Inputs << std::nullopt;
        cn.Open(text);
        QCOMPARE(cn.State(), int(cConnection::adStateClosed));
        QCOMPARE(ui.Prompts, QStringList{text});

        ui.Inputs << QStringLiteral("secret");
        cn.Open(text);
        QCOMPARE(cn.State(), int(cConnection::adStateOpen));
        // The cancelled question and this one. The count must stay at 2 for the rest of the test.
        QCOMPARE(ui.Prompts.size(), 2);

        // A password in the text or the call is not asked for, and not shown.
        cn.Open(text + QStringLiteral(";PWD=given"));
        // There is no Close in between: Open is called on a connection that is still open and
        // leaves it open with the new text.
        QCOMPARE(cn.State(), int(cConnection::adStateOpen));
        // ";PWD=given" was appended for Open, yet the stored text is the one without it.
        QCOMPARE(cn.ConnectionText(), text);
        cn.Open(text, QString(), QStringLiteral("given"));
        QCOMPARE(cn.State(), int(cConnection::adStateOpen));
        QCOMPARE(ui.Prompts.size(), 2);
    }
};

QTEST_GUILESS_MAIN(tst_dbconnection)
#include "tst_dbconnection.moc"
