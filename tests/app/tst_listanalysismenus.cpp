/*
 * Triggers the main window's menu actions and checks their effect on the records, the list, the
 * report pane and the status bar. One test checks that the items can be found and are enabled; the
 * other runs a chain of commands over three records. That chain is a single sequence on the global
 * collection, so a step relies on the state left by the steps before it and cannot be moved
 * freely.
 */
#include "ScriptedUserInterface.h"
#include "TestSupport.h"
#include "WindowFixture.h"

#include "app/AssignmentListModel.h"
#include "app/frmMain.h"
#include "model/cBCStations.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTableView>
#include <QtTest>

// The list maintenance, frequency and separation commands as the user
// reaches them: through the main window's menu items.
class TestListAnalysisMenus : public QObject {
    Q_OBJECT

    // Three records 0.01 degree apart, keys ID:0 to ID:2; the second checked.
    static void AddRecords() {
        for (int i = 0; i < 3; ++i) {
            auto station = std::make_shared<cBCStation>();
            station->setSiteName(QStringLiteral("Site %1").arg(i));
            station->setLatitude(51);
            station->setLongitude(0.01 * i);
            station->setBandwidth(8000);
            // The frequencies are 473.1, 481.1 and 489.1. They lie off the channel centre, so the
            // centring command has something to change.
            station->setFrequency(473.1 + 8 * i);
            // With a single record checked, a command that works on checked records can be told
            // from one that changes them all.
            station->setSelected(i == 1);
            // The key is read from g_NextIndex on every pass, so the loop depends on Add moving
            // that counter on; otherwise the keys would repeat.
            g_BCStations->Add(std::move(station), QStringLiteral("ID:%1").arg(g_NextIndex));
        }
    }
    // An index of -1 stands for an item without an index. The enabled check matters because
    // trigger() does nothing on a disabled action. A failing QVERIFY returns from this helper
    // only, so the calling test carries on after the failure is recorded.
    static void Trigger(WindowFixture& window, const char* name, int index = -1) {
        QAction* item = window->MenuItem(QLatin1String(name), index);
        QVERIFY(item);
        QVERIFY(item->isEnabled());
        item->trigger();
    }

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
    }

    void itemsEnabled_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        const std::pair<const char*, int> items[] = {{"mnuHideRecords", 0},
                                                     {"mnuHideRecords", 1},
                                                     {"mnuHideRecords", 2},
                                                     {"mnuRevealRecords", -1},
                                                     {"mnuDeleteRecords", 0},
                                                     {"mnuDeleteRecords", 1},
                                                     {"mnuFindBy", 0},
                                                     {"mnuFindBy", 1},
                                                     {"mnuReindex", -1},

                                                     {"mnuUpdateChannelCentre", -1},
                                                     {"mnuUpdateAnalogue", -1},
                                                     {"mnuUpdateITUheights", -1},
                                                     {"mnuComputeDistances", -1},
                                                     {"mnuNearestSiteReport", 0},
                                                     {"mnuNearestSiteReport", 1}};
        for (const auto& [name, index] : items)
            QTest::addRow("%s(%d)", name, index) << QString::fromLatin1(name) << index;
    }
    void itemsEnabled() {
        QFETCH(QString, name);
        QFETCH(int, index);
        // No records are added here, so the items have to be enabled without any.
        WindowFixture window;
        QAction* item = window->MenuItem(name, index);
        QVERIFY(item);
        QVERIFY(item->isEnabled());
    }

    void commandsFromTheMenus() {
        ScriptedUserInterface ui;
        WindowFixture window;
        AddRecords();
        QTableView* list = window->lvAssignments();

        // The answers are used up in order: "2" goes to the first search and highlights row 2,
        // then "site ?" matches all three names, ignoring case.
        ui.Inputs = {QStringLiteral("2"), QStringLiteral("site ?")};
        Trigger(window, "mnuFindBy", 1);
        QCOMPARE(window->HighlightedRows(), std::vector<int>{2});
        Trigger(window, "mnuFindBy", 0);
        QCOMPARE(window->HighlightedRows(), (std::vector<int>{0, 1, 2}));

        Trigger(window, "mnuUpdateChannelCentre");
        // Checked record 1 moves from 481.1 to 482, while unchecked record 0 keeps 473.1.
        QCOMPARE(g_BCStations->Item("ID:1").Frequency(), 482.0);
        QCOMPARE(g_BCStations->Item("ID:0").Frequency(), 473.1);

        Trigger(window, "mnuNearestSiteReport", 0);
        const QStringList report = window->rtxReport()->toPlainText().split(u'\n');
        QVERIFY(report.first().startsWith(QStringLiteral("Analysis of: ")));
        QCOMPARE(report.size(), 5);
        // 0.01 degree of longitude at 51 N is about 111.3 km x 0.01 x 0.629, or 0.70 km, hence 700
        // for Site 0's nearest neighbour. Site 2 is twice as far away.
        QCOMPARE(report.at(2).trimmed(), QStringLiteral("0\tSite 0\t1\tSite 1\t700"));

        Trigger(window, "mnuHideRecords", 0);
        QCOMPARE(list->model()->rowCount(), 1);
        QVERIFY(window->ListModel()->Sorted());
        Trigger(window, "mnuRevealRecords");
        QCOMPARE(list->model()->rowCount(), 3);
        Trigger(window, "mnuDeleteRecords", 1);
        QCOMPARE(g_BCStations->Count(), 1);
        Trigger(window, "mnuReindex");
        QVERIFY(g_BCStations->InCollection(QStringLiteral("ID:1")));
        // Three records had taken the counter to 3. After reindexing, the one left has key ID:1
        // and the counter is 2, so renumbering starts at 1, not at 0 as in AddRecords.
        QCOMPARE(g_NextIndex, 2);
        QCOMPARE(window->PanelText(1), QStringLiteral("Updated 1 records"));
    }
};

QTEST_MAIN(TestListAnalysisMenus)
#include "tst_listanalysismenus.moc"
