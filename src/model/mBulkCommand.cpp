#include "model/mBulkCommand.h"

#include "model/IAssignmentList.h"
#include "model/IMainServices.h"
#include "model/mCommandGuard.h"
#include "platform/AppError.h"

#include <exception>

namespace mBulkCommand {

bool RunBulkCommand(IAssignmentList& list, const std::function<void()>& work) {
    bool finished = false;
    QString failure;
    list.SetWaitPointer(true);
    list.SetSorted(false);
    try {
        work();
        finished = true;
    } catch (const AppError& error) {
        failure = error.Description();
    } catch (const std::exception& error) {
        failure = QString::fromLocal8Bit(error.what());
    } catch (...) {
        failure = QStringLiteral("Unexpected failure");
    }
    list.SetSorted(true);
    list.UpdateStatusCounts();
    list.SetWaitPointer(false);
    if (!finished) MainServices().ReportCommandFailure(mCommandGuard::CurrentCommand(), failure);
    return finished;
}

} // namespace mBulkCommand
