/*
 * Checks how a numeric format code is turned into an import or export: which dialog opens, which
 * remembered file it starts from, which adapter runs with which arguments, and what the window and
 * the user are told. Recording adapters write their calls to the shared list g_Calls and return
 * g_Result, while the scripted dialogs and user interface supply the answers. A test sets up those
 * answers and the window, calls ImportData or ExportData once or more, and compares the recorded
 * traces whole, so an extra, missing or reordered step fails. Shared state is reset before each
 * test, which lets a test replace adapters freely.
 */
#include "app/IFileDialogs.h"
#include "app/cImportFilters.h"
#include "app/cSettingsStore.h"
#include "app/mDispatch.h"
#include "model/cBCStation.h"
#include "model/mGlobals.h"
#include "platform/AppError.h"

#include "RecordingAdapters.h"
#include "RecordingMainServices.h"
#include "ScriptedUserInterface.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace mDispatch;

using namespace RecordingAdapters;

namespace {

// Adds one word per call to a single list, so a test can compare the order of the window's steps
// as well as their presence. Only the caption entry carries its argument.
class RecordingWindow : public IDispatchWindow {
public:
    void ClearPanes() override { Events << QStringLiteral("clear"); }
    void BeginLongOperation() override { Events << QStringLiteral("begin"); }
    void EndLongOperation() override { Events << QStringLiteral("end"); }
    void SetCaption(const QString& path) override { Events << QStringLiteral("caption:") + path; }
    void ClearSelectionAndUpdateCounts() override { Events << QStringLiteral("selection"); }
    QList<const cBCStation*> CheckedStations() const override { return Checked; }
    QStringList Events;
    // Holds plain pointers that the window does not own; the test keeps the records alive during
    // the export.
    QList<const cBCStation*> Checked;
};

// The values are chosen to be recognisable in the recorded calls, for example G in the eNotice
// export and icon.png with 128 in the KML export. AutoLaunch keeps its default, and exportTable
// relies on no file being opened with it.
Options TestOptions() {
    Options o;
    o.TechRegUseNgr = true;
    o.StatListCleanupSiteName = false;
    o.CeptCommentsPattern = true;
    o.AtdiClearTables = true;
    o.KmlExtendedData = true;
    o.PowerUnitIndex = 1;
    o.AtdiSqlConnection = QStringLiteral("Server=db;Database=Station2");
    o.Administration = QStringLiteral("G");
    o.Email = QStringLiteral("planner@example.org");
    o.KmlIcon = QStringLiteral("icon.png");
    o.KmlIconTransparency = 128;
    return o;
}

} // namespace

class tst_Dispatch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }
    // Qt Test runs this before every test function and every data row. Registering the adapters
    // again undoes overrides and removals made by the test before, such as those in availability.
    void init() {
        RegisterRecordingAdapters();
        g_Calls.clear();
        // The value the recording adapters return; true stands for a successful import or export.
        g_Result = true;
        // A hook can capture locals of the test that set it, as targetKeptUntilWriterRuns does, so
        // it must not survive into the next test.
        g_Hook = nullptr;
        TestSupport::ResetGlobals();
    }

    void importTable_data();
    void importTable();
    void importWithoutDialog_data();
    void importWithoutDialog();
    void importCancelled();
    void importKeepsCaption();
    void importFailure();
    void brificInsistsOnCountryFilter();
    void unusableDistanceFilterCancelsImport();
    void availability();
    void exportTable_data();
    void exportTable();
    void exportAtdiSql();
    void sqlConnectionNotConfigured_data();
    void sqlConnectionNotConfigured();
    void failedAutoLaunchIsReported();
    void invalidRecordQuestion_data();
    void invalidRecordQuestion();
    void autoLaunch_data();
    void autoLaunch();
    void targetKeptUntilWriterRuns();
    void fileLocked();
    void qtFilter_data();
    void qtFilter();
};

void tst_Dispatch::importTable_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("call"); // with P for the path

    const QString brific = "Specify a BRIFIC database";
    const QString techReg = "Specify a TechReg database";
    QTest::newRow("eNotice") << 0 << "Specify an ITU eNotice file"
                             << "eNotice"
                             << "ImportENoticeFile(P)";
    QTest::newRow("GE75") << 1 << brific << "BrificFile"
                          << "ImportBrificLfMfDatabase(P)";
    QTest::newRow("GE84") << 2 << brific << "BrificFile"
                          << "ImportBrificFmTvDatabase(P,87.5,108,GE84,)";
    // The two numbers in these calls are the lower and upper limit of the frequency band in MHz,
    // followed by the plan. The last argument is empty where the format does not narrow the kind
    // of service.
    QTest::newRow("GE89 VHF") << 3 << brific << "BrificFile"
                              << "ImportBrificFmTvDatabase(P,47,240,GE89,)";
    QTest::newRow("GE89 UHF") << 4 << brific << "BrificFile"
                              << "ImportBrificFmTvDatabase(P,470,962,GE89,)";
    QTest::newRow("GE06A VHF") << 5 << brific << "BrificFile"
                               << "ImportBrificFmTvDatabase(P,170,240,GE06A,)";
    QTest::newRow("GE06A UHF") << 6 << brific << "BrificFile"
                               << "ImportBrificFmTvDatabase(P,470,962,GE06A,)";
    QTest::newRow("GE06D DAB") << 7 << brific << "BrificFile"
                               << "ImportBrificFmTvDatabase(P,170,240,GE06D,BC)";
    QTest::newRow("GE06D DTV VHF") << 8 << brific << "BrificFile"
                                   << "ImportBrificFmTvDatabase(P,170,240,GE06D,BT)";
    QTest::newRow("GE06D DTV UHF") << 9 << brific << "BrificFile"
                                   << "ImportBrificFmTvDatabase(P,470,862,GE06D,BT)";
    // The notified formats use the code of the matching plan format plus 100, with the same band
    // and last argument: 9 and 109 both ask for 470 to 862 with BT, and just the plan name changes
    // to NTFD_RR.
    QTest::newRow("notified FM") << 102 << brific << "BrificFile"
                                 << "ImportBrificFmTvDatabase(P,87.5,108,NTFD_RR,)";
    QTest::newRow("notified DAB") << 107 << brific << "BrificFile"
                                  << "ImportBrificFmTvDatabase(P,170,240,NTFD_RR,BC)";
    QTest::newRow("notified DTV VHF") << 108 << brific << "BrificFile"
                                      << "ImportBrificFmTvDatabase(P,170,240,NTFD_RR,BT)";
    QTest::newRow("notified DTV UHF") << 109 << brific << "BrificFile"
                                      << "ImportBrificFmTvDatabase(P,470,862,NTFD_RR,BT)";
    const char* sets[] = {"In-Use", "An4", "DTI"};
    const char* bands[] = {"0.5265,1.6065", "87.5,108", "170,240"};
    // Three bands times three sets give the codes 10 to 18, with the set changing fastest. For i =
    // 5 the code is 15, the band i / 3 = 1 is "87.5,108" and the set i % 3 = 2 is DTI.
    for (int i = 0; i < 9; ++i)
        QTest::addRow("TechReg %d", 10 + i)
            << 10 + i << techReg << "OfcomFile"
            << QString("ImportTechRegDatabase(P,%1,%2,true)").arg(bands[i / 3], sets[i % 3]);
    QTest::newRow("SBS") << 19 << "Specify a SBS database"
                         << "SbsFile"
                         << "ImportSbsDatabase(P)";
    QTest::newRow("StatList") << 20 << "Specify a StatList File"
                              << "StatListFile"
                              << "ImportStatListFile(P,false)";
    QTest::newRow("T-DAB") << 22 << "Specify a CEPT T-DAB file"
                           << "WiesbadenFile"
                           << "ImportWiesbaden95File(P)";
    QTest::newRow("Chester") << 23 << "Specify a CEPT DVB-T file"
                             << "ChesterFile"
                             << "ImportChester97File(P,true)";
    QTest::newRow("EBU binary") << 24 << "Specify an EBU BC file"
                                << "EbubcFile"
                                << "ImportEbuBinaryFile(P)";
    QTest::newRow("EBU ASCII") << 25 << "Specify an EBU BC file"
                               << "EbubcV2File"
                               << "ImportEbuAsciiFile(P)";
    QTest::newRow("LEGBAC") << 26 << "Specify a LEGBAC ASCII file"
                            << "LegbacFile"
                            << "ImportLegbacFile(P)";
    QTest::newRow("CHIRplus") << 27 << "Specify a LS Telcom CHIRplus_BC ASCII file"
                              << "ChirPlusFile"
                              << "ImportChirPlusFile(P)";
    QTest::newRow("UKPM") << 28 << "Specify a UK Planning Model file"
                          << "UKPMFile"
                          << "ImportUkpmFile(P,false)";
    QTest::newRow("ATDI Access") << 30 << "Specify an ATDI database"
                                 << "AtdiMdbFile"
                                 << "ImportAtdiDatabase(P)";
}

void tst_Dispatch::importTable() {
    QFETCH(int, code);
    QFETCH(QString, title);
    QFETCH(QString, key);
    QFETCH(QString, call);

    RecordingMainServices services;
    ScriptedUserInterface ui;
    ScriptedFileDialogs dialogs;
    RecordingWindow window;
    cImportFilters filters;
    // A real country keeps the BRIFIC rows from asking for one, so the same test body serves the
    // whole table.
    filters.setCountryFilterText("ARS");
    // The path remembered under the format's key decides where the dialog starts: it is split into
    // the folder /old and the file name last.dat, which are checked below.
    QHash<QString, QString> files{{key, "/old/last.dat"}};
    const QString path = "/data/new.dat";
    dialogs.Paths << path;

    ImportData(code, window, files, TestOptions(), filters);

    QCOMPARE(dialogs.Shown, QStringList{"Open:" + title});
    QCOMPARE(dialogs.Folders.value(0), QString("/old"));
    QCOMPARE(dialogs.FileNames.value(0), QString("last.dat"));
    QCOMPARE(dialogs.Filters.value(0), QtFilter(ImportFormat(code)->Filter));
    // Replaces the P together with its bracket, since a bare P also occurs in function names such
    // as ImportChirPlusFile.
    QCOMPARE(g_Calls, QStringList{QString(call).replace("(P", "(" + path)});
    QCOMPARE(files.value(key), path);
    // The caption is set because the document has no file name yet, and the selection and counts
    // are refreshed before the long operation ends.
    QCOMPARE(window.Events, (QStringList{"clear", "begin", "caption:" + path, "selection", "end"}));
    QCOMPARE(services.Statuses, QStringList{"Importing data"});
    QCOMPARE(services.DoEventsCalls, 1);
    QVERIFY(ui.Messages.isEmpty());
}

void tst_Dispatch::importWithoutDialog_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("calls");
    // The connection string from the options takes the place of a path, so there is nothing to
    // choose and nothing to remember.
    QTest::newRow("ATDI SQL") << 99 << QStringList{"ImportAtdiDatabase(Server=db;Database=Station2)"};
    // A code without an import makes no adapter call, yet it still runs through the whole window
    // sequence with an empty caption.
    QTest::newRow("no menu item") << 21 << QStringList{};
}

void tst_Dispatch::importWithoutDialog() {
    QFETCH(int, code);
    QFETCH(QStringList, calls);
    RecordingMainServices services;
    ScriptedUserInterface ui;
    ScriptedFileDialogs dialogs;
    RecordingWindow window;
    cImportFilters filters;
    QHash<QString, QString> files;

    ImportData(code, window, files, TestOptions(), filters);

    QVERIFY(dialogs.Shown.isEmpty());
    QCOMPARE(g_Calls, calls);
    QVERIFY(files.isEmpty());
    // A new document keeps no file name from an import without a file.
    QCOMPARE(window.Events, (QStringList{"clear", "begin", "caption:", "selection", "end"}));
}

void tst_Dispatch::importCancelled() {
    RecordingMainServices services;
    // Puts a text into the status first, so the test can tell that cancelling leaves it alone.
    services.SetStatusText("last summary");
    ScriptedUserInterface ui;
    ScriptedFileDialogs dialogs;
    // An empty optional is the answer of a dialog the user dismissed.
    dialogs.Paths << std::nullopt;
    RecordingWindow window;
    cImportFilters filters;
    QHash<QString, QString> files{{"EbubcFile", "/old/a.bin"}};

    ImportData(24, window, files, TestOptions(), filters);

    QVERIFY(g_Calls.isEmpty());
    QCOMPARE(files.value("EbubcFile"), QString("/old/a.bin"));
    // Neither "clear" nor "begin" appears: the panes are emptied after a file has been chosen, so
    // a cancelled import costs the user nothing on screen.
    QCOMPARE(window.Events, (QStringList{"selection", "end"}));
    QCOMPARE(services.Status, QString("last summary"));
    QVERIFY(ui.Messages.isEmpty());
}

void tst_Dispatch::importKeepsCaption() {
    RecordingMainServices services;
    ScriptedUserInterface ui;
    ScriptedFileDialogs dialogs;
    dialogs.Paths << QString("/data/b.txt");
    RecordingWindow window;
    cImportFilters filters;
    QHash<QString, QString> files;
    // Has to be set here, after init has reset the globals. A document that already has a name
    // keeps its caption, so the event list below lacks the caption entry.
    g_Filename = "/data/first.cvr";

    ImportData(26, window, files, TestOptions(), filters);

    QCOMPARE(window.Events, (QStringList{"clear", "begin", "selection", "end"}));
    QCOMPARE(g_Calls, QStringList{"ImportLegbacFile(/data/b.txt)"});
}

void tst_Dispatch::importFailure() {
    RecordingMainServices services;
    ScriptedUserInterface ui;
    ScriptedFileDialogs dialogs;
    dialogs.Paths << QString("/data/b.txt");
    RecordingWindow window;
    cImportFilters filters;
    QHash<QString, QString> files;
    // The adapter throws in place of returning false, which takes the path through the exception
    // handling inside ImportData.
    OverrideAdapter("ImportLegbacFile",
                    PathAdapter([](const QString&) -> bool { throw AppError(53, "File not found"); }));

    ImportData(26, window, files, TestOptions(), filters);

    QCOMPARE(services.Status, QString("File not found"));
    // The failure skips the refresh of selection and counts, but "end" still follows "begin", so
    // the window does not stay in its busy state.
    QCOMPARE(window.Events, (QStringList{"clear", "begin", "caption:/data/b.txt", "end"}));
    // The chosen path is remembered before the adapter runs, so the next dialog starts there even
    // though this import failed.
    QCOMPARE(files.value("LegbacFile"), QString("/data/b.txt"));
}

void tst_Dispatch::brificInsistsOnCountryFilter() {
    RecordingMainServices services;
    ScriptedFileDialogs dialogs;
    RecordingWindow window;
    QHash<QString, QString> files;
    {
        ScriptedUserInterface ui;
        // The star counts as no filter, both when it is preset and when it is typed. The preset
        // "*" causes the first prompt, the answer "*" the second, and "ARS" is accepted and stored
        // in the filters, hence two messages.
        ui.Inputs << QString("*") << QString("ARS");
        dialogs.Paths << QString("/data/brific.mdb");
        cImportFilters filters;
        filters.setCountryFilterText("*");
        ImportData(1, window, files, TestOptions(), filters);
        QCOMPARE(ui.Messages, QStringList(2, "Please specify a country filter."));
        QCOMPARE(ui.Titles.value(0), QString("ITU BRIFIC import"));
        QCOMPARE(filters.CountryFilterText(), QString("ARS"));
        QCOMPARE(g_Calls, QStringList{"ImportBrificLfMfDatabase(/data/brific.mdb)"});
    }
    // Both blocks belong to one test function, so init does not run between them and the traces of
    // the first must be removed by hand.
    g_Calls.clear();
    dialogs.Shown.clear();
    {
        // Cancelling the prompt cancels the import.
        ScriptedUserInterface ui;
        ui.Inputs << std::nullopt;
        cImportFilters filters;
        filters.setCountryFilterText("");
        ImportData(9, window, files, TestOptions(), filters);
        QCOMPARE(ui.Messages.size(), 1);
        // The country is asked for before the file, so giving up at the prompt means that no file
        // dialog appears.
        QVERIFY(dialogs.Shown.isEmpty());
        QVERIFY(g_Calls.isEmpty());
    }
}

void tst_Dispatch::unusableDistanceFilterCancelsImport() {
    RecordingMainServices services;
    ScriptedUserInterface ui;
    ScriptedFileDialogs dialogs;
    dialogs.Paths << QString("/data/a.bin");
    RecordingWindow window;
    cImportFilters filters;
    filters.setDistanceFilter(50);
    // A distance filter is set but its vertex file does not exist. The import must tell the user
    // and stop before the file dialog, so the path scripted above is never used.
    filters.setVertexFile("/no/such/vertices.txt");
    QHash<QString, QString> files;

    ImportData(24, window, files, TestOptions(), filters);

    QVERIFY(dialogs.Shown.isEmpty());
    QVERIFY(g_Calls.isEmpty());
    QVERIFY(!ui.Messages.isEmpty());
}

void tst_Dispatch::availability() {
    // With the recording adapters registered, a code is available when the table has a row for it.
    // Import 21 and export 2 have none.
    QVERIFY(IsImportFormatAvailable(9));
    QVERIFY(IsImportFormatAvailable(99));
    QVERIFY(IsExportFormatAvailable(23));
    QVERIFY(!IsImportFormatAvailable(21));
    QVERIFY(!IsExportFormatAvailable(2));
    // Without its stand-in a row falls back on its own function, if any.
    RemoveAdapterOverride("ImportBrificFmTvDatabase");
    QVERIFY(IsImportFormatAvailable(9));
    RemoveAdapterOverride("ImportTechRegDatabase");
    QVERIFY(IsImportFormatAvailable(10));
    QVERIFY(IsImportFormatAvailable(1));
    // An entry point with another argument list does not serve the format.
    OverrideAdapter("ExportKmlFile", PathAdapter([](const QString&) { return true; }));
    QVERIFY(!IsExportFormatAvailable(23));
}

// The dialog column starts with the kind of dialog expected. Exports into a database (codes 1, 11
// and 21) pick an existing one with an open dialog, while the others name a file to be written
// with a save dialog.
void tst_Dispatch::exportTable_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("call");
    QTest::newRow("eNotice") << 0 << "Save:Specify an ITU eNotice file"
                             << "eNotice"
                             << "ExportENoticeFile(P,G,planner@example.org)";
    QTest::newRow("GE84PLN") << 1 << "Open:Specify an ITU GE84PLN database"
                             << "Ge84PlnFile"
                             << "ExportGe84PlnDatabase(P)";
    QTest::newRow("StatList") << 10 << "Save:Specify a StatList File"
                              << "StatListFile"
                              << "ExportStatListFile(P,)";
    QTest::newRow("TechReg") << 11 << "Open:Specify a TechReg database"
                             << "OfcomFile"
                             << "ExportTechRegDatabase(P)";
    QTest::newRow("ATDI Access") << 21 << "Open:Specify an ATDI database"
                                 << "AtdiMdbFile"
                                 << "ExportAtdiDatabase(P,true)";
    QTest::newRow("CSV") << 22 << "Save:Specify a CSV file"
                         << "CsvFile"
                         << "ExportCsvFile(P)";
    QTest::newRow("KML") << 23 << "Save:Specify a Google Earth file"
                         << "KmlFile"
                         << "ExportKmlFile(P,icon.png,128,True,true)";
    QTest::newRow("LEGBAC") << 24 << "Save:Specify a LEGBAC ASCII file"
                            << "LegbacFile"
                            << "ExportLegbacFile(P)";
    QTest::newRow("EBU") << 25 << "Save:Specify an EBU BC binary file"
                         << "EbubcFile"
                         << "ExportEbuBinaryFile(P)";
    QTest::newRow("EWX") << 26 << "Save:Specify an ATDI EWX file"
                         << "AtdiEwxFile"
                         << "ExportAtdiEwxFile(P)";
    QTest::newRow("Chester") << 27 << "Save:Specify a CEPT DVB-T file"
                             << "ChesterFile"
                             << "ExportChester97File(P,true)";
}

void tst_Dispatch::exportTable() {
    QFETCH(int, code);
    QFETCH(QString, dialog);
    QFETCH(QString, key);
    QFETCH(QString, call);
    RecordingMainServices services;
    ScriptedUserInterface ui;
    ScriptedFileDialogs dialogs;
    RecordingWindow window;
    QHash<QString, QString> files{{key, "/old/last.dat"}};
    const QString path = "/data/out.dat";
    dialogs.Paths << path;

    ExportData(code, window, files, TestOptions());

    QCOMPARE(dialogs.Shown, QStringList{dialog});
    QCOMPARE(dialogs.Folders.value(0), QString("/old"));
    QCOMPARE(dialogs.FileNames.value(0), QString("last.dat"));
    QCOMPARE(g_Calls, QStringList{QString(call).replace("(P", "(" + path)});
    QCOMPARE(files.value(key), path);
    // An export does not change the document, so unlike an import it sets no caption and refreshes
    // no selection.
    QCOMPARE(window.Events, (QStringList{"clear", "begin", "end"}));
    QCOMPARE(services.Statuses, QStringList{"Exporting data"});
    QVERIFY(ui.Opened.isEmpty());
}

void tst_Dispatch::exportAtdiSql() {
    RecordingMainServices services;
    ScriptedUserInterface ui;
    ScriptedFileDialogs dialogs;
    RecordingWindow window;
    QHash<QString, QString> files;
    Options options = TestOptions();
    // Turned off here, while exportTable leaves it on for the Access export. Together the two
    // expected calls, ending in false and true, show that the option reaches the adapter.
    options.AtdiClearTables = false;

    ExportData(20, window, files, options);

    QVERIFY(dialogs.Shown.isEmpty());
    QCOMPARE(g_Calls, QStringList{"ExportAtdiDatabase(Server=db;Database=Station2,false)"});
    QVERIFY(files.isEmpty());
}

// Without a connection of the user's own, the ATDI SQL import and export
// say once where to set one and reach no database.
void tst_Dispatch::sqlConnectionNotConfigured_data() {
    QTest::addColumn<bool>("import");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("connection");
    // The default that the settings store supplies counts as not configured, just like an empty
    // text.
    QTest::newRow("import, stored default") << true << 99 << cSettingsStore::DefaultAtdiSqlConnection();
    // Two spaces check that a connection of blanks is treated as empty.
    QTest::newRow("import, empty") << true << 99 << QString("  ");
    QTest::newRow("export, stored default") << false << 20 << cSettingsStore::DefaultAtdiSqlConnection();
}

void tst_Dispatch::sqlConnectionNotConfigured() {
    QFETCH(bool, import);
    QFETCH(int, code);
    QFETCH(QString, connection);
    RecordingMainServices services;
    ScriptedUserInterface ui;
    ScriptedFileDialogs dialogs;
    RecordingWindow window;
    cImportFilters filters;
    QHash<QString, QString> files;
    Options options = TestOptions();
    options.AtdiSqlConnection = connection;

    if (import)
        ImportData(code, window, files, options, filters);
    else
        ExportData(code, window, files, options);

    QVERIFY(g_Calls.isEmpty());
    // The check comes before the window is touched: there is not even a "clear" or an "end", and
    // the panes keep what they show.
    QVERIFY(window.Events.isEmpty());
    // The list holds this one entry, so the usual "Importing data" or "Exporting data" was never
    // shown before it.
    QCOMPARE(services.Statuses, QStringList{"No SQL connection is configured: set one under Settings > File "
                                            "options > ATDI > SQL database connection"});
    QVERIFY(ui.Messages.isEmpty());
}

// A written file that its default program cannot open says so.
void tst_Dispatch::failedAutoLaunchIsReported() {
    RecordingMainServices services;
    ScriptedUserInterface ui;
    // The writer itself succeeds; it is the opening of the finished file that fails.
    ui.OpenSucceeds = false;
    ScriptedFileDialogs dialogs;
    dialogs.Paths << QString("/data/out.kml");
    RecordingWindow window;
    QHash<QString, QString> files;
    Options options = TestOptions();
    options.AutoLaunch = true;

    ExportData(23, window, files, options);

    QCOMPARE(ui.Opened, QStringList{"/data/out.kml"});
    QCOMPARE(services.Status, QString("Cannot open '/data/out.kml' with its default program"));
}

void tst_Dispatch::invalidRecordQuestion_data() {
    QTest::addColumn<int>("invalid");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("written");
    // The scripted answer is Cancel although no question is expected. If one were asked by
    // mistake, the export would stop and the row would fail.
    QTest::newRow("no checked rows") << 0 << int(IUserInterface::Answer::Cancel) << 0 << true;
    QTest::newRow("two invalid, OK") << 2 << int(IUserInterface::Answer::Ok) << 1 << true;
    QTest::newRow("cancel") << 1 << int(IUserInterface::Answer::Cancel) << 1 << false;
}

void tst_Dispatch::invalidRecordQuestion() {
    QFETCH(int, invalid);
    QFETCH(int, answer);
    QFETCH(int, questions);
    QFETCH(bool, written);
    RecordingMainServices services;
    ScriptedUserInterface ui;
    ui.DefaultAnswer = IUserInterface::Answer(answer);
    ScriptedFileDialogs dialogs;
    dialogs.Paths << QString("/data/out.csv");
    RecordingWindow window;
    cBCStation records[2];
    for (int i = 0; i < invalid; ++i) {
        // A newly made station has no data and does not validate. The check keeps the test honest
        // should that change, since the question depends on it.
        QVERIFY(!records[i].Validate(true));
        window.Checked << &records[i];
    }
    QHash<QString, QString> files;

    ExportData(22, window, files, TestOptions());

    // One question covers all invalid records, however many there are: two of them still give one
    // message. With a count of zero the expected list is empty.
    QCOMPARE(ui.Messages, QStringList(questions, "Some records are invalid, continue with export"));
    if (questions) QCOMPARE(ui.Icons.value(0), IUserInterface::Icon::Question);
    // A cancelled question leaves both the dialog and the writer unused, so the records are
    // checked before a file is chosen.
    QCOMPARE(dialogs.Shown.size(), written ? 1 : 0);
    QCOMPARE(g_Calls.size(), written ? 1 : 0);
    // Answering Cancel must still close the operation on the window, so "end" is expected last in
    // every row.
    QCOMPARE(window.Events.last(), QString("end"));
}

// A file is opened when three things hold: the option is on, the writer returned true and the
// format is one that is launched. Rows switch these off one at a time; the EBU row has the first
// two and is still not opened.
void tst_Dispatch::autoLaunch_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("autoLaunch");
    QTest::addColumn<bool>("opened");
    QTest::newRow("CSV") << 22 << true << true << true;
    QTest::newRow("KML") << 23 << true << true << true;
    QTest::newRow("CSV, option off") << 22 << true << false << false;
    QTest::newRow("CSV failed") << 22 << false << true << false;
    QTest::newRow("KML failed") << 23 << false << true << false;
    QTest::newRow("EBU is never opened") << 25 << true << true << false;
}

void tst_Dispatch::autoLaunch() {
    QFETCH(int, code);
    QFETCH(bool, result);
    QFETCH(bool, autoLaunch);
    QFETCH(bool, opened);
    RecordingMainServices services;
    ScriptedUserInterface ui;
    ScriptedFileDialogs dialogs;
    dialogs.Paths << QString("/data/out.file");
    RecordingWindow window;
    QHash<QString, QString> files;
    Options options = TestOptions();
    options.AutoLaunch = autoLaunch;
    // Must be set after init, which puts the result back to true before each row.
    g_Result = result;

    ExportData(code, window, files, options);

    QCOMPARE(ui.Opened, opened ? QStringList{"/data/out.file"} : QStringList{});
}

void tst_Dispatch::targetKeptUntilWriterRuns() {
    // A writer that fails must not cost the user the existing file: the
    // target is left to the writer, which replaces it whole.
    QTemporaryDir dir;
    const QString path = dir.filePath("out.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("old");
    file.close();
    RecordingMainServices services;
    ScriptedUserInterface ui;
    ScriptedFileDialogs dialogs;
    dialogs.Paths << path;
    RecordingWindow window;
    QHash<QString, QString> files;
    bool existed = false;
    // The recording adapter calls the hook with the path it was given, so this notes whether the
    // old file was still there at the moment the writer started.
    g_Hook = [&](const QString& p) { existed = QFile::exists(p); };
    // The writer reports failure and writes nothing. The file found afterwards is therefore the
    // old one, and it must not be launched.
    g_Result = false;

    ExportData(22, window, files, TestOptions());

    QVERIFY(existed);
    QVERIFY(QFile::exists(path));
    QVERIFY(ui.Opened.isEmpty());
}

void tst_Dispatch::fileLocked() {
    RecordingMainServices services;
    ScriptedUserInterface ui;
    ScriptedFileDialogs dialogs;
    // Each of the two exports below takes one answer from this list.
    dialogs.Paths << QString("/data/out.bin") << QString("/data/out.bin");
    RecordingWindow window;
    QHash<QString, QString> files;
    OverrideAdapter("ExportEbuBinaryFile",
                    PathAdapter([](const QString&) -> bool { throw AppError(70, "Permission denied"); }));

    ExportData(25, window, files, TestOptions());
    // Error 70 is the one failure here that gets a message box, since the user can close the other
    // program and try again.
    QCOMPARE(ui.Messages, QStringList{"File locked"});
    QCOMPARE(ui.Icons.value(0), IUserInterface::Icon::Information);
    QCOMPARE(window.Events.last(), QString("end"));

    // Other failures end the command silently.
    OverrideAdapter("ExportEbuBinaryFile",
                    PathAdapter([](const QString&) -> bool { throw AppError(53, "File not found"); }));
    ExportData(25, window, files, TestOptions());
    // Still the one message from the first export: error 53 added none.
    QCOMPARE(ui.Messages.size(), 1);
}

// The input is a row of name and pattern pairs, each part closed by a bar. Qt wants just the
// names, joined by two semicolons, and reads the patterns from their brackets, where a space
// separates them: "(*.mdb;*.db3)" becomes "(*.mdb *.db3)".
void tst_Dispatch::qtFilter_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one pattern") << "CSV file (*.csv)|*.csv|All (*.*)|*.*|"
                                 << "CSV file (*.csv);;All (*.*)";
    QTest::newRow("two patterns") << "BRIFIC file (*.mdb;*.db3)|*.mdb;*.db3|All (*.*)|*.*|"
                                  << "BRIFIC file (*.mdb *.db3);;All (*.*)";
    // The middle name is nothing but a pattern in brackets and has to come through unchanged,
    // without shifting the pairs after it.
    QTest::newRow("no name") << "LEGBAC file (*.asc)|*.asc|(*.txt)|*.txt|All (*.*)|*.*|"
                             << "LEGBAC file (*.asc);;(*.txt);;All (*.*)";
    // An empty filter gives an empty result, with no stray separator.
    QTest::newRow("empty") << ""
                           << "";
}

void tst_Dispatch::qtFilter() {
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QCOMPARE(QtFilter(filter), expected);
}

QTEST_MAIN(tst_Dispatch)
#include "tst_dispatch.moc"
