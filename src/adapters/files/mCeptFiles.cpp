/*
 * Reads a text file of "key=value" lines into station records. ImportWiesbaden95File walks the
 * lines and holds one pending record: a "Record=Transmitter" line adds the previous one and starts
 * the next, other "Record=" lines close the block, and the lines inside a block go to ApplyLine.
 * ApplyLine tests each known key with GetWiesbadenValue and sets the matching properties; pattern
 * and height lines also carry a bearing, which GetWiesbadenKeyIndex cuts out. The pending record
 * is added once its block is complete, so the filters see all its values.
 */
#include "adapters/files/mCeptFiles.h"

#include "adapters/files/cImportFrame.h"
#include "adapters/files/mDataAdapters.h"
#include "model/cBCStation.h"
#include "model/mConvert.h"

#include <memory>

namespace mCeptFiles {

namespace {

const QString kFormatName = QStringLiteral("Weisbaden file");

// The record being read, added when the next transmitter block starts or
// the file ends.
struct Pending {
    std::shared_ptr<cBCStation> Station;
    QString FormatName;
};

bool Is(QStringView text, QStringView expected) {
    return text.compare(expected, Qt::CaseInsensitive) == 0;
}

// A bearing key's slot (0-35): the bearing rounded to a whole degree, a
// tenth of it; -1 for a bearing outside 0-359.
int BearingIndex(const QString& line, const QString& key) {
    // Rounding comes before the range check: 359.4 becomes 359 and slot 35, while 359.6 becomes
    // 360 and is refused. The division truncates, so 120 and 125 share slot 12 and the later line
    // wins.
    const double bearing =
        mConvert::RoundHalfEven(mDataAdapters::FieldNumber(GetWiesbadenKeyIndex(line, key)));
    if (bearing < 0 || bearing > 359) return -1;
    return int(bearing) / 10;
}

// "DDDEMMSS,DDNMMSS", either part first; the part with an E or W is the
// longitude. A value without two parts leaves the position as it is.
void SetCoordinates(const QString& value, cBCStation& s) {
    const QStringList parts = value.split(u',');
    if (parts.size() < 2) return;
    const QString first = parts[0].trimmed();
    // Only the first part is tested; without an E or W in it the second part is taken as the
    // longitude.
    const bool firstIsLongitude =
        first.contains(u'E', Qt::CaseInsensitive) || first.contains(u'W', Qt::CaseInsensitive);
    const QString longitude = firstIsLongitude ? first : parts[1].trimmed();
    const QString latitude = firstIsLongitude ? parts[1].trimmed() : first;
    const auto number = [](const QString& text, qsizetype from, qsizetype width) {
        return mDataAdapters::FieldNumber(QStringView(text).mid(from, width));
    };
    // Degrees take columns 0-2, the letter column 3, minutes 4-5 and seconds 6-7: "006E3015" gives
    // 6 + 30/60 + 15/3600 = 6.5042.
    double lon = number(longitude, 0, 3) + number(longitude, 4, 2) / 60 + number(longitude, 6, 2) / 3600;
    if (Is(QStringView(longitude).mid(3, 1), u"W")) lon = -lon;
    // The hemisphere letter, third, ends the degrees.
    double lat = number(latitude, 0, 3) + number(latitude, 3, 2) / 60 + number(latitude, 5, 2) / 3600;
    // Latitude has two degree digits, so its letter and the digits after it stand one column
    // earlier than in a longitude: "51S3042" gives -51.5117.
    if (Is(QStringView(latitude).mid(2, 1), u"S")) lat = -lat;
    s.setLongitude(lon);
    s.setLatitude(lat);
}

// "DD.MM.YYYY" (or with slashes) read day first whatever the locale, or an
// English date ("1 Feb 1997"), kept as "DD/MM/YYYY"; any other text is kept
// as it was given.
QString EntryDateText(const QString& value) {
    QString text = value;
    text.replace(u'.', u'/');
    QDate date = mConvert::ParseDateText(text);
    // The second attempt takes the value as given, without the replaced dots.
    if (!date.isValid()) date = mConvert::ParseFixedDateText(value);
    return date.isValid() ? mConvert::DateText(date) : value;
}

// Applies the line to every key it begins with, in table order.
void ApplyLine(const QString& line, cBCStation& s, QString& formatName, cImportFrame& f) {
    QString v;
    // Leaves the value in v, where number() and the setters pick it up, so v belongs to the latest
    // has call. Keys match as prefixes: "Freq" also takes a line "Frequency=227.36". A key with an
    // empty value counts as absent and leaves the property as it was.
    const auto has = [&](const char* key) {
        v = GetWiesbadenValue(line, QLatin1String(key));
        return !v.isEmpty();
    };
    const auto number = [&] { return mDataAdapters::FieldNumber(v); };

    f.Step(270);
    // The channel is used only while no frequency above 0 is known, whereas Freq is applied
    // unconditionally. A positive Freq therefore wins whether it stands before or after Block.
    if (has("Block") && !(s.Frequency() > 0)) s.SetChannel(v);
    f.Step(310);
    if (has("Freq")) s.setFrequency(number());
    f.Step(350);
    if (has("Date")) s.setEntryDate(EntryDateText(v));
    f.Step(390);
    if (has("Status")) {
        // Any other status text leaves both the assignment status and the operational flag
        // unchanged.
        if (Is(v, u"Proposed")) {
            s.setAssignmentStatus(basPlannedNotCoordinated);
            s.setOperational(0);
        } else if (Is(v, u"Active")) {
            s.setAssignmentStatus(basOnAir);
            s.setOperational(1);
        }
    }
    f.Step(470);
    if (has("Coordinates")) SetCoordinates(v, s);
    f.Step(510);
    if (has("NGR")) s.UpdatePositionFromAlphanumericGrid(v);
    f.Step(550);
    if (has("StationName")) s.setSiteName(f.SharedText(v));
    f.Step(590);
    if (has("Name")) s.setStationName(f.SharedText(v));
    f.Step(630);
    if (has("SerialNo")) s.setAdministrationReference(v);
    f.Step(670);
    if (has("CircLet")) formatName = QStringLiteral("CEPT circular: ") + v + QStringLiteral(" imported from");
    f.Step(710);
    if (has("Assignment")) s.setAssignmentID(v);
    f.Step(750);
    if (has("Polarisation")) {
        if (Is(v, u"H"))
            s.setPolarisation(bcpHorizontal);
        else if (Is(v, u"V"))
            s.setPolarisation(bcpVertical);
        else if (Is(v, u"M"))
            s.setPolarisation(bcpMixed);
    }
    // Powers are given in dBW.
    f.Step(830);
    // Subtracting 30 turns dBW into the dBkW that the record holds: 40 dBW becomes 10 dBkW, which
    // is 10 kW.
    if (has("MaxErpH")) s.setERPH(number() - 30);
    f.Step(870);
    if (has("MaxErpV")) s.setERPV(number() - 30);
    f.Step(910);
    if (has("Altitude")) s.setSiteAltitude(number());
    f.Step(950);
    if (has("AntHei")) s.setAntennaHeight(number());
    f.Step(990);
    // The key also carries the bearing, so the line is read twice: has takes the value after the
    // "=", BearingIndex the text before it. A bearing out of range drops the line without a
    // warning.
    if (has("AnV"))
        if (const int i = BearingIndex(line, QStringLiteral("AnV")); i >= 0) s.setHRPV(i, number());
    f.Step(1030);
    if (has("AnH"))
        if (const int i = BearingIndex(line, QStringLiteral("AnH")); i >= 0) s.setHRPH(i, number());
    f.Step(1070);
    if (has("Efv"))
        if (const int i = BearingIndex(line, QStringLiteral("Efv")); i >= 0) s.setEffHgt(i, number());
}

} // namespace

QString GetWiesbadenValue(const QString& sLine, const QString& sKey) {
    const QStringView line = QStringView(sLine).trimmed();
    if (sKey.isEmpty() || !line.startsWith(sKey, Qt::CaseInsensitive)) return QString();
    // The search starts behind the key and stops at the first "=", so a value may itself contain
    // that sign.
    const qsizetype equals = line.indexOf(u'=', sKey.size());
    if (equals < 0) return QString();
    return line.mid(equals + 1).trimmed().toString();
}

QString GetWiesbadenKeyIndex(const QString& sLine, const QString& sKey) {
    const QStringView line = QStringView(sLine).trimmed();
    if (sKey.isEmpty() || !line.startsWith(sKey, Qt::CaseInsensitive)) return QString();
    const qsizetype equals = line.indexOf(u'=', sKey.size());
    if (equals < 0) return QString();
    return line.mid(sKey.size(), equals - sKey.size()).trimmed().toString();
}

bool ImportWiesbaden95File(const QString& sFile) {
    cImportFrame frame(kFormatName, sFile, sdsWiesbaden95, false);
    return frame.Run([&](cImportFrame& f) {
        f.Step(10);
        const QByteArray bytes = f.ReadFile();
        f.Step(50);
        const QStringList lines = mDataAdapters::TextLines(mConvert::FromWindows1252(bytes));
        Pending pending;
        bool inTransmitter = false;
        // Clears the pending record even when a filter refused it, so that no record is handed to
        // Add twice.
        const auto addPending = [&] {
            if (pending.Station) f.Add(pending.Station, pending.FormatName);
            pending = Pending{};
        };
        for (const QString& raw : lines) {
            f.Step(60);
            const QString line = raw.trimmed();
            f.Step(80);
            // Tested before the general "Record=" check below, which would match this line too and
            // close the block.
            if (Is(line, u"Record=Transmitter")) {
                f.Step(90);
                // Has to come before NewStation: Add stores under the frame's current key, and
                // NewStation replaces that key with the one for the next record.
                addPending();
                f.Step(150);
                pending.Station = f.NewStation();
                pending.FormatName = kFormatName;
                cBCStation& s = *pending.Station;
                s.setAssignmentStatus(basUnknown);
                s.setRecordType(srtInternational);
                s.setBandwidth(1536);
                f.Step(220);
                f.ShowProgress(f.ValidCount());
                inTransmitter = true;
                continue;
            }
            f.Step(240);
            if (line.startsWith(QStringLiteral("Record="), Qt::CaseInsensitive)) {
                // The pending record is kept here and added later; only its block is closed, so
                // the lines of another record type cannot overwrite its values.
                inTransmitter = false;
                continue;
            }
            if (inTransmitter && pending.Station) ApplyLine(line, *pending.Station, pending.FormatName, f);
        }
        f.Step(1160);
        // The last transmitter has no following block that would add it.
        addPending();
        f.Step(1220);
    });
}

} // namespace mCeptFiles
