/*
 * Checks the conversion between angles in degrees and position texts in both directions. The
 * static writers and readers of cBCStation are tested on single values, and the getters of a
 * record on a pair of coordinates, including the ITU form. Readers return -9999 if the hemisphere
 * letter is not found, but raise AppError if too little follows it. The last test feeds the output
 * of the writers back to the readers.
 */
#include "TestSupport.h"
#include "platform/AppError.h"
#include "model/cBCStation.h"

#include <QtTest>
#include <cmath>

// Position texts of a record: degrees, minutes and seconds with the
// hemisphere letter, and the ITU sign-and-digits form. Expected texts are
// worked out by hand from the degree values (1 s = 1/3600 degree).
class TestPositions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    void writers_data() {
        QTest::addColumn<double>("angle");
        QTest::addColumn<bool>("longitude");
        QTest::addColumn<bool>("symbols");
        QTest::addColumn<QString>("expected");
        const QString deg = QString(QChar(0x00B0));
        QTest::newRow("51.5") << 51.5 << false << false << "51N3000";
        QTest::newRow("51.5 with symbols") << 51.5 << false << true << "51" + deg + "N 30' 00\"";
        // 0.1276 degrees are 7.656 minutes, that is 7 minutes and 39.36 seconds, rounded to 39.
        QTest::newRow("south") << -0.1276 << false << false << "00S0739";
        // Only an angle above zero is north; zero itself goes to the south, and likewise to the
        // west for a longitude.
        QTest::newRow("0 is south") << 0.0 << false << false << "00S0000";
        QTest::newRow("-0.0001 is south") << -0.0001 << false << false << "00S0000";
        // 0.36 seconds round to 0, but the letter still follows the sign of the unrounded angle.
        QTest::newRow("0.0001 is north") << 0.0001 << false << false << "00N0000";
        // 59 minutes 59.964 seconds round up to a full degree, so the carry has to pass through
        // the minutes and must not leave 60 in the text.
        QTest::newRow("carry into degrees") << 51.99999 << false << false << "52N0000";
        QTest::newRow("half second up") << 52.508333 << false << false << "52N3030";
        // Two digits are the least width for a latitude, not a limit.
        QTest::newRow("three-digit degrees kept") << 123.5 << false << false << "123N3000";
        QTest::newRow("west") << -0.1276 << true << false << "000W0739";
        QTest::newRow("0 is west, with symbols") << 0.0 << true << true << "000" + deg + "W 00' 00\"";
        QTest::newRow("east") << 179.999 << true << false << "179E5956";
        // A half second rounds up whatever its binary value: degrees,
        // minutes and seconds added in decimal land just under it.
        QTest::newRow("0 07 12.5") << 0 + 7 / 60.0 + 12.5 / 3600 << false << false << "00N0713";
        QTest::newRow("89 30 27.5") << 89 + 30 / 60.0 + 27.5 / 3600 << false << false << "89N3028";
        // 59.5 seconds become 60, which is carried to minute 31.
        QTest::newRow("51 30 59.5") << 51 + 30 / 60.0 + 59.5 / 3600 << false << false << "51N3100";
        // The size of the angle is rounded and the sign gives the letter, so a western half second
        // also goes up, from 27.5 to 28.
        QTest::newRow("179 59 27.5 W") << -(179 + 59 / 60.0 + 27.5 / 3600) << true << false << "179W5928";
    }
    void writers() {
        QFETCH(double, angle);
        QFETCH(bool, longitude);
        QFETCH(bool, symbols);
        QFETCH(QString, expected);
        QCOMPARE(longitude ? cBCStation::LongitudeToString(angle, symbols)
                           : cBCStation::LatitudeToString(angle, symbols),
                 expected);
    }

    void recordTexts_data() {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<QString>("latText");
        QTest::addColumn<QString>("lonText");
        QTest::addColumn<QString>("ituLat");
        QTest::addColumn<QString>("ituLon");
        // Latitudes have two digits for the degrees and longitudes three, in both forms.
        QTest::newRow("London") << 51.5 << -0.1276 << "51N3000"
                                << "000W0739"
                                << "+513000"
                                << "-0000739";
        // The two forms treat zero differently: S and W with letters, but a plus sign in the ITU
        // form.
        QTest::newRow("origin") << 0.0 << 0.0 << "00S0000"
                                << "000W0000"
                                << "+000000"
                                << "+0000000";
        // The minus sign stays although all digits have been rounded to zero.
        QTest::newRow("just south") << -0.0001 << 12.25 << "00S0000"
                                    << "012E1500"
                                    << "-000000"
                                    << "+0121500";
        // Beyond 90 or 180 degrees the letter form is empty, while the ITU form still writes the
        // value.
        QTest::newRow("out of range") << 91.0 << -181.0 << ""
                                      << ""
                                      << "+910000"
                                      << "-1810000";
    }
    void recordTexts() {
        QFETCH(double, lat);
        QFETCH(double, lon);
        cBCStation s;
        s.setLatitude(lat);
        s.setLongitude(lon);
        // QTEST compares with the named column of the current row, so the expected texts need no
        // QFETCH.
        QTEST(s.GetLatitudeString(false), "latText");
        QTEST(s.GetLongitudeString(false), "lonText");
        QTEST(s.GetItuLatitudeString(), "ituLat");
        QTEST(s.GetItuLongitudeString(), "ituLon");
    }

    void readers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("longitude");
        QTest::addColumn<double>("expected");
        // Two digits after the letter are enough; the missing seconds count as 0.
        QTest::newRow("lower-case n, no seconds") << "51n30" << false << 51.5;
        QTest::newRow("south") << "51S3000" << false << -51.5;
        QTest::newRow("blank dropped") << "51N30 12" << false << 51 + 30 / 60.0 + 12 / 3600.0;
        QTest::newRow("symbol form") << QString("51") + QChar(0x00B0) + "N 30' 00\"" << false << 51.5;
        // The first two characters after the letter are the minutes and all the rest are seconds,
        // so 12.5 is read whole.
        QTest::newRow("seconds with a fraction") << "51N3012.5" << false << 51 + 30 / 60.0 + 12.5 / 3600.0;
        // With nothing before the letter the degrees are 0; then 51 is taken as minutes and 3012
        // as seconds.
        QTest::newRow("letter first") << "N513012" << false << 51 / 60.0 + 3012 / 3600.0;
        QTest::newRow("ITU text has no letter") << "+513000" << false << -9999.0;
        QTest::newRow("empty") << "" << false << -9999.0;
        // The sign is applied to the whole sum, so minutes and seconds also count westwards.
        QTest::newRow("longitude west") << "000W0739" << true << -(7 / 60.0 + 39 / 3600.0);
        QTest::newRow("longitude east, lower case") << "012e1500" << true << 12.25;
        // A longitude is searched for E or W, so this text counts as having no letter.
        QTest::newRow("N is no longitude letter") << "51N3000" << true << -9999.0;
    }
    void readers() {
        QFETCH(QString, text);
        QFETCH(bool, longitude);
        QFETCH(double, expected);
        const double got =
            longitude ? cBCStation::StringToLongitude(text) : cBCStation::StringToLatitude(text);
        // A small tolerance allows for sums added in another order; 1e-12 degrees is far below a
        // second.
        QVERIFY2(std::fabs(got - expected) < 1e-12, qPrintable(QString::number(got, 'g', 17)));
    }

    // Fewer than two characters after the letter is an invalid argument.
    void readersRefuseShortTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("51N") << "51N";
        // One character after the letter is still too few; 51n30 in the table above has the two
        // that are needed.
        QTest::newRow("51N3") << "51N3";
        QTest::newRow("51.5N") << "51.5N";
        // Degrees, minutes and seconds all stand before the letter, which leaves nothing after it.
        QTest::newRow("51 30 00 N") << "51 30 00 N";
    }
    void readersRefuseShortTexts() {
        QFETCH(QString, text);
        try {
            cBCStation::StringToLatitude(text);
            QFAIL("expected an invalid-argument failure");
        } catch (const AppError& e) {
            // An AppError with another number fails the test too.
            QCOMPARE(e.Number(), 5L);
        }
    }

    // What the writers write, the readers read back to the nearest second.
    void roundTrip() {
        // The uneven step makes the seconds differ from value to value. Doubled, the same values
        // cover the longitudes from -179.98 up to at most 180.
        for (double v = -89.99; v <= 90; v += 0.7371) {
            // Rounding to whole seconds can shift a value by half a second, 0.5 / 3600 degrees;
            // 1e-9 covers the floating-point error. Latitudes go through the form with symbols,
            // longitudes through the plain one.
            QVERIFY(std::fabs(cBCStation::StringToLatitude(cBCStation::LatitudeToString(v, true)) - v) <=
                    0.5 / 3600 + 1e-9);
            const double lon = 2 * v;
            QVERIFY(std::fabs(cBCStation::StringToLongitude(cBCStation::LongitudeToString(lon, false)) -
                              lon) <= 0.5 / 3600 + 1e-9);
        }
    }
};

QTEST_GUILESS_MAIN(TestPositions)
#include "tst_positions.moc"
