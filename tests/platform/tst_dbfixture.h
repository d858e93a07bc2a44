#pragma once

// Database fixtures of the database tests: SQLite files made from the .sql
// texts in tests/data/databases, and the folder of the public Access samples.

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <sqlite3.h>

namespace DbFixture {

// Runs the .sql fixture into a new SQLite file at target; empty text on
// success, else the reason.
inline QString MakeSQLiteFile(const QString& fixture, const QString& target) {
    QFile file(TestSupport::DataPath(QStringLiteral("databases/") + fixture));
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("cannot read ") + file.fileName();
    const QByteArray sql = file.readAll();
    QFile::remove(target);
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(target).constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return QStringLiteral("cannot create ") + target;
    }
    char* error = nullptr;
    QString result;
    sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK)
        result = QString::fromUtf8(error);
    sqlite3_free(error);
    sqlite3_close(db);
    return result;
}

// ../shared/testdata/access beside the repository's folder.
inline QString AccessSamplesFolder() {
    return QDir::cleanPath(TestSupport::DataPath(QStringLiteral("../../../shared/testdata/access")));
}

} // namespace DbFixture
