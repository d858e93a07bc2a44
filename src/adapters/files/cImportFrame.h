#pragma once

#include "model/cSharedSets.h"

#include <QElapsedTimer>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class cBCStation;

// The shape every reader shares. A reader builds one frame and runs its body
// inside it:
//
//   cImportFrame frame(QStringLiteral("EBU BC file"), sFile, DataSourceEBU, true);
//   return frame.Run([&](cImportFrame& f) {
//       f.Step(10);
//       const QByteArray bytes = f.ReadFile();
//       for (...) {
//           f.Step(20);
//           auto station = f.NewStation();
//           f.ShowProgress(++number);
//           ... fill the record ...
//           f.Step(30);
//           f.Add(station);
//       }
//   });
//
// Run traps every failure: it reports the description, with " at line " and
// the last step entered, through AddError and returns false. A body that
// ends shows the summary ("File contained 3 valid record(s)") and Run returns
// true. Records are added one by one, so those added before a failure stay.
class cImportFrame {
public:
    // formatName goes into the import-source text, source is the record's
    // StationDataSource, applyCountryFilter says whether the country filter
    // runs after the distance filter.
    cImportFrame(QString formatName, QString path, int source, bool applyCountryFilter);

    // "Reading record: " by default.
    void setProgressPrefix(const QString& prefix) { m_ProgressPrefix = prefix; }
    // "File contained " by default ("Database query returned " for databases).
    void setSummaryPrefix(const QString& prefix) { m_SummaryPrefix = prefix; }

    bool Run(const std::function<void(cImportFrame&)>& body);
    // Ends this run without the summary (a reader that gave up quietly).
    void OmitSummary() { m_ShowSummary = false; }

    // Enters the numbered step; failures are reported with the last one.
    void Step(int number) { m_Step = number; }
    int CurrentStep() const { return m_Step; }

    // The whole file at the frame's path; a missing or unreadable file fails.
    QByteArray ReadFile() const;

    // Makes the key "ID:" and g_NextIndex, then a new record (selected).
    std::shared_ptr<cBCStation> NewStation();
    // Makes the key alone, for a record built before its turn to be added.
    const QString& NewKey();
    const QString& Key() const { return m_Key; }
    // Shows the progress prefix and the number in the first panel, at most a
    // few times a second (the summary replaces it at the end).
    void ShowProgress(qint64 number);

    // Stamps the import source and the source code, applies the filters and,
    // when they pass, adds the record under the key and counts it. A refused
    // record is dropped; the filter has logged it. Returns whether it was added.
    bool Add(const std::shared_ptr<cBCStation>& station);
    // The same with another format name in the import-source text.
    bool Add(const std::shared_ptr<cBCStation>& station, const QString& formatName);
    // Add in two parts, for readers with work between the filters and the
    // adding: Admit stamps the record and applies the filters, AddAdmitted
    // adds an admitted record under the key and counts it.
    bool Admit(cBCStation& station);
    void AddAdmitted(const std::shared_ptr<cBCStation>& station);

    // A warning about the record being read: an error line with g_NextIndex.
    void Warn(const QString& text, const cBCStation& station) const;

    // The text, shared with an equal one read before in this run, so that
    // repeated texts (countries, names) are held once.
    QString SharedText(QStringView text);
    // mDataAdapters::FieldText, shared like SharedText.
    QString FieldText(const char* bytes, qsizetype width);

    // Pattern and height sets, equal ones shared between the records of this run.
    cSharedSets& SharedSets() { return m_SharedSets; }

    qint32 ValidCount() const { return m_Valid; }
    const QString& Path() const { return m_Path; }

private:
    bool Admit(cBCStation& station, const QString& formatName);

    QString m_FormatName;
    QString m_Path;
    int m_Source;
    bool m_ApplyCountryFilter;
    QString m_ProgressPrefix;
    QString m_SummaryPrefix;
    int m_Step = 0;
    QString m_Key;
    qint32 m_Valid = 0;
    bool m_ShowSummary = true;
    QElapsedTimer m_ProgressTimer;
    // Import-source texts by format name, made once per run.
    QHash<QString, QString> m_ImportSources;
    static constexpr std::size_t kTextSlots = 4096;
    std::vector<QString> m_Texts; // direct-mapped by hash
    QString m_Decoded;            // FieldText's buffer
    cSharedSets m_SharedSets;
};
