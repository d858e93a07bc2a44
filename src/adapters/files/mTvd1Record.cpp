/*
 * Cuts fixed-column text lines into fields and builds such lines again. SplitLines yields the
 * lines of a file, a TvdRecord copies one of them into a buffer padded to full length, and its
 * readers and Set reach the columns through a Field. Text is Windows-1252 inside the buffer and
 * Unicode outside it. The formatters and checks work on strings apart from the record, and a
 * formatter takes the same Field as Set, so its result is laid out for that place.
 */
#include "adapters/files/mTvd1Record.h"

#include "model/mConvert.h"
#include "model/mString.h"
#include "platform/AppError.h"

#include <cstring>

namespace mTvd1Record {

namespace {

using mString::TrimBlanks;

// The middle range takes in printable signs too: "£" (163) and "°" (176) are blanked, while a
// letter such as "é" (233) stays.
bool IsSanitised(int code) {
    return (code >= 0 && code <= 31) || (code >= 128 && code <= 191) || code == 255;
}

[[noreturn]] void Fail(const QString& description) {
    throw AppError(kCheckFailure, description);
}

QString Quoted(const QString& value, const char* what) {
    return QStringLiteral("The record contains ") + what + u'"' + value + QStringLiteral("\"\r\n");
}

// One match in either case is enough, so a lower-case "h" passes the polarisation check.
bool ContainsAny(const QString& value, const char* letters) {
    for (const char* c = letters; *c; ++c)
        if (value.contains(QLatin1Char(*c), Qt::CaseInsensitive)) return true;
    return false;
}

} // namespace

TvdRecord::TvdRecord() : m_Bytes(Length, ' ') {}

TvdRecord::TvdRecord(QByteArrayView line) : m_Bytes(line.first(std::min(line.size(), Length)).toByteArray()) {
    // Raw slices by column and relies on the full length, so a short line has to be filled up
    // here.
    if (m_Bytes.size() < Length) m_Bytes.append(QByteArray(Length - m_Bytes.size(), ' '));
}

// The view points into m_Bytes and must not be kept across a Set or beyond the record's life.
// Columns count from 1, the buffer from 0.
QByteArrayView TvdRecord::Raw(Field field) const {
    return QByteArrayView(m_Bytes).sliced(field.Column - 1, field.Width);
}

QString TvdRecord::Text(Field field) const {
    const QByteArrayView raw = Raw(field);
    return mConvert::FromWindows1252(QByteArray::fromRawData(raw.data(), raw.size()));
}

QString TvdRecord::FieldText(Field field) const {
    QByteArrayView raw = Raw(field);
    // The cut comes before the trimming, so "AB", a blank, a NUL and "CD" give "AB".
    const qsizetype nul = raw.indexOf('\0');
    if (nul >= 0) raw = raw.first(nul);
    const QString text = mConvert::FromWindows1252(QByteArray::fromRawData(raw.data(), raw.size()));
    return TrimBlanks(text).toString();
}

// Compares raw bytes: a field of NULs is not blank here, though FieldText gives an empty text for
// it. Value cannot tell a blank field from a zero; this test can.
bool TvdRecord::IsBlank(Field field) const {
    for (const char c : Raw(field))
        if (c != ' ') return false;
    return true;
}

double TvdRecord::Value(Field field) const {
    return FixedValue(Text(field));
}

void TvdRecord::Set(Field field, QStringView text) {
    const QByteArray bytes = mConvert::ToWindows1252(text);
    const qsizetype n = std::min<qsizetype>(field.Width, bytes.size());
    char* at = m_Bytes.data() + field.Column - 1;
    std::memcpy(at, bytes.constData(), std::size_t(n));
    // Overwrites the rest of the field, so a shorter text leaves nothing of the former one behind.
    std::memset(at + n, ' ', std::size_t(field.Width - n));
}

// The views share the caller's bytes, which must outlive the list. Empty lines in between are
// kept: "A", CR LF, CR LF, "B" gives three lines.
QList<QByteArrayView> SplitLines(QByteArrayView bytes) {
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    const qsizetype length = bytes.size();
    for (qsizetype i = 0; i < length; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') continue;
        lines << bytes.sliced(start, i - start);
        if (c == '\r' && i + 1 < length && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < length) lines << bytes.sliced(start);
    return lines;
}

QString SanitiseText(const QString& text) {
    QString result = text;
    for (QChar& c : result)
        if (IsSanitised(mConvert::Windows1252Code(c.unicode()))) c = u' ';
    return result;
}

void SanitiseBytes(QByteArray& bytes) {
    for (char& c : bytes)
        if (IsSanitised(quint8(c))) c = ' ';
}

double FixedValue(QStringView value) {
    QString digits;
    digits.reserve(value.size());
    for (const QChar c : value)
        if (c != u' ' && c != u'\t' && c != u'\n') digits += c;
    // The sign is dropped here and taken from the search below, so a trailing minus counts:
    // "12.5-" gives -12.5.
    const double number = std::abs(mConvert::LeadingNumber(digits));
    return value.contains(u'-') ? -number : number;
}

QString FormatFixedNumber(const QString& value, Field field, int decimals) {
    if (TrimBlanks(value).isEmpty()) return QString(field.Width, u' ');
    const double number = FixedValue(value);
    // With 3 decimals the pattern is "0.000": 498 in a field of 9 becomes two blanks and
    // "498.000".
    const QString text = decimals > 0
                             ? mConvert::FormatNumber(number, QStringLiteral("0.") + QString(decimals, u'0'))
                             : mConvert::GeneralNumber(number);
    if (text.size() < field.Width) return QString(field.Width - text.size(), u' ') + text;
    return text;
}

QString FormatFixedText(const QString& text, Field field) {
    if (text.isEmpty()) return QString(field.Width, u' ');
    QString result = text.left(field.Width);
    if (result.size() < field.Width) result += QString(field.Width - result.size(), u' ');
    return result;
}

QString ExpandDate(const QString& text) {
    if (text.isEmpty()) return QString();
    return text.left(2) + u'/' + text.mid(2, 2) + u'/' + text.right(4);
}

QString CheckCoordinateField(const QString& value) {
    // Works on a copy, so that a failure can quote the value as it was given. "51 30N5" comes back
    // as "51030N5".
    QString result = value;
    int letters = 0;
    for (QChar& c : result) {
        const char16_t u = QChar::toUpper(c.unicode());
        if (u == u'S' || u == u'N' || u == u'E' || u == u'W')
            ++letters;
        else if (!(c >= u'0' && c <= u'9'))
            c = u'0';
    }
    if (letters != 1)
        Fail(QStringLiteral("The record contains a geographic coordinate \"") + value +
             QStringLiteral("\"\r\nwhich is invalid"));
    return result;
}

QString CheckStatusField(const QString& value) {
    if (!TrimBlanks(value).isEmpty() && !ContainsAny(value, "NO"))
        Fail(Quoted(value, "") + QStringLiteral("which is an invalid status type"));
    return value;
}

QString CheckPolarisationField(const QString& value) {
    if (!ContainsAny(value, "HVM"))
        Fail(Quoted(value, "") + QStringLiteral("which is an invalid polarisation type"));
    return value;
}

QString CheckFrequencyField(const QString& value, Field field) {
    // The range is tested on the rounded text that is returned: 862.0004 passes as 862.000,
    // 862.0006 fails as 862.001.
    const QString text = FormatFixedNumber(value, field, 3);
    if (TrimBlanks(text).isEmpty()) Fail(QStringLiteral("The record contains a blank frequency"));
    const double frequency = mConvert::LeadingNumber(text);
    if (!mConvert::IsNumeric(text) || text.contains(u'-') || frequency < 170 || frequency > 862)
        Fail(Quoted(value, "") + QStringLiteral("which is an invalid frequency"));
    return text;
}

} // namespace mTvd1Record
