#include "ScriptedUserInterface.h"
#include "TestSupport.h"

#include "map/WebMap.h"
#include "map/mMapProjection.h"
#include "platform/AppError.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>

namespace {

// A map that never goes to the network: its provider is unknown, so every
// redraw ends without an image.
void Offline(WebMap& map, QSize size = QSize(400, 300)) {
    map.resize(size);
    map.setMapSource(QStringLiteral("offline"));
}

void Wheel(WebMap& map, int delta) {
    const QPointF at(10, 10);
    QWheelEvent event(at, map.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&map, &event);
}

} // namespace

class TestWebMapControl : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    // Distance from the centre and the bearing the host shows (minus Angle).
    void pointerReadOut_data() {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QPointF>("offset"); // pixels right and down of the centre
        QTest::addColumn<double>("distance");
        QTest::addColumn<double>("bearing");
        QTest::newRow("centre") << 0.0 << 10 << QPointF(0, 0) << 0.0 << 0.0;
        QTest::newRow("100 px right at the equator") << 0.0 << 10 << QPointF(100, 0) << 15287.41 << 90.0;
        QTest::newRow("below") << 0.0 << 10 << QPointF(0, 100) << -2.0 << 180.0;
        QTest::newRow("left") << 0.0 << 10 << QPointF(-100, 0) << 15287.41 << 270.0;
        // Up and right by the same amount at the equator: 45 degrees.
        QTest::newRow("up right") << 0.0 << 10 << QPointF(50, -50) << -1.0 << 45.0;
        // Along a parallel a ground metre is 1 / cos(latitude) Mercator metres.
        QTest::newRow("right at 60N")
            << 60.0 << 3 << QPointF(100, 0) << 100 * mMapProjection::MetresPerPixel(3) * 0.5 << 90.0;
        // Along a meridian the distance is the arc between the latitudes (the
        // scale at the pointer's latitude would make it far too short).
        QTest::newRow("up at 60N, zoom 1") << 60.0 << 1 << QPointF(0, -100) << -2.0 << 0.0;
    }
    void pointerReadOut() {
        QFETCH(double, latitude);
        QFETCH(int, zoom);
        QFETCH(QPointF, offset);
        QFETCH(double, distance);
        QFETCH(double, bearing);
        WebMap map;
        Offline(map, QSize(400, 400));
        map.setCentreLatitude(latitude);
        map.setZoom(zoom);
        double lat = 0, lon = 0, angle = 0, metres = 0;
        map.CursorPosition(200 + offset.x(), 200 + offset.y(), lat, lon, angle, metres);
        if (distance == -2.0) {
            // Along a meridian: the arc on the map's sphere between the latitudes.
            double e = 0, n = 0, reached = 0, ignored = 0;
            mMapProjection::LatLonToMercator(latitude, 0, e, n);
            mMapProjection::MercatorToLatLon(0, n - offset.y() * mMapProjection::MetresPerPixel(zoom),
                                             reached, ignored);
            QCOMPARE(lat, reached);
            distance = std::fabs(reached - latitude) * M_PI / 180 * mMapProjection::kSphereRadius;
        }
        if (distance >= 0)
            QVERIFY2(std::fabs(metres - distance) < 0.01, qPrintable(QString::number(metres, 'f', 3)));
        double shown = std::fmod(-angle + 360, 360);
        QVERIFY2(std::fabs(shown - bearing) < 1e-6 || std::fabs(shown - bearing - 360) < 1e-6,
                 qPrintable(QString::number(shown)));
        QVERIFY(angle >= -180 && angle <= 180);
    }

    // A left click reports the position, then centres the map there; a
    // right click only reports; a double click carries the first click.
    void clicks() {
        ScriptedUserInterface ui;
        WebMap map;
        Offline(map);
        map.setZoom(10);
        QList<QPair<int, double>> downs;
        connect(&map, &WebMap::MouseDown, this,
                [&](qint16& button, qint16&, double&, double& lon, double&, double&) {
                    downs.append({button, lon});
                });
        QList<double> picks;
        connect(&map, &WebMap::DoubleClick, this, [&](double&, double& lon) { picks.append(lon); });

        QTest::mouseClick(&map, Qt::RightButton, Qt::NoModifier, QPoint(300, 150));
        QCOMPARE(map.CentreLongitude(), 0.0);
        QTest::mouseClick(&map, Qt::LeftButton, Qt::NoModifier, QPoint(300, 150));
        const double clicked =
            100 * mMapProjection::MetresPerPixel(10) / mMapProjection::kSphereRadius * 180 / M_PI;
        QCOMPARE(downs.size(), 2);
        QCOMPARE(downs[0].first, 2);
        QCOMPARE(downs[1].first, 1);
        QVERIFY(std::fabs(downs[1].second - clicked) < 1e-9);
        QVERIFY(std::fabs(map.CentreLongitude() - clicked) < 1e-9);
        QTest::mouseDClick(&map, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QCOMPARE(picks.size(), 1);
        QCOMPARE(picks[0], map.ClickLongitude());
        QVERIFY(ui.Messages.isEmpty());
    }

    // KeyDown carries the key codes the map window acts on.
    void keyDown_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("shift");
        QTest::newRow("F1") << int(Qt::Key_F1) << 0 << 112 << 0;
        QTest::newRow("R") << int(Qt::Key_R) << 0 << 82 << 0;
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << 67 << 2;
        QTest::newRow("Shift+Alt+F") << int(Qt::Key_F) << int(Qt::ShiftModifier | Qt::AltModifier) << 70 << 5;
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 0 << 33 << 0;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 0 << 34 << 0;
        QTest::newRow("Left") << int(Qt::Key_Left) << 0 << 37 << 0;
        QTest::newRow("Down") << int(Qt::Key_Down) << 0 << 40 << 0;
    }
    void keyDown() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, code);
        QFETCH(int, shift);
        WebMap map;
        QList<QPair<int, int>> seen;
        connect(&map, &WebMap::KeyDown, this, [&](qint16& k, qint16& s) { seen.append({k, s}); });
        QTest::keyClick(&map, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Modifier keys going down are reported first, as keys of their own.
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.last(), (QPair<int, int>{code, shift}));
    }

    // The wheel zooms one level about the centre and stays within 1..21.
    void wheelZoom_data() {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("expected");
        QTest::newRow("in") << 10 << 120 << 11;
        QTest::newRow("out") << 10 << -120 << 9;
        QTest::newRow("in at 21") << 21 << 120 << 21;
        QTest::newRow("out at 1") << 1 << -120 << 1;
        QTest::newRow("in from 25") << 25 << 120 << 21;
        QTest::newRow("out from 0") << 0 << -120 << 1;
    }
    void wheelZoom() {
        QFETCH(int, zoom);
        QFETCH(int, delta);
        QFETCH(int, expected);
        WebMap map;
        Offline(map);
        map.setCentreLatitude(51.5);
        map.setZoom(zoom);
        Wheel(map, delta);
        QCOMPARE(map.Zoom(), expected);
        QCOMPARE(map.CentreLatitude(), 51.5);
    }

    // A quarter of a tile north; the centre stops at the Mercator limit.
    void scrollMap() {
        WebMap map;
        Offline(map);
        map.setZoom(0);
        map.ScrollMap(0, 25);
        double e = 0, n = 0;
        mMapProjection::LatLonToMercator(map.CentreLatitude(), map.CentreLongitude(), e, n);
        QVERIFY(std::fabs(n - mMapProjection::TileSizeMetres(0) / 4) < 1e-6);
        for (int i = 0; i < 4; ++i)
            map.ScrollMap(0, 25);
        QCOMPARE(map.CentreLatitude(), mMapProjection::MaxMercatorLatitude());
    }

    void centreMapKeepsOrSetsZoom() {
        WebMap map;
        Offline(map);
        map.setZoom(7);
        map.CentreMap(10, 20, -1);
        QCOMPARE(map.Zoom(), 7);
        map.CentreMap(10, 20, 0);
        QCOMPARE(map.Zoom(), 0);
        QCOMPARE(map.CentreLongitude(), 20.0);
    }

    // Every setter reports its own name; values equal to the default are
    // not stored, and what is stored reads back.
    void properties() {
        QTemporaryDir folder;
        QSettings store(folder.filePath("map.ini"), QSettings::IniFormat);
        WebMap map;
        QSignalSpy changed(&map, &WebMap::PropertyChanged);
        map.ReadProperties(store);
        QCOMPARE(changed.size(), 13);
        QCOMPARE(changed[0][0].toString(), QStringLiteral("Zoom"));
        QVERIFY(map.GreyBackdrop() && map.SimpleIcon() && map.ScaleBar());
        map.setMapType(QStringLiteral("hybrid"));
        map.setGreyBackdrop(false);
        map.setZoom(30);
        map.setIconScaleFactor(1.2f);
        map.setMarkers(QStringLiteral("51.5,-0.1,London"));
        map.WriteProperties(store);
        QCOMPARE(store.allKeys().size(), 5);

        WebMap copy;
        copy.ReadProperties(store);
        QCOMPARE(copy.MapType(), QStringLiteral("hybrid"));
        QVERIFY(!copy.GreyBackdrop());
        QCOMPARE(copy.Zoom(), 30);
        QCOMPARE(copy.IconScaleFactor(), 1.2f);
        QCOMPARE(copy.Markers(), QStringLiteral("51.5,-0.1,London"));
        QVERIFY(copy.MarkerSet().Items().empty()); // reading does not parse
    }

    void borderStyle_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("none") << "0" << true;
        QTest::newRow("single") << "1" << true;
        QTest::newRow("other number") << "2" << false;
        QTest::newRow("not a number") << "thin" << false;
    }
    void borderStyle() {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        WebMap map;
        bool thrown = false;
        try {
            map.setBorderStyle(text);
        } catch (const AppError&) {
            thrown = true;
        }
        QCOMPARE(thrown, !accepted);
        if (accepted) QCOMPARE(map.BorderStyle(), text);
    }
};

QTEST_MAIN(TestWebMapControl)
#include "tst_webmapcontrol.moc"
