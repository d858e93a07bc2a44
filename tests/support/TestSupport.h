#pragma once

#include <QLocale>
#include <QString>

namespace TestSupport {

// Pins the locale, turns on Qt's test paths so settings and caches never touch
// the user's folders. Call from initTestCase.
void InitTestEnvironment();

// Sets the default locale for the lifetime of the guard.
class LocaleGuard {
public:
    explicit LocaleGuard(const QLocale& locale) : m_Previous(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(m_Previous); }

private:
    QLocale m_Previous;
};

// Path of a fixture below tests/data.
QString DataPath(const QString& relative);

// Puts every process-wide value of mGlobals back to its start value. The
// pointers g_BCStations and g_CoordinatedCountries become null without being
// deleted: their owner (the main window, or the test that installed them)
// frees them, so call this only when no owner lives. The country table
// g_Countries is constant once FillCountries has built it and stays.
void ResetGlobals();

} // namespace TestSupport
