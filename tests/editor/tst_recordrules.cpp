/*
 * Each table row makes one change to a valid station record and lists the rules that
 * mRecordRules::Breaks must then report. For every row, breaks() builds a new record with Whole(),
 * applies the row's change, and compares the reported rules, in order, with the expected list. It
 * also compares the record's text before and after the check, so a rule that alters that text
 * fails the test. A change has to leave all other rules satisfied, or the row reports more than it
 * names.
 */
#include "TestSupport.h"
#include "editor/mRecordRules.h"
#include "model/cBCStation.h"

#include <QtTest>

#include <functional>
#include <memory>

using Change = std::function<void(cBCStation&)>;
using Breaks = QList<int>;
// QtTest carries row values in QVariant, so the std::function type must be declared as a metatype,
// outside any namespace, before addColumn and QFETCH use it.
Q_DECLARE_METATYPE(Change)

namespace {

using B = mRecordRules::Break;

// A record the editor saves: FM, a whole position, an antenna height, H 10 dBkW.
std::unique_ptr<cBCStation> Whole() {
    auto record = std::make_unique<cBCStation>();
    cBCStation& s = *record;
    s.setSiteName(QStringLiteral("Site"));
    s.setFrequency(98.5);
    s.setBandwidth(300);
    s.setLatitude(51.5);
    s.setLongitude(-1.25);
    s.setAntennaHeight(40);
    s.setPolarisation(bcpHorizontal);
    s.setERPH(10);
    // The total has to match the H power, the only plane a horizontal record counts. Otherwise
    // rows that change an unrelated field would also report PlanesAndTotal.
    s.setTotalERP(10);
    return record;
}

// Sets all four values together so that none of Whole()'s horizontal 10 dBkW is left over; pass
// UnsetValue for a power the record should lack.
void Powers(cBCStation& s, int polarisation, double h, double v, double total) {
    s.setPolarisation(polarisation);
    s.setERPH(h);
    s.setERPV(v);
    s.setTotalERP(total);
}

} // namespace

// The rules a record must keep for the record editor to save it.
class TestRecordRules : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    // QtTest pairs this table with breaks() by the _data suffix, and the column names and types
    // must match the QFETCH lines there.
    void breaks_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<Breaks>("breaks");
        const auto one = [](B rule) { return Breaks{int(rule)}; };
        QTest::newRow("a whole record") << Change([](cBCStation&) {}) << Breaks{};
        QTest::newRow("no position at all") << Change([](cBCStation& s) {
            s.setLatitude(UnsetValue);
            s.setLongitude(UnsetValue);
        }) << Breaks{};
        // The row is named after the coordinate that remains: clearing the longitude leaves
        // latitude 51.5 alone.
        QTest::newRow("a latitude alone")
            << Change([](cBCStation& s) { s.setLongitude(UnsetValue); }) << one(B::LatitudeAlone);
        QTest::newRow("a longitude alone")
            << Change([](cBCStation& s) { s.setLatitude(UnsetValue); }) << one(B::LongitudeAlone);
        QTest::newRow("latitude 90.5 N")
            << Change([](cBCStation& s) { s.setLatitude(90.5); }) << one(B::PositionRange);
        // West is negative, so 180.5 W is -180.5.
        QTest::newRow("longitude 180.5 W")
            << Change([](cBCStation& s) { s.setLongitude(-180.5); }) << one(B::PositionRange);
        QTest::newRow("no frequency")
            << Change([](cBCStation& s) { s.setFrequency(0); }) << one(B::Frequency);
        QTest::newRow("frequency 100000 MHz")
            << Change([](cBCStation& s) { s.setFrequency(100000); }) << one(B::Frequency);
        QTest::newRow("bandwidth 0") << Change([](cBCStation& s) { s.setBandwidth(0); }) << one(B::Bandwidth);
        QTest::newRow("no antenna height")
            << Change([](cBCStation& s) { s.setAntennaHeight(UnsetValue); }) << one(B::AntennaHeight);
        QTest::newRow("antenna height 1000 m")
            << Change([](cBCStation& s) { s.setAntennaHeight(1000); }) << one(B::AntennaHeight);
        QTest::newRow("site altitude 10001 m")
            << Change([](cBCStation& s) { s.setSiteAltitude(10001); }) << one(B::SiteAltitude);
        QTest::newRow("site altitude -450 m")
            << Change([](cBCStation& s) { s.setSiteAltitude(-450); }) << Breaks{};
        // Index 9 is the bearing 9 x 10 = 90 degrees. One bad bearing is enough to break the rule.
        QTest::newRow("an effective height of -451 m at 90 degrees")
            << Change([](cBCStation& s) { s.setEffHgt(9, -451); }) << one(B::EffectiveHeight);
        // The total equals H, yet a mixed record that holds one plane needs the other too. Only
        // the missing power is reported, not a mismatch with the total.
        QTest::newRow("mixed with an H power alone")
            << Change([](cBCStation& s) { Powers(s, bcpMixed, 10, UnsetValue, 10); }) << one(B::MissingPower);
        QTest::newRow("horizontal without any power")
            << Change([](cBCStation& s) { Powers(s, bcpHorizontal, UnsetValue, UnsetValue, UnsetValue); })
            << one(B::MissingPower);
        QTest::newRow("mixed holding a total alone")
            << Change([](cBCStation& s) { Powers(s, bcpMixed, UnsetValue, UnsetValue, 13); }) << Breaks{};
        // Plane and total are both 41, so they agree and only the range rule breaks, listed once.
        QTest::newRow("H 41 dBkW") << Change([](cBCStation& s) {
            Powers(s, bcpHorizontal, 41, UnsetValue, 41);
        }) << one(B::PowerRange);
        // 10 log10(10 + 10) = 13.01 dBkW: within the file's tenths of 13.
        QTest::newRow("mixed H 10, V 10, total 13")
            << Change([](cBCStation& s) { Powers(s, bcpMixed, 10, 10, 13); }) << Breaks{};
        // The planes agree with a total within 0.05 dB of their sum to a
        // tenth, 13.0, as the editor's boxes show both: 12.96 and 13.04
        // agree, 13.06 (shown 13.1) does not.
        for (const double total : {12.96, 13.04})
            QTest::addRow("mixed H 10, V 10, total %g", total)
                << Change([total](cBCStation& s) { Powers(s, bcpMixed, 10, 10, total); }) << Breaks{};
        QTest::newRow("mixed H 10, V 10, total 13.06")
            << Change([](cBCStation& s) { Powers(s, bcpMixed, 10, 10, 13.06); }) << one(B::PlanesAndTotal);
        QTest::newRow("mixed H 10, V 10, total 14")
            << Change([](cBCStation& s) { Powers(s, bcpMixed, 10, 10, 14); }) << one(B::PlanesAndTotal);
        // V alone makes up the sum here, so 3 against 5 is a mismatch, while the unset H does not
        // count as missing.
        QTest::newRow("vertical V 3, total 5")
            << Change([](cBCStation& s) { Powers(s, bcpVertical, UnsetValue, 3, 5); })
            << one(B::PlanesAndTotal);
        // The plane the polarisation leaves out is not the record's power.
        QTest::newRow("horizontal H 3 holding V 20, total 3")
            << Change([](cBCStation& s) { Powers(s, bcpHorizontal, 3, 20, 3); }) << Breaks{};
        // Checking goes on after the first broken rule, and the position rule comes before the
        // frequency rule in the result.
        QTest::newRow("a latitude alone and no frequency") << Change([](cBCStation& s) {
            s.setLongitude(UnsetValue);
            s.setFrequency(0);
        }) << Breaks{int(B::LatitudeAlone), int(B::Frequency)};
    }

    void breaks() {
        QFETCH(Change, change);
        QFETCH(Breaks, breaks);
        const std::unique_ptr<cBCStation> record = Whole();
        cBCStation& s = *record;
        change(s);
        // Taken after the change and before the check, so a difference can only come from the
        // rules.
        const QString before = s.StationToString(false);
        Breaks got;
        for (const B rule : mRecordRules::Breaks(s))
            got << int(rule);
        // The lists must match in order as well as content. A mismatch returns from the function
        // here, so the comparison below is then not reached.
        QCOMPARE(got, breaks);
        // The rules read the record only.
        QCOMPARE(s.StationToString(false), before);
    }
};

QTEST_MAIN(TestRecordRules)
#include "tst_recordrules.moc"
