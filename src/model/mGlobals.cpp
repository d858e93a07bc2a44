/*
 * Holds the process-wide values with their start-up defaults, and the counter behind new station
 * keys. A key is taken with NextStationKey and, once used, passed to AdvanceNextIndex; without
 * that second call the same key is handed out again.
 */
#include "model/mGlobals.h"

#include "model/mConvert.h"

#include <limits>

cBCStations* g_BCStations = nullptr;
qint32 g_NextIndex = 0;
QString g_CurrentUser;
cCoordinatedCountries* g_CoordinatedCountries = nullptr;
QStringList g_CountryFilter{QStringLiteral("*")};
QString g_Filename;
qint32 g_PowerUnitIndex = 0;
qint32 g_AntennaPatternDecimalPlaces = 1;
bool g_GreyBackdrop = false;
bool g_AutoLabelPlacement = true;
bool g_ReduceRepeatedLabels = true;
bool g_ShowSimpleIcon = true;
bool g_ShowScaleBar = true;

QString VersionText() {
    return QStringLiteral("V%1.%2").arg(AppMajorVersion).arg(AppMinorVersion, 2, 10, QLatin1Char('0'));
}

QString NextStationKey() {
    return QStringLiteral("ID:") + QString::number(g_NextIndex);
}

void AdvanceNextIndex(const QString& key) {
    // Skips the three characters of "ID:". With the counter at 5, "ID:9" moves it to 10 and "ID:3"
    // moves it to 6.
    const double index = mConvert::LeadingNumber(QStringView(key).mid(3));
    if (index > g_NextIndex) {
        const double whole = mConvert::RoundHalfEven(index);
        // An index beyond the counter's range pins it at the top.
        g_NextIndex = whole >= std::numeric_limits<qint32>::max() ? std::numeric_limits<qint32>::max() - 1
                                                                   : qint32(whole);
    }
    // At the top of the range the counter stays put instead of overflowing.
    if (g_NextIndex < std::numeric_limits<qint32>::max())
        ++g_NextIndex;
}
