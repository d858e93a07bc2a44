#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <exception>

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

} // namespace mDataAdapters
