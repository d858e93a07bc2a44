#pragma once

#include <QString>
#include <QStringList>

class cBCStations;

// Reading station files into the list: the steps that Open, Merge, the
// recent-file menu and the start-up open share.
namespace mStationFiles {

// The station file named on the command line: the arguments after the
// program joined by blanks, quotation marks removed.
QString CommandLinePath(const QStringList& arguments);
// True when the path names an existing file that is neither a folder nor hidden.
bool NamesExistingFile(const QString& path);
// True when the last three characters are "cvr" in any letter case.
bool IsStationFileName(const QString& path);
// "File contained N record(s)", with " (M invalid record(s) skipped)" when
// M > 0, " (F field(s) could not be read)" when F > 0, or both in one bracket.
QString OpenSummary(qint32 count, qint32 skipped, qint32 unread = 0);
// Loads the file into the collection (the collection raises StationAdded for
// each record) and shows the summary in the first status panel; on a failure
// shows its description there instead and returns false.
bool OpenStationFile(cBCStations& stations, const QString& path, bool MergeRecords);
// "Written N record(s) to file", with " (F field(s) with characters the file
// cannot hold)" when F > 0.
QString SaveSummary(qint32 count, qint32 unheld);
// Writes the collection to the file, a read-only one included, and shows the
// summary in the first status panel; on a failure shows its description there
// instead, keeps the old file and returns false.
bool SaveStationFile(const cBCStations& stations, const QString& path);

} // namespace mStationFiles
