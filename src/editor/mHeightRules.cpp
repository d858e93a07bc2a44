/*
 * Keeps the 36 heights and their maximum in step while the user types, empties or pastes. Loaded
 * and PastedWhole leave Follows false; the first Typed sets it, and from then on Typed and Emptied
 * recompute the maximum through Highest. A bearing is passed as an index from 0 to 35, not in
 * degrees.
 */
#include "editor/mHeightRules.h"

#include "model/cBCStation.h"

#include <algorithm>

namespace mHeightRules {

using mDraftValue::Number;
using mDraftValue::Source;

Heights Loaded(const cBCStation& record) {
    Heights heights;
    for (int i = 0; i < 36; ++i)
        heights.Own[std::size_t(i)] = {record.EffHgt(i), Source::Record};
    heights.Maximum = {record.EffHgtMax(), Source::Record};
    return heights;
}

double Shown(const Heights& heights, int bearing) {
    const Number& own = heights.Own[std::size_t(bearing)];
    return own.Known() ? own.Value : heights.Maximum.Value;
}

double Highest(const Heights& heights) {
    // Starting from UnsetValue makes the result itself unset when no bearing has a height.
    double highest = UnsetValue;
    for (const Number& own : heights.Own)
        if (own.Known()) highest = std::max(highest, own.Value);
    return highest;
}

void Typed(Heights& heights, int bearing, double value) {
    // The bearing's own height typed again changes nothing.
    if (const Number& own = heights.Own[std::size_t(bearing)]; own.Known() && own.Value == value) return;
    // Bearings that still show the record's maximum keep it as their own.
    if (!heights.Follows && heights.Maximum.Known())
        for (std::size_t i = 0; i < heights.Own.size(); ++i)
            if (!heights.Own[i].Known() && !heights.Emptied[i])
                heights.Own[i] = {heights.Maximum.Value, Source::User};
    heights.Own[std::size_t(bearing)] = {value, Source::User};
    heights.Emptied[std::size_t(bearing)] = false;
    // With a loaded maximum of 150 and no own heights, typing 80 fills the other 35 bearings with
    // 150, so the maximum stays 150; without that fill it would drop to 80.
    heights.Maximum = {Highest(heights), Source::User};
    heights.Follows = true;
}

void Emptied(Heights& heights, int bearing) {
    heights.Own[std::size_t(bearing)] = {UnsetValue, Source::User};
    heights.Emptied[std::size_t(bearing)] = true;
    // A maximum that follows typed heights follows them still; the record's
    // own (or a pasted one) stays until every box is emptied.
    const bool allEmptied =
        std::all_of(heights.Emptied.begin(), heights.Emptied.end(), [](bool e) { return e; });
    if (heights.Follows || allEmptied) {
        heights.Maximum = {Highest(heights), Source::User};
        heights.Follows = true;
    }
}

void PastedWhole(Heights& heights, const std::array<std::optional<double>, 36>& own,
                 std::optional<double> maximum) {
    for (std::size_t i = 0; i < 36; ++i)
        heights.Own[i] = {own[i].value_or(UnsetValue), Source::User};
    // Highest reads the heights stored just above, so the loop has to come first.
    heights.Maximum = {maximum.value_or(Highest(heights)), Source::User};
    heights.Follows = false;
    heights.Emptied = {};
}

} // namespace mHeightRules
