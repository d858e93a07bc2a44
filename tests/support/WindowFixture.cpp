#include "WindowFixture.h"

#include "TestSupport.h"

#include "app/frmMain.h"
#include "editor/frmRecord.h"
#include "map/frmMap.h"

#include <QSettings>

WindowFixture::WindowFixture(const QStringList& arguments, const QVariantMap& settings) {
    TestSupport::ResetGlobals();
    QSettings store;
    store.clear();
    // The map's services answer from a closed loopback port, so a map that
    // draws fails at once; a test may give them addresses of its own.
    TestSupport::UseMapServices(QStringLiteral("http://127.0.0.1:9"));
    // Map displays end at once, as OK ends them, unless a test runs them.
    frmMap::SetDisplayRunner([](frmMap&) {});
    frmRecord::SetDisplayRunner([](frmRecord&) {});
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        store.setValue(it.key(), it.value());
    store.sync();
    Open(arguments);
}

WindowFixture::~WindowFixture() {
    Quit();
    frmMap::SetDisplayRunner(nullptr);
    frmRecord::SetDisplayRunner(nullptr);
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
