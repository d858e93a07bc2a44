#pragma once

#include <QFrame>
#include <QImage>

// The drawing surface of the antenna plot: a sunken frame that keeps what is
// drawn on its image and repaints itself from it. Positions are inner pixels
// (the frame border left out), y growing downwards.
class cPlotSurface : public QFrame {
    Q_OBJECT

public:
    explicit cPlotSurface(QWidget* parent = nullptr);

    QImage& Image() { return m_Image; }
    const QImage& Image() const { return m_Image; }
    int InnerWidth() const { return m_Image.width(); }
    int InnerHeight() const { return m_Image.height(); }
    // Fills the image with the background colour.
    void Clear();
    void setBackground(const QColor& colour);
    // Gives the image the inner size of the frame's current geometry.
    void FitImage();

signals:
    void Pressed(Qt::MouseButton button, QPointF inner, QPoint global);
    void Moved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPointF inner);
    void DoubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPointF Inner(QPointF position) const;

    QImage m_Image;
    QColor m_Background = Qt::white;
};
