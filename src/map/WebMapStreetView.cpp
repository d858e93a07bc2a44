// The street-level image, the location search and the terms-of-use pages of
// the web map. Both services are those of the first provider, whatever
// provider draws the map; their replies are downloaded afresh every time.

#include "WebMap.h"
#include "mStreetView.h"

#include "model/mCoordinates.h"
#include "model/mGlobals.h"
#include "platform/IUserInterface.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// The first constant of each pair names the setting under which ServiceAddress looks for another
// server; the path is appended to whatever address comes back.
const QString kStreetViewAddressSetting = QStringLiteral("StreetViewAddress");
const QString kGeocodeAddressSetting = QStringLiteral("GeocodeAddress");
const QString kStreetViewPath = QStringLiteral("/maps/api/streetview");
const QString kGeocodePath = QStringLiteral("/maps/api/geocode/xml");

// Removes an earlier download of the same request, read-only or not.
void RemoveEarlierFile(const QString& path) {
    if (!QFile::exists(path)) return;
    // On Windows a read-only file cannot be removed, so the owner's write permission is added
    // first and the other permission bits stay.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    QFile::remove(path);
}

} // namespace

void WebMap::StreetView() {
    // The same heading goes into the request, the direction line and the caption, so all three
    // agree.
    const double heading = mStreetView::Heading(m_CursorAngle);
    const QString request = mStreetView::StreetViewRequest(
        ServiceAddress(kStreetViewAddressSetting, QStringLiteral("https://maps.googleapis.com")) +
            kStreetViewPath,
        mStreetView::RequestSize(m_ImageWidth, m_ImageHeight), m_CentreLatitude, m_CentreLongitude, heading,
        m_GoogleServiceKey);
    const QString file = CacheFilePath(request, QStringLiteral(".png"));
    RemoveEarlierFile(file);
    // A failed download returns before anything is painted, whereas a file that loads as a null
    // image costs only the photograph.
    if (!DownloadFile(request, file)) return;
    const QImage photo = LoadPicturePlusGrey(file, false);
    if (m_picMap.isNull()) return;

    QPainter painter(&m_picMap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The painter works in logical units: at a device pixel ratio of 2, a picture 1280 pixels wide
    // measures 640 here.
    const QSizeF size = m_picMap.deviceIndependentSize();
    // For 640 by 640 units the photograph starts at 64, 32 and measures 512 by 256, so it ends at
    // 288, above the centre at 320.
    const double w = size.width(), h = size.height();
    // Without a photograph the position mark and caption are still drawn.
    if (!photo.isNull()) painter.drawImage(QRectF(w * 0.1, h * 0.05, w * 0.8, h * 0.4), photo);

    const QPointF centre(w / 2, h / 2);
    const double radius = 8.0 * m_IconScaleFactor;
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::yellow);
    painter.drawEllipse(centre, radius, radius);
    painter.setBrush(Qt::NoBrush);
    const double angle = mCoordinates::DegToRad(heading);
    painter.setPen(QPen(Qt::black, 2));
    // Screen y grows downwards, hence the negated cosine: heading 0 points up and 90 points right,
    // with the line ending on the circle's rim.
    painter.drawLine(centre, centre + QPointF(radius * std::sin(angle), -radius * std::cos(angle)));

    const QString caption = mStreetView::Caption(heading);
    painter.setFont(font());
    const QFontMetricsF metrics(font());
    const QRectF box(w / 200, h * 199 / 200 - metrics.height(), metrics.horizontalAdvance(caption),
                     metrics.height());
    painter.fillRect(box, Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, caption);
    // The painter would otherwise stay active on m_picMap until the function returns, which is
    // after RefreshMap.
    painter.end();
    RefreshMap();
}

void WebMap::ZoomToAddress(const QString& sAddress) {
    if (sAddress.isEmpty()) return;
    const QString request = mStreetView::GeocodeRequest(
        ServiceAddress(kGeocodeAddressSetting, QStringLiteral("https://maps.googleapis.com")) + kGeocodePath,
        sAddress, m_GoogleServiceKey);
    const QString file = CacheFilePath(request, QStringLiteral(".xml"));
    RemoveEarlierFile(file);
    if (!DownloadFile(request, file)) {
        UserInterface().MessageBox(
            QStringLiteral("Internet connectivity problem, server\r\nrequest error or daily limit exceeded."),
            IUserInterface::Buttons::Ok, IUserInterface::Icon::Warning, ApplicationTitle);
        return;
    }
    QFile reply(file);
    if (!reply.open(QIODevice::ReadOnly)) return;
    // A reply without a position leaves the view as it is, with no message.
    if (const auto position = mStreetView::ReadGeocodeReply(reply.readAll()))
        CentreMap(position->first, position->second, -1);
}

void WebMap::ShowTermsOfUse() {
    const QString page = mStreetView::TermsOfUsePage(m_MapSource);
    if (!page.isEmpty()) UserInterface().OpenWithDefaultProgram(page);
}
