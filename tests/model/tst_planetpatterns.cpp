/*
 * Checks how Planet antenna files are read into the horizontal and vertical patterns of a station,
 * each with 36 elements ten degrees apart. Most tests take a station from Marked, import a fixture
 * or a text saved by Write, and look at the elements: one that still holds 99 was not written. The
 * tables cover the turn by the azimuth, the choice of pattern by polarisation and the rules for
 * single lines. The last test also calls the parser directly on a text.
 */
#include "model/cBCStation.h"
#include "model/mPlanetPatterns.h"

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The fixtures in tests/data/adapters/planet are made by make_fixtures.py in
// that folder: every_degree.txt gives d / 10 at d degrees, ten_degrees.txt
// gives 100 + d / 10 at every tenth degree.
class TestPlanetPatterns : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void rotation_data();
    void rotation();
    void polarisationChoosesThePatterns_data();
    void polarisationChoosesThePatterns();
    void linesThatAreNoHorizontalData_data();
    void linesThatAreNoHorizontalData();
    void missingOrEmptyFileLeavesTheRecord();
    void countThatIsNoWholeNumberKeepsEarlierValues();

private:
    static QString Fixture(const char* name) {
        return TestSupport::DataPath(QStringLiteral("adapters/planet/") + QLatin1String(name));
    }
    QString Write(const QByteArray& content);
    // A record whose 36 elements of both patterns hold the marker 99.
    static std::unique_ptr<cBCStation> Marked();

    // Removes the folder and the files in it when the test object is destroyed.
    QTemporaryDir m_Dir;
    // Numbers the files, so that each call of Write gets a new name and no test reads another's
    // content.
    int m_Files = 0;
};

void TestPlanetPatterns::initTestCase() {
    TestSupport::InitTestEnvironment();
    QVERIFY(m_Dir.isValid());
}

QString TestPlanetPatterns::Write(const QByteArray& content) {
    const QString path = m_Dir.filePath(QStringLiteral("pattern%1.txt").arg(++m_Files));
    QFile file(path);
    // Opened without the Text flag, so that the line ends under test (CR LF, CR or LF) reach the
    // file unchanged on every platform. The file is closed when the function returns, before the
    // import opens it.
    if (file.open(QIODevice::WriteOnly)) file.write(content);
    return path;
}

std::unique_ptr<cBCStation> TestPlanetPatterns::Marked() {
    auto station = std::make_unique<cBCStation>();
    for (int i = 0; i < 36; ++i) {
        station->setHRPH(i, 99);
        station->setHRPV(i, 99);
    }
    return station;
}

void TestPlanetPatterns::rotation_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("azimuth");
    QTest::addColumn<QList<double>>("expected"); // HRPH 0-35; 99 = left as it was

    QList<double> unturned, quarter, fifteen, tens;
    // Element k takes the value the file gives at 10k degrees less the azimuth.
    for (int k = 0; k < 36; ++k) {
        unturned << k;                            // 10k degrees of the file
        // Adding 36 keeps the left side of % from going negative: element 0 gives 27, the value at
        // 270 degrees.
        quarter << double(((k + 36 - 9) % 36));   // 10k - 90 degrees of the file
        // 345 is 360 - 15. Element 0 gives 34.5, from 345 degrees, and element 2 gives 0.5, from 5
        // degrees.
        fifteen << ((10 * k + 345) % 360) / 10.0; // 10k - 15 degrees of the file
        tens << 100 + k;
    }
    QTest::newRow("azimuth 0") << "every_degree.txt" << 0.0 << unturned;
    // The unset marker must mean no turn; taken as an angle, -9999 would turn the pattern by 81
    // degrees.
    QTest::newRow("unset azimuth") << "every_degree.txt" << -9999.0 << unturned;
    QTest::newRow("azimuth 90") << "every_degree.txt" << 90.0 << quarter;
    QTest::newRow("azimuth 450") << "every_degree.txt" << 450.0 << quarter;
    QTest::newRow("azimuth 15") << "every_degree.txt" << 15.0 << fifteen;
    QTest::newRow("points every 10 degrees") << "ten_degrees.txt" << 0.0 << tens;
    // Points at multiples of ten move to 15, 25 and so on, where no element lies. Nothing is
    // written, yet the import still reports success.
    QTest::newRow("azimuth 15, points every 10 degrees")
        << "ten_degrees.txt" << 15.0 << QList<double>(36, 99);
    QTest::newRow("azimuth 15.5 rounds the angle down") << "ten_degrees.txt" << 15.5 << QList<double>(36, 99);
}

void TestPlanetPatterns::rotation() {
    QFETCH(QString, file);
    QFETCH(double, azimuth);
    QFETCH(QList<double>, expected);
    auto station = Marked();
    // The temporary byte array lives until the whole call has ended, so the pointer into it stays
    // valid while Fixture uses it.
    QVERIFY(station->ImportPlanetAntenna(Fixture(file.toLatin1().constData()), azimuth, bcpHorizontal));
    QList<double> actual;
    for (int i = 0; i < 36; ++i)
        actual << station->HRPH(i);
    QCOMPARE(actual, expected);
}

void TestPlanetPatterns::polarisationChoosesThePatterns_data() {
    QTest::addColumn<int>("polarisation");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");
    QTest::newRow("horizontal") << int(bcpHorizontal) << true << false;
    QTest::newRow("vertical") << int(bcpVertical) << false << true;
    QTest::newRow("mixed") << int(bcpMixed) << true << true;
    // Without a polarisation both patterns are filled, just as for mixed.
    QTest::newRow("none") << int(bcpNone) << true << true;
}

void TestPlanetPatterns::polarisationChoosesThePatterns() {
    QFETCH(int, polarisation);
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);
    auto station = Marked();
    QVERIFY(station->ImportPlanetAntenna(Fixture("ten_degrees.txt"), 90, polarisation));
    // The file's 0 degrees lands on element 9; unfilled patterns keep 99.
    QCOMPARE(station->HRPH(9), horizontal ? 100.0 : 99.0);
    QCOMPARE(station->HRPV(9), vertical ? 100.0 : 99.0);
    // Element 0 lies 90 degrees before the azimuth, so it takes the file's value at 270 degrees,
    // 100 + 27.
    QCOMPARE(station->HRPH(0), horizontal ? 127.0 : 99.0);
    QCOMPARE(station->HRPV(0), vertical ? 127.0 : 99.0);
}

void TestPlanetPatterns::linesThatAreNoHorizontalData_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("result");
    QTest::addColumn<double>("element0"); // HRPH(0) afterwards; 99 = untouched

    QTest::newRow("plain") << QByteArray("HORIZONTAL 2\r\n0 3.5\r\n") << true << 3.5;
    // Numbers that stand before a HORIZONTAL or VERTICAL line belong to no pattern and are passed
    // over.
    QTest::newRow("no horizontal keyword") << QByteArray("NAME X\r\n0 3.5\r\n") << false << 99.0;
    // The last count is 0, which makes the result false. The value 3.5 belongs to the vertical
    // part, which a horizontal import does not store.
    QTest::newRow("vertical data unused, its count decides")
        << QByteArray("HORIZONTAL 2\n10 1\nVERTICAL 0\n0 3.5\n") << false << 99.0;
    // Keywords match in either case, a lone CR ends a line, and a second horizontal part is read
    // like the first.
    QTest::newRow("horizontal again after vertical")
        << QByteArray("Vertical 4\r0 1\rHorizontal 3\r0 2\r") << true << 2.0;
    // A blank separates angle from value, a tab does not, so the line gives no point; the count of
    // 2 still makes the import succeed.
    QTest::newRow("tab between angle and value") << QByteArray("HORIZONTAL 2\r\n0\t3.5\r\n") << true << 99.0;
    // A line with some other keyword does not end the horizontal part.
    QTest::newRow("keyword with text") << QByteArray("HORIZONTAL 2\r\nGAIN 10 dBd\r\n0 4\r\n") << true << 4.0;
    // 360 degrees is the same element as 0, so 6 replaces 4.
    QTest::newRow("later line wins") << QByteArray("HORIZONTAL 2\r\n0 4\r\n360 6\r\n") << true << 6.0;
    // 0.5 rounds to 0, and a count of 0 gives false although the value 4 has been stored.
    QTest::newRow("count rounds halves to even") << QByteArray("HORIZONTAL 0.5\r\n0 4\r\n") << false << 4.0;
    QTest::newRow("blanks around the value") << QByteArray("HORIZONTAL 2\r\n0   -2.5  \r\n") << true << -2.5;
    // The line is split at its first blank, so a leading blank leaves no key.
    QTest::newRow("leading blank") << QByteArray("HORIZONTAL 2\r\n 0 -2.5\r\n") << true << 99.0;
}

void TestPlanetPatterns::linesThatAreNoHorizontalData() {
    QFETCH(QByteArray, content);
    QFETCH(bool, result);
    QFETCH(double, element0);
    auto station = Marked();
    // Result and stored values are checked apart, because a false result does not mean an
    // untouched record.
    QCOMPARE(station->ImportPlanetAntenna(Write(content), 0, bcpHorizontal), result);
    QCOMPARE(station->HRPH(0), element0);
}

void TestPlanetPatterns::missingOrEmptyFileLeavesTheRecord() {
    // The three paths are a file that does not exist, a file of zero length and an empty path.
    for (const QString& path : {m_Dir.filePath(QStringLiteral("none.txt")), Write(QByteArray()), QString()}) {
        auto station = Marked();
        QVERIFY(!station->ImportPlanetAntenna(path, 0, bcpMixed));
        for (int i = 0; i < 36; ++i) {
            QCOMPARE(station->HRPH(i), 99.0);
            QCOMPARE(station->HRPV(i), 99.0);
        }
    }
}

void TestPlanetPatterns::countThatIsNoWholeNumberKeepsEarlierValues() {
    auto station = Marked();
    // 1E300 fits no integer type, so reading stops at that line: the 4 read before it stays and
    // the 5 after it is never stored.
    QVERIFY(!station->ImportPlanetAntenna(Write("HORIZONTAL 2\r\n0 4\r\nHORIZONTAL 1E300\r\n10 5\r\n"), 0,
                                          bcpHorizontal));
    QCOMPARE(station->HRPH(0), 4.0);
    QCOMPARE(station->HRPH(1), 99.0);

    const mPlanetPatterns::PlanetPattern pattern =
        mPlanetPatterns::ParsePlanetText(u"Vertical 2\n5 -1\nHorizontal 3\n0 2\n");
    QCOMPARE(pattern.Vertical.size(), 1);
    QCOMPARE(pattern.Vertical.first().Attenuation, -1.0);
    QCOMPARE(pattern.Horizontal.size(), 1);
    // The number from the last keyword line, not the number of points read, which is one per part
    // here.
    QCOMPARE(pattern.LastCount, 3);
    QVERIFY(pattern.Complete);
}

QTEST_GUILESS_MAIN(TestPlanetPatterns)
#include "tst_planetpatterns.moc"
