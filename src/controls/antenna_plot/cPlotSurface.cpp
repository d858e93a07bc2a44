/*
 * Keeps the plot in an off-screen image the size of the frame's inside: drawing goes to the image,
 * and paintEvent only copies it inside the border. Resizing replaces the image but carries the old
 * drawing over. Mouse events leave as signals in the same pixel coordinates as the image.
 */
#include "controls/antenna_plot/cPlotSurface.h"

#include <QMouseEvent>
#include <QPainter>

cPlotSurface::cPlotSurface(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setMouseTracking(true);
    m_Image = QImage(1, 1, QImage::Format_RGB32);
    Clear();
}

void cPlotSurface::Clear() {
    m_Image.fill(m_Background);
    update();
}

void cPlotSurface::setBackground(const QColor& colour) {
    // Neither recolours the image nor asks for a repaint: the colour shows from the next Clear, or
    // on the area a growing FitImage adds.
    m_Background = colour;
}

void cPlotSurface::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), m_Image);
}

void cPlotSurface::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    FitImage();
}

void cPlotSurface::FitImage() {
    // A frame squeezed to nothing still gets one pixel, so the image is never null and can be
    // painted on.
    const QSize inner = contentsRect().size().expandedTo(QSize(1, 1));
    if (inner == m_Image.size()) return;
    QImage resized(inner, QImage::Format_RGB32);
    resized.fill(m_Background);
    // The old drawing stays unscaled at the top left; a smaller size crops it for good. The
    // temporary painter ends with this statement, before the image is handed over.
    QPainter(&resized).drawImage(0, 0, m_Image);
    m_Image = resized;
}

QPointF cPlotSurface::Inner(QPointF position) const {
    return position - QPointF(contentsRect().topLeft());
}

void cPlotSurface::mousePressEvent(QMouseEvent* event) {
    emit Pressed(event->button(), Inner(event->position()), event->globalPosition().toPoint());
}

void cPlotSurface::mouseMoveEvent(QMouseEvent* event) {
    emit Moved(event->buttons(), event->modifiers(), Inner(event->position()));
}

void cPlotSurface::mouseDoubleClickEvent(QMouseEvent* event) {
    Q_UNUSED(event);
    emit DoubleClicked();
}
