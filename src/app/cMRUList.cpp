/*
 * Holds recent paths in slots that shift down as a newer path takes slot 0. AddMRUItem is the
 * usual way in: it looks the path up, moves or inserts it, then lengthens captions that clash.
 * Loading replays the stored paths through that same call, and saving writes the used slots under
 * consecutive keys. The list holds at least one slot from construction on, which code reading slot
 * 0 or the last slot relies on.
 */
#include "app/cMRUList.h"

#include "model/mFile.h"

#include <QFontMetrics>
#include <QSettings>

namespace {

const QString kSection = QStringLiteral("MRUFiles");

} // namespace

cMRUList::cMRUList(const QFont& font) : m_Font(font) {
    Reset();
}

void cMRUList::Reset() {
    // Only a list under construction is empty here; slot 0 must exist before it gets its caption
    // below.
    if (m_Entries.isEmpty()) m_Entries.append(Entry());
    for (Entry& entry : m_Entries)
        entry = Entry();
    m_Entries[0].Caption = QStringLiteral("none");
    m_Entries[0].Visible = true;
}

QStringList cMRUList::Captions() const {
    QStringList captions;
    for (const Entry& entry : m_Entries)
        captions.append(entry.Caption);
    return captions;
}

QStringList cMRUList::Paths() const {
    QStringList paths;
    for (const Entry& entry : m_Entries)
        paths.append(entry.Path);
    return paths;
}

void cMRUList::AddMRUItem(const QString& filename) {
    if (filename.isEmpty()) return;
    const int index = FindMRUItem(filename);
    if (index < 0)
        InsertMRUItem(filename);
    else
        MoveMRUItemToTop(filename, index);
    // Needed after either branch, because the entry now at the top has its plain file name as
    // caption again.
    DisambiguateMRUCaptions();
}

int cMRUList::FindMRUItem(const QString& path) const {
    if (path.isEmpty()) return -1;
    for (int i = 0; i < Count(); ++i)
        if (mFile::SamePath(m_Entries[i].Path, path)) return i;
    return -1;
}

void cMRUList::InsertMRUItem(const QString& path) {
    // An empty last slot, such as "none" or one left by Hide, is used up before the list grows.
    // The first path therefore replaces "none" in slot 0, and the second adds slot 1.
    if (Count() < MaxEntries && !m_Entries.last().Path.isEmpty()) m_Entries.append(Entry());
    // Every slot moves down one and the last is dropped. The "none" slot
    // never moves down because the first path takes its place.
    MoveMRUItemToTop(path, Count() - 1);
}

void cMRUList::MoveMRUItemToTop(const QString& path, int index) {
    if (index < 0 || index >= Count()) return;
    // Runs from the bottom up so that each slot is copied before it is overwritten. With A, B, C
    // and index 2, slot 2 gets B, slot 1 gets A, and C's path then goes into slot 0.
    for (int i = index; i >= 1; --i) {
        m_Entries[i].Caption = m_Entries[i - 1].Caption;
        m_Entries[i].Path = m_Entries[i - 1].Path;
        // A slot that now holds a path is shown.
        m_Entries[i].Visible = !m_Entries[i].Path.isEmpty();
    }
    m_Entries[0] = Entry{mFile::GetFileName(path), path, true};
}

void cMRUList::DisambiguateMRUCaptions() {
    for (int a = Count() - 1; a >= 0; --a) {
        if (m_Entries[a].Path.isEmpty()) continue;
        int equal = 0;
        for (int c = a - 1; c >= 0; --c) {
            if (m_Entries[c].Path.isEmpty()) continue;
            if (mFile::SamePath(m_Entries[c].Caption, m_Entries[a].Caption)) {
                m_Entries[c].Caption = AmbiguousCaption(m_Entries[c].Path);
                ++equal;
            }
        }
        // The lower entry changes only after the inner loop, so its plain caption can still be
        // matched against every entry above it. With three files named x.txt, the first pass
        // lengthens all three.
        if (equal > 0) m_Entries[a].Caption = AmbiguousCaption(m_Entries[a].Path);
    }
}

bool cMRUList::IsPlaceholder(int index) const {
    if (index < 0 || index >= Count()) return false;
    const QString& caption = m_Entries[index].Caption;
    return caption.isEmpty() || caption.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0;
}

void cMRUList::Hide(int index) {
    if (index < 0 || index >= Count()) return;
    // Closing the gap keeps the stored keys contiguous, so that the entries
    // below a removed one are read back at the next start.
    m_Entries.removeAt(index);
    // Keeps the slot count unchanged, so removing the only entry still leaves a slot.
    m_Entries.append(Entry());
}

void cMRUList::LoadMRUList(QSettings& settings) {
    QStringList paths;
    settings.beginGroup(kSection);
    for (int key = 0;; ++key) {
        const QString path = settings.value(QString::number(key)).toString();
        if (path.isEmpty()) break;
        paths.append(path);
    }
    settings.endGroup();
    // Added from oldest to newest, since each call puts its path on top: with "0" = A and "1" = B,
    // B goes in first and A ends in slot 0.
    for (qsizetype i = paths.size() - 1; i >= 0; --i)
        AddMRUItem(paths[i]);
}

void cMRUList::SaveMRUList(QSettings& settings) const {
    // Clears keys left by an earlier, longer list, which would otherwise be read back after the
    // new ones.
    settings.remove(kSection);
    settings.beginGroup(kSection);
    int key = 0;
    for (const Entry& entry : m_Entries) {
        // The key advances only for a written path, so skipped slots leave no gap at which loading
        // would stop.
        if (entry.Path.isEmpty()) continue;
        settings.setValue(QString::number(key++), entry.Path);
    }
    settings.endGroup();
}

QString cMRUList::AmbiguousCaption(const QString& path) const {
    return mFile::GetFileName(path) + QStringLiteral(" - (") +
           mFile::CompactPath(path, QFontMetrics(m_Font), CompactWidth) + QStringLiteral(")");
}
