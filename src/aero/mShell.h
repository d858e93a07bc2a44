#pragma once

#include <QString>

#include <functional>

// Running an outside program with its standard streams redirected to files.
// The program is always named by an absolute path and started directly (no
// shell, no search of the current folder or PATH) with no arguments.
namespace mShell {

// The exit code reported for a program that was still running when the
// wait ended.
constexpr qint32 StillActive = 259;

enum class Ending {
    Exited,     // ended on its own; ExitCode is its exit code
    TimedOut,   // still running when the wait ran out; stopped
    Cancelled,  // the cancel check said stop; stopped
    NotStarted, // missing, not executable, or an input file that cannot be read
    Crashed,    // ended by a signal
};

struct Result {
    qint32 ExitCode = -1; // -1 when not started or crashed, StillActive when stopped
    Ending ending = Ending::NotStarted;
    QString error; // why it did not start or end normally
};

// Asked while waiting; true stops the program. It may process pending
// window messages.
using CancelCheck = std::function<bool()>;

// Runs `program` in `workFolder` (the current folder when empty). Relative
// file names are taken from the work folder; an empty name leaves that
// stream with this process. The output and error files are made afresh and
// empty before the start, so they exist even when the program cannot start.
// `waitMs` -1 waits without limit.
Result RunRedirected(const QString& program, const QString& workFolder, const QString& stdInputFile,
                     const QString& stdOutputFile, const QString& stdErrorFile, qint32 waitMs,
                     const CancelCheck& cancel = {});

// The exit code of the program: StillActive when it did not end within
// `dwWait` milliseconds (-1: no limit), -1 when it could not be started.
qint32 ShellWithRedirection(const QString& sProgram, const QString& StdInputFile,
                            const QString& StdOutputFile, const QString& StdErrorFile, qint32 dwWait);

// Runs the program and waits until it ends or `TimeOutValue` seconds pass
// (0 or less: no limit), both giving true; false when `abort` asked to stop
// or the program cannot be started. A program still running is stopped.
bool ShellandWait(const QString& ExeFullPath, qint32 TimeOutValue, const CancelCheck& abort);

} // namespace mShell
