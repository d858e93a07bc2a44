/*
 * Starts the application and fills shared tables. Main sets the application's identity, then the
 * global user stamp and the country table, and only then constructs the main window, so the
 * window's constructor finds both globals ready. The country table also feeds the catalogue of
 * coordinated countries, so FillCountries has to run before that catalogue is filled.
 */
#include "app/mMain.h"

#include "app/frmMain.h"
#include "app/mAppIcon.h"
#include "model/cCoordinatedCountries.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"
#include "model/mString.h"

#include <QApplication>
#include <QScreen>

namespace mMain {

void Main() {
    QApplication::setApplicationName(ApplicationTitle);
    QApplication::setWindowIcon(mAppIcon::ApplicationIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("corvadine"));
    // The common controls and the error mode need no set-up here.
    g_CurrentUser = CurrentUserStamp(mString::ComputerName(), mString::UserName());
    mCountries::FillCountries();

    // No pointer is kept here: WA_DeleteOnClose makes the window delete itself when it is closed,
    // so no other code may delete it as well.
    auto* window = new frmMain(QApplication::arguments());
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Fill the screen also where no window manager maximises.
    if (const QScreen* screen = window->screen()) window->setGeometry(screen->availableGeometry());
    window->showMaximized();
}

QString CurrentUserStamp(const QString& computerName, const QString& userName) {
    // For example, "PC1" and "ann" give "PC1\ann". The backslash is added even if both names are
    // empty.
    return computerName + u'\\' + userName;
}

void FillCoordinatedCountries(cCoordinatedCountries& catalogue) {
    // Starting at 1 also copes with an empty table: 1 < 0 is false, so nothing is added.
    for (std::size_t i = 1; i < g_Countries.size(); ++i) {
        auto country = std::make_shared<cCoordinatedCountry>();
        country->setCountry(g_Countries[i][0]);
        // The key is read from the table again and not from the entry, because the entry's pointer
        // is moved away in the same call.
        catalogue.Add(std::move(country), g_Countries[i][0]);
    }
}

} // namespace mMain
