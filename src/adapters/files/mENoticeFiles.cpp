/*
 * Reads ITU eNotice text files into station records and writes checked records back as T01
 * notices. On import, each line goes to a Reader that first updates its section switches from the
 * tags and then hands the line to the parsers of the sections that are open. Values from the head
 * are kept and copied into each notice that follows, and a record goes to the import frame at its
 * "</NOTICE>". On export, a Writer puts out the head, one notice for each suitable record and a
 * tail with their count. Both directions share the placeholder, the 36 bearing elements in steps
 * of 10 degrees and the shift of 30 between dBW and the stored powers.
 */
#include "adapters/files/mENoticeFiles.h"

#include "adapters/files/cExportFrame.h"
#include "adapters/files/cImportFrame.h"
#include "adapters/files/mDataAdapters.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/cCoordinatedCountry.h"
#include "model/mConvert.h"
#include "model/mFile.h"
#include "model/mGlobals.h"
#include "model/mItuEnvelope.h"
#include "model/mString.h"
#include "platform/AppError.h"

#include <array>
#include <optional>

namespace mENoticeFiles {

namespace {

// The writer puts this text where a value must be filled in by hand, such as the target fields of
// a MODIFY notice. The reader treats it as no value, so an exported file can be read back without
// the text landing in a record.
const QString kPlaceholder = QStringLiteral("##TBD##");

// The test is strictly greater, so UnsetValue itself, and whatever lies below it, counts as not
// known.
bool Known(double value) {
    return value > UnsetValue;
}

bool StartsWith(const QString& line, QLatin1StringView tag) {
    return line.startsWith(tag, Qt::CaseInsensitive);
}

// Raised when a line needs a current record before the first "<NOTICE>" has made one, and by the
// export when there is no station list.
AppError NoCurrentRecord() {
    return AppError(91, QStringLiteral("Object variable or With block variable not set"));
}

// A value written as "##TBD##" is a placeholder of an unfinished file.
QString Value(const QString& line, const QString& key) {
    // The placeholder is recognised only as the whole trimmed value. An empty result can mean a
    // missing key, an empty value or the placeholder; callers treat all three as nothing to set.
    const QString value = GetENoticeValue(line, key);
    return value == kPlaceholder ? QString() : value;
}

// "+DDMMSS" / "+DDDMMSS", seconds optional; degreeDigits is 2 or 3.
double ReadPosition(const QString& text, int degreeDigits) {
    // The sign is taken from the text because a degree part of "-00" is numerically zero and would
    // lose it. With two degree digits, "-003000" gives 0 degrees and then -30/60, so -0.5.
    const double sign = text.startsWith(u'-') ? -1 : 1;
    // One more character for the sign, which must therefore be present: "+0073015" with three
    // degree digits splits into "+007", "30" and "15", giving 7 + 30/60 + 15/3600, about 7.504.
    const int degreeChars = degreeDigits + 1;
    const double degrees = mConvert::LeadingNumber(QStringView(text).left(degreeChars));
    const double minutes = mConvert::LeadingNumber(QStringView(text).mid(degreeChars, 2));
    double seconds = 0;
    if (text.size() > degreeChars + 2)
        seconds = mConvert::LeadingNumber(QStringView(text).mid(degreeChars + 2, 2));
    return degrees + sign * minutes / 60 + sign * seconds / 3600;
}

double ReadLatitude(const QString& text) {
    return ReadPosition(text, 2);
}

double ReadLongitude(const QString& text) {
    return ReadPosition(text, 3);
}

// Appends a part to the comments, after the separator when there are some.
void AppendComment(cBCStation& station, const QString& separator, const QString& text) {
    QString comments = station.Comments();
    if (!comments.isEmpty()) comments += separator;
    station.setComments(comments + text);
}

// Remarks are written with the entities of mString::XmlEscape.
QString Unescape(QString text) {
    // "&amp;" has to be replaced last. An escaped "&amp;lt;" then becomes the literal text "&lt;";
    // replaced first, it would be decoded a second time into "<".
    text.replace(QLatin1StringView("&quot;"), QLatin1StringView("\""));
    text.replace(QLatin1StringView("&lt;"), QLatin1StringView("<"));
    text.replace(QLatin1StringView("&gt;"), QLatin1StringView(">"));
    text.replace(QLatin1StringView("&amp;"), QLatin1StringView("&"));
    return text;
}

// The element index of a bearing text: the bearing rounded to whole degrees
// (halves to even), divided by 10; no index outside 0 to 359 degrees.
std::optional<int> BearingIndex(const QString& bearing) {
    // Rounding comes before the range test, so 359.4 becomes 359 and gives index 35, while 359.5
    // becomes 360 and gives none. Within the range the division cuts off: 95 and 99 both give
    // index 9.
    const double degrees = mConvert::RoundHalfEven(mConvert::LeadingNumber(bearing));
    if (!(degrees >= 0 && degrees <= 359)) return std::nullopt;
    return int(degrees) / 10;
}

// One call of the reader: the switches, the head values and the record
// being read.
class Reader {
public:
    explicit Reader(cImportFrame& frame) : m_Frame(frame) {}

    void Line(const QString& line, qint64 number);
    void EndOfFile();

private:
    void Tags(const QString& line, qint64 number);
    void StartNotice(qint64 number);
    void EndNotice();
    void Skip(const QString& reason);
    void HeadKeys(const QString& line);
    void NoticeKeys(const QString& line);
    void PerBearing(const QString& line);
    void Coordination(const QString& line);

    cImportFrame& m_Frame;
    // Stays set after "</NOTICE>" and is replaced only by the next "<NOTICE>". It is null until
    // the first notice, which is why code that can run outside a notice tests it.
    std::shared_ptr<cBCStation> m_Station;
    // The line of the current record's "<NOTICE>"; open until its "</NOTICE>".
    qint64 m_NoticeLine = 0;
    bool m_Open = false;
    // Why the current notice must not be added; empty while it is acceptable. The rest of the
    // notice is still read, and EndNotice acts on the reason.
    QString m_SkipReason;
    // Head values apply to the notices after them until another "<HEAD>" clears them.
    QString m_HeadAdministration;
    QString m_HeadDate;
    // Counts just the records the frame accepted; it feeds the progress display.
    qint32 m_Added = 0;
    // One switch for each kind of section, turned on by its opening tag and off by its closing
    // tag. Several can be on together, as the pattern, height and coordination sections lie within
    // a notice.
    bool m_Head = false;
    bool m_Notice = false;
    bool m_Coordination = false;
    bool m_Heights = false;
    bool m_HorizontalPattern = false;
    bool m_VerticalPattern = false;
    bool m_ReceivingStation = false;
};

void Reader::Line(const QString& rawLine, qint64 number) {
    const QString line = rawLine.trimmed();
    // Tags runs first so that the switches already fit this line. At "<NOTICE>" it creates the
    // record before NoticeKeys can use it, and at "</NOTICE>" it turns the notice off before the
    // keys are looked at.
    Tags(line, number);
    if (m_Head) HeadKeys(line);
    if (m_Notice) NoticeKeys(line);
    PerBearing(line);
    if (m_Coordination) Coordination(line);
}

void Reader::Tags(const QString& line, qint64 number) {
    if (!line.startsWith(u'<')) return;
    if (StartsWith(line, QLatin1StringView("<HEAD>"))) {
        m_HeadAdministration.clear();
        m_HeadDate.clear();
        m_Head = true;
    }
    if (StartsWith(line, QLatin1StringView("</HEAD>"))) m_Head = false;
    if (StartsWith(line, QLatin1StringView("<ANT_HGT>"))) m_Heights = true;
    if (StartsWith(line, QLatin1StringView("</ANT_HGT>"))) m_Heights = false;
    if (StartsWith(line, QLatin1StringView("<ANT_DIAGR_H>"))) m_HorizontalPattern = true;
    if (StartsWith(line, QLatin1StringView("</ANT_DIAGR_H>"))) m_HorizontalPattern = false;
    if (StartsWith(line, QLatin1StringView("<ANT_DIAGR_V>"))) m_VerticalPattern = true;
    if (StartsWith(line, QLatin1StringView("</ANT_DIAGR_V>"))) m_VerticalPattern = false;
    if (StartsWith(line, QLatin1StringView("<RX_STATION>"))) m_ReceivingStation = true;
    if (StartsWith(line, QLatin1StringView("</RX_STATION>"))) m_ReceivingStation = false;
    // The closing bracket is left out of the comparison, so a tag that merely begins with "<COORD"
    // also opens the section.
    if (StartsWith(line, QLatin1StringView("<COORD"))) m_Coordination = true;
    if (StartsWith(line, QLatin1StringView("</COORD"))) m_Coordination = false;
    if (StartsWith(line, QLatin1StringView("<NOTICE>"))) {
        m_Notice = true;
        StartNotice(number);
    }
    if (StartsWith(line, QLatin1StringView("</NOTICE>"))) {
        m_Notice = false;
        EndNotice();
    }
}

void Reader::StartNotice(qint64 number) {
    // The warning must come before the new record is made, because Skip names the old record and
    // the line where it started.
    if (m_Open) Skip(QStringLiteral("no \"</NOTICE>\" before the next \"<NOTICE>\""));
    m_Station = m_Frame.NewStation();
    m_NoticeLine = number;
    m_Open = true;
    m_SkipReason.clear();
    cBCStation& s = *m_Station;
    // The head's sending date serves as the entry date; notices carry no entry date that the
    // reader takes over.
    if (!m_HeadDate.isEmpty()) s.setEntryDate(ENoticeDateText(m_HeadDate));
    s.setAdministration(m_HeadAdministration);
    // The unknown status is also the mark that no action has been read yet; the "t_fragment" key
    // in NoticeKeys relies on it.
    s.setAssignmentStatus(basUnknown);
    s.setRecordType(srtInternational);
    // Without "t_long" and "t_lat" the notice has no position.
    s.setLatitude(UnsetValue);
    s.setLongitude(UnsetValue);
    m_Frame.ShowProgress(m_Added);
}

void Reader::EndNotice() {
    // A head without its closing tag ends here at the latest, so that keys of later notices are
    // not taken for head values.
    m_Head = false;
    if (!m_Station) throw NoCurrentRecord();
    m_Open = false;
    cBCStation& s = *m_Station;
    // The reference pattern can only be worked out here, once gain, beam width, frequency and
    // polarisation may all have been read, and it must not replace a pattern that the notice gave
    // itself. Unset or zero gain or beam width leaves the record without one.
    if (m_SkipReason.isEmpty() && s.AntennaBeamWidth() > 0 && s.AntennaGain() > 0 && !s.Directional()) {
        try {
            ApplyReferenceAntennaPattern(s);
        } catch (const AppError& error) {
            // Only an invalid argument turns into a reason to skip this one notice. Every other
            // failure is passed on to the caller.
            if (error.Number() != AppError::InvalidArgument().Number()) throw;
            m_SkipReason =
                QStringLiteral("antenna gain below the first side-lobe gain of the reference envelope");
        }
    }
    if (!m_SkipReason.isEmpty()) {
        Skip(m_SkipReason);
        return;
    }
    // The record stays current: a repeated "</NOTICE>" hands it over again.
    if (m_Frame.Add(m_Station)) ++m_Added;
}

void Reader::Skip(const QString& reason) {
    m_Frame.Warn(QStringLiteral("notice at line ") + QString::number(m_NoticeLine) +
                     QStringLiteral(" skipped: ") + reason,
                 *m_Station);
}

void Reader::EndOfFile() {
    if (m_Open) Skip(QStringLiteral("no \"</NOTICE>\" before the end of the file"));
}

// Later lines win, but an empty value or the placeholder does not erase one already read.
void Reader::HeadKeys(const QString& line) {
    const QString administration = Value(line, QStringLiteral("t_adm"));
    if (!administration.isEmpty()) m_HeadAdministration = administration;
    const QString date = Value(line, QStringLiteral("t_d_sent"));
    if (!date.isEmpty()) m_HeadDate = date;
}

void Reader::NoticeKeys(const QString& line) {
    // A quick way past tags and remarks: the keys looked up below begin with "t", apart from
    // "elev".
    if (!line.startsWith(u't', Qt::CaseInsensitive) && !line.startsWith(u'e', Qt::CaseInsensitive)) return;
    cBCStation& s = *m_Station;
    const auto key = [&line](const char* name) { return Value(line, QString::fromLatin1(name)); };
    QString v;

    // The fragment sets the status only while it is unknown, whereas "t_action" sets it
    // regardless. The action therefore wins in either order: NTFD_RR with ADD ends as published,
    // whichever line comes first.
    if (!(v = key("t_fragment")).isEmpty()) {
        if (v.compare(QLatin1StringView("NTFD_RR"), Qt::CaseInsensitive) == 0 &&
            s.AssignmentStatus() == basUnknown)
            s.setAssignmentStatus(basNotified);
    }
    // An action outside this list leaves the status as it was.
    if (!(v = key("t_action")).isEmpty()) {
        const QString action = v.toUpper();
        if (action == u"SUPPRESS")
            s.setAssignmentStatus(basSuppressed);
        else if (action == u"ADD" || action == u"MODIFY")
            s.setAssignmentStatus(basPublished);
        else if (action == u"PARTB")
            s.setAssignmentStatus(basRecorded);
        else if (action == u"CONFORM")
            s.setAssignmentStatus(basNotified);
    }
    if (!(v = key("t_trg_adm_ref_id")).isEmpty())
        AppendComment(s, QStringLiteral(","), "target ref id: " + v);
    if (!(v = key("t_adm_ref_id")).isEmpty()) s.setAdministrationReference(v);
    if (!(v = key("t_freq_assgn")).isEmpty()) s.setFrequency(mConvert::LeadingNumber(v));
    if (!(v = key("t_trg_freq_assgn")).isEmpty())
        AppendComment(s, QStringLiteral(", "),
                      "target frequency: " + mConvert::FormatNumber(mConvert::LeadingNumber(v), u"0.000") +
                          " MHz");
    // The value is fetched without the placeholder filter, so the test follows here. The
    // placeholder contains none of the letters K, M or G and comes back from the scaling
    // unchanged.
    v = GetENoticeScaledValue(line, QStringLiteral("t_bdwdth"));
    if (!v.isEmpty() && v != kPlaceholder) s.setBandwidth(mConvert::LeadingNumber(v));
    if (!(v = key("t_ctry")).isEmpty()) s.setCountry(v);
    // Within "<RX_STATION>" the same keys describe the receiving station; taking them over would
    // overwrite the transmitter's name and position.
    if (!m_ReceivingStation) {
        if (!(v = key("t_site_name")).isEmpty()) s.setSiteName(v);
        if (!(v = key("t_long")).isEmpty()) s.setLongitude(ReadLongitude(v));
        if (!(v = key("t_lat")).isEmpty()) s.setLatitude(ReadLatitude(v));
    }
    if (!(v = key("t_trg_long")).isEmpty())
        AppendComment(s, QStringLiteral(", "),
                      "target longitude: " + cBCStation::LongitudeToString(ReadLongitude(v), false));
    if (!(v = key("t_trg_lat")).isEmpty())
        AppendComment(s, QStringLiteral(", "),
                      "target latitude: " + cBCStation::LatitudeToString(ReadLatitude(v), false));
    if (!(v = key("t_polar")).isEmpty()) {
        const QString letter = v.toUpper();
        if (letter == u"H")
            s.setPolarisation(bcpHorizontal);
        else if (letter == u"V")
            s.setPolarisation(bcpVertical);
        else if (letter == u"M")
            s.setPolarisation(bcpMixed);
    }
    // The file gives powers relative to 1 W, the record relative to 1 kW, which is 30 dB apart: 47
    // dBW is stored as 17. Writer::Notice adds the 30 back.
    if (!(v = key("t_erp_h_dbw")).isEmpty()) s.setERPH(mConvert::LeadingNumber(v) - 30);
    if (!(v = key("t_erp_v_dbw")).isEmpty()) s.setERPV(mConvert::LeadingNumber(v) - 30);
    if (!(v = key("t_pwr_dbw")).isEmpty()) s.setTotalERP(mConvert::LeadingNumber(v) - 30);
    // The written key and the older spelling name the same field.
    if (!(v = key("t_tran_sys")).isEmpty()) s.setModulationSystem(v);
    if (!(v = key("t_trans_sys")).isEmpty()) s.setModulationSystem(v);
    if (!(v = key("t_hgt_agl")).isEmpty()) s.setAntennaHeight(mConvert::LeadingNumber(v));
    if (!(v = key("t_site_alt")).isEmpty()) s.setSiteAltitude(mConvert::LeadingNumber(v));
    if (!(v = key("t_eff_hgt_max")).isEmpty()) s.setEffHgtMax(mConvert::LeadingNumber(v));
    // Remarks are added to the comments, not set, so that target values already noted there and
    // earlier "t_remarks" lines survive.
    if (!(v = key("t_remarks")).isEmpty()) s.setComments(s.Comments() + u' ' + Unescape(v));
    if (!(v = key("t_d_inuse")).isEmpty()) s.setInUseDate(ENoticeDateText(v));
    if (!(v = key("t_emi_cls")).isEmpty()) s.setEmissionDesignator(v);
    if (!(v = key("t_azm_max_e")).isEmpty()) s.setAntennaAzimuth(mConvert::LeadingNumber(v));
    if (!(v = key("elev")).isEmpty()) s.setAntennaElevation(mConvert::LeadingNumber(v));
    v = GetENoticeScaledValue(line, QStringLiteral("t_bmwdth"));
    if (!v.isEmpty() && v != kPlaceholder) s.setAntennaBeamWidth(mConvert::LeadingNumber(v));
    if (!(v = key("t_gain_max")).isEmpty()) s.setAntennaGain(mConvert::LeadingNumber(v));
    if (!(v = key("t_stn_cls")).isEmpty()) s.setStationClass(v);
    if (!(v = key("t_sfn_id")).isEmpty()) s.setSFNID(v);
    if (!(v = key("t_associated_adm_allot_id")).isEmpty()) s.setAllotmentID(v);
}

void Reader::PerBearing(const QString& line) {
    // Tested against its own switches and not against the notice, so these lines are also read
    // outside one and then go to the record last started.
    if (!m_HorizontalPattern && !m_VerticalPattern && !m_Heights) return;
    // Splits a line such as "t_attn@azm120 = 3.5" into element 12 and value 3.5. A line with
    // another key, no bearing, no value or a bearing out of range yields nothing and is passed
    // over without a warning.
    const auto element = [&line](const QString& key) -> std::optional<std::pair<int, double>> {
        const QString bearing = GetENoticeAzimuth(line, key);
        const QString value = Value(line, key);
        if (bearing.isEmpty() || value.isEmpty()) return std::nullopt;
        const std::optional<int> index = BearingIndex(bearing);
        if (!index) return std::nullopt;
        return std::pair{*index, mConvert::LeadingNumber(value)};
    };
    if (m_HorizontalPattern || m_VerticalPattern) {
        if (const auto e = element(QStringLiteral("t_attn@azm"))) {
            if (!m_Station) throw NoCurrentRecord();
            if (m_HorizontalPattern) m_Station->setHRPH(e->first, e->second);
            if (m_VerticalPattern) m_Station->setHRPV(e->first, e->second);
        }
    }
    if (m_Heights) {
        if (const auto e = element(QStringLiteral("t_eff_hgt@azm"))) {
            if (!m_Station) throw NoCurrentRecord();
            m_Station->setEffHgt(e->first, e->second);
        }
    }
}

void Reader::Coordination(const QString& line) {
    const QString administration = Value(line, QStringLiteral("t_adm"));
    if (administration.isEmpty()) return;
    if (!m_Station) throw NoCurrentRecord();
    cCoordinatedCountries& countries = m_Station->CoordinatedCountries();
    // The administration is the key in the collection, so a second entry of the same name cannot
    // be added. The whole notice is skipped for it later, and a reason found earlier is kept.
    if (countries.InCollection(administration)) {
        if (m_SkipReason.isEmpty())
            m_SkipReason = QStringLiteral("administration ") + administration +
                           QStringLiteral(" named twice in the coordination section");
        return;
    }
    auto country = std::make_shared<cCoordinatedCountry>();
    country->setCountry(administration);
    countries.Add(country, administration);
}

// --- Writer ---

// A record's date as "YYYY-MM-DD"; empty when it holds none (a stored text
// that is no date is named in a warning).
QString IsoDate(const cBCStation& s, mDataAdapters::RecordDate which) {
    const QDate date = mDataAdapters::ExportedDate(s, which);
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

// The texts for one status. An empty Plan leaves "t_plan" out of the notice, while "t_fragment" is
// written in any case.
struct NoticeKind {
    const char* Action;
    const char* Fragment;
    const char* Plan;
};

// Notice type T01 throughout; action, fragment and plan by status.
NoticeKind KindOf(const cBCStation& s) {
    // Reader::NoticeKeys maps the actions back, so these four statuses survive an export and
    // import. A record of any other status goes out as ADD and comes back as published.
    switch (s.AssignmentStatus()) {
    case basSuppressed:
        return {"SUPPRESS", "GE84", ""};
    case basRecorded:
        return {"PARTB", "", "GE84"};
    case basNotified:
        return {"CONFORM", "NTFD_RR", "GE84"};
    case basPublished:
        // A published record that names a plan master record changes that entry; without one it is
        // a new entry.
        if (!s.FrequencyPlanMasterRecord().isEmpty()) return {"MODIFY", "GE84", ""};
        return {"ADD", "GE84", ""};
    default:
        // Any other status proposes a new plan entry.
        return {"ADD", "GE84", ""};
    }
}

bool IsNoticeRecord(const cBCStation& s) {
    // Both band edges belong to the range, so 87.5 and 108 MHz are exported.
    return s.Selected() && s.RecordType() == srtInternational && s.Frequency() >= 87.5 &&
           s.Frequency() <= 108;
}

// Why a checked record is no T01 notice.
QString NotNoticeReason(const cBCStation& s) {
    // Meant for selected records that IsNoticeRecord refused: when the type is right, only the
    // frequency can be the reason. A record that fails on both is reported for its type.
    if (s.RecordType() != srtInternational) return QStringLiteral("not an international assignment");
    return QStringLiteral("frequency outside 87.5 - 108 MHz");
}

class Writer {
public:
    explicit Writer(cExportFrame& frame) : m_Frame(frame) {}

    // Lines end with CR LF, set here for the whole file.
    void Line(const QString& text) { m_Frame.WriteText(text + QStringLiteral("\r\n")); }
    void Key(const char* key, const QString& value) {
        Line(QString::fromLatin1(key) + QStringLiteral(" = ") + value);
    }
    // A number in its general form; an unset value leaves the key out.
    void Number(const char* key, double value) {
        if (Known(value)) Key(key, mConvert::GeneralNumber(value));
    }
    void Notice(cBCStation& s);

private:
    void Pattern(const char* tag, const cBCStation& s, bool vertical);

    cExportFrame& m_Frame;
};

// Takes the record as changeable because the greatest effective height may be recomputed in it
// before it is written.
void Writer::Notice(cBCStation& s) {
    m_Frame.Step(170);
    // Stands before "<NOTICE>" and does not begin with "<", so the reader passes over it.
    Line(QStringLiteral("##ID:") + QString::number(s.GetIDFromKey()) + QStringLiteral("##"));
    Line(QStringLiteral("<NOTICE>"));
    const NoticeKind kind = KindOf(s);
    const QString action = QString::fromLatin1(kind.Action);
    const bool modify = action == u"MODIFY";

    m_Frame.Step(330);
    Key("t_notice_type", QStringLiteral("T01"));
    const QString entryDate = IsoDate(s, mDataAdapters::RecordDate::Entry);
    if (!entryDate.isEmpty()) Key("t_d_adm_ntc", entryDate);
    Key("t_fragment", QString::fromLatin1(kind.Fragment));
    if (*kind.Plan) Key("t_plan", QString::fromLatin1(kind.Plan));
    Key("t_action", action);
    Key("t_addr_code", QStringLiteral("A"));
    // The record has no field for the values written as placeholders here and below; they are to
    // be completed in the file.
    if (action == u"CONFORM") Key("t_plan_adm_ref_id", kPlaceholder);
    if (modify) Key("t_trg_adm_ref_id", kPlaceholder);
    m_Frame.Step(340);
    if (!s.AdministrationReference().isEmpty()) Key("t_adm_ref_id", s.AdministrationReference());
    m_Frame.Step(350);
    // Must run before "t_eff_hgt_max" is written, so that the maximum agrees with the heights
    // listed further down.
    if (s.ContainsEffHgtArray()) s.ComputeEffHgtMax();
    m_Frame.Step(360);
    Key("t_freq_assgn", mConvert::FormatNumber(s.Frequency(), u"0.0"));
    if (modify) Key("t_trg_freq_assgn", kPlaceholder);
    Number("t_bdwdth", s.Bandwidth());
    Key("t_ctry", s.Country());
    Key("t_site_name", s.SiteName());
    // An unset position has no key: -9999 would read back as a place.
    if (Known(s.Longitude()) && Known(s.Latitude())) {
        Key("t_long", s.GetItuLongitudeString());
        Key("t_lat", s.GetItuLatitudeString());
    }
    if (modify) {
        Key("t_trg_long", kPlaceholder);
        Key("t_trg_lat", kPlaceholder);
    }
    Key("t_polar", s.PolarisationToChar());
    // The test has to be made before the shift: an unset value plus 30 lies above UnsetValue and
    // would pass the test in Number, putting a false power into the file.
    if (Known(s.ERPH())) Number("t_erp_h_dbw", s.ERPH() + 30);
    if (Known(s.ERPV())) Number("t_erp_v_dbw", s.ERPV() + 30);
    Key("t_ant_dir", s.IsDirectional() ? QStringLiteral("D") : QStringLiteral("ND"));
    Key("t_tran_sys", s.ModulationSystem());
    Number("t_hgt_agl", s.AntennaHeight());
    Number("t_site_alt", s.SiteAltitude());
    Number("t_eff_hgt_max", s.EffHgtMax());
    m_Frame.Step(370);
    // The escaping is undone by Unescape on import.
    if (!s.Comments().isEmpty()) Key("t_remarks", mString::XmlEscape(s.Comments()).trimmed());
    const QString inUseDate = IsoDate(s, mDataAdapters::RecordDate::InUse);
    if (!inUseDate.isEmpty()) Key("t_d_inuse", inUseDate);

    m_Frame.Step(380);
    const cCoordinatedCountries& countries = s.CoordinatedCountries();
    if (countries.Count() > 0) {
        Line(QStringLiteral("<COORD>"));
        for (const cCoordinatedCountry& country : countries)
            Key("t_adm", country.Country());
        Line(QStringLiteral("</COORD>"));
    }

    m_Frame.Step(480);
    if (s.ContainsEffHgtArray()) {
        Line(QStringLiteral("<ANT_HGT>"));
        for (int i = 0; i < 36; ++i) {
            const double height = s.EffHgt(i);
            // Bearings without a height are left out. The key carries ten times the index, which
            // BearingIndex divides back: element 12 is written as "@azm120".
            if (Known(height))
                Line(QStringLiteral("t_eff_hgt@azm") + QString::number(10 * i) + QStringLiteral(" = ") +
                     mConvert::FormatNumber(height, u"0"));
        }
        Line(QStringLiteral("</ANT_HGT>"));
    }

    m_Frame.Step(580);
    if (s.IsDirectional()) {
        const int p = s.Polarisation();
        // Mixed polarisation writes both sections, the vertical one first; a single polarisation
        // writes only its own.
        if (p == bcpVertical || p == bcpMixed) Pattern("ANT_DIAGR_V", s, true);
        if (p == bcpHorizontal || p == bcpMixed) Pattern("ANT_DIAGR_H", s, false);
    }

    m_Frame.Step(800);
    Line(QStringLiteral("</NOTICE>"));
    // Counted after the closing tag, so that the number in the tail covers only notices written to
    // their end.
    m_Frame.CountWritten();
}

void Writer::Pattern(const char* tag, const cBCStation& s, bool vertical) {
    const QString name = QString::fromLatin1(tag);
    Line(u'<' + name + u'>');
    for (int i = 0; i < 36; ++i) {
        const double value = vertical ? s.HRPV(i) : s.HRPH(i);
        Line(QStringLiteral("t_attn@azm") + QString::number(10 * i) + QStringLiteral(" = ") +
             mConvert::FormatNumber(value, u"0.0"));
    }
    Line(QStringLiteral("</") + name + u'>');
}

} // namespace

bool ImportENoticeFile(const QString& path) {
    cImportFrame frame(QStringLiteral("ITU eNotice file"), path, sdsENotice, true);
    return frame.Run([](cImportFrame& f) {
        // The whole file is decoded and split up front; the numbers passed on to the reader start
        // at 1 and are the ones named in skip warnings.
        const QStringList lines = mDataAdapters::TextLines(mConvert::FromWindows1252(f.ReadFile()));
        // The first line is read before any test for the end of the file.
        if (lines.isEmpty()) throw AppError(62, QStringLiteral("Input past end of file"));
        Reader reader(f);
        qint64 number = 0;
        for (const QString& line : lines)
            reader.Line(line, ++number);
        // Without this call a last notice that lacks its closing tag would be dropped without a
        // warning.
        reader.EndOfFile();
    });
}

bool ExportENoticeFile(const QString& path, const QString& administration, const QString& email) {
    // The time is taken once and passed in, so the "##on:" line and the sending date in the head
    // come from the same moment.
    return WriteENoticeFile(path, administration, email, QDateTime::currentDateTime());
}

bool WriteENoticeFile(const QString& path, const QString& administration, const QString& email,
                      const QDateTime& now) {
    cExportFrame frame(path);
    return frame.Run([&](cExportFrame& f) {
        Writer w(f);
        f.Step(20);
        f.Open();
        f.Step(80);
        w.Line(QStringLiteral("##Created from: ") + ApplicationTitle + u' ' + VersionText() +
               QStringLiteral("##"));
        w.Line(QStringLiteral("##using: ") +
               (g_Filename.isEmpty() ? QString() : mFile::GetFileName(g_Filename)) + QStringLiteral("##"));
        w.Line(QStringLiteral("##by: ") + g_CurrentUser + QStringLiteral("##"));
        w.Line(QStringLiteral("##on: ") + mDataAdapters::DateTimeText(now) + QStringLiteral("##"));
        f.Step(100);
        w.Line(QStringLiteral("<HEAD>"));
        w.Key("t_d_sent", now.date().toString(QStringLiteral("yyyy-MM-dd")));
        w.Key("t_adm", administration);
        w.Key("t_email_addr", email);
        w.Line(QStringLiteral("</HEAD>"));

        f.Step(120);
        if (!g_BCStations) throw NoCurrentRecord();
        // Records are addressed by position from 1 up to and including the count.
        const qint32 count = g_BCStations->Count();
        for (qint32 position = 1; position <= count; ++position) {
            // Notice leaves the step at 800, so it is set back for each record.
            f.Step(120);
            cBCStation& station = g_BCStations->Item(position);
            if (IsNoticeRecord(station))
                w.Notice(station);
            else if (station.Selected())
                f.SkipRecord(station, NotNoticeReason(station));
        }

        f.Step(850);
        w.Line(QStringLiteral("<TAIL>"));
        w.Key("t_num_notices", QString::number(f.WrittenCount()));
        w.Line(QStringLiteral("</TAIL>"));
        f.Step(870);
    });
}

QString GetENoticeValue(const QString& line, const QString& key) {
    const QString t = line.trimmed();
    // The key is compared as a prefix, ignoring case. That lets "t_attn@azm" match "t_attn@azm120
    // = 3.5", but a shorter key also matches a longer one: "t_adm" matches a "t_adm_ref_id" line.
    if (!t.startsWith(key, Qt::CaseInsensitive)) return QString();
    // The value starts after the first equals sign behind the key, so further equals signs remain
    // part of it.
    const qsizetype equals = t.indexOf(u'=', key.size());
    if (equals < 0) return QString();
    return t.mid(equals + 1).trimmed();
}

QString GetENoticeAzimuth(const QString& line, const QString& key) {
    const QString t = line.trimmed();
    if (!t.startsWith(key, Qt::CaseInsensitive)) return QString();
    const qsizetype equals = t.indexOf(u'=', key.size());
    const qsizetype at = t.indexOf(QLatin1StringView("@azm"), 0, Qt::CaseInsensitive);
    // The marker must stand before the equals sign and must not open the line; an "@azm" within
    // the value does not count.
    if (equals < 0 || at <= 0 || at >= equals) return QString();
    // Takes what lies between the four characters of "@azm" and the equals sign: "t_attn@azm120 =
    // 3.5" gives "120".
    return t.mid(at + 4, equals - at - 4).trimmed();
}

QString GetENoticeScaledValue(const QString& line, const QString& key) {
    const QString value = GetENoticeValue(line, key);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar letter = value.at(i).toUpper();
        // The first of these letters stands in place of the decimal point and sets the scale, with
        // K as the unit: "180K5" becomes "180.5", and "1M5" becomes 1.5 times 1000, so "1500". A
        // value without such a letter is returned unchanged.
        if (letter != u'K' && letter != u'M' && letter != u'G') continue;
        QString number = value;
        number.replace(i, 1, u'.');
        if (letter == u'K') return number;
        const double factor = letter == u'M' ? 1e3 : 1e6;
        return mConvert::GeneralNumber(mConvert::LeadingNumber(number) * factor);
    }
    return value;
}

void ApplyReferenceAntennaPattern(cBCStation& station) {
    const double gain = station.AntennaGain();
    // All 36 values are collected before the first is stored, so a missing envelope or a failure
    // on the way leaves the station's patterns untouched.
    std::array<double, 36> attenuation{};
    for (int i = 0; i < 36; ++i) {
        // The main beam points to bearing 0.
        const double phi = i <= 17 ? 10.0 * i : 360.0 - 10.0 * i;
        const std::optional<double> envelope =
            mItuEnvelope::F699Envelope(gain, station.AntennaBeamWidth(), station.Frequency(), phi);
        if (!envelope) return;
        // The envelope is a gain, while the record holds attenuation below the maximum, hence the
        // difference.
        attenuation[std::size_t(i)] = gain - *envelope;
    }
    const int p = station.Polarisation();
    for (int i = 0; i < 36; ++i) {
        if (p == bcpHorizontal || p == bcpMixed) station.setHRPH(i, attenuation[std::size_t(i)]);
        if (p == bcpVertical || p == bcpMixed) station.setHRPV(i, attenuation[std::size_t(i)]);
    }
}

QString ENoticeDateText(const QString& value) {
    const QString t = value.trimmed();
    // The year-first form is tried first, with one or two digits for month and day, then the
    // general date parser and last the form with points, such as "5.3.2024". The first form that
    // gives a valid date decides.
    QDate date = QDate::fromString(t, QStringLiteral("yyyy-M-d"));
    if (!date.isValid()) date = mConvert::ParseDateText(t);
    if (!date.isValid()) date = QDate::fromString(t, QStringLiteral("d.M.yyyy"));
    return mConvert::DateText(date);
}

} // namespace mENoticeFiles
