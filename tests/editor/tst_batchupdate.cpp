#include "TestSupport.h"
#include "editor/mBatchUpdate.h"
#include "model/cBCStation.h"
#include "model/cCoordinatedCountry.h"

#include <QtTest>

namespace {

void AddCountry(cBCStation& s, const QString& code, const QString& status) {
    auto country = std::make_shared<cCoordinatedCountry>();
    country->setCountry(code);
    country->SetStatus(status);
    s.CoordinatedCountries().Add(country, code);
}

// "code:status" for each country, in order.
QStringList Countries(const cBCStation& s) {
    QStringList list;
    for (const cCoordinatedCountry& c : s.CoordinatedCountries())
        list << c.Key() + u':' + c.GetStatus();
    return list;
}

} // namespace

class TestBatchUpdate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    void position_data() {
        QTest::addColumn<QString>("degrees");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<QString>("hemisphere");
        QTest::addColumn<bool>("written");
        QTest::addColumn<double>("value");
        QTest::newRow("north") << "51"
                               << "30"
                               << "36"
                               << "N" << true << 51.51;
        QTest::newRow("south") << "51"
                               << "30"
                               << "36"
                               << "S" << true << -51.51;
        QTest::newRow("west") << "1"
                              << "15"
                              << ""
                              << "W" << true << -1.25;
        QTest::newRow("hemisphere alone writes nothing") << ""
                                                         << ""
                                                         << ""
                                                         << "S" << false << 0.0;
        QTest::newRow("minutes without degrees write nothing") << " "
                                                               << "30"
                                                               << ""
                                                               << "N" << false << 0.0;
        QTest::newRow("lower-case s is not south") << "10"
                                                   << ""
                                                   << ""
                                                   << "s" << true << 10.0;
    }
    void position() {
        QFETCH(QString, degrees);
        QFETCH(QString, minutes);
        QFETCH(QString, seconds);
        QFETCH(QString, hemisphere);
        QFETCH(bool, written);
        QFETCH(double, value);
        const std::optional<double> got = mBatchUpdate::BatchPosition(degrees, minutes, seconds, hemisphere);
        QCOMPARE(got.has_value(), written);
        if (written) QCOMPARE(*got, value);
    }

    void coordinationKeepsOtherCountries_data() {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("others kept with their states, new added")
            << QStringList{"BEL - Belgium", "", "   "} << QStringList{"F:P", "D  :R", "G:A", "BEL:A"};
        QTest::newRow("an entered country keeps its place and state, unpadded")
            << QStringList{"D   - Germany"} << QStringList{"F:P", "D:R", "G:A"};
        QTest::newRow("a code entered twice is added once")
            << QStringList{"I", "I   - Italy", "i"} << QStringList{"F:P", "D  :R", "G:A", "I:A"};
        QTest::newRow("all boxes empty") << QStringList{"", "   "} << QStringList{"F:P", "D  :R", "G:A"};
    }
    void coordinationKeepsOtherCountries() {
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, expected);
        cBCStation s;
        AddCountry(s, QStringLiteral("F"), QStringLiteral("P"));
        AddCountry(s, QStringLiteral("D  "), QStringLiteral("R")); // stored padded by an earlier write
        AddCountry(s, QStringLiteral("G"), QStringLiteral("A"));
        mBatchUpdate::SetCoordinatedCountries(s, boxes);
        QCOMPARE(Countries(s), expected);
        for (const cCoordinatedCountry& c : s.CoordinatedCountries())
            QCOMPARE(c.Country(), c.Key());
    }

    void totalFollowsPlanes_data() {
        QTest::addColumn<int>("polarisation");
        QTest::addColumn<double>("erph");
        QTest::addColumn<double>("erpv");
        QTest::addColumn<double>("total");
        QTest::newRow("both planes") << int(bcpMixed) << 10.0 << 10.0 << 13.0;
        QTest::newRow("one plane") << int(bcpMixed) << 7.0 << double(UnsetValue) << 7.0;
        QTest::newRow("no plane") << int(bcpMixed) << double(UnsetValue) << double(UnsetValue)
                                  << double(UnsetValue);
        // An import can leave a power in the plane the polarisation excludes.
        QTest::newRow("horizontal, a hidden V") << int(bcpHorizontal) << 10.0 << 10.0 << 10.0;
        QTest::newRow("vertical, a hidden H") << int(bcpVertical) << 10.0 << 7.0 << 7.0;
    }
    void totalFollowsPlanes() {
        QFETCH(int, polarisation);
        QFETCH(double, erph);
        QFETCH(double, erpv);
        QFETCH(double, total);
        cBCStation s;
        s.setERPH(1);
        s.setERPV(1);
        QCOMPARE(s.TotalERP(), 4.0); // derived and kept
        s.setPolarisation(polarisation);
        s.setERPH(erph);
        s.setERPV(erpv);
        mBatchUpdate::UpdateTotalERP(s);
        QCOMPARE(s.TotalERP(), total);
    }

    // The plane the polarisation excludes goes with its power and its
    // pattern; the total is left to the caller.
    void dropExcludedPlane_data() {
        QTest::addColumn<int>("polarisation");
        QTest::addColumn<bool>("keepsH");
        QTest::addColumn<bool>("keepsV");
        QTest::newRow("horizontal") << int(bcpHorizontal) << true << false;
        QTest::newRow("vertical") << int(bcpVertical) << false << true;
        QTest::newRow("mixed") << int(bcpMixed) << true << true;
        QTest::newRow("none") << int(bcpNone) << true << true;
    }
    void dropExcludedPlane() {
        QFETCH(int, polarisation);
        QFETCH(bool, keepsH);
        QFETCH(bool, keepsV);
        cBCStation s;
        s.setPolarisation(polarisation);
        s.setERPH(10);
        s.setERPV(7);
        s.setTotalERP(12);
        for (int i = 0; i < 36; ++i) {
            s.setHRPH(i, i % 5);
            s.setHRPV(i, i % 3 + 1);
        }
        const QString patternH = s.HRPHToString(QStringLiteral(";"));
        const QString patternV = s.HRPVToString(QStringLiteral(";"));
        mBatchUpdate::DropExcludedPlane(s);
        QCOMPARE(s.ERPH(), keepsH ? 10.0 : double(UnsetValue));
        QCOMPARE(s.ERPV(), keepsV ? 7.0 : double(UnsetValue));
        QCOMPARE(s.HRPHToString(QStringLiteral(";")), keepsH ? patternH : QString());
        QCOMPARE(s.HRPVToString(QStringLiteral(";")), keepsV ? patternV : QString());
        QCOMPARE(s.HRPH(7), keepsH ? 2.0 : 0.0);
        QCOMPARE(s.HRPV(7), keepsV ? 2.0 : 0.0);
        QCOMPARE(s.TotalERP(), 12.0);
    }

    void effHgtMax() {
        cBCStation onlyMax;
        onlyMax.setEffHgtMax(250);
        mBatchUpdate::UpdateEffHgtMax(onlyMax);
        QCOMPARE(onlyMax.EffHgtMax(), 250.0);

        cBCStation heights;
        heights.setEffHgt(4, 120);
        heights.setEffHgt(9, 80);
        heights.setEffHgtMax(300); // stale
        mBatchUpdate::UpdateEffHgtMax(heights);
        QCOMPARE(heights.EffHgtMax(), 120.0);
    }

    void effHgts_data() {
        QTest::addColumn<double>("heldMaximum");
        QTest::addColumn<QList<int>>("heldAzimuths"); // given 100 m each
        QTest::addColumn<double>("expectedOthers");   // at the azimuths neither held nor written
        QTest::addColumn<double>("expectedMaximum");
        QTest::newRow("a record with only a maximum keeps it elsewhere")
            << 250.0 << QList<int>{} << 250.0 << 300.0;
        // Its unset azimuths showed the maximum (100) and keep it.
        QTest::newRow("a record with some heights keeps them and what the others showed")
            << double(UnsetValue) << QList<int>{4, 9} << 100.0 << 300.0;
        QTest::newRow("a record with no height")
            << double(UnsetValue) << QList<int>{} << double(UnsetValue) << 300.0;
    }
    void effHgts() {
        QFETCH(double, heldMaximum);
        QFETCH(QList<int>, heldAzimuths);
        QFETCH(double, expectedOthers);
        QFETCH(double, expectedMaximum);
        cBCStation s;
        for (int a : heldAzimuths)
            s.setEffHgt(a, 100);
        if (heldMaximum > UnsetValue) s.setEffHgtMax(heldMaximum);
        mBatchUpdate::SetEffHgts(s, {{0, 300}, {9, 50}});
        QCOMPARE(s.EffHgt(0), 300.0);
        QCOMPARE(s.EffHgt(9), 50.0);
        for (int a = 1; a < 36; ++a)
            if (a != 9) QCOMPARE(s.EffHgt(a), heldAzimuths.contains(a) ? 100.0 : expectedOthers);
        QCOMPARE(s.EffHgtMax(), expectedMaximum);
    }
};

QTEST_GUILESS_MAIN(TestBatchUpdate)
#include "tst_batchupdate.moc"
