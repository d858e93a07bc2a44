/*
 * Checks how a WebMap builds, fetches, caches and shows its background picture. An HTTP server on
 * the loopback address, shared by the whole run, records what the map asks for and answers with a
 * tiny PNG or a scripted failure. The tests that may fetch point a new map at that server and at
 * an empty temporary cache folder, trigger a redraw, and then compare the recorded requests, the
 * cache files, the notices or the drawn pixels. The server must be listening before its address is
 * read, and its request list is emptied before each test row.
 */
#include "LoopbackHttpServer.h"
#include "ScriptedUserInterface.h"
#include "TestSupport.h"

#include "map/WebMap.h"
#include "map/basMD5.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A tiny PNG: red, green, blue and white pixels side by side.
QByteArray SamplePng() {
    // PNG keeps pixels exactly, so the greyscale test can compare decoded values one by one. Each
    // colour channel has its own pixel, which lets a wrong weight show up on its own.
    QImage image(4, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 200, 0));
    image.setPixel(2, 0, qRgb(0, 0, 100));
    image.setPixel(3, 0, qRgb(255, 255, 255));
    QByteArray bytes;
    // The buffer writes straight into bytes, which is declared first and so outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// One object runs every test, so the server's replies carry over from row to row; a test that
// changes them has to put them back.
class TestMapImage : public QObject {
    Q_OBJECT

    LoopbackHttpServer m_Server;
    // Address without a trailing slash: the expected texts begin with "/" and are appended to it
    // directly.
    QString m_Base;

    // A map of the given size whose three providers are the stand-in and
    // whose cache lies in the folder.
    void Configure(WebMap& map, const QString& cache, QSize size = QSize(500, 400)) {
        // The default 500 x 400 stays under the 640 limit, so the picture is requested at the
        // widget's own size, as the expected request texts assume.
        map.resize(size);
        map.setCacheFolder(cache);
        // All three addresses are replaced, so whichever provider a test selects, the request
        // stays on this machine.
        map.setServiceAddress(QLatin1String(WebMap::GoogleAddressSetting), m_Base);
        map.setServiceAddress(QLatin1String(WebMap::MicrosoftAddressSetting), m_Base);
        map.setServiceAddress(QLatin1String(WebMap::MapquestAddressSetting), m_Base);
    }

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        // A failure here makes QtTest skip all the tests. The address can be read only once the
        // server is listening.
        QVERIFY(m_Server.Listen());
        m_Base = m_Server.BaseUrl().toString();
        // The reply is 4 x 1 pixels whatever size was asked for; the tests need only a picture
        // that decodes.
        m_Server.SetDefaultReply({200, SamplePng(), "image/png", false});
    }
    // QtTest calls this before each data row. Without it, the checks for exactly one request would
    // fail from the second fetching row on.
    void init() { m_Server.ClearRequests(); }

    // The exact request per provider, numbers with "." in any locale.
    void requestText_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        // For Google an empty key drops the whole "&key=" part; compare the Microsoft row, which
        // keeps it.
        QTest::newRow("google, no key")
            << "Google"
            << "roadmap"
            << ""
            << "en_US"
            << "/maps/api/"
               "staticmap?format=png&center=-33.868800,151.209300&zoom=9&size=500x400&&maptype=roadmap"
               "&sensor=false";
        QTest::newRow("google in lower case, key")
            << "google"
            << "hybrid"
            << "k1"
            << "en_US"
            << "/maps/api/"
               "staticmap?format=png&center=-33.868800,151.209300&zoom=9&size=500x400&&maptype=hybrid"
               "&sensor=false&key=k1";
        // German writes a decimal comma, so locale-aware formatting would give "-33,868800" and
        // break the coordinate pair.
        QTest::newRow("google, comma locale")
            << "Google"
            << "roadmap"
            << ""
            << "de_DE"
            << "/maps/api/"
               "staticmap?format=png&center=-33.868800,151.209300&zoom=9&size=500x400&&maptype=roadmap"
               "&sensor=false";
        QTest::newRow("microsoft, empty key still sent")
            << "Microsoft"
            << "Aerial"
            << ""
            << "fr_FR"
            << "/REST/v1/Imagery/Map/Aerial/-33.868800,151.209300/9?format=png&mapSize=500,400&&key=";
        // This type is no path segment of its own: it is requested as Road, with the layer named
        // in an extra parameter after the key.
        QTest::newRow("microsoft, ordnance survey in lower case")
            << "Microsoft"
            << "ordnancesurvey"
            << "m2"
            << "en_US"
            << "/REST/v1/Imagery/Map/Road/-33.868800,151.209300/9?format=png&mapSize=500,400&&key=m2"
               "&maplayer=OrdnanceSurvey";
        // The stored key is already percent-encoded. Encoding it again would turn "a%2Cb" into
        // "a%252Cb".
        QTest::newRow("mapquest, encoded key as stored")
            << "MAPQUEST"
            << "sat"
            << "a%2Cb"
            << "en_US"
            << "/staticmap/v4/getmap?imagetype=png&center=-33.868800,151.209300&zoom=9&size=500,400&&type=sat"
               "&key=a%2Cb";
    }
    void requestText() {
        QFETCH(QString, source);
        QFETCH(QString, type);
        QFETCH(QString, key);
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        // A named local, so the locale holds until the row ends, through both the building of the
        // text and the fetch.
        TestSupport::LocaleGuard guard{QLocale(locale)};
        QTemporaryDir cache;
        WebMap map;
        Configure(map, cache.path());
        // All three get the same key, so a row need not say which setter belongs to its provider.
        map.setGoogleServiceKey(key);
        map.setMicrosoftServiceKey(key);
        map.setMapquestServiceKey(key);
        map.setMapSource(source);
        map.setMapType(type);
        QVERIFY(map.CentreMap(-33.8688, 151.2093, 9));
        // Exactly one request also means that the setters above did not fetch by themselves.
        QCOMPARE(m_Server.Requests().size(), 1);
        QCOMPARE(QString::fromLatin1(m_Server.Requests()[0].target), expected);
        QCOMPARE(map.MapRequestText(), m_Base + expected);
    }

    // Without settings the providers are reached over HTTPS.
    void defaultsAreHttps_data() {
        QTest::addColumn<QString>("source");
        QTest::newRow("google") << "Google";
        QTest::newRow("microsoft") << "Microsoft";
        QTest::newRow("mapquest") << "Mapquest";
    }
    void defaultsAreHttps() {
        QFETCH(QString, source);
        // Configure is left out on purpose, since it would replace the default addresses under
        // test. Only the text is built; no redraw is asked for.
        WebMap map;
        map.resize(200, 200);
        map.setMapSource(source);
        QVERIFY(map.MapRequestText().startsWith(QLatin1String("https://")));
    }

    // The cache lies in the per-user cache folder, not the temporary one.
    void cacheIsPerUser() {
        WebMap map;
        const QString folder = map.CacheFolder();
        QVERIFY(folder.startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)));
        QVERIFY(folder != QDir::tempPath() + u'/');
    }

    // The image keeps the map's proportions with its longer side at most 640.
    void imageSize_data() {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QSize>("image");
        QTest::addColumn<double>("scale");
        // The longer side sets the scale: 640 / 800 = 0.8, and 600 * 0.8 = 480.
        QTest::newRow("800x600") << QSize(800, 600) << QSize(640, 480) << 0.8;
        // Areas within the limit are not enlarged; the scale stays at 1.
        QTest::newRow("500x500") << QSize(500, 500) << QSize(500, 500) << 1.0;
        // 640 / 900 is about 0.711, and 300 times that is 213.3, which becomes 213.
        QTest::newRow("300x900") << QSize(300, 900) << QSize(213, 640) << 640.0 / 900;
    }
    void imageSize() {
        QFETCH(QSize, area);
        QFETCH(QSize, image);
        QFETCH(double, scale);
        QTemporaryDir cache;
        WebMap map;
        Configure(map, cache.path(), area);
        map.MapRequestText();
        QCOMPARE(QSize(map.ImageWidth(), map.ImageHeight()), image);
        // QCOMPARE compares doubles with a small relative tolerance, so 640.0 / 900 need not match
        // to the last bit.
        QCOMPARE(map.ImageScale(), scale);
    }

    // A request of 2047 characters is sent; one of 2048 is refused.
    void lengthLimit_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("sent");
        QTest::newRow("2047") << 2047 << true;
        QTest::newRow("2048") << 2048 << false;
    }
    void lengthLimit() {
        QFETCH(int, length);
        QFETCH(bool, sent);
        ScriptedUserInterface ui;
        QTemporaryDir cache;
        WebMap map;
        Configure(map, cache.path());
        // Measured rather than fixed, because the length of the server's address counts too. If
        // the text without a key had 120 characters, bare would be 125 and the 2047 row would use
        // a key of 1922 characters.
        const qsizetype bare = map.MapRequestText().size() + 5; // "&key=" joins the key
        map.setGoogleServiceKey(QString(length - bare, u'k'));
        // Confirms that the text has the intended length before the limit is tried. This relies on
        // Google being the provider of a new map, as only its key is set.
        QCOMPARE(map.MapRequestText().size(), length);
        QCOMPARE(map.UpdateMap(), sent);
        QCOMPARE(m_Server.Requests().size(), sent ? 1 : 0);
        QCOMPARE(ui.Messages, sent ? QStringList() : QStringList{"Query too complex"});
        if (!sent) QCOMPARE(ui.Icons.value(0), IUserInterface::Icon::Warning);
    }

    // The same view is served from the cache, in colour or grey alike.
    void cacheHit() {
        QTemporaryDir cache;
        WebMap map;
        Configure(map, cache.path());
        map.setGreyBackdrop(false);
        QVERIFY(map.UpdateMap());
        // The file name is the MD5 of the full request text, so another view, size, provider or
        // key gets another file.
        const QString file = cache.filePath(basMD5::MD5String(map.MapRequestText()) + ".png");
        QVERIFY(QFile::exists(file));
        // Grey is not part of the request text, so the second update looks for the same file name.
        map.setGreyBackdrop(true);
        QVERIFY(map.UpdateMap());
        QCOMPARE(m_Server.Requests().size(), 1);
        // A single file also shows that no separate grey copy is stored.
        QCOMPARE(QDir(cache.path()).entryList(QDir::Files), QStringList{QFileInfo(file).fileName()});
    }

    // A cache file that does not decode is fetched again.
    void brokenCacheFileIsReplaced() {
        QTemporaryDir cache;
        WebMap map;
        Configure(map, cache.path());
        // The name depends on the address and size, so it can be worked out only after Configure.
        const QString file = cache.filePath(basMD5::MD5String(map.MapRequestText()) + ".png");
        QFile broken(file);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("<html>over quota</html>");
        // Closing flushes the buffered bytes, so the map finds the bad content on disk.
        broken.close();
        QVERIFY(map.UpdateMap());
        QCOMPARE(m_Server.Requests().size(), 1);
        QVERIFY(!QImage(file).isNull());
    }

    // An error reply or a body that is no image leaves no file behind and
    // shows the failure text in the middle of the map; no message box.
    void failedDownload_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The body is a valid picture, so the status alone must cause the failure.
        QTest::newRow("server error") << 500 << SamplePng();
        // Sent with status 200 and the type image/png, so only decoding the body can reveal the
        // failure.
        QTest::newRow("not an image") << 200 << QByteArray("daily limit exceeded");
    }
    void failedDownload() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        ScriptedUserInterface ui;
        QTemporaryDir cache;
        WebMap map;
        Configure(map, cache.path());
        map.setGoogleServiceKey(QStringLiteral("secret-key"));
        m_Server.SetReply(QStringLiteral("/maps/api/staticmap"), {status, body, "image/png", false});
        const bool drawn = map.UpdateMap();
        // Restored before the first check, because a failing QVERIFY returns at once and would
        // leave the bad reply for later tests; init() clears only the requests.
        m_Server.SetReply(QStringLiteral("/maps/api/staticmap"), {200, SamplePng(), "image/png", false});
        QVERIFY(!drawn);
        // Hidden files are listed too, so a leftover whose name starts with a dot is also caught.
        QCOMPARE(QDir(cache.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(ui.Messages.isEmpty());
        // Dark text pixels in the middle band of the otherwise white map.
        const QImage picture = map.MapPicture();
        int dark = 0;
        // The map is 500 x 400, so these rows and columns enclose its centre at (250, 200).
        for (int y = 180; y < 220; ++y)
            for (int x = 100; x < 400; ++x)
                dark += qGray(picture.pixel(x, y)) < 128;
        QVERIFY(dark > 50);
    }

    // A server that cannot be reached: "fetching map..." comes first, the
    // failure text within the connect time-out, and the markers stand on a
    // plain grey backdrop.
    void unreachableServer() {
        // Listening without a port number lets the system pick a free one. Once closed, nothing
        // answers there.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const QString closed = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
        // The port has to be read before this, as serverPort() returns 0 when the server is not
        // listening.
        probe.close();
        QTemporaryDir cache;
        WebMap map;
        Configure(map, cache.path());
        map.setServiceAddress(QLatin1String(WebMap::GoogleAddressSetting), closed);
        // Also the upper bound for the elapsed time checked below.
        map.setConnectTimeoutMs(3000);
        map.setSimpleIcon(true);
        // The scale bar is drawn in the upper left corner, where the backdrop pixel is sampled
        // later.
        map.setScaleBar(false);
        // The spy must be connected before CentreMap, which emits both notices before it returns.
        QSignalSpy notices(&map, &WebMap::NoticeChanged);
        QElapsedTimer clock;
        clock.start();
        map.setMarkers(QString());
        QVERIFY(!map.CentreMap(51.5, -0.125, 10));
        QVERIFY(clock.elapsed() < map.ConnectTimeoutMs());
        QCOMPARE(notices.size(), 2);
        QCOMPARE(notices[0][0].toString(), QStringLiteral("fetching map..."));
        QCOMPARE(notices[1][0].toString(), WebMap::FailureText());
        QCOMPARE(map.Notice(), WebMap::FailureText());
        QVERIFY(!map.MapShown());

        // A red marker in the middle, drawn over the failure text.
        map.ChangeZoomToMarkers(QStringLiteral("51.5,-0.125,Hilltop,255,-999"), 10);
        // The record above holds latitude, longitude, label, colour and azimuth: 255 is red, the
        // lowest byte, and a negative azimuth draws no tick.
        const QImage picture = map.MapPicture();
        QCOMPARE(picture.pixel(3, 3), qRgb(200, 200, 200));
        int tinted = 0, label = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb p = picture.pixel(x, y);
                // Tinting the grey of 200 can leave red at 200 with the other channels cleared, so
                // red is accepted from 200 up instead of only at 255.
                tinted += qRed(p) >= 200 && qGreen(p) == 0 && qBlue(p) == 0;
                label += picture.pixel(x, y) == qRgb(255, 255, 192);
            }
        QVERIFY(tinted > 20);
        QVERIFY(label > 20);
    }

    // The connect time-out is a setting in seconds; nonsense keeps 5 s.
    void connectTimeoutSetting_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("expected");
        // An invalid QVariant stands for a missing entry; the test removes the key for it.
        QTest::newRow("unset") << QVariant() << 5000;
        QTest::newRow("2 s") << QVariant(QStringLiteral("2")) << 2000;
        QTest::newRow("half a second") << QVariant(QStringLiteral("0.5")) << 500;
        QTest::newRow("not a number") << QVariant(QStringLiteral("soon")) << 5000;
        QTest::newRow("zero") << QVariant(QStringLiteral("0")) << 5000;
    }
    void connectTimeoutSetting() {
        QFETCH(QVariant, stored);
        QFETCH(int, expected);
        QSettings settings;
        // Removing the key, rather than merely not writing it, keeps the unset row independent of
        // any value already stored.
        if (stored.isValid())
            settings.setValue(QStringLiteral("WebMap/ConnectTimeout"), stored);
        else
            settings.remove(QStringLiteral("WebMap/ConnectTimeout"));
        settings.sync();
        WebMap map;
        // The map reads the setting while it is constructed, so the entry can go before the check.
        // A failing compare then leaves nothing behind for later tests.
        settings.remove(QStringLiteral("WebMap/ConnectTimeout"));
        QCOMPARE(map.ConnectTimeoutMs(), expected);
    }

    // Grey is 0.3 red + 0.59 green + 0.11 blue in every channel.
    void greyscaleLoading() {
        QTemporaryDir folder;
        const QString file = folder.filePath("sample.png");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(SamplePng());
        out.close();
        WebMap map;
        const QImage grey = map.LoadPicturePlusGrey(file, true);
        // 0.3 * 255 = 76.5, rounded up to 77. The next two are 0.59 * 200 = 118 and 0.11 * 100 =
        // 11; the weights add up to 1, so white stays 255.
        QCOMPARE(grey.pixel(0, 0), qRgb(77, 77, 77));
        QCOMPARE(grey.pixel(1, 0), qRgb(118, 118, 118));
        QCOMPARE(grey.pixel(2, 0), qRgb(11, 11, 11));
        QCOMPARE(grey.pixel(3, 0), qRgb(255, 255, 255));
        // Loading the same file again in colour shows that the grey conversion did not alter it.
        const QImage colour = map.LoadPicturePlusGrey(file, false);
        QCOMPARE(colour.pixel(1, 0), qRgb(0, 200, 0));
        QVERIFY(map.LoadPicturePlusGrey(folder.filePath("missing.png"), true).isNull());
    }

    // An unknown provider sends nothing and shows the failure text.
    void unknownProvider() {
        QTemporaryDir cache;
        WebMap map;
        Configure(map, cache.path());
        map.setMapSource(QStringLiteral("Nowhere"));
        // QString() equals any empty string, so a null and an empty text both pass.
        QCOMPARE(map.MapRequestText(), QString());
        QVERIFY(!map.UpdateMap());
        QCOMPARE(m_Server.Requests().size(), 0);
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included after it for its
// meta-object to be compiled.
QTEST_MAIN(TestMapImage)
#include "tst_mapimage.moc"
