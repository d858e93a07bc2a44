/*
 * Converts between station records and text lines of fixed columns, in both directions. On export
 * each selected record passes through BuildLine, which fills a LineBuilder and either hands back a
 * finished line or throws SkippedRecord; the throw is caught per record, so the export carries on
 * with the next one. On import a line is first cut or padded to LineWidth, then ReadLine fills a
 * new station from it and the frame takes the station over. Both directions work from the same
 * Field constants, except that ReadLine names the single parts of a position by literal columns,
 * which must move together with the constants.
 */
#include "adapters/files/mLegbacFiles.h"

#include "adapters/files/cExportFrame.h"
#include "adapters/files/cImportFrame.h"
#include "adapters/files/mDataAdapters.h"
#include "model/IMainServices.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mConvert.h"
#include "model/mExchangeFields.h"
#include "model/mGlobals.h"
#include "model/mString.h"
#include "platform/AppError.h"

#include <cmath>
#include <cstring>

namespace mLegbacFiles {

namespace {

const QString kFormatName = QStringLiteral("LEGBAC file");

// First column (from 1) and width of the fields of a line.
struct Field {
    qsizetype First;
    qsizetype Width;
};
// The fields follow one another without gaps: each begins where the one before it ends, and the
// remarks close the line at 480 + 60 - 1 = 539, the LineWidth. Widening one field therefore shifts
// everything after it, including the three element functions below.
constexpr Field fItuNumber{1, 6};
constexpr Field fState{7, 1};
constexpr Field fUpdateCode{8, 1};
constexpr Field fEntryDate{9, 6};
constexpr Field fST61MIFR{15, 1};
constexpr Field fPLANAPDX{16, 1};
constexpr Field fFrequency{17, 6}; // kHz
constexpr Field fAdministration{23, 3};
constexpr Field fSiteName{26, 20};
constexpr Field fAdministrationReference{46, 7};
constexpr Field fCountry{53, 3};
constexpr Field fLongitude{56, 6};        // DDDEMM
constexpr Field fLongitudeSeconds{62, 4}; // SS and two blanks
constexpr Field fLatitude{66, 5};         // DDNMM
constexpr Field fLatitudeSeconds{71, 4};
constexpr Field fSiteAltitude{75, 5};
constexpr Field fAntennaHeight{80, 3};
constexpr Field fPolarisation{83, 1};
constexpr Field fModulationSystem{84, 1};
// Three columns hold at most 999, which is 99.9 dBW or 69.9 dBkW; a minus sign takes one of the
// columns.
constexpr Field fTotalERP{85, 3}; // tenths of a dBW
constexpr Field fERPH{88, 3};
constexpr Field fERPV{91, 3};
constexpr Field fRestrictions{418, 32};
constexpr Field fCoordinatedCountries{450, 27};
constexpr Field fApertures{477, 2};
constexpr Field fOperational{479, 1};
constexpr Field fRemarks{480, 60};
// 36 elements each, for the azimuths 0, 10, ..., 350 degrees.
constexpr Field EffHgtElement(int i) {
    // The last element, i = 35, starts at column 94 + 175 = 269 and ends at 273, just before the
    // horizontal pattern.
    return {94 + 5 * i, 5};
}
constexpr Field HRPHElement(int i) {
    // Element 35 covers columns 344 and 345; the vertical pattern begins at 346.
    return {274 + 2 * i, 2};
}
constexpr Field HRPVElement(int i) {
    return {346 + 2 * i, 2};
}

// --- Writing ---

// A record the writer leaves out, with the reason.
struct SkippedRecord {
    QString Reason;
};

// Holds one line while it is filled. The buffer starts as blanks and fields are placed by column,
// so the order of the calls does not matter and a field that is never written stays blank, which
// is how the format shows an unset value.
class LineBuilder {
public:
    LineBuilder() { std::memset(m_Line, ' ', sizeof m_Line); }

    // Left-aligned, padded with blanks, cut at the field's end.
    void Text(Field field, QStringView text) {
        mDataAdapters::PutFieldText(m_Line + field.First - 1, field.Width, text);
    }
    // A number's text; one too wide for the field leaves the record out.
    void Number(Field field, const QString& text, const char* name) {
        // The width is tested before Text is called because Text cuts: 12345 in a field of three
        // columns would come out as 123, a believable but wrong number.
        if (text.size() > field.Width)
            throw SkippedRecord{QString::fromLatin1(name) + u' ' + text +
                                QStringLiteral(" is too wide for ") + QString::number(field.Width) +
                                QStringLiteral(" column(s)")};
        Text(field, text);
    }
    // Rounded to a whole number, halves away from zero.
    void Whole(Field field, double value, const char* name) {
        // NaN and the infinities have no digits to write, so they are turned into a skip reason
        // before any formatting.
        if (!std::isfinite(value))
            throw SkippedRecord{QString::fromLatin1(name) + QStringLiteral(" is not a number")};
        Number(field, mConvert::FormatNumber(value, u"0"), name);
    }
    // Blank when unset.
    void KnownWhole(Field field, double value, const char* name) {
        // The comparison is false for NaN as well, so NaN leaves a blank here, whereas a direct
        // call of Whole rejects the record.
        if (value > UnsetValue) Whole(field, value, name);
    }
    // Blank when unset; a decimal too wide for the field is rounded to a
    // whole number, which leaves the record out only when it is too wide too.
    void KnownDecimal(Field field, double value, const char* name) {
        // Written as a negation so that NaN also counts as unset. What the next test still has to
        // catch is positive infinity.
        if (!(value > UnsetValue)) return;
        if (!std::isfinite(value))
            throw SkippedRecord{QString::fromLatin1(name) + QStringLiteral(" is not a number")};
        // In the three columns of the antenna height the text 12.5 is too wide, so 13 is written
        // instead; 1234.5 becomes 1235, is still too wide, and Number leaves the record out.
        const QString text = mConvert::GeneralNumber(value);
        if (text.size() > field.Width)
            Whole(field, value, name);
        else
            Text(field, text);
    }
    // The length is passed explicitly because the buffer has no terminating NUL.
    QByteArray Bytes() const { return QByteArray(m_Line, LineWidth) + "\r\n"; }

private:
    char m_Line[LineWidth];
};

// A power in dBkW as tenths of a dBW.
double DbkwToTenthsDbw(double value) {
    // 1 kW is 30 dBW, so 0 dBkW gives 300 and 10 dBkW gives 400. TenthsDbwToDbkw is the inverse
    // and has to change with it.
    return (value + 30) * 10;
}

// The entry date the record holds, else today (a stored text that is no date
// is named in a warning).
QDate EntryDateOf(const cBCStation& s, const QDate& today) {
    const QDate date =
        mDataAdapters::ExportedDate(s, mDataAdapters::RecordDate::Entry, u"the date of the export written");
    return date.isValid() ? date : today;
}

// Builds the complete line before anything reaches the file. A SkippedRecord thrown halfway
// discards the local LineBuilder, so no partial line can be written.
QByteArray BuildLine(const cBCStation& s, const QDate& today, cExportFrame& f) {
    const double totalERP = s.TotalERP();
    // The negated test also rejects NaN. A blank is no way out here: the reader tests the two
    // component powers for blanks, but not the total.
    if (!(totalERP > UnsetValue)) throw SkippedRecord{QStringLiteral("ERP not set")};
    LineBuilder line;
    f.Step(130);
    line.Text(fItuNumber, s.ItuNumber());
    f.Step(140);
    line.Text(fState, s.state());
    f.Step(150);
    line.Text(fUpdateCode, s.UpdateCode());
    f.Step(160);
    const QDate entry = EntryDateOf(s, today);
    // Day, month and two-digit year, each padded with a zero: 5 March 2024 becomes 050324. The
    // century is lost, and the reader has to supply it again.
    line.Text(fEntryDate, QString::asprintf("%02d%02d%02d", entry.day(), entry.month(), entry.year() % 100));
    f.Step(170);
    line.Text(fST61MIFR, s.ST61MIFR());
    f.Step(180);
    line.Text(fPLANAPDX, s.PLANAPDX());
    f.Step(190);
    // From MHz to whole kHz: 98.5 is written as 98500. ReadLine divides by 1000 to get back.
    line.Whole(fFrequency, s.Frequency() * 1000, "Frequency");
    f.Step(200);
    line.Text(fAdministration, s.Administration());
    f.Step(210);
    line.Text(fSiteName, mString::ReplaceChars(s.SiteName(), QStringLiteral("*/"), QStringLiteral(" ")));
    f.Step(220);
    line.Text(fAdministrationReference, s.AdministrationReference());
    f.Step(230);
    line.Text(fCountry, s.Country());
    // DDDEMMSS and DDNMMSS; empty for a position beyond the globe.
    f.Step(240);
    const QString longitude = s.GetLongitudeString(false);
    // The text is split over two neighbouring fields: 012E3045 puts 012E30 here and 45 into the
    // seconds field.
    line.Text(fLongitude, QStringView(longitude).left(6));
    f.Step(250);
    // The length test keeps a text without seconds from having its last two characters, the
    // minutes, written a second time as seconds.
    line.Text(fLongitudeSeconds, longitude.size() > 6 ? QStringView(longitude).right(2) : QStringView());
    f.Step(260);
    const QString latitude = s.GetLatitudeString(false);
    line.Text(fLatitude, QStringView(latitude).left(5));
    f.Step(280);
    // As for the longitude, but with one degree digit fewer: 48N1530 gives 48N15 and 30.
    line.Text(fLatitudeSeconds, latitude.size() > 5 ? QStringView(latitude).right(2) : QStringView());
    f.Step(290);
    line.KnownDecimal(fSiteAltitude, s.SiteAltitude(), "Site altitude");
    f.Step(300);
    line.KnownDecimal(fAntennaHeight, s.AntennaHeight(), "Antenna height");
    f.Step(310);
    line.Text(fPolarisation, s.PolarisationToChar());
    f.Step(320);
    line.Text(fModulationSystem, s.ModulationSystem());
    f.Step(330);
    line.Whole(fTotalERP, DbkwToTenthsDbw(totalERP), "Total ERP");
    f.Step(340);
    // The unset test is made on the stored dBkW value, before the conversion changes its scale. An
    // unset component stays blank, and the reader turns the blank back into unset.
    if (s.ERPH() > UnsetValue) line.Whole(fERPH, DbkwToTenthsDbw(s.ERPH()), "Horizontal ERP");
    f.Step(350);
    if (s.ERPV() > UnsetValue) line.Whole(fERPV, DbkwToTenthsDbw(s.ERPV()), "Vertical ERP");
    for (int i = 0; i < 36; ++i) {
        f.Step(370);
        line.KnownWhole(EffHgtElement(i), s.EffHgt(i), "Effective height");
        f.Step(380);
        // Pattern values have no unset form and only two columns, so whole numbers from -9 to 99
        // fit. A single value outside that range leaves out the whole record, not just the
        // element.
        line.Whole(HRPHElement(i), s.HRPH(i), "Horizontal pattern value");
        f.Step(390);
        line.Whole(HRPVElement(i), s.HRPV(i), "Vertical pattern value");
    }
    f.Step(410);
    line.Text(fRestrictions, s.Restrictions());
    f.Step(420);
    QString codes;
    const cCoordinatedCountries& countries = s.CoordinatedCountries();
    // The list counts from 1. Padding gives a short code its full three columns, so that D
    // followed by F becomes "D  F  " and the codes stay aligned. The field has room for nine codes
    // of three letters; Text cuts what goes beyond.
    for (int i = 1; i <= countries.Count(); ++i)
        codes += mString::PadRight(countries.Item(i).Country().trimmed(), 3, u' ');
    line.Text(fCoordinatedCountries, codes);
    f.Step(470);
    const QVariant apertures = s.Apertures();
    // An invalid variant means that no aperture count is known, and the two columns stay blank.
    if (apertures.isValid()) line.Whole(fApertures, apertures.toDouble(), "Apertures");
    f.Step(480);
    line.Text(fOperational, s.Operational() > 0 ? QStringLiteral("1") : QStringLiteral("0"));
    f.Step(490);
    line.Text(fRemarks, s.Comments());
    return line.Bytes();
}

// --- Reading ---

QStringView Columns(QStringView line, Field field) {
    return line.mid(field.First - 1, field.Width);
}

// Only the space counts as blank, so a tab or a NUL makes the field non-blank. An empty view is
// blank.
bool IsBlank(QStringView text) {
    for (QChar c : text)
        if (c != u' ') return false;
    return true;
}

double Number(QStringView line, Field field) {
    return mDataAdapters::FieldNumber(Columns(line, field));
}

// The number of a field, or unset when the field is blank.
double KnownNumber(QStringView line, Field field) {
    // The blank test comes before the conversion so that a missing height stays distinct from a
    // height of 0 m.
    const QStringView text = Columns(line, field);
    return IsBlank(text) ? UnsetValue : mDataAdapters::FieldNumber(text);
}

// The field cut at its first NUL, blanks trimmed.
QString Trimmed(QStringView line, Field field, cImportFrame& f) {
    return f.SharedText(mString::TrimAtNull(Columns(line, field).toString()));
}

// The field's characters unchanged.
QString AsRead(QStringView line, Field field, cImportFrame& f) {
    return f.SharedText(Columns(line, field));
}

// Seconds from the first two columns of a four-column field, or from its
// last two when the first two are blank.
double SecondsAsDegrees(QStringView line, Field field) {
    const QStringView seconds = Columns(line, field);
    const QStringView first = seconds.left(2);
    // Both "30  " and "  30" give 30 / 3600, about 0.00833 degrees.
    return mDataAdapters::FieldNumber(IsBlank(first) ? seconds.mid(2, 2) : first) / 3600;
}

double TenthsDbwToDbkw(double value) {
    return value / 10 - 30;
}

bool IsLetter(QStringView text, char16_t letter) {
    // The comparison ignores case, so e is accepted for E. The view points at the parameter itself
    // and is used only within this expression.
    return text.size() == 1 && text.compare(QStringView(&letter, 1), Qt::CaseInsensitive) == 0;
}

void Warn(const QString& text, const QString& siteName, double frequency) {
    MainServices().AddRecordMessage(true, g_NextIndex, text, siteName, frequency);
}

// Expects a line of exactly LineWidth characters, which the caller ensures by padding; otherwise
// the fields near the end would come out short or empty. The values are parsed first and most
// setters follow afterwards.
void ReadLine(QStringView line, cBCStation& s, cImportFrame& f) {
    f.Step(130);
    // Site name and frequency are read ahead of the position because the warnings about a suspect
    // position name the record by them, and the station does not carry them yet at that point.
    const QString country = Trimmed(line, fCountry, f);
    f.Step(150);
    const double frequency = Number(line, fFrequency) / 1000;
    f.Step(160);
    const QString siteName = Trimmed(line, fSiteName, f);

    f.Step(170);
    // Degrees are in columns 56 to 58, the letter in 59 and minutes in 60 and 61. With the seconds
    // added below, "012E30" and "45" make 12 + 0.5 + 0.0125 = 12.5125 degrees.
    double longitude = Number(line, {56, 3}) + Number(line, {60, 2}) / 60;
    f.Step(180);
    longitude += SecondsAsDegrees(line, fLongitudeSeconds);
    f.Step(190);
    // The sign is applied once the seconds are in the sum; negating earlier would make the seconds
    // of a western position count towards the east. Any character other than E is taken as west.
    if (!IsLetter(Columns(line, {59, 1}), u'E')) longitude = -longitude;
    f.Step(200);
    double latitude = Number(line, {66, 2}) + Number(line, {69, 2}) / 60;
    f.Step(210);
    latitude += SecondsAsDegrees(line, fLatitudeSeconds);
    f.Step(220);
    if (!IsLetter(Columns(line, {68, 1}), u'N')) latitude = -latitude;

    f.Step(230);
    const QStringView lonField = Columns(line, fLongitude);
    // A suspect field only causes a warning, and the record is still read. A blank field holds
    // neither letter, so it is reported too, although it is later stored as unset.
    if (lonField.contains(u'-') ||
        (!lonField.contains(u'E', Qt::CaseInsensitive) && !lonField.contains(u'W', Qt::CaseInsensitive)))
        Warn(QStringLiteral("Suspect longitude string '") + lonField.toString() + u'\'', siteName, frequency);
    f.Step(260);
    const QStringView latField = Columns(line, fLatitude);
    if (latField.contains(u'-') ||
        (!latField.contains(u'S', Qt::CaseInsensitive) && !latField.contains(u'N', Qt::CaseInsensitive)))
        Warn(QStringLiteral("Suspect latitude string '") + latField.toString() + u'\'', siteName, frequency);

    f.Step(290);
    const double siteAltitude = KnownNumber(line, fSiteAltitude);
    f.Step(300);
    const double antennaHeight = KnownNumber(line, fAntennaHeight);
    f.Step(310);
    const double totalERP = TenthsDbwToDbkw(Number(line, fTotalERP));

    f.Step(320);
    const QStringView letter = Columns(line, fPolarisation);
    // A letter other than M, V or H leaves the polarisation at none, and then the loop below sets
    // neither pattern. The effective heights are read in every case.
    int polarisation = bcpNone;
    if (IsLetter(letter, u'M'))
        polarisation = bcpMixed;
    else if (IsLetter(letter, u'V'))
        polarisation = bcpVertical;
    else if (IsLetter(letter, u'H'))
        polarisation = bcpHorizontal;

    // Each pattern only where the polarisation has its component.
    for (int i = 0; i < 36; ++i) {
        switch (polarisation) {
        case bcpMixed:
            f.Step(410);
            s.setHRPH(i, Number(line, HRPHElement(i)));
            f.Step(420);
            s.setHRPV(i, Number(line, HRPVElement(i)));
            break;
        case bcpVertical:
            f.Step(440);
            s.setHRPV(i, Number(line, HRPVElement(i)));
            break;
        case bcpHorizontal:
            f.Step(460);
            s.setHRPH(i, Number(line, HRPHElement(i)));
            break;
        default:
            break;
        }
        f.Step(480);
        s.setEffHgt(i, KnownNumber(line, EffHgtElement(i)));
    }

    // The apertures are kept so that a written file reads back the same; a
    // blank field leaves the record's default.
    f.Step(490);
    const double apertures = Number(line, fApertures);
    if (apertures > 0) s.setApertures(apertures);
    f.Step(500);
    const int operational = int(mConvert::RoundHalfEven(Number(line, fOperational)));
    f.Step(510);
    const QString remarks = mString::TrimAtNull(Columns(line, fRemarks).toString());
    f.Step(520);
    // The remarks may carry two values at fixed places. In "A1SUP=12.5 Max VRP=-3.0" the first
    // number takes positions 6 to 9, counted from 0.
    if (remarks.startsWith(QStringLiteral("A1SUP="), Qt::CaseInsensitive))
        s.setA1Suppression(mDataAdapters::FieldNumber(QStringView(remarks).mid(6, 4)));
    f.Step(550);
    // "Max VRP=" must begin exactly at position 11, after the six characters of the first label,
    // its four-character value and one separator; its own number then starts at 11 + 8 = 19. The
    // remarks themselves are still stored unchanged as the comment.
    if (remarks.indexOf(QStringLiteral("Max VRP="), 0, Qt::CaseInsensitive) == 11)
        s.setVrpMax(mDataAdapters::FieldNumber(QStringView(remarks).mid(19, 4)));

    f.Step(590);
    s.setSelected(true);
    f.Step(600);
    s.setAdministration(Trimmed(line, fAdministration, f));
    f.Step(610);
    s.setCountry(country);
    f.Step(620);
    s.setSiteName(siteName);
    f.Step(630);
    s.setSiteAltitude(siteAltitude);
    f.Step(640);
    s.setAntennaHeight(antennaHeight);
    f.Step(650);
    s.setPolarisation(polarisation);
    f.Step(660);
    s.setTotalERP(totalERP);
    f.Step(670);
    // Blank columns mean an unset component; otherwise 300 reads as 0 dBkW. Without the test a
    // missing component could not be told from a real power.
    s.setERPV(IsBlank(Columns(line, fERPV)) ? UnsetValue : TenthsDbwToDbkw(Number(line, fERPV)));
    f.Step(680);
    s.setERPH(IsBlank(Columns(line, fERPH)) ? UnsetValue : TenthsDbwToDbkw(Number(line, fERPH)));
    f.Step(690);
    s.setFrequency(frequency);
    // A blank position is the writer's unset one, not 0 degrees.
    f.Step(700);
    // Only the field with degrees and minutes decides; seconds standing alone do not make a
    // position.
    s.setLatitude(IsBlank(Columns(line, fLatitude)) ? UnsetValue : latitude);
    f.Step(710);
    s.setLongitude(IsBlank(Columns(line, fLongitude)) ? UnsetValue : longitude);
    f.Step(720);
    s.setOperational(operational);
    f.Step(750);
    s.setComments(remarks);
    f.Step(760);
    s.setItuNumber(AsRead(line, fItuNumber, f));
    f.Step(770);
    s.setState(AsRead(line, fState, f));
    f.Step(780);
    s.setUpdateCode(Trimmed(line, fUpdateCode, f));
    f.Step(790);
    // Day first, whatever the locale; a text that is no date is kept as it is.
    const QString date = mExchangeFields::ExpandTwoDigitYearDate(Columns(line, fEntryDate).toString());
    const QDate entry = mConvert::ParseDateText(date);
    s.setEntryDate(entry.isValid() ? mConvert::DateText(entry) : date);
    f.Step(800);
    s.setAdministrationReference(Trimmed(line, fAdministrationReference, f));
    f.Step(810);
    s.setRestrictions(AsRead(line, fRestrictions, f));
    f.Step(820);
    s.setPLANAPDX(AsRead(line, fPLANAPDX, f));
    f.Step(830);
    s.setST61MIFR(AsRead(line, fST61MIFR, f));

    f.Step(840);
    const QStringView countries = Columns(line, fCoordinatedCountries);
    // The codes go straight into the record's own list. A list that cannot be parsed is reported
    // but does not reject the record.
    if (!mExchangeFields::ParseCoordinatedCountries(countries.toString(), s.CoordinatedCountries())) {
        f.Step(850);
        f.Warn(QStringLiteral("Suspect coordinated country list '") + countries.trimmed().toString() + u'\'',
               s);
    }
    f.Step(870);
    s.setModulationSystem(AsRead(line, fModulationSystem, f));
}

} // namespace

bool ImportLegbacFile(const QString& sFile) {
    cImportFrame frame(kFormatName, sFile, sdsLegbacAscii, true);
    return frame.Run([&](cImportFrame& f) {
        f.Step(10);
        const QByteArray bytes = f.ReadFile();
        f.Step(60);
        // Only a file of zero bytes is an error. One that holds nothing but blank lines runs
        // through and adds no records.
        if (bytes.isEmpty()) throw AppError(62, QStringLiteral("Input past end of file"));
        // Windows-1252 has one byte per character, so after decoding the character positions still
        // equal the columns of the file.
        const QStringList lines = mDataAdapters::TextLines(mConvert::FromWindows1252(bytes));
        // Declared outside the loop because the view named record may point into it, and its text
        // has to stay alive while ReadLine runs.
        QString padded;
        for (const QString& line : lines) {
            f.Step(60);
            // A blank line holds no record.
            if (line.trimmed().isEmpty()) continue;
            f.Step(70);
            // Longer lines lose their tail and shorter ones are filled with blanks, so a line
            // whose trailing blanks were stripped is still read: 479 characters get 60 blanks, an
            // empty remarks field.
            QStringView record = QStringView(line).left(LineWidth);
            if (record.size() < LineWidth) {
                padded = record.toString();
                padded.append(QString(LineWidth - padded.size(), u' '));
                record = padded;
            }
            f.Step(110);
            f.ShowProgress(f.ValidCount() + 1);
            f.Step(120);
            auto station = f.NewStation();
            ReadLine(record, *station, f);
            f.Step(890);
            // Reached only when ReadLine has returned normally, so a station abandoned halfway by
            // an exception is not handed over here.
            f.Add(station);
        }
        f.Step(960);
    });
}

bool ExportLegbacFile(const QString& sFile) {
    return WriteLegbacFile(sFile, QDate::currentDate());
}

bool WriteLegbacFile(const QString& sFile, const QDate& today) {
    cExportFrame frame(sFile);
    return frame.Run([&](cExportFrame& f) {
        f.Step(60);
        f.Open();
        f.Step(80);
        f.ForEachSelected([&](cBCStation& station, qint32) {
            f.Step(120);
            QByteArray line;
            // Only SkippedRecord is handled here. Any other exception leaves the callback, since
            // it concerns more than this one record.
            try {
                line = BuildLine(station, today, f);
            } catch (const SkippedRecord& skip) {
                f.SkipRecord(station, skip.Reason);
                // Ends the callback for this record only.
                return;
            }
            f.Step(510);
            f.Write(line);
        });
        f.Step(560);
    });
}

} // namespace mLegbacFiles
