/*
 * Turns a split percentage into the geometry of two panes, and a drag of the bar back into a
 * percentage. Attaching, a mode change, Refresh, a resize and a drag all end in ArrangePanes,
 * which computes both rectangles in twips from the control's current size and converts them to
 * pixels in the coordinates of each pane's parent. A mouse press sets the drag state and the range
 * that later moves are clamped to; a release clears both.
 */
#include "app/ctlSplitterEx.h"

#include "model/mConvert.h"

#include <QMouseEvent>
#include <QResizeEvent>

namespace {

int RoundToInt(double value) {
    return static_cast<int>(mConvert::RoundHalfEven(value));
}

} // namespace

ctlSplitterEx::ctlSplitterEx(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ctlSplitterEx"));
    setMouseTracking(true);
}

// Comparing with the other limit keeps the minimum below the maximum. mouseMoveEvent excludes the
// limits themselves, so the defaults 5 and 98 let a drag reach 6 to 97 percent.
void ctlSplitterEx::setMaxTilePercent(int value) {
    if (value >= 6 && value <= 97 && value > m_MinTilePercent) m_MaxTilePercent = value;
}

void ctlSplitterEx::setMinTilePercent(int value) {
    if (value >= 6 && value <= 97 && value < m_MaxTilePercent) m_MinTilePercent = value;
}

void ctlSplitterEx::setTileMode(qint32 value) {
    m_TileMode = value;
    ArrangePanes();
}

void ctlSplitterEx::AttachObjects(QWidget* oLeft, QWidget* oRight, qint16 MinSize, qint16 tpercent, qint32 tm,
                                  qint32 BarSize, bool InitZOrder) {
    m_First = oLeft;
    m_Second = oRight;
    m_TileMode = tm;
    m_MinSize = MinSize;
    m_BarSize = BarSize;
    // Attaching resets both limits, so a caller that wants its own must set them afterwards.
    m_MinTilePercent = 5;
    m_MaxTilePercent = 98;
    m_SplitPercent = 30;
    m_Initialised = true;
    // The split given here is not held to the drag limits.
    m_SplitPercent = tpercent;
    if (InitZOrder) {
        if (oLeft) oLeft->raise();
        if (oRight) oRight->raise();
    }
    ArrangePanes();
}

void ctlSplitterEx::Refresh() {
    ArrangePanes();
}

// The second pane takes what the first and the bar leave, so rounding opens no gap. Side by side
// at 30 percent, a control 3000 wide at 0 with a bar of 60 gives a first pane of 900 and a second
// from 960, 2040 wide.
ctlSplitterEx::PaneRects ctlSplitterEx::ArrangeRects(const QRect& control, int splitPercent, qint32 tileMode,
                                                     qint32 barSize) {
    PaneRects r;
    if (tileMode == 1) {
        const int firstWidth = RoundToInt(double(splitPercent) * control.width() / 100.0);
        r.First = QRect(control.x(), control.y(), firstWidth, control.height());
        const int left = r.First.x() + r.First.width() + barSize;
        r.Second = QRect(left, control.y(), control.x() + control.width() - left, control.height());
    } else {
        const int firstHeight = RoundToInt(double(splitPercent) * control.height() / 100.0);
        r.First = QRect(control.x(), control.y(), control.width(), firstHeight);
        const int top = r.First.y() + r.First.height() + barSize;
        r.Second = QRect(control.x(), top, control.width(), control.y() + control.height() - top);
    }
    return r;
}

int ctlSplitterEx::SplitForPosition(double pos, double extent) {
    return RoundToInt(100.0 / extent * pos);
}

// For x 10 and width 10 the edges 0.67 and 1.33 both round to 1, giving width 0; rounding the
// width by itself would give 1 and overlap the next rectangle.
QRect ctlSplitterEx::TwipsToPixels(const QRect& twips) {
    const double k = kTwipsPerPixel;
    const int left = RoundToInt(twips.x() / k);
    const int top = RoundToInt(twips.y() / k);
    const int right = RoundToInt((double(twips.x()) + twips.width()) / k);
    const int bottom = RoundToInt((double(twips.y()) + twips.height()) / k);
    return QRect(left, top, right - left, bottom - top);
}

// The pane must not be null. A pane without a parent takes the global position as it is.
QPoint ctlSplitterEx::OriginFor(const QWidget* pane) const {
    const QWidget* container = pane->parentWidget();
    if (container == this) return QPoint(0, 0);
    if (container == parentWidget()) return pos();
    const QPoint global = mapToGlobal(QPoint(0, 0));
    return container ? container->mapFromGlobal(global) : global;
}

void ctlSplitterEx::PlacePane(QWidget* pane, const QRect& twips) {
    if (!pane) return;
    const QPoint origin = OriginFor(pane) * kTwipsPerPixel;
    QRect px = TwipsToPixels(twips.translated(origin));
    // A negative size cannot be set: the pane keeps that size and takes the rest.
    if (px.width() < 0) px.setWidth(pane->width());
    if (px.height() < 0) px.setHeight(pane->height());
    pane->setGeometry(px);
}

void ctlSplitterEx::ArrangePanes() {
    // Listeners are told before the panes move and still see the old geometry. A directly
    // connected slot that calls Refresh would re-enter here without end.
    emit Resize();
    try {
        const QRect control(0, 0, width() * kTwipsPerPixel, height() * kTwipsPerPixel);
        const PaneRects r = ArrangeRects(control, m_SplitPercent, m_TileMode, m_BarSize);
        PlacePane(m_First, r.First);
        PlacePane(m_Second, r.Second);
        if (m_First) m_First->update();
        if (m_Second) m_Second->update();
    } catch (...) {
        // Placing panes holds no data: a pane that cannot be placed keeps its place.
    }
}

void ctlSplitterEx::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_Initialised) ArrangePanes();
    emit Resize();
}

int ctlSplitterEx::FirstPaneSize() const {
    if (!m_First) return 0;
    return (m_TileMode == 1 ? m_First->width() : m_First->height()) * kTwipsPerPixel;
}

double ctlSplitterEx::AxisPosition(const QPointF& local) const {
    return m_TileMode == 1 ? local.x() : local.y();
}

// Both ends are excluded: with a first pane of 60 pixels (900 twips) and a bar of 60 twips, pixel
// 60 misses while 61 to 63 hit.
bool ctlSplitterEx::OverBar(double posTwips) const {
    if (!m_First) return false;
    const int size = FirstPaneSize();
    return size < posTwips && posTwips < double(size) + m_BarSize;
}

void ctlSplitterEx::mousePressEvent(QMouseEvent* event) {
    const double pos = mConvert::RoundHalfEven(AxisPosition(event->position()) * kTwipsPerPixel);
    // A second button pressed during a drag does not end it, wherever the cursor is.
    m_Dragging = OverBar(pos) || m_Dragging;
    // The cursor is held between the panes' outer edges less MinSize; the drag
    // is clamped to that range, along the split axis.
    m_Confined = false;
    if (m_First && m_Second) {
        const QRect first = m_First->geometry().translated(-OriginFor(m_First));
        const QRect second = m_Second->geometry().translated(-OriginFor(m_Second));
        if (m_TileMode == 1) {
            m_ConfineLow = first.x() + m_MinSize;
            m_ConfineHigh = second.x() + second.width() - m_MinSize - 1;
        } else {
            m_ConfineLow = first.y() + m_MinSize;
            m_ConfineHigh = second.y() + second.height() - m_MinSize - 1;
        }
        // Panes too small for twice MinSize leave an empty range, which qBound cannot take; the
        // drag then runs unclamped.
        m_Confined = m_ConfineLow <= m_ConfineHigh;
    }
}

void ctlSplitterEx::mouseMoveEvent(QMouseEvent* event) {
    double px = AxisPosition(event->position());
    if (m_Dragging && m_Confined) px = qBound(m_ConfineLow, px, m_ConfineHigh);
    const double pos = mConvert::RoundHalfEven(px * kTwipsPerPixel);
    if (OverBar(pos) || m_Dragging)
        setCursor(m_TileMode == 1 ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    else
        unsetCursor();
    if (!m_Dragging) return;
    const int extent = (m_TileMode == 1 ? width() : height()) * kTwipsPerPixel;
    if (extent <= 0) return;
    const int split = SplitForPosition(pos, extent);
    // A split outside the limits is ignored, so the bar stays at the last accepted place. Splits
    // are whole percents: at 300 pixels wide, position 100 is 1500 of 4500 twips, rounds to 33 and
    // puts the first pane's edge at 99.
    if (m_MinTilePercent < split && split < m_MaxTilePercent) {
        m_SplitPercent = split;
        ArrangePanes();
    }
}

void ctlSplitterEx::mouseReleaseEvent(QMouseEvent* event) {
    Q_UNUSED(event);
    m_Dragging = false;
    unsetCursor();
    m_Confined = false;
}
