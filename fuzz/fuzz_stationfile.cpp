// The station file reader over a whole file. Whatever the file holds, the
// reader either adds records or fails with AppError, the record held before
// the load stays as it was, and every record read holds a whole position or
// none. What the load gave, saved and loaded again, gives the same records,
// field by field, from a file whose every field reads, and saved once more
// gives the same bytes. Every record read is then validated, as
// the list does, and a few list commands run over what was loaded, each
// inside the command guard as the main window runs them: whatever the keys
// look like, none may crash, and after renumbering and matching every
// reference names a record that is there.

#include "../tests/support/RecordingAssignmentList.h"
#include "../tests/support/StationFileFields.h"
#include "FuzzInput.h"
#include "analysis/mBandScan.h"
#include "analysis/mListMaintenance.h"
#include "analysis/mMatching.h"
#include "analysis/mPreCoordinated.h"
#include "analysis/mSeparation.h"
#include "map/frmMap.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mCommandGuard.h"
#include "platform/AppError.h"

#include <QSet>

namespace {

void RunListCommands(cBCStations& stations) {
    RecordingAssignmentList list(stations);
    if (list.RowCount() == 0) return;
    // The subject of the row commands: the last row, whose key the file chose.
    cBCStation& subject = list.Station(list.RowCount() - 1);
    mCommandGuard::Run(QStringLiteral("band scan"),
                       [&] { mBandScan::ScanLines(stations, subject, mBandScan::Radii()); });
    mCommandGuard::Run(QStringLiteral("pre-coordinated"),
                       [&] { mPreCoordinated::SearchLines(stations, subject, 50); });
    mCommandGuard::Run(QStringLiteral("index label"), [&] {
        for (const cBCStation& station : stations)
            frmMap::MarkerLabel(station, 1);
    });
    mCommandGuard::Run(QStringLiteral("nearest site"),
                       [&] { mSeparation::NearestSiteReport(list, stations, false, QString()); });
    mCommandGuard::Run(QStringLiteral("delete marked"), [&] {
        mListMaintenance::DeleteRecords(list, stations, mListMaintenance::DeleteMode::Marked);
    });
    mCommandGuard::Run(QStringLiteral("reindex"), [&] { mListMaintenance::Reindex(list, stations); });
    mCommandGuard::Run(QStringLiteral("matching"), [&] {
        mMatching::MatchBrific(stations, list, mMatching::BrificVariant::ComputeOnly,
                               mDuplicates::DuplicateCriteria());
    });

    QSet<qint32> numbers;
    for (const cBCStation& station : stations)
        if (const auto number = KeyIndexNumber(station.Key())) numbers.insert(*number);
    for (const cBCStation& station : stations) {
        const cDuplicateItem& references = station.DuplicateReferences();
        for (int i = 0; i < references.Count(); ++i)
            if (!numbers.contains(references.GetItem(i).toInt()))
                FuzzInput::Fail("a duplicate reference names no record");
        // A plan master names a record by its number, "-" before it when the
        // record exceeds it; a text that is no number names none.
        QString master = station.FrequencyPlanMasterRecord().trimmed();
        if (master.startsWith(u'-')) master.remove(0, 1);
        bool isNumber = false;
        const int number = master.toInt(&isNumber);
        if (isNumber && !numbers.contains(number)) FuzzInput::Fail("a plan master names no record");
    }
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) FuzzInput::Fail("a saved file cannot be read");
    return file.readAll();
}

void CheckSaveAndLoad(const cBCStations& stations) {
    static const QString path = FuzzInput::ScratchPath(QStringLiteral("saved.cvr"));
    static const QString againPath = FuzzInput::ScratchPath(QStringLiteral("again.cvr"));
    stations.SaveStations(path);
    cBCStations again;
    qint32 skipped = 0, unread = 0;
    try {
        again.LoadStations(path, false, &skipped, &unread);
    } catch (const AppError&) {
        FuzzInput::Fail("a saved file cannot be loaded");
    }
    if (skipped != 0 || again.Count() != stations.Count()) FuzzInput::Fail("a saved record was not loaded");
    if (unread != 0) FuzzInput::Fail("a saved field cannot be read");
    for (int i = 1; i <= stations.Count(); ++i) {
        const QStringList differences = StationFileFields::Differences(again.Item(i), stations.Item(i));
        if (!differences.isEmpty()) {
            std::fprintf(stderr, "record %d differs in %s\n", i, qPrintable(differences.join(u' ')));
            FuzzInput::Fail("a saved record loads with other values");
        }
    }
    again.SaveStations(againPath);
    if (FileBytes(againPath) != FileBytes(path)) FuzzInput::Fail("a saved file saves again with other bytes");
}

} // namespace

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
    for (const auto& station : stations)
        if ((station.Latitude() > UnsetValue) != (station.Longitude() > UnsetValue))
            FuzzInput::Fail("a record holds half a position");
    CheckSaveAndLoad(stations);

    for (const auto& station : stations) {
        station.Validate(true);
        station.TotalERP();
        cBCStations::StationToString(station, false);
    }
    RunListCommands(stations);
    return 0;
}
