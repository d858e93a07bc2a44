/*
 * Runs opening and saving of a station file through the real main window and compares the panel
 * message, the Errors pane and the records. The main test writes a small file, lets the window
 * read it, edits the global station collection, saves through SavePath and opens the saved copy
 * again. Its steps build on each other and cannot be reordered. The message texts are also checked
 * on their own, without a window.
 */
#include "TestSupport.h"
#include "WindowFixture.h"

#include "app/IFileDialogs.h"
#include "app/frmMain.h"
#include "app/mStationFiles.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"

#include <QAction>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Save dialogs that answer with one path.
class SavePath : public IFileDialogs {
public:
    // Installs itself for the whole program and withdraws in the destructor, so the object must
    // stay alive as long as a menu command may ask for a path. Opening and saving give the same
    // answer, which lets a test reopen what it has just saved.
    explicit SavePath(const QString& path) : m_Path(path) { SetFileDialogs(this); }
    ~SavePath() override { SetFileDialogs(nullptr); }
    std::optional<QString> OpenFileDialog(const QString&, const QString&, const QString&,
                                          const QString&) override {
        return m_Path;
    }
    std::optional<QString> SaveFileDialog(const QString&, const QString&, const QString&,
                                          const QString&) override {
        return m_Path;
    }

private:
    QString m_Path;
};

// A spreadsheet's file: an empty EHM in the second row, a text in the third
// row's EHM, and a name that Windows-1252 holds only in part.
const QByteArray kSheet = "KEY,NME,FRQ,LAM,PHI,EHM,COL,SYS\r\n"
                          "\"ID:1\",\"Hill\",98.5,51.5,-0.25,250,255,\"DVB-T2\"\r\n"
                          "\"ID:2\",\"Dale\",99.1,52.5,-1.5,,65280,\"DAB+\"\r\n"
                          "\"ID:3\",\"Lodz\",99.7,51.75,19.5,n/a,16711680,\"FM\"\r\n";

} // namespace

class TestStationFileCommands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    void summaries_data() {
        QTest::addColumn<int>("skipped");
        QTest::addColumn<int>("unread");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole file") << 0 << 0 << "File contained 250 record(s)";
        QTest::newRow("skipped records")
            << 2 << 0 << "File contained 250 record(s) (2 invalid record(s) skipped)";
        QTest::newRow("fields not read")
            << 0 << 3 << "File contained 250 record(s) (3 field(s) could not be read)";
        // Each remark appears only for a count above zero; together they share one pair of
        // parentheses, skipped records first.
        QTest::newRow("both")
            << 2 << 3
            << "File contained 250 record(s) (2 invalid record(s) skipped, 3 field(s) could "
               "not be read)";
    }
    void summaries() {
        QFETCH(int, skipped);
        QFETCH(int, unread);
        QFETCH(QString, text);
        QCOMPARE(mStationFiles::OpenSummary(250, skipped, unread), text);
    }

    void saveSummary() {
        QCOMPARE(mStationFiles::SaveSummary(3, 0), QStringLiteral("Written 3 record(s) to file"));
        QCOMPARE(
            mStationFiles::SaveSummary(3, 2),
            QStringLiteral("Written 3 record(s) to file (2 field(s) with characters the file cannot hold)"));
    }

    // Open and Save as the user runs them: the Errors pane names the field
    // that could not be read, the record keeps the rest of its row, a save
    // keeps it and names the text the file cannot hold.
    void openAndSaveAFileFromASpreadsheet() {
        // Declared first so that it is destroyed last, and its files with it, after the window is
        // gone.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sheet.cvr"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kSheet);
        // Closing flushes the data to disk before the window reads the file.
        f.close();

        WindowFixture window({path});
        QCOMPARE(window->PanelText(1),
                 QStringLiteral("File contained 3 record(s) (1 field(s) could not be read)"));
        QCOMPARE(window->rtxError()->toPlainText(),
                 QStringLiteral("Line 4 (ID:3): EHM \"n/a\" is not a number; kept unset"));
        // Fields on both sides of EHM are checked, since an unreadable value must not drop or
        // shift the rest of its row.
        for (const char* key : {"ID:2", "ID:3"}) {
            const cBCStation& s = g_BCStations->Item(QString::fromLatin1(key));
            QCOMPARE(s.EffHgtMax(), UnsetValue);
            QVERIFY(s.Latitude() > 50 && s.Longitude() < 20);
            QVERIFY(s.Colour() > 255);
            QVERIFY(!s.ModulationSystem().isEmpty());
        }
        // Windows-1252 has ó but neither Ł nor ź, so the name is saved as "?ód?": two characters
        // lost, but counted as one field.
        g_BCStations->Item(QStringLiteral("ID:3")).setSiteName(QStringLiteral("Łódź"));
        g_BCStations->Item(QStringLiteral("ID:1")).setSiteName(QStringLiteral("Hill \"North\""));
        g_BCStations->Item(QStringLiteral("ID:1")).setComments(QStringLiteral("mast \"A\"")); // kept as ''

        const QString saved = dir.filePath(QStringLiteral("saved.cvr"));
        SavePath dialogs(saved);
        window->MenuItem(QStringLiteral("mnuSave"))->trigger();
        // The 2 are the names of ID:1 and ID:3; the quotes in the comment of ID:1 are neither
        // counted nor listed.
        QCOMPARE(
            window->PanelText(1),
            QStringLiteral("Written 3 record(s) to file (2 field(s) with characters the file cannot hold)"));
        QVERIFY(window->rtxError()->toPlainText().endsWith(QStringLiteral(
            "Record ID:1: NME \"Hill \"North\"\" has characters the file cannot hold; written as "
            "\"Hill ''North''\"\n"
            "Record ID:3: NME \"Łódź\" has characters the file cannot hold; written as \"?ód?\"")));

        // The dialog object still answers with the saved path, so this reads the new file. No
        // unread field is reported now: the unset EHM values come back as unset.
        window->mnuOpen_Click(0);
        QCOMPARE(window->PanelText(1), QStringLiteral("File contained 3 record(s)"));
        // Fetched after reopening, so the values are those read from the saved file.
        const cBCStation& dale = g_BCStations->Item(QStringLiteral("ID:2"));
        QCOMPARE(dale.Latitude(), 52.5);
        QCOMPARE(dale.Longitude(), -1.5);
        QCOMPARE(dale.Colour(), 65280);
        QCOMPARE(dale.ModulationSystem(), QStringLiteral("DAB+"));
        QCOMPARE(dale.EffHgtMax(), UnsetValue);
        QCOMPARE(g_BCStations->Item(QStringLiteral("ID:3")).SiteName(), QStringLiteral("?ód?"));
    }
};

QTEST_MAIN(TestStationFileCommands)
#include "tst_stationfilecommands.moc"
