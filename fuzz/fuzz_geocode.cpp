// Fuzz target of the location-search reply reader of the map: any reply
// gives no position or one on the earth.
#include "FuzzInput.h"
#include "map/mStreetView.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray reply = FuzzInput::Bytes(data, size);
    const auto position = mStreetView::ReadGeocodeReply(reply);
    if (position && !(std::fabs(position->first) <= 90 && std::fabs(position->second) <= 180))
        FuzzInput::Fail("position off the earth");
    return 0;
}
