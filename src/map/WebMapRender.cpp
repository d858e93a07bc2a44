#include "WebMap.h"

#include "mScaleBar.h"
#include "model/mConvert.h"
#include "model/mCoordinates.h"
#include "model/mMaths.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr int kIconWidth = 46;
constexpr int kIconHeight = 80;
const QSize ScaleBarSize(289, 21);
const QColor LabelFill(255, 255, 192);

// A colour in the RGB layout with red in the lowest byte.
QColor FromRgbValue(qint32 value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QFont LabelFont(double points) {
    QFont font(QStringLiteral("Tahoma"));
    font.setBold(true);
    font.setPointSizeF(points);
    return font;
}

// The pin: a lattice mast in greys on white, a ball at the picture's centre
// and three wave arcs on each side of it.
QImage PinIcon() {
    QImage icon(kIconWidth, kIconHeight, QImage::Format_RGB32);
    icon.fill(Qt::white);
    QPainter p(&icon);
    const QPointF ball(23, 40);
    p.setPen(QPen(QColor(90, 90, 90), 2));
    p.drawLine(QPointF(23, 43), QPointF(13, 78));
    p.drawLine(QPointF(23, 43), QPointF(33, 78));
    p.setPen(QPen(QColor(120, 120, 120), 1));
    for (int step = 0; step < 4; ++step) {
        const double y1 = 48 + step * 8, y2 = y1 + 8;
        const double half1 = (y1 - 43) * 10 / 35, half2 = (y2 - 43) * 10 / 35;
        p.drawLine(QPointF(23 - half1, y1), QPointF(23 + half2, y2));
        p.drawLine(QPointF(23 + half1, y1), QPointF(23 - half2, y2));
    }
    p.setPen(QPen(QColor(150, 150, 150), 1));
    for (int r : {9, 14, 19}) {
        const QRectF box(ball.x() - r, ball.y() - r, 2 * r, 2 * r);
        p.drawArc(box, -40 * 16, 80 * 16);
        p.drawArc(box, 140 * 16, 80 * 16);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(45, 45, 45));
    p.drawEllipse(ball, 4, 4);
    return icon;
}

} // namespace

void WebMap::BuildIcons() {
    m_picIcon = PinIcon();
    // The mask: black where the icon is not pure white, grown by one pixel.
    m_picIconShadow = QImage(m_picIcon.size(), QImage::Format_RGB32);
    m_picIconShadow.fill(Qt::white);
    for (int y = 0; y < m_picIcon.height(); ++y)
        for (int x = 0; x < m_picIcon.width(); ++x) {
            if ((m_picIcon.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (m_picIconShadow.valid(x + dx, y + dy))
                        m_picIconShadow.setPixel(x + dx, y + dy, 0xFF000000);
        }
    m_picIconColoured.clear();
    m_picScaleBar = QImage(ScaleBarSize, QImage::Format_RGB32);
    m_picScaleBar.fill(Qt::white);
    m_MapFont = LabelFont(6.4);
}

const QImage& WebMap::ColouredIcon(qint32 colour) {
    auto it = m_picIconColoured.find(colour);
    if (it != m_picIconColoured.end()) return *it;
    QImage coloured = m_picIcon;
    const QRgb bits = QRgb(colour & 0xFF) << 16 | QRgb(colour & 0xFF00) | QRgb(colour >> 16 & 0xFF);
    for (int y = 0; y < coloured.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(coloured.scanLine(y));
        for (int x = 0; x < coloured.width(); ++x)
            line[x] |= bits;
    }
    return *m_picIconColoured.insert(colour, coloured);
}

void WebMap::PrintMultiline(QPainter& obj, const QString& txt, float x, float y) {
    const QFontMetricsF metrics(obj.font(), obj.device());
    const bool opaque = obj.backgroundMode() == Qt::OpaqueMode;
    obj.setBackgroundMode(Qt::TransparentMode);
    double top = y;
    for (const QString& line : txt.split(QStringLiteral("\r\n"))) {
        if (opaque)
            obj.fillRect(QRectF(x, top, metrics.horizontalAdvance(line), metrics.height()), obj.background());
        obj.drawText(QPointF(x, top + metrics.ascent()), line);
        top += metrics.height();
    }
    if (opaque) obj.setBackgroundMode(Qt::OpaqueMode);
}

double WebMap::ScreenMetresPerPixel() const {
    const double scale = m_ImageScale > 0 ? m_ImageScale : 1.0;
    return mMapProjection::MetresPerPixel(m_Zoom) / scale;
}

bool WebMap::UpdateMap() {
    FitPictures();
    m_picMapLabelTest.fill(Qt::white);
    m_LabelsLeftOut = false;
    const QImage background = FetchMapImage();
    if (background.isNull()) return false;

    {
        QPainter map(&m_picMap);
        map.drawImage(QRect(QPoint(0, 0), m_picMap.size()), background);
    }
    if (!Markers().isEmpty()) {
        m_MapFont = LabelFont(6.4 * double(m_LabelScaleFactor));
        DrawMarkers(ScreenMetresPerPixel());
        m_MapFont = LabelFont(6.4);
        m_picMapPreMessage = m_picMap.copy();
        if (m_LabelsLeftOut) {
            QPainter map(&m_picMap);
            map.setFont(m_MapFont);
            map.setBackgroundMode(Qt::OpaqueMode);
            map.setBackground(Qt::white);
            const QFontMetricsF metrics(m_MapFont, &m_picMap);
            PrintMultiline(map, QStringLiteral("some labels not displayed!"), float(m_picMap.width() / 200.0),
                           float(m_picMap.height() * 199 / 200.0 - metrics.height()));
        }
    }
    if (m_ScaleBar) DrawScaleBarOverlay();
    RefreshMap();
    return true;
}

void WebMap::DrawMarkers(double mpp) {
    const std::vector<WebMapMarker>& items = m_MarkerSet.Items();
    double ec = 0, nc = 0;
    mMapProjection::LatLonToMercator(m_CentreLatitude, m_CentreLongitude, ec, nc, 0);
    const double w = m_picMap.width(), h = m_picMap.height();
    const double f = m_IconScaleFactor;
    const double dot = std::nearbyint(16 * f);
    const double radius = 8 * f;
    const QPointF iconOffset(m_picIcon.width() / 2.0, m_picIcon.height() / 2.0);
    // How far an icon reaches from its marker, mask and pen included.
    const double reachX = m_SimpleIcon ? std::max(dot / 2, radius) + 2 : iconOffset.x() + 2;
    const double reachY = m_SimpleIcon ? std::max(dot / 2, radius) + 2 : iconOffset.y() + 2;
    const auto position = [&](const WebMapMarker& m) {
        return QPointF(w / 2 + (m.Easting - ec) / mpp, h / 2 + (nc - m.Northing) / mpp);
    };

    QPainter map(&m_picMap);
    QPainter test(&m_picMapLabelTest);
    map.setFont(m_MapFont);
    const QPen black(Qt::black, 1);
    const QPen tick(Qt::black, 2);
    for (const WebMapMarker& marker : items) {
        const QPointF at = position(marker);
        if (at.x() < -reachX || at.x() > w + reachX || at.y() < -reachY || at.y() > h + reachY) continue;
        if (m_SimpleIcon) {
            map.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            map.setPen(Qt::NoPen);
            map.setBrush(FromRgbValue(marker.Colour));
            map.drawEllipse(at, dot / 2, dot / 2);
            map.setPen(black);
            map.setBrush(Qt::NoBrush);
            map.drawEllipse(at, radius, radius);
            if (marker.Azimuth >= 0) {
                const double a = mCoordinates::DegToRad(marker.Azimuth);
                map.setPen(tick);
                map.drawLine(at, at + QPointF(radius * std::sin(a), -radius * std::cos(a)));
            }
            test.setPen(Qt::NoPen);
            test.setBrush(Qt::black);
            test.drawEllipse(at, dot / 2, dot / 2);
            test.setPen(black);
            test.setBrush(Qt::NoBrush);
            test.drawEllipse(at, radius, radius);
        } else {
            const QPoint corner = (at - iconOffset).toPoint();
            map.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            map.drawImage(corner, ColouredIcon(marker.Colour));
            test.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            test.drawImage(corner, m_picIconShadow);
            test.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
    }

    const float clearance = m_SimpleIcon ? 8.0f : float(std::max(m_picIcon.width(), m_picIcon.height()) / 4);
    const QFontMetricsF metrics(m_MapFont, &m_picMap);
    map.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (const WebMapMarker& marker : items) {
        if (marker.Label.trimmed().isEmpty()) continue;
        const QPointF at = position(marker);
        double tw = 0;
        int lines = 0;
        for (const QString& line : marker.Label.split(QStringLiteral("\r\n"))) {
            tw = std::max(tw, metrics.horizontalAdvance(line));
            ++lines;
        }
        const double th = lines * metrics.height();
        // A placed box lies within four clearances and its own size of the
        // marker; a label that cannot reach the map is skipped.
        const double reachX = 4 * clearance + tw + 2, reachY = 4 * clearance + th + 2;
        if (at.x() < -reachX || at.x() > w + reachX || at.y() < -reachY || at.y() > h + reachY) continue;
        if (m_LabelAutoPlacement) {
            PlaceLabel(map, test, marker.Label, float(at.x()), float(at.y()), clearance, float(tw),
                       float(th));
        } else {
            const double l = at.x() + clearance, t = at.y() + clearance;
            DrawLabelBox(map, marker.Label, float(l), float(t), float(l + tw), float(t + th));
        }
    }
}

void WebMap::DrawLabelBox(QPainter& map, const QString& label, float l, float t, float r, float b) {
    map.setCompositionMode(QPainter::CompositionMode_SourceOver);
    map.setPen(QPen(Qt::black, 1));
    map.setBrush(LabelFill);
    map.drawRect(QRectF(l, t, r - l, b - t));
    map.setBrush(Qt::NoBrush);
    map.setBackgroundMode(Qt::TransparentMode);
    PrintMultiline(map, label, l, t);
}

void WebMap::DrawScaleBarOverlay() {
    // The bar measures screen pixels: on a stretched image one image pixel
    // covers 1 / m_ImageScale of them.
    const double scale = m_ImageScale > 0 ? m_ImageScale : 1.0;
    QImage bar(std::max(1, int(std::lround(ScaleBarSize.width() * scale))), ScaleBarSize.height(),
               QImage::Format_RGB32);
    const double imagePixels =
        mScaleBar::DrawScaleBar(double(m_Zoom), m_CentreLatitude, bar, m_txtBarDistance, m_txtBarUnit);
    m_picScaleBar = bar;
    const double length = imagePixels / scale;
    const double left = m_picMap.width() / 200.0, top = m_picMap.height() / 200.0;
    const double barHeight = bar.height();

    QPainter map(&m_picMap);
    map.setCompositionMode(QPainter::CompositionMode_SourceOver);
    map.setPen(QPen(Qt::white, 2));
    map.setBrush(Qt::white);
    map.drawRect(QRectF(left, top, length, barHeight));
    map.drawImage(QRectF(left, top, length, barHeight), bar, QRectF(0, 0, imagePixels, barHeight));

    map.setFont(m_MapFont);
    const QFontMetricsF metrics(m_MapFont, &m_picMap);
    map.setBackgroundMode(Qt::OpaqueMode);
    map.setBackground(Qt::white);
    const float textTop = float(top + barHeight);
    const QString half = mConvert::GeneralNumber(mMaths::ParseLeadingNumber(m_txtBarDistance) / 2);
    const QString whole = m_txtBarDistance + u' ' + m_txtBarUnit;
    PrintMultiline(map, QStringLiteral("0"), float(left), textTop);
    PrintMultiline(map, half, float(left + length / 2 - metrics.horizontalAdvance(half) / 2), textTop);
    PrintMultiline(map, whole, float(left + length - metrics.horizontalAdvance(whole)), textTop);
    map.setBackgroundMode(Qt::TransparentMode);
}
