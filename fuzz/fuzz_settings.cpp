// The per-user settings as a file in INI form: every key is read with its
// default where the stored value cannot be used, and the stored column lists
// keep the list layout a permutation. The list form itself reads back what
// it writes.

#include "FuzzInput.h"
#include "app/cSettingsStore.h"

#include <QSettings>

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList items = cSettingsStore::SplitList(FuzzInput::Text1252(data, size));
    if (cSettingsStore::SplitList(cSettingsStore::JoinList(items)) != items)
        FuzzInput::Fail("a list written for the settings reads back as another");

    // A new name each time: QSettings keeps the files it read in a cache.
    static int run = 0;
    const QString path = FuzzInput::ScratchPath(QStringLiteral("settings%1.ini").arg(++run));
    FuzzInput::WriteFile(path, data, size);
    QList<cSettingsStore::Column> columns;
    const QStringList keys = QStringLiteral("IND,NME,FRQ,CTY,ERP,LAT,LON,REM").split(u',');
    for (int n = 0; n < keys.size(); ++n)
        columns.append({keys[n], QStringLiteral("Title %1").arg(n), n + 1, 60, 60});
    cSettingsStore store;
    {
        QSettings settings(path, QSettings::IniFormat);
        store.Load(settings, columns);
    }
    QFile::remove(path);

    if (store.Columns.size() != columns.size()) FuzzInput::Fail("the layout lost or gained columns");
    QList<int> orders;
    for (const auto& column : store.Columns)
        orders.append(column.Order);
    std::sort(orders.begin(), orders.end());
    for (int n = 0; n < orders.size(); ++n)
        if (orders[n] != n + 1) FuzzInput::Fail("the column order is no permutation");
    return 0;
}
