/*
 * Passes the calls of the list interface on to the main window, its table view and its list model.
 * Row data, check marks and order come from the model, highlight and current row from the view's
 * selection model, and status and report text go to the window. Nothing is cached here, so each
 * call sees the present state, and a row number holds only until rows are added, removed or
 * sorted.
 */
#include "app/AssignmentList.h"

#include "app/AssignmentListModel.h"
#include "app/frmMain.h"
#include "model/mString.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextCursor>

#include <algorithm>

int AssignmentList::RowCount() const {
    return m_Window.ListModel()->rowCount();
}

QString AssignmentList::Key(int row) const {
    return m_Window.ListModel()->KeyAt(row);
}

cBCStation& AssignmentList::Station(int row) const {
    return m_Window.ListModel()->StationAt(row);
}

int AssignmentList::RowOfKey(const QString& key) const {
    return m_Window.ListModel()->RowOfKey(key);
}

bool AssignmentList::AddRow(const std::shared_ptr<cBCStation>& Station) {
    AssignmentListModel* model = m_Window.ListModel();
    // A null record or a list already above its row limit is refused, and the caller learns of it
    // by the result alone.
    if (!Station || model->rowCount() > model->RowLimitInUse()) return false;
    const QString& key = Station->Key();
    // The index text is the key without its first three characters, padded to five. As column 0
    // sorts as text, the padding keeps 9 ahead of 10.
    return model->AddRow(Station, key, mString::PadLeft(key.mid(3), 5));
}

void AssignmentList::RemoveRows(const std::vector<int>& rows) {
    m_Window.ListModel()->RemoveRows(rows);
}

void AssignmentList::RefreshLvAssignmentsItem(const cBCStation& Station) {
    m_Window.ListModel()->RefreshLvAssignmentsItem(Station);
}

int AssignmentList::ColumnCount() const {
    return m_Window.ListModel()->columnCount();
}

QString AssignmentList::ColumnTitle(int column) const {
    return m_Window.ListModel()->headerData(column, Qt::Horizontal).toString();
}

QString AssignmentList::Text(int row, int column) const {
    return m_Window.ListModel()->Text(row, column);
}

bool AssignmentList::Checked(int row) const {
    AssignmentListModel* model = m_Window.ListModel();
    // The check mark belongs to column 0. A row outside the list gives an invalid index and so
    // reads as unchecked.
    return model->data(model->index(row, 0), Qt::CheckStateRole).toInt() == Qt::Checked;
}

void AssignmentList::SetChecked(int row, bool checked) {
    AssignmentListModel* model = m_Window.ListModel();
    model->setData(model->index(row, 0), checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

std::vector<int> AssignmentList::HighlightedRows() const {
    std::vector<int> rows;
    // The selection is a set of cell ranges, and several of them can touch the same row. Sorting
    // and removing duplicates gives each row once, in ascending order, so callers can rely on the
    // size as the number of rows.
    const QItemSelection selection = m_Window.lvAssignments()->selectionModel()->selection();
    for (const QItemSelectionRange& range : selection)
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void AssignmentList::SetHighlighted(int row, bool highlighted) {
    m_Window.lvAssignments()->selectionModel()->select(
        m_Window.ListModel()->index(row, 0),
        (highlighted ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
            QItemSelectionModel::Rows);
}

void AssignmentList::SetAllHighlighted(bool highlighted) {
    m_Window.SetAllItemsSelected(m_Window.lvAssignments(), highlighted);
}

int AssignmentList::CurrentRow() const {
    const QModelIndex current = m_Window.lvAssignments()->currentIndex();
    // The current row is the one with the focus and need not be highlighted; -1 means there is
    // none.
    return current.isValid() ? current.row() : -1;
}

void AssignmentList::EnsureVisible(int row) {
    QTableView* view = m_Window.lvAssignments();
    view->scrollTo(view->model()->index(row, 0));
}

void AssignmentList::SelectRow(int row) {
    QTableView* view = m_Window.lvAssignments();
    const QModelIndex index = view->model()->index(row, 0);
    // Makes the row current and the sole highlighted one in a single step.
    view->selectionModel()->setCurrentIndex(index,
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(index);
}

bool AssignmentList::Sorted() const {
    return m_Window.ListModel()->Sorted();
}

void AssignmentList::SetSorted(bool sorted) {
    m_Window.SetListSorted(sorted);
}

void AssignmentList::UpdateStatusCounts() {
    m_Window.UpdateStatusCounts();
}

void AssignmentList::SetStatusText(const QString& text) {
    m_Window.SetStatusText(text);
}

void AssignmentList::SetReportText(const QString& text) {
    // Replaces the whole report, so a command calls this for its header before appending its
    // lines.
    m_Window.rtxReport()->setPlainText(text);
    m_Window.ShowReportTab();
}

void AssignmentList::AppendReportText(const QString& text) {
    // A cursor of its own leaves the user's cursor in the pane where it is. No line break is
    // added, so the appended text has to bring its own.
    QTextCursor cursor(m_Window.rtxReport()->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    m_Window.ShowReportTab();
}

void AssignmentList::SetWaitPointer(bool waiting) {
    if (waiting) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    // Qt keeps override cursors on a stack. Clearing it entirely restores the normal pointer even
    // when it was set to waiting several times, so one call with false ends all nested waits.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}
