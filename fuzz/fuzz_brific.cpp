// Runs the input as SQL statements into a new database, as the BRIFIC
// fixture does, and imports it with both BRIFIC readers: wrong column types,
// Nulls and missing tables must end in a reported failure, never a crash.
#include "FuzzInput.h"
#include "adapters/databases/mBrificDatabase.h"

#include <sqlite3.h>

namespace {

// No other files, no settings of the engine.
int Authorize(void*, int action, const char*, const char*, const char*, const char*) {
    return action == SQLITE_ATTACH || action == SQLITE_DETACH || action == SQLITE_PRAGMA ? SQLITE_DENY
                                                                                         : SQLITE_OK;
}

// Stops statements that run too long (recursive queries and the like).
int Budget(void* steps) {
    return ++*static_cast<int*>(steps) > 2000;
}

void MakeDatabase(const QString& sqlPath, const QString& target) {
    QFile::remove(target);
    QFile file(sqlPath);
    if (!file.open(QIODevice::ReadOnly)) FuzzInput::Fail("cannot read the input");
    const QByteArray sql = file.readAll();
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(target).constData(), &db) != SQLITE_OK) FuzzInput::Fail("no database");
    int steps = 0;
    sqlite3_set_authorizer(db, Authorize, nullptr);
    sqlite3_progress_handler(db, 1000, Budget, &steps);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 1 << 20);
    // Whatever ran before a failing statement stays.
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void CheckRecords() {
    for (int i = 1; i <= g_BCStations->Count(); ++i)
        if (g_BCStations->Item(i).Source() != sdsBRIFIC) FuzzInput::Fail("a record without its source");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString database = FuzzInput::ScratchPath(QStringLiteral("brific.db3"));
    FuzzInput::ReadIntoEmptyList(QStringLiteral("brific.sql"), data, size, [](const QString& path) {
        MakeDatabase(path, database);
        g_CountryFilter = QStringList{QStringLiteral("*")};
        mBrificDatabase::ImportBrificFmTvDatabase(database, 87.5, 108, QStringLiteral("GE84"), QString());
        mBrificDatabase::ImportBrificLfMfDatabase(database);
        g_CountryFilter = QStringList{QStringLiteral("F"), QStringLiteral("D")};
        mBrificDatabase::ImportBrificFmTvDatabase(database, 470, 862, QStringLiteral("NTFD_RR"),
                                                  QStringLiteral("BT"));
        CheckRecords();
    });
    return 0;
}
