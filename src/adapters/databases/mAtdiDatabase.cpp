/*
 * Reads the STATION2 table of a database into the station list and writes the selected stations
 * back to it. Both directions turn the given file or connection text into a connection string,
 * open the table with the same query and pass one row at a time to ReadRow or WriteRow. Unset
 * values travel as Null, so most of the conversions here exist to keep Null, unset and zero apart.
 * The export works in one transaction and keeps a step number that its failure text names; the
 * import has no such number. Failures end in the message list and a false result.
 */
#include "adapters/databases/mAtdiDatabase.h"

#include "adapters/databases/DatabaseHelpers.h"
#include "adapters/files/cImportFrame.h"
#include "adapters/files/mDataAdapters.h"
#include "adapters/files/mEwxExport.h"
#include "model/IMainServices.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mConvert.h"
#include "model/mCoordinates.h"
#include "model/mGlobals.h"
#include "model/mMaths.h"
#include "platform/ConnectionString.h"
#include "platform/DbError.h"
#include "platform/IUserInterface.h"
#include "platform/cConnection.h"
#include "platform/cRecordset.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>

#include <cmath>

namespace mAtdiDatabase {

namespace {

// The kind selects the connection string, the driver named in a message box and the step number of
// the opening.
enum class SourceKind { Access, SQLite, Other };

// The kind of source by the ending of its text, ignoring case.
SourceKind KindOf(const QString& source) {
    // Only the end of the text counts, so a connection text that ends in "db3" is of the SQLite
    // kind as well. AtdiConnectionString therefore tests for a connection text before it looks at
    // the kind.
    if (source.endsWith(QLatin1String("accdb"), Qt::CaseInsensitive) ||
        source.endsWith(QLatin1String("mdb"), Qt::CaseInsensitive))
        return SourceKind::Access;
    if (source.endsWith(QLatin1String("db3"), Qt::CaseInsensitive)) return SourceKind::SQLite;
    return SourceKind::Other;
}

bool Known(double value) {
    // NaN compares false and so counts as unset, like UnsetValue itself; the export writes Null
    // for both.
    return value > UnsetValue;
}

// Import and export share this query. The export also needs the whole table, because it looks for
// earlier rows with a filter on this recordset.
const QString kSelect = QStringLiteral("SELECT * FROM [STATION2]");

// Column names, made once.
struct Columns {
    QString Diag[36];    // DIAGH_0, DIAGH_10, ..., DIAGH_350
    QString Between[36]; // DIAGH_5, DIAGH_15, ..., DIAGH_355
    Columns() {
        for (int i = 0; i < 36; ++i) {
            Diag[i] = QStringLiteral("DIAGH_") + QString::number(10 * i);
            Between[i] = QStringLiteral("DIAGH_") + QString::number(10 * i + 5);
        }
    }
};
const Columns& Names() {
    // Built at the first call and kept, so that the 72 names are not put together again for every
    // row.
    static const Columns names;
    return names;
}

// A value read as a number: numbers as they are, texts that are a number
// written with "."; Null and anything else fail.
double NumberOf(const QVariant& value) {
    if (cRecordset::IsNull(value)) throw AppError::InvalidUseOfNull();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return value.toDouble();
    case QMetaType::QString: {
        bool ok = false;
        // The C locale keeps the result independent of the user's regional settings. " 12.5 "
        // gives 12.5, while an empty text or "12.5 m" is a type mismatch.
        const double number = QLocale::c().toDouble(value.toString().trimmed(), &ok);
        if (!ok) throw AppError::TypeMismatch();
        return number;
    }
    default:
        throw AppError::TypeMismatch();
    }
}

double Number(const cRecordset& rs, const QString& column) {
    return NumberOf(rs.Value(column));
}
// A number, or `unset` when the column holds Null.
double NumberOr(const cRecordset& rs, const QString& column, double unset) {
    // Only Null gives the substitute. A text that is no number still throws, so a damaged value is
    // not taken for an unset one.
    const QVariant value = rs.Value(column);
    return cRecordset::IsNull(value) ? unset : NumberOf(value);
}
QString Text(const cRecordset& rs, const QString& column) {
    const QVariant value = rs.Value(column);
    // For columns that must hold something: Null throws here, while an empty text passes. TextOr
    // below accepts both.
    if (cRecordset::IsNull(value)) throw AppError::InvalidUseOfNull();
    return value.toString();
}
QString TextOr(const cRecordset& rs, const QString& column) {
    return mDataAdapters::GetFieldValue(rs, column, QString()).toString();
}

// The operational state of a Status value as the export writes it ("0" or
// "1", or those numbers); -1 for anything else.
int OperationalOf(const QVariant& value) {
    if (cRecordset::IsNull(value)) return -1;
    // The value is compared as text, so the number 1 and the text " 1 " both match, but "01" gives
    // -1.
    const QString text = value.toString().trimmed();
    if (text == QLatin1String("0")) return tsNo;
    if (text == QLatin1String("1")) return tsYes;
    return -1;
}

// The message box that names the driver to install, for the unspecified
// failure of a missing driver.
void NameMissingDriver(const QString& source, bool exporting) {
    QString text;
    switch (KindOf(source)) {
    case SourceKind::Access:
        text = QStringLiteral("Please install and configure a driver for Microsoft Access (see help)");
        break;
    case SourceKind::SQLite:
        text = exporting
                   ? QStringLiteral("Please install and configure a driver for SQLite (see help)")
                   : QStringLiteral("Please install and configure a 32 bit driver for SQLite (see help)");
        break;
    case SourceKind::Other:
        text = exporting
                   ? QStringLiteral("Please install and configure a driver for SQL connection (see settings)")
                   : QStringLiteral(
                         "Please install and configure a driver for SQL connection (see help and settings)");
        break;
    }
    UserInterface().MessageBox(text, IUserInterface::Buttons::Ok);
}

long FailureNumber(std::exception_ptr failure) {
    try {
        // Rethrowing is the way to look inside an exception_ptr. A null pointer, or an exception
        // that is no AppError, ends at 0.
        if (failure) std::rethrow_exception(failure);
    } catch (const AppError& error) {
        return error.Number();
    } catch (...) {
        // Failures of other kinds carry no number.
    }
    return 0;
}

// The connection did not open and nothing failed (a cancelled login).
void ReportNotOpen(const QString& source) {
    UserInterface().Beep();
    // The source may be a whole connection text, so it goes through StripPassword before it is
    // shown in the status line.
    MainServices().SetStatusText(QStringLiteral("Cannot open connection to '") +
                                 ConnectionString::StripPassword(source) + u'\'');
}

// ---- Import -----------------------------------------------------------------

void ReadRow(cImportFrame& frame, const cRecordset& rs, bool hasStatus, qint64 number) {
    const Columns& names = Names();
    // The station reaches the list only through frame.Add at the end. An exception from any column
    // before that leaves this row out and ends the import, as the row loop has no handler of its
    // own.
    auto station = frame.NewStation();
    frame.ShowProgress(number);

    // The first column decides for the whole pattern: when it is Null, all 36 values stay 0. When
    // it is set, the other 35 must be numbers too, since Number throws on Null.
    double pattern[36] = {};
    if (!cRecordset::IsNull(rs.Value(names.Diag[0])))
        for (int i = 0; i < 36; ++i)
            pattern[i] = Number(rs, names.Diag[i]);

    const std::optional<std::array<double, 36>> heights =
        ReadEffectiveHeights(TextOr(rs, QStringLiteral("Heff_GE")));
    // A text in neither of the two accepted forms is passed over without a message, and the
    // station keeps the heights it was created with.
    if (heights)
        for (int i = 0; i < 36; ++i)
            station->setEffHgt(i, (*heights)[i]);

    // ADDRESS and TYPE_COORD must not be Null. Rows of the export meet this: it writes an empty
    // site name as an empty text and the coordinate type as "4DEC".
    const QString address = Text(rs, QStringLiteral("ADDRESS"));
    // The export writes an unset value as Null: it reads back unset.
    const double frequency = NumberOr(rs, QStringLiteral("Frequency"), UnsetValue);
    const double bandwidth = NumberOr(rs, QStringLiteral("Bandwidth"), UnsetValue);
    const QString typeCoord = Text(rs, QStringLiteral("TYPE_COORD"));

    // A power that is not above 0, or not set (Null), gives no ERP.
    const double power = NumberOr(rs, QStringLiteral("NOMINAL_POWER"), 0);
    // The level is in dB relative to a power of 1000: 1000 gives 0 and 1000000 gives 10 * 6 - 30 =
    // 30. The logarithm needs a power above 0; without one the row is still imported, with a
    // message and with no ERP set.
    std::optional<double> nominal;
    if (power > 0)
        nominal = 10 * mMaths::Log10(power) - 30;
    else
        MainServices().AddRecordMessage(true, g_NextIndex, QStringLiteral("Invalid ERP value"), address,
                                        frequency);

    station->setSelected(true);
    station->setSiteName(frame.SharedText(address));
    station->setCountry(frame.SharedText(TextOr(rs, QStringLiteral("User"))));
    station->setStationName(TextOr(rs, QStringLiteral("Info1")));
    station->setLicenceNumber(TextOr(rs, QStringLiteral("Info2")));
    if (Known(frequency)) station->setFrequency(frequency);
    if (Known(bandwidth)) station->setBandwidth(bandwidth);

    // A row without position (Null coordinates, as the export writes it)
    // keeps the position unset and the rows after it are read on.
    const bool noPosition = cRecordset::IsNull(rs.Value(QStringLiteral("COORD_Y"))) ||
                            cRecordset::IsNull(rs.Value(QStringLiteral("COORD_X")));

    // Reads both coordinates before it sets either, so a value that throws does not leave half a
    // position. The range test only adds a message; the position is kept as read. It is used for
    // rows that name no coordinate type, since "4DEC" already states the unit.
    const auto decimalDegrees = [&](bool rangeTest) {
        const double latitude = Number(rs, QStringLiteral("COORD_Y"));
        const double longitude = Number(rs, QStringLiteral("COORD_X"));
        station->setLatitude(latitude);
        station->setLongitude(longitude);
        if (rangeTest && (std::abs(latitude) >= 90 || std::abs(longitude) >= 180))
            MainServices().AddRecordMessage(
                true, g_NextIndex, QStringLiteral("Coordinates must be decimal degrees"), address, frequency);
    };
    if (noPosition) {
        station->setLatitude(UnsetValue);
        station->setLongitude(UnsetValue);
    } else if (typeCoord.isEmpty()) {
        decimalDegrees(true);
    } else {
        // The coordinate type decides how the same two columns are read. An unknown type gets a
        // message, and the row is still added with the position the new station started with.
        const QString kind = typeCoord.trimmed();
        if (kind.compare(QLatin1String("4DEC"), Qt::CaseInsensitive) == 0) {
            decimalDegrees(false);
        } else if (kind.compare(QLatin1String("4DMS"), Qt::CaseInsensitive) == 0) {
            station->setLatitude(mCoordinates::PackedDmsToDegrees(Number(rs, QStringLiteral("COORD_Y"))));
            station->setLongitude(mCoordinates::PackedDmsToDegrees(Number(rs, QStringLiteral("COORD_X"))));
        } else if (kind.compare(QLatin1String("4NGR"), Qt::CaseInsensitive) == 0) {
            // X goes first here, whereas the degree forms take the latitude from COORD_Y first.
            station->UpdatePositionFromNumericGrids(Number(rs, QStringLiteral("COORD_X")),
                                                    Number(rs, QStringLiteral("COORD_Y")));
        } else {
            MainServices().AddRecordMessage(
                true, g_NextIndex, QStringLiteral("Coordinates must be decimal degrees"), address, frequency);
        }
    }

    station->setAntennaBeamWidth(NumberOr(rs, QStringLiteral("Aperture"), UnsetValue));
    station->setAntennaGain(NumberOr(rs, QStringLiteral("Gain"), UnsetValue));
    // An unset gain adds nothing, as the export counts it.
    if (nominal)
        station->setTotalERP((Known(station->AntennaGain()) ? station->AntennaGain() : 0) + *nominal);

    // The component ERPs take the nominal level without the gain; only the total includes it. With
    // a nominal level of 30 and a gain of 5 the total is 35, and a mixed station gets 27 in each
    // plane.
    const QString polar = TextOr(rs, QStringLiteral("POLAR")).trimmed();
    if (polar.compare(QLatin1String("H"), Qt::CaseInsensitive) == 0) {
        station->setPolarisation(bcpHorizontal);
        if (nominal) station->setERPH(*nominal);
    } else if (polar.compare(QLatin1String("V"), Qt::CaseInsensitive) == 0) {
        station->setPolarisation(bcpVertical);
        if (nominal) station->setERPV(*nominal);
    } else {
        // "M", "C" and any other text: mixed, each component 3 dB down.
        station->setPolarisation(bcpMixed);
        if (nominal) {
            station->setERPH(*nominal - 3);
            station->setERPV(*nominal - 3);
        }
    }

    station->setSiteAltitude(NumberOr(rs, QStringLiteral("ALTITUDE"), UnsetValue));
    station->setAntennaHeight(NumberOr(rs, QStringLiteral("H_ANTENNA"), UnsetValue));

    // Must follow the POLAR test above, which sets the polarisation. The table has one pattern, so
    // a mixed station gets the same 36 values in both planes.
    const int polarisation = station->Polarisation();
    for (int i = 0; i < 36; ++i) {
        if (polarisation == bcpHorizontal || polarisation == bcpMixed) station->setHRPH(i, pattern[i]);
        if (polarisation == bcpVertical || polarisation == bcpMixed) station->setHRPV(i, pattern[i]);
    }

    station->setAntennaAzimuth(NumberOr(rs, QStringLiteral("AZIMUTH"), UnsetValue));
    // A Null tilt or delay reads as 0, unlike the azimuth, which stays unset.
    station->setAntennaElevation(NumberOr(rs, QStringLiteral("TILT"), 0));
    station->setAntennaPatternFile(frame.SharedText(TextOr(rs, QStringLiteral("Antenna_nameH"))));
    station->setLaunchDelay(NumberOr(rs, QStringLiteral("Delay"), 0));

    // The state the export stores; any other Status value is left alone.
    if (hasStatus) {
        // The column is read only where the table has it, because asking for a missing column
        // throws. The caller tests for it once, before the first row.
        const int operational = OperationalOf(rs.Value(QStringLiteral("Status")));
        if (operational >= 0) station->setOperational(operational);
    }

    frame.Add(station);
}

// ---- Export -----------------------------------------------------------------

// A text as a value: an empty text stays an empty text (a null one would be
// bound as Null).
QVariant TextValue(const QString& text) {
    // A QString made from a literal is empty but not null, which is the difference the binding
    // sees. It matters on the way back: ReadRow fails on a Null ADDRESS but accepts an empty one.
    static const QString empty = QStringLiteral("");
    return text.isEmpty() ? QVariant(empty) : QVariant(text);
}

QVariant DoubleOrNull(double value) {
    return Known(value) ? QVariant(value) : QVariant();
}
QVariant SingleOrNull(double value) {
    if (!Known(value)) return QVariant();
    const float single = float(value);
    // A finite value beyond the range of a float, about 3.4e38, becomes infinite in the conversion
    // and is refused. An infinity that was there before passes.
    if (std::isinf(single) && std::isfinite(value)) throw AppError::Overflow();
    return QVariant(mDataAdapters::SingleToDouble(single));
}

// The Heff_GE text: the 36 heights in the export's fixed form when every one
// is set and has at most four digits; none otherwise.
std::optional<QString> EffectiveHeightText(const cBCStation& station) {
    for (int i = 0; i < 36; ++i) {
        // The limit applies to the rounded height, since the fixed form has room for four digits:
        // 9999.4 rounds to 9999 and fits, 9999.6 rounds to 10000 and does not. One height that
        // fails drops the whole text.
        const double height = mConvert::RoundHalfEven(station.EffHgt(i));
        if (!Known(station.EffHgt(i)) || std::abs(height) > 9999 || height == UnsetValue) return std::nullopt;
    }
    return mEwxExport::AtdiEffectiveHeightText(station);
}

// The step numbers of the modulation and category of each row of the
// service classification.
std::pair<int, int> ClassificationSteps(const mEwxExport::AtdiServiceClass& service) {
    // The modulation is tested first; only rows with another modulation are told apart by
    // category. The numbers serve the failure text alone and do not change what is written.
    if (service.Modulation == 2) return {460, 470};
    if (service.Modulation == 27) return {490, 500};
    switch (service.Category) {
    case 12:
        return {520, 530};
    case 14:
        return {550, 560};
    case 15:
        return {580, 590};
    default:
        return {610, 620};
    }
}

bool SameText(const QString& a, const QString& b) {
    // Blanks at the ends and case are ignored, so a name that differs only in these still counts
    // as the same station.
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

class RowWriter {
public:
    RowWriter(cRecordset& rs, int& step) : m_Rs(rs), m_Step(step) {}
    // The arguments are worked out before this body runs. A conversion that throws is therefore
    // reported under the step before it, unless WriteRow sets the step itself ahead of the call,
    // as it does for the values that can overflow.
    void operator()(int step, const QString& column, const QVariant& value) {
        m_Step = step;
        m_Rs.setValue(column, value);
    }

private:
    cRecordset& m_Rs;
    // Refers to the counter of ExportAtdiDatabase, whose handler reads it after an exception has
    // left WriteRow.
    int& m_Step;
};

void WriteRow(cRecordset& rs, int& step, const cBCStation& s, bool hasString) {
    const Columns& names = Names();
    RowWriter set(rs, step);
    set(430, QStringLiteral("Bandwidth"), DoubleOrNull(s.Bandwidth()));
    set(440, QStringLiteral("Bandwidthrx"), DoubleOrNull(s.Bandwidth()));
    // Modulation and category are derived from frequency and bandwidth together, and the pair also
    // selects the two step numbers.
    const mEwxExport::AtdiServiceClass service =
        mEwxExport::AtdiServiceClassification(s.Frequency(), s.Bandwidth());
    const auto [modulationStep, categoryStep] = ClassificationSteps(service);
    set(modulationStep, QStringLiteral("Modulation"), QVariant(int(service.Modulation)));
    set(categoryStep, QStringLiteral("Category"), QVariant(int(service.Category)));
    set(640, QStringLiteral("Call_Sign"), TextValue(s.Key()));
    set(650, QStringLiteral("Azimuth"), DoubleOrNull(s.AntennaAzimuth()));
    set(660, QStringLiteral("Tilt"), DoubleOrNull(s.AntennaElevation()));
    set(670, QStringLiteral("Delay"), DoubleOrNull(s.LaunchDelay()));
    set(680, QStringLiteral("Antenna_nameH"), TextValue(s.AntennaPatternFile()));
    set(690, QStringLiteral("Antenna_nameV"), TextValue(s.AntennaPatternFile()));
    set(700, QStringLiteral("Gain"), DoubleOrNull(s.AntennaGain()));
    set(710, QStringLiteral("GainRx"), DoubleOrNull(s.AntennaGain()));
    set(720, QStringLiteral("AddLoss"), QVariant(0));
    set(730, QStringLiteral("Type_Element"), QVariant(0));
    set(740, QStringLiteral("User"), TextValue(s.Country()));
    // Not every table has this column; the caller looks it up once, and without it the comments
    // are not exported.
    if (hasString) set(760, QStringLiteral("String"), TextValue(s.Comments()));
    set(780, QStringLiteral("Type_Link"), TextValue(QString()));
    set(790, QStringLiteral("Type_Station"), TextValue(QString()));
    set(800, QStringLiteral("Group"), TextValue(QString()));
    set(810, QStringLiteral("Address"), TextValue(s.SiteName().left(25)));
    set(820, QStringLiteral("NetID"), TextValue(s.SFNID().left(25)));
    set(830, QStringLiteral("Frequency"),
        Known(s.Frequency()) ? QVariant(mMaths::RoundTo(s.Frequency(), 3)) : QVariant());
    // Each step is set before its value is converted, so an overflow names it.
    step = 840;
    set(840, QStringLiteral("Coord_Y"), SingleOrNull(s.Latitude()));
    step = 850;
    set(850, QStringLiteral("Coord_X"), SingleOrNull(s.Longitude()));
    set(860, QStringLiteral("Type_Coord"), QStringLiteral("4DEC"));
    step = 870;
    // No power gives Null, which the import reads as 0 and reports as an invalid ERP value.
    const std::optional<double> power = mEwxExport::AtdiNominalPower(s);
    set(870, QStringLiteral("Nominal_Power"), power ? QVariant(*power) : QVariant());
    const int polarisation = s.Polarisation();
    // Only the values from bcpHorizontal to bcpMixed have a letter; any other polarisation is
    // written as Null to both columns.
    const QVariant polar = polarisation >= bcpHorizontal && polarisation <= bcpMixed
                               ? QVariant(s.PolarisationToChar())
                               : QVariant();
    set(880, QStringLiteral("Polar"), polar);
    set(890, QStringLiteral("PolarRx"), polar);
    step = 900;
    set(900, QStringLiteral("Altitude"),
        Known(s.SiteAltitude()) ? QVariant(int(mDataAdapters::ToInteger16(s.SiteAltitude()))) : QVariant());
    set(910, QStringLiteral("H_Antenna"),
        Known(s.AntennaHeight()) ? QVariant(mMaths::RoundTo(s.AntennaHeight(), 1)) : QVariant());
    step = 920;
    set(920, QStringLiteral("Aperture"), SingleOrNull(s.AntennaBeamWidth()));
    set(930, QStringLiteral("Info1"), TextValue(s.StationName().left(25)));
    set(940, QStringLiteral("Info2"), TextValue(s.LicenceNumber().left(25)));
    step = 960;
    // The message is for stations that hold heights which cannot all be written. A station without
    // an array of heights leaves the column Null with no message.
    const std::optional<QString> heights = EffectiveHeightText(s);
    if (!heights && s.ContainsEffHgtArray())
        MainServices().AddRecordMessage(true, s.GetIDFromKey(),
                                        QStringLiteral("Effective heights not all set, Heff_GE left empty"),
                                        s.SiteName(), s.Frequency());
    set(1010, QStringLiteral("Heff_GE"), heights ? QVariant(*heights) : QVariant());
    // The station has one value for every 10 degrees, and these fill DIAGH_0 to DIAGH_350. The 5
    // degree columns between them get -1; the import does not read them.
    for (int i = 0; i < 36; ++i) {
        set(1040, names.Diag[i], QVariant(s.HrpMax(i)));
        set(1060, names.Between[i], QVariant(-1));
    }
    step = 1080;
    const int operational = s.Operational();
    // With any other state the column is not touched, so a row that is being updated keeps the
    // Status it had.
    if (operational == tsNo || operational == tsYes)
        set(1090, QStringLiteral("Status"), operational == tsYes ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace

bool IsConnectionText(const QString& FileOrConnection) {
    // A path may hold "=" too, so an existing file of that name wins. A path with "=" to a file
    // that is not there counts as connection text.
    return FileOrConnection.contains(u'=') && !QFileInfo(FileOrConnection).isFile();
}

QString AtdiConnectionString(const QString& FileOrConnection) {
    // A connection text is used unchanged. So is a name of no known kind, which is left to the
    // connection layer.
    if (IsConnectionText(FileOrConnection)) return FileOrConnection;
    switch (KindOf(FileOrConnection)) {
    case SourceKind::Access:
        return mDataAdapters::AccessConnectionString(FileOrConnection);
    case SourceKind::SQLite:
        return mDataAdapters::SQLiteConnectionString(FileOrConnection);
    case SourceKind::Other:
        break;
    }
    return FileOrConnection;
}

std::optional<std::array<double, 36>> ReadEffectiveHeights(const QString& text) {
    std::array<double, 36> heights{};
    if (text.isEmpty()) return std::nullopt;
    // A ";" anywhere selects the separated form, which needs exactly 36 pieces, that is 35
    // separators; one more at the end makes 37 and the text is refused.
    if (text.contains(u';')) {
        const QList<QStringView> parts = QStringView(text).split(u';');
        if (parts.size() != 36) return std::nullopt;
        for (int i = 0; i < 36; ++i)
            heights[i] = mConvert::LeadingNumber(parts[i]);
        return heights;
    }
    // 36 fields of a sign and four digits.
    if (text.size() != 36 * 5) return std::nullopt;
    for (int i = 0; i < 36; ++i) {
        // Field i starts at character 5 * i. "+0123" gives 123 and "-0045" gives -45: the digits
        // are gathered first and the sign is applied last. One wrong character refuses all 36
        // heights, so no partly filled array is returned.
        const QStringView field = QStringView(text).mid(5 * i, 5);
        if (field[0] != u'+' && field[0] != u'-') return std::nullopt;
        int value = 0;
        for (int d = 1; d < 5; ++d) {
            const char16_t c = field[d].unicode();
            if (c < u'0' || c > u'9') return std::nullopt;
            value = value * 10 + (c - u'0');
        }
        heights[i] = field[0] == u'-' ? -value : value;
    }
    return heights;
}

bool ImportAtdiDatabase(const QString& FileOrConnection) {
    // A name of unknown kind is treated like a connection text here, since it is passed on as one.
    const bool ownText = IsConnectionText(FileOrConnection) || KindOf(FileOrConnection) == SourceKind::Other;
    // A connection text is not stored in the records: they read as from no file.
    cImportFrame frame(QStringLiteral("ATDI database"), ownText ? QString() : FileOrConnection,
                       sdsATDIStation2, false);
    bool success = false;
    cConnection cn;
    cRecordset rs;
    try {
        // Tested inside the try so that a missing list is reported like any other failure instead
        // of leaving the function.
        if (!g_BCStations)
            throw AppError(91, QStringLiteral("Object variable or With block variable not set"));
        cn.Open(AtdiConnectionString(FileOrConnection));
        if (cn.State() != cConnection::adStateOpen) {
            ReportNotOpen(FileOrConnection);
        } else {
            rs.setCursorLocation(cRecordset::adUseClient);
            rs.Open(kSelect, cn, cRecordset::adOpenStatic, cRecordset::adLockOptimistic);
            const bool hasStatus = rs.HasField(QStringLiteral("Status"));
            if (rs.RecordCount() > 0) {
                rs.MoveFirst();
                while (!rs.Eof()) {
                    ReadRow(frame, rs, hasStatus, frame.ValidCount() + 1);
                    rs.MoveNext();
                }
            }
            MainServices().SetStatusText(QStringLiteral("Database query returned ") +
                                         QString::number(frame.ValidCount()) +
                                         QStringLiteral(" valid record(s)"));
            success = true;
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // An unspecified failure gets a message box naming the driver, in addition to the entry in
        // the message list.
        if (FailureNumber(failure) == DbError::UnspecifiedFailure) NameMissingDriver(FileOrConnection, false);
        // This reader numbers no steps: the description stands alone.
        MainServices().AddError(mDataAdapters::FailureDescription(failure));
    }
    rs.Close();
    cn.Close();
    return success;
}

bool ExportAtdiDatabase(const QString& FileOrConnection, bool ClearTable) {
    // Carries the number of the stage being worked on into the handler below. The numbers are
    // labels only and need not rise from stage to stage.
    int step = 0;
    bool success = false;
    bool inTransaction = false;
    cConnection cn;
    cRecordset rs;
    try {
        step = 20;
        const QString text = AtdiConnectionString(FileOrConnection);
        step = KindOf(FileOrConnection) == SourceKind::Access   ? 40
               : KindOf(FileOrConnection) == SourceKind::SQLite ? 60
                                                                : 80;
        cn.Open(text);
        step = 100;
        if (cn.State() != cConnection::adStateOpen) {
            step = 110;
            ReportNotOpen(FileOrConnection);
        } else {
            // Refused before the transaction starts, so that a read-only database gives this error
            // and not a failure halfway through the rows.
            if (cn.IsReadOnly()) throw DbError::AccessWriteRefused();
            if (!g_BCStations)
                throw AppError(91, QStringLiteral("Object variable or With block variable not set"));
            step = 150;
            rs.setCursorLocation(cRecordset::adUseClient);
            cn.BeginTrans();
            // Set only after BeginTrans has returned. If that call throws, the handler has no
            // transaction to end.
            inTransaction = true;
            if (ClearTable) {
                step = 180;
                rs.Open(QStringLiteral("DELETE FROM [STATION2]"), cn, cRecordset::adOpenStatic,
                        cRecordset::adLockOptimistic);
            }
            step = 210;
            rs.Open(kSelect, cn, cRecordset::adOpenStatic, cRecordset::adLockOptimistic);
            step = 230;
            const bool hasString = rs.HasField(QStringLiteral("String"));

            QElapsedTimer progress;
            qint32 written = 0;
            qint32 refused = 0;
            cBCStations& stations = *g_BCStations;
            for (qint32 position = 1; position <= stations.Count(); ++position) {
                step = 270;
                const cBCStation& station = stations.Item(position);
                step = 280;
                // Stations that are not selected are passed over without a message and are in
                // neither of the two counts.
                if (!station.Selected()) continue;
                const qint32 id = station.GetIDFromKey();
                // After clearing, no earlier row can match, so each station is added without a
                // search.
                bool add = ClearTable;
                if (!ClearTable) {
                    step = 330;
                    QString key = station.Key();
                    // A quote in the key would end the text in the filter, so it is doubled: a key
                    // O'B is searched as 'O''B'.
                    key.replace(u'\'', QStringLiteral("''"));
                    rs.setFilter(QStringLiteral("[CALL_SIGN] = '") + key + u'\'');
                    step = 340;
                    if (rs.RecordCount() > 0) {
                        // The row of an earlier export of this key: refused when it
                        // holds another station (keys renumbered since).
                        const QString address = TextOr(rs, QStringLiteral("ADDRESS"));
                        const QString country = TextOr(rs, QStringLiteral("User"));
                        // WriteRow stores no more than 25 characters of the site name, so the
                        // comparison uses the same cut. With the full name, a station with a
                        // longer one would be refused at its second export.
                        if (!SameText(address, station.SiteName().left(25)) ||
                            !SameText(country, station.Country())) {
                            MainServices().AddRecordMessage(
                                true, id,
                                QStringLiteral("Row of CALL_SIGN '") + station.Key() +
                                    QStringLiteral("' holds another station ('") + address + u'\'' +
                                    (country.isEmpty() ? QString() : QStringLiteral(", ") + country) +
                                    QStringLiteral("), record not exported"),
                                station.SiteName(), station.Frequency());
                            ++refused;
                            continue;
                        }
                        MainServices().AddRecordMessage(false, id, QStringLiteral("Updating record"),
                                                        station.SiteName(), station.Frequency());
                    } else {
                        add = true;
                    }
                }
                if (add) {
                    step = ClearTable ? 300 : 350;
                    rs.AddNew();
                    MainServices().AddRecordMessage(false, id, QStringLiteral("Adding record"),
                                                    station.SiteName(), station.Frequency());
                }
                step = 410;
                mDataAdapters::ShowProgress(progress, QStringLiteral("Exporting record: "), written + 1);
                // Writes to the current row, which is either the one just added or the one the
                // filter found. There is no Update in the loop; the explicit one follows after the
                // last station.
                WriteRow(rs, step, station, hasString);
                ++written;
            }
            if (written > 0) {
                step = 1160;
                // Lifts the filter of the last key, so that the count below covers the whole table
                // and not only the rows of that key.
                rs.setFilter(QString());
                step = 1170;
                if (rs.RecordCount() > 0) {
                    step = 1180;
                    rs.Update();
                }
            }
            rs.Close();
            step = 1150;
            // The recordset is closed first, and inTransaction is cleared only once the commit has
            // succeeded; a commit that throws is still ended by the handler.
            cn.CommitTrans();
            inTransaction = false;
            QString summary = QStringLiteral("Exported ") + QString::number(written) +
                              QStringLiteral(" record(s) to database");
            if (refused > 0)
                summary += QStringLiteral("; ") + QString::number(refused) +
                           QStringLiteral(" record(s) not exported");
            MainServices().SetStatusText(summary);
            success = true;
        }
    } catch (...) {
        // Taken before the clean-up, so the failure reported is the first one, even when the
        // commit or rollback below throws as well.
        const std::exception_ptr failure = std::current_exception();
        // The row being written is dropped; a cleared table comes back whole,
        // an update keeps the rows finished before the failure.
        rs.Close();
        if (inTransaction) {
            try {
                // An update is committed to keep its finished rows. If the commit fails, the
                // rollback is tried instead, and a failure of that is dropped because the
                // connection is closed anyway.
                if (ClearTable)
                    cn.RollbackTrans();
                else
                    cn.CommitTrans();
            } catch (...) {
                try {
                    cn.RollbackTrans();
                } catch (...) {
                    // The connection is closed below.
                }
            }
        }
        if (FailureNumber(failure) == DbError::UnspecifiedFailure) NameMissingDriver(FileOrConnection, true);
        MainServices().AddError(mDataAdapters::FailureText(mDataAdapters::FailureDescription(failure), step));
    }
    rs.Close();
    cn.Close();
    return success;
}

} // namespace mAtdiDatabase
