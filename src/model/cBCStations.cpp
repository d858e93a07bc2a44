#include "model/cBCStations.h"

#include "model/IMainServices.h"
#include "model/mConvert.h"
#include "model/mGlobals.h"
#include "model/mString.h"
#include "platform/AppError.h"
#include "platform/IUserInterface.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>

#include <array>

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
void AppendQuoted(QString& out, QStringView text) {
    out += u'"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            out += QStringLiteral("''");
        } else if (c == u'\r') {
            out += QChar(u'\v');
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else if (c == u'\n') {
            out += QChar(u'\v');
        } else {
            out += c;
        }
    }
    out += u'"';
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

QString DateTimeText(const QDateTime& value) {
    const QDate date = value.date();
    const QTime time = value.time().isValid() ? value.time() : QTime(0, 0);
    const QString timeText = time.toString(QStringLiteral("HH:mm:ss"));
    if (!date.isValid() || date == mConvert::ZeroDate()) return timeText;
    if (time == QTime(0, 0)) return mConvert::DateText(date);
    return mConvert::DateText(date) + u' ' + timeText;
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

QString ReadDateFieldUncached(QStringView text) {
    const QString kept = KeepAllowedCharacters(text, kDateCharacters);
    const QDate date = ReadDate(kept.section(u' ', 0, 0));
    return date.isValid() ? mConvert::DateText(date) : kept;
}

// Records imported together share their dates: the last answer is kept.
QString ReadDateField(QStringView text) {
    static thread_local QString lastText;
    static thread_local QString lastValue;
    if (!lastText.isNull() && text == lastText) return lastValue;
    lastValue = ReadDateFieldUncached(text);
    lastText = text.toString();
    return lastValue;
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

// Records imported together share their stamp; building a local date-time is costly.
QDateTime ReadDateTime(QStringView text) {
    static thread_local QString lastText;
    static thread_local QDateTime lastValue;
    if (!lastText.isNull() && text == lastText) return lastValue;
    QDateTime value = ReadDateTimeUncached(text.toString());
    lastText = text.toString();
    lastValue = value;
    return value;
}

// The fields of a row as views into it; a field with quotes inside keeps a
// copy without them in `storage`.
std::vector<QStringView> SplitRow(const QString& row, std::vector<QString>& storage) {
    std::vector<QStringView> fields;
    fields.reserve(72);
    bool inQuotes = false;
    qsizetype start = 0;
    const qsizetype n = row.size();
    auto add = [&](qsizetype from, qsizetype length) {
        QStringView f = QStringView(row).mid(from, length);
        if (f.size() >= 2 && f.front() == u'"' && f.back() == u'"') f = f.mid(1, f.size() - 2);
        if (f.contains(u'"')) {
            QString copy = f.toString();
            copy.remove(u'"');
            storage.push_back(std::move(copy));
            f = storage.back();
        }
        fields.push_back(f);
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = row[i];
        if (c == u'"') inQuotes = !inQuotes;
        if (c == u',' && !inQuotes) {
            add(start, i - start);
            start = i + 1;
        } else if (i == n - 1) {
            add(start, n - start);
        }
    }
    return fields;
}

// The elements of a list text ("[a;b;c]"), as views into it where the only
// brackets stand at its ends, else into a copy kept in `storage`.
QList<QStringView> ListElements(QStringView text, std::vector<QString>& storage) {
    QStringView body = text;
    if (body.startsWith(u'[')) body = body.mid(1);
    if (body.endsWith(u']')) body.chop(1);
    if (body.contains(u'[') || body.contains(u']')) {
        storage.push_back(StripBrackets(text.toString()));
        body = storage.back();
    }
    if (body.isEmpty()) return {};
    return body.split(u';');
}

} // namespace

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
            row += Number(s.m_Frequency);
            break;
        case tBAN:
            row += Number(s.m_Bandwidth);
            break;
        case tEMD:
            AppendQuoted(row, s.m_EmissionDesignator);
            break;
        case tLAM:
            row += Number(s.m_Latitude);
            break;
        case tPHI:
            row += Number(s.m_Longitude);
            break;
        case tALT:
            row += Number(s.m_SiteAltitude);
            break;
        case tHAE:
            row += Number(s.m_AntennaHeight);
            break;
        case tADM:
            AppendQuoted(row, s.m_Administration);
            break;
        case tCTY:
            AppendQuoted(row, s.m_Country);
            break;
        case tPOL:
            row += QString::number(s.m_Polarisation);
            break;
        case tERP:
            row += Number(s.m_TotalERP);
            break;
        case tRPV:
            row += Number(s.m_ERPV);
            break;
        case tRPH:
            row += Number(s.m_ERPH);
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
            row += Number(s.m_EffHgtMax);
            break;
        case tVRS:
            row += OptionalValue(s.m_VrpMax);
            break;
        case tAAP:
            row += OptionalValue(s.m_Apertures);
            break;
        case tA1S:
            row += OptionalValue(s.m_A1Suppression);
            break;
        case tDAT:
            AppendQuoted(row, s.m_EntryDate);
            break;
        case tIUD:
            AppendQuoted(row, s.m_InUseDate);
            break;
        case tLMD:
            row += DateTimeText(s.m_LastModifiedDate);
            break;
        case tLMB:
            AppendQuoted(row, s.m_LastModifiedBy);
            break;
        case tOPR:
            row += QString::number(s.m_Operational);
            break;
        case tSTA:
            row += QString::number(s.m_AssignmentStatus);
            break;
        case tTYP:
            row += QString::number(s.m_RecordType);
            break;
        case tCB1:
            row += QString::number(s.m_ClearedBroadcaster);
            break;
        case tCB2:
            row += QString::number(s.m_ClearedAeronautical);
            break;
        case tCCY:
            AppendQuoted(row, s.CoordinatedCountriesToString(QStringLiteral(";"), true));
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
            row += QString::number(s.m_Source);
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
            row += QString::number(s.m_Colour);
            break;
        case tAUX:
            AppendQuoted(row, s.m_AuxiliaryString);
            break;
        case tPAT:
            AppendQuoted(row, s.m_AntennaPatternFile);
            break;
        case tLDT:
            row += Number(s.m_LaunchDelay);
            break;
        case tAAZ:
            row += Number(s.m_AntennaAzimuth);
            break;
        case tAEL:
            row += Number(s.m_AntennaElevation);
            break;
        case tABW:
            row += Number(s.m_AntennaBeamWidth);
            break;
        case tAGA:
            row += Number(s.m_AntennaGain);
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
    ReadRow(s, sStation, TagsOf(ColumnHeaders));
}

void cBCStations::ReadRow(cBCStation& s, const QString& sStation, const std::vector<int>& tagCodes) {
    std::vector<QString> storage;
    storage.reserve(8);
    const std::vector<QStringView> fields = SplitRow(sStation, storage);
    if (s.m_CoordinatedCountries) s.m_CoordinatedCountries->Clear();
    if (s.m_DuplicateReferences) s.m_DuplicateReferences->Clear();
    double latLAT = UnsetValue, lonLON = UnsetValue, latLAM = UnsetValue, lonPHI = UnsetValue;
    QList<QStringView> hhp, vhp, hta, ccy;
    bool hasHHP = false, hasVHP = false, hasHTA = false;

    try {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i >= tagCodes.size()) throw StopRow();
            const QStringView f = fields[i];
            switch (Tag(tagCodes[std::size_t(i)])) {
            case tKEY:
                s.m_Key = f.toString();
                break;
            case tUID:
                s.m_UUID = f.toString();
                break;
            case tAUI:
                s.m_AssignmentID = f.toString();
                break;
            case tALI:
                s.m_AllotmentID = f.toString();
                break;
            case tSFI:
                s.m_SFNID = f.toString();
                break;
            case tARI:
                s.m_AdministrationReference = f.toString();
                break;
            case tLIC:
                s.m_LicenceNumber = f.toString();
                break;
            case tNME:
                s.m_SiteName = Unescaped(f);
                break;
            case tSNM:
                s.m_StationName = Unescaped(f);
                break;
            case tEMD:
                s.m_EmissionDesignator = f.toString();
                break;
            case tADM:
                s.m_Administration = f.toString();
                break;
            case tCTY:
                s.m_Country = f.toString();
                break;
            case tLMB:
                s.m_LastModifiedBy = f.toString();
                break;
            case tMRI:
                s.m_FrequencyPlanMasterRecord = f.toString();
                break;
            case tMRC:
                s.m_FrequencyPlanMasterCompatibility = f.toString();
                break;
            case tREM:
                s.m_Comments = Unescaped(f);
                break;
            case tIMP:
                s.m_ImportSource = Unescaped(f);
                break;
            case tAUX:
                s.m_AuxiliaryString = Unescaped(f);
                break;
            case tPAT:
                s.m_AntennaPatternFile = f.toString();
                break;
            case tCLS:
                s.m_StationClass = f.toString();
                break;
            case tSYS:
                s.m_ModulationSystem = f.toString();
                break;
            case tSMA:
                s.m_SpectrumMask = f.toString();
                break;
            case tRNT:
                s.m_ReferenceNetwork = f.toString();
                break;
            case tRPC:
                s.m_ReferenceConfiguration = f.toString();
                break;
            case tPEN:
                s.m_PlanEntry = f.toString();
                break;
            case tACO:
                s.m_AssignmentCode = f.toString();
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
                s.m_VrpMax = f.toString();
                break;
            case tAAP:
                s.m_Apertures = f.toString();
                break;
            case tA1S:
                s.m_A1Suppression = f.toString();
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
                s.m_EntryDate = ReadDateField(f);
                break;
            case tIUD:
                s.m_InUseDate = ReadDateField(f);
                break;
            case tLMD:
                s.m_LastModifiedDate = ReadDateTime(f);
                break;
            case tHHP:
                hhp = ListElements(f, storage);
                hasHHP = true;
                break;
            case tVHP:
                vhp = ListElements(f, storage);
                hasVHP = true;
                break;
            case tHTA:
                hta = ListElements(f, storage);
                hasHTA = true;
                break;
            case tCCY:
                ccy = ListElements(f, storage);
                break;
            case tDID:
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
        for (int k = 0; k < 36; ++k) {
            if (hasHHP && k < hhp.size()) cBCStation::SetElement(s.m_HRPH, k, StrictNumber(hhp[k]));
            if (hasVHP && k < vhp.size()) cBCStation::SetElement(s.m_HRPV, k, StrictNumber(vhp[k]));
            if (hasHTA && k < hta.size()) cBCStation::SetElement(s.m_EffHgt, k, StrictNumber(hta[k]));
        }

        for (const QStringView element : ccy) {
            auto country = std::make_shared<cCoordinatedCountry>();
            country->setCountry(element.left(3).toString());
            country->SetStatus(element.contains(u'=') ? element.right(1).toString() : QStringLiteral("A"));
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

qint32 cBCStations::LoadStations(const QString& sFile, bool MergeRecords, qint32* skipped) {
    qint32 added = 0;
    qint32 rejected = 0;
    if (skipped) *skipped = 0;
    QFile file(sFile);
    if (!file.open(QIODevice::ReadOnly)) throw StationFileError(QStringLiteral("Incompatible file format"));

    qint64 lineNumber = 0;
    QByteArray buffer(4096, Qt::Uninitialized); // reused for every line
    auto readLine = [&](QString& out) -> bool {
        if (file.atEnd()) return false;
        qint64 length = 0;
        for (;;) {
            const qint64 got = file.readLine(buffer.data() + length, buffer.size() - length);
            if (got <= 0) break;
            length += got;
            if (buffer[length - 1] == '\n' || file.atEnd()) break;
            buffer.resize(buffer.size() * 2);
        }
        ++lineNumber;
        if (length > 0 && buffer[length - 1] == '\n') --length;
        if (length > 0 && buffer[length - 1] == '\r') --length;
        out = mConvert::FromWindows1252(QByteArray::fromRawData(buffer.constData(), length));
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
            }
            if (!accepted) return 0;
        }
        if (!line.contains(u',') && !readLine(line))
            throw StationFileError(QStringLiteral("Incompatible file format"));
        const QStringList headers = line.split(u',');
        const std::vector<int> tags = TagsOf(headers);

        QString row;
        while (readLine(row)) {
            if (row.trimmed().isEmpty()) continue;
            auto station = std::make_shared<cBCStation>();
            bool valid = false;
            try {
                ReadRow(*station, row, tags);
                if (MergeRecords) station->m_Key = NextStationKey();
                valid = station->Validate(false);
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
            try {
                Add(std::move(station), key);
            } catch (const AppError&) {
                throw StationFileError(QStringLiteral("Incompatible file format"));
            }
            ++added;
        }
    } catch (const AppError& e) {
        if (skipped) *skipped = rejected;
        if (e.Number() == kStationFileError) throw;
        throw StationFileError(QStringLiteral("Incompatible file format"));
    }
    if (skipped) *skipped = rejected;
    if (added == 0 && rejected > 0) throw StationFileError(QStringLiteral("Missing unique key column"));
    return added;
}
