/*
 * Checks which records pass the plain and the strict validation, what a clone takes over and which
 * differences a comparison sees. Most tests start from a record that passes the strict test and
 * change one thing, so a failure points at the rule for that field. Reading the total power, and
 * some strict validations, store the derived total in the record. The order of such calls and of
 * later changes to the powers therefore decides the outcome.
 */
#include "RecordingMainServices.h"
#include "StationTestPeer.h"
#include "TestSupport.h"
#include "model/cBCStation.h"

#include <QtTest>

// Validation, clone and compare of whole records. Expected values follow the
// record's rules; power sums are 10 log10(10^(H/10) + 10^(V/10)) to 0.1 dB.

namespace {

// A record that passes the strict test: horizontal, 10 dBkW, 98 MHz.
std::unique_ptr<cBCStation> ValidRecord() {
    auto s = std::make_unique<cBCStation>();
    // Both validations need a key. Without one, the later tests would see false whatever rule they
    // meant to check.
    cBCStationTestPeer::setKey(*s, QStringLiteral("ID:1"));
    // Setting the frequency of a new record also fills in a bandwidth of 300, so none has to be
    // set here for the strict test.
    s->setFrequency(98);
    s->setPolarisation(bcpHorizontal);
    // No total is stored. The strict test derives it from the planes, and with only the horizontal
    // one set it equals 10, as horizontal polarisation requires.
    s->setERPH(10);
    s->setAntennaHeight(50);
    s->setSiteName(QStringLiteral("Wrotham"));
    s->setLatitude(51.3);
    s->setLongitude(0.3);
    return s;
}

} // namespace

class TestStationValidation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    // The plain test asks for a frequency and a key. The strict test asks for more, so the same
    // record passes one and fails the other.
    void basicTest() {
        cBCStation s;
        QVERIFY(!s.Validate());
        s.setFrequency(98);
        QVERIFY(!s.Validate()); // no key
        cBCStationTestPeer::setKey(s, QStringLiteral("ID:1"));
        QVERIFY(s.Validate());
        QVERIFY(!s.Validate(true));
        QCOMPARE(s.Bandwidth(), 300.0);
        QVERIFY(ValidRecord()->Validate(true));
    }

    void strictBorders_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("valid");
        // The rows stand on both sides of a limit. For the frequency both ends are excluded:
        // 0.1485 and 862 fail, while 0.15 and 861.9 pass.
        QTest::newRow("frequency 0.1485") << "frequency" << 0.1485 << false;
        QTest::newRow("frequency 0.15") << "frequency" << 0.15 << true;
        QTest::newRow("frequency 861.9") << "frequency" << 861.9 << true;
        QTest::newRow("frequency 862") << "frequency" << 862.0 << false;
        // The bandwidth range excludes its lower end and includes its upper one: 8 fails and 8000
        // passes.
        QTest::newRow("bandwidth 8") << "bandwidth" << 8.0 << false;
        QTest::newRow("bandwidth 8.1") << "bandwidth" << 8.1 << true;
        QTest::newRow("bandwidth 8000") << "bandwidth" << 8000.0 << true;
        QTest::newRow("bandwidth 8000.1") << "bandwidth" << 8000.1 << false;
        // A height has to lie between 0 and 999 with both ends excluded, so the unset -9999 fails
        // as well.
        QTest::newRow("height 999") << "height" << 999.0 << false;
        QTest::newRow("height 998.5") << "height" << 998.5 << true;
        QTest::newRow("height 0") << "height" << 0.0 << false;
        QTest::newRow("height unset") << "height" << -9999.0 << false;
        QTest::newRow("latitude 90") << "latitude" << 90.0 << false;
        QTest::newRow("latitude -89.9") << "latitude" << -89.9 << true;
        QTest::newRow("longitude -180") << "longitude" << -180.0 << false;
        QTest::newRow("longitude 179.9") << "longitude" << 179.9 << true;
    }
    void strictBorders() {
        QFETCH(QString, field);
        QFETCH(double, value);
        QFETCH(bool, valid);
        auto s = ValidRecord();
        // The last branch takes whatever is not named before it, so a new field needs its own
        // branch here or it would change the longitude.
        if (field == u"frequency")
            s->setFrequency(value);
        else if (field == u"bandwidth")
            s->setBandwidth(value);
        else if (field == u"height")
            s->setAntennaHeight(value);
        else if (field == u"latitude")
            s->setLatitude(value);
        else
            s->setLongitude(value);
        QCOMPARE(s->Validate(true), valid);
        // The borders belong to the strict test alone. Each of these records still passes the
        // plain one.
        QVERIFY(s->Validate(false));
    }

    void missingSiteNameFails() {
        auto s = ValidRecord();
        s->setSiteName(QString());
        QVERIFY(!s->Validate(true));
    }

    void powerAndPolarisation_data() {
        QTest::addColumn<int>("polarisation");
        QTest::addColumn<double>("erph");
        QTest::addColumn<double>("erpv");
        QTest::addColumn<double>("total");
        QTest::addColumn<bool>("valid");
        // A total of -9999 means that none is stored and the rule works with the derived one. For
        // codes 1 and 2 the total has to equal the power of the plane in use.
        QTest::newRow("H, no total") << 1 << 10.0 << -9999.0 << -9999.0 << true;
        QTest::newRow("H, total 11") << 1 << 10.0 << -9999.0 << 11.0 << false;
        QTest::newRow("H, only V") << 1 << -9999.0 << 10.0 << -9999.0 << false;
        // 10 and 7 dBkW add up to 10 log10(10 + 5.01) = 11.8, which is not the 10 of the
        // horizontal plane.
        QTest::newRow("H, derived 11.8") << 1 << 10.0 << 7.0 << -9999.0 << false;
        QTest::newRow("V, no total") << 2 << -9999.0 << 7.0 << -9999.0 << true;
        QTest::newRow("V, total differs") << 2 << -9999.0 << 7.0 << 7.1 << false;
        QTest::newRow("mixed, no total") << 3 << 10.0 << 10.0 << -9999.0 << true;
        // Two planes of 10 give 10 log10(20) = 13.01. It is compared to 0.1 dB, so 13.0 passes and
        // 12.9 fails.
        QTest::newRow("mixed, total 13.0") << 3 << 10.0 << 10.0 << 13.0 << true;
        QTest::newRow("mixed, total 12.9") << 3 << 10.0 << 10.0 << 12.9 << false;
        QTest::newRow("mixed, V unset") << 3 << 10.0 << -9999.0 << -9999.0 << false;
        // For code 4 the total may equal either plane, and 9 equals neither.
        QTest::newRow("code 4, total equals V") << 4 << 10.0 << 7.0 << 7.0 << true;
        QTest::newRow("code 4, total equals neither") << 4 << 10.0 << 7.0 << 9.0 << false;
        QTest::newRow("code 5 as mixed") << 5 << 10.0 << 10.0 << -9999.0 << true;
        QTest::newRow("none") << 0 << 10.0 << -9999.0 << 10.0 << false;
        // 10^-900 is too small for a double and becomes 0, which has no logarithm. In the next
        // rows 10^(1e299) is too large and becomes infinite.
        QTest::newRow("H, planes cannot be summed") << 1 << -9000.0 << -9000.0 << -9999.0 << false;
        QTest::newRow("mixed, planes cannot be summed") << 3 << 1e300 << 1e300 << -9999.0 << false;
        QTest::newRow("mixed with total, planes cannot be summed") << 3 << 1e300 << 1e300 << 10.0 << false;
        QTest::newRow("code 4, total equals H, sum not needed") << 4 << 1e300 << 1e300 << 1e300 << true;
    }
    void powerAndPolarisation() {
        QFETCH(int, polarisation);
        QFETCH(double, erph);
        QFETCH(double, erpv);
        QFETCH(double, total);
        QFETCH(bool, valid);
        auto s = ValidRecord();
        s->setPolarisation(polarisation);
        s->setERPH(erph);
        s->setERPV(erpv);
        s->setTotalERP(total);
        QCOMPARE(s->Validate(true), valid);
    }

    // Planes that cannot be summed make the record invalid with a message
    // naming it, and nothing is raised.
    void unsummablePowersAreReported() {
        // Created before the validation so that the message it reports lands in this object's
        // list.
        RecordingMainServices services;
        auto s = ValidRecord();
        s->setERPH(-9000);
        s->setERPV(-9000);
        QVERIFY(!s->Validate(true));
        QCOMPARE(services.Errors.size(), 1);
        QCOMPARE(services.Errors[0],
                 QStringLiteral("Wrotham 98.0 MHz - ERP of the two planes cannot be summed"));
        // A sum that fails stores nothing, so the total is still unset.
        QCOMPARE(s->TotalERP(), -9999.0);
    }

    // The strict test reads TotalERP for codes 1, 2 and 4, which keeps the
    // derived total; the mixed rule reads the stored total only.
    void strictTestDerivesTotal() {
        auto s = ValidRecord();
        // This call stores the derived total of 10. Raising the horizontal power to 12 does not
        // clear it, and 10 no longer equals 12.
        QVERIFY(s->Validate(true));
        s->setERPH(12);
        QVERIFY(!s->Validate(true)); // the derived 10 stayed
        auto mixed = ValidRecord();
        mixed->setPolarisation(bcpMixed);
        // Both planes at 10 would give a total of 13.0. Had the first validation stored that, the
        // second would fail, as 20 and 10 sum to 20.4.
        mixed->setERPV(10);
        QVERIFY(mixed->Validate(true));
        mixed->setERPH(20);
        QVERIFY(mixed->Validate(true)); // no total was stored by the mixed rule
    }

    void cloneCopiesStoredValues() {
        auto s = ValidRecord();
        s->setBandwidth(200);
        // The reference distance is the one value here that the clone leaves unset.
        s->setReferenceDistance(1500);
        s->setEffHgtMax(100);
        s->setEffHgt(3, 50);
        s->setHRPH(4, 6);
        s->setComments(QStringLiteral("note"));
        s->setEntryDate(QStringLiteral("not a date"));
        s->setVrpMax(QStringLiteral("6"));
        s->setClearedAeronautical(1);
        s->setLastModifiedDate(QDateTime(QDate(2020, 1, 2), QTime(3, 4)));
        s->DuplicateReferences().AddID(12);
        s->DuplicateReferences().AddID(15);

        auto c = s->Clone();
        QCOMPARE(c->Key(), s->Key());
        QCOMPARE(c->ReferenceDistance(), -9999.0);
        QCOMPARE(c->Bandwidth(), 200.0); // not the 300 the frequency filled in on the way
        QCOMPARE(c->TotalERP(), 10.0);
        QCOMPARE(c->EffHgtMax(), 100.0);
        QCOMPARE(c->EffHgt(3), 50.0);
        // EffHgt gives the stored value. The maximum of 100 does not stand in for an unset height
        // as it does in the list text.
        QCOMPARE(c->EffHgt(4), -9999.0);
        QCOMPARE(c->HRPH(4), 6.0);
        QCOMPARE(c->Comments(), QStringLiteral("note"));
        QCOMPARE(c->LastModifiedDate(), s->LastModifiedDate());
        QCOMPARE(c->DuplicateReferences().ListToString(-1), QStringLiteral("12;15"));
        QVERIFY(c->Compare(*s, true));

        // Stored values, not derived ones.
        cBCStation bare;
        bare.setERPH(10);
        bare.setFrequency(150);
        bare.setClearedAeronautical(1);
        auto bareCopy = bare.Clone();
        bareCopy->setFrequency(98);
        QCOMPARE(bareCopy->Apertures().toDouble(), 1.0); // stored total stays unset
        QCOMPARE(bareCopy->ClearedAeronautical(), 1);
        // An unset colour reads as 0 and follows the source once that is set. Had the clone stored
        // the 0 it read, the colour would not change below.
        QCOMPARE(bareCopy->Colour(), 0);
        bareCopy->setSource(sdsBRIFIC);
        QCOMPARE(bareCopy->Colour(), 65280); // the colour stayed unset
    }

    void cloneRaisesEffHgtMaxToLargestHeight() {
        cBCStation s;
        s.setEffHgt(7, 300);
        // The maximum may be set below a height and the original keeps that state. The clone ends
        // with the larger of the two.
        s.setEffHgtMax(100);
        QCOMPARE(s.Clone()->EffHgtMax(), 300.0);
    }

    void cloneClearsEmptyPatterns() {
        cBCStation s;
        s.setPolarisation(bcpMixed);
        // The horizontal pattern is all zero and is dropped by the clone. The vertical one has a
        // single 3 at index 9, which is enough to keep it.
        for (int i = 0; i < 36; ++i) {
            s.setHRPH(i, 0);
            s.setHRPV(i, i == 9 ? 3 : 0);
        }
        auto c = s.Clone();
        QVERIFY(c->HasVHRP());
        QVERIFY(c->HasHHRP()); // all unset counts as present
        QCOMPARE(c->HRPHToString(QStringLiteral(";")), QString());
        QCOMPARE(c->HRPV(9), 3.0);
        QVERIFY(!s.HasHHRP()); // the original keeps its zeros
    }

    void cloneIsIndependent() {
        auto s = ValidRecord();
        auto france = std::make_shared<cCoordinatedCountry>();
        france->setCountry(QStringLiteral("F"));
        france->SetStatus(QStringLiteral("P"));
        s->CoordinatedCountries().Add(france, QStringLiteral("F"));
        s->setHRPH(1, 5);
        s->DuplicateReferences().AddID(4);

        auto c = s->Clone();
        auto germany = std::make_shared<cCoordinatedCountry>();
        germany->setCountry(QStringLiteral("D"));
        c->CoordinatedCountries().Add(germany, QStringLiteral("D"));
        // Item gives access to the country inside the clone's list. If the two records shared that
        // object, the original would show R as well.
        c->CoordinatedCountries().Item(QStringLiteral("F")).SetStatus(QStringLiteral("R"));
        c->setHRPH(1, 9);
        c->DuplicateReferences().AddID(5);
        c->setSiteName(QStringLiteral("Other"));

        QCOMPARE(s->CoordinatedCountries().Count(), 1);
        QCOMPARE(s->CoordinatedCountriesToString(QStringLiteral(";"), true), QStringLiteral("[F=P]"));
        QCOMPARE(c->CoordinatedCountriesToString(QStringLiteral(";"), true), QStringLiteral("[F=R;D=A]"));
        QCOMPARE(s->HRPH(1), 5.0);
        QCOMPARE(s->DuplicateReferences().ListToString(-1), QStringLiteral("4"));
        QCOMPARE(s->SiteName(), QStringLiteral("Wrotham"));
    }

    // The plain comparison passes over the site name, the coordinated countries and the status.
    // The strict one adds them, with upper and lower case treated alike in the site name.
    void compare_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<bool>("strict");
        QTest::newRow("nothing") << "" << true << true;
        QTest::newRow("site name") << "site name" << true << false;
        QTest::newRow("site name case") << "site name case" << true << true;
        // Near 98 neighbouring single precision numbers are about 0.0000076 apart, so a difference
        // of 0.0000001 disappears while 98.2 stays different.
        QTest::newRow("frequency in single precision") << "frequency 98.1000001" << true << true;
        QTest::newRow("frequency") << "frequency 98.2" << false << false;
        QTest::newRow("pattern element") << "pattern" << false << false;
        QTest::newRow("unset pattern reads 0") << "pattern 0" << true << true;
        QTest::newRow("bandwidth never compared") << "bandwidth" << true << true;
        QTest::newRow("key never compared") << "key" << true << true;
        QTest::newRow("coordinated country") << "country" << true << false;
        QTest::newRow("status") << "status" << true << false;
        QTest::newRow("total derived on the other side") << "derive" << true << true;
    }
    void compare() {
        QFETCH(QString, change);
        QFETCH(bool, plain);
        QFETCH(bool, strict);
        auto a = ValidRecord();
        a->setFrequency(98.1);
        // Reading the total stores it, here and for the other record, so both start alike. The
        // change "derive" then clears it on one side, and the comparison has to derive it again.
        a->TotalERP();
        auto b = ValidRecord();
        b->setFrequency(98.1);
        b->TotalERP();
        if (change == u"site name")
            b->setSiteName(QStringLiteral("Crystal Palace"));
        else if (change == u"site name case")
            b->setSiteName(QStringLiteral("WROTHAM"));
        else if (change == u"frequency 98.1000001")
            b->setFrequency(98.1000001);
        else if (change == u"frequency 98.2")
            b->setFrequency(98.2);
        else if (change == u"pattern")
            b->setHRPV(20, 3);
        else if (change == u"pattern 0")
            b->setHRPV(20, 0);
        else if (change == u"bandwidth")
            b->setBandwidth(180);
        else if (change == u"key")
            cBCStationTestPeer::setKey(*b, QStringLiteral("ID:2"));
        else if (change == u"country")
            b->CoordinatedCountries().Add(std::make_shared<cCoordinatedCountry>(), QStringLiteral("F"));
        else if (change == u"status")
            b->setAssignmentStatus(0);
        else if (change == u"derive")
            b->setTotalERP(UnsetValue);
        QCOMPARE(a->Compare(*b, false), plain);
        QCOMPARE(a->Compare(*b, true), strict);
    }
};

QTEST_GUILESS_MAIN(TestStationValidation)
#include "tst_station_validation.moc"
