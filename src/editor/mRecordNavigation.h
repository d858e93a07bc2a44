#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

class cBCStation;
class cBCStations;
class IAssignmentList;

// Record navigation and keyboard commands of the record editor. The window
// maps each key press with CommandForKey, runs the command (consuming the key
// when ConsumesKey says so), selects the row that NextRow, PreviousRow,
// DuplicateRow or JumpRow gives and loads its record.
namespace mRecordNavigation {

enum class Command {
    None,
    PreviousRecord,
    NextRecord,
    MarkForDeletion,
    Help,
    CopyChangedFields,
    CopyAllFields,
    PasteFields,
    FindByIndex,
};

// The command of a key (a Qt::Key code) with its modifiers. With Ctrl held
// (Shift and Alt also allowed): Up and Down move by record, J, K and L copy
// and paste fields, F finds by index. Without Ctrl (Shift and Alt make no
// difference): PageUp and PageDown move by record, Delete marks for
// deletion, F1 shows the keys.
Command CommandForKey(int key, Qt::KeyboardModifiers modifiers);
// True when the key that ran the command must not reach the focused control
// (it could step on the record just loaded); the Delete key still does.
bool ConsumesKey(Command command);

// The help box: title, and its seven lines "<key>" TAB "description" joined
// by CR LF.
inline constexpr const char* HelpTitle = "Keyboard commands";
QString HelpText();

// Record moves over the list's rows (from 0, in display order), with
// wrap-around at both ends; none when the list has no rows or no row is
// selected (-1).
std::optional<int> NextRow(int selectedRow, int rowCount);
std::optional<int> PreviousRow(int selectedRow, int rowCount);

// Whether a record of that index can be shown: it exists, is not hidden and
// has a list row.
using IndexAvailable = std::function<bool(qint32)>;
// The target of a duplicate move from the shown index over its duplicate
// list (list order). Next: the first index greater than the shown one that
// is available, else, wrapping, the first available index of the list.
// Previous: the last available index smaller than the shown one, else the
// last available of the list. Unavailable indexes (hidden, deleted, without
// a row) are passed over; none when no index is available.
std::optional<qint32> DuplicateTarget(qint32 shownIndex, const QList<qint32>& duplicates, bool next,
                                      const IndexAvailable& available);

// A record's duplicate indexes in list order.
QList<qint32> DuplicateIndexes(const cBCStation& station);
// Available: a record of the collection that is not hidden and has a row.
IndexAvailable AvailableIn(const cBCStations& stations, const IAssignmentList& list);
// The row of the duplicate move's target from the shown record; none when
// there is no target (the shown record is then reloaded).
std::optional<int> DuplicateRow(const cBCStation& shown, bool next, const cBCStations& stations,
                                const IAssignmentList& list);

// The index named by an answer of the find-by-index box: its plain decimal
// digits ("7"); none for a blank, a sign, leading zeros ("007"), blanks
// (" 7") or letters, which name no station key.
std::optional<qint32> JumpIndex(const QString& answer);
// The station key of an index, "ID:" and its digits.
QString StationKey(qint32 index);
// The row of the record an answer names; none when the answer names no
// index or its record is missing, hidden or without a row.
std::optional<int> JumpRow(const QString& answer, const cBCStations& stations, const IAssignmentList& list);

// The question before a move away from a changed form: Yes saves, No
// discards the edits, Cancel stays on the record.
inline constexpr const char* SaveChangesQuestion = "Save the changes to this record?";

// The find-by-index box.
inline constexpr const char* FindTitle = "Find station by index";
inline constexpr const char* FindPrompt = "Goto station index";

} // namespace mRecordNavigation
