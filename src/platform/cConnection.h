#pragma once

#include <QString>
#include <memory>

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

    cConnection();
    ~cConnection();
    cConnection(const cConnection&) = delete;
    cConnection& operator=(const cConnection&) = delete;

    // A user name or password given here replaces that of the text. A text
    // that names a user but no password asks for it through the user
    // interface, showing the text without password; when the user cancels
    // (or no user interface is installed) the connection stays closed
    // without a failure.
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

private:
    friend class cRecordset;
    friend class cRecordStream;
    void OpenFile(const QString& path);
    void OpenOdbc(const QString& odbcText);

    std::shared_ptr<DbSession> m_Session;
    QString m_DisplayText;
    bool m_ForceOdbc = false;
};
