#pragma once

#include <QString>

// A point picked on the map, as the record editor's position boxes show it.
// After "Show Map..." returns with a picked point, the window writes the
// fields of PickedBoxes in their order: the latitude degrees, minutes,
// seconds and hemisphere, then the same for the longitude.
namespace mMapPick {

struct PickedBoxes {
    QString latDeg, latMin, latSec, latNS; // "00", "00", "00", "N" or "S"
    QString lonDeg, lonMin, lonSec, lonEW; // "000", "00", "00", "E" or "W"
};

// Decimal degrees (north and east positive) to whole degrees, minutes and
// seconds, rounded to the nearest second (half a second up, decimal-exact),
// and hemispheres: 0 or more gives "N" and "E".
PickedBoxes BoxesFor(double latitude, double longitude);

} // namespace mMapPick
