// The list reports on 100,000 records spread over Europe, half of them
// recorded BRIFIC plan entries, on FM frequencies: the neighbour summary of
// every other record (radius 50 km), the FM band scan of one record and the
// pre-coordinated search around it. Each should take under 1 second.
// Run: build/bench/bench_analysis --benchmark_filter=Report
#include "BenchSupport.h"
#include "analysis/mBandScan.h"
#include "analysis/mNeighbours.h"
#include "analysis/mPreCoordinated.h"
#include "NullAssignmentList.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr int kRecords = 100000;

cBCStations& Records() {
    // Built by the lambda on the first call and kept for the process, so all three reports run on
    // the same list, and anything a run changes in it is still there for the next. The pointer is
    // not deleted, which spares the exit the freeing of 100,000 records.
    static cBCStations* stations = [] {
        auto* list = new cBCStations;
        std::mt19937_64 random(33);
        std::uniform_real_distribution<double> lat(36.0, 60.0);
        std::uniform_real_distribution<double> lon(-10.0, 30.0);
        std::uniform_int_distribution<int> step(0, 203);
        for (int i = 0; i < kRecords; ++i) {
            auto station = std::make_shared<cBCStation>();
            // Each name is shared by five records 20,000 apart: 7, 20007, 40007, 60007 and 80007
            // are all "SITE 7". The offset is even, so such a group is either wholly BRIFIC or has
            // no BRIFIC record.
            station->setSiteName(QStringLiteral("SITE %1").arg(i % 20000));
            station->setLatitude(lat(random));
            station->setLongitude(lon(random));
            // Steps 0 to 203 give 87.6 to 107.9 in tenths.
            station->setFrequency(87.6 + step(random) / 10.0);
            if (i % 2 == 0) {
                station->setSource(sdsBRIFIC);
                station->setAssignmentStatus(basRecorded);
            }
            list->Add(std::move(station), QStringLiteral("ID:%1").arg(i));
        }
        return list;
    }();
    return *stations;
}

// Calls Records() before the loop, which keeps the building of the list out of the timing. The
// size returned by the last run becomes the "output" counter, a quick check that a report found
// something.
void Report(benchmark::State& state, const std::function<qsizetype(cBCStations&)>& run) {
    cBCStations& stations = Records();
    qsizetype size = 0;
    for (auto _ : state)
        size = run(stations);
    state.counters["records"] = double(stations.Count());
    state.counters["output"] = double(size);
    // Total records over all runs divided by the elapsed time: three runs in 0.6 s make 500,000
    // records/s.
    state.counters["records/s"] = benchmark::Counter(double(stations.Count()) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate);
    state.counters["peak MB"] = double(PeakMemoryBytes()) / (1024 * 1024);
}

void BM_NeighbourSummaryReport(benchmark::State& state) {
    Report(state, [](cBCStations& stations) {
        NullAssignmentList list;
        return qsizetype(mNeighbours::UpdateNeighbourAuxiliary(stations, list, 50));
    });
}

void BM_BandScanReport(benchmark::State& state) {
    Report(state, [](cBCStations& stations) {
        return mBandScan::ScanLines(stations, stations.Item(12345), {}).size();
    });
}

void BM_PreCoordinatedReport(benchmark::State& state) {
    Report(state, [](cBCStations& stations) {
        return mPreCoordinated::SearchLines(stations, stations.Item(12345), 50).size();
    });
}

} // namespace

BENCHMARK(BM_NeighbourSummaryReport)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_BandScanReport)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_PreCoordinatedReport)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
