#pragma once

#include <QString>
#include <QStringList>

class QComboBox;

// The fixed pick lists of the record editor and the rule that joins a coded
// item ("DTT - DVB-T (see GE06D RPC)") to the code a record stores ("DTT").
namespace mPickLists {

// Content names of codes 0 to 13, then one empty item (item n is code n).
QStringList ContentItems();
// Polarisation texts of codes 0 to 4: empty, Horizontal, Vertical, Mixed, empty.
QStringList PolarisationItems();
// The coded lists, each beginning with its empty item.
QStringList SystemItems();
QStringList RNItems();
QStringList RPCItems();
QStringList PlanEntryItems();
QStringList AssignmentCodeItems();
QStringList SpectrumMaskItems();
// One item per row of the ITU country table: the code padded to three
// characters, " - " and the name ("B   - Belgium"); row 0 gives three blanks.
QString CountryItem(const QString& code, const QString& name);
QStringList CountryItems();
// True for a code (trimmed) that is not empty and that no row of the ITU
// country table holds; letter case counts ("f" is not France).
bool IsUnnamedCountry(const QString& code);

// The code of an item or typed text: the text before the first " - ",
// trimmed; a text without " - " is taken whole, trimmed ("DVB-T").
QString ItemCode(const QString& text);
// The first item whose code equals `code` exactly (trimmed); -1 when none.
// An empty code finds the first item with an empty code.
int FindItemByCode(const QStringList& items, const QString& code);

// A code typed letter by letter into a country picker: the letter joins the
// code typed so far (a code has at most three characters; a fourth letter
// starts a new one), upper case. The item is the one whose code is exactly
// that text, -1 when the list names no such code: "S" never becomes "SWE".
struct TypedCode {
    QString Text;
    int Item = -1;
};
TypedCode TypeCode(const QStringList& items, const QString& typedBefore, QChar letter);

// Selects the item of a stored code; a code that no item has is shown as
// typed text of an editable box (the selection of a list-only box is then
// cleared). True when an item was selected.
bool SelectComboItemByCode(QComboBox* combo, const QString& code);
// The code of the box's text.
QString GetComboCode(const QComboBox* combo);

} // namespace mPickLists
