/*
 * Drives the whole plot widget through its edit list, its text and its properties, and checks that
 * the pattern behind it follows. Text set in the list is filtered, parsed and sorted into the
 * pattern, and LossChanged reports it. Points added by code go straight to the pattern, or also to
 * the list when asked. Further tests cover storing a plot as the reference, greying it when
 * disabled, and saving its settings in a property bag that leaves out defaults.
 */
#include "controls/antenna_plot/AntennaPlot.h"

#include "TestSupport.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QtTest>

using Point = cAntennaPattern::Point;
using Points = QList<Point>;

// Each test makes its own plot, so they can run singly or in another order. The widgets are never
// shown, which matters for checks of visibility.
class TestAntennaPlot : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }
    void typingIsFilteredAndParsed_data();
    void typingIsFilteredAndParsed();
    void oneLineKeepsThePoints();
    void emptiedListHoldsNoPattern_data();
    void emptiedListHoldsNoPattern();
    void disabledListIgnoresEdits();
    void disablingGreysThePlot_data();
    void disablingGreysThePlot();
    void valueSeparatesWithSemicolons();
    void addedPointTakesTheListDecimals();
    void textRoundTrip_data();
    void textRoundTrip();
    void storeAndResetPlot();
    void propertiesRoundTrip();
    void defaultsStoreOnlyBackColor();
    void ignoredLossStepSendsNoNotice();
    void interpolateChecksTheMenuItem();
};

void TestAntennaPlot::typingIsFilteredAndParsed_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // The number of LossChanged signals for one setPlainText: two when the filter has to rewrite
    // the text, one when the text is already clean.
    QTest::addColumn<int>("events");
    QTest::addColumn<Points>("points");
    QTest::newRow("two blanks become a TAB") << "0\t1\n10  5"
                                             << "0\t1\n10\t5" << 2 << Points{{0, 1}, {10, 5}};
    QTest::newRow("letters dropped") << "0\t1x\n10\t5"
                                     << "0\t1\n10\t5" << 2 << Points{{0, 1}, {10, 5}};
    QTest::newRow("clean text") << "0\t1\n10\t5"
                                << "0\t1\n10\t5" << 1 << Points{{0, 1}, {10, 5}};
    // Only the pattern is sorted; the list keeps the lines in the order typed.
    QTest::newRow("sorted after parsing") << "20\t2\n0\t1\n10\t5"
                                          << "20\t2\n0\t1\n10\t5" << 1 << Points{{0, 1}, {10, 5}, {20, 2}};
    // The filter looks at characters and not at ranges, so the far angle stays in the list while
    // its point is left out of the pattern.
    QTest::newRow("far angle refused") << "0\t1\n99999999999\t5\n10\t2"
                                       << "0\t1\n99999999999\t5\n10\t2" << 1 << Points{{0, 1}, {10, 2}};
}

void TestAntennaPlot::typingIsFilteredAndParsed() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, events);
    QFETCH(Points, points);
    AntennaPlot plot;
    plot.setShowEditList(true);
    // Connected after the list is switched on, so that only signals caused by the typing are
    // counted.
    QSignalSpy changed(&plot, &AntennaPlot::LossChanged);
    plot.EditList()->setPlainText(typed);
    QCOMPARE(plot.EditList()->toPlainText(), shown);
    QCOMPARE(changed.count(), events);
    QCOMPARE(plot.Pattern().Elements(), points);
}

void TestAntennaPlot::oneLineKeepsThePoints() {
    AntennaPlot plot;
    plot.setShowEditList(true);
    plot.EditList()->setPlainText(QStringLiteral("0\t1\n10\t5"));
    // A single line counts as a list still being typed, so the two earlier points stay.
    plot.EditList()->setPlainText(QStringLiteral("10\t3"));
    QCOMPARE(plot.Pattern().Elements(), (Points{{0, 1}, {10, 5}}));
    // Typing at the end keeps the caret there.
    QTextCursor cursor = plot.EditList()->textCursor();
    // textCursor() returns a copy, so moving it has no effect on the list until setTextCursor
    // hands it back.
    cursor.movePosition(QTextCursor::End);
    plot.EditList()->setTextCursor(cursor);
    // The second line makes the list readable again, and the pattern is then replaced as a whole:
    // the old points at 0 and 10 do not survive beside the new ones.
    plot.EditList()->insertPlainText(QStringLiteral("\n20  6"));
    QCOMPARE(plot.EditList()->toPlainText(), QStringLiteral("10\t3\n20\t6"));
    // The filter turns two blanks into one TAB and so shortens the text by one character. The
    // caret has to follow to the new end or the next key would land in the wrong place.
    QCOMPARE(plot.EditList()->textCursor().position(), int(plot.EditList()->toPlainText().size()));
    QCOMPARE(plot.Pattern().Elements(), (Points{{10, 3}, {20, 6}}));
}

void TestAntennaPlot::emptiedListHoldsNoPattern_data() {
    QTest::addColumn<QString>("left");
    QTest::newRow("nothing") << "";
    QTest::newRow("empty lines") << "\n\n";
}

// A list emptied whole, unlike one being typed, leaves the plot without a
// pattern, and says so.
void TestAntennaPlot::emptiedListHoldsNoPattern() {
    QFETCH(QString, left);
    AntennaPlot plot;
    plot.setShowEditList(true);
    plot.EditList()->setPlainText(QStringLiteral("0\t1\n10\t5"));
    QSignalSpy changed(&plot, &AntennaPlot::LossChanged);
    plot.EditList()->setPlainText(left);
    QCOMPARE(plot.NumberElements(), 0);
    QCOMPARE(plot.value(), QString());
    QCOMPARE(plot.GetLoss(0), cAntennaPattern::NoValue);
    // At least one notice is needed; the exact number is left open, as it may differ between the
    // rows.
    QVERIFY(changed.count() >= 1);
}

void TestAntennaPlot::disabledListIgnoresEdits() {
    AntennaPlot plot;
    plot.setEnabled(false);
    QSignalSpy changed(&plot, &AntennaPlot::LossChanged);
    // A disabled text edit still takes text set by code, so it is the plot that has to ignore the
    // change. The double blank would otherwise be filtered as well.
    plot.EditList()->setPlainText(QStringLiteral("0  1\n10\t5"));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(plot.NumberElements(), 0);
    // The list shows its disabled state by taking the plot's back colour as its base, and goes
    // back to white when enabled.
    QCOMPARE(plot.EditList()->palette().color(QPalette::Base), plot.BackColor());
    plot.setEnabled(true);
    QCOMPARE(plot.EditList()->palette().color(QPalette::Base), QColor(Qt::white));
}

// Embedded in a window, the plot is disabled through QWidget as well as
// through its own property; every way greys the list.
void TestAntennaPlot::disablingGreysThePlot_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("own property") << 0;
    QTest::newRow("QWidget::setEnabled") << 1;
    QTest::newRow("disabled parent") << 2;
}

void TestAntennaPlot::disablingGreysThePlot() {
    QFETCH(int, way);
    QWidget parent;
    // The parent owns the plot and deletes it at the end of the test.
    auto* plot = new AntennaPlot(&parent);
    const auto setEnabled = [&](bool enabled) {
        if (way == 0) plot->setEnabled(enabled);
        // QWidget::setEnabled is not virtual, so the cast bypasses the plot's own setter, as a
        // caller holding only a QWidget pointer would.
        if (way == 1) static_cast<QWidget*>(plot)->setEnabled(enabled);
        if (way == 2) parent.setEnabled(enabled);
    };
    setEnabled(false);
    QVERIFY(!plot->EditList()->isEnabled());
    QCOMPARE(plot->EditList()->palette().color(QPalette::Base), plot->BackColor());
    // Enabled() tells the plot's own setting. It stays true when only the parent is disabled,
    // although the list is greyed then too.
    QCOMPARE(plot->Enabled(), way == 2);
    setEnabled(true);
    QVERIFY(plot->Enabled());
    QCOMPARE(plot->EditList()->palette().color(QPalette::Base), QColor(Qt::white));
}

void TestAntennaPlot::valueSeparatesWithSemicolons() {
    AntennaPlot plot;
    for (int i = 0; i < 36; ++i)
        plot.AddElement(i * 10, i == 1 ? 3 : 0);
    // With no arguments the values are separated by semicolons and have no decimals. 36 values
    // need 35 separators.
    const QString value = plot.value();
    QVERIFY(value.startsWith(QStringLiteral("[0;3;0;")));
    QCOMPARE(value.count(u';'), 35);
}

void TestAntennaPlot::addedPointTakesTheListDecimals() {
    AntennaPlot plot;
    plot.setShowEditList(true);
    // With true the point also goes to the list and is stored as the list shows it: 12.4 and 3.46
    // become 12 and 3 with no decimals. Text() joins the list's lines with a bar.
    plot.AddElement(0, 0, true);
    plot.AddElement(12.4, 3.46, true);
    QCOMPARE(plot.Pattern().Elements(), (Points{{0, 0}, {12, 3}}));
    QCOMPARE(plot.Text(), QStringLiteral("0\t0|12\t3"));
    // Without the list update the point is kept as given.
    plot.AddElement(20, 1.25);
    QCOMPARE(plot.Pattern().Elements().last(), (Point{20, 1.25}));
    // Angle 10 is past the midpoint between 0 and 12, so it takes the loss 3 of the point at 12.
    // The 1.25 at 20 is written as 1.
    QCOMPARE(plot.value(QStringLiteral(",")).left(7), QStringLiteral("[0,3,1,"));
}

void TestAntennaPlot::textRoundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("read");
    QTest::addColumn<Points>("points");
    QTest::newRow("as written") << "0\t0|10\t5"
                                << "0\t0|10\t5" << Points{{0, 0}, {10, 5}};
    // The text reads back in the order given while the pattern behind it is sorted by angle.
    QTest::newRow("out of order keeps every point") << "10\t5|0\t0|20\t1"
                                                    << "10\t5|0\t0|20\t1" << Points{{0, 0}, {10, 5}, {20, 1}};
    QTest::newRow("filtered") << "0 0|10  5"
                              << "0\t0|10\t5" << Points{{0, 0}, {10, 5}};
}

void TestAntennaPlot::textRoundTrip() {
    QFETCH(QString, text);
    QFETCH(QString, read);
    QFETCH(Points, points);
    AntennaPlot plot;
    plot.setText(text);
    QCOMPARE(plot.Text(), read);
    QCOMPARE(plot.Pattern().Elements(), points);
    // A pasted pattern reads back at every one of its angles.
    for (const Point& p : points)
        QCOMPARE(plot.GetLoss(p.Angle), p.Loss);
}

void TestAntennaPlot::storeAndResetPlot() {
    AntennaPlot plot;
    plot.setShowEditList(true);
    plot.setTitle(QStringLiteral("first"));
    plot.setDirection(30);
    plot.setText(QStringLiteral("0\t1|10\t2"));
    // Storing moves the points to the reference, turned by the direction: 0 and 10 become 30 and
    // 40. The points, direction, title and list are then cleared for the next pattern.
    plot.StorePlot();
    QCOMPARE(plot.NumberElements(), 0);
    QCOMPARE(plot.Pattern().Reference(), (Points{{30, 1}, {40, 2}}));
    QCOMPARE(plot.Pattern().ReferenceTitle(), QStringLiteral("first"));
    QCOMPARE(plot.Direction(), 0.0);
    QCOMPARE(plot.Title(), QString());
    QCOMPARE(plot.Text(), QString());
    // A single point keeps the old reference but takes the title.
    plot.AddElement(5, 5);
    plot.setTitle(QStringLiteral("second"));
    plot.StorePlot();
    QCOMPARE(plot.Pattern().NumberReference(), 2);
    QCOMPARE(plot.Pattern().ReferenceTitle(), QStringLiteral("second"));
    // Resetting, unlike storing, also drops the reference and its title.
    plot.ResetPlot();
    QCOMPARE(plot.Pattern().NumberReference(), 0);
    QCOMPARE(plot.Pattern().ReferenceTitle(), QString());
}

void TestAntennaPlot::propertiesRoundTrip() {
    // Each setter gets a value other than the default, since a default would not be stored. The 21
    // calls therefore give the 21 keys checked below; a new stored property needs a call here and
    // a higher count.
    AntennaPlot saved;
    saved.setPlane(0);
    saved.setMaximumLoss(40);
    saved.setMinimumLoss(-10);
    saved.setLossDecimalPlaces(2);
    saved.setLossMajorScaleStep(3);
    saved.setLossMinorScaleStep(1);
    saved.setAngleMajorScaleStep(45);
    saved.setAngleMinorScaleStep(5);
    saved.setTitle(QStringLiteral("Title"));
    saved.setEditListTooltip(QStringLiteral("Azimuth <SPACE> loss <CTRL> + <ENTER>"));
    saved.setPlotTooltip(QStringLiteral("plot"));
    saved.setShowEditList(true);
    saved.setShowUnits(false);
    saved.setShowCursor(false);
    saved.setEnabled(false);
    saved.setShowGain(true);
    saved.setDirection(12.5);
    saved.setShowHalfVertical(true);
    saved.setLineColour(QColor(10, 20, 30));
    saved.setBackColor(QColor(200, 100, 50));
    saved.setInterpolate(true);
    const QVariantMap bag = saved.WriteProperties();
    QCOMPARE(bag.size(), 21);

    AntennaPlot read;
    read.ReadProperties(bag);
    QCOMPARE(read.WriteProperties(), bag);
    // Comparing bags alone would miss a property that is read and written wrongly in the same way,
    // so some values are also checked through their getters.
    QCOMPARE(read.MinimumLoss(), -10.0);
    QCOMPARE(read.AngleMajorScaleStep(), 45.0);
    QCOMPARE(read.LineColour(), std::optional<QColor>(QColor(10, 20, 30)));
    QCOMPARE(read.BackColor(), QColor(200, 100, 50));
    QVERIFY(!read.Enabled());
    QVERIFY(read.InterpolateAction()->isChecked());
    // The plot is never shown, so isVisible() would be false in any case. isVisibleTo asks whether
    // the list would show along with its plot.
    QVERIFY(read.EditList()->isVisibleTo(&read));

    // Reading a bag without the keys puts the defaults back.
    read.ReadProperties({{QStringLiteral("BackColor"), bag.value(QStringLiteral("BackColor"))}});
    QCOMPARE(read.WriteProperties().keys(), QStringList{QStringLiteral("BackColor")});
    QCOMPARE(read.AngleMajorScaleStep(), 30.0);
    QCOMPARE(read.LineColour(), std::nullopt);
}

void TestAntennaPlot::defaultsStoreOnlyBackColor() {
    AntennaPlot plot;
    const QVariantMap bag = plot.WriteProperties();
    QCOMPARE(bag.keys(), QStringList{QStringLiteral("BackColor")});
    // 30 is already the default, so setting it explicitly adds no key.
    plot.setAngleMajorScaleStep(30);
    QCOMPARE(plot.WriteProperties().size(), 1);
}

void TestAntennaPlot::ignoredLossStepSendsNoNotice() {
    AntennaPlot plot;
    QSignalSpy notices(&plot, &AntennaPlot::PropertyChanged);
    // Loss steps have to be above zero. 0 and -1 are dropped without a notice, and the defaults of
    // 10 and 5 stay.
    plot.setLossMajorScaleStep(0);
    plot.setLossMinorScaleStep(-1);
    QCOMPARE(plot.LossMajorScaleStep(), 10.0);
    QCOMPARE(plot.LossMinorScaleStep(), 5.0);
    QCOMPARE(notices.count(), 0);
    // An accepted change shows that the spy does hear notices, whose first argument is the
    // property's name.
    plot.setAngleMajorScaleStep(45);
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.first().first().toString(), QStringLiteral("AngleMajorScaleStep"));
}

void TestAntennaPlot::interpolateChecksTheMenuItem() {
    AntennaPlot plot;
    plot.AddElement(0, 0);
    plot.AddElement(10, 10);
    plot.setInterpolate(true);
    QVERIFY(plot.InterpolateAction()->isChecked());
    QCOMPARE(plot.GetLoss(5), 5.0);
    plot.setInterpolate(false);
    QVERIFY(!plot.InterpolateAction()->isChecked());
    // Without interpolation the midpoint between 0 and 10 takes the lower point's loss, so 5 drops
    // to 0.
    QCOMPARE(plot.GetLoss(5), 0.0);
}

QTEST_MAIN(TestAntennaPlot)
#include "tst_antennaplot.moc"
