#pragma once

#include <QList>
#include <QString>

#include <array>
#include <map>
#include <optional>

class cBCStation;

// The coordinated countries of the record editor's draft and the rules that
// move them: what a box shows, what a pick or a paste does to the list, what
// OK writes and what a copy carries. No widgets: the form keeps one draft,
// runs these on it and then shows the boxes.
namespace mCoordinationRules {

// The boxes the form shows; the record's countries after the 20th are beyond
// them.
constexpr int kBoxes = 20;

// A coordinated country: its code and its state letter ("A" agreed, "P"
// pending, "R" rejected).
struct Country {
    QString Code;
    QString State;
    bool operator==(const Country&) const = default;
};

// Where a box's country came from.
enum class Origin {
    Record, // the record's, as loaded or last written
    Picked, // picked, typed into the picker, or named by a text alone
    Pasted, // pasted with its state
};

struct Box {
    Country Entry; // an empty code: no country
    Origin From = Origin::Record;
    bool operator==(const Box&) const = default;
};

// The countries of a draft: those of the boxes, those beyond them in the
// record's order, and whether a paste replaced the whole list (the record's
// own states then give nothing to a country picked anew).
struct Countries {
    std::array<Box, kBoxes> Boxes;
    QList<Country> Beyond;
    bool Replaced = false;
    bool operator==(const Countries&) const = default;
};

// The record's countries: its first 20 in the boxes, the rest beyond.
Countries Loaded(const cBCStation& record);
Countries FromList(const QList<Country>& list);

// What a box shows for a country with its state: the country table's label,
// or the code (with the state) where the table has no name for it.
QString CountryLabel(const Country& country);
// What the picker shows for a code: its item ("F   - France"), or the code
// alone where the table has no name for it.
QString CountryItem(const QString& code);
// What a box shows for its country: its label where its state came with it
// (the record, a paste), the picker's item where only its code did.
QString Shown(const Box& box);
// The country a box's text names: its first three characters, with the
// state its label names (empty where it names none).
Country OfText(const QString& text);

// Why a code cannot go into a box: it is listed in another box. Empty when
// it can.
QString Refusal(const Countries& draft, int box, const QString& code);
// The state a country named without one takes: the one the draft gives it
// (in a box or beyond them), else the record's own unless a paste replaced
// the list, else agreed. `record` is the record as loaded or last written.
QString StateOf(const Countries& draft, const Countries& record, const QString& code);
// A pick in a box (the picker's item, a typed code, or a text put into the
// box): the box holds the country the text names, with the state its label
// names or StateOf. A country from beyond the boxes moves into the box.
void Picked(Countries& draft, const Countries& record, int box, const QString& text);

// The pasted lines of a box: its text, and its country with its state.
struct PastedBox {
    std::optional<QString> Text;
    std::optional<Country> Carried;
};
struct PasteResult {
    QList<int> Boxes;    // the boxes the paste gave a country or none
    QList<Country> Lost; // countries the paste took off the list
};
// A paste. Each pasted box holds its country (one carried with its state, or
// the one its text names as a pick would), in place of the box's own, unless
// a box the paste leaves lists it. A paste of every box that carries the
// list beyond them (a copy of all fields, `allFields`, or a source holding
// such countries) replaces the whole list: the countries beyond the boxes
// are then the pasted ones alone; any other paste keeps those beyond the
// boxes and adds the pasted ones. The countries it takes off the list are
// named, but by a copy of all fields, which makes the list the source's.
// Without `states` (the batch form) only the texts count.
PasteResult Pasted(Countries& draft, const Countries& record, const std::map<int, PastedBox>& boxes,
                   const QList<Country>& beyond, bool states, bool allFields = false);

// What OK writes: the countries of the boxes in order, then those beyond
// them, each once.
QList<Country> Written(const Countries& draft);
// The countries beyond the boxes that OK writes (those not in a box).
QList<Country> BeyondTheBoxes(const Countries& draft);
// The draft as the record holds it after OK wrote it: the boxes keep what
// they show.
Countries AfterWrite(const Countries& draft);
// The countries a copy of every box carries: each box's under its index,
// then those beyond the boxes under 20, 21 and on.
std::map<int, Country> Copied(const Countries& draft);

} // namespace mCoordinationRules
