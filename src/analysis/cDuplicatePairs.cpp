#include "analysis/cDuplicatePairs.h"

#include "analysis/cFrequencyGrid.h"
#include "model/cBCStation.h"
#include "model/mConvert.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace {

constexpr double kEarthRadius = 6371000;

// FNV-1a of the text in ASCII lower case; 0 (no hash) when it holds any
// other character, whose case folding the hash cannot follow.
std::uint32_t AsciiFoldedHash(QStringView text) {
    std::uint32_t h = 2166136261u;
    for (const QChar c : text) {
        char16_t u = c.unicode();
        if (u >= 0x80) return 0;
        if (u >= u'A' && u <= u'Z') u = char16_t(u + 32);
        h = (h ^ u) * 16777619u;
    }
    return h == 0 ? 1 : h;
}

// The key of a cell: frequency bucket, then the three cell numbers.
struct CellKey {
    std::uint32_t Frequency;
    std::int32_t X, Y, Z;
    bool operator==(const CellKey&) const = default;
    bool operator<(const CellKey& o) const {
        if (Frequency != o.Frequency) return Frequency < o.Frequency;
        if (X != o.X) return X < o.X;
        if (Y != o.Y) return Y < o.Y;
        return Z < o.Z;
    }
};

struct Range {
    std::uint32_t Begin = 0, End = 0;
};

} // namespace

cDuplicatePairs::cDuplicatePairs(const std::vector<cBCStation*>& stations, bool IgnoreAssignmentID,
                                 qint32 ProximityCode)
    : m_IgnoreAssignmentID(IgnoreAssignmentID) {
    const double reach = cFrequencyGrid::CellSizeFor(ProximityCode);
    m_Reach = std::max(reach, 1.0) * (1 + 1e-9) + 0.001;
    m_Entries.reserve(stations.size());
    m_Ids.reserve(stations.size());
    for (std::size_t i = 0; i < stations.size(); ++i) {
        cBCStation& s = *stations[i];
        const double totalErp = s.TotalERP(); // the stored total that the GE84 limit reads
        s.ComputeCartesianCoordinates(kEarthRadius);
        double limit;
        if (ProximityCode == -999)
            limit = totalErp >= 0 ? 15000 : 5000;
        else if (ProximityCode == -9999)
            limit = 20000;
        else
            limit = std::pow(10.0, -double(ProximityCode));
        QStringView index(s.Key());
        if (index.startsWith(u"ID:")) index = index.mid(3);
        m_Ids.push_back(s.AssignmentID().trimmed());
        const QString& id = m_Ids.back();
        m_Entries.push_back({s.x(), s.Y(), s.Z(), limit, int(i), s.Source(),
                             mConvert::ToLong(mConvert::LeadingNumber(index)), AsciiFoldedHash(id),
                             id.isEmpty(), float(s.Frequency())});
    }
}

bool cDuplicatePairs::Accepts(const Entry& a, const Entry& b) const {
    const double dx = a.X - b.X;
    const double dy = a.Y - b.Y;
    const double dz = a.Z - b.Z;
    const double squared = dx * dx + dy * dy + dz * dz;
    // Clearly beyond the limit without the root; near the border (or for a
    // position that is not finite) the root decides, as in the record's test.
    if (squared > a.Limit * a.Limit * (1 + 1e-9)) return false;
    if (std::sqrt(squared) > a.Limit) return false;
    if (a.Source != b.Source || m_IgnoreAssignmentID) return true;
    if (a.EmptyId || b.EmptyId) return true; // both blank are equal, one blank is enough
    if (a.IdHash != kNoHash && b.IdHash != kNoHash && a.IdHash != b.IdHash) return false;
    return QString::compare(m_Ids[std::size_t(a.Position)], m_Ids[std::size_t(b.Position)],
                            Qt::CaseInsensitive) == 0;
}

void cDuplicatePairs::Search(const std::vector<char>& listed, const std::vector<char>& asked,
                             bool byFrequency,
                             const std::function<void(int, const std::vector<qint32>&)>& found) const {
    const double cellSize = m_Reach;
    const auto frequencyKey = [&](const Entry& e) -> std::optional<std::uint32_t> {
        if (!byFrequency) return 0u;
        const float f = e.Frequency;
        if (f != f) return std::nullopt; // equal to no frequency
        return std::bit_cast<std::uint32_t>(f == 0 ? 0.0f : f);
    };
    const auto finite = [](const Entry& e) {
        return std::isfinite(e.X) && std::isfinite(e.Y) && std::isfinite(e.Z);
    };
    const auto cellOf = [&](const Entry& e, std::uint32_t frequency) {
        // Positions that are not finite go first in their bucket, in a cell of
        // their own, as do cell numbers too large for the key (which no
        // position on the Earth gives).
        const CellKey stray{frequency, INT32_MIN, INT32_MIN, INT32_MIN};
        if (!finite(e)) return stray;
        const double x = std::floor(e.X / cellSize), y = std::floor(e.Y / cellSize),
                     z = std::floor(e.Z / cellSize);
        constexpr double kLargest = 1 << 30;
        if (!(std::fabs(x) < kLargest && std::fabs(y) < kLargest && std::fabs(z) < kLargest)) return stray;
        return CellKey{frequency, std::int32_t(x), std::int32_t(y), std::int32_t(z)};
    };

    // Every record in cell order, the cells' records side by side.
    struct Keyed {
        CellKey Cell;
        int Position;
    };
    const auto keyedOrder = [](const Keyed& a, const Keyed& b) {
        return a.Cell < b.Cell || (a.Cell == b.Cell && a.Position < b.Position);
    };
    // Asking and listed records in one order; the listed ones in it make
    // the cells.
    std::vector<Keyed> all;
    all.reserve(m_Entries.size());
    for (const Entry& e : m_Entries) {
        if (!listed[std::size_t(e.Position)] && !asked[std::size_t(e.Position)]) continue;
        const std::optional<std::uint32_t> frequency = frequencyKey(e);
        if (!frequency) continue;
        all.push_back({cellOf(e, *frequency), e.Position});
    }
    std::sort(all.begin(), all.end(), keyedOrder);
    std::vector<Keyed> order;
    order.reserve(all.size());
    for (const Keyed& k : all)
        if (listed[std::size_t(k.Position)]) order.push_back(k);

    // The records' entries in that order, and the cells: their keys
    // ascending, each with its range of entries; a bucket's cells follow
    // each other, its strays first.
    std::vector<Entry> sorted;
    std::vector<CellKey> cellKeys;
    std::vector<Range> cellRanges;
    std::unordered_map<std::uint32_t, Range> buckets, strays;
    sorted.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(m_Entries[std::size_t(order[i].Position)]);
        const std::uint32_t n = std::uint32_t(i);
        const CellKey& cell = order[i].Cell;
        if (cellKeys.empty() || !(cellKeys.back() == cell)) {
            cellKeys.push_back(cell);
            cellRanges.push_back({n, n});
        }
        ++cellRanges.back().End;
        if (cell.X == INT32_MIN) strays[cell.Frequency] = cellRanges.back();
        Range& bucket = buckets.try_emplace(cell.Frequency, Range{n, n}).first->second;
        bucket.End = n + 1;
    }

    // Cells as wide as the reach: from anywhere in its cell a point reaches
    // no further than the next cell on each axis. For each of the nine
    // columns of cells around a query's cell (its x and y one apart) the
    // three cells along z are neighbours in the key order; queries come in
    // key order, so a cursor per column only moves forward.
    std::size_t cursors[9] = {};
    std::vector<Range> ranges;
    std::optional<CellKey> rangesFor;
    // A hit: its position in the high half, its index in the low half, so
    // that sorting orders hits by position.
    std::vector<std::uint64_t> hits;
    std::vector<qint32> indexes;
    for (const Keyed& query : all) {
        if (!asked[std::size_t(query.Position)]) continue;
        const Entry& a = m_Entries[std::size_t(query.Position)];
        if (!rangesFor || !(*rangesFor == query.Cell)) {
            rangesFor = query.Cell;
            ranges.clear();
            const CellKey& q = query.Cell;
            if (q.X == INT32_MIN) {
                // Nothing can be placed near it: every record of the bucket.
                if (const auto bucket = buckets.find(q.Frequency); bucket != buckets.end())
                    ranges.push_back(bucket->second);
            } else {
                if (const auto it = strays.find(q.Frequency); it != strays.end())
                    ranges.push_back(it->second);
                int column = 0;
                for (std::int32_t dx = -1; dx <= 1; ++dx)
                    for (std::int32_t dy = -1; dy <= 1; ++dy, ++column) {
                        const CellKey first{q.Frequency, q.X + dx, q.Y + dy, q.Z - 1};
                        std::size_t& c = cursors[column];
                        while (c < cellKeys.size() && cellKeys[c] < first)
                            ++c;
                        for (std::size_t k = c; k < cellKeys.size(); ++k) {
                            const CellKey& key = cellKeys[k];
                            if (key.Frequency != first.Frequency || key.X != first.X || key.Y != first.Y ||
                                key.Z > q.Z + 1)
                                break;
                            ranges.push_back(cellRanges[k]);
                        }
                    }
            }
        }
        hits.clear();
        for (const Range& range : ranges)
            for (std::uint32_t i = range.Begin; i < range.End; ++i) {
                const Entry& b = sorted[i];
                if (b.Position != a.Position && Accepts(a, b))
                    hits.push_back(std::uint64_t(std::uint32_t(b.Position)) << 32 | std::uint32_t(b.Index));
            }
        std::sort(hits.begin(), hits.end());
        indexes.resize(hits.size());
        for (std::size_t k = 0; k < hits.size(); ++k)
            indexes[k] = qint32(std::uint32_t(hits[k]));
        found(a.Position, indexes);
    }
}
