/*
 * Opens and saves station files and reports the result as status text. The path helpers work on
 * names and the file system alone, while the open and save functions call the collection, turn its
 * counts into a summary, and turn an AppError into a status message and a false result. The
 * summary functions only build text, so their wording can be checked without a file.
 */
#include "app/mStationFiles.h"

#include "model/IMainServices.h"
#include "model/cBCStations.h"
#include "platform/AppError.h"

#include <QFile>
#include <QFileInfo>

namespace mStationFiles {

QString CommandLinePath(const QStringList& arguments) {
    // Joining with blanks restores a path that was split at them: the arguments "app", "My" and
    // "plan.cvr" give "My plan.cvr". With the program name alone the result is empty, which
    // NamesExistingFile turns down.
    QString path = arguments.mid(1).join(u' ');
    path.remove(u'"');
    return path;
}

bool NamesExistingFile(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile() && !info.isHidden();
}

bool IsStationFileName(const QString& path) {
    // No dot is required, so "plan.CVR" and "plancvr" both match. A name shorter than three
    // characters is compared whole and fails.
    return path.right(3).compare(QLatin1String("cvr"), Qt::CaseInsensitive) == 0;
}

QString OpenSummary(qint32 count, qint32 skipped, qint32 unread) {
    // The notes are collected first so that one bracket holds either or both: counts of 10, 2 and
    // 1 give "File contained 10 record(s) (2 invalid record(s) skipped, 1 field(s) could not be
    // read)".
    QStringList notes;
    if (skipped > 0) notes << QStringLiteral("%1 invalid record(s) skipped").arg(skipped);
    if (unread > 0) notes << QStringLiteral("%1 field(s) could not be read").arg(unread);
    QString text = QStringLiteral("File contained %1 record(s)").arg(count);
    if (!notes.isEmpty()) text += QStringLiteral(" (") + notes.join(QStringLiteral(", ")) + u')';
    return text;
}

bool OpenStationFile(cBCStations& stations, const QString& path, bool MergeRecords) {
    try {
        // Both counters start at 0 because the collection reports through pointers, and a 0 keeps
        // its note out of the summary.
        qint32 skipped = 0;
        qint32 unread = 0;
        const qint32 count = stations.LoadStations(path, MergeRecords, &skipped, &unread);
        MainServices().SetStatusText(OpenSummary(count, skipped, unread));
        return true;
    } catch (const AppError& e) {
        MainServices().SetStatusText(e.Description());
        return false;
    }
}

QString SaveSummary(qint32 count, qint32 unheld) {
    QString text = QStringLiteral("Written %1 record(s) to file").arg(count);
    // The note appears only for a count above 0, so a plain save reads "Written 3 record(s) to
    // file".
    if (unheld > 0) text += QStringLiteral(" (%1 field(s) with characters the file cannot hold)").arg(unheld);
    return text;
}

bool SaveStationFile(const cBCStations& stations, const QString& path) {
    try {
        // A read-only file is replaced like any other.
        QFile existing(path);
        // The write permission must be added before SaveStations runs. The other permission bits
        // are kept by combining them with the present ones, and a file that does not exist yet is
        // skipped.
        if (existing.exists() && !(existing.permissions() & QFileDevice::WriteUser))
            existing.setPermissions(existing.permissions() | QFileDevice::WriteUser |
                                    QFileDevice::WriteOwner);
        qint32 unheld = 0;
        const qint32 count = stations.SaveStations(path, &unheld);
        MainServices().SetStatusText(SaveSummary(count, unheld));
        return true;
    } catch (const AppError& e) {
        MainServices().SetStatusText(e.Description());
        return false;
    }
}

} // namespace mStationFiles
