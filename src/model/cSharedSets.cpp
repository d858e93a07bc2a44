/*
 * Lets stations with bitwise equal values share one set, found or made through a map.
 */
#include "model/cSharedSets.h"

#include <QHashFunctions>

#include <cstring>

void cSharedSets::setEffHgt(cBCStation& station, const Values& values) {
    station.m_EffHgt = Shared(values);
    // The maximum only rises here; a set of lower values leaves it as it was.
    for (const double value : values)
        if (value > station.m_EffHgtMax) station.m_EffHgtMax = value;
}

cBCStation::ValuesRef cSharedSets::Shared(const Values& values) {
    bool anySet = false;
    for (const double value : values)
        anySet = anySet || value != UnsetValue;
    // When every value is unset, the station gets a null reference and the map no entry.
    if (!anySet) return nullptr;
    if (const auto it = m_Sets.find(values); it != m_Sets.end()) return it->second;
    auto set = cBCStation::ValuesRef::Make();
    for (std::size_t k = 0; k < values.size(); ++k)
        set->set(k, values[k]);
    // Stations keep their references to the sets dropped here; equal values coming later get a new
    // set.
    if (m_Sets.size() >= kMaxSets) m_Sets.clear();
    m_Sets.emplace(values, set);
    return set;
}

std::size_t cSharedSets::Hash::operator()(const Values& values) const noexcept {
    return qHashBits(values.data(), sizeof(Values));
}

// -0 and 0 are kept apart, as the sets keep them.
bool cSharedSets::BitwiseEqual::operator()(const Values& a, const Values& b) const noexcept {
    return std::memcmp(a.data(), b.data(), sizeof(Values)) == 0;
}
