// Grid references of random positions over Great Britain and Ireland: each
// position is written as a 6-figure reference (datum shift, projection,
// letters) and read back (letters, inverse projection, datum shift).
#include "BenchSupport.h"
#include "model/cBCStation.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int kPositions = 1000000;

struct Position {
    double lat, lon;
};

const std::vector<Position>& RandomPositions() {
    // Filled on the first call and kept, so the random numbers are drawn before the timed loop
    // begins. The fixed seed gives the same positions in every run on the same library.
    static const std::vector<Position> positions = [] {
        std::mt19937_64 random(20240521);
        std::uniform_real_distribution<double> lat(50.0, 58.5);
        std::uniform_real_distribution<double> lon(-10.0, 1.7);
        std::vector<Position> p(kPositions);
        for (Position& pos : p)
            pos = {lat(random), lon(random)};
        return p;
    }();
    return positions;
}

void BM_GridReferenceRoundTrip(benchmark::State& state) {
    const std::vector<Position>& positions = RandomPositions();
    cBCStation station;
    qint64 readBack = 0;
    for (auto _ : state) {
        // Cleared in each pass, so the counter shows the positions read back in the last pass, not
        // a sum over passes.
        readBack = 0;
        for (const Position& p : positions) {
            station.setLatitude(p.lat);
            station.setLongitude(p.lon);
            const QString text = station.GetAlphanumericGrid(6);
            // The drawn latitudes lie between 50 and 58.5. With 0 stored here, a reading that
            // leaves the latitude untouched is not counted in readBack.
            station.setLatitude(0);
            station.UpdatePositionFromAlphanumericGrid(text);
            readBack += station.Latitude() != 0;
            benchmark::DoNotOptimize(station.Longitude());
        }
    }
    state.counters["positions"] = double(positions.size());
    state.counters["read back"] = double(readBack);
    // One conversion here is a whole round trip, position to text and back.
    state.counters["conversions/s"] = benchmark::Counter(
        double(positions.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak MB"] = double(PeakMemoryBytes()) / (1024 * 1024);
}

} // namespace

BENCHMARK(BM_GridReferenceRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
