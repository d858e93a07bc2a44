/*
 * Drives the record editor through its own command handlers and compares what reaches the record.
 * A test builds an Editing, which holds one record in a list and replaces the window's modal
 * display with a plain show, so that control returns to the test at once. The test then opens the
 * window, types into the boxes of the form and calls or clicks Update, Undo, OK or Cancel. The
 * outcome is read from the record, the keys the list was asked to refresh, the beeps and the
 * window's visibility. The display runner and the current user are shared by the whole program, so
 * only one Editing may be alive at a time.
 */
#include "controls/antenna_plot/AntennaPlot.h"
#include "editor/cRecordForm.h"
#include "editor/frmRecord.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"

#include "RecordingAssignmentList.h"
#include "ScriptedUserInterface.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A valid FM record in a one-record list with its row current, and the
// editor shown without a modal loop.
struct Editing {
    Editing() : list(nullptr) {
        // The runner is static and captures this object, so the destructor has to take it away
        // again before the object is gone.
        frmRecord::SetDisplayRunner([this](frmRecord& w) {
            ++openings;
            w.show();
        });
        // The record agrees with itself: horizontal, 3 in the horizontal plane and 3 in total. A
        // test that needs a record at odds with itself changes it before Open.
        station = std::make_shared<cBCStation>();
        station->setSiteName(QStringLiteral("Hilltop"));
        station->setFrequency(98.5);
        station->setBandwidth(300);
        station->setPolarisation(bcpHorizontal);
        station->setERPH(3);
        station->setTotalERP(3);
        station->setAntennaHeight(50);
        station->setLatitude(51.5);
        station->setLongitude(-1.25);
        station->setAssignmentStatus(basOnAir);
        station->setOperational(1);
        // Differs from the current user set in initTestCase, so the stamp tells whether a write
        // took place.
        station->setLastModifiedBy(QStringLiteral("HOST\\before"));
        // The key is what the list reports as refreshed. Its 3 is unlike the row number 0, so the
        // two cannot be mixed up in a comparison.
        stations.Add(station, QStringLiteral("ID:3"));
        list = std::make_unique<RecordingAssignmentList>(stations);
        list->CurrentRowValue = 0;
    }
    ~Editing() { frmRecord::SetDisplayRunner(nullptr); }
    void Open() { window.ShowEdit(stations, list.get()); }
    cRecordForm& form() { return window.Form(); }
    // Compares records by the bytes of the saved list, which covers whatever the file holds and
    // not just the fields a test thinks of. A second call writes to the same path again.
    QByteArray Saved() {
        const QString path = dir.filePath(QStringLiteral("list.cvr"));
        stations.SaveStations(path);
        return TestSupport::ReadBytes(path);
    }

    // Members are destroyed from the last to the first, so the window goes before the list and the
    // stations it was opened on.
    ScriptedUserInterface ui;
    QTemporaryDir dir;
    cBCStations stations;
    std::shared_ptr<cBCStation> station;
    std::unique_ptr<RecordingAssignmentList> list;
    frmRecord window;
    // Counts calls of the display runner, not calls of Open: reloading a visible window leaves it
    // as it is.
    int openings = 0;
};

} // namespace

class TestEditing : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
        g_CurrentUser = QStringLiteral("HOST\\editor");
    }
    void openingLoadsTheCurrentRow();
    void noCurrentRowOpensNothing();
    void updateWritesOnlyAChangedForm_data();
    void updateWritesOnlyAChangedForm();
    void twoUpdatesWriteOnce();
    void updateThenCancelKeepsTheUpdate();
    void undoReturnsToTheLastWrite();
    void okWithAnInvalidFieldStays();
    void cancelAndOkLeaveAnUntouchedRecordAsItWas_data();
    void cancelAndOkLeaveAnUntouchedRecordAsItWas();
    void undoAndCancelRunNoCheck();
    void openingShowsTheFirstPageWithFocusOnOk();
    void anotherWindowTakingTheFocusLeavesNoBox();
    void closeBoxReleasesTheRecord();
    void undoShowsTheTotalOfTheKeptPlane_data();
    void undoShowsTheTotalOfTheKeptPlane();
};

void TestEditing::openingLoadsTheCurrentRow() {
    Editing e;
    e.Open();
    QCOMPARE(e.openings, 1);
    QVERIFY(e.window.isVisible());
    // The title takes its number from the key ID:3; the current row is 0.
    QCOMPARE(e.window.windowTitle(), QStringLiteral("Editing list record with index 3"));
    QCOMPARE(e.form().txtSiteName->text(), QStringLiteral("Hilltop"));
    QVERIFY(e.form().cmdSave->isEnabled());
    QCOMPARE(e.window.Station(), e.station);
    // Opening again while visible only reloads.
    e.Open();
    QCOMPARE(e.openings, 1);
}

void TestEditing::noCurrentRowOpensNothing() {
    Editing e;
    // A row of -1 stands for no current row. ShowEdit then returns without reaching the runner and
    // without taking a record.
    e.list->CurrentRowValue = -1;
    e.Open();
    QCOMPARE(e.openings, 0);
    QVERIFY(!e.window.Station());
}

void TestEditing::updateWritesOnlyAChangedForm_data() {
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<bool>("writes");
    QTest::newRow("nothing changed") << QStringList{} << false;
    // The form is judged by its values, not by whether a box was touched: Valley and then Hilltop
    // ends where the record began, so nothing is written.
    QTest::newRow("changed and changed back") << QStringList{"Valley", "Hilltop"} << false;
    QTest::newRow("changed") << QStringList{"Valley"} << true;
}

void TestEditing::updateWritesOnlyAChangedForm() {
    QFETCH(QStringList, typed);
    QFETCH(bool, writes);
    Editing e;
    e.Open();
    for (const QString& text : typed)
        e.form().txtSiteName->setText(text);
    e.window.cmdSave_Click();
    // Update on an unchanged form is no error, so there is no beep in either case.
    QCOMPARE(e.ui.Beeps, 0);
    QCOMPARE(e.list->Refreshed.size(), writes ? 1 : 0);
    QCOMPARE(e.station->LastModifiedBy(),
             writes ? QStringLiteral("HOST\\editor") : QStringLiteral("HOST\\before"));
    QCOMPARE(e.station->SiteName(), writes ? typed.last() : QStringLiteral("Hilltop"));
    QVERIFY(e.window.isVisible());
    // A write also renews the stamp shown in the open form, without a reload by the test.
    if (writes) QVERIFY(e.form().txtLastModified->text().startsWith(QStringLiteral("by: HOST\\editor on: ")));
}

void TestEditing::twoUpdatesWriteOnce() {
    Editing e;
    e.Open();
    e.form().txtFrequency->setText(QStringLiteral("99.1"));
    e.window.cmdSave_Click();
    // The first write makes the form equal to the record again, so the second click finds no
    // change and the list holds a single refresh.
    e.window.cmdSave_Click();
    QCOMPARE(e.list->Refreshed, QStringList{QStringLiteral("ID:3")});
    QCOMPARE(e.station->Frequency(), 99.1);
}

void TestEditing::updateThenCancelKeepsTheUpdate() {
    Editing e;
    e.Open();
    e.form().txtSiteName->setText(QStringLiteral("Valley"));
    e.window.cmdSave_Click();
    e.form().txtSiteName->setText(QStringLiteral("Other"));
    // Cancel drops only what was typed since the last Update: Other is lost, Valley is already in
    // the record.
    e.window.cmdCancel_Click();
    QVERIFY(!e.window.isVisible());
    QVERIFY(!e.window.Station());
    QCOMPARE(e.station->SiteName(), QStringLiteral("Valley"));
}

void TestEditing::undoReturnsToTheLastWrite() {
    Editing e;
    e.Open();
    e.form().txtSiteName->setText(QStringLiteral("Valley"));
    e.window.cmdSave_Click();
    e.form().txtSiteName->setText(QStringLiteral("Other"));
    e.form().txtFrequency->setText(QStringLiteral("100"));
    e.window.cmdUndo_Click();
    QCOMPARE(e.form().txtSiteName->text(), QStringLiteral("Valley"));
    // The typed 100 was not written, so Undo shows the record's 98.5 again, in the form's own
    // format with three decimals.
    QCOMPARE(e.form().txtFrequency->text(), QStringLiteral("98.500"));
    QCOMPARE(e.station->Frequency(), 98.5);
    // The one refresh is from Update; Undo changes no record and asks for none.
    QCOMPARE(e.list->Refreshed.size(), 1);
    QVERIFY(e.window.isVisible());
}

void TestEditing::okWithAnInvalidFieldStays() {
    Editing e;
    e.Open();
    e.form().txtFrequency->setText(QStringLiteral("abc"));
    e.form().txtSiteName->setText(QStringLiteral("Valley"));
    e.window.cmdOK_Click();
    QCOMPARE(e.ui.Beeps, 1);
    QVERIFY(e.window.isVisible());
    // A write is all or nothing: the valid site name stays out of the record while the frequency
    // is invalid.
    QCOMPARE(e.station->SiteName(), QStringLiteral("Hilltop"));
    QCOMPARE(e.form().txtFrequency->palette().color(QPalette::Base), QColor(255, 0, 0));
    // Back to the stored frequency, so the site name is the only change OK has left to write.
    e.form().txtFrequency->setText(QStringLiteral("98.5"));
    e.window.cmdOK_Click();
    QVERIFY(!e.window.isVisible());
    QCOMPARE(e.station->SiteName(), QStringLiteral("Valley"));
    QCOMPARE(e.station->Frequency(), 98.5);
    QVERIFY(!e.window.Station());
}

void TestEditing::cancelAndOkLeaveAnUntouchedRecordAsItWas_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("Cancel") << false;
    QTest::newRow("OK") << true;
}

// Opening and closing stores nothing: no derived total, no stamp.
void TestEditing::cancelAndOkLeaveAnUntouchedRecordAsItWas() {
    QFETCH(bool, ok);
    Editing e;
    // With 3 in both planes of a mixed record, the form could work out a total of about 6.0. The
    // record holds none, and a total stored by OK would show in the saved bytes.
    e.station->setTotalERP(UnsetValue);
    e.station->setPolarisation(bcpMixed);
    e.station->setERPV(3);
    // Taken before Open, so a change made by the opening itself is caught as well.
    const QByteArray before = e.Saved();
    e.Open();
    if (ok)
        e.window.cmdOK_Click();
    else
        e.window.cmdCancel_Click();
    QVERIFY(!e.window.isVisible());
    QCOMPARE(e.ui.Beeps, 0);
    QCOMPARE(e.Saved(), before);
    QVERIFY(e.list->Refreshed.isEmpty());
}

// Undo and Cancel take no focus, so no box is left and no check rewrites it.
void TestEditing::undoAndCancelRunNoCheck() {
    Editing e;
    e.Open();
    e.window.activateWindow();
    e.form().txtBandwidth->setFocus();
    // A check of this box would rewrite the text as 200, so the surviving decimal shows that none
    // ran.
    e.form().txtBandwidth->setText(QStringLiteral("200.0"));
    // A real click is needed here: calling cmdCancel_Click would not show whether the button takes
    // the focus.
    QTest::mouseClick(e.form().cmdCancel, Qt::LeftButton);
    QVERIFY(!e.window.isVisible());
    QCOMPARE(e.form().txtBandwidth->text(), QStringLiteral("200.0"));
    QCOMPARE(e.station->Bandwidth(), 300.0);
    QCOMPARE(e.form().cmdUndo->focusPolicy(), Qt::NoFocus);
}

void TestEditing::openingShowsTheFirstPageWithFocusOnOk() {
    Editing e;
    e.Open();
    // Leaves the window on another page, so that the second Open has something to reset.
    e.form().TabStrip->setCurrentIndex(2);
    e.window.cmdCancel_Click();
    e.Open();
    QCOMPARE(e.form().TabStrip->currentIndex(), 0);
    QVERIFY(e.form().plotHRPH->isVisibleTo(&e.window));
    // The window's own focus widget is asked for, which is known even while the window is not the
    // active one.
    QCOMPARE(e.window.focusWidget(), e.form().cmdOK);
}

// A message box or the map taking the focus runs no check of the box left.
void TestEditing::anotherWindowTakingTheFocusLeavesNoBox() {
    Editing e;
    e.Open();
    e.form().txtBandwidth->setText(QStringLiteral("200.0"));
    // The event is sent straight to the box, so the test does not depend on how the platform
    // activates windows.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(e.form().txtBandwidth, &away);
    QCOMPARE(e.form().txtBandwidth->text(), QStringLiteral("200.0"));
    // The counterpart: leaving by Tab does run the check, which turns 200.0 into 200. Without it
    // the comparison above would also hold for a box that has no check.
    QFocusEvent tab(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(e.form().txtBandwidth, &tab);
    QCOMPARE(e.form().txtBandwidth->text(), QStringLiteral("200"));
}

void TestEditing::closeBoxReleasesTheRecord() {
    Editing e;
    e.Open();
    e.form().txtSiteName->setText(QStringLiteral("Valley"));
    // Closing the window acts as Cancel does: the typed name is dropped and the record let go.
    e.window.close();
    QVERIFY(!e.window.isVisible());
    QVERIFY(!e.window.Station());
    QCOMPARE(e.station->SiteName(), QStringLiteral("Hilltop"));
}

void TestEditing::undoShowsTheTotalOfTheKeptPlane_data() {
    QTest::addColumn<int>("polarisation");
    QTest::addColumn<QString>("kept");    // the plane box the record's polarisation keeps
    QTest::addColumn<QString>("leftOut"); // the focused box, which holds a power of 20 the record leaves out
    // The cast gives the value the type of its column, which Qt Test checks for every value of a
    // row.
    QTest::newRow("horizontal, focus in V") << int(bcpHorizontal) << "txtERPH"
                                            << "txtERPV";
    QTest::newRow("vertical, focus in H") << int(bcpVertical) << "txtERPV"
                                          << "txtERPH";
}

// A record of 3 dBkW in its plane that also stores 20 dBkW in the plane its
// polarisation leaves out: made mixed, the focus in the left-out plane's
// box, Undo. The form shows the record as it stands: the total is the kept
// plane's 3.0, not the sum with the 20 (20.1).
void TestEditing::undoShowsTheTotalOfTheKeptPlane() {
    QFETCH(int, polarisation);
    QFETCH(QString, kept);
    QFETCH(QString, leftOut);
    Editing e;
    e.station->setPolarisation(polarisation);
    // As powers, 3 dBkW is about 2 kW and 20 dBkW is 100 kW; their sum of 102 kW is the 20.1 dBkW
    // a mixed record would show.
    e.station->setERPH(polarisation == bcpHorizontal ? 3 : 20);
    e.station->setERPV(polarisation == bcpHorizontal ? 20 : 3);
    e.station->setTotalERP(3);
    e.Open();
    // Focus events reach a box only in the active window, and the steps below rely on them.
    QApplication::setActiveWindow(&e.window);
    cRecordForm& f = e.form();
    // Focus on the text box brings up the list of polarisations in its place.
    f.txtPolarisation->setFocus(Qt::TabFocusReason);
    QVERIFY(f.cmbPolarisation->isVisible());
    f.cmbPolarisation->setCurrentIndex(bcpMixed);
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user, so it is emitted by hand.
    emit f.cmbPolarisation->activated(bcpMixed);
    QTest::keyClick(f.cmbPolarisation, Qt::Key_Tab);
    QCOMPARE(f.txtPolarisation->text(), QStringLiteral("Mixed"));
    auto* box = e.window.findChild<QLineEdit*>(leftOut);
    box->setFocus(Qt::TabFocusReason);
    // A disabled box would refuse the focus, so this also shows that Mixed has enabled the
    // left-out plane.
    QCOMPARE(QApplication::focusWidget(), box);
    // Undo takes no focus, so the box still has it when Undo empties and disables it.
    QTest::mouseClick(f.cmdUndo, Qt::LeftButton);
    QCOMPARE(f.txtTotalERP->text(), QStringLiteral("3.0"));
    QCOMPARE(e.window.findChild<QLineEdit*>(kept)->text(), QStringLiteral("3.0"));
    QCOMPARE(box->text(), QString());
    QVERIFY(!box->isEnabled());
    // The stored 20 is hidden from the form but does not count as a change, so OK below writes
    // nothing and the old stamp stays.
    QVERIFY(!f.Changed());
    e.window.cmdOK_Click();
    QVERIFY(!e.window.isVisible());
    QCOMPARE(e.station->TotalERP(), 3.0);
    QCOMPARE(e.station->LastModifiedBy(), QStringLiteral("HOST\\before"));
}

QTEST_MAIN(TestEditing)
#include "tst_editing.moc"
