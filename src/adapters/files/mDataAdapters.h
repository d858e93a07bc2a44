#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <exception>

class cBCStation;

// Helpers shared by every import and export adapter. The adapters themselves
// live in one source pair per format and declare their entry points in this
// namespace; they follow the shape of cImportFrame and cExportFrame.
namespace mDataAdapters {

// The text stored as a record's import source:
// - empty format name: "User defined record created by: <user> on: <now>";
// - an existing, visible file: "<format>: '<file name>'  dated: <file date>
//   imported by: <user> on: <now>";
// - empty path or no such file: "<format> imported by: <user> on: <now>";
// - a path whose file cannot be looked up (a wildcard that matches a file, an
//   unreadable date): "<format>: '<path>' imported by: <user> on: <now>".
// Never fails.
QString ImportSourceText(const QString& formatName, const QString& path,
                         const QDateTime& now = QDateTime::currentDateTime());

// The locale's short date, a blank and its long time; the time is left out at
// exactly midnight.
QString DateTimeText(const QDateTime& value);

// A record's entry or in-use date for an export, read as the record reads it
// (mConvert::ParseStoredDateText); invalid where the record holds none. A
// stored text that is no date is named in a warning on the record:
// "Entry date '<text>' is not a date, <outcome>".
enum class RecordDate { Entry, InUse };
QDate ExportedDate(const cBCStation& station, RecordDate which, QStringView outcome = u"left out");

// The failure description, followed by " at line " and the step number when
// the step is greater than 0.
QString FailureText(const QString& description, int step);
// The description of a caught failure (AppError, std::exception, or unknown).
QString FailureDescription(std::exception_ptr failure);

// Shows prefix and number as the status text, at most a few times a second:
// nothing when timer was started less than the interval ago; otherwise the
// timer restarts. An invalid timer shows at once.
void ShowProgress(QElapsedTimer& timer, const QString& prefix, qint64 number);

// The lines of a text file: a line ends at CR LF, at an LF alone or at a CR
// alone. A line end at the very end adds no empty line.
QStringList TextLines(const QString& text);

// The number of a text field: blanks, tabs and line feeds anywhere are
// skipped; a sign, digits with at most one point and an exponent are read up
// to the first character that cannot continue the number; 0 when none.
double FieldNumber(QStringView text);

// Fixed fields of binary records (EBU BC, Stat List): little-endian numbers,
// single-precision reals and 8-bit text.
// The bytes of a fixed-width field up to its first NUL, without leading and
// trailing blanks.
QByteArrayView TrimmedField(const char* bytes, qsizetype width);
// The text of a field up to its first NUL, Windows-1252, blanks trimmed.
QString FieldText(const char* bytes, qsizetype width);
// Writes the text as Windows-1252 into a field of `width` bytes: left-aligned,
// padded with blanks, cut at the field's end.
void PutFieldText(char* field, qsizetype width, QStringView text);
// A single-precision value at its shortest decimal form (97.3 stored as a
// single reads 97.3); writing the result as a single gives the same bits.
double SingleToDouble(float value);
// A real rounded to a whole number (halves to even) for a 16-bit field;
// fails with an overflow when it does not fit.
qint16 ToInteger16(double value);

} // namespace mDataAdapters
