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

// A row that cannot be read further: what was read so far stays.
struct StopRow {};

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

QString Number(double value) {
    return mConvert::GeneralNumber(value);
}

QString OptionalValue(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return QString();
    if (value.typeId() == QMetaType::QString) return value.toString();
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? Number(d) : value.toString();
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

// The coordinated countries as CoordinatedCountriesToString(";", True) gives
// them, quoted.
void AppendCoordinatedCountries(QString& out, const cBCStation& station) {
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
    AppendQuoted(out, list);
}

double StrictNumber(QStringView text) {
    if (!mConvert::IsNumeric(text)) throw StopRow();
    return mConvert::LeadingNumber(text);
}

qint32 StrictWhole(QStringView text) {
    const double v = StrictNumber(text);
    try {
        return mConvert::ToLong(v);
    } catch (const AppError&) {
        throw StopRow();
    }
}

bool StrictBool(QStringView text) {
    if (const std::optional<bool> value = mConvert::ParseBool(text)) return *value;
    throw StopRow();
}

void AssignIfNumeric(double& field, QStringView text) {
    const QStringView t = text.trimmed();
    if (!t.isEmpty() && mConvert::IsNumeric(t)) field = mConvert::LeadingNumber(t);
}

void AssignIfNumeric(int& field, QStringView text) {
    double v = field;
    AssignIfNumeric(v, text);
    if (v != field) {
        try {
            field = mConvert::ToLong(v);
        } catch (const AppError&) {
            throw StopRow();
        }
    }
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

QDateTime ReadDateTimeUncached(const QString& text) {
    const QString kept = KeepAllowedCharacters(text, kDateCharacters);
    const QStringList parts = kept.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() == 1) {
        if (const QDate d = ReadDate(parts[0]); d.isValid()) return QDateTime(d, QTime(0, 0));
        if (const QTime t = ReadTime(parts[0]); t.isValid()) return QDateTime(mConvert::ZeroDate(), t);
    } else if (parts.size() == 2) {
        const QDate d = ReadDate(parts[0]);
        const QTime t = ReadTime(parts[1]);
        if (d.isValid() && t.isValid()) return QDateTime(d, t);
    }
    throw StopRow();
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
    QDateTime DateTime(QStringView text) {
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
            const QStringView element = elements.Next();
            if (!mConvert::IsNumeric(element)) return false;
            cBCStation::SetElement(read, k, mConvert::LeadingNumber(element));
        }
        if (m_ValueSets.size() >= kValueSets) m_ValueSets.clear();
        m_ValueSets.emplace(text.toString(), read);
        values = std::move(read);
        return true;
    }

    // Buffers of the row being read.
    std::vector<QStringView> fields;
    std::vector<QString> storage;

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
    Answers<QDateTime> m_DateTimes;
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
        if (bReturnColumnHeaders) {
            row += QLatin1String(kTagNames[std::size_t(t)]);
            continue;
        }
        switch (Tag(t)) {
        case tKEY:
            AppendQuoted(row, s.m_Key);
            break;
        case tUID:
            AppendQuoted(row, s.m_UUID);
            break;
        case tAUI:
            AppendQuoted(row, s.m_AssignmentID);
            break;
        case tALI:
            AppendQuoted(row, s.m_AllotmentID);
            break;
        case tSFI:
            AppendQuoted(row, s.m_SFNID);
            break;
        case tARI:
            AppendQuoted(row, s.m_AdministrationReference);
            break;
        case tLIC:
            AppendQuoted(row, s.m_LicenceNumber);
            break;
        case tNME:
            AppendQuoted(row, s.m_SiteName);
            break;
        case tSNM:
            AppendQuoted(row, s.m_StationName);
            break;
        case tFRQ:
            mConvert::AppendGeneralNumber(row, s.m_Frequency);
            break;
        case tBAN:
            mConvert::AppendGeneralNumber(row, s.m_Bandwidth);
            break;
        case tEMD:
            AppendQuoted(row, s.m_EmissionDesignator);
            break;
        case tLAM:
            mConvert::AppendGeneralNumber(row, s.m_Latitude);
            break;
        case tPHI:
            mConvert::AppendGeneralNumber(row, s.m_Longitude);
            break;
        case tALT:
            mConvert::AppendGeneralNumber(row, s.m_SiteAltitude);
            break;
        case tHAE:
            mConvert::AppendGeneralNumber(row, s.m_AntennaHeight);
            break;
        case tADM:
            AppendQuoted(row, s.m_Administration);
            break;
        case tCTY:
            AppendQuoted(row, s.m_Country);
            break;
        case tPOL:
            AppendWhole(row, s.m_Polarisation);
            break;
        case tERP:
            mConvert::AppendGeneralNumber(row, s.m_TotalERP);
            break;
        case tRPV:
            mConvert::AppendGeneralNumber(row, s.m_ERPV);
            break;
        case tRPH:
            mConvert::AppendGeneralNumber(row, s.m_ERPH);
            break;
        case tHHP:
            AppendQuoted(row, s.HRPHToString(QStringLiteral(";")));
            break;
        case tVHP:
            AppendQuoted(row, s.HRPVToString(QStringLiteral(";")));
            break;
        case tHTA:
            AppendQuoted(row, s.EffHgtToString(QStringLiteral(";"), 4));
            break;
        case tEHM:
            mConvert::AppendGeneralNumber(row, s.m_EffHgtMax);
            break;
        case tVRS:
            row += OptionalValue(s.m_VrpMax.toVariant());
            break;
        case tAAP:
            row += OptionalValue(s.m_Apertures.toVariant());
            break;
        case tA1S:
            row += OptionalValue(s.m_A1Suppression.toVariant());
            break;
        case tDAT:
            AppendQuoted(row, s.m_EntryDate);
            break;
        case tIUD:
            AppendQuoted(row, s.m_InUseDate);
            break;
        case tLMD:
            AppendDateTimeText(row, s.m_LastModifiedDate);
            break;
        case tLMB:
            AppendQuoted(row, s.m_LastModifiedBy);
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
            AppendCoordinatedCountries(row, s);
            break;
        case tDID:
            AppendQuoted(row, s.DuplicateReferences().ListToString(-1));
            break;
        case tMRI:
            AppendQuoted(row, s.m_FrequencyPlanMasterRecord);
            break;
        case tMRC:
            AppendQuoted(row, s.m_FrequencyPlanMasterCompatibility);
            break;
        case tREM:
            AppendQuoted(row, s.m_Comments);
            break;
        case tDBS:
            AppendWhole(row, s.m_Source);
            break;
        case tIMP:
            AppendQuoted(row, s.m_ImportSource);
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
            AppendQuoted(row, s.m_AuxiliaryString);
            break;
        case tPAT:
            AppendQuoted(row, s.m_AntennaPatternFile);
            break;
        case tLDT:
            mConvert::AppendGeneralNumber(row, s.m_LaunchDelay);
            break;
        case tAAZ:
            mConvert::AppendGeneralNumber(row, s.m_AntennaAzimuth);
            break;
        case tAEL:
            mConvert::AppendGeneralNumber(row, s.m_AntennaElevation);
            break;
        case tABW:
            mConvert::AppendGeneralNumber(row, s.m_AntennaBeamWidth);
            break;
        case tAGA:
            mConvert::AppendGeneralNumber(row, s.m_AntennaGain);
            break;
        case tCLS:
            AppendQuoted(row, s.m_StationClass);
            break;
        case tSYS:
            AppendQuoted(row, s.m_ModulationSystem);
            break;
        case tSMA:
            AppendQuoted(row, s.m_SpectrumMask);
            break;
        case tRNT:
            AppendQuoted(row, s.m_ReferenceNetwork);
            break;
        case tRPC:
            AppendQuoted(row, s.m_ReferenceConfiguration);
            break;
        case tPEN:
            AppendQuoted(row, s.m_PlanEntry);
            break;
        case tACO:
            AppendQuoted(row, s.m_AssignmentCode);
            break;
        default:
            break;
        }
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
    SplitRow(sStation, fields, storage);
    if (s.m_CoordinatedCountries) s.m_CoordinatedCountries->Clear();
    s.m_CountryList = cRecordText();
    if (s.m_DuplicateReferences) s.m_DuplicateReferences->Clear();
    double latLAT = UnsetValue, lonLON = UnsetValue, latLAM = UnsetValue, lonPHI = UnsetValue;
    ListElements hhp, vhp, hta, ccy;
    bool hasHHP = false, hasVHP = false, hasHTA = false, hasCCY = false;
    QStringView hhpText, vhpText, htaText, ccyText;

    try {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i >= tagCodes.size()) throw StopRow();
            const QStringView f = fields[i];
            switch (Tag(tagCodes[std::size_t(i)])) {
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
                s.m_Frequency = StrictNumber(f);
                break;
            case tEHM:
                s.m_EffHgtMax = StrictNumber(f);
                break;
            case tLAM:
                latLAM = StrictNumber(f);
                break;
            case tPHI:
                lonPHI = StrictNumber(f);
                break;
            case tLAT:
                latLAT = cBCStation::StringToLatitude(f.toString());
                break;
            case tLON:
                lonLON = cBCStation::StringToLongitude(f.toString());
                break;
            case tBAN:
                AssignIfNumeric(s.m_Bandwidth, f);
                break;
            case tALT:
                AssignIfNumeric(s.m_SiteAltitude, f);
                break;
            case tHAE:
                AssignIfNumeric(s.m_AntennaHeight, f);
                break;
            case tPOL:
                AssignIfNumeric(s.m_Polarisation, f);
                break;
            case tERP:
                AssignIfNumeric(s.m_TotalERP, f);
                break;
            case tRPV:
                AssignIfNumeric(s.m_ERPV, f);
                break;
            case tRPH:
                AssignIfNumeric(s.m_ERPH, f);
                break;
            case tLDT:
                AssignIfNumeric(s.m_LaunchDelay, f);
                break;
            case tAAZ:
                AssignIfNumeric(s.m_AntennaAzimuth, f);
                break;
            case tAEL:
                AssignIfNumeric(s.m_AntennaElevation, f);
                break;
            case tABW:
                AssignIfNumeric(s.m_AntennaBeamWidth, f);
                break;
            case tAGA:
                AssignIfNumeric(s.m_AntennaGain, f);
                break;
            case tCB1:
            case tBBC:
            case tCK1:
                AssignIfNumeric(s.m_ClearedBroadcaster, f);
                break;
            case tCB2:
            case tCAA:
            case tCK2:
                AssignIfNumeric(s.m_ClearedAeronautical, f);
                break;
            case tVRS:
                s.m_VrpMax = cache.Text(f);
                break;
            case tAAP:
                s.m_Apertures = cache.Text(f);
                break;
            case tA1S:
                s.m_A1Suppression = cache.Text(f);
                break;
            case tOPR:
                s.m_Operational = StrictWhole(f);
                break;
            case tSTA:
                s.m_AssignmentStatus = StrictWhole(f);
                break;
            case tDBS:
                s.m_Source = StrictWhole(f);
                break;
            case tCOL:
                s.m_Colour = StrictWhole(f);
                break;
            case tTYP:
                s.m_RecordType = std::min(StrictWhole(f), 3);
                break;
            case tSEL:
                s.m_Selected = StrictBool(f);
                break;
            case tHID:
                s.m_Hidden = StrictBool(f);
                break;
            case tDEL:
                s.m_Delete = StrictBool(f);
                break;
            case tDAT:
                s.m_EntryDate = cache.DateField(f);
                break;
            case tIUD:
                s.m_InUseDate = cache.DateField(f);
                break;
            case tLMD:
                s.m_LastModifiedDate = cache.DateTime(f);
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
                if (!f.isEmpty() || s.m_DuplicateReferences)
                    s.DuplicateReferences().String2List(f.toString());
                break;
            case tUnknown:
                break;
            }
        }

        if (latLAM > UnsetValue && lonPHI > UnsetValue) {
            s.setLatitude(latLAM);
            s.setLongitude(lonPHI);
        } else {
            s.setLatitude(latLAT);
            s.setLongitude(lonLON);
        }

        // A new record holds -9999 everywhere, so a missing column needs no store.
        // Lists read before give their shared values; where one does not read
        // in full, the lists are read element by element as far as they go.
        cBCStation::ValuesRef hrph, hrpv, effHgt;
        const bool whole = (!hasHHP || (!s.m_HRPH && cache.Values(hhpText, hrph))) &&
                           (!hasVHP || (!s.m_HRPV && cache.Values(vhpText, hrpv))) &&
                           (!hasHTA || (!s.m_EffHgt && cache.Values(htaText, effHgt)));
        if (whole) {
            if (hasHHP) s.m_HRPH = std::move(hrph);
            if (hasVHP) s.m_HRPV = std::move(hrpv);
            if (hasHTA) s.m_EffHgt = std::move(effHgt);
        }
        for (int k = 0; k < 36 && !whole; ++k) {
            if (hasHHP && !hhp.AtEnd()) cBCStation::SetElement(s.m_HRPH, k, StrictNumber(hhp.Next()));
            if (hasVHP && !vhp.AtEnd()) cBCStation::SetElement(s.m_HRPV, k, StrictNumber(vhp.Next()));
            if (hasHTA && !hta.AtEnd()) cBCStation::SetElement(s.m_EffHgt, k, StrictNumber(hta.Next()));
        }

        // A list of distinct codes is kept as text until it is asked for.
        if (hasCCY) s.m_CountryList = cache.CountryList(ccyText);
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
                try {
                    s.CoordinatedCountries().Add(country, key);
                } catch (const AppError& e) {
                    UserInterface().MessageBox(e.Description(), IUserInterface::Buttons::Ok,
                                               IUserInterface::Icon::Error);
                }
                continue;
            }
            try {
                s.CoordinatedCountries().Add(country, key);
            } catch (const AppError&) {
                throw StopRow();
            }
        }
    } catch (const StopRow&) {
        // The rest of the row keeps the record's initial values.
    }
}

qint32 cBCStations::SaveStations(const QString& sFile) const {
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
    for (auto it = m_Items.begin(); it != m_Items.end(); ++it) {
        row.resize(0); // keeps the buffer
        AppendStationRow(row, *it, false);
        line(row);
    }
    file.write(chunk);
    if (!file.commit())
        throw AppError(75, QStringLiteral("Cannot write %1: %2").arg(sFile, file.errorString()));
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

qint32 cBCStations::LoadStations(const QString& sFile, bool MergeRecords, qint32* skipped) {
    qint32 added = 0;
    qint32 rejected = 0;
    if (skipped) *skipped = 0;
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
        }
        renumber();
    } catch (const AppError& e) {
        if (skipped) *skipped = rejected;
        if (e.Number() == kStationFileError) throw;
        throw StationFileError(QStringLiteral("Incompatible file format"));
    }
    if (skipped) *skipped = rejected;
    if (added == 0 && rejected > 0) throw StationFileError(QStringLiteral("Missing unique key column"));
    return added;
}
