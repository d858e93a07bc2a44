/*
 * Converts between the station list and two fixed-layout exchange formats: little-endian binary
 * records, read and written, and text lines cut by column, read only. Both readers run inside a
 * cImportFrame, which supplies the bytes and new stations and takes each filled station through
 * Add. The binary writer runs inside a cExportFrame and collects its encoded records in memory
 * first, because the header in front of them states their number. Reader and writer share one
 * table of offsets, so changing an offset changes both directions at once.
 */
#include "adapters/files/mEbuFiles.h"

#include "adapters/files/cExportFrame.h"
#include "adapters/files/cImportFrame.h"
#include "adapters/files/mDataAdapters.h"
#include "model/IMainServices.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mConvert.h"
#include "model/mCoordinates.h"
#include "model/mGlobals.h"
#include "model/mString.h"
#include "platform/AppError.h"

#include <QtEndian>

#include <charconv>
#include <cmath>
#include <cstring>

namespace mEbuFiles {

namespace {

const QString kFormatName = QStringLiteral("EBU BC file");

// Binary file: header, then blocks of 101 records of which at most 100 are
// filled; a record with frequency 0 (all NUL bytes) is blank.
constexpr qsizetype kHeaderSize = 144;
// The offsets below fill a record exactly: the pattern starts at 70 and its 37 two-byte values end
// at 70 + 74 = 144.
constexpr qsizetype kRecordSize = 144;
constexpr int kBlockRecords = 101;
constexpr int kBlockFilled = 100;

// Offsets in a binary record.
enum : qsizetype {
    // Each field ends where the next begins, so the gaps give the widths: 3 and 20 characters, one
    // byte at 23, four-byte values from 24 to 59 and two-byte values from 60 on.
    oCountry = 0,
    oSiteName = 3,
    oOperational = 23,
    oFrequencyKHz = 24,
    oA1Suppression = 28,
    oLongitude = 32,
    oLatitude = 36,
    oComponentERP = 40,
    oTotalERP = 44,
    oX = 48,
    oY = 52,
    oZ = 56,
    oSiteAltitude = 60,
    oAntennaHeight = 62,
    oDirectional = 64,
    oApertures = 66,
    oVrpMax = 68,
    oPattern = 70 // 37 values, the last always 0
};

// Qt's endian readers accept an address of any alignment, so a field can be read straight from the
// file's bytes.
float Single(const char* at) {
    return qFromLittleEndian<float>(at);
}
qint16 Integer16(const char* at) {
    return qFromLittleEndian<qint16>(at);
}

void PutSingle(char* at, double value) {
    qToLittleEndian<float>(float(value), at);
}
void PutInteger16(char* at, qint16 value) {
    qToLittleEndian<qint16>(value, at);
}

// A record the writer leaves out, with the reason.
struct SkippedRecord {
    // Thrown while one record is being built and caught in the loop of ExportEbuBinaryFile, so it
    // costs that record and not the whole export.
    QString Reason;
};

// The 16-bit height fields have no mark for "unset", so an unset height is stored as 0 and reads
// back as 0. NaN fails the comparison and gives 0 too.
double KnownOrZero(double value) {
    return value > UnsetValue ? value : 0;
}

// Turns the conversion's AppError into a SkippedRecord; left as an AppError, one value out of
// range would pass the catch in the export loop and end the run.
qint16 Fit16(double value, const char* field) {
    try {
        return mDataAdapters::ToInteger16(value);
    } catch (const AppError&) {
        throw SkippedRecord{QString::fromLatin1(field) + QStringLiteral(" out of range")};
    }
}

// The header: the count of records plus one right-aligned in 7 characters,
// " stations", blanks to 144 bytes.
QByteArray BinaryHeader(qint32 count) {
    // For 250 records the header begins with four blanks and "251 stations", 16 characters, and
    // 128 blanks follow. The sum is made in 64 bits so that adding one cannot overflow.
    QByteArray header = mString::PadLeft(QString::number(qint64(count) + 1), 7).toLatin1();
    header += " stations";
    header.append(kHeaderSize - header.size(), ' ');
    return header;
}

// Expects kRecordSize zeroed bytes at r. It can throw SkippedRecord with the buffer half filled,
// so the caller may use the bytes only after a normal return.
void BuildBinaryRecord(char* r, cBCStation& s) {
    const double totalERP = s.TotalERP();
    if (!(totalERP > UnsetValue)) throw SkippedRecord{QStringLiteral("ERP not set")};
    mDataAdapters::PutFieldText(r + oSiteName, 20, s.SiteName());
    mDataAdapters::PutFieldText(r + oCountry, 3, s.Country());
    qint32 kHz = 0;
    try {
        // MHz become whole kHz: 98.5 is stored as 98500.
        kHz = mConvert::ToLong(s.Frequency() * 1000);
    } catch (const AppError&) {
        throw SkippedRecord{QStringLiteral("Frequency out of range")};
    }
    qToLittleEndian<qint32>(kHz, r + oFrequencyKHz);
    // The coordinates are narrowed to single precision before the trigonometry, so that the stored
    // vector belongs to the latitude and longitude a reader finds in the same record.
    const float latitude = float(s.Latitude());
    const float longitude = float(s.Longitude());
    PutSingle(r + oLatitude, latitude);
    PutSingle(r + oLongitude, longitude);
    const double lat = mCoordinates::DegToRad(latitude);
    const double lon = mCoordinates::DegToRad(longitude);
    // The position as a vector of length 1 from the centre of a sphere: latitude 60 and longitude
    // 0 give 0.5, 0 and 0.866.
    PutSingle(r + oX, std::cos(lat) * std::cos(lon));
    PutSingle(r + oY, std::cos(lat) * std::sin(lon));
    PutSingle(r + oZ, std::sin(lat));
    PutSingle(r + oTotalERP, totalERP);
    // The reader tells mixed polarisation from a total above the component, so the two must differ
    // for mixed records and be equal for all others.
    PutSingle(r + oComponentERP, s.Polarisation() == bcpMixed ? totalERP - 2 : totalERP);
    PutInteger16(r + oDirectional, s.Directional() ? 1 : 0);
    PutInteger16(r + oSiteAltitude, Fit16(KnownOrZero(s.SiteAltitude()), "Site altitude"));
    PutInteger16(r + oAntennaHeight, Fit16(KnownOrZero(s.AntennaHeight()), "Antenna height"));
    PutInteger16(r + oApertures, Fit16(s.Apertures().toDouble(), "Apertures"));
    // The sign is turned here and turned back by ReadBinaryRecord: -3 in the station is 3 in the
    // file.
    PutInteger16(r + oVrpMax, Fit16(-s.VrpMax().toDouble(), "VRP"));
    PutSingle(r + oA1Suppression, s.A1Suppression().toDouble());
    for (int i = 0; i < 36; ++i)
        PutInteger16(r + oPattern + 2 * i, Fit16(s.HrpMax(i), "Pattern value"));
    PutInteger16(r + oPattern + 2 * 36, 0);
    r[oOperational] = char(s.Operational() > 0 ? 1 : 0);
}

void ReadBinaryRecord(const char* r, cBCStation& s, cImportFrame& f) {
    const QString country = f.FieldText(r + oCountry, 3);
    s.setAdministration(country);
    s.setCountry(country);
    s.setSiteName(f.FieldText(r + oSiteName, 20));
    // The divisor is a floating-point number to keep the fraction: 98500 gives 98.5, where
    // whole-number division would give 98.
    s.setFrequency(qFromLittleEndian<qint32>(r + oFrequencyKHz) / 1000.0);
    s.setLatitude(mDataAdapters::SingleToDouble(Single(r + oLatitude)));
    s.setLongitude(mDataAdapters::SingleToDouble(Single(r + oLongitude)));
    const float total = Single(r + oTotalERP);
    // The total has to be set before the branches below, which take the component powers from
    // s.TotalERP().
    s.setTotalERP(mDataAdapters::SingleToDouble(total));
    if (total > Single(r + oComponentERP)) {
        s.setPolarisation(bcpMixed);
        // Equal power in both planes puts each 3 dB, a factor of two, below the total: 10 dBkW
        // gives 7 and 7.
        s.setERPH(s.TotalERP() - 3);
        s.setERPV(s.ERPH());
    } else {
        s.setPolarisation(bcpHorizontal);
        s.setERPH(s.TotalERP());
        s.setERPV(UnsetValue);
    }
    // Read as unsigned, so that a byte above 127 does not turn negative where char is signed.
    s.setOperational(quint8(r[oOperational]));
    s.setSiteAltitude(Integer16(r + oSiteAltitude));
    s.setAntennaHeight(Integer16(r + oAntennaHeight));
    s.setVrpMax(-double(Integer16(r + oVrpMax)));
    s.setApertures(double(Integer16(r + oApertures)));
    s.setA1Suppression(mDataAdapters::SingleToDouble(Single(r + oA1Suppression)));
    cSharedSets::Values pattern;
    for (std::size_t i = 0; i < 36; ++i)
        pattern[i] = Integer16(r + oPattern + 2 * i);
    // The record holds a single pattern, so both planes receive the same 36 values; the 37th is
    // not read.
    f.SharedSets().setHRPH(s, pattern);
    f.SharedSets().setHRPV(s, pattern);
    s.setComments(QString());
}

// ASCII file: one record per line in 133 columns.
constexpr qsizetype kLineWidth = 133;

// An empty view counts as blank, a tab does not. ReadAsciiRecord also uses this on single fields
// to tell an empty one from a zero.
bool IsBlankLine(QStringView line) {
    for (QChar c : line)
        if (c != u' ') return false;
    return true;
}

// The columns `first` to `first + width - 1` (from 1) of a padded line.
QStringView Columns(QStringView line, qsizetype first, qsizetype width) {
    return line.mid(first - 1, width);
}

// Cuts the field at its first NUL and then strips the blanks at both ends, so that padding of
// either kind stays out of the text.
QString ColumnText(QStringView line, qsizetype first, qsizetype width, cImportFrame& f) {
    QStringView text = Columns(line, first, width);
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0) text = text.left(nul);
    while (!text.isEmpty() && text.front() == u' ')
        text = text.mid(1);
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return f.SharedText(text);
}

double ColumnNumber(QStringView line, qsizetype first, qsizetype width) {
    return FieldNumber(Columns(line, first, width));
}

// A power in tenths of a dBW as dBkW.
double TenthsDbwToDbkw(double value) {
    // 450 means 45 dBW, which is 15 dBkW.
    return value / 10 - 30;
}

void ReadAsciiRecord(QStringView line, cBCStation& s, cImportFrame& f) {
    // Degrees, a letter and minutes: "012E30" gives 12 + 30 / 60 = 12.5. Any letter but E, a blank
    // included, makes the longitude negative; the latitude treats N in the same way.
    double longitude = ColumnNumber(line, 24, 3) + ColumnNumber(line, 28, 2) / 60;
    if (Columns(line, 27, 1).compare(u"E", Qt::CaseInsensitive) != 0) longitude = -longitude;
    double latitude = ColumnNumber(line, 30, 2) + ColumnNumber(line, 33, 2) / 60;
    if (Columns(line, 32, 1).compare(u"N", Qt::CaseInsensitive) != 0) latitude = -latitude;
    const double totalERP = TenthsDbwToDbkw(ColumnNumber(line, 35, 3));
    // Blankness is tested on the text because a blank field reads as the number 0, which would
    // become a power of -30 dBkW instead of an unset one.
    const bool hasERPV = !IsBlankLine(Columns(line, 38, 3));
    const bool hasERPH = !IsBlankLine(Columns(line, 41, 3));
    const QStringView letter = Columns(line, 44, 1);
    // Any letter other than V or H, or none at all, leaves the record mixed.
    int polarisation = bcpMixed;
    if (letter.compare(u"V", Qt::CaseInsensitive) == 0)
        polarisation = bcpVertical;
    else if (letter.compare(u"H", Qt::CaseInsensitive) == 0)
        polarisation = bcpHorizontal;
    const double apertures = ColumnNumber(line, 59, 2);

    cSharedSets::Values pattern;
    // Two columns per value: the last one starts at 62 + 70 = 132 and ends in column 133, the full
    // line width.
    for (std::size_t i = 0; i < 36; ++i)
        pattern[i] = ColumnNumber(line, 62 + qsizetype(2 * i), 2);
    // Only the planes in use get the pattern; a mixed record gets it in both.
    if (polarisation != bcpVertical) f.SharedSets().setHRPH(s, pattern);
    if (polarisation != bcpHorizontal) f.SharedSets().setHRPV(s, pattern);
    s.setSelected(true);
    const QString country = ColumnText(line, 1, 3, f);
    s.setAdministration(country);
    s.setCountry(country);
    s.setSiteName(ColumnText(line, 4, 20, f));
    s.setSiteAltitude(ColumnNumber(line, 56, 3));
    s.setAntennaHeight(ColumnNumber(line, 51, 5));
    s.setPolarisation(polarisation);
    s.setTotalERP(totalERP);
    s.setERPV(hasERPV ? TenthsDbwToDbkw(ColumnNumber(line, 38, 3)) : UnsetValue);
    s.setERPH(hasERPH ? TenthsDbwToDbkw(ColumnNumber(line, 41, 3)) : UnsetValue);
    s.setFrequency(ColumnNumber(line, 45, 6) / 1000);
    s.setLatitude(latitude);
    s.setLongitude(longitude);
    s.setOperational(ColumnNumber(line, 61, 1) == 1 ? 1 : 0);
    s.setApertures(apertures > 0 ? apertures : 0.0);
    s.setComments(QString());
}

} // namespace

double FieldNumber(QStringView text) {
    return mDataAdapters::FieldNumber(text);
}

bool ImportEbuBinaryFile(const QString& sFile) {
    cImportFrame frame(kFormatName, sFile, sdsEBULegbacBinary, true);
    return frame.Run([&](cImportFrame& f) {
        f.Step(10);
        const QByteArray bytes = f.ReadFile();
        f.Step(40);
        const QByteArray header = bytes.left(kHeaderSize);
        f.Step(50);
        const qsizetype at = header.toLower().indexOf("stations");
        // Without the word "stations" in its header the file is not read further, and no record is
        // added.
        if (at < 0) return;
        f.Step(60);
        // The text handed over ends with the "s" found, where the number stops: "251 s" gives 251,
        // less one for the 250 records expected.
        const double expected = FieldNumber(mConvert::FromWindows1252(header.left(at + 1))) - 1;
        qsizetype offset = kHeaderSize;
        do {
            f.Step(90);
            if (bytes.size() - offset < kRecordSize) break;
            const char* record = bytes.constData() + offset;
            // The offset moves on before any test, since the continue below jumps to the loop
            // condition and would otherwise meet the same record again. Skipping blank records
            // also takes care of the filler at the end of a block, so no block arithmetic is
            // needed here.
            offset += kRecordSize;
            f.Step(110);
            if (qFromLittleEndian<qint32>(record + oFrequencyKHz) <= 0) continue;
            f.Step(120);
            auto station = f.NewStation();
            f.ShowProgress(f.ValidCount() + 1);
            station->setSelected(true);
            f.Step(170);
            ReadBinaryRecord(record, *station, f);
            f.Step(460);
            f.Add(station);
        } while (offset < bytes.size() && f.ValidCount() < expected);
    });
}

bool ExportEbuBinaryFile(const QString& sFile) {
    cExportFrame frame(sFile);
    return frame.Run([&](cExportFrame& f) {
        f.Step(20);
        f.Open();
        f.Step(80);
        // The records come first: the header counts those written.
        QByteArray records;
        char record[kRecordSize];
        f.ForEachSelected([&](cBCStation& station, qint32) {
            f.Step(250);
            std::memset(record, 0, sizeof record);
            try {
                BuildBinaryRecord(record, station);
                // Reached only when the whole record was built, so a skipped one leaves no bytes
                // behind.
                records.append(record, kRecordSize);
            } catch (const SkippedRecord& skip) {
                f.SkipRecord(station, skip.Reason);
            }
        });
        f.Step(130);
        f.Write(BinaryHeader(f.WrittenCount()));
        // Blocks of 101 records, at most 100 of them filled, the rest blank;
        // at least one block.
        f.Step(180);
        // Must equal the number of records in the buffer, because the loop below takes its slices
        // by this count.
        const qint32 written = f.WrittenCount();
        qint32 next = 0;
        do {
            // 250 records make three blocks with 100, 100 and 50 filled and 1, 1 and 51 blank.
            // With none written the loop still runs once and writes 101 blank records.
            const qint32 filled = std::min(kBlockFilled, written - next);
            f.Write(QByteArray::fromRawData(records.constData() + qsizetype(next) * kRecordSize,
                                            qsizetype(filled) * kRecordSize));
            f.Write(QByteArray(qsizetype(kBlockRecords - filled) * kRecordSize, '\0'));
            next += filled;
        } while (next < written);
    });
}

bool ImportEbuAsciiFile(const QString& sFile) {
    cImportFrame frame(kFormatName, sFile, sdsEBULegbacBinary, true);
    return frame.Run([&](cImportFrame& f) {
        f.Step(10);
        const QByteArray bytes = f.ReadFile();
        f.Step(60);
        f.Step(140);
        if (bytes.isEmpty()) throw AppError(62, QStringLiteral("Input past end of file"));
        // One line at a time, decoded into a reused buffer; lines end as
        // mDataAdapters::TextLines splits them.
        QString decoded;
        QString padded;
        const char* const data = bytes.constData();
        const qsizetype size = bytes.size();
        for (qsizetype start = 0; start < size;) {
            qsizetype end = start;
            while (end < size && data[end] != '\r' && data[end] != '\n')
                ++end;
            mConvert::AssignFromWindows1252(decoded, QByteArrayView(data + start, end - start));
            const QStringView line = decoded;
            // CR LF is passed as one line end, a lone CR or LF as one too. After a last line
            // without an end, start lies beyond size and the loop stops.
            start = end + (end + 1 < size && data[end] == '\r' && data[end + 1] == '\n' ? 2 : 1);
            f.Step(140);
            if (IsBlankLine(line)) continue;
            f.Step(150);
            // Longer lines are cut and shorter ones padded, so every column ReadAsciiRecord asks
            // for exists. The view points into decoded or padded and holds only until the next
            // line overwrites them.
            QStringView record = line.left(kLineWidth);
            if (record.size() < kLineWidth) {
                padded = record.toString();
                padded.append(QString(kLineWidth - padded.size(), u' '));
                record = padded;
            }
            f.Step(190);
            f.ShowProgress(f.ValidCount() + 1);
            auto station = f.NewStation();
            f.Step(230);
            ReadAsciiRecord(record, *station, f);
            f.Step(750);
            f.Add(station);
        }
    });
}

} // namespace mEbuFiles
