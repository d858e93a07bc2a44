#pragma once

#include <QString>

class cBCStation;

// LS Telcom CHIRplus_BC ASCII files (*.asc, *.txt): tab-separated text whose
// first line names the columns (any order, letter case ignored, unknown
// names ignored); one record a line. Records read get the source
// "LS Telcom CHIRplus_BC" and the format name "CHIRplus_BC ASCII file"; the
// reader applies the distance and the country filter. Also the lookup of
// the Planet pattern files that the CHIRplus_BC, Chester 97 and UK Planning
// Model readers share.
namespace mChirPlusFiles {

// Adds the records of the file to g_BCStations; a line that lacks the field
// of a known column ends the import at that column's step.
bool ImportChirPlusFile(const QString& FileName);

// The pattern file of a record beside an imported file: PatternName with
// ".txt" in the import file's folder's subfolder "Antenna patterns",
// "Patterns" or "Antennas", or in the folder itself, the first found.
// Folder and file names are compared without regard to letter case; hidden
// files are not found. Empty when there is none, and for a name that holds a
// path separator or "..".
QString FindPatternFile(const QString& ImportFileName, const QString& PatternName);

// Fills the record's patterns from its pattern file (turned by its azimuth,
// by its polarisation; cBCStation::ImportPlanetAntenna). A record without a
// pattern-file name is left alone; one whose file is not found gets the
// warning "Invalid pattern file '<name>'" with its index (that of its key
// once it has one, else g_NextIndex).
void LoadAntennaPattern(const QString& ImportFileName, cBCStation& Station);

} // namespace mChirPlusFiles
