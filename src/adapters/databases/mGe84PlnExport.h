#pragma once

#include <QString>

// The five test tables of a GE84PLN database (test_fmtv_terra,
// test_fmtv_ant_diag, test_fmtv_ant_hgt, test_fmtv_coord, test_fmtv_op_prd),
// filled with the selected international temporary FM assignments as GE84
// additions of notice type T01. Each assignment gets a terrakey from
// 990000001 on that links its rows.
namespace mGe84PlnExport {

// Empties the five tables and writes the qualifying selected records of
// g_BCStations, all in one transaction: a failure leaves the tables as they
// were. Unset values are written as Null. The records are only read. An
// Access file cannot be written here: the layer's refusal is reported.
bool ExportGe84PlnDatabase(const QString& sFile);

} // namespace mGe84PlnExport
