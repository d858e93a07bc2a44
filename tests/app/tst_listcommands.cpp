/*
 * Exercises the list's keyboard, mouse and column commands, mostly through a real window and
 * partly over a recording list that needs none. ListFixture supplies the window, the scripted
 * answers and numbered records; tests set the highlight, send a key or call the window, then
 * compare highlight, model, collection and status panels. The records live in the global
 * collection while the model holds the visible rows, so hiding shortens the model alone and
 * deleting shortens both. Several tests first switch sorting off or write "before" into the status
 * bar, which makes the closing steps of a command visible.
 */
#include "RecordingAssignmentList.h"
#include "RecordingMainServices.h"
#include "ScriptedUserInterface.h"
#include "TestSupport.h"
#include "WindowFixture.h"

#include "app/AssignmentListModel.h"
#include "app/frmColumns.h"
#include "app/frmMain.h"
#include "app/mListCommands.h"
#include "editor/frmRecord.h"
#include "model/IAssignmentList.h"
#include "model/cBCStations.h"
#include "model/mBulkCommand.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSettings>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {

// A window holding `count` records "Site 0".. at 98.5 MHz and up, keys ID:0...
struct ListFixture {
    // Members are built in this order and destroyed in reverse, so the scripted answers exist for
    // the window's whole lifetime.
    ScriptedUserInterface ui;
    WindowFixture window;

    explicit ListFixture(int count) {
        for (int i = 0; i < count; ++i) {
            auto station = std::make_shared<cBCStation>();
            station->setSiteName(QStringLiteral("Site %1").arg(i));
            station->setFrequency(98.5 + i);
            // Keys follow g_NextIndex, which Add advances. In a fresh fixture row n therefore
            // holds key ID:n, and the tests below rely on that.
            g_BCStations->Add(std::move(station), QStringLiteral("ID:%1").arg(g_NextIndex));
        }
    }
    QTableView* list() const { return window->lvAssignments(); }
    AssignmentListModel* model() const { return window->ListModel(); }
    // Replaces the highlight and makes the first row given the current one. NoUpdate moves the
    // current index without touching the selection just made. An empty list clears the highlight
    // and leaves the current index where it was.
    void highlight(std::initializer_list<int> rows) {
        list()->clearSelection();
        for (int row : rows)
            list()->selectionModel()->select(model()->index(row, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (rows.size() > 0)
            list()->selectionModel()->setCurrentIndex(model()->index(*rows.begin(), 0),
                                                      QItemSelectionModel::NoUpdate);
    }
    // Ctrl is the default because most list commands are Ctrl shortcuts; tests of plain or shifted
    // keys pass their own modifiers.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QTest::keyClick(list(), k, modifiers);
    }
    // Copies the window's std::vector into a QList, so that the result can be compared directly
    // with the QList values in the test data.
    QList<int> highlighted() const {
        QList<int> rows;
        for (int row : window->HighlightedRows())
            rows << row;
        return rows;
    }
};

} // namespace

class TestListCommands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
    }

    void highlightCommands() {
        ListFixture f(5);
        f.highlight({1, 3});
        f.key(Qt::Key_I);
        // Inverting {1, 3} among five rows leaves {0, 2, 4}, and the count in panel 4 follows.
        QCOMPARE(f.highlighted(), (QList<int>{0, 2, 4}));
        QCOMPARE(f.window->PanelText(4), QStringLiteral("3 selected"));
        f.key(Qt::Key_A);
        QCOMPARE(f.highlighted().size(), 5);
        QCOMPARE(f.window->PanelText(4), QStringLiteral("5 selected"));
        f.key(Qt::Key_D);
        QCOMPARE(f.highlighted().size(), 0);
        QCOMPARE(f.window->PanelText(4), QStringLiteral("0 selected"));
        // Letters without Ctrl do nothing.
        f.highlight({2});
        // The box is cleared first, so a plain S that wrongly acted on row 2 would show up as a
        // checked record.
        f.model()->StationAt(2).setSelected(false);
        f.key(Qt::Key_S, Qt::NoModifier);
        QVERIFY(!f.model()->StationAt(2).Selected());
    }

    void checkBoxCommands() {
        ListFixture f(3);
        // All boxes start cleared, so the checks after Ctrl+S do not depend on the state a new
        // record has.
        for (int row = 0; row < 3; ++row)
            f.model()->StationAt(row).setSelected(false);
        f.highlight({0, 2});
        f.key(Qt::Key_S);
        QVERIFY(f.model()->StationAt(0).Selected());
        QVERIFY(!f.model()->StationAt(1).Selected());
        QVERIFY(f.model()->StationAt(2).Selected());
        f.highlight({1, 2});
        // Ctrl+T toggles the highlighted rows one by one: row 1 was clear and becomes checked, row
        // 2 was checked and becomes clear. Ctrl+U then clears both, while row 0, outside the
        // highlight, stays checked.
        f.key(Qt::Key_T);
        QVERIFY(f.model()->StationAt(1).Selected());
        QVERIFY(!f.model()->StationAt(2).Selected());
        f.key(Qt::Key_U);
        QVERIFY(!f.model()->StationAt(1).Selected());
        QVERIFY(f.model()->StationAt(0).Selected());
    }

    void duplicate_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void duplicate() {
        QFETCH(bool, yes);
        ListFixture f(4);
        f.window->SetStatusText(QStringLiteral("before"));
        f.window->SetListSorted(true);
        f.highlight({0, 1, 3});
        // The sources' UUIDs are collected before the command runs, so the copies can be compared
        // with them afterwards.
        QStringList sourceUUIDs;
        for (int row : {0, 1, 3})
            sourceUUIDs << f.model()->StationAt(row).UUID();
        // The answer has to be queued before the key press, because the question is asked while
        // the key is being handled.
        f.ui.Answers << (yes ? IUserInterface::Answer::Yes : IUserInterface::Answer::No);
        f.key(Qt::Key_R);
        QCOMPARE(f.ui.Messages.size(), 1);
        QCOMPARE(f.ui.Messages.first(), QStringLiteral("Duplicate the highlighted records?"));
        // After "No" nothing may have happened: no record is added and the status text is still
        // the one set above.
        if (!yes) {
            QCOMPARE(g_BCStations->Count(), 4);
            QCOMPARE(f.window->PanelText(1), QStringLiteral("before"));
            return;
        }
        QCOMPARE(g_BCStations->Count(), 7);
        QCOMPARE(f.model()->rowCount(), 7);
        // Four records used indexes 0 to 3 and the three copies take 4 to 6, so the next free
        // index is 7.
        QCOMPARE(g_NextIndex, 7);
        QCOMPARE(f.window->PanelText(1), QStringLiteral("Duplicated 3 record(s)"));
        QStringList uuids = sourceUUIDs;
        const QStringList names{QStringLiteral("Site 0"), QStringLiteral("Site 1"), QStringLiteral("Site 3")};
        // Copies are made in row order: ID:4 comes from Site 0, ID:5 from Site 1 and ID:6 from
        // Site 3.
        for (int i = 0; i < 3; ++i) {
            const cBCStation& copy = g_BCStations->Item(QStringLiteral("ID:%1").arg(4 + i));
            QCOMPARE(copy.SiteName(), names[i]);
            QVERIFY(!copy.UUID().isEmpty());
            QVERIFY(!uuids.contains(copy.UUID()));
            // Adding each copy's UUID to the list makes the next pass check the copies against one
            // another as well as against their sources.
            uuids << copy.UUID();
            QVERIFY(copy.ImportSource().startsWith(QStringLiteral("User defined record created by: ")));
            QCOMPARE(copy.LastModifiedBy(), g_CurrentUser);
            QVERIFY(copy.LastModifiedDate().secsTo(QDateTime::currentDateTime()) < 60);
        }
        // The copies are not highlighted.
        QCOMPARE(f.highlighted().size(), 3);
    }

    void hide_data() {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QString>("panel");
        // Hiding a single row is not reported, so the earlier text stays in panel 1. Two rows or
        // more are counted there.
        QTest::newRow("one row keeps panel 1") << QList<int>{1} << "before";
        QTest::newRow("two rows") << QList<int>{0, 2} << "Hidden 2 record(s)";
        QTest::newRow("adjacent and apart") << QList<int>{0, 1, 3} << "Hidden 3 record(s)";
    }
    void hide() {
        QFETCH(QList<int>, rows);
        QFETCH(QString, panel);
        ListFixture f(4);
        f.window->SetStatusText(QStringLiteral("before"));
        f.list()->clearSelection();
        for (int row : rows)
            f.list()->selectionModel()->select(f.model()->index(row, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Keys are read before the command, since row numbers shift once rows disappear.
        QStringList hiddenKeys;
        for (int row : rows)
            hiddenKeys << f.model()->KeyAt(row);
        f.key(Qt::Key_H);
        QCOMPARE(f.window->PanelText(1), panel);
        QCOMPARE(f.model()->rowCount(), 4 - rows.size());
        // A hidden record loses its row but stays in the collection with its Hidden flag set.
        QCOMPARE(g_BCStations->Count(), 4);
        for (const QString& key : hiddenKeys) {
            QVERIFY(g_BCStations->Item(key).Hidden());
            QCOMPARE(f.model()->RowOfKey(key), -1);
        }
        // With rows {0, 2} of four hidden this reads "2/2 visible/hidden".
        QCOMPARE(f.window->PanelText(3),
                 QStringLiteral("%1/%2 visible/hidden").arg(4 - rows.size()).arg(rows.size()));
    }

    void deleteRows_data() {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QString>("panel");
        // Unlike hiding, deleting always writes its count, even when nothing was highlighted.
        QTest::newRow("none") << QList<int>{} << "Deleted 0 record(s)";
        QTest::newRow("two apart") << QList<int>{0, 2} << "Deleted 2 record(s)";
        QTest::newRow("all") << QList<int>{0, 1, 2} << "Deleted 3 record(s)";
    }
    void deleteRows() {
        QFETCH(QList<int>, rows);
        QFETCH(QString, panel);
        ListFixture f(3);
        f.list()->clearSelection();
        for (int row : rows)
            f.list()->selectionModel()->select(f.model()->index(row, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Delete acts with or without modifier keys.
        f.key(Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(f.window->PanelText(1), panel);
        QCOMPARE(g_BCStations->Count(), 3 - rows.size());
        QCOMPARE(f.model()->rowCount(), 3 - rows.size());
        QCOMPARE(f.window->PanelText(2), QStringLiteral("%1 records(s)").arg(3 - rows.size()));
        // Keys match the original row numbers because the fixture added the records in order, so
        // row 2 was ID:2 whatever the rows look like now.
        for (int row : rows)
            QVERIFY(!g_BCStations->InCollection(QStringLiteral("ID:%1").arg(row)));
    }

    // Hide and Delete over a list without a window, inside the bulk-command
    // frame: four records ID:0..ID:3, one row each.
    void commandsThroughFrame_data() {
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QString>("status");
        QTest::newRow("hide one keeps the status")
            << false << QList<int>{1} << QStringList{"ID:0", "ID:2", "ID:3"} << "before";
        QTest::newRow("hide three") << false << QList<int>{0, 1, 3} << QStringList{"ID:2"}
                                    << "Hidden 3 record(s)";
        QTest::newRow("delete none") << true << QList<int>{} << QStringList{"ID:0", "ID:1", "ID:2", "ID:3"}
                                     << "Deleted 0 record(s)";
        QTest::newRow("delete two apart")
            << true << QList<int>{0, 2} << QStringList{"ID:1", "ID:3"} << "Deleted 2 record(s)";
    }
    // Runs the same commands as the window tests, but on a local collection and a recording list,
    // so that the order of the calls made by the frame can be checked as well as the result.
    void commandsThroughFrame() {
        QFETCH(bool, remove);
        QFETCH(QList<int>, rows);
        QFETCH(QStringList, kept);
        QFETCH(QString, status);
        RecordingMainServices services;
        cBCStations stations;
        for (int i = 0; i < 4; ++i)
            stations.Add(std::make_shared<cBCStation>(), QStringLiteral("ID:%1").arg(i));
        RecordingAssignmentList list(stations);
        list.SetStatusText(QStringLiteral("before"));
        for (int row : rows)
            list.SetHighlighted(row, true);
        // Setting the status and the highlight was recorded too; clearing the log leaves just the
        // calls made by the command and its frame.
        list.Calls.clear();
        const bool finished = mBulkCommand::RunBulkCommand(list, [&] {
            const int count = remove ? mListCommands::Delete(list, stations) : mListCommands::Hide(list);
            // Both commands return the number of rows they handled. This check sits in a lambda,
            // so a failure leaves the lambda and not the test; the frame still finishes and the
            // later checks still run.
            QCOMPARE(count, int(rows.size()));
        });
        QVERIFY(finished);
        QCOMPARE(list.Keys(), kept);
        QCOMPARE(list.Status, status);
        // Deleting takes records out of the collection, while hiding leaves all four there.
        QCOMPARE(stations.Count(), remove ? 4 - int(rows.size()) : 4);
        for (int i = 0; i < 4; ++i) {
            const QString key = QStringLiteral("ID:%1").arg(i);
            if (kept.contains(key))
                QVERIFY(!stations.Item(key).Hidden());
            else if (remove)
                QVERIFY(!stations.InCollection(key));
            else
                QVERIFY(stations.Item(key).Hidden());
        }
        QVERIFY(list.HighlightedRows().empty());
        // The closing steps come last and in this order: sort the list, refresh the counts, then
        // release the wait pointer. Earlier calls may differ between commands, so just the last
        // three entries are compared.
        QCOMPARE(list.Calls.mid(list.Calls.size() - 3),
                 (QStringList{"SetSorted(true)", "UpdateStatusCounts", "SetWaitPointer(false)"}));
        QVERIFY(list.SortedOn);
        QVERIFY(!list.Waiting);
        // Delete lets pending window events run once before removing rows.
        QCOMPARE(services.DoEventsCalls, remove ? 1 : 0);
    }

    // Keys whose window comes later still end with the closing steps.
    void closingStepsOfLaterWindows_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QString>("panel");
        QTest::newRow("Ctrl+B, two rows") << int(Qt::Key_B) << QList<int>{0, 2} << "before";
        QTest::newRow("Ctrl+B, one row") << int(Qt::Key_B) << QList<int>{1} << "before";
        // Ctrl+M clears the status text whether or not a row is highlighted, while Ctrl+B leaves
        // it alone.
        QTest::newRow("Ctrl+M empties panel 1") << int(Qt::Key_M) << QList<int>{1} << "";
        QTest::newRow("Ctrl+M, no row") << int(Qt::Key_M) << QList<int>{} << "";
    }
    void closingStepsOfLaterWindows() {
        QFETCH(int, key);
        QFETCH(QList<int>, rows);
        QFETCH(QString, panel);
        ListFixture f(3);
        // A batch form is cancelled: it reports nothing.
        frmRecord::SetDisplayRunner([](frmRecord& w) { w.cmdCancel_Click(); });
        // The runner outlives this function, so the guard removes it on every way out, including
        // the early return of a failed check. Otherwise later tests would have their forms
        // cancelled.
        const auto restore = qScopeGuard([] { frmRecord::SetDisplayRunner(nullptr); });
        // Sorting is switched off so that the Sorted() check after the command can only pass if
        // the command turned it on again.
        f.window->SetListSorted(false);
        f.window->SetStatusText(QStringLiteral("before"));
        f.list()->clearSelection();
        for (int row : rows)
            f.list()->selectionModel()->select(f.model()->index(row, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (!rows.isEmpty())
            f.list()->selectionModel()->setCurrentIndex(f.model()->index(rows.first(), 0),
                                                        QItemSelectionModel::NoUpdate);
        // Confirms that panel 2 does not yet hold the final count. Without this, the same check
        // after the command would prove nothing.
        QVERIFY(f.window->PanelText(2) != QStringLiteral("3 records(s)"));
        // Puts a wait cursor in place as if a command were busy. The closing steps have to take it
        // away again, and overrideCursor() returns null once none is left.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        f.window->lvAssignments_KeyDown(key, 2);
        QCOMPARE(f.window->PanelText(1), panel);
        QVERIFY(f.model()->Sorted());
        QCOMPARE(f.window->PanelText(2), QStringLiteral("3 records(s)"));
        QCOMPARE(f.window->PanelText(4), QStringLiteral("%1 selected").arg(rows.size()));
        QVERIFY(!QApplication::overrideCursor());
        // The tool tip is expected to describe the first highlighted row, and to be empty when no
        // row is highlighted.
        const QString tip =
            rows.isEmpty()
                ? QString()
                : f.model()->StationAt(rows.first()).AssignmentInfoToString(g_PowerUnitIndex > 0, false);
        QCOMPARE(f.list()->toolTip(), tip);
    }

    // The window's side of the list interface: rows, boxes, highlight and
    // the report pane.
    void listInterfaceOfTheWindow() {
        ListFixture f(3);
        IAssignmentList& list = f.window->List();
        QCOMPARE(list.RowCount(), 3);
        // Keys are looked up without regard to case, so "id:2" finds ID:2; an unknown key gives
        // -1.
        QCOMPARE(list.RowOfKey(QStringLiteral("id:2")), 2);
        QCOMPARE(list.RowOfKey(QStringLiteral("ID:9")), -1);
        // Checking a row through the interface writes to the record itself, as the lookup in the
        // collection confirms.
        list.SetChecked(1, false);
        QVERIFY(!list.Checked(1));
        QVERIFY(!g_BCStations->Item(QStringLiteral("ID:1")).Selected());
        list.SetHighlighted(0, true);
        list.SetHighlighted(2, true);
        QCOMPARE(list.HighlightedRows(), (std::vector<int>{0, 2}));
        // SetHighlighted changes one row and keeps the rest of the highlight: {0, 2} without 0
        // leaves {2}.
        list.SetHighlighted(0, false);
        QCOMPARE(list.HighlightedRows(), (std::vector<int>{2}));
        list.SetAllHighlighted(true);
        QCOMPARE(list.HighlightedRows().size(), std::size_t(3));
        // A hidden record gets its row back in index order, once.
        f.highlight({1});
        f.key(Qt::Key_H);
        QCOMPARE(list.RowOfKey(QStringLiteral("ID:1")), -1);
        cBCStations::Pointer hidden = g_BCStations->ItemPointer(QStringLiteral("ID:1"));
        // Clearing the flag does not bring the row back by itself; AddRow does. It returns true
        // when it adds the row and false when the record already has one, so a second call makes
        // no duplicate.
        hidden->setHidden(false);
        QVERIFY(list.Sorted());
        QVERIFY(list.AddRow(hidden));
        QVERIFY(!list.AddRow(hidden));
        // With sorting on, the row returns between ID:0 and ID:2 instead of at the end.
        QCOMPARE(list.RowOfKey(QStringLiteral("ID:1")), 1);
        QCOMPARE(list.Key(1), QStringLiteral("ID:1"));
        // The index text is padded on the left to five characters.
        QCOMPARE(f.model()->Text(1, 0), QStringLiteral("    1"));
        // SetReportText ends its text with a line break and AppendReportText continues from there
        // without adding one; the pane gives the CR LF back as a single line feed.
        list.SetReportText(QStringLiteral("Header\r\n"));
        list.AppendReportText(QStringLiteral("body"));
        QCOMPARE(f.window->rtxReport()->toPlainText(), QStringLiteral("Header\nbody"));
    }

    // Insert adds a record, which is taken away again when it is left without a frequency. Its
    // index is not reused: two records had taken the counter to 2, and it stays at 3 afterwards.
    void insertWithoutFrequencyIsUndone() {
        ListFixture f(2);
        f.key(Qt::Key_Insert, Qt::NoModifier);
        QCOMPARE(g_BCStations->Count(), 2);
        QCOMPARE(f.model()->rowCount(), 2);
        QCOMPARE(g_NextIndex, 3);
        QCOMPARE(f.list()->selectionMode(), QAbstractItemView::ExtendedSelection);
    }

    // Only the index, frequency and name columns shown; one highlighted row.
    void copyToClipboard() {
        ListFixture f(0);
        // The counter is set to match the key added below, so the copied index is a number that
        // cannot be mistaken for a row number.
        g_NextIndex = 17;
        auto station = std::make_shared<cBCStation>();
        station->setSiteName(QStringLiteral("The \"Mast\""));
        station->setFrequency(98.5);
        g_BCStations->Add(std::move(station), QStringLiteral("ID:17"));
        QHeaderView* header = f.list()->horizontalHeader();
        for (int column = 0; column < AssignmentListModel::ColumnCount; ++column)
            if (column > 2) header->hideSection(column);
        // Logical column 2 moves to visual place 1. The copy has to follow the order on screen and
        // skip hidden columns, so frequency is expected before name.
        header->moveSection(header->visualIndex(2), 1); // frequency before name
        f.highlight({0});
        f.key(Qt::Key_C);
        // Fields are separated by tabs and lines by CR LF, with none after the last. Names are
        // quoted and their inner quotes doubled, so The "Mast" becomes "The ""Mast""", while the
        // index and the frequency stay unquoted.
        QCOMPARE(f.ui.Clipboard, QStringLiteral("\"Index\"\t\"Frequency (MHz)\"\t\"Assignment name\"\r\n"
                                                "17\t098.500\t\"The \"\"Mast\"\"\""));
        QCOMPARE(f.window->PanelText(1), QStringLiteral("Copied 1 record(s) to clipboard"));
        // No highlighted row: the header line alone.
        f.key(Qt::Key_D);
        f.key(Qt::Key_C);
        QCOMPARE(f.ui.Clipboard, QStringLiteral("\"Index\"\t\"Frequency (MHz)\"\t\"Assignment name\""));
        QCOMPARE(f.window->PanelText(1), QStringLiteral("Copied 0 record(s) to clipboard"));
    }

    void closingStepsSortTheList() {
        ListFixture f(3);
        f.window->SetListSorted(false);
        // The new key and order are set while sorting is off. Ctrl+D changes no record, so it is
        // the closing steps after it that sort by name, descending, and bring Site 2 to the top.
        f.model()->setSortKey(1);
        f.model()->setSortOrder(Qt::DescendingOrder);
        f.key(Qt::Key_D);
        QVERIFY(f.model()->Sorted());
        QCOMPARE(f.model()->StationAt(0).SiteName(), QStringLiteral("Site 2"));
    }

    void findInColumn_data() {
        // An optional without a value stands for a cancelled prompt, which differs from an empty
        // phrase.
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QString>("panel");
        QTest::newRow("every row") << std::optional<QString>(QStringLiteral("*")) << QList<int>{0, 1, 2, 3}
                                   << "Found 4 record(s)";
        QTest::newRow("wildcard, case ignored") << std::optional<QString>(QStringLiteral("site ?"))
                                                << QList<int>{0, 1, 2, 3} << "Found 4 record(s)";
        // Brackets match one character out of a set, so "Site [13]" finds Site 1 and Site 3 but
        // not Site 2.
        QTest::newRow("some rows") << std::optional<QString>(QStringLiteral("Site [13]")) << QList<int>{1, 3}
                                   << "Found 2 record(s)";
        QTest::newRow("cancel keeps highlight")
            << std::optional<QString>() << QList<int>{2} << "Found 0 record(s)";
    }
    void findInColumn() {
        QFETCH(std::optional<QString>, answer);
        QFETCH(QList<int>, rows);
        QFETCH(QString, panel);
        ListFixture f(4);
        f.window->SetListSorted(false);
        // Row 2 is highlighted beforehand to tell the cases apart: a search replaces the
        // highlight, as with {1, 3}, whereas a cancel leaves row 2 as it was. The list is sorted
        // again in both cases.
        f.highlight({2});
        f.ui.Inputs << answer;
        f.window->FindInColumn(1);
        QCOMPARE(f.ui.Prompts.last(), QStringLiteral("Search phrase (?* are wildcards)"));
        QCOMPARE(f.highlighted(), rows);
        QCOMPARE(f.window->PanelText(1), panel);
        QVERIFY(f.model()->Sorted());
    }

    void enumerateColumnValues() {
        ListFixture f(0);
        // Paris and PARIS count as one value, shown in the spelling met first. The empty name is
        // listed as <Blank> without quotes, and here the values come out in order of first
        // appearance, each line ending in CR LF.
        for (const char* name : {"Paris", "PARIS", "", "Lyon"}) {
            auto station = std::make_shared<cBCStation>();
            station->setSiteName(QLatin1String(name));
            g_BCStations->Add(std::move(station), QStringLiteral("ID:%1").arg(g_NextIndex));
        }
        f.window->EnumerateColumnValues(1);
        QCOMPARE(f.ui.Titles.last(), QStringLiteral("Distinct values"));
        QCOMPARE(f.ui.Clipboard, QStringLiteral("2 x\t\"Paris\"\r\n1 x\t<Blank>\r\n1 x\t\"Lyon\"\r\n"));
    }

    void columnChooserIsModeless() {
        ListFixture f(1);
        // The call has to return with the chooser still open; a modal dialog with its own event
        // loop would hold the test here.
        f.window->ShowColumnChooser();
        auto* chooser = f.window->findChild<frmColumns*>();
        QVERIFY(chooser);
        QVERIFY(chooser->isVisible());
        QVERIFY(!chooser->isModal());
        chooser->close();
    }

    void rightClickMenu() {
        ListFixture f(3);
        f.highlight({0, 1});
        auto* popup = f.window->findChild<QMenu*>(QStringLiteral("mnuPopupRow"));
        // The handler is called directly with a position, so the test does not depend on where the
        // rows are drawn.
        f.window->lvAssignments_MouseDown(2, 0, QPoint(10, 10));
        QVERIFY(popup->isVisible());
        // The popup is closed after each opening, so the final check cannot be misled by a menu
        // left open. An action's isVisible() is its own flag and can still be read once the popup
        // is hidden.
        popup->hide();
        // The band scan item is offered for a single highlighted row and hidden for two, while
        // Copy is there in both cases.
        QVERIFY(!f.window->MenuItem(QStringLiteral("mnuBandScanReport"))->isVisible());
        QVERIFY(f.window->MenuItem(QStringLiteral("mnuCopy"))->isVisible());
        f.highlight({1});
        f.window->lvAssignments_MouseDown(2, 0, QPoint(10, 10));
        popup->hide();
        QVERIFY(f.window->MenuItem(QStringLiteral("mnuBandScanReport"))->isVisible());
        QVERIFY(f.window->MenuItem(QStringLiteral("mnuCopy"))->isVisible());
        // No highlighted row: no menu.
        f.key(Qt::Key_D);
        f.window->lvAssignments_MouseDown(2, 0, QPoint(10, 10));
        QVERIFY(!popup->isVisible());
    }
};

QTEST_MAIN(TestListCommands)
#include "tst_listcommands.moc"
