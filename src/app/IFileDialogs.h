#pragma once

#include <QString>

#include <optional>

// The file dialogs of the main window's commands, behind a seam so that tests
// can script the chosen path. A cancelled dialog gives no value.
class IFileDialogs {
public:
    virtual ~IFileDialogs() = default;

    // `folder` and `fileName` are proposed when not empty; `filter` is in
    // Qt's form ("Name (*.ext);;All (*.*)").
    virtual std::optional<QString> OpenFileDialog(const QString& title, const QString& folder,
                                                  const QString& fileName, const QString& filter) = 0;
    // Asks before overwriting an existing file; appends no extension.
    virtual std::optional<QString> SaveFileDialog(const QString& title, const QString& folder,
                                                  const QString& fileName, const QString& filter) = 0;
};

// The dialogs in use: the installed ones, or the platform's file dialogs.
IFileDialogs& FileDialogs();
// Installs dialogs (null restores the platform's); the caller keeps ownership.
void SetFileDialogs(IFileDialogs* dialogs);

// The dialogs in use, proposing the folder and name of a remembered file
// (none when it is empty; only the name when it has no folder part).
std::optional<QString> OpenFileDialogAt(const QString& title, const QString& remembered,
                                        const QString& filter);
std::optional<QString> SaveFileDialogAt(const QString& title, const QString& remembered,
                                        const QString& filter);
