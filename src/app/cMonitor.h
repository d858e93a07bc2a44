#pragma once

#include <QRect>
#include <QString>

class QScreen;

// What the system reports about one display monitor, in screen pixels.
// Rectangles hold the right and bottom edges exclusive, as width and height.
struct MonitorDescription {
    quintptr Handle = 0;
    QString Name;
    bool Primary = false;
    QRect Bounds;
    QRect WorkArea; // the screen less the task bar
    int Depth = 32; // colour bits per pixel
};

// One display monitor: handle, device name, primary flag, bounds and work area,
// in screen pixels.
class cMonitor {
public:
    cMonitor() = default;
    explicit cMonitor(const MonitorDescription& description) { InitFromDescription(description); }

    bool IsPrimary() const { return m_Primary; }
    quintptr hMonitor() const { return m_Handle; }
    QString Name() const { return m_Name; }
    int Left() const { return m_Bounds.x(); }
    int Top() const { return m_Bounds.y(); }
    int Width() const { return m_Bounds.width(); }
    int Height() const { return m_Bounds.height(); }
    int WorkLeft() const { return m_Work.x(); }
    int WorkTop() const { return m_Work.y(); }
    int WorkWidth() const { return m_Work.width(); }
    int WorkHeight() const { return m_Work.height(); }

    // Fills the monitor from a screen of the system.
    void InitFromHandle(QScreen* screen);
    void InitFromDescription(const MonitorDescription& description);

    // The system's description of a screen: the screen's address as handle,
    // its geometry as bounds and its available geometry as work area.
    static MonitorDescription DescribeScreen(QScreen* screen);

private:
    quintptr m_Handle = 0;
    QRect m_Bounds;
    QRect m_Work;
    bool m_Primary = false;
    QString m_Name;
};
