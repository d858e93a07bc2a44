/*
 * Opens and closes database connections through Qt's SQL drivers. Open translates the connection
 * text and passes the result to OpenFile or OpenOdbc, which build a session locally and store it
 * in the object once the database has answered. Failures therefore leave the connection closed.
 * Close takes the session down in a fixed order, and the transaction methods look the database up
 * by the session's name.
 */
#include "platform/cConnection.h"

#include "platform/ConnectionString.h"
#include "platform/DbError.h"
#include "platform/DbSession.h"
#include "platform/IUserInterface.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Qt keeps connections in a registry by name, and adding a second one under a name in use replaces
// the first. The counter keeps the names apart: corvadine_db_1, corvadine_db_2 and so on.
QString NewConnectionName() {
    static quint64 counter = 0;
    return QStringLiteral("corvadine_db_%1").arg(++counter);
}

enum class FileKind { SQLite, Access };

// Content decides before the name does, so a SQLite database called old.mdb is opened as SQLite.
// The Access marks are 15 characters long and start at byte 4. The suffix counts when the header
// matches neither form, as with an empty or unreadable file; whatever remains is taken for SQLite.
FileKind KindOfFile(const QString& path) {
    QFile file(path);
    QByteArray head;
    if (file.open(QIODevice::ReadOnly)) head = file.read(32);
    if (head.startsWith(QByteArrayLiteral("SQLite format 3\0"))) return FileKind::SQLite;
    if (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB") return FileKind::Access;
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(QLatin1String("mdb"), Qt::CaseInsensitive) == 0 ||
        suffix.compare(QLatin1String("accdb"), Qt::CaseInsensitive) == 0)
        return FileKind::Access;
    return FileKind::SQLite;
}

void RequireDriver(const char* driver) {
    if (!QSqlDatabase::isDriverAvailable(QLatin1String(driver)))
        throw DbError(
            DbError::UnspecifiedFailure,
            QStringLiteral("The Qt database driver %1 is not installed.").arg(QLatin1String(driver)));
}

} // namespace

cConnection::cConnection() = default;

cConnection::~cConnection() {
    Close();
}

int cConnection::State() const {
    return m_Session && m_Session->open ? adStateOpen : adStateClosed;
}

bool cConnection::IsReadOnly() const {
    return m_Session && m_Session->ReadOnly();
}

// The old connection is closed first, so it is gone even if the new one fails. The display text is
// set before anything here throws for the new text, so ConnectionText() then names the attempted
// connection. Empty arguments leave the user name and password of the text in force.
void cConnection::Open(const QString& connectionText, const QString& userID, const QString& password) {
    Close();
    m_DisplayText = ConnectionString::StripPassword(connectionText);
    ConnectionString::Translation t = ConnectionString::Translate(connectionText, m_ForceOdbc);
    if (!userID.isEmpty()) t.userID = userID;
    if (!password.isEmpty()) {
        t.password = password;
        t.hasPassword = true;
    }
    switch (t.kind) {
    case ConnectionString::Translation::Kind::Unsupported:
        throw DbError(DbError::UnspecifiedFailure,
                      QStringLiteral("Provider cannot be found. It may not be properly installed. (%1)")
                          .arg(t.provider.isEmpty() ? connectionText : t.provider));
    case ConnectionString::Translation::Kind::File:
        OpenFile(t.path);
        break;
    case ConnectionString::Translation::Kind::Odbc:
        if (t.NeedsPassword()) {
            const std::optional<QString> answer =
                UserInterface().PasswordBox(m_DisplayText, QStringLiteral("Password"));
            // No answer means cancelled. An empty answer is different: it counts as a password and
            // the login goes ahead.
            if (!answer) return;
            t.password = *answer;
            t.hasPassword = true;
        }
        OpenOdbc(t.OdbcWithLogin());
        break;
    }
}

void cConnection::OpenFile(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        throw DbError(DbError::UnspecifiedFailure, QStringLiteral("Could not find file '%1'.").arg(path));
    RequireDriver("QSQLITE");
    auto session = std::make_shared<DbSession>();
    session->connectionName = NewConnectionName();
    const FileKind kind = KindOfFile(path);
    // The reader is made before a Qt connection is registered, so an exception from it would leave
    // no name behind in the registry. The SQLite database opened below is then an empty one in
    // memory.
    if (kind == FileKind::Access) {
        session->backend = DbSession::Backend::Access;
        session->access = std::make_unique<AccessReader>(path);
    }
    bool ok;
    QString error;
    {
        // The block ends the lives of db and the probe query before removeDatabase() runs, since
        // Qt requires that nothing still uses a connection being removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), session->connectionName);
        db.setDatabaseName(kind == FileKind::Access ? QStringLiteral(":memory:") : path);
        ok = db.open();
        if (ok) {
            // SQLite opens a file without reading it, so open() also succeeds on a file that is no
            // database. Counting the schema rows forces the first read and brings the failure out
            // here.
            QSqlQuery probe(db);
            ok = probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        }
        if (!ok) error = db.lastError().text();
        if (!ok) db.close();
    }
    if (!ok) {
        QSqlDatabase::removeDatabase(session->connectionName);
        throw DbError(DbError::UnspecifiedFailure,
                      QStringLiteral("Unrecognized database format '%1'. %2").arg(path, error).trimmed());
    }
    session->open = true;
    m_Session = std::move(session);
}

void cConnection::OpenOdbc(const QString& odbcText) {
    RequireDriver("QODBC");
    auto session = std::make_shared<DbSession>();
    session->backend = DbSession::Backend::Odbc;
    session->connectionName = NewConnectionName();
    bool ok;
    QString error;
    {
        // Scoped as in OpenFile, so that db is gone before the connection is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), session->connectionName);
        db.setDatabaseName(odbcText);
        ok = db.open();
        if (!ok) error = db.lastError().text();
    }
    if (!ok) {
        QSqlDatabase::removeDatabase(session->connectionName);
        throw DbError(DbError::UnspecifiedFailure, error);
    }
    session->open = true;
    m_Session = std::move(session);
}

// The session is shared, so other holders may keep it after this object lets go; clearing the open
// flag tells them that it is closed. Prepared statements go before the database they belong to,
// and the inner block releases db before the name is removed. Calling this on a closed connection
// does nothing.
void cConnection::Close() {
    if (!m_Session) return;
    if (m_Session->open) {
        m_Session->open = false;
        m_Session->statements.clear();
        m_Session->access.reset();
        {
            QSqlDatabase db = m_Session->Database();
            if (db.isOpen()) db.close();
        }
        QSqlDatabase::removeDatabase(m_Session->connectionName);
    }
    m_Session.reset();
}

// The State() check also covers a missing session, so m_Session can be used after it. The other
// two transaction methods rely on the same check.
void cConnection::BeginTrans() {
    if (State() != adStateOpen) throw DbError::ObjectClosedError();
    QSqlDatabase db = m_Session->Database();
    if (!db.transaction()) throw DbError(DbError::CommandFailed, db.lastError().text());
}

void cConnection::CommitTrans() {
    if (State() != adStateOpen) throw DbError::ObjectClosedError();
    QSqlDatabase db = m_Session->Database();
    if (!db.commit()) throw DbError(DbError::CommandFailed, db.lastError().text());
}

void cConnection::RollbackTrans() {
    if (State() != adStateOpen) throw DbError::ObjectClosedError();
    QSqlDatabase db = m_Session->Database();
    if (!db.rollback()) throw DbError(DbError::CommandFailed, db.lastError().text());
}
