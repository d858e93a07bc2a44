#pragma once

#include <QString>

class IAssignmentList;
class cBCStation;
class cBCStations;

// The frequencies in use near one assignment, each with the assignments
// within the search radius that use it.
namespace mPreCoordinated {

// The frequency key of a record: "F:" and its frequency as a general number.
QString FrequencyText(double frequency);

// The lines after the report header: the search line, the header line and
// one line per frequency used by another record within the radius (whole
// kilometres), ascending, its records nearest first; each line after a
// carriage return and line feed.
QString SearchLines(cBCStations& stations, cBCStation& subject, double RadiusKm);

// The menu command on the highlighted row: asks the radius and writes the
// report into the list's report pane.
void SearchPrecoordinated(cBCStations& stations, IAssignmentList& list, const QString& filename);

} // namespace mPreCoordinated
