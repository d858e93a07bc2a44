/*
 * Converts between station records and fixed-column "TVD1" lines. On import each tagged line
 * becomes a TvdRecord, ReadRecord copies its fields into a new station with the help of the Read
 * functions, and WarnInconsistencies compares the flags with the patterns found. On export
 * BuildRecord fills a TvdRecord from the station, and the line is written only once it is
 * complete. Both directions keep blank columns for unset values and shift powers by 30 between dBW
 * in the file and dBkW in the record. A failed check ends an import, but on export it leaves out
 * just the record concerned.
 */
#include "adapters/files/mChesterFiles.h"

#include "adapters/files/cExportFrame.h"
#include "adapters/files/cImportFrame.h"
#include "adapters/files/mChirPlusFiles.h"
#include "adapters/files/mDataAdapters.h"
#include "adapters/files/mTvd1Record.h"
#include "model/cBCStation.h"
#include "model/mConvert.h"
#include "model/mString.h"
#include "platform/AppError.h"

namespace mChesterFiles {

using mTvd1Record::Field;
using mTvd1Record::TvdRecord;

// Keeps a blank field apart from a written 0. PutNumber is the reverse and turns UnsetValue back
// into blanks.
double KnownValue(const TvdRecord& record, Field field) {
    return record.IsBlank(field) ? UnsetValue : record.Value(field);
}

namespace {

const QString kFormatName = QStringLiteral("Chester 97 file");

// Step numbers for the Read functions and WarnInconsistencies, which add fixed offsets to them.
// The numbers come in as a parameter, so a caller with other numbering can use the same functions
// and still get its own step in an error message.
constexpr TvdSteps kSteps{240, 310, 440, 460, 600, 630, 680, 730, 1150};

// The upper-case letter of a one-column field.
QChar Letter(const TvdRecord& record, Field field) {
    // Needs a text of at least one character, since at(0) must not be used on an empty string.
    return record.Text(field).at(0).toUpper();
}

// The value of a field with one decimal.
double OneDecimal(const TvdRecord& record, Field field) {
    return mConvert::LeadingNumber(mTvd1Record::FormatFixedNumber(record.Text(field), field, 1));
}

// A pattern: the value of each element that is not blank; true when one is
// not 0.
bool ReadPattern(const TvdRecord& record, bool horizontal, cBCStation& station) {
    bool marked = false;
    for (int i = 0; i < 36; ++i) {
        const Field element = horizontal ? TvdRecord::HrpHElement(i) : TvdRecord::HrpVElement(i);
        // A blank element is skipped and leaves the station's value for that bearing as it was; it
        // does not mark the pattern either.
        if (record.IsBlank(element)) continue;
        const double value = record.Value(element);
        if (horizontal)
            station.setHRPH(i, value);
        else
            station.setHRPV(i, value);
        // A pattern written entirely as 0 stays unmarked. WarnInconsistencies relies on this to
        // tell a real reduction from a filled-in but flat pattern.
        if (value != 0) marked = true;
    }
    return marked;
}

// A DDMMYYYY field as a date; invalid when it is none.
QDate FieldDate(const TvdRecord& record, Field field) {
    return mConvert::ParseDateText(mTvd1Record::ExpandDate(record.Text(field)));
}

// The order matters in places: site name and frequency come first because Warn quotes them in its
// messages, and the default emission designator further down depends on the frequency. Failed
// checks are thrown from here through to the frame and end the import.
void ReadRecord(const TvdRecord& r, cBCStation& s, bool commentsHoldPatternFile, cImportFrame& f) {
    f.Step(210);
    s.setSiteName(f.SharedText(r.FieldText(TvdRecord::SiteName)));
    f.Step(220);
    s.setStationName(f.SharedText(r.FieldText(TvdRecord::StationName)));
    f.Step(230);
    s.setFrequency(mConvert::LeadingNumber(
        mTvd1Record::CheckFrequencyField(r.Text(TvdRecord::Frequency), TvdRecord::Frequency)));
    // The marks say which planes have a pattern value other than 0, and are passed on so that the
    // patterns need not be read again for the warnings.
    const PatternMarks marks = ReadPowersAndPatterns(r, s, f, kSteps);
    ReadPosition(r, s, f, kSteps);
    WarnInconsistencies(r, s, f, marks, kSteps);

    f.Step(970);
    s.setSiteAltitude(KnownValue(r, TvdRecord::SiteAltitude));
    f.Step(980);
    s.setAntennaHeight(KnownValue(r, TvdRecord::AntennaHeight));
    f.Step(990);
    const QString emission = r.FieldText(TvdRecord::EmissionDesignator);
    // Without a designator the frequency decides, with 470 itself on the lower side: 474 gets
    // "8M00", while 177.5 and 470 get "7M00".
    if (!emission.isEmpty())
        s.setEmissionDesignator(f.SharedText(emission));
    else
        s.setEmissionDesignator(s.Frequency() > 470 ? QStringLiteral("8M00") : QStringLiteral("7M00"));
    f.Step(1030);
    // The file has two elevations and the record one, so the larger is kept: -2 and 0 give 0.
    // BuildRecord writes the same value to both, which comes back unchanged.
    s.setAntennaElevation(std::max(r.Value(TvdRecord::Elevation1), r.Value(TvdRecord::Elevation2)));
    f.Step(1070);
    s.setLaunchDelay(r.Value(TvdRecord::LaunchDelay));
    f.Step(1080);
    s.setSFNID(f.SharedText(r.FieldText(TvdRecord::SfnId)));
    f.Step(1090);
    s.setCountry(f.SharedText(r.FieldText(TvdRecord::Country)));
    f.Step(1100);
    s.setAdministration(f.SharedText(r.FieldText(TvdRecord::Administration)));
    f.Step(1110);
    s.setAssignmentID(r.FieldText(TvdRecord::AssignmentID));
    f.Step(1120);
    s.setAdministrationReference(r.FieldText(TvdRecord::AdministrationReference));
    ReadDatesAndStatus(r, s, f, kSteps);

    f.Step(1180);
    // The split counts columns: the first 48 hold the pattern file name and the rest the comments.
    // It has to match the padding in BuildRecord, and the flag has to be the same on export and
    // import for the two to be separated again.
    if (commentsHoldPatternFile) {
        const QString comments = r.Text(TvdRecord::Comments);
        s.setAntennaPatternFile(f.SharedText(comments.left(48).trimmed()));
        s.setComments(comments.mid(48).trimmed());
    } else {
        s.setComments(r.FieldText(TvdRecord::Comments));
    }
}

// A record the writer leaves out, with the reason.
struct SkippedRecord {
    QString Reason;
};

// The field takes exactly two digits for the day, two for the month and four for the year, so 5
// March 1997 becomes "05031997". An invalid date, the zero date and a year without four digits
// give an empty text.
QString DdMmYyyy(const QDate& date) {
    if (!date.isValid() || date == mConvert::ZeroDate() || date.year() < 1000 || date.year() > 9999)
        return QString();
    return date.toString(QStringLiteral("ddMMyyyy"));
}

// A known value right-aligned with the decimals (whole numbers rounded
// halves away from zero); blanks for an unset one. A value that does not fit
// leaves the record out.
void PutNumber(TvdRecord& r, Field field, double value, int decimals, const char* name) {
    // Written as a negated comparison so that NaN, which compares false with everything, also ends
    // up as blanks.
    if (!(value > UnsetValue)) {
        r.Set(field, QString());
        return;
    }
    // Whole numbers are rounded here already, while a value with decimals is passed on in general
    // form and gets its decimals from FormatFixedNumber.
    const QString number =
        decimals > 0 ? mConvert::GeneralNumber(value) : mConvert::FormatNumber(value, QStringLiteral("0"));
    const QString text = mTvd1Record::FormatFixedNumber(number, field, decimals);
    // Cutting the number to the field would leave a different value in the file, so the record is
    // refused instead, and the message names the value and the width.
    if (text.size() > field.Width)
        throw SkippedRecord{QLatin1String(name) + u' ' + text.trimmed() + QStringLiteral(" does not fit ") +
                            QString::number(field.Width) + QStringLiteral(" columns")};
    r.Set(field, text);
}

void PutText(TvdRecord& r, Field field, const QString& text) {
    r.Set(field, mTvd1Record::SanitiseText(text));
}

// Builds one complete line without its line end and writes nothing itself. It gives up by
// throwing: SkippedRecord for its own refusals, or an AppError from the mTvd1Record checks.
// ExportChester97File catches both, so a refused record leaves no partial line in the file.
QByteArray BuildRecord(cBCStation& s, bool commentsHoldPatternFile, cExportFrame& f) {
    TvdRecord r;
    // The reader refuses a record without either ERP and stops there.
    if (!(s.ERPH() > UnsetValue) && !(s.ERPV() > UnsetValue))
        throw SkippedRecord{QStringLiteral("Horizontal and vertical ERP not set")};
    f.Step(150);
    r.Set(TvdRecord::RecordTag, u"TVD1");
    PutText(r, TvdRecord::SiteName, s.SiteName());
    PutText(r, TvdRecord::StationName, s.StationName());
    f.Step(180);
    r.Set(TvdRecord::Frequency,
          mTvd1Record::CheckFrequencyField(mConvert::GeneralNumber(s.Frequency()), TvdRecord::Frequency));
    f.Step(190);
    r.Set(TvdRecord::Channel, s.GetChannel());
    f.Step(200);
    const double effHgtMax = s.EffHgtMax();
    PutNumber(r, TvdRecord::EffHgtMax, effHgtMax, 0, "Maximum effective height");
    // The elements are written only beside a known maximum, because the reader ignores them when
    // the maximum is blank. A single unset element still becomes blanks through PutNumber.
    if (effHgtMax > UnsetValue)
        for (int i = 0; i < 36; ++i)
            PutNumber(r, TvdRecord::EffHgtElement(i), s.EffHgt(i), 0, "Effective height");
    f.Step(250);
    r.Set(TvdRecord::Polarisation, s.PolarisationToChar());
    f.Step(260);
    // Power and pattern of a plane go together: without the ERP the pattern is left out as well,
    // just as ReadPowersAndPatterns reads a pattern only after finding its ERP.
    if (s.ERPH() > UnsetValue) {
        // Adding 30 turns dBkW into the file's dBW, so 10 dBkW is written as 40 with one decimal;
        // the reader subtracts 30 again.
        PutNumber(r, TvdRecord::ErpH, s.ERPH() + 30, 1, "Horizontal ERP");
        for (int i = 0; i < 36; ++i)
            PutNumber(r, TvdRecord::HrpHElement(i), s.HRPH(i), 0, "Horizontal pattern value");
    }
    f.Step(340);
    if (s.ERPV() > UnsetValue) {
        PutNumber(r, TvdRecord::ErpV, s.ERPV() + 30, 1, "Vertical ERP");
        for (int i = 0; i < 36; ++i)
            PutNumber(r, TvdRecord::HrpVElement(i), s.HRPV(i), 0, "Vertical pattern value");
    }
    f.Step(420);
    r.Set(TvdRecord::Latitude, mTvd1Record::CheckCoordinateField(s.GetLatitudeString(false)));
    f.Step(430);
    r.Set(TvdRecord::Longitude, mTvd1Record::CheckCoordinateField(s.GetLongitudeString(false)));
    f.Step(440);
    r.Set(TvdRecord::Directivity, s.IsDirectional() ? u"D" : u"N");
    f.Step(450);
    PutNumber(r, TvdRecord::SiteAltitude, s.SiteAltitude(), 0, "Site altitude");
    PutNumber(r, TvdRecord::AntennaHeight, s.AntennaHeight(), 0, "Antenna height");
    PutText(r, TvdRecord::EmissionDesignator, s.EmissionDesignator());
    // Both elevation fields get the same value, so the reader's choice of the larger returns it.
    PutNumber(r, TvdRecord::Elevation1, s.AntennaElevation(), 0, "Antenna elevation");
    PutNumber(r, TvdRecord::Elevation2, s.AntennaElevation(), 0, "Antenna elevation");
    PutNumber(r, TvdRecord::LaunchDelay, s.LaunchDelay(), 0, "Launch delay");
    f.Step(510);
    PutText(r, TvdRecord::SfnId, s.SFNID());
    PutText(r, TvdRecord::Country, s.Country());
    PutText(r, TvdRecord::Administration, s.Administration());
    PutText(r, TvdRecord::AssignmentID, s.AssignmentID());
    PutText(r, TvdRecord::AdministrationReference, s.AdministrationReference());
    f.Step(560);
    r.Set(TvdRecord::InUseDate, DdMmYyyy(mDataAdapters::ExportedDate(s, mDataAdapters::RecordDate::InUse)));
    r.Set(TvdRecord::ModifiedDate, DdMmYyyy(s.LastModifiedDate().date()));
    f.Step(570);
    // Only the value 1 is written as in operation; any other value, including an unknown one,
    // becomes "N" and is read back as 0.
    r.Set(TvdRecord::Status, s.Operational() == 1 ? u"O" : u"N");
    f.Step(580);
    const QString comments = mTvd1Record::SanitiseText(s.Comments());
    // The name is padded to 48 columns so that the comments begin where ReadRecord splits the
    // field. The joined text is then fitted to the field as a whole, so the name takes up room
    // that the comments would otherwise have.
    if (commentsHoldPatternFile)
        r.Set(TvdRecord::Comments, mTvd1Record::FormatFixedText(mTvd1Record::SanitiseText(mString::PadRight(
                                                                    s.AntennaPatternFile().trimmed(), 48)) +
                                                                    comments,
                                                                TvdRecord::Comments));
    else
        r.Set(TvdRecord::Comments, mTvd1Record::FormatFixedText(comments, TvdRecord::Comments));
    return r.Bytes();
}

} // namespace

// Reads heights, powers, patterns and polarisation, and returns which planes have a pattern value
// other than 0. A plane's pattern is read only when its ERP field is filled, so a mark implies
// that the ERP is present. A record without either ERP throws, and since the import loop does not
// catch this, the import stops there; records added earlier remain.
PatternMarks ReadPowersAndPatterns(const TvdRecord& r, cBCStation& s, cImportFrame& f,
                                   const TvdSteps& steps) {
    f.Step(steps.EffHgt);
    // With a blank maximum the 36 elements are not looked at, and the station's heights stay as
    // they were.
    if (!r.IsBlank(TvdRecord::EffHgtMax)) {
        f.Step(steps.EffHgt + 10);
        s.setEffHgtMax(r.Value(TvdRecord::EffHgtMax));
        f.Step(steps.EffHgt + 20);
        // A blank element is the writer's unset height and stays unset.
        for (int i = 0; i < 36; ++i)
            s.setEffHgt(i, KnownValue(r, TvdRecord::EffHgtElement(i)));
    }
    PatternMarks marks;
    f.Step(steps.ErpH);
    const bool hasErpH = !r.IsBlank(TvdRecord::ErpH);
    if (hasErpH) {
        f.Step(steps.ErpH + 10);
        // The file holds dBW and the record dBkW: "40.0" becomes 10.
        s.setERPH(OneDecimal(r, TvdRecord::ErpH) - 30);
        f.Step(steps.ErpH + 20);
        marks.Horizontal = ReadPattern(r, true, s);
    }
    f.Step(steps.Polarisation);
    s.setPolarisation(cBCStation::StringToPolarisation(
        mTvd1Record::CheckPolarisationField(r.Text(TvdRecord::Polarisation))));
    f.Step(steps.ErpV);
    const bool hasErpV = !r.IsBlank(TvdRecord::ErpV);
    if (hasErpV) {
        f.Step(steps.ErpV + 10);
        s.setERPV(OneDecimal(r, TvdRecord::ErpV) - 30);
        f.Step(steps.ErpV + 20);
        marks.Vertical = ReadPattern(r, false, s);
    }
    f.Step(steps.MaxPower - 10);
    // Checked after both planes have been read, because one power is enough. The separate step
    // number tells this failure apart from one in the fields before it.
    if (!hasErpH && !hasErpV) {
        f.Step(steps.MaxPower);
        throw AppError(mTvd1Record::kCheckFailure,
                       QStringLiteral("\r\nThe record does not contains a maximum power\r\n"
                                      "radiated in horizontal or vertical polarisation."));
    }
    return marks;
}

// Reads each coordinate only if its hemisphere letter is present. A missing letter does not refuse
// the record: it gives a warning, and a text that is not blank leaves the station's coordinate as
// it was. Latitude and longitude are judged separately, so one can be set while the other is not.
void ReadPosition(const TvdRecord& r, cBCStation& s, cImportFrame& f, const TvdSteps& steps) {
    f.Step(steps.Latitude);
    const QString latitude = r.Text(TvdRecord::Latitude);
    if (!latitude.contains(u'N', Qt::CaseInsensitive) && !latitude.contains(u'S', Qt::CaseInsensitive)) {
        f.Step(steps.Latitude + 20);
        f.Warn(QStringLiteral("Suspect latitude string '") + latitude + u'\'', s);
        // A blank field is the writer's unset position, not 0 degrees.
        if (latitude.trimmed().isEmpty()) s.setLatitude(UnsetValue);
    } else {
        f.Step(steps.Latitude + 10);
        s.setLatitude(cBCStation::StringToLatitude(mTvd1Record::CheckCoordinateField(latitude)));
    }
    f.Step(steps.Longitude);
    const QString longitude = r.Text(TvdRecord::Longitude);
    // The same test as for latitude, with E or W as the letter that makes the text usable.
    if (!longitude.contains(u'E', Qt::CaseInsensitive) && !longitude.contains(u'W', Qt::CaseInsensitive)) {
        f.Step(steps.Longitude + 20);
        f.Warn(QStringLiteral("Suspect longitude string '") + longitude + u'\'', s);
        if (longitude.trimmed().isEmpty()) s.setLongitude(UnsetValue);
    } else {
        f.Step(steps.Longitude + 10);
        s.setLongitude(cBCStation::StringToLongitude(mTvd1Record::CheckCoordinateField(longitude)));
    }
}

// Compares the polarisation and directivity letters with the powers and patterns present. It only
// warns: the station is constant here, serves to name the record in the message, and is still
// added if the filters admit it. One record can give several warnings.
void WarnInconsistencies(const TvdRecord& r, const cBCStation& s, cImportFrame& f, const PatternMarks& marks,
                         const TvdSteps& steps) {
    const QChar polarisation = Letter(r, TvdRecord::Polarisation);
    const QChar directivity = Letter(r, TvdRecord::Directivity);
    const bool hasErpH = !r.IsBlank(TvdRecord::ErpH);
    const bool hasErpV = !r.IsBlank(TvdRecord::ErpV);
    const int base = steps.Warnings;
    f.Step(base);
    // Applies to any polarisation, and a value other than 0 in either plane is enough.
    if (directivity == u'N' && (marks.Horizontal || marks.Vertical))
        f.Warn(QStringLiteral("The record has a directional ERP reduction pattern but is flagged as non "
                              "directional."),
               s);
    f.Step(base + 30);
    if (polarisation == u'M' && (!hasErpH || !hasErpV))
        f.Warn(QStringLiteral("The record is flagged as mixed polarisation but the power in one plane is not "
                              "specified."),
               s);
    f.Step(base + 60);
    // Requires both powers, so this warning and the previous one exclude each other. With both
    // powers, a "D" flag and only the horizontal pattern filled, it is this one that appears.
    if (polarisation == u'M' && hasErpH && hasErpV && directivity == u'D' &&
        !(marks.Horizontal && marks.Vertical))
        f.Warn(QStringLiteral("The record is flagged as mixed polarisation and directional ERP reduction "
                              "pattern but this is not specified for both horizontal and vertical."),
               s);
    f.Step(base + 100);
    if (polarisation == u'H') {
        // At most one warning comes from this block, and the missing horizontal pattern takes
        // precedence. A record flagged "H" and "D" with a pattern only in the vertical plane gets
        // the first message, not the second.
        if (directivity == u'D' && !marks.Horizontal) {
            f.Warn(QStringLiteral("The record has is flagged as horizontal directional radiation but is not "
                                  "specified in the ERP pattern."),
                   s);
        } else if (marks.Vertical) {
            f.Step(base + 130);
            f.Warn(QStringLiteral("The record is flagged as horizontal directional radiation which is "
                                  "inconsistent with the polarisation."),
                   s);
        }
    }
    f.Step(base + 170);
    // The mirror image of the block for "H", with the roles of the two planes exchanged.
    if (polarisation == u'V') {
        if (directivity == u'D' && !marks.Vertical) {
            f.Warn(QStringLiteral("The record is flagged as vertical directional radiation but is not "
                                  "specified in the ERP pattern."),
                   s);
        } else if (marks.Horizontal) {
            f.Step(base + 200);
            f.Warn(QStringLiteral("The record is flagged as vertical directional radiation which is "
                                  "inconsistent with the polarisation."),
                   s);
        }
    }
}

// Sets both dates and the operational flag. Blank dates are valid and become an empty text for the
// in-use date and the zero date for the modification.
void ReadDatesAndStatus(const TvdRecord& r, cBCStation& s, cImportFrame& f, const TvdSteps& steps) {
    f.Step(steps.InUseDate);
    if (r.IsBlank(TvdRecord::InUseDate)) {
        s.setInUseDate(QString());
    } else {
        s.setInUseDate(mConvert::DateText(FieldDate(r, TvdRecord::InUseDate)));
    }
    f.Step(steps.InUseDate + 10);
    if (r.IsBlank(TvdRecord::ModifiedDate)) {
        s.setLastModifiedDate(mConvert::ZeroDateTime());
    } else {
        const QDate date = FieldDate(r, TvdRecord::ModifiedDate);
        // A filled modification date that is no date ends the import, because a valid day is
        // needed to build the time stamp below.
        if (!date.isValid()) throw AppError::TypeMismatch();
        // The file stores only the day, so the time is set to midnight; a time of day in the
        // record is lost on export.
        s.setLastModifiedDate(QDateTime(date, QTime(0, 0)));
    }
    f.Step(steps.InUseDate + 20);
    const QString status = mTvd1Record::CheckStatusField(r.Text(TvdRecord::Status));
    // Anything but "O" that passes the status check counts as not operational.
    s.setOperational(status.compare(QLatin1String("O"), Qt::CaseInsensitive) == 0 ? 1 : 0);
}

bool ImportChester97File(const QString& FileName, bool CommentsHoldPatternFile) {
    cImportFrame frame(kFormatName, FileName, sdsChester97, false);
    return frame.Run([&](cImportFrame& f) {
        f.Step(10);
        const QByteArray bytes = f.ReadFile();
        f.Step(60);
        // An empty file is an error, whereas a file with text but no "TVD1" line ends normally
        // with 0 records.
        if (bytes.isEmpty()) throw AppError(62, QStringLiteral("Input past end of file"));
        QByteArray padded;
        for (QByteArrayView line : mTvd1Record::SplitLines(bytes)) {
            f.Step(70);
            // Only spaces are removed, and only the view moves; the bytes of the file stay as they
            // are. Leading spaces have to go because the tag and the fields are found by their
            // column.
            while (!line.isEmpty() && line.front() == ' ')
                line = line.sliced(1);
            while (!line.isEmpty() && line.back() == ' ')
                line.chop(1);
            f.Step(80);
            // The length is tested first because first(4) requires at least four bytes. Lines
            // without the tag are passed over in silence, before a key is made for them.
            if (line.size() < 4 || line.first(4).compare("TVD1", Qt::CaseInsensitive) != 0) continue;
            f.Step(90);
            auto station = f.NewStation();
            f.Step(120);
            station->setRecordType(srtInternational);
            f.Step(150);
            f.ShowProgress(f.ValidCount());
            f.Step(160);
            // Extra columns beyond the record length are cut off. toByteArray makes a copy, so the
            // clean-up on the next line does not touch the file's bytes.
            padded = line.first(std::min(line.size(), TvdRecord::Length)).toByteArray();
            mTvd1Record::SanitiseBytes(padded);
            const TvdRecord record(padded);
            ReadRecord(record, *station, CommentsHoldPatternFile, f);
            f.Step(1240);
            // The pattern file is looked for only once the record has passed the filter, which
            // spares that work for refused records.
            if (!f.Add(station)) continue;
            f.Step(1250);
            mChirPlusFiles::LoadAntennaPattern(FileName, *station);
        }
        f.Step(1310);
    });
}

bool ExportChester97File(const QString& FileName, bool CommentsHoldPatternFile) {
    cExportFrame frame(FileName);
    return frame.Run([&](cExportFrame& f) {
        f.Step(90);
        // Opened before the records are walked, so a bad path fails at once and under this step,
        // before any record is built or reported as skipped.
        f.Open();
        f.Step(100);
        f.ForEachSelected([&](cBCStation& station, qint32) {
            // The try stands inside the call for one record, so a refusal skips that record and
            // ForEachSelected goes on with the next.
            try {
                // Built completely before anything is written, so a throw from here leaves the
                // file ending at the previous record.
                QByteArray line = BuildRecord(station, CommentsHoldPatternFile, f);
                f.Step(640);
                line.append("\r\n", 2);
                f.Write(line);
            } catch (const SkippedRecord& skip) {
                f.SkipRecord(station, skip.Reason);
            } catch (const AppError& error) {
                // Only failed field checks become a skipped record. Other errors, such as error 57
                // from Write, go on to Run, which drops the whole file.
                if (error.Number() != mTvd1Record::kCheckFailure) throw;
                QString reason = error.Description();
                // The check messages contain line breaks, which become spaces so that the reason
                // reads as one line.
                f.SkipRecord(station, reason.replace(QLatin1String("\r\n"), QLatin1String(" ")));
            }
        });
        f.Step(690);
    });
}

} // namespace mChesterFiles
