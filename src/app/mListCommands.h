#pragma once

class IAssignmentList;
class cBCStations;

// The list's own commands on its highlighted rows, over the list interface;
// the main window runs them inside the bulk-command frame.
namespace mListCommands {

enum class CheckMode { Clear, Tick, Reverse };

// Sets, clears or reverses the box of each highlighted row, first to last,
// and gives the row's record the box's new state as its Selected flag.
// Returns the number of rows changed.
int SetChecks(IAssignmentList& list, CheckMode mode);

// Hides the records of the highlighted rows and removes their rows.
// "Hidden N record(s)" in the status text when more than one was hidden.
int Hide(IAssignmentList& list);

// Removes the highlighted rows and their records from the collection,
// without asking. "Deleted N record(s)" in the status text, also for none.
int Delete(IAssignmentList& list, cBCStations& stations);

} // namespace mListCommands
