/*
 * Draws the icon in code instead of loading it from a resource. IconImage paints one square
 * picture at the size asked for, and ApplicationIcon calls it once per listed size and gathers the
 * results in one QIcon.
 */
#include "app/mAppIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace mAppIcon {

QImage IconImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; without this fill the corners outside the rounded tile
    // would show garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // All coordinates below lie on a 64 by 64 grid. At size 16 the factor is 0.25, so the 2.5 wide
    // steel pen becomes 0.625 pixels.
    painter.scale(size / 64.0, size / 64.0);

    // Tile.
    QLinearGradient tile(0, 0, 0, 64);
    tile.setColorAt(0, QColor(32, 96, 176));
    tile.setColorAt(1, QColor(16, 48, 112));
    painter.setPen(Qt::NoPen);
    painter.setBrush(tile);
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);

    // Mast: a tapering lattice tower on a base line.
    QPen steel(QColor(240, 240, 240), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(steel);
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(32, 28), QPointF(22, 56));
    painter.drawLine(QPointF(32, 28), QPointF(42, 56));
    painter.drawLine(QPointF(27.3, 43), QPointF(36.7, 43));
    painter.drawLine(QPointF(24, 50), QPointF(40, 50));
    painter.drawLine(QPointF(16, 57), QPointF(48, 57));
    painter.setBrush(QColor(255, 96, 64));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(32, 26), 3.2, 3.2);

    // Waves on both sides of the tip.
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        const double r = 7 + 6 * i;
        QPen wave(QColor(255, 220, 96, 255 - 55 * i), 2.6, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(wave);
        const QRectF box(32 - r, 26 - r, 2 * r, 2 * r);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: this
        // spans 25 to 75 degrees, the next its mirror image, 105 to 155.
        painter.drawArc(box, 25 * 16, 50 * 16);
        painter.drawArc(box, 105 * 16, 50 * 16);
    }
    return image;
}

QIcon ApplicationIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(IconImage(size)));
    return icon;
}

} // namespace mAppIcon
