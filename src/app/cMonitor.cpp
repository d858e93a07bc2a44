/*
 * Copies a screen's properties into a plain description and fills a monitor object from it, so a
 * monitor can also be built without a real screen.
 */
#include "app/cMonitor.h"

#include "model/mString.h"

#include <QGuiApplication>
#include <QScreen>

void cMonitor::InitFromHandle(QScreen* screen) {
    InitFromDescription(DescribeScreen(screen));
}

void cMonitor::InitFromDescription(const MonitorDescription& description) {
    m_Handle = description.Handle;
    m_Bounds = description.Bounds;
    m_Work = description.WorkArea;
    m_Primary = description.Primary;
    m_Name = mString::TrimAtNull(description.Name);
}

MonitorDescription cMonitor::DescribeScreen(QScreen* screen) {
    MonitorDescription d;
    // A null screen gives the default description, so InitFromHandle then leaves handle 0 and
    // empty rectangles.
    if (!screen) return d;
    d.Handle = reinterpret_cast<quintptr>(screen);
    d.Name = screen->name();
    d.Primary = screen == QGuiApplication::primaryScreen();
    d.Bounds = screen->geometry();
    d.WorkArea = screen->availableGeometry();
    d.Depth = screen->depth();
    return d;
}
