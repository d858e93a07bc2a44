#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The one seam through which code below the windows asks the user, beeps,
// uses the clipboard or opens files with their default program. The
// application installs a widget-backed implementation; tests install a
// scripted one. Without either, prompts answer their default and nothing
// is shown.
class IUserInterface {
public:
    enum class Icon { None, Information, Warning, Error, Question };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~IUserInterface() = default;

    // A modal message box; an empty title means the application title.
    virtual Answer MessageBox(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                              const QString& title = QString()) = 0;
    // A one-line input prompt; nothing when the user cancels.
    virtual std::optional<QString> InputBox(const QString& prompt, const QString& title = QString(),
                                            const QString& defaultText = QString()) = 0;
    // A masked prompt for a secret; nothing when the user cancels.
    virtual std::optional<QString> PasswordBox(const QString& prompt, const QString& title = QString()) = 0;
    virtual void Beep() = 0;
    virtual void SetClipboardText(const QString& text) = 0;
    // Opens a file or web address with its default program.
    virtual bool OpenWithDefaultProgram(const QString& pathOrUrl) = 0;
};

// The installed seam (a silent one until something is installed).
IUserInterface& UserInterface();
// Installs a seam; nullptr restores the silent one. The caller keeps ownership.
void SetUserInterface(IUserInterface* ui);
