// Fuzz target of the SBS database reader. An input that starts with the
// SQLite header is the database file itself; any other input is SQL text run
// into a new database (no attached files, pragmas, views or triggers, and a
// bounded amount of work and size). The file, named like the Access file it
// stands for, is then imported into an empty station list.
#include "FuzzInput.h"
#include "adapters/databases/mSbsDatabase.h"
#include "model/cCoordinatedCountries.h"

#include <QFile>
#include <QStringList>

#include <sqlite3.h>

namespace {

int Authorize(void*, int action, const char*, const char*, const char*, const char*) {
    switch (action) {
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_INDEX:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_INDEX:
    case SQLITE_ALTER_TABLE:
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_READ:
    case SQLITE_SELECT:
    case SQLITE_FUNCTION:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

int Progress(void* steps) {
    return ++*static_cast<int*>(steps) > 2000;
}

bool HasViewsOrTriggers(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    bool found = true;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type IN ('view', 'trigger')", -1, &stmt,
                           nullptr) == SQLITE_OK)
        found = sqlite3_step(stmt) != SQLITE_DONE;
    sqlite3_finalize(stmt);
    return found;
}

// The database the input stands for; empty when it is not used.
QByteArray Database(const QByteArray& input) {
    static const QString path = FuzzInput::ScratchPath(QStringLiteral("build.db"));
    QFile::remove(path);
    const bool isFile = input.startsWith(QByteArrayLiteral("SQLite format 3\0"));
    if (isFile) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) FuzzInput::Fail("cannot write the database");
        file.write(input);
    } else if (input.toLower().contains("vacuum")) {
        return {};
    }
    sqlite3* db = nullptr;
    QByteArray bytes;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK) {
        sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 100000);
        int steps = 0;
        sqlite3_progress_handler(db, 1000, Progress, &steps);
        if (isFile) {
            if (!HasViewsOrTriggers(db)) bytes = input;
        } else {
            sqlite3_exec(db, "PRAGMA max_page_count = 1000", nullptr, nullptr, nullptr);
            sqlite3_set_authorizer(db, Authorize, nullptr);
            sqlite3_exec(db, input.constData(), nullptr, nullptr, nullptr);
        }
    }
    sqlite3_close(db);
    if (!isFile) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray database = Database(FuzzInput::Bytes(data, size));
    if (database.isEmpty()) return 0;
    static cCoordinatedCountries catalogue = [] {
        cCoordinatedCountries c;
        for (const char* code : {"F", "G", "HOL", "IRL"}) {
            auto country = std::make_shared<cCoordinatedCountry>();
            country->setCountry(QLatin1String(code));
            c.Add(country, QLatin1String(code));
        }
        return c;
    }();
    g_CoordinatedCountries = &catalogue;
    // Inputs of odd length are read with a country filter.
    g_CountryFilter =
        size % 2 ? QStringList{QStringLiteral("G"), QStringLiteral("irl")} : QStringList{QStringLiteral("*")};
    FuzzInput::ReadIntoEmptyList(QStringLiteral("input.accdb"),
                                 reinterpret_cast<const uint8_t*>(database.constData()),
                                 size_t(database.size()), [](const QString& path) {
                                     mSbsDatabase::ImportSbsDatabase(path);
                                     for (const cBCStation& station : *g_BCStations)
                                         if (!(station.Frequency() > 0) || station.Source() != sdsSBS)
                                             FuzzInput::Fail("record kept");
                                 });
    g_CoordinatedCountries = nullptr;
    return 0;
}
