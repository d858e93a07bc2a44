#include "TestSupport.h"
#include "model/cBCStation.h"
#include "model/cSharedSets.h"

#include <QtTest>

#include <cmath>
#include <optional>

class TestSharedSets : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    // Records given equal sets read the same values; a change to one record
    // leaves the other as it was, also once the two records are the set's
    // only owners.
    void equalSetsStayIndependent_data() {
        QTest::addColumn<bool>("importAlive");
        QTest::newRow("import still open") << true;
        QTest::newRow("records alone") << false;
    }
    void equalSetsStayIndependent() {
        QFETCH(bool, importAlive);
        auto sets = std::make_optional<cSharedSets>();
        cBCStation a, b;
        cSharedSets::Values pattern;
        for (std::size_t k = 0; k < 36; ++k)
            pattern[k] = k < 18 ? 0 : double(k % 5) * 2.5;
        sets->setHRPH(a, pattern);
        sets->setHRPH(b, pattern);
        if (!importAlive) sets.reset();
        a.setHRPH(20, 30);
        QCOMPARE(a.HRPH(20), 30.0);
        QCOMPARE(b.HRPH(20), pattern[20]);
        QCOMPARE(b.HRPH(21), 2.5);
    }

    // Unset elements read as unset; a negative zero keeps its sign.
    void unsetAndNegativeZero() {
        cSharedSets sets;
        cBCStation s;
        cSharedSets::Values values;
        values.fill(UnsetValue);
        values[3] = -0.0;
        sets.setHRPV(s, values);
        QVERIFY(std::signbit(s.HRPV(3)));
        QCOMPARE(s.HRPV(4), 0.0); // unset reads 0
    }

    void effectiveHeightsRaiseTheMaximum() {
        cSharedSets sets;
        cBCStation s;
        cSharedSets::Values heights;
        for (std::size_t k = 0; k < 36; ++k)
            heights[k] = 100 + double(k);
        sets.setEffHgt(s, heights);
        QCOMPARE(s.EffHgtMax(), 135.0);
        QCOMPARE(s.EffHgt(7), 107.0);
        QVERIFY(s.ContainsEffHgtArray());
    }
};

QTEST_GUILESS_MAIN(TestSharedSets)
#include "tst_sharedsets.moc"
