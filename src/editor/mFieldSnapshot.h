#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The field snapshot of the record editor: one line per control value,
// "name,index,property,value" and CR LF. The window walks its control table
// in ControlOrder(), builds the lines and calls Write(); paste applies the
// lines of Read() in order; highlighting paints ControlsToPaint().
namespace mFieldSnapshot {

inline constexpr const char* TextProperty = "Text";
inline constexpr const char* ValueProperty = "Value";
inline constexpr const char* BackColorProperty = "BackColor";
// The "Value" of a control that shows what the record does not hold (a
// derived aeronautical value, a plane filled from the total, a height shown
// from the maximum, a drawn envelope or a plot without a pattern): a paste
// leaves that field unset.
inline constexpr const char* DerivedValue = "Derived";
// The "Value" of a control that shows the record's own value otherwise than
// the record holds it (a number rounded by its box, a stored pattern under a
// drawn envelope): "Held " and the value in full, a pattern's 36 losses
// separated by ";". A paste gives the record that value while the control
// shows what the paste left.
inline constexpr const char* HeldPrefix = "Held ";

struct Line {
    QString name;     // the control's name, or its array's name
    int index = -1;   // the member's index in its array, -1 for a single control
    QString property; // "Text", "Value" or "BackColor"
    QString value;    // the value as the control shows it, unescaped
};

struct ControlId {
    QString name;
    int index = -1;
    friend bool operator==(const ControlId&, const ControlId&) = default;
};

// A value with "%", ",", CR and LF written as %25, %2C, %0D and %0A, so that
// it stays inside its own field and line; other values are written as they
// are. UnescapeValue reads those four codes back and leaves any other "%".
QString EscapeValue(QStringView value);
QString UnescapeValue(QStringView value);

// The "Value" of a coordination box: the country's code, "=" and its state
// letter ("D=R"); the countries beyond the boxes take the indexes after the
// last box. ReadCountryValue splits it at the last "="; nothing for a text
// without one or with an empty code.
QString CountryValue(const QString& code, const QString& status);
struct CountryState {
    QString code;
    QString status; // "A", "P" or "R"
};
std::optional<CountryState> ReadCountryValue(const QString& value);

// A "Held" value of numbers (shortest text that reads back the same double)
// and its numbers back; nothing for another value or a bad number.
QString HeldValue(const QList<double>& values);
std::optional<QList<double>> ReadHeldValue(QStringView value);
// True for a line that says what the record holds ("Derived", "Held ..."),
// not what its control shows.
bool IsRecordLine(const Line& line);

// The line of one value, CR LF included.
QString LineText(const Line& line);
// The lines in the order given; CR LF after every line, the empty text for none.
QString Write(const QList<Line>& lines);
// The lines of a snapshot, in text order. The piece after the last CR LF is
// not read; a line with fewer than four fields, a bad index or another
// property is passed over, and anything after a fourth comma is dropped.
QList<Line> Read(QStringView text);

// The editor's controls in the order of every snapshot (array names for the
// control arrays). A control comes after those whose change or click
// handling sets it, so pasting a snapshot keeps each pasted value: the record
// type before the status, the status and in-use date before the operational
// flag, the polarisation before the powers and plots, the frequency and
// bandwidth before the channel, the position before the grid reference.
const QStringList& ControlOrder();
// The place of a control in that order; unknown names come after all of them.
int OrderRank(QStringView name);
// Sorts lines by the control order, keeping the order of lines of one control.
void SortByControlOrder(QList<Line>& lines);

// True when a control's current line differs from the snapshot's line of
// the same control and property: whole texts for "Text" (letter case
// counts), truth values for "True"/"False", numbers for numeric values,
// whole texts otherwise.
bool Differs(const Line& snapshot, const Line& current);
// The control that shows a line's difference: "pic" and the name for the
// colour of a picture box (picColour paints picPicColour) and for the value
// of a date picker (dtEntry paints picDtEntry), else the control itself.
ControlId PaintedControl(const Line& line);
// The controls to paint because the current form differs from a snapshot:
// each line of the snapshot is compared with the current line of the same
// control and property; lines without a current counterpart and the lines
// that say what the record holds are passed over. Each control once, in the
// snapshot's order.
QList<ControlId> ControlsToPaint(QStringView snapshot, QStringView current);

} // namespace mFieldSnapshot
