// Fuzz target of the LEGBAC aeronautical file reader: each input is read into
// an empty station collection, whose stations must then follow the reader's
// rules.
#include "FuzzInput.h"
#include "aero/cAEStations.h"
#include "aero/mLegbacAeroFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString path = FuzzInput::ScratchPath(QStringLiteral("aero.txt"));
    FuzzInput::WriteFile(path, data, size);
    cAEStations stations;
    const QString status = stations.ImportLegbac(path);
    int index = 0;
    for (const cAEStation& station : stations) {
        if (station.Key() != QStringLiteral("ID:%1").arg(index++)) FuzzInput::Fail("keys not consecutive");
        if (station.RecordType() != cAEStation::TypeILS && station.RecordType() != cAEStation::TypeVOR)
            FuzzInput::Fail("station of another type");
        if (station.AuxiliaryString().size() < 52)
            FuzzInput::Fail("auxiliary text shorter than the filled line");
        if (station.RecordType() == cAEStation::TypeVOR && station.Azimuth() != cAEStation::UnsetValue)
            FuzzInput::Fail("VOR with an azimuth");
    }
    if (size > 0 && status != QStringLiteral("File contained %1 valid record(s)").arg(stations.Count()))
        FuzzInput::Fail("status text does not count the stations");
    return 0;
}
