#pragma once

#include <QString>
#include <QStringList>

class cAEStation;
class cAEStations;

// The LEGBAC aeronautical station file: Windows-1252 text of fixed-column
// lines, one ILS or VOR station a line; other lines are skipped.
namespace mLegbacAeroFile {

// The lines of a text; CR LF, LF and CR all end a line, and a line end at
// the very end opens no further line.
QStringList SplitLines(const QString& text);
// True when the line starts with "ILS" or "VOR" in any letter case.
bool IsStationLine(const QString& line);
// Fills a new station from a station line.
void ReadStationLine(cAEStation& station, const QString& line);
// Adds the stations of the file under the keys "ID:0", "ID:1", ... and
// returns "File contained <n> valid record(s)", or the failure's description
// and " at line " and its step. Stations added before a failure stay.
QString ImportLegbac(cAEStations& stations, const QString& sLegbacFile);

} // namespace mLegbacAeroFile
