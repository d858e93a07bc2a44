#include "controls/antenna_plot/AntennaPlot.h"
#include "editor/ctlDatePicker.h"
#include "editor/mFieldSnapshot.h"
#include "editor/mFormNumbers.h"
#include "editor/mPickLists.h"
#include "model/cCoordinatedCountries.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"

#include "EditorFixture.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>

#include <cmath>
#include <tuple>

class TestSpecialCopy : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
    }
    void snapshotOfAKnownForm();
    void pasteKeepsSeparatorsInsideValues();
    void pasteSetsTheTypeBeforeTheStatus();
    void pasteCarriesAStatusItsTypeGreys();
    void pasteOfAListOnlyBoxNeedsAnItem_data();
    void pasteOfAListOnlyBoxNeedsAnItem();
    void highlightingAfterADuplicateMove();
    void pasteCarriesCountriesWithTheirStates_data();
    void pasteCarriesCountriesWithTheirStates();
    void pasteLeavesTheDisplayBoxes();
    void pastedStatusOffKeepsTheShownOne();
    void everyCountryHeldIsShown();
    void pasteCarriesOwnAndDerivedValues_data();
    void pasteCarriesOwnAndDerivedValues();
    void pastedPlanesOffTheTotalAreRefused();
    void keyBeforeAPasteMakesNoFillTheUsers();
    void pastedAeronauticalValueOutOfRangeIsRefused_data();
    void pastedAeronauticalValueOutOfRangeIsRefused();
    void copyCarriesWhatTheRecordHolds_data();
    void copyCarriesWhatTheRecordHolds();
    void pasteOfBoxesWithoutTheLastKeepsCountriesBeyond();
    void pasteOfSomeBoxesSaysWhichCountriesGo_data();
    void pasteOfSomeBoxesSaysWhichCountriesGo();
    void pasteSaysWhichRulesItBreaks();
    void pastedPolarisationWithItsTotalMovesTheLonePlane();
    void heightTypedAfterAPasteOfNone();
    void pasteCarriesTheSourcesEditsAlone_data();
    void pasteCarriesTheSourcesEditsAlone();
    void oneLineOverAPastedPatternIsRefused_data();
    void oneLineOverAPastedPatternIsRefused();
    void pasteOntoItsOwnRecordChangesNothing_data();
    void pasteOntoItsOwnRecordChangesNothing();
    void pasteTakesInTheFocusedBoxFirst_data();
    void pasteTakesInTheFocusedBoxFirst();
    void deletionMarkGoesWhenTheUserChangedIt_data();
    void deletionMarkGoesWhenTheUserChangedIt();
    void boxTheFormGaveTheFocusIsNotCopied_data();
    void boxTheFormGaveTheFocusIsNotCopied();
    void contentGoesByItsCode_data();
    void contentGoesByItsCode();
    void longSiteNameIsKeptWhole();
    void planePowerCopies_data();
    void pasteSaysWhatTheRecordDoesNotShow_data();
    void pasteSaysWhatTheRecordDoesNotShow();
    void planePowerCopies();
    void pastedRefusedTotalActsAsTyped_data();
    void pastedRefusedTotalActsAsTyped();
    void partialOperationalGoesAsHeld_data();
    void partialOperationalGoesAsHeld();
    void passingThroughCarriesNothing_data();
    void passingThroughCarriesNothing();
    void pasteNamesTheFieldsItEmpties_data();
    void pasteNamesTheFieldsItEmpties();
    void pasteOfEveryHeightBoxTakesARefusedBox_data();
    void pasteOfEveryHeightBoxTakesARefusedBox();
    void copyOfEveryCountryBoxCarriesThoseBeyond();
    void patternFinerThanThePlotGoesInFull_data();
    void patternFinerThanThePlotGoesInFull();
};

using Build = std::function<void(cBCStation&)>;
using Steps = std::function<void(EditorFixture&, cRecordForm&)>;
using Check = std::function<void(const cBCStation&, cRecordForm&)>;
// The target after OK, with its station line from before the paste.
using Outcome = std::function<void(const cBCStation&, const QString&, EditorFixture&)>;
Q_DECLARE_METATYPE(Build)
Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(Check)
Q_DECLARE_METATYPE(Outcome)

namespace {

// Types into a box as the user does: Tab selects the old text, the keys
// replace it, and Tab leaves the box.
void TypeInto(EditorFixture& e, QWidget* box, const QString& text) {
    e.Focus(box);
    QTest::keyClicks(box, text);
    e.Key(Qt::Key_Tab);
}

// Picks the item that begins with `text` in the picker of a box, and leaves it.
void Pick(EditorFixture& e, QLineEdit* box, QComboBox* picker, const QString& text) {
    e.Focus(box);
    QVERIFY(picker->isVisible());
    const int item = picker->findText(text, Qt::MatchStartsWith);
    QVERIFY(item >= 0);
    picker->setCurrentIndex(item);
    emit picker->activated(item);
    e.Key(Qt::Key_Tab);
}

// Countries as the station file writes them, "[D=R;F=P]", onto a record.
void SetCountries(cBCStation& s, const QString& list) {
    s.CoordinatedCountries().Clear();
    if (list.isEmpty()) return;
    for (const QString& item : list.mid(1, list.size() - 2).split(u';')) {
        auto country = std::make_shared<cCoordinatedCountry>();
        country->setCountry(item.section(u'=', 0, 0));
        country->SetStatus(item.section(u'=', 1));
        const QString key = country->Country();
        s.CoordinatedCountries().Add(std::move(country), key);
    }
}

// Heights of 254 to 287 m from 0 to 90 degrees, 0 m at the other
// bearings, under a stored maximum of 290.
double RidgeHeight(int i) {
    return i <= 9 ? 254 + std::round(i * 33 / 9.0) : 0;
}
void RidgeHeights(cBCStation& s) {
    for (int i = 0; i < 36; ++i)
        s.setEffHgt(i, RidgeHeight(i));
    s.setEffHgtMax(290);
}

// A mixed record whose planes are finer than their boxes show.
void FinerPlanes(cBCStation& s) {
    s.setPolarisation(bcpMixed);
    s.setERPH(10.75);
    s.setERPV(10.25);
    s.setTotalERP(13.5);
}

// "M 3 1 5.1": polarisation, H, V and total in dBkW ("-" for none).
void SetPowers(cBCStation& s, const QString& text) {
    const QStringList parts = text.split(u' ');
    const auto value = [](const QString& part) { return part == u"-" ? UnsetValue : part.toDouble(); };
    s.setPolarisation(parts[0] == u"H" ? bcpHorizontal : parts[0] == u"V" ? bcpVertical : bcpMixed);
    s.setERPH(value(parts[1]));
    s.setERPV(value(parts[2]));
    s.setTotalERP(value(parts[3]));
}

// A record's stored powers in the form SetPowers takes.
QString StoredPowers(const cBCStation& s) {
    const auto value = [](double v) {
        return v > UnsetValue ? QString::number(v, 'g', 10) : QStringLiteral("-");
    };
    const QString letter = s.Polarisation() == bcpHorizontal ? QStringLiteral("H")
                           : s.Polarisation() == bcpVertical ? QStringLiteral("V")
                                                             : QStringLiteral("M");
    return letter + u' ' + value(s.ERPH()) + u' ' + value(s.ERPV()) + u' ' + value(s.Clone()->TotalERP());
}

// On the first record, Ctrl+K ("K") or Ctrl+J with the focus in the named
// control; Next, and Ctrl+L on the record it shows.
void CopyOntoTheNext(EditorFixture& e, const QString& copy) {
    if (copy == QLatin1String("K")) {
        e.Key(Qt::Key_K, Qt::ControlModifier);
    } else {
        e.Focus(e.window.findChild<QWidget*>(copy));
        e.Key(Qt::Key_J, Qt::ControlModifier);
    }
    e.window.cmdNext_Click(0);
    e.Key(Qt::Key_L, Qt::ControlModifier);
}

} // namespace

void TestSpecialCopy::snapshotOfAKnownForm() {
    EditorFixture e;
    auto station = e.Add(3, QStringLiteral("ALPHA, BETA"));
    station->setComments(QStringLiteral("first\r\nsecond"));
    station->setEffHgt(12, 245);
    e.Open(0);
    const QString text = e.form().CopyFields(true);
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.last(), QString());
    for (const QString& line : lines.mid(0, lines.size() - 1))
        QVERIFY2(line.count(u',') == 3, qPrintable(line));
    // One line a control, two for each plot, and one for each control that
    // shows what the record does not hold: the aeronautical boxes whose
    // value is derived (a new record holds its own apertures, 1, and
    // neither a VRP maximum nor an A1 suppression), the 35 height boxes
    // that show the maximum, and the H plot, drawn without a pattern; and
    // the maximum of the heights, which has no box of its own.
    QCOMPARE(lines.size() - 1, int(e.form().Rows().size()) + 2 + 2 + 35 + 1 + 1);
    QVERIFY(lines.contains(QStringLiteral("txtEffHgt,0,Value,Derived")));
    QVERIFY(!lines.contains(QStringLiteral("txtEffHgt,12,Value,Derived")));
    QVERIFY(lines.contains(QStringLiteral("plotHRPH,,Value,Derived")));
    QVERIFY(lines.contains(QStringLiteral("txtVRPMax,,Value,Derived")));
    QVERIFY(lines.contains(QStringLiteral("txtA1Suppression,,Value,Derived")));
    QVERIFY(!lines.contains(QStringLiteral("txtApertures,,Value,Derived")));
    for (const char* line : {"txtSiteName,,Text,ALPHA%2C BETA", "txtComments,,Text,first%0D%0Asecond",
                             "txtEffHgt,12,Text,245", "optType,2,Value,True", "optStatus,0,Value,True",
                             "chkDelete,,Value,0", "dtEntry,,Value,Null", "txtFrequency,,Text,98.500"})
        QVERIFY2(lines.contains(QLatin1String(line)), line);
    const auto first = [&lines](const char* prefix) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith(QLatin1String(prefix))) return i;
        return -1;
    };
    QVERIFY(first("optType,") < first("optStatus,"));
    QVERIFY(first("optStatus,") < first("chkOperational,"));
    QVERIFY(first("txtPolarisation,") < first("txtERPH,"));
    // Two snapshots of an untouched form are equal; nothing was edited.
    QCOMPARE(e.form().CopyFields(true), text);
}

void TestSpecialCopy::pasteKeepsSeparatorsInsideValues() {
    EditorFixture e;
    auto source = e.Add(1, QStringLiteral("ALPHA, BETA"));
    source->setComments(QStringLiteral("line one\r\ntxtFrequency,,Text,1\r\nlast"));
    auto target = e.Add(2, QStringLiteral("Other"), 100);
    e.Open(0);
    cRecordForm& f = e.form();
    const QString copied = f.CopyFields(true);
    e.Open(1);
    f.PasteFields(copied);
    QCOMPARE(f.txtSiteName->text(), QStringLiteral("ALPHA, BETA"));
    QCOMPARE(f.txtComments->toPlainText(), QStringLiteral("line one\ntxtFrequency,,Text,1\nlast"));
    QCOMPARE(f.txtFrequency->text(), QStringLiteral("98.500"));
    QVERIFY(EditorFixture::Marked(f.txtSiteName));
    QVERIFY(EditorFixture::Marked(f.txtFrequency));
    e.window.cmdSave_Click();
    QCOMPARE(target->SiteName(), QStringLiteral("ALPHA, BETA"));
    QCOMPARE(target->Comments(), source->Comments());
    QCOMPARE(target->Frequency(), 98.5);
}

// The type's click selects "Unknown"; the pasted status comes after it.
void TestSpecialCopy::pasteSetsTheTypeBeforeTheStatus() {
    EditorFixture e;
    // The source's own type and status are others: the clicks change them.
    e.Add(1, QStringLiteral("Source"));
    auto target = e.Add(2, QStringLiteral("Target"));
    e.Open(0);
    cRecordForm& f = e.form();
    f.optType[1]->click();
    f.optStatus[3]->click();
    const QString copied = f.CopyFields(false);
    QVERIFY(copied.contains(QStringLiteral("optType,1,Value,True")));
    e.Open(1);
    QVERIFY(f.optType[2]->isChecked());
    f.PasteFields(copied);
    QVERIFY(f.optType[1]->isChecked());
    QVERIFY(f.optStatus[3]->isChecked());
    QVERIFY(!f.optStatus[9]->isChecked());
    QCOMPARE(f.chkOperational->checkState(), Qt::Unchecked);
    e.window.cmdSave_Click();
    QCOMPARE(target->RecordType(), int(srtLicensed));
    QCOMPARE(target->AssignmentStatus(), 3);
}

void TestSpecialCopy::pasteOfAListOnlyBoxNeedsAnItem_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("shown");
    QTest::newRow("an item") << "cmbContent,,Text,BBC Radio 1\r\n"
                             << "BBC Radio 1";
    QTest::newRow("no item") << "cmbContent,,Text,Radio Nowhere\r\n"
                             << "";
    QTest::newRow("a line without CR LF") << "cmbContent,,Text,BBC Radio 1"
                                          << "";
}

void TestSpecialCopy::pasteOfAListOnlyBoxNeedsAnItem() {
    QFETCH(QString, line);
    QFETCH(QString, shown);
    EditorFixture e;
    e.Add(1, QStringLiteral("Hilltop"));
    e.Open(0);
    e.form().PasteFields(line);
    QCOMPARE(e.form().cmbContent->currentText(), shown);
    QCOMPARE(EditorFixture::Marked(e.form().cmbContent), !shown.isEmpty());
}

// Next Duplicate paints the fields in which the group's members differ;
// the display boxes, which always differ, are never painted.
void TestSpecialCopy::highlightingAfterADuplicateMove() {
    EditorFixture e;
    e.Add(1, QStringLiteral("ALPHA, BETA"));
    auto other = e.Add(2, QStringLiteral("ALPHA, GAMMA"), 99.1);
    other->setEntryDate(QStringLiteral("02/03/2004"));
    e.Add(3, QStringLiteral("ALPHA, BETA"));
    e.Group({1, 2, 3});
    e.Open(0);
    cRecordForm& f = e.form();
    e.window.cmdNext_Click(1);
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    QCOMPARE(f.txtNumDuplicates->text(), QStringLiteral("2 of 3"));
    QVERIFY(EditorFixture::Yellow(f.txtSiteName));
    QVERIFY(EditorFixture::Yellow(f.txtFrequency));
    QVERIFY(EditorFixture::Yellow(f.picDtEntry));
    QVERIFY(!EditorFixture::Yellow(f.txtAntennaHeight));
    QVERIFY(!EditorFixture::Yellow(f.picDtInUse));
    for (QLineEdit* box : {f.txtChannel, f.txtDuplicates, f.txtNumDuplicates, f.txtLastModified})
        QVERIFY(!EditorFixture::Yellow(box));
    // A record move highlights nothing and clears the paint.
    e.window.cmdNext_Click(0);
    QCOMPARE(e.Shown(), QStringLiteral("ID:3"));
    QVERIFY(!EditorFixture::Yellow(f.txtSiteName));
}

void TestSpecialCopy::pasteCarriesCountriesWithTheirStates_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("saved");
    QTest::newRow("rejected and pending onto none") << "[D=R;F=P]"
                                                    << ""
                                                    << "[D=R;F=P]";
    QTest::newRow("agreed onto the same countries pending") << "[D=A;F=A]"
                                                            << "[D=P;F=R]"
                                                            << "[D=A;F=A]";
    // 23 countries: ZZZ, XQ and QQQ are not in the country table (their
    // boxes show their codes), the last three are beyond the 20 boxes.
    const QString many = QStringLiteral("[D=R;F=P;I=A;E=A;ZZZ=P;G=A;HOL=R;BEL=A;SUI=A;XQ=A;AUT=P;POR=A;DNK=A;"
                                        "NOR=A;FIN=R;QQQ=A;POL=A;CZE=P;HNG=A;ROU=A;BUL=R;GRC=A;TUR=P]");
    QTest::newRow("23 countries onto none") << many << "" << many;
    // A paste of all fields gives the target the source's countries alone:
    // its own beyond the boxes go too.
    QTest::newRow("two countries onto 22")
        << "[D=R;F=P]"
        << "[I=A;E=A;G=A;HOL=A;BEL=A;SUI=A;AUT=A;POR=A;DNK=A;NOR=A;FIN=A;POL=A;CZE=A;HNG=A;ROU=A;BUL=A;GRC=A;"
           "TUR=A;IRL=A;LUX=A;ZZZ=R;XQ=P]"
        << "[D=R;F=P]";
    // S, FNL and TCH have no name in the country table; BUL, GRC and TUR
    // are beyond the boxes.
    QTest::newRow("none onto 23") << ""
                                  << "[D=R;F=P;S=P;E=A;FNL=R;G=A;HOL=R;BEL=A;SUI=A;TCH=A;AUT=P;POR=A;DNK=A;"
                                     "NOR=A;FIN=R;IRL=A;POL=A;CZE=P;HNG=A;ROU=A;BUL=R;GRC=A;TUR=P]"
                                  << "";
}

// Ctrl+K on one record and Ctrl+L on another carry every country with its
// state, those the form cannot show included; each box shows the state the
// record will hold.
void TestSpecialCopy::pasteCarriesCountriesWithTheirStates() {
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, saved);
    EditorFixture e;
    SetCountries(*e.Add(1, QStringLiteral("Source")), source);
    auto pasted = e.Add(2, QStringLiteral("Target"));
    SetCountries(*pasted, target);
    e.Open(0);
    cRecordForm& f = e.form();
    e.Key(Qt::Key_K, Qt::ControlModifier);
    e.window.cmdNext_Click(0);
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    e.Key(Qt::Key_L, Qt::ControlModifier);
    if (source.isEmpty()) {
        for (QLineEdit* box : f.txtCoordination)
            QCOMPARE(box->text(), QString());
        QCOMPARE(f.fraCoordCountries->title(), QStringLiteral("Coordinated countries"));
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        QVERIFY(!e.window.isVisible());
        QCOMPARE(pasted->CoordinatedCountriesToString(QStringLiteral(";"), true), saved);
        return;
    }
    QCOMPARE(f.txtCoordination[0]->text().left(3), QStringLiteral("D  "));
    const QColor red(255, 0, 0), orange(255, 128, 64), green(0, 255, 0);
    const QColor shownState = f.txtCoordination[0]->palette().color(QPalette::Base);
    QCOMPARE(shownState, f.txtCoordination[0]->text().endsWith(QLatin1String("rejected")) ? red : green);
    if (source.startsWith(QLatin1String("[D=R;F=P")))
        QCOMPARE(f.txtCoordination[1]->palette().color(QPalette::Base), orange);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(!e.window.isVisible());
    QCOMPARE(pasted->CoordinatedCountriesToString(QStringLiteral(";"), true), saved);
}

// The matches of the copied record are the list's, not the record's: the
// paste leaves the boxes that show them as they were.
void TestSpecialCopy::pasteLeavesTheDisplayBoxes() {
    EditorFixture e;
    e.Add(1, QStringLiteral("Source"));
    e.Add(2, QStringLiteral("Twin"));
    e.Add(3, QStringLiteral("Target"));
    e.Group({1, 2});
    e.Open(0);
    cRecordForm& f = e.form();
    QCOMPARE(f.txtNumDuplicates->text(), QStringLiteral("1 of 2"));
    const QString copied = f.CopyFields(true);
    e.Open(2);
    f.PasteFields(copied);
    QCOMPARE(f.txtSiteName->text(), QStringLiteral("Source"));
    for (QLineEdit* box : {f.txtDuplicates, f.txtNumDuplicates}) {
        QCOMPARE(box->text(), QString());
        QVERIFY(!EditorFixture::Marked(box));
    }
}

// A status comes with its selected option: lines that only clear options
// leave the form on the status the record holds, which the write keeps.
// A licensed record held as "Planned not coordinated" (status 2, which the
// licensed type greys) gives its type and status to the target as it holds
// them; Ctrl+J there carries both on, the greyed status the record writes
// included, not the "Unknown" the type's click alone gives.
void TestSpecialCopy::pasteCarriesAStatusItsTypeGreys() {
    EditorFixture e;
    auto source = e.Add(1, QStringLiteral("Source"));
    source->setRecordType(srtLicensed);
    source->setAssignmentStatus(2);
    source->setOperational(0);
    auto target = e.Add(2, QStringLiteral("Target"));
    auto further = e.Add(3, QStringLiteral("Further"));
    e.Open(0);
    cRecordForm& f = e.form();
    QVERIFY(f.optStatus[2]->isChecked());
    QVERIFY(!f.optStatus[2]->isEnabled());
    e.Key(Qt::Key_K, Qt::ControlModifier);
    e.Open(1);
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QVERIFY(f.optType[1]->isChecked());
    QVERIFY(f.optStatus[2]->isChecked());
    QVERIFY(!f.optStatus[9]->isChecked());
    e.Key(Qt::Key_J, Qt::ControlModifier);
    QVERIFY2(e.window.CopiedFields().contains(QStringLiteral("optStatus,2,Value,True")),
             qPrintable(e.window.CopiedFields()));
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(!e.window.isVisible());
    QCOMPARE(target->RecordType(), int(srtLicensed));
    QCOMPARE(target->AssignmentStatus(), 2);
    QCOMPARE(target->Operational(), 0);
    e.Open(2);
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(!e.window.isVisible());
    QCOMPARE(further->RecordType(), int(srtLicensed));
    QCOMPARE(further->AssignmentStatus(), 2);
}

void TestSpecialCopy::pastedStatusOffKeepsTheShownOne() {
    EditorFixture e;
    auto target = e.Add(1, QStringLiteral("Target"));
    target->setAssignmentStatus(0);
    e.Open(0);
    cRecordForm& f = e.form();
    QVERIFY(f.optStatus[0]->isChecked());
    f.PasteFields(QStringLiteral("optStatus,0,Value,False\r\noptStatus,3,Value,False\r\n"));
    QVERIFY(f.optStatus[0]->isChecked());
    e.window.cmdSave_Click();
    QCOMPARE(target->AssignmentStatus(), 0);
    QVERIFY(f.optStatus[0]->isChecked());
}

// A box shows the code of a country the table has no name for, with its
// state; the frame says how many countries the boxes cannot show, and
// names them in its tooltip.
void TestSpecialCopy::everyCountryHeldIsShown() {
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    SetCountries(*station,
                 QStringLiteral("[D=R;S=P;FNL=R;TCH=A;I=A;E=A;G=A;HOL=A;BEL=A;SUI=A;AUT=A;POR=A;"
                                "DNK=A;NOR=A;FIN=A;POL=A;CZE=A;HNG=A;ROU=A;IRL=A;BUL=R;GRC=A;TUR=P]"));
    e.Add(2, QStringLiteral("Ridge"));
    e.Open(0);
    cRecordForm& f = e.form();
    QCOMPARE(f.txtCoordination[1]->text(), QStringLiteral("S   - Coordination pending"));
    QCOMPARE(f.txtCoordination[2]->text(), QStringLiteral("FNL - Coordination rejected"));
    QCOMPARE(f.txtCoordination[3]->text(), QStringLiteral("TCH"));
    QCOMPARE(f.txtCoordination[2]->palette().color(QPalette::Base), QColor(255, 0, 0));
    QCOMPARE(f.fraCoordCountries->title(),
             QStringLiteral("Coordinated countries (3 more beyond these boxes)"));
    const QString tip = f.fraCoordCountries->toolTip();
    for (const char* code : {"BUL", "GRC", "TUR"})
        QVERIFY2(tip.contains(QLatin1String(code)), qPrintable(tip));
    // Untouched, OK writes nothing.
    const QString written = station->StationToString(false);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(!e.window.isVisible());
    QCOMPARE(station->StationToString(false), written);
    // A record without countries beyond the boxes says nothing of them.
    e.Open(1);
    QCOMPARE(f.fraCoordCountries->title(), QStringLiteral("Coordinated countries"));
    QCOMPARE(f.fraCoordCountries->toolTip(), QString());
}

void TestSpecialCopy::pasteCarriesOwnAndDerivedValues_data() {
    QTest::addColumn<QVariant>("sourceA1"); // null: derived
    QTest::addColumn<QVariant>("targetA1");
    QTest::addColumn<QString>("shownBefore"); // the target's A1 box before the paste
    QTest::addColumn<QVariant>("savedA1");    // null: no value of its own
    QTest::addColumn<QString>("shownAfter");
    // The source: H 3 dBkW, which derives 76 + 3 / 2 = 77.5, shown 78. The
    // target: H 18 dBkW, which derives 76 + 18 / 2 = 85.
    QTest::newRow("own 85 onto a derived 85")
        << QVariant(85.0) << QVariant() << "85" << QVariant(85.0) << "85";
    QTest::newRow("own 85 onto an own 85")
        << QVariant(85.0) << QVariant(85.0) << "85" << QVariant(85.0) << "85";
    QTest::newRow("derived onto an own 90") << QVariant() << QVariant(90.0) << "90" << QVariant() << "78";
    QTest::newRow("derived onto a derived 85") << QVariant() << QVariant() << "85" << QVariant() << "78";
    // Ctrl+J in the A1 box copies that box alone; the target keeps its power.
    QTest::newRow("Ctrl+J, derived onto an own 90")
        << QVariant() << QVariant(90.0) << "90" << QVariant() << "85";
    QTest::newRow("Ctrl+J, own 85 onto a derived 85")
        << QVariant(85.0) << QVariant() << "85" << QVariant(85.0) << "85";
}

// Ctrl+K and Ctrl+L carry the A1 suppression as the source holds it: its
// own value stays the target's own whatever the target's box showed; a
// derived one leaves the target deriving it from the pasted power.
void TestSpecialCopy::pasteCarriesOwnAndDerivedValues() {
    QFETCH(QVariant, sourceA1);
    QFETCH(QVariant, targetA1);
    QFETCH(QString, shownBefore);
    QFETCH(QVariant, savedA1);
    QFETCH(QString, shownAfter);
    EditorFixture e;
    auto source = e.Add(1, QStringLiteral("Source"));
    source->setA1Suppression(sourceA1);
    auto target = e.Add(2, QStringLiteral("Target"));
    target->setERPH(18);
    target->setTotalERP(18);
    target->setA1Suppression(targetA1);
    e.Open(0);
    cRecordForm& f = e.form();
    const bool focused = QString::fromLatin1(QTest::currentDataTag()).startsWith(QLatin1String("Ctrl+J"));
    if (focused) {
        e.Focus(f.txtA1Suppression);
        e.Key(Qt::Key_J, Qt::ControlModifier);
    } else {
        e.Key(Qt::Key_K, Qt::ControlModifier);
    }
    e.window.cmdNext_Click(0);
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    QCOMPARE(f.txtA1Suppression->text(), shownBefore);
    e.Key(Qt::Key_L, Qt::ControlModifier);
    // The target's 18 dBkW derive 85, the source's 3 dBkW 77.5.
    const double total = focused ? 18.0 : 3.0;
    QCOMPARE(f.txtTotalERP->text(), mFormNumbers::Format(total, u"0.0"));
    QCOMPARE(f.txtA1Suppression->text(), shownAfter);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(!e.window.isVisible());
    QCOMPARE(target->TotalERP(), total);
    QCOMPARE(target->HasOwnA1Suppression(), savedA1.isValid());
    QCOMPARE(target->A1Suppression().toDouble(), savedA1.isValid() ? savedA1.toDouble()
                                                 : focused         ? 85.0
                                                                   : 77.5);
}

void TestSpecialCopy::pastedAeronauticalValueOutOfRangeIsRefused_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<double>("held"); // the source's own value
    QTest::addColumn<QString>("said");
    const QString loss = QStringLiteral(": Enter a number above 0, up to 99 dB");
    QTest::newRow("A1 suppression 99999999")
        << "txtA1Suppression" << 99999999.0 << "A1 suppression (dB)" + loss;
    QTest::newRow("VRP loss 1000") << "txtVRPMax" << 1000.0 << "VRP loss (dB)" + loss;
    QTest::newRow("1000000 apertures")
        << "txtApertures" << 1000000.0 << "Apertures (#): Enter a whole number from 1 to 99";
}

// A source holding an aeronautical value beyond what the editor takes:
// Ctrl+J in its box and Ctrl+L onto another record, and OK names the box;
// the target keeps its value.
void TestSpecialCopy::pastedAeronauticalValueOutOfRangeIsRefused() {
    QFETCH(QString, box);
    QFETCH(double, held);
    QFETCH(QString, said);
    EditorFixture e;
    auto source = e.Add(1, QStringLiteral("Source"));
    source->setA1Suppression(box == QLatin1String("txtA1Suppression") ? held : 80.0);
    source->setVrpMax(box == QLatin1String("txtVRPMax") ? held : 10.0);
    source->setApertures(box == QLatin1String("txtApertures") ? held : 2.0);
    auto target = e.Add(2, QStringLiteral("Target"));
    target->setA1Suppression(82.0);
    target->setVrpMax(12.0);
    target->setApertures(4.0);
    target->setLastModifiedBy(QStringLiteral("HOST\\before"));
    const QString before = target->StationToString(false);
    e.Open(0);
    cRecordForm& f = e.form();
    CopyOntoTheNext(e, box);
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(e.window.isVisible());
    QVERIFY(!e.ui.Messages.isEmpty());
    QVERIFY2(e.ui.Messages.last().split(u'\n').contains(said), qPrintable(e.ui.Messages.last()));
    QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    QCOMPARE(target->StationToString(false), before);
}

// The target's own H typed anew (no edit), then Ctrl+L of a mixed record
// holding only a total: the planes show fills of the pasted total, and the
// key before the paste makes neither the user's. OK writes the total alone.
void TestSpecialCopy::keyBeforeAPasteMakesNoFillTheUsers() {
    EditorFixture e;
    SetPowers(*e.Add(1, QStringLiteral("Source")), QStringLiteral("M - - 6"));
    auto target = e.Add(2, QStringLiteral("Target"));
    SetPowers(*target, QStringLiteral("M 2 2 5"));
    e.Open(0);
    cRecordForm& f = e.form();
    e.Key(Qt::Key_K, Qt::ControlModifier);
    e.window.cmdNext_Click(0);
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    e.Retype(f.txtERPH, QStringLiteral("2.0"));
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(f.txtERPH->text(), QStringLiteral("3.0"));
    QCOMPARE(f.txtERPV->text(), QStringLiteral("3.0"));
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(StoredPowers(*target), QStringLiteral("M - - 6"));
}

// Pasted planes of H 12 and V 12 dBkW sum to 15.0, not to the pasted total
// of 14: OK stays open with the power-sum message and writes nothing.
void TestSpecialCopy::pastedPlanesOffTheTotalAreRefused() {
    EditorFixture e;
    auto source = e.Add(1, QStringLiteral("Source"));
    auto target = e.Add(2, QStringLiteral("Target"));
    for (auto [record, plane] : {std::pair{source, 12.0}, std::pair{target, 10.0}}) {
        record->setPolarisation(bcpMixed);
        record->setERPH(plane);
        record->setERPV(plane);
        record->setTotalERP(14);
        record->setLastModifiedBy(QStringLiteral("HOST\\before"));
    }
    e.Open(0);
    cRecordForm& f = e.form();
    e.Key(Qt::Key_K, Qt::ControlModifier);
    e.window.cmdNext_Click(0);
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(f.txtERPH->text(), QStringLiteral("12.0"));
    QCOMPARE(f.txtERPV->text(), QStringLiteral("12.0"));
    QCOMPARE(f.txtTotalERP->text(), QStringLiteral("14.0"));
    const QString before = target->StationToString(false);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(e.window.isVisible());
    QCOMPARE(e.ui.Messages.size(), 1);
    QVERIFY2(
        e.ui.Messages[0].contains(QStringLiteral("Total power should be the sum of powers in both planes")),
        qPrintable(e.ui.Messages[0]));
    QCOMPARE(target->StationToString(false), before);
    QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    QCOMPARE(target->ERPH(), 10.0);
    QCOMPARE(target->TotalERP(), 14.0);
}

void TestSpecialCopy::copyCarriesWhatTheRecordHolds_data() {
    QTest::addColumn<Build>("source");
    QTest::addColumn<Build>("target");
    QTest::addColumn<QString>("copy"); // "K", or the box focused for Ctrl+J
    QTest::addColumn<Steps>("after");  // on the target after Ctrl+L
    QTest::addColumn<Check>("check");  // the target after OK
    const Steps nothing = [](EditorFixture&, cRecordForm&) {};
    const Build mixedTotal = [](cBCStation& s) {
        s.setPolarisation(bcpMixed);
        s.setERPH(UnsetValue);
        s.setERPV(UnsetValue);
        s.setTotalERP(6);
    };
    const auto envelope = [](double frequency, double beamWidth, double gain) {
        return [=](cBCStation& s) {
            s.setFrequency(frequency);
            s.setBandwidth(frequency > 300 ? 8000 : 1536);
            s.setAntennaBeamWidth(beamWidth);
            s.setAntennaGain(gain);
            s.setAntennaAzimuth(90);
        };
    };
    const auto noPattern = [](const cBCStation& t, cRecordForm&) {
        QVERIFY(t.HRPHToString(QStringLiteral(";")).isEmpty());
        QVERIFY(t.HRPVToString(QStringLiteral(";")).isEmpty());
    };
    const auto storedPatterns = [](cBCStation& s) {
        for (int i = 0; i < 36; ++i) {
            s.setHRPH(i, i % 7);
            s.setHRPV(i, i % 5);
        }
    };

    // The load's fill of the planes from a total is no edit: Ctrl+J in the
    // site name box carries the site name alone.
    QTest::newRow("Ctrl+J leaves the planes the load filled") << mixedTotal << Build([](cBCStation& s) {
        s.setERPH(10);
        s.setTotalERP(10);
    }) << "txtSiteName" << nothing << Check([](const cBCStation& t, cRecordForm&) {
        QCOMPARE(t.ERPH(), 10.0);
        QCOMPARE(t.TotalERP(), 10.0);
        QCOMPARE(t.SiteName(), QStringLiteral("Source"));
    });
    // The envelope a plot draws is no pattern of the record's.
    QTest::newRow("an envelope onto a record without a pattern")
        << Build(envelope(578, 12, 15)) << Build([](cBCStation&) {}) << "K" << nothing
        << Check([noPattern](const cBCStation& t, cRecordForm& f) {
               noPattern(t, f);
               QCOMPARE(t.Frequency(), 578.0);
           });
    QTest::newRow("an envelope onto stored patterns") << Build([=](cBCStation& s) {
        envelope(225.648, 60, 6)(s);
        s.setPolarisation(bcpMixed);
        s.setERPH(3);
        s.setERPV(3);
        s.setTotalERP(6.0103);
    }) << Build([=](cBCStation& s) {
        storedPatterns(s);
        s.setPolarisation(bcpMixed);
        s.setERPV(3);
        s.setTotalERP(6.0103);
    }) << "K" << nothing << Check(noPattern);
    QTest::newRow("a stored pattern under an envelope") << Build([=](cBCStation& s) {
        envelope(578, 12, 15)(s);
        for (int i = 0; i < 36; ++i)
            s.setHRPH(i, i % 9);
    }) << Build([](cBCStation&) {}) << "K" << nothing << Check([](const cBCStation& t, cRecordForm& f) {
        for (int i = 0; i < 36; ++i)
            QCOMPARE(t.HRPH(i), double(i % 9));
        // The target has no beam width: its plot shows the pattern.
        QCOMPARE(f.plotHRPH->NumberElements(), 36);
    });
    // The H plot draws the envelope over no pattern of the source's: the
    // target keeps none, and takes the V pattern the source holds.
    QTest::newRow("a stored V pattern under an envelope") << Build([=](cBCStation& s) {
        envelope(578, 12, 15)(s);
        s.setPolarisation(bcpMixed);
        s.setERPV(3);
        s.setTotalERP(6.0103);
        for (int i = 0; i < 36; ++i)
            s.setHRPV(i, i % 9);
    }) << Build([](cBCStation&) {}) << "K" << nothing << Check([](const cBCStation& t, cRecordForm& f) {
        for (int i = 0; i < 36; ++i)
            QCOMPARE(t.HRPV(i), double(i % 9));
        QVERIFY(t.HRPHToString(QStringLiteral(";")).isEmpty());
        QCOMPARE(f.plotHRPV->NumberElements(), 36);
    });
    // No colour is a state of its own, apart from black.
    QTest::newRow("no colour onto colour 255")
        << Build([](cBCStation&) {}) << Build([](cBCStation& s) { s.setColour(255); }) << "K"
        << Steps([](EditorFixture&, cRecordForm& f) { QVERIFY(f.ColourValue() < 0); })
        << Check([](const cBCStation& t, cRecordForm&) { QVERIFY(!t.HasOwnColour()); });
    QTest::newRow("no colour onto colour 255, Update")
        << Build([](cBCStation&) {}) << Build([](cBCStation& s) { s.setColour(255); }) << "K"
        << Steps([](EditorFixture& e, cRecordForm& f) {
               e.Key(Qt::Key_U, Qt::AltModifier);
               QVERIFY(e.window.isVisible());
               QVERIFY(f.ColourValue() < 0);
           })
        << Check([](const cBCStation& t, cRecordForm&) { QVERIFY(!t.HasOwnColour()); });
    QTest::newRow("colour 0 onto colour 255")
        << Build([](cBCStation& s) { s.setColour(0); }) << Build([](cBCStation& s) { s.setColour(255); })
        << "K" << Steps([](EditorFixture&, cRecordForm& f) { QCOMPARE(f.ColourValue(), 0); })
        << Check([](const cBCStation& t, cRecordForm&) {
               QVERIFY(t.HasOwnColour());
               QCOMPARE(t.Colour(), 0);
           });
    // No height of the target's survives a paste of none.
    QTest::newRow("no heights, then one typed") << Build([](cBCStation&) {}) << Build([](cBCStation& s) {
        s.setEffHgt(0, 100);
        s.setEffHgt(9, 109);
        s.setEffHgt(18, 118);
    }) << "K" << Steps([](EditorFixture& e, cRecordForm& f) {
        for (QLineEdit* box : f.txtEffHgt)
            QCOMPARE(box->text(), QString());
        TypeInto(e, f.txtEffHgt[31], QStringLiteral("287"));
    }) << Check([](const cBCStation& t, cRecordForm&) {
        for (int i = 0; i < 36; ++i)
            QCOMPARE(t.EffHgt(i), i == 31 ? 287.0 : double(UnsetValue));
        QCOMPARE(t.EffHgtMax(), 287.0);
    });
    // Heights under a higher maximum: the bearings without a height get
    // none, and the record the source's maximum.
    QTest::newRow("heights under a higher maximum onto heights") << Build([](cBCStation& s) {
        s.setEffHgt(2, 285);
        s.setEffHgt(3, 286);
        s.setEffHgtMax(290);
    }) << Build([](cBCStation& s) {
        s.setEffHgt(0, 100);
        s.setEffHgt(9, 109);
    }) << "K" << nothing << Check([](const cBCStation& t, cRecordForm&) {
        for (int i = 0; i < 36; ++i)
            QCOMPARE(t.EffHgt(i), i == 2 ? 285.0 : i == 3 ? 286.0 : double(UnsetValue));
        QCOMPARE(t.EffHgtMax(), 290.0);
    });
    // The position as the record holds it, not as the seconds box rounds it.
    QTest::newRow("a position finer than the seconds") << Build([](cBCStation& s) {
        s.setLatitude(51.123456);
        s.setLongitude(-70.6483);
    }) << Build([](cBCStation&) {}) << "K" << nothing << Check([](const cBCStation& t, cRecordForm&) {
        QCOMPARE(t.Latitude(), 51.123456);
        QCOMPARE(t.Longitude(), -70.6483);
    });
    // Seconds typed over the pasted position: 51.123456 N shows 51 07 24.
    QTest::newRow("a position finer than the seconds, then the seconds typed") << Build([](cBCStation& s) {
        s.setLatitude(51.123456);
        s.setLongitude(-70.6483);
    }) << Build([](cBCStation&) {}) << "K" << Steps([](EditorFixture& e, cRecordForm& f) {
        QCOMPARE(f.txtLatSec->text(), QStringLiteral("24"));
        TypeInto(e, f.txtLatSec, QStringLiteral("30"));
    }) << Check([](const cBCStation& t, cRecordForm&) {
        QVERIFY2(std::fabs(t.Latitude() - (51 + 7 / 60.0 + 30 / 3600.0)) < 1e-9,
                 qPrintable(QString::number(t.Latitude(), 'g', 15)));
        QCOMPARE(t.Longitude(), -70.6483);
    });
    // A pasted plane is the user's edit, also where the target's box showed
    // the same fill; the other plane goes with it.
    QTest::newRow("H 3 onto a mixed total whose H showed 3.0")
        << Build([](cBCStation&) {}) << mixedTotal << "txtERPH" << nothing
        << Check([](const cBCStation& t, cRecordForm&) {
               QCOMPARE(t.ERPH(), 3.0);
               QCOMPARE(t.ERPV(), 3.0);
           });
    // Planes pasted as filled from the source's total stay fills: a
    // polarisation alone keeps that total, in the plane it keeps, and the
    // target holds no plane power of its own (the H 3 of the fixture's
    // record goes).
    const Build total10 = [](cBCStation& s) {
        s.setPolarisation(bcpMixed);
        s.setERPH(UnsetValue);
        s.setTotalERP(10);
    };
    for (const auto& [target, picked, kept, polarisation] :
         {std::tuple{"H 3", QStringList{"Horizontal"}, "txtERPH", bcpHorizontal},
          std::tuple{"H 3", QStringList{"Vertical"}, "txtERPV", bcpVertical},
          std::tuple{"a total of 10", QStringList{"Horizontal", "Vertical"}, "txtERPV", bcpVertical}})
        QTest::newRow(qPrintable(QStringLiteral("a total's planes onto %1, then %2")
                                     .arg(QLatin1String(target), picked.join(QLatin1String(" and ")))))
            << mixedTotal
            << (QLatin1String(target) == QLatin1String("H 3") ? Build([](cBCStation&) {}) : total10) << "K"
            << Steps([picked = picked, kept = kept](EditorFixture& e, cRecordForm& f) {
                   QCOMPARE(f.txtERPH->text(), QStringLiteral("3.0"));
                   QCOMPARE(f.txtERPV->text(), QStringLiteral("3.0"));
                   for (const QString& item : picked)
                       Pick(e, f.txtPolarisation, f.cmbPolarisation, item);
                   QCOMPARE(e.window.findChild<QLineEdit*>(QLatin1String(kept))->text(),
                            QStringLiteral("6.0"));
                   QCOMPARE(f.txtTotalERP->text(), QStringLiteral("6.0"));
               })
            << Check([polarisation = polarisation](const cBCStation& t, cRecordForm&) {
                   QCOMPARE(t.Polarisation(), int(polarisation));
                   QCOMPARE(t.TotalERP(), 6.0);
                   QVERIFY(!(t.ERPH() > UnsetValue));
                   QVERIFY(!(t.ERPV() > UnsetValue));
               });
    const Check finerKept = [](const cBCStation& t, cRecordForm&) {
        QCOMPARE(t.Polarisation(), int(bcpMixed));
        QCOMPARE(t.ERPH(), 10.75);
        QCOMPARE(t.ERPV(), 10.25);
        QCOMPARE(t.TotalERP(), 13.5);
    };
    QTest::newRow("planes finer than their boxes onto horizontal H 3")
        << Build(FinerPlanes) << Build([](cBCStation&) {}) << "K" << nothing << finerKept;
    QTest::newRow("planes finer than their boxes onto mixed H 5, V 5")
        << Build(FinerPlanes) << Build([](cBCStation& s) {
               s.setPolarisation(bcpMixed);
               s.setERPH(5);
               s.setERPV(5);
               s.setTotalERP(8);
           })
        << "K" << nothing << finerKept;
    // A polarisation picked after the paste keeps, in the plane it keeps,
    // the total the form shows.
    const auto onePlane = [](int polarisation, double power) {
        return Build([=](cBCStation& s) {
            s.setPolarisation(polarisation);
            s.setERPH(polarisation == bcpHorizontal ? power : UnsetValue);
            s.setERPV(polarisation == bcpVertical ? power : UnsetValue);
            s.setTotalERP(power);
        });
    };
    const Build mixed315 = [](cBCStation& s) {
        s.setPolarisation(bcpMixed);
        s.setERPH(3);
        s.setERPV(1);
        s.setTotalERP(5.1);
    };
    for (const auto& [name, source, target, picked, power] :
         {std::tuple{"H 20 onto a mixed total of 6, then Vertical", onePlane(bcpHorizontal, 20), mixedTotal,
                     "Vertical", 20.0},
          std::tuple{"H 27 onto mixed 3, 1, 5.1, then Vertical", onePlane(bcpHorizontal, 27), mixed315,
                     "Vertical", 27.0},
          std::tuple{"V 10 onto mixed 3, 1, 5.1, then Horizontal", onePlane(bcpVertical, 10), mixed315,
                     "Horizontal", 10.0}})
        QTest::newRow(name) << source << target << "K"
                            << Steps([picked = QString::fromLatin1(picked), power = power](EditorFixture& e,
                                                                                           cRecordForm& f) {
                                   const QString shown = mFormNumbers::Format(power, u"0.0");
                                   QCOMPARE(f.txtTotalERP->text(), shown);
                                   Pick(e, f.txtPolarisation, f.cmbPolarisation, picked);
                                   const bool vertical = picked == QLatin1String("Vertical");
                                   QCOMPARE((vertical ? f.txtERPV : f.txtERPH)->text(), shown);
                                   QCOMPARE(f.txtTotalERP->text(), shown);
                               })
                            << Check([picked = QString::fromLatin1(picked),
                                      power = power](const cBCStation& t, cRecordForm&) {
                                   const int polarisation = cBCStation::StringToPolarisation(picked);
                                   QCOMPARE(t.Polarisation(), polarisation);
                                   QCOMPARE(polarisation == bcpVertical ? t.ERPV() : t.ERPH(), power);
                                   QCOMPARE(t.TotalERP(), power);
                               });
    QTest::newRow("heights 254 to 287 m over 0 m, under a maximum of 290")
        << Build(RidgeHeights) << Build([](cBCStation&) {}) << "K" << nothing
        << Check([](const cBCStation& t, cRecordForm&) {
               for (int i = 0; i < 36; ++i)
                   QCOMPARE(t.EffHgt(i), RidgeHeight(i));
               QCOMPARE(t.EffHgtMax(), 290.0);
           });
    // A country picked again in its box keeps the pasted state.
    QTest::newRow("F rejected onto F pending among 23 countries, F picked again") << Build([](cBCStation& s) {
        SetCountries(s, QStringLiteral("[F=R]"));
    }) << Build([](cBCStation& s) {
        SetCountries(s, QStringLiteral("[D=R;F=P;I=A;E=A;ZZZ=P;G=A;HOL=R;BEL=A;SUI=A;XQ=A;AUT=P;POR=A;"
                                       "DNK=A;NOR=A;FIN=R;QQQ=A;POL=A;CZE=P;HNG=A;ROU=A;BUL=R;GRC=A;TUR=P]"));
    }) << "K" << Steps([](EditorFixture& e, cRecordForm& f) {
        f.TabStrip->setCurrentIndex(2);
        QVERIFY(f.txtCoordination[0]->text().endsWith(QLatin1String("rejected")));
        int item = -1;
        for (int i = 0; i < f.cmbCoordination->count() && item < 0; ++i)
            if (mPickLists::ItemCode(f.cmbCoordination->itemText(i)) == QLatin1String("F")) item = i;
        QVERIFY(item >= 0);
        Pick(e, f.txtCoordination[0], f.cmbCoordination, f.cmbCoordination->itemText(item));
        e.Key(Qt::Key_U, Qt::AltModifier);
        QVERIFY(e.window.isVisible());
        QVERIFY2(f.txtCoordination[0]->text().endsWith(QLatin1String("rejected")),
                 qPrintable(f.txtCoordination[0]->text()));
    }) << Check([](const cBCStation& t, cRecordForm&) {
        QCOMPARE(t.CoordinatedCountriesToString(QStringLiteral(";"), true), QStringLiteral("[F=R]"));
    });
    // After the paste replaced the list, the record's own states give
    // nothing: D, rejected before the paste, is picked as a new country.
    QTest::newRow("F rejected onto D rejected and F pending, D picked into box 2")
        << Build([](cBCStation& s) { SetCountries(s, QStringLiteral("[F=R]")); })
        << Build([](cBCStation& s) { SetCountries(s, QStringLiteral("[D=R;F=P]")); }) << "K"
        << Steps([](EditorFixture& e, cRecordForm& f) {
               f.TabStrip->setCurrentIndex(2);
               Pick(e, f.txtCoordination[1], f.cmbCoordination, QStringLiteral("D   - "));
               QCOMPARE(f.txtCoordination[1]->palette().color(QPalette::Base), QColor(0, 255, 0));
           })
        << Check([](const cBCStation& t, cRecordForm&) {
               QCOMPARE(t.CoordinatedCountriesToString(QStringLiteral(";"), true),
                        QStringLiteral("[F=R;D=A]"));
           });
    // A country beyond the boxes picked or typed into one moves there with
    // its state: the frame counts one country fewer beyond the boxes.
    const Build twentyThree = [](cBCStation& s) {
        SetCountries(s, QStringLiteral("[D=R;F=P;I=A;E=A;ZZZ=P;G=A;HOL=R;BEL=A;SUI=A;XQ=A;AUT=P;POR=A;"
                                       "DNK=A;NOR=A;FIN=R;QQQ=A;POL=A;CZE=P;HNG=A;ROU=A;BUL=R;GRC=A;TUR=P]"));
    };
    for (const bool typed : {false, true})
        QTest::newRow(typed ? "TUR beyond the boxes typed into box 2"
                            : "TUR beyond the boxes picked into box 2")
            << Build([](cBCStation&) {}) << twentyThree << "txtSiteName"
            << Steps([typed](EditorFixture& e, cRecordForm& f) {
                   f.TabStrip->setCurrentIndex(2);
                   QCOMPARE(f.fraCoordCountries->title(),
                            QStringLiteral("Coordinated countries (3 more beyond these boxes)"));
                   if (typed) {
                       const int interval = QApplication::keyboardInputInterval();
                       QApplication::setKeyboardInputInterval(60000);
                       e.Focus(f.txtCoordination[1]);
                       QTest::keyClicks(f.cmbCoordination, QStringLiteral("tur"));
                       e.Key(Qt::Key_Tab);
                       QApplication::setKeyboardInputInterval(interval);
                   } else {
                       Pick(e, f.txtCoordination[1], f.cmbCoordination, QStringLiteral("TUR - "));
                   }
                   QCOMPARE(f.txtCoordination[1]->text().left(3), QStringLiteral("TUR"));
                   QCOMPARE(f.txtCoordination[1]->palette().color(QPalette::Base), QColor(255, 128, 64));
                   QCOMPARE(f.fraCoordCountries->title(),
                            QStringLiteral("Coordinated countries (2 more beyond these boxes)"));
                   QVERIFY(!f.fraCoordCountries->toolTip().contains(QLatin1String("TUR")));
               })
            << Check([](const cBCStation& t, cRecordForm&) {
                   QCOMPARE(t.CoordinatedCountriesToString(QStringLiteral(";"), true),
                            QStringLiteral("[D=R;TUR=P;I=A;E=A;ZZZ=P;G=A;HOL=R;BEL=A;SUI=A;XQ=A;AUT=P;POR=A;"
                                           "DNK=A;NOR=A;FIN=R;QQQ=A;POL=A;CZE=P;HNG=A;ROU=A;BUL=R;GRC=A]"));
               });
    // A pasted value equal to the target's rounded display is still the
    // pasted value.
    QTest::newRow("site altitude 120 onto 120.4")
        << Build([](cBCStation& s) { s.setSiteAltitude(120); })
        << Build([](cBCStation& s) { s.setSiteAltitude(120.4); }) << "K"
        << Steps([](EditorFixture&, cRecordForm& f) {
               QCOMPARE(f.txtSiteAltitude->text(), QStringLiteral("120"));
           })
        << Check([](const cBCStation& t, cRecordForm&) { QCOMPARE(t.SiteAltitude(), 120.0); });
    QTest::newRow("antenna height 50 onto 50.4") << Build([](cBCStation&) {}) << Build([](cBCStation& s) {
        s.setAntennaHeight(50.4);
    }) << "K" << Steps([](EditorFixture&, cRecordForm& f) {
        QCOMPARE(f.txtAntennaHeight->text(), QStringLiteral("50"));
    }) << Check([](const cBCStation& t, cRecordForm&) { QCOMPARE(t.AntennaHeight(), 50.0); });
    // A typed value over one a paste left derived is the record's own, also
    // where it equals the load's text. The source's 3 dBkW derive 77.5, the
    // target's 18 dBkW 85.
    QTest::newRow("A1 typed as the load showed it, after a paste moved it") << Build([](cBCStation&) {
    }) << Build([](cBCStation& s) {
        s.setERPH(18);
        s.setTotalERP(18);
    }) << "K" << Steps([](EditorFixture& e, cRecordForm& f) {
        QCOMPARE(f.txtA1Suppression->text(), QStringLiteral("78"));
        TypeInto(e, f.txtA1Suppression, QStringLiteral("85"));
    }) << Check([](const cBCStation& t, cRecordForm&) {
        QVERIFY(t.HasOwnA1Suppression());
        QCOMPARE(t.A1Suppression().toDouble(), 85.0);
    });
    QTest::newRow("A1 typed over a pasted derived one")
        << Build([](cBCStation&) {}) << Build([](cBCStation& s) { s.setA1Suppression(90); }) << "K"
        << Steps([](EditorFixture& e, cRecordForm& f) {
               TypeInto(e, f.txtA1Suppression, QStringLiteral("95"));
           })
        << Check([](const cBCStation& t, cRecordForm&) {
               QVERIFY(t.HasOwnA1Suppression());
               QCOMPARE(t.A1Suppression().toDouble(), 95.0);
           });
    // The TV frequency shows the GE06D frame with the pasted codes; the FM
    // frequency typed again hides it, and the frame's codes stay the
    // target's. The system variant and the spectrum mask are shown in every
    // band: they are written as pasted.
    QTest::newRow("a TV record's codes onto an FM record, then its frequency typed")
        << Build([](cBCStation& s) {
               s.setFrequency(602);
               s.setBandwidth(8000);
               s.setModulationSystem(QStringLiteral("A1"));
               s.setSpectrumMask(QStringLiteral("N"));
               s.setReferenceNetwork(QStringLiteral("RN1"));
               s.setReferenceConfiguration(QStringLiteral("RPC1"));
               s.setPlanEntry(QStringLiteral("1"));
               s.setAssignmentCode(QStringLiteral("L"));
           })
        << Build([](cBCStation& s) {
               s.setFrequency(93.5);
               s.setModulationSystem(QStringLiteral("4"));
               s.setReferenceNetwork(QStringLiteral("RN2"));
           })
        << "K" << Steps([](EditorFixture& e, cRecordForm& f) {
               QVERIFY(f.fraService[0]->isVisibleTo(&e.window));
               QCOMPARE(f.cmbRN->currentText(), mPickLists::RNItems()[1]);
               TypeInto(e, f.txtFrequency, QStringLiteral("93.5"));
               QVERIFY(!f.fraService[0]->isVisibleTo(&e.window));
               QVERIFY(f.IsShown(f.cmbSystem) && f.IsShown(f.cmbSpectrumMask));
           })
        << Check([](const cBCStation& t, cRecordForm&) {
               QCOMPARE(t.Frequency(), 93.5);
               QCOMPARE(t.ReferenceNetwork(), QStringLiteral("RN2"));
               QCOMPARE(t.ReferenceConfiguration(), QString());
               QCOMPARE(t.PlanEntry(), QString());
               QCOMPARE(t.AssignmentCode(), QString());
               QCOMPARE(t.ModulationSystem(), QStringLiteral("A1"));
               QCOMPARE(t.SpectrumMask(), QStringLiteral("N"));
           });
}

// Ctrl+K or Ctrl+J on one record, Ctrl+L on another, OK: the target holds
// what the source holds, and only what the user changed.
void TestSpecialCopy::copyCarriesWhatTheRecordHolds() {
    QFETCH(Build, source);
    QFETCH(Build, target);
    QFETCH(QString, copy);
    QFETCH(Steps, after);
    QFETCH(Check, check);
    EditorFixture e;
    source(*e.Add(1, QStringLiteral("Source")));
    auto pasted = e.Add(2, QStringLiteral("Target"));
    target(*pasted);
    e.Open(0);
    cRecordForm& f = e.form();
    CopyOntoTheNext(e, copy);
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    after(e, f);
    if (QTest::currentTestFailed()) return;
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QVERIFY2(e.ui.Messages.isEmpty(), qPrintable(e.ui.Messages.join(u'\n')));
    check(*pasted, f);
}

// A paste of boxes 1 to 19 alone leaves the countries the record holds in
// box 20 and beyond the boxes.
void TestSpecialCopy::pasteOfBoxesWithoutTheLastKeepsCountriesBeyond() {
    EditorFixture e;
    auto target = e.Add(1, QStringLiteral("Target"));
    const QStringList codes{
        QStringLiteral("AUT"), QStringLiteral("BEL"), QStringLiteral("BUL"), QStringLiteral("CVA"),
        QStringLiteral("CYP"), QStringLiteral("CZE"), QStringLiteral("D"),   QStringLiteral("DNK"),
        QStringLiteral("E"),   QStringLiteral("EST"), QStringLiteral("F"),   QStringLiteral("FIN"),
        QStringLiteral("GRC"), QStringLiteral("HNG"), QStringLiteral("HOL"), QStringLiteral("HRV"),
        QStringLiteral("I"),   QStringLiteral("IRL"), QStringLiteral("ISL"), QStringLiteral("LTU"),
        QStringLiteral("LUX"), QStringLiteral("LVA")};
    SetCountries(*target, u'[' + codes.join(QStringLiteral("=A;")) + QStringLiteral("=A]"));
    e.Open(0);
    cRecordForm& f = e.form();
    // Boxes 1 to 19 (indexes 0 to 18) give other countries.
    QString text;
    const QStringList pastedCodes{QStringLiteral("G"), QStringLiteral("POL")};
    for (int j = 0; j < 19; ++j) {
        const QString code = j < pastedCodes.size() ? pastedCodes[j] : QString();
        text += QStringLiteral("txtCoordination,%1,Text,%2\r\n").arg(j).arg(code);
        if (!code.isEmpty()) text += QStringLiteral("txtCoordination,%1,Value,%2=A\r\n").arg(j).arg(code);
    }
    f.PasteFields(text);
    QCOMPARE(f.txtCoordination[19]->text().left(3).trimmed(), QStringLiteral("LTU"));
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(!e.window.isVisible());
    QCOMPARE(target->CoordinatedCountriesToString(QStringLiteral(";"), true),
             QStringLiteral("[G=A;POL=A;LTU=A;LUX=A;LVA=A]"));
}

void TestSpecialCopy::pasteOfSomeBoxesSaysWhichCountriesGo_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("pasted"); // the lines of the paste
    QTest::addColumn<QString>("lost");   // the countries the message names; empty: no message
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("title");
    QTest::newRow("D onto box 1 holding F") << "[F=P;G=A]"
                                            << "txtCoordination,0,Text,D\r\ntxtCoordination,0,Value,D=R\r\n"
                                            << "F   (France) - Coordination pending"
                                            << "[D=R;G=A]"
                                            << "Coordinated countries";
    QTest::newRow("F onto its own box") << "[F=P;G=A]"
                                        << "txtCoordination,0,Text,F\r\ntxtCoordination,0,Value,F=R\r\n"
                                        << ""
                                        << "[F=R;G=A]"
                                        << "Coordinated countries";
    // LUX, the 21st country, moves into the box: none is counted twice.
    QTest::newRow("LUX from beyond the boxes onto box 1 holding AUT")
        << "[AUT=A;BEL=A;BUL=A;CVA=A;CYP=A;CZE=A;D=A;DNK=A;E=A;EST=A;F=A;FIN=A;GRC=A;HNG=A;HOL=A;HRV=A;I=A;"
           "IRL=A;ISL=A;LTU=A;LUX=P;LVA=R]"
        << "txtCoordination,0,Text,LUX\r\ntxtCoordination,0,Value,LUX=P\r\n"
        << "AUT (Austria)"
        << "[LUX=P;BEL=A;BUL=A;CVA=A;CYP=A;CZE=A;D=A;DNK=A;E=A;EST=A;F=A;FIN=A;GRC=A;HNG=A;HOL=A;HRV=A;I=A;"
           "IRL=A;ISL=A;LTU=A;LVA=R]"
        << "Coordinated countries (1 more beyond these boxes)";
}

// A pasted country goes into the box it came from, in place of the
// target's country there; a paste of some boxes says which countries the
// list loses.
void TestSpecialCopy::pasteOfSomeBoxesSaysWhichCountriesGo() {
    QFETCH(QString, target);
    QFETCH(QString, pasted);
    QFETCH(QString, lost);
    QFETCH(QString, saved);
    QFETCH(QString, title);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Target"));
    SetCountries(*station, target);
    e.Open(0);
    cRecordForm& f = e.form();
    f.PasteFields(pasted);
    if (lost.isEmpty()) {
        QVERIFY2(e.ui.Messages.isEmpty(), qPrintable(e.ui.Messages.join(u'\n')));
    } else {
        QCOMPARE(e.ui.Messages.size(), 1);
        QCOMPARE(e.ui.Messages[0],
                 QString::fromLatin1(cRecordForm::PasteDropsCountriesMessage) + u'\n' + lost);
    }
    QCOMPARE(f.fraCoordCountries->title(), title);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(!e.window.isVisible());
    QCOMPARE(station->CoordinatedCountriesToString(QStringLiteral(";"), true), saved);
}

void TestSpecialCopy::pasteSaysWhichRulesItBreaks() {
    EditorFixture e;
    auto target = e.Add(1, QStringLiteral("Target"));
    target->setLatitude(UnsetValue);
    target->setLongitude(UnsetValue);
    e.Open(0);
    cRecordForm& f = e.form();
    // A latitude alone, and an H power on a horizontal record whose total
    // stays: two rules the record kept.
    f.PasteFields(QStringLiteral("txtLatDeg,,Text,51\r\ntxtLatMin,,Text,30\r\ntxtLatSec,,Text,00\r\n"
                                 "txtLatNS,,Text,N\r\ntxtERPH,,Text,10.0\r\ntxtTotalERP,,Text,3.0\r\n"));
    QCOMPARE(e.ui.Messages.size(), 1);
    const QString said = e.ui.Messages[0];
    QVERIFY2(said.startsWith(QLatin1String(cRecordForm::PasteBreaksRulesMessage)), qPrintable(said));
    QVERIFY2(said.contains(QLatin1String("Position: the record would have a latitude without a longitude")),
             qPrintable(said));
    QVERIFY2(said.contains(QLatin1String("ERP: the record would be left with plane powers")),
             qPrintable(said));
    // A paste that keeps the rules says nothing.
    e.Open(0);
    f.PasteFields(QStringLiteral("txtSiteName,,Text,Other\r\n"));
    QCOMPARE(e.ui.Messages.size(), 1);
    // Mixed with an H power and the V box emptied: the V plane the
    // polarisation needs is named. (Mixed with H alone shares the total
    // into V first, as a picked polarisation does.)
    e.Open(0);
    f.PasteFields(QStringLiteral("txtPolarisation,,Text,Mixed\r\ntxtERPH,,Text,5.0\r\ntxtERPV,,Text,\r\n"));
    QCOMPARE(e.ui.Messages.size(), 2);
    QVERIFY2(e.ui.Messages[1].contains(QLatin1String("the V ERP")), qPrintable(e.ui.Messages[1]));
}

// Ctrl+J of a polarisation picked on a horizontal H 3 carries it with the
// total it showed; pasted onto a record made mixed, the lone plane the
// polarisation keeps takes that total, as a typed total gives it.
void TestSpecialCopy::pastedPolarisationWithItsTotalMovesTheLonePlane() {
    EditorFixture e;
    e.Add(1, QStringLiteral("Source"));
    auto target = e.Add(2, QStringLiteral("Target"));
    e.Open(0);
    cRecordForm& f = e.form();
    Pick(e, f.txtPolarisation, f.cmbPolarisation, QStringLiteral("Vertical"));
    e.Key(Qt::Key_J, Qt::ControlModifier);
    // The source is left unsaved.
    e.ui.Answers = {IUserInterface::Answer::No};
    e.window.cmdNext_Click(0);
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    e.ui.Messages.clear();
    Pick(e, f.txtPolarisation, f.cmbPolarisation, QStringLiteral("Mixed"));
    QCOMPARE(f.txtERPV->text(), QStringLiteral("0.0"));
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(f.txtPolarisation->text(), QStringLiteral("Vertical"));
    QCOMPARE(f.txtERPV->text(), QStringLiteral("3.0"));
    QCOMPARE(f.txtTotalERP->text(), QStringLiteral("3.0"));
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(target->Polarisation(), int(bcpVertical));
    QCOMPARE(target->ERPV(), 3.0);
    QCOMPARE(target->TotalERP(), 3.0);
}

// Target heights 100, 109 and 118 m at 0, 90 and 180 degrees; a source
// without heights; Ctrl+K, Ctrl+L, and 287 typed at 310 degrees. None of the
// target's heights survives: the record's maximum is 287, and the station
// file holds 287 at every bearing.
void TestSpecialCopy::heightTypedAfterAPasteOfNone() {
    EditorFixture e;
    e.Add(1, QStringLiteral("Source"));
    auto target = e.Add(2, QStringLiteral("Target"));
    target->setEffHgt(0, 100);
    target->setEffHgt(9, 109);
    target->setEffHgt(18, 118);
    e.Open(0);
    cRecordForm& f = e.form();
    e.Key(Qt::Key_K, Qt::ControlModifier);
    e.window.cmdNext_Click(0);
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    e.Key(Qt::Key_L, Qt::ControlModifier);
    f.TabStrip->setCurrentIndex(1);
    TypeInto(e, f.txtEffHgt[31], QStringLiteral("287"));
    for (QLineEdit* box : f.txtEffHgt)
        QVERIFY2(box->text().isEmpty() || box->text() == QLatin1String("287"), qPrintable(box->text()));
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(target->EffHgtMax(), 287.0);
    for (int i = 0; i < 36; ++i)
        QVERIFY2(!(target->EffHgt(i) > UnsetValue) || target->EffHgt(i) == 287.0,
                 qPrintable(QString::number(target->EffHgt(i))));
    // Reopened, every box shows 287.
    e.Open(1);
    for (QLineEdit* box : f.txtEffHgt)
        QCOMPARE(box->text(), QStringLiteral("287"));
    QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.cvr"));
    e.stations.SaveStations(path);
    cBCStations loaded;
    loaded.LoadStations(path, false);
    const cBCStation& back = loaded.Item(QStringLiteral("ID:2"));
    for (int i = 0; i < 36; ++i)
        QCOMPARE(back.EffHgt(i), 287.0);
    QCOMPARE(back.EffHgtMax(), 287.0);
}

void TestSpecialCopy::pasteCarriesTheSourcesEditsAlone_data() {
    QTest::addColumn<Build>("source");
    QTest::addColumn<Steps>("edits"); // on the source; Ctrl+J follows where they leave the focus
    QTest::addColumn<Build>("target");
    QTest::addColumn<Outcome>("outcome");
    const auto closed = [](EditorFixture& e) {
        QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
        QVERIFY2(e.ui.Messages.isEmpty(), qPrintable(e.ui.Messages.join(u'\n')));
    };
    // A one-line list is no pattern: the target keeps its own, or OK is
    // refused with the one-point message and nothing is written.
    QTest::newRow("0 3 typed into an H list without a pattern, onto a stored pattern")
        << Build([](cBCStation&) {}) << Steps([](EditorFixture&, cRecordForm& f) {
               QPlainTextEdit* list = f.plotHRPH->EditList();
               QTest::mouseClick(list->viewport(), Qt::LeftButton);
               QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
               QTest::keyClicks(list, QStringLiteral("0 3"));
           })
        << Build([](cBCStation& s) {
               for (int i = 0; i < 36; ++i)
                   s.setHRPH(i, i % 4);
           })
        << Outcome([](const cBCStation& t, const QString& before, EditorFixture& e) {
               if (e.window.isVisible()) {
                   QVERIFY(!e.ui.Messages.isEmpty());
                   QVERIFY2(e.ui.Messages.last().contains(QLatin1String("single point")),
                            qPrintable(e.ui.Messages.last()));
                   QCOMPARE(t.StationToString(false), before);
                   return;
               }
               for (int i = 0; i < 36; ++i)
                   QCOMPARE(t.HRPH(i), double(i % 4));
           });
    // The V list goes in once the pasted polarisation shows its plot: OK
    // then refuses the one line, as on the source.
    QTest::newRow("0 3 typed into a V list, Mixed picked, onto a horizontal record")
        << Build([](cBCStation& s) { SetPowers(s, QStringLiteral("V - 3 3")); })
        << Steps([](EditorFixture& e, cRecordForm& f) {
               QPlainTextEdit* list = f.plotHRPV->EditList();
               QTest::mouseClick(list->viewport(), Qt::LeftButton);
               QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
               QTest::keyClicks(list, QStringLiteral("0 3"));
               Pick(e, f.txtPolarisation, f.cmbPolarisation, QStringLiteral("Mixed"));
           })
        << Build([](cBCStation&) {})
        << Outcome([](const cBCStation& t, const QString& before, EditorFixture& e) {
               QVERIFY(e.window.isVisible());
               QVERIFY(!e.ui.Messages.isEmpty());
               QVERIFY2(e.ui.Messages.last().contains(QLatin1String("single point")),
                        qPrintable(e.ui.Messages.last()));
               QCOMPARE(t.StationToString(false), before);
           });
    // Mixed picked on a horizontal record holding only a total of 10 fills
    // both planes from it; the user gave neither. Tab leaves the focus in
    // the H box.
    QTest::newRow("Mixed picked over a total alone, Ctrl+J in the H box, onto mixed 2, 2, 5")
        << Build([](cBCStation& s) {
               s.setERPH(UnsetValue);
               s.setTotalERP(10);
           })
        << Steps([](EditorFixture& e, cRecordForm& f) {
               Pick(e, f.txtPolarisation, f.cmbPolarisation, QStringLiteral("Mixed"));
               QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.txtERPH));
           })
        << Build([](cBCStation& s) {
               s.setPolarisation(bcpMixed);
               s.setERPH(2);
               s.setERPV(2);
               s.setTotalERP(5);
           })
        << Outcome([closed](const cBCStation& t, const QString&, EditorFixture& e) {
               closed(e);
               QCOMPARE(t.ERPH(), 2.0);
               // The planes it keeps add up to its total.
               QCOMPARE(t.Polarisation(), int(bcpMixed));
               QVERIFY(t.ERPV() > UnsetValue);
               const double sum = 10 * std::log10(std::pow(10, t.ERPH() / 10) + std::pow(10, t.ERPV() / 10));
               QVERIFY2(std::fabs(sum - t.TotalERP()) <= 0.05, qPrintable(QString::number(t.TotalERP())));
           });
    // An emptied height box shows the maximum again: no height the user gave.
    QTest::newRow("a height box emptied, latitude minutes typed, onto a record without heights")
        << Build([](cBCStation& s) {
               s.setEffHgt(0, 100);
               s.setEffHgt(9, 109);
               s.setEffHgt(18, 118);
           })
        << Steps([](EditorFixture& e, cRecordForm& f) {
               f.TabStrip->setCurrentIndex(1);
               e.Focus(f.txtEffHgt[13]);
               f.txtEffHgt[13]->selectAll();
               e.Key(Qt::Key_Delete);
               e.Key(Qt::Key_Tab);
               f.TabStrip->setCurrentIndex(0);
               e.Focus(f.txtLatMin);
               QTest::keyClicks(f.txtLatMin, QStringLiteral("31"));
           })
        << Build([](cBCStation&) {})
        << Outcome([closed](const cBCStation& t, const QString&, EditorFixture& e) {
               closed(e);
               for (int i = 0; i < 36; ++i)
                   QVERIFY2(!(t.EffHgt(i) > UnsetValue), qPrintable(QString::number(t.EffHgt(i))));
               QVERIFY2(!(t.EffHgtMax() > UnsetValue), qPrintable(QString::number(t.EffHgtMax())));
               QVERIFY(std::fabs(t.Latitude() - (51 + 31 / 60.0)) < 1e-9);
           });
}

// Edits on a source, Ctrl+J where they leave the focus, the source left
// unsaved; Ctrl+L on a target and OK: the target takes what the user gave.
void TestSpecialCopy::pasteCarriesTheSourcesEditsAlone() {
    QFETCH(Build, source);
    QFETCH(Steps, edits);
    QFETCH(Build, target);
    QFETCH(Outcome, outcome);
    EditorFixture e;
    source(*e.Add(1, QStringLiteral("Source")));
    auto pasted = e.Add(2, QStringLiteral("Target"));
    target(*pasted);
    pasted->setLastModifiedBy(QStringLiteral("HOST\\before"));
    e.Open(0);
    cRecordForm& f = e.form();
    edits(e, f);
    if (QTest::currentTestFailed()) return;
    e.Key(Qt::Key_J, Qt::ControlModifier);
    e.ui.Answers = {IUserInterface::Answer::No};
    e.window.cmdNext_Click(0);
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    e.ui.Messages.clear();
    const QString before = pasted->StationToString(false);
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    outcome(*pasted, before, e);
}

void TestSpecialCopy::oneLineOverAPastedPatternIsRefused_data() {
    QTest::addColumn<bool>("same"); // the target holds the source's pattern, else none
    QTest::newRow("a pattern equal to the target's own") << true;
    QTest::newRow("a pattern onto a record without one") << false;
}

// Ctrl+K from a record with an H pattern, Ctrl+L on the target, "0 3" typed
// over the pasted list: OK is refused with the one-point message, as for any
// one-line list, and the target is left as it was.
void TestSpecialCopy::oneLineOverAPastedPatternIsRefused() {
    QFETCH(bool, same);
    EditorFixture e;
    const auto pattern = [](cBCStation& s) {
        for (int i = 0; i < 36; ++i)
            s.setHRPH(i, i % 7);
    };
    pattern(*e.Add(1, QStringLiteral("Source")));
    auto target = e.Add(2, QStringLiteral("Target"));
    if (same) pattern(*target);
    e.Open(0);
    cRecordForm& f = e.form();
    e.Key(Qt::Key_K, Qt::ControlModifier);
    e.window.cmdNext_Click(0);
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    const QString before = target->StationToString(false);
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QPlainTextEdit* list = f.plotHRPH->EditList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton);
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(list, QStringLiteral("0 3"));
    QCOMPARE(list->toPlainText(), QStringLiteral("0\t3"));
    e.ui.Messages.clear();
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(e.window.isVisible());
    QVERIFY(!e.ui.Messages.isEmpty());
    QVERIFY2(e.ui.Messages.last().contains(QStringLiteral("H pattern: a single point is no pattern")),
             qPrintable(e.ui.Messages.last()));
    QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    QCOMPARE(target->StationToString(false), before);
}

void TestSpecialCopy::pasteOntoItsOwnRecordChangesNothing_data() {
    QTest::addColumn<Build>("record");
    QTest::newRow("heights 254 to 287 m over 0 m, under a maximum of 290") << Build(RidgeHeights);
    QTest::newRow("planes finer than their boxes") << Build(FinerPlanes);
}

// Ctrl+K and Ctrl+L on the same record, OK: the record is as it was.
void TestSpecialCopy::pasteOntoItsOwnRecordChangesNothing() {
    QFETCH(Build, record);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    record(*station);
    station->setLastModifiedBy(QStringLiteral("HOST\\before"));
    const QString before = station->StationToString(false);
    e.Open(0);
    e.Key(Qt::Key_K, Qt::ControlModifier);
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QTest::mouseClick(e.form().cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QVERIFY2(e.ui.Messages.isEmpty(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(station->StationToString(false), before);
}

void TestSpecialCopy::pasteTakesInTheFocusedBoxFirst_data() {
    QTest::addColumn<Steps>("edits"); // on the source, before Ctrl+J
    QTest::addColumn<Build>("target");
    QTest::addColumn<QString>("box"); // the target's box typed into ("txtEffHgt(20)"), the focus left there
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Check>("check"); // the target after Ctrl+L and OK
    // A height typed into box 20 (200 degrees), then another box's height
    // pasted: the paste shows the draft's heights, and the typed one is
    // among them.
    const Check height20 = [](const cBCStation& t, cRecordForm&) {
        QCOMPARE(t.EffHgt(20), 287.0);
        QCOMPARE(t.EffHgtMax(), 300.0);
    };
    QTest::newRow("a height in box 20, then box 27's 300 pasted")
        << Steps([](EditorFixture& e, cRecordForm& f) {
               f.TabStrip->setCurrentIndex(1);
               TypeInto(e, f.txtEffHgt[27], QStringLiteral("300"));
           })
        << Build([](cBCStation&) {}) << "txtEffHgt(20)"
        << "287" << height20;
    // The walk's seed 5099: box 27 emptied on a source without heights.
    QTest::newRow("a height in box 20, then box 27 emptied pasted")
        << Steps([](EditorFixture& e, cRecordForm& f) {
               f.TabStrip->setCurrentIndex(1);
               e.Focus(f.txtEffHgt[27]);
               e.Key(Qt::Key_Delete);
           })
        << Build([](cBCStation&) {}) << "txtEffHgt(20)"
        << "287" << Check([](const cBCStation& t, cRecordForm&) { QCOMPARE(t.EffHgt(20), 287.0); });
    // An H power typed on mixed 5, 5, 8, then a total of 15 pasted: the
    // typed plane goes in first (a total of 11.2), and the total moves both
    // planes by the same number of dB, 5 dB apart.
    QTest::newRow("H 10 on mixed 5, 5, then a total of 15 pasted")
        << Steps([](EditorFixture& e, cRecordForm& f) {
               TypeInto(e, f.txtTotalERP, QStringLiteral("15.0"));
               e.Focus(f.txtSiteName);
           })
        << Build([](cBCStation& s) {
               s.setPolarisation(bcpMixed);
               s.setERPH(5);
               s.setERPV(5);
               s.setTotalERP(8);
           })
        << "txtERPH"
        << "10.0" << Check([](const cBCStation& t, cRecordForm&) {
               QCOMPARE(t.TotalERP(), 15.0);
               QVERIFY2(std::fabs(t.ERPH() - t.ERPV() - 5) <= 0.11,
                        qPrintable(QStringLiteral("H %1, V %2").arg(t.ERPH()).arg(t.ERPV())));
           });
}

// Ctrl+J on a source, Ctrl+L on a target whose box (a height or a power)
// holds an edit the focus has not yet left: the edit goes into the draft
// before the paste, as it does before Ctrl+J and OK, and is not lost.
void TestSpecialCopy::pasteTakesInTheFocusedBoxFirst() {
    QFETCH(Steps, edits);
    QFETCH(Build, target);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(Check, check);
    EditorFixture e;
    e.Add(1, QStringLiteral("Source"));
    auto pasted = e.Add(2, QStringLiteral("Target"));
    target(*pasted);
    e.Open(0);
    cRecordForm& f = e.form();
    edits(e, f);
    e.Key(Qt::Key_J, Qt::ControlModifier);
    e.ui.Answers = {IUserInterface::Answer::No};
    e.window.cmdNext_Click(0);
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    e.ui.Messages.clear();
    QLineEdit* edit = box.startsWith(QLatin1String("txtEffHgt"))
                          ? f.txtEffHgt[std::size_t(box.section(u'(', 1).chopped(1).toInt())]
                          : e.window.findChild<QLineEdit*>(box);
    QVERIFY(edit);
    if (box.startsWith(QLatin1String("txtEffHgt"))) f.TabStrip->setCurrentIndex(1);
    e.Focus(edit);
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit));
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    check(*pasted, f);
}

void TestSpecialCopy::deletionMarkGoesWhenTheUserChangedIt_data() {
    QTest::addColumn<QString>("way"); // what the user does on the source before the copy
    QTest::addColumn<bool>("all");    // Ctrl+K, else Ctrl+J
    QTest::addColumn<bool>("sourceMarked");
    QTest::addColumn<bool>("targetMarked");
    QTest::addColumn<bool>("expected"); // the target's mark after the paste
    for (const char* way : {"Delete key in a text box", "Delete key in a picker"})
        for (bool source : {false, true})
            for (bool target : {false, true})
                QTest::addRow("%s, source %s, target %s", way, source ? "marked" : "unmarked",
                              target ? "marked" : "unmarked")
                    << way << false << source << target << target;
    // A click turns the source's mark over, and the copy carries it.
    for (bool source : {false, true})
        for (bool target : {false, true})
            QTest::addRow("click on the mark box, source %s, target %s", source ? "marked" : "unmarked",
                          target ? "marked" : "unmarked")
                << "click" << false << source << target << !source;
    QTest::newRow("ticked and unticked again") << "click twice" << false << false << true << true;
    for (bool source : {false, true})
        for (bool target : {false, true})
            QTest::addRow("Ctrl+K, source %s, target %s", source ? "marked" : "unmarked",
                          target ? "marked" : "unmarked")
                << "nothing" << true << source << target << source;
}

// The Delete key repaints the mark's colours and marks its box, but only a
// change of the mark goes with Ctrl+J; Ctrl+K carries the mark as it is. A
// paste that changes the target's mark says so, and the form's colour
// follows it.
void TestSpecialCopy::deletionMarkGoesWhenTheUserChangedIt() {
    QFETCH(QString, way);
    QFETCH(bool, all);
    QFETCH(bool, sourceMarked);
    QFETCH(bool, targetMarked);
    QFETCH(bool, expected);
    EditorFixture e;
    e.Add(1, QStringLiteral("Source"))->setDelete(sourceMarked);
    auto target = e.Add(2, QStringLiteral("Source"));
    target->setDelete(targetMarked);
    e.Open(0);
    cRecordForm& f = e.form();
    if (way == QLatin1String("Delete key in a text box")) {
        e.Focus(f.txtSiteName);
        f.txtSiteName->setCursorPosition(0);
        e.Key(Qt::Key_Delete);
        QTest::keyClicks(f.txtSiteName, QStringLiteral("S"));
    } else if (way == QLatin1String("Delete key in a picker")) {
        e.Focus(f.txtPolarisation);
        QVERIFY(f.cmbPolarisation->isVisible());
        e.Key(Qt::Key_Delete);
        e.Focus(f.txtSiteName);
    } else if (way.startsWith(QLatin1String("click"))) {
        f.chkDelete->click();
        if (way == QLatin1String("click twice")) f.chkDelete->click();
        e.Focus(f.txtSiteName);
    } else {
        e.Focus(f.txtSiteName);
    }
    QCOMPARE(f.chkDelete->isChecked(), way == QLatin1String("click") ? !sourceMarked : sourceMarked);
    e.Key(all ? Qt::Key_K : Qt::Key_J, Qt::ControlModifier);
    QCOMPARE(e.window.CopiedFields().contains(QLatin1String("chkDelete,")),
             all || way == QLatin1String("click"));
    e.ui.Answers = {IUserInterface::Answer::No};
    e.window.cmdNext_Click(0);
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    e.ui.Messages.clear();
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(f.chkDelete->isChecked(), expected);
    const QString said = QString::fromLatin1(expected ? cRecordForm::PasteMarksForDeletionMessage
                                                      : cRecordForm::PasteUnmarksForDeletionMessage);
    QCOMPARE(e.ui.Messages.contains(said), expected != targetMarked);
    QCOMPARE(e.window.palette().color(QPalette::Window) == QColor(255, 0, 0), expected);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(target->Delete(), expected);
}

void TestSpecialCopy::boxTheFormGaveTheFocusIsNotCopied_data() {
    QTest::addColumn<int>("key");     // pressed in System variant; 0 for none
    QTest::addColumn<bool>("chosen"); // the key chose another system
    QTest::newRow("left untouched") << 0 << false;
    QTest::newRow("a key that changes nothing") << int(Qt::Key_End) << false;
    QTest::newRow("a key that chooses") << int(Qt::Key_Up) << true;
}

// On a T-DAB record, a height typed and then the patterns tab picked: the
// hidden height box passes the focus on to System variant. Left with a
// click elsewhere, that box was not the user's: Ctrl+J does not carry it.
// A key that changes its value makes it the user's, as in any box.
void TestSpecialCopy::boxTheFormGaveTheFocusIsNotCopied() {
    QFETCH(int, key);
    QFETCH(bool, chosen);
    const bool keyInIt = chosen;
    EditorFixture e;
    auto source = e.Add(1, QStringLiteral("Source"), 225.648);
    source->setBandwidth(1536);
    source->setModulationSystem(QStringLiteral("DAB"));
    auto target = e.Add(2, QStringLiteral("Target"));
    e.Open(0);
    cRecordForm& f = e.form();
    f.TabStrip->setCurrentIndex(1);
    e.Focus(f.txtEffHgt[5]);
    QTest::keyClicks(f.txtEffHgt[5], QStringLiteral("300"));
    f.TabStrip->setCurrentIndex(0);
    QCOMPARE(f.ControlOf(QApplication::focusWidget()), static_cast<QWidget*>(f.cmbSystem));
    if (key) e.Key(key);
    // The code of the item chosen: its text up to " - ".
    const QString system =
        chosen ? f.cmbSystem->currentText().section(QStringLiteral(" - "), 0, 0) : QString();
    QCOMPARE(system == QLatin1String("DAB"), false);
    QTest::mouseClick(f.txtSiteName, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.txtSiteName));
    QCOMPARE(EditorFixture::Marked(f.cmbSystem), keyInIt);
    e.Key(Qt::Key_J, Qt::ControlModifier);
    QVERIFY(e.window.CopiedFields().contains(QLatin1String("txtEffHgt,5,Text,300")));
    e.ui.Answers = {IUserInterface::Answer::No};
    e.window.cmdNext_Click(0);
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(target->ModulationSystem(), system);
    QCOMPARE(target->EffHgt(5), 300.0);
}

void TestSpecialCopy::contentGoesByItsCode_data() {
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::newRow("none onto 3") << -1 << 3;
    QTest::newRow("3 onto none") << 3 << -1;
    QTest::newRow("13 onto 0") << 13 << 0;
}

// The content list names no content with an empty item; the copy carries
// the code, so a record without content pastes none.
void TestSpecialCopy::contentGoesByItsCode() {
    QFETCH(int, source);
    QFETCH(int, target);
    EditorFixture e;
    e.Add(1, QStringLiteral("Source"))->setContent(source);
    auto pasted = e.Add(2, QStringLiteral("Target"));
    pasted->setContent(target);
    e.Add(3, QStringLiteral("Older"))->setContent(3);
    e.Open(0);
    e.Key(Qt::Key_K, Qt::ControlModifier);
    QVERIFY(e.window.CopiedFields().contains(QStringLiteral("cmbContent,,Value,%1\r\n").arg(source)));
    e.window.cmdNext_Click(0);
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QTest::mouseClick(e.form().cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(pasted->Content(), source);

    // A snapshot that names the content by its text still reads: an empty
    // text is no content.
    e.Open(2);
    QCOMPARE(e.form().cmbContent->currentIndex(), 3);
    e.form().PasteFields(QStringLiteral("cmbContent,,Text,\r\n"));
    QCOMPARE(e.form().cmbContent->currentIndex(), -1);
}

// The record and the station file hold a site name of any length: neither
// a paste into the box nor Ctrl+L cuts it.
void TestSpecialCopy::longSiteNameIsKeptWhole() {
    const QString name = QStringLiteral("Hilltop ").repeated(6250); // 50,000 characters
    EditorFixture e;
    auto first = e.Add(1, QStringLiteral("Hilltop"));
    auto second = e.Add(2, QStringLiteral("Valley"));
    e.Open(0);
    cRecordForm& f = e.form();
    e.Focus(f.txtSiteName);
    f.txtSiteName->selectAll();
    QApplication::clipboard()->setText(name);
    f.txtSiteName->paste();
    QCOMPARE(f.txtSiteName->text(), name);
    e.Key(Qt::Key_J, Qt::ControlModifier);
    e.window.cmdSave_Click();
    QCOMPARE(first->SiteName(), name);
    e.window.cmdNext_Click(0);
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(f.txtSiteName->text(), name);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(second->SiteName(), name);
    // A station file line gives it back whole.
    cBCStation back;
    back.StringToStation(second->StationToString(false), second->StationToString(true).split(u','));
    QCOMPARE(back.SiteName(), name);
}

void TestSpecialCopy::planePowerCopies_data() {
    QTest::addColumn<QString>("source");
    // On the source, before the copy: "H 30" typed and Tab, "H 20 stay"
    // typed and the focus left in the box, "at T" the focus put in a box
    // (S: the site name), nothing typed.
    QTest::addColumn<QString>("edits");
    QTest::addColumn<QString>("key"); // J or K
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("written"); // the target after Ctrl+L and OK
    const QString mixed = QStringLiteral("M 24 24 27");
    const QString horizontal = QStringLiteral("H 10 - 10");
    const QString totalOnly = QStringLiteral("M - - 10"); // shows 7.0 in both planes
    // A plane and the total: the plane arrives, a plane the copy does not
    // name keeps the target's value, and the total follows the planes.
    const QString planeAndTotal = QStringLiteral("H 30; at T");
    QTest::newRow("H and the total onto mixed")
        << "H 20 - 20" << planeAndTotal << "J" << mixed << "M 30 24 31";
    QTest::newRow("H and the total onto horizontal")
        << "H 20 - 20" << planeAndTotal << "J" << horizontal << "H 30 - 30";
    QTest::newRow("H and the total onto a mixed total")
        << "H 20 - 20" << planeAndTotal << "J" << totalOnly << "M 30 7 30";
    QTest::newRow("H and the total onto a horizontal total") << "H 20 - 20" << planeAndTotal << "J"
                                                             << "H - - 10"
                                                             << "H 30 - 30";
    QTest::newRow("V typed and the total onto mixed finer than shown") << "M 28 28 31"
                                                                       << "V 25; at T"
                                                                       << "J"
                                                                       << "M 10.75 10.25 13.5"
                                                                       << "M 10.75 25 25.2";
    // Both planes without a total.
    const QString bothPlanes = QStringLiteral("H 12; V 8; at S");
    QTest::newRow("both planes onto mixed") << "M 10 7 11.8" << bothPlanes << "J" << mixed << "M 12 8 13.5";
    QTest::newRow("both planes onto horizontal")
        << "M 10 7 11.8" << bothPlanes << "J" << horizontal << "H 12 - 12";
    QTest::newRow("both planes onto a mixed total")
        << "M 10 7 11.8" << bothPlanes << "J" << totalOnly << "M 12 8 13.5";
    // One plane alone.
    const QString onePlane = QStringLiteral("H 12; at S");
    QTest::newRow("H alone onto mixed") << "M 10 7 11.8" << onePlane << "J" << mixed << "M 12 24 24.3";
    QTest::newRow("H alone onto horizontal") << "M 10 7 11.8" << onePlane << "J" << horizontal << "H 12 - 12";
    QTest::newRow("H alone onto a mixed total")
        << "M 10 7 11.8" << onePlane << "J" << totalOnly << "M 12 7 13.2";
    QTest::newRow("the source's own H, the focus in it, onto mixed") << "M 10 7 11.8"
                                                                     << "at H"
                                                                     << "J" << mixed << "M 10 24 24.2";
    // Every power of the source as it holds it.
    QTest::newRow("H typed, Ctrl+K in the box, onto mixed") << "M 10 10 13"
                                                            << "H 20 stay"
                                                            << "K" << mixed << "M 20 10 20.4";
    QTest::newRow("horizontal H 10.04 under a total of 10.0, Ctrl+K") << "H 10.04 - 10"
                                                                      << ""
                                                                      << "K"
                                                                      << "H 20 - 20"
                                                                      << "H 10.04 - 10";
    // A total alone finer than tenths over two planes of the target's own:
    // both move by the same step; no move by whole tenths keeps their sum
    // within 0.05 dB of it and showing as it, so they move by the exact one.
    QTest::newRow("a total of 0.06 alone onto mixed 2.3 / 0") << "H 0.06 - 0.06"
                                                              << "at T"
                                                              << "J"
                                                              << "M 2.3 0 4.3"
                                                              << "M -1.950811641 -4.250811641 0.06";
}

// A copy of plane powers onto mixed, horizontal and total-only targets:
// a copied plane arrives as copied, a plane the copy does not name keeps the
// target's value, OK writes what the form shows, and Ctrl+L pressed again
// gives the form that once gives.
void TestSpecialCopy::planePowerCopies() {
    QFETCH(QString, source);
    QFETCH(QString, edits);
    QFETCH(QString, key);
    QFETCH(QString, target);
    QFETCH(QString, written);
    EditorFixture e;
    SetPowers(*e.Add(1, QStringLiteral("Source")), source);
    auto pasted = e.Add(2, QStringLiteral("Target"));
    SetPowers(*pasted, target);
    e.Open(0);
    cRecordForm& f = e.form();
    const auto box = [&f](const QString& name) -> QWidget* {
        return name == u"H"   ? f.txtERPH
               : name == u"V" ? f.txtERPV
               : name == u"T" ? f.txtTotalERP
                              : f.txtSiteName;
    };
    for (const QString& edit : edits.split(u';', Qt::SkipEmptyParts)) {
        const QStringList parts = edit.trimmed().split(u' ');
        if (parts[0] == u"at") {
            e.Focus(box(parts[1]));
            continue;
        }
        e.Focus(box(parts[0]));
        QTest::keyClicks(box(parts[0]), parts[1]);
        if (parts.value(2) != u"stay") e.Key(Qt::Key_Tab);
    }
    e.Key(key == u"J" ? Qt::Key_J : Qt::Key_K, Qt::ControlModifier);
    e.ui.Answers = {IUserInterface::Answer::No};
    e.window.cmdNext_Click(0);
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    e.ui.Messages.clear();
    e.Key(Qt::Key_L, Qt::ControlModifier);
    const QStringList shown{f.txtERPH->text(), f.txtERPV->text(), f.txtTotalERP->text()};
    const mPowerRules::Powers draft = f.Powers();
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QCOMPARE((QStringList{f.txtERPH->text(), f.txtERPV->text(), f.txtTotalERP->text()}), shown);
    QVERIFY(f.Powers() == draft);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(StoredPowers(*pasted), written);
}

void TestSpecialCopy::pasteSaysWhatTheRecordDoesNotShow_data() {
    QTest::addColumn<QString>("copy"); // "K", or the box focused for Ctrl+J
    QTest::addColumn<int>("targetPolarisation");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("Ctrl+K of an FM record onto a TV record: the plan codes")
        << QStringLiteral("K") << int(bcpHorizontal)
        << QStringList{QStringLiteral("RN"), QStringLiteral("RPC"), QStringLiteral("Plan entry code"),
                       QStringLiteral("Assignment code")};
    QTest::newRow("Ctrl+J of an aeronautical value onto a TV record")
        << QStringLiteral("txtApertures") << int(bcpHorizontal)
        << QStringList{QStringLiteral("Apertures (#)")};
    // A plane the target's polarisation leaves out: named as the window shows it.
    QTest::newRow("Ctrl+J of the H pattern onto a vertical record")
        << QStringLiteral("plotHRPH") << int(bcpVertical) << QStringList{QStringLiteral("HRP H")};
    QTest::newRow("Ctrl+J of the H power onto a vertical record")
        << QStringLiteral("txtERPH") << int(bcpVertical) << QStringList{QStringLiteral("H ERP (dBkW)")};
}

// A pasted value that the target does not show is left out, and the paste
// says which: the target keeps its own there.
void TestSpecialCopy::pasteSaysWhatTheRecordDoesNotShow() {
    QFETCH(QString, copy);
    QFETCH(int, targetPolarisation);
    QFETCH(QStringList, said);
    EditorFixture e;
    auto source = e.Add(1, QStringLiteral("Source"));
    source->setFrequency(93.5);
    source->setApertures(3);
    if (copy == QLatin1String("plotHRPH"))
        for (int i = 0; i < 36; ++i)
            source->setHRPH(i, i % 4);
    auto target = e.Add(2, QStringLiteral("Target"));
    target->setFrequency(602);
    target->setBandwidth(8000);
    target->setPolarisation(targetPolarisation);
    target->setReferenceNetwork(QStringLiteral("RN1"));
    target->setReferenceConfiguration(QStringLiteral("RPC1"));
    target->setPlanEntry(QStringLiteral("1"));
    target->setAssignmentCode(QStringLiteral("L"));
    e.Open(0);
    cRecordForm& f = e.form();
    CopyOntoTheNext(e, copy);
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    QCOMPARE(e.ui.Messages.size(), 1);
    QStringList lines = e.ui.Messages.last().split(u'\n');
    QCOMPARE(lines.takeFirst(), QString::fromLatin1(cRecordForm::PasteLeavesOutMessage));
    QCOMPARE(lines, said);
    const QString held = target->StationToString(false);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    if (copy != QLatin1String("K")) {
        QCOMPARE(target->StationToString(false), held);
        return;
    }
    // Now an FM record with the source's values; the plan codes stay.
    QCOMPARE(target->Frequency(), 93.5);
    QCOMPARE(target->Apertures().toInt(), 3);
    QCOMPARE(target->ReferenceNetwork(), QStringLiteral("RN1"));
    QCOMPARE(target->ReferenceConfiguration(), QStringLiteral("RPC1"));
    QCOMPARE(target->PlanEntry(), QStringLiteral("1"));
    QCOMPARE(target->AssignmentCode(), QStringLiteral("L"));
}

namespace {

// The fields the pass-through compares, by the form's field names; the
// heights go as one.
const std::vector<std::pair<QString, std::function<QString(const cBCStation&)>>>& ComparedFields() {
    static const std::vector<std::pair<QString, std::function<QString(const cBCStation&)>>> fields{
        {"SiteName", [](const cBCStation& s) { return s.SiteName(); }},
        {"StationName", [](const cBCStation& s) { return s.StationName(); }},
        {"Latitude", [](const cBCStation& s) { return QString::number(s.Latitude(), 'g', 17); }},
        {"Longitude", [](const cBCStation& s) { return QString::number(s.Longitude(), 'g', 17); }},
        {"Frequency", [](const cBCStation& s) { return QString::number(s.Frequency(), 'g', 17); }},
        {"Bandwidth", [](const cBCStation& s) { return QString::number(s.Bandwidth(), 'g', 17); }},
        {"SiteAltitude", [](const cBCStation& s) { return QString::number(s.SiteAltitude(), 'g', 17); }},
        {"AntennaHeight", [](const cBCStation& s) { return QString::number(s.AntennaHeight(), 'g', 17); }},
        {"Polarisation", [](const cBCStation& s) { return QString::number(s.Polarisation()); }},
        {"ERPH", [](const cBCStation& s) { return QString::number(s.ERPH(), 'g', 17); }},
        {"ERPV", [](const cBCStation& s) { return QString::number(s.ERPV(), 'g', 17); }},
        {"TotalERP", [](const cBCStation& s) { return QString::number(s.TotalERP(), 'g', 17); }},
        {"EffHgt",
         [](const cBCStation& s) {
             QStringList heights;
             for (int i = 0; i < 36; ++i)
                 heights << QString::number(s.EffHgt(i), 'g', 17);
             return heights.join(u' ') + u'/' + QString::number(s.EffHgtMax(), 'g', 17);
         }},
        {"EntryDate", [](const cBCStation& s) { return s.EntryDate(); }},
        {"Comments", [](const cBCStation& s) { return s.Comments(); }},
        {"Operational", [](const cBCStation& s) { return QString::number(s.Operational()); }},
        {"ClearedBroadcaster", [](const cBCStation& s) { return QString::number(s.ClearedBroadcaster()); }},
        {"ModulationSystem", [](const cBCStation& s) { return s.ModulationSystem(); }},
        {"Delete", [](const cBCStation& s) { return QString::number(s.Delete()); }},
    };
    return fields;
}

// The compared field a form field falls in ("EffHgt(3)" and "EffHgtMax" are the heights).
QString ComparedField(const QString& field) {
    return field.startsWith(QLatin1String("EffHgt")) ? QStringLiteral("EffHgt") : field;
}

// A source from Santiago and a target in England that differ in every compared field.
void PassSource(cBCStation& s) {
    s.setSiteName(QStringLiteral("Cerro San Cristobal"));
    s.setStationName(QStringLiteral("Radio Santiago"));
    s.setLatitude(-(33 + 26 / 60.0 + 56 / 3600.0));
    s.setLongitude(-(70 + 37 / 60.0 + 30 / 3600.0));
    s.setFrequency(93.5);
    s.setBandwidth(300);
    s.setSiteAltitude(860);
    s.setAntennaHeight(40);
    FinerPlanes(s);
    for (int i = 0; i < 36; ++i)
        s.setEffHgt(i, 100 + 5 * i);
    s.setEffHgtMax(275);
    s.setEntryDate(QStringLiteral("02/03/2020"));
    s.setComments(QStringLiteral("source remark"));
    s.setOperational(1);
    s.setClearedBroadcaster(1);
    s.setModulationSystem(QStringLiteral("FM"));
}
void PassTarget(cBCStation& s) {
    s.setStationName(QStringLiteral("Radio Kent"));
    s.setLatitude(51 + 19 / 60.0 + 5 / 3600.0);
    s.setLongitude(0.5);
    s.setFrequency(98.5);
    s.setBandwidth(200);
    s.setSiteAltitude(120);
    s.setAntennaHeight(50);
    SetPowers(s, QStringLiteral("M 2 2 5"));
    s.setEntryDate(QStringLiteral("15/06/2021"));
    s.setComments(QStringLiteral("target remark"));
    s.setOperational(0);
    s.setClearedBroadcaster(0);
    s.setModulationSystem(QString());
    s.setDelete(false);
}

void Click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton);
}
void Tabs(EditorFixture& e, int count) {
    for (int i = 0; i < count; ++i)
        e.Key(Qt::Key_Tab);
}
void ClickRemarks(cRecordForm& f) {
    Click(f.txtComments->viewport());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.txtComments));
}
// On a T-DAB source, a height typed and the first tab picked: the form
// moves the focus into System variant.
void FocusGivenToTheSystem(EditorFixture& e, cRecordForm& f) {
    f.TabStrip->setCurrentIndex(1);
    e.Focus(f.txtEffHgt[5]);
    QTest::keyClicks(f.txtEffHgt[5], QStringLiteral("300"));
    f.TabStrip->setCurrentIndex(0);
    QCOMPARE(f.ControlOf(QApplication::focusWidget()), static_cast<QWidget*>(f.cmbSystem));
}

} // namespace

void TestSpecialCopy::passingThroughCarriesNothing_data() {
    QTest::addColumn<Build>("source");        // after PassSource
    QTest::addColumn<Steps>("steps");         // on the source; Ctrl+J follows
    QTest::addColumn<QStringList>("changed"); // the fields the steps change
    QTest::addColumn<bool>("focusCarried");   // the control the focus rests in is the user's
    const Build same = [](cBCStation&) {};
    const Build tdab = [](cBCStation& s) {
        s.setFrequency(225.648);
        s.setBandwidth(1536);
        s.setModulationSystem(QStringLiteral("DAB"));
    };
    QTest::newRow("latitude degrees clicked, four Tabs, Remarks clicked")
        << same << Steps([](EditorFixture& e, cRecordForm& f) {
               Click(f.txtLatDeg);
               Tabs(e, 4);
               ClickRemarks(f);
           })
        << QStringList() << true;
    QTest::newRow("latitude degrees clicked, four Tabs, a remark typed")
        << same << Steps([](EditorFixture& e, cRecordForm& f) {
               Click(f.txtLatDeg);
               Tabs(e, 4);
               ClickRemarks(f);
               QTest::keyClicks(f.txtComments, QStringLiteral(" and more"));
           })
        << QStringList{"Comments"} << true;
    QTest::newRow("site name clicked, one Tab") << same << Steps([](EditorFixture& e, cRecordForm& f) {
        Click(f.txtSiteName);
        Tabs(e, 1);
    }) << QStringList() << true;
    QTest::newRow("0 degree height clicked, three Tabs")
        << same << Steps([](EditorFixture& e, cRecordForm& f) {
               f.TabStrip->setCurrentIndex(1);
               Click(f.txtEffHgt[0]);
               Tabs(e, 3);
               f.TabStrip->setCurrentIndex(0);
               ClickRemarks(f);
           })
        << QStringList() << true;
    QTest::newRow("H power clicked, two Tabs, Remarks clicked")
        << same << Steps([](EditorFixture& e, cRecordForm& f) {
               Click(f.txtERPH);
               Tabs(e, 2);
               ClickRemarks(f);
           })
        << QStringList() << true;
    QTest::newRow("H power of H 10 V 7 clicked, one Tab, Remarks clicked") << Build([](cBCStation& s) {
        SetPowers(s, QStringLiteral("M 10 7 11.76"));
    }) << Steps([](EditorFixture& e, cRecordForm& f) {
        Click(f.txtERPH);
        Tabs(e, 1);
        ClickRemarks(f);
    }) << QStringList() << true;
    QTest::newRow("entry date clicked, Remarks clicked") << same << Steps([](EditorFixture&, cRecordForm& f) {
        Click(f.dtEntry->DateEdit());
        ClickRemarks(f);
    }) << QStringList() << true;
    QTest::newRow("grid box of a record without a position clicked, one Tab") << Build([](cBCStation& s) {
        s.setLatitude(UnsetValue);
        s.setLongitude(UnsetValue);
    }) << Steps([](EditorFixture& e, cRecordForm& f) {
        Click(f.txtNGR);
        Tabs(e, 1);
        ClickRemarks(f);
    }) << QStringList() << true;
    QTest::newRow("Tab 80 times round the record, Remarks clicked")
        << same << Steps([](EditorFixture& e, cRecordForm& f) {
               Tabs(e, 80);
               ClickRemarks(f);
           })
        << QStringList() << true;
    QTest::newRow("a check ticked and unticked") << same << Steps([](EditorFixture& e, cRecordForm& f) {
        e.Focus(f.chkClearedBroadcaster);
        const Qt::CheckState before = f.chkClearedBroadcaster->checkState();
        do
            e.Key(Qt::Key_Space);
        while (f.chkClearedBroadcaster->checkState() != before);
        ClickRemarks(f);
    }) << QStringList() << true;
    QTest::newRow("a code chosen and chosen back") << same << Steps([](EditorFixture& e, cRecordForm& f) {
        e.Focus(f.cmbSystem);
        const QString before = f.cmbSystem->currentText();
        e.Key(Qt::Key_Down);
        QVERIFY(f.cmbSystem->currentText() != before);
        e.Key(Qt::Key_Up);
        QCOMPARE(f.cmbSystem->currentText(), before);
        ClickRemarks(f);
    }) << QStringList() << true;
    QTest::newRow("the form gave System variant the focus, Ctrl+J at once")
        << tdab << Steps(FocusGivenToTheSystem) << QStringList{"EffHgt"} << false;
    QTest::newRow("the form gave System variant the focus, Tab, Ctrl+J")
        << tdab << Steps([](EditorFixture& e, cRecordForm& f) {
               FocusGivenToTheSystem(e, f);
               Tabs(e, 1);
           })
        << QStringList{"EffHgt"} << true;
}

// Nothing typed in a field: passing through it with clicks and Tabs
// leaves it out of Ctrl+J. The target, unlike the source in every field,
// takes only the fields the steps changed and the one the focus rests in.
void TestSpecialCopy::passingThroughCarriesNothing() {
    QFETCH(Build, source);
    QFETCH(Steps, steps);
    QFETCH(QStringList, changed);
    QFETCH(bool, focusCarried);
    EditorFixture e;
    auto from = e.Add(1, QStringLiteral("Source"));
    PassSource(*from);
    source(*from);
    auto to = e.Add(2, QStringLiteral("Target"));
    PassTarget(*to);
    e.Open(0);
    cRecordForm& f = e.form();
    steps(e, f);
    if (QTest::currentTestFailed()) return;
    QSet<QString> carried(changed.begin(), changed.end());
    if (focusCarried) {
        QWidget* focus = f.ControlOf(QApplication::focusWidget());
        QVERIFY(focus);
        for (const cRecordForm::ControlRow& row : f.Rows())
            if (row.Control == focus) carried.insert(ComparedField(row.Field));
    }
    e.Key(Qt::Key_J, Qt::ControlModifier);
    QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    const std::unique_ptr<cBCStation> sourceAsCopied = from->Clone();
    e.Open(1);
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    const std::unique_ptr<cBCStation> before = to->Clone();
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    for (const auto& [name, value] : ComparedFields()) {
        if (carried.contains(name)) {
            // The fields typed carry the source's edit; the focused one the source's value.
            if (!changed.contains(name)) QCOMPARE(value(*to), value(*sourceAsCopied));
            continue;
        }
        QVERIFY2(value(*to) == value(*before), qPrintable(name + QStringLiteral(": ") + value(*before) +
                                                          QStringLiteral(" became ") + value(*to)));
    }
    if (changed.contains(QLatin1String("Comments")))
        QCOMPARE(to->Comments(), QStringLiteral("source remark and more"));
    if (changed.contains(QLatin1String("EffHgt"))) QCOMPARE(to->EffHgt(5), 300.0);
}

void TestSpecialCopy::pastedRefusedTotalActsAsTyped_data() {
    QTest::addColumn<QString>("total"); // the text that is no number
    QTest::addColumn<QString>("polarisation");
    QTest::addColumn<int>("unit"); // g_PowerUnitIndex
    QTest::newRow("- then Mixed, dBW") << "-"
                                       << "Mixed" << 1;
    QTest::newRow("x then Vertical, dBkW") << "x"
                                           << "Vertical" << 0;
    QTest::newRow("- then Mixed, dBkW") << "-"
                                        << "Mixed" << 0;
}

// A total that is no number, pasted, leaves the draft as it was, as one
// typed does: a polarisation picked next gives both the same form.
void TestSpecialCopy::pastedRefusedTotalActsAsTyped() {
    QFETCH(QString, total);
    QFETCH(QString, polarisation);
    QFETCH(int, unit);
    g_PowerUnitIndex = unit;
    const auto boxes = [](cRecordForm& f) {
        return QStringList{f.txtERPH->text(), f.txtERPV->text(), f.txtTotalERP->text()};
    };
    QStringList typed;
    {
        EditorFixture e;
        e.Add(1, QStringLiteral("Target"));
        e.Open(0);
        TypeInto(e, e.form().txtTotalERP, total);
        Pick(e, e.form().txtPolarisation, e.form().cmbPolarisation, polarisation);
        typed = boxes(e.form());
    }
    EditorFixture e;
    auto source = e.Add(1, QStringLiteral("Source"));
    SetPowers(*source, QStringLiteral("M - - 6"));
    e.Add(2, QStringLiteral("Target"));
    e.Open(0);
    cRecordForm& f = e.form();
    e.Focus(f.txtTotalERP);
    f.txtTotalERP->selectAll();
    QTest::keyClicks(f.txtTotalERP, total);
    e.Key(Qt::Key_J, Qt::ControlModifier);
    QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    e.Open(1);
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(f.txtTotalERP->text(), total);
    Pick(e, f.txtPolarisation, f.cmbPolarisation, polarisation);
    QCOMPARE(boxes(f), typed);
    g_PowerUnitIndex = 0;
}

void TestSpecialCopy::partialOperationalGoesAsHeld_data() {
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::newRow("2 onto 1") << 2 << 1;
    QTest::newRow("-1 onto 1") << -1 << 1;
    QTest::newRow("2 onto -1") << 2 << -1;
}

// The partly ticked operational box stands for any value but 0 and 1: a
// copy carries the source's own, and the target holds it.
void TestSpecialCopy::partialOperationalGoesAsHeld() {
    QFETCH(int, source);
    QFETCH(int, target);
    EditorFixture e;
    e.Add(1, QStringLiteral("Source"))->setOperational(source);
    auto pasted = e.Add(2, QStringLiteral("Target"));
    pasted->setOperational(target);
    e.Open(0);
    QCOMPARE(e.form().chkOperational->checkState(), Qt::PartiallyChecked);
    e.Key(Qt::Key_K, Qt::ControlModifier);
    e.window.cmdNext_Click(0);
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QTest::mouseClick(e.form().cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(pasted->Operational(), source);
}

void TestSpecialCopy::pasteNamesTheFieldsItEmpties_data() {
    QTest::addColumn<Build>("source");
    QTest::addColumn<Build>("target");
    QTest::addColumn<Steps>("steps");      // on the source; Ctrl+J follows
    QTest::addColumn<QStringList>("said"); // the fields named; none: no message
    QTest::addColumn<Check>("check");      // the target after OK
    const Build none = [](cBCStation&) {};
    const Steps auxiliary = [](EditorFixture&, cRecordForm& f) {
        f.TabStrip->setCurrentIndex(2);
        Click(f.txtAuxiliary);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.txtAuxiliary));
    };
    const Steps flatPattern = [](EditorFixture&, cRecordForm& f) {
        Click(f.plotHRPH->EditList()->viewport());
        QCOMPARE(f.ControlOf(QApplication::focusWidget()), static_cast<QWidget*>(f.plotHRPH));
    };
    const Steps heightAt90 = [](EditorFixture&, cRecordForm& f) {
        f.TabStrip->setCurrentIndex(1);
        Click(f.txtEffHgt[9]);
    };
    QTest::newRow("the empty Auxiliary clicked, onto \"keep me\"")
        << none << Build([](cBCStation& s) { s.setAuxiliaryString(QStringLiteral("keep me")); }) << auxiliary
        << QStringList{QStringLiteral("Auxiliary")}
        << Check([](const cBCStation& t, cRecordForm&) { QCOMPARE(t.AuxiliaryString(), QString()); });
    QTest::newRow("the empty Auxiliary clicked, onto an empty one")
        << none << none << auxiliary << QStringList()
        << Check([](const cBCStation& t, cRecordForm&) { QCOMPARE(t.AuxiliaryString(), QString()); });
    // A record without a pattern lists a flat plot.
    QTest::newRow("the H pattern list of no pattern clicked, onto 36 losses")
        << none << Build([](cBCStation& s) {
               for (int i = 0; i < 36; ++i)
                   s.setHRPH(i, i % 5);
           })
        << flatPattern << QStringList{QStringLiteral("HRP H")}
        << Check([](const cBCStation& t, cRecordForm&) {
               QVERIFY(t.HRPHToString(QStringLiteral(";")).isEmpty());
           });
    QTest::newRow("the H pattern list of no pattern clicked, onto no pattern")
        << none << none << flatPattern << QStringList() << Check([](const cBCStation& t, cRecordForm&) {
               QVERIFY(t.HRPHToString(QStringLiteral(";")).isEmpty());
           });
    QTest::newRow("the empty 90 degree height clicked, onto a height")
        << none << Build([](cBCStation& s) { s.setEffHgt(9, 150); }) << heightAt90
        << QStringList{QStringLiteral("Effective height at 90°")}
        << Check([](const cBCStation& t, cRecordForm&) { QCOMPARE(t.EffHgt(9), double(UnsetValue)); });
    QTest::newRow("the 90 degree height emptied, onto a height")
        << Build([](cBCStation& s) { s.setEffHgt(9, 120); })
        << Build([](cBCStation& s) { s.setEffHgt(9, 150); })
        << Steps([heightAt90](EditorFixture& e, cRecordForm& f) {
               heightAt90(e, f);
               QTest::keyClick(f.txtEffHgt[9], Qt::Key_A, Qt::ControlModifier);
               QTest::keyClick(f.txtEffHgt[9], Qt::Key_Delete);
           })
        << QStringList{QStringLiteral("Effective height at 90°")}
        << Check([](const cBCStation& t, cRecordForm&) { QCOMPARE(t.EffHgt(9), double(UnsetValue)); });
    QTest::newRow("the 90 degree height clicked, onto another height")
        << Build([](cBCStation& s) { s.setEffHgt(9, 120); })
        << Build([](cBCStation& s) { s.setEffHgt(9, 150); }) << heightAt90 << QStringList()
        << Check([](const cBCStation& t, cRecordForm&) { QCOMPARE(t.EffHgt(9), 120.0); });
}

// Ctrl+J of an empty control the user clicked into, or emptied, still
// empties the target's field; the paste names each field it empties.
void TestSpecialCopy::pasteNamesTheFieldsItEmpties() {
    QFETCH(Build, source);
    QFETCH(Build, target);
    QFETCH(Steps, steps);
    QFETCH(QStringList, said);
    QFETCH(Check, check);
    EditorFixture e;
    source(*e.Add(1, QStringLiteral("Source")));
    auto pasted = e.Add(2, QStringLiteral("Target"));
    target(*pasted);
    e.Open(0);
    cRecordForm& f = e.form();
    steps(e, f);
    if (QTest::currentTestFailed()) return;
    e.CopyThenOpen(1);
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    e.Key(Qt::Key_L, Qt::ControlModifier);
    if (said.isEmpty()) {
        QVERIFY2(e.ui.Messages.isEmpty(), qPrintable(e.ui.Messages.join(u'\n')));
    } else {
        QCOMPARE(e.ui.Messages.size(), 1);
        QStringList lines = e.ui.Messages.last().split(u'\n');
        QCOMPARE(lines.takeFirst(), QString::fromLatin1(cRecordForm::PasteEmptiesMessage));
        QCOMPARE(lines, said);
    }
    e.ui.Messages.clear();
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    check(*pasted, f);
}

void TestSpecialCopy::pasteOfEveryHeightBoxTakesARefusedBox_data() {
    QTest::addColumn<Build>("source");  // heights at 0, 90 and 180 degrees
    QTest::addColumn<QString>("shown"); // the source's 10 degree box
    QTest::newRow("the source's maximum shown") << Build([](cBCStation& s) { s.setEffHgtMax(150); }) << "150";
    QTest::newRow("no heights: empty") << Build([](cBCStation& s) {
        for (const int i : {0, 9, 18})
            s.setEffHgt(i, UnsetValue);
        s.setEffHgtMax(UnsetValue);
    }) << "";
    QTest::newRow("a height of its own") << Build([](cBCStation& s) { s.setEffHgt(1, 90); }) << "90";
}

// "x" typed into the 10 degree box of the target, then Ctrl+L of a Ctrl+K
// copy: the box shows what the source's line gives, no refusal stays, and
// the target holds the source's heights.
void TestSpecialCopy::pasteOfEveryHeightBoxTakesARefusedBox() {
    QFETCH(Build, source);
    QFETCH(QString, shown);
    EditorFixture e;
    auto from = e.Add(1, QStringLiteral("Source"));
    from->setEffHgt(0, 100);
    from->setEffHgt(9, 150);
    from->setEffHgt(18, 120);
    source(*from);
    auto pasted = e.Add(2, QStringLiteral("Target"));
    for (int i = 0; i < 36; ++i)
        pasted->setEffHgt(i, 40);
    pasted->setEffHgtMax(40);
    e.Open(0);
    cRecordForm& f = e.form();
    QCOMPARE(f.txtEffHgt[1]->text(), shown);
    e.Key(Qt::Key_K, Qt::ControlModifier);
    QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    e.Open(1);
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    f.TabStrip->setCurrentIndex(1);
    e.Retype(f.txtEffHgt[1], QStringLiteral("x"));
    QCOMPARE(f.txtEffHgt[1]->text(), QStringLiteral("x"));
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(f.txtEffHgt[1]->text(), shown);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    for (int i = 0; i < 36; ++i)
        QCOMPARE(pasted->EffHgt(i), from->EffHgt(i));
    QCOMPARE(pasted->EffHgtMax(), from->EffHgtMax());
}

void TestSpecialCopy::patternFinerThanThePlotGoesInFull_data() {
    QTest::addColumn<QString>("copy"); // "K", or the control focused for Ctrl+J
    QTest::addColumn<bool>("targetPattern");
    QTest::newRow("Ctrl+K onto a record without a pattern") << "K" << false;
    QTest::newRow("Ctrl+J of the plot onto a pattern") << "plotHRPH" << true;
}

// Losses held finer than the plot's decimals go in full, not as the list
// shows them rounded.
void TestSpecialCopy::patternFinerThanThePlotGoesInFull() {
    QFETCH(QString, copy);
    QFETCH(bool, targetPattern);
    QCOMPARE(g_AntennaPatternDecimalPlaces, 1);
    const auto loss = [](int i) { return i % 4 + 0.25; };
    EditorFixture e;
    auto source = e.Add(1, QStringLiteral("Source"));
    for (int i = 0; i < 36; ++i)
        source->setHRPH(i, loss(i));
    auto target = e.Add(2, QStringLiteral("Target"));
    for (int i = 0; targetPattern && i < 36; ++i)
        target->setHRPH(i, i % 7);
    e.Open(0);
    cRecordForm& f = e.form();
    QVERIFY(f.plotHRPH->Text().contains(QStringLiteral("2.3")));
    CopyOntoTheNext(e, copy);
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    for (int i = 0; i < 36; ++i)
        QCOMPARE(target->HRPH(i), loss(i));
}

// A Ctrl+J that carries every coordination box carries the whole list: the
// countries beyond the boxes go with it, and the target keeps all of them.
void TestSpecialCopy::copyOfEveryCountryBoxCarriesThoseBeyond() {
    QStringList items;
    for (const char* code :
         {"AUT", "BEL", "BUL", "CVA", "CYP", "CZE", "D",   "DNK", "E",   "EST", "F",  "FIN",
          "GRC", "HNG", "HOL", "HRV", "I",   "IRL", "ISL", "LTU", "LUX", "LVA", "MLT"})
        items << QLatin1String(code) + QStringLiteral("=R");
    EditorFixture e;
    auto source = e.Add(1, QStringLiteral("Source"));
    SetCountries(*source, u'[' + items.join(u';') + u']');
    auto middle = e.Add(2, QStringLiteral("Middle"));
    auto target = e.Add(3, QStringLiteral("Target"));
    e.Open(0);
    cRecordForm& f = e.form();
    e.Key(Qt::Key_K, Qt::ControlModifier);
    QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    e.Open(1);
    e.Focus(f.txtSiteName);
    e.Key(Qt::Key_L, Qt::ControlModifier);
    e.Key(Qt::Key_J, Qt::ControlModifier);
    QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    e.Open(2);
    e.Focus(f.txtSiteName);
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(target->CoordinatedCountries().Count(), 23);
}

QTEST_MAIN(TestSpecialCopy)
#include "tst_fieldcopy.moc"
