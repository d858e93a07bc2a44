/*
 * Answers nearest-point and within-radius questions without measuring each point. Build reorders
 * the entries in place into a balanced tree: the middle entry of a range is its node, and the
 * halves on either side are its subtrees. The searches walk the same ranges and skip a half when
 * the splitting plane is already too far away.
 */
#include "analysis/cPointIndex.h"

#include <algorithm>
#include <cmath>

namespace {

// A little slack on the pruning bound, so rounding never drops a point at
// the best distance.
constexpr double kSlack = 1 + 1e-12;

} // namespace

cPointIndex::cPointIndex(std::vector<Entry> entries) : m_Entries(std::move(entries)) {
    // Build writes an axis for each node it splits, so the array needs its full size first.
    m_Axis.assign(m_Entries.size(), 0);
    Build(0, int(m_Entries.size()));
}

double cPointIndex::Distance(const Point& from, const Point& to) {
    const double dx = from[0] - to[0];
    const double dy = from[1] - to[1];
    const double dz = from[2] - to[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void cPointIndex::Build(int lo, int hi) {
    if (hi - lo <= 1) return;
    // Split on the axis of the widest spread.
    Point low = m_Entries[std::size_t(lo)].point, high = low;
    for (int i = lo + 1; i < hi; ++i)
        for (int a = 0; a < 3; ++a) {
            low[a] = std::min(low[a], m_Entries[std::size_t(i)].point[a]);
            high[a] = std::max(high[a], m_Entries[std::size_t(i)].point[a]);
        }
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (high[a] - low[a] > high[axis] - low[axis]) axis = a;
    // Both searches find a node by this same formula, so the three must change together.
    const int mid = lo + (hi - lo) / 2;
    // Entries that equal the middle one on this axis may land on either side, which is why the
    // searches must not prune at equality.
    std::nth_element(m_Entries.begin() + lo, m_Entries.begin() + mid, m_Entries.begin() + hi,
                     [axis](const Entry& a, const Entry& b) { return a.point[axis] < b.point[axis]; });
    m_Axis[std::size_t(mid)] = std::uint8_t(axis);
    Build(lo, mid);
    Build(mid + 1, hi);
}

int cPointIndex::Nearest(const Point& from, const std::function<bool(int)>& accept, double* distance) const {
    int best = -1;
    double bestDistance = 0;
    SearchNearest(0, int(m_Entries.size()), from, accept, best, bestDistance);
    if (best >= 0 && distance) *distance = bestDistance;
    return best;
}

void cPointIndex::SearchNearest(int lo, int hi, const Point& from, const std::function<bool(int)>& accept,
                                int& best, double& bestDistance) const {
    if (lo >= hi) return;
    const int mid = lo + (hi - lo) / 2;
    const Entry& entry = m_Entries[std::size_t(mid)];
    // A rejected point cannot become the best, but its plane still guides the search.
    if (accept(entry.id)) {
        const double d = Distance(from, entry.point);
        if (best < 0 || d < bestDistance || (d == bestDistance && entry.id < best)) {
            best = entry.id;
            bestDistance = d;
        }
    }
    const int axis = m_Axis[std::size_t(mid)];
    const double offset = from[axis] - entry.point[axis];
    // The half that holds the query goes first, since a close hit there lets the other be skipped.
    const bool lowFirst = offset < 0;
    if (lowFirst)
        SearchNearest(lo, mid, from, accept, best, bestDistance);
    else
        SearchNearest(mid + 1, hi, from, accept, best, bestDistance);
    // With a best distance of 10, a plane 12 away rules out the far half. One exactly 10 away does
    // not, as an equally near point with a smaller id may lie there.
    if (best < 0 || std::fabs(offset) <= bestDistance * kSlack) {
        if (lowFirst)
            SearchNearest(mid + 1, hi, from, accept, best, bestDistance);
        else
            SearchNearest(lo, mid, from, accept, best, bestDistance);
    }
}

std::vector<int> cPointIndex::Within(const Point& from, double radius) const {
    std::vector<int> found;
    SearchWithin(0, int(m_Entries.size()), from, radius, found);
    std::sort(found.begin(), found.end());
    return found;
}

void cPointIndex::SearchWithin(int lo, int hi, const Point& from, double radius,
                               std::vector<int>& found) const {
    if (lo >= hi) return;
    const int mid = lo + (hi - lo) / 2;
    const Entry& entry = m_Entries[std::size_t(mid)];
    if (Distance(from, entry.point) <= radius) found.push_back(entry.id);
    const double offset = from[m_Axis[std::size_t(mid)]] - entry.point[m_Axis[std::size_t(mid)]];
    // With radius 5 and offset 8, every point in the low half is at least 8 away, so only the high
    // half is searched.
    if (offset <= radius * kSlack) SearchWithin(lo, mid, from, radius, found);
    if (-offset <= radius * kSlack) SearchWithin(mid + 1, hi, from, radius, found);
}
