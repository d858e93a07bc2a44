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

// A GB reference begins with one of the 500 km squares the grid covers, an
// Irish one with I and a square of the four western columns.
const QString kGBSquares = QStringLiteral("HJNOST");

bool IsDigits(const QString& text) {
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// A GEOREF half: whole minutes and their decimals, as "32", "325" (32.5) or
// "32.5"; the minutes as the GEOREF reader takes them ("32.5"), or nothing.
std::optional<QString> GeorefMinutes(const QString& half) {
    const qsizetype point = half.indexOf(u'.');
    if (point < 0) {
        if (half.size() < 2 || !IsDigits(half)) return std::nullopt;
        return half.size() == 2 ? half : half.left(2) + u'.' + half.mid(2);
    }
    if (point != 2 || half.size() < 4 || !IsDigits(half.left(2)) || !IsDigits(half.mid(3)))
        return std::nullopt;
    return half;
}

// Two minutes texts of one length, so that the GEOREF reader cuts them apart
// where they meet ("32.5" and "30.25" become "32.50" and "30.25").
void SameLength(QString& a, QString& b) {
    for (QString* m : {&a, &b})
        if (!m->contains(u'.') && (a.contains(u'.') || b.contains(u'.'))) *m += u'.';
    while (a.size() < b.size())
        a += u'0';
    while (b.size() < a.size())
        b += u'0';
}

struct Reference {
    QString Letters; // upper case
    QString East;    // figures (GEOREF: minutes of longitude)
    QString North;   // figures (GEOREF: minutes of latitude)
};

// A text read whole as a reference: its letters, then its figures as one run
// cut into two halves of one length, or as two runs apart; blanks only around
// and between these. Nothing when any character is left over or the letters
// name no square.
std::optional<Reference> ReadReference(const QString& text) {
    const QString upper = text.trimmed().toUpper();
    qsizetype i = 0;
    while (i < upper.size() && upper[i] >= u'A' && upper[i] <= u'Z')
        ++i;
    Reference r;
    r.Letters = upper.left(i);
    const QStringList runs = upper.mid(i).split(u' ', Qt::SkipEmptyParts);
    if (runs.size() > 2) return std::nullopt;
    if (runs.size() == 1) {
        if (runs[0].size() % 2 != 0) return std::nullopt;
        r.East = runs[0].left(runs[0].size() / 2);
        r.North = runs[0].mid(runs[0].size() / 2);
    } else if (runs.size() == 2) {
        r.East = runs[0];
        r.North = runs[1];
    }
    const QString& l = r.Letters;
    if (l.size() == 2) {
        const bool irish = l[0] == u'I' && kIrishLetters.contains(l[1]);
        const bool gb =
            l == QLatin1String("CI") || (kGBSquares.contains(l[0]) && kGridLetters.contains(l[1]));
        // Up to 5 figures each way (1 m), of one count.
        if (!(irish || gb) || r.East.size() != r.North.size() || r.East.size() > 5 || !IsDigits(r.East) ||
            !IsDigits(r.North))
            return std::nullopt;
        return r;
    }
    if (l.size() != 4 || !kGeorefZones.contains(l[0]) || !kGeorefBands.contains(l[1]) ||
        !kGeorefDegrees.contains(l[2]) || !kGeorefDegrees.contains(l[3]))
        return std::nullopt;
    if (runs.isEmpty()) return r;
    const std::optional<QString> east = GeorefMinutes(r.East);
    const std::optional<QString> north = GeorefMinutes(r.North);
    if (!east || !north) return std::nullopt;
    r.East = *east;
    r.North = *north;
    SameLength(r.East, r.North);
    return r;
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
    const std::optional<Reference> reference = ReadReference(text);
    if (!reference) return std::nullopt;
    // The readers of the grids and of GEOREF take the reference without blanks.
    const QString joined = reference->Letters + reference->East + reference->North;
    if (reference->Letters.startsWith(u'I')) {
        const double e = AlphanumericToIrishGrid(joined, 1, true);
        const double n = AlphanumericToIrishGrid(joined, 2, true);
        if (e <= GridFailure || n <= GridFailure) return std::nullopt;
        return GridToWgs84(IrishGrid, IrishToWgs84, e, n);
    }
    if (reference->Letters.size() == 2) {
        QString gb = joined;
        // The Channel Islands' square, shown as CI, is the grid's XD.
        if (gb.startsWith(QStringLiteral("CI"))) gb.replace(0, 2, QStringLiteral("XD"));
        const double e = AlphanumericToNationalGrid(gb, 1);
        const double n = AlphanumericToNationalGrid(gb, 2);
        if (e <= GridFailure || n <= GridFailure) return std::nullopt;
        return GridToWgs84(NationalGrid, GBToWgs84, e, n);
    }
    try {
        const double lat = GeorefToLatLon(joined, 1);
        const double lon = GeorefToLatLon(joined, 2);
        if (lat > AngleFailure && lon > AngleFailure) return Position{lat, lon};
    } catch (...) {
        // Minutes the reader cannot take are no reference.
    }
    return std::nullopt;
}

DmsTexts ToDmsTexts(double degrees, int degreeDigits) {
    // Whole seconds, a half second up, as the record's own texts round them.
    const double total = std::floor(std::round(std::fabs(degrees) * 3600 * 1e6) / 1e6 + 0.5);
    const double d = std::floor(total / 3600);
    const double m = std::floor((total - d * 3600) / 60);
    const double s = total - d * 3600 - m * 60;
    return {mConvert::FormatNumber(d, QString(degreeDigits, u'0')), mConvert::FormatNumber(m, u"00"),
            mConvert::FormatNumber(s, u"00")};
}

} // namespace mEditorGrid
