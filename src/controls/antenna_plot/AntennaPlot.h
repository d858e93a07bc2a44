#pragma once

#include "controls/antenna_plot/CHookMouseWheel.h"
#include "controls/antenna_plot/cAntennaPattern.h"

#include <QColor>
#include <QPainterPath>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class QAction;
class QMenu;
class QPainter;
class QPlainTextEdit;
class cPlotSurface;

// The antenna pattern control: one horizontal or vertical radiation pattern
// shown as a polar plot and as the edit list, one "angle TAB loss" line a
// point. Every change of the edit list is filtered, parsed back into the
// points, sorted and drawn, and raises LossChanged.
// The plot keeps what is drawn on its picture: the scale of loss rings and
// angle spokes, the title, a stored reference in green with the RMS of the
// comparison, the trace, and the cursor read-out of the pointer. Its popup
// menu (right button) copies, resets, loads, interpolates and sets the loss
// scale; the mouse wheel steps through the fixed scales.
class AntennaPlot : public QWidget {
    Q_OBJECT

public:
    explicit AntennaPlot(QWidget* parent = nullptr);
    ~AntennaPlot() override;

    QString Title() const { return m_Title; }
    void setTitle(const QString& value);
    QString EditListTooltip() const { return m_EditListTooltip; }
    void setEditListTooltip(const QString& value);
    QString PlotTooltip() const { return m_PlotTooltip; }
    void setPlotTooltip(const QString& value);
    // 1 horizontal, 0 vertical.
    qint32 Plane() const { return m_Plane; }
    void setPlane(qint32 value);
    double MaximumLoss() const { return m_MaximumLoss; }
    void setMaximumLoss(double value);
    double MinimumLoss() const { return m_MinimumLoss; }
    void setMinimumLoss(double value);
    qint32 LossDecimalPlaces() const { return m_LossDecimalPlaces; }
    void setLossDecimalPlaces(qint32 value);
    // No value: red for the horizontal plane, blue for the vertical.
    std::optional<QColor> LineColour() const { return m_LineColour; }
    void setLineColour(std::optional<QColor> value);
    // The loss steps keep their value when set to 0 or less.
    double LossMajorScaleStep() const { return m_LossMajorScaleStep; }
    void setLossMajorScaleStep(double value);
    double LossMinorScaleStep() const { return m_LossMinorScaleStep; }
    void setLossMinorScaleStep(double value);
    double AngleMajorScaleStep() const { return m_AngleMajorScaleStep; }
    void setAngleMajorScaleStep(double value);
    double AngleMinorScaleStep() const { return m_AngleMinorScaleStep; }
    void setAngleMinorScaleStep(double value);
    bool ShowEditList() const { return m_ShowEditList; }
    void setShowEditList(bool value);
    bool ShowUnits() const { return m_ShowUnits; }
    void setShowUnits(bool value);
    bool ShowCursor() const { return m_ShowCursor; }
    void setShowCursor(bool value);
    bool Interpolate() const { return m_Interpolate; }
    void setInterpolate(bool value);
    // The edit list and the plot take edits and input only while enabled.
    // Disabled, directly or through a disabled parent, both take BackColor.
    bool Enabled() const { return m_Enabled; }
    void setEnabled(bool value);
    QColor BackColor() const { return m_BackColor; }
    void setBackColor(const QColor& value);
    bool ShowGain() const { return m_ShowGain; }
    void setShowGain(bool value);
    double Direction() const { return m_Direction; }
    void setDirection(double value);
    bool ShowHalfVertical() const { return m_ShowHalfVertical; }
    void setShowHalfVertical(bool value);
    // The edit list with "|" between the lines.
    QString Text() const;
    void setText(const QString& value);

    // The losses at 0, 10, ..., 350 degrees as "[l0;l10;...]"; empty without a pattern.
    QString value(const QString& Separator = QStringLiteral(";")) const;
    void DrawScale();
    void ClearElements();
    void Cls();
    void AddElement(double Angle, double Loss, bool UpdateEditList = false);
    void PlotElements();
    double GetLoss(double Angle) const { return m_Pattern.GetLoss(Angle, m_Interpolate); }
    // Replaces the pattern by an SPH, SPV or CSV file (by extension). False,
    // with the reason in problem, when the file could not be read or its read
    // stopped early; the points read before stay, unsorted and not drawn.
    bool LoadFile(const QString& filename, QString* problem = nullptr);
    // Replaces the pattern by the section of a keyword file that belongs to
    // the plane. True when that section's count is above 0 and the read ran
    // to its end; the title becomes the file name without its extension.
    bool ImportPlanetAntenna(const QString& filename, QString* problem = nullptr);
    // Writes the pattern as SPH, SPV or CSV (by extension) through a save
    // file; false, with the reason, when it could not be written.
    bool SaveFile(const QString& filename, QString* problem = nullptr);
    void AutoScale();
    void OrderElements() { m_Pattern.OrderElements(); }
    void UpdateEditList();
    void StorePlot();
    void ResetPlot();
    // While held, the plot surface is not drawn: when the hold ends, the
    // control draws once what its last drawing would have left (the scale
    // and trace, the scale alone, or the cleared surface of a disabled
    // control). A host that sets many properties in a row holds it.
    void HoldDrawing(bool hold);
    qint32 NumberElements() const { return m_Pattern.NumberElements(); }
    void NormaliseElements();
    void InvertElements();

    // Replaces the pattern by the ITU-R F.699-7 envelope of an antenna, one
    // point a degree, turned to Azimuth (an unset azimuth of -9999 turns
    // nothing) and titled "F.699-7". Arguments outside the envelope's range
    // leave the plot empty. A gain below the first side-lobe gain gives no
    // pattern: false, with the reason in problem.
    bool PlotF699(double Gain, double BeamWidth, double Frequency, double Azimuth,
                  QString* problem = nullptr);
    // The plot's picture on the clipboard.
    void SendToClipboard();
    // The reference loss at a drawing angle, compared modulo 360; -9999
    // where the reference gives none.
    double GetReferenceLoss(double Angle) const;
    // The comparison of the last redraw with a reference: no RMS when no
    // degree had both values.
    std::optional<double> ReferenceRMS() const { return m_ReferenceRMS; }
    bool ReferencePassed() const { return m_ReferencePassed; }
    // The trace of the pattern as drawn: per-degree steps where the loss
    // changes, one arc where it stays.
    QPainterPath PatternTrace() const;

    const cAntennaPattern& Pattern() const { return m_Pattern; }
    QPlainTextEdit* EditList() const { return txtLoss; }
    QWidget* PlotSurface() const;
    const QImage& PlotImage() const;
    double PlotCentreX() const { return m_PlotCentreX; }
    double PlotCentreY() const { return m_PlotCentreY; }
    double PlotRadius() const { return m_PlotRadius; }
    double LossRange() const { return m_LossRange; }
    // The texts of the last cursor read-out.
    QString ReadoutAngleText() const { return m_ReadoutAngle; }
    QString ReadoutLossText() const { return m_ReadoutLoss; }
    QMenu* PopupMenu() const { return mnuPopup; }
    // The scale items: 0 automatic, 1 to 8 the fixed steps 0.1 to 30 dB.
    QAction* ScaleAction(int index) const { return mnuScale.value(index); }
    QAction* CopyPlotAction(int index) const { return mnuCopyPlot.value(index); }
    QAction* InterpolateAction() const { return mnuInterpolate; }
    CHookMouseWheel* MouseWheelHook() const { return m_MouseWheel; }

    // The stored properties, one entry a property under its name; values
    // equal to their default are left out, BackColor is always written.
    QVariantMap WriteProperties() const;
    // Applies stored properties in their order; a missing key gives the
    // default, a missing BackColor keeps the current one.
    void ReadProperties(const QVariantMap& bag);

signals:
    void LossChanged();
    void MouseMove(qint16 Button, qint16 Shift, float X, float Y, double Angle, double Loss);
    // A property write that a container keeps.
    void PropertyChanged(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenu();
    void ApplyEnabledLook();
    QFont PlotFont() const;
    void ArrangeGeometry();
    void DrawTitle();
    void PlotReference(double Tolerance);
    QPainterPath Trace(const QList<cAntennaPattern::Point>& points) const;
    QPointF PlotPoint(double Angle, double Radius) const;
    double TraceRadius(double Loss) const;
    void OnPlotPressed(Qt::MouseButton button, QPointF inner, QPoint global);
    void OnPlotMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPointF inner);
    void OnMouseWheel(qint32 Delta);
    void ScaleCommand(int index);
    void LoadCommand();
    void OnEditListChanged();
    // Writes the edit list; the same text again changes nothing.
    void WriteEditList(const QString& text);
    void ArrangeControls();
    void ResetCursor();
    void ApplyLoaded(const QString& filename, bool complete);

    QPlainTextEdit* txtLoss = nullptr;
    cPlotSurface* picPlot = nullptr;
    QMenu* mnuPopup = nullptr;
    QList<QAction*> mnuCopyPlot;
    QAction* mnuReset = nullptr;
    QAction* mnuLoad = nullptr;
    QAction* mnuInterpolate = nullptr;
    QList<QAction*> mnuScale;
    CHookMouseWheel* m_MouseWheel = nullptr;
    cAntennaPattern m_Pattern;

    QString m_Title;
    QString m_EditListTooltip;
    QString m_PlotTooltip;
    qint32 m_Plane = 1;
    double m_MaximumLoss = 30;
    double m_MinimumLoss = 0;
    qint32 m_LossDecimalPlaces = 0;
    std::optional<QColor> m_LineColour;
    double m_LossMajorScaleStep = 10;
    double m_LossMinorScaleStep = 5;
    double m_AngleMajorScaleStep = 30;
    double m_AngleMinorScaleStep = 10;
    bool m_ShowEditList = false;
    bool m_ShowUnits = true;
    bool m_ShowCursor = true;
    bool m_Interpolate = false;
    bool m_Enabled = true;
    bool m_DrawingHeld = false;
    bool m_DrawPending = false;
    // The last full drawing (PlotElements) stands on the plot: a resize redraws it.
    bool m_TraceDrawn = false;
    QColor m_BackColor;
    bool m_ShowGain = false;
    double m_Direction = 0;
    bool m_ShowHalfVertical = false;
    double m_CursorX = 0;
    double m_CursorY = 0;
    double m_PlotCentreX = 0;
    double m_PlotCentreY = 0;
    double m_PlotRadius = 0;
    double m_LossRange = 30;
    std::optional<double> m_ReferenceRMS;
    bool m_ReferencePassed = true;
    bool m_AutoScaling = false;
    QSize m_ArrangedSize;
    QString m_ReadoutAngle;
    QString m_ReadoutLoss;
};
