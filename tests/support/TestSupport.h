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

} // namespace TestSupport
