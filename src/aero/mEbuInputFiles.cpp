/*
 * Turns station records into the fixed-column input lines of the analysis programs. The two export
 * functions pass their collection and a line maker to WriteStationLines, which gathers the
 * finished lines in memory and replaces the file in one go. BroadcastLine and AeroLine fill a
 * LineBuilder column by column; a required value that is unset or a number that is too wide
 * rejects its station, not the file. InstallBroadcastWriter hooks the broadcast export into
 * cBCStations.
 */
#include "aero/mEbuInputFiles.h"

#include "adapters/files/mDataAdapters.h"
#include "aero/cAEStations.h"
#include "model/IMainServices.h"
#include "model/cBCStations.h"
#include "model/mConvert.h"
#include "model/mString.h"

#include <QSaveFile>

namespace mEbuInputFiles {
namespace {

constexpr double kUnset = -9999.0;

// Builds a fixed-column line piece by piece; the first value that does not
// fit its column is kept as the line's problem.
class LineBuilder {
public:
    void Text(const QString& value) { m_Line += value; }
    // A formatted number right-aligned in `width` columns.
    void Number(double value, QStringView pattern, int width, const char* what) {
        const QString text = mConvert::FormatNumber(value, pattern);
        // The line goes on growing after a problem, but Result discards it, so an overlong number
        // never shifts the columns in the file.
        if (text.size() > width) Fail(QStringLiteral("%1 does not fit its column").arg(QLatin1String(what)));
        m_Line += mString::PadLeft(text, width);
    }
    void Fail(const QString& problem) {
        if (m_Problem.isEmpty()) m_Problem = problem;
    }
    bool Failed() const { return !m_Problem.isEmpty(); }
    Line Result() const { return m_Problem.isEmpty() ? Line{m_Line, QString()} : Line{QString(), m_Problem}; }

private:
    QString m_Line;
    QString m_Problem;
};

// Tenths of a dBW of a power in dBkW.
double TenthsOfDbw(double dBkW) {
    // Adding 30 turns dBkW into dBW: 10 dBkW is 40 dBW, written as 400. Three columns hold up to
    // 999, so 70 dBkW (1000) does not fit.
    return (dBkW + 30.0) * 10.0;
}

// Skips the three-character prefix, so "ID:57" gives 57; a shorter key gives -1, where
// GetIDFromKey would fail.
int IdOf(const QString& key) {
    return key.size() >= 3 ? int(mConvert::LeadingNumber(QStringView(key).mid(3))) : -1;
}

QString StatusText(int written, int leftOut) {
    QString text = QStringLiteral("File contained %1 valid record(s)").arg(written);
    if (leftOut > 0) text += QStringLiteral("; %1 record(s) left out").arg(leftOut);
    return text;
}

// Replaces the file with the bytes; the failure's description or empty.
QString WriteWhole(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes to a temporary file until commit(), so a failed write leaves an existing
    // file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    if (file.write(bytes) != bytes.size() || !file.commit()) return file.errorString();
    return QString();
}

QString BroadcastWriter(const cBCStations& stations, const QString& path) {
    return ExportBroadcastStations(stations, path);
}

} // namespace

// The columns add up to 133 characters. Unset required values are reported before Number formats
// them, so that the message names the missing value and not a column overflow.
Line BroadcastLine(const cBCStation& station) {
    LineBuilder line;
    line.Text(mString::PadRight(station.Administration(), 3));
    line.Text(mString::PadRight(station.SiteName(), 20));
    const QString longitude = station.GetLongitudeString(false);
    const QString latitude = station.GetLatitudeString(false);
    // Any other length would shift the columns that follow.
    if (longitude.size() != 8 || latitude.size() != 7)
        return Line{QString(), QStringLiteral("position out of range")};
    line.Text(longitude.left(6));
    line.Text(latitude.left(5));
    const double total = station.TotalERP();
    if (total <= kUnset) line.Fail(QStringLiteral("total ERP not set"));
    line.Number(TenthsOfDbw(total), u"0", 3, "total ERP");
    for (const double erp : {station.ERPH(), station.ERPV()}) {
        if (erp > kUnset)
            line.Number(TenthsOfDbw(erp), u"0", 3, "ERP");
        else
            line.Text(QStringLiteral("   "));
    }
    line.Text(station.Polarisation() == 3 ? QStringLiteral("C") : QStringLiteral(" "));
    // Scaled by 1000 and padded with zeros: 98.5 becomes 098500.
    line.Number(station.Frequency() * 1000.0, u"000000", 6, "frequency");
    if (station.SiteAltitude() <= kUnset) line.Fail(QStringLiteral("site altitude not set"));
    line.Number(station.SiteAltitude(), u"00000", 5, "site altitude");
    if (station.AntennaHeight() <= kUnset) line.Fail(QStringLiteral("antenna height not set"));
    line.Number(station.AntennaHeight(), u"000", 3, "antenna height");
    const QVariant apertures = station.Apertures();
    // Needed because an invalid QVariant converts to 0 and would pass as a real count.
    if (!apertures.isValid()) line.Fail(QStringLiteral("number of apertures not set"));
    line.Number(apertures.toDouble(), u"00", 2, "number of apertures");
    line.Text(station.Operational() != 0 ? QStringLiteral("1") : QStringLiteral("0"));
    // No pattern means 72 zeros; a pattern text must have 74 characters, of which the first and
    // last are dropped.
    const QString pattern = station.HRPToString(QString());
    if (pattern.isEmpty())
        line.Text(QString(72, u'0'));
    else if (pattern.size() != 74)
        line.Fail(QStringLiteral("pattern loss does not fit its column"));
    else
        line.Text(pattern.mid(1, 72));
    return line.Result();
}

// A record type other than TypeILS is written as VOR. Both kinds share the first 52 columns; ILS
// adds a three-column azimuth, VOR its auxiliary text as it stands.
Line AeroLine(const cAEStation& station) {
    LineBuilder line;
    const bool ils = station.RecordType() == cAEStation::TypeILS;
    line.Text(ils ? QStringLiteral("ILS") : QStringLiteral("VOR"));
    line.Text(station.Operational() != 0 ? QStringLiteral("1") : QStringLiteral("0"));
    line.Text(mString::PadRight(station.Administration(), 3));
    line.Text(mString::PadRight(station.SiteName(), 20));
    line.Number(station.Frequency() * 1000.0, u"0", 6, "frequency");
    // The position strings fill their 8 and 7 columns only for degrees in range: -0.25 gives
    // 0001500W and 51.5 gives 513000N.
    if (station.Latitude() < -90 || station.Latitude() > 90 || station.Longitude() < -180 ||
        station.Longitude() > 180)
        return Line{QString(), QStringLiteral("position out of range")};
    line.Text(station.GetLongitudeString());
    line.Text(station.GetLatitudeString());
    if (station.SiteAltitude() <= kUnset) line.Fail(QStringLiteral("site altitude not set"));
    line.Number(station.SiteAltitude(), u"0", 4, "site altitude");
    if (ils) {
        if (station.Azimuth() <= kUnset) line.Fail(QStringLiteral("azimuth not set"));
        line.Number(station.Azimuth(), u"0", 3, "azimuth");
    } else {
        line.Text(station.AuxiliaryString());
    }
    return line.Result();
}

namespace {

struct Written {
    int lines = 0;
    int leftOut = 0;
    QString failure;
};

// One line per station that can be written; the others are reported and left out.
template <typename Collection, typename MakeLine>
Written WriteStationLines(const Collection& stations, const QString& file, MakeLine makeLine,
                          const char* lineEnd) {
    QByteArray bytes;
    Written result;
    for (const auto& station : stations) {
        const Line line = makeLine(station);
        if (!line.problem.isEmpty()) {
            ++result.leftOut;
            MainServices().AddRecordMessage(true, IdOf(station.Key()), line.problem, station.SiteName(),
                                            station.Frequency());
            continue;
        }
        mConvert::AppendWindows1252(bytes, line.text);
        // WriteWhole opens the file without text translation, so the line end reaches it
        // unchanged.
        bytes += lineEnd;
        ++result.lines;
    }
    // Runs even if no station gave a line; the file is then replaced by an empty one.
    result.failure = WriteWhole(file, bytes);
    return result;
}

} // namespace

QString ExportBroadcastStations(const cBCStations& stations, const QString& sLegbacFile) {
    const Written w = WriteStationLines(
        stations, sLegbacFile, [](const cBCStation& station) { return BroadcastLine(station); }, "\n");
    return w.failure.isEmpty() ? StatusText(w.lines, w.leftOut) : w.failure;
}

QString ExportAeroStations(const cAEStations& stations, const QString& sLegbacFile) {
    const Written w = WriteStationLines(
        stations, sLegbacFile, [](const cAEStation& station) { return AeroLine(station); }, "\r\n");
    return w.failure.isEmpty() ? StatusText(w.lines, w.leftOut) : mDataAdapters::FailureText(w.failure, 4);
}

// Called by each cAEStations constructor; repeating it only sets the same function again.
void InstallBroadcastWriter() {
    cBCStations::SetExportEBUV2Function(&BroadcastWriter);
}

} // namespace mEbuInputFiles
