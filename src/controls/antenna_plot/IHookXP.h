#pragma once

#include <QtGlobal>

class QEvent;
class QObject;

// An object that receives the events of a window it hooked with
// MHookXP::SubclassWindow, before the window's own handling.
class IHookXP {
public:
    virtual ~IHookXP() = default;
    // True to stop the window's own handling of the event.
    virtual bool Message(QObject* hWnd, QEvent* event, qintptr dwRefData) = 0;
};
