#pragma once

#include <QDateTime>
#include <QString>

class IAssignmentList;
class cBCStations;

// The report of how the loaded list stands against the recorded plan entries,
// read from what the BRIFIC matching left in the records.
namespace mBrificReport {

// Replaces the report pane's text with the header line ("Analysis of: ", the
// file name and `now` as the locale's short date and time), then appends the
// column titles, the result lines and, unless errorsOnly, the summary.
// Returns the whole report text.
QString BrificAnalysisReport(cBCStations& stations, IAssignmentList& list, bool errorsOnly,
                             const QString& fileName, const QDateTime& now);

} // namespace mBrificReport
