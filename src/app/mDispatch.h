#pragma once

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

class cBCStation;
class cImportFilters;

// The import and export dispatch tables of the File > Import and File >
// Export menus: per format code the dialog, the remembered file, the menu
// item and the adapter with its arguments, and the two dispatch routines. A
// format without an entry point is not available (its menu item is
// disabled).
namespace mDispatch {

// Adapter entry points by argument list; the first argument is the chosen
// path (or a connection string). Frequencies are in MHz, low limit first.
// A row holds its entry point as a plain function, so the compiler checks
// the argument list the row calls it with.
using PathEntry = bool (*)(const QString& path);
using FlagEntry = bool (*)(const QString& path, bool option);
using TextEntry = bool (*)(const QString& path, const QString& text);
using BandEntry = bool (*)(const QString& path, double lowMHz, double highMHz, const QString& plan,
                           const QString& stationClass);
using TechRegEntry = bool (*)(const QString& path, double lowMHz, double highMHz, const QString& radiationSet,
                              bool useNgr);
using ENoticeEntry = bool (*)(const QString& path, const QString& administration, const QString& email);
using KmlEntry = bool (*)(const QString& path, const QString& icon, qint32 transparency,
                          const QString& extendedData, bool powerInDbw);

// The same argument lists as callables, for stand-ins.
using PathAdapter = std::function<bool(const QString& path)>;
using FlagAdapter = std::function<bool(const QString& path, bool option)>;
using TextAdapter = std::function<bool(const QString& path, const QString& text)>;
using BandAdapter = std::function<bool(const QString& path, double lowMHz, double highMHz,
                                       const QString& plan, const QString& stationClass)>;
using TechRegAdapter = std::function<bool(const QString& path, double lowMHz, double highMHz,
                                          const QString& radiationSet, bool useNgr)>;
using ENoticeAdapter =
    std::function<bool(const QString& path, const QString& administration, const QString& email)>;
using KmlAdapter = std::function<bool(const QString& path, const QString& icon, qint32 transparency,
                                      const QString& extendedData, bool powerInDbw)>;
using Adapter = std::variant<PathAdapter, FlagAdapter, TextAdapter, BandAdapter, TechRegAdapter,
                             ENoticeAdapter, KmlAdapter>;

// Stands in for the entry point `name` (e.g. "ImportBrificFmTvDatabase") of
// every row that names it, in place of the row's own function. For tests.
void OverrideAdapter(const QString& name, Adapter adapter);
void RemoveAdapterOverride(const QString& name);
void ClearAdapterOverrides();

// Where a row's command sits in the File menu.
struct MenuPlace {
    QString Parent;   // name of the submenu that holds the item
    QString Name;     // item name, shared by the items of one control array
    int Index = -1;   // the item's index in its control array
    int Position = 0; // place among the entries of Parent, from 0
    QString Caption;
    QKeySequence Shortcut;
};

// One row of a table.
struct Format {
    int Code = 0;
    QString Title;   // dialog title; empty: no dialog
    QString Filter;  // "Name (*.ext)|*.ext|All (*.*)|*.*|"; empty: no dialog
    QString FileKey; // "Files" key of the remembered file; empty: none
    bool OpenDialog = true;
    QString Adapter; // entry-point name
    // Imports: a BRIFIC database, read only with a country filter.
    bool NeedsCountryFilter = false;
    // The adapter gets the ATDI SQL connection string instead of a path.
    bool UsesSqlConnection = false;
    // Exports: the written file is opened when auto-launch is on.
    bool AutoLaunch = false;
    // The menu item; no value for a code that no item calls.
    std::optional<MenuPlace> Menu;
};

// Every row, in table order.
QList<const Format*> ImportFormats();
QList<const Format*> ExportFormats();

// The rows; nullptr for a code not in the table.
const Format* ImportFormat(int code);
const Format* ExportFormat(int code);
// True when the code is in the table and has an entry point: its own
// function or a stand-in with the argument list the row calls it with.
bool IsImportFormatAvailable(int code);
bool IsExportFormatAvailable(int code);

// "Name (*.a;*.b)|*.a;*.b|All (*.*)|*.*|" as a Qt dialog filter
// "Name (*.a *.b);;All (*.*)".
QString QtFilter(const QString& filter);

// Option check marks and settings read at the moment of the call.
struct Options {
    bool TechRegUseNgr = false;           // mnuTechRegUseNGR
    bool StatListCleanupSiteName = false; // mnuStatListCleanupSiteName
    bool CeptCommentsPattern = false;     // mnuCEPTCommentsPattern
    bool AtdiClearTables = false;         // mnuATDIClearTables
    bool KmlExtendedData = false;         // mnuKMLExtendedData
    bool AutoLaunch = false;              // mnuAutoLaunch
    qint32 PowerUnitIndex = 0;            // 0 dBkW, 1 dBW
    QString AtdiSqlConnection;
    QString Administration;
    QString Email;
    QString KmlIcon;
    qint32 KmlIconTransparency = 255;
};

// What belongs to the main window.
class IDispatchWindow {
public:
    virtual ~IDispatchWindow() = default;
    // Empties the "Errors" and "Report" panes and then the error and report buffers.
    virtual void ClearPanes() = 0;
    // Hourglass pointer, list sorting off.
    virtual void BeginLongOperation() = 0;
    // Copies the buffers into the panes, turns sorting on, normal pointer.
    virtual void EndLongOperation() = 0;
    // Sets g_Filename and the caption from the path.
    virtual void SetCaption(const QString& path) = 0;
    // Clears the row selection of the whole list and updates panels 2 to 4.
    virtual void ClearSelectionAndUpdateCounts() = 0;
    // The records of the rows that carry a check mark, in list order.
    virtual QList<const cBCStation*> CheckedStations() const = 0;
};

// True when the ATDI SQL connection is set: neither empty nor the stored
// default. The SQL import and export otherwise stop with NoSqlConnectionText.
bool SqlConnectionConfigured(const QString& connection);
QString NoSqlConnectionText();

// The status text when a file or page cannot be opened with its default
// program: "Cannot open '<path>' with its default program".
QString OpenFailureText(const QString& path);

// File > Import: the dialog of the code, the window's preparation, the
// reader, the closing steps. `files` holds the remembered files by "Files"
// key. BRIFIC codes insist on a country filter and every reader waits for
// the distance filter to be usable; either refusal cancels the import.
void ImportData(int code, IDispatchWindow& window, QHash<QString, QString>& files, const Options& options,
                cImportFilters& filters);

// File > Export: validation of the checked records, the dialog, the writer,
// auto-launch of CSV and KML, the closing steps. An existing target is left
// to the writer, which replaces it whole.
void ExportData(int code, IDispatchWindow& window, QHash<QString, QString>& files, const Options& options);

} // namespace mDispatch
