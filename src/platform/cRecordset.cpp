/*
 * Runs a statement on an open connection and holds its whole result in memory, one row after
 * another in m_Cells, so that moving, filtering and reading work on that copy. Open fills the copy
 * and settles how a row will be found again for writing: by SQLite rowid, by primary key, or by
 * the values it was read with. Changes gather in the pending values of a single row; moving,
 * adding a row or setting a filter first writes them through Update, which changes the database
 * before the copy. Filters are lists of "column = value" terms, answered from hash indexes that
 * are built on first use and kept in step by each Update. Prepared statements are shared through
 * the session, so record sets on one connection can reuse them.
 */
#include "platform/cRecordset.h"

#include "platform/DbError.h"
#include "platform/DbSession.h"
#include "platform/SQLiteValues.h"
#include "platform/cConnection.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cstring>
#include <sqlite3.h>
#include <utility>

namespace {

using SQLiteValues::ColumnKind;
using SQLiteValues::ConvertSQLiteValue;
using SQLiteValues::KindOfDeclaredType;

// A value the drivers bind as it stands: single precision widened, small
// integers as int.
QVariant ToOdbcValue(const QVariant& v) {
    // An invalid QVariant is bound as SQL NULL, so every kind of Null is reduced to that one form
    // first.
    if (cRecordset::IsNull(v)) return QVariant();
    switch (v.typeId()) {
    case QMetaType::Float:
        return static_cast<double>(v.toFloat());
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return v.toInt();
    default:
        return v;
    }
}

// A value as the SQLite files here store it: dates as ISO text, Booleans as
// 1 or 0.
QVariant ToSQLiteValue(const QVariant& v) {
    if (cRecordset::IsNull(v)) return QVariant();
    switch (v.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // Milliseconds are written only when there are some, so a whole second keeps the short
        // form: 09:05:07 stays as it is, while a quarter second later gives 09:05:07.250.
        return dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")
                                            : QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    case QMetaType::QDate:
        // The zeros are literal characters of the format: a plain date is stored with a midnight
        // time, in the same form as a date and time without milliseconds.
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default:
        return ToOdbcValue(v);
    }
}

bool StartsWithWord(const QString& sql, QLatin1String word) {
    // The word must end where it matches: "SELECT*" and "select a" count as SELECT, "SELECTED"
    // does not. A text that is just the word also counts, and the size test keeps the index in
    // range for it.
    const QString s = sql.trimmed();
    return s.startsWith(word, Qt::CaseInsensitive) &&
           (s.size() == word.size() || !s[word.size()].isLetterOrNumber());
}

QString Unquoted(const QString& name) {
    // Both ends must carry matching marks: [Order Items] gives Order Items, while a name with a
    // mark on one side stays as it is. The size test keeps a lone quote character from passing as
    // its own pair.
    if (name.size() >= 2 &&
        ((name.front() == u'[' && name.back() == u']') || (name.front() == u'"' && name.back() == u'"') ||
         (name.front() == u'`' && name.back() == u'`')))
        return name.mid(1, name.size() - 2);
    return name;
}

// Keys of filter values and row values: for each term a kind letter, the
// length in two characters, then the text folded to compare without regard
// to case, or the bits of the number.
void AppendText(QString& key, QStringView text) {
    // The length in front keeps neighbouring terms apart: without it "ab" then "c" would give the
    // same key as "a" then "bc". "Ab" becomes T, 2, 0, a, b, so an empty text still adds three
    // characters and the key is not null.
    const qsizetype start = key.size();
    key.resize(start + 3 + text.size());
    QChar* out = key.data() + start;
    *out++ = u'T';
    *out++ = QChar(char16_t(text.size() & 0xFFFF));
    *out++ = QChar(char16_t((text.size() >> 16) & 0xFFFF));
    // Folding goes one UTF-16 unit at a time, so the length written above stays right. ASCII takes
    // the short way.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            *out++ = QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u);
        else
            *out++ = QChar(char16_t(QChar::toCaseFolded(char32_t(u))));
    }
}

void AppendNumber(QString& key, double d) {
    // Keys compare bits, and -0 and 0 are equal numbers with different bits, so both are brought
    // to 0 here.
    if (d == 0) d = 0; // -0
    quint64 bits;
    std::memcpy(&bits, &d, sizeof bits);
    key += u'N';
    for (int i = 0; i < 4; ++i)
        key += QChar(char16_t((bits >> (16 * i)) & 0xFFFF));
}

bool RowNumber(const QVariant& v, double& out) {
    // Gives the number a row value stands for when a filter compares its column with a number.
    // Text counts if all of it reads as a number once trimmed, so " 12 " matches 12; other types
    // and unreadable text give false, and the row then matches no number.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool: {
        bool ok = false;
        out = v.toDouble(&ok);
        return ok;
    }
    case QMetaType::QString: {
        bool ok = false;
        out = v.toString().trimmed().toDouble(&ok);
        return ok;
    }
    default:
        return false;
    }
}

// The statement prepared once per connection and reused; a statement that
// does not prepare fails and is not kept.
QSqlQuery& Prepared(DbSession& session, const QString& sql) {
    auto it = session.statements.constFind(sql);
    if (it == session.statements.constEnd()) {
        // A full cache is emptied as a whole. This destroys queries that nobody else shares, so a
        // reference returned earlier must not be used after a later call of this function;
        // WriteRow finishes with one query before it asks for the next.
        if (session.statements.size() >= 64) session.statements.clear();
        auto query = std::make_shared<QSqlQuery>(session.Database());
        if (!query->prepare(sql)) throw DbError(DbError::CommandFailed, query->lastError().text());
        it = session.statements.insert(sql, std::move(query));
    }
    return **it;
}

DbError BadCriteria(const QString& criteria) {
    return DbError(DbError::WrongArguments,
                   QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in "
                                  "conflict with one another. (%1)")
                       .arg(criteria));
}

} // namespace

cRecordset::cRecordset() = default;

cRecordset::~cRecordset() {
    Close();
}

void cRecordset::Open(const QString& source, cConnection& connection, CursorTypeEnum cursorType,
                      LockTypeEnum lockType) {
    // Everything below appends to empty lists and sets m_Open last, so a statement that throws or
    // returns no rows leaves the record set closed.
    Close();
    Q_UNUSED(cursorType); // every record set here is static
    std::shared_ptr<DbSession> session = connection.m_Session;
    if (!session || !session->open) throw DbError::ObjectClosedError();
    QString sql = source.trimmed();
    // WITH is accepted beside SELECT because a common table expression also starts a query that
    // gives rows.
    const bool rowsExpected =
        StartsWithWord(sql, QLatin1String("SELECT")) || StartsWithWord(sql, QLatin1String("WITH"));
    QSqlDatabase db = session->Database();
    if (session->backend == DbSession::Backend::Access) {
        if (!rowsExpected) throw DbError::AccessWriteRefused();
        // This must come before the statement is prepared: an Access query runs below through the
        // SQLite interface and needs its tables there.
        session->access->LoadTablesUsedBy(sql, db);
    } else {
        static const QRegularExpression deleteStar(QStringLiteral("^DELETE\\s+\\*\\s+FROM\\b"),
                                                   QRegularExpression::CaseInsensitiveOption);
        // The star after DELETE is not standard SQL: "DELETE * FROM t" runs as "DELETE FROM t".
        sql.replace(deleteStar, QStringLiteral("DELETE FROM"));
    }

    // The base table of "SELECT ... FROM table [WHERE ...|ORDER BY ...]".
    static const QRegularExpression single(
        QStringLiteral("^SELECT\\s+(.+?)\\s+FROM\\s+(\\[[^\\]]+\\]|\"[^\"]+\"|`[^`]+`|[A-Za-z_][\\w$]*)"
                       "\\s*(?:(?:WHERE|ORDER\\s+BY)\\b.*)?;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // The pattern allows nothing but WHERE or ORDER BY after the table, so "SELECT * FROM a, b"
    // does not match and leaves the table empty. Such a record set can be read but not written.
    // The captured table keeps its brackets or quotes, since it is put back into SQL text as it
    // stands.
    const QRegularExpressionMatch m = single.match(sql);
    QString table = m.hasMatch() ? m.captured(2) : QString();
    const bool selectAll = m.hasMatch() && m.captured(1).trimmed() == QLatin1String("*");
    const bool updatable = lockType != adLockReadOnly && !table.isEmpty();

    // Position of the statement's own first column in the SQLite result: 1 when a rowid has been
    // put in front, else 0. Later it also tells whether rowids were read.
    int firstColumn = 0;
    std::vector<ColumnKind> kinds;
    if (session->backend == DbSession::Backend::Odbc) {
        QSqlQuery query(db);
        // This has to be set before exec. The rows are copied out here in one pass, so the driver
        // need not keep them as well.
        query.setForwardOnly(true);
        if (!query.exec(sql)) throw DbError(DbError::CommandFailed, query.lastError().text());
        if (!query.isSelect()) return; // a statement without rows: run, nothing to hold
        const QSqlRecord record = query.record();
        const int columnCount = record.count();
        kinds.assign(columnCount, ColumnKind::Plain);
        for (int c = 0; c < columnCount; ++c)
            m_Columns.append(record.fieldName(c));
        while (query.next()) {
            // Cells lie row by row without gaps: with 4 columns, column 1 of row 2 is cell 9.
            // Every row must therefore add exactly one cell per column, Nulls included.
            for (int c = 0; c < columnCount; ++c)
                m_Cells.append(query.isNull(c) ? QVariant() : query.value(c));
            ++m_RowCount;
        }
        // next() gives false at the end and on an error alike; this check tells them apart, so
        // that a broken read is not taken for a short result.
        if (query.lastError().isValid()) throw DbError(DbError::CommandFailed, query.lastError().text());
    } else {
        // SQLite: read through its own interface, which also tells the
        // declared type of each column.
        const QVariant handle = db.driver()->handle();
        // The handle is a QVariant holding a driver-specific pointer. Its type name is checked
        // before the cast, which would otherwise read another driver's handle as a sqlite3
        // pointer.
        if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
            throw DbError(DbError::UnspecifiedFailure, QStringLiteral("No SQLite connection."));
        sqlite3* h = *static_cast<sqlite3* const*>(handle.data());
        sqlite3_stmt* stmt = nullptr;
        // Holds a reference to the pointer, not a copy, so it finalizes whichever statement stmt
        // names on leaving the block, by exception or return as well. Finalizing a null statement
        // does nothing.
        struct Finalize {
            sqlite3_stmt*& s;
            ~Finalize() { sqlite3_finalize(s); }
        } finalize{stmt};
        if (updatable && selectAll && session->backend == DbSession::Backend::SQLite) {
            // The rowid finds a row again for writing.
            const QByteArray withRowId =
                (QStringLiteral("SELECT _rowid_, ") + sql.mid(sql.indexOf(u'*'))).toUtf8();
            // "SELECT * FROM t WHERE a = 1" is tried as "SELECT _rowid_, * FROM t WHERE a = 1". A
            // table made WITHOUT ROWID has no such column and fails to prepare; the plain
            // statement is then used, and stmt goes back to null so that it is prepared below and
            // not finalized twice.
            if (sqlite3_prepare_v2(h, withRowId.constData(), int(withRowId.size()), &stmt, nullptr) ==
                SQLITE_OK)
                firstColumn = 1;
            else
                sqlite3_finalize(std::exchange(stmt, nullptr));
        }
        if (!stmt) {
            const QByteArray text = sql.toUtf8();
            if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK)
                throw DbError(DbError::CommandFailed, QString::fromUtf8(sqlite3_errmsg(h)));
        }
        const int columnCount = sqlite3_column_count(stmt) - firstColumn;
        for (int c = 0; c < columnCount; ++c) {
            m_Columns.append(QString::fromUtf8(sqlite3_column_name(stmt, c + firstColumn)));
            kinds.push_back(KindOfDeclaredType(sqlite3_column_decltype(stmt, c + firstColumn)));
        }
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            // One rowid for each row, in the same order as the rows of m_Cells.
            if (firstColumn) m_RowIds.append(sqlite3_column_int64(stmt, 0));
            for (int c = 0; c < columnCount; ++c) {
                const int i = c + firstColumn;
                switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_INTEGER:
                    m_Cells.append(
                        ConvertSQLiteValue(QVariant(qlonglong(sqlite3_column_int64(stmt, i))), kinds[c]));
                    break;
                case SQLITE_FLOAT:
                    m_Cells.append(QVariant(sqlite3_column_double(stmt, i)));
                    break;
                case SQLITE_TEXT: {
                    // The text is fetched before its byte count because sqlite3_column_text may
                    // convert the value, and the count must describe the converted form. Both must
                    // be used before the next step, which frees them.
                    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                    const QVariant v(QString::fromUtf8(text, sqlite3_column_bytes(stmt, i)));
                    m_Cells.append(kinds[c] == ColumnKind::Plain ? v : ConvertSQLiteValue(v, kinds[c]));
                    break;
                }
                case SQLITE_BLOB: {
                    const char* data = static_cast<const char*>(sqlite3_column_blob(stmt, i));
                    m_Cells.append(QVariant(QByteArray(data, sqlite3_column_bytes(stmt, i))));
                    break;
                }
                default:
                    m_Cells.append(QVariant());
                    break;
                }
            }
            ++m_RowCount;
        }
        // The loop ends on any result but a row, so an error halfway through the rows shows up
        // here.
        if (rc != SQLITE_DONE) throw DbError(DbError::CommandFailed, QString::fromUtf8(sqlite3_errmsg(h)));
        if (columnCount + firstColumn == 0) return; // a statement without rows: run, nothing to hold
    }
    // A later column of the same name wins; a name as written finds what its
    // folded form finds.
    for (int c = 0; c < m_Columns.size(); ++c)
        m_ColumnByName.insert_or_assign(m_Columns[c].toCaseFolded(), c);
    // With columns "ID" and "Id" the folded "id" leads to column 1, and both spellings are added
    // leading there too. ColumnOf then finds a name spelled as in the statement at the first try.
    for (const QString& name : std::as_const(m_Columns))
        m_ColumnByName.emplace(name, m_ColumnByName.at(name.toCaseFolded()));

    for (ColumnKind k : kinds)
        m_Kinds.append(static_cast<int>(k));
    m_UseRowIds = firstColumn == 1;
    if (updatable) {
        m_Table = table;
        if (!firstColumn) {
            // The key is needed only when rows have no rowid. The driver is asked with the bare
            // table name, without brackets or quotes.
            const QSqlIndex primary = db.primaryIndex(Unquoted(table));
            for (int i = 0; i < primary.count(); ++i) {
                const int c = ColumnOf(primary.fieldName(i));
                // A key is used whole or not at all. If it is (a, b) and the statement reads just
                // a, finding rows by a alone could change several of them, so the list is emptied
                // and WriteRow compares all usable columns instead.
                if (c < 0) {
                    m_KeyColumns.clear();
                    break;
                }
                m_KeyColumns.append(c);
            }
        }
    }
    m_Session = std::move(session);
    m_LockType = lockType;
    m_Open = true;
    m_Position = 0;
}

void cRecordset::Close() {
    // Pending values are dropped, not written; call Update first to keep them. Open relies on
    // everything being emptied here. An empty m_LastSql is what makes LastStatement build its text
    // anew for the next table.
    m_Open = false;
    m_Session.reset();
    m_Columns.clear();
    m_ColumnByName.clear();
    m_Cells.clear();
    m_RowCount = 0;
    m_Table.clear();
    m_UseRowIds = false;
    m_RowIds.clear();
    m_Kinds.clear();
    m_KeyColumns.clear();
    m_QuotedColumns.clear();
    m_LastSql.clear();
    m_LastSqlSet.clear();
    m_LastQuery.reset();
    m_Filter.clear();
    m_Filtered = false;
    m_Visible.clear();
    m_Position = 0;
    m_PendingRow = -1;
    m_PendingNew = false;
    m_PendingValues.clear();
    m_PendingSet.clear();
    m_Indexes.clear();
}

void cRecordset::RequireOpen() const {
    if (!m_Open) throw DbError::ObjectClosedError();
}

void cRecordset::RequireUpdatable() const {
    // The tests run from the record set to the connection. m_Session is set whenever the record
    // set is open, so it may be used after the first one. The connection itself may have been
    // closed since: reading goes on from memory, but a write is refused.
    RequireOpen();
    if (m_Session->ReadOnly()) throw DbError::AccessWriteRefused();
    if (m_LockType == adLockReadOnly)
        throw DbError(DbError::NotUpdatable,
                      QStringLiteral("Current Recordset does not support updating. This "
                                     "may be a limitation of the provider, or of the "
                                     "selected locktype."));
    if (m_Table.isEmpty())
        throw DbError(DbError::NotUpdatable,
                      QStringLiteral("Insufficient base table information for updating or refreshing."));
    if (!m_Session->open) throw DbError::ObjectClosedError();
}

long cRecordset::RecordCount() const {
    if (!m_Open) return -1;
    // Under a filter this counts the visible rows, and a row from AddNew counts at once, before it
    // is written.
    return m_Filtered ? m_Visible.size() : m_RowCount;
}

bool cRecordset::Eof() const {
    RequireOpen();
    return m_Position >= RecordCount();
}

bool cRecordset::Bof() const {
    RequireOpen();
    // m_Position starts at 0, so just an empty view counts as standing before its first row.
    return RecordCount() == 0;
}

int cRecordset::CurrentRow() const {
    if (m_Position >= RecordCount()) throw DbError::NoCurrentRecordError();
    // m_Position counts within the view; the result is a row of m_Cells. When a filter leaves rows
    // 2 and 5, position 1 gives row 5.
    return m_Filtered ? m_Visible[m_Position] : m_Position;
}

void cRecordset::MoveFirst() {
    RequireOpen();
    CommitPending();
    m_Position = 0;
}

void cRecordset::MoveNext() {
    RequireOpen();
    if (m_Position >= RecordCount()) throw DbError::NoCurrentRecordError();
    // Written before the position changes: if the write throws, the row stays current and its
    // pending values are kept.
    CommitPending();
    ++m_Position;
}

int cRecordset::FieldCount() const {
    RequireOpen();
    return m_Columns.size();
}

QString cRecordset::FieldName(int index) const {
    RequireOpen();
    if (index < 0 || index >= m_Columns.size()) throw DbError::ItemNotFoundError(QString::number(index));
    return m_Columns[index];
}

QStringList cRecordset::FieldNames() const {
    RequireOpen();
    return m_Columns;
}

bool cRecordset::HasField(const QString& name) const {
    return m_Open && ColumnOf(name) >= 0;
}

int cRecordset::ColumnOf(QStringView name) const {
    // The name is tried as written first, which costs no folding. "NAME" for a column "Name"
    // misses here, is folded to "name" and found. Names that are longer than 64 characters or not
    // ASCII are folded by Qt, which makes new strings.
    auto it = m_ColumnByName.find(name);
    if (it == m_ColumnByName.end()) {
        // Short ASCII names fold without a new string.
        QVarLengthArray<QChar, 64> folded;
        bool ascii = name.size() <= 64;
        for (qsizetype i = 0; ascii && i < name.size(); ++i) {
            const char16_t c = name[i].unicode();
            ascii = c < 0x80;
            folded.append(QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c));
        }
        it = ascii ? m_ColumnByName.find(QStringView(folded.constData(), folded.size()))
                   : m_ColumnByName.find(name.toString().toCaseFolded());
    }
    return it == m_ColumnByName.end() ? -1 : it->second;
}

QVariant cRecordset::Value(const QString& name) const {
    RequireOpen();
    const int c = ColumnOf(name);
    if (c < 0) throw DbError::ItemNotFoundError(name);
    return Value(c);
}

QVariant cRecordset::Value(int index) const {
    RequireOpen();
    if (index < 0 || index >= m_Columns.size()) throw DbError::ItemNotFoundError(QString::number(index));
    const int row = CurrentRow();
    // The row being edited shows its unsaved values. In a new row the columns not yet set read as
    // Null, and defaults of the table appear after Update.
    if (row == m_PendingRow) return m_PendingValues[index];
    return RowData(row)[index];
}

void cRecordset::setValue(const QString& name, const QVariant& value) {
    RequireOpen();
    const int c = ColumnOf(name);
    if (c < 0) throw DbError::ItemNotFoundError(name);
    RequireUpdatable();
    const int row = CurrentRow();
    // The first change to a row copies all its values, so that reads see a whole row while m_Cells
    // keeps the values it was read with. WriteRow needs those to find the row. A row still pending
    // elsewhere is written first, as there is room for one.
    if (m_PendingRow != row) {
        CommitPending();
        m_PendingRow = row;
        m_PendingNew = false;
        const QVariant* data = RowData(row);
        m_PendingValues = QVector<QVariant>(data, data + m_Columns.size());
        m_PendingSet = QVector<bool>(m_Columns.size(), false);
    }
    m_PendingValues[c] = value;
    // Marks the column for writing even if the value equals the old one; columns not marked are
    // left out of the SQL.
    m_PendingSet[c] = true;
}

void cRecordset::AddNew() {
    RequireUpdatable();
    CommitPending();
    // The new row takes the next index: after 3 rows it is row 3 and the count is 4. It exists in
    // memory from here on, but reaches the database with Update.
    const int row = m_RowCount++;
    // Room for many rows at a time: resize alone grows by the row.
    const qsizetype cells = m_Cells.size() + m_Columns.size();
    // With 10 columns and room for 100 cells, a full list asks for 110 and gets 200, so a long run
    // of AddNew seldom moves the cells.
    if (cells > m_Cells.capacity()) m_Cells.reserve(std::max(cells, 2 * m_Cells.capacity()));
    m_Cells.resize(cells);
    if (m_UseRowIds) {
        if (m_RowCount > m_RowIds.capacity())
            m_RowIds.reserve(std::max<qsizetype>(m_RowCount, 2 * m_RowIds.capacity()));
        // Keeps one entry per row, so that WriteRow can store the new rowid by row index.
        m_RowIds.resize(m_RowCount);
    }
    m_PendingRow = row;
    m_PendingNew = true;
    m_PendingValues = QVector<QVariant>(m_Columns.size());
    m_PendingSet = QVector<bool>(m_Columns.size(), false);
    if (m_Filtered) {
        // The new row becomes visible and current even though it may not meet the filter. Being
        // the highest index, it keeps the visible rows in ascending order.
        m_Visible.append(row);
        m_Position = m_Visible.size() - 1;
    } else {
        m_Position = row;
    }
}

void cRecordset::CommitPending() {
    if (m_PendingRow >= 0) Update();
}

void cRecordset::Update() {
    RequireOpen();
    if (m_PendingRow < 0) return;
    RequireUpdatable();
    const int row = m_PendingRow;
    // The database comes first. If this throws, cells, indexes and pending values are as before,
    // and the same edit can be tried again.
    WriteRow(row, m_PendingNew, m_PendingValues, m_PendingSet);
    const int n = m_Columns.size();
    QVariant* data = m_Cells.data() + static_cast<qsizetype>(row) * n;
    if (m_PendingNew) {
        // Only the set columns are copied: for a new row WriteRow may already have put table
        // defaults into the other cells, and the pending Nulls would wipe them out.
        for (int c = 0; c < n; ++c)
            if (m_PendingSet[c]) data[c] = m_PendingValues[c];
        IndexRow(row, nullptr);
    } else {
        // The old values are kept because the indexes file the row under keys made from them,
        // which cannot be made once the cells are overwritten.
        const QVector<QVariant> old(data, data + n);
        for (int c = 0; c < n; ++c)
            if (m_PendingSet[c]) data[c] = m_PendingValues[c];
        IndexRow(row, old.constData());
    }
    m_PendingRow = -1;
    m_PendingNew = false;
    m_PendingValues.clear();
    m_PendingSet.clear();
}

void cRecordset::WriteRow(int row, bool isNew, const QVector<QVariant>& values, const QVector<bool>& set) {
    DbSession& session = *m_Session;
    const bool odbc = session.backend == DbSession::Backend::Odbc;
    auto bindable = [odbc](const QVariant& v) { return odbc ? ToOdbcValue(v) : ToSQLiteValue(v); };
    const int n = m_Columns.size();
    // Quoted once and kept until Close, in the same order as m_Columns, so both take the same
    // column number.
    if (m_QuotedColumns.isEmpty()) {
        QSqlDatabase db = session.Database();
        for (const QString& name : std::as_const(m_Columns))
            m_QuotedColumns.append(db.driver()->escapeIdentifier(name, QSqlDriver::FieldName));
    }
    const auto rowNotFound = [] {
        return DbError(DbError::RowNotFound, QStringLiteral("Row cannot be located for updating. Some values "
                                                            "may have been changed since it was last read."));
    };
    // Binds the written values, then the extra ones, runs the statement and
    // gives the rows it changed.
    const auto run = [&](QSqlQuery& query, const QVector<QVariant>& extra, QVariant* insertedId) {
        // Positions count the set columns alone, in the order in which the SQL text lists their
        // marks. With columns 0 and 2 set, they take positions 0 and 1, and the first extra value
        // takes 2.
        int position = 0;
        for (int c = 0; c < n; ++c)
            if (set[c]) query.bindValue(position++, bindable(values[c]));
        for (const QVariant& v : extra)
            query.bindValue(position++, v);
        const bool ok = query.exec();
        // Error text, row count and new id are read before finish(), which makes the query
        // inactive and clears them. Finishing on failure too keeps a cached statement from holding
        // on to the database.
        const QString error = ok ? QString() : query.lastError().text();
        const int affected = ok ? query.numRowsAffected() : 0;
        if (ok && insertedId) *insertedId = query.lastInsertId();
        query.finish();
        if (!ok) throw DbError(DbError::CommandFailed, error);
        return affected;
    };
    const auto assignments = [&] {
        QString text;
        for (int c = 0; c < n; ++c)
            if (set[c]) {
                if (!text.isEmpty()) text += u',';
                text += m_QuotedColumns[c] + QStringLiteral(" = ?");
            }
        return text;
    };

    if (isNew) {
        QSqlQuery& query = LastStatement(true, set, [&] {
            QString names, marks;
            for (int c = 0; c < n; ++c)
                if (set[c]) {
                    if (!names.isEmpty()) {
                        names += u',';
                        marks += u',';
                    }
                    names += m_QuotedColumns[c];
                    marks += u'?';
                }
            // A row added without setting any column has no names to list, and an empty list is
            // not valid SQL in SQLite, hence the DEFAULT VALUES form.
            return names.isEmpty()
                       ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_Table)
                       : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(m_Table, names, marks);
        });
        QVariant rowId;
        run(query, {}, m_UseRowIds ? &rowId : nullptr);
        if (m_UseRowIds) {
            m_RowIds[row] = rowId.toLongLong();
            // With every column written there is no default to fetch, which saves a second
            // statement.
            if (!set.contains(false)) return;
            // The table's defaults of the columns not written.
            QSqlQuery& reread =
                Prepared(session, QStringLiteral("SELECT * FROM %1 WHERE _rowid_ = ?").arg(m_Table));
            reread.bindValue(0, m_RowIds[row]);
            // The insert already stands, so a failed read is no error: the unset cells just stay
            // Null. Rowids are used only for "SELECT *", so column c here is column c of the
            // record set, provided that the counts agree.
            if (reread.exec() && reread.next() && reread.record().count() == n) {
                QVariant* data = m_Cells.data() + static_cast<qsizetype>(row) * n;
                for (int c = 0; c < n; ++c)
                    if (!set[c] && !reread.isNull(c))
                        data[c] = ConvertSQLiteValue(reread.value(c), static_cast<ColumnKind>(m_Kinds[c]));
            }
            reread.finish();
        }
        return;
    }

    if (!set.contains(true)) return;
    if (m_UseRowIds) {
        QSqlQuery& query = LastStatement(false, set, [&] {
            return QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_ = ?").arg(m_Table, assignments());
        });
        // No changed row means that the row with this rowid is gone, for instance deleted through
        // another connection.
        if (run(query, {QVariant(m_RowIds[row])}, nullptr) == 0) throw rowNotFound();
        return;
    }

    // Without a rowid the row is found by its primary key, or else by the
    // values it was read with (texts, whole numbers and Nulls), which must
    // match it alone.
    const QVariant* original = RowData(row);
    QStringList conditions;
    QVector<QVariant> conditionValues;
    QVector<int> columns = m_KeyColumns;
    const bool mustBeUnique = columns.isEmpty();
    if (mustBeUnique)
        for (int c = 0; c < n; ++c)
            columns.append(c);
    for (int c : columns) {
        const QVariant& v = original[c];
        // In SQL "x = NULL" is never true, so a Null needs its own condition and binds no value.
        if (IsNull(v)) {
            conditions.append(m_QuotedColumns[c] + QStringLiteral(" IS NULL"));
            continue;
        }
        const int type = v.typeId();
        // Values of other types, such as fractions and dates, may not come back in exactly the
        // stored form, so comparing them could miss the row. Key columns are compared whatever
        // their type.
        if (mustBeUnique && type != QMetaType::QString && type != QMetaType::Int &&
            type != QMetaType::LongLong && type != QMetaType::Short)
            continue;
        conditions.append(m_QuotedColumns[c] + QStringLiteral(" = ?"));
        conditionValues.append(bindable(v));
    }
    const QString where = conditions.join(QStringLiteral(" AND "));
    // Nothing is left to compare when every column was skipped, and no row could be singled out.
    if (where.isEmpty()) throw rowNotFound();
    // Counted before writing because an UPDATE would change all equal rows: if two rows hold the
    // same values, the count is 2 and the write is refused untouched.
    if (mustBeUnique) {
        QSqlQuery& count =
            Prepared(session, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(m_Table, where));
        for (int i = 0; i < conditionValues.size(); ++i)
            count.bindValue(i, conditionValues[i]);
        const bool ok = count.exec() && count.next();
        const QString error = ok ? QString() : count.lastError().text();
        const qlonglong matches = ok ? count.value(0).toLongLong() : 0;
        // Finished before the next Prepared call, which may empty the cache and destroy this
        // query.
        count.finish();
        if (!ok) throw DbError(DbError::CommandFailed, error);
        if (matches != 1) throw rowNotFound();
    }
    // The conditions vary with the Nulls of the row, so this text cannot go through LastStatement,
    // which compares nothing but the kind of write and the set columns.
    QSqlQuery& query =
        Prepared(session, QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(m_Table, assignments(), where));
    if (run(query, conditionValues, nullptr) == 0) throw rowNotFound();
}

// The prepared statement of the text that `text` makes, built again only
// when the kind of write or its columns change.
QSqlQuery& cRecordset::LastStatement(bool isNew, const QVector<bool>& set,
                                     const std::function<QString()>& text) {
    // Table and column names stay the same while the record set is open, so kind and set columns
    // determine the text. A loop that writes the same columns of many rows builds it once.
    if (m_LastSql.isEmpty() || m_LastSqlNew != isNew || m_LastSqlSet != set) {
        m_LastSql = text();
        m_LastSqlNew = isNew;
        m_LastSqlSet = set;
        m_LastQuery.reset();
    }
    // m_LastQuery does not keep the query alive. After the session's cache has been emptied, the
    // lock fails and the statement is prepared again from the kept text.
    if (std::shared_ptr<QSqlQuery> query = m_LastQuery.lock()) return *query;
    QSqlQuery& prepared = Prepared(*m_Session, m_LastSql);
    m_LastQuery = m_Session->statements.value(m_LastSql);
    return prepared;
}

// ---- Filter ----------------------------------------------------------------

QVarLengthArray<cRecordset::Term, 8> cRecordset::ParseFilter(const QString& criteria) const {
    // Reads "column = value" terms joined by AND; anything else throws. The text values in the
    // terms are views into criteria, so criteria must outlive them.
    QVarLengthArray<Term, 8> terms;
    const QStringView s(criteria);
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && s[i].isSpace())
            ++i;
    };
    for (;;) {
        skipBlanks();
        // Column: [name] or a bare name.
        QStringView column;
        if (i < n && s[i] == u'[') {
            // Between brackets everything up to the first "]" belongs to the name, blanks
            // included; a bare name ends at the first character that is not a letter, digit or
            // underscore.
            const qsizetype end = s.indexOf(u']', i + 1);
            if (end < 0) throw BadCriteria(criteria);
            column = s.mid(i + 1, end - i - 1);
            i = end + 1;
        } else {
            const qsizetype start = i;
            while (i < n && (s[i].isLetterOrNumber() || s[i] == u'_'))
                ++i;
            column = s.mid(start, i - start);
        }
        if (column.isEmpty()) throw BadCriteria(criteria);
        const int c = ColumnOf(column);
        if (c < 0) throw DbError::ItemNotFoundError(column.toString());
        skipBlanks();
        if (i >= n || s[i] != u'=') throw BadCriteria(criteria);
        ++i;
        skipBlanks();
        Term term{c, false, QStringView(), false, 0.0};
        if (i < n && s[i] == u'\'') {
            const qsizetype start = ++i;
            bool closed = false;
            while (i < n) {
                if (s[i] == u'\'') {
                    // Two quotes in a row stand for one inside the text, so 'it''s' does not end
                    // in the middle. The value keeps both for now, and setFilter joins them when
                    // it makes the key.
                    if (i + 1 < n && s[i + 1] == u'\'') {
                        term.doubledQuotes = true;
                        i += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                ++i;
            }
            if (!closed) throw BadCriteria(criteria);
            term.text = true;
            term.value = s.mid(start, i - start);
            ++i;
        } else {
            // A number runs to the next blank, so "30AND" is refused. An empty value fails too,
            // since it does not read as a number.
            const qsizetype start = i;
            while (i < n && !s[i].isSpace())
                ++i;
            bool ok = false;
            term.number = s.mid(start, i - start).toDouble(&ok);
            if (!ok) throw BadCriteria(criteria);
        }
        terms.append(term);
        skipBlanks();
        if (i >= n) break;
        // AND must be followed by a blank, hence at least four characters. For "a = 1 AND " the
        // next round finds no column name and throws.
        if (n - i < 4 || s.mid(i, 3).compare(QLatin1String("AND"), Qt::CaseInsensitive) != 0 ||
            !s[i + 3].isSpace())
            throw BadCriteria(criteria);
        i += 3;
    }
    // One index serves the same columns in any order (few terms: insertion sort).
    for (qsizetype a = 1; a < terms.size(); ++a)
        for (qsizetype b = a; b > 0; --b) {
            const Term& x = terms[b - 1];
            const Term& y = terms[b];
            // Sorted by column, and within a column numbers before texts. "b = 1 AND a = 2" and "a
            // = 5 AND b = 6" both come out as a, b and share one index.
            if (x.column < y.column || (x.column == y.column && x.text <= y.text)) break;
            std::swap(terms[b - 1], terms[b]);
        }
    return terms;
}

QString cRecordset::RowKey(const Index& index, const QVariant* values) const {
    QString key;
    for (qsizetype i = 0; i < index.columns.size(); ++i) {
        const QVariant& v = values[index.columns[i]];
        // A null key means that the row can match no filter of this index, since a Null equals
        // nothing; the callers leave such rows out. An empty text is different and does get a key.
        if (IsNull(v)) return QString();
        if (index.text[i]) {
            if (v.typeId() == QMetaType::QDateTime)
                AppendText(key, v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
            else
                AppendText(key, v.toString());
        } else {
            double d;
            if (!RowNumber(v, d)) return QString();
            AppendNumber(key, d);
        }
    }
    return key;
}

cRecordset::Index& cRecordset::IndexFor(const QVarLengthArray<Term, 8>& terms) {
    // An index fits only if the columns and their text or number kinds agree: "a = 1" and "a =
    // '1'" make different keys and need separate indexes.
    for (const auto& index : m_Indexes) {
        if (index->columns.size() != terms.size()) continue;
        bool same = true;
        for (qsizetype i = 0; i < terms.size() && same; ++i)
            same = index->columns[i] == terms[i].column && index->text[i] == terms[i].text;
        if (same) return *index;
    }
    auto index = std::make_unique<Index>();
    for (const Term& t : terms) {
        index->columns.append(t.column);
        index->text.append(t.text);
    }
    index->rows.reserve(m_RowCount);
    // Rows are added in ascending order, which IndexRow relies on for its binary search and which
    // gives filtered rows their original order.
    for (int row = 0; row < m_RowCount; ++row) {
        const QString key = RowKey(*index, RowData(row));
        if (!key.isNull()) index->rows[key].append(row);
    }
    // Each index has its own allocation, so a reference to one stays good when the list grows.
    m_Indexes.push_back(std::move(index));
    return *m_Indexes.back();
}

void cRecordset::IndexRow(int row, const QVariant* oldValues) {
    for (const auto& index : m_Indexes) {
        if (oldValues) {
            // The old key leads straight to the one list that can hold the row. A row that had a
            // Null or unreadable value was never filed and has nothing to remove.
            const QString oldKey = RowKey(*index, oldValues);
            if (!oldKey.isNull()) {
                auto it = index->rows.find(oldKey);
                if (it != index->rows.end()) {
                    QVector<int>& rows = it.value();
                    auto pos = std::lower_bound(rows.begin(), rows.end(), row);
                    if (pos != rows.end() && *pos == row) rows.erase(pos);
                    if (rows.isEmpty()) index->rows.erase(it);
                }
            }
        }
        const QString key = RowKey(*index, RowData(row));
        if (key.isNull()) continue;
        QVector<int>& rows = index->rows[key];
        // Inserted in its place, not at the end: row 7 put into 2, 5, 9 gives 2, 5, 7, 9.
        rows.insert(std::lower_bound(rows.begin(), rows.end(), row), row);
    }
}

void cRecordset::setFilter(const QString& criteria) {
    RequireOpen();
    // The edit goes into cells and indexes first, so the new filter sees the changed values.
    CommitPending();
    if (criteria.trimmed().isEmpty()) {
        m_Filter.clear();
        m_Filtered = false;
        m_Visible.clear();
        m_Position = 0;
        return;
    }
    // Parsed before any member changes: criteria that throw leave the earlier filter, its rows and
    // the position as they were.
    const QVarLengthArray<Term, 8> terms = ParseFilter(criteria);
    const Index& index = IndexFor(terms);
    QString key;
    key.reserve(criteria.size() + 8 * terms.size());
    // The key is put together just as RowKey does it, in the sorted order of the terms, or no row
    // would ever be found.
    for (const Term& t : terms) {
        if (!t.text)
            AppendNumber(key, t.number);
        else if (t.doubledQuotes)
            AppendText(key, t.value.toString().replace(QStringLiteral("''"), QStringLiteral("'")));
        else
            AppendText(key, t.value);
    }
    // No entry gives an empty list, so the view is empty and at its end. The list is a snapshot: a
    // row edited later so that it no longer matches stays visible until a filter is set again.
    m_Visible = index.rows.value(key);
    m_Filter = criteria;
    m_Filtered = true;
    m_Position = 0;
}
