#pragma once

#include <QDialog>

class QLineEdit;

// Edits a database connection string: the raw text, or the driver, server,
// database and user fields that compose it. No password is kept.
class frmConnectionString : public QDialog {
    Q_OBJECT
public:
    explicit frmConnectionString(const QString& connection, QWidget* parent = nullptr);

    // The connection string as edited, without password keywords.
    QString Connection() const;

    // "DRIVER={...};SERVER=...;DATABASE=...;UID=..." of the non-empty fields.
    static QString Compose(const QString& driver, const QString& server, const QString& database,
                           const QString& user);

    QLineEdit* txtRaw() const { return m_Raw; }
    QLineEdit* txtDriver() const { return m_Driver; }
    QLineEdit* txtServer() const { return m_Server; }
    QLineEdit* txtDatabase() const { return m_Database; }
    QLineEdit* txtUser() const { return m_User; }

private:
    void FieldsChanged();
    void RawChanged();

    QLineEdit* m_Raw = nullptr;
    QLineEdit* m_Driver = nullptr;
    QLineEdit* m_Server = nullptr;
    QLineEdit* m_Database = nullptr;
    QLineEdit* m_User = nullptr;
    bool m_Updating = false;
};
