/*
 * Helpers shared by file readers and writers: source and date texts, failure and progress
 * messages, splitting text into lines, and conversion between fixed-width byte fields and values.
 * The functions keep no state of their own; a caller's timer carries the progress interval from
 * call to call. Field reading is lenient and gives 0 for a text without a number, while narrowing
 * to 16 bits throws when the value does not fit.
 */
#include "adapters/files/mDataAdapters.h"

#include "model/IMainServices.h"
#include "model/cBCStation.h"
#include "model/mConvert.h"
#include "model/mFile.h"
#include "model/mGlobals.h"
#include "platform/AppError.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstring>

namespace mDataAdapters {

namespace {

// The outcomes lead to different source texts: a found file is named with its date, a missing one
// is not named, and a failed lookup gives the whole path without a date.
enum class Lookup { Missing, Found, Failed };

// A plain directory search: visible files only, never folders; a wildcard
// that matches a file cannot be dated, so it counts as a failed lookup.
Lookup LookUpFile(const QString& path, QDateTime& modified) {
    QString native = path;
    native.replace(u'\\', u'/');
    if (native.contains(QChar(0))) return Lookup::Failed;
    const qsizetype sep = native.lastIndexOf(u'/');
    const QString name = sep < 0 ? native : native.mid(sep + 1);
    if (name.contains(u'*') || name.contains(u'?')) {
        // The folder to search is the current one for "a*.tvd", the root for "/a*.tvd", and
        // otherwise everything before the last slash.
        const QString folder =
            sep < 0 ? QStringLiteral(".") : (sep == 0 ? QStringLiteral("/") : native.left(sep));
        return QDir(folder).entryList({name}, QDir::Files).isEmpty() ? Lookup::Missing : Lookup::Failed;
    }
    const QFileInfo info(native);
    if (!info.exists() || !info.isFile() || info.isHidden()) return Lookup::Missing;
    modified = info.lastModified();
    return modified.isValid() ? Lookup::Found : Lookup::Failed;
}

QString Stamp(const QDateTime& now) {
    return QStringLiteral(" imported by: ") + g_CurrentUser + QStringLiteral(" on: ") + DateTimeText(now);
}

} // namespace

QString ImportSourceText(const QString& formatName, const QString& path, const QDateTime& now) {
    if (formatName.isEmpty())
        return QStringLiteral("User defined record created by: ") + g_CurrentUser + QStringLiteral(" on: ") +
               DateTimeText(now);
    if (path.isEmpty()) return formatName + Stamp(now);
    QDateTime modified;
    switch (LookUpFile(path, modified)) {
    case Lookup::Found:
        return formatName + QStringLiteral(": '") + mFile::GetFileName(path) + QStringLiteral("'  dated: ") +
               DateTimeText(modified) + Stamp(now);
    case Lookup::Missing:
        return formatName + Stamp(now);
    case Lookup::Failed:
        break;
    }
    return formatName + QStringLiteral(": '") + path + u'\'' + Stamp(now);
}

QString DateTimeText(const QDateTime& value) {
    const QLocale locale;
    const QString date = locale.toString(value.date(), QLocale::ShortFormat);
    // A time of exactly midnight is treated as no time, so only the date is written.
    if (value.time() == QTime(0, 0)) return date;
    // The long time without the time-zone name, as the desktop writes it.
    QString format = locale.timeFormat(QLocale::LongFormat);
    // Removing the zone letter can leave a blank at the end, as in "h:mm:ss AP t", which is why
    // the format is trimmed before use.
    format.remove(QLatin1Char('t'));
    return date + u' ' + locale.toString(value.time(), format.trimmed());
}

// Returns an invalid date both for a blank text and for one that cannot be read, so callers must
// test it. Only the unreadable text causes a warning; its wording ends with the caller's outcome,
// and the index is -1 for a record without a full key.
QDate ExportedDate(const cBCStation& station, RecordDate which, QStringView outcome) {
    const bool entry = which == RecordDate::Entry;
    const QString stored = entry ? station.StoredEntryDate() : station.StoredInUseDate();
    const QDate date = mConvert::ParseStoredDateText(stored);
    if (!date.isValid() && !stored.trimmed().isEmpty()) {
        const int id = station.Key().size() > 3 ? station.GetIDFromKey() : -1;
        MainServices().AddRecordMessage(
            true, id,
            (entry ? QStringLiteral("Entry date '") : QStringLiteral("In-use date '")) + stored +
                QStringLiteral("' is not a date, ") + outcome.toString(),
            station.SiteName(), station.Frequency());
    }
    return date;
}

QString FailureText(const QString& description, int step) {
    if (step > 0) return description + QStringLiteral(" at line ") + QString::number(step);
    return description;
}

void ShowProgress(QElapsedTimer& timer, const QString& prefix, qint64 number) {
    constexpr qint64 kProgressIntervalMs = 200;
    // A timer that was never started shows the first number at once. It restarts only when a
    // number is shown, so calls in between do not postpone the next update.
    if (timer.isValid() && timer.elapsed() < kProgressIntervalMs) return;
    timer.start();
    MainServices().SetStatusText(prefix + QString::number(number));
}

// Rethrows the stored exception to find its type. A null pointer throws nothing and falls through
// to the general text, as does an exception of a type not handled here.
QString FailureDescription(std::exception_ptr failure) {
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const AppError& error) {
        return error.Description();
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        // A failure of no known type is described as unexpected below.
    }
    return QStringLiteral("Unexpected failure");
}

// CR, LF and CR LF each end a line, also when mixed. Empty lines inside the text are kept, but a
// final line end adds none: "a\r\n\r\nb\r\n" gives "a", "" and "b", and an empty text gives no
// lines.
QStringList TextLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n') continue;
        lines << text.mid(start, i - start);
        // Steps over the LF of a pair, which would otherwise count as a second, empty line.
        if (c == u'\r' && i + 1 < length && text.at(i + 1) == u'\n') ++i;
        start = i + 1;
    }
    if (start < length) lines << text.mid(start);
    return lines;
}

// Blanks are skipped wherever they stand, so "1 2" reads as 12, and a blank field gives 0. Reading
// stops at the first character that does not fit: "12,5" gives 12.
double FieldNumber(QStringView text) {
    // Most fields are blanks and a few digits: their value is exact as it is
    // summed here.
    double whole = 0;
    int count = 0;
    bool plain = true;
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u' ') continue;
        // Fifteen digits stay below 2^53, so every intermediate sum is exact in a double. A
        // sixteenth digit, a sign, a point or any other character sends the whole text to the
        // slower reading below.
        if (c < u'0' || c > u'9' || ++count > 15) {
            plain = false;
            break;
        }
        whole = whole * 10 + (c - u'0');
    }
    if (plain) return whole;

    // The characters of the number without blanks, for from_chars.
    char digits[64];
    int n = 0;
    enum { Sign, Whole, Fraction, ExponentSign, Exponent } state = Sign;
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u' ' || c == u'\t' || c == u'\n') continue;
        if (n >= int(sizeof digits) - 1) break;
        const bool digit = c >= u'0' && c <= u'9';
        if (state == Sign && (c == u'+' || c == u'-')) {
            // A leading plus is dropped because from_chars does not accept one; after the exponent
            // letter it is allowed and kept. "+12.5E+3" is thus passed on as "12.5e+3" and gives
            // 12500.
            if (c == u'-') digits[n++] = '-';
            state = Whole;
        } else if ((state == Sign || state == Whole || state == Fraction) && digit) {
            digits[n++] = char(c);
            if (state == Sign) state = Whole;
        } else if ((state == Sign || state == Whole) && c == u'.') {
            digits[n++] = '.';
            state = Fraction;
        } else if ((state == Whole || state == Fraction) && (c == u'e' || c == u'E')) {
            digits[n++] = 'e';
            state = ExponentSign;
        } else if (state == ExponentSign && (c == u'+' || c == u'-' || digit)) {
            digits[n++] = char(c);
            state = Exponent;
        } else if (state == Exponent && digit) {
            digits[n++] = char(c);
        } else {
            break;
        }
    }
    double value = 0;
    const auto result = std::from_chars(digits, digits + n, value);
    // A text without digits, such as "-", and a value out of range, such as "1e999", both count as
    // 0.
    if (result.ec != std::errc() || !std::isfinite(value)) return 0;
    return value;
}

// The field ends at its first zero byte, or at the full width if there is none, and only then are
// blanks trimmed. The result points into the caller's buffer and must not outlive it.
QByteArrayView TrimmedField(const char* bytes, qsizetype width) {
    const auto* nul = static_cast<const char*>(std::memchr(bytes, 0, std::size_t(width)));
    const qsizetype length = nul ? nul - bytes : width;
    qsizetype start = 0, end = length;
    while (start < end && bytes[start] == ' ')
        ++start;
    while (end > start && bytes[end - 1] == ' ')
        --end;
    return QByteArrayView(bytes + start, end - start);
}

QString FieldText(const char* bytes, qsizetype width) {
    const QByteArrayView field = TrimmedField(bytes, width);
    return mConvert::FromWindows1252(QByteArray::fromRawData(field.data(), field.size()));
}

void PutFieldText(char* field, qsizetype width, QStringView text) {
    const QByteArray bytes = mConvert::ToWindows1252(text);
    // The text is cut after conversion, so the width counts bytes as written. "AB" in a width of 4
    // is followed by two blanks, and no terminating zero is added.
    const qsizetype n = std::min(width, bytes.size());
    std::memcpy(field, bytes.constData(), std::size_t(n));
    std::memset(field + n, ' ', std::size_t(width - n));
}

// Goes through the shortest decimal text that identifies the float, so 0.1f becomes 0.1 and not
// 0.10000000149011612 as a plain conversion would give. Infinities and NaN are passed through.
double SingleToDouble(float value) {
    if (!std::isfinite(value)) return value;
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double result = value;
    std::from_chars(text, written.ptr, result);
    return result;
}

qint16 ToInteger16(double value) {
    const double r = mConvert::RoundHalfEven(value);
    // The range is tested after rounding, so 32767.4 is accepted as 32767. The negated form also
    // catches NaN, for which both comparisons are false.
    if (!(r >= -32768 && r <= 32767)) throw AppError::Overflow();
    return qint16(r);
}

} // namespace mDataAdapters
