#pragma once

#include "aero/mShell.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class cAEStations;
class cBCStations;

// The commands of the aeronautical assessment window, free of widgets. List
// positions count from 0 and stand for the 1-based collection positions
// one higher.
namespace mLegbacAssessment {

// Settings: the last aeronautical file, the folder of the analysis programs
// and the longest run of one program in seconds (0: no limit).
inline constexpr const char* LegbacAeroFileKey = "Files/LegbacAeroFile";
inline constexpr const char* ProgramsFolderKey = "Files/EbuAeroFolder";
inline constexpr const char* ProgramTimeoutKey = "Settings/EbuAeroTimeout";
inline constexpr int DefaultProgramTimeout = 3600;

// "EBUAERO" beside the application when that can be written (or made),
// otherwise "EBUAERO" in the per-user folder.
QString DefaultProgramsFolder(const QString& applicationFolder, const QString& perUserFolder);
// The stored folder, or the default for this application and user.
QString ProgramsFolder();
// Stores the folder; an empty one goes back to the default.
void SetProgramsFolder(const QString& folder);
// The stored limit in milliseconds, -1 for none.
qint32 ProgramTimeoutMs();

// True for 87.5 < MHz < 108.
bool IsFmFrequency(double frequency);
// Clones of the checked FM records, keyed "ID:0", "ID:1", ... in order.
std::unique_ptr<cBCStations> CheckedFmClones(const cBCStations& stations);

// The aeronautical positions closer than `distanceKm` to any selected FM
// broadcast station, in ascending order.
QList<int> IsolateAE(const cBCStations& broadcast, const QList<int>& broadcastSelected,
                     const cAEStations& aero, double distanceKm);
// The broadcast positions closer than `distanceKm` to any selected
// aeronautical station, in ascending order.
QList<int> IsolateBC(const cAEStations& aero, const QList<int>& aeroSelected, const cBCStations& broadcast,
                     double distanceKm);

struct AnalysisRun {
    QString folder;     // the programs' folder, with INPUT and OUTPUT below it
    qint32 waitMs = -1; // the longest run of one program, -1: no limit
    mShell::CancelCheck cancel;
    std::function<void(const QString&)> status; // the current step
    std::function<void(const QString&)> log;    // what each writer and program reported
};

// Removes the previous run's input and output files, writes the input files
// of the selection and runs the ILS and then the VOR program on those that
// have stations. The results are opened with their default program, and
// "Analysis complete" shown, only when every program run ended with exit
// code 0 and wrote its result. A writer that fails or leaves a station out,
// a file that cannot be removed and a program that fails stop the run with
// their message. True when the analysis completed.
bool Analyse(const cAEStations& aero, const QList<int>& aeroSelected, const cBCStations& broadcast,
             const QList<int>& broadcastSelected, const AnalysisRun& run);

} // namespace mLegbacAssessment
