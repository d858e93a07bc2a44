#pragma once

#include <QDateTime>
#include <QString>

class IAssignmentList;
class cBCStations;

// Updates of the checked records (hidden ones included), in collection order,
// inside the bulk-command frame.
namespace mFrequencyUpdates {

enum class FrequencyTarget { ChannelCentre, VisionCarrier };

// Moves every checked 7000 or 8000 kHz record that lies in a channel to the
// channel's centre, or to its analogue vision carrier (centre - bandwidth / 2
// + 1.25 MHz). The bandwidth never changes. Every row is drawn again.
// "Updated N records". Returns N.
int UpdateFrequencies(IAssignmentList& list, cBCStations& stations, FrequencyTarget target);

// Asks the ITU effective-height service for every checked record; a record
// whose reply was valid is stamped with `now` and `user` and counted. A
// record without a position or without an antenna height (none above 0) is
// skipped with a message; so is a record whose request was answered with an
// error or with a reply that was refused (cBCStation::ReadItuHeightsReply),
// which keeps every field. Each message is a line "Record with Index: ..."
// of the report buffer (MainServices().AddMessage); when the walk ends, the
// report pane shows the lines of this run, and keeps its text when there are
// none. The status:
// "N records updated", then "; M left unchanged: the ITU effective-height
// service gave no valid reply" for M such records, then "; the ITU
// effective-height service could not be reached" when a request got no
// reply at all, which also ends the walk. Returns N.
int UpdateItuHeights(IAssignmentList& list, cBCStations& stations, const QString& user,
                     const QDateTime& now = QDateTime::currentDateTime());

} // namespace mFrequencyUpdates
