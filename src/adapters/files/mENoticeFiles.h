#pragma once

#include <QDateTime>
#include <QString>

class cBCStation;

// ITU eNotice files: the notices of broadcast assignments that administrations
// send to the ITU. One item per line, sections between tag lines ("<HEAD>",
// "<NOTICE>", "<COORD>", "<ANT_HGT>", "<ANT_DIAGR_H>", "<ANT_DIAGR_V>",
// "<RX_STATION>", "<TAIL>") and data lines "key = value".
namespace mENoticeFiles {

// Reads every notice of the file into g_BCStations (source eNotice, record
// type International) through the country and distance filters. A notice
// that cannot be taken (a gain too small for the reference envelope, an
// administration named twice in its coordination section, no closing tag) is
// skipped with a warning naming it.
bool ImportENoticeFile(const QString& path);

// Writes the selected international FM records (87.5 to 108 MHz) as T01
// notices for the GE84 plan; administration and email go into the head.
bool ExportENoticeFile(const QString& path, const QString& administration, const QString& email);
// The same with the time of writing given (the header comment and the date
// of sending).
bool WriteENoticeFile(const QString& path, const QString& administration, const QString& email,
                      const QDateTime& now);

// The trimmed text after the first "=" that follows the key, when the
// trimmed line begins with the key (letter case ignored); empty otherwise.
QString GetENoticeValue(const QString& line, const QString& key);
// For a line beginning with the key, the trimmed text between "@azm" and the
// first "=" after the key ("t_attn@azm120 = 3" gives "120"); empty when the
// line does not begin with the key or "@azm" does not stand before the "=".
QString GetENoticeAzimuth(const QString& line, const QString& key);
// GetENoticeValue with a unit letter in place of the decimal point: "12K5"
// gives "12.5", "8M00" gives "8000" (MHz to kHz), "1G5" gives "1500000".
QString GetENoticeScaledValue(const QString& line, const QString& key);

// Fills the pattern of the record's polarisation (both for mixed) with the
// ITU-R F.699-7 reference envelope of its gain, beamwidth and frequency, the
// main beam at bearing 0. Changes nothing outside the envelope's range. A
// gain below the envelope's first side-lobe gain fails with an
// invalid-argument AppError and leaves the record unchanged.
void ApplyReferenceAntennaPattern(cBCStation& station);

// A date of the file ("YYYY-MM-DD", also "DD/MM/YYYY" or "DD.MM.YYYY") as
// "DD/MM/YYYY"; empty for a text that is no date.
QString ENoticeDateText(const QString& value);

} // namespace mENoticeFiles
