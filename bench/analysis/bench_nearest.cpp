// The nearest record of every record of a list of 100,000 spread over Europe,
// from any source and from other sources only (eight sources). Target: under
// one second each.
#include "analysis/mSeparation.h"
#include "model/cBCStations.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr int kRecords = 100000;

cBCStations& Records() {
    static const std::unique_ptr<cBCStations> stations = [] {
        auto s = std::make_unique<cBCStations>();
        std::mt19937_64 random(31);
        std::uniform_real_distribution<double> lat(36.0, 60.0);
        std::uniform_real_distribution<double> lon(-10.0, 30.0);
        std::uniform_int_distribution<int> source(0, 7);
        for (int i = 1; i <= kRecords; ++i) {
            auto station = std::make_shared<cBCStation>();
            station->setLatitude(lat(random));
            station->setLongitude(lon(random));
            station->setSource(source(random));
            s->Add(station, QStringLiteral("ID:") + QString::number(i));
        }
        return s;
    }();
    return *stations;
}

void BM_NearestSites(benchmark::State& state) {
    cBCStations& stations = Records();
    const bool otherSources = state.range(0) != 0;
    for (auto _ : state) {
        const std::vector<mSeparation::Nearest> nearest = mSeparation::NearestSites(stations, otherSources);
        benchmark::DoNotOptimize(nearest.data());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_NearestSites)->Arg(0)->Arg(1)->ArgName("otherSources")->Unit(benchmark::kMillisecond);

} // namespace
