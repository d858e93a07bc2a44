/*
 * Puts an assignment list into a bulk-work state and back; Attempt turns an exception into a false
 * result, so the closing steps run either way.
 */
#include "model/mBulkCommand.h"

#include "model/IAssignmentList.h"
#include "model/IMainServices.h"
#include "model/mCommandGuard.h"

namespace mBulkCommand {

bool RunBulkCommand(IAssignmentList& list, const std::function<void()>& work) {
    QString failure;
    list.SetWaitPointer(true);
    list.SetSorted(false);
    const bool finished = mCommandGuard::Attempt(work, failure);
    list.SetSorted(true);
    list.UpdateStatusCounts();
    list.SetWaitPointer(false);
    // Reported last, once the list is sorted again.
    if (!finished) MainServices().ReportCommandFailure(mCommandGuard::CurrentCommand(), failure);
    return finished;
}

} // namespace mBulkCommand
