#include "adapters/databases/DatabaseHelpers.h"

#include "platform/ConnectionString.h"
#include "platform/cRecordset.h"

namespace mDataAdapters {

namespace {

// A path that the connection text would read otherwise: one holding ";",
// starting with a quote or brace, or with blanks at either end.
bool NeedsQuotes(const QString& path) {
    return path.contains(u';') || path.startsWith(u'"') || path.startsWith(u'\'') || path.startsWith(u'{') ||
           path.startsWith(u' ') || path.endsWith(u' ');
}

} // namespace

QString AccessConnectionString(const QString& DatabaseFile) {
    QString path = DatabaseFile;
    if (NeedsQuotes(path)) path = u'"' + path.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Data Source=") + path;
}

QString SQLiteConnectionString(const QString& DatabaseFile) {
    return QStringLiteral("DRIVER=") + QLatin1String(ConnectionString::SQLiteOdbcDriver) +
           QStringLiteral(";Database=") + ConnectionString::OdbcValue(DatabaseFile);
}

QVariant GetFieldValue(const cRecordset& Recordset, const QString& FieldName, const QVariant& Default) {
    const QVariant value = Recordset.Value(FieldName);
    return cRecordset::IsNull(value) ? Default : value;
}

} // namespace mDataAdapters
