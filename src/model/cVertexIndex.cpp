/*
 * Builds a tree of bounding boxes over the vertices in the constructor and answers nearest-vertex
 * queries by descending it. Build reorders m_Points in place so that a node owns one contiguous
 * range, and appends the parent before its children, which makes node 0 the root where
 * NearestSquaredChord starts. Search passes the best squared chord so far by reference through the
 * recursion, and SquaredDistanceToBox decides which subtrees can be left out.
 */
#include "model/cVertexIndex.h"

#include <algorithm>
#include <cmath>

namespace {

// Ranges this small are scanned instead of split further.
constexpr qint32 kLeafSize = 8;

} // namespace

cVertexIndex::cVertexIndex(const QList<Vertex>& vertices) {
    m_Points.reserve(std::size_t(vertices.size()));
    for (const Vertex& v : vertices)
        m_Points.push_back(EarthCentredKm(v.Latitude, v.Longitude));
    if (!m_Points.empty()) {
        // An estimate only, so m_Nodes may still grow: 72 points reserve 19 nodes, but halve to
        // 36, 18, 9 and then leaves of 4 and 5, 31 nodes in all.
        m_Nodes.reserve(2 * m_Points.size() / kLeafSize + 1);
        Build(0, qint32(m_Points.size()));
    }
}

double cVertexIndex::SquaredChord(const Point& a, const Point& b) {
    const double dx = a[0] - b[0];
    const double dy = a[1] - b[1];
    const double dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

qint32 cVertexIndex::Build(qint32 first, qint32 last) {
    Node node;
    node.First = first;
    node.Last = last;
    node.Low = node.High = m_Points[std::size_t(first)];
    for (qint32 i = first + 1; i < last; ++i)
        for (int a = 0; a < 3; ++a) {
            node.Low[a] = std::min(node.Low[a], m_Points[std::size_t(i)][a]);
            node.High[a] = std::max(node.High[a], m_Points[std::size_t(i)][a]);
        }
    const qint32 index = qint32(m_Nodes.size());
    m_Nodes.push_back(node);
    if (last - first <= kLeafSize) return index;

    // Split at the median of the widest axis.
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (node.High[a] - node.Low[a] > node.High[axis] - node.Low[axis]) axis = a;
    // A range split here has more than kLeafSize points, so neither half is empty, even when the
    // points coincide.
    const qint32 mid = first + (last - first) / 2;
    std::nth_element(m_Points.begin() + first, m_Points.begin() + mid, m_Points.begin() + last,
                     [axis](const Point& p, const Point& q) { return p[axis] < q[axis]; });
    const qint32 left = Build(first, mid);
    const qint32 right = Build(mid, last);
    // The node is reached by index again because the recursive calls append to m_Nodes and may
    // move its storage.
    m_Nodes[std::size_t(index)].Left = left;
    m_Nodes[std::size_t(index)].Right = right;
    return index;
}

double cVertexIndex::SquaredDistanceToBox(const Point& point, const Node& node) {
    // Each gap is taken as point minus the nearer face, as SquaredChord takes
    // point minus vertex: for a vertex inside the box the rounded difference
    // is at least as large in magnitude, and so is every rounded sum.
    double gap[3];
    for (int a = 0; a < 3; ++a)
        gap[a] = point[a] < node.Low[a]    ? point[a] - node.Low[a]
                 : point[a] > node.High[a] ? point[a] - node.High[a]
                                           : 0.0;
    return gap[0] * gap[0] + gap[1] * gap[1] + gap[2] * gap[2];
}

double cVertexIndex::NearestSquaredChord(const Point& point) const {
    double best = HUGE_VAL;
    if (!m_Nodes.empty()) Search(point, 0, best);
    return best;
}

void cVertexIndex::Search(const Point& point, qint32 index, double& best) const {
    const Node& node = m_Nodes[std::size_t(index)];
    // Build sets both children or neither, so testing one is enough.
    if (node.Left < 0) {
        for (qint32 i = node.First; i < node.Last; ++i)
            best = std::min(best, SquaredChord(point, m_Points[std::size_t(i)]));
        return;
    }
    const double left = SquaredDistanceToBox(point, m_Nodes[std::size_t(node.Left)]);
    const double right = SquaredDistanceToBox(point, m_Nodes[std::size_t(node.Right)]);
    // The nearer box goes first because it is likelier to lower best, which is read again before
    // the farther one: with bounds 4 and 9, a best of 5 from the first skips the second.
    const qint32 nearer = left <= right ? node.Left : node.Right;
    const qint32 farther = left <= right ? node.Right : node.Left;
    if (std::min(left, right) <= best) Search(point, nearer, best);
    if (std::max(left, right) <= best) Search(point, farther, best);
}
