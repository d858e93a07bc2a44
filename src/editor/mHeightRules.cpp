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
    double highest = UnsetValue;
    for (const Number& own : heights.Own)
        if (own.Known()) highest = std::max(highest, own.Value);
    return highest;
}

void Typed(Heights& heights, int bearing, double value) {
    // The bearing's own height typed again changes nothing.
    if (const Number& own = heights.Own[std::size_t(bearing)]; own.Known() && own.Value == value) return;
    // Bearings that still show the record's maximum keep it as their own.
    if (heights.Maximum.From != Source::User && heights.Maximum.Known())
        for (Number& own : heights.Own)
            if (!own.Known() && own.From != Source::User) own = {heights.Maximum.Value, Source::User};
    heights.Own[std::size_t(bearing)] = {value, Source::User};
    heights.Maximum = {Highest(heights), Source::User};
}

void Emptied(Heights& heights, int bearing) {
    heights.Own[std::size_t(bearing)] = {UnsetValue, Source::User};
    // A maximum that follows typed heights follows them still; the record's
    // own stays until every box is emptied.
    const bool allEmptied = std::all_of(heights.Own.begin(), heights.Own.end(), [](const Number& own) {
        return !own.Known() && own.From == Source::User;
    });
    if (heights.Maximum.From == Source::User || allEmptied)
        heights.Maximum = {Highest(heights), Source::User};
}

void PastedWhole(Heights& heights, const std::array<std::optional<double>, 36>& own,
                 std::optional<double> maximum) {
    for (std::size_t i = 0; i < 36; ++i)
        heights.Own[i] = {own[i].value_or(UnsetValue), Source::User};
    heights.Maximum = {maximum.value_or(Highest(heights)), Source::User};
}

} // namespace mHeightRules
