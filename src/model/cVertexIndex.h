#pragma once

#include "model/mCoordinates.h"

#include <QList>

#include <vector>

// The vertices of a distance-filter reference (a vertex file or a border),
// held as Earth-centred points in a k-d tree of bounding boxes for the
// nearest one. The search only skips a box whose squared distance, computed
// the way SquaredChord computes it, exceeds the best found so far; rounding
// is monotonic, so no vertex in it can be nearer and the smallest squared
// chord equals that of a plain loop over every vertex, to the last bit.
class cVertexIndex {
public:
    // Radius of the sphere the vertices lie on.
    static constexpr double EarthRadiusKm = 6371.0;
    // Earth-centred coordinates (kilometres) on that sphere.
    using Point = mCoordinates::EarthCentredPoint;
    // One vertex: longitude and latitude in decimal degrees, east and north positive.
    struct Vertex {
        double Longitude = 0;
        double Latitude = 0;
    };

    cVertexIndex() = default;
    explicit cVertexIndex(const QList<Vertex>& vertices);

    // The smallest squared chord (km^2) from the point to any vertex; the
    // index must not be empty.
    double NearestSquaredChord(const Point& point) const;

    // The Earth-centred point (km) of a position in decimal degrees.
    static Point EarthCentredKm(double latitude, double longitude) {
        return mCoordinates::DegreesToEarthCentred(latitude, longitude, EarthRadiusKm);
    }
    // Squared straight-line distance between two Earth-centred points (km^2).
    static double SquaredChord(const Point& a, const Point& b);

private:
    struct Node {
        Point Low;
        Point High;
        qint32 First; // vertices [First, Last) of m_Points
        qint32 Last;
        qint32 Left = -1; // children, or -1 for a leaf
        qint32 Right = -1;
    };

    qint32 Build(qint32 first, qint32 last);
    // Lower bound of the squared chord from the point to any vertex in the node.
    static double SquaredDistanceToBox(const Point& point, const Node& node);
    void Search(const Point& point, qint32 node, double& best) const;

    std::vector<Point> m_Points;
    std::vector<Node> m_Nodes;
};
