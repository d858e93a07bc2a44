#pragma once

#include <QLocale>
#include <QString>

#include <memory>

class cBCStations;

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

// Points the ITU heights service at `base` (a loopback stand-in).
void UseHeightsServer(const QString& base);
// Points every service of the web map at `base` (a loopback stand-in, or a
// closed port).
void UseMapServices(const QString& base);

// Path of a fixture below tests/data.
QString DataPath(const QString& relative);

// Puts every process-wide value of mGlobals back to its start value. The
// pointers g_BCStations and g_CoordinatedCountries become null without being
// deleted: their owner (the main window, or the test that installed them)
// frees them, so call this only when no owner lives. The country table
// g_Countries is constant once FillCountries has built it and stays.
void ResetGlobals();

// An empty station collection numbered as the main window numbers it (each
// added record moves g_NextIndex on), installed as g_BCStations. ResetGlobals
// uninstalls it; the caller owns it.
std::unique_ptr<cBCStations> NumberedStations();

// The bytes of a file; empty when it cannot be read.
QByteArray ReadBytes(const QString& path);

} // namespace TestSupport
