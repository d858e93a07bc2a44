/*
 * Drives the record editor with keys, clicks and button handlers and checks the form, the
 * stations, the list and the messages afterwards. A test builds its own EditorFixture, adds
 * records, opens the editor on a zero-based list row and then acts, so no records pass from one
 * test to the next. The system clipboard and the environment set up at the start do outlive a
 * single test. Questions and prompts are answered from queues in the fixture's scripted user
 * interface, so an answer has to be queued before the key or click that asks for it.
 */
#include "editor/ctlDatePicker.h"
#include "editor/mRecordNavigation.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"

#include "controls/antenna_plot/AntennaPlot.h"

#include "EditorFixture.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>

// Qt Test runs the private slots in the order they are declared. A slot with a _data partner runs
// once for each row of that table, with a new fixture for every row.
class TestEditorKeys : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test; what it sets up is shared by the whole run and is not
    // rebuilt between tests.
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
    }
    void recordMoves_data();
    void recordMoves();
    void duplicateMoves_data();
    void duplicateMoves();
    void duplicateMovesPassOverDeletedRecords();
    void findByIndex_data();
    void findByIndex();
    void unknownChannelIsNamed_data();
    void unknownChannelIsNamed();
    void copyChangedThenPaste();
    void pasteBeforeAnyCopyChangesNothing();
    void helpBoxListsTheKeys();
    void commandKeysDoNotReachTheControl();
    void deleteKeyPaintsAndStillDeletes();
    void pasteIntoAMultiLineBox_data();
    void pasteIntoAMultiLineBox();
};

namespace {

// Records 0 to 3 in list order.
void FourRecords(EditorFixture& e) {
    // The row, the number in the key and the number in the name are the same i, and the frequency
    // is 90 + i. Row 1 is therefore ID:1, "Site 1", shown as 91.000. The tests rely on this to
    // work out one from another.
    for (int i = 0; i < 4; ++i)
        e.Add(i, QStringLiteral("Site %1").arg(i), 90 + i);
}

} // namespace

// Key and modifiers travel as plain ints and are turned back into Qt::KeyboardModifiers in the
// test. With four rows, a step down from row 3 lands on 0 and a step up from row 0 lands on 3.
void TestEditorKeys::recordMoves_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("shown");
    QTest::newRow("PgDn") << 1 << int(Qt::Key_PageDown) << int(Qt::NoModifier) << "ID:2";
    QTest::newRow("PgDn on the last row wraps")
        << 3 << int(Qt::Key_PageDown) << int(Qt::NoModifier) << "ID:0";
    QTest::newRow("PgUp") << 2 << int(Qt::Key_PageUp) << int(Qt::NoModifier) << "ID:1";
    QTest::newRow("PgUp on row 1 wraps") << 0 << int(Qt::Key_PageUp) << int(Qt::NoModifier) << "ID:3";
    QTest::newRow("Shift+PgDn as PgDn") << 1 << int(Qt::Key_PageDown) << int(Qt::ShiftModifier) << "ID:2";
    QTest::newRow("Ctrl+Down") << 1 << int(Qt::Key_Down) << int(Qt::ControlModifier) << "ID:2";
    QTest::newRow("Ctrl+Up") << 1 << int(Qt::Key_Up) << int(Qt::ControlModifier) << "ID:0";
    // The one row that expects no move: the record shown stays ID:1, so the test also expects no
    // question.
    QTest::newRow("Ctrl+PgDn does nothing")
        << 1 << int(Qt::Key_PageDown) << int(Qt::ControlModifier) << "ID:1";
}

// Edits the form, presses the key and checks that form, list and window title agree on the record
// reached. The expected row is read from the expected key, so the table needs no extra column for
// it.
void TestEditorKeys::recordMoves() {
    QFETCH(int, row);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, shown);
    EditorFixture e;
    FourRecords(e);
    e.Open(row);
    cRecordForm& f = e.form();
    e.Focus(f.txtSiteName);
    // The edit makes the form changed, which is what brings up the question. The same text would
    // turn up in a station if the move saved it after all.
    f.txtSiteName->setText(QStringLiteral("dropped"));
    // A move away from the changed form asks first; No drops the edit.
    e.ui.Answers << IUserInterface::Answer::No;
    e.Key(key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(e.Shown(), shown);
    // Cuts off "ID:", so "ID:2" gives row 2.
    const int shownRow = shown.mid(3).toInt();
    // One question for a real move and none when the record stays, in which case the queued No is
    // left unused.
    QCOMPARE(e.ui.Messages.size(), shownRow != row ? 1 : 0);
    QCOMPARE(e.list->CurrentRow(), shownRow);
    if (shownRow != row) QCOMPARE(e.list->HighlightedRows(), std::vector<int>{shownRow});
    QCOMPARE(e.window.windowTitle(), QStringLiteral("Editing list record with index ") + shown.mid(3));
    // The move saved nothing.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(e.stations.Item(i + 1).SiteName(), QStringLiteral("Site %1").arg(i));
}

// The group holds records 0, 2 and 3, and the position counts within that group: ID:2 is "2 of 3"
// although it is the third record of the list. Record 1 is outside the group, so its position text
// is empty.
void TestEditorKeys::duplicateMoves_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("next");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("position");
    QTest::newRow("next") << 0 << true << "ID:2"
                          << "2 of 3";
    QTest::newRow("next from the highest wraps") << 3 << true << "ID:0"
                                                 << "1 of 3";
    QTest::newRow("previous from the lowest wraps") << 0 << false << "ID:3"
                                                    << "3 of 3";
    QTest::newRow("previous") << 3 << false << "ID:2"
                              << "2 of 3";
    QTest::newRow("no duplicates: nothing") << 1 << true << "ID:1"
                                            << "";
}

// Calls the button handlers directly and checks that the list's current row follows the form to
// the duplicate reached.
void TestEditorKeys::duplicateMoves() {
    QFETCH(int, row);
    QFETCH(bool, next);
    QFETCH(QString, shown);
    QFETCH(QString, position);
    EditorFixture e;
    FourRecords(e);
    e.Group({0, 2, 3});
    e.Open(row);
    if (next)
        e.window.cmdNext_Click(1);
    else
        e.window.cmdPrevious_Click(1);
    QCOMPARE(e.Shown(), shown);
    QCOMPARE(e.list->CurrentRow(), shown.mid(3).toInt());
    QCOMPARE(e.form().txtNumDuplicates->text(), position);
}

// A duplicate that no longer exists is passed over like a hidden one:
// with the list [7; 9] and record 7 deleted, Next Duplicate reaches 9.
void TestEditorKeys::duplicateMovesPassOverDeletedRecords() {
    EditorFixture e;
    e.Add(5, QStringLiteral("Five"));
    e.Add(7, QStringLiteral("Seven"));
    e.Add(9, QStringLiteral("Nine"));
    e.Group({5, 7, 9});
    // The removal has to follow the grouping: the other two records then still name 7 as a
    // duplicate, which is the stale entry under test.
    e.stations.Remove(QStringLiteral("ID:7"));
    e.Open(0);
    e.window.cmdNext_Click(1);
    QCOMPARE(e.Shown(), QStringLiteral("ID:9"));
    // From 9, the highest of the group, Next wraps to the lowest and arrives at 5.
    e.window.cmdNext_Click(1);
    QCOMPARE(e.Shown(), QStringLiteral("ID:5"));
}

// Only the plain digits of an existing index find a record. A blank, leading zeros or letters
// leave ID:1 shown, and so does an index without a record; an empty answer stands for a cancelled
// prompt.
void TestEditorKeys::findByIndex_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("shown");
    QTest::newRow("7") << "7"
                       << "ID:7";
    QTest::newRow("blank before") << " 7"
                                  << "ID:1";
    QTest::newRow("leading zeros") << "007"
                                   << "ID:1";
    QTest::newRow("letters") << "seven"
                             << "ID:1";
    QTest::newRow("missing") << "8"
                             << "ID:1";
    QTest::newRow("cancelled") << ""
                               << "ID:1";
}

void TestEditorKeys::findByIndex() {
    QFETCH(QString, answer);
    QFETCH(QString, shown);
    EditorFixture e;
    e.Add(1, QStringLiteral("One"));
    // 99.1 differs from the frequency of record 1, which is added without one and gets 98.5. That
    // difference is what turns the frequency box yellow once ID:7 is shown.
    e.Add(7, QStringLiteral("Seven"), 99.1);
    e.Open(0);
    // Focus sits in a text box on purpose, so Ctrl+F has to work while the user is typing in a
    // field.
    e.Focus(e.form().txtAntennaHeight);
    e.ui.Inputs << answer;
    e.Key(Qt::Key_F, Qt::ControlModifier);
    // The whole list is compared, so a refused answer must not lead to a second prompt.
    QCOMPARE(e.ui.Prompts, QStringList{QString::fromLatin1(mRecordNavigation::FindPrompt)});
    QCOMPARE(e.Shown(), shown);
    // The record found is compared with the one shown before.
    QCOMPARE(EditorFixture::Yellow(e.form().txtFrequency), shown == QLatin1String("ID:7"));
}

// Both unknown answers must be named to the user, while a cancelled prompt, given as an empty
// answer, must stay silent.
void TestEditorKeys::unknownChannelIsNamed_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("named");
    QTest::newRow("12Z") << "12Z" << true;
    QTest::newRow("a number of no UHF channel") << "99" << true;
    QTest::newRow("cancelled") << "" << false;
}

// A channel the tables do not know is named to the user, and the frequency,
// the bandwidth and the channel box stay as they were.
void TestEditorKeys::unknownChannelIsNamed() {
    QFETCH(QString, answer);
    QFETCH(bool, named);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("One"));
    e.Open(0);
    cRecordForm& f = e.form();
    // Taken before the click, because the box has to show the same text after the refused answer.
    const QString channel = f.txtChannel->text();
    e.ui.Inputs << answer;
    QTest::mouseClick(f.txtChannel, Qt::LeftButton);
    QCOMPARE(e.ui.Messages.size(), named ? 1 : 0);
    if (named)
        QVERIFY2(e.ui.Messages.front().startsWith(u'"' + answer + u'"'), qPrintable(e.ui.Messages.front()));
    QCOMPARE(f.txtFrequency->text(), QStringLiteral("98.500"));
    QCOMPARE(f.txtBandwidth->text(), QStringLiteral("300"));
    QCOMPARE(f.txtChannel->text(), channel);
    // Emptied so that a message printed by the next check can only come from OK.
    e.ui.Messages.clear();
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    // OK has read the boxes back into the record, so this shows that the refused channel left no
    // trace in the saved values either.
    QCOMPARE(station->Frequency(), 98.5);
    QCOMPARE(station->Bandwidth(), 300.0);
}

// Ctrl+J copies the focused box even unchanged; Ctrl+L on another record
// pastes that one line.
void TestEditorKeys::copyChangedThenPaste() {
    EditorFixture e;
    FourRecords(e);
    e.Open(0);
    cRecordForm& f = e.form();
    e.Focus(f.txtSiteName);
    e.Key(Qt::Key_J, Qt::ControlModifier);
    // A copied line holds the box name, an empty part, the word Text and the value, separated by
    // commas and ended by CR LF.
    QCOMPARE(e.window.CopiedFields(), QStringLiteral("txtSiteName,,Text,Site 0\r\n"));
    // Nothing has been edited yet, so the move asks no question and no answer is queued.
    e.Key(Qt::Key_PageDown);
    QCOMPARE(e.Shown(), QStringLiteral("ID:1"));
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(f.txtSiteName->text(), QStringLiteral("Site 0"));
    // 91.000 is record 1's own frequency: the paste touched the copied box and left this one
    // alone.
    QCOMPARE(f.txtFrequency->text(), QStringLiteral("91.000"));
    // Ctrl+Shift+J acts as Ctrl+J.
    e.Focus(f.txtAntennaHeight);
    e.Key(Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
    // Looks for this line alone, since other changed boxes, such as the site name just pasted, may
    // be in the copy as well.
    QVERIFY(e.window.CopiedFields().contains(QStringLiteral("txtAntennaHeight,,Text,50\r\n")));
}

// CopyFields(true) is compared before and after the key as a text image of the form. The Changed
// check adds that the empty paste does not count as an edit.
void TestEditorKeys::pasteBeforeAnyCopyChangesNothing() {
    EditorFixture e;
    FourRecords(e);
    e.Open(0);
    const QString before = e.form().CopyFields(true);
    e.Focus(e.form().txtSiteName);
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(e.form().CopyFields(true), before);
    QVERIFY(!e.form().Changed());
}

void TestEditorKeys::helpBoxListsTheKeys() {
    EditorFixture e;
    FourRecords(e);
    e.Open(0);
    e.Focus(e.form().txtSiteName);
    e.Key(Qt::Key_F1);
    QCOMPARE(e.ui.Titles, QStringList{QStringLiteral("Keyboard commands")});
    QCOMPARE(e.ui.Icons.value(0), IUserInterface::Icon::Information);
    // value(0) gives an empty string if no box was shown. The split then yields one line instead
    // of seven, and the test fails at the count rather than reading past the end of a list.
    const QStringList lines = e.ui.Messages.value(0).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines.first(), QStringLiteral("<PageUp>\tprevious record"));
    QCOMPARE(lines.last(), QStringLiteral("<CTRL> + <F>\tfind record by index"));
}

// PgDn in a date editor loads the next record; the editor does not step
// the date that record brought.
void TestEditorKeys::commandKeysDoNotReachTheControl() {
    EditorFixture e;
    FourRecords(e);
    // Item counts from 1, so this is record ID:0 and the next line is ID:1. The dates differ in
    // day, month and year, so a step in any section would be seen.
    e.stations.Item(1).setEntryDate(QStringLiteral("01/01/2020"));
    e.stations.Item(2).setEntryDate(QStringLiteral("15/06/2021"));
    e.Open(0);
    cRecordForm& f = e.form();
    QDateEdit* editor = f.dtEntry->DateEdit();
    e.Focus(editor);
    // Makes sure the key really goes to the date editor; with the focus elsewhere the test would
    // pass without proving anything.
    QCOMPARE(QApplication::focusWidget(), editor);
    e.Key(Qt::Key_PageDown);
    QCOMPARE(e.Shown(), QStringLiteral("ID:1"));
    QCOMPARE(f.dtEntry->DateText(), QStringLiteral("15/06/2021"));
    // A date stepped by the key would also have left the newly loaded form changed.
    QVERIFY(!f.Changed());
}

// The Delete key must keep its normal work in a text box. With the cursor at position 0 it removes
// the character to the right, turning "Site 0" into "ite 0", while the window ends up red for a
// record marked deleted.
void TestEditorKeys::deleteKeyPaintsAndStillDeletes() {
    EditorFixture e;
    FourRecords(e);
    e.stations.Item(1).setDelete(true);
    e.Open(0);
    cRecordForm& f = e.form();
    e.Focus(f.txtSiteName);
    f.txtSiteName->setCursorPosition(0);
    e.Key(Qt::Key_Delete);
    QCOMPARE(f.txtSiteName->text(), QStringLiteral("ite 0"));
    // The key changes no mark: Ctrl+J does not carry it.
    QVERIFY(!EditorFixture::Marked(f.chkDelete));
    QCOMPARE(f.chkDelete->checkState(), Qt::Checked);
    QCOMPARE(e.window.palette().color(QPalette::Window), QColor(255, 0, 0));
}

// Gives twelve rows, three clipboard states for each of four boxes. "none" and "no formats" are
// markers the test translates; another value, here "7", is itself the text put on the clipboard.
void TestEditorKeys::pasteIntoAMultiLineBox_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("clipboard"); // "none": nothing; "no formats": data without a format
    QTest::addColumn<bool>("pasted");
    for (const char* box : {"txtComments", "txtImportSource", "plotHRPH", "plotHRPV"}) {
        // With no program owning the clipboard the system hands over data
        // without a single format: Qt 6.4 alone ends the program there.
        QTest::addRow("%s, nothing on the clipboard", box) << box << "none" << false;
        QTest::addRow("%s, data without a format", box) << box << "no formats" << false;
        // The import source is read-only.
        QTest::addRow("%s, text", box) << box << "7" << (QByteArray(box) != "txtImportSource");
    }
}

// Ctrl+V in a multi-line box of the editor: text on the clipboard goes in,
// a clipboard with nothing on it leaves the box and the form as they were.
void TestEditorKeys::pasteIntoAMultiLineBox() {
    QFETCH(QString, box);
    QFETCH(QString, clipboard);
    QFETCH(bool, pasted);
    EditorFixture e;
    // Both pattern planes are open to editing.
    e.Add(0, QStringLiteral("Site 0"))->setPolarisation(bcpMixed);
    e.Open(0);
    cRecordForm& f = e.form();
    // The last branch takes whatever name is left, so a box added to the table without a branch
    // here would silently test plotHRPV.
    QPlainTextEdit* target = box == QLatin1String("txtComments")       ? f.txtComments
                             : box == QLatin1String("txtImportSource") ? f.txtImportSource
                             : box == QLatin1String("plotHRPH")        ? f.plotHRPH->EditList()
                                                                       : f.plotHRPV->EditList();
    // Runs on every way out, including the early return of a failed check, so the next row does
    // not inherit this clipboard.
    const auto clear = qScopeGuard([] { QGuiApplication::clipboard()->clear(); });
    if (clipboard == QLatin1String("none")) {
        QGuiApplication::clipboard()->clear();
    } else if (clipboard == QLatin1String("no formats")) {
        // The clipboard takes ownership of the object, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(new QMimeData);
        QVERIFY(QGuiApplication::clipboard()->mimeData()->formats().isEmpty());
    } else {
        QGuiApplication::clipboard()->setText(clipboard);
    }
    e.Focus(target);
    QCOMPARE(QApplication::focusWidget(), target);
    // With the cursor at the end the pasted text is appended, which is why the expected result is
    // simply before + clipboard.
    target->moveCursor(QTextCursor::End);
    const QString before = target->toPlainText();
    e.Key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(target->toPlainText(), pasted ? before + clipboard : before);
    QCOMPARE(f.Changed(), pasted);
    QVERIFY(e.window.isVisible());
}

// Supplies main with a QApplication. The .moc include below it is needed because the Q_OBJECT
// class is defined in this .cpp file.
QTEST_MAIN(TestEditorKeys)
#include "tst_editorkeys.moc"
