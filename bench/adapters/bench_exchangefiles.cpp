// Exchange-file speed: writing and reading 200,000 FM records as EBU BC
// binary, EBU BC ASCII (read only) and Stat List files, beside loading the
// same records from the station file in the same run. Every reading row
// shows its records per second and the station file's load rate.
// Run: build/bench/bench_adapters --benchmark_filter=ExchangeFile
#include "BenchSupport.h"
#include "adapters/files/mEbuFiles.h"
#include "adapters/files/mStatListFiles.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Both the number of records written and the count each timed read must return.
constexpr int kRecords = 200000;

// A UK FM record as these files carry it: every third mixed with a pattern,
// every fifth with 36 effective heights.
std::shared_ptr<cBCStation> FmRecord(int i) {
    // Depends on i alone, so every file made from these records describes the same list.
    // Frequencies run from 87.6 to 107.8, as i % 203 goes from 0 to 202.
    auto s = std::make_shared<cBCStation>();
    s->setCountry(QStringLiteral("G"));
    s->setAdministration(QStringLiteral("G"));
    s->setSiteName(QStringLiteral("SITE %1").arg(i));
    // The content has to be set first, because the station name on the next line is derived from
    // it.
    s->setContent(i % 14);
    s->setStationName(s->ContentToString());
    s->setFrequency(87.6 + (i % 203) * 0.1);
    s->setLatitude(50 + (i % 1000) * 0.008123);
    s->setLongitude(-5 + (i % 777) * 0.010417);
    s->setSiteAltitude(120 + i % 300);
    s->setAntennaHeight(45 + i % 60);
    s->setPolarisation(i % 3 == 0 ? bcpMixed : bcpHorizontal);
    s->setERPH(3.5 + (i % 17) * 0.3);
    if (i % 3 == 0) s->setERPV(s->ERPH());
    s->TotalERP();
    s->setAssignmentStatus(basOnAir);
    s->setRecordType(srtLicensed);
    s->setVrpMax(8.0);
    s->setA1Suppression(80.0);
    if (i % 3 == 0)
        for (int k = 0; k < 36; ++k) {
            // The first half of the pattern is 0; from k = 18 on it runs 6, 8, 0, 2, 4 and
            // repeats.
            s->setHRPH(k, k < 18 ? 0 : (k % 5) * 2);
            s->setHRPV(k, k < 18 ? 0 : (k % 5) * 2);
        }
    if (i % 5 == 0)
        for (int k = 0; k < 36; ++k)
            s->setEffHgt(k, 150 + (k * 7 + i) % 90);
    return s;
}

// Builds a new collection on each call; the caller owns it and must outlive any use through
// g_BCStations.
std::unique_ptr<cBCStations> Records() {
    auto stations = std::make_unique<cBCStations>();
    for (int i = 0; i < kRecords; ++i)
        stations->Add(FmRecord(i), QStringLiteral("ID:%1").arg(i));
    return stations;
}

// One folder for the prepared and the timed output files, removed at normal exit.
QTemporaryDir& Folder() {
    static QTemporaryDir folder;
    return folder;
}

QString FilePath(const char* name) {
    return Folder().filePath(QLatin1String(name));
}

// The written files, made once from the same records.
const QString& StationFile() {
    static const QString path = [] {
        const QString p = FilePath("stations.cvr");
        // The temporary collection lives until the end of this statement, so it is freed before
        // any load is run.
        Records()->SaveStations(p);
        return p;
    }();
    return path;
}

// The static path exists once per Write type, not once per name. Each lambda has a type of its
// own, so the callers below get separate files; two calls with the same writer type but different
// names would both get the first file.
template <class Write> const QString& WrittenFile(const char* name, Write write) {
    static QString path;
    if (path.isEmpty()) {
        path = FilePath(name);
        auto stations = Records();
        // The writers are given only a path, so the records reach them through this global. It is
        // cleared again before the collection is destroyed.
        g_BCStations = stations.get();
        write(path);
        g_BCStations = nullptr;
    }
    return path;
}

const QString& EbuBinaryFile() {
    return WrittenFile("stations.bin", [](const QString& p) { mEbuFiles::ExportEbuBinaryFile(p); });
}

const QString& StatListFile() {
    return WrittenFile("stations.stn",
                       [](const QString& p) { mStatListFiles::ExportStatListFile(p, QString()); });
}

// The ASCII form has no writer: 133 columns per record, CR LF line ends.
const QString& EbuAsciiFile() {
    static const QString path = [] {
        const QString p = FilePath("stations.txt");
        QByteArray text;
        // 133 columns plus CR LF make 135 bytes per record, so the text is allocated once.
        text.reserve(qsizetype(kRecords) * 135);
        for (int i = 0; i < kRecords; ++i) {
            char line[160];
            // Gives every third record 06 in the second half of its pattern and all others 00
            // throughout.
            const int pattern = i % 3 == 0 ? 6 : 0;
            // Fixed-width fields of 61 columns in total; the 36 two-digit values added below bring
            // them to 133. The name is padded and cut to 20 columns, the empty string fills three
            // blanks, and the frequency is written in kHz, 087600 for i = 0. A changed width
            // shifts every later field.
            std::snprintf(line, sizeof line, "G  %-20.20s%03dW%02d%02dN%02d%03d%3s%03d%c%06d%05d%03d%02d%d",
                          qPrintable(QStringLiteral("SITE %1").arg(i)), i % 6, i % 60, 50 + i % 9, i % 60,
                          300 + i % 100, "", 300 + i % 100, 'H', 87600 + (i % 203) * 100, 45 + i % 60,
                          120 + i % 300, 1, 1);
            text += line;
            for (int k = 0; k < 36; ++k)
                text += k < 18 ? "00" : QByteArray::number(pattern).rightJustified(2, '0');
            text += "\r\n";
        }
        QFile file(p);
        if (file.open(QIODevice::WriteOnly)) file.write(text);
        return p;
    }();
    return path;
}

// Loads one file into a fresh collection the way the main window does.
template <class Read> qint32 LoadInto(Read read) {
    g_NextIndex = 0;
    auto stations = std::make_unique<cBCStations>();
    QObject::connect(stations.get(), &cBCStations::StationAdded,
                     [](cBCStation* s) { AdvanceNextIndex(s->Key()); });
    // The importers are passed only a path and use this global to reach the collection; the
    // station file loader gets the collection itself.
    g_BCStations = stations.get();
    read(*stations);
    const qint32 count = stations->Count();
    g_BCStations = nullptr;
    return count;
}

qint32 LoadStationFile() {
    return LoadInto([](cBCStations& s) { s.LoadStations(StationFile(), false); });
}

// Records per second of one station-file load, measured once per run.
double StationFileRate() {
    static const double rate = [] {
        QElapsedTimer timer;
        timer.start();
        const qint32 n = LoadStationFile();
        // Elapsed nanoseconds over 1e9 are seconds: 200,000 records in 0.5 s give 400,000 per
        // second.
        return n / (double(timer.nsecsElapsed()) / 1e9);
    }();
    return rate;
}

void Counters(benchmark::State& state, const QString& file, bool reading) {
    // The library scales this by the iterations and divides by the measured time.
    state.counters["records_per_second"] =
        benchmark::Counter(double(kRecords), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_memory_MB"] = double(PeakMemoryBytes()) / (1024.0 * 1024.0);
    state.counters["file_MB"] = double(QFile(file).size()) / (1024.0 * 1024.0);
    // Only reading rows carry the comparison, as a load rate says nothing about writing.
    if (reading) state.counters["station_file_load_per_second"] = StationFileRate();
}

void BM_ExchangeFileStationFileLoad(benchmark::State& state) {
    // Writes the station file before timing starts.
    StationFile();
    for (auto _ : state)
        if (LoadStationFile() != kRecords) state.SkipWithError("not every record was loaded");
    Counters(state, StationFile(), true);
}

template <class Read> void ReadBenchmark(benchmark::State& state, const QString& file, Read read) {
    // Measures the comparison rate now and keeps it, so that neither the timed loop nor Counters
    // has to do the load. The file to read was already made when the caller evaluated its
    // argument.
    StationFileRate();
    // The collection passed in is ignored, since the importer fills the one g_BCStations points
    // at.
    for (auto _ : state)
        if (LoadInto([&](cBCStations&) { read(file); }) != kRecords)
            state.SkipWithError("not every record was read");
    Counters(state, file, true);
}

template <class Write> void WriteBenchmark(benchmark::State& state, const char* name, Write write) {
    // Built once outside the loop, so creating the records is not timed; every pass writes them to
    // the same path.
    auto stations = Records();
    const QString path = FilePath(name);
    g_BCStations = stations.get();
    for (auto _ : state)
        write(path);
    g_BCStations = nullptr;
    Counters(state, path, false);
}

void BM_ExchangeFileEbuBinaryRead(benchmark::State& state) {
    ReadBenchmark(state, EbuBinaryFile(), [](const QString& p) { mEbuFiles::ImportEbuBinaryFile(p); });
}

// The name differs from stations.bin, so timing the writer does not touch the file the reading
// benchmark uses. The same holds for written.stn and stations.stn below.
void BM_ExchangeFileEbuBinaryWrite(benchmark::State& state) {
    WriteBenchmark(state, "written.bin",
                   [](const QString& p) { benchmark::DoNotOptimize(mEbuFiles::ExportEbuBinaryFile(p)); });
}

void BM_ExchangeFileEbuAsciiRead(benchmark::State& state) {
    ReadBenchmark(state, EbuAsciiFile(), [](const QString& p) { mEbuFiles::ImportEbuAsciiFile(p); });
}

void BM_ExchangeFileStatListRead(benchmark::State& state) {
    ReadBenchmark(state, StatListFile(),
                  [](const QString& p) { mStatListFiles::ImportStatListFile(p, false); });
}

// More than 32766 records do not fit the header's count: the file is
// written whole and the writer reports the count, which this ignores.
void BM_ExchangeFileStatListWrite(benchmark::State& state) {
    WriteBenchmark(state, "written.stn", [](const QString& p) {
        mStatListFiles::ExportStatListFile(p, QString());
        benchmark::ClobberMemory();
    });
}

// Real time makes the rates count waiting for the disk as well, and puts them on the same footing
// as StationFileRate, which uses an elapsed timer.
BENCHMARK(BM_ExchangeFileStationFileLoad)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExchangeFileEbuBinaryWrite)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExchangeFileEbuBinaryRead)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExchangeFileEbuAsciiRead)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExchangeFileStatListWrite)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExchangeFileStatListRead)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
