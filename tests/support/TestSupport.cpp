/*
 * Gives tests a process state that does not depend on the user's machine or on earlier tests.
 * InitTestEnvironment redirects settings and must run before the functions that write service
 * addresses, since those go to the default QSettings store. ResetGlobals and NumberedStations work
 * on the same global values, the second installing a collection that the first detaches.
 */
#include "TestSupport.h"

#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"

#include <QCoreApplication>
#include <QFile>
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
    // Both formats are redirected, so a settings object of either kind stays in the temporary
    // folder. The folder is static because it must outlive this call; it is removed when the
    // process ends.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder.path());
}

void UseHeightsServer(const QString& base) {
    QSettings settings;
    settings.beginGroup(QLatin1String(cBCStation::ItuServerSettingsGroup));
    settings.setValue(QLatin1String(cBCStation::ItuServerSettingsKey), base);
}

void UseMapServices(const QString& base) {
    QSettings settings;
    settings.beginGroup(QStringLiteral("WebMap"));
    for (const char* name :
         {"GoogleAddress", "MicrosoftAddress", "MapquestAddress", "StreetViewAddress", "GeocodeAddress"})
        settings.setValue(QLatin1String(name), base);
}

QString DataPath(const QString& relative) {
    // TEST_DATA_DIR has to be a string literal, as it is joined to the slash at compile time.
    return QStringLiteral(TEST_DATA_DIR "/") + relative;
}

void ResetGlobals() {
    g_BCStations = nullptr;
    g_CoordinatedCountries = nullptr;
    g_NextIndex = 0;
    g_CurrentUser.clear();
    g_CountryFilter = QStringList{QStringLiteral("*")};
    g_Filename.clear();
    g_PowerUnitIndex = 0;
    g_AntennaPatternDecimalPlaces = 1;
    g_GreyBackdrop = false;
    g_AutoLabelPlacement = true;
    g_ReduceRepeatedLabels = true;
    g_ShowSimpleIcon = true;
    g_ShowScaleBar = true;
}

std::unique_ptr<cBCStations> NumberedStations() {
    auto stations = std::make_unique<cBCStations>();
    // Connected before the collection is handed out, so the first record added already moves the
    // index on. The connection ends with the collection.
    QObject::connect(stations.get(), &cBCStations::StationAdded,
                     [](cBCStation* station) { AdvanceNextIndex(station->Key()); });
    g_BCStations = stations.get();
    return stations;
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    // A missing file and an empty one give the same result.
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

} // namespace TestSupport
