#include "model/cBCStations.h"

#include "model/IMainServices.h"
#include "model/mConvert.h"
#include "model/mGlobals.h"
#include "model/mMaths.h"
#include "model/mString.h"
#include "platform/AppError.h"
#include "platform/IUserInterface.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

constexpr long kStationFileError = 31037;

// Tags of the station file; the first 63 are written in this order.
enum Tag {
    tKEY,
    tUID,
    tAUI,
    tALI,
    tSFI,
    tARI,
    tLIC,
    tNME,
    tSNM,
    tFRQ,
    tBAN,
    tEMD,
    tLAM,
    tPHI,
    tALT,
    tHAE,
    tADM,
    tCTY,
    tPOL,
    tERP,
    tRPV,
    tRPH,
    tHHP,
    tVHP,
    tHTA,
    tEHM,
    tVRS,
    tAAP,
    tA1S,
    tDAT,
    tIUD,
    tLMD,
    tLMB,
    tOPR,
    tSTA,
    tTYP,
    tCB1,
    tCB2,
    tCCY,
    tDID,
    tMRI,
    tMRC,
    tREM,
    tDBS,
    tIMP,
    tSEL,
    tHID,
    tDEL,
    tCOL,
    tAUX,
    tPAT,
    tLDT,
    tAAZ,
    tAEL,
    tABW,
    tAGA,
    tCLS,
    tSYS,
    tSMA,
    tRNT,
    tRPC,
    tPEN,
    tACO,
    // Read only
    tLAT,
    tLON,
    tBBC,
    tCK1,
    tCAA,
    tCK2,
    tUnknown
};
constexpr int kWrittenTags = tACO + 1;

const std::array<const char*, tUnknown> kTagNames = {
    "KEY", "UID", "AUI", "ALI", "SFI", "ARI", "LIC", "NME", "SNM", "FRQ", "BAN", "EMD", "LAM", "PHI",
    "ALT", "HAE", "ADM", "CTY", "POL", "ERP", "RPV", "RPH", "HHP", "VHP", "HTA", "EHM", "VRS", "AAP",
    "A1S", "DAT", "IUD", "LMD", "LMB", "OPR", "STA", "TYP", "CB1", "CB2", "CCY", "DID", "MRI", "MRC",
    "REM", "DBS", "IMP", "SEL", "HID", "DEL", "COL", "AUX", "PAT", "LDT", "AAZ", "AEL", "ABW", "AGA",
    "CLS", "SYS", "SMA", "RNT", "RPC", "PEN", "ACO", "LAT", "LON", "BBC", "CK1", "CAA", "CK2"};

Tag TagOf(const QString& text) {
    static const QHash<QString, Tag> tags = [] {
        QHash<QString, Tag> h;
        for (int i = 0; i < tUnknown; ++i)
            h.insert(QString::fromLatin1(kTagNames[std::size_t(i)]), Tag(i));
        return h;
    }();
    return tags.value(text.toUpper(), tUnknown);
}

// Why a field of a row was not read; the field keeps the record's initial value.
// A coordinate may also be missing, empty or unset beside a partner it costs.
enum class Fault {
    NotNumber,
    OutOfRange,
    NotDate,
    NotTruth,
    NotPosition,
    Missing,
    Empty,
    Unset,
    RepeatedCountry,
    BlankCountry,
    Untagged
};

struct FieldFault {
    Tag tag;
    int place; // the list element from 1, or the field number from 1 past the header; else 0
    Fault fault;
    QString text;
    QString kept = {}; // what the record kept, where the field's initial value does not say
};

// At most 40 characters of a text, for a message.
QString Shortened(const QString& text) {
    constexpr qsizetype kShown = 40;
    return text.size() <= kShown ? text : text.left(kShown) + QStringLiteral("...");
}

QString TagName(Tag tag) {
    return QLatin1String(kTagNames[std::size_t(tag)]);
}

// A coordinate of a row (LAM, PHI, LAT or LON) and what it reads as.
struct Coordinate {
    bool known = false;           // above -9999
    Fault state = Fault::Missing; // why it is not known: Missing, Empty, Unset, or a fault
    QStringView text;
    double value = UnsetValue;
};

// A position is whole or unset: LAM and PHI when both are known, else LAT
// and LON when both are known, else none. A known coordinate whose partner
// is not, and a coordinate that cannot be read, get a line that says what
// the record kept.
void ReadPosition(const std::array<Coordinate, 4>& c, double& latitude, double& longitude,
                  std::vector<FieldFault>& faults) {
    constexpr std::array<Tag, 4> tags = {tLAM, tPHI, tLAT, tLON};
    const int used = c[0].known && c[1].known ? 0 : c[2].known && c[3].known ? 2 : -1;
    latitude = used < 0 ? UnsetValue : c[std::size_t(used)].value;
    longitude = used < 0 ? UnsetValue : c[std::size_t(used) + 1].value;
    for (int pair : {0, 2}) {
        if (pair == used) continue;
        const QString outcome =
            used < 0 ? QStringLiteral("the position is kept unset")
                     : QStringLiteral("the position is taken from %1 and %2")
                           .arg(TagName(tags[std::size_t(used)]), TagName(tags[std::size_t(used) + 1]));
        // What is kept once the coordinate `i` is given up, its partner with it.
        const auto kept = [&](int i) {
            const int partner = pair + 1 - (i - pair);
            const Coordinate& other = c[std::size_t(partner)];
            if (!other.known) return outcome;
            return outcome + QStringLiteral(", %1 \"%2\" dropped with it")
                                 .arg(TagName(tags[std::size_t(partner)]), Shortened(other.text.toString()));
        };
        bool unreadable = false;
        for (int i = pair; i < pair + 2; ++i) {
            const Coordinate& x = c[std::size_t(i)];
            if (x.state == Fault::NotNumber || x.state == Fault::NotPosition) {
                faults.push_back({tags[std::size_t(i)], 0, x.state, x.text.toString(), kept(i)});
                unreadable = true;
            }
        }
        // A known coordinate alone is given up when no other position is whole.
        if (unreadable || used >= 0 || c[std::size_t(pair)].known == c[std::size_t(pair) + 1].known) continue;
        const int lacking = c[std::size_t(pair)].known ? pair + 1 : pair;
        const Coordinate& x = c[std::size_t(lacking)];
        faults.push_back({tags[std::size_t(lacking)], 0, x.state, x.text.toString(), kept(lacking)});
    }
}

AppError StationFileError(const QString& text) {
    return AppError(kStationFileError, text, ApplicationTitle);
}

// Text values stay on one line with balanced quotes: a double quote becomes
// two apostrophes, a line break a vertical tab (read back as a line feed).
template <typename Chars> void AppendQuotedChars(QString& out, Chars text) {
    out += u'"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            out += QStringLiteral("''");
        } else if (c == u'\r') {
            out += QChar(u'\v');
            if (i + 1 < text.size() && QChar(text[i + 1]) == u'\n') ++i;
        } else if (c == u'\n') {
            out += QChar(u'\v');
        } else {
            out += c;
        }
    }
    out += u'"';
}

void AppendQuoted(QString& out, const QString& text) {
    AppendQuotedChars(out, QStringView(text));
}

void AppendQuoted(QString& out, const cRecordText& text) {
    text.visit([&out](auto chars) { AppendQuotedChars(out, chars); });
}

QString TextOf(const QString& text) {
    return text;
}

QString TextOf(const cRecordText& text) {
    return text.toString();
}

// A key read from a file holds no double quote and no line feed; any other
// character, a lone carriage return included, is written as it is, so that
// the key reads back unchanged. Quotes and line breaks go as in other texts.
void AppendQuotedKey(QString& out, const QString& key) {
    if (!key.contains(u'"') && !key.contains(u'\n')) {
        out += u'"';
        out += key;
        out += u'"';
        return;
    }
    QString text = key;
    text.replace(u'"', QStringLiteral("''"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\v"));
    text.replace(u'\n', u'\v');
    out += u'"' + text + u'"';
}

// True when the powers of both planes, in dBkW, have a total. Within
// +-3000 dBkW neither power overflows or vanishes, so the sum always exists.
bool PowersSum(double h, double v) {
    if (std::fabs(h) <= 3000 && std::fabs(v) <= 3000) return true;
    return mMaths::PowerSum(h, v).has_value();
}

QString Unescaped(QStringView view) {
    QString text = view.toString();
    if (text.contains(u'\v')) text.replace(u'\v', u'\n');
    return text;
}

// A number in the file's form. A value that is not finite is written as the
// one that the reader keeps for a field it cannot read.
void AppendNumber(QString& out, double value, double unreadable = UnsetValue) {
    mConvert::AppendGeneralNumber(out, std::isfinite(value) ? value : unreadable);
}

// The finite number that a whole text reads as (blanks around it allowed).
std::optional<double> FiniteNumber(QStringView text) {
    if (!mConvert::IsNumeric(text)) return std::nullopt;
    const double value = mConvert::LeadingNumber(text);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// A stored optional value bare; a text that would not stay one field is
// quoted. A value that is not a finite number is written as none. `held`
// takes a text value as the record holds it.
void AppendOptionalValue(QString& out, const QVariant& value, QString* held) {
    if (value.isNull() || !value.isValid()) return;
    bool ok = false;
    const double number = value.typeId() == QMetaType::QString ? 0 : value.toDouble(&ok);
    if (ok) {
        if (std::isfinite(number)) mConvert::AppendGeneralNumber(out, number);
        return;
    }
    const QString text = value.toString();
    if (held) *held = text;
    if (mConvert::IsNumeric(text) && !FiniteNumber(text)) return;
    if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n'))
        AppendQuoted(out, text);
    else
        out += text;
}

void AppendWhole(QString& out, qint64 value) {
    char buf[24];
    out += QLatin1StringView(buf, std::to_chars(buf, buf + sizeof buf, value).ptr - buf);
}

void AppendTwoDigits(QString& out, int value) {
    out += QChar(u'0' + value / 10);
    out += QChar(u'0' + value % 10);
}

// The date as "DD/MM/YYYY" and the time as "HH:mm:ss", each only where it
// is set: the time alone on the zero date, the date alone at midnight.
void AppendDateTimeText(QString& out, const QDateTime& value) {
    const QDate date = value.date();
    const QTime time = value.time().isValid() ? value.time() : QTime(0, 0);
    const bool withDate = date.isValid() && date != mConvert::ZeroDate();
    if (withDate) {
        int year = 0, month = 0, day = 0;
        date.getDate(&year, &month, &day);
        if (year >= 0 && year <= 9999) {
            AppendTwoDigits(out, day);
            out += u'/';
            AppendTwoDigits(out, month);
            out += u'/';
            AppendTwoDigits(out, year / 100);
            AppendTwoDigits(out, year % 100);
        } else {
            out += mConvert::DateText(date);
        }
        if (time == QTime(0, 0)) return;
        out += u' ';
    }
    AppendTwoDigits(out, time.hour());
    out += u':';
    AppendTwoDigits(out, time.minute());
    out += u':';
    AppendTwoDigits(out, time.second());
}

bool KnownValue(double value) {
    return value > UnsetValue && std::isfinite(value);
}

// True when a list element reads back as the value it was written from:
// finite, and above -9999 once rounded to the whole number written.
bool HeldElement(double value) {
    return value > -9998.5 && std::isfinite(value);
}

template <typename Ref> double StoredElement(const Ref& values, int k) {
    return values ? (*values)[std::size_t(k)] : UnsetValue;
}

// Which of a set's 36 elements the file holds.
struct SetElements {
    bool held = false; // some element
    bool gap = false;  // some element not held
    bool odd = false;  // some element not held that the record counts as set
};

template <typename Element> SetElements ElementsOf(Element element) {
    SetElements e;
    for (int k = 0; k < 36; ++k) {
        const double value = element(k);
        (HeldElement(value) ? e.held : e.gap) = true;
        if (!HeldElement(value) && value > UnsetValue) e.odd = true;
    }
    return e;
}

// The 36 values in the form of the record's list texts (whole numbers in
// the pattern), -9999 for each value not held; with a fill, that value
// stands for each value not held.
template <typename Element>
void AppendWithGaps(QString& out, Element element, QStringView pattern, double fill = UnsetValue) {
    out += QLatin1StringView("\"[");
    for (int k = 0; k < 36; ++k) {
        if (k > 0) out += u';';
        const double value = HeldElement(element(k)) ? element(k) : fill;
        if (HeldElement(value))
            out += mConvert::FormatNumber(value, pattern);
        else
            AppendWhole(out, qint64(UnsetValue));
    }
    out += QLatin1StringView("]\"");
}

// A pattern as HRPHToString(";") gives it. A pattern with gaps, which the
// list text leaves out, keeps its values with -9999 in the gaps; one with
// no element held is written empty.
template <typename Element, typename ListText>
void AppendPattern(QString& out, Element element, ListText listText) {
    const SetElements e = ElementsOf(element);
    if (!e.held)
        out += QLatin1StringView("\"\"");
    else if (e.gap)
        AppendWithGaps(out, element, u"00");
    else
        AppendQuoted(out, listText());
}

// The effective heights as EffHgtToString(";", 4) gives them: each height,
// or the maximum where the height is not held. Without a maximum, heights
// held keep their places with -9999 in the gaps, where the list text would
// be empty.
void AppendHeights(QString& out, const cBCStation& station) {
    const auto height = [&station](int k) { return station.EffHgt(k); };
    const double maximum = station.EffHgtMax();
    const bool maximumKnown = KnownValue(maximum);
    const SetElements e = ElementsOf(height);
    if (!e.held && !maximumKnown)
        out += QLatin1StringView("\"\"");
    else if (!e.odd && std::isfinite(maximum) && (maximumKnown || !e.gap))
        AppendQuoted(out, station.EffHgtToString(QStringLiteral(";"), 4));
    else
        AppendWithGaps(out, height, u"+0000;-0000", maximumKnown ? maximum : UnsetValue);
}

// The coordinated countries as CoordinatedCountriesToString(";", True) gives
// them, quoted; `held` takes the list text.
void AppendCoordinatedCountries(QString& out, const cBCStation& station, QString* held) {
    const cCoordinatedCountries& countries = station.CoordinatedCountries();
    if (countries.Count() == 0) {
        out += QLatin1StringView("\"\"");
        return;
    }
    QString list;
    list += u'[';
    bool first = true;
    for (const cCoordinatedCountry& country : countries) {
        if (!first) list += u';';
        first = false;
        list += country.Country();
        list += u'=';
        list += country.GetStatus();
    }
    list += u']';
    if (held) *held = list;
    AppendQuoted(out, list);
}

// A truth value: "True" or "False" in any letter case, or a finite number.
std::optional<bool> ReadTruth(QStringView text) {
    const std::optional<bool> value = mConvert::ParseBool(text);
    if (value && *value && !text.trimmed().startsWith(u'T', Qt::CaseInsensitive) && !FiniteNumber(text))
        return std::nullopt;
    return value;
}

QString StripBrackets(QString text) {
    text.remove(u'[');
    text.remove(u']');
    return text;
}

QString KeepAllowedCharacters(QStringView text, const QString& allowed) {
    return mString::KeepChars(text, allowed, Qt::CaseInsensitive).trimmed();
}

const QString kDateCharacters = QStringLiteral("-/+: 0123456789");

// A date read day first ("25/12/2001", "25-12-01") or year first
// ("2001-12-25"); an invalid date when the text is none.
QDate ReadDate(const QString& text) {
    QString unified = text;
    unified.replace(u'-', u'/');
    const QStringList parts = unified.split(u'/');
    if (parts.size() != 3) return QDate();
    bool ok1 = false, ok2 = false, ok3 = false;
    int a = parts[0].trimmed().toInt(&ok1);
    const int b = parts[1].trimmed().toInt(&ok2);
    int c = parts[2].trimmed().toInt(&ok3);
    if (!ok1 || !ok2 || !ok3) return QDate();
    if (parts[0].trimmed().size() == 4)
        std::swap(a, c);
    else if (parts[2].trimmed().size() <= 2)
        c += c < 30 ? 2000 : 1900;
    return QDate(c, b, a);
}

QTime ReadTime(const QString& text) {
    const QStringList parts = text.split(u':');
    if (parts.size() < 2 || parts.size() > 3) return QTime();
    bool ok1 = false, ok2 = false, ok3 = true;
    const int h = parts[0].toInt(&ok1);
    const int m = parts[1].toInt(&ok2);
    const int s = parts.size() == 3 ? parts[2].toInt(&ok3) : 0;
    if (!ok1 || !ok2 || !ok3) return QTime();
    return QTime(h, m, s);
}

// True for a valid date written "DD/MM/YYYY", which reads as itself.
bool IsWrittenDate(QStringView t) {
    if (t.size() != 10 || t[2] != u'/' || t[5] != u'/') return false;
    int value[3] = {0, 0, 0};
    const int starts[3] = {0, 3, 6};
    for (int part = 0; part < 3; ++part) {
        for (int k = starts[part]; k < (part == 2 ? 10 : starts[part] + 2); ++k) {
            if (t[k] < u'0' || t[k] > u'9') return false;
            value[part] = value[part] * 10 + (t[k].unicode() - u'0');
        }
    }
    return QDate(value[2], value[1], value[0]).isValid();
}

QString ReadDateFieldUncached(QStringView text) {
    if (IsWrittenDate(text)) return text.toString();
    const QString kept = KeepAllowedCharacters(text, kDateCharacters);
    const QDate date = ReadDate(kept.section(u' ', 0, 0));
    return date.isValid() ? mConvert::DateText(date) : kept;
}

// A date and time read day first; none when the text is none, or names a
// moment beyond what a date and time holds.
std::optional<QDateTime> ReadDateTimeUncached(const QString& text) {
    const QString kept = KeepAllowedCharacters(text, kDateCharacters);
    const QStringList parts = kept.split(u' ', Qt::SkipEmptyParts);
    QDateTime value;
    if (parts.size() == 1) {
        if (const QDate d = ReadDate(parts[0]); d.isValid())
            value = QDateTime(d, QTime(0, 0));
        else if (const QTime t = ReadTime(parts[0]); t.isValid())
            value = QDateTime(mConvert::ZeroDate(), t);
    } else if (parts.size() == 2) {
        const QDate d = ReadDate(parts[0]);
        const QTime t = ReadTime(parts[1]);
        if (d.isValid() && t.isValid()) value = QDateTime(d, t);
    }
    if (!value.isValid()) return std::nullopt;
    return value;
}

// The fields of a row as views into it; a field with quotes inside keeps a
// copy without them in `storage`.
void SplitRow(const QString& row, std::vector<QStringView>& fields, std::vector<QString>& storage) {
    fields.clear();
    storage.clear();
    bool inQuotes = false;
    qsizetype start = 0;
    qsizetype quotes = 0; // in the current field
    const qsizetype n = row.size();
    auto add = [&](qsizetype from, qsizetype length) {
        QStringView f = QStringView(row).mid(from, length);
        if (f.size() >= 2 && f.front() == u'"' && f.back() == u'"') {
            f = f.mid(1, f.size() - 2);
            quotes -= 2;
        }
        if (quotes > 0) {
            QString copy = f.toString();
            copy.remove(u'"');
            storage.push_back(std::move(copy));
            f = storage.back();
        }
        fields.push_back(f);
    };
    const QChar* data = row.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = data[i];
        if (c == u'"') {
            inQuotes = !inQuotes;
            ++quotes;
        }
        if (c == u',' && !inQuotes) {
            add(start, i - start);
            start = i + 1;
            quotes = 0;
        } else if (i == n - 1) {
            add(start, n - start);
        }
    }
}

// The elements of a list text ("[a;b;c]") one after the other, as views into
// it where the only brackets stand at its ends, else into a copy kept in
// `storage`; the pieces between ";" as QStringView::split gives them.
class ListElements {
public:
    ListElements() = default;
    ListElements(QStringView text, std::vector<QString>& storage) {
        QStringView body = text;
        if (body.startsWith(u'[')) body = body.mid(1);
        if (body.endsWith(u']')) body.chop(1);
        if (body.contains(u'[') || body.contains(u']')) {
            storage.push_back(StripBrackets(text.toString()));
            body = storage.back();
        }
        m_Body = body;
        m_Next = body.isEmpty() ? -1 : 0;
    }
    bool AtEnd() const { return m_Next < 0; }
    QStringView Next() {
        const qsizetype separator = m_Body.indexOf(u';', m_Next);
        const qsizetype from = m_Next;
        if (separator < 0) {
            m_Next = -1;
            return m_Body.mid(from);
        }
        m_Next = separator + 1;
        return m_Body.mid(from, separator - from);
    }

private:
    QStringView m_Body;
    qsizetype m_Next = -1; // start of the next element, -1 after the last
};

} // namespace

class cBCStations::RowCache {
public:
    // With shareTexts, equal texts of the repeating fields become one shared
    // text and dates are converted once per distinct text. The table of
    // shared texts is sized for a file of fileBytes.
    explicit RowCache(bool shareTexts, qint64 fileBytes = 0) : m_Shared(shareTexts) {
        if (shareTexts) m_Texts.resize(TextSlotsFor(fileBytes));
        m_SlotMask = m_Texts.empty() ? 0 : m_Texts.size() - 1;
    }

    // The text, shared with an equal recent one.
    cRecordText Text(QStringView text) {
        if (m_Texts.empty() || text.isEmpty()) return cRecordText(text);
        cRecordText& slot = m_Texts[SlotOf(text)];
        if (slot.isNull() || !QAnyStringView::equal(slot.view(), text)) slot = cRecordText(text);
        return slot;
    }
    // The same after a vertical tab becomes a line feed.
    cRecordText Unescaped(QStringView text) {
        return text.contains(u'\v') ? Text(::Unescaped(text)) : Text(text);
    }
    cRecordText DateField(QStringView text) {
        if (!m_Shared) return cRecordText(QStringView(ReadDateFieldUncached(text)));
        return Remembered(m_Dates, text,
                          [](QStringView t) { return cRecordText(QStringView(ReadDateFieldUncached(t))); });
    }
    // A local date-time costs a time-zone lookup: one per distinct text.
    std::optional<QDateTime> DateTime(QStringView text) {
        if (!m_Shared) return ReadDateTimeUncached(text.toString());
        return Remembered(m_DateTimes, text,
                          [](QStringView t) { return ReadDateTimeUncached(t.toString()); });
    }

    // A list of coordinated countries in its written form, or a null text
    // where reading it could fail (a blank or repeated code) or where it is
    // empty; one answer per distinct text.
    cRecordText CountryList(QStringView text) {
        if (!m_Shared) return cRecordText();
        return Remembered(m_Lists, text,
                          [](QStringView t) { return cRecordText(QStringView(WrittenCountryList(t))); });
    }

    // The values of a 36-element list text as SetElement leaves them from no
    // set, shared with the records of the same text; false when an element
    // is not a number.
    bool Values(QStringView text, cBCStation::ValuesRef& values) {
        if (!m_Shared) return false;
        if (const auto it = m_ValueSets.find(text); it != m_ValueSets.end()) {
            values = it->second;
            return true;
        }
        std::vector<QString> storage;
        ListElements elements(text, storage);
        cBCStation::ValuesRef read;
        for (int k = 0; k < 36 && !elements.AtEnd(); ++k) {
            const std::optional<double> value = FiniteNumber(elements.Next());
            if (!value) return false;
            cBCStation::SetElement(read, k, *value);
        }
        if (m_ValueSets.size() >= kValueSets) m_ValueSets.clear();
        m_ValueSets.emplace(text.toString(), read);
        values = std::move(read);
        return true;
    }

    // Notes a field of the row that could not be read; a blank one is none.
    void Refuse(Tag tag, QStringView text, Fault fault, int place = 0) {
        if (text.trimmed().isEmpty()) return;
        faults.push_back({tag, place, fault, text.toString()});
    }

    // Buffers of the row being read, and its fields that could not be read.
    std::vector<QStringView> fields;
    std::vector<QString> storage;
    std::vector<FieldFault> faults;

private:
    // A slot for every 16 bytes of the file, as a power of two: a small file
    // does not pay for the table of a large one.
    static constexpr qint64 kBytesPerSlot = 16;
    static constexpr std::size_t kFewestTextSlots = 64;
    static constexpr std::size_t kMostTextSlots = 16384;
    static std::size_t TextSlotsFor(qint64 fileBytes) {
        const qint64 wanted =
            std::clamp<qint64>(fileBytes / kBytesPerSlot, qint64(kFewestTextSlots), qint64(kMostTextSlots));
        return std::bit_ceil(std::size_t(wanted));
    }
    // The slot of a text; short texts take a hash worked out inline.
    std::size_t SlotOf(QStringView text) const {
        if (text.size() > 32) return qHash(text) & m_SlotMask;
        std::size_t h = std::size_t(text.size());
        for (const QChar c : text)
            h = h * 31 + c.unicode();
        return (h ^ (h >> 14)) & m_SlotMask;
    }
    // Answers kept per kind before they are dropped and gathered anew.
    static constexpr std::size_t kAnswers = 65536;
    static constexpr std::size_t kValueSets = 4096;
    struct ViewHash {
        using is_transparent = void;
        size_t operator()(QStringView text) const { return qHash(text); }
    };
    struct ViewEqual {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const { return a == b; }
    };
    template <typename V> using Answers = std::unordered_map<QString, V, ViewHash, ViewEqual>;

    // The answer for a text, worked out once per distinct text.
    template <typename V, typename Work>
    static V Remembered(Answers<V>& answers, QStringView text, Work work) {
        if (const auto it = answers.find(text); it != answers.end()) return it->second;
        V value = work(text);
        if (answers.size() >= kAnswers) answers.clear();
        answers.emplace(text.toString(), value);
        return value;
    }

    static QString WrittenCountryList(QStringView text) {
        std::vector<QString> storage;
        ListElements elements(text, storage);
        std::vector<QStringView> codes;
        QString list;
        while (!elements.AtEnd()) {
            const QStringView element = elements.Next();
            QStringView code = element.left(3);
            if (const qsizetype equals = code.indexOf(u'='); equals > 0) code = code.left(equals);
            if (code.isEmpty()) return QString();
            for (const QChar c : code)
                if (c.unicode() >= 0x80) return QString();
            for (const QStringView other : codes)
                if (other.compare(code, Qt::CaseInsensitive) == 0) return QString();
            codes.push_back(code);
            const QStringView status = element.contains(u'=') ? element.right(1) : QStringView(u"A");
            list += codes.size() == 1 ? u'[' : u';';
            list += code;
            list += u'=';
            list += status == u"R" || status == u"P" ? status : QStringView(u"A");
        }
        if (!list.isEmpty()) list += u']';
        return list;
    }
    bool m_Shared;
    std::vector<cRecordText> m_Texts; // direct-mapped by hash
    std::size_t m_SlotMask = 0;
    Answers<cRecordText> m_Dates;
    Answers<std::optional<QDateTime>> m_DateTimes;
    Answers<cRecordText> m_Lists;
    Answers<cBCStation::ValuesRef> m_ValueSets;
};

cBCStations::cBCStations(QObject* parent)
    : QObject(parent), m_Items(QStringLiteral("Can't add station because the key is blank")) {}

cBCStations::~cBCStations() = default;

std::unique_ptr<cBCStations> cBCStations::Clone() const {
    auto copy = std::make_unique<cBCStations>();
    for (auto it = m_Items.begin(); it != m_Items.end(); ++it) {
        Pointer clone(it->Clone().release());
        const QString key = it->Key();
        copy->Add(std::move(clone), key);
    }
    return copy;
}

void cBCStations::Add(Pointer Station, const QString& sKey) {
    if (sKey.isEmpty()) {
        UserInterface().MessageBox(QStringLiteral("Can't add station because the key is blank"),
                                   IUserInterface::Buttons::Ok, IUserInterface::Icon::Error,
                                   ApplicationTitle);
        return;
    }
    cBCStation* raw = Station.get();
    raw->setKey(sKey);
    m_Items.Add(std::move(Station), sKey);
    emit StationAdded(raw);
}

namespace {
cBCStations::ExportEBUV2Function g_ExportEBUV2 = nullptr;
}

QString cBCStations::ExportEBUV2(const QString& sLegbacFile) const {
    if (!g_ExportEBUV2) return QStringLiteral("The EBU input-file writer is not available");
    return g_ExportEBUV2(*this, sLegbacFile);
}

void cBCStations::SetExportEBUV2Function(ExportEBUV2Function function) {
    g_ExportEBUV2 = function;
}

QString cBCStations::StationToString(const cBCStation& s, bool bReturnColumnHeaders) {
    QString row;
    row.reserve(bReturnColumnHeaders ? 256 : 640);
    AppendStationRow(row, s, bReturnColumnHeaders);
    return row;
}

void cBCStations::AppendStationRow(QString& row, const cBCStation& s, bool bReturnColumnHeaders) {
    for (int t = 0; t < kWrittenTags; ++t) {
        if (t > 0) row += u',';
        if (bReturnColumnHeaders)
            row += QLatin1String(kTagNames[std::size_t(t)]);
        else
            AppendField(row, s, t);
    }
}

void cBCStations::AppendField(QString& row, const cBCStation& s, int tag, QString* text) {
    // A quoted field; `text` takes the value as the record holds it.
    const auto quoted = [&row, text](const auto& value) {
        if (text) *text = TextOf(value);
        AppendQuoted(row, value);
    };
    switch (Tag(tag)) {
    case tKEY:
        if (text) *text = s.m_Key;
        AppendQuotedKey(row, s.m_Key);
        break;
    case tUID:
        quoted(s.m_UUID);
        break;
    case tAUI:
        quoted(s.m_AssignmentID);
        break;
    case tALI:
        quoted(s.m_AllotmentID);
        break;
    case tSFI:
        quoted(s.m_SFNID);
        break;
    case tARI:
        quoted(s.m_AdministrationReference);
        break;
    case tLIC:
        quoted(s.m_LicenceNumber);
        break;
    case tNME:
        quoted(s.m_SiteName);
        break;
    case tSNM:
        quoted(s.m_StationName);
        break;
    case tFRQ:
        AppendNumber(row, s.m_Frequency, 0);
        break;
    case tBAN:
        AppendNumber(row, s.m_Bandwidth, 0);
        break;
    case tEMD:
        quoted(s.m_EmissionDesignator);
        break;
    case tLAM:
        AppendNumber(row, s.m_Latitude);
        break;
    case tPHI:
        AppendNumber(row, s.m_Longitude);
        break;
    case tALT:
        AppendNumber(row, s.m_SiteAltitude);
        break;
    case tHAE:
        AppendNumber(row, s.m_AntennaHeight);
        break;
    case tADM:
        quoted(s.m_Administration);
        break;
    case tCTY:
        quoted(s.m_Country);
        break;
    case tPOL:
        AppendWhole(row, s.m_Polarisation);
        break;
    case tERP:
        AppendNumber(row, s.m_TotalERP);
        break;
    case tRPV:
        AppendNumber(row, s.m_ERPV);
        break;
    case tRPH:
        AppendNumber(row, s.m_ERPH);
        break;
    case tHHP:
        AppendPattern(
            row, [&s](int k) { return StoredElement(s.m_HRPH, k); },
            [&s] { return s.HRPHToString(QStringLiteral(";")); });
        break;
    case tVHP:
        AppendPattern(
            row, [&s](int k) { return StoredElement(s.m_HRPV, k); },
            [&s] { return s.HRPVToString(QStringLiteral(";")); });
        break;
    case tHTA:
        AppendHeights(row, s);
        break;
    case tEHM:
        AppendNumber(row, s.m_EffHgtMax);
        break;
    case tVRS:
        AppendOptionalValue(row, s.m_VrpMax.toVariant(), text);
        break;
    case tAAP:
        AppendOptionalValue(row, s.m_Apertures.toVariant(), text);
        break;
    case tA1S:
        AppendOptionalValue(row, s.m_A1Suppression.toVariant(), text);
        break;
    case tDAT:
        quoted(s.m_EntryDate);
        break;
    case tIUD:
        quoted(s.m_InUseDate);
        break;
    case tLMD:
        AppendDateTimeText(row, s.m_LastModifiedDate);
        break;
    case tLMB:
        quoted(s.m_LastModifiedBy);
        break;
    case tOPR:
        AppendWhole(row, s.m_Operational);
        break;
    case tSTA:
        AppendWhole(row, s.m_AssignmentStatus);
        break;
    case tTYP:
        AppendWhole(row, s.m_RecordType);
        break;
    case tCB1:
        AppendWhole(row, s.m_ClearedBroadcaster);
        break;
    case tCB2:
        AppendWhole(row, s.m_ClearedAeronautical);
        break;
    case tCCY:
        AppendCoordinatedCountries(row, s, text);
        break;
    case tDID:
        quoted(s.DuplicateReferences().ListToString(-1));
        break;
    case tMRI:
        quoted(s.m_FrequencyPlanMasterRecord);
        break;
    case tMRC:
        quoted(s.m_FrequencyPlanMasterCompatibility);
        break;
    case tREM:
        quoted(s.m_Comments);
        break;
    case tDBS:
        AppendWhole(row, s.m_Source);
        break;
    case tIMP:
        quoted(s.m_ImportSource);
        break;
    case tSEL:
        row += mConvert::BoolText(s.m_Selected);
        break;
    case tHID:
        row += mConvert::BoolText(s.m_Hidden);
        break;
    case tDEL:
        row += mConvert::BoolText(s.m_Delete);
        break;
    case tCOL:
        AppendWhole(row, s.m_Colour);
        break;
    case tAUX:
        quoted(s.m_AuxiliaryString);
        break;
    case tPAT:
        quoted(s.m_AntennaPatternFile);
        break;
    case tLDT:
        AppendNumber(row, s.m_LaunchDelay, 0);
        break;
    case tAAZ:
        AppendNumber(row, s.m_AntennaAzimuth);
        break;
    case tAEL:
        AppendNumber(row, s.m_AntennaElevation, 0);
        break;
    case tABW:
        AppendNumber(row, s.m_AntennaBeamWidth, 0);
        break;
    case tAGA:
        AppendNumber(row, s.m_AntennaGain, 0);
        break;
    case tCLS:
        quoted(s.m_StationClass);
        break;
    case tSYS:
        quoted(s.m_ModulationSystem);
        break;
    case tSMA:
        quoted(s.m_SpectrumMask);
        break;
    case tRNT:
        quoted(s.m_ReferenceNetwork);
        break;
    case tRPC:
        quoted(s.m_ReferenceConfiguration);
        break;
    case tPEN:
        quoted(s.m_PlanEntry);
        break;
    case tACO:
        quoted(s.m_AssignmentCode);
        break;
    default:
        break;
    }
}

namespace {
std::vector<int> TagsOf(const QStringList& headers) {
    std::vector<int> tags;
    tags.reserve(std::size_t(headers.size()));
    for (const QString& h : headers)
        tags.push_back(TagOf(h));
    return tags;
}
} // namespace

void cBCStations::StringToStation(cBCStation& s, const QString& sStation, const QStringList& ColumnHeaders) {
    RowCache cache(false);
    ReadRow(s, sStation, TagsOf(ColumnHeaders), cache);
}

void cBCStations::ReadRow(cBCStation& s, const QString& sStation, const std::vector<int>& tagCodes,
                          RowCache& cache) {
    std::vector<QString>& storage = cache.storage;
    std::vector<QStringView>& fields = cache.fields;
    cache.faults.clear();
    SplitRow(sStation, fields, storage);
    if (s.m_CoordinatedCountries) s.m_CoordinatedCountries->Clear();
    s.m_CountryList = cRecordText();
    if (s.m_DuplicateReferences) s.m_DuplicateReferences->Clear();
    std::array<Coordinate, 4> coordinates; // LAM, PHI, LAT, LON
    ListElements hhp, vhp, hta, ccy;
    bool hasHHP = false, hasVHP = false, hasHTA = false, hasCCY = false;
    QStringView hhpText, vhpText, htaText, ccyText;

    // A field that does not read as its kind keeps the record's value.
    const auto number = [&cache](Tag tag, QStringView f, double& field) {
        if (const std::optional<double> value = FiniteNumber(f))
            field = *value;
        else
            cache.Refuse(tag, f, Fault::NotNumber);
    };
    const auto whole = [&cache](Tag tag, QStringView f, int& field) {
        const std::optional<double> value = FiniteNumber(f);
        if (!value) return cache.Refuse(tag, f, Fault::NotNumber);
        const double rounded = mConvert::RoundHalfEven(*value);
        if (!(rounded >= double(std::numeric_limits<qint32>::min()) &&
              rounded <= double(std::numeric_limits<qint32>::max())))
            return cache.Refuse(tag, f, Fault::OutOfRange);
        field = qint32(rounded);
    };
    const auto truth = [&cache](Tag tag, QStringView f, bool& field) {
        if (const std::optional<bool> value = ReadTruth(f))
            field = *value;
        else
            cache.Refuse(tag, f, Fault::NotTruth);
    };
    // A number, or a position text (which reads as -9999 without its
    // hemisphere letter); the position is read from them after the row.
    const auto coordinate = [](QStringView f, double (*read)(const QString&), Coordinate& c) {
        c = Coordinate();
        c.text = f;
        if (f.trimmed().isEmpty()) {
            c.state = Fault::Empty;
            return;
        }
        double value = qQNaN();
        if (!read) {
            if (const std::optional<double> number = FiniteNumber(f)) value = *number;
        } else {
            try {
                value = read(f.toString());
            } catch (const AppError&) {
            }
            if (value == UnsetValue) value = qQNaN();
        }
        c.value = value;
        c.known = value > UnsetValue && std::isfinite(value);
        if (!c.known)
            c.state = !std::isfinite(value) ? (read ? Fault::NotPosition : Fault::NotNumber)
                      : value == UnsetValue ? Fault::Unset
                                            : Fault::OutOfRange;
    };
    // Only a number with an exponent or of more than 300 digits can be too large.
    const auto optional = [&cache](Tag tag, QStringView f, cRecordValue& field) {
        if ((f.size() > 300 || f.contains(u'e') || f.contains(u'E')) && mConvert::IsNumeric(f) &&
            !std::isfinite(mConvert::LeadingNumber(f)))
            cache.Refuse(tag, f, Fault::NotNumber);
        else
            field = cache.Text(f);
    };

    for (std::size_t i = 0; i < fields.size(); ++i) {
        const QStringView f = fields[i];
        if (i >= tagCodes.size()) {
            cache.Refuse(tUnknown, f, Fault::Untagged, int(i) + 1);
            continue;
        }
        switch (Tag(tagCodes[i])) {
        case tKEY:
            s.m_Key = f.toString();
            break;
        case tUID:
            s.m_UUID = f;
            break;
        case tAUI:
            s.m_AssignmentID = f;
            break;
        case tALI:
            s.m_AllotmentID = cache.Text(f);
            break;
        case tSFI:
            s.m_SFNID = cache.Text(f);
            break;
        case tARI:
            s.m_AdministrationReference = f;
            break;
        case tLIC:
            s.m_LicenceNumber = f;
            break;
        case tNME: // a site's assignments often follow one another
            s.m_SiteName = cache.Unescaped(f);
            break;
        case tSNM:
            s.m_StationName = cache.Unescaped(f);
            break;
        case tEMD:
            s.m_EmissionDesignator = cache.Text(f);
            break;
        case tADM:
            s.m_Administration = cache.Text(f);
            break;
        case tCTY:
            s.m_Country = cache.Text(f);
            break;
        case tLMB:
            s.m_LastModifiedBy = cache.Text(f);
            break;
        case tMRI:
            s.m_FrequencyPlanMasterRecord = cache.Text(f);
            break;
        case tMRC:
            s.m_FrequencyPlanMasterCompatibility = cache.Text(f);
            break;
        case tREM:
            s.m_Comments = cache.Unescaped(f);
            break;
        case tIMP:
            s.m_ImportSource = cache.Unescaped(f);
            break;
        case tAUX:
            s.m_AuxiliaryString = cache.Unescaped(f);
            break;
        case tPAT:
            s.m_AntennaPatternFile = cache.Text(f);
            break;
        case tCLS:
            s.m_StationClass = cache.Text(f);
            break;
        case tSYS:
            s.m_ModulationSystem = cache.Text(f);
            break;
        case tSMA:
            s.m_SpectrumMask = cache.Text(f);
            break;
        case tRNT:
            s.m_ReferenceNetwork = cache.Text(f);
            break;
        case tRPC:
            s.m_ReferenceConfiguration = cache.Text(f);
            break;
        case tPEN:
            s.m_PlanEntry = cache.Text(f);
            break;
        case tACO:
            s.m_AssignmentCode = cache.Text(f);
            break;
        case tFRQ:
            number(tFRQ, f, s.m_Frequency);
            break;
        case tEHM:
            number(tEHM, f, s.m_EffHgtMax);
            break;
        case tLAM:
            coordinate(f, nullptr, coordinates[0]);
            break;
        case tPHI:
            coordinate(f, nullptr, coordinates[1]);
            break;
        case tLAT:
            coordinate(f, &cBCStation::StringToLatitude, coordinates[2]);
            break;
        case tLON:
            coordinate(f, &cBCStation::StringToLongitude, coordinates[3]);
            break;
        case tBAN:
            number(tBAN, f, s.m_Bandwidth);
            break;
        case tALT:
            number(tALT, f, s.m_SiteAltitude);
            break;
        case tHAE:
            number(tHAE, f, s.m_AntennaHeight);
            break;
        case tPOL:
            whole(tPOL, f, s.m_Polarisation);
            break;
        case tERP:
            number(tERP, f, s.m_TotalERP);
            break;
        case tRPV:
            number(tRPV, f, s.m_ERPV);
            break;
        case tRPH:
            number(tRPH, f, s.m_ERPH);
            break;
        case tLDT:
            number(tLDT, f, s.m_LaunchDelay);
            break;
        case tAAZ:
            number(tAAZ, f, s.m_AntennaAzimuth);
            break;
        case tAEL:
            number(tAEL, f, s.m_AntennaElevation);
            break;
        case tABW:
            number(tABW, f, s.m_AntennaBeamWidth);
            break;
        case tAGA:
            number(tAGA, f, s.m_AntennaGain);
            break;
        case tCB1:
        case tBBC:
        case tCK1:
            whole(Tag(tagCodes[i]), f, s.m_ClearedBroadcaster);
            break;
        case tCB2:
        case tCAA:
        case tCK2:
            whole(Tag(tagCodes[i]), f, s.m_ClearedAeronautical);
            break;
        case tVRS:
            optional(tVRS, f, s.m_VrpMax);
            break;
        case tAAP:
            optional(tAAP, f, s.m_Apertures);
            break;
        case tA1S:
            optional(tA1S, f, s.m_A1Suppression);
            break;
        case tOPR:
            whole(tOPR, f, s.m_Operational);
            break;
        case tSTA:
            whole(tSTA, f, s.m_AssignmentStatus);
            break;
        case tDBS:
            whole(tDBS, f, s.m_Source);
            break;
        case tCOL:
            whole(tCOL, f, s.m_Colour);
            break;
        case tTYP:
            whole(tTYP, f, s.m_RecordType);
            s.m_RecordType = std::min(s.m_RecordType, 3);
            break;
        case tSEL:
            truth(tSEL, f, s.m_Selected);
            break;
        case tHID:
            truth(tHID, f, s.m_Hidden);
            break;
        case tDEL:
            truth(tDEL, f, s.m_Delete);
            break;
        case tDAT:
            s.m_EntryDate = cache.DateField(f);
            break;
        case tIUD:
            s.m_InUseDate = cache.DateField(f);
            break;
        case tLMD:
            if (const std::optional<QDateTime> value = cache.DateTime(f))
                s.m_LastModifiedDate = *value;
            else
                cache.Refuse(tLMD, f, Fault::NotDate);
            break;
        case tHHP:
            hhp = ListElements(f, storage);
            hhpText = f;
            hasHHP = true;
            break;
        case tVHP:
            vhp = ListElements(f, storage);
            vhpText = f;
            hasVHP = true;
            break;
        case tHTA:
            hta = ListElements(f, storage);
            htaText = f;
            hasHTA = true;
            break;
        case tCCY:
            ccy = ListElements(f, storage);
            ccyText = f;
            hasCCY = true;
            break;
        case tDID:
            // An empty list needs no list object.
            if (!f.isEmpty() || s.m_DuplicateReferences) {
                try {
                    s.DuplicateReferences().String2List(f.toString());
                } catch (const AppError&) {
                    s.DuplicateReferences().Clear();
                    cache.Refuse(tDID, f, Fault::OutOfRange);
                }
            }
            break;
        case tUnknown:
            break;
        }
    }

    double latitude = UnsetValue, longitude = UnsetValue;
    ReadPosition(coordinates, latitude, longitude, cache.faults);
    s.setLatitude(latitude);
    s.setLongitude(longitude);

    // A new record holds -9999 everywhere, so a missing column needs no store.
    // Lists read before give their shared values; where one does not read
    // in full, the lists are read element by element, and an element that
    // is not a number stays unset.
    cBCStation::ValuesRef hrph, hrpv, effHgt;
    const bool wholeLists = (!hasHHP || (!s.m_HRPH && cache.Values(hhpText, hrph))) &&
                            (!hasVHP || (!s.m_HRPV && cache.Values(vhpText, hrpv))) &&
                            (!hasHTA || (!s.m_EffHgt && cache.Values(htaText, effHgt)));
    if (wholeLists) {
        if (hasHHP) s.m_HRPH = std::move(hrph);
        if (hasVHP) s.m_HRPV = std::move(hrpv);
        if (hasHTA) s.m_EffHgt = std::move(effHgt);
    }
    const auto element = [&cache](Tag tag, ListElements& list, cBCStation::ValuesRef& values, int k) {
        const QStringView text = list.Next();
        const std::optional<double> value = FiniteNumber(text);
        if (!value) cache.Refuse(tag, text, Fault::NotNumber, k + 1);
        cBCStation::SetElement(values, k, value ? *value : UnsetValue);
    };
    for (int k = 0; k < 36 && !wholeLists; ++k) {
        if (hasHHP && !hhp.AtEnd()) element(tHHP, hhp, s.m_HRPH, k);
        if (hasVHP && !vhp.AtEnd()) element(tVHP, vhp, s.m_HRPV, k);
        if (hasHTA && !hta.AtEnd()) element(tHTA, hta, s.m_EffHgt, k);
    }

    // A list of distinct codes is kept as text until it is asked for.
    if (hasCCY) s.m_CountryList = cache.CountryList(ccyText);
    bool blankCountry = false; // an element without a country, left out
    while (s.m_CountryList.isNull() && !ccy.AtEnd()) {
        const QStringView element = ccy.Next();
        auto country = std::make_shared<cCoordinatedCountry>();
        // The code as setCountry keeps it, shared with the other records.
        const QStringView code = element.left(3);
        const qsizetype equals = code.indexOf(u'=');
        country->setCountry(cache.Text(equals > 0 ? code.left(equals) : code).toString());
        country->SetStatus(element.contains(u'=') ? cache.Text(element.right(1)).toString()
                                                  : QStringLiteral("A"));
        const QString key = country->Country();
        if (key.isEmpty()) {
            blankCountry = true;
            continue;
        }
        try {
            s.CoordinatedCountries().Add(country, key);
        } catch (const AppError&) {
            cache.Refuse(tCCY, element, Fault::RepeatedCountry);
        }
    }
    if (blankCountry) cache.Refuse(tCCY, ccyText, Fault::BlankCountry);
}

namespace {

// True when the text has a character that Windows-1252 cannot hold. A text
// of ASCII alone, the usual row, is told by one pass over its 64-bit words.
bool HasUnheldCharacter(QStringView text) {
    const char16_t* chars = text.utf16();
    quint64 bits = 0;
    qsizetype i = 0;
    for (; i + 4 <= text.size(); i += 4) {
        quint64 word;
        std::memcpy(&word, chars + i, sizeof word);
        bits |= word;
    }
    for (; i < text.size(); ++i)
        bits |= chars[i];
    if ((bits & 0xFF80FF80FF80FF80ull) == 0) return false;
    for (const QChar c : text)
        if (c.unicode() >= 0x80 && mConvert::Windows1252Code(c.unicode()) < 0) return true;
    return false;
}

// The text of a written field without the quotes around it.
QString Unquoted(const QString& field) {
    if (field.size() >= 2 && field.front() == u'"' && field.back() == u'"')
        return field.mid(1, field.size() - 2);
    return field;
}

} // namespace

StationFileUnheld StationFileCannotHold(QStringView tag, QStringView text) {
    StationFileUnheld unheld;
    unheld.doubleQuote = text.contains(u'"') && tag.compare(u"REM", Qt::CaseInsensitive) != 0;
    if (!HasUnheldCharacter(text)) return unheld;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const char32_t c = length == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        if (mConvert::Windows1252Code(c) < 0) {
            const QString shown = text.mid(i, length).toString();
            if (!unheld.characters.contains(shown)) unheld.characters << shown;
        }
        i += length - 1;
    }
    return unheld;
}

QStringList cBCStations::UnheldFields(const cBCStation& s) {
    QStringList lines;
    QString field, text;
    for (int t = 0; t < kWrittenTags; ++t) {
        field.resize(0);
        text.resize(0);
        AppendField(field, s, t, &text);
        if (StationFileCannotHold(TagName(Tag(t)), text).Held()) continue;
        const QString written = mConvert::FromWindows1252(mConvert::ToWindows1252(Unquoted(field)));
        lines << QStringLiteral("Record %1: %2 \"%3\" has characters the file cannot hold; written as \"%4\"")
                     .arg(s.m_Key, TagName(Tag(t)), Shortened(text), Shortened(written));
    }
    return lines;
}

qint32 cBCStations::SaveStations(const QString& sFile, qint32* unheld) const {
    if (unheld) *unheld = 0;
    QSaveFile file(sFile);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(75, QStringLiteral("Cannot write %1: %2").arg(sFile, file.errorString()));
    QByteArray chunk;
    chunk.reserve(1 << 20);
    auto line = [&](const QString& text) {
        mConvert::AppendWindows1252(chunk, text);
        chunk += "\r\n";
        if (chunk.size() > (1 << 20) - 4096) {
            file.write(chunk);
            chunk.resize(0); // keeps the buffer
        }
    };
    line(ApplicationTitle + u' ' + VersionText());
    line(StationToString(cBCStation(), true));
    QString row;
    // Fields written with "?" for characters the code page lacks, or with two
    // apostrophes for a double quote, by record.
    QStringList unheldLines;
    for (auto it = m_Items.begin(); it != m_Items.end(); ++it) {
        row.resize(0); // keeps the buffer
        AppendStationRow(row, *it, false);
        if (HasUnheldCharacter(row) || row.contains(QLatin1StringView("''")))
            unheldLines << UnheldFields(*it);
        line(row);
    }
    file.write(chunk);
    if (!file.commit())
        throw AppError(75, QStringLiteral("Cannot write %1: %2").arg(sFile, file.errorString()));
    for (const QString& text : std::as_const(unheldLines))
        MainServices().AddMessage(true, text);
    if (unheld) *unheld = qint32(unheldLines.size());
    return Count();
}

std::optional<qint32> KeyIndexNumber(const QString& key) {
    if (!key.startsWith(u"ID:")) return std::nullopt;
    QStringView rest = QStringView(key).mid(3).trimmed();
    if (rest.startsWith(u'+') || rest.startsWith(u'-')) rest = rest.mid(1);
    if (rest.isEmpty() || !rest.front().isDigit()) return std::nullopt;
    const double value = mConvert::LeadingNumber(QStringView(key).mid(3));
    if (!(std::fabs(value) < 2147483647.0)) return std::nullopt;
    return mConvert::ToLong(value);
}

QString KeyIndexText(const QString& key) {
    const std::optional<qint32> number = KeyIndexNumber(key);
    return number ? QString::number(*number) : key;
}

namespace {

// Gives a merged record's duplicate list and plan master reference the new
// numbers of the records they name; a reference to a record that the file did
// not bring is dropped.
void RenumberReferences(cBCStation& station, const QHash<qint32, qint32>& renumbered) {
    cDuplicateItem& references = station.DuplicateReferences();
    std::vector<qint32> ids;
    for (int i = 0; i < references.Count(); ++i)
        if (const auto it = renumbered.constFind(references.GetItem(i).toInt()); it != renumbered.cend())
            ids.push_back(*it);
    references.Clear();
    for (qint32 id : ids)
        references.AddID(id);

    const QString master = station.FrequencyPlanMasterRecord().trimmed();
    if (master.isEmpty()) return;
    const bool negative = master.startsWith(u'-');
    const std::optional<qint32> number =
        KeyIndexNumber(QStringLiteral("ID:") + (negative ? master.mid(1) : master));
    const auto it = number ? renumbered.constFind(*number) : renumbered.cend();
    if (it == renumbered.cend()) {
        station.setFrequencyPlanMasterRecord(QString());
        station.setFrequencyPlanMasterCompatibility(QString());
    } else {
        station.setFrequencyPlanMasterRecord((negative ? QStringLiteral("-") : QString()) +
                                             QString::number(*it));
    }
}

} // namespace

namespace {

// What a field that cannot be read keeps: "unset", or the record's initial
// value as the file writes it.
QString KeptText(Tag tag, int place) {
    static const std::array<QString, tUnknown> kept = [] {
        std::array<QString, tUnknown> texts;
        // A new record's row has no comma inside a field.
        const QStringList initial = cBCStations::StationToString(cBCStation(), false).split(u',');
        for (int t = 0; t < tUnknown; ++t) {
            // The tags only read take the initial value of the field they fill.
            const int written = t == tBBC || t == tCK1 ? tCB1 : t == tCAA || t == tCK2 ? tCB2 : t;
            const QString field = written < kWrittenTags ? Unquoted(initial[written]) : QString();
            const bool unset = field.isEmpty() || field == u"-9999" || field == u"00:00:00";
            texts[std::size_t(t)] = unset ? QStringLiteral("kept unset") : QStringLiteral("kept ") + field;
        }
        return texts;
    }();
    return place > 0 || tag == tUnknown ? QStringLiteral("kept unset") : kept[std::size_t(tag)];
}

// One line of the Errors pane about a field that could not be read.
QString FaultText(qint64 line, const QString& key, const FieldFault& fault) {
    const QString where = QStringLiteral("Line %1 (%2): ").arg(line).arg(key);
    const QString text = u'"' + Shortened(fault.text) + u'"';
    switch (fault.fault) {
    case Fault::Untagged:
        return where +
               QStringLiteral("field %1 %2 has no tag in the header; ignored").arg(fault.place).arg(text);
    case Fault::RepeatedCountry:
        return where + QStringLiteral("%1 %2 names a country already in the list; left out")
                           .arg(TagName(fault.tag), text);
    case Fault::BlankCountry:
        return where + QStringLiteral("%1 %2 has an element without a country; left out")
                           .arg(TagName(fault.tag), text);
    case Fault::Missing:
    case Fault::Empty:
        return where +
               QStringLiteral("%1 is %2; %3")
                   .arg(TagName(fault.tag),
                        fault.fault == Fault::Missing ? QStringLiteral("missing") : QStringLiteral("empty"),
                        fault.kept);
    default:
        break;
    }
    const QString field = fault.place > 0
                              ? QStringLiteral("%1 element %2").arg(TagName(fault.tag)).arg(fault.place)
                              : TagName(fault.tag);
    QString reason;
    switch (fault.fault) {
    case Fault::OutOfRange:
        reason = QStringLiteral("is out of range");
        break;
    case Fault::NotDate:
        reason = QStringLiteral("is not a date");
        break;
    case Fault::NotTruth:
        reason = QStringLiteral("is not True or False");
        break;
    case Fault::NotPosition:
        reason = QStringLiteral("is not a position");
        break;
    case Fault::Unset:
        reason = QStringLiteral("is unset");
        break;
    default:
        reason = QStringLiteral("is not a number");
        break;
    }
    return where + QStringLiteral("%1 %2 %3; %4")
                       .arg(field, text, reason,
                            fault.kept.isEmpty() ? KeptText(fault.tag, fault.place) : fault.kept);
}

} // namespace

qint32 cBCStations::LoadStations(const QString& sFile, bool MergeRecords, qint32* skipped, qint32* unread) {
    qint32 added = 0;
    qint32 rejected = 0;
    qint32 unreadFields = 0;
    if (skipped) *skipped = 0;
    if (unread) *unread = 0;
    QFile file(sFile);
    if (!file.open(QIODevice::ReadOnly)) throw StationFileError(QStringLiteral("Incompatible file format"));

    qint64 lineNumber = 0;
    // The file is read in blocks and split at line feeds here. A file smaller
    // than the largest block is read whole into a buffer of its size; the
    // buffer grows should a line not fit.
    constexpr qsizetype kSmallestBlock = 4096;
    constexpr qsizetype kLargestBlock = 1 << 20;
    const qint64 fileBytes = file.size();
    QByteArray buffer(qsizetype(std::clamp<qint64>(fileBytes + 1, kSmallestBlock, kLargestBlock)),
                      Qt::Uninitialized);
    qsizetype begin = 0, end = 0; // unread bytes of the buffer
    bool endOfFile = false;
    // Bytes of the file read as lines so far.
    const auto consumed = [&] { return file.pos() - qint64(end - begin); };
    auto readLine = [&](QString& out) -> bool {
        qsizetype length = -1; // of the line in the buffer, without its line feed
        for (;;) {
            if (const void* lf = std::memchr(buffer.constData() + begin, '\n', std::size_t(end - begin))) {
                length = static_cast<const char*>(lf) - (buffer.constData() + begin);
                break;
            }
            if (endOfFile) break;
            // Keep the start of the line and fill the buffer behind it.
            if (begin > 0) {
                std::memmove(buffer.data(), buffer.constData() + begin, std::size_t(end - begin));
                end -= begin;
                begin = 0;
            }
            if (end == buffer.size()) buffer.resize(buffer.size() * 2);
            const qint64 got = file.read(buffer.data() + end, buffer.size() - end);
            if (got < 0) throw StationFileError(QStringLiteral("Incompatible file format"));
            if (got == 0) endOfFile = true;
            end += qsizetype(got);
        }
        if (length < 0 && begin == end) return false;
        const char* line = buffer.constData() + begin;
        if (length < 0) {
            length = end - begin; // the last line has no line feed
            begin = end;
        } else {
            begin += length + 1;
        }
        ++lineNumber;
        if (length > 0 && line[length - 1] == '\r') --length;
        mConvert::AssignFromWindows1252(out, QByteArrayView(line, length));
        return true;
    };

    try {
        QString line;
        if (!readLine(line)) throw StationFileError(QStringLiteral("Incompatible file format"));
        MainServices().DoEvents();

        if (line.startsWith(ApplicationTitle)) {
            const QString word = line.split(u' ').last();
            const QStringList parts = word.split(u'.');
            bool accepted = false;
            if (parts.size() == 2 && parts[0].startsWith(u'V')) {
                const double major =
                    mConvert::RoundHalfEven(mConvert::LeadingNumber(QStringView(parts[0]).mid(1)));
                const double minor = mConvert::RoundHalfEven(mConvert::LeadingNumber(parts[1]));
                const bool bothZero = minor == 0 && AppMinorVersion == 0;
                const bool bothInRange =
                    minor >= 1 && minor <= 9 && AppMinorVersion >= 1 && AppMinorVersion <= 9;
                accepted = major == AppMajorVersion && (bothZero || bothInRange);
                // Said rather than read as an empty file.
                if (major > AppMajorVersion)
                    throw StationFileError(QStringLiteral("The file was written by a newer version (") +
                                           word + QStringLiteral(") of ") + ApplicationTitle +
                                           QStringLiteral(" and cannot be read"));
            }
            if (!accepted) return 0;
        }
        if (!line.contains(u',') && !readLine(line))
            throw StationFileError(QStringLiteral("Incompatible file format"));
        const QStringList headers = line.split(u',');
        const std::vector<int> tags = TagsOf(headers);

        RowCache cache(true, fileBytes);
        QString row;
        // Merged records get new keys; their references are renumbered below.
        QHash<qint32, qint32> renumbered;
        std::vector<cBCStation*> merged;
        const auto renumber = [&] {
            for (cBCStation* s : merged)
                RenumberReferences(*s, renumbered);
        };
        // Once the first rows tell how long a row is, room for the rest is
        // made at once: each step of growing would leave the old room behind.
        // No row is taken as shorter than a byte a column, which bounds what
        // a file of short first rows can ask for.
        constexpr qint64 kSampleRows = 1024;
        const qint64 dataStart = consumed();
        const qint64 shortestRow = std::max<qint64>(2, headers.size());
        qint64 rowsRead = 0;
        while (readLine(row)) {
            if (QStringView(row).trimmed().isEmpty()) continue;
            if (++rowsRead == kSampleRows) {
                const qint64 rowBytes = std::max(shortestRow, (consumed() - dataStart) / kSampleRows);
                const qint64 rest = std::max<qint64>(0, file.size() - consumed()) / rowBytes;
                try {
                    m_Items.Reserve(std::size_t(Count()) + std::size_t(rest + rest / 16 + 64));
                } catch (const std::bad_alloc&) {
                    // Then it grows as it goes.
                }
            }
            auto station = std::make_shared<cBCStation>();
            bool valid = false;
            try {
                ReadRow(*station, row, tags, cache);
                if (MergeRecords) {
                    const std::optional<qint32> oldNumber = KeyIndexNumber(station->m_Key);
                    station->m_Key = NextStationKey();
                    if (oldNumber && !renumbered.contains(*oldNumber))
                        renumbered.insert(*oldNumber, *KeyIndexNumber(station->m_Key));
                }
                // Powers of both planes that cannot be summed leave no usable total.
                valid = station->Validate(false) &&
                        !(station->m_ERPH > UnsetValue && station->m_ERPV > UnsetValue &&
                          !PowersSum(station->m_ERPH, station->m_ERPV));
            } catch (const AppError&) {
                // A field that cannot be read makes the row invalid, not the file.
            }
            if (!valid) {
                ++rejected;
                MainServices().AddRecordMessage(
                    true, -1,
                    QStringLiteral("Invalid record skipped at line %1 of %2").arg(lineNumber).arg(sFile),
                    station->SiteName(), station->m_Frequency);
                continue;
            }
            const QString key = station->m_Key;
            cBCStation* const added_station = station.get();
            try {
                Add(std::move(station), key);
            } catch (const AppError&) {
                renumber();
                throw StationFileError(QStringLiteral("Incompatible file format"));
            }
            if (MergeRecords) merged.push_back(added_station);
            ++added;
            for (const FieldFault& fault : cache.faults)
                MainServices().AddMessage(true, FaultText(lineNumber, key, fault));
            unreadFields += qint32(cache.faults.size());
        }
        renumber();
    } catch (const AppError& e) {
        if (skipped) *skipped = rejected;
        if (unread) *unread = unreadFields;
        if (e.Number() == kStationFileError) throw;
        throw StationFileError(QStringLiteral("Incompatible file format"));
    }
    if (skipped) *skipped = rejected;
    if (unread) *unread = unreadFields;
    if (added == 0 && rejected > 0) throw StationFileError(QStringLiteral("Missing unique key column"));
    return added;
}
