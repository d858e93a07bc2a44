#pragma once

#include <QString>
#include <QStringView>

// EBU BC exchange files: the binary file (*.bin, read and write) of a 144-byte
// header and 144-byte records in blocks of 101, and the ASCII file (*.txt,
// read) of one 133-column line per record. Records read get the source
// "EBU LEGBAC binary" and the format name "EBU BC file"; both readers apply
// the distance and the country filter.
namespace mEbuFiles {

// Adds the records of a binary file to g_BCStations.
bool ImportEbuBinaryFile(const QString& sFile);
// Replaces the file with the selected records of g_BCStations. A record
// whose total ERP is unset or whose value does not fit its field is reported
// and left out.
bool ExportEbuBinaryFile(const QString& sFile);
// Adds the records of an ASCII file to g_BCStations.
bool ImportEbuAsciiFile(const QString& sFile);

// The number of a text field: blanks, tabs and line feeds anywhere are
// skipped; a sign, digits with at most one point and an exponent are read up
// to the first character that cannot continue the number; 0 when none.
double FieldNumber(QStringView text);

} // namespace mEbuFiles
