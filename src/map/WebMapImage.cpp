/*
 * Builds the provider request for the current view, gets its image from the cache or the network
 * and writes notices over the map. FetchMapImage leads: MapRequestText fixes the image size and
 * request text, CacheFilePath turns that text into a file name, and DownloadFile runs only when
 * the file is absent or does not decode. A downloaded image is loaded back from its cache file, so
 * both routes pass through LoadPicturePlusGrey. A failed download ends as a null image with
 * FailureText as the notice.
 */
#include "WebMap.h"

#include "basMD5.h"
#include "platform/HttpDownloader.h"
#include "platform/IUserInterface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <cmath>

namespace {

const QString GoogleDefault = QStringLiteral("https://maps.googleapis.com");
const QString MicrosoftDefault = QStringLiteral("https://dev.virtualearth.net");
const QString MapquestDefault = QStringLiteral("https://www.mapquestapi.com");

// "0.000000": six decimals with "." whatever the locale.
QString Degrees(double value) {
    return QString::number(value, 'f', 6);
}

QString Whole(qint64 value) {
    return QString::number(value);
}

bool Same(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

QString WebMap::CacheFolder() const {
    QString folder = m_CacheFolder;
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        // The generic location is shared between applications, so it gets a subfolder of its own;
        // the application's cache folder needs none.
        if (folder.isEmpty())
            folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                     QStringLiteral("/corvadine");
        folder += QStringLiteral("/maps");
    }
    // CacheFilePath appends the digest directly, so the folder must end in a slash.
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}

QString WebMap::CacheFilePath(const QString& request, const QString& extension) const {
    return CacheFolder() + basMD5::MD5String(request) + extension;
}

QString WebMap::MapRequestText() {
    // Gives the pictures at least one pixel each way, so the aspect ratio below never divides by
    // zero.
    FitPictures();
    const double width = m_picMap.width();
    const double height = m_picMap.height();
    m_AspectRatio = width / height;
    // Limits the longer side to 640 and keeps the shape: 1280 x 800 has ratio 1.6 and asks for 640
    // x 400 at scale 0.5, while 400 x 800 asks for 320 x 640 at scale 0.8. Smaller pictures keep
    // their size and scale 1.
    if (m_AspectRatio > 1.0) {
        const double w = std::min(640.0, width);
        m_ImageScale = w / width;
        m_ImageWidth = qint32(std::nearbyint(w));
        m_ImageHeight = qint32(std::nearbyint(w / m_AspectRatio));
    } else {
        const double h = std::min(640.0, height);
        m_ImageScale = h / height;
        m_ImageHeight = qint32(std::nearbyint(h));
        m_ImageWidth = qint32(std::nearbyint(h * m_AspectRatio));
    }

    const QString centre = Degrees(m_CentreLatitude) + u',' + Degrees(m_CentreLongitude);
    // Stays empty for an unknown source, which DownloadFile refuses.
    QString request;
    if (Same(m_MapSource, "Google")) {
        request = ServiceAddress(QLatin1String(GoogleAddressSetting), GoogleDefault) +
                  QStringLiteral("/maps/api/staticmap?format=png&center=") + centre +
                  QStringLiteral("&zoom=") + Whole(m_Zoom) + QStringLiteral("&size=") + Whole(m_ImageWidth) +
                  u'x' + Whole(m_ImageHeight) + u'&' + m_MarkerParameters + QStringLiteral("&maptype=") +
                  m_MapType + QStringLiteral("&sensor=false");
        if (!m_GoogleServiceKey.isEmpty()) request += QStringLiteral("&key=") + m_GoogleServiceKey;
    } else if (Same(m_MapSource, "Microsoft")) {
        // OrdnanceSurvey is sent as the Road type plus a maplayer parameter.
        const bool survey = Same(m_MapType, "OrdnanceSurvey");
        request = ServiceAddress(QLatin1String(MicrosoftAddressSetting), MicrosoftDefault) +
                  QStringLiteral("/REST/v1/Imagery/Map/") + (survey ? QStringLiteral("Road") : m_MapType) +
                  u'/' + centre + u'/' + Whole(m_Zoom) + QStringLiteral("?format=png&mapSize=") +
                  Whole(m_ImageWidth) + u',' + Whole(m_ImageHeight) + u'&' + m_MarkerParameters +
                  QStringLiteral("&key=") + m_MicrosoftServiceKey;
        if (survey) request += QStringLiteral("&maplayer=OrdnanceSurvey");
    } else if (Same(m_MapSource, "Mapquest")) {
        request = ServiceAddress(QLatin1String(MapquestAddressSetting), MapquestDefault) +
                  QStringLiteral("/staticmap/v4/getmap?imagetype=png&center=") + centre +
                  QStringLiteral("&zoom=") + Whole(m_Zoom) + QStringLiteral("&size=") + Whole(m_ImageWidth) +
                  u',' + Whole(m_ImageHeight) + u'&' + m_MarkerParameters + QStringLiteral("&type=") +
                  m_MapType + QStringLiteral("&key=") + m_MapquestServiceKey;
    }
    return request;
}

bool WebMap::DownloadFile(const QString& sSourceUrl, const QString& sLocalFile) {
    if (sSourceUrl.isEmpty()) return false;
    const QUrl url(sSourceUrl, QUrl::TolerantMode);
    if (!url.isValid()) return false;
    // The reply's error text may hold the address and with it a key: it is dropped.
    const HttpDownloader::Result reply =
        HttpDownloader::Get(url, HttpDownloader::DefaultTimeoutMs, m_ConnectTimeoutMs);
    if (!reply.ok) return false;
    // A server can answer with success and a body that is no image; stored, it would be taken for
    // a cached map.
    if (sLocalFile.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) &&
        QImage::fromData(reply.body).isNull())
        return false;
    // QSaveFile does not create missing folders.
    QDir().mkpath(QFileInfo(sLocalFile).absolutePath());
    QSaveFile file(sLocalFile);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(reply.body);
    // commit renames the temporary file into place and returns false if the write before it
    // failed, so write needs no check of its own.
    return file.commit();
}

QImage WebMap::LoadPicturePlusGrey(const QString& filename, bool Grayscale) const {
    QImage image(filename);
    if (image.isNull()) return image;
    // The cast of scanLine below relies on one 32-bit QRgb per pixel, whatever format the file
    // had.
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (Grayscale) {
        for (int y = 0; y < image.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = line[x];
                // The weights sum to 1, so greys keep their level; red 100, green 200, blue 100
                // gives 30 + 118 + 11 = 159.
                const double grey = 0.3 * qRed(p) + 0.59 * qGreen(p) + 0.11 * qBlue(p);
                const int g = std::clamp(int(std::lround(grey)), 0, 255);
                line[x] = qRgba(g, g, g, qAlpha(p));
            }
        }
    }
    return image;
}

QString WebMap::FailureText() {
    return QStringLiteral("Internet connectivity problem, server\r\n"
                          "request error or daily limit exceeded.");
}

void WebMap::SetNotice(const QString& text) {
    if (m_Notice == text) return;
    m_Notice = text;
    emit NoticeChanged(text);
}

void WebMap::ShowNotice(const QString& text) {
    SetNotice(text);
    QPainter painter(&m_picMap);
    // Starting from the last finished picture wipes an earlier notice instead of printing over it.
    painter.drawImage(0, 0, m_picMapPreMessage);
    painter.setFont(m_MapFont);
    const QFontMetricsF metrics(m_MapFont, &m_picMap);
    const double w = m_picMap.width(), h = m_picMap.height();
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    PrintMultiline(painter, text, float(w / 200), float(h * 199 / 200 - metrics.height()));
    painter.end();
    RefreshMap();
}

QImage WebMap::FetchMapImage() {
    const QString request = MapRequestText();
    // Refused before ShowNotice, so the old notice and picture stay.
    if (request.size() > kMaxRequestLength) {
        UserInterface().MessageBox(QStringLiteral("Query too complex"), IUserInterface::Buttons::Ok,
                                   IUserInterface::Icon::Warning);
        return QImage();
    }
    const QString path = CacheFilePath(request, QStringLiteral(".png"));
    ShowNotice(QStringLiteral("fetching map..."));

    QImage picture;
    if (QFileInfo::exists(path)) {
        // The cached file stays in colour and grey is applied on loading, so switching
        // GreyBackdrop needs no new download.
        picture = LoadPicturePlusGrey(path, m_GreyBackdrop);
        // A cache file that does not decode is replaced.
        if (picture.isNull()) QFile::remove(path);
    }
    // Covers both a missing file and one just removed above, so a damaged cache entry is fetched
    // again in the same call.
    if (picture.isNull() && DownloadFile(request, path)) picture = LoadPicturePlusGrey(path, m_GreyBackdrop);
    SetNotice(picture.isNull() ? FailureText() : QString());
    return picture;
}

void WebMap::DrawFailureText() {
    const QString failure = FailureText();
    QPainter painter(&m_picMap);
    painter.setFont(m_MapFont);
    const QFontMetricsF metrics(m_MapFont, &m_picMap);
    const QStringList lines = failure.split(QStringLiteral("\r\n"));
    double textWidth = 0;
    for (const QString& line : lines)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    const double textHeight = metrics.height() * lines.size();
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    // The widest line sets the left edge for the whole text, so the block is centred and its lines
    // stay left-aligned. Two lines of height 15 on a picture 600 high start at (600 - 30) / 2 =
    // 285.
    PrintMultiline(painter, failure, float((m_picMap.width() - textWidth) / 2),
                   float((m_picMap.height() - textHeight) / 2));
}
