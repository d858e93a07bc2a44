/*
 * Turns what the user does on the plot into changes of scale, display and data, through a popup
 * menu, the wheel, the pointer and keys in the loss list. BuildMenu must run first, because the
 * press and wheel handlers read the check marks of the scale items to learn which scale is set.
 * Menu and wheel meet in ScaleCommand, which sets the scale fields and redraws; the pointer
 * read-out uses those fields to place its marker. The read-out is painted into the plot's own
 * image, so a clipboard copy contains it.
 */
#include "controls/antenna_plot/AntennaPlot.h"

#include "controls/antenna_plot/cPlotSurface.h"
#include "model/mCommandGuard.h"
#include "model/mConvert.h"
#include "model/mCoordinates.h"
#include "model/mMaths.h"
#include "platform/AppError.h"

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>

#include <cmath>

namespace {

// The major loss steps of the fixed scale items 1 to 8.
constexpr double kScaleSteps[] = {0.1, 0.3, 0.5, 1, 3, 5, 10, 30};
// Equals the number of entries in kScaleSteps, where item n uses entry n - 1. Both must change
// together, or ScaleCommand reads past the array.
constexpr int kLastScaleItem = 8;

// Buttons held together add up: left with middle gives 5.
qint16 ButtonBits(Qt::MouseButtons buttons) {
    return qint16((buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
                  (buttons & Qt::MiddleButton ? 4 : 0));
}

// Ctrl with Alt gives 6; keys other than these three add nothing.
qint16 ShiftBits(Qt::KeyboardModifiers modifiers) {
    return qint16((modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
                  (modifiers & Qt::AltModifier ? 4 : 0));
}

} // namespace

void AntennaPlot::BuildMenu() {
    mnuPopup = new QMenu(QStringLiteral("popup"), this);
    QMenu* mnuCopy = mnuPopup->addMenu(QStringLiteral("&Copy"));
    for (const QString& caption : {QStringLiteral("&plot with cursor"), QStringLiteral("&plot only")}) {
        // Taken before the item is appended, so it is the item's own position: 0 copies the image
        // as it stands, 1 redraws it first.
        const int index = int(mnuCopyPlot.size());
        QAction* item = mnuCopy->addAction(caption);
        connect(item, &QAction::triggered, this, [this, index] {
            if (index > 0) PlotElements();
            SendToClipboard();
        });
        mnuCopyPlot << item;
    }
    mnuReset = mnuPopup->addAction(QStringLiteral("&Reset"));
    connect(mnuReset, &QAction::triggered, this, [this] {
        mCommandGuard::Run(QStringLiteral("Antenna pattern: Reset"), [this] { ResetPlot(); });
    });
    mnuLoad = mnuPopup->addAction(QStringLiteral("&Load..."));
    connect(mnuLoad, &QAction::triggered, this, [this] {
        mCommandGuard::Run(QStringLiteral("Antenna pattern: Load"), [this] { LoadCommand(); });
    });
    mnuInterpolate = mnuPopup->addAction(QStringLiteral("&Interpolate"));
    mnuInterpolate->setCheckable(true);
    connect(mnuInterpolate, &QAction::triggered, this, [this](bool checked) {
        m_Interpolate = checked;
        PlotElements();
    });
    QMenu* mnuScale_ = mnuPopup->addMenu(QStringLiteral("&Scale"));
    QStringList captions{QStringLiteral("&autoscale")};
    // The C locale writes 0.1 with a point whatever the system's language is.
    for (const double step : kScaleSteps)
        captions << QLocale::c().toString(step) + QStringLiteral(" dB");
    for (const QString& caption : std::as_const(captions)) {
        const int index = int(mnuScale.size());
        QAction* item = mnuScale_->addAction(caption);
        item->setCheckable(true);
        // setChecked does not send triggered, so ScaleCommand can move the check mark without
        // starting itself again.
        connect(item, &QAction::triggered, this, [this, index] {
            mCommandGuard::Run(QStringLiteral("Antenna pattern: Scale"),
                               [this, index] { ScaleCommand(index); });
        });
        mnuScale << item;
    }

    // picPlot has to exist before the menu is built, since the connections bind to that one
    // object.
    connect(picPlot, &cPlotSurface::Pressed, this, &AntennaPlot::OnPlotPressed);
    connect(picPlot, &cPlotSurface::Moved, this, &AntennaPlot::OnPlotMoved);
    connect(picPlot, &cPlotSurface::DoubleClicked, this, &AntennaPlot::PlotElements);
}

void AntennaPlot::SendToClipboard() {
    QGuiApplication::clipboard()->setImage(picPlot->Image());
}

// Item 0 leaves the scale to AutoScale; a fixed item derives everything from its major step. Item
// 4 gives a major step of 1 dB, a minor step of 1/3 dB and a maximum loss of 3 dB. An index beyond
// the table keeps the present major step and derives the rest from it.
void AntennaPlot::ScaleCommand(int index) {
    for (QAction* item : std::as_const(mnuScale))
        item->setChecked(false);
    // value() gives null for an index outside the list, and then no item is checked. Choosing a
    // checked item toggles it off first, so it has to be checked again here.
    if (QAction* item = mnuScale.value(index)) item->setChecked(true);
    if (index <= 0) {
        AutoScale();
    } else {
        if (index <= kLastScaleItem) m_LossMajorScaleStep = kScaleSteps[index - 1];
        m_LossMinorScaleStep = m_LossMajorScaleStep / 3;
        m_MaximumLoss = 3 * m_LossMajorScaleStep;
        m_LossRange = m_MaximumLoss - m_MinimumLoss;
    }
    PlotElements();
}

void AntennaPlot::OnMouseWheel(qint32 Delta) {
    // One past the last item stands for "none checked". With 9 items, either wheel direction then
    // leads to item 8.
    int index = int(mnuScale.size());
    for (int i = 0; i < mnuScale.size(); ++i) {
        if (mnuScale.at(i)->isChecked()) {
            index = i;
            break;
        }
    }
    // A positive delta takes the next larger step, zero or a negative one the next smaller. The
    // lower bound is 1, so the wheel leaves autoscale but does not return to it: from item 0 both
    // directions lead to 0.1 dB.
    index = Delta <= 0 ? std::max(index - 1, 1) : std::min(index + 1, kLastScaleItem);
    ScaleCommand(index);
}

// Unless autoscale is checked, moves the check mark to the item that fits the current scale before
// the menu opens. The first step not below m_LossMajorScaleStep wins: 0.7 dB marks item 4 (1 dB),
// anything above 10 dB the last item. Only the mark moves, not the scale.
void AntennaPlot::OnPlotPressed(Qt::MouseButton button, QPointF inner, QPoint global) {
    Q_UNUSED(inner);
    if (button != Qt::RightButton) return;
    if (!mnuScale.at(0)->isChecked()) {
        const double s = m_LossMajorScaleStep;
        int index = kLastScaleItem;
        for (int i = 1; i < kLastScaleItem; ++i) {
            if (s <= kScaleSteps[i - 1]) {
                index = i;
                break;
            }
        }
        for (QAction* item : std::as_const(mnuScale))
            item->setChecked(false);
        mnuScale.at(index)->setChecked(true);
    }
    mnuPopup->popup(global);
}

void AntennaPlot::LoadCommand() {
    const QString filename =
        QFileDialog::getOpenFileName(this, QStringLiteral("Specify an antenna pattern file"), QString(),
                                     QStringLiteral("Antenna pattern file (*.dia *.plt *.txt);;All (*.*)"));
    // The name is empty when the dialog was cancelled; the present pattern then stays.
    if (filename.isEmpty()) return;
    ImportPlanetAntenna(filename);
}

// The signal at the end goes out even when no read-out is drawn. Only a disabled control, a
// pattern of fewer than 2 points or a pointer exactly on the centre suppress it.
void AntennaPlot::OnPlotMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPointF inner) {
    if (!m_Enabled || m_Pattern.NumberElements() < 2) return;
    const double X = inner.x();
    const double Y = inner.y();
    const double dx = X - m_PlotCentreX;
    const double dy = Y - m_PlotCentreY;
    // The centre itself has no direction: nothing to show or report there.
    if (dx == 0 && dy == 0) return;
    double angle = 0;
    double loss = cAntennaPattern::NoValue;
    try {
        const double screen = mCoordinates::RadToDeg(mMaths::Atan2(dy, -dx));
        if (m_Plane == 1) {
            angle = screen + 180;
        } else {
            // The vertical plane counts from -180 to 180 with the sign turned. In the half view a
            // pointer behind the visible half is held at -90 or 90, which the hidden test below
            // then keeps out of the read-out.
            angle = -mMaths::NormaliseAngle180(screen + 90);
            if (m_ShowHalfVertical) angle = mMaths::Min(mMaths::Max(angle, -90), 90);
        }
        // The pattern is looked up relative to its direction. The reference takes the angle
        // itself, because its points were stored with the direction already applied.
        loss = GetLoss(angle - m_Direction);
        const double reference = GetReferenceLoss(angle);
        const bool hidden = m_Plane == 0 && (m_ShowHalfVertical ? (angle <= -90 || angle >= 90)
                                                                : (angle <= -180 || angle >= 180));
        if (loss > cAntennaPattern::NoValue && !hidden) {
            const QString angleText = mConvert::FormatNumber(angle, angle >= 0 ? QStringLiteral("+000 °")
                                                                               : QStringLiteral("000 °"));
            QString f = QStringLiteral("0");
            if (m_LossDecimalPlaces > 0) f += u'.' + QString(qMin(m_LossDecimalPlaces, 15), u'0');
            const double shown = m_ShowGain ? -loss : loss;
            const double shownReference = m_ShowGain ? -reference : reference;
            const QString format = shown >= 0 ? u'+' + f : f;
            const QString lossText = mConvert::FormatNumber(shown, format, true) + QStringLiteral(" dB");
            QImage& image = picPlot->Image();
            QPainter painter(&image);
            painter.setFont(PlotFont());
            painter.setPen(Qt::black);
            if (m_ShowCursor) {
                const double W = image.width();
                const double H = image.height();
                QString text = lossText;
                double right = 0.925 * W;
                // Tests the raw value: turned into a gain, a missing reference would be 9999 and
                // pass as a real one.
                if (reference > cAntennaPattern::NoValue) {
                    text += QStringLiteral(" (") + mConvert::FormatNumber(shownReference, format, true) +
                            QStringLiteral(" dB)");
                    right = 0.975 * W;
                }
                // The text ends at 97.5 % of the height. With H = 400 and a font height of 20, top
                // is 370 and the white strip starts there instead of at 374.
                const double top = 0.975 * H - painter.fontMetrics().height();
                // The strip also takes a text taller than itself, so no old read-out stays.
                painter.fillRect(QRectF(0, std::min(0.925 * H + 4, top), W, H), Qt::white);
                painter.drawText(QRectF(0.075 * W, top, W, H),
                                 Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, angleText);
                painter.drawText(QRectF(0, top, right, H), Qt::AlignRight | Qt::AlignTop | Qt::TextDontClip,
                                 text);
                m_ReadoutAngle = angleText;
                m_ReadoutLoss = text;

                const double d = std::hypot(dx, dy);
                // The maximum loss lies at the centre and smaller losses further out. With a
                // maximum and range of 30 dB, a loss of 10 dB gives 20 / 30, two thirds of the
                // radius; losses above the maximum are held at the centre.
                const double r = (m_MaximumLoss - mMaths::Min(loss, m_MaximumLoss)) /
                                 mMaths::Min(m_MaximumLoss, m_LossRange) * m_PlotRadius;
                const QPointF marker(m_PlotCentreX + r * dx / d, m_PlotCentreY + r * dy / d);
                // Inverting twice restores the picture: the old marker goes, the new one comes.
                painter.setCompositionMode(QPainter::RasterOp_NotDestination);
                painter.setPen(QPen(Qt::black, 2));
                // A stored position that rounds to 0, 0 counts as no marker, so there is nothing
                // to invert away.
                if (std::lround(m_CursorX) != 0 || std::lround(m_CursorY) != 0)
                    painter.drawEllipse(QPointF(m_CursorX, m_CursorY), 3, 3);
                if (std::isfinite(marker.x()) && std::isfinite(marker.y())) {
                    painter.drawEllipse(marker, 3, 3);
                    m_CursorX = marker.x();
                    m_CursorY = marker.y();
                }
            }
            picPlot->update();
        }
    } catch (const AppError&) {
    }
    // An AppError above ends only the read-out. The signal then carries the angle and loss reached
    // so far, with NoValue if no loss was found.
    emit MouseMove(ButtonBits(buttons), ShiftBits(modifiers), float(X), float(Y), angle, loss);
}

bool AntennaPlot::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtLoss && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // An exact comparison, so Ctrl together with Shift or Alt does nothing here.
        if (key->modifiers() == Qt::ControlModifier) {
            if (key->key() == Qt::Key_A) txtLoss->selectAll();
            if (key->key() == Qt::Key_F) InvertElements();
            if (key->key() == Qt::Key_N) NormaliseElements();
        }
    }
    // Mouse events of a text edit arrive at its viewport, not at the edit itself, hence the second
    // watched object.
    if (watched == txtLoss->viewport() && event->type() == QEvent::MouseButtonDblClick) UpdateEditList();
    // The base filter stops nothing, so the edit still handles each of these events itself.
    return QWidget::eventFilter(watched, event);
}
