/*
 * Tests WebMapMarkers, which turns a marker text into a set of markers in Mercator metres and
 * adjusts the view to them. Records are separated by carriage returns and fields by commas;
 * ParseMarkers stores the text, fills the set, and reports whether it reached the end and whether
 * a redraw is wanted. The data tables fix the rules for defaults, rounding, bad input and zoom
 * arguments. The last test compares the merging of labels on shared spots with a simple linear
 * search over random texts.
 */
#include "TestSupport.h"

#include "map/WebMapMarkers.h"
#include "map/mMapProjection.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

namespace {

// What a parsed marker is compared by. The position is left out and is checked separately in
// oneAssignment.
struct Expected {
    QString Label;
    int Colour;
    double Azimuth;
};

// Far from the markers and zooms that the tests expect after centring, so a view that was left
// alone can be told from one that was set.
const WebMapView kStartView{10, 20, 3};

// Compares exactly, without a tolerance: the question is whether the view was touched, not whether
// it is close.
bool SameView(const WebMapView& a, const WebMapView& b) {
    return a.CentreLatitude == b.CentreLatitude && a.CentreLongitude == b.CentreLongitude && a.Zoom == b.Zoom;
}

} // namespace

// Lets the list be used as a test data column. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QList<Expected>)

class TestMarkers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    void oneAssignment() {
        WebMapMarkers markers;
        WebMapView view = kStartView;
        const auto result = markers.ParseMarkers(QStringLiteral("51.5,-0.12,A,255,90"), 10, view);
        QVERIFY(result.Completed);
        QVERIFY(!result.Redraw);
        QCOMPARE(markers.Items().size(), size_t(1));
        const WebMapMarker& m = markers.Items()[0];
        // One degree of longitude is about 111319.49 Mercator metres, so -0.12 gives -13358.34.
        QVERIFY(std::fabs(m.Easting - -13358.3389) < 1e-3);
        QVERIFY(std::fabs(m.Northing - 6710219.0832) < 1e-3);
        // A label is stored with a blank added on each side.
        QCOMPARE(m.Label, QStringLiteral(" A "));
        QCOMPARE(m.Colour, 255);
        QCOMPARE(m.Azimuth, 90.0);
        // With a single marker the zoom argument is taken as it is.
        QCOMPARE(view.Zoom, 10);
        QVERIFY(std::fabs(view.CentreLatitude - 51.5) < 1e-9);
        QVERIFY(std::fabs(view.CentreLongitude - -0.12) < 1e-9);
        QCOMPARE(markers.Markers(), QStringLiteral("51.5,-0.12,A,255,90"));
    }

    // Labels, colours and azimuths of whole texts, with and without the
    // reduction of repeated label lines. A text that fails part-way keeps
    // only the markers before the failing record.
    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reduce");
        QTest::addColumn<bool>("completed");
        // One entry for each record that was read. A record on a shared spot keeps its own marker,
        // but its label line moves to the first marker there and its own label stays empty.
        QTest::addColumn<QList<Expected>>("expected");
        const QString ab = QStringLiteral(" A \r\n B ");
        QTest::newRow("same spot merges") << "51.5,-0.12,A,255,90\r51.5,-0.12,B,255,90" << false << true
                                          << QList<Expected>{{ab, 255, 90}, {"", 255, 90}};
        // Repeats are found without regard to case, and the first spelling is kept: A, a, B
        // becomes A and B.
        QTest::newRow("repeats dropped")
            << "51.5,-0.12,A\r51.5,-0.12,a\r51.5,-0.12,B" << true << true
            << QList<Expected>{{ab, 65535, -999}, {"", 65535, -999}, {"", 65535, -999}};
        QTest::newRow("repeats kept")
            << "51.5,-0.12,A\r51.5,-0.12,a\r51.5,-0.12,B" << false << true
            << QList<Expected>{{" A \r\n a \r\n B ", 65535, -999}, {"", 65535, -999}, {"", 65535, -999}};
        QTest::newRow("blank label adds nothing") << "51.5,-0.12,A,255,90\r51.5,-0.12, ,255,90" << false
                                                  << true << QList<Expected>{{" A ", 255, 90}, {"", 255, 90}};
        QTest::newRow("onto a marker without label field")
            << "51.5,-0.12\r51.5,-0.12,B" << false << true
            << QList<Expected>{{" B ", 65535, -999}, {"", 65535, -999}};
        // Missing fields get the colour 65535 and the azimuth -999.
        QTest::newRow("position only") << "0,0" << false << true << QList<Expected>{{"", 65535, -999}};
        QTest::newRow("vertex") << "48.123456,7.654321,,65535" << false << true
                                << QList<Expected>{{"", 65535, -999}};
        // Colours round halves to even, so 254.5 gives 254 and 255.5 gives 256. Blanks around
        // numbers are ignored, a sixth field is dropped, and an azimuth of -9999 is stored as
        // given.
        QTest::newRow("blanks, halves to even, extra fields")
            << " 1.5 , 2 ,L, 254.5 , 7 ,x\r3,4,M,255.5,-9999" << false << true
            << QList<Expected>{{" L ", 254, 7}, {" M ", 256, -9999}};
        QTest::newRow("bad longitude mid-text")
            << "51.5,-0.12,A,255,90\r51.5,x\r52,1,B" << false << false << QList<Expected>{{" A ", 255, 90}};
        // The record is checked as a whole before its label is merged, so the first marker does
        // not pick up B.
        QTest::newRow("bad colour on a shared spot")
            << "51.5,-0.12,A\r51.5,-0.12,B,red" << false << false << QList<Expected>{{" A ", 65535, -999}};
        QTest::newRow("bad azimuth") << "1,2,A,3,4\r5,6,B,7,north" << false << false
                                     << QList<Expected>{{" A ", 3, 4}};
        QTest::newRow("first record fails") << "x,1,A\r2,3,B" << false << false << QList<Expected>{};
        // Mercator northing has no finite value at the pole, so latitude 90 counts as a failing
        // record.
        QTest::newRow("pole") << "1,2\r90,0\r3,4" << false << false << QList<Expected>{{"", 65535, -999}};
        QTest::newRow("one field") << "1,2\r5" << false << false << QList<Expected>{{"", 65535, -999}};
        // The text after the last carriage return is an empty record, which fails. The markers
        // before it are kept, but the parse is reported as not completed.
        QTest::newRow("trailing carriage return")
            << "1,2\r3,4\r" << false << false << QList<Expected>{{"", 65535, -999}, {"", 65535, -999}};
        QTest::newRow("empty record") << "1,2\r\r3,4" << false << false << QList<Expected>{{"", 65535, -999}};
        // 1e12 is a valid number but exceeds the 32-bit limit of 2147483647.
        QTest::newRow("colour beyond 32 bits")
            << "1,2\r3,4,A,1e12" << false << false << QList<Expected>{{"", 65535, -999}};
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(bool, reduce);
        QFETCH(bool, completed);
        QFETCH(QList<Expected>, expected);
        WebMapMarkers markers;
        markers.setLabelReduceRepeats(reduce);
        // A previous set that a failed parse must not leave behind.
        WebMapView view = kStartView;
        // Four markers, more than any row expects, so leftovers would show in the size. The
        // argument -9999 keeps the view at its start value for the next parse.
        markers.ParseMarkers(QStringLiteral("7,7\r8,8\r9,9\r10,10"), -9999, view);
        const auto result = markers.ParseMarkers(text, 5, view);
        QCOMPARE(result.Completed, completed);
        QVERIFY(!result.Redraw);
        QCOMPARE(markers.Items().size(), size_t(expected.size()));
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const WebMapMarker& m = markers.Items()[size_t(i)];
            QCOMPARE(m.Label, expected[i].Label);
            QCOMPARE(m.Colour, expected[i].Colour);
            QCOMPARE(m.Azimuth, expected[i].Azimuth);
            // A marker at 0,0 is right only for the text that names that spot; elsewhere it would
            // be an entry that was added but never filled.
            QVERIFY(!(m.Easting == 0 && m.Northing == 0) || text.startsWith(u"0,0"));
        }
        if (!completed) QVERIFY(SameView(view, kStartView));
        // The text is stored even when parsing it failed.
        QCOMPARE(markers.Markers(), text);
    }

    // What each zoom argument does to the view and whether the parse asks
    // for a redraw. Two markers 1.4556 degrees apart at 52 N span about
    // 162 km of Mercator metres.
    void zoomArgument_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("zoomAfter");
        QTest::addColumn<bool>("centred");
        QTest::addColumn<bool>("redraw");
        const QString two = QStringLiteral("52,0,A\r52,1.4556,B");
        const QString one = QStringLiteral("51.5,-0.12,A");
        // Two markers have an extent, so the zoom is fitted to it and the argument's own value
        // does not matter: 10 and -5 both end at 8.
        QTest::newRow("two, 10") << two << 10 << 8 << true << false;
        QTest::newRow("two, -5") << two << -5 << 8 << true << false;
        QTest::newRow("two, keep view") << two << -9999 << 3 << false << true;
        QTest::newRow("two, -999") << two << -999 << 3 << false << true;
        QTest::newRow("one, 10") << one << 10 << 10 << true << false;
        // Zoom 0 passes through here. Keeping the zoom within 1 to 21 is done by the map window,
        // not by the parser.
        QTest::newRow("one, 0") << one << 0 << 0 << true << false;
        // A negative zoom cannot be applied to a single point, so the view stays as it is, yet no
        // redraw is asked for.
        QTest::newRow("one, -5") << one << -5 << 3 << false << false;
        // -998 is still an ordinary negative zoom; the request to keep the view and redraw begins
        // at -999.
        QTest::newRow("one, -998") << one << -998 << 3 << false << false;
        QTest::newRow("one, keep view") << one << -9999 << 3 << false << true;
    }
    void zoomArgument() {
        QFETCH(QString, text);
        QFETCH(int, zoom);
        QFETCH(int, zoomAfter);
        QFETCH(bool, centred);
        QFETCH(bool, redraw);
        WebMapMarkers markers;
        WebMapView view = kStartView;
        const auto result = markers.ParseMarkers(text, zoom, view);
        QVERIFY(result.Completed);
        QCOMPARE(result.Redraw, redraw);
        QCOMPARE(view.Zoom, zoomAfter);
        if (!centred) {
            QCOMPARE(view.CentreLatitude, kStartView.CentreLatitude);
            QCOMPARE(view.CentreLongitude, kStartView.CentreLongitude);
            return;
        }
        // The middle of the markers' Mercator box.
        const auto& items = markers.Items();
        double e = 0, n = 0;
        mMapProjection::LatLonToMercator(view.CentreLatitude, view.CentreLongitude, e, n, 0);
        // The middle is taken in Mercator metres, not in degrees. With one or two markers, front
        // and back are the ends of the box; with one they are the same marker.
        QVERIFY(std::fabs(e - (items.front().Easting + items.back().Easting) / 2) < 1e-6);
        QVERIFY(std::fabs(n - (items.front().Northing + items.back().Northing) / 2) < 1e-6);
    }

    void emptyTextKeepsSet() {
        WebMapMarkers markers;
        WebMapView view = kStartView;
        markers.ParseMarkers(QStringLiteral("1,2,A"), -9999, view);
        // An empty text differs from a failing one: the earlier markers stay in place, while the
        // stored text does become empty.
        const auto result = markers.ParseMarkers(QString(), 10, view);
        QVERIFY(!result.Completed && !result.Redraw);
        QCOMPARE(markers.Items().size(), size_t(1));
        QVERIFY(markers.Markers().isEmpty());
        QVERIFY(SameView(view, kStartView));
    }

    void settingTheTextDoesNotParse() {
        WebMapMarkers markers;
        // The setter only stores the text; markers appear once ParseMarkers is called.
        markers.setMarkers(QStringLiteral("1,2,A"));
        QCOMPARE(markers.Markers(), QStringLiteral("1,2,A"));
        QVERIFY(markers.Items().empty());
    }

    // The labels of co-sited markers equal those of the plain search over
    // all earlier markers, on random texts with many shared and near spots.
    void mergeEqualsPlainSearch() {
        // A fixed seed gives the same texts on each run, so a failure can be repeated.
        QRandomGenerator random(28);
        for (int round = 0; round < 20; ++round) {
            QStringList spots;
            for (int s = 0; s < 40; ++s) {
                // Latitudes stay within 80 degrees of the equator. Mercator stretches towards the
                // poles, so the neighbour added below, 0.33 m away on the ground, lies up to about
                // 1.9 m off on the map and may or may not share the rounded metre.
                const double lat = random.bounded(160.0) - 80, lon = random.bounded(360.0) - 180;
                spots << QString::number(lat, 'f', 6) + u',' + QString::number(lon, 'f', 6);
                // A neighbour a few millionths of a degree away (under a metre).
                spots << QString::number(lat + 0.000003, 'f', 6) + u',' + QString::number(lon, 'f', 6);
            }
            QStringList records;
            for (int r = 0; r < 400; ++r) {
                const QString spot = spots[random.bounded(int(spots.size()))];
                const int kind = random.bounded(4);
                // A quarter of the records have no label field, a quarter a blank one, and half
                // one of five labels, so that repeats on a spot are common.
                records << (kind == 0   ? spot
                            : kind == 1 ? spot + QStringLiteral(", ")
                                        : spot + QStringLiteral(",L") + QString::number(random.bounded(5)));
            }
            WebMapMarkers markers;
            markers.setLabelReduceRepeats(round % 2 == 1);
            WebMapView view = kStartView;
            QVERIFY(markers.ParseMarkers(records.join(u'\r'), 10, view).Completed);

            const auto& items = markers.Items();
            QCOMPARE(items.size(), size_t(records.size()));
            QList<QString> labels(records.size());
            for (qsizetype i = 0; i < records.size(); ++i) {
                const QStringList fields = records[i].split(u',');
                if (fields.size() < 3 || fields[2].trimmed().isEmpty()) continue;
                qsizetype j = 0;
                // Finds the first marker on the same whole metre. The search needs no bound,
                // because it stops at i itself at the latest.
                while (std::floor(items[j].Easting + 0.5) != std::floor(items[i].Easting + 0.5) ||
                       std::floor(items[j].Northing + 0.5) != std::floor(items[i].Northing + 0.5))
                    ++j;
                QString& label = labels[j];
                if (!label.isEmpty()) label += QStringLiteral("\r\n");
                label += u' ' + fields[2] + u' ';
            }
            for (qsizetype i = 0; i < records.size(); ++i) {
                QString label = labels[i];
                // Odd rounds parse with the reduction on, so the expected label is reduced in the
                // same way, line by line and without regard to case.
                if (round % 2 == 1) {
                    QStringList lines = label.split(QStringLiteral("\r\n"));
                    QStringList kept;
                    for (const QString& line : lines)
                        if (!kept.contains(line, Qt::CaseInsensitive)) kept << line;
                    label = kept.join(QStringLiteral("\r\n"));
                }
                QCOMPARE(items[size_t(i)].Label, label);
            }
        }
    }
};

// Only the parser and the projection are used here, so an application object without a GUI is
// enough.
QTEST_GUILESS_MAIN(TestMarkers)
#include "tst_markers.moc"
