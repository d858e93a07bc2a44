#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

struct DbSession;

// A database connection opened with a connection text.
//
// SQLite files (and any file with the SQLite header) are opened through
// QSQLITE; Access files (.mdb, .accdb) are read with mdbtools into an
// in-memory SQLite database, so the same SQL runs, and cannot be written;
// other connection texts go to unixODBC through QODBC after translation of
// their ADO forms (see ConnectionString). Failures throw DbError; a driver or
// file that cannot be used gives DbError::UnspecifiedFailure.
class cConnection {
public:
    enum ObjectStateEnum { adStateClosed = 0, adStateOpen = 1 };

    // Asked for the password when a connection text names a user but no
    // password. Receives the connection text without password; returns the
    // password, or nothing when the user cancels (the connection then stays
    // closed without a failure).
    using PasswordPrompt = std::function<std::optional<QString>(const QString& connectionText)>;

    cConnection();
    ~cConnection();
    cConnection(const cConnection&) = delete;
    cConnection& operator=(const cConnection&) = delete;

    // A user name or password given here replaces that of the text.
    void Open(const QString& connectionText, const QString& userID = QString(),
              const QString& password = QString());
    void Close();
    int State() const;

    // The text last opened, without its password.
    QString ConnectionText() const { return m_DisplayText; }

    // True for an Access file, which is read only.
    bool IsReadOnly() const;

    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();

    // Hands a SQLite file named through the SQLite ODBC driver to that driver
    // instead of opening it directly.
    void setForceOdbc(bool force) { m_ForceOdbc = force; }
    bool ForceOdbc() const { return m_ForceOdbc; }

    // The prompt used by every connection; none by default.
    static void setPasswordPrompt(PasswordPrompt prompt);

private:
    friend class cRecordset;
    void OpenFile(const QString& path);
    void OpenOdbc(const QString& odbcText);

    std::shared_ptr<DbSession> m_Session;
    QString m_DisplayText;
    bool m_ForceOdbc = false;
};
