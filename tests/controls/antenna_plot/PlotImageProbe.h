#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>

#include <cmath>

// Whether the colour lies within `reach` pixels of the point on the image.
inline bool ColourNear(const QImage& image, QPointF point, const QColor& colour, int reach = 1) {
    const int px = int(std::lround(point.x()));
    const int py = int(std::lround(point.y()));
    for (int y = py - reach; y <= py + reach; ++y)
        for (int x = px - reach; x <= px + reach; ++x)
            if (image.valid(x, y) && image.pixelColor(x, y) == colour) return true;
    return false;
}

// The number of pixels of the colour on the image.
inline int CountColour(const QImage& image, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}
