#pragma once

#include <QString>

class cBCStation;
class cImportFrame;

// UK Planning Model files (*.tvd): FM, T-DAB and DTT assignments, one line
// of exactly 799 characters in the TVD1 column layout without the "TVD1"
// tag (other lines are skipped). The frequency comes from a two-character
// channel code, the position from a national grid reference when there is
// one, and the pattern file name and the comments have places of their own.
// Records read get the source 14 and the format name "UKPM file"; the reader
// applies the distance filter only.
namespace mUkpmFiles {

// The source code of the records read.
inline constexpr int kSourceUkpm = 14;

// Adds the records of the file to g_BCStations; the flag is not used. A bad
// field ends the import at its step; records added before it stay.
bool ImportUkpmFile(const QString& FileName, bool Unused);

// The frequency in MHz of a channel code of columns 82-83: a UHF channel
// number, a T-DAB block ("0A" to "2F" stand for 10A to 12F) or an FM code, a
// letter and a digit (A0 87.0 MHz, c5 89.5 MHz). A UHF number sets the
// record's bandwidth to 8000 kHz. An FM code whose second character is not
// a digit fails. A reader passes its frame to number the steps.
double ChannelCodeFrequency(cBCStation& station, const QString& code, cImportFrame* frame = nullptr);

} // namespace mUkpmFiles
