#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class cBCStation;

// The duplicate search over a compact copy of what the duplicate test reads
// of each record: its Earth-centred position, source, distance limit, index
// and assignment ID, the ID trimmed once. Accepts(a, b) answers as
// a.CheckDuplicate(b, ...) does, without touching a duplicate list; Search
// visits the pairs through a grid whose cells lie contiguous in memory.
class cDuplicatePairs {
public:
    // Derives each record's total ERP and Earth-centred position, as the
    // duplicate test does.
    cDuplicatePairs(const std::vector<cBCStation*>& stations, bool IgnoreAssignmentID, qint32 ProximityCode);

    int Count() const { return int(m_Entries.size()); }
    // Whether record b (a position into the records given) duplicates record a.
    bool Accepts(int a, int b) const { return Accepts(m_Entries[std::size_t(a)], m_Entries[std::size_t(b)]); }
    // The index that the duplicate test appends for record b.
    qint32 Index(int b) const { return m_Entries[std::size_t(b)].Index; }

    // For each record that `asked` marks, the records that `listed` marks
    // (itself excepted), of the same single-precision frequency unless
    // `byFrequency` is false, that duplicate it: `found` gets the asking
    // record and their indexes (as Index gives them) in the order of their
    // positions. Asking records come in an order of good locality, not in
    // collection order; a record with no frequency finds nothing.
    void Search(const std::vector<char>& listed, const std::vector<char>& asked, bool byFrequency,
                const std::function<void(int a, const std::vector<qint32>& indexes)>& found) const;

private:
    struct Entry {
        double X, Y, Z;
        double Limit; // distance limit when this record asks
        int Position; // into the records given
        int Source;
        qint32 Index;         // the number of the record's key
        std::uint32_t IdHash; // of the trimmed ID in lower case; kNoHash when not ASCII
        bool EmptyId;
        float Frequency;
    };
    static constexpr std::uint32_t kNoHash = 0;

    bool Accepts(const Entry& a, const Entry& b) const;

    std::vector<Entry> m_Entries;
    std::vector<QString> m_Ids; // trimmed assignment IDs by position
    bool m_IgnoreAssignmentID;
    double m_Reach;
};
