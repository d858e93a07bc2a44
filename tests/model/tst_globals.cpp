/*
 * Proves that TestSupport::ResetGlobals undoes changes to the program's global variables. The
 * globals are turned into a list of text lines at the start, altered one by one, reset, and turned
 * into text again for comparison. A new global needs both a line in Snapshot and a changed value
 * in the test.
 */
#include "TestSupport.h"
#include "model/cBCStations.h"
#include "model/cCoordinatedCountries.h"
#include "model/mGlobals.h"

#include <QtTest>

namespace {

// Every global of mGlobals, one "name=value" line each.
QStringList Snapshot() {
    const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    // Pointers are reduced to set or null, so the comparison does not depend on addresses.
    const auto pointer = [](const void* p) { return p ? QStringLiteral("set") : QStringLiteral("null"); };
    return {QStringLiteral("g_BCStations=") + pointer(g_BCStations),
            QStringLiteral("g_CoordinatedCountries=") + pointer(g_CoordinatedCountries),
            QStringLiteral("g_NextIndex=%1").arg(g_NextIndex),
            QStringLiteral("g_CurrentUser=") + g_CurrentUser,
            QStringLiteral("g_CountryFilter=") + g_CountryFilter.join(u','),
            QStringLiteral("g_Filename=") + g_Filename,
            QStringLiteral("g_PowerUnitIndex=%1").arg(g_PowerUnitIndex),
            QStringLiteral("g_AntennaPatternDecimalPlaces=%1").arg(g_AntennaPatternDecimalPlaces),
            QStringLiteral("g_GreyBackdrop=") + flag(g_GreyBackdrop),
            QStringLiteral("g_AutoLabelPlacement=") + flag(g_AutoLabelPlacement),
            QStringLiteral("g_ReduceRepeatedLabels=") + flag(g_ReduceRepeatedLabels),
            QStringLiteral("g_ShowSimpleIcon=") + flag(g_ShowSimpleIcon),
            QStringLiteral("g_ShowScaleBar=") + flag(g_ShowScaleBar)};
}

} // namespace

// The test reset puts back exactly the values the process starts with.
class TestGlobals : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // The snapshot comes before InitTestEnvironment, so that nothing done there can slip into
        // the reference values.
        m_Start = Snapshot();
        TestSupport::InitTestEnvironment();
    }

    void resetRestoresStartValues() {
        cBCStations stations;
        // The globals point at these locals, so the reset has to run before the function ends.
        cCoordinatedCountries countries;
        g_BCStations = &stations;
        g_CoordinatedCountries = &countries;
        g_NextIndex = 17;
        g_CurrentUser = QStringLiteral("HOST\\planner");
        g_CountryFilter = QStringList{QStringLiteral("G"), QStringLiteral("F")};
        g_Filename = QStringLiteral("/data/plan.cvr");
        g_PowerUnitIndex = 1;
        g_AntennaPatternDecimalPlaces = 0;
        // Negating the flags changes them whatever their start value is; the fixed values above
        // must differ from the start values.
        g_GreyBackdrop = !g_GreyBackdrop;
        g_AutoLabelPlacement = !g_AutoLabelPlacement;
        g_ReduceRepeatedLabels = !g_ReduceRepeatedLabels;
        g_ShowSimpleIcon = !g_ShowSimpleIcon;
        g_ShowScaleBar = !g_ShowScaleBar;
        const QStringList changed = Snapshot();
        // A global left at its start value would pass the final comparison even if the reset
        // skipped it, so each line must differ first.
        for (int i = 0; i < changed.size(); ++i)
            QVERIFY2(changed[i] != m_Start[i], qPrintable(changed[i]));

        TestSupport::ResetGlobals();
        QCOMPARE(Snapshot(), m_Start);
    }

private:
    QStringList m_Start;
};

QTEST_GUILESS_MAIN(TestGlobals)
#include "tst_globals.moc"
