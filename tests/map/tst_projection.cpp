/*
 * Checks the spherical Mercator arithmetic of mMapProjection: degrees to metres and back, metres
 * to tile numbers and back, and the sizes, scales and zoom levels derived from them. Most tests
 * are table driven, with a _data function filling rows that the function of the same name fetches.
 * Round trips feed the forward result into the inverse call, so both directions have to agree with
 * each other as well as with the reference numbers. Input without a usable result, such as a pole
 * or a zero extent, must throw an AppError.
 */
#include "TestSupport.h"

#include "map/mMapProjection.h"
#include "platform/AppError.h"

#include <QtTest>

#include <cmath>

using namespace mMapProjection;

namespace {
// Pi times the sphere radius 6378137 m. The square world map runs from minus to plus this value on
// both axes.
constexpr double kHalfWorld = 20037508.342789244;
}

class TestProjection : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    // Reference points in EPSG:3857 metres. Made once with the textbook
    // spherical Mercator formulas (the form cs2cs EPSG:4326 EPSG:3857 uses):
    //   python3 -c "import math; R=6378137; f=lambda lat,lon: (R*math.radians(lon),
    //     R*math.log(math.tan(math.pi/4+math.radians(lat)/2))); print('%.4f %.4f' % f(LAT, LON))"
    void forwardAndBack_data() {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("easting");
        QTest::addColumn<double>("northing");
        // The two rows at 85.05 degrees are opposite corners of the square map, and longitudes 180
        // and -180 must keep their own signs there. The row at 89.5 degrees has a northing of
        // 34,662,081 m, well beyond the square, so the projection must not limit latitude to the
        // map's edge.
        const struct {
            double lat, lon, e, n;
        } table[] = {
            {0, 0, 0.0000, 0.0000},
            {51.5, -0.12, -13358.3389, 6710219.0832},
            {-33.8688, 151.2093, 16832542.2792, -4011198.6473},
            {85.0511287798066, 180, 20037508.3428, 20037508.3428},
            {-85.0511287798066, -180, -20037508.3428, -20037508.3428},
            {48.123456, 7.654321, 852075.1161, 6127418.1446},
            {64.1466, -21.9426, -2442639.0587, 9387089.6498},
            {-54.8019, -68.303, -7603455.1797, -7323513.4775},
            {1e-06, 1e-06, 0.1113, 0.1113},
            {89.5, -179.9, -20026376.3937, 34662081.0706},
        };
        // The row name is built from the coordinates, so a failure shows which point it belongs
        // to.
        for (const auto& row : table)
            QTest::addRow("%g,%g", row.lat, row.lon) << row.lat << row.lon << row.e << row.n;
    }
    void forwardAndBack() {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(double, easting);
        QFETCH(double, northing);
        double e = 0, n = 0;
        QVERIFY(LatLonToMercator(lat, lon, e, n, 0));
        // The reference values are rounded to four decimals, so a millimetre of tolerance covers
        // their rounding.
        QVERIFY(std::fabs(e - easting) < 1e-3);
        QVERIFY2(std::fabs(n - northing) < 1e-3, qPrintable(QString::number(n, 'f', 4)));
        double backLat = 0, backLon = 0;
        // The way back starts from the computed e and n rather than the rounded table values,
        // which is why it can be held to 1e-9 degrees, about 0.1 mm on the ground.
        QVERIFY(MercatorToLatLon(e, n, backLat, backLon, 0));
        QVERIFY(std::fabs(backLat - lat) < 1e-9);
        QVERIFY(std::fabs(backLon - lon) < 1e-9);
    }

    // A central meridian shifts the easting by its own longitude, with no
    // wrap (10N 175W from 10E lies 185 degrees west), and leaves the
    // northing alone; the way back adds it again. Same formulas as above,
    // with radians(LON - MERIDIAN).
    void centralMeridian_data() {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("meridian");
        QTest::addColumn<double>("easting");
        QTest::addColumn<double>("northing");
        // Five degrees east of the meridian, at 111,319.49 m per degree, give 556,597.45 m; the
        // northing is the one 51.5 has with meridian 0.
        QTest::newRow("east of 10E") << 51.5 << 15.0 << 10.0 << 556597.4540 << 6710219.0832;
        // -175 - 10 = -185 degrees, which gives an easting past the western edge of the square
        // map. The inverse must return -185 + 10 = -175 without wrapping in between.
        QTest::newRow("past the antimeridian") << 10.0 << -175.0 << 10.0 << -20594105.7968 << 1118889.9749;
        QTest::newRow("origin from 3W") << 0.0 << 0.0 << -3.0 << 333958.4724 << 0.0;
        QTest::newRow("south, 150E") << -33.8688 << 151.2093 << 150.0 << 134618.6602 << -4011198.6473;
    }
    void centralMeridian() {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(double, meridian);
        QFETCH(double, easting);
        QFETCH(double, northing);
        double e = 0, n = 0;
        QVERIFY(LatLonToMercator(lat, lon, e, n, meridian));
        QVERIFY2(std::fabs(e - easting) < 1e-3, qPrintable(QString::number(e, 'f', 4)));
        QVERIFY2(std::fabs(n - northing) < 1e-3, qPrintable(QString::number(n, 'f', 4)));
        double backLat = 0, backLon = 0;
        QVERIFY(MercatorToLatLon(e, n, backLat, backLon, meridian));
        QVERIFY(std::fabs(backLat - lat) < 1e-9);
        QVERIFY(std::fabs(backLon - lon) < 1e-9);
    }

    // Longitudes outside -180..180 are brought in; the poles themselves fail.
    void longitudeWrapAndPoles() {
        double e1 = 0, n1 = 0, e2 = 0, n2 = 0;
        // 190 - 360 = -170, so both calls describe the same point and must give equal results.
        LatLonToMercator(10, 190, e1, n1, 0);
        LatLonToMercator(10, -170, e2, n2, 0);
        QCOMPARE(e1, e2);
        QCOMPARE(n1, n2);
        // The Mercator northing grows without bound towards a pole, so there is no finite value to
        // return.
        QVERIFY_THROWS_EXCEPTION(AppError, LatLonToMercator(90, 0, e1, n1, 0));
        QVERIFY_THROWS_EXCEPTION(AppError, LatLonToMercator(-90, 0, e1, n1, 0));
        // At this latitude the northing equals half the circumference, which makes the world map
        // square.
        QCOMPARE(MaxMercatorLatitude(), 85.0511287798066);
        QCOMPARE(HalfCircumference(), kHalfWorld);
    }

    // Tiles of reference points, made with the textbook tile formulas:
    //   col = floor((lon + 180) / 360 * 2^z)
    //   row = floor((1 - asinh(tan(lat)) / pi) / 2 * 2^z)
    void tileOfPoint_data() {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        // Column: (-0.12 + 180) / 360 * 1024 = 511.66, cut down to 511.
        QTest::newRow("London z10") << 51.5 << -0.12 << 10 << 511 << 340;
        QTest::newRow("Sydney z12") << -33.8688 << 151.2093 << 12 << 3768 << 2457;
        QTest::newRow("vertex z15") << 48.123456 << 7.654321 << 15 << 17080 << 11373;
        QTest::newRow("Reykjavik z5") << 64.1466 << -21.9426 << 5 << 14 << 8;
        // Just north-east of the origin: the column value is slightly above 1 and gives 1, while
        // the row value is slightly below 1 and gives 0.
        QTest::newRow("near origin z1") << 0.0001 << 0.0001 << 1 << 1 << 0;
        QTest::newRow("Ushuaia z18") << -54.8019 << -68.303 << 18 << 81335 << 178977;
    }
    void tileOfPoint() {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(int, zoom);
        QFETCH(int, col);
        QFETCH(int, row);
        double e = 0, n = 0;
        LatLonToMercator(lat, lon, e, n, 0);
        // Starting at -1, which is no valid tile number, shows up a call that leaves its outputs
        // untouched.
        qint32 c = -1, r = -1;
        QVERIFY(Mercator2GoogleTile(e, n, zoom, c, r, 0));
        QCOMPARE(c, col);
        QCOMPARE(r, row);
        // The point lies inside the tile whose corner comes back.
        double west = 0, north = 0;
        GoogleTile2Mercator(zoom, c, r, west, north, 0);
        // A tile owns its west and north edges but not its east and south ones, so neighbouring
        // tiles never claim the same point.
        QVERIFY(e >= west && e < west + TileSizeMetres(zoom));
        QVERIFY(n <= north && n > north - TileSizeMetres(zoom));
    }

    // Boundaries go east and south; points outside the world are limited.
    void tileEdges_data() {
        QTest::addColumn<double>("easting");
        QTest::addColumn<double>("northing");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        // Four tiles meet at the origin; the south-eastern one, 1/1, must be chosen.
        QTest::newRow("origin z1") << 0.0 << 0.0 << 1 << 1 << 1;
        QTest::newRow("far away z0") << 9e9 << -9e9 << 0 << 0 << 0;
        QTest::newRow("north-west outside z3") << -9e9 << 9e9 << 3 << 0 << 0;
        QTest::newRow("south-east outside z3") << 9e9 << -9e9 << 3 << 7 << 7;
        // The plain formula gives column and row 4 here, but zoom 2 has tiles 0 to 3, so the
        // result is held at 3.
        QTest::newRow("south-east corner z2") << kHalfWorld << -kHalfWorld << 2 << 3 << 3;
    }
    void tileEdges() {
        QFETCH(double, easting);
        QFETCH(double, northing);
        QFETCH(int, zoom);
        QFETCH(int, col);
        QFETCH(int, row);
        qint32 c = -1, r = -1;
        Mercator2GoogleTile(easting, northing, zoom, c, r, 0);
        QCOMPARE(c, col);
        QCOMPARE(r, row);
    }

    void tileCorners() {
        double e = 0, n = 0;
        GoogleTile2Mercator(0, 0, 0, e, n, 0);
        QCOMPARE(e, -kHalfWorld);
        QCOMPARE(n, kHalfWorld);
        GoogleTile2Mercator(1, 1, 1, e, n, 0);
        // QCOMPARE compares doubles with a relative tolerance, which is useless next to zero.
        // Adding 1 to both sides turns it into a small absolute tolerance.
        QCOMPARE(e + 1.0, 1.0);
        QCOMPARE(n + 1.0, 1.0);
    }

    // Image metres per pixel carry no screen resolution; the map scale does.
    void resolutionAndScale() {
        QCOMPARE(TileSizeMetres(0), 40075016.68557849);
        // The world's width divided by the 256 pixels of one tile.
        QCOMPARE(MetresPerPixel(0), 156543.03392804097);
        QVERIFY(std::fabs(MetresPerPixel(21) - 0.0746455) < 1e-7);
        QCOMPARE(MetresPerPixel(11), MetresPerPixel(10) / 2);
        // Metres per pixel times dots per inch, divided by 0.0254 m per inch: 78,271.517 * 96 /
        // 0.0254 = 295,829,355.45.
        QVERIFY(std::fabs(GoogleZoomToMapScale(1, 96) - 295829355.45) < 0.01);
        QVERIFY(std::fabs(GoogleZoomToMapScale(10, 96) - 577791.71) < 0.01);
        QVERIFY(std::fabs(GoogleZoomToMapScale(21, 96) - 282.12) < 0.01);
        // One image pixel per screen pixel: a denser screen shows a larger N.
        QVERIFY(std::fabs(GoogleZoomToMapScale(10, 120) / GoogleZoomToMapScale(10, 96) - 1.25) < 1e-12);
        QVERIFY_THROWS_EXCEPTION(AppError, GoogleZoomToMapScale(10, 0));
    }

    // In these rows the answer is the highest zoom whose tile still spans the extent. For 10 km, a
    // tile measures 19,568 m at zoom 11 but just 9,784 m at zoom 12, so the answer is 11; rounding
    // to the nearest level would give 12.
    void zoomForExtent_data() {
        QTest::addColumn<double>("extent");
        QTest::addColumn<int>("zoom");
        QTest::newRow("1 km") << 1000.0 << 15;
        QTest::newRow("10 km") << 10000.0 << 11;
        QTest::newRow("100 km") << 100000.0 << 8;
        QTest::newRow("1000 km") << 1000000.0 << 5;
        QTest::newRow("one world") << 40075016.68557849 << 0;
        QTest::newRow("two thirds of the world") << 40075016.68557849 * 0.67 << 0;
        QTest::newRow("one metre") << 1.0 << 25;
    }
    void zoomForExtent() {
        QFETCH(double, extent);
        QFETCH(int, zoom);
        QCOMPARE(ZoomForExtent(extent), zoom);
    }

    void zoomForExtentFails_data() {
        QTest::addColumn<double>("extent");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -5.0;
        // One metre more than two worlds side by side.
        QTest::newRow("twice the world") << 2 * 40075016.68557849 + 1;
    }
    void zoomForExtentFails() {
        QFETCH(double, extent);
        QVERIFY_THROWS_EXCEPTION(AppError, ZoomForExtent(extent));
    }

    // Ratio of map length to ground length on the ellipsoid, which differs by direction. At the
    // equator the east factor is 1, but the north factor is 1 / (1 - e²) with e² about 0.00669438,
    // giving 1.0067395. The rows for 52 and -52 show that the sign of the latitude does not
    // matter.
    void scaleFactors_data() {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("east");
        QTest::addColumn<double>("north");
        QTest::newRow("equator") << 0.0 << 1.0 << 1.0067394967;
        QTest::newRow("45") << 45.0 << 1.4118448 << 1.4166023;
        QTest::newRow("52") << 52.0 << 1.6208897 << 1.6250303;
        QTest::newRow("-52") << -52.0 << 1.6208897 << 1.6250303;
    }
    void scaleFactors() {
        QFETCH(double, latitude);
        QFETCH(double, east);
        QFETCH(double, north);
        // Equatorial radius and inverse flattening of the WGS 84 ellipsoid.
        QVERIFY(std::fabs(ScaleFactorEast(latitude, 6378137, 298.257223563) - east) < 5e-8);
        QVERIFY(std::fabs(ScaleFactorNorth(latitude, 6378137, 298.257223563) - north) < 5e-8);
    }

    // The true factor is infinite at a pole. The functions must return a finite number there, and
    // the east one a very large number, so that later arithmetic does not meet an infinity.
    void scaleFactorsAtPoles() {
        QCOMPARE(ScaleFactorEast(0, 6378137, 298.257223563), 1.0);
        const double pole = ScaleFactorEast(90, 6378137, 298.257223563);
        QVERIFY(std::isfinite(pole) && pole > 1e10);
        QVERIFY(std::isfinite(ScaleFactorNorth(90, 6378137, 298.257223563)));
        QVERIFY(ScaleFactorEast(89, 6378137, 298.257223563) > ScaleFactorEast(88, 6378137, 298.257223563));
    }
};

QTEST_GUILESS_MAIN(TestProjection)
#include "tst_projection.moc"
