#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// A static k-d tree over points in three dimensions (Earth-centred metres),
// each with a caller's id. Distances are the straight line between points,
// computed as cBCStation::ComputeSeparation does, so results match a plain
// loop over the same points exactly; of equal distances the smaller id wins.
class cPointIndex {
public:
    using Point = std::array<double, 3>;
    struct Entry {
        Point point;
        int id = 0;
    };

    cPointIndex() = default;
    explicit cPointIndex(std::vector<Entry> entries);

    int Count() const { return int(m_Entries.size()); }

    // The id of the point nearest to `from` among those that `accept` takes,
    // -1 when none; its distance in `distance` when one was found.
    int Nearest(const Point& from, const std::function<bool(int id)>& accept,
                double* distance = nullptr) const;
    // The ids of the points at most `radius` from `from`, ascending.
    std::vector<int> Within(const Point& from, double radius) const;

    // The distance that the index compares: from `from` to `to`.
    static double Distance(const Point& from, const Point& to);

private:
    void Build(int lo, int hi);
    void SearchNearest(int lo, int hi, const Point& from, const std::function<bool(int)>& accept, int& best,
                       double& bestDistance) const;
    void SearchWithin(int lo, int hi, const Point& from, double radius, std::vector<int>& found) const;

    std::vector<Entry> m_Entries;
    std::vector<std::uint8_t> m_Axis; // split axis of the node at each middle position
};
