#pragma once

#include <QList>
#include <QString>

class cBCStation;

// Antenna pattern files in the Planet keyword format: 8-bit text, one
// "key value" pair a line, split at the first blank. A pair of two numbers is
// a data line (azimuth in degrees, attenuation in dB); any other line is a
// keyword. "Horizontal <n>" and "Vertical <n>" open the sections of the
// horizontal and the vertical (elevation) pattern; other keywords (name,
// gain, frequency ...) change nothing. Data lines before the first section
// belong to none. Keywords ignore letter case.
namespace mPlanetPatterns {

struct PatternPoint {
    double Azimuth = 0;     // degrees, as the file gives it
    double Attenuation = 0; // dB, as the file gives it
};

struct PlanetPattern {
    QList<PatternPoint> Horizontal; // data lines of the horizontal sections, in file order
    QList<PatternPoint> Vertical;   // data lines of the vertical sections, in file order
    // The number of points given with the last "Horizontal" or "Vertical".
    qint32 LastCount = 0;
    // The number given with the last "Horizontal" and the last "Vertical".
    qint32 HorizontalCount = 0;
    qint32 VerticalCount = 0;
    // False when a section's count was no whole number of 32 bits; the
    // lines before it are kept, the rest of the text is not read.
    bool Complete = true;
};

// The pattern of a file's text.
PlanetPattern ParsePlanetText(QStringView text);

// Fills the station's HRPH and HRPV from the horizontal pattern of the file,
// turned by Azimuth (an unset azimuth, -9999 or less, turns nothing): the
// file's azimuth plus Azimuth, rounded down and brought into 0-360, gives the
// element when it is a multiple of 10; other angles are skipped. Polarisation
// 1 fills only HRPH, 2 only HRPV, any other both. Elements the file does not
// give keep their values. True when the count of the last section is above
// 0; False for a file that is missing, unreadable or empty, and for a count
// that is no whole number (what was set before it stays). Reports nothing.
bool ImportPlanetAntenna(cBCStation& station, const QString& filename, double Azimuth, qint32 Polarisation);

} // namespace mPlanetPatterns
