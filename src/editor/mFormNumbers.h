#pragma once

#include "model/mConvert.h"

#include <QString>
#include <QStringView>

#include <optional>

// How the record editor reads and shows numbers. Boxes show one form, "." as
// the decimal sign whatever the locale, and read it back; a comma typed as the
// decimal sign reads as one ("87,5" is 87.5).
namespace mFormNumbers {

// The reading of a box's text, shared with the antenna pattern's edit list.
using Reading = mConvert::TypedNumber;

// Reads the number at the start of a box's text: blanks skipped, an optional
// sign, digits with "." or "," as the decimal sign, an optional exponent.
Reading Read(QStringView text);
// The number a box's text holds: the whole text read as one number, blanks
// around it allowed ("2.5e1", " 5 ", "+5" and "5." are 25, 5, 5 and 5);
// nothing for an empty text, text after the number or a number too large to
// hold. Every number box of the forms reads its text through this.
std::optional<double> Number(QStringView text);
// The value alone (0 when the text does not begin with a number).
double Value(QStringView text);
// A value with a pattern such as "0", "00", "0.0" or "0.000" (halves away from
// zero); the general form when the pattern is empty.
QString Format(double value, QStringView pattern);

} // namespace mFormNumbers
