#pragma once

#include <QDateTime>
#include <QString>

class IAssignmentList;
class cBCStation;
class cBCStations;

// The FM band scan of one assignment's site.
namespace mBandScan {

// The record of the one highlighted row, whatever row has the focus;
// nullptr unless exactly one row is highlighted.
cBCStation* HighlightedSubject(const cBCStations& stations, const IAssignmentList& list);

// "Analysis of: " file name " at: " date and time, the first line of a report.
QString ReportHeader(const QString& filename, const QDateTime& when);

// The exclusion radii in whole kilometres, one per class: co-channel, first
// and second adjacent channel.
struct Radii {
    double CoChannel = 300;
    double FirstAdjacent = 200;
    double SecondAdjacent = 100;
};

// The header line and one result line per frequency from 87.6 to 107.9 MHz,
// each line after a carriage return and line feed. A class finds the nearest
// record within 1000 km, or within its radius when that is larger; a class
// without a record never blocks.
QString ScanLines(cBCStations& stations, cBCStation& subject, const Radii& radii);

// The menu command on the highlighted row: asks the three radii and writes
// the report into the list's report pane.
void BandScanReport(cBCStations& stations, IAssignmentList& list, const QString& filename);

} // namespace mBandScan
