#pragma once

#include <QString>
#include <QVariant>

class cRecordset;

// Connection texts and field reading shared by the database adapters.
namespace mDataAdapters {

// "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=" and the path as given, in
// double quotes (inner ones doubled) when a ";", a leading quote or brace, or
// blanks at either end would change how the text reads.
QString AccessConnectionString(const QString& DatabaseFile);

// "DRIVER=SQLite3 ODBC Driver;Database=" and the path as given, in braces
// where ConnectionString::OdbcValue puts them.
QString SQLiteConnectionString(const QString& DatabaseFile);

// The named column of the current row, in the type the database layer gives,
// or Default when it is Null. A missing column or no current row throws the
// layer's DbError.
QVariant GetFieldValue(const cRecordset& Recordset, const QString& FieldName, const QVariant& Default);

} // namespace mDataAdapters
