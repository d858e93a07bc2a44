/*
 * Drives ImportChirPlusFile and FindPatternFile with a fixture folder and with small files written
 * on the spot, then checks the stations, the status text and the recorded messages. Each data row
 * starts with an empty station collection and an empty folder from init, so pattern files of one
 * row cannot be found by the next. The import takes only a path: it fills the collection behind
 * m_Stations and reports to the RecordingMainServices object, which a test therefore creates
 * before calling it. Positions in the collection count from 1, keys and record numbers in messages
 * from 0.
 */
#include "adapters/files/mChirPlusFiles.h"
#include "model/IMainServices.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"

#include "RecordingMainServices.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The fixtures in tests/data/adapters/chirplus are made by make_fixtures.py
// in that folder.
class TestChirPlus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void readsFixture();
    void columnsInAnyOrderAndCase();
    void inUseDates_data();
    void inUseDates();
    void failuresEndTheImport_data();
    void failuresEndTheImport();
    void patternFolders_data();
    void patternFolders();
    void patternNameThatLeavesTheFolderIsRefused_data();
    void patternNameThatLeavesTheFolderIsRefused();
    void refusedRecordLooksUpNoPattern_data();
    void refusedRecordLooksUpNoPattern();

private:
    static QString Fixture(const char* name) {
        return TestSupport::DataPath(QStringLiteral("adapters/chirplus/") + QLatin1String(name));
    }
    // Writes bytes below the test's folder, making the folders on the way.
    QString Write(const QString& relative, const QByteArray& bytes);

    std::unique_ptr<QTemporaryDir> m_Dir;
    std::unique_ptr<cBCStations> m_Stations;
};

void TestChirPlus::initTestCase() {
    TestSupport::InitTestEnvironment();
}

void TestChirPlus::init() {
    TestSupport::ResetGlobals();
    m_Stations = TestSupport::NumberedStations();
    m_Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Dir->isValid());
}

void TestChirPlus::cleanup() {
    TestSupport::ResetGlobals();
    m_Stations.reset();
    m_Dir.reset();
}

// Returns the path even when the file could not be opened, so such a failure shows up later, in
// the import. The local QFile closes on return, so the content is complete when the caller uses
// the path.
QString TestChirPlus::Write(const QString& relative, const QByteArray& bytes) {
    const QString path = m_Dir->filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

void TestChirPlus::readsFixture() {
    RecordingMainServices services;
    QVERIFY(mChirPlusFiles::ImportChirPlusFile(Fixture("two.txt")));
    QCOMPARE(services.Status, QStringLiteral("File contained 2 valid record(s)"));
    QCOMPARE(m_Stations->Count(), 2);

    const cBCStation& hilltop = m_Stations->Item(1);
    QCOMPARE(hilltop.Key(), QStringLiteral("ID:0"));
    QCOMPARE(hilltop.SiteName(), QStringLiteral("Hilltop"));
    QCOMPARE(hilltop.Frequency(), 98.5);
    QCOMPARE(hilltop.Bandwidth(), 300.0);
    QCOMPARE(hilltop.TotalERP(), 10.0); // 40 dBW
    QCOMPARE(hilltop.Longitude(), 7.25);
    QCOMPARE(hilltop.Latitude(), 50.5);
    QCOMPARE(hilltop.Polarisation(), int(bcpHorizontal));
    QCOMPARE(hilltop.AntennaHeight(), 60.0);
    QCOMPARE(hilltop.EffHgtMax(), 250.0);
    QCOMPARE(hilltop.SiteAltitude(), 300.0);
    QCOMPARE(hilltop.SFNID(), QStringLiteral("SFN1"));
    QCOMPARE(hilltop.LaunchDelay(), 12.0);
    QCOMPARE(hilltop.AssignmentID(), QStringLiteral("ASG1"));
    QCOMPARE(hilltop.Administration(), QStringLiteral("D"));
    QCOMPARE(hilltop.Country(), QStringLiteral("D"));
    QCOMPARE(hilltop.AllotmentID(), QStringLiteral("ALL1"));
    QCOMPARE(hilltop.StationName(), QStringLiteral("Radio One"));
    QCOMPARE(hilltop.AntennaPatternFile(), QStringLiteral("ANT1"));
    QCOMPARE(hilltop.AntennaAzimuth(), 90.0);
    QCOMPARE(hilltop.AntennaElevation(), -2.0);
    QCOMPARE(hilltop.InUseDate(), QStringLiteral("2004-12-25"));
    QCOMPARE(hilltop.Comments(), QStringLiteral("A remark"));
    QCOMPARE(hilltop.AssignmentStatus(), int(basUnknown));
    QCOMPARE(hilltop.RecordType(), int(srtInUse));
    QCOMPARE(hilltop.Source(), int(sdsChirplusBC));
    QVERIFY(hilltop.ImportSource().startsWith(QStringLiteral("CHIRplus_BC ASCII file: 'two.txt'  dated: ")));
    // "Antenna Patterns/ant1.txt" turned by 90 degrees; horizontal only.
    QCOMPARE(hilltop.HRPH(9), 0.0);
    // The values stand 10 degrees apart, so 90 degrees move each by 9 places: index 0 now holds
    // what stood at 0 - 9 + 36 = 27, and index 35 what stood at 26. At the places checked the
    // file's value equals its old index, which makes the shift readable.
    QCOMPARE(hilltop.HRPH(0), 27.0);
    QCOMPARE(hilltop.HRPH(35), 26.0);
    QCOMPARE(hilltop.HRPV(0), 0.0);

    const cBCStation& valley = m_Stations->Item(2);
    QCOMPARE(valley.Key(), QStringLiteral("ID:1"));
    QCOMPARE(valley.Longitude(), 8 + 30 / 60.0 + 15 / 3600.0);
    QCOMPARE(valley.Latitude(), 49.5);
    QCOMPARE(valley.TotalERP(), 13.5);
    QCOMPARE(valley.Bandwidth(), 8000.0);
    QCOMPARE(valley.EffHgtMax(), 0.0);
    QCOMPARE(valley.InUseDate(), QStringLiteral("2004-12-25"));
    // The whole list is compared, so Hilltop must have raised no message. A pattern that cannot be
    // found costs a record only its pattern: Valley stays in the collection and the import still
    // returns true.
    QCOMPARE(services.Errors,
             QStringList{IMainServices::RecordMessageText(1, QStringLiteral("Invalid pattern file 'MISSING'"),
                                                          QStringLiteral("Valley"), 650)});
}

void TestChirPlus::columnsInAnyOrderAndCase() {
    RecordingMainServices services;
    QVERIFY(mChirPlusFiles::ImportChirPlusFile(Fixture("two.txt")));
    QVERIFY(mChirPlusFiles::ImportChirPlusFile(Fixture("reordered.txt")));
    // The second import adds to the first: 2 records from two.txt and 1 from reordered.txt, so the
    // new one is at position 3.
    QCOMPARE(m_Stations->Count(), 3);
    cBCStation& first = m_Stations->Item(1);
    cBCStation& reordered = m_Stations->Item(3);
    // ImportSource holds the file name, which differs between the two imports, so it is made equal
    // before the records are compared as text.
    reordered.setImportSource(first.ImportSource());
    QCOMPARE(reordered.SiteName(), QStringLiteral("Hilltop"));
    // Both sides drop everything up to the first tab, so the first field takes no part; all other
    // fields have to match.
    QCOMPARE(reordered.StationToString(false).section(u'\t', 1),
             first.StationToString(false).section(u'\t', 1));
}

// An in-use date is read alike under every locale (here a German one) and
// stored as YYYY-MM-DD; a text that is no date is kept as given.
void TestChirPlus::inUseDates_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("stored");
    QTest::newRow("ISO") << QByteArray("2004-12-25") << "2004-12-25";
    QTest::newRow("dots") << QByteArray("25.12.2004") << "2004-12-25";
    // Both numbers could be a month; day first makes this 5 December, not 12 May.
    QTest::newRow("slashes, day first") << QByteArray("5/12/2004") << "2004-12-05";
    QTest::newRow("English") << QByteArray("25 Dec 2004") << "2004-12-25";
    QTest::newRow("no date") << QByteArray("soon") << "soon";
}

void TestChirPlus::inUseDates() {
    QFETCH(QByteArray, field);
    TestSupport::LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    RecordingMainServices services;
    QVERIFY(mChirPlusFiles::ImportChirPlusFile(
        Write(QStringLiteral("in.txt"), "T_NAME\tSADAT\r\nA\t" + field + "\r\n")));
    QCOMPARE(m_Stations->Count(), 1);
    QTEST(m_Stations->Item(1).StoredInUseDate(), "stored");
}

void TestChirPlus::failuresEndTheImport_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("status");
    // Records taken before the failing line stay in the collection, so this can be above 0 for a
    // failed import.
    QTest::addColumn<int>("added");
    QTest::newRow("empty file") << QByteArray() << "Input past end of file at line 40" << 0;
    QTest::newRow("header only") << QByteArray("T_NAME\tT_FREQ\r\n") << "Input past end of file at line 80"
                                 << 0;
    // Record A is kept, B lacks its T_FREQ field and stops the import, and C is never reached,
    // hence 1 and not 2.
    QTest::newRow("line without a known column's field")
        << QByteArray("T_NAME\tT_FREQ\r\nA\t98\r\nB\r\nC\t99\r\n") << "Subscript out of range at line 190"
        << 1;
    // The line end after A closes its line; the second one makes a further, empty line, which
    // lacks the T_NAME field. With a single line end the import succeeds, as the row with the
    // unknown column shows.
    QTest::newRow("blank last line") << QByteArray("T_NAME\r\nA\r\n\r\n")
                                     << "Subscript out of range at line 180" << 1;
    QTest::newRow("coordinate text ending at its letter")
        << QByteArray("T_GEOLA\r\n7E\r\n") << "Invalid procedure call or argument at line 250" << 0;
    QTest::newRow("missing field of an unknown column")
        << QByteArray("T_NAME\tOTHER\r\nA\r\n") << "File contained 1 valid record(s)" << 1;
    QTest::newRow("LF and CR line ends")
        << QByteArray("T_NAME\nA\rB") << "File contained 2 valid record(s)" << 2;
}

void TestChirPlus::failuresEndTheImport() {
    QFETCH(QByteArray, content);
    QFETCH(QString, status);
    QFETCH(int, added);
    RecordingMainServices services;
    const bool ok = mChirPlusFiles::ImportChirPlusFile(Write(QStringLiteral("in.txt"), content));
    QCOMPARE(services.Status, status);
    // Ties the return value to the status text: true exactly when the text begins with "File
    // contained", so the rows need no column of their own for it.
    QCOMPARE(ok, status.startsWith(QLatin1String("File contained")));
    QCOMPARE(m_Stations->Count(), added);
}

void TestChirPlus::patternFolders_data() {
    QTest::addColumn<QStringList>("files"); // pattern files beside in.txt as "path=value at 0 degrees"
    QTest::addColumn<double>("expected");   // HRPH(0) afterwards; 0 = none found
    // Listed from the folder searched first to the one searched last. Every file carries its own
    // number, so the value read tells which one was taken, and mid(n) leaves out the first n
    // choices.
    const QStringList all{"Antenna patterns/ANT1.txt=1", "Patterns/ANT1.txt=2", "Antennas/ANT1.txt=3",
                          "ANT1.txt=4"};
    QTest::newRow("all four") << all << 1.0;
    QTest::newRow("without Antenna patterns") << all.mid(1) << 2.0;
    QTest::newRow("Antennas and the folder") << all.mid(2) << 3.0;
    QTest::newRow("the folder only") << all.mid(3) << 4.0;
    // Where file names are case-sensitive, this needs a lookup that ignores case; a plain path
    // would miss the first file, fall through to ANT1.txt and give 4.
    QTest::newRow("letter case of folder and file")
        << QStringList{"ANTENNA PATTERNS/ant1.TXT=1", "ANT1.txt=4"} << 1.0;
    QTest::newRow("other name") << QStringList{"Patterns/ANT2.txt=2"} << 0.0;
    QTest::newRow("hidden file") << QStringList{"Antennas/.ANT1.txt=3"} << 0.0;
}

void TestChirPlus::patternFolders() {
    QFETCH(QStringList, files);
    QFETCH(double, expected);
    for (const QString& file : files)
        Write(QStringLiteral("in/") + file.section(u'=', 0, 0),
              "HORIZONTAL 1\r\n0 " + file.section(u'=', 1).toLatin1() + "\r\n");
    const QString input = Write(QStringLiteral("in/in.txt"), "T_NAME\tT_ANTNAM\tT_POL\r\nA\tANT1\tH\r\n");
    RecordingMainServices services;
    QVERIFY(mChirPlusFiles::ImportChirPlusFile(input));
    QCOMPARE(m_Stations->Item(1).HRPH(0), expected);
    const QStringList warning{IMainServices::RecordMessageText(
        0, QStringLiteral("Invalid pattern file 'ANT1'"), QStringLiteral("A"), 0)};
    QCOMPARE(services.Errors, expected == 0 ? warning : QStringList());
}

void TestChirPlus::patternNameThatLeavesTheFolderIsRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("parent folder") << "../outside";
    QTest::newRow("subfolder") << "sub/ANT1";
    QTest::newRow("backslash") << "sub\\ANT1";
    QTest::newRow("dots") << "..";
}

void TestChirPlus::patternNameThatLeavesTheFolderIsRefused() {
    QFETCH(QString, name);
    // With files in place, a refusal cannot be mistaken for a missing file: joined to the folder
    // of in.txt, "../outside" plus ".txt" would reach outside.txt, and "sub/ANT1" the file in sub.
    // The value 9 would then show up in HRPH(0).
    Write(QStringLiteral("outside.txt"), "HORIZONTAL 1\r\n0 9\r\n");
    Write(QStringLiteral("in/sub/ANT1.txt"), "HORIZONTAL 1\r\n0 9\r\n");
    Write(QStringLiteral("in/..txt"), "HORIZONTAL 1\r\n0 9\r\n");
    const QString input =
        Write(QStringLiteral("in/in.txt"), "T_NAME\tT_ANTNAM\r\nA\t" + name.toLatin1() + "\r\n");
    QCOMPARE(mChirPlusFiles::FindPatternFile(input, name), QString());
    RecordingMainServices services;
    QVERIFY(mChirPlusFiles::ImportChirPlusFile(input));
    QCOMPARE(m_Stations->Item(1).HRPH(0), 0.0);
    QCOMPARE(services.Errors,
             QStringList{IMainServices::RecordMessageText(
                 0, QStringLiteral("Invalid pattern file '") + name + u'\'', QStringLiteral("A"), 0)});
}

void TestChirPlus::refusedRecordLooksUpNoPattern_data() {
    QTest::addColumn<bool>("distance");
    QTest::newRow("distance filter") << true;
    QTest::newRow("country filter") << false;
}

// Only the chosen filter is replaced, so each row shows that this one alone is enough to refuse a
// record.
void TestChirPlus::refusedRecordLooksUpNoPattern() {
    QFETCH(bool, distance);
    RecordingMainServices services;
    (distance ? services.DistanceFilter : services.CountryFilter) = [](cBCStation&) { return false; };
    QVERIFY(mChirPlusFiles::ImportChirPlusFile(Fixture("two.txt")));
    QCOMPARE(m_Stations->Count(), 0);
    // two.txt names a pattern that is missing, which gives a message in readsFixture; an empty
    // list here shows that the filter decides before the lookup.
    QCOMPARE(services.Errors, QStringList());
    QCOMPARE(services.Status, QStringLiteral("File contained 0 valid record(s)"));
}

QTEST_GUILESS_MAIN(TestChirPlus)
#include "tst_chirplus.moc"
