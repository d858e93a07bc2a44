/*
 * Checks the record editor window with Qt Test, both through the real controls of a frmRecord and
 * through the text helpers in mPickLists. The country table is filled once before the first test,
 * and the country lists are then expected to hold 265 items. Tests of controls build their own
 * frmRecord, so edits made in one test or data row do not reach the next. The window is not shown,
 * so visibility is asked relative to it and focus handling is called directly.
 */
#include "controls/antenna_plot/AntennaPlot.h"
#include "editor/cRecordForm.h"
#include "editor/frmRecord.h"
#include "editor/mPickLists.h"
#include "model/cBCStation.h"
#include "model/mCountries.h"

#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QtTest>

class TestWindow : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot once, before the other slots. Filling the countries here puts them in
    // place before a window or a country list is built.
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
    }
    void pickListCounts_data();
    void pickListCounts();
    void pickListTexts();
    void countryItems();
    void itemCodes_data();
    void itemCodes();
    void controlsCarryTheirNames();
    void clearForm();
    void tabSwitch_data();
    void tabSwitch();
};

// Qt Test pairs this with pickListCounts by the _data suffix and runs that test once per row.
// Column names and types must match the QFETCH calls there.
void TestWindow::pickListCounts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("editable");
    QTest::newRow("content") << "cmbContent" << 15 << false;
    QTest::newRow("polarisation") << "cmbPolarisation" << 5 << false;
    QTest::newRow("system") << "cmbSystem" << 39 << true;
    QTest::newRow("RN") << "cmbRN" << 4 << true;
    QTest::newRow("RPC") << "cmbRPC" << 6 << true;
    QTest::newRow("plan entry") << "cmbPlanEntry" << 6 << true;
    QTest::newRow("assignment code") << "cmbAssignmentCode" << 4 << true;
    QTest::newRow("spectrum mask") << "cmbSpectrumMask" << 6 << true;
    QTest::newRow("administration") << "cmbAdminCountry" << 265 << false;
    QTest::newRow("coordination") << "cmbCoordination" << 265 << false;
    QTest::newRow("latitude hemisphere") << "cmbLatNS" << 2 << false;
}

void TestWindow::pickListCounts() {
    QFETCH(QString, name);
    QFETCH(int, count);
    QFETCH(bool, editable);
    frmRecord window;
    auto* combo = window.findChild<QComboBox*>(name);
    // QVERIFY returns from the test on failure, so a missing combo box is reported and not
    // dereferenced below.
    QVERIFY(combo);
    QCOMPARE(combo->count(), count);
    QCOMPARE(combo->isEditable(), editable);
    // Coded lists start on their empty item.
    if (editable) {
        // The editable flag doubles as the mark of a coded list. Fixed lists skip this check; a
        // country list, for instance, starts with three spaces and not with an empty string.
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(combo->itemText(0), QString());
    }
}

void TestWindow::pickListTexts() {
    const QStringList content = mPickLists::ContentItems();
    QCOMPARE(content.first(), QStringLiteral("BBC Radio 1"));
    QCOMPARE(content[13], QStringLiteral("Independent Local Radio"));
    QCOMPARE(content.last(), QString());
    // The parentheses keep the commas inside the braces from being read as extra macro arguments.
    // The list has an empty item at both ends.
    QCOMPARE(mPickLists::PolarisationItems(), (QStringList{"", "Horizontal", "Vertical", "Mixed", ""}));
    const QStringList system = mPickLists::SystemItems();
    QCOMPARE(system[3], QStringLiteral("DTT - DVB-T (see GE06D RPC)"));
    QCOMPARE(system[8], QStringLiteral("5 - FM Stereo (50 kHz deviation )"));
    QCOMPARE(system[9], QStringLiteral("A1 - DVB-T 8 MHz / QPSK 1/2"));
    QCOMPARE(system[23], QStringLiteral("C7 - DVB-T 8 MHz / 64-QAM 7/8"));
    QCOMPARE(system.last(), QStringLiteral("F7 - DVB-T 7 MHz / 64-QAM 7/8"));
    const QRegularExpression variant(
        QStringLiteral("^[A-F][12357] - DVB-T [78] MHz / (QPSK|16-QAM|64-QAM) [1-7]/[2-8]$"));
    // Six letters A to F times five digits 1, 2, 3, 5 and 7 give 30 variants. With the nine items
    // before A1 at index 9, that makes the 39 system items; C7 is the 15th variant, so it sits at
    // 9 + 14 = 23.
    QCOMPARE(system.filter(variant).size(), 30);
    QCOMPARE(mPickLists::RPCItems().last(), QStringLiteral("RPC5 - T-DAB portable indoor"));
    QCOMPARE(mPickLists::SpectrumMaskItems()[4], QStringLiteral("N - DVB-T non critical"));
}

// The code is padded to three characters before " - " and the name, so "B" gains two spaces while
// "AFG" gains none. With code and name both empty, only the three spaces remain, without a
// separator.
void TestWindow::countryItems() {
    QCOMPARE(mPickLists::CountryItem(QString(), QString()), QStringLiteral("   "));
    QCOMPARE(mPickLists::CountryItem(QStringLiteral("B"), QStringLiteral("Belgium")),
             QStringLiteral("B   - Belgium"));
    QCOMPARE(mPickLists::CountryItem(QStringLiteral("AFG"), QStringLiteral("Afghanistan")),
             QStringLiteral("AFG - Afghanistan"));
    const QStringList items = mPickLists::CountryItems();
    QCOMPARE(items.size(), 265);
    QCOMPARE(items[0], QStringLiteral("   "));
}

// The code is the trimmed text before " - ", spaces included. That is why "DVB-T" stays whole, " -
// nothing" gives an empty code, and "B   - Belgium" loses its padding. Text without a separator is
// trimmed and returned entire.
void TestWindow::itemCodes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");
    QTest::newRow("coded item") << "DTT - DVB-T (see GE06D RPC)"
                                << "DTT";
    QTest::newRow("typed code") << " A1 "
                                << "A1";
    QTest::newRow("hyphen inside a code") << "DVB-T"
                                          << "DVB-T";
    QTest::newRow("text beginning with the separator") << " - nothing"
                                                       << "";
    QTest::newRow("one-letter country") << "B   - Belgium"
                                        << "B";
}

void TestWindow::itemCodes() {
    QFETCH(QString, text);
    QFETCH(QString, code);
    QCOMPARE(mPickLists::ItemCode(text), code);
}

void TestWindow::controlsCarryTheirNames() {
    frmRecord window;
    for (const char* name : {"txtFrequency", "txtSiteName", "txtNGR", "txtLatDeg", "cmbSystem",
                             "chkOperational", "plotHRPH", "plotHRPV", "dtEntry", "picColour", "cmdOK",
                             "cmdCancel", "TabStrip", "fraEffHgt", "fraCoordCountries"})
        QVERIFY2(window.findChild<QWidget*>(QString::fromLatin1(name)), name);
    // Controls of one group share a single object name, so they are counted with findChildren;
    // findChild would return just one of them.
    QCOMPARE(window.findChildren<QLineEdit*>(QStringLiteral("txtEffHgt")).size(), 36);
    QCOMPARE(window.findChildren<QLineEdit*>(QStringLiteral("txtCoordination")).size(), 20);
    QCOMPARE(window.findChildren<QRadioButton*>(QStringLiteral("optStatus")).size(), 10);
    QCOMPARE(window.Form().chkClearedBroadcaster->text(), QStringLiteral("Spare 1"));
    QCOMPARE(window.Form().chkClearedAeronautical->text(), QStringLiteral("Spare 2"));
    // The 36 height boxes are 10 degrees apart starting from 0, so index 35 stands for 35 × 10 =
    // 350°.
    QCOMPARE(window.Form().txtEffHgt[35]->toolTip(), QStringLiteral("350°"));
    QCOMPARE(window.Form().fraService[1]->title(), QStringLiteral("Aeronautical compatibility (LEGBAC)"));
}

void TestWindow::clearForm() {
    frmRecord window;
    cRecordForm& f = window.Form();
    cBCStation station;
    station.setSiteName(QStringLiteral("Kept"));
    station.setFrequency(98.5);
    station.setRecordType(srtInternational);
    station.setAssignmentStatus(basOnAir);
    station.setDelete(true);
    // Loading a filled record first gives the clearing something to undo: a status, a type and a
    // set delete flag.
    f.LoadRecord(station, 1);
    f.txtFrequency->setText(QStringLiteral("abc"));
    // The handler is called by hand because setText moves no focus. "abc" is not a number, so the
    // box turns red, which shows that the white expected later comes from ClearForm.
    f.RangeBoxLostFocus(f.txtFrequency);
    QCOMPARE(f.txtFrequency->palette().color(QPalette::Base), QColor(255, 0, 0));
    f.txtSiteName->setProperty("Tag", QStringLiteral("True"));

    f.ClearForm();
    QVERIFY(f.Blank);
    QCOMPARE(f.txtFrequency->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(f.txtSiteName->property("Tag").toString(), QStringLiteral("False"));
    // ClearForm resets the colour and the Tag of a text box but leaves its text, so the loaded
    // site name is still there.
    QCOMPARE(f.txtSiteName->text(), QStringLiteral("Kept"));
    // These three boxes go to the third, undecided state, whereas the delete box becomes plainly
    // unchecked.
    for (QCheckBox* box : {f.chkOperational, f.chkClearedBroadcaster, f.chkClearedAeronautical})
        QCOMPARE(box->checkState(), Qt::PartiallyChecked);
    QCOMPARE(f.chkDelete->checkState(), Qt::Unchecked);
    for (QRadioButton* option : f.optStatus)
        QVERIFY(!option->isChecked() && option->isEnabled());
    for (QRadioButton* option : f.optType)
        QVERIFY(!option->isChecked());
    QVERIFY(!f.cmdSave->isEnabled());
    QVERIFY(!f.cmdUndo->isEnabled());
    QCOMPARE(f.cmbLatNS->currentText(), QStringLiteral("N"));
    // isVisible would be false for any child of an unshown window. isVisibleTo tells whether the
    // control would appear if the window were shown, so it detects an explicit hide.
    QVERIFY(!f.cmbLatNS->isVisibleTo(&window));
}

// Each row expects exactly one group to be visible; the two plots count as one group.
void TestWindow::tabSwitch_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("plots");
    QTest::addColumn<bool>("heights");
    QTest::addColumn<bool>("countries");
    QTest::newRow("Radiation directivity") << 0 << true << false << false;
    QTest::newRow("Effective heights") << 1 << false << true << false;
    QTest::newRow("Coordinated countries") << 2 << false << false << true;
}

void TestWindow::tabSwitch() {
    QFETCH(int, tab);
    QFETCH(bool, plots);
    QFETCH(bool, heights);
    QFETCH(bool, countries);
    frmRecord window;
    cRecordForm& f = window.Form();
    // QTabBar emits currentChanged only when the index really changes. If tab 0 is already
    // current, the first row checks the visibility set up during construction.
    f.TabStrip->setCurrentIndex(tab);
    QCOMPARE(f.plotHRPH->isVisibleTo(&window), plots);
    QCOMPARE(f.plotHRPV->isVisibleTo(&window), plots);
    QCOMPARE(f.fraEffHgt->isVisibleTo(&window), heights);
    QCOMPARE(f.fraCoordCountries->isVisibleTo(&window), countries);
}

// Supplies main, which runs the private slots. The moc include after it is needed because a
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
