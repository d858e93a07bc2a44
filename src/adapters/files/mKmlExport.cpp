/*
 * Writes the selected stations as a KML document with a folder, one icon style per colour in use
 * and one placemark per station. The longer ExportKmlFile does the work and goes through the
 * station list twice: first SelectedColours gathers the colours for WriteStyle, then
 * WritePlacemark writes the stations. The two parts are tied together by the id "SiteIcon" plus
 * the colour number, which a style defines and a placemark refers to. Line breaks and tabs are
 * written by hand, and the time of writing is an argument, so the same input can give the same
 * text.
 */
#include "adapters/files/mKmlExport.h"

#include "adapters/files/cExportFrame.h"
#include "adapters/files/mDataAdapters.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mConvert.h"
#include "model/mFile.h"
#include "model/mGlobals.h"
#include "model/mString.h"
#include "platform/AppError.h"

#include <QList>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>

namespace mKmlExport {

namespace {

const QString kNamespace = QStringLiteral("http://www.opengis.net/kml/2.2");

// Ends the line and indents the next one by `tabs` tab characters.
void NewLine(QXmlStreamWriter& xml, int tabs = 0) {
    xml.writeCharacters(QStringLiteral("\r\n") + QString(tabs, u'\t'));
}

// Record texts keep their letters (the document is UTF-8 and the writer
// escapes what XML needs).
void WriteText(QXmlStreamWriter& xml, const QString& name, const QString& text) {
    xml.writeTextElement(name, mString::ToXmlChars(text));
}

// The icon address keeps its letters (the writer encodes them as UTF-8);
// only control characters, which XML cannot hold, become blanks.
QString IconText(const QString& icon) {
    return mString::ToXmlChars(icon.isEmpty() ? DefaultIconAddress() : icon);
}

// Besides the unset mark this refuses NaN and the infinities, which have no decimal form to write
// as a coordinate.
bool Known(double value) {
    return std::isfinite(value) && value > UnsetValue;
}

// The shortest plain decimal form with at most 15 significant digits and "."
// as decimal sign, never an exponent.
QString PlainNumber(double value) {
    const mConvert::DecimalForm d = mConvert::ToDecimalForm(value, 15);
    // Zero returns before the sign is looked at, so "-0" cannot appear.
    if (d.mantissa == 0) return QStringLiteral("0");
    const QString digits = QString::number(d.mantissa);
    const QString sign = d.negative ? QStringLiteral("-") : QString();
    if (d.exponent >= 0) return sign + digits + QString(d.exponent, u'0');
    // The number of digits after the point. Mantissa 1225 with exponent -2 gives "12.25"; mantissa
    // 2 with exponent -5 gets four zeros in front and gives "0.00002".
    const qsizetype decimals = -d.exponent;
    if (decimals >= digits.size())
        return sign + QStringLiteral("0.") + QString(decimals - digits.size(), u'0') + digits;
    return sign + digits.left(digits.size() - decimals) + u'.' + digits.right(decimals);
}

// Copies the record's data elements (a run of <Data> elements) into the
// document through the writer.
void WriteExtendedData(QXmlStreamWriter& xml, const QString& elements) {
    // An XML document has exactly one root, so the run of elements is wrapped in <d> for the
    // reader. The wrapper is the element at depth 0 and is never copied.
    QXmlStreamReader reader(QStringLiteral("<d>") + elements + QStringLiteral("</d>"));
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            // For <d><Data><value> the depth goes from 0 to 3: the first start tag only raises it,
            // the other two are copied.
            if (depth++ == 0) break;
            xml.writeStartElement(reader.name().toString());
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                xml.writeAttribute(attribute.name().toString(), attribute.value().toString());
            break;
        case QXmlStreamReader::EndElement:
            // The mirror of the start case: the end tags that leave a depth of 2 and 1 are copied,
            // the one of the wrapper, which leaves 0, is not.
            if (--depth > 0) xml.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            // Text directly inside the wrapper, such as blanks between the elements, is dropped.
            // The reader has already resolved the entities and the writer escapes them again, so
            // "&amp;" comes out unchanged.
            if (depth > 1) xml.writeCharacters(reader.text().toString());
            break;
        default:
            break;
        }
    }
    // Malformed input also ends the loop above, so the error has to be asked for here. The
    // elements before the fault have been written by then.
    if (reader.hasError())
        throw AppError(5, QStringLiteral("Invalid procedure call or argument: ") + reader.errorString());
}

QString Description(const QDateTime& now) {
    return QStringLiteral("Broadcast transmitter assignments exported from ") + ApplicationTitle + u' ' +
           VersionText() + QStringLiteral(" build ") + QString::number(AppRevision) + QStringLiteral(" on ") +
           mString::ToPrintableAscii(mDataAdapters::DateTimeText(now));
}

cBCStations& Stations() {
    if (!g_BCStations) throw AppError(91, QStringLiteral("Object variable or With block variable not set"));
    return *g_BCStations;
}

// The distinct colours of the selected records in order of first use; a
// record whose colour cannot be had is passed over.
QList<int> SelectedColours(cBCStations& stations) {
    QList<int> colours;
    // The set answers whether a colour is already known, while the list keeps the order that a set
    // would lose.
    QSet<int> seen;
    for (qint32 position = 1; position <= stations.Count(); ++position) {
        // The try stands inside the loop, so that a failure costs the colour of one station and
        // the search goes on with the next.
        try {
            const cBCStation& station = stations.Item(position);
            if (!station.Selected()) continue;
            const int colour = station.Colour();
            if (!seen.contains(colour)) {
                seen.insert(colour);
                colours << colour;
            }
        } catch (...) {
            // A colour that fails is simply not collected.
        }
    }
    return colours;
}

// The icon must already have passed through IconText, because it is written here without further
// conversion. The same alpha goes into every style.
void WriteStyle(QXmlStreamWriter& xml, int colour, qint32 alpha, const QString& icon) {
    xml.writeStartElement(QStringLiteral("Style"));
    // WritePlacemark builds the same text after a "#", so the two must change together: colour 255
    // gives "SiteIcon255" here and "#SiteIcon255" there.
    xml.writeAttribute(QStringLiteral("id"), QStringLiteral("SiteIcon") + QString::number(colour));
    NewLine(xml, 1);
    xml.writeStartElement(QStringLiteral("IconStyle"));
    NewLine(xml, 2);
    xml.writeTextElement(QStringLiteral("color"), KmlColour(colour, alpha));
    NewLine(xml, 2);
    xml.writeTextElement(QStringLiteral("scale"), QStringLiteral("1.0"));
    NewLine(xml, 2);
    xml.writeStartElement(QStringLiteral("Icon"));
    NewLine(xml, 3);
    xml.writeTextElement(QStringLiteral("href"), icon);
    NewLine(xml, 2);
    xml.writeEndElement(); // Icon
    NewLine(xml, 1);
    xml.writeEndElement(); // IconStyle
    NewLine(xml);
    xml.writeEndElement(); // Style
    NewLine(xml);
}

// Describes the station either by a description text or by ExtendedData, not by both. The caller
// selects the stations and counts them.
void WritePlacemark(QXmlStreamWriter& xml, const cBCStation& station, bool extendedData, bool powerInDbw,
                    cExportFrame& f) {
    f.Step(350);
    xml.writeStartElement(QStringLiteral("Placemark"));
    NewLine(xml);
    f.Step(390);
    // An auxiliary text takes the place of the assignment label as the name, and further down it
    // also brings the antenna height into the coordinates.
    const bool hasAuxiliary = !station.AuxiliaryString().isEmpty();
    WriteText(xml, QStringLiteral("name"),
              hasAuxiliary ? station.AuxiliaryString() : station.AssignmentLabel());
    NewLine(xml);
    f.Step(410);
    // ExtendedData follows styleUrl, as the KML 2.2 schema orders a feature's elements.
    if (!extendedData)
        WriteText(xml, QStringLiteral("description"), station.AssignmentDescription(powerInDbw));
    xml.writeTextElement(QStringLiteral("styleUrl"),
                         QStringLiteral("#SiteIcon") + QString::number(station.Colour()));
    if (extendedData) {
        f.Step(420);
        xml.writeStartElement(QStringLiteral("ExtendedData"));
        // The total is derived (and kept) from ERPH and ERPV when it was never asked for.
        station.TotalERP();
        WriteExtendedData(xml, station.KmlExtendedData());
        xml.writeEndElement();
    }
    f.Step(440);
    // A record without a known position gets no point.
    if (Known(station.Longitude()) && Known(station.Latitude())) {
        // KML puts the longitude first: "4.5,52.25" lies at 52.25 degrees north.
        QString coordinates = PlainNumber(station.Longitude()) + u',' + PlainNumber(station.Latitude());
        // The third number is a height above ground, as altitudeMode says; it is added only for
        // stations with an auxiliary text.
        if (hasAuxiliary && Known(station.AntennaHeight()))
            coordinates += u',' + PlainNumber(station.AntennaHeight());
        xml.writeStartElement(QStringLiteral("Point"));
        xml.writeTextElement(QStringLiteral("altitudeMode"), QStringLiteral("relativeToGround"));
        xml.writeTextElement(QStringLiteral("coordinates"), coordinates);
        xml.writeEndElement();
    }
    NewLine(xml);
    f.Step(520);
    xml.writeEndElement(); // Placemark
    NewLine(xml);
}

} // namespace

QString DefaultIconAddress() {
    return QStringLiteral("http://maps.google.com/mapfiles/kml/pushpin/wht-pushpin.png");
}

QString HexPad(qint64 value, int digits) {
    // The cast makes a negative value its 32-bit two's complement, so -1 gives "FFFFFFFF". Eight
    // zeros in front allow up to 8 digits; for 10 and two digits the right end is "0A", and larger
    // values lose their upper digits.
    const QString hex = QString::number(quint32(value), 16).toUpper();
    return (QStringLiteral("00000000") + hex).right(digits);
}

QString KmlColour(qint32 colour, qint32 alpha) {
    // The input has red in its lowest byte and blue in its third, and KML wants alpha, blue,
    // green, red. With alpha 255, colour 33023 splits into blue 0, green 128 and red 255 and gives
    // "FF0080FF".
    const qint32 blue = colour / 65536;
    const qint32 rest = colour % 65536;
    return HexPad(alpha & 0xFF, 2) + HexPad(blue, 2) + HexPad(rest / 256, 2) + HexPad(rest % 256, 2);
}

bool ExportKmlFile(const QString& path, const QString& icon, qint32 alpha, const QString& extendedData,
                   bool powerInDbw) {
    // A text that is not a boolean counts as false and so selects the plain description.
    return ExportKmlFile(path, icon, alpha, mConvert::ParseBool(extendedData).value_or(false), powerInDbw,
                         QDateTime::currentDateTime());
}

bool ExportKmlFile(const QString& path, const QString& icon, qint32 alpha, bool extendedData, bool powerInDbw,
                   const QDateTime& now) {
    cExportFrame frame(path);
    return frame.Run([&](cExportFrame& f) {
        f.Step(20);
        // Fetched before Open, so that a missing list fails before the output file is opened.
        cBCStations& stations = Stations();
        f.Open();
        QXmlStreamWriter xml(&f.Device());

        f.Step(80);
        xml.writeStartDocument();
        NewLine(xml);
        xml.writeStartElement(QStringLiteral("kml"));
        // Has to follow the start of the kml element directly, while its tag is still open, so
        // that the namespace becomes an attribute of the root.
        xml.writeDefaultNamespace(kNamespace);
        NewLine(xml);
        xml.writeStartElement(QStringLiteral("Document"));
        NewLine(xml);
        xml.writeStartElement(QStringLiteral("Folder"));
        NewLine(xml);
        f.Step(160);
        WriteText(xml, QStringLiteral("name"), mFile::GetFileName(path));
        NewLine(xml);

        f.Step(180);
        WriteText(xml, QStringLiteral("description"), Description(now));
        NewLine(xml);
        f.Step(200);
        xml.writeProcessingInstruction(QStringLiteral("Site"),
                                       QStringLiteral("icon styles index 0-8 => ROYGBIVWK "));
        NewLine(xml);

        f.Step(220);
        // Collected before any placemark is written, because the styles come first in the
        // document.
        const QList<int> colours = SelectedColours(stations);
        f.Step(300);
        // Converted once here, since all styles share the same icon.
        const QString iconText = IconText(icon);
        for (int colour : colours)
            WriteStyle(xml, colour, alpha, iconText);

        f.Step(340);
        for (qint32 position = 1; position <= stations.Count(); ++position) {
            // Unlike in SelectedColours nothing is caught here, so a station that fails ends the
            // writing.
            const cBCStation& station = stations.Item(position);
            if (!station.Selected()) continue;
            WritePlacemark(xml, station, extendedData, powerInDbw, f);
            f.CountWritten();
        }

        f.Step(550);
        xml.writeEndElement(); // Folder
        NewLine(xml);
        xml.writeEndElement(); // Document
        NewLine(xml);
        xml.writeEndElement(); // kml
        NewLine(xml);
        // QXmlStreamWriter reports a failed write only through this flag; without the test a
        // document cut short would pass as written.
        if (xml.hasError()) throw AppError(57, QStringLiteral("Device I/O error"));
        f.Step(610);
    });
}

} // namespace mKmlExport
