/*
 * Converts between geographic degrees, spherical Mercator metres and tile numbers, and derives
 * zoom levels and map scales. The tile width, the sphere's circumference divided by 2^zoom,
 * underlies the pixel size and both tile conversions. Nothing is kept between calls: the
 * conversions write to their reference parameters and return true, and a calculation that refuses
 * its input throws an AppError.
 */
#include "mMapProjection.h"

#include "model/mCoordinates.h"
#include "model/mMaths.h"
#include "platform/AppError.h"

#include <cmath>

namespace mMapProjection {

namespace {

double Pi() {
    return 4.0 * std::atan(1.0);
}

double SinSquared(double phi) {
    return (1.0 - std::cos(2.0 * phi)) / 2.0;
}

// The radius cancels out, so the result depends on inv_f alone: 298.257223563 gives about 0.00669.
double Eccentricity2(double a, double inv_f) {
    const double b = a * (1.0 - 1.0 / inv_f);
    return (a * a - b * b) / (a * a);
}

} // namespace

double TileSizeMetres(qint32 zoom) {
    return (2.0 * Pi() * kSphereRadius) / std::pow(2.0, double(zoom));
}

double MetresPerPixel(qint32 zoom) {
    return TileSizeMetres(zoom) / kTileSize;
}

// Rounding before the logarithm lets an extent slightly wider than a tile still get that tile's
// zoom: 10,100,000 m gives 3.97, rounded to 4, hence zoom 2 instead of 1.
qint32 ZoomForExtent(double extent) {
    if (extent == 0) throw AppError::DivisionByZero();
    // Halves go to the even neighbour (the default rounding mode).
    const double n = std::nearbyint((2.0 * Pi() * kSphereRadius) / extent);
    // The negated test also refuses NaN, besides the counts that have no logarithm.
    if (!(n > 0)) throw AppError::InvalidArgument();
    return qint32(std::floor(std::log(n) / std::log(2.0)));
}

double GoogleZoomToMapScale(qint32 zoom, double dpi) {
    if (dpi == 0) throw AppError::DivisionByZero();
    return dpi * MetresPerPixel(zoom) / kInch;
}

bool LatLonToMercator(double lat, double lon, double& Easting, double& Northing, double centralMeridian) {
    const double pi = Pi();
    const double phi = mMaths::NormaliseAngle180(lat) * pi / 180.0;
    const double lambda = mMaths::NormaliseAngle180(lon) * pi / 180.0;
    const double lambda0 = centralMeridian * pi / 180.0;
    const double s = std::sin(phi);
    // At the north pole the quotient below would divide by zero, at the south pole the logarithm
    // would get zero.
    if (1.0 - s == 0) throw AppError::DivisionByZero();
    if (1.0 + s == 0) throw AppError::InvalidArgument();
    Easting = (lambda - lambda0) * kSphereRadius;
    Northing = 0.5 * std::log((1.0 + s) / (1.0 - s)) * kSphereRadius;
    return true;
}

bool MercatorToLatLon(double easting, double northing, double& latitude, double& longitude,
                      double centralMeridian) {
    const double pi = Pi();
    latitude = (2.0 * std::atan(std::exp(northing / kSphereRadius)) - pi / 2.0) * 180.0 / pi;
    // Scaled by the half world in one step so that its edge gives 180, not 180 + 3e-14 (-180).
    longitude = mMaths::NormaliseAngle180(easting * 180.0 / (pi * kSphereRadius) + centralMeridian);
    return true;
}

bool GoogleTile2Mercator(qint32 Zoom, qint32 col, qint32 row, double& Easting, double& Northing,
                         double centralMeridian) {
    const double pi = Pi();
    const double t = TileSizeMetres(Zoom);
    const double lambda0 = centralMeridian * pi / 180.0;
    // Tiles count from the north-west corner, Mercator metres from the centre, and rows grow
    // southwards. At zoom 1, tile (1, 1) therefore starts at (0, 0).
    Easting = col * t - (pi + lambda0) * kSphereRadius;
    Northing = pi * kSphereRadius - row * t;
    return true;
}

bool Mercator2GoogleTile(double Easting, double Northing, qint32 Zoom, qint32& col, qint32& row,
                         double centralMeridian) {
    const double pi = Pi();
    const double t = TileSizeMetres(Zoom);
    const double lambda0 = centralMeridian * pi / 180.0;
    const double last = std::pow(2.0, double(Zoom)) - 1.0;
    const double c = std::floor((Easting + (pi + lambda0) * kSphereRadius) / t);
    const double r = std::floor((pi * kSphereRadius - Northing) / t);
    // Limited while still a double, so that a far-off point cannot overflow the cast. On the east
    // edge at zoom 2, c is 4 and becomes 3.
    col = qint32(mMaths::Min(mMaths::Max(c, 0.0), last));
    row = qint32(mMaths::Min(mMaths::Max(r, 0.0), last));
    return true;
}

double ScaleFactorEast(double Latitude, double a, double inv_f) {
    const double phi = mCoordinates::DegToRad(Latitude);
    const double e2 = Eccentricity2(a, inv_f);
    // Radius of curvature across the meridian; a cancels in the result, which is 1 at the equator
    // and about 1.995 at 60 degrees.
    const double n = a / std::sqrt(1.0 - SinSquared(phi) * e2);
    return a / n / std::cos(phi);
}

double ScaleFactorNorth(double Latitude, double a, double inv_f) {
    const double phi = mCoordinates::DegToRad(Latitude);
    const double e2 = Eccentricity2(a, inv_f);
    const double m = a * (1.0 - e2) / mMaths::Power(1.0 - e2 * SinSquared(phi), 1.5);
    return a / m / std::cos(phi);
}

double MaxMercatorLatitude() {
    const double pi = Pi();
    return (2.0 * std::atan(std::exp(pi)) - pi / 2.0) * 180.0 / pi;
}

double HalfCircumference() {
    return Pi() * kSphereRadius;
}

} // namespace mMapProjection
