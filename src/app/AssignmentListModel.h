#pragma once

#include "model/cBCStations.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QItemSelection>
#include <QPointer>

#include <array>
#include <memory>
#include <vector>

// The rows of the assignment list: one row per shown record, 54 columns whose
// texts are computed from the record when asked for. Rows are found by the
// record's key in O(1). The list may be sorted by the text of one column; a
// sorted list keeps new and redrawn rows in order.
class AssignmentListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 54;
    // A record that arrives while the list holds more rows than this gets no row.
    static constexpr int RowLimit = 31999;

    struct Column {
        QString Key;
        QString Title;
    };
    // The columns in collection order with their keys and default titles.
    static const std::array<Column, ColumnCount>& Columns();

    explicit AssignmentListModel(QObject* parent = nullptr);

    // The collection whose records the rows show (the rows hold them shared).
    void setStations(cBCStations* stations) { m_Stations = stations; }
    cBCStations* Stations() const { return m_Stations; }

    // Text between the 36 values of the array columns (";" or " ").
    const QString& ArraySeparator() const { return m_ArraySeparator; }
    void setArraySeparator(const QString& value);
    // The font of the rows; they are drawn bold.
    void setListFont(const QFont& font);
    // For tests: a smaller row limit.
    void setRowLimit(int limit) { m_RowLimit = limit; }
    int RowLimitInUse() const { return m_RowLimit; }

    // The text of a record's cell in column 1..53 (0-based; column 0 is the row text).
    QString CellText(const cBCStation& Station, int column) const;
    // Cell text as the list shows it, the row text for column 0.
    QString Text(int row, int column) const;

    // --- rows ---
    // The handler of the collection's StationAdded: adds and draws the row,
    // refuses rows beyond the limit, gives the record a UUID and advances
    // g_NextIndex.
    void StationAdded(cBCStation* Station);
    // Appends (or, when sorted, inserts in order) a row for the record under
    // the key; false when the key already has a row.
    bool AddRow(const cBCStations::Pointer& Station, const QString& key, const QString& text);
    // Draws the row of a record again; nothing for a hidden record or one without a row.
    void RefreshLvAssignmentsItem(const cBCStation& Station);
    // Draws every row again (option changes).
    void RefreshAll();
    void RemoveRow(int row);
    // Removes the rows (any order, duplicates ignored) with one removal per
    // run of adjacent rows, from the last run to the first; many scattered
    // rows go in a single reset.
    void RemoveRows(std::vector<int> rows);
    void Clear();
    // The row of a key, -1 when none.
    int RowOfKey(const QString& key) const;
    const QString& KeyAt(int row) const { return m_Rows[std::size_t(row)]->Key; }
    cBCStation& StationAt(int row) const { return *m_Rows[std::size_t(row)]->Station; }
    bool Ghosted(int row) const { return m_Rows[std::size_t(row)]->Ghosted; }

    // --- sorting (by cell text, letter case ignored) ---
    bool Sorted() const { return m_Sorted; }
    // Turning sorting on sorts by the current sort column and order, unless
    // the rows are known to be in that order already.
    void setSorted(bool value);
    int SortKey() const { return m_SortKey; }
    void setSortKey(int column);
    Qt::SortOrder SortOrder() const { return m_SortOrder; }
    void setSortOrder(Qt::SortOrder order);
    // Sets the sort column and order and turns sorting on.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Rows covered by a selection, each counted once.
    static int CountRows(const QItemSelection& selection);

    // --- QAbstractTableModel ---
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Row {
        cBCStations::Pointer Station;
        QString Key;
        QString Text;
        QColor Colour;
        bool Ghosted = false;
        mutable int Position = 0;
    };

    static QString FoldKey(const QString& key) { return key.toCaseFolded(); }
    // Text of a row's cell: the row text in column 0.
    QString RowCellText(const Row& row, int column) const;
    void DrawRow(Row& row) const;
    // Text of a row in the sort column.
    QString SortText(const Row& row) const;
    // True when a sorts before b in the current order.
    bool Before(const QString& a, const QString& b) const;
    // Where a row with the text goes among the rows (after equal texts).
    int InsertPosition(const QString& text, int skipRow = -1) const;
    void RenumberRows() const;
    void SortRows();

    cBCStations* m_Stations = nullptr;
    std::vector<std::unique_ptr<Row>> m_Rows;
    QHash<QString, Row*> m_RowByKey;      // folded key -> row
    mutable bool m_PositionsValid = true; // Row::Position matches m_Rows
    std::vector<QString> m_Titles;
    QString m_ArraySeparator = QStringLiteral(";");
    QFont m_RowFont;
    int m_RowLimit = RowLimit;
    bool m_Sorted = false;
    // The rows are in the order of the sort column and order: set by a sort,
    // cleared by unsorted additions, redraws that take a row out of order,
    // text option changes and a new sort column or order.
    bool m_InOrder = true;
    int m_SortKey = 0;
    Qt::SortOrder m_SortOrder = Qt::AscendingOrder;
};
