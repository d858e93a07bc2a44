// Fuzz target of the Planet pattern reader: each input is read into a record,
// turned by an azimuth and for a polarisation taken from the input's length.
#include "FuzzInput.h"
#include "model/mPlanetPatterns.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString path = FuzzInput::ScratchPath(QStringLiteral("pattern.txt"));
    FuzzInput::WriteFile(path, data, size);
    cBCStation station;
    const double azimuths[] = {0, 15, 90, -9999, 359.5, -725};
    station.ImportPlanetAntenna(path, azimuths[size % 6], qint32(size % 4));
    for (int i = 0; i < 36; ++i)
        if (station.HRPH(i) != station.HRPH(i)) FuzzInput::Fail("pattern value is not a number");
    mPlanetPatterns::ParsePlanetText(FuzzInput::Text1252(data, size));
    return 0;
}
