#include "WebMap.h"

bool WebMap::CheckLabelOverlap(const QImage&, float, float, float, float, float, float, float) const {
    return false;
}

void WebMap::PlaceLabel(QPainter&, QPainter&, const QString&, float, float, float) {}
