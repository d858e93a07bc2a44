/*
 * Checks the search for duplicate station records, the marking of duplicates for deletion and the
 * copying of group sizes. Small hand-built collections pin down single matching rules, while large
 * random ones compare FindDuplicates with a plain loop over ordered pairs and cDuplicatePairs with
 * CheckDuplicate. Results are read back as text through Lists, where "ID:1=2;3" means that record
 * 1 lists records 2 and 3. The lists live in the records themselves, so a search writes them and a
 * later marking step in the same test reads them.
 */
#include "DuplicateFixture.h"
#include "RecordingAssignmentList.h"
#include "TestSupport.h"

#include "analysis/cDuplicatePairs.h"
#include "analysis/cFrequencyGrid.h"
#include "analysis/mDuplicates.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"

#include <QTemporaryDir>
#include <QtMath>
#include <QtTest>

#include <cmath>

using namespace DuplicateFixture;
using mDuplicates::DuplicateCriteria;
using mDuplicates::DuplicateScope;

namespace {

// The lists of the plain loop over every ordered pair, for comparison.
QString PlainLoopLists(cBCStations& stations, DuplicateScope scope, const DuplicateCriteria& criteria) {
    // The result is dropped, so the call counts for what it leaves in the record. It runs over the
    // whole collection first because a record can be compared as b before the outer loop reaches
    // it as a.
    for (cBCStation& s : stations)
        s.TotalERP();
    for (cBCStation& a : stations) {
        // Clearing comes before the suppressed check, so that a suppressed record ends with an
        // empty list and not with an earlier one.
        a.DuplicateReferences().Clear();
        if (scope == DuplicateScope::ExcludingSuppressed && a.AssignmentStatus() == basSuppressed) continue;
        for (cBCStation& b : stations) {
            if (scope == DuplicateScope::ExcludingSuppressed && b.AssignmentStatus() == basSuppressed)
                continue;
            // Keys identify the record itself. Without this line a record at distance 0 from
            // itself would be tested as its own duplicate.
            if (a.Key() == b.Key()) continue;
            if (!KeyIndexNumber(b.Key())) continue; // never listed
            // Compared as float, where neighbouring values near 98 lie about 0.0000076 apart: 98.1
            // and 98.100001 become the same float, 98.1 and 98.10001 do not.
            if (scope != DuplicateScope::Sites && float(a.Frequency()) != float(b.Frequency())) continue;
            // The return value is not needed here: on a match CheckDuplicate also appends b's
            // number to a's list, which Lists then prints.
            a.CheckDuplicate(b, criteria.IgnoreAssignmentID, criteria.ProximityCode);
        }
    }
    return Lists(stations);
}

} // namespace

// Qt Test runs the private slots in order of declaration and calls a slot once for each row that
// its _data partner adds. A failing check returns from the slot at once, so the steps after it in
// that row do not run.
class tst_duplicates : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    void findPair_data();
    void findPair();
    void ge84LimitIsAsymmetric();
    void excludingSuppressed();
    void oneRecord();
    void gridEqualsPlainLoop_data();
    void gridEqualsPlainLoop();
    void pairFilterEqualsDuplicateTest_data();
    void pairFilterEqualsDuplicateTest();
    void pairFilterAcceptsAtTheLimit_data();
    void pairFilterAcceptsAtTheLimit();
    void mark_data();
    void mark();
    void keyWithoutNumberIsNeverListed();
    void copyGroupSize();
    void mergedListsCannotReachOtherRecords();
};

// Each row describes the second record against a first one at 98.1 and distance 0. Distances are
// in metres.
void tst_duplicates::findPair_data() {
    QTest::addColumn<double>("frequencyB");
    QTest::addColumn<double>("distance");
    QTest::addColumn<QString>("idA");
    QTest::addColumn<QString>("idB");
    QTest::addColumn<bool>("ignoreID");
    QTest::addColumn<int>("scope");
    QTest::addColumn<bool>("duplicate");
    // The scope travels through the table as an int and is cast back to DuplicateScope in
    // findPair.
    const int all = int(DuplicateScope::IncludingSuppressed);
    const int sites = int(DuplicateScope::Sites);
    // Both values round to the same float, so the pair matches although the doubles differ.
    QTest::newRow("float equal") << 98.100001 << 0.0 << "A1"
                                 << "A1" << false << all << true;
    QTest::newRow("float differs") << 98.10001 << 0.0 << "A1"
                                   << "A1" << false << all << false;
    QTest::newRow("other frequency") << 98.2 << 0.0 << "A1"
                                     << "A1" << false << all << false;
    // Same pair of frequencies as the row before. The site scope leaves frequency out, so the
    // result turns from no match to match.
    QTest::newRow("sites ignore frequency") << 98.2 << 0.0 << "A1"
                                            << "A1" << false << sites << true;
    // IDs are compared without regard to case and outer blanks, so "A1" equals "a1 ".
    QTest::newRow("ids differ in case and blank") << 98.1 << 500.0 << "A1"
                                                  << "a1 " << false << all << true;
    QTest::newRow("ids differ") << 98.1 << 500.0 << "A1"
                                << "B7" << false << all << false;
    QTest::newRow("ids differ, ignored") << 98.1 << 500.0 << "A1"
                                         << "B7" << true << all << true;
    // A blank ID does not contradict any other, so a pair is refused on its IDs when both are
    // filled in and differ.
    QTest::newRow("one id blank") << 98.1 << 500.0 << "A1"
                                  << "" << false << all << true;
    // Same frequency and same ID, but 10100 m exceeds the 10 km that code -4 stands for.
    QTest::newRow("beyond 10 km") << 98.1 << 10100.0 << "A1"
                                  << "A1" << false << all << false;
}

void tst_duplicates::findPair() {
    QFETCH(double, frequencyB);
    QFETCH(double, distance);
    QFETCH(QString, idA);
    QFETCH(QString, idB);
    QFETCH(bool, ignoreID);
    QFETCH(int, scope);
    QFETCH(bool, duplicate);
    cBCStations stations;
    // The first record stays at distance 0 and 98.1 in every row; what varies besides the second
    // record is its ID, the scope and the ID option.
    Add(stations, 1, 0, 98.1).setAssignmentID(idA);
    Add(stations, 2, distance, frequencyB).setAssignmentID(idB);
    RecordingAssignmentList list(stations);
    const qint32 found =
        mDuplicates::FindDuplicates(stations, list, DuplicateScope(scope), DuplicateCriteria{ignoreID, -4});
    // Found from both sides, so the pair counts twice.
    QCOMPARE(found, duplicate ? 2 : 0);
    QCOMPARE(Lists(stations), duplicate ? QStringLiteral("ID:1=2 ID:2=1") : QStringLiteral("ID:1= ID:2="));
    QCOMPARE(list.Status, QStringLiteral("Found %1 duplicate references").arg(found));
    // Both rows are refreshed whether or not the pair matched, since a list that became empty has
    // to be redrawn too.
    QCOMPARE(list.Refreshed, QStringList({"ID:1", "ID:2"}));
}

// With code -999 the allowed distance depends on which record asks. At 10000 m the record with 10
// lists the one with -3, but not the other way round, so one reference is found where a symmetric
// limit would give two or none.
void tst_duplicates::ge84LimitIsAsymmetric() {
    // Powers given by plane only: the limit reads the derived total.
    cBCStations stations;
    Add(stations, 1, 0).setERPH(10);
    Add(stations, 2, 10000).setERPH(-3);
    RecordingAssignmentList list(stations);
    QCOMPARE(mDuplicates::FindDuplicates(stations, list, DuplicateScope::IncludingSuppressed,
                                         DuplicateCriteria{true, -999}),
             1);
    QCOMPARE(Lists(stations), QStringLiteral("ID:1=2 ID:2="));
}

// The same collection is searched twice with different scopes. The second result holds no number
// twice, which shows that a search replaces the lists and does not add to them. Record 3 comes
// from another source and still matches.
void tst_duplicates::excludingSuppressed() {
    cBCStations stations;
    Add(stations, 1);
    Add(stations, 2, 100, 98.5, sdsSBS, basSuppressed);
    Add(stations, 3, 200, 98.5, sdsBRIFIC);
    RecordingAssignmentList list(stations);
    mDuplicates::FindDuplicates(stations, list, DuplicateScope::ExcludingSuppressed, DuplicateCriteria{});
    // The suppressed record 2 neither appears in a list nor gets one of its own.
    QCOMPARE(Lists(stations), QStringLiteral("ID:1=3 ID:2= ID:3=1"));
    mDuplicates::FindDuplicates(stations, list, DuplicateScope::IncludingSuppressed, DuplicateCriteria{});
    QCOMPARE(Lists(stations), QStringLiteral("ID:1=2;3 ID:2=1;3 ID:3=1;2"));
}

void tst_duplicates::oneRecord() {
    cBCStations stations;
    // A leftover reference to 7. With a single record there is no pair to compare, yet the old
    // list must still be emptied.
    Add(stations, 1).DuplicateReferences().AddID(7);
    RecordingAssignmentList list(stations);
    mDuplicates::FindDuplicates(stations, list, DuplicateScope::Sites, DuplicateCriteria{});
    QCOMPARE(Lists(stations), QStringLiteral("ID:1="));
    QCOMPARE(list.Status, QStringLiteral("Found 0 duplicate references"));
}

// The rows cover the three scopes, several proximity codes and both ID settings. The rows with
// 2000 records and code -4 share the seed 1996, so they differ by the scope, lost positions or odd
// keys and not by the random draw.
void tst_duplicates::gridEqualsPlainLoop_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("scope");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("ignoreID");
    QTest::addColumn<bool>("lost");    // every 40th record without a position
    QTest::addColumn<bool>("oddKeys"); // every 9th key without a number, one out of range
    QTest::newRow("2000, 10 km") << 2000 << int(DuplicateScope::IncludingSuppressed) << -4 << false << false
                                 << false;
    QTest::newRow("3000, GE84, no suppressed")
        << 3000 << int(DuplicateScope::ExcludingSuppressed) << -999 << true << false << false;
    QTest::newRow("4000, GE06") << 4000 << int(DuplicateScope::IncludingSuppressed) << -9999 << false << false
                                << false;
    QTest::newRow("5000, sites, 1 km") << 5000 << int(DuplicateScope::Sites) << -3 << true << false << false;
    QTest::newRow("2000, 10 km, lost positions")
        << 2000 << int(DuplicateScope::ExcludingSuppressed) << -4 << false << true << false;
    QTest::newRow("2000, sites, lost positions")
        << 2000 << int(DuplicateScope::Sites) << -2 << true << true << false;
    QTest::newRow("2000, 10 km, odd keys")
        << 2000 << int(DuplicateScope::IncludingSuppressed) << -4 << false << false << true;
    QTest::newRow("2000, sites, odd keys, lost positions")
        << 2000 << int(DuplicateScope::Sites) << -3 << false << true << true;
}

void tst_duplicates::gridEqualsPlainLoop() {
    QFETCH(int, count);
    QFETCH(int, scope);
    QFETCH(int, code);
    QFETCH(bool, ignoreID);
    QFETCH(bool, lost);
    QFETCH(bool, oddKeys);
    cBCStations stations;
    // With odd keys, record 5 gets a number too large for 32 bits, and records 4, 13, 22 and so on
    // get keys such as "ID:x4". Since 5 % 9 is 5, the two cases do not overlap.
    const auto key = [&](int i) {
        if (oddKeys && i == 5) return QStringLiteral("ID:99999999999");
        if (oddKeys && i % 9 == 4) return QStringLiteral("ID:x%1").arg(i);
        return QStringLiteral("ID:%1").arg(i);
    };
    // The seed depends on the row alone, so a failure can be repeated. A negative sum wraps round
    // as unsigned: 4000 - 9999 gives 4294961297.
    FillRandom(stations, count, quint32(count + code), key);
    if (lost) {
        int i = 0;
        // Takes the records at positions 3, 43, 83 and so on, counted from 0. Comparisons with NaN
        // are false, so a distance test written the wrong way round would show up here.
        for (cBCStation& s : stations)
            if (i++ % 40 == 3) s.setLatitude(qQNaN());
    }
    const DuplicateCriteria criteria{ignoreID, code};
    // Kept as text before FindDuplicates runs, because both searches write into the same lists of
    // the same records.
    const QString expected = PlainLoopLists(stations, DuplicateScope(scope), criteria);
    // A list of n numbers holds n - 1 semicolons, so lists with a single entry do not count. For
    // 2000 records more than 200 separators are required.
    QVERIFY(expected.count(u';') > count / 10); // the lists are not trivially empty
    RecordingAssignmentList list(stations);
    mDuplicates::FindDuplicates(stations, list, DuplicateScope(scope), criteria);
    QCOMPARE(Lists(stations), expected);
}

void tst_duplicates::pairFilterEqualsDuplicateTest_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("ignoreID");
    QTest::newRow("10 km") << -4 << false;
    QTest::newRow("1 km, IDs ignored") << -3 << true;
    QTest::newRow("GE84") << -999 << false;
    QTest::newRow("GE06") << -9999 << false;
}

// The compact filter agrees with the record's own test on every ordered pair
// of a random list: IDs differing in case, blanks and letters beyond ASCII
// (the Kelvin sign folds to k), two sources, unset powers, and positions
// that are not finite.
void tst_duplicates::pairFilterEqualsDuplicateTest() {
    QFETCH(int, code);
    QFETCH(bool, ignoreID);
    // The code is negative, so the seeds are positive and differ by row: 704 for -4, 10699 for
    // -9999.
    QRandomGenerator random(quint32(700 - code));
    const QStringList ids = {"A1", "a1 ", " A1", "B7", "", "  ", "\u00c41", "\u00e41", "k1", "\u212a1", "K1"};
    cBCStations stations;
    for (int i = 0; i < 300; ++i) {
        auto station = std::make_shared<cBCStation>();
        const bool lost = i % 50 == 7;
        // The area spans 0.3 degrees of latitude and 0.45 of longitude, roughly 33 by 31 km. That
        // is wider than the largest limit of 20 km, so near and far pairs both occur. Records 7,
        // 57, 107 and so on have no latitude.
        station->setLatitude(lost ? qQNaN() : 51 + random.bounded(0.3));
        station->setLongitude(-1 + random.bounded(0.45));
        station->setSource(random.bounded(2) ? sdsSBS : sdsBRIFIC);
        station->setAssignmentID(ids[random.bounded(int(ids.size()))]);
        // About one record in three keeps its power unset; the others get a value from -10 up to
        // 10.
        if (random.bounded(3) != 0) station->setERPH(random.bounded(20.0) - 10);
        stations.Add(std::move(station), QStringLiteral("ID:%1").arg(i));
    }
    // The position in this vector is the number by which the filter knows a record, so a and b
    // below index both.
    std::vector<cBCStation*> records;
    for (cBCStation& s : stations)
        records.push_back(&s);
    const cDuplicatePairs pairs(records, ignoreID, code);
    int accepted = 0;
    for (int a = 0; a < pairs.Count(); ++a)
        for (int b = 0; b < pairs.Count(); ++b) {
            // The loops include a == b: the filter does not leave out a record paired with itself,
            // and must agree with the record's own test there too.
            cBCStation& A = *records[std::size_t(a)];
            const bool expected = A.CheckDuplicate(*records[std::size_t(b)], ignoreID, code);
            QVERIFY2(pairs.Accepts(a, b) == expected, qPrintable(QStringLiteral("%1 %2").arg(a).arg(b)));
            if (expected) {
                // CheckDuplicate has just appended b's number to A's list, so the last entry must
                // be what the filter reports as Index(b). This ties positions in the vector to the
                // numbers in the lists.
                QCOMPARE(pairs.Index(b),
                         A.DuplicateReferences().GetItem(A.DuplicateReferences().Count() - 1).toInt());
                ++accepted;
            }
        }
    // Of the 90000 ordered pairs, more than 1000 and fewer than 81000 must match, so that
    // agreement on both answers is really exercised.
    QVERIFY(accepted > 1000 && accepted < 300 * 300 * 9 / 10); // neither trivial nor everything
}

// Places where the conversion from degrees to distance is awkward: longitudes running past 180,
// meridians close together near the pole, and negative latitudes.
void tst_duplicates::pairFilterAcceptsAtTheLimit_data() {
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::newRow("51N 1W") << 51.0 << -1.0;
    QTest::newRow("equator by the date line") << 0.0 << 179.9;
    QTest::newRow("near the pole") << 89.0 << 45.0;
    QTest::newRow("southern hemisphere") << -33.9 << 151.2;
}

// Along each of 36 bearings, the second record at the largest distance that
// the record's own test accepts with the 20 km limit (found by bisection):
// the filter accepts the pair, and the search finds it; one step further
// the filter refuses it.
void tst_duplicates::pairFilterAcceptsAtTheLimit() {
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    constexpr qint32 kGe06 = -9999; // 20 km
    for (int bearing = 0; bearing < 360; bearing += 10) {
        const QString where = QStringLiteral("bearing %1").arg(bearing);
        const double north = std::cos(qDegreesToRadians(double(bearing)));
        // Dividing by the cosine of the latitude makes a step cover about the same ground in each
        // direction. At 89 degrees the factor is about 57, so a step of 0.18 moves the longitude
        // by up to some 10 degrees.
        const double east =
            std::sin(qDegreesToRadians(double(bearing))) / std::cos(qDegreesToRadians(latitude));
        cBCStations stations;
        cBCStation& a = Add(stations, 1);
        a.setLatitude(latitude);
        a.setLongitude(longitude);
        cBCStation& b = Add(stations, 2);
        // The second record `step` degrees along the bearing.
        const auto place = [&](double step) {
            b.setLatitude(latitude + step * north);
            b.setLongitude(longitude + step * east);
        };
        // Moves b as a side effect, so after the bisection b stands at the last point tried, which
        // may be on either side of the limit.
        const auto ownTestAccepts = [&](double step) {
            place(step);
            return a.CheckDuplicate(b, false, kGe06);
        };
        double inside = 0, outside = 1; // 20 km is about 0.18 degrees
        // The bisection needs one accepted and one refused end. A step of 1 degree is about 111
        // km, far beyond the limit.
        QVERIFY(ownTestAccepts(inside) && !ownTestAccepts(outside));
        for (;;) {
            // Steps 0.5 and 0.25 are refused and 0.125 is accepted, which leaves 0.125 to 0.25 for
            // the next round.
            const double middle = inside + (outside - inside) / 2;
            // Ends the loop when no double lies between the two ends. They are then neighbours,
            // which is as close to the limit as a step can get.
            if (middle <= inside || middle >= outside) break;
            (ownTestAccepts(middle) ? inside : outside) = middle;
        }
        // Guards the bisection itself: the last point tried must lie within a thousandth of a
        // millimetre of 20 km, or the checks below would not be testing the limit.
        QVERIFY2(std::abs(a.ComputeSeparation(b) - 20000) < 1e-6, qPrintable(where));

        // The bisection may have ended on the refused side, so b is put back on the accepted one
        // before the filter is built.
        place(inside);
        const std::vector<cBCStation*> records{&a, &b};
        const cDuplicatePairs atLimit(records, false, kGe06);
        QVERIFY2(atLimit.Accepts(0, 1), qPrintable(where));
        // Round brackets matter: they give two elements of value 1, while braces would give the
        // elements 2 and 1.
        const std::vector<char> every(2, 1);
        const cDuplicatePairs::Matches found = atLimit.Search(every, every, true, [](int) {});
        // The match is reported by the number in b's key, 2, and not by its position 1 in the
        // vector.
        QVERIFY2(found.Of(0).size() == 1 && found.Of(0)[0] == 2, qPrintable(where));

        // One representable step further out. A new filter is built after the move, so that it
        // starts from the changed position.
        place(outside);
        const cDuplicatePairs beyond(records, false, kGe06);
        QVERIFY2(!beyond.Accepts(0, 1), qPrintable(where));
    }
}

// Marking walks the records in order. An unmarked record marks those it lists, a marked one no
// longer acts, and a record that has others marked on its behalf stays. In the chain, 1 marks 3,
// so 2 may not mark 1: that would leave only 2, which does not list 3.
void tst_duplicates::mark_data() {
    // Keys in collection order, each with its list; marks before the run.
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("lists");
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("status");
    QTest::newRow("pair") << QStringList{"ID:1", "ID:2"} << QStringList{"2", "1"} << "ID:2"
                          << "1 marked for delete";
    // Record 2 is marked by 1 and again by 3, so the status says 2 although one record is marked.
    // The status counts references acted on, not records.
    QTest::newRow("marked twice") << QStringList{"ID:1", "ID:2", "ID:3"} << QStringList{"2", "1;3", "2"}
                                  << "ID:2"
                                  << "2 marked for delete";
    // GE84 lists: A lists C only, B lists A only; A keeps C's transmitter.
    QTest::newRow("asymmetric chain")
        << QStringList{"ID:1", "ID:2", "ID:3"} << QStringList{"3", "1", ""} << "ID:3"
        << "1 marked for delete";
    // The reference 7 has to find the key "ID:007", so the lookup goes by the number in the key
    // and not by its text.
    QTest::newRow("key with zeros") << QStringList{"ID:1", "ID:007"} << QStringList{"7", "1"} << "ID:007"
                                    << "1 marked for delete";
    // Number 9 belongs to no record. It is skipped and counted, and the walk goes on to mark 2.
    QTest::newRow("missing record") << QStringList{"ID:1", "ID:2"} << QStringList{"9;2", ""} << "ID:2"
                                    << "1 marked for delete (1 references to missing records skipped)";
}

void tst_duplicates::mark() {
    QFETCH(QStringList, keys);
    QFETCH(QStringList, lists);
    QFETCH(QString, marked);
    QFETCH(QString, status);
    cBCStations stations;
    for (int i = 0; i < keys.size(); ++i) {
        auto s = std::make_shared<cBCStation>();
        s->DuplicateReferences().String2List(lists[i]);
        // An empty text is set through Clear, so that the record certainly starts without
        // references.
        if (lists[i].isEmpty()) s->DuplicateReferences().Clear();
        stations.Add(std::move(s), keys[i]);
    }
    RecordingAssignmentList list(stations);
    mDuplicates::MarkDuplicatesForDelete(stations, list);
    QStringList got;
    for (cBCStation& s : stations)
        if (s.Delete()) got << s.Key();
    QCOMPARE(got.join(u' '), marked);
    QCOMPARE(list.Status, status);
    // Each marked record is listed by a record that stays.
    for (cBCStation& s : stations) {
        // The rule that makes deletion harmless: whatever is removed still has a duplicate that
        // remains and refers to it.
        if (!s.Delete()) continue;
        bool kept = false;
        // The dereference needs a number in the marked key, which the keys in the table have. A
        // new row must keep to that.
        for (cBCStation& t : stations)
            kept = kept || (!t.Delete() && t.DuplicateReferences().ReferenceExists(*KeyIndexNumber(s.Key())));
        QVERIFY2(kept, qPrintable(s.Key()));
    }
}

// Record 0 lies 30 km away, and the clone shares the place and frequency of record 1 under a key
// without a number.
void tst_duplicates::keyWithoutNumberIsNeverListed() {
    cBCStations stations;
    Add(stations, 0, 30000);
    Add(stations, 1);
    std::shared_ptr<cBCStation> unnumbered = stations.Item(QStringLiteral("ID:1")).Clone();
    stations.Add(unnumbered, QStringLiteral("ID:x"));
    RecordingAssignmentList list(stations);
    mDuplicates::FindDuplicates(stations, list, DuplicateScope::IncludingSuppressed, DuplicateCriteria{});
    // The clone may list 1, but 1 cannot list the clone. If the missing number were taken for 0,
    // record 1 would list 0 and the distant record would be marked below.
    QCOMPARE(Lists(stations), QStringLiteral("ID:0= ID:1= ID:x=1"));
    mDuplicates::MarkDuplicatesForDelete(stations, list);
    QVERIFY(!stations.Item(QStringLiteral("ID:0")).Delete());
    QVERIFY(stations.Item(QStringLiteral("ID:1")).Delete());
    QVERIFY(!unnumbered->Delete());
}

// The copied value is the size of the group, the record itself included: an empty list gives 1,
// two references give 3. Reference 4 has no record in the collection and still counts. Unselected
// records keep their text and are not refreshed.
void tst_duplicates::copyGroupSize() {
    cBCStations stations;
    cBCStation& lone = Add(stations, 1);
    lone.setSelected(true);
    cBCStation& grouped = Add(stations, 2);
    grouped.setSelected(true);
    grouped.DuplicateReferences().AddID(3);
    grouped.DuplicateReferences().AddID(4);
    cBCStation& unchecked = Add(stations, 3);
    unchecked.setAuxiliaryString(QStringLiteral("keep"));
    RecordingAssignmentList list(stations);
    QCOMPARE(mDuplicates::CopyDuplicateCountToAuxiliary(stations, list), 2);
    QCOMPARE(lone.AuxiliaryString(), QStringLiteral("1"));
    QCOMPARE(grouped.AuxiliaryString(), QStringLiteral("3"));
    QCOMPARE(unchecked.AuxiliaryString(), QStringLiteral("keep"));
    QCOMPARE(list.Status, QStringLiteral("2 records updated"));
    QCOMPARE(list.Refreshed, QStringList({"ID:1", "ID:2"}));
}

// Merging a file renumbers its records behind those already present, here from 0, 1, 2 to 3, 4, 5.
// References inside the file must move along, and those pointing outside it must go, or they could
// hit an unrelated record.
void tst_duplicates::mergedListsCannotReachOtherRecords() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("merge.txt"));
    {
        cBCStations source;
        Add(source, 0).DuplicateReferences().AddID(1);
        cBCStation& second = Add(source, 1, 50);
        second.DuplicateReferences().AddID(0);
        second.DuplicateReferences().AddID(8); // not in the file
        // The sign is part of the text and has to survive the renumbering: "-0" becomes "-3". As
        // an integer, -0 would lose it.
        second.setFrequencyPlanMasterRecord(QStringLiteral("-0"));
        second.setFrequencyPlanMasterCompatibility(QStringLiteral("Total ERP is too high"));
        Add(source, 2, 90).setFrequencyPlanMasterRecord(QStringLiteral("8"));
        QCOMPARE(source.SaveStations(file), 3);
    }
    const std::unique_ptr<cBCStations> stations = TestSupport::NumberedStations();
    // The existing records occupy the numbers 0 to 2, the same ones that the file uses.
    for (int i = 0; i < 3; ++i)
        Add(*stations, i, 5000.0 * (i + 1));
    QCOMPARE(stations->LoadStations(file, true), 3);
    // The reference 0 became 3 and 1 became 4, while 8 was dropped. The first three records gained
    // nothing.
    QCOMPARE(Lists(*stations), QStringLiteral("ID:0= ID:1= ID:2= ID:3=4 ID:4=3 ID:5="));
    QCOMPARE(stations->Item(QStringLiteral("ID:4")).FrequencyPlanMasterRecord(), QStringLiteral("-3"));
    QCOMPARE(stations->Item(QStringLiteral("ID:5")).FrequencyPlanMasterRecord(), QString());
    QCOMPARE(stations->Item(QStringLiteral("ID:5")).FrequencyPlanMasterCompatibility(), QString());

    RecordingAssignmentList list(*stations);
    mDuplicates::MarkDuplicatesForDelete(*stations, list);
    QStringList marked;
    for (cBCStation& s : *stations)
        if (s.Delete()) marked << s.Key();
    // Record 3 marks 4. With references left as they were in the file, one of the first three
    // records would have been marked instead.
    QCOMPARE(marked, QStringList{"ID:4"});
    TestSupport::ResetGlobals();
}

// Supplies main with a QCoreApplication, so no display is needed. The moc include that follows is
// required because the class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(tst_duplicates)
#include "tst_duplicates.moc"
