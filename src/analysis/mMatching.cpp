/*
 * Pairs master records with candidates in two passes. FillMasterLists empties every duplicate list
 * and fills those of the masters; MatchBrific or MatchSbs then walks the masters and writes each
 * one's number back into its candidates' lists. Only after that does an empty list show that a
 * candidate is unmatched. MatchBrific also picks one plan record per candidate and stores the
 * outcome of PlanCompatibility with it. Both runs use the same duplicate lists, so a later run
 * replaces the links of an earlier one.
 */
#include "analysis/mMatching.h"

#include "analysis/cFrequencyGrid.h"
#include "model/IAssignmentList.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace mMatching {

namespace {

bool IsSuppressed(const cBCStation& s) {
    return s.AssignmentStatus() == basSuppressed;
}
bool IsRecordedPlan(const cBCStation& s) {
    return s.Source() == sdsBRIFIC && s.AssignmentStatus() == basRecorded;
}
// A BRIFIC record whose status is not recorded is neither plan record nor candidate, and no record
// is both.
bool IsBrificCandidate(const cBCStation& s) {
    return s.Source() != sdsBRIFIC && !IsSuppressed(s);
}
bool IsSbsRecord(const cBCStation& s) {
    return s.Source() == sdsSBS && !IsSuppressed(s);
}
bool IsSbsCandidate(const cBCStation& s) {
    return s.Source() != sdsSBS && !IsSuppressed(s);
}
// UnsetValue itself and anything below it count as unset, and so does a NaN, because comparing it
// gives false.
bool Known(double value) {
    return value > UnsetValue;
}

QString IndexText(const cStationLookup& lookup, int position) {
    const std::optional<qint32> number = lookup.Number(position);
    return number ? QString::number(*number) : lookup.At(position).Key();
}

// First pass: fills each master record's list with the candidates that its
// duplicate test accepts, in collection order.
void FillMasterLists(const cStationLookup& lookup, const std::function<bool(const cBCStation&)>& isMaster,
                     const std::function<bool(const cBCStation&)>& isCandidate,
                     const mDuplicates::DuplicateCriteria& criteria, IAssignmentList& list, bool clear,
                     bool select, qint32& counter) {
    // The cell size comes from the same proximity code that CheckDuplicate gets below; with
    // different codes the grid could leave out pairs that the test would accept.
    cFrequencyGrid grid(cFrequencyGrid::CellSizeFor(criteria.ProximityCode), true);
    for (int position = 0; position < lookup.Count(); ++position) {
        cBCStation& station = lookup.At(position);
        station.TotalERP();
        // Candidates are found again through the number in their key, so one without a number
        // stays out of the grid and ends up counted as unmatched.
        if (lookup.Number(position) && isCandidate(station)) grid.Add(position, station);
    }
    std::vector<int> candidates;
    for (int p = 0; p < lookup.Count(); ++p) {
        cBCStation& P = lookup.At(p);
        // Done for every record, master or not. Back references have to wait until this loop has
        // ended, or they would be wiped when it reached a candidate further on.
        P.DuplicateReferences().Clear();
        if (clear) P.setSelected(false);
        list.SetStatusText(QStringLiteral("Analysing record with Index: ") + IndexText(lookup, p));
        // A master is named in its candidates' lists by its key's number, so
        // one whose key carries none collects no candidates.
        if (!isMaster(P) || !lookup.Number(p)) continue;
        grid.Candidates(P, candidates);
        const float frequency = float(P.Frequency());
        for (int c : candidates) {
            cBCStation& C = lookup.At(c);
            if (c == p) continue;
            // Compared as float, so frequencies that differ only beyond its precision still match;
            // between 64 and 128 neighbouring floats are about 0.000008 apart.
            if (float(C.Frequency()) != frequency) continue;
            // CheckDuplicate stands before select because it must run in every variant to fill the
            // list. The counter rises once per accepted pair: a master with three candidates adds
            // 3.
            if (P.CheckDuplicate(C, criteria.IgnoreAssignmentID, criteria.ProximityCode) && select) {
                P.setSelected(true);
                ++counter;
            }
        }
    }
}

} // namespace

QString PlanCompatibility(const cBCStation& candidate, const cBCStation& plan) {
    QStringList missing;
    const auto need = [&](const cBCStation& s, double value, const char* name) {
        if (Known(value)) return;
        // The address tells the two sides apart. A candidate without antenna height and a plan
        // without ERP give "Not tested: antenna height, total ERP of the plan record not set".
        missing << QLatin1String(name) + (&s == &plan ? QStringLiteral(" of the plan record") : QString());
    };
    for (const cBCStation* s : {&candidate, &plan}) {
        need(*s, s->SiteAltitude(), "site altitude");
        need(*s, s->AntennaHeight(), "antenna height");
        need(*s, s->TotalERP(), "total ERP");
    }
    if (!missing.isEmpty())
        return NotTestedPrefix + missing.join(QStringLiteral(", ")) + QStringLiteral(" not set");
    return candidate.ComputePlanCompatibility(plan);
}

qint32 MatchBrific(cBCStations& stations, IAssignmentList& list, BrificVariant variant,
                   const mDuplicates::DuplicateCriteria& criteria) {
    const cStationLookup lookup(stations);
    const int v = int(variant);
    qint32 counter = 0;

    // Plan master fields of an earlier run go; a reference the user typed stays.
    for (int position = 0; position < lookup.Count(); ++position) {
        cBCStation& s = lookup.At(position);
        // The last loop writes these fields only for candidates with a match, so without this
        // reset a candidate that no longer matches would keep its old plan master.
        if (IsBrificCandidate(s) && s.FrequencyPlanMasterCompatibility() != UserDefinedCompatibility) {
            s.setFrequencyPlanMasterRecord(QString());
            s.setFrequencyPlanMasterCompatibility(QString());
        }
    }
    // ComputeOnly (-1) leaves the check marks alone. The other variants clear them, and only
    // MatchedPairs (0) checks and counts in this pass, so the unmatched variants start counting
    // from 0.
    FillMasterLists(lookup, IsRecordedPlan, IsBrificCandidate, criteria, list, v >= 0, v == 0, counter);

    // Back references, and the nearest plan record of each candidate.
    std::vector<int> master(std::size_t(lookup.Count()), -1);
    std::vector<double> masterDistance(std::size_t(lookup.Count()), 0);
    for (int x = 0; x < lookup.Count(); ++x) {
        cBCStation& X = lookup.At(x);
        if (!IsRecordedPlan(X)) continue;
        const cDuplicateItem& references = X.DuplicateReferences();
        if (references.Count() > 0) {
            for (int i = 0; i < references.Count(); ++i) {
                const qint32 n = references.GetItem(i).toInt();
                const int c = lookup.PositionOf(n);
                list.SetStatusText(QStringLiteral("Updating record with Index: ") + QString::number(n));
                if (c < 0) continue;
                cBCStation& C = lookup.At(c);
                if (IsSuppressed(C)) continue;
                if (variant == BrificVariant::MatchedPairs) C.setSelected(true);
                // Only a master whose key has a number gets a filled list, so Number(x) holds a
                // value here.
                C.DuplicateReferences().AddID(*lookup.Number(x));
                const double distance = C.ComputeSeparation(X);
                // -1 means no master yet, since 0 is a valid position. The strict comparison keeps
                // the earlier record on ties: with plan records 4 and 9 both 2000 m away, 4 stays.
                if (master[std::size_t(c)] < 0 || distance < masterDistance[std::size_t(c)]) {
                    master[std::size_t(c)] = x;
                    masterDistance[std::size_t(c)] = distance;
                }
            }
        } else if (variant == BrificVariant::UnmatchedPlan) {
            // A plan record whose key has no number also lands here, as its list was never filled.
            X.setSelected(true);
            ++counter;
        }
    }
    for (int c = 0; c < lookup.Count(); ++c) {
        cBCStation& C = lookup.At(c);
        const int x = master[std::size_t(c)];
        // A reference the user typed survives, though the candidate's duplicate list has still
        // been updated.
        if (x >= 0 && C.FrequencyPlanMasterCompatibility() != UserDefinedCompatibility) {
            const QString index = QString::number(*lookup.Number(x));
            const QString text = PlanCompatibility(C, lookup.At(x));
            // For plan record 12, an empty text gives "12" and "Compatible"; any other text gives
            // "-12", so the minus also marks pairs that could not be tested.
            C.setFrequencyPlanMasterRecord(text.isEmpty() ? index : u'-' + index);
            C.setFrequencyPlanMasterCompatibility(text.isEmpty() ? QStringLiteral("Compatible") : text);
        }
        if (variant == BrificVariant::UnmatchedOthers && IsBrificCandidate(C) &&
            C.DuplicateReferences().Count() == 0) {
            C.setSelected(true);
            ++counter;
        }
        list.RefreshLvAssignmentsItem(C);
    }

    switch (variant) {
    case BrificVariant::ComputeOnly:
        list.SetStatusText(QStringLiteral("Updated %1 records").arg(stations.Count()));
        break;
    case BrificVariant::MatchedPairs:
        list.SetStatusText(QStringLiteral("Found %1 matched records").arg(counter));
        break;
    default:
        list.SetStatusText(QStringLiteral("Found %1 unmatched records").arg(counter));
    }
    // The counter stays 0 in ComputeOnly, so the number of all records is returned instead, as in
    // the status text.
    return variant == BrificVariant::ComputeOnly ? stations.Count() : counter;
}

qint32 MatchSbs(cBCStations& stations, IAssignmentList& list, SbsVariant variant,
                const mDuplicates::DuplicateCriteria& criteria) {
    const cStationLookup lookup(stations);
    qint32 counter = 0;
    // Unlike MatchBrific, both variants clear the check marks first.
    FillMasterLists(lookup, IsSbsRecord, IsSbsCandidate, criteria, list, true, variant == SbsVariant::Matched,
                    counter);
    for (int x = 0; x < lookup.Count(); ++x) {
        cBCStation& X = lookup.At(x);
        if (!IsSbsRecord(X)) continue;
        const cDuplicateItem& references = X.DuplicateReferences();
        for (int i = 0; i < references.Count(); ++i) {
            const qint32 n = references.GetItem(i).toInt();
            list.SetStatusText(QStringLiteral("Updating record with Index: ") + QString::number(n));
            cBCStation* C = lookup.Find(n);
            if (!C || IsSuppressed(*C)) continue;
            if (variant == SbsVariant::Matched) C->setSelected(true);
            C->DuplicateReferences().AddID(*lookup.Number(x));
        }
    }
    for (int c = 0; c < lookup.Count(); ++c) {
        cBCStation& C = lookup.At(c);
        // Only candidates are reported as unmatched; an SBS record without a partner is not. This
        // needs the back references of all masters, hence the separate loop.
        if (variant == SbsVariant::Unmatched && IsSbsCandidate(C) && C.DuplicateReferences().Count() == 0) {
            C.setSelected(true);
            ++counter;
        }
        list.RefreshLvAssignmentsItem(C);
    }
    list.SetStatusText(QStringLiteral("Found %1 ").arg(counter) +
                       (variant == SbsVariant::Matched ? QStringLiteral("matched records")
                                                       : QStringLiteral("unmatched records")));
    return counter;
}

qint32 MarkCheckedAsPlannedCoordinated(cBCStations& stations, IAssignmentList& list) {
    qint32 counter = 0;
    for (cBCStation& station : stations) {
        // A checked BRIFIC record loses its recorded status here, so later MatchBrific runs no
        // longer take it as a plan record.
        if (station.Selected() && !IsSuppressed(station)) {
            station.setAssignmentStatus(basPlannedCoordinated);
            ++counter;
        }
        list.RefreshLvAssignmentsItem(station);
        const std::optional<qint32> number = KeyIndexNumber(station.Key());
        list.SetStatusText(QStringLiteral("Updating record with Index: ") +
                           (number ? QString::number(*number) : station.Key()));
    }
    list.SetStatusText(QStringLiteral("Updated %1 records").arg(counter));
    return counter;
}

} // namespace mMatching
