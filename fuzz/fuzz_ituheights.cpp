// The reply of the ITU effective-height service. A reply is taken whole or
// not at all.

#include "FuzzInput.h"
#include "model/cBCStation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cBCStation station;
    station.setAntennaHeight(45.5);
    station.setEffHgt(0, 77);
    const bool taken = station.ReadItuHeightsReply(FuzzInput::Bytes(data, size));
    if (!taken && (station.EffHgt(0) != 77 || station.SiteAltitude() != UnsetValue))
        FuzzInput::Fail("a refused reply changed the record");
    if (taken) station.EffHgtToString(QStringLiteral(";"), 4);
    return 0;
}
