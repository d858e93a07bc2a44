#pragma once

#include "controls/antenna_plot/IHookXP.h"

class QObject;

// Hooks a window's events through an event filter that hands each event to
// one IHookXP object. A window destroyed first drops its hooks.
namespace MHookXP {

// Hooks the window for the object; false for no window or an object that
// already hooks it.
bool SubclassWindow(QObject* hWnd, IHookXP* hook, qintptr dwRefData = 0);
// Removes the object's hook from the window; false when there is none.
bool UnsubclassWindow(QObject* hWnd, IHookXP* hook);

} // namespace MHookXP
