#include "TestSupport.h"

#include "map/mStreetView.h"

#include <QtTest>

using Position = std::optional<std::pair<double, double>>;
Q_DECLARE_METATYPE(Position)

class TestStreetView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    // The heading is the bearing from the centre to the cursor, written in
    // whole degrees in the request and with three digits in the caption.
    void headingAndCaption_data() {
        QTest::addColumn<double>("cursorAngle");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("caption");
        QTest::newRow("no movement looks north") << 0.0 << "0"
                                                 << "view looking 000° from the map centre";
        QTest::newRow("angle 45 looks north-west") << 45.0 << "315"
                                                   << "view looking 315° from the map centre";
        QTest::newRow("angle -90 looks east") << -90.0 << "90"
                                              << "view looking 090° from the map centre";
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
        QVERIFY2(request.contains(QStringLiteral("&heading=") + heading + QStringLiteral("&sensor=false")),
                 qPrintable(request));
        QCOMPARE(mStreetView::Caption(h), caption);
    }

    void requestSize_data() {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSize>("request");
        QTest::newRow("640 x 640") << QSize(640, 640) << QSize(512, 256);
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
        QTest::newRow("reserved characters")
            << "A&B=C #1+2" << QString() << "http://g/x?address=A%26B%3DC+%231%2B2";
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
        QTest::newRow("zero results") << QByteArray("<GeocodeResponse>\n<status>ZERO_RESULTS</status>\n"
                                                    "</GeocodeResponse>\n")
                                      << Position();
        QTest::newRow("latitude outside a location block")
            << QByteArray("<lat>1</lat>\n<location>\n<lng>2</lng>\n</location>\n") << Position();
        QTest::newRow("a block without longitude, then a whole one")
            << QByteArray("<location>\n<lat>1</lat>\n</location>\n<location>\n<lat>3</lat>\n<lng>4</lng>\n"
                          "</location>\n")
            << Position(std::pair{3.0, 4.0});
        QTest::newRow("value without end tag")
            << QByteArray("<location>\n<lat>5.5\n<lng>6.5</lng>\n</location>\n")
            << Position(std::pair{5.5, 6.5});
        QTest::newRow("non-numeric value reads as 0")
            << QByteArray("<location>\n<lat>north</lat>\n<lng>7</lng>\n</location>\n")
            << Position(std::pair{0.0, 7.0});
    }
    void geocodeReply() {
        QFETCH(QByteArray, reply);
        QFETCH(Position, position);
        QCOMPARE(mStreetView::ReadGeocodeReply(reply), position);
    }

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
            QCOMPARE(QUrl(page).scheme(), QStringLiteral("https"));
            QCOMPARE(QUrl(page).path(), path);
        }
    }
};

QTEST_MAIN(TestStreetView)
#include "tst_streetview.moc"
