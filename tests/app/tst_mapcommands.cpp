/*
 * Tests the commands that open the map window, without a user at the screen. MapScript takes over
 * the display step: it notes the marker text the map was given and then plays the user's part
 * through Act, while ScriptedFileDialogs and ScriptedUserInterface supply file paths and typed
 * answers. A test queues those answers first, triggers a menu entry or key, and then compares the
 * recorded markers, the status panels and the g_ globals.
 */
#include "ScriptedUserInterface.h"
#include "TestSupport.h"
#include "WindowFixture.h"

#include "app/IFileDialogs.h"
#include "app/frmMain.h"
#include "map/WebMap.h"
#include "map/frmMap.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Open dialogs that answer with the next scripted path.
class ScriptedFileDialogs : public IFileDialogs {
public:
    // Registers itself as the provider of file dialogs for as long as it lives. Tests declare it
    // before the window, so it is destroyed after the window.
    ScriptedFileDialogs() { SetFileDialogs(this); }
    ~ScriptedFileDialogs() override { SetFileDialogs(nullptr); }
    std::optional<QString> OpenFileDialog(const QString&, const QString&, const QString&,
                                          const QString&) override {
        // Each call uses up one path; with the list empty it returns nullopt, meaning that no file
        // was chosen.
        return Paths.isEmpty() ? std::nullopt : std::optional(Paths.takeFirst());
    }
    std::optional<QString> SaveFileDialog(const QString&, const QString&, const QString&,
                                          const QString&) override {
        return std::nullopt;
    }
    QStringList Paths;
};

// What the map window showed in each display, with an action of the user.
struct MapScript {
    std::function<void(frmMap&)> Act;
    QStringList Markers;
    explicit MapScript() {
        // The markers are recorded before Act runs, so an entry shows what the map opened with and
        // not what the action changed. Act is looked up at every display, which lets a test
        // replace it between two openings.
        frmMap::SetDisplayRunner([this](frmMap& map) {
            Markers << map.wmpMap->Markers();
            if (Act) Act(map);
        });
    }
};

// Station i lies at latitude 50 + i and longitude i, so a marker text tells which station it came
// from: 52.000000,2.000000 is the third.
void AddStations(int count) {
    for (int i = 0; i < count; ++i) {
        auto station = std::make_shared<cBCStation>();
        station->setLatitude(50 + i);
        station->setLongitude(i);
        station->setSource(9);
        g_BCStations->Add(std::move(station), NextStationKey());
    }
}

// Starts from an empty selection and adds whole rows one by one; an empty list therefore just
// clears the highlight.
void Highlight(frmMain& window, std::initializer_list<int> rows) {
    window.lvAssignments()->clearSelection();
    for (int row : rows)
        window.lvAssignments()->selectionModel()->select(window.lvAssignments()->model()->index(row, 0),
                                                         QItemSelectionModel::Select |
                                                             QItemSelectionModel::Rows);
}

} // namespace

class tst_MapCommands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    // Ctrl+M shows the highlighted rows; with none, or while the splash
    // shows, no map opens.
    void mapOfHighlightedRows() {
        ScriptedUserInterface ui;
        WindowFixture window;
        MapScript map;
        AddStations(3);
        // The expected text relies on row n being station n: rows 0 and 2 must give latitudes 50
        // and 52 in that order.
        window->SetListSorted(false);
        Highlight(*window, {0, 2});
        window->lvAssignments_KeyDown(Qt::Key_M, 2);
        QCOMPARE(map.Markers,
                 QStringList{"50.000000,0.000000,,65280,-9999\r52.000000,2.000000,,65280,-9999"});
        QCOMPARE(g_BCStations->Count(), 3);

        Highlight(*window, {});
        window->lvAssignments_KeyDown(Qt::Key_M, 2);
        window->ShowSplash();
        Highlight(*window, {1});
        window->lvAssignments_KeyDown(Qt::Key_M, 2);
        window->lvAssignments_KeyDown(Qt::Key_F9, 0);
        // None of the three key presses since the first map has opened another: the first had no
        // highlighted row, and the other two came while the splash was showing.
        QCOMPARE(map.Markers.size(), 1);
        window->Splash()->hide();
        window->lvAssignments_KeyDown(Qt::Key_F9, 0);
        QCOMPARE(map.Markers.size(), 2);
        // F9 brings back the markers of the previous map. Row 1 is highlighted by now, yet the
        // text is still that of rows 0 and 2.
        QCOMPARE(map.Markers.last(), map.Markers.first());
    }

    // "from point" opens the map on the point in force; a double click
    // there becomes the new point, a display without one keeps the old.
    void distanceFromPoint() {
        ScriptedUserInterface ui;
        WindowFixture window;
        MapScript map;
        map.Act = [](frmMap& m) {
            m.wmpMap_DoubleClick(51.5, -0.1234);
            m.cmdOK_Click();
        };
        // One answer is enough for both openings. The second display ends without a double click,
        // so it must not ask for the distance again, and the prompt count stays at 1.
        ui.Inputs << QStringLiteral("50");
        QAction* fromPoint = window->MenuItem(QStringLiteral("mnuAssignmentDistance"), 0);
        // trigger() does not open the menu, so the signal is sent by hand to let the handlers that
        // run before a menu shows do their work before the enabled state is checked.
        emit qobject_cast<QMenu*>(fromPoint->parent())->aboutToShow();
        QVERIFY(fromPoint->isEnabled());
        fromPoint->trigger();
        // The point is shown in degrees, minutes and seconds: 51.5 is 51N3000, and 0.1234 degrees
        // west is 7.404 minutes, or 7 minutes 24 seconds, giving 000W0724.
        QCOMPARE(window->PanelText(6), QStringLiteral("50 km (from 51N3000 000W0724)"));

        map.Act = [](frmMap& m) { m.cmdOK_Click(); };
        fromPoint->trigger();
        QCOMPARE(map.Markers, (QStringList{"0,0", "51.5,-0.1234"}));
        QCOMPARE(window->PanelText(6), QStringLiteral("50 km (from 51N3000 000W0724)"));
        QCOMPARE(ui.Prompts.size(), 1);
    }

    // A vertex file's vertices show on the map as small yellow markers.
    void verticesOnTheMap() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("verts.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each line holds longitude before latitude, while the marker text puts latitude first, so
        // "-1.5,51.0" has to come out as 51.000000,-1.500000.
        file.write("-1.5,51.0\r\n-1.0,51.5\r\n");
        file.close();
        ScriptedUserInterface ui;
        ScriptedFileDialogs dialogs;
        WindowFixture window;
        MapScript map;
        dialogs.Paths << path;
        ui.Inputs << QStringLiteral("25");
        window->MenuItem(QStringLiteral("mnuAssignmentDistance"), 1)->trigger();
        QCOMPARE(map.Markers, QStringList{"51.000000,-1.500000,,65535\r51.500000,-1.000000,,65535"});
    }

    // A toggle in the map window sets the main window's flag and check mark.
    void optionToggleReachesTheMainWindow() {
        ScriptedUserInterface ui;
        WindowFixture window;
        MapScript map;
        QAction* mainItem = window->MenuItem(QStringLiteral("mnuMapShowScaleBar"));
        // The test works from the value it finds, so it holds whichever way the option starts.
        const bool before = mainItem->isChecked();
        QCOMPARE(g_ShowScaleBar, before);
        map.Act = [](frmMap& m) { m.PopupItem(QStringLiteral("mnuMapShowScaleBar"))->trigger(); };
        window->lvAssignments_KeyDown(Qt::Key_F9, 0);
        QCOMPARE(mainItem->isChecked(), !before);
        QCOMPARE(g_ShowScaleBar, !before);
        QCOMPARE(window->MapWindow()->wmpMap->ScaleBar(), !before);
    }
};

// Supplies main() for this test program; the .moc include below provides the meta-object code for
// the class above.
QTEST_MAIN(tst_MapCommands)
#include "tst_mapcommands.moc"
