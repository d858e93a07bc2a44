#include "app/mStationFiles.h"

#include "model/IMainServices.h"
#include "model/cBCStations.h"
#include "platform/AppError.h"

#include <QFileInfo>

namespace mStationFiles {

QString CommandLinePath(const QStringList& arguments) {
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
    return path.right(3).compare(QLatin1String("cvr"), Qt::CaseInsensitive) == 0;
}

QString OpenSummary(qint32 count, qint32 skipped) {
    QString text = QStringLiteral("File contained %1 record(s)").arg(count);
    if (skipped > 0) text += QStringLiteral(" (%1 invalid record(s) skipped)").arg(skipped);
    return text;
}

bool OpenStationFile(cBCStations& stations, const QString& path, bool MergeRecords) {
    try {
        qint32 skipped = 0;
        const qint32 count = stations.LoadStations(path, MergeRecords, &skipped);
        MainServices().SetStatusText(OpenSummary(count, skipped));
        return true;
    } catch (const AppError& e) {
        MainServices().SetStatusText(e.Description());
        return false;
    }
}

} // namespace mStationFiles
