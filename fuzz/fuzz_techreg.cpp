// Fills a TechReg database from the input, read as SQL statements run on the
// two empty tables (statements that cannot run are left out, file access and
// long queries are refused), then imports every band and radiation set and
// exports what was read back into it. The input text is also read as a
// position text.
#include "FuzzInput.h"
#include "adapters/databases/mTechRegDatabase.h"

#include <QFile>
#include <QStringList>

#include <cmath>
#include <cstring>
#include <sqlite3.h>

namespace {

// Both tables take their repeated columns from the set lambda. A set gives 7 named columns and
// then 72 pattern columns, so An4 ends with An4HP0 to An4HP35 and An4VP0 to An4VP35. The total and
// the pattern prefix are arguments of their own because they do not follow from the set name: DTI
// has DTIERPTot, In-Use has INU.
QByteArray Schema() {
    auto set = [](const QString& name, const QString& total, const QString& pattern) {
        QStringList columns{"[" + name + " Ae Ht] REAL",  "[" + name + " Pol] TEXT",
                            "[" + total + "] REAL",       "[" + name + " ERP HP or MF] REAL",
                            "[" + name + " ERP VP] REAL", "[" + name + " HRP HP or MF] TEXT",
                            "[" + name + " HRP VP] TEXT"};
        for (const char* plane : {"HP", "VP"})
            for (int n = 0; n < 36; ++n)
                columns << pattern + QLatin1String(plane) + QString::number(n) + " REAL";
        return columns.join(", ");
    };
    const QString key = "Station TEXT, Area TEXT, Site TEXT, Frequency REAL, NGR TEXT, ";
    const QString sql =
        "CREATE TABLE [Site/Annex4/RACG] (" + key +
        "[Lat/Long] TEXT, Lat REAL, Lon REAL, [Site Height] REAL, [Comments/Record] TEXT, EmissionDes TEXT, "
        "UUID TEXT, Licence TEXT, BBC_OK TEXT, Cleared DATETIME, [Date Added] DATETIME, " +
        set("An4", "An4 ERP Tot", "An4") + ", " + set("DTI", "DTIERPTot", "DTI") + ");" +
        "CREATE TABLE Commissioning (" + key +
        "[Number of Tiers] INTEGER, [In-Use VRP HP] REAL, [Add Supp 1] REAL, [Date of Commissioning] "
        "DATETIME, " +
        set("In-Use", "In-Use ERP Total", "INU") + ");";
    return sql.toUtf8();
}

// Refuses what reaches outside the database file.
int Authorise(void*, int action, const char*, const char*, const char*, const char*) {
    // SQLite asks this while it compiles a statement. A denied action makes the compilation fail,
    // and MakeDatabase then skips that statement and goes on.
    switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_PRAGMA:
    case SQLITE_FUNCTION:
        return action == SQLITE_FUNCTION ? SQLITE_OK : SQLITE_DENY;
    default:
        return SQLITE_OK;
    }
}

int StopLongQueries(void* steps) {
    // The count covers all statements of one input, not each one. With a call about every 1000
    // virtual machine instructions, some two million are allowed; after that each further call
    // interrupts the statement that is running.
    return ++*static_cast<int*>(steps) > 2000;
}

void MakeDatabase(const QString& path, const QByteArray& statements) {
    QFile::remove(path);
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) FuzzInput::Fail("cannot create");
    sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    if (sqlite3_exec(db, Schema().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        FuzzInput::Fail("schema");
    sqlite3_set_authorizer(db, Authorise, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 100000);
    int steps = 0;
    sqlite3_progress_handler(db, 1000, StopLongQueries, &steps);
    // One statement at a time, so that a bad one leaves the others.
    const char* tail = statements.constData();
    while (tail && *tail) {
        sqlite3_stmt* stmt = nullptr;
        const char* next = nullptr;
        // SQLite compiles the first statement only and points next at the text after it. Where
        // that fails or does not advance, reading resumes behind the next ";", even one inside a
        // quoted text; without one the loop ends.
        if (sqlite3_prepare_v2(db, tail, -1, &stmt, &next) != SQLITE_OK || next == tail) {
            sqlite3_finalize(stmt);
            const char* end = std::strchr(tail, ';');
            tail = end ? end + 1 : nullptr;
            continue;
        }
        // Rows are fetched and dropped. An error ends the loop just as the last row does, and
        // blank text or a comment gives no statement to step.
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        }
        sqlite3_finalize(stmt);
        tail = next;
    }
    sqlite3_close(db);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString path = FuzzInput::ScratchPath(QStringLiteral("techreg.accdb"));
    const QByteArray statements = FuzzInput::Bytes(data, size);
    double latitude = 0, longitude = 0;
    mTechRegDatabase::ParsePositionText(QString::fromUtf8(statements), latitude, longitude);
    // The largest reading is 99 degrees, 99 minutes and 99 seconds, about 100.68. The test is
    // negated as a whole so that NaN fails it too.
    if (!(std::fabs(latitude) <= 99 + 99.0 / 60 + 99.0 / 3600 &&
          std::fabs(longitude) <= 99 + 99.0 / 60 + 99.0 / 3600))
        FuzzInput::Fail("position out of reach of two-digit pieces");

    // The helper is called for its empty station list only, with no bytes and its path ignored.
    // The lambda reads the database through path, which it can use without a capture because path
    // is static.
    MakeDatabase(path, statements);
    FuzzInput::ReadIntoEmptyList(QStringLiteral("unused"), data, 0, [](const QString&) {
        const struct { double low, high; } bands[] = {{0.5265, 1.6065}, {87.5, 108}, {170, 240}, {0, 0}};
        for (const auto& band : bands)
            for (const char* set : {"In-Use", "An4", "DTI"})
                mTechRegDatabase::ImportTechRegDatabase(path, band.low, band.high, QString::fromLatin1(set),
                                                        band.low > 100);
        const qint32 read = g_BCStations->Count();
        mTechRegDatabase::ExportTechRegDatabase(path);
        if (g_BCStations->Count() != read) FuzzInput::Fail("the export changed the list");
    });
    return 0;
}
