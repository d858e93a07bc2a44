#include "controls/antenna_plot/AntennaPlot.h"
#include "editor/mFormNumbers.h"
#include "editor/mRecordNavigation.h"
#include "model/cCoordinatedCountries.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"

#include "EditorFixture.h"
#include "TestSupport.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>

#include <functional>

// The single editor changes a record only where the user changed a field,
// and only when asked: commands finish the box being left, passing through a
// control changes nothing, and a move away from a changed form asks first.

using Expect = std::function<void(const cBCStation&)>;
using Heights = QMap<int, double>; // azimuth index: height
Q_DECLARE_METATYPE(Expect)

namespace {

const QString kBefore = QStringLiteral("HOST\\before");

QByteArray Saved(cBCStations& stations) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.cvr"));
    stations.SaveStations(path);
    return TestSupport::ReadBytes(path);
}

QLineEdit* Box(cRecordForm& f, const QString& name, int index = -1) {
    for (const cRecordForm::ControlRow& row : f.Rows())
        if (row.Name == name && row.Index == index) return qobject_cast<QLineEdit*>(row.Control);
    return nullptr;
}

// Types into a box as the user does: the focus moves in by Tab, which
// selects the old text, and the keys replace it.
void TypeInto(EditorFixture& e, QWidget* box, const QString& text) {
    e.Focus(box);
    QTest::keyClicks(box, text);
}

// The user picks the item that begins with `text` in the shown picker.
void Choose(QComboBox* picker, const QString& text) {
    const int item = picker->findText(text, Qt::MatchStartsWith);
    QVERIFY(item >= 0);
    picker->setCurrentIndex(item);
    emit picker->activated(item);
}

} // namespace

class TestSavedChanges : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
        g_CurrentUser = QStringLiteral("HOST\\editor");
    }
    void init() { g_PowerUnitIndex = 0; }

    void commandsFinishTheFocusedBox_data();
    void commandsFinishTheFocusedBox();
    void passingThroughAPowerBox_data();
    void passingThroughAPowerBox();
    void editedPlaneOfATotalOnlyRecord_data();
    void editedPlaneOfATotalOnlyRecord();
    void heightBoxesKeepWhatTheyShowed_data();
    void heightBoxesKeepWhatTheyShowed();
    void envelopeWrittenOnlyForAChangedPoint_data();
    void envelopeWrittenOnlyForAChangedPoint();
    void clickThroughStampsNothing_data();
    void clickThroughStampsNothing();
    void tabLeavesEveryBox_data();
    void tabLeavesEveryBox();
    void pageKeysInsideRemarksMove_data();
    void pageKeysInsideRemarksMove();
    void moveFromAChangedFormAsks_data();
    void moveFromAChangedFormAsks();
    void pickedCountryStoredUnpadded_data();
    void pickedCountryStoredUnpadded();
    void saveOnAMoveInASortedList_data();
    void saveOnAMoveInASortedList();
    void filledBoxIsCheckedAgain_data();
    void filledBoxIsCheckedAgain();
    void heightTypedAfterUpdateKeepsTheFirst();
    void emptiedHeightBox_data();
    void emptiedHeightBox();
    void editFinerThanTheFileIsWritten_data();
    void editFinerThanTheFileIsWritten();
    void untouchedPlaneIsNoRounding_data();
    void untouchedPlaneIsNoRounding();
    void recordWithoutAPosition_data();
    void recordWithoutAPosition();
    void clickThroughARecordWithoutAPosition_data();
    void clickThroughARecordWithoutAPosition();
    void patternListLineRefused_data();
    void patternListLineRefused();
};

void TestSavedChanges::commandsFinishTheFocusedBox_data() {
    QTest::addColumn<bool>("newRecord"); // no frequency and no bandwidth yet
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<Expect>("expect");
    const Expect planeAndTotal10 = [](const cBCStation& s) {
        QCOMPARE(s.ERPH(), 10.0);
        QCOMPARE(s.TotalERP(), 10.0);
    };
    const Expect totalAndPlane13 = [](const cBCStation& s) {
        QCOMPARE(s.TotalERP(), 13.0);
        QCOMPARE(s.ERPH(), 13.0);
    };
    const Expect bandwidth300 = [](const cBCStation& s) {
        QCOMPARE(s.Frequency(), 98.5);
        QCOMPARE(s.Bandwidth(), 300.0);
    };
    const int enter = Qt::Key_Return;
    const int none = Qt::NoModifier;
    const int alt = Qt::AltModifier;
    QTest::newRow("Enter from H ERP") << false << "txtERPH"
                                      << "10" << enter << none << true << planeAndTotal10;
    QTest::newRow("Alt+O from H ERP") << false << "txtERPH"
                                      << "10" << int(Qt::Key_O) << alt << true << planeAndTotal10;
    QTest::newRow("Alt+U from H ERP") << false << "txtERPH"
                                      << "10" << int(Qt::Key_U) << alt << false << planeAndTotal10;
    QTest::newRow("Enter from Total") << false << "txtTotalERP"
                                      << "13" << enter << none << true << totalAndPlane13;
    QTest::newRow("Alt+O from Total") << false << "txtTotalERP"
                                      << "13" << int(Qt::Key_O) << alt << true << totalAndPlane13;
    QTest::newRow("Enter from Frequency") << true << "txtFrequency"
                                          << "98.5" << enter << none << true << bandwidth300;
    QTest::newRow("Alt+O from Frequency") << true << "txtFrequency"
                                          << "98.5" << int(Qt::Key_O) << alt << true << bandwidth300;
}

// Enter, Alt+O and Alt+U straight from a box run its leave handling first,
// as a Tab out of it would.
void TestSavedChanges::commandsFinishTheFocusedBox() {
    QFETCH(bool, newRecord);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, closes);
    QFETCH(Expect, expect);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    if (newRecord) {
        station->setFrequency(0);
        station->setBandwidth(0);
    }
    e.Open(0);
    TypeInto(e, Box(e.form(), box), typed);
    e.Key(key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(e.ui.Beeps, 0);
    QCOMPARE(e.window.isVisible(), !closes);
    expect(*station);
    QVERIFY(station->Validate(true));
}

void TestSavedChanges::passingThroughAPowerBox_data() {
    QTest::addColumn<double>("erph");
    QTest::addColumn<double>("erpv");
    QTest::addColumn<double>("storedTotal");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed"); // empty: passed through
    QTest::addColumn<double>("total");
    QTest::addColumn<bool>("stamped");
    QTest::newRow("through H ERP") << 10.75 << 10.25 << 13.5 << "txtERPH"
                                   << "" << 13.5 << false;
    QTest::newRow("through V ERP") << 10.75 << 10.25 << 13.5 << "txtERPV"
                                   << "" << 13.5 << false;
    QTest::newRow("through Total") << 10.75 << 10.25 << 13.5 << "txtTotalERP"
                                   << "" << 13.5 << false;
    // 1 dBkW with the unrounded 10.25 of V gives 10.7; with the 10.3 shown, 10.8.
    QTest::newRow("H typed, V as stored") << 10.75 << 10.25 << 13.5 << "txtERPH"
                                          << "1" << 10.7 << true;
    // A stored total that is not the planes' sum (13.0) stays as stored.
    QTest::newRow("through H ERP, total not the sum") << 10.0 << 10.0 << 14.0 << "txtERPH"
                                                      << "" << 14.0 << false;
}

// A mixed record (H 10.75, V 10.25 and total 13.5, say): passing through a
// power box and OK leaves the record as it was.
void TestSavedChanges::passingThroughAPowerBox() {
    QFETCH(double, erph);
    QFETCH(double, erpv);
    QFETCH(double, storedTotal);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(double, total);
    QFETCH(bool, stamped);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    station->setPolarisation(bcpMixed);
    station->setERPH(erph);
    station->setERPV(erpv);
    station->setTotalERP(storedTotal);
    station->setLastModifiedBy(kBefore);
    e.Open(0);
    cRecordForm& f = e.form();
    QCOMPARE(f.txtERPH->text(), mFormNumbers::Format(erph, u"0.0"));
    e.Focus(Box(f, box));
    if (!typed.isEmpty()) QTest::keyClicks(Box(f, box), typed);
    e.Key(Qt::Key_Tab);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(!e.window.isVisible());
    QCOMPARE(station->TotalERP(), total);
    QCOMPARE(station->ERPV(), erpv);
    QCOMPARE(station->LastModifiedBy(), stamped ? QStringLiteral("HOST\\editor") : kBefore);
    QCOMPARE(e.list->Refreshed.size(), stamped ? 1 : 0);
}

void TestSavedChanges::editedPlaneOfATotalOnlyRecord_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("erph");
    QTest::addColumn<double>("erpv");
    QTest::addColumn<double>("total");
    QTest::newRow("V edited") << "txtERPV"
                              << "10" << 7.0 << 10.0 << 11.8;
    QTest::newRow("H edited") << "txtERPH"
                              << "4" << 4.0 << 7.0 << 8.8;
}

// A mixed record holding only a total of 10 shows 7.0 in both planes; an
// edited plane is written with the other as shown, and the record opens
// again without a red box.
void TestSavedChanges::editedPlaneOfATotalOnlyRecord() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(double, erph);
    QFETCH(double, erpv);
    QFETCH(double, total);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    station->setPolarisation(bcpMixed);
    station->setERPH(UnsetValue);
    station->setERPV(UnsetValue);
    station->setTotalERP(10);
    e.Open(0);
    cRecordForm& f = e.form();
    QCOMPARE(f.txtERPH->text(), QStringLiteral("7.0"));
    QCOMPARE(f.txtERPV->text(), QStringLiteral("7.0"));
    TypeInto(e, Box(f, box), typed);
    e.Key(Qt::Key_Tab);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(!e.window.isVisible());
    QCOMPARE(station->ERPH(), erph);
    QCOMPARE(station->ERPV(), erpv);
    QCOMPARE(station->TotalERP(), total);
    e.Open(0);
    QVERIFY(f.ValidateForm());
    QCOMPARE(f.txtERPH->text(), mFormNumbers::Format(erph, u"0.0"));
}

void TestSavedChanges::heightBoxesKeepWhatTheyShowed_data() {
    QTest::addColumn<QList<int>>("held"); // azimuth indexes holding a height
    QTest::addColumn<double>("height");   // at each held index
    QTest::addColumn<double>("maximum");  // stored; unset: follows the heights
    QTest::addColumn<int>("typedBox");    // -1: Remarks typed instead
    const double unset = UnsetValue;
    QList<int> all;
    for (int i = 0; i < 36; ++i)
        all << i;
    QTest::newRow("only a maximum, a box typed") << QList<int>{} << unset << 250.0 << 0;
    QTest::newRow("only a maximum, Remarks typed") << QList<int>{} << unset << 250.0 << -1;
    // The boxes show 251; the azimuths keep the exact maximum.
    QTest::newRow("only an unrounded maximum, a box typed") << QList<int>{} << unset << 250.6 << 3;
    QTest::newRow("one height, its box typed") << QList<int>{0} << 300.0 << unset << 0;
    QTest::newRow("one height, another box typed") << QList<int>{0} << 300.0 << unset << 5;
    QTest::newRow("one height, Remarks typed") << QList<int>{0} << 300.0 << unset << -1;
    // Unrounded heights are not rewritten as the rounded texts shown.
    QTest::newRow("every height, a box typed") << all << 120.4 << unset << 7;
}

// An unset height shows the record's maximum. When a height box is typed
// over, every other box keeps what it showed, also once the record opens
// again; a held height keeps its exact value. Another edit leaves the
// heights as stored.
void TestSavedChanges::heightBoxesKeepWhatTheyShowed() {
    QFETCH(QList<int>, held);
    QFETCH(double, height);
    QFETCH(double, maximum);
    QFETCH(int, typedBox);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    for (int i : held)
        station->setEffHgt(i, height);
    if (maximum > UnsetValue) station->setEffHgtMax(maximum);
    std::unique_ptr<cBCStation> expected = station->Clone();
    const double shownMaximum = station->EffHgtMax();
    e.Open(0);
    cRecordForm& f = e.form();
    f.TabStrip->setCurrentIndex(1);
    QStringList shown;
    for (QLineEdit* box : f.txtEffHgt)
        shown << box->text();
    if (typedBox >= 0) {
        TypeInto(e, f.txtEffHgt[std::size_t(typedBox)], QStringLiteral("100"));
        shown[typedBox] = QStringLiteral("100");
    } else {
        TypeInto(e, f.txtComments, QStringLiteral("important"));
        expected->setComments(QStringLiteral("important"));
    }
    e.Key(Qt::Key_Tab);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(!e.window.isVisible());
    if (typedBox >= 0) {
        for (int i = 0; i < 36; ++i)
            QCOMPARE(station->EffHgt(i), i == typedBox ? 100.0 : held.contains(i) ? height : shownMaximum);
    } else {
        // Exactly as stored: only a maximum stays only a maximum.
        expected->setLastModifiedBy(station->LastModifiedBy());
        expected->setLastModifiedDate(station->LastModifiedDate());
        QCOMPARE(station->StationToString(false), expected->StationToString(false));
        QCOMPARE(station->ContainsEffHgtArray(), !held.isEmpty());
        for (int i = 0; i < 36; ++i)
            QCOMPARE(station->EffHgt(i), expected->EffHgt(i));
        QCOMPARE(station->EffHgtMax(), expected->EffHgtMax());
    }
    e.Open(0);
    QStringList again;
    for (QLineEdit* box : f.txtEffHgt)
        again << box->text();
    QCOMPARE(again, shown);
}

void TestSavedChanges::envelopeWrittenOnlyForAChangedPoint_data() {
    QTest::addColumn<bool>("newLine");  // Enter at the end of the edit list
    QTest::addColumn<QString>("typed"); // then typed there
    QTest::addColumn<bool>("written");
    QTest::newRow("passed through") << false << "" << false;
    QTest::newRow("a blank after the last point") << false << " " << false;
    QTest::newRow("a point added") << true << "355.5 3" << true;
}

// A 578 MHz record with a beam width, 15 dBi and a stored H pattern shows the
// F.699-7 envelope; the envelope replaces the stored pattern only when the
// user changed a point.
void TestSavedChanges::envelopeWrittenOnlyForAChangedPoint() {
    QFETCH(bool, newLine);
    QFETCH(QString, typed);
    QFETCH(bool, written);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"), 578);
    station->setBandwidth(8000);
    station->setAntennaBeamWidth(12);
    station->setAntennaGain(15);
    for (int i = 0; i < 36; ++i)
        station->setHRPH(i, i % 7);
    station->setLastModifiedBy(kBefore);
    e.Open(0);
    cRecordForm& f = e.form();
    QCOMPARE(f.plotHRPH->Title(), QStringLiteral("F.699-7"));
    QPlainTextEdit* list = f.plotHRPH->EditList();
    e.Focus(list);
    e.Key(Qt::Key_End, Qt::ControlModifier);
    if (newLine) e.Key(Qt::Key_Return);
    QTest::keyClicks(list, typed);
    e.Key(Qt::Key_Tab);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(!e.window.isVisible());
    int stored = 0;
    for (int i = 0; i < 36; ++i)
        stored += station->HRPH(i) == i % 7;
    QCOMPARE(stored < 36, written);
    QCOMPARE(station->LastModifiedBy(), written ? QStringLiteral("HOST\\editor") : kBefore);
}

void TestSavedChanges::clickThroughStampsNothing_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("typed");
    QTest::newRow("N/S") << "txtLatNS" << -1 << "";
    QTest::newRow("E/W") << "txtLonEW" << -1 << "";
    QTest::newRow("Administration") << "txtAdminCountry" << 0 << "";
    QTest::newRow("Country") << "txtAdminCountry" << 1 << "";
    QTest::newRow("Polarisation") << "txtPolarisation" << -1 << "";
    QTest::newRow("coordinated country") << "txtCoordination" << 0 << "";
    QTest::newRow("typing in Database source") << "txtImportSource" << -1 << "typed";
}

// A click into a box and out without a choice, then OK: no stamp, no row
// refresh, the record as it was.
void TestSavedChanges::clickThroughStampsNothing() {
    QFETCH(QString, box);
    QFETCH(int, index);
    QFETCH(QString, typed);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    station->setLatitude(-51.5);
    station->setAdministration(QStringLiteral("F"));
    station->setCountry(QStringLiteral("G"));
    station->setImportSource(QStringLiteral("BRIFIC"));
    auto country = std::make_shared<cCoordinatedCountry>();
    country->setCountry(QStringLiteral("D"));
    station->CoordinatedCountries().Add(country, QStringLiteral("D"));
    station->setLastModifiedBy(kBefore);
    const QByteArray before = Saved(e.stations);
    e.Open(0);
    cRecordForm& f = e.form();
    if (box == QLatin1String("txtCoordination")) f.TabStrip->setCurrentIndex(2);
    QWidget* target = box == QLatin1String("txtImportSource") ? static_cast<QWidget*>(f.txtImportSource)
                                                              : Box(f, box, index);
    QTest::mouseClick(target, Qt::LeftButton);
    if (!typed.isEmpty()) QTest::keyClicks(QApplication::focusWidget(), typed);
    QTest::mouseClick(f.txtSiteName, Qt::LeftButton);
    QVERIFY(!f.Changed());
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(!e.window.isVisible());
    QVERIFY(e.list->Refreshed.isEmpty());
    QCOMPARE(Saved(e.stations), before);
}

void TestSavedChanges::tabLeavesEveryBox_data() {
    QTest::addColumn<QString>("box");
    QTest::newRow("Remarks") << "txtComments";
    QTest::newRow("Database source") << "txtImportSource";
    QTest::newRow("pattern edit list") << "plotHRPH";
}

// Tab moves the focus out of the multi-line boxes too; nothing is typed.
void TestSavedChanges::tabLeavesEveryBox() {
    QFETCH(QString, box);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    station->setComments(QStringLiteral("a remark"));
    station->setLastModifiedBy(kBefore);
    const QByteArray before = Saved(e.stations);
    e.Open(0);
    cRecordForm& f = e.form();
    QPlainTextEdit* target = box == QLatin1String("txtComments")       ? f.txtComments
                             : box == QLatin1String("txtImportSource") ? f.txtImportSource
                                                                       : f.plotHRPH->EditList();
    const QString text = target->toPlainText();
    e.Focus(target);
    e.Key(Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != target);
    QCOMPARE(target->toPlainText(), text);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(!e.window.isVisible());
    QCOMPARE(Saved(e.stations), before);
}

// PageDown and PageUp typed in Remarks, with the record they move to.
void TestSavedChanges::pageKeysInsideRemarksMove_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("shown");
    QTest::newRow("PageDown") << int(Qt::Key_PageDown) << "ID:2";
    QTest::newRow("PageUp") << int(Qt::Key_PageUp) << "ID:3";
}

// The form's keys act before the focused box: PageDown and PageUp typed in
// Remarks move to the next or previous record, asking first about the edit.
void TestSavedChanges::pageKeysInsideRemarksMove() {
    QFETCH(int, key);
    QFETCH(QString, shown);
    EditorFixture e;
    auto first = e.Add(1, QStringLiteral("One"));
    e.Add(2, QStringLiteral("Two"));
    e.Add(3, QStringLiteral("Three"));
    e.Open(0);
    cRecordForm& f = e.form();
    TypeInto(e, f.txtComments, QStringLiteral("important"));
    e.ui.Answers << IUserInterface::Answer::Yes;
    QCOMPARE(QApplication::focusWidget(), f.txtComments);
    e.Key(key);
    QCOMPARE(e.ui.Messages, QStringList{QString::fromLatin1(mRecordNavigation::SaveChangesQuestion)});
    QCOMPARE(e.Shown(), shown);
    QCOMPARE(first->Comments(), QStringLiteral("important"));
    QCOMPARE(f.txtComments->toPlainText(), QString());
}

void TestSavedChanges::moveFromAChangedFormAsks_data() {
    QTest::addColumn<QString>("move");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored"); // the remarks of record 0 afterwards
    using A = IUserInterface::Answer;
    const struct {
        const char* move;
        const char* target;
    } moves[] = {{"PageDown", "ID:1"},
                 {"Next Record button", "ID:1"},
                 {"Next Duplicate button", "ID:2"},
                 {"Ctrl+F", "ID:3"}};
    for (const auto& m : moves) {
        const QString name = QLatin1String(m.move);
        QTest::newRow(qPrintable(name + QStringLiteral(", save")))
            << name << true << int(A::Yes) << m.target << "important";
        QTest::newRow(qPrintable(name + QStringLiteral(", discard")))
            << name << true << int(A::No) << m.target << "";
        QTest::newRow(qPrintable(name + QStringLiteral(", stay"))) << name << true << int(A::Cancel) << "ID:0"
                                                                   << "";
    }
    QTest::newRow("unchanged form: no question") << "PageDown" << false << int(A::Cancel) << "ID:1"
                                                 << "";
    // Nothing to move to: no question, and the edit stays in the form.
    QTest::newRow("Ctrl+F to no record") << "Ctrl+F 99" << true << int(A::Yes) << "ID:0"
                                         << "";
    // An antenna height of 0 fails its check: Yes saves nothing and stays.
    for (const char* move : {"PageDown", "Next Duplicate button", "Ctrl+F"})
        QTest::newRow(qPrintable(QLatin1String(move) + QStringLiteral(", save refused by the checks")))
            << QString::fromLatin1(move) << true << int(A::Yes) << "ID:0"
            << "";
}

// Type "important" in Remarks, leave the box, move: the editor asks; Yes
// saves and moves, No moves without saving, Cancel stays with the edit.
void TestSavedChanges::moveFromAChangedFormAsks() {
    QFETCH(QString, move);
    QFETCH(bool, edited);
    QFETCH(int, answer);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    const bool refused = QString::fromLatin1(QTest::currentDataTag()).endsWith(QLatin1String("checks"));
    EditorFixture e;
    for (int i = 0; i < 4; ++i)
        e.Add(i, QStringLiteral("Site %1").arg(i));
    e.Group({0, 2});
    e.Open(0);
    cRecordForm& f = e.form();
    if (edited) TypeInto(e, f.txtComments, QStringLiteral("important"));
    if (refused) TypeInto(e, f.txtAntennaHeight, QStringLiteral("0"));
    e.Focus(f.txtSiteName);
    e.ui.Answers << IUserInterface::Answer(answer);
    if (move == QLatin1String("PageDown")) {
        e.Key(Qt::Key_PageDown);
    } else if (move == QLatin1String("Next Record button")) {
        QTest::mouseClick(f.cmdNext[0], Qt::LeftButton);
    } else if (move == QLatin1String("Next Duplicate button")) {
        QTest::mouseClick(f.cmdNext[1], Qt::LeftButton);
    } else {
        e.ui.Inputs << (move.endsWith(QLatin1String("99")) ? QStringLiteral("99") : QStringLiteral("3"));
        e.Key(Qt::Key_F, Qt::ControlModifier);
    }
    const bool asked = edited && !move.endsWith(QLatin1String("99"));
    QCOMPARE(e.ui.Messages.mid(0, 1),
             asked ? QStringList{QString::fromLatin1(mRecordNavigation::SaveChangesQuestion)}
                   : QStringList{});
    // A refused save says why, naming the box.
    QCOMPARE(e.ui.Messages.size(), asked ? (refused ? 2 : 1) : 0);
    if (refused) QVERIFY(e.ui.Messages.last().contains(QStringLiteral("Antenna height (m): ")));
    if (asked) QCOMPARE(e.ui.Icons.value(0), IUserInterface::Icon::Question);
    QCOMPARE(e.Shown(), shown);
    QCOMPARE(e.list->CurrentRow(), shown.mid(3).toInt());
    QCOMPARE(e.stations.Item(QStringLiteral("ID:0")).Comments(), stored);
    QCOMPARE(f.txtComments->toPlainText(),
             shown == QLatin1String("ID:0") ? QStringLiteral("important") : QString());
    QCOMPARE(e.list->Refreshed.size(), stored.isEmpty() ? 0 : 1);
    // A refused save beeps and keeps every edit in the form.
    QCOMPARE(e.ui.Beeps, refused ? 1 : 0);
    if (refused) {
        QCOMPARE(f.txtAntennaHeight->text(), QStringLiteral("0"));
        QCOMPARE(f.txtAntennaHeight->palette().color(QPalette::Base), QColor(255, 0, 0));
        QVERIFY(f.Changed());
    }
}

void TestSavedChanges::pickedCountryStoredUnpadded_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("index");
    QTest::newRow("Administration") << "txtAdminCountry" << 0;
    QTest::newRow("Country") << "txtAdminCountry" << 1;
    QTest::newRow("coordinated country") << "txtCoordination" << 0;
}

// "F - France" picked for a one-letter code stores "F", not "F  ".
void TestSavedChanges::pickedCountryStoredUnpadded() {
    QFETCH(QString, box);
    QFETCH(int, index);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    station->setAdministration(QStringLiteral("G"));
    station->setCountry(QStringLiteral("G"));
    e.Open(0);
    cRecordForm& f = e.form();
    const bool coordination = box == QLatin1String("txtCoordination");
    if (coordination) f.TabStrip->setCurrentIndex(2);
    QLineEdit* target = Box(f, box, index);
    e.Focus(target);
    Choose(coordination ? f.cmbCoordination : f.cmbAdminCountry, QStringLiteral("F   - "));
    e.Focus(f.txtSiteName);
    e.window.cmdSave_Click();
    if (coordination) {
        QCOMPARE(station->CoordinatedCountries().Count(), 1);
        QCOMPARE(station->CoordinatedCountries().Item(1).Country(), QStringLiteral("F"));
        QVERIFY(station->CoordinatedCountries().InCollection(QStringLiteral("F")));
    } else {
        QCOMPARE(target->text(), QStringLiteral("F"));
        QCOMPARE(index == 0 ? station->Administration() : station->Country(), QStringLiteral("F"));
    }
}

void TestSavedChanges::saveOnAMoveInASortedList_data() {
    QTest::addColumn<QString>("move");
    QTest::addColumn<QString>("first");  // shown after the move that saves
    QTest::addColumn<QString>("second"); // shown after Next Record from there
    // Sorted by frequency: ID:1 88, ID:2 90, ID:3 92, ID:4 94. ID:2 moves
    // to 93 and the list becomes 1, 3, 2, 4.
    QTest::newRow("Next Record button") << "Next Record button"
                                        << "ID:4"
                                        << "ID:1";
    QTest::newRow("PageDown") << "PageDown"
                              << "ID:4"
                              << "ID:1";
    QTest::newRow("Previous Record button") << "Previous Record button"
                                            << "ID:3"
                                            << "ID:2";
    QTest::newRow("Ctrl+Up") << "Ctrl+Up"
                             << "ID:3"
                             << "ID:2";
    QTest::newRow("Next Duplicate button") << "Next Duplicate button"
                                           << "ID:3"
                                           << "ID:2";
    QTest::newRow("Ctrl+F 3") << "Ctrl+F"
                              << "ID:3"
                              << "ID:2";
}

// Yes on a move whose save moves the edited row: the move starts from the
// edited record's new row (or goes to the record its key names), and the
// editor shows the record of the list's current row, move after move.
void TestSavedChanges::saveOnAMoveInASortedList() {
    QFETCH(QString, move);
    QFETCH(QString, first);
    QFETCH(QString, second);
    EditorFixture e;
    for (int i = 4; i >= 1; --i)
        e.Add(i, QStringLiteral("Site %1").arg(i), 86 + 2 * i);
    e.Group({1, 2, 3});
    e.list = std::make_unique<RecordingAssignmentList>(e.stations);
    e.list->SortBy([](const cBCStation& a, const cBCStation& b) { return a.Frequency() < b.Frequency(); });
    QCOMPARE(e.list->Keys(), (QStringList{"ID:1", "ID:2", "ID:3", "ID:4"}));
    e.Open(1);
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    cRecordForm& f = e.form();
    TypeInto(e, f.txtFrequency, QStringLiteral("93"));
    e.Focus(f.txtSiteName);
    e.ui.Answers << IUserInterface::Answer::Yes;
    if (move == QLatin1String("Next Record button"))
        QTest::mouseClick(f.cmdNext[0], Qt::LeftButton);
    else if (move == QLatin1String("PageDown"))
        e.Key(Qt::Key_PageDown);
    else if (move == QLatin1String("Previous Record button"))
        QTest::mouseClick(f.cmdPrevious[0], Qt::LeftButton);
    else if (move == QLatin1String("Ctrl+Up"))
        e.Key(Qt::Key_Up, Qt::ControlModifier);
    else if (move == QLatin1String("Next Duplicate button"))
        QTest::mouseClick(f.cmdNext[1], Qt::LeftButton);
    else {
        e.ui.Inputs << QStringLiteral("3");
        e.Key(Qt::Key_F, Qt::ControlModifier);
    }
    QCOMPARE(e.ui.Messages.size(), 1);
    QCOMPARE(e.stations.Item(QStringLiteral("ID:2")).Frequency(), 93.0);
    QCOMPARE(e.list->Keys(), (QStringList{"ID:1", "ID:3", "ID:2", "ID:4"}));
    QCOMPARE(e.Shown(), first);
    QCOMPARE(e.list->Key(e.list->CurrentRow()), first);
    QCOMPARE(f.txtSiteName->text(), e.stations.Item(first).SiteName());
    QTest::mouseClick(f.cmdNext[0], Qt::LeftButton);
    QCOMPARE(e.Shown(), second);
    QCOMPARE(e.list->Key(e.list->CurrentRow()), second);
    QCOMPARE(e.ui.Messages.size(), 1);
}

void TestSavedChanges::filledBoxIsCheckedAgain_data() {
    QTest::addColumn<QString>("fill");
    QTest::addColumn<QString>("bandwidth"); // the box afterwards
    QTest::newRow("Tab through Frequency") << "tab"
                                           << "300";
    QTest::newRow("a channel entered") << "channel"
                                       << "8000";
}

// A record stored with bandwidth 0 opens with a red, empty Bandwidth box; a
// bandwidth the form fills in is judged again and the box is no longer red.
void TestSavedChanges::filledBoxIsCheckedAgain() {
    QFETCH(QString, fill);
    QFETCH(QString, bandwidth);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    station->setBandwidth(0);
    e.Open(0);
    cRecordForm& f = e.form();
    const QColor red(255, 0, 0);
    QCOMPARE(f.txtBandwidth->text(), QString());
    QCOMPARE(f.txtBandwidth->palette().color(QPalette::Base), red);
    if (fill == QLatin1String("tab")) {
        e.Focus(f.txtFrequency);
        e.Key(Qt::Key_Tab);
    } else {
        e.ui.Inputs << QStringLiteral("40");
        QTest::mouseClick(f.txtChannel, Qt::LeftButton);
    }
    QCOMPARE(f.txtBandwidth->text(), bandwidth);
    QCOMPARE(f.txtBandwidth->palette().color(QPalette::Base), QColor(Qt::white));
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(!e.window.isVisible());
    QCOMPARE(e.ui.Beeps, 0);
    QCOMPARE(station->Bandwidth(), bandwidth.toDouble());
}

// A record holding only a maximum: a height typed and written with Update
// is the record's own from then on, so a height typed after it does not
// bring the maximum back into the first box.
void TestSavedChanges::heightTypedAfterUpdateKeepsTheFirst() {
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    station->setEffHgtMax(250);
    e.Open(0);
    cRecordForm& f = e.form();
    f.TabStrip->setCurrentIndex(1);
    TypeInto(e, f.txtEffHgt[0], QStringLiteral("100"));
    e.Key(Qt::Key_U, Qt::AltModifier);
    QVERIFY(e.window.isVisible());
    QCOMPARE(station->EffHgt(0), 100.0);
    QCOMPARE(station->EffHgt(5), 250.0);
    TypeInto(e, f.txtEffHgt[5], QStringLiteral("120"));
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(!e.window.isVisible());
    QCOMPARE(e.ui.Beeps, 0);
    QCOMPARE(station->EffHgt(0), 100.0);
    QCOMPARE(station->EffHgt(5), 120.0);
    QCOMPARE(station->EffHgt(6), 250.0);
    QCOMPARE(station->EffHgtMax(), 250.0);
}

void TestSavedChanges::emptiedHeightBox_data() {
    QTest::addColumn<Heights>("held");       // the record's own heights
    QTest::addColumn<double>("maximum");     // stored
    QTest::addColumn<QList<int>>("emptied"); // boxes emptied in turn
    QTest::addColumn<Heights>("kept");       // own heights after OK
    QTest::addColumn<double>("keptMaximum");
    QTest::addColumn<QString>("shown"); // every emptied box once left and reopened
    const double unset = UnsetValue;
    QList<int> all;
    Heights ramp;
    for (int i = 0; i < 36; ++i) {
        all << i;
        ramp[i] = 100 + i;
    }
    Heights rampLess5 = ramp;
    rampLess5.remove(5);
    QTest::newRow("only a maximum, one box")
        << Heights{} << 250.0 << QList<int>{3} << Heights{} << 250.0 << "250";
    QTest::newRow("only a maximum, every box") << Heights{} << 250.0 << all << Heights{} << unset << "";
    QTest::newRow("36 heights, one box") << ramp << 135.0 << QList<int>{5} << rampLess5 << 135.0 << "135";
    QTest::newRow("the height that is the maximum")
        << Heights{{0, 300}, {1, 200}} << 300.0 << QList<int>{0} << Heights{{1, 200}} << 300.0 << "300";
    QTest::newRow("36 heights, every box") << ramp << 135.0 << all << Heights{} << unset << "";
}

// An emptied height box takes its bearing's own height away; the bearing
// then has the record's maximum, which the box shows once left and again
// when the record opens. The other bearings keep what they hold; emptying
// every box leaves no heights and no maximum.
void TestSavedChanges::emptiedHeightBox() {
    QFETCH(Heights, held);
    QFETCH(double, maximum);
    QFETCH(QList<int>, emptied);
    QFETCH(Heights, kept);
    QFETCH(double, keptMaximum);
    QFETCH(QString, shown);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        station->setEffHgt(it.key(), it.value());
    station->setEffHgtMax(maximum);
    station->setLastModifiedBy(kBefore);
    e.Open(0);
    cRecordForm& f = e.form();
    f.TabStrip->setCurrentIndex(1);
    for (int i : emptied) {
        e.Focus(f.txtEffHgt[std::size_t(i)]);
        f.txtEffHgt[std::size_t(i)]->selectAll();
        e.Key(Qt::Key_Delete);
        e.Key(Qt::Key_Tab);
    }
    for (int i : emptied)
        QCOMPARE(f.txtEffHgt[std::size_t(i)]->text(), shown);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(!e.window.isVisible());
    for (int i = 0; i < 36; ++i)
        QCOMPARE(station->EffHgt(i), kept.value(i, UnsetValue));
    QCOMPARE(station->EffHgtMax(), keptMaximum);
    const bool changed = kept != held || keptMaximum != maximum;
    QCOMPARE(station->LastModifiedBy(), changed ? QStringLiteral("HOST\\editor") : kBefore);
    e.Open(0);
    for (int i : emptied)
        QCOMPARE(f.txtEffHgt[std::size_t(i)]->text(), shown);
    QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
}

void TestSavedChanges::editFinerThanTheFileIsWritten_data() {
    QTest::addColumn<QString>("box"); // a height box's index, or "H" for the H pattern's first line
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("said"); // the line of the message, empty for none
    QTest::newRow("loss 1 to 1.4") << "H"
                                   << "0 1.4" << 1.4
                                   << QString::fromUtf8("H pattern at 0°: 1.4 dB is saved as 1 dB");
    QTest::newRow("loss 1 to 2.5") << "H"
                                   << "0 2.5" << 2.5
                                   << QString::fromUtf8("H pattern at 0°: 2.5 dB is saved as 3 dB");
    QTest::newRow("loss 1 to 2") << "H"
                                 << "0 2" << 2.0 << QString();
    QTest::newRow("height 245 to 245.4")
        << "2"
        << "245.4" << 245.4 << QString::fromUtf8("Effective height at 20°: 245.4 m is saved as 245 m");
    QTest::newRow("height 245 to 246") << "2"
                                       << "246" << 246.0 << QString();
}

// A value finer than the station file keeps is written as typed and
// stamped; the user is told what the file will keep.
void TestSavedChanges::editFinerThanTheFileIsWritten() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(double, stored);
    QFETCH(QString, said);
    const int decimals = g_AntennaPatternDecimalPlaces;
    g_AntennaPatternDecimalPlaces = 1;
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    for (int i = 0; i < 36; ++i) {
        station->setHRPH(i, i == 0 ? 1 : 3);
        station->setEffHgt(i, 245);
    }
    station->setLastModifiedBy(kBefore);
    e.Open(0);
    cRecordForm& f = e.form();
    if (box == QLatin1String("H")) {
        QPlainTextEdit* list = f.plotHRPH->EditList();
        e.Focus(list);
        e.Key(Qt::Key_Home, Qt::ControlModifier);
        e.Key(Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClicks(list, typed);
    } else {
        f.TabStrip->setCurrentIndex(1);
        TypeInto(e, f.txtEffHgt[std::size_t(box.toInt())], typed);
    }
    e.Key(Qt::Key_Tab);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    g_AntennaPatternDecimalPlaces = decimals;
    QVERIFY(!e.window.isVisible());
    QCOMPARE(box == QLatin1String("H") ? station->HRPH(0) : station->EffHgt(box.toInt()), stored);
    QCOMPARE(station->LastModifiedBy(), QStringLiteral("HOST\\editor"));
    if (said.isEmpty()) {
        QCOMPARE(e.ui.Messages, QStringList());
    } else {
        QCOMPARE(e.ui.Messages.size(), 1);
        QVERIFY2(e.ui.Messages[0].endsWith(u'\n' + said), qPrintable(e.ui.Messages[0]));
    }
}

void TestSavedChanges::untouchedPlaneIsNoRounding_data() {
    QTest::addColumn<int>("polarisation");
    QTest::addColumn<QString>("edit"); // "remarks", or "H" / "V" for the kept plane's first loss
    QTest::newRow("horizontal, remarks") << int(bcpHorizontal) << "remarks";
    QTest::newRow("vertical, remarks") << int(bcpVertical) << "remarks";
    QTest::newRow("horizontal, H loss 2") << int(bcpHorizontal) << "H";
    QTest::newRow("vertical, V loss 2") << int(bcpVertical) << "V";
}

// The plane the polarisation leaves out holds losses finer than the file
// (2.5 dB at every bearing): an OK that does not write it says nothing of
// it, whatever else it writes.
void TestSavedChanges::untouchedPlaneIsNoRounding() {
    QFETCH(int, polarisation);
    QFETCH(QString, edit);
    const int decimals = g_AntennaPatternDecimalPlaces;
    g_AntennaPatternDecimalPlaces = 1;
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    const bool horizontal = polarisation == bcpHorizontal;
    station->setPolarisation(polarisation);
    station->setERPH(horizontal ? 3 : UnsetValue);
    station->setERPV(horizontal ? UnsetValue : 3);
    for (int i = 0; i < 36; ++i) {
        station->setHRPH(i, horizontal ? 1 : 2.5);
        station->setHRPV(i, horizontal ? 2.5 : 1);
    }
    e.Open(0);
    cRecordForm& f = e.form();
    if (edit == QLatin1String("remarks")) {
        TypeInto(e, f.txtComments, QStringLiteral("moved"));
    } else {
        QPlainTextEdit* list = (edit == QLatin1String("H") ? f.plotHRPH : f.plotHRPV)->EditList();
        e.Focus(list);
        e.Key(Qt::Key_Home, Qt::ControlModifier);
        e.Key(Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClicks(list, QStringLiteral("0 2"));
    }
    e.Key(Qt::Key_Tab);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    g_AntennaPatternDecimalPlaces = decimals;
    QVERIFY(!e.window.isVisible());
    QCOMPARE(station->LastModifiedBy(), QStringLiteral("HOST\\editor"));
    if (edit == QLatin1String("remarks"))
        QCOMPARE(station->Comments(), QStringLiteral("moved"));
    else
        QCOMPARE(horizontal ? station->HRPH(0) : station->HRPV(0), 2.0);
    QCOMPARE(e.ui.Messages, QStringList());
}

void TestSavedChanges::recordWithoutAPosition_data() {
    QTest::addColumn<bool>("held");         // the record holds 51.5 N, 1.25 W
    QTest::addColumn<QStringList>("typed"); // box name, text, ...
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("comments");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    const double unset = UnsetValue;
    const QStringList latitude{"txtLatDeg", "51", "txtLatMin", "30", "txtLatSec", "0", "txtLatNS", "N"};
    const QStringList longitude{"txtLonDeg", "1", "txtLonMin", "15", "txtLonSec", "0", "txtLonEW", "W"};
    QStringList emptied;
    for (const char* box : {"txtLatDeg", "txtLatMin", "txtLatSec", "txtLatNS", "txtLonDeg", "txtLonMin",
                            "txtLonSec", "txtLonEW"})
        emptied << QLatin1String(box) << QString();
    QTest::newRow("untouched") << false << QStringList() << true << "before" << unset << unset;
    QTest::newRow("a remark") << false << QStringList{"txtComments", "checked"} << true << "checked" << unset
                              << unset;
    // A latitude alone would leave half a position: the longitude is asked for.
    QTest::newRow("a latitude alone") << false << latitude << false << "before" << unset << unset;
    QTest::newRow("a whole position") << false << latitude + longitude << true << "before" << 51.5 << -1.25;
    // Every box emptied: the record keeps no position; one box emptied is refused.
    QTest::newRow("a position emptied whole") << true << emptied << true << "before" << unset << unset;
    QTest::newRow("a longitude emptied") << true << emptied.mid(8) << false << "before" << 51.5 << -1.25;
}

// A record without a position (imports and the station file keep such
// records) is saved without one while its position boxes stay empty.
void TestSavedChanges::recordWithoutAPosition() {
    QFETCH(bool, held);
    QFETCH(QStringList, typed);
    QFETCH(bool, saved);
    QFETCH(QString, comments);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    if (!held) {
        station->setLatitude(UnsetValue);
        station->setLongitude(UnsetValue);
    }
    station->setComments(QStringLiteral("before"));
    station->setLastModifiedBy(kBefore);
    e.Open(0);
    cRecordForm& f = e.form();
    QCOMPARE(f.txtLatDeg->text().isEmpty(), !held);
    QCOMPARE(f.txtLonEW->text().isEmpty(), !held);
    for (int i = 0; i + 1 < typed.size(); i += 2) {
        QWidget* box = e.window.findChild<QWidget*>(typed[i]);
        QVERIFY2(box, qPrintable(typed[i]));
        if (auto* memo = qobject_cast<QPlainTextEdit*>(box))
            memo->setPlainText(typed[i + 1]);
        else
            static_cast<QLineEdit*>(box)->setText(typed[i + 1]);
    }
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QCOMPARE(e.window.isVisible(), !saved);
    if (!saved) QCOMPARE(f.txtLonDeg->palette().color(QPalette::Base), QColor(255, 0, 0));
    QCOMPARE(station->Comments(), comments);
    QCOMPARE(station->Latitude(), latitude);
    QCOMPARE(station->Longitude(), longitude);
    const bool changed = typed.size() > 0 && saved;
    QCOMPARE(station->LastModifiedBy(), changed ? QStringLiteral("HOST\\editor") : kBefore);
}

void TestSavedChanges::clickThroughARecordWithoutAPosition_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("typed"); // texts typed in turn, the box left after each
    QTest::newRow("N/S") << "txtLatNS" << QStringList();
    QTest::newRow("E/W") << "txtLonEW" << QStringList();
    QTest::newRow("latitude degrees") << "txtLatDeg" << QStringList();
    QTest::newRow("latitude seconds typed and left empty") << "txtLatSec" << QStringList{"30", ""};
}

// A click into an empty position box and out, then OK: the record keeps no
// position, and the saved file is as it was. A part box left empty gives
// no coordinate.
void TestSavedChanges::clickThroughARecordWithoutAPosition() {
    QFETCH(QString, box);
    QFETCH(QStringList, typed);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    station->setLatitude(UnsetValue);
    station->setLongitude(UnsetValue);
    station->setLastModifiedBy(kBefore);
    const QByteArray before = Saved(e.stations);
    e.Open(0);
    cRecordForm& f = e.form();
    QTest::mouseClick(Box(f, box, -1), Qt::LeftButton);
    for (const QString& text : typed) {
        Box(f, box, -1)->selectAll();
        if (text.isEmpty())
            e.Key(Qt::Key_Delete);
        else
            QTest::keyClicks(Box(f, box, -1), text);
        QTest::mouseClick(f.txtSiteName, Qt::LeftButton);
        QTest::mouseClick(Box(f, box, -1), Qt::LeftButton);
    }
    QTest::mouseClick(f.txtSiteName, Qt::LeftButton);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(station->Latitude(), double(UnsetValue));
    QCOMPARE(station->Longitude(), double(UnsetValue));
    QCOMPARE(Saved(e.stations), before);
}

void TestSavedChanges::patternListLineRefused_data() {
    QTest::addColumn<QString>("record"); // "stored": H 3 dB at 50°; "stored 150": 150 dB there; "narrow": a
                                         // TV antenna whose gain lies below the envelope's first side lobe
    QTest::addColumn<QString>("edit");   // "type N TEXT", "paste N TEXT" over line N, "remove N", "remarks",
                                         // "add TEXT" after the last line
    QTest::addColumn<QString>("said");   // the refusal's line, empty: OK writes
    QTest::newRow("a line removed") << "stored"
                                    << "remove 6"
                                    << "H pattern: no loss at 50°. A pattern is kept only with a loss at "
                                       "every 10° from 0° to 350°.";
    QTest::newRow("a line that holds an angle alone")
        << "stored"
        << "type 6 50"
        << "H pattern: line 6 \"50\" cannot be read as an angle and a loss. Write each line as an angle, a "
           "blank and a loss, or remove the line.";
    QTest::newRow("150 dB typed")
        << "stored"
        << "type 6 50 150"
        << "H pattern: 150 dB at 50°: enter a loss between 0 and 99 dB (0 dB is the "
           "pattern's maximum; the station file keeps two digits).";
    QTest::newRow("-5 dB typed") << "stored"
                                 << "type 6 50 -5"
                                 << "H pattern: -5 dB at 50°: enter a loss between 0 and 99 dB (0 dB is the "
                                    "pattern's maximum; the station file keeps two digits).";
    QTest::newRow("a number with commas pasted into a line")
        << "stored"
        << "paste 6 50 52,127,206,915"
        << "H pattern: line 6 \"50 52,127,206,915\" cannot be read as an angle and a loss. Write each line as "
           "an angle, a blank and a loss, or remove the line.";
    // A bearing given twice keeps one loss: OK names the line, whichever
    // angle gives it.
    QTest::newRow("a 37th line at 360°")
        << "stored"
        << "add 360 7"
        << "H pattern: line 37 \"360 7\" repeats the bearing of line 1 \"0 0.0\" "
           "(360° is 0°): give each bearing one line.";
    QTest::newRow("a second line for 0°")
        << "stored"
        << "type 6 0 5"
        << "H pattern: line 6 \"0 5\" repeats the bearing of line 1 \"0 0.0\": "
           "give each bearing one line.";
    QTest::newRow("a stored 150 dB, the remarks edited") << "stored 150"
                                                         << "remarks"
                                                         << "";
    QTest::newRow("a stored 150 dB, another line edited")
        << "stored 150"
        << "type 7 60 9"
        << "H pattern: 150 dB at 50°: enter a loss between 0 and 99 dB (0 dB is the pattern's maximum; the "
           "station file keeps two digits).";
    QTest::newRow("a TV antenna below the envelope's first side lobe") << "narrow"
                                                                       << "remarks"
                                                                       << "";
}

// OK refuses an edit of the H list that leaves a bearing to the line before
// it, or a loss the pattern cannot hold, naming the line or the bearing, and
// the record stays as it was. An untouched stored pattern loads and is
// written as it is shown, whatever it holds.
void TestSavedChanges::patternListLineRefused() {
    QFETCH(QString, record);
    QFETCH(QString, edit);
    QFETCH(QString, said);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"), record == u"narrow" ? 225.648 : 98.5);
    for (int i = 0; i < 36; ++i)
        station->setHRPH(i, (i * 3) % 11);
    station->setHRPH(5, record == u"stored 150" ? 150 : 3);
    if (record == u"narrow") {
        station->setBandwidth(7000);
        station->setAntennaBeamWidth(10);
        station->setAntennaGain(10);
    }
    station->setLastModifiedBy(kBefore);
    const QString before = station->StationToString(false);
    const QString storedH = station->HRPHToString(QStringLiteral(";"));
    e.Open(0);
    cRecordForm& f = e.form();
    // The load shows the stored pattern.
    QCOMPARE(f.plotHRPH->Title(), QStringLiteral("HRP H"));
    QCOMPARE(f.plotHRPH->GetLoss(50), station->HRPH(5));
    const QStringList parts = edit.split(u' ');
    if (parts[0] == u"remarks") {
        TypeInto(e, f.txtComments, QStringLiteral("seen"));
    } else {
        QPlainTextEdit* list = f.plotHRPH->EditList();
        e.Focus(list);
        e.Key(Qt::Key_Home, Qt::ControlModifier);
        for (int line = 1; line < parts[1].toInt(); ++line)
            e.Key(Qt::Key_Down);
        e.Key(Qt::Key_Home);
        if (parts[0] == u"add") {
            e.Key(Qt::Key_End, Qt::ControlModifier);
            e.Key(Qt::Key_Return);
            QTest::keyClicks(list, parts.mid(1).join(u' '));
        } else if (parts[0] == u"remove") {
            e.Key(Qt::Key_Down, Qt::ShiftModifier);
            e.Key(Qt::Key_Delete);
        } else {
            e.Key(Qt::Key_End, Qt::ShiftModifier);
            const QString text = parts.mid(2).join(u' ');
            if (parts[0] == u"paste") {
                QGuiApplication::clipboard()->setText(text);
                e.Key(Qt::Key_V, Qt::ControlModifier);
            } else {
                QTest::keyClicks(list, text);
            }
        }
    }
    e.Key(Qt::Key_Tab);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    if (said.isEmpty()) {
        QCOMPARE(e.ui.Messages, QStringList());
        QVERIFY(!e.window.isVisible());
        QCOMPARE(station->Comments(), QStringLiteral("seen"));
        QCOMPARE(station->HRPHToString(QStringLiteral(";")), storedH);
        // Reopened, the form shows what was written.
        e.Open(0);
        QCOMPARE(f.plotHRPH->Title(), QStringLiteral("HRP H"));
        QCOMPARE(f.plotHRPH->GetLoss(50), station->HRPH(5));
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
        return;
    }
    QVERIFY(e.window.isVisible());
    QCOMPARE(e.ui.Messages.size(), 1);
    QVERIFY2(e.ui.Messages[0].split(u'\n').contains(said), qPrintable(e.ui.Messages[0]));
    QCOMPARE(station->StationToString(false), before);
    QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    QCOMPARE(station->StationToString(false), before);
}

QTEST_MAIN(TestSavedChanges)
#include "tst_savedchanges.moc"
