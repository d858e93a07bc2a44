#include "TestSupport.h"

#include "map/WebMap.h"
#include "map/mMapProjection.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <random>

namespace {

constexpr int kZoom = 12;
const QRgb Red = qRgb(255, 0, 0);
const QRgb LabelFill = qRgb(255, 255, 192);

// One marker record at a pixel offset from the centre (0, 0) of a map at
// kZoom; colours are RGB values with red in the lowest byte.
QString Marker(double dx, double dy, const QString& label = QString(), int colour = 255, int azimuth = -999) {
    const double mpp = mMapProjection::MetresPerPixel(kZoom);
    double lat = 0, lon = 0;
    mMapProjection::MercatorToLatLon(dx * mpp, -dy * mpp, lat, lon);
    return QString::number(lat, 'f', 12) + u',' + QString::number(lon, 'f', 12) + u',' + label + u',' +
           QString::number(colour) + u',' + QString::number(azimuth);
}

// A map of the size whose background for the current view lies in the
// cache already; nothing goes to the network.
class SeededMap {
public:
    explicit SeededMap(QSize size, bool simpleIcon = true, QColor background = Qt::white) {
        map.resize(size);
        map.setCacheFolder(cache.path());
        map.setServiceAddress(QLatin1String(WebMap::GoogleAddressSetting),
                              QStringLiteral("http://127.0.0.1:9"));
        map.setSimpleIcon(simpleIcon);
        map.setScaleBar(false);
        map.setLabelAutoPlacement(true);
        map.setZoom(kZoom);
        const QString request = map.MapRequestText();
        QImage image(map.ImageWidth(), map.ImageHeight(), QImage::Format_RGB32);
        image.fill(background);
        if (background != Qt::white) {
            // A few roads, so that the picture looks like a map.
            QPainter roads(&image);
            roads.setPen(QPen(QColor(250, 250, 250), 6));
            for (int i = 0; i < 6; ++i) {
                roads.drawLine(0, 40 + 70 * i, image.width(), 10 + 80 * i);
                roads.drawLine(30 + 90 * i, 0, 60 + 70 * i, image.height());
            }
        }
        image.save(map.CacheFilePath(request, QStringLiteral(".png")));
    }
    void Show(const QStringList& markers) {
        map.ChangeZoomToMarkers(markers.join(u'\r'), WebMapMarkers::kKeepView);
    }
    QPoint Centre() const { return QPoint(map.width() / 2, map.height() / 2); }

    QTemporaryDir cache;
    WebMap map;
};

// The box around every pixel of a colour.
QRect Extent(const QImage& image, QRgb colour) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) box |= QRect(x, y, 1, 1);
    return box;
}

int CountDark(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.valid(x, y) && qGray(image.pixel(x, y)) < 60;
    return count;
}

} // namespace

class TestMapRender : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    // A sample is occupied when its pixel is black; edges are sampled every
    // stride and Buffer beyond the corners, the inside on an iconRadius grid.
    void checkLabelOverlap_data() {
        QTest::addColumn<QPoint>("black");
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<float>("iconRadius");
        QTest::addColumn<bool>("occupied");
        const QRectF small(10, 10, 10, 6); // (10,10)-(20,16)
        QTest::newRow("left edge on a step") << QPoint(10, 13) << small << 8.0f << true;
        QTest::newRow("left edge between steps") << QPoint(10, 12) << small << 8.0f << false;
        QTest::newRow("bottom edge") << QPoint(16, 16) << small << 8.0f << true;
        QTest::newRow("edge extended past the corner") << QPoint(10, 7) << small << 8.0f << true;
        QTest::newRow("beside the edge") << QPoint(9, 13) << small << 8.0f << false;
        QTest::newRow("inside a small box") << QPoint(15, 13) << small << 8.0f << false;
        const QRectF large(0, 0, 30, 30);
        QTest::newRow("interior grid point") << QPoint(8, 16) << large << 8.0f << true;
        QTest::newRow("between grid points") << QPoint(12, 12) << large << 8.0f << false;
        QTest::newRow("zero interior step ends") << QPoint(12, 12) << large << 0.0f << false;
        QTest::newRow("box beyond the picture") << QPoint(39, 39) << QRectF(38, 38, 10, 10) << 8.0f << false;
    }
    void checkLabelOverlap() {
        QFETCH(QPoint, black);
        QFETCH(QRectF, box);
        QFETCH(float, iconRadius);
        QFETCH(bool, occupied);
        QImage test(40, 40, QImage::Format_RGB32);
        test.fill(Qt::white);
        test.setPixel(black, qRgb(0, 0, 0));
        WebMap map;
        QCOMPARE(map.CheckLabelOverlap(test, float(box.left()), float(box.top()), float(box.right()),
                                       float(box.bottom()), 3, 3, iconRadius),
                 occupied);
    }

    // On a full occupancy picture with one free window to the left of the
    // upper-left place, the label goes there when the window is at most
    // three clearances away and is left out beyond. A map no wider than
    // three clearances reports its width when nothing is free, and the
    // label is placed at that distance.
    void labelSearchLimit_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("window"); // displacement of the free window, -1 for none
        QTest::addColumn<bool>("placed");
        QTest::addColumn<QPointF>("corner");
        QTest::newRow("free at once") << QSize(200, 200) << 0 << true << QPointF(62, 80);
        QTest::newRow("24 px: placed") << QSize(200, 200) << 24 << true << QPointF(38, 80);
        QTest::newRow("27 px: left out") << QSize(200, 200) << 27 << false << QPointF();
        QTest::newRow("nothing free") << QSize(200, 200) << -1 << false << QPointF();
        QTest::newRow("map of 20 px") << QSize(20, 20) << -1 << true << QPointF(-48, -10);
    }
    void labelSearchLimit() {
        QFETCH(QSize, size);
        QFETCH(int, window);
        QFETCH(bool, placed);
        QFETCH(QPointF, corner);
        const float tw = 30, th = 12, c = 8;
        const QPointF marker = size.width() > 100 ? QPointF(100, 100) : QPointF(10, 10);
        QImage occupancy(size, QImage::Format_RGB32);
        occupancy.fill(Qt::black);
        if (window >= 0) {
            // The box with its edges' sampled extension of 3 pixels.
            const int left = int(marker.x() - c - tw) - window;
            QPainter free(&occupancy);
            free.fillRect(QRect(left - 3, int(marker.y() - c - th) - 3, int(tw) + 7, int(th) + 7), Qt::white);
        }
        WebMap map;
        const WebMap::LabelPlace place =
            map.FindLabelPlace(occupancy, float(marker.x()), float(marker.y()), c, tw, th);
        QCOMPARE(place.Placed, placed);
        if (placed) {
            QCOMPARE(place.Corner, 0);
            QCOMPARE(place.Box.topLeft(), corner);
            QCOMPARE(place.Box.size(), QSizeF(tw, th));
        }
    }

    // The redraw leaves a label out without measuring it only where the
    // placement could not have placed it at any width: on random pictures,
    // "surely blocked" never meets a label that finds a place.
    void surelyBlockedLabelsFindNoPlace() {
        std::mt19937 random(46);
        WebMap map;
        const float c = 8, th = 12;
        int blocked = 0;
        for (int round = 0; round < 300; ++round) {
            QImage occupancy(64, 64, QImage::Format_RGB32);
            occupancy.fill(Qt::white);
            QPainter paint(&occupancy);
            const int boxes = 2 + int(random() % 40);
            for (int i = 0; i < boxes; ++i)
                paint.fillRect(int(random() % 64), int(random() % 64), 1 + int(random() % 30),
                               1 + int(random() % 30), Qt::black);
            paint.end();
            const float x = float(random() % 6400) / 100, y = float(random() % 6400) / 100;
            if (!map.LabelSurelyBlocked(occupancy, x, y, c, th)) continue;
            ++blocked;
            for (const float tw : {1.0f, 7.5f, 20.0f, 33.3f, 64.0f})
                QVERIFY2(!map.FindLabelPlace(occupancy, x, y, c, tw, th).Placed,
                         qPrintable(QStringLiteral("round %1, width %2").arg(round).arg(tw)));
        }
        QVERIFY(blocked > 10); // the pictures do block some labels
    }

    // A simple icon tints the map with its colour; the tick points along
    // the azimuth, clockwise from north; a negative azimuth has none.
    void simpleIcon_data() {
        QTest::addColumn<int>("azimuth");
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("right");
        QTest::newRow("north") << 0 << true << false;
        QTest::newRow("east") << 90 << false << true;
        QTest::newRow("none") << -999 << false << false;
        QTest::newRow("unset") << -9999 << false << false;
    }
    void simpleIcon() {
        QFETCH(int, azimuth);
        QFETCH(bool, up);
        QFETCH(bool, right);
        SeededMap seeded(QSize(300, 200));
        seeded.Show({Marker(0, 0, QString(), 255, azimuth)});
        const QImage picture = seeded.map.MapPicture();
        const QPoint c = seeded.Centre();
        QCOMPARE(picture.pixel(c + QPoint(-4, 3)), Red);
        QCOMPARE(CountDark(picture, QRect(c.x() - 1, c.y() - 6, 2, 3)) > 0, up);
        QCOMPARE(CountDark(picture, QRect(c.x() + 4, c.y() - 1, 3, 2)) > 0, right);
        // The circle and dot mark the occupancy picture around the marker.
        QCOMPARE(seeded.map.LabelTestPicture().pixel(c), qRgb(0, 0, 0));
    }

    // The pin's ball, on the marker, is the icon's grey ORed with the colour.
    void pinIconTakesTheColour() {
        SeededMap seeded(QSize(300, 200), false);
        seeded.Show({Marker(0, 0, QString(), 255)});
        QCOMPARE(seeded.map.MapPicture().pixel(seeded.Centre()), qRgb(255, 45, 45));
        QCOMPARE(seeded.map.LabelTestPicture().pixel(seeded.Centre()), qRgb(0, 0, 0));
    }

    // Markers beyond the view and the icon's reach are skipped and change
    // nothing; one whose icon reaches into the view is drawn.
    void markersOutsideTheView_data() {
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<bool>("visible");
        QTest::newRow("far left") << QPointF(-200, 0) << false;
        QTest::newRow("just beyond the reach") << QPointF(-161, 0) << false;
        QTest::newRow("half in the view") << QPointF(-152, 0) << true;
        QTest::newRow("far below") << QPointF(0, 5000) << false;
    }
    void markersOutsideTheView() {
        QFETCH(QPointF, offset);
        QFETCH(bool, visible);
        SeededMap seeded(QSize(300, 200));
        seeded.Show({Marker(0, 0), Marker(offset.x(), offset.y())});
        const QImage withOutsider = seeded.map.MapPicture();
        seeded.Show({Marker(0, 0)});
        QCOMPARE(withOutsider == seeded.map.MapPicture(), !visible);
    }

    // Over a stretched background (1000 x 800 shows a 640 x 512 image, scale
    // 0.64) a marker lands on the background point of its position, and the
    // pointer there reads that position back.
    void stretchedBackground() {
        SeededMap seeded(QSize(1000, 800));
        WebMap& map = seeded.map;
        const QString request = map.MapRequestText();
        QCOMPARE(map.ImageScale(), 0.64);
        // A magenta square around the image pixel 100 right of and 50 below the centre.
        QImage image(map.ImageWidth(), map.ImageHeight(), QImage::Format_RGB32);
        image.fill(Qt::white);
        const QPoint spot(image.width() / 2 + 100, image.height() / 2 + 50);
        QPainter(&image).fillRect(QRect(spot - QPoint(15, 15), QSize(31, 31)), QColor(255, 0, 255));
        QVERIFY(image.save(map.CacheFilePath(request, QStringLiteral(".png"))));

        seeded.Show({Marker(100, 50)}); // metres of 100 and 50 image pixels
        const QImage picture = map.MapPicture();
        const QPoint onScreen = seeded.Centre() + QPoint(156, 78);             // 100 / 0.64, 50 / 0.64
        QCOMPARE(picture.pixel(onScreen + QPoint(16, 16)), qRgb(255, 0, 255)); // the square
        QCOMPARE(picture.pixel(onScreen + QPoint(-4, 3)), Red);                // the dot on it
        QCOMPARE(picture.pixel(onScreen + QPoint(40, 40)), qRgb(255, 255, 255));

        const double mpp = mMapProjection::MetresPerPixel(kZoom);
        double lat = 0, lon = 0, expectedLat = 0, expectedLon = 0, angle = 0, distance = 0;
        mMapProjection::MercatorToLatLon(100 * mpp, -50 * mpp, expectedLat, expectedLon);
        map.CursorPosition(500 + 100 / 0.64, 400 + 50 / 0.64, lat, lon, angle, distance);
        QVERIFY2(std::fabs(lat - expectedLat) < 1e-9 && std::fabs(lon - expectedLon) < 1e-9,
                 qPrintable(QStringLiteral("%1 %2").arg(lat, 0, 'f', 9).arg(lon, 0, 'f', 9)));
    }

    // Without automatic placement the box starts one clearance right of and
    // below the marker: 8 pixels for simple icons, 20 for the pin.
    void fixedLabelPlace_data() {
        QTest::addColumn<bool>("simple");
        QTest::addColumn<int>("clearance");
        QTest::newRow("simple") << true << 8;
        QTest::newRow("pin") << false << 20;
    }
    void fixedLabelPlace() {
        QFETCH(bool, simple);
        QFETCH(int, clearance);
        SeededMap seeded(QSize(300, 200), simple);
        seeded.map.setLabelAutoPlacement(false);
        seeded.Show({Marker(0, 0, "Alpha"), Marker(6, 4, "Beta")});
        const QImage picture = seeded.map.MapPicture();
        const QPoint c = seeded.Centre();
        QCOMPARE(picture.pixel(c + QPoint(clearance, clearance)), qRgb(0, 0, 0)); // outline corner
        QCOMPARE(picture.pixel(c + QPoint(clearance + 1, clearance + 1)), LabelFill);
        QVERIFY(!seeded.map.LabelsLeftOut());
    }

    // The first free place in the order upper left, lower right, upper
    // right, lower left; label-less markers stand in the way.
    void labelCorner_data() {
        QTest::addColumn<QStringList>("blockers");
        QTest::addColumn<QPoint>("quadrant"); // sign of the box centre from the marker
        QTest::newRow("lone marker: upper left") << QStringList() << QPoint(-1, -1);
        QTest::newRow("upper left blocked: lower right") << QStringList{Marker(-16, -14)} << QPoint(1, 1);
        QTest::newRow("upper left and lower right blocked: upper right")
            << QStringList{Marker(-16, -14), Marker(16, 14)} << QPoint(1, -1);
    }
    void labelCorner() {
        QFETCH(QStringList, blockers);
        QFETCH(QPoint, quadrant);
        SeededMap seeded(QSize(300, 200));
        seeded.Show(QStringList{Marker(0, 0, "A")} + blockers);
        const QRect box = Extent(seeded.map.MapPicture(), LabelFill);
        QVERIFY(!box.isEmpty());
        const QPoint c = seeded.Centre();
        const QPoint fromMarker = box.center() - c;
        QCOMPARE(QPoint(fromMarker.x() > 0 ? 1 : -1, fromMarker.y() > 0 ? 1 : -1), quadrant);
        // The box's corner nearest the icon lies one clearance from the marker.
        const QPoint near(quadrant.x() < 0 ? box.right() + 1 : box.left() - 1,
                          quadrant.y() < 0 ? box.bottom() + 1 : box.top() - 1);
        QVERIFY2((near - (c + QPoint(8 * quadrant.x(), 8 * quadrant.y()))).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(near.x() - c.x()).arg(near.y() - c.y())));
    }

    // Crowded labels are left out and the notice is printed on the map,
    // not on the copy kept for the fetch notices.
    void crowdedLabelsAreLeftOut() {
        SeededMap seeded(QSize(300, 200));
        QStringList markers;
        for (int i = 0; i < 40; ++i)
            markers << Marker(-60 + 3 * i, (i % 5) * 3, QStringLiteral("Station %1").arg(i));
        seeded.Show(markers);
        QVERIFY(seeded.map.LabelsLeftOut());
        const QRect notice(0, 185, 150, 15);
        QVERIFY(CountDark(seeded.map.MapPicture(), notice) > 20);
        QCOMPARE(CountDark(seeded.map.PreMessagePicture(), notice), 0);
    }

    // Renders both icon kinds with ticks, placed labels, leader lines, the
    // notice and the scale bar side by side into map_render.png next to
    // the test program, for a person to look at.
    void savesOverview() {
        QStringList markers;
        const QStringList names{"Crystal Palace", "Alexandra Palace", "Croydon", "Wrotham", "Guildford",
                                "Reigate",        "Bluebell Hill",    "Hemel",   "Kenley",  "Wood Norton"};
        for (int i = 0; i < 40; ++i) {
            const double dx = -200 + (i * 37) % 400, dy = -150 + (i * 53) % 300;
            const int colour = i % 3 == 0 ? 255 : i % 3 == 1 ? 0xFF0000 : 0x00A000;
            const int azimuth = i % 4 == 0 ? -999 : (i * 45) % 360;
            markers << Marker(dx, dy, names[i % names.size()], colour, azimuth);
            // A second record on the same spot adds a second label line.
            if (i % 5 == 0)
                markers << Marker(dx, dy, QStringLiteral("9%1.%2 MHz").arg(i % 8).arg(i % 10), colour);
        }
        // A tight cluster whose labels cannot all find a place.
        for (int i = 0; i < 12; ++i)
            markers << Marker(150 + 4 * (i % 4), 120 + 4 * (i / 4), QStringLiteral("Relay %1").arg(i),
                              0x800080, 30 * i);
        QImage overview(1000, 400, QImage::Format_RGB32);
        QPainter out(&overview);
        for (bool simple : {true, false}) {
            SeededMap seeded(QSize(500, 400), simple, QColor(236, 232, 220));
            seeded.map.setScaleBar(true);
            seeded.Show(markers);
            QVERIFY(seeded.map.LabelsLeftOut());
            QVERIFY(Extent(seeded.map.MapPicture(), LabelFill).width() > 100);
            QVERIFY(CountDark(seeded.map.MapPicture(), QRect(2, 2, 60, 20)) > 20); // scale bar
            out.drawImage(simple ? 0 : 500, 0, seeded.map.MapPicture());
        }
        out.end();
        const QString file = QCoreApplication::applicationDirPath() + QStringLiteral("/map_render.png");
        QVERIFY(overview.save(file));
        qInfo("overview written to %s", qPrintable(file));
    }
};

QTEST_MAIN(TestMapRender)
#include "tst_maprender.moc"
