/*
 * Checks the conversion between frequencies in MHz and channel names, first through the free
 * functions of mChannels and then through a cBCStation record. The bandwidth in kHz selects the
 * channel system below the UHF range, so one frequency can have several names or none. Unknown
 * input gives an empty name or a frequency of 0 instead of an error. The record tests add what the
 * free functions cannot show: which conversions also change the stored bandwidth.
 */
#include "TestSupport.h"
#include "model/cBCStation.h"
#include "model/mChannels.h"

#include <QtTest>

using namespace mChannels;

// Expected centres: the T-DAB block raster of ETSI EN 300 401 (5A 174.928 MHz,
// 13F 239.200 MHz), the Stockholm 1961 channels E1 to E12 and the 8 MHz UHF
// raster with channel 21 at 474 MHz.
class TestChannels : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    void frequencyToChannel_data() {
        QTest::addColumn<double>("frequency");
        QTest::addColumn<double>("bandwidth");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Band I window edge") << 47.0 << 7000.0 << "";
        QTest::newRow("E2") << 47.5 << 7000.0 << "E2";
        QTest::newRow("Band I needs 7000") << 50.0 << 8000.0 << "";
        QTest::newRow("E4") << 67.9 << 7000.0 << "E4";
        // One frequency under three systems: 186 lies inside E6 (centre 184.5, 7 MHz wide), is the
        // exact centre of E (178 + 8), and is 0.64 MHz from the nearest T-DAB block, 6C at 185.36,
        // so that gives no name.
        QTest::newRow("186 at 7000") << 186.0 << 7000.0 << "E6";
        QTest::newRow("186 at 8000") << 186.0 << 8000.0 << "E";
        QTest::newRow("186 at 1536") << 186.0 << 1536.0 << "";
        QTest::newRow("12B") << 225.648 << 1536.0 << "12B";
        // A block matches near its centre, not across its whole width: 225.75 - 225.648 = 0.102 is
        // already too far.
        QTest::newRow("0.102 MHz off a block") << 225.75 << 1536.0 << "";
        QTest::newRow("bandwidth 0 is T-DAB") << 174.928 << 0.0 << "5A";
        QTest::newRow("13F") << 239.2 << 1536.0 << "13F";
        QTest::newRow("above 230 at 8000") << 235.0 << 8000.0 << "";
        QTest::newRow("above 230 at 7000") << 232.0 << 7000.0 << "";
        QTest::newRow("J") << 229.0 << 8000.0 << "J";
        // 182 is the upper edge of D (174 to 182) and the lower edge of E (182 to 190), and
        // belongs to neither.
        QTest::newRow("window edge between D and E") << 182.0 << 8000.0 << "";
        // The UHF number is (f - 306) / 8 rounded: 478 gives 21.5 and so 22.
        QTest::newRow("UHF half goes up") << 478.0 << 8000.0 << "22";
        QTest::newRow("UHF whatever the bandwidth") << 474.0 << 0.0 << "21";
        // Both ends of the UHF window are excluded, although rounding would give a number there:
        // 470 gives 20.5 and 962 gives exactly 82. Just inside, 961 gives 81.875 and so 82.
        QTest::newRow("470 has none") << 470.0 << 8000.0 << "";
        QTest::newRow("961") << 961.0 << 8000.0 << "82";
        QTest::newRow("962 has none") << 962.0 << 8000.0 << "";
        QTest::newRow("FM") << 98.5 << 300.0 << "";
    }
    void frequencyToChannel() {
        QFETCH(double, frequency);
        QFETCH(double, bandwidth);
        QFETCH(QString, expected);
        QCOMPARE(Frequency2Channel(frequency, bandwidth), expected);
    }

    void channelToFrequency_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("expected");
        QTest::addColumn<bool>("uhf");
        QTest::newRow("UHF 21") << "21" << 474.0 << true;
        QTest::newRow("UHF 69") << "69" << 858.0 << true;
        // Any plain number is taken as UHF: 306 + 8 * 5 = 346.
        QTest::newRow("UHF without range check") << "5" << 346.0 << true;
        QTest::newRow("lower-case e5") << "e5" << 177.5 << false;
        QTest::newRow("lone d") << "d" << 178.0 << false;
        QTest::newRow("5A") << "5A" << 174.928 << false;
        QTest::newRow("13F") << "13F" << 239.2 << false;
        QTest::newRow("lower-case 12b") << "12b" << 225.648 << false;
        // Rows 5 to 12 have the blocks A to D; E and F exist in row 13 alone.
        QTest::newRow("5E") << "5E" << 0.0 << false;
        QTest::newRow("E13") << "E13" << 0.0 << false;
        QTest::newRow("K") << "K" << 0.0 << false;
        QTest::newRow("empty") << "" << 0.0 << false;
        QTest::newRow("blank around a number") << " 21" << 0.0 << false;
    }
    void channelToFrequency() {
        QFETCH(QString, name);
        QFETCH(double, expected);
        QFETCH(bool, uhf);
        // Starts as the opposite of the expected value, so the call has to write the flag for
        // unknown names too.
        bool isUhf = !uhf;
        QCOMPARE(Channel2Frequency(name, &isUhf), expected);
        QCOMPARE(isUhf, uhf);
    }

    // Every name converts to its centre and back with the fitting bandwidth.
    void namesRoundTrip() {
        // UHF stops at 81 because the centre of 82 is 962, which has no name in the other
        // direction. The T-DAB part is 8 rows of 4 blocks plus 6 in row 13, 38 in total.
        QList<QPair<QString, double>> names;
        for (int n = 21; n <= 81; ++n)
            names.append({QString::number(n), 8000});
        for (int n = 1; n <= 12; ++n)
            names.append({QStringLiteral("E%1").arg(n), 7000});
        for (QChar c : QStringLiteral("DEFGHIJ"))
            names.append({QString(c), 8000});
        for (int n = 5; n <= 13; ++n)
            for (QChar c : QStringLiteral("ABCDEF"))
                if (n == 13 || c <= u'D') names.append({QString::number(n) + c, 1536});
        QCOMPARE(names.size(), 61 + 12 + 7 + 38);
        for (const auto& [name, bandwidth] : names)
            QCOMPARE(Frequency2Channel(Channel2Frequency(name), bandwidth), name);
    }

    void recordChannel() {
        cBCStation s;
        s.setBandwidth(1536);
        s.setFrequency(225.648);
        QCOMPARE(s.GetChannel(), QStringLiteral("12B"));
        // The arguments decide here, not the 225.648 and 1536 stored in the record.
        QCOMPARE(s.Frequency2Channel(186, 7000), QStringLiteral("E6"));
    }

    // A UHF number sets the bandwidth to 8000 kHz; a table name leaves it.
    void recordChannel2Frequency() {
        cBCStation s;
        QCOMPARE(s.Channel2Frequency(QStringLiteral("21")), 474.0);
        QCOMPARE(s.Bandwidth(), 8000.0);
        s.setBandwidth(1536);
        QCOMPARE(s.Channel2Frequency(QStringLiteral("13F")), 239.2);
        QCOMPARE(s.Bandwidth(), 1536.0);
    }

    // SetChannel stores the centre without the bandwidth fill of setFrequency.
    void setChannel() {
        cBCStation s;
        s.SetChannel(QStringLiteral("5A"));
        QCOMPARE(s.Frequency(), 174.928);
        QCOMPARE(s.Bandwidth(), 0.0);
        s.setBandwidth(1536);
        // An unknown name overwrites the stored 174.928 with 0 but leaves the bandwidth alone.
        s.SetChannel(QStringLiteral("K"));
        QCOMPARE(s.Frequency(), 0.0);
        QCOMPARE(s.Bandwidth(), 1536.0);
        s.SetChannel(QStringLiteral("22"));
        QCOMPARE(s.Frequency(), 482.0);
        QCOMPARE(s.Bandwidth(), 8000.0);
    }
};

// No window or cursor is used, so a core application is enough.
QTEST_GUILESS_MAIN(TestChannels)
#include "tst_channels.moc"
