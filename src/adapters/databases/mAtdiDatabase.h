#pragma once

#include <QString>

#include <array>
#include <optional>

// The STATION2 table of ATDI ICS telecom (an Access, SQLite or SQL Server
// database): every row read into g_BCStations, and the selected records
// written back, by adding rows or by updating those of an earlier export
// found by CALL_SIGN.
namespace mAtdiDatabase {

// The connection text of a source: a path ending in "accdb" or "mdb" (any
// case) gets the Access form, one ending in "db3" the SQLite form, with the
// path quoted where it needs it; a connection text (it holds "=" and names no
// file) and anything else is used as it stands.
QString AtdiConnectionString(const QString& FileOrConnection);
// True when the source is used as its own connection text.
bool IsConnectionText(const QString& FileOrConnection);

// The 36 effective heights of a Heff_GE text: a list of 36 numbers separated
// by ";", or 36 fields of a sign and four digits one after the other (the
// form the export writes). Anything else gives none.
std::optional<std::array<double, 36>> ReadEffectiveHeights(const QString& text);

// Reads every row of STATION2 into g_BCStations (source code 1), with the
// distance filter. True when no failure was trapped.
bool ImportAtdiDatabase(const QString& FileOrConnection);

// Writes the selected records into STATION2, in one transaction. ClearTable
// empties the table first (a failure leaves it as it was); otherwise the row
// whose CALL_SIGN equals a record's key (ignoring case) is updated when it
// holds the same site and country, refused with a message when it holds
// another station, and a row is added when there is none (a failure keeps
// the rows finished before it). True when no failure was trapped.
bool ExportAtdiDatabase(const QString& FileOrConnection, bool ClearTable);

} // namespace mAtdiDatabase
