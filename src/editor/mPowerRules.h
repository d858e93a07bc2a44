#pragma once

#include "editor/mDraftValue.h"

#include <array>
#include <optional>

class cBCStation;

// The rules that tie a record's polarisation, plane powers and total, as the
// record editor's draft holds them. Powers are dBkW at full precision; the
// boxes round them for display only. No widgets: the form runs these on its
// draft and then shows the result.
namespace mPowerRules {

// The power fields of a draft. A plane the polarisation leaves out keeps the
// record's value, which the form neither shows nor counts.
struct Powers {
    int Polarisation = 0; // BCPolarisation
    mDraftValue::Number H, V, Total;
    bool operator==(const Powers&) const = default;
};

// True when the polarisation keeps a plane (0 H, 1 V); any polarisation but
// horizontal keeps V, any but vertical keeps H.
bool Keeps(int polarisation, int plane);
// The power sum of two planes (dBkW), and the same rounded to the tenths the
// total box shows: the total that typing a plane gives.
double Sum(double h, double v);
double Tenths(double value);

// What the load shows for a record: its own values, and the planes its
// polarisation needs filled from its total where it holds none for them
// (half the total each for a mixed record without either).
Powers Loaded(const cBCStation& record);
// The planes a total fills for a polarisation (as the load fills them).
void FillFromTotal(Powers& powers);
// Each of two planes' share of a total: 3 dB below it, or an exact half
// where those shares would miss the total by the record's rule.
double HalfShare(double total);
// Where no plane the polarisation keeps holds a power, they show the total
// as the load fills them.
void FillMissing(Powers& powers);

// A plane typed (nullopt: emptied). A valid power moves the total to the
// sum of the planes the polarisation keeps (a lone plane gives its own
// power); a plane the rules filled beside it becomes the user's too, so that
// the record keeps both.
void PlaneTyped(Powers& powers, int plane, std::optional<double> value, bool valid);
// A total typed (nullopt: emptied). Over a lone plane it sets that plane;
// over two filled planes they follow as the load fills them; over two others
// both move by the same number of dB, to the tenths whose sum shows as the
// total.
void TotalTyped(Powers& powers, std::optional<double> value, bool valid);
// A polarisation chosen: the planes it keeps share the total the form shows,
// whatever gave it. Back on the record's own polarisation with the record's
// own total, the planes are the record's. Planes that were fills stay fills.
void PolarisationChosen(Powers& powers, int polarisation, const Powers& loaded);

// What a paste gives a power box (0 H, 1 V, 2 total).
struct PastedPower {
    bool Named = false;          // the copy carries the box
    bool Derived = false;        // the source held none: its box showed a fill
    std::optional<double> Value; // none: a text that is no number, or emptied
    bool Valid = true;           // a number within the range
};
// A paste's powers, after any pasted polarisation was chosen. A pasted
// plane arrives as copied; a plane the copy does not name keeps the
// draft's value. Pasted planes go in as typed ones, and the total follows
// them; a total pasted alone is typed; pasted with every plane the
// polarisation keeps, all arrive as the source holds them. A paste given
// again changes nothing.
void Pasted(Powers& powers, const std::array<PastedPower, 3>& pasted);

// The dBkW of a power a box shows `offset` dB above it (30 in dBW): the
// shown number's decimal form shifted in decimal, so that a power typed as
// a box shows a held one is that value, whatever the unit.
double FromUnit(double shown, double offset);

// The value OK writes for each field: the user's, none for a plane the
// rules fill (the record keeps its total alone), or the record's own.
double Written(const mDraftValue::Number& value, double recordValue);

} // namespace mPowerRules
