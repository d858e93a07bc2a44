// The reply of the ITU effective-height service. A reply is taken whole or
// not at all; a record's own site altitude is never replaced, and the
// reply's altitude matters only to a record that has none.

#include "FuzzInput.h"
#include "model/cBCStation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray reply = FuzzInput::Bytes(data, size);
    cBCStation station;
    station.setAntennaHeight(45.5);
    station.setEffHgt(0, 77);
    const bool taken = station.ReadItuHeightsReply(reply);
    if (!taken && (station.EffHgt(0) != 77 || station.SiteAltitude() != UnsetValue))
        FuzzInput::Fail("a refused reply changed the record");
    if (taken) station.EffHgtToString(QStringLiteral(";"), 4);

    cBCStation placed;
    placed.setSiteAltitude(50);
    const bool placedTaken = placed.ReadItuHeightsReply(reply);
    if (placed.SiteAltitude() != 50) FuzzInput::Fail("a reply replaced the record's site altitude");
    if (taken && !placedTaken) FuzzInput::Fail("a record's own site altitude spoiled a reply");
    return 0;
}
