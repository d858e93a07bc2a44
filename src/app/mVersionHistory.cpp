/*
 * Builds the version history and the notes on import and export filters as one plain text, and
 * hands it to a pane. The history is stored as a flat array of lines, and GetVersionHistory works
 * out the spacing between blocks from the header lines alone. GetFilterNotes joins a fixed list of
 * paragraphs. GetVersionHistoryText puts the two together, relying on the line breaks that end the
 * history, and both forms of ShowVersionHistory deliver that same text, one through a callback and
 * one straight into a text widget.
 */
#include "app/mVersionHistory.h"

#include <QPlainTextEdit>
#include <QStringList>

namespace mVersionHistory {

namespace {

// Header lines begin with "Version "; every other line belongs to the block
// above it.
const char* const kHistory[] = {
    "Version 1.05 Build 507 (25-06-17)",
    "ADD: Street-level image of the selected marker in the map window",
    "ADD: Location search in the map window",
    "ADD: KML export writes the antenna height and ERP into the placemark description",
    "ADD: Markers coloured by the data source of the assignment",
    "MOD: Map labels are moved apart when they overlap",
    "MOD: Scale bar of the map follows the zoom level",
    "MOD: Map window keeps its display options between sessions",
    "FIX: Record window lost its position on a second monitor",
    "FIX: Distance filter ignored the last vertex of a vertex file",

    "Version 1.05 Build 497 (15-05-17)",
    "ADD: Aeronautical compatibility assessment (ITU-R SM.1009, EBU method) for FM assignments",
    "ADD: Import of LEGBAC aeronautical station files",
    "ADD: Export of the EBU input files for the ILS and VOR analysis programs",
    "ADD: Results of the ILS and VOR analysis are opened when the programs finish",
    "ADD: Aeronautical window reads its own settings file entry",
    "MOD: Aeronautical stations are selected by distance from the FM assignments",
    "MOD: Outside analysis programs run with redirected input and output",
    "MOD: Folder of the analysis programs is a setting",
    "FIX: Aeronautical window did not remember its last file",

    "Version 1.05 Build 496 (24-04-17)",
    "ADD: ITU-R F.699-7 reference envelope on the antenna plot",
    "ADD: Comparison of a pattern with a stored reference pattern",
    "ADD: Antenna plot image can be copied to the clipboard",
    "MOD: Mouse wheel zooms the antenna plot",
    "MOD: Antenna pattern values shown with the chosen number of decimal places",
    "MOD: Antenna plot shows the maximum of the pattern in its title",
    "FIX: Pattern file with fewer than 36 values was read without a warning",
    "FIX: Crash when the record window was closed with no record loaded",

    "Version 1.05 Build 495 (03-04-17)",
    "ADD: Reading of keyword antenna pattern files (*.dia, *.plt, *.txt)",
    "ADD: SPH, SPV and CSV antenna pattern files can be loaded and saved",
    "MOD: Antenna plot redraws only the edited part of the pattern",
    "MOD: Pattern editing snaps to whole tenths of a dB",
    "FIX: Horizontal pattern of a mixed polarisation assignment showed the vertical values",

    "Version 1.05 Build 494 (20-03-17)",
    "ADD: BRIFIC analysis report",
    "ADD: Pre-coordinated search report",
    "ADD: Band scan report for a chosen frequency range",
    "MOD: Nearest site report lists the distance in km with one decimal",
    "MOD: Reports are written into the Report pane instead of a separate window",
    "MOD: Report headers carry the name of the station file",
    "MOD: Pre-coordinated search reports the coordination status of each country",
    "FIX: Band scan missed assignments on the upper band edge",
    "FIX: Nearest site report counted hidden records",

    "Version 1.05 Build 491 (13-02-17)",
    "ADD: Separation distances to the selected record are updated into the list",
    "ADD: Neighbour references written into the auxiliary field",
    "ADD: Duplicates listed with their source and index",
    "MOD: Duplicate search uses a frequency index and is much faster on large lists",
    "MOD: Cross-source matching compares sites within 1 km",
    "MOD: Matching reports a summary of matched and unmatched records",
    "FIX: Crash when the record window was closed with no record loaded",
    "FIX: Duplicate search reported a record as its own duplicate",

    "Version 1.05 Build 490 (30-01-17)",
    "ADD: Plan compatibility with the recorded GE06 plan entries",
    "ADD: Matching of assignments with the BRIFIC plan master records",
    "MOD: Plan compatibility result stored with each assignment",
    "MOD: GE84 compatibility test allows a frequency tolerance of 10 kHz",
    "MOD: GE06 compatibility covers T-DAB and DVB-T assignments",
    "FIX: Plan compatibility of T-DAB blocks used the centre frequency of the wrong block",
    "FIX: Master record match failed for assignments without a call sign",

    "Version 1.05 Build 489 (16-01-17)",
    "ADD: Move frequencies to channel centres",
    "ADD: Move frequencies to analogue vision carriers",
    "ADD: Effective heights fetched from the ITU web service for all selected records",
    "ADD: Effective height maximum derived from the 36 values",
    "MOD: Effective height query uses the administration of the assignment",
    "MOD: Progress of the effective height query shown in the status bar",
    "FIX: Effective heights of the 36 azimuths were stored in reverse order",
    "FIX: Channel of a frequency below band I was reported as channel 0",

    "Version 1.05 Build 468 (12-09-16)",
    "ADD: Hide, reveal, delete and reindex commands for the selected records",
    "ADD: Find in a column with the wildcards * and ?",
    "ADD: Distinct values of a column counted and copied to the clipboard",
    "ADD: Column popup menu on the list headers",
    "MOD: Sorting by a column reverses its order on each click",
    "MOD: Reindex restarts the record numbers from 0",
    "MOD: Status counts updated after every list command",
    "FIX: Find did not match lower case text",
    "FIX: Hidden records were counted as selected in the status bar",

    "Version 1.05 Build 443 (30-05-16)",
    "ADD: Column chooser window to show, hide, reorder and rename list columns",
    "ADD: Column layout kept in the settings",
    "ADD: Reset of the column layout to the defaults",
    "MOD: Columns of zero width count as hidden",
    "MOD: List columns reordered by dragging their headers",
    "FIX: Column titles were lost after a reset of the settings",
    "FIX: Width of a hidden column came back as zero",

    "Version 1.05 Build 437 (18-04-16)",
    "ADD: Splitter between the list and the message panes",
    "ADD: Errors and Report tabs for the message panes",
    "ADD: Splash window centred on the monitor of the main window",
    "MOD: Message panes keep their share of the window when it is resized",
    "MOD: Status bar shows the country and distance filters",
    "MOD: Splash window limited to the work area of its monitor",
    "REM: Removed the MW band item",
    "FIX: Splitter could be dragged until a pane vanished",
    "FIX: Main window opened off screen after a monitor was removed",

    "Version 1.04 Build 432 (14-03-16)",
    "ADD: ATDI STATION2 table import from Access, SQLite or SQL Server",
    "ADD: ATDI STATION2 table export adds or updates on the call sign",
    "ADD: Option to keep the ATDI table instead of clearing it before export",
    "ADD: ATDI EWX file export",
    "MOD: ATDI service classification taken from the frequency band",
    "MOD: Nominal power written to the ATDI tables in dBW",
    "MOD: Effective heights exported to ATDI as one text",
    "MOD: ATDI export reports added and updated records in the Report pane",
    "FIX: ATDI export failed on site names with quotes",
    "FIX: Records with a duplicate call sign stopped the ATDI export",
    "FIX: ATDI import read the coordinates of '4DEC' tables with the wrong sign",

    "Version 1.04 Build 413 (07-12-15)",
    "ADD: GE84PLN test table export",
    "ADD: Dummy terrakeys from 990000000 for exported test notices",
    "MOD: GE84PLN test tables emptied before export",
    "MOD: Only international assignments with status Temporary are exported to GE84PLN",
    "MOD: GE84PLN export reports the number of test notices written",
    "FIX: GE84PLN export left the test tables half written after a failure",
    "FIX: Polarisation code of mixed assignments in GE84PLN",

    "Version 1.04 Build 412 (23-11-15)",
    "ADD: ITU eNotice file import",
    "ADD: Export of the selected assignments as T01 eNotices",
    "ADD: Current user and file name written into the eNotice header",
    "ADD: eNotice import of T02 notices of digital assignments",
    "MOD: eNotice keys read without regard to letter case",
    "MOD: eNotice dates written as YYYY-MM-DD",
    "MOD: T01 notices written only for international FM assignments",
    "FIX: eNotice reader stopped at a blank line inside a notice",
    "FIX: Antenna pattern of a directional T01 notice was written with 35 values",

    "Version 1.04 Build 400 (14-09-15)",
    "ADD: CHIRplus_BC ASCII file import",
    "ADD: Antenna pattern files looked up beside the imported file and in its pattern folders",
    "ADD: Planet pattern file import",
    "ADD: Pattern file name stored with the assignment",
    "MOD: Only the loss pattern of a Planet pattern file is used",
    "MOD: Patterns stored in 10 degree steps of azimuth",
    "MOD: CHIRplus_BC import takes in-use data rather than coordination data",
    "FIX: CHIRplus_BC reader failed on files with a tab after the last field",
    "FIX: Pattern lookup was case sensitive",

    "Version 1.03 Build 389 (22-06-15)",
    "ADD: ITU BRIFIC import from the new SQLite database format",
    "ADD: ITU BRIFIC LF/MF tables",
    "ADD: SQLite database files recognised by their header",
    "ADD: Import of notified assignments from the BRIFIC",
    "MOD: BRIFIC import limited to the countries of the country filter in the query",
    "MOD: Operational state not given by the BRIFIC kept as not set",
    "MOD: Driver to install named when the database cannot be opened",
    "FIX: BRIFIC import reported success when the connection could not be opened",
    "FIX: BRIFIC notice dates read as month-day-year",
    "FIX: BRIFIC country codes with a quote broke the query",

    "Version 1.03 Build 368 (09-03-15)",
    "ADD: CEPT Chester 97 DVB-T file import and export",
    "ADD: UK Planning Model file import",
    "ADD: Field checks of the TVD1 record with a message naming the field",
    "MOD: TVD1 records with a bad field are skipped and the rest of the file is read",
    "MOD: Chester 97 export writes the antenna pattern in whole dB",
    "FIX: Chester 97 export wrote negative heights one column too wide",
    "FIX: UK Planning Model grid references read with the easting and northing swapped",

    "Version 1.03 Build 359 (19-01-15)",
    "ADD: CEPT T-DAB ASCII 97 file import",
    "ADD: NGR position of Wiesbaden DAB files used when present",
    "ADD: T-DAB block names from 5A to 13F",
    "ADD: T-DAB ASCII 97 service labels kept as the site name",
    "MOD: T-DAB frequencies set from the block",
    "MOD: T-DAB bandwidth set to 1536 kHz",
    "FIX: T-DAB import dropped the last record of a file without a final line end",
    "FIX: T-DAB block 13F gave the wrong frequency",

    "Version 1.03 Build 346 (03-11-14)",
    "ADD: SBS database import",
    "ADD: Matching of assignments with SBS records",
    "ADD: SBS list commands",
    "MOD: SBS import checks the country codes against the coordinated countries",
    "MOD: Unknown operational state of SBS records shown as not set",
    "MOD: Import source text records the file date and the user",
    "MOD: SBS import runs inside one connection that is always closed",
    "FIX: SBS import failed on records without a site altitude",

    "Version 1.02 Build 330 (08-09-14)",
    "ADD: TechReg database import",
    "ADD: TechReg database export adds new records and updates existing ones by UUID",
    "ADD: UUID created for records that have none",
    "MOD: TechReg export reports each added and updated record",
    "MOD: TechReg export writes the last-modified-by user",
    "MOD: TechReg export updates the last-modified date",
    "FIX: TechReg export created a second record after a UUID changed case",
    "FIX: TechReg import lost the assignment status",

    "Version 1.02 Build 326 (30-06-14)",
    "ADD: Stat List file import and export",
    "ADD: UK Stat List site names shortened by the Stat List rules",
    "ADD: Stat List site altitude imported",
    "MOD: Stat List export writes only selected records",
    "MOD: Stat List heights written as whole metres",
    "FIX: Stat List import read the polarisation of mixed sites as horizontal",
    "FIX: Stat List export wrote ERP in dBW where dBkW was expected",

    "Version 1.02 Build 323 (19-05-14)",
    "ADD: LEGBAC ASCII broadcast file import and export",
    "ADD: Special characters removed from station names on LEGBAC export",
    "ADD: Blank LEGBAC dates set to the date of export",
    "MOD: LEGBAC export follows BAC 032_Rev",
    "MOD: LEGBAC coordinated countries checked against the country table",
    "FIX: LEGBAC reader stopped at a carriage return without a line feed",
    "FIX: LEGBAC export wrote the longitude with a comma in some locales",

    "Version 1.02 Build 322 (28-04-14)",
    "ADD: CSV export of the checked list rows",
    "ADD: KML export of the selected assignments for Google Earth",
    "ADD: Option to open CSV and KML exports with their default program",
    "ADD: CSV export uses the list separator of the locale",
    "ADD: KML placemarks show the antenna pattern as a polygon",
    "MOD: KML placemarks coloured by data source",
    "MOD: CSV export writes the columns in their display order",
    "FIX: KML export wrote coordinates with a comma as decimal separator",
    "FIX: CSV export quoted numbers",

    "Version 1.02 Build 321 (14-04-14)",
    "ADD: Import filter by distance from a point",
    "ADD: Distance filter from the vertices of a vertex file",
    "ADD: Distance filter from a country border",
    "ADD: Reference point of the distance filter picked on the map",
    "MOD: Country code on the first line of a vertex file also filters by country",
    "MOD: Distance filters use straight chords on the earth sphere",
    "MOD: Distance filter radius entered in km",
    "FIX: Distance filter let through records without a position",
    "FIX: Border file was not found when the program was started from another folder",

    "Version 1.02 Build 320 (17-03-14)",
    "ADD: Import filter by country",
    "ADD: Country filter accepts several ITU codes separated by commas",
    "ADD: Warning for each record that is not in the country filter list",
    "ADD: Country filter shown in the status bar",
    "MOD: Country codes compared without regard to letter case",
    "MOD: Country filter \"*\" accepts every country",
    "FIX: Country filter with a trailing blank rejected every record",
    "FIX: Imported records were numbered from 1 instead of 0",

    "Version 1.01 Build 315 (20-01-14)",
    "ADD: Record window with validation of every field",
    "ADD: Copy and paste of field sets between records",
    "ADD: Batch update of the selected records",
    "ADD: National grid references and GEOREF positions in the record window",
    "ADD: Position of a record picked on the map",
    "MOD: Power shown in dBW or dBkW as chosen in the settings",
    "MOD: Invalid fields highlighted instead of refused",
    "MOD: Next and previous buttons skip hidden records",
    "FIX: Record window rounded the frequency to one decimal",
    "FIX: Undo restored the wrong record after navigating",

    "Version 1.01 Build 314 (09-12-13)",
    "ADD: Recent files list on the File menu",
    "ADD: Station file opened from the command line",
    "ADD: Merge of a station file into the current list",
    "ADD: Settings kept between sessions",
    "ADD: Version history on the Help menu",
    "ADD: End-user agreement shown until it is accepted",
    "ADD: Reset commands for the settings and the file options",
    "MOD: Open and Save remember the last station file",
    "MOD: Caption shows the name of the current station file",
    "REM: Removed the Ofcom TechReg and Stat List menu entries",
    "FIX: Recent files with the same name could not be told apart",
    "FIX: Settings were not saved when the window was closed from the task bar",

    "Version 1.01 Build 313 (15-11-13)",
    "ADD: Station file read and write (*.cvr)",
    "ADD: Assignment list with check boxes and sortable columns",
    "ADD: EBU BC binary file import and export",
    "ADD: EBU BC ASCII file import",
    "ADD: Errors pane with the line of every failure",
    "ADD: Status bar counts of records, selected and hidden",
    "ADD: Channel and frequency tables for bands I to V",
    "ADD: ITU country table with 264 administrations",
    "MOD: EBU binary import treats stations as mixed polarisation unless the powers differ",
    "MOD: Cartesian position of each record computed on loading",
    "FIX: EBU binary export rounded heights away from zero",
};

// Both halves of the text use this one break, so a change here alters the history and the notes
// together. Two in a row end the current line and leave one blank line.
const QString kLineBreak = QStringLiteral("\r\n");

} // namespace

// Puts the breaks before each line rather than after it, because the kind of the coming line
// decides how many are needed. For the entries "Version B", "ADD: b", "Version A" and "ADD: a" the
// result is "Version B", "ADD: b", a blank line, "Version A", "ADD: a", and then two closing
// breaks. The blocks come out in the order of the array, which runs from the newest build to the
// oldest, so a new build goes at the top.
QString GetVersionHistory() {
    // The blank at the end is part of the test, so a word that merely begins with "Version" is not
    // taken for a header. The comparison respects letter case.
    const QLatin1String header("Version ");
    QString text;
    // True until the first header has been written. It keeps blank lines away from the very start
    // of the text, and relies on the array beginning with a header: an ordinary line placed first
    // would get a break before it, and the header after it would be joined on without one.
    bool first = true;
    // The loop takes its length from the array itself, so a new line in the history needs no count
    // or end mark to be updated.
    for (const char* entry : kHistory) {
        // The array holds narrow strings read as UTF-8, so an entry with characters outside ASCII
        // must be saved in that encoding.
        const QString line = QString::fromUtf8(entry);
        // Only the start of the line counts. "ADD: Version history on the Help menu" contains the
        // word but begins with "ADD: ", so it stays an ordinary line. The prefixes ADD, MOD, FIX
        // and REM are plain text to this code and are not checked, but an entry without one that
        // began with "Version " would open a new block.
        if (line.startsWith(header)) {
            // The first break ends the last line of the block above and the second makes the blank
            // line between the blocks.
            if (!first) text += kLineBreak + kLineBreak;
            first = false;
        } else {
            // An ordinary line needs just one break, which puts it directly under its header or
            // under the line before it.
            text += kLineBreak;
        }
        // The line is added unchanged in both cases, with no break after it, so the text ends
        // without one when the loop finishes.
        text += line;
    }
    // The closing pair of breaks is needed by GetVersionHistoryText, which appends the filter
    // notes with nothing in between. Without it the heading of the notes would run on from the
    // last line of the oldest build.
    return text + kLineBreak + kLineBreak;
}

// Returns the notes on the export filters, then those on the import filters, then the vertex file
// format and the database drivers. The text neither begins nor ends with a line break, so what
// precedes or follows it must bring its own. Unlike the history, its spacing is not worked out by
// code but written into the list, so a new section must bring its own empty entries.
QString GetFilterNotes() {
    // Each entry becomes one line, and the default-constructed ones become the blank lines between
    // sections. Neighbouring literals without a comma between them are merged by the compiler into
    // one entry, so a long paragraph is a single line however many source lines it takes, and a
    // comma lost between two entries would join them. The "<CR><LF>" in the vertex file section is
    // ordinary text for the reader, not a line break. The list is static and so built only on the
    // first call.
    static const QStringList lines = {
        QStringLiteral("Export filter notes"),
        QString(),
        QStringLiteral("ATDI Station2:"),
        QStringLiteral(
            "Exports to the ATDI Station2 tables in Access or SQL Server databases. "
            "Assignment status, record type and some advanced parameters are not exported. "
            "If the option to not clear the table is selected, then records will be updated where possible. "
            "Failures can occur due to primary key issues (see error reports). "
            "n.b. The Access database format requires a 32 bit version of ODBC driver and "
            "SQL Server requires an install of the SQL Server client (see below and help menu)."),
        QString(),
        QStringLiteral("GE84PLN:"),
        QStringLiteral("Exports to the GE84PLN test tables to allow evaluation of new assignments. The test "
                       "tables are emptied prior to export. "
                       "Assignments must be 'International' with status 'Temporary' and "
                       "will be exported as GE84 notices for addition in Part A. Assignments have a dummy "
                       "terrakey indexed from 990000000."
                       "n.b. The Access database format requires a 32 bit version of ODBC driver (see below "
                       "and help menu)."),
        QString(),
        QStringLiteral("LEGBAC:"),
        QStringLiteral(
            "Exports to the LEGBAC ASCII format (BAC 032_Rev). for teh purposes of supporting the CAA. "
            "Station names have special charaters removed, and dates are set today if blank. "
            "Much of the administrative data is not set as it has an international focus."),
        QString(),
        QStringLiteral("TechReg:"),
        QStringLiteral("Exports to the TechReg tables in Access format. "
                       "The export adds new records where there is no UUID match, otherwise it updates. "
                       "Failures can occur due to primary key issues (see error reports)."
                       "n.b. The Access database format requires a 32 bit version of ODBC driver (see below "
                       "and help menu)."),
        QString(),
        QStringLiteral("T01:"),
        QStringLiteral("Exports to T01 eNotice format for publishing or recording in GE84. "
                       "Suppressions and modifications currently need manual editing to insert the target "
                       "characteristics."),
        QString(),
        QStringLiteral("Import filter notes"),
        QString(),
        QStringLiteral("ATDI Station2:"),
        QStringLiteral("Imports from the ATDI Station2 tables in Access or SQL Server databases. Coordinates "
                       "in the table must be '4DEC'. "
                       "Assignment status and record type are not determined."
                       "n.b. The Access database format requires a 32 bit version of ODBC driver and "
                       "SQL Server requires an install of the SQL Server client (see below and help menu)."),
        QString(),
        QStringLiteral("EBU LEGBAC BC binary format:"),
        QStringLiteral("Imports from the format and treats station as mixed unless the model power and total "
                       "erp differ, in which case they are treated as horizontally polarised. "
                       "This format is really intended as an export only."),
        QString(),
        QStringLiteral("LS Telcom CHIRplus_BC ASCII format:"),
        QStringLiteral(
            "Imports from the format and takes in-use rather than not coordination data. "
            "Antenna radiation patterns must be exported as ASCII files using the generic format not the "
            "broadcast formats and should be stored in the same folder or in the sub-directory called "
            "'Antennas', 'Patterns' or 'Antenna Patterns'. "
            "Only the loss pattern is used and the other parameters like gain and polarisation are ignored, "
            "and is stored in 10 degree intervals using the azimuthal orientation. "
            "The pattern filename is stored and used to export to ATDI Station2 to allow the tool to read "
            "the patterns directly (the patterns must be stored in a folder it can access). "),
        QString(),
        QStringLiteral("ITU BRIFIC:"),
        QStringLiteral("BRIFIC imports supported for VHF/UHF only. "
                       "n.b. The Access database format requires a 32 bit version of ODBC driver "
                       "or the new ITU database format requires a 32 bit version of SQLite ODBC driver (see "
                       "below and help menu)."),
        QString(),
        QStringLiteral("Wiesbaden DAB:"),
        QStringLiteral(
            "Imports from the format using the non-standard 'NGR' field for position if it exists."),
        QString(),
        QStringLiteral("Vertex file format:"),
        QStringLiteral(
            "ASCII file containing a list of vertices of the form Longitude, Latitude<CR><LF> which are used "
            "to exclude assignments on the basis of distance. "
            "If many vertices are specified the import process is slowed. "
            "The first line can contain a country code, which will be used to exclude assignments."),
        QString(),
        QStringLiteral("Database drivers:"),
        QStringLiteral(
            "The Microsoft Access database driver is required for several import and export formats. "
            "Often these drivers are already installed, especially with Microsoft Office, but this "
            "application requires 32 bit drivers, which are not installed with 64 bit versions of office. "
            "Where this is the case, or in the absence of Microsoft Office, please install the 32 bit "
            "version of the Microsoft Access runtime (Access 2010 runtime is recommended). "
            "The Microsoft SQL server driver is installed with SQL Express, but if this is absent, please "
            "download and install (SQL 2008 driver is recommended). "
            "The SQLite driver installed must be a 32 bit version. For links to appropriate drivers, please "
            "see the help menu."),
    };
    // The join puts breaks only between entries, so an empty entry between two others yields two
    // breaks in a row and thus one blank line. The joined text is made anew on each call; only the
    // list is kept.
    return lines.join(kLineBreak);
}

// The single source of the text for both forms of ShowVersionHistory, so that they cannot differ.
// It takes no input and reads only constant data, so each call gives the same result.
QString GetVersionHistoryText() {
    // The history must come first, since it is the half that ends with a blank line. The seam
    // reads: the last line of the oldest build, a blank line, "Export filter notes".
    return GetVersionHistory() + GetFilterNotes();
}

// This form leaves the display to the caller: the callback receives the complete text in one call,
// with its CR LF breaks as they are, and runs before the function returns. It lets the text be
// shown, or captured, without a text widget.
void ShowVersionHistory(bool afterVersionChange, const std::function<void(const QString&)>& setPaneText) {
    Q_UNUSED(afterVersionChange);
    // An empty std::function throws when it is called, so it is tested first. With no callback the
    // text is not even built.
    if (setPaneText) setPaneText(GetVersionHistoryText());
}

// This form writes to the widget directly. A literal nullptr as second argument selects it rather
// than the callback form, because a conversion to a pointer ranks above one to std::function, and
// the call then does nothing.
void ShowVersionHistory(bool afterVersionChange, QPlainTextEdit* pane) {
    Q_UNUSED(afterVersionChange);
    // setPlainText replaces whatever the pane held, along with its undo history, and does not add
    // to it. It also takes the text literally, so "<CR><LF>" in the notes is shown as written and
    // not read as markup. Each CR LF pair becomes one line end in the document.
    if (pane) pane->setPlainText(GetVersionHistoryText());
}

} // namespace mVersionHistory
