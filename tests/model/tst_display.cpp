/*
 * Checks the four texts that cBCStation builds from an assignment: the short label, the one-line
 * summary, the longer description and the KML data elements. Each test names a sample, which
 * Record builds afresh, and compares the resulting text character by character, blanks included.
 * Label, summary and description are made under a German or an English locale, because their
 * numbers follow it. The same samples serve several tests, so a changed value in Record affects
 * the expected texts of all of them.
 */
#include "TestSupport.h"
#include "model/cBCStation.h"

#include <QtTest>

#include <memory>

// Label, summary, description and KML extended data of an assignment.
// Expected texts are written out by hand from the record's rules; channel
// 12D is 229.072 MHz in a 1536 kHz block.

namespace {

// Named sample records.
std::unique_ptr<cBCStation> Record(const QString& name) {
    // The position applies to every sample unless its branch overrides it. 51.5 and -0.1 degrees
    // appear as 51N3000 000W0600 in the descriptions, as 0.1 degrees is 6 minutes. A name that
    // matches no branch yields a record with just this position, without any error, so a mistyped
    // name shows up as a wrong text.
    auto s = std::make_unique<cBCStation>();
    s->setLatitude(51.5);
    s->setLongitude(-0.1);
    if (name == u"empty") {
        s->setLatitude(0);
        s->setLongitude(0);
    } else if (name == u"site only") {
        s->setSiteName(QStringLiteral("Hilltop"));
    } else if (name == u"site and aux") {
        s->setSiteName(QStringLiteral("Hilltop"));
        s->setAuxiliaryString(QStringLiteral("mast 2"));
    } else if (name == u"aux only") {
        s->setAuxiliaryString(QStringLiteral("mast 2"));
    } else if (name == u"fm" || name == u"fm low") {
        // StatList FM, horizontal, directional, 1234 m mast.
        s->setSiteName(QStringLiteral("Hilltop"));
        s->setStationName(QStringLiteral("Classic FM"));
        s->setFrequency(98.1); // bandwidth 300 from the band
        s->setPolarisation(bcpHorizontal);
        s->setSource(sdsStatList);
        if (name == u"fm") {
            // The horizontal and total powers are both set by hand, because setting ERPH doesn't
            // derive the total, as the underived sample shows.
            s->setERPH(10);
            s->setTotalERP(10);
            s->setAntennaHeight(1234);
            s->setAuxiliaryString(QStringLiteral("mast 2"));
            // Half of the pattern differs from the other half, which makes the antenna
            // directional: DIR in the description and in the KML data.
            for (int k = 0; k < 36; ++k)
                s->setHRPH(k, k < 18 ? 0 : 6);
        } else {
            // A negative power tests the sign and the unit change: -3 dBkW plus 30 is 27 dBW.
            s->setERPH(-3);
            s->setTotalERP(-3);
        }
    } else if (name == u"dab" || name == u"dab no site") {
        if (name == u"dab") s->setSiteName(QStringLiteral("Hilltop"));
        s->setFrequency(229.072); // bandwidth 1536 from the band
        // 0 dBkW is a real power of 1 kW and has to be printed as 0.0, not treated as missing.
        s->setTotalERP(0);
        s->setSource(sdsBRIFIC);
    } else if (name == u"underived") {
        // ERPH and ERPV set, total never derived.
        s->setSiteName(QStringLiteral("Hilltop"));
        s->setFrequency(98.1);
        s->setPolarisation(bcpMixed);
        // Both components and a height are present, yet without a total the summary leaves the
        // power out, the description says unspecified, and the height and pattern appear in
        // neither the description nor the KML data.
        s->setERPH(7);
        s->setERPV(4);
        s->setAntennaHeight(50);
        s->setSource(sdsBRIFIC);
    } else if (name == u"escaped") {
        s->setSiteName(QStringLiteral("A & B \"x\""));
        s->setStationName(QStringLiteral("<Radio>"));
        s->setFrequency(98.1);
        s->setAuxiliaryString(QStringLiteral("1 < 2"));
    }
    return s;
}

const QLocale kGerman(QLocale::German, QLocale::Germany);
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

// Builds one expected element. The value is inserted as it is, so rows with special characters
// must pass it already escaped. Both arguments are replaced in a single step, which leaves a
// percent sign in the value alone.
QString Data(const char* name, const QString& value) {
    return QStringLiteral("<Data name=\"%1\"><value>%2</value></Data>").arg(QLatin1String(name), value);
}

} // namespace

class TestDisplay : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    // The expected texts of the dab samples contain 12D, so a wrong channel lookup is reported
    // here by itself.
    void channelOfSample() { QCOMPARE(Record(QStringLiteral("dab"))->GetChannel(), QStringLiteral("12D")); }

    // The parentheses after the site hold the channel if there is one, otherwise the frequency,
    // otherwise the auxiliary text. The fm sample has an auxiliary text too, but its frequency
    // wins. Without a site the text stands alone, without parentheses; with a site and nothing to
    // add, empty parentheses remain.
    void label_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("german");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing set") << "empty" << false << "";
        QTest::newRow("site, empty auxiliary") << "site only" << false << "Hilltop ()";
        QTest::newRow("site and auxiliary") << "site and aux" << false << "Hilltop (mast 2)";
        QTest::newRow("auxiliary alone") << "aux only" << false << "mast 2";
        QTest::newRow("frequency without channel") << "fm" << false << "Hilltop (98.100 MHz)";
        QTest::newRow("frequency, comma locale") << "fm" << true << "Hilltop (98,100 MHz)";
        QTest::newRow("channel") << "dab" << false << "Hilltop (12D)";
        QTest::newRow("channel without site") << "dab no site" << false << "12D";
        QTest::newRow("special characters unchanged") << "escaped" << false << "A & B \"x\" (98.100 MHz)";
    }
    void label() {
        QFETCH(QString, record);
        QFETCH(bool, german);
        QFETCH(QString, expected);
        TestSupport::LocaleGuard locale(german ? kGerman : kEnglish);
        QCOMPARE(Record(record)->AssignmentLabel(), expected);
    }

    void summary_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("german");
        QTest::addColumn<bool>("dBW");
        QTest::addColumn<bool>("suppress");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing set") << "empty" << false << false << false << "";
        QTest::newRow("no frequency: site alone, no source")
            << "site and aux" << false << false << false << "Hilltop";
        // The channel's place between frequency and power stays empty for an FM frequency, and the
        // blanks on both sides of it remain.
        QTest::newRow("no channel: two blanks before the power")
            << "fm" << false << false << false << "Hilltop 98.100 MHz  10.0 dBkW (H) from StatList";
        QTest::newRow("source suppressed")
            << "fm" << false << false << true << "Hilltop 98.100 MHz  10.0 dBkW (H)";
        QTest::newRow("dBW") << "fm low" << false << true << false
                             << "Hilltop 98.100 MHz  27.0 dBW (H) from StatList";
        QTest::newRow("comma locale")
            << "fm low" << true << false << false << "Hilltop 98.100 MHz  -3.0 dBkW (H) from StatList";
        // This sample has no polarisation, so no letter in parentheses follows the power.
        QTest::newRow("channel, no polarisation")
            << "dab" << false << false << false << "Hilltop 229.072 MHz (12D) 0.0 dBkW from BRIFIC";
        QTest::newRow("total ERP never derived")
            << "underived" << false << false << false << "Hilltop 98.100 MHz  from BRIFIC";
        // With no power and the source suppressed, the text ends in a blank, which is part of the
        // expected result.
        QTest::newRow("special characters unchanged")
            << "escaped" << false << false << true << "A & B \"x\" 98.100 MHz ";
    }
    void summary() {
        QFETCH(QString, record);
        QFETCH(bool, german);
        QFETCH(bool, dBW);
        QFETCH(bool, suppress);
        QFETCH(QString, expected);
        TestSupport::LocaleGuard locale(german ? kGerman : kEnglish);
        // German rows are written with decimal points and converted here. Every point is replaced,
        // so such a row can't contain a point that should survive, for instance in a site name or
        // as a thousands separator.
        if (german) expected.replace(u'.', u',');
        QCOMPARE(Record(record)->AssignmentInfoToString(dBW, suppress), expected);
    }

    // The parts appear in a fixed order: location, frequency, bandwidth, radiation, database,
    // auxiliary. Those without a value are left out, except that a missing total power is spelled
    // out as unspecified. Two blanks follow the first colon.
    void description_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("german");
        QTest::addColumn<bool>("dBW");
        QTest::addColumn<QString>("expected");
        QTest::newRow("position only") << "site only" << false << false << "Location:  51N3000 000W0600";
        QTest::newRow("auxiliary without frequency")
            << "aux only" << false << false << "Location:  51N3000 000W0600 Auxiliary: mast 2";
        QTest::newRow("directional with height") << "fm" << false << false
                                                 << "Location:  51N3000 000W0600 Frequency: 98.100 MHz "
                                                    "Bandwidth: 300 kHz Radiation: 10.0 dBkW (H) "
                                                    "@ 1,234 magl (DIR) Database: StatList Auxiliary: mast 2";
        // The locale changes the grouping as well as the decimal sign: the height 1234 becomes
        // 1.234 here and 1,234 in English. The power is 10 dBkW plus 30, so 40 dBW.
        QTest::newRow("comma locale")
            << "fm" << true << true
            << "Location:  51N3000 000W0600 Frequency: 98,100 MHz Bandwidth: 300 kHz Radiation: 40,0 dBW (H) "
               "@ 1.234 magl (DIR) Database: StatList Auxiliary: mast 2";
        // Without a pattern the description says ND, whereas the KML data of the same record has
        // no DIR element.
        QTest::newRow("channel, grouped bandwidth, non-directional")
            << "dab" << false << false
            << "Location:  51N3000 000W0600 Frequency: 229.072 MHz (12D) Bandwidth: 1,536 kHz Radiation: 0.0 "
               "dBkW "
               "(ND) Database: BRIFIC";
        QTest::newRow("total ERP never derived")
            << "underived" << false << false
            << "Location:  51N3000 000W0600 Frequency: 98.100 MHz Bandwidth: 300 kHz Radiation: unspecified "
               "Database: BRIFIC";
    }
    void description() {
        QFETCH(QString, record);
        QFETCH(bool, german);
        QFETCH(bool, dBW);
        QFETCH(QString, expected);
        TestSupport::LocaleGuard locale(german ? kGerman : kEnglish);
        QCOMPARE(Record(record)->AssignmentDescription(dBW), expected);
    }

    void kml_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing set") << "empty"
                                     << "";
        // Numbers in the KML data carry no thousands separator, unlike in the description: the
        // height is 1234 and, in the next row, the bandwidth 1536. The elements come in a fixed
        // order, and the source is not among them.
        QTest::newRow("full") << "fm"
                              << Data("NME", "Hilltop") + Data("SNM", "Classic FM") +
                                     Data("FRQ_MHZ", "98.100") + Data("BAN_KHZ", "300") +
                                     Data("ERP_DBKW", "10.0") + Data("RPH_DBKW", "10.0") +
                                     Data("DIR", "DIR") + Data("HAE_M", "1234") + Data("AUX", "mast 2");
        QTest::newRow("channel, no pattern")
            << "dab"
            << Data("NME", "Hilltop") + Data("FRQ_MHZ", "229.072") + Data("FRQ_CN", "12D") +
                   Data("BAN_KHZ", "1536") + Data("ERP_DBKW", "0.0");
        QTest::newRow("total ERP never derived: no power elements")
            << "underived" << Data("NME", "Hilltop") + Data("FRQ_MHZ", "98.100") + Data("BAN_KHZ", "300");
        // Markup characters are escaped here, while label and summary keep them unchanged for the
        // same record.
        QTest::newRow("escaped") << "escaped"
                                 << Data("NME", "A &amp; B &quot;x&quot;") + Data("SNM", "&lt;Radio&gt;") +
                                        Data("FRQ_MHZ", "98.100") + Data("BAN_KHZ", "300") +
                                        Data("AUX", "1 &lt; 2");
    }
    void kml() {
        QFETCH(QString, record);
        QFETCH(QString, expected);
        QCOMPARE(Record(record)->KmlExtendedData(), expected);
    }
};

QTEST_GUILESS_MAIN(TestDisplay)
#include "tst_display.moc"
