/*
 * Keeps one process-wide pointer to the installed user interface and falls back to a silent
 * object, so callers get a usable reference either way.
 */
#include "platform/IUserInterface.h"

namespace {

class SilentUserInterface final : public IUserInterface {
public:
    // Picks the answer that commits to least: YesNoCancel gives Cancel, not No, because No may
    // still let the caller go on.
    Answer MessageBox(const QString&, Buttons buttons, Icon, const QString&) override {
        switch (buttons) {
        case Buttons::Ok:
            return Answer::Ok;
        case Buttons::OkCancel:
        case Buttons::YesNoCancel:
            return Answer::Cancel;
        case Buttons::YesNo:
            return Answer::No;
        }
        return Answer::Cancel;
    }
    std::optional<QString> InputBox(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> PasswordBox(const QString&, const QString&) override { return {}; }
    void Beep() override {}
    void SetClipboardText(const QString&) override {}
    bool OpenWithDefaultProgram(const QString&) override { return false; }
};

SilentUserInterface g_Silent;
IUserInterface* g_Installed = nullptr;

} // namespace

IUserInterface& UserInterface() {
    return g_Installed ? *g_Installed : g_Silent;
}

// Stores the bare pointer, so the object must outlive its installation; install nullptr before
// destroying it.
void SetUserInterface(IUserInterface* ui) {
    g_Installed = ui;
}
