#pragma once

#include <QString>

// Text shaping and facts about the computer and the user.
namespace mString {

// The computer's name (at most 15 characters); empty on failure.
QString ComputerName();
// The logged-on user's name; empty on failure.
QString UserName();
// A new GUID in its 38-character registry form ({XXXXXXXX-XXXX-...}, upper
// case) with every character of `removeChars` removed.
QString NewUUIDString(const QString& removeChars);
// Right-aligns the trimmed text in `width` characters with `fill`; a text that
// does not fit keeps its rightmost `width` characters (untrimmed).
QString PadLeft(const QString& text, int width, QChar fill = u' ');
// Left-aligns the trimmed text in `width` characters with `fill`; a text that
// does not fit keeps its leftmost `width` characters (untrimmed).
QString PadRight(const QString& text, int width, QChar fill = u' ');
// Blanks every character outside 32..127 in Windows-1252, then escapes
// &, >, < and the double quote. The apostrophe stays.
QString XmlEscape(const QString& value);
// The blanking of XmlEscape without the entities.
QString ToPrintableAscii(const QString& value);
// The text with every letter kept, for UTF-8 XML: only the characters XML
// cannot hold (controls below 32, lone surrogates, U+FFFE and U+FFFF) become
// blanks.
QString ToXmlChars(const QString& value);
// ToXmlChars, then the entities of XmlEscape.
QString XmlEscapeText(const QString& value);
// The digits 0-9 and points of a text, in order.
QString NumericChars(const QString& text);
// The characters of `text` found in `allowed`, in order.
QString KeepChars(QStringView text, QStringView allowed, Qt::CaseSensitivity cs = Qt::CaseSensitive);
// Each character of `chars` in turn replaced by `replacement` (case counts).
QString ReplaceChars(const QString& text, const QString& chars, const QString& replacement);
// The text without leading and trailing blanks (spaces only, as fixed-column
// fields hold them).
QStringView TrimBlanks(QStringView text);
// The text before its first NUL, blanks trimmed.
QString TrimAtNull(const QString& text);
// ";" where the locale's decimal sign is a comma, "," otherwise.
QString CsvListSeparator();

} // namespace mString
