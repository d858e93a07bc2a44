/*
 * Triggers the duplicate and BRIFIC commands of the main window through their menu actions and
 * compares the status panel and the stations' reference lists with expected text. Fixture opens a
 * window, puts three stations into the global g_BCStations and offers trigger, which runs a
 * command, and lists, which reads the outcome back from the same global. The table-driven test
 * takes a fresh Fixture per row, so a row starts with empty lists, while the settings test keeps
 * one Fixture and repeats the search under changed criteria.
 */
#include "ScriptedUserInterface.h"
#include "TestSupport.h"
#include "WindowFixture.h"

#include "app/frmMain.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QtTest>

#include <memory>

namespace {

// A window holding a recorded plan record (ID:0) and two SBS records at the
// same place with different assignment IDs (ID:1, ID:2), all checked.
struct Fixture {
    // Declared before the window, so it is constructed first and destroyed last.
    ScriptedUserInterface ui;
    WindowFixture window;

    // The window exists by the time this body runs. The settings test later looks up ID:2, so
    // g_NextIndex has to start at 0 here and move on with each Add.
    Fixture() {
        for (int i = 0; i < 3; ++i) {
            auto station = std::make_shared<cBCStation>();
            station->setSiteName(QStringLiteral("Site %1").arg(i));
            station->setFrequency(98.5);
            station->setLatitude(51);
            station->setLongitude(-1);
            station->setSource(i == 0 ? sdsBRIFIC : sdsSBS);
            station->setAssignmentStatus(i == 0 ? basRecorded : basOnAir);
            station->setAssignmentID(QStringLiteral("A%1").arg(i));
            g_BCStations->Add(std::move(station), QStringLiteral("ID:%1").arg(g_NextIndex));
        }
    }
    // Passes index on to MenuItem; the table uses -1 for commands without numbered entries. A
    // failed QVERIFY leaves this helper alone, so the calling test still runs its comparisons.
    void trigger(const char* name, int index) {
        QAction* item = window->MenuItem(QLatin1String(name), index);
        QVERIFY(item);
        // The status command is bound but hidden as designed; a hidden item takes no clicks.
        if (qstrcmp(name, "mnuUpdateListSBS") == 0) item->setVisible(true);
        QVERIFY(item->isEnabled());
        item->trigger();
    }
    // Joins the lists in station order with one space and keeps empty ones, so three empty lists
    // read as two spaces and "1 0 " means that the third station refers to nobody.
    QString lists() const {
        QStringList out;
        for (cBCStation& s : *g_BCStations)
            out << s.DuplicateReferences().ListToString(-1);
        return out.join(u' ');
    }
};

} // namespace

class tst_duplicatemenus : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    void everyItemRuns_data();
    void everyItemRuns();
    void criteriaComeFromTheSettingsMenu();
};

void tst_duplicatemenus::everyItemRuns_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("lists");
    // Each of the three records refers to the other two, which makes 3 x 2 = 6 references.
    QTest::newRow("duplicates") << "mnuShowDuplicates" << 0 << "Found 6 duplicate references"
                                << "1;2 0;2 0;1";
    QTest::newRow("duplicates, not suppressed") << "mnuShowDuplicates" << 1 << "Found 6 duplicate references"
                                                << "1;2 0;2 0;1";
    QTest::newRow("sites") << "mnuShowDuplicates" << 2 << "Found 6 duplicate references"
                           << "1;2 0;2 0;1";
    QTest::newRow("mark") << "mnuMarkDuplicatesForDelete" << -1 << "0 marked for delete"
                          << "  ";
    QTest::newRow("copy") << "mnuCopyDuplicateReferencesToAuxiliary" << -1 << "3 records updated"
                          << "  ";
    // Here the SBS records refer to the plan record but not to each other: 0 lists 1 and 2, and
    // they list 0 alone.
    QTest::newRow("compute") << "mnuComputeBRIFICreferences" << -1 << "Updated 3 records"
                             << "1;2 0 0";
    QTest::newRow("brific matched") << "mnuFilterListBRIFIC" << 0 << "Found 2 matched records"
                                    << "1;2 0 0";
    QTest::newRow("brific unmatched others") << "mnuFilterListBRIFIC" << 1 << "Found 0 unmatched records"
                                             << "1;2 0 0";
    QTest::newRow("brific unmatched plan") << "mnuFilterListBRIFIC" << 2 << "Found 0 unmatched records"
                                           << "1;2 0 0";
    QTest::newRow("sbs matched") << "mnuFilterListSBS" << 0 << "Found 2 matched records"
                                 << "1;2 0 0";
    QTest::newRow("sbs unmatched") << "mnuFilterListSBS" << 1 << "Found 0 unmatched records"
                                   << "1;2 0 0";
    QTest::newRow("planned") << "mnuUpdateListSBS" << -1 << "Updated 3 records"
                             << "  ";
    QTest::newRow("report full") << "mnuBrificAnalysisReport" << 0 << "Analysed 3 records"
                                 << "  ";
    QTest::newRow("report errors") << "mnuBrificAnalysisReport" << 1 << "Analysed 3 records"
                                   << "  ";
}

void tst_duplicatemenus::everyItemRuns() {
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, status);
    QFETCH(QString, lists);
    Fixture f;
    f.trigger(name.toLatin1().constData(), index);
    QCOMPARE(f.window->PanelText(1), status);
    QCOMPARE(f.lists(), lists);
    // The phrase must appear in the full report and be absent from the errors report, so one
    // comparison covers both indexes.
    if (name == u"mnuBrificAnalysisReport")
        QCOMPARE(f.window->rtxReport()->toPlainText().contains(
                     QStringLiteral("BRIFIC record not referred by Other")),
                 index == 0);
}

void tst_duplicatemenus::criteriaComeFromTheSettingsMenu() {
    Fixture f;
    // The SBS records share a source but not their IDs: duplicates only while the IDs are ignored.
    QAction* ignoreID = f.window->MenuItem(QStringLiteral("mnuDuplicateIgnoreAssignmentID"));
    ignoreID->setChecked(false);
    f.trigger("mnuShowDuplicates", 0);
    QCOMPARE(f.lists(), QStringLiteral("1;2 0 0"));
    ignoreID->setChecked(true);
    f.trigger("mnuShowDuplicates", 0);
    QCOMPARE(f.lists(), QStringLiteral("1;2 0;2 0;1"));
    // Records 1 km apart are duplicates within 10 km, not within 100 m.
    g_BCStations->Item(QStringLiteral("ID:2")).setLatitude(51.009);
    // The move of 0.009 degrees of latitude is about 1 km. The ID option stays checked, so
    // distance alone drops ID:2 from the other lists and leaves its own empty.
    f.window->MenuItem(QStringLiteral("mnuDuplicateDistanceOption"), 2)->trigger();
    f.trigger("mnuShowDuplicates", 0);
    QCOMPARE(f.lists(), QStringLiteral("1 0 "));
}

QTEST_MAIN(tst_duplicatemenus)
#include "tst_duplicatemenus.moc"
