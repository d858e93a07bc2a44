#pragma once

#include "model/IAssignmentList.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"

#include <QStringList>

#include <algorithm>
#include <functional>
#include <vector>

// An in-memory assignment list without a window: one row per shown record of
// a collection, in collection order, or, with SortBy, in sort order as a
// sorted list keeps it (a redrawn row moves to its place). It records the calls that reach the
// window around the list ("SetSorted(false)", "UpdateStatusCounts",
// "SetWaitPointer(true)", "SetStatusText(...)", "SetReportText(...)",
// "AppendReportText(...)") in Calls, and keeps their latest state. Its
// columns are ColumnTitles, with cells from CellText (empty by default).
class RecordingAssignmentList : public IAssignmentList {
public:
    explicit RecordingAssignmentList(cBCStations& stations) {
        for (int position = 1; position <= stations.Count(); ++position) {
            const cBCStations::Pointer& station = stations.ItemPointer(position);
            if (!station->Hidden()) m_Rows.push_back({station, false});
        }
    }

    // Highlights exactly the rows given.
    void Highlight(std::initializer_list<int> rows) {
        SetAllHighlighted(false);
        for (int row : rows)
            SetHighlighted(row, true);
    }
    QStringList Keys() const {
        QStringList keys;
        for (const Row& row : m_Rows)
            keys << row.Station->Key();
        return keys;
    }

    int RowCount() const override { return int(m_Rows.size()); }
    QString Key(int row) const override { return At(row).Station->Key(); }
    cBCStation& Station(int row) const override { return *At(row).Station; }
    int RowOfKey(const QString& key) const override {
        for (std::size_t row = 0; row < m_Rows.size(); ++row)
            if (m_Rows[row].Station->Key().compare(key, Qt::CaseInsensitive) == 0) return int(row);
        return -1;
    }
    bool AddRow(const std::shared_ptr<cBCStation>& Station) override {
        if (!Station || RowOfKey(Station->Key()) >= 0) return false;
        m_Rows.push_back({Station, false});
        return true;
    }
    void RemoveRows(const std::vector<int>& rows) override {
        std::vector<int> sorted = rows;
        std::sort(sorted.begin(), sorted.end());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
            m_Rows.erase(m_Rows.begin() + *it);
            if (CurrentRowValue >= *it) CurrentRowValue = CurrentRowValue == *it ? -1 : CurrentRowValue - 1;
        }
    }
    void RefreshLvAssignmentsItem(const cBCStation& Station) override {
        Refreshed << Station.Key();
        if (SortedOn) SortRows();
    }

    // Sorts the rows by `less` (stably) from now on, as a list sorted by a
    // column does while sorting is on: a redrawn row moves to its place, and
    // the current row and the highlights stay with their records.
    void SortBy(std::function<bool(const cBCStation&, const cBCStation&)> less) {
        m_Less = std::move(less);
        SortRows();
    }

    int ColumnCount() const override { return int(ColumnTitles.size()); }
    QString ColumnTitle(int column) const override { return ColumnTitles.at(column); }
    QString Text(int row, int column) const override {
        return CellText ? CellText(*At(row).Station, column) : QString();
    }

    bool Checked(int row) const override { return At(row).Station->Selected(); }
    void SetChecked(int row, bool checked) override { At(row).Station->setSelected(checked); }

    std::vector<int> HighlightedRows() const override {
        std::vector<int> rows;
        for (std::size_t row = 0; row < m_Rows.size(); ++row)
            if (m_Rows[row].Highlighted) rows.push_back(int(row));
        return rows;
    }
    void SetHighlighted(int row, bool highlighted) override { At(row).Highlighted = highlighted; }
    void SetAllHighlighted(bool highlighted) override {
        for (Row& row : m_Rows)
            row.Highlighted = highlighted;
    }
    int CurrentRow() const override { return CurrentRowValue; }
    void EnsureVisible(int row) override { VisibleRow = row; }
    void SelectRow(int row) override {
        SetAllHighlighted(false);
        SetHighlighted(row, true);
        CurrentRowValue = row;
        VisibleRow = row;
    }

    bool Sorted() const override { return SortedOn; }
    void SetSorted(bool sorted) override {
        SortedOn = sorted;
        if (sorted) SortRows();
        Calls << QStringLiteral("SetSorted(%1)").arg(sorted ? "true" : "false");
    }

    void UpdateStatusCounts() override {
        ++CountUpdates;
        Calls << QStringLiteral("UpdateStatusCounts");
    }
    void SetStatusText(const QString& text) override {
        Status = text;
        Calls << QStringLiteral("SetStatusText(%1)").arg(text);
    }
    void SetReportText(const QString& text) override {
        Report = text;
        Calls << QStringLiteral("SetReportText(%1)").arg(text);
    }
    void AppendReportText(const QString& text) override {
        Report += text;
        Calls << QStringLiteral("AppendReportText(%1)").arg(text);
    }
    void SetWaitPointer(bool waiting) override {
        Waiting = waiting;
        Calls << QStringLiteral("SetWaitPointer(%1)").arg(waiting ? "true" : "false");
    }

    QStringList ColumnTitles;
    std::function<QString(const cBCStation& station, int column)> CellText;
    QStringList Calls;     // the window calls, in order
    QStringList Refreshed; // keys of the redrawn rows
    bool SortedOn = true;
    bool Waiting = false;
    int CountUpdates = 0;
    int CurrentRowValue = -1;
    int VisibleRow = -1; // the row last scrolled into view
    QString Status;
    QString Report;

private:
    struct Row {
        cBCStations::Pointer Station;
        bool Highlighted = false;
    };
    void SortRows() {
        if (!m_Less) return;
        const cBCStation* current = CurrentRowValue >= 0 && CurrentRowValue < RowCount()
                                        ? At(CurrentRowValue).Station.get()
                                        : nullptr;
        std::stable_sort(m_Rows.begin(), m_Rows.end(),
                         [this](const Row& a, const Row& b) { return m_Less(*a.Station, *b.Station); });
        for (std::size_t row = 0; row < m_Rows.size(); ++row)
            if (m_Rows[row].Station.get() == current) CurrentRowValue = int(row);
    }
    Row& At(int row) { return m_Rows.at(std::size_t(row)); }
    const Row& At(int row) const { return m_Rows.at(std::size_t(row)); }

    std::vector<Row> m_Rows;
    std::function<bool(const cBCStation&, const cBCStation&)> m_Less;
};
