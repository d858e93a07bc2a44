#include "app/IFileDialogs.h"

#include "model/mFile.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace {

QString StartPath(const QString& folder, const QString& fileName) {
    if (folder.isEmpty()) return fileName;
    return QDir(folder).filePath(fileName);
}

class WidgetFileDialogs : public IFileDialogs {
public:
    std::optional<QString> OpenFileDialog(const QString& title, const QString& folder,
                                          const QString& fileName, const QString& filter) override {
        const QString path =
            QFileDialog::getOpenFileName(QApplication::activeWindow(), title, StartPath(folder, fileName),
                                         filter, nullptr, QFileDialog::ReadOnly);
        if (path.isEmpty()) return std::nullopt;
        return QDir::toNativeSeparators(path);
    }
    std::optional<QString> SaveFileDialog(const QString& title, const QString& folder,
                                          const QString& fileName, const QString& filter) override {
        const QString path = QFileDialog::getSaveFileName(QApplication::activeWindow(), title,
                                                          StartPath(folder, fileName), filter);
        if (path.isEmpty()) return std::nullopt;
        return QDir::toNativeSeparators(path);
    }
};

IFileDialogs* g_Installed = nullptr;

} // namespace

IFileDialogs& FileDialogs() {
    static WidgetFileDialogs platform;
    return g_Installed ? *g_Installed : platform;
}

void SetFileDialogs(IFileDialogs* dialogs) {
    g_Installed = dialogs;
}

std::optional<QString> OpenFileDialogAt(const QString& title, const QString& remembered,
                                        const QString& filter) {
    if (remembered.isEmpty()) return FileDialogs().OpenFileDialog(title, QString(), QString(), filter);
    return FileDialogs().OpenFileDialog(title, mFile::GetPath(remembered), mFile::GetFileName(remembered),
                                        filter);
}

std::optional<QString> SaveFileDialogAt(const QString& title, const QString& remembered,
                                        const QString& filter) {
    if (remembered.isEmpty()) return FileDialogs().SaveFileDialog(title, QString(), QString(), filter);
    return FileDialogs().SaveFileDialog(title, mFile::GetPath(remembered), mFile::GetFileName(remembered),
                                        filter);
}
