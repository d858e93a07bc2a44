/*
 * Drives a real main window through Qt Test and compares its caption, status panels, menus, list
 * and message buffers with fixed texts. Each window test builds its own WindowFixture, passing
 * command-line arguments when a file should load at startup, then triggers menu actions or calls
 * window methods directly. Results are read partly from the window and partly from the g_ globals
 * it fills, such as g_BCStations and g_Filename, so those globals are meaningful while a fixture's
 * window is running. Functions ending in _data build tables, and the function of the same name
 * runs once per row.
 */
#include "ScriptedUserInterface.h"
#include "TestSupport.h"
#include "WindowFixture.h"

#include "app/AssignmentListModel.h"
#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "app/mAppIcon.h"
#include "model/cBCStations.h"
#include "model/cCoordinatedCountries.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The title without a file. The startup cases append " - [name]" to it, and startupOpen also uses
// it as the sign that g_Filename must have stayed empty, so a changed title has to be changed here
// alone.
const QString kCaption = QStringLiteral("Corvadine V1.05 build 507");

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the other slots, so the environment and the country table are
    // in place before the first window is built.
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
    }

    // A start without a file: plain caption, empty list and counts, filters off.
    void startWithoutFile() {
        WindowFixture window;
        QCOMPARE(window->windowTitle(), kCaption);
        QVERIFY(g_Filename.isEmpty());
        // The cast gives both sides the same pointer type and, if the interface is not the first
        // base, the matching address. The check proves that the installed services object is this
        // very window.
        QCOMPARE(&MainServices(), static_cast<IMainServices*>(&*window));
        QVERIFY(g_BCStations);
        QCOMPARE(g_CoordinatedCountries->Count(), 264);
        QCOMPARE(window->PanelText(1), QString());
        QCOMPARE(window->PanelText(2), QStringLiteral("0 records(s)"));
        QCOMPARE(window->PanelText(3), QStringLiteral("0/0 visible/hidden"));
        QCOMPARE(window->PanelText(4), QStringLiteral("0 selected"));
        QCOMPARE(window->PanelText(5), QStringLiteral("All countries"));
        QCOMPARE(window->PanelText(6), QStringLiteral("All distances"));
        QCOMPARE(window->tabLog()->currentWidget(), window->rtxError());
        QVERIFY(window->rtxError()->isReadOnly());
        QCOMPARE(window->ListModel()->columnCount(), 54);
    }

    // Quit() leaves both collection pointers null, unlike close() in unloadEmptiesTheCollections,
    // which keeps the objects and empties them. MainServices() returns a reference, so there is no
    // null to test for; the dynamic_cast checks instead that whatever stands behind it is no
    // longer the main window.
    void servicesUninstalledWithTheWindow() {
        WindowFixture window;
        window.Quit();
        QVERIFY(!g_BCStations);
        QVERIFY(!g_CoordinatedCountries);
        QVERIFY(dynamic_cast<frmMain*>(&MainServices()) == nullptr);
    }

    // The column names and types here must match the QFETCH calls in startupOpen, because Qt Test
    // looks them up by name while the test runs. The last column tells whether CorvadineFile()
    // should hold a path afterwards, which is a separate matter from the name in the caption.
    void startupOpen_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("panel1");
        QTest::addColumn<bool>("remembered");
        const QString three = TestSupport::DataPath(QStringLiteral("app/three.cvr"));
        QTest::newRow("station file")
            << three << kCaption + " - [three.cvr]" << 3 << "File contained 3 record(s)" << true;
        // The argument arrives wrapped in quotation marks, which must be stripped before the file
        // is opened. The outcome has to equal that of the plain path above.
        QTest::newRow("quoted path") << "\"" + three + "\"" << kCaption + " - [three.cvr]" << 3
                                     << "File contained 3 record(s)" << true;
        QTest::newRow("skipped rows")
            << TestSupport::DataPath(QStringLiteral("app/skipped.cvr")) << kCaption + " - [skipped.cvr]" << 2
            << "File contained 2 record(s) (1 invalid record(s) skipped)" << true;
        // Two kinds of damage are counted apart: the invalid record is dropped and missing from
        // the 4 rows, while the 5 unreadable fields leave their records in the list.
        QTest::newRow("fields that cannot be read cost those fields only")
            << TestSupport::DataPath(QStringLiteral("app/badfields.cvr")) << kCaption + " - [badfields.cvr]"
            << 4 << "File contained 4 record(s) (1 invalid record(s) skipped, 5 field(s) could not be read)"
            << true;
        // A file that exists but fails to load still puts its name in the caption and in
        // g_Filename, yet CorvadineFile() stays empty. The text file below behaves the same way
        // but leaves panel 1 blank.
        QTest::newRow("failing file")
            << TestSupport::DataPath(QStringLiteral("app/broken.cvr")) << kCaption + " - [broken.cvr]" << 0
            << "Incompatible file format" << false;
        QTest::newRow("text file") << TestSupport::DataPath(QStringLiteral("app/notes.txt"))
                                   << kCaption + " - [notes.txt]" << 0 << "" << false;
        // The data folder must not contain a file of this name. Here even the caption stays plain,
        // and that makes startupOpen expect an empty g_Filename.
        QTest::newRow("missing file")
            << TestSupport::DataPath(QStringLiteral("app/missing.cvr")) << kCaption << 0 << "" << false;
    }
    void startupOpen() {
        QFETCH(QString, argument);
        QFETCH(QString, caption);
        QFETCH(int, rows);
        QFETCH(QString, panel1);
        QFETCH(bool, remembered);
        WindowFixture window({argument});
        QCOMPARE(window->windowTitle(), caption);
        QCOMPARE(window->ListModel()->rowCount(), rows);
        QCOMPARE(window->PanelText(1), panel1);
        QCOMPARE(window->PanelText(2), QStringLiteral("%1 records(s)").arg(rows));
        // None of the sample files yields a hidden record, so the visible count equals the row
        // count, for example "3/0 visible/hidden" for three.cvr.
        QCOMPARE(window->PanelText(3), QStringLiteral("%1/0 visible/hidden").arg(rows));
        QCOMPARE(window->CorvadineFile().isEmpty(), !remembered);
        QCOMPARE(g_Filename.isEmpty(), caption == kCaption);
    }

    // The copy has the same content as three.cvr, so a different result can come only from how the
    // upper-case extension is recognised. g_Filename must keep the path exactly as given, without
    // lowering its case.
    void upperCaseExtensionOpens() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("PLAN.CVR"));
        QVERIFY(QFile::copy(TestSupport::DataPath(QStringLiteral("app/three.cvr")), path));
        WindowFixture window({path});
        QCOMPARE(window->ListModel()->rowCount(), 3);
        QCOMPARE(g_Filename, path);
        // The next free index follows the highest key in the file, not the record count: the three
        // records run up to ID:7, as indexColumnClickSorts shows, so the next is 8 and not 4.
        QCOMPARE(g_NextIndex, 8);
    }

    // The skipped row's warning reaches the Errors pane at the end of the load.
    void loadWarningsReachThePane() {
        WindowFixture window({TestSupport::DataPath(QStringLiteral("app/skipped.cvr"))});
        QVERIFY(window->rtxError()->toPlainText().contains(
            QStringLiteral("Broken 0.0 MHz - Invalid record skipped")));
    }

    // Entries that share a name are told apart by index, as the two mnuPowerUnitsValue items 0 and
    // 1 are; -1 is used for names that stand alone.
    void hiddenMenuEntries_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::newRow("Ofcom import") << "mnuImportOfcom_" << -1;
        QTest::newRow("Ofcom export") << "mnuExportOfcom_" << -1;
        QTest::newRow("SBS update") << "mnuUpdateListSBS" << -1;
        QTest::newRow("SBS filter") << "mnuFilterList" << 1;
        QTest::newRow("TechReg options") << "mnuTechReg" << -1;
        QTest::newRow("StatList options") << "mnuStatListOption" << -1;
        QTest::newRow("MW band") << "mnuFrequencyBand" << 0;
        QTest::newRow("band filter") << "mnuFrequency" << -1;
        QTest::newRow("map options") << "mnuMapOptions" << -1;
        QTest::newRow("height range") << "mnuEffectiveHeightRange" << -1;
        QTest::newRow("pattern graphics") << "mnuPatternShowGraphical" << -1;
        QTest::newRow("tips") << "mnuTips" << -1;
        QTest::newRow("UUID list") << "mnuCreateUUID" << -1;
    }
    void hiddenMenuEntries() {
        QFETCH(QString, name);
        QFETCH(int, index);
        WindowFixture window;
        QAction* item = window->MenuItem(name, index);
        QVERIFY(item);
        // QAction::isVisible() reports the action's own setting, not whether its menu is open on
        // screen, so the test needs no popup.
        QVERIFY(!item->isVisible());
    }

    // The captions include the ampersand that marks the mnemonic letter, so moving it to another
    // letter fails the test even though the displayed words stay the same. An empty QKeySequence()
    // states that the entry must have no shortcut.
    void menuCaptions_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::newRow("new") << "new" << -1 << "&New" << QKeySequence(Qt::CTRL | Qt::Key_N);
        QTest::newRow("open") << "mnuOpen" << 0 << "&Open..." << QKeySequence(Qt::CTRL | Qt::Key_O);
        QTest::newRow("quit") << "mnuQuit" << -1 << "&Quit" << QKeySequence(Qt::CTRL | Qt::Key_Q);
        QTest::newRow("CSV export") << "mnuExportOtherExcel" << 2 << "&Excel CSV file (view)..."
                                    << QKeySequence(Qt::CTRL | Qt::Key_E);
        QTest::newRow("KML export") << "mnuExportOtherGoogle" << 3 << "&Google Earth/Fusion KML file..."
                                    << QKeySequence(Qt::CTRL | Qt::Key_K);
        QTest::newRow("BRIFIC notified")
            << "mnuImportITUBrific" << 109 << "Notified DTV (UHF)..." << QKeySequence();
        QTest::newRow("site duplicates")
            << "mnuShowDuplicates" << 2 << "&sites (location only)" << QKeySequence(Qt::CTRL | Qt::Key_Y);
        QTest::newRow("hide unchecked") << "mnuHideRecords" << 0 << "un&checked" << QKeySequence(Qt::Key_F2);
        QTest::newRow("aeronautical")
            << "mnuLEGBAC" << -1 << "&Aeronautical assessment..." << QKeySequence(Qt::Key_F6);
        QTest::newRow("commands") << "mnuCommands" << -1 << "&Commands..." << QKeySequence(Qt::Key_F1);
        QTest::newRow("distances") << "mnuComputeDistances" << -1
                                   << "&Update separation distances to other records"
                                   << QKeySequence(Qt::CTRL | Qt::Key_W);
        QTest::newRow("extended errors")
            << "mnuExtendedErrors" << -1 << "&Extended error reporting (affects import speed)"
            << QKeySequence();
    }
    void menuCaptions() {
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, shortcut);
        WindowFixture window;
        QAction* item = window->MenuItem(name, index);
        QVERIFY(item);
        QCOMPARE(item->text(), caption);
        QCOMPARE(item->shortcut(), shortcut);
        // The object name is the bare name without the index. Members of one indexed group
        // therefore share it, and a lookup by object name alone cannot tell them apart.
        QCOMPARE(item->objectName(), name);
    }

    // Commands whose windows or handlers do not exist yet cannot be chosen.
    void pendingCommandsDisabled() {
        WindowFixture window;
        QVERIFY(!window->MenuItem(QStringLiteral("mnuTips"))->isEnabled());
        QVERIFY(window->MenuItem(QStringLiteral("mnuQuit"))->isEnabled());
        // Extended error reporting starts switched on. The buffers test depends on this, since its
        // single trigger of the entry is meant to switch it off.
        QVERIFY(window->MenuItem(QStringLiteral("mnuExtendedErrors"))->isChecked());
    }

    // Tools > Aeronautical assessment (F6) shows the assessment window
    // modally with the checked records strictly inside the FM band.
    void aeronauticalAssessmentOpens() {
        ScriptedUserInterface ui;
        WindowFixture window;
        // The values sit on and next to both band edges. 87.5 and 108.0 are checked but lie on the
        // limits, 98.0 is inside but unchecked, and 225.648 is far above, which leaves 87.6 and
        // 107.9.
        const std::pair<double, bool> records[] = {{87.5, true},  {87.6, true},  {98.0, false},
                                                   {107.9, true}, {108.0, true}, {225.648, true}};
        for (const auto& [frequency, checked] : records) {
            auto station = std::make_shared<cBCStation>();
            station->setFrequency(frequency);
            station->setSelected(checked);
            g_BCStations->Add(std::move(station), QStringLiteral("ID:%1").arg(g_NextIndex));
        }
        QAction* item = window->MenuItem(QStringLiteral("mnuLEGBAC"));
        QVERIFY(item->isEnabled());
        QStringList listed;
        bool modal = false;
        // The timer must be queued before trigger(), which does not return until the modal window
        // closes. It then fires inside that window's event loop, reads the list and closes the
        // window. Without the close() the test would hang. If no dialog is active, modal stays
        // false and the check after trigger() fails.
        QTimer::singleShot(0, &*window, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            modal = dialog->objectName() == QStringLiteral("frmLegbac");
            const auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lbBroadcast"));
            for (int i = 0; list && i < list->count(); ++i)
                listed << list->item(i)->text();
            dialog->close();
        });
        item->trigger();
        QVERIFY(modal);
        // QCOMPARE leaves the test function on a mismatch, so the two indexed reads below run only
        // when both entries exist.
        QCOMPARE(listed.size(), 2);
        QVERIFY(listed[0].contains(QStringLiteral("87.6")));
        QVERIFY(listed[1].contains(QStringLiteral("107.9")));
    }

    // Help > About shows the splash window; Customise list opens the column chooser.
    void aboutAndCustomise() {
        WindowFixture window;
        QVERIFY(!window->SplashVisible());
        window->MenuItem(QStringLiteral("mnuAbout"))->trigger();
        QVERIFY(window->Splash());
        QVERIFY(window->SplashVisible());
        // Both windows carry the application's own icon.
        const auto image = [](const QIcon& icon) {
            // QImage treats images of different formats as unequal, so both sides are converted to
            // ARGB32 at the same size of 32 before their pixels are compared.
            return icon.pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32);
        };
        const QImage own = mAppIcon::IconImage(32).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image(window->windowIcon()), own);
        QCOMPARE(image(window->Splash()->windowIcon()), own);
        window->Splash()->hide();
        // The column chooser has to open without blocking: nothing here closes it, and the
        // findChild check is reached only once trigger() has returned.
        window->MenuItem(QStringLiteral("mnuCustomiseList"))->trigger();
        QVERIFY(window->findChild<QDialog*>(QStringLiteral("frmColumns")));
    }

    // Messages are joined by CR LF with none after the last, hence "a\r\nb\r\nc". The report and
    // error buffers are separate: the first argument of AddRecordMessage picks the error side when
    // true and the report side when false.
    void buffers() {
        WindowFixture window;
        window->AddMessage(false, QStringLiteral("a"));
        window->AddMessage(false, QStringLiteral("b"));
        window->AddMessage(false, QStringLiteral("c"));
        QCOMPARE(window->ReportBuffer(), QStringLiteral("a\r\nb\r\nc"));

        window->AddError(QStringLiteral("x"));
        QCOMPARE(window->PanelText(1), QStringLiteral("x"));
        QCOMPARE(window->ErrorBuffer(), QStringLiteral("x"));

        // With extended reporting off, an error still replaces the text in panel 1 but is no
        // longer added to the error buffer, so "y" shows in the panel while the buffer remains
        // "x". The record error that follows changes neither.
        window->MenuItem(QStringLiteral("mnuExtendedErrors"))->trigger(); // off
        window->AddError(QStringLiteral("y"));
        window->AddRecordMessage(true, 17, QStringLiteral("Invalid ERP value"), QStringLiteral("Hilltop"),
                                 98.14);
        QCOMPARE(window->PanelText(1), QStringLiteral("y"));
        QCOMPARE(window->ErrorBuffer(), QStringLiteral("x"));
        // Report messages are not affected by the switch. The name and the frequency, rounded to
        // one decimal (98.14 becomes 98.1), are put in front of the text.
        window->AddRecordMessage(false, -1, QStringLiteral("Adding record"), QStringLiteral("Hilltop"),
                                 98.14);
        QCOMPARE(window->ReportBuffer(), QStringLiteral("a\r\nb\r\nc\r\nHilltop 98.1 MHz - Adding record"));
    }

    // Panel 3 counts records without a row on the hidden side; panel 4 the
    // highlighted rows.
    void statusCounts() {
        ScriptedUserInterface ui;
        WindowFixture window;
        for (int i = 0; i < 10; ++i) {
            auto station = std::make_shared<cBCStation>();
            station->setFrequency(98.5);
            // Hides i = 1, 4 and 7, three of the ten, which leaves seven rows in the list.
            station->setHidden(i % 3 == 1);
            g_BCStations->Add(std::move(station), QStringLiteral("ID:%1").arg(g_NextIndex));
        }
        window->UpdateStatusCounts();
        QCOMPARE(window->PanelText(2), QStringLiteral("10 records(s)"));
        QCOMPARE(window->PanelText(3), QStringLiteral("7/3 visible/hidden"));
        QCOMPARE(window->PanelText(4), QStringLiteral("0 selected"));

        // selectRow(2) sets the first highlight, and the Select flag in the next call adds row 5
        // to it instead of replacing it, giving two. The panel is compared after an explicit
        // UpdateStatusCounts() each time.
        window->lvAssignments()->selectRow(2);
        window->lvAssignments()->selectionModel()->select(
            window->ListModel()->index(5, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        window->UpdateStatusCounts();
        QCOMPARE(window->PanelText(4), QStringLiteral("2 selected"));

        // Selecting everything gives 7 and not 10, because hidden records have no row to
        // highlight.
        window->SetAllItemsSelected(window->lvAssignments(), true);
        window->UpdateStatusCounts();
        QCOMPARE(window->PanelText(4), QStringLiteral("7 selected"));

        window->SetAllItemsSelected(window->lvAssignments(), false);
        window->UpdateStatusCounts();
        QCOMPARE(window->PanelText(4), QStringLiteral("0 selected"));
        // Clearing must also drop the current index, which Qt keeps apart from the selection and
        // which could otherwise outlive it.
        QVERIFY(!window->lvAssignments()->currentIndex().isValid());
    }

    // A click on the index column reverses the order and sorts by it.
    void indexColumnClickSorts() {
        WindowFixture window({TestSupport::DataPath(QStringLiteral("app/three.cvr"))});
        // The first click already gives descending order, so the highest key, ID:7, comes first
        // and ID:1 last. The second click turns it round again.
        window->lvAssignments_ColumnClick(0);
        AssignmentListModel* model = window->ListModel();
        QVERIFY(model->Sorted());
        QCOMPARE(model->SortOrder(), Qt::DescendingOrder);
        QCOMPARE(model->KeyAt(0), QStringLiteral("ID:7"));
        QCOMPARE(model->KeyAt(2), QStringLiteral("ID:1"));
        window->lvAssignments_ColumnClick(0);
        QCOMPARE(model->KeyAt(0), QStringLiteral("ID:1"));
    }

    // The unit appears in the column titles, so the model must rebuild its headers when the choice
    // changes: index 1 gives dBW and index 0 gives dBkW. The second half also puts the global
    // g_PowerUnitIndex back to 0.
    void powerUnitRetitlesColumns() {
        WindowFixture window;
        window->MenuItem(QStringLiteral("mnuPowerUnitsValue"), 1)->trigger();
        QCOMPARE(g_PowerUnitIndex, 1);
        QCOMPARE(window->ListModel()->headerData(16, Qt::Horizontal).toString(),
                 QStringLiteral("Total ERP (dBW)"));
        QCOMPARE(window->ListModel()->headerData(18, Qt::Horizontal).toString(),
                 QStringLiteral("V ERP (dBW)"));
        window->MenuItem(QStringLiteral("mnuPowerUnitsValue"), 0)->trigger();
        QCOMPARE(g_PowerUnitIndex, 0);
        QCOMPARE(window->ListModel()->headerData(17, Qt::Horizontal).toString(),
                 QStringLiteral("H ERP (dBkW)"));
    }

    // Closing empties the collections and the list but keeps the objects, so they can still be
    // asked for their counts after close().
    void unloadEmptiesTheCollections() {
        WindowFixture window({TestSupport::DataPath(QStringLiteral("app/three.cvr"))});
        QCOMPARE(g_BCStations->Count(), 3);
        window->close();
        QCOMPARE(g_BCStations->Count(), 0);
        QCOMPARE(g_CoordinatedCountries->Count(), 0);
        QCOMPARE(window->ListModel()->rowCount(), 0);
    }
};

// Generates main() with the application object and runs the slots. The .moc include has to follow
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
