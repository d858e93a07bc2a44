/*
 * Sends synthetic mouse, wheel and key events to an AntennaPlot and triggers its menu actions,
 * then checks what the user would notice: the read-out, the MouseMove signal, the image, the scale
 * and the clipboard. Small helpers fill the pattern, turn a bearing on the screen into a position
 * and deliver the event. Delivery is direct, so the effects can be checked on the next line
 * without running an event loop. Several tests keep a copy of the plot image and compare it with a
 * later one to see whether something was drawn or removed.
 */
#include "controls/antenna_plot/AntennaPlot.h"

#include "ScriptedUserInterface.h"
#include "TestSupport.h"

#include <QAction>
#include <QClipboard>
#include <QFrame>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

using Point = cAntennaPattern::Point;
using Points = QList<Point>;

class TestPlotInteraction : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }
    void readout_data();
    void readout();
    void noValueRaisesTheEventOnly();
    void noEventWithoutAPattern();
    void markerIsRedrawnNotAdded();
    void scaleItems_data();
    void scaleItems();
    void rightClickChecksTheNearestStep();
    void wheelSteps_data();
    void wheelSteps();
    void copyWithAndWithoutCursor();
    void interpolateItemToggles();
    void ctrlKeys_data();
    void ctrlKeys();
};

namespace {

// Clearing first lets a test call this twice on one plot, as readout does to replace the points
// after storing a reference. The redraw comes last so that the image shows the complete pattern.
void SetPoints(AntennaPlot& plot, const Points& points) {
    plot.ClearElements();
    for (const Point& p : points)
        plot.AddElement(p.Angle, p.Loss);
    plot.PlotElements();
}

// Both ends are included: 0 to 350 gives 36 points, with no second point at 360.
Points Flat(int from, int to, double loss) {
    Points points;
    for (int a = from; a <= to; a += 10)
        points.append({double(a), loss});
    return points;
}

// The plot position at the screen bearing (clockwise from straight up) and
// distance from the centre, in the plot's inner pixels.
QPointF Toward(const AntennaPlot& plot, double bearing, double distance = 60) {
    // Sine goes to x and minus cosine to y because bearings start at the top and screen y grows
    // downwards. Bearing 90 at distance 60 is 60 pixels to the right of the centre.
    const double t = bearing * M_PI / 180;
    return {plot.PlotCentreX() + distance * std::sin(t), plot.PlotCentreY() - distance * std::cos(t)};
}

void Move(AntennaPlot& plot, QPointF inner) {
    auto* surface = qobject_cast<QFrame*>(plot.PlotSurface());
    // Plot positions count from inside the frame, while mouse events use the widget's own
    // coordinates, so the width of the border is added. Without it the bearing would be slightly
    // off. The surface must be a QFrame, otherwise the cast gives null.
    const QPointF local = inner + QPointF(surface->contentsRect().topLeft());
    QMouseEvent event(QEvent::MouseMove, local, surface->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &event);
}

void Wheel(AntennaPlot& plot, int delta) {
    // Goes to the plot itself, not to its surface. The vertical angle delta carries the step, 120
    // for one notch away from the user, and the pixel delta stays empty.
    QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&plot, &event);
}

// Gives -1 if no item is checked. Comparing the result with one item therefore also proves that
// the other eight are unchecked.
int CheckedScaleItem(const AntennaPlot& plot) {
    int found = -1;
    for (int i = 0; i <= 8; ++i) {
        if (!plot.ScaleAction(i)->isChecked()) continue;
        if (found >= 0) return -2; // more than one
        found = i;
    }
    return found;
}

} // namespace

// The bearing is where the mouse goes, clockwise from the top. Plane 1 shows it as it is, except
// that 0 reads as 360. Plane 0 has 0 on the right and counts upwards as positive, so the shown
// angle is 90 minus the bearing: 120 gives -30.
void TestPlotInteraction::readout_data() {
    QTest::addColumn<int>("plane");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("gain");
    QTest::addColumn<double>("loss");
    QTest::addColumn<bool>("reference");
    QTest::addColumn<double>("bearing");
    QTest::addColumn<QString>("angleText");
    QTest::addColumn<QString>("lossText");
    QTest::newRow("loss 3.45 to one decimal") << 1 << 1 << false << 3.45 << false << 45.0 << "+045 °"
                                              << "+3.5 dB";
    // A gain is the loss with its sign turned, so a negative loss shows with a plus.
    QTest::newRow("as a gain") << 1 << 1 << true << 3.45 << false << 45.0 << "+045 °"
                               << "-3.5 dB";
    QTest::newRow("negative loss as a gain") << 1 << 1 << true << -2.0 << false << 90.0 << "+090 °"
                                             << "+2.0 dB";
    QTest::newRow("straight up is 360") << 1 << 0 << false << 3.45 << false << 0.0 << "+360 °"
                                        << "+3 dB";
    // The stored plot has a loss of 5, which follows in brackets after the current loss of 3.
    QTest::newRow("with a reference") << 1 << 0 << false << 3.0 << true << 180.0 << "+180 °"
                                      << "+3 dB (+5 dB)";
    QTest::newRow("vertical, right is 0") << 0 << 0 << false << 4.0 << false << 90.0 << "+000 °"
                                          << "+4 dB";
    QTest::newRow("vertical, down is -90") << 0 << 0 << false << 4.0 << false << 180.0 << "-090 °"
                                           << "+4 dB";
    QTest::newRow("vertical, 30 below") << 0 << 0 << false << 4.0 << false << 120.0 << "-030 °"
                                        << "+4 dB";
}

void TestPlotInteraction::readout() {
    QFETCH(int, plane);
    QFETCH(int, decimals);
    QFETCH(bool, gain);
    QFETCH(double, loss);
    QFETCH(bool, reference);
    QFETCH(double, bearing);
    QFETCH(QString, angleText);
    QFETCH(QString, lossText);
    AntennaPlot plot;
    plot.setPlane(plane);
    plot.setLossDecimalPlaces(decimals);
    plot.setShowGain(gain);
    // A vertical pattern runs from -180 to 170 and a horizontal one from 0 to 350.
    const int from = plane == 1 ? 0 : -180;
    // The reference must be stored before the real points are set, because SetPoints clears the
    // pattern that StorePlot works on.
    if (reference) {
        SetPoints(plot, Flat(0, 350, 5));
        plot.StorePlot();
    }
    SetPoints(plot, Flat(from, from + 350, loss));
    // Created after the setup, so it counts the signals of this one move.
    QSignalSpy moves(&plot, &AntennaPlot::MouseMove);
    Move(plot, Toward(plot, bearing));
    QCOMPARE(plot.ReadoutAngleText(), angleText);
    QCOMPARE(plot.ReadoutLossText(), lossText);
    QCOMPARE(moves.count(), 1);
    // The sixth argument is the loss as stored. It stays 3.45 even where the read-out shows a gain
    // of -3.5.
    QCOMPARE(moves.first().at(5).toDouble(), loss);
}

// A pattern given at 0, 10, ..., 350 has nothing at 355: the event comes,
// the read-out stays.
void TestPlotInteraction::noValueRaisesTheEventOnly() {
    AntennaPlot plot;
    SetPoints(plot, Flat(0, 350, 3));
    // Leaves a read-out and a marker at 45 degrees, which the second move must not change.
    Move(plot, Toward(plot, 45));
    const QImage before = plot.PlotImage();
    QSignalSpy moves(&plot, &AntennaPlot::MouseMove);
    Move(plot, Toward(plot, 355, 100));
    QCOMPARE(moves.count(), 1);
    // The angle has been through sine and cosine on its way to a screen position, so it is
    // compared with a tolerance.
    QVERIFY(std::fabs(moves.first().at(4).toDouble() - 355) < 1e-9);
    QCOMPARE(moves.first().at(5).toDouble(), -9999.0);
    QCOMPARE(plot.ReadoutAngleText(), QStringLiteral("+045 °"));
    QCOMPARE(plot.PlotImage(), before);
}

void TestPlotInteraction::noEventWithoutAPattern() {
    AntennaPlot plot;
    QSignalSpy moves(&plot, &AntennaPlot::MouseMove);
    // One point is added without plotting, so there is no drawn pattern to read from.
    plot.AddElement(0, 1);
    Move(plot, Toward(plot, 45));
    SetPoints(plot, Flat(0, 350, 3));
    // Now the pattern is complete, but the plot is disabled. The count of 0 below covers this move
    // and the one before.
    plot.setEnabled(false);
    Move(plot, Toward(plot, 45));
    QCOMPARE(moves.count(), 0);
    QVERIFY(plot.ReadoutAngleText().isEmpty());
}

void TestPlotInteraction::markerIsRedrawnNotAdded() {
    AntennaPlot plot;
    SetPoints(plot, Flat(0, 350, 15));
    const QImage clean = plot.PlotImage();
    Move(plot, Toward(plot, 60));
    const QImage once = plot.PlotImage();
    // The marker sits on the 15 dB circle, half way out.
    const QPoint marker = Toward(plot, 60, plot.PlotRadius() / 2 + 3).toPoint();
    // The probe is 3 pixels outside that circle, where the marker still covers the image.
    QVERIFY(once.pixelColor(marker) != clean.pixelColor(marker));
    // A second move to the same place must give the identical image, and so must a detour over 200
    // degrees, which shows that the old marker is removed before a new one is drawn.
    Move(plot, Toward(plot, 60));
    QCOMPARE(plot.PlotImage(), once);
    Move(plot, Toward(plot, 200));
    Move(plot, Toward(plot, 60));
    QCOMPARE(plot.PlotImage(), once);
    // A double click redraws without read-out and marker.
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(plot.PlotSurface(), &click);
    QCOMPARE(plot.PlotImage(), clean);
}

void TestPlotInteraction::scaleItems_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("checked");
    // Autoscale picks a step of 3 for losses from 0 to 6, so the scale reaches 9. The other rows
    // set the step named by the item.
    QTest::newRow("autoscale") << 0 << 3.0 << 0;
    QTest::newRow("0.1 dB") << 1 << 0.1 << 1;
    QTest::newRow("1 dB") << 4 << 1.0 << 4;
    QTest::newRow("30 dB") << 8 << 30.0 << 8;
}

void TestPlotInteraction::scaleItems() {
    QFETCH(int, item);
    QFETCH(double, step);
    QFETCH(int, checked);
    AntennaPlot plot;
    SetPoints(plot, {{0, 0}, {10, 6}});
    // With the minimum at 0, the maximum and the range are the same number, three major steps.
    plot.setMinimumLoss(0);
    plot.ScaleAction(item)->trigger();
    QCOMPARE(plot.LossMajorScaleStep(), step);
    // A major step is divided into three minor ones: the 30 dB item gives minor steps of 10 and a
    // maximum of 90.
    QCOMPARE(plot.LossMinorScaleStep(), step / 3);
    QCOMPARE(plot.MaximumLoss(), 3 * step);
    QCOMPARE(plot.LossRange(), 3 * step);
    QCOMPARE(CheckedScaleItem(plot), checked);
}

void TestPlotInteraction::rightClickChecksTheNearestStep() {
    AntennaPlot plot;
    // Leaves another item checked, which the right click must uncheck.
    plot.ScaleAction(7)->trigger();
    // No item stands for 2 dB. It is 1 dB away from both the 1 dB and the 3 dB item, and the test
    // expects 3 dB, which is item 5.
    plot.setLossMajorScaleStep(2);
    auto* surface = plot.PlotSurface();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), surface->mapToGlobal(QPointF(20, 20)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &press);
    QCOMPARE(plot.ScaleAction(5)->text(), QStringLiteral("3 dB"));
    QCOMPARE(CheckedScaleItem(plot), 5);
    QVERIFY(plot.PopupMenu()->isVisible());
    // Closes the menu so that it does not stay open during the tests that follow.
    plot.PopupMenu()->close();
}

void TestPlotInteraction::wheelSteps_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("item");
    // From autoscale both directions lead to item 1. Otherwise a step away goes to the next larger
    // item and a step towards to the next smaller one, and the ends 1 and 8 hold.
    QTest::newRow("away from autoscale") << 0 << 120 << 1;
    QTest::newRow("towards from autoscale") << 0 << -120 << 1;
    QTest::newRow("towards on 0.1 dB stays") << 1 << -120 << 1;
    QTest::newRow("away on 30 dB stays") << 8 << 120 << 8;
    QTest::newRow("away on 3 dB") << 5 << 120 << 6;
    QTest::newRow("towards on 3 dB") << 5 << -120 << 4;
}

void TestPlotInteraction::wheelSteps() {
    QFETCH(int, start);
    QFETCH(int, delta);
    QFETCH(int, item);
    AntennaPlot plot;
    SetPoints(plot, Flat(0, 350, 3));
    plot.ScaleAction(start)->trigger();
    Wheel(plot, delta);
    QCOMPARE(CheckedScaleItem(plot), item);
    const double steps[] = {0.1, 0.3, 0.5, 1, 3, 5, 10, 30};
    // Item 0 is autoscale and has no fixed step, so the table starts at item 1. No row expects
    // item 0, which keeps the index from going negative.
    QCOMPARE(plot.LossMajorScaleStep(), steps[item - 1]);
}

void TestPlotInteraction::copyWithAndWithoutCursor() {
    AntennaPlot plot;
    SetPoints(plot, Flat(0, 350, 6));
    const QImage clean = plot.PlotImage();
    Move(plot, Toward(plot, 100));
    const QImage withCursor = plot.PlotImage();
    // Without this check the test would pass even if the cursor were not drawn, as both copies
    // would then be the same.
    QVERIFY(withCursor != clean);
    plot.CopyPlotAction(0)->trigger();
    // Images in different formats do not compare as equal, and the clipboard may return another
    // one, so the copy is converted first.
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), withCursor);
    plot.CopyPlotAction(1)->trigger();
    // The cursor is still on the plot at this point; only the copied image leaves it out.
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), clean);
}

void TestPlotInteraction::interpolateItemToggles() {
    AntennaPlot plot;
    SetPoints(plot, {{0, 0}, {10, 10}});
    plot.InterpolateAction()->trigger();
    QVERIFY(plot.Interpolate());
    // Four tenths of the way from 0 to 10 gives 4. With interpolation off, the same angle takes
    // the loss of the point at 0 degrees.
    QCOMPARE(plot.GetLoss(4), 4.0);
    plot.InterpolateAction()->trigger();
    QVERIFY(!plot.Interpolate());
    QCOMPARE(plot.GetLoss(4), 0.0);
}

void TestPlotInteraction::ctrlKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<Points>("points");
    const Points given{{0, 2}, {10, 5}};
    // Normalising subtracts the smallest loss: 2 and 5 become 0 and 3.
    QTest::newRow("Ctrl+N normalises")
        << int(Qt::Key_N) << int(Qt::ControlModifier) << Points{{0, 0}, {10, 3}};
    QTest::newRow("Ctrl+F inverts") << int(Qt::Key_F) << int(Qt::ControlModifier)
                                    << Points{{0, -2}, {10, -5}};
    // Ctrl has to be the only modifier, so Shift or Alt beside it leaves the points as given.
    QTest::newRow("Ctrl+Shift+N does nothing")
        << int(Qt::Key_N) << int(Qt::ControlModifier | Qt::ShiftModifier) << given;
    QTest::newRow("Ctrl+Alt+F does nothing")
        << int(Qt::Key_F) << int(Qt::ControlModifier | Qt::AltModifier) << given;
}

void TestPlotInteraction::ctrlKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(Points, points);
    AntennaPlot plot;
    plot.setShowEditList(true);
    // In the text a tab separates angle and loss, and a bar separates the points.
    plot.setText(QStringLiteral("0\t2|10\t5"));
    // The key goes to the edit list, the widget a user would be typing in, and the pattern of the
    // plot is checked afterwards.
    QTest::keyClick(plot.EditList(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(plot.Pattern().Elements(), points);
}

QTEST_MAIN(TestPlotInteraction)
#include "tst_plotinteraction.moc"
