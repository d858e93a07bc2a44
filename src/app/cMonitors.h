#pragma once

#include "app/cMonitor.h"
#include "app/mMonitors.h"

#include <QList>
#include <optional>

class QWidget;

// The display monitors of the desktop, numbered from 1, and the monitor that
// holds a window or a screen point. All values in screen pixels.
class cMonitors {
public:
    // The system's screens.
    cMonitors();
    // The monitors that the source reports (tests pass a fixed list).
    explicit cMonitors(mMonitors::MonitorSource source);

    // Non-zero when all monitors have the same colour format.
    int AllMonitorsSame() const;
    // The monitor that contains the screen point, or none; no nearest fallback.
    std::optional<cMonitor> MonitorForPoint(int x, int Y) const;
    // The monitor that holds the largest part of the window, or none when the
    // window lies on no monitor.
    std::optional<cMonitor> MonitorForWindow(const QWidget* hWnd) const;
    // The same for a window rectangle in screen pixels.
    std::optional<cMonitor> MonitorForWindow(const QRect& window) const;
    // The smallest Left (Top) among the enumerated monitors; 0 with none.
    int VirtualScreenLeft() const;
    int VirtualScreenTop() const;
    // The extent of the rectangle that bounds all monitors.
    int VirtualScreenWidth() const;
    int VirtualScreenHeight() const;
    int DisplayMonitorCount() const;
    int MonitorCount() const { return int(m_Monitors.size()); }
    // The enumerated monitor at a one-based index; fails outside 1 to MonitorCount.
    const cMonitor& Monitor(int index) const;
    // Empties the list and enumerates again.
    void Refresh();

    // Used by the enumeration: appends a monitor.
    void AddMonitor(const MonitorDescription& monitor);

private:
    QRect VirtualScreen() const;

    mMonitors::MonitorSource m_Source;
    QList<cMonitor> m_Monitors;
};
