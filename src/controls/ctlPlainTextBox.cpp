#include "controls/ctlPlainTextBox.h"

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
    const bool held = event->buttons().testFlag(Qt::LeftButton);
    QPlainTextEdit::mouseMoveEvent(event);
    // The button let go inside the move: a drag the move started has ended
    // at its drop, which took the release.
    if (!held || QGuiApplication::mouseButtons().testFlag(Qt::LeftButton)) return;
    QMouseEvent release(QEvent::MouseButtonRelease, event->position(), event->scenePosition(),
                        event->globalPosition(), Qt::LeftButton, Qt::NoButton, event->modifiers());
    QPlainTextEdit::mouseReleaseEvent(&release);
}
