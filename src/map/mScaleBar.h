#pragma once

#include <QColor>
#include <QString>

class QImage;

// The scale bar of the web map: four segments of a round ground distance
// (1, 2 or 5 times a power of ten) that fit a quarter of the bar picture.
namespace mScaleBar {

// The segment chosen for a longest allowed segment of maxSegment pixels
// when one pixel spans metresPerPixel metres on the ground.
struct Segment {
    double Pixels = 0; // segment length in pixels, 0 when nothing fits
    double Value = 0;  // segment length in Unit
    QString Unit;      // "mm", "m" or "km"
};
Segment ChooseSegment(double metresPerPixel, double maxSegment);

// Ground metres spanned by one image pixel at the latitude and zoom.
double GroundMetresPerPixel(qint32 zoom, double latitude);

// Draws the bar into the picture and returns its length in pixels. The
// distance text receives the ground length of the whole bar in the user's
// number format and the unit text its unit; both stay when the picture has
// no width.
double DrawScaleBar(double zoom, double latitude, QImage& bar, QString& distanceText, QString& unitText,
                    const QColor& background = Qt::white);

} // namespace mScaleBar
