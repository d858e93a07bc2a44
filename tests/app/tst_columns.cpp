/*
 * Exercises the column window against the header of a real table view. Ticks in the window set
 * section widths, arrow keys move sections, and Return edits titles; the tests act on one side and
 * read the other. Window rows stand in display order, while widths, titles and remembered sizes go
 * by the logical column, so several tests move a section first to tell the two apart. After a
 * change made directly in the header, RefreshRows has to run before the rows are read.
 */
#include "ScriptedUserInterface.h"
#include "TestSupport.h"
#include "app/frmColumns.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

namespace {

// A small list of five columns, 80 px wide, in model order.
struct ListFixture {
    ListFixture() : model(2, 5) {
        model.setHorizontalHeaderLabels({QStringLiteral("Index"), QStringLiteral("Frequency"),
                                         QStringLiteral("Programme"), QStringLiteral("ERP"),
                                         QStringLiteral("Height")});
        view.setModel(&model);
        for (int column = 0; column < 5; ++column)
            Header()->resizeSection(column, 80);
    }
    QHeaderView* Header() const { return view.horizontalHeader(); }
    // Goes from display position to logical column first, because the model knows nothing of moved
    // sections.
    QString TitleAtVisual(int visual) const {
        return model.headerData(Header()->logicalIndex(visual), Qt::Horizontal).toString();
    }
    QStringList TitlesInDisplayOrder() const {
        QStringList titles;
        for (int visual = 0; visual < Header()->count(); ++visual)
            titles << TitleAtVisual(visual);
        return titles;
    }

    // Declared before the view, so it is destroyed after it; setModel does not take ownership.
    QStandardItemModel model;
    QTableView view;
};

// Texts of the top-level rows from top to bottom, for comparison with TitlesInDisplayOrder.
QStringList RowTexts(const QTreeWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        texts << list->topLevelItem(row)->text(0);
    return texts;
}

} // namespace

class TestColumns : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    void rowsFollowDisplayOrderAndWidth() {
        ListFixture list;
        list.Header()->moveSection(3, 0); // ERP first
        // Without this the header could hold the section at its minimum size, and the width of 1
        // could not be set.
        list.Header()->setMinimumSectionSize(0);
        list.Header()->resizeSection(2, 1);
        QCOMPARE(list.Header()->sectionSize(2), 1);
        list.Header()->resizeSection(4, 0);
        frmColumns window(&list.view);
        window.RefreshRows();
        QTreeWidget* rows = window.lvColumns();
        // Moving logical column 3 to the front pushes the others one place right: 3, 0, 1, 2, 4.
        QCOMPARE(RowTexts(rows),
                 (QStringList{QStringLiteral("ERP"), QStringLiteral("Index"), QStringLiteral("Frequency"),
                              QStringLiteral("Programme"), QStringLiteral("Height")}));
        QList<Qt::CheckState> states;
        for (int row = 0; row < rows->topLevelItemCount(); ++row)
            states << rows->topLevelItem(row)->checkState(0);
        // Width 1 and width 0 show unticked.
        QCOMPARE(states, (QList<Qt::CheckState>{Qt::Checked, Qt::Checked, Qt::Checked, Qt::Unchecked,
                                                Qt::Unchecked}));
    }

    void hideKeepsTheWidth() {
        ListFixture list;
        list.Header()->resizeSection(1, 123);
        // Maps a logical column to the width it had before it was hidden. The window gets a
        // pointer to it, so it is declared first and outlives the window.
        frmColumns::ColumnTags tags;
        frmColumns window(&list.view, &tags);
        window.RefreshRows();
        QTreeWidgetItem* frequency = window.lvColumns()->topLevelItem(1);
        frequency->setCheckState(0, Qt::Unchecked);
        // Unticking sets the width to 0 and stores 123 under column 1; ticking again reads it
        // back.
        QCOMPARE(list.Header()->sectionSize(1), 0);
        QCOMPARE(tags.value(1), 123);
        frequency->setCheckState(0, Qt::Checked);
        QCOMPARE(list.Header()->sectionSize(1), 123);

        // Narrowed in the list itself: nothing remembered, the default width.
        list.Header()->resizeSection(3, 0);
        window.RefreshRows();
        // The row is fetched after the refresh, so the test does not count on earlier items
        // surviving it.
        QTreeWidgetItem* erp = window.lvColumns()->topLevelItem(3);
        QCOMPARE(erp->checkState(0), Qt::Unchecked);
        erp->setCheckState(0, Qt::Checked);
        // No width was stored for column 3, since it was narrowed outside the window; the header's
        // default is used, not the earlier 80.
        QCOMPARE(list.Header()->sectionSize(3), list.Header()->defaultSectionSize());
    }

    void arrowsMoveTheColumn() {
        ListFixture list;
        frmColumns window(&list.view);
        window.show();
        // The list can take keyboard focus only once its window is active.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.RefreshRows();
        QTreeWidget* rows = window.lvColumns();
        rows->setFocus();
        rows->setCurrentItem(rows->topLevelItem(1)); // Frequency
        // Frequency starts in place 1 and passes places 2, 3 and 4. The current row has to follow
        // the column, or the second press would move another one.
        for (int press = 0; press < 3; ++press)
            QTest::keyClick(rows, Qt::Key_Down);
        QCOMPARE(list.TitlesInDisplayOrder(),
                 (QStringList{QStringLiteral("Index"), QStringLiteral("Programme"), QStringLiteral("ERP"),
                              QStringLiteral("Height"), QStringLiteral("Frequency")}));
        QCOMPARE(RowTexts(rows), list.TitlesInDisplayOrder());
        QCOMPARE(rows->currentItem()->text(0), QStringLiteral("Frequency"));
        QVERIFY(rows->currentItem()->isSelected());

        // Down on the last row and Up on the first move nothing.
        QTest::keyClick(rows, Qt::Key_Down);
        QCOMPARE(list.TitleAtVisual(4), QStringLiteral("Frequency"));
        QCOMPARE(rows->currentItem()->text(0), QStringLiteral("Frequency"));
        rows->setCurrentItem(rows->topLevelItem(0));
        QTest::keyClick(rows, Qt::Key_Up);
        QCOMPARE(list.TitleAtVisual(0), QStringLiteral("Index"));
        QCOMPARE(rows->currentItem()->text(0), QStringLiteral("Index"));

        QTest::keyClick(rows, Qt::Key_Down);
        QCOMPARE(list.TitleAtVisual(1), QStringLiteral("Index"));
        // Index was moved to place 1 but keeps its logical number 0.
        QCOMPARE(list.Header()->logicalIndex(1), 0);
    }

    void rename_data() {
        // No value stands for Cancel, while an empty string stands for OK with nothing typed; both
        // have to keep the title.
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<QString>("title");
        QTest::newRow("new title") << std::optional<QString>(QStringLiteral("Freq (MHz)")) << "Freq (MHz)";
        QTest::newRow("empty keeps the old title") << std::optional<QString>(QString()) << "Frequency";
        QTest::newRow("cancel keeps the old title") << std::optional<QString>() << "Frequency";
    }
    void rename() {
        QFETCH(std::optional<QString>, answer);
        QFETCH(QString, title);
        ScriptedUserInterface ui;
        ui.Inputs << answer;
        ListFixture list;
        frmColumns window(&list.view);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.RefreshRows();
        QTreeWidget* rows = window.lvColumns();
        rows->setFocus();
        rows->setCurrentItem(rows->topLevelItem(1));
        QTest::keyClick(rows, Qt::Key_Return);
        QCOMPARE(ui.Prompts, QStringList{QStringLiteral("Edit name")});
        // With no rename function set, the window writes the title into the model's header itself.
        QCOMPARE(list.model.headerData(1, Qt::Horizontal).toString(), title);
        QCOMPARE(rows->topLevelItem(1)->text(0), title);
        // Activated again after the input box: the row stays highlighted.
        window.RefreshRows();
        QCOMPARE(rows->currentItem(), rows->topLevelItem(1));
    }

    void renameGoesThroughTheCallback() {
        ScriptedUserInterface ui;
        ui.Inputs << std::optional<QString>(QStringLiteral("Power"));
        ListFixture list;
        // Puts ERP in row 0, so that the row number and the logical column differ in the check
        // below.
        list.Header()->moveSection(3, 0);
        frmColumns window(&list.view);
        QList<QPair<int, QString>> calls;
        // Receives the logical column, not the row: renaming row 0 reports column 3.
        window.setRenameFunction([&](int logical, const QString& title) { calls.append({logical, title}); });
        window.RefreshRows();
        window.RenameRow(0);
        QCOMPARE(calls, (QList<QPair<int, QString>>{{3, QStringLiteral("Power")}}));
    }

    void f1ShowsHelp() {
        ScriptedUserInterface ui;
        ListFixture list;
        frmColumns window(&list.view);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(window.lvColumns(), Qt::Key_F1);
        QCOMPARE(ui.Titles, QStringList{QStringLiteral("Customise columns help")});
        // The help text has six lines. If no message came, value(0) gives an empty string, which
        // splits into one piece and fails the check without an index error.
        QCOMPARE(ui.Messages.value(0).split(QStringLiteral("\r\n")).size(), 6);
    }
};

QTEST_MAIN(TestColumns)
#include "tst_columns.moc"
