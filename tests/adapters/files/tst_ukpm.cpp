/*
 * Runs the UKPM import on a fixture file and on edited copies of its first line, then checks the
 * stations, the status text and the warnings. The import is not handed a list: it adds to the one
 * that init creates, which the tests read through m_Stations. RecordingMainServices has to exist
 * before the import starts, since it collects what the import reports. EditedFirst and Write
 * supply the bad input, one changed field at a time, so that each failure can be tied to its step.
 */
#include "adapters/files/mUkpmFiles.h"
#include "model/IMainServices.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"
#include "platform/AppError.h"

#include "RecordingMainServices.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// two.tvd and Antennas/ukpat.TXT in tests/data/adapters/ukpm are made by
// make_fixtures.py in that folder from the column layout.
class TestUkpm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void readsFixture();
    void channelCodes_data();
    void channelCodes();
    void failures_data();
    void failures();
    void gridReferenceOutranksTheFields();

private:
    static QString Fixture(const char* name) {
        return TestSupport::DataPath(QStringLiteral("adapters/ukpm/") + QLatin1String(name));
    }
    // The first line of two.tvd with the texts put at their columns.
    static QByteArray EditedFirst(const QList<QPair<int, QByteArray>>& edits);
    QString Write(const QByteArray& bytes) const;

    // Removed with its contents when the test object goes. Write uses one file name in it, so each
    // call replaces the file before.
    QTemporaryDir m_Dir;
    std::unique_ptr<cBCStations> m_Stations;
};

using Edits = QList<QPair<int, QByteArray>>;

void TestUkpm::initTestCase() {
    TestSupport::InitTestEnvironment();
    QVERIFY(m_Dir.isValid());
}

void TestUkpm::init() {
    TestSupport::ResetGlobals();
    m_Stations = TestSupport::NumberedStations();
}

void TestUkpm::cleanup() {
    // The globals are reset while the list is still alive, so nothing they refer to has been
    // destroyed by then.
    TestSupport::ResetGlobals();
    m_Stations.reset();
}

QByteArray TestUkpm::EditedFirst(const Edits& edits) {
    // Takes the first record without its line end, which is put back on return.
    QByteArray line = TestSupport::ReadBytes(Fixture("two.tvd")).left(799);
    // Columns count from 1 and byte positions from 0, so {82, "B "} changes bytes 81 and 82. Each
    // text replaces as many bytes as it has; the line must stay at 799, because the import skips
    // lines of another length.
    for (const auto& [column, text] : edits)
        line.replace(column - 1, text.size(), text);
    return line + "\r\n";
}

QString TestUkpm::Write(const QByteArray& bytes) const {
    const QString path = m_Dir.filePath(QStringLiteral("edited.tvd"));
    QFile file(path);
    // Opening for writing empties an earlier file, and the destructor closes this one on return,
    // so the import finds the whole content on disk.
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

void TestUkpm::readsFixture() {
    RecordingMainServices services;
    QVERIFY(mUkpmFiles::ImportUkpmFile(Fixture("two.tvd"), false));
    // The lines of 798 and 800 characters are skipped.
    QCOMPARE(services.Status, QStringLiteral("File contained 2 valid record(s)"));
    QCOMPARE(services.Errors, QStringList());
    QCOMPARE(m_Stations->Count(), 2);

    const cBCStation& p = m_Stations->Item(1);
    QCOMPARE(p.AssignmentID(), QStringLiteral("AB"));
    QCOMPARE(p.AdministrationReference(), QStringLiteral("UKREF1"));
    // Four pieces joined by bars. The second station shows that blank pieces keep their widths of
    // 2, 2, 2 and 1.
    QCOMPARE(p.AuxiliaryString(), QStringLiteral("x1|y2|ab|c"));
    QCOMPARE(p.Operational(), 1);
    QCOMPARE(p.InUseDate(), QStringLiteral("01/02/2003"));
    QCOMPARE(p.Country(), QStringLiteral("G"));
    QCOMPARE(p.Administration(), QStringLiteral("G"));
    QCOMPARE(p.SiteName(), QStringLiteral("CRYSTAL PALACE"));
    // The divisors are floating point because 25 / 60 in integers would be 0. The position is 51
    // degrees 25 minutes 26 seconds.
    QCOMPARE(p.Latitude(), 51 + 25 / 60.0 + 26 / 3600.0);
    // West is negative: 4 minutes 8 seconds give about -0.0689.
    QCOMPARE(p.Longitude(), -(4 / 60.0 + 8 / 3600.0));
    QCOMPARE(p.SiteAltitude(), 110.0);
    QCOMPARE(p.Frequency(), 474.0);
    QCOMPARE(p.Bandwidth(), 8000.0);
    QCOMPARE(p.ERPH(), 20.0);
    // Only horizontal power is given, and the vertical one stays unset rather than 0.
    QCOMPARE(p.ERPV(), UnsetValue);
    QCOMPARE(p.SFNID(), QStringLiteral("S1"));
    QCOMPARE(p.LaunchDelay(), 12.0);
    QCOMPARE(p.Polarisation(), int(bcpHorizontal));
    QCOMPARE(p.AntennaHeight(), 150.0);
    QCOMPARE(p.AntennaElevation(), 5.0);
    QCOMPARE(p.StationName(), QStringLiteral("BBC"));
    QCOMPARE(p.LastModifiedDate(), QDateTime(QDate(2004, 3, 2), QTime(0, 0)));
    QCOMPARE(p.Comments(), QStringLiteral("A comment"));
    QCOMPARE(p.EmissionDesignator(), QString());
    QCOMPARE(p.RecordType(), int(srtInternational));
    QCOMPARE(p.Source(), 14);
    QCOMPARE(p.GetDataSourceString(), QStringLiteral("Unrecognised (14)"));
    QVERIFY(p.ImportSource().startsWith(QStringLiteral("UKPM file: 'two.tvd'  dated: ")));
    // Antennas/ukpat.TXT replaces the file's pattern (3 dB over half the circle).
    QCOMPARE(p.AntennaPatternFile(), QStringLiteral("UKPAT"));
    // The 36 pattern values stand 10 degrees apart, so index 18 is 180 degrees. Neither 20 nor 1
    // occurs in a 3 dB pattern, so they can only come from the pattern file.
    QCOMPARE(p.HRPH(18), 20.0);
    QCOMPARE(p.HRPH(0), 1.0);

    const cBCStation& d = m_Stations->Item(2);
    QCOMPARE(d.Frequency(), 209.936); // block 10A
    QCOMPARE(d.Bandwidth(), 1536.0);
    QCOMPARE(d.AuxiliaryString(), QStringLiteral("  |  |  | "));
    QCOMPARE(d.Operational(), 0);
    QCOMPARE(d.Administration(), d.Country());
    QCOMPARE(d.AntennaPatternFile(), QString());
}

void TestUkpm::channelCodes_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("frequency");
    QTest::addColumn<double>("bandwidth"); // after setting the frequency
    QTest::newRow("UHF 21") << "21" << 474.0 << 8000.0;
    // A digit and a letter name a DAB block without its tens digit: 0A is 10A and 2D is 12D, while
    // 9D is block 9D itself. 3A matches no block and gives 0.
    QTest::newRow("block 10A") << "0A" << 209.936 << 1536.0;
    QTest::newRow("block 12D") << "2D" << 229.072 << 1536.0;
    QTest::newRow("no block 3A") << "3A" << 0.0 << 0.0;
    QTest::newRow("block 9D") << "9D" << 208.064 << 1536.0;
    // A letter and a digit name an FM frequency: A stands for 87 MHz, each further letter adds 1
    // MHz and the digit adds tenths. U is 20 letters after A, so U8 is 87 + 20 + 0.8 = 107.8. A0
    // gives 87.0, which is below the FM band and gets no bandwidth.
    QTest::newRow("FM A0") << "A0" << 87.0 << 0.0;
    QTest::newRow("FM A5") << "A5" << 87.5 << 300.0;
    QTest::newRow("FM U8") << "U8" << 107.8 << 300.0;
    QTest::newRow("FM V0") << "V0" << 108.0 << 300.0;
    QTest::newRow("FM lower case c5") << "c5" << 89.5 << 300.0;
}

void TestUkpm::channelCodes() {
    QFETCH(QString, code);
    QFETCH(double, frequency);
    QFETCH(double, bandwidth);
    cBCStation station;
    // Setting the frequency also sets the bandwidth. The station is new for each row, so no
    // bandwidth is left over from the row before.
    station.setFrequency(mUkpmFiles::ChannelCodeFrequency(station, code));
    QCOMPARE(station.Frequency(), frequency);
    QCOMPARE(station.Bandwidth(), bandwidth);
}

// The number after "at line" names the import step that failed, so these texts also fix where in
// the import each field is checked.
void TestUkpm::failures_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("status");
    const QByteArray blank5(5, ' ');
    QTest::newRow("empty file") << QByteArray() << "Input past end of file at line 60";
    QTest::newRow("FM code without digit") << EditedFirst({{82, "B "}}) << "Type mismatch at line 270";
    QTest::newRow("blank channel code") << EditedFirst({{82, "  "}}) << "Type mismatch at line 270";
    QTest::newRow("blank polarisation")
        << EditedFirst({{145, " "}})
        << "The record contains \" \"\r\nwhich is an invalid polarisation type at line 500";
    // The first record has horizontal power only, so blanking this field leaves it with none at
    // all.
    QTest::newRow("no power")
        << EditedFirst({{107, blank5}})
        << "\r\nThe record does not contains a maximum power\r\nradiated in horizontal or "
           "vertical polarisation. at line 660";
    QTest::newRow("two latitude letters")
        << EditedFirst({{59, "51N25S6"}})
        << "The record contains a geographic coordinate \"51N25S6\"\r\nwhich is invalid at line 730";
    QTest::newRow("two longitude letters")
        << EditedFirst({{66, "000W04E8"}})
        << "The record contains a geographic coordinate \"000W04E8\"\r\nwhich is invalid at line 780";
    QTest::newRow("bad modification date")
        << EditedFirst({{502, "99999999"}}) << "Type mismatch at line 1170";
    QTest::newRow("bad status")
        << EditedFirst({{27, "X"}})
        << "The record contains \"X\"\r\nwhich is an invalid status type at line 1180";
}

void TestUkpm::failures() {
    QFETCH(QByteArray, content);
    QFETCH(QString, status);
    RecordingMainServices services;
    QVERIFY(!mUkpmFiles::ImportUkpmFile(Write(content), false));
    QCOMPARE(services.Status, status);
    // The list must still be empty: a record that fails in a late step, such as the status at
    // 1180, may not be left in it half filled.
    QCOMPARE(m_Stations->Count(), 0);
}

void TestUkpm::gridReferenceOutranksTheFields() {
    RecordingMainServices services;
    // The latitude has no letter and could not pass as a coordinate. The import succeeds all the
    // same, because the grid reference is used in its place.
    QVERIFY(mUkpmFiles::ImportUkpmFile(Write(EditedFirst({{519, "TQ33607090"}, {59, "5103000"}})), false));
    cBCStation expected;
    expected.UpdatePositionFromAlphanumericGrid(QStringLiteral("TQ33607090"));
    // Makes sure the grid reference was converted. Otherwise two unset positions could agree and
    // the comparison would prove nothing.
    QVERIFY(expected.Latitude() > 51);
    QCOMPARE(m_Stations->Item(1).Latitude(), expected.Latitude());
    QCOMPARE(m_Stations->Item(1).Longitude(), expected.Longitude());
    // No latitude warning; the pattern file is not beside the edited file.
    QCOMPARE(services.Errors,
             QStringList{IMainServices::RecordMessageText(0, QStringLiteral("Invalid pattern file 'UKPAT'"),
                                                          QStringLiteral("CRYSTAL PALACE"), 474)});
}

QTEST_GUILESS_MAIN(TestUkpm)
#include "tst_ukpm.moc"
