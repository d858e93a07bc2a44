/*
 * Calls the main window's key handler directly, with no key events sent, and times it on a full
 * list. Each benchmark builds its own Window, which creates the application if needed, clears the
 * settings, opens frmMain and fills the global g_BCStations. Highlighting and refilling between
 * runs happen with the timer paused, so only the command itself counts.
 */
#include "app/AssignmentListModel.h"
#include "app/frmMain.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QSettings>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <memory>

// The bulk list commands of the main window on a full list (31,999 rows):
// Ctrl+A, Ctrl+I and Ctrl+H through the key handler, closing steps included.
// Each should take well under 100 ms.
// Run: build/bench/bench_app --benchmark_filter=ListCommand

namespace {

constexpr int kRows = AssignmentListModel::RowLimit;
constexpr int kCtrl = 2;

// Does nothing if an application already exists. The platform must be chosen before QApplication
// is constructed, and argc and argv are static because QApplication keeps referring to them.
void EnsureApplicationForCommands() {
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_app";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // lives for the process
    QCoreApplication::setOrganizationName(QStringLiteral("CorvadineBench"));
    QCoreApplication::setApplicationName(QStringLiteral("bench_listcommands"));
}

// A main window with a full list; the list is refilled for the commands that
// remove rows.
struct Window {
    // A pointer, so that the window can be made in the constructor body, after the application
    // exists; a plain member would be constructed before it.
    std::unique_ptr<frmMain> window;
    Window() {
        EnsureApplicationForCommands();
        QSettings().clear();
        window = std::make_unique<frmMain>(QStringList{QStringLiteral("bench")});
        Fill();
    }
    ~Window() { QSettings().clear(); }
    void Fill() {
        window->mnuNew_Click();
        for (int i = 0; i < kRows; ++i) {
            auto s = std::make_shared<cBCStation>();
            // 7919 and 31,999 share no factor, so each number from 0 to 31,998 occurs once, in
            // scattered order: 0, 7919, 15838, and for i = 5, 39595 - 31999 = 7596.
            s->setSiteName(QStringLiteral("Site %1").arg((i * 7919) % kRows));
            s->setFrequency(87.5 + (i % 205) * 0.1);
            // This loop does not advance g_NextIndex itself; distinct keys depend on it moving on
            // with each Add.
            g_BCStations->Add(std::move(s), QStringLiteral("ID:%1").arg(g_NextIndex));
        }
    }
    void HighlightEveryOther() {
        // Collects 16,000 one-row ranges (rows 0, 2 ... 31,998) and applies them in one call,
        // which replaces the old selection. The Rows flag widens each column 0 cell to its whole
        // row.
        QItemSelection selection;
        for (int row = 0; row < kRows; row += 2)
            selection.select(window->ListModel()->index(row, 0), window->ListModel()->index(row, 0));
        window->lvAssignments()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect |
                                                                         QItemSelectionModel::Rows);
    }
};

void BM_ListCommandSelectAll(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        state.PauseTiming();
        // Takes the highlight off again, so that every run starts from the same state.
        w.window->SetAllItemsSelected(w.window->lvAssignments(), false);
        state.ResumeTiming();
        w.window->lvAssignments_KeyDown(Qt::Key_A, kCtrl);
    }
    state.counters["rows"] = double(w.window->ListModel()->rowCount());
}
BENCHMARK(BM_ListCommandSelectAll)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ListCommandInvert(benchmark::State& state) {
    Window w;
    // Needed once only: inverting every other row gives every other row again, so the runs stay
    // alike.
    w.HighlightEveryOther();
    for (auto _ : state)
        w.window->lvAssignments_KeyDown(Qt::Key_I, kCtrl);
    state.counters["rows"] = double(w.window->ListModel()->rowCount());
}
BENCHMARK(BM_ListCommandInvert)->Unit(benchmark::kMillisecond)->Iterations(10);

// arg 0: every row highlighted; arg 1: every other row.
void BM_ListCommandHide(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        state.PauseTiming();
        // Hiding takes rows off the list, so each run needs a full one again.
        w.Fill();
        if (state.range(0) == 0)
            w.window->SetAllItemsSelected(w.window->lvAssignments(), true);
        else
            w.HighlightEveryOther();
        state.ResumeTiming();
        w.window->lvAssignments_KeyDown(Qt::Key_H, kCtrl);
    }
    state.counters["rows left"] = double(w.window->ListModel()->rowCount());
}
BENCHMARK(BM_ListCommandHide)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
