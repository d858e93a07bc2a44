#pragma once

#include <QString>

class IAssignmentList;
class cBCStation;

// What the main window offers to lower code: the log entry points, the
// status text, the import filters and a chance for pending window events to
// run. The main window implements it; tests use a recording fake; without
// either, a silent default is used.
class IMainServices {
public:
    virtual ~IMainServices() = default;

    // Shows the text in the first status panel and logs it as an error.
    virtual void AddError(const QString& sMessage) = 0;
    // Appends a line to the error buffer (IsError) or the report buffer.
    virtual void AddMessage(bool IsError, const QString& sMessage) = 0;
    // Replaces the text of the first status panel.
    virtual void SetStatusText(const QString& text) = 0;
    // The import filters; a failing record is logged by the filter itself.
    virtual bool CheckCountryFilter(cBCStation& station) = 0;
    virtual bool CheckDistanceFilter(cBCStation& station) = 0;
    // Lets pending window events run once.
    virtual void DoEvents() = 0;
    // The main window's list; nullptr where there is none.
    virtual IAssignmentList* AssignmentList() { return nullptr; }
    // Shows that a command failed: "command: description", by default
    // through AddError.
    virtual void ReportCommandFailure(const QString& command, const QString& description);

    // One line about a record: "17 (Hilltop 98.1 MHz) - text", or without
    // the index when ID is negative: "Hilltop 98.1 MHz - text".
    void AddRecordMessage(bool IsError, int ID, const QString& sDescription, const QString& StationName,
                          double Frequency);
    static QString RecordMessageText(int ID, const QString& sDescription, const QString& StationName,
                                     double Frequency);
};

// The installed services (a silent default until something is installed).
IMainServices& MainServices();
// Installs the services; nullptr restores the silent default. The caller
// keeps ownership.
void SetMainServices(IMainServices* services);
