#pragma once

#include <QtGlobal>

class IAssignmentList;
class cBCStations;

// The duplicate lists of the records: finding them, turning them into
// deletion marks and copying their sizes.
namespace mDuplicates {

// The main window's duplicate criteria, read by the duplicate test.
struct DuplicateCriteria {
    bool IgnoreAssignmentID = false;
    qint32 ProximityCode = -4; // -4..-1: 10 km..10 m, -999 GE84, -9999 GE06
};

enum class DuplicateScope {
    IncludingSuppressed = 0, // every record, same frequency
    ExcludingSuppressed = 1, // suppressed records take no part
    Sites = 2                // every record, any frequency
};

// Rebuilds every record's duplicate list from the records that its duplicate
// test accepts, in collection order, and redraws the rows. Records whose keys
// carry no number are never listed. Returns the number of references found;
// "Found N duplicate references" in the status text.
qint32 FindDuplicates(cBCStations& stations, IAssignmentList& list, DuplicateScope scope,
                      const DuplicateCriteria& criteria);

struct MarkResult {
    qint32 Marked = 0;  // marks set, a record marked twice counting twice
    qint32 Missing = 0; // references to records that are not there
};

// Keeps the first record of each duplicate group in collection order and marks
// the others of its list for deletion. A record that has marked others is
// never marked, so each record marked has an unmarked duplicate. References to
// missing records are skipped and counted. "N marked for delete" in the status
// text.
MarkResult MarkDuplicatesForDelete(cBCStations& stations, IAssignmentList& list);

// Writes the size of each checked record's duplicate group (its references
// plus one) into its auxiliary text. "N records updated" in the status text.
qint32 CopyDuplicateCountToAuxiliary(cBCStations& stations, IAssignmentList& list);

} // namespace mDuplicates
