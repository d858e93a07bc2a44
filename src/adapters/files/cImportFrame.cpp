/*
 * Carries a file or database reader through one import: Run resets the state, calls the reader's
 * body and turns an exception into an error message with the last step. For each record the body
 * makes a key with NewStation or NewKey, fills the record and hands it to Add, which stamps and
 * filters it in Admit and stores it in AddAdmitted. The current key is frame state, so it has to
 * be made before the record it belongs to is added and must not change in between.
 */
#include "adapters/files/cImportFrame.h"

#include "adapters/files/mDataAdapters.h"
#include "model/IMainServices.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mConvert.h"
#include "model/mGlobals.h"
#include "platform/AppError.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

cImportFrame::cImportFrame(QString formatName, QString path, int source, bool applyCountryFilter)
    : m_FormatName(std::move(formatName)), m_Path(std::move(path)), m_Source(source),
      m_ApplyCountryFilter(applyCountryFilter), m_ProgressPrefix(QStringLiteral("Reading record: ")),
      m_SummaryPrefix(QStringLiteral("File contained ")) {}

bool cImportFrame::Run(const std::function<void(cImportFrame&)>& body) {
    m_Step = 0;
    m_Valid = 0;
    m_ShowSummary = true;
    m_ImportSources.clear();
    m_Texts.clear();
    m_ProgressTimer.invalidate();
    try {
        body(*this);
        if (m_ShowSummary)
            MainServices().SetStatusText(m_SummaryPrefix + QString::number(m_Valid) +
                                         QStringLiteral(" valid record(s)"));
        return true;
    } catch (...) {
        MainServices().AddError(
            mDataAdapters::FailureText(mDataAdapters::FailureDescription(std::current_exception()), m_Step));
    }
    return false;
}

QByteArray cImportFrame::ReadFile() const {
    QFile file(m_Path);
    // An empty path or a directory counts as not found; a file that exists but cannot be opened
    // gives the access error below.
    if (m_Path.isEmpty() || !QFileInfo(m_Path).isFile()) throw AppError(53, QStringLiteral("File not found"));
    if (!file.open(QIODevice::ReadOnly)) throw AppError(75, QStringLiteral("Path/File access error"));
    QByteArray bytes = file.readAll();
    // readAll has no failure result of its own, so a read that broke off shows only in the file's
    // error state.
    if (file.error() != QFileDevice::NoError) throw AppError(57, QStringLiteral("Device I/O error"));
    return bytes;
}

std::shared_ptr<cBCStation> cImportFrame::NewStation() {
    NewKey();
    return std::make_shared<cBCStation>();
}

const QString& cImportFrame::NewKey() {
    m_Key = NextStationKey();
    return m_Key;
}

void cImportFrame::ShowProgress(qint64 number) {
    mDataAdapters::ShowProgress(m_ProgressTimer, m_ProgressPrefix, number);
}

bool cImportFrame::Add(const std::shared_ptr<cBCStation>& station) {
    return Add(station, m_FormatName);
}

bool cImportFrame::Add(const std::shared_ptr<cBCStation>& station, const QString& formatName) {
    if (!Admit(*station, formatName)) return false;
    AddAdmitted(station);
    return true;
}

bool cImportFrame::Admit(cBCStation& station) {
    return Admit(station, m_FormatName);
}

bool cImportFrame::Admit(cBCStation& station, const QString& formatName) {
    // The source text depends only on the format name and the fixed path, so it is built at the
    // first record of each name and then reused.
    auto known = m_ImportSources.constFind(formatName);
    if (known == m_ImportSources.constEnd())
        known = m_ImportSources.insert(formatName, mDataAdapters::ImportSourceText(formatName, m_Path));
    station.setImportSource(*known);
    station.setSource(m_Source);

    // The distance filter runs first, and a record it refuses does not reach the country filter.
    // The stamps above are set before either one sees the record.
    if (!MainServices().CheckDistanceFilter(station)) return false;
    return !m_ApplyCountryFilter || MainServices().CheckCountryFilter(station);
}

void cImportFrame::AddAdmitted(const std::shared_ptr<cBCStation>& station) {
    if (!g_BCStations) throw AppError(91, QStringLiteral("Object variable or With block variable not set"));
    g_BCStations->Add(station, m_Key);
    ++m_Valid;
}

QString cImportFrame::SharedText(QStringView text) {
    if (text.isEmpty()) return text.toString();
    // The table is allocated at the first text that is not empty, so a reader that shares none
    // does not pay for it.
    if (m_Texts.empty()) m_Texts.resize(kTextSlots);
    // The mask picks a slot only because kTextSlots is a power of two: hash 5000 & 4095 gives slot
    // 904. A different text with the same slot replaces the old one; records that hold the old
    // text keep it, and only the sharing is lost.
    QString& slot = m_Texts[qHash(text) & (kTextSlots - 1)];
    if (slot.isNull() || slot != text) slot = text.toString();
    return slot;
}

QString cImportFrame::FieldText(const char* bytes, qsizetype width) {
    const QByteArrayView field = mDataAdapters::TrimmedField(bytes, width);
    if (field.isEmpty()) return mDataAdapters::FieldText(bytes, 0);
    // m_Decoded is one buffer reused for each field; SharedText copies out of it when it has to
    // store a text, so the next call may overwrite it.
    mConvert::AssignFromWindows1252(m_Decoded, field);
    return SharedText(m_Decoded);
}

void cImportFrame::Warn(const QString& text, const cBCStation& station) const {
    MainServices().AddRecordMessage(true, g_NextIndex, text, station.SiteName(), station.Frequency());
}
