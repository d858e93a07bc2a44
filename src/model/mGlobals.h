#pragma once

#include <QString>

class cBCStations;

// Process-wide values shared by every subsystem. Tests reset them.

// The application title: names the settings store, begins the caption and
// the station file's title line.
inline const QString ApplicationTitle = QStringLiteral("Corvadine");
inline constexpr int AppMajorVersion = 1;
inline constexpr int AppMinorVersion = 5;
inline constexpr int AppRevision = 507;

// "V" and the major and minor version, the minor as two digits: "V1.05".
QString VersionText();

// The loaded list, owned by the main window; null until it loads.
extern cBCStations* g_BCStations;
// The next free index; new keys are "ID:" followed by it.
extern qint32 g_NextIndex;
// Computer name, backslash, user name.
extern QString g_CurrentUser;

// Moves g_NextIndex past the index of an added key ("ID:" and the index):
// it becomes one more than the larger of itself and that index.
void AdvanceNextIndex(const QString& key);
