#include "app/mDispatch.h"

#include "adapters/files/mDataAdapters.h"
#include "app/IFileDialogs.h"
#include "app/cImportFilters.h"
#include "model/IMainServices.h"
#include "model/cBCStation.h"
#include "model/mConvert.h"
#include "model/mGlobals.h"
#include "platform/AppError.h"
#include "platform/IUserInterface.h"

#include <optional>

namespace mDispatch {

namespace {

using Call = std::function<std::optional<bool>(const Adapter&, const QString& path, const Options&)>;

struct Row {
    Format Entry;
    std::size_t Kind = 0;
    Call Invoke;
};

// Binds the table's arguments to an adapter of type F; nullopt when the
// registered adapter has another argument list.
template <class F, class Fn> std::pair<std::size_t, Call> Bind(Fn fn) {
    Call call = [fn](const Adapter& adapter, const QString& path,
                     const Options& options) -> std::optional<bool> {
        if (const F* f = std::get_if<F>(&adapter)) return fn(*f, path, options);
        return std::nullopt;
    };
    return {Adapter(F{}).index(), std::move(call)};
}

std::pair<std::size_t, Call> PathOnly() {
    return Bind<PathAdapter>(
        [](const PathAdapter& f, const QString& path, const Options&) { return f(path); });
}

std::pair<std::size_t, Call> Band(double low, double high, const char* plan, const char* stationClass) {
    return Bind<BandAdapter>([=](const BandAdapter& f, const QString& path, const Options&) {
        return f(path, low, high, QString::fromLatin1(plan), QString::fromLatin1(stationClass));
    });
}

std::pair<std::size_t, Call> TechReg(double low, double high, const char* radiationSet) {
    return Bind<TechRegAdapter>([=](const TechRegAdapter& f, const QString& path, const Options& o) {
        return f(path, low, high, QString::fromLatin1(radiationSet), o.TechRegUseNgr);
    });
}

std::pair<std::size_t, Call> Flag(bool Options::*option) {
    return Bind<FlagAdapter>(
        [=](const FlagAdapter& f, const QString& path, const Options& o) { return f(path, o.*option); });
}

std::pair<std::size_t, Call> FixedFlag(bool value) {
    return Bind<FlagAdapter>(
        [=](const FlagAdapter& f, const QString& path, const Options&) { return f(path, value); });
}

Row MakeRow(int code, const char* title, const char* filter, const char* key, bool open, const char* adapter,
            std::pair<std::size_t, Call> call) {
    return Row{Format{code, QString::fromLatin1(title), QString::fromLatin1(filter), QString::fromLatin1(key),
                      open, QString::fromLatin1(adapter)},
               call.first, std::move(call.second)};
}

const char* const kBrificTitle = "Specify a BRIFIC database";
const char* const kBrificFilter = "BRIFIC file (*.mdb;*.db3)|*.mdb;*.db3|All (*.*)|*.*|";
const char* const kTechRegTitle = "Specify a TechReg database";
const char* const kTechRegFilter = "TechReg database (*.accdb)|*.accdb|All (*.*)|*.*|";
const char* const kFmTv = "ImportBrificFmTvDatabase";
const char* const kTechReg = "ImportTechRegDatabase";

QList<Row> MakeImportRows() {
    QList<Row> rows;
    auto brific = [&](int code, const char* adapter, std::pair<std::size_t, Call> call) {
        rows << MakeRow(code, kBrificTitle, kBrificFilter, "BrificFile", true, adapter, std::move(call));
        rows.last().Entry.NeedsCountryFilter = true;
    };
    auto techReg = [&](int code, double low, double high, const char* set) {
        rows << MakeRow(code, kTechRegTitle, kTechRegFilter, "OfcomFile", true, kTechReg,
                        TechReg(low, high, set));
    };
    rows << MakeRow(0, "Specify an ITU eNotice file", "eNotice file (*.txt)|*.txt|All (*.*)|*.*|", "eNotice",
                    true, "ImportENoticeFile", PathOnly());
    brific(1, "ImportBrificLfMfDatabase", PathOnly());
    brific(2, kFmTv, Band(87.5, 108, "GE84", ""));
    brific(3, kFmTv, Band(47, 240, "GE89", ""));
    brific(4, kFmTv, Band(470, 962, "GE89", ""));
    brific(5, kFmTv, Band(170, 240, "GE06A", ""));
    brific(6, kFmTv, Band(470, 962, "GE06A", ""));
    brific(7, kFmTv, Band(170, 240, "GE06D", "BC"));
    brific(8, kFmTv, Band(170, 240, "GE06D", "BT"));
    brific(9, kFmTv, Band(470, 862, "GE06D", "BT"));
    brific(102, kFmTv, Band(87.5, 108, "NTFD_RR", ""));
    brific(107, kFmTv, Band(170, 240, "NTFD_RR", "BC"));
    brific(108, kFmTv, Band(170, 240, "NTFD_RR", "BT"));
    brific(109, kFmTv, Band(470, 862, "NTFD_RR", "BT"));
    techReg(10, 0.5265, 1.6065, "In-Use");
    techReg(11, 0.5265, 1.6065, "An4");
    techReg(12, 0.5265, 1.6065, "DTI");
    techReg(13, 87.5, 108, "In-Use");
    techReg(14, 87.5, 108, "An4");
    techReg(15, 87.5, 108, "DTI");
    techReg(16, 170, 240, "In-Use");
    techReg(17, 170, 240, "An4");
    techReg(18, 170, 240, "DTI");
    rows << MakeRow(19, "Specify a SBS database", "SBS database (*.accdb)|*.accdb|All (*.*)|*.*|", "SbsFile",
                    true, "ImportSbsDatabase", PathOnly());
    rows << MakeRow(20, "Specify a StatList File", "StatList file (*.stn)|*.stn|All (*.*)|*.*|",
                    "StatListFile", true, "ImportStatListFile", Flag(&Options::StatListCleanupSiteName));
    rows << MakeRow(22, "Specify a CEPT T-DAB file", "CEPT T-DAB file (*.dab)|*.dab|All (*.*)|*.*|",
                    "WiesbadenFile", true, "ImportWiesbaden95File", PathOnly());
    rows << MakeRow(23, "Specify a CEPT DVB-T file", "CEPT DVB-T file (*.tvd)|*.tvd|All (*.*)|*.*|",
                    "ChesterFile", true, "ImportChester97File", Flag(&Options::CeptCommentsPattern));
    rows << MakeRow(24, "Specify an EBU BC file", "EBU binary file (*.bin)|*.bin|All (*.*)|*.*|", "EbubcFile",
                    true, "ImportEbuBinaryFile", PathOnly());
    rows << MakeRow(25, "Specify an EBU BC file", "EBU ASCII file (*.txt)|*.txt|All (*.*)|*.*|",
                    "EbubcV2File", true, "ImportEbuAsciiFile", PathOnly());
    rows << MakeRow(26, "Specify a LEGBAC ASCII file", "LEGBAC file (*.asc;*.txt)|*.asc;*.txt|All (*.*)|*.*|",
                    "LegbacFile", true, "ImportLegbacFile", PathOnly());
    rows << MakeRow(27, "Specify a LS Telcom CHIRplus_BC ASCII file",
                    "CHIRplus_BC ASCII file (*.asc;*.txt)|*.asc;*.txt|All (*.*)|*.*|", "ChirPlusFile", true,
                    "ImportChirPlusFile", PathOnly());
    rows << MakeRow(28, "Specify a UK Planning Model file", "UKPM file (*.tvd)|*.tvd|All (*.*)|*.*|",
                    "UKPMFile", true, "ImportUkpmFile", FixedFlag(false));
    rows << MakeRow(30, "Specify an ATDI database", "ATDI database (*.mdb;*.db3)|*.mdb;*.db3|All (*.*)|*.*|",
                    "AtdiMdbFile", true, "ImportAtdiDatabase", PathOnly());
    rows << MakeRow(99, "", "", "", true, "ImportAtdiDatabase", PathOnly());
    rows.last().Entry.UsesSqlConnection = true;
    return rows;
}

QList<Row> MakeExportRows() {
    QList<Row> rows;
    rows << MakeRow(0, "Specify an ITU eNotice file", "eNotice file (*.txt)|*.txt|All (*.*)|*.*|", "eNotice",
                    false, "ExportENoticeFile",
                    Bind<ENoticeAdapter>([](const ENoticeAdapter& f, const QString& path, const Options& o) {
                        return f(path, o.Administration, o.Email);
                    }));
    rows << MakeRow(1, "Specify an ITU GE84PLN database",
                    "GE84PLN database file (*.mdb)|*.mdb|All (*.*)|*.*|", "Ge84PlnFile", true,
                    "ExportGe84PlnDatabase", PathOnly());
    rows << MakeRow(10, "Specify a StatList File", "StatList file (*.stn)|*.stn|All (*.*)|*.*|",
                    "StatListFile", false, "ExportStatListFile",
                    Bind<TextAdapter>([](const TextAdapter& f, const QString& path, const Options&) {
                        return f(path, QString());
                    }));
    rows << MakeRow(11, kTechRegTitle, kTechRegFilter, "OfcomFile", true, "ExportTechRegDatabase",
                    PathOnly());
    rows << MakeRow(20, "", "", "", true, "ExportAtdiDatabase", Flag(&Options::AtdiClearTables));
    rows.last().Entry.UsesSqlConnection = true;
    rows << MakeRow(21, "Specify an ATDI database", "ATDI database (*.mdb;*.db3)|*.mdb;*.db3|All (*.*)|*.*|",
                    "AtdiMdbFile", true, "ExportAtdiDatabase", Flag(&Options::AtdiClearTables));
    rows << MakeRow(22, "Specify a CSV file", "CSV file (*.csv)|*.csv|All (*.*)|*.*|", "CsvFile", false,
                    "ExportCsvFile", PathOnly());
    rows.last().Entry.AutoLaunch = true;
    rows << MakeRow(23, "Specify a Google Earth file", "Google Earth file (*.kml)|*.kml|All (*.*)|*.*|",
                    "KmlFile", false, "ExportKmlFile",
                    Bind<KmlAdapter>([](const KmlAdapter& f, const QString& path, const Options& o) {
                        return f(path, o.KmlIcon, o.KmlIconTransparency,
                                 mConvert::BoolText(o.KmlExtendedData), o.PowerUnitIndex > 0);
                    }));
    rows.last().Entry.AutoLaunch = true;
    rows << MakeRow(24, "Specify a LEGBAC ASCII file",
                    "LEGBAC file (*.asc)|*.asc|(*.txt)|*.txt|All (*.*)|*.*|", "LegbacFile", false,
                    "ExportLegbacFile", PathOnly());
    rows << MakeRow(25, "Specify an EBU BC binary file", "EBU file (*.bin)|*.bin|All (*.*)|*.*|", "EbubcFile",
                    false, "ExportEbuBinaryFile", PathOnly());
    rows << MakeRow(26, "Specify an ATDI EWX file", "EWX file (*.ewx)|*.ewx|All (*.*)|*.*|", "AtdiEwxFile",
                    false, "ExportAtdiEwxFile", PathOnly());
    rows << MakeRow(27, "Specify a CEPT DVB-T file", "CEPT DVB-T file (*.tvd)|*.tvd|All (*.*)|*.*|",
                    "ChesterFile", false, "ExportChester97File", Flag(&Options::CeptCommentsPattern));
    return rows;
}

const QList<Row>& ImportRows() {
    static const QList<Row> rows = MakeImportRows();
    return rows;
}

const QList<Row>& ExportRows() {
    static const QList<Row> rows = MakeExportRows();
    return rows;
}

const Row* Find(const QList<Row>& rows, int code) {
    for (const Row& row : rows)
        if (row.Entry.Code == code) return &row;
    return nullptr;
}

QHash<QString, Adapter>& Registry() {
    static QHash<QString, Adapter> registry;
    return registry;
}

bool IsAvailable(const Row* row) {
    if (!row) return false;
    auto it = Registry().constFind(row->Entry.Adapter);
    return it != Registry().constEnd() && it->index() == row->Kind;
}

// Shows the row's dialog; nullopt when cancelled. Rows without a filter
// show none and give an empty name.
std::optional<QString> AskForFile(const Row* row, const QHash<QString, QString>& files, bool open) {
    if (!row || row->Entry.Filter.isEmpty()) return QString();
    const QString remembered = files.value(row->Entry.FileKey);
    const QString filter = QtFilter(row->Entry.Filter);
    return open ? OpenFileDialogAt(row->Entry.Title, remembered, filter)
                : SaveFileDialogAt(row->Entry.Title, remembered, filter);
}

// Stores the remembered file and calls the adapter; nullopt when it is not
// registered with the row's argument list.
std::optional<bool> RunAdapter(const Row* row, const QString& path, QHash<QString, QString>& files,
                               const Options& options) {
    if (!row) return std::nullopt;
    if (!row->Entry.FileKey.isEmpty()) files[row->Entry.FileKey] = path;
    if (!IsAvailable(row)) return std::nullopt;
    return row->Invoke(Registry().value(row->Entry.Adapter), path, options);
}

} // namespace

void RegisterAdapter(const QString& name, Adapter adapter) {
    Registry().insert(name, std::move(adapter));
}
void UnregisterAdapter(const QString& name) {
    Registry().remove(name);
}
void ClearAdapters() {
    Registry().clear();
}

const Format* ImportFormat(int code) {
    const Row* row = Find(ImportRows(), code);
    return row ? &row->Entry : nullptr;
}

const Format* ExportFormat(int code) {
    const Row* row = Find(ExportRows(), code);
    return row ? &row->Entry : nullptr;
}

bool IsImportFormatAvailable(int code) {
    return IsAvailable(Find(ImportRows(), code));
}
bool IsExportFormatAvailable(int code) {
    return IsAvailable(Find(ExportRows(), code));
}

QString QtFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty()) continue;
        QString name = parts[i];
        const qsizetype open = name.lastIndexOf(u'(');
        if (open >= 0) name = name.left(open).trimmed();
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        entries << (name.isEmpty() ? QString() : name + u' ') + u'(' + patterns + u')';
    }
    return entries.join(QStringLiteral(";;"));
}

void ImportData(int code, IDispatchWindow& window, QHash<QString, QString>& files, const Options& options,
                cImportFilters& filters) {
    const Row* row = Find(ImportRows(), code);
    if (row && row->Entry.NeedsCountryFilter && !filters.RequireCountryFilter()) return;
    if (!filters.PrepareDistanceFilter()) return;

    bool failed = false;
    try {
        const std::optional<QString> chosen = AskForFile(row, files, true);
        if (chosen) {
            const QString path = row && row->Entry.UsesSqlConnection ? options.AtdiSqlConnection : *chosen;
            window.ClearPanes();
            window.BeginLongOperation();
            if (g_Filename.isEmpty()) window.SetCaption(*chosen);
            MainServices().SetStatusText(QStringLiteral("Importing data"));
            MainServices().DoEvents();
            RunAdapter(row, path, files, options);
        }
    } catch (...) {
        failed = true;
        MainServices().SetStatusText(mDataAdapters::FailureDescription(std::current_exception()));
    }
    if (!failed) window.ClearSelectionAndUpdateCounts();
    window.EndLongOperation();
}

void ExportData(int code, IDispatchWindow& window, QHash<QString, QString>& files, const Options& options) {
    long failure = 0;
    try {
        bool go = true;
        for (const cBCStation* station : window.CheckedStations()) {
            if (station && !station->Validate(true)) {
                go = UserInterface().MessageBox(
                         QStringLiteral("Some records are invalid, continue with export"),
                         IUserInterface::Buttons::OkCancel,
                         IUserInterface::Icon::Question) == IUserInterface::Answer::Ok;
                break;
            }
        }
        const Row* row = Find(ExportRows(), code);
        const std::optional<QString> chosen =
            go ? AskForFile(row, files, !row || row->Entry.OpenDialog) : std::optional<QString>();
        if (chosen) {
            const QString path = row && row->Entry.UsesSqlConnection ? options.AtdiSqlConnection : *chosen;
            window.ClearPanes();
            window.BeginLongOperation();
            MainServices().SetStatusText(QStringLiteral("Exporting data"));
            MainServices().DoEvents();
            const std::optional<bool> written = RunAdapter(row, path, files, options);
            if (row && row->Entry.AutoLaunch && written.value_or(false) && options.AutoLaunch)
                UserInterface().OpenWithDefaultProgram(path);
        }
    } catch (const AppError& error) {
        failure = error.Number();
    } catch (...) {
    }
    if (failure == 70)
        UserInterface().MessageBox(QStringLiteral("File locked"), IUserInterface::Buttons::Ok,
                                   IUserInterface::Icon::Information);
    window.EndLongOperation();
}

} // namespace mDispatch
