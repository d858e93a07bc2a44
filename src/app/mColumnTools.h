#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The list's column tools that need no window: the wildcard find and the
// count of distinct values in a column.
namespace mColumnTools {

// True when the whole text matches the wildcard pattern: "?" any one
// character, "*" any run of characters (also none), "#" one digit 0-9,
// "[list]" one character of the list, "[!list]" one character not in it
// (a list may hold ranges such as "a-z"; "[]" matches nothing and consumes
// nothing). Letters match without regard to case. Fails (AppError, invalid
// argument) for a list without its closing "]".
bool MatchesPattern(const QString& text, const QString& pattern);

// The rows (0-based) whose trimmed cell text matches the pattern; none for an
// empty pattern.
QList<int> MatchingRows(const QStringList& cells, const QString& pattern);

struct DistinctValue {
    QString Value; // the first form met, trimmed
    int Count = 0;
};

// The distinct trimmed cell texts in order of first appearance, letter case
// ignored, with their counts.
QList<DistinctValue> DistinctValues(const QStringList& cells);

// How many values the message box lists at most.
inline constexpr int MaxDisplayedValues = 32;

// "<count> x", a tab and the quoted value (or "<Blank>"), one CR LF-ended
// line per value.
QString DistinctValuesClipboardText(const QList<DistinctValue>& values);
// As the clipboard text with the count part padded or cut to 8 characters,
// at most MaxDisplayedValues lines, then a blank line and a notice when
// there are more.
QString DistinctValuesMessageText(const QList<DistinctValue>& values);

// The enumerate tool: shows the distinct values of the cells in a message box
// titled "Distinct values", then puts all of them on the clipboard; for no
// cells it shows "Column is empty" and leaves the clipboard alone. Goes
// through the user-interface seam.
void EnumerateColumnValues(const QStringList& cells);

} // namespace mColumnTools
