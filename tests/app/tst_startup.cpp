/*
 * Checks helpers used around program start: the country catalogue, the user stamp, the path taken
 * from the command line, the test for a station file name and the message shown after opening. The
 * country table is filled once before the first test, because the catalogue is built from it. The
 * other tests pass plain values in and compare the strings or flags that come back, so they do not
 * depend on each other.
 */
#include "TestSupport.h"

#include "app/mMain.h"
#include "app/mStationFiles.h"
#include "model/cCoordinatedCountries.h"
#include "model/mCountries.h"

#include <QtTest>

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
    }

    // The catalogue holds rows 1 to 264 of the country table in table order.
    void catalogueHoldsEveryCountryCode() {
        cCoordinatedCountries catalogue;
        mMain::FillCoordinatedCountries(catalogue);
        // Positions count from 1 to Count(). Checking the first, one in the middle and the last
        // key would expose a shifted or reordered table.
        QCOMPARE(catalogue.Count(), 264);
        QCOMPARE(catalogue.KeyAt(1), QStringLiteral("AFG"));
        QCOMPARE(catalogue.KeyAt(149), QStringLiteral("SWE"));
        QCOMPARE(catalogue.KeyAt(264), QStringLiteral("XWB"));
        QCOMPARE(catalogue.Item(QStringLiteral("B")).Country(), QStringLiteral("B"));
        // Lookup ignores case, while an empty key and an unknown code are both reported as absent.
        QVERIFY(catalogue.InCollection(QStringLiteral("swe")));
        QVERIFY(!catalogue.InCollection(QString()));
        QVERIFY(!catalogue.InCollection(QStringLiteral("XXX")));
    }

    // The backslash stays even when one side is empty, so the two parts can still be told apart.
    void currentUserStamp_data() {
        QTest::addColumn<QString>("computer");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("both") << "PLAN01"
                              << "planner"
                              << "PLAN01\\planner";
        QTest::newRow("no user name") << "PLAN01"
                                      << ""
                                      << "PLAN01\\";
        QTest::newRow("no computer name") << ""
                                          << "planner"
                                          << "\\planner";
    }
    void currentUserStamp() {
        QFETCH(QString, computer);
        QFETCH(QString, user);
        QFETCH(QString, stamp);
        QCOMPARE(mMain::CurrentUserStamp(computer, user), stamp);
    }

    void commandLinePath_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("path");
        QTest::newRow("none") << QStringList{"corvadine"} << "";
        QTest::newRow("plain") << QStringList{"corvadine", "/data/plan.cvr"} << "/data/plan.cvr";
        QTest::newRow("quoted") << QStringList{"corvadine", "\"/data/my plan.cvr\""} << "/data/my plan.cvr";
        // The program name is skipped and the remaining arguments are joined with blanks, so an
        // unquoted path containing a blank becomes whole again.
        QTest::newRow("split at a blank")
            << QStringList{"corvadine", "/data/my", "plan.cvr"} << "/data/my plan.cvr";
    }
    void commandLinePath() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, path);
        QCOMPARE(mStationFiles::CommandLinePath(arguments), path);
    }

    void stationFileName_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("station");
        QTest::newRow("lower case") << "/d/a.cvr" << true;
        QTest::newRow("upper case") << "/d/A.CVR" << true;
        // Only the last three letters count, in either case, and no dot is required; a shorter
        // name such as "vr" must be rejected.
        QTest::newRow("no dot") << "/d/acvr" << true;
        QTest::newRow("other extension") << "/d/a.cvr.txt" << false;
        QTest::newRow("too short") << "vr" << false;
    }
    void stationFileName() {
        QFETCH(QString, path);
        QFETCH(bool, station);
        QCOMPARE(mStationFiles::IsStationFileName(path), station);
    }

    void openSummary() {
        QCOMPARE(mStationFiles::OpenSummary(125, 0), QStringLiteral("File contained 125 record(s)"));
        // The skipped records are not subtracted from the count: 2 and 1 are both shown as passed.
        QCOMPARE(mStationFiles::OpenSummary(2, 1),
                 QStringLiteral("File contained 2 record(s) (1 invalid record(s) skipped)"));
    }
};

// Creates no GUI application, so a test added here must not construct a widget.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
