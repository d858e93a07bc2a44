/*
 * Carries a file writer from its first byte to the commit: Run resets the counters, calls the
 * writer's body and commits the QSaveFile, while Write and Device open the file on demand through
 * Open. ForEachSelected and SkipRecord keep the written and skipped counts that Run puts into the
 * summary. An exception thrown in the body comes back to Run, which drops the file and reports the
 * failure with the last step.
 */
#include "adapters/files/cExportFrame.h"

#include "adapters/files/mDataAdapters.h"
#include "model/IMainServices.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mConvert.h"
#include "model/mGlobals.h"
#include "platform/AppError.h"

cExportFrame::cExportFrame(QString path)
    : m_Path(std::move(path)), m_ProgressPrefix(QStringLiteral("Writing record: ")) {}

bool cExportFrame::Run(const std::function<void(cExportFrame&)>& body) {
    m_Step = 0;
    m_Written = 0;
    m_Skipped = 0;
    m_File.reset();
    m_ProgressTimer.invalidate();
    try {
        body(*this);
        // Commit needs an open file, so a body that wrote nothing still yields an empty one here;
        // when the file is already open this does nothing.
        Open();
        if (!m_File->commit())
            throw AppError(57, QStringLiteral("Device I/O error: ") + m_File->errorString());
        m_File.reset();
        QString summary =
            QStringLiteral("Written ") + QString::number(m_Written) + QStringLiteral(" record(s) to file");
        if (m_Skipped > 0)
            summary +=
                QStringLiteral("; ") + QString::number(m_Skipped) + QStringLiteral(" record(s) not exported");
        MainServices().SetStatusText(summary);
        return true;
    } catch (...) {
        // Dropping the unfinished file leaves the old one in place.
        m_File.reset();
        MainServices().AddError(
            mDataAdapters::FailureText(mDataAdapters::FailureDescription(std::current_exception()), m_Step));
    }
    return false;
}

void cExportFrame::Write(const QByteArray& bytes) {
    if (Device().write(bytes) != bytes.size())
        throw AppError(57, QStringLiteral("Device I/O error: ") + m_File->errorString());
}

void cExportFrame::WriteText(QStringView text) {
    Write(mConvert::ToWindows1252(text));
}

void cExportFrame::Open() {
    if (m_File) return;
    if (m_Path.isEmpty()) throw AppError(75, QStringLiteral("Path/File access error"));
    // Kept local until open succeeds, so a set m_File means a file that is open for writing.
    auto file = std::make_unique<QSaveFile>(m_Path);
    if (!file->open(QIODevice::WriteOnly))
        throw AppError(75, QStringLiteral("Path/File access error: ") + file->errorString());
    m_File = std::move(file);
}

QIODevice& cExportFrame::Device() {
    Open();
    return *m_File;
}

void cExportFrame::ForEachSelected(const std::function<void(cBCStation&, qint32)>& write) {
    if (!g_BCStations) throw AppError(91, QStringLiteral("Object variable or With block variable not set"));
    const qint32 count = g_BCStations->Count();
    for (qint32 position = 1; position <= count; ++position) {
        cBCStation& station = g_BCStations->Item(position);
        if (!station.Selected()) continue;
        ShowProgress(position);
        // Whether write left the record out is read from the skip count: a rise means SkipRecord
        // ran, and the record is not counted as written.
        const qint32 skipped = m_Skipped;
        write(station, position);
        if (m_Skipped == skipped) ++m_Written;
    }
}

void cExportFrame::ShowProgress(qint64 position) {
    mDataAdapters::ShowProgress(m_ProgressTimer, m_ProgressPrefix, position);
}

void cExportFrame::SkipRecord(const cBCStation& station, const QString& reason) {
    // The number follows the three characters "ID:", so a key no longer than that has none and the
    // message gets -1.
    const int id = station.Key().size() > 3 ? station.GetIDFromKey() : -1;
    MainServices().AddRecordMessage(true, id, reason + QStringLiteral(", record not exported"),
                                    station.SiteName(), station.Frequency());
    ++m_Skipped;
}
