// Station file speed: saving and loading 32,000 and 200,000 synthetic
// records, typical ones and rich ones with every field set, and for comparison
// the sqlite3 shell importing the same file as CSV into an in-memory table
// (skipped when the sqlite3 program is absent). Load reports the peak memory
// above the memory held before loading, and the heap the records hold, per
// record.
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

// POSIX leaves the declaration of environ to the program. RunSqlite3Import hands it to the child
// process.
extern char** environ;

namespace {

// Returns freed memory to the system and resets the peak resident memory
// to the current one, so that each benchmark reports its own peak.
void ResetPeakMemory() {
    // Trimming must come before the reset: heap pages still held from an earlier benchmark would
    // otherwise count in the new starting peak.
    malloc_trim(0);
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        // On Linux, writing 5 to clear_refs sets the peak resident size back to the current one.
        // If the file can't be opened, the old peak stays in force.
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
    // Upper-case hexadecimal padded to 32 digits. The product is formed in 64 bits and can't
    // overflow for an int i, so different numbers give different identifiers: i = 0 ends in 11, i
    // = 1 in 9E3779C2.
    s->setUUID(QStringLiteral("%1").arg(quint64(i) * 2654435761ull + 17, 32, 16, QLatin1Char('0')).toUpper());
    s->setAssignmentID(QStringLiteral("A%1").arg(100000 + i));
    s->setSiteName(QStringLiteral("Site %1").arg(i));
    s->setStationName(QStringLiteral("Programme %1").arg(i % 40));
    s->setAdministration(QStringLiteral("G"));
    s->setCountry(QStringLiteral("G"));
    // Every fourth record lies between 174.928 and 238.272, the others between 87.5 and 107.9.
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
    // The same test as for the polarisation above, so just the mixed records get a vertical power.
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
    // Heights run from 150 to 239. For i = 5 and k = 10 the sum is 75, which gives 225.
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
    // The comma and the double quotes are characters that a CSV field can hold only when it is
    // quoted.
    if (i % 10 == 0) s->setComments(QStringLiteral("Checked, \"site share\" with mast %1").arg(i % 13));
    return s;
}

// What a BRIFIC or eNotice import fills: every field set, with the repeats of
// such a file (a few administrations, countries, users, import sources,
// classes and systems shared by many records; names, identifiers and half of
// the comments their own).
std::shared_ptr<cBCStation> RichRecord(int i) {
    static const QString importSources[] = {
        QStringLiteral("BRIFIC: 'D:\\ITU\\BRIFIC\\2987\\terrasys.mdb'  dated: 14/03/2023 imported by: "
                       "PLAN01\\planner on: 20/03/2023 (Terrestrial services, Part I-S and II-S)"),
        QStringLiteral("BRIFIC: 'D:\\ITU\\BRIFIC\\2991\\terrasys.mdb'  dated: 09/05/2023 imported by: "
                       "PLAN02\\engineer on: 15/05/2023 (Terrestrial services, Part I-S and II-S)"),
        QStringLiteral("eNotice: 'D:\\Notices\\GE06_T02_2023-06.xml'  dated: 01/06/2023 imported by: "
                       "PLAN01\\planner on: 02/06/2023"),
        QStringLiteral("eNotice: 'D:\\Notices\\GE84_T01_2023-07.xml'  dated: 03/07/2023 imported by: "
                       "PLAN03\\coordinator on: 04/07/2023")};
    static const char* const administrations[] = {"G", "F", "D", "HOL", "BEL", "I", "E", "SUI", "AUT", "IRL"};
    static const char* const countries[] = {"G",   "F",   "D",   "HOL", "BEL", "LUX", "I",   "E",   "POR",
                                            "SUI", "AUT", "IRL", "DNK", "NOR", "S",   "CZE", "POL", "HNG"};
    static const char* const users[] = {"PLAN01\\planner", "PLAN02\\engineer", "PLAN03\\coordinator"};
    static const char* const remarks[] = {"Coordination agreed under bilateral arrangement",
                                          "Antenna pattern from the notifying administration",
                                          "Site shared with television transmitters",
                                          "Provisional characteristics pending site survey"};
    static const char* const systems[] = {"FM stereo", "FM mono", "DVB-T2", "T-DAB"};
    static const char* const programmes[] = {"Radio 1",    "Radio 2",     "Radio 3",       "Radio 4",
                                             "Classic FM", "Local radio", "Regional news", "Community radio"};
    // Three records in four are FM. The flag also picks bandwidth, emission, class, system and
    // mask further down, so that these fields agree with the frequency; change them together.
    const bool fm = i % 4 != 0;
    const int site = i / 3; // sites carry three assignments each
    // Unsigned arithmetic, so the product wraps round at 32 bits by definition. It depends on the
    // site alone, which gives the three assignments of a site the same effective heights below.
    const quint32 siteHash = quint32(site) * 2654435761u;
    auto s = std::make_shared<cBCStation>();
    s->setUUID(QStringLiteral("%1").arg(quint64(i) * 2654435761ull + 17, 32, 16, QLatin1Char('0')).toUpper());
    s->setAssignmentID(QString::number(109000000 + i * 7));
    s->setAllotmentID(QStringLiteral("AL%1").arg(i / 12));
    s->setSFNID(QStringLiteral("SFN-%1").arg(i % 300));
    s->setAdministrationReference(QStringLiteral("%1/%2").arg(QLatin1String(administrations[i % 10])).arg(i));
    s->setLicenceNumber(QStringLiteral("L%1").arg(500000 + i));
    s->setSiteName(QStringLiteral("Site %1 (%2)").arg(site).arg(site % 97));
    s->setStationName(QLatin1String(programmes[i % 8]));
    s->setFrequency(fm ? 87.6 + (i % 204) * 0.1 : 174.928 + (i % 38) * 1.712);
    s->setBandwidth(fm ? 180 : 1536);
    s->setEmissionDesignator(fm ? QStringLiteral("180KF8EHF") : QStringLiteral("1M54G7EDT"));
    // The latitude steps through 1000 values and the longitude through 777, so sites form no
    // simple grid. The last term moves each further thousand of sites a little: site 0 lies at 43,
    // site 1000 at 43.0001.
    s->setLatitude(43 + (site % 1000) * 0.0137 + (site / 1000) * 0.0001);
    s->setLongitude(-4 + (site % 777) * 0.0211);
    s->setSiteAltitude(20 + site % 900);
    s->setAntennaHeight(30 + site % 170);
    s->setAdministration(QLatin1String(administrations[i % 10]));
    // Taken from i / 3, the site number, so the assignments of one site share a country while
    // their administrations, taken from i, differ.
    s->setCountry(QLatin1String(administrations[(i / 3) % 10]));
    s->setPolarisation(bcpMixed);
    s->setERPH(10 + (i % 23) * 0.5);
    s->setERPV(7 + (i % 19) * 0.5);
    s->TotalERP();
    // The horizontal pattern stays within 0 to 20, the vertical one within 0 to 16 and the heights
    // within 80 to 479. The shift of at most 19 bits draws differing heights from one hash.
    for (int k = 0; k < 36; ++k) {
        s->setHRPH(k, (k * 3 + i) % 21);
        s->setHRPV(k, (k * 5 + i) % 17);
        s->setEffHgt(k, 80 + (siteHash >> (k % 20)) % 400);
    }
    s->setVrpMax(6.5 + i % 4);
    s->setApertures(1.0 + i % 2);
    s->setA1Suppression(20 + i % 3);
    // Day and month are padded to two digits: i = 0 gives 01/01/2010. Days stop at 28, so the date
    // exists in every month.
    s->setEntryDate(QStringLiteral("%1/%2/20%3")
                        .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                        .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                        .arg(10 + i % 14));
    s->setInUseDate(QStringLiteral("%1/%2/20%3")
                        .arg(1 + i % 27, 2, 10, QLatin1Char('0'))
                        .arg(1 + (i / 7) % 12, 2, 10, QLatin1Char('0'))
                        .arg(12 + i % 11));
    // Days again stop at 28, and hours run from 8 to 17, so both the date and the time are valid
    // for every i.
    s->setLastModifiedDate(
        QDateTime(QDate(2023, 1 + i % 12, 1 + i % 28), QTime(8 + i % 10, i % 60, (i * 7) % 60)));
    s->setLastModifiedBy(QLatin1String(users[i % 3]));
    s->setOperational(i % 2);
    s->setAssignmentStatus(i % 3 == 0 ? basNotified : basRecorded);
    s->setRecordType(srtInternational);
    s->setClearedBroadcaster(i % 2);
    s->setClearedAeronautical(fm ? 1 : 2);
    // Three to six countries per record. Steps of 5 through 18 different codes don't meet again
    // within six steps, so no key is added twice to one record. For i = 0 the codes are G, LUX and
    // AUT.
    for (int c = 0; c < 3 + i % 4; ++c) {
        auto country = std::make_shared<cCoordinatedCountry>();
        country->setCountry(QLatin1String(countries[(i + c * 5) % 18]));
        country->SetStatus(c % 3 == 0 ? QStringLiteral("P") : QStringLiteral("A"));
        s->CoordinatedCountries().Add(country, country->Country());
    }
    if (i % 25 == 0) s->DuplicateReferences().String2List(QStringLiteral("%1;%2").arg(i + 1).arg(i + 2));
    s->setFrequencyPlanMasterRecord(QStringLiteral("ID:%1").arg(i % 5000));
    // Four records in five have an empty text here, and every fifth carries the message.
    s->setFrequencyPlanMasterCompatibility(i % 5 ? QString() : QStringLiteral("Total ERP is too high"));
    // Odd records repeat a fixed remark. Even ones get a text of their own with a semicolon,
    // double quotes and a line break, the characters that are hardest on a CSV writer and reader.
    if (i % 2)
        s->setComments(QLatin1String(remarks[i % 4]));
    else
        s->setComments(QStringLiteral("Notified %1; \"mast %2\" shared\nwith %3 other services")
                           .arg(i)
                           .arg(i % 131)
                           .arg(i % 5));
    s->setSource(i % 3 ? sdsBRIFIC : sdsENotice);
    s->setImportSource(importSources[i % 4]);
    s->setSelected(i % 9 != 0);
    s->setHidden(false);
    s->setDelete(false);
    s->setColour(0x00FF00 + i % 7);
    s->setAuxiliaryString(QStringLiteral("Notice %1").arg(i % 400));
    s->setAntennaPatternFile(QStringLiteral("patterns/%1.pat").arg(i % 60));
    s->setLaunchDelay(i % 5 * 0.5);
    s->setAntennaAzimuth(i % 360);
    s->setAntennaElevation(-1.5 + i % 4);
    s->setAntennaBeamWidth(60 + i % 5 * 5);
    s->setAntennaGain(2.15 + i % 6);
    s->setStationClass(fm ? QStringLiteral("BC") : QStringLiteral("BT"));
    s->setModulationSystem(QLatin1String(systems[fm ? i % 2 : 2 + i % 2]));
    s->setSpectrumMask(fm ? QStringLiteral("S") : QStringLiteral("NS"));
    s->setReferenceNetwork(QStringLiteral("RN%1").arg(1 + i % 4));
    s->setReferenceConfiguration(QStringLiteral("RPC%1").arg(1 + i % 3));
    s->setPlanEntry(QString::number(1 + i % 5));
    s->setAssignmentCode(i % 2 ? QStringLiteral("L") : QStringLiteral("C"));
    return s;
}

// Records are numbered from first to first + n - 1, and both contents and key follow from that
// number. A collection built in parts therefore holds the same records as one built in a single
// go.
std::unique_ptr<cBCStations> RichCollection(int n, int first) {
    auto stations = std::make_unique<cBCStations>();
    for (int i = first; i < first + n; ++i)
        stations->Add(RichRecord(i), QStringLiteral("ID:%1").arg(i));
    return stations;
}

std::unique_ptr<cBCStations> TypicalCollection(int n, int first) {
    const QString importSource = QStringLiteral(
        "BRIFIC: 'C:\\Data\\brific.mdb'  dated: 01/01/2020 imported by: PLAN01\\planner on: 02/01/2020");
    const QString user = QStringLiteral("PLAN01\\planner");
    auto stations = std::make_unique<cBCStations>();
    for (int i = first; i < first + n; ++i)
        stations->Add(TypicalRecord(i, importSource, user), QStringLiteral("ID:%1").arg(i));
    return stations;
}

// The record kinds of the benchmarks' second argument.
enum Kind { kTypical = 0, kRich = 1 };

// n records of a kind, numbered from `first`.
std::unique_ptr<cBCStations> Collection(int n, int kind, int first = 0) {
    // Any kind other than kRich gives typical records.
    return kind == kRich ? RichCollection(n, first) : TypicalCollection(n, first);
}

void Label(benchmark::State& state) {
    // The second argument of a run is the record kind; the label makes it readable in the results.
    state.SetLabel(state.range(1) == kRich ? "rich" : "typical");
}

// One folder shared by the benchmarks of this program part. It is created at first use and removed
// with its files when the static object is destroyed at exit.
QTemporaryDir& Folder() {
    static QTemporaryDir folder;
    return folder;
}

// A station file of n records of a kind, written once. It is written in
// parts, so that a load starts from a heap that never held all the records,
// as in a process that has just started.
QString StationFile(int n, int kind) {
    // Keyed by count and kind, so the load benchmark and the sqlite3 comparison read the very same
    // file, and repeated calls cost a lookup.
    static std::map<std::pair<int, int>, QString> files;
    auto it = files.find({n, kind});
    if (it != files.end()) return it->second;
    const QString path = Folder().filePath(QStringLiteral("stations_%1_%2.csv").arg(n).arg(kind));
    const QString part = Folder().filePath(QStringLiteral("part.csv"));
    QFile out(path);
    // A path returned early is not entered in the map, so the next call tries to write the file
    // again.
    if (!out.open(QIODevice::WriteOnly)) return path;
    constexpr int kPart = 10000;
    for (int first = 0; first < n; first += kPart) {
        // The temporary collection dies at the end of this statement, so at most 10,000 records
        // exist at once. For n = 32,000 the parts start at 0, 10,000, 20,000 and 30,000, and the
        // last holds 2,000.
        Collection(std::min(kPart, n - first), kind, first)->SaveStations(part);
        QFile in(part);
        if (!in.open(QIODevice::ReadOnly)) return path;
        // Each part is a complete station file with its own two heading lines. Those of the first
        // part are kept and the later ones dropped, so the joined file has one heading.
        if (first > 0) {
            in.readLine(); // title
            in.readLine(); // column tags
        }
        out.write(in.readAll());
    }
    // Entered only once every part is written. The destructor of out flushes and closes the file
    // before the caller can use the path.
    return files[{n, kind}] = path;
}

void Counters(benchmark::State& state, int n, const QString& file) {
    // This kind of counter is multiplied by the iterations and divided by the time: three passes
    // over 32,000 records count as 96,000.
    state.counters["records_per_second"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate);
    // The peak since the last ResetPeakMemory, so this must be called after the timed loop and
    // before another benchmark resets it.
    state.counters["peak_memory_MB"] = MB(PeakMemoryBytes());
    state.counters["file_MB"] = MB(QFile(file).size());
}

void BM_StationFileSave(benchmark::State& state) {
    const int n = int(state.range(0));
    // Built before the reset and outside the timing. The reported peak therefore includes the
    // finished records, which are still held, but not a higher peak reached while building them.
    std::unique_ptr<cBCStations> stations = Collection(n, int(state.range(1)));
    // Both kinds of one size share this name. Counters reads the file size straight after the
    // loop, before the next run can write over it.
    const QString path = Folder().filePath(QStringLiteral("saved_%1.csv").arg(n));
    ResetPeakMemory();
    for (auto _ : state)
        benchmark::DoNotOptimize(stations->SaveStations(path));
    Counters(state, n, path);
    Label(state);
}

void BM_StationFileLoad(benchmark::State& state) {
    const int n = int(state.range(0));
    // Must come before the reset and the first memory reading, because writing the file on the
    // first call builds records of its own.
    const QString path = StationFile(n, int(state.range(1)));
    ResetPeakMemory();
    const long long before = ResidentMemoryBytes();
    for (auto _ : state) {
        // The handler connected below moves this global on as stations are added, so it is put
        // back to make each load start from the same value.
        g_NextIndex = 1;
        auto stations = std::make_unique<cBCStations>();
        // The handler's work for each added station is part of the measured load. Qt drops the
        // connection when the collection is destroyed.
        QObject::connect(stations.get(), &cBCStations::StationAdded,
                         [](cBCStation* s) { AdvanceNextIndex(s->Key()); });
        // Taken after the empty collection and its connection exist, so the difference covers just
        // what the load leaves allocated.
        const std::size_t heapBefore = mallinfo2().uordblks;
        const qint32 added = stations->LoadStations(path, false);
        // A load that returns another count would make the rates and the bytes per record
        // meaningless, since all of them are divided by or based on n.
        if (added != n) state.SkipWithError("not every record was loaded");
        state.PauseTiming();
        // What the loaded records hold, without what the load let go again.
        state.counters["heap_bytes_per_record"] = double(mallinfo2().uordblks - heapBefore) / n;
        // Freed while the clock is stopped. Left to the end of the loop body, the destruction of
        // all records would be timed, and it must happen before the next load starts.
        stations.reset();
        state.ResumeTiming();
    }
    Counters(state, n, path);
    // Peak memory of loading above what the process held before, per record.
    state.counters["peak_bytes_per_record"] = double(PeakMemoryBytes() - before) / n;
    Label(state);
}

// The sqlite3 shell, or empty when it is not installed.
std::string Sqlite3Program() {
    // Looks in these folders in this order, without searching PATH, and takes the first file that
    // may be executed.
    for (const char* dir : {"/usr/bin/", "/usr/local/bin/", "/bin/"}) {
        const std::string path = std::string(dir) + "sqlite3";
        if (access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

bool RunSqlite3Import(const std::string& program, const QString& file) {
    // The skipped line is the title, so the column tags come first and name the columns of table
    // t, which the import creates. The quotes keep a path with spaces in one piece.
    const std::string command = ".import --csv --skip 1 '" + file.toStdString() + "' t";
    // The shell opens a database in memory, runs the command given as its last argument and exits.
    // The closing null ends the list for posix_spawn.
    const char* argv[] = {program.c_str(), ":memory:", command.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal counts as a failure, as does any exit code other than 0.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The time covers the whole child process: starting the shell, reading the file, filling the table
// and exiting.
void BM_StationFileSqlite3Import(benchmark::State& state) {
    const int n = int(state.range(0));
    const std::string program = Sqlite3Program();
    if (program.empty()) {
        state.SkipWithError("sqlite3 program not installed: comparison skipped");
        return;
    }
    // Asked for after the check above, so a machine without the program doesn't write a file for
    // nothing.
    const QString path = StationFile(n, int(state.range(1)));
    for (auto _ : state)
        if (!RunSqlite3Import(program, path)) state.SkipWithError("sqlite3 import failed");
    state.counters["records_per_second"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate);
    Label(state);
}

// The product of the two lists gives four runs: each of the two sizes with each kind. The first
// value reaches the function as range(0), the second as range(1).
BENCHMARK(BM_StationFileSave)
    ->ArgsProduct({{32000, 200000}, {kTypical, kRich}})
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StationFileLoad)
    ->ArgsProduct({{32000, 200000}, {kTypical, kRich}})
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// Real time is essential here: the work is done in a child process, whose processor time is not
// part of this process's own.
BENCHMARK(BM_StationFileSqlite3Import)
    ->ArgsProduct({{32000, 200000}, {kTypical, kRich}})
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
