#include "editor/mEditorGrid.h"

#include "model/mConvert.h"
#include "model/mCoordinates.h"

#include <cmath>

namespace mEditorGrid {

namespace {

using namespace mCoordinates;

bool Inside(double value, double low, double high) {
    return value >= low && value <= high;
}

double Shift(const DatumShift& d, double latitude, double longitude, int which) {
    return HelmertTransform(latitude, longitude, 0, d.from.a, d.from.b, d.to.a, d.to.b, d.tx, d.ty, d.tz,
                            d.rx, d.ry, d.rz, d.s, which);
}

double Project(const Projection& p, double latitude, double longitude, int which) {
    return LatLonToTransverseMercator(longitude, latitude, p.ellipsoid.a, p.ellipsoid.b, p.F0, p.lonOrigin,
                                      p.latOrigin, p.E0, p.N0, which);
}

double Unproject(const Projection& p, double easting, double northing, int which) {
    return TransverseMercatorToLatLon(easting, northing, p.ellipsoid.a, p.ellipsoid.b, p.F0, p.lonOrigin,
                                      p.latOrigin, p.E0, p.N0, which);
}

QString WithoutBlanks(QString text) {
    text.remove(u' ');
    return text;
}

// A grid position (easting, northing in metres) back on WGS84; nothing when
// the inverse projection fails.
std::optional<Position> GridToWgs84(const Projection& p, const DatumShift& toWgs84, double easting,
                                    double northing) {
    const double lat = Unproject(p, easting, northing, 1);
    const double lon = Unproject(p, easting, northing, 2);
    if (lat <= AngleFailure || lon <= AngleFailure) return std::nullopt;
    return Position{Shift(toWgs84, lat, lon, 1), Shift(toWgs84, lat, lon, 2)};
}

// A coordinate as the station file keeps it (15 significant digits), so
// that a position reads the same reference before a save and after a load.
double AsFileKeepsIt(double degrees) {
    if (!std::isfinite(degrees)) return degrees;
    return mConvert::LeadingNumber(mConvert::GeneralNumber(degrees));
}

} // namespace

bool InIrishBox(double latitude, double longitude) {
    // The south coast box reaches to 7 W so that Ardmore and Youghal, east of
    // 8 W but west of any part of Wales, stay on the Irish Grid.
    return (Inside(latitude, 55.25, 55.5) && Inside(longitude, -11, -6)) ||
           (Inside(latitude, 51, 52) && Inside(longitude, -11, -7)) ||
           (Inside(latitude, 52, 55.25) && Inside(longitude, -11, -5.2));
}

bool InGBBox(double latitude, double longitude) {
    return (Inside(latitude, 49, 50) && Inside(longitude, -11, -2)) ||
           (Inside(latitude, 50, 51) && Inside(longitude, -11, 1)) ||
           (Inside(latitude, 51, 61) && Inside(longitude, -11, 2));
}

QString PositionToReference(double latitude, double longitude) {
    latitude = AsFileKeepsIt(latitude);
    longitude = AsFileKeepsIt(longitude);
    if (InIrishBox(latitude, longitude)) {
        const double lat = Shift(Wgs84ToIrish, latitude, longitude, 1);
        const double lon = Shift(Wgs84ToIrish, latitude, longitude, 2);
        return WithoutBlanks(
            IrishGridToAlphanumeric(Project(IrishGrid, lat, lon, 1), Project(IrishGrid, lat, lon, 2), 6));
    }
    if (InGBBox(latitude, longitude)) {
        const double lat = Shift(Wgs84ToGB, latitude, longitude, 1);
        const double lon = Shift(Wgs84ToGB, latitude, longitude, 2);
        const double easting = Project(NationalGrid, lat, lon, 1);
        const double northing = Project(NationalGrid, lat, lon, 2);
        // West of the grid's false origin there is no GB reference, and south
        // of it only the Channel Islands' square XD (shown as CI).
        QString text = NationalGridToAlphanumeric(easting, northing, 6);
        if (easting >= 0 && (northing >= 0 || text.startsWith(QStringLiteral("XD")))) {
            text.replace(QStringLiteral("XD"), QStringLiteral("CI"));
            return WithoutBlanks(text.trimmed());
        }
    }
    if (std::fabs(latitude) <= 90 && std::fabs(longitude) <= 180) {
        latitude = OnWholeGeorefMinute(latitude);
        longitude = OnWholeGeorefMinute(longitude);
    }
    return WithoutBlanks(LatLonToGeoref(latitude, longitude, 0));
}

std::optional<Position> ReferenceToPosition(const QString& text) {
    std::optional<Position> result;
    const double irishE = AlphanumericToIrishGrid(text, 1, true);
    const double irishN = AlphanumericToIrishGrid(text, 2, true);
    if (irishE > GridFailure && irishN > GridFailure)
        result = GridToWgs84(IrishGrid, IrishToWgs84, irishE, irishN);
    QString gbText = text;
    gbText.replace(QStringLiteral("CI"), QStringLiteral("XD"));
    const double gbE = AlphanumericToNationalGrid(gbText, 1);
    const double gbN = AlphanumericToNationalGrid(gbText, 2);
    if (gbE > GridFailure && gbN > GridFailure) {
        if (auto gb = GridToWgs84(NationalGrid, GBToWgs84, gbE, gbN)) result = gb;
    }
    if (!result) {
        try {
            const double lat = GeorefToLatLon(gbText, 1);
            const double lon = GeorefToLatLon(gbText, 2);
            if (lat > AngleFailure && lon > AngleFailure) result = Position{lat, lon};
        } catch (...) {
            // A GEOREF text with unreadable minutes is no reference.
        }
    }
    return result;
}

DmsTexts ToDmsTexts(double degrees, int degreeDigits) {
    double rest = std::fabs(degrees) + 1.0 / 7200;
    const double d = std::floor(rest);
    rest = (rest - d) * 60;
    const double m = std::floor(rest);
    rest = (rest - m) * 60;
    const double s = std::floor(rest);
    return {mConvert::FormatNumber(d, QString(degreeDigits, u'0')), mConvert::FormatNumber(m, u"00"),
            mConvert::FormatNumber(s, u"00")};
}

} // namespace mEditorGrid
