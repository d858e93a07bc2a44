/*
 * Reads an antenna pattern text into lists of points and copies the horizontal ones into a
 * station's 36 pattern elements, one for every 10 degrees. ParsePlanetText goes through the text
 * once, and the last section keyword met decides which list a data line joins. ImportPlanetAntenna
 * loads the file, has it parsed, then turns and stores the points; it stores them before it judges
 * the counts, so a False result can still leave the station changed.
 */
#include "model/mPlanetPatterns.h"

#include "model/cBCStation.h"
#include "model/mConvert.h"
#include "model/mMaths.h"
#include "model/mString.h"
#include "platform/AppError.h"

#include <QFile>

#include <cmath>

bool cBCStation::ImportPlanetAntenna(const QString& filename, double Azimuth, qint32 Polarisation) {
    return mPlanetPatterns::ImportPlanetAntenna(*this, filename, Azimuth, Polarisation);
}

namespace mPlanetPatterns {

namespace {

using mString::TrimBlanks;

enum class Section { None, Horizontal, Vertical };

} // namespace

PlanetPattern ParsePlanetText(QStringView text) {
    PlanetPattern pattern;
    Section section = Section::None;
    qsizetype start = 0;
    const qsizetype length = text.size();
    while (start < length) {
        qsizetype end = start;
        while (end < length && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QStringView line = text.mid(start, end - start);
        // CR LF counts as one line end, and a lone CR or LF also ends a line. After a last line
        // without an end, start passes the length and the loop stops.
        start = end + (end + 1 < length && text[end] == u'\r' && text[end + 1] == u'\n' ? 2 : 1);

        const qsizetype blank = line.indexOf(u' ');
        if (blank < 0) continue;
        const QStringView key = TrimBlanks(line.left(blank));
        const QStringView value = TrimBlanks(line.mid(blank + 1));
        // Number pairs are tested before keywords; those met before a section opens are dropped.
        if (mConvert::IsNumeric(key) && mConvert::IsNumeric(value)) {
            const PatternPoint point{mConvert::LeadingNumber(key), mConvert::LeadingNumber(value)};
            if (section == Section::Horizontal)
                pattern.Horizontal << point;
            else if (section == Section::Vertical)
                pattern.Vertical << point;
            continue;
        }
        const bool horizontal = key.compare(QLatin1String("Horizontal"), Qt::CaseInsensitive) == 0;
        if (!horizontal && key.compare(QLatin1String("Vertical"), Qt::CaseInsensitive) != 0) continue;
        section = horizontal ? Section::Horizontal : Section::Vertical;
        try {
            // The conversion comes before both assignments, so a count that fails leaves the
            // earlier counts as they were.
            pattern.LastCount = mConvert::ToLong(mConvert::LeadingNumber(value));
            (horizontal ? pattern.HorizontalCount : pattern.VerticalCount) = pattern.LastCount;
        } catch (const AppError&) {
            pattern.Complete = false;
            break;
        }
    }
    return pattern;
}

bool ImportPlanetAntenna(cBCStation& station, const QString& filename, double Azimuth, qint32 Polarisation) {
    QFile file(filename);
    if (filename.isEmpty() || !file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.isEmpty()) return false;
    const PlanetPattern pattern = ParsePlanetText(mConvert::FromWindows1252(bytes));

    const double rotation = Azimuth > UnsetValue ? Azimuth : 0;
    for (const PatternPoint& point : pattern.Horizontal) {
        // A point at 355 with an azimuth of 15 gives 370, brought to 10 and stored in element 1.
        // Rounding down lets a fractional azimuth still hit the grid: 8 + 12.5 = 20.5 goes to
        // element 2. When two points reach one element, the later in the file is set last.
        const double angle = mMaths::NormaliseAngle360(std::floor(point.Azimuth + rotation));
        if (!std::isfinite(angle) || std::fmod(angle, 10.0) != 0) continue;
        int index = int(angle / 10);
        // The normalised range includes 360, the same direction as 0; index 36 would lie past the
        // last element.
        if (index == 36) index = 0;
        if (Polarisation != bcpVertical) station.setHRPH(index, point.Attenuation);
        if (Polarisation != bcpHorizontal) station.setHRPV(index, point.Attenuation);
    }
    // LastCount belongs to whichever section came last, so a closing vertical section with a count
    // of 0 gives False even when horizontal points were stored.
    return pattern.Complete && pattern.LastCount > 0;
}

} // namespace mPlanetPatterns
