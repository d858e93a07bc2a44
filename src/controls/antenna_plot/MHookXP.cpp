/*
 * Keeps each hook as a child object of the hooked window, so the window's child list is the only
 * record of who hooks it. Hooking and unhooking both search that list through FindFilter.
 */
#include "controls/antenna_plot/MHookXP.h"

#include <QEvent>
#include <QObject>
#include <QPointer>

namespace MHookXP {

namespace {

// The filter installed on a hooked window, a child of that window.
class SubclassFilter : public QObject {
public:
    SubclassFilter(QObject* window, IHookXP* hook, qintptr refData)
        : QObject(window), m_Hook(hook), m_RefData(refData) {}
    IHookXP* Hook() const { return m_Hook; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return m_Hook->Message(watched, event, m_RefData);
    }

private:
    // Not owned: the hook object must unhook itself before it is destroyed, or the next event
    // reaches a dead object.
    IHookXP* m_Hook;
    qintptr m_RefData;
};

SubclassFilter* FindFilter(QObject* window, IHookXP* hook) {
    for (QObject* child : window->children())
        if (auto* filter = dynamic_cast<SubclassFilter*>(child); filter && filter->Hook() == hook)
            return filter;
    return nullptr;
}

} // namespace

bool SubclassWindow(QObject* hWnd, IHookXP* hook, qintptr dwRefData) {
    if (!hWnd || !hook || FindFilter(hWnd, hook)) return false;
    // Qt asks the filter installed last first, so a later hook can stop an event before earlier
    // ones see it.
    hWnd->installEventFilter(new SubclassFilter(hWnd, hook, dwRefData));
    return true;
}

bool UnsubclassWindow(QObject* hWnd, IHookXP* hook) {
    if (!hWnd) return false;
    SubclassFilter* filter = FindFilter(hWnd, hook);
    if (!filter) return false;
    hWnd->removeEventFilter(filter);
    delete filter;
    return true;
}

} // namespace MHookXP
