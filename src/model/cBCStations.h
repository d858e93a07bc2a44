#pragma once

#include "model/KeyedCollection.h"
#include "model/cBCStation.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

// The keyed collection of station records, in insertion order, with the
// station file. Records are held by shared reference.
class cBCStations : public QObject {
    Q_OBJECT
public:
    using Pointer = std::shared_ptr<cBCStation>;

    explicit cBCStations(QObject* parent = nullptr);
    ~cBCStations() override;

    // A new collection holding a copy of every record under the same keys.
    std::unique_ptr<cBCStations> Clone() const;
    // Adds the record under the key and raises StationAdded. A blank key is
    // refused with a message box; a key already present fails (AppError).
    void Add(Pointer Station, const QString& sKey);
    cBCStation& Item(const QString& key) const { return m_Items.Item(key); }
    cBCStation& Item(int position) const { return m_Items.Item(position); }
    const Pointer& ItemPointer(const QString& key) const { return m_Items.ItemPointer(key); }
    const Pointer& ItemPointer(int position) const { return m_Items.ItemPointer(position); }
    qint32 Count() const { return m_Items.Count(); }
    void Remove(const QString& key) { m_Items.Remove(key); }
    void Remove(int position) { m_Items.Remove(position); }
    void Clear() { m_Items.Clear(); }
    bool InCollection(const QString& key) const { return m_Items.InCollection(key); }
    bool InCollection(int position) const { return m_Items.InCollection(position); }
    auto begin() const { return m_Items.begin(); }
    auto end() const { return m_Items.end(); }

    // Writes every record to the station file; returns the number written.
    // The file is replaced atomically; a failure (AppError) keeps the old file.
    // Each field holding a text the file cannot hold as it stands (see
    // StationFileCannotHold) gets a line in the Errors pane and is counted in
    // `unheld`.
    qint32 SaveStations(const QString& sFile, qint32* unheld = nullptr) const;
    // Reads a station file behind the records already held and returns the
    // number added. With MergeRecords every record gets the key "ID:" and
    // g_NextIndex. Rows that fail the basic validation are skipped with a
    // warning and counted in `skipped`. A field of an added record that does
    // not read as its kind keeps the record's initial value, gets a line in
    // the Errors pane and is counted in `unread`; an empty field keeps it
    // silently. A position is whole or unset: a coordinate that cannot be read,
    // or a known one whose partner is missing, empty or unset, leaves the
    // record without a position, with a line that names what was dropped. An
    // element of CCY without a country is left out, one line for the field.
    // Failures raise AppError 31037, among them a file of a newer major
    // version; a file of another older or unknown version adds nothing.
    qint32 LoadStations(const QString& sFile, bool MergeRecords, qint32* skipped = nullptr,
                        qint32* unread = nullptr);

    // Writes the FM station input file of the aeronautical analysis and
    // returns its status text. The writer lives in the aeronautical library,
    // which installs it; until then the call reports that it is missing.
    QString ExportEBUV2(const QString& sLegbacFile) const;
    using ExportEBUV2Function = QString (*)(const cBCStations& stations, const QString& sLegbacFile);
    static void SetExportEBUV2Function(ExportEBUV2Function function);

    // The row writer and reader behind cBCStation::StationToString and
    // cBCStation::StringToStation.
    static QString StationToString(const cBCStation& station, bool bReturnColumnHeaders);
    static void StringToStation(cBCStation& station, const QString& sStation,
                                const QStringList& ColumnHeaders);

signals:
    // Raised with the added record itself, before the adding code goes on.
    void StationAdded(cBCStation* Station);

private:
    // What rows of one file share: repeated texts and dates, and buffers.
    class RowCache;
    static void AppendStationRow(QString& row, const cBCStation& station, bool bReturnColumnHeaders);
    // Appends the field of the tag; `text` takes a text field's value as the
    // record holds it.
    static void AppendField(QString& row, const cBCStation& station, int tag, QString* text = nullptr);
    // The Errors-pane lines of the record's fields that the file cannot hold.
    static QStringList UnheldFields(const cBCStation& station);
    static void ReadRow(cBCStation& station, const QString& sStation, const std::vector<int>& tags,
                        RowCache& cache);
    KeyedCollection<cBCStation> m_Items;
};

// What of a text the station file cannot hold as it stands in the field of
// a tag ("NME", "KEY"; any letter case): the characters Windows-1252 lacks,
// which the file writes as "?", and a double quote, which it writes as two
// apostrophes. The comments (REM) hold a double quote by the file's own
// rule, as two apostrophes, so there it counts as held.
struct StationFileUnheld {
    QStringList characters; // each character the code page lacks, once, in order
    bool doubleQuote = false;
    bool Held() const { return characters.isEmpty() && !doubleQuote; }
};
StationFileUnheld StationFileCannotHold(QStringView tag, QStringView text);

// The number a station key carries after "ID:" ("ID:007" gives 7); none when
// the key has no digits there.
std::optional<qint32> KeyIndexNumber(const QString& key);
// How reports and labels name a record: the number of its key, or the whole
// key when it carries none ("ID:x", "AB").
QString KeyIndexText(const QString& key);
