/*
 * Tests the splash window, which also asks for the licence agreement and serves as the about box.
 * The static helpers for the stored flag, version label, position and colours are checked with
 * plain values. The other cases click and type on a real window placed on a made-up monitor, and
 * then look at its visibility, the exit count and the stored acceptance. That stored key links one
 * start to the next, so it is cleared before each case and each data row.
 */
#include "ScriptedUserInterface.h"
#include "TestSupport.h"
#include "app/frmSplash.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

namespace {

// The window uses this key itself, so a case can prepare an earlier acceptance by writing it, or
// check that none was stored.
const QString AcceptanceKey = QStringLiteral("Licence/AgreementAccepted");

// One 800 x 600 monitor with a 40 px task bar at the bottom.
QList<MonitorDescription> OneMonitor() {
    MonitorDescription d;
    d.Handle = 1;
    d.Name = QStringLiteral("DISPLAY1");
    d.Primary = true;
    d.Bounds = QRect(0, 0, 800, 600);
    d.WorkArea = QRect(0, 0, 800, 560);
    return {d};
}

// A splash window on the fixed monitor whose cancel button only counts.
struct Splash {
    // The monitor list is passed in as a function, so positions do not depend on the real screen.
    // The exit function is replaced because ending the application would end the test run as well.
    explicit Splash() : window(nullptr, [] { return OneMonitor(); }) {
        window.setExitFunction([this] { ++exits; });
    }
    // Gives false if the window does not become active before Qt's timeout, so callers wrap it in
    // QVERIFY.
    bool ShowAndActivate() {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    // Looks a control up by object name and type, and gives null if either does not match.
    // Renaming a control in the window therefore means changing the names used here.
    template <typename T> T* Child(const char* name) { return window.findChild<T*>(QLatin1String(name)); }

    frmSplash window;
    int exits = 0;
};

} // namespace

class TestSplash : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }
    void init() { QSettings().clear(); }

    void readTruthValue_data() {
        // Case does not matter, and -1 counts as true just like 1. Text that is neither a known
        // word nor a number, such as "yes", counts as not accepted, so in doubt the agreement is
        // asked for again.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("TRUE") << "TRUE" << true;
        QTest::newRow("small letters") << "true" << true;
        QTest::newRow("one") << "1" << true;
        QTest::newRow("minus one") << "-1" << true;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("FALSE") << "FALSE" << false;
        QTest::newRow("yes is no truth value") << "yes" << false;
        QTest::newRow("empty") << "" << false;
    }
    void readTruthValue() {
        QFETCH(QString, stored);
        QFETCH(bool, accepted);
        QCOMPARE(frmSplash::ReadTruthValue(stored), accepted);
        QSettings().setValue(AcceptanceKey, stored);
        Splash splash;
        QCOMPARE(splash.window.AgreementAccepted(), accepted);
        // Uses isHidden because this window is not shown: a child of an unshown window is never
        // visible, whether or not it was hidden itself.
        QCOMPARE(splash.Child<QPushButton>("cmdOK")->isHidden(), accepted);
    }

    void versionLabel_data() {
        // The minor number is padded to two digits, so 1 and 5 give V1.05. Revision 0 drops the
        // build part.
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("text");
        QTest::newRow("with build") << 507 << "V1.05 build 507";
        QTest::newRow("revision 0") << 0 << "V1.05";
    }
    void versionLabel() {
        QFETCH(int, revision);
        QFETCH(QString, text);
        QCOMPARE(frmSplash::VersionLabelText(1, 5, revision), text);
    }

    void centreOnWorkArea_data() {
        // Half the free space is cut to a whole number before the edge is added: (800 - 457) / 2
        // gives 171 and (560 - 369) / 2 gives 95. On the left monitor 411.5 becomes 411, so x is
        // -869; cutting the finished sum of -868.5 would give -868. A window larger than the work
        // area starts at its top left corner, here 60, 20, instead of reaching out of it.
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QRect>("work");
        QTest::addColumn<QPoint>("topLeft");
        QTest::newRow("centred, halves truncated")
            << QSize(457, 369) << QRect(0, 0, 800, 560) << QPoint(171, 95);
        QTest::newRow("monitor left of primary")
            << QSize(457, 369) << QRect(-1280, 0, 1280, 984) << QPoint(-1280 + 411, 307);
        QTest::newRow("work area smaller than window")
            << QSize(457, 369) << QRect(60, 20, 300, 200) << QPoint(60, 20);
    }
    void centreOnWorkArea() {
        QFETCH(QSize, outer);
        QFETCH(QRect, work);
        QFETCH(QPoint, topLeft);
        QCOMPARE(frmSplash::CentreOnWorkArea(outer, work), topLeft);
    }

    void hsvToRgb_data() {
        // The value is always 100 in these rows. Hue 30 lies halfway between red and yellow, so
        // green is 127.5, cut to 127. Hue 360 must give the same red as 0.
        QTest::addColumn<float>("hue");
        QTest::addColumn<float>("saturation");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("red") << 0.0f << 100.0f << QColor(255, 0, 0);
        QTest::newRow("hue 360 is red") << 360.0f << 100.0f << QColor(255, 0, 0);
        QTest::newRow("yellow") << 60.0f << 100.0f << QColor(255, 255, 0);
        QTest::newRow("green") << 120.0f << 100.0f << QColor(0, 255, 0);
        QTest::newRow("blue") << 240.0f << 100.0f << QColor(0, 0, 255);
        QTest::newRow("between, rounded down") << 30.0f << 100.0f << QColor(255, 127, 0);
        QTest::newRow("no saturation is grey") << 200.0f << 0.0f << QColor(255, 255, 255);
    }
    void hsvToRgb() {
        QFETCH(float, hue);
        QFETCH(float, saturation);
        QFETCH(QColor, colour);
        QCOMPARE(frmSplash::HsvToRgb(hue, saturation, 100.0f), colour);
    }

    void agreementText() {
        const QString text = frmSplash::AgreementText();
        // The exact length guards the wording: any edit that changes it fails here until the
        // number is adapted on purpose.
        QCOMPARE(text.size(), 1581);
        QCOMPARE(text, text.toUpper());
        QVERIFY(!text.contains(QLatin1Char('\n')));
    }

    void acceptStoresAndShortensTheNextStart() {
        {
            // This window is destroyed at the end of the block, so the one created after it knows
            // of the acceptance only through the stored key, like a real next start.
            Splash splash;
            QVERIFY(splash.ShowAndActivate());
            QCOMPARE(splash.window.pos(), QPoint(171, 95));
            QCOMPARE(splash.window.height(), 369);
            QPushButton* ok = splash.Child<QPushButton>("cmdOK");
            QVERIFY(ok->isVisible());
            QVERIFY(splash.Child<QPushButton>("cmdCancel")->isVisible());
            QTest::mouseClick(ok, Qt::LeftButton);
            QVERIFY(!splash.window.isVisible());
            QVERIFY(splash.window.AgreementAccepted());
            // Accepting writes the word in capitals, one of the spellings that ReadTruthValue
            // takes as true.
            QCOMPARE(QSettings().value(AcceptanceKey).toString(), QStringLiteral("TRUE"));
            // Shown again (Help > About): cut off, and Escape does not end
            // the application.
            QVERIFY(splash.ShowAndActivate());
            QCOMPARE(splash.window.height(), frmSplash::ShortHeight);
            QTest::keyClick(&splash.window, Qt::Key_Escape);
            QCOMPARE(splash.exits, 0);
        }
        Splash next;
        QVERIFY(next.window.AgreementAccepted());
        QVERIFY(next.ShowAndActivate());
        // Cut off just above the agreement, still placed for the full height.
        QCOMPARE(next.window.height(), frmSplash::ShortHeight);
        QCOMPARE(next.window.pos(), QPoint(171, 95));
        QVERIFY(!next.Child<QPushButton>("cmdOK")->isVisible());
        // Escape without the buttons does not end the application.
        QTest::keyClick(&next.window, Qt::Key_Escape);
        QCOMPARE(next.exits, 0);
    }

    void hidesAfterItsTimeWithoutAccepting() {
        Splash splash;
        // A short time keeps the test quick. The wait below runs the event loop, which the timer
        // needs, and allows up to two seconds for slow machines.
        splash.window.SetTimeout(30);
        QVERIFY(splash.ShowAndActivate());
        QVERIFY(QTest::qWaitFor([&] { return !splash.window.isVisible(); }, 2000));
        QVERIFY(!splash.window.AgreementAccepted());
        // Running out of time is not consent: nothing is stored, so the next start asks again.
        QVERIFY(!QSettings().contains(AcceptanceKey));
    }

    void clickOnTheTitleHides() {
        Splash splash;
        QVERIFY(splash.ShowAndActivate());
        QTest::mouseClick(splash.Child<QLabel>("lblApplication"), Qt::LeftButton);
        QVERIFY(!splash.window.isVisible());
    }

    void declineEndsTheApplication() {
        Splash splash;
        QVERIFY(splash.ShowAndActivate());
        QTest::mouseClick(splash.Child<QPushButton>("cmdCancel"), Qt::LeftButton);
        // The exit function only counts, so the window is still there to receive Escape. While the
        // buttons are offered, Escape acts like the cancel button and raises the count to 2.
        QCOMPARE(splash.exits, 1);
        QTest::keyClick(&splash.window, Qt::Key_Escape);
        QCOMPARE(splash.exits, 2);
        QVERIFY(!QSettings().contains(AcceptanceKey));
    }

    void linksOpenTheirTargets() {
        // Collects the targets the labels open, in order, for the comparison below. It is created
        // before the splash window, so it is in place for the first click and outlives the window.
        ScriptedUserInterface ui;
        Splash splash;
        QVERIFY(splash.ShowAndActivate());
        QLabel* mail = splash.Child<QLabel>("lblMail");
        QCOMPARE(mail->text(), QStringLiteral("info@corvadine.example"));
        QTest::mouseClick(mail, Qt::LeftButton);
        QTest::mouseClick(splash.Child<QLabel>("lblWeb"), Qt::LeftButton);
        QCOMPARE(ui.Opened, (QStringList{QStringLiteral("mailto:info@corvadine.example"),
                                         QStringLiteral("https://www.corvadine.example/")}));
        // A click on a link leaves the window open, unlike a click on the title.
        QVERIFY(splash.window.isVisible());
    }

    void spectrumShowsBelowTheHorizonOnly() {
        Splash splash;
        QVERIFY(splash.ShowAndActivate());
        auto* strip = splash.window.findChild<SpectrumStrip*>(QStringLiteral("picSpectrum"));
        QCOMPARE(strip->geometry(), QRect(5, 5, 447, 85));
        // Drawn directly before the pixels are read, so the result does not depend on any
        // animation step taken while the window was being activated.
        strip->DrawSpectrum(0);
        const QImage& buffer = strip->Buffer();
        // Sky corner: the logo's white background. Ground corner: the first
        // column's hue (1 degree).
        QCOMPARE(buffer.pixelColor(0, 0), QColor(Qt::white));
        QCOMPARE(buffer.pixelColor(0, buffer.height() - 1), frmSplash::HsvToRgb(1.0f, 100.0f, 100.0f));
    }

    void animationOffsetWrapsAfter360() {
        Splash splash;
        // Calls the timer's slot by name instead of waiting for real ticks. The offset runs from 0
        // up to and including 360, and only the 361st call sets it back to 0.
        for (int tick = 0; tick < 360; ++tick)
            QMetaObject::invokeMethod(&splash.window, "tmrAnimate_Timer");
        QCOMPARE(splash.window.AnimationOffset(), 360);
        QMetaObject::invokeMethod(&splash.window, "tmrAnimate_Timer");
        QCOMPARE(splash.window.AnimationOffset(), 0);
    }
};

QTEST_MAIN(TestSplash)
#include "tst_splash.moc"
