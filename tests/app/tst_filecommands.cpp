/*
 * Runs the New, Open, Merge, Save and recent-file commands on a real main window and checks what
 * they leave in the list, the title, the panels, the remembered file and the global counters. File
 * dialogs are replaced by an object that takes its answers from a queue and notes what it was
 * asked to propose, so a test queues a path, runs a command and then looks at both sides. The test
 * functions share one temporary folder, in which the three-record sample is renewed before each of
 * them. Restarting the window shows which state survives from one session to the next.
 */
#include "ScriptedUserInterface.h"
#include "TestSupport.h"
#include "WindowFixture.h"

#include "app/AssignmentListModel.h"
#include "app/IFileDialogs.h"
#include "app/frmMain.h"
#include "model/cBCStations.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kCaption = QStringLiteral("Corvadine V1.05 build 507");

// File dialogs that answer from a script and record what they were shown.
class ScriptedFileDialogs : public IFileDialogs {
public:
    // The object installs itself for its lifetime, and the destructor passes null whatever was
    // installed before. Keep only one alive at a time, and keep it alive while commands that ask
    // for a file are run.
    ScriptedFileDialogs() { SetFileDialogs(this); }
    ~ScriptedFileDialogs() override { SetFileDialogs(nullptr); }

    std::optional<QString> OpenFileDialog(const QString& title, const QString& folder,
                                          const QString& fileName, const QString&) override {
        return Answer(title, folder, fileName);
    }
    // Open and Save draw from the same queue, so answers must be queued in the order in which the
    // commands ask, whatever the kind of dialog.
    std::optional<QString> SaveFileDialog(const QString& title, const QString& folder,
                                          const QString& fileName, const QString&) override {
        return Answer(title, folder, fileName);
    }

    QList<std::optional<QString>> Paths; // answers; an empty optional cancels
    // One entry per dialog shown, at the same index in the three lists; cancelled dialogs are
    // recorded as well.
    QStringList Titles, Folders, FileNames;

private:
    std::optional<QString> Answer(const QString& title, const QString& folder, const QString& fileName) {
        Titles << title;
        Folders << folder;
        FileNames << fileName;
        // With nothing queued the dialog counts as cancelled, so a test that wants a cancel may
        // simply leave the queue empty.
        return Paths.isEmpty() ? std::nullopt : Paths.takeFirst();
    }
};

QStringList Keys(const frmMain& window) {
    QStringList keys;
    for (int row = 0; row < window.ListModel()->rowCount(); ++row)
        keys << window.ListModel()->KeyAt(row);
    // Makes the result independent of the order of the view. The sort compares text, so "ID:10"
    // comes before "ID:2", and expected lists must be written that way.
    keys.sort();
    return keys;
}

// Goes through the possible slots of the recent-file menu and keeps the visible ones in menu
// order, so the result can be compared directly with the captions of the list behind it.
QStringList MenuCaptions(const frmMain& window) {
    QStringList captions;
    for (int index = 0; index < cMRUList::MaxEntries; ++index)
        if (QAction* item = window.MenuItem(QStringLiteral("mnuMRU"), index); item && item->isVisible())
            captions << item->text();
    return captions;
}

} // namespace

class TestFileCommands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
    }
    void init() {
        QVERIFY(m_Dir.isValid());
        m_Three = m_Dir.filePath(QStringLiteral("three.cvr"));
        // QFile::copy refuses to overwrite, so the copy of the previous test has to go first. On
        // the first run there is nothing to remove, which is why the result is not checked.
        QFile::remove(m_Three);
        QVERIFY(QFile::copy(TestSupport::DataPath(QStringLiteral("app/three.cvr")), m_Three));
    }

    void newEmptiesTheDocument() {
        // A path given to the fixture acts as a command line argument, so the window starts with
        // the file already open.
        WindowFixture window({m_Three});
        QCOMPARE(window->ListModel()->rowCount(), 3);
        window->mnuNew_Click();
        QCOMPARE(window->ListModel()->rowCount(), 0);
        // The model's rows, the station collection and the index counter are checked separately;
        // New has to bring the three back to zero together.
        QCOMPARE(g_BCStations->Count(), 0);
        QCOMPARE(g_NextIndex, 0);
        QCOMPARE(window->windowTitle(), kCaption);
        QVERIFY(g_Filename.isEmpty());
        for (int panel = 1; panel <= 4; ++panel)
            QCOMPARE(window->PanelText(panel), QString());
        // The two filter panels don't go blank like the first four: without a filter they say so
        // in words.
        QCOMPARE(window->PanelText(5), QStringLiteral("All countries"));
        QCOMPARE(window->PanelText(6), QStringLiteral("All distances"));
    }

    // Open keeps the stored keys; Merge renumbers from the counter and names the merged file.
    void openThenMerge() {
        ScriptedFileDialogs dialogs;
        WindowFixture window;
        dialogs.Paths << m_Three;
        window->mnuOpen_Click(0);
        QCOMPARE(dialogs.Titles.first(), QStringLiteral("Specify a Corvadine filename"));
        QCOMPARE(dialogs.FileNames.first(), QString());
        QCOMPARE(Keys(*window), (QStringList{"ID:1", "ID:2", "ID:7"}));
        // The counter goes one past the highest stored key: the file holds 7, so the next new key
        // is 8.
        QCOMPARE(g_NextIndex, 8);
        QCOMPARE(window->PanelText(1), QStringLiteral("File contained 3 record(s)"));
        QCOMPARE(window->PanelText(2), QStringLiteral("3 records(s)"));
        QCOMPARE(window->CorvadineFile(), m_Three);
        QCOMPARE(window->MRUList().Paths().first(), m_Three);

        const QString other = m_Dir.filePath(QStringLiteral("other.cvr"));
        QVERIFY(QFile::copy(m_Three, other));
        dialogs.Paths << other;
        window->MenuItem(QStringLiteral("mnuMerge"))->trigger();
        // Merge proposes the folder and name of the file opened before it.
        QCOMPARE(dialogs.Folders.last(), m_Dir.path());
        QCOMPARE(dialogs.FileNames.last(), QStringLiteral("three.cvr"));
        // The file holds the same keys as the open document, so its three records take 8, 9 and 10
        // from the counter, which ends at 11. Keeping their stored keys would make duplicates of
        // 1, 2 and 7.
        QCOMPARE(Keys(*window), (QStringList{"ID:1", "ID:10", "ID:2", "ID:7", "ID:8", "ID:9"}));
        QCOMPARE(g_NextIndex, 11);
        QCOMPARE(window->windowTitle(), kCaption + " - [other.cvr]");
        QCOMPARE(g_Filename, other);

        dialogs.Paths << m_Three;
        window->mnuOpen_Click(0);
        // Open replaces the document: the six rows become three again, and the counter is set from
        // the file instead of running on from 11.
        QCOMPARE(Keys(*window), (QStringList{"ID:1", "ID:2", "ID:7"}));
        QCOMPARE(g_NextIndex, 8);
    }

    // The folder and name a remembered file proposes; a bare name proposes no folder.
    void rememberedFileProposal_data() {
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("none") << ""
                              << ""
                              << "";
        QTest::newRow("bare name") << "plan.cvr"
                                   << ""
                                   << "plan.cvr";
        QTest::newRow("full path") << "/data/plan.cvr"
                                   << "/data"
                                   << "plan.cvr";
        // The backslash has to count as a separator on every platform: C:\ATDI\plan.mdb gives the
        // folder C:\ATDI and the name plan.mdb.
        QTest::newRow("Windows-style default") << "C:\\ATDI\\plan.mdb"
                                               << "C:\\ATDI"
                                               << "plan.mdb";
    }
    void rememberedFileProposal() {
        QFETCH(QString, remembered);
        QFETCH(QString, folder);
        QFETCH(QString, fileName);
        ScriptedFileDialogs dialogs;
        // No answer is queued, so both calls end as cancelled; only the proposals matter. Open
        // adds the first entry to the recorded lists and Save the second, hence two equal values
        // in the comparisons.
        OpenFileDialogAt(QStringLiteral("open"), remembered, QString());
        SaveFileDialogAt(QStringLiteral("save"), remembered, QString());
        QCOMPARE(dialogs.Folders, (QStringList{folder, folder}));
        QCOMPARE(dialogs.FileNames, (QStringList{fileName, fileName}));
    }

    // A relative path on the command line is remembered in full, so Open proposes its folder.
    void relativeCommandLinePath() {
        const QString working = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_Dir.path()));
        WindowFixture window({QStringLiteral("three.cvr")});
        // The working directory belongs to the whole process, so it is put back at once for the
        // later tests. The window must therefore have turned the relative name into a full path
        // while it was being built.
        QDir::setCurrent(working);
        // canonicalPath resolves symbolic links. The temporary folder may be reached through one,
        // and the current directory can then be reported under a different name than m_Dir has.
        const QString folder = QDir::toNativeSeparators(QDir(m_Dir.path()).canonicalPath());
        QCOMPARE(window->ListModel()->rowCount(), 3);
        QCOMPARE(window->CorvadineFile(), folder + QDir::separator() + QStringLiteral("three.cvr"));

        ScriptedFileDialogs dialogs;
        window->mnuOpen_Click(0);
        QCOMPARE(dialogs.Folders.first(), folder);
        QCOMPARE(dialogs.FileNames.first(), QStringLiteral("three.cvr"));
    }

    void cancelledOpenChangesNothing() {
        ScriptedFileDialogs dialogs;
        WindowFixture window({m_Three});
        // The empty queue cancels the dialog.
        window->mnuOpen_Click(0);
        QCOMPARE(window->ListModel()->rowCount(), 3);
        QCOMPARE(g_NextIndex, 8);
        QCOMPARE(window->PanelText(1), QStringLiteral("File contained 3 record(s)"));
        // An empty recent list shows the single caption "none". It also shows that a file opened
        // from the command line is not entered in the list.
        QCOMPARE(window->MRUList().Captions(), QStringList{QStringLiteral("none")});
    }

    void saveWritesAndRecords() {
        ScriptedFileDialogs dialogs;
        WindowFixture window({m_Three});
        // The name has no extension, and the checks below expect it back unchanged, so Save must
        // not append one.
        const QString target = m_Dir.filePath(QStringLiteral("saved"));
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QVERIFY(old.setPermissions(QFileDevice::ReadOwner)); // read-only files are replaced too
        dialogs.Paths << target;
        window->MenuItem(QStringLiteral("mnuSave"))->trigger();
        QCOMPARE(dialogs.FileNames.first(), QStringLiteral("three.cvr"));
        QCOMPARE(window->PanelText(1), QStringLiteral("Written 3 record(s) to file"));
        QCOMPARE(window->windowTitle(), kCaption + " - [saved]");
        QCOMPARE(window->CorvadineFile(), target);
        QCOMPARE(window->MRUList().Paths().first(), target);
        QVERIFY(window->ListModel()->Sorted());

        // Reading the file back shows that the old content is gone and that the keys 1, 2 and 7
        // were stored as they were, gap included.
        dialogs.Paths << target;
        window->mnuOpen_Click(0);
        QCOMPARE(Keys(*window), (QStringList{"ID:1", "ID:2", "ID:7"}));
    }

    // A failed write is reported and changes neither the document's name nor the recent files.
    void saveFailure() {
        ScriptedFileDialogs dialogs;
        WindowFixture window({m_Three});
        const QString caption = window->windowTitle();
        // three.cvr is a regular file, so nothing can be created beneath it. The write therefore
        // fails whatever rights the user running the test has.
        const QString target = m_Three + QStringLiteral("/cannot.cvr"); // below a file
        dialogs.Paths << target;
        window->mnuSave_Click();
        QVERIFY(window->PanelText(1).startsWith(QStringLiteral("Cannot write")));
        QCOMPARE(window->windowTitle(), caption);
        QCOMPARE(window->CorvadineFile(), m_Three);
        QCOMPARE(window->MRUList().Captions(), QStringList{QStringLiteral("none")});
        QVERIFY(QFile::exists(m_Three));

        dialogs.Paths << std::nullopt; // cancel: quiet
        window->mnuSave_Click();
        QCOMPARE(window->windowTitle(), caption);
        // The list is expected to be sorted here too, after one failed and one cancelled save,
        // just as after the successful one in saveWritesAndRecords.
        QVERIFY(window->ListModel()->Sorted());
    }

    void recentFiles() {
        ScriptedFileDialogs dialogs;
        WindowFixture window;
        QStringList saved;
        // Eleven saves for a list that holds ten: file11.cvr ends up in front and file1.cvr drops
        // out.
        for (int n = 1; n <= 11; ++n) {
            saved << m_Dir.filePath(QStringLiteral("file%1.cvr").arg(n));
            dialogs.Paths << saved.last();
            window->mnuSave_Click();
        }
        QCOMPARE(window->MRUList().Count(), 10);
        QCOMPARE(window->MRUList().Paths().first(), saved.last());
        QVERIFY(!window->MRUList().Paths().contains(saved.first()));
        QCOMPARE(MenuCaptions(*window), window->MRUList().Captions());

        // A path that differs only in letter case is another file: a new entry.
        const QString upper = m_Dir.filePath(QStringLiteral("FILE5.cvr"));
        dialogs.Paths << upper;
        window->mnuSave_Click();
        // The list was full, so the new entry pushes out the oldest, file2.cvr, while file5.cvr
        // stays beside FILE5.cvr.
        QCOMPARE(window->MRUList().Count(), 10);
        QVERIFY(window->MRUList().Paths().contains(m_Dir.filePath(QStringLiteral("file5.cvr"))));
        QCOMPARE(window->MRUList().Paths().first(), upper);
        QCOMPARE(window->MRUList().Captions().first(), QStringLiteral("FILE5.cvr"));

        // Equal file names in two folders show their paths.
        QVERIFY(QDir(m_Dir.path()).mkpath(QStringLiteral("b")));
        dialogs.Paths << m_Dir.filePath(QStringLiteral("b/file9.cvr"));
        window->mnuSave_Click();
        const QStringList captions = window->MRUList().Captions();
        QVERIFY(captions[0].startsWith(QStringLiteral("file9.cvr - (")));
        // Both entries get the longer caption, so the older file9.cvr changes as well when its
        // namesake arrives. FILE5.cvr and file5.cvr differ in case and keep their short form.
        QCOMPARE(captions.filter(QStringLiteral("file9.cvr - (")).size(), 2);
        QCOMPARE(captions[1], QStringLiteral("FILE5.cvr"));
        QCOMPARE(MenuCaptions(*window), captions);

        // The list is stored at unload and read back at the next start.
        const QStringList paths = window->MRUList().Paths();
        // The expected paths were copied beforehand, because from here on the list of the new
        // window is the one to look at.
        frmMain& next = window.Restart();
        QCOMPARE(next.MRUList().Paths(), paths);
    }

    // A new user's round: open a file, save it under a new name, quit, start again.
    void restartRemembersRecentFileAndSettings() {
        ScriptedFileDialogs dialogs;
        const QString renamed = m_Dir.filePath(QStringLiteral("renamed.cvr"));
        WindowFixture window({m_Three});
        QCOMPARE(window->ListModel()->rowCount(), 3);
        dialogs.Paths << renamed;
        window->MenuItem(QStringLiteral("mnuSave"))->trigger();
        window->MenuItem(QStringLiteral("mnuPowerUnitsValue"), 1)->trigger();
        QCOMPARE(g_PowerUnitIndex, 1);
        frmMain& again = window.Restart();
        QCOMPARE(MenuCaptions(again).value(0), QStringLiteral("renamed.cvr"));
        // The remembered file is the one saved last, not the one the session was started with.
        QCOMPARE(again.CorvadineFile(), renamed);
        QCOMPARE(g_PowerUnitIndex, 1);
        // The menu item belongs to the new window, so its check mark shows that the restored unit
        // has reached the menu as well as the global.
        QVERIFY(again.MenuItem(QStringLiteral("mnuPowerUnitsValue"), 1)->isChecked());
    }

    void recentFileCommand() {
        ScriptedUserInterface ui;
        ScriptedFileDialogs dialogs;
        WindowFixture window;
        const QString gone = m_Dir.filePath(QStringLiteral("gone.cvr"));
        window->AddMRUItem(gone);
        window->AddMRUItem(m_Three);
        // Each new entry goes to the front, so the one added last has index 0 and the missing file
        // index 1. The menu indexes below rely on this.
        QCOMPARE(window->MRUList().Paths(), (QStringList{m_Three, gone}));

        // gone.cvr was never created, so choosing it leads to the question. No keeps the entry;
        // Yes, in the second round, removes it.
        ui.Answers << IUserInterface::Answer::No;
        window->MenuItem(QStringLiteral("mnuMRU"), 1)->trigger();
        QCOMPARE(ui.Messages.last(), QStringLiteral("File unavailable.\r\nRemove menu item?"));
        QCOMPARE(ui.Icons.last(), IUserInterface::Icon::Information);
        QCOMPARE(window->MRUList().Paths().size(), 2);
        ui.Answers << IUserInterface::Answer::Yes;
        window->mnuMRU_Click(1);
        QCOMPARE(MenuCaptions(*window), QStringList{QStringLiteral("three.cvr")});

        // After the removal three.cvr is the only entry left, and choosing it opens the file as
        // Open would: three rows, counter at 8, name remembered.
        window->MenuItem(QStringLiteral("mnuMRU"), 0)->trigger();
        QCOMPARE(window->ListModel()->rowCount(), 3);
        QCOMPARE(g_NextIndex, 8);
        QCOMPARE(g_Filename, m_Three);
        QCOMPARE(window->CorvadineFile(), m_Three);
        QCOMPARE(window->PanelText(4), QStringLiteral("0 selected"));
    }

private:
    // Lives as long as the test object, so files saved by one test are still there for the next.
    // Only three.cvr is renewed, which means that other file names should not be reused where an
    // existing file would matter.
    QTemporaryDir m_Dir;
    QString m_Three;
};

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
