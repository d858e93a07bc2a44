#include "editor/ctlDatePicker.h"
#include "editor/mFormPaint.h"
#include "editor/mPickLists.h"
#include "model/cCoordinatedCountries.h"
#include "model/mCountries.h"

#include "EditorFixture.h"
#include "TestSupport.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QWheelEvent>

#include <functional>

// The pickers of the record editor under the keyboard and the mouse: a
// command key finishes an open picker as a click on OK does, and the focus
// stays on the picker the user went to.

namespace {

using Field = std::function<QString(const cBCStation&)>;

// Three records; the single editor shows record 0, the batch form writes
// records 0 and 1.
struct Session {
    Session() {
        for (int i = 0; i < 3; ++i)
            records[i] = e.Add(i, QStringLiteral("Site %1").arg(i));
    }
    // Shows the single editor or the batch form and lets the user act in it;
    // a batch ends when the user's last key does.
    void Run(bool batch, const std::function<void(frmRecord&)>& user) {
        if (!batch) {
            e.Open(0);
            user(e.window);
            return;
        }
        e.list = std::make_unique<RecordingAssignmentList>(e.stations);
        e.list->Highlight({0, 1});
        frmRecord::SetDisplayRunner([&user](frmRecord& w) {
            w.show();
            w.activateWindow();
            QApplication::setActiveWindow(&w);
            user(w);
        });
        written = e.window.BatchUpdate(e.stations, e.list.get());
    }
    // A control by its name, with a member's index after a blank
    // ("txtAdminCountry 0").
    QWidget* Named(const QString& controlName) {
        const QStringList parts = controlName.split(u' ');
        for (QWidget* w : e.window.findChildren<QWidget*>(parts[0]))
            if (parts.size() == 1 || w->property("Index").toInt() == parts[1].toInt()) return w;
        return nullptr;
    }
    // The user clicks a box: a picker-served box opens its picker, which
    // then has the focus.
    QWidget* Click(const QString& controlName) {
        QWidget* w = Named(controlName);
        w->setFocus(Qt::MouseFocusReason);
        return QApplication::focusWidget();
    }
    static void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }

    EditorFixture e;
    std::shared_ptr<cBCStation> records[3];
    int written = -1;
};

QString System(const cBCStation& s) {
    return s.ModulationSystem();
}
QString Mask(const cBCStation& s) {
    return s.SpectrumMask();
}
QString Hemisphere(const cBCStation& s) {
    return s.Latitude() < 0 ? QStringLiteral("S") : QStringLiteral("N");
}
QString Polarisation(const cBCStation& s) {
    return s.PolarisationToString();
}
QString Administration(const cBCStation& s) {
    return s.Administration();
}
QString Country(const cBCStation& s) {
    return s.Country();
}
QString FirstCountry(const cBCStation& s) {
    for (const cCoordinatedCountry& country : s.CoordinatedCountries())
        return country.Country().trimmed();
    return QString();
}

} // namespace

Q_DECLARE_METATYPE(Field)

class TestPickerFocus : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
    }
    void commandKeyTakesTheCompletion_data();
    void commandKeyTakesTheCompletion();
    void commandKeyTakesTheDroppedListsItem_data();
    void commandKeyTakesTheDroppedListsItem();
    void itemTakenByACommandIsTheUsers_data();
    void itemTakenByACommandIsTheUsers();
    void pageKeysStayWithADroppedList();
    void commandLeavesTheItemUnderThePointer_data();
    void commandLeavesTheItemUnderThePointer();
    void wheelChangesOnlyTheFocusedCodeBox_data();
    void wheelChangesOnlyTheFocusedCodeBox();
    void pickerKeepsTheFocus_data();
    void pickerKeepsTheFocus();
    void escapeClosesThePopupAlone_data();
    void escapeClosesThePopupAlone();
    void typedCodePicksItsItem_data();
    void typedCodePicksItsItem();
    void copyWithAPickerOpenTakesItsBox_data();
    void copyWithAPickerOpenTakesItsBox();
    void clickReopensAPickerClosedByEscape_data();
    void clickReopensAPickerClosedByEscape();
    void unnamedCodeIsPaintedApart_data();
    void unnamedCodeIsPaintedApart();
    void deleteOrBackspaceInAPicker_data();
    void deleteOrBackspaceInAPicker();
};

void TestPickerFocus::commandKeyTakesTheCompletion_data() {
    QTest::addColumn<bool>("batch");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key"); // 0: a click on OK
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("code");
    const int alt = int(Qt::AltModifier);
    const Field system = System;
    QTest::newRow("d, Alt+O") << false << "cmbSystem"
                              << "d" << int(Qt::Key_O) << alt << system << "DAB";
    QTest::newRow("f, Alt+U") << false << "cmbSystem"
                              << "f" << int(Qt::Key_U) << alt << system << "FM";
    QTest::newRow("e, Alt+O") << false << "cmbSystem"
                              << "e" << int(Qt::Key_O) << alt << system << "E1";
    QTest::newRow("spectrum mask n, Alt+O") << false << "cmbSpectrumMask"
                                            << "n" << int(Qt::Key_O) << alt << Field(Mask) << "N";
    QTest::newRow("d, click on OK") << false << "cmbSystem"
                                    << "d" << 0 << 0 << system << "DAB";
    // No item begins so: the text is a code of the user's own.
    QTest::newRow("text of no item, Alt+O") << false << "cmbSystem"
                                            << "zz" << int(Qt::Key_O) << alt << system << "zz";
    QTest::newRow("batch form, d, Alt+O") << true << "cmbSystem"
                                          << "d" << int(Qt::Key_O) << alt << system << "DAB";
}

// The user clicks an editable code box, selects its text and types a
// letter: the box completes it to an item. A command key then writes that
// item's code, as a click on OK does, not the letter joined to the rest of
// the item ("dAB").
void TestPickerFocus::commandKeyTakesTheCompletion() {
    QFETCH(bool, batch);
    QFETCH(QString, combo);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(Field, field);
    QFETCH(QString, code);
    Session s;
    s.Run(batch, [&](frmRecord& w) {
        s.Click(combo);
        Session::Key(Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), typed);
        if (key)
            Session::Key(key, Qt::KeyboardModifiers(modifiers));
        else
            QTest::mouseClick(w.Form().cmdOK, Qt::LeftButton);
    });
    if (batch) QCOMPARE(s.written, 2);
    QCOMPARE(field(*s.records[0]), code);
    QCOMPARE(field(*s.records[1]), batch ? code : QString());
    QCOMPARE(field(*s.records[2]), QString());
    // Update keeps the window open; OK closes it.
    QCOMPARE(s.e.window.isVisible(), key == Qt::Key_U);
}

void TestPickerFocus::commandKeyTakesTheDroppedListsItem_data() {
    QTest::addColumn<bool>("batch");
    QTest::addColumn<QString>("box"); // the box clicked: a code box or a picker-served box
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown"); // the record shown afterwards
    const int alt = int(Qt::AltModifier);
    const Field system = System;
    const QString dtt = QStringLiteral("DTT - ");
    QTest::newRow("System variant, Alt+O")
        << false << "cmbSystem" << dtt << int(Qt::Key_O) << alt << system << "DTT"
        << "";
    QTest::newRow("System variant, Alt+U")
        << false << "cmbSystem" << dtt << int(Qt::Key_U) << alt << system << "DTT"
        << "ID:0";
    // The move asks whether to save the changed form; the answer is Yes.
    QTest::newRow("System variant, Ctrl+Down")
        << false << "cmbSystem" << dtt << int(Qt::Key_Down) << int(Qt::ControlModifier) << system << "DTT"
        << "ID:1";
    QTest::newRow("N/S, Alt+O") << false << "txtLatNS"
                                << "S" << int(Qt::Key_O) << alt << Field(Hemisphere) << "S"
                                << "";
    QTest::newRow("Administration, Alt+O")
        << false << "txtAdminCountry 0"
        << "F   - " << int(Qt::Key_O) << alt << Field(Administration) << "F"
        << "";
    QTest::newRow("batch form, Administration, Alt+O")
        << true << "txtAdminCountry 0"
        << "F   - " << int(Qt::Key_O) << alt << Field(Administration) << "F"
        << "";
    QTest::newRow("batch form, System variant, Alt+O")
        << true << "cmbSystem" << dtt << int(Qt::Key_O) << alt << system << "DTT"
        << "";
}

// With a box's list dropped (Alt+Down) and an item highlighted, a command
// key takes that item, as Enter would, and then acts: one press does it.
void TestPickerFocus::commandKeyTakesTheDroppedListsItem() {
    QFETCH(bool, batch);
    QFETCH(QString, box);
    QFETCH(QString, item);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(Field, field);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    Session s;
    s.e.ui.Answers << IUserInterface::Answer::Yes;
    s.Run(batch, [&](frmRecord&) {
        auto* combo = qobject_cast<QComboBox*>(s.Click(box));
        QVERIFY(combo);
        Session::Key(Qt::Key_Down, Qt::AltModifier);
        QVERIFY(combo->view()->isVisible());
        const int wanted = combo->findText(item, Qt::MatchStartsWith);
        QVERIFY(wanted >= 0);
        for (int step = 0; step < 300 && combo->view()->currentIndex().row() != wanted; ++step)
            Session::Key(combo->view()->currentIndex().row() < wanted ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(combo->view()->currentIndex().row(), wanted);
        Session::Key(key, Qt::KeyboardModifiers(modifiers));
        QVERIFY(!combo->view()->isVisible());
    });
    if (batch) QCOMPARE(s.written, 2);
    QCOMPARE(field(*s.records[0]), value);
    QCOMPARE(field(*s.records[1]), batch ? value : field(*s.records[2]));
    QCOMPARE(s.e.window.isVisible(), !shown.isEmpty());
    if (!shown.isEmpty()) QCOMPARE(s.e.Shown(), shown);
}

void TestPickerFocus::itemTakenByACommandIsTheUsers_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key"); // with Ctrl
    QTest::addColumn<Field>("field");
    QTest::newRow("System variant, Ctrl+J") << "cmbSystem" << int(Qt::Key_J) << Field(System);
    QTest::newRow("System variant, Ctrl+K") << "cmbSystem" << int(Qt::Key_K) << Field(System);
    QTest::newRow("System variant, Ctrl+L") << "cmbSystem" << int(Qt::Key_L) << Field(System);
    QTest::newRow("Spectrum mask, Ctrl+J") << "cmbSpectrumMask" << int(Qt::Key_J) << Field(Mask);
}

// An item the user moved to in a dropped list (Alt+Down, Down twice) and a
// command key took is marked as a click on it is: a later Ctrl+J from
// another control carries it, and Ctrl+L gives it to another record.
void TestPickerFocus::itemTakenByACommandIsTheUsers() {
    QFETCH(QString, box);
    QFETCH(int, key);
    QFETCH(Field, field);
    Session s;
    const QString before = field(*s.records[0]);
    s.Run(false, [&](frmRecord& w) {
        cRecordForm& f = w.Form();
        auto* combo = qobject_cast<QComboBox*>(s.Click(box));
        QVERIFY(combo);
        Session::Key(Qt::Key_Down, Qt::AltModifier);
        QVERIFY(combo->view()->isVisible());
        Session::Key(Qt::Key_Down);
        Session::Key(Qt::Key_Down);
        Session::Key(key, Qt::ControlModifier);
        QVERIFY(!combo->view()->isVisible());
        QVERIFY(EditorFixture::Marked(combo));
        QTest::mouseClick(f.txtComments->viewport(), Qt::LeftButton);
        QTest::keyClicks(f.txtComments, QStringLiteral("x"));
        Session::Key(Qt::Key_J, Qt::ControlModifier);
        QVERIFY2(w.CopiedFields().contains(combo->objectName() + u','), qPrintable(w.CopiedFields()));
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    });
    QVERIFY2(!s.e.window.isVisible(), qPrintable(s.e.ui.Messages.join(u'\n')));
    QVERIFY(field(*s.records[0]) != before);
    s.e.Open(1);
    Session::Key(Qt::Key_L, Qt::ControlModifier);
    QTest::mouseClick(s.e.form().cmdOK, Qt::LeftButton);
    QVERIFY2(!s.e.window.isVisible(), qPrintable(s.e.ui.Messages.join(u'\n')));
    QCOMPARE(s.records[1]->Comments(), QStringLiteral("x"));
    QCOMPARE(field(*s.records[1]), field(*s.records[0]));
}

// PageUp and PageDown page through a dropped list; they move to no record.
void TestPickerFocus::pageKeysStayWithADroppedList() {
    Session s;
    s.Run(false, [&](frmRecord& w) {
        auto* combo = qobject_cast<QComboBox*>(s.Click(QStringLiteral("cmbSystem")));
        Session::Key(Qt::Key_Down, Qt::AltModifier);
        Session::Key(Qt::Key_PageDown);
        QVERIFY(combo->view()->isVisible());
        QVERIFY(combo->view()->currentIndex().row() > 1);
        QCOMPARE(s.e.Shown(), QStringLiteral("ID:0"));
        QVERIFY(w.isVisible());
        QVERIFY(s.e.ui.Messages.isEmpty());
    });
}

void TestPickerFocus::commandLeavesTheItemUnderThePointer_data() {
    QTest::addColumn<QString>("box");  // the box clicked: a code box or a picker-served box
    QTest::addColumn<QString>("item"); // under the pointer
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<Field>("field");
    const int ctrl = int(Qt::ControlModifier);
    const QString dab = QStringLiteral("DAB - ");
    const Field system = System;
    QTest::newRow("System variant, Ctrl+J") << "cmbSystem" << dab << int(Qt::Key_J) << ctrl << system;
    QTest::newRow("System variant, Ctrl+K") << "cmbSystem" << dab << int(Qt::Key_K) << ctrl << system;
    QTest::newRow("System variant, Ctrl+L") << "cmbSystem" << dab << int(Qt::Key_L) << ctrl << system;
    QTest::newRow("System variant, Alt+O")
        << "cmbSystem" << dab << int(Qt::Key_O) << int(Qt::AltModifier) << system;
    QTest::newRow("polarisation, Ctrl+J") << "txtPolarisation"
                                          << "Vertical" << int(Qt::Key_J) << ctrl << Field(Polarisation);
}

// With a box's list dropped, the pointer resting on an item highlights it;
// a command key closes the list without taking it, and OK writes nothing.
void TestPickerFocus::commandLeavesTheItemUnderThePointer() {
    QFETCH(QString, box);
    QFETCH(QString, item);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(Field, field);
    Session s;
    const QString before = field(*s.records[0]);
    s.Run(false, [&](frmRecord& w) {
        auto* combo = qobject_cast<QComboBox*>(s.Click(box));
        QVERIFY(combo);
        Session::Key(Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView* view = combo->view();
        QVERIFY(view->isVisible());
        const int wanted = combo->findText(item, Qt::MatchStartsWith);
        QVERIFY(wanted >= 0 && wanted != view->currentIndex().row());
        const QModelIndex index = combo->model()->index(wanted, combo->modelColumn());
        view->scrollTo(index);
        const QPoint at = view->visualRect(index).center();
        QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        QCOMPARE(view->currentIndex().row(), wanted);
        Session::Key(key, Qt::KeyboardModifiers(modifiers));
        QVERIFY(!view->isVisible());
        if (w.isVisible()) QTest::mouseClick(w.Form().cmdOK, Qt::LeftButton);
    });
    QVERIFY2(!s.e.window.isVisible(), qPrintable(s.e.ui.Messages.join(u'\n')));
    QCOMPARE(field(*s.records[0]), before);
}

void TestPickerFocus::wheelChangesOnlyTheFocusedCodeBox_data() {
    QTest::addColumn<bool>("batch");
    QTest::addColumn<bool>("focused"); // the focus in the box, else in Remarks
    QTest::newRow("focus in Remarks") << false << false;
    QTest::newRow("focus in the box") << false << true;
    QTest::newRow("batch form, focus in Remarks") << true << false;
    QTest::newRow("batch form, focus in the box") << true << true;
}

// One wheel step over Spectrum mask moves it to the next item only while
// it holds the focus; on a record that item is "1 - T-DAB non critical".
void TestPickerFocus::wheelChangesOnlyTheFocusedCodeBox() {
    QFETCH(bool, batch);
    QFETCH(bool, focused);
    Session s;
    s.Run(batch, [&](frmRecord& w) {
        cRecordForm& f = w.Form();
        QComboBox* mask = f.cmbSpectrumMask;
        QCOMPARE(mask->currentText(), QString());
        const int item = mask->currentIndex();
        (focused ? static_cast<QWidget*>(mask) : f.txtComments)->setFocus(Qt::MouseFocusReason);
        const QPoint at = mask->rect().center();
        QWheelEvent wheel(at, mask->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(mask, &wheel);
        QCOMPARE(mask->currentIndex() != item, focused);
        QTest::mouseClick(batch ? f.cmdCancel : f.cmdOK, Qt::LeftButton);
    });
    QVERIFY(!s.e.window.isVisible());
    if (!batch) QCOMPARE(Mask(*s.records[0]), focused ? QStringLiteral("1") : QString());
}

void TestPickerFocus::pickerKeepsTheFocus_data() {
    QTest::addColumn<bool>("batch");
    QTest::addColumn<QString>("from"); // the picker-served box clicked first, if any
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("dropped"); // a click on the open picker drops its list
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text"); // the box's text after Tab
    QTest::newRow("Administration, list dropped") << false << ""
                                                  << "txtAdminCountry 0" << true << "f"
                                                  << "F";
    QTest::newRow("Administration to N/S") << false << "txtAdminCountry 0"
                                           << "txtLatNS" << false << "s"
                                           << "S";
    QTest::newRow("Administration to N/S, list dropped") << false << "txtAdminCountry 0"
                                                         << "txtLatNS" << true << "s"
                                                         << "S";
    QTest::newRow("batch form, N/S to E/W") << true << "txtLatNS"
                                            << "txtLonEW" << false << "w"
                                            << "W";
    QTest::newRow("batch form, N/S, list dropped") << true << ""
                                                   << "txtLatNS" << true << "s"
                                                   << "S";
    QTest::newRow("batch form, N/S to E/W, list dropped") << true << "txtLatNS"
                                                          << "txtLonEW" << true << "w"
                                                          << "W";
}

// A click on a picker-served box opens its picker with the focus; a click
// on the open picker drops its list. Either way the picker stays, the
// window coming back active after the list gives the focus back to it, and
// the keys typed go there, never to System variant.
void TestPickerFocus::pickerKeepsTheFocus() {
    QFETCH(bool, batch);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, dropped);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    Session s;
    s.Run(batch, [&](frmRecord& w) {
        cRecordForm& f = w.Form();
        const QString system = f.cmbSystem->currentText();
        if (!from.isEmpty()) QVERIFY(qobject_cast<QComboBox*>(s.Click(from)));
        auto* picker = qobject_cast<QComboBox*>(s.Click(to));
        QVERIFY(picker);
        QVERIFY(picker->isVisible());
        if (dropped) {
            QTest::mouseClick(picker, Qt::LeftButton);
            QVERIFY(picker->isVisible());
            QVERIFY(picker->view()->isVisible());
            QTest::keyClicks(QApplication::focusWidget(), typed);
            Session::Key(Qt::Key_Return);
            QVERIFY(!picker->view()->isVisible());
        }
        // The window system makes the editor active again after a list.
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(&w);
        QCOMPARE(QApplication::focusWidget(), picker);
        QVERIFY(picker->isVisible());
        if (!dropped) QTest::keyClicks(picker, typed);
        Session::Key(Qt::Key_Tab);
        QCOMPARE(qobject_cast<QLineEdit*>(s.Named(to))->text(), text);
        QCOMPARE(f.cmbSystem->currentText(), system);
        w.cmdCancel_Click();
    });
}

void TestPickerFocus::escapeClosesThePopupAlone_data() {
    QTest::addColumn<bool>("batch");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<bool>("dropped"); // Alt+Down drops the list or the calendar
    QTest::addColumn<int>("escapes");  // the presses of Esc that close a popup
    QTest::newRow("Polarisation picker") << false << "txtPolarisation" << false << 1;
    QTest::newRow("Polarisation picker, list dropped") << false << "txtPolarisation" << true << 2;
    QTest::newRow("Administration picker") << false << "txtAdminCountry 0" << false << 1;
    QTest::newRow("coordination picker") << false << "txtCoordination 0" << false << 1;
    QTest::newRow("System variant, list dropped") << false << "cmbSystem" << true << 1;
    QTest::newRow("in-use date, calendar dropped") << false << "dtInUse" << true << 1;
    QTest::newRow("batch form, N/S picker") << true << "txtLatNS" << false << 1;
}

// Esc on an open picker, list or calendar closes it alone: the form stays
// with the user's edits. Esc on the form then is Cancel: nothing is written.
void TestPickerFocus::escapeClosesThePopupAlone() {
    QFETCH(bool, batch);
    QFETCH(QString, clicked);
    QFETCH(bool, dropped);
    QFETCH(int, escapes);
    Session s;
    s.Run(batch, [&](frmRecord& w) {
        cRecordForm& f = w.Form();
        f.txtSiteName->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(f.txtSiteName, QStringLiteral("Ridge"));
        const QString polarisation = f.txtPolarisation->text();
        const QStringList powers{f.txtERPH->text(), f.txtERPV->text(), f.txtTotalERP->text()};
        QWidget* control = s.Named(clicked);
        auto* date = qobject_cast<ctlDatePicker*>(control);
        if (date) {
            // A date is ticked first: the picker holds none.
            date->CheckBox()->click();
            date->DateEdit()->setFocus(Qt::MouseFocusReason);
        } else {
            s.Click(clicked);
        }
        QWidget* opened = QApplication::focusWidget();
        if (dropped) {
            if (date)
                QTest::mouseClick(date->DateEdit(), Qt::LeftButton, {},
                                  QPoint(date->DateEdit()->width() - 4, date->DateEdit()->height() / 2));
            else
                Session::Key(Qt::Key_Down, Qt::AltModifier);
            QVERIFY(QApplication::activePopupWidget());
        }
        // Browsing the polarisation picker moves its item, not the box.
        if (opened == f.cmbPolarisation && !dropped) Session::Key(Qt::Key_Down);
        for (int i = 0; i < escapes; ++i) {
            QVERIFY(w.isVisible());
            Session::Key(Qt::Key_Escape);
        }
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(w.isVisible());
        // The focus is back where the user was: the box whose picker it
        // was, or the control whose list or calendar closed.
        QCOMPARE(QApplication::focusWidget(), qobject_cast<QLineEdit*>(control) ? control : opened);
        QCOMPARE(f.txtSiteName->text(), batch ? QStringLiteral("Ridge") : QStringLiteral("Site 0Ridge"));
        QCOMPARE(f.txtPolarisation->text(), polarisation);
        if (opened == f.cmbPolarisation) QCOMPARE(f.cmbPolarisation->currentText(), polarisation);
        QCOMPARE((QStringList{f.txtERPH->text(), f.txtERPV->text(), f.txtTotalERP->text()}), powers);
        QVERIFY(f.txtERPH->isEnabled());
        for (QComboBox* picker : {f.cmbPolarisation, f.cmbLatNS, f.cmbAdminCountry, f.cmbCoordination})
            QVERIFY(!picker->isVisible());
        Session::Key(Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    });
    QCOMPARE(s.records[0]->SiteName(), QStringLiteral("Site 0"));
    if (batch) QCOMPARE(s.written, 0);
}

void TestPickerFocus::typedCodePicksItsItem_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("start"); // the record's code; S is one the country table does not name
    QTest::addColumn<bool>("dropped");  // Alt+Down drops the list first; Enter takes its item
    QTest::addColumn<QString>("typed"); // a blank: a pause longer than the keyboard's search interval
    QTest::addColumn<QString>("code");
    for (const QString& box : {QStringLiteral("txtAdminCountry 0"), QStringLiteral("txtCoordination 0")})
        for (const QString& start :
             {QString(), QStringLiteral("G"), QStringLiteral("F"), QStringLiteral("S")})
            for (const QString& letter :
                 {QStringLiteral("F"), QStringLiteral("D"), QStringLiteral("G"), QStringLiteral("S")})
                QTest::addRow("%s from '%s', %s", qPrintable(box), qPrintable(start), qPrintable(letter))
                    << box << start << false << letter << letter;
    // A code of three letters, in either case; one the table does not name
    // is taken as typed.
    QTest::newRow("Administration, flk") << "txtAdminCountry 0"
                                         << "G" << false << "flk"
                                         << "FLK";
    QTest::newRow("coordination, swe") << "txtCoordination 0"
                                       << "F" << false << "swe"
                                       << "SWE";
    QTest::newRow("Administration, HOL") << "txtAdminCountry 0"
                                         << "G" << false << "HOL"
                                         << "HOL";
    // After a pause a letter begins a new code.
    QTest::newRow("Administration, F, a pause, D") << "txtAdminCountry 0"
                                                   << "G" << false << "F D"
                                                   << "D";
    QTest::newRow("coordination, SW, a pause, E") << "txtCoordination 0"
                                                  << "G" << false << "SW E"
                                                  << "E";
    // In the dropped list the code highlights its item.
    QTest::newRow("Administration, dropped, F from G") << "txtAdminCountry 0"
                                                       << "G" << true << "F"
                                                       << "F";
    QTest::newRow("coordination, dropped, D from F") << "txtCoordination 0"
                                                     << "F" << true << "D"
                                                     << "D";
}

// A code typed into the Administration picker or a coordination box's
// picker picks the item whose code it is, from any starting item; a code
// the country table does not name is taken as typed. Never another code.
void TestPickerFocus::typedCodePicksItsItem() {
    QFETCH(QString, box);
    QFETCH(QString, start);
    QFETCH(bool, dropped);
    QFETCH(QString, typed);
    QFETCH(QString, code);
    // Letters typed without a pause join, however slow the machine; a space
    // in `typed` is a pause.
    const int interval = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(60000);
    const auto restore = qScopeGuard([interval] { QApplication::setKeyboardInputInterval(interval); });
    Session s;
    const bool administration = box.startsWith(QLatin1String("txtAdminCountry"));
    cBCStation& record = *s.records[0];
    if (administration) {
        record.setAdministration(start);
    } else if (!start.isEmpty()) {
        auto country = std::make_shared<cCoordinatedCountry>();
        country->setCountry(start);
        record.CoordinatedCountries().Add(country, start);
    }
    s.Run(false, [&](frmRecord& w) {
        if (!administration) w.Form().TabStrip->setCurrentIndex(2);
        auto* picker = qobject_cast<QComboBox*>(s.Click(box));
        QVERIFY(picker);
        if (dropped) {
            Session::Key(Qt::Key_Down, Qt::AltModifier);
            QVERIFY(picker->view()->isVisible());
        }
        const QStringList parts = typed.split(u' ');
        for (int i = 0; i < parts.size(); ++i) {
            if (parts[i].isEmpty()) continue;
            if (i > 0) {
                // The shortest interval, and a pause beyond it.
                QApplication::setKeyboardInputInterval(1);
                QTest::qWait(5);
            }
            QTest::keyClick(QApplication::focusWidget(), parts[i].front().toLatin1());
            QApplication::setKeyboardInputInterval(60000);
            QTest::keyClicks(QApplication::focusWidget(), parts[i].mid(1));
        }
        if (dropped) {
            QCOMPARE(mPickLists::ItemCode(picker->view()->currentIndex().data().toString()), code);
            Session::Key(Qt::Key_Return);
            QVERIFY(!picker->view()->isVisible());
        }
        // The picker shows the code's item, or the code as typed.
        QCOMPARE(mPickLists::ItemCode(picker->currentIndex() >= 0 ? picker->currentText()
                                                                  : picker->placeholderText()),
                 code);
        Session::Key(Qt::Key_Tab);
        QCOMPARE(mPickLists::ItemCode(qobject_cast<QLineEdit*>(s.Named(box))->text()), code);
        Session::Key(Qt::Key_O, Qt::AltModifier);
        QVERIFY(!w.isVisible());
    });
    QCOMPARE(administration ? record.Administration() : FirstCountry(record), code);
    QVERIFY(s.e.ui.Messages.isEmpty());
}

void TestPickerFocus::copyWithAPickerOpenTakesItsBox_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Ctrl+J") << int(Qt::Key_J);
    QTest::newRow("Ctrl+K") << int(Qt::Key_K);
}

// Ctrl+J or Ctrl+K with a picker open: the copy holds the choice as its box
// holds it, and a paste gives it to another record.
void TestPickerFocus::copyWithAPickerOpenTakesItsBox() {
    QFETCH(int, key);
    Session s;
    s.e.ui.Answers << IUserInterface::Answer::No;
    s.Run(false, [&](frmRecord& w) {
        cRecordForm& f = w.Form();
        QCOMPARE(s.Click(QStringLiteral("txtAdminCountry 0")), static_cast<QWidget*>(f.cmbAdminCountry));
        QTest::keyClicks(f.cmbAdminCountry, QStringLiteral("F"));
        Session::Key(key, Qt::ControlModifier);
        QVERIFY(w.CopiedFields().contains(QStringLiteral("txtAdminCountry,0,Text,F")));
        QCOMPARE(f.txtAdminCountry[0]->text(), QStringLiteral("F"));
        // The picker stays with the focus.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.cmbAdminCountry));
        // To the next record without saving; the paste gives it the code.
        Session::Key(Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(s.e.Shown(), QStringLiteral("ID:1"));
        Session::Key(Qt::Key_L, Qt::ControlModifier);
        Session::Key(Qt::Key_O, Qt::AltModifier);
        QVERIFY(!w.isVisible());
    });
    QCOMPARE(s.records[0]->Administration(), QString());
    QCOMPARE(s.records[1]->Administration(), QStringLiteral("F"));
}

void TestPickerFocus::clickReopensAPickerClosedByEscape_data() {
    QTest::addColumn<bool>("batch");
    QTest::addColumn<QString>("from"); // Tab from this control opens the picker; none: a click does
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("code");
    const Field administration = Administration;
    QTest::newRow("Administration, opened by Tab") << false << "txtAntennaHeight"
                                                   << "txtAdminCountry 0"
                                                   << "f" << administration << "F";
    QTest::newRow("Country, opened by Tab from the Administration picker") << false << "txtAdminCountry 0"
                                                                           << "txtAdminCountry 1"
                                                                           << "d" << Field(Country) << "D";
    QTest::newRow("coordination, opened by Tab") << false << "txtCoordination 0"
                                                 << "txtCoordination 1"
                                                 << "swe" << Field(FirstCountry) << "SWE";
    QTest::newRow("Administration, opened by a click") << false << ""
                                                       << "txtAdminCountry 0"
                                                       << "g" << administration << "G";
    QTest::newRow("N/S, opened by Tab") << false << "txtLatSec"
                                        << "txtLatNS"
                                        << "s" << Field(Hemisphere) << "S";
    QTest::newRow("batch form, Administration, opened by Tab") << true << "txtAntennaHeight"
                                                               << "txtAdminCountry 0"
                                                               << "f" << administration << "F";
}

// Esc closes a picker and leaves the focus on its box; a click on that box
// opens the picker again, and the letters typed then go to it.
void TestPickerFocus::clickReopensAPickerClosedByEscape() {
    QFETCH(bool, batch);
    QFETCH(QString, from);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(Field, field);
    QFETCH(QString, code);
    const int interval = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(60000);
    const auto restore = qScopeGuard([interval] { QApplication::setKeyboardInputInterval(interval); });
    Session s;
    s.Run(batch, [&](frmRecord& w) {
        if (box.startsWith(QLatin1String("txtCoordination"))) w.Form().TabStrip->setCurrentIndex(2);
        auto* target = qobject_cast<QLineEdit*>(s.Named(box));
        if (from.isEmpty()) {
            s.Click(box);
        } else {
            s.Click(from);
            Session::Key(Qt::Key_Tab);
        }
        auto* picker = qobject_cast<QComboBox*>(QApplication::focusWidget());
        QVERIFY(picker);
        Session::Key(Qt::Key_Escape);
        QVERIFY(!picker->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(target));
        QTest::mouseClick(target, Qt::LeftButton);
        QVERIFY(picker->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(picker));
        QTest::keyClicks(picker, typed);
        Session::Key(Qt::Key_Tab);
        QCOMPARE(mPickLists::ItemCode(target->text()), code);
        Session::Key(Qt::Key_O, Qt::AltModifier);
        QVERIFY(!w.isVisible());
    });
    if (batch) QCOMPARE(s.written, 2);
    QCOMPARE(field(*s.records[0]), code);
    QCOMPARE(field(*s.records[1]), batch ? code : field(*s.records[2]));
    QVERIFY(s.e.ui.Messages.isEmpty());
}

void TestPickerFocus::unnamedCodeIsPaintedApart_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("loaded"); // the record's code
    QTest::addColumn<QString>("typed");  // into the box's picker, then Tab
    QTest::addColumn<bool>("unnamed");   // the country table has no name for the code the box shows
    for (const char* box : {"txtAdminCountry 0", "txtAdminCountry 1", "txtCoordination 0"}) {
        QTest::addRow("%s, F loaded", box) << box << "F"
                                           << "" << false;
        QTest::addRow("%s, TCH loaded", box) << box << "TCH"
                                             << "" << true;
        QTest::addRow("%s, S loaded", box) << box << "S"
                                           << "" << true;
        QTest::addRow("%s, swe typed", box) << box << ""
                                            << "swe" << false;
        QTest::addRow("%s, tch typed", box) << box << ""
                                            << "tch" << true;
        QTest::addRow("%s, d typed over TCH", box) << box << "TCH"
                                                   << "d" << false;
        QTest::addRow("%s, xyz typed over F", box) << box << "F"
                                                   << "xyz" << true;
    }
}

// A country code that the country table has no name for shows in italics;
// a coordination box keeps the colour of the country's state. The next
// record's named code shows upright again.
void TestPickerFocus::unnamedCodeIsPaintedApart() {
    QFETCH(QString, box);
    QFETCH(QString, loaded);
    QFETCH(QString, typed);
    QFETCH(bool, unnamed);
    const int interval = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(60000);
    const auto restore = qScopeGuard([interval] { QApplication::setKeyboardInputInterval(interval); });
    Session s;
    const bool coordination = box.startsWith(QLatin1String("txtCoordination"));
    const auto give = [&](cBCStation& record, const QString& code) {
        if (code.isEmpty()) return;
        if (coordination) {
            auto country = std::make_shared<cCoordinatedCountry>();
            country->setCountry(code);
            country->setCoordinationPending(true);
            record.CoordinatedCountries().Add(country, code);
        } else if (box.endsWith(u'0')) {
            record.setAdministration(code);
        } else {
            record.setCountry(code);
        }
    };
    give(*s.records[0], loaded);
    give(*s.records[1], QStringLiteral("F"));
    s.e.ui.Answers << IUserInterface::Answer::No;
    s.Run(false, [&](frmRecord& w) {
        cRecordForm& f = w.Form();
        if (coordination) f.TabStrip->setCurrentIndex(2);
        auto* target = qobject_cast<QLineEdit*>(s.Named(box));
        if (!typed.isEmpty()) {
            s.Click(box);
            QTest::keyClicks(QApplication::focusWidget(), typed);
            Session::Key(Qt::Key_Tab);
            QCOMPARE(mPickLists::ItemCode(target->text()).left(3), typed.toUpper());
        }
        QCOMPARE(target->font().italic(), unnamed);
        // Pending as loaded, agreed as typed.
        if (coordination)
            QCOMPARE(target->palette().color(QPalette::Base),
                     typed.isEmpty() ? mFormPaint::kOrange : mFormPaint::kGreen);
        // The next record, unsaved: its code is one the table names.
        Session::Key(Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(s.e.Shown(), QStringLiteral("ID:1"));
        QCOMPARE(mPickLists::ItemCode(target->text()).left(3).trimmed(), QStringLiteral("F"));
        QVERIFY(!target->font().italic());
        w.cmdCancel_Click();
    });
}

void TestPickerFocus::deleteOrBackspaceInAPicker_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text"); // the box after Tab
    QTest::addColumn<Field>("field");  // the record's field after OK; null: the form is cancelled
    for (const auto& [name, key] :
         {std::pair{"Delete", int(Qt::Key_Delete)}, std::pair{"Backspace", int(Qt::Key_Backspace)}}) {
        const auto row = [name = name](const char* box) -> QTestData& {
            return QTest::newRow(qPrintable(QLatin1String(box) + QStringLiteral(", ") + QLatin1String(name)));
        };
        // The polarisation picker has no empty item: the box keeps its item.
        row("Polarisation") << "txtPolarisation" << key << "Horizontal"
                            << Field([](const cBCStation& s) { return s.PolarisationToString(); });
        row("N/S") << "txtLatNS" << key << "" << Field();
        row("E/W") << "txtLonEW" << key << "" << Field();
        row("Administration") << "txtAdminCountry 0" << key << "" << Field(Administration);
        row("Country") << "txtAdminCountry 1" << key << "" << Field(Country);
        row("coordination") << "txtCoordination 0" << key << "" << Field(FirstCountry);
    }
}

// Delete or Backspace in an open picker empties its box; the polarisation,
// which the record always holds, stays as it was.
void TestPickerFocus::deleteOrBackspaceInAPicker() {
    QFETCH(QString, box);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(Field, field);
    Session s;
    cBCStation& record = *s.records[0];
    record.setAdministration(QStringLiteral("F"));
    record.setCountry(QStringLiteral("G"));
    auto country = std::make_shared<cCoordinatedCountry>();
    country->setCountry(QStringLiteral("D"));
    record.CoordinatedCountries().Add(country, QStringLiteral("D"));
    const QString before = record.StationToString(false);
    s.Run(false, [&](frmRecord& w) {
        if (box.startsWith(QLatin1String("txtCoordination"))) w.Form().TabStrip->setCurrentIndex(2);
        auto* picker = qobject_cast<QComboBox*>(s.Click(box));
        QVERIFY(picker);
        QVERIFY(picker->isVisible());
        Session::Key(key);
        Session::Key(Qt::Key_Tab);
        QCOMPARE(qobject_cast<QLineEdit*>(s.Named(box))->text(), text);
        if (!field) {
            w.cmdCancel_Click();
            return;
        }
        Session::Key(Qt::Key_O, Qt::AltModifier);
        QVERIFY2(!w.isVisible(), qPrintable(s.e.ui.Messages.join(u'\n')));
    });
    if (!field) return;
    QCOMPARE(field(record), text);
    if (!text.isEmpty()) QCOMPARE(record.StationToString(false), before);
}

QTEST_MAIN(TestPickerFocus)
#include "tst_pickerfocus.moc"
