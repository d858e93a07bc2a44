#pragma once

#include <QString>

#include <array>
#include <vector>

// The ITU country table: row i holds a code in column 0 and a name in column 1.
// Row 0 holds two empty texts; rows 1 to 264 the ITU administrations and
// geographical areas. Empty until FillCountries runs at start-up.
extern std::vector<std::array<QString, 2>> g_Countries;

namespace mCountries {

// Builds g_Countries (rows 0 to 264).
void FillCountries();

} // namespace mCountries
