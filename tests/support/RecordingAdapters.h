/*
 * Lets tests run import and export commands without real dialogs or file work. Scripted dialogs
 * hand out prepared paths, and the registered adapters turn each call into a line of text and
 * return a preset result. A test installs the adapters, sets up paths and result, triggers a
 * command, then compares the recorded strings. The recording state is global and is not reset by
 * registration, so tests must clear it themselves.
 */
#pragma once

#include "app/IFileDialogs.h"
#include "app/mDispatch.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

// File dialogs answered from a script, and stand-ins for every entry point
// of the dispatch tables that record each call as "Name(arg,arg,...)".
namespace RecordingAdapters {

using namespace mDispatch;

class ScriptedFileDialogs : public IFileDialogs {
public:
    // Installs itself for its lifetime. The destructor sets the dialogs to null instead of
    // restoring earlier ones, so two instances should not overlap.
    ScriptedFileDialogs() { SetFileDialogs(this); }
    ~ScriptedFileDialogs() override { SetFileDialogs(nullptr); }
    std::optional<QString> OpenFileDialog(const QString& title, const QString& folder,
                                          const QString& fileName, const QString& filter) override {
        return Answer(QStringLiteral("Open"), title, folder, fileName, filter);
    }
    std::optional<QString> SaveFileDialog(const QString& title, const QString& folder,
                                          const QString& fileName, const QString& filter) override {
        return Answer(QStringLiteral("Save"), title, folder, fileName, filter);
    }
    // Logs the request first, then takes the next scripted path. An exhausted script gives an
    // empty optional, just as an empty entry in Paths does, so one script can mix chosen files and
    // dialogs without an answer.
    std::optional<QString> Answer(const QString& kind, const QString& title, const QString& folder,
                                  const QString& fileName, const QString& filter) {
        Shown << kind + u':' + title;
        Folders << folder;
        FileNames << fileName;
        Filters << filter;
        return Paths.isEmpty() ? std::optional<QString>() : Paths.takeFirst();
    }
    QList<std::optional<QString>> Paths;
    QStringList Shown, Folders, FileNames, Filters;
};

// Every adapter records its call as "Name(arg,arg,...)".
inline QStringList g_Calls;
// Returned by every recording adapter; set it to false to play a failed import or export.
inline bool g_Result = true;
// Runs inside the call, before it is recorded, and receives the first argument, which is the path
// for every adapter registered below.
inline std::function<void(const QString&)> g_Hook;

inline QString B(bool v) {
    return v ? QStringLiteral("true") : QStringLiteral("false");
}
// Up to ten significant digits without trailing zeros, so 87.5 gives "87.5" and 100.0 gives "100"
// in the expected strings.
inline QString N(double v) {
    return QString::number(v, 'g', 10);
}

// Arguments are joined without escaping, so a comma inside one looks like a separator. With path
// a.txt and flag true, ImportUkpmFile records "ImportUkpmFile(a.txt,true)".
inline bool Record(const QString& name, const QStringList& args) {
    if (g_Hook) g_Hook(args.value(0));
    g_Calls << name + u'(' + args.join(u',') + u')';
    return g_Result;
}

inline void RegisterRecordingAdapters() {
    // Drops overrides left by an earlier test before the full set is installed.
    ClearAdapterOverrides();
    for (const char* name :
         {"ImportENoticeFile", "ImportBrificLfMfDatabase", "ImportSbsDatabase", "ImportWiesbaden95File",
          "ImportEbuBinaryFile", "ImportEbuAsciiFile", "ImportLegbacFile", "ImportChirPlusFile",
          "ImportAtdiDatabase", "ExportGe84PlnDatabase", "ExportTechRegDatabase", "ExportCsvFile",
          "ExportLegbacFile", "ExportEbuBinaryFile", "ExportAtdiEwxFile"}) {
        // The lambda captures this string by value because it is called long after the loop has
        // ended.
        const QString n = QString::fromLatin1(name);
        OverrideAdapter(n, PathAdapter([n](const QString& p) { return Record(n, {p}); }));
    }
    for (const char* name : {"ImportStatListFile", "ImportChester97File", "ImportUkpmFile",
                             "ExportAtdiDatabase", "ExportChester97File"}) {
        const QString n = QString::fromLatin1(name);
        OverrideAdapter(n, FlagAdapter([n](const QString& p, bool o) { return Record(n, {p, B(o)}); }));
    }
    OverrideAdapter("ImportBrificFmTvDatabase", BandAdapter([](const QString& p, double lo, double hi,
                                                               const QString& plan, const QString& cls) {
                        return Record("ImportBrificFmTvDatabase", {p, N(lo), N(hi), plan, cls});
                    }));
    OverrideAdapter("ImportTechRegDatabase",
                    TechRegAdapter([](const QString& p, double lo, double hi, const QString& set, bool ngr) {
                        return Record("ImportTechRegDatabase", {p, N(lo), N(hi), set, B(ngr)});
                    }));
    OverrideAdapter("ExportENoticeFile",
                    ENoticeAdapter([](const QString& p, const QString& a, const QString& e) {
                        return Record("ExportENoticeFile", {p, a, e});
                    }));
    OverrideAdapter("ExportStatListFile", TextAdapter([](const QString& p, const QString& h) {
                        return Record("ExportStatListFile", {p, h});
                    }));
    OverrideAdapter("ExportKmlFile", KmlAdapter([](const QString& p, const QString& icon, qint32 t,
                                                   const QString& ext, bool dbw) {
                        return Record("ExportKmlFile", {p, icon, QString::number(t), ext, B(dbw)});
                    }));
}

} // namespace RecordingAdapters
