#include "controls/ctlPlainTextBox.h"

#include <QMimeData>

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
