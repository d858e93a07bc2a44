/*
 * Places station records at known distances from one point and checks the neighbour text that
 * mNeighbours writes into a record's auxiliary string. That text names the recorded BRIFIC sites
 * around a record of another source, nearest first, then a backslash and their channel labels. The
 * tests enter at different levels: UpdateNeighbourAuxiliary takes the radius as an argument,
 * ComputeNeighbourAuxiliary asks for it through a scripted prompt, and ChannelLabel and
 * cNeighbourIndex are called directly. Distances are compared after rounding to whole kilometres,
 * so several records sit just beside a half.
 */
#include "RecordingAssignmentList.h"
#include "ScriptedUserInterface.h"

#include "analysis/mNeighbours.h"
#include "analysis/mSortHelpers.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

namespace {

// The expected kilometres hold only while ComputeSeparation measures on a sphere of this radius,
// or one close enough to round the same way.
constexpr double kEarthRadius = 6371000;

// Latitude of a point whose chord from (0, 0) along the meridian is the distance.
double LatitudeAt(double metres) {
    // A chord d spans the angle 2 asin(d / 2R), here turned into degrees. For 12.4 km that is 2
    // asin(12400 / 12742000) = 0.001946 radians, about 0.1115 degrees.
    return 2 * std::asin(metres / (2 * kEarthRadius)) * 180 / M_PI;
}

struct Fixture {
    cBCStations stations;
    int next = 0;

    // With the defaults a record qualifies as a neighbour, being from BRIFIC and recorded; a test
    // passes another source or status to rule it out. A bandwidth of 0 leaves the station's own
    // value alone.
    cBCStation& add(const QString& site, double km, double frequency, int source = sdsBRIFIC,
                    int status = basRecorded, double bandwidth = 0) {
        auto station = std::make_shared<cBCStation>();
        station->setSiteName(site);
        station->setLatitude(LatitudeAt(km * 1000));
        station->setLongitude(0);
        station->setFrequency(frequency);
        if (bandwidth > 0) station->setBandwidth(bandwidth);
        station->setSource(source);
        station->setAssignmentStatus(status);
        // Taken before the move, which empties the shared pointer. The reference stays usable
        // because the collection then keeps the station alive.
        cBCStation& ref = *station;
        stations.Add(std::move(station), QStringLiteral("ID:%1").arg(next++));
        return ref;
    }
    // The record summarised, at the origin, of the operator's own data.
    cBCStation& subject() { return add(QStringLiteral("SUBJECT"), 0, 98.1, 0, 0); }
};

} // namespace

class tst_Neighbours : public QObject {
    Q_OBJECT

private slots:
    void summary_data() {
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("scenario");
        // Sites are joined by "/", and so are their channel groups after the backslash, in the
        // same order; ";" separates channels of one site. Here 12.4 km rounds to 12 and 19.6 km to
        // 20.
        QTest::newRow("sites and channels") << "NORTH HILL@12km/EAST RIDGE@20km\\88.5;90.7/5" << 0;
        QTest::newRow("labels keep their letters") << "E MAST@3km/OTHER MAST@5km/DAB MAST@6km\\E/F/13E" << 1;
        QTest::newRow("ten nearest of eleven")
            << "S1@1km/S2@2km/S3@3km/S4@4km/S5@5km/S6@6km/S7@7km/S8@8km/S9@9km/S10@10km"
               "\\88.1/88.2/88.3/88.4/88.5/88.6/88.7/88.8/88.9/89"
            << 2;
        // Records that follow each other by distance merge when their names differ only in case,
        // so Hill, HILL and hill at 5, 5 and 5.2 km share one entry. LOW at 6 km comes between, so
        // the Hill at 7 km starts a new one.
        QTest::newRow("ties, case and returning sites")
            << "Hill@5km/LOW@6km/Hill@7km\\90.1;90.2;90.3/90.4/90.5" << 3;
        // The separator is written even when both sides of it are empty.
        QTest::newRow("none within the radius") << "\\" << 4;
    }
    void summary() {
        QFETCH(QString, expected);
        QFETCH(int, scenario);
        Fixture f;
        cBCStation& subject = f.subject();
        switch (scenario) {
        case 0:
            f.add("NORTH HILL", 12.4, 88.5);
            f.add("NORTH HILL", 12.4, 90.7);
            f.add("EAST RIDGE", 19.6, 177.5, sdsBRIFIC, basRecorded, 7000);
            break;
        case 1:
            f.add("DAB MAST", 6, 237.488, sdsBRIFIC, basRecorded, 1536);
            f.add("E MAST", 3, 186, sdsBRIFIC, basRecorded, 8000);
            f.add("OTHER MAST", 5, 194, sdsBRIFIC, basRecorded, 8000);
            break;
        case 2:
            // Added farthest first, so the expected order can only come from sorting by distance.
            // S11 is the eleventh nearest and drops out together with its channel, 89.1.
            for (int i = 11; i >= 1; --i)
                f.add(QStringLiteral("S%1").arg(i), i, 88 + i / 10.0);
            break;
        case 3:
            f.add("Hill", 7, 90.5);
            f.add("Hill", 5, 90.1);
            f.add("HILL", 5, 90.2);
            f.add("hill", 5.2, 90.3);
            f.add("LOW", 6, 90.4);
            // Neither a neighbour: not recorded, or not from BRIFIC.
            f.add("UNRECORDED", 1, 99.9, sdsBRIFIC, basPublished);
            f.add("OWN", 1, 99.8, 0, basRecorded);
            break;
        case 4:
            f.add("FAR", 60, 88.1);
            break;
        }
        RecordingAssignmentList list(f.stations);
        // The result counts the records that were given a text. Scenario 3 has two of them, the
        // subject and OWN, as both have source 0; scenario 4 still counts its subject although it
        // finds no neighbour.
        QCOMPARE(mNeighbours::UpdateNeighbourAuxiliary(f.stations, list, 50), scenario == 3 ? 2 : 1);
        QCOMPARE(subject.AuxiliaryString(), expected);
    }

    void onlyOtherSourcesAreSummarised() {
        Fixture f;
        // Neither the suppressed status nor the hidden flag set below keeps a record from being
        // summarised; its source decides.
        cBCStation& own = f.add("OWN", 0, 98.1, 0, basSuppressed);
        cBCStation& recorded = f.add("PLAN", 2, 88.1);
        cBCStation& published = f.add("NOT RECORDED", 1, 88.2, sdsBRIFIC, basPublished);
        recorded.setAuxiliaryString("plan text");
        published.setAuxiliaryString("brific text");
        own.setHidden(true);
        // Read after the last setter call, so a later difference could come only from the update,
        // which has to leave the modification date as it was.
        const QDateTime stamp = own.LastModifiedDate();
        RecordingAssignmentList list(f.stations);
        QCOMPARE(mNeighbours::UpdateNeighbourAuxiliary(f.stations, list, 50), 1);
        QCOMPARE(own.AuxiliaryString(), QStringLiteral("PLAN@2km\\88.1"));
        QCOMPARE(recorded.AuxiliaryString(), QStringLiteral("plan text"));
        QCOMPARE(published.AuxiliaryString(), QStringLiteral("brific text"));
        QCOMPARE(own.LastModifiedDate(), stamp);
    }

    // Frequency and bandwidth choose the label together: 177.5 MHz at 7000 gives a channel number,
    // 186 MHz at 8000 a letter, and 88.5 MHz at 300 the frequency itself.
    void channelLabel_data() {
        QTest::addColumn<double>("frequency");
        QTest::addColumn<double>("bandwidth");
        QTest::addColumn<QString>("label");
        QTest::newRow("FM frequency") << 88.5 << 300.0 << "88.5";
        QTest::newRow("E-channel number") << 177.5 << 7000.0 << "5";
        QTest::newRow("Band I E-channel") << 43.5 << 7000.0 << "1";
        QTest::newRow("letter channel E") << 186.0 << 8000.0 << "E";
        QTest::newRow("T-DAB block 13E") << 237.488 << 1536.0 << "13E";
        QTest::newRow("UHF channel") << 474.0 << 8000.0 << "21";
    }
    void channelLabel() {
        QFETCH(double, frequency);
        QFETCH(double, bandwidth);
        QFETCH(QString, label);
        cBCStation station;
        station.setFrequency(frequency);
        station.setBandwidth(bandwidth);
        QCOMPARE(mNeighbours::ChannelLabel(station), label);
    }

    // The answer is rounded half up and read with "." whatever the locale;
    // one that is not a number changes nothing and fails nothing.
    void radiusAnswer_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("status");
        const QString inside = "EDGE@50km\\88.1";
        QTest::newRow("49.5 gives 50") << "49.5"
                                       << "C" << inside << "Updated 1 records";
        QTest::newRow("49.4 gives 49") << "49.4"
                                       << "C"
                                       << "\\"
                                       << "Updated 1 records";
        QTest::newRow("point under a comma locale") << "49.5"
                                                    << "de_DE" << inside << "Updated 1 records";
        QTest::newRow("comma is no decimal sign") << "49,5"
                                                  << "de_DE"
                                                  << "old"
                                                  << "";
        QTest::newRow("not a number") << "fifty"
                                      << "C"
                                      << "old"
                                      << "";
        QTest::newRow("empty") << ""
                               << "C"
                               << "old"
                               << "";
        // A null string stands for a cancelled prompt and becomes an empty optional in the test
        // body.
        QTest::newRow("cancelled") << QString() << "C"
                                   << "old"
                                   << "";
    }
    void radiusAnswer() {
        QFETCH(QString, answer);
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        QFETCH(QString, status);
        QLocale::setDefault(QLocale(locale));
        Fixture f;
        cBCStation& subject = f.subject();
        subject.setAuxiliaryString("old");
        // Its 50.3 km round to 50, so the record shows which way the answer was rounded: 49.5
        // becomes 50 and includes it, 49.4 becomes 49 and leaves it out.
        f.add("EDGE", 50.3, 88.1);
        RecordingAssignmentList list(f.stations);
        // The command is not handed this object, yet its prompt is expected here, so it has to
        // exist before the call.
        ScriptedUserInterface ui;
        if (answer.isNull())
            ui.Inputs << std::optional<QString>();
        else
            ui.Inputs << std::optional<QString>(answer);
        mNeighbours::ComputeNeighbourAuxiliary(f.stations, list);
        // Restored before the first comparison, because a failing QCOMPARE returns at once and
        // would leave the locale set for the following rows.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(ui.Prompts, QStringList{"Specify maximum search radius (km)"});
        QCOMPARE(subject.AuxiliaryString(), expected);
        QCOMPARE(list.Status, status);
        // Holds for the cancelled and unreadable answers too: sorting must be on whichever way the
        // command ends.
        QCOMPARE(list.SortedOn, true);
    }

    // The grid finds exactly the records that measuring each one finds.
    void indexEqualsPlainLoop() {
        // The fixed seed repeats the same records and probes on each run, so a failure can be
        // reproduced.
        QRandomGenerator random(33);
        // Radius 0 still matches separations below 500 m, since these round to 0 km. At 20000 km
        // everything matches, as a chord of the sphere is at most 12742 km.
        for (double radius : {0.0, 3.0, 25.0, 400.0, 20000.0}) {
            // Owns the stations while the plain pointers go to the index. Moving a unique_ptr does
            // not move the station, so the pointers stay valid.
            std::vector<std::unique_ptr<cBCStation>> owned;
            std::vector<cBCStation*> stations;
            for (int i = 0; i < 1500; ++i) {
                auto station = std::make_unique<cBCStation>();
                // Clustered around one place, with some across the globe.
                const bool far = i % 10 == 0;
                station->setLatitude(far ? random.bounded(180.0) - 90 : 51 + random.bounded(2.0));
                station->setLongitude(far ? random.bounded(360.0) - 180 : -1 + random.bounded(3.0));
                stations.push_back(station.get());
                owned.push_back(std::move(station));
            }
            const mNeighbours::cNeighbourIndex index(stations, radius);
            for (int probe = 0; probe < 60; ++probe) {
                cBCStation& from = *stations[std::size_t(random.bounded(int(stations.size())))];
                std::vector<std::pair<int, double>> plain;
                for (int i = 0; i < int(stations.size()); ++i) {
                    const double d = from.ComputeSeparation(*stations[std::size_t(i)]);
                    if (std::floor(d / 1000 + 0.5) <= radius) plain.emplace_back(i, d);
                }
                // Compares positions and unrounded metres for exact equality. The plain loop also
                // meets the probe itself at distance 0, so Within has to return it too, and in
                // ascending order of position.
                QVERIFY(index.Within(from) == plain);
            }
        }
    }
};

QTEST_GUILESS_MAIN(tst_Neighbours)
#include "tst_neighbours.moc"
