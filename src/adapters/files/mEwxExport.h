#pragma once

#include <QString>

#include <optional>

class QXmlStreamWriter;
class cBCStation;

// The ATDI EWX file for ATDI ICS telecom, and the ATDI rules that the
// STATION2 table export shares: service classification, nominal power and
// effective-height text.
namespace mEwxExport {

// The ATDI modulation and category codes of a station.
struct AtdiServiceClass {
    qint32 Modulation = 0;
    qint32 Category = 0;
};
// First rule that holds: FM band (above 87.5 and below 108 MHz) 2/1; below
// 3 MHz 27/1; bandwidth 1536 kHz 0/12, 7000 kHz 0/14, 8000 kHz 0/15; any
// other 0/2.
AtdiServiceClass AtdiServiceClassification(double FrequencyMHz, double BandwidthKHz);

// The nominal power in watts, 10^((TotalERP - AntennaGain) / 10) * 1000
// rounded to 2 decimals; none while the total ERP is unset. A value beyond
// the decimal range fails with an overflow.
std::optional<double> AtdiNominalPower(const cBCStation& Station);

// The 36 effective heights, rounded to whole metres, each as "+0000;-0000"
// (an unset height reads "-9999"), one after the other; empty when the
// station has none.
QString AtdiEffectiveHeightText(const cBCStation& Station);

// Writes the selected records of g_BCStations as an EWX document: ASCII text
// (other characters become blanks), CR LF line ends, numbers with "."
// whatever the locale; a number that is unset is left out with its element.
// True when the file was written.
bool ExportAtdiEwxFile(const QString& FileName);

// One element line: `Tabs` tab characters, the element with its value (its
// letters as they are, escaped by the writer), CR LF.
void WriteXmlElement(QXmlStreamWriter& xml, const QString& Name, const QString& Value, int Tabs);

} // namespace mEwxExport
