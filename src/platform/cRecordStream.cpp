/*
 * Reads the rows of a query one at a time, forward. SQLite and Access sessions are stepped through
 * the SQLite C interface on the handle that Qt's driver holds, ODBC sessions through a QSqlQuery.
 * Open prepares the statement, binds the values, maps the column names and fetches the first row,
 * so callers test Eof() before reading and call MoveNext() after each row. Value() converts the
 * current row's cell on request.
 */
#include "platform/cRecordStream.h"

#include "platform/DbError.h"
#include "platform/DbSession.h"
#include "platform/SQLiteValues.h"
#include "platform/cConnection.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#include <cstring>
#include <optional>
#include <vector>

namespace {

// SQLite keeps just the latest error of a connection, so the message has to be fetched before
// another call on the same handle.
DbError SQLiteError(sqlite3* h) {
    return DbError(DbError::CommandFailed, QString::fromUtf8(sqlite3_errmsg(h)));
}

// Binds one value by its Qt type; index counts from 1, as SQLite does. SQLITE_TRANSIENT makes
// SQLite copy the bytes, which is needed because the converted texts and arrays are gone when this
// function returns. A date such as 5 March 2024 is bound as "2024-03-05 00:00:00", the same text
// as a date-time at midnight; fractions of a second are dropped.
void BindSQLiteValue(sqlite3_stmt* stmt, int index, const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        sqlite3_bind_int64(stmt, index, v.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, v.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDate:
        sqlite3_bind_text(stmt, index, v.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8(),
                          -1, SQLITE_TRANSIENT);
        break;
    case QMetaType::QDateTime:
        sqlite3_bind_text(stmt, index,
                          v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8(), -1,
                          SQLITE_TRANSIENT);
        break;
    default: {
        const QString text = v.toString();
        // The length is in bytes, not characters: "abc" passes 6.
        sqlite3_bind_text16(stmt, index, text.utf16(), int(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
        break;
    }
    }
}

} // namespace

// What an open stream holds. Once Open has succeeded, either stmt or query is set, and the methods
// choose their path by testing stmt.
struct cRecordStream::State {
    std::shared_ptr<DbSession> session;
    QStringList columns;
    QHash<QString, int> columnByFoldedName;
    QHash<QString, int> columnByName;
    bool eof = true;
    // SQLite and Access files.
    sqlite3_stmt* stmt = nullptr;
    std::vector<SQLiteValues::ColumnKind> kinds;
    // Per column, the last text read and its value: a text that repeats
    // from row to row is neither decoded nor converted again.
    struct LastText {
        QByteArray Bytes;
        QVariant Value;
        bool Set = false;
    };
    std::vector<LastText> lastTexts;
    // ODBC.
    std::optional<QSqlQuery> query;

    // Finalizing a null statement does nothing, so this also serves ODBC streams and a State
    // abandoned before its statement was prepared.
    ~State() { sqlite3_finalize(stmt); }

    // Moves to the next row and updates eof, or throws if the database fails.
    void Step() {
        if (stmt) {
            const int rc = sqlite3_step(stmt);
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw SQLiteError(sqlite3_db_handle(stmt));
            eof = rc != SQLITE_ROW;
        } else {
            // next() returns false both at the end of the rows and on a failure; the error text
            // tells the two apart.
            eof = !query->next();
            if (eof && query->lastError().isValid())
                throw DbError(DbError::CommandFailed, query->lastError().text());
        }
    }
};

cRecordStream::cRecordStream() = default;

cRecordStream::~cRecordStream() = default;

// All work is done on a local State that reaches d in the last line. If anything throws, the
// stream stays closed and the statement is finalized with the local object.
void cRecordStream::Open(const QString& statement, cConnection& connection, const QVariantList& parameters) {
    Close();
    std::shared_ptr<DbSession> session = connection.m_Session;
    if (!session || !session->open) throw DbError::ObjectClosedError();
    QSqlDatabase db = session->Database();
    // The tables must be in the in-memory database before the statement is prepared, as SQLite
    // refuses to prepare a query on a table it does not know.
    if (session->backend == DbSession::Backend::Access) session->access->LoadTablesUsedBy(statement, db);

    auto state = std::make_unique<State>();
    if (session->backend == DbSession::Backend::Odbc) {
        QSqlQuery& query = state->query.emplace(db);
        // Has to be set before the query runs; it spares the driver from keeping rows already
        // passed.
        query.setForwardOnly(true);
        if (!query.prepare(statement)) throw DbError(DbError::CommandFailed, query.lastError().text());
        for (const QVariant& value : parameters)
            query.addBindValue(value.isValid() ? value : QVariant());
        if (!query.exec()) throw DbError(DbError::CommandFailed, query.lastError().text());
        if (!query.isSelect()) throw DbError(DbError::CommandFailed, QStringLiteral("No rows to read."));
        const QSqlRecord record = query.record();
        for (int c = 0; c < record.count(); ++c)
            state->columns.append(record.fieldName(c));
    } else {
        // The variant wraps the driver's sqlite3 pointer. Its type name is compared before the
        // cast, because data() returns an untyped address of that pointer.
        const QVariant handle = db.driver()->handle();
        if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
            throw DbError(DbError::UnspecifiedFailure, QStringLiteral("No SQLite connection."));
        sqlite3* h = *static_cast<sqlite3* const*>(handle.data());
        const QByteArray text = statement.toUtf8();
        if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &state->stmt, nullptr) != SQLITE_OK)
            throw SQLiteError(h);
        // A blank text or a lone comment prepares to a null statement. The column count is needed
        // besides the read-only test, since BEGIN, for example, counts as read-only but yields no
        // rows.
        if (!state->stmt || !sqlite3_stmt_readonly(state->stmt) || sqlite3_column_count(state->stmt) == 0)
            throw DbError(DbError::CommandFailed,
                          QStringLiteral("Only statements that read rows are allowed."));
        // SQLite would treat a parameter left unbound as NULL without complaint, so a wrong number
        // of values is refused here.
        if (sqlite3_bind_parameter_count(state->stmt) != parameters.size())
            throw DbError(DbError::WrongArguments,
                          QStringLiteral("The statement takes %1 value(s), %2 given.")
                              .arg(sqlite3_bind_parameter_count(state->stmt))
                              .arg(parameters.size()));
        for (int i = 0; i < parameters.size(); ++i)
            BindSQLiteValue(state->stmt, i + 1, parameters[i]);
        const int columnCount = sqlite3_column_count(state->stmt);
        for (int c = 0; c < columnCount; ++c) {
            state->columns.append(QString::fromUtf8(sqlite3_column_name(state->stmt, c)));
            // An expression such as count(*) has no declared type; the null pointer then gives
            // Plain and its values stay unconverted.
            state->kinds.push_back(SQLiteValues::KindOfDeclaredType(sqlite3_column_decltype(state->stmt, c)));
        }
        state->lastTexts.resize(std::size_t(columnCount));
    }
    // A later column of the same name wins; a name as written finds what its
    // folded form finds.
    for (int c = 0; c < state->columns.size(); ++c)
        state->columnByFoldedName.insert(state->columns[c].toCaseFolded(), c);
    // For the columns ID, Name, id the folded map holds id as 2 and name as 1, so both ID and id
    // lead to column 2 here.
    for (const QString& name : std::as_const(state->columns))
        state->columnByName.insert(name, state->columnByFoldedName.value(name.toCaseFolded()));
    state->session = std::move(session);
    state->Step();
    d = std::move(state);
}

void cRecordStream::Close() {
    d.reset();
}

bool cRecordStream::IsOpen() const {
    return d != nullptr;
}

bool cRecordStream::Eof() const {
    if (!d) throw DbError::ObjectClosedError();
    return d->eof;
}

void cRecordStream::MoveNext() {
    if (!d) throw DbError::ObjectClosedError();
    // Stepping a finished SQLite statement again could restart it from the first row, so the end
    // is checked before Step().
    if (d->eof) throw DbError::NoCurrentRecordError();
    d->Step();
}

QStringList cRecordStream::FieldNames() const {
    if (!d) throw DbError::ObjectClosedError();
    return d->columns;
}

// Tries the spelling as given first, which saves folding the name on each lookup, then ignores
// case. Gives -1 for an unknown name.
int cRecordStream::FieldIndex(const QString& name) const {
    if (!d) throw DbError::ObjectClosedError();
    const auto found = d->columnByName.constFind(name);
    return found != d->columnByName.cend() ? *found : d->columnByFoldedName.value(name.toCaseFolded(), -1);
}

int cRecordStream::RequireField(const QString& name) const {
    const int c = FieldIndex(name);
    if (c < 0) throw DbError::ItemNotFoundError(name);
    return c;
}

// Reads a cell of the current row. For SQLite the storage class of this very cell decides, not the
// column's declared type, so one column can give different types from row to row.
QVariant cRecordStream::Value(int index) const {
    if (!d) throw DbError::ObjectClosedError();
    if (index < 0 || index >= d->columns.size()) throw DbError::ItemNotFoundError(QString::number(index));
    if (d->eof) throw DbError::NoCurrentRecordError();
    // A null from ODBC may carry a type; it is replaced by an invalid QVariant, which is also what
    // a SQLite NULL gives below.
    if (!d->stmt) return d->query->isNull(index) ? QVariant() : d->query->value(index);
    sqlite3_stmt* stmt = d->stmt;
    switch (sqlite3_column_type(stmt, index)) {
    // The conversion affects Boolean columns: 0 becomes false and 5 becomes true. A whole number
    // in a date column stays a number.
    case SQLITE_INTEGER:
        return SQLiteValues::ConvertSQLiteValue(QVariant(qlonglong(sqlite3_column_int64(stmt, index))),
                                                d->kinds[index]);
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, index));
    case SQLITE_TEXT: {
        // The text is requested before its size, because fetching it may convert the cell to UTF-8
        // and the size must be that of the converted bytes.
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
        const int bytes = sqlite3_column_bytes(stmt, index);
        State::LastText& last = d->lastTexts[std::size_t(index)];
        // Set matters for an empty text in the first row: its 0 bytes equal the empty Bytes, and
        // without the flag the invalid initial Value would be returned instead of an empty string.
        if (last.Set && text && last.Bytes.size() == bytes &&
            std::memcmp(last.Bytes.constData(), text, std::size_t(bytes)) == 0)
            return last.Value;
        const QVariant v(QString::fromUtf8(text, bytes));
        last.Bytes.resize(bytes); // keeps its room
        if (bytes > 0) std::memcpy(last.Bytes.data(), text, std::size_t(bytes));
        // The converted value is what gets stored, so a repeated date is parsed once. Text in a
        // date column that is no valid date comes back as text.
        last.Value = d->kinds[index] == SQLiteValues::ColumnKind::Plain
                         ? v
                         : SQLiteValues::ConvertSQLiteValue(v, d->kinds[index]);
        last.Set = true;
        return last.Value;
    }
    case SQLITE_BLOB: {
        const char* data = static_cast<const char*>(sqlite3_column_blob(stmt, index));
        // QByteArray copies the bytes here; SQLite's pointer does not stay valid past the next
        // step.
        return QVariant(QByteArray(data, sqlite3_column_bytes(stmt, index)));
    }
    default:
        return QVariant();
    }
}
