/*
 * Routes requests for a file name to the installed dialogs or, when none are installed, to Qt's
 * own file dialogs. The remembered-file functions split a stored path into folder and name and
 * pass both on; the Qt implementation joins them again as the start path and returns the choice
 * with native separators. The installed dialogs are held by a plain pointer, so they must stay
 * alive until another call replaces them.
 */
#include "app/IFileDialogs.h"

#include "model/mFile.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

#include <utility>

namespace {

QString StartPath(const QString& folder, const QString& fileName) {
    if (folder.isEmpty()) return fileName;
    return QDir(folder).filePath(fileName);
}

// The folder and name proposed for a remembered file. A bare name (no
// separator of either kind) proposes no folder.
std::pair<QString, QString> SplitRemembered(const QString& remembered) {
    // Both separators are tested, so a path written with backslashes also keeps its folder. "
    // list.txt " has neither and proposes just "list.txt".
    if (!remembered.contains(u'/') && !remembered.contains(u'\\')) return {QString(), remembered.trimmed()};
    return {mFile::GetPath(remembered), mFile::GetFileName(remembered)};
}

class WidgetFileDialogs : public IFileDialogs {
public:
    std::optional<QString> OpenFileDialog(const QString& title, const QString& folder,
                                          const QString& fileName, const QString& filter) override {
        const QString path =
            QFileDialog::getOpenFileName(QApplication::activeWindow(), title, StartPath(folder, fileName),
                                         filter, nullptr, QFileDialog::ReadOnly);
        // Qt reports a cancelled dialog as an empty path, which becomes no value here.
        if (path.isEmpty()) return std::nullopt;
        return QDir::toNativeSeparators(path);
    }
    std::optional<QString> SaveFileDialog(const QString& title, const QString& folder,
                                          const QString& fileName, const QString& filter) override {
        // No option turns off Qt's overwrite question, so the dialog itself asks before it returns
        // an existing file.
        const QString path = QFileDialog::getSaveFileName(QApplication::activeWindow(), title,
                                                          StartPath(folder, fileName), filter);
        if (path.isEmpty()) return std::nullopt;
        return QDir::toNativeSeparators(path);
    }
};

IFileDialogs* g_Installed = nullptr;

} // namespace

IFileDialogs& FileDialogs() {
    // Built on the first call and kept until the program ends, so the reference stays valid
    // between calls.
    static WidgetFileDialogs platform;
    return g_Installed ? *g_Installed : platform;
}

void SetFileDialogs(IFileDialogs* dialogs) {
    g_Installed = dialogs;
}

std::optional<QString> OpenFileDialogAt(const QString& title, const QString& remembered,
                                        const QString& filter) {
    const auto [folder, fileName] = SplitRemembered(remembered);
    return FileDialogs().OpenFileDialog(title, folder, fileName, filter);
}

std::optional<QString> SaveFileDialogAt(const QString& title, const QString& remembered,
                                        const QString& filter) {
    const auto [folder, fileName] = SplitRemembered(remembered);
    return FileDialogs().SaveFileDialog(title, folder, fileName, filter);
}
