#pragma once

#include <QString>

class cCoordinatedCountries;

// Start-up of the application.
namespace mMain {

// The entry point: sets the application title, builds g_CurrentUser and the
// ITU country table, then shows the main window, which lives until it is
// closed. Needs a QApplication.
void Main();

// Computer name, backslash, user name; a missing name leaves its side empty.
QString CurrentUserStamp(const QString& computerName, const QString& userName);

// Adds one entry per row 1 to the last of g_Countries, keyed by its code, in
// table order. Row 0 is left out.
void FillCoordinatedCountries(cCoordinatedCountries& catalogue);

} // namespace mMain
