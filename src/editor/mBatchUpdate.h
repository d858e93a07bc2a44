#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class cBCStation;

// Rules of the batch update that need no control table. The window's write
// of one highlighted record calls BatchPosition for each edited position,
// SetCoordinatedCountries when a coordination box was edited, and, after its
// field writes, UpdateTotalERP when a plane power was written and
// UpdateEffHgtMax for every record.
namespace mBatchUpdate {

// A latitude or longitude from its four boxes (degrees + minutes / 60 +
// seconds / 3600, negative for exactly "S" or "W"); none while the degree
// box is blank, so a hemisphere chosen alone writes no position.
std::optional<double> BatchPosition(const QString& degrees, const QString& minutes, const QString& seconds,
                                    const QString& hemisphere);

// Replaces the record's coordinated countries by the codes of the boxes
// (first three characters, passed over when blank; a code entered twice is
// added once). A country the record already had keeps its pending or
// rejected state.
void SetCoordinatedCountries(cBCStation& station, const QStringList& boxTexts);

// The total ERP derived anew from the record's planes after a plane power
// was written (unset when neither plane is set).
void UpdateTotalERP(cBCStation& station);

// The maximum effective height taken from the 36 heights, only when the
// record holds them; a record that holds only a maximum keeps it.
void UpdateEffHgtMax(cBCStation& station);

} // namespace mBatchUpdate
