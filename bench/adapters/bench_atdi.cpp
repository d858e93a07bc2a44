// STATION2 speed: 100,000 FM stations exported in update mode into a SQLite
// table that already holds them (every row found by CALL_SIGN and updated),
// beside an export into the emptied table and an import of the table.
// Run: build/bench/bench_adapters --benchmark_filter=Atdi
#include "BenchSupport.h"
#include "adapters/databases/mAtdiDatabase.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

// Every benchmark here works on this many stations, and the import is checked against it.
constexpr int kStations = 100000;

// Derives every field from i alone, so each call with the same i gives the same station and a
// repeated export meets the same names. Frequencies run from 87.6 (i % 203 = 0) to 107.8 (i % 203
// = 202). The latitude and longitude cycles, 1000 and 777, have no common factor, so no pair of
// positions repeats within 100,000 stations.
std::shared_ptr<cBCStation> FmStation(int i) {
    auto s = std::make_shared<cBCStation>();
    s->setCountry(QStringLiteral("G"));
    s->setSiteName(QStringLiteral("SITE %1").arg(i));
    s->setStationName(QStringLiteral("PROGRAMME %1").arg(i % 14));
    s->setFrequency(87.6 + (i % 203) * 0.1);
    s->setLatitude(50 + (i % 1000) * 0.008123);
    s->setLongitude(-5 + (i % 777) * 0.010417);
    s->setSiteAltitude(120 + i % 300);
    s->setAntennaHeight(45 + i % 60);
    s->setAntennaAzimuth(i % 360);
    s->setPolarisation(i % 3 == 0 ? bcpMixed : bcpHorizontal);
    s->setERPH(3.5 + (i % 17) * 0.3);
    if (i % 3 == 0) s->setERPV(s->ERPH());
    s->setOperational(i % 2);
    if (i % 3 == 0)
        for (int k = 0; k < 36; ++k) {
            // Half the pattern is flat and the rest steps through even values: k = 18 gives 6, k =
            // 19 gives 8, k = 20 gives 0. Stations that are not mixed get no pattern at all.
            s->setHRPH(k, k < 18 ? 0 : (k % 5) * 2);
            s->setHRPV(k, k < 18 ? 0 : (k % 5) * 2);
        }
    if (i % 5 == 0)
        for (int k = 0; k < 36; ++k)
            s->setEffHgt(k, 150 + (k * 7 + i) % 90);
    return s;
}

// The caller owns the result and must keep it alive for as long as g_BCStations points at it.
std::unique_ptr<cBCStations> Stations() {
    auto stations = std::make_unique<cBCStations>();
    for (int i = 0; i < kStations; ++i)
        stations->Add(FmStation(i), QStringLiteral("ID:%1").arg(i));
    return stations;
}

// An empty STATION2 table with its 72 pattern columns.
QString EmptyDatabase(const char* name) {
    // Shared by the benchmarks of this file, which use different names in it; the folder goes when
    // the process exits normally.
    static QTemporaryDir folder;
    const QString path = folder.filePath(QLatin1String(name));
    // CREATE TABLE fails on a table that already exists, so a file left by an earlier call of the
    // same benchmark has to go first.
    QFile::remove(path);
    QByteArray sql =
        "CREATE TABLE STATION2 (CALL_SIGN TEXT, ADDRESS TEXT, User TEXT, Info1 TEXT, Info2 TEXT, "
        "NetID TEXT, Frequency REAL, Bandwidth REAL, Bandwidthrx REAL, Modulation INTEGER, "
        "Category INTEGER, TYPE_COORD TEXT, COORD_X REAL, COORD_Y REAL, NOMINAL_POWER REAL, "
        "Gain REAL, GainRx REAL, AddLoss INTEGER, POLAR TEXT, PolarRx TEXT, ALTITUDE INTEGER, "
        "H_ANTENNA REAL, Aperture REAL, AZIMUTH REAL, TILT REAL, Antenna_nameH TEXT, "
        "Antenna_nameV TEXT, Delay REAL, Type_Element INTEGER, Type_Link TEXT, Type_Station TEXT, "
        "[Group] TEXT, Heff_GE TEXT, Status TEXT, String TEXT";
    // Bearings 0, 5, ... 355 give the 72 columns, twice as many as the 36 pattern values a station
    // is given above.
    for (int bearing = 0; bearing < 360; bearing += 5)
        sql += ", DIAGH_" + QByteArray::number(bearing) + " REAL";
    sql += ");";
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

void Counters(benchmark::State& state, const QString& path) {
    // The library multiplies this value by the iterations and divides by the measured time: two
    // exports in 4 s show as 50,000 records per second.
    state.counters["records_per_second"] =
        benchmark::Counter(double(kStations), benchmark::Counter::kIsIterationInvariantRate);
    // The peak belongs to the whole process, so it includes building the stations and whatever
    // benchmarks ran before this one.
    state.counters["peak_memory_MB"] = double(PeakMemoryBytes()) / (1024.0 * 1024.0);
    state.counters["file_MB"] = double(QFile(path).size()) / (1024.0 * 1024.0);
}

void BM_AtdiExportUpdate(benchmark::State& state) {
    auto stations = Stations();
    g_BCStations = stations.get();
    const QString path = EmptyDatabase("update.db3");
    // This first export fills the table before timing starts, so each timed pass finds its rows
    // present. If it fails, SkipWithError keeps the loop below from running.
    if (!mAtdiDatabase::ExportAtdiDatabase(path, true)) state.SkipWithError("the table was not filled");
    for (auto _ : state)
        if (!mAtdiDatabase::ExportAtdiDatabase(path, false)) state.SkipWithError("the update failed");
    // Cleared before stations is destroyed at the end of the function, so the global is not left
    // pointing at freed memory.
    g_BCStations = nullptr;
    Counters(state, path);
}

void BM_AtdiExportClear(benchmark::State& state) {
    auto stations = Stations();
    g_BCStations = stations.get();
    const QString path = EmptyDatabase("clear.db3");
    for (auto _ : state)
        if (!mAtdiDatabase::ExportAtdiDatabase(path, true)) state.SkipWithError("the export failed");
    g_BCStations = nullptr;
    Counters(state, path);
}

void BM_AtdiImport(benchmark::State& state) {
    const QString path = EmptyDatabase("import.db3");
    {
        // The inner scope frees the source stations before the timed loop, so they do not take up
        // memory beside the imported ones.
        auto stations = Stations();
        g_BCStations = stations.get();
        mAtdiDatabase::ExportAtdiDatabase(path, true);
    }
    for (auto _ : state) {
        // Each pass starts with the counter at 0 and a new collection, connected before the import
        // so that every added key reaches AdvanceNextIndex. The collection is destroyed at the end
        // of the pass, inside the timed part.
        g_NextIndex = 0;
        auto stations = std::make_unique<cBCStations>();
        QObject::connect(stations.get(), &cBCStations::StationAdded,
                         [](cBCStation* s) { AdvanceNextIndex(s->Key()); });
        g_BCStations = stations.get();
        mAtdiDatabase::ImportAtdiDatabase(path);
        if (stations->Count() != kStations) state.SkipWithError("not every row was read");
        g_BCStations = nullptr;
    }
    Counters(state, path);
}

} // namespace

// With a fixed count the library does not call the function again with growing iteration counts,
// which would rebuild the stations and the file each time.
BENCHMARK(BM_AtdiExportUpdate)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_AtdiExportClear)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_AtdiImport)->Unit(benchmark::kMillisecond)->Iterations(2);
