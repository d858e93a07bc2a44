/*
 * Selects stations by distance and drives the outside ILS and VOR programs over a chosen set.
 * Analyse copies the selection into its own collections, clears old files, writes the inputs, then
 * runs each program and checks its result before anything is opened. Its helpers report trouble by
 * throwing Stop, which Analyse turns into status text and a false return. The folder and time
 * limit come from the stored settings, but the caller passes them in through AnalysisRun.
 */
#include "aero/mLegbacAssessment.h"

#include "aero/cAEStations.h"
#include "model/cBCStations.h"
#include "platform/IUserInterface.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <vector>

namespace mLegbacAssessment {
namespace {

const QString kFolderName = QStringLiteral("EBUAERO");

// True when the folder exists and can be written, or when its nearest
// existing parent folder can.
bool CanWriteOrMake(const QString& path) {
    // Climbs from a missing folder to the first ancestor that exists. A root is its own parent, so
    // a missing root, such as an absent drive, ends the climb with false instead of looping
    // forever.
    QFileInfo info(path);
    while (!info.exists()) {
        const QString parent = info.absolutePath();
        if (parent == info.absoluteFilePath()) return false;
        info = QFileInfo(parent);
    }
    return info.isDir() && info.isWritable();
}

// One of the two analysis programs and its files, relative to its folder.
struct Program {
    QString kind;    // "ILS" or "VOR"
    QString exe;     // the program
    QString answers; // its standard input
    QString input;   // the station file it reads
    QString log;     // its standard output
    QString errors;  // its standard error
    QString result;  // the file it writes
};

// All names derive from the kind: "ILS" gives ilsmainv2.exe, ilsmainv2.bat, INPUT/ILSSTN.txt and
// OUTPUT/ILSOUT.txt. The paths stay relative because RunRedirected resolves them against the work
// folder.
Program ProgramOf(const QString& kind) {
    const QString stem = kind.toLower() + QStringLiteral("mainv2");
    return Program{kind,
                   stem + QStringLiteral(".exe"),
                   stem + QStringLiteral(".bat"),
                   QStringLiteral("INPUT/") + kind + QStringLiteral("STN.txt"),
                   QStringLiteral("OUTPUT/") + kind + QStringLiteral("LOG.txt"),
                   QStringLiteral("OUTPUT/") + kind + QStringLiteral("ERR.txt"),
                   QStringLiteral("OUTPUT/") + kind + QStringLiteral("OUT.txt")};
}

// Thrown to stop a run; its text goes to the status.
struct Stop {
    QString text;
};

// Must match the writers' success text to the letter, since CheckWriter compares the whole string.
QString ValidRecordsText(int count) {
    return QStringLiteral("File contained %1 valid record(s)").arg(count);
}

// Logs the writer's status text and stops unless every station was written.
void CheckWriter(const AnalysisRun& run, const QString& path, const QString& text, int count) {
    const QString line = QFileInfo(path).fileName() + QStringLiteral(": ") + text;
    if (run.log) run.log(line);
    // Comparing the full text catches a failure description, a lower count and an added "left out"
    // part alike. With 12 stations, only "File contained 12 valid record(s)" passes.
    if (text != ValidRecordsText(count) || !QFileInfo::exists(path)) throw Stop{line};
}

// A file that cannot be deleted stops the run, because Analyse later takes the mere existence of a
// result as proof that the program wrote it.
void RemoveFiles(QDir folder, const QStringList& patterns) {
    for (const QString& name : folder.entryList(patterns, QDir::Files)) {
        if (!folder.remove(name))
            throw Stop{QStringLiteral("Cannot delete ") + QDir::toNativeSeparators(folder.filePath(name))};
    }
}

QString Describe(const Program& program, const mShell::Result& result) {
    const QString head = program.exe + QStringLiteral(": ");
    switch (result.ending) {
    case mShell::Ending::Exited:
        return head + QStringLiteral("exit code ") + QString::number(result.ExitCode);
    case mShell::Ending::TimedOut:
        return head + result.error + QStringLiteral(" and was stopped (exit code ") +
               QString::number(result.ExitCode) + QLatin1Char(')');
    case mShell::Ending::Cancelled:
        return head + QStringLiteral("cancelled (exit code ") + QString::number(result.ExitCode) +
               QLatin1Char(')');
    case mShell::Ending::NotStarted:
        return head + QStringLiteral("not started (exit code -1): ") + result.error;
    case mShell::Ending::Crashed:
        return head + QStringLiteral("ended abnormally (exit code -1): ") + result.error;
    }
    // Reached only for a value outside the enumeration, as each named ending returns above.
    return head;
}

} // namespace

// Only tests and builds paths; neither folder is created here.
QString DefaultProgramsFolder(const QString& applicationFolder, const QString& perUserFolder) {
    const QString beside = QDir(applicationFolder).filePath(kFolderName);
    return CanWriteOrMake(beside) ? beside : QDir(perUserFolder).filePath(kFolderName);
}

QString ProgramsFolder() {
    // A stored folder is returned as it is, without a test that it exists or can be written.
    const QString stored = QSettings().value(QLatin1String(ProgramsFolderKey)).toString();
    if (!stored.isEmpty()) return stored;
    return DefaultProgramsFolder(QCoreApplication::applicationDirPath(),
                                 QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
}

void SetProgramsFolder(const QString& folder) {
    QSettings settings;
    // Text of nothing but spaces counts as empty too.
    if (folder.trimmed().isEmpty())
        settings.remove(QLatin1String(ProgramsFolderKey));
    else
        settings.setValue(QLatin1String(ProgramsFolderKey), folder.trimmed());
}

qint32 ProgramTimeoutMs() {
    bool ok = false;
    const int seconds =
        QSettings().value(QLatin1String(ProgramTimeoutKey), DefaultProgramTimeout).toString().toInt(&ok);
    // Text that is not a whole number falls back to 3600 s, which is 3600000 ms.
    if (!ok) return DefaultProgramTimeout * 1000;
    // The product is formed in 64 bits and capped, since 3000000 s would be 3000000000 ms, more
    // than a qint32 holds. Zero and negative settings both become -1.
    return seconds > 0 ? qint32(std::min<qint64>(qint64(seconds) * 1000, INT32_MAX)) : -1;
}

bool IsFmFrequency(double frequency) {
    return frequency > 87.5 && frequency < 108.0;
}

std::unique_ptr<cBCStations> CheckedFmClones(const cBCStations& stations) {
    auto clones = std::make_unique<cBCStations>();
    int counter = 0;
    for (const cBCStation& station : stations) {
        if (!station.Selected() || !IsFmFrequency(station.Frequency())) continue;
        // The number advances only for a record that is kept, so the keys have no gaps and do not
        // give the positions in the source collection.
        clones->Add(station.Clone(), QStringLiteral("ID:") + QString::number(counter++));
    }
    return clones;
}

QList<int> IsolateAE(const cBCStations& broadcast, const QList<int>& broadcastSelected,
                     const cAEStations& aero, double distanceKm) {
    // One flag per aeronautical station, so a station near several selected transmitters is still
    // listed once, and reading the flags in order gives the ascending result.
    std::vector<bool> chosen(std::size_t(aero.Count()), false);
    for (const int i : broadcastSelected) {
        // Turns the 0-based list position into the 1-based collection position; a position outside
        // the collection is passed over.
        if (!broadcast.InCollection(i + 1)) continue;
        cBCStation& station = broadcast.Item(i + 1);
        // A selected transmitter outside the FM band draws in no aeronautical station.
        if (!IsFmFrequency(station.Frequency())) continue;
        // The limit is converted from kilometres for the comparison: 125 km becomes 125000. A
        // station at exactly the limit is not chosen.
        for (int j = 0; j < aero.Count(); ++j)
            if (aero.Item(j + 1).ComputeBCSeparation(station) < distanceKm * 1000.0)
                chosen[std::size_t(j)] = true;
    }
    QList<int> result;
    for (std::size_t j = 0; j < chosen.size(); ++j)
        if (chosen[j]) result << int(j);
    return result;
}

// The mirror of IsolateAE, with the same flags, position shift and strict limit, but without a
// frequency test on either side.
QList<int> IsolateBC(const cAEStations& aero, const QList<int>& aeroSelected, const cBCStations& broadcast,
                     double distanceKm) {
    std::vector<bool> chosen(std::size_t(broadcast.Count()), false);
    for (const int i : aeroSelected) {
        if (!aero.InCollection(i + 1)) continue;
        cAEStation& station = aero.Item(i + 1);
        for (int j = 0; j < broadcast.Count(); ++j)
            if (station.ComputeBCSeparation(broadcast.Item(j + 1)) < distanceKm * 1000.0)
                chosen[std::size_t(j)] = true;
    }
    QList<int> result;
    for (std::size_t j = 0; j < chosen.size(); ++j)
        if (chosen[j]) result << int(j);
    return result;
}

bool Analyse(const cAEStations& aero, const QList<int>& aeroSelected, const cBCStations& broadcast,
             const QList<int>& broadcastSelected, const AnalysisRun& run) {
    const auto status = [&run](const QString& text) {
        if (run.status) run.status(text);
    };
    // The run works on clones in collections of its own, so the writers handle only the selection
    // and the caller's collections are not handed to them.
    cAEStations ils;
    cAEStations vor;
    cBCStations stations;
    for (const int i : aeroSelected) {
        if (!aero.InCollection(i + 1)) continue;
        const cAEStation& station = aero.Item(i + 1);
        // Any record type other than ILS goes to the VOR program.
        cAEStations& target = station.RecordType() == cAEStation::TypeILS ? ils : vor;
        // The key keeps the position in the caller's list, unlike the running number in
        // CheckedFmClones.
        target.Add(std::make_shared<cAEStation>(station.Clone()), QStringLiteral("ID:") + QString::number(i));
    }
    for (const int i : broadcastSelected)
        if (broadcast.InCollection(i + 1))
            stations.Add(broadcast.Item(i + 1).Clone(), QStringLiteral("ID:") + QString::number(i));

    try {
        const QDir folder(run.folder);
        // mkpath also succeeds when the folder is already there, so a repeated run passes.
        for (const char* below : {"INPUT", "OUTPUT"})
            if (!folder.mkpath(QLatin1String(below)))
                throw Stop{QStringLiteral("Cannot make ") +
                           QDir::toNativeSeparators(folder.filePath(QLatin1String(below)))};
        const QDir input(folder.filePath(QStringLiteral("INPUT")));
        const QDir output(folder.filePath(QStringLiteral("OUTPUT")));
        // No file of an earlier run may be taken for this run's.
        RemoveFiles(output, {QStringLiteral("ILS???.txt"), QStringLiteral("VOR???.txt"),
                             QStringLiteral("??????.err")});
        RemoveFiles(
            input, {QStringLiteral("FMSTN.txt"), QStringLiteral("ILSSTN.txt"), QStringLiteral("VORSTN.txt")});

        // Tested after the clean-up, so a run stopped here leaves no earlier results behind
        // either. Broadcast stations are required, but one kind of aeronautical station is enough.
        if (stations.Count() == 0 || (ils.Count() == 0 && vor.Count() == 0))
            throw Stop{QStringLiteral("insufficient data selected")};

        // Written once, before either program starts; each program's own station file follows in
        // its turn of the loop.
        const QString fmFile = input.filePath(QStringLiteral("FMSTN.txt"));
        CheckWriter(run, fmFile, stations.ExportEBUV2(fmFile), stations.Count());

        QList<Program> done;
        for (const auto& [kind, list] :
             {std::pair<QString, const cAEStations*>{QStringLiteral("ILS"), &ils},
              std::pair<QString, const cAEStations*>{QStringLiteral("VOR"), &vor}}) {
            // A kind without stations gets neither an input file nor a program run.
            if (list->Count() == 0) continue;
            const Program program = ProgramOf(kind);
            status(kind + QStringLiteral(" analysis"));
            const QString inputFile = folder.filePath(program.input);
            CheckWriter(run, inputFile, list->ExportEBUV2(inputFile), list->Count());
            // The program needs an absolute path, which RunRedirected insists on, while the stream
            // files may stay relative to the work folder. The answers file feeds the standard
            // input, so the program does not wait for a keyboard.
            const mShell::Result result =
                mShell::RunRedirected(folder.absoluteFilePath(program.exe), folder.absolutePath(),
                                      program.answers, program.log, program.errors, run.waitMs, run.cancel);
            const QString line = Describe(program, result);
            if (run.log) run.log(line);
            // The description is logged first, so the log holds the outcome even when the run
            // stops here.
            if (result.ending != mShell::Ending::Exited || result.ExitCode != 0) throw Stop{line};
            // Exit code 0 alone is not enough. As old results were deleted above, a file found
            // here was made during this run.
            if (!QFileInfo::exists(folder.filePath(program.result)))
                throw Stop{program.exe + QStringLiteral(" wrote no ") + QFileInfo(program.result).fileName()};
            done << program;
        }
        QString unopened;
        // Opening waits until both programs are through, so a failing VOR run does not leave the
        // ILS result on screen.
        for (const Program& program : done) {
            const QString result = QDir::cleanPath(folder.absoluteFilePath(program.result));
            // Every result is tried, but only the first that will not open is named. The analysis
            // still counts as complete.
            if (!UserInterface().OpenWithDefaultProgram(result) && unopened.isEmpty()) unopened = result;
        }
        status(unopened.isEmpty() ? QStringLiteral("Analysis complete")
                                  : QStringLiteral("Analysis complete; cannot open '") + unopened +
                                        QStringLiteral("' with its default program"));
        return true;
    } catch (const Stop& stop) {
        // Input and output files made before the stop remain in the folder.
        status(stop.text);
    }
    return false;
}

} // namespace mLegbacAssessment
