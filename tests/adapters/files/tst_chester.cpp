/*
 * Checks the import and export of fixed-column station records by comparing bytes in one direction
 * and fields in the other. Bad input is made by overwriting columns of a known good record and
 * saving it to a temporary folder, from where the import reads it. The calls under test take only
 * a path and a flag, so the station list and the messages reach them through shared state. That
 * state is reset around each test or data row, and a RecordingMainServices must exist before an
 * import or export starts, because the tests read the outcome from its Status and Errors.
 */
#include "adapters/files/mChesterFiles.h"
#include "model/IMainServices.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mConvert.h"
#include "model/mGlobals.h"

#include "RecordingMainServices.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// golden.tvd and mixed.tvd in tests/data/adapters/chester are made by
// make_fixtures.py in that folder from the column layout: golden.tvd holds
// the records that the writer makes of Hilltop() and Valley().
class TestChester : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void writesGoldenBytes();
    void readsGolden();
    void writeReadWriteGivesSameBytes();
    void skippedLinesAndShortLines();
    void patternFileOptionOff();
    // Qt Test runs a slot ending in _data first, then calls the slot of the same name once per
    // row, with init and cleanup around each row. The two names must stay in step.
    void warningsAndFailures_data();
    void warningsAndFailures();
    void failureKeepsEarlierRecords();
    void emissionDesignatorAndHeights_data();
    void emissionDesignatorAndHeights();
    void writerLeavesOutWhatDoesNotFit_data();
    void writerLeavesOutWhatDoesNotFit();
    void writerWithoutSelectionWritesEmptyFile();
    void writerReportsUnopenableFile();

private:
    static QString Fixture(const char* name) {
        return TestSupport::DataPath(QStringLiteral("adapters/chester/") + QLatin1String(name));
    }
    QString Path(const QString& name) const { return m_Dir.filePath(name); }
    QString Write(const QString& name, const QByteArray& bytes) const;
    static std::shared_ptr<cBCStation> Hilltop();
    static std::shared_ptr<cBCStation> Valley();
    void Add(const std::shared_ptr<cBCStation>& station) { m_Stations->Add(station, NextStationKey()); }
    // The first line of golden.tvd with the texts put at their columns.
    static QByteArray EditedHilltop(const QList<QPair<int, QByteArray>>& edits);

    // One folder serves the whole run and is deleted with the test object, so files of earlier
    // tests are still there when later ones run.
    QTemporaryDir m_Dir;
    // Made anew by init. Import adds to this list and export reads from it, although neither
    // receives it as an argument.
    std::unique_ptr<cBCStations> m_Stations;
};

using Edits = QList<QPair<int, QByteArray>>;

void TestChester::initTestCase() {
    TestSupport::InitTestEnvironment();
    // A failed check in initTestCase makes Qt Test skip all the test functions, so none of them
    // runs without a place to write.
    QVERIFY(m_Dir.isValid());
}

void TestChester::init() {
    TestSupport::ResetGlobals();
    m_Stations = TestSupport::NumberedStations();
}

void TestChester::cleanup() {
    // The globals are reset while the list is still alive, and only then is the list destroyed.
    TestSupport::ResetGlobals();
    m_Stations.reset();
}

QString TestChester::Write(const QString& name, const QByteArray& bytes) const {
    QFile file(Path(name));
    // WriteOnly truncates, so data rows can reuse one file name without leftovers from the row
    // before. Without the Text flag the bytes go out unchanged, which keeps the CRLF endings
    // intact. The file is closed when the function returns, before the import opens it.
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return Path(name);
}

// Changing a value here breaks the byte comparison with golden.tvd and also the expected values in
// readsGolden, so the three must change together. The vertical power is left unset on purpose of
// the tests: it must come back as UnsetValue, and several warning rows depend on its absence.
std::shared_ptr<cBCStation> TestChester::Hilltop() {
    auto s = std::make_shared<cBCStation>();
    s->setAdministration(QStringLiteral("G"));
    s->setAdministrationReference(QStringLiteral("REF1"));
    s->setAssignmentID(QStringLiteral("ASG001"));
    s->setOperational(1);
    s->setInUseDate(QStringLiteral("25/12/2004"));
    s->setCountry(QStringLiteral("G"));
    s->setSiteName(QStringLiteral("HILLTOP"));
    s->setLatitude(51.5);
    // The coordinates are whole seconds, so they survive the degrees, minutes and seconds of the
    // file. Here 0.1275 * 3600 = 459 seconds, which is 7 minutes 39 seconds west; 51.5 is 51
    // degrees 30 minutes.
    s->setLongitude(-0.1275);
    s->setSiteAltitude(100);
    s->setFrequency(474);
    s->setERPH(10);
    s->setSFNID(QStringLiteral("SFN01"));
    s->setPolarisation(bcpHorizontal);
    s->setAntennaHeight(50);
    for (int i = 0; i < 36; ++i) {
        // The pattern repeats 0, 2, 4, 6, so element 3 is 6, and no value needs more than the two
        // columns that an element has. The heights run from 150 to 185, which makes a shifted
        // index visible when reading back.
        s->setHRPH(i, (i % 4) * 2);
        s->setEffHgt(i, 150 + i);
    }
    s->setEffHgtMax(250);
    s->setStationName(QStringLiteral("BBC1"));
    // The file has eight columns for this date and none for a time, so midnight is the value that
    // can be read back unchanged.
    s->setLastModifiedDate(QDateTime(QDate(2005, 1, 2), QTime(0, 0)));
    s->setEmissionDesignator(QStringLiteral("8M00"));
    s->setAntennaPatternFile(QStringLiteral("PAT1"));
    s->setComments(QStringLiteral("First"));
    return s;
}

std::shared_ptr<cBCStation> TestChester::Valley() {
    auto s = std::make_shared<cBCStation>();
    s->setAdministration(QStringLiteral("F"));
    s->setAssignmentID(QStringLiteral("ASG002"));
    s->setOperational(0);
    s->setCountry(QStringLiteral("F"));
    s->setSiteName(QStringLiteral("VALLEY"));
    s->setLatitude(48 + 51 / 60.0 + 29 / 3600.0);
    s->setLongitude(2 + 21 / 60.0 + 3 / 3600.0);
    s->setFrequency(650);
    // Zero is a real power here, not a missing one: it must be read back as 0.0, while fields that
    // are never set, such as the antenna height, must come back as UnsetValue.
    s->setERPH(0);
    s->setERPV(3.5);
    s->setPolarisation(bcpMixed);
    s->setEmissionDesignator(QStringLiteral("8M00"));
    s->setComments(QStringLiteral("Second"));
    return s;
}

// Columns count from 1, as in the file layout. Each text replaces as many bytes as it is long, so
// the line keeps its 799 bytes as long as the edits stay within it. For example, column 89 with
// nine blanks overwrites byte offsets 88 to 96, the whole frequency field. A text shorter than its
// field leaves the old characters after it.
QByteArray TestChester::EditedHilltop(const Edits& edits) {
    QByteArray line = TestSupport::ReadBytes(Fixture("golden.tvd")).left(799);
    for (const auto& [column, text] : edits)
        line.replace(column - 1, text.size(), text);
    return line + "\r\n";
}

void TestChester::writesGoldenBytes() {
    Add(Hilltop());
    Add(Valley());
    // An unselected station is passed over without a message and does not count as "not exported",
    // so the expected status names one such record, not two.
    auto unchecked = Hilltop();
    unchecked->setSelected(false);
    Add(unchecked);
    auto fm = Hilltop();
    // 98.5 is rejected by the writer. The station is fourth in the list and its message carries
    // index 3, so message indexes start at 0 and include the unselected station before it.
    fm->setFrequency(98.5);
    Add(fm);
    // Never handed to the export, yet it collects the messages, so it has to be constructed before
    // the call and live until the checks are done.
    RecordingMainServices services;
    QVERIFY(mChesterFiles::ExportChester97File(Path("out.tvd"), true));
    QCOMPARE(TestSupport::ReadBytes(Path("out.tvd")), TestSupport::ReadBytes(Fixture("golden.tvd")));
    QCOMPARE(services.Status, QStringLiteral("Written 2 record(s) to file; 1 record(s) not exported"));
    QCOMPARE(
        services.Errors,
        QStringList{IMainServices::RecordMessageText(
            3,
            QStringLiteral("The record contains \"98.5\" which is an invalid frequency, record not exported"),
            QStringLiteral("HILLTOP"), 98.5)});
}

void TestChester::readsGolden() {
    RecordingMainServices services;
    QVERIFY(mChesterFiles::ImportChester97File(Fixture("golden.tvd"), true));
    QCOMPARE(services.Status, QStringLiteral("File contained 2 valid record(s)"));
    QCOMPARE(m_Stations->Count(), 2);
    // Item counts from 1, whereas the index in record messages counts from 0: this station is the
    // one named by index 0 in the expected warning below.
    const cBCStation& h = m_Stations->Item(1);
    QCOMPARE(h.Administration(), QStringLiteral("G"));
    QCOMPARE(h.AdministrationReference(), QStringLiteral("REF1"));
    QCOMPARE(h.AssignmentID(), QStringLiteral("ASG001"));
    QCOMPARE(h.Operational(), 1);
    QCOMPARE(h.InUseDate(), QStringLiteral("25/12/2004"));
    QCOMPARE(h.SiteName(), QStringLiteral("HILLTOP"));
    QCOMPARE(h.Latitude(), 51.5);
    QCOMPARE(h.Longitude(), -0.1275);
    QCOMPARE(h.SiteAltitude(), 100.0);
    QCOMPARE(h.Frequency(), 474.0);
    QCOMPARE(h.Bandwidth(), 8000.0);
    QCOMPARE(h.ERPH(), 10.0);
    QCOMPARE(h.ERPV(), UnsetValue);
    QCOMPARE(h.Polarisation(), int(bcpHorizontal));
    QCOMPARE(h.AntennaHeight(), 50.0);
    QCOMPARE(h.HRPH(3), 6.0);
    QCOMPARE(h.EffHgtMax(), 250.0);
    QCOMPARE(h.EffHgt(35), 185.0);
    QCOMPARE(h.StationName(), QStringLiteral("BBC1"));
    QCOMPARE(h.LastModifiedDate(), QDateTime(QDate(2005, 1, 2), QTime(0, 0)));
    QCOMPARE(h.EmissionDesignator(), QStringLiteral("8M00"));
    QCOMPARE(h.AntennaPatternFile(), QStringLiteral("PAT1"));
    QCOMPARE(h.Comments(), QStringLiteral("First"));
    // These values are not set by Hilltop; the import assigns them.
    QCOMPARE(h.AssignmentStatus(), int(basUnknown));
    QCOMPARE(h.RecordType(), int(srtInternational));
    QCOMPARE(h.Source(), int(sdsChester97));
    // Only the start is compared, since the date that follows belongs to the fixture file on disk.
    QVERIFY(h.ImportSource().startsWith(QStringLiteral("Chester 97 file: 'golden.tvd'  dated: ")));

    const cBCStation& v = m_Stations->Item(2);
    QCOMPARE(v.Operational(), 0);
    QCOMPARE(v.InUseDate(), QString());
    // A blank date field is read as the zero date, while a blank in-use date stays an empty
    // string.
    QCOMPARE(v.LastModifiedDate(), mConvert::ZeroDateTime());
    QCOMPARE(v.SiteAltitude(), UnsetValue);
    QCOMPARE(v.AntennaHeight(), UnsetValue);
    QCOMPARE(v.EffHgtMax(), UnsetValue);
    QCOMPARE(v.ERPH(), 0.0);
    QCOMPARE(v.ERPV(), 3.5);
    QCOMPARE(v.Polarisation(), int(bcpMixed));
    // The pattern file is looked up once the record is in the list; the
    // warning carries the record's own index.
    QCOMPARE(services.Errors,
             QStringList{IMainServices::RecordMessageText(0, QStringLiteral("Invalid pattern file 'PAT1'"),
                                                          QStringLiteral("HILLTOP"), 474)});
}

void TestChester::writeReadWriteGivesSameBytes() {
    RecordingMainServices services;
    QVERIFY(mChesterFiles::ImportChester97File(Fixture("golden.tvd"), true));
    // Exports the stations that the import has just put in the list; nothing is added by hand, so
    // a field lost or rounded in either direction shows up as a byte difference.
    QVERIFY(mChesterFiles::ExportChester97File(Path("again.tvd"), true));
    QCOMPARE(TestSupport::ReadBytes(Path("again.tvd")), TestSupport::ReadBytes(Fixture("golden.tvd")));
}

void TestChester::skippedLinesAndShortLines() {
    RecordingMainServices services;
    QVERIFY(mChesterFiles::ImportChester97File(Fixture("mixed.tvd"), true));
    QCOMPARE(services.Status, QStringLiteral("File contained 2 valid record(s)"));
    // Same file name as the fixture, but in the temporary folder, so the fixture is not
    // overwritten.
    QVERIFY(mChesterFiles::ExportChester97File(Path("mixed.tvd"), true));
    QCOMPARE(TestSupport::ReadBytes(Path("mixed.tvd")), TestSupport::ReadBytes(Fixture("golden.tvd")));
    // Skipped lines use up no key: the two valid records get consecutive keys starting at 0,
    // although earlier tests have added stations too.
    QCOMPARE(m_Stations->Item(1).Key(), QStringLiteral("ID:0"));
    QCOMPARE(m_Stations->Item(2).Key(), QStringLiteral("ID:1"));
}

void TestChester::patternFileOptionOff() {
    RecordingMainServices services;
    QVERIFY(mChesterFiles::ImportChester97File(Fixture("golden.tvd"), false));
    QCOMPARE(m_Stations->Item(1).AntennaPatternFile(), QString());
    // With the option off, the pattern columns count as part of the comments. PAT1 plus 44 blanks
    // makes 48 characters, so the comment proper starts at the 49th.
    QCOMPARE(m_Stations->Item(1).Comments(),
             QStringLiteral("PAT1") + QString(44, u' ') + QStringLiteral("First"));
    QCOMPARE(services.Errors, QStringList());
    // Written back without the option, the first comments field is unchanged.
    QVERIFY(mChesterFiles::ExportChester97File(Path("off.tvd"), false));
    // 801 bytes are the first record: 799 columns and the CRLF.
    QCOMPARE(TestSupport::ReadBytes(Path("off.tvd")).left(801),
             TestSupport::ReadBytes(Fixture("golden.tvd")).left(801));
}

void TestChester::warningsAndFailures_data() {
    QTest::addColumn<Edits>("edits");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("warnings");

    const QString added = QStringLiteral("File contained 1 valid record(s)");
    const QByteArray blank5(5, ' ');
    Edits flatH;
    // The 36 horizontal values take two columns each from 150, so the last one is at 150 + 2 * 35
    // = 220. The vertical pattern follows directly at 222, the column used in a row below.
    for (int i = 0; i < 36; ++i)
        flatH << qMakePair(150 + 2 * i, QByteArray(" 0"));

    // From here to the bad status row the import fails and the status is the failure text. The
    // number ending that text does not tell where the record stands in the input: a record without
    // power gives 600 both as the only record and as the third one.
    QTest::newRow("blank frequency") << Edits{{89, QByteArray(9, ' ')}}
                                     << "The record contains a blank frequency at line 230" << QStringList();
    QTest::newRow("FM frequency")
        << Edits{{89, "   98.500"}}
        << "The record contains \"   98.500\"\r\nwhich is an invalid frequency at line 230" << QStringList();
    QTest::newRow("blank polarisation")
        << Edits{{145, " "}}
        << "The record contains \" \"\r\nwhich is an invalid polarisation type at line 440" << QStringList();
    // Both power fields are blanked because the check is for neither being present; one power
    // alone is accepted.
    QTest::newRow("no power")
        << Edits{{107, blank5}, {112, blank5}}
        << "\r\nThe record does not contains a maximum power\r\nradiated in horizontal or "
           "vertical polarisation. at line 600"
        << QStringList();
    // Two letters in a coordinate are fatal, while a missing letter, tested further down, only
    // gives a warning and keeps the record.
    QTest::newRow("two latitude letters")
        << Edits{{59, "51N30S0"}}
        << "The record contains a geographic coordinate \"51N30S0\"\r\nwhich is invalid at line 640"
        << QStringList();
    QTest::newRow("two longitude letters")
        << Edits{{66, "000W07E9"}}
        << "The record contains a geographic coordinate \"000W07E9\"\r\nwhich is invalid at line 690"
        << QStringList();
    // The field is day, month, year without separators, so this is day 32 of month 13.
    QTest::newRow("bad modification date")
        << Edits{{502, "32132005"}} << "Type mismatch at line 1160" << QStringList();
    QTest::newRow("bad status") << Edits{{27, "X"}}
                                << "The record contains \"X\"\r\nwhich is an invalid status type at line 1170"
                                << QStringList();
    // From here on the record is added in spite of its defect, so the status reports one valid
    // record and the warnings are listed in the order they are raised.
    QTest::newRow("latitude without letter")
        << Edits{{59, "5103000"}} << added << QStringList{"Suspect latitude string '5103000'"};
    QTest::newRow("longitude without letter")
        << Edits{{66, "00000739"}} << added << QStringList{"Suspect longitude string '00000739'"};
    QTest::newRow("blank latitude") << Edits{{59, QByteArray(7, ' ')}} << added
                                    << QStringList{"Suspect latitude string '       '"};
    QTest::newRow("blank longitude") << Edits{{66, QByteArray(8, ' ')}} << added
                                     << QStringList{"Suspect longitude string '        '"};
    QTest::newRow("pattern flagged non-directional")
        << Edits{{149, "n"}} << added
        << QStringList{
               "The record has a directional ERP reduction pattern but is flagged as non directional."};
    QTest::newRow("mixed without vertical power")
        << Edits{{145, "M"}} << added
        << QStringList{
               "The record is flagged as mixed polarisation but the power in one plane is not specified."};
    // The vertical power is filled in so that the missing-power warning of the row above does not
    // appear; the vertical pattern is still empty, which raises this one instead.
    QTest::newRow("mixed directional, one pattern")
        << Edits{{145, "m"}, {112, " 33.0"}} << added
        << QStringList{
               "The record is flagged as mixed polarisation and directional ERP reduction pattern but this "
               "is not specified for both horizontal and vertical."};
    QTest::newRow("horizontal directional, flat pattern")
        << flatH << added
        << QStringList{
               "The record has is flagged as horizontal directional radiation but is not specified in the "
               "ERP pattern."};
    QTest::newRow("horizontal with vertical pattern")
        << Edits{{112, " 33.0"}, {222, " 5"}} << added
        << QStringList{
               "The record is flagged as horizontal directional radiation which is inconsistent with the "
               "polarisation."};
    // Column 149 keeps its directional flag here. The last row has the same polarisation but sets
    // the flag to non-directional, and gets two different warnings. Polarisation and flag letters
    // are accepted in either case.
    QTest::newRow("vertical directional without vertical pattern")
        << Edits{{145, "V"}} << added
        << QStringList{
               "The record is flagged as vertical directional radiation but is not specified in the ERP "
               "pattern."};
    QTest::newRow("vertical with horizontal pattern")
        << Edits{{145, "v"}, {149, "N"}} << added
        << QStringList{
               "The record has a directional ERP reduction pattern but is flagged as non directional.",
               "The record is flagged as vertical directional radiation which is inconsistent with the "
               "polarisation."};
}

void TestChester::warningsAndFailures() {
    QFETCH(Edits, edits);
    QFETCH(QString, status);
    QFETCH(QStringList, warnings);
    RecordingMainServices services;
    // The pattern option is off because looking up PAT1 would add its own warning to the expected
    // list in every successful row.
    const bool ok =
        mChesterFiles::ImportChester97File(Write(QStringLiteral("edited.tvd"), EditedHilltop(edits)), false);
    QCOMPARE(services.Status, status);
    // The expected result is derived from the status text, so a new row needs no separate success
    // column, but its status must begin with these words exactly when the import should succeed.
    QCOMPARE(ok, status.startsWith(QLatin1String("File contained")));
    QCOMPARE(m_Stations->Count(), ok ? 1 : 0);
    QStringList expected;
    for (const QString& warning : warnings)
        expected << IMainServices::RecordMessageText(0, warning, QStringLiteral("HILLTOP"), ok ? 474 : 0);
    // A failure text is reported twice, as the status and as the last entry in Errors.
    if (!ok) expected << status;
    QCOMPARE(services.Errors, expected);
    // A latitude without its letter leaves the record at latitude 0; a blank
    // field is unset, not 0 degrees.
    const QByteArray tag = QTest::currentDataTag();
    // QCOMPARE on doubles is relative, so a comparison with 0.0 passes only for an exact zero.
    if (tag == "latitude without letter") QCOMPARE(m_Stations->Item(1).Latitude(), 0.0);
    if (tag == "blank latitude") QCOMPARE(m_Stations->Item(1).Latitude(), UnsetValue);
    if (tag == "blank longitude") QCOMPARE(m_Stations->Item(1).Longitude(), UnsetValue);
}

void TestChester::failureKeepsEarlierRecords() {
    RecordingMainServices services;
    // Two good records and then one without power. The appended line starts a new record only
    // because golden.tvd ends with a line break.
    const QByteArray file = TestSupport::ReadBytes(Fixture("golden.tvd")) +
                            EditedHilltop({{107, QByteArray(5, ' ')}, {112, QByteArray(5, ' ')}});
    QVERIFY(!mChesterFiles::ImportChester97File(Write(QStringLiteral("three.tvd"), file), false));
    // Import adds records as it goes and does not take them back when a later one fails.
    QCOMPARE(m_Stations->Count(), 2);
    QVERIFY(services.Status.endsWith(QLatin1String(" at line 600")));
    // Statuses holds the earlier texts too, so this proves that the success message was not shown
    // and then replaced by the failure.
    QVERIFY(!services.Statuses.contains(QStringLiteral("File contained 2 valid record(s)")));
    // A file of zero bytes is an error, not an import of no records.
    QVERIFY(!mChesterFiles::ImportChester97File(Write(QStringLiteral("empty.tvd"), QByteArray()), false));
    QCOMPARE(services.Status, QStringLiteral("Input past end of file at line 60"));
}

void TestChester::emissionDesignatorAndHeights_data() {
    QTest::addColumn<Edits>("edits");
    QTest::addColumn<QString>("emission");
    QTest::addColumn<double>("effHgtMax");
    QTest::addColumn<double>("effHgt0");
    // A blank designator is filled in from the frequency: Hilltop's 474 gives 8M00, while exactly
    // 470 still belongs to the lower range and gives 7M00.
    QTest::newRow("blank designator above 470 MHz") << Edits{{510, "         "}} << "8M00" << 250.0 << 150.0;
    QTest::newRow("blank designator at 470 MHz")
        << Edits{{510, "         "}, {89, "  470.000"}} << "7M00" << 250.0 << 150.0;
    // A blank maximum discards all the heights, even though the 36 elements are still filled in
    // the line. In the next row only one element is blank, so the maximum stays at 250.
    QTest::newRow("blank maximum height") << Edits{{307, "     "}} << "8M00" << UnsetValue << UnsetValue;
    // A blank element is the writer's unset height.
    QTest::newRow("blank height element stays unset")
        << Edits{{312, "     "}} << "8M00" << 250.0 << UnsetValue;
}

void TestChester::emissionDesignatorAndHeights() {
    QFETCH(Edits, edits);
    QFETCH(QString, emission);
    QFETCH(double, effHgtMax);
    QFETCH(double, effHgt0);
    RecordingMainServices services;
    QVERIFY(
        mChesterFiles::ImportChester97File(Write(QStringLiteral("edited.tvd"), EditedHilltop(edits)), false));
    const cBCStation& s = m_Stations->Item(1);
    QCOMPARE(s.EmissionDesignator(), emission);
    QCOMPARE(s.EffHgtMax(), effHgtMax);
    QCOMPARE(s.EffHgt(0), effHgt0);
    if (effHgtMax == UnsetValue) QVERIFY(!s.ContainsEffHgtArray());
}

// Each change is a word and a number, split again by the test. The numbers are one digit too long
// for their field, apart from the frequency of 0 and the latitude beyond 90 degrees. For the
// latitude no text can be formed, so the message quotes an empty string.
void TestChester::writerLeavesOutWhatDoesNotFit_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no frequency") << "frequency 0"
                                  << "The record contains \"0\" which is an invalid frequency";
    QTest::newRow("antenna height") << "height 1500"
                                    << "Antenna height 1500 does not fit 3 columns";
    QTest::newRow("site altitude") << "altitude 123456"
                                   << "Site altitude 123456 does not fit 5 columns";
    QTest::newRow("pattern value") << "pattern 100"
                                   << "Horizontal pattern value 100 does not fit 2 columns";
    QTest::newRow("latitude") << "latitude 95"
                              << "The record contains a geographic coordinate \"\" which is invalid";
}

void TestChester::writerLeavesOutWhatDoesNotFit() {
    QFETCH(QString, change);
    QFETCH(QString, reason);
    auto bad = Hilltop();
    // For "height 1500", section from 1 onwards gives 1500 and section 0 to 0 gives "height". A
    // word that matches none of the conditions below would leave the station valid, and the byte
    // comparison would then fail.
    const double value = change.section(u' ', 1).toDouble();
    const QString what = change.section(u' ', 0, 0);
    if (what == QLatin1String("frequency")) bad->setFrequency(value);
    if (what == QLatin1String("height")) bad->setAntennaHeight(value);
    if (what == QLatin1String("altitude")) bad->setSiteAltitude(value);
    if (what == QLatin1String("pattern")) bad->setHRPH(7, value);
    if (what == QLatin1String("latitude")) bad->setLatitude(value);
    Add(Hilltop());
    // The bad station stands between the two good ones, so matching golden.tvd shows that it
    // leaves no partial line behind and that the writer carries on with the next station. Its
    // index in the message is therefore 1.
    Add(bad);
    Add(Valley());
    RecordingMainServices services;
    // The export still succeeds when a record is left out.
    QVERIFY(mChesterFiles::ExportChester97File(Path("fit.tvd"), true));
    QCOMPARE(TestSupport::ReadBytes(Path("fit.tvd")), TestSupport::ReadBytes(Fixture("golden.tvd")));
    QCOMPARE(services.Errors,
             QStringList{IMainServices::RecordMessageText(1, reason + QStringLiteral(", record not exported"),
                                                          QStringLiteral("HILLTOP"), bad->Frequency())});
}

void TestChester::writerWithoutSelectionWritesEmptyFile() {
    auto unchecked = Hilltop();
    unchecked->setSelected(false);
    Add(unchecked);
    RecordingMainServices services;
    QVERIFY(mChesterFiles::ExportChester97File(Path("none.tvd"), false));
    QCOMPARE(services.Status, QStringLiteral("Written 0 record(s) to file"));
    // The existence check tells an empty file from one that was never created, which comparing
    // contents alone might not.
    QVERIFY(QFile::exists(Path("none.tvd")));
    QCOMPARE(TestSupport::ReadBytes(Path("none.tvd")), QByteArray());
}

void TestChester::writerReportsUnopenableFile() {
    Add(Hilltop());
    RecordingMainServices services;
    // Opening a file for writing does not create the folders above it, so the open fails even
    // though the station itself could be exported.
    QVERIFY(!mChesterFiles::ExportChester97File(Path("no/such/folder/x.tvd"), false));
    QVERIFY(services.Status.startsWith(QLatin1String("Path/File access error")));
    QVERIFY(services.Status.endsWith(QLatin1String(" at line 90")));
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// after it because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestChester)
#include "tst_chester.moc"
