#include "controls/antenna_plot/AntennaPlot.h"

#include "controls/antenna_plot/cPlotSurface.h"
#include "model/mCoordinates.h"
#include "model/mItuEnvelope.h"
#include "model/mMaths.h"
#include "platform/AppError.h"
#include "platform/IUserInterface.h"

#include <QApplication>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>

using Point = cAntennaPattern::Point;

namespace {

// More rings or spokes than this are not drawn: a tiny step would only stall.
constexpr double kMaxScaleSteps = 10000;
// A constant-loss arc is split into slices of at most this many degrees.
constexpr double kArcSlice = 90;

// Runs a drawing step; a step that fails is skipped.
template <class F> void Try(F step) {
    try {
        step();
    } catch (const AppError&) {
    }
}

// The values from..to (both ends included) in steps of step, summed up as
// the loop goes; nothing for a step that is not positive or too small.
template <class F> void ForSteps(double from, double to, double step, F body) {
    if (!(step > 0) || !std::isfinite(from) || !std::isfinite(to)) return;
    if ((to - from) / step > kMaxScaleSteps) return;
    double v = from;
    for (int k = 0; v <= to && k <= kMaxScaleSteps; ++k, v += step)
        Try([&] { body(v); });
}

QColor GreyText() {
    return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
}

QPen ScalePen(const QColor& colour, bool dotted) {
    QPen pen(colour, 1, dotted ? Qt::DotLine : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// The loss drawn at the rim and at the centre.
double RimLoss(double minimum, double major) {
    return std::trunc(minimum / major) * major;
}

double CentreLoss(double maximum, double major) {
    if (mMaths::FMod(maximum, major) == 0) return maximum;
    return (std::trunc(maximum / major) + 1) * major;
}

// A scale label: the number in the user's locale with up to 15 significant digits.
QString RingLabel(double value) {
    return QLocale().toString(value, 'g', 15);
}

} // namespace

// Plain pixels, so that text printed twice over itself stays the same.
QFont AntennaPlot::PlotFont() const {
    QFont plain = font();
    plain.setStyleStrategy(QFont::NoAntialias);
    return plain;
}

QWidget* AntennaPlot::PlotSurface() const {
    return picPlot;
}

const QImage& AntennaPlot::PlotImage() const {
    return picPlot->Image();
}

void AntennaPlot::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The new scale clears the plot: a trace drawn before is drawn again.
    const bool traced = m_TraceDrawn;
    ArrangeControls();
    if (traced && !picPlot->isHidden()) PlotElements();
}

void AntennaPlot::ArrangeControls() {
    ArrangeGeometry();
    if (!picPlot->isHidden()) DrawScale();
}

void AntennaPlot::ArrangeGeometry() {
    m_ArrangedSize = size();
    const int width = this->width();
    const int height = this->height();
    txtLoss->setGeometry(0, 0, txtLoss->width(), height);
    txtLoss->setVisible(m_ShowEditList);
    if (m_ShowEditList) {
        const int side = std::max(0, std::min(width - txtLoss->width(), height));
        picPlot->setGeometry(txtLoss->width(), 0, side, side);
    } else {
        const int side = std::max(0, std::min(width, height));
        picPlot->setGeometry(0, 0, side, side);
    }
    picPlot->FitImage();
    const QSize inner = picPlot->contentsRect().size();
    m_PlotCentreX = inner.width() / 2;
    m_PlotCentreY = inner.height() / 2;
    m_PlotRadius = std::max(0, std::min(inner.width(), inner.height())) / 2.5;
}

QPointF AntennaPlot::PlotPoint(double Angle, double Radius) const {
    const double u = mCoordinates::DegToRad(Angle - 90.0 * m_Plane);
    return {m_PlotCentreX + Radius * std::cos(u), m_PlotCentreY + Radius * std::sin(u)};
}

double AntennaPlot::TraceRadius(double Loss) const {
    const double clamped = mMaths::Min(Loss, m_MaximumLoss);
    return (m_MaximumLoss - clamped) / mMaths::Min(m_MaximumLoss, m_LossRange) * m_PlotRadius;
}

void AntennaPlot::DrawScale() {
    if (!isEnabled()) return;
    if (m_DrawingHeld) {
        m_DrawPending = true;
        return;
    }
    if (std::fabs(m_MaximumLoss - m_MinimumLoss) < 0.1 && !m_AutoScaling) {
        // AutoScale draws the scale itself, once.
        AutoScale();
        return;
    }
    // A hidden control gets its resize late: lay out a changed size first.
    if (size() != m_ArrangedSize) ArrangeGeometry();
    ResetCursor();
    picPlot->Clear();
    m_TraceDrawn = false;
    // A plot without room has no scale, and no label to place.
    if (!(m_PlotRadius >= 1)) return;

    QImage& image = picPlot->Image();
    QPainter painter(&image);
    painter.setFont(PlotFont());
    const double cx = m_PlotCentreX;
    const double cy = m_PlotCentreY;
    const double R = m_PlotRadius;
    const double major = m_LossMajorScaleStep;
    const double minor = m_LossMinorScaleStep;
    double rim = 0;
    double centre = 0;
    double f = 0;
    Try([&] {
        rim = RimLoss(m_MinimumLoss, major);
        centre = CentreLoss(m_MaximumLoss, major);
        m_LossRange = centre - rim;
        f = mMaths::Max(mMaths::FMod(m_LossRange, major), major) / m_LossRange;
    });
    const double range = m_LossRange;
    const auto ring = [&](double v) { return (range - (v - rim)) / range * R; };
    const auto circle = [&](double r) {
        if (std::isfinite(r) && r >= 0) painter.drawEllipse(QPointF(cx, cy), r, r);
    };

    if (range > 0) {
        painter.setPen(ScalePen(GreyText(), true));
        const auto minorRing = [&](double v) {
            if (mMaths::FMod(v, minor) == 0) circle(ring(v));
        };
        ForSteps(rim, 0, minor, minorRing);
        ForSteps(0, centre, minor, minorRing);

        ForSteps(rim, centre, major, [&](double v) {
            if (mMaths::FMod(v, major) != 0) return;
            const double r = ring(v);
            painter.setPen(ScalePen(Qt::black, false));
            if (m_ShowUnits && v <= m_MaximumLoss) {
                const QString label = v == 0 ? QStringLiteral("0 dB") : RingLabel(m_ShowGain ? -v : v);
                painter.drawText(QRectF(cx + 1, cy - r, image.width(), image.height()),
                                 Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, label);
            }
            circle(r);
        });
    }

    const auto spokes = [&](double step, const QPen& pen) {
        painter.setPen(pen);
        ForSteps(0, 360, step, [&](double u) {
            if (mMaths::FMod(u, step) != 0) return;
            const double t = mCoordinates::DegToRad(u);
            // Rounded so that 0 and 360 give the same spoke.
            const QPointF direction(std::round(std::cos(t) * 1e9) / 1e9, std::round(std::sin(t) * 1e9) / 1e9);
            painter.drawLine(QPointF(cx, cy) + direction * (f * R), QPointF(cx, cy) + direction * R);
        });
    };
    if (std::isfinite(f)) {
        spokes(m_AngleMinorScaleStep, ScalePen(GreyText(), true));
        spokes(m_AngleMajorScaleStep, ScalePen(Qt::black, false));
    }
    painter.setPen(ScalePen(Qt::black, false));
    circle(1);
    if (m_ShowHalfVertical && m_Plane == 0) painter.fillRect(QRectF(0, 0, cx - 1, image.height()), Qt::white);
    painter.end();
    DrawTitle();
}

void AntennaPlot::DrawTitle() {
    if (!isEnabled()) return;
    QImage& image = picPlot->Image();
    const double W = image.width();
    const double H = image.height();
    QPainter painter(&image);
    painter.fillRect(QRectF(0, 0, W, 0.1 * H - 2), Qt::white);
    QFont bold = PlotFont();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Qt::black);
    const QString title = m_Title.trimmed();
    const QString reference = m_Pattern.ReferenceTitle().trimmed();
    QString text = title.isEmpty() ? reference : title;
    if (!title.isEmpty() && !reference.isEmpty()) text += QStringLiteral(" (") + reference + u')';
    const QRectF band(0.025 * W, 0.01 * H, 0.95 * W, H);
    painter.drawText(band, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    if (m_Pattern.NumberReference() > 1 && m_ReferenceRMS) {
        if (!m_ReferencePassed) painter.setPen(Qt::red);
        const QString rms = QStringLiteral("RMS: ") + QLocale().toString(*m_ReferenceRMS, 'f', 2);
        painter.drawText(band, Qt::AlignRight | Qt::AlignTop | Qt::TextDontClip, rms);
    }
    picPlot->update();
}

void AntennaPlot::AutoScale() {
    for (QAction* item : std::as_const(mnuScale))
        item->setChecked(false);
    mnuScale.at(0)->setChecked(true);
    double largest = -1e99;
    double smallest = 1e99;
    for (const Point& p : m_Pattern.Elements()) {
        largest = mMaths::Max(largest, p.Loss);
        smallest = mMaths::Min(smallest, p.Loss);
    }
    const double a = std::fabs(largest - smallest) / 3;
    double step = 30;
    for (const double s : {0.1, 0.3, 0.5, 1.0, 3.0, 5.0, 10.0}) {
        if (a <= s) {
            step = s;
            break;
        }
    }
    m_LossMajorScaleStep = step;
    m_LossMinorScaleStep = step / 3;
    m_MaximumLoss = 3 * step;
    // The scale drawn from here does not autoscale again.
    const QScopedValueRollback<bool> guard(m_AutoScaling, true);
    DrawScale();
}

void AntennaPlot::Cls() {
    picPlot->Clear();
    m_TraceDrawn = false;
    // A held drawing before the clearing is gone with it.
    m_DrawPending = false;
    WriteEditList(QString());
}

// The polyline of points in drawing angles, closed round the circle when
// they span less than a turn. Each gap steps by whole degrees from its first
// point; a run of one loss is one arc.
QPainterPath AntennaPlot::Trace(const QList<Point>& points) const {
    QPainterPath path;
    const qsizetype n = points.size();
    if (n < 2 || !(mMaths::Min(m_MaximumLoss, m_LossRange) > 0) || !(m_PlotRadius > 0)) return path;
    const auto vertex = [&](double a, double loss) {
        const QPointF p = PlotPoint(a, TraceRadius(loss));
        if (path.elementCount() == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    };
    const auto arc = [&](double from, double to, double loss) {
        const double r = TraceRadius(loss);
        if (r <= 0 || from == to) {
            path.lineTo(PlotPoint(to, r));
            return;
        }
        const QRectF box(m_PlotCentreX - r, m_PlotCentreY - r, 2 * r, 2 * r);
        const double sweep = to - from;
        const int slices = int(std::ceil(std::fabs(sweep) / kArcSlice));
        for (int k = 0; k < slices; ++k) {
            const double start = from + sweep * k / slices - 90.0 * m_Plane;
            path.arcTo(box, -start, -sweep / slices);
        }
    };
    // One gap from angle a0 (loss l0) towards a1 over the span D, stepping
    // by whole degrees in direction s.
    const auto gap = [&](double a0, double l0, double l1, double D, double s) {
        vertex(a0, l0);
        if (!(D > 0) || !std::isfinite(D)) return;
        const double steps = std::floor(D);
        const double c0 = mMaths::Min(l0, m_MaximumLoss);
        const double c1 = mMaths::Min(l1, m_MaximumLoss);
        if (m_Interpolate && c0 != c1) {
            for (double k = 1; k <= steps; ++k)
                vertex(a0 + s * k, l0 + (k / D) * (l1 - l0));
            return;
        }
        // The nearer point's loss: the first up to the midpoint, then the second.
        const double half = std::min(steps, std::floor(D / 2));
        arc(a0, a0 + s * half, l0);
        if (steps > half) {
            vertex(a0 + s * (half + 1), l1);
            arc(a0 + s * (half + 1), a0 + s * steps, l1);
        }
    };
    const double first = points.front().Angle;
    const double last = points.back().Angle;
    const double direction = last >= first ? 1 : -1;
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const Point& p0 = points[i];
        const Point& p1 = points[i + 1];
        gap(p0.Angle, p0.Loss, p1.Loss, std::fabs(p1.Angle - p0.Angle), p1.Angle >= p0.Angle ? 1 : -1);
    }
    const double h = std::fabs(last - first);
    if (h < 360) gap(last, points.back().Loss, points.front().Loss, 360 - h, direction);
    return path;
}

QPainterPath AntennaPlot::PatternTrace() const {
    QList<Point> drawn = m_Pattern.Elements();
    for (Point& p : drawn)
        p.Angle = m_Plane == 1 ? m_Direction + p.Angle : -m_Direction - p.Angle;
    return Trace(drawn);
}

void AntennaPlot::PlotElements() {
    if (!isEnabled() || m_Pattern.NumberElements() < 2) return;
    if (m_DrawingHeld) {
        m_DrawPending = true;
        return;
    }
    DrawScale();
    m_TraceDrawn = true;
    if (!(m_PlotRadius >= 1)) return;
    PlotReference(0.5);
    if (m_MaximumLoss == m_MinimumLoss) return;
    QImage& image = picPlot->Image();
    QPainter painter(&image);
    const QColor colour = m_LineColour ? *m_LineColour : (m_Plane == 1 ? QColor(Qt::red) : QColor(Qt::blue));
    painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(PatternTrace());
    if (m_ShowHalfVertical && m_Plane == 0)
        painter.fillRect(QRectF(0, 0, m_PlotCentreX - 1, image.height()), Qt::white);
    painter.end();
    DrawTitle();
}

double AntennaPlot::GetReferenceLoss(double Angle) const {
    const QList<Point>& reference = m_Pattern.Reference();
    if (reference.size() < 2 || !std::isfinite(Angle)) return cAntennaPattern::NoValue;
    // Vertical drawing angles fall as the point angles rise: look up in the
    // points' own order so that a midpoint takes the same neighbour as the pattern.
    const double sign = m_Plane == 1 ? 1 : -1;
    QList<Point> points = reference;
    for (Point& p : points)
        p.Angle *= sign;
    cAntennaPattern sorted;
    sorted.setElements(points);
    sorted.OrderElements();
    const double first = sorted.Elements().front().Angle;
    const double last = sorted.Elements().back().Angle;
    // Stored angles include the rotation: bring the bearing into their range.
    const double bearing = sign * Angle;
    const double x = bearing - 360 * std::floor((bearing - first) / 360);
    if (x > last) return cAntennaPattern::NoValue;
    return sorted.GetLoss(x, m_Interpolate);
}

void AntennaPlot::PlotReference(double Tolerance) {
    if (!isEnabled() || m_Pattern.NumberReference() < 2 || m_MaximumLoss == m_MinimumLoss) return;
    {
        QPainter painter(&picPlot->Image());
        painter.setPen(QPen(QColor(0, 255, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(Trace(m_Pattern.Reference()));
    }

    bool passed = true;
    bool weaker = false;
    double sum = 0;
    int count = 0;
    for (int a = 0; a < 360; ++a) {
        const double current = GetLoss(m_Plane == 1 ? a - m_Direction : -m_Direction - a);
        const double reference = GetReferenceLoss(a);
        if (!(current > cAntennaPattern::NoValue) || !(reference > cAntennaPattern::NoValue)) continue;
        // Both cut down to a multiple of 0.1 dB.
        const double c = std::floor(10 * current) * 0.1;
        const double r = std::floor(10 * reference) * 0.1;
        ++count;
        if (c > r) weaker = true;
        if (r - c < -Tolerance) passed = false;
        sum += (r - c) * (r - c);
    }
    if (weaker) UserInterface().Beep();
    m_ReferencePassed = passed;
    m_ReferenceRMS = count > 0 ? std::optional<double>(std::sqrt(sum / count)) : std::nullopt;
}

bool AntennaPlot::PlotF699(double Gain, double BeamWidth, double Frequency, double Azimuth,
                           QString* problem) {
    ResetPlot();
    m_Direction = Azimuth > cAntennaPattern::NoValue && std::isfinite(Azimuth) ? Azimuth : 0;
    m_Title = QStringLiteral("F.699-7");
    if (!mItuEnvelope::Applies(Gain, BeamWidth, Frequency)) return true;
    if (Gain < mItuEnvelope::FirstSideLobeGain(BeamWidth)) {
        const QString reason =
            QStringLiteral("Antenna gain below the first side-lobe gain of the reference envelope");
        if (problem) *problem = reason;
        DrawTitle();
        return false;
    }
    for (int i = 0; i < 360; ++i) {
        const double phi = i < 180 ? i : 360 - i;
        const std::optional<double> gain = mItuEnvelope::F699Envelope(Gain, BeamWidth, Frequency, phi);
        if (gain) m_Pattern.AddElement(i, Gain - *gain);
    }
    PlotElements();
    return true;
}

void AntennaPlot::HoldDrawing(bool hold) {
    m_DrawingHeld = hold;
    if (hold || !m_DrawPending) return;
    m_DrawPending = false;
    if (!isEnabled())
        picPlot->Clear();
    else if (m_Pattern.NumberElements() >= 2)
        PlotElements();
    else
        DrawScale();
}
