/*
 * Runs commands so that their exceptions end as a reported text. Run puts the command's name on a
 * stack, lets Attempt turn an exception into a failure text, then restores the cursor and the list
 * before reporting. CurrentCommand reads the top of that stack for code running inside the
 * command.
 */
#include "model/mCommandGuard.h"

#include "model/IAssignmentList.h"
#include "model/IMainServices.h"
#include "platform/AppError.h"

#include <QGuiApplication>
#include <QStringList>

#include <exception>

namespace mCommandGuard {

namespace {

// The names of the commands running, innermost last (user-interface thread).
QStringList& Running() {
    static QStringList names;
    return names;
}

// Pairs the append with the removal, so the name leaves the stack on every way out of Run and
// nested commands come off in reverse order.
struct RunningCommand {
    explicit RunningCommand(const QString& name) { Running().append(name); }
    ~RunningCommand() { Running().removeLast(); }
    RunningCommand(const RunningCommand&) = delete;
    RunningCommand& operator=(const RunningCommand&) = delete;
};

} // namespace

QString CurrentCommand() {
    return Running().isEmpty() ? QString() : Running().last();
}

bool Attempt(const std::function<void()>& work, QString& failure) {
    try {
        work();
        return true;
    } catch (const AppError& error) {
        failure = error.Description();
    } catch (const std::exception& error) {
        failure = QString::fromLocal8Bit(error.what());
    } catch (...) {
        failure = QStringLiteral("Unexpected failure");
    }
    return false;
}

bool Run(const QString& command, const std::function<void()>& work) {
    const RunningCommand running(command);
    IAssignmentList* list = MainServices().AssignmentList();
    const bool sorted = list && list->Sorted();
    QString failure;
    if (Attempt(work, failure)) return true;
    // An exception may carry an empty text; the report still needs one.
    if (failure.isEmpty()) failure = QStringLiteral("Unexpected failure");
    // The closing steps must not fail in turn.
    try {
        // Override cursors form a stack, so a single restore could leave one set earlier in force.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        // Asked for again, since the work may have changed which list there is.
        list = MainServices().AssignmentList();
        if (list) {
            if (list->Sorted() != sorted) list->SetSorted(sorted);
            list->UpdateStatusCounts();
        }
        MainServices().ReportCommandFailure(command, failure);
    } catch (...) {
    }
    return false;
}

// Dropping a mark keeps the character after it: "Save && E&xit..." becomes "Save & Exit". A "&" at
// the very end is kept.
QString CaptionName(const QString& caption) {
    QString name;
    name.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&' && i + 1 < caption.size()) ++i; // "&&" stands for "&"
        name += caption.at(i);
    }
    while (name.endsWith(u'.'))
        name.chop(1);
    return name.trimmed();
}

} // namespace mCommandGuard
