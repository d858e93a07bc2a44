/*
 * Moves assignments between the station list and two joined tables of a TechReg Access database,
 * in both directions. The import reads each site row with its commissioning row, builds one
 * station copy per radiation set and takes the first valid copy in an order that depends on the
 * requested set. The export indexes the site rows by a tolerant match key, then updates the single
 * matching row or adds a pair of rows. Both directions share the set descriptions and the key
 * filter that joins the tables. They count their steps so that a failure report can name the
 * place.
 */
#include "adapters/databases/mTechRegDatabase.h"

#include "adapters/databases/DatabaseHelpers.h"
#include "adapters/files/cImportFrame.h"
#include "adapters/files/mDataAdapters.h"
#include "model/IMainServices.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mConvert.h"
#include "model/mGlobals.h"
#include "platform/AppError.h"
#include "platform/DbError.h"
#include "platform/IUserInterface.h"
#include "platform/cConnection.h"
#include "platform/cRecordset.h"

#include <QElapsedTimer>
#include <QHash>

#include <array>
#include <cmath>
#include <vector>

namespace mTechRegDatabase {

namespace {

// The brackets are part of the SQL text: without them the slashes in the name would not be read as
// part of an identifier.
const QString kSiteTable = QStringLiteral("[Site/Annex4/RACG]");
const QString kCommissioningTable = QStringLiteral("[Commissioning]");
// These three texts are column prefixes as well as the names that callers pass for a radiation
// set.
const QString kInUse = QStringLiteral("In-Use");
const QString kAn4 = QStringLiteral("An4");
const QString kDti = QStringLiteral("DTI");
const QString kAnnex4Fallback = QStringLiteral("Using Annex 4 radiation properties");
const QString kRtpgFallback = QStringLiteral("Using RTPG radiation properties");

// The three radiation sets, in the order In-Use, An4, DTI.
enum RadiationSetIndex { rsInUse = 0, rsAn4 = 1, rsDti = 2, rsNone = -1 };

struct RadiationSetNames {
    QString Set;                              // column prefix
    // Holds its own leading blank where the column has one: the full names are "In-Use ERP Total",
    // "An4 ERP Tot" and "DTIERPTot".
    QString TotalSuffix;                      // spelled differently in each set
    QString FormatName;                       // of the import source
    int Source;                               // StationDataSource
    int RecordType;                           // of an imported assignment
    std::array<QString, 36> ReadHP, ReadVP;   // pattern columns as the reader spells them
    std::array<QString, 36> WriteHP, WriteVP; // and the writer ("AN4HP0")
};

// Numbering starts at 0, so the prefix "INUHP" gives INUHP0 to INUHP35 and the array index equals
// the column number.
std::array<QString, 36> PatternColumns(const QString& prefix) {
    std::array<QString, 36> names;
    for (int n = 0; n < 36; ++n)
        names[n] = prefix + QString::number(n);
    return names;
}

const std::array<RadiationSetNames, 3>& Sets() {
    // Built once on the first call and kept for the life of the program, so references and
    // pointers to an entry stay valid.
    static const std::array<RadiationSetNames, 3> sets = [] {
        auto make = [](const QString& set, const char* total, const char* format, int source, int type,
                       const QString& readPrefix, const QString& writePrefix) {
            return RadiationSetNames{set,
                                     QString::fromLatin1(total),
                                     QString::fromLatin1(format),
                                     source,
                                     type,
                                     PatternColumns(readPrefix + QStringLiteral("HP")),
                                     PatternColumns(readPrefix + QStringLiteral("VP")),
                                     PatternColumns(writePrefix + QStringLiteral("HP")),
                                     PatternColumns(writePrefix + QStringLiteral("VP"))};
        };
        // The entries must stand in the order of RadiationSetIndex, because Sets()[rsAn4] and the
        // like pick them by position.
        return std::array<RadiationSetNames, 3>{
            make(kInUse, " ERP Total", "TechReg database (comissioned)", sdsTechRegCommissioned, srtInUse,
                 QStringLiteral("INU"), QStringLiteral("INU")),
            make(kAn4, " ERP Tot", "TechReg database (licensed)", sdsTechRegLicensed, srtLicensed,
                 QStringLiteral("An4"), QStringLiteral("AN4")),
            make(kDti, "ERPTot", "TechReg database (RTPG)", sdsTechRegRTPG, srtInternational,
                 QStringLiteral("DTI"), QStringLiteral("DTI"))};
    }();
    return sets;
}

// Takes only the full set names, in any letter case. Any other text gives rsNone, with which the
// import reads the assignments but takes no radiation values.
RadiationSetIndex SetIndex(const QString& text) {
    for (int i = 0; i < 3; ++i)
        if (text.compare(Sets()[i].Set, Qt::CaseInsensitive) == 0) return RadiationSetIndex(i);
    return rsNone;
}

// Also accepts the short form "IN", which SetIndex does not know.
bool IsInUseSet(const QString& set) {
    return set.compare(kInUse, Qt::CaseInsensitive) == 0 ||
           set.compare(QLatin1String("IN"), Qt::CaseInsensitive) == 0;
}

// A stored value as a number; a text must be one whole number.
double Number(const QVariant& value) {
    if (cRecordset::IsNull(value)) throw AppError::InvalidUseOfNull();
    bool ok = false;
    double d = 0;
    // Text has to convert as a whole, so " 12.5 " gives 12.5 but "12 kW" is a type mismatch. Dates
    // and byte arrays leave ok false and fail the same way.
    switch (value.typeId()) {
    case QMetaType::QString:
        d = value.toString().trimmed().toDouble(&ok);
        break;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QByteArray:
        break;
    default:
        d = value.toDouble(&ok);
        break;
    }
    if (!ok) throw AppError::TypeMismatch();
    return d;
}

// For columns that must hold a value, such as the five key columns. FieldText is the variant that
// accepts Null.
QString Text(const QVariant& value) {
    if (cRecordset::IsNull(value)) throw AppError::InvalidUseOfNull();
    return value.toString();
}

// A column of the current row: the empty text, or the default, for Null.
QString FieldText(const cRecordset& rs, const QString& name) {
    const QVariant value = rs.Value(name);
    return cRecordset::IsNull(value) ? QString() : value.toString();
}
// The default replaces Null before the conversion, so only a value that is no number can throw
// here.
double FieldNumber(const cRecordset& rs, const QString& name, double defaultValue) {
    return Number(mDataAdapters::GetFieldValue(rs, name, defaultValue));
}

// A value rounded to 15 significant digits, the precision of the decimal
// texts that the adapters write and compare (1.017 MHz is 1017 kHz).
double Rounded15(double value) {
    // An infinity or NaN is returned as it is and does not go through the decimal text.
    if (!std::isfinite(value)) return value;
    return mConvert::GeneralNumber(value).toDouble();
}

// A number exactly as stored, for a filter that must find the stored value.
QString ExactNumberText(double value) {
    // The shortest text that reads back as the same double. A stored 0.30000000000000004 keeps all
    // its digits, where 15 digits would give 0.3 and the filter would miss the row.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// An apostrophe inside the text is doubled so that it does not end the literal: King's Lynn
// becomes 'King''s Lynn'.
QString Quoted(const QString& text) {
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// The filter that joins the rows of one assignment in both tables.
QString KeyFilter(const QString& station, const QString& area, const QString& site, double frequency,
                  const QString& grid) {
    // The values must be passed exactly as stored, blanks included, because the filter tests for
    // equality. The frequency is the only number and stays unquoted.
    return QStringLiteral("[Station] = ") + Quoted(station) + QStringLiteral(" AND [Area] = ") +
           Quoted(area) + QStringLiteral(" AND [Site] = ") + Quoted(site) +
           QStringLiteral(" AND [Frequency] = ") + ExactNumberText(frequency) +
           QStringLiteral(" AND [NGR] = ") + Quoted(grid);
}

// "DD/MM/YYYY" of a stored date; empty for Null or a value that is no date.
QString DateValueText(const QVariant& value) {
    // Unlike the key columns, an unreadable date does not stop the import: it gives the same empty
    // text as Null.
    if (cRecordset::IsNull(value)) return QString();
    QDate date;
    if (value.typeId() == QMetaType::QDateTime)
        date = value.toDateTime().date();
    else if (value.typeId() == QMetaType::QDate)
        date = value.toDate();
    else if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        date = QDate::fromString(text.left(10), Qt::ISODate);
        if (!date.isValid()) date = mConvert::ParseDateText(text);
    }
    return date.isValid() ? mConvert::DateText(date) : QString();
}

// A record's date as a column value; Null when it holds none (a stored text
// that is no date is named in a warning).
QVariant DateValue(const cBCStation& station, mDataAdapters::RecordDate which) {
    const QDate date = mDataAdapters::ExportedDate(station, which);
    return date.isValid() ? QVariant(date) : QVariant();
}

bool EndsAsAccessFile(const QString& path) {
    return path.right(5).compare(QLatin1String("accdb"), Qt::CaseInsensitive) == 0 ||
           path.right(3).compare(QLatin1String("mdb"), Qt::CaseInsensitive) == 0;
}

// The failure report of both adapters: the driver message for an unusable
// Access driver, then the description with the step.
void ReportFailure(std::exception_ptr failure, const QString& path, int step) {
    // The exception is thrown again only to learn its type. Both handlers swallow it, so AddError
    // below is reached for each kind of failure. The pointer must hold an exception, as rethrowing
    // a null one is undefined.
    try {
        std::rethrow_exception(failure);
    } catch (const AppError& error) {
        if (error.Number() == DbError::UnspecifiedFailure && EndsAsAccessFile(path))
            UserInterface().MessageBox(
                QStringLiteral("Please install and configure a driver for Microsoft Access (see help)"));
    } catch (...) {
        // Described below as every other failure.
    }
    MainServices().AddError(mDataAdapters::FailureText(mDataAdapters::FailureDescription(failure), step));
}

void ReportNotOpen(const QString& path) {
    UserInterface().Beep();
    MainServices().SetStatusText(QStringLiteral("Cannot open connection to '") + path + u'\'');
}

// The recordsets go before the connection they were opened on. The state tests allow a call at any
// point, even when an open failed halfway.
void CloseAll(cRecordset& site, cRecordset& commissioning, cConnection& connection) {
    if (site.State() == cRecordset::adStateOpen) site.Close();
    if (commissioning.State() == cRecordset::adStateOpen) commissioning.Close();
    if (connection.State() == cConnection::adStateOpen) connection.Close();
}

// ---- Import ----------------------------------------------------------------

// One radiation set of an assignment as read, with its directional mark.
struct SetCopy {
    std::unique_ptr<cBCStation> Station;
    // What the text columns say. IsValidCopy compares it with what the pattern values themselves
    // show.
    bool DirectionalMark = false;
};

// The ERPs of a set from kW to dBkW (-9999 unset).
void ReadErps(cBCStation& copy, const cRecordset& site, const cRecordset& commissioning,
              const RadiationSetNames& s, cImportFrame& frame, int firstStep) {
    int step = firstStep;
    // Each call moves the step on by 10, so with a first step of 1730 the three reads report 1730,
    // 1740 and 1750. The order of the calls therefore matters for failure reports.
    auto read = [&](const QString& suffix) {
        frame.Step(step);
        step += 10;
        double kW = Number(GetTechRegField(site, commissioning, s.Set, suffix, UnsetValue));
        // Zero and small negative powers become unset. After this a value is either above 0 or at
        // most UnsetValue, so no logarithm below is taken of 0.
        if (kW > UnsetValue && kW <= 0) kW = UnsetValue;
        return kW;
    };
    const double t = read(s.TotalSuffix);
    const double h = read(QStringLiteral(" ERP HP or MF"));
    const double v = read(QStringLiteral(" ERP VP"));
    frame.Step(step);
    // With a total, only the planes that belong to the polarisation are set: a vertical copy
    // ignores a stored horizontal power. 10 kW becomes 10 dBkW and 1 kW becomes 0 dBkW.
    if (t > 0) {
        copy.setTotalERP(10 * std::log10(t));
        const int p = copy.Polarisation();
        if (p == bcpHorizontal || p == bcpMixed) copy.setERPH(h > 0 ? 10 * std::log10(h) : UnsetValue);
        if (p == bcpVertical || p == bcpMixed) copy.setERPV(v > 0 ? 10 * std::log10(v) : UnsetValue);
    } else {
        // Here t is the unset value, which makes IsValidCopy refuse this copy. The partial powers
        // are still converted, whatever the polarisation.
        copy.setTotalERP(t);
        copy.setERPH(h >= 0 ? 10 * std::log10(h) : h);
        copy.setERPV(v >= 0 ? 10 * std::log10(v) : v);
    }
}

// Height, total power and polarisation must all be known, and the mark must agree with the
// pattern. A set marked "Dir" without a directional pattern is refused, and so is a directional
// pattern without the mark.
bool IsValidCopy(const SetCopy& copy) {
    const cBCStation& s = *copy.Station;
    return s.AntennaHeight() > 0 && s.TotalERP() > UnsetValue && s.Polarisation() != bcpNone &&
           s.IsDirectional() == copy.DirectionalMark;
}

// Copies all radiation values from one set, so that height, powers and patterns of different sets
// are not mixed in one assignment. The remaining fields are the same in both, as the copies are
// clones.
void TakeRadiation(cBCStation& assignment, const cBCStation& copy) {
    assignment.setAntennaHeight(copy.AntennaHeight());
    assignment.setPolarisation(copy.Polarisation());
    assignment.setTotalERP(copy.TotalERP());
    assignment.setERPH(copy.ERPH());
    assignment.setERPV(copy.ERPV());
    for (int n = 0; n < 36; ++n) {
        assignment.setHRPH(n, copy.HRPH(n));
        assignment.setHRPV(n, copy.HRPV(n));
    }
}

// ---- Export ----------------------------------------------------------------

// How rows and records are matched: station (or the site when the station is
// empty), site, frequency and grid reference, blanks around the texts and
// inside the grid reference ignored, letter case ignored. The area is not
// part of it: records do not hold it.
QString MatchKey(QString station, QString site, double frequency, QString grid) {
    // Trimming comes before the test for an empty station, so a station of blanks also falls back
    // to the site, as the site name replaces a missing station name in the export.
    site = site.trimmed();
    station = station.trimmed();
    if (station.isEmpty()) station = site;
    grid.remove(u' ');
    QString key;
    // The length before each part keeps the borders apart, so "ab" + "c" and "a" + "bc" differ. An
    // empty station, site "Wrotham ", 89.1 and "TQ 595 604" give
    // "7:wrotham7:wrotham4:89.18:tq595604".
    for (const QString& part : {station, site, mConvert::GeneralNumber(Rounded15(frequency)), grid}) {
        key += QString::number(part.size());
        key += u':';
        key += part.toCaseFolded();
    }
    return key;
}

// A site row's filter on its five stored key values.
struct StoredRow {
    QString Filter;
};

// The frequency value of a record: kHz below 30 MHz.
double StoredFrequency(double frequencyMHz) {
    // 1.017 becomes 1017 and 98.5 stays 98.5. The export uses this value for the match key as well
    // as for the columns, so a row it writes can be matched again.
    return Rounded15(frequencyMHz < 30 ? frequencyMHz * 1000 : frequencyMHz);
}

// The reader compares without letter case, so "VP Only" is recognised again. A value other than
// horizontal or vertical, bcpNone included, is written as "Mixed".
QString PolarisationText(int polarisation) {
    switch (polarisation) {
    case bcpHorizontal:
        return QStringLiteral("HP only");
    case bcpVertical:
        return QStringLiteral("VP Only");
    default:
        return QStringLiteral("Mixed");
    }
}

// The reverse of the record types in Sets(): any type other than in-use and licensed goes to the
// DTI columns.
const RadiationSetNames& ExportSet(int recordType) {
    if (recordType == srtInUse) return Sets()[rsInUse];
    if (recordType == srtLicensed) return Sets()[rsAn4];
    return Sets()[rsDti];
}

int RecordId(const cBCStation& station) {
    // A key of three characters or fewer is not asked for an ID, and the message then carries -1.
    return station.Key().size() > 3 ? station.GetIDFromKey() : -1;
}

} // namespace

QVariant GetTechRegField(const cRecordset& SiteRecordset, const cRecordset& CommissioningRecordset,
                         const QString& RadiationSet, const QString& Suffix, const QVariant& Default) {
    // The in-use values stand in the commissioning table, those of the other two sets in the site
    // table. The column name is the plain join of both texts, so a suffix must bring its own
    // blank: "An4" + " Ae Ht", but "DTI" + "ERPTot".
    const cRecordset& rs = IsInUseSet(RadiationSet) ? CommissioningRecordset : SiteRecordset;
    return mDataAdapters::GetFieldValue(rs, RadiationSet + Suffix, Default);
}

qint32 GetTechRegPolarisation(const cRecordset& SiteRecordset, const cRecordset& CommissioningRecordset,
                              const QString& RadiationSet) {
    const QVariant value = GetTechRegField(SiteRecordset, CommissioningRecordset, RadiationSet,
                                           QStringLiteral(" Pol"), QVariant());
    // Null and unknown texts both give bcpNone, which later makes the copy invalid, so that
    // another set may be used.
    if (cRecordset::IsNull(value)) return bcpNone;
    const QString text = value.toString();
    if (text.compare(QLatin1String("Mixed"), Qt::CaseInsensitive) == 0) return bcpMixed;
    if (text.compare(QLatin1String("VP only"), Qt::CaseInsensitive) == 0) return bcpVertical;
    if (text.compare(QLatin1String("HP only"), Qt::CaseInsensitive) == 0) return bcpHorizontal;
    return bcpNone;
}

QString PositionText(double latitude, double longitude) {
    // A coordinate out of range, as UnsetValue is, gives an empty text. With both unset the result
    // is just the three separating blanks, which the import recognises as an unset position.
    const QString lon =
        std::fabs(longitude) > 180 ? QString() : cBCStation::LongitudeToString(longitude, false);
    const QString lat = std::fabs(latitude) > 90 ? QString() : cBCStation::LatitudeToString(latitude, false);
    // Longitude comes first. Dropping its first character leaves two digits of degrees, the layout
    // that ParsePositionText expects.
    return lon.mid(1, 5) + u' ' + lon.right(2) + u' ' + lat.left(5) + u' ' + lat.right(2);
}

void ParsePositionText(const QString& text, double& latitude, double& longitude) {
    // Each two-character piece reads as a number, blanks ignored.
    auto piece = [&](qsizetype from) { return mConvert::LeadingNumber(text.mid(from - 1, 2).remove(u' ')); };
    auto letter = [&](qsizetype at) { return text.mid(at - 1, 1).toUpper(); };
    const qsizetype length = text.size();
    // A text with seconds has 17 characters, as in "00W18 30 51N25 26", and one without has 11, as
    // in "00W18 51N25".
    const bool seconds = length > 11;
    double first = piece(1) + piece(4) / 60;
    if (seconds) first += piece(7) / 3600;
    // Any letter but "E" counts as west. For "00W18 30" the result is -(0 + 18/60 + 30/3600),
    // about -0.3083.
    longitude = letter(3) == QLatin1String("E") ? first : -first;
    // Finds the blank between the two halves: 17 characters give 9 and 11 characters give 6, so
    // the latitude starts at k + 1 in both layouts. For "51N25 26" it comes to about 51.4239.
    const qsizetype k = qsizetype(mConvert::RoundHalfEven((double(length) + 1) / 2));
    double second = piece(k + 1) + piece(k + 4) / 60;
    if (seconds) second += piece(k + 7) / 3600;
    latitude = letter(k + 3) == QLatin1String("N") ? second : -second;
}

double DbkWToKw(double dBkW) {
    // Goes through watts: 10 dBkW is 40 dBW, which is 10000 W, which is 10 kW. This undoes the 10
    // * log10 of ReadErps.
    return std::pow(10.0, (dBkW + 30) / 10) / 1000;
}

bool ImportTechRegDatabase(const QString& path, double lowMHz, double highMHz, const QString& radiationSet,
                           bool useNgr) {
    const RadiationSetIndex requested = SetIndex(radiationSet);
    // Null when the set name is not recognised. The record type then stays as the frame made it,
    // and no radiation set is chosen further down.
    const RadiationSetNames* requestedNames = requested == rsNone ? nullptr : &Sets()[requested];
    cImportFrame frame(requestedNames ? requestedNames->FormatName : QStringLiteral("TechReg database"), path,
                       requestedNames ? requestedNames->Source : sdsUserDefined, false);
    cConnection connection;
    cRecordset site;
    cRecordset commissioning;
    bool result = false;
    try {
        // The step is kept in the frame, so the handler at the end can report where the failure
        // happened.
        frame.Step(30);
        connection.Open(mDataAdapters::AccessConnectionString(path));
        frame.Step(40);
        if (connection.State() != cConnection::adStateOpen) {
            frame.Step(50);
            ReportNotOpen(path);
            CloseAll(site, commissioning, connection);
            return false;
        }

        frame.Step(100);
        const bool isMF = lowMHz < 30 && highMHz < 30;
        QString clause;
        frame.Step(110);
        // Without two limits above 0 both tables are read whole.
        if (lowMHz > 0 && highMHz > 0) {
            frame.Step(120);
            // The tables hold kHz below 30 MHz, so the limits are converted the same way: 0.5 to
            // 1.7 becomes BETWEEN 500 AND 1700. The upper limit is capped at 230, so 87.5 to 300
            // becomes BETWEEN 87.5 AND 230.
            const double low = lowMHz < 30 ? lowMHz * 1000 : lowMHz;
            const double high = highMHz < 30 ? std::min(highMHz, 230.0) * 1000 : std::min(highMHz, 230.0);
            clause = QStringLiteral(" WHERE [frequency] BETWEEN ") + mConvert::GeneralNumber(low) +
                     QStringLiteral(" AND ") + mConvert::GeneralNumber(high);
        }
        frame.Step(150);
        site.Open(QStringLiteral("SELECT * FROM ") + kSiteTable + clause, connection,
                  cRecordset::adOpenStatic, cRecordset::adLockReadOnly);
        frame.Step(170);
        // Uses the same clause as the site table: the joined rows have equal frequencies, so the
        // partner of a selected site row is selected too.
        commissioning.Open(QStringLiteral("SELECT * FROM ") + kCommissioningTable + clause, connection,
                           cRecordset::adOpenStatic, cRecordset::adLockReadOnly);

        frame.Step(180);
        // An empty result is no failure: the loop is skipped and the status text reports the
        // count.
        if (site.RecordCount() > 0) {
            frame.Step(200);
            // These two columns are optional. They are looked up once, so that databases without
            // them can be read without asking for a missing column.
            bool hasEmission = false;
            bool hasUUID = false;
            for (const QString& name : site.FieldNames()) {
                if (name.compare(QLatin1String("EmissionDes"), Qt::CaseInsensitive) == 0) hasEmission = true;
                if (name.compare(QLatin1String("UUID"), Qt::CaseInsensitive) == 0) hasUUID = true;
            }

            qint64 n = 0;
            site.MoveFirst();
            for (;;) {
                frame.Step(250);
                if (site.Eof()) break;

                // The commissioning row of this site row.
                frame.Step(260);
                // The filter needs all five key values, so Null in one of them ends the import.
                const QString keyStation = Text(site.Value(QStringLiteral("Station")));
                const QString keyArea = Text(site.Value(QStringLiteral("Area")));
                const QString keySite = Text(site.Value(QStringLiteral("Site")));
                const QString keyGrid = Text(site.Value(QStringLiteral("NGR")));
                const double keyFrequency = Number(site.Value(QStringLiteral("Frequency")));
                // The filter leaves only the partner row in view, and the reads from the
                // commissioning recordset below depend on it. It must be set anew for each site
                // row before such a read.
                commissioning.setFilter(KeyFilter(keyStation, keyArea, keySite, keyFrequency, keyGrid));
                // A licensed site not yet commissioned has no commissioning
                // row: it is read without the in-use values.
                const bool commissioned = commissioning.RecordCount() > 0;

                frame.Step(270);
                frame.ShowProgress(n + 1);
                frame.Step(290);
                std::shared_ptr<cBCStation> station = frame.NewStation();
                cBCStation& s = *station;

                frame.Step(300);
                // The band of the whole request decides the unit: for an MF request 1017 becomes
                // 1.017. Rounding removes the noise of the division.
                const double f = Rounded15(isMF ? keyFrequency / 1000 : keyFrequency);

                frame.Step(360);
                // Whether the station operates is read from the presence of an in-use power, not
                // from its size: a stored 0 still counts as operational. MF rows are judged by the
                // column that holds their power.
                int operational = 0;
                if (!commissioned) {
                    // Not in use yet.
                } else if (!isMF) {
                    frame.Step(370);
                    operational =
                        cRecordset::IsNull(commissioning.Value(QStringLiteral("In-Use ERP Total"))) ? 0 : 1;
                } else {
                    frame.Step(390);
                    operational =
                        cRecordset::IsNull(commissioning.Value(QStringLiteral("In-Use ERP HP or MF"))) ? 0
                                                                                                       : 1;
                }

                frame.Step(410);
                const QString siteName = keySite.trimmed();
                frame.Step(420);
                // The position text is needed only when the grid reference
                // does not give the position.
                const QVariant positionValue = site.Value(QStringLiteral("Lat/Long"));
                // Null is accepted only when the position comes from the grid reference. The zeros
                // in latitude and longitude are then not used.
                if (cRecordset::IsNull(positionValue) && !useNgr) throw AppError::InvalidUseOfNull();
                const QString positionText =
                    cRecordset::IsNull(positionValue) ? QString() : Text(positionValue);
                frame.Step(430);
                const QString grid = keyGrid;
                frame.Step(450);
                double latitude = 0, longitude = 0;
                if (!positionText.isNull()) ParsePositionText(positionText, latitude, longitude);
                // A blank text is the export's unset position.
                if (!positionText.isNull() && positionText.trimmed().isEmpty())
                    latitude = longitude = UnsetValue;

                frame.Step(520);
                const double altitude = FieldNumber(site, QStringLiteral("Site Height"), 0);
                frame.Step(530);
                const QString comments = FieldText(site, QStringLiteral("Comments/Record")).trimmed();
                frame.Step(540);
                const QString emission =
                    hasEmission ? FieldText(site, QStringLiteral("EmissionDes")) : QString();
                frame.Step(560);
                const QString uuid = hasUUID ? FieldText(site, QStringLiteral("UUID")) : QString();
                frame.Step(600);
                const QString licence = FieldText(site, QStringLiteral("Licence"));
                // A licence ending in X marks a planned assignment. It is used below, where an
                // archived station takes precedence.
                const bool planned = licence.endsWith(u'X', Qt::CaseInsensitive);
                frame.Step(620);
                const QString stationName = keyStation;
                const bool archived = stationName.startsWith(QLatin1String("Archive"), Qt::CaseInsensitive);

                frame.Step(640);
                const QString bbcOk = FieldText(site, QStringLiteral("BBC_OK"));
                int clearedBroadcaster = tsNotSet;
                if (bbcOk.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0)
                    clearedBroadcaster = tsYes;
                else if (bbcOk.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0)
                    clearedBroadcaster = tsNo;
                frame.Step(720);
                const QString cleared = FieldText(site, QStringLiteral("Cleared"));
                int clearedAeronautical = tsNo;
                // In the FM band a filled Cleared column sets both clearances, even over an "N" in
                // BBC_OK. Elsewhere it sets only the broadcaster clearance and the aeronautical
                // one stays at tsNo.
                if (f >= 87.5 && f <= 108) {
                    if (!cleared.isEmpty()) clearedAeronautical = clearedBroadcaster = tsYes;
                } else if (!cleared.isEmpty()) {
                    clearedBroadcaster = tsYes;
                }

                frame.Step(870);
                // The commissioning values are read only when a partner row exists. Otherwise they
                // are 0, as for Null.
                const qint32 tiers =
                    commissioned
                        ? mConvert::ToLong(FieldNumber(commissioning, QStringLiteral("Number of Tiers"), 0))
                        : 0;
                frame.Step(880);
                const double vrp =
                    commissioned ? FieldNumber(commissioning, QStringLiteral("In-Use VRP HP"), 0) : 0;
                frame.Step(890);
                const double a1 =
                    commissioned ? FieldNumber(commissioning, QStringLiteral("Add Supp 1"), 0) : 0;

                frame.Step(900);
                s.setUUID(uuid);
                s.setEntryDate(DateValueText(
                    mDataAdapters::GetFieldValue(site, QStringLiteral("Date Added"), QVariant())));
                s.setInUseDate(commissioned
                                   ? DateValueText(mDataAdapters::GetFieldValue(
                                         commissioning, QStringLiteral("Date of Commissioning"), QVariant()))
                                   : QString());
                s.setClearedBroadcaster(clearedBroadcaster);
                s.setClearedAeronautical(clearedAeronautical);
                if (requestedNames) s.setRecordType(requestedNames->RecordType);
                // Archived wins over planned, and a row that is neither counts as on air.
                s.setAssignmentStatus(archived ? basSuppressed : planned ? basPlannedCoordinated : basOnAir);
                s.setSelected(true);
                s.setAdministration(QStringLiteral("G"));
                s.setCountry(QStringLiteral("G"));
                s.setSiteName(siteName);
                s.setStationName(stationName);
                s.setFrequency(f);
                s.setGridReference(grid);
                // Only one source is used for the position: with useNgr the values from the
                // Lat/Long text are ignored.
                if (useNgr) {
                    s.UpdatePositionFromAlphanumericGrid(grid);
                } else {
                    s.setLatitude(latitude);
                    s.setLongitude(longitude);
                }
                s.setSiteAltitude(altitude);
                s.setOperational(operational);
                // The sign is turned round: a stored 3 becomes -3 in the record. The A1
                // suppression is treated alike, and the export turns that one back.
                s.setVrpMax(-vrp);
                s.setApertures(tiers);
                s.setA1Suppression(-a1);
                s.setLicenceNumber(licence);
                s.setEmissionDesignator(emission);
                frame.Step(1260);
                // A designator decides only up to 108 MHz; above that the band does, so 225 gets
                // 1536 even with one. Without a designator 98.5 gets 300 and 1.017 gets 9.
                if (!emission.isEmpty() && f <= 108) {
                    s.UpdateBandwidthFromEmissionDesignator();
                } else if (f >= 87.5 && f <= 108) {
                    s.setBandwidth(300);
                } else if (f >= 170 && f <= 240) {
                    s.setBandwidth(1536);
                } else {
                    s.setBandwidth(9);
                }
                frame.Step(1350);
                s.setComments(comments);

                frame.Step(1390);
                // The clones are made after the common fields are set, so they differ only in what
                // is read below. The station itself takes radiation values only once a valid copy
                // is found.
                std::array<SetCopy, 3> copies;
                for (SetCopy& copy : copies)
                    copy.Station = s.Clone();

                // Without a commissioning row the in-use copy keeps no radiation
                // and the fallback order applies.
                const auto readable = [&](int i) { return commissioned || i != rsInUse; };
                // One step number per set, in the order of Sets(), so a failure report shows in
                // which set a value could not be read.
                static constexpr int kHeightSteps[] = {1600, 1610, 1620};
                for (int i = 0; i < 3; ++i) {
                    if (!readable(i)) continue;
                    frame.Step(kHeightSteps[i]);
                    copies[i].Station->setAntennaHeight(Number(GetTechRegField(
                        site, commissioning, Sets()[i].Set, QStringLiteral(" Ae Ht"), UnsetValue)));
                }
                static constexpr int kPolarisationSteps[] = {1640, 1660, 1680};
                // This loop must come before the one for the powers, because ReadErps looks at the
                // polarisation of the copy. For an MF request the polarisation is fixed and the
                // column is not read.
                for (int i = 0; i < 3; ++i) {
                    if (!readable(i)) continue;
                    frame.Step(kPolarisationSteps[i]);
                    copies[i].Station->setPolarisation(
                        isMF ? int(bcpHorizontal)
                             : GetTechRegPolarisation(site, commissioning, Sets()[i].Set));
                }
                static constexpr int kErpSteps[] = {1730, 2180, 2620};
                for (int i = 0; i < 3; ++i) {
                    if (!readable(i)) continue;
                    ReadErps(*copies[i].Station, site, commissioning, Sets()[i], frame, kErpSteps[i]);
                }
                static constexpr int kPatternSteps[] = {3090, 3130, 3170};
                for (int i = 0; i < 3; ++i) {
                    if (!readable(i)) continue;
                    const RadiationSetNames& names = Sets()[i];
                    // The pattern columns follow the same split as GetTechRegField: in-use from
                    // the commissioning table, the others from the site table.
                    const cRecordset& table = i == rsInUse ? commissioning : site;
                    cBCStation& copy = *copies[i].Station;
                    frame.Step(kPatternSteps[i]);
                    // A Null pattern value becomes UnsetValue, not 0, so a missing value can be
                    // told from a stored zero.
                    for (int e = 0; e < 36; ++e)
                        copy.setHRPH(e, FieldNumber(table, names.ReadHP[e], UnsetValue));
                    frame.Step(kPatternSteps[i] + 10);
                    for (int e = 0; e < 36; ++e)
                        copy.setHRPV(e, FieldNumber(table, names.ReadVP[e], UnsetValue));
                }
                static constexpr int kKindSteps[] = {3200, 3210, 3220};
                for (int i = 0; i < 3; ++i) {
                    if (!readable(i)) continue;
                    frame.Step(kKindSteps[i]);
                    const RadiationSetNames& names = Sets()[i];
                    const cRecordset& table = i == rsInUse ? commissioning : site;
                    // One plane marked "Dir" is enough to mark the set as directional. Null and
                    // other texts count as not directional.
                    auto isDir = [&](const QString& suffix) {
                        return FieldText(table, names.Set + suffix)
                                   .compare(QLatin1String("Dir"), Qt::CaseInsensitive) == 0;
                    };
                    copies[i].DirectionalMark =
                        isDir(QStringLiteral(" HRP VP")) || isDir(QStringLiteral(" HRP HP or MF"));
                }

                frame.Step(3230);
                if (requestedNames) {
                    struct Choice {
                        RadiationSetIndex Set;
                        const QString* Message;
                    };
                    // The requested set is tried first. In-use falls back to An4 and then DTI,
                    // while An4 and DTI fall back only to each other. In-use values are not used
                    // as a substitute for another set.
                    std::vector<Choice> order;
                    if (requested == rsInUse)
                        order = {{rsInUse, nullptr}, {rsAn4, &kAnnex4Fallback}, {rsDti, &kRtpgFallback}};
                    else if (requested == rsAn4)
                        order = {{rsAn4, nullptr}, {rsDti, &kRtpgFallback}};
                    else
                        order = {{rsDti, nullptr}, {rsAn4, &kAnnex4Fallback}};
                    bool taken = false;
                    for (const Choice& choice : order) {
                        if (!IsValidCopy(copies[choice.Set])) continue;
                        TakeRadiation(s, *copies[choice.Set].Station);
                        // The requested set has no message. A fallback is named in a warning,
                        // since the record keeps the type of the set that was asked for.
                        if (choice.Message) frame.Warn(*choice.Message, s);
                        taken = true;
                        break;
                    }
                    // The assignment is still added, without radiation values from a set, and the
                    // temporary status marks it.
                    if (!taken) {
                        frame.Warn(QStringLiteral("Invalid radiation properties"), s);
                        s.setAssignmentStatus(basTemporary);
                    }
                }

                frame.Step(4140);
                // n counts only the records that Add accepted, so the progress number does not
                // move on for a row that was turned away.
                if (frame.Add(station)) ++n;
                frame.Step(4190);
                site.MoveNext();
            }
        }
        frame.Step(4220);
        MainServices().SetStatusText(QStringLiteral("Database query returned ") +
                                     QString::number(frame.ValidCount()) +
                                     QStringLiteral(" valid record(s)"));
        result = true;
    } catch (...) {
        // Reached for any exception from the try block. The step is the one set last, and the
        // tables are closed afterwards on the same path as after success.
        ReportFailure(std::current_exception(), path, frame.CurrentStep());
        result = false;
    }
    CloseAll(site, commissioning, connection);
    return result;
}

// Works in two passes: the first indexes the stored site rows, the second goes through the
// selected records and updates, adds or skips each. A skipped record is reported and does not stop
// the export.
bool ExportTechRegDatabase(const QString& path) {
    cConnection connection;
    cRecordset site;
    cRecordset commissioning;
    int step = 0;
    bool inTransaction = false;
    bool result = false;
    try {
        step = 10;
        connection.Open(mDataAdapters::AccessConnectionString(path));
        step = 20;
        if (connection.State() != cConnection::adStateOpen) {
            ReportNotOpen(path);
            return false;
        }

        step = 30;
        // Opened whole and for writing. Single rows are picked later by setting a filter on these
        // recordsets.
        site.Open(QStringLiteral("SELECT * FROM ") + kSiteTable, connection, cRecordset::adOpenStatic,
                  cRecordset::adLockOptimistic);
        step = 40;
        commissioning.Open(QStringLiteral("SELECT * FROM ") + kCommissioningTable, connection,
                           cRecordset::adOpenStatic, cRecordset::adLockOptimistic);
        step = 50;
        // An absent UUID column also changes the matching: a matching row can then not be
        // confirmed and is left alone.
        bool hasEmission = false;
        bool hasUUID = false;
        for (const QString& name : site.FieldNames()) {
            if (name.compare(QLatin1String("EmissionDes"), Qt::CaseInsensitive) == 0) hasEmission = true;
            if (name.compare(QLatin1String("UUID"), Qt::CaseInsensitive) == 0) hasUUID = true;
        }

        // The site rows by their match key; rows with a Null key value match
        // no record.
        step = 60;
        // A vector for each key, because several rows may share one once blanks, letter case and
        // the area are ignored. More than one entry makes the export skip the record. The index is
        // built before any filter narrows the site recordset.
        QHash<QString, std::vector<StoredRow>> rows;
        rows.reserve(site.RecordCount());
        for (site.MoveFirst(); !site.Eof(); site.MoveNext()) {
            const QVariant station = site.Value(QStringLiteral("Station"));
            const QVariant area = site.Value(QStringLiteral("Area"));
            const QVariant siteName = site.Value(QStringLiteral("Site"));
            const QVariant frequency = site.Value(QStringLiteral("Frequency"));
            const QVariant grid = site.Value(QStringLiteral("NGR"));
            if (cRecordset::IsNull(station) || cRecordset::IsNull(area) || cRecordset::IsNull(siteName) ||
                cRecordset::IsNull(frequency) || cRecordset::IsNull(grid))
                continue;
            double f = 0;
            try {
                // A frequency that is no number takes only this row out of the index; the export
                // goes on.
                f = Number(frequency);
            } catch (const AppError&) {
                continue;
            }
            rows[MatchKey(station.toString(), siteName.toString(), f, grid.toString())].push_back(StoredRow{
                KeyFilter(station.toString(), area.toString(), siteName.toString(), f, grid.toString())});
        }

        // Tested before the transaction begins, so this failure leaves nothing to commit.
        if (!g_BCStations)
            throw AppError(91, QStringLiteral("Object variable or With block variable not set"));
        // One transaction for speed; every record's rows are stored when it
        // ends, and a failure commits the records written before it.
        connection.BeginTrans();
        inTransaction = true;

        qint32 written = 0;
        qint32 skipped = 0;
        QElapsedTimer progressTimer;
        const qint32 count = g_BCStations->Count();
        for (qint32 position = 1; position <= count; ++position) {
            step = 70;
            cBCStation& station = g_BCStations->Item(position);
            if (!station.Selected()) continue;
            const double frequency = station.Frequency();
            // Computed once and used for the key, the columns and the new index entry, so that all
            // three agree.
            const double frequencyValue = StoredFrequency(frequency);
            const QString siteName = station.SiteName();
            // A record without a station name is stored under its site name. MatchKey makes the
            // same replacement for stored rows.
            const QString stationText = station.StationName().isEmpty() ? siteName : station.StationName();
            const QString grid =
                station.GridReference().isEmpty() ? station.GetAlphanumericGrid(6) : station.GridReference();

            step = 80;
            // No match leads to a new row and one match to an update if the UUID allows it.
            // Several matches are skipped, as nothing tells which row is meant.
            const auto match = rows.constFind(MatchKey(stationText, siteName, frequencyValue, grid));
            const qsizetype matches = match == rows.constEnd() ? 0 : qsizetype(match->size());
            auto skip = [&](const QString& reason) {
                MainServices().AddRecordMessage(true, RecordId(station), reason, siteName, frequency);
                ++skipped;
            };
            bool update = false;
            if (matches == 1 && hasUUID) {
                // The filter also leaves the site recordset on the row that the update below
                // writes to.
                site.setFilter(match->front().Filter);
                const QVariant rowUUID = site.Value(QStringLiteral("UUID"));
                // A row with a Null UUID may be taken over by the record, which then writes its
                // own. A row with a UUID must agree, ignoring letter case, so a record without a
                // UUID is skipped there.
                if (!cRecordset::IsNull(rowUUID) &&
                    rowUUID.toString().compare(station.UUID(), Qt::CaseInsensitive) != 0) {
                    skip(QStringLiteral("Failed to add new record (primary key/UUID conflicts)"));
                    continue;
                }
                update = true;
            } else if (matches == 1) {
                skip(QStringLiteral("A row matches but the database has no UUID column to confirm it, record "
                                    "not exported"));
                continue;
            } else if (matches > 1) {
                skip(QString::number(matches) +
                     QStringLiteral(" rows match in the database, record not exported"));
                continue;
            }

            step = 90;
            mDataAdapters::ShowProgress(progressTimer, QStringLiteral("Exporting record: "), written + 1);
            if (update) {
                MainServices().AddRecordMessage(false, RecordId(station), QStringLiteral("Updating record"),
                                                siteName, frequency);
                // The five key values are the same in both tables, so the filter of the site row
                // finds its partner.
                commissioning.setFilter(site.Filter());
                // A site not yet commissioned gets its commissioning row,
                // keyed as the stored site row.
                if (commissioning.RecordCount() == 0) {
                    commissioning.AddNew();
                    for (const char* column : {"Frequency", "Station", "Site", "Area", "NGR"})
                        commissioning.setValue(QString::fromLatin1(column),
                                               site.Value(QString::fromLatin1(column)));
                }
            } else {
                MainServices().AddRecordMessage(false, RecordId(station), QStringLiteral("Adding record"),
                                                siteName, frequency);
                // Both rows are started together, since the import finds the commissioning values
                // only through a row with equal keys.
                site.AddNew();
                commissioning.AddNew();
            }

            auto S = [&](const char* column, const QVariant& value) {
                site.setValue(QString::fromLatin1(column), value);
            };
            auto C = [&](const char* column, const QVariant& value) {
                commissioning.setValue(QString::fromLatin1(column), value);
            };
            const bool fm = frequency >= 87.5 && frequency <= 108;

            step = 100;
            // The key columns of a matched row stay as stored (its area among them).
            if (!update) {
                // New rows get identical key values in both tables, which is what KeyFilter relies
                // on when they are read back. Records hold no area, so the site name stands in for
                // it below.
                S("Frequency", frequencyValue);
                C("Frequency", frequencyValue);
            }
            S("Licence", station.LicenceNumber());
            if (!update) {
                S("Station", stationText);
                S("Site", siteName);
                S("Area", siteName);
                C("Station", stationText);
                C("Site", siteName);
                C("Area", siteName);
                S("NGR", grid);
                C("NGR", grid);
            }
            step = 110;
            S("Lat/Long", PositionText(station.Latitude(), station.Longitude()));
            // If either coordinate is unset, both number columns are written as Null.
            const bool placed = station.Latitude() > UnsetValue && station.Longitude() > UnsetValue;
            S("Lat", placed ? QVariant(station.Latitude()) : QVariant());
            S("Lon", placed ? QVariant(station.Longitude()) : QVariant());
            // An unset altitude is not written, so an updated row keeps its stored height.
            if (station.SiteAltitude() > UnsetValue) S("Site Height", station.SiteAltitude());
            S("Comments/Record", station.Comments());
            if (hasEmission)
                S("EmissionDes", station.EmissionDesignator().isEmpty() ? QStringLiteral("To Be Allocated")
                                                                        : station.EmissionDesignator());
            if (hasUUID) S("UUID", station.UUID().isEmpty() ? QVariant() : QVariant(station.UUID()));

            step = 120;
            // Both dates are fetched ahead of the FM block because the clearance date below may be
            // taken from the in-use date.
            const QVariant entry = DateValue(station, mDataAdapters::RecordDate::Entry);
            const QVariant inUse = DateValue(station, mDataAdapters::RecordDate::InUse);
            if (fm) {
                // A clearance that is neither yes nor no leaves BBC_OK as it is.
                const int broadcaster = station.ClearedBroadcaster();
                if (broadcaster == tsNo || broadcaster == tsYes)
                    S("BBC_OK", broadcaster == tsYes ? QStringLiteral("Y") : QStringLiteral("N"));
                // The clearance date follows the aeronautical clearance: a
                // stored date is kept, a cleared record without one gets its
                // in-use date or today.
                const int aeronautical = station.ClearedAeronautical();
                // Clearing the column is how "not cleared" is stored, since the import takes any
                // text in it as cleared. A clearance that is not set changes nothing.
                if (aeronautical == tsNo) {
                    S("Cleared", QVariant());
                } else if (aeronautical == tsYes &&
                           (!update || cRecordset::IsNull(site.Value(QStringLiteral("Cleared"))))) {
                    S("Cleared", cRecordset::IsNull(inUse) ? QVariant(QDate::currentDate()) : inUse);
                }
                C("Number of Tiers", station.Apertures());
                // Stored with the opposite sign: -3 in the record becomes 3 in the column, which
                // the import reads back as -3. Null or unset is written as Null.
                const QVariant a1 = station.A1Suppression();
                C("Add Supp 1", !cRecordset::IsNull(a1) && a1.toDouble() > UnsetValue
                                    ? QVariant(-a1.toDouble())
                                    : QVariant());
            }
            // Records without a date do not erase one that is already stored.
            if (!cRecordset::IsNull(entry)) S("Date Added", entry);
            if (!cRecordset::IsNull(inUse)) C("Date of Commissioning", inUse);

            step = 130;
            // The set and the table are both chosen from the record type and must agree, as the
            // in-use columns stand only in the commissioning table. The columns of the other two
            // sets are not touched.
            const RadiationSetNames& names = ExportSet(station.RecordType());
            cRecordset& target = station.RecordType() == srtInUse ? commissioning : site;
            auto T = [&](const QString& column, const QVariant& value) { target.setValue(column, value); };
            if (station.AntennaHeight() > UnsetValue)
                T(names.Set + QStringLiteral(" Ae Ht"), station.AntennaHeight());
            if (frequency > 30)
                T(names.Set + QStringLiteral(" Pol"), PolarisationText(station.Polarisation()));

            step = 140;
            const double total = station.TotalERP();
            if (frequency > 30) {
                // An unset partial power is skipped. The total is written without a test: at -9999
                // the conversion underflows to 0 kW, which the import reads as unset again.
                if (station.ERPH() > UnsetValue)
                    T(names.Set + QStringLiteral(" ERP HP or MF"), DbkWToKw(station.ERPH()));
                if (station.ERPV() > UnsetValue)
                    T(names.Set + QStringLiteral(" ERP VP"), DbkWToKw(station.ERPV()));
                T(names.Set + names.TotalSuffix, DbkWToKw(total));
            } else {
                T(names.Set + QStringLiteral(" ERP HP or MF"), DbkWToKw(total));
            }

            step = 150;
            const QString horizontalMark = names.Set + QStringLiteral(" HRP HP or MF");
            const QString verticalMark = names.Set + QStringLiteral(" HRP VP");
            // Both planes are first marked "Omni", and a plane with a directional pattern is then
            // marked "Dir". The import needs one "Dir" to accept a directional pattern.
            T(horizontalMark, QStringLiteral("Omni"));
            T(verticalMark, QStringLiteral("Omni"));
            if (station.IsDirectional()) {
                if (station.IsHDirectional()) {
                    T(horizontalMark, QStringLiteral("Dir"));
                    for (int n = 0; n < 36; ++n)
                        T(names.WriteHP[n], station.HRPH(n));
                }
                if (station.IsVDirectional()) {
                    T(verticalMark, QStringLiteral("Dir"));
                    for (int n = 0; n < 36; ++n)
                        T(names.WriteVP[n], station.HRPV(n));
                }
            }

            step = 160;
            // The values set above become stored rows only here, so a record that fails earlier
            // leaves neither of its rows behind.
            site.Update();
            commissioning.Update();
            // A later record with the same key must see this new row, or the same run could add it
            // twice. The site name is passed twice because it was also written as the area.
            if (!update)
                rows[MatchKey(stationText, siteName, frequencyValue, grid)].push_back(
                    StoredRow{KeyFilter(stationText, siteName, siteName, frequencyValue, grid)});
            ++written;
        }

        step = 170;
        connection.CommitTrans();
        // Cleared only after the commit has succeeded, so a failing commit still reaches the
        // handler with the flag set.
        inTransaction = false;
        QString summary =
            QStringLiteral("Exported ") + QString::number(written) + QStringLiteral(" record(s) to database");
        if (skipped > 0)
            summary +=
                QStringLiteral("; ") + QString::number(skipped) + QStringLiteral(" record(s) not exported");
        MainServices().SetStatusText(summary);
        result = true;
    } catch (...) {
        // Taken before anything else is tried, so the first failure is the one reported, even if
        // the commit below fails too.
        const std::exception_ptr failure = std::current_exception();
        // A failure before BeginTrans has nothing to keep and goes straight to the report.
        if (inTransaction) {
            // The rows of the records written before the failure stay; the
            // record in hand was not stored.
            site.Close();
            commissioning.Close();
            try {
                connection.CommitTrans();
            } catch (...) {
                // The failure reported below ends the export either way.
            }
        }
        ReportFailure(failure, path, step);
        result = false;
    }
    CloseAll(site, commissioning, connection);
    return result;
}

} // namespace mTechRegDatabase
