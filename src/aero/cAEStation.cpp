/*
 * Turns an aeronautical station into one comma-separated line and back, compares stations,
 * measures the distance to a broadcasting station and formats positions for display.
 * StationToString writes either the column tags or the values, and StringToStation assigns each
 * field by the tag at the same index of the headers it is given, so columns may come in another
 * order. Reading stops silently at the first bad field. The distance rests on Cartesian
 * coordinates that are worked out anew for both stations at each call, and the position texts
 * share one rounding to whole seconds.
 */
#include "aero/cAEStation.h"

#include "model/cBCStation.h"
#include "model/mConvert.h"
#include "model/mCoordinates.h"
#include "model/mString.h"
#include "platform/AppError.h"

#include <array>
#include <cmath>

namespace {

using mCoordinates::kEarthRadius;
// Used for writing and for reading; a date in another form ends the reading of its line.
constexpr const char* kDateTimeFormat = "dd/MM/yyyy HH:mm:ss";

// The order must match the values in StationToString, and the spelling the comparisons in
// StringToStation. LAM carries the latitude and PHI the longitude, the reverse of the names phi
// and lambda in ComputeCartesianCoordinates.
constexpr std::array<const char*, 16> kTags = {"KEY", "UID", "NME", "FRQ", "LAM", "PHI", "ALT", "AZI",
                                               "ADM", "OPR", "TYP", "DBS", "IMP", "LMD", "LMB", "AUX"};

// A text value in double quotes; a double quote inside becomes two
// apostrophes so that the quotes of the line stay balanced.
QString Quoted(const QString& text) {
    // StringToStation turns the two apostrophes back into a double quote.
    QString out = text;
    out.replace(u'"', QStringLiteral("''"));
    return u'"' + out + u'"';
}

// The fields of a line: commas outside quotes separate them, the quotes are
// dropped, and a comma at the very end opens no further field.
QStringList SplitFields(const QString& line) {
    QStringList fields;
    QString field;
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            inQuotes = !inQuotes;
        } else if (c == u',' && !inQuotes) {
            fields << field;
            field.clear();
            continue;
        } else {
            field += c;
        }
        // The last character closes the last field. A line from StationToString ends in a quote,
        // so an empty AUX still counts as a field; a line ending in a comma leaves the loop body
        // earlier and adds nothing more.
        if (i == line.size() - 1) fields << field;
    }
    return fields;
}

// Thrown by the field readers to end a line early and caught in StringToStation; it carries no
// data because nothing is reported.
struct StopParse {};

double Number(const QString& text) {
    if (!mConvert::IsNumeric(text)) throw StopParse();
    return mConvert::LeadingNumber(text);
}

// Halves go to the even number, so "2.5" gives 2 and "3.5" gives 4. A failing conversion becomes a
// StopParse, as StringToStation catches nothing else.
int Whole(const QString& text) {
    try {
        return mConvert::ToLong(mConvert::RoundHalfEven(Number(text)));
    } catch (const AppError&) {
        throw StopParse();
    }
}

struct Dms {
    int degrees;
    int minutes;
    int seconds;
};

// Degrees, minutes and seconds of |value| to the nearest second.
Dms ToDms(double value) {
    // Adds half a second before the split, so that rounding down gives the nearest second and
    // carries upwards: 51.99999 becomes 52.00013 and gives 52, 0, 0 rather than 60 seconds. The
    // sign is lost here, so callers take it from the original value.
    const double a = std::fabs(value) + 1.0 / 7200.0;
    const double d = std::floor(a);
    const double m = std::floor((a - d) * 60.0);
    const double s = std::floor((a - d - m / 60.0) * 3600.0);
    return {int(d), int(m), int(s)};
}

// Zero-padded without separators: 3 degrees, 5 minutes, 7 seconds with 3 degree digits give
// "0030507".
QString DmsText(const Dms& v, int degreeDigits) {
    return QStringLiteral("%1%2%3")
        .arg(v.degrees, degreeDigits, 10, QChar(u'0'))
        .arg(v.minutes, 2, 10, QChar(u'0'))
        .arg(v.seconds, 2, 10, QChar(u'0'));
}

} // namespace

QString cAEStation::StationToString(bool bReturnColumnHeaders) const {
    QStringList columns;
    if (bReturnColumnHeaders) {
        for (const char* tag : kTags)
            columns << QLatin1String(tag);
        return columns.join(u',');
    }
    // An invalid date is written as an empty field, which StringToStation reads back as an invalid
    // date.
    const QString date = m_LastModifiedDate.isValid()
                             ? m_LastModifiedDate.toString(QLatin1String(kDateTimeFormat))
                             : QString();
    // Keep this order in step with kTags. Text values are quoted because they may hold commas;
    // numbers and the date are not.
    columns << Quoted(m_Key) << Quoted(m_UUID) << Quoted(m_SiteName) << mConvert::GeneralNumber(m_Frequency)
            << mConvert::GeneralNumber(m_Latitude) << mConvert::GeneralNumber(m_Longitude)
            << mConvert::GeneralNumber(m_SiteAltitude) << mConvert::GeneralNumber(m_Azimuth)
            << Quoted(m_Administration) << QString::number(m_Operational) << QString::number(m_RecordType)
            << QString::number(m_Source) << Quoted(m_ImportSource) << date << Quoted(m_LastModifiedBy)
            << Quoted(m_AuxiliaryString);
    return columns.join(u',');
}

// The position is not looked at; only a positive frequency and a key are required.
bool cAEStation::Validate() const {
    return m_Frequency > 0 && !m_Key.isEmpty();
}

// Changes the station in place: members whose tag is absent, or comes after the field that stopped
// the reading, keep their former values. An unknown tag is skipped.
void cAEStation::StringToStation(const QString& sStation, const QStringList& ColumnHeaders) {
    const QStringList fields = SplitFields(sStation);
    try {
        for (qsizetype k = 0; k < fields.size(); ++k) {
            // Guards the index into ColumnHeaders; the fields already matched to a tag stay
            // assigned.
            if (k >= ColumnHeaders.size()) throw StopParse();
            QString f = fields[k];
            f.replace(QStringLiteral("''"), QStringLiteral("\""));
            const QString& tag = ColumnHeaders[k];
            if (tag == u"KEY")
                m_Key = f;
            else if (tag == u"UID")
                m_UUID = f;
            else if (tag == u"NME")
                m_SiteName = f;
            else if (tag == u"ADM")
                m_Administration = f;
            else if (tag == u"IMP")
                m_ImportSource = f;
            else if (tag == u"LMB")
                m_LastModifiedBy = f;
            else if (tag == u"AUX")
                m_AuxiliaryString = f;
            else if (tag == u"FRQ")
                m_Frequency = Number(f);
            else if (tag == u"LAM")
                m_Latitude = Number(f);
            else if (tag == u"PHI")
                m_Longitude = Number(f);
            else if (tag == u"ALT" || tag == u"AZI") {
                // Unlike the other numbers, a blank or non-numeric altitude or azimuth does not
                // stop the line; the member keeps its value.
                if (!f.trimmed().isEmpty() && mConvert::IsNumeric(f))
                    (tag == u"ALT" ? m_SiteAltitude : m_Azimuth) = mConvert::LeadingNumber(f);
            } else if (tag == u"OPR")
                m_Operational = Whole(f);
            else if (tag == u"TYP")
                m_RecordType = Whole(f);
            else if (tag == u"DBS")
                m_Source = Whole(f);
            else if (tag == u"LMD") {
                // Blank clears the date, whereas text that does not parse ends the reading.
                if (f.trimmed().isEmpty()) {
                    m_LastModifiedDate = QDateTime();
                } else {
                    const QDateTime date = QDateTime::fromString(f.trimmed(), QLatin1String(kDateTimeFormat));
                    if (!date.isValid()) throw StopParse();
                    m_LastModifiedDate = date;
                }
            }
        }
    } catch (const StopParse&) {
    }
}

bool cAEStation::Compare(const cAEStation& Station, bool StrictCompare) const {
    // Comparing as float ignores differences below single precision: 51.5 and 51.5000001 count as
    // equal.
    auto same = [](double a, double b) { return float(a) == float(b); };
    if (!same(m_SiteAltitude, Station.m_SiteAltitude) || !same(m_Frequency, Station.m_Frequency) ||
        !same(m_Latitude, Station.m_Latitude) || !same(m_Longitude, Station.m_Longitude) ||
        !same(m_Azimuth, Station.m_Azimuth))
        return false;
    if (!StrictCompare) return true;
    // Key, UUID, source and modification details are left out even of the strict comparison.
    return m_Administration == Station.m_Administration && m_SiteName == Station.m_SiteName &&
           m_AuxiliaryString == Station.m_AuxiliaryString && m_Operational == Station.m_Operational &&
           m_RecordType == Station.m_RecordType;
}

qint32 cAEStation::GetIDFromKey() const {
    // The first three characters are skipped as a prefix, so "ILS42" gives 42. A shorter key
    // fails, while a rest that is not a number gives 0.
    if (m_Key.size() < 3) throw AppError::InvalidArgument();
    const QString rest = m_Key.mid(3);
    if (!mConvert::IsNumeric(rest)) return 0;
    return mConvert::ToLong(mConvert::RoundHalfEven(mConvert::LeadingNumber(rest)));
}

QString cAEStation::TypeToString(int index) const {
    // A negative index asks for the station's own type; an unknown type gives an empty text.
    switch (index < 0 ? m_RecordType : index) {
    case TypeILS:
        return QStringLiteral("ILS");
    case TypeVOR:
        return QStringLiteral("VOR");
    default:
        return QString();
    }
}

QString cAEStation::GetDataSourceString(int index) const {
    // A negative index selects the station's own source, so "Undefined" can only come from
    // m_Source.
    const int source = index < 0 ? m_Source : index;
    if (source == -1) return QStringLiteral("Undefined");
    if (source == 4) return QStringLiteral("LEGBAC ASCII");
    return QStringLiteral("Unrecognised (%1)").arg(source);
}

// Gives the straight line through the globe, not the way along the surface, in the unit of
// kEarthRadius: a quarter of the way round gives 1.414 radii instead of 1.571. Both stations have
// their stored coordinates overwritten, hence the non-const parameter.
double cAEStation::ComputeBCSeparation(cBCStation& OtherStation) {
    ComputeCartesianCoordinates(kEarthRadius);
    OtherStation.ComputeCartesianCoordinates(kEarthRadius);
    const double dx = m_X - OtherStation.x();
    const double dy = m_Y - OtherStation.Y();
    const double dz = m_Z - OtherStation.Z();
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The z axis points to the north pole and the x axis to latitude 0, longitude 0; latitude 0,
// longitude 90 lies on the y axis. Site altitude does not enter. The results do not follow a later
// change of position until this is called again.
void cAEStation::ComputeCartesianCoordinates(double EarthRadius) {
    const double phi = mCoordinates::DegToRad(m_Latitude);
    const double lambda = mCoordinates::DegToRad(m_Longitude);
    m_X = EarthRadius * std::cos(phi) * std::cos(lambda);
    m_Y = EarthRadius * std::cos(phi) * std::sin(lambda);
    m_Z = EarthRadius * std::sin(phi);
}

void cAEStation::CreateUUID() {
    m_UUID = mString::NewUUIDString(QStringLiteral("{}-"));
}

QString cAEStation::AssignmentInfoToString(bool /*ShowAsdBW*/) const {
    QString text = m_SiteName + u' ' + TypeToString(-1);
    // An azimuth at or below UnsetValue is left out; 270 on an ILS adds "@ 270°" straight after
    // the type.
    if (m_Azimuth > UnsetValue) text += QStringLiteral("@ ") + mConvert::FormatNumber(m_Azimuth, u"0") + u'°';
    text +=
        QStringLiteral(" - ") + mConvert::FormatNumber(m_Frequency, u"0.000", true) + QStringLiteral("MHz");
    return text;
}

QString cAEStation::LatitudeToString(double Latitude) {
    // Zero counts as south, and as west in LongitudeToString, whereas the ITU forms below give it
    // a plus. 51.5 gives "513000N".
    return DmsText(ToDms(Latitude), 2) + (Latitude > 0 ? u'N' : u'S');
}

QString cAEStation::LongitudeToString(double Longitude) {
    return DmsText(ToDms(Longitude), 3) + (Longitude > 0 ? u'E' : u'W');
}

QString cAEStation::GetItuLatitudeString() const {
    return (m_Latitude >= 0 ? u'+' : u'-') + DmsText(ToDms(m_Latitude), 2);
}

QString cAEStation::GetItuLongitudeString() const {
    // The sign comes from the member because ToDms drops it: -0.125 gives "-0000730".
    return (m_Longitude >= 0 ? u'+' : u'-') + DmsText(ToDms(m_Longitude), 3);
}
