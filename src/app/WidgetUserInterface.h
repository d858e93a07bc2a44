#pragma once

#include "platform/IUserInterface.h"

// The user-interface seam on real widgets: message and input boxes owned by
// the active window, the system beep, the clipboard and the desktop's
// default programs.
class WidgetUserInterface : public IUserInterface {
public:
    Answer MessageBox(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                      const QString& title = QString()) override;
    std::optional<QString> InputBox(const QString& prompt, const QString& title = QString(),
                                    const QString& defaultText = QString()) override;
    std::optional<QString> PasswordBox(const QString& prompt, const QString& title = QString()) override;
    void Beep() override;
    void SetClipboardText(const QString& text) override;
    bool OpenWithDefaultProgram(const QString& pathOrUrl) override;

    // A message whose lines hold tabs is shown as a table, so that its
    // columns line up in any font: the lines with tabs become rows, the
    // others paragraphs. Texts without tabs stay as they are (empty result).
    static QString TabbedTextAsTable(const QString& text);
};
