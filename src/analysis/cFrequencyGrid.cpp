/*
 * Narrows a distance question about station records to a few candidates, and finds records by the
 * number in their keys. The grid files each position under a frequency key and the cube-shaped
 * cell holding its Earth-centred point, and a query collects the cells that its reach can touch.
 * The result may hold records beyond the reach, and the asking record itself if it was added, so
 * the caller still has to test each one.
 */
#include "analysis/cFrequencyGrid.h"

#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mConvert.h"
#include "model/mCoordinates.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

using mCoordinates::kEarthRadius;

} // namespace

// The lookup is filled once, so records that join or leave the collection afterwards are not
// reflected in it.
cStationLookup::cStationLookup(const cBCStations& stations) {
    m_Stations.reserve(std::size_t(stations.Count()));
    m_Numbers.reserve(std::size_t(stations.Count()));
    m_Positions.reserve(stations.Count());
    for (cBCStation& station : stations) {
        const int position = int(m_Stations.size());
        m_Stations.push_back(&station);
        m_Numbers.push_back(KeyIndexNumber(station.Key()));
        // QHash::insert replaces an existing value, so this check is what lets the first record
        // keep a repeated number.
        if (m_Numbers.back() && !m_Positions.contains(*m_Numbers.back()))
            m_Positions.insert(*m_Numbers.back(), position);
    }
}

cBCStation* cStationLookup::Find(qint32 number) const {
    const int position = PositionOf(number);
    return position < 0 ? nullptr : m_Stations[std::size_t(position)];
}

int cStationLookup::PositionOf(qint32 number) const {
    return m_Positions.value(number, -1);
}

// The reach is at least 1 and gets a small margin against rounding: 15000 becomes 15000.001015,
// with cells 30000.00203 wide. m_CellSize is computed from m_Reach, so m_Reach must stay declared
// before it.
cFrequencyGrid::cFrequencyGrid(double reach, bool byFrequency)
    : m_Reach(std::max(reach, 1.0) * (1 + 1e-9) + 0.001), m_CellSize(2 * m_Reach),
      m_ByFrequency(byFrequency) {}

double cFrequencyGrid::CellSizeFor(qint32 proximityCode) {
    // These two codes must be caught before the power below, which would overflow to infinity for
    // them. Other codes give a power of ten: -2 gives 100, 3 gives 0.001.
    if (proximityCode == -999) return 15000;
    if (proximityCode == -9999) return 20000;
    return std::pow(10.0, -double(proximityCode));
}

std::size_t cFrequencyGrid::CellHash::operator()(const Cell& c) const noexcept {
    const auto mix = [](std::uint64_t x) {
        x ^= x >> 30;
        x *= 0xbf58476d1ce4e5b9ULL;
        x ^= x >> 27;
        x *= 0x94d049bb133111ebULL;
        return x ^ (x >> 31);
    };
    // Each coordinate is mixed into the running hash, so the order of x, y and z matters.
    std::uint64_t h = mix(c.frequency);
    for (std::int64_t v : {c.x, c.y, c.z})
        h = mix(h ^ std::uint64_t(v));
    return std::size_t(h);
}

std::optional<std::uint32_t> cFrequencyGrid::FrequencyKey(const cBCStation& station) const {
    if (!m_ByFrequency) return 0u;
    const float f = float(station.Frequency());
    if (f != f) return std::nullopt; // equal to no frequency
    // Negative zero equals zero but has other bits, so both are folded into one key.
    return std::bit_cast<std::uint32_t>(f == 0 ? 0.0f : f);
}

void cFrequencyGrid::Add(int position, const cBCStation& station) {
    const std::optional<std::uint32_t> frequency = FrequencyKey(station);
    if (!frequency) return;
    const mCoordinates::EarthCentredPoint p =
        mCoordinates::DegreesToEarthCentred(station.Latitude(), station.Longitude(), kEarthRadius);
    // A NaN or infinite coordinate has no valid integer cell.
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
        m_Strays[*frequency].push_back(position);
        return;
    }
    const Cell cell{*frequency, std::int64_t(std::floor(p[0] / m_CellSize)),
                    std::int64_t(std::floor(p[1] / m_CellSize)), std::int64_t(std::floor(p[2] / m_CellSize))};
    m_Cells[cell].push_back(position);
}

void cFrequencyGrid::Candidates(const cBCStation& station, std::vector<int>& out) const {
    out.clear();
    const std::optional<std::uint32_t> frequency = FrequencyKey(station);
    if (!frequency) return;
    if (const auto strays = m_Strays.find(*frequency); strays != m_Strays.end())
        out.insert(out.end(), strays->second.begin(), strays->second.end());
    const mCoordinates::EarthCentredPoint p =
        mCoordinates::DegreesToEarthCentred(station.Latitude(), station.Longitude(), kEarthRadius);
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
        // Nothing can be placed near it: every record of the bucket.
        for (const auto& [cell, positions] : m_Cells)
            if (cell.frequency == *frequency) out.insert(out.end(), positions.begin(), positions.end());
    } else {
        // Cells twice the reach wide: at most two per axis hold the points within reach.
        std::int64_t low[3], high[3];
        // With a reach of 15000 and cells of 30000, a coordinate of 40000 spans 25000 to 55000,
        // hence cells 0 and 1.
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::int64_t(std::floor((p[axis] - m_Reach) / m_CellSize));
            high[axis] = std::int64_t(std::floor((p[axis] + m_Reach) / m_CellSize));
        }
        for (std::int64_t x = low[0]; x <= high[0]; ++x)
            for (std::int64_t y = low[1]; y <= high[1]; ++y)
                for (std::int64_t z = low[2]; z <= high[2]; ++z) {
                    const auto it = m_Cells.find(Cell{*frequency, x, y, z});
                    if (it != m_Cells.end()) out.insert(out.end(), it->second.begin(), it->second.end());
                }
    }
    // Strays and cells were appended group by group, so only this sort gives the ascending order.
    std::sort(out.begin(), out.end());
}
