#pragma once

#include "controls/antenna_plot/IHookXP.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

// Turns the wheel events of one window into MouseWheel (vertical) and
// MouseWheelH (horizontal) with the delta, the modifier bits (1 Shift, 2 Ctrl,
// 4 Alt), the button bits (1 left, 2 right, 4 middle), the pointer position
// on the screen and the window under it. A handler that sets Cancel keeps the
// event from the window's own handling.
class CHookMouseWheel : public QObject, public IHookXP {
    Q_OBJECT

public:
    explicit CHookMouseWheel(QObject* parent = nullptr);
    ~CHookMouseWheel() override;

    bool Enabled() const { return m_Enabled; }
    void setEnabled(bool value) { m_Enabled = value; }
    // The hooked window, null when none; setting another window moves the hook.
    QWidget* hWnd() const { return m_hWnd; }
    void sethWnd(QWidget* window);
    // Whether the system has a wheel, and how far one step scrolls.
    static bool Present();
    static qint32 ScrollChars();
    static qint32 ScrollLines();
    // The signed high and low 16-bit words of a 32-bit value.
    static qint16 WordHi(quint32 value) { return qint16(value >> 16); }
    static qint16 WordLo(quint32 value) { return qint16(value & 0xFFFF); }

    bool Message(QObject* hWnd, QEvent* event, qintptr dwRefData) override;

signals:
    void MouseWheel(QWidget* hWnd, qint32 Delta, qint32 Shift, qint32 Button, qint32 X, qint32 Y,
                    bool& Cancel);
    void MouseWheelH(QWidget* hWnd, qint32 Delta, qint32 Shift, qint32 Button, qint32 X, qint32 Y,
                     bool& Cancel);

private:
    void Unhook();

    bool m_Enabled = true;
    QPointer<QWidget> m_hWnd;
};
