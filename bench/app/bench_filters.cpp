/*
 * Times cImportFilters on random positions and, as a yardstick, an exhaustive search for the
 * nearest vertex. The first benchmark writes the border to a temporary file, then loads it and
 * checks every position inside the timed loop. The second computes the same ring in memory and
 * compares each position with each vertex. Fixed seeds give both the same ring and positions, and
 * both report records per second, so their rates can be compared although their record counts
 * differ.
 */
#include "BenchSupport.h"
#include "app/cImportFilters.h"
#include "model/cBCStation.h"
#include "model/cVertexIndex.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

// The distance import filter against a border of 50,000 vertices.
// Run: build/bench/bench_app --benchmark_filter=Filter
//
// The border is a ragged ring of about 5 degrees around 10E 50N, written as a
// vertex file; the records lie at random in 10W..30E, 35N..65N, so some are
// inside the limit and most beyond it (and are logged as such).

namespace {

constexpr int kVertices = 50000;
constexpr int kRecords = 500000;

struct Position {
    double Latitude;
    double Longitude;
};

// Returns the path of the written file, or an empty string if it could not be opened.
QString WriteBorder(const QTemporaryDir& dir) {
    QRandomGenerator random(7);
    const QString path = dir.filePath(QStringLiteral("border.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return QString();
    QByteArray text = "XYZ border\r\n";
    for (int i = 0; i < kVertices; ++i) {
        const double angle = 2 * M_PI * i / kVertices;
        // The radius runs from 4.5 to 5.55: 37 waves of 0.5 either way, plus up to 0.05 of jitter.
        // Longitudes are stretched by 1.5, so the first vertex, at angle 0, lies at latitude 50
        // and between 17.5 and 17.575 east.
        const double radius = 5 + 0.5 * std::sin(angle * 37) + 0.05 * random.generateDouble();
        text += QByteArray::number(10 + radius * std::cos(angle) * 1.5, 'f', 5) + ", " +
                QByteArray::number(50 + radius * std::sin(angle), 'f', 5) + "\r\n";
    }
    // The write is buffered; the QFile destructor flushes and closes the file on return, before
    // the filter reads it.
    file.write(text);
    return path;
}

// The seed is fixed and the draws run in order, so a shorter result is the start of a longer one:
// the plain loop's 2,000 positions are the first 2,000 of the filter's 500,000.
std::vector<Position> Positions(int count) {
    QRandomGenerator random(11);
    std::vector<Position> positions(static_cast<std::size_t>(count));
    for (auto& p : positions)
        p = {35 + 30 * random.generateDouble(), -10 + 40 * random.generateDouble()};
    return positions;
}

void BM_DistanceFilterBorder(benchmark::State& state) {
    // Must outlive the loop, since its destructor deletes the directory with the border file.
    QTemporaryDir dir;
    const QString border = WriteBorder(dir);
    const std::vector<Position> positions = Positions(kRecords);
    // One record is reused and only its position changes, which keeps the making of records out of
    // the timing.
    cBCStation station;
    station.setCountry(QStringLiteral("D"));
    station.setSiteName(QStringLiteral("Hilltop"));
    station.setFrequency(98.1);

    for (auto _ : state) {
        // A new filter for each run, so the time covers loading the border as well as the checks.
        cImportFilters filters;
        filters.setVertexFile(border);
        filters.setVertexAdministration(QStringLiteral("XYZ"));
        filters.setDistanceFilter(state.range(0));
        if (!filters.PrepareDistanceFilter()) {
            state.SkipWithError("border not loaded");
            return;
        }
        qint64 passed = 0;
        for (const Position& p : positions) {
            station.setLatitude(p.Latitude);
            station.setLongitude(p.Longitude);
            passed += filters.CheckDistanceFilter(station) ? 1 : 0;
        }
        state.counters["passed"] = double(passed);
    }
    state.counters["records_per_second"] =
        benchmark::Counter(double(kRecords), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_memory_MB"] = double(PeakMemoryBytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_DistanceFilterBorder)->Arg(100)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same nearest-vertex search as a plain loop over every vertex, on fewer
// records, for comparison.
void BM_DistanceFilterPlainLoop(benchmark::State& state) {
    constexpr int kFew = 2000;
    // Same seed and formula as WriteBorder, one draw per vertex; the points differ from the file's
    // only by its rounding to five decimals.
    QRandomGenerator random(7);
    std::vector<cVertexIndex::Point> vertices;
    for (int i = 0; i < kVertices; ++i) {
        const double angle = 2 * M_PI * i / kVertices;
        const double radius = 5 + 0.5 * std::sin(angle * 37) + 0.05 * random.generateDouble();
        vertices.push_back(
            cVertexIndex::EarthCentredKm(50 + radius * std::sin(angle), 10 + radius * std::cos(angle) * 1.5));
    }
    const std::vector<Position> positions = Positions(kFew);
    for (auto _ : state) {
        double sum = 0;
        // 2,000 positions against 50,000 vertices make 100 million comparisons. Squared chords
        // rank vertices as distances do, with no square root per pair.
        for (const Position& p : positions) {
            const cVertexIndex::Point q = cVertexIndex::EarthCentredKm(p.Latitude, p.Longitude);
            double best = HUGE_VAL;
            for (const auto& v : vertices)
                best = std::min(best, cVertexIndex::SquaredChord(q, v));
            sum += best;
        }
        // Uses the sum, so that the compiler cannot drop the search as dead code.
        benchmark::DoNotOptimize(sum);
    }
    state.counters["records_per_second"] =
        benchmark::Counter(double(kFew), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DistanceFilterPlainLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
