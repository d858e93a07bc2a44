/*
 * Checks a scan for free broadcast frequencies around one subject record, first through single
 * result lines and then through the whole report. Fixture puts records north of a subject at
 * latitude 0, so one distance in km fixes the geometry, and its line method picks the result for
 * one frequency out of ScanLines. The helper Line builds the expected text in the same column
 * layout. The report tests drive BandScanReport with a recording list and scripted answers, which
 * have to be queued before the call.
 */
#include "RecordingAssignmentList.h"
#include "ScriptedUserInterface.h"

#include "analysis/mBandScan.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"

#include <QtTest>

#include <cmath>

namespace {

constexpr double kEarthRadius = 6371000;

// Turns a distance into degrees north by inverting the chord formula, chord = 2R sin(angle / 2),
// so the distance is the straight line through the sphere and not the arc. For 500 km, asin(500000
// / 12742000) is about 0.03925, which doubled and converted gives about 4.498 degrees.
double LatitudeAt(double metres) {
    return 2 * std::asin(metres / (2 * kEarthRadius)) * 180 / M_PI;
}

// Holds the stations with the subject as the first record, added by the constructor at 0 km on
// 98.1 MHz. Item counts from 1, so Item(1) is the subject with key "ID:1", and the first neighbour
// a test adds becomes "ID:2". That is why most expected groups start with 2.
struct Fixture {
    cBCStations stations;
    int next = 1;

    Fixture() { add("SUBJECT", 0, 98.1); }
    cBCStation& subject() { return stations.Item(1); }
    cBCStation& add(const QString& site, double km, double frequency) {
        auto station = std::make_shared<cBCStation>();
        station->setSiteName(site);
        station->setLatitude(LatitudeAt(km * 1000));
        station->setFrequency(frequency);
        // The reference has to be taken before the pointer is moved into the list, because the
        // local pointer is empty afterwards. The record itself stays in place on the heap, so
        // callers can go on changing it while the list holds it.
        cBCStation& ref = *station;
        stations.Add(std::move(station), QStringLiteral("ID:%1").arg(next++));
        return ref;
    }
    // The result line of one scan frequency ("0.0" text).
    QString line(const QString& frequency, const mBandScan::Radii& radii = {}) {
        const QStringList lines = mBandScan::ScanLines(stations, subject(), radii).split("\r\n");
        // The tab ends the match, so the whole first column has to equal the wanted text and a
        // longer number with the same start is passed over.
        for (const QString& l : lines)
            if (l.startsWith(frequency + u'\t')) return l;
        // A null string equals none of the expected lines, so a frequency missing from the scan
        // fails the comparison.
        return QString();
    }
};

// A result line with one class found: 0 co-channel, 1 first, 2 second adjacent.
QString Line(const QString& frequency, const QString& verdict, int cls, const QString& group) {
    // A group has three fields (ID, name, separation), so an empty one is just its two tabs. With
    // class 1 and "2\tN\t500", the line holds an empty co-channel group, the filled one and an
    // empty second adjacent group, with a tab between groups.
    QStringList groups = {"\t", "\t", "\t"};
    groups[cls] = group;
    return frequency + u'\t' + verdict + u'\t' + groups.join(u'\t');
}

} // namespace

class tst_BandScan : public QObject {
    Q_OBJECT

private slots:
    void classBorders_data() {
        QTest::addColumn<double>("neighbour");
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<int>("cls");
        // A neighbour halfway between two channels counts as the upper one: 90.05 behaves like
        // 90.1, so it is co-channel at 90.1 but first adjacent at 90.0, although both are 0.05 MHz
        // away. The next three rows pin the same rule.
        QTest::newRow("90.05 at 89.9") << 90.05 << "89.9" << 2;
        QTest::newRow("90.05 at 90.0") << 90.05 << "90.0" << 1;
        QTest::newRow("90.05 at 90.1") << 90.05 << "90.1" << 0;
        QTest::newRow("90.05 at 90.2") << 90.05 << "90.2" << 1;
        QTest::newRow("90.0 at 89.8") << 90.0 << "89.8" << 2;
        QTest::newRow("90.0 at 89.9") << 90.0 << "89.9" << 1;
        QTest::newRow("90.0 at 90.0") << 90.0 << "90.0" << 0;
        QTest::newRow("90.0 at 90.1") << 90.0 << "90.1" << 1;
        QTest::newRow("90.0 at 90.2") << 90.0 << "90.2" << 2;
        // The borders themselves: 0.05, 0.15 and 0.25 MHz off; -1 for no class.
        QTest::newRow("0.049 off") << 90.049 << "90.0" << 0;
        QTest::newRow("0.051 off") << 90.051 << "90.0" << 1;
        QTest::newRow("0.149 off") << 90.149 << "90.0" << 1;
        QTest::newRow("0.151 off") << 90.151 << "90.0" << 2;
        QTest::newRow("0.249 off") << 90.249 << "90.0" << 2;
        QTest::newRow("0.251 off") << 90.251 << "90.0" << -1;
        QTest::newRow("0.3 off") << 90.3 << "90.0" << -1;
        QTest::newRow("0.3 below") << 89.7 << "90.0" << -1;
    }
    void classBorders() {
        QFETCH(double, neighbour);
        QFETCH(QString, frequency);
        QFETCH(int, cls);
        Fixture f;
        // At 500 km the neighbour is near enough to be found and too far to block, so the verdict
        // is Partial in each class and only the column group changes.
        f.add("RIDGE", 500, neighbour);
        // A class of -1 has to take the first branch, as Line would use it as an index into its
        // groups. A cleared line ends after the verdict, without empty groups.
        QCOMPARE(f.line(frequency),
                 cls < 0 ? frequency + "\tCleared" : Line(frequency, "Partial", cls, "2\tRIDGE\t500"));
    }

    void verdicts_data() {
        QTest::addColumn<double>("km");
        QTest::addColumn<double>("frequency");
        QTest::addColumn<double>("coRadius");
        QTest::addColumn<QString>("expected");
        const mBandScan::Radii defaults;
        QTest::newRow("beyond the radius")
            << 350.0 << 95.0 << defaults.CoChannel << Line("95.0", "Partial", 0, "2\tN\t350");
        // The radius itself does not block: only a rounded distance below it.
        QTest::newRow("at the radius")
            << 300.0 << 95.0 << defaults.CoChannel << Line("95.0", "Partial", 0, "2\tN\t300");
        // The distance is rounded to whole km before the test: 299.5001 becomes 300, and 300 is
        // not below 300, so the line stays Partial.
        QTest::newRow("at the radius, rounded")
            << 299.5001 << 95.0 << defaults.CoChannel << Line("95.0", "Partial", 0, "2\tN\t300");
        QTest::newRow("inside the radius")
            << 250.0 << 95.0 << defaults.CoChannel << Line("95.0", "Blocked", 0, "2\tN\t250");
        // The search limit also works on the rounded distance: 999.5001 becomes 1000 and is no
        // longer found, while 999.4 in the next row becomes 999 and is.
        QTest::newRow("999.5 km is 1000") << 999.5001 << 95.0 << defaults.CoChannel << "95.0\tCleared";
        QTest::newRow("999.4 km is 999")
            << 999.4 << 95.0 << defaults.CoChannel << Line("95.0", "Partial", 0, "2\tN\t999");
        // A radius above 1000 km: an empty class never blocks, and a
        // neighbour beyond 1000 km is found.
        QTest::newRow("empty classes, radius 1200")
            << 500.0 << 95.1 << 1200.0 << Line("95.0", "Partial", 1, "2\tN\t500");
        // The co-channel radius of 1200 widens the search past 1000 km, so 1100 is found and,
        // being below 1200, blocks. In the next row 1250 lies outside the radius and the frequency
        // is cleared.
        QTest::newRow("beyond 1000 km, radius 1200")
            << 1100.0 << 95.0 << 1200.0 << Line("95.0", "Blocked", 0, "2\tN\t1100");
        QTest::newRow("beyond the larger radius") << 1250.0 << 95.0 << 1200.0 << "95.0\tCleared";
    }
    void verdicts() {
        QFETCH(double, km);
        QFETCH(double, frequency);
        QFETCH(double, coRadius);
        QFETCH(QString, expected);
        Fixture f;
        f.add("N", km, frequency);
        mBandScan::Radii radii;
        // Only the co-channel radius varies; both adjacent radii keep their defaults.
        radii.CoChannel = coRadius;
        QCOMPARE(f.line("95.0", radii), expected);
    }

    // The nearest record of a class is reported, the earlier one on a tie;
    // a hidden record counts, the subject never does.
    void nearestOfAClass() {
        Fixture f;
        f.add("FAR", 400, 95.0);
        // 120.2 and 119.8 both round to 120, so the two records tie and the earlier one wins,
        // although the later one is nearer before rounding.
        f.add("FIRST", 120.2, 95.0).setHidden(true);
        f.add("SECOND", 119.8, 95.0);
        // Puts the subject on the scanned frequency at 0 km, where it would be the nearest record
        // if it were counted.
        f.subject().setFrequency(95.0);
        QCOMPARE(f.line("95.0"), Line("95.0", "Blocked", 0, "3\tFIRST\t120"));
    }

    void report() {
        Fixture f;
        f.add("OTHER", 100, 98.1);
        RecordingAssignmentList list(f.stations);
        list.CurrentRowValue = 0;
        // Rows count from 0 and record IDs from 1, so row 1 is record 2, OTHER. The fixture's own
        // SUBJECT record thereby becomes the neighbour in this test.
        list.Highlight({1});
        ScriptedUserInterface ui;
        ui.Inputs << std::optional<QString>("250.6") << std::optional<QString>("200")
                  << std::optional<QString>("100");
        mBandScan::BandScanReport(f.stations, list, "C:\\plans\\north.stn");

        const QStringList lines = list.Report.split("\r\n");
        // Four heading lines and 204 frequencies, from 87.6 to 107.9 in steps of 0.1 MHz.
        QCOMPARE(lines.size(), 208);
        QVERIFY(lines[0].startsWith("Analysis of: north.stn at: "));
        // The subject is the highlighted row, not the one with the focus.
        QCOMPARE(lines[1], QStringLiteral("Band scan to find new frequencies for 2 - OTHER"));
        QCOMPARE(lines[2],
                 QStringLiteral("Co-channel / 1st / 2nd adjacent coordination distance: 250.6 / 200 / 100"));
        QCOMPARE(lines[3], QStringLiteral("Frequency (MHz)\tStatus\tco-ch ID\tco-ch Name\tSeparation (km)\t"
                                          "1st ad-ch ID\t1st ad-ch Name\tSeparation (km)\t"
                                          "2nd ad-ch ID\t2nd ad-ch Name\tSeparation (km)"));
        QCOMPARE(lines[4], QStringLiteral("87.6\tCleared"));
        QCOMPARE(lines[207], QStringLiteral("107.9\tCleared"));
        QVERIFY(!list.Report.endsWith("\r\n"));
        // SUBJECT lies 100 km from OTHER on the same frequency, inside the entered co-channel
        // radius of 250.6 km.
        QVERIFY(lines.contains(Line("98.1", "Blocked", 0, "1\tSUBJECT\t100")));
        QCOMPARE(ui.Prompts, QStringList({"Specify co-channel exclusion radius (km)",
                                          "Specify 1st adjacent channel exclusion radius (km)",
                                          "Specify 2nd adjacent channel exclusion radius (km)"}));
        QCOMPARE(list.Status, QStringLiteral("Analysed 2 records"));
        QVERIFY(list.SortedOn);
        QVERIFY(!list.Waiting);
    }

    // Without exactly one highlighted row nothing is asked; an answer that
    // is not a number ends with the first line alone.
    void earlyEnds_data() {
        QTest::addColumn<QList<int>>("highlighted");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("prompts");
        QTest::addColumn<QString>("report");
        QTest::newRow("none highlighted") << QList<int>{} << QStringList{} << 0 << "before";
        QTest::newRow("two highlighted") << QList<int>{0, 1} << QStringList{} << 0 << "before";
        // The three questions are all asked before the answers are judged, so a bad first answer
        // still gives three prompts.
        QTest::newRow("first cancelled") << QList<int>{0} << QStringList{"", "200", "100"} << 3 << "Analysis";
        // The second answer holds two capital letters O in place of zeros.
        QTest::newRow("second not a number")
            << QList<int>{0} << QStringList{"300", "2OO", "100"} << 3 << "Analysis";
        QTest::newRow("third empty") << QList<int>{0} << QStringList{"300", "200", ""} << 3 << "Analysis";
        QTest::newRow("comma decimal")
            << QList<int>{0} << QStringList{"300,5", "200", "100"} << 3 << "Analysis";
    }
    void earlyEnds() {
        QFETCH(QList<int>, highlighted);
        QFETCH(QStringList, answers);
        QFETCH(int, prompts);
        QFETCH(QString, report);
        Fixture f;
        f.add("OTHER", 100, 98.1);
        RecordingAssignmentList list(f.stations);
        list.CurrentRowValue = 0;
        list.SetAllHighlighted(false);
        for (int row : highlighted)
            list.SetHighlighted(row, true);
        // A marker text that shows whether the report was touched: it survives when the
        // highlighting is wrong, and gives way to the first report line when an answer is bad.
        list.Report = "before";
        ScriptedUserInterface ui;
        for (const QString& answer : answers)
            ui.Inputs << std::optional<QString>(answer);
        mBandScan::BandScanReport(f.stations, list, "north.stn");
        QCOMPARE(ui.Prompts.size(), prompts);
        QVERIFY(list.Report.startsWith(report));
        QVERIFY(!list.Report.contains("\r\n"));
        // The closing steps also run on an early end: the status is set and sorting is on again.
        QCOMPARE(list.Status, QStringLiteral("Analysed 2 records"));
        QVERIFY(list.SortedOn);
    }
};

QTEST_GUILESS_MAIN(tst_BandScan)
#include "tst_bandscan.moc"
