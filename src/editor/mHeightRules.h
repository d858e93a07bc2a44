#pragma once

#include "editor/mDraftValue.h"

#include <array>
#include <optional>

class cBCStation;

// The rules of a record's effective heights (metres) at the 36 bearings of
// 0, 10, ..., 350 degrees and their maximum, as the record editor's draft
// holds them. A bearing without a height of its own shows the maximum. No
// widgets: the form runs these on its draft and then shows the result.
namespace mHeightRules {

struct Heights {
    std::array<mDraftValue::Number, 36> Own; // unset: the bearing shows the maximum
    mDraftValue::Number Maximum;
    // The maximum follows the own heights (once one was typed); a loaded or
    // pasted maximum stays as held.
    bool Follows = false;
    // The bearings the user emptied (they show the maximum and hold none).
    std::array<bool, 36> Emptied{};
    bool operator==(const Heights&) const = default;
};

// A record's heights and maximum as it holds them.
Heights Loaded(const cBCStation& record);
// What a bearing shows: its own height, else the maximum (unset: none).
double Shown(const Heights& heights, int bearing);
// The highest own height (unset without any).
double Highest(const Heights& heights);

// A height typed at a bearing. The bearings that showed the maximum keep
// what they showed, as heights of their own, and the maximum follows the
// heights from then on. The bearing's own height typed again is no edit.
void Typed(Heights& heights, int bearing, double value);
// A bearing's height emptied: the bearing shows the maximum. Once every box
// is emptied the record keeps neither heights nor a maximum.
void Emptied(Heights& heights, int bearing);
// The heights of a paste that carries every bearing: each its own height or
// none, and the source's maximum; the target takes them as the source holds
// them, and they behave as loaded ones do (an emptied box keeps the maximum).
void PastedWhole(Heights& heights, const std::array<std::optional<double>, 36>& own,
                 std::optional<double> maximum);

} // namespace mHeightRules
