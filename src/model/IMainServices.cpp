/*
 * Holds one process-wide pointer to the installed services and hands out a silent object while it
 * is null, so lower code can log and filter without checking for a main window. The record and
 * failure helpers build a text and pass it to AddMessage or AddError.
 */
#include "model/IMainServices.h"

#include "model/mConvert.h"

namespace {

class SilentMainServices final : public IMainServices {
public:
    void AddError(const QString&) override {}
    void AddMessage(bool, const QString&) override {}
    void SetStatusText(const QString&) override {}
    bool CheckCountryFilter(cBCStation&) override { return true; }
    bool CheckDistanceFilter(cBCStation&) override { return true; }
    void DoEvents() override {}
};

SilentMainServices g_Silent;
IMainServices* g_Installed = nullptr;

} // namespace

void IMainServices::AddRecordMessage(bool IsError, int ID, const QString& sDescription,
                                     const QString& StationName, double Frequency) {
    AddMessage(IsError, RecordMessageText(ID, sDescription, StationName, Frequency));
}

QString IMainServices::RecordMessageText(int ID, const QString& sDescription, const QString& StationName,
                                         double Frequency) {
    const QString frequency = mConvert::FormatNumber(Frequency, u"0.0", true);
    // Index 0 is shown like any other; a negative one drops the number and the brackets.
    if (ID < 0)
        return StationName + u' ' + frequency + QStringLiteral(" MHz - ") + sDescription;
    return QString::number(ID) + QStringLiteral(" (") + StationName + u' ' + frequency + QStringLiteral(" MHz) - ") +
           sDescription;
}

void IMainServices::ReportCommandFailure(const QString& command, const QString& description) {
    AddError(command.isEmpty() ? description : command + QStringLiteral(": ") + description);
}

IMainServices& MainServices() {
    return g_Installed ? *g_Installed : g_Silent;
}

// Stores the bare pointer, so the owner must install nullptr before destroying the object.
void SetMainServices(IMainServices* services) {
    g_Installed = services;
}
