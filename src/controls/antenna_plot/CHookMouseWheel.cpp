/*
 * Reports the wheel events of one hooked window as signals and passes the handlers' verdict back
 * to the event filter that called Message. The hook holds a plain pointer to this object, so it
 * must be removed before the object dies.
 */
#include "controls/antenna_plot/CHookMouseWheel.h"

#include "controls/antenna_plot/MHookXP.h"

#include <QApplication>
#include <QWheelEvent>

CHookMouseWheel::CHookMouseWheel(QObject* parent) : QObject(parent) {}

CHookMouseWheel::~CHookMouseWheel() {
    Unhook();
}

void CHookMouseWheel::Unhook() {
    if (m_hWnd) MHookXP::UnsubclassWindow(m_hWnd, this);
    m_hWnd = nullptr;
}

void CHookMouseWheel::sethWnd(QWidget* window) {
    Unhook();
    // Stays null when the hook is refused. Unhooking first lets the same window be set again.
    if (window && MHookXP::SubclassWindow(window, this, 0)) m_hWnd = window;
}

bool CHookMouseWheel::Present() {
    return true;
}

qint32 CHookMouseWheel::ScrollChars() {
    return 1;
}

qint32 CHookMouseWheel::ScrollLines() {
    return QApplication::wheelScrollLines();
}

bool CHookMouseWheel::Message(QObject* hWnd, QEvent* event, qintptr dwRefData) {
    if (event->type() != QEvent::Wheel || !m_Enabled) return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    const Qt::MouseButtons buttons = wheel->buttons();
    const qint32 button = (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::MiddleButton ? 4 : 0) |
                          (buttons & Qt::RightButton ? 2 : 0);
    const Qt::KeyboardModifiers modifiers = wheel->modifiers();
    const qint32 shift = (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
                         (modifiers & Qt::AltModifier ? 4 : 0);
    const QPoint global = wheel->globalPosition().toPoint();
    QWidget* under = QApplication::widgetAt(global);
    const QPoint delta = wheel->angleDelta();
    bool cancel = false;
    // A delta with both parts sends both signals; one with neither still sends MouseWheel with 0.
    if (delta.y() != 0 || delta.x() == 0)
        emit MouseWheel(under, delta.y(), shift, button, global.x(), global.y(), cancel);
    if (delta.x() != 0) {
        // A separate flag keeps the second handler from clearing a cancel set by the first.
        bool cancelH = false;
        emit MouseWheelH(under, delta.x(), shift, button, global.x(), global.y(), cancelH);
        cancel = cancel || cancelH;
    }
    return cancel;
}
