/*
 * Puts two plots through the same steps, one drawing as it goes and one with its drawing held, and
 * compares the results. Each row carries its steps as a callable, so a single test body serves
 * them all.
 */
#include "controls/antenna_plot/AntennaPlot.h"

#include "ScriptedUserInterface.h"
#include "TestSupport.h"

#include <QtTest>

#include <functional>

// Steps run while the drawing is held leave, once the hold ends, the same
// picture as the steps run one by one.

using Steps = std::function<void(AntennaPlot&)>;
Q_DECLARE_METATYPE(Steps)

namespace {

void Pattern(AntennaPlot& plot) {
    // The losses jump about between 0 and 12 (0, 7, 1, 8, ...), so a point left out or misplaced
    // would alter the picture.
    for (int i = 0; i < 36; ++i)
        plot.AddElement(i * 10, (i * 7) % 13);
}

} // namespace

class TestHeldDrawing : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }
    void samePictureOnceReleased_data();
    void samePictureOnceReleased();
};

void TestHeldDrawing::samePictureOnceReleased_data() {
    QTest::addColumn<Steps>("steps");
    QTest::newRow("pattern drawn and listed") << Steps([](AntennaPlot& p) {
        p.ResetPlot();
        Pattern(p);
        p.AutoScale();
        p.PlotElements();
        p.UpdateEditList();
    });
    QTest::newRow("one point: the scale alone") << Steps([](AntennaPlot& p) {
        p.ResetPlot();
        p.AddElement(0, 3);
        p.AutoScale();
        p.PlotElements();
    });
    QTest::newRow("disabled after a pattern") << Steps([](AntennaPlot& p) {
        Pattern(p);
        p.PlotElements();
        p.setEnabled(false);
        p.ResetPlot();
    });
    // PlotElements is not called here, so the picture depends on what enabling the plot draws by
    // itself.
    QTest::newRow("enabled again") << Steps([](AntennaPlot& p) {
        p.setEnabled(false);
        Pattern(p);
        p.setEnabled(true);
    });
    QTest::newRow("cleared after a pattern") << Steps([](AntennaPlot& p) {
        Pattern(p);
        p.PlotElements();
        p.Cls();
    });
}

void TestHeldDrawing::samePictureOnceReleased() {
    QFETCH(Steps, steps);
    ScriptedUserInterface ui;
    AntennaPlot plain;
    AntennaPlot held;
    // Size and edit list are set alike before any step, since a difference there would show in the
    // images whatever the hold does.
    for (AntennaPlot* plot : {&plain, &held}) {
        plot->resize(400, 300);
        plot->setShowEditList(true);
    }
    steps(plain);
    held.HoldDrawing(true);
    steps(held);
    held.HoldDrawing(false);
    QCOMPARE(held.PlotImage(), plain.PlotImage());
    QCOMPARE(held.Text(), plain.Text());
}

QTEST_MAIN(TestHeldDrawing)
#include "tst_helddrawing.moc"
