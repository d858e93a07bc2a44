/*
 * Checks the street-level photograph, the address search and the terms-of-use pages, first as
 * plain functions of mStreetView that build requests and read replies, then through WebMap. The
 * WebMap tests that download use a loopback server, which serves fixed replies and records each
 * request, so a test can compare both what was asked and what the map did with the answer.
 * Configure points a map at that server before its first positioning. The server and the cache
 * folder are shared by the whole run; init clears just the recorded requests, so replies set by
 * one test stay until they are replaced.
 */
#include "LoopbackHttpServer.h"
#include "ScriptedUserInterface.h"
#include "TestSupport.h"

#include "map/WebMap.h"
#include "map/mStreetView.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Encodes a one-colour picture in memory. The buffer writes straight into bytes, so it has to be
// open before save and the array has to outlive it.
QByteArray SolidPng(QColor colour, QSize size = QSize(8, 8)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The second result lies far from the first, so taking the wrong one cannot go unnoticed.
const QByteArray kTwoResults = "<GeocodeResponse>\n <status>OK</status>\n <result>\n  <geometry>\n"
                               "   <location>\n    <lat>51.5186</lat>\n    <lng>-0.1438</lng>\n"
                               "   </location>\n  </geometry>\n </result>\n <result>\n  <geometry>\n"
                               "   <location>\n    <lat>40.7</lat>\n    <lng>-74.0</lng>\n   </location>\n"
                               "  </geometry>\n </result>\n</GeocodeResponse>\n";

} // namespace

using Position = std::optional<std::pair<double, double>>;
// The alias is needed because the comma inside std::pair<double, double> would split the macro's
// argument in two. The type has to be known to QVariant, in which QTest keeps its table cells.
Q_DECLARE_METATYPE(Position)

class TestStreetView : public QObject {
    Q_OBJECT

    LoopbackHttpServer m_Server;
    // Each map set up by Configure gets this same folder, so files kept there can outlast a single
    // test. It is deleted along with this object.
    QTemporaryDir m_Cache;

    // A 640 x 640 map at (10, 20) zoom 7 whose services are the stand-in.
    void Configure(WebMap& map) {
        // The targets expected in the tests start with a single slash, as in /maps/api/streetview,
        // so the base must not end in one.
        const QString base = m_Server.BaseUrl().toString(QUrl::StripTrailingSlash);
        map.resize(640, 640);
        map.setCacheFolder(m_Cache.path());
        // The addresses are set before CentreMap, so that downloads started by the positioning
        // already go to the loopback server.
        for (const char* name : {WebMap::GoogleAddressSetting, "StreetViewAddress", "GeocodeAddress"})
            map.setServiceAddress(QLatin1String(name), base);
        map.CentreMap(10, 20, 7);
    }
    // The path and query of each request since the last clearing, in the order recorded. Requests
    // for map pictures are listed too.
    QStringList Targets() const {
        QStringList targets;
        for (const auto& request : m_Server.Requests())
            targets << QString::fromLatin1(request.target);
        return targets;
    }

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        QVERIFY(m_Server.Listen());
        QVERIFY(m_Cache.isValid());
        // Any path without a reply of its own gets a white picture. The blue one for street view
        // makes the photograph recognisable in the finished map by colour alone.
        m_Server.SetDefaultReply({200, SolidPng(Qt::white), "image/png", false});
        m_Server.SetReply(QStringLiteral("/maps/api/streetview"),
                          {200, SolidPng(Qt::blue), "image/png", false});
    }
    // QTest calls this before each test function and again for each data row.
    void init() { m_Server.ClearRequests(); }

    // The heading is the bearing from the centre to the cursor, written in
    // whole degrees in the request and with three digits in the caption.
    void headingAndCaption_data() {
        QTest::addColumn<double>("cursorAngle");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("caption");
        QTest::newRow("no movement looks north") << 0.0 << "0"
                                                 << "view looking 000° from the map centre";
        // The heading turns the opposite way to the cursor angle: 360 - 45 = 315, and for -90 in
        // the next row 360 + 90 = 450, brought back to 90.
        QTest::newRow("angle 45 looks north-west") << 45.0 << "315"
                                                   << "view looking 315° from the map centre";
        QTest::newRow("angle -90 looks east") << -90.0 << "90"
                                              << "view looking 090° from the map centre";
        // 360 - 0.3 = 359.7 is already in range and is rounded only when written, so the text says
        // 360 and not 0. Request and caption must agree on this.
        QTest::newRow("359.7 rounds up to 360") << 0.3 << "360"
                                                << "view looking 360° from the map centre";
    }
    void headingAndCaption() {
        QFETCH(double, cursorAngle);
        QFETCH(QString, heading);
        QFETCH(QString, caption);
        const double h = mStreetView::Heading(cursorAngle);
        const QString request =
            mStreetView::StreetViewRequest(QStringLiteral("http://sv"), QSize(512, 256), 1, 2, h, QString());
        // Including the next parameter in the search fixes the end of the number, so 90 cannot
        // match 900 or 90.5.
        QVERIFY2(request.contains(QStringLiteral("&heading=") + heading + QStringLiteral("&sensor=false")),
                 qPrintable(request));
        QCOMPARE(mStreetView::Caption(h), caption);
    }

    void requestSize_data() {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSize>("request");
        // The request takes 0.8 of the width and 0.4 of the height: 640 gives 512 and 256.
        QTest::newRow("640 x 640") << QSize(640, 640) << QSize(512, 256);
        // 601 * 0.8 = 480.8 becomes 481 and 333 * 0.4 = 133.2 becomes 133, so values are rounded
        // rather than cut off.
        QTest::newRow("odd sizes round") << QSize(601, 333) << QSize(481, 133);
        QTest::newRow("no map yet") << QSize(0, 0) << QSize(0, 0);
    }
    void requestSize() {
        QFETCH(QSize, image);
        QFETCH(QSize, request);
        QCOMPARE(mStreetView::RequestSize(image.width(), image.height()), request);
    }

    // The whole request text, with the key only when there is one, and the
    // centre with six decimals and a point whatever the locale.
    void streetViewRequest_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no key") << QString()
                                << "http://sv/maps/api/streetview?format=png&size=512x256"
                                   "&location=51.500000,-0.125000&heading=45&sensor=false";
        QTest::newRow("key") << "K1"
                             << "http://sv/maps/api/streetview?format=png&size=512x256"
                                "&location=51.500000,-0.125000&heading=45&sensor=false&key=K1";
    }
    void streetViewRequest() {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // German writes a decimal comma. In the request a comma separates latitude from longitude,
        // so 51,500000 would make the pair unreadable.
        TestSupport::LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(mStreetView::StreetViewRequest(QStringLiteral("http://sv/maps/api/streetview"),
                                                QSize(512, 256), 51.5, -0.125, 45, key),
                 expected);
    }

    // The search text is percent-encoded: blanks as "+", and characters
    // that would change the request (&, =, #, +, non-ASCII) encoded.
    void geocodeRequest_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two words") << "Broadcasting House" << QString()
                                   << "http://g/x?address=Broadcasting+House";
        // A bare plus stands for a blank in a query, so the plus of the text must become %2B, or
        // it would arrive as a blank.
        QTest::newRow("reserved characters")
            << "A&B=C #1+2" << QString() << "http://g/x?address=A%26B%3DC+%231%2B2";
        // The umlaut is sent as its two UTF-8 bytes, C3 and BC.
        QTest::newRow("accents") << "Zürich"
                                 << "KEY"
                                 << "http://g/x?address=Z%C3%BCrich&key=KEY";
    }
    void geocodeRequest() {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(mStreetView::GeocodeRequest(QStringLiteral("http://g/x"), text, key), expected);
    }

    // Only the location blocks count; with several results the first is
    // taken; element names in any letter case.
    void geocodeReply_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<Position>("position");
        // The first result also holds a viewport with its own lat and lng after the location
        // block; these must not replace 51.5186 and -0.1438.
        const QByteArray twoResults =
            "<GeocodeResponse>\n <status>OK</status>\n <result>\n  <geometry>\n"
            "   <location>\n    <lat>51.5186</lat>\n    <lng>-0.1438</lng>\n"
            "   </location>\n   <viewport>\n    <southwest>\n     <lat>51.0</lat>\n"
            "     <lng>-0.2</lng>\n    </southwest>\n   </viewport>\n  </geometry>\n"
            " </result>\n <result>\n  <geometry>\n   <location>\n"
            "    <lat>40.7</lat>\n    <lng>-74.0</lng>\n   </location>\n"
            "  </geometry>\n </result>\n</GeocodeResponse>\n";
        QTest::newRow("two results take the first") << twoResults << Position(std::pair{51.5186, -0.1438});
        QTest::newRow("upper case, CR LF lines")
            << QByteArray("<LOCATION>\r\n<LAT>-33.86</LAT>\r\n<LNG>151.2</LNG>\r\n</LOCATION>\r\n")
            << Position(std::pair{-33.86, 151.2});
        // A default-constructed Position is an empty optional, meaning that no place was found.
        QTest::newRow("zero results") << QByteArray("<GeocodeResponse>\n<status>ZERO_RESULTS</status>\n"
                                                    "</GeocodeResponse>\n")
                                      << Position();
        // The latitude stands before the block and is ignored, which leaves the block with a
        // longitude alone and so without a position.
        QTest::newRow("latitude outside a location block")
            << QByteArray("<lat>1</lat>\n<location>\n<lng>2</lng>\n</location>\n") << Position();
        // The latitude 1 of the unfinished block must not be paired with the longitude 4 of the
        // next one.
        QTest::newRow("a block without longitude, then a whole one")
            << QByteArray("<location>\n<lat>1</lat>\n</location>\n<location>\n<lat>3</lat>\n<lng>4</lng>\n"
                          "</location>\n")
            << Position(std::pair{3.0, 4.0});
        // 1e999 is too large for a double and 95 is beyond the pole, so both blocks are passed
        // over. The limits themselves, -90 and 180, are accepted.
        QTest::newRow("a block off the earth, then a whole one")
            << QByteArray(
                   "<location>\n<lat>1e999</lat>\n<lng>2</lng>\n</location>\n<location>\n<lat>95</lat>\n"
                   "<lng>2</lng>\n</location>\n<location>\n<lat>-90</lat>\n<lng>180</lng>\n</location>\n")
            << Position(std::pair{-90.0, 180.0});
        // Without an end tag the value runs to the end of its line, so 5.5 is still read.
        QTest::newRow("value without end tag")
            << QByteArray("<location>\n<lat>5.5\n<lng>6.5</lng>\n</location>\n")
            << Position(std::pair{5.5, 6.5});
        // Text that is no number does not discard the block: it counts as latitude 0, and the
        // position is accepted.
        QTest::newRow("non-numeric value reads as 0")
            << QByteArray("<location>\n<lat>north</lat>\n<lng>7</lng>\n</location>\n")
            << Position(std::pair{0.0, 7.0});
    }
    void geocodeReply() {
        QFETCH(QByteArray, reply);
        QFETCH(Position, position);
        // The optionals are compared with ==, so the numbers must match exactly, with no
        // tolerance, and an empty result equals just an empty one.
        QCOMPARE(mStreetView::ReadGeocodeReply(reply), position);
    }

    // Source names are matched in any letter case; a name that is not known gives an empty page.
    void termsOfUse_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("path");
        QTest::newRow("Google") << "Google"
                                << "/maps/terms";
        QTest::newRow("Microsoft") << "MICROSOFT"
                                   << "/maps/assets/docs/terms.aspx";
        QTest::newRow("mapquest in lower case") << "mapquest"
                                                << "/terms-of-use";
        QTest::newRow("unknown") << "Other"
                                 << "";
    }
    void termsOfUse() {
        QFETCH(QString, source);
        QFETCH(QString, path);
        const QString page = mStreetView::TermsOfUsePage(source);
        if (path.isEmpty()) {
            QVERIFY(page.isEmpty());
        } else {
            // Scheme and path are compared, while the host is left open.
            QCOMPARE(QUrl(page).scheme(), QStringLiteral("https"));
            QCOMPARE(QUrl(page).path(), path);
        }
    }

    // The location search sends the encoded text, goes to the first result
    // and keeps the zoom; a failed request is reported and changes nothing.
    void zoomToAddress_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("targets");
        // The point holds latitude in x and longitude in y, the reverse of the usual map order.
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("two results take the first")
            << 200 << kTwoResults << "Broadcasting House & Co"
            << QStringList{"/maps/api/geocode/xml?address=Broadcasting+House+%26+Co"}
            << QPointF(51.5186, -0.1438) << QStringList{};
        // An answered search without results is no error: one request goes out, the centre stays
        // at 10, 20 and no message appears.
        QTest::newRow("nothing found")
            << 200 << QByteArray("<status>ZERO_RESULTS</status>\n") << "Nowhere"
            << QStringList{"/maps/api/geocode/xml?address=Nowhere"} << QPointF(10, 20) << QStringList{};
        // A failed request, unlike an empty result, must show exactly one message.
        QTest::newRow("server error")
            << 500 << QByteArray() << "London" << QStringList{"/maps/api/geocode/xml?address=London"}
            << QPointF(10, 20)
            << QStringList{"Internet connectivity problem, server\r\nrequest error or daily limit exceeded."};
        QTest::newRow("empty text asks nothing")
            << 200 << kTwoResults << "" << QStringList{} << QPointF(10, 20) << QStringList{};
    }
    void zoomToAddress() {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, text);
        QFETCH(QStringList, targets);
        QFETCH(QPointF, centre);
        QFETCH(QStringList, messages);
        // The map is not handed this object, yet its messages are looked for here, so it has to
        // exist before the search starts.
        ScriptedUserInterface ui;
        m_Server.SetReply(QStringLiteral("/maps/api/geocode/xml"), {status, reply, "text/xml", false});
        WebMap map;
        Configure(map);
        // Configure may have caused downloads of its own; clearing leaves just what the search
        // asks for.
        m_Server.ClearRequests();
        map.ZoomToAddress(text);
        // Moving the map can fetch new map pictures as well, so only the search requests are
        // compared.
        QStringList geocode = Targets().filter(QStringLiteral("/geocode/"));
        QCOMPARE(geocode, targets);
        QCOMPARE(map.CentreLatitude(), centre.x());
        QCOMPARE(map.CentreLongitude(), centre.y());
        QCOMPARE(map.Zoom(), 7);
        QCOMPARE(ui.Messages, messages);
        // first() must not be called on an empty list, hence the condition.
        if (!messages.isEmpty()) QCOMPARE(ui.Icons.first(), IUserInterface::Icon::Warning);
    }

    // A reply is never taken from an earlier download of the same search.
    void geocodeRepliesAreFetchedAnew() {
        ScriptedUserInterface ui;
        WebMap map;
        Configure(map);
        m_Server.SetReply(QStringLiteral("/maps/api/geocode/xml"), {200, kTwoResults, "text/xml", false});
        map.ZoomToAddress(QStringLiteral("Somewhere"));
        m_Server.SetReply(
            QStringLiteral("/maps/api/geocode/xml"),
            {200, "<location>\n<lat>-1</lat>\n<lng>-2</lng>\n</location>\n", "text/xml", false});
        // The text is the same, so the request is too. A stored reply would leave the map at
        // 51.5186, -0.1438 instead of moving it to -1, -2.
        map.ZoomToAddress(QStringLiteral("Somewhere"));
        QCOMPARE(map.CentreLatitude(), -1.0);
        QCOMPARE(map.CentreLongitude(), -2.0);
    }

    // After a 640 x 640 map the photograph is asked for at 512 x 256, laid
    // over the top of the map with the position mark at the centre; the
    // same view asked twice is downloaded twice.
    void streetView() {
        WebMap map;
        Configure(map);
        // The photograph's size is derived from this width: 640 * 0.8 = 512.
        QCOMPARE(map.ImageWidth(), 640);
        m_Server.ClearRequests();
        map.StreetView();
        map.StreetView();
        const QString expected = QStringLiteral(
            "/maps/api/"
            "streetview?format=png&size=512x256&location=10.000000,20.000000&heading=0&sensor=false");
        // The whole list is compared, so the test also fails if showing the photograph downloads
        // any map pictures again.
        QCOMPARE(Targets(), (QStringList{expected, expected}));
        const QImage& picture = map.MapPicture();
        // On a dense screen the picture can have more pixels than its logical size. The helper
        // takes logical positions and scales them: with a ratio of 2, (320, 150) reads pixel (640,
        // 300).
        const QSizeF size = picture.deviceIndependentSize();
        const auto at = [&](double x, double y) {
            return QColor(picture.pixel(int(x * picture.width() / size.width()),
                                        int(y * picture.height() / size.height())));
        };
        // The photograph is 256 high and lies at the top, so y = 150 falls inside it and y = 500,
        // checked below, lies well beneath it.
        QCOMPARE(at(320, 150), QColor(Qt::blue));
        // Four to the left of and four below the map's centre, a spot that the yellow position
        // mark covers.
        QCOMPARE(at(320 - 4, 320 + 4), QColor(Qt::yellow));
        QVERIFY(at(320, 500) != QColor(Qt::blue));
        // The next redraw removes it.
        map.UpdateMap();
        // Half the width and a quarter of the height, (320, 160) in logical units, is a spot the
        // photograph covered.
        QVERIFY(map.MapPicture().pixel(map.MapPicture().width() / 2, map.MapPicture().height() / 4) !=
                QColor(Qt::blue).rgb());
    }

    // A failed street-level download leaves the map as it was.
    void streetViewFailure() {
        ScriptedUserInterface ui;
        WebMap map;
        Configure(map);
        // Replaced after Configure, so the map itself is drawn normally and only the photograph's
        // request goes to a port where no server is expected.
        map.setServiceAddress(QStringLiteral("StreetViewAddress"), QStringLiteral("http://127.0.0.1:9"));
        // QImage shares its data until one side is changed, so this copy keeps the old pixels even
        // if the map draws into its own picture.
        const QImage before = map.MapPicture();
        map.StreetView();
        QCOMPARE(map.MapPicture(), before);
        // Unlike a failed address search, this failure is silent.
        QVERIFY(ui.Messages.isEmpty());
    }

    // The page for a known source is handed to the user interface to open; for an unknown one
    // nothing is opened, not even an empty address.
    void showTermsOfUse_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("mapquest in lower case")
            << "mapquest" << QStringList{"https://www.mapquest.com/terms-of-use"};
        QTest::newRow("unknown provider") << "OpenMaps" << QStringList{};
    }
    void showTermsOfUse() {
        QFETCH(QString, source);
        QFETCH(QStringList, opened);
        ScriptedUserInterface ui;
        // Configure is not needed, as the page depends on the map source alone.
        WebMap map;
        map.setMapSource(source);
        map.ShowTermsOfUse();
        QCOMPARE(ui.Opened, opened);
    }
};

// The moc output has to be included after the class, because a class with Q_OBJECT is defined in
// this .cpp and not in a header.
QTEST_MAIN(TestStreetView)
#include "tst_streetview.moc"
