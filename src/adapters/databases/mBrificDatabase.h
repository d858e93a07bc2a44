#pragma once

#include <QString>

// ITU BRIFIC terrestrial-services databases (Access or SQLite files): the FM
// and television assignments of a plan fragment (tables fmtv_*) and the LF/MF
// assignments of the GE75 plan (tables lfmf_*). Each assignment row becomes a
// record (source BRIFIC) completed from the detail tables of its terrakey;
// every record carries the newest circular of the database as its import
// source. The import country filter is part of the statements; values reach
// the database only as bound values.
//
// A detail row that cannot be used (an effective height at a bearing of 355
// degrees or more, a bandwidth of 0) is skipped with a warning naming the
// record; any other failure ends the import and is reported.
namespace mBrificDatabase {

// Assignments of the fragment (empty: chosen from the limits, see
// PlanFragment) between the inclusive limits in MHz, of the station class
// (empty: every class).
bool ImportBrificFmTvDatabase(const QString& FileName, double LowMHz, double HighMHz,
                              const QString& BrificPlanFragment, const QString& BrificStationClass);

// The GE75 assignments. Their frequencies are stored in kHz and become MHz.
bool ImportBrificLfMfDatabase(const QString& FileName);

// The fragment itself; for an empty one "GE06D" when the limits are exactly
// 170 and 240 or 470 and 962, otherwise "GE84".
QString PlanFragment(double LowMHz, double HighMHz, const QString& BrificPlanFragment);

// The emission designator of a bandwidth in kHz and a class of emission:
// three significant figures with the unit letter ("K", or "M" from 1000 kHz)
// in place of the decimal point or after the number, then the class: 200
// gives "200K", 1536 "1M54", 6.5 "6K5". A bandwidth of 0 fails.
QString EmissionDesignator(double BandwidthKHz, const QString& EmissionClass);

} // namespace mBrificDatabase
