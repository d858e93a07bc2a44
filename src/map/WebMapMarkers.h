#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

// One marker of the web map: a Mercator position (central meridian 0), its
// label lines (" text " joined by CR LF, empty when it has none), its colour
// (RGB, red in the lowest byte) and antenna azimuth (-999 for none).
struct WebMapMarker {
    double Easting = 0;
    double Northing = 0;
    QString Label;
    qint32 Colour = 0;
    double Azimuth = 0;
};

// The part of the map view that the marker parser may change.
struct WebMapView {
    double CentreLatitude = 0;
    double CentreLongitude = 0;
    qint32 Zoom = 0;
};

// The marker set of the web map and the parser of the marker text: records
// separated by CR, each "latitude,longitude[,label[,colour[,azimuth]]]"
// with "." as decimal sign.
class WebMapMarkers {
public:
    // Zoom arguments at or below this keep the view and ask for one redraw.
    static constexpr qint32 kKeepView = -999;

    struct ParseResult {
        bool Completed = false; // every record read and the view settled
        bool Redraw = false;    // the caller redraws the map once
    };

    // Parses the text into the marker set and fits the view as the zoom
    // argument asks. An empty text leaves the set and the view alone. A
    // record that cannot be read ends the parse: the set then holds the
    // markers before it and the view stays.
    ParseResult ParseMarkers(const QString& text, qint32 zoom, WebMapView& view);

    const std::vector<WebMapMarker>& Items() const { return m_Items; }

    // The marker text last parsed or set; setting it does not parse it.
    const QString& Markers() const { return m_Markers; }
    void setMarkers(const QString& text) { m_Markers = text; }

    bool LabelReduceRepeats() const { return m_LabelReduceRepeats; }
    void setLabelReduceRepeats(bool on) { m_LabelReduceRepeats = on; }

private:
    std::vector<WebMapMarker> m_Items;
    QString m_Markers;
    bool m_LabelReduceRepeats = false;
};
