/*
 * Fills an index with 3000 vertices and asks it for 3000 query points, comparing each answer with
 * the smallest squared chord found by looping over the vertices. Both sides measure between points
 * from EarthCentredKm, so the results have to be equal without a tolerance. The generator's seed
 * depends on the layout alone, so a reported query number can be reproduced.
 */
#include "model/cVertexIndex.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

// The nearest-vertex search of the distance filters.
class TestVertexIndex : public QObject {
    Q_OBJECT

private slots:
    void vertexIndexEqualsPlainLoop_data();
    void vertexIndexEqualsPlainLoop();
};

void TestVertexIndex::vertexIndexEqualsPlainLoop_data() {
    QTest::addColumn<int>("layout");
    QTest::newRow("scattered over the globe") << 0;
    QTest::newRow("a border-like path") << 1;
    QTest::newRow("repeated vertices") << 2;
}

void TestVertexIndex::vertexIndexEqualsPlainLoop() {
    QFETCH(int, layout);
    QRandomGenerator random(20240 + layout);
    const auto uniform = [&](double low, double high) {
        return low + (high - low) * random.generateDouble();
    };

    QList<cVertexIndex::Vertex> vertices;
    double lon = 5, lat = 45;
    for (int i = 0; i < 3000; ++i) {
        if (layout == 0) {
            vertices.append({uniform(-180, 180), uniform(-90, 90)});
        } else if (layout == 1) {
            // The longitude step averages +0.005 degrees, so 3000 steps drift about 15 degrees
            // east of 5 while the latitude wanders around 45.
            lon += uniform(-0.02, 0.03);
            lat += uniform(-0.02, 0.02);
            vertices.append({lon, lat});
        } else {
            // bounded(4) gives 0 to 3, so the 3000 vertices share at most 16 positions and ties
            // are the rule.
            vertices.append({double(random.bounded(4)), double(random.bounded(4))});
        }
    }
    const cVertexIndex index(vertices);
    std::vector<cVertexIndex::Point> points;
    for (const auto& v : vertices)
        points.push_back(cVertexIndex::EarthCentredKm(v.Latitude, v.Longitude));

    for (int q = 0; q < 3000; ++q) {
        const double qLat = layout == 0 ? uniform(-90, 90) : uniform(40, 60);
        const double qLon = layout == 0 ? uniform(-180, 180) : uniform(0, 70);
        const cVertexIndex::Point p = cVertexIndex::EarthCentredKm(qLat, qLon);
        double plain = HUGE_VAL;
        for (const auto& v : points)
            plain = std::min(plain, cVertexIndex::SquaredChord(p, v));
        const double indexed = index.NearestSquaredChord(p);
        if (indexed != plain) // bit for bit
            QFAIL(qPrintable(
                QString("query %1: %2 != %3").arg(q).arg(indexed, 0, 'g', 17).arg(plain, 0, 'g', 17)));
    }
}

QTEST_GUILESS_MAIN(TestVertexIndex)
#include "tst_vertexindex.moc"
