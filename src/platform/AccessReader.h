#pragma once

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Reads the tables of an Access database file (.mdb, .accdb) with mdbtools and
// copies them into a SQLite database, so that the statements written for
// Access run there. Tables are copied when a statement first names them.
// Text columns compare without regard to case, as in Access.
class AccessReader {
public:
    // Opens the file for reading; throws DbError (unspecified failure) when
    // mdbtools cannot read it.
    explicit AccessReader(const QString& path);
    ~AccessReader();
    AccessReader(const AccessReader&) = delete;
    AccessReader& operator=(const AccessReader&) = delete;

    QStringList TableNames() const;

    // Copies every table named in the statement (bracketed or bare names)
    // into target unless already copied.
    void LoadTablesUsedBy(const QString& sql, QSqlDatabase& target);

    // Copies one table (name matched without regard to case).
    void LoadTable(const QString& name, QSqlDatabase& target);

private:
    void* m_Mdb = nullptr;            // MdbHandle
    QHash<QString, QString> m_Tables; // case-folded name -> name
    QSet<QString> m_Loaded;           // case-folded names
};
