/*
 * Checks the distances from one reference record to the others and the report of each record's
 * nearest site. Collection() turns short Site lists into station collections, and the recording
 * list captures refreshes, report and status. NearestSites is also compared with EveryPair, a
 * plain double loop that serves as the reference for both distances and ties. Positions in a
 * Nearest count from 1 in collection order, which differs from the number in a record's key.
 */
#include "RecordingAssignmentList.h"
#include "TestSupport.h"
#include "analysis/cPointIndex.h"
#include "analysis/mSeparation.h"
#include "model/cBCStations.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace mSeparation;

namespace {

// The index becomes the number in the key and need not follow the order of the list. Sites share
// source 1 unless a test says otherwise, which matters to searches among other sources.
struct Site {
    int index;
    QString name;
    double latitude;
    double longitude;
    int source = 1;
};

std::unique_ptr<cBCStations> Collection(const QList<Site>& sites) {
    auto stations = std::make_unique<cBCStations>();
    for (const Site& site : sites) {
        auto s = std::make_shared<cBCStation>();
        s->setSiteName(site.name);
        s->setLatitude(site.latitude);
        s->setLongitude(site.longitude);
        s->setSource(site.source);
        stations->Add(s, QStringLiteral("ID:") + QString::number(site.index));
    }
    return stations;
}

// The nearest records by measuring every ordered pair.
std::vector<Nearest> EveryPair(cBCStations& stations, bool otherSourcesOnly) {
    // For each record, tries every other one, skipping those of the same source when asked. The
    // strict comparison below keeps the earlier of two equally distant records, so the indexed
    // search must settle ties the same way.
    std::vector<cBCStation*> records;
    for (cBCStation& s : stations)
        records.push_back(&s);
    // A record without any candidate keeps the value-initialised entry.
    std::vector<Nearest> result(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        double best = 1e99;
        for (std::size_t j = 0; j < records.size(); ++j) {
            if (j == i || (otherSourcesOnly && records[j]->Source() == records[i]->Source())) continue;
            const double d = records[i]->ComputeSeparation(*records[j]);
            if (d < best) {
                best = d;
                // Positions count from 1, hence the added one.
                result[i] = {int(j) + 1, d};
            }
        }
    }
    return result;
}

} // namespace

class TestSeparation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    void updateDistances() {
        auto stations = Collection({{1, "A", 51, 0}, {2, "B", 51, 0.1}, {3, "C", 52, 0, 2}});
        stations->Item(3).setReferenceDistance(UnsetValue);
        // A hidden record receives a distance and is refreshed like the others, as the checks for
        // ID:4 show.
        auto hidden = std::make_shared<cBCStation>();
        hidden->setHidden(true);
        hidden->setLatitude(51);
        stations->Add(hidden, QStringLiteral("ID:4"));
        RecordingAssignmentList list(*stations);
        // Rows count from 0, so this makes ID:2 the reference.
        list.Highlight({1});
        list.CurrentRowValue = 1;

        QVERIFY(UpdateSeparationDistances(list, *stations));

        cBCStation& reference = stations->Item("ID:2");
        // The reference gets no distance to itself, not even 0.
        QCOMPARE(reference.ReferenceDistance(), UnsetValue);
        for (const char* key : {"ID:1", "ID:3", "ID:4"}) {
            cBCStation& other = stations->Item(QLatin1String(key));
            QCOMPARE(other.ReferenceDistance(), other.ComputeSeparation(reference));
        }
        // 0.1 degree of longitude at 51N is about 7 km.
        QVERIFY(qAbs(stations->Item("ID:1").ReferenceDistance() - 6998) < 2);
        // Running the command does not mark the reference as modified by anybody.
        QVERIFY(reference.LastModifiedBy().isEmpty());
        // The reference is refreshed first, the others follow in collection order.
        QCOMPARE(list.Refreshed, (QStringList{"ID:2", "ID:1", "ID:3", "ID:4"}));
        // The count includes the reference although its distance stays unset.
        QCOMPARE(list.Status, QStringLiteral("Updated 4 records"));
    }

    // The command needs exactly one highlighted row and also a valid current row; each case breaks
    // one of these conditions.
    void updateDistancesNeedsOneHighlightedRow_data() {
        QTest::addColumn<QList<int>>("highlighted");
        QTest::addColumn<int>("current");
        QTest::newRow("two highlighted") << QList<int>{0, 1} << 0;
        QTest::newRow("none highlighted") << QList<int>{} << 0;
        QTest::newRow("no current row") << QList<int>{0} << -1;
    }
    void updateDistancesNeedsOneHighlightedRow() {
        QFETCH(QList<int>, highlighted);
        QFETCH(int, current);
        auto stations = Collection({{1, "A", 51, 0}, {2, "B", 51, 0.1}});
        RecordingAssignmentList list(*stations);
        list.SetAllHighlighted(false);
        for (int row : highlighted)
            list.SetHighlighted(row, true);
        list.CurrentRowValue = current;

        QVERIFY(!UpdateSeparationDistances(list, *stations));
        QCOMPARE(stations->Item(1).ReferenceDistance(), UnsetValue);
        QCOMPARE(stations->Item(2).ReferenceDistance(), UnsetValue);
        // The refusal comes before any call that the list records, so nothing is redrawn and no
        // status is shown.
        QVERIFY(list.Calls.isEmpty());
    }

    void report_data() {
        QTest::addColumn<bool>("otherSources");
        QTest::addColumn<QString>("body");
        const QString titles = "Source UID\tSource name\tTarget UID\tTarget name\tSeparation (m)";
        // 7 and 3 share a place; 12 is 0.01 degree east of them, 40 0.02 degree east.
        QTest::newRow("all sources") << false
                                     << titles + "\r\n7\tAlpha\t3\tAlpha Two\t0"
                                                 "\r\n3\tAlpha Two\t7\tAlpha\t0"
                                                 "\r\n12\tBravo\t7\tAlpha\t700"
                                                 "\r\n40\tCharlie\t12\tBravo\t700";
        // With source 1 excluded, 12 and 40 cannot choose each other or 7 and both fall to 3.
        // Between 40 and 3 lie 0.02 degrees, or 6371000 x 0.000349 x cos 51° = 1399.5 m, printed
        // as 1400.
        QTest::newRow("other sources") << true
                                       << titles + "\r\n7\tAlpha\t3\tAlpha Two\t0"
                                                   "\r\n3\tAlpha Two\t7\tAlpha\t0"
                                                   "\r\n12\tBravo\t3\tAlpha Two\t700"
                                                   "\r\n40\tCharlie\t3\tAlpha Two\t1400";
    }
    void report() {
        QFETCH(bool, otherSources);
        QFETCH(QString, body);
        // The expected heading writes the date day first, so the locale is fixed for the length of
        // this test.
        TestSupport::LocaleGuard locale(QLocale(QLocale::English, QLocale::UnitedKingdom));
        auto stations = Collection({{7, "Alpha", 51, 0, 1},
                                    {3, "Alpha Two", 51, 0, 2},
                                    {12, "Bravo", 51, 0.01, 1},
                                    {40, "Charlie", 51, 0.02, 1}});
        // Hiding a record neither removes its line from the report nor stops it from being
        // another's nearest site.
        stations->Item(3).setHidden(true);
        RecordingAssignmentList list(*stations);
        const QDateTime now(QDate(2026, 12, 14), QTime(9, 5));

        // The heading keeps only the file name of the path, and the time is passed in so that the
        // whole report can be compared.
        NearestSiteReport(list, *stations, otherSources, "C:\\Plans\\north.txt", now);

        QCOMPARE(list.Report, "Analysis of: north.txt at: 14/12/2026 09:05\r\n" + body);
        QCOMPARE(list.Status, QStringLiteral("Analysed 4 records"));
        // The waiting state must be over and sorting on again once the report is done.
        QVERIFY(!list.Waiting);
        QVERIFY(list.SortedOn);
    }

    // In both cases no record has a possible partner, and the report must then end with the
    // titles.
    void reportWithoutCandidates_data() {
        QTest::addColumn<QList<int>>("sources");
        QTest::addColumn<bool>("otherSources");
        QTest::newRow("one record") << QList<int>{1} << false;
        QTest::newRow("one source, others only") << QList<int>{4, 4, 4} << true;
    }
    void reportWithoutCandidates() {
        QFETCH(QList<int>, sources);
        QFETCH(bool, otherSources);
        QList<Site> sites;
        for (int i = 0; i < sources.size(); ++i)
            sites << Site{i + 1, "S", 50.0 + i, 1.0, sources[i]};
        auto stations = Collection(sites);
        RecordingAssignmentList list(*stations);
        NearestSiteReport(list, *stations, otherSources, "x.txt");
        QVERIFY(list.Report.endsWith("\r\nSource UID\tSource name\tTarget UID\tTarget name\tSeparation (m)"));
    }

    void equalDistancesTakeTheEarlierRecord() {
        // 2 and 3 lie at the same distance east and west of 1.
        auto stations = Collection({{1, "M", 51, 0}, {2, "E", 51, 0.05}, {3, "W", 51, -0.05}});
        const std::vector<Nearest> nearest = NearestSites(*stations, false);
        // Position 2 is the second record, E; W is equally far but comes later.
        QCOMPARE(nearest[0].position, 2);
    }

    void indexEqualsEveryPair_data() {
        QTest::addColumn<bool>("otherSources");
        QTest::addColumn<int>("sourceCount");
        QTest::newRow("all sources") << false << 3;
        QTest::newRow("other sources") << true << 3;
        // Here a count of 1 means that nearly all records share source 1 and every 500th has
        // source 2. A search for another source then has to pass many close records of its own
        // source first.
        QTest::newRow("other sources, mostly one") << true << 1;
    }
    void indexEqualsEveryPair() {
        QFETCH(bool, otherSources);
        QFETCH(int, sourceCount);
        QRandomGenerator random(31);
        QList<Site> sites;
        for (int i = 0; i < 2000; ++i) {
            // A coarse grid gives repeated places and equal distances.
            const double latitude = 50 + random.bounded(60) * 0.05;
            const double longitude = -5 + random.bounded(60) * 0.05;
            const int source = sourceCount == 1 ? (i % 500 == 0 ? 2 : 1) : int(random.bounded(sourceCount));
            sites << Site{i + 1, "S", latitude, longitude, source};
        }
        // Two records far from the cluster, one of them exactly opposite a grid place, make the
        // search reach beyond the near surroundings.
        sites << Site{3000, "far", -33.9, 151.2, 0} << Site{3001, "antipode", -51, 175, 1};
        auto stations = Collection(sites);

        const std::vector<Nearest> indexed = NearestSites(*stations, otherSources);
        const std::vector<Nearest> plain = EveryPair(*stations, otherSources);

        QCOMPARE(indexed.size(), plain.size());
        for (std::size_t i = 0; i < plain.size(); ++i) {
            // Comparing positions as well as distances checks the tie rule, which equal distances
            // alone would not reveal.
            QCOMPARE(indexed[i].position, plain[i].position);
            QCOMPARE(indexed[i].distance, plain[i].distance);
        }
    }

    void pointsWithin() {
        std::vector<cPointIndex::Entry> entries;
        // The numbers fall as x rises, so the order of the result shows whether it follows the
        // numbers or the order of entry.
        for (int i = 0; i < 50; ++i)
            entries.push_back({{double(i), 0, 0}, 100 - i});
        const cPointIndex index(std::move(entries));
        // The points at x = 8 to 12 carry the numbers 92 down to 88. Those at 8 and 12 lie exactly
        // on the radius and are included, and the numbers come back ascending.
        QCOMPARE(index.Within({10, 0, 0}, 2), (std::vector<int>{88, 89, 90, 91, 92}));
        QVERIFY(index.Within({10, 50, 0}, 2).empty());
    }
};

QTEST_GUILESS_MAIN(TestSeparation)
#include "tst_separation.moc"
