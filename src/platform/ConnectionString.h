#pragma once

#include <QList>
#include <QString>
#include <initializer_list>

// Connection texts as the adapters and the settings hold them (ADO forms such
// as "Provider=...;Data Source=...", or ODBC forms with DRIVER=) and their
// translation to what the database layer opens here: a database file read
// by the layer itself, or an ODBC connection string for unixODBC.
namespace ConnectionString {

// One "name=value" item of a connection text. Raw is the item as written.
struct Keyword {
    QString name;
    QString value;
    QString raw;
};

// Splits a connection text at ";" outside quotes ("..." or '...') and braces.
QList<Keyword> Parse(const QString& text);

// The value of the first keyword with one of the names (ignoring case), or an
// empty text.
QString Value(const QList<Keyword>& keywords, std::initializer_list<const char*> names);

// The text without its password keywords (Password, PWD, Jet OLEDB:Database
// Password), for storing in the settings and for showing; everything else as
// written.
QString StripPassword(const QString& connectionText);

// An ODBC attribute value, in braces when it needs them (closing braces inside
// doubled).
QString OdbcValue(const QString& value);

struct Translation {
    enum class Kind {
        File,       // a database file that the layer opens itself (SQLite or Access)
        Odbc,       // an ODBC connection string
        Unsupported // a provider that has no counterpart here
    };
    Kind kind = Kind::Unsupported;
    QString path;   // Kind::File
    QString odbc;   // Kind::Odbc, without UID and PWD
    QString userID; // user name of the text, if any
    QString password;
    bool hasPassword = false;
    bool integratedLogin = false;
    QString provider; // the provider or driver named, for messages

    // A user name is given but no password and no integrated login.
    bool NeedsPassword() const {
        return kind == Kind::Odbc && !userID.isEmpty() && !hasPassword && !integratedLogin;
    }
    // The ODBC string with the user name and password added.
    QString OdbcWithLogin() const;
};

// The ODBC driver that serves SQL Server connection texts.
inline constexpr const char* SqlServerOdbcDriver = "FreeTDS";
// The SQLite ODBC driver of the connection texts for SQLite files.
inline constexpr const char* SQLiteOdbcDriver = "SQLite3 ODBC Driver";

// Translates a connection text. A text without "=", or that names an
// existing file, is the path of a file.
// With forceOdbc, files named through an ODBC driver of their own are left to
// that driver instead of being opened by the layer.
Translation Translate(const QString& connectionText, bool forceOdbc = false);

} // namespace ConnectionString
