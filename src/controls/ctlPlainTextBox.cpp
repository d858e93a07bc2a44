/*
 * Wraps the standard text box's paste, drag and drop handlers with checks that run first and then
 * hand over to the base class. Pastes need data with a format; drags are put to the optional
 * filter at entering, moving and dropping alike. After a move that contained a whole drag, the box
 * is given the release it missed.
 */
#include "controls/ctlPlainTextBox.h"

#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>

ctlPlainTextBox::ctlPlainTextBox(QWidget* parent) : QPlainTextEdit(parent) {}

bool ctlPlainTextBox::HoldsData(const QMimeData* source) {
    return source && !source->formats().isEmpty();
}

bool ctlPlainTextBox::canInsertFromMimeData(const QMimeData* source) const {
    return HoldsData(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void ctlPlainTextBox::insertFromMimeData(const QMimeData* source) {
    if (HoldsData(source)) QPlainTextEdit::insertFromMimeData(source);
}

void ctlPlainTextBox::mouseMoveEvent(QMouseEvent* event) {
    // Read before the base call, which may run a whole drag and return only after the drop.
    const bool held = event->buttons().testFlag(Qt::LeftButton);
    QPlainTextEdit::mouseMoveEvent(event);
    // The button let go inside the move: a drag the move started has ended
    // at its drop, which took the release.
    if (!held || QGuiApplication::mouseButtons().testFlag(Qt::LeftButton)) return;
    // Goes straight to the base handler, with the left button as the one released and none still
    // held.
    QMouseEvent release(QEvent::MouseButtonRelease, event->position(), event->scenePosition(),
                        event->globalPosition(), Qt::LeftButton, Qt::NoButton, event->modifiers());
    QPlainTextEdit::mouseReleaseEvent(&release);
}

// Without a filter, or for data without text, nothing is refused here and the base class decides.
bool ctlPlainTextBox::RefusesDrop(const QMimeData* source) const {
    return m_DropFilter && source && source->hasText() && !m_DropFilter(source->text());
}

void ctlPlainTextBox::dragEnterEvent(QDragEnterEvent* event) {
    if (RefusesDrop(event->mimeData())) {
        event->ignore();
        return;
    }
    QPlainTextEdit::dragEnterEvent(event);
}

void ctlPlainTextBox::dragMoveEvent(QDragMoveEvent* event) {
    // Asked again on each move, because the base handler could otherwise accept a drag refused on
    // entering.
    if (RefusesDrop(event->mimeData())) {
        event->ignore();
        return;
    }
    QPlainTextEdit::dragMoveEvent(event);
}

void ctlPlainTextBox::dropEvent(QDropEvent* event) {
    if (RefusesDrop(event->mimeData())) {
        event->ignore();
        return;
    }
    QPlainTextEdit::dropEvent(event);
}
