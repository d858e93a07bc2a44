#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

// Splits an area between two pane widgets, side by side or one above the
// other, with a bar between them that the user drags.
//
// The control lies behind its panes: the panes are its siblings in the same
// parent (or its own children) and it places them over its own rectangle,
// leaving the bar where its own surface shows. Positions, sizes and the bar
// size are in the container's units, twips (15 twips = 1 pixel); MinSize is in
// pixels.
class ctlSplitterEx : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTwipsPerPixel = 15;

    // The two panes' rectangles in container units.
    struct PaneRects {
        QRect First;
        QRect Second;
    };

    explicit ctlSplitterEx(QWidget* parent = nullptr);

    QWidget* hWnd() const { return const_cast<ctlSplitterEx*>(this); }
    // Accepted only for 6 <= value <= 97 below the maximum (above the minimum);
    // otherwise ignored. Nothing is re-arranged.
    void setMaxTilePercent(int value);
    void setMinTilePercent(int value);
    // 1 side by side (first pane left), any other value stacked (first pane on top).
    void setTileMode(qint32 value);

    void AttachObjects(QWidget* oLeft, QWidget* oRight, qint16 MinSize, qint16 tpercent, qint32 tm,
                       qint32 BarSize, bool InitZOrder);
    // Arranges the panes.
    void Refresh();

    int MinTilePercent() const { return m_MinTilePercent; }
    int MaxTilePercent() const { return m_MaxTilePercent; }
    int SplitPercent() const { return m_SplitPercent; }
    qint32 TileMode() const { return m_TileMode; }
    bool Dragging() const { return m_Dragging; }

    // The panes' rectangles for a control rectangle, split and bar size, all
    // lengths in the same units (container units). Sizes may come out negative
    // when the bar does not fit.
    static PaneRects ArrangeRects(const QRect& control, int splitPercent, qint32 tileMode, qint32 barSize);
    // The split in percent for a mouse position along the split axis, both in
    // the same units: round(100 / extent * pos), halves to even.
    static int SplitForPosition(double pos, double extent);
    // A rectangle in twips as pixels, each edge rounded on its own so that
    // rectangles sharing an edge in twips share it in pixels.
    static QRect TwipsToPixels(const QRect& twips);

signals:
    void Resize();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ArrangePanes();
    void PlacePane(QWidget* pane, const QRect& twips);
    // The control's top-left corner in the coordinates of the pane's parent.
    QPoint OriginFor(const QWidget* pane) const;
    // The first pane's extent across the bar, in twips.
    int FirstPaneSize() const;
    // The mouse position along the split axis, in pixels from the control's edge.
    double AxisPosition(const QPointF& local) const;
    bool OverBar(double posTwips) const;

    QPointer<QWidget> m_First;
    QPointer<QWidget> m_Second;
    bool m_Initialised = false;
    qint32 m_SplitPercent = 30;
    qint32 m_TileMode = 0;
    qint16 m_MinSize = 0;
    bool m_Dragging = false;
    qint32 m_MinTilePercent = 5;
    qint32 m_MaxTilePercent = 98;
    qint32 m_BarSize = 0;
    // The range the cursor is held in along the split axis, pixels from the
    // control's edge, while a mouse button is down.
    bool m_Confined = false;
    double m_ConfineLow = 0;
    double m_ConfineHigh = 0;
};
