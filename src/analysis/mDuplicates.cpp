#include "analysis/mDuplicates.h"

#include "analysis/cDuplicatePairs.h"
#include "analysis/cFrequencyGrid.h"
#include "model/IAssignmentList.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"

#include <QElapsedTimer>

#include <vector>

namespace mDuplicates {

qint32 FindDuplicates(cBCStations& stations, IAssignmentList& list, DuplicateScope scope,
                      const DuplicateCriteria& criteria) {
    const bool sites = scope == DuplicateScope::Sites;
    const bool skipSuppressed = scope == DuplicateScope::ExcludingSuppressed;

    std::vector<cBCStation*> records;
    records.reserve(std::size_t(stations.Count()));
    for (cBCStation& station : stations)
        records.push_back(&station);
    const std::size_t count = records.size();
    const cDuplicatePairs pairs(records, criteria.IgnoreAssignmentID, criteria.ProximityCode);
    std::vector<char> asked(count), listed(count);
    for (std::size_t position = 0; position < count; ++position) {
        asked[position] = !(skipSuppressed && pairs.Suppressed(int(position)));
        listed[position] = asked[position] && pairs.Number(int(position)).has_value();
    }

    QElapsedTimer shown;
    int visited = 0;
    const cDuplicatePairs::Matches matches = pairs.Search(listed, asked, !sites, [&](int a) {
        if (visited++ % 256 != 0) return;
        if (!shown.isValid() || shown.elapsed() >= 250) {
            list.SetStatusText(QStringLiteral("Analysing record with Index: ") +
                               KeyIndexText(records[std::size_t(a)]->Key()));
            shown.start();
        }
    });

    // Written in collection order, which walks the records through memory.
    qint32 references = 0;
    for (std::size_t position = 0; position < count; ++position) {
        cBCStation& station = *records[position];
        cDuplicateItem& duplicates = station.DuplicateReferences();
        duplicates.Clear();
        const std::span<const qint32> found = matches.Of(int(position));
        for (const qint32 index : found)
            duplicates.AddID(index);
        references += qint32(found.size());
        list.RefreshLvAssignmentsItem(station);
    }
    list.SetStatusText(QStringLiteral("Found %1 duplicate references").arg(references));
    return references;
}

MarkResult MarkDuplicatesForDelete(cBCStations& stations, IAssignmentList& list) {
    const cStationLookup lookup(stations);
    MarkResult result;
    std::vector<bool> keeper(std::size_t(lookup.Count()), false);
    std::vector<int> marked;
    for (int a = 0; a < lookup.Count(); ++a) {
        cBCStation& A = lookup.At(a);
        if (A.Delete()) continue;
        const cDuplicateItem& references = A.DuplicateReferences();
        for (int i = 0; i < references.Count(); ++i) {
            const int target = lookup.PositionOf(references.GetItem(i).toInt());
            if (target < 0) {
                ++result.Missing;
                continue;
            }
            cBCStation& T = lookup.At(target);
            if (target == a) continue;
            // A record that keeps its own duplicates stays.
            if (keeper[std::size_t(target)]) continue;
            T.setDelete(true);
            keeper[std::size_t(a)] = true;
            marked.push_back(target);
            ++result.Marked;
        }
    }
    for (int position : marked)
        list.RefreshLvAssignmentsItem(lookup.At(position));
    QString text = QString::number(result.Marked) + QStringLiteral(" marked for delete");
    if (result.Missing > 0)
        text += QStringLiteral(" (%1 references to missing records skipped)").arg(result.Missing);
    list.SetStatusText(text);
    return result;
}

qint32 CopyDuplicateCountToAuxiliary(cBCStations& stations, IAssignmentList& list) {
    qint32 updated = 0;
    std::vector<const cBCStation*> changed;
    for (cBCStation& station : stations) {
        if (!station.Selected()) continue;
        station.setAuxiliaryString(QString::number(station.DuplicateReferences().Count() + 1));
        changed.push_back(&station);
        ++updated;
    }
    for (const cBCStation* station : changed)
        list.RefreshLvAssignmentsItem(*station);
    list.SetStatusText(QString::number(updated) + QStringLiteral(" records updated"));
    return updated;
}

} // namespace mDuplicates
