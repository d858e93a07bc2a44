/*
 * Checks how a drawn pattern is compared with a stored reference: the RMS figure, the pass
 * verdict, the beep count and the red RMS text. Most cases run through one helper that loads a
 * pattern, stores it as the reference, loads a second pattern and draws it, and the results are
 * read after that draw. The last test stores a reference without drawing and looks up single
 * losses by bearing.
 */
#include "controls/antenna_plot/AntennaPlot.h"

#include "PlotImageProbe.h"
#include "ScriptedUserInterface.h"
#include "TestSupport.h"

#include <QtTest>

using Point = cAntennaPattern::Point;
using Points = QList<Point>;

class TestPlotReference : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }
    void comparison_data();
    void comparison();
    void bearingsCompareModulo360();
    void nothingComparedShowsNoRms();
    void beepsOnlyWhereBothHaveAValue();
    void referenceLoss_data();
    void referenceLoss();
};

namespace {

// Losses at 0, 10, ..., 350 (or -90..90 for the vertical plane) from a
// small whole-number shape, shifted by offset.
Points Shape(double offset, int plane = 1) {
    Points points;
    const int from = plane == 1 ? 0 : -90;
    const int to = plane == 1 ? 350 : 90;
    // The 40 keeps the left side of % positive for negative angles: at -90 it is (-9 + 40) % 7 =
    // 3, so the loss is 6 plus offset. Horizontal gives 36 points, vertical 19.
    for (int a = from; a <= to; a += 10)
        points.append({double(a), (a / 10 + 40) % 7 * 2 + offset});
    return points;
}

void SetPoints(AntennaPlot& plot, const Points& points) {
    // Clearing first keeps the points of an earlier call out of the new pattern; a stored
    // reference survives it, which Compare relies on.
    plot.ClearElements();
    for (const Point& p : points)
        plot.AddElement(p.Angle, p.Loss);
}

// Keeps reference as the reference at the direction, then draws current.
void Compare(AntennaPlot& plot, const Points& reference, const Points& current, double direction = 0) {
    plot.setDirection(direction);
    SetPoints(plot, reference);
    // Must come before the second SetPoints, which replaces the points that are to become the
    // reference.
    plot.StorePlot();
    plot.setDirection(direction);
    SetPoints(plot, current);
    plot.PlotElements();
}

// Red pixels in the right half of the title band, where the RMS stands.
int RedInRmsCorner(const AntennaPlot& plot) {
    const QImage image = plot.PlotImage();
    // The top tenth of the right half: a 400 by 400 image gives a corner 200 wide and 40 high.
    const QRect corner(image.width() / 2, 0, image.width() / 2, image.height() / 10);
    return CountColour(image.copy(corner), Qt::red);
}

} // namespace

void TestPlotReference::comparison_data() {
    QTest::addColumn<int>("plane");
    QTest::addColumn<Points>("current");
    QTest::addColumn<QString>("rms");
    QTest::addColumn<bool>("passed");
    QTest::addColumn<int>("beeps");
    QTest::newRow("same pattern") << 1 << Shape(0) << "0.00" << true << 0;
    QTest::newRow("1 dB weaker") << 1 << Shape(1) << "1.00" << false << 1;
    // Beep and verdict are separate: 0.4 dB weaker beeps once and still passes.
    QTest::newRow("0.4 dB weaker") << 1 << Shape(0.4) << "0.40" << true << 1;
    // The RMS carries no sign, so a lower loss also reads 2.00, yet a stronger pattern passes
    // without a beep.
    QTest::newRow("2 dB stronger") << 1 << Shape(-2) << "2.00" << true << 0;
    QTest::newRow("vertical, 1 dB weaker") << 0 << Shape(1, 0) << "1.00" << false << 1;
    // Both cut down to 3.1 dB.
    QTest::newRow("cut to 0.1 dB") << 1 << Points{{0, 3.19}, {350, 3.19}} << "0.00" << true << 0;
}

void TestPlotReference::comparison() {
    QFETCH(int, plane);
    QFETCH(Points, current);
    QFETCH(QString, rms);
    QFETCH(bool, passed);
    QFETCH(int, beeps);
    ScriptedUserInterface ui;
    AntennaPlot plot;
    plot.setPlane(plane);
    // A horizontal trace is red by default, so another colour keeps it out of the red pixels
    // counted for the RMS text.
    plot.setLineColour(QColor(Qt::magenta));
    // The two-point row is recognised by its size and gets a 3.10 dB reference; the other rows use
    // the unshifted shape of their plane.
    const Points reference = current.size() == 2 ? Points{{0, 3.10}, {350, 3.10}} : Shape(0, plane);
    Compare(plot, reference, current);
    QVERIFY(plot.ReferenceRMS());
    QCOMPARE(QString::number(*plot.ReferenceRMS(), 'f', 2), rms);
    QCOMPARE(plot.ReferencePassed(), passed);
    QCOMPARE(ui.Beeps, beeps);
    QCOMPARE(RedInRmsCorner(plot) > 0, !passed);
}

// The reference keeps its angles turned by 30 degrees (30..380); the
// bearings 0..20 lie at 360..380 and are compared like the others.
void TestPlotReference::bearingsCompareModulo360() {
    ScriptedUserInterface ui;
    AntennaPlot plot;
    Points current = Shape(0);
    for (Point& p : current)
        if (p.Angle >= 330) p.Loss += 2;
    Compare(plot, Shape(0), current, 30);
    // 2 dB at the bearings 356..359 and 0..20, out of 351 compared.
    QVERIFY(plot.ReferenceRMS());
    // Bearings 21..29 have no value, leaving 351; 4 + 21 = 25 of them differ by 2 dB, so the RMS
    // is sqrt(25 * 4 / 351) = 0.53.
    QCOMPARE(QString::number(*plot.ReferenceRMS(), 'f', 2), QStringLiteral("0.53"));
    QVERIFY(!plot.ReferencePassed());
}

void TestPlotReference::nothingComparedShowsNoRms() {
    ScriptedUserInterface ui;
    AntennaPlot plot;
    Compare(plot, Shape(0), Shape(1));
    QVERIFY(plot.ReferenceRMS());
    QVERIFY(RedInRmsCorner(plot) > 0);
    // A pattern the reference does not overlap: no figure, neither old nor new.
    Compare(plot, {{0, 5}, {90, 5}}, {{180, 5}, {270, 5}});
    QCOMPARE(plot.Pattern().NumberReference(), 2);
    QCOMPARE(plot.ReferenceRMS(), std::nullopt);
    // The new trace runs from 180 to 270, the lower left of the plot, so its red stays out of the
    // corner.
    QCOMPARE(RedInRmsCorner(plot), 0);
    // The count runs over both comparisons: the single beep is from the first, 1 dB weaker one.
    QCOMPARE(ui.Beeps, 1);
}

// Weaker only where the reference gives nothing: no beep.
void TestPlotReference::beepsOnlyWhereBothHaveAValue() {
    ScriptedUserInterface ui;
    AntennaPlot plot;
    Points current;
    for (int a = 0; a <= 350; a += 10)
        current.append({double(a), a >= 150 && a <= 300 ? 20.0 : 10.0});
    // The reference covers only 0..90, where both losses are 10; the 20 dB stretch lies outside
    // it.
    Compare(plot, {{0, 10}, {90, 10}}, current);
    QCOMPARE(ui.Beeps, 0);
    QCOMPARE(QString::number(*plot.ReferenceRMS(), 'f', 2), QStringLiteral("0.00"));
}

void TestPlotReference::referenceLoss_data() {
    QTest::addColumn<double>("direction");
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("loss");
    // Reference losses: the element angle / 10.
    QTest::newRow("on a point") << 0.0 << 20.0 << 2.0;
    QTest::newRow("nearer point, midpoint takes the lower") << 0.0 << 25.0 << 2.0;
    QTest::newRow("370 reads 10") << 0.0 << 370.0 << 1.0;
    // The gap from 350 round to 0 is not bridged, and -9999 stands for no value.
    QTest::newRow("past the last point") << 0.0 << 355.0 << -9999.0;
    QTest::newRow("-5 is 355") << 0.0 << -5.0 << -9999.0;
    QTest::newRow("-350 is 10") << 0.0 << -350.0 << 1.0;
    // 5 - 30 = -25, which is 335; that is midway between 330 and 340, so the lower point gives 33.
    QTest::newRow("turned, bearing 5 is 335") << 30.0 << 5.0 << 33.0;
    QTest::newRow("turned, bearing 25 has none") << 30.0 << 25.0 << -9999.0;
}

void TestPlotReference::referenceLoss() {
    QFETCH(double, direction);
    QFETCH(double, angle);
    QFETCH(double, loss);
    AntennaPlot plot;
    Points points;
    for (int a = 0; a <= 350; a += 10)
        points.append({double(a), a / 10.0});
    // Set before StorePlot, because the reference keeps its angles already turned by the
    // direction.
    plot.setDirection(direction);
    SetPoints(plot, points);
    plot.StorePlot();
    QCOMPARE(plot.GetReferenceLoss(angle), loss);
}

QTEST_MAIN(TestPlotReference)
#include "tst_plotreference.moc"
