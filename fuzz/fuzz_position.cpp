// The position texts of the station file and the editor ("51N3000",
// "000W0739", "51°N 30' 00\""). A reader returns a value or fails with
// AppError; a value read is written again and read back.

#include "FuzzInput.h"
#include "model/cBCStation.h"
#include "platform/AppError.h"

#include <cmath>

namespace {

template <typename Read, typename Write> void ReadAndWrite(const QString& text, Read read, Write write) {
    double value = 0;
    try {
        value = read(text);
    } catch (const AppError&) {
        return;
    }
    for (const bool symbols : {false, true}) {
        const QString written = write(value, symbols);
        try {
            read(written);
        } catch (const AppError&) {
            if (std::isfinite(value) && std::fabs(value) <= 360)
                FuzzInput::Fail("a written position cannot be read back");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = FuzzInput::Text1252(data, size);
    ReadAndWrite(text, cBCStation::StringToLatitude, cBCStation::LatitudeToString);
    ReadAndWrite(text, cBCStation::StringToLongitude, cBCStation::LongitudeToString);

    cBCStation station;
    try {
        station.setLatitude(cBCStation::StringToLatitude(text));
        station.setLongitude(cBCStation::StringToLongitude(text));
    } catch (const AppError&) {
        return 0;
    }
    station.GetLatitudeString(true);
    station.GetLongitudeString(false);
    station.GetItuLatitudeString();
    station.GetItuLongitudeString();
    return 0;
}
