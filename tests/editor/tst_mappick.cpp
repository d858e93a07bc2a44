/*
 * Runs mMapPick::BoxesFor over a table of decimal degree pairs and compares the text it gives for
 * the degree, minute, second and hemisphere boxes. The rows cover the zero point, the sign,
 * rounding to whole seconds and the carry that rounding can start.
 */
#include "TestSupport.h"
#include "editor/mMapPick.h"

#include <QtTest>

class TestMapPick : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    void boxes_data() {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<QString>("lat"); // degrees minutes seconds hemisphere
        QTest::addColumn<QString>("lon");
        QTest::newRow("0 gives N and E") << 0.0 << 0.0 << "00 00 00 N"
                                         << "000 00 00 E";
        QTest::newRow("south and west") << -33.5 << -70.25 << "33 30 00 S"
                                        << "070 15 00 W";
        // 29.5 seconds becomes 30. In the longitude 59.5 becomes 60, which carries, so 1° 15'
        // 59.5" turns into 1° 16' 00".
        QTest::newRow("half a second rounds up")
            << 51 + 30 / 60.0 + 29.5 / 3600 << -(1 + 15 / 60.0 + 59.5 / 3600) << "51 30 30 N"
            << "001 16 00 W";
        QTest::newRow("just under half a second")
            << 51 + 30 / 60.0 + 29.4 / 3600 << 1 + 15 / 60.0 + 0.49 / 3600 << "51 30 29 N"
            << "001 15 00 E";
        QTest::newRow("carry into the degrees")
            << 10 + 59 / 60.0 + 59.5 / 3600 << 179 + 59 / 60.0 + 59.7 / 3600 << "11 00 00 N"
            << "180 00 00 E";
        // -1e-7 degrees is 0.00036 seconds and rounds to zero, yet the hemisphere still follows
        // the sign of the input.
        QTest::newRow("tiny negative rounds to 0 with S and W") << -1e-7 << -1e-7 << "00 00 00 S"
                                                                << "000 00 00 W";
    }
    void boxes() {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(QString, lat);
        QFETCH(QString, lon);
        const mMapPick::PickedBoxes b = mMapPick::BoxesFor(latitude, longitude);
        QCOMPARE(QStringList({b.latDeg, b.latMin, b.latSec, b.latNS}).join(u' '), lat);
        QCOMPARE(QStringList({b.lonDeg, b.lonMin, b.lonSec, b.lonEW}).join(u' '), lon);
    }
};

QTEST_GUILESS_MAIN(TestMapPick)
#include "tst_mappick.moc"
