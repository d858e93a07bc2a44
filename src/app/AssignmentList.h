/*
 * Declares the adapter through which code that knows just the abstract list interface reaches the
 * main window. Its single member is a reference to that window, so it is cheap to create and holds
 * no list state that could go stale.
 */
#pragma once

#include "model/IAssignmentList.h"

// A forward declaration is enough for a reference, which keeps the window's header out of the
// files that include this one.
class frmMain;

// The main window's list as lower code uses it: rows, check boxes and
// highlight of lvAssignments and its model, and the window's status bar,
// report pane and pointer.
class AssignmentList final : public IAssignmentList {
public:
    // The window is not owned and must outlive this object; explicit prevents a window from
    // turning into a list unnoticed.
    explicit AssignmentList(frmMain& window) : m_Window(window) {}

    int RowCount() const override;
    QString Key(int row) const override;
    cBCStation& Station(int row) const override;
    int RowOfKey(const QString& key) const override;
    bool AddRow(const std::shared_ptr<cBCStation>& Station) override;
    void RemoveRows(const std::vector<int>& rows) override;
    void RefreshLvAssignmentsItem(const cBCStation& Station) override;

    int ColumnCount() const override;
    QString ColumnTitle(int column) const override;
    QString Text(int row, int column) const override;

    bool Checked(int row) const override;
    void SetChecked(int row, bool checked) override;

    std::vector<int> HighlightedRows() const override;
    void SetHighlighted(int row, bool highlighted) override;
    void SetAllHighlighted(bool highlighted) override;
    int CurrentRow() const override;
    void EnsureVisible(int row) override;
    void SelectRow(int row) override;

    bool Sorted() const override;
    void SetSorted(bool sorted) override;

    void UpdateStatusCounts() override;
    void SetStatusText(const QString& text) override;
    void SetReportText(const QString& text) override;
    void AppendReportText(const QString& text) override;
    void SetWaitPointer(bool waiting) override;

private:
    frmMain& m_Window;
};
