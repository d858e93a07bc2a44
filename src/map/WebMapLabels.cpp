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

// The label search's step in pixels, and how far from its start place it
// looks, in clearances.
constexpr float kStep = 3;
constexpr float kReach = 3;

} // namespace

void WebMap::OccupancyGrid::Load(const QImage& picture, QRect area) {
    if (width != picture.width() || height != picture.height()) {
        width = picture.width();
        height = picture.height();
        cells.assign(size_t(width) * size_t(height), 0);
        area = QRect();
    }
    area = area.isNull() ? picture.rect() : area.intersected(picture.rect());
    const QImage::Format format = picture.format();
    const bool direct = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                        format == QImage::Format_ARGB32_Premultiplied;
    if (!direct) {
        // Other formats are read pixel by pixel.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                cells[size_t(y) * size_t(width) + size_t(x)] = (picture.pixel(x, y) & 0xFFFFFF) == 0;
        return;
    }
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        quint8* cell = cells.data() + size_t(y) * size_t(width);
        for (int x = area.left(); x <= area.right(); ++x)
            cell[x] = (line[x] & 0xFFFFFF) == 0;
    }
}

bool WebMap::CheckLabelOverlap(const QImage& picMapLabelTest, float ulcx, float ulcy, float lrcx, float lrcy,
                               float stride, float Buffer, float iconRadius) const {
    OccupancyGrid grid;
    grid.Load(picMapLabelTest);
    return CheckLabelOverlap(grid, ulcx, ulcy, lrcx, lrcy, stride, Buffer, iconRadius);
}

bool WebMap::CheckLabelOverlap(const OccupancyGrid& grid, float ulcx, float ulcy, float lrcx, float lrcy,
                               float stride, float Buffer, float iconRadius) {
    // A sample covers the pixel that holds its position; outside the picture is free.
    const auto occupied = [&grid](float x, float y) { return grid.At(x, y); };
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
    OccupancyGrid grid;
    grid.Load(occupancy);
    return FindLabelPlace(grid, x, y, c, TW, TH);
}

WebMap::LabelPlace WebMap::FindLabelPlace(const OccupancyGrid& occupancy, float x, float y, float c, float TW,
                                          float TH) const {
    enum { UpperLeft, UpperRight, LowerRight, LowerLeft };
    const float w = float(occupancy.width), h = float(occupancy.height);
    const float s = kStep;
    const float r = 8 * m_IconScaleFactor;
    const float limit = kReach * c;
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
    const LabelPlace place = FindLabelPlace(m_Occupancy, x, y, c, TW, TH);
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
    const QRectF filled(ulcx - 1, ulcy - 1, TW + 2, TH + 2);
    test.fillRect(filled, Qt::black);
    m_Occupancy.Load(m_picMapLabelTest, filled.toAlignedRect().adjusted(-1, -1, 1, 1));
}

bool WebMap::LabelSurelyBlocked(const QImage& occupancy, float x, float y, float c, float TH) const {
    OccupancyGrid grid;
    grid.Load(occupancy);
    return LabelSurelyBlocked(grid, x, y, c, TH);
}

// Every box that FindLabelPlace tries has its edge next to the marker
// blocked, and that edge does not depend on the width. The edge of a box
// left of the marker is found by way of the width, so it counts as blocked
// only when the pixels a small tolerance to either side of it are.
bool WebMap::LabelSurelyBlocked(const OccupancyGrid& grid, float x, float y, float c, float TH) {
    const float gw = float(grid.width), gh = float(grid.height);
    const float s = kStep;
    const float limit = kReach * c;
    if (!(gw > limit && gh > limit) || !std::isfinite(x) || !std::isfinite(y)) return false;
    constexpr float tolerance = 0.05f;
    // The edge's samples as CheckLabelOverlap takes them, from the top less
    // the buffer to the bottom plus the buffer.
    const auto edgeBlocked = [&](float edge, bool exact, float t) {
        return Sweep(t - s, (t + TH) + s, s, [&](float v) {
            return exact ? grid.At(edge, v) : grid.At(edge - tolerance, v) && grid.At(edge + tolerance, v);
        });
    };
    for (int corner = 0; corner < 4; ++corner) {
        const bool right = corner == 1 || corner == 2; // upper right, lower right
        const float startY = corner < 2 ? y - c - TH : y + c;
        const int dirY = corner < 2 ? -1 : 1;
        // Along x: the near edge moves with the box.
        for (int k = 0;; ++k) {
            const float step = float(k) * s;
            if (step > limit) break;
            if (right) {
                const float u = (x + c) + step;
                if (!(u <= gw)) break;
                if (!edgeBlocked(u, true, startY)) return false;
            } else {
                const float edge = (x - c) - step;
                if (edge < -tolerance) break;
                if (!edgeBlocked(edge, false, startY)) return false;
            }
        }
        // Along y: the near edge stays.
        for (int k = 0;; ++k) {
            const float step = float(k) * s;
            const float v = startY + float(dirY) * step;
            if (dirY < 0 ? !(v >= 0) : !(v <= gh)) break;
            if (step > limit) break;
            if (!(right ? edgeBlocked(x + c, true, v) : edgeBlocked(x - c, false, v))) return false;
        }
    }
    return true;
}
