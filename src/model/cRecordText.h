#pragma once

#include <QAnyStringView>
#include <QString>
#include <QVariant>

#include <bit>
#include <cstdint>
#include <type_traits>
#include <utility>

// A text of a station record in the space of one pointer. Up to seven
// Latin-1 characters are held in place, a longer text in a block of its own
// that copies share: one byte a character while every character is Latin-1,
// else UTF-16. Null and empty texts stay apart. Blocks never change.
//
// Reading gives a QString. The texts read last are kept per thread, so that
// reading one again costs no allocation. Setting from a QString that was set
// shortly before (an import's one source text for every record) shares the
// block made then.
class cRecordText {
public:
    cRecordText() noexcept = default;
    cRecordText(const QString& text) { m_Bits = Make(text); }
    cRecordText(QStringView text) { m_Bits = Make(text); }
    cRecordText(const cRecordText& other) noexcept : m_Bits(other.m_Bits) { AddRef(m_Bits); }
    cRecordText(cRecordText&& other) noexcept : m_Bits(std::exchange(other.m_Bits, 0)) {}
    cRecordText& operator=(const cRecordText& other) noexcept {
        AddRef(other.m_Bits);
        Release(std::exchange(m_Bits, other.m_Bits));
        return *this;
    }
    cRecordText& operator=(cRecordText&& other) noexcept {
        if (this != &other) Release(std::exchange(m_Bits, std::exchange(other.m_Bits, 0)));
        return *this;
    }
    cRecordText& operator=(const QString& text) { return *this = cRecordText(text); }
    cRecordText& operator=(QStringView text) { return *this = cRecordText(text); }
    ~cRecordText() { Release(m_Bits); }

    QString toString() const;
    bool isNull() const { return m_Bits == 0; }
    bool isEmpty() const { return size() == 0; }
    qsizetype size() const;
    // The characters in place, valid while this text is unchanged.
    QAnyStringView view() const;
    // Calls `f` with the characters as a QLatin1StringView or a QStringView.
    template <typename F> decltype(auto) visit(F&& f) const {
        return view().visit([&f](auto chars) -> decltype(auto) {
            if constexpr (std::is_same_v<decltype(chars), QUtf8StringView>)
                return f(QLatin1StringView()); // never held
            else
                return f(chars);
        });
    }

    friend bool operator==(const cRecordText& a, const cRecordText& b) {
        return a.m_Bits == b.m_Bits ||
               (a.isNull() == b.isNull() && QAnyStringView::equal(a.view(), b.view()));
    }

private:
    friend class cRecordTextCache;
    static constexpr std::uintptr_t kInline = 1;
    static bool IsBlock(std::uintptr_t bits) { return bits != 0 && (bits & kInline) == 0; }
    static std::uintptr_t Make(const QString& text);
    static std::uintptr_t Make(QStringView text);
    static void AddRef(std::uintptr_t bits) noexcept {
        if (IsBlock(bits)) AddBlockRef(bits);
    }
    static void Release(std::uintptr_t bits) noexcept {
        if (IsBlock(bits)) ReleaseBlock(bits);
    }
    static void AddBlockRef(std::uintptr_t bits) noexcept;
    static void ReleaseBlock(std::uintptr_t bits) noexcept;

    std::uintptr_t m_Bits = 0;
};

// A stored value of a record that may be a number or a text, as a QVariant
// holds it, in 16 bytes. Values of other kinds are kept as their number when
// they convert to one, else as their text.
class cRecordValue {
public:
    cRecordValue() noexcept = default;
    cRecordValue(const QVariant& value) { *this = value; }
    cRecordValue(const cRecordText& text) : m_Text(text.isNull() ? cRecordText(QStringView(u"")) : text) {}
    cRecordValue& operator=(const QVariant& value);
    QVariant toVariant() const;

private:
    static constexpr std::uint64_t kInvalidBits = 0x7FF4'0000'DEAD'0001ull; // a NaN no number is stored as
    static double InvalidMarker() { return std::bit_cast<double>(kInvalidBits); }
    static bool IsInvalidMarker(double number) {
        return std::bit_cast<std::uint64_t>(number) == kInvalidBits;
    }
    cRecordText m_Text;                // the text, when the value is one
    double m_Number = InvalidMarker(); // the number otherwise
};
