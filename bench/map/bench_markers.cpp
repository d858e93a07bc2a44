// The marker text of 500,000 assignments over Europe, as the map window
// writes it (six decimals, label, colour, azimuth), with one site in four
// shared by a second assignment so that labels merge; parsed with the view
// fitted to the markers.
#include "BenchSupport.h"
#include "map/WebMapMarkers.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <random>

namespace {

constexpr int kMarkers = 500000;

const QString& MarkerText() {
    static const QString text = [] {
        std::mt19937_64 random(20261214);
        std::uniform_real_distribution<double> lat(35.0, 70.0);
        std::uniform_real_distribution<double> lon(-10.0, 30.0);
        std::uniform_int_distribution<int> azimuth(-1, 359);
        QStringList records;
        records.reserve(kMarkers);
        double lastLat = 0, lastLon = 0;
        for (int i = 0; i < kMarkers; ++i) {
            if (i % 4 != 3) {
                lastLat = lat(random);
                lastLon = lon(random);
            }
            const int a = azimuth(random);
            records << QStringLiteral("%1,%2,Site %3 %4 MHz,%5,%6")
                           .arg(lastLat, 0, 'f', 6)
                           .arg(lastLon, 0, 'f', 6)
                           .arg(i)
                           .arg(87.5 + (i % 205) * 0.1, 0, 'f', 1)
                           .arg(i % 3 == 0 ? 255 : 65535)
                           .arg(a < 0 ? -9999 : a);
        }
        return records.join(u'\r');
    }();
    return text;
}

void BM_ParseMarkers(benchmark::State& state) {
    const QString& text = MarkerText();
    size_t parsed = 0;
    for (auto _ : state) {
        WebMapMarkers markers;
        markers.setLabelReduceRepeats(true);
        WebMapView view;
        markers.ParseMarkers(text, 10, view);
        parsed = markers.Items().size();
        benchmark::DoNotOptimize(view.Zoom);
    }
    state.counters["markers"] = double(parsed);
    state.counters["markers/s"] =
        benchmark::Counter(double(parsed) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak MB"] = double(PeakMemoryBytes()) / (1024 * 1024);
}

// 10 MB of line breaks: the first record is short of fields and ends the parse.
void BM_ParseLineBreaks(benchmark::State& state) {
    const QString text(10 * 1024 * 1024, u'\r');
    for (auto _ : state) {
        WebMapMarkers markers;
        WebMapView view;
        benchmark::DoNotOptimize(markers.ParseMarkers(text, 10, view));
    }
    state.counters["peak MB"] = double(PeakMemoryBytes()) / (1024 * 1024);
}

// 20,000 labels on one spot, half of them repeats, reduced to one label.
void BM_ParseOneSpot(benchmark::State& state) {
    QStringList records;
    for (int i = 0; i < 20000; ++i)
        records << QStringLiteral("51.5,-0.1,Site %1,255,-999").arg(i % 10000);
    const QString text = records.join(u'\r');
    for (auto _ : state) {
        WebMapMarkers markers;
        markers.setLabelReduceRepeats(true);
        WebMapView view;
        markers.ParseMarkers(text, 10, view);
        benchmark::DoNotOptimize(markers.Items().front().Label.size());
    }
    state.counters["markers/s"] =
        benchmark::Counter(20000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_ParseMarkers)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ParseLineBreaks)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ParseOneSpot)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
