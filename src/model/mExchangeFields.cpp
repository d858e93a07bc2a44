/*
 * Rewrites fixed-width date and country texts from exchange records into the forms the program
 * keeps. The date function works on its argument alone, while the country search depends on
 * g_CoordinatedCountries and adds nothing while that pointer is null.
 */
#include "model/mExchangeFields.h"

#include "model/cCoordinatedCountries.h"
#include "model/mConvert.h"
#include "model/mGlobals.h"

#include <algorithm>

namespace mExchangeFields {

QString ExpandTwoDigitYearDate(const QString& DateText) {
    if (DateText.size() != 6) return DateText;
    const QString year = DateText.mid(4, 2);
    QString digits = year;
    digits.remove(u' ').remove(u'\t').remove(u'\n');
    const double yy = mConvert::RoundHalfEven(mConvert::LeadingNumber(digits));
    const QString century = yy > 70 ? QStringLiteral("19") : QStringLiteral("20");
    return DateText.left(2) + u'/' + DateText.mid(2, 2) + u'/' + century + year;
}

bool ParseCoordinatedCountries(QString CountryList, cCoordinatedCountries& Countries) {
    const QString list = CountryList.trimmed();
    const qsizetype n = list.size();
    if (n == 0) return true;
    bool added = false;
    // A list shorter than three characters makes one slot of its own length, so the step below
    // fits it too.
    const qsizetype slot = std::min<qsizetype>(3, n);
    try {
        for (qsizetype p = 0; p < n; ++p) {
            for (qsizetype length = slot; length >= 1; --length) {
                const QString code = list.mid(p, length);
                // Padding can fill a whole piece near a gap; such a piece is never looked up.
                if (code.trimmed().isEmpty()) continue;
                if (!g_CoordinatedCountries || !g_CoordinatedCountries->InCollection(code)) continue;
                auto country = std::make_shared<cCoordinatedCountry>();
                country->setCountry(code);
                Countries.Add(std::move(country), code);
                added = true;
                // The loop's own ++p supplies the last column of the step: with a slot of 3, a
                // code found at column 0 moves the search to column 3, even when the code has one
                // letter.
                p += slot - 1;
                break;
            }
        }
    } catch (...) {
        // A code the record holds already ends the list; what was added stays.
    }
    return added;
}

} // namespace mExchangeFields
