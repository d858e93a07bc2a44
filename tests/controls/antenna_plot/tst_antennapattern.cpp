/*
 * Checks the pattern's data side without any window: cleaning typed text, parsing it into points,
 * looking up and sorting losses, and writing them out as text. Where a test is table driven, a new
 * case is one more row in its data function and the test body stays as it is. Patterns are built
 * afresh inside each test, so no state passes from one to the next.
 */
#include "controls/antenna_plot/cAntennaPattern.h"

#include "TestSupport.h"

#include <QtTest>

using Point = cAntennaPattern::Point;
using Points = QList<Point>;
// Lets a list of points travel in a QVariant, which addColumn and QFETCH rely on. The macro
// specialises a Qt template, so it has to stay outside the unnamed namespace.
Q_DECLARE_METATYPE(Points)

namespace {

// A pattern given at 0, 10, ..., 350 with the loss angle / 10.
cAntennaPattern TenDegrees() {
    cAntennaPattern pattern;
    for (int angle = 0; angle < 360; angle += 10)
        pattern.AddElement(angle, angle / 10.0);
    return pattern;
}

cAntennaPattern Of(const Points& points) {
    cAntennaPattern pattern;
    pattern.setElements(points);
    return pattern;
}

} // namespace

// Qt Test runs initTestCase first and then the slots in order of declaration. A slot ending in
// _data fills the table for the slot of the same name, which then runs once per row.
class TestAntennaPattern : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }
    void filter_data();
    void filter();
    void parse_data();
    void parse();
    void getLoss_data();
    void getLoss();
    void sortKeepsEveryPointInAngleOrder();
    void valueText();
    void refusedAngles_data();
    void refusedAngles();
    void editTextRoundsHalvesAwayFromZero();
    void normaliseAndInvert();
    void referenceTakesDrawingAngles();
};

void TestAntennaPattern::filter_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("whole"); // nothing dropped
    QTest::newRow("two blanks") << "10  5"
                                << "10\t5" << true;
    QTest::newRow("nine blanks") << "10         5"
                                 << "10\t5" << true;
    QTest::newRow("one blank") << "10 5"
                               << "10\t5" << true;
    // The digits on both sides of a dropped letter join up, so 1a0 reads as 10.
    QTest::newRow("letters dropped") << "1a0\tx5.5"
                                     << "10\t5.5" << false;
    QTest::newRow("negative kept") << "-90\t-3"
                                   << "-90\t-3" << true;
    // Losing the CR does not count as a drop, so the text is still whole.
    QTest::newRow("CR LF to LF") << "0\t1\r\n10\t2"
                                 << "0\t1\n10\t2" << true;
    QTest::newRow("clean text unchanged") << "0\t0\n10\t3.5"
                                          << "0\t0\n10\t3.5" << true;
    QTest::newRow("exponent kept") << "0\t1e1"
                                   << "0\t1e1" << true;
    // The e of "Moved" goes although the e of 1e1 above stays: it is kept as part of a number, not
    // as a letter. The blank still turns into a TAB.
    QTest::newRow("words dropped") << "Moved words"
                                   << "\t" << false;
    QTest::newRow("a remark with a number") << "Mast 12 m"
                                            << "\t12\t" << false;
}

// The filter, and whether it keeps a text whole (a drop it does not is refused).
void TestAntennaPattern::filter() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(bool, whole);
    QCOMPARE(cAntennaPattern::FilterEditText(typed), kept);
    QCOMPARE(cAntennaPattern::KeepsWholeText(typed), whole);
}

// Where gives is false the points column is not compared, so an empty list there is only a filler.
void TestAntennaPattern::parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("gives");
    QTest::addColumn<Points>("points");
    QTest::newRow("one line keeps the old points") << "10\t3" << false << Points{};
    QTest::newRow("empty") << "" << false << Points{};
    QTest::newRow("two lines") << "10\t3\n20\t6" << true << Points{{10, 3}, {20, 6}};
    QTest::newRow("line order kept") << "20\t6\n10\t3" << true << Points{{20, 6}, {10, 3}};
    // A line needs a TAB to give a point, so "10" and the empty line are passed over. The third
    // field of "30 1 9" is ignored.
    QTest::newRow("short lines skipped") << "10\n20\t6\n\n30\t1\t9" << true << Points{{20, 6}, {30, 1}};
    QTest::newRow("empty field reads 0") << "\t4\n5\t" << true << Points{{0, 4}, {5, 0}};
    // Two lines are enough to be read, but with no point among them the result is no value rather
    // than an empty list.
    QTest::newRow("no line gives a point") << "10\n20" << false << Points{};
    // One bad angle costs only its own line; the points before and after it are still read.
    QTest::newRow("far angle skipped") << "0\t1\n99999999\t2\n10\t3" << true << Points{{0, 1}, {10, 3}};
}

void TestAntennaPattern::parse() {
    QFETCH(QString, text);
    QFETCH(bool, gives);
    QFETCH(Points, points);
    const std::optional<Points> parsed = cAntennaPattern::ParseEditText(text);
    QCOMPARE(parsed.has_value(), gives);
    if (gives) QCOMPARE(*parsed, points);
}

void TestAntennaPattern::getLoss_data() {
    QTest::addColumn<Points>("points");
    QTest::addColumn<bool>("interpolate");
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("loss");
    Points ten;
    for (int angle = 0; angle < 360; angle += 10)
        ten.append({double(angle), angle / 10.0});
    Points half;
    // Runs from -180 to 170 with losses 82 to 117, so angles above 170 are found only by wrapping
    // down.
    for (int angle = -180; angle < 180; angle += 10)
        half.append({double(angle), 100 + angle / 10.0});
    const Points pair{{0, 0}, {10, 10}};
    QTest::newRow("-10 wraps to 350") << ten << false << -10.0 << 35.0;
    // The last point is at 350. The lookup does not bridge the gap from 350 round to 0, so 355 has
    // no value even though interpolation is on.
    QTest::newRow("no wrap at 355") << ten << true << 355.0 << -9999.0;
    QTest::newRow("at a point") << ten << false << 120.0 << 12.0;
    // 200 - 360 = -160, where the loss is 100 - 16 = 84.
    QTest::newRow("200 wraps to -160") << half << false << 200.0 << 84.0;
    QTest::newRow("interpolated") << pair << true << 5.0 << 5.0;
    QTest::newRow("midpoint takes the lower") << pair << false << 5.0 << 0.0;
    QTest::newRow("past midpoint takes the upper") << pair << false << 5.1 << 10.0;
    QTest::newRow("below the first") << Points{{10, 1}, {20, 2}} << false << 5.0 << -9999.0;
    // A pattern of one point gives no value even at that point's own angle.
    QTest::newRow("one point") << Points{{0, 1}} << false << 0.0 << -9999.0;
    QTest::newRow("duplicate angles") << Points{{0, 1}, {0, 2}, {10, 3}} << true << 0.0 << -9999.0;
    // Between 10 and 20 the later duplicate counts: halfway from 3 to 5 is 4, where the earlier
    // loss of 2 would give 3.5.
    QTest::newRow("duplicate passed") << Points{{0, 1}, {10, 2}, {10, 3}, {20, 5}} << true << 15.0 << 4.0;
}

void TestAntennaPattern::getLoss() {
    QFETCH(Points, points);
    QFETCH(bool, interpolate);
    QFETCH(double, angle);
    QFETCH(double, loss);
    QCOMPARE(Of(points).GetLoss(angle, interpolate), loss);
}

void TestAntennaPattern::sortKeepsEveryPointInAngleOrder() {
    // Several sizes so that every gap sequence runs; duplicates keep their losses.
    for (int n : {2, 5, 36, 41, 150}) {
        Points points;
        // 37 shares no factor with the sizes used, so the angles are a shuffle of n different
        // values around 0. For n = 5 they are -2, 0, 2, -1, 1. The point appended afterwards
        // repeats the first angle and so makes the only duplicate.
        for (int i = 0; i < n; ++i)
            points.append({double((i * 37) % n - n / 2), double(i)});
        points.append({points.front().Angle, -1});
        cAntennaPattern pattern = Of(points);
        pattern.OrderElements();
        Points sorted = pattern.Elements();
        // The order has to be checked before the sort below, which would hide a wrong one.
        QVERIFY(std::is_sorted(sorted.begin(), sorted.end(),
                               [](const Point& a, const Point& b) { return a.Angle < b.Angle; }));
        // Points of equal angle may come out in either order, so both lists are sorted by angle
        // and then loss before they are compared.
        auto byBoth = [](const Point& a, const Point& b) {
            return a.Angle != b.Angle ? a.Angle < b.Angle : a.Loss < b.Loss;
        };
        std::sort(sorted.begin(), sorted.end(), byBoth);
        std::sort(points.begin(), points.end(), byBoth);
        QCOMPARE(sorted, points);
    }
}

void TestAntennaPattern::valueText() {
    QCOMPARE(cAntennaPattern().value(QStringLiteral(","), 0, false), QString());
    const QString text = TenDegrees().value(QStringLiteral(","), 0, false);
    QStringList expected;
    // Steps of ten degrees with loss angle / 10 give the values 0 to 35.
    for (int i = 0; i < 36; ++i)
        expected << QString::number(i);
    QCOMPARE(text, u'[' + expected.join(u',') + u']');
    // A gap at another angle is written as the no-value mark.
    const QString gap = Of({{0, 1.5}, {20, 2}}).value(QStringLiteral(";"), 1, false);
    QVERIFY(gap.startsWith(QStringLiteral("[1.5;1.5;2.0;-9999.0;")));
}

// Both ends of the range -360 to 720 are allowed. A refused angle makes AddElement return false
// and leaves the pattern empty.
void TestAntennaPattern::refusedAngles_data() {
    QTest::addColumn<double>("angle");
    QTest::addColumn<bool>("kept");
    QTest::newRow("-360") << -360.0 << true;
    QTest::newRow("720") << 720.0 << true;
    QTest::newRow("below -360") << -360.5 << false;
    QTest::newRow("beyond 720") << 1e12 << false;
    QTest::newRow("infinite") << qInf() << false;
    QTest::newRow("not a number") << qQNaN() << false;
}

void TestAntennaPattern::refusedAngles() {
    QFETCH(double, angle);
    QFETCH(bool, kept);
    cAntennaPattern pattern;
    QCOMPARE(pattern.AddElement(angle, 1), kept);
    QCOMPARE(pattern.NumberElements(), kept ? 1 : 0);
}

void TestAntennaPattern::editTextRoundsHalvesAwayFromZero() {
    // Angles are written without decimals and losses with the number asked for. 12.5 becomes 13,
    // where rounding halves to even would give 12, and -0.05 becomes -0.1.
    QCOMPARE(cAntennaPattern::EditText({{12.5, 3.45}, {-12.5, -0.05}}, 1),
             QStringLiteral("13\t3.5\n-13\t-0.1"));
    QCOMPARE(cAntennaPattern::EditText({{12.4, 3.46}}, 0), QStringLiteral("12\t3"));
    QCOMPARE(cAntennaPattern::EditText({}, 2), QString());
}

void TestAntennaPattern::normaliseAndInvert() {
    cAntennaPattern pattern = Of({{0, 4}, {10, 2.5}, {20, 7}});
    // Normalising subtracts the smallest loss, here 2.5, so 4 becomes 1.5 and 7 becomes 4.5.
    // Inverting then changes the sign of each loss and leaves the 0 in place.
    pattern.NormaliseElements();
    QCOMPARE(pattern.Elements(), (Points{{0, 1.5}, {10, 0}, {20, 4.5}}));
    pattern.InvertElements();
    QCOMPARE(pattern.Elements(), (Points{{0, -1.5}, {10, 0}, {20, -4.5}}));
}

void TestAntennaPattern::referenceTakesDrawingAngles() {
    cAntennaPattern pattern = Of({{0, 1}, {10, 2}});
    // With 1 the reference angle is the point's angle plus 30. With 0 the sum also changes sign,
    // so 10 becomes -40. The second copy replaces the first instead of adding to it.
    pattern.CopyElementsToReference(30, 1);
    QCOMPARE(pattern.Reference(), (Points{{30, 1}, {40, 2}}));
    pattern.CopyElementsToReference(30, 0);
    QCOMPARE(pattern.Reference(), (Points{{-30, 1}, {-40, 2}}));
    // A single point leaves the reference as it was.
    cAntennaPattern single = Of({{5, 5}});
    single.CopyElementsToReference(0, 1);
    QCOMPARE(single.NumberReference(), 0);
}

// Runs with a QCoreApplication alone, so tests added here cannot create widgets.
QTEST_GUILESS_MAIN(TestAntennaPattern)
#include "tst_antennapattern.moc"
