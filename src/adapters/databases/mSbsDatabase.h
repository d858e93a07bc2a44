#pragma once

#include <QString>

// The UK regulator's SBS database: an Access file whose table GE84BCPLAN holds
// one row per broadcast assignment. Records read are international records
// from the source "SBS" with the format name "SBS database"; the reader
// applies the distance filter, and the country filter by the rows' ADMIN.
namespace mSbsDatabase {

// Adds a record for every row with a frequency above 0 to g_BCStations.
// Suspect values (polarisation against powers or patterns, update code
// against status, administration against country, unknown or repeated
// coordinated countries) are logged as warnings about the record and never
// stop the import; a missing table or column, or Null where a value is
// needed, ends it with the failure reported.
bool ImportSbsDatabase(const QString& sFile);

} // namespace mSbsDatabase
