#pragma once

#include "model/cBCStation.h"

#include <array>
#include <memory>
#include <unordered_map>

// The 36-element sets of the records of one import: a set equal to one given
// before is held once and shared, as the station file's records share theirs.
// A record that later changes an element gets its own copy.
class cSharedSets {
public:
    using Values = std::array<double, 36>;

    void setHRPH(cBCStation& station, const Values& values) { station.m_HRPH = Shared(values); }
    void setHRPV(cBCStation& station, const Values& values) { station.m_HRPV = Shared(values); }
    // Also raises the record's maximum effective height, as setEffHgt does.
    void setEffHgt(cBCStation& station, const Values& values);

private:
    // Null when every value is unset, as SetElement leaves a set.
    cBCStation::ValuesRef Shared(const Values& values);

    struct Hash {
        std::size_t operator()(const Values& values) const noexcept;
    };
    struct BitwiseEqual {
        bool operator()(const Values& a, const Values& b) const noexcept;
    };
    static constexpr std::size_t kMaxSets = 4096;
    std::unordered_map<Values, cBCStation::ValuesRef, Hash, BitwiseEqual> m_Sets;
};
