#pragma once

#include <QDate>
#include <QString>

// Stat List files (*.stn): the UK regulator's binary list of FM stations, a
// 160-byte header and 160-byte records. Records read get the source
// "StatList" and the format name "Stat List file"; the reader applies the
// distance and the country filter. UK site names carry their service code
// and status marks (cBCStation::UpdateFromStatListName, GetStatListSiteName).
namespace mStatListFiles {

// Adds the FM records (above 87.5 and below 108 MHz) to g_BCStations; with
// bCleanupSiteName the UK site names also lose their local suffixes.
bool ImportStatListFile(const QString& sFile, bool bCleanupSiteName);
// Replaces the file with the selected records of g_BCStations, the header
// text after the date. A record whose total ERP is unset or whose value does
// not fit its field is reported and left out.
bool ExportStatListFile(const QString& sFile, const QString& sHeader);
// The same with the date of writing given.
bool WriteStatListFile(const QString& sFile, const QString& sHeader, const QDate& written);

// A signed byte: 0 to 127 unchanged, 128 to 255 less 256.
qint16 ByteToSignedInteger(quint8 value);
// The byte of a value from -128 to 127 (-1 gives 255); a value outside fails
// with an overflow.
quint8 SignedIntegerToByte(qint16 value);

} // namespace mStatListFiles
