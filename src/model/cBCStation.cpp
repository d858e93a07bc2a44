/*
 * Keeps one broadcasting station record: its stored fields, the defaults derived from them, and
 * the texts, grid references and checks built on top. UnsetValue marks a number that is missing,
 * and the sets of 36 values by bearing take memory once something is stored in them. Some const
 * calls fill mutable fields on first use, such as the total ERP and the country list. Changing the
 * position clears m_CartesianRadius, which makes the distance and duplicate checks work out the
 * coordinates again. Effective heights from the ITU reach the record only after the whole reply
 * has been read.
 */
#include "model/cBCStation.h"

#include "model/cBCStations.h"

#include "model/IMainServices.h"
#include "model/mChannels.h"
#include "model/mConvert.h"
#include "model/mCoordinates.h"
#include "model/mMaths.h"
#include "model/mString.h"
#include "platform/AppError.h"
#include "platform/HttpDownloader.h"

#include <QSettings>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

// Compares whole texts without regard to letter case. Blanks count, so "A " differs from "A".
bool SameText(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// In these tables the position is the stored code, so moving or removing an entry changes what
// existing records mean. Polarisation code 2, for instance, reads "Vertical" here and "V" in the
// next table.
const std::array<const char*, 4> kPolarisationTexts = {"", "Horizontal", "Vertical", "Mixed"};
const std::array<const char*, 4> kPolarisationChars = {" ", "H", "V", "M"};
const std::array<const char*, 4> kTypeTexts = {"In-use", "Licensed", "International", "Undefined"};
const std::array<const char*, 10> kStatusTexts = {"On-air",
                                                  "Planned and coordinated",
                                                  "Planned but not coordinated",
                                                  "Suppressed",
                                                  "Temporary",
                                                  "Published",
                                                  "Recorded",
                                                  "Notified",
                                                  "Other",
                                                  "Unknown"};
// Codes 8 ("Other") and 9 ("Unknown") share the letter "U", so a letter cannot be turned back into
// one code.
const std::array<const char*, 10> kStatusChars = {"O", "C", "I", "S", "T", "P", "R", "N", "U", "U"};
const std::array<const char*, 14> kContentTexts = {"BBC Radio 1",      "BBC Radio 2",
                                                   "BBC Radio 3",      "BBC Radio 4",
                                                   "BBC Local",        "BBC Cymru",
                                                   "BBC Nan Gaidheal", "Isle of Man",
                                                   "BBC Scotland",     "BBC Ulster",
                                                   "BBC Wales",        "Classic FM",
                                                   "Community Radio",  "Independent Local Radio"};

// A data source's display name and its colour number. The entry for code c stands at position c +
// 1, because the codes start at -1.
struct SourceEntry {
    const char* text;
    int colour;
};
// Codes -1 to 13.
const std::array<SourceEntry, 15> kSources = {{{"Undefined", 0},
                                               {"User defined", 0},
                                               {"ATDI Station2", 255},
                                               {"EBU LEGBAC binary", 65535},
                                               {"StatList", 16776960},
                                               {"LEGBAC ASCII", 16512},
                                               {"TechReg licensed", 49151},
                                               {"TechReg commissioned", 49151},
                                               {"TechReg RTPG", 49151},
                                               {"SBS", 16711935},
                                               {"BRIFIC", 65280},
                                               {"eNotice", 65280},
                                               {"Wiesbaden 95", 4227327},
                                               {"Chester 97", 16711680},
                                               {"LS Telcom CHIRplus_BC", 255}}};

// Answers `otherwise` for a code outside the table, so an unset code does not read past the array.
// With the ten status texts, code 9 gives "Unknown" and code 10 gives the empty text.
template <std::size_t N>
QString Lookup(const std::array<const char*, N>& table, int code, const char* otherwise = "") {
    if (code >= 0 && code < int(N)) return QString::fromLatin1(table[std::size_t(code)]);
    return QString::fromLatin1(otherwise);
}

} // namespace

QString cBCStation::UpdateCodeToString() const {
    if (SameText(UpdateCode(), QStringLiteral("A"))) return QStringLiteral("Addition");
    if (SameText(UpdateCode(), QStringLiteral("M"))) return QStringLiteral("Modification");
    if (SameText(UpdateCode(), QStringLiteral("S"))) return QStringLiteral("Suppression");
    return QString();
}

QString cBCStation::PLANAPDXToString() const {
    if (SameText(PLANAPDX(), QStringLiteral("1"))) return QStringLiteral("GE84 Plan");
    if (SameText(PLANAPDX(), QStringLiteral("2"))) return QStringLiteral("Appendix 11");
    return QString();
}

// Takes the full word or the letter in either case, and "C" counts as mixed like "M". The text is
// compared as a whole, so "Horiz" gives bcpNone.
int cBCStation::StringToPolarisation(const QString& sPolarisation) {
    for (const char* t : {"Horizontal", "H"})
        if (SameText(sPolarisation, QLatin1String(t))) return bcpHorizontal;
    for (const char* t : {"Vertical", "V"})
        if (SameText(sPolarisation, QLatin1String(t))) return bcpVertical;
    for (const char* t : {"Mixed", "M", "C"})
        if (SameText(sPolarisation, QLatin1String(t))) return bcpMixed;
    return bcpNone;
}

// A negative index means the record's own code, here and in the other code-to-text methods below;
// 0 and above look up the given code without regard to the record. An index of 1 gives
// "Horizontal" for any record.
QString cBCStation::PolarisationToString(int index) const {
    return Lookup(kPolarisationTexts, index < 0 ? m_Polarisation : index);
}

QString cBCStation::PolarisationToChar() const {
    return Lookup(kPolarisationChars, m_Polarisation, " ");
}

QString cBCStation::TypeToString(int index) const {
    return Lookup(kTypeTexts, index < 0 ? m_RecordType : index);
}

QString cBCStation::StatusToString(int index) const {
    return Lookup(kStatusTexts, index < 0 ? m_AssignmentStatus : index);
}

// A code outside the table gives "U" here, whereas StatusToString gives an empty text for it.
QString cBCStation::StatusToChar(int index) const {
    return Lookup(kStatusChars, index < 0 ? m_AssignmentStatus : index, "U");
}

void cBCStation::NameToContent() {
    // Reset first, so a name that matches no entry leaves -1 and not the content of an earlier
    // name. ContentToString then returns an empty text.
    m_Content = -1;
    for (int i = 0; i < int(kContentTexts.size()); ++i) {
        if (SameText(m_StationName.toString(), QLatin1String(kContentTexts[std::size_t(i)]))) {
            m_Content = i;
            return;
        }
    }
}

QString cBCStation::ContentToString(int index) const {
    return Lookup(kContentTexts, index < 0 ? m_Content : index);
}

QString cBCStation::GetDataSourceString(int index) const {
    const int code = index < 0 ? m_Source : index;
    // Codes run from -1 to 13 and positions from 0 to 14, hence the + 1: code 5 reads element 6,
    // "TechReg licensed". Since a negative index means the record's own source, "Undefined" is
    // reached through a stored -1 and not by passing -1.
    if (code >= -1 && code <= 13) return QString::fromLatin1(kSources[std::size_t(code + 1)].text);
    return QStringLiteral("Unrecognised (%1)").arg(code);
}

int cBCStation::GetDataSourceColour(int index) const {
    const int code = index < 0 ? m_Source : index;
    // The record's own colour wins even when the caller passes an index. Without one, codes 1 to
    // 13 take the table's colour and other codes give 0.
    if (m_Colour != int(UnsetValue)) return m_Colour;
    if (code >= 1 && code <= 13) return kSources[std::size_t(code + 1)].colour;
    return 0;
}

void cBCStation::CreateUUID() {
    m_UUID = mString::NewUUIDString(QStringLiteral("{}-"));
}

// ---------------------------------------------------------------------------
// Fields, defaults and accessors

namespace {

using mCoordinates::kEarthRadius;

// Strictly above UnsetValue, so the marker itself, anything below it and NaN count as no value. A
// real negative number such as an ERP of -10 passes.
bool Known(double value) {
    return value > UnsetValue;
}

using mMaths::PowerSum;

// True when the text reads as a record's date (mConvert::ParseStoredDateText);
// a two-digit year ("01/02/45") is no date here.
bool IsDateText(const QString& text) {
    return mConvert::ParseStoredDateText(text).isValid();
}

// A stored optional value as a number above 0, or no value.
std::optional<double> PositiveNumber(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (!mConvert::IsNumeric(text)) return std::nullopt;
        const double number = mConvert::LeadingNumber(text);
        return number > 0 ? std::optional<double>(number) : std::nullopt;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && number > 0 ? std::optional<double>(number) : std::nullopt;
}

// The element of a lazily held 36-element set; unset while the set is absent.
template <typename Ref> double Element(const Ref& values, int index) {
    return values ? (*values)[std::size_t(index)] : UnsetValue;
}

// |value| rounded to a whole number as the format patterns round it (halves
// away from zero on the 15-digit decimal form), without formatting. False when
// the shortcut cannot be sure: too large, or too near a half, where the
// 15-digit form decides.
bool WholeMagnitude(double value, qint64& magnitude) {
    const double a = std::fabs(value);
    // The negated test also turns NaN away, and the bound keeps the cast to qint64 below in range.
    if (!(a < 1e9)) return false;
    const double whole = std::floor(a);
    const double fraction = a - whole;
    // An exact half can be decided here: 12.5 becomes 13. A value such as 12.4999999 lies within a
    // millionth of the half, so the answer is false and the caller falls back to FormatNumber.
    // 12.4 and 12.6 give 12 and 13.
    if (fraction != 0.5 && std::fabs(fraction - 0.5) <= 1e-6) return false;
    magnitude = qint64(fraction >= 0.5 ? whole + 1 : whole);
    return true;
}

// Appends a magnitude with zeros in front up to `digits` digits.
void AppendPadded(QString& out, qint64 magnitude, int digits) {
    char buf[24];
    // to_chars writes no terminating zero, so the length comes from the returned end pointer. The
    // 24 characters hold any qint64 with its sign. A number longer than `digits` is written in
    // full: 123 with two digits stays "123".
    const int count = int(std::to_chars(buf, buf + sizeof buf, magnitude).ptr - buf);
    for (int k = count; k < digits; ++k)
        out += u'0';
    out += QLatin1StringView(buf, count);
}

// Appends FormatNumber(value, pattern) for the patterns "00", "000", ...
// (signed only when the rounded value is not 0).
void AppendWholeText(QString& out, double value, int digits) {
    qint64 magnitude = 0;
    if (!WholeMagnitude(value, magnitude)) {
        out += mConvert::FormatNumber(value, QString(digits, u'0'));
        return;
    }
    // The sign depends on the rounded value: with two digits, -7.6 gives "-08" while -0.3 gives
    // "00".
    if (value < 0 && magnitude != 0) out += u'-';
    AppendPadded(out, magnitude, digits);
}

QString WholeText(double value, int digits) {
    QString text;
    AppendWholeText(text, value, digits);
    return text;
}

// Appends FormatNumber(value, "+00;-00") with `digits` zeros in each section:
// "-" for every value below 0, even one that rounds to 0.
void AppendSignedWholeText(QString& out, double value, int digits) {
    qint64 magnitude = 0;
    // Fewer than one digit cannot take the shortcut, because AppendPadded writes at least the
    // number's own digits; FormatNumber gets the empty sections instead.
    if (digits < 1 || !WholeMagnitude(value, magnitude)) {
        const QString zeros(qMax(0, digits), u'0');
        out += mConvert::FormatNumber(value, u'+' + zeros + QStringLiteral(";-") + zeros);
        return;
    }
    // With three digits, 7.4 gives "+007" and -0.3 gives "-000".
    out += value < 0 ? u'-' : u'+';
    AppendPadded(out, magnitude, digits);
}

} // namespace

namespace {
// Built once: constructing a local date-time is costly, copying it is not.
const QDateTime& ZeroDateTimeValue() {
    static const QDateTime zero = mConvert::ZeroDateTime();
    return zero;
}
} // namespace

cBCStation::cBCStation() : m_LastModifiedDate(ZeroDateTimeValue()) {}

cBCStation::~cBCStation() = default;

void cBCStation::CheckIndex(int index) {
    // The 36 elements stand for the bearings 0 to 350 degrees in steps of 10, so index 9 is 90
    // degrees. Callers check before they look at the set, so a wrong index throws even while the
    // set is absent.
    if (index < 0 || index > 35) throw AppError::SubscriptOutOfRange();
}

// Holds whole numbers in 16 bits until one arrives that would not survive it, then moves to 36
// doubles; this method never moves back. A set of 0, 3 and 12 stays small, and so does one with
// -9999 in it. The first 2.5 copies the 36 elements over and is stored as a double.
void cBCStation::Values36::set(std::size_t index, double value) {
    if (!m_Exact) {
        // -0 keeps its sign only as a double.
        if (value >= -32768 && value <= 32767 && value == std::trunc(value) &&
            !(value == 0 && std::signbit(value))) {
            // The range test has to come before this cast, because converting a double outside the
            // target's range is undefined in C++. NaN fails the comparisons and so takes the
            // double form.
            m_Whole[index] = qint16(value);
            return;
        }
        m_Exact = std::make_unique<std::array<double, 36>>();
        for (std::size_t k = 0; k < 36; ++k)
            (*m_Exact)[k] = m_Whole[k];
    }
    (*m_Exact)[index] = value;
}

// Writes through a reference that several records may share. A set with other holders is copied
// first, so the change reaches this record alone.
void cBCStation::SetElement(ValuesRef& values, int index, double value) {
    CheckIndex(index);
    if (!values) {
        // Storing unset into an absent set would change nothing a reader can see, so no memory is
        // taken. Clone depends on this when it copies 36 unset elements.
        if (value == UnsetValue) return;
        values = ValuesRef::Make();
    } else if (values.use_count() > 1) {
        values = ValuesRef::Make(*values);
    }
    values->set(std::size_t(index), value);
}

// Returns the raw element, UnsetValue included. HRPH() turns unset into 0, so code that must tell
// the two apart needs this method.
double cBCStation::StoredHRPH(int index) const {
    CheckIndex(index);
    return Element(m_HRPH, index);
}

double cBCStation::StoredHRPV(int index) const {
    CheckIndex(index);
    return Element(m_HRPV, index);
}

// Picks a width in kHz from three frequency ranges in MHz: 98.1 gives 300, 200 gives 1536 and 600
// gives 8000. A frequency outside them leaves the bandwidth as it is.
void cBCStation::UpdateBandwidthFromFrequency(double Frequency) {
    if (Frequency >= 87.5 && Frequency <= 108)
        m_Bandwidth = 300;
    else if (Frequency >= 174 && Frequency <= 240)
        m_Bandwidth = 1536;
    else if (Frequency >= 470 && Frequency <= 860)
        m_Bandwidth = 8000;
}

// Skips a prefix of three characters and reads the number after it, so "ID:17" gives 17. A shorter
// key throws, since any number returned for it would pass for a real ID.
qint32 cBCStation::GetIDFromKey() const {
    if (m_Key.size() < 3) throw AppError::InvalidArgument();
    return mConvert::ToLong(mConvert::LeadingNumber(QStringView(m_Key).mid(3)));
}

int cBCStation::Colour() const {
    return GetDataSourceColour(-1);
}

// Hands out the stored text only when it reads as a date. Otherwise the result is empty while the
// field keeps what it holds, and Clone still copies that text.
QString cBCStation::EntryDate() const {
    const QString text = m_EntryDate.toString();
    return IsDateText(text) ? text : QString();
}

QString cBCStation::InUseDate() const {
    const QString text = m_InUseDate.toString();
    return IsDateText(text) ? text : QString();
}

// List text that is still waiting is read first, so the caller changes the complete collection and
// a later read adds nothing to it.
cCoordinatedCountries& cBCStation::CoordinatedCountries() {
    ReadCountryList();
    if (!m_CoordinatedCountries) m_CoordinatedCountries = std::make_unique<cCoordinatedCountries>();
    return *m_CoordinatedCountries;
}

// The const form creates no collection. Records without countries return one shared empty object,
// so its address says nothing about the record.
const cCoordinatedCountries& cBCStation::CoordinatedCountries() const {
    static const cCoordinatedCountries empty;
    ReadCountryList();
    return m_CoordinatedCountries ? *m_CoordinatedCountries : empty;
}

void cBCStation::setCoordinatedCountries(std::unique_ptr<cCoordinatedCountries> value) {
    // The waiting text is dropped before the new collection goes in; otherwise the next read would
    // parse it and add the old countries to the new ones. A null value is accepted and leaves the
    // record without a collection.
    m_CountryList = cRecordText();
    m_CoordinatedCountries = std::move(value);
}

void cBCStation::ReadCountryList() const {
    if (m_CountryList.isNull()) return;
    // The exchange empties the field before parsing, so the text is read once and later calls
    // return at the check above. Const readers come through here and change mutable fields, so two
    // threads must not make the first read of one record together.
    const QString list = std::exchange(m_CountryList, cRecordText()).toString();
    if (!m_CoordinatedCountries) m_CoordinatedCountries = std::make_unique<cCoordinatedCountries>();
    // "[" + code "=" status, joined by ";" + "]"; the file reader keeps only
    // lists of distinct codes in this form.
    for (const QStringView element : QStringView(list).mid(1, list.size() - 2).split(u';')) {
        // The last "=" splits the element: "AAA=x" gives the code AAA and the status x. The mid
        // call above has already taken off the two brackets.
        const qsizetype equals = element.lastIndexOf(u'=');
        auto country = std::make_shared<cCoordinatedCountry>();
        country->setCountry(element.left(equals).toString());
        country->SetStatus(element.mid(equals + 1).toString());
        m_CoordinatedCountries->Add(country, country->Country());
    }
}

// Creates the item on first use. The const form below returns a shared empty one, so merely
// reading a record takes no memory.
cDuplicateItem& cBCStation::DuplicateReferences() {
    if (!m_DuplicateReferences) m_DuplicateReferences = std::make_unique<cDuplicateItem>();
    return *m_DuplicateReferences;
}

const cDuplicateItem& cBCStation::DuplicateReferences() const {
    static const cDuplicateItem empty;
    return m_DuplicateReferences ? *m_DuplicateReferences : empty;
}

void cBCStation::setDuplicateReferences(std::unique_ptr<cDuplicateItem> value) {
    m_DuplicateReferences = std::move(value);
}

// A known total is returned as it stands. Otherwise a single known plane becomes the total, two
// planes are added with PowerSum, and the result is kept for the next call. With neither plane
// known, or with a sum that cannot be formed, the total stays unset.
double cBCStation::TotalERP() const {
    if (Known(m_TotalERP)) return m_TotalERP;
    if (Known(m_ERPV) && !Known(m_ERPH))
        m_TotalERP = m_ERPV;
    else if (Known(m_ERPH) && !Known(m_ERPV))
        m_TotalERP = m_ERPH;
    else if (Known(m_ERPH) && Known(m_ERPV))
        m_TotalERP = PowerSum(m_ERPH, m_ERPV).value_or(UnsetValue);
    return m_TotalERP;
}

void cBCStation::setFrequency(double value) {
    m_Frequency = value;
    // Fills in a bandwidth only when the record has none, so a width set earlier survives a change
    // of frequency. The negated test makes NaN count as none, too.
    if (!(m_Bandwidth > 0)) UpdateBandwidthFromFrequency(value);
}

void cBCStation::setLatitude(double value) {
    m_Latitude = value;
    // A radius of 0 marks X, Y and Z as out of date, and ComputeCartesianCoordinates then works
    // them out again. Any new code that changes the position has to do the same, or distances
    // would be measured from the old place.
    m_CartesianRadius = 0;
}

void cBCStation::setLongitude(double value) {
    m_Longitude = value;
    m_CartesianRadius = 0;
}

void cBCStation::setX(double value) {
    m_X = value;
    // A value set by hand belongs to no known radius, so the next distance calculation replaces it
    // from latitude and longitude. Clone puts the radius back after its calls of setX, setY and
    // setZ for this reason.
    m_CartesianRadius = 0;
}

void cBCStation::setY(double value) {
    m_Y = value;
    m_CartesianRadius = 0;
}

void cBCStation::setZ(double value) {
    m_Z = value;
    m_CartesianRadius = 0;
}

// Both limits belong to the band: 87.5 and 108 give true. The planning values and clearance states
// below depend on this test.
bool cBCStation::InFMBand() const {
    return !(m_Frequency > 108 || m_Frequency < 87.5);
}

// Steps by total ERP: unset or below 0 gives 1, 5 gives 2, 7 gives 4 and 14 gives 8. A limit
// belongs to the higher step.
double cBCStation::DefaultApertures(double ERP) {
    if (ERP <= UnsetValue || ERP < 0) return 1;
    if (ERP < 7) return 2;
    if (ERP < 14) return 4;
    return 8;
}

// The exact comparison works for the defaults because they are whole numbers. A stored count of
// 1.5 would take the 14.
double cBCStation::DefaultVrpMax(double Apertures) {
    return Apertures == 1 ? 8 : 14;
}

// The branches meet at their limits: at 0 both formulas give 76, and at 18 the middle one gives 76
// + 9 = 85, the constant used above it. An ERP of -3 gives 73 and one of 10 gives 81. An unset ERP
// passes through as unset.
double cBCStation::DefaultA1Suppression(double ERP) {
    if (ERP <= UnsetValue) return UnsetValue;
    if (ERP < 0) return 76 + ERP;
    if (ERP <= 18) return 76 + ERP / 2;
    return 85;
}

// Tells a stored value from a default, which Apertures() alone cannot show. A stored 0 or a text
// that is no number counts as not stored. The next two methods work alike.
bool cBCStation::HasOwnApertures() const {
    return PositiveNumber(m_Apertures.toVariant()).has_value();
}

bool cBCStation::HasOwnVrpMax() const {
    return PositiveNumber(m_VrpMax.toVariant()).has_value();
}

bool cBCStation::HasOwnA1Suppression() const {
    return PositiveNumber(m_A1Suppression.toVariant()).has_value();
}

QVariant cBCStation::Apertures() const {
    if (!InFMBand()) return QVariant();
    return PositiveNumber(m_Apertures.toVariant()).value_or(DefaultApertures(m_TotalERP));
}

QVariant cBCStation::VrpMax() const {
    if (!InFMBand()) return QVariant();
    if (const auto stored = PositiveNumber(m_VrpMax.toVariant())) return *stored;
    // Goes through Apertures() and not through the field, so stored and default counts are treated
    // alike: 1 gives 8, and 4 gives 14.
    return DefaultVrpMax(Apertures().toDouble());
}

QVariant cBCStation::A1Suppression() const {
    if (!InFMBand()) return QVariant();
    return PositiveNumber(m_A1Suppression.toVariant()).value_or(DefaultA1Suppression(m_TotalERP));
}

// Hides the stored state outside the FM band without erasing it, so it shows again when the
// frequency returns to the band. Clone copies the field itself for that reason.
int cBCStation::ClearedAeronautical() const {
    return InFMBand() ? m_ClearedAeronautical : tsNotSet;
}

int cBCStation::ClearedBroadcaster() const {
    return InFMBand() ? m_ClearedBroadcaster : tsNotSet;
}

// Unset reads as 0, which means no reduction on that bearing, so callers can subtract the value
// without a check.
double cBCStation::HRPH(int index) const {
    const double value = StoredHRPH(index);
    return Known(value) ? value : 0;
}

void cBCStation::setHRPH(int index, double value) {
    SetElement(m_HRPH, index, value);
}

double cBCStation::HRPV(int index) const {
    const double value = StoredHRPV(index);
    return Known(value) ? value : 0;
}

void cBCStation::setHRPV(int index, double value) {
    SetElement(m_HRPV, index, value);
}

// Pattern values are reductions that are subtracted from the ERP, as ComputePlanCompatibility
// does, so the strongest radiation on a bearing belongs to the smaller value. A mixed record with
// 3 in the horizontal and 10 in the vertical plane gives 3. When one plane is unset the other
// stands alone, and a record without a polarisation gives 0.
double cBCStation::HrpMax(int index) const {
    const double h = StoredHRPH(index);
    const double v = StoredHRPV(index);
    switch (m_Polarisation) {
    case bcpHorizontal:
        return Known(h) ? h : 0;
    case bcpVertical:
        return Known(v) ? v : 0;
    case bcpMixed:
        if (Known(h) && Known(v)) return mMaths::Min(h, v);
        if (Known(h)) return h;
        if (Known(v)) return v;
        return 0;
    default:
        return 0;
    }
}

double cBCStation::EffHgt(int index) const {
    CheckIndex(index);
    return Element(m_EffHgt, index);
}

void cBCStation::setEffHgt(int index, double value) {
    SetElement(m_EffHgt, index, value);
    // Raises the maximum but does not lower it. Replacing the largest height with a smaller one
    // leaves the old maximum in place until ComputeEffHgtMax runs.
    if (value > m_EffHgtMax) m_EffHgtMax = value;
}

bool cBCStation::ContainsEffHgtArray() const {
    if (!m_EffHgt) return false;
    // An existing set can still hold nothing but unset elements, for instance after its heights
    // were overwritten with UnsetValue, so the presence of the set proves nothing.
    for (std::size_t k = 0; k < 36; ++k)
        if (Known((*m_EffHgt)[k])) return true;
    return false;
}

// ---------------------------------------------------------------------------
// Validation, copy and comparison

bool cBCStation::Validate(bool bStrict) const {
    const bool basic = m_Frequency > 0 && !m_Key.isEmpty();
    // The loose form ends here, so it neither derives a total ERP nor logs a message.
    if (!bStrict) return basic;

    const bool frequency = m_Frequency > 0.1485 && m_Frequency < 862;
    bool power = false;
    // What the ERP has to satisfy depends on the polarisation code. For codes 1 and 2 the total
    // must equal that plane's ERP exactly: with code 1, a horizontal ERP of 20 and nothing else,
    // TotalERP() derives 20 and the check passes. Code 0 fails whatever the values are.
    switch (m_Polarisation) {
    case 0:
        power = false;
        break;
    case 1:
        power = TotalERP() == m_ERPH && Known(m_ERPH);
        break;
    case 2:
        power = TotalERP() == m_ERPV && Known(m_ERPV);
        break;
    // Either plane may carry the total here; it is enough that one of them is known and equal to
    // it.
    case 4: {
        const bool horizontal = TotalERP() == m_ERPH && Known(m_ERPH);
        const bool vertical = TotalERP() == m_ERPV && Known(m_ERPV);
        power = horizontal || vertical;
        break;
    }
    default:
        power = Known(m_ERPH) && Known(m_ERPV);
        if (power) {
            const std::optional<double> sum = PowerSum(m_ERPH, m_ERPV);
            // A sum that cannot be formed fails, and so does one above the stated total. A larger
            // total, or none at all, is accepted.
            power = sum && (!Known(m_TotalERP) || *sum <= m_TotalERP);
        }
        break;
    }
    // Repeats the sum to find out whether it was the reason for the failure. The -1 leaves the
    // record number out of the message.
    if (!power && Known(m_ERPH) && Known(m_ERPV) && !PowerSum(m_ERPH, m_ERPV))
        MainServices().AddRecordMessage(true, -1, QStringLiteral("ERP of the two planes cannot be summed"),
                                        m_SiteName.toString(), m_Frequency);
    // The limits of position are excluded, so a pole or the 180-degree meridian fails, as does the
    // unset marker. The bandwidth range differs: 8 fails while 8000 passes.
    const bool latitude = m_Latitude > -90 && m_Latitude < 90;
    const bool longitude = m_Longitude > -180 && m_Longitude < 180;
    const bool bandwidth = m_Bandwidth > 8 && m_Bandwidth <= 8000;
    const bool height = m_AntennaHeight > 0 && m_AntennaHeight < 999;
    const bool name = !m_SiteName.isEmpty();
    return basic && frequency && power && latitude && longitude && bandwidth && height && name;
}

// Builds an independent copy field by field; the sets of 36 values and the sub-objects are made
// anew and not shared. Some setters change other fields as well, so a few of the calls below
// cannot be reordered freely.
std::unique_ptr<cBCStation> cBCStation::Clone() const {
    auto copy = std::make_unique<cBCStation>();
    cBCStation& c = *copy;
    c.setKey(m_Key);
    c.setSelected(m_Selected);
    c.setHidden(m_Hidden);
    c.setDelete(m_Delete);
    c.setColour(m_Colour);
    c.m_Administration = m_Administration;
    c.m_Country = m_Country;
    c.m_SiteName = m_SiteName;
    c.m_StationName = m_StationName;
    c.setSiteAltitude(m_SiteAltitude);
    c.setAntennaHeight(m_AntennaHeight);
    c.setPolarisation(m_Polarisation);
    c.setTotalERP(m_TotalERP);
    c.setERPV(m_ERPV);
    c.setERPH(m_ERPH);
    // Has to come before setBandwidth. On a record without a bandwidth this call fills one in from
    // the frequency, and the later call puts the real one in its place.
    c.setFrequency(m_Frequency);
    c.setLatitude(m_Latitude);
    c.setLongitude(m_Longitude);
    c.setX(m_X);
    c.setY(m_Y);
    c.setZ(m_Z);
    c.m_VrpMax = m_VrpMax;
    c.m_Apertures = m_Apertures;
    // Set before the heights, which can still raise it, so the copy's maximum ends at least as
    // high as its largest element.
    c.setEffHgtMax(m_EffHgtMax);
    for (int i = 0; i < 36; ++i) {
        // Reads the raw elements, so unset stays unset and does not turn into the 0 that HRPH()
        // returns. A set that is absent here stays absent in the copy.
        c.setHRPH(i, Element(m_HRPH, i));
        c.setHRPV(i, Element(m_HRPV, i));
        c.setEffHgt(i, Element(m_EffHgt, i));
    }
    c.m_A1Suppression = m_A1Suppression;
    c.setBandwidth(m_Bandwidth);
    c.setOperational(m_Operational);
    c.m_ImportSource = m_ImportSource;
    c.m_Comments = m_Comments;
    c.m_UUID = m_UUID;
    c.setSource(m_Source);
    c.setItuNumber(ItuNumber());
    c.setState(state());
    c.setUpdateCode(UpdateCode());
    c.m_EntryDate = m_EntryDate;
    c.setST61MIFR(ST61MIFR());
    c.setPLANAPDX(PLANAPDX());
    c.setContent(m_Content);
    c.m_AdministrationReference = m_AdministrationReference;
    c.setRestrictions(Restrictions());
    // Must stand before the next line, because setCoordinatedCountries clears the list text. A
    // record whose text has not been read yet passes it on unread.
    if (m_CoordinatedCountries) c.setCoordinatedCountries(m_CoordinatedCountries->Clone());
    c.m_CountryList = m_CountryList;
    // Duplicate references travel as text and are parsed again, which gives the copy its own item.
    // An empty one is not created at all.
    if (m_DuplicateReferences && m_DuplicateReferences->Count() > 0)
        c.DuplicateReferences().String2List(m_DuplicateReferences->ListToString(-1));
    c.setLastModifiedDate(m_LastModifiedDate);
    c.m_LastModifiedBy = m_LastModifiedBy;
    c.setGridReference(GridReference());
    c.setRecordType(m_RecordType);
    c.m_AssignmentID = m_AssignmentID;
    c.m_AllotmentID = m_AllotmentID;
    c.m_SFNID = m_SFNID;
    c.setAssignmentStatus(m_AssignmentStatus);
    c.m_LicenceNumber = m_LicenceNumber;
    c.m_EmissionDesignator = m_EmissionDesignator;
    c.setClearedBroadcaster(m_ClearedBroadcaster);
    c.setClearedAeronautical(m_ClearedAeronautical);
    c.m_InUseDate = m_InUseDate;
    c.m_FrequencyPlanMasterCompatibility = m_FrequencyPlanMasterCompatibility;
    c.m_FrequencyPlanMasterRecord = m_FrequencyPlanMasterRecord;
    c.m_AuxiliaryString = m_AuxiliaryString;
    c.m_AntennaPatternFile = m_AntennaPatternFile;
    c.setLaunchDelay(m_LaunchDelay);
    c.setAntennaAzimuth(m_AntennaAzimuth);
    c.setAntennaElevation(m_AntennaElevation);
    c.setAntennaBeamWidth(m_AntennaBeamWidth);
    c.setAntennaGain(m_AntennaGain);
    c.m_StationClass = m_StationClass;
    c.m_ModulationSystem = m_ModulationSystem;
    c.m_SpectrumMask = m_SpectrumMask;
    c.m_ReferenceNetwork = m_ReferenceNetwork;
    c.m_ReferenceConfiguration = m_ReferenceConfiguration;
    c.m_PlanEntry = m_PlanEntry;
    c.m_AssignmentCode = m_AssignmentCode;
    // Runs once polarisation and patterns are in place. It drops a pattern that is zero throughout
    // or belongs to an unused plane, so the copy can hold fewer sets than the source.
    c.CleanupAntennaPatterns();
    // Same position and coordinates: the copy's coordinates are as current as ours.
    c.m_CartesianRadius = m_CartesianRadius;
    return copy;
}

QString cBCStation::StationToString(bool bReturnColumnHeaders) const {
    return cBCStations::StationToString(*this, bReturnColumnHeaders);
}

void cBCStation::StringToStation(const QString& sStation, const QStringList& ColumnHeaders) {
    cBCStations::StringToStation(*this, sStation, ColumnHeaders);
}

// Compares the technical values, and with StrictCompare also names, references, countries and
// states. Key and data source take no part, so records from two sources can be equal.
bool cBCStation::Compare(const cBCStation& Station, bool StrictCompare) const {
    // Single precision serves as the tolerance: 98.1 and 98.10000001 become the same float and
    // count as equal.
    const auto same = [](double a, double b) { return float(a) == float(b); };
    const cBCStation& s = Station;
    bool equal = same(m_SiteAltitude, s.SiteAltitude());
    equal &= same(m_AntennaHeight, s.AntennaHeight());
    equal &= same(m_Polarisation, s.Polarisation());
    equal &= same(m_TotalERP, s.TotalERP());
    equal &= same(m_ERPV, s.ERPV());
    equal &= same(m_ERPH, s.ERPH());
    equal &= same(m_Frequency, s.Frequency());
    equal &= same(m_Latitude, s.Latitude());
    equal &= same(m_Longitude, s.Longitude());
    for (int i = 0; i < 36; ++i) {
        // Read through the accessor, so an unset element equals a stored 0. The effective heights
        // two lines below keep unset and 0 apart.
        equal &= same(HRPH(i), s.HRPH(i));
        equal &= same(HRPV(i), s.HRPV(i));
        equal &= same(EffHgt(i), s.EffHgt(i));
    }
    if (!StrictCompare) return equal;

    // These three compare the values in effect: a stored 8 equals a default of 8. A record outside
    // the FM band reads as 0, so two such records agree whatever they have stored.
    equal &= same(VrpMax().toDouble(), s.VrpMax().toDouble());
    equal &= same(Apertures().toDouble(), s.Apertures().toDouble());
    equal &= same(A1Suppression().toDouble(), s.A1Suppression().toDouble());
    equal &= same(m_EffHgtMax, s.EffHgtMax());
    equal &= SameText(m_Administration.toString(), s.Administration());
    equal &= SameText(m_Country.toString(), s.Country());
    equal &= SameText(m_SiteName.toString(), s.SiteName());
    equal &= SameText(m_StationName.toString(), s.StationName());
    equal &= SameText(m_Comments.toString(), s.Comments());
    equal &= SameText(m_AdministrationReference.toString(), s.AdministrationReference());
    equal &= SameText(m_AssignmentID.toString(), s.AssignmentID());
    equal &= SameText(m_AllotmentID.toString(), s.AllotmentID());
    equal &= SameText(m_SFNID.toString(), s.SFNID());
    equal &= SameText(m_LicenceNumber.toString(), s.LicenceNumber());
    equal &= SameText(m_EmissionDesignator.toString(), s.EmissionDesignator());
    equal &= SameText(CoordinatedCountriesToString(QStringLiteral(";"), true),
                      s.CoordinatedCountriesToString(QStringLiteral(";"), true));
    equal &= m_Operational == s.Operational();
    equal &= m_Content == s.Content();
    equal &= m_RecordType == s.RecordType();
    equal &= m_AssignmentStatus == s.AssignmentStatus();
    equal &= ClearedBroadcaster() == s.ClearedBroadcaster();
    equal &= ClearedAeronautical() == s.ClearedAeronautical();
    return equal;
}

// ---------------------------------------------------------------------------
// Patterns, heights and bandwidth

bool cBCStation::UpdateBandwidthFromEmissionDesignator() {
    // The bandwidth element is digits, the unit letter in place of the decimal
    // point, and more digits: "200K", "2K70", "100H", "8M00".
    const QString text = m_EmissionDesignator.toString().trimmed().toUpper();
    const auto isDigit = [&](qsizetype i) { return text[i] >= u'0' && text[i] <= u'9'; };
    qsizetype i = 0;
    while (i < text.size() && isDigit(i))
        ++i;
    // At least one digit and a character after the digits are needed, so "K70" and "200" give
    // false. Wherever false is returned, the bandwidth has not been touched.
    if (i == 0 || i == text.size()) return false;
    double multiplier = 0;
    // The multipliers turn the unit into kHz, the unit of m_Bandwidth.
    switch (text[i].unicode()) {
    case u'H':
        multiplier = 0.001;
        break;
    case u'K':
        multiplier = 1;
        break;
    case u'M':
        multiplier = 1000;
        break;
    case u'G':
        multiplier = 1000000;
        break;
    default:
        return false;
    }
    qsizetype end = i + 1;
    while (end < text.size() && isDigit(end))
        ++end;
    // Puts the decimal point where the letter stood: "2K70" becomes 2.70 times 1, "8M00" becomes
    // 8.00 times 1000 = 8000, and "100H" becomes 100 times 0.001 = 0.1. Whatever follows the
    // second run of digits is ignored, so "200KF8E" gives 200.
    const QString number = text.left(i) + u'.' + text.mid(i + 1, end - i - 1);
    m_Bandwidth = mConvert::LeadingNumber(number) * multiplier;
    return true;
}

QString cBCStation::EffHgtToString(const QString& Separator, qint32 SignificantFigures) const {
    QString text;
    text.reserve(36 * (SignificantFigures + 1 + Separator.size()) + 2);
    text += u'[';
    for (int k = 0; k < 36; ++k) {
        double value = Element(m_EffHgt, k);
        if (!Known(value)) {
            // A missing height is filled with the maximum. With no maximum either, the whole text
            // is empty, so a reader gets 36 values or none.
            if (!Known(m_EffHgtMax)) return QString();
            value = m_EffHgtMax;
        }
        if (k > 0) text += Separator;
        // With three figures, a height of 45 is written as "+045" and one of -12 as "-012".
        AppendSignedWholeText(text, value, SignificantFigures);
    }
    return text + u']';
}

// Looks at the elements alone and overwrites the stored maximum, so unlike setEffHgt it can lower
// it. When no height is known the maximum becomes unset.
double cBCStation::ComputeEffHgtMax() {
    double maximum = Element(m_EffHgt, 0);
    for (int k = 1; k < 36; ++k)
        maximum = std::max(maximum, Element(m_EffHgt, k));
    m_EffHgtMax = maximum;
    return m_EffHgtMax;
}

namespace {
// True when any element for 10 to 350 degrees differs from the one for 0.
template <typename Ref> bool Varies(const Ref& values) {
    // An absent set reads as 36 equal unset elements and therefore does not vary.
    for (int k = 1; k < 36; ++k)
        if (Element(values, k) != Element(values, 0)) return true;
    return false;
}

// True when any element is not 0; an unset element (or an absent set) counts.
template <typename Ref> bool AnyNonZero(const Ref& values) {
    for (int k = 0; k < 36; ++k)
        if (Element(values, k) != 0) return true;
    return false;
}
} // namespace

// True for 36 equal heights and also when there are none; ContainsEffHgtArray tells the two cases
// apart.
bool cBCStation::IsEffHgtOneValue() const {
    return !Varies(m_EffHgt);
}

// False for a set of 36 zeros. An absent set gives true because its elements read as unset, so
// this result does not prove that a pattern exists.
bool cBCStation::HasHHRP() const {
    return AnyNonZero(m_HRPH);
}

bool cBCStation::HasVHRP() const {
    return AnyNonZero(m_HRPV);
}

// Releases a plane's pattern when the polarisation does not use that plane or the pattern is zero
// throughout; bcpNone and bcpMixed can keep both. A plane in use without a set counts as kept, so
// true may also come back for a record with no pattern.
bool cBCStation::CleanupAntennaPatterns() {
    const int p = m_Polarisation;
    const bool horizontal = (p == bcpNone || p == bcpHorizontal || p == bcpMixed) && AnyNonZero(m_HRPH);
    const bool vertical = (p == bcpNone || p == bcpVertical || p == bcpMixed) && AnyNonZero(m_HRPV);
    // Only this record's reference goes; another record that shares the set keeps it.
    if (!horizontal) m_HRPH = nullptr;
    if (!vertical) m_HRPV = nullptr;
    return horizontal || vertical;
}

namespace {

template <typename Ref> QString PatternToString(const Ref& values, const QString& separator) {
    QString text;
    text.reserve(36 * (3 + separator.size()) + 2);
    text += u'[';
    AppendWholeText(text, Element(values, 0), 2);
    for (int k = 1; k < 36; ++k) {
        const double value = Element(values, k);
        // An unset element here voids the whole text, because leaving it out would shift the later
        // values to wrong bearings. An absent set also ends here and gives an empty text.
        if (!Known(value)) return QString();
        text += separator;
        AppendWholeText(text, value, 2);
    }
    return text + u']';
}
} // namespace

bool cBCStation::IsHDirectional() const {
    const int p = m_Polarisation;
    return (p == bcpNone || p == bcpHorizontal || p == bcpMixed) && Varies(m_HRPH);
}

bool cBCStation::IsVDirectional() const {
    const int p = m_Polarisation;
    return (p == bcpNone || p == bcpVertical || p == bcpMixed) && Varies(m_HRPV);
}

// The horizontal pattern decides for bcpNone, bcpHorizontal and bcpMixed, and the vertical one for
// bcpVertical. To learn about the vertical plane of a mixed record, call IsVDirectional.
bool cBCStation::IsDirectional() const {
    const int p = m_Polarisation;
    if (p == bcpNone || p == bcpHorizontal || p == bcpMixed) return Varies(m_HRPH);
    if (p == bcpVertical) return Varies(m_HRPV);
    return false;
}

// The HasHHRP test leaves out a pattern of zeros. An absent pattern passes the test but comes back
// empty from PatternToString.
QString cBCStation::HRPHToString(const QString& Separator) const {
    return HasHHRP() ? PatternToString(m_HRPH, Separator) : QString();
}

QString cBCStation::HRPVToString(const QString& Separator) const {
    return HasVHRP() ? PatternToString(m_HRPV, Separator) : QString();
}

// Writes the combined pattern from HrpMax, where unset reads as 0. A bearing without a value
// therefore prints as "00", while HRPHToString would give up the whole text. A record that is not
// directional gives an empty text.
QString cBCStation::HRPToString(const QString& Separator) const {
    if (!IsDirectional()) return QString();
    QStringList values;
    values.reserve(36);
    for (int k = 0; k < 36; ++k)
        values << WholeText(HrpMax(k), 2);
    return u'[' + values.join(Separator) + u']';
}

// With ";" and statuses the result has the form that ReadCountryList parses, such as
// "[AAA=x;BBB=y]". A change to the brackets or the "=" has to be made in both places.
QString cBCStation::CoordinatedCountriesToString(const QString& Separator, bool AddStatus) const {
    ReadCountryList();
    if (!m_CoordinatedCountries || m_CoordinatedCountries->Count() == 0) return QString();
    QStringList elements;
    for (const cCoordinatedCountry& country : *m_CoordinatedCountries)
        elements << (AddStatus ? country.Country() + u'=' + country.GetStatus() : country.Country());
    return u'[' + elements.join(Separator) + u']';
}

// ---------------------------------------------------------------------------
// Earth-centred coordinates and duplicates

void cBCStation::ComputeCartesianCoordinates(double EarthRadius) {
    // Stored coordinates are reused only for the radius they were made with. Since 0 means out of
    // date, the first test keeps a requested radius of 0 from matching that mark.
    if (m_CartesianRadius != 0 && m_CartesianRadius == EarthRadius) return;
    const mCoordinates::EarthCentredPoint p =
        mCoordinates::DegreesToEarthCentred(m_Latitude, m_Longitude, EarthRadius);
    m_X = p[0];
    m_Y = p[1];
    m_Z = p[2];
    m_CartesianRadius = EarthRadius;
}

// Measures the straight line between the two points and not the path over the surface, in the unit
// of kEarthRadius. The call can update the coordinates of both records, which is why neither is
// const.
double cBCStation::ComputeSeparation(cBCStation& OtherStation) {
    ComputeCartesianCoordinates(kEarthRadius);
    OtherStation.ComputeCartesianCoordinates(kEarthRadius);
    const double dx = m_X - OtherStation.m_X;
    const double dy = m_Y - OtherStation.m_Y;
    const double dz = m_Z - OtherStation.m_Z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool cBCStation::CheckDuplicate(cBCStation& OtherStation, bool IgnoreAssignmentID,
                                const qint32& DecimalPlaces) {
    const double distance = ComputeSeparation(OtherStation);
    // Two special numbers select fixed distances. Any other value is a count of decimal places, so
    // 0 gives a limit of 1, 2 gives 0.01 and -3 gives 1000, in the unit of ComputeSeparation. A
    // distance equal to the limit still counts as close.
    double threshold;
    if (DecimalPlaces == -999)
        threshold = m_TotalERP >= 0 ? 15000 : 5000; // GE84; an unset total counts as below 0
    else if (DecimalPlaces == -9999)
        threshold = 20000; // GE06
    else
        threshold = std::pow(10.0, -double(DecimalPlaces));
    if (distance > threshold) return false;

    const QString mine = m_AssignmentID.toString().trimmed();
    const QString theirs = OtherStation.m_AssignmentID.toString().trimmed();
    // Close records are refused only when they share a source, carry two different IDs that are
    // not blank, and the caller has not asked to ignore IDs. Two blank IDs compare as equal, and a
    // blank one beside a filled one counts as a match.
    const bool duplicate = m_Source != OtherStation.m_Source || IgnoreAssignmentID ||
                           QString::compare(mine, theirs, Qt::CaseInsensitive) == 0 ||
                           mine.isEmpty() != theirs.isEmpty();
    if (!duplicate) return false;
    QStringView index(OtherStation.m_Key);
    if (index.startsWith(u"ID:")) index = index.mid(3);
    // The reference is added to this record alone; a link in both directions takes a second call
    // on the other record. A key of "ID:17" adds 17.
    DuplicateReferences().AddID(mConvert::ToLong(mConvert::LeadingNumber(index)));
    return true;
}

// --- Positions, grid references and channels ---

namespace {

// Whole degrees, minutes and seconds of an angle's absolute value, rounded
// to the nearest second, a half second up. The seconds are first taken to a
// millionth, so that a half second rounds alike whatever its binary value.
struct DmsParts {
    double d, m, s;
};

// The angle is rounded as a total in seconds before it is split, so a carry runs through to
// minutes and degrees. 51.99999 is 187199.964 seconds, rounds to 187200 and gives 52, 0, 0;
// rounding the seconds last would give 51, 59, 60.
DmsParts SplitDms(double angle) {
    const double total = std::floor(std::round(std::fabs(angle) * 3600 * 1e6) / 1e6 + 0.5);
    const double d = std::floor(total / 3600);
    const double m = std::floor((total - d * 3600) / 60);
    return {d, m, total - d * 3600 - m * 60};
}

QString DmsText(double angle, QStringView degreePattern, QChar positive, QChar negative, bool addSymbols) {
    const DmsParts p = SplitDms(angle);
    QString text = mConvert::FormatNumber(p.d, degreePattern);
    if (addSymbols) text += QChar(0x00B0);
    text += angle > 0 ? positive : negative;
    if (addSymbols) text += u' ';
    text += mConvert::FormatNumber(p.m, u"00");
    if (addSymbols) text += QStringLiteral("' ");
    text += mConvert::FormatNumber(p.s, u"00");
    if (addSymbols) text += u'"';
    return text;
}

// Here the sign stands in front in place of a letter. With three degree digits, -0.1275 is 459
// seconds, or 7 minutes and 39 seconds, and becomes "-0000739".
QString ItuDmsText(double angle, QStringView degreePattern) {
    const DmsParts p = SplitDms(angle);
    return (angle >= 0 ? QStringLiteral("+") : QStringLiteral("-")) +
           mConvert::FormatNumber(p.d, degreePattern) + mConvert::FormatNumber(p.m, u"00") +
           mConvert::FormatNumber(p.s, u"00");
}

// The number at the start of a text: digits with at most one point; 0 when
// the text does not start with one.
double PositionNumber(QStringView text) {
    // Stops at the first character that is neither a digit nor the first point: "12.5.3" gives
    // 12.5, and a lone "." gives 0. No sign is accepted, because the hemisphere letter supplies
    // it.
    qsizetype end = 0;
    bool point = false;
    bool digit = false;
    while (end < text.size()) {
        const QChar ch = text[end];
        if (ch >= u'0' && ch <= u'9') {
            digit = true;
        } else if (ch == u'.' && !point) {
            point = true;
        } else {
            break;
        }
        ++end;
    }
    return digit ? text.left(end).toString().toDouble() : 0;
}

// Reads "51N3000"-style texts: degrees before the hemisphere letter, two
// characters of minutes after it, the rest seconds.
double DmsFromText(const QString& text, QChar positive, QChar negative) {
    // Keeps digits, points and the two letters of this axis, which brings the form with symbols
    // down to the same "51N3000" as the plain one.
    const QString kept =
        mString::KeepChars(text, QStringLiteral("1234567890.") + positive + negative, Qt::CaseInsensitive);
    const qsizetype pPos = kept.indexOf(positive, 0, Qt::CaseInsensitive);
    const qsizetype nPos = kept.indexOf(negative, 0, Qt::CaseInsensitive);
    // No hemisphere letter means no position, reported as UnsetValue. A letter with fewer than two
    // characters after it throws instead, so a caller has to be ready for both.
    if (pPos < 0 && nPos < 0) return UnsetValue;
    const qsizetype p = std::max(pPos, nPos);
    const QStringView after = QStringView(kept).mid(p + 1);
    if (after.size() < 2) throw AppError::InvalidArgument();
    // "0W0739" gives 0 + 7 / 60 + 39 / 3600 = 0.1275, which the next line turns into -0.1275.
    // Seconds may have decimals, since they take the rest of the text.
    const double value = PositionNumber(QStringView(kept).left(p)) + PositionNumber(after.left(2)) / 60 +
                         PositionNumber(after.mid(2)) / 3600;
    return nPos >= 0 ? -value : value;
}

QString WithoutBlanks(QString text) {
    return text.remove(u' ');
}

bool Within(double v, double low, double high) {
    return v >= low && v <= high;
}

// Rough boxes in degrees, edges included. They overlap the boxes of InGBArea, for instance at
// 54.6, -5.9, so this area has to be asked for first.
bool InIrishArea(double lat, double lon) {
    return (Within(lat, 52, 55.25) && Within(lon, -11, -5.2)) ||
           (Within(lat, 55.25, 55.5) && Within(lon, -11, -6)) ||
           (Within(lat, 51, 52) && Within(lon, -11, -8));
}

bool InGBArea(double lat, double lon) {
    return (Within(lat, 50, 51) && Within(lon, -11, 1)) || (Within(lat, 51, 61) && Within(lon, -11, 2)) ||
           (Within(lat, 49, 50) && Within(lon, -11, -2));
}

// Moves a position from one datum to another at height 0. A call returns one coordinate, selector
// 1 the latitude and 2 the longitude, so a point takes two calls.
double GridShift(const mCoordinates::DatumShift& d, double lat, double lon, qint32 selector) {
    return mCoordinates::HelmertTransform(lat, lon, 0, d.from.a, d.from.b, d.to.a, d.to.b, d.tx, d.ty, d.tz,
                                          d.rx, d.ry, d.rz, d.s, selector);
}

// The mCoordinates function takes longitude before latitude, the reverse of the parameters here.
// Selector 1 gives the easting and 2 the northing.
double GridProject(const mCoordinates::Projection& p, double lat, double lon, qint32 selector) {
    return mCoordinates::LatLonToTransverseMercator(lon, lat, p.ellipsoid.a, p.ellipsoid.b, p.F0, p.lonOrigin,
                                                    p.latOrigin, p.E0, p.N0, selector);
}

// The way back from grid metres: selector 1 gives the latitude and 2 the longitude, still on the
// grid's own datum.
double GridUnproject(const mCoordinates::Projection& p, double e, double n, qint32 selector) {
    return mCoordinates::TransverseMercatorToLatLon(e, n, p.ellipsoid.a, p.ellipsoid.b, p.F0, p.lonOrigin,
                                                    p.latOrigin, p.E0, p.N0, selector);
}

// Grid metres to a WGS84 position; false when a step fails.
bool GridToWgs84(const mCoordinates::Projection& p, const mCoordinates::DatumShift& d, double e, double n,
                 double& lat, double& lon) {
    // Undoes the projection first and changes the datum second, the reverse of
    // GetAlphanumericGrid. A failure is caught between the two steps, because a shifted failure
    // marker might no longer be recognised. lat and lon are written before the last check, so they
    // count only when the result is true.
    const double gridLat = GridUnproject(p, e, n, 1);
    const double gridLon = GridUnproject(p, e, n, 2);
    if (!(gridLat > mCoordinates::AngleFailure && gridLon > mCoordinates::AngleFailure)) return false;
    lat = GridShift(d, gridLat, gridLon, 1);
    lon = GridShift(d, gridLat, gridLon, 2);
    return lat > mCoordinates::GridFailure && lon > mCoordinates::GridFailure;
}

} // namespace

// "51N3000" gives 51.5. The letters decide the axis, so a longitude text such as "0W0739" has no
// usable letter here and gives UnsetValue.
double cBCStation::StringToLatitude(const QString& sLatitude) {
    return DmsFromText(sLatitude, u'N', u'S');
}

double cBCStation::StringToLongitude(const QString& sLongitude) {
    return DmsFromText(sLongitude, u'E', u'W');
}

QString cBCStation::LatitudeToString(double Latitude, bool AddSymbols) {
    return DmsText(Latitude, u"00", u'N', u'S', AddSymbols);
}

// Uses three degree digits, since a longitude goes up to 180: -0.1275 gives "000W0739".
QString cBCStation::LongitudeToString(double Longitude, bool AddSymbols) {
    return DmsText(Longitude, u"000", u'E', u'W', AddSymbols);
}

// An angle out of range, the unset marker among them, gives an empty text.
QString cBCStation::GetLatitudeString(bool AddSymbols) const {
    return std::fabs(m_Latitude) > 90 ? QString() : LatitudeToString(m_Latitude, AddSymbols);
}

QString cBCStation::GetLongitudeString(bool AddSymbols) const {
    return std::fabs(m_Longitude) > 180 ? QString() : LongitudeToString(m_Longitude, AddSymbols);
}

// Gives the signed form that ItuHeightsUrl sends, such as "+513000" for 51.5.
QString cBCStation::GetItuLatitudeString() const {
    return ItuDmsText(m_Latitude, u"00");
}

QString cBCStation::GetItuLongitudeString() const {
    return ItuDmsText(m_Longitude, u"000");
}

QString cBCStation::Frequency2Channel(double Frequency, double Bandwidth) {
    return mChannels::Frequency2Channel(Frequency, Bandwidth);
}

QString cBCStation::GetChannel() const {
    return Frequency2Channel(m_Frequency, m_Bandwidth);
}

// Changes the record as well as returning a value: a UHF channel sets the bandwidth to 8000 kHz.
double cBCStation::Channel2Frequency(const QString& sChannel) {
    bool uhf = false;
    const double frequency = mChannels::Channel2Frequency(sChannel, &uhf);
    if (uhf) setBandwidth(8000);
    return frequency;
}

// Writes the field directly and not through setFrequency, so the bandwidth changes only when
// Channel2Frequency finds a UHF channel.
void cBCStation::SetChannel(const QString& sChannel) {
    m_Frequency = Channel2Frequency(sChannel);
}

QString cBCStation::GetAlphanumericGrid(qint32 NumFigures) const {
    try {
        // Keeps the cast to 16 bits below in range. The exception is caught at the end of this
        // method, so the caller sees an empty text.
        if (NumFigures < -32768 || NumFigures > 32767) throw AppError::Overflow();
        const qint16 digits = qint16(NumFigures);
        const double lat = m_Latitude;
        const double lon = m_Longitude;
        // Tested before the GB area because the boxes overlap. In both branches the position is
        // first shifted from WGS84 to the grid's datum and then projected; without the shift the
        // reference would name a different spot.
        if (InIrishArea(lat, lon)) {
            using namespace mCoordinates;
            const double gridLat = GridShift(Wgs84ToIrish, lat, lon, 1);
            const double gridLon = GridShift(Wgs84ToIrish, lat, lon, 2);
            return WithoutBlanks(IrishGridToAlphanumeric(GridProject(IrishGrid, gridLat, gridLon, 1),
                                                         GridProject(IrishGrid, gridLat, gridLon, 2),
                                                         digits));
        }
        if (InGBArea(lat, lon)) {
            using namespace mCoordinates;
            const double gridLat = GridShift(Wgs84ToGB, lat, lon, 1);
            const double gridLon = GridShift(Wgs84ToGB, lat, lon, 2);
            QString text = NationalGridToAlphanumeric(GridProject(NationalGrid, gridLat, gridLon, 1),
                                                      GridProject(NationalGrid, gridLat, gridLon, 2), digits);
            // The Channel Islands lie in square XD and are named CI.
            text.replace(QStringLiteral("XD"), QStringLiteral("CI"), Qt::CaseInsensitive);
            return WithoutBlanks(text.trimmed());
        }
        // Whole minutes, as the record editor shows them.
        if (std::fabs(lat) <= 90 && std::fabs(lon) <= 180)
            return WithoutBlanks(mCoordinates::LatLonToGeoref(mCoordinates::OnWholeGeorefMinute(lat),
                                                              mCoordinates::OnWholeGeorefMinute(lon), 0));
        return WithoutBlanks(mCoordinates::LatLonToGeoref(lat, lon, 0));
    } catch (...) {
        // A reference that cannot be computed is no reference: the empty text says so.
        return QString();
    }
}

void cBCStation::UpdatePositionFromNumericGrids(double Easting, double Northing) {
    // Refuses the failure marker of the grid functions, so their results can be passed in without
    // a check.
    if (Easting <= mCoordinates::GridFailure || Northing <= mCoordinates::GridFailure) return;
    try {
        double lat = 0, lon = 0;
        if (GridToWgs84(mCoordinates::NationalGrid, mCoordinates::GBToWgs84, Easting, Northing, lat, lon)) {
            // Reached only when both coordinates have been worked out, so the record does not end
            // up with a new latitude beside an old longitude.
            setLatitude(lat);
            setLongitude(lon);
        }
    } catch (...) {
        // A failed conversion keeps the position the record had; nothing is written.
    }
}

void cBCStation::UpdatePositionFromAlphanumericGrid(const QString& sAlphanumericGrid) {
    using namespace mCoordinates;
    try {
        double lat = 0, lon = 0;
        // The Irish reading is tried first, and its success ends the method. Only after that is
        // the text read as a GB reference; when neither reading works, the position stays as it
        // was.
        double e = AlphanumericToIrishGrid(sAlphanumericGrid, 1, true);
        double n = AlphanumericToIrishGrid(sAlphanumericGrid, 2, true);
        if (e > GridFailure && n > GridFailure && GridToWgs84(IrishGrid, IrishToWgs84, e, n, lat, lon)) {
            setLatitude(lat);
            setLongitude(lon);
            return;
        }
        QString text = sAlphanumericGrid;
        // Reverses the renaming in GetAlphanumericGrid, so a reference written there with CI can
        // be read back as square XD.
        text.replace(QStringLiteral("CI"), QStringLiteral("XD"), Qt::CaseInsensitive);
        e = AlphanumericToNationalGrid(text, 1);
        n = AlphanumericToNationalGrid(text, 2);
        if (e > GridFailure && n > GridFailure && GridToWgs84(NationalGrid, GBToWgs84, e, n, lat, lon)) {
            setLatitude(lat);
            setLongitude(lon);
        }
    } catch (...) {
        // A text that is no reference keeps the position the record had.
    }
}

// --- end of positions, grid references and channels ---

// --- Display texts, plan compatibility and ITU effective heights ---

namespace {

// For texts shown to the user: the last argument asks for the local number form. KmlExtendedData
// calls FormatNumber without it, because file data must keep the point.
QString Format(double value, QStringView pattern) {
    return mConvert::FormatNumber(value, pattern, true);
}

// Total ERP with its unit and the polarisation letter in brackets.
QString RadiationGroup(const cBCStation& s, double totalERP, bool showAsdBW) {
    // 1 kW is 30 dB above 1 W, so 20 dBkW shows as "50.0 dBW".
    QString text = Format(showAsdBW ? totalERP + 30 : totalERP, u"0.0");
    text += showAsdBW ? QStringLiteral(" dBW") : QStringLiteral(" dBkW");
    const QString letter = s.PolarisationToChar().trimmed();
    if (!letter.isEmpty()) text += QStringLiteral(" (") + letter + u')';
    return text;
}

// The value goes in unchanged, so free text has to pass through XmlEscapeText before it gets here.
QString KmlData(const char* name, const QString& value) {
    return QStringLiteral("<Data name=\"") + QLatin1String(name) + QStringLiteral("\"><value>") + value +
           QStringLiteral("</value></Data>");
}

} // namespace

// Gives "Hilltop (98.100 MHz)", or the channel in the brackets when the frequency has one. Without
// a site name the brackets go too. A record without a frequency shows its auxiliary text in that
// place.
QString cBCStation::AssignmentLabel() const {
    const bool site = !m_SiteName.isEmpty();
    if (m_Frequency > 0) {
        const QString channel = GetChannel();
        QString text = site ? m_SiteName.toString() + QStringLiteral(" (") : QString();
        text += channel.isEmpty() ? Format(m_Frequency, u"0.000") + QStringLiteral(" MHz") : channel;
        if (site) text += u')';
        return text;
    }
    return site ? m_SiteName.toString() + QStringLiteral(" (") + m_AuxiliaryString.toString() + u')'
                : m_AuxiliaryString.toString();
}

QString cBCStation::AssignmentInfoToString(bool ShowAsdBW, bool SuppressSource) const {
    if (!(m_Frequency > 0)) return m_SiteName.toString();
    const QString channel = GetChannel();
    QString text = m_SiteName.toString() + u' ' + Format(m_Frequency, u"0.000") + QStringLiteral(" MHz ");
    if (!channel.isEmpty()) text += u'(' + channel + u')';
    if (Known(m_TotalERP)) text += u' ' + RadiationGroup(*this, m_TotalERP, ShowAsdBW);
    if (!SuppressSource) text += QStringLiteral(" from ") + GetDataSourceString(-1);
    return text;
}

QString cBCStation::AssignmentDescription(bool ShowAsdBW) const {
    QString text =
        QStringLiteral("Location:  ") + GetLatitudeString(false) + u' ' + GetLongitudeString(false);
    if (m_Frequency > 0) {
        const QString channel = GetChannel();
        text += QStringLiteral(" Frequency: ") + Format(m_Frequency, u"0.000") + QStringLiteral(" MHz");
        if (!channel.isEmpty()) text += QStringLiteral(" (") + channel + u')';
        if (m_Bandwidth > 0)
            text += QStringLiteral(" Bandwidth: ") + Format(m_Bandwidth, u"#,##0") + QStringLiteral(" kHz");
        text += QStringLiteral(" Radiation: ");
        if (Known(m_TotalERP)) {
            text += RadiationGroup(*this, m_TotalERP, ShowAsdBW);
            if (Known(m_AntennaHeight))
                text += QStringLiteral(" @ ") + Format(m_AntennaHeight, u"#,###0") + QStringLiteral(" magl");
            text += IsDirectional() ? QStringLiteral(" (DIR)") : QStringLiteral(" (ND)");
        } else {
            text += QStringLiteral("unspecified");
        }
        text += QStringLiteral(" Database: ") + GetDataSourceString(-1);
    }
    if (!m_AuxiliaryString.isEmpty()) text += QStringLiteral(" Auxiliary: ") + m_AuxiliaryString.toString();
    return text;
}

QString cBCStation::KmlExtendedData() const {
    // File data: numbers with "." whatever the locale, texts with their letters.
    QString text;
    if (!m_SiteName.isEmpty()) text += KmlData("NME", mString::XmlEscapeText(m_SiteName.toString()));
    if (!m_StationName.isEmpty()) text += KmlData("SNM", mString::XmlEscapeText(m_StationName.toString()));
    if (m_Frequency > 0) text += KmlData("FRQ_MHZ", mConvert::FormatNumber(m_Frequency, u"0.000"));
    const QString channel = GetChannel();
    if (!channel.isEmpty()) text += KmlData("FRQ_CN", channel);
    if (m_Bandwidth > 0) text += KmlData("BAN_KHZ", mConvert::FormatNumber(m_Bandwidth, u"0"));
    // The ERP of each plane, the directional mark and the antenna height are written only when the
    // total ERP is known.
    if (Known(m_TotalERP)) {
        text += KmlData("ERP_DBKW", mConvert::FormatNumber(m_TotalERP, u"0.0"));
        if (Known(m_ERPV)) text += KmlData("RPV_DBKW", mConvert::FormatNumber(m_ERPV, u"0.0"));
        if (Known(m_ERPH)) text += KmlData("RPH_DBKW", mConvert::FormatNumber(m_ERPH, u"0.0"));
        if (IsDirectional()) text += KmlData("DIR", QStringLiteral("DIR"));
        if (Known(m_AntennaHeight)) text += KmlData("HAE_M", mConvert::FormatNumber(m_AntennaHeight, u"0"));
    }
    if (!m_AuxiliaryString.isEmpty())
        text += KmlData("AUX", mString::XmlEscapeText(m_AuxiliaryString.toString()));
    return text;
}

namespace {

// The plan entry's value rounded to single precision, plus the tolerance,
// rounded again.
float PlanLimit(double plan, double tolerance) {
    return float(double(float(plan)) + tolerance);
}

// Strictly greater, so a value exactly at the tolerance passes: 20.1 against a plan value of 20
// with 0.1 compares two equal floats.
bool Exceeds(double value, double plan, double tolerance) {
    return float(value) > PlanLimit(plan, tolerance);
}

void Append(QString& list, const QString& text) {
    if (!list.isEmpty()) list += QStringLiteral(", ");
    list += text;
}

// Bearings are joined by "/", as in "90°/100°", because the comma already separates one finding
// from the next.
void AppendBearing(QString& list, int bearing) {
    if (!list.isEmpty()) list += u'/';
    list += QString::number(bearing) + QChar(0x00B0);
}

} // namespace

// Collects what goes beyond the plan entry as a list of findings; an empty text means that nothing
// was found.
QString cBCStation::ComputePlanCompatibility(const cBCStation& PlanMasterStation) const {
    const cBCStation& plan = PlanMasterStation;
    QString result;
    if (Exceeds(m_SiteAltitude, plan.SiteAltitude(), 0.5))
        Append(result, QStringLiteral("Site altitude is higher"));
    // The record's antenna height at full precision against the unrounded sum.
    if (m_AntennaHeight > double(float(plan.AntennaHeight())) + 0.5)
        Append(result, QStringLiteral("Antenna height is higher"));
    const int p = m_Polarisation;
    const int q = plan.Polarisation();
    // A mixed plan entry accepts any polarisation. Otherwise record and plan must both be vertical
    // or both be horizontal.
    if (!((p == bcpVertical && q == bcpVertical) || (p == bcpHorizontal && q == bcpHorizontal) ||
          q == bcpMixed))
        Append(result, QStringLiteral("Polarisation is not compatible"));

    // A total that is too high ends the comparison, so the planes and bearings are not looked at
    // and their absence from the list says nothing about them.
    if (Exceeds(m_TotalERP, plan.TotalERP(), 0.1)) {
        Append(result, QStringLiteral("Total ERP is too high"));
        return result;
    }
    const bool verticalHigh = Exceeds(m_ERPV, plan.ERPV(), 0.1);
    if (verticalHigh) Append(result, QStringLiteral("V ERP is too high"));
    if (Exceeds(m_ERPH, plan.ERPH(), 0.1)) Append(result, QStringLiteral("H ERP is too high"));
    if (verticalHigh) return result;

    QString vertical, horizontal;
    for (int i = 0; i < 36; ++i) {
        // Compares what is radiated on each bearing: the plane's ERP less the reduction there. A
        // record with 20 and a reduction of 3 radiates 17; a plan with 20 and 5 allows 15 plus
        // 0.1, so index 9 is listed as 90°. An unset reduction reads as 0.
        if (Exceeds(m_ERPV - HRPV(i), plan.ERPV() - plan.HRPV(i), 0.1)) AppendBearing(vertical, 10 * i);
        if (Exceeds(m_ERPH - HRPH(i), plan.ERPH() - plan.HRPH(i), 0.1)) AppendBearing(horizontal, 10 * i);
    }
    if (!vertical.isEmpty()) Append(result, QStringLiteral("HRPV exceeded on bearing(s): ") + vertical);
    if (!horizontal.isEmpty()) Append(result, QStringLiteral("HRPH exceeded on bearing(s): ") + horizontal);
    return result;
}

namespace {

// The request for the ITU's effective-height service; every value is
// percent-encoded.
QUrl ItuHeightsUrl(const cBCStation& s) {
    // The settings supply the server, with a built-in default when the key is missing. setPath
    // below replaces any path that the setting contains.
    QSettings settings;
    settings.beginGroup(QLatin1String(cBCStation::ItuServerSettingsGroup));
    QUrl url(settings
                 .value(QLatin1String(cBCStation::ItuServerSettingsKey),
                        QLatin1String(cBCStation::ItuServerDefault))
                 .toString());
    settings.endGroup();
    url.setPath(QStringLiteral("/online/SRTM3/eff.hgt.srtm3"));
    const std::pair<const char*, QString> items[] = {{"LON", s.GetItuLongitudeString()},
                                                     {"LAT", s.GetItuLatitudeString()},
                                                     {"HGT", mConvert::GeneralNumber(s.AntennaHeight())},
                                                     {"ADM", s.Country()},
                                                     {"SIT", QStringLiteral("nbm")},
                                                     {"EAH", QStringLiteral("EFFHGT")},
                                                     {"ok", QStringLiteral("Submit")}};
    QByteArray query;
    for (const auto& [key, value] : items) {
        if (!query.isEmpty()) query += '&';
        query += key;
        query += '=';
        // Encoding turns the "+" in front of a latitude into %2B; a bare "+" in a form query is
        // commonly read as a blank, which would lose the sign.
        query += QUrl::toPercentEncoding(value);
    }
    // The query is encoded already, so it is handed over in strict mode, without any correction by
    // QUrl.
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

// The text after the first "=" of a line that begins with the key (letter
// case ignored); false when the line is not of that kind.
bool ReplyValue(QStringView line, QLatin1String key, QStringView& between, QStringView& value) {
    // For a line such as "t_eff_hgt@azm 10 = 123", `between` becomes " 10 " and `value` becomes "
    // 123", blanks included. Both are views into the reply text and last only as long as it does.
    if (!line.startsWith(key, Qt::CaseInsensitive)) return false;
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0) return false;
    between = line.mid(key.size(), equals - key.size());
    value = line.mid(equals + 1);
    return true;
}

bool Plausible(double value, double minimum, double maximum) {
    return std::isfinite(value) && value >= minimum && value <= maximum;
}

} // namespace

// Both flags may be null and start as false, so a record without an antenna height returns false
// with neither set and sends no request. After a failed download badReply is the opposite of
// unreachable, which lets the caller tell a silent server from an unusable answer.
bool cBCStation::UpdateItuHeights(bool* unreachable, bool* badReply) {
    if (unreachable) *unreachable = false;
    if (badReply) *badReply = false;
    if (!(m_AntennaHeight > 0)) return false;
    const HttpDownloader::Result reply = HttpDownloader::Get(ItuHeightsUrl(*this), s_DownloadTimeoutMs);
    if (unreachable) *unreachable = reply.unreachable;
    if (!reply.ok) {
        // An error page is a reply too, and no usable one.
        if (badReply) *badReply = !reply.unreachable;
        return false;
    }
    const bool read = ReadItuHeightsReply(reply.body);
    if (badReply) *badReply = !read;
    return read;
}

// Reads the reply into local arrays and writes to the record at the end, so a false result leaves
// the record unchanged.
bool cBCStation::ReadItuHeightsReply(const QByteArray& reply) {
    const QString text = QString::fromUtf8(reply);
    std::array<double, 36> heights{};
    std::array<int, 36> received{};
    // The last site altitude line; nullopt inside when it holds no usable altitude.
    std::optional<std::optional<double>> siteAltitude;
    for (QStringView line : QStringView(text).split(u'\n')) {
        QStringView between, value;
        if (ReplyValue(line, QLatin1String("t_site_alt"), between, value)) {
            const double altitude = mConvert::LeadingNumber(value);
            const bool usable = mConvert::IsNumeric(value.trimmed()) &&
                                Plausible(altitude, ItuMinimumSiteAltitude, ItuMaximumSiteAltitude);
            siteAltitude = usable ? std::optional<double>(altitude) : std::nullopt;
        } else if (ReplyValue(line, QLatin1String("t_eff_hgt@azm"), between, value)) {
            // The azimuth stands between the key and the "=". One outside 0 to 359 is skipped and
            // does not spoil the reply.
            const double azimuth = mConvert::RoundHalfEven(mConvert::LeadingNumber(between));
            if (azimuth < 0 || azimuth > 359) continue;
            // A slot covers ten degrees: 350 goes to slot 35, and 5 goes to slot 0 beside azimuth
            // 0. A reply in steps of five therefore counts two per slot and is refused below.
            const auto slot = std::size_t(azimuth / 10);
            // A height that is no number ("N/A") spoils the reply.
            if (!mConvert::IsNumeric(value.trimmed())) return false;
            heights[slot] = mConvert::LeadingNumber(value);
            // 1e999 reads as infinity and -9999 is the unset value: neither is a height.
            if (!Plausible(heights[slot], ItuMinimumHeight, ItuMaximumHeight)) return false;
            ++received[slot];
        }
    }
    // Every slot exactly once: a reply at other steps would leave gaps.
    if (!std::all_of(received.begin(), received.end(), [](int n) { return n == 1; })) return false;
    // The altitude goes only into an unset one; only there can an unusable
    // altitude (no number, or none a site can have) spoil the reply.
    const bool writeAltitude = m_SiteAltitude <= UnsetValue && siteAltitude;
    if (writeAltitude && !*siteAltitude) return false;

    // A fresh set and not a change in place, so other records that share the old set keep their
    // heights.
    m_EffHgt = ValuesRef::Make();
    for (std::size_t k = 0; k < 36; ++k)
        m_EffHgt->set(k, heights[k]);
    if (writeAltitude) m_SiteAltitude = **siteAltitude;
    // Needed because the loop above bypasses setEffHgt, and because the new heights may lie below
    // the old maximum.
    ComputeEffHgtMax();
    return true;
}

// Works under the same time limit as the request for the ITU heights.
bool cBCStation::DownloadFile(const QString& sSourceUrl, const QString& sLocalFile) {
    return HttpDownloader::DownloadToFile(QUrl(sSourceUrl), sLocalFile, s_DownloadTimeoutMs);
}

// --- end of display texts, plan compatibility and ITU effective heights ---
