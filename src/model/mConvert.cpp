/*
 * Converts between text and numbers, dates, truth values and Windows-1252 bytes. For output,
 * ToDecimalForm reduces a number to decimal digits and an exponent; FormatNumber rounds these with
 * ScaledDigits and lays them out by a pattern, while AppendGeneralNumber writes them without one.
 * For input, LeadingNumber copies the numeric start of a text into C form for ParseCNumber, and
 * ReadTypedNumber and ParseBool build on it. The date readers are layered: ParseStoredDateText
 * first tries ParseFixedDateText, which first tries ParseDateText.
 */
#include "model/mConvert.h"

#include "platform/AppError.h"

#include <QLocale>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace mConvert {

namespace {

// Code points of the bytes 0x80 to 0x9F; the five bytes Windows leaves
// undefined map to the C1 control of the same value.
constexpr char16_t kHighTable[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

} // namespace

// Gives the magnitude times 10^decimals as whole digits, with halves rounded up on the decimal
// digits and not on the binary value. Mantissa 2675 with exponent -3 and 2 decimals has shift -1:
// the dropped 5 turns 267 into 268.
QString ScaledDigits(const DecimalForm& d, int decimals) {
    if (d.mantissa == 0) return QStringLiteral("0");
    QString digits = QString::number(d.mantissa);
    const int shift = d.exponent + decimals;
    if (shift >= 0) return digits + QString(shift, u'0');
    const int drop = -shift;
    // With more places to drop than digits the value is below a tenth of a unit. When the counts
    // are equal the first digit still decides: 0.5 without decimals becomes 1.
    if (drop > digits.size()) return QStringLiteral("0");
    const bool up = drop > 0 && digits.at(digits.size() - drop) >= u'5';
    QString kept = digits.left(digits.size() - drop);
    if (kept.isEmpty()) kept = QStringLiteral("0");
    if (up) {
        int i = kept.size() - 1;
        // Carries through trailing nines: 9.995 to 2 decimals keeps 999, which turns to 000 and
        // gets a 1 in front, giving 1000.
        while (i >= 0 && kept[i] == u'9') {
            kept[i] = u'0';
            --i;
        }
        if (i < 0)
            kept.prepend(u'1');
        else
            kept[i] = QChar(kept[i].unicode() + 1);
    }
    return kept;
}

namespace {

// One section of a number pattern. Decimals past minDecimals, up to maxDecimals, are written only
// as far as the last one that is not 0.
struct Section {
    QString prefix;
    QString suffix;
    int minInteger = 0;
    bool grouping = false;
    int minDecimals = 0;
    int maxDecimals = 0;
};

// Splits a section into literal prefix, number mask and literal suffix. "#,##0.00 km" gives
// grouping, one required integer digit, two required decimals and the suffix " km". A second
// point, or a comma after the point, already begins the suffix.
Section ParseSection(QStringView s) {
    Section sec;
    qsizetype i = 0;
    while (i < s.size() && s[i] != u'0' && s[i] != u'#' && s[i] != u'.' && s[i] != u',')
        sec.prefix += s[i++];
    bool inDecimals = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'.' && !inDecimals) {
            inDecimals = true;
        } else if (c == u',' && !inDecimals) {
            sec.grouping = true;
        } else if (c == u'0') {
            if (inDecimals) {
                ++sec.minDecimals;
                ++sec.maxDecimals;
            } else {
                ++sec.minInteger;
            }
        } else if (c == u'#') {
            if (inDecimals) ++sec.maxDecimals;
        } else {
            break;
        }
    }
    sec.suffix = s.mid(i).toString();
    return sec;
}

// Expects digits scaled by this same section's maxDecimals, since the point is placed purely by
// counting that many digits from the right.
QString ApplySection(const Section& sec, const QString& digits, bool withSign, bool localeSeparators) {
    QString point = QStringLiteral(".");
    QString group = QStringLiteral(",");
    if (localeSeparators) {
        const QLocale loc;
        point = loc.decimalPoint();
        group = loc.groupSeparator();
    }
    QString all = digits;
    // Pads until one integer digit stands before the decimals: "5" with 2 decimals becomes "005",
    // split into "0" and "05".
    if (all.size() <= sec.maxDecimals) all = QString(sec.maxDecimals - all.size() + 1, u'0') + all;
    QString intPart = all.left(all.size() - sec.maxDecimals);
    QString fracPart = all.right(sec.maxDecimals);
    while (fracPart.size() > sec.minDecimals && fracPart.endsWith(u'0'))
        fracPart.chop(1);
    while (intPart.size() > 1 && intPart.startsWith(u'0'))
        intPart.remove(0, 1);
    // A mask without a "0" before the point drops a lone zero, so "#.00" writes one half as ".50".
    if (intPart == u"0" && sec.minInteger == 0) intPart.clear();
    if (intPart.size() < sec.minInteger) intPart = QString(sec.minInteger - intPart.size(), u'0') + intPart;
    if (sec.grouping && intPart.size() > 3) {
        QString grouped;
        const qsizetype n = intPart.size();
        for (qsizetype i = 0; i < n; ++i) {
            // A separator goes where a multiple of three digits remains: in 1234567 before the 2
            // (six left) and the 5 (three left).
            if (i > 0 && (n - i) % 3 == 0) grouped += group;
            grouped += intPart[i];
        }
        intPart = grouped;
    }
    QString out = sec.prefix;
    // The sign stands between the prefix and the digits, not before the prefix.
    if (withSign) out += u'-';
    out += intPart;
    if (sec.maxDecimals > 0) out += point + fracPart; // "0.#" keeps its point even with no decimals left
    return out + sec.suffix;
}

} // namespace

int Windows1252Code(char32_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return int(ch);
    // Code points 0x80 to 0x9F reach this search too; only the five that the table maps to
    // themselves are found, the others give -1.
    for (int i = 0; i < 32; ++i)
        if (kHighTable[i] == ch) return 0x80 + i;
    return -1;
}

QByteArray ToWindows1252(QStringView text) {
    QByteArray out;
    AppendWindows1252(out, text);
    return out;
}

void AppendWindows1252(QByteArray& out, QStringView text) {
    const qsizetype base = out.size();
    // No UTF-16 unit yields more than one byte, so this size is enough; the final truncate removes
    // what surrogate pairs left over. What out held before is kept.
    out.resize(base + text.size());
    char* d = out.data() + base;
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        if (ch < 0x80) {
            d[n++] = char(ch);
            continue;
        }
        // A surrogate pair is one character outside the code page.
        if (QChar::isHighSurrogate(ch) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i;
        // A surrogate, paired or alone, has no code and ends as a single "?".
        const int code = Windows1252Code(ch);
        d[n++] = code < 0 ? '?' : char(code);
    }
    out.truncate(base + n);
}

QString FromWindows1252(const QByteArray& bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    const char* p = bytes.constData();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto u = static_cast<unsigned char>(p[i]);
        d[i] = u >= 0x80 && u <= 0x9F ? QChar(kHighTable[u - 0x80]) : QChar(u);
    }
    return out;
}

// Same mapping as FromWindows1252, but written into the caller's string, whose storage may be
// reused from call to call.
void AssignFromWindows1252(QString& out, QByteArrayView bytes) {
    out.resize(bytes.size());
    QChar* d = out.data();
    const char* p = bytes.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto u = static_cast<unsigned char>(p[i]);
        d[i] = u >= 0x80 && u <= 0x9F ? QChar(kHighTable[u - 0x80]) : QChar(u);
    }
}

namespace {

// The number of a text holding only an optional "-" and up to nine digits.
bool ShortWhole(QStringView text, int& value) {
    const qsizetype n = text.size();
    // The sign counts as one of the nine characters, so "-123456789" is left to the general path,
    // and v cannot pass 999999999, which fits an int.
    if (n == 0 || n >= 10) return false;
    qsizetype i = text[0] == u'-' ? 1 : 0;
    if (i == n) return false;
    int v = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return false;
        v = v * 10 + (c - u'0');
    }
    value = text[0] == u'-' ? -v : v;
    return true;
}

// The value of a number text in the C form ("-12.5e3", ".5", "5."),
// correctly rounded. Out of range it is what the C library gives: the
// infinity of the sign above the largest value, 0 of the sign below the
// smallest.
double ParseCNumber(const char* first, const char* last) {
    // A point without digits on one side ("5.", ".5") reads as with a 0 there.
    QVarLengthArray<char, 64> number;
    for (const char* p = first; p != last; ++p) {
        if (*p == '.') {
            const bool before = p != first && p[-1] >= '0' && p[-1] <= '9';
            const bool after = p + 1 != last && p[1] >= '0' && p[1] <= '9';
            if (!before) number.append('0');
            // Without a digit after it the point itself is dropped: "5.e3" becomes "5e3", while
            // ".5" becomes "0.5".
            if (!after) continue;
        }
        number.append(*p);
    }
    const char* begin = number.constData();
    const char* end = begin + number.size();
    double value = 0;
    // On an out-of-range result from_chars leaves value unchanged and does not say in which
    // direction it failed, so the text is examined below.
    if (std::from_chars(begin, end, value).ec != std::errc::result_out_of_range) return value;
    // The power of ten of the first significant digit tells a value too large
    // from one too small: the count of integer digits from it, or minus the
    // zeros after the point before it.
    const char* p = begin;
    const bool negative = *p == '-';
    if (negative) ++p;
    // "12e400" counts two integer digits, so lead ends as 1 + 400 = 401 and the result is
    // infinite. "0.001e-400" counts two zeros after the point, giving -3 - 400 = -403 and a result
    // of 0.
    qint64 lead = 0;
    bool significant = false;
    bool fraction = false;
    for (; p != end && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            fraction = true;
            continue;
        }
        if (*p != '0') significant = true;
        if (significant && !fraction) ++lead;
        if (!significant && fraction) --lead;
    }
    --lead; // the last integer digit is 10^0, the first fraction digit 10^-1
    if (p != end) {
        ++p;
        const bool down = p != end && *p == '-';
        if (p != end && (*p == '-' || *p == '+')) ++p;
        qint64 exponent = 0;
        // The cap keeps a long run of exponent digits from overflowing the sum.
        for (; p != end && *p >= '0' && *p <= '9'; ++p)
            exponent = std::min<qint64>(exponent * 10 + (*p - '0'), 1'000'000'000);
        lead += down ? -exponent : exponent;
    }
    // The sign of lead is enough here, because only numbers already known to be out of range get
    // this far.
    const double magnitude = lead > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -magnitude : magnitude;
}

} // namespace

// Reads the number at the start of a text and ignores the rest: "12.5 km" gives 12.5, "-.5x" gives
// -0.5, and a text that does not begin with a number gives 0.
double LeadingNumber(QStringView text) {
    // Plain whole numbers are read without the general path.
    if (int whole = 0; ShortWhole(text, whole)) return whole;
    if (!text.isEmpty() && text.size() < 10) {
        bool ok = false;
        // toInt also accepts white space around the number, so "12 " is answered here.
        const int whole = text.toInt(&ok);
        if (ok && text[0] != u'+' && text[0] != u' ') return whole;
    }
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && IsBlank(text[i]))
        ++i;
    QVarLengthArray<char, 64> num;
    bool negative = false;
    // A plus sign is skipped and not copied, because from_chars does not accept one.
    if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    if (negative) num.append('-');
    bool anyDigit = false;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        num.append(char(text[i++].unicode()));
        anyDigit = true;
    }
    if (i < n && text[i] == u'.') {
        num.append('.');
        ++i;
        while (i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9') {
            num.append(char(text[i++].unicode()));
            anyDigit = true;
        }
    }
    if (!anyDigit) return 0.0;
    // D is read as an exponent letter like E, so "1D3" gives 1000.
    if (i < n && (text[i] == u'E' || text[i] == u'e' || text[i] == u'D' || text[i] == u'd')) {
        qsizetype j = i + 1;
        QVarLengthArray<char, 16> exp;
        exp.append('e');
        if (j < n && (text[j] == u'+' || text[j] == u'-')) {
            if (text[j] == u'-') exp.append('-');
            ++j;
        }
        bool expDigit = false;
        while (j < n && text[j].unicode() >= '0' && text[j].unicode() <= '9') {
            exp.append(char(text[j++].unicode()));
            expDigit = true;
        }
        // The exponent is collected apart and joined only if it has digits, so "5east" is read as
        // 5.
        if (expDigit) num.append(exp.constData(), exp.size());
    }
    return ParseCNumber(num.constData(), num.constData() + num.size());
}

// Reads a number with a point or a comma as decimal mark, and notes whether other text follows and
// whether the value is whole. The number is rebuilt with a point in `number`, so that
// LeadingNumber can read all of it.
TypedNumber ReadTypedNumber(QStringView text) {
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    TypedNumber r;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    QString number;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) number += text[i++];
    // The digits of the number without its point, and where the point stands.
    QString digits;
    while (i < n && isDigit(text[i])) {
        number += text[i];
        digits += text[i++];
    }
    const qsizetype whole = digits.size();
    if (i < n && (text[i] == u'.' || text[i] == u',')) {
        qsizetype j = i + 1;
        QString part;
        while (j < n && isDigit(text[j]))
            part += text[j++];
        // A mark with no digit on either side is not taken as part of the number.
        if (whole > 0 || !part.isEmpty()) {
            number += u'.' + part;
            digits += part;
            i = j;
        }
    }
    if (digits.isEmpty()) {
        // Blank text gives neither a number nor Trailing, so a caller can tell an empty entry from
        // a wrong one such as "abc".
        r.Trailing = text.trimmed().size() > 0;
        return r;
    }
    qint64 shift = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        QString exponent = QStringLiteral("e");
        bool negative = false;
        if (j < n && (text[j] == u'+' || text[j] == u'-')) {
            negative = text[j] == u'-';
            exponent += text[j++];
        }
        qsizetype expDigits = 0;
        while (j < n && isDigit(text[j])) {
            // Far beyond any double: the value is 0 or too large either way.
            shift = std::min<qint64>(shift * 10 + (text[j].unicode() - u'0'), 100000);
            exponent += text[j++];
            ++expDigits;
        }
        // An "e" without digits stays unread: "5e" gives 5 with Trailing set.
        if (expDigits > 0) {
            number += exponent;
            i = j;
            if (negative) shift = -shift;
        } else {
            shift = 0;
        }
    }
    r.Value = LeadingNumber(number);
    // A number too large to hold (1e999) is no number here.
    if (!std::isfinite(r.Value)) {
        r.Value = 0;
        r.Trailing = true;
        return r;
    }
    r.HasNumber = true;
    // Whole when no digit other than 0 stands after the point the exponent moves.
    const qint64 point = std::max<qint64>(0, qint64(whole) + shift);
    // "1.25e1" has digits 125 and its point after two of them, so the 5 clears Whole; in "150e-1"
    // only the 0 stands after the point and Whole stays. For "5e-3" the position is held at 0, so
    // every digit is checked.
    for (qint64 k = point; k < digits.size(); ++k)
        if (digits[k] != u'0') r.Whole = false;
    while (i < n && text[i].isSpace())
        ++i;
    r.Trailing = i < n;
    return r;
}

double RoundHalfEven(double value) {
    // nearbyint follows the current rounding mode; in the default one 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(value);
}

qint32 ToLong(double value) {
    const double r = std::nearbyint(value);
    // The range is checked after rounding, so 2147483647.4 still fits while 2147483647.5 rounds to
    // 2147483648 and throws. The negated test also catches NaN, which fails both comparisons.
    if (!(r >= double(std::numeric_limits<qint32>::min()) && r <= double(std::numeric_limits<qint32>::max())))
        throw AppError::Overflow();
    return qint32(r);
}

// Writes the magnitude as mantissa * 10^exponent, rounded to `significant` digits and without
// trailing zeros: 12.5 gives 125 and -1. Zero, NaN and infinities return the default form, so
// callers that must tell them apart test before the call.
DecimalForm ToDecimalForm(double value, int significant) {
    DecimalForm d;
    if (value == 0.0 || !std::isfinite(value)) return d;
    d.negative = value < 0;
    char buf[64];
    // As printf's "%.*e" in the C locale.
    const auto written = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value),
                                       std::chars_format::scientific, significant - 1);
    *written.ptr = '\0';
    // An unsigned 64-bit mantissa holds any 19 digits, so `significant` must not go beyond that.
    quint64 m = 0;
    int digits = 0;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') {
            m = m * 10 + quint64(*p - '0');
            ++digits;
        }
    }
    int exp10 = 0;
    if (*p == 'e') {
        const char* digits = p + 1;
        // from_chars takes no plus sign, which to_chars writes before a positive exponent.
        if (*digits == '+') ++digits;
        std::from_chars(digits, digits + std::strlen(digits), exp10);
    }
    // The printed exponent belongs to the first digit and is moved here to the last: "1.25e+01"
    // has three digits, so 1 - 2 = -1.
    int e = exp10 - (digits - 1);
    while (m != 0 && m % 10 == 0) {
        m /= 10;
        ++e;
    }
    d.mantissa = m;
    d.exponent = e;
    return d;
}

// Chooses among up to three sections separated by ";": the first for general use, the second for
// negative values, the third for values that round to zero.
QString FormatNumber(double value, QStringView pattern, bool localeSeparators) {
    QList<QStringView> sections;
    qsizetype start = 0;
    // Runs one step past the end to close the last section, so an empty pattern still yields one
    // empty section.
    for (qsizetype i = 0; i <= pattern.size(); ++i) {
        if (i == pattern.size() || pattern[i] == u';') {
            sections << pattern.mid(start, i - start);
            start = i + 1;
        }
    }
    const DecimalForm d = ToDecimalForm(value);
    Section sec = ParseSection(sections.value(0));
    QString digits = ScaledDigits(d, sec.maxDecimals);
    // Zero is judged after rounding: -0.001 with "0.00" has only zero digits and is written
    // "0.00", without a minus.
    bool isZero = digits.count(u'0') == digits.size();
    // The second section brings its own marks, so no sign is added: "0.0;(0.0)" writes -2.5 as
    // "(2.5)". The digits are scaled again because its number of decimals may differ.
    if (d.negative && sections.size() > 1) {
        sec = ParseSection(sections[1]);
        return ApplySection(sec, ScaledDigits(d, sec.maxDecimals), false, localeSeparators);
    }
    if (isZero && sections.size() > 2 && !sections[2].isEmpty()) {
        sec = ParseSection(sections[2]);
        return ApplySection(sec, ScaledDigits(d, sec.maxDecimals), false, localeSeparators);
    }
    return ApplySection(sec, digits, d.negative && !isZero, localeSeparators);
}

void AppendGeneralNumber(QString& out, double value) {
    char buf[48];
    char* p = buf;
    // Whole numbers of up to 15 digits are written as they are.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        p = std::to_chars(p, buf + sizeof buf, value == 0 ? qint64(0) : qint64(value)).ptr;
        out += QLatin1StringView(buf, p - buf);
        return;
    }
    if (std::isnan(value)) {
        out += QLatin1StringView("NaN");
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? QLatin1StringView("-Inf") : QLatin1StringView("Inf");
        return;
    }
    const DecimalForm d = ToDecimalForm(value);
    if (d.mantissa == 0) {
        out += u'0';
        return;
    }
    char digits[24];
    const int count = int(std::to_chars(digits, digits + sizeof digits, d.mantissa).ptr - digits);
    const int lead = d.exponent + count - 1; // power of ten of the first digit
    if (d.negative) *p++ = '-';
    // Very large and very small values get an exponent of at least two digits: 1.25e15 is written
    // "1.25E+15" and 0.00001 as "1E-05".
    if (lead >= 15 || lead < -4) {
        *p++ = digits[0];
        if (count > 1) {
            *p++ = '.';
            p = std::copy(digits + 1, digits + count, p);
        }
        *p++ = 'E';
        *p++ = lead < 0 ? '-' : '+';
        const int magnitude = std::abs(lead);
        if (magnitude < 10) *p++ = '0';
        p = std::to_chars(p, buf + sizeof buf, magnitude).ptr;
    } else if (d.exponent >= 0) {
        // Reached when a value with decimals became whole through rounding to the significant
        // digits.
        p = std::copy(digits, digits + count, p);
        p = std::fill_n(p, d.exponent, '0');
    } else if (const int decimals = -d.exponent; decimals >= count) {
        *p++ = '0';
        *p++ = '.';
        // 0.00125 is 125 with 5 decimals, so two zeros go between the point and the digits.
        p = std::fill_n(p, decimals - count, '0');
        p = std::copy(digits, digits + count, p);
    } else {
        // 12.5 is 125 with 1 decimal, so the point goes after the first two digits.
        p = std::copy(digits, digits + count - decimals, p);
        *p++ = '.';
        p = std::copy(digits + count - decimals, digits + count, p);
    }
    out += QLatin1StringView(buf, p - buf);
}

QString GeneralNumber(double value) {
    QString out;
    AppendGeneralNumber(out, value);
    return out;
}

// Day, month and year are padded with zeros, as in "05/03/2021"; an invalid date gives an empty
// text. ParseDateText reads this form back.
QString DateText(const QDate& date) {
    if (!date.isValid()) return QString();
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QDate ParseDateText(QStringView text) {
    // Only ASCII white space may stand around the date.
    const auto isSpace = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    QStringView t = text;
    while (!t.isEmpty() && isSpace(t.front()))
        t = t.mid(1);
    while (!t.isEmpty() && isSpace(t.back()))
        t.chop(1);
    qsizetype i = 0;
    // Reads `minDigits` to `maxDigits` digits at i; -1 when there are fewer.
    const auto number = [&](int minDigits, int maxDigits) {
        int value = 0;
        int count = 0;
        while (count < maxDigits && i < t.size() && t[i] >= u'0' && t[i] <= u'9') {
            value = value * 10 + (t[i++].unicode() - u'0');
            ++count;
        }
        return count >= minDigits ? value : -1;
    };
    // Moves on even when the character is not a slash; that does no harm, since the caller then
    // gives up.
    const auto slash = [&] { return i < t.size() && t[i++] == u'/'; };
    const int day = number(1, 2);
    if (day < 0 || !slash()) return QDate();
    const int month = number(1, 2);
    if (month < 0 || !slash()) return QDate();
    const int year = number(4, 4);
    // Text left after the four year digits, such as a time, refuses the whole date.
    if (year < 0 || i != t.size()) return QDate();
    // A day that does not exist, such as 31/02/2021, comes back as an invalid QDate.
    return QDate(year, month, day);
}

namespace {

// True when the text holds the year as a run of at least four digits.
bool HasYearInFull(QStringView text, int year) {
    qsizetype i = 0;
    while (i < text.size()) {
        if (!text[i].isDigit()) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < text.size() && text[i].isDigit())
            ++i;
        const QStringView run = text.mid(start, i - start);
        // The whole run must equal the year, so "20210305" does not count as holding 2021.
        if (run.size() >= 4 && run.toInt() == year) return true;
    }
    return false;
}

// Refuses a date whose year the parser filled in: "1/2/21" read as 1921 has no run of digits equal
// to 1921.
QDate WithYearInFull(const QString& text, const QDate& date) {
    return date.isValid() && HasYearInFull(text, date.year()) ? date : QDate();
}

} // namespace

// Tries only forms that read the same under every locale. The result is an invalid QDate when none
// fits.
QDate ParseFixedDateText(QStringView text) {
    if (const QDate date = ParseDateText(text); date.isValid()) return date;
    const QString t = text.trimmed().toString();
    if (t.isEmpty()) return QDate();
    if (const QDate date = WithYearInFull(t, QDate::fromString(t, Qt::ISODate)); date.isValid()) return date;
    // Without letters the named-month formats cannot match, so the dotted form is the last one
    // tried.
    if (!std::any_of(t.cbegin(), t.cend(), [](QChar c) { return c.isLetter(); }))
        return WithYearInFull(t, QDate::fromString(t, QStringLiteral("d.M.yyyy")));
    // QDate::fromString reads the names of months and days in English
    // whatever the locale.
    static const QString kNamed[] = {QStringLiteral("d MMM yyyy"), QStringLiteral("d MMMM yyyy"),
                                     QStringLiteral("dddd, d MMMM yyyy")};
    for (const QString& format : kNamed)
        if (const QDate date = WithYearInFull(t, QDate::fromString(t, format)); date.isValid()) return date;
    return QDate();
}

// The locale comes last, so "03/04/2021" is 3 April even where the month is written first.
QDate ParseStoredDateText(QStringView text) {
    if (const QDate date = ParseFixedDateText(text); date.isValid()) return date;
    const QString t = text.trimmed().toString();
    if (t.isEmpty()) return QDate();
    const QLocale locale;
    for (const QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat})
        if (const QDate date = WithYearInFull(t, locale.toDate(t, format)); date.isValid()) return date;
    return QDate();
}

QDate ZeroDate() {
    return QDate(1899, 12, 30);
}

QDateTime ZeroDateTime() {
    return QDateTime(ZeroDate(), QTime(0, 0));
}

QString BoolText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

std::optional<bool> ParseBool(QStringView text) {
    const QStringView t = text.trimmed();
    if (t.compare(u"True", Qt::CaseInsensitive) == 0) return true;
    if (t.compare(u"False", Qt::CaseInsensitive) == 0) return false;
    // LeadingNumber alone would read "abc" as 0 and "12abc" as 12, so the whole text must be
    // numeric first. After that "-1" is true and "0.0" is false.
    if (!IsNumeric(t)) return std::nullopt;
    return LeadingNumber(t) != 0;
}

// Accepts only a text that is a number from end to end, apart from white space around it. Unlike
// LeadingNumber it refuses "12 km" and "5e", and the letter D as an exponent.
bool IsNumeric(QStringView text, bool useLocale) {
    const QStringView t = text.trimmed();
    if (t.isEmpty()) return false;
    if (useLocale) {
        bool ok = false;
        // The default locale decides here on the decimal mark and group separators.
        QLocale().toDouble(t, &ok);
        return ok;
    }
    // Sign, digits with at most one point, optional exponent.
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto digit = [&](qsizetype k) { return k < n && t[k] >= u'0' && t[k] <= u'9'; };
    if (t[i] == u'+' || t[i] == u'-') ++i;
    qsizetype digits = 0;
    for (; digit(i); ++i)
        ++digits;
    if (i < n && t[i] == u'.')
        for (++i; digit(i); ++i)
            ++digits;
    // A sign or a point alone is no number, but "5." and ".5" are.
    if (digits == 0) return false;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
        if (!digit(i)) return false;
        while (digit(i))
            ++i;
    }
    return i == n;
}

} // namespace mConvert
