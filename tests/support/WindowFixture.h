#pragma once

#include <QStringList>
#include <QVariantMap>

#include <memory>

class frmMain;

// The main window as the program starts it: every global at its start value,
// a settings store holding only the given keys ("Group/Key" -> value) and
// the map's service addresses on a closed loopback port, map displays that
// end at once (frmMap::SetDisplayRunner replaces that), then frmMain made
// from the program name and `arguments` (a station file to open, for
// instance). Tear-down destroys the window first (its unload writes the
// store and frees g_BCStations and g_CoordinatedCountries), then empties the
// store and resets the globals, so nothing reaches the next test.
class WindowFixture {
public:
    explicit WindowFixture(const QStringList& arguments = {}, const QVariantMap& settings = {});
    ~WindowFixture();
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    frmMain& Window() const { return *m_Window; }
    frmMain* operator->() const { return m_Window.get(); }
    frmMain& operator*() const { return *m_Window; }

    // Quits: the window unloads (writing the store) and is destroyed; the
    // store keeps what it wrote. No window lives afterwards.
    void Quit();
    // Quits and starts the program again on the same store, with the globals
    // back at their start values as in a new process.
    frmMain& Restart(const QStringList& arguments = {});

    // The command line of a start: the program name, then `arguments`.
    static QStringList CommandLine(const QStringList& arguments);

private:
    void Open(const QStringList& arguments);

    std::unique_ptr<frmMain> m_Window;
};
