// The vertex file of the distance filter: an optional header line, then
// "longitude, latitude" lines. The vertices read are indexed as the filter
// does, and the index finds the same nearest vertex as a plain loop.

#include "FuzzInput.h"
#include "app/cImportFilters.h"

#include <cmath>

namespace {

void CheckIndex(const QList<cVertexIndex::Vertex>& vertices) {
    if (vertices.isEmpty()) return;
    for (const auto& v : vertices)
        if (!std::isfinite(v.Latitude) || !std::isfinite(v.Longitude)) return;
    const cVertexIndex index(vertices);
    const cVertexIndex::Point point = cVertexIndex::EarthCentredKm(51.5, -0.1);
    double best = INFINITY;
    for (const auto& v : vertices)
        best = std::min(
            best, cVertexIndex::SquaredChord(point, cVertexIndex::EarthCentredKm(v.Latitude, v.Longitude)));
    if (index.NearestSquaredChord(point) != best) FuzzInput::Fail("the index finds another nearest vertex");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString path = FuzzInput::ScratchPath(QStringLiteral("vertices.csv"));
    FuzzInput::WriteFile(path, data, size);
    cImportFilters::VertexData read;
    if (cImportFilters::ReadVertexFile(path, QString(), read) == cImportFilters::LoadResult::Loaded)
        CheckIndex(read.Vertices);
    return 0;
}
