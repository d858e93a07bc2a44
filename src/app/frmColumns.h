#pragma once

#include <QDialog>
#include <QHash>
#include <QPointer>

#include <functional>

class QHeaderView;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

// The column chooser ("Customise list"): one checkable row per column of a
// table's horizontal header in display order. Ticking shows a column with its
// remembered width, unticking remembers its width and narrows it to 0; Up and
// Down move a column, a double click or Enter renames it. Every change goes to
// the header at once.
class frmColumns : public QDialog {
    Q_OBJECT
public:
    // Renames a column (its logical index in the model).
    using RenameFunction = std::function<void(int logicalIndex, const QString& title)>;
    // Remembered widths (pixels) by logical column: the column tags.
    using ColumnTags = QHash<int, int>;

    // The tags belong to the caller, which persists them with the layout; with
    // none the window keeps its own. Renaming defaults to the model's header
    // data (edit role).
    explicit frmColumns(QTableView* list, ColumnTags* tags = nullptr, QWidget* owner = nullptr);

    void setRenameFunction(RenameFunction rename) { m_Rename = std::move(rename); }
    QTreeWidget* lvColumns() const { return m_lvColumns; }
    const ColumnTags& Tags() const { return *m_Tags; }

    // Rebuilds the rows from the header (done on every activation).
    void RefreshRows();
    // Moves the column of a row (0-based) one place later (+1) or earlier (-1);
    // false when it is already last or first.
    bool MoveRow(int row, int delta);
    // Asks for a new title of the row's column; an empty or cancelled answer
    // changes nothing.
    void RenameRow(int row);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QHeaderView* Header() const;
    void lvColumns_ItemCheck(QTreeWidgetItem* item);
    void ShowHelp();

    QPointer<QTableView> m_List;
    ColumnTags m_OwnTags;
    ColumnTags* m_Tags;
    RenameFunction m_Rename;
    QTreeWidget* m_lvColumns = nullptr;
    bool m_Filling = false;
    // The rows were rebuilt since the window was last shown or active.
    bool m_Activated = false;
};
