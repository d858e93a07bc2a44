// Fuzz target of the keyword pattern reader of the antenna plot: for either
// plane every point read has an angle the pattern keeps and a loss, and a
// read that stopped early says why.
#include "FuzzInput.h"
#include "controls/antenna_plot/mPatternFiles.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = FuzzInput::Bytes(data, size);
    for (qint32 plane : {0, 1}) {
        const mPatternFiles::PatternRead read = mPatternFiles::ReadKeywordBytes(bytes, plane);
        for (const cAntennaPattern::Point& p : read.Points) {
            if (!cAntennaPattern::AcceptableAngle(p.Angle) || !std::isfinite(p.Loss))
                FuzzInput::Fail("point out of range");
            if (p.Loss == cAntennaPattern::NoValue) FuzzInput::Fail("no-value mark read as a loss");
        }
        if (!read.Complete && read.Problem.isEmpty()) FuzzInput::Fail("early stop without a reason");
    }
    return 0;
}
