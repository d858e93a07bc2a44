// The marker text of the web map: records separated by CR, each
// "latitude,longitude[,label[,colour[,azimuth]]]". A parse either reads
// every record or keeps exactly the records before the one it stopped at.

#include "FuzzInput.h"
#include "map/WebMapMarkers.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = FuzzInput::Text1252(data, size);
    static const qint32 zooms[] = {10, 0, -5, -9999};
    // The length of the input picks the options, so the same input replays the same way: 13 bytes
    // give zoom 0 (13 % 4 = 1) and reduced labels (13 / 4 = 3, odd).
    const qint32 zoom = zooms[size % 4];

    WebMapMarkers markers;
    markers.setLabelReduceRepeats((size / 4) % 2 != 0);
    const WebMapView start{1, 2, 3};
    WebMapView view = start;
    const WebMapMarkers::ParseResult result = markers.ParseMarkers(text, zoom, view);

    // CR separates records and does not end them: two records with a CR after each count as three,
    // the last one empty.
    const size_t records = text.isEmpty() ? 0 : size_t(text.count(u'\r')) + 1;
    if (result.Completed && markers.Items().size() != records) FuzzInput::Fail("a record went missing");
    if (markers.Items().size() > records) FuzzInput::Fail("more markers than records");
    const bool viewKept = view.CentreLatitude == start.CentreLatitude &&
                          view.CentreLongitude == start.CentreLongitude && view.Zoom == start.Zoom;
    if (!result.Completed && !viewKept) FuzzInput::Fail("a failed parse moved the view");
    if (result.Redraw != (result.Completed && zoom <= WebMapMarkers::kKeepView))
        FuzzInput::Fail("redraw asked for wrongly");
    // Markers kept by a parse that stopped early are checked too.
    for (const WebMapMarker& marker : markers.Items())
        if (!std::isfinite(marker.Easting) || !std::isfinite(marker.Northing) ||
            !std::isfinite(marker.Azimuth))
            FuzzInput::Fail("a marker off the map");
    // The comparisons are negated so that NaN, for which < and <= are false, is reported as well.
    // A latitude of exactly 90 fails, a longitude of 180 passes.
    if (result.Completed && !viewKept &&
        (!(std::fabs(view.CentreLatitude) < 90) || !(std::fabs(view.CentreLongitude) <= 180)))
        FuzzInput::Fail("the view left the world");
    return 0;
}
