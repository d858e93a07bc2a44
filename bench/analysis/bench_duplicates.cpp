/*
 * Times the duplicate search, the matchings and the report on one shared collection of seeded
 * random records. Each benchmark passes a NullAssignmentList to the commands and afterwards shows
 * its last status text as the row's label. The collection is built on first use and handed to
 * every command as a changeable reference, so whatever one benchmark alters in it is there for the
 * next. Steps that only prepare a measurement run before the timed loop.
 */
#include "analysis/mBrificReport.h"
#include "analysis/mDuplicates.h"
#include "analysis/mMatching.h"
#include "NullAssignmentList.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

// The duplicate commands, the matchings and the BRIFIC report on 100,000
// records spread over 10 x 8 degrees on the FM raster. Target: under 1 s each.
// Run: build/bench/bench_analysis --benchmark_filter=Duplicates

namespace {

cBCStations& Stations() {
    static const std::unique_ptr<cBCStations> stations = [] {
        auto s = std::make_unique<cBCStations>();
        // The fixed seed gives the same records in every run, so timings and labels can be
        // compared between runs.
        QRandomGenerator random(2026);
        const int sources[] = {sdsBRIFIC, sdsSBS, sdsUserDefined, sdsStatList};
        const int statuses[] = {basRecorded, basOnAir, basSuppressed, basPublished};
        for (int i = 0; i < 100000; ++i) {
            auto station = std::make_shared<cBCStation>();
            // The upper bound is exclusive: 0 to 204 steps of 0.1 give 87.6 to 108.0.
            station->setFrequency(87.6 + 0.1 * random.bounded(205));
            station->setLatitude(50 + random.bounded(8.0));
            station->setLongitude(-6 + random.bounded(10.0));
            station->setSource(sources[random.bounded(4)]);
            station->setAssignmentStatus(statuses[random.bounded(4)]);
            station->setSiteAltitude(random.bounded(500));
            station->setAntennaHeight(10 + random.bounded(200));
            station->setERPH(random.bounded(20.0) - 10);
            s->Add(std::move(station), QStringLiteral("ID:%1").arg(i));
        }
        return s;
    }();
    return *stations;
}

void Report(benchmark::State& state, const NullAssignmentList& list) {
    state.SetLabel(list.Status.toStdString());
}

void BM_DuplicatesFind(benchmark::State& state) {
    NullAssignmentList list;
    // Builds the collection before the loop, so that the first benchmark to run does not time it.
    Stations();
    for (auto _ : state)
        mDuplicates::FindDuplicates(Stations(), list, mDuplicates::DuplicateScope(state.range(0)),
                                    mDuplicates::DuplicateCriteria{false, qint32(state.range(1))});
    Report(state, list);
}
// The first number of each pair selects the scope, the second goes into the criteria: {1, -999}
// searches with scope 1 and the value -999.
BENCHMARK(BM_DuplicatesFind)
    ->Args({0, -4})
    ->Args({1, -999})
    ->Args({2, -3})
    ->Args({0, -9999})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_DuplicatesMarkAndCopy(benchmark::State& state) {
    NullAssignmentList list;
    // Searches once outside the loop, so that only marking and copying are timed.
    mDuplicates::FindDuplicates(Stations(), list, mDuplicates::DuplicateScope::IncludingSuppressed, {});
    for (auto _ : state) {
        mDuplicates::MarkDuplicatesForDelete(Stations(), list);
        mDuplicates::CopyDuplicateCountToAuxiliary(Stations(), list);
    }
    Report(state, list);
}
BENCHMARK(BM_DuplicatesMarkAndCopy)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DuplicatesMatchBrific(benchmark::State& state) {
    NullAssignmentList list;
    Stations();
    for (auto _ : state)
        mMatching::MatchBrific(Stations(), list, mMatching::BrificVariant(state.range(0)), {});
    Report(state, list);
}
// Registers one row for each of -1, 0, 1 and 2, which the function casts to a BrificVariant.
BENCHMARK(BM_DuplicatesMatchBrific)->DenseRange(-1, 2)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DuplicatesMatchSbs(benchmark::State& state) {
    NullAssignmentList list;
    Stations();
    for (auto _ : state)
        mMatching::MatchSbs(Stations(), list, mMatching::SbsVariant(state.range(0)), {});
    Report(state, list);
}
BENCHMARK(BM_DuplicatesMatchSbs)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DuplicatesBrificReport(benchmark::State& state) {
    NullAssignmentList list;
    // Runs the matching ahead of the report, outside the timed loop, so the row shows the cost of
    // the report alone.
    mMatching::MatchBrific(Stations(), list, mMatching::BrificVariant::ComputeOnly, {});
    for (auto _ : state)
        mBrificReport::BrificAnalysisReport(Stations(), list, state.range(0) == 1, QString(), QDateTime());
    Report(state, list);
}
// Two rows: 0 passes false as the report's third argument, 1 passes true.
BENCHMARK(BM_DuplicatesBrificReport)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
