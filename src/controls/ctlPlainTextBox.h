#pragma once

#include <QPlainTextEdit>

class QMimeData;

// A multi-line text box that takes a paste or a drop only from data that
// holds something. With nothing on the clipboard the system may hand over
// data without a single format; Qt 6.4's own insertion reads the first
// format of it unchecked and ends the program. Such a paste does nothing.
//
// A drag of its text that ends while the box still thinks the button is
// down (the drop took the release) leaves the box as a release would: Qt
// 6.4's box otherwise keeps its scroll timer, whose moves start a drag anew
// at every tick, and no click reaches another control.
class ctlPlainTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ctlPlainTextBox(QWidget* parent = nullptr);

    // True for data that exists and has at least one format.
    static bool HoldsData(const QMimeData* source);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};
