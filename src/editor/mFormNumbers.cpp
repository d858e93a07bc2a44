/*
 * Passes form text and values to the number routines of mConvert; Number accepts only a reading
 * that IsNumber confirms, while Value takes whatever value the reading carries.
 */
#include "editor/mFormNumbers.h"

#include "model/mConvert.h"

namespace mFormNumbers {

Reading Read(QStringView text) {
    return mConvert::ReadTypedNumber(text);
}

std::optional<double> Number(QStringView text) {
    const Reading r = Read(text);
    if (!r.IsNumber()) return std::nullopt;
    return r.Value;
}

double Value(QStringView text) {
    return Read(text).Value;
}

QString Format(double value, QStringView pattern) {
    if (pattern.isEmpty()) return mConvert::GeneralNumber(value);
    return mConvert::FormatNumber(value, pattern, false);
}

} // namespace mFormNumbers
