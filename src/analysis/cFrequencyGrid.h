#pragma once

#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

class cBCStation;
class cBCStations;

// The records of a collection by position (0-based, collection order) and by
// the number their keys carry; the first record wins when two keys carry the
// same number.
class cStationLookup {
public:
    explicit cStationLookup(const cBCStations& stations);

    int Count() const { return int(m_Stations.size()); }
    cBCStation& At(int position) const { return *m_Stations[std::size_t(position)]; }
    // The number of the record's key, or none.
    std::optional<qint32> Number(int position) const { return m_Numbers[std::size_t(position)]; }
    // The record whose key carries the number, nullptr when there is none.
    cBCStation* Find(qint32 number) const;
    // The position of that record, -1 when there is none.
    int PositionOf(qint32 number) const;

private:
    std::vector<cBCStation*> m_Stations;
    std::vector<std::optional<qint32>> m_Numbers;
    QHash<qint32, int> m_Positions;
};

// A bucket per single-precision frequency (or one bucket for all), split into
// cells of a grid over the Earth-centred positions. A query gives, in
// ascending order, the positions of every added record whose frequency equals
// the query's in single precision and whose chord distance to it may be within
// the reach; records without a finite position are always given.
class cFrequencyGrid {
public:
    cFrequencyGrid(double reach, bool byFrequency);

    void Add(int position, const cBCStation& station);
    void Candidates(const cBCStation& station, std::vector<int>& out) const;

    // The reach that covers the distance limit of a proximity code.
    static double CellSizeFor(qint32 proximityCode);

private:
    struct Cell {
        std::uint32_t frequency;
        std::int64_t x, y, z;
        bool operator==(const Cell&) const = default;
    };
    struct CellHash {
        std::size_t operator()(const Cell& c) const noexcept;
    };
    std::optional<std::uint32_t> FrequencyKey(const cBCStation& station) const;

    double m_Reach;
    double m_CellSize;
    bool m_ByFrequency;
    std::unordered_map<Cell, std::vector<int>, CellHash> m_Cells;
    // Records without a finite position, by frequency key.
    std::unordered_map<std::uint32_t, std::vector<int>> m_Strays;
};
