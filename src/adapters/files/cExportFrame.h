#pragma once

#include <QElapsedTimer>
#include <QSaveFile>
#include <QString>

#include <functional>
#include <memory>

class cBCStation;

// The shape every file writer shares. The file is written through QSaveFile:
// the old file stays in place until the new one is complete, and a failed
// export leaves it untouched. A writer builds one frame and runs its body:
//
//   cExportFrame frame(sFile);
//   return frame.Run([&](cExportFrame& f) {
//       f.Step(10);
//       f.WriteText(header);
//       f.Step(20);
//       f.ForEachSelected([&](cBCStation& station, qint32) { f.WriteText(Line(station)); });
//       f.Step(30);
//       f.WriteText(trailer);
//   });
//
// The file is opened by the first write (or by Open, at the writer's own
// step); Run commits it when the body ends and shows "Written <n> record(s)
// to file". Any failure is reported through AddError with " at line " and
// the last step entered, and Run returns false.
class cExportFrame {
public:
    explicit cExportFrame(QString path);

    // "Writing record: " by default; some writers show "Exporting record: ".
    void setProgressPrefix(const QString& prefix) { m_ProgressPrefix = prefix; }

    bool Run(const std::function<void(cExportFrame&)>& body);

    void Step(int number) { m_Step = number; }
    int CurrentStep() const { return m_Step; }

    // Opens the file for writing; it starts empty. A failure is raised.
    void Open();
    // Appends bytes, or text as Windows-1252; a write error fails.
    void Write(const QByteArray& bytes);
    void WriteText(QStringView text);
    // The open file, for writers that stream binary data themselves.
    QIODevice& Device();

    // Walks g_BCStations in collection order; for each selected record shows
    // the progress with its 1-based position, calls write and counts one
    // unless write left the record out with SkipRecord.
    void ForEachSelected(const std::function<void(cBCStation& station, qint32 position)>& write);
    // For writers that walk their own rows: progress with the position.
    void ShowProgress(qint64 position);
    void CountWritten() { ++m_Written; }
    // Reports a record left out ("<reason>, record not exported") and counts
    // it; the summary then names the count.
    void SkipRecord(const cBCStation& station, const QString& reason);
    qint32 WrittenCount() const { return m_Written; }
    const QString& Path() const { return m_Path; }

private:
    QString m_Path;
    QString m_ProgressPrefix;
    int m_Step = 0;
    qint32 m_Written = 0;
    qint32 m_Skipped = 0;
    std::unique_ptr<QSaveFile> m_File;
    QElapsedTimer m_ProgressTimer;
};
