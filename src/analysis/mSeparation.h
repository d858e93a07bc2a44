#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

class IAssignmentList;
class cBCStations;

// Straight-line separations between records: the working distance to one
// reference record, and each record's nearest other record.
namespace mSeparation {

// With exactly one highlighted row and a current row, stores in every other
// record its distance in metres to the current row's record, and unsets the
// reference's own. "Updated N records". False when it did nothing.
bool UpdateSeparationDistances(IAssignmentList& list, cBCStations& stations);

struct Nearest {
    int position = -1; // 1-based collection position of the nearest record, -1 when none
    double distance = 0;
};

// For every record, in collection order, its nearest other record (with
// otherSourcesOnly, of another source); of equal distances the earlier one.
// Uses a spatial index; equals the loop over all pairs.
std::vector<Nearest> NearestSites(cBCStations& stations, bool otherSourcesOnly);

// The nearest-site report into the report pane: the header line, the column
// titles and one line per record that has a nearest record.
// "Analysed N records".
void NearestSiteReport(IAssignmentList& list, cBCStations& stations, bool otherSourcesOnly,
                       const QString& fileName, const QDateTime& now = QDateTime::currentDateTime());

} // namespace mSeparation
