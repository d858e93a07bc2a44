/*
 * Picks a round ground distance for the scale bar and paints it as four equal segments. Zoom and
 * latitude give the ground metres per pixel, from which ChooseSegment derives a segment's length,
 * value and unit for a quarter of the picture's width. DrawScaleBar then writes the texts for all
 * four segments and returns the painted length.
 */
#include "mScaleBar.h"

#include "mMapProjection.h"
#include "model/mConvert.h"
#include "model/mMaths.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace mScaleBar {

Segment ChooseSegment(double metresPerPixel, double maxSegment) {
    const double d = maxSegment * metresPerPixel;
    if (!(d > 0)) return {};
    const int factors[] = {1, 2, 5};
    int bestFactor = 1;
    int bestExponent = int(mMaths::RoundTo(mMaths::Log10(d), 0));
    double bestPixels = -1;
    for (int k : factors) {
        // The exponent is rounded, not cut, so a candidate can come out too long and is dropped
        // below. With 100 pixels at 3 m each, d is 300: the candidates are 100, 200 and 500 m, and
        // 200 m wins with 66.7 pixels.
        const int e = int(mMaths::RoundTo(mMaths::Log10(d / k), 0));
        const double pixels = maxSegment * (k * std::pow(10.0, e)) / d;
        // Strictly longer only, so that the smaller factor wins a tie.
        if (pixels <= maxSegment && pixels > bestPixels) {
            bestPixels = pixels;
            bestFactor = k;
            bestExponent = e;
        }
    }
    Segment segment;
    segment.Pixels = maxSegment * (bestFactor * std::pow(10.0, bestExponent)) / d;
    int exponent = bestExponent;
    if (exponent < 0) {
        segment.Unit = QStringLiteral("mm");
        exponent += 3;
    } else if (exponent <= 2) {
        segment.Unit = QStringLiteral("m");
    } else {
        segment.Unit = QStringLiteral("km");
        exponent -= 3;
    }
    segment.Value = bestFactor * std::pow(10.0, exponent);
    return segment;
}

double GroundMetresPerPixel(qint32 zoom, double latitude) {
    return mMapProjection::MetresPerPixel(zoom) / mMapProjection::ScaleFactorEast(latitude);
}

double DrawScaleBar(double zoom, double latitude, QImage& bar, QString& distanceText, QString& unitText,
                    const QColor& background) {
    const double g = GroundMetresPerPixel(qint32(zoom), latitude);
    const double q = bar.width() / 4.0;
    const Segment segment = ChooseSegment(g, q);
    if (segment.Pixels > 0) {
        const bool whole = segment.Value == std::floor(segment.Value);
        // The unit stays that of one segment, so four segments of 500 m read as 2000 m, not 2 km.
        distanceText = mConvert::FormatNumber(4 * segment.Value, whole ? u"#,###,###" : u"#,###,###.0", true);
        unitText = segment.Unit;
    }
    const double l = segment.Pixels;
    const double h = bar.height();
    const double h2 = double(qint64(std::nearbyint(h)) / 2);

    // A null picture has width 0, so no segment was chosen and the texts are untouched.
    if (bar.isNull()) return 0;
    bar.fill(background);
    QPainter painter(&bar);
    double x = 0;
    for (int i = 0; i < 4; ++i) {
        const QRectF box = i == 1 ? QRectF(x, h2, l, h - h2) : QRectF(x, 0, l, h2);
        painter.fillRect(box, Qt::black);
        // Each start is rounded to a whole pixel, so the returned length can differ from 4 * l:
        // 66.7 gives 67, 134, 201 and 268.
        x = std::floor(x + l + 0.5);
    }
    painter.setBrush(Qt::NoBrush);
    // The wider white frame goes first and remains visible as a thin edge beside the black one.
    painter.setPen(QPen(Qt::white, 4));
    painter.drawRect(QRectF(0, 0, x, h));
    painter.setPen(QPen(Qt::black, 2));
    painter.drawRect(QRectF(0, 0, x, h));
    return x;
}

} // namespace mScaleBar
