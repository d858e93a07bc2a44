#pragma once

#include "analysis/mDuplicates.h"

#include <QString>

class IAssignmentList;
class cBCStation;
class cBCStations;

// Links the recorded plan entries (BRIFIC, status Recorded) and the SBS
// records with the records of the other sources that describe the same
// transmitter, in the records' duplicate lists, and checks matched or
// unmatched records.
namespace mMatching {

enum class BrificVariant {
    ComputeOnly = -1,    // lists and plan master fields only
    MatchedPairs = 0,    // checks the matched plan records and candidates
    UnmatchedOthers = 1, // checks the candidates that no plan record matches
    UnmatchedPlan = 2    // checks the plan records that no candidate matches
};
enum class SbsVariant { Matched = 0, Unmatched = 1 };

// The plan master text that the editor writes for a reference the user typed;
// a matching run keeps such references.
inline const QString UserDefinedCompatibility = QStringLiteral("User defined");
// The start of the compatibility text of a candidate that could not be tested.
inline const QString NotTestedPrefix = QStringLiteral("Not tested: ");

// The compatibility of a candidate with its plan master: empty when
// compatible, else the exceedances; "Not tested: " and the missing values
// when a value the test needs is unset on either side.
QString PlanCompatibility(const cBCStation& candidate, const cBCStation& plan);

// Matches recorded plan records with the candidates of other sources. Each
// candidate gets the nearest of its matching plan records (the first in
// collection order on ties) as plan master. Returns the count that the
// status text shows.
qint32 MatchBrific(cBCStations& stations, IAssignmentList& list, BrificVariant variant,
                   const mDuplicates::DuplicateCriteria& criteria);

// Matches SBS records with the records of the other sources.
qint32 MatchSbs(cBCStations& stations, IAssignmentList& list, SbsVariant variant,
                const mDuplicates::DuplicateCriteria& criteria);

// Sets the checked records that are not suppressed to planned and coordinated.
qint32 MarkCheckedAsPlannedCoordinated(cBCStations& stations, IAssignmentList& list);

} // namespace mMatching
