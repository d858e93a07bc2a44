/*
 * Stores the points of a pattern, answers loss queries on them and converts them to and from the
 * text of the edit list. GetLoss walks the points in ascending angle, so OrderElements has to run
 * after points are added or set out of order. On the text side, FilterEditText cleans what was
 * typed, EditLines reads it line by line, and ParseEditText reduces that to plain points. Nothing
 * here sorts or stores parsed points by itself.
 */
#include "controls/antenna_plot/cAntennaPattern.h"

#include "model/mConvert.h"
#include "model/mMaths.h"

#include <cmath>

bool cAntennaPattern::AcceptableAngle(double Angle) {
    return std::isfinite(Angle) && Angle >= -360 && Angle <= 720;
}

bool cAntennaPattern::AddElement(double Angle, double Loss) {
    if (!AcceptableAngle(Angle)) return false;
    m_Elements.append({Angle, Loss});
    return true;
}

void cAntennaPattern::OrderElements() {
    const qsizetype n = m_Elements.size();
    if (n < 2) return;
    qsizetype h = 0;
    // For 10 points h climbs 1, 4, 13; the passes below then use the gaps 4 and 1, and a gap of 0
    // ends the sort.
    while (h <= n - 1)
        h = 3 * h + 1;
    while (h > 0) {
        h = (h + 1) / 3; // the nearest whole number to h / 3 for h = 3k + 1
        for (qsizetype i = h; h > 0 && i < n; ++i) {
            const Point taken = m_Elements[i];
            qsizetype j = i;
            while (j >= h && m_Elements[j - h].Angle > taken.Angle) {
                m_Elements[j] = m_Elements[j - h];
                j -= h;
            }
            m_Elements[j] = taken;
        }
    }
}

double cAntennaPattern::GetLoss(double Angle, bool Interpolate) const {
    const qsizetype n = m_Elements.size();
    if (n < 2) return NoValue;
    const double first = m_Elements.front().Angle;
    const double last = m_Elements.back().Angle;
    double x = Angle;
    // With points from 0 to 350, -10 becomes 350 and is found, while 355 becomes -5 and has no
    // value. With points from -180 to 180, 270 becomes -90.
    if (x < 0 && x < first)
        x = mMaths::NormaliseAngle360(x);
    else if (x > 180 && x > last)
        x = mMaths::NormaliseAngle180(x);
    // Written as a negated test so that NaN, which fails every comparison, also ends here.
    if (!(x >= first && x <= last)) return NoValue;
    qsizetype i = 1;
    while (i < n - 1 && m_Elements[i].Angle < x)
        ++i;
    const Point& p0 = m_Elements[i - 1];
    const Point& p1 = m_Elements[i];
    // In sorted points this happens only when the first two share the very angle asked for; the
    // division below would be by zero.
    if (p0.Angle == p1.Angle) return NoValue;
    // Between 10° with 2 dB and 20° with 4 dB, 16° gives 3.2 dB interpolated and 4 dB otherwise;
    // 15° gives 3 dB or 2 dB.
    if (Interpolate) return p0.Loss + (x - p0.Angle) / (p1.Angle - p0.Angle) * (p1.Loss - p0.Loss);
    return x - p0.Angle <= (p1.Angle - p0.Angle) / 2 ? p0.Loss : p1.Loss;
}

QString cAntennaPattern::value(const QString& Separator, int LossDecimalPlaces, bool Interpolate) const {
    // Only angle 0 decides whether there is a text; other angles without a loss are written as
    // NoValue.
    if (!(GetLoss(0, Interpolate) > NoValue)) return QString();
    QStringList losses;
    for (int angle = 0; angle < 360; angle += 10)
        losses << FormatLoss(GetLoss(angle, Interpolate), LossDecimalPlaces);
    return u'[' + losses.join(Separator) + u']';
}

void cAntennaPattern::NormaliseElements() {
    double least = 9999;
    for (const Point& p : std::as_const(m_Elements))
        least = mMaths::Min(least, p.Loss);
    for (Point& p : m_Elements)
        p.Loss -= least;
}

void cAntennaPattern::InvertElements() {
    for (Point& p : m_Elements)
        p.Loss = -p.Loss;
}

void cAntennaPattern::CopyElementsToReference(double Direction, qint32 Plane) {
    // Checked before the clear, so a pattern too short to copy leaves the old reference in place.
    if (m_Elements.size() < 2) return;
    m_Reference.clear();
    m_Reference.reserve(m_Elements.size());
    // Direction 10 and angle 30 give 40 in plane 1 and -40 in plane 0. The negation also turns
    // ascending points into descending ones.
    for (const Point& p : std::as_const(m_Elements))
        m_Reference.append({Plane == 1 ? Direction + p.Angle : -Direction - p.Angle, p.Loss});
}

QString cAntennaPattern::FormatLoss(double Loss, int LossDecimalPlaces) {
    const int decimals = qBound(0, LossDecimalPlaces, 15);
    QString pattern = QStringLiteral("0");
    if (decimals > 0) pattern += u'.' + QString(decimals, u'0');
    return mConvert::FormatNumber(Loss, pattern);
}

QString cAntennaPattern::EditText(const QList<Point>& points, int LossDecimalPlaces) {
    QString text;
    for (const Point& p : points) {
        if (!text.isEmpty()) text += u'\n';
        text += mConvert::FormatNumber(p.Angle, u"0") + u'\t' + FormatLoss(p.Loss, LossDecimalPlaces);
    }
    return text;
}

namespace {

// Runs of blanks as one tab, as the edit list separates its fields.
QString BlanksAsTabs(QStringView text) {
    QString out = text.toString();
    // Going from long to short also shrinks longer runs: 20 blanks become 6 in the first pass and
    // 1 in the pass for 6.
    for (int run = 8; run >= 2; --run)
        out.replace(QString(run, u' '), QStringLiteral(" "));
    out.replace(u' ', u'\t');
    return out;
}

} // namespace

// "10   3.5 dB" becomes 10, tab, 3.5, tab: the letters go, but the blank before them stays as a
// tab.
QString cAntennaPattern::FilterEditText(QStringView text) {
    const QString out = BlanksAsTabs(text);
    QString kept;
    kept.reserve(out.size());
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        // An "e" is kept where it can begin an exponent, after a digit or point.
        const bool exponent = (c == u'e' || c == u'E') && i > 0 && (digit(out[i - 1]) || out[i - 1] == u'.');
        if (digit(c) || exponent || c == u'.' || c == u',' || c == u'-' || c == u'+' || c == u'\t' ||
            c == u'\r' || c == u'\n')
            kept += c;
    }
    // The edit list separates its lines by LF alone.
    kept.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Runs after the CR LF replacement; the other way round each CR LF would become two line ends.
    kept.replace(u'\r', u'\n');
    return kept;
}

bool cAntennaPattern::KeepsWholeText(QStringView text) {
    // Makes the same blank and line-end changes as the filter, so only a dropped character can
    // make the two texts differ.
    QString whole = BlanksAsTabs(text);
    whole.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    whole.replace(u'\r', u'\n');
    return FilterEditText(text) == whole;
}

std::optional<QList<cAntennaPattern::Point>> cAntennaPattern::ParseEditText(QStringView text) {
    if (!text.contains(u'\n')) return std::nullopt;
    QList<Point> points;
    for (const EditLine& line : EditLines(text))
        points.append(line.Read);
    if (points.isEmpty()) return std::nullopt;
    return points;
}

mConvert::TypedNumber cAntennaPattern::ReadField(QStringView field) {
    return mConvert::ReadTypedNumber(field);
}

double cAntennaPattern::Bearing(double angle) {
    // The inner remainder keeps the sign of the angle, so a turn is added and the remainder taken
    // again: -90 gives 270, and 360 gives 0.
    return std::fmod(std::fmod(angle, 360) + 360, 360);
}

QList<cAntennaPattern::EditLine> cAntennaPattern::EditLines(QStringView text) {
    QList<EditLine> read;
    const QList<QStringView> lines = text.split(u'\n');
    // Counts skipped lines too, so Number matches the line the user sees.
    for (int n = 0; n < int(lines.size()); ++n) {
        QStringView line = lines[n];
        if (line.endsWith(u'\r')) line.chop(1);
        const QList<QStringView> fields = line.split(u'\t');
        if (fields.size() < 2) continue;
        const double angle = ReadField(fields[0]).Value;
        if (!AcceptableAngle(angle)) continue;
        EditLine edit{n + 1, {angle, ReadField(fields[1]).Value}};
        for (const EditLine& before : std::as_const(read))
            if (Bearing(before.Read.Angle) == Bearing(angle)) {
                edit.Repeats = before.Number;
                break;
            }
        read.append(edit);
    }
    return read;
}
