#pragma once

#include "editor/mFormNumbers.h"
#include "model/cBCStation.h"
#include "model/mConvert.h"
#include "model/mCoordinates.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

// The colours, marks and small texts that the record form's files share.
namespace mFormPaint {

using mCoordinates::kEarthRadius;

inline const QColor kRed(255, 0, 0);
inline const QColor kBlue(0, 0, 255);
inline const QColor kGreen(0, 255, 0);
inline const QColor kOrange(255, 128, 64);

// A greyed box keeps what was typed, but the record keeps it only in the FM band.
inline constexpr const char* kNotWrittenOutsideFm =
    "Not written: the record keeps this value only in the FM band (87.5 to 108 MHz)";

inline QColor ButtonFace() {
    return QApplication::palette().color(QPalette::Button);
}

inline void SetBase(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
}

inline void SetTextColour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Text, colour);
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

inline void SetBold(QWidget* w, bool bold) {
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

// The box shows `text` with its undo history kept, so that undo goes back
// to what was typed, and past it. The text reads as the one it replaces:
// no change signal goes out.
inline void ReplaceKeepingUndo(QLineEdit* box, const QString& text) {
    if (box->text() == text) return;
    const QSignalBlocker block(box);
    const bool modified = box->isModified();
    const int cursor = box->cursorPosition();
    box->selectAll();
    box->insert(text);
    box->setCursorPosition(std::min(cursor, int(text.size())));
    box->setModified(modified);
}

// The box shows `text` for the value it took from the user's edit: the
// rewrite takes the place of the user's last edit in the box's undo history,
// so that one undo goes back to the text before that edit.
inline void ShowTaken(QLineEdit* box, const QString& text) {
    if (box->text() == text) return;
    const QSignalBlocker block(box);
    if (box->isUndoAvailable()) {
        const bool modified = box->isModified();
        box->undo();
        box->setModified(modified);
        if (box->text() == text) return;
    }
    ReplaceKeepingUndo(box, text);
}

// The two styles of a range-tested box.
inline void PaintNormal(QLineEdit* box) {
    SetBase(box, Qt::white);
    SetTextColour(box, kBlue);
    SetBold(box, true);
    box->setToolTip(QString());
}

inline void PaintError(QLineEdit* box, const QString& tooltip) {
    SetBase(box, kRed);
    SetTextColour(box, Qt::white);
    SetBold(box, true);
    box->setToolTip(tooltip);
}

// The text colours a box has ordinarily, in each of its states: those of
// its parent (the application's where it has none).
inline void RestoreTextColour(QWidget* w) {
    const QPalette ordinary = w->parentWidget() ? w->parentWidget()->palette() : QApplication::palette(w);
    QPalette p = w->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
            p.setColor(group, role, ordinary.color(group, role));
    w->setPalette(p);
}

// A box refused by a check of what the record can hold: red, with white
// text in a number box, and the reason as its tooltip. The refusal is kept
// in the box's property "Refusal" until ClearRefusal.
inline void PaintRefused(QWidget* w, const QString& reason, bool number) {
    SetBase(w, kRed);
    if (number) SetTextColour(w, Qt::white);
    w->setToolTip(reason);
    w->setProperty("Refusal", reason);
}

inline bool IsRefused(const QWidget* w) {
    return w->property("Refusal").isValid();
}

// A refused box takes the form's ordinary colours again (white, or button
// face while disabled; the ordinary text colours) and its own tooltip
// (the property "OwnToolTip"), unless another tooltip replaced the reason.
inline void ClearRefusal(QWidget* w) {
    if (!IsRefused(w)) return;
    const QString reason = w->property("Refusal").toString();
    w->setProperty("Refusal", QVariant());
    SetBase(w, w->isEnabled() ? QColor(Qt::white) : ButtonFace());
    if (w->palette().color(QPalette::Text) == QColor(Qt::white)) RestoreTextColour(w);
    if (w->toolTip() == reason) w->setToolTip(w->property("OwnToolTip").toString());
}

inline QString RangeTooltip(double minimum, double maximum) {
    return QStringLiteral("Enter a value between ") + mConvert::GeneralNumber(minimum) +
           QStringLiteral(" and ") + mConvert::GeneralNumber(maximum);
}

inline QString PowerSumText(double h, double v) {
    return mFormNumbers::Format(10 * std::log10(std::pow(10, h / 10) + std::pow(10, v / 10)), u"0.0");
}

inline void SetTriState(QCheckBox* box, int value) {
    box->setCheckState(value == 0 ? Qt::Unchecked : value == 1 ? Qt::Checked : Qt::PartiallyChecked);
}

// A number box's text for a value known when above `unsetBelow`.
inline QString KnownNumber(double value, const char16_t* pattern) {
    return value > UnsetValue ? mFormNumbers::Format(value, pattern) : QString();
}

// A multi-line box keeps the record's CR LF line breaks.
inline QString MemoText(const QPlainTextEdit* box) {
    QString text = box->toPlainText();
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

// A country code that the ITU country table has no name for is written in
// italics; the box's colours stay those it shows (a coordination state).
inline void PaintCountryCode(QLineEdit* box, bool unnamed) {
    if (box->font().italic() == unnamed) return;
    QFont font = box->font();
    font.setItalic(unnamed);
    box->setFont(font);
}

inline void SetMark(QWidget* w, bool edited) {
    const QString mark = edited ? QStringLiteral("True") : QStringLiteral("False");
    if (w->property("Tag").toString() != mark) w->setProperty("Tag", mark);
}

} // namespace mFormPaint
