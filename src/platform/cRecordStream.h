#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>

class cConnection;

// A forward-only, read-only record set: the rows of a SELECT statement read
// one at a time, so that a large result is never held in memory. Values are
// bound to the statement's "?" placeholders in order. Values read as in
// cRecordset (Null is an invalid QVariant; SQLite dates and Booleans by their
// declared column type). Columns are found by name without regard to case.
// Failures throw DbError. Close a stream before its connection.
class cRecordStream {
public:
    cRecordStream();
    ~cRecordStream();
    cRecordStream(const cRecordStream&) = delete;
    cRecordStream& operator=(const cRecordStream&) = delete;

    // Runs the statement on the open connection; its first row, if any,
    // becomes current. A statement that would change the database is refused.
    void Open(const QString& statement, cConnection& connection, const QVariantList& parameters = {});
    void Close();
    bool IsOpen() const;

    // Past the last row (also when there is none).
    bool Eof() const;
    void MoveNext();

    QStringList FieldNames() const;
    // The column of a name, letter case ignored; -1 when there is none.
    int FieldIndex(const QString& name) const;
    // The same; a missing column throws DbError.
    int RequireField(const QString& name) const;

    // Value in the current row; no current row, or a column the statement
    // lacks, throws DbError.
    QVariant Value(int index) const;
    QVariant Value(const QString& name) const { return Value(RequireField(name)); }

private:
    struct State;
    std::unique_ptr<State> d;
};
