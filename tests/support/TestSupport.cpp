#include "TestSupport.h"

#include <QCoreApplication>
#include <QStandardPaths>

#ifndef TEST_DATA_DIR
#define TEST_DATA_DIR ""
#endif

namespace TestSupport {

void InitTestEnvironment() {
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvadine"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvadine"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

QString DataPath(const QString& relative) {
    return QStringLiteral(TEST_DATA_DIR "/") + relative;
}

} // namespace TestSupport
