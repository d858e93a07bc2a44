/*
 * Writes the selected stations as an XML document, with every tab and line end placed by hand.
 * ExportAtdiEwxFile makes one pass over the station list and calls WriteRecord for each selected
 * station, which sends its fields through a RecordWriter; that class picks the number format and
 * drops unset doubles and singles. A conversion that throws is not caught per station, so it ends
 * the pass over the list. The classification, nominal power and effective-height rules are public
 * functions that need no document.
 */
#include "adapters/files/mEwxExport.h"

#include "adapters/files/cExportFrame.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mConvert.h"
#include "model/mGlobals.h"
#include "model/mMaths.h"
#include "model/mString.h"
#include "platform/AppError.h"

#include <QXmlStreamWriter>

#include <cmath>
#include <limits>

namespace mEwxExport {

namespace {

// Puts the fields at the same depth as the RECORD tag itself, not one level deeper.
constexpr int kFieldTabs = 2;

void Characters(QXmlStreamWriter& xml, const QString& text) {
    xml.writeCharacters(text);
}

// NaN fails the comparison and so counts as unset.
bool Known(double value) {
    return value > UnsetValue;
}

// The general form of a single-precision value: at most 7 significant
// digits, "." as decimal sign, an exponent from 1E+07 and below 1E-04.
QString SingleNumber(double value) {
    const float single = float(value);
    // A finite double too large for single precision becomes infinity when narrowed, which is
    // reported as an overflow instead of being written.
    if (std::isinf(single) && std::isfinite(value)) throw AppError::Overflow();
    const mConvert::DecimalForm d = mConvert::ToDecimalForm(double(single), 7);
    if (d.mantissa == 0) return QStringLiteral("0");
    const QString digits = QString::number(d.mantissa);
    // The power of ten of the first digit: mantissa 125 with exponent 5 is 12500000, and 5 + 3 - 1
    // = 7 selects the exponent form "1.25E+07".
    const int lead = d.exponent + int(digits.size()) - 1;
    QString out = d.negative ? QStringLiteral("-") : QString();
    if (lead >= 7 || lead < -4) {
        out += digits.left(1);
        if (digits.size() > 1) out += u'.' + digits.mid(1);
        return out + u'E' + (lead < 0 ? u'-' : u'+') +
               QStringLiteral("%1").arg(std::abs(lead), 2, 10, QLatin1Char('0'));
    }
    if (d.exponent >= 0) return out + digits + QString(d.exponent, u'0');
    // The number of digits after the point. Mantissa 125 with exponent -2 gives "1.25"; with
    // exponent -4 a zero is filled in and the result is "0.0125".
    const qsizetype decimals = -d.exponent;
    if (decimals >= digits.size())
        return out + QStringLiteral("0.") + QString(decimals - digits.size(), u'0') + digits;
    return out + digits.left(digits.size() - decimals) + u'.' + digits.right(decimals);
}

// A value rounded to a whole number (halves to even) that fits 16 bits.
qint16 ToInteger16(double value) {
    const double whole = mConvert::RoundHalfEven(value);
    // Written as a negated range test so that NaN, which fails both comparisons, is refused as
    // well.
    if (!(whole >= std::numeric_limits<qint16>::min() && whole <= std::numeric_limits<qint16>::max()))
        throw AppError::Overflow();
    return qint16(whole);
}

// The pattern loss as "00.0", cut to its last four characters.
QString PatternText(double value) {
    // A loss of 3 reads "03.0", so the values line up at four characters.
    return mString::PadLeft(mConvert::FormatNumber(value, u"00.0"), 4, u' ');
}

// Keeps a reference to the XML writer, which must outlive it. Text and Integer write their element
// whatever the value, so a caller with a number that may be unset has to test it before calling
// Integer.
class RecordWriter {
public:
    explicit RecordWriter(QXmlStreamWriter& xml) : m_Xml(xml) {}

    void Text(const char* name, const QString& value) {
        WriteXmlElement(m_Xml, QLatin1String(name), value, kFieldTabs);
    }
    void Integer(const char* name, qint64 value) { Text(name, QString::number(value)); }
    // Doubles and singles; an unset value leaves the element out.
    void Double(const char* name, double value) {
        if (Known(value)) Text(name, mConvert::GeneralNumber(value));
    }
    void Single(const char* name, double value) {
        if (Known(value)) Text(name, SingleNumber(value));
    }

private:
    QXmlStreamWriter& m_Xml;
};

// The order of the calls is the order of the elements in the file. Transmit and receive fields
// that come in pairs, such as GAIN and GAINRX, get the same value.
void WriteRecord(QXmlStreamWriter& xml, const cBCStation& s) {
    RecordWriter r(xml);
    const AtdiServiceClass service = AtdiServiceClassification(s.Frequency(), s.Bandwidth());
    r.Double("BANDWIDTH", s.Bandwidth());
    r.Double("BANDWIDTHRX", s.Bandwidth());
    r.Integer("Modulation", service.Modulation);
    r.Integer("Category", service.Category);
    r.Single("GAIN", s.AntennaGain());
    r.Single("GAINRX", s.AntennaGain());
    r.Single("Aperture", s.AntennaBeamWidth());
    r.Double("AZIMUTH", s.AntennaAzimuth());
    r.Double("TILT", s.AntennaElevation());
    r.Text("Antenna_nameH", s.AntennaPatternFile());
    r.Text("Antenna_nameV", s.AntennaPatternFile());
    r.Text("CALL_SIGN", s.Key());
    r.Double("Delay", s.LaunchDelay());
    r.Integer("TYPE_ELEMENT", 0);
    r.Text("User", s.Country());
    r.Text("TYPE_LINK", QString());
    r.Text("TYPE_STATION", QString());
    r.Text("GROUP", QString());
    r.Text("ADDRESS", s.SiteName().left(25));
    r.Text("NETID", s.SFNID().left(25));
    // Tested before rounding, so that the mark for an unset value is not rounded and then taken
    // for a real frequency.
    if (Known(s.Frequency())) r.Double("FREQUENCY", mMaths::RoundTo(s.Frequency(), 3));
    r.Double("COORD_X", s.Longitude());
    r.Double("COORD_Y", s.Latitude());
    r.Text("TYPE_COORD", QStringLiteral("4DEC"));
    if (const std::optional<double> power = AtdiNominalPower(s)) r.Double("NOMINAL_POWER", *power);
    r.Text("POLAR", s.PolarisationToChar());
    r.Text("POLARRX", s.PolarisationToChar());
    // Integer has no test for unset values, and the mark would otherwise go through the 16-bit
    // conversion as if it were a height.
    if (Known(s.SiteAltitude())) r.Integer("ALTITUDE", ToInteger16(s.SiteAltitude()));
    if (Known(s.AntennaHeight())) r.Double("H_ANTENNA", mMaths::RoundTo(s.AntennaHeight(), 1));
    r.Text("INFO1", s.StationName().left(25));
    r.Text("INFO2", s.LicenceNumber().left(25));
    r.Text("HEFF_GE", AtdiEffectiveHeightText(s));
    // A station without a directional pattern ends here, so elements meant for every station
    // belong above this line.
    if (!s.Directional()) return;
    for (int i = 0; i < 36; ++i) {
        const double here = s.HrpMax(i);
        // The remainder closes the circle: for i = 35 the next value is the one at bearing 0,
        // which gives bearing 355 its mean.
        const double next = s.HrpMax((i + 1) % 36);
        const QByteArray bearing = QByteArray::number(10 * i);
        const QByteArray between = QByteArray::number(10 * i + 5);
        r.Text(QByteArray("DIAGH_" + bearing).constData(), PatternText(here));
        // The 5-degree bearings are not stored but are the mean of their neighbours in dB: 3 and 6
        // give "04.5". With the 10-degree values this makes 72 elements, DIAGH_0 to DIAGH_355.
        r.Text(QByteArray("DIAGH_" + between).constData(), PatternText((here + next) / 2));
    }
}

} // namespace

AtdiServiceClass AtdiServiceClassification(double FrequencyMHz, double BandwidthKHz) {
    // Both ends are excluded: at exactly 87.5 or 108 MHz the bandwidth decides.
    if (FrequencyMHz > 87.5 && FrequencyMHz < 108) return {2, 1};
    if (FrequencyMHz < 3) return {27, 1};
    // Exact comparison suits these whole kHz values, but a bandwidth that is off by a fraction
    // falls through to the last line.
    if (BandwidthKHz == 1536) return {0, 12};
    if (BandwidthKHz == 7000) return {0, 14};
    if (BandwidthKHz == 8000) return {0, 15};
    return {0, 2};
}

std::optional<double> AtdiNominalPower(const cBCStation& Station) {
    const double erp = Station.TotalERP();
    if (!Known(erp)) return std::nullopt;
    // An unset gain counts as 0 dB (the whole ERP is the nominal power).
    const double gain = Known(Station.AntennaGain()) ? Station.AntennaGain() : 0;
    // The difference is in dBkW and the factor 1000 turns kW into W: an ERP of 13 with a gain of 3
    // gives 10 kW, written as 10000.
    return mMaths::RoundTo(std::pow(10.0, (erp - gain) / 10) * 1000, 2);
}

QString AtdiEffectiveHeightText(const cBCStation& Station) {
    if (!Station.ContainsEffHgtArray()) return QString();
    QString text;
    for (int i = 0; i < 36; ++i)
        text += mConvert::FormatNumber(Station.EffHgt(i), u"+0000;-0000");
    return text;
}

void WriteXmlElement(QXmlStreamWriter& xml, const QString& Name, const QString& Value, int Tabs) {
    // QXmlStreamWriter does not indent unless told to, so the tabs and the line end are written as
    // plain character data around the element.
    Characters(xml, QString(Tabs, u'\t'));
    // UTF-8 XML: letters are written as they are.
    xml.writeTextElement(Name, mString::ToXmlChars(Value));
    Characters(xml, QStringLiteral("\r\n"));
}

bool ExportAtdiEwxFile(const QString& FileName) {
    cExportFrame frame(FileName);
    frame.setProgressPrefix(QStringLiteral("Exporting record: "));
    // This writer numbers no steps: a failure is reported by its description alone.
    return frame.Run([&](cExportFrame& f) {
        // Checked before Open, so that a missing list fails before the output file is opened.
        if (!g_BCStations)
            throw AppError(91, QStringLiteral("Object variable or With block variable not set"));
        cBCStations& stations = *g_BCStations;
        f.Open();
        QXmlStreamWriter xml(&f.Device());
        xml.writeStartDocument();
        Characters(xml, QStringLiteral("\r\n"));
        xml.writeStartElement(QStringLiteral("ATDI_EWF"));
        for (qint32 position = 1; position <= stations.Count(); ++position) {
            const cBCStation& station = stations.Item(position);
            if (!station.Selected()) continue;
            // The station in hand is counted only after its elements are closed, hence the + 1.
            f.ShowProgress(f.WrittenCount() + 1);
            Characters(xml, QStringLiteral("\r\n\t"));
            xml.writeStartElement(QStringLiteral("STATION"));
            Characters(xml, QStringLiteral("\r\n\t\t"));
            xml.writeStartElement(QStringLiteral("RECORD"));
            Characters(xml, QStringLiteral("\r\n"));
            WriteRecord(xml, station);
            Characters(xml, QStringLiteral("\t\t"));
            xml.writeEndElement(); // RECORD
            Characters(xml, QStringLiteral("\r\n\t"));
            xml.writeEndElement(); // STATION
            f.CountWritten();
        }
        Characters(xml, QStringLiteral("\r\n"));
        xml.writeEndElement(); // ATDI_EWF
        Characters(xml, QStringLiteral("\r\n"));
        // The XML writer does not throw when the device fails; it remembers the error, so one test
        // after the last element covers the whole document.
        if (xml.hasError()) throw AppError(57, QStringLiteral("Device I/O error"));
    });
}

} // namespace mEwxExport
