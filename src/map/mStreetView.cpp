/*
 * Composes the request addresses for street-level images and location searches, and reads the
 * position out of a geocoding reply. It sends nothing itself; callers pass in the address and key
 * and get text back. Both request builders append the key through KeyPart, and the reply is
 * scanned line by line with ElementValue cutting out the numbers.
 */
#include "mStreetView.h"

#include "model/mConvert.h"
#include "model/mMaths.h"

#include <QStringList>
#include <QUrl>

#include <cmath>

namespace mStreetView {

namespace {

// An empty key drops the whole parameter. Encoding keeps a character such as "&" in the key from
// starting another parameter.
QString KeyPart(const QString& key) {
    return key.isEmpty() ? QString()
                         : QStringLiteral("&key=") + QString::fromLatin1(QUrl::toPercentEncoding(key));
}

// The text between the first ">" and the next "<"; the rest of the line
// when no "<" follows.
QStringView ElementValue(QStringView line) {
    // "<Lat>51.5</Lat>" gives "51.5". Without a ">" the result is empty, which the reader treats
    // as a missing value. The view points into the caller's text and must not outlive it.
    const qsizetype open = line.indexOf(u'>');
    if (open < 0) return {};
    const QStringView rest = line.sliced(open + 1);
    const qsizetype close = rest.indexOf(u'<');
    return close < 0 ? rest : rest.first(close);
}

} // namespace

double Heading(double cursorAngle) {
    return mMaths::NormaliseAngle360(-cursorAngle);
}

// Rounds to the nearest pixel: 640 by 480 gives 512 by 192.
QSize RequestSize(int imageWidth, int imageHeight) {
    return {int(std::lround(imageWidth * 0.8)), int(std::lround(imageHeight * 0.4))};
}

QString StreetViewRequest(const QString& address, QSize size, double latitude, double longitude,
                          double heading, const QString& key) {
    // A comma separates the two coordinates, so their decimals must be written with a point
    // whatever the user's number format is.
    return address + QStringLiteral("?format=png&size=") + QString::number(size.width()) + u'x' +
           QString::number(size.height()) + QStringLiteral("&location=") +
           mConvert::FormatNumber(latitude, u"0.000000") + u',' +
           mConvert::FormatNumber(longitude, u"0.000000") + QStringLiteral("&heading=") +
           mConvert::FormatNumber(heading, u"0") + QStringLiteral("&sensor=false") + KeyPart(key);
}

QString Caption(double heading) {
    return QStringLiteral("view looking ") + mConvert::FormatNumber(heading, u"000") +
           QStringLiteral("\u00B0 from the map centre");
}

// Blanks are exempt from the encoding and replaced afterwards. A typed plus is "%2B" by then and
// cannot be mistaken for a blank: "A+B C" becomes "A%2BB+C".
QString GeocodeRequest(const QString& address, const QString& searchText, const QString& key) {
    // Blanks stay readable as "+"; every other reserved character is encoded.
    const QByteArray text = QUrl::toPercentEncoding(searchText, " ").replace(' ', '+');
    return address + QStringLiteral("?address=") + QString::fromLatin1(text) + KeyPart(key);
}

std::optional<std::pair<double, double>> ReadGeocodeReply(const QByteArray& reply) {
    // The views below point into this string, so it has to live until the numbers are read.
    const QString text = mConvert::FromWindows1252(reply);
    bool inLocation = false;
    QStringView latitude, longitude;
    for (const QStringView raw : QStringView(text).split(u'\n')) {
        // Trimming removes the indentation and a carriage return, which would defeat the
        // whole-line comparisons. Each tag is expected on a line of its own.
        const QStringView line = raw.trimmed();
        if (line.compare(u"<Location>", Qt::CaseInsensitive) == 0) {
            inLocation = true;
            // Clears what an earlier, incomplete block left, so that a latitude and a longitude
            // from different blocks never form a pair.
            latitude = longitude = {};
        } else if (line.compare(u"</Location>", Qt::CaseInsensitive) == 0) {
            inLocation = false;
            if (latitude.isEmpty() || longitude.isEmpty()) continue;
            // A block whose numbers are no position on the earth is passed over.
            const double lat = mConvert::LeadingNumber(latitude), lng = mConvert::LeadingNumber(longitude);
            if (std::fabs(lat) <= 90 && std::fabs(lng) <= 180) return std::pair{lat, lng};
        } else if (inLocation) {
            if (line.startsWith(u"<Lat>", Qt::CaseInsensitive))
                latitude = ElementValue(line);
            else if (line.startsWith(u"<Lng>", Qt::CaseInsensitive))
                longitude = ElementValue(line);
        }
    }
    return std::nullopt;
}

QString TermsOfUsePage(const QString& mapSource) {
    if (mapSource.compare(u"Google", Qt::CaseInsensitive) == 0)
        return QStringLiteral("https://developers.google.com/maps/terms");
    if (mapSource.compare(u"Microsoft", Qt::CaseInsensitive) == 0)
        return QStringLiteral("https://www.microsoft.com/maps/assets/docs/terms.aspx");
    if (mapSource.compare(u"Mapquest", Qt::CaseInsensitive) == 0)
        return QStringLiteral("https://www.mapquest.com/terms-of-use");
    return {};
}

} // namespace mStreetView
