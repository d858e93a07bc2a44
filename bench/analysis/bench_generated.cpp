// The list commands on generated lists of 10,000 and 100,000 records shaped
// like real ones (GeneratedStations.h): sites-only duplicates with the 10 km,
// GE84 and GE06 limits as sites get denser, same-frequency duplicates at a
// constant density (with cold and warm caches), and the neighbour summary at
// 50, 12 and 150 km. Goals at 100,000 records: under 1 s each, same-frequency duplicates under 0.5 s.
// Run: build/bench/bench_analysis --benchmark_filter=Generated
#include "BenchSupport.h"
#include "GeneratedStations.h"
#include "NullAssignmentList.h"
#include "analysis/mDuplicates.h"
#include "analysis/mNeighbours.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

using GeneratedStations::Density;

cBCStations& List(int records, Density density) {
    static std::map<std::pair<int, Density>, std::unique_ptr<cBCStations>> lists;
    auto& list = lists[{records, density}];
    if (!list) list = GeneratedStations::Generate(records, 46, density);
    return *list;
}

void Count(benchmark::State& state, const cBCStations& stations, double output) {
    state.counters["records"] = double(stations.Count());
    state.counters["output"] = output;
    state.counters["records/s"] = benchmark::Counter(double(stations.Count()) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate);
    state.counters["peak MB"] = double(PeakMemoryBytes()) / (1024 * 1024);
}

// Arguments: records, proximity code.
void BM_GeneratedDuplicatesSites(benchmark::State& state) {
    cBCStations& stations = List(int(state.range(0)), Density::Growing);
    NullAssignmentList list;
    qint32 references = 0;
    for (auto _ : state)
        references = mDuplicates::FindDuplicates(stations, list, mDuplicates::DuplicateScope::Sites,
                                                 {false, qint32(state.range(1))});
    Count(state, stations, references);
}
BENCHMARK(BM_GeneratedDuplicatesSites)
    ->ArgsProduct({{10000, 100000}, {-4, -999, -9999}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// Arguments: records; 1 to start each run with the list out of the caches,
// as a command run now and then finds it, 0 to leave the last run's data in
// them (10,000 records fit, 100,000 do not).
void BM_GeneratedDuplicatesSameFrequency(benchmark::State& state) {
    cBCStations& stations = List(int(state.range(0)), Density::Constant);
    const bool cold = state.range(1) != 0;
    NullAssignmentList list;
    qint32 references = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            EvictCaches();
            state.ResumeTiming();
        }
        references = mDuplicates::FindDuplicates(
            stations, list, mDuplicates::DuplicateScope::IncludingSuppressed, {false, -4});
    }
    Count(state, stations, references);
}
BENCHMARK(BM_GeneratedDuplicatesSameFrequency)
    ->ArgsProduct({{10000, 100000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

// Arguments: records, radius in km.
void BM_GeneratedNeighbourSummary(benchmark::State& state) {
    cBCStations& stations = List(int(state.range(0)), Density::Growing);
    NullAssignmentList list;
    int updated = 0;
    for (auto _ : state)
        updated = mNeighbours::UpdateNeighbourAuxiliary(stations, list, double(state.range(1)));
    Count(state, stations, updated);
}
BENCHMARK(BM_GeneratedNeighbourSummary)
    ->ArgsProduct({{10000, 100000}, {50, 12, 150}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

} // namespace
