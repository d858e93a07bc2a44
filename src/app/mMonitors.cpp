/*
 * Copies the descriptions of the display monitors into a collection by way of a callback.
 * EnumerateMonitors points a file-wide pointer at the target, passes each description from the
 * source to MonitorEnumProc, and clears the pointer afterwards. Because that pointer is shared,
 * only one enumeration may run at a time.
 */
#include "app/mMonitors.h"

#include "app/cMonitors.h"

#include <QGuiApplication>
#include <QScreen>

namespace mMonitors {

namespace {
// The collection that the running enumeration fills.
cMonitors* m_Monitors = nullptr;
} // namespace

QList<MonitorDescription> SystemMonitors() {
    QList<MonitorDescription> list;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* screen : screens)
        list.append(cMonitor::DescribeScreen(screen));
    return list;
}

void EnumerateMonitors(cMonitors& monitors, const MonitorSource& source) {
    m_Monitors = &monitors;
    // Calling an empty std::function would throw, so without a source the collection is left as it
    // was.
    if (source) {
        const QList<MonitorDescription> list = source();
        for (const MonitorDescription& monitor : list) {
            // A false result from the callback would end the run early. MonitorEnumProc gives true
            // for each monitor, so the whole list is taken.
            if (!MonitorEnumProc(monitor)) break;
        }
    }
    m_Monitors = nullptr;
}

bool MonitorEnumProc(const MonitorDescription& monitor) {
    // Outside a running enumeration the pointer is null, and the call then adds nothing but still
    // returns true.
    if (m_Monitors) m_Monitors->AddMonitor(monitor);
    return true;
}

} // namespace mMonitors
