// The border file of the distance filter: a header line naming the
// administration ahead of each section of "longitude, latitude" lines. The
// section of a code is read and indexed as the filter does.

#include "FuzzInput.h"
#include "app/cImportFilters.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString path = FuzzInput::ScratchPath(QStringLiteral("border.csv"));
    FuzzInput::WriteFile(path, data, size);
    for (const QString& code : {QStringLiteral("FRA"), QStringLiteral("D")}) {
        cImportFilters::VertexData read;
        if (cImportFilters::ReadVertexFile(path, code, read) != cImportFilters::LoadResult::Loaded) continue;
        if (read.Vertices.isEmpty()) FuzzInput::Fail("a loaded section without vertices");
        const cVertexIndex index(read.Vertices);
        index.NearestSquaredChord(cVertexIndex::EarthCentredKm(48.0, 2.0));
    }
    return 0;
}
