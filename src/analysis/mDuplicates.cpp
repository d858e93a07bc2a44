#include "analysis/mDuplicates.h"

#include "analysis/cFrequencyGrid.h"
#include "model/IAssignmentList.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"

#include <vector>

namespace mDuplicates {

namespace {

QString IndexText(const cStationLookup& lookup, int position) {
    const std::optional<qint32> number = lookup.Number(position);
    return number ? QString::number(*number) : lookup.At(position).Key();
}

} // namespace

qint32 FindDuplicates(cBCStations& stations, IAssignmentList& list, DuplicateScope scope,
                      const DuplicateCriteria& criteria) {
    const cStationLookup lookup(stations);
    const bool sites = scope == DuplicateScope::Sites;
    const bool skipSuppressed = scope == DuplicateScope::ExcludingSuppressed;
    const auto suppressed = [](const cBCStation& s) { return s.AssignmentStatus() == basSuppressed; };

    cFrequencyGrid grid(cFrequencyGrid::CellSizeFor(criteria.ProximityCode), !sites);
    for (int position = 0; position < lookup.Count(); ++position) {
        cBCStation& station = lookup.At(position);
        station.TotalERP(); // the GE84 limit reads the derived total
        if (!lookup.Number(position)) continue;
        if (skipSuppressed && suppressed(station)) continue;
        grid.Add(position, station);
    }

    qint32 references = 0;
    std::vector<int> candidates;
    for (int a = 0; a < lookup.Count(); ++a) {
        cBCStation& A = lookup.At(a);
        A.DuplicateReferences().Clear();
        list.SetStatusText(QStringLiteral("Analysing record with Index: ") + IndexText(lookup, a));
        if (!(skipSuppressed && suppressed(A))) {
            grid.Candidates(A, candidates);
            const float frequency = float(A.Frequency());
            for (int b : candidates) {
                cBCStation& B = lookup.At(b);
                if (b == a) continue; // keys are unique without regard to case
                if (!sites && float(B.Frequency()) != frequency) continue;
                if (A.CheckDuplicate(B, criteria.IgnoreAssignmentID, criteria.ProximityCode)) ++references;
            }
        }
        list.RefreshLvAssignmentsItem(A);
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
