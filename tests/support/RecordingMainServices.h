#pragma once

#include "model/IMainServices.h"

#include <QStringList>
#include <functional>

// Records what lower code reports to the main window. Installs itself for
// its lifetime.
class RecordingMainServices : public IMainServices {
public:
    RecordingMainServices() { SetMainServices(this); }
    ~RecordingMainServices() override { SetMainServices(nullptr); }

    void AddError(const QString& sMessage) override {
        Status = sMessage;
        Statuses << sMessage;
        AddMessage(true, sMessage);
    }
    void AddMessage(bool IsError, const QString& sMessage) override {
        (IsError ? Errors : Reports) << sMessage;
    }
    void SetStatusText(const QString& text) override {
        Status = text;
        Statuses << text;
    }
    bool CheckCountryFilter(cBCStation& station) override {
        return CountryFilter ? CountryFilter(station) : true;
    }
    bool CheckDistanceFilter(cBCStation& station) override {
        return DistanceFilter ? DistanceFilter(station) : true;
    }
    void DoEvents() override { ++DoEventsCalls; }
    IAssignmentList* AssignmentList() override { return List; }

    QStringList Errors;   // error lines, in order
    QStringList Reports;  // report lines, in order
    QString Status;       // the latest first-panel text
    QStringList Statuses; // every first-panel text, in order
    int DoEventsCalls = 0;
    std::function<bool(cBCStation&)> CountryFilter;
    std::function<bool(cBCStation&)> DistanceFilter;
    IAssignmentList* List = nullptr; // the list offered to lower code
};
