#include "controls/antenna_plot/AntennaPlot.h"

#include "EditorFixture.h"

#include <QAbstractEventDispatcher>
#include <QDrag>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <functional>

// Text dragged out of the remarks of the record editor, with the pointer
// leaving the box upwards and passing over the antenna plot on its way: the
// drop ends the drag, the box starts no other, and the next click reaches
// the form.

namespace {

// One step of the pointer, in the coordinates of a control of the form.
struct Step {
    QWidget* over;
    QPoint at;
};

} // namespace

class tst_DragAcross : public QObject {
    Q_OBJECT

public:
    // The offscreen platform ends every drag at once; the minimal one runs
    // Qt's own drag loop, with its filter of the pointer and the keys.
    static void initMain() {
        if (qgetenv("QT_QPA_PLATFORM") == "offscreen") qputenv("QT_QPA_PLATFORM", "minimal");
    }

private slots:
    void dropEndsTheDrag_data();
    void dropEndsTheDrag();
};

void tst_DragAcross::dropEndsTheDrag_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("escape");
    QTest::addColumn<bool>("modal");
    // The target is a text box by its name, or the H plot's pattern list,
    // which refuses a text it cannot take whole: the remarks keep it.
    const struct {
        const char* name;
        const char* path;
        const char* target;
        bool escape;
    } cases[] = {
        {"over the plot to Site name", "plot", "txtSiteName", false},
        {"over the plot to Station name", "plot", "txtStationName", false},
        {"over the plot to Licence number", "plot", "txtLicenceNumber", false},
        {"over the plot, Esc over Site name", "plot", "txtSiteName", true},
        {"over the pattern list to Site name", "list", "txtSiteName", false},
        {"round the plot to Site name", "round", "txtSiteName", false},
        {"over the plot into the pattern list", "plot", "list", false},
    };
    for (const auto& c : cases)
        for (const bool modal : {false, true})
            QTest::newRow(QByteArray(c.name).append(modal ? ", modal" : "").constData())
                << QString::fromLatin1(c.path) << QString::fromLatin1(c.target) << c.escape << modal;
}

void tst_DragAcross::dropEndsTheDrag() {
    QFETCH(QString, path);
    QFETCH(QString, target);
    QFETCH(bool, escape);
    QFETCH(bool, modal);
    EditorFixture e;
    auto station = e.Add(0, QStringLiteral("Hill"));
    for (int i = 0; i < 36; ++i)
        station->setHRPH(i, i % 18);
    frmRecord& w = e.window;
    cRecordForm& f = e.form();
    QString moved, left;
    bool dragRan = false, dragLeft = false, shown = false, closedByClick = false;
    Qt::MouseButtons buttonsAfter;

    const auto user = [&] {
        shown = f.plotHRPH->isVisible();
        auto* box = w.findChild<QLineEdit*>(target);
        QPlainTextEdit* patternList = target == u"list" ? f.plotHRPH->EditList() : nullptr;
        QWidget* dropOn = patternList ? static_cast<QWidget*>(patternList) : box;
        const QString listBefore = patternList ? patternList->toPlainText() : QString();
        if (box) box->clear();
        QPlainTextEdit* remarks = f.txtComments;
        remarks->setPlainText(QStringLiteral("Moved words"));
        remarks->selectAll();
        QWindow* window = w.windowHandle();
        const auto inWindow = [&](const Step& s) { return s.over->mapTo(&w, s.at); };
        const QPoint grip = remarks->viewport()->mapTo(&w, remarks->cursorRect().center() - QPoint(20, 0));

        QList<Step> steps;
        AntennaPlot* plot = f.plotHRPH;
        QWidget* surface = plot->PlotSurface();
        QPlainTextEdit* list = plot->EditList();
        if (path == u"plot") {
            steps << Step{surface, QPoint(surface->width() / 2, surface->height() - 4)}
                  << Step{surface, surface->rect().center()}
                  << Step{surface, QPoint(surface->width() / 2, 4)};
        } else if (path == u"list") {
            steps << Step{list, QPoint(list->width() / 2, list->height() - 4)}
                  << Step{list, list->rect().center()} << Step{list, QPoint(list->width() / 2, 4)};
        } else {
            // Down the left edge of the form, clear of the plots.
            steps << Step{&w, QPoint(2, grip.y())}
                  << Step{&w, QPoint(2, dropOn->mapTo(&w, QPoint(0, 0)).y())};
        }
        steps << Step{dropOn, dropOn->rect().center()};

        // Qt's drag loop runs inside the move that starts the drag: the
        // pointer goes on from queued calls, and the release drops over the
        // box (or Esc ends the drag there).
        std::function<void(int)> next = [&](int i) {
            if (i == 0) dragRan = QThread::currentThread()->loopLevel() > (modal ? 1 : 0);
            if (i < steps.size()) {
                QTest::mouseMove(window, inWindow(steps[i]));
                QTimer::singleShot(0, &w, [&, i] { next(i + 1); });
                return;
            }
            if (escape)
                QTest::keyClick(window, Qt::Key_Escape);
            else
                QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, inWindow(steps.last()));
        };
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, grip);
        QTimer::singleShot(0, &w, [&] { next(0); });
        QTest::mouseMove(window, grip - QPoint(0, QApplication::startDragDistance() + 6));
        // After Esc the button is let go over the box.
        if (escape) QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, inWindow(steps.last()));
        // A refused drop leaves the list as it was.
        moved = patternList
                    ? (patternList->toPlainText() == listBefore ? QString() : patternList->toPlainText())
                    : box->text();
        left = remarks->toPlainText();

        // A drag still running would take the next click (or start anew),
        // and is ended here so that the test goes on.
        const int level = QThread::currentThread()->loopLevel();
        const auto endLeftDrag = [&, level] {
            if (QThread::currentThread()->loopLevel() <= level) return;
            dragLeft = true;
            QDrag::cancel();
        };
        // A box that still took its button for down would scroll on its
        // timer, and each tick would start a drag anew: a tick of each of
        // the box's timers comes here at once, and no drag starts. A timer
        // left running is stopped after its tick, so that the test ends.
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        for (const QAbstractEventDispatcher::TimerInfo& timer : dispatcher->registeredTimers(remarks)) {
            QTimer::singleShot(0, &w, endLeftDrag);
            QTimerEvent tick(timer.timerId);
            QCoreApplication::sendEvent(remarks, &tick);
            dispatcher->unregisterTimer(timer.timerId);
        }
        // A click on Cancel closes the form.
        QTimer::singleShot(0, &w, endLeftDrag);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          f.cmdCancel->mapTo(&w, f.cmdCancel->rect().center()));
        QCoreApplication::processEvents();
        closedByClick = !w.isVisible();
        buttonsAfter = QGuiApplication::mouseButtons();
        // A form the click left open would hold a modal test forever.
        if (w.isVisible()) w.close();
    };
    if (modal) {
        frmRecord::SetDisplayRunner([&](frmRecord& shownForm) {
            QTimer::singleShot(0, &shownForm, user);
            shownForm.exec();
        });
        e.Open(0);
    } else {
        e.Open(0);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        user();
    }
    QVERIFY(shown);
    QVERIFY(dragRan);
    const bool kept = escape || target == u"list";
    QCOMPARE(moved, kept ? QString() : QStringLiteral("Moved words"));
    QCOMPARE(left, kept ? QStringLiteral("Moved words") : QString());
    QVERIFY(!dragLeft);
    QCOMPARE(buttonsAfter, Qt::NoButton);
    QVERIFY(closedByClick);
}

QTEST_MAIN(tst_DragAcross)
#include "tst_dragacross.moc"
