/*
 * Checks how mScaleBar picks a round segment length and draws a bar of four such segments.
 * ChooseSegment is tested alone with plain numbers; DrawScaleBar is then tested through the pixels
 * it leaves in an image and the distance and unit it writes to its output strings. The expected
 * drawings follow from the segment rule: a quarter of the picture's width is the most that one
 * segment may take.
 */
#include "TestSupport.h"

#include "map/mScaleBar.h"

#include <QImage>
#include <QtTest>

#include <cmath>

using namespace mScaleBar;

class TestScaleBar : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    // The longest of 1, 2 and 5 times a power of ten that fits a segment.
    void chooseSegment_data() {
        QTest::addColumn<double>("metresPerPixel");
        QTest::addColumn<double>("maxSegment");
        QTest::addColumn<double>("pixels");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("unit");
        // 72.25 pixels, a quarter of 289, span 11,045 m here. The longest round length within that
        // is 10 km, which takes 10,000 / 152.874 = 65.41 pixels.
        QTest::newRow("10 km at zoom 10")
            << 152.874 << 72.25 << 72.25 * 10000 / (72.25 * 152.874) << 10.0 << "km";
        // The segment spans 0.8 m, so 500 mm fits and takes 0.5 / 0.8 = 0.625 of it.
        QTest::newRow("0.8 m gives 500 mm") << 0.8 / 72.25 << 72.25 << 0.625 * 72.25 << 500.0 << "mm";
        QTest::newRow("exact fit allowed") << 20.0 << 100.0 << 100.0 << 2.0 << "km";
        // 300 m are available and 500 m would not fit, so 200 m is chosen, at 200 / 3 pixels.
        QTest::newRow("metres") << 3.0 << 100.0 << 200.0 / 3 << 200.0 << "m";
        QTest::newRow("half a millimetre") << 0.0008 / 100 << 100.0 << 62.5 << 0.5 << "mm";
        // A scale of zero must give a zero length, not a division by zero.
        QTest::newRow("nothing to span") << 0.0 << 72.25 << 0.0 << 0.0 << "";
    }
    void chooseSegment() {
        QFETCH(double, metresPerPixel);
        QFETCH(double, maxSegment);
        QFETCH(double, pixels);
        QFETCH(double, value);
        QFETCH(QString, unit);
        const Segment segment = ChooseSegment(metresPerPixel, maxSegment);
        QVERIFY2(std::fabs(segment.Pixels - pixels) < 1e-9, qPrintable(QString::number(segment.Pixels)));
        QVERIFY(segment.Pixels <= maxSegment);
        QCOMPARE(segment.Value, value);
        QCOMPARE(segment.Unit, unit);
    }

    // Zoom 10 at the equator on the 289-pixel picture: 10 km segments that
    // end at 65, 130, 195 and 260; the text gives the whole bar.
    void drawsFourSegments() {
        QImage bar(289, 21, QImage::Format_RGB32);
        QString distance, unit;
        // The 65.41 pixels of a 10 km segment become 65 whole ones, and 4 * 65 = 260 is returned.
        // The text covers all four segments, hence 40 km.
        QCOMPARE(DrawScaleBar(10, 0, bar, distance, unit, Qt::gray), 260.0);
        QCOMPARE(distance, QStringLiteral("40"));
        QCOMPARE(unit, QStringLiteral("km"));
        // The image starts with undefined pixels, so the gray probes also prove that the
        // background was filled, even beyond the bar's end.
        const QRgb black = qRgb(0, 0, 0), gray = QColor(Qt::gray).rgb();
        const struct {
            int x, y;
            QRgb colour;
        } probes[] = {
            {30, 5, black},  {30, 15, gray},   // first segment on top
            {100, 5, gray},  {100, 15, black}, // second below
            {160, 5, black}, {160, 15, gray},  // third and fourth on top
            {230, 5, black}, {230, 15, gray},  //
            {275, 10, gray},                   // beyond the bar
        };
        for (const auto& p : probes)
            QVERIFY2(bar.pixel(p.x, p.y) == p.colour, qPrintable(QStringLiteral("%1,%2").arg(p.x).arg(p.y)));
        QCOMPARE(bar.pixel(260, 10), black); // frame at the right end
    }

    // The distance text follows the user's locale, with one decimal only
    // for segments below a millimetre.
    void distanceText_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QString>("distance");
        QTest::addColumn<QString>("unit");
        // At zoom 24 a quarter of the picture spans about 0.67 m, so a segment is 500 mm and the
        // bar 2000 mm. At zoom 34 it spans about 0.66 mm, so a segment is 0.5 mm and the bar 2.0
        // mm.
        QTest::newRow("500 mm, en") << "en_US" << 24 << "2,000"
                                    << "mm";
        QTest::newRow("500 mm, de") << "de_DE" << 24 << "2.000"
                                    << "mm";
        QTest::newRow("0.5 mm, en") << "en_US" << 34 << "2.0"
                                    << "mm";
        QTest::newRow("0.5 mm, de") << "de_DE" << 34 << "2,0"
                                    << "mm";
    }
    void distanceText() {
        QFETCH(QString, locale);
        QFETCH(int, zoom);
        QFETCH(QString, distance);
        QFETCH(QString, unit);
        // Braces are needed: with parentheses this line would declare a function taking a QLocale
        // named locale, and no guard would exist.
        TestSupport::LocaleGuard guard{QLocale(locale)};
        QImage bar(289, 21, QImage::Format_RGB32);
        QString distanceText, unitText;
        QVERIFY(DrawScaleBar(zoom, 0, bar, distanceText, unitText) > 0);
        QCOMPARE(distanceText, distance);
        QCOMPARE(unitText, unit);
    }

    void pictureWithoutWidthKeepsTexts() {
        // A default-constructed QImage has width 0, so nothing can be drawn; the result is 0 and
        // both strings must keep their old contents.
        QImage bar;
        QString distance = QStringLiteral("old"), unit = QStringLiteral("m");
        QCOMPARE(DrawScaleBar(10, 0, bar, distance, unit), 0.0);
        QCOMPARE(distance, QStringLiteral("old"));
        QCOMPARE(unit, QStringLiteral("m"));
    }
};

QTEST_MAIN(TestScaleBar)
#include "tst_scalebar.moc"
