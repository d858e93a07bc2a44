#pragma once

#include "platform/AccessReader.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <memory>

// The state that a connection shares with the record sets opened on it.
struct DbSession {
    enum class Backend { SQLite, Access, Odbc };

    Backend backend = Backend::SQLite;
    QString connectionName; // of the QSqlDatabase
    bool open = false;
    std::unique_ptr<AccessReader> access; // Backend::Access
    // Prepared statements of the record sets' writes, by their text; dropped
    // before the connection closes.
    QHash<QString, std::shared_ptr<QSqlQuery>> statements;

    QSqlDatabase Database() const { return QSqlDatabase::database(connectionName, false); }
    bool ReadOnly() const { return backend == Backend::Access; }
};
