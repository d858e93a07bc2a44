/*
 * Implements a widget that draws an antenna pattern from angle and loss points and offers the same
 * points as text in an edit list. m_Pattern holds the points that are plotted, and txtLoss holds
 * their text form. Typing, and writes to the list from code, come back through OnEditListChanged,
 * which filters the text, parses it into m_Pattern and redraws. Files are read into m_Pattern
 * through mPatternFiles, and a finished pattern can be kept as a reference for the next one. The
 * property setters store a value and emit PropertyChanged; WriteProperties and ReadProperties save
 * and restore them through one table.
 */
#include "controls/antenna_plot/AntennaPlot.h"

#include "controls/antenna_plot/cPlotSurface.h"
#include "controls/antenna_plot/mPatternFiles.h"
#include "controls/ctlPlainTextBox.h"
#include "model/mFile.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QSaveFile>

namespace {

QColor ButtonFace() {
    return QApplication::palette().color(QPalette::Button);
}

// Sets both roles because a text field paints its area with Base and a plain widget with Window.
// Without autofill a plain child widget would let its parent's background show through.
void SetBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

// The child controls and the menu are made before the setters run, because the setters use them:
// setPlotTooltip needs picPlot, setEditListTooltip needs txtLoss and setInterpolate needs
// mnuInterpolate. The values given to the setters are the starting state and match the defaults in
// StoredProperties, so change both together.
AntennaPlot::AntennaPlot(QWidget* parent) : QWidget(parent) {
    setFont(QFont(QStringLiteral("Tahoma"), 10));
    picPlot = new cPlotSurface(this);
    picPlot->setObjectName(QStringLiteral("picPlot"));
    picPlot->setFont(font());
    auto* list = new ctlPlainTextBox(this);
    // A dragged text the list would keep only in part stays with its source.
    list->setDropFilter([](const QString& text) { return cAntennaPattern::KeepsWholeText(text); });
    txtLoss = list;
    txtLoss->setObjectName(QStringLiteral("txtLoss"));
    txtLoss->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtLoss->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtLoss->setFixedWidth(110);
    // The loss column right after an angle of up to four characters.
    txtLoss->setTabStopDistance(txtLoss->fontMetrics().horizontalAdvance(QStringLiteral("-0000 ")));
    BuildMenu();
    // The signal also fires for setPlainText, so a write to the list from code reaches
    // OnEditListChanged just as typing does.
    connect(txtLoss, &QPlainTextEdit::textChanged, this, &AntennaPlot::OnEditListChanged);
    // Both objects are watched because a scroll area gets its key events on itself, but its mouse
    // events on the viewport.
    txtLoss->installEventFilter(this);
    txtLoss->viewport()->installEventFilter(this);

    m_MouseWheel = new CHookMouseWheel(this);
    m_MouseWheel->sethWnd(this);
    connect(m_MouseWheel, &CHookMouseWheel::MouseWheel, this,
            [this](QWidget*, qint32 Delta, qint32, qint32, qint32, qint32, bool&) { OnMouseWheel(Delta); });
    resize(402, 290);

    setPlane(1);
    setMaximumLoss(30);
    setMinimumLoss(0);
    setLossMajorScaleStep(10);
    setLossMinorScaleStep(5);
    setAngleMajorScaleStep(30);
    setAngleMinorScaleStep(10);
    setTitle(QString());
    setEditListTooltip(QString());
    setPlotTooltip(QString());
    setShowEditList(false);
    setShowUnits(true);
    setShowCursor(true);
    // Set before setEnabled, whose ApplyEnabledLook falls back on m_BackColor when the control is
    // greyed.
    setBackColor(ButtonFace());
    setEnabled(true);
    setShowGain(false);
    setDirection(0);
    setShowHalfVertical(false);
    setLineColour(std::nullopt);
    setInterpolate(false);
}

// Deletes the wheel hook while this object is still whole. A deleted QObject takes itself off its
// parent's list of children, so the base destructor does not delete it a second time.
AntennaPlot::~AntennaPlot() {
    delete m_MouseWheel;
    m_MouseWheel = nullptr;
}

// Properties

void AntennaPlot::setTitle(const QString& value) {
    m_Title = value;
    DrawTitle();
    emit PropertyChanged(QStringLiteral("Title"));
}

void AntennaPlot::setEditListTooltip(const QString& value) {
    m_EditListTooltip = value;
    txtLoss->setToolTip(value);
    emit PropertyChanged(QStringLiteral("EditListTooltip"));
}

void AntennaPlot::setPlotTooltip(const QString& value) {
    m_PlotTooltip = value;
    picPlot->setToolTip(value);
    emit PropertyChanged(QStringLiteral("PlotTooltip"));
}

// Stores and signals without drawing, so the plot shows the new value only when something draws it
// again. Methods here that set several values, such as LoadFile, write the field directly and send
// no PropertyChanged.
void AntennaPlot::setPlane(qint32 value) {
    m_Plane = value;
    emit PropertyChanged(QStringLiteral("Plane"));
}

void AntennaPlot::setMaximumLoss(double value) {
    m_MaximumLoss = value;
    emit PropertyChanged(QStringLiteral("MaximumLoss"));
}

void AntennaPlot::setMinimumLoss(double value) {
    m_MinimumLoss = value;
    emit PropertyChanged(QStringLiteral("MinimumLoss"));
}

void AntennaPlot::setLossDecimalPlaces(qint32 value) {
    m_LossDecimalPlaces = value;
    emit PropertyChanged(QStringLiteral("LossDecimalPlaces"));
}

// An empty optional means that no line colour has been chosen; ColourValue stores that state as a
// null variant.
void AntennaPlot::setLineColour(std::optional<QColor> value) {
    m_LineColour = value;
    emit PropertyChanged(QStringLiteral("LineColour"));
}

void AntennaPlot::setLossMajorScaleStep(double value) {
    // Written as a negated test so that NaN is turned away along with zero and negative steps;
    // value <= 0 would be false for NaN and let it in. A refused step keeps the old one and sends
    // no signal.
    if (!(value > 0)) return;
    m_LossMajorScaleStep = value;
    emit PropertyChanged(QStringLiteral("LossMajorScaleStep"));
}

void AntennaPlot::setLossMinorScaleStep(double value) {
    if (!(value > 0)) return;
    m_LossMinorScaleStep = value;
    emit PropertyChanged(QStringLiteral("LossMinorScaleStep"));
}

void AntennaPlot::setAngleMajorScaleStep(double value) {
    m_AngleMajorScaleStep = value;
    emit PropertyChanged(QStringLiteral("AngleMajorScaleStep"));
}

void AntennaPlot::setAngleMinorScaleStep(double value) {
    m_AngleMinorScaleStep = value;
    emit PropertyChanged(QStringLiteral("AngleMinorScaleStep"));
}

void AntennaPlot::setShowEditList(bool value) {
    m_ShowEditList = value;
    ArrangeControls();
    emit PropertyChanged(QStringLiteral("ShowEditList"));
}

void AntennaPlot::setShowUnits(bool value) {
    m_ShowUnits = value;
    emit PropertyChanged(QStringLiteral("ShowUnits"));
}

void AntennaPlot::setShowCursor(bool value) {
    m_ShowCursor = value;
    emit PropertyChanged(QStringLiteral("ShowCursor"));
}

void AntennaPlot::setInterpolate(bool value) {
    m_Interpolate = value;
    mnuInterpolate->setChecked(value);
    emit PropertyChanged(QStringLiteral("Interpolate"));
}

// m_Enabled is the control's own setting, while isEnabled also depends on the parents. With a
// disabled parent the effective state does not change here, so Qt sends no EnabledChange; the
// direct call to ApplyEnabledLook covers that case.
void AntennaPlot::setEnabled(bool value) {
    m_Enabled = value;
    QWidget::setEnabled(value);
    ApplyEnabledLook();
    emit PropertyChanged(QStringLiteral("Enabled"));
}

void AntennaPlot::ApplyEnabledLook() {
    // The look follows the effective state, so a disabled parent greys the
    // control as much as its own property does.
    const bool enabled = isEnabled();
    const QColor background = enabled ? QColor(Qt::white) : m_BackColor;
    SetBackground(txtLoss, background);
    picPlot->setBackground(background);
    // A disabled control shows an empty plot. While m_DrawingHeld is set the plot is not cleared
    // at once, and m_DrawPending records that a draw is due.
    if (enabled)
        PlotElements();
    else if (m_DrawingHeld)
        m_DrawPending = true;
    else
        picPlot->Clear();
}

// Catches changes that do not pass through AntennaPlot::setEnabled, such as a parent being
// disabled. WA_ForceDisabled is set only when the widget itself was disabled, so m_Enabled stays
// true under a disabled parent.
void AntennaPlot::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::EnabledChange) return;
    // QWidget::setEnabled called through a base pointer sets the own state too.
    m_Enabled = !testAttribute(Qt::WA_ForceDisabled);
    ApplyEnabledLook();
}

void AntennaPlot::setBackColor(const QColor& value) {
    m_BackColor = value;
    SetBackground(this, value);
    // An enabled control has a white list and plot, so the back colour reaches them only while it
    // is disabled.
    if (!isEnabled()) {
        SetBackground(txtLoss, value);
        picPlot->setBackground(value);
        picPlot->Clear();
    }
    emit PropertyChanged(QStringLiteral("BackColor"));
}

void AntennaPlot::setShowGain(bool value) {
    m_ShowGain = value;
    emit PropertyChanged(QStringLiteral("ShowGain"));
}

void AntennaPlot::setDirection(double value) {
    m_Direction = value;
    emit PropertyChanged(QStringLiteral("Direction"));
}

void AntennaPlot::setShowHalfVertical(bool value) {
    m_ShowHalfVertical = value;
    emit PropertyChanged(QStringLiteral("ShowHalfVertical"));
}

// Joins the lines with a bar so that the list fits in one string: the lines "a" and "b" give
// "a|b". setText turns the bars back into line breaks.
QString AntennaPlot::Text() const {
    QString text = txtLoss->toPlainText();
    text.replace(u'\n', u'|');
    return text;
}

void AntennaPlot::setText(const QString& value) {
    QString text = value;
    text.replace(u'|', u'\n');
    WriteEditList(text);
    // Parsed here as well, because WriteEditList sends no signal when the text is unchanged and
    // OnEditListChanged ignores it while the control is disabled. Text that does not parse leaves
    // the current points in place.
    if (auto points = cAntennaPattern::ParseEditText(txtLoss->toPlainText())) m_Pattern.setElements(*points);
    m_Pattern.OrderElements();
    ResetCursor();
    DrawScale();
    PlotElements();
    QTextCursor cursor = txtLoss->textCursor();
    // Puts the caret after the first character, or at 0 in an empty list, since a position past
    // the end is not valid.
    cursor.setPosition(qMin(1, int(txtLoss->toPlainText().size())));
    txtLoss->setTextCursor(cursor);
}

// Pattern and edit list

QString AntennaPlot::value(const QString& Separator) const {
    return m_Pattern.value(Separator, m_LossDecimalPlaces, m_Interpolate);
}

// The comparison ends the loop between list and handler: setPlainText calls OnEditListChanged,
// which writes the filtered text back here. Once filtering changes nothing more, the texts are
// equal and no further signal follows.
void AntennaPlot::WriteEditList(const QString& text) {
    if (txtLoss->toPlainText() == text) return;
    txtLoss->setPlainText(text);
}

// Can run nested: when the filter changes the text, WriteEditList below triggers a second call
// before this one ends, and LossChanged is then emitted by both. While m_Enabled is false, writes
// to the list leave the pattern alone.
void AntennaPlot::OnEditListChanged() {
    if (!m_Enabled) return;
    // Remembered because setPlainText moves the caret to the start. It is clamped on return: a
    // caret at 7 in a text cut to 5 characters goes to 5.
    const int caret = txtLoss->textCursor().position();
    const QString filtered = cAntennaPattern::FilterEditText(txtLoss->toPlainText());
    // An emptied list holds no pattern; a list being typed keeps the plot
    // until it holds two points.
    if (auto points = cAntennaPattern::ParseEditText(filtered))
        m_Pattern.setElements(*points);
    else if (filtered.trimmed().isEmpty())
        m_Pattern.ClearElements();
    m_Pattern.OrderElements();
    ResetCursor();
    DrawScale();
    PlotElements();
    WriteEditList(filtered);
    QTextCursor cursor = txtLoss->textCursor();
    cursor.setPosition(qMin(caret, int(txtLoss->toPlainText().size())));
    txtLoss->setTextCursor(cursor);
    emit LossChanged();
}

// Clears the pattern directly as well as the list, since an already empty list sends no signal and
// a disabled control ignores it. The scale is drawn here for the same reason.
void AntennaPlot::ClearElements() {
    m_Pattern.ClearElements();
    WriteEditList(QString());
    ResetCursor();
    DrawScale();
}

// A point the pattern refuses is not added to the list either. When the list is hidden or
// UpdateEditList is false, only the pattern grows. Otherwise one line is appended, and in an
// enabled control that write makes OnEditListChanged parse the whole list again.
void AntennaPlot::AddElement(double Angle, double Loss, bool UpdateEditList) {
    if (!m_Pattern.AddElement(Angle, Loss)) return;
    if (!UpdateEditList || !m_ShowEditList) return;
    QString text = txtLoss->toPlainText();
    if (!text.isEmpty()) text += u'\n';
    text += cAntennaPattern::EditText({{Angle, Loss}}, m_LossDecimalPlaces);
    WriteEditList(text);
}

// Rewrites the list from the pattern. If the text differs and the control is enabled,
// OnEditListChanged then parses the new text back into m_Pattern, so call this after the pattern
// has its final content.
void AntennaPlot::UpdateEditList() {
    if (!m_ShowEditList) return;
    WriteEditList(cAntennaPattern::EditText(m_Pattern.Elements(), m_LossDecimalPlaces));
}

// Turns the current pattern into the reference and starts an empty one. The points, direction and
// title must be handed over before they are cleared below, or the reference would receive empty
// values.
void AntennaPlot::StorePlot() {
    m_Pattern.CopyElementsToReference(m_Direction, m_Plane);
    m_Pattern.setReferenceTitle(m_Title);
    // Emptied wherever the reference is replaced or removed, here and in ResetPlot, so that no
    // value from the former reference remains.
    m_ReferenceRMS.reset();
    m_Pattern.ClearElements();
    m_Direction = 0;
    WriteEditList(QString());
    m_Title.clear();
    PlotElements();
}

void AntennaPlot::ResetPlot() {
    m_Pattern.ClearElements();
    m_Pattern.ClearReference();
    m_ReferenceRMS.reset();
    m_Direction = 0;
    WriteEditList(QString());
    m_Title.clear();
    m_Pattern.setReferenceTitle(QString());
    // Runs after both patterns are cleared, so the scale is not fitted to the old points.
    AutoScale();
    PlotElements();
}

void AntennaPlot::NormaliseElements() {
    m_Pattern.NormaliseElements();
    UpdateEditList();
    PlotElements();
}

void AntennaPlot::InvertElements() {
    m_Pattern.InvertElements();
    UpdateEditList();
    PlotElements();
}

void AntennaPlot::ResetCursor() {
    m_CursorX = 0;
    m_CursorY = 0;
}

// Files

void AntennaPlot::ApplyLoaded(const QString& filename, bool complete) {
    Q_UNUSED(filename);
    // An incomplete read is neither sorted nor drawn; its points stay in m_Pattern as LoadFile put
    // them there.
    if (!complete) return;
    m_Pattern.OrderElements();
    PlotElements();
}

// Clears the current points first, so a file that cannot be opened or read leaves an empty
// pattern. The extension picks the reader, and SPH or SPV also sets the plane, even if opening
// then fails. The edit list stays empty and the title is unchanged, unlike in ImportPlanetAntenna.
bool AntennaPlot::LoadFile(const QString& filename, QString* problem) {
    ClearElements();
    const QString extension = mPatternFiles::Extension(filename);
    if (extension == u"SPH") m_Plane = 1;
    if (extension == u"SPV") m_Plane = 0;
    QFile file(filename);
    if (!file.open(QIODevice::ReadOnly)) {
        if (problem) *problem = QStringLiteral("%1 could not be opened.").arg(filename);
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (problem) *problem = QStringLiteral("%1 could not be read.").arg(filename);
        return false;
    }
    const mPatternFiles::PatternRead read = mPatternFiles::ReadPatternBytes(bytes, extension);
    // The setting changes only when the file states it; otherwise the present one is kept.
    if (read.SetsHalfVertical) m_ShowHalfVertical = read.HalfVertical;
    m_Pattern.setElements(read.Points);
    if (problem) *problem = read.Problem;
    // If nothing was loaded, a file of zero bytes still counts as a success with no points, while
    // other content is a failure.
    if (!read.Loaded) return bytes.isEmpty();
    ApplyLoaded(filename, read.Complete);
    return read.Complete;
}

// The reader is given m_Plane, so the plane must be set before the call. Title, scale and list are
// changed only after a complete read; a failed one returns with the old title but without the old
// points.
bool AntennaPlot::ImportPlanetAntenna(const QString& filename, QString* problem) {
    ClearElements();
    QFile file(filename);
    if (!file.open(QIODevice::ReadOnly)) {
        if (problem) *problem = QStringLiteral("%1 could not be opened.").arg(filename);
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (problem) *problem = QStringLiteral("%1 could not be read.").arg(filename);
        return false;
    }
    const mPatternFiles::PatternRead read = mPatternFiles::ReadKeywordBytes(bytes, m_Plane);
    m_Pattern.setElements(read.Points);
    if (problem) *problem = read.Problem;
    if (!read.Loaded || !read.Complete) return false;
    m_Title = mFile::ChangeExtension(mFile::GetFileName(filename), QString());
    m_Pattern.OrderElements();
    AutoScale();
    PlotElements();
    UpdateEditList();
    return true;
}

// QSaveFile writes to a temporary file and replaces the target only in commit, so a failed save
// leaves an existing file as it was. The size comparison catches a short write before commit is
// reached.
bool AntennaPlot::SaveFile(const QString& filename, QString* problem) {
    const QByteArray bytes = mPatternFiles::PatternBytes(m_Pattern, mPatternFiles::Extension(filename),
                                                         m_Interpolate, m_ShowHalfVertical, m_Title);
    QSaveFile file(filename);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return true;
    if (problem) *problem = QStringLiteral("%1 could not be written: %2").arg(filename, file.errorString());
    return false;
}

// Stored properties

namespace {

// A stored property: its key, its default and how it is read and applied.
struct StoredProperty {
    const char* key;
    QVariant defaultValue; // null: always written
    QVariant (*get)(const AntennaPlot&);
    void (*set)(AntennaPlot&, const QVariant&);
};

QVariant ColourValue(const std::optional<QColor>& colour) {
    // The mask drops the alpha byte: opaque red, 0xFFFF0000, becomes 0xFF0000 or 16711680. Reading
    // it back with QColor::fromRgb gives an opaque colour again.
    return colour ? QVariant(qint32(colour->rgb() & 0xFFFFFF)) : QVariant();
}

// ReadProperties applies the entries in this order. A default also stands for each value left out
// of a saved bag, so changing one changes what older bags mean.
const QList<StoredProperty>& StoredProperties() {
    static const QList<StoredProperty> table = {
        {"Plane", qint32(1), [](const AntennaPlot& p) { return QVariant(p.Plane()); },
         [](AntennaPlot& p, const QVariant& v) { p.setPlane(v.toInt()); }},
        {"MaximumLoss", 30.0, [](const AntennaPlot& p) { return QVariant(p.MaximumLoss()); },
         [](AntennaPlot& p, const QVariant& v) { p.setMaximumLoss(v.toDouble()); }},
        {"MinimumLoss", 0.0, [](const AntennaPlot& p) { return QVariant(p.MinimumLoss()); },
         [](AntennaPlot& p, const QVariant& v) { p.setMinimumLoss(v.toDouble()); }},
        {"LossDecimalPlaces", qint32(0), [](const AntennaPlot& p) { return QVariant(p.LossDecimalPlaces()); },
         [](AntennaPlot& p, const QVariant& v) { p.setLossDecimalPlaces(v.toInt()); }},
        {"LossMajorScaleStep", 10.0, [](const AntennaPlot& p) { return QVariant(p.LossMajorScaleStep()); },
         [](AntennaPlot& p, const QVariant& v) { p.setLossMajorScaleStep(v.toDouble()); }},
        {"LossMinorScaleStep", 5.0, [](const AntennaPlot& p) { return QVariant(p.LossMinorScaleStep()); },
         [](AntennaPlot& p, const QVariant& v) { p.setLossMinorScaleStep(v.toDouble()); }},
        {"AngleMajorScaleStep", 30.0, [](const AntennaPlot& p) { return QVariant(p.AngleMajorScaleStep()); },
         [](AntennaPlot& p, const QVariant& v) { p.setAngleMajorScaleStep(v.toDouble()); }},
        {"AngleMinorScaleStep", 10.0, [](const AntennaPlot& p) { return QVariant(p.AngleMinorScaleStep()); },
         [](AntennaPlot& p, const QVariant& v) { p.setAngleMinorScaleStep(v.toDouble()); }},
        {"Title", QString(), [](const AntennaPlot& p) { return QVariant(p.Title()); },
         [](AntennaPlot& p, const QVariant& v) { p.setTitle(v.toString()); }},
        {"EditListTooltip", QString(), [](const AntennaPlot& p) { return QVariant(p.EditListTooltip()); },
         [](AntennaPlot& p, const QVariant& v) { p.setEditListTooltip(v.toString()); }},
        {"PlotTooltip", QString(), [](const AntennaPlot& p) { return QVariant(p.PlotTooltip()); },
         [](AntennaPlot& p, const QVariant& v) { p.setPlotTooltip(v.toString()); }},
        {"ShowEditList", false, [](const AntennaPlot& p) { return QVariant(p.ShowEditList()); },
         [](AntennaPlot& p, const QVariant& v) { p.setShowEditList(v.toBool()); }},
        {"ShowUnits", true, [](const AntennaPlot& p) { return QVariant(p.ShowUnits()); },
         [](AntennaPlot& p, const QVariant& v) { p.setShowUnits(v.toBool()); }},
        {"ShowCursor", true, [](const AntennaPlot& p) { return QVariant(p.ShowCursor()); },
         [](AntennaPlot& p, const QVariant& v) { p.setShowCursor(v.toBool()); }},
        {"Enabled", true, [](const AntennaPlot& p) { return QVariant(p.Enabled()); },
         [](AntennaPlot& p, const QVariant& v) { p.setEnabled(v.toBool()); }},
        {"ShowGain", false, [](const AntennaPlot& p) { return QVariant(p.ShowGain()); },
         [](AntennaPlot& p, const QVariant& v) { p.setShowGain(v.toBool()); }},
        {"Direction", 0.0, [](const AntennaPlot& p) { return QVariant(p.Direction()); },
         [](AntennaPlot& p, const QVariant& v) { p.setDirection(v.toDouble()); }},
        {"ShowHalfVertical", false, [](const AntennaPlot& p) { return QVariant(p.ShowHalfVertical()); },
         [](AntennaPlot& p, const QVariant& v) { p.setShowHalfVertical(v.toBool()); }},
        {"LineColour", QVariant(), [](const AntennaPlot& p) { return ColourValue(p.LineColour()); },
         [](AntennaPlot& p, const QVariant& v) {
             p.setLineColour(v.isNull() ? std::nullopt
                                        : std::optional<QColor>(QColor::fromRgb(QRgb(v.toUInt()))));
         }},
        {"BackColor", QVariant(), [](const AntennaPlot& p) { return ColourValue(p.BackColor()); },
         [](AntennaPlot& p, const QVariant& v) {
             // A missing key leaves the present colour, because the starting value comes from the
             // application palette and has no fixed default.
             if (!v.isNull()) p.setBackColor(QColor::fromRgb(QRgb(v.toUInt())));
         }},
        {"Interpolate", false, [](const AntennaPlot& p) { return QVariant(p.Interpolate()); },
         [](AntennaPlot& p, const QVariant& v) { p.setInterpolate(v.toBool()); }},
    };
    return table;
}

} // namespace

QVariantMap AntennaPlot::WriteProperties() const {
    QVariantMap bag;
    for (const StoredProperty& property : StoredProperties()) {
        const QVariant value = property.get(*this);
        // Chosen by key, not by a null default, because LineColour has one too and is left out
        // when no colour is set.
        const bool alwaysWritten = QLatin1String(property.key) == QLatin1String("BackColor");
        if (!alwaysWritten && value == property.defaultValue) continue;
        bag.insert(QLatin1String(property.key), value);
    }
    return bag;
}

// Sets every property in the table, not just those in the bag: a missing "MaximumLoss" puts back
// 30 whatever the control held before. The values go through the setters, so their checks and
// signals apply.
void AntennaPlot::ReadProperties(const QVariantMap& bag) {
    for (const StoredProperty& property : StoredProperties())
        property.set(*this, bag.value(QLatin1String(property.key), property.defaultValue));
}
