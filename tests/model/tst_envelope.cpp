/*
 * Checks the antenna envelope that F699Envelope gives for a gain, beamwidth, frequency and
 * off-axis angle. Tables supply the inputs and expected results, and the slot of the same name
 * without _data runs once per row. Three outcomes are kept apart: a value inside the range of the
 * rule, an empty optional outside it, and an AppError when the gain lies under the first side lobe
 * level.
 */
#include "model/mItuEnvelope.h"
#include "platform/AppError.h"

#include "TestSupport.h"

#include <QtTest>

#include <cmath>

using mItuEnvelope::F699Envelope;

class TestEnvelope : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }
    void losses_data();
    void losses();
    void outsideRangeGivesNoValue_data();
    void outsideRangeGivesNoValue();
    void gainBelowFirstSideLobeFails();
};

// Loss (maximum gain less the envelope) at off-axis angles, in each band rule.
void TestEnvelope::losses_data() {
    QTest::addColumn<double>("gain");
    QTest::addColumn<double>("beamWidth");
    QTest::addColumn<double>("frequency");
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("loss");
    QTest::addColumn<int>("decimals");

    // Gain 20, beamwidth 10: r = 7, G1 = 14.68, phi_m = 6.59, phi_s = 97.9.
    const double fm[][2] = {{0, 0},      {10, 5.32},   {20, 8.98},  {40, 16.50},
                            {90, 25.31}, {100, 26.23}, {180, 26.23}};
    for (const auto& [angle, loss] : fm)
        QTest::addRow("100 MHz at %g", angle) << 20.0 << 10.0 << 100.0 << angle << loss << 2;
    // Inside the main lobe the loss grows with the square of r times the angle: 0.0025 * (7 * 5)^2
    // = 3.0625, which is 3.06 at two decimals.
    QTest::newRow("main lobe at 5") << 20.0 << 10.0 << 100.0 << 5.0 << 3.06 << 2;

    // r = 1, G1 = 2, phi_m = 56.57, phi_s = 144.5.
    const double r1[][3] = {{1, 0.0025, 4}, {30, 2.25, 2},    {56, 7.84, 2}, {57, 8, 3},
                            {100, 8, 3},    {144, 11.959, 3}, {145, 12, 3},  {180, 12, 3}};
    // The array holds doubles, but the decimals column is declared int and Qt Test insists on the
    // declared type, hence the cast.
    for (const auto& [angle, loss, decimals] : r1)
        QTest::addRow("500 MHz at %g", angle) << 10.0 << 70.0 << 500.0 << angle << loss << int(decimals);

    // r = 35 (at most 100): G1 = 25.161, phi_m = 1.792.
    const double r35[][3] = {{0, 0, 3},      {1, 3.0625, 4},  {2, 9.839, 3},
                             {3, 10.369, 3}, {48, 40.441, 3}, {180, 40.441, 3}};
    for (const auto& [angle, loss, decimals] : r35)
        QTest::addRow("7000 MHz at %g", angle) << 35.0 << 2.0 << 7000.0 << angle << loss << int(decimals);

    // r = 140 (above 100): G1 = 34.192, phi_m = 0.470, phi_r = 0.817.
    const double r140[][2] = {{0, 0}, {1, 13}, {10, 38}, {48, 55}, {180, 55}};
    for (const auto& [angle, loss] : r140)
        QTest::addRow("18000 MHz at %g", angle) << 45.0 << 0.5 << 18000.0 << angle << loss << 3;
}

void TestEnvelope::losses() {
    QFETCH(double, gain);
    QFETCH(double, beamWidth);
    QFETCH(double, frequency);
    QFETCH(double, angle);
    QFETCH(double, loss);
    QFETCH(int, decimals);
    const std::optional<double> envelope = F699Envelope(gain, beamWidth, frequency, angle);
    // A failed QVERIFY leaves the function, so an empty optional is not dereferenced below.
    QVERIFY(envelope);
    const double scale = std::pow(10.0, decimals);
    // QCOMPARE allows doubles only a tiny relative difference, so the loss is first rounded to the
    // decimals its row gives.
    QCOMPARE(std::round((gain - *envelope) * scale) / scale, loss);
}

void TestEnvelope::outsideRangeGivesNoValue_data() {
    QTest::addColumn<double>("gain");
    QTest::addColumn<double>("beamWidth");
    QTest::addColumn<double>("frequency");
    QTest::addColumn<bool>("applies");
    QTest::newRow("beamwidth 0") << 20.0 << 0.0 << 500.0 << false;
    // This gain still lies above G1, which is 2 at beamwidth 70, so the row expects an empty
    // result and not the exception.
    QTest::newRow("gain 3.7") << 3.7 << 70.0 << 500.0 << false;
    QTest::newRow("99.9 MHz") << 20.0 << 10.0 << 99.9 << false;
    QTest::newRow("98 MHz") << 20.0 << 10.0 << 98.0 << false;
    QTest::newRow("70000.1 MHz") << 45.0 << 0.5 << 70000.1 << false;
    // Both frequency limits belong to the range; the rows above lie just outside them.
    QTest::newRow("100 MHz") << 20.0 << 10.0 << 100.0 << true;
    QTest::newRow("70000 MHz") << 45.0 << 0.5 << 70000.0 << true;
}

void TestEnvelope::outsideRangeGivesNoValue() {
    QFETCH(double, gain);
    QFETCH(double, beamWidth);
    QFETCH(double, frequency);
    QTEST(F699Envelope(gain, beamWidth, frequency, 0).has_value(), "applies");
}

void TestEnvelope::gainBelowFirstSideLobeFails() {
    // Beamwidth 10 gives G1 = 14.68.
    for (const double gain : {10.0, 12.0}) {
        // Both gains lie under 14.68, so the call must throw. Returning normally, even with an
        // empty optional, reaches QFAIL.
        try {
            F699Envelope(gain, 10, 100, 0);
            QFAIL("no failure");
        } catch (const AppError& error) {
            QCOMPARE(error.Number(), AppError::InvalidArgument().Number());
        }
    }
}

QTEST_GUILESS_MAIN(TestEnvelope)
#include "tst_envelope.moc"
