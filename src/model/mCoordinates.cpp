/*
 * Converts positions between degrees, Transverse Mercator metres, lettered grid references, GEOREF
 * texts and ellipsoids. The reference writers round to a cell or minute first and then pick
 * letters, so a carry reaches the letters too; the readers turn letter indexes back into offsets.
 * The projections and the datum shift work in radians internally and recompute everything for the
 * one coordinate the selector asks for. The four grid reference functions catch failures and
 * return "Error" or GridFailure, while the projections, the datum shift and the GEOREF reader can
 * also let an AppError through to the caller.
 */
#include "model/mCoordinates.h"

#include "model/mConvert.h"
#include "model/mMaths.h"
#include "model/mString.h"
#include "platform/AppError.h"

#include <QList>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace mCoordinates {

namespace {

const QString kGeorefChars = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ1234567890.");

// Rounds of the two iterations; both converge in a handful for any position
// on the grids, so running out means the input lies far outside them.
constexpr int kMaxRounds = 100;

// An arithmetic result that is no longer a number fails as an overflow, the
// way the callers expect a failed calculation to reach them.
double Checked(double value) {
    if (!std::isfinite(value)) throw AppError::Overflow();
    return value;
}

// Letter number k of the alphabet without I: 8 gives H and 9 gives J, since numbers above 8 are
// moved on by one. The grid writers turn the exception for a number outside 1 to 25 into "Error".
QChar GridLetter(int k) {
    if (k < 1 || k > 25) throw AppError::InvalidArgument();
    return QChar(k <= 8 ? 64 + k : 65 + k);
}

// The leading zeros keep both halves of a reference equally long, which ReadDigits relies on to
// split them: 7 at width 3 becomes 007.
QString Digits(qint32 value, int width) {
    return QString::number(value).rightJustified(width, u'0');
}

// Metres of a grid cell whose coordinates have h digits each.
double CellSize(int h) {
    // Each digit fewer than five makes the cell ten times larger: h = 5 gives 1 m, h = 3 gives 100
    // m, and h = 0 gives the whole 100 km square.
    double c = 1;
    for (int i = h; i < 5; ++i)
        c *= 10;
    return c;
}

// Number of digits per coordinate and cell size of a digit count.
void CellOf(qint16 digits, int& h, qint32& cell) {
    // Both outputs come from the corrected count, so they stay consistent: 8 gives h = 4 and a 10
    // m cell, while 7 is treated as 6 and gives h = 3 and 100 m.
    if (digits % 2 != 0 || digits < 0 || digits > 10) digits = 6;
    h = digits / 2;
    cell = qint32(CellSize(h));
}

// The digits of a grid reference split into its two halves; false when their
// count is odd or above 10.
bool ReadDigits(const QString& text, int& h, double& de, double& dn) {
    // Digits are collected wherever they stand, so spacing has no influence: "TG 514 132" and
    // "TG514132" both give h = 3, de = 514 and dn = 132. The halves count cells, not metres; the
    // caller multiplies them by CellSize(h). No digits at all is valid and gives zeros.
    QString digits;
    for (QChar ch : text)
        if (ch >= u'0' && ch <= u'9') digits += ch;
    if (digits.size() % 2 != 0 || digits.size() > 10) return false;
    h = int(digits.size() / 2);
    de = h ? digits.left(h).toDouble() : 0;
    dn = h ? digits.right(h).toDouble() : 0;
    return true;
}

double MinutesOf(const QString& text) {
    // The whole text is tested first because LeadingNumber stops at the first character that does
    // not fit and would read "3.5.1" as 3.5.
    if (!mConvert::IsNumeric(text)) throw AppError::TypeMismatch();
    return mConvert::LeadingNumber(text);
}

// The number of decimals indexes the pattern table, so it must be 0 to 2; LatLonToGeoref limits it
// before calling.
QString MinutesText(double minutes, int decimals) {
    static const QString patterns[] = {QStringLiteral("00"), QStringLiteral("00.0"), QStringLiteral("00.00")};
    return mConvert::FormatNumber(minutes, patterns[decimals]);
}

} // namespace

// Easting 651409 and northing 313177 with 6 digits round to 651400 and 313200. That gives a = 3
// and b = 1, letter 19 (T), then col = 1 and row = 3, letter 7 (G), and the remainders give 514
// and 132: "TG 514 132".
QString NationalGridToAlphanumeric(double easting, double northing, qint16 digits) {
    try {
        int h = 0;
        qint32 c = 0;
        CellOf(digits, h, c);
        // Rounding comes before the split into squares so that a carry changes the letter as well.
        // With 100 m cells, 599960 becomes 600000 and gets the next square with digits 000, not a
        // four-digit 1000 in the old one.
        const qint32 e = mConvert::ToLong(c * mConvert::RoundHalfEven(easting / c));
        const qint32 n = mConvert::ToLong(c * mConvert::RoundHalfEven(northing / c));

        // Column and row of the 500 km square, counted from the south-west corner of the lettered
        // area. Floor keeps positions beyond the west or south edge negative, so the range test
        // below rejects them.
        const int a = int(std::floor((double(e) + 1000000) / 500000));
        const int b = int(std::floor((double(n) + 500000) / 500000));
        // The letters cover 2500 km by 2500 km from 1000 km west and 500 km
        // south of the grid origin.
        if (a < 0 || a > 4 || b < 0 || b > 4) return QStringLiteral("Error");
        // The remainder keeps the sign of e, so west of the origin the floor gives -5 to -1 and
        // the later addition of 5 brings it to 0 to 4. For e = -100 with 100 m cells, col goes
        // from -1 to 4 and de from -1 to 999.
        int col = int(std::floor(double(e % 500000) / 100000));
        int row = int(std::floor(double(n % 500000) / 100000));
        const qint32 remE = e % 100000;
        const qint32 remN = n % 100000;
        qint32 de = remE / c;
        qint32 dn = remN / c;
        if (col < 0) col += 5;
        if (row < 0) row += 5;
        // A negative remainder counts from the east or north edge of the
        // square; an exact multiple of 100 km has none to carry.
        if (remE < 0) de += 100000 / c;
        if (remN < 0) dn += 100000 / c;

        QString result;
        // Letters run west to east and the rows north to south, hence the minus sign on the row: a
        // = 0, b = 4 is letter 1 (A), and a = 4, b = 0 is letter 25 (Z).
        result += GridLetter(a - 5 * b + 21);
        result += GridLetter(col - 5 * row + 21);
        if (h > 0) result += u' ' + Digits(de, h) + u' ' + Digits(dn, h);
        return result;
    } catch (...) {
        // A failed calculation (overflow) is this writer's "Error" result.
        return QStringLiteral("Error");
    }
}

// Reverses the writer with letter indexes from 0: in "TG 514 132" T is 18 and G is 6. The easting
// is 3 * 500000 + 1 * 100000 + 100 * 514 - 1000000 = 651400, and the northing is 1 * 500000 + 3 *
// 100000 + 100 * 132 - 500000 = 313200.
double AlphanumericToNationalGrid(const QString& text, qint32 selector) {
    try {
        int h = 0;
        double de = 0, dn = 0;
        if (!ReadDigits(text, h, de, dn)) return GridFailure;
        QList<int> letters;
        for (QChar ch : text.toUpper()) {
            const qsizetype k = kGridLetters.indexOf(ch);
            if (k >= 0) letters.append(int(k));
        }
        if (letters.size() != 2) return GridFailure;
        const int k1 = letters.first();
        const int k2 = letters.last();
        const double c = CellSize(h);
        if (selector == 1) return (k1 % 5) * 500000.0 + (k2 % 5) * 100000.0 + c * de - 1000000;
        if (selector == 2) return (4 - k1 / 5) * 500000.0 + (4 - k2 / 5) * 100000.0 + c * dn - 500000;
        return GridFailure;
    } catch (...) {
        // A failed calculation is this reader's GridFailure result.
        return GridFailure;
    }
}

QString IrishGridToAlphanumeric(double easting, double northing, qint16 digits) {
    try {
        int h = 0;
        qint32 c = 0;
        CellOf(digits, h, c);
        const double e = c * mConvert::RoundHalfEven(easting / c);
        const double n = c * mConvert::RoundHalfEven(northing / c);
        const double col = std::floor(e / 100000);
        const double row = std::floor(n / 100000);
        // Tested after rounding, so 399960 with 100 m cells becomes 400000, column 4, and yields
        // "Error". The negated form also rejects NaN, and the test keeps the ToLong calls below
        // within range.
        if (!(col >= 0 && col <= 3 && row >= 0 && row <= 4)) return QStringLiteral("Error");
        const qint32 de = (mConvert::ToLong(e) % 100000) / c;
        const qint32 dn = (mConvert::ToLong(n) % 100000) / c;

        QString result = QStringLiteral("I");
        // The same numbering as the GB letters, within a single 500 km block: easting 315900 and
        // northing 234700 give column 3 and row 2, letter 14 (O), and so "IO 159 347".
        result += GridLetter(int(col) - 5 * int(row) + 21);
        if (h > 0) result += u' ' + Digits(de, h) + u' ' + Digits(dn, h);
        return result;
    } catch (...) {
        // A failed calculation (overflow) is this writer's "Error" result.
        return QStringLiteral("Error");
    }
}

double AlphanumericToIrishGrid(const QString& text, qint32 selector, bool prefixRequired) {
    try {
        if (prefixRequired && !text.trimmed().startsWith(u'I', Qt::CaseInsensitive)) return GridFailure;
        int h = 0;
        double de = 0, dn = 0;
        if (!ReadDigits(text, h, de, dn)) return GridFailure;
        int letter = -1;
        int count = 0;
        for (QChar ch : text.toUpper()) {
            if (kIrishLetters.contains(ch)) {
                letter = int(kGridLetters.indexOf(ch));
                ++count;
            }
        }
        if (count != 1) return GridFailure;
        const double c = CellSize(h);
        if (selector == 1) return (letter % 5) * 100000.0 + c * de;
        if (selector == 2) return (4 - letter / 5) * 100000.0 + c * dn;
        return GridFailure;
    } catch (...) {
        // A failed calculation is this reader's GridFailure result.
        return GridFailure;
    }
}

// A series in n, the difference of the semi-axes divided by their sum, cut off after the third
// power. Each term contains the latitude difference or the sine of a multiple of it, so the arc is
// 0 at the origin and negative south of it. bF0 already includes the scale factor.
double MeridionalArc(double bF0, double n, double latOriginRad, double latRad) {
    const double n2 = n * n;
    const double n3 = n2 * n;
    const double d = latRad - latOriginRad;
    const double s = latRad + latOriginRad;
    return bF0 * ((1 + n + 5.0 / 4 * n2 + 5.0 / 4 * n3) * d -
                  (3 * n + 3 * n2 + 21.0 / 8 * n3) * std::sin(d) * std::cos(s) +
                  (15.0 / 8 * n2 + 15.0 / 8 * n3) * std::sin(2 * d) * std::cos(2 * s) -
                  35.0 / 24 * n3 * std::sin(3 * d) * std::cos(3 * s));
}

double InitialLatitude(double northing, double N0, double aF0, double latOriginRad, double n, double bF0) {
    // The first estimate treats the meridian as a circle of radius aF0. Each round then turns the
    // northing still unexplained by the arc into an angle with the same radius and adds it.
    double phi = (northing - N0) / aF0 + latOriginRad;
    double m = MeridionalArc(bF0, n, latOriginRad, phi);
    if (std::fabs(northing - N0 - m) <= 1e-9) return phi + (northing - N0 - m) / aF0;
    for (int round = 0; round < kMaxRounds; ++round) {
        phi += (northing - N0 - m) / aF0;
        m = MeridionalArc(bF0, n, latOriginRad, phi);
        // Written as a negation so that a NaN ends the loop at once; TransverseMercatorToLatLon
        // rejects a NaN latitude.
        if (!(std::fabs(northing - N0 - m) > 1e-9)) return phi;
    }
    return std::nan("");
}

double LatLonToTransverseMercator(double longitude, double latitude, double a, double b, double F0,
                                  double lonOrigin, double latOrigin, double E0, double N0, qint32 selector) {
    const double phi = DegToRad(latitude);
    const double lambda = DegToRad(longitude);
    const double phi0 = DegToRad(latOrigin);
    const double lambda0 = DegToRad(lonOrigin);

    // Scaling the axes here puts F0 into the radii and the arc, so the series below must not apply
    // it again. It cancels out of e2 and n, which are ratios.
    const double aF0 = a * F0;
    const double bF0 = b * F0;
    const double e2 = (aF0 * aF0 - bF0 * bF0) / (aF0 * aF0);
    const double n = (aF0 - bF0) / (aF0 + bF0);

    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const double w = 1 - e2 * sinPhi * sinPhi;
    const double nu = aF0 / std::sqrt(w);
    const double rho = nu * (1 - e2) / w;
    const double eta2 = nu / rho - 1;
    // Radians east of the central meridian, not wrapped: longitude 358 with origin -2 counts as a
    // full turn away, so both must be given in the same range.
    const double p = lambda - lambda0;
    const double t = std::tan(phi);
    const double t2 = t * t;
    const double t4 = t2 * t2;
    const double cos3 = cosPhi * cosPhi * cosPhi;
    const double cos5 = cos3 * cosPhi * cosPhi;

    // The easting has only odd powers of p, so points equally far east and west of the central
    // meridian lie equally far from E0. The northing below has only even powers and is the same
    // for both.
    if (selector == 1) {
        const double iv = nu * cosPhi;
        const double v = nu / 6 * cos3 * (nu / rho - t2);
        const double vi = nu / 120 * cos5 * (5 - 18 * t2 + t4 + 14 * eta2 - 58 * t2 * eta2);
        return Checked(E0 + iv * p + v * p * p * p + vi * std::pow(p, 5));
    }
    if (selector == 2) {
        const double m = MeridionalArc(bF0, n, phi0, phi);
        const double i = m + N0;
        const double ii = nu / 2 * sinPhi * cosPhi;
        const double iii = nu / 24 * sinPhi * cos3 * (5 - t2 + 9 * eta2);
        const double iiia = nu / 720 * sinPhi * cos5 * (61 - 58 * t2 + t4);
        const double p2 = p * p;
        return Checked(i + ii * p2 + iii * p2 * p2 + iiia * p2 * p2 * p2);
    }
    return GridFailure;
}

double TransverseMercatorToLatLon(double easting, double northing, double a, double b, double F0,
                                  double lonOrigin, double latOrigin, double E0, double N0, qint32 selector) {
    const double phi0 = DegToRad(latOrigin);
    const double lambda0 = DegToRad(lonOrigin);
    const double aF0 = a * F0;
    const double bF0 = b * F0;
    const double e2 = (aF0 * aF0 - bF0 * bF0) / (aF0 * aF0);
    const double n = (aF0 - bF0) / (aF0 + bF0);

    // The latitude on the central meridian that has this northing. The series below correct it for
    // the distance from that meridian; at easting E0 they vanish and leave this latitude and
    // lonOrigin.
    const double phi1 = InitialLatitude(northing, N0, aF0, phi0, n, bF0);
    // No latitude: the rounds ran out, or the northing lies beyond a pole.
    if (!(std::fabs(phi1) <= Pi() / 2)) return AngleFailure;
    const double sinPhi = std::sin(phi1);
    const double w = 1 - e2 * sinPhi * sinPhi;
    const double nu = aF0 / std::sqrt(w);
    const double rho = nu * (1 - e2) / w;
    const double eta2 = nu / rho - 1;
    const double t = std::tan(phi1);
    const double t2 = t * t;
    const double t4 = t2 * t2;
    const double et = easting - E0;
    const double et2 = et * et;

    if (selector == 1) {
        const double vii = t / (2 * rho * nu);
        const double viii = t / (24 * rho * std::pow(nu, 3)) * (5 + 3 * t2 + eta2 - 9 * t2 * eta2);
        const double ix = t / (720 * rho * std::pow(nu, 5)) * (61 + 90 * t2 + 45 * t4);
        return Checked(RadToDeg(phi1 - vii * et2 + viii * et2 * et2 - ix * et2 * et2 * et2));
    }
    if (selector == 2) {
        const double sec = 1 / std::cos(phi1);
        const double x = sec / nu;
        const double xi = sec / (6 * std::pow(nu, 3)) * (nu / rho + 2 * t2);
        const double xii = sec / (120 * std::pow(nu, 5)) * (5 + 28 * t2 + 24 * t4);
        const double xiia = sec / (5040 * std::pow(nu, 7)) * (61 + 662 * t2 + 1320 * t4 + 720 * t4 * t2);
        return Checked(
            RadToDeg(lambda0 + x * et - xi * et * et2 + xii * et * et2 * et2 - xiia * et * et2 * et2 * et2));
    }
    return AngleFailure;
}

// Goes from the source ellipsoid to Cartesian metres, applies the shift there, and returns to
// angles on the target ellipsoid. The rotation is the small-angle form, so negated parameters, as
// in GBToWgs84, undo a shift closely but not exactly.
double HelmertTransform(double latitude, double longitude, double height, double a1, double b1, double a2,
                        double b2, double tx, double ty, double tz, double rx, double ry, double rz, double s,
                        qint32 selector) {
    // Radians per arc second: 180 degrees hold 648000 of them.
    const double r = Pi() / 648000;
    const double phi = DegToRad(latitude);
    const double lambda = DegToRad(longitude);

    const double e1 = (a1 * a1 - b1 * b1) / (a1 * a1);
    const double sinPhi = std::sin(phi);
    const double nu = a1 / std::sqrt(1 - e1 * sinPhi * sinPhi);
    const double x = (nu + height) * std::cos(phi) * std::cos(lambda);
    const double y = (nu + height) * std::cos(phi) * std::sin(lambda);
    const double z = ((1 - e1) * nu + height) * sinPhi;

    const double f = 1 + s / 1000000;
    const double x2 = f * x - rz * r * y + ry * r * z + tx;
    const double y2 = rz * r * x + f * y - rx * r * z + ty;
    const double z2 = -ry * r * x + rx * r * y + f * z + tz;

    // The longitude depends only on x2 and y2, so it needs no iteration and none of the target
    // axes.
    if (selector == 2) return Checked(RadToDeg(ArcTan2(y2, x2)));
    if (selector != 1) return GridFailure;

    const double e2 = (a2 * a2 - b2 * b2) / (a2 * a2);
    const double p = std::sqrt(x2 * x2 + y2 * y2);
    // This start is already exact for a point on the target ellipsoid's surface; the rounds below
    // account for its height above or below it.
    double phi1 = ArcTan2(z2, p * (1 - e2));
    for (int round = 0; round < kMaxRounds; ++round) {
        const double sin1 = std::sin(phi1);
        const double nu2 = a2 / std::sqrt(1 - e2 * sin1 * sin1);
        const double phi2 = ArcTan2(z2 + e2 * nu2 * sin1, p);
        // 5e-14 radians is less than a micrometre on the ground. A NaN phi2 also ends the loop
        // here, and Checked then raises the overflow.
        if (!(std::fabs(phi1 - phi2) > 5e-14)) return Checked(RadToDeg(phi2));
        phi1 = phi2;
    }
    return GridFailure;
}

double OnWholeGeorefMinute(double degrees) {
    // For 140 degrees 32.5 minutes the product is 8432.5 once its last bits are rounded away, and
    // the half then goes to the even 8432, which is 140 degrees 32 minutes.
    const double minutes = std::round(degrees * 60 * 1e6) / 1e6;
    return mConvert::RoundHalfEven(minutes) / 60;
}

// Latitude 51.5 and longitude -0.13333 with no decimals give zone 11 (M), band 9 (K), degree
// letters 14 (Q) and 6 (G), and minutes 52 and 30: "MKQG 52 30".
QString LatLonToGeoref(double latitude, double longitude, qint16 decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 2) decimals = 2;
    // The negated comparison also sends NaN to "Error", before any conversion to int.
    if (!(std::fabs(latitude) <= 90 && std::fabs(longitude) <= 180)) return QStringLiteral("Error");
    // The east edge of the last zone is the west edge of the first.
    if (longitude == 180) longitude = -180;

    const double scale = decimals == 0 ? 1 : (decimals == 1 ? 10 : 100);
    int g = int(std::floor((longitude + 180) / 15));
    int l = int(std::floor((latitude + 90) / 15));
    int cx = int(std::floor(longitude - (15.0 * g - 180)));
    int cy = int(std::floor(latitude - (15.0 * l - 90)));
    // Minutes count from the west edge of the degree, also at negative longitudes: -0.13333 lies
    // 0.86667 above its floor of -1, which is 52 minutes. Rounding can produce 60, which the
    // carries below resolve.
    double mx = mConvert::RoundHalfEven((longitude - std::floor(longitude)) * 60 * scale) / scale;
    double my = mConvert::RoundHalfEven((latitude - std::floor(latitude)) * 60 * scale) / scale;
    // The north pole is the top of the last square of the last band.
    if (l == 12) {
        l = 11;
        cy = 14;
        my = 60;
    }

    if (mx == 60) {
        mx = 0;
        if (cx < 14) {
            ++cx;
        } else {
            // The carry leaves the zone's last degree and wraps after zone 24: 179.995 rounds to
            // 180 and is written as the west edge of the first zone.
            cx = 0;
            g = (g + 1) % 24;
        }
    }
    if (my == 60) {
        if (l <= 10) {
            // A carry moves to the next degree, or from the fifteenth into the next band: latitude
            // 51.995 without decimals has 59.7 minutes, which become 60 and then 52 degrees 00.
            my = 0;
            if (cy < 14) {
                ++cy;
            } else {
                cy = 0;
                ++l;
            }
        } else {
            my = 60 - 1 / scale;
        }
    }

    QString result;
    result += kGeorefZones.at(g);
    result += kGeorefBands.at(l);
    result += kGeorefDegrees.at(cx);
    result += kGeorefDegrees.at(cy);
    result += u' ' + MinutesText(mx, decimals) + u' ' + MinutesText(my, decimals);
    return result;
}

double GeorefToLatLon(const QString& text, qint32 selector) {
    const QString kept = mString::KeepChars(text.toUpper(), kGeorefChars);
    if (kept.size() < 4) return AngleFailure;
    const qsizetype zone = kGeorefZones.indexOf(kept.at(0));
    const qsizetype band = kGeorefBands.indexOf(kept.at(1));
    const qsizetype dx = kGeorefDegrees.indexOf(kept.at(2));
    const qsizetype dy = kGeorefDegrees.indexOf(kept.at(3));
    if (zone < 0 || band < 0 || dx < 0 || dy < 0) return AngleFailure;

    const QString minutes = kept.mid(4);
    const qsizetype m = minutes.size();
    double lonMinutes = 0;
    double latMinutes = 0;
    // The point counts as a character, so both halves need the same written length: "5230" is 52
    // and 30, "52.530.0" is 52.5 and 30.0. Without a point, "525300" reads as 525 and 300 and is
    // rejected below. No minutes at all names the corner of the degree square.
    if (m >= 2 && m <= 10 && m % 2 == 0) {
        lonMinutes = MinutesOf(minutes.left(m / 2));
        latMinutes = MinutesOf(minutes.right(m / 2));
    } else if (m != 0) {
        return AngleFailure;
    }
    if (!(lonMinutes < 60 && latMinutes < 60)) return AngleFailure;

    // For "MKQG 52 30" this is 15 * 9 - 90 + 6 + 30 / 60 = 51.5, and the longitude below is 15 *
    // 11 - 180 + 14 + 52 / 60 = -0.13333.
    if (selector == 1) return 15.0 * double(band) - 90 + double(dy) + latMinutes / 60;
    if (selector == 2) return 15.0 * double(zone) - 180 + double(dx) + lonMinutes / 60;
    return AngleFailure;
}

double Pi() {
    return mMaths::kPi;
}

double DegToRad(double degrees) {
    return Pi() * degrees / 180;
}

double RadToDeg(double radians) {
    return radians * 180 / Pi();
}

double ArcTan2(double y, double x) {
    return mMaths::Atan2(x, y);
}

EarthCentredPoint DegreesToEarthCentred(double latitude, double longitude, double radius) {
    const double phi = DegToRad(latitude);
    const double lambda = DegToRad(longitude);
    return {radius * std::cos(phi) * std::cos(lambda), radius * std::cos(phi) * std::sin(lambda),
            radius * std::sin(phi)};
}

double PackedDmsToDegrees(double packed) {
    // Infinity and NaN would be written as words without a point, and the splitting below depends
    // on finding one.
    if (!std::isfinite(packed)) return std::numeric_limits<double>::quiet_NaN();
    // The digits are read from the decimal text rounded to a fixed number of
    // places, so that 51.3 is 30 minutes rather than the 29.999... that binary
    // arithmetic makes of it.
    constexpr int kDecimals = 10;
    // The longest text is 309 digits, the point and ten decimals, so the conversion always fits
    // and its error code needs no test.
    char text[400]; // the largest double has 309 digits before the point
    const auto written =
        std::to_chars(text, text + sizeof text, std::fabs(packed), std::chars_format::fixed, kDecimals);
    const std::string_view digits(text, std::size_t(written.ptr - text));
    const std::size_t point = digits.find('.');
    const std::string_view whole = digits.substr(0, point);
    const std::string_view fraction = digits.substr(point + 1);

    double d = 0;
    std::from_chars(whole.data(), whole.data() + whole.size(), d);
    // The fixed format always writes ten decimals, so these two digits and the parts cut out for
    // the seconds exist for every finite value.
    const double m = (fraction[0] - '0') * 10 + (fraction[1] - '0');
    // Digits beyond the fourth decimal are fractions of a second.
    const std::string seconds = std::string(fraction.substr(2, 2)) + '.' + std::string(fraction.substr(4));
    double s = 0;
    std::from_chars(seconds.data(), seconds.data() + seconds.size(), s);
    const double degrees = d + m / 60 + s / 3600;
    // The digits came from the absolute value, so the sign is applied to the finished sum. This
    // also keeps it when there are no whole degrees: -0.3 gives -0.5.
    return packed < 0 ? -degrees : degrees;
}

} // namespace mCoordinates
