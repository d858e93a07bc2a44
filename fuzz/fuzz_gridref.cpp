// The grid reference texts: GB National Grid ("TG 514 132", "CI" for the
// Channel Islands), Irish Grid ("IO 159 347") and GEOREF ("MKQG 52 30").
// The readers return their failure value, or fail with AppError where they
// say so; the record's grid setter never fails.

#include "FuzzInput.h"
#include "model/cBCStation.h"
#include "model/mCoordinates.h"
#include "platform/AppError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace mCoordinates;
    const QString text = FuzzInput::Text1252(data, size);
    for (const qint32 selector : {1, 2}) {
        AlphanumericToNationalGrid(text, selector);
        AlphanumericToIrishGrid(text, selector, true);
        AlphanumericToIrishGrid(text, selector, false);
        try {
            GeorefToLatLon(text, selector);
        } catch (const AppError&) {
        }
    }

    cBCStation station;
    station.setLatitude(51.5);
    station.setLongitude(-0.1);
    station.UpdatePositionFromAlphanumericGrid(text);
    for (const qint32 figures : {4, 6, 8, 10})
        station.GetAlphanumericGrid(figures);
    return 0;
}
