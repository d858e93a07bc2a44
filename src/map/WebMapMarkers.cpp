/*
 * Turns marker text into a marker list and a fitted map view. Each record is split into fields,
 * its numbers are read strictly, and its position is projected to Mercator before the marker joins
 * a local list. Markers that share a spot gather their labels on the first of them, and the
 * running bounds later give the view its centre and zoom. A failed read surfaces as an AppError
 * that ends the loop, and the list built so far replaces the old one.
 */
#include "WebMapMarkers.h"

#include "mMapProjection.h"
#include "platform/AppError.h"

#include <QSet>
#include <QStringList>

#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace {

// A number field: "." as decimal sign, blanks around it allowed.
double ReadNumber(QStringView field) {
    field = field.trimmed();
    // Plain decimals ("-12.345") directly: correctly rounded, as the general
    // reading below is.
    if (field.size() > 0 && field.size() < 32) {
        // The buffer needs no terminator, as from_chars gets an explicit end; the size limit above
        // keeps every index inside it.
        char digits[32];
        bool plain = true, point = false, digit = false;
        for (qsizetype i = 0; i < field.size() && plain; ++i) {
            const char16_t u = field[i].unicode();
            if (u >= u'0' && u <= u'9')
                digit = true;
            else if (u == u'.' && !point)
                point = true;
            else if (!(u == u'-' && i == 0))
                plain = false;
            digits[i] = char(u);
        }
        double value = 0;
        if (plain && digit) {
            const auto [end, error] = std::from_chars(digits, digits + field.size(), value);
            if (error == std::errc() && end == digits + field.size()) return value;
        }
    }
    bool ok = false;
    const double value = field.toDouble(&ok);
    // An empty field fails here too, and so do texts that give infinity or NaN.
    if (!ok || !std::isfinite(value)) throw AppError::TypeMismatch();
    return value;
}

// The range is checked on the rounded double, because converting a value outside qint32 would be
// undefined. With the default rounding mode "2.5" gives 2 and "3.5" gives 4.
qint32 ReadColour(QStringView field) {
    const double value = std::nearbyint(ReadNumber(field)); // halves to even
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        throw AppError::Overflow();
    return qint32(value);
}

// The text with each character case-folded as the case-blind compare folds
// it (a lone surrogate stays as it is): equal for texts that compare equal.
QString Folded(QStringView text) {
    QString folded;
    folded.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Characters beyond the 16-bit range take two code units and fold only as a pair, so both
        // are consumed here.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            folded +=
                QStringView(QChar::fromUcs4(QChar::toCaseFolded(QChar::surrogateToUcs4(c, text[i + 1]))));
            ++i;
        } else {
            folded += c.toCaseFolded();
        }
    }
    return folded;
}

// Key of a position rounded to whole metres.
struct SpotKey {
    // Both values are whole numbers held as doubles, so exact comparison is reliable.
    double E, N;
    bool operator==(const SpotKey&) const = default;
};
struct SpotHash {
    size_t operator()(const SpotKey& k) const noexcept {
        return std::hash<double>()(k.E) * 31 ^ std::hash<double>()(k.N);
    }
};

// Drops label lines that repeat an earlier line of the same label, compared
// without regard to case; a set of the lines seen keeps it linear.
QString ReduceRepeats(const QString& label) {
    const QString separator = QStringLiteral("\r\n");
    if (!label.contains(separator)) return label;
    const QList<QStringView> lines = QStringView(label).split(separator);
    QSet<QString> seen;
    seen.reserve(lines.size());
    // The first line is kept whatever it holds; later ones are dropped when empty or already seen.
    // " Mast ", " MAST ", " Hut " becomes " Mast ", " Hut ".
    seen.insert(Folded(lines[0]));
    QString result = lines[0].toString();
    for (qsizetype k = 1; k < lines.size(); ++k) {
        if (lines[k].isEmpty()) continue;
        const qsizetype before = seen.size();
        seen.insert(Folded(lines[k]));
        if (seen.size() == before) continue;
        result += separator;
        result += lines[k];
    }
    return result;
}

} // namespace

WebMapMarkers::ParseResult WebMapMarkers::ParseMarkers(const QString& text, qint32 zoom, WebMapView& view) {
    m_Markers = text;
    // The stored text is already replaced at this point, even though the markers stay.
    if (text.isEmpty()) return {};

    std::vector<WebMapMarker> items;
    std::unordered_map<SpotKey, size_t, SpotHash> spots;
    double minE = 0, maxE = 0, minN = 0, maxN = 0;
    try {
        const QStringView all(text);
        // The "<=" also reads the empty record after a closing CR. It has one field, so such a
        // text ends as not completed, with its markers kept.
        for (qsizetype start = 0; start <= all.size();) {
            qsizetype end = all.indexOf(u'\r', start);
            if (end < 0) end = all.size();
            const QStringView record = all.sliced(start, end - start);
            start = end + 1;
            // At most five fields count; later ones are ignored.
            QStringView fields[5];
            qsizetype count = 0;
            // A closing comma yields one more, empty field: "1,2," has an empty label and is fine,
            // but "1,2,A," has an empty colour and fails.
            for (qsizetype from = 0; count < 5 && from <= record.size(); ++count) {
                qsizetype comma = record.indexOf(u',', from);
                if (comma < 0) comma = record.size();
                fields[count] = record.sliced(from, comma - from);
                from = comma + 1;
            }
            if (count < 2) throw AppError::SubscriptOutOfRange();

            WebMapMarker marker;
            mMapProjection::LatLonToMercator(ReadNumber(fields[0]), ReadNumber(fields[1]), marker.Easting,
                                             marker.Northing, 0);
            // The default 65535 is 0x00FFFF, full red and green: yellow.
            marker.Colour = count >= 4 ? ReadColour(fields[3]) : 65535;
            marker.Azimuth = count >= 5 ? ReadNumber(fields[4]) : -999;

            // The record is whole: add it, its label going to the first marker on its spot.
            const size_t i = items.size();
            items.push_back(marker);
            const SpotKey key{std::floor(marker.Easting + 0.5), std::floor(marker.Northing + 0.5)};
            // An index is stored, not a pointer, since items may reallocate as it grows. For a
            // known spot try_emplace keeps the earlier index, so j is below i.
            const size_t j = spots.try_emplace(key, i).first->second;
            if (count >= 3 && !fields[2].trimmed().isEmpty()) {
                QString& label = items[j].Label;
                if (!label.isEmpty()) label += QStringLiteral("\r\n");
                label += QLatin1Char(' ');
                label += fields[2];
                label += QLatin1Char(' ');
            }
            if (i == 0) {
                minE = maxE = marker.Easting;
                minN = maxN = marker.Northing;
            } else {
                minE = std::min(minE, marker.Easting);
                maxE = std::max(maxE, marker.Easting);
                minN = std::min(minN, marker.Northing);
                maxN = std::max(maxN, marker.Northing);
            }
        }
    } catch (const AppError&) {
        m_Items = std::move(items);
        return {};
    }
    m_Items = std::move(items);

    if (m_LabelReduceRepeats)
        for (WebMapMarker& marker : m_Items)
            marker.Label = ReduceRepeats(marker.Label);

    if (zoom <= kKeepView) return {true, true};

    double middleLatitude = 0, middleLongitude = 0;
    mMapProjection::MercatorToLatLon(minE + (maxE - minE) / 2, minN + (maxN - minN) / 2, middleLatitude,
                                     middleLongitude, 0);
    // The larger span decides: 4000 m by 1000 m passes 2000 to ZoomForExtent, and the zoom
    // argument is not used.
    const double extent = std::max(maxE - minE, maxN - minN);
    if (extent > 0) {
        try {
            view.Zoom = mMapProjection::ZoomForExtent(extent * 0.5);
        } catch (const AppError&) {
            // The centre is written only further down, so the view is still unchanged here.
            return {};
        }
    } else if (zoom >= 0) {
        view.Zoom = zoom;
    }
    // With all markers on one point and a negative zoom above kKeepView, the view is left as it
    // was.
    if (extent > 0 || zoom >= 0) {
        view.CentreLatitude = middleLatitude;
        view.CentreLongitude = middleLongitude;
    }
    return {true, false};
}
