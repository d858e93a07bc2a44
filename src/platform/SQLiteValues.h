#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

// How values of SQLite columns are read: dates and Booleans by the declared
// type of their column, as the record sets of this layer give them.
namespace SQLiteValues {

enum class ColumnKind { Plain, Date, Bool };

// Declared SQLite column types that hold dates or Booleans as text or numbers.
inline ColumnKind KindOfDeclaredType(const char* declared) {
    if (!declared) return ColumnKind::Plain;
    const QByteArray d = QByteArray(declared).toUpper();
    if (d.contains("DATE") || d.contains("TIME")) return ColumnKind::Date;
    if (d.contains("BOOL") || d == "BIT" || d == "YESNO") return ColumnKind::Bool;
    return ColumnKind::Plain;
}

inline QVariant ConvertSQLiteValue(const QVariant& v, ColumnKind kind) {
    switch (kind) {
    case ColumnKind::Date:
        if (v.typeId() == QMetaType::QString) {
            QString text = v.toString().trimmed();
            if (text.size() > 10 && text[10] == u' ') text[10] = u'T';
            const QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
            if (dt.isValid()) return QDateTime(dt.date(), dt.time());
        }
        return v;
    case ColumnKind::Bool:
        if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
            return QVariant(v.toLongLong() != 0);
        return v;
    default:
        return v;
    }
}

} // namespace SQLiteValues
