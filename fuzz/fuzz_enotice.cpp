// Feeds arbitrary bytes to the eNotice reader, then writes what it read back
// out through the eNotice writer.
#include "adapters/files/mENoticeFiles.h"
#include "model/IMainServices.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"
#include "platform/IUserInterface.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

class SilentServices : public IMainServices {
public:
    void AddError(const QString&) override {}
    void AddMessage(bool, const QString&) override {}
    void SetStatusText(const QString&) override {}
    bool CheckCountryFilter(cBCStation&) override { return true; }
    bool CheckDistanceFilter(cBCStation&) override { return true; }
    void DoEvents() override {}
};

class SilentUserInterface : public IUserInterface {
public:
    Answer MessageBox(const QString&, Buttons, Icon, const QString&) override { return Answer::Ok; }
    std::optional<QString> InputBox(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> PasswordBox(const QString&, const QString&) override { return std::nullopt; }
    void Beep() override {}
    void SetClipboardText(const QString&) override {}
    bool OpenWithDefaultProgram(const QString&) override { return false; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SilentServices services;
    static SilentUserInterface ui;
    static QTemporaryDir dir;
    SetMainServices(&services);
    SetUserInterface(&ui);
    if (!dir.isValid()) return 0;

    const QString input = dir.filePath(QStringLiteral("input.txt"));
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly)) return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }

    cBCStations stations;
    g_BCStations = &stations;
    g_NextIndex = 0;
    QObject::connect(&stations, &cBCStations::StationAdded,
                     [](cBCStation* station) { AdvanceNextIndex(station->Key()); });
    mENoticeFiles::ImportENoticeFile(input);
    mENoticeFiles::ExportENoticeFile(dir.filePath(QStringLiteral("output.txt")), QStringLiteral("G"),
                                     QString());
    g_BCStations = nullptr;
    return 0;
}
