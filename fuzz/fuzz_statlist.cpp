// Fuzz target of the Stat List reader: each input is written to a temporary
// file and imported into an empty station collection, with silent main-window
// services and a user interface that answers every prompt with its default.
#include "adapters/files/mStatListFiles.h"
#include "model/IMainServices.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"
#include "platform/IUserInterface.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

class QuietServices final : public IMainServices {
public:
    void AddError(const QString&) override {}
    void AddMessage(bool, const QString&) override {}
    void SetStatusText(const QString&) override {}
    bool CheckCountryFilter(cBCStation&) override { return true; }
    bool CheckDistanceFilter(cBCStation&) override { return true; }
    void DoEvents() override {}
};

class QuietUserInterface final : public IUserInterface {
public:
    Answer MessageBox(const QString&, Buttons buttons, Icon, const QString&) override {
        return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::No : Answer::Ok;
    }
    std::optional<QString> InputBox(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> PasswordBox(const QString&, const QString&) override { return {}; }
    void Beep() override {}
    void SetClipboardText(const QString&) override {}
    bool OpenWithDefaultProgram(const QString&) override { return false; }
};

struct Environment {
    Environment() {
        static int argc = 1;
        static char name[] = "fuzz_statlist";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
        SetMainServices(&services);
        SetUserInterface(&ui);
        g_CurrentUser = QStringLiteral("FUZZ\\user");
        path = folder.filePath(QStringLiteral("input"));
    }
    QuietServices services;
    QuietUserInterface ui;
    QTemporaryDir folder;
    QString path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Environment environment;
    {
        QFile file(environment.path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    cBCStations stations;
    QObject::connect(&stations, &cBCStations::StationAdded,
                     [](cBCStation* station) { AdvanceNextIndex(station->Key()); });
    g_BCStations = &stations;
    g_NextIndex = 0;
    // Inputs of odd length are read with the site-name clean-up on.
    mStatListFiles::ImportStatListFile(environment.path, (size % 2) != 0);
    g_BCStations = nullptr;
    return 0;
}
