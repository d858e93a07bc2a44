/*
 * Shapes text for fixed-width fields, XML and CSV, and asks the system for the computer, the user,
 * a new UUID and the locale's decimal sign. Both XML escapers first blank what they do not accept
 * and then share Entities; the padding and NUL-cutting functions share TrimBlanks. No state is
 * kept between calls. TrimBlanks returns a view into its argument, so the text behind it must
 * outlive the result.
 */
#include "model/mString.h"

#include "model/mConvert.h"
#include "model/mFile.h"

#include <QLocale>
#include <QSysInfo>
#include <QUuid>
#include <pwd.h>
#include <unistd.h>

namespace mString {

QString ComputerName() {
    return TrimAtNull(QSysInfo::machineHostName().left(15));
}

QString UserName() {
    // The entry belongs to the C library and a later lookup may overwrite it, so the name is
    // copied at once.
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
        return TrimAtNull(QString::fromLocal8Bit(pw->pw_name));
    return TrimAtNull(qEnvironmentVariable("USER"));
}

QString NewUUIDString(const QString& removeChars) {
    QString id = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    for (QChar c : removeChars)
        id.remove(c);
    return id;
}

QString PadLeft(const QString& text, int width, QChar fill) {
    const QString trimmed = TrimBlanks(text).toString();
    // At width 5 the text "  42 " trims to 2 characters and gets 3 fill characters in front.
    if (trimmed.size() < width) return QString(width - trimmed.size(), fill) + trimmed;
    return text.right(width);
}

QString PadRight(const QString& text, int width, QChar fill) {
    const QString trimmed = TrimBlanks(text).toString();
    if (trimmed.size() < width) return trimmed + QString(width - trimmed.size(), fill);
    return text.left(width);
}

QString ToPrintableAscii(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        // Each half of a surrogate pair becomes its own "?", so the length of the text stays the
        // same.
        int code = c.isSurrogate() ? '?' : mConvert::Windows1252Code(c.unicode());
        if (code < 0) code = '?';
        out += (code < 32 || code > 127) ? QChar(u' ') : QChar(char16_t(code));
    }
    return out;
}

namespace {

QString Entities(QString out) {
    // The ampersand goes first; otherwise "<" would turn into "&lt;" and then into "&amp;lt;".
    out.replace(u'&', QStringLiteral("&amp;"));
    out.replace(u'>', QStringLiteral("&gt;"));
    out.replace(u'<', QStringLiteral("&lt;"));
    out.replace(u'"', QStringLiteral("&quot;"));
    return out;
}

} // namespace

QString XmlEscape(const QString& value) {
    return Entities(ToPrintableAscii(value));
}

QString ToXmlChars(const QString& value) {
    QString out = value;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < out.size() && QChar::isLowSurrogate(out[i + 1].unicode())) {
            ++i; // a whole pair
            continue;
        }
        if (c < 32 || QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF) out[i] = u' ';
    }
    return out;
}

QString XmlEscapeText(const QString& value) {
    return Entities(ToXmlChars(value));
}

QString NumericChars(const QString& text) {
    QString out;
    for (QChar c : text)
        if ((c >= u'0' && c <= u'9') || c == u'.') out += c;
    return out;
}

QString KeepChars(QStringView text, QStringView allowed, Qt::CaseSensitivity cs) {
    QString out;
    for (QChar c : text)
        if (allowed.contains(c, cs)) out += c;
    return out;
}

QString ReplaceChars(const QString& text, const QString& chars, const QString& replacement) {
    QString out = text;
    // Later characters also hit text inserted earlier: "a" with chars "ab" and replacement "xb"
    // becomes "xb", then "xxb".
    for (QChar c : chars)
        out.replace(c, replacement, Qt::CaseSensitive);
    return out;
}

QStringView TrimBlanks(QStringView text) {
    while (!text.isEmpty() && text.front() == u' ')
        text = text.mid(1);
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text;
}

QString TrimAtNull(const QString& text) {
    return TrimBlanks(mFile::CutAtNull(text)).toString();
}

QString CsvListSeparator() {
    bool ok = false;
    // Only a locale with a decimal comma reads this as 2.5; a failure or another value means ",".
    const double v = QLocale().toDouble(u"2,5", &ok);
    return ok && v == 2.5 ? QStringLiteral(";") : QStringLiteral(",");
}

} // namespace mString
