// Fuzz target of the STATION2 reader: each input is run as SQL into a new
// SQLite file (only table, row and trigger statements, with a bounded number
// of steps), and the file is imported into an empty station list.
#include "FuzzInput.h"
#include "adapters/databases/mAtdiDatabase.h"

#include <sqlite3.h>

namespace {

int Authorize(void*, int action, const char*, const char*, const char*, const char*) {
    switch (action) {
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_ALTER_TABLE:
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_READ:
    case SQLITE_SELECT:
    case SQLITE_FUNCTION:
    case SQLITE_TRANSACTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    default:
        return SQLITE_DENY; // no ATTACH, PRAGMA, VACUUM INTO or the like
    }
}

int StopLongRuns(void* steps) {
    return ++*static_cast<int*>(steps) > 20000;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    static const QString path = FuzzInput::ScratchPath(QStringLiteral("input.db3"));
    QFile::remove(path);
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) FuzzInput::Fail("cannot create");
    sqlite3_set_authorizer(db, Authorize, nullptr);
    int steps = 0;
    sqlite3_progress_handler(db, 100, StopLongRuns, &steps);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 1 << 20);
    const QByteArray sql = FuzzInput::Bytes(data, size);
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);

    cBCStations stations;
    QObject::connect(&stations, &cBCStations::StationAdded,
                     [](cBCStation* station) { AdvanceNextIndex(station->Key()); });
    g_BCStations = &stations;
    g_NextIndex = 0;
    mAtdiDatabase::ImportAtdiDatabase(path);
    // What the reader takes in, an export writes back and reads again.
    if (stations.Count() > 0 && (size % 2) != 0) {
        mAtdiDatabase::ExportAtdiDatabase(path, (size % 4) == 1);
        mAtdiDatabase::ImportAtdiDatabase(path);
    }
    g_BCStations = nullptr;
    return 0;
}
