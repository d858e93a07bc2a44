// BRIFIC FM/TV import speed: a SQLite BRIFIC database of 200,000 GE84
// assignments, each with 36 effective heights and 36 pattern values, two
// coordination rows and a remark, imported with the country filter F; beside
// it, in the same run, the sqlite3 shell runs the reader's statements with
// the same values and its output to /dev/null.
// Run: build/bench/bench_adapters --benchmark_filter=Brific
#include "BenchSupport.h"
#include "adapters/databases/mBrificDatabase.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <memory>

namespace {

// Makes 7.2 million rows each of pattern values and effective heights, 400,000 coordination rows
// and 200,000 remarks.
constexpr int kAssignments = 200000;

// Holds both the database and the shell script. Created on first use and removed with its contents
// when the process exits normally.
QTemporaryDir& Folder() {
    static QTemporaryDir folder;
    return folder;
}

// Ends the process on an SQL error, so that no benchmark times a half-built database.
void Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", error);
        std::abort();
    }
}

// The database, made once per run. The detail tables are indexed on
// terrakey, as the ITU's are.
const QString& Database() {
    // The static initialiser runs once, so further repetitions and the shell benchmark reuse the
    // same file.
    static const QString path = [] {
        const QString p = Folder().filePath(QStringLiteral("brific.db3"));
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(p).constData(), &db);
        // Without a rollback journal or syncs the inserts are much faster, but a crash could leave
        // the file corrupt. That is acceptable for a temporary file remade in each run. The BEGIN
        // here is closed by the COMMIT after the indexes, so all rows go into one transaction.
        Exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN;"
                 "CREATE TABLE circ (circ_no INTEGER, d_pub DATETIME);"
                 "INSERT INTO circ VALUES (2850, '2017-08-01 00:00:00');"
                 "CREATE TABLE fmtv_terra (terrakey INTEGER PRIMARY KEY, fragment TEXT, freq_assgn REAL,"
                 " intent TEXT, ctry TEXT, stn_cls TEXT, adm TEXT, assgn_id INTEGER, adm_ref_id TEXT,"
                 " site_name TEXT, long_deg INTEGER, long_min INTEGER, long_sec REAL, long_ew TEXT,"
                 " lat_deg INTEGER, lat_min INTEGER, lat_sec REAL, lat_ns TEXT, site_alt REAL, hgt_agl REAL,"
                 " polar TEXT, erp_dbw REAL, erp_h_dbw REAL, erp_v_dbw REAL, eff_hgtmax REAL, bdwdth REAL,"
                 " emi_cls TEXT, d_rcv DATETIME, d_inuse DATETIME, d_updated DATETIME);"
                 "CREATE TABLE fmtv_ant_diag (terrakey INTEGER, azm REAL, polar TEXT, attn REAL);"
                 "CREATE TABLE fmtv_ant_hgt (terrakey INTEGER, azm REAL, eff_hgt REAL);"
                 "CREATE TABLE fmtv_coord (terrakey INTEGER, adm TEXT, coord_st TEXT);"
                 "CREATE TABLE fmtv_rmks (terrakey INTEGER, rmk_text TEXT);");
        sqlite3_stmt* terra = nullptr;
        // Numbered parameters let one bound value fill two columns: ?1 is both terrakey and
        // assgn_id, ?3 both ctry and adm. The remaining columns are the same for every assignment.
        sqlite3_prepare_v2(
            db,
            "INSERT INTO fmtv_terra VALUES (?1, 'GE84', ?2, 'RECORDED', ?3, NULL, ?3, ?1, ?4, ?5,"
            " ?6, ?7, 0, 'E', ?8, ?9, 0, 'N', ?10, 50, 'H', 40, 40, NULL, 300, 180, 'F8EHF',"
            " '2001-02-03', '2002-03-04', '2003-04-05 13:14:15')",
            -1, &terra, nullptr);
        sqlite3_stmt* diag = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO fmtv_ant_diag VALUES (?, ?, 'H', ?)", -1, &diag, nullptr);
        sqlite3_stmt* hgt = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO fmtv_ant_hgt VALUES (?, ?, ?)", -1, &hgt, nullptr);
        sqlite3_stmt* coord = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO fmtv_coord VALUES (?, ?, ?)", -1, &coord, nullptr);
        sqlite3_stmt* rmks = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO fmtv_rmks VALUES (?, 'Remark')", -1, &rmks, nullptr);
        // A statement must be reset before it can be bound again. The reset keeps the old
        // bindings, so each pass has to bind every parameter anew.
        auto run = [](sqlite3_stmt* s) {
            sqlite3_step(s);
            sqlite3_reset(s);
        };
        for (int key = 1; key <= kAssignments; ++key) {
            const QByteArray reference = "REF" + QByteArray::number(key);
            const QByteArray site = "SITE " + QByteArray::number(key % 5000);
            sqlite3_bind_int(terra, 1, key);
            // Runs from 87.6 to 107.8, inside the 87.5 to 108 asked for by the import, so the
            // frequency range drops no assignment.
            sqlite3_bind_double(terra, 2, 87.6 + (key % 203) * 0.1);
            // Every tenth key belongs to D and is left out by the country filter F: 20,000 of the
            // 200,000.
            sqlite3_bind_text(terra, 3, key % 10 == 0 ? "D" : "F", -1, SQLITE_STATIC);
            // SQLITE_TRANSIENT makes SQLite copy the text, since these byte arrays die at the end
            // of the pass while the binding outlives it. The string literals bound as
            // SQLITE_STATIC last for the whole program.
            sqlite3_bind_text(terra, 4, reference.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(terra, 5, site.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(terra, 6, key % 10);
            sqlite3_bind_int(terra, 7, key % 60);
            sqlite3_bind_int(terra, 8, 42 + key % 9);
            sqlite3_bind_int(terra, 9, key % 60);
            sqlite3_bind_int(terra, 10, key % 900);
            run(terra);
            // One pattern row and one height row for each 10 degrees, 0 to 350. For key 1 and k =
            // 3 the attenuation is (21 + 1) % 20 * 0.5 = 1.0 and the height 100 + (39 + 1) % 400 =
            // 140.
            for (int k = 0; k < 36; ++k) {
                sqlite3_bind_int(diag, 1, key);
                sqlite3_bind_int(diag, 2, k * 10);
                sqlite3_bind_double(diag, 3, (k * 7 + key) % 20 * 0.5);
                run(diag);
                sqlite3_bind_int(hgt, 1, key);
                sqlite3_bind_int(hgt, 2, k * 10);
                sqlite3_bind_int(hgt, 3, 100 + (k * 13 + key) % 400);
                run(hgt);
            }
            for (const char* adm : {"D", "SUI"}) {
                sqlite3_bind_int(coord, 1, key);
                sqlite3_bind_text(coord, 2, adm, -1, SQLITE_STATIC);
                // Keys divisible by 3 get an objection from both administrations, the others a
                // completed coordination.
                sqlite3_bind_text(coord, 3, key % 3 ? "COORD COMPLETED" : "OBJECTION BY", -1, SQLITE_STATIC);
                run(coord);
            }
            sqlite3_bind_int(rmks, 1, key);
            run(rmks);
        }
        // sqlite3_close refuses to close a connection that still has unfinalised statements.
        for (sqlite3_stmt* s : {terra, diag, hgt, coord, rmks})
            sqlite3_finalize(s);
        // Indexing after the inserts builds each index in one go, instead of updating it for each
        // of the 15 million detail rows.
        Exec(db, "CREATE INDEX diag_key ON fmtv_ant_diag (terrakey);"
                 "CREATE INDEX hgt_key ON fmtv_ant_hgt (terrakey);"
                 "CREATE INDEX coord_key ON fmtv_coord (terrakey);"
                 "CREATE INDEX rmks_key ON fmtv_rmks (terrakey); COMMIT;");
        sqlite3_close(db);
        return p;
    }();
    return path;
}

// The reader's statements for code 2 (GE84, 87.5 to 108 MHz) with the
// country filter F, as a script of the sqlite3 shell with the same values.
const QString& ShellScript() {
    static const QString path = [] {
        // Each plain ? takes the next number, and the clause occurs once per statement, so its
        // four places are always ?1 to ?4: fragment, lower and upper frequency, country. A further
        // ? placed ahead of them would shift the values set below.
        const QByteArray where = "([fragment] = ? COLLATE NOCASE) AND [freq_assgn] BETWEEN ? AND ? AND "
                                 "([intent] = 'RECORDED' COLLATE "
                                 "NOCASE OR [intent] = 'ADD' COLLATE NOCASE OR [intent] = 'MODIFY' COLLATE "
                                 "NOCASE) AND ([ctry] COLLATE "
                                 "NOCASE IN (?))";
        // The shell removes the outer double quotes and evaluates the rest as SQL, so the inner
        // single quotes are what make GE84 and F text values.
        QByteArray script =
            ".parameter init\n.parameter set ?1 \"'GE84'\"\n.parameter set ?2 87.5\n"
            ".parameter set ?3 108\n.parameter set ?4 \"'F'\"\n"
            "SELECT MAX([circ_no]) FROM [circ];\nSELECT * FROM [circ] WHERE [circ_no] = 2850;\n";
        script += "SELECT [terrakey] FROM [fmtv_terra] WHERE " + where + ";\n";
        // Each detail table is read in one statement, with the assignments chosen by a subquery,
        // rather than one query per terrakey.
        for (const char* table : {"fmtv_ant_diag", "fmtv_ant_hgt", "fmtv_coord", "fmtv_rmks"})
            script += QByteArray("SELECT * FROM [") + table +
                      "] WHERE [terrakey] IN (SELECT [terrakey] FROM [fmtv_terra] WHERE " + where + ");\n";
        script += "SELECT * FROM [fmtv_terra] WHERE " + where + ";\n";
        const QString p = Folder().filePath(QStringLiteral("statements.sql"));
        // The file is closed when the lambda returns, which flushes the script to disk before the
        // shell reads it.
        QFile file(p);
        if (file.open(QIODevice::WriteOnly)) file.write(script);
        return p;
    }();
    return path;
}

// Runs one import into a new collection and returns how many stations it holds. The count is taken
// before the collection is destroyed on return, and that destruction is part of the timed work.
// g_CountryFilter keeps its value afterwards.
qint32 Import() {
    g_NextIndex = 0;
    g_CountryFilter = QStringList{QStringLiteral("F")};
    auto stations = std::make_unique<cBCStations>();
    QObject::connect(stations.get(), &cBCStations::StationAdded,
                     [](cBCStation* s) { AdvanceNextIndex(s->Key()); });
    g_BCStations = stations.get();
    mBrificDatabase::ImportBrificFmTvDatabase(Database(), 87.5, 108, QStringLiteral("GE84"), QString());
    const qint32 count = stations->Count();
    g_BCStations = nullptr;
    return count;
}

void BM_BrificFmTvImport(benchmark::State& state) {
    // Builds the database ahead of the loop, so that the first repetition does not time its
    // creation.
    Database();
    qint32 count = 0;
    for (auto _ : state)
        count = Import();
    // Expects 200,000 - 20,000 = 180,000 stations, as every tenth assignment is in D and must be
    // filtered out.
    if (count != kAssignments - kAssignments / 10) state.SkipWithError("not every assignment was read");
    state.counters["records_per_second"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate);
    // The process-wide peak, so it also covers building the database.
    state.counters["peak_memory_MB"] = double(PeakMemoryBytes()) / (1024.0 * 1024.0);
}
// Each repetition calls the function again and is reported on its own, followed by the mean,
// median and standard deviation.
BENCHMARK(BM_BrificFmTvImport)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);

void BM_BrificSqliteShell(benchmark::State& state) {
    // Asking for both paths here creates the files before timing starts. The single quotes keep
    // blanks in the temporary path from splitting it.
    const QByteArray command = "sqlite3 '" + QFile::encodeName(Database()) + "' < '" +
                               QFile::encodeName(ShellScript()) + "' > /dev/null";
    // The work happens in a child process, whose processor time is not in this row's CPU column;
    // compare the elapsed times. The exit status is also non-zero when sqlite3 is not installed.
    for (auto _ : state)
        if (std::system(command.constData()) != 0) state.SkipWithError("the sqlite3 shell failed");
}
BENCHMARK(BM_BrificSqliteShell)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);

} // namespace
