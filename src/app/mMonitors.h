#pragma once

#include "app/cMonitor.h"

#include <QList>
#include <functional>

class cMonitors;

// Enumeration of the display monitors.
namespace mMonitors {

// Reports the display monitors of the desktop, in the system's order.
using MonitorSource = std::function<QList<MonitorDescription>()>;

// The system's screens.
QList<MonitorDescription> SystemMonitors();

// Adds every monitor that the source reports to the collection, in order.
void EnumerateMonitors(cMonitors& monitors, const MonitorSource& source);

// Called for each monitor of a running enumeration: adds it to the collection
// being filled; true to go on.
bool MonitorEnumProc(const MonitorDescription& monitor);

} // namespace mMonitors
