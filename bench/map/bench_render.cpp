// One redraw of a 1000 x 800 map with 100,000 labelled markers spread over
// the view, the background taken from a pre-seeded cache: icons, label
// placement, the left-out notice and the scale bar; and the marker text
// parsed and drawn together, for 10,000 and 100,000 markers (goal at
// 100,000: under 1 s).
// Run: build/bench/bench_map --benchmark_filter=Render
#include "BenchSupport.h"
#include "map/WebMap.h"
#include "map/mMapProjection.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <random>

namespace {

constexpr int kMarkers = 100000;
constexpr int kZoom = 9;

QApplication& Application() {
    static int argc = 1;
    static char name[] = "bench_map";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// Markers within the view of a 1000 x 800 map centred on (51, 0).
QString MarkerText(int count) {
    std::mt19937_64 random(20261214);
    std::uniform_real_distribution<double> x(-500, 500), y(-400, 400);
    double ec = 0, nc = 0;
    mMapProjection::LatLonToMercator(51, 0, ec, nc);
    // A screen pixel of the stretched image (640 of 1000 pixels).
    const double mpp = mMapProjection::MetresPerPixel(kZoom) * 0.64;
    QStringList records;
    records.reserve(count);
    for (int i = 0; i < count; ++i) {
        double lat = 0, lon = 0;
        mMapProjection::MercatorToLatLon(ec + x(random) * mpp, nc - y(random) * mpp, lat, lon);
        records << QStringLiteral("%1,%2,Site %3,%4,%5")
                       .arg(lat, 0, 'f', 6)
                       .arg(lon, 0, 'f', 6)
                       .arg(i)
                       .arg(i % 3 == 0 ? 255 : 65535)
                       .arg(i % 7 == 0 ? -999 : i % 360);
    }
    return records.join(u'\r');
}

// A map whose background lies in the cache already.
void Prepare(WebMap& map, const QTemporaryDir& cache, bool simpleIcon) {
    map.resize(1000, 800);
    map.setCacheFolder(cache.path());
    map.setServiceAddress(QLatin1String(WebMap::GoogleAddressSetting), QStringLiteral("http://127.0.0.1:9"));
    map.setSimpleIcon(simpleIcon);
    map.setScaleBar(true);
    map.setLabelAutoPlacement(true);
    map.setCentreLatitude(51);
    map.setZoom(kZoom);
    const QString request = map.MapRequestText();
    QImage background(map.ImageWidth(), map.ImageHeight(), QImage::Format_RGB32);
    background.fill(QColor(236, 232, 220));
    background.save(map.CacheFilePath(request, QStringLiteral(".png")));
}

void Render(benchmark::State& state, bool simpleIcon) {
    Application();
    QTemporaryDir cache;
    WebMap map;
    Prepare(map, cache, simpleIcon);
    map.ChangeZoomToMarkers(MarkerText(kMarkers), -9999);
    for (auto _ : state)
        benchmark::DoNotOptimize(map.UpdateMap());
    state.counters["markers/s"] =
        benchmark::Counter(double(kMarkers) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak MB"] = double(PeakMemoryBytes()) / (1024 * 1024);
}

// Arguments: markers. Parses the text and redraws, as the map window does.
void BM_RenderParseAndRedraw(benchmark::State& state) {
    Application();
    QTemporaryDir cache;
    WebMap map;
    Prepare(map, cache, true);
    const int count = int(state.range(0));
    const QString text = MarkerText(count);
    for (auto _ : state)
        benchmark::DoNotOptimize(map.ChangeZoomToMarkers(text, -9999));
    state.counters["markers/s"] =
        benchmark::Counter(double(count) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak MB"] = double(PeakMemoryBytes()) / (1024 * 1024);
}

void BM_RenderSimpleIcons(benchmark::State& state) {
    Render(state, true);
}
void BM_RenderPinIcons(benchmark::State& state) {
    Render(state, false);
}

} // namespace

BENCHMARK(BM_RenderSimpleIcons)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_RenderPinIcons)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_RenderParseAndRedraw)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
