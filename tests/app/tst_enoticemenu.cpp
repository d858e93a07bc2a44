/*
 * Drives the eNotice import and export commands through the real menu actions, with scripted
 * answers in place of the file dialogs, and checks the list, the status panels, the Errors pane
 * and the written bytes. The steps of the single test build on each other: the first import fills
 * the list, the second adds to it, and the export writes what both left there. A path must be
 * queued before the trigger that consumes it.
 */
#include "RecordingAdapters.h"
#include "ScriptedUserInterface.h"
#include "TestSupport.h"
#include "WindowFixture.h"

#include "app/AssignmentListModel.h"
#include "app/cSettingsStore.h"
#include "app/frmMain.h"
#include "model/mCountries.h"

#include <QAction>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

// File > Import > ITU > eNotice and File > Export > ITU > eNotice as a user
// reaches them.
class TestENoticeMenu : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
    }

    void importAndExportThroughTheMenus() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        ScriptedUserInterface ui;
        RecordingAdapters::ScriptedFileDialogs dialogs;
        WindowFixture window;
        // Both values must be set before the export, because the written file is searched for them
        // at the end.
        window->Settings().Administration = QStringLiteral("G");
        window->Settings().Email = QStringLiteral("planner@example.org");

        QAction* import = window->MenuItem(QStringLiteral("mnuImportITUeNotice"), 0);
        QVERIFY(import->isEnabled());
        dialogs.Paths << TestSupport::DataPath("adapters/enotice/reader.txt");
        import->trigger();
        QCOMPARE(window->ListModel()->rowCount(), 3);
        QCOMPARE(window->PanelText(1), QStringLiteral("File contained 3 valid record(s)"));
        QCOMPARE(window->PanelText(2), QStringLiteral("3 records(s)"));
        QCOMPARE(window->rtxError()->toPlainText(), QString());

        // The skipped notices are named in the Errors pane.
        dialogs.Paths << TestSupport::DataPath("adapters/enotice/faults.txt");
        import->trigger();
        // An import adds to the list: 3 rows from before plus 1 valid notice make 4, while panel 1
        // counts the records of this file alone.
        QCOMPARE(window->ListModel()->rowCount(), 4);
        QCOMPARE(window->PanelText(1), QStringLiteral("File contained 1 valid record(s)"));
        const QStringList errors = window->rtxError()->toPlainText().split(u'\n');
        QCOMPARE(errors.size(), 3);
        QVERIFY(errors[0].startsWith(QStringLiteral("3 (Narrow 100.0 MHz) - notice at line 4 skipped: ")));

        QAction* exportItem = window->MenuItem(QStringLiteral("mnuExportITU"), 0);
        QVERIFY(exportItem->isEnabled());
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        dialogs.Paths << path;
        exportItem->trigger();
        QCOMPARE(dialogs.Shown.last(), QStringLiteral("Save:Specify an ITU eNotice file"));
        QCOMPARE(window->PanelText(1), QStringLiteral("Written 4 record(s) to file"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        // The CR LF at both ends makes this match whole lines only, and it also fixes the line
        // ends and the order of the two fields.
        QVERIFY(written.contains("\r\nt_adm = G\r\nt_email_addr = planner@example.org\r\n"));
        QVERIFY(written.contains("\r\nt_num_notices = 4\r\n"));
    }
};

QTEST_MAIN(TestENoticeMenu)
#include "tst_enoticemenu.moc"
