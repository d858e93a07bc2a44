/*
 * Turns an ADO or ODBC connection text into a Translation that names either a file to open or an
 * ODBC string. Parse splits the text into keywords, Value looks them up, and Translate picks the
 * route by provider, driver, DSN or data source, leaving the ODBC text to TranslateSqlServer or
 * TranslateOdbc. User and password are held apart from that text until OdbcWithLogin appends them.
 * StripPassword uses the same parser but puts the items back together as they were written.
 */
#include "platform/ConnectionString.h"

#include <QFileInfo>

namespace ConnectionString {

namespace {

bool IsOneOf(const QString& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool IsPasswordKeyword(const QString& name) {
    return IsOneOf(name, {"Password", "PWD", "Jet OLEDB:Database Password"});
}

bool IsTrue(const QString& value) {
    return IsOneOf(value.trimmed(), {"SSPI", "true", "yes"});
}

// The outer pair goes first, then doubled closing braces become single: {a}}b} gives a}b.
QString WithoutBraces(QString value) {
    value = value.trimmed();
    if (value.startsWith(u'{') && value.endsWith(u'}'))
        value = value.mid(1, value.size() - 2).replace(QStringLiteral("}}"), QStringLiteral("}"));
    return value;
}

// The driver name is braced whether or not it needs it; other values get braces only when
// OdbcValue finds a reason.
void Append(QString& odbc, const QString& name, const QString& value) {
    if (!odbc.isEmpty()) odbc += u';';
    if (name.compare(QLatin1String("DRIVER"), Qt::CaseInsensitive) == 0)
        odbc += name + QStringLiteral("={") +
                QString(value).replace(QStringLiteral("}"), QStringLiteral("}}")) + u'}';
    else
        odbc += name + u'=' + OdbcValue(value);
}

// SQL Server through FreeTDS: the ADO and Windows ODBC names of server,
// database and login mapped to FreeTDS's.
void TranslateSqlServer(const QList<Keyword>& keywords, Translation& t) {
    t.kind = Translation::Kind::Odbc;
    QString server =
        Value(keywords, {"Data Source", "Server", "Address", "Addr", "Network Address"}).trimmed();
    // The protocol prefix and the port are split off, as the port has its own keyword here:
    // "tcp:db1,1500" gives SERVER=db1 and PORT=1500.
    if (server.startsWith(QLatin1String("tcp:"), Qt::CaseInsensitive)) server = server.mid(4);
    QString port;
    const int comma = server.indexOf(u',');
    if (comma >= 0) {
        port = server.mid(comma + 1).trimmed();
        server = server.left(comma).trimmed();
    }
    // Both spellings mean this computer. The test comes after the port is cut off, so ".,1500" is
    // recognised too.
    if (server == QLatin1String(".") || server.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0)
        server = QStringLiteral("localhost");
    QString odbc;
    Append(odbc, QStringLiteral("DRIVER"), QLatin1String(SqlServerOdbcDriver));
    Append(odbc, QStringLiteral("SERVER"), server);
    if (!port.isEmpty()) Append(odbc, QStringLiteral("PORT"), port);
    const QString database = Value(keywords, {"Initial Catalog", "Database"});
    if (!database.isEmpty()) Append(odbc, QStringLiteral("DATABASE"), database);
    const QString app = Value(keywords, {"Application Name", "APP"});
    if (!app.isEmpty()) Append(odbc, QStringLiteral("APP"), app);
    const QString wsid = Value(keywords, {"Workstation ID", "WSID"});
    if (!wsid.isEmpty()) Append(odbc, QStringLiteral("WSID"), wsid);
    // Either keyword is enough, and SSPI, true and yes count alike; the output always uses the one
    // form Trusted_Connection=Yes.
    t.integratedLogin =
        IsTrue(Value(keywords, {"Integrated Security"})) || IsTrue(Value(keywords, {"Trusted_Connection"}));
    if (t.integratedLogin) Append(odbc, QStringLiteral("Trusted_Connection"), QStringLiteral("Yes"));
    t.odbc = odbc;
}

// Any other ODBC text: passed on as written, without its login keywords.
void TranslateOdbc(const QList<Keyword>& keywords, Translation& t) {
    t.kind = Translation::Kind::Odbc;
    QString odbc;
    // The order of the keywords is kept. Provider and Extended Properties are dropped as well,
    // since they are ADO keywords and mean nothing to an ODBC driver.
    for (const Keyword& k : keywords) {
        if (IsOneOf(k.name, {"UID", "User ID", "PWD", "Password", "Provider", "Extended Properties"}))
            continue;
        Append(odbc, k.name, k.value);
    }
    t.odbc = odbc;
}

// Accepts the plain name, any Native Client version and names such as "ODBC Driver 17 for SQL
// Server"; a match sends the text through FreeTDS instead of the named driver.
bool IsSqlServerDriver(const QString& driver) {
    return driver.compare(QLatin1String("SQL Server"), Qt::CaseInsensitive) == 0 ||
           driver.startsWith(QLatin1String("SQL Server Native Client"), Qt::CaseInsensitive) ||
           (driver.startsWith(QLatin1String("ODBC Driver"), Qt::CaseInsensitive) &&
            driver.endsWith(QLatin1String("for SQL Server"), Qt::CaseInsensitive));
}

} // namespace

// Each item is read as name, "=", value, where a value in quotes or braces may contain semicolons.
// Names are trimmed, items without a name are dropped, and repeated names are all kept in their
// order.
QList<Keyword> Parse(const QString& text) {
    QList<Keyword> keywords;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype start = i;
        const qsizetype eq = text.indexOf(u'=', i);
        const qsizetype semi = text.indexOf(u';', i);
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            // An item without "=": skipped.
            i = semi < 0 ? n : semi + 1;
            continue;
        }
        Keyword k;
        k.name = text.mid(i, eq - i).trimmed();
        i = eq + 1;
        while (i < n && text[i] == u' ')
            ++i;
        QString value;
        if (i < n && (text[i] == u'"' || text[i] == u'\'' || text[i] == u'{')) {
            const QChar close = text[i] == u'{' ? u'}' : text[i];
            const bool braces = text[i] == u'{';
            // Quotes are dropped here, but braces stay in the value for WithoutBraces to remove.
            // For the same reason a doubled closing brace is copied as two characters, while a
            // doubled quote is copied as one.
            if (braces) value += text[i];
            ++i;
            while (i < n) {
                if (text[i] == close) {
                    if (i + 1 < n && text[i + 1] == close) {
                        value += close;
                        if (braces) value += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            if (braces) value += u'}';
            // Text between the closing mark and the next semicolon is left out of the value but
            // stays in raw.
            while (i < n && text[i] != u';')
                ++i;
        } else {
            const qsizetype end = text.indexOf(u';', i);
            value = text.mid(i, (end < 0 ? n : end) - i).trimmed();
            i = end < 0 ? n : end;
        }
        k.value = WithoutBraces(value);
        // Keeps the item as written, quoting included and without its semicolon, so StripPassword
        // need not quote it again.
        k.raw = text.mid(start, i - start);
        if (i < n && text[i] == u';') ++i;
        if (!k.name.isEmpty()) keywords.append(k);
    }
    return keywords;
}

// The order of the text decides, not the order of names: "Server=a;Data Source=b" yields a even
// when "Data Source" is listed first. A missing keyword gives an empty string, so callers cannot
// tell it from an empty value.
QString Value(const QList<Keyword>& keywords, std::initializer_list<const char*> names) {
    for (const Keyword& k : keywords)
        if (IsOneOf(k.name, names)) return k.value;
    return QString();
}

// A text without "=", or the path of an existing file, is a path.
static bool IsPath(const QString& text) {
    return !text.contains(u'=') || QFileInfo(text).isFile();
}

// A path comes back unchanged. Otherwise "UID=u;PWD=p;DSN=d" becomes "UID=u;DSN=d"; items that
// Parse skips are lost as well.
QString StripPassword(const QString& connectionText) {
    if (IsPath(connectionText)) return connectionText;
    QStringList kept;
    for (const Keyword& k : Parse(connectionText))
        if (!IsPasswordKeyword(k.name)) kept.append(k.raw.trimmed());
    return kept.join(u';');
}

QString OdbcValue(const QString& value) {
    const bool needsBraces = value.contains(u';') || value.contains(u'{') || value.contains(u'}') ||
                             value.contains(u'=') || value.startsWith(u' ') || value.endsWith(u' ');
    if (!needsBraces) return value;
    // Closing braces are doubled before wrapping, so that the first single one ends the value:
    // "a;b}" becomes "{a;b}}}".
    QString v = value;
    v.replace(QStringLiteral("}"), QStringLiteral("}}"));
    return u'{' + v + u'}';
}

QString Translation::OdbcWithLogin() const {
    QString s = odbc;
    if (!userID.isEmpty()) Append(s, QStringLiteral("UID"), userID);
    // Tests the flag, not the text, so a password given as empty is still written as "PWD=".
    if (hasPassword) Append(s, QStringLiteral("PWD"), password);
    return s;
}

// The checks run from the most to the least specific, and the first match decides. A provider wins
// over a driver. An unknown provider returns with only the provider name and the login filled in.
Translation Translate(const QString& connectionText, bool forceOdbc) {
    Translation t;
    if (IsPath(connectionText)) {
        t.kind = Translation::Kind::File;
        t.path = connectionText.trimmed();
        return t;
    }
    const QList<Keyword> keywords = Parse(connectionText);
    t.userID = Value(keywords, {"User ID", "UID"});
    // A loop instead of Value, because hasPassword must tell an empty password from a missing one.
    for (const Keyword& k : keywords)
        if (IsOneOf(k.name, {"Password", "PWD"})) {
            t.password = k.value;
            t.hasPassword = true;
            break;
        }

    const QString provider = Value(keywords, {"Provider"}).trimmed();
    const QString driver = Value(keywords, {"Driver"}).trimmed();
    if (!provider.isEmpty()) {
        t.provider = provider;
        if (provider.startsWith(QLatin1String("Microsoft.ACE.OLEDB"), Qt::CaseInsensitive) ||
            provider.startsWith(QLatin1String("Microsoft.Jet.OLEDB"), Qt::CaseInsensitive)) {
            t.kind = Translation::Kind::File;
            t.path = Value(keywords, {"Data Source"});
        } else if (provider.startsWith(QLatin1String("SQLOLEDB"), Qt::CaseInsensitive) ||
                   provider.startsWith(QLatin1String("SQLNCLI"), Qt::CaseInsensitive) ||
                   provider.startsWith(QLatin1String("MSOLEDBSQL"), Qt::CaseInsensitive)) {
            TranslateSqlServer(keywords, t);
        } else if (provider.startsWith(QLatin1String("MSDASQL"), Qt::CaseInsensitive)) {
            // The inner items come first, so Value prefers them to outer keywords of the same
            // name.
            QList<Keyword> inner = Parse(Value(keywords, {"Extended Properties"}));
            for (const Keyword& k : keywords)
                if (!IsOneOf(k.name, {"Provider", "Extended Properties"})) inner.append(k);
            // With no driver or DSN given, the ADO data source is the name of an ODBC data source.
            // It is moved to DSN and its old item removed, so that it does not reach the driver
            // twice.
            if (Value(inner, {"Driver", "DSN", "FILEDSN"}).isEmpty()) {
                const QString dsn = Value(keywords, {"Data Source"});
                inner.erase(std::remove_if(inner.begin(), inner.end(),
                                           [](const Keyword& k) { return IsOneOf(k.name, {"Data Source"}); }),
                            inner.end());
                inner.prepend(Keyword{QStringLiteral("DSN"), dsn, QString()});
            }
            const QString innerDriver = Value(inner, {"Driver"});
            if (IsSqlServerDriver(innerDriver))
                TranslateSqlServer(inner, t);
            else
                TranslateOdbc(inner, t);
        }
        return t;
    }
    if (!driver.isEmpty()) {
        t.provider = driver;
        // With forceOdbc, SQLite and Access driver texts skip the file route and reach
        // TranslateOdbc as ordinary ODBC strings.
        if (driver.compare(QLatin1String(SQLiteOdbcDriver), Qt::CaseInsensitive) == 0 && !forceOdbc) {
            t.kind = Translation::Kind::File;
            t.path = Value(keywords, {"Database"});
        } else if (driver.startsWith(QLatin1String("Microsoft Access Driver"), Qt::CaseInsensitive) &&
                   !forceOdbc) {
            t.kind = Translation::Kind::File;
            t.path = Value(keywords, {"DBQ"});
        } else if (IsSqlServerDriver(driver)) {
            TranslateSqlServer(keywords, t);
        } else {
            TranslateOdbc(keywords, t);
        }
        return t;
    }
    if (!Value(keywords, {"DSN", "FILEDSN"}).isEmpty()) {
        TranslateOdbc(keywords, t);
        return t;
    }
    // "Data Source=" alone: a file when it names one, else an ODBC data source.
    const QString source = Value(keywords, {"Data Source"});
    if (!source.isEmpty() && QFileInfo(source).isFile()) {
        t.kind = Translation::Kind::File;
        t.path = source;
        return t;
    }
    if (!source.isEmpty()) {
        // The source name is put in front as DSN, and the other keywords follow in their order.
        QList<Keyword> rest{Keyword{QStringLiteral("DSN"), source, QString()}};
        for (const Keyword& k : keywords)
            if (!IsOneOf(k.name, {"Data Source"})) rest.append(k);
        TranslateOdbc(rest, t);
    }
    return t;
}

} // namespace ConnectionString
