/*
 * Checks how monitor descriptions are turned into numbered monitors, a virtual screen and lookups
 * by window or point. Tests that need a known layout pass cMonitors a callable that returns a
 * made-up list, so the expected numbers do not depend on the machine. Only the last test uses the
 * default source and compares it with what Qt reports. The descriptions share one desktop
 * coordinate system, in which a monitor to the left of the primary has negative x values.
 */
#include "TestSupport.h"
#include "app/cMonitors.h"
#include "platform/AppError.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtTest>

namespace {

// The default depth of 32 makes screens agree on depth unless a test changes one on purpose, as
// virtualScreen does.
MonitorDescription Screen(quintptr handle, const char* name, bool primary, QRect bounds, QRect work,
                          int depth = 32) {
    MonitorDescription d;
    d.Handle = handle;
    d.Name = QString::fromLatin1(name);
    d.Primary = primary;
    d.Bounds = bounds;
    d.WorkArea = work;
    d.Depth = depth;
    return d;
}

// Primary 1920 x 1080 with a 60 px task bar at its left edge; a second monitor
// of 1280 x 1024 to its left with a 40 px task bar at its bottom.
QList<MonitorDescription> TwoMonitors() {
    // QRect takes x, y, width and height, not two corners. The first work area is 1920 - 60 = 1860
    // wide, and the second is 1024 - 40 = 984 high.
    return {Screen(11, "DISPLAY1", true, QRect(0, 0, 1920, 1080), QRect(60, 0, 1860, 1080)),
            Screen(22, "DISPLAY2", false, QRect(-1280, 0, 1280, 1024), QRect(-1280, 0, 1280, 984))};
}

} // namespace

class TestMonitors : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    void enumeratesInReportedOrder() {
        cMonitors monitors([] { return TwoMonitors(); });
        QCOMPARE(monitors.MonitorCount(), 2);
        QCOMPARE(monitors.DisplayMonitorCount(), 2);
        // Monitor numbers start at 1, following the order in which the callable lists them.
        const cMonitor& first = monitors.Monitor(1);
        QCOMPARE(first.hMonitor(), quintptr(11));
        QCOMPARE(first.Name(), QStringLiteral("DISPLAY1"));
        QVERIFY(first.IsPrimary());
        QCOMPARE(first.Width(), 1920);
        QCOMPARE(first.Height(), 1080);
        // Task bar at the left edge: the work area starts at its width.
        QCOMPARE(first.WorkLeft(), 60);
        QCOMPARE(first.WorkTop(), 0);
        QCOMPARE(first.WorkWidth(), 1920 - 60);
        QCOMPARE(first.WorkHeight(), 1080);
        const cMonitor& second = monitors.Monitor(2);
        QVERIFY(!second.IsPrimary());
        QCOMPARE(second.Left(), -1280);
        QCOMPARE(second.WorkHeight(), 984);
        // With two monitors, 0 and 3 are the nearest numbers outside the valid range 1 to 2. Both
        // must throw rather than return some default monitor.
        QVERIFY_THROWS_EXCEPTION(AppError, monitors.Monitor(0));
        QVERIFY_THROWS_EXCEPTION(AppError, monitors.Monitor(3));
    }

    void nameIsCutAtNul() {
        MonitorDescription d = TwoMonitors().first();
        // A QString can hold a NUL and go on after it, so this name is 8 + 1 + 4 = 13 characters
        // long. cMonitor has to cut it itself.
        d.Name = QStringLiteral("DISPLAY1") + QChar(0) + QStringLiteral("junk");
        QCOMPARE(cMonitor(d).Name(), QStringLiteral("DISPLAY1"));
    }

    void virtualScreen() {
        cMonitors monitors([] { return TwoMonitors(); });
        // The virtual screen is the rectangle around both monitors: x runs from -1280 to 1920,
        // which gives 3200, and the height is the larger of 1080 and 1024.
        QCOMPARE(monitors.VirtualScreenLeft(), -1280);
        QCOMPARE(monitors.VirtualScreenTop(), 0);
        QCOMPARE(monitors.VirtualScreenWidth(), 3200);
        QCOMPARE(monitors.VirtualScreenHeight(), 1080);
        // The two monitors differ in size and still count as the same. Changing one depth to 16
        // below is enough to turn the result to 0.
        QCOMPARE(monitors.AllMonitorsSame(), 1);
        cMonitors mixed([] {
            auto list = TwoMonitors();
            list[1].Depth = 16;
            return list;
        });
        QCOMPARE(mixed.AllMonitorsSame(), 0);
    }

    void refreshEnumeratesAgain() {
        QList<MonitorDescription> list = TwoMonitors();
        // The list is captured by reference, so the removal below is seen when Refresh calls the
        // callable again. A copy would go on returning two monitors.
        cMonitors monitors([&list] { return list; });
        list.removeFirst();
        monitors.Refresh();
        QCOMPARE(monitors.MonitorCount(), 1);
        // Numbers are positions, not lasting identities: once DISPLAY1 is gone, DISPLAY2 becomes
        // monitor 1.
        QCOMPARE(monitors.Monitor(1).Name(), QStringLiteral("DISPLAY2"));
    }

    // The monitor holding the larger part of the window; none off every monitor.
    void monitorForWindow_data() {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QString>("monitor"); // empty: none
        QTest::newRow("on the primary") << QRect(100, 100, 400, 300) << "DISPLAY1";
        QTest::newRow("on the left monitor") << QRect(-900, 200, 400, 300) << "DISPLAY2";
        // Of the 400 pixels, x from -300 to 0 puts 300 on the left monitor and leaves 100 on the
        // primary. The next row swaps these shares.
        QTest::newRow("mostly on the left monitor") << QRect(-300, 0, 400, 300) << "DISPLAY2";
        QTest::newRow("mostly on the primary") << QRect(-100, 0, 400, 300) << "DISPLAY1";
        // The left monitor ends at y = 1024, but the virtual screen reaches 1080. This window lies
        // inside the virtual screen and still on no monitor.
        QTest::newRow("below the left monitor only") << QRect(-900, 1030, 100, 40) << "";
        QTest::newRow("far off every monitor") << QRect(5000, 5000, 200, 100) << "";
        // The primary covers x from 0 to 1919, so a window starting at 1920 touches its edge
        // without sharing a pixel.
        QTest::newRow("touching the right edge from outside") << QRect(1920, 0, 100, 100) << "";
    }
    void monitorForWindow() {
        QFETCH(QRect, window);
        QFETCH(QString, monitor);
        cMonitors monitors([] { return TwoMonitors(); });
        const auto found = monitors.MonitorForWindow(window);
        QCOMPARE(found.has_value(), !monitor.isEmpty());
        if (found) QCOMPARE(found->Name(), monitor);

        // The overload taking a widget must agree with the one taking a rectangle. The widget is
        // never shown, so no window manager can move it from the geometry set here.
        QWidget w;
        w.setGeometry(window);
        const auto forWidget = monitors.MonitorForWindow(&w);
        QCOMPARE(forWidget.has_value(), !monitor.isEmpty());
        if (forWidget) QCOMPARE(forWidget->WorkWidth(), monitor == u"DISPLAY1" ? 1860 : 1280);
    }

    void monitorForPoint_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QString>("monitor");
        QTest::newRow("primary origin") << QPoint(0, 0) << "DISPLAY1";
        // The left monitor's last column is -1280 + 1280 - 1 = -1 and its last row is 1023. One
        // row further down, the next case finds nothing.
        QTest::newRow("left monitor's last pixel") << QPoint(-1, 1023) << "DISPLAY2";
        QTest::newRow("below the left monitor") << QPoint(-1, 1024) << "";
        QTest::newRow("right of the primary") << QPoint(1920, 10) << "";
    }
    void monitorForPoint() {
        QFETCH(QPoint, point);
        QFETCH(QString, monitor);
        cMonitors monitors([] { return TwoMonitors(); });
        const auto found = monitors.MonitorForPoint(point.x(), point.y());
        // A null QString equals an empty one, so finding no monitor matches the rows with an empty
        // name.
        QCOMPARE(found ? found->Name() : QString(), monitor);
    }

    void systemScreens() {
        cMonitors monitors;
        const QList<QScreen*> screens = QGuiApplication::screens();
        QCOMPARE(monitors.MonitorCount(), int(screens.size()));
        // Without a screen there is no monitor 1 to ask for, and first() must not be called on an
        // empty list.
        if (screens.isEmpty()) QSKIP("no screen");
        const cMonitor& first = monitors.Monitor(1);
        QCOMPARE(first.WorkWidth(), screens.first()->availableGeometry().width());
        QCOMPARE(first.WorkHeight(), screens.first()->availableGeometry().height());
        QCOMPARE(first.IsPrimary(), screens.first() == QGuiApplication::primaryScreen());
    }
};

QTEST_MAIN(TestMonitors)
#include "tst_monitors.moc"
