// The bandwidth element of an emission designator ("200K", "2K70", "8M00").

#include "FuzzInput.h"
#include "model/cBCStation.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cBCStation station;
    // A known bandwidth set beforehand lets the check below tell that a designator which is not
    // read leaves the field alone.
    station.setBandwidth(123);
    station.setEmissionDesignator(FuzzInput::Text1252(data, size));
    const bool read = station.UpdateBandwidthFromEmissionDesignator();
    if (!read && station.Bandwidth() != 123) FuzzInput::Fail("an unread designator changed the bandwidth");
    // NaN is tested by itself because NaN < 0 is false; a bandwidth of zero passes.
    if (read && (std::isnan(station.Bandwidth()) || station.Bandwidth() < 0))
        FuzzInput::Fail("a designator gave no bandwidth");
    return 0;
}
