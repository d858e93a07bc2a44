/*
 * Checks AntennaPlot::PlotF699, which fills a plot with one point per degree of a reference
 * envelope computed from gain, beam width and frequency, and turns it to an azimuth. Three
 * outcomes are told apart: an envelope with 360 points, a true result with an empty plot for
 * values out of range, and a false result with a message for a gain that is too low. The title is
 * set in all three. The last test looks at the drawn pixels instead of the points.
 */
#include "controls/antenna_plot/AntennaPlot.h"

#include "TestSupport.h"

#include <QPlainTextEdit>
#include <QtTest>

#include <cmath>

class TestPlotEnvelope : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }
    void losses_data();
    void losses();
    void outsideRangeLeavesAnEmptyTitledPlot_data();
    void outsideRangeLeavesAnEmptyTitledPlot();
    void gainBelowFirstSideLobeGivesAMessage();
    void azimuthTurnsThePlot_data();
    void azimuthTurnsThePlot();
};

// Made by f699_envelope.py beside this file from the envelope's formulas.
void TestPlotEnvelope::losses_data() {
    QTest::addColumn<double>("gain");
    QTest::addColumn<double>("beamWidth");
    QTest::addColumn<double>("frequency");
    QTest::addColumn<int>("angle");
    QTest::addColumn<double>("loss");
    // The angles sit on both sides of the places where the curve changes. For gain 10 and beam
    // width 70 the loss is 0.0025 times the angle squared, so 56 degrees gives 7.84. It is flat at
    // 8 from 57 to at least 100 degrees and reaches 12 at 145. The second half mirrors the first:
    // 216 equals 144.
    const struct {
        double gain, beamWidth, frequency;
        int angle;
        double loss;
    } rows[] = {
        {10, 70, 500, 0, 0.000000},       {10, 70, 500, 1, 0.002500},       {10, 70, 500, 30, 2.250000},
        {10, 70, 500, 56, 7.840000},      {10, 70, 500, 57, 8.000000},      {10, 70, 500, 100, 8.000000},
        {10, 70, 500, 144, 11.959062},    {10, 70, 500, 145, 12.000000},    {10, 70, 500, 180, 12.000000},
        {10, 70, 500, 215, 12.000000},    {10, 70, 500, 216, 11.959062},    {10, 70, 500, 359, 0.002500},
        {35, 2, 7000, 0, 0.000000},       {35, 2, 7000, 1, 3.062500},       {35, 2, 7000, 2, 9.838979},
        {35, 2, 7000, 3, 10.368712},      {35, 2, 7000, 47, 40.243127},     {35, 2, 7000, 48, 40.440680},
        {35, 2, 7000, 180, 40.440680},    {35, 2, 7000, 312, 40.440680},    {35, 2, 7000, 359, 3.062500},
        {45, 0.5, 18000, 0, 0.000000},    {45, 0.5, 18000, 1, 13.000000},   {45, 0.5, 18000, 10, 38.000000},
        {45, 0.5, 18000, 47, 54.802446},  {45, 0.5, 18000, 48, 55.000000},  {45, 0.5, 18000, 180, 55.000000},
        {45, 0.5, 18000, 350, 38.000000}, {45, 0.5, 18000, 359, 13.000000},
    };
    // The row name is built from frequency and angle, so these two together must be unique in the
    // table.
    for (const auto& r : rows)
        QTest::addRow("%g MHz at %d", r.frequency, r.angle)
            << r.gain << r.beamWidth << r.frequency << r.angle << r.loss;
}

void TestPlotEnvelope::losses() {
    QFETCH(double, gain);
    QFETCH(double, beamWidth);
    QFETCH(double, frequency);
    QFETCH(int, angle);
    QFETCH(double, loss);
    AntennaPlot plot;
    QVERIFY(plot.PlotF699(gain, beamWidth, frequency, 0));
    QCOMPARE(plot.NumberElements(), 360);
    // The index equals the angle only because the points run from 0 in 1 degree steps; the next
    // check confirms it.
    const cAntennaPattern::Point point = plot.Pattern().Elements().at(angle);
    QCOMPARE(point.Angle, double(angle));
    // The table has six decimals, so half a unit of the last one is the largest difference that
    // rounding can explain.
    QVERIFY2(std::fabs(point.Loss - loss) < 5e-7, qPrintable(QString::number(point.Loss, 'f', 7)));
    QCOMPARE(plot.Title(), QStringLiteral("F.699-7"));
    QVERIFY(plot.EditList()->toPlainText().isEmpty());
}

void TestPlotEnvelope::outsideRangeLeavesAnEmptyTitledPlot_data() {
    QTest::addColumn<double>("gain");
    QTest::addColumn<double>("beamWidth");
    QTest::addColumn<double>("frequency");
    QTest::addColumn<int>("points");
    // The frequency limits themselves are allowed: 100 and 70000 give the full 360 points, while
    // 99.9 and 70000.1 give none.
    QTest::newRow("beam width 0") << 10.0 << 0.0 << 500.0 << 0;
    QTest::newRow("gain 3.7") << 3.7 << 70.0 << 500.0 << 0;
    QTest::newRow("99.9 MHz") << 10.0 << 70.0 << 99.9 << 0;
    QTest::newRow("70000.1 MHz") << 45.0 << 0.5 << 70000.1 << 0;
    QTest::newRow("100 MHz") << 10.0 << 70.0 << 100.0 << 360;
    QTest::newRow("70000 MHz") << 45.0 << 0.5 << 70000.0 << 360;
}

void TestPlotEnvelope::outsideRangeLeavesAnEmptyTitledPlot() {
    QFETCH(double, gain);
    QFETCH(double, beamWidth);
    QFETCH(double, frequency);
    QFETCH(int, points);
    AntennaPlot plot;
    // These two points must be gone afterwards, whether the envelope is drawn or not.
    plot.AddElement(0, 1);
    plot.AddElement(10, 2);
    QString problem;
    // Values out of range are not an error to the caller: the result is true and the message stays
    // empty, so only the point count shows it.
    QVERIFY(plot.PlotF699(gain, beamWidth, frequency, 20, &problem));
    QCOMPARE(plot.NumberElements(), points);
    QCOMPARE(plot.Title(), QStringLiteral("F.699-7"));
    // The azimuth is taken over even when no envelope is drawn.
    QCOMPARE(plot.Direction(), 20.0);
    QVERIFY(problem.isEmpty());
}

void TestPlotEnvelope::gainBelowFirstSideLobeGivesAMessage() {
    AntennaPlot plot;
    plot.AddElement(0, 1);
    plot.AddElement(10, 2);
    QString problem;
    // Starts as true, so the check below can pass only if the call really returned false.
    bool drawn = true;
    // G1 is about 14.68 for a 10 degree beam: no envelope, and nothing thrown.
    try {
        drawn = plot.PlotF699(10, 10, 500, 0, &problem);
    } catch (...) {
        // QFAIL also returns from the test, so the checks below are not reached after an
        // exception.
        QFAIL("the envelope threw");
    }
    QVERIFY(!drawn);
    QCOMPARE(problem,
             QStringLiteral("Antenna gain below the first side-lobe gain of the reference envelope"));
    QCOMPARE(plot.NumberElements(), 0);
    QCOMPARE(plot.Title(), QStringLiteral("F.699-7"));
}

void TestPlotEnvelope::azimuthTurnsThePlot_data() {
    QTest::addColumn<double>("azimuth");
    QTest::addColumn<double>("direction");
    // Screen y grows downwards, so north is (0, -1).
    QTest::addColumn<QPointF>("lobe"); // where the main lobe points, as a unit step on the screen
    QTest::newRow("north") << 0.0 << 0.0 << QPointF(0, -1);
    QTest::newRow("east") << 90.0 << 90.0 << QPointF(1, 0);
    // An azimuth of -9999 counts as not given and leaves the direction at 0.
    QTest::newRow("unset azimuth") << -9999.0 << 0.0 << QPointF(0, -1);
}

void TestPlotEnvelope::azimuthTurnsThePlot() {
    QFETCH(double, azimuth);
    QFETCH(double, direction);
    QFETCH(QPointF, lobe);
    AntennaPlot plot;
    // This envelope has loss 0 at its own 0 degrees, and the azimuth turns that tip: for 90 it
    // lies one plot radius to the right of the centre.
    QVERIFY(plot.PlotF699(35, 2, 7000, azimuth));
    QCOMPARE(plot.Direction(), direction);
    // The lobe's 0 dB tip lies on the rim in the red trace.
    const QPointF tip = QPointF(plot.PlotCentreX(), plot.PlotCentreY()) + lobe * plot.PlotRadius();
    const QColor colour = plot.PlotImage().pixelColor(tip.toPoint());
    QCOMPARE(colour, QColor(Qt::red));
}

QTEST_MAIN(TestPlotEnvelope)
#include "tst_plotenvelope.moc"
