#include "WebMap.h"

#include <QPainter>

bool WebMap::UpdateMap() {
    FitPictures();
    return !FetchMapImage().isNull();
}

void WebMap::PrintMultiline(QPainter&, const QString&, float, float) {}

void WebMap::BuildIcons() {}

const QImage& WebMap::ColouredIcon(qint32) {
    return m_picIcon;
}

void WebMap::DrawMarkers(double) {}

void WebMap::DrawLabelBox(QPainter&, const QString&, float, float, float, float) {}

void WebMap::DrawScaleBarOverlay() {}
