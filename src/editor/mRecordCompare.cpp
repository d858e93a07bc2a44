/*
 * Compares two records by the values they hold and leaves both unchanged. Equality rests on the
 * batch update's list of differing fields, while the rounding report walks three lists of 36
 * directions, reading both records through the member pointer in each table entry.
 */
#include "editor/mRecordCompare.h"

#include "editor/mBatchUpdate.h"

#include "model/cBCStation.h"
#include "model/mConvert.h"

#include <cmath>

namespace mRecordCompare {

namespace {

struct List {
    const char* name;
    const char* unit;
    double (cBCStation::*element)(int) const;
};
const List kLists[] = {{"H pattern", "dB", &cBCStation::HRPH},
                       {"V pattern", "dB", &cBCStation::HRPV},
                       {"Effective height", "m", &cBCStation::EffHgt}};

} // namespace

bool SameValues(const cBCStation& a, const cBCStation& b) {
    return mBatchUpdate::DifferingFields(a, b).isEmpty();
}

QStringList FileRoundings(const cBCStation& before, const cBCStation& after) {
    QStringList lines;
    for (const List& list : kLists)
        for (int i = 0; i < 36; ++i) {
            // An element the write left as it was gives no line, nor does an unset, infinite or
            // NaN one.
            const double value = (after.*list.element)(i);
            if (value == (before.*list.element)(i) || !(value > UnsetValue) || !std::isfinite(value))
                continue;
            // The file writes the whole number, halves away from zero.
            const QString kept = mConvert::FormatNumber(value, u"0");
            // The text is read back as a number: 1.4 against "1" makes a line, 3 against "3" does
            // not.
            if (mConvert::LeadingNumber(kept) == value) continue;
            const QString unit = QLatin1String(list.unit);
            lines << QLatin1String(list.name) + QStringLiteral(" at ") + QString::number(i * 10) +
                         QStringLiteral("°: ") + mConvert::GeneralNumber(value) + u' ' + unit +
                         QStringLiteral(" is saved as ") + kept + u' ' + unit;
        }
    return lines;
}

} // namespace mRecordCompare
