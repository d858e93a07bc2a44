/*
 * Reads and writes a binary list of stations: a 160-byte header followed by 160-byte records with
 * little-endian numbers at fixed offsets. Export assembles the whole file in memory, because the
 * count in the header is known only after the selected records have gone through BuildRecord, and
 * a record that throws SkippedRecord is reported and not appended. Import steps through the bytes
 * record by record, passes over frequencies outside the FM band and lets ReadRecord fill a station
 * from the rest. Both sides use the same offsets, so a change of layout must suit the two of them.
 */
#include "adapters/files/mStatListFiles.h"

#include "adapters/files/cExportFrame.h"
#include "adapters/files/cImportFrame.h"
#include "adapters/files/mDataAdapters.h"
#include "model/IMainServices.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mCoordinates.h"
#include "model/mGlobals.h"
#include "platform/AppError.h"

#include <QtEndian>

#include <cstring>

namespace mStatListFiles {

namespace {

const QString kFormatName = QStringLiteral("Stat List file");

constexpr qsizetype kHeaderSize = 160;
constexpr qsizetype kRecordSize = 160;
constexpr qsizetype kHeaderTextOffset = 13;

// Offsets in a record.
enum : qsizetype {
    // The 36 pattern bytes end at 52 + 36 = 88, where the heights begin, and those end at 88 + 72
    // = 160, the record size. Bytes 48 to 51 belong to no field. Several numbers start at odd
    // offsets, so they must go through the endian helpers and not through a cast pointer.
    oCountry = 0,
    oSiteName = 3,
    oLongitude = 21, // radians
    oLatitude = 25,  // radians
    oTotalERP = 29,  // tenths of a dBkW
    oA1Suppression = 31,
    oVrpMax = 33, // signed byte
    oPolarisation = 34,
    oFrequency = 35, // MHz
    oSiteAltitude = 39,
    oAntennaHeight = 41,
    oEffHgtMax = 43,
    oDirectional = 45,
    oEffHgtArray = 46,
    oOnAir = 47,
    oPattern = 52, // 36 signed bytes, the attenuation negated
    oEffHgt = 88   // 36 values
};

float Single(const char* at) {
    return qFromLittleEndian<float>(at);
}
qint16 Integer16(const char* at) {
    return qFromLittleEndian<qint16>(at);
}
void PutInteger16(char* at, qint16 value) {
    qToLittleEndian<qint16>(value, at);
}

// A record the writer leaves out, with the reason.
struct SkippedRecord {
    QString Reason;
};

// Turns the range error of the conversion into a SkippedRecord that names the field, so that one
// bad value costs one record and not the whole export.
qint16 Fit16(double value, const char* field) {
    try {
        return mDataAdapters::ToInteger16(value);
    } catch (const AppError&) {
        throw SkippedRecord{QString::fromLatin1(field) + QStringLiteral(" out of range")};
    }
}

// A height in whole metres; an unset one keeps the record's unset value,
// which fits the field and reads back unset (0 m would read as a height).
qint16 Height16(double value, const char* field) {
    return value > UnsetValue ? Fit16(value, field) : qint16(UnsetValue);
}

char FitByte(double value, const char* field) {
    try {
        // Two range checks in a row, first for 16 bits and then for a signed byte; a failure of
        // either ends in the same skip reason.
        return char(SignedIntegerToByte(mDataAdapters::ToInteger16(value)));
    } catch (const AppError&) {
        throw SkippedRecord{QString::fromLatin1(field) + QStringLiteral(" out of range (-128 to 127)")};
    }
}

// Expects r to be zeroed by the caller, because it does not write bytes 48 to 51. When it throws,
// the buffer is left partly filled and must not be used.
void BuildRecord(char* r, cBCStation& s) {
    const double totalERP = s.TotalERP();
    if (!(totalERP > UnsetValue)) throw SkippedRecord{QStringLiteral("ERP not set")};
    // The format has no unset position: the radians of -9999 would read back
    // as a place.
    if (!(s.Longitude() > UnsetValue && s.Latitude() > UnsetValue))
        throw SkippedRecord{QStringLiteral("Position not set")};
    mDataAdapters::PutFieldText(r + oCountry, 3, s.Country());
    mDataAdapters::PutFieldText(r + oSiteName, 18, s.GetStatListSiteName());
    qToLittleEndian<float>(float(mCoordinates::DegToRad(s.Longitude())), r + oLongitude);
    qToLittleEndian<float>(float(mCoordinates::DegToRad(s.Latitude())), r + oLatitude);
    // 12.3 dBkW is stored as 123; ReadRecord divides by 10.
    PutInteger16(r + oTotalERP, Fit16(totalERP * 10, "ERP"));
    PutInteger16(r + oA1Suppression, Fit16(s.A1Suppression().toDouble(), "A1 suppression"));
    r[oVrpMax] = FitByte(s.VrpMax().toDouble(), "VRP");
    r[oPolarisation] = char(s.PolarisationToChar().at(0).toLatin1());
    qToLittleEndian<float>(float(s.Frequency()), r + oFrequency);
    PutInteger16(r + oSiteAltitude, Height16(s.SiteAltitude(), "Site altitude"));
    PutInteger16(r + oAntennaHeight, Height16(s.AntennaHeight(), "Antenna height"));
    PutInteger16(r + oEffHgtMax, Height16(s.EffHgtMax(), "Maximum effective height"));
    // The two flags tell the reader which data count: without the first it takes the pattern as 0
    // all round, without the second it uses the maximum effective height for all azimuths. The
    // arrays below are filled in either case.
    r[oDirectional] = char(s.Directional() ? 1 : 0);
    r[oEffHgtArray] = char(s.IsEffHgtOneValue() ? 0 : 1);
    r[oOnAir] = char(s.AssignmentStatus() == basOnAir ? 1 : 0);
    for (int i = 0; i < 36; ++i) {
        // An attenuation of 20 is stored as -20, which is the byte 236. There is one pattern per
        // record, and the reader gives it to each component the polarisation has.
        r[oPattern + i] = FitByte(-s.HrpMax(i), "Pattern value");
        PutInteger16(r + oEffHgt + 2 * i, Height16(s.EffHgt(i), "Effective height"));
    }
}

void ReadRecord(const char* r, cBCStation& s, bool bCleanupSiteName, cImportFrame& f) {
    const double latitude = mCoordinates::RadToDeg(mDataAdapters::SingleToDouble(Single(r + oLatitude)));
    const double longitude = mCoordinates::RadToDeg(mDataAdapters::SingleToDouble(Single(r + oLongitude)));
    const double totalERP = Integer16(r + oTotalERP) / 10.0;
    f.Step(160);
    s.setSelected(true);
    const QString country = f.FieldText(r + oCountry, 3);
    s.setAdministration(country);
    s.setCountry(country);
    s.setSiteName(f.FieldText(r + oSiteName, 18));
    f.Step(190);
    // Must follow the setting of the site name, since the call works on the record and receives
    // nothing but the cleanup flag.
    s.UpdateFromStatListName(bCleanupSiteName);
    f.Step(200);
    s.setFrequency(mDataAdapters::SingleToDouble(Single(r + oFrequency)));
    // Files written before unset positions were left out hold the radians
    // of -9999: no place on earth, read as unset.
    const bool placed = latitude >= -360 && longitude >= -360;
    // Either both coordinates are kept or neither: one that lies below -360 degrees unsets the
    // other too.
    s.setLatitude(placed ? latitude : UnsetValue);
    s.setLongitude(placed ? longitude : UnsetValue);
    s.setTotalERP(totalERP);

    f.Step(240);
    const char letter = r[oPolarisation];
    // Any letter other than H or V counts as mixed.
    int polarisation = bcpMixed;
    if (letter == 'H' || letter == 'h')
        polarisation = bcpHorizontal;
    else if (letter == 'V' || letter == 'v')
        polarisation = bcpVertical;
    s.setPolarisation(polarisation);
    switch (polarisation) {
    case bcpHorizontal:
        s.setERPH(totalERP);
        s.setERPV(UnsetValue);
        break;
    case bcpVertical:
        s.setERPH(UnsetValue);
        s.setERPV(totalERP);
        break;
    default:
        // For mixed polarisation the total is split evenly, and half the power is 3 dB less: a
        // total of 10 dBkW gives 7 dBkW in each component.
        s.setERPH(totalERP - 3);
        s.setERPV(s.ERPH());
        break;
    }
    s.setOperational(quint8(r[oOnAir]));
    // The heights need no test for unset, because the writer stores the unset value itself as a
    // number.
    s.setSiteAltitude(Integer16(r + oSiteAltitude));
    s.setAntennaHeight(Integer16(r + oAntennaHeight));
    s.setVrpMax(double(ByteToSignedInteger(quint8(r[oVrpMax]))));
    s.setA1Suppression(double(Integer16(r + oA1Suppression)));

    f.Step(460);
    const bool directional = r[oDirectional] != 0;
    const bool effHgtArray = r[oEffHgtArray] != 0;
    const double effHgtMax = Integer16(r + oEffHgtMax);
    cSharedSets::Values pattern, horizontal, vertical, heights;
    for (std::size_t i = 0; i < 36; ++i) {
        // The stored sign is turned round again: the byte 236 is -20 and gives an attenuation of
        // 20.
        pattern[i] = directional ? -double(ByteToSignedInteger(quint8(r[oPattern + i]))) : 0.0;
        // A component the polarisation lacks gets a pattern of zeros; its power was set to unset
        // above.
        horizontal[i] = polarisation == bcpVertical ? 0.0 : pattern[i];
        vertical[i] = polarisation == bcpHorizontal ? 0.0 : pattern[i];
        heights[i] = effHgtArray ? Integer16(r + oEffHgt + 2 * i) : effHgtMax;
    }
    f.SharedSets().setHRPH(s, horizontal);
    f.SharedSets().setHRPV(s, vertical);
    f.SharedSets().setEffHgt(s, heights);
    f.Step(690);
    s.setComments(QString());
}

} // namespace

// Two's complement by hand: 127 stays 127, 128 becomes -128 and 255 becomes -1.
qint16 ByteToSignedInteger(quint8 value) {
    return value > 127 ? qint16(value - 256) : qint16(value);
}

// The inverse of ByteToSignedInteger: -1 becomes 255. Values a signed byte cannot hold throw
// instead of wrapping round.
quint8 SignedIntegerToByte(qint16 value) {
    if (value < -128 || value > 127) throw AppError::Overflow();
    return quint8(value < 0 ? value + 256 : value);
}

bool ImportStatListFile(const QString& sFile, bool bCleanupSiteName) {
    cImportFrame frame(kFormatName, sFile, sdsStatList, true);
    return frame.Run([&](cImportFrame& f) {
        f.Step(10);
        const QByteArray bytes = f.ReadFile();
        f.Step(40);
        qsizetype offset = kHeaderSize;
        while (true) {
            f.Step(60);
            // The first condition covers a file shorter than its header. An incomplete record at
            // the end is ignored, and the size of the data alone ends the loop; the count in the
            // header is not consulted.
            if (offset > bytes.size() || bytes.size() - offset < kRecordSize) break;
            const char* record = bytes.constData() + offset;
            // Advanced before the frequency test, because the continue below would otherwise meet
            // the same record for ever.
            offset += kRecordSize;
            f.Step(80);
            const double frequency = mDataAdapters::SingleToDouble(Single(record + oFrequency));
            // Both limits are exclusive, so exactly 87.5 and exactly 108 are passed over, as is
            // NaN because of the negation.
            if (!(frequency > 87.5 && frequency < 108)) continue;
            f.Step(90);
            auto station = f.NewStation();
            f.ShowProgress(f.ValidCount() + 1);
            ReadRecord(record, *station, bCleanupSiteName, f);
            f.Step(720);
            f.Add(station);
        }
    });
}

bool ExportStatListFile(const QString& sFile, const QString& sHeader) {
    return WriteStatListFile(sFile, sHeader, QDate::currentDate());
}

bool WriteStatListFile(const QString& sFile, const QString& sHeader, const QDate& written) {
    cExportFrame frame(sFile);
    // Lives outside the callback because the overflow is reported only after Run has returned.
    bool countFits = true;
    const bool done = frame.Run([&](cExportFrame& f) {
        f.Step(20);
        f.Open();
        f.Step(80);
        if (!g_BCStations)
            throw AppError(91, QStringLiteral("Object variable or With block variable not set"));
        // Header: blanks; the date and two NUL bytes from offset 2; the text
        // from offset 13. The count goes to offset 0 once the records are known.
        QByteArray file(kHeaderSize, ' ');
        const QByteArray date = written.toString(QStringLiteral("dd/MM/yy")).toLatin1();
        // The eight characters, such as 05/03/24, fill offsets 2 to 9. An invalid date gives an
        // empty text and leaves the blanks in place.
        std::memcpy(file.data() + 2, date.constData(), std::size_t(std::min<qsizetype>(date.size(), 8)));
        file[10] = '\0';
        file[11] = '\0';
        if (!sHeader.isEmpty())
            mDataAdapters::PutFieldText(file.data() + kHeaderTextOffset, kHeaderSize - kHeaderTextOffset,
                                        sHeader);

        char record[kRecordSize];
        f.ForEachSelected([&](cBCStation& station, qint32) {
            f.Step(140);
            // Cleared for each station, so that nothing remains from the one before, nor from one
            // given up halfway.
            std::memset(record, 0, sizeof record);
            try {
                BuildRecord(record, station);
                // Comes after BuildRecord within the try block, so a skipped record adds no bytes.
                file.append(record, kRecordSize);
            } catch (const SkippedRecord& skip) {
                f.SkipRecord(station, skip.Reason);
            }
        });
        f.Step(410);
        // A count beyond the field leaves its two bytes blank.
        const qint32 total = f.WrittenCount() + 1;
        // The stored number is one more than the records written: 10 records give 11. The largest
        // list that fits therefore has 32766 records.
        countFits = total <= 32767;
        if (countFits) PutInteger16(file.data(), qint16(total));
        f.Step(420);
        // Written in one piece, after the count has been put into the header.
        f.Write(file);
    });
    if (!done) return false;
    // By now the file has been written with a blank count, yet the caller gets false along with
    // the message.
    if (!countFits) {
        MainServices().AddError(mDataAdapters::FailureText(
            QStringLiteral("Overflow: ") + QString::number(frame.WrittenCount()) +
                QStringLiteral(" records do not fit the record count of the header"),
            410));
        return false;
    }
    return true;
}

} // namespace mStatListFiles
