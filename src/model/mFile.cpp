/*
 * Splits, compares and shortens path texts and tests whether a path matches something on disk.
 * Both kinds of separator count on every platform, so a path written on Windows splits the same
 * way elsewhere. FileExists is the one function that asks the file system; the others work on the
 * text alone, and the two drive functions change nothing.
 */
#include "model/mFile.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>

namespace mFile {

namespace {

qsizetype LastSeparator(const QString& path) {
    return std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
}

} // namespace

bool FileExists(const QString& path) {
    if (path.trimmed().isEmpty())
        return false;
    QString native = path;
    native.replace(u'\\', u'/');
    const qsizetype sep = native.lastIndexOf(u'/');
    const QString name = sep < 0 ? native : native.mid(sep + 1);
    // A bare name is looked up in the current folder. A separator at position 0 needs its own
    // case, because the text before it is empty: "/a*" searches "/", while "data/a*" searches
    // "data".
    const QString folder = sep < 0 ? QStringLiteral(".") : (sep == 0 ? QStringLiteral("/") : native.left(sep));
    // A path that ends in a separator names the folder itself.
    if (name.isEmpty())
        return QFileInfo::exists(folder);
    if (!name.contains(u'*') && !name.contains(u'?'))
        return QFileInfo::exists(native);
    const QDir dir(folder);
    // Hidden and system entries count as matches. "." and ".." are left out, since otherwise "*"
    // would find something even in an empty folder.
    return !dir.entryList({name}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

QString GetPath(const QString& path) {
    const qsizetype sep = LastSeparator(path);
    return (sep < 0 ? path : path.left(sep)).trimmed();
}

QString GetFileName(const QString& path) {
    const qsizetype sep = LastSeparator(path);
    return (sep < 0 ? path : path.mid(sep + 1)).trimmed();
}

QString ChangeExtension(const QString& path, const QString& extension) {
    const qsizetype dot = path.lastIndexOf(u'.');
    if (extension.isEmpty())
        return dot < 0 ? path : path.left(dot);
    if (dot < 0)
        return path + u'.' + extension.toLower();
    return path.left(dot + 1) + extension.toLower();
}

QString CompactPath(const QString& path, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(path) <= width)
        return CutAtNull(path);
    const qsizetype sep = LastSeparator(path);
    if (sep < 0)
        return CutAtNull(metrics.elidedText(path, Qt::ElideRight, width));
    const QString tail = path.mid(sep); // separator and file name
    // Keep as much of the front as fits before the ellipsis and the file name.
    QString head = path.left(sep);
    // Each pass drops one character from the end of the folder part: "C:\data\x.txt" is tried as
    // "C:\data...\x.txt", then as "C:\dat...\x.txt", until the text fits or the front is used up.
    while (!head.isEmpty()) {
        const QString candidate = head + QStringLiteral("...") + tail;
        if (metrics.horizontalAdvance(candidate) <= width)
            return CutAtNull(candidate);
        head.chop(1);
    }
    const QString shortest = QStringLiteral("...") + tail;
    if (metrics.horizontalAdvance(shortest) <= width)
        return CutAtNull(shortest);
    // Not even the ellipsis and the file name fit, so the name is cut at its right end and the
    // separator goes too.
    return CutAtNull(metrics.elidedText(path.mid(sep + 1), Qt::ElideRight, width));
}

Qt::CaseSensitivity PathCaseSensitivity() {
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

bool SamePath(const QString& a, const QString& b) {
    return QString::compare(a, b, PathCaseSensitivity()) == 0;
}

QString CutAtNull(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

QString MapNetworkDrive(const QString& networkFolder) {
    return networkFolder;
}

bool UnmapNetworkDrive(const QString& drive, bool force) {
    Q_UNUSED(drive);
    Q_UNUSED(force);
    return true;
}

} // namespace mFile
