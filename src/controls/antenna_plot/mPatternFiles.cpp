/*
 * Turns the bytes of antenna pattern files into points and a pattern back into bytes.
 * ReadPatternBytes sends CSV to a line reader and the rest to a reader that knows the sampled
 * layouts by their byte count alone; ReadKeywordBytes takes one section of a parsed keyword text.
 * All the readers pass their points through Take and stop at the first it refuses, keeping the
 * points before it. PatternBytes must therefore write sampled files of exactly the lengths the
 * reader expects.
 */
#include "controls/antenna_plot/mPatternFiles.h"

#include "model/mConvert.h"
#include "model/mPlanetPatterns.h"

#include <cmath>

namespace mPatternFiles {

namespace {

constexpr qsizetype kFieldWidth = 10;
// 72 fields of 10 bytes; the titled length adds one field.
constexpr qsizetype kShortFile = 720;
constexpr qsizetype kTitledFile = 730;
// Header, 179 losses and title make 10 + 1790 + 10 bytes; the newer form has 181 losses, so 10 +
// 1810 + 10.
constexpr qsizetype kHalfVerticalOld = 1810;
constexpr qsizetype kHalfVertical = 1830;
// Exactly one field wide, as the losses are read from byte 10 on. The reader skips these bytes
// without comparing them.
const QByteArray kHalfVerticalHeader("987654    ");

bool IsNoValue(double loss) {
    return loss == cAntennaPattern::NoValue;
}

// Adds a read point unless it marks no value; false for a refused angle or loss.
bool Take(PatternRead& read, double angle, double loss) {
    // Tested before the angle, so a field marked as no value never stops a read, whatever its
    // angle.
    if (IsNoValue(loss)) return true;
    if (!cAntennaPattern::AcceptableAngle(angle) || !std::isfinite(loss)) return false;
    read.Points.append({angle, loss});
    return true;
}

// Cuts or fills to exactly one field, which keeps every later field at its multiple of 10 bytes.
QByteArray Padded(QByteArray text) {
    text.truncate(kFieldWidth);
    return text.leftJustified(kFieldWidth, ' ');
}

// Reads count fields from offset, the angle rising by step: from -180 in steps of 5, the field k =
// 3 gives -165. The caller has already matched the file's length, so no field lies past the end.
void ReadFields(PatternRead& read, const QByteArray& bytes, qsizetype offset, int count, double firstAngle,
                double step) {
    for (int k = 0; k < count; ++k) {
        const double loss = FieldValue(bytes.mid(offset + k * kFieldWidth, kFieldWidth));
        if (!Take(read, firstAngle + k * step, loss)) {
            read.Complete = false;
            read.Problem = QStringLiteral("Field %1 does not hold a loss.").arg(k + 1);
            return;
        }
    }
}

PatternRead ReadSampled(const QByteArray& bytes, const QString& extension) {
    PatternRead read;
    const bool sph = extension == u"SPH";
    const bool spv = extension == u"SPV";
    read.Plane = sph ? 1 : spv ? 0 : -1;
    if (bytes.isEmpty()) return read;
    const qsizetype length = bytes.size();
    if (length == kShortFile || length == kTitledFile) {
        read.SetsHalfVertical = true;
        read.HalfVertical = false;
        read.Loaded = true;
        // The length alone settles the display flag and Loaded; losses are read only when the
        // extension names a plane, as their first angle depends on it.
        if (!sph && !spv) return read;
        const double first = sph ? 0 : -180;
        // The first loss again one turn further, so that no gap is left at the end.
        const double loss = FieldValue(bytes.left(kFieldWidth));
        Take(read, first + 360, loss); // a refused loss stops the fields below at the first
        ReadFields(read, bytes, 0, 72, first, 5);
    } else if (length == kHalfVertical || length == kHalfVerticalOld) {
        read.SetsHalfVertical = true;
        read.HalfVertical = true;
        read.Loaded = true;
        // Half-vertical losses belong to the vertical plane, so another extension yields no points
        // here.
        if (!spv) return read;
        if (length == kHalfVertical)
            ReadFields(read, bytes, kFieldWidth, 181, -90, 1);
        else
            ReadFields(read, bytes, kFieldWidth, 179, -89, 1);
    } else {
        read.Problem = QStringLiteral("A pattern file of %1 bytes is not known.").arg(length);
    }
    return read;
}

PatternRead ReadCsv(const QByteArray& bytes) {
    PatternRead read;
    if (bytes.isEmpty()) return read;
    read.Loaded = true;
    const QString text = mConvert::FromWindows1252(bytes);
    // The views point into text, which must stay alive and unchanged while the lines are used.
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringView line = lines[i];
        if (line.endsWith(u'\r')) line.chop(1);
        // A file ends with its last line or with one line end after it.
        if (line.isEmpty() && i == lines.size() - 1) break;
        const QList<QStringView> fields = line.split(u',');
        // A line without a comma has one field and ends the read here. Fields after the second are
        // ignored.
        if (fields.size() < 2 ||
            !Take(read, mConvert::LeadingNumber(fields[0]), mConvert::LeadingNumber(fields[1]))) {
            read.Complete = false;
            read.Problem =
                line.trimmed().isEmpty()
                    ? QStringLiteral("Line %1 is empty; the lines after it were not read.").arg(i + 1)
                    : QStringLiteral("Line %1 is not an angle and a loss; the lines after it were not read.")
                          .arg(i + 1);
            break;
        }
    }
    return read;
}

} // namespace

QString Extension(const QString& filename) {
    return filename.right(3).toUpper();
}

double FieldValue(QByteArrayView field) {
    return mConvert::LeadingNumber(QString::fromLatin1(field));
}

// Shortens by rounding, since cutting the text could lose an exponent: -12.3456789012 comes down
// to 8 digits as -12.345679, which is 10 characters.
QByteArray ValueField(double value) {
    QByteArray text = mConvert::GeneralNumber(value).toLatin1();
    // Fewer significant digits until the number fits, its exponent kept whole.
    for (int digits = 14; text.size() > kFieldWidth && digits > 0; --digits)
        text = QByteArray::number(value, 'G', digits);
    return Padded(text);
}

// The comparison is exact, so the extension has to be in upper case already, as Extension returns
// it.
PatternRead ReadPatternBytes(const QByteArray& bytes, const QString& extension) {
    if (extension == u"CSV") return ReadCsv(bytes);
    return ReadSampled(bytes, extension);
}

PatternRead ReadKeywordBytes(const QByteArray& bytes, qint32 Plane) {
    PatternRead read;
    // Files written with TABs between key and value are read like blank-separated ones.
    QString text = mConvert::FromWindows1252(bytes);
    text.replace(u'\t', u' ');
    const mPlanetPatterns::PlanetPattern file = mPlanetPatterns::ParsePlanetText(text);
    const bool horizontal = Plane == 1;
    for (const mPlanetPatterns::PatternPoint& p : horizontal ? file.Horizontal : file.Vertical)
        if (!Take(read, p.Azimuth, p.Attenuation)) {
            read.Complete = false;
            read.Problem = QStringLiteral("The angle %1 is out of range; the points after it were not read.")
                               .arg(mConvert::GeneralNumber(p.Azimuth));
            break;
        }
    // A point refused above keeps its own message; the parser's early stop is reported only when
    // there was none.
    if (!file.Complete && read.Complete) {
        read.Complete = false;
        read.Problem =
            QStringLiteral("A section count is not a whole number; the lines after it were not read.");
    }
    // Goes by the section's count, not by the points taken: a section whose losses all mark no
    // value is loaded with an empty list.
    read.Loaded = (horizontal ? file.HorizontalCount : file.VerticalCount) > 0;
    if (!read.Loaded && read.Problem.isEmpty())
        read.Problem = horizontal ? QStringLiteral("The file has no horizontal pattern.")
                                  : QStringLiteral("The file has no vertical pattern.");
    return read;
}

QByteArray PatternBytes(const cAntennaPattern& pattern, const QString& extension, bool Interpolate,
                        bool HalfVertical, const QString& Title) {
    QByteArray out;
    // Samples the pattern at evenly spaced angles, one field each; count times 10 bytes must agree
    // with the lengths ReadSampled accepts.
    const auto fields = [&](double first, double step, int count) {
        for (int k = 0; k < count; ++k)
            out += ValueField(pattern.GetLoss(first + k * step, Interpolate));
    };
    if (extension == u"SPH") {
        fields(0, 5, 72);
    } else if (extension == u"SPV" && HalfVertical) {
        out += kHalfVerticalHeader;
        fields(-90, 1, 181);
    } else if (extension == u"SPV") {
        fields(-180, 5, 72);
    } else {
        QString text;
        // CSV takes the stored points as they are, so Interpolate, HalfVertical and Title have no
        // effect, and no line end follows the last line.
        for (const Point& p : pattern.Elements()) {
            if (!text.isEmpty()) text += QStringLiteral("\r\n");
            text += mConvert::GeneralNumber(p.Angle) + QStringLiteral(", ") + mConvert::GeneralNumber(p.Loss);
        }
        return mConvert::ToWindows1252(text);
    }
    // Converted before padding, so that the field is measured in bytes. With it the files come to
    // 730 or 1830 bytes.
    out += Padded(mConvert::ToWindows1252(Title));
    return out;
}

} // namespace mPatternFiles
