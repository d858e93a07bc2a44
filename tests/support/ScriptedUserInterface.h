#pragma once

#include "platform/IUserInterface.h"

#include <QList>
#include <QStringList>

// A user-interface seam for tests: records every prompt and answers from a
// script (queued answers first, then the defaults). Installs itself for its
// lifetime.
class ScriptedUserInterface : public IUserInterface {
public:
    ScriptedUserInterface() { SetUserInterface(this); }
    ~ScriptedUserInterface() override { SetUserInterface(nullptr); }

    Answer MessageBox(const QString& text, Buttons, Icon icon, const QString& title) override {
        Messages << text;
        Icons << icon;
        Titles << title;
        return Answers.isEmpty() ? DefaultAnswer : Answers.takeFirst();
    }
    std::optional<QString> InputBox(const QString& prompt, const QString&, const QString& defaultText) override {
        Prompts << prompt;
        if (Inputs.isEmpty())
            return defaultText;
        return Inputs.takeFirst();
    }
    std::optional<QString> PasswordBox(const QString& prompt, const QString&) override {
        Prompts << prompt;
        if (Inputs.isEmpty())
            return std::nullopt;
        return Inputs.takeFirst();
    }
    void Beep() override { ++Beeps; }
    void SetClipboardText(const QString& text) override { Clipboard = text; }
    bool OpenWithDefaultProgram(const QString& pathOrUrl) override {
        Opened << pathOrUrl;
        return OpenSucceeds;
    }

    QStringList Messages;
    QList<Icon> Icons;
    QStringList Titles;
    QStringList Prompts;
    QList<Answer> Answers;                  // answers to the next message boxes
    Answer DefaultAnswer = Answer::Ok;
    QList<std::optional<QString>> Inputs;   // answers to the next input boxes
    int Beeps = 0;
    QString Clipboard;
    QStringList Opened;
    bool OpenSucceeds = true;               // what opening with the default program answers
};
