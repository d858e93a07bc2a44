#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class cConnection;
class QSqlQuery;
struct DbSession;

// A static record set: every row of a statement, held in memory, with an
// exact row count from the start. Values are QVariant; Null is an invalid
// QVariant (IsNull). Columns are found by name without regard to case.
//
// An updatable record set (lock other than read-only) of a statement on one
// table writes AddNew rows and changed values back to the table: changes of
// the current row are stored by Update, or when the record set moves to
// another row, filters or adds a row. Close drops unsaved changes.
//
// Filter keeps the rows that match equality terms on columns, using a hash
// index per set of filtered columns, so a filter costs no scan of the rows.
class cRecordset {
public:
    enum CursorTypeEnum { adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
    enum LockTypeEnum {
        adLockReadOnly = 1,
        adLockPessimistic = 2,
        adLockOptimistic = 3,
        adLockBatchOptimistic = 4
    };
    enum CursorLocationEnum { adUseServer = 2, adUseClient = 3 };
    enum ObjectStateEnum { adStateClosed = 0, adStateOpen = 1 };

    cRecordset();
    ~cRecordset();
    cRecordset(const cRecordset&) = delete;
    cRecordset& operator=(const cRecordset&) = delete;

    // Runs the statement on the open connection. A statement that returns no
    // rows (DELETE, UPDATE, ...) is run and leaves the record set closed.
    void Open(const QString& source, cConnection& connection, CursorTypeEnum cursorType = adOpenStatic,
              LockTypeEnum lockType = adLockReadOnly);
    void Close();
    int State() const { return m_Open ? adStateOpen : adStateClosed; }

    void setCursorLocation(CursorLocationEnum location) { m_CursorLocation = location; }
    CursorLocationEnum CursorLocation() const { return m_CursorLocation; }

    // Rows visible through the current filter.
    long RecordCount() const;
    // Past the last visible row (also when there is none).
    bool Eof() const;
    // Before the first visible row (also when there is none).
    bool Bof() const;
    void MoveFirst();
    void MoveNext();

    int FieldCount() const;
    QString FieldName(int index) const;
    QStringList FieldNames() const;
    bool HasField(const QString& name) const;

    // Value in the current row; a column the record set lacks, or no current
    // row, throws DbError.
    QVariant Value(const QString& name) const;
    QVariant Value(int index) const;
    static bool IsNull(const QVariant& value) { return !value.isValid() || value.isNull(); }

    // Sets a value of the current (or new) row; stored by Update.
    void setValue(const QString& name, const QVariant& value);

    // Criteria: equality terms "[Column] = 'text'" (quotes inside doubled) or
    // "[Column] = number" joined by " AND "; an empty text removes the filter.
    // Text compares without regard to case. The first matching row becomes
    // current.
    void setFilter(const QString& criteria);
    QString Filter() const { return m_Filter; }

    void AddNew();
    void Update();
    bool EditPending() const { return m_PendingRow >= 0; }

private:
    struct Term {
        int column;
        bool text;
        QStringView value; // text between the quotes
        bool doubledQuotes;
        double number;
    };
    struct Index {
        QVector<int> columns;
        QVector<bool> text;
        QHash<QString, QVector<int>> rows; // key of the values -> rows, ascending
    };

    int ColumnOf(QStringView name) const;
    int CurrentRow() const;
    void RequireOpen() const;
    void RequireUpdatable() const;
    void CommitPending();
    void WriteRow(int row, bool isNew, const QVector<QVariant>& values, const QVector<bool>& set);
    QSqlQuery& LastStatement(bool isNew, const QVector<bool>& set, const std::function<QString()>& text);
    QString RowKey(const Index& index, const QVariant* values) const;
    void IndexRow(int row, const QVariant* oldValues);
    const QVariant* RowData(int row) const {
        return m_Cells.constData() + static_cast<qsizetype>(row) * m_Columns.size();
    }
    QVarLengthArray<Term, 8> ParseFilter(const QString& criteria) const;
    Index& IndexFor(const QVarLengthArray<Term, 8>& terms);

    std::shared_ptr<DbSession> m_Session;
    bool m_Open = false;
    LockTypeEnum m_LockType = adLockReadOnly;
    CursorLocationEnum m_CursorLocation = adUseServer;

    QStringList m_Columns;
    // Column of each name, case-folded and as written; a name is looked up as
    // given first, so only names written otherwise are folded.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(QStringView name) const noexcept { return qHash(name); }
    };
    struct NameEqual {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
    };
    std::unordered_map<QString, int, NameHash, NameEqual> m_ColumnByName;
    QVector<QVariant> m_Cells; // row-major, committed values
    int m_RowCount = 0;

    // Writing back: the base table, and how a row is found again.
    QString m_Table;
    bool m_UseRowIds = false;
    QVector<qint64> m_RowIds;    // SQLite rowid of each row
    QVector<int> m_Kinds;        // how SQLite values of each column are read
    QVector<int> m_KeyColumns;   // primary key columns, when known
    QStringList m_QuotedColumns; // names as the driver quotes them, made by the first write
    // The text of the last insert or update by rowid, the columns it writes,
    // and its prepared statement (held by the session).
    QString m_LastSql;
    bool m_LastSqlNew = false;
    QVector<bool> m_LastSqlSet;
    std::weak_ptr<QSqlQuery> m_LastQuery;

    QString m_Filter;
    bool m_Filtered = false;
    QVector<int> m_Visible; // rows of the filter, ascending
    int m_Position = 0;     // in the visible rows

    int m_PendingRow = -1; // row with unsaved changes
    bool m_PendingNew = false;
    QVector<QVariant> m_PendingValues;
    QVector<bool> m_PendingSet;

    std::vector<std::unique_ptr<Index>> m_Indexes; // one per set of filtered columns
};
