/*
 * Starts a program with its streams tied to files and waits for it in short slices, so that a
 * cancel request or time limit can end it. RunRedirected does all the work, and the other two
 * public functions reduce its Result to an exit code or a yes or no. Every early return relies on
 * the defaults of Result, which already say "not started" with exit code -1.
 */
#include "aero/mShell.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <climits>

namespace mShell {
namespace {

// How long one wait lasts before the cancel check is asked again.
constexpr int kSliceMs = 50;

// An empty name stays empty, which later means "do not redirect"; an absolute path keeps its place
// whatever the folder.
QString Resolve(const QDir& folder, const QString& path) {
    return path.isEmpty() ? QString() : QDir::cleanPath(folder.absoluteFilePath(path));
}

// Empties or creates the file; the failure's description or empty.
QString MakeEmpty(const QString& path) {
    if (path.isEmpty()) return QString();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    return QString();
}

// Forwards the channel that has no file to this process. With only an output file, errors are
// forwarded and output is left to the redirection.
QProcess::ProcessChannelMode ChannelMode(bool output, bool error) {
    if (output && error) return QProcess::SeparateChannels;
    if (output) return QProcess::ForwardedErrorChannel;
    if (error) return QProcess::ForwardedOutputChannel;
    return QProcess::ForwardedChannels;
}

void Stop(QProcess& process) {
    process.kill();
    // kill() does not wait, so this gives the process up to 5 s to end before the QProcess is
    // destroyed.
    process.waitForFinished(5000);
}

} // namespace

Result RunRedirected(const QString& program, const QString& workFolder, const QString& stdInputFile,
                     const QString& stdOutputFile, const QString& stdErrorFile, qint32 waitMs,
                     const CancelCheck& cancel) {
    Result result;
    const QDir folder(workFolder.isEmpty() ? QDir::currentPath() : workFolder);
    const QString input = Resolve(folder, stdInputFile);
    const QString output = Resolve(folder, stdOutputFile);
    const QString error = Resolve(folder, stdErrorFile);
    // Both files are tried even if the first fails; the first failure is the one reported.
    for (const QString& path : {output, error}) {
        const QString failure = MakeEmpty(path);
        if (!failure.isEmpty() && result.error.isEmpty()) result.error = failure;
    }
    if (!result.error.isEmpty()) return result;

    const QFileInfo info(program);
    if (!info.isAbsolute() || !info.isFile() || !info.isExecutable()) {
        result.error =
            QStringLiteral("%1 was not found or cannot be run").arg(QDir::toNativeSeparators(program));
        return result;
    }
    QProcess process;
    process.setProgram(info.absoluteFilePath());
    process.setWorkingDirectory(folder.absolutePath());
    process.setProcessChannelMode(ChannelMode(!output.isEmpty(), !error.isEmpty()));
    if (input.isEmpty())
        process.setInputChannelMode(QProcess::ForwardedInputChannel);
    else
        process.setStandardInputFile(input);
    if (!output.isEmpty()) process.setStandardOutputFile(output, QIODevice::Truncate);
    if (!error.isEmpty()) process.setStandardErrorFile(error, QIODevice::Truncate);
    process.start();
    // Starting has no time limit; the clock for waitMs begins only afterwards.
    if (!process.waitForStarted(-1)) {
        result.error = process.errorString();
        return result;
    }

    QElapsedTimer clock;
    clock.start();
    while (process.state() != QProcess::NotRunning) {
        int slice = kSliceMs;
        // Shortens the last slice to the time left: a limit of 120 ms gives waits of about 50, 50
        // and 20. The floor of 0 matters because a negative wait would have no limit.
        if (waitMs >= 0) slice = int(std::min<qint64>(slice, std::max<qint64>(0, waitMs - clock.elapsed())));
        // waitForFinished can return false for a process that has already ended, hence the state
        // test. Leaving here first lets a finished program report its own exit code rather than a
        // cancel or timeout.
        if (process.waitForFinished(slice) || process.state() == QProcess::NotRunning) break;
        // Asked before the time limit is tested, so a cancel wins when both apply.
        if (cancel && cancel()) {
            Stop(process);
            result.ExitCode = StillActive;
            result.ending = Ending::Cancelled;
            result.error = QStringLiteral("cancelled");
            return result;
        }
        if (waitMs >= 0 && clock.elapsed() >= waitMs) {
            Stop(process);
            result.ExitCode = StillActive;
            result.ending = Ending::TimedOut;
            result.error = QStringLiteral("did not finish within %1 s").arg(waitMs / 1000.0);
            return result;
        }
    }
    // ExitCode keeps its initial -1, as a crashed process has no meaningful one.
    if (process.exitStatus() == QProcess::CrashExit) {
        result.ending = Ending::Crashed;
        result.error = process.errorString();
        return result;
    }
    result.ExitCode = process.exitCode();
    result.ending = Ending::Exited;
    return result;
}

qint32 ShellWithRedirection(const QString& sProgram, const QString& StdInputFile,
                            const QString& StdOutputFile, const QString& StdErrorFile, qint32 dwWait) {
    // Only the number survives, so -1 also stands for a crash, and a program that itself exits
    // with 259 looks like one still running.
    return RunRedirected(sProgram, QString(), StdInputFile, StdOutputFile, StdErrorFile, dwWait).ExitCode;
}

bool ShellandWait(const QString& ExeFullPath, qint32 TimeOutValue, const CancelCheck& abort) {
    const qint32 waitMs =
        TimeOutValue > 0 ? qint32(std::min<qint64>(qint64(TimeOutValue) * 1000, INT32_MAX)) : -1;
    const Result result =
        RunRedirected(ExeFullPath, QString(), QString(), QString(), QString(), waitMs, abort);
    // A crash counts as true as well, because the program did start and is no longer running.
    return result.ending != Ending::NotStarted && result.ending != Ending::Cancelled;
}

} // namespace mShell
