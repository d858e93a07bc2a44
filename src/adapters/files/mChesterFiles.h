#pragma once

#include <QString>

class cBCStation;
class cImportFrame;

namespace mTvd1Record {
class TvdRecord;
struct Field;
} // namespace mTvd1Record

// CEPT Chester 97 DVB-T files (*.tvd): one TVD1 record a line (mTvd1Record),
// each beginning "TVD1"; other lines are skipped. Records read get the source
// "Chester 97" and the format name "Chester 97 file"; the reader applies the
// distance filter only. With CommentsHoldPatternFile the first 48 columns of
// the comments field hold the name of the record's antenna pattern file.
namespace mChesterFiles {

// Adds the TVD1 records of the file to g_BCStations. A field check that
// fails, or a record with neither horizontal nor vertical power, ends the
// import at its step; records added before it stay.
bool ImportChester97File(const QString& FileName, bool CommentsHoldPatternFile);
// Replaces the file with the selected records of g_BCStations, one 799-byte
// line and CR LF each. Unset values are written as blanks; a record whose
// frequency is not in 170-862 MHz, whose position is not valid or whose
// value does not fit its field is reported and left out.
bool ExportChester97File(const QString& FileName, bool CommentsHoldPatternFile);

// The record reading that the UK Planning Model reader shares, with its own
// step numbers.
struct TvdSteps {
    int EffHgt;       // effective heights (4 steps)
    int ErpH;         // horizontal power and pattern
    int Polarisation; // polarisation check
    int ErpV;         // vertical power and pattern
    int MaxPower;     // failure without power
    int Latitude;     // latitude test; the check is one step on
    int Longitude;    // longitude test; the check is one step on
    int Warnings;     // first of the consistency warnings
    int InUseDate;    // then modification date and status
};

// Which patterns a record holds a value other than 0 in.
struct PatternMarks {
    bool Horizontal = false;
    bool Vertical = false;
};

// The value of a numeric field; unset (-9999) when the field is blank, the
// form the writer gives an unset value.
double KnownValue(const mTvd1Record::TvdRecord& record, mTvd1Record::Field field);
// Effective heights, powers, patterns and polarisation; fails on a bad
// polarisation and when both power fields are blank.
PatternMarks ReadPowersAndPatterns(const mTvd1Record::TvdRecord& record, cBCStation& station,
                                   cImportFrame& frame, const TvdSteps& steps);
// Latitude and longitude from their fields, or a warning and 0 for a field
// without its hemisphere letters.
void ReadPosition(const mTvd1Record::TvdRecord& record, cBCStation& station, cImportFrame& frame,
                  const TvdSteps& steps);
// The warnings about polarisation, power and directivity that disagree.
void WarnInconsistencies(const mTvd1Record::TvdRecord& record, const cBCStation& station, cImportFrame& frame,
                         const PatternMarks& marks, const TvdSteps& steps);
// In-use date, modification date (a bad one fails) and operational status.
void ReadDatesAndStatus(const mTvd1Record::TvdRecord& record, cBCStation& station, cImportFrame& frame,
                        const TvdSteps& steps);

} // namespace mChesterFiles
