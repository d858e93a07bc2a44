/*
 * Checks how an ADO or ODBC connection text is turned into something that can be opened, and how
 * the password is taken out of a text before it is stored. Translate sorts a text into a file
 * path, an ODBC string or an unsupported kind, and forceOdbc moves the SQLite driver text from the
 * first to the second. StripPassword has to leave the rest of the text as it was. Its result is
 * passed to Translate once more to show that no password is left.
 */
#include "TestSupport.h"
#include "platform/ConnectionString.h"

#include <QtTest>

using ConnectionString::Translation;
// Lets the enum be stored in a column of the test table and fetched again by QFETCH.
Q_DECLARE_METATYPE(Translation::Kind)

// The ADO connection texts of the adapters and settings, and what the layer
// opens for them.
class tst_dbconnectionstring : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    void translate_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("forceOdbc");
        QTest::addColumn<Translation::Kind>("kind");
        QTest::addColumn<QString>("target"); // file path or ODBC string with login
        QTest::addColumn<bool>("needsPassword");
        const auto File = Translation::Kind::File;
        const auto Odbc = Translation::Kind::Odbc;

        QTest::newRow("plain path") << "/data/ATDI.db3" << false << File << "/data/ATDI.db3" << false;
        QTest::newRow("Access provider, blanks in path")
            << "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=/data/Tech Reg.accdb" << false << File
            << "/data/Tech Reg.accdb" << false;
        QTest::newRow("Jet provider")
            << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=sbs.mdb" << false << File << "sbs.mdb" << false;
        // The braces keep the comma and the blanks inside the driver name, and the path comes from
        // DBQ instead of Data Source.
        QTest::newRow("Access ODBC driver")
            << "Driver={Microsoft Access Driver (*.mdb, *.accdb)};DBQ=/data/x.mdb" << false << File
            << "/data/x.mdb" << false;
        QTest::newRow("SQLite driver served by the layer")
            << "DRIVER=SQLite3 ODBC Driver;Database=/data/brific.db3" << false << File << "/data/brific.db3"
            << false;
        // The same text as in the row above with ODBC forced: now the driver is kept, with braces
        // put around its name.
        QTest::newRow("SQLite driver through ODBC")
            << "DRIVER=SQLite3 ODBC Driver;Database=/data/brific.db3" << true << Odbc
            << "DRIVER={SQLite3 ODBC Driver};Database=/data/brific.db3" << false;
        // Data Source, Initial Catalog, User ID and Password become SERVER, DATABASE, UID and PWD.
        // Provider and Persist Security Info have no counterpart and are dropped.
        QTest::newRow("SQL Server provider with login")
            << "Provider=SQLOLEDB.1;Persist Security Info=False;Data Source=srv\\SQLEXPRESS;Initial "
               "Catalog=ATDI;User ID=planner;Password=secret"
            << false << Odbc << "DRIVER={FreeTDS};SERVER=srv\\SQLEXPRESS;DATABASE=ATDI;UID=planner;PWD=secret"
            << false;
        // "tcp:" is cut off and the number behind the comma moves to PORT. SSPI becomes
        // Trusted_Connection, so no password is needed although none is given.
        QTest::newRow("SQL Server provider, port and integrated login")
            << "Provider=SQLNCLI11;Server=tcp:db.example.org,1433;Database=ATDI;Integrated Security=SSPI"
            << false << Odbc
            << "DRIVER={FreeTDS};SERVER=db.example.org;PORT=1433;DATABASE=ATDI;Trusted_Connection=Yes"
            << false;
        // (local) becomes localhost. A user without a password and without integrated login is the
        // case that has to ask.
        QTest::newRow("SQL Server provider, user without password")
            << "Provider=MSOLEDBSQL;Data Source=(local);Initial Catalog=ATDI;User ID=planner" << false << Odbc
            << "DRIVER={FreeTDS};SERVER=localhost;DATABASE=ATDI;UID=planner" << true;
        QTest::newRow("Windows SQL Server driver")
            << "Driver={SQL Server};Server=.;Database=ATDI;Trusted_Connection=yes" << false << Odbc
            << "DRIVER={FreeTDS};SERVER=localhost;DATABASE=ATDI;Trusted_Connection=Yes" << false;
        // Inside braces }} stands for one }, so the password is p;w}x. It holds a semicolon and a
        // brace and must be put in braces again for the driver.
        QTest::newRow("braced password")
            << "Driver={ODBC Driver 17 for SQL Server};Server=h;Database=d;UID=u;PWD={p;w}}x}" << false
            << Odbc << "DRIVER={FreeTDS};SERVER=h;DATABASE=d;UID=u;PWD={p;w}}x}" << false;
        // Inside double quotes a doubled quote stands for one, so the password is a"b. It goes out
        // without braces.
        QTest::newRow("quoted password")
            << "Provider=SQLOLEDB;Data Source=h;User ID=u;Password=\"a\"\"b\"" << false << Odbc
            << "DRIVER={FreeTDS};SERVER=h;UID=u;PWD=a\"b" << false;
        QTest::newRow("data source name")
            << "DSN=atdi;UID=u;PWD=p" << false << Odbc << "DSN=atdi;UID=u;PWD=p" << false;
        // The quoted value is itself an ODBC text. Its semicolon belongs to the value and becomes
        // a separator once the quotes are gone.
        QTest::newRow("ODBC provider, extended properties")
            << "Provider=MSDASQL.1;Extended Properties=\"DSN=atdi;Database=ics\"" << false << Odbc
            << "DSN=atdi;Database=ics" << false;
        QTest::newRow("ODBC provider, data source")
            << "Provider=MSDASQL;Data Source=atdi" << false << Odbc << "DSN=atdi" << false;
        // Keys and their spelling stay as written: "Driver" isn't put into capitals and Port isn't
        // touched.
        QTest::newRow("other ODBC driver passed on")
            << "Driver={PostgreSQL Unicode};Server=h;Port=5432;Database=d" << false << Odbc
            << "Driver={PostgreSQL Unicode};Server=h;Port=5432;Database=d" << false;
        QTest::newRow("unknown provider") << "Provider=OraOLEDB.Oracle;Data Source=x" << false
                                          << Translation::Kind::Unsupported << "" << false;
    }
    void translate() {
        QFETCH(QString, text);
        QFETCH(bool, forceOdbc);
        QFETCH(Translation::Kind, kind);
        QFETCH(QString, target);
        QFETCH(bool, needsPassword);
        const Translation t = ConnectionString::Translate(text, forceOdbc);
        QCOMPARE(t.kind, kind);
        // An unsupported text has no target to compare, but NeedsPassword is checked for every
        // kind.
        if (kind == Translation::Kind::File)
            QCOMPARE(t.path, target);
        else if (kind == Translation::Kind::Odbc)
            QCOMPARE(t.OdbcWithLogin(), target);
        QCOMPARE(t.NeedsPassword(), needsPassword);
    }

    void stripPassword_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("ADO password") << "Provider=SQLOLEDB;Data Source=s;User ID=u;Password=secret"
                                      << "Provider=SQLOLEDB;Data Source=s;User ID=u";
        // Of the three closing braces the first two stand for one and the third ends the value, so
        // the password is a;b}. Being first in the text, it has to take its following semicolon
        // with it.
        QTest::newRow("ODBC password in braces, first") << "PWD={a;b}}};DRIVER={FreeTDS};UID=u"
                                                        << "DRIVER={FreeTDS};UID=u";
        // The doubled apostrophe doesn't end the value, so the semicolon behind the s is still
        // part of the password it's;.
        QTest::newRow("quoted password with semicolon") << "Password='it''s;';Server=s;Database=d"
                                                        << "Server=s;Database=d";
        // This longer key holds a password as well and has to go.
        QTest::newRow("Access database password")
            << "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=a.accdb;Jet OLEDB:Database Password=pw"
            << "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=a.accdb";
        QTest::newRow("no password") << "DRIVER=SQLite3 ODBC Driver;Database=/a/b c.db3"
                                     << "DRIVER=SQLite3 ODBC Driver;Database=/a/b c.db3";
        // Without an equals sign the text is a path, and its semicolon separates nothing.
        QTest::newRow("a path") << "/data/a;b.db3"
                                << "/data/a;b.db3";
    }
    void stripPassword() {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QCOMPARE(ConnectionString::StripPassword(text), stored);
        // Reading the stored text again must find no password. Texts without an equals sign are
        // left out of this check, being plain paths.
        QVERIFY(!ConnectionString::Translate(ConnectionString::StripPassword(text)).hasPassword ||
                !text.contains(u'='));
    }
};

QTEST_GUILESS_MAIN(tst_dbconnectionstring)
#include "tst_dbconnectionstring.moc"
