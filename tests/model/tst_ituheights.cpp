/*
 * Tests how a station record fetches effective antenna heights over HTTP and takes them in. A
 * loopback server is given a reply for a path, the record sends its query there, and the test then
 * checks the record and the request the server noted. A reply counts as a whole: either all 36
 * heights are stored or the record stays as it was. The server is shared by all slots, so each
 * test that queries sets its reply first. replyLimits hands the text straight to the parser,
 * without the server.
 */
#include "LoopbackHttpServer.h"
#include "StationTestPeer.h"
#include "TestSupport.h"
#include "model/cBCStation.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

// The ITU effective-height query against a loopback stand-in of the
// service. Replies are written here in the service's line form.

namespace {

// Used both to register replies and to check the path that the record requests.
const QString kPath = QStringLiteral("/online/SRTM3/eff.hgt.srtm3");

// One effective-height line per azimuth, the height 100 + azimuth / 10.
QByteArray HeightLines(int first, int last, int step, const QByteArray& key = "t_eff_hgt@azm") {
    QByteArray body;
    // Dividing by 10.0 keeps the fraction: azimuth 120 gives 112 and azimuth 5 gives 100.5. Tests
    // that swap a single line search for this exact text, including the carriage return.
    for (int a = first; a <= last; a += step)
        body += key + QByteArray::number(a) + "=" + QByteArray::number(100 + a / 10.0) + "\r\n";
    return body;
}

std::unique_ptr<cBCStation> Sample() {
    auto s = std::make_unique<cBCStation>();
    // The position gives readable degrees, minutes and seconds in the request: 51.5 is 51 30 00
    // and 0.225 is 0 13 30.
    s->setLatitude(51.5);
    s->setLongitude(0.225);
    // Without an antenna height the record sends no query at all.
    s->setAntennaHeight(45.5);
    s->setCountry(QStringLiteral("G"));
    return s;
}

} // namespace

class TestItuHeights : public QObject {
    Q_OBJECT
    LoopbackHttpServer m_Server;

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        // The server must be listening before its address is handed to the record's settings
        // below.
        QVERIFY(m_Server.Listen());
        TestSupport::UseHeightsServer(m_Server.BaseUrl().toString());
    }
    // Qt Test runs this before each test function and each data row. Clearing the requests lets
    // tests expect a count of exactly 1, and the time limit is set again because timeout() lowers
    // it.
    void init() {
        m_Server.ClearRequests();
        cBCStationTestPeer::setTimeout(5000);
    }

    void reply_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<double>("siteAltitude"); // the record's before the query
        QTest::addColumn<bool>("expected");
        QTest::addColumn<double>("siteAltitudeAfter");

        const QByteArray full = HeightLines(0, 350, 10);
        const QByteArray site = "t_site_alt=123.4\r\n";
        // Lines without a known key are skipped, and lines may end with or without a carriage
        // return.
        QTest::newRow("36 lines") << "header\n" + site + full + "footer" << 200 << UnsetValue << true
                                  << 123.4;
        // The reply's 123.4 fills only an unset altitude; a value the record already has wins.
        QTest::newRow("site altitude kept") << site + full << 200 << 50.0 << true << 50.0;
        QTest::newRow("no site altitude: stays unset") << full << 200 << UnsetValue << true << UnsetValue;
        QTest::newRow("upper-case keys") << "T_SITE_ALT=123.4\n" + HeightLines(0, 350, 10, "T_EFF_HGT@AZM")
                                         << 200 << UnsetValue << true << 123.4;
        QTest::newRow("72 lines at 5 degrees")
            << site + HeightLines(0, 355, 5) << 200 << UnsetValue << false << UnsetValue;
        // 36 lines, but 0 and 5 share slot 0 and slot 35 gets nothing.
        QTest::newRow("two values in one slot") << site + HeightLines(0, 0, 1) + HeightLines(5, 345, 10)
                                                << 200 << UnsetValue << false << UnsetValue;
        // The missing azimuth is 350, so slot 35 stays empty and the reply is refused, site
        // altitude included.
        QTest::newRow("35 lines") << site + HeightLines(0, 340, 10) << 200 << UnsetValue << false
                                  << UnsetValue;
        // The line count is 36 again, but 360 is not taken as 350 or wrapped to 0, so slot 35 is
        // still empty.
        QTest::newRow("azimuth 360 ignored") << site + HeightLines(0, 340, 10) + HeightLines(360, 360, 10)
                                             << 200 << UnsetValue << false << UnsetValue;
        QByteArray notNumber = full;
        // Azimuth 120 carries 100 + 120 / 10 = 112. The search text must match what HeightLines
        // writes, or the reply would stay valid.
        notNumber.replace("t_eff_hgt@azm120=112", "t_eff_hgt@azm120=N/A");
        QTest::newRow("a height that is no number")
            << site + notNumber << 200 << UnsetValue << false << UnsetValue;
        // The body is complete, so only the status can cause the refusal.
        QTest::newRow("HTTP error") << site + full << 500 << UnsetValue << false << UnsetValue;
    }
    void reply() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(double, siteAltitude);
        QFETCH(bool, expected);
        QFETCH(double, siteAltitudeAfter);
        m_Server.SetReply(kPath, {status, body, "text/plain", false});
        auto s = Sample();
        s->setSiteAltitude(siteAltitude);

        QCOMPARE(s->UpdateItuHeights(), expected);
        // One request is sent whatever the outcome; a refused reply is not asked for again.
        QCOMPARE(m_Server.Requests().size(), 1);
        QCOMPARE(s->SiteAltitude(), siteAltitudeAfter);
        if (expected) {
            // Slot i holds azimuth 10 * i, whose height in the reply is 100 + i. The maximum
            // therefore comes from slot 35.
            for (int i = 0; i < 36; ++i)
                QCOMPARE(s->EffHgt(i), 100.0 + i);
            QCOMPARE(s->EffHgtMax(), 135.0);
        } else {
            // No height may remain from a refused reply, not even the ones that were readable.
            QVERIFY(!s->ContainsEffHgtArray());
            QCOMPARE(s->EffHgtMax(), UnsetValue);
        }
    }

    // The plausible ranges of a reply, in metres: heights -450 to 10000, a
    // site altitude -450 to 9000 (judged only where it would be written).
    void replyLimits_data() {
        QTest::addColumn<QByteArray>("siteLines");
        QTest::addColumn<QByteArray>("height");   // at azimuth 120
        QTest::addColumn<double>("siteAltitude"); // the record's before
        QTest::addColumn<bool>("expected");
        QTest::addColumn<double>("siteAltitudeAfter");
        const double unset = UnsetValue;
        const QByteArray site = "t_site_alt=123\n";
        // Heights and site altitudes have separate upper limits: 9500 would be refused as an
        // altitude but is accepted as a height.
        QTest::newRow("height 9500, above the altitude's maximum")
            << site << QByteArray("9500") << unset << true << 123.0;
        // The limits themselves are allowed; the rows half a metre beyond them are refused.
        QTest::newRow("height at the upper limit") << site << QByteArray("10000") << unset << true << 123.0;
        QTest::newRow("height above the upper limit")
            << site << QByteArray("10000.5") << unset << false << unset;
        QTest::newRow("height at the lower limit") << site << QByteArray("-450") << unset << true << 123.0;
        QTest::newRow("height below the lower limit")
            << site << QByteArray("-450.5") << unset << false << unset;
        QTest::newRow("site altitude at the upper limit")
            << QByteArray("t_site_alt=9000\n") << QByteArray("112") << unset << true << 9000.0;
        QTest::newRow("site altitude at the lower limit")
            << QByteArray("t_site_alt=-450\n") << QByteArray("112") << unset << true << -450.0;
        // Where the record has its own altitude the reply's is not used.
        for (const char* odd : {"9000.5", "-450.5", "N/A", ""}) {
            // Each text is tried twice. With the record's altitude unset, the unusable value
            // spoils the whole reply, good heights included; with 50 already there, the heights
            // are stored and 50 stays. The last text leaves nothing after the equals sign.
            const QByteArray line = "t_site_alt=" + QByteArray(odd) + "\n";
            QTest::addRow("site altitude '%s', to be written", odd)
                << line << QByteArray("112") << unset << false << unset;
            QTest::addRow("site altitude '%s', record has one", odd)
                << line << QByteArray("112") << 50.0 << true << 50.0;
        }
        // A later site altitude line overrides an earlier one.
        QTest::newRow("unusable altitude overridden")
            << QByteArray("t_site_alt=N/A\nt_site_alt=123\n") << QByteArray("112") << unset << true << 123.0;
        // The last line decides even when it is the worse one: 123 was usable, but 9000.5 replaces
        // it and the reply is refused.
        QTest::newRow("usable altitude overridden") << QByteArray("t_site_alt=123\nt_site_alt=9000.5\n")
                                                    << QByteArray("112") << unset << false << unset;
    }
    void replyLimits() {
        QFETCH(QByteArray, siteLines);
        QFETCH(QByteArray, height);
        QFETCH(double, siteAltitude);
        QFETCH(bool, expected);
        QFETCH(double, siteAltitudeAfter);
        QByteArray reply = siteLines + HeightLines(0, 350, 10);
        // Only the height at azimuth 120 is swapped. The carriage return in the search text ties
        // the match to the full value, and rows that pass 112 leave the reply as it was.
        reply.replace("t_eff_hgt@azm120=112\r", "t_eff_hgt@azm120=" + height + "\r");
        cBCStation s;
        s.setSiteAltitude(siteAltitude);
        QCOMPARE(s.ReadItuHeightsReply(reply), expected);
        QCOMPARE(s.SiteAltitude(), siteAltitudeAfter);
        // Azimuth 120 belongs to slot 12.
        QCOMPARE(s.EffHgt(12), expected ? height.toDouble() : UnsetValue);
        QCOMPARE(s.ContainsEffHgtArray(), expected);
    }

    void failedQueryKeepsHeights() {
        m_Server.SetReply(kPath, {200, HeightLines(0, 340, 10), "text/plain", false});
        auto s = Sample();
        // One height set beforehand shows whether a refused reply touches the record. The reply
        // offers 103 for slot 3 and 104 for slot 4, yet 77 and the unset value must remain, so
        // heights may be stored only after the whole reply has been checked.
        s->setEffHgt(3, 77);
        QVERIFY(!s->UpdateItuHeights());
        QCOMPARE(s->EffHgt(3), 77.0);
        QCOMPARE(s->EffHgt(4), UnsetValue);
        QCOMPARE(s->EffHgtMax(), 77.0);
    }

    void timeout() {
        m_Server.SetReply(kPath, {200, QByteArray(), "text/plain", true});
        cBCStationTestPeer::setTimeout(300);
        auto s = Sample();
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!s->UpdateItuHeights());
        // The bound lies below the 5000 ms that init() sets, so passing shows that the 300 ms
        // limit was the one used.
        QVERIFY(clock.elapsed() < 4000);
        QVERIFY(!s->ContainsEffHgtArray());
    }

    void noAntennaHeightSendsNothing_data() {
        QTest::addColumn<double>("height");
        QTest::newRow("0") << 0.0;
        QTest::newRow("unset") << UnsetValue;
    }
    void noAntennaHeightSendsNothing() {
        QFETCH(double, height);
        auto s = Sample();
        // Zero and unset are treated alike: the call fails before anything reaches the server.
        s->setAntennaHeight(height);
        QVERIFY(!s->UpdateItuHeights());
        QVERIFY(m_Server.Requests().isEmpty());
    }

    void request() {
        // Heights with "." under a comma locale; every value percent-encoded.
        TestSupport::LocaleGuard locale(QLocale(QLocale::German, QLocale::Germany));
        // Only the outgoing request matters here, so any failing reply will do.
        m_Server.SetReply(kPath, {404, QByteArray(), "text/plain", false});
        auto s = Sample();
        // These characters would split or alter the query if sent as they are: & would start a new
        // parameter and + can be read as a blank.
        s->setCountry(QStringLiteral("G&B=1 +"));
        QVERIFY(!s->UpdateItuHeights());
        QCOMPARE(m_Server.Requests().size(), 1);
        const LoopbackHttpServer::Request& r = m_Server.Requests().first();
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(r.url.path(), kPath);
        // The raw target is compared because decoding would hide a missing escape. It also fixes
        // the order of the parameters and the decimal point in 45.5, which German formatting would
        // turn into a comma.
        QCOMPARE(
            r.target,
            kPath.toLatin1() +
                "?LON=%2B0001330&LAT=%2B513000&HGT=45.5&ADM=G%26B%3D1%20%2B&SIT=nbm&EAH=EFFHGT&ok=Submit");
        // The decoded values are the record's ITU position texts.
        const QUrlQuery query(r.url);
        // FullyDecoded turns %2B back into the plus sign, so the value can be compared with the
        // record's own text.
        QCOMPARE(query.queryItemValue(QStringLiteral("LON"), QUrl::FullyDecoded), s->GetItuLongitudeString());
        QCOMPARE(query.queryItemValue(QStringLiteral("LAT"), QUrl::FullyDecoded), s->GetItuLatitudeString());
        QCOMPARE(query.queryItemValue(QStringLiteral("ADM"), QUrl::FullyDecoded), s->Country());
        QCOMPARE(r.headers.value("cache-control"), QByteArray("no-cache"));
    }

    void downloadFile() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("reply.txt"));
        const QString address = m_Server.BaseUrl().toString() + QStringLiteral("/file");
        cBCStation s;

        m_Server.SetReply(QStringLiteral("/file"), {200, "first", "text/plain", false});
        QVERIFY(s.DownloadFile(address, file));
        QFile read(file);
        QVERIFY(read.open(QIODevice::ReadOnly));
        QCOMPARE(read.readAll(), QByteArray("first"));
        // The file has to be closed before the next download, and QFile cannot be opened again
        // while it is open.
        read.close();

        // A failed download leaves the previous file.
        m_Server.SetReply(QStringLiteral("/file"), {503, "error page", "text/plain", false});
        QVERIFY(!s.DownloadFile(address, file));
        // Reading the file again shows that the error page did not replace the first content.
        QVERIFY(read.open(QIODevice::ReadOnly));
        QCOMPARE(read.readAll(), QByteArray("first"));
    }
};

QTEST_GUILESS_MAIN(TestItuHeights)
#include "tst_ituheights.moc"
