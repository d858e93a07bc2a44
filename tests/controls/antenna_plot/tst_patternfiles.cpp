/*
 * Drives AntennaPlot's reading and writing of pattern files, along with the two field helpers of
 * mPatternFiles. The tests are table driven: a _data method adds the rows, and the slot of the
 * same name fetches one row and compares the outcome with it. Load tests use a new plot per row
 * and look at the points, the return value and the problem text together, because a failed load
 * can still leave points behind. Files written by the tests land in one temporary folder that the
 * rows share, so a name used again overwrites the earlier file.
 */
#include "controls/antenna_plot/AntennaPlot.h"
#include "controls/antenna_plot/mPatternFiles.h"

#include "TestSupport.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

using Point = cAntennaPattern::Point;
using Points = QList<Point>;
// Makes the list known to Qt's meta-type system, which the Points columns and QFETCH rely on.
Q_DECLARE_METATYPE(Points)

namespace {

// Value fields of the losses, each 10 bytes.
QByteArray Fields(const QList<double>& losses) {
    // The fields are joined without separators, so a loss is found again only by its position:
    // index n starts at byte 10 * n.
    QByteArray out;
    for (double loss : losses)
        out += mPatternFiles::ValueField(loss);
    return out;
}

// count losses, all 1 except the given ones.
QList<double> Losses(int count, const QList<QPair<int, double>>& set = {}) {
    QList<double> losses(count, 1.0);
    // The first number of a pair is the index of the sample, not its angle. In a file with 5
    // degree steps from 0, {4, 3} puts loss 3 at 20 degrees. The index must be below count, as the
    // list does not grow here.
    for (const auto& [k, loss] : set)
        losses[k] = loss;
    return losses;
}

QString Fixture(const char* name) {
    return TestSupport::DataPath(QStringLiteral("controls/") + QLatin1String(name));
}

} // namespace

// QtTest runs private slots as tests, so Write has to stay in the plain private section below
// them.
class TestPatternFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }
    void sampledFiles_data();
    void sampledFiles();
    void csvFiles_data();
    void csvFiles();
    void keywordFiles_data();
    void keywordFiles();
    void valueFieldsReadBackTheirNumber_data();
    void valueFieldsReadBackTheirNumber();
    void savedPatternLoadsBack_data();
    void savedPatternLoadsBack();
    void sphFieldsAndTitle();
    void saveFailureIsReported();
    void missingFileIsReported();

private:
    QString Write(const QString& name, const QByteArray& bytes);
    // Lives as long as the test object and is deleted with its contents at the end, so files of
    // earlier rows are still there for later ones.
    QTemporaryDir m_Dir;
};

// Truncate matters because rows reuse names such as a.sph: without it a 720 byte file could keep
// the tail of a longer predecessor, and the size decides how a file is read. A failed open or
// short write ends the whole run, not just the row.
QString TestPatternFiles::Write(const QString& name, const QByteArray& bytes) {
    const QString path = m_Dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    // The QFile is destroyed on return, which flushes and closes it, so the caller can load the
    // full content straight away.
    return path;
}

// The column count is the number of points expected after loading, and 0 marks a file that must be
// refused. The extension gives the plane, 1 for SPH and 0 for SPV, and the size in bytes tells
// which layout is used.
void TestPatternFiles::sampledFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");
    QTest::addColumn<qint32>("plane");
    QTest::addColumn<bool>("halfVertical");
    QTest::addColumn<Points>("among"); // points the pattern holds

    // 72 fields cover 0 to 355 degrees in steps of 5, with loss 0 at 0 degrees and loss 3 at index
    // 4, which is 20 degrees.
    const QByteArray sph = Fields(Losses(72, {{0, 0}, {4, 3}}));
    // The 73rd point is the closing one at 360 degrees, which repeats the loss of 0 degrees.
    QTest::newRow("SPH 720") << "a.sph" << sph << 73 << 1 << false
                             << Points{{0, 0}, {20, 3}, {360, 0}, {355, 1}};
    // Ten bytes of title after the samples add no point, and the extension matches in upper case
    // too.
    QTest::newRow("SPH 730") << "a.SPH" << sph + "Title     " << 73 << 1 << false << Points{{20, 3}};
    // 725 bytes fit neither 720 nor 730, so no point is read. The plane is still expected to be 1,
    // since the test checks it for refused files as well.
    QTest::newRow("SPH 725") << "a.sph" << sph + "12345" << 0 << 1 << false << Points{};
    // A field of -9999 gives no point: 71 samples remain, and the closing point at 360 makes 72.
    QTest::newRow("SPH without 355") << "a.sph" << Fields(Losses(72, {{71, -9999}})) << 72 << 1 << false
                                     << Points{{350, 1}, {360, 1}};
    // Without a value at 0 degrees there is nothing to repeat at 360, so only the 71 samples
    // remain.
    QTest::newRow("SPH without 0") << "a.sph" << Fields(Losses(72, {{0, -9999}})) << 71 << 1 << false
                                   << Points{{5, 1}, {355, 1}};
    // The samples start at -180, so index 36 is -180 + 36 * 5 = 0 degrees. The point at 180
    // repeats the one at -180, and the ten blanks are an empty title.
    QTest::newRow("SPV 730") << "a.spv" << Fields(Losses(72, {{36, 0}})) + QByteArray(10, ' ') << 73 << 0
                             << false << Points{{-180, 1}, {0, 0}, {175, 1}, {180, 1}};
    // 181 fields in 1 degree steps from -90. The blank first and last fields give no points, which
    // leaves -89 to 89, or 179 points.
    QTest::newRow("SPV 1810") << "a.spv"
                              << QByteArray(10, ' ') + Fields(Losses(179, {{89, 0}})) + QByteArray(10, ' ')
                              << 179 << 0 << true << Points{{-89, 1}, {0, 0}, {89, 1}};
    // 1830 bytes are a 10 byte head, 181 fields and a 10 byte title. The head shifts the samples
    // by one field, so index 90 lands on 0 degrees only if it is skipped.
    QTest::newRow("SPV 1830") << "a.spv"
                              << "987654    " + Fields(Losses(181, {{90, 0}})) + "Title     " << 181 << 0
                              << true << Points{{-90, 1}, {0, 0}, {90, 1}};
}

void TestPatternFiles::sampledFiles() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    QFETCH(qint32, plane);
    QFETCH(bool, halfVertical);
    QFETCH(Points, among);
    AntennaPlot plot;
    // Both settings start as the opposite of what the row expects, so a match afterwards shows
    // that loading set them and not that they were defaults.
    plot.setPlane(plane == 1 ? 0 : 1);
    plot.setShowHalfVertical(!halfVertical);
    QString problem;
    const bool read = plot.LoadFile(Write(name, bytes), &problem);
    QCOMPARE(read, count > 0);
    QCOMPARE(problem.isEmpty(), count > 0);
    QCOMPARE(plot.NumberElements(), count);
    QCOMPARE(plot.Plane(), plane);
    // A refused file has no points to look at, and its half vertical setting is left unchecked.
    if (count == 0) return;
    QCOMPARE(plot.ShowHalfVertical(), halfVertical);
    const Points points = plot.Pattern().Elements();
    QVERIFY(std::is_sorted(points.begin(), points.end(),
                           [](const Point& a, const Point& b) { return a.Angle < b.Angle; }));
    for (const Point& p : among)
        QVERIFY2(points.contains(p), qPrintable(QString::number(p.Angle)));
    for (const Point& p : points)
        QVERIFY(p.Loss != cAntennaPattern::NoValue);
}

// A false in complete goes with the points of the lines before the bad one: they stay in the
// pattern. The problem column holds only the start of the expected message.
void TestPatternFiles::csvFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<Points>("points");
    QTest::addColumn<QString>("problem");
    QTest::newRow("with and without blanks")
        << TestSupport::ReadBytes(Fixture("blanks.csv")) << true << Points{{0, 1}, {10, 3}} << "";
    QTest::newRow("blank line stops")
        << TestSupport::ReadBytes(Fixture("blank_line.csv")) << false << Points{{0, 1}} << "Line 2 is empty";
    // The third line is valid but is not read, as reading ends at the first bad line.
    QTest::newRow("line without comma stops") << QByteArray("20, 1\r\n10 3\r\n0, 2") << false
                                              << Points{{20, 1}} << "Line 2 is not an angle and a loss";
    // 1e300 is a well formed number, yet it is refused as an angle in the same way as a line
    // without a comma.
    QTest::newRow("far angle stops") << QByteArray("0, 1\r\n1e300, 2\r\n10, 3") << false << Points{{0, 1}}
                                     << "Line 2 is not";
    // A loss of -9999 is passed over without ending the read, and the points come out sorted by
    // angle although the file runs downwards.
    QTest::newRow("no value skipped")
        << QByteArray("20, 2\r\n10, -9999\r\n0, 1") << true << Points{{0, 1}, {20, 2}} << "";
    // The line end after the last line does not count as an empty line, so the load is complete.
    QTest::newRow("one line end at the end")
        << QByteArray("0, 1\r\n10, 2\r\n") << true << Points{{0, 1}, {10, 2}} << "";
}

void TestPatternFiles::csvFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, complete);
    QFETCH(Points, points);
    QFETCH(QString, problem);
    AntennaPlot plot;
    QString said;
    QCOMPARE(plot.LoadFile(Write(QStringLiteral("p.csv"), bytes), &said), complete);
    QCOMPARE(plot.Pattern().Elements(), points);
    QCOMPARE(said.isEmpty(), problem.isEmpty());
    if (!problem.isEmpty()) QVERIFY2(said.startsWith(problem), qPrintable(said));
}

// The plane column is set on the plot before the import and picks the section, which is why one
// file appears with different points.
void TestPatternFiles::keywordFiles_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<qint32>("plane");
    QTest::addColumn<bool>("result");
    QTest::addColumn<Points>("points");
    const Points horizontal{{0, 0}, {90, 3.5}, {180, 10}, {270, 3.5}};
    QTest::newRow("horizontal section") << "keyword_both.txt" << 1 << true << horizontal;
    QTest::newRow("vertical section")
        << "keyword_both.txt" << 0 << true << Points{{-90, 20}, {0, 0}, {90, 20}};
    QTest::newRow("tabs and lower case")
        << "keyword_tabs.txt" << 1 << true << Points{{0, 0}, {90, 3}, {180, 12}, {270, 3}};
    QTest::newRow("later empty section")
        << "keyword_no_vertical.txt" << 1 << true << Points{{0, 0}, {90, 3}, {180, 10}, {270, 3}};
    QTest::newRow("empty matching section") << "keyword_no_vertical.txt" << 0 << false << Points{};
    // The result is false, but the two points are still expected in the pattern.
    QTest::newRow("count no whole number")
        << "keyword_bad_count.txt" << 1 << false << Points{{0, 0}, {10, 1}};
    QTest::newRow("no value is no point") << "keyword_no_value.txt" << 1 << true << Points{{0, 0}, {180, 10}};
}

void TestPatternFiles::keywordFiles() {
    QFETCH(QString, file);
    QFETCH(qint32, plane);
    QFETCH(bool, result);
    QFETCH(Points, points);
    AntennaPlot plot;
    // The plane has to be set before the import, since it selects the section to read.
    plot.setPlane(plane);
    plot.setShowEditList(true);
    plot.setLossDecimalPlaces(1); // the shown list is parsed back with its decimals
    plot.setTitle(QStringLiteral("before"));
    QString problem;
    QCOMPARE(plot.ImportPlanetAntenna(Fixture(file.toLatin1().constData()), &problem), result);
    QCOMPARE(plot.Pattern().Elements(), points);
    QCOMPARE(problem.isEmpty(), result);
    // Only a successful import replaces the title, by the file name without folder and extension.
    QCOMPARE(plot.Title(), result ? QFileInfo(file).completeBaseName() : QStringLiteral("before"));
    // Lines are separated, not ended, by a newline, so four points give three of them.
    if (result) QCOMPARE(plot.EditList()->toPlainText().count(u'\n'), points.size() - 1);
}

void TestPatternFiles::valueFieldsReadBackTheirNumber_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<double>("read");
    QTest::newRow("short") << 3.5 << QByteArray("3.5       ") << 3.5;
    QTest::newRow("no value") << -9999.0 << QByteArray("-9999     ") << -9999.0;
    // Eight decimals fill the 10 bytes, so the number is rounded and reads back as 0.12345679, not
    // as the value given.
    QTest::newRow("many decimals") << 0.123456789012345 << QByteArray("0.12345679") << 0.12345679;
    QTest::newRow("small") << -1.5e-20 << QByteArray("-1.5E-20  ") << -1.5e-20;
    QTest::newRow("large") << 123456789012.5 << QByteArray("1.2346E+11") << 1.2346e11;
    // The exponent takes five characters here instead of four, which leaves three decimals where
    // the row above keeps four.
    QTest::newRow("tiny and long") << 1.23456789e-100 << QByteArray("1.235E-100") << 1.235e-100;
}

void TestPatternFiles::valueFieldsReadBackTheirNumber() {
    QFETCH(double, value);
    QFETCH(QByteArray, field);
    QFETCH(double, read);
    QCOMPARE(mPatternFiles::ValueField(value), field);
    // Reads the expected field, not the output of the line above, so the two helpers are tested
    // independently.
    QCOMPARE(mPatternFiles::FieldValue(field), read);
}

void TestPatternFiles::savedPatternLoadsBack_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("halfVertical");
    QTest::addColumn<Points>("points");
    Points horizontal;
    // Stops at 350, because 360 is the same direction as 0. The vertical list below stops before
    // 180 for the same reason, while the half one includes both of its ends.
    for (int angle = 0; angle < 360; angle += 10)
        horizontal.append({double(angle), angle / 10.0 + 0.25});
    Points vertical;
    // Sevenths, like the ninths below, have no finite decimal form, so the 10 byte fields have to
    // round them.
    for (int angle = -180; angle < 180; angle += 10)
        vertical.append({double(angle), qAbs(angle) / 7.0});
    Points half;
    for (int angle = -90; angle <= 90; angle += 10)
        half.append({double(angle), 20 - qAbs(angle) / 9.0});
    QTest::newRow("SPH") << "p.sph" << false << horizontal;
    QTest::newRow("SPV") << "p.spv" << false << vertical;
    QTest::newRow("SPV half") << "p.spv" << true << half;
    QTest::newRow("CSV") << "p.pat" << false << Points{{-12.5, 0.1}, {0, 1.0 / 3}, {7, -2}};
}

void TestPatternFiles::savedPatternLoadsBack() {
    QFETCH(QString, name);
    QFETCH(bool, halfVertical);
    QFETCH(Points, points);
    AntennaPlot saved;
    saved.setShowHalfVertical(halfVertical);
    for (const Point& p : points)
        saved.AddElement(p.Angle, p.Loss);
    const QString path = m_Dir.filePath(name);
    QString problem;
    QVERIFY2(saved.SaveFile(path, &problem), qPrintable(problem));
    // A save file of another extension is read as CSV.
    const QString readable = name.endsWith(QLatin1String(".pat")) ? path + QStringLiteral(".csv") : path;
    // QFile::copy does not overwrite, which works here because a single row makes this name.
    if (readable != path) QVERIFY(QFile::copy(path, readable));
    AntennaPlot loaded;
    QVERIFY2(loaded.LoadFile(readable, &problem), qPrintable(problem));
    QCOMPARE(loaded.ShowHalfVertical(), halfVertical);
    for (const Point& p : loaded.Pattern().Elements())
        QVERIFY(p.Loss != cAntennaPattern::NoValue);
    // Compares only the angles that were put in, as the sampled formats also hold angles between
    // them. The tolerance covers the rounding to 10 bytes: 180 / 7 in eight digits is 25.714286,
    // off by about 3e-7.
    for (const Point& p : points)
        QVERIFY2(qAbs(loaded.GetLoss(p.Angle) - p.Loss) < 1e-6, qPrintable(QString::number(p.Angle)));
}

void TestPatternFiles::sphFieldsAndTitle() {
    AntennaPlot plot;
    // 36 points in steps of 10, while the file has a field every 5 degrees, so every second field
    // lies between two points.
    for (int angle = 0; angle < 360; angle += 10)
        plot.AddElement(angle, angle / 10.0);
    plot.setTitle(QStringLiteral("abc"));
    const QString path = m_Dir.filePath(QStringLiteral("t.sph"));
    QVERIFY(plot.SaveFile(path));
    const QByteArray bytes = TestSupport::ReadBytes(path);
    // 72 samples and the title, 10 bytes each.
    QCOMPARE(bytes.size(), 730);
    QCOMPARE(bytes.mid(10, 10), QByteArray("0         "));  // 5 degrees: the midpoint takes the lower
    QCOMPARE(bytes.mid(710, 10), QByteArray("-9999     ")); // 355 degrees: no wrap
    QCOMPARE(bytes.right(10), QByteArray("abc       "));
    // An empty title still takes its 10 bytes, as blanks, so the half vertical file keeps its 1830
    // bytes.
    plot.setTitle(QString());
    plot.setShowHalfVertical(true);
    const QString spv = m_Dir.filePath(QStringLiteral("t.spv"));
    QVERIFY(plot.SaveFile(spv));
    const QByteArray half = TestSupport::ReadBytes(spv);
    QCOMPARE(half.size(), 1830);
    QVERIFY(half.startsWith("987654    "));
    QCOMPARE(half.right(10), QByteArray(10, ' '));
}

void TestPatternFiles::saveFailureIsReported() {
    AntennaPlot plot;
    plot.AddElement(0, 1);
    plot.AddElement(10, 2);
    QString problem;
    // The folders in this path do not exist, so the file cannot be created. The plot holds points,
    // so an empty pattern is not the cause.
    QVERIFY(!plot.SaveFile(m_Dir.filePath(QStringLiteral("no/such/folder/p.csv")), &problem));
    QVERIFY(!problem.isEmpty());
}

void TestPatternFiles::missingFileIsReported() {
    AntennaPlot plot;
    QString problem;
    QVERIFY(!plot.LoadFile(m_Dir.filePath(QStringLiteral("missing.sph")), &problem));
    QVERIFY(problem.contains(QStringLiteral("could not be opened")));
    QVERIFY(!plot.ImportPlanetAntenna(m_Dir.filePath(QStringLiteral("missing.txt")), &problem));
    // Both failed reads used the same plot, so this covers the two of them.
    QCOMPARE(plot.NumberElements(), 0);
}

// Supplies main with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestPatternFiles)
#include "tst_patternfiles.moc"
