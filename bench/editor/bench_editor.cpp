/*
 * Drives frmRecord through its button handlers and key events, with BenchList standing in for the
 * main window's list. All benchmarks share one EditorFixture, so edits to its records last from
 * one benchmark to the next, and each leaves the editor closed and the highlights empty. A display
 * runner set on frmRecord decides what happens when the window is to be shown: normally it just
 * shows it, while the batch benchmark swaps in one that fills in the form and presses OK.
 */
#include "BenchSupport.h"
#include "editor/cRecordForm.h"
#include "editor/frmRecord.h"
#include "model/IAssignmentList.h"
#include "model/cBCStations.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

// The record editor on a list of 100,000 records (offscreen): opening it on
// a row, writing an edit, opening it again after Cancel, moving to the
// next record with PgDn (max_ms: the slowest single move) and a batch
// update of 10,000 highlighted rows. The first opening, which lays the
// window out, runs before the timing.
// Run: build/bench/bench_editor

namespace {

constexpr int kRecords = 100000;

void EnsureApplication() {
    // Unlike a leaked application, this one is destroyed at exit, so whatever holds widgets must
    // be destroyed before it; see Fixture().
    static std::unique_ptr<QApplication> app;
    if (app) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_editor";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QApplication>(argc, argv);
    mCountries::FillCountries();
}

// The list as the editor sees it: rows in collection order, one current row.
class BenchList : public IAssignmentList {
public:
    explicit BenchList(cBCStations& stations) : m_Stations(stations) {}
    int RowCount() const override { return m_Stations.Count(); }
    // Rows count from 0 and the collection from 1, so row 0 is Item(1).
    QString Key(int row) const override { return m_Stations.Item(row + 1).Key(); }
    cBCStation& Station(int row) const override { return m_Stations.Item(row + 1); }
    // The number in a key is the row itself, because the fixture adds "ID:0", "ID:1" and so on in
    // row order: "ID:12345" is row 12345, Item(12346). This holds as long as no record is added or
    // removed, and AddRow and RemoveRows here do neither. Unknown keys give -1.
    int RowOfKey(const QString& key) const override {
        return m_Stations.InCollection(key) ? m_Stations.Item(key).GetIDFromKey() : -1;
    }
    bool AddRow(const std::shared_ptr<cBCStation>&) override { return false; }
    void RemoveRows(const std::vector<int>&) override {}
    // Only counts the call; BM_WriteEdit reports the total as its "writes".
    void RefreshLvAssignmentsItem(const cBCStation&) override { ++Refreshes; }
    int ColumnCount() const override { return 0; }
    QString ColumnTitle(int) const override { return QString(); }
    QString Text(int, int) const override { return QString(); }
    bool Checked(int row) const override { return Station(row).Selected(); }
    void SetChecked(int row, bool checked) override { Station(row).setSelected(checked); }
    std::vector<int> HighlightedRows() const override { return Highlighted; }
    // Highlighting, status and report calls have empty bodies, so the timings hold the editor's
    // work and not that of a list display.
    void SetHighlighted(int, bool) override {}
    void SetAllHighlighted(bool) override {}
    int CurrentRow() const override { return Current; }
    void SelectRow(int row) override { Current = row; }
    bool Sorted() const override { return false; }
    void SetSorted(bool) override {}
    void UpdateStatusCounts() override {}
    void SetStatusText(const QString&) override {}
    void SetReportText(const QString&) override {}
    void AppendReportText(const QString&) override {}
    void SetWaitPointer(bool) override {}

    int Current = 0;
    int Refreshes = 0;
    // Rows that a benchmark marks for BatchUpdate; filled directly, since SetHighlighted ignores
    // its arguments.
    std::vector<int> Highlighted;

private:
    cBCStations& m_Stations;
};

struct EditorFixture {
    EditorFixture() : list(stations) {
        for (int i = 0; i < kRecords; ++i) {
            auto s = std::make_shared<cBCStation>();
            s->setSiteName(QStringLiteral("Site %1").arg(i));
            s->setFrequency(87.5 + (i % 205) * 0.1);
            s->setLatitude(50 + (i % 1000) * 0.008);
            s->setLongitude(-5 + (i % 777) * 0.01);
            s->setAntennaHeight(45);
            // Cycles through 1, 2 and 3, so neighbouring records differ in polarisation.
            s->setPolarisation(1 + i % 3);
            s->setERPH(3.5);
            s->setERPV(2.5);
            for (int a = 0; a < 36; ++a) {
                // The pattern shifts by one from record to record, so all 36 values change on a
                // move to the next: value 0 is 0 in record 0 and 1 in record 1.
                s->setHRPH(a, (a + i) % 12);
                s->setEffHgt(a, 100 + a);
            }
            s->setCountry(QStringLiteral("G"));
            stations.Add(std::move(s), QStringLiteral("ID:") + QString::number(i));
        }
        // The window shows without a modal loop, as after the first opening.
        frmRecord::SetDisplayRunner([](frmRecord& w) { w.show(); });
        Open(0);
        window.cmdCancel_Click();
    }
    // The runner belongs to the frmRecord class and not to this window, so it would otherwise stay
    // set after the fixture is gone.
    ~EditorFixture() { frmRecord::SetDisplayRunner(nullptr); }
    void Open(int row) {
        list.Current = row;
        window.ShowEdit(stations, &list);
    }
    // Order matters: list holds a reference to stations, so stations is constructed first and
    // destroyed last.
    cBCStations stations;
    BenchList list;
    frmRecord window;
};

EditorFixture& Fixture() {
    // Must come before the static fixture. Statics are destroyed in reverse order, so the window
    // goes before the application it needs.
    EnsureApplication();
    static EditorFixture fixture;
    return fixture;
}

void BM_OpenEditor(benchmark::State& state) {
    EditorFixture& f = Fixture();
    int row = 0;
    for (auto _ : state) {
        // Strides through the list so that each opening meets a different record: 7919, 15838 and
        // so on, wrapping at the 13th to 102947 - 100000 = 2947.
        f.Open((row += 7919) % kRecords);
        state.PauseTiming();
        // Closing is not timed here; BM_ReopenAfterCancel times both steps, on one and the same
        // record.
        f.window.cmdCancel_Click();
        state.ResumeTiming();
    }
    state.counters["records"] = double(kRecords);
    state.counters["peak_memory_MB"] = double(PeakMemoryBytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_OpenEditor)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_WriteEdit(benchmark::State& state) {
    EditorFixture& f = Fixture();
    // Opened once, outside the timing; the runs then save again and again into this record.
    f.Open(12345);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new name for each run, so that every save has a change to write.
        f.window.Form().txtSiteName->setText(QStringLiteral("Renamed %1").arg(++n));
        state.ResumeTiming();
        f.window.cmdSave_Click();
    }
    f.window.cmdCancel_Click();
    // Counts from the making of the fixture, not from the start of this benchmark.
    state.counters["writes"] = double(f.list.Refreshes);
}
BENCHMARK(BM_WriteEdit)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_ReopenAfterCancel(benchmark::State& state) {
    EditorFixture& f = Fixture();
    for (auto _ : state) {
        f.Open(54321);
        f.window.cmdCancel_Click();
    }
}
BENCHMARK(BM_ReopenAfterCancel)->Unit(benchmark::kMillisecond)->Iterations(50);

// Ctrl+B over every tenth row: the blank form, four edited fields, OK and
// the copy into 10,000 records.
void BM_BatchUpdate(benchmark::State& state) {
    EditorFixture& f = Fixture();
    f.list.Highlighted.clear();
    for (int row = 0; row < kRecords; row += 10)
        f.list.Highlighted.push_back(row);
    int n = 0;
    // Plays the user while BatchUpdate has the window shown: fills in the fields and presses OK
    // before returning. The frequency and comment change with n, so each run writes new values;
    // the first gives 91 and "batch 1", the tenth 90 and "batch 10".
    frmRecord::SetDisplayRunner([&n](frmRecord& w) {
        cRecordForm& form = w.Form();
        form.txtFrequency->setText(QString::number(90 + (++n % 10)));
        form.txtERPH->setText(QStringLiteral("4.5"));
        form.txtComments->setPlainText(QStringLiteral("batch %1").arg(n));
        form.chkDelete->click();
        w.cmdOK_Click();
    });
    int written = 0;
    for (auto _ : state)
        written = f.window.BatchUpdate(f.stations, &f.list);
    // Puts the plain runner back. The other one refers to the local n and must not be called after
    // this function returns.
    frmRecord::SetDisplayRunner([](frmRecord& w) { w.show(); });
    // The fixture is shared, so the marked rows must not reach the next benchmark.
    f.list.Highlighted.clear();
    state.counters["records_written"] = double(written);
    // Takes the last run's count for all of them: 10 runs of 10,000 make 100,000 records over the
    // measured time.
    state.counters["records_per_second"] =
        benchmark::Counter(double(written) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_memory_MB"] = double(PeakMemoryBytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_BatchUpdate)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

void BM_PageDown(benchmark::State& state) {
    EditorFixture& f = Fixture();
    // Row 99,500 is 499 moves from the last row, so the 500th of the 1,000 key presses goes past
    // the end.
    f.Open(kRecords - 500);
    // The key goes where the user's key would: to the focused control.
    QWidget* target = QApplication::focusWidget();
    if (!target) target = f.window.Form().cmdOK;
    // Each move is timed separately because the library reports only an average, which would hide
    // a single slow one. The space is reserved for the 1,000 iterations set below, so the vector
    // does not grow during the run.
    std::vector<double> took;
    took.reserve(1000);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        // sendEvent returns once the key has been handled, so the interval covers the whole move
        // but not events posted for later.
        QApplication::sendEvent(target, &press);
        took.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // The maximum and the percentile below are read by position, so the times must be in order.
    std::sort(took.begin(), took.end());
    // The moves wrapped past the last row.
    state.counters["row"] = double(f.list.Current);
    state.counters["max_ms"] = took.back();
    // Multiplies before dividing, as 99 / 100 alone would be 0 in integers. With 1,000 times the
    // index is 990, which leaves nine slower moves above it.
    state.counters["p99_ms"] = took[took.size() * 99 / 100];
    state.counters["over_20ms"] =
        double(std::count_if(took.begin(), took.end(), [](double t) { return t >= 20; }));
    state.counters["moves_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    f.window.cmdCancel_Click();
}
BENCHMARK(BM_PageDown)->Unit(benchmark::kMillisecond)->Iterations(1000);
