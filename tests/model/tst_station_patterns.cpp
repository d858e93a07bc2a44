/*
 * Checks what a station record derives from its stored values: bandwidth from the emission
 * designator, the texts of heights and antenna patterns, and whether a pattern is present or
 * directional. Each test builds its own record, sets some of the 36 values held per bearing and
 * compares what the derivations return, so the tests share no record. The slots ending in _data
 * supply rows, by column name, to the test of the same name.
 */
#include "TestSupport.h"
#include "model/cBCStation.h"

#include <QtTest>

// Pattern, height and bandwidth derivations of a record. Expected texts follow
// the list-text form "[" + values + "]" with the patterns "00" and "+0000;-0000".

namespace {

// Separators stand between the elements and not around them, so 36 copies of "-03" joined by ","
// hold 35 commas.
QString Repeat(const QString& element, const QString& separator, int count = 36) {
    QStringList items;
    for (int i = 0; i < count; ++i)
        items << element;
    return u'[' + items.join(separator) + u']';
}

// The callback gets the index k, not degrees: bearing 180 is k = 18. All 36 elements are
// overwritten, so no unset one is left from before.
void SetPattern(cBCStation& s, bool horizontal, const std::function<double(int)>& value) {
    for (int k = 0; k < 36; ++k) {
        if (horizontal)
            s.setHRPH(k, value(k));
        else
            s.setHRPV(k, value(k));
    }
}

} // namespace

class TestStationPatterns : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    // The unit letter stands where the decimal point would and scales to kHz: "2K70" is 2.7,
    // "8M00" is 8 x 1000 = 8000, "100H" is 100 / 1000 = 0.1.
    void emissionDesignator_data() {
        QTest::addColumn<QString>("designator");
        QTest::addColumn<bool>("set");
        QTest::addColumn<double>("bandwidth");
        QTest::newRow("200KF3EGN") << "200KF3EGN" << true << 200.0;
        QTest::newRow("8M00G7F") << "8M00G7F" << true << 8000.0;
        QTest::newRow("2K70J3E") << "2K70J3E" << true << 2.7;
        QTest::newRow("100HA1A") << "100HA1A" << true << 0.1;
        QTest::newRow("400H") << "400H" << true << 0.4;
        QTest::newRow("2K40") << "2K40" << true << 2.4;
        QTest::newRow("6M25") << "6M25" << true << 6250.0;
        QTest::newRow("1G00") << "1G00" << true << 1000000.0;
        QTest::newRow("200K alone") << "200K" << true << 200.0;
        QTest::newRow("lower case, blanks") << " 300kf8ehf " << true << 300.0;
        // From here on the designator gives no bandwidth. The call returns false and the 123
        // stored before must survive.
        QTest::newRow("F3E") << "F3E" << false << 123.0;
        // No bandwidth element: a letter H later in the text is no multiplier.
        QTest::newRow("F8EHF") << "F8EHF" << false << 123.0;
        QTest::newRow("digits only") << "200" << false << 123.0;
        QTest::newRow("other letter") << "200XF3E" << false << 123.0;
        QTest::newRow("empty") << "" << false << 123.0;
    }
    void emissionDesignator() {
        QFETCH(QString, designator);
        QFETCH(bool, set);
        QFETCH(double, bandwidth);
        cBCStation s;
        // None of the designators gives 123, so this value tells a kept bandwidth from a derived
        // one.
        s.setBandwidth(123);
        s.setEmissionDesignator(designator);
        QCOMPARE(s.UpdateBandwidthFromEmissionDesignator(), set);
        QCOMPARE(s.Bandwidth(), bandwidth);
    }

    void effHgtToString() {
        cBCStation s;
        s.setEffHgtMax(150);
        // With no height set, the maximum stands in for each of the 36 elements. The second
        // argument is the number of digits after the sign.
        QCOMPARE(s.EffHgtToString(QStringLiteral(";"), 4),
                 Repeat(QStringLiteral("+0150"), QStringLiteral(";")));
        s.setEffHgt(0, -30);
        s.setEffHgt(1, 0);
        s.setEffHgt(2, 1234.5);
        // Without this reset the unset element 3 would read +1235. Lowering the maximum does not
        // cut the stored 1234.5, which is still written, rounded up, as +1235.
        s.setEffHgtMax(150); // setting the height raised it
        const QString text = s.EffHgtToString(QStringLiteral(","), 4);
        QVERIFY(text.startsWith(QStringLiteral("[-0030,+0000,+1235,+0150,")));
        QCOMPARE(s.EffHgtToString(QStringLiteral(";"), 3).left(10), QStringLiteral("[-030;+000"));

        cBCStation gap;
        // Starting at 1 leaves element 0 unset. With no maximum to fill that gap the whole text is
        // empty, not just the one element.
        for (int k = 1; k < 36; ++k)
            gap.setEffHgt(k, 100);
        gap.setEffHgtMax(UnsetValue);
        QCOMPARE(gap.EffHgtToString(QStringLiteral(";"), 4), QString());
    }

    // Setting a height can raise the maximum but not lower it. ComputeEffHgtMax looks at the
    // heights again, here 250 and 120, and stores what it finds.
    void computeEffHgtMax() {
        cBCStation s;
        QCOMPARE(s.ComputeEffHgtMax(), -9999.0);
        s.setEffHgt(4, 250);
        s.setEffHgt(9, 300);
        s.setEffHgt(9, 120); // the maximum stays 300 until recomputed
        QCOMPARE(s.EffHgtMax(), 300.0);
        QCOMPARE(s.ComputeEffHgtMax(), 250.0);
        QCOMPARE(s.EffHgtMax(), 250.0);
    }

    void effHgtOneValue() {
        cBCStation s;
        // A record with no height set counts as having one value.
        QVERIFY(s.IsEffHgtOneValue());
        for (int k = 0; k < 36; ++k)
            s.setEffHgt(k, 75);
        QVERIFY(s.IsEffHgtOneValue());
        // The last element is the one changed, so a comparison that stopped early would miss it.
        s.setEffHgt(35, 76);
        QVERIFY(!s.IsEffHgtOneValue());
    }

    void hasPattern() {
        cBCStation s;
        QVERIFY(s.HasHHRP()); // every value unset counts as present
        SetPattern(s, true, [](int) { return 0.0; });
        QVERIFY(!s.HasHHRP());
        // Absent means 36 zeros. A single unset value among them makes the pattern count as
        // present again.
        s.setHRPH(17, -9999);
        QVERIFY(s.HasHHRP());
        SetPattern(s, false, [](int) { return 0.0; });
        QVERIFY(!s.HasVHRP());
    }

    // The result is true when at least one pattern is kept. A pattern is kept if the polarisation
    // uses its plane and it is not all zero.
    void cleanupPatterns_data() {
        QTest::addColumn<int>("polarisation");
        QTest::addColumn<bool>("hZero");
        QTest::addColumn<bool>("vZero");
        QTest::addColumn<bool>("hKept");
        QTest::addColumn<bool>("vKept");
        QTest::addColumn<bool>("result");
        QTest::newRow("vertical drops H") << 2 << false << false << false << true << true;
        QTest::newRow("horizontal drops V") << 1 << false << false << true << false << true;
        QTest::newRow("mixed keeps both") << 3 << false << false << true << true << true;
        QTest::newRow("mixed, zero H") << 3 << true << false << false << true << true;
        QTest::newRow("none, both zero") << 0 << true << true << false << false << false;
        QTest::newRow("code 4 drops both") << 4 << false << false << false << false << false;
    }
    void cleanupPatterns() {
        QFETCH(int, polarisation);
        QFETCH(bool, hZero);
        QFETCH(bool, vZero);
        QFETCH(bool, hKept);
        QFETCH(bool, vKept);
        QFETCH(bool, result);
        cBCStation s;
        s.setPolarisation(polarisation);
        SetPattern(s, true, [&](int k) { return hZero ? 0.0 : k % 4; });
        SetPattern(s, false, [&](int k) { return vZero ? 0.0 : 1 + k % 3; });
        QCOMPARE(s.CleanupAntennaPatterns(), result);
        for (int k = 0; k < 36; ++k) {
            // An unset element reads as 0, so these values cannot tell a cleared pattern from a
            // zero one. The check after the loop does that.
            QCOMPARE(s.HRPH(k), hKept ? double(k % 4) : 0.0);
            QCOMPARE(s.HRPV(k), vKept ? double(1 + k % 3) : 0.0);
        }
        // An unset pattern is all -9999: present, but no list text.
        if (!hKept) QVERIFY(s.HasHHRP() && s.HRPHToString(QStringLiteral(";")).isEmpty());
    }

    void directional() {
        cBCStation s;
        s.setPolarisation(bcpMixed);
        SetPattern(s, true, [](int) { return 3.0; });
        SetPattern(s, false, [](int k) { return k == 18 ? 10.0 : 0.0; });
        // In a mixed record one directional plane is not enough here: the horizontal pattern is
        // flat at 3, and the record as a whole is not directional.
        QVERIFY(!s.IsDirectional());
        QVERIFY(!s.Directional());
        QVERIFY(!s.IsHDirectional());
        QVERIFY(s.IsVDirectional());
        // The patterns stay as they are from here on. Only the polarisation code changes, and it
        // decides which plane is looked at; code 4 looks at neither.
        s.setPolarisation(bcpVertical);
        QVERIFY(s.IsDirectional());
        QVERIFY(!s.IsHDirectional());
        s.setPolarisation(bcpHorizontal);
        QVERIFY(!s.IsVDirectional());
        s.setPolarisation(4);
        QVERIFY(!s.IsDirectional());
    }

    // A horizontal pattern (polarisation H) equal everywhere but at one angle.
    void horizontalPatternDirectional_data() {
        QTest::addColumn<int>("angle"); // degrees, or -1 for a flat pattern
        QTest::addColumn<bool>("directional");
        QTest::newRow("flat") << -1 << false;
        // These rows change index 0, 1, 18 and 35. A difference at 0 leaves the other 35 values
        // equal to one another, so the first value must take part in the comparison.
        QTest::newRow("differs only at 0") << 0 << true;
        QTest::newRow("differs only at 10") << 10 << true;
        QTest::newRow("differs only at 180") << 180 << true;
        QTest::newRow("differs only at 350") << 350 << true;
    }
    void horizontalPatternDirectional() {
        QFETCH(int, angle);
        QFETCH(bool, directional);
        cBCStation s;
        s.setPolarisation(bcpHorizontal);
        SetPattern(s, true, [angle](int k) { return k * 10 == angle ? 2.0 : 0.0; });
        QCOMPARE(s.IsHDirectional(), directional);
        QCOMPARE(s.IsDirectional(), directional);
        QCOMPARE(s.Directional(), directional);
    }

    void patternTexts() {
        cBCStation s;
        s.setPolarisation(bcpHorizontal);
        // Losses are written as whole numbers of at least two digits, halves rounded up: 2.5 gives
        // 03, 0.4 gives 00 and 100 keeps its three digits.
        SetPattern(s, true, [](int k) {
            return k == 1 ? 2.5 : k == 2 ? 0.4 : k == 3 ? 12 : k == 4 ? 100 : 0;
        });
        const QString h = s.HRPHToString(QStringLiteral(";"));
        QVERIFY(h.startsWith(QStringLiteral("[00;03;00;12;100;00;")));
        QVERIFY(h.endsWith(QStringLiteral(";00]")));
        QCOMPARE(h.count(u';'), 35);
        QCOMPARE(s.HRPToString(QStringLiteral(";")), h);

        // An unset value after the first one empties the whole text.
        s.setHRPH(20, UnsetValue);
        QCOMPARE(s.HRPHToString(QStringLiteral(";")), QString());
        s.setHRPH(20, 0);
        s.setHRPH(0, UnsetValue); // the first value is written as stored
        QVERIFY(s.HRPHToString(QStringLiteral(";")).startsWith(QStringLiteral("[-9999;03;")));

        SetPattern(s, true, [](int) { return 0.0; });
        QCOMPARE(s.HRPHToString(QStringLiteral(";")), QString());
        QCOMPARE(s.HRPToString(QStringLiteral(";")), QString()); // not directional

        cBCStation v;
        v.setPolarisation(bcpMixed);
        // The horizontal values 6 and 1 are both above -3, so the smaller of the two planes is -3
        // at each bearing and the step at 180 degrees does not show.
        SetPattern(v, true, [](int k) { return k < 18 ? 6.0 : 1.0; });
        SetPattern(v, false, [](int) { return -3.0; });
        QCOMPARE(v.HRPVToString(QStringLiteral(",")), Repeat(QStringLiteral("-03"), QStringLiteral(",")));
        // Mixed: the smaller of the two at each bearing.
        QCOMPARE(v.HRPToString(QStringLiteral(",")), Repeat(QStringLiteral("-03"), QStringLiteral(",")));
    }

    void coordinatedCountriesText() {
        cBCStation s;
        QCOMPARE(s.CoordinatedCountriesToString(QStringLiteral(";"), true), QString());
        // No status is set for this country, and it is listed as A; the pending one is listed as
        // P. The second argument decides whether the statuses are written.
        auto france = std::make_shared<cCoordinatedCountry>();
        france->setCountry(QStringLiteral("F"));
        auto germany = std::make_shared<cCoordinatedCountry>();
        germany->setCountry(QStringLiteral("D"));
        germany->setCoordinationPending(true);
        s.CoordinatedCountries().Add(france, QStringLiteral("F"));
        s.CoordinatedCountries().Add(germany, QStringLiteral("D"));
        QCOMPARE(s.CoordinatedCountriesToString(QStringLiteral(";"), true), QStringLiteral("[F=A;D=P]"));
        QCOMPARE(s.CoordinatedCountriesToString(QStringLiteral(";"), false), QStringLiteral("[F;D]"));
    }
};

QTEST_GUILESS_MAIN(TestStationPatterns)
#include "tst_station_patterns.moc"
