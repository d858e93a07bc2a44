// Station file speed: saving and loading 32,000 and 200,000 synthetic
// records, and for comparison the sqlite3 shell importing the same file as
// CSV into an in-memory table (skipped when the sqlite3 program is absent).
// Run: build/bench/bench_model --benchmark_filter=StationFile
#include "BenchSupport.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <memory>

extern char** environ;

namespace {

// Returns freed memory to the system and resets the peak resident memory
// to the current one, so that each benchmark reports its own peak.
void ResetPeakMemory() {
    malloc_trim(0);
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

double MB(long long bytes) {
    return double(bytes) / (1024.0 * 1024.0);
}

// What an import typically fills; every third record has a horizontal
// pattern, every fifth effective heights, every seventh coordinated countries.
std::shared_ptr<cBCStation> TypicalRecord(int i, const QString& importSource, const QString& user) {
    auto s = std::make_shared<cBCStation>();
    s->setUUID(QStringLiteral("%1").arg(quint64(i) * 2654435761ull + 17, 32, 16, QLatin1Char('0')).toUpper());
    s->setAssignmentID(QStringLiteral("A%1").arg(100000 + i));
    s->setSiteName(QStringLiteral("Site %1").arg(i));
    s->setStationName(QStringLiteral("Programme %1").arg(i % 40));
    s->setAdministration(QStringLiteral("G"));
    s->setCountry(QStringLiteral("G"));
    if (i % 4 == 0) {
        s->setFrequency(174.928 + (i % 38) * 1.712);
    } else {
        s->setFrequency(87.5 + (i % 205) * 0.1);
    }
    s->setLatitude(50 + (i % 1000) * 0.008123);
    s->setLongitude(-5 + (i % 777) * 0.010417);
    s->setSiteAltitude(120 + i % 300);
    s->setAntennaHeight(45 + i % 60);
    s->setPolarisation(i % 3 == 0 ? bcpMixed : bcpHorizontal);
    s->setERPH(3.5 + (i % 17) * 0.3);
    if (i % 3 == 0) s->setERPV(1.2 + (i % 11) * 0.2);
    s->TotalERP();
    s->setEntryDate(QStringLiteral("01/02/2003"));
    s->setLastModifiedDate(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    s->setLastModifiedBy(user);
    s->setImportSource(importSource);
    s->setSource(i % 2 ? sdsBRIFIC : sdsStatList);
    s->setAssignmentStatus(basOnAir);
    s->setRecordType(srtInternational);
    if (i % 3 == 0)
        for (int k = 0; k < 36; ++k)
            s->setHRPH(k, k < 18 ? 0 : (k % 5) * 1.5);
    if (i % 5 == 0) {
        for (int k = 0; k < 36; ++k)
            s->setEffHgt(k, 150 + (k * 7 + i) % 90);
    }
    if (i % 7 == 0) {
        for (const char* code : {"F", "HOL", "IRL"}) {
            auto country = std::make_shared<cCoordinatedCountry>();
            country->setCountry(QLatin1String(code));
            country->SetStatus(QStringLiteral("P"));
            s->CoordinatedCountries().Add(country, country->Country());
        }
    }
    if (i % 10 == 0) s->setComments(QStringLiteral("Checked, \"site share\" with mast %1").arg(i % 13));
    return s;
}

std::unique_ptr<cBCStations> TypicalCollection(int n) {
    const QString importSource = QStringLiteral(
        "BRIFIC: 'C:\\Data\\brific.mdb'  dated: 01/01/2020 imported by: PLAN01\\planner on: 02/01/2020");
    const QString user = QStringLiteral("PLAN01\\planner");
    auto stations = std::make_unique<cBCStations>();
    for (int i = 0; i < n; ++i)
        stations->Add(TypicalRecord(i, importSource, user), QStringLiteral("ID:%1").arg(i));
    return stations;
}

QTemporaryDir& Folder() {
    static QTemporaryDir folder;
    return folder;
}

// A station file of n typical records, written once.
QString StationFile(int n) {
    static std::map<int, QString> files;
    auto it = files.find(n);
    if (it != files.end()) return it->second;
    const QString path = Folder().filePath(QStringLiteral("stations_%1.csv").arg(n));
    TypicalCollection(n)->SaveStations(path);
    return files[n] = path;
}

void Counters(benchmark::State& state, int n, const QString& file) {
    state.counters["records_per_second"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_memory_MB"] = MB(PeakMemoryBytes());
    state.counters["file_MB"] = MB(QFile(file).size());
}

void BM_StationFileSave(benchmark::State& state) {
    const int n = int(state.range(0));
    std::unique_ptr<cBCStations> stations = TypicalCollection(n);
    const QString path = Folder().filePath(QStringLiteral("saved_%1.csv").arg(n));
    ResetPeakMemory();
    for (auto _ : state)
        benchmark::DoNotOptimize(stations->SaveStations(path));
    Counters(state, n, path);
}

void BM_StationFileLoad(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString path = StationFile(n);
    ResetPeakMemory();
    for (auto _ : state) {
        g_NextIndex = 1;
        auto stations = std::make_unique<cBCStations>();
        QObject::connect(stations.get(), &cBCStations::StationAdded,
                         [](cBCStation* s) { AdvanceNextIndex(s->Key()); });
        const qint32 added = stations->LoadStations(path, false);
        if (added != n) state.SkipWithError("not every record was loaded");
        state.PauseTiming();
        stations.reset();
        state.ResumeTiming();
    }
    Counters(state, n, path);
}

// The sqlite3 shell, or empty when it is not installed.
std::string Sqlite3Program() {
    for (const char* dir : {"/usr/bin/", "/usr/local/bin/", "/bin/"}) {
        const std::string path = std::string(dir) + "sqlite3";
        if (access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

bool RunSqlite3Import(const std::string& program, const QString& file) {
    const std::string command = ".import --csv --skip 1 '" + file.toStdString() + "' t";
    const char* argv[] = {program.c_str(), ":memory:", command.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_StationFileSqlite3Import(benchmark::State& state) {
    const int n = int(state.range(0));
    const std::string program = Sqlite3Program();
    if (program.empty()) {
        state.SkipWithError("sqlite3 program not installed: comparison skipped");
        return;
    }
    const QString path = StationFile(n);
    for (auto _ : state)
        if (!RunSqlite3Import(program, path)) state.SkipWithError("sqlite3 import failed");
    state.counters["records_per_second"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_StationFileSave)
    ->Arg(32000)
    ->Arg(200000)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StationFileLoad)
    ->Arg(32000)
    ->Arg(200000)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StationFileSqlite3Import)
    ->Arg(32000)
    ->Arg(200000)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
