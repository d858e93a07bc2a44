#pragma once

#include <functional>

class IAssignmentList;

namespace mBulkCommand {

// Runs a command over many rows: shows the wait pointer and turns sorting
// off, runs the work, then on every path turns sorting on, updates the
// status counts and restores the normal pointer. A failure of the work is
// reported with the name of the command running (mCommandGuard) through
// MainServices().ReportCommandFailure and does not escape. True when the
// work finished.
bool RunBulkCommand(IAssignmentList& list, const std::function<void()>& work);

} // namespace mBulkCommand
