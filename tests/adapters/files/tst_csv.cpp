/*
 * Checks how the CSV export turns cells, titles and whole lists into text, from single fields up
 * to files compared byte by byte and read back by Python. AddStations fills the collection,
 * MakeList wraps it in a list with ready cell texts, and Export writes that list and returns the
 * bytes; the tests keep to this order. The separator and the number format follow the locale in
 * force, with a comma between fields for the English one and a semicolon for the German one, so
 * tests that cover both set a LocaleGuard before exporting.
 */
#include "adapters/files/mCsvExport.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mConvert.h"
#include "model/mGlobals.h"

#include "RecordingAssignmentList.h"
#include "RecordingMainServices.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class tst_Csv : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void csvField_data();
    void csvField();
    void csvTitleDoublesInnerQuotes();

    void goldenFile_data();
    void goldenFile();
    void noCheckedRowGivesHeaderAlone();
    void rowsFollowTheListOrder();
    void pythonReadsTheCellsBack_data();
    void pythonReadsTheCellsBack();
    void listComesFromTheMainWindow();

private:
    void AddStations();
    std::unique_ptr<RecordingAssignmentList> MakeList() const;
    QByteArray Export(const IAssignmentList& list, RecordingMainServices& services);

    QTemporaryDir m_Dir;
    std::unique_ptr<cBCStations> m_Stations;
};

void tst_Csv::initTestCase() {
    TestSupport::InitTestEnvironment();
    QVERIFY(m_Dir.isValid());
}

void tst_Csv::init() {
    TestSupport::ResetGlobals();
    m_Stations = std::make_unique<cBCStations>();
    // The global only borrows the pointer. m_Stations stays the owner, so cleanup resets the
    // globals before it frees the collection.
    g_BCStations = m_Stations.get();
}

void tst_Csv::cleanup() {
    TestSupport::ResetGlobals();
    m_Stations.reset();
}

// Four records, the second unchecked and the fifth hidden (no row); their
// texts hold quotation marks, commas, a semicolon, letters outside ASCII
// and blanks around them.
void tst_Csv::AddStations() {
    // All five records go into the collection under the keys ID:1 to ID:5, but only 1, 3 and 4 can
    // reach a file. The hidden one is selected, so its absence comes from hiding and not from its
    // check mark. The site names are UTF-8 bytes; their umlaut and euro sign both exist in
    // Windows-1252, the encoding in which Python reads the file back.
    const struct {
        const char* site;
        double frequency;
        double erp;
        bool selected;
        bool hidden;
    } rows[] = {{"Hilltop", 98.5, 10, true, false},
                {"Valley", 89.1, 5, false, false},
                {"Say \"hi\", world", 225.648, -3.25, true, false},
                {"  M\xc3\xbcller \xe2\x82\xac; Co  ", 1234.5, UnsetValue, true, false},
                {"Hidden", 100, 1, true, true}};
    int index = 1;
    for (const auto& row : rows) {
        auto station = std::make_shared<cBCStation>();
        station->setSiteName(QString::fromUtf8(row.site));
        station->setFrequency(row.frequency);
        station->setTotalERP(row.erp);
        station->setSelected(row.selected);
        station->setHidden(row.hidden);
        m_Stations->Add(station, "ID:" + QString::number(index++));
    }
}

// Columns as the list shows them: the row text, the site, the frequency and
// ERP in the locale's number format, and an empty column.
std::unique_ptr<RecordingAssignmentList> tst_Csv::MakeList() const {
    auto list = std::make_unique<RecordingAssignmentList>(*m_Stations);
    // One title has outer blanks, one quotation marks and one a comma, so the header line alone
    // covers trimming, doubling and quoting.
    list->ColumnTitles = {" ID ", "Site \"name\"", "Frequency, MHz", "ERP", "Comments"};
    list->CellText = [](const cBCStation& station, int column) -> QString {
        switch (column) {
        case 0:
            // Key "ID:3" becomes "    3"; the export has to trim the blanks and then write it as
            // the bare number 3.
            return "    " + station.Key().mid(3);
        case 1:
            return station.SiteName();
        case 2:
            return mConvert::FormatNumber(station.Frequency(), u"#,##0.000", true);
        case 3:
            // UnsetValue lies below the ERP values used here, so the record without one gets an
            // empty cell and not a number.
            return station.TotalERP() > UnsetValue ? mConvert::FormatNumber(station.TotalERP(), u"0.0", true)
                                                   : QString();
        default:
            return QString();
        }
    };
    return list;
}

QByteArray tst_Csv::Export(const IAssignmentList& list, RecordingMainServices& services) {
    const QString path = m_Dir.filePath("out.csv");
    // A failed export returns its status text in place of the file, so the comparison in the
    // calling test fails with the reason in view.
    if (!mCsvExport::ExportCsvFile(path, list)) return services.Status.toUtf8();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Cells are trimmed, numbers stay bare and everything else, the empty cell included, is quoted. A
// number with a comma is quoted under both locales, although only the English one separates fields
// by it.
void tst_Csv::csvField_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("expected");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("number bare") << english << "12.5"
                                 << "12.5";
    QTest::newRow("negative number with blanks") << english << " -3.25 "
                                                 << "-3.25";
    QTest::newRow("number with a comma is quoted") << english << "1,234"
                                                   << "\"1,234\"";
    QTest::newRow("empty cell") << english << ""
                                << "\"\"";
    QTest::newRow("text") << english << " Hilltop "
                          << "\"Hilltop\"";
    // Each inner quotation mark is doubled and the whole is then wrapped: Say "hi" becomes Say
    // ""hi"" and gets one more mark at either end, so three marks stand at its end.
    QTest::newRow("quotation marks doubled") << english << "Say \"hi\""
                                             << "\"Say \"\"hi\"\"\"";
    QTest::newRow("comma and quotation mark") << english << "a, \"b\""
                                              << "\"a, \"\"b\"\"\"";
    QTest::newRow("semicolon is plain text") << english << "a;b"
                                             << "\"a;b\"";
    QTest::newRow("comma locale: decimal comma quoted") << german << "2,5"
                                                        << "\"2,5\"";
    QTest::newRow("comma locale: grouped number bare") << german << "1.234"
                                                       << "1.234";
    QTest::newRow("comma locale: semicolon quoted") << german << "a;b"
                                                    << "\"a;b\"";
}

void tst_Csv::csvField() {
    QFETCH(QLocale, locale);
    QFETCH(QString, cell);
    TestSupport::LocaleGuard guard(locale);
    QTEST(mCsvExport::CsvField(cell), "expected");
}

// Titles can be renamed by the user; a quotation mark in one must not end
// the field.
void tst_Csv::csvTitleDoublesInnerQuotes() {
    QCOMPARE(mCsvExport::CsvTitle(" Site \"name\" "), QStringLiteral("\"Site \"\"name\"\"\""));
    QCOMPARE(mCsvExport::CsvTitle("Site, name"), QStringLiteral("\"Site, name\""));
}

void tst_Csv::goldenFile_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("golden");
    QTest::newRow("point locale") << QLocale(QLocale::English, QLocale::UnitedStates) << "three.csv";
    QTest::newRow("comma locale") << QLocale(QLocale::German, QLocale::Germany) << "three-de.csv";
}

void tst_Csv::goldenFile() {
    QFETCH(QLocale, locale);
    QFETCH(QString, golden);
    TestSupport::LocaleGuard guard(locale);
    AddStations();
    const auto list = MakeList();
    RecordingMainServices services;
    const QByteArray written = Export(*list, services);
    QFile expected(TestSupport::DataPath("adapters/csv/" + golden));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    // Bytes are compared, so line ends and character encoding count as well as the cells.
    QCOMPARE(written, expected.readAll());
    // Progress names the row position, unchecked rows included.
    QCOMPARE(services.Statuses.first(), QStringLiteral("Writing record: 1"));
    // Four rows are visible and one of them is unchecked, which leaves 3.
    QCOMPARE(services.Status, QStringLiteral("Written 3 record(s) to file"));
}

void tst_Csv::noCheckedRowGivesHeaderAlone() {
    AddStations();
    for (int position = 1; position <= m_Stations->Count(); ++position)
        m_Stations->Item(position).setSelected(false);
    const auto list = MakeList();
    RecordingMainServices services;
    QCOMPARE(Export(*list, services),
             QByteArray("\"ID\",\"Site \"\"name\"\"\",\"Frequency, MHz\",\"ERP\",\"Comments\"\r\n"));
    QCOMPARE(services.Status, QStringLiteral("Written 0 record(s) to file"));
}

// After a sort the list's order counts, not the collection's.
void tst_Csv::rowsFollowTheListOrder() {
    AddStations();
    const auto list = MakeList();
    // Taken by shared pointer, so the station can be put back after its row is gone. The list then
    // runs 2, 3, 4, 1, and as 2 is unchecked the file holds 3, 4, 1.
    const std::shared_ptr<cBCStation> first = m_Stations->ItemPointer(1);
    list->RemoveRows({0});
    list->AddRow(first);
    RecordingMainServices services;
    const QList<QByteArray> lines = Export(*list, services).split('\n');
    // The header, three rows and the empty piece behind the last line feed. The lines still end in
    // a carriage return, so only their beginnings are compared.
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines[1].startsWith("3,"));
    QVERIFY(lines[2].startsWith("4,"));
    QVERIFY(lines[3].startsWith("1,"));
}

void tst_Csv::pythonReadsTheCellsBack_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("separator");
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << ",";
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << ";";
}

// An independent reader: Python's csv module gets back the trimmed titles
// and cells.
void tst_Csv::pythonReadsTheCellsBack() {
    QFETCH(QLocale, locale);
    QFETCH(QString, separator);
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty()) QSKIP("python3 is not installed");
    TestSupport::LocaleGuard guard(locale);
    AddStations();
    const auto list = MakeList();
    RecordingMainServices services;
    const QString path = m_Dir.filePath("python.csv");
    QVERIFY(mCsvExport::ExportCsvFile(path, *list));

    // Built from the list's own texts and not through CsvField, so a mistake in quoting cannot
    // appear on both sides.
    QJsonArray expected;
    QJsonArray titles;
    for (int column = 0; column < list->ColumnCount(); ++column)
        titles << list->ColumnTitle(column).trimmed();
    expected << titles;
    for (int row = 0; row < list->RowCount(); ++row) {
        if (!list->Checked(row)) continue;
        QJsonArray cells;
        for (int column = 0; column < list->ColumnCount(); ++column)
            cells << list->Text(row, column).trimmed();
        expected << cells;
    }

    // newline='' hands the line ends to the csv module untouched, and strict=True turns malformed
    // quoting into an error and so into a failing exit code. json.dumps writes plain ASCII, so the
    // encoding of standard output does not matter.
    const QString script =
        QStringLiteral("import csv, json, sys\n"
                       "with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
                       "    rows = list(csv.reader(f, delimiter=sys.argv[2], strict=True))\n"
                       "sys.stdout.write(json.dumps(rows))\n");
    QProcess reader;
    reader.start(python, {"-c", script, path, separator});
    QVERIFY(reader.waitForFinished(30000));
    QVERIFY2(reader.exitCode() == 0, reader.readAllStandardError().constData());
    QCOMPARE(QJsonDocument::fromJson(reader.readAllStandardOutput()).array(), expected);
}

void tst_Csv::listComesFromTheMainWindow() {
    const QString path = m_Dir.filePath("old.csv");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old content");
    old.close();
    RecordingMainServices services;
    // services offers no list yet, so the export fails. It must do so before opening the target
    // for writing, or the old content would be lost.
    QVERIFY(!mCsvExport::ExportCsvFile(path));
    QCOMPARE(services.Status, QStringLiteral("Object variable or With block variable not set at line 20"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old content"));

    // The list the main window offers is the one written.
    AddStations();
    const auto list = MakeList();
    // A borrowed pointer: list has to live until the export below has finished.
    services.List = list.get();
    QVERIFY(mCsvExport::ExportCsvFile(path));
    QCOMPARE(services.Status, QStringLiteral("Written 3 record(s) to file"));
}

QTEST_GUILESS_MAIN(tst_Csv)
#include "tst_csv.moc"
