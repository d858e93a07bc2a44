#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <optional>

// The shared rules for text, numbers and dates that every file, setting and
// display uses. Numbers in files use "." whatever the locale; the locale's
// separators apply only where a caller asks for them.
namespace mConvert {

// Windows-1252, both directions. Characters that cannot be encoded become "?".
QByteArray ToWindows1252(QStringView text);
// Appends the Windows-1252 bytes of a text.
void AppendWindows1252(QByteArray& out, QStringView text);
QString FromWindows1252(const QByteArray& bytes);
// Replaces the text by the decoded bytes, keeping its buffer where it can.
void AssignFromWindows1252(QString& out, QByteArrayView bytes);
// The Windows-1252 byte of a character, or -1 when it has none.
int Windows1252Code(char32_t ch);

// The number at the start of a text, "." as decimal sign: leading blanks are
// skipped, reading stops at the first character that cannot continue the
// number, and a text without one reads as 0. A number beyond the range reads
// as the infinity of its sign, one below it as the nearest value or 0.
// Read without the C library, so the same under every locale.
double LeadingNumber(QStringView text);

// A number as typed or pasted into a box.
struct TypedNumber {
    double Value = 0; // the number at the start of the text; 0 when none
    bool HasNumber = false;
    bool Trailing = false; // text other than blanks follows the number (or no number)
    bool Whole = true;     // the number as written has no fractional part ("2.5e1" has none)
    // The text is one number and nothing else.
    bool IsNumber() const { return HasNumber && !Trailing; }
};
// Reads the number at the start of a typed text: blanks skipped, an optional
// sign, digits with "." or "," as the decimal sign (".5", ",5" and "5." are
// numbers), an optional exponent. A number too large to hold is no number.
TypedNumber ReadTypedNumber(QStringView text);

// A whole number with halves rounded to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value);
// The same as a 32-bit integer; fails with an overflow outside its range.
qint32 ToLong(double value);

// A value in its decimal form with at most `significant` significant digits:
// value = (negative ? -1 : 1) * mantissa * 10^exponent, trailing zeros removed.
struct DecimalForm {
    bool negative = false;
    quint64 mantissa = 0;
    int exponent = 0;
};
DecimalForm ToDecimalForm(double value, int significant = 15);
// The digits of round(|value| * 10^decimals), halves away from zero, from
// its decimal form; "0" for zero. Digits past the form are zeros.
QString ScaledDigits(const DecimalForm& d, int decimals);

// Formats with a pattern such as "0", "0.0", "0.000", "00", "000.000",
// "+00.0;-00.0" or "#,##0". Halves round away from zero on the value's
// 15-digit decimal form. With localeSeparators the decimal and grouping
// signs of the current locale are used, otherwise "." and ",".
QString FormatNumber(double value, QStringView pattern, bool localeSeparators = false);

// The shortest general form with 15 significant digits and "." as decimal
// sign: 0.1, 1234.5, 1E+15, 1E-05.
QString GeneralNumber(double value);
// Appends the general form of a value.
void AppendGeneralNumber(QString& out, double value);

// "DD/MM/YYYY" dates; an empty or malformed text gives an invalid date.
QString DateText(const QDate& date);
QDate ParseDateText(QStringView text);
// A date text read alike under every locale, blanks around it allowed and the
// year written in full: "DD/MM/YYYY", "YYYY-MM-DD", "D.M.YYYY" (day first),
// or an English date with the month's name ("1 Feb 1997", "1 February 1997",
// "Saturday, 1 February 1997"); an invalid date for any other text.
QDate ParseFixedDateText(QStringView text);
// A record's stored date text: ParseFixedDateText, else the current locale's
// short or long date form with the year written in full.
QDate ParseStoredDateText(QStringView text);
// The zero date, 30 December 1899.
QDate ZeroDate();
QDateTime ZeroDateTime();

// "True" or "False".
QString BoolText(bool value);
// A truth value read from a text, blanks around it ignored: "True" or "False"
// in any letter case, else a number ("." decimal sign) that is true unless 0;
// no value for any other text.
std::optional<bool> ParseBool(QStringView text);

// True when the whole text, blanks around it allowed, is a number: "."
// decimal sign, or the locale's separators when useLocale is set.
bool IsNumeric(QStringView text, bool useLocale = false);

} // namespace mConvert
