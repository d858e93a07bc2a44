#pragma once

#include <QString>
#include <QStringList>

class cBCStations;
class cCoordinatedCountries;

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

// One entry per ITU code of the country table, keyed by the code: the set of
// valid codes. Created and filled by the main window's load; null before.
extern cCoordinatedCountries* g_CoordinatedCountries;

// Main-window options that other subsystems read. The settings load sets
// them; until then they hold these defaults.
// The ITU codes of the import country filter; off when the first is "*" or empty.
extern QStringList g_CountryFilter;
// Full path of the current document; empty when there is none.
extern QString g_Filename;
// Unit of power texts: 0 dBkW, 1 dBW (the dBkW value plus 30).
extern qint32 g_PowerUnitIndex;
// Decimals of antenna pattern losses in the record editor (0 or 1).
extern qint32 g_AntennaPatternDecimalPlaces;
// The map window's display options.
extern bool g_GreyBackdrop;
extern bool g_AutoLabelPlacement;
extern bool g_ReduceRepeatedLabels;
extern bool g_ShowSimpleIcon;
extern bool g_ShowScaleBar;

// The key for the next new station: "ID:" followed by g_NextIndex.
QString NextStationKey();

// Moves g_NextIndex past the index of an added key ("ID:" and the index):
// it becomes one more than the larger of itself and that index.
void AdvanceNextIndex(const QString& key);
