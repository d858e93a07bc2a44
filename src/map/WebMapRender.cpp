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
// The backdrop of the markers when no map image came.
const QColor NoMapBackdrop(200, 200, 200);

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

// One pixel of a stamp: its offset from the stamp's centre and a value.
struct StampPixel {
    int dx, dy;
    QRgb value;
};

// The black pixels that a drawing leaves on a white picture, as offsets
// from the origin.
template <typename Draw> std::vector<StampPixel> StampOf(QSize size, QPoint origin, Draw draw) {
    QImage stamp(size, QImage::Format_RGB32);
    stamp.fill(Qt::white);
    {
        QPainter painter(&stamp);
        draw(painter);
    }
    std::vector<StampPixel> pixels;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if ((stamp.pixel(x, y) & 0xFFFFFF) == 0) pixels.push_back({x - origin.x(), y - origin.y(), 0});
    return pixels;
}

// The colour as a pixel value of the pictures.
QRgb RgbOf(qint32 value) {
    return qRgb(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF) & 0xFFFFFF;
}

bool IsBlank(const QString& text) {
    for (const QChar c : text)
        if (!c.isSpace()) return false;
    return true;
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
    m_picScaleBar = QImage(ScaleBarSize, QImage::Format_RGB32);
    m_picScaleBar.fill(Qt::white);
    m_MapFont = LabelFont(6.4);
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
    // One image pixel covers 1 / m_ImageScale screen pixels: a screen pixel
    // covers m_ImageScale of the image's metres per pixel.
    const double scale = m_ImageScale > 0 ? m_ImageScale : 1.0;
    return mMapProjection::MetresPerPixel(m_Zoom) * scale;
}

bool WebMap::UpdateMap() {
    FitPictures();
    m_picMapLabelTest.fill(Qt::white);
    m_LabelsLeftOut = false;
    const QImage background = FetchMapImage();
    // Without an image the markers are drawn over a plain grey backdrop, so
    // that the stations can still be seen and picked.
    const bool fetched = !background.isNull();
    if (!fetched && m_Notice != FailureText()) return false;
    m_MapShown = fetched;

    if (fetched) {
        QPainter map(&m_picMap);
        map.drawImage(QRect(QPoint(0, 0), m_picMap.size()), background);
    } else {
        // The failure text lies under the markers, which stay visible.
        m_picMap.fill(NoMapBackdrop);
        DrawFailureText();
        m_picMapPreMessage = m_picMap.copy();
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
    return fetched;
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

    // Icons are stamped straight into the pictures from pixel lists made
    // once per pass: the same pixels as drawing each shape, far faster.
    QRgb* const mapBits = reinterpret_cast<QRgb*>(m_picMap.bits());
    QRgb* const testBits = reinterpret_cast<QRgb*>(m_picMapLabelTest.bits());
    const qsizetype mapStride = m_picMap.bytesPerLine() / 4;
    const int width = m_picMap.width(), height = m_picMap.height();
    // Offsets into the pictures (both have the map's size and layout) and
    // the stamp's extent, so that a stamp wholly inside needs no checks.
    struct Stamp {
        std::vector<StampPixel> pixels;
        std::vector<qsizetype> offsets;
        int left = 0, right = -1, top = 0, bottom = -1;
    };
    const auto prepare = [&](std::vector<StampPixel> pixels) {
        Stamp stamp;
        for (const StampPixel& p : pixels) {
            stamp.offsets.push_back(p.dy * mapStride + p.dx);
            stamp.left = std::min(stamp.left, p.dx);
            stamp.right = std::max(stamp.right, p.dx);
            stamp.top = std::min(stamp.top, p.dy);
            stamp.bottom = std::max(stamp.bottom, p.dy);
        }
        stamp.pixels = std::move(pixels);
        return stamp;
    };
    const auto apply = [&](const Stamp& stamp, int cx, int cy, auto op) {
        if (cx + stamp.left >= 0 && cx + stamp.right < width && cy + stamp.top >= 0 &&
            cy + stamp.bottom < height) {
            const qsizetype base = cy * mapStride + cx;
            for (size_t i = 0; i < stamp.offsets.size(); ++i)
                op(base + stamp.offsets[i], stamp.pixels[i].value);
            return;
        }
        for (const StampPixel& p : stamp.pixels) {
            const int x = cx + p.dx, y = cy + p.dy;
            if (x >= 0 && y >= 0 && x < width && y < height) op(y * mapStride + x, p.value);
        }
    };
    const auto blackTest = [&](qsizetype i, QRgb) { testBits[i] = 0xFF000000; };

    std::vector<StampPixel> dotPixels, ringPixels, iconPixels, maskPixels;
    QPoint origin;
    if (m_SimpleIcon) {
        const int half = int(std::ceil(std::max(dot / 2, radius))) + 2;
        origin = QPoint(half, half);
        dotPixels = StampOf(QSize(2 * half + 1, 2 * half + 1), origin, [&](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawEllipse(QPointF(origin), dot / 2, dot / 2);
        });
        ringPixels = StampOf(QSize(2 * half + 1, 2 * half + 1), origin, [&](QPainter& p) {
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(origin), radius, radius);
        });
    } else {
        origin = QPoint(m_picIcon.width() / 2, m_picIcon.height() / 2);
        for (int y = 0; y < m_picIcon.height(); ++y)
            for (int x = 0; x < m_picIcon.width(); ++x) {
                const QRgb icon = m_picIcon.pixel(x, y) & 0xFFFFFF;
                if (icon != 0xFFFFFF) iconPixels.push_back({x - origin.x(), y - origin.y(), icon});
                if ((m_picIconShadow.pixel(x, y) & 0xFFFFFF) == 0)
                    maskPixels.push_back({x - origin.x(), y - origin.y(), 0});
            }
    }

    const Stamp dotStamp = prepare(dotPixels), ringStamp = prepare(ringPixels),
                iconStamp = prepare(iconPixels), maskStamp = prepare(maskPixels);
    std::vector<std::pair<QPointF, double>> ticks;
    for (const WebMapMarker& marker : items) {
        const QPointF at = position(marker);
        if (at.x() < -reachX || at.x() > w + reachX || at.y() < -reachY || at.y() > h + reachY) continue;
        const int cx = int(std::floor(at.x() + 0.5)), cy = int(std::floor(at.y() + 0.5));
        const QRgb colour = RgbOf(marker.Colour);
        if (m_SimpleIcon) {
            // The dot tints the map (AND with the colour); the circle is black.
            apply(dotStamp, cx, cy, [&](qsizetype i, QRgb) { mapBits[i] &= colour | 0xFF000000; });
            apply(ringStamp, cx, cy, [&](qsizetype i, QRgb) { mapBits[i] = 0xFF000000; });
            apply(dotStamp, cx, cy, blackTest);
            apply(ringStamp, cx, cy, blackTest);
            if (marker.Azimuth >= 0) ticks.emplace_back(QPointF(cx, cy), marker.Azimuth);
        } else {
            // The pin, ORed with the colour, ANDed onto the map; its mask on the test picture.
            apply(iconStamp, cx, cy,
                  [&](qsizetype i, QRgb icon) { mapBits[i] &= icon | colour | 0xFF000000; });
            apply(maskStamp, cx, cy, blackTest);
        }
    }

    m_Occupancy.Load(m_picMapLabelTest);
    QPainter map(&m_picMap);
    QPainter test(&m_picMapLabelTest);
    map.setFont(m_MapFont);
    // Black ticks and ANDed dots give the same pixels in either order.
    map.setPen(QPen(Qt::black, 2));
    for (const auto& [at, azimuth] : ticks) {
        const double a = mCoordinates::DegToRad(azimuth);
        map.drawLine(at, at + QPointF(radius * std::sin(a), -radius * std::cos(a)));
    }

    const float clearance = m_SimpleIcon ? 8.0f : float(std::max(m_picIcon.width(), m_picIcon.height()) / 4);
    const QFontMetricsF metrics(m_MapFont, &m_picMap);
    map.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const double lineHeight = metrics.height();
    for (const WebMapMarker& marker : items) {
        if (IsBlank(marker.Label)) continue;
        const QPointF at = position(marker);
        // A placed box lies within four clearances and its own size of the
        // marker; a label that cannot reach the map is skipped. The height
        // needs no measuring, so the position is checked before the width.
        const int lines = int(marker.Label.count(QStringLiteral("\r\n"))) + 1;
        const double th = lines * lineHeight;
        const double reachY = 4 * clearance + th + 2;
        if (at.y() < -reachY || at.y() > h + reachY) continue;
        const double nearX = 4 * clearance + 2;
        const bool reachesX = at.x() >= -nearX && at.x() <= w + nearX; // whatever the width
        if (m_LabelAutoPlacement && reachesX &&
            LabelSurelyBlocked(m_Occupancy, float(at.x()), float(at.y()), clearance, float(th))) {
            m_LabelsLeftOut = true;
            continue;
        }
        double tw = 0;
        if (lines == 1) {
            tw = metrics.horizontalAdvance(marker.Label);
        } else {
            for (const QStringView line : QStringView(marker.Label).split(QStringLiteral("\r\n")))
                tw = std::max(tw, metrics.horizontalAdvance(line.toString()));
        }
        const double reachX = nearX + tw;
        if (!reachesX && (at.x() < -reachX || at.x() > w + reachX)) continue;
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
    map.setPen(Qt::black);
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
