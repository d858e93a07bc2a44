#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

// Conversions between geographic positions, Transverse Mercator grids, the GB
// and Irish grid references, GEOREF references and datum shifts. No state.
//
// Angles passed in and returned are decimal degrees (north and east positive)
// unless a name says radians; eastings, northings, axes, heights and shifts are
// metres; Helmert rotations are arc seconds and the scale change is ppm.
// Functions that yield a pair return one coordinate per call, chosen by a
// selector (1 easting or latitude, 2 northing or longitude).
namespace mCoordinates {

// The radius (m) of the sphere of the Cartesian positions.
inline constexpr double kEarthRadius = 6371000;

// The letters of the references. The grids' letters are A to Z without I
// (letter number k is kGridLetters[k - 1]); an Irish reference's second
// letter is one of the four western columns of the 5 x 5 block. GEOREF's
// letters are A to Z without I and O: 24 zones of longitude, 12 bands of
// latitude (A to M), then 15 degrees of each.
inline const QString kGridLetters = QStringLiteral("ABCDEFGHJKLMNOPQRSTUVWXYZ");
inline const QString kIrishLetters = QStringLiteral("ABCDFGHJLMNOQRSTVWXY");
inline const QString kGeorefZones = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ");
inline const QString kGeorefBands = QStringLiteral("ABCDEFGHJKLM");
inline const QString kGeorefDegrees = QStringLiteral("ABCDEFGHJKLMNPQ");

// Failure value of the grid reference readers, the forward projection and the
// datum shift.
inline constexpr double GridFailure = -999999999;
// Failure value of the inverse projection and the GEOREF reader.
inline constexpr double AngleFailure = -999;

// Ellipsoid axes in metres.
struct Ellipsoid {
    double a;
    double b;
};
inline constexpr Ellipsoid WGS84{6378137, 6356752.314};
inline constexpr Ellipsoid Airy1830{6377563.396, 6356256.91};
inline constexpr Ellipsoid Airy1830Modified{6377340.189, 6356034.447};

// Transverse Mercator projection: scale factor, true origin in degrees, false
// origin in metres.
struct Projection {
    Ellipsoid ellipsoid;
    double F0;
    double latOrigin;
    double lonOrigin;
    double E0;
    double N0;
};
inline constexpr Projection NationalGrid{Airy1830, 0.999601272, 49, -2, 400000, -100000};
inline constexpr Projection IrishGrid{Airy1830Modified, 1.000035, 53.5, -8, 200000, 250000};

// Seven-parameter Helmert shift: translations in metres, rotations in arc
// seconds, scale change in ppm.
struct DatumShift {
    Ellipsoid from;
    Ellipsoid to;
    double tx, ty, tz;
    double rx, ry, rz;
    double s;
};
inline constexpr DatumShift Wgs84ToGB{WGS84,   Airy1830, -446.45, 125.157, -542.06,
                                      -0.1502, -0.247,   -0.8421, 20.4894};
inline constexpr DatumShift GBToWgs84{Airy1830, WGS84, 446.45, -125.157, 542.06,
                                      0.1502,   0.247, 0.8421, -20.4894};
inline constexpr DatumShift Wgs84ToIrish{WGS84, Airy1830Modified, -506, 122, -611, 0, 0, 0, 0};
inline constexpr DatumShift IrishToWgs84{Airy1830Modified, WGS84, 506, -122, 611, 0, 0, 0, 0};

// GB grid reference ("TG 514 132") of the cell corner nearest to the easting
// and northing (metres). An odd, negative or too large digit count means 6.
// "Error" on failure.
QString NationalGridToAlphanumeric(double easting, double northing, qint16 digits);
// Easting (selector 1) or northing (2) in metres of the south-west corner of
// the cell a GB reference names; GridFailure when the text is no reference.
double AlphanumericToNationalGrid(const QString& text, qint32 selector);
// Irish grid reference ("IO 159 347"); "Error" outside the Irish squares.
QString IrishGridToAlphanumeric(double easting, double northing, qint16 digits);
// Easting (1) or northing (2) in metres of an Irish reference; with
// prefixRequired the text must begin with "I". GridFailure on failure.
double AlphanumericToIrishGrid(const QString& text, qint32 selector, bool prefixRequired);

// Transverse Mercator projection of a position (degrees; note longitude
// first) with axes a, b (metres), scale F0 and the true origin (degrees) and
// false origin E0, N0 (metres). Easting (1) or northing (2) in metres.
double LatLonToTransverseMercator(double longitude, double latitude, double a, double b, double F0,
                                  double lonOrigin, double latOrigin, double E0, double N0, qint32 selector);
// Inverse projection: latitude (1) or longitude (2) in degrees; AngleFailure
// for another selector or a northing whose latitude cannot be found or lies
// beyond a pole.
double TransverseMercatorToLatLon(double easting, double northing, double a, double b, double F0,
                                  double lonOrigin, double latOrigin, double E0, double N0, qint32 selector);
// Latitude in radians whose meridional arc matches the northing (metres), to
// 1e-9 m. The rounds are bounded: NaN when they do not converge.
double InitialLatitude(double northing, double N0, double aF0, double latOriginRad, double n, double bF0);
// Meridional arc in metres from the origin latitude to a latitude (radians).
double MeridionalArc(double bF0, double n, double latOriginRad, double latRad);

// Latitude (1) or longitude (2) in degrees of the south-west corner a GEOREF
// text names; AngleFailure when it is none. Minutes that are no number
// (two points) fail with a type mismatch.
double GeorefToLatLon(const QString& text, qint32 selector);
// GEOREF text "MKQG 52 30" of a position in degrees, minutes with 0 to 2
// decimals; "Error" outside +-90 and +-180.
QString LatLonToGeoref(double latitude, double longitude, qint16 decimals);
// A coordinate on its whole GEOREF minute, halves to the even minute. Its
// minutes are taken to a millionth first: the last bits of a half minute
// (140 32'30") fall either side of the half in different forms of the same
// position (typed, or read back from 15 significant digits).
double OnWholeGeorefMinute(double degrees);

// Moves a position (degrees, height in metres) from the source ellipsoid to
// the target ellipsoid (axes in metres) with a seven-parameter shift; latitude
// (1) or longitude (2) in degrees. GridFailure for another selector or when
// the latitude does not converge.
double HelmertTransform(double latitude, double longitude, double height, double a1, double b1, double a2,
                        double b2, double tx, double ty, double tz, double rx, double ry, double rz, double s,
                        qint32 selector);

// A point in Earth-centred coordinates on a sphere: x towards 0N 0E, y
// towards 0N 90E, z towards the north pole.
using EarthCentredPoint = std::array<double, 3>;
// x = R cos(lat) cos(lon), y = R cos(lat) sin(lon), z = R sin(lat) for a
// position in degrees on a sphere of radius R; the point is in R's unit.
EarthCentredPoint DegreesToEarthCentred(double latitude, double longitude, double radius);

double Pi();
double DegToRad(double degrees);
double RadToDeg(double radians);
// Angle of the point (x, y) in radians, -pi to pi. Note: y comes first
// (mMaths::Atan2 takes x first). Fails with division by zero at the origin.
double ArcTan2(double y, double x);
// Degrees of an angle packed as D.MMSS (51.3045 is 51 deg 30 min 45 s), read
// from its decimal digits rounded to ten places; digits beyond the fourth
// decimal are fractions of a second. NaN for an infinite or NaN value.
double PackedDmsToDegrees(double packed);

} // namespace mCoordinates
