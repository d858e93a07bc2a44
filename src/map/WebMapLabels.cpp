#include "WebMap.h"

#include <QPainter>

#include <cmath>

namespace {

// Positions within a range, the end included when a step lands on it.
// Counted rather than summed so that no rounding creeps in.
template <typename Visit> bool Sweep(float from, float to, float step, Visit visit) {
    for (int k = 0;; ++k) {
        const float value = from + float(k) * step;
        if (value > to) return false;
        if (visit(value)) return true;
    }
}

} // namespace

bool WebMap::CheckLabelOverlap(const QImage& picMapLabelTest, float ulcx, float ulcy, float lrcx, float lrcy,
                               float stride, float Buffer, float iconRadius) const {
    const float width = float(picMapLabelTest.width()), height = float(picMapLabelTest.height());
    const QRgb* const bits = reinterpret_cast<const QRgb*>(picMapLabelTest.constBits());
    const qsizetype line = picMapLabelTest.bytesPerLine() / 4;
    // A sample covers the pixel that holds its position; outside the picture is free.
    const auto occupied = [&](float x, float y) {
        // Truncation is the floor here: negative positions are outside.
        if (!(x >= 0 && y >= 0 && x < width && y < height)) return false;
        return (bits[qsizetype(y) * line + qsizetype(x)] & 0xFFFFFF) == 0;
    };
    // A step of 0 or below would never end: such an edge is sampled at its ends only.
    const float edgeStep = stride > 0 ? stride : std::numeric_limits<float>::infinity();
    if (Sweep(ulcy - Buffer, lrcy + Buffer, edgeStep,
              [&](float y) { return occupied(ulcx, y) || occupied(lrcx, y); }))
        return true;
    if (Sweep(ulcx - Buffer, lrcx + Buffer, edgeStep,
              [&](float x) { return occupied(x, ulcy) || occupied(x, lrcy); }))
        return true;
    if (!(iconRadius > 0)) return false;
    return Sweep(ulcy + iconRadius, lrcy - iconRadius, iconRadius, [&](float y) {
        return Sweep(ulcx + iconRadius, lrcx - iconRadius, iconRadius,
                     [&](float x) { return occupied(x, y); });
    });
}

WebMap::LabelPlace WebMap::FindLabelPlace(const QImage& occupancy, float x, float y, float c, float TW,
                                          float TH) const {
    enum { UpperLeft, UpperRight, LowerRight, LowerLeft };
    const float w = float(occupancy.width()), h = float(occupancy.height());
    const float s = 3;
    const float r = 8 * m_IconScaleFactor;
    const float limit = 3 * c;
    const float startX[4] = {x - c - TW, x + c, x + c, x - c - TW};
    const float startY[4] = {y - c - TH, y - c - TH, y + c, y + c};
    const int dirX[4] = {-1, 1, 1, -1};
    const int dirY[4] = {-1, -1, 1, 1};
    float moveX[4] = {w, w, w, w};
    float moveY[4] = {h, h, h, h};
    const auto free = [&](float l, float t) {
        return !CheckLabelOverlap(occupancy, l, t, l + TW, t + TH, s, s, r);
    };

    // A search stops past the cut-off when its "nothing found" value lies
    // past the cut-off too: a farther place could never be chosen.
    const bool cutX = w > limit, cutY = h > limit;
    for (int corner = 0; corner < 4; ++corner) {
        for (int k = 0;; ++k) {
            const float step = float(k) * s;
            const float u = startX[corner] + float(dirX[corner]) * step;
            if (dirX[corner] < 0 ? !(u >= 0) : !(u <= w)) break;
            if (cutX && step > limit) break;
            if (free(u, startY[corner])) {
                moveX[corner] = step;
                break;
            }
        }
        for (int k = 0;; ++k) {
            const float step = float(k) * s;
            const float v = startY[corner] + float(dirY[corner]) * step;
            if (dirY[corner] < 0 ? !(v >= 0) : !(v <= h)) break;
            if (cutY && step > limit) break;
            if (free(startX[corner], v)) {
                moveY[corner] = step;
                break;
            }
        }
    }

    float move[4];
    for (int corner = 0; corner < 4; ++corner)
        move[corner] = std::min(moveX[corner], moveY[corner]);
    const float best =
        std::min(std::min(move[UpperLeft], move[UpperRight]), std::min(move[LowerRight], move[LowerLeft]));
    LabelPlace place;
    if (best > limit) return place;
    place.Placed = true;
    for (int corner : {UpperLeft, LowerRight, UpperRight, LowerLeft})
        if (move[corner] == best) {
            place.Corner = corner;
            break;
        }
    const int chosen = place.Corner;
    float ulcx = startX[chosen], ulcy = startY[chosen];
    if (moveX[chosen] <= moveY[chosen])
        ulcx += float(dirX[chosen]) * moveX[chosen];
    else
        ulcy += float(dirY[chosen]) * moveY[chosen];
    place.Box = QRectF(ulcx, ulcy, TW, TH);
    return place;
}

void WebMap::PlaceLabel(QPainter& map, QPainter& test, const QString& label, float x, float y, float c,
                        float TW, float TH) {
    const LabelPlace place = FindLabelPlace(m_picMapLabelTest, x, y, c, TW, TH);
    if (!place.Placed) {
        m_LabelsLeftOut = true;
        return;
    }
    const int chosen = place.Corner;
    const float ulcx = float(place.Box.left()), ulcy = float(place.Box.top());
    const float lrcx = ulcx + TW, lrcy = ulcy + TH;

    // The leader runs to the box corner nearest the icon.
    const QPointF ends[4] = {{lrcx, lrcy}, {ulcx, lrcy}, {ulcx, ulcy}, {lrcx, ulcy}};
    map.setCompositionMode(QPainter::RasterOp_NotDestination);
    map.setPen(QPen(Qt::black, 1));
    map.drawLine(QPointF(x, y), ends[chosen]);
    DrawLabelBox(map, label, ulcx, ulcy, lrcx, lrcy);

    test.setCompositionMode(QPainter::CompositionMode_SourceOver);
    test.fillRect(QRectF(ulcx - 1, ulcy - 1, TW + 2, TH + 2), Qt::black);
}
