#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>
#include <utility>

// Request texts and reply reading of the web map's street-level image,
// location search and terms-of-use pages, free of widgets.
namespace mStreetView {

// Viewing direction for a cursor angle (minus the bearing from the map
// centre to the cursor): the bearing, 0 to 360 degrees clockwise from north.
double Heading(double cursorAngle);

// Size of the street-level image asked for after a map request of the given
// size: 0.8 of its width by 0.4 of its height, in whole pixels.
QSize RequestSize(int imageWidth, int imageHeight);

// The street-level image request: `address` (scheme, host and path), the
// size, the centre with six decimals, the heading in whole degrees, and the
// key when there is one.
QString StreetViewRequest(const QString& address, QSize size, double latitude, double longitude,
                          double heading, const QString& key);

// "view looking 045° from the map centre".
QString Caption(double heading);

// The location search request: `address` (scheme, host and path) and the
// search text percent-encoded, blanks as "+", then the key when there is one.
QString GeocodeRequest(const QString& address, const QString& searchText, const QString& key);

// The position of the first result of a geocoding reply: the first location
// block that gives both a latitude and a longitude within their ranges.
// Nothing when none does.
std::optional<std::pair<double, double>> ReadGeocodeReply(const QByteArray& reply);

// The terms-of-use page of a map provider (letter case ignored); empty for
// an unknown provider.
QString TermsOfUsePage(const QString& mapSource);

} // namespace mStreetView
