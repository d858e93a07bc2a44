/*
 * Exercises the common frame around file imports and exports, together with the text helpers of
 * mDataAdapters. A test passes a callback to Run(), which hands it the frame; the callback
 * announces its position with Step() and reads, adds or writes records through the frame. An
 * exception from the callback ends the run: Run() returns false and the status shows the
 * description with the last step number. After a successful run the status shows how many records
 * were accepted or written. Stations go in and out through the current collection, and status
 * texts are read from a RecordingMainServices object.
 */
#include "adapters/files/cExportFrame.h"
#include "adapters/files/cImportFrame.h"
#include "adapters/files/mDataAdapters.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"
#include "platform/AppError.h"

#include "RecordingMainServices.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestFrame : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void failureText_data();
    void failureText();
    void textLines_data();
    void textLines();
    void importSourceText_data();
    void importSourceText();

    void readerAddsAcceptedRecordsWithConsecutiveKeys();
    void readerAppliesCountryFilterOnlyWhenAsked();
    void readerFailureOnFirstRecordShowsStepAndNoSummary();
    void readerMissingFileFailsAtItsStep();
    void readerFailureWithoutStepHasNoSuffix();

    void writerWritesSelectedRecordsWithPositions();
    void writerWithoutSelectionWritesOnlyFrame();
    void failedWriteKeepsTheOldFile();
    void writerToUnwritableFolderFails();

private:
    QString WriteFile(const QString& name, const QByteArray& bytes, const QDateTime& modified = QDateTime());
    static std::shared_ptr<cBCStation> Station(const QString& site, double frequency, bool selected = true);

    QTemporaryDir m_Dir;
    std::unique_ptr<cBCStations> m_Stations;
    // A fixed clock for the source texts: 2 January 2021, 15:04:05 appears in them as 1/2/21
    // 3:04:05 PM.
    const QDateTime m_Now{QDate(2021, 1, 2), QTime(15, 4, 5)};
};

void TestFrame::initTestCase() {
    TestSupport::InitTestEnvironment();
    QVERIFY(m_Dir.isValid());
}

void TestFrame::init() {
    TestSupport::ResetGlobals();
    // The source texts name this user, so it is set again after each reset of the globals.
    g_CurrentUser = QStringLiteral("HOST\\planner");
    m_Stations = TestSupport::NumberedStations();
}

void TestFrame::cleanup() {
    TestSupport::ResetGlobals();
    m_Stations.reset();
}

// Creates a file in the test folder and returns its path, or an empty string if it cannot be
// opened. Without a valid modified time the file keeps the time of writing.
QString TestFrame::WriteFile(const QString& name, const QByteArray& bytes, const QDateTime& modified) {
    const QString path = m_Dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return QString();
    file.write(bytes);
    // The bytes must reach the file before its time is set; a later write of the buffer would move
    // the modification time to the present.
    file.flush();
    if (modified.isValid()) file.setFileTime(modified, QFileDevice::FileModificationTime);
    return path;
}

// Only builds the station. The caller adds it under a key of its own choice, so a test decides the
// order and the keys.
std::shared_ptr<cBCStation> TestFrame::Station(const QString& site, double frequency, bool selected) {
    auto station = std::make_shared<cBCStation>();
    station->setSiteName(site);
    station->setFrequency(frequency);
    station->setSelected(selected);
    return station;
}

void TestFrame::failureText_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("expected");
    QTest::newRow("numbered step") << "Overflow" << 30 << "Overflow at line 30";
    // Step 0 means that no step was announced, and the suffix is left out.
    QTest::newRow("no step known") << "Overflow" << 0 << "Overflow";
}

void TestFrame::failureText() {
    QFETCH(QString, description);
    QFETCH(int, step);
    QTEST(mDataAdapters::FailureText(description, step), "expected");
}

void TestFrame::textLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("CR alone") << "a\rb" << QStringList{"a", "b"};
    QTest::newRow("LF alone") << "a\nb\n" << QStringList{"a", "b"};
    QTest::newRow("all three mixed") << "a\nb\r\nc\rd" << QStringList{"a", "b", "c", "d"};
    // Only CR followed by LF is a single line end. In the reverse order each character ends a
    // line, which leaves an empty line between a and b.
    QTest::newRow("LF CR is two line ends") << "a\n\rb" << QStringList{"a", "", "b"};
    QTest::newRow("empty line kept") << "a\r\n\r\nb" << QStringList{"a", "", "b"};
    QTest::newRow("empty LF line kept") << "a\n\nb" << QStringList{"a", "", "b"};
    QTest::newRow("CR at the very end") << "a\r" << QStringList{"a"};
    // A line end closes a line and does not open another one. So "\n" is one empty line, "a\r" is
    // one line, and an empty text has no lines at all.
    QTest::newRow("a line end alone") << "\n" << QStringList{""};
    QTest::newRow("no line end") << "a" << QStringList{"a"};
    QTest::newRow("empty text") << "" << QStringList{};
}

void TestFrame::textLines() {
    QFETCH(QString, text);
    QTEST(mDataAdapters::TextLines(text), "lines");
}

void TestFrame::importSourceText_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    const QString stamp = QStringLiteral(" imported by: HOST\\planner on: 1/2/21 3:04:05 PM");
    // Qt Test calls a data function once, ahead of init() for its rows. The files stay available
    // to all rows because they lie in m_Dir, which neither init() nor cleanup() empties.
    const QString dated = WriteFile("dated.txt", "x", QDateTime(QDate(2020, 3, 4), QTime(13, 2, 3)));
    const QString midnight = WriteFile("midnight.txt", "x", QDateTime(QDate(2020, 3, 4), QTime(0, 0)));
    const QString hidden = WriteFile(".hidden.txt", "x");
    const QString wildcard = m_Dir.filePath("dat*.txt");

    // An empty format name selects the text for user defined records, and the path is then ignored
    // even though the file exists.
    QTest::newRow("user defined, path ignored")
        << "" << dated << "User defined record created by: HOST\\planner on: 1/2/21 3:04:05 PM";
    QTest::newRow("existing file") << "EBU BC file" << dated
                                   << "EBU BC file: 'dated.txt'  dated: 3/4/20 1:02:03 PM" + stamp;
    QTest::newRow("file dated exactly midnight")
        << "EBU BC file" << midnight << "EBU BC file: 'midnight.txt'  dated: 3/4/20" + stamp;
    QTest::newRow("empty path") << "Stat List file"
                                << ""
                                << "Stat List file" + stamp;
    QTest::newRow("no such file") << "Stat List file" << m_Dir.filePath("none.txt")
                                  << "Stat List file" + stamp;
    // A hidden file, a folder and a missing file are treated alike: the text has no file part.
    QTest::newRow("hidden file") << "Stat List file" << hidden << "Stat List file" + stamp;
    QTest::newRow("folder") << "Stat List file" << m_Dir.path() << "Stat List file" + stamp;
    // The pattern matches dated.txt, so a file part is shown, but it is the whole pattern with its
    // folder and has no date. The next row shows that a pattern without a match gives no file
    // part.
    QTest::newRow("wildcard matching a file cannot be dated")
        << "LEGBAC file" << wildcard << "LEGBAC file: '" + wildcard + "'" + stamp;
    QTest::newRow("wildcard matching nothing")
        << "LEGBAC file" << m_Dir.filePath("zz*.txt") << "LEGBAC file" + stamp;
}

void TestFrame::importSourceText() {
    QFETCH(QString, format);
    QFETCH(QString, path);
    QTEST(mDataAdapters::ImportSourceText(format, path, m_Now), "expected");
}

// Two accepted records with a refused one between them get consecutive keys.
void TestFrame::readerAddsAcceptedRecordsWithConsecutiveKeys() {
    RecordingMainServices services;
    // The filter returns true for a station to keep, so only the record named Far is refused.
    services.DistanceFilter = [](cBCStation& s) { return s.SiteName() != u"Far"; };
    const QString path = WriteFile("three.txt", "A\r\nFar\r\nB\r\n");

    cImportFrame frame(QStringLiteral("Test file"), path, sdsStatList, false);
    QStringList keys;
    const bool ok = frame.Run([&](cImportFrame& f) {
        f.Step(10);
        const QStringList lines = mDataAdapters::TextLines(QString::fromLatin1(f.ReadFile()));
        qint64 number = 0;
        for (const QString& line : lines) {
            f.Step(20);
            // NewStation() prepares a record and its key but does not store it; the record joins
            // the collection only if Add() accepts it.
            auto station = f.NewStation();
            keys << f.Key();
            f.ShowProgress(++number);
            station->setSiteName(line);
            station->setFrequency(98.1);
            f.Step(30);
            f.Add(station);
        }
    });

    QVERIFY(ok);
    // A refused record does not use up its key. A takes ID:0, Far is offered ID:1 and refused, and
    // B is then given ID:1 again.
    QCOMPARE(keys, (QStringList{"ID:0", "ID:1", "ID:1"}));
    QCOMPARE(m_Stations->Count(), 2);
    QCOMPARE(m_Stations->Item(2).Key(), QStringLiteral("ID:1"));
    QCOMPARE(m_Stations->Item(2).SiteName(), QStringLiteral("B"));
    QCOMPARE(m_Stations->Item(1).Source(), int(sdsStatList));
    // Only the start is compared, because the file carries the actual time at which the test wrote
    // it.
    QVERIFY(m_Stations->Item(1).ImportSource().startsWith("Test file: 'three.txt'  dated: "));
    QCOMPARE(services.Statuses.first(), QStringLiteral("Reading record: 1"));
    QCOMPARE(services.Status, QStringLiteral("File contained 2 valid record(s)"));
    QVERIFY(services.Errors.isEmpty());
}

void TestFrame::readerAppliesCountryFilterOnlyWhenAsked() {
    RecordingMainServices services;
    int countryCalls = 0;
    services.CountryFilter = [&](cBCStation&) {
        ++countryCalls;
        return false;
    };
    // The filter refuses whatever it is given. The first pass does not ask for it and keeps its
    // record; the second asks and ends with none. One call in total shows that the first pass
    // never consulted it.
    for (const bool apply : {false, true}) {
        cImportFrame frame(QStringLiteral("Test file"), QString(), sdsLegbacAscii, apply);
        QVERIFY(frame.Run([](cImportFrame& f) { f.Add(f.NewStation()); }));
        QCOMPARE(frame.ValidCount(), apply ? 0 : 1);
    }
    QCOMPARE(countryCalls, 1);
    // A refused record is not counted and the distance filter ran first.
    QCOMPARE(services.Status, QStringLiteral("File contained 0 valid record(s)"));
}

void TestFrame::readerFailureOnFirstRecordShowsStepAndNoSummary() {
    RecordingMainServices services;
    cImportFrame frame(QStringLiteral("Test file"), QString(), sdsEBULegbacBinary, true);
    const bool ok = frame.Run([](cImportFrame& f) {
        f.Step(10);
        f.NewStation();
        f.ShowProgress(1);
        // The later step replaces the earlier one, so the failure below is reported at 40 and not
        // at 10.
        f.Step(40);
        throw AppError::Overflow();
    });
    QVERIFY(!ok);
    QCOMPARE(services.Status, QStringLiteral("Overflow at line 40"));
    QCOMPARE(services.Errors, QStringList{"Overflow at line 40"});
    // A failed run must not show a summary, not even for a moment, so the whole list of status
    // texts is searched and not just the last one.
    for (const QString& status : std::as_const(services.Statuses))
        QVERIFY(!status.startsWith("File contained"));
}

void TestFrame::readerMissingFileFailsAtItsStep() {
    RecordingMainServices services;
    cImportFrame frame(QStringLiteral("Test file"), m_Dir.filePath("missing.bin"), sdsEBULegbacBinary, true);
    // ReadFile() itself raises the failure here; the callback only announces the step that the
    // message will carry.
    QVERIFY(!frame.Run([](cImportFrame& f) {
        f.Step(10);
        f.ReadFile();
    }));
    QCOMPARE(services.Status, QStringLiteral("File not found at line 10"));
}

void TestFrame::readerFailureWithoutStepHasNoSuffix() {
    RecordingMainServices services;
    cImportFrame frame(QStringLiteral("Test file"), QString(), sdsEBULegbacBinary, true);
    // Run() also handles a plain standard exception, not just an AppError. With no Step() call
    // before it, its text appears unchanged.
    QVERIFY(!frame.Run([](cImportFrame&) { throw std::runtime_error("Damaged record"); }));
    QCOMPARE(services.Status, QStringLiteral("Damaged record"));
}

void TestFrame::writerWritesSelectedRecordsWithPositions() {
    RecordingMainServices services;
    m_Stations->Add(Station("One", 88.1, false), "ID:0");
    m_Stations->Add(Station("Two", 89.1), "ID:1");
    m_Stations->Add(Station("Three", 90.1), "ID:2");
    const QString path = m_Dir.filePath("out.txt");

    cExportFrame frame(path);
    QList<qint32> positions;
    QVERIFY(frame.Run([&](cExportFrame& f) {
        f.Step(10);
        // The callback never calls Open(); writing through the frame works without it.
        f.WriteText(u"HEAD\r\n");
        f.Step(20);
        f.ForEachSelected([&](cBCStation& station, qint32 position) {
            positions << position;
            f.WriteText(station.SiteName() + QStringLiteral("\r\n"));
        });
    }));

    // The position is the place in the whole collection, counted from 1, so the unselected first
    // station still takes number 1. Progress shows this position, while the summary counts written
    // records: the first text says record 2 and the last says 2 records.
    QCOMPARE(positions, (QList<qint32>{2, 3}));
    QCOMPARE(services.Statuses.first(), QStringLiteral("Writing record: 2"));
    QCOMPARE(services.Status, QStringLiteral("Written 2 record(s) to file"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("HEAD\r\nTwo\r\nThree\r\n"));
}

void TestFrame::writerWithoutSelectionWritesOnlyFrame() {
    RecordingMainServices services;
    m_Stations->Add(Station("One", 88.1, false), "ID:0");
    const QString path = m_Dir.filePath("empty.txt");
    cExportFrame frame(path);
    QVERIFY(frame.Run([](cExportFrame& f) {
        f.WriteText(u"HEAD");
        // QFAIL returns from this callback only, but it still marks the test as failed if a
        // station ever gets here.
        f.ForEachSelected([](cBCStation&, qint32) { QFAIL("no record is selected"); });
    }));
    QCOMPARE(services.Status, QStringLiteral("Written 0 record(s) to file"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("HEAD"));
}

// A failure half-way through an export used to leave a truncated file in
// place of the old one; the old file now stays untouched.
void TestFrame::failedWriteKeepsTheOldFile() {
    RecordingMainServices services;
    m_Stations->Add(Station("One", 88.1), "ID:0");
    const QString path = WriteFile("keep.txt", "old contents");

    cExportFrame frame(path);
    QVERIFY(!frame.Run([](cExportFrame& f) {
        f.Step(10);
        f.WriteText(u"new header");
        f.Step(20);
        // The failure comes after the header has been written, so new output already exists when
        // the run is given up.
        f.ForEachSelected([](cBCStation&, qint32) { throw AppError::Overflow(); });
    }));

    QCOMPARE(services.Status, QStringLiteral("Overflow at line 20"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old contents"));
    // The trailing wildcard and the Hidden flag would also reveal a temporary file named after the
    // target, so this checks that the failed run leaves nothing behind.
    QCOMPARE(QDir(m_Dir.path()).entryList({"keep.txt*"}, QDir::Files | QDir::Hidden),
             QStringList{"keep.txt"});
}

void TestFrame::writerToUnwritableFolderFails() {
    RecordingMainServices services;
    cExportFrame frame(m_Dir.filePath("no such folder/out.txt"));
    QVERIFY(!frame.Run([](cExportFrame& f) {
        f.Step(10);
        // Opening explicitly makes the failure happen at step 10, before anything is written.
        f.Open();
    }));
    // Only the start and the end of the message are fixed; whatever stands between them is left
    // open and is printed if the check fails.
    QVERIFY2(services.Status.startsWith("Path/File access error") && services.Status.endsWith(" at line 10"),
             qPrintable(services.Status));
}

QTEST_GUILESS_MAIN(TestFrame)
#include "tst_frame.moc"
