/*
 * Compares the projection and datum shift functions of mCoordinates with positions computed by
 * PROJ. The table is read once into m_Points before the tests run, and both tests walk all of its
 * rows. Each conversion is fed PROJ's own input for that step, so an error in the datum shift
 * can't hide in or spoil the projection result. The tests keep the largest difference in a Worst,
 * print it, and then hold it against a limit in metres.
 */
#include "TestSupport.h"
#include "model/mCoordinates.h"

#include <QtTest>
#include <cmath>

using namespace mCoordinates;

namespace {

// One row of the reference table: a WGS84 position, PROJ's shift of it to the
// grid's datum, PROJ's projection of that, and PROJ's reverse shift of the
// shifted position.
struct ReferencePoint {
    // LoadTable fills the members by position, so their order must stay the same as the column
    // order of the table.
    QString grid;
    double lat, lon;
    double latD, lonD;
    double e, n;
    double latW, lonW;
};

// Returns an empty list if the file can't be opened or a data line doesn't have nine fields. One
// malformed line therefore discards the rows read so far, and the size check in initTestCase
// fails.
QList<ReferencePoint> LoadTable() {
    QList<ReferencePoint> points;
    QFile file(TestSupport::DataPath(QStringLiteral("geodesy/proj_points.tsv")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return points;
    while (!file.atEnd()) {
        // Trimming removes the line ending but also a trailing tab, so a line whose last field is
        // empty splits into eight pieces and is rejected.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const QStringList f = line.split(u'\t');
        if (f.size() != 9) return {};
        points.append({f[0], f[1].toDouble(), f[2].toDouble(), f[3].toDouble(), f[4].toDouble(),
                       f[5].toDouble(), f[6].toDouble(), f[7].toDouble(), f[8].toDouble()});
    }
    return points;
}

// Metres between two nearby positions in degrees.
double MetresApart(double lat1, double lon1, double lat2, double lon2) {
    // One degree of latitude is about 111195 m on this sphere. A degree of longitude shrinks with
    // the cosine of the latitude, to about 71475 m at 50 degrees. Treating the surface as flat is
    // good enough for differences of centimetres.
    const double k = 6371000 * Pi() / 180;
    return std::hypot((lat1 - lat2) * k, (lon1 - lon2) * k * std::cos(DegToRad(lat1)));
}

// Applies the shift at height 0. Selector 1 gives the new latitude and 2 the new longitude, so a
// position takes two calls.
double Shift(const DatumShift& d, double lat, double lon, int selector) {
    return HelmertTransform(lat, lon, 0, d.from.a, d.from.b, d.to.a, d.to.b, d.tx, d.ty, d.tz, d.rx, d.ry,
                            d.rz, d.s, selector);
}

// Largest difference seen and where.
struct Worst {
    double metres = 0;
    QString where;
    void Note(double d, const ReferencePoint& p) {
        // If no difference exceeds 0, where stays empty; of equal maxima the first is kept.
        if (d > metres) {
            metres = d;
            where = QStringLiteral("%1 %2, %3").arg(p.grid).arg(p.lat).arg(p.lon);
        }
    }
    QString Text() const { return QStringLiteral("%1 m at %2").arg(metres, 0, 'f', 4).arg(where); }
};

} // namespace

// Reference values from PROJ (cct), made by tests/data/geodesy/make_proj_table.py
// with the same ellipsoids, projection constants and Helmert parameters.
class TestCoordinatesProj : public QObject {
    Q_OBJECT
private:
    QList<ReferencePoint> m_Points;

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        m_Points = LoadTable();
        // When this check fails, Qt Test doesn't run the test functions, so they can count on a
        // filled table.
        QVERIFY2(m_Points.size() >= 200, "reference table missing or malformed");
    }

    // The series of the projection agrees with PROJ's exact projection to a
    // millimetre within 4 degrees of the central meridian; beyond that it
    // drifts by centimetres.
    void projectionAgreesWithProj() {
        Worst nearForward, nearInverse, farForward, farInverse;
        int near = 0;
        for (const ReferencePoint& p : m_Points) {
            const Projection& g = p.grid == u"GB" ? NationalGrid : IrishGrid;
            const Ellipsoid& el = g.ellipsoid;
            // Longitude goes in before latitude here, the reverse of HelmertTransform. Selector 1
            // gives the easting and 2 the northing; for the inverse they give latitude and
            // longitude.
            const double e = LatLonToTransverseMercator(p.lonD, p.latD, el.a, el.b, g.F0, g.lonOrigin,
                                                        g.latOrigin, g.E0, g.N0, 1);
            const double n = LatLonToTransverseMercator(p.lonD, p.latD, el.a, el.b, g.F0, g.lonOrigin,
                                                        g.latOrigin, g.E0, g.N0, 2);
            const double lat = TransverseMercatorToLatLon(p.e, p.n, el.a, el.b, g.F0, g.lonOrigin,
                                                          g.latOrigin, g.E0, g.N0, 1);
            const double lon = TransverseMercatorToLatLon(p.e, p.n, el.a, el.b, g.F0, g.lonOrigin,
                                                          g.latOrigin, g.E0, g.N0, 2);
            const double forward = std::hypot(e - p.e, n - p.n);
            const double inverse = MetresApart(p.latD, p.lonD, lat, lon);
            if (std::fabs(p.lonD - g.lonOrigin) <= 4) {
                ++near;
                nearForward.Note(forward, p);
                nearInverse.Note(inverse, p);
            } else {
                farForward.Note(forward, p);
                farInverse.Note(inverse, p);
            }
        }
        // Printed before the checks, so the measured figures of both groups appear even when the
        // first limit is exceeded.
        qInfo("within 4 degrees (%d points): forward %s, inverse %s", near, qPrintable(nearForward.Text()),
              qPrintable(nearInverse.Text()));
        qInfo("beyond 4 degrees: forward %s, inverse %s", qPrintable(farForward.Text()),
              qPrintable(farInverse.Text()));
        QVERIFY2(nearForward.metres <= 0.001, qPrintable(nearForward.Text()));
        QVERIFY2(nearInverse.metres <= 0.001, qPrintable(nearInverse.Text()));
        // The drift measured out to 9 degrees from the meridian (11 W on the
        // National Grid) stays below this.
        QVERIFY2(farForward.metres <= 0.10, qPrintable(farForward.Text()));
        QVERIFY2(farInverse.metres <= 0.10, qPrintable(farInverse.Text()));
    }

    void datumShiftsAgreeWithProj() {
        Worst to, back;
        for (const ReferencePoint& p : m_Points) {
            const bool gb = p.grid == u"GB";
            const DatumShift& there = gb ? Wgs84ToGB : Wgs84ToIrish;
            const DatumShift& home = gb ? GBToWgs84 : IrishToWgs84;
            to.Note(MetresApart(p.latD, p.lonD, Shift(there, p.lat, p.lon, 1), Shift(there, p.lat, p.lon, 2)),
                    p);
            // Compared with latW and lonW, PROJ's own way back, and not with the starting
            // position, because shifting there and back need not close exactly.
            back.Note(
                MetresApart(p.latW, p.lonW, Shift(home, p.latD, p.lonD, 1), Shift(home, p.latD, p.lonD, 2)),
                p);
        }
        qInfo("to the grid datums: %s; back to WGS84: %s", qPrintable(to.Text()), qPrintable(back.Text()));
        QVERIFY2(to.metres <= 0.01, qPrintable(to.Text()));
        QVERIFY2(back.metres <= 0.01, qPrintable(back.Text()));
    }
};

QTEST_GUILESS_MAIN(TestCoordinatesProj)
#include "tst_coordinates_proj.moc"
