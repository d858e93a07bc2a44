#pragma once

#include <QString>

#include <memory>
#include <vector>

class cBCStation;

// The main window's assignment list as lower code sees it. Rows are 0-based
// in display order. A row is highlighted when it is in the list's own
// selection; it is checked when its box is ticked, which mirrors the
// record's Selected flag. The main window implements it; tests use a
// recording fake.
class IAssignmentList {
public:
    virtual ~IAssignmentList() = default;

    // --- rows ---
    virtual int RowCount() const = 0;
    virtual QString Key(int row) const = 0;
    virtual cBCStation& Station(int row) const = 0;
    // The row of a record's key, -1 when it has none.
    virtual int RowOfKey(const QString& key) const = 0;
    // Adds a row for the record under its key, drawn and in sort order when
    // the list is sorted; false when it has a row already or the list is full.
    virtual bool AddRow(const std::shared_ptr<cBCStation>& Station) = 0;
    // Removes the rows (any order), from the last to the first.
    virtual void RemoveRows(const std::vector<int>& rows) = 0;
    // Draws the record's row again; nothing when it has none.
    virtual void RefreshLvAssignmentsItem(const cBCStation& Station) = 0;

    // --- columns, in the order of the list's column collection ---
    virtual int ColumnCount() const = 0;
    // The column's title as the list shows it (the user may rename it).
    virtual QString ColumnTitle(int column) const = 0;
    // A cell's text as the list shows it; column 0 is the row text.
    virtual QString Text(int row, int column) const = 0;

    // --- check boxes ---
    virtual bool Checked(int row) const = 0;
    // Sets the box and the record's Selected flag.
    virtual void SetChecked(int row, bool checked) = 0;

    // --- highlight ---
    // The highlighted rows, ascending.
    virtual std::vector<int> HighlightedRows() const = 0;
    virtual void SetHighlighted(int row, bool highlighted) = 0;
    // Highlights every row, or none, in one step.
    virtual void SetAllHighlighted(bool highlighted) = 0;
    // The row with the focus, -1 when none.
    virtual int CurrentRow() const = 0;
    // Scrolls the list so that the row shows.
    virtual void EnsureVisible(int row) { (void)row; }
    // Makes the row the only highlighted one and brings it into view; lists
    // that keep a current row make it the current one too.
    virtual void SelectRow(int row) {
        SetAllHighlighted(false);
        SetHighlighted(row, true);
        EnsureVisible(row);
    }

    // --- sorting ---
    virtual bool Sorted() const = 0;
    // On sorts again by the current sort column.
    virtual void SetSorted(bool sorted) = 0;

    // --- the window around the list ---
    // Status panels 2 to 4: records, visible/hidden rows, highlighted rows.
    virtual void UpdateStatusCounts() = 0;
    // Status panel 1.
    virtual void SetStatusText(const QString& text) = 0;
    // The report pane: replace its whole text, or add text at its end.
    virtual void SetReportText(const QString& text) = 0;
    virtual void AppendReportText(const QString& text) = 0;
    // The wait pointer on, or the normal pointer back.
    virtual void SetWaitPointer(bool waiting) = 0;
};
