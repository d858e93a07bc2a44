/*
 * Describes the window's menus as one flat, ordered table. Small builder functions fill the fields
 * that matter for each kind of entry and give the rest neutral values. The tree is expressed by
 * names: a row's parent text must equal the key of a menu or popup listed earlier. MenuTable
 * builds the rows on its first call and hands out the same table afterwards, while EntryKey makes
 * the text by which a row, or a parent that belongs to an array, is addressed.
 */
#include "app/mMenus.h"

namespace mMenus {

namespace {

// The empty key sequence stands for "no shortcut". It is a namespace-scope object that MakeTable
// reads, so the table should first be asked for when static initialisation is over, for example
// from main onward.
const QKeySequence kNone;

// A menu with an empty parent belongs in the menu bar. The index is needed only if several menus
// share one name: the two mnuFilterList menus have 0 and 1, and their items name them as
// "mnuFilterList(0)" and "mnuFilterList(1)". A hidden menu has to pass -1 for the index to reach
// the last argument.
Entry Menu(const char* parent, const char* name, const char* caption, int index = -1, bool visible = true) {
    // The values follow the order of the fields in Entry, as in the other builders. A field added
    // to or moved within Entry means changing each of these lists. The text fields are plain
    // pointers that own nothing, so names and captions must outlive the table, which string
    // literals do.
    return {Kind::Menu, parent, name, caption, index, kNone, visible, false};
}
// A popup has an empty parent just like a top-level menu, so only its kind keeps it out of the
// menu bar. Code that looks for top-level menus must therefore test the kind as well as the
// parent.
Entry Popup(const char* name, const char* caption) {
    return {Kind::Popup, "", name, caption, -1, kNone, true, false};
}
// Items that share a name form an array and are told apart by index, so one handler name can serve
// them all. In mnuHideRecords, index 0 is "un&checked" with F2, 1 is "&duplicates" with F3 and 2
// is "&unique" with F4. The visible flag comes last, so a hidden item must also spell out its
// index and shortcut, as mnuCreateUUID does with -1, kNone, false.
Entry Item(const char* parent, const char* name, const char* caption, int index = -1,
           const QKeySequence& shortcut = kNone, bool visible = true) {
    return {Kind::Item, parent, name, caption, index, shortcut, visible, false};
}
// The two flags are easy to swap: the first is the initial mark, the second the visibility.
// mnuPatternShowGraphical passes false, false and is thus unmarked and hidden, while
// mnuPatternInterpolation passes only true and is marked and visible. No index can be given, so a
// check item's key is its bare name.
Entry Check(const char* parent, const char* name, const char* caption, bool checked, bool visible = true) {
    return {Kind::Check, parent, name, caption, -1, kNone, visible, checked};
}
// The index has no default because the items of a group share one name and only the index
// separates them. In this table each group counts up from 0 in the order shown, for example
// mnuPowerUnitsValue with 0 for "dB&kW" and 1 for "dB&W".
Entry Choice(const char* parent, const char* name, const char* caption, int index) {
    // The mark is fixed at false, so the table does not say which choice of a group is current.
    // That has to be set after the menus are built.
    return {Kind::Choice, parent, name, caption, index, kNone, true, false};
}
// Only the kind, the parent and the place in the table matter here. The name is empty, so
// separators under the same or different menus share one key and cannot be looked up by it.
Entry Separator(const char* parent) {
    return {Kind::Separator, parent, "", "", -1, kNone, true, false};
}

// Row order is display order within a parent, so moving a row moves its entry on screen. A row may
// go anywhere below its parent's row, since the parent is found by name and not by nesting.
// Renaming a menu means changing the parent text in each of its entries too. Renaming an entry
// changes its key, so whatever looks it up by that key must follow.
std::vector<Entry> MakeTable() {
    // Shortens the Ctrl combinations: key(Qt::Key_N) gives Ctrl+N. Function keys carry no modifier
    // and are therefore written as a plain QKeySequence. The shortcuts in the table are all
    // different, and a new one should stay so, because Qt treats a shortcut claimed twice in one
    // window as ambiguous and triggers neither action normally.
    const auto key = [](Qt::Key k) { return QKeySequence(Qt::CTRL | k); };
    // In the captions "&" marks the letter that Qt underlines as the access key. An index of 0 is
    // not the same as no index: mnuOpen is the only row of its name but has index 0, so its key is
    // "mnuOpen(0)", while mnuSave has none and keeps the key "mnuSave". Hiding is noted on the row
    // itself and is not copied to its entries: mnuFrequency is hidden, yet its five choices are
    // still flagged visible. Some menus have no rows of their own below them, such as
    // mnuOpenRecent.
    return {
        // File
        Menu("", "mnuFile", "&File"),
        Item("mnuFile", "new", "&New", -1, key(Qt::Key_N)),
        Item("mnuFile", "mnuOpen", "&Open...", 0, key(Qt::Key_O)),
        Menu("mnuFile", "mnuOpenRecent", "&Open recent"),
        Item("mnuFile", "mnuMerge", "&Merge..."),
        Item("mnuFile", "mnuSave", "&Save..."),
        Separator("mnuFile"),
        Menu("mnuFile", "mnuImport_", "&Import"),
        Menu("mnuImport_", "mnuImportITU_", "&ITU"),
        Menu("mnuImportITU_", "mnuImportITUBrific_", "&BRIFIC"),
        Menu("mnuImport_", "mnuImportOfcom_", "&Ofcom"),
        Menu("mnuImportOfcom_", "mnuImportOfcomTechReg_", "&TechReg"),
        Menu("mnuImportOfcomTechReg_", "mnuImportOfcomTechRegAM_", "&AM"),
        Menu("mnuImportOfcomTechReg_", "mnuImportOfcomTechRegFM_", "&FM"),
        Menu("mnuImportOfcomTechReg_", "mnuImportOfcomTechRegDAB_", "&DAB"),
        Menu("mnuImport_", "mnuImportOther_", "&Other"),
        Menu("mnuImportOther_", "mnuImportOtherATDI_", "&ATDI"),
        Menu("mnuImportOther_", "mnuImportOtherCEPT_", "&CEPT"),
        Menu("mnuImportOther_", "mnuImportOtherEBU_", "&EBU"),
        Menu("mnuFile", "mnuExport_", "&Export"),
        Menu("mnuExport_", "mnuExportITU_", "&ITU"),
        Menu("mnuExport_", "mnuExportOfcom_", "&Ofcom"),
        Menu("mnuExport_", "mnuExportOther_", "&Other"),
        Menu("mnuExportOther_", "mnuExportOtherATDI_", "&ATDI"),
        Separator("mnuFile"),
        Item("mnuFile", "mnuQuit", "&Quit", -1, key(Qt::Key_Q)),

        // Tools
        Menu("", "mnuTools", "&Tools"),
        Menu("mnuTools", "mnuHide_", "&Hide"),
        Item("mnuHide_", "mnuHideRecords", "un&checked", 0, QKeySequence(Qt::Key_F2)),
        Item("mnuHide_", "mnuHideRecords", "&duplicates", 1, QKeySequence(Qt::Key_F3)),
        Item("mnuHide_", "mnuHideRecords", "&unique", 2, QKeySequence(Qt::Key_F4)),
        Item("mnuTools", "mnuRevealRecords", "&Reveal all", -1, QKeySequence(Qt::Key_F5)),
        Menu("mnuTools", "mnuDelete_", "&Delete"),
        Item("mnuDelete_", "mnuDeleteRecords", "&marked", 0),
        Item("mnuDelete_", "mnuDeleteRecords", "un&checked", 1),
        Menu("mnuTools", "mnuFind_", "&Find"),
        Item("mnuFind_", "mnuFindBy", "by &site name...", 0, key(Qt::Key_F)),
        Item("mnuFind_", "mnuFindBy", "by &list index...", 1, key(Qt::Key_G)),
        Item("mnuTools", "mnuCreateUUID", "Create UUID list in clipboard...", -1, kNone, false),
        Separator("mnuTools"),
        Item("mnuTools", "mnuLEGBAC", "&Aeronautical assessment...", -1, QKeySequence(Qt::Key_F6)),

        // Macros
        Menu("", "mnuMacros", "&Macros"),
        Menu("mnuMacros", "mnuFilter_", "&Filter"),
        Menu("mnuFilter_", "mnuFilterList", "&BRIFIC", 0),
        Item("mnuFilterList(0)", "mnuFilterListBRIFIC",
             "select GE84/06 recorded and matching records from other sources (not suppressed)", 0),
        Item("mnuFilterList(0)", "mnuFilterListBRIFIC",
             "select records from other sources unmatched with GE84/06 recorded (not suppressed)", 1),
        Item("mnuFilterList(0)", "mnuFilterListBRIFIC",
             "select records from GE84/06 recorded unmatched with other sources (not suppressed)", 2),
        Menu("mnuFilter_", "mnuFilterList", "&SBS", 1),
        Item("mnuFilterList(1)", "mnuFilterListSBS",
             "select SBS and matching records from other sources (not supressed)", 0),
        Item("mnuFilterList(1)", "mnuFilterListSBS",
             "select SBS records unmatched with other sources (not suppressed)", 1),
        Menu("mnuMacros", "mnuUpdate_", "&Update"),
        Item("mnuUpdate_", "mnuReindex", "change index to match list order"),
        Item("mnuUpdate_", "mnuUpdateChannelCentre", "change frequency to channel centre"),
        Item("mnuUpdate_", "mnuUpdateAnalogue", "change frequency to analogue vision carrier"),
        Item("mnuUpdate_", "mnuUpdateITUheights", "site altitude and effective heights from ITU website"),
        Item("mnuUpdate_", "mnuMarkDuplicatesForDelete",
             "isolate first duplicate and mark the remaining records for deletion"),
        Item("mnuUpdate_", "mnuCopyDuplicateReferencesToAuxiliary",
             "copy number of duplicate references to auxiliary field"),
        Item("mnuUpdate_", "mnuUpdateListSBS",
             "mark checked SBS records that are suppressed as planned and coordinated"),
        Menu("mnuMacros", "mnuCompute_", "&Compute"),
        Menu("mnuCompute_", "mnuShowDuplicates_", "Simple &duplicates (between all loaded data)"),
        Item("mnuShowDuplicates_", "mnuShowDuplicates", "assignments &including suppressed", 0),
        Item("mnuShowDuplicates_", "mnuShowDuplicates", "assignments &excluding suppressed", 1),
        Item("mnuShowDuplicates_", "mnuShowDuplicates", "&sites (location only)", 2, key(Qt::Key_Y)),
        Item("mnuCompute_", "mnuComputeBRIFICreferences",
             "&matching references from other sources (not suppressed) with GE84/06 recorded"),
        Item("mnuCompute_", "mnuNeighbourAuxiliary",
             "&neighbouring assignments from other sources with GE84/06 recorded (updates auxiliary field)"),

        // Report
        Menu("", "mnuReport", "&Report"),
        Menu("mnuReport", "mnuNearestSiteReport_", "&Nearest site analysis (actually computes the nearest)"),
        Item("mnuNearestSiteReport_", "mnuNearestSiteReport", "&from all sources", 0),
        Item("mnuNearestSiteReport_", "mnuNearestSiteReport", "&not from the same source", 1),
        Menu("mnuReport", "mnuBrificAnalysisReport_",
             "&GE84/06 duplicate analysis (compute duplicates first)"),
        Item("mnuBrificAnalysisReport_", "mnuBrificAnalysisReport", "&full", 0),
        Item("mnuBrificAnalysisReport_", "mnuBrificAnalysisReport", "&errors only", 1),

        // Settings
        Menu("", "mnuSettings", "&Settings"),
        Item("mnuSettings", "mnuCountry", "&Country filter..."),
        Menu("mnuSettings", "mnuDistance_", "&Distance filter"),
        Item("mnuDistance_", "mnuAssignmentDistance", "from &point...", 0),
        Item("mnuDistance_", "mnuAssignmentDistance", "from &vertex file...", 1),
        Item("mnuDistance_", "mnuAssignmentDistance", "from &IDWM border...", 2),
        Menu("mnuSettings", "mnuFrequency", "&Band filter (for imports supporting many bands)", -1, false),
        Choice("mnuFrequency", "mnuFrequencyBand", "&MW band", 0),
        Choice("mnuFrequency", "mnuFrequencyBand", "&VHF band II", 1),
        Choice("mnuFrequency", "mnuFrequencyBand", "VHF band &III", 2),
        Choice("mnuFrequency", "mnuFrequencyBand", "&UHF band IV/V", 3),
        Choice("mnuFrequency", "mnuFrequencyBand", "&VHF/UHF band III/IV/V", 4),
        Separator("mnuSettings"),
        Menu("mnuSettings", "mnuDuplicates_", "&Duplicates criteria"),
        Check("mnuDuplicates_", "mnuDuplicateIgnoreAssignmentID", "ignore assignment &ID", false),
        Menu("mnuDuplicates_", "mnuProximity_", "&Proximity distance"),
        Choice("mnuProximity_", "mnuDuplicateDistanceOption", "10km", 0),
        Choice("mnuProximity_", "mnuDuplicateDistanceOption", "1km", 1),
        Choice("mnuProximity_", "mnuDuplicateDistanceOption", "100m", 2),
        Choice("mnuProximity_", "mnuDuplicateDistanceOption", "10m", 3),
        Choice("mnuProximity_", "mnuDuplicateDistanceOption", "GE84 (5km <1kW or 15km >1kW)", 4),
        Choice("mnuProximity_", "mnuDuplicateDistanceOption", "GE06 (20 km)", 5),
        Menu("mnuSettings", "mnuMapOptions", "&Map options", -1, false),
        Check("mnuMapOptions", "mnuGreybackdrop", "&grey background", false),
        Check("mnuMapOptions", "mnuMapLabelPlacement", "&label auto placement", false),
        Check("mnuMapOptions", "mnuMapRepeatedLabels", "&reduce repeated labels", false),
        Check("mnuMapOptions", "mnuMapShowSimpleIcon", "&show simple station icon ", false),
        Check("mnuMapOptions", "mnuMapShowScaleBar", "show scale &bar", false),
        Menu("mnuSettings", "mnuFileOptions_", "&File options"),
        Menu("mnuFileOptions_", "mnuATDIOptions_", "&ATDI"),
        Check("mnuATDIOptions_", "mnuATDIClearTables", "&clear table prior to export", true),
        Menu("mnuATDIOptions_", "mnuATDISQL_", "&SQL database connection"),
        Item("mnuATDISQL_", "mnuATDISQL", "&new...", 0),
        Item("mnuATDISQL_", "mnuATDISQL", "&edit...", 1),
        Menu("mnuFileOptions_", "mnuCEPTOptions_", "&CEPT"),
        Check("mnuCEPTOptions_", "mnuCEPTCommentsPattern",
              "&Chester 97 comments field contains antenna pattern filename", false),
        Menu("mnuFileOptions_", "mnuENoticeOptions_", "&eNotice"),
        Item("mnuENoticeOptions_", "mnuITUemail", "&eNotice email address..."),
        Item("mnuENoticeOptions_", "mnuITUadministration", "&administration code..."),
        Menu("mnuFileOptions_", "mnuKMLOptions_", "&KML"),
        Check("mnuKMLOptions_", "mnuKMLExtendedData", "&use ExtendedData instead of description", false),
        Item("mnuKMLOptions_", "mnuKMLIcon", "&icon graphic..."),
        Item("mnuKMLOptions_", "mnuKMLtransparency", "&icon transparency..."),
        Menu("mnuFileOptions_", "mnuStatListOption", "&StatList"),
        Check("mnuStatListOption", "mnuStatListCleanupSiteName", "clean up assignment &name", false),
        Menu("mnuFileOptions_", "mnuTechReg", "&TechReg"),
        Check("mnuTechReg", "mnuTechRegUseNGR", "use NGR instead of &geographicals", false),
        Menu("mnuSettings", "mnuPowerUnits_", "&Power units"),
        Choice("mnuPowerUnits_", "mnuPowerUnitsValue", "dB&kW", 0),
        Choice("mnuPowerUnits_", "mnuPowerUnitsValue", "dB&W", 1),
        Menu("mnuSettings", "mnuArraySeparator_", "&Array separator"),
        Choice("mnuArraySeparator_", "mnuArraySeparatorChar", "<semi colon>", 0),
        Choice("mnuArraySeparator_", "mnuArraySeparatorChar", "<space>", 1),
        Menu("mnuSettings", "mnuPattern_", "Antenna &pattern"),
        Check("mnuPattern_", "mnuPatternShowGraphical", "disp&lay graphically", false, false),
        Check("mnuPattern_", "mnuPatternInterpolation", "&graphical interpolation", true),
        Menu("mnuPattern_", "mnuPatternLossPrecision_", "loss &precision"),
        Choice("mnuPatternLossPrecision_", "mnuPatternLossPrecisionValue", "1 dB", 0),
        Choice("mnuPatternLossPrecision_", "mnuPatternLossPrecisionValue", "0.1 dB", 1),
        Menu("mnuSettings", "mnuEffectiveHeightRange", "Effective height fixed format range", -1, false),
        Choice("mnuEffectiveHeightRange", "mnuEffectiveHeightRangeValue", "9,999m or lower", 0),
        Choice("mnuEffectiveHeightRange", "mnuEffectiveHeightRangeValue", "999m or lower", 1),
        Separator("mnuSettings"),
        Item("mnuSettings", "mnuFont", "&Table font..."),
        Item("mnuSettings", "mnuCustomiseList", "&Customise list..."),
        Check("mnuSettings", "mnuAutoLaunch", "&Auto launch exports (CSV and KML only)...", true),
        Check("mnuSettings", "mnuExtendedErrors", "&Extended error reporting (affects import speed)", true),
        Separator("mnuSettings"),
        Menu("mnuSettings", "mnuDeleteRegistry_", "Default &registry settings"),
        Item("mnuDeleteRegistry_", "mnuDeleteRegistrySettings", "&general settings", 0),
        Item("mnuDeleteRegistry_", "mnuDeleteRegistrySettings", "&file paths", 1),

        // Help
        Menu("", "mnuHelp", "&Help"),
        Item("mnuHelp", "mnuCommands", "&Commands...", -1, QKeySequence(Qt::Key_F1)),
        Item("mnuHelp", "mnuVersionHistory", "&Version history...."),
        Menu("mnuHelp", "mnuWebPages_", "&Useful web pages"),
        Item("mnuWebPages_", "mnuAccessDriver", "&Access runtime..."),
        Menu("mnuWebPages_", "mnuSQLite_", "S&QLite"),
        Item("mnuSQLite_", "mnuSQLLiteProject", "&project page..."),
        Item("mnuSQLite_", "mnuSQLLiteODBC", "ODBC &driver..."),
        Menu("mnuWebPages_", "mnuSQLServer_", "SQL &Server"),
        Item("mnuSQLServer_", "mnuSQLServerDownload", "&Express server..."),
        Item("mnuSQLServer_", "mnuSQLServerDriver", "&native driver..."),
        Item("mnuHelp", "mnuTips", "&Tips...", -1, kNone, false),
        Separator("mnuHelp"),
        Item("mnuHelp", "mnuAbout", "&About..."),

        // Popup menus
        Popup("mnuPopupCol", "popupCol"),
        Item("mnuPopupCol", "mnuSort", "Sort (Lexicographical order)"),
        Item("mnuPopupCol", "mnuEnum", "Enumerate (distinct values)"),
        Item("mnuPopupCol", "mnuColumns", "Customise columns..."),
        Item("mnuPopupCol", "mnuFindInColumn", "Find in column..."),
        Popup("mnuPopupRow", "popupRow"),
        Item("mnuPopupRow", "mnuCopy", "&Copy"),
        Item("mnuPopupRow", "mnuBandScanReport", "&FM band scan frequency check..."),
        Item("mnuPopupRow", "mnuSearchPrecoordinated", "&Search for pre-cordinated frequencies..."),
        Item("mnuPopupRow", "mnuComputeDistances", "&Update separation distances to other records", -1,
             key(Qt::Key_W)),
    };
}

} // namespace

// Returns a reference to the one shared table, which stays valid until the program ends. Callers
// may keep pointers to its rows, since nothing changes the vector after it is built.
const std::vector<Entry>& MenuTable() {
    // A local static is built once, on the first call, and C++ makes that first construction
    // thread-safe. Changes of state at run time, such as a mark being toggled, belong to the
    // window's actions and not to this constant table.
    static const std::vector<Entry> table = MakeTable();
    return table;
}

// Turns a name and index into the same text that the table uses for parents in an array.
// EntryKey("mnuFilterList", 1) gives "mnuFilterList(1)", the parent of the SBS rows, and
// EntryKey("mnuFile", -1) gives "mnuFile". The two must keep the same format, without blanks, or
// the rows below an array menu would no longer find it.
QString EntryKey(const QString& name, int index) {
    // The test is for less than 0 because 0 is a real position in an array. Any negative index
    // counts as "no array".
    return index < 0 ? name : name + u'(' + QString::number(index) + u')';
}

} // namespace mMenus
