#include "controls/antenna_plot/AntennaPlot.h"

#include "PlotImageProbe.h"
#include "TestSupport.h"

#include <QAction>
#include <QtTest>

#include <cmath>

using Point = cAntennaPattern::Point;
using Points = QList<Point>;

class TestPlotScale : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }
    void autoScaleChoosesTheStep_data();
    void autoScaleChoosesTheStep();
    void defaultScale();
    void centreLossRoundsUp();
    void tracePointsLieWhereTheirAngleSays_data();
    void tracePointsLieWhereTheirAngleSays();
    void stepwiseTakesTheNearerPoint_data();
    void stepwiseTakesTheNearerPoint();
    void halfVerticalHidesTheLeft();
    void onePointDrawsNothing();
    void wideGapIsOneArc();
    void scaleDrawingEndsForAnySettings_data();
    void scaleDrawingEndsForAnySettings();
    void resizeKeepsTheTrace();
};

namespace {

Points Pattern(double from, double to, double step, double loss) {
    Points points;
    for (double a = from; a <= to; a += step)
        points.append({a, loss});
    return points;
}

void SetPoints(AntennaPlot& plot, const Points& points) {
    plot.ClearElements();
    for (const Point& p : points)
        plot.AddElement(p.Angle, p.Loss);
}

// The screen position of a drawing angle at a loss on the default 0..30 dB scale.
QPointF At(const AntennaPlot& plot, double screenDegrees, double loss) {
    const double r = (30 - loss) / 30 * plot.PlotRadius();
    const double u = screenDegrees * M_PI / 180;
    return {plot.PlotCentreX() + r * std::cos(u), plot.PlotCentreY() + r * std::sin(u)};
}

} // namespace

void TestPlotScale::autoScaleChoosesTheStep_data() {
    QTest::addColumn<Points>("points");
    QTest::addColumn<double>("step");
    QTest::newRow("0 to 6 dB") << Points{{0, 0}, {10, 6}} << 3.0;
    QTest::newRow("0 to 20 dB") << Points{{0, 0}, {10, 20}} << 10.0;
    QTest::newRow("0 to 30 dB") << Points{{0, 0}, {10, 30}} << 10.0;
    QTest::newRow("0 to 31 dB") << Points{{0, 0}, {10, 31}} << 30.0;
    QTest::newRow("0 to 1.5 dB") << Points{{0, 0}, {10, 1.5}} << 0.5;
    QTest::newRow("flat") << Points{{0, 4}, {10, 4}} << 0.1;
    QTest::newRow("no points") << Points{} << 30.0;
}

void TestPlotScale::autoScaleChoosesTheStep() {
    QFETCH(Points, points);
    QFETCH(double, step);
    AntennaPlot plot;
    plot.ScaleAction(6)->trigger();
    SetPoints(plot, points);
    plot.setMinimumLoss(0);
    plot.AutoScale();
    QCOMPARE(plot.LossMajorScaleStep(), step);
    QCOMPARE(plot.LossMinorScaleStep(), step / 3);
    QCOMPARE(plot.MaximumLoss(), 3 * step);
    QCOMPARE(plot.MinimumLoss(), 0.0);
    QVERIFY(plot.ScaleAction(0)->isChecked());
    QVERIFY(!plot.ScaleAction(6)->isChecked());
}

// Black rings at 0, 10 and 20 dB, grey dotted ones between, spokes from the
// 20 dB ring out.
void TestPlotScale::defaultScale() {
    AntennaPlot plot;
    plot.DrawScale();
    const QImage image = plot.PlotImage();
    const double R = plot.PlotRadius();
    QCOMPARE(plot.LossRange(), 30.0);
    const QColor grey = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    // Along the 45 degree diagonal, clear of the labels and the spokes.
    for (const double loss : {0.0, 10.0, 20.0})
        QVERIFY2(ColourNear(image, At(plot, 45, loss), Qt::black), qPrintable(QString::number(loss)));
    for (const double loss : {5.0, 15.0, 25.0})
        QVERIFY2(ColourNear(image, At(plot, 40, loss), grey, 2), qPrintable(QString::number(loss)));
    // The major spoke straight down reaches the rim and stops at the 20 dB ring.
    QVERIFY(ColourNear(image, At(plot, 90, 2.5), Qt::black, 0));
    QVERIFY(ColourNear(image, At(plot, 90, 18), Qt::black, 0));
    QVERIFY(!ColourNear(image, At(plot, 90, 25), Qt::black, 0));
    // The centre dot.
    QCOMPARE(image.pixelColor(QPointF(plot.PlotCentreX() + 1, plot.PlotCentreY()).toPoint()),
             QColor(Qt::black));
    Q_UNUSED(R);
}

void TestPlotScale::centreLossRoundsUp() {
    AntennaPlot plot;
    plot.setMaximumLoss(25);
    SetPoints(plot, Pattern(0, 350, 10, 10));
    plot.PlotElements();
    QCOMPARE(plot.LossRange(), 30.0);
    // A trace of loss 10 lies at 15/25 of the radius.
    const QPointF top(plot.PlotCentreX(), plot.PlotCentreY() - 15.0 / 25 * plot.PlotRadius());
    QVERIFY(ColourNear(plot.PlotImage(), top, Qt::red));
}

void TestPlotScale::tracePointsLieWhereTheirAngleSays_data() {
    QTest::addColumn<int>("plane");
    QTest::addColumn<double>("direction");
    QTest::addColumn<Points>("points");
    QTest::addColumn<double>("screen"); // screen angle of the marked point, clockwise from the right
    QTest::addColumn<double>("loss");
    // A pattern 0 dB at one angle and 20 dB elsewhere: its tip shows where that angle lies.
    Points h = Pattern(0, 350, 10, 20);
    h[0].Loss = 0;
    QTest::newRow("horizontal 0 is up") << 1 << 0.0 << h << -90.0 << 0.0;
    Points east = Pattern(0, 350, 10, 20);
    east[9].Loss = 0;
    QTest::newRow("horizontal 90 is right") << 1 << 0.0 << east << 0.0 << 0.0;
    QTest::newRow("turned by 45") << 1 << 45.0 << h << -45.0 << 0.0;
    Points v = Pattern(-90, 90, 10, 20);
    v[9].Loss = 0;
    QTest::newRow("vertical 0 is right") << 0 << 0.0 << v << 0.0 << 0.0;
    Points up = Pattern(-90, 90, 10, 20);
    up[18].Loss = 0;
    QTest::newRow("vertical +90 is up") << 0 << 0.0 << up << -90.0 << 0.0;
    Points deep = Pattern(0, 350, 10, 10);
    deep[9].Loss = 50;
    QTest::newRow("loss beyond the scale at the centre") << 1 << 0.0 << deep << 0.0 << 27.0;
}

void TestPlotScale::tracePointsLieWhereTheirAngleSays() {
    QFETCH(int, plane);
    QFETCH(double, direction);
    QFETCH(Points, points);
    QFETCH(double, screen);
    QFETCH(double, loss);
    AntennaPlot plot;
    plot.setPlane(plane);
    plot.setDirection(direction);
    SetPoints(plot, points);
    plot.PlotElements();
    const QColor trace = plane == 1 ? QColor(Qt::red) : QColor(Qt::blue);
    QVERIFY(ColourNear(plot.PlotImage(), At(plot, screen, loss), trace));
    // Nothing of the trace on the rim opposite.
    QVERIFY(!ColourNear(plot.PlotImage(), At(plot, screen + 180, 0), trace, 2));
}

void TestPlotScale::stepwiseTakesTheNearerPoint_data() {
    QTest::addColumn<int>("plane");
    QTest::newRow("horizontal") << 1;
    QTest::newRow("vertical") << 0;
}

// From (0, 0) to (10, 10) without interpolation: 0 dB up to 5 degrees, 10 dB from 6.
void TestPlotScale::stepwiseTakesTheNearerPoint() {
    QFETCH(int, plane);
    AntennaPlot plot;
    plot.resize(600, 600);
    plot.setPlane(plane);
    plot.setLineColour(QColor(Qt::magenta));
    SetPoints(plot, {{0, 0}, {10, 10}});
    plot.PlotElements();
    // Drawing angle a lies at screen angle a - 90 (horizontal) or -a (vertical).
    const auto screen = [&](double a) { return plane == 1 ? a - 90 : -a; };
    const QImage image = plot.PlotImage();
    QVERIFY(ColourNear(image, At(plot, screen(4), 0), Qt::magenta));
    QVERIFY(!ColourNear(image, At(plot, screen(4), 10), Qt::magenta));
    QVERIFY(ColourNear(image, At(plot, screen(8), 10), Qt::magenta));
    QVERIFY(!ColourNear(image, At(plot, screen(8), 0), Qt::magenta));
}

void TestPlotScale::halfVerticalHidesTheLeft() {
    AntennaPlot plot;
    plot.setPlane(0);
    plot.setShowHalfVertical(true);
    SetPoints(plot, Pattern(-180, 170, 10, 5));
    plot.PlotElements();
    const QImage image = plot.PlotImage();
    QVERIFY(ColourNear(image, At(plot, 0, 5), Qt::blue));
    QVERIFY(!ColourNear(image, At(plot, 180, 5), Qt::blue, 2));
    QVERIFY(!ColourNear(image, At(plot, 180, 0), Qt::black, 2));
}

void TestPlotScale::onePointDrawsNothing() {
    AntennaPlot plot;
    plot.Cls();
    plot.AddElement(0, 5);
    plot.PlotElements();
    QCOMPARE(CountColour(plot.PlotImage(), Qt::white), plot.PlotImage().width() * plot.PlotImage().height());
}

// Two points half a turn apart at one loss: two arcs, not a step per degree.
void TestPlotScale::wideGapIsOneArc() {
    AntennaPlot plot;
    SetPoints(plot, {{0, 10}, {180, 10}});
    plot.PlotElements();
    const QPainterPath trace = plot.PatternTrace();
    QVERIFY2(trace.elementCount() < 40, qPrintable(QString::number(trace.elementCount())));
    // Still round: at 90 degrees it runs through the 10 dB circle.
    QVERIFY(ColourNear(plot.PlotImage(), At(plot, 0, 10), Qt::red));
    QVERIFY(ColourNear(plot.PlotImage(), At(plot, 180, 10), Qt::red));
    // Interpolating between different losses keeps the per-degree steps.
    plot.setInterpolate(true);
    SetPoints(plot, {{0, 10}, {180, 20}});
    QVERIFY(plot.PatternTrace().elementCount() > 300);
}

void TestPlotScale::scaleDrawingEndsForAnySettings_data() {
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("majorAngle");
    QTest::addColumn<double>("minorAngle");
    QTest::addColumn<QSize>("size");
    // A flat pattern autoscales to 0.3 dB, still within 0.1 dB of this minimum.
    QTest::newRow("span stays below 0.1 dB") << 0.25 << 30.0 << 10.0 << QSize(402, 290);
    QTest::newRow("zero angle steps") << 0.0 << 0.0 << 0.0 << QSize(402, 290);
    QTest::newRow("negative angle step") << 0.0 << -30.0 << 10.0 << QSize(402, 290);
    QTest::newRow("tiny angle step") << 0.0 << 1e-12 << 1e-300 << QSize(402, 290);
    QTest::newRow("no room") << 0.0 << 30.0 << 10.0 << QSize(0, 0);
}

void TestPlotScale::scaleDrawingEndsForAnySettings() {
    QFETCH(double, minimum);
    QFETCH(double, majorAngle);
    QFETCH(double, minorAngle);
    QFETCH(QSize, size);
    AntennaPlot plot;
    plot.resize(size);
    SetPoints(plot, {{0, 0.2}, {10, 0.2}});
    plot.setMinimumLoss(minimum);
    plot.setMaximumLoss(minimum);
    plot.setAngleMajorScaleStep(majorAngle);
    plot.setAngleMinorScaleStep(minorAngle);
    plot.DrawScale();
    plot.PlotElements();
    plot.AutoScale();
    QCOMPARE(plot.LossMajorScaleStep(), 0.1);
}

// A window's layout resizes its plots after they were drawn: the trace is
// drawn again at the new size; a plot cleared stays clear.
void TestPlotScale::resizeKeepsTheTrace() {
    AntennaPlot plot;
    plot.resize(200, 200);
    plot.show();
    SetPoints(plot, {{0, 0}, {90, 10}, {180, 20}, {270, 10}});
    plot.setMaximumLoss(30);
    plot.PlotElements();
    QVERIFY(CountColour(plot.PlotImage(), QColor(Qt::red)) > 100);
    plot.resize(400, 400);
    QVERIFY(CountColour(plot.PlotImage(), QColor(Qt::red)) > 100);
    QVERIFY(ColourNear(plot.PlotImage(), At(plot, -90, 0), QColor(Qt::red), 2));
    plot.DrawScale();
    plot.resize(300, 300);
    QCOMPARE(CountColour(plot.PlotImage(), QColor(Qt::red)), 0);
}

QTEST_MAIN(TestPlotScale)
#include "tst_plotscale.moc"
