// Record-set filter lookups on a 100,000-row table, as the STATION2 export
// (one key column) and the TechReg export (five columns) use them.
#include "BenchSupport.h"
#include "platform/cConnection.h"
#include "platform/cRecordset.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int Rows = 100000;

// A SQLite file with Rows stations, made once per run.
const QString& TablePath() {
    static QTemporaryDir dir;
    static QString path;
    // Later calls find the path set and return the finished file.
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("filter.db3"));
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        // BEGIN opens one transaction for all rows, closed by the COMMIT below. Without it each
        // insert would be a transaction of its own, which is far slower.
        sqlite3_exec(
            db,
            "PRAGMA synchronous = OFF; BEGIN;"
            "CREATE TABLE STATION2 (CALL_SIGN TEXT, ADDRESS TEXT, Station TEXT, Area TEXT, Site TEXT,"
            " Frequency REAL, NGR TEXT, Altitude INTEGER);",
            nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        // Can only be prepared once the table exists, as SQLite checks the statement against it.
        sqlite3_prepare_v2(db, "INSERT INTO STATION2 VALUES (?, ?, ?, ?, ?, ?, ?, ?)", -1, &insert, nullptr);
        // Four rows in a row share a site and differ in station: row 5 has key ID:5, Site 1,
        // Station 1, TQ100005 and frequency 88.0.
        for (int i = 0; i < Rows; ++i) {
            const QByteArray key = "ID:" + QByteArray::number(i);
            const QByteArray site = "Site " + QByteArray::number(i / 4);
            const QByteArray station = "Station " + QByteArray::number(i % 4);
            const QByteArray ngr = "TQ" + QByteArray::number(100000 + i);
            // Parameters count from 1. SQLITE_TRANSIENT makes SQLite take its own copy, as the
            // byte arrays die at the end of each pass.
            sqlite3_bind_text(insert, 1, key.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, site.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, station.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 4, site.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 5, site.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 6, 87.5 + (i % 205) * 0.1);
            sqlite3_bind_text(insert, 7, ngr.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 8, i % 1000);
            sqlite3_step(insert);
            // A statement that has been stepped must be reset before it can take new values.
            sqlite3_reset(insert);
        }
        // Finalized before the close, because sqlite3_close refuses while a statement is still
        // open.
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    return path;
}

void BM_OpenRecordset(benchmark::State& state) {
    const QString& path = TablePath();
    // Connection and record set are made afresh in each pass, so opening and releasing both are
    // timed.
    for (auto _ : state) {
        cConnection cn;
        cn.Open(path);
        cRecordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [STATION2]"), cn, cRecordset::adOpenStatic,
                cRecordset::adLockOptimistic);
        benchmark::DoNotOptimize(rs.RecordCount());
    }
    state.counters["records_per_second"] =
        benchmark::Counter(double(Rows) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["peak_memory_MB"] = double(PeakMemoryBytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_OpenRecordset)->Unit(benchmark::kMillisecond);

void BM_FilterOneColumn(benchmark::State& state) {
    cConnection cn;
    cn.Open(TablePath());
    cRecordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [STATION2]"), cn, cRecordset::adOpenStatic,
            cRecordset::adLockOptimistic);
    // 7919 shares no factor with 100,000, so the keys name each row once in scattered order: 0,
    // 7919, 15838 and so on. The largest product, about 792 million, still fits an int.
    QStringList criteria;
    for (int i = 0; i < Rows; ++i)
        criteria << QStringLiteral("[CALL_SIGN] = 'ID:%1'").arg((i * 7919) % Rows);
    rs.setFilter(criteria[0]); // builds the index
    for (auto _ : state) {
        long found = 0;
        for (const QString& c : criteria) {
            rs.setFilter(c);
            found += rs.RecordCount();
        }
        // Each criterion names one row, so the counts must add up to Rows.
        if (found != Rows) state.SkipWithError("a lookup missed its row");
    }
    state.counters["lookups_per_second"] =
        benchmark::Counter(double(Rows) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["peak_memory_MB"] = double(PeakMemoryBytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_FilterOneColumn)->Unit(benchmark::kMillisecond);

void BM_FilterFiveColumns(benchmark::State& state) {
    cConnection cn;
    cn.Open(TablePath());
    cRecordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [STATION2]"), cn, cRecordset::adOpenStatic,
            cRecordset::adLockOptimistic);
    QStringList criteria;
    for (int k = 0; k < Rows; ++k) {
        // The same scattered order as in the one-column benchmark.
        const int i = (k * 7919) % Rows;
        const QString site = QStringLiteral("Site %1").arg(i / 4);
        // The marker %2 stands twice and one arg fills both, as Area and Site hold the same text.
        // Seventeen significant digits bring back exactly the double stored in the table; fewer
        // could miss it in an equality test.
        criteria << QStringLiteral(
                        "[Station] = 'Station %1' AND [Area] = '%2' AND [Site] = '%2' AND [Frequency] = %3 "
                        "AND [NGR] = 'TQ%4'")
                        .arg(i % 4)
                        .arg(site)
                        .arg(QString::number(87.5 + (i % 205) * 0.1, 'g', 17))
                        .arg(100000 + i);
    }
    // The first lookup is made before the clock starts, as in the one-column case.
    rs.setFilter(criteria[0]);
    for (auto _ : state) {
        long found = 0;
        for (const QString& c : criteria) {
            rs.setFilter(c);
            found += rs.RecordCount();
        }
        // NGR alone differs in every row, so a full match finds one row per criterion and Rows in
        // total.
        if (found != Rows) state.SkipWithError("a lookup missed its row");
    }
    state.counters["lookups_per_second"] =
        benchmark::Counter(double(Rows) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["peak_memory_MB"] = double(PeakMemoryBytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_FilterFiveColumns)->Unit(benchmark::kMillisecond);

} // namespace
