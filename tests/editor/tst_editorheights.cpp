/*
 * Checks how the editor asks for effective heights and how it reads the answer, with a server in
 * the same process. Each row of data gives either a form to send or a reply to serve; Fetch makes
 * the round trip, and its outcome carries a kind, a message and the height texts. SiteAltitudeText
 * then decides from that outcome and the present text of the box whether an altitude is to be
 * written. The server lives as long as the test class and is set as the service's address before
 * the first test, while its recorded requests are cleared before each row.
 */
#include "LoopbackHttpServer.h"
#include "TestSupport.h"
#include "editor/mEditorHeights.h"
#include "model/cBCStation.h"

#include <QSettings>
#include <QUrlQuery>
#include <QtTest>

// The editor's effective-height request against a loopback stand-in of
// the ITU service.

using mEditorHeights::HeightsForm;
using mEditorHeights::Outcome;

// Lets Qt Test carry these types in data columns. The macro has to stand at global scope, outside
// the unnamed namespace.
Q_DECLARE_METATYPE(Outcome::Kind)
Q_DECLARE_METATYPE(HeightsForm)

namespace {

// Serves twice: as the path the server answers on and as the start of the request target a test
// expects.
const QString kPath = QStringLiteral("/online/SRTM3/eff.hgt.srtm3");
const int kTimeoutMs = 5000;

// One line per azimuth, the height 100 + azimuth / 10.
QByteArray HeightLines(int first, int last, int step) {
    QByteArray body;
    // The last azimuth is included, so equal bounds give one line. Dividing by 10.0 keeps the
    // fraction: azimuth 350 gives 135 and azimuth 5 gives 100.5.
    for (int a = first; a <= last; a += step)
        body += "t_eff_hgt@azm" + QByteArray::number(a) + "=" + QByteArray::number(100 + a / 10.0) + "\n";
    return body;
}

// 51 30 00 N, 1 15 30 W, antenna height 45, administration G.
HeightsForm Form() {
    HeightsForm f;
    // The parts are unpadded, as a user may type them. The request fills them up: 51, 30 and 0
    // become 513000, and 1, 15 and 30 become 0011530, with three digits for the degrees of
    // longitude.
    f.latDeg = QStringLiteral("51");
    f.latMin = QStringLiteral("30");
    f.latSec = QStringLiteral("0");
    f.latNS = QStringLiteral("N");
    f.lonDeg = QStringLiteral("1");
    f.lonMin = QStringLiteral("15");
    f.lonSec = QStringLiteral("30");
    f.lonEW = QStringLiteral("W");
    f.antennaHeight = QStringLiteral("45");
    f.administration = QStringLiteral("G");
    return f;
}

} // namespace

class TestEditorHeights : public QObject {
    Q_OBJECT
    LoopbackHttpServer m_Server;

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        // The server listens before its address is handed over.
        QVERIFY(m_Server.Listen());
        TestSupport::UseHeightsServer(m_Server.BaseUrl().toString());
    }
    // Runs before each row of data too, so a count of requests covers that row alone.
    void init() { m_Server.ClearRequests(); }

    void request_data() {
        QTest::addColumn<HeightsForm>("form");
        QTest::addColumn<QByteArray>("query");
        const HeightsForm plain = Form();
        // West puts a minus before the longitude; north leaves the latitude without a sign.
        QTest::newRow("west and north") << plain << QByteArray("LON=-0011530&LAT=513000&HGT=45&ADM=G");
        HeightsForm south = plain;
        south.latNS = QStringLiteral("S");
        south.lonEW = QStringLiteral("E");
        // The seconds go out whole: 7.6 becomes 08, and with the minus for south the latitude is
        // -513008.
        south.latSec = QStringLiteral("7.6");
        QTest::newRow("south and east, seconds rounded")
            << south << QByteArray("LON=0011530&LAT=-513008&HGT=45&ADM=G");
        HeightsForm spaced = south;
        // Spaces around a letter must not change the sign: both values still come out negative.
        spaced.latNS = QStringLiteral(" S ");
        spaced.lonEW = QStringLiteral("W ");
        QTest::newRow("hemisphere letters with spaces")
            << spaced << QByteArray("LON=-0011530&LAT=-513008&HGT=45&ADM=G");
        HeightsForm text = plain;
        // An empty part adds no digits, not even zeros: 51, nothing and 00 give 5100.
        text.latMin = QString();
        // Text that is no number is passed on, but encoded, so its & cannot start a parameter of
        // its own. The same holds for the &, = and # of the administration below.
        text.lonSec = QStringLiteral("x&y");
        text.antennaHeight = QStringLiteral("45 +1");
        text.administration = QStringLiteral("G&B=1#");
        QTest::newRow("outside text encoded")
            << text << QByteArray("LON=-00115x%26y&LAT=5100&HGT=45%20%2B1&ADM=G%26B%3D1%23");
    }
    void request() {
        QFETCH(HeightsForm, form);
        QFETCH(QByteArray, query);
        // Only the request matters here, so the reply is a plain failure, which Fetch reports as a
        // failed contact.
        m_Server.SetReply(kPath, {404, QByteArray(), "text/plain", false});
        QCOMPARE(mEditorHeights::Fetch(form, QString(), kTimeoutMs).kind, Outcome::Kind::ContactFailed);
        // A failed contact is not tried again.
        QCOMPARE(m_Server.Requests().size(), 1);
        const LoopbackHttpServer::Request& r = m_Server.Requests().first();
        // Compared as sent, so the order of the parameters and the fixed ones at the end count
        // too.
        QCOMPARE(r.target, kPath.toLatin1() + "?" + query + "&SIT=nbm&EAH=EFFHGT&ok=Submit");
        // Every value reads back as the form gave it.
        const QUrlQuery decoded(r.url);
        // Full decoding turns 45%20%2B1 back into 45 +1.
        QCOMPARE(decoded.queryItemValue(QStringLiteral("HGT"), QUrl::FullyDecoded), form.antennaHeight);
        QCOMPARE(decoded.queryItemValue(QStringLiteral("ADM"), QUrl::FullyDecoded), form.administration);
    }

    void blankAntennaHeightSendsNothing_data() {
        QTest::addColumn<QString>("height");
        QTest::newRow("empty") << "";
        QTest::newRow("blank") << "  ";
    }
    void blankAntennaHeightSendsNothing() {
        QFETCH(QString, height);
        HeightsForm form = Form();
        form.antennaHeight = height;
        const Outcome outcome = mEditorHeights::Fetch(form, QString(), kTimeoutMs);
        QCOMPARE(outcome.kind, Outcome::Kind::NoAntennaHeight);
        QCOMPARE(outcome.Message(), QStringLiteral("Please add an antenna height"));
        // The height is checked before anything is sent, and spaces alone count as blank.
        QVERIFY(m_Server.Requests().isEmpty());
    }

    void reply_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<Outcome::Kind>("kind");
        QTest::addColumn<QString>("message");
        // Azimuths 0 to 350 in steps of 10: one height for each of the 36 slots.
        const QByteArray full = HeightLines(0, 350, 10);
        const QByteArray site = "t_site_alt= 123.4\n";
        // The lines are picked out of the text around them, here the tags of a page.
        QTest::newRow("36 lines") << "<pre>\n" + site + full + "</pre>" << 200 << Outcome::Kind::Heights
                                  << "";
        // Azimuth 350 is left out, so slot 35 stays empty.
        QTest::newRow("35 lines") << site + HeightLines(0, 340, 10) << 200 << Outcome::Kind::InvalidFormat
                                  << "Invalid format from ITU website";
        // All slots are filled, and azimuth 5 adds one line too many.
        QTest::newRow("37 lines") << site + full + HeightLines(5, 5, 10) << 200
                                  << Outcome::Kind::InvalidFormat << "Invalid format from ITU website";
        // 36 lines: slot 0 twice, slot 35 never.
        QTest::newRow("two values for one slot")
            << site + HeightLines(0, 340, 10) + HeightLines(5, 5, 10) << 200 << Outcome::Kind::InvalidFormat
            << "Invalid format from ITU website";
        // The number of lines is right, but 360 is not taken as 0, nor does it fill slot 35.
        QTest::newRow("azimuth 360") << site + HeightLines(0, 340, 10) + HeightLines(360, 360, 10) << 200
                                     << Outcome::Kind::InvalidFormat << "Invalid format from ITU website";
        // Again 36 lines, with -10 not wrapped round to 350.
        QTest::newRow("negative azimuth")
            << site + HeightLines(0, 340, 10) + HeightLines(-10, -10, 10) << 200
            << Outcome::Kind::InvalidFormat << "Invalid format from ITU website";
        // The body is complete, so it is the status alone that makes this a failure.
        QTest::newRow("service error")
            << site + full << 500 << Outcome::Kind::ContactFailed << "Problem contacting ITU website";
    }
    void reply() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(Outcome::Kind, kind);
        QFETCH(QString, message);
        m_Server.SetReply(kPath, {status, body, "text/plain", false});
        const Outcome outcome = mEditorHeights::Fetch(Form(), QString(), kTimeoutMs);
        QCOMPARE(outcome.kind, kind);
        QCOMPARE(outcome.Message(), message);
        if (kind != Outcome::Kind::Heights) {
            // Nothing to write: no heights and no site altitude.
            QVERIFY(outcome.heightTexts.isEmpty());
            // An optional without a value means leave the box alone, which is not the same as
            // writing an empty text.
            QCOMPARE(mEditorHeights::SiteAltitudeText(outcome, QString()), std::optional<QString>());
            return;
        }
        QCOMPARE(outcome.heightTexts.size(), 36);
        // Slot i holds azimuth 10 * i, whose height is 100 + i; the texts carry no decimals.
        for (int i = 0; i < 36; ++i)
            QCOMPARE(outcome.heightTexts[i], QString::number(100 + i));
        // The altitude keeps its decimal, unlike the heights, and loses the space after the equals
        // sign.
        QCOMPARE(mEditorHeights::SiteAltitudeText(outcome, QString()),
                 std::optional<QString>(QStringLiteral("123.4")));
        // A site altitude box that holds text keeps it.
        QCOMPARE(mEditorHeights::SiteAltitudeText(outcome, QStringLiteral("80")), std::optional<QString>());
    }

    void heightsRounded() {
        QByteArray body;
        for (int a = 0; a < 360; a += 10)
            body += "t_eff_hgt@azm" + QByteArray::number(a) + "=" +
                    (a == 0    ? "12.5"
                     : a == 10 ? "-3.7"
                               : "7") +
                    "\n";
        // Reads the body directly, without the server: rounding depends on the reply alone.
        const Outcome outcome = mEditorHeights::ReadReply(body, QString());
        QCOMPARE(outcome.kind, Outcome::Kind::Heights);
        // A half goes up here, where rounding to the even number would give 12. The -3.7 below
        // goes to the nearest number, where cutting off the fraction would give -3.
        QCOMPARE(outcome.heightTexts[0], QStringLiteral("13"));
        QCOMPARE(outcome.heightTexts[1], QStringLiteral("-4"));
        // No site altitude line: nothing for the box.
        QCOMPARE(mEditorHeights::SiteAltitudeText(outcome, QString()), std::optional<QString>());
    }

    // The reply's site altitude is judged only where it would be written,
    // into an empty box; a filled box takes the heights whatever it says.
    void siteAltitudeJudgedOnlyWhereWritten_data() {
        QTest::addColumn<QByteArray>("siteLines");
        QTest::addColumn<QString>("box");
        QTest::addColumn<Outcome::Kind>("kind");
        QTest::addColumn<QString>("written"); // into the box; "-" for nothing
        const QString filled = QStringLiteral("80");
        const Outcome::Kind heights = Outcome::Kind::Heights;
        const Outcome::Kind invalid = Outcome::Kind::InvalidFormat;
        // Values that cannot be written: text, nothing, and two numbers above the limit of 9000.
        // 9000.5 lies just over it, and the row for 9000 shows that the limit itself is still
        // allowed.
        for (const char* value : {"N/A", "", "9500", "9000.5"}) {
            const QByteArray line = "t_site_alt = " + QByteArray(value) + "\n";
            // Each value is tried with both boxes, so the text of the box is all that differs
            // between an invalid reply and a usable one.
            QTest::addRow("%s, empty box", value) << line << QString() << invalid << "-";
            QTest::addRow("%s, filled box", value) << line << filled << heights << "-";
        }
        QTest::newRow("9000, empty box") << QByteArray("t_site_alt=9000\n") << QString() << heights << "9000";
        QTest::newRow("usable, filled box") << QByteArray("t_site_alt=123\n") << filled << heights << "-";
        // A later line overrides an earlier one: only the last one is written.
        QTest::newRow("unusable, then usable")
            << QByteArray("t_site_alt=N/A\nt_site_alt=123\n") << QString() << heights << "123";
        QTest::newRow("usable, then unusable")
            << QByteArray("t_site_alt=123\nt_site_alt=N/A\n") << QString() << invalid << "-";
    }
    void siteAltitudeJudgedOnlyWhereWritten() {
        QFETCH(QByteArray, siteLines);
        QFETCH(QString, box);
        QFETCH(Outcome::Kind, kind);
        QFETCH(QString, written);
        // The heights are complete in every row, so only the altitude lines can make the reply
        // invalid.
        m_Server.SetReply(kPath, {200, siteLines + HeightLines(0, 350, 10), "text/plain", false});
        const Outcome outcome = mEditorHeights::Fetch(Form(), box, kTimeoutMs);
        QCOMPARE(outcome.kind, kind);
        // An altitude that is refused takes the heights with it: the reply is used as a whole or
        // not at all.
        QCOMPARE(outcome.heightTexts.size(), kind == Outcome::Kind::Heights ? 36 : 0);
        if (!outcome.heightTexts.isEmpty()) QCOMPARE(outcome.heightTexts[35], QStringLiteral("135"));
        // The same box text goes to both calls: Fetch judges the altitude by it, and this call
        // decides by it whether to write.
        const std::optional<QString> text = mEditorHeights::SiteAltitudeText(outcome, box);
        QCOMPARE(text.value_or(QStringLiteral("-")), written);
    }
};

// No widget is used, so an application without a GUI is enough; it still gives the network code
// its event loop.
QTEST_GUILESS_MAIN(TestEditorHeights)
#include "tst_editorheights.moc"
