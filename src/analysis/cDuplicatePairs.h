#pragma once

#include <QAnyStringView>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class cBCStation;

// The duplicate search over a compact copy of what the duplicate test reads
// of each record: its Earth-centred position, source, distance limit, index
// and assignment ID, the ID trimmed once. Accepts(a, b) answers as
// a.CheckDuplicate(b, ...) does, without touching a duplicate list; Search
// visits the pairs through a grid whose cells lie contiguous in memory.
// The records are read once, in the order given, and must not change while
// the search lives.
class cDuplicatePairs {
public:
    // Derives each record's total ERP and Earth-centred position, as the
    // duplicate test does.
    cDuplicatePairs(const std::vector<cBCStation*>& stations, bool IgnoreAssignmentID, qint32 ProximityCode);

    int Count() const { return int(m_Entries.size()); }
    // Whether record b (a position into the records given) duplicates record a.
    bool Accepts(int a, int b) const { return Accepts(m_Entries[std::size_t(a)], m_Entries[std::size_t(b)]); }
    // The index that the duplicate test appends for record b; 0 when its key
    // carries no number.
    qint32 Index(int b) const { return m_Entries[std::size_t(b)].Index; }
    // The number of the record's key, or none.
    std::optional<qint32> Number(int position) const {
        const qint32 n = m_Numbers[std::size_t(position)];
        return n == kNoNumber ? std::nullopt : std::optional<qint32>(n);
    }
    bool Suppressed(int position) const { return m_Suppressed[std::size_t(position)] != 0; }

    // What Search found: for each position, the indexes of its duplicates.
    class Matches {
    public:
        std::span<const qint32> Of(int position) const {
            const Slot& slot = m_Slots[std::size_t(position)];
            if (slot.Length == 0) return {};
            return {m_Blocks[slot.Block].data() + slot.Offset, slot.Length};
        }

    private:
        friend class cDuplicatePairs;
        // Appends one record's indexes, the low halves of the hits, keeping
        // them in one block. Blocks never move once filled, and are small
        // enough to come from memory that earlier commands freed.
        void Add(int position, const std::vector<std::uint64_t>& hits);

        struct Slot {
            std::uint32_t Block = 0, Offset = 0, Length = 0;
        };
        std::vector<Slot> m_Slots;
        std::vector<std::vector<qint32>> m_Blocks;
    };

    // For each record that `asked` marks, the records that `listed` marks
    // (itself excepted), of the same single-precision frequency unless
    // `byFrequency` is false, that duplicate it: their indexes (as Index
    // gives them) in the order of their positions. Records not asked find
    // nothing, nor does a record with no frequency. `visiting` hears of each
    // asking record as its turn comes, in an order of good locality.
    Matches Search(const std::vector<char>& listed, const std::vector<char>& asked, bool byFrequency,
                   const std::function<void(int a)>& visiting) const;

private:
    struct Entry {
        double X, Y, Z;
        double Limit; // distance limit when this record asks
        int Position; // into the records given
        int Source;
        qint32 Index;         // the number of the record's key, 0 when none
        std::uint32_t IdHash; // of the trimmed ID in lower case; kNoHash when not ASCII
        bool EmptyId;
        float Frequency;
    };
    static constexpr std::uint32_t kNoHash = 0;
    // Key numbers lie strictly within the 32-bit range.
    static constexpr qint32 kNoNumber = INT32_MIN;

    bool Accepts(const Entry& a, const Entry& b) const;

    std::vector<Entry> m_Entries;
    std::vector<QAnyStringView> m_Ids; // trimmed assignment IDs by position, into the records
    std::vector<qint32> m_Numbers;
    std::vector<char> m_Suppressed;
    bool m_IgnoreAssignmentID;
    double m_Reach;
};
