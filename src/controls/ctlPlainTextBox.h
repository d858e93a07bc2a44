#pragma once

#include <QPlainTextEdit>

#include <functional>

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
//
// A box given a drop filter refuses a dragged text the filter refuses: the
// drag then ends without a drop, and its source keeps the text.
class ctlPlainTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ctlPlainTextBox(QWidget* parent = nullptr);

    // True for data that exists and has at least one format.
    static bool HoldsData(const QMimeData* source);
    // The texts a drop may bring; null (the default) takes any.
    void setDropFilter(std::function<bool(const QString&)> accepts) { m_DropFilter = std::move(accepts); }

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // A drop of this data is refused by the filter.
    bool RefusesDrop(const QMimeData* source) const;
    std::function<bool(const QString&)> m_DropFilter;
};
