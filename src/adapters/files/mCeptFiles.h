#pragma once

#include <QString>

// CEPT T-DAB exchange files in the "ASCII 97" form (*.dab): blocks of
// "key=value" lines, each transmitter opened by "Record=Transmitter". Records
// read get the source "Wiesbaden 95", a bandwidth of 1536 kHz and the format
// name "Weisbaden file" (or "CEPT circular: <letter> imported from" when the
// block names its circular letter); the reader applies the distance filter
// only.
namespace mCeptFiles {

// Adds one record per transmitter block to g_BCStations; a record is added
// when the next transmitter block starts or the file ends.
bool ImportWiesbaden95File(const QString& sFile);

// The value after the "=" that follows the key, trimmed, when the trimmed
// line begins with the key (letter case ignored) and holds an "=" after it;
// else empty.
QString GetWiesbadenValue(const QString& sLine, const QString& sKey);
// The text between a three-letter key and its "=" ("AnV 120=3" gives "120"),
// trimmed, under the same conditions; else empty.
QString GetWiesbadenKeyIndex(const QString& sLine, const QString& sKey);

} // namespace mCeptFiles
