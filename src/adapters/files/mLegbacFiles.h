#pragma once

#include <QDate>
#include <QString>

// LEGBAC ASCII broadcast files (*.asc, *.txt): one FM assignment per line of
// 539 fixed columns, Windows-1252, lines ended by CR LF. Records read get the
// source "LEGBAC ASCII" and the format name "LEGBAC file"; the reader applies
// the distance and the country filter.
//
// Both sides keep the seconds of a position in the first two columns of
// their four-column field; the reader takes them from the last two columns
// when the first two are blank. Unset heights, effective heights and
// component powers are written blank and read back unset; the aperture
// count is read back too.
namespace mLegbacFiles {

// Width of a line without its line end.
inline constexpr qsizetype LineWidth = 539;

// Adds one record per line that is not blank to g_BCStations.
bool ImportLegbacFile(const QString& sFile);
// Replaces the file with the selected records of g_BCStations. A record
// whose total ERP is unset or one of whose numbers is too wide for its
// columns is reported and left out.
bool ExportLegbacFile(const QString& sFile);
// The same with the date that stands for a missing entry date given.
bool WriteLegbacFile(const QString& sFile, const QDate& today);

} // namespace mLegbacFiles
