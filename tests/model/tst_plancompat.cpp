/*
 * Compares an assignment with its plan entry through ComputePlanCompatibility, which returns the
 * failures as one text joined by commas, or an empty text if the assignment fits. Each table row
 * carries a function; the test fills two new stations alike, lets the function change them and
 * compares the text. The rows cover the tolerances, the order of the messages and which power
 * tests are left out after an earlier failure. A separate test covers a record without a total
 * ERP.
 */
#include "TestSupport.h"
#include "model/cBCStation.h"

#include <QtTest>

#include <functional>

// An assignment against its plan entry. Both start as the same horizontal
// record (100 m site, 50 m mast, 10 dBkW, no pattern); each row changes one
// or both. Expected texts follow the tolerance rules worked by hand.

using Change = std::function<void(cBCStation& record, cBCStation& plan)>;
// Test tables store their values by metatype, so the function type is declared as one. The macro
// has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Change)

namespace {

// Total and horizontal ERP are both 10, so the two agree without a vertical part. ERPV and the
// patterns keep what a new station holds.
void Fill(cBCStation& s) {
    s.setSiteAltitude(100);
    s.setAntennaHeight(50);
    s.setPolarisation(bcpHorizontal);
    s.setTotalERP(10);
    s.setERPH(10);
}

// Builds a bearing as the messages print it; the degree sign is given by its code so that the
// source encoding does not matter.
QString Deg(int bearing) {
    return QString::number(bearing) + QChar(0x00B0);
}

} // namespace

class TestPlanCompat : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    void compatibility_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("expected");

        // The lambda is wrapped in Change because the stored type must match the type of the
        // column.
        QTest::newRow("identical") << Change([](cBCStation&, cBCStation&) {}) << "";
        QTest::newRow("site 0.5 m higher passes")
            << Change([](cBCStation& r, cBCStation&) { r.setSiteAltitude(100.5); }) << "";
        // The tolerance of 0.5 m includes its end: 100.5 passes above, 100.6 does not.
        QTest::newRow("site 0.6 m higher fails")
            << Change([](cBCStation& r, cBCStation&) { r.setSiteAltitude(100.6); })
            << "Site altitude is higher";
        // An unset plan value does not skip the test; the record then counts as higher.
        QTest::newRow("plan without site altitude")
            << Change([](cBCStation&, cBCStation& p) { p.setSiteAltitude(UnsetValue); })
            << "Site altitude is higher";
        QTest::newRow("mast 0.5 m higher passes")
            << Change([](cBCStation& r, cBCStation&) { r.setAntennaHeight(50.5); }) << "";
        // float(0.7) + 0.5 = 1.19999998807907 at full precision: 1.2 is above it.
        QTest::newRow("mast compared at full precision") << Change([](cBCStation& r, cBCStation& p) {
            p.setAntennaHeight(0.7);
            r.setAntennaHeight(1.2);
        }) << "Antenna height is higher";
        // A mixed plan covers a horizontal record, but the reverse fails, as the mixed row below
        // shows.
        QTest::newRow("horizontal against mixed passes")
            << Change([](cBCStation&, cBCStation& p) { p.setPolarisation(bcpMixed); }) << "";
        QTest::newRow("vertical against vertical passes") << Change([](cBCStation& r, cBCStation& p) {
            r.setPolarisation(bcpVertical);
            p.setPolarisation(bcpVertical);
        }) << "";
        QTest::newRow("mixed against horizontal fails")
            << Change([](cBCStation& r, cBCStation&) { r.setPolarisation(bcpMixed); })
            << "Polarisation is not compatible";
        QTest::newRow("none against horizontal fails")
            << Change([](cBCStation& r, cBCStation&) { r.setPolarisation(bcpNone); })
            << "Polarisation is not compatible";
        QTest::newRow("any against a plan without polarisation fails")
            << Change([](cBCStation&, cBCStation& p) { p.setPolarisation(bcpNone); })
            << "Polarisation is not compatible";
        QTest::newRow("failures joined in order") << Change([](cBCStation& r, cBCStation&) {
            r.setSiteAltitude(200);
            r.setAntennaHeight(60);
            r.setPolarisation(bcpVertical);
        }) << "Site altitude is higher, Antenna height is higher, Polarisation is not compatible";
        // 0.8 exceeds 0.7 + 0.1 in double precision, not in single precision.
        QTest::newRow("powers compared in single precision") << Change([](cBCStation& r, cBCStation& p) {
            // Total and horizontal power are both moved to the border, so that both tests have to
            // work in single precision.
            p.setTotalERP(0.7);
            p.setERPH(0.7);
            r.setTotalERP(0.8);
            r.setERPH(0.8);
        }) << "";
        QTest::newRow("total ERP too high hides the other power tests")
            << Change([](cBCStation& r, cBCStation& p) {
                   r.setTotalERP(10.2);
                   // Vertical 5 against 4 and horizontal 12 against 10 are over their limits too,
                   // but must not be reported once the total has failed.
                   r.setERPV(5);
                   p.setERPV(4);
                   r.setERPH(12);
                   r.setHRPV(3, -2);
               })
            << "Total ERP is too high";
        // The total has to come from the plan's ERPH of 10; measured against an unset value, the
        // record's 10 would be too high.
        QTest::newRow("plan total derived from its components")
            << Change([](cBCStation&, cBCStation& p) { p.setTotalERP(UnsetValue); }) << "";
        QTest::newRow("V ERP too high skips the pattern test") << Change([](cBCStation& r, cBCStation& p) {
            r.setERPV(5);
            p.setERPV(4);
            // The record, without attenuation at bearing 0, would exceed a plan reduced by 3 dB
            // there; the V failure keeps this out of the text.
            p.setHRPH(0, 3);
        }) << "V ERP is too high";
        QTest::newRow("H ERP too high still tests the pattern") << Change([](cBCStation& r, cBCStation&) {
            r.setERPH(10.5);
            // The pattern test compares ERP less attenuation. Elements 2 to 34 give 10.5 - 1 = 9.5
            // against a limit of 10 + 0.1, while 0, 1 and 35 stay at 10.5 and fail.
            for (int i = 2; i < 35; ++i)
                r.setHRPH(i, 1);
        }) << "H ERP is too high, HRPH exceeded on bearing(s): " + Deg(0) + "/" + Deg(10) + "/" + Deg(350);
        QTest::newRow("both planes") << Change([](cBCStation& r, cBCStation& p) {
            r.setERPV(4);
            p.setERPV(4);
            // At 90 degrees the plan allows 4 - 3 + 0.1 = 1.1 and the record has 4 - 2.85 = 1.15.
            // At 180 degrees the limit is 10 - 1 + 0.1 = 9.1 and the record has 10.
            p.setHRPV(9, 3);
            r.setHRPV(9, 2.85);
            p.setHRPH(18, 1);
        }) << "HRPV exceeded on bearing(s): " + Deg(90) + ", HRPH exceeded on bearing(s): " + Deg(180);
        QTest::newRow("pattern within 0.1 dB passes") << Change([](cBCStation& r, cBCStation& p) {
            p.setHRPH(18, 1);
            // 10 - 0.9 = 9.1 lies exactly on the limit of 9 + 0.1.
            r.setHRPH(18, 0.9);
        }) << "";
    }
    void compatibility() {
        QFETCH(Change, change);
        QFETCH(QString, expected);
        cBCStation record, plan;
        Fill(record);
        Fill(plan);
        // Applied after both calls of Fill, which would otherwise overwrite the change.
        change(record, plan);
        QCOMPARE(record.ComputePlanCompatibility(plan), expected);
    }

    void recordTotalIsNotDerived() {
        // An unset total of the record stays unset and takes part as -9999.
        cBCStation record, plan;
        Fill(record);
        Fill(plan);
        record.setTotalERP(UnsetValue);
        // Two parts of 20 dBkW would add up to about 23. If that total were derived, the text
        // would be the one about total ERP and would hide these two failures.
        record.setERPV(20);
        record.setERPH(20);
        QCOMPARE(record.ComputePlanCompatibility(plan),
                 QStringLiteral("V ERP is too high, H ERP is too high"));
        // Comparing must not write a total into the record; the exported data shows whether one is
        // there.
        QVERIFY(!record.KmlExtendedData().contains(QStringLiteral("ERP_DBKW"))); // still unset
    }
};

QTEST_GUILESS_MAIN(TestPlanCompat)
#include "tst_plancompat.moc"
