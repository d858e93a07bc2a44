#pragma once

#include <QString>
#include <QVariant>

class cRecordset;

// The TechReg database: the regulator's register of broadcast transmitters,
// two tables joined on five key columns (Station, Area, Site, Frequency,
// NGR). `Site/Annex4/RACG` holds the site data and the radiation sets "An4"
// (Annex 4) and "DTI" (RTPG); `Commissioning` holds the commissioning data
// and the set "In-Use". Frequencies are stored in MHz from 30 MHz up and in
// kHz below, powers in kW, positions as "DDHMM SS DDHMM SS" texts (longitude
// first).
namespace mTechRegDatabase {

// The value of the column named radiationSet + suffix, from the commissioning
// row for "In-Use" (or "IN"), else from the site row; defaultValue for Null.
// A missing column or row throws the layer's DbError.
QVariant GetTechRegField(const cRecordset& SiteRecordset, const cRecordset& CommissioningRecordset,
                         const QString& RadiationSet, const QString& Suffix, const QVariant& Default);
// The set's " Pol" text as a polarisation code: "Mixed" 3, "VP only" 2,
// "HP only" 1, anything else (or Null) 0; letter case ignored.
qint32 GetTechRegPolarisation(const cRecordset& SiteRecordset, const cRecordset& CommissioningRecordset,
                              const QString& RadiationSet);

// Reads the assignments of one band (MHz; both limits below 30 read kHz
// rows) with the radiation properties of one set ("In-Use", "An4" or "DTI"),
// falling back to the other sets in a fixed order with a warning. Positions
// come from the NGR column when useNgr is set, else from the position text.
// The stored grid reference is kept as the record's GridReference. True when
// the import ran to its end.
bool ImportTechRegDatabase(const QString& path, double lowMHz, double highMHz, const QString& radiationSet,
                           bool useNgr);

// Adds the selected records to the database, or updates the one row (and
// its commissioning row) that matches a record's station, site, frequency
// and grid reference. A record whose match is not one row that carries its
// UUID (or no UUID) is left out and counted in the summary. True when the
// export ran to its end.
bool ExportTechRegDatabase(const QString& path);

// The position text of a position: "00W06 21 51N30 42" for 0.1058 W,
// 51.5117 N.
QString PositionText(double latitude, double longitude);
// Reads a position text, also the short form "00W06 51N30" without seconds.
void ParsePositionText(const QString& text, double& latitude, double& longitude);

// Power in kW of a power in dBkW (0 for the unset -9999).
double DbkWToKw(double dBkW);

} // namespace mTechRegDatabase
