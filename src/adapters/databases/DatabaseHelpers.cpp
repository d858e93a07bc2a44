#include "adapters/databases/DatabaseHelpers.h"

#include "platform/ConnectionString.h"
#include "platform/cRecordset.h"

namespace mDataAdapters {

QString AccessConnectionString(const QString& DatabaseFile) {
    return QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Data Source=") + DatabaseFile;
}

QString SQLiteConnectionString(const QString& DatabaseFile) {
    return QStringLiteral("DRIVER=") + QLatin1String(ConnectionString::SQLiteOdbcDriver) +
           QStringLiteral(";Database=") + DatabaseFile;
}

QVariant GetFieldValue(const cRecordset& Recordset, const QString& FieldName, const QVariant& Default) {
    const QVariant value = Recordset.Value(FieldName);
    return cRecordset::IsNull(value) ? Default : value;
}

} // namespace mDataAdapters
