#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

class QSettings;

// The recent station files of File > Open recent: up to ten slots, slot 0 the
// most recent. The main window mirrors the slots into its `mnuMRU` entries
// (caption, path as the entry's tag, visibility). Slots are never removed, so
// the count only grows; a slot without a path is hidden, except the "none"
// slot that a fresh or reset list starts with.
class cMRUList {
public:
    struct Entry {
        QString Caption;
        QString Path;
        bool Visible = false;
    };

    static constexpr int MaxEntries = 10;
    // Width in pixels into which the path of an entry with an ambiguous
    // caption is compacted.
    static constexpr int CompactWidth = 500;

    // `font` is the font the compacted paths are measured in.
    explicit cMRUList(const QFont& font = QFont());

    // One visible slot captioned "none" without a path; the other slots are
    // emptied and hidden.
    void Reset();

    int Count() const { return static_cast<int>(m_Entries.size()); }
    const QList<Entry>& Entries() const { return m_Entries; }
    QStringList Captions() const;
    QStringList Paths() const;

    // Puts the path at the top, moving its entry there when the list holds
    // it (as the file system compares names: mFile::SamePath) and inserting
    // it otherwise; then makes equal captions distinguishable. An empty path
    // is ignored.
    void AddMRUItem(const QString& filename);
    // Index of the slot holding the path (mFile::SamePath), or -1.
    int FindMRUItem(const QString& path) const;
    // Inserts a new path at the top; with ten slots in use the last is dropped.
    void InsertMRUItem(const QString& path);
    // Moves the entry at `index` to the top with the plain file name of
    // `path` as caption; captions are not disambiguated again.
    void MoveMRUItemToTop(const QString& path, int index);
    // Captions equal to another (compared as mFile::SamePath compares) become
    // "name - (compacted path)".
    void DisambiguateMRUCaptions();

    // True for a slot that stands for no file (caption empty or "none").
    bool IsPlaceholder(int index) const;
    // Removes the entry at `index`: the entries below move up one slot and
    // the last slot is emptied and hidden.
    void Hide(int index);

    // Reads the keys "0", "1", ... of the section "MRUFiles" up to the first
    // missing or empty value and adds them so that "0" ends at the top.
    void LoadMRUList(QSettings& settings);
    // Replaces the section "MRUFiles" with the paths of the slots, key "0"
    // the most recent.
    void SaveMRUList(QSettings& settings) const;

private:
    QString AmbiguousCaption(const QString& path) const;

    QList<Entry> m_Entries;
    QFont m_Font;
};
