/*
 * Sends made-up wheel events to a window and checks what the hook watching it reports. The hook
 * sees an event before the window does, raises MouseWheel or MouseWheelH with the details, and
 * lets the event through unless a handler cancels it. Tests also cover switching the hook off,
 * moving it to another window and the window's destruction. Because the events are sent directly,
 * the signals and counts are final when Send returns.
 */
#include "controls/antenna_plot/CHookMouseWheel.h"

#include "TestSupport.h"

#include <QWheelEvent>
#include <QtTest>

namespace {

// A window that counts the wheel events that reach its own handling.
class WheelWindow : public QWidget {
public:
    int Received = 0;

protected:
    void wheelEvent(QWheelEvent* event) override {
        ++Received;
        event->accept();
    }
};

// Counts the MouseWheel events of a hook into count.
void CountWheel(CHookMouseWheel& hook, int& count) {
    // The counter is captured by reference, so it has to live until the last wheel event is sent
    // through the hook.
    QObject::connect(&hook, &CHookMouseWheel::MouseWheel,
                     [&count](QWidget*, qint32, qint32, qint32, qint32, qint32, bool&) { ++count; });
}

// One signal from the hook, with its arguments. The record lambda fills the fields by position, so
// their order has to match it.
struct Raised {
    bool Horizontal = false;
    qint32 Delta = 0, Shift = 0, Button = 0, X = 0, Y = 0;
};

// Sends one wheel event to the window; true when the window's handler ran.
bool Send(WheelWindow& window, QPoint angleDelta, Qt::KeyboardModifiers modifiers,
          Qt::MouseButtons buttons = Qt::NoButton, QPointF global = QPointF(-50, 70)) {
    // The window is used for several events in some tests, so the count is compared with the one
    // before and not with zero.
    const int before = window.Received;
    // The local point (5, 5) and the global one differ, so a test can tell which of them is
    // reported. The negative global x stands for a screen left of the main one.
    QWheelEvent event(QPointF(5, 5), global, QPoint(), angleDelta, buttons, modifiers, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(&window, &event);
    return window.Received > before;
}

} // namespace

class TestMouseWheel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }
    void eventArguments_data();
    void eventArguments();
    void cancelStopsTheWindowsHandling();
    void disabledHookRaisesNothing();
    void movingTheHookLeavesTheFirstWindow();
    void destroyedWindowUnhooks();
    void words_data();
    void words();
};

void TestMouseWheel::eventArguments_data() {
    QTest::addColumn<QPoint>("angleDelta");
    // Modifiers and buttons travel as plain ints and are turned back into Qt flags when the event
    // is sent.
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<qint32>("delta");
    QTest::addColumn<qint32>("shift");
    QTest::addColumn<qint32>("button");
    QTest::newRow("forward") << QPoint(0, 120) << int(Qt::NoModifier) << int(Qt::NoButton) << false << 120
                             << 0 << 0;
    QTest::newRow("backward") << QPoint(0, -120) << int(Qt::NoModifier) << int(Qt::NoButton) << false << -120
                              << 0 << 0;
    QTest::newRow("Alt bit") << QPoint(0, 120) << int(Qt::AltModifier) << int(Qt::NoButton) << false << 120
                             << 4 << 0;
    // Both arguments are bit masks: Shift with Ctrl gives 3 and Alt gives 4; left with middle
    // gives 5 and right gives 2.
    QTest::newRow("Shift and Ctrl") << QPoint(0, 120) << int(Qt::ShiftModifier | Qt::ControlModifier)
                                    << int(Qt::NoButton) << false << 120 << 3 << 0;
    QTest::newRow("middle and left buttons")
        << QPoint(0, 120) << int(Qt::NoModifier) << int(Qt::MiddleButton | Qt::LeftButton) << false << 120
        << 0 << 5;
    QTest::newRow("right button") << QPoint(0, 120) << int(Qt::NoModifier) << int(Qt::RightButton) << false
                                  << 120 << 0 << 2;
    QTest::newRow("tilt left") << QPoint(-120, 0) << int(Qt::NoModifier) << int(Qt::NoButton) << true << -120
                               << 0 << 0;
}

void TestMouseWheel::eventArguments() {
    QFETCH(QPoint, angleDelta);
    QFETCH(int, modifiers);
    QFETCH(int, buttons);
    QFETCH(bool, horizontal);
    QFETCH(qint32, delta);
    QFETCH(qint32, shift);
    QFETCH(qint32, button);
    WheelWindow window;
    CHookMouseWheel hook;
    hook.sethWnd(&window);
    QList<Raised> raised;
    // Makes a handler that notes which signal it was connected to. Both signals write to one list,
    // so a size of 1 also shows that the other signal stayed silent.
    const auto record = [&raised](bool h) {
        return [&raised, h](QWidget*, qint32 d, qint32 s, qint32 b, qint32 x, qint32 y, bool&) {
            raised.append({h, d, s, b, x, y});
        };
    };
    connect(&hook, &CHookMouseWheel::MouseWheel, this, record(false));
    connect(&hook, &CHookMouseWheel::MouseWheelH, this, record(true));
    // Nothing cancels here, so the event must reach the window as well as raise the signal.
    QVERIFY(Send(window, angleDelta, Qt::KeyboardModifiers(modifiers), Qt::MouseButtons(buttons)));
    QCOMPARE(raised.size(), 1);
    QCOMPARE(raised[0].Horizontal, horizontal);
    QCOMPARE(raised[0].Delta, delta);
    QCOMPARE(raised[0].Shift, shift);
    QCOMPARE(raised[0].Button, button);
    QCOMPARE(raised[0].X, -50);
    QCOMPARE(raised[0].Y, 70);
}

void TestMouseWheel::cancelStopsTheWindowsHandling() {
    WheelWindow window;
    CHookMouseWheel hook;
    hook.sethWnd(&window);
    bool cancel = true;
    connect(&hook, &CHookMouseWheel::MouseWheel, this,
            [&cancel](QWidget*, qint32, qint32, qint32, qint32, qint32, bool& Cancel) { Cancel = cancel; });
    QVERIFY(!Send(window, QPoint(0, 120), Qt::NoModifier));
    cancel = false;
    QVERIFY(Send(window, QPoint(0, 120), Qt::NoModifier));
}

void TestMouseWheel::disabledHookRaisesNothing() {
    WheelWindow window;
    CHookMouseWheel hook;
    hook.sethWnd(&window);
    hook.setEnabled(false);
    int wheel = 0;
    CountWheel(hook, wheel);
    // A disabled hook lets the event pass to the window and only stays silent itself.
    QVERIFY(Send(window, QPoint(0, 120), Qt::NoModifier));
    QCOMPARE(wheel, 0);
    // Enabling is enough to resume; the window does not have to be set again.
    hook.setEnabled(true);
    QVERIFY(Send(window, QPoint(0, 120), Qt::NoModifier));
    QCOMPARE(wheel, 1);
}

void TestMouseWheel::movingTheHookLeavesTheFirstWindow() {
    WheelWindow first, second;
    CHookMouseWheel hook;
    hook.sethWnd(&first);
    // A hook watches one window at a time, so setting the second one has to let go of the first.
    hook.sethWnd(&second);
    QCOMPARE(hook.hWnd(), &second);
    int wheel = 0;
    CountWheel(hook, wheel);
    Send(first, QPoint(0, 120), Qt::NoModifier);
    QCOMPARE(wheel, 0);
    Send(second, QPoint(0, 120), Qt::NoModifier);
    QCOMPARE(wheel, 1);
    hook.sethWnd(nullptr);
    QCOMPARE(hook.hWnd(), nullptr);
}

void TestMouseWheel::destroyedWindowUnhooks() {
    CHookMouseWheel hook;
    {
        // The inner block destroys the window while the hook lives on. The hook must then report
        // no window instead of a dangling pointer.
        WheelWindow window;
        hook.sethWnd(&window);
    }
    QCOMPARE(hook.hWnd(), nullptr);
}

void TestMouseWheel::words_data() {
    QTest::addColumn<quint32>("value");
    QTest::addColumn<qint16>("hi");
    QTest::addColumn<qint16>("lo");
    QTest::newRow("positive") << quint32(0x00780010) << qint16(120) << qint16(16);
    // The halves are signed 16-bit numbers: 0xFF88 is 65416, and 65416 - 65536 = -120; 0xFFCE
    // gives -50 in the same way.
    QTest::newRow("negative") << quint32(0xFF88FFCE) << qint16(-120) << qint16(-50);
}

void TestMouseWheel::words() {
    QFETCH(quint32, value);
    QFETCH(qint16, hi);
    QFETCH(qint16, lo);
    QCOMPARE(CHookMouseWheel::WordHi(value), hi);
    QCOMPARE(CHookMouseWheel::WordLo(value), lo);
}

QTEST_MAIN(TestMouseWheel)
#include "tst_mousewheel.moc"
