#pragma once

#include "platform/AppError.h"

#include <QHash>
#include <QString>
#include <QVarLengthArray>

#include <memory>
#include <vector>

// An ordered collection of shared items under unique text keys. Keys compare
// without regard to letter case; items keep their insertion order and are
// reached by key or by 1-based position. A blank key, a key already present
// and an absent key or position fail with AppError.
//
// Lookups by key cost O(1) once the collection holds more than a few items;
// removals leave a gap that the next positional access closes, so removing
// many items in a row stays linear overall.
// A key that hashes and compares as its case-folded text, sharing the text
// itself.
struct FoldedKey {
    QString text;
    friend bool operator==(const FoldedKey& a, const FoldedKey& b) {
        return a.text.compare(b.text, Qt::CaseInsensitive) == 0;
    }
    friend size_t qHash(const FoldedKey& key, size_t seed = 0) {
        QVarLengthArray<char16_t, 64> folded(key.text.size());
        for (qsizetype i = 0; i < key.text.size(); ++i) {
            const char16_t c = key.text[i].unicode();
            if (c >= 0x80) return qHash(key.text.toCaseFolded(), seed);
            folded[i] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
        }
        return qHash(QStringView(folded.constData(), folded.size()), seed);
    }
};

template <typename T> class KeyedCollection {
public:
    using Pointer = std::shared_ptr<T>;

    // `blankKeyMessage` is the description of the failure of Add with a blank key.
    explicit KeyedCollection(QString blankKeyMessage) : m_BlankKeyMessage(std::move(blankKeyMessage)) {}

    KeyedCollection(const KeyedCollection&) = delete;
    KeyedCollection& operator=(const KeyedCollection&) = delete;
    KeyedCollection(KeyedCollection&&) noexcept = default;
    KeyedCollection& operator=(KeyedCollection&&) noexcept = default;

    // Appends `item` under `key`.
    void Add(Pointer item, const QString& key) {
        if (key.isEmpty()) throw AppError(5, m_BlankKeyMessage);
        if (Find(key) >= 0)
            throw AppError(
                457, QStringLiteral("This key is already associated with an element of this collection"));
        m_Entries.push_back(Entry{key, std::move(item)});
        const int slot = int(m_Entries.size()) - 1;
        if (!m_Index.isEmpty())
            m_Index.insert(FoldedKey{key}, slot);
        else if (m_Entries.size() > kLinearLimit)
            RebuildIndex();
    }

    T& Item(const QString& key) const { return *ItemPointer(key); }
    T& Item(int position) const { return *ItemPointer(position); }

    const Pointer& ItemPointer(const QString& key) const {
        const int slot = Find(key);
        if (slot < 0) throw AppError::InvalidArgument();
        return m_Entries[std::size_t(slot)].item;
    }
    const Pointer& ItemPointer(int position) const {
        if (position < 1 || position > Count()) throw AppError::SubscriptOutOfRange();
        Compact();
        return m_Entries[std::size_t(position - 1)].item;
    }

    int Count() const { return int(m_Entries.size()) - m_Gaps; }

    void Remove(const QString& key) {
        const int slot = Find(key);
        if (slot < 0) throw AppError::InvalidArgument();
        RemoveSlot(slot);
    }
    void Remove(int position) {
        if (position < 1 || position > Count()) throw AppError::SubscriptOutOfRange();
        Compact();
        RemoveSlot(position - 1);
    }

    // Makes room for `count` items in all, so that adding up to them grows nothing.
    void Reserve(std::size_t count) {
        m_Entries.reserve(count);
        if (!m_Index.isEmpty()) m_Index.reserve(qsizetype(count));
    }

    void Clear() {
        m_Entries.clear();
        m_Index.clear();
        m_Gaps = 0;
    }

    // True when Item would succeed; never fails.
    bool InCollection(const QString& key) const { return !key.isEmpty() && Find(key) >= 0; }
    bool InCollection(int position) const { return position >= 1 && position <= Count(); }

    // The key under which the item at a 1-based position stands.
    const QString& KeyAt(int position) const {
        if (position < 1 || position > Count()) throw AppError::SubscriptOutOfRange();
        Compact();
        return m_Entries[std::size_t(position - 1)].key;
    }

    // Enumeration in insertion order, yielding the items.
    class Iterator {
    public:
        Iterator(const KeyedCollection* owner, std::size_t slot) : m_Owner(owner), m_Slot(slot) { Skip(); }
        T& operator*() const { return *m_Owner->m_Entries[m_Slot].item; }
        T* operator->() const { return m_Owner->m_Entries[m_Slot].item.get(); }
        const Pointer& pointer() const { return m_Owner->m_Entries[m_Slot].item; }
        Iterator& operator++() {
            ++m_Slot;
            Skip();
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_Slot == other.m_Slot; }
        bool operator!=(const Iterator& other) const { return m_Slot != other.m_Slot; }

    private:
        void Skip() {
            while (m_Slot < m_Owner->m_Entries.size() && !m_Owner->m_Entries[m_Slot].item)
                ++m_Slot;
        }
        const KeyedCollection* m_Owner;
        std::size_t m_Slot;
    };
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, m_Entries.size()); }

private:
    struct Entry {
        QString key;
        Pointer item; // null for a removed entry not yet compacted
    };
    static constexpr std::size_t kLinearLimit = 8;

    int Find(const QString& key) const {
        if (!m_Index.isEmpty()) return m_Index.value(FoldedKey{key}, -1);
        for (std::size_t i = 0; i < m_Entries.size(); ++i)
            if (m_Entries[i].item && QString::compare(m_Entries[i].key, key, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }

    void RemoveSlot(int slot) {
        Entry& entry = m_Entries[std::size_t(slot)];
        if (m_Index.isEmpty()) {
            m_Entries.erase(m_Entries.begin() + slot);
            return;
        }
        m_Index.remove(FoldedKey{entry.key});
        entry.item.reset();
        entry.key.clear();
        ++m_Gaps;
    }

    void Compact() const {
        if (m_Gaps == 0) return;
        std::erase_if(m_Entries, [](const Entry& e) { return !e.item; });
        m_Gaps = 0;
        RebuildIndex();
    }

    void RebuildIndex() const {
        m_Index.clear();
        if (m_Entries.size() <= kLinearLimit) return;
        m_Index.reserve(qsizetype(m_Entries.size()));
        for (std::size_t i = 0; i < m_Entries.size(); ++i)
            if (m_Entries[i].item) m_Index.insert(FoldedKey{m_Entries[i].key}, int(i));
    }

    QString m_BlankKeyMessage;
    mutable std::vector<Entry> m_Entries;
    mutable QHash<FoldedKey, int> m_Index; // key -> slot; empty while the collection is small
    mutable int m_Gaps = 0;
};
