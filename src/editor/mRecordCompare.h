#pragma once

#include <QStringList>

class cBCStation;

// Two records judged on their own values, not on the station file's row,
// which keeps pattern losses and effective heights as whole numbers.
namespace mRecordCompare {

// True when two records hold the same value in every field the station file
// keeps, numbers and list elements exactly (the stamp left out).
bool SameValues(const cBCStation& a, const cBCStation& b);

// Said when a write holds such values.
inline constexpr const char* FileRoundsMessage =
    "The record keeps these values as typed. The station file keeps whole numbers for them, so saving "
    "the file writes them rounded:";

// The pattern losses and effective heights that `after` holds otherwise than
// `before` and that the station file keeps rounded to whole numbers, one
// line each: "H pattern at 0°: 1.4 dB is saved as 1 dB".
QStringList FileRoundings(const cBCStation& before, const cBCStation& after);

} // namespace mRecordCompare
