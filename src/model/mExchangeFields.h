#pragma once

#include <QString>

class cCoordinatedCountries;

// Record fields as exchange files hold them: two-digit-year dates and runs of
// coordinated-country codes.
namespace mExchangeFields {

// "DDMMYY" as "DD/MM/YYYY": the century is 19 when YY reads as a number above
// 70, else 20 ("010171" gives "01/01/1971", "311270" gives "31/12/2070"). A
// text of other than six characters is returned unchanged. Never fails.
QString ExpandTwoDigitYearDate(const QString& DateText);

// Adds the ITU codes of a run of codes (3-column slots, each code padded with
// blanks) to Countries. At each column the longest known code of up to three
// characters is taken and the search moves on past its slot; a column that
// starts no known code is passed over. Known codes are those of
// g_CoordinatedCountries (letter case ignored). A code the collection holds
// already ends the search. True when the list is blank or at least one code
// was added. Never fails.
bool ParseCoordinatedCountries(QString CountryList, cCoordinatedCountries& Countries);

} // namespace mExchangeFields
