#pragma once

#include "controls/antenna_plot/cAntennaPattern.h"

#include <QByteArray>
#include <QString>

// The pattern files of the antenna plot: SPH (horizontal, 72 losses at 0, 5,
// ..., 355 degrees) and SPV (vertical, at -180, ..., 175) of 10-byte value
// fields with an optional 10-byte title, the half-vertical SPV form (a
// 10-byte header and 181 losses at -90, ..., 90 with the title; the older 1810
// byte form holds 179 losses at -89, ..., 89), CSV lines of "angle, loss",
// and the Planet keyword files. A loss of -9999 marks an angle the pattern
// does not give: it is written where the pattern has no value and read as no
// point. Free of widgets.
namespace mPatternFiles {

using Point = cAntennaPattern::Point;

// What a read gives.
struct PatternRead {
    QList<Point> Points; // in file order, unsorted
    qint32 Plane = -1;   // 1 for SPH, 0 for SPV, -1 to leave the plane
    bool SetsHalfVertical = false;
    bool HalfVertical = false; // the half-vertical display, when SetsHalfVertical
    bool Complete = true;      // false when the read stopped early
    bool Loaded = false;       // false when nothing was read (unknown length or empty)
    QString Problem;           // why the read stopped or gave nothing
};

// The extension as the files use it: the last three characters, upper case.
QString Extension(const QString& filename);

// A file's bytes read by the extension ("SPH", "SPV", anything else as CSV).
PatternRead ReadPatternBytes(const QByteArray& bytes, const QString& extension);

// The section of a keyword file that belongs to Plane (1 horizontal, 0
// vertical). Loaded when that section's count is above 0.
PatternRead ReadKeywordBytes(const QByteArray& bytes, qint32 Plane);

// The bytes written for a pattern by the extension; the sampled files take
// the losses of GetLoss with Interpolate.
QByteArray PatternBytes(const cAntennaPattern& pattern, const QString& extension, bool Interpolate,
                        bool HalfVertical, const QString& Title);

// A value field: the number in at most 10 characters, blank-padded.
QByteArray ValueField(double value);
// The number of a value field (leading blanks skipped, "." decimal sign,
// optional exponent); 0 for a field without one.
double FieldValue(QByteArrayView field);

} // namespace mPatternFiles
