/*
 * Tests cBCStation through its getters and setters, mostly with data rows that hold the expected
 * values. A getter may return something other than what was stored: it can derive a default, hide
 * a value outside a frequency band or, for the total power, store what it has just derived. The
 * order of setter and getter calls in a test is therefore part of what it checks. The clone tests
 * turn fields into text through the Text, Elements and Countries helpers, so that one comparison
 * serves fields of different types.
 */
#include "StationBuilder.h"
#include "StationTestPeer.h"
#include "TestSupport.h"
#include "model/cBCStation.h"
#include "model/cCoordinatedCountry.h"
#include "platform/AppError.h"

#include <QtTest>

#include <functional>

// Fields, initial values and the accessors that do more than store.
// Expected values follow the record's rules; power sums are
// 10 log10(10^(H/10) + 10^(V/10)) rounded to 0.1 dB.

// One stored field of a record, as text.
using FieldGetter = std::function<QString(const cBCStation&)>;
// Lets a std::function travel through the QVariant based test table, which addColumn and QFETCH
// need. It has to stand at global scope, ahead of the first use of the type in a column.
Q_DECLARE_METATYPE(FieldGetter)

namespace {

QString Text(double value) {
    // 17 significant digits are enough to tell any two different finite doubles apart, so
    // comparing the texts is as strict as comparing the numbers.
    return QString::number(value, 'g', 17);
}
QString Text(const QVariant& value) {
    // The type name goes in front so that a clone which turned a number into a string is noticed:
    // double:6 and QString:6 differ although both values print as 6. An invalid variant has no
    // type to show and reads none.
    return value.isValid() ? QLatin1String(value.typeName()) + u':' + value.toString()
                           : QStringLiteral("none");
}
QString Text(const QDateTime& value) {
    return value.toString(Qt::ISODateWithMs);
}

// All 36 elements of a pattern or height set.
QString Elements(const cBCStation& s, double (cBCStation::*element)(int) const) {
    // The member pointer picks the getter, so one loop serves both patterns and the heights. The
    // separator keeps neighbouring elements apart: without it 1 and 12 would give the same text as
    // 11 and 2.
    QStringList texts;
    for (int i = 0; i < 36; ++i)
        texts << Text((s.*element)(i));
    return texts.join(u';');
}

// The order of the entries is part of the text, so a copy that holds the same countries in another
// order counts as different.
QString Countries(const cBCStation& s) {
    QStringList texts;
    for (const cCoordinatedCountry& c : s.CoordinatedCountries())
        texts << QStringLiteral("%1:%2:%3:%4")
                     .arg(c.Key(), c.Country())
                     .arg(c.CoordinationPending())
                     .arg(c.CoordinationRejected());
    return texts.join(u';');
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row. Each test builds its own records, so no record
// state passes from one test to the next.
class TestStation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    // Pins what the getters report before any setter has run. UnsetValue shows as -9999 in some
    // getters, but an unset pattern element reads 0, so HRPH and HRPV alone cannot tell unset from
    // a true 0.
    void newRecord() {
        cBCStation s;
        QCOMPARE(s.TotalERP(), -9999.0);
        QCOMPARE(s.HRPH(0), 0.0);
        QCOMPARE(s.HRPV(35), 0.0);
        QCOMPARE(s.EffHgt(0), -9999.0);
        QCOMPARE(s.EffHgtMax(), -9999.0);
        // No frequency has been set, so the record lies outside the 87.5 to 108 band and these
        // three read as invalid variants, although the apertures have a stored initial value of 1.
        QVERIFY(!s.Apertures().isValid());
        QVERIFY(!s.VrpMax().isValid());
        QVERIFY(!s.A1Suppression().isValid());
        QCOMPARE(s.ClearedBroadcaster(), 2);
        QCOMPARE(s.ClearedAeronautical(), 2);
        QCOMPARE(s.Operational(), 2);
        QCOMPARE(s.Colour(), 0);
        QVERIFY(s.Selected());
        QVERIFY(!s.Hidden());
        QVERIFY(!s.Delete());
        QCOMPARE(s.Bandwidth(), 0.0);
        QCOMPARE(s.SiteAltitude(), -9999.0);
        QCOMPARE(s.AntennaHeight(), -9999.0);
        QCOMPARE(s.ReferenceDistance(), -9999.0);
        QCOMPARE(s.AntennaAzimuth(), -9999.0);
        QCOMPARE(s.Content(), -1);
        QCOMPARE(s.RecordType(), 3);
        QCOMPARE(s.AssignmentStatus(), 9);
        // 30 December 1899 at midnight is the zero point of OLE Automation dates, so an unset date
        // compares equal to a date number of 0.
        QCOMPARE(s.LastModifiedDate(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
        QVERIFY(!s.ContainsEffHgtArray());
        QCOMPARE(s.CoordinatedCountries().Count(), 0);
        QCOMPARE(s.DuplicateReferences().Count(), 0);
    }

    // Worked rows: 10 and 10 add up to 10 + 10 = 20, which is 13.01 dB and rounds to 13.0; 3 and 0
    // give 1.995 + 1 = 2.995, or 4.76, rounded to 4.8. With just one component set the total is
    // that component, since -9999 marks a missing value and not a very small power.
    void totalErpDerivation_data() {
        QTest::addColumn<double>("erph");
        QTest::addColumn<double>("erpv");
        QTest::addColumn<double>("total");
        QTest::newRow("10 + 10") << 10.0 << 10.0 << 13.0;
        QTest::newRow("3 + 0") << 3.0 << 0.0 << 4.8;
        QTest::newRow("10 + 7") << 10.0 << 7.0 << 11.8;
        QTest::newRow("only H") << 7.0 << -9999.0 << 7.0;
        QTest::newRow("only V") << -9999.0 << -2.5 << -2.5;
        QTest::newRow("neither") << -9999.0 << -9999.0 << -9999.0;
        // Powers whose sum cannot be formed leave the total unset.
        QTest::newRow("both far below any power") << -9000.0 << -9000.0 << -9999.0;
        // Here 10^(H/10) overflows to infinity, whereas for -9000 it underflows to 0, which has no
        // logarithm. Both must end as unset and not as an infinite total.
        QTest::newRow("both far above any power") << 1e300 << 1e300 << -9999.0;
    }
    void totalErpDerivation() {
        QFETCH(double, erph);
        QFETCH(double, erpv);
        QFETCH(double, total);
        cBCStation s;
        s.setERPH(erph);
        s.setERPV(erpv);
        QCOMPARE(s.TotalERP(), total);
    }

    // The first read of TotalERP stores its result, and later changes to ERPH or ERPV do not touch
    // it. Setting the total back to UnsetValue is what makes the next read derive it again.
    void totalErpIsKeptOnceDerived() {
        cBCStation s;
        s.setERPH(10);
        s.setERPV(10);
        QCOMPARE(s.TotalERP(), 13.0);
        s.setERPV(0);
        QCOMPARE(s.TotalERP(), 13.0);
        s.setTotalERP(UnsetValue);
        // Derived afresh from 10 and the new 0: 10 + 1 = 11, which is 10.41 dB and rounds to 10.4.
        QCOMPARE(s.TotalERP(), 10.4);
        s.setTotalERP(5);
        QCOMPARE(s.TotalERP(), 5.0);
    }

    // A bandwidth of zero or below counts as missing and is filled according to the band of the
    // frequency; a positive one stays. The band edges 87.5, 108 and 860 belong to their bands, and
    // a frequency outside the bands, such as 150, leaves the 0 in place.
    void frequencyFillsBandwidth_data() {
        QTest::addColumn<double>("bandwidth");
        QTest::addColumn<double>("frequency");
        QTest::addColumn<double>("expected");
        QTest::newRow("DAB") << 0.0 << 225.648 << 1536.0;
        QTest::newRow("FM keeps set bandwidth") << 200.0 << 98.5 << 200.0;
        QTest::newRow("FM low edge") << 0.0 << 87.5 << 300.0;
        QTest::newRow("FM high edge") << 0.0 << 108.0 << 300.0;
        QTest::newRow("outside bands") << 0.0 << 150.0 << 0.0;
        QTest::newRow("TV high edge") << 0.0 << 860.0 << 8000.0;
        QTest::newRow("above TV") << 0.0 << 860.5 << 0.0;
        QTest::newRow("negative bandwidth refilled") << -5.0 << 470.0 << 8000.0;
    }
    void frequencyFillsBandwidth() {
        QFETCH(double, bandwidth);
        QFETCH(double, frequency);
        QFETCH(double, expected);
        cBCStation s;
        // Goes in before the frequency, because the test is about what a new frequency does to a
        // bandwidth that is already there.
        s.setBandwidth(bandwidth);
        s.setFrequency(frequency);
        QCOMPARE(s.Frequency(), frequency);
        QCOMPARE(s.Bandwidth(), expected);
    }

    // The rows pin the steps of the default: 2 from a total of 0, still 2 at 6.9, 4 at 7 and 8 at
    // 14 and above. An unset total is -9999 and gets the lowest value, 1.
    void aperturesDefault_data() {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("apertures");
        QTest::newRow("-2 dBkW") << -2.0 << 1.0;
        QTest::newRow("0 dBkW") << 0.0 << 2.0;
        QTest::newRow("6.9 dBkW") << 6.9 << 2.0;
        QTest::newRow("7 dBkW") << 7.0 << 4.0;
        QTest::newRow("14 dBkW") << 14.0 << 8.0;
        QTest::newRow("20 dBkW") << 20.0 << 8.0;
        QTest::newRow("no total") << -9999.0 << 1.0;
    }
    void aperturesDefault() {
        QFETCH(double, total);
        QFETCH(double, apertures);
        cBCStation s;
        s.setFrequency(98);
        // Clears the stored initial value of 1. While that is in place the getter returns it and
        // the default is not reached.
        s.setApertures(QVariant());
        s.setTotalERP(total);
        QCOMPARE(s.Apertures().toDouble(), apertures);
        // The maximum is not set here, so it comes from the apertures: 8 for a single one, 14 for
        // more.
        QCOMPARE(s.VrpMax().toDouble(), apertures == 1 ? 8.0 : 14.0);
    }

    // The defaults read the stored total: an ERPH alone counts only once the
    // total has been derived by reading TotalERP.
    void aperturesUseStoredTotal() {
        cBCStation s;
        s.setFrequency(98);
        s.setApertures(QVariant());
        s.setERPH(20);
        QCOMPARE(s.Apertures().toDouble(), 1.0);
        QCOMPARE(s.A1Suppression().toDouble(), -9999.0);
        // Called for its side effect: the read derives 20 from ERPH and stores it, which changes
        // both defaults below. Dropping this seemingly idle line would leave them at 1 and -9999.
        s.TotalERP();
        QCOMPARE(s.Apertures().toDouble(), 8.0);
        QCOMPARE(s.A1Suppression().toDouble(), 85.0);
    }

    // A stored number above zero wins, whether it is held as a number or as text. Zero, negative,
    // empty and non-numeric values count as missing, and the getter falls back to 8, the default
    // for one aperture.
    void storedAeronauticalValue_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<double>("vrpMax");
        QTest::newRow("6") << QVariant(6.0) << 6.0;
        QTest::newRow("text 6") << QVariant(QStringLiteral("6")) << 6.0;
        QTest::newRow("text 6.5") << QVariant(QStringLiteral("6.5")) << 6.5;
        QTest::newRow("0") << QVariant(0.0) << 8.0;
        QTest::newRow("-3") << QVariant(-3.0) << 8.0;
        QTest::newRow("empty text") << QVariant(QString()) << 8.0;
        QTest::newRow("no number") << QVariant(QStringLiteral("abc")) << 8.0;
        QTest::newRow("empty") << QVariant() << 8.0;
    }
    void storedAeronauticalValue() {
        QFETCH(QVariant, stored);
        QFETCH(double, vrpMax);
        cBCStation s;
        s.setFrequency(98); // Apertures 1 (initial value)
        s.setVrpMax(stored);
        QCOMPARE(s.VrpMax().toDouble(), vrpMax);
    }

    // The default of VrpMax is worked out on each read and, unlike the derived total power, is not
    // kept: after reading 14 for four apertures the same record reads 8 for one. The second value
    // is text, which has to work as a number too.
    void vrpMaxFollowsApertures() {
        cBCStation s;
        s.setFrequency(98);
        s.setApertures(4);
        QCOMPARE(s.VrpMax().toDouble(), 14.0);
        s.setApertures(QStringLiteral("1"));
        QCOMPARE(s.VrpMax().toDouble(), 8.0);
    }

    // The rows fit a line with two slopes and a ceiling. Below 0 the value falls dB for dB, 76 -
    // 10 = 66; above 0 it rises by half, 76 + 10 / 2 = 81, until 76 + 18 / 2 = 85, where it stays.
    // An unset total must come back as -9999 and not be run through that sum.
    void a1SuppressionDefault_data() {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("suppression");
        QTest::newRow("-10 dBkW") << -10.0 << 66.0;
        QTest::newRow("0 dBkW") << 0.0 << 76.0;
        QTest::newRow("10 dBkW") << 10.0 << 81.0;
        QTest::newRow("18 dBkW") << 18.0 << 85.0;
        QTest::newRow("25 dBkW") << 25.0 << 85.0;
        QTest::newRow("no total") << -9999.0 << -9999.0;
    }
    void a1SuppressionDefault() {
        QFETCH(double, total);
        QFETCH(double, suppression);
        cBCStation s;
        s.setFrequency(98);
        s.setTotalERP(total);
        QCOMPARE(s.A1Suppression().toDouble(), suppression);
    }

    // Both edges belong to the band. Outside it the aeronautical getters do not show what was
    // stored: the variants are invalid and the two cleared flags read 2.
    void aeronauticalBandEdges_data() {
        QTest::addColumn<double>("frequency");
        QTest::addColumn<bool>("inside");
        QTest::newRow("87.49") << 87.49 << false;
        QTest::newRow("87.5") << 87.5 << true;
        QTest::newRow("108") << 108.0 << true;
        QTest::newRow("108.01") << 108.01 << false;
    }
    void aeronauticalBandEdges() {
        QFETCH(double, frequency);
        QFETCH(bool, inside);
        cBCStation s;
        s.setFrequency(frequency);
        s.setTotalERP(10);
        // 1 and 0 both differ from the 2 that is read outside the band, so the rows can tell a
        // stored flag from a hidden one.
        s.setClearedAeronautical(1);
        s.setClearedBroadcaster(0);
        QCOMPARE(s.Apertures().isValid(), inside);
        QCOMPARE(s.VrpMax().isValid(), inside);
        QCOMPARE(s.A1Suppression().isValid(), inside);
        QCOMPARE(s.ClearedAeronautical(), inside ? 1 : 2);
        QCOMPARE(s.ClearedBroadcaster(), inside ? 0 : 2);
        if (inside) {
            QCOMPARE(s.Apertures().toDouble(), 1.0); // the stored initial value
            QCOMPARE(s.A1Suppression().toDouble(), 81.0);
        }
    }

    // The maximum only ever moves up with the heights set here: 150 raises it from 100, while
    // lowering that element to 50 or unsetting it leaves 150. It can thus be larger than the
    // heights now held.
    void effHgtRaisesMaximum() {
        cBCStation s;
        s.setEffHgtMax(100);
        s.setEffHgt(5, 150);
        QCOMPARE(s.EffHgtMax(), 150.0);
        s.setEffHgt(5, 50);
        QCOMPARE(s.EffHgt(5), 50.0);
        QCOMPARE(s.EffHgtMax(), 150.0);
        s.setEffHgt(5, UnsetValue);
        QCOMPARE(s.EffHgtMax(), 150.0);
        // Element 5 was the only height set and has just been unset, so a stored maximum alone
        // does not count as having heights.
        QVERIFY(!s.ContainsEffHgtArray());
        // A single element is enough, here the last valid index, and a negative height counts as
        // set.
        s.setEffHgt(35, -20);
        QVERIFY(s.ContainsEffHgtArray());
    }

    // Polarisation 1 reads the horizontal pattern, 2 the vertical one and 3 both, where 6 and 2
    // give 2, the smaller. An unset element must be left out and not taken as 0: with only H set,
    // the smaller of 6 and 0 would be 0, but 6 is expected.
    void hrpMax_data() {
        QTest::addColumn<int>("polarisation");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("v");
        QTest::addColumn<double>("expected");
        QTest::newRow("mixed both") << 3 << 6.0 << 2.0 << 2.0;
        QTest::newRow("mixed only V") << 3 << -9999.0 << 2.0 << 2.0;
        QTest::newRow("mixed only H") << 3 << 6.0 << -9999.0 << 6.0;
        QTest::newRow("mixed none") << 3 << -9999.0 << -9999.0 << 0.0;
        QTest::newRow("horizontal") << 1 << 6.0 << 2.0 << 6.0;
        QTest::newRow("horizontal unset") << 1 << -9999.0 << 2.0 << 0.0;
        QTest::newRow("vertical") << 2 << 6.0 << 2.0 << 2.0;
        QTest::newRow("none") << 0 << 6.0 << 2.0 << 0.0;
    }
    void hrpMax() {
        QFETCH(int, polarisation);
        QFETCH(double, h);
        QFETCH(double, v);
        QFETCH(double, expected);
        cBCStation s;
        s.setPolarisation(polarisation);
        s.setHRPH(3, h);
        s.setHRPV(3, v);
        QCOMPARE(s.HrpMax(3), expected);
    }

    // Valid indexes run from 0 to 35, so the rows sit just outside either end.
    void indexOutOfRangeFails_data() {
        QTest::addColumn<int>("index");
        QTest::newRow("-1") << -1;
        QTest::newRow("36") << 36;
    }
    void indexOutOfRangeFails() {
        QFETCH(int, index);
        cBCStation s;
        // True only if the call throws an AppError with number 9. Returning normally or failing
        // with another number gives false, and an exception of another type leaves the lambda and
        // fails the test.
        const auto subscript = [](auto&& call) {
            try {
                call();
            } catch (const AppError& e) {
                return e.Number() == 9;
            }
            return false;
        };
        QVERIFY(subscript([&] { s.HRPH(index); }));
        QVERIFY(subscript([&] { s.setHRPV(index, 3); }));
        // The index has to be rejected before the maximum is updated; otherwise the 3 would raise
        // it from -9999, which the last check of this test would catch.
        QVERIFY(subscript([&] { s.setEffHgt(index, 3); }));
        QVERIFY(subscript([&] { s.EffHgt(index); }));
        QVERIFY(subscript([&] { s.HrpMax(index); }));
        QCOMPARE(s.EffHgtMax(), -9999.0); // nothing stored
    }

    // The id is the number after the three characters ID: and comes out as 0 when nothing or no
    // number follows. A result of 0 therefore does not prove that the key held a number.
    void idFromKey_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("id");
        QTest::newRow("ID:17") << "ID:17" << 17;
        QTest::newRow("ID:12") << "ID:12" << 12;
        QTest::newRow("ID: alone") << "ID:" << 0;
        QTest::newRow("no number") << "ID:x" << 0;
    }
    void idFromKey() {
        QFETCH(QString, key);
        QFETCH(int, id);
        cBCStation s;
        cBCStationTestPeer::setKey(s, key);
        QCOMPARE(s.Key(), key);
        QCOMPARE(s.GetIDFromKey(), id);
    }

    // A key shorter than the prefix is an error, unlike the bare prefix, which gives 0.
    void idFromShortKeyFails() {
        cBCStation s;
        cBCStationTestPeer::setKey(s, QStringLiteral("ID"));
        QVERIFY_THROWS_EXCEPTION(AppError, s.GetIDFromKey());
    }

    // A colour of 0, the start value, means that none was chosen, and the source then supplies
    // one: 65280 is 0xFF00. A colour set on the record takes precedence over the source.
    void colourFallsBackToSource() {
        cBCStation s;
        s.setSource(sdsBRIFIC);
        QCOMPARE(s.Colour(), 65280);
        s.setColour(255);
        QCOMPARE(s.Colour(), 255);
    }

    // An accepted date reads back exactly as written, in its own format; a refused one reads as an
    // empty string and raises no error.
    void dates_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("read");
        QTest::newRow("date") << "25/12/2020"
                              << "25/12/2020";
        QTest::newRow("no such day") << "31/02/2020"
                                     << "";
        QTest::newRow("words") << "soon"
                               << "";
        QTest::newRow("empty") << ""
                               << "";
        // Two-digit years are refused whatever the order of day and month, even where a day above
        // 12 leaves no doubt about that order.
        QTest::newRow("two-digit year") << "01/02/45"
                                        << "";
        QTest::newRow("two-digit year, day above 12") << "25/12/20"
                                                      << "";
        QTest::newRow("two-digit year, month first") << "12/25/20"
                                                     << "";
        QTest::newRow("long form, year in full") << "Tuesday, January 2, 1945"
                                                 << "Tuesday, January 2, 1945";
        QTest::newRow("ISO form") << "2020-12-25"
                                  << "2020-12-25";
    }
    void dates() {
        QFETCH(QString, stored);
        QFETCH(QString, read);
        cBCStation s;
        s.setEntryDate(stored);
        s.setInUseDate(stored);
        QCOMPARE(s.EntryDate(), read);
        QCOMPARE(s.InUseDate(), read);
    }
    // Every getter of a stored field, by name: the full record sets each one,
    // and its clone reads the same (but for the reference distance, which a
    // clone leaves unset).
    void cloneCopiesEveryField_data() {
        QTest::addColumn<FieldGetter>("field");
        QTest::addColumn<bool>("copied");
// The expression is pasted into a lambda without captures, so it can use only the parameter s and
// has to yield a QString, which is why other types go through Text. A new stored field needs a row
// here and a value in the full record.
#define FIELD(name, text) QTest::newRow(name) << FieldGetter([](const cBCStation& s) { return text; }) << true
        FIELD("Key", s.Key());
        FIELD("Selected", Text(s.Selected()));
        FIELD("Hidden", Text(s.Hidden()));
        FIELD("Delete", Text(s.Delete()));
        FIELD("Colour", Text(s.Colour()));
        FIELD("Administration", s.Administration());
        FIELD("Country", s.Country());
        FIELD("ItuNumber", s.ItuNumber());
        FIELD("state", s.state());
        FIELD("UpdateCode", s.UpdateCode());
        FIELD("EntryDate", s.EntryDate());
        FIELD("ST61MIFR", s.ST61MIFR());
        FIELD("PLANAPDX", s.PLANAPDX());
        FIELD("Content", Text(s.Content()));
        FIELD("AdministrationReference", s.AdministrationReference());
        FIELD("Restrictions", s.Restrictions());
        FIELD("CoordinatedCountries", Countries(s));
        FIELD("DuplicateReferences", s.DuplicateReferences().ListToString(-1));
        FIELD("LastModifiedDate", Text(s.LastModifiedDate()));
        FIELD("LastModifiedBy", s.LastModifiedBy());
        FIELD("SiteName", s.SiteName());
        FIELD("StationName", s.StationName());
        FIELD("SiteAltitude", Text(s.SiteAltitude()));
        FIELD("AntennaHeight", Text(s.AntennaHeight()));
        FIELD("Polarisation", Text(s.Polarisation()));
        FIELD("TotalERP", Text(s.TotalERP()));
        FIELD("ERPV", Text(s.ERPV()));
        FIELD("ERPH", Text(s.ERPH()));
        FIELD("Frequency", Text(s.Frequency()));
        FIELD("GridReference", s.GridReference());
        FIELD("Latitude", Text(s.Latitude()));
        FIELD("Longitude", Text(s.Longitude()));
        FIELD("x", Text(s.x()));
        FIELD("Y", Text(s.Y()));
        FIELD("Z", Text(s.Z()));
        // These three read none outside 87.5 to 108, just as in a fresh record, so the full record
        // needs a frequency within that band for their rows to pass.
        FIELD("VrpMax", Text(s.VrpMax()));
        FIELD("Apertures", Text(s.Apertures()));
        FIELD("A1Suppression", Text(s.A1Suppression()));
        FIELD("HRPH", Elements(s, &cBCStation::HRPH));
        FIELD("HRPV", Elements(s, &cBCStation::HRPV));
        FIELD("EffHgt", Elements(s, &cBCStation::EffHgt));
        FIELD("EffHgtMax", Text(s.EffHgtMax()));
        FIELD("Bandwidth", Text(s.Bandwidth()));
        FIELD("Operational", Text(s.Operational()));
        FIELD("ClearedAeronautical", Text(s.ClearedAeronautical()));
        FIELD("ClearedBroadcaster", Text(s.ClearedBroadcaster()));
        FIELD("InUseDate", s.InUseDate());
        FIELD("LaunchDelay", Text(s.LaunchDelay()));
        FIELD("AntennaAzimuth", Text(s.AntennaAzimuth()));
        FIELD("AntennaElevation", Text(s.AntennaElevation()));
        FIELD("AntennaBeamWidth", Text(s.AntennaBeamWidth()));
        FIELD("AntennaGain", Text(s.AntennaGain()));
        FIELD("StationClass", s.StationClass());
        FIELD("ModulationSystem", s.ModulationSystem());
        FIELD("SpectrumMask", s.SpectrumMask());
        FIELD("ReferenceNetwork", s.ReferenceNetwork());
        FIELD("ReferenceConfiguration", s.ReferenceConfiguration());
        FIELD("PlanEntry", s.PlanEntry());
        FIELD("AssignmentCode", s.AssignmentCode());
        FIELD("AuxiliaryString", s.AuxiliaryString());
        FIELD("AntennaPatternFile", s.AntennaPatternFile());
        FIELD("ImportSource", s.ImportSource());
        FIELD("Source", Text(s.Source()));
        FIELD("RecordType", Text(s.RecordType()));
        FIELD("AssignmentID", s.AssignmentID());
        FIELD("AllotmentID", s.AllotmentID());
        FIELD("SFNID", s.SFNID());
        FIELD("AssignmentStatus", Text(s.AssignmentStatus()));
        FIELD("Comments", s.Comments());
        FIELD("UUID", s.UUID());
        FIELD("FrequencyPlanMasterCompatibility", s.FrequencyPlanMasterCompatibility());
        FIELD("FrequencyPlanMasterRecord", s.FrequencyPlanMasterRecord());
        FIELD("LicenceNumber", s.LicenceNumber());
        FIELD("EmissionDesignator", s.EmissionDesignator());
#undef FIELD
        QTest::newRow("ReferenceDistance")
            << FieldGetter([](const cBCStation& s) { return Text(s.ReferenceDistance()); }) << false;
    }
    void cloneCopiesEveryField() {
        QFETCH(FieldGetter, field);
        QFETCH(bool, copied);
        const auto station = StationBuilder::FullStation();
        const cBCStation fresh;
        // A field left at its start value would look copied even if Clone dropped it, so this
        // check comes first and keeps the comparison below meaningful.
        QVERIFY2(field(*station) != field(fresh), "the full record leaves the field at its start value");
        const auto clone = station->Clone();
        // For a field that is not copied, the clone has to match a new record, which is stricter
        // than merely differing from the source.
        QCOMPARE(field(*clone), copied ? field(*station) : field(fresh));
    }

    // The clone lacks the reference distance that the full record has, so neither the written row
    // nor Compare, as called here, may depend on it.
    void cloneWritesTheSameRow() {
        const auto station = StationBuilder::FullStation();
        const auto clone = station->Clone();
        QCOMPARE(clone->StationToString(false), station->StationToString(false));
        QVERIFY(clone->Compare(*station, true));
    }
};

// Supplies a main without a GUI application. As the Q_OBJECT class is defined in a source file,
// its generated moc code has to be included after it.
QTEST_GUILESS_MAIN(TestStation)
#include "tst_station.moc"
