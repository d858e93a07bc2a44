/*
 * Drives the main window's Import and Export menus, and its country and distance filter menus, as
 * a user would and checks what comes out. A test queues answers and file paths in the scripted
 * user interface and dialogs, opens a window fixture, triggers a menu item found by name and
 * index, then reads the list, panels, panes and settings. Recording adapters are installed before
 * each test, so a triggered format leaves one text line in g_Calls instead of touching a file.
 * Tests that want the real readers clear those adapters first. The adapters, g_Calls, g_BCStations
 * and the settings store are global, so the per-test setup and cleanup keep the tests independent
 * of each other.
 */
#include "../platform/tst_dbfixture.h"
#include "RecordingAdapters.h"
#include "ScriptedUserInterface.h"
#include "TestSupport.h"
#include "WindowFixture.h"

#include "app/AssignmentListModel.h"
#include "app/frmMain.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sqlite3.h>

using namespace RecordingAdapters;

namespace {

// A failed open returns from this helper only: the failure is recorded, but the calling test
// carries on. The file is flushed and closed when the local QFile goes out of scope, so the
// content can be read as soon as the helper returns.
void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Gives the filter checks a station with just a country, a position and a site name; the caller
// owns it. Latitude comes before longitude here, the reverse of the order in the border and vertex
// files written below.
std::unique_ptr<cBCStation> Station(const QString& country, double latitude, double longitude) {
    auto station = std::make_unique<cBCStation>();
    station->setCountry(country);
    station->setLatitude(latitude);
    station->setLongitude(longitude);
    station->setSiteName(QStringLiteral("SITE"));
    return station;
}

// Opens a menu's popup handlers the way a click on its title would.
void ShowMenuOf(QAction* item) {
    // Climbs from the item through its parents and signals each menu on the way, innermost first.
    // A handler on an outer menu is therefore reached from an item deep inside a submenu. Parents
    // that are not menus are passed over.
    for (QObject* parent = item->parent(); parent; parent = parent->parent())
        if (auto* menu = qobject_cast<QMenu*>(parent)) emit menu->aboutToShow();
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in order of declaration. A
// slot ending in _data fills the table for the slot of the same name, which then runs once per
// row, with init and cleanup around each row.
class tst_ImportMenus : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
    }
    // Starts each test and each data row with recorders in place of the adapters and an empty call
    // log. The log must be empty because tests compare it as a whole list, so a leftover entry
    // would fail the next row.
    void init() {
        RegisterRecordingAdapters();
        g_Calls.clear();
        g_Result = true;
        g_Hook = nullptr;
    }
    // Runs after the test function has returned, when its window is already destroyed, so settings
    // written while the window closed are wiped too. Dropping the overrides here also matters
    // because some of them capture locals of the finished test by reference.
    void cleanup() {
        ClearAdapterOverrides();
        QSettings().clear();
    }

    void menuItemsPassTheirCodes_data();
    void menuItemsPassTheirCodes();
    void itemsWithoutAdapterDisabled();
    void everyRowHasItsItem();
    void importAddsRowsAndRestoresWindow();
    void builtFormatsImportThroughTheirItems_data();
    void builtFormatsImportThroughTheirItems();
    void sbsDatabaseImportsThroughItsItem();
    void techRegImportsAndExportsThroughItsItems();
    void atdiDatabaseImportsThroughItsItem();
    void exportAsksAboutCheckedInvalidRecords();
    void brificMenuCancelledCountryPrompt();
    void brificImportThroughItsItem();
    void countryFilterMenu();
    void distanceFromBorderMenu();
    void distanceFromVertexFileMenu();
    void distanceFromPointMenu();
};

// A row names a menu item, the index that picks one entry among those sharing that name, and the
// exact text its recorder must log. The index is unique only together with the name: 4 is an EBU
// import in one menu and a TechReg FM import in another.
void tst_ImportMenus::menuItemsPassTheirCodes_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("call"); // P stands for the chosen path

    // Shared start of the FM and TV rows. The GE84 row becomes
    // "ImportBrificFmTvDatabase(P,87.5,108,GE84,)": lower and upper frequency, plan, and a last
    // argument that is empty here, which leaves the comma before the bracket.
    const QString brific = "ImportBrificFmTvDatabase(P,";
    QTest::newRow("eNotice") << "mnuImportITUeNotice" << 0 << "ImportENoticeFile(P)";
    QTest::newRow("GE75") << "mnuImportITUBrific" << 1 << "ImportBrificLfMfDatabase(P)";
    QTest::newRow("GE84") << "mnuImportITUBrific" << 2 << brific + "87.5,108,GE84,)";
    QTest::newRow("GE89") << "mnuImportITUBrific" << 3 << brific + "47,240,GE89,)";
    QTest::newRow("GE06A VHF") << "mnuImportITUBrific" << 5 << brific + "170,240,GE06A,)";
    QTest::newRow("GE06A UHF") << "mnuImportITUBrific" << 6 << brific + "470,962,GE06A,)";
    QTest::newRow("GE06D DAB") << "mnuImportITUBrific" << 7 << brific + "170,240,GE06D,BC)";
    QTest::newRow("GE06D DTV VHF") << "mnuImportITUBrific" << 8 << brific + "170,240,GE06D,BT)";
    QTest::newRow("GE06D DTV UHF") << "mnuImportITUBrific" << 9 << brific + "470,862,GE06D,BT)";
    // The notified rows use the index of a plan row plus 100. 102 has the 87.5 to 108 band of 2,
    // and 107, 108 and 109 repeat the band and last argument of 7, 8 and 9; only the plan argument
    // changes to NTFD_RR.
    QTest::newRow("notified FM") << "mnuImportITUBrific" << 102 << brific + "87.5,108,NTFD_RR,)";
    QTest::newRow("notified DAB") << "mnuImportITUBrific" << 107 << brific + "170,240,NTFD_RR,BC)";
    QTest::newRow("notified DTV VHF") << "mnuImportITUBrific" << 108 << brific + "170,240,NTFD_RR,BT)";
    QTest::newRow("notified DTV UHF") << "mnuImportITUBrific" << 109 << brific + "470,862,NTFD_RR,BT)";
    // The index selects the status argument as well as the entry: in the AM menu 0 passes In-Use
    // and 2 passes DTI, with the same band limits.
    QTest::newRow("TechReg AM") << "mnuImportOfcomTechRegAM" << 0
                                << "ImportTechRegDatabase(P,0.5265,1.6065,In-Use,true)";
    QTest::newRow("TechReg AM RTPG") << "mnuImportOfcomTechRegAM" << 2
                                     << "ImportTechRegDatabase(P,0.5265,1.6065,DTI,true)";
    QTest::newRow("TechReg FM annex 4")
        << "mnuImportOfcomTechRegFM" << 4 << "ImportTechRegDatabase(P,87.5,108,An4,true)";
    QTest::newRow("TechReg DAB") << "mnuImportOfcomTechRegDAB" << 6
                                 << "ImportTechRegDatabase(P,170,240,In-Use,true)";
    QTest::newRow("SBS") << "mnuImportOfcomSBS" << 9 << "ImportSbsDatabase(P)";
    QTest::newRow("StatList") << "mnuImportOfcomStatList" << 10 << "ImportStatListFile(P,false)";
    QTest::newRow("T-DAB") << "mnuImportOtherCEPT" << 2 << "ImportWiesbaden95File(P)";
    QTest::newRow("Chester") << "mnuImportOtherCEPT" << 3 << "ImportChester97File(P,true)";
    QTest::newRow("EBU binary") << "mnuImportOtherEBU" << 4 << "ImportEbuBinaryFile(P)";
    QTest::newRow("EBU ASCII") << "mnuImportOtherEBU" << 5 << "ImportEbuAsciiFile(P)";
    QTest::newRow("LEGBAC") << "mnuImportOtherLEGBAC" << 6 << "ImportLegbacFile(P)";
    QTest::newRow("CHIRplus") << "mnuImportOtherChirPlusASCII" << 7 << "ImportChirPlusFile(P)";
    QTest::newRow("UKPM") << "mnuImportOtherUKPM" << 8 << "ImportUkpmFile(P,false)";
    QTest::newRow("ATDI Access") << "mnuImportOtherATDI" << 0 << "ImportAtdiDatabase(P)";
    // This entry takes its target from the connection setting instead of the chosen path, so the
    // expected text holds SQL and no P.
    QTest::newRow("ATDI SQL") << "mnuImportOtherATDI" << 99 << "ImportAtdiDatabase(SQL)";
    QTest::newRow("export eNotice") << "mnuExportITU" << 0 << "ExportENoticeFile(P,G,a@b.org)";
    QTest::newRow("export GE84PLN") << "mnuExportITU" << 1 << "ExportGe84PlnDatabase(P)";
    QTest::newRow("export StatList") << "mnuExportOfcom" << 0 << "ExportStatListFile(P,)";
    QTest::newRow("export TechReg") << "mnuExportOfcom" << 1 << "ExportTechRegDatabase(P)";
    // The export indexes run the other way from the import ones: 0 is the SQL connection and 1 the
    // chosen file, while on import 0 is the file and 99 the connection.
    QTest::newRow("export ATDI SQL") << "mnuExportOtherATDI" << 0 << "ExportAtdiDatabase(SQL,true)";
    QTest::newRow("export ATDI Access") << "mnuExportOtherATDI" << 1 << "ExportAtdiDatabase(P,true)";
    QTest::newRow("export EWX") << "mnuExportOtherATDI" << 6 << "ExportAtdiEwxFile(P)";
    QTest::newRow("export CSV") << "mnuExportOtherExcel" << 2 << "ExportCsvFile(P)";
    QTest::newRow("export KML") << "mnuExportOtherGoogle" << 3 << "ExportKmlFile(P,icon.png,128,True,true)";
    QTest::newRow("export LEGBAC") << "mnuExportOtherLegbac" << 4 << "ExportLegbacFile(P)";
    QTest::newRow("export EBU") << "mnuExportOtherEBU" << 5 << "ExportEbuBinaryFile(P)";
    QTest::newRow("export Chester") << "mnuExportOtherCEPT" << 7 << "ExportChester97File(P,true)";
}

void tst_ImportMenus::menuItemsPassTheirCodes() {
    QFETCH(QString, item);
    QFETCH(int, index);
    QFETCH(QString, call);
    ScriptedUserInterface ui;
    // Questions without a queued answer are answered Ok, so a confirmation can't stop a row before
    // its adapter is reached.
    ui.DefaultAnswer = IUserInterface::Answer::Ok;
    ScriptedFileDialogs dialogs;
    dialogs.Paths << QStringLiteral("/data/chosen.file");
    WindowFixture window;
    // Without a country filter the BRIFIC import first shows a message and prompts for one, which
    // would break the check for no messages at the end of this test.
    window->Filters()->setCountryFilter({QStringLiteral("ARS")});
    window->Settings().AtdiSqlConnection = QStringLiteral("SQL");
    window->Settings().Administration = QStringLiteral("G");
    window->Settings().Email = QStringLiteral("a@b.org");
    window->Settings().KmlIcon = QStringLiteral("icon.png");
    window->Settings().KmlIconTransparency = 128;
    window->MenuItem(QStringLiteral("mnuPowerUnitsValue"), 1)->trigger();
    window->MenuItem(QStringLiteral("mnuAutoLaunch"))->setChecked(false);

    QAction* action = window->MenuItem(item, index);
    QVERIFY(action);
    // A user can't reach a disabled item, so a row whose entry is greyed out must fail here,
    // before it is triggered from code.
    QVERIFY(action->isEnabled());
    action->trigger();
    // Comparing the whole list demands exactly one adapter call. Only a P right after the opening
    // bracket is replaced, so the P in "ExportGe84PlnDatabase(P)" stays and the result is
    // "ExportGe84PlnDatabase(/data/chosen.file)". The SQL rows have no such P and are compared
    // unchanged.
    QCOMPARE(g_Calls,
             QStringList{QString(call).replace(QStringLiteral("(P"), QStringLiteral("(/data/chosen.file"))});
    QVERIFY(ui.Messages.isEmpty());
}

void tst_ImportMenus::itemsWithoutAdapterDisabled() {
    ScriptedUserInterface ui;
    // Removes the recorders that init installed, so that only the two overrides below and the
    // formats' own functions decide which items are enabled.
    ClearAdapterOverrides();
    // A stand-in with another argument list leaves a row without an entry
    // point, whether or not the format has its own function.
    OverrideAdapter(QStringLiteral("ImportEbuBinaryFile"),
                    FlagAdapter([](const QString&, bool) { return true; }));
    OverrideAdapter(QStringLiteral("ExportGe84PlnDatabase"),
                    FlagAdapter([](const QString&, bool) { return true; }));
    // The window is built after the overrides because its items are checked straight away, before
    // any menu has been opened or refreshed.
    WindowFixture window;
    QAction* ebu = window->MenuItem(QStringLiteral("mnuImportOtherEBU"), 4);
    QAction* ge84 = window->MenuItem(QStringLiteral("mnuExportITU"), 1);
    QVERIFY(!ebu->isEnabled());
    QVERIFY(!ge84->isEnabled());

    // An adapter that lands later shows up the next time the File menu opens.
    OverrideAdapter(QStringLiteral("ImportEbuBinaryFile"), PathAdapter([](const QString&) { return true; }));
    // The Quit item serves only as a way to find the File menu among its parents. Opening that
    // menu enables the EBU item, whose override now has the right argument list, while the GE84
    // item keeps its mismatched one and stays disabled.
    ShowMenuOf(window->MenuItem(QStringLiteral("mnuQuit")));
    QVERIFY(ebu->isEnabled());
    QVERIFY(!ge84->isEnabled());
    // Without the stand-in the format's own function counts; an adapter with
    // another argument list than the table's does not.
    RemoveAdapterOverride(QStringLiteral("ExportGe84PlnDatabase"));
    window->UpdateFormatMenus();
    QVERIFY(ge84->isEnabled());
    // An override counts even when it can't be called: putting the mismatched one back disables
    // the item again although the format has its own function.
    OverrideAdapter(QStringLiteral("ExportGe84PlnDatabase"),
                    FlagAdapter([](const QString&, bool) { return true; }));
    window->UpdateFormatMenus();
    QVERIFY(!ge84->isEnabled());
}

// Checks the format tables against the menus in both directions: first that a row with a menu
// place has its item there, then that the number of items equals the number of such rows.
void tst_ImportMenus::everyRowHasItsItem() {
    ScriptedUserInterface ui;
    ClearAdapterOverrides();
    WindowFixture window;
    int placed = 0;
    for (const bool import : {true, false}) {
        for (const Format* format : import ? ImportFormats() : ExportFormats()) {
            // A format may have no menu place; it has no item to look up and must not be counted,
            // or the totals at the end would differ.
            if (!format->Menu) continue;
            ++placed;
            const MenuPlace& place = *format->Menu;
            const QString row = QString::number(format->Code) + u' ' + place.Name;
            QAction* item = window->MenuItem(place.Name, place.Index);
            QVERIFY2(item, qPrintable(row));
            QCOMPARE(item->text(), place.Caption);
            QCOMPARE(item->shortcut(), place.Shortcut);
            auto* menu = window->findChild<QMenu*>(place.Parent);
            QVERIFY2(menu, qPrintable(row));
            // The position is the index among all actions of the parent menu, so separators and
            // submenus count as places. Inserting one above an item shifts the expected position
            // of the items below it.
            QCOMPARE(menu->actions().indexOf(item), place.Position);
            // An item waits for its format's entry point.
            QCOMPARE(item->isEnabled(),
                     import ? IsImportFormatAvailable(format->Code) : IsExportFormatAvailable(format->Code));
        }
    }
    // Every item of the Import and Export menus comes from a row.
    int items = 0;
    // The search goes down through submenus of any depth but does not return the top menu itself,
    // so the count covers entries inside its submenus. An entry counts as 1 if it neither opens a
    // submenu nor is a separator.
    for (const char* top : {"mnuImport_", "mnuExport_"})
        for (QMenu* menu : window->findChild<QMenu*>(QLatin1String(top))->findChildren<QMenu*>())
            for (QAction* action : menu->actions())
                items += !action->menu() && !action->isSeparator();
    QCOMPARE(items, placed);
}

// The record count of a row is used for the list, the result text and the total, so changing a
// fixture file means changing this number.
void tst_ImportMenus::builtFormatsImportThroughTheirItems_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("records");
    QTest::newRow("EBU binary") << "mnuImportOtherEBU" << 4 << "adapters/ebubinary/two.bin" << 2;
    QTest::newRow("EBU ASCII") << "mnuImportOtherEBU" << 5 << "adapters/ebuascii/three.txt" << 3;
    QTest::newRow("Stat List") << "mnuImportOfcomStatList" << 10 << "adapters/statlist/three.stn" << 3;
    QTest::newRow("CEPT T-DAB") << "mnuImportOtherCEPT" << 2 << "adapters/cept/two.dab" << 2;
    QTest::newRow("LEGBAC") << "mnuImportOtherLEGBAC" << 6 << "adapters/legbac/two.asc" << 2;
    QTest::newRow("CHIRplus_BC") << "mnuImportOtherChirPlusASCII" << 7 << "adapters/chirplus/reordered.txt"
                                 << 1;
    QTest::newRow("Chester 97") << "mnuImportOtherCEPT" << 3 << "adapters/chester/valley.tvd" << 1;
    QTest::newRow("UK Planning Model") << "mnuImportOtherUKPM" << 8 << "adapters/ukpm/two.tvd" << 2;
}

// The format's own reader runs behind its menu item.
void tst_ImportMenus::builtFormatsImportThroughTheirItems() {
    QFETCH(QString, item);
    QFETCH(int, index);
    QFETCH(QString, fixture);
    QFETCH(int, records);
    ScriptedUserInterface ui;
    ScriptedFileDialogs dialogs;
    // Without this the recorders from init would take the call, and the list would stay empty.
    ClearAdapterOverrides();
    WindowFixture window;
    dialogs.Paths << TestSupport::DataPath(fixture);
    QAction* action = window->MenuItem(item, index);
    QVERIFY(action->isEnabled());
    action->trigger();
    QCOMPARE(window->ListModel()->rowCount(), records);
    // For a file import the result panel speaks of the file; database imports use a different
    // text. With two.bin the panels read "File contained 2 valid record(s)" and "2 records(s)".
    QCOMPARE(window->PanelText(1), QStringLiteral("File contained %1 valid record(s)").arg(records));
    QCOMPARE(window->PanelText(2), QStringLiteral("%1 records(s)").arg(records));
    // The fixtures must import without a single warning; one line in the Errors pane fails the
    // row.
    QCOMPARE(window->rtxError()->toPlainText(), QString());
}

// The SBS reader runs behind its item; its warnings reach the Errors pane.
void tst_ImportMenus::sbsDatabaseImportsThroughItsItem() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sbs.accdb"));
    // The helper returns an error text, empty on success, so comparing it with an empty string
    // prints the reason when the database can't be made.
    QCOMPARE(DbFixture::MakeSQLiteFile(QStringLiteral("sbs/sbs.sql"), path), QString());
    ScriptedUserInterface ui;
    ScriptedFileDialogs dialogs;
    ClearAdapterOverrides();
    WindowFixture window;
    window->MenuItem(QStringLiteral("mnuExtendedErrors"))->setChecked(true);
    dialogs.Paths << path;
    QAction* action = window->MenuItem(QStringLiteral("mnuImportOfcomSBS"), 9);
    QVERIFY(action->isEnabled());
    action->trigger();
    QCOMPARE(dialogs.Shown, QStringList{"Open:Specify a SBS database"});
    QCOMPARE(window->ListModel()->rowCount(), 5);
    QCOMPARE(window->PanelText(1), QStringLiteral("Database query returned 5 valid record(s)"));
    QCOMPARE(window->PanelText(2), QStringLiteral("5 records(s)"));
    const QString errors = window->rtxError()->toPlainText();
    // Only these two warnings are required, and other lines may stand beside them. The TechReg
    // test below is stricter and compares the whole pane.
    QVERIFY(errors.contains(QStringLiteral("0 (ALPHA 98.5 MHz) - Duplicate coordinated country 'f'")));
    QVERIFY(errors.contains(QStringLiteral("1 (BRAVO 87.5 MHz) - Admin and Country are suspect")));
}

// The TechReg rows run the database adapters by their codes, though the
// window hides their items; the database is a SQLite file named .accdb.
void tst_ImportMenus::techRegImportsAndExportsThroughItsItems() {
    ScriptedUserInterface ui;
    ScriptedFileDialogs dialogs;
    ClearAdapterOverrides();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("techreg.accdb"));
    QCOMPARE(DbFixture::MakeSQLiteFile(QStringLiteral("techreg/schema.sql"), path), QString());
    // The schema and the rows come from separate scripts, so the rows are inserted through a
    // direct SQLite connection once the tables exist.
    QFile rows(TestSupport::DataPath(QStringLiteral("databases/techreg/assignments.sql")));
    QVERIFY(rows.open(QIODevice::ReadOnly));
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, rows.readAll().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    // The connection is closed before the window opens the same file, so the adapter doesn't share
    // the database with a handle held by the test.
    sqlite3_close(db);

    WindowFixture window;
    window->MenuItem(QStringLiteral("mnuExtendedErrors"))->setChecked(true);
    dialogs.Paths << path;
    QAction* fmCommissioning = window->MenuItem(QStringLiteral("mnuImportOfcomTechRegFM"), 3);
    QVERIFY(fmCommissioning->isEnabled());
    fmCommissioning->trigger();
    QCOMPARE(window->ListModel()->rowCount(), 10);
    QCOMPARE(window->PanelText(1), QStringLiteral("Database query returned 10 valid record(s)"));
    // The whole pane is compared, so these two lines must be the only ones, in this order. The 10
    // records in the list show that a warning about one record doesn't stop the import of the
    // rest.
    QCOMPARE(window->rtxError()->toPlainText(),
             QStringLiteral("1 (Valley 98.1 MHz) - Using Annex 4 radiation properties\n"
                            "3 (Moor 100.0 MHz) - Invalid radiation properties"));

    // Written back, every record finds its row.
    dialogs.Paths << path;
    QAction* exportItem = window->MenuItem(QStringLiteral("mnuExportOfcom"), 1);
    QVERIFY(exportItem->isEnabled());
    exportItem->trigger();
    QCOMPARE(window->PanelText(1), QStringLiteral("Exported 10 record(s) to database"));
    // One "Updating record" line per exported record shows that all 10 were matched to existing
    // rows.
    QCOMPARE(window->rtxReport()->toPlainText().count(QStringLiteral("Updating record")), 10);
}

// The STATION2 table of a SQLite file made from the fixtures.
void tst_ImportMenus::atdiDatabaseImportsThroughItsItem() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ics.db3"));
    QByteArray sql;
    // The order matters: the scripts are joined and run in a single call, and SQLite executes the
    // statements from first to last, so station2.sql takes effect before rows.sql.
    for (const char* fixture : {"station2.sql", "rows.sql"}) {
        QFile file(TestSupport::DataPath(QStringLiteral("databases/atdi/") + QLatin1String(fixture)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        sql += file.readAll();
    }
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    ScriptedUserInterface ui;
    ScriptedFileDialogs dialogs;
    ClearAdapterOverrides();
    WindowFixture window;
    window->MenuItem(QStringLiteral("mnuExtendedErrors"))->setChecked(true);
    dialogs.Paths << path;
    QAction* action = window->MenuItem(QStringLiteral("mnuImportOtherATDI"), 0);
    QVERIFY(action->isEnabled());
    action->trigger();
    QCOMPARE(dialogs.Shown, QStringList{"Open:Specify an ATDI database"});
    QCOMPARE(window->ListModel()->rowCount(), 3);
    QCOMPARE(window->PanelText(1), QStringLiteral("Database query returned 3 valid record(s)"));
    QCOMPARE(window->PanelText(2), QStringLiteral("3 records(s)"));
    // The row at the pole without power warns twice.
    QCOMPARE(window->rtxError()->toPlainText().count(QStringLiteral("North Pole")), 2);
}

// Follows one import from start to end. The override runs in the middle of it and notes the
// window's state, which can't be seen from outside because the trigger returns only when the
// import is over.
void tst_ImportMenus::importAddsRowsAndRestoresWindow() {
    ScriptedUserInterface ui;
    ScriptedFileDialogs dialogs;
    WindowFixture window;
    window->MenuItem(QStringLiteral("mnuExtendedErrors"))->setChecked(true);
    // Old text in the Report pane lets the test see that an import clears it.
    window->rtxReport()->setPlainText(QStringLiteral("old report"));
    QStringList seenDuringImport;
    // The override captures the window and the list by reference. It is called only while this
    // function runs, and cleanup removes it before another test could reach it.
    OverrideAdapter(QStringLiteral("ImportEbuBinaryFile"), PathAdapter([&](const QString&) {
                        seenDuringImport << window->PanelText(1)
                                         << (window->ListModel()->Sorted() ? "sorted" : "unsorted");
                        for (const char* site : {"A SITE", "B SITE"}) {
                            auto station = std::make_shared<cBCStation>();
                            station->setSiteName(QLatin1String(site));
                            // The key comes from g_NextIndex and not from the loop, because this
                            // override runs twice in the test and fixed keys would be repeated on
                            // the second run.
                            g_BCStations->Add(station, QStringLiteral("ID:") + QString::number(g_NextIndex));
                        }
                        MainServices().AddError(QStringLiteral("Something odd"));
                        return true;
                    }));
    window->lvAssignments()->selectAll();

    dialogs.Paths << QStringLiteral("/data/first.bin");
    window->MenuItem(QStringLiteral("mnuImportOtherEBU"), 4)->trigger();
    QCOMPARE(dialogs.Shown, QStringList{"Open:Specify an EBU BC file"});
    // Sorting is off while the adapter adds stations and on again afterwards, which the check of
    // Sorted below confirms.
    QCOMPARE(seenDuringImport, (QStringList{"Importing data", "unsorted"}));
    QCOMPARE(window->ListModel()->rowCount(), 2);
    QVERIFY(window->ListModel()->Sorted());
    QVERIFY(window->windowTitle().endsWith(QStringLiteral(" - [first.bin]")));
    // The setting holds the full path, while the window title shows the bare file name.
    QCOMPARE(window->Settings().File(QStringLiteral("EbubcFile")), QStringLiteral("/data/first.bin"));
    QCOMPARE(window->rtxError()->toPlainText(), QStringLiteral("Something odd"));
    QCOMPARE(window->rtxReport()->toPlainText(), QString());
    QCOMPARE(window->PanelText(4), QStringLiteral("0 selected"));
    QCOMPARE(window->PanelText(2), QStringLiteral("2 records(s)"));

    // A second import adds to the list and keeps the first caption; the
    // dialog starts at the remembered file.
    dialogs.Paths << QStringLiteral("/data/second.bin");
    window->MenuItem(QStringLiteral("mnuImportOtherEBU"), 4)->trigger();
    QCOMPARE(dialogs.Folders.last(), QStringLiteral("/data"));
    QCOMPARE(dialogs.FileNames.last(), QStringLiteral("first.bin"));
    QCOMPARE(window->ListModel()->rowCount(), 4);
    QVERIFY(window->windowTitle().endsWith(QStringLiteral(" - [first.bin]")));

    // The remembered file is kept in the settings store.
    frmMain& reopened = window.Restart();
    // The setting follows the latest import although the title kept the first: second.bin is
    // remembered and first.bin was shown.
    QCOMPARE(reopened.Settings().File(QStringLiteral("EbubcFile")), QStringLiteral("/data/second.bin"));
}

void tst_ImportMenus::exportAsksAboutCheckedInvalidRecords() {
    ScriptedUserInterface ui;
    ScriptedFileDialogs dialogs;
    WindowFixture window;
    auto invalid = std::make_shared<cBCStation>(); // no position or frequency: fails the strict test
    invalid->setSiteName(QStringLiteral("BAD"));
    g_BCStations->Add(invalid, QStringLiteral("ID:0"));
    // A station added to the collection starts out checked, so it would be part of an export
    // without any click.
    QCOMPARE(window->CheckedStations().size(), 1);

    // The question comes before the file dialog. After Cancel no dialog has been shown and no
    // adapter called, so nothing could have been written.
    ui.Answers << IUserInterface::Answer::Cancel;
    window->MenuItem(QStringLiteral("mnuExportOtherLegbac"), 4)->trigger();
    QCOMPARE(ui.Messages, QStringList{"Some records are invalid, continue with export"});
    QVERIFY(dialogs.Shown.isEmpty());
    QVERIFY(g_Calls.isEmpty());

    // Unchecked rows are not exported and so not asked about.
    window->ListModel()->setData(window->ListModel()->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    QVERIFY(window->CheckedStations().isEmpty());
    dialogs.Paths << QStringLiteral("/data/out.asc");
    window->MenuItem(QStringLiteral("mnuExportOtherLegbac"), 4)->trigger();
    // Still the one message from the cancelled attempt. With no station checked the export goes
    // ahead without a question and reaches the adapter.
    QCOMPARE(ui.Messages.size(), 1);
    QCOMPARE(g_Calls, QStringList{"ExportLegbacFile(/data/out.asc)"});
    // The recorder writes no result text of its own, so the panel still shows what was put there
    // before the call.
    QCOMPARE(window->PanelText(1), QStringLiteral("Exporting data"));
}

void tst_ImportMenus::brificMenuCancelledCountryPrompt() {
    ScriptedUserInterface ui;
    ScriptedFileDialogs dialogs;
    WindowFixture window;
    // An empty optional stands for a cancelled prompt, which differs from an entered empty text.
    ui.Inputs << std::nullopt;
    window->MenuItem(QStringLiteral("mnuImportITUBrific"), 2)->trigger();
    QCOMPARE(ui.Messages, QStringList{"Please specify a country filter."});
    QCOMPARE(ui.Titles, QStringList{"ITU BRIFIC import"});
    QVERIFY(dialogs.Shown.isEmpty());
    QVERIFY(g_Calls.isEmpty());
    // Cancelling leaves the filter as it was, so the second attempt below has to ask again.
    QCOMPARE(window->PanelText(5), QStringLiteral("All countries"));

    // Answered, the import goes ahead with the filter.
    ui.Inputs << QStringLiteral("ars");
    dialogs.Paths << QStringLiteral("/data/brific.mdb");
    window->MenuItem(QStringLiteral("mnuImportITUBrific"), 2)->trigger();
    QCOMPARE(g_Calls, QStringList{"ImportBrificFmTvDatabase(/data/brific.mdb,87.5,108,GE84,)"});
    // The entered code is stored as a filter for later imports, not just for this one, and the
    // panel shows it in the case it was typed.
    QCOMPARE(window->PanelText(5), QStringLiteral("ars"));
}

// The BRIFIC reader behind its item, after the country prompt.
void tst_ImportMenus::brificImportThroughItsItem() {
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("brific.db3"));
    QCOMPARE(DbFixture::MakeSQLiteFile(QStringLiteral("brific/brific.sql"), database), QString());
    ScriptedUserInterface ui;
    ScriptedFileDialogs dialogs;
    ClearAdapterOverrides();
    WindowFixture window;
    // This answers the country prompt that the import raises because no filter is set. The lower
    // case code still selects the two records expected below.
    ui.Inputs << QStringLiteral("d");
    dialogs.Paths << database;
    window->MenuItem(QStringLiteral("mnuImportITUBrific"), 2)->trigger();
    QCOMPARE(ui.Messages, QStringList{"Please specify a country filter."});
    QCOMPARE(window->ListModel()->rowCount(), 2);
    QCOMPARE(window->PanelText(1), QStringLiteral("Database query returned 2 valid record(s)"));
    QCOMPARE(window->PanelText(2), QStringLiteral("2 records(s)"));
    QCOMPARE(window->rtxError()->toPlainText(), QString());
}

void tst_ImportMenus::countryFilterMenu() {
    ScriptedUserInterface ui;
    WindowFixture window;
    QCOMPARE(window->PanelText(5), QStringLiteral("All countries"));
    QAction* item = window->MenuItem(QStringLiteral("mnuCountry"));
    QVERIFY(item->isEnabled());

    // Spaces around the entry are dropped, and the plus sign widens a code to a group: irq+
    // becomes IRQ and six other codes, in upper case.
    ui.Inputs << QStringLiteral(" irq+ ");
    item->trigger();
    QCOMPARE(ui.Prompts.last(),
             QStringLiteral("Specify ITU country codes for file import filter\r\n\r\n* = all\r\n"));
    QCOMPARE(window->PanelText(5), QStringLiteral("ARS,IRQ,IRN,KWT,JOR,SYR,TUR"));

    // Cancelling keeps the filter.
    ui.Inputs << std::nullopt;
    item->trigger();
    QCOMPARE(window->PanelText(5), QStringLiteral("ARS,IRQ,IRN,KWT,JOR,SYR,TUR"));

    ui.Inputs << QStringLiteral("F, D");
    item->trigger();
    QCOMPARE(window->PanelText(5), QStringLiteral("F,D"));
    // The match ignores case, so a station with country f passes the filter F,D, while HOL is in
    // neither entry and is rejected.
    QVERIFY(MainServices().CheckCountryFilter(*Station(QStringLiteral("f"), 48, 2)));
    QVERIFY(!MainServices().CheckCountryFilter(*Station(QStringLiteral("HOL"), 52, 5)));

    frmMain& reopened = window.Restart();
    QCOMPARE(reopened.PanelText(5), QStringLiteral("F,D"));
    // The stored text is the cleaned list "F,D", without the space that was typed, so the
    // restarted window shows the same text.
    QCOMPARE(QSettings().value(QStringLiteral("Settings/CountryFilter")).toString(), QStringLiteral("F,D"));
}

void tst_ImportMenus::distanceFromBorderMenu() {
    QTemporaryDir dir;
    const QString border = dir.filePath(QStringLiteral("IDWM.csv"));
    // A section starts with a line holding the country code and name, followed by its vertices as
    // longitude, latitude. F gets two vertices, which is the number the map must receive below,
    // and D gets one.
    WriteFile(border, "F  FRANCE\r\n2.0,48.0\r\n3.0,49.0\r\nD  GERMANY\r\n10.0,52.0\r\n");
    ScriptedUserInterface ui;
    WindowFixture window;
    window->Filters()->setBorderFile(border);
    // Starts at -1, a count that can't occur, so a map callback that never runs fails the check.
    // The callback stores how many prompts had been made by then: 1 means only the country had
    // been asked for.
    int promptsWhenShown = -1;
    QList<cImportFilters::Vertex> shown;
    window->ShowVertices = [&](const QList<cImportFilters::Vertex>& vertices) {
        shown = vertices;
        promptsWhenShown = int(ui.Prompts.size());
    };

    // The two answers are taken in order, first the country and then the limit in kilometres. The
    // spaces around F are dropped, as the panel text shows.
    ui.Inputs << QStringLiteral(" F ") << QStringLiteral("50");
    window->MenuItem(QStringLiteral("mnuAssignmentDistance"), 2)->trigger();
    QCOMPARE(window->PanelText(6), QStringLiteral("50 km (from F)"));
    QCOMPARE(shown.size(), 2);
    QCOMPARE(promptsWhenShown, 1); // the map shows before the limit is asked for

    // A code without a border section is reported and the filter kept.
    ui.Inputs << QStringLiteral("XYZ");
    window->MenuItem(QStringLiteral("mnuAssignmentDistance"), 2)->trigger();
    QCOMPARE(ui.Messages.size(), 1);
    QCOMPARE(window->PanelText(6), QStringLiteral("50 km (from F)"));

    // The restored selection reads the border section again on first use.
    frmMain& reopened = window.Restart();
    QCOMPARE(reopened.PanelText(6), QStringLiteral("50 km (from F)"));
    // This station lies 0.2 degrees north of the F vertex at longitude 2, latitude 48. At about
    // 111.2 km per degree that is 22.239 km, inside the 50 km limit, and it is stored in metres as
    // about 22239.
    const auto near = Station(QStringLiteral("D"), 48.2, 2.0);
    // Sits exactly on the D vertex but roughly 600 km from the nearest F vertex. It would pass if
    // the filter measured against the wrong section of the border file.
    const auto far = Station(QStringLiteral("D"), 52.0, 10.0);
    // More than 2000 km from both F vertices, yet it passes: stations of the selected country
    // itself are let through without measuring, so the reference distance keeps its unset value.
    const auto french = Station(QStringLiteral("F"), 30.0, 10.0);
    QVERIFY(MainServices().CheckDistanceFilter(*near));
    QVERIFY(std::abs(near->ReferenceDistance() - 22239) < 2);
    QVERIFY(!MainServices().CheckDistanceFilter(*far));
    QVERIFY(MainServices().CheckDistanceFilter(*french));
    QCOMPARE(french->ReferenceDistance(), double(UnsetValue));
}

void tst_ImportMenus::distanceFromVertexFileMenu() {
    QTemporaryDir dir;
    const QString vertices = dir.filePath(QStringLiteral("verts.csv"));
    WriteFile(vertices, "-1.5,51.0\r\n-1.0,51.5\r\n");
    const QString broken = dir.filePath(QStringLiteral("broken.csv"));
    // A space where the comma belongs makes the line unreadable as a vertex.
    WriteFile(broken, "-1.5 51.0\r\n");
    ScriptedUserInterface ui;
    ScriptedFileDialogs dialogs;
    WindowFixture window;

    // Cancelled dialog: nothing asked, nothing changed.
    window->MenuItem(QStringLiteral("mnuAssignmentDistance"), 1)->trigger();
    QCOMPARE(dialogs.Shown, QStringList{"Open:Specify a vertex file"});
    QVERIFY(ui.Prompts.isEmpty());

    dialogs.Paths << vertices;
    // Spaces inside the number are removed too, so "2 5" is read as 25.
    ui.Inputs << QStringLiteral("2 5");
    window->MenuItem(QStringLiteral("mnuAssignmentDistance"), 1)->trigger();
    QCOMPARE(window->PanelText(6), QStringLiteral("25 km (from verts.csv)"));

    // An unreadable file is reported and the filter kept.
    dialogs.Paths << broken;
    window->MenuItem(QStringLiteral("mnuAssignmentDistance"), 1)->trigger();
    // The dialog opens at the file in use, verts.csv. That must stay so after the failed load,
    // which is why the vertex file is checked again at the end.
    QCOMPARE(dialogs.Folders.last(), dir.path());
    QCOMPARE(dialogs.FileNames.last(), QStringLiteral("verts.csv"));
    QCOMPARE(ui.Messages, QStringList{"Couldn't load the vertex file"});
    QCOMPARE(window->PanelText(6), QStringLiteral("25 km (from verts.csv)"));
    QCOMPARE(window->Filters()->VertexFile(), vertices);
}

void tst_ImportMenus::distanceFromPointMenu() {
    ScriptedUserInterface ui;
    WindowFixture window;
    QAction* item = window->MenuItem(QStringLiteral("mnuAssignmentDistance"), 0);
    ShowMenuOf(item);
    QVERIFY(item->isEnabled()); // the map window picks the point
    // The item depends on this callback, but its state is refreshed only when the menu opens, so
    // the menu is shown again after each change to the callback.
    window->PickReferencePoint = nullptr;
    ShowMenuOf(item);
    QVERIFY(!item->isEnabled()); // no map window to pick the point on

    QStringList markers;
    // The callback receives the point in force as text and returns the picked latitude and
    // longitude. The third call returns nothing, as when the user closes the map without picking.
    // The return type is spelled out because the two return statements have different types.
    window->PickReferencePoint = [&](const QString& marker) -> std::optional<std::pair<double, double>> {
        markers << marker;
        if (markers.size() == 3) return std::nullopt;
        return std::pair{51.5, -0.1234};
    };
    ShowMenuOf(item);
    QVERIFY(item->isEnabled());
    ui.Inputs << QStringLiteral("50");
    item->trigger();
    // Degrees are shown as degrees, minutes and seconds: 51.5 gives 51N3000. For -0.1234, 0.1234
    // times 60 is 7.404 minutes, and 0.404 times 60 is about 24 seconds, so the text is 000W0724.
    QCOMPARE(window->PanelText(6), QStringLiteral("50 km (from 51N3000 000W0724)"));

    // The map opens on the point in force; no pick keeps everything.
    ui.Inputs << QStringLiteral("0");
    item->trigger();
    QCOMPARE(window->PanelText(6), QStringLiteral("All distances"));
    item->trigger();
    // The markers show the state before each pick: 0,0 with no point set, then the first pick,
    // then 0,0 again because the zero limit removed the point.
    QCOMPARE(markers, (QStringList{"0,0", "51.5,-0.1234", "0,0"}));
    // Three triggers but two prompts: without a picked point the limit is not asked for.
    QCOMPARE(ui.Prompts.size(), 2);
}

// QTEST_MAIN supplies the main function that runs the slots. The class is declared in a source
// file and not a header, so its generated meta-object code has to be included here, after the
// class is complete.
QTEST_MAIN(tst_ImportMenus)
#include "tst_importmenus.moc"
