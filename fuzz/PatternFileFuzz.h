#pragma once
// The shared check of the antenna plot's pattern-file fuzz targets: every
// point read has an angle the pattern keeps and a loss, the points sort, and
// the pattern is written again in the file's own form and reads back.
#include "FuzzInput.h"
#include "controls/antenna_plot/mPatternFiles.h"

#include <cmath>

inline int FuzzPatternFile(const uint8_t* data, size_t size, const QString& extension) {
    const mPatternFiles::PatternRead read =
        mPatternFiles::ReadPatternBytes(FuzzInput::Bytes(data, size), extension);
    cAntennaPattern pattern;
    for (const cAntennaPattern::Point& p : read.Points) {
        if (!cAntennaPattern::AcceptableAngle(p.Angle) || !std::isfinite(p.Loss))
            FuzzInput::Fail("point out of range");
        if (p.Loss == cAntennaPattern::NoValue) FuzzInput::Fail("no-value mark read as a loss");
        pattern.AddElement(p.Angle, p.Loss);
    }
    pattern.OrderElements();
    for (qsizetype i = 1; i < pattern.Elements().size(); ++i)
        if (pattern.Elements()[i - 1].Angle > pattern.Elements()[i].Angle)
            FuzzInput::Fail("points not sorted");
    for (bool half : {false, true}) {
        const QByteArray bytes =
            mPatternFiles::PatternBytes(pattern, extension, half, half, QStringLiteral("fuzz"));
        if (extension != u"CSV" && bytes.size() != (half && extension == u"SPV" ? 1830 : 730))
            FuzzInput::Fail("written file has the wrong length");
        const mPatternFiles::PatternRead again = mPatternFiles::ReadPatternBytes(bytes, extension);
        if (!again.Complete) FuzzInput::Fail("written file does not read back");
    }
    return 0;
}
