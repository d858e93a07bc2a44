/*
 * Copies user tables of an Access file into a SQLite database on demand. The constructor opens the
 * file and lists its tables in m_Tables; LoadTablesUsedBy scans a statement for words that match
 * this list and hands them to LoadTable, which creates the table and inserts its rows in one
 * transaction. m_Loaded records finished tables, so each is copied once per reader, whichever
 * target is passed. Failures are thrown as DbError.
 */
#include "platform/AccessReader.h"

#include "platform/DbError.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QtEndian>

#include <cstring>
#include <mdbtools.h>
#include <vector>

namespace {

// Memo texts up to 64K characters of up to four UTF-8 bytes each.
constexpr size_t BindSize = 65536 * 4 + 16;

MdbHandle* Handle(void* p) {
    return static_cast<MdbHandle*>(p);
}

// Doubling inner quotes keeps the name one SQL identifier: a"b becomes "a""b".
QString QuoteName(const QString& name) {
    QString n = name;
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

// The NOCASE collation sits on the column itself, so comparisons in later statements ignore case
// without being rewritten. Types not listed here are stored as text.
QString DeclaredType(int type) {
    switch (type) {
    case MDB_BOOL:
        return QStringLiteral("BOOLEAN");
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_COMPLEX:
        return QStringLiteral("INTEGER");
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
        return QStringLiteral("REAL");
    case MDB_DATETIME:
        return QStringLiteral("DATETIME");
    case MDB_BINARY:
    case MDB_OLE:
        return QStringLiteral("BLOB");
    default:
        return QStringLiteral("TEXT COLLATE NOCASE");
    }
}

// Access dates count days from 30 December 1899; the fraction is the time of
// day, also for days before that date.
QString DateText(double serial) {
    // Truncating toward zero keeps the fraction a forward time of day before the base date too:
    // -1.25 gives day -1 and 0.25 of a day, that is 1899-12-29 06:00:00.
    const double days = std::trunc(serial);
    qint64 ms = std::llround(std::fabs(serial - days) * 86400000.0);
    QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
    // Rounding can yield a full 86400000 ms, which is no valid QTime. For example, 1.9999999999
    // becomes 1900-01-01 00:00:00.
    if (ms >= 86400000) {
        ms -= 86400000;
        date = date.addDays(serial < 0 ? -1 : 1);
    }
    const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
    return date.toString(QStringLiteral("yyyy-MM-dd")) + u' ' +
           time.toString(time.msec() ? QStringLiteral("hh:mm:ss.zzz") : QStringLiteral("hh:mm:ss"));
}

} // namespace

AccessReader::AccessReader(const QString& path) {
    MdbHandle* mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!mdb)
        throw DbError(DbError::UnspecifiedFailure,
                      QStringLiteral("Unrecognized database format '%1'.").arg(path));
    m_Mdb = mdb;
    // Must equal the size of the buffers that LoadTable binds, since mdbtools writes up to this
    // many bytes into them.
    mdb_set_bind_size(mdb, BindSize);
    if (!mdb_read_catalog(mdb, MDB_TABLE)) {
        // The destructor does not run when a constructor throws, so the handle is closed here.
        mdb_close(mdb);
        m_Mdb = nullptr;
        throw DbError(DbError::UnspecifiedFailure,
                      QStringLiteral("Unrecognized database format '%1'.").arg(path));
    }
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry)) continue;
        const QString name = QString::fromUtf8(entry->object_name);
        m_Tables.insert(name.toCaseFolded(), name);
    }
}

AccessReader::~AccessReader() {
    if (m_Mdb) mdb_close(Handle(m_Mdb));
}

// This is a word scan, not an SQL parser: a column or alias that shares a table's name also causes
// that table to be copied, which costs time but does not change the statement. A table name with a
// blank in it is found only when it is bracketed or quoted.
void AccessReader::LoadTablesUsedBy(const QString& sql, QSqlDatabase& target) {
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto consider = [&](const QString& name) {
        const QString key = name.toCaseFolded();
        if (m_Tables.contains(key) && !m_Loaded.contains(key)) LoadTable(name, target);
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'') {
            // A text literal: skipped, quotes inside doubled.
            ++i;
            while (i < n) {
                if (sql[i] == u'\'') {
                    // A doubled quote stays inside the literal, so in 'O''Brien' the scan goes on
                    // to the last quote.
                    if (i + 1 < n && sql[i + 1] == u'\'') {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (c == u'[' || c == u'"' || c == u'`') {
            const QChar close = c == u'[' ? u']' : c;
            const qsizetype end = sql.indexOf(close, i + 1);
            // Without a closing mark the rest cannot be split into names, so the scan ends.
            if (end < 0) break;
            consider(sql.mid(i + 1, end - i - 1));
            i = end + 1;
        } else if (c.isLetterOrNumber() || c == u'_') {
            qsizetype end = i;
            while (end < n && (sql[end].isLetterOrNumber() || sql[end] == u'_'))
                ++end;
            consider(sql.mid(i, end - i));
            i = end;
        } else {
            ++i;
        }
    }
}

void AccessReader::LoadTable(const QString& name, QSqlDatabase& target) {
    const QString key = name.toCaseFolded();
    const QString tableName = m_Tables.value(key);
    // An unknown name returns silently, just like a table already copied; the caller gets no error
    // here.
    if (tableName.isEmpty() || m_Loaded.contains(key)) return;
    MdbHandle* mdb = Handle(m_Mdb);
    QByteArray nameBytes = tableName.toUtf8();
    MdbTableDef* table = mdb_read_table_by_name(mdb, nameBytes.data(), MDB_TABLE);
    if (!table)
        throw DbError(DbError::CommandFailed, QStringLiteral("Cannot read the table '%1'.").arg(tableName));
    // Frees the table definition on every way out, including the throws below.
    struct Cleanup {
        MdbTableDef* t;
        ~Cleanup() { mdb_free_tabledef(t); }
    } cleanup{table};
    mdb_read_columns(table);
    mdb_rewind_table(table);

    const unsigned columnCount = table->num_cols;
    // Each column has its own buffer of 262160 bytes, so 40 columns take about 10 MB during the
    // copy. The vectors must not be resized after binding, because mdbtools keeps pointers to the
    // buffers and lengths.
    std::vector<std::vector<char>> bound(columnCount, std::vector<char>(BindSize));
    std::vector<int> lengths(columnCount, 0);
    QStringList definitions;
    for (unsigned c = 0; c < columnCount; ++c) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
        // mdbtools counts bound columns from 1, while the column array counts from 0.
        mdb_bind_column(table, static_cast<int>(c) + 1, bound[c].data(), &lengths[c]);
        definitions.append(QuoteName(QString::fromUtf8(col->name)) + u' ' + DeclaredType(col->col_type));
    }

    // The table and its rows go in together or not at all.
    target.transaction();
    // Rolls back unless done is set, so a throw or a failed commit leaves no half-filled table.
    // The query is declared later and is therefore destroyed before the rollback runs.
    struct Rollback {
        QSqlDatabase& db;
        bool done = false;
        ~Rollback() {
            if (!done) db.rollback();
        }
    } rollback{target};
    QSqlQuery query(target);
    if (!query.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(QuoteName(tableName), definitions.join(u','))))
        throw DbError(DbError::CommandFailed, query.lastError().text());
    QStringList marks;
    for (unsigned c = 0; c < columnCount; ++c)
        marks.append(QStringLiteral("?"));
    if (!query.prepare(
            QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(QuoteName(tableName), marks.join(u','))))
        throw DbError(DbError::CommandFailed, query.lastError().text());

    while (mdb_fetch_row(table)) {
        for (unsigned c = 0; c < columnCount; ++c) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
            const char* text = bound[c].data();
            const int len = lengths[c];
            QVariant value;
            // A yes/no column becomes 1 or 0 and is not stored as NULL, even when its length is 0.
            if (col->col_type == MDB_BOOL) {
                value = len > 0 && std::strcmp(text, "0") != 0 ? 1 : 0;
            } else if (len > 0) {
                switch (col->col_type) {
                case MDB_BYTE:
                case MDB_INT:
                case MDB_LONGINT:
                case MDB_COMPLEX:
                    value = QByteArray(text, len).toLongLong();
                    break;
                case MDB_MONEY: {
                    // Currency is a 64-bit integer in ten-thousandths: raw 123456 becomes 12.3456.
                    // It is read from the page buffer, not from the bound text, and with memcpy
                    // because the offset may be unaligned. The buffer holds the current row only
                    // until the next fetch.
                    qint64 raw;
                    std::memcpy(&raw, mdb->pg_buf + col->cur_value_start, sizeof raw);
                    value = static_cast<double>(qFromLittleEndian(raw)) / 10000.0;
                    break;
                }
                case MDB_FLOAT:
                    value = static_cast<double>(mdb_get_single(mdb->pg_buf, col->cur_value_start));
                    break;
                case MDB_DOUBLE:
                    value = mdb_get_double(mdb->pg_buf, col->cur_value_start);
                    break;
                case MDB_NUMERIC:
                    value = QString::fromLatin1(text, len).toDouble();
                    break;
                case MDB_DATETIME:
                    value = DateText(mdb_get_double(mdb->pg_buf, col->cur_value_start));
                    break;
                case MDB_BINARY:
                    value = QByteArray(text, len);
                    break;
                case MDB_OLE: {
                    size_t size = 0;
                    // The returned block belongs to the caller: QByteArray copies it before it is
                    // freed.
                    void* data = mdb_ole_read_full(mdb, col, &size);
                    value = data ? QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(size))
                                 : QByteArray();
                    free(data);
                    break;
                }
                default:
                    value = QString::fromUtf8(text, len);
                    break;
                }
            }
            // Every parameter is bound anew for each row, NULLs included, so no value carries over
            // from the row before.
            query.bindValue(static_cast<int>(c), value);
        }
        if (!query.exec()) throw DbError(DbError::CommandFailed, query.lastError().text());
    }
    if (!target.commit()) throw DbError(DbError::CommandFailed, target.lastError().text());
    rollback.done = true;
    // Set only after the commit, so a table whose copy failed can be tried again.
    m_Loaded.insert(key);
}
