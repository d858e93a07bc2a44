#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QSettings;

// The options, file paths and list layout of the main window as they are
// kept in the per-user settings store (sections "Version", "Files",
// "Settings"; "MRUFiles" belongs to cMRUList). Load reads every key into the
// members, taking the default for a key that is absent or cannot be used;
// Save writes them back. The window applies the members after a load and
// fills them before a save.
class cSettingsStore {
public:
    // One list column, in the list's collection order.
    struct Column {
        QString Key;
        QString Title;
        int Order = 0;           // 1-based display position
        int Width = 0;           // pixels; 0 = hidden
        int RememberedWidth = 0; // width to restore when shown again
        bool operator==(const Column&) const = default;
    };

    // An index option and the menu array it chooses an item of.
    struct Choice {
        const char* Key;
        const char* Menu;
        int Default;
        int Count;
    };
    // An on/off option and the menu item that carries its check mark.
    struct Option {
        const char* Key;
        const char* Menu;
        bool Default;
        bool Written;
    };
    // In the order in which they are applied.
    static const QList<Choice>& Choices();
    static const QList<Option>& Options();
    // The "Files" keys in load order (the vertex file comes first, apart).
    static const QStringList& FileKeys();
    // The "Files" keys that are read but never written.
    static bool IsReadOnlyFileKey(const QString& key);
    // The default of a "Files" key.
    static QString DefaultFile(const QString& key);
    static QString DefaultKmlIcon();
    static QString DefaultAtdiSqlConnection();

    cSettingsStore();

    // Reads every key; `columns` are the list's columns as they stand, which
    // the stored layout updates.
    void Load(QSettings& settings, QList<Column> columns);
    // Writes every key that the window writes at unload.
    void Save(QSettings& settings) const;
    // Index 0 deletes "Settings", index 1 "Files" and "MRUFiles".
    static void Reset(QSettings& settings, int index);

    // True after a load that found another version stored than the running one.
    bool VersionChanged() const { return m_VersionChanged; }
    // Keys that held a value that could not be used and took their default.
    const QStringList& Problems() const { return m_Problems; }

    // Column lists as stored: entries joined by ",", a "," or "\" inside an
    // entry escaped with "\".
    static QString JoinList(const QStringList& items);
    static QStringList SplitList(const QString& text);

    // --- Values ---
    QString VertexAdministration;
    QHash<QString, QString> Files; // "Files" key -> path
    QString KmlIcon;
    qint32 KmlIconTransparency = 255;
    QString AtdiSqlConnection;
    QString Administration;
    QString Email;
    QString FontName;
    double FontSize = 9;
    QStringList CountryFilter;
    qint32 DistanceFilter = 0;
    double FilterLatitude = -9999;
    double FilterLongitude = -9999;
    QHash<QString, int> ChoiceValues;  // choice key -> index; -1 = none chosen, not written
    QHash<QString, bool> OptionValues; // option key -> check mark
    QString ItuEffectiveHeightServer;
    QList<Column> Columns;

    QString File(const QString& key) const { return Files.value(key); }

private:
    QString ReadText(QSettings& settings, const QString& key, const QString& fallback);
    double ReadNumber(QSettings& settings, const QString& key, double fallback);
    int ReadChoice(QSettings& settings, const Choice& choice);
    bool ReadOption(QSettings& settings, const Option& option);
    void LoadColumns(QSettings& settings, QList<Column> columns);

    bool m_VersionChanged = false;
    QStringList m_Problems;
};
