#pragma once

#include <QString>
#include <QStringView>

// How the record editor reads and shows numbers. Boxes show one form, "." as
// the decimal sign whatever the locale, and read it back; a comma typed as the
// decimal sign reads as one ("87,5" is 87.5).
namespace mFormNumbers {

struct Reading {
    double Value = 0; // the number at the start of the text; 0 when none
    bool HasNumber = false;
    bool Trailing = false; // text other than blanks follows the number (or no number)
    bool Whole = true;     // the number has no fractional part
};

// Reads the number at the start of a box's text: blanks skipped, an optional
// sign, digits with "." or "," as the decimal sign, an optional exponent.
Reading Read(QStringView text);
// The value alone (0 when the text does not begin with a number).
double Value(QStringView text);
// A value with a pattern such as "0", "00", "0.0" or "0.000" (halves away from
// zero); the general form when the pattern is empty.
QString Format(double value, QStringView pattern);
// The characters of a typed power text that can belong to a signed decimal
// number; a comma becomes the decimal point.
QString FilterNumberChars(const QString& text);

} // namespace mFormNumbers
