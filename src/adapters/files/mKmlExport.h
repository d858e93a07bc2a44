#pragma once

#include <QDateTime>
#include <QString>

// The selected assignments as a KML 2.2 document for Google Earth: one icon
// style per map colour in use and one placemark per selected record.
namespace mKmlExport {

// The icon when the setting is empty: Google Earth's white pushpin.
QString DefaultIconAddress();

// The last `digits` characters of eight zeros followed by the upper-case
// hexadecimal text of the value (a negative value as its 32-bit two's
// complement): HexPad(10, 2) is "0A", HexPad(256, 2) is "00".
QString HexPad(qint64 value, int digits);
// A colour (red in the lowest byte, then green, then blue) with an alpha as
// KML's aabbggrr: red 255 with alpha 128 gives "800000FF". Only the lowest
// byte of the alpha counts.
QString KmlColour(qint32 colour, qint32 alpha);

// Writes the selected records of g_BCStations to the file, UTF-8, CR LF line
// ends. `icon` is the icon address (the white pushpin when empty), `alpha`
// the icon opacity 0-255; `extendedData` ("True"/"False") chooses each
// placemark's data elements over its description text; `powerInDbw` shows
// powers in the description in dBW. True when the file was written.
bool ExportKmlFile(const QString& path, const QString& icon, qint32 alpha, const QString& extendedData,
                   bool powerInDbw);
// The same with the export time given.
bool ExportKmlFile(const QString& path, const QString& icon, qint32 alpha, bool extendedData, bool powerInDbw,
                   const QDateTime& now);

} // namespace mKmlExport
