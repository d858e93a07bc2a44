/*
 * Edits a connection string in two linked forms, as raw text and as four separate fields. The
 * constructor fills the raw text and parses it into the fields. After that, an edit of the raw
 * text refills the fields, and an edit of a field rebuilds the raw text from the four fields
 * alone. The raw text is what counts in the end: Connection reads it and not the fields.
 */
#include "app/frmConnectionString.h"

#include "model/mGlobals.h"
#include "platform/ConnectionString.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

frmConnectionString::frmConnectionString(const QString& connection, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmConnectionString"));
    setWindowTitle(ApplicationTitle);
    const auto field = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        return edit;
    };
    m_Raw = field("txtRaw");
    m_Driver = field("txtDriver");
    m_Server = field("txtServer");
    m_Database = field("txtDatabase");
    m_User = field("txtUser");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Connection string"), m_Raw);
    form->addRow(QStringLiteral("Driver"), m_Driver);
    form->addRow(QStringLiteral("Server"), m_Server);
    form->addRow(QStringLiteral("Database"), m_Database);
    form->addRow(QStringLiteral("User name"), m_User);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    m_Raw->setText(ConnectionString::StripPassword(connection));
    RawChanged();
    // textEdited fires for typing but not for setText, so filling one side from code does not call
    // back into the other. m_Updating guards the same rule should a handler be entered while an
    // update is running.
    connect(m_Raw, &QLineEdit::textEdited, this, [this] { RawChanged(); });
    for (QLineEdit* edit : {m_Driver, m_Server, m_Database, m_User})
        connect(edit, &QLineEdit::textEdited, this, [this] { FieldsChanged(); });
}

QString frmConnectionString::Compose(const QString& driver, const QString& server, const QString& database,
                                     const QString& user) {
    QStringList items;
    // A closing brace would end the braced driver name early, so it is doubled: a driver A}B
    // becomes DRIVER={A}}B}. A field holding blanks alone adds no item.
    if (!driver.trimmed().isEmpty())
        items << QStringLiteral("DRIVER={") + driver.trimmed().replace(u'}', QStringLiteral("}}")) + u'}';
    if (!server.trimmed().isEmpty())
        items << QStringLiteral("SERVER=") + ConnectionString::OdbcValue(server.trimmed());
    if (!database.trimmed().isEmpty())
        items << QStringLiteral("DATABASE=") + ConnectionString::OdbcValue(database.trimmed());
    if (!user.trimmed().isEmpty())
        items << QStringLiteral("UID=") + ConnectionString::OdbcValue(user.trimmed());
    return items.join(u';');
}

QString frmConnectionString::Connection() const {
    return ConnectionString::StripPassword(m_Raw->text().trimmed());
}

void frmConnectionString::FieldsChanged() {
    if (m_Updating) return;
    m_Updating = true;
    m_Raw->setText(Compose(m_Driver->text(), m_Server->text(), m_Database->text(), m_User->text()));
    m_Updating = false;
}

void frmConnectionString::RawChanged() {
    if (m_Updating) return;
    m_Updating = true;
    const QList<ConnectionString::Keyword> keywords = ConnectionString::Parse(m_Raw->text());
    // Both the ODBC and the OLE DB spelling of a keyword are looked up, but Compose writes the
    // ODBC one: "Data Source=A" shows A as the server, and editing a field then turns it into a
    // SERVER item.
    m_Driver->setText(ConnectionString::Value(keywords, {"DRIVER", "Provider"}).trimmed());
    m_Server->setText(ConnectionString::Value(keywords, {"SERVER", "Data Source"}));
    m_Database->setText(ConnectionString::Value(keywords, {"DATABASE", "Initial Catalog"}));
    m_User->setText(ConnectionString::Value(keywords, {"UID", "User ID"}));
    m_Updating = false;
}
