/*
 * Answers questions about the desktop's monitors from two places. Refresh, run by the constructor,
 * fills a stored list that serves Monitor, MonitorCount and the virtual screen's left and top. The
 * other queries call the source again and see its current state, so the two can differ until
 * Refresh is called.
 */
#include "app/cMonitors.h"

#include "platform/AppError.h"

#include <QWidget>

cMonitors::cMonitors() : cMonitors(&mMonitors::SystemMonitors) {}

cMonitors::cMonitors(mMonitors::MonitorSource source) : m_Source(std::move(source)) {
    Refresh();
}

int cMonitors::AllMonitorsSame() const {
    const QList<MonitorDescription> list = m_Source ? m_Source() : QList<MonitorDescription>();
    for (const MonitorDescription& m : list) {
        if (m.Depth != list.first().Depth) return 0;
    }
    // Also the answer when there are no monitors, as no depth differs.
    return 1;
}

std::optional<cMonitor> cMonitors::MonitorForPoint(int x, int Y) const {
    if (!m_Source) return std::nullopt;
    const QList<MonitorDescription> list = m_Source();
    for (const MonitorDescription& m : list) {
        if (m.Bounds.contains(x, Y)) return cMonitor(m);
    }
    return std::nullopt;
}

std::optional<cMonitor> cMonitors::MonitorForWindow(const QWidget* hWnd) const {
    if (!hWnd) return std::nullopt;
    // A top-level window counts with its frame; a child's position is relative to its parent and
    // must be mapped to the screen first.
    const QRect window =
        hWnd->isWindow() ? hWnd->frameGeometry() : QRect(hWnd->mapToGlobal(QPoint(0, 0)), hWnd->size());
    return MonitorForWindow(window);
}

std::optional<cMonitor> cMonitors::MonitorForWindow(const QRect& window) const {
    if (!m_Source) return std::nullopt;
    // An empty rectangle overlaps nothing, so its position alone decides.
    if (window.isEmpty()) return MonitorForPoint(window.x(), window.y());
    const QList<MonitorDescription> list = m_Source();
    const MonitorDescription* best = nullptr;
    qint64 bestArea = 0;
    for (const MonitorDescription& m : list) {
        const QRect common = m.Bounds.intersected(window);
        const qint64 area = qint64(common.width()) * common.height();
        // A tie keeps the monitor listed first. A window 400 wide at x = 1800 covers 120 columns
        // of a monitor spanning 0 to 1920 and 280 of its right neighbour, so the neighbour wins.
        if (!common.isEmpty() && area > bestArea) {
            best = &m;
            bestArea = area;
        }
    }
    if (!best) return std::nullopt;
    return cMonitor(*best);
}

int cMonitors::VirtualScreenLeft() const {
    if (m_Monitors.isEmpty()) return 0;
    // Starts from a real monitor, not 0, which would be wrong if all monitors lay at positive
    // positions.
    int left = m_Monitors.first().Left();
    for (const cMonitor& m : m_Monitors)
        left = qMin(left, m.Left());
    return left;
}

int cMonitors::VirtualScreenTop() const {
    if (m_Monitors.isEmpty()) return 0;
    int top = m_Monitors.first().Top();
    for (const cMonitor& m : m_Monitors)
        top = qMin(top, m.Top());
    return top;
}

QRect cMonitors::VirtualScreen() const {
    // A null rectangle adds nothing to a union, so the first monitor sets the initial extent.
    QRect all;
    if (m_Source) {
        const QList<MonitorDescription> list = m_Source();
        for (const MonitorDescription& m : list)
            all = all.united(m.Bounds);
    }
    return all;
}

int cMonitors::VirtualScreenWidth() const {
    return VirtualScreen().width();
}

int cMonitors::VirtualScreenHeight() const {
    return VirtualScreen().height();
}

int cMonitors::DisplayMonitorCount() const {
    return m_Source ? int(m_Source().size()) : 0;
}

const cMonitor& cMonitors::Monitor(int index) const {
    // Checked before the shift to the zero-based list, so index 0 fails as well.
    if (index < 1 || index > m_Monitors.size()) throw AppError::SubscriptOutOfRange();
    return m_Monitors.at(index - 1);
}

void cMonitors::Refresh() {
    m_Monitors.clear();
    mMonitors::EnumerateMonitors(*this, m_Source);
}

void cMonitors::AddMonitor(const MonitorDescription& monitor) {
    m_Monitors.append(cMonitor(monitor));
}
