/*
 * Routes an import or export format code to the reader or writer that handles it. Two tables,
 * built on first use, pair the public description of a format with a binding that knows the
 * adapter's argument list and fixed arguments. ImportData and ExportData look up the row, check
 * its preconditions, ask for a file, prepare the window and call the adapter through the binding.
 * An override map shared by both tables can replace an adapter by name, and availability is worked
 * out from the same lookup that the run uses. Exceptions raised once the dialog stage is reached
 * end as status text or a message box, after which the window's closing step runs.
 */
#include "app/mDispatch.h"

#include "adapters/databases/mAtdiDatabase.h"
#include "adapters/databases/mBrificDatabase.h"
#include "adapters/databases/mGe84PlnExport.h"
#include "adapters/databases/mSbsDatabase.h"
#include "adapters/databases/mTechRegDatabase.h"
#include "adapters/files/mCeptFiles.h"
#include "adapters/files/mChesterFiles.h"
#include "adapters/files/mChirPlusFiles.h"
#include "adapters/files/mCsvExport.h"
#include "adapters/files/mDataAdapters.h"
#include "adapters/files/mENoticeFiles.h"
#include "adapters/files/mEbuFiles.h"
#include "adapters/files/mEwxExport.h"
#include "adapters/files/mKmlExport.h"
#include "adapters/files/mLegbacFiles.h"
#include "adapters/files/mStatListFiles.h"
#include "adapters/files/mUkpmFiles.h"
#include "app/IFileDialogs.h"
#include "app/cImportFilters.h"
#include "app/cSettingsStore.h"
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

// Kind is the index in the Adapter variant that Invoke expects. It is kept apart from Own so that
// a replacement can be checked against the row before it is called.
struct Binding {
    std::size_t Kind = 0;
    Adapter Own; // the row's entry point; an empty function until the format is built
    Call Invoke;
};

// Callers outside this source only receive pointers to Entry; Bound stays private to the dispatch
// code.
struct Row {
    Format Entry;
    Binding Bound;
};

// Binds the table's arguments to an adapter of type F; nullopt when the
// adapter has another argument list. `entry` may be null.
template <class F, class E, class Fn> Binding Bind(E entry, Fn fn) {
    // The result has three states: nullopt means the variant holds another argument list and
    // nothing was called, while true and false come from the adapter itself.
    Call call = [fn](const Adapter& adapter, const QString& path,
                     const Options& options) -> std::optional<bool> {
        if (const F* f = std::get_if<F>(&adapter)) return fn(*f, path, options);
        return std::nullopt;
    };
    // Building an empty F gives the variant index without needing a real function, so a row with a
    // null entry still has a correct Kind and can be served by an override.
    return {Adapter(F{}).index(), entry ? Adapter(F(entry)) : Adapter(F{}), std::move(call)};
}

Binding PathOnly(PathEntry entry = nullptr) {
    return Bind<PathAdapter>(
        entry, [](const PathAdapter& f, const QString& path, const Options&) { return f(path); });
}

// The lambda captures the two char pointers, not their text, so plan and stationClass must outlive
// the table; string literals do. Import code 7, for example, calls its adapter with path, 170,
// 240, "GE06D" and "BC".
Binding Band(double low, double high, const char* plan, const char* stationClass, BandEntry entry = nullptr) {
    return Bind<BandAdapter>(entry, [=](const BandAdapter& f, const QString& path, const Options&) {
        return f(path, low, high, QString::fromLatin1(plan), QString::fromLatin1(stationClass));
    });
}

// The band and radiation set are fixed when the table is built, but TechRegUseNgr is read from the
// options of the current call. The same lifetime rule as in Band applies to radiationSet.
Binding TechReg(double low, double high, const char* radiationSet, TechRegEntry entry = nullptr) {
    return Bind<TechRegAdapter>(entry, [=](const TechRegAdapter& f, const QString& path, const Options& o) {
        return f(path, low, high, QString::fromLatin1(radiationSet), o.TechRegUseNgr);
    });
}

// Captures which member of Options to read, not its value. The table is built once, so capturing
// the value would freeze the setting for the rest of the run.
Binding Flag(bool Options::*option, FlagEntry entry = nullptr) {
    return Bind<FlagAdapter>(entry, [=](const FlagAdapter& f, const QString& path, const Options& o) {
        return f(path, o.*option);
    });
}

Binding FixedFlag(bool value, FlagEntry entry = nullptr) {
    return Bind<FlagAdapter>(
        entry, [=](const FlagAdapter& f, const QString& path, const Options&) { return f(path, value); });
}

// For a text adapter whose second argument has no source in Options; it receives a
// default-constructed QString.
Binding EmptyText(TextEntry entry = nullptr) {
    return Bind<TextAdapter>(
        entry, [](const TextAdapter& f, const QString& path, const Options&) { return f(path, QString()); });
}

// Only the export takes the administration and e-mail; the eNotice import row is bound with
// PathOnly.
Binding ENotice(ENoticeEntry entry = nullptr) {
    return Bind<ENoticeAdapter>(entry, [](const ENoticeAdapter& f, const QString& path, const Options& o) {
        return f(path, o.Administration, o.Email);
    });
}

// Two options change form on the way: the extended-data flag is passed as text, and the power unit
// index becomes a bool, so 0 (dBkW) gives false and 1 (dBW) gives true.
Binding Kml(KmlEntry entry = nullptr) {
    return Bind<KmlAdapter>(entry, [](const KmlAdapter& f, const QString& path, const Options& o) {
        return f(path, o.KmlIcon, o.KmlIconTransparency, mConvert::BoolText(o.KmlExtendedData),
                 o.PowerUnitIndex > 0);
    });
}

// The menu item of a row: its submenu, item name and index, place in the
// submenu, caption and shortcut.
std::optional<MenuPlace> Item(const char* parent, const char* name, int index, int position,
                              const char* caption, const QKeySequence& shortcut = {}) {
    // Only the caption is decoded as UTF-8; the names are Latin-1. The conversions copy the
    // characters, so the caller may pass pointers into temporaries.
    return MenuPlace{QString::fromLatin1(parent),
                     QString::fromLatin1(name),
                     index,
                     position,
                     QString::fromUtf8(caption),
                     shortcut};
}

Row MakeRow(int code, const char* title, const char* filter, const char* key, bool open, const char* adapter,
            Binding bound, std::optional<MenuPlace> menu) {
    // Positional initialisation: the values must follow the member order of Format. The three
    // false values are NeedsCountryFilter, UsesSqlConnection and AutoLaunch, which the table
    // builders switch on afterwards for the rows that need them.
    Format entry{code,
                 QString::fromLatin1(title),
                 QString::fromLatin1(filter),
                 QString::fromLatin1(key),
                 open,
                 QString::fromLatin1(adapter),
                 false,
                 false,
                 false,
                 std::move(menu)};
    return Row{std::move(entry), std::move(bound)};
}

const char* const kBrificTitle = "Specify a BRIFIC database";
const char* const kBrificFilter = "BRIFIC file (*.mdb;*.db3)|*.mdb;*.db3|All (*.*)|*.*|";
const char* const kTechRegTitle = "Specify a TechReg database";
const char* const kTechRegFilter = "TechReg database (*.accdb)|*.accdb|All (*.*)|*.*|";
// One adapter name serves all FM/TV band rows, so a single override under this name replaces the
// reader for the whole group.
const char* const kFmTv = "ImportBrificFmTvDatabase";
const char* const kTechReg = "ImportTechRegDatabase";

// Codes identify rows and are not list positions: there are gaps, such as 21 and 29, and 102
// stands between 9 and 107. The order of the statements sets the order that ImportFormats returns.
QList<Row> MakeImportRows() {
    QList<Row> rows;
    const char* const kOther = "mnuImportOther_";
    // Adds a BRIFIC row and marks it as needing a country filter. All these rows share the key
    // "BrificFile", so a database chosen for one of them is offered again for the others.
    auto brific = [&](int code, const char* adapter, Binding bound, std::optional<MenuPlace> menu) {
        rows << MakeRow(code, kBrificTitle, kBrificFilter, "BrificFile", true, adapter, std::move(bound),
                        std::move(menu));
        // Must directly follow the append, because last() is what ties the flag to the right row.
        rows.last().Entry.NeedsCountryFilter = true;
    };
    const BandEntry fmTv = &mBrificDatabase::ImportBrificFmTvDatabase;
    // Counts only rows that get a menu item, so their positions stay contiguous: code 3 gets 2,
    // code 4 has no item and takes none, and code 5 gets 3. Moving a row therefore also moves its
    // menu item.
    int brificPosition = 0;
    auto brificItem = [&](int code, const char* caption) {
        return Item("mnuImportITUBrific_", "mnuImportITUBrific", code, brificPosition++, caption);
    };
    auto techReg = [&](int code, double low, double high, const char* set, const char* band) {
        // Codes 10 to 18 become item indexes 0 to 8, in groups of three per band. Code 14 gives
        // index 4, and 4 % 3 = 1 selects "Annex &4..." at position 1. A code below 10 would index
        // before the start of the captions, and the radiation sets must keep the order In-Use,
        // An4, DTI to match them.
        const int index = code - 10;
        const char* const captions[] = {"&Commissioning...", "Annex &4...", "&RTPG..."};
        // The submenu name is the band name plus an underscore. The temporary QByteArray lives
        // until the end of this statement, long enough for Item to copy it.
        rows << MakeRow(
            code, kTechRegTitle, kTechRegFilter, "OfcomFile", true, kTechReg,
            TechReg(low, high, set, &mTechRegDatabase::ImportTechRegDatabase),
            Item(QByteArray(band).append('_').constData(), band, index, index % 3, captions[index % 3]));
    };
    rows << MakeRow(0, "Specify an ITU eNotice file", "eNotice file (*.txt)|*.txt|All (*.*)|*.*|", "eNotice",
                    true, "ImportENoticeFile", PathOnly(&mENoticeFiles::ImportENoticeFile),
                    Item("mnuImportITU_", "mnuImportITUeNotice", 0, 0, "e&Notice..."));
    // The only BRIFIC row with a reader of its own: it takes just the path, with no band or plan.
    brific(1, "ImportBrificLfMfDatabase", PathOnly(&mBrificDatabase::ImportBrificLfMfDatabase),
           brificItem(1, "GE&75 AM (LF/MF)..."));
    brific(2, kFmTv, Band(87.5, 108, "GE84", "", fmTv), brificItem(2, "GE8&4 FM..."));
    brific(3, kFmTv, Band(47, 240, "GE89", "", fmTv), brificItem(3, "GE89 ATV (VHF band II)..."));
    // Has no menu item but stays in the table, so ImportData still accepts the code.
    brific(4, kFmTv, Band(470, 962, "GE89", "", fmTv), std::nullopt);
    brific(5, kFmTv, Band(170, 240, "GE06A", "", fmTv), brificItem(5, "GE06A ATV (VHF band III)..."));
    brific(6, kFmTv, Band(470, 962, "GE06A", "", fmTv), brificItem(6, "GE06&A ATV (UHF)..."));
    // Shares band and plan with code 8; only the station class, "BC" here and "BT" there,
    // separates DAB from DTV.
    brific(7, kFmTv, Band(170, 240, "GE06D", "BC", fmTv), brificItem(7, "GE06D DA&B..."));
    brific(8, kFmTv, Band(170, 240, "GE06D", "BT", fmTv), brificItem(8, "GE06D DTV (VHF band III)..."));
    // The upper limit is 862 MHz here, while the GE06A row for UHF goes up to 962 MHz.
    brific(9, kFmTv, Band(470, 862, "GE06D", "BT", fmTv), brificItem(9, "GE06&D DTV (UHF)..."));
    brific(102, kFmTv, Band(87.5, 108, "NTFD_RR", "", fmTv), brificItem(102, "Notified FM..."));
    brific(107, kFmTv, Band(170, 240, "NTFD_RR", "BC", fmTv), brificItem(107, "Notified DAB..."));
    brific(108, kFmTv, Band(170, 240, "NTFD_RR", "BT", fmTv),
           brificItem(108, "Notified DTV (VHF Band III)..."));
    brific(109, kFmTv, Band(470, 862, "NTFD_RR", "BT", fmTv), brificItem(109, "Notified DTV (UHF)..."));
    // Limits are in MHz for AM as well, so 0.5265 to 1.6065 means 526.5 to 1606.5 kHz.
    techReg(10, 0.5265, 1.6065, "In-Use", "mnuImportOfcomTechRegAM");
    techReg(11, 0.5265, 1.6065, "An4", "mnuImportOfcomTechRegAM");
    techReg(12, 0.5265, 1.6065, "DTI", "mnuImportOfcomTechRegAM");
    techReg(13, 87.5, 108, "In-Use", "mnuImportOfcomTechRegFM");
    techReg(14, 87.5, 108, "An4", "mnuImportOfcomTechRegFM");
    techReg(15, 87.5, 108, "DTI", "mnuImportOfcomTechRegFM");
    techReg(16, 170, 240, "In-Use", "mnuImportOfcomTechRegDAB");
    techReg(17, 170, 240, "An4", "mnuImportOfcomTechRegDAB");
    techReg(18, 170, 240, "DTI", "mnuImportOfcomTechRegDAB");
    // The item index goes on from the TechReg rows, which use 0 to 8, although the item name and
    // submenu differ.
    rows << MakeRow(19, "Specify a SBS database", "SBS database (*.accdb)|*.accdb|All (*.*)|*.*|", "SbsFile",
                    true, "ImportSbsDatabase", PathOnly(&mSbsDatabase::ImportSbsDatabase),
                    Item("mnuImportOfcom_", "mnuImportOfcomSBS", 9, 1, "&SBS database..."));
    // The key "StatListFile" is also used by the StatList export, so import and export remember
    // the same file.
    rows << MakeRow(20, "Specify a StatList File", "StatList file (*.stn)|*.stn|All (*.*)|*.*|",
                    "StatListFile", true, "ImportStatListFile",
                    Flag(&Options::StatListCleanupSiteName, &mStatListFiles::ImportStatListFile),
                    Item("mnuImportOfcom_", "mnuImportOfcomStatList", 10, 2, "Stat&List file..."));
    rows << MakeRow(22, "Specify a CEPT T-DAB file", "CEPT T-DAB file (*.dab)|*.dab|All (*.*)|*.*|",
                    "WiesbadenFile", true, "ImportWiesbaden95File",
                    PathOnly(&mCeptFiles::ImportWiesbaden95File),
                    Item("mnuImportOtherCEPT_", "mnuImportOtherCEPT", 2, 0, "ASCII 97 T-&DAB..."));
    // The import and the export of this format follow the same CeptCommentsPattern option.
    rows << MakeRow(23, "Specify a CEPT DVB-T file", "CEPT DVB-T file (*.tvd)|*.tvd|All (*.*)|*.*|",
                    "ChesterFile", true, "ImportChester97File",
                    Flag(&Options::CeptCommentsPattern, &mChesterFiles::ImportChester97File),
                    Item("mnuImportOtherCEPT_", "mnuImportOtherCEPT", 3, 1, "Chester 97 DVB-&T..."));
    rows << MakeRow(24, "Specify an EBU BC file", "EBU binary file (*.bin)|*.bin|All (*.*)|*.*|", "EbubcFile",
                    true, "ImportEbuBinaryFile", PathOnly(&mEbuFiles::ImportEbuBinaryFile),
                    Item("mnuImportOtherEBU_", "mnuImportOtherEBU", 4, 0, "binary file..."));
    rows << MakeRow(25, "Specify an EBU BC file", "EBU ASCII file (*.txt)|*.txt|All (*.*)|*.*|",
                    "EbubcV2File", true, "ImportEbuAsciiFile", PathOnly(&mEbuFiles::ImportEbuAsciiFile),
                    Item("mnuImportOtherEBU_", "mnuImportOtherEBU", 5, 1, "ASCII file..."));
    rows << MakeRow(26, "Specify a LEGBAC ASCII file", "LEGBAC file (*.asc;*.txt)|*.asc;*.txt|All (*.*)|*.*|",
                    "LegbacFile", true, "ImportLegbacFile", PathOnly(&mLegbacFiles::ImportLegbacFile),
                    Item(kOther, "mnuImportOtherLEGBAC", 6, 3, "&LEGBAC ASCII file..."));
    rows << MakeRow(27, "Specify a LS Telcom CHIRplus_BC ASCII file",
                    "CHIRplus_BC ASCII file (*.asc;*.txt)|*.asc;*.txt|All (*.*)|*.*|", "ChirPlusFile", true,
                    "ImportChirPlusFile", PathOnly(&mChirPlusFiles::ImportChirPlusFile),
                    Item(kOther, "mnuImportOtherChirPlusASCII", 7, 4, "&LS Telcom CHIRPlus_BC ASCII..."));
    // The reader takes a flag, but no option controls it: it is called with false.
    rows << MakeRow(28, "Specify a UK Planning Model file", "UKPM file (*.tvd)|*.tvd|All (*.*)|*.*|",
                    "UKPMFile", true, "ImportUkpmFile", FixedFlag(false, &mUkpmFiles::ImportUkpmFile),
                    Item(kOther, "mnuImportOtherUKPM", 8, 5, "&UK Planning Model..."));
    rows << MakeRow(30, "Specify an ATDI database", "ATDI database (*.mdb;*.db3)|*.mdb;*.db3|All (*.*)|*.*|",
                    "AtdiMdbFile", true, "ImportAtdiDatabase", PathOnly(&mAtdiDatabase::ImportAtdiDatabase),
                    Item("mnuImportOtherATDI_", "mnuImportOtherATDI", 0, 0, "&Access file (Station2)..."));
    // Uses the same reader as code 30, so an override of "ImportAtdiDatabase" affects both rows.
    rows << MakeRow(99, "", "", "", true, "ImportAtdiDatabase", PathOnly(&mAtdiDatabase::ImportAtdiDatabase),
                    Item("mnuImportOtherATDI_", "mnuImportOtherATDI", 99, 1, "&SQL database (Station2)"));
    // Makes ImportData pass the configured connection string as the adapter's first argument and
    // refuse to start while none is set.
    rows.last().Entry.UsesSqlConnection = true;
    return rows;
}

// Export codes are a separate number range: code 20 is the SBS import in the other table and the
// ATDI SQL export here. A code only has meaning together with its table.
QList<Row> MakeExportRows() {
    QList<Row> rows;
    const char* const kOther = "mnuExportOther_";
    const char* const kAtdi = "mnuExportOtherATDI_";
    rows << MakeRow(0, "Specify an ITU eNotice file", "eNotice file (*.txt)|*.txt|All (*.*)|*.*|", "eNotice",
                    false, "ExportENoticeFile", ENotice(&mENoticeFiles::ExportENoticeFile),
                    Item("mnuExportITU_", "mnuExportITU", 0, 0, "&eNotice..."));
    // Exports with the open flag set to true show an open dialog instead of a save dialog, so the
    // user picks the target database as for an import. The TechReg export and the ATDI Access
    // export do the same.
    rows << MakeRow(1, "Specify an ITU GE84PLN database",
                    "GE84PLN database file (*.mdb)|*.mdb|All (*.*)|*.*|", "Ge84PlnFile", true,
                    "ExportGe84PlnDatabase", PathOnly(&mGe84PlnExport::ExportGe84PlnDatabase),
                    Item("mnuExportITU_", "mnuExportITU", 1, 1, "&GE84PLN (test table)..."));
    rows << MakeRow(10, "Specify a StatList File", "StatList file (*.stn)|*.stn|All (*.*)|*.*|",
                    "StatListFile", false, "ExportStatListFile",
                    EmptyText(&mStatListFiles::ExportStatListFile),
                    Item("mnuExportOfcom_", "mnuExportOfcom", 0, 0, "&StatList file..."));
    rows << MakeRow(11, kTechRegTitle, kTechRegFilter, "OfcomFile", true, "ExportTechRegDatabase",
                    PathOnly(&mTechRegDatabase::ExportTechRegDatabase),
                    Item("mnuExportOfcom_", "mnuExportOfcom", 1, 1, "&TechReg database..."));
    // Whether the tables are cleared is read from AtdiClearTables at the time of the export, for
    // this row and for the Access file row below.
    rows << MakeRow(20, "", "", "", true, "ExportAtdiDatabase",
                    Flag(&Options::AtdiClearTables, &mAtdiDatabase::ExportAtdiDatabase),
                    Item(kAtdi, "mnuExportOtherATDI", 0, 0, "&SQL database (Station2)"));
    rows.last().Entry.UsesSqlConnection = true;
    rows << MakeRow(21, "Specify an ATDI database", "ATDI database (*.mdb;*.db3)|*.mdb;*.db3|All (*.*)|*.*|",
                    "AtdiMdbFile", true, "ExportAtdiDatabase",
                    Flag(&Options::AtdiClearTables, &mAtdiDatabase::ExportAtdiDatabase),
                    Item(kAtdi, "mnuExportOtherATDI", 1, 1, "&Access file (Station2)..."));
    rows << MakeRow(22, "Specify a CSV file", "CSV file (*.csv)|*.csv|All (*.*)|*.*|", "CsvFile", false,
                    "ExportCsvFile", PathOnly(&mCsvExport::ExportCsvFile),
                    Item(kOther, "mnuExportOtherExcel", 2, 1, "&Excel CSV file (view)...",
                         QKeySequence(Qt::CTRL | Qt::Key_E)));
    // Only permits launching; the file is opened when the user's AutoLaunch option is also on and
    // the writer returned true.
    rows.last().Entry.AutoLaunch = true;
    rows << MakeRow(23, "Specify a Google Earth file", "Google Earth file (*.kml)|*.kml|All (*.*)|*.*|",
                    "KmlFile", false, "ExportKmlFile", Kml(&mKmlExport::ExportKmlFile),
                    Item(kOther, "mnuExportOtherGoogle", 3, 2, "&Google Earth/Fusion KML file...",
                         QKeySequence(Qt::CTRL | Qt::Key_K)));
    rows.last().Entry.AutoLaunch = true;
    // The second filter pair has no name before its parenthesis; QtFilter turns it into a bare
    // "(*.txt)" entry.
    rows << MakeRow(24, "Specify a LEGBAC ASCII file",
                    "LEGBAC file (*.asc)|*.asc|(*.txt)|*.txt|All (*.*)|*.*|", "LegbacFile", false,
                    "ExportLegbacFile", PathOnly(&mLegbacFiles::ExportLegbacFile),
                    Item(kOther, "mnuExportOtherLegbac", 4, 3, "&LEGBAC ASCII file..."));
    rows << MakeRow(25, "Specify an EBU BC binary file", "EBU file (*.bin)|*.bin|All (*.*)|*.*|", "EbubcFile",
                    false, "ExportEbuBinaryFile", PathOnly(&mEbuFiles::ExportEbuBinaryFile),
                    Item(kOther, "mnuExportOtherEBU", 5, 4, "&EBU binary file..."));
    // Listed after the general formats but shown in the ATDI submenu, at position 2 behind the SQL
    // and Access items.
    rows << MakeRow(26, "Specify an ATDI EWX file", "EWX file (*.ewx)|*.ewx|All (*.*)|*.*|", "AtdiEwxFile",
                    false, "ExportAtdiEwxFile", PathOnly(&mEwxExport::ExportAtdiEwxFile),
                    Item(kAtdi, "mnuExportOtherATDI", 6, 2, "&EWX file..."));
    rows << MakeRow(27, "Specify a CEPT DVB-T file", "CEPT DVB-T file (*.tvd)|*.tvd|All (*.*)|*.*|",
                    "ChesterFile", false, "ExportChester97File",
                    Flag(&Options::CeptCommentsPattern, &mChesterFiles::ExportChester97File),
                    Item(kOther, "mnuExportOtherCEPT", 7, 5, "Chester 97 DVB-&T..."));
    return rows;
}

// The local static is built on the first call and not changed afterwards. Pointers to its rows,
// which Find and Entries hand out, stay valid for as long as the program runs.
const QList<Row>& ImportRows() {
    static const QList<Row> rows = MakeImportRows();
    return rows;
}

const QList<Row>& ExportRows() {
    static const QList<Row> rows = MakeExportRows();
    return rows;
}

// A linear search in which the first match wins, so a second row with the same code in one table
// would never be reached.
const Row* Find(const QList<Row>& rows, int code) {
    for (const Row& row : rows)
        if (row.Entry.Code == code) return &row;
    return nullptr;
}

// Keyed by entry-point name and consulted for both tables. There is no lock, so changes must not
// run at the same time as a lookup or a dispatch.
QHash<QString, Adapter>& Overrides() {
    static QHash<QString, Adapter> overrides;
    return overrides;
}

// The entry point in force: a stand-in of the row's argument list, else the
// row's own function; nullptr when there is neither.
const Adapter* EntryPoint(const Row* row) {
    if (!row) return nullptr;
    auto it = Overrides().constFind(row->Entry.Adapter);
    if (it != Overrides().constEnd()) return it->index() == row->Bound.Kind ? &*it : nullptr;
    // Own always holds some alternative of the variant, so presence is tested on the std::function
    // inside it, which is false when empty.
    const bool present = std::visit([](const auto& f) { return bool(f); }, row->Bound.Own);
    return present ? &row->Bound.Own : nullptr;
}

bool IsAvailable(const Row* row) {
    return EntryPoint(row) != nullptr;
}

// Shows the row's dialog; nullopt when cancelled. Rows without a filter
// show none and give an empty name.
std::optional<QString> AskForFile(const Row* row, const QHash<QString, QString>& files, bool open) {
    // The empty name is a value, not nullopt, so callers carry on as if a file had been chosen;
    // only a cancelled dialog stops them.
    if (!row || row->Entry.Filter.isEmpty()) return QString();
    // value() gives an empty string for a key that is not stored yet and does not add it to the
    // map.
    const QString remembered = files.value(row->Entry.FileKey);
    const QString filter = QtFilter(row->Entry.Filter);
    return open ? OpenFileDialogAt(row->Entry.Title, remembered, filter)
                : SaveFileDialogAt(row->Entry.Title, remembered, filter);
}

// Stores the remembered file and calls the adapter; nullopt when the row
// has no entry point.
std::optional<bool> RunAdapter(const Row* row, const QString& path, QHash<QString, QString>& files,
                               const Options& options) {
    if (!row) return std::nullopt;
    // Stored before the adapter is looked up or called, so the choice is remembered even when the
    // format has no entry point or the adapter throws.
    if (!row->Entry.FileKey.isEmpty()) files[row->Entry.FileKey] = path;
    const Adapter* entry = EntryPoint(row);
    if (!entry) return std::nullopt;
    // EntryPoint has already matched the variant index with Kind, so the type test inside Invoke
    // succeeds and the result is the adapter's own answer.
    return row->Bound.Invoke(*entry, path, options);
}

} // namespace

// A second override under the same name replaces the first. It applies from the next lookup on,
// since the tables themselves are not touched.
void OverrideAdapter(const QString& name, Adapter adapter) {
    Overrides().insert(name, std::move(adapter));
}
void RemoveAdapterOverride(const QString& name) {
    Overrides().remove(name);
}
void ClearAdapterOverrides() {
    Overrides().clear();
}

namespace {
// The pointers refer to the rows of the list passed in, so that list must outlive the result; the
// static tables do, a temporary would not.
QList<const Format*> Entries(const QList<Row>& rows) {
    QList<const Format*> entries;
    for (const Row& row : rows)
        entries << &row.Entry;
    return entries;
}
} // namespace

QList<const Format*> ImportFormats() {
    return Entries(ImportRows());
}
QList<const Format*> ExportFormats() {
    return Entries(ExportRows());
}

const Format* ImportFormat(int code) {
    const Row* row = Find(ImportRows(), code);
    return row ? &row->Entry : nullptr;
}

const Format* ExportFormat(int code) {
    const Row* row = Find(ExportRows(), code);
    return row ? &row->Entry : nullptr;
}

// Evaluated afresh on each call, so the answer follows overrides being added or removed.
bool IsImportFormatAvailable(int code) {
    return IsAvailable(Find(ImportRows(), code));
}
bool IsExportFormatAvailable(int code) {
    return IsAvailable(Find(ExportRows(), code));
}

// Example: "BRIFIC file (*.mdb;*.db3)|*.mdb;*.db3|All (*.*)|*.*|" splits into five parts, the last
// one empty. The pairs at 0 and 2 give "BRIFIC file (*.mdb *.db3);;All (*.*)".
QString QtFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    // Steps over name and pattern pairs; the i + 1 test drops the single empty part left by the
    // closing bar.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty()) continue;
        QString name = parts[i];
        // Cuts at the last parenthesis, so earlier ones stay in the name. The patterns shown in
        // the name are discarded and rebuilt from the second part, which is what Qt filters by.
        const qsizetype open = name.lastIndexOf(u'(');
        if (open >= 0) name = name.left(open).trimmed();
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        entries << (name.isEmpty() ? QString() : name + u' ') + u'(' + patterns + u')';
    }
    return entries.join(QStringLiteral(";;"));
}

bool SqlConnectionConfigured(const QString& connection) {
    // A connection of blanks only counts as not set, and surrounding blanks do not hide a match
    // with the default.
    const QString text = connection.trimmed();
    return !text.isEmpty() && text != cSettingsStore::DefaultAtdiSqlConnection();
}

QString NoSqlConnectionText() {
    return QStringLiteral("No SQL connection is configured: set one under Settings > File options > ATDI > "
                          "SQL database connection");
}

QString OpenFailureText(const QString& path) {
    return QStringLiteral("Cannot open '") + path + QStringLiteral("' with its default program");
}

void ImportData(int code, IDispatchWindow& window, QHash<QString, QString>& files, const Options& options,
                cImportFilters& filters) {
    const Row* row = Find(ImportRows(), code);
    // The checks up to the SQL test return before the window is touched, so they need no
    // EndLongOperation. The country filter is requested first, and the distance filter is not
    // prepared if it is refused.
    if (row && row->Entry.NeedsCountryFilter && !filters.RequireCountryFilter()) return;
    if (!filters.PrepareDistanceFilter()) return;

    if (row && row->Entry.UsesSqlConnection && !SqlConnectionConfigured(options.AtdiSqlConnection)) {
        MainServices().SetStatusText(NoSqlConnectionText());
        return;
    }

    bool failed = false;
    try {
        const std::optional<QString> chosen = AskForFile(row, files, true);
        if (chosen) {
            // For a connection row the dialog result is just an empty name, and the adapter
            // receives the connection string in its place.
            const QString path = row && row->Entry.UsesSqlConnection ? options.AtdiSqlConnection : *chosen;
            // Must come before the adapter runs: it also empties the error and report buffers,
            // which EndLongOperation later copies into the panes. Clearing later would lose the
            // messages of this import.
            window.ClearPanes();
            window.BeginLongOperation();
            // Only the first file names the document; later imports keep the caption. The dialog
            // result is passed rather than path, so a connection string does not reach the
            // caption.
            if (g_Filename.isEmpty()) window.SetCaption(*chosen);
            MainServices().SetStatusText(QStringLiteral("Importing data"));
            MainServices().DoEvents();
            RunAdapter(row, path, files, options);
        }
    } catch (...) {
        failed = true;
        // current_exception() refers to the caught exception only while this handler is active, so
        // the description has to be made here.
        MainServices().SetStatusText(mDataAdapters::FailureDescription(std::current_exception()));
    }
    // Also runs after a cancelled dialog; only an exception skips it.
    if (!failed) window.ClearSelectionAndUpdateCounts();
    // Reached after a cancelled dialog too, when BeginLongOperation was not called, so
    // implementations of IDispatchWindow must accept an end without a begin.
    window.EndLongOperation();
}

void ExportData(int code, IDispatchWindow& window, QHash<QString, QString>& files, const Options& options) {
    // Tested before the records are validated and before any dialog, so the user is not questioned
    // about an export that cannot start.
    if (const Row* sql = Find(ExportRows(), code);
        sql && sql->Entry.UsesSqlConnection && !SqlConnectionConfigured(options.AtdiSqlConnection)) {
        MainServices().SetStatusText(NoSqlConnectionText());
        return;
    }
    long failure = 0;
    try {
        bool go = true;
        for (const cBCStation* station : window.CheckedStations()) {
            // Null entries are skipped. The loop ends at the first invalid record, so the question
            // appears once at most, and the answer decides about the whole export, not about that
            // record.
            if (station && !station->Validate(true)) {
                go = UserInterface().MessageBox(
                         QStringLiteral("Some records are invalid, continue with export"),
                         IUserInterface::Buttons::OkCancel,
                         IUserInterface::Icon::Question) == IUserInterface::Answer::Ok;
                break;
            }
        }
        const Row* row = Find(ExportRows(), code);
        // Declining the question yields the same empty optional as cancelling the dialog, so both
        // skip the export below. A missing row passes true only to keep the pointer from being
        // read; AskForFile returns before using it.
        const std::optional<QString> chosen =
            go ? AskForFile(row, files, !row || row->Entry.OpenDialog) : std::optional<QString>();
        if (chosen) {
            const QString path = row && row->Entry.UsesSqlConnection ? options.AtdiSqlConnection : *chosen;
            window.ClearPanes();
            window.BeginLongOperation();
            MainServices().SetStatusText(QStringLiteral("Exporting data"));
            MainServices().DoEvents();
            const std::optional<bool> written = RunAdapter(row, path, files, options);
            // The tests run from left to right and the launch comes last, so nothing is opened
            // unless the row allows it, the writer returned true and the option is on. A missing
            // adapter gives nullopt, which counts as not written. A failed launch only changes the
            // status text.
            if (row && row->Entry.AutoLaunch && written.value_or(false) && options.AutoLaunch &&
                !UserInterface().OpenWithDefaultProgram(path))
                MainServices().SetStatusText(OpenFailureText(path));
        }
    } catch (const AppError& error) {
        failure = error.Number();
        // Number 70 is left out of the status text because it gets the "File locked" box below
        // instead.
        if (failure != 70) MainServices().SetStatusText(error.Description());
    } catch (...) {
        // failure stays 0 on this path, so other exceptions show up in the status text only.
        MainServices().SetStatusText(mDataAdapters::FailureDescription(std::current_exception()));
    }
    // Shown before EndLongOperation, so the window is still in its long-operation state while the
    // box is open.
    if (failure == 70)
        UserInterface().MessageBox(QStringLiteral("File locked"), IUserInterface::Buttons::Ok,
                                   IUserInterface::Icon::Information);
    // As in ImportData, this also runs when the user declined or cancelled and no long operation
    // had begun.
    window.EndLongOperation();
}

} // namespace mDispatch
