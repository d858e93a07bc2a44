#include "analysis/cDuplicatePairs.h"

#include "analysis/cFrequencyGrid.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mCoordinates.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>

namespace {

using mCoordinates::kEarthRadius;

// FNV-1a of the text in ASCII lower case; 0 (no hash) when it holds any
// other character, whose case folding the hash cannot follow.
std::uint32_t AsciiFoldedHash(QAnyStringView text) {
    return text.visit([](auto chars) {
        std::uint32_t h = 2166136261u;
        for (qsizetype i = 0; i < chars.size(); ++i) {
            char16_t u = QChar(chars[i]).unicode();
            if (u >= 0x80) return std::uint32_t(0);
            if (u >= u'A' && u <= u'Z') u = char16_t(u + 32);
            h = (h ^ u) * 16777619u;
        }
        return h == 0 ? 1u : h;
    });
}

// The text without leading and trailing white space, as QString::trimmed.
QAnyStringView Trimmed(QAnyStringView text) {
    return text.visit([](auto chars) {
        qsizetype begin = 0, end = chars.size();
        while (begin < end && QChar(chars[begin]).isSpace())
            ++begin;
        while (end > begin && QChar(chars[end - 1]).isSpace())
            --end;
        return QAnyStringView(chars.sliced(begin, end - begin));
    });
}

// Asks for what the constructor reads of a record ahead of reading it: the
// numbers at the start of the object, the last fields, and where its key and
// ID texts are held; then, a few records later, those texts.
void PrefetchRecord(const cBCStation& s) {
    const char* p = reinterpret_cast<const char*>(&s);
    __builtin_prefetch(p);
    __builtin_prefetch(p + 64);
    __builtin_prefetch(p + 128);
    __builtin_prefetch(p + sizeof(cBCStation) - 1);
    __builtin_prefetch(&s.Key());
}

void PrefetchTexts(const cBCStation& s) {
    __builtin_prefetch(s.Key().constData());
    __builtin_prefetch(s.AssignmentIDView().data());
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
    m_Numbers.reserve(stations.size());
    m_Suppressed.reserve(stations.size());
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < stations.size(); ++i) {
        if (i + 2 * kAhead < stations.size()) PrefetchRecord(*stations[i + 2 * kAhead]);
        if (i + kAhead < stations.size()) PrefetchTexts(*stations[i + kAhead]);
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
        const std::optional<qint32> number = KeyIndexNumber(s.Key());
        m_Numbers.push_back(number.value_or(kNoNumber));
        m_Suppressed.push_back(s.AssignmentStatus() == basSuppressed);
        // A record whose key carries no number is never listed, so its index
        // is never given; a key such as "ID:99999999999" must not stop the
        // search.
        const qint32 index = number.value_or(0);
        const QAnyStringView id = Trimmed(s.AssignmentIDView());
        m_Ids.push_back(id);
        m_Entries.push_back({s.x(), s.Y(), s.Z(), limit, int(i), s.Source(), index, AsciiFoldedHash(id),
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
    return QAnyStringView::compare(m_Ids[std::size_t(a.Position)], m_Ids[std::size_t(b.Position)],
                                   Qt::CaseInsensitive) == 0;
}

void cDuplicatePairs::Matches::Add(int position, const std::vector<std::uint64_t>& hits) {
    if (hits.empty()) return;
    constexpr std::size_t kBlock = std::size_t(1) << 18; // 1 MB of indexes
    if (m_Blocks.empty() || m_Blocks.back().size() + hits.size() > m_Blocks.back().capacity()) {
        m_Blocks.emplace_back();
        m_Blocks.back().reserve(std::max(kBlock, hits.size()));
    }
    std::vector<qint32>& block = m_Blocks.back();
    m_Slots[std::size_t(position)] = {std::uint32_t(m_Blocks.size() - 1), std::uint32_t(block.size()),
                                      std::uint32_t(hits.size())};
    for (const std::uint64_t hit : hits)
        block.push_back(qint32(std::uint32_t(hit)));
}

cDuplicatePairs::Matches cDuplicatePairs::Search(const std::vector<char>& listed,
                                                 const std::vector<char>& asked, bool byFrequency,
                                                 const std::function<void(int)>& visiting) const {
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
    // In cell order, equal cells in position order as added: a stable radix
    // sort over the bytes of the key, least significant first, passing over
    // the bytes that every key shares.
    {
        const auto field = [](const Keyed& k, int f) -> std::uint32_t {
            switch (f) {
            case 0:
                return k.Cell.Frequency;
            case 1:
                return std::uint32_t(k.Cell.X) ^ 0x80000000u; // signed order as unsigned
            case 2:
                return std::uint32_t(k.Cell.Y) ^ 0x80000000u;
            default:
                return std::uint32_t(k.Cell.Z) ^ 0x80000000u;
            }
        };
        std::vector<Keyed> buffer(all.size());
        for (int f = 3; f >= 0 && !all.empty(); --f)
            for (int shift = 0; shift < 32; shift += 8) {
                std::array<std::size_t, 256> count{};
                for (const Keyed& k : all)
                    ++count[(field(k, f) >> shift) & 0xFF];
                if (count[(field(all.front(), f) >> shift) & 0xFF] == all.size()) continue;
                std::size_t start = 0;
                for (std::size_t& c : count)
                    start += std::exchange(c, start);
                for (const Keyed& k : all)
                    buffer[count[(field(k, f) >> shift) & 0xFF]++] = k;
                all.swap(buffer);
            }
    }

    // The entries in that order, gathered once so that the queries below
    // read them in sequence.
    std::vector<Entry> allEntries;
    allEntries.reserve(all.size());
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i + kAhead < all.size()) __builtin_prefetch(&m_Entries[std::size_t(all[i + kAhead].Position)]);
        allEntries.push_back(m_Entries[std::size_t(all[i].Position)]);
    }

    // The listed records' entries in the same order (all of them, unless
    // some only ask), and the cells: their keys ascending, each with its
    // range of entries; a bucket's cells follow each other, its strays first.
    const bool everyoneListed = std::all_of(
        all.begin(), all.end(), [&](const Keyed& k) { return listed[std::size_t(k.Position)] != 0; });
    std::vector<Entry> listedEntries;
    std::vector<CellKey> cellKeys;
    std::vector<Range> cellRanges;
    std::unordered_map<std::uint32_t, Range> buckets, strays;
    std::uint32_t n = 0;
    Range* frequencyRange = nullptr;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!everyoneListed) {
            if (!listed[std::size_t(all[i].Position)]) continue;
            listedEntries.push_back(allEntries[i]);
        }
        const CellKey& cell = all[i].Cell;
        if (cellKeys.empty() || !(cellKeys.back() == cell)) {
            if (cellKeys.empty() || cellKeys.back().Frequency != cell.Frequency) {
                frequencyRange = &buckets[cell.Frequency];
                *frequencyRange = {n, n};
            }
            cellKeys.push_back(cell);
            cellRanges.push_back({n, n});
        }
        ++cellRanges.back().End;
        frequencyRange->End = ++n;
    }
    for (std::size_t k = 0; k < cellKeys.size(); ++k)
        if (cellKeys[k].X == INT32_MIN) strays[cellKeys[k].Frequency] = cellRanges[k];
    const std::vector<Entry>& sorted = everyoneListed ? allEntries : listedEntries;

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
    Matches matches;
    matches.m_Slots.resize(m_Entries.size());
    for (std::size_t at = 0; at < all.size(); ++at) {
        const Keyed& query = all[at];
        if (!asked[std::size_t(query.Position)]) continue;
        const Entry& a = allEntries[at];
        visiting(a.Position);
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
        matches.Add(a.Position, hits);
    }
    return matches;
}
