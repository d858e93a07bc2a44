#include "WindowFixture.h"

#include "TestSupport.h"

#include "app/frmMain.h"

#include <QSettings>

WindowFixture::WindowFixture(const QStringList& arguments, const QVariantMap& settings) {
    TestSupport::ResetGlobals();
    QSettings store;
    store.clear();
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        store.setValue(it.key(), it.value());
    store.sync();
    Open(arguments);
}

WindowFixture::~WindowFixture() {
    Quit();
    QSettings().clear();
    TestSupport::ResetGlobals();
}

void WindowFixture::Quit() {
    m_Window.reset();
}

frmMain& WindowFixture::Restart(const QStringList& arguments) {
    Quit();
    TestSupport::ResetGlobals();
    Open(arguments);
    return *m_Window;
}

QStringList WindowFixture::CommandLine(const QStringList& arguments) {
    return QStringList{QStringLiteral("corvadine")} + arguments;
}

void WindowFixture::Open(const QStringList& arguments) {
    m_Window = std::make_unique<frmMain>(CommandLine(arguments));
}
