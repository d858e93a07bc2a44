#include "controls/antenna_plot/AntennaPlot.h"

#include "PlotImageProbe.h"
#include "ScriptedUserInterface.h"
#include "TestSupport.h"

#include <QFrame>
#include <QtTest>

#include <cmath>

// Renders the plot offscreen and saves it as PNG, to the path in
// CORVADINE_PLOT_PNG or to antenna_plot.png beside the test program.
class TestPlotPicture : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }
    void envelopeAgainstReference();
};

// The envelope of a 10 dBi, 70 degree antenna at 500 MHz kept as the
// reference, and over it the envelope of a 12 dBi antenna of the same beam,
// drawn at the default 10 dB scale with the comparison's RMS and the cursor
// read-out of one pointer position.
void TestPlotPicture::envelopeAgainstReference() {
    ScriptedUserInterface ui;
    AntennaPlot plot;
    plot.resize(400, 400);
    QVERIFY(plot.PlotF699(12, 70, 500, 0));
    QList<cAntennaPattern::Point> wider = plot.Pattern().Elements();
    QVERIFY(plot.PlotF699(10, 70, 500, 0));
    plot.StorePlot();
    plot.setTitle(QStringLiteral("12 dBi"));
    for (const cAntennaPattern::Point& p : std::as_const(wider))
        plot.AddElement(p.Angle, p.Loss);
    plot.setLossMajorScaleStep(10);
    plot.setLossMinorScaleStep(5);
    plot.setMaximumLoss(30);
    plot.PlotElements();

    // The pointer 60 degrees east of north, half way out: read-out and marker.
    auto* surface = qobject_cast<QFrame*>(plot.PlotSurface());
    const QPointF pointer = QPointF(plot.PlotCentreX() + 0.5 * plot.PlotRadius() * std::sin(M_PI / 3),
                                    plot.PlotCentreY() - 0.5 * plot.PlotRadius() * std::cos(M_PI / 3)) +
                            QPointF(surface->contentsRect().topLeft());
    QMouseEvent move(QEvent::MouseMove, pointer, surface->mapToGlobal(pointer), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &move);
    QCOMPARE(plot.ReadoutAngleText(), QStringLiteral("+060 °"));

    QVERIFY(plot.ReferenceRMS());
    QVERIFY(*plot.ReferenceRMS() > 0);
    QVERIFY(!plot.ReferencePassed());
    const QImage image = plot.PlotImage();
    QVERIFY(CountColour(image, QColor(0, 255, 0)) > 100);
    QVERIFY(CountColour(image, QColor(Qt::red)) > 100);

    const QString path = qEnvironmentVariableIsSet("CORVADINE_PLOT_PNG")
                             ? qEnvironmentVariable("CORVADINE_PLOT_PNG")
                             : QCoreApplication::applicationDirPath() + QStringLiteral("/antenna_plot.png");
    QVERIFY(image.save(path, "PNG"));
}

QTEST_MAIN(TestPlotPicture)
#include "tst_plotpicture.moc"
