/*
 * Lets the analysis commands run in a benchmark without a user interface: questions are answered
 * as for an empty list, changes are dropped, and the text passed to SetStatusText stays in Status
 * for the caller to show.
 */
#pragma once

#include "model/IAssignmentList.h"

#include <QString>

#include <stdexcept>

// A list without a window: no rows, and every call does nothing but keep the
// last status text.
class NullAssignmentList : public IAssignmentList {
public:
    int RowCount() const override { return 0; }
    QString Key(int) const override { return {}; }
    // The return type is a reference and there is no station to refer to, so throwing is the only
    // way to answer.
    cBCStation& Station(int) const override { throw std::out_of_range("no rows"); }
    // -1 stands for no row, here and in CurrentRow, because 0 would be a valid row number.
    int RowOfKey(const QString&) const override { return -1; }
    bool AddRow(const std::shared_ptr<cBCStation>&) override { return false; }
    void RemoveRows(const std::vector<int>&) override {}
    void RefreshLvAssignmentsItem(const cBCStation&) override {}
    int ColumnCount() const override { return 0; }
    QString ColumnTitle(int) const override { return {}; }
    QString Text(int, int) const override { return {}; }
    bool Checked(int) const override { return false; }
    void SetChecked(int, bool) override {}
    std::vector<int> HighlightedRows() const override { return {}; }
    void SetHighlighted(int, bool) override {}
    void SetAllHighlighted(bool) override {}
    int CurrentRow() const override { return -1; }
    bool Sorted() const override { return true; }
    void SetSorted(bool) override {}
    void UpdateStatusCounts() override {}
    void SetStatusText(const QString& text) override { Status = text; }
    void SetReportText(const QString&) override {}
    void AppendReportText(const QString&) override {}
    void SetWaitPointer(bool) override {}
    QString Status;
};
