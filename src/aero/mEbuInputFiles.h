#pragma once

#include <QString>

#include <optional>

class cAEStation;
class cAEStations;
class cBCStation;
class cBCStations;

// The fixed-column input files of the outside EBU analysis programs: the FM
// station file (133 columns, LF line ends) and the ILS or VOR station file
// (CR LF line ends), written in Windows-1252.
//
// A record that lacks a value the analysis needs, or has a value wider than
// its column, is left out of the file and logged with the reason; the status
// text then also counts the records left out.
namespace mEbuInputFiles {

// The line of one FM assignment without its line end, or the reason why the
// record cannot be written.
struct Line {
    QString text;
    QString problem; // empty when text holds the line
};
Line BroadcastLine(const cBCStation& station);
Line AeroLine(const cAEStation& station);

// Each returns "File contained <n> valid record(s)", with "; <m> record(s)
// left out" when some were left out, or the failure's description. The file
// is replaced as a whole; a failure leaves the old file.
QString ExportBroadcastStations(const cBCStations& stations, const QString& sLegbacFile);
QString ExportAeroStations(const cAEStations& stations, const QString& sLegbacFile);

// Lets cBCStations::ExportEBUV2 reach ExportBroadcastStations.
void InstallBroadcastWriter();

} // namespace mEbuInputFiles
