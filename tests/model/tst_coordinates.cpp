/*
 * Tests conversions between latitude and longitude, the British and Irish grids with their
 * lettered references, Georef text, and datum shifts. Many of the functions return one number per
 * call and take a selector, 1 or 2, to choose which coordinate that is, so a full position needs
 * two calls with the same input. Unusable input is mostly reported by a large negative value or
 * the text Error, and in a few cases by an AppError. The helpers unpack the stored projection and
 * datum constants into the long argument lists and measure errors in metres, so that tolerances
 * mean a distance on the ground.
 */
#include "TestSupport.h"
#include "platform/AppError.h"
#include "model/mCoordinates.h"

#include <QtTest>
#include <cmath>

using namespace mCoordinates;

namespace {

// Takes latitude first, while the function it calls takes longitude first, so the two are swapped
// here on purpose. Selector 1 gives the easting and 2 the northing.
double Project(const Projection& p, double lat, double lon, int selector) {
    return LatLonToTransverseMercator(lon, lat, p.ellipsoid.a, p.ellipsoid.b, p.F0, p.lonOrigin, p.latOrigin,
                                      p.E0, p.N0, selector);
}

// The inverse of Project with the same constants; selector 1 gives latitude and 2 longitude, in
// degrees.
double Unproject(const Projection& p, double e, double n, int selector) {
    return TransverseMercatorToLatLon(e, n, p.ellipsoid.a, p.ellipsoid.b, p.F0, p.lonOrigin, p.latOrigin,
                                      p.E0, p.N0, selector);
}

// The height passed in is 0, and a height produced by the shift is not handed on. That is why a
// shift there and back returns very near the start but not exactly to it.
double Shift(const DatumShift& d, double lat, double lon, int selector) {
    return HelmertTransform(lat, lon, 0, d.from.a, d.from.b, d.to.a, d.to.b, d.tx, d.ty, d.tz, d.rx, d.ry,
                            d.rz, d.s, selector);
}

// Metres between two nearby positions in degrees (local flat approximation).
double MetresApart(double lat1, double lon1, double lat2, double lon2) {
    // Metres in one degree along a meridian, about 111195 for a sphere of radius 6371000 m.
    // Degrees of longitude shrink with the cosine of the latitude, so at 60 degrees one is worth
    // about half as much. Good for small distances only, and not across the 180 degree meridian.
    const double k = 6371000 * Pi() / 180;
    return std::hypot((lat1 - lat2) * k, (lon1 - lon2) * k * std::cos(DegToRad(lat1)));
}

} // namespace

class TestCoordinates : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    // Ordnance Survey, "A guide to coordinate systems in Great Britain",
    // worked examples C.1 and C.2 (OSGB36, Airy 1830).
    void osWorkedExample() {
        const double lat = 52 + 39.0 / 60 + 27.2531 / 3600;
        const double lon = 1 + 43.0 / 60 + 4.5177 / 3600;
        QVERIFY(std::fabs(Project(NationalGrid, lat, lon, 1) - 651409.903) < 0.001);
        QVERIFY(std::fabs(Project(NationalGrid, lat, lon, 2) - 313177.270) < 0.001);
        const double backLat = Unproject(NationalGrid, 651409.903, 313177.270, 1);
        const double backLon = Unproject(NationalGrid, 651409.903, 313177.270, 2);
        QVERIFY2(MetresApart(lat, lon, backLat, backLon) < 0.001,
                 qPrintable(QString::number(MetresApart(lat, lon, backLat, backLon))));
        // The expected values have seven decimals, so 5e-8 is half a unit in the last place, about
        // 6 mm of latitude. The check above is stricter because it compares with the unrounded
        // start.
        QVERIFY(std::fabs(backLat - 52.6575703) < 5e-8);
        QVERIFY(std::fabs(backLon - 1.7179216) < 5e-8);
    }

    // The failure value depends on the function, not on the unit of its result.
    // TransverseMercatorToLatLon and GeorefToLatLon give -999, the others here -999999999,
    // including the Helmert shift although it returns degrees. A caller has to test for the right
    // one.
    void selectorsOutsideOneAndTwo() {
        QCOMPARE(Project(NationalGrid, 52, 1, 3), -999999999.0);
        QCOMPARE(Unproject(NationalGrid, 600000, 300000, 0), -999.0);
        QCOMPARE(Shift(Wgs84ToGB, 52, 1, 3), -999999999.0);
        QCOMPARE(AlphanumericToNationalGrid(QStringLiteral("TG 514 131"), 3), -999999999.0);
        QCOMPARE(AlphanumericToIrishGrid(QStringLiteral("IO 159 346"), 0, true), -999999999.0);
        QCOMPARE(GeorefToLatLon(QStringLiteral("MKQG5230"), 3), -999.0);
    }

    // The iteration for the latitude is bounded: a northing far outside any
    // grid gives the failure value instead of looping. 11000000 m is one
    // whose arc never meets the tolerance; 1e15 m converges beyond the pole.
    void farNorthingFailsInsteadOfLooping_data() {
        QTest::addColumn<double>("northing");
        QTest::newRow("rounds run out") << 11000000.0;
        QTest::newRow("rounds run out, south") << -14000000.0;
        QTest::newRow("beyond the pole") << 1e15;
        // The grid's false northing is -100000 m and its origin lies at 49 degrees, so this asks
        // for an arc of 5800000 m, about 52 degrees, and would end near latitude 101. Meeting the
        // tolerance is not enough; the latitude must also exist.
        QTest::newRow("just beyond the north pole") << 5700000.0;
    }
    void farNorthingFailsInsteadOfLooping() {
        QFETCH(double, northing);
        // Both selectors must fail. A longitude worked out from a latitude that was not found
        // would look like a usable result.
        QCOMPARE(Unproject(NationalGrid, 400000, northing, 1), -999.0);
        QCOMPARE(Unproject(NationalGrid, 400000, northing, 2), -999.0);
    }
    void initialLatitudeGivesUp() {
        const double aF0 = Airy1830.a * NationalGrid.F0, bF0 = Airy1830.b * NationalGrid.F0;
        const double n = (aF0 - bF0) / (aF0 + bF0);
        // This is the same northing as in the first row above. The inner function reports that its
        // rounds ran out with NaN, while the full conversion gives -999 for it.
        QVERIFY(std::isnan(InitialLatitude(11000000, -100000, aF0, DegToRad(49), n, bF0)));
    }

    void initialLatitudeMatchesTheArc() {
        const Ellipsoid e = Airy1830;
        const double aF0 = e.a * NationalGrid.F0, bF0 = e.b * NationalGrid.F0;
        const double n = (aF0 - bF0) / (aF0 + bF0);
        const double phi = InitialLatitude(313177.270, -100000, aF0, DegToRad(49), n, bF0);
        // Checks the iteration by its own definition: the arc from the origin to the latitude
        // found must equal the northing less the false northing, 313177.270 + 100000 = 413177.270
        // m. The arc of the origin to itself is 0.
        QVERIFY(std::fabs(MeridionalArc(bF0, n, DegToRad(49), phi) - 413177.270) < 1e-6);
        QCOMPARE(MeridionalArc(bF0, n, DegToRad(49), DegToRad(49)), 0.0);
    }

    void nationalGridWriter_data() {
        QTest::addColumn<double>("easting");
        QTest::addColumn<double>("northing");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("expected");
        // Coordinates are rounded to the last digit written, not cut: 313177 m becomes 3132
        // hundreds, hence 132 and not 131.
        QTest::newRow("6 digits") << 651409.903 << 313177.270 << 6 << "TG 514 132";
        QTest::newRow("10 digits") << 651409.903 << 313177.270 << 10 << "TG 51410 13177";
        // With no digits the rounding unit is the whole 100 km square. Easting 651409.903 is
        // nearer to 700000 than to 600000, so the letters name TH although the point lies in TG.
        QTest::newRow("0 digits: nearest corner") << 651409.903 << 313177.270 << 0 << "TH";
        QTest::newRow("odd count means 6") << 651409.903 << 313177.270 << 5 << "TG 514 132";
        QTest::newRow("negative count means 6") << 651409.903 << 313177.270 << -2 << "TG 514 132";
        // Halves go to the even neighbour: 6514.5 hundreds falls to 6514, while 6515.5 in the next
        // row rises to 6516.
        QTest::newRow("tie to even down") << 651450.0 << 313100.0 << 6 << "TG 514 131";
        QTest::newRow("tie to even up") << 651550.0 << 313100.0 << 6 << "TG 516 131";
        QTest::newRow("negative northing") << 360000.0 << -50000.0 << 6 << "XD 600 500";
        QTest::newRow("origin of SV") << 0.0 << 0.0 << 6 << "SV 000 000";
        // A negative exact multiple of 100 km carries no digit.
        QTest::newRow("negative 200 km easting") << -200000.0 << 50000.0 << 6 << "RY 000 500";
        QTest::newRow("negative 100 km northing") << 360000.0 << -100000.0 << 6 << "XD 600 000";
        // The square is found by rounding down, also below zero. -250000 lies in the column
        // starting at -300000, and the digits count the remaining 50000 m eastwards from there,
        // giving 500.
        QTest::newRow("negative easting inside square") << -250000.0 << 50000.0 << 6 << "RX 500 500";
        QTest::newRow("outside the letters") << 2000000.0 << 300000.0 << 6 << "Error";
        QTest::newRow("beyond 32 bits") << 1e12 << 300000.0 << 6 << "Error";
    }
    void nationalGridWriter() {
        QFETCH(double, easting);
        QFETCH(double, northing);
        QFETCH(int, digits);
        QFETCH(QString, expected);
        const QString text = NationalGridToAlphanumeric(easting, northing, qint16(digits));
        QCOMPARE(text, expected);
        // Only the six-digit rows are read back, as the expected corner assumes steps of 100 m.
        // nearbyint in its default mode also sends halves to the even neighbour, so it agrees with
        // the writer on the tie rows.
        if (expected != u"Error" && digits == 6) {
            // The reader gives back the corner the writer named.
            QCOMPARE(AlphanumericToNationalGrid(text, 1), 100 * std::nearbyint(easting / 100));
            QCOMPARE(AlphanumericToNationalGrid(text, 2), 100 * std::nearbyint(northing / 100));
        }
    }

    void nationalGridReader_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("easting");
        QTest::addColumn<double>("northing");
        QTest::newRow("with blanks") << "TG 514 131" << 651400.0 << 313100.0;
        QTest::newRow("lower case, no blanks") << "tg514131" << 651400.0 << 313100.0;
        // Letters without digits stand for the south-west corner of their square.
        QTest::newRow("letters alone") << "TG" << 600000.0 << 300000.0;
        QTest::newRow("SV") << "SV" << 0.0 << 0.0;
        QTest::newRow("10 digits") << "TQ 30064 79558" << 530064.0 << 179558.0;
        QTest::newRow("negative northing") << "XD 600 500" << 360000.0 << -50000.0;
        // The digits are split in half, easting first, so an odd number can't be read. Ten digits,
        // which is one metre, is the longest form accepted, and twelve fail.
        QTest::newRow("five digits") << "TG 51413" << -999999999.0 << -999999999.0;
        QTest::newRow("twelve digits") << "TG 123456 123456" << -999999999.0 << -999999999.0;
        QTest::newRow("one letter") << "G 514 131" << -999999999.0 << -999999999.0;
        QTest::newRow("three letters") << "TGA 514 131" << -999999999.0 << -999999999.0;
        QTest::newRow("letter I is no grid letter") << "TI 514 131" << -999999999.0 << -999999999.0;
    }
    void nationalGridReader() {
        QFETCH(QString, text);
        QFETCH(double, easting);
        QFETCH(double, northing);
        QCOMPARE(AlphanumericToNationalGrid(text, 1), easting);
        QCOMPARE(AlphanumericToNationalGrid(text, 2), northing);
    }

    void irishGridWriter_data() {
        QTest::addColumn<double>("easting");
        QTest::addColumn<double>("northing");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("expected");
        QTest::newRow("IO") << 315904.0 << 234671.0 << 6 << "IO 159 347";
        QTest::newRow("0 digits") << 315904.0 << 234671.0 << 0 << "IO";
        QTest::newRow("10 digits") << 315904.0 << 234671.0 << 10 << "IO 15904 34671";
        // The limits are tested after rounding. 399950 m is 3999.5 hundreds, a tie that goes to
        // 4000 and so into column 4, outside the grid. In the same way -51 rounds to -1 hundred
        // and fails, while -49 rounds to 0 and is accepted.
        QTest::newRow("rounds into column 4") << 399950.0 << 234671.0 << 6 << "Error";
        QTest::newRow("rounds below 0") << -51.0 << 234671.0 << 6 << "Error";
        QTest::newRow("rounds to 0") << -49.0 << -49.0 << 6 << "IV 000 000";
        QTest::newRow("north-west square") << 50000.0 << 450000.0 << 6 << "IA 500 500";
        QTest::newRow("row 5") << 50000.0 << 500000.0 << 6 << "Error";
    }
    void irishGridWriter() {
        QFETCH(double, easting);
        QFETCH(double, northing);
        QFETCH(int, digits);
        QFETCH(QString, expected);
        QCOMPARE(IrishGridToAlphanumeric(easting, northing, qint16(digits)), expected);
    }

    void irishGridReader_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("prefix");
        QTest::addColumn<double>("easting");
        QTest::addColumn<double>("northing");
        QTest::newRow("IO") << "IO 159 346" << true << 315900.0 << 234600.0;
        QTest::newRow("lower case, blanks around") << "  io159346" << true << 315900.0 << 234600.0;
        QTest::newRow("no prefix, required") << "O 159 346" << true << -999999999.0 << -999999999.0;
        QTest::newRow("no prefix, not required") << "O 159 346" << false << 315900.0 << 234600.0;
        // The letters run five to a row from A in column 0, which puts E in column 4. The Irish
        // grid ends at column 3, so the writer never produces this letter and the reader refuses
        // it.
        QTest::newRow("GB-only letter") << "IE 159 346" << true << -999999999.0 << -999999999.0;
        QTest::newRow("two letters") << "IOA 159 346" << true << -999999999.0 << -999999999.0;
        QTest::newRow("odd digits") << "IO 159 34" << true << -999999999.0 << -999999999.0;
    }
    void irishGridReader() {
        QFETCH(QString, text);
        QFETCH(bool, prefix);
        QFETCH(double, easting);
        QFETCH(double, northing);
        QCOMPARE(AlphanumericToIrishGrid(text, 1, prefix), easting);
        QCOMPARE(AlphanumericToIrishGrid(text, 2, prefix), northing);
    }

    void georefWriter_data() {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        QTest::newRow("London") << 51.5 << -0.1276 << 0 << "MKQG 52 30";
        QTest::newRow("London, 1 decimal") << 51.5 << -0.1276 << 1 << "MKQG 52.3 30.0";
        QTest::newRow("London, 2 decimals") << 51.5 << -0.1276 << 2 << "MKQG 52.34 30.00";
        QTest::newRow("decimals above 2 mean 2") << 51.5 << -0.1276 << 5 << "MKQG 52.34 30.00";
        QTest::newRow("decimals below 0 mean 0") << 51.5 << -0.1276 << -1 << "MKQG 52 30";
        QTest::newRow("south-west corner") << -90.0 << -180.0 << 0 << "AAAA 00 00";
        // The latitude minutes are 59.9994 and would round to 60, but there is no letter beyond
        // the last degree below the pole. They are cut to 59 instead of carried.
        QTest::newRow("no carry in the top bands") << 89.99999 << 10.0 << 0 << "NMLQ 00 59";
        QTest::newRow("no carry, 2 decimals") << 89.99999 << 10.0 << 2 << "NMLQ 00.00 59.99";
        QTest::newRow("carry into next degree") << 51.999999 << -0.999999 << 0 << "MKQH 00 00";
        // Here the minutes do round to 60, and the carry runs through both levels: degree 44
        // becomes 45, which starts a new 15 degree band, so the band letter changes to K and the
        // degree letter goes back to A.
        QTest::newRow("carry into next band") << 44.999999 << 0.5 << 0 << "NKAA 30 00";
        QTest::newRow("carry into next zone") << 10.5 << 14.999999 << 0 << "PGAL 00 30";
        // East of the last zone the carry wraps round to the first, since 180 and -180 degrees are
        // the same meridian. Longitude has this way out and latitude has not.
        QTest::newRow("carry past the last zone") << 10.5 << 179.999999 << 0 << "AGAL 00 30";
        QTest::newRow("longitude 180 folds onto -180") << 10.5 << 180.0 << 0 << "AGAL 00 30";
        // The pole itself has no cell of its own and is written as the topmost one, degree 89 with
        // 59 minutes.
        QTest::newRow("north pole") << 90.0 << 0.0 << 0 << "NMAQ 00 59";
        QTest::newRow("latitude out of range") << 90.5 << 0.0 << 0 << "Error";
        QTest::newRow("longitude out of range") << 0.0 << -180.5 << 0 << "Error";
    }
    void georefWriter() {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(LatLonToGeoref(lat, lon, qint16(decimals)), expected);
    }

    void georefReader_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::newRow("minutes") << "MKQG5230" << 51.5 << -1 + 52.0 / 60;
        QTest::newRow("blanks and decimals") << "mkqg 52.3 30.0" << 51.5 << -1 + 52.3 / 60;
        QTest::newRow("no minutes") << "MKQG" << 51.0 << -1.0;
        // Minutes must stay below 60. Reading 60 as the next degree would give one place two
        // spellings.
        QTest::newRow("60 minutes") << "MKQG6030" << -999.0 << -999.0;
        QTest::newRow("odd minute digits") << "MKQG523" << -999.0 << -999.0;
        QTest::newRow("twelve minute digits") << "MKQG123456123456" << -999.0 << -999.0;
        // Twelve bands of 15 degrees cover the latitudes from pole to pole, lettered A to M
        // without I, so N is one too far. The degree letters in the next row stop at Q, the
        // fifteenth.
        QTest::newRow("band letter N") << "MNQG" << -999.0 << -999.0;
        QTest::newRow("degree letter R") << "MKRG" << -999.0 << -999.0;
        QTest::newRow("too short") << "MKQ" << -999.0 << -999.0;
        QTest::newRow("south-west corner") << "AAAA0000" << -90.0 << -180.0;
    }
    void georefReader() {
        QFETCH(QString, text);
        QFETCH(double, lat);
        QFETCH(double, lon);
        QCOMPARE(GeorefToLatLon(text, 1), lat);
        QCOMPARE(GeorefToLatLon(text, 2), lon);
    }

    void georefMinutesThatAreNoNumberFail() {
        // The six characters after the letters split evenly into 5.. and 330, so the length check
        // passes and the first half fails only when it is turned into a number. That failure is an
        // AppError, not the value -999.
        QVERIFY_THROWS_EXCEPTION(AppError, GeorefToLatLon(QStringLiteral("MKQG5..330"), 1));
    }

    void georefRoundTrip() {
        for (double lat = -89.5; lat < 90; lat += 7.3)
            for (double lon = -179.5; lon < 180; lon += 11.1) {
                const QString text = LatLonToGeoref(lat, lon, 2);
                // Two decimals of a minute are steps of about 0.00017 degrees. Rounding to the
                // nearest step is off by at most half of that, about 0.00008, so the limit holds
                // for rounding but would catch digits that are simply cut off.
                QVERIFY2(std::fabs(GeorefToLatLon(text, 1) - lat) < 0.0001, qPrintable(text));
                QVERIFY2(std::fabs(GeorefToLatLon(text, 2) - lon) < 0.0001, qPrintable(text));
            }
    }

    void arcTan2TakesYFirst_data() {
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("expected");
        QTest::newRow("y 1, x -1") << 1.0 << -1.0 << 3 * Pi() / 4;
        // With y at zero and x negative the angle is plus Pi, not minus Pi. Swapping the arguments
        // would give a different angle in each of these rows but the last, where both values are
        // equal.
        QTest::newRow("y 0, x -1") << 0.0 << -1.0 << Pi();
        QTest::newRow("y -1, x 0") << -1.0 << 0.0 << -Pi() / 2;
        QTest::newRow("y 1, x 2") << 1.0 << 2.0 << std::atan(0.5);
        QTest::newRow("y -1, x -1") << -1.0 << -1.0 << -3 * Pi() / 4;
    }
    void arcTan2TakesYFirst() {
        QFETCH(double, y);
        QFETCH(double, x);
        QFETCH(double, expected);
        QCOMPARE(ArcTan2(y, x), expected);
    }

    void arcTan2AtOriginFails() {
        try {
            ArcTan2(0, 0);
            QFAIL("expected a division-by-zero failure");
        } catch (const AppError& e) {
            // Both arguments zero define no angle and must raise error 11, division by zero. The
            // standard atan2 returns 0 there, so it can't replace this function without a check of
            // its own.
            QCOMPARE(e.Number(), 11L);
        }
    }

    void anglePrimitives() {
        QCOMPARE(Pi(), 4 * std::atan(1.0));
        QCOMPARE(DegToRad(180), Pi());
        QCOMPARE(RadToDeg(Pi() / 2), 90.0);
        QVERIFY(std::fabs(PackedDmsToDegrees(51.3045) - 51.5125) < 1e-9);
        // The degree part is zero, so the sign has to be taken from the whole number and applied
        // to the minutes and seconds as well: minus 7 minutes 30 seconds is -0.125 degrees.
        QVERIFY(std::fabs(PackedDmsToDegrees(-0.0730) - -0.125) < 1e-9);
        QVERIFY(std::fabs(PackedDmsToDegrees(10.00305) - (10 + 30.5 / 3600)) < 1e-9);
    }

    // Every whole minute from 0 to 89 degrees, both signs: D + M/100 is read as
    // D degrees M minutes, whatever binary arithmetic makes of the sum.
    void packedDmsEveryWholeMinute() {
        // Binary fractions make this worth trying for each minute: 0.29 times 100 comes out just
        // below 29, and cutting it would leave 28 minutes and nearly 100 seconds. Both signs are
        // tried, as rounding towards a fixed side could break only one of them.
        for (int d = 0; d < 90; ++d)
            for (int m = 0; m < 60; ++m) {
                const double packed = d + m / 100.0;
                const double expected = d + m / 60.0;
                const double positive = PackedDmsToDegrees(packed);
                const double negative = PackedDmsToDegrees(-packed);
                if (std::fabs(positive - expected) >= 1e-9 || std::fabs(negative + expected) >= 1e-9)
                    QFAIL(qPrintable(QString("%1 deg %2 min: %3, %4")
                                         .arg(d)
                                         .arg(m)
                                         .arg(positive, 0, 'g', 17)
                                         .arg(negative, 0, 'g', 17)));
            }
    }

    void packedDms_data() {
        QTest::addColumn<double>("packed");
        QTest::addColumn<double>("degrees");
        // The digits after the point are read as pairs with missing zeros added, so .3 means 30
        // minutes and not 3.
        QTest::newRow("51.3 is 30 minutes") << 51.3 << 51.5;
        QTest::newRow("minutes and seconds") << 51.3045 << 51.5125;
        QTest::newRow("negative") << -0.0730 << -0.125;
        QTest::newRow("one second") << 0.0001 << 1.0 / 3600;
        QTest::newRow("59 min 59 s") << 45.5959 << 45 + 59.0 / 60 + 59.0 / 3600;
        QTest::newRow("half a second") << 10.00305 << 10 + 30.5 / 3600;
        QTest::newRow("hundredth of a second") << 12.000001 << 12 + 0.01 / 3600;
        // This reads as 59 minutes and 59.9999999999 seconds, which must come out as one degree
        // within the tolerance and not fall back by a minute or a second.
        QTest::newRow("seconds carry into the degree") << 0.59599999999999 << 1.0;
        QTest::newRow("whole degrees") << 7.0 << 7.0;
    }
    void packedDms() {
        QFETCH(double, packed);
        QFETCH(double, degrees);
        const double got = PackedDmsToDegrees(packed);
        QVERIFY2(std::fabs(got - degrees) < 1e-9, qPrintable(QString::number(got, 'g', 17)));
    }

    void earthCentred_data() {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("z");
        QTest::newRow("0N 0E, km") << 0.0 << 0.0 << 6371.0 << 6371.0 << 0.0 << 0.0;
        QTest::newRow("0N 90E") << 0.0 << 90.0 << 1000.0 << 0.0 << 1000.0 << 0.0;
        QTest::newRow("0N 180W") << 0.0 << -180.0 << 2.0 << -2.0 << 0.0 << 0.0;
        QTest::newRow("north pole, m") << 90.0 << 45.0 << 6371000.0 << 0.0 << 0.0 << 6371000.0;
        // Shows the directions of the axes: x points to latitude 0, longitude 0, y to 90 degrees
        // east and z to the north pole. With radius 2 the distance from the axis is the square
        // root of 2, which splits into 1 along x and -1 along y.
        QTest::newRow("45S 45W") << -45.0 << -45.0 << 2.0 << 1.0 << -1.0 << -std::sqrt(2.0);
    }
    void earthCentred() {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(double, radius);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, z);
        const EarthCentredPoint p = DegreesToEarthCentred(latitude, longitude, radius);
        // The tolerance grows with the radius, because the cosine of 90 degrees is not exactly
        // zero in a double and the small remainder is multiplied by it. The result has the unit of
        // the radius, so kilometres and metres both work.
        QVERIFY(std::fabs(p[0] - x) < 1e-12 * radius);
        QVERIFY(std::fabs(p[1] - y) < 1e-12 * radius);
        QVERIFY(std::fabs(p[2] - z) < 1e-12 * radius);
    }

    // WGS84 to GB and back, and WGS84 to Irish and back, return to the start
    // within a centimetre over the grids (the height dropped on the way makes
    // the rest).
    void datumShiftsRoundTrip_data() {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<bool>("irish");
        QTest::newRow("London, GB") << 51.5 << -0.1276 << false;
        QTest::newRow("Lerwick, GB") << 60.15 << -1.15 << false;
        QTest::newRow("Dublin, Irish") << 53.35 << -6.26 << true;
        QTest::newRow("Scilly, GB") << 49.9 << -6.3 << false;
        QTest::newRow("Malin Head, Irish") << 55.38 << -7.37 << true;
    }
    void datumShiftsRoundTrip() {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(bool, irish);
        const DatumShift& there = irish ? Wgs84ToIrish : Wgs84ToGB;
        const DatumShift& back = irish ? IrishToWgs84 : GBToWgs84;
        // Both coordinates are taken from the same starting point. Feeding the shifted latitude
        // into the call for the longitude would mix two datums.
        const double lat2 = Shift(there, lat, lon, 1), lon2 = Shift(there, lat, lon, 2);
        // Without this check a shift that changes nothing would pass, since going there and back
        // would then be exact.
        QVERIFY(MetresApart(lat, lon, lat2, lon2) > 50); // the datums differ by tens of metres
        const double lat3 = Shift(back, lat2, lon2, 1), lon3 = Shift(back, lat2, lon2, 2);
        QVERIFY2(MetresApart(lat, lon, lat3, lon3) < 0.01,
                 qPrintable(QString::number(MetresApart(lat, lon, lat3, lon3))));
    }
};

// Runs the tests without a GUI, so no display is needed. The moc include that follows is required
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestCoordinates)
#include "tst_coordinates.moc"
