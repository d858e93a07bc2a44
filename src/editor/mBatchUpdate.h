#pragma once

#include <QString>
#include <QStringList>

#include <limits>
#include <optional>
#include <utility>
#include <vector>

class QLineEdit;
class cBCStation;

// Rules of the batch update that need no control table. The window's write
// of one highlighted record calls BatchPosition for each edited position,
// SetCoordinatedCountries when a coordination box was edited, SetTotalERP
// when only the total was edited, DropExcludedPlane when a polarisation was
// written, UpdateTotalERP when a plane power was written or dropped,
// and SetEffHgts when height boxes were edited (the maximum follows only
// them; no other write touches it). JudgeNumberBox paints
// a number box of the batch form as its OK judges it. After a written
// polarisation, KeepPower gives back the power that the dropped plane took
// with it; HoldsPower judges a record's powers as the editor saves them.
// DifferingFields tells whether the writes changed a record.
namespace mBatchUpdate {

// A latitude or longitude from its four boxes (degrees + minutes / 60 +
// seconds / 3600, negative for exactly "S" or "W"); none while the degree
// box is blank, so a hemisphere chosen alone writes no position.
std::optional<double> BatchPosition(const QString& degrees, const QString& minutes, const QString& seconds,
                                    const QString& hemisphere);

// Adds the countries of the boxes (first three characters, trimmed; passed
// over when blank; a code entered twice counts once) to the record's
// coordinated countries. The record's other countries stay as they are; a
// country it already had keeps its place and its pending or rejected state,
// and every entered country is stored under its code without blanks.
void SetCoordinatedCountries(cBCStation& station, const QStringList& boxTexts);

// Writes a total ERP (dBkW) and keeps the planes in step with it, as the
// editor's total box does: the plane of a horizontal or vertical record, or
// the one plane a record holds, takes the total; a record with both planes
// keeps both where they add up to the total by the record's rule, else has
// both moved by the same number of dB so that they do; a record with no
// plane keeps the total alone.
void SetTotalERP(cBCStation& station, double total);

// The total ERP derived anew after a plane power was written or dropped:
// the sum of the set planes the record's polarisation keeps, a plane it
// excludes not counted; when it keeps none that is set, the total is
// derived as its getter derives a missing one. A plane power is written
// only where the polarisation keeps it.
void UpdateTotalERP(cBCStation& station);

// A mixed record that holds a total and no plane power takes half the
// total (3 dB less) in each plane, as the editor shows it.
void FillPlanesFromTotal(cBCStation& station);

// The plane that the record's polarisation excludes goes, its power and its
// pattern, as the editor's power boxes and plots drop them: a horizontal
// record keeps no vertical plane, a vertical record no horizontal plane; any
// other keeps both.
void DropExcludedPlane(cBCStation& station);
// The plane powers the record's polarisation leaves out go (the editor
// shows none of them); the patterns stay.
void DropExcludedPowers(cBCStation& station);
// True when the record's polarisation keeps the plane (horizontal or
// vertical): the editor shows and writes its pattern only then.
bool KeepsPlane(const cBCStation& station, bool horizontal);
// True when the record reads its custom flags: in the FM band only.
bool ReadsCustomFlags(const cBCStation& station);

// Writes effective heights at the given azimuth indexes (0 to 35). Every
// unset azimuth of a record with a maximum first takes that maximum, so that
// the heights not given keep what the editor showed; the maximum follows.
void SetEffHgts(cBCStation& station, const std::vector<std::pair<int, double>>& heights);

// The record's total ERP (dBkW) as its getter gives it, derived from the
// planes when none is stored, without storing it in the record.
double TotalOf(const cBCStation& station);
// A record that a written polarisation left without the power it needs
// takes `total` (dBkW) in the planes the polarisation keeps: a horizontal or
// vertical record in its plane, a mixed record half of it (3 dB less) in
// each plane, as the editor shows a mixed total; the total stays `total`.
void KeepPower(cBCStation& station, double total);

// The fields whose values differ between two records, compared field by
// field as the records hold them (not as the station file rounds them), by
// the station file's tags. The stamp and the Cartesian position, which
// follows the coordinates, are not compared.
QStringList DifferingFields(const cBCStation& a, const cBCStation& b);
// The same for two throwaway copies, without copying them again: the total
// getter stores the total it derives in each.
QStringList DifferingCopies(cBCStation& a, cBCStation& b);

// A number box outside the range table (site altitude, effective heights,
// the aeronautical values) takes a finite number from `minimum` to
// `maximum` and nothing after it. Paints the box white when its text is
// such a number, red when not; returns why not, empty when it is.
QString JudgeNumberBox(QLineEdit* box, double minimum = -std::numeric_limits<double>::infinity(),
                       double maximum = std::numeric_limits<double>::infinity());

} // namespace mBatchUpdate
