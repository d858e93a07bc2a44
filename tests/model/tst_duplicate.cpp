/*
 * Checks when one station counts as a duplicate of another, how the numbers of duplicates are kept
 * in a list, and how the distance behind the decision is computed. The stations come from Record
 * and, apart from the random positions and the pole, lie on the equator, where a difference in
 * longitude alone sets the distance. CheckDuplicate weighs distance and assignment identifiers,
 * and on a match it adds the other station's number to the caller's list. The remaining tests
 * exercise that list and its keyed collection directly.
 */
#include "StationTestPeer.h"
#include "TestSupport.h"
#include "model/cBCStation.h"
#include "model/cDuplicateItems.h"
#include "platform/AppError.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

// The duplicate test, the duplicate list and the chord separation. Distances
// are chords on a sphere of 6371000 m: two points on the equator a degrees
// apart are 2 R sin(a / 2) apart.

namespace {

constexpr double kRadius = 6371000;

// Longitude difference on the equator that gives a chord of `metres`.
double LongitudeForChord(double metres) {
    // Solves the chord formula for the angle and converts it to degrees: 10000 m gives about
    // 0.0899 degrees. The argument can't exceed the diameter of 12742000 m, or the arcsine has no
    // result.
    return 2 * std::asin(metres / (2 * kRadius)) * 180 / M_PI;
}

std::unique_ptr<cBCStation> Record(int index, double longitude, int source = sdsBRIFIC,
                                   const QString& assignmentId = QString()) {
    auto s = std::make_unique<cBCStation>();
    // The number after the colon is what CheckDuplicate later records, so index 42 is found again
    // as reference 42. The key is set through the test peer.
    cBCStationTestPeer::setKey(*s, QStringLiteral("ID:%1").arg(index));
    s->setFrequency(98);
    s->setLongitude(longitude);
    s->setSource(source);
    s->setAssignmentID(assignmentId);
    return s;
}

} // namespace

class TestDuplicate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    void separationIsChord() {
        auto a = Record(1, 0);
        auto b = Record(2, 1);
        QCOMPARE(a->ComputeSeparation(*a), 0.0);
        const double d = a->ComputeSeparation(*b);
        QVERIFY(std::fabs(d - 2 * kRadius * std::sin(0.5 * M_PI / 180)) < 1e-6);
        // The arc for one degree is about 111194.9 m, 1.4 m longer than the chord, so this
        // tolerance tells the two apart.
        QVERIFY(std::fabs(d - 111193.5) < 0.5);
    }

    // Coordinates are kept until a separation or duplicate test runs; then
    // they follow the new position.
    void coordinatesFollowPosition() {
        auto a = Record(1, 0);
        auto b = Record(2, 90);
        // Nothing has been computed yet, so the coordinate still has its initial 0. The separation
        // below fills in both stations, a on the x axis and b, at 90 degrees east, on the Y axis.
        QCOMPARE(a->x(), 0.0);
        a->ComputeSeparation(*b);
        QVERIFY(std::fabs(a->x() - kRadius) < 1e-6);
        QVERIFY(std::fabs(b->Y() - kRadius) < 1e-6);
        a->setLatitude(90);
        // The new latitude alone doesn't touch the stored coordinate; x still belongs to the old
        // position until the next separation is requested.
        QVERIFY(std::fabs(a->x() - kRadius) < 1e-6);
        const double d = a->ComputeSeparation(*b);
        // Pole and equator are a right angle apart, so the chord is the radius times the square
        // root of 2, about 9009955 m.
        QVERIFY(std::fabs(d - kRadius * std::sqrt(2.0)) < 1e-6);
        QVERIFY(std::fabs(a->Z() - kRadius) < 1e-6);
        // The argument is the sphere's radius, so the pole now lies at 1000 on the Z axis.
        a->ComputeCartesianCoordinates(1000);
        QVERIFY(std::fabs(a->Z() - 1000) < 1e-9);
    }

    // Cached coordinates give the same distances as coordinates computed
    // afresh for every pair.
    void cachedDistancesMatchFreshOnes() {
        // The fixed seed gives the same positions on each run, so a failure can be repeated.
        QRandomGenerator random(7);
        std::vector<std::unique_ptr<cBCStation>> records;
        for (int i = 0; i < 40; ++i) {
            auto s = Record(i, random.bounded(360.0) - 180);
            s->setLatitude(random.bounded(180.0) - 90);
            records.push_back(std::move(s));
        }
        // Covers the 1600 ordered pairs, including each station with itself. The stored
        // coordinates are reused across pairs, while the fresh stations have to compute theirs
        // every time.
        for (auto& a : records)
            for (auto& b : records) {
                const double cached = a->ComputeSeparation(*b);
                auto freshA = Record(0, a->Longitude());
                freshA->setLatitude(a->Latitude());
                auto freshB = Record(0, b->Longitude());
                freshB->setLatitude(b->Latitude());
                QCOMPARE(cached, freshA->ComputeSeparation(*freshB));
            }
        // This station's coordinates were already computed in the loop. If the change of latitude
        // didn't invalidate them, the old position would still decide the distance.
        records[3]->setLatitude(10);
        auto fresh = Record(0, records[3]->Longitude());
        fresh->setLatitude(10);
        auto other = Record(0, records[5]->Longitude());
        other->setLatitude(records[5]->Latitude());
        QCOMPARE(records[3]->ComputeSeparation(*records[5]), fresh->ComputeSeparation(*other));
    }

    // Codes -1 to -4 stand for 10 m, 100 m, 1 km and 10 km, that is 10 to the power of the negated
    // code. With -999 the limit depends on the total power: 15 km at 0 dBkW, 5 km at -0.1 dBkW or
    // without a total. With -9999 it is 20 km. Distances are chosen just inside or outside the
    // limit.
    void threshold_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("distance");
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("10 km inside") << -4 << 0.0 << 9999.0 << true;
        QTest::newRow("10 km outside") << -4 << 0.0 << 10001.0 << false;
        QTest::newRow("1 km outside") << -3 << 0.0 << 1001.0 << false;
        QTest::newRow("100 m inside") << -2 << 0.0 << 99.0 << true;
        QTest::newRow("10 m outside") << -1 << 0.0 << 10.5 << false;
        QTest::newRow("10 m inside") << -1 << 0.0 << 9.5 << true;
        QTest::newRow("GE84 0 dBkW inside 15 km") << -999 << 0.0 << 14999.0 << true;
        QTest::newRow("GE84 -0.1 dBkW outside 5 km") << -999 << -0.1 << 5001.0 << false;
        QTest::newRow("GE84 -0.1 dBkW inside 5 km") << -999 << -0.1 << 4999.0 << true;
        QTest::newRow("GE84 no total") << -999 << -9999.0 << 5001.0 << false;
        QTest::newRow("GE06 inside 20 km") << -9999 << -9999.0 << 19999.0 << true;
        QTest::newRow("GE06 outside 20 km") << -9999 << -9999.0 << 20001.0 << false;
    }
    void threshold() {
        QFETCH(int, code);
        QFETCH(double, total);
        QFETCH(double, distance);
        QFETCH(bool, duplicate);
        auto a = Record(1, 0);
        a->setTotalERP(total);
        a->setERPH(20); // not derived into the total: "GE84 no total" stays at 5 km
        auto b = Record(2, LongitudeForChord(distance));
        const qint32 places = code;
        QCOMPARE(a->CheckDuplicate(*b, false, places), duplicate);
        // The argument names a number to leave out; -1 matches no entry here, so the whole list is
        // returned. The match is entered on one side: a lists b, while b's own list stays empty.
        QCOMPARE(a->DuplicateReferences().ListToString(-1), duplicate ? QStringLiteral("2") : QString());
        QCOMPARE(b->DuplicateReferences().Count(), 0);
    }

    // Differing identifiers rule out a duplicate if both are filled in, the sources are the same
    // and the caller doesn't ask to ignore them. Otherwise the distance decides. Case and
    // surrounding blanks don't make identifiers different, and one made of blanks counts as empty.
    void identifierRules_data() {
        QTest::addColumn<int>("otherSource");
        QTest::addColumn<QString>("mine");
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<bool>("ignore");
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("same id, case and blanks") << int(sdsBRIFIC) << "A1"
                                                  << "a1 " << false << true;
        QTest::newRow("different ids") << int(sdsBRIFIC) << "A1"
                                       << "B2" << false << false;
        QTest::newRow("different ids ignored") << int(sdsBRIFIC) << "A1"
                                               << "B2" << true << true;
        QTest::newRow("one id empty") << int(sdsBRIFIC) << "A1"
                                      << "" << false << true;
        QTest::newRow("one id blank") << int(sdsBRIFIC) << "  "
                                      << "A1" << false << true;
        QTest::newRow("both empty") << int(sdsBRIFIC) << ""
                                    << "" << false << true;
        QTest::newRow("other source") << int(sdsSBS) << "A1"
                                      << "B2" << false << true;
    }
    void identifierRules() {
        QFETCH(int, otherSource);
        QFETCH(QString, mine);
        QFETCH(QString, theirs);
        QFETCH(bool, ignore);
        QFETCH(bool, duplicate);
        auto a = Record(1, 0, sdsBRIFIC, mine);
        // 0.001 degrees is about 111 m, well inside the 1 km of code -3, so the outcome depends on
        // the identifiers and sources alone.
        auto b = Record(42, 0.001, otherSource, theirs);
        const qint32 places = -3;
        QCOMPARE(a->CheckDuplicate(*b, ignore, places), duplicate);
        QCOMPARE(a->DuplicateReferences().ReferenceExists(42), duplicate);
    }

    void repeatedTestAddsTwice() {
        auto a = Record(1, 0);
        auto b = Record(7, 0);
        const qint32 places = -4;
        QVERIFY(a->CheckDuplicate(*b, false, places));
        QVERIFY(a->CheckDuplicate(*b, false, places));
        // The list doesn't filter repeats, so a caller that runs the test again for the same pair
        // gets the number twice unless it clears the list first.
        QCOMPARE(a->DuplicateReferences().ListToString(-1), QStringLiteral("7;7"));
        QCOMPARE(places, -4);
    }

    void listToString() {
        cDuplicateItem item;
        QCOMPARE(item.ListToString(-1), QString());
        item.AddID(12);
        item.AddID(15);
        item.AddID(12);
        QCOMPARE(item.Count(), 3);
        QCOMPARE(item.ListToString(-1), QStringLiteral("12;15;12"));
        // Leaving out a number removes every occurrence, here both 12s, whereas a number not in
        // the list changes nothing.
        QCOMPARE(item.ListToString(12), QStringLiteral("15"));
        QCOMPARE(item.ListToString(99), QStringLiteral("12;15;12"));
        // Positions count from 0, so with three entries index 3 is already past the end and
        // throws.
        QCOMPARE(item.GetItem(1).toInt(), 15);
        QVERIFY_THROWS_EXCEPTION(AppError, item.GetItem(3));
        item.Clear();
        QCOMPARE(item.Count(), 0);
    }

    // An empty piece or text that isn't a number becomes 0 and still takes a place in the list,
    // but an entirely empty text gives no entries. Halves round to the even neighbour: 2.5 to 2
    // and 3.5 to 4.
    void string2List_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("count");
        QTest::newRow("7;9") << "7;9"
                             << "7;9" << 2;
        QTest::newRow("empty piece") << "12;;15"
                                     << "12;0;15" << 3;
        QTest::newRow("empty text") << ""
                                    << "" << 0;
        QTest::newRow("halves to even") << "2.5;3.5"
                                        << "2;4" << 2;
        QTest::newRow("no number") << "x"
                                   << "0" << 1;
    }
    void string2List() {
        QFETCH(QString, text);
        QFETCH(QString, list);
        QFETCH(int, count);
        cDuplicateItem item;
        // Three entries are put in first, so the count shows that parsing replaces the old content
        // and doesn't append to it.
        item.AddID(1);
        item.AddID(2);
        item.AddID(3);
        item.String2List(text);
        QCOMPARE(item.ListToString(-1), list);
        QCOMPARE(item.Count(), count);
    }

    void duplicatePosition() {
        cDuplicateItem item;
        item.String2List(QStringLiteral("12;20;3"));
        // The result is the number of entries smaller than the argument, whatever their order: 12
        // and 3 lie below 15, which gives 2. An equal entry doesn't count, so 3 gives 0.
        QCOMPARE(item.ComputeDuplicatePosition(15), 2);
        QCOMPARE(item.ComputeDuplicatePosition(3), 0);
        QCOMPARE(item.ComputeDuplicatePosition(21.5), 3);
    }

    void duplicateItems() {
        cDuplicateItems items;
        auto first = std::make_shared<cDuplicateItem>();
        items.Add(first, QStringLiteral("A"));
        // Adding an item also stores the key in the item itself, and the lookup below ignores
        // case.
        QCOMPARE(first->Key(), QStringLiteral("A"));
        QVERIFY(items.InCollection(QStringLiteral("a")));
        try {
            items.Add(std::make_shared<cDuplicateItem>(), QString());
            // Reached if Add doesn't throw; it ends the test as failed.
            QFAIL("a blank key was accepted");
        } catch (const AppError& e) {
            QCOMPARE(e.Description(), QStringLiteral("Can't add the duplicate because the key is blank"));
        }
        // The rejected item must not have been left in the collection.
        QCOMPARE(items.Count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDuplicate)
#include "tst_duplicate.moc"
