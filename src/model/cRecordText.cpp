#include "model/cRecordText.h"

#include <QtEndian>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

static_assert(sizeof(std::uintptr_t) == 8, "a record text holds seven characters in place");
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "texts in place are read as bytes 1 to 7");

namespace {

// A text of its own: the header, then the characters.
struct Block {
    static constexpr std::uint32_t kWide = 0x80000000u;
    std::atomic<std::int32_t> ref;
    std::uint32_t sizeAndWide; // characters, and kWide for UTF-16 over Latin-1
    qsizetype size() const { return qsizetype(sizeAndWide & ~kWide); }
    bool wide() const { return sizeAndWide & kWide; }
    const char* Latin1() const { return reinterpret_cast<const char*>(this + 1); }
    const char16_t* Utf16() const { return reinterpret_cast<const char16_t*>(this + 1); }
};

Block* BlockOf(std::uintptr_t bits) {
    return reinterpret_cast<Block*>(bits);
}

// Length and characters of a text held in place.
qsizetype InlineSize(std::uintptr_t bits) {
    return qsizetype((bits >> 2) & 7);
}

bool IsLatin1(QStringView text) {
    for (const QChar c : text)
        if (c.unicode() > 0xFF) return false;
    return true;
}

std::uintptr_t MakeInline(QStringView text) {
    std::uintptr_t bits = 1 | (std::uintptr_t(text.size()) << 2);
    for (qsizetype i = 0; i < text.size(); ++i)
        bits |= std::uintptr_t(text[i].unicode()) << (8 * (i + 1));
    return bits;
}

std::uintptr_t MakeBlock(QStringView text, bool latin1) {
    if (text.size() > 0x7FFFFFFF) throw std::bad_alloc();
    const std::size_t n = std::size_t(text.size());
    void* memory = std::malloc(sizeof(Block) + (latin1 ? n : 2 * n));
    if (!memory) throw std::bad_alloc();
    Block* block = new (memory) Block{{1}, std::uint32_t(n) | (latin1 ? 0u : Block::kWide)};
    if (latin1) {
        char* out = const_cast<char*>(block->Latin1());
        for (std::size_t i = 0; i < n; ++i)
            out[i] = char(text[qsizetype(i)].unicode());
    } else {
        std::memcpy(const_cast<char16_t*>(block->Utf16()), text.utf16(), 2 * n);
    }
    return reinterpret_cast<std::uintptr_t>(block);
}

std::size_t Slot(std::uintptr_t bits, int slotBits) {
    return std::size_t((bits * 0x9E3779B97F4A7C15ull) >> (64 - slotBits));
}

} // namespace

// Per thread: the texts read last, as QStrings, and the QStrings set last
// with the texts made from them. Both hold a reference on their blocks, so a
// block address they keep is never reused for another text.
class cRecordTextCache {
public:
    // Null once the thread's cache is destroyed: texts read or set by the
    // destructors of static or thread-local objects that run after it go
    // without a cache.
    static cRecordTextCache* Instance() {
        if (t_Gone) return nullptr;
        thread_local cRecordTextCache cache;
        return &cache;
    }
    ~cRecordTextCache() {
        t_Gone = true;
        for (Read& r : m_Read) {
            cRecordText::Release(std::exchange(r.bits, 0));
            r.text = QString();
        }
        for (Set& s : m_Set) {
            cRecordText::Release(std::exchange(s.bits, 0));
            s.text = QString();
        }
    }

    QString Get(std::uintptr_t bits) {
        // Long texts are not kept: the cache would hold them after their records.
        if (cRecordText::IsBlock(bits) && BlockOf(bits)->size() > kLongest) return Materialise(bits);
        Read& r = m_Read[Slot(bits, kReadBits)];
        if (r.bits != bits) {
            QString text = Materialise(bits);
            cRecordText::AddRef(bits);
            cRecordText::Release(std::exchange(r.bits, bits));
            r.text = std::move(text);
        }
        return r.text;
    }

    std::uintptr_t Made(const QString& text) {
        const auto key = reinterpret_cast<std::uintptr_t>(text.constData());
        Set& s = m_Set[Slot(key, kSetBits)];
        if (s.text.constData() == text.constData() && s.text.size() == text.size() && !s.text.isNull()) {
            cRecordText::AddRef(s.bits);
            return s.bits;
        }
        const std::uintptr_t bits = MakeBlock(text, IsLatin1(text));
        cRecordText::AddRef(bits);
        cRecordText::Release(std::exchange(s.bits, bits));
        s.text = text;
        return bits;
    }

    static QString Materialise(std::uintptr_t bits) {
        if (!cRecordText::IsBlock(bits)) {
            char chars[8];
            std::memcpy(chars, &bits, 8);
            return QString::fromLatin1(chars + 1, InlineSize(bits));
        }
        const Block* block = BlockOf(bits);
        if (block->wide()) return QString(reinterpret_cast<const QChar*>(block->Utf16()), block->size());
        return QString::fromLatin1(block->Latin1(), block->size());
    }

    static constexpr qsizetype kLongest = 4096;

private:
    static constexpr int kReadBits = 10;
    static constexpr int kSetBits = 6;
    struct Read {
        std::uintptr_t bits = 0;
        QString text;
    };
    struct Set {
        QString text; // kept, so that its characters stay where they are
        std::uintptr_t bits = 0;
    };
    std::array<Read, std::size_t(1) << kReadBits> m_Read;
    std::array<Set, std::size_t(1) << kSetBits> m_Set;
    // Trivially destructible, so it can still be read after the cache is gone.
    static thread_local bool t_Gone;
};

thread_local bool cRecordTextCache::t_Gone = false;

std::uintptr_t cRecordText::Make(QStringView text) {
    if (text.isNull()) return 0;
    const bool latin1 = IsLatin1(text);
    if (latin1 && text.size() <= 7) return MakeInline(text);
    return MakeBlock(text, latin1);
}

std::uintptr_t cRecordText::Make(const QString& text) {
    // Only texts in heap memory of their own are known by address; long ones
    // are seldom set twice.
    if (text.size() <= 7 || text.size() > cRecordTextCache::kLongest || !text.data_ptr().isMutable())
        return Make(QStringView(text));
    cRecordTextCache* cache = cRecordTextCache::Instance();
    return cache ? cache->Made(text) : Make(QStringView(text));
}

void cRecordText::AddBlockRef(std::uintptr_t bits) noexcept {
    BlockOf(bits)->ref.fetch_add(1, std::memory_order_relaxed);
}

void cRecordText::ReleaseBlock(std::uintptr_t bits) noexcept {
    Block* block = BlockOf(bits);
    if (block->ref.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        block->~Block();
        std::free(block);
    }
}

QAnyStringView cRecordText::view() const {
    if (m_Bits == 0) return QAnyStringView();
    if (!IsBlock(m_Bits)) // bytes 1 to 7 of the value itself
        return QLatin1StringView(reinterpret_cast<const char*>(&m_Bits) + 1, InlineSize(m_Bits));
    const Block* block = BlockOf(m_Bits);
    if (block->wide()) return QStringView(block->Utf16(), block->size());
    return QLatin1StringView(block->Latin1(), block->size());
}

qsizetype cRecordText::size() const {
    if (m_Bits == 0) return 0;
    if (!IsBlock(m_Bits)) return InlineSize(m_Bits);
    return BlockOf(m_Bits)->size();
}

QString cRecordText::toString() const {
    if (m_Bits == 0) return QString();
    if (!IsBlock(m_Bits) && InlineSize(m_Bits) == 0) return QString(QLatin1StringView("", qsizetype(0)));
    cRecordTextCache* cache = cRecordTextCache::Instance();
    return cache ? cache->Get(m_Bits) : cRecordTextCache::Materialise(m_Bits);
}

cRecordValue& cRecordValue::operator=(const QVariant& value) {
    m_Text = cRecordText();
    m_Number = InvalidMarker();
    if (!value.isValid() || value.isNull()) return *this;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        m_Text = text.isNull() ? cRecordText(QStringView(u"")) : cRecordText(text);
        return *this;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (ok) {
        m_Number = std::isnan(number) ? std::numeric_limits<double>::quiet_NaN() : number;
        return *this;
    }
    const QString text = value.toString();
    m_Text = text.isNull() ? cRecordText(QStringView(u"")) : cRecordText(text);
    return *this;
}

QVariant cRecordValue::toVariant() const {
    if (!m_Text.isNull()) return m_Text.toString();
    if (IsInvalidMarker(m_Number)) return QVariant();
    return m_Number;
}
