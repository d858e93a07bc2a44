/*
 * Checks how a splitter divides its rectangle between two panes, first through the static
 * arithmetic in twips, then on real widgets in pixels, at 15 twips to the pixel. Fixture supplies
 * fresh widgets, AttachObjects hands the panes to the splitter with the split, tile mode and bar,
 * and SendMouse feeds events straight into the splitter to move the bar. Qt Test runs a slot that
 * has a matching _data slot once per row. Order matters: attaching resets the percent limits, so a
 * test that narrows them for a drag has to do so afterwards.
 */
#include "TestSupport.h"
#include "app/ctlSplitterEx.h"

#include <QMouseEvent>
#include <QtTest>
#include <memory>

namespace {

// A container with a splitter of 600 x 400 px (9000 x 6000 twips) at its
// top-left corner and two sibling panes made before it, so that the splitter
// starts in front of them.
struct Fixture {
    // Owns the child widgets through Qt's parent link: destroying the container deletes them, so
    // the raw pointers below need no delete and must not be used after the fixture is gone.
    QWidget container;
    QWidget* first;
    QWidget* second;
    ctlSplitterEx* spl;

    // Creation order fixes the stacking order, so the splitter has to be made last. The container
    // is shown because Qt holds back the resize event of a hidden widget until it appears.
    explicit Fixture(const QRect& splitter = QRect(0, 0, 600, 400)) {
        container.resize(800, 600);
        first = new QWidget(&container);
        second = new QWidget(&container);
        spl = new ctlSplitterEx(&container);
        spl->setGeometry(splitter);
        container.show();
    }
};

// The event goes directly to the widget without hit testing, so positions outside it, such as -50,
// arrive too. sendEvent returns after handling, which lets a caller check the result on the next
// line.
void SendMouse(QWidget* w, QEvent::Type type, QPointF local, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent e(type, local, w->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// A point on the split axis, pixels from the splitter's edge.
QPointF AxisPoint(int tileMode, double pos) {
    // Tile mode 1 splits along x, the others along y; the fixed 50 keeps the point inside the
    // splitter on the other axis.
    return tileMode == 1 ? QPointF(pos, 50) : QPointF(50, pos);
}

} // namespace

class TestSplitter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    // Expected rectangles worked out by hand from the layout rules (twips).
    void arrangeRects_data() {
        QTest::addColumn<QRect>("control");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("tileMode");
        QTest::addColumn<int>("bar");
        QTest::addColumn<QRect>("first");
        QTest::addColumn<QRect>("second");
        // The first pane gets 80 % of 6000 = 4800, the second starts after the bar at 4900 and
        // takes the remaining 1100.
        QTest::newRow("stacked, main window values") << QRect(0, 0, 9000, 6000) << 80 << 0 << 100
                                                     << QRect(0, 0, 9000, 4800) << QRect(0, 4900, 9000, 1100);
        QTest::newRow("tile mode 2 stacks too") << QRect(0, 0, 9000, 6000) << 80 << 2 << 100
                                                << QRect(0, 0, 9000, 4800) << QRect(0, 4900, 9000, 1100);
        QTest::newRow("side by side") << QRect(0, 0, 9000, 6000) << 30 << 1 << 100 << QRect(0, 0, 2700, 6000)
                                      << QRect(2800, 0, 6200, 6000);
        // The origin shifts both panes but not the percentage: the second starts at 150 + 4500 +
        // 60 = 4710 and is 9000 - 4500 - 60 = 4440 wide.
        QTest::newRow("side by side, control off the origin")
            << QRect(150, 300, 9000, 6000) << 50 << 1 << 60 << QRect(150, 300, 4500, 6000)
            << QRect(4710, 300, 4440, 6000);
        QTest::newRow("stacked, control off the origin")
            << QRect(150, 300, 9000, 6000) << 25 << 0 << 45 << QRect(150, 300, 9000, 1500)
            << QRect(150, 1845, 9000, 4455);
        // Half of 2001 is an exact tie, which goes to the even neighbour. Rounding ties upwards
        // would pass the next row but give 1001 here.
        QTest::newRow("1000.5 rounds to even 1000")
            << QRect(0, 0, 900, 2001) << 50 << 0 << 0 << QRect(0, 0, 900, 1000) << QRect(0, 1000, 900, 1001);
        QTest::newRow("1001.5 rounds to even 1002")
            << QRect(0, 0, 900, 2003) << 50 << 0 << 0 << QRect(0, 0, 900, 1002) << QRect(0, 1002, 900, 1001);
        // 5940 + 100 passes the bottom edge by 40, and the height is expected as -40, not cut to
        // zero.
        QTest::newRow("99 percent leaves no room for the bar")
            << QRect(0, 0, 9000, 6000) << 99 << 0 << 100 << QRect(0, 0, 9000, 5940)
            << QRect(0, 6040, 9000, -40);
    }
    void arrangeRects() {
        QFETCH(QRect, control);
        QFETCH(int, percent);
        QFETCH(int, tileMode);
        QFETCH(int, bar);
        const auto r = ctlSplitterEx::ArrangeRects(control, percent, tileMode, bar);
        QFETCH(QRect, first);
        QFETCH(QRect, second);
        QCOMPARE(r.First, first);
        QCOMPARE(r.Second, second);
    }

    // Main window values on a 600 x 400 px splitter: 4800 twips = 320 px for
    // the list, the bar 100 twips, the tab strip from 4900 twips (326.67 px,
    // rounded to 327) to the bottom edge.
    void attachPlacesPanes_data() {
        QTest::addColumn<QRect>("splitter");
        QTest::addColumn<bool>("panesInside");
        QTest::addColumn<QRect>("first");
        QTest::addColumn<QRect>("second");
        QTest::newRow("siblings") << QRect(0, 0, 600, 400) << false << QRect(0, 0, 600, 320)
                                  << QRect(0, 327, 600, 73);
        // Siblings are placed in the container's coordinates, so the splitter's origin is added:
        // 20 + 326.67 rounds to 347.
        QTest::newRow("siblings, splitter moved")
            << QRect(10, 20, 600, 400) << false << QRect(10, 20, 600, 320) << QRect(10, 347, 600, 73);
        QTest::newRow("children of the splitter")
            << QRect(10, 20, 600, 400) << true << QRect(0, 0, 600, 320) << QRect(0, 327, 600, 73);
    }
    void attachPlacesPanes() {
        QFETCH(QRect, splitter);
        QFETCH(bool, panesInside);
        Fixture f(splitter);
        // Child panes are placed relative to the splitter itself, so its own position of 10, 20
        // must not show up in their geometry.
        if (panesInside) {
            f.first->setParent(f.spl);
            f.second->setParent(f.spl);
        }
        f.spl->AttachObjects(f.first, f.second, 20, 80, 0, 100, true);
        QTEST(f.first->geometry(), "first");
        QTEST(f.second->geometry(), "second");
        QCOMPARE(f.spl->SplitPercent(), 80);
    }

    void attachBringsPanesToFront() {
        Fixture f;
        // This reference and the later one name the same live list, which Qt keeps in stacking
        // order with the front widget last. The first check therefore has to run before the attach
        // changes it.
        const QObjectList& before = f.container.children();
        QVERIFY(before.indexOf(f.spl) > before.indexOf(f.second));
        f.spl->AttachObjects(f.first, f.second, 20, 80, 0, 100, true);
        const QObjectList& after = f.container.children();
        QVERIFY(after.indexOf(f.spl) < after.indexOf(f.first));
        QVERIFY(after.indexOf(f.first) < after.indexOf(f.second));
    }

    // 99 lies above the upper limit of 98, yet attaching neither refuses nor clamps it; 99 % of
    // 400 px is 396.
    void attachTakesSplitOutsideLimits() {
        Fixture f;
        f.spl->AttachObjects(f.first, f.second, 20, 99, 0, 100, false);
        QCOMPARE(f.spl->SplitPercent(), 99);
        QCOMPARE(f.first->height(), 396);
    }

    void tileModeRearranges() {
        Fixture f;
        f.spl->AttachObjects(f.first, f.second, 20, 80, 0, 100, true);
        f.spl->setTileMode(1);
        // Changing the mode keeps the 80 % but applies it to the width: 480 px, then the second
        // pane from 7300 twips = 486.67, rounded to 487.
        QCOMPARE(f.first->geometry(), QRect(0, 0, 480, 400));
        QCOMPARE(f.second->geometry(), QRect(487, 0, 113, 400));
    }

    // Limits: the setters take 6..97 on the right side of the other limit;
    // attaching resets them to 5 and 98.
    void tileLimits_data() {
        QTest::addColumn<QList<int>>("steps"); // positive: min, negative: max
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::newRow("min 5 ignored") << QList<int>{5} << 5 << 98;
        QTest::newRow("min 98 ignored") << QList<int>{98} << 5 << 98;
        QTest::newRow("min 6 taken") << QList<int>{6} << 6 << 98;
        QTest::newRow("min 97 taken") << QList<int>{97} << 97 << 98;
        // The lower limit must stay strictly below the upper one. 97 is taken in the row above
        // against 98, but refused here, where it would equal the limit just set.
        QTest::newRow("max 97 then min 97 ignored") << QList<int>{-97, 97} << 5 << 97;
        QTest::newRow("max 40 after min 50 ignored") << QList<int>{50, -40} << 50 << 98;
        QTest::newRow("max 6 taken") << QList<int>{-6} << 5 << 6;
        QTest::newRow("max 98 ignored") << QList<int>{-98} << 5 << 98;
    }
    void tileLimits() {
        QFETCH(QList<int>, steps);
        Fixture f;
        // Steps run in list order, since whether a limit is accepted depends on the other one at
        // that moment. The sign selects the setter and is removed before the call.
        for (int s : steps) {
            if (s > 0)
                f.spl->setMinTilePercent(s);
            else
                f.spl->setMaxTilePercent(-s);
        }
        QTEST(f.spl->MinTilePercent(), "min");
        QTEST(f.spl->MaxTilePercent(), "max");
        // Attaching discards whatever the steps left behind, so limits set before it are lost.
        f.spl->AttachObjects(f.first, f.second, 0, 50, 0, 100, false);
        QCOMPARE(f.spl->MinTilePercent(), 5);
        QCOMPARE(f.spl->MaxTilePercent(), 98);
    }

    // Drag of the bar from a split of 50 % (first pane 200 px tall or 300 px
    // wide); a move to `pos` px gives round(100 / extent * pos) percent, taken
    // only strictly between the limits.
    void drag_data() {
        QTest::addColumn<int>("tileMode");
        QTest::addColumn<int>("minSize");
        QTest::addColumn<int>("minLimit");
        QTest::addColumn<double>("pos");
        QTest::addColumn<int>("split");
        // 24 of 400 px is 6 %, just above the limit of 5. The next row moves to 20 px, exactly 5
        // %, and the split stays at 50.
        QTest::newRow("stacked 6 taken") << 0 << 0 << 0 << 24.0 << 6;
        QTest::newRow("stacked 5 refused") << 0 << 0 << 0 << 20.0 << 50;
        QTest::newRow("stacked 4 refused") << 0 << 0 << 0 << 16.0 << 50;
        QTest::newRow("stacked 97 taken") << 0 << 0 << 0 << 388.0 << 97;
        QTest::newRow("stacked 98 refused") << 0 << 0 << 0 << 392.0 << 50;
        QTest::newRow("stacked 99 refused") << 0 << 0 << 0 << 396.0 << 50;
        QTest::newRow("side by side 6 taken") << 1 << 0 << 0 << 36.0 << 6;
        QTest::newRow("side by side 5 refused") << 1 << 0 << 0 << 30.0 << 50;
        QTest::newRow("side by side 97 taken") << 1 << 0 << 0 << 582.0 << 97;
        QTest::newRow("side by side 98 refused") << 1 << 0 << 0 << 588.0 << 50;
        QTest::newRow("raised lower limit refuses 20") << 0 << 0 << 20 << 80.0 << 50;
        QTest::newRow("raised lower limit takes 21") << 0 << 0 << 20 << 84.0 << 21;
        // Held 40 px inside the outer edges: y 0..359 px.
        QTest::newRow("clamped at the top edge") << 0 << 40 << 0 << -50.0 << 10;
        // Unclamped, 395 px would round to 99 % and be refused; held at 359 px it gives 89.75,
        // rounded to 90. The row before ends at 10 %, which is 40 of 400 px.
        QTest::newRow("clamped at the bottom edge") << 0 << 40 << 0 << 395.0 << 90;
    }
    void drag() {
        QFETCH(int, tileMode);
        QFETCH(int, minSize);
        QFETCH(int, minLimit);
        QFETCH(double, pos);
        QFETCH(int, split);
        Fixture f;
        f.spl->AttachObjects(f.first, f.second, qint16(minSize), 50, tileMode, 100, true);
        // Has to follow the attach, which would reset the limit to 5. Zero in the table means the
        // default limit stays.
        if (minLimit) f.spl->setMinTilePercent(minLimit);
        const double bar = (tileMode == 1 ? 300 : 200) + 3; // inside the bar (100 twips = 6.67 px)
        SendMouse(f.spl, QEvent::MouseButtonPress, AxisPoint(tileMode, bar), Qt::LeftButton, Qt::LeftButton);
        QVERIFY(f.spl->Dragging());
        SendMouse(f.spl, QEvent::MouseMove, AxisPoint(tileMode, pos), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(f.spl->SplitPercent(), split);
        // The expected pane is computed from the table's split, not from the splitter's answer, so
        // a refused move must also leave the pane at its 50 % size.
        const auto px = ctlSplitterEx::TwipsToPixels(
            ctlSplitterEx::ArrangeRects(QRect(0, 0, 9000, 6000), split, tileMode, 100).First);
        QCOMPARE(f.first->geometry(), px);
        SendMouse(f.spl, QEvent::MouseButtonRelease, AxisPoint(tileMode, pos), Qt::LeftButton, Qt::NoButton);
        QVERIFY(!f.spl->Dragging());
    }

    void pressOutsideBarDoesNotDrag() {
        Fixture f;
        f.spl->AttachObjects(f.first, f.second, 0, 50, 0, 100, true);
        // The bar begins at 200 px, so 199 is the last pixel of the first pane. The later move
        // with the button held must then change nothing.
        SendMouse(f.spl, QEvent::MouseButtonPress, QPointF(50, 199), Qt::LeftButton, Qt::LeftButton);
        QVERIFY(!f.spl->Dragging());
        SendMouse(f.spl, QEvent::MouseMove, QPointF(50, 100), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(f.spl->SplitPercent(), 50);
        SendMouse(f.spl, QEvent::MouseButtonRelease, QPointF(50, 100), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(f.first->height(), 200);
    }

    void pressAndReleaseChangesOnlyThePointer() {
        Fixture f;
        f.spl->AttachObjects(f.first, f.second, 0, 50, 0, 100, true);
        // A copy is needed: geometry() returns a reference that would follow the pane and make the
        // later comparison pass whatever happened.
        const QRect before = f.second->geometry();
        SendMouse(f.spl, QEvent::MouseMove, QPointF(50, 203), Qt::NoButton, Qt::NoButton);
        QCOMPARE(f.spl->cursor().shape(), Qt::SizeVerCursor);
        SendMouse(f.spl, QEvent::MouseButtonPress, QPointF(50, 203), Qt::LeftButton, Qt::LeftButton);
        SendMouse(f.spl, QEvent::MouseButtonRelease, QPointF(50, 203), Qt::LeftButton, Qt::NoButton);
        // Releasing restores the arrow even though the pointer is still over the bar.
        QCOMPARE(f.spl->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(f.spl->SplitPercent(), 50);
        QCOMPARE(f.second->geometry(), before);
        SendMouse(f.spl, QEvent::MouseMove, QPointF(50, 100), Qt::NoButton, Qt::NoButton);
        QCOMPARE(f.spl->cursor().shape(), Qt::ArrowCursor);
    }

    // Resize is raised before each arrangement moves the panes, and once more
    // after a resize of the splitter has arranged them.
    void resizeEventOrder() {
        Fixture f;
        QList<int> heights; // first pane's height at each Resize
        // The slot runs inside the emit, so it records the height the pane has at that very
        // moment, which reveals whether arranging came before or after.
        connect(f.spl, &ctlSplitterEx::Resize, f.spl, [&] { heights << f.first->height(); });
        f.first->setGeometry(0, 0, 10, 10);

        f.spl->resize(600, 200); // not attached: the panes stay
        QCOMPARE(heights, QList<int>{10});
        QCOMPARE(f.first->height(), 10);

        heights.clear();
        // The recorded 10 shows that the signal precedes the move; afterwards the pane has 80 % of
        // 200 px = 160.
        f.spl->AttachObjects(f.first, f.second, 20, 80, 0, 100, true);
        QCOMPARE(heights, QList<int>{10});
        QCOMPARE(f.first->height(), 160);

        heights.clear();
        f.spl->resize(600, 400);
        // 160 is seen before the panes move and 320 after. The extra parentheses stop the
        // preprocessor from splitting the macro argument at the comma.
        QCOMPARE(heights, (QList<int>{160, 320}));
        QCOMPARE(f.second->geometry(), QRect(0, 327, 600, 73));

        heights.clear();
        f.spl->Refresh();
        QCOMPARE(heights, QList<int>{320});
    }
};

// Widgets need the QApplication that this macro creates. The .moc include follows because the
// Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestSplitter)
#include "tst_splitter.moc"
