#pragma once

#include <QString>

#include <optional>

// The grid reference box of the record editor: a WGS84 position (degrees,
// north and east positive) shown as an Irish Grid reference in and around
// Ireland, a GB National Grid reference over Great Britain and a GEOREF
// reference elsewhere, and a typed reference turned back into a position.
namespace mEditorGrid {

// True when the position lies in one of the Irish boxes (bounds included).
bool InIrishBox(double latitude, double longitude);
bool InGBBox(double latitude, double longitude);

// The reference of a position without blanks: 6 figures (100 m) for the
// grids, whole minutes for GEOREF. A position that projects to a negative
// GB easting, or a negative northing outside the Channel Islands' square,
// has no GB reference and gets GEOREF. The text functions' "Error" comes
// through as it is.
QString PositionToReference(double latitude, double longitude);

struct Position {
    double Latitude;  // degrees, north positive
    double Longitude; // degrees, east positive
};
// The WGS84 position of an Irish ("IO 159 347"), GB ("TQ 301 796", "CI" for
// the Channel Islands) or GEOREF ("MKQG 52 30") reference, in upper or lower
// case, with or without the blanks; nothing unless the whole text reads as one.
std::optional<Position> ReferenceToPosition(const QString& text);

// Degrees, minutes and seconds boxes of a position: the absolute value plus
// half a second cut into whole parts, degrees with `degreeDigits` digits.
struct DmsTexts {
    QString Degrees;
    QString Minutes;
    QString Seconds;
};
DmsTexts ToDmsTexts(double degrees, int degreeDigits);

} // namespace mEditorGrid
