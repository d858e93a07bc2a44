/*
 * Reads the rows of one table in an Access database and turns them into international station
 * records. ImportSbsDatabase opens the database inside the import frame's callback and hands the
 * rows that pass the administration filter to ReadRow, which converts, checks and adds one station
 * per row. Small helpers convert the column values and throw an AppError on Null or on a value of
 * the wrong kind, so one bad value ends the run and not just its row. Doubtful but convertible
 * values only cause warnings. The step numbers set along the way mark the place that was reached.
 */
#include "adapters/databases/mSbsDatabase.h"

#include "adapters/databases/DatabaseHelpers.h"
#include "adapters/files/cImportFrame.h"
#include "model/IMainServices.h"
#include "model/cBCStation.h"
#include "model/cCoordinatedCountries.h"
#include "model/mConvert.h"
#include "model/mGlobals.h"
#include "platform/AppError.h"
#include "platform/IUserInterface.h"
#include "platform/cConnection.h"
#include "platform/cRecordset.h"

#include <QSet>

#include <array>

namespace mSbsDatabase {

namespace {

const QString kFormatName = QStringLiteral("SBS database");

// Columns of a repeated kind: HRPH1 ... HRPH36 and the like.
template <std::size_t N> std::array<QString, N> NumberedColumns(const char* prefix) {
    // The column suffix is one above the array index: names[0] of "HRPH" is "HRPH1" and names[35]
    // is "HRPH36".
    std::array<QString, N> names;
    for (std::size_t n = 0; n < N; ++n)
        names[n] = QLatin1String(prefix) + QString::number(n + 1);
    return names;
}

bool SameText(const QString& a, QLatin1String b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A value read direct that goes into a text, a number or a sum.
const QVariant& NotNull(const QVariant& value) {
    // The result refers to the argument itself, so it must not be kept longer than the value
    // passed in.
    if (cRecordset::IsNull(value)) throw AppError::InvalidUseOfNull();
    return value;
}

// A date-time gets a fixed layout here, so its text does not depend on QVariant's own conversion.
// Null in any other type throws.
QString Text(const QVariant& value) {
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return NotNull(value).toString();
}

// A number, or a text that is a number ("." decimal sign); anything else
// does not convert.
double Number(const QVariant& value) {
    // The stored column type decides the conversion. Dates, byte arrays and other types not listed
    // fail instead of turning silently into 0.
    switch (NotNull(value).typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toDouble();
    case QMetaType::Bool:
        // True counts as -1, the number Access itself uses for Yes.
        return value.toBool() ? -1 : 0;
    case QMetaType::QString: {
        const QString text = value.toString();
        if (mConvert::IsNumeric(text)) return mConvert::LeadingNumber(text);
        throw AppError::TypeMismatch();
    }
    default:
        throw AppError::TypeMismatch();
    }
}

// A date value, or a text in ISO form; anything else does not convert.
QDate DateOf(const QVariant& value) {
    switch (NotNull(value).typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        // Only the first ten characters are tried as ISO, so "2004-05-17 00:00:00" gives 17 May
        // 2004. ParseDateText gets the whole text when that fails.
        QDate date = QDate::fromString(text.left(10), Qt::ISODate);
        if (date.isValid()) return date;
        date = mConvert::ParseDateText(text);
        if (date.isValid()) return date;
        throw AppError::TypeMismatch();
    }
    default:
        throw AppError::TypeMismatch();
    }
}

QVariant Field(const cRecordset& rs, const QString& name, const QVariant& fallback) {
    return mDataAdapters::GetFieldValue(rs, name, fallback);
}

// A power in tenths of a dBW as dBkW; unset unless above 0.
double Power(double tenthsOfDbw) {
    // 400 tenths are 40 dBW, and 40 - 30 gives 10 dBkW. An UnsetValue fallback is below 0 and so
    // comes out as UnsetValue again.
    return tenthsOfDbw > 0 ? tenthsOfDbw / 10 - 30 : UnsetValue;
}

// Degrees, minutes and seconds with the sign of the hemisphere.
double Degrees(const cRecordset& rs, const char* hemisphere, QLatin1String positive, const char* d,
               const char* m, const char* s) {
    // Any letter other than the positive one, and Null too, gives a negative result. 1 degree 30
    // minutes 36 seconds with "W" becomes -(1 + 0.5 + 0.01) = -1.51. Null seconds count as 0,
    // while Null degrees or minutes throw.
    const QVariant side = rs.Value(QLatin1String(hemisphere));
    const double sign = !cRecordset::IsNull(side) && SameText(Text(side), positive) ? 1 : -1;
    const double degrees = Number(rs.Value(QLatin1String(d)));
    const double minutes = Number(rs.Value(QLatin1String(m)));
    const double seconds = Number(Field(rs, QLatin1String(s), 0));
    return sign * (degrees + minutes / 60 + seconds / 3600);
}

// The rows of the filter's administrations, or all rows when it is off.
class AdministrationFilter {
public:
    AdministrationFilter() {
        // Only the first entry decides whether the filter is on: an empty list, an empty first
        // entry or "*" lets all rows through.
        if (g_CountryFilter.isEmpty()) return;
        const QString& first = g_CountryFilter.first();
        if (first.isEmpty() || first == u'*') return;
        m_Active = true;
        for (const QString& code : std::as_const(g_CountryFilter))
            m_Codes.insert(code.toCaseFolded());
    }
    // Codes are folded to one case here and in the constructor, so the lookup ignores letter case.
    // With the filter on, a row whose ADMIN is Null is left out.
    bool Passes(const cRecordset& rs) const {
        if (!m_Active) return true;
        const QVariant admin = rs.Value(QStringLiteral("ADMIN"));
        return !cRecordset::IsNull(admin) && m_Codes.contains(Text(admin).toCaseFolded());
    }

private:
    bool m_Active = false;
    QSet<QString> m_Codes;
};

// Built once per import and passed to ReadRow for all rows, so the 117 column names are not put
// together again for each row.
struct Columns {
    std::array<QString, 36> hrph = NumberedColumns<36>("HRPH");
    std::array<QString, 36> vrph = NumberedColumns<36>("VRPH");
    std::array<QString, 36> efh = NumberedColumns<36>("EFH");
    std::array<QString, 9> coord = NumberedColumns<9>("COORD");
};

// Converts the current row and adds it to the frame. The patterns and powers are read before the
// checks that compare them, and the station is added last, when it is complete.
void ReadRow(cImportFrame& f, const cRecordset& rs, const Columns& columns) {
    f.Step(60);
    auto station = f.NewStation();
    cBCStation& s = *station;
    f.ShowProgress(f.ValidCount() + 1);

    f.Step(70);
    const QString code = Text(Field(rs, QStringLiteral("CODE"), QString()));
    const QString name = Text(rs.Value(QStringLiteral("STATION")));
    const double frequency = Number(Field(rs, QStringLiteral("FREQ"), 0)) / 1000;
    // The stored value is divided by 1000, so 98500 becomes 98.5. Rows with 0, a negative value or
    // Null in FREQ are dropped here without a message. STATION is read before this test, so Null
    // there ends the import even for such a row.
    if (!(frequency > 0)) return;
    // Used for the checks made before the site name and frequency are set on the station, which is
    // why both are passed explicitly. Later warnings go through f.Warn with the station itself.
    const auto warn = [&](const QString& text) {
        MainServices().AddRecordMessage(true, g_NextIndex, text, name, frequency);
    };

    f.Step(80);
    // Null counts as 0 in all three sets of 36 values. They must be in place before HasHHRP and
    // HasVHRP are asked below.
    for (int i = 0; i < 36; ++i)
        s.setHRPH(i, Number(Field(rs, columns.hrph[i], 0)));
    for (int i = 0; i < 36; ++i)
        s.setHRPV(i, Number(Field(rs, columns.vrph[i], 0)));
    for (int i = 0; i < 36; ++i)
        s.setEffHgt(i, Number(Field(rs, columns.efh[i], 0)));

    f.Step(90);
    const QVariant pol = rs.Value(QStringLiteral("POL"));
    // Null or an unknown letter leaves bcpNone, for which the polarisation checks below raise no
    // warning.
    int polarisation = bcpNone;
    if (!cRecordset::IsNull(pol)) {
        const QString letter = Text(pol);
        if (SameText(letter, QLatin1String("M")))
            polarisation = bcpMixed;
        else if (SameText(letter, QLatin1String("V")))
            polarisation = bcpVertical;
        else if (SameText(letter, QLatin1String("H")))
            polarisation = bcpHorizontal;
    }

    f.Step(100);
    const double totalERP = Power(Number(Field(rs, QStringLiteral("TPWR"), UnsetValue)));
    const double erpH = Power(Number(Field(rs, QStringLiteral("HPWR"), UnsetValue)));
    const double erpV = Power(Number(Field(rs, QStringLiteral("VPWR"), UnsetValue)));
    const qint32 apertures = mConvert::ToLong(Number(Field(rs, QStringLiteral("MAXAP"), 0)));

    f.Step(110);
    const bool knownH = erpH > UnsetValue;
    const bool knownV = erpV > UnsetValue;
    // Mixed needs both powers, while a single polarisation must not have a power in the other
    // plane. "V" with only HPWR filled is reported; "V" with neither power is not.
    if ((polarisation == bcpMixed && (!knownH || !knownV)) || (polarisation == bcpVertical && knownH) ||
        (polarisation == bcpHorizontal && knownV))
        warn(QStringLiteral("Polarisation and H/V power are suspect"));
    if ((s.HasHHRP() && polarisation == bcpVertical) || (s.HasVHRP() && polarisation == bcpHorizontal))
        warn(QStringLiteral("Polarisation and H/V radiation masks are suspect"));
    const QString status = Text(Field(rs, QStringLiteral("STATUS"), QString()));
    // Stays -1 when STATUS is neither "O" nor "U".
    int operational = -1;
    if (SameText(status, QLatin1String("O")))
        operational = tsYes;
    else if (SameText(status, QLatin1String("U")))
        operational = tsNo;
    if (SameText(code, QLatin1String("S")) && operational == tsYes)
        warn(QStringLiteral("UpdateCode and Operational flag are suspect"));

    f.Step(120);
    s.setSelected(true);
    s.setRecordType(srtInternational);
    if (SameText(code, QLatin1String("A")))
        s.setAssignmentStatus(basRecorded);
    else if (SameText(code, QLatin1String("M")))
        s.setAssignmentStatus(basPublished);
    else if (SameText(code, QLatin1String("S")))
        s.setAssignmentStatus(basSuppressed);
    else
        s.setAssignmentStatus(basUnknown);
    // ADMIN and COUNTRY are read direct, so Null in either ends the import. The same holds for
    // STHT and AEHT below.
    s.setAdministration(f.SharedText(Text(rs.Value(QStringLiteral("ADMIN")))));
    s.setCountry(f.SharedText(Text(rs.Value(QStringLiteral("COUNTRY")))));
    if (s.Administration().compare(s.Country(), Qt::CaseInsensitive) != 0)
        warn(QStringLiteral("Admin and Country are suspect"));
    s.setSiteName(name);
    s.setSiteAltitude(Number(rs.Value(QStringLiteral("STHT"))));
    s.setAntennaHeight(Number(rs.Value(QStringLiteral("AEHT"))));
    s.setPolarisation(polarisation);
    s.setTotalERP(totalERP);
    s.setERPH(erpH);
    s.setERPV(erpV);
    s.setFrequency(frequency);
    s.setLatitude(Degrees(rs, "N_S", QLatin1String("N"), "LAT_D", "LAT_M", "LAT_S"));
    s.setLongitude(Degrees(rs, "E_W", QLatin1String("E"), "LONG_D", "LONG_M", "LONG_S"));
    // Just one aperture gives 8. Any other count gives 14, including the 0 that stands for Null.
    s.setVrpMax(apertures == 1 ? 8 : 14);
    s.setApertures(apertures);
    s.setOperational(operational);
    s.setComments(Text(Field(rs, QStringLiteral("Remarks"), QString())));
    s.setItuNumber(Text(Field(rs, QStringLiteral("IFRB NUM"), QString())));
    s.setState(Text(Field(rs, QStringLiteral("ETAT"), QString())));
    s.setUpdateCode(f.SharedText(code));
    // A Null or blank RDATE leaves the entry date empty. The test is needed because DateOf would
    // be given a blank text, which holds no date.
    const QVariant entry = Field(rs, QStringLiteral("RDATE"), QString());
    const bool noEntry = entry.typeId() == QMetaType::QString && entry.toString().trimmed().isEmpty();
    s.setEntryDate(noEntry ? QString() : mConvert::DateText(DateOf(entry)));
    // Null falls back to the zero date. The time of day is dropped: an invalid time makes
    // QDateTime use midnight.
    s.setLastModifiedDate(
        QDateTime(DateOf(Field(rs, QStringLiteral("UDATE"), mConvert::ZeroDateTime())), {}));
    s.setPLANAPDX(f.SharedText(Text(Field(rs, QStringLiteral("PLAN"), QString()))));
    s.setST61MIFR(Text(Field(rs, QStringLiteral("ST61"), QString())));
    s.setAdministrationReference(Text(Field(rs, QStringLiteral("ADMID"), QString())));

    f.Step(130);
    // The nine values are joined in this order without separators, and Null adds nothing: "120",
    // "180" and "10" give "12018010".
    QString restrictions;
    for (const char* column :
         {"RP1ANG1", "RP1ANG2", "RES1", "RP2ANG1", "RP2ANG2", "RES2", "RP3ANG1", "RP3ANG2", "RES3"})
        restrictions += Text(Field(rs, QLatin1String(column), QString()));
    s.setRestrictions(restrictions);

    f.Step(140);
    for (const QString& column : columns.coord) {
        const QString country = Text(Field(rs, column, QString())).trimmed();
        if (country.isEmpty()) continue;
        // The known list is asked first, so an unknown country given twice is reported twice as
        // suspect and not as a duplicate. Without a list every country is suspect. Only known,
        // first-time countries are added, keyed by their trimmed text.
        if (!g_CoordinatedCountries || !g_CoordinatedCountries->InCollection(country)) {
            f.Warn(QStringLiteral("Suspect coordinated country '") + country + u'\'', s);
        } else if (s.CoordinatedCountries().InCollection(country)) {
            f.Warn(QStringLiteral("Duplicate coordinated country '") + country + u'\'', s);
        } else {
            auto member = std::make_shared<cCoordinatedCountry>();
            member->setCountry(country);
            s.CoordinatedCountries().Add(std::move(member), country);
        }
    }
    s.setModulationSystem(Text(Field(rs, QStringLiteral("MODSYS"), QString())));

    f.Step(150);
    f.Add(station);
}

} // namespace

// The whole import runs inside the frame's callback, where the connection and the recordset are
// locals and so are destroyed when it ends, also when a conversion throws.
bool ImportSbsDatabase(const QString& sFile) {
    cImportFrame frame(kFormatName, sFile, sdsSBS, false);
    frame.setSummaryPrefix(QStringLiteral("Database query returned "));
    return frame.Run([&](cImportFrame& f) {
        f.Step(10);
        // The filter is applied to the rows read rather than written into
        // the statement, so that no code from the settings becomes SQL.
        const AdministrationFilter filter;
        f.Step(30);
        cConnection cn;
        cn.Open(mDataAdapters::AccessConnectionString(sFile));
        f.Step(40);
        // The summary is left out so that the status text naming the file is the final word when
        // no query was made.
        if (cn.State() != cConnection::adStateOpen) {
            UserInterface().Beep();
            MainServices().SetStatusText(QStringLiteral("Cannot open connection to '") + sFile + u'\'');
            f.OmitSummary();
            return;
        }
        f.Step(50);
        cRecordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [GE84BCPLAN]"), cn, cRecordset::adOpenStatic,
                cRecordset::adLockReadOnly);
        const Columns columns;
        while (!rs.Eof()) {
            if (filter.Passes(rs)) ReadRow(f, rs, columns);
            // ReadRow may return early with a lower step, so the step is set again before moving
            // on.
            f.Step(150);
            rs.MoveNext();
        }
    });
}

} // namespace mSbsDatabase
