/*
 * Exports one prepared list through three menu items and checks the files twice: by searching
 * their bytes and by letting an outside parser read them. The window, the dialogs and the user
 * interface are scripted, so the test queues the target paths first and then triggers the items in
 * the same order. The outside programs are optional: a missing Python drops only its own checks,
 * while a missing xmllint ends the test as skipped.
 */
#include "RecordingAdapters.h"
#include "ScriptedUserInterface.h"
#include "TestSupport.h"
#include "WindowFixture.h"

#include "app/AssignmentListModel.h"
#include "app/frmMain.h"
#include "model/IAssignmentList.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace RecordingAdapters;

namespace {

// A file that can't be opened reads as empty, so a missing export fails in the content checks that
// follow.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Exit code and error output of a program; skips when it is not installed.
std::optional<QString> Run(const QString& program, const QStringList& arguments,
                           QByteArray* output = nullptr) {
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) return std::nullopt;
    QProcess process;
    process.start(path, arguments);
    // False after 30 seconds, but also when the process never started; both come back as a
    // non-empty text, which the callers treat as a failure.
    if (!process.waitForFinished(30000)) return QStringLiteral("timed out");
    if (output) *output = process.readAllStandardOutput();
    return process.exitCode() == 0 ? QString() : QString::fromLocal8Bit(process.readAllStandardError());
}

} // namespace

// The exports as a user reaches them: a station file opened, three rows
// checked, the list sorted, then File > Export > CSV, KML and EWX.
class tst_ExportFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }
    void init() { ClearAdapterOverrides(); }

    void checkedRowsExportedThroughTheMenus();
};

void tst_ExportFiles::checkedRowsExportedThroughTheMenus() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ScriptedUserInterface ui;
    ScriptedFileDialogs dialogs;
    WindowFixture f;
    QVERIFY(f->OpenStationFile(TestSupport::DataPath("adapters/csv/stations.cvr"), false));
    IAssignmentList& list = f->List();
    QCOMPARE(list.RowCount(), 4);
    // The row is looked up by key because row numbers depend on the order of the list. Unchecking
    // it leaves 3 of the 4 rows, the count that the three exports must report.
    list.SetChecked(list.RowOfKey("ID:2"), false);
    f->ListModel()->sort(1); // by site name
    // Has to be on before the exports run, since the list of opened files is checked after them.
    f->MenuItem("mnuAutoLaunch")->setChecked(true);

    const QString csv = dir.filePath("list.csv");
    const QString kml = dir.filePath("list.kml");
    const QString ewx = dir.filePath("list.ewx");
    // Taken one per export, so the order must match the menu items in the loop below.
    dialogs.Paths = {csv, kml, ewx};
    // Only the first element names std::pair; the others take their type from it, and name is
    // therefore a plain const char* that QVERIFY2 can print.
    for (const auto& [name, index] :
         {std::pair{"mnuExportOtherExcel", 2}, {"mnuExportOtherGoogle", 3}, {"mnuExportOtherATDI", 6}}) {
        QAction* item = f->MenuItem(name, index);
        QVERIFY2(item && item->isEnabled(), name);
        item->trigger();
        QCOMPARE(f->PanelText(1), QStringLiteral("Written 3 record(s) to file"));
    }
    QVERIFY2(ui.Messages.isEmpty(), qPrintable(ui.Messages.join('\n')));
    QCOMPARE(f->rtxError()->toPlainText(), QString());
    // Only CSV and KML are opened with their default program.
    QCOMPARE(ui.Opened, QStringList({csv, kml}));

    // The CSV holds the header and the three checked rows in the sorted order.
    const QList<QByteArray> lines = ReadAll(csv).split('\n');
    // Header, three rows and the empty part that split leaves after the last line end.
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines[1].contains("\"Harbour, East\""));
    QVERIFY(lines[2].contains("\"Hilltop & Vale\""));
    // The byte FC is the u umlaut in Windows-1252; in UTF-8 the letter would take two bytes and
    // this search would fail.
    QVERIFY(lines[3].contains("\"M\xfcllerberg\""));
    QByteArray rows;
    // strict=True makes the reader raise an error on malformed quoting, which then arrives here as
    // error text. json.dumps writes plain ASCII by default, so the umlaut comes back intact
    // whatever the console encoding is.
    const std::optional<QString> python = Run("python3",
                                              {"-c",
                                               "import csv, json, sys\n"
                                               "with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
                                               "    print(json.dumps(list(csv.reader(f, strict=True))))\n",
                                               csv},
                                              &rows);
    if (python) {
        QVERIFY2(python->isEmpty(), qPrintable(*python));
        const QJsonArray table = QJsonDocument::fromJson(rows).array();
        QCOMPARE(table.size(), 4);
        // A comma inside a quoted site name must not add a column, so the header is as wide as the
        // model.
        QCOMPARE(table[0].toArray().size(), f->ListModel()->columnCount());
        QCOMPARE(table[3].toArray()[1].toString(), QStringLiteral("M\u00fcllerberg"));
    }

    const QByteArray placemarks = ReadAll(kml);
    QCOMPARE(placemarks.count("<Placemark>"), 3);
    // The ampersand of the site name has to be escaped in XML, and the frequency is written with
    // three decimals.
    QVERIFY(placemarks.contains("<name>Hilltop &amp; Vale (98.500 MHz)</name>"));
    QCOMPARE(ReadAll(ewx).count("<STATION>"), 3);
    for (const QString& path : {kml, ewx}) {
        const std::optional<QString> lint = Run("xmllint", {"--noout", "--nonet", path});
        // QSKIP leaves the test function at once, so the checks that need no outside program have
        // to come before this loop.
        if (!lint) QSKIP("xmllint (Debian libxml2-utils) is not installed");
        QVERIFY2(lint->isEmpty(), qPrintable(*lint));
    }
}

QTEST_MAIN(tst_ExportFiles)
#include "tst_exportfiles.moc"
