/*
 * Checks the batch edits and record rules of the editor directly on cBCStation records, with no
 * form involved. Each test slot is fed by the slot of the same name ending in _data: a row gives
 * the starting values and the expected outcome, and the test slot builds a fresh station, makes
 * one call and compares what the station then holds. Unset numbers are held as UnsetValue, so the
 * rows use that value both as input and as an expected result. Powers are in dBkW and add up as
 * powers, not as decibels, which is where totals such as 13.0 for 10 and 10 come from.
 */
#include "TestSupport.h"
#include "editor/mBatchUpdate.h"
#include "editor/mRecordRules.h"
#include "model/cBCStation.h"
#include "model/cCoordinatedCountry.h"

#include <QtTest>

namespace {

// The code goes in twice, as the country's own field and as the key in the collection, so padding
// in the code lands in both.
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

using Change = std::function<void(cBCStation&)>;

} // namespace

// QTest columns and QFETCH carry their values through the meta-type system, so the function type
// has to be declared to it, and the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Change)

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
        // 51 + 30/60 + 36/3600 = 51.51; the south row has the same parts and differs in sign
        // alone.
        QTest::newRow("north") << "51"
                               << "30"
                               << "36"
                               << "N" << true << 51.51;
        QTest::newRow("south") << "51"
                               << "30"
                               << "36"
                               << "S" << true << -51.51;
        // An empty seconds box counts as zero: 1 + 15/60 = 1.25, negated for W.
        QTest::newRow("west") << "1"
                              << "15"
                              << ""
                              << "W" << true << -1.25;
        QTest::newRow("hemisphere alone writes nothing") << ""
                                                         << ""
                                                         << ""
                                                         << "S" << false << 0.0;
        // Degrees holding just a space count as empty, and without degrees there is no position,
        // whatever the minutes say.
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
        // An empty optional must not be dereferenced, so the value column is ignored in the rows
        // that write nothing.
        if (written) QCOMPARE(*got, value);
    }

    void coordinationKeepsOtherCountries_data() {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("expected");
        // The code is the part before the dash, and blank boxes are skipped. A new country comes
        // last with state A, while D, which was not entered, keeps its padded key.
        QTest::newRow("others kept with their states, new added")
            << QStringList{"BEL - Belgium", "", "   "} << QStringList{"F:P", "D  :R", "G:A", "BEL:A"};
        // The entered D matches the stored "D  " once both are trimmed, so no second entry
        // appears: the old one stays second with state R, and its key loses the padding.
        QTest::newRow("an entered country keeps its place and state, unpadded")
            << QStringList{"D   - Germany"} << QStringList{"F:P", "D:R", "G:A"};
        // All three boxes come down to the code I, the lower-case one included.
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
        // Key and country field have to change together: a padded key made short while the field
        // kept its spaces would fail here.
        for (const cCoordinatedCountry& c : s.CoordinatedCountries())
            QCOMPARE(c.Country(), c.Key());
    }

    void totalFollowsPlanes_data() {
        QTest::addColumn<int>("polarisation");
        QTest::addColumn<double>("erph");
        QTest::addColumn<double>("erpv");
        QTest::addColumn<double>("total");
        // The casts matter: QTest checks the type of each streamed value against its column, so
        // enum values go in as int and UnsetValue as double. 10 dBkW is 10 kW, two of them are 20
        // kW, and that is 13.01 dBkW, kept as 13.0.
        QTest::newRow("both planes") << int(bcpMixed) << 10.0 << 10.0 << 13.0;
        QTest::newRow("one plane") << int(bcpMixed) << 7.0 << double(UnsetValue) << 7.0;
        QTest::newRow("no plane") << int(bcpMixed) << double(UnsetValue) << double(UnsetValue)
                                  << double(UnsetValue);
        // An import can leave a power in the plane the polarisation excludes.
        QTest::newRow("horizontal, a hidden V") << int(bcpHorizontal) << 10.0 << 10.0 << 10.0;
        // H is left out of the sum although it is the larger: the total is V's 7, not the 11.8
        // both would give.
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
        // Two planes of 1 dBkW give 4.01, kept as 4.0. No row expects 4.0, so a total left over
        // from this read makes the row fail.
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
        // Deliberately not the sum of the planes, which is 11.8 for 10 and 7, nor either plane
        // alone, so a recalculated total would show in the last check.
        s.setTotalERP(12);
        for (int i = 0; i < 36; ++i) {
            // The two patterns differ, and both give 2 at index 7 (7 % 5 and 7 % 3 + 1), the
            // azimuth read back below.
            s.setHRPH(i, i % 5);
            s.setHRPV(i, i % 3 + 1);
        }
        // Taken before the call, as these texts are the expected result for a plane that stays.
        const QString patternH = s.HRPHToString(QStringLiteral(";"));
        const QString patternV = s.HRPVToString(QStringLiteral(";"));
        mBatchUpdate::DropExcludedPlane(s);
        QCOMPARE(s.ERPH(), keepsH ? 10.0 : double(UnsetValue));
        QCOMPARE(s.ERPV(), keepsV ? 7.0 : double(UnsetValue));
        QCOMPARE(s.HRPHToString(QStringLiteral(";")), keepsH ? patternH : QString());
        QCOMPARE(s.HRPVToString(QStringLiteral(";")), keepsV ? patternV : QString());
        // A dropped pattern is empty as text yet reads as a loss of 0 at an azimuth, so both views
        // are checked.
        QCOMPARE(s.HRPH(7), keepsH ? 2.0 : 0.0);
        QCOMPARE(s.HRPV(7), keepsV ? 2.0 : 0.0);
        QCOMPARE(s.TotalERP(), 12.0);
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
        // Setting the maximum is skipped when the row has none, so that the record really starts
        // without one.
        if (heldMaximum > UnsetValue) s.setEffHgtMax(heldMaximum);
        // Pairs of azimuth index and height. Index 9 is also among the held azimuths of the second
        // row, where the written 50 must replace the held 100.
        mBatchUpdate::SetEffHgts(s, {{0, 300}, {9, 50}});
        QCOMPARE(s.EffHgt(0), 300.0);
        QCOMPARE(s.EffHgt(9), 50.0);
        for (int a = 1; a < 36; ++a)
            if (a != 9) QCOMPARE(s.EffHgt(a), heldAzimuths.contains(a) ? 100.0 : expectedOthers);
        // The maximum follows the new heights: 300 at index 0 exceeds the other heights in all
        // rows, including the 250 held before.
        QCOMPARE(s.EffHgtMax(), expectedMaximum);
    }

    void differingFields_data();
    void differingFields();
    void keepPower_data();
    void keepPower();
};

void TestBatchUpdate::differingFields_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<QStringList>("tags");
    QTest::newRow("nothing") << Change([](cBCStation&) {}) << QStringList{};
    // The station file keeps whole dB: 1 and 1.4 are one text there.
    QTest::newRow("a loss from 1 to 1.4")
        << Change([](cBCStation& s) { s.setHRPH(0, 1.4); }) << QStringList{"HHP"};
    // Index 3 becomes the highest of the 36 heights, so the maximum moves from 300 to 300.4 with
    // it and two tags are expected.
    QTest::newRow("a height from 300 to 300.4")
        << Change([](cBCStation& s) { s.setEffHgt(3, 300.4); }) << QStringList{"HTA", "EHM"};
    QTest::newRow("the maximum height alone")
        << Change([](cBCStation& s) { s.setEffHgtMax(287); }) << QStringList{"EHM"};
    // H 3 and V 1 dBkW add up to 5.1 dBkW: the stored total and the derived are one value.
    QTest::newRow("the total stored as the planes give it")
        << Change([](cBCStation& s) { s.setTotalERP(5.1); }) << QStringList{};
    // The total is kept to 0.1 dB: 5.1 either way.
    QTest::newRow("a power in the third decimal")
        << Change([](cBCStation& s) { s.setERPV(1.001); }) << QStringList{"RPV"};
    // Also depends on Clone copying the countries themselves: if both records shared this one, the
    // change would reach both and no difference would be found.
    QTest::newRow("a country's state") << Change([](cBCStation& s) {
        s.CoordinatedCountries().Item(QStringLiteral("F")).SetStatus(QStringLiteral("A"));
    }) << QStringList{"CCY"};
    QTest::newRow("the plan reference")
        << Change([](cBCStation& s) { s.setFrequencyPlanMasterRecord(QStringLiteral("2")); })
        << QStringList{"MRI"};
    // The Cartesian position follows the coordinates and is not compared.
    QTest::newRow("the Cartesian position")
        << Change([](cBCStation& s) { s.ComputeCartesianCoordinates(6371000); }) << QStringList{};
}

// Two records are compared on the values they hold, field by field.
void TestBatchUpdate::differingFields() {
    QFETCH(Change, change);
    QFETCH(QStringList, tags);
    cBCStation a;
    a.setPolarisation(bcpMixed);
    a.setERPH(3);
    a.setERPV(1);
    a.setLatitude(51.5);
    a.setLongitude(-1.25);
    for (int i = 0; i < 36; ++i) {
        a.setHRPH(i, 1);
        a.setEffHgt(i, 300);
    }
    AddCountry(a, QStringLiteral("F"), QStringLiteral("R"));
    const std::unique_ptr<cBCStation> b = a.Clone();
    // Writing the same losses again must not count as a difference; the "nothing" row expects an
    // empty list after this loop.
    for (int i = 0; i < 36; ++i)
        b->setHRPH(i, a.HRPH(i));
    change(*b);
    // The lists are compared in order, so the rows have to name their tags in the order
    // DifferingFields returns them.
    QCOMPARE(mBatchUpdate::DifferingFields(a, *b), tags);
}

void TestBatchUpdate::keepPower_data() {
    QTest::addColumn<int>("polarisation");
    QTest::addColumn<double>("erph");
    QTest::addColumn<double>("erpv");
    QTest::addColumn<double>("total"); // stored; unset derives it from the planes
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QString>("kept"); // "H V total" after KeepPower(20), unset as "-"
    const double unset = UnsetValue;
    QTest::newRow("horizontal without H")
        << int(bcpHorizontal) << unset << unset << unset << QStringList{"H"} << "20 - 20";
    // A stored total is enough: H is unset but not reported missing, so KeepPower is not called
    // and the planes stay unset.
    QTest::newRow("horizontal with a total alone")
        << int(bcpHorizontal) << unset << unset << 10.0 << QStringList{} << "- - 10";
    QTest::newRow("vertical without V")
        << int(bcpVertical) << unset << unset << unset << QStringList{"V"} << "- 20 20";
    // 20 dBkW is 17 and 17 dBkW (3 dB less each).
    QTest::newRow("mixed with H alone")
        << int(bcpMixed) << 33.0 << unset << unset << QStringList{"V"} << "17 17 20";
    QTest::newRow("mixed with a total alone")
        << int(bcpMixed) << unset << unset << 6.0 << QStringList{} << "- - 6";
    // Nothing is missing, so the 5.1 is the total read from the planes: 2.00 kW and 1.26 kW make
    // 3.25 kW.
    QTest::newRow("mixed with both planes")
        << int(bcpMixed) << 3.0 << 1.0 << unset << QStringList{} << "3 1 5.1";
}

// Which planes a record's polarisation needs and lacks, and the total
// given back in them.
void TestBatchUpdate::keepPower() {
    QFETCH(int, polarisation);
    QFETCH(double, erph);
    QFETCH(double, erpv);
    QFETCH(double, total);
    QFETCH(QStringList, missing);
    QFETCH(QString, kept);
    cBCStation s;
    s.setPolarisation(polarisation);
    s.setERPH(erph);
    s.setERPV(erpv);
    // Comes after the two powers, so the stored total, or its absence, is the last thing set
    // before the planes are checked.
    s.setTotalERP(total);
    QCOMPARE(mRecordRules::MissingPlanes(s), missing);
    if (!missing.isEmpty()) mBatchUpdate::KeepPower(s, 20);
    // QString::number gives up to six significant digits, so a plane of 16.9897, the exact half of
    // 20 dBkW, would not pass for the expected 17.
    const auto n = [](double v) { return v > UnsetValue ? QString::number(v) : QStringLiteral("-"); };
    QCOMPARE(QStringLiteral("%1 %2 %3").arg(n(s.ERPH()), n(s.ERPV()), n(s.TotalERP())), kept);
    // Holds for the rows that skipped KeepPower as well, and for the others shows that one call
    // supplies what was missing.
    QVERIFY(mRecordRules::MissingPlanes(s).isEmpty());
}

// Runs on a QCoreApplication, without a GUI, so tests added here cannot create widgets.
QTEST_GUILESS_MAIN(TestBatchUpdate)
#include "tst_batchupdate.moc"
