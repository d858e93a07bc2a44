#include "TestSupport.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#ifndef TEST_DATA_DIR
#define TEST_DATA_DIR ""
#endif

namespace TestSupport {

void InitTestEnvironment() {
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvadine"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvadine"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Each test process starts with an empty settings store of its own.
    static QTemporaryDir settingsFolder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder.path());
}

QString DataPath(const QString& relative) {
    return QStringLiteral(TEST_DATA_DIR "/") + relative;
}

} // namespace TestSupport
