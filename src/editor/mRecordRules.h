#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class cBCStation;

// What a record must be for the record editor to save it, stated on the
// record: a whole position or none, the powers its polarisation needs, with
// planes and total that agree, and the values within the ranges the
// editor's checks enforce. The editor's range checks read their bounds from
// here; the batch form runs Breaks on each record's copy before it writes.
namespace mRecordRules {

// The bounds of the editor's range checks. Degrees and minutes are whole in
// their boxes, so a latitude lies below 90 and a longitude below 180 degrees.
inline constexpr double MaximumLatitudeDegrees = 89;
inline constexpr double MaximumLongitudeDegrees = 179;
inline constexpr double MaximumMinutes = 59;
inline constexpr double MaximumSeconds = 59;
inline constexpr double MinimumFrequency = 0.1; // MHz
inline constexpr double MaximumFrequency = 99999;
inline constexpr double MinimumBandwidth = 1; // kHz
inline constexpr double MaximumBandwidth = 99999;
inline constexpr double MinimumAntennaHeight = 1; // m
inline constexpr double MaximumAntennaHeight = 999;
inline constexpr double MinimumPower = -40; // dBkW, for each plane and the total
inline constexpr double MaximumPower = 40;
// The aeronautical values a user gives: a VRP loss and an A1 suppression
// above 0 (0 is none: the record derives its own) up to the two digits of a
// pattern's loss; apertures whole, up to the two digits the aeronautical
// input file keeps.
inline constexpr double MaximumAeroLoss = 99; // dB, VRP loss and A1 suppression
inline constexpr double MinimumApertures = 1;
inline constexpr double MaximumApertures = 99;
// Planes and total agree when they differ by no more than the station
// file's rounding of a power (tenths of a dB).
inline constexpr double PowerTolerance = 0.05;

// One way a record breaks the rules.
enum class Break {
    LatitudeAlone,   // a latitude without a longitude
    LongitudeAlone,  // a longitude without a latitude
    PositionRange,   // a latitude beyond 90 or a longitude beyond 180 degrees
    Frequency,       // none, or outside its range
    Bandwidth,       // none, or outside its range
    AntennaHeight,   // none, or outside its range
    SiteAltitude,    // outside the range of the heights
    EffectiveHeight, // a height outside its range
    MissingPower,    // a plane the polarisation needs, without a total to show in it
    PowerRange,      // a plane the polarisation keeps, or the total, outside its range
    PlanesAndTotal,  // the planes the polarisation keeps do not add up to the total
};

// Every rule the record breaks, in the order of the enumeration; empty when
// the editor can save it. Reads the record only (its total derived on a copy).
std::vector<Break> Breaks(const cBCStation& station);
// The same with the record's total as its getter gives it (a caller that
// holds a throwaway copy reads it there without a further copy).
std::vector<Break> Breaks(const cBCStation& station, double total);

// The rule that planes and total agree: the planes' power sum, in the tenths
// the total box shows (a lone plane's power as it is), lies within
// PowerTolerance of the total. An unset plane (UnsetValue) is left out; with
// no plane or no total there is nothing to judge. Every judge of planes and
// total (OK, the typed total, the batch) asks this.
bool PlanesAddUp(double h, double v, double total);

// The planes ("H", "V") the record's polarisation needs and it lacks: a
// horizontal or vertical record holds its plane or a total; a mixed record
// both planes, or neither and a total; any other both planes. Empty when it
// holds its power.
QStringList MissingPlanes(const cBCStation& station);

// The caption of the field a break concerns ("Position", "Polarisation") and
// why a record breaking it cannot be saved, said of records
// ("would be left with ...").
QString Caption(Break rule);
QString Reason(Break rule);

} // namespace mRecordRules
