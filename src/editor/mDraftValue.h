#pragma once

#include "model/cBCStation.h"

// A value of the record editor's draft and where it came from.
namespace mDraftValue {

enum class Source {
    Record, // the record's own, as loaded or last written
    User,   // typed, picked, pasted or drawn: OK writes it where it differs
    Rule,   // what a rule shows (a fill from the total): never written as the record's own
};

// A number of the draft, at full precision; UnsetValue for none.
struct Number {
    double Value = UnsetValue;
    Source From = Source::Record;
    bool Known() const { return Value > UnsetValue; }
    bool operator==(const Number&) const = default;
};

} // namespace mDraftValue
