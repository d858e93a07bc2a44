#include "TestSupport.h"
#include "model/cBCStation.h"

#include <QtTest>
#include <cmath>

namespace {

// Metres north and east from (lat0, lon0) to (lat, lon), locally flat.
void Offset(double lat0, double lon0, double lat, double lon, double& north, double& east) {
    const double k = 6371000 * M_PI / 180;
    north = (lat - lat0) * k;
    east = (lon - lon0) * k * std::cos(lat0 * M_PI / 180);
}

} // namespace

// Grid references of a record's WGS84 position. Expected references were
// checked against PROJ (cct) with the same datum shifts and projections.
class TestGrid : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    void writer_data() {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<int>("figures");
        QTest::addColumn<QString>("expected");
        QTest::newRow("London") << 51.5 << -0.1276 << 6 << "TQ301796";
        QTest::newRow("London, 0 figures") << 51.5 << -0.1276 << 0 << "TL";
        QTest::newRow("London, 10 figures") << 51.5 << -0.1276 << 10 << "TQ3006479558";
        QTest::newRow("London, odd figures mean 6") << 51.5 << -0.1276 << 5 << "TQ301796";
        QTest::newRow("Guernsey reads CI") << 49.45 << -2.55 << 6 << "CI602501";
        QTest::newRow("Dublin, Irish before GB") << 53.35 << -6.26 << 6 << "IO159347";
        QTest::newRow("Belfast") << 54.6 << -5.93 << 6 << "IJ338744";
        QTest::newRow("Irish 2") << 55.3 << -6.1 << 6 << "ID207520";
        QTest::newRow("west of the Irish squares") << 52.0 << -11.0 << 6 << "Error";
        QTest::newRow("Paris, GEOREF") << 48.8566 << 2.3522 << 6 << "NKCD2151";
        // Easting exactly -100 km: no extra digit.
        QTest::newRow("negative exact 100 km") << 57.0 << -10.2441 << 6 << "MK000201";
        QTest::newRow("figures beyond 16 bits") << 51.5 << -0.1276 << 70000 << "";
    }
    void writer() {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(int, figures);
        cBCStation s;
        s.setLatitude(lat);
        s.setLongitude(lon);
        QTEST(s.GetAlphanumericGrid(figures), "expected");
    }

    // A half minute goes to the even minute, whether the position was typed
    // or read back from the station file's 15 significant digits. GEOREF:
    // zone X (135-150 E), band K (45-60 N), degrees F (140 E) and G (51 N),
    // then the minutes of longitude and latitude.
    void halfMinuteAfterALoad_data() {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<QString>("expected");
        QTest::newRow("140 32 30 E") << 51 + 19 / 60.0 << 140 + 32.5 / 60 << "XKFG3219";
        QTest::newRow("140 33 30 E") << 51 + 19 / 60.0 << 140 + 33.5 / 60 << "XKFG3419";
        QTest::newRow("51 19 30 N") << 51 + 19.5 / 60 << 140 + 32 / 60.0 << "XKFG3220";
    }
    void halfMinuteAfterALoad() {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(QString, expected);
        cBCStation s;
        s.setSiteName(QStringLiteral("Site"));
        s.setLatitude(lat);
        s.setLongitude(lon);
        QCOMPARE(s.GetAlphanumericGrid(6), expected);
        cBCStation back;
        back.StringToStation(s.StationToString(false), s.StationToString(true).split(u','));
        QCOMPARE(back.GetAlphanumericGrid(6), expected);
    }

    void reader_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("lat0");
        QTest::addColumn<double>("lon0");
        QTest::addColumn<double>("north");
        QTest::addColumn<double>("east");
        QTest::newRow("CI") << "CI602501" << 49.45 << -2.55 << 12.0 << -30.0;
        QTest::newRow("ci") << "ci602501" << 49.45 << -2.55 << 12.0 << -30.0;
        QTest::newRow("Irish") << "IO159346" << 53.35 << -6.26 << -94.0 << -24.0;
        QTest::newRow("negative exact 100 km") << "MK000201" << 57.0 << -10.2441 << -29.0 << 24.0;
    }
    void reader() {
        QFETCH(QString, text);
        QFETCH(double, lat0);
        QFETCH(double, lon0);
        QFETCH(double, north);
        QFETCH(double, east);
        cBCStation s;
        s.UpdatePositionFromAlphanumericGrid(text);
        double n = 0, e = 0;
        Offset(lat0, lon0, s.Latitude(), s.Longitude(), n, e);
        QVERIFY2(std::fabs(n - north) < 3 && std::fabs(e - east) < 3,
                 qPrintable(QStringLiteral("%1 m north, %2 m east").arg(n).arg(e)));
    }

    void readerLeavesPositionOnFailure_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("Irish letter without prefix") << "O159346";
        QTest::newRow("odd digits") << "TQ30179";
        QTest::newRow("empty") << "";
        QTest::newRow("GEOREF") << "NKCD2151";
    }
    void readerLeavesPositionOnFailure() {
        QFETCH(QString, text);
        cBCStation s;
        s.setLatitude(10);
        s.setLongitude(20);
        s.UpdatePositionFromAlphanumericGrid(text);
        QCOMPARE(s.Latitude(), 10.0);
        QCOMPARE(s.Longitude(), 20.0);
    }

    void readAndWriteAgain() {
        cBCStation s;
        s.UpdatePositionFromAlphanumericGrid(QStringLiteral("TQ301796"));
        QCOMPARE(s.GetAlphanumericGrid(6), QStringLiteral("TQ301796"));
    }

    void numericGrids() {
        cBCStation s;
        s.setLatitude(10);
        s.setLongitude(20);
        s.UpdatePositionFromNumericGrids(-999999999, 179558);
        QCOMPARE(s.Latitude(), 10.0);
        s.UpdatePositionFromNumericGrids(530064, -1e12);
        QCOMPARE(s.Latitude(), 10.0);
        QCOMPARE(s.Longitude(), 20.0);
        s.UpdatePositionFromNumericGrids(530064, 179558);
        double n = 0, e = 0;
        Offset(51.5, -0.1276, s.Latitude(), s.Longitude(), n, e);
        QVERIFY2(std::hypot(n, e) < 1, qPrintable(QString::number(std::hypot(n, e))));
    }

    // Written and read back, a position moves by at most half a cell (50 m
    // at 6 figures) in easting and northing, over both grids; grid north
    // turns away from true north in the west, so the test allows the half
    // diagonal.
    void roundTripStaysInsideHalfACell() {
        for (double lat = 49.3; lat < 60.8; lat += 0.37)
            for (double lon = -10.8; lon < 1.9; lon += 0.41) {
                cBCStation s;
                s.setLatitude(lat);
                s.setLongitude(lon);
                const QString text = s.GetAlphanumericGrid(6);
                if (text == u"Error" || text.size() != 8) continue;
                s.UpdatePositionFromAlphanumericGrid(text);
                double n = 0, e = 0;
                Offset(lat, lon, s.Latitude(), s.Longitude(), n, e);
                QVERIFY2(
                    std::hypot(n, e) < 75,
                    qPrintable(
                        QStringLiteral("%1 at %2, %3: %4, %5").arg(text).arg(lat).arg(lon).arg(n).arg(e)));
            }
    }
};

QTEST_GUILESS_MAIN(TestGrid)
#include "tst_grid.moc"
