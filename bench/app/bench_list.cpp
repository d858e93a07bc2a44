#include "BenchSupport.h"
#include "app/AssignmentListModel.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

// The assignment list with a table view attached (offscreen): adding a full
// list of records through the collection, and sorting it by one column.
// Run: build/bench/bench_app

namespace {

constexpr int kRecords = AssignmentListModel::RowLimit;

// The application lives for the process: destroyed among the statics at
// exit, it would go after widgets it still counts.
void EnsureApplication() {
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_app";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

std::vector<cBCStations::Pointer> Records() {
    std::vector<cBCStations::Pointer> records;
    records.reserve(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        auto s = std::make_shared<cBCStation>();
        s->setSiteName(QStringLiteral("Site %1").arg((i * 7919) % kRecords));
        s->setFrequency(87.5 + (i % 205) * 0.1);
        s->setLatitude(50 + (i % 1000) * 0.008);
        s->setLongitude(-5 + (i % 777) * 0.01);
        s->setAntennaHeight(45);
        s->setPolarisation(bcpHorizontal);
        s->setERPH(3.5);
        s->setCountry(QStringLiteral("G"));
        s->setSource(sdsBRIFIC);
        records.push_back(std::move(s));
    }
    return records;
}

// A collection wired to a model shown in a table view.
struct ListFixture {
    ListFixture() {
        model.setStations(&stations);
        QObject::connect(&stations, &cBCStations::StationAdded, &model,
                         [this](cBCStation* s) { model.StationAdded(s); });
        view.setModel(&model);
        view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view.verticalHeader()->hide();
        view.resize(1200, 800);
        view.show();
    }
    void Fill(const std::vector<cBCStations::Pointer>& records) {
        g_NextIndex = 0;
        for (const auto& record : records)
            stations.Add(record, QStringLiteral("ID:") + QString::number(g_NextIndex));
    }
    cBCStations stations;
    AssignmentListModel model;
    QTableView view;
};

void BM_AddRows(benchmark::State& state) {
    EnsureApplication();
    for (auto _ : state) {
        state.PauseTiming();
        const auto records = Records();
        auto fixture = std::make_unique<ListFixture>();
        QApplication::processEvents();
        state.ResumeTiming();

        fixture->Fill(records);
        QApplication::processEvents();

        state.PauseTiming();
        if (fixture->model.rowCount() != kRecords) state.SkipWithError("rows missing");
        fixture.reset();
        state.ResumeTiming();
    }
    state.counters["rows_per_second"] =
        benchmark::Counter(double(kRecords), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_memory_MB"] = double(PeakMemoryBytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_AddRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// Sorting the full list by a column (0 index, 1 name, 2 frequency, 9 grid),
// alternating the order so that every run really reorders.
void BM_SortColumn(benchmark::State& state) {
    EnsureApplication();
    const int column = int(state.range(0));
    const auto records = Records();
    ListFixture fixture;
    fixture.Fill(records);
    QApplication::processEvents();
    bool ascending = true;
    for (auto _ : state) {
        fixture.model.sort(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        QApplication::processEvents();
        ascending = !ascending;
    }
    state.counters["rows"] = double(fixture.model.rowCount());
}
BENCHMARK(BM_SortColumn)->Arg(0)->Arg(1)->Arg(2)->Arg(9)->Unit(benchmark::kMillisecond);

// Turning sorting off and on again around an action that leaves the rows as
// they are (Save, Find, Delete), on a full list sorted by a column.
void BM_SortedOffOn(benchmark::State& state) {
    EnsureApplication();
    const int column = int(state.range(0));
    const auto records = Records();
    ListFixture fixture;
    fixture.Fill(records);
    fixture.model.sort(column, Qt::AscendingOrder);
    QApplication::processEvents();
    for (auto _ : state) {
        fixture.model.setSorted(false);
        fixture.model.setSorted(true);
        QApplication::processEvents();
    }
    state.counters["rows"] = double(fixture.model.rowCount());
}
BENCHMARK(BM_SortedOffOn)->Arg(0)->Arg(1)->Arg(9)->Unit(benchmark::kMillisecond);

// Redrawing every record of a full list sorted by name after each record's
// name changed, so that each row moves to its new place.
void BM_RefreshSortedRows(benchmark::State& state) {
    EnsureApplication();
    const auto records = Records();
    ListFixture fixture;
    fixture.Fill(records);
    fixture.model.sort(1, Qt::AscendingOrder);
    QApplication::processEvents();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (int i = 0; i < kRecords; ++i)
            records[std::size_t(i)]->setSiteName(
                QStringLiteral("Site %1").arg((i * 7919 + round * 4099) % kRecords));
        state.ResumeTiming();
        for (const auto& record : records)
            fixture.model.RefreshLvAssignmentsItem(*record);
        QApplication::processEvents();
    }
    state.counters["rows_per_second"] =
        benchmark::Counter(double(kRecords), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RefreshSortedRows)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
