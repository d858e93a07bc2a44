// The station file reader over a whole file. Whatever the file holds, the
// reader either adds records or fails with AppError, and the record held
// before the load stays as it was. Every record read is then validated, as
// the list does.

#include "FuzzInput.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "platform/AppError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString path = FuzzInput::ScratchPath(QStringLiteral("input.cvr"));
    FuzzInput::WriteFile(path, data, size);

    cBCStations stations;
    auto held = std::make_shared<cBCStation>();
    held->setFrequency(98.1);
    held->setSiteName(QStringLiteral("Held"));
    stations.Add(held, QStringLiteral("held before the load"));

    qint32 skipped = 0;
    try {
        stations.LoadStations(path, false, &skipped);
    } catch (const AppError&) {
    }
    if (stations.Count() < 1 || stations.ItemPointer(1) != held || held->Frequency() != 98.1 ||
        held->SiteName() != QStringLiteral("Held"))
        FuzzInput::Fail("the record held before the load changed");
    if (skipped < 0) FuzzInput::Fail("negative count of skipped rows");

    for (const auto& station : stations) {
        station.Validate(true);
        station.TotalERP();
        cBCStations::StationToString(station, false);
    }
    return 0;
}
