#include "editor/cRecordForm.h"

#include "controls/antenna_plot/AntennaPlot.h"
#include "controls/antenna_plot/cAntennaPattern.h"
#include "controls/ctlPlainTextBox.h"
#include "editor/ctlDatePicker.h"
#include "editor/mBatchUpdate.h"
#include "editor/mEditorGrid.h"
#include "editor/mFieldSnapshot.h"
#include "editor/mFormNumbers.h"
#include "editor/mFormPaint.h"
#include "editor/mLinkedFields.h"
#include "editor/mPickLists.h"
#include "editor/mRecordCompare.h"
#include "editor/mRecordRules.h"
#include "model/cBCStation.h"
#include "model/cCoordinatedCountries.h"
#include "model/mConvert.h"
#include "model/mGlobals.h"
#include "platform/IUserInterface.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSet>
#include <QSignalBlocker>
#include <QTabBar>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

using namespace mFormPaint;

namespace {

// A box of three states whose undecided state shows that the record holds no
// decision: a click toggles it between clear and ticked and never chooses
// undecided. On the batch form, where undecided is "no change", a click
// cycles through the three states.
class DecisionBox : public QCheckBox {
public:
    DecisionBox(const QString& caption, QWidget* owner, const bool& batch)
        : QCheckBox(caption, owner), m_Batch(batch) {}

protected:
    void nextCheckState() override {
        if (m_Batch) {
            QCheckBox::nextCheckState();
            return;
        }
        setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }

private:
    const bool& m_Batch;
};

// The colour swatch: a record's colour, or hatched for none (a negative
// "BackColor"), so that no colour never looks like black or another colour.
// Under the hatch it shows the colour the record's data source gives it
// ("SourceColour"), where the source has one.
class ColourSwatch : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        const QVariant colour = property("BackColor");
        if (colour.isValid() && colour.toInt() >= 0) return;
        QPainter painter(this);
        const QVariant source = property("SourceColour");
        if (source.isValid() && source.toInt() > 0)
            painter.fillRect(contentsRect(), cRecordForm::BgrColour(source.toInt()));
        painter.fillRect(contentsRect(), QBrush(palette().color(QPalette::Mid), Qt::BDiagPattern));
    }
};

} // namespace

cRecordForm::cRecordForm(QWidget* owner) : m_Owner(owner) {
    CreateControls(owner);
    FillPickLists();
    BuildRows();
}

cRecordForm::~cRecordForm() = default;

// --- controls ---

void cRecordForm::CreateControls(QWidget* owner) {
    const auto named = [](QWidget* w, const QString& name, int index = -1) {
        w->setObjectName(name);
        if (index >= 0) w->setProperty("Index", index);
        return w;
    };
    const auto edit = [&](const char* name, int index = -1) {
        auto* box = new QLineEdit(owner);
        named(box, QString::fromLatin1(name), index);
        // The record and the station file hold a text of any length: the
        // box cuts none (a one-line box keeps 32,767 characters by default).
        box->setMaxLength(std::numeric_limits<int>::max());
        return box;
    };
    txtSiteName = edit("txtSiteName");
    txtStationName = edit("txtStationName");
    txtLicenceNumber = edit("txtLicenceNumber");
    txtAdministrationReference = edit("txtAdministrationReference");
    txtAdministrationReference->setToolTip(QStringLiteral("Administration reference"));
    txtAssignmentID = edit("txtAssignmentID");
    txtAssignmentID->setToolTip(QStringLiteral("ITU reference"));
    txtAllotmentID = edit("txtAllotmentID");
    txtSFNID = edit("txtSFNID");
    txtEmissionDesignator = edit("txtEmissionDesignator");
    txtAuxiliary = edit("txtAuxiliary");
    txtFrequency = edit("txtFrequency");
    txtBandwidth = edit("txtBandwidth");
    txtChannel = edit("txtChannel");
    txtChannel->setReadOnly(true);
    txtChannel->setToolTip(QStringLiteral("click to enter channel"));
    txtLatDeg = edit("txtLatDeg");
    txtLatMin = edit("txtLatMin");
    txtLatSec = edit("txtLatSec");
    txtLatNS = edit("txtLatNS");
    txtLonDeg = edit("txtLonDeg");
    txtLonMin = edit("txtLonMin");
    txtLonSec = edit("txtLonSec");
    txtLonEW = edit("txtLonEW");
    txtNGR = edit("txtNGR");
    txtNGR->setReadOnly(true);
    txtNGR->setToolTip(QStringLiteral("British/Irish grid or Georef"));
    txtSiteAltitude = edit("txtSiteAltitude");
    txtAntennaHeight = edit("txtAntennaHeight");
    txtPolarisation = edit("txtPolarisation");
    txtTotalERP = edit("txtTotalERP");
    txtERPH = edit("txtERPH");
    txtERPV = edit("txtERPV");
    txtVRPMax = edit("txtVRPMax");
    txtApertures = edit("txtApertures");
    txtA1Suppression = edit("txtA1Suppression");
    txtLastModified = edit("txtLastModified");
    txtLastModified->setReadOnly(true);
    txtDuplicates = edit("txtDuplicates");
    txtDuplicates->setReadOnly(true);
    txtNumDuplicates = edit("txtNumDuplicates");
    txtNumDuplicates->setReadOnly(true);
    txtFrequencyPlanMasterRecord = edit("txtFrequencyPlanMasterRecord");
    txtFrequencyPlanMasterRecord->setReadOnly(true);
    for (int i = 0; i < 2; ++i)
        txtAdminCountry[i] = edit("txtAdminCountry", i);
    for (int i = 0; i < 36; ++i) {
        txtEffHgt[i] = edit("txtEffHgt", i);
        txtEffHgt[i]->setToolTip(QString::number(i * 10) + QStringLiteral("°"));
    }
    for (int i = 0; i < 20; ++i)
        txtCoordination[i] = edit("txtCoordination", i);

    txtComments = new ctlPlainTextBox(owner);
    named(txtComments, QStringLiteral("txtComments"));
    // The station file's own rule for a double quote in the remarks.
    txtComments->setToolTip(
        QStringLiteral("A double quote (\") is written to the station file as two apostrophes ('')"));
    txtImportSource = new ctlPlainTextBox(owner);
    named(txtImportSource, QStringLiteral("txtImportSource"));

    const auto combo = [&](const char* name, bool editable) {
        auto* box = new QComboBox(owner);
        named(box, QString::fromLatin1(name));
        box->setEditable(editable);
        if (editable) box->setInsertPolicy(QComboBox::NoInsert);
        return box;
    };
    cmbContent = combo("cmbContent", false);
    cmbPolarisation = combo("cmbPolarisation", false);
    cmbLatNS = combo("cmbLatNS", false);
    cmbLonEW = combo("cmbLonEW", false);
    cmbAdminCountry = combo("cmbAdminCountry", false);
    cmbCoordination = combo("cmbCoordination", false);
    cmbSystem = combo("cmbSystem", true);
    cmbSpectrumMask = combo("cmbSpectrumMask", true);
    cmbRN = combo("cmbRN", true);
    cmbRPC = combo("cmbRPC", true);
    cmbPlanEntry = combo("cmbPlanEntry", true);
    cmbAssignmentCode = combo("cmbAssignmentCode", true);

    const auto check = [&](const char* name, const QString& caption) {
        QCheckBox* box = new DecisionBox(caption, owner, BatchMode);
        named(box, QString::fromLatin1(name));
        box->setTristate(true);
        return box;
    };
    chkOperational = check("chkOperational", QStringLiteral("Operational (linked to in-use and on-air)"));
    chkDelete = check("chkDelete", QStringLiteral("&Mark for deletion"));
    chkDelete->setTristate(false);
    // The two custom flags are spare.
    chkClearedBroadcaster = check("chkClearedBroadcaster", QStringLiteral("Spare 1"));
    chkClearedAeronautical = check("chkClearedAeronautical", QStringLiteral("Spare 2"));

    fraType = new QGroupBox(QStringLiteral("Record Type"), owner);
    named(fraType, QStringLiteral("fraType"));
    fraStatus = new QGroupBox(QStringLiteral("Assignment Status"), fraType);
    named(fraStatus, QStringLiteral("fraStatus"));
    fraCustomFlags = new QGroupBox(QStringLiteral("Custom flags"), owner);
    named(fraCustomFlags, QStringLiteral("fraCustomFlags"));
    const QStringList types{QStringLiteral("In-use"), QStringLiteral("Licensed"),
                            QStringLiteral("International"), QStringLiteral("Undefined")};
    for (int i = 0; i < 4; ++i) {
        optType[i] = new QRadioButton(types[i], fraType);
        named(optType[i], QStringLiteral("optType"), i);
        optType[i]->setAutoExclusive(false);
    }
    const QStringList statuses{QStringLiteral("On-air (operational)"),
                               QStringLiteral("Planned and coordinated"),
                               QStringLiteral("Planned not coordinated"),
                               QStringLiteral("Archived (suppressed)"),
                               QStringLiteral("Temporary (GE84PLN)"),
                               QStringLiteral("Published (GE84/06 etc.)"),
                               QStringLiteral("Recorded (GE84/06 etc.)"),
                               QStringLiteral("Notified (RR Article 11)"),
                               QStringLiteral("Other"),
                               QStringLiteral("Unknown")};
    for (int i = 0; i < 10; ++i) {
        optStatus[i] = new QRadioButton(statuses[i], fraStatus);
        named(optStatus[i], QStringLiteral("optStatus"), i);
        optStatus[i]->setAutoExclusive(false);
    }

    dtEntry = new ctlDatePicker(owner);
    named(dtEntry, QStringLiteral("dtEntry"));
    dtInUse = new ctlDatePicker(owner);
    named(dtInUse, QStringLiteral("dtInUse"));

    const auto picture = [&](const char* name) {
        QFrame* frame =
            QLatin1String(name) == QLatin1String("picColour") ? new ColourSwatch(owner) : new QFrame(owner);
        named(frame, QString::fromLatin1(name));
        frame->setFrameShape(QFrame::Box);
        frame->setAutoFillBackground(true);
        return frame;
    };
    picColour = picture("picColour");
    picColour->setMinimumSize(40, 20);
    picPicColour = picture("picPicColour");
    picDtEntry = picture("picDtEntry");
    picDtInUse = picture("picDtInUse");
    for (QFrame* marker : {picPicColour, picDtEntry, picDtInUse})
        marker->setFixedSize(10, 20);

    plotHRPH = new AntennaPlot(owner);
    named(plotHRPH, QStringLiteral("plotHRPH"));
    plotHRPV = new AntennaPlot(owner);
    named(plotHRPV, QStringLiteral("plotHRPV"));
    for (AntennaPlot* plot : {plotHRPH, plotHRPV}) {
        plot->setAngleMajorScaleStep(30);
        plot->setShowEditList(true);
        plot->setShowGain(true);
        plot->setEditListTooltip(QStringLiteral("Azimuth <SPACE> loss <CTRL> + <ENTER>"));
    }
    plotHRPV->setPlane(0);
    // An edit of a plot's list goes to the draft; the form's own drawing
    // raises no change (ShowPattern).
    m_PatternEdits = std::make_unique<QObject>();
    for (AntennaPlot* plot : {plotHRPH, plotHRPV})
        QObject::connect(plot, &AntennaPlot::LossChanged, m_PatternEdits.get(),
                         [this, plot] { PatternEdited(plot); });

    lblTotalPower = new QLabel(QStringLiteral("Total ERP (dBkW)"), owner);
    named(lblTotalPower, QStringLiteral("lblTotalPower"));
    lblHVPower = new QLabel(QStringLiteral("H/V ERP  (dBkW)"), owner);
    named(lblHVPower, QStringLiteral("lblHVPower"));

    const auto button = [&](const char* name, const QString& caption, int index = -1) {
        auto* b = new QPushButton(caption, owner);
        named(b, QString::fromLatin1(name), index);
        b->setAutoDefault(false);
        return b;
    };
    cmdPrevious[0] = button("cmdPrevious", QStringLiteral("&Previous Record <<"), 0);
    cmdNext[0] = button("cmdNext", QStringLiteral("&Next Record >>"), 0);
    cmdPrevious[1] = button("cmdPrevious", QStringLiteral("<< Previous &Duplicate"), 1);
    cmdNext[1] = button("cmdNext", QStringLiteral("Next D&uplicate >>"), 1);
    cmdSave = button("cmdSave", QStringLiteral("&Update"));
    cmdUndo = button("cmdUndo", QStringLiteral("U&ndo"));
    cmdOK = button("cmdOK", QStringLiteral("&OK"));
    cmdOK->setDefault(true);
    cmdCancel = button("cmdCancel", QStringLiteral("&Cancel"));
    // Undo and Cancel take no focus, so pressing them leaves no box and
    // runs no check.
    cmdUndo->setFocusPolicy(Qt::NoFocus);
    cmdCancel->setFocusPolicy(Qt::NoFocus);
    cmdMap = button("cmdMap", QStringLiteral("Show &Map..."));
    cmdHeff = button("cmdHeff", QStringLiteral("Get ITU heights"));

    const QStringList services{QStringLiteral("Plan specific (GE06D)"),
                               QStringLiteral("Aeronautical compatibility (LEGBAC)"),
                               QStringLiteral("Plan specific")};
    for (int i = 0; i < 3; ++i) {
        fraService[i] = new QGroupBox(services[i], owner);
        named(fraService[i], QStringLiteral("fraService"), i);
    }
    fraEffHgt = new QGroupBox(QStringLiteral("Effective heights [36] (m)"), owner);
    named(fraEffHgt, QStringLiteral("fraEffHgt"));
    fraCoordCountries = new QGroupBox(QStringLiteral("Coordinated countries"), owner);
    named(fraCoordCountries, QStringLiteral("fraCoordCountries"));
    TabStrip = new QTabBar(owner);
    named(TabStrip, QStringLiteral("TabStrip"));
    TabStrip->addTab(QStringLiteral("Radiation directivity"));
    TabStrip->addTab(QStringLiteral("Effective heights"));
    TabStrip->addTab(QStringLiteral("Coordinated countries"));

    // The display boxes and the coordination boxes take no typing.
    for (QLineEdit* box : txtCoordination)
        box->setReadOnly(true);
    txtImportSource->setReadOnly(true);
    // Tab moves the focus out of every box, the multi-line ones included.
    for (QPlainTextEdit* box : {txtComments, txtImportSource, plotHRPH->EditList(), plotHRPV->EditList()})
        box->setTabChangesFocus(true);
    // The tooltip a box shows again when the reason of a refusal goes.
    for (QWidget* box : owner->findChildren<QWidget*>())
        if (!box->toolTip().isEmpty()) box->setProperty("OwnToolTip", box->toolTip());
}

void cRecordForm::FillPickLists() {
    cmbContent->addItems(mPickLists::ContentItems());
    cmbPolarisation->addItems(mPickLists::PolarisationItems());
    cmbLatNS->addItems({QStringLiteral("N"), QStringLiteral("S")});
    cmbLonEW->addItems({QStringLiteral("E"), QStringLiteral("W")});
    const std::pair<QComboBox*, QStringList> coded[] = {
        {cmbSystem, mPickLists::SystemItems()},
        {cmbRN, mPickLists::RNItems()},
        {cmbRPC, mPickLists::RPCItems()},
        {cmbPlanEntry, mPickLists::PlanEntryItems()},
        {cmbAssignmentCode, mPickLists::AssignmentCodeItems()},
        {cmbSpectrumMask, mPickLists::SpectrumMaskItems()}};
    for (const auto& [box, items] : coded) {
        box->addItems(items);
        box->setCurrentIndex(0);
    }
    const QStringList countries = mPickLists::CountryItems();
    cmbAdminCountry->addItems(countries);
    cmbCoordination->addItems(countries);
    // Drop-down lists as wide as their longest item.
    for (QComboBox* box : {cmbSystem, cmbRN, cmbRPC, cmbPlanEntry, cmbAssignmentCode, cmbSpectrumMask,
                           cmbAdminCountry, cmbCoordination})
        box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) + 20);
    for (QComboBox* box : {cmbPolarisation, cmbLatNS, cmbLonEW, cmbAdminCountry, cmbCoordination})
        box->hide();
    cmbContent->hide();
}

int cRecordForm::ColourValue() const {
    const QVariant value = picColour->property("BackColor");
    return value.isValid() ? value.toInt() : int(UnsetValue);
}

void cRecordForm::setColourValue(int bgr) {
    picColour->setProperty("BackColor", bgr);
    // A negative value is no colour: the swatch takes the window's colour,
    // hatched, so that it looks like no chosen colour (black included).
    // The application's window colour, not the form's: a form marked for
    // deletion is red, and its swatch must not look like a chosen red.
    SetBase(picColour, bgr < 0 ? QApplication::palette().color(QPalette::Window) : BgrColour(bgr));
    picColour->setToolTip(bgr < 0 ? QStringLiteral("No colour of its own") : QString());
    picColour->update();
}

QColor cRecordForm::BgrColour(int bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int cRecordForm::BgrValue(const QColor& colour) {
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

double cRecordForm::PowerOffset() const {
    return g_PowerUnitIndex > 0 ? 30 : 0;
}

// --- clearing ---

void cRecordForm::ClearForm() {
    Blank = true;
    m_Patterns = {mPatternRules::Blank(0), mPatternRules::Blank(1)};
    ShowCountriesBeyond();
    TabStrip->setCurrentIndex(TabStrip->currentIndex());
    TabSwitch(TabStrip->currentIndex() + 1);
    for (QComboBox* box : {cmbLonEW, cmbLatNS, cmbPolarisation, cmbCoordination, cmbAdminCountry}) {
        const QSignalBlocker block(box);
        box->setCurrentIndex(0);
        box->hide();
    }
    m_Countries = m_LoadedCountries = {};
    for (QLineEdit* box : txtCoordination) {
        box->setText(QString());
        box->setToolTip(QString());
        SetBase(box, Qt::white);
    }
    for (QRadioButton* option : optStatus) {
        option->setChecked(false);
        option->setEnabled(true);
    }
    for (QRadioButton* option : optType) {
        option->setChecked(false);
        option->setEnabled(true);
    }
    for (QPushButton* b : {cmdPrevious[0], cmdPrevious[1], cmdNext[0], cmdNext[1], cmdSave, cmdUndo})
        b->setEnabled(false);
    for (QCheckBox* box : {chkClearedBroadcaster, chkClearedAeronautical, chkOperational})
        box->setCheckState(Qt::PartiallyChecked);
    chkDelete->setCheckState(Qt::Unchecked);
    {
        // Clearing is no change of the dates: the in-use rule stays quiet.
        const QSignalBlocker entry(dtEntry);
        const QSignalBlocker inUse(dtInUse);
        dtEntry->setValue(std::nullopt);
        dtInUse->setValue(std::nullopt);
    }
    PlanReferenceEntry.reset();
    for (AntennaPlot* plot : {plotHRPH, plotHRPV})
        plot->setBackColor(ButtonFace());
    const QColor window = m_Owner->palette().color(QPalette::Window);
    for (QFrame* picture : {picColour, picDtEntry, picDtInUse, picPicColour})
        SetBase(picture, window);
    picColour->setProperty("SourceColour", QVariant());
    // Every box shows the form's ordinary colours and its own tooltip: the
    // red of a refusal, and the white text on it, live only while that box's
    // value is refused.
    for (const ControlRow& row : m_Rows) {
        QWidget* box = row.Control;
        if (!qobject_cast<QLineEdit*>(box) && !qobject_cast<QPlainTextEdit*>(box) &&
            !qobject_cast<QComboBox*>(box))
            continue;
        ClearRefusal(box);
        if (box->palette().color(QPalette::Text) == QColor(Qt::white)) RestoreTextColour(box);
    }
    for (QWidget* w : {static_cast<QWidget*>(cmbPolarisation), static_cast<QWidget*>(cmbLatNS),
                       static_cast<QWidget*>(cmbLonEW)})
        SetTextColour(w, kBlue);
    for (QLineEdit* box :
         {txtERPH, txtERPV, txtTotalERP, txtLatDeg, txtLatMin, txtLatSec, txtLonDeg, txtLonMin, txtLonSec,
          txtBandwidth, txtAntennaHeight, txtFrequency, txtSiteName, txtPolarisation})
        SetTextColour(box, kBlue);
    // No edit marks; the marks of failed checks and highlighting go.
    const QColor yellow(255, 255, 0);
    for (QWidget* w : m_Owner->findChildren<QWidget*>()) {
        SetMark(w, false);
        const QColor base = w->palette().color(QPalette::Base);
        if (base != kRed && base != yellow) continue;
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
            SetBase(w, ButtonFace());
        else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                 qobject_cast<QComboBox*>(w))
            SetBase(w, Qt::white);
    }
}

int cRecordForm::TriState(const QCheckBox* box) {
    switch (box->checkState()) {
    case Qt::Unchecked:
        return 0;
    case Qt::Checked:
        return 1;
    default:
        return 2;
    }
}

// --- the load ---

void cRecordForm::SetOptionSelected(QRadioButton* const* options, int count, int index) {
    for (int i = 0; i < count; ++i)
        options[i]->setChecked(i == index);
}

void cRecordForm::LoadRecord(const cBCStation& station, int listIndex) {
    m_LoadComplete = false;
    try {
        LoadSteps(station, listIndex);
        m_LoadComplete = true;
    } catch (...) {
        // A failing load ends here without a message; the form is not written
        // until a load completes.
    }
}

bool cRecordForm::IsShown(const QWidget* control) const {
    if (!control->isEnabled()) return false;
    for (const QWidget* w = control->parentWidget(); w; w = w->parentWidget())
        for (const QGroupBox* frame : fraService)
            if (w == frame && frame->isHidden()) return false;
    return true;
}

void cRecordForm::PaintDisplayBoxes() {
    for (QLineEdit* box :
         {txtLastModified, txtDuplicates, txtNumDuplicates, txtFrequencyPlanMasterRecord, txtNGR, txtChannel})
        SetBase(box, ButtonFace());
    SetBase(txtImportSource, ButtonFace());
}

void cRecordForm::TakeLoadedSnapshot() {
    m_Loaded.clear();
    m_Loaded.reserve(m_Rows.size());
    for (const ControlRow& row : m_Rows)
        m_Loaded.push_back(Values(row));
    PlanReferenceEntry.reset();
    m_Numbers.clear();
}

bool cRecordForm::IsDraftBox(const QWidget* box) const {
    return box == txtERPH || box == txtERPV || box == txtTotalERP || HeightIndex(box) >= 0 ||
           (IsNumberBox(box) && !IsOwnOrDerived(box)) || box == txtApertures || box == txtVRPMax ||
           box == txtA1Suppression;
}

bool cRecordForm::HoldsEdit(const QLineEdit* box) const {
    if (!m_Record || Blank || BatchMode) return false;
    if (const int bearing = HeightIndex(box); bearing >= 0)
        return box->text() != HeightText(bearing) ||
               (box->isModified() && !m_Heights.Own[std::size_t(bearing)].Known());
    if (box == txtERPH || box == txtERPV || box == txtTotalERP) {
        const int i = box == txtERPH ? 0 : box == txtERPV ? 1 : 2;
        return PowerEdited(box, i);
    }
    const std::size_t i = RowIndex(box);
    if (i >= m_Rows.size() || !m_Rows[i].Text || !m_Rows[i].Write) return false;
    // A box that shows what a rule derives follows the rule's inputs; it
    // holds an edit once a key or a paste changed it.
    if (ShowsRule(m_Rows[i])) return box->isModified();
    // A value outside the box's range that the box rounds into it: the
    // text shown typed anew is the user's way out.
    return box->text() != DraftText(m_Rows[i]) || (box->isModified() && DraftOutsideRange(box));
}

bool cRecordForm::DraftOutsideRange(const QLineEdit* box) const {
    const std::size_t i = RowIndex(box);
    if (i >= m_Rows.size()) return false;
    const std::optional<double> value = DraftNumber(m_Rows[i].Field);
    if (!value) return false;
    double minimum = 0, maximum = 0;
    QString format;
    if (box == txtSiteAltitude) {
        minimum = cBCStation::ItuMinimumHeight;
        maximum = cBCStation::ItuMaximumHeight;
    } else if (!RangeOf(box, minimum, maximum, format) || m_Rows[i].Field == u"Latitude" ||
               m_Rows[i].Field == u"Longitude") {
        return false;
    }
    return *value < minimum || *value > maximum;
}

bool cRecordForm::ShowsRule(const ControlRow& row) const {
    bool derived = false;
    DraftNumber(row.Field, &derived);
    return derived;
}

std::set<const QLineEdit*> cRecordForm::EditedBoxes(const QString& field) const {
    std::set<const QLineEdit*> edited;
    for (const ControlRow* row : NumberRows(field))
        if (const auto* box = static_cast<const QLineEdit*>(row->Control); HoldsEdit(box)) edited.insert(box);
    return edited;
}

QString cRecordForm::RecordText(const ControlRow& row) const {
    if (!m_Record || !row.Text) return {};
    // The frequency decides whether the record shows the aeronautical values.
    const bool aeronautical =
        row.Control == txtApertures || row.Control == txtVRPMax || row.Control == txtA1Suppression;
    if (!aeronautical) return row.Text(*m_Record);
    const std::unique_ptr<cBCStation> probe = m_Record->Clone();
    if (IsPlainNumber(txtFrequency->text())) probe->setFrequency(mFormNumbers::Value(txtFrequency->text()));
    return row.Text(*probe);
}

std::vector<const cRecordForm::ControlRow*> cRecordForm::NumberRows(const QString& field) const {
    std::vector<const ControlRow*> rows;
    for (const ControlRow& row : m_Rows)
        if (row.Field == field && row.Text && row.Write) rows.push_back(&row);
    return rows;
}

bool cRecordForm::HoldsTypedText(const QString& field) const {
    for (const ControlRow* row : NumberRows(field))
        if (HoldsEdit(static_cast<const QLineEdit*>(row->Control))) return true;
    return false;
}

std::optional<double> cRecordForm::DraftNumber(const QString& field, bool* derived) const {
    if (derived) *derived = false;
    const std::vector<const ControlRow*> rows = NumberRows(field);
    if (rows.empty() || !m_Record) return std::nullopt;
    if (const auto number = m_Numbers.find(field); number != m_Numbers.end()) {
        if (derived) *derived = number->second.From == mDraftValue::Source::Rule;
        return number->second.Known() ? std::optional(number->second.Value) : std::nullopt;
    }
    // A box the record derives shows the rule's value where it holds none of its own.
    if (derived)
        *derived = IsOwnOrDerived(rows.front()->Control) && !HoldsOwn(rows.front()->Control, *m_Record);
    return HeldNumber(rows.front()->Control, *m_Record);
}

void cRecordForm::ShowNumber(const QString& field, const std::set<const QLineEdit*>& keep) {
    bool derived = false;
    DraftNumber(field, &derived);
    if (derived) return;
    // A box that already shows the draft keeps its text, and its undo.
    for (const ControlRow* row : NumberRows(field)) {
        auto* box = static_cast<QLineEdit*>(row->Control);
        if (keep.count(box)) continue;
        if (const QString text = DraftText(*row); box->text() != text) box->setText(text);
    }
}

int cRecordForm::HemisphereSign(const QString& text, const QString& positive, const QString& negative) {
    const QString letter = text.trimmed();
    if (letter == negative) return -1;
    return letter == positive ? 1 : 0;
}

int cRecordForm::ShownHemisphere(const QString& field) const {
    const std::vector<const ControlRow*> rows = NumberRows(field);
    if (rows.size() != 4) return 0;
    const bool latitude = field == u"Latitude";
    const QString positive = latitude ? QStringLiteral("N") : QStringLiteral("E");
    const QString negative = latitude ? QStringLiteral("S") : QStringLiteral("W");
    const std::optional<double> draft = DraftNumber(field);
    if (!draft)
        return HemisphereSign(static_cast<const QLineEdit*>(rows[3]->Control)->text(), positive, negative);
    // A coordinate the user brought to 0 keeps the letter in the sign of its
    // zero; the record's own 0 shows the letter the record gives it.
    const auto number = m_Numbers.find(field);
    if (*draft == 0 && number != m_Numbers.end() && number->second.From == mDraftValue::Source::User)
        return std::signbit(*draft) ? -1 : 1;
    return HemisphereSign(NumberText(*rows[3], draft), positive, negative);
}

std::optional<double> cRecordForm::CoordinateWith(const ControlRow& row, double typed) const {
    const std::vector<const ControlRow*> rows =
        NumberRows(row.Field); // degrees, minutes, seconds, hemisphere
    if (rows.size() != 4) return std::nullopt;
    const std::size_t part = std::size_t(std::find(rows.begin(), rows.end(), &row) - rows.begin());
    if (const std::optional<double> draft = DraftNumber(row.Field)) {
        // The parts as the boxes show them for the draft's value; what the
        // degrees and minutes shown leave is the draft's seconds in full
        // (below 0 where the box shows them rounded up into the next minute).
        const double whole = std::fabs(*draft);
        std::array<double, 3> parts{};
        for (std::size_t k = 0; k < 2; ++k)
            parts[k] = mFormNumbers::Value(NumberText(*rows[k], draft));
        parts[2] = (whole - parts[0] - parts[1] / 60) * 3600;
        // The hemisphere turns the value whole; a part typed back to what
        // its box shows keeps it.
        if (part == 3) return std::copysign(whole, typed);
        if (typed == mFormNumbers::Value(NumberText(*rows[part], draft))) return draft;
        parts[part] = typed;
        // The part typed keeps the hemisphere the user sees, also where the
        // value comes to 0 (kept in the sign of the zero).
        const int sign = ShownHemisphere(row.Field);
        return std::copysign(parts[0] + parts[1] / 60 + parts[2] / 3600,
                             sign == 0 ? (std::signbit(*draft) ? -1.0 : 1.0) : double(sign));
    }
    // No coordinate in the draft: the four boxes give one once each holds a value.
    const bool latitude = row.Field == u"Latitude";
    const QString negative = latitude ? QStringLiteral("S") : QStringLiteral("W");
    const QString north = latitude ? QStringLiteral("N") : QStringLiteral("E");
    std::array<double, 3> parts{};
    for (std::size_t k = 0; k < 3; ++k) {
        const auto* box = static_cast<const QLineEdit*>(rows[k]->Control);
        if (k == part) {
            parts[k] = typed;
            continue;
        }
        const std::optional<double> value = mFormNumbers::Number(box->text());
        if (!value) return std::nullopt;
        parts[k] = *value;
    }
    int sign = part == 3
                   ? int(typed)
                   : HemisphereSign(static_cast<const QLineEdit*>(rows[3]->Control)->text(), north, negative);
    if (sign == 0) return std::nullopt;
    return std::copysign(parts[0] + parts[1] / 60 + parts[2] / 3600, double(sign));
}

QString cRecordForm::TypedCoordinateProblem(const QLineEdit* box) const {
    const std::size_t i = RowIndex(box);
    if (i >= m_Rows.size() || !HoldsEdit(box)) return {};
    const ControlRow& row = m_Rows[i];
    if (row.Field != u"Latitude" && row.Field != u"Longitude") return {};
    const std::optional<double> typed = mFormNumbers::Number(box->text());
    const std::optional<double> value = typed ? CoordinateWith(row, *typed) : std::nullopt;
    return value ? CoordinateRangeProblem(row.Field, *value) : QString();
}

QString cRecordForm::CoordinateRangeProblem(const QString& field, double value) {
    const double limit = field == u"Latitude" ? 90 : 180;
    if (std::fabs(value) <= limit) return {};
    return field == u"Latitude" ? QStringLiteral("The latitude goes no further than 90 degrees N or S")
                                : QStringLiteral("The longitude goes no further than 180 degrees E or W");
}

bool cRecordForm::CommitBox(QLineEdit* box) {
    if (!HoldsEdit(box)) return true;
    // A box the form does not show keeps its text, judged once it shows again.
    if (!IsShown(box)) return true;
    const std::size_t i = RowIndex(box);
    if (i >= m_Rows.size() || !m_Rows[i].Text) return true;
    const ControlRow& row = m_Rows[i];
    const QString text = box->text();
    const bool coordinate = row.Field == u"Latitude" || row.Field == u"Longitude";
    const bool hemisphere = box == txtLatNS || box == txtLonEW;
    const std::set<const QLineEdit*> edited = EditedBoxes(row.Field);
    double minimum = 0, maximum = 0;
    QString format;
    const bool ranged = RangeOf(box, minimum, maximum, format);
    // The boxes show the value as the draft holds it, so that a text that
    // reads as that value ("120.0") holds no edit once taken.
    const auto show = [&] {
        std::set<const QLineEdit*> keep = edited;
        keep.erase(box);
        // The box typed in shows the draft's text, with its undo kept.
        if (!ShowsRule(row)) {
            ReplaceKeepingUndo(box, DraftText(row));
            keep.insert(box);
        }
        ShowNumber(row.Field, keep);
        if (coordinate) UpdateGridReference();
    };
    // Boxes brought back to the texts the record's own value shows give
    // that value back in full (undo past a commit); a value the record
    // derives is not given back so.
    if (text != DraftText(row) && (!IsOwnOrDerived(box) || HoldsOwn(box, *m_Record))) {
        const std::vector<const ControlRow*> rows = NumberRows(row.Field);
        const bool record = std::all_of(rows.begin(), rows.end(), [&](const ControlRow* r) {
            return static_cast<const QLineEdit*>(r->Control)->text() == RecordText(*r);
        });
        if (record) {
            m_Numbers.erase(row.Field);
            box->setModified(false);
            if (ranged)
                CheckBox(box, false);
            else if (!hemisphere)
                JudgeTypedBox(box);
            show();
            return true;
        }
    }
    std::optional<double> value;
    if (const std::optional<double> rule = RuleNumber(row)) {
        // The text the rule's value shows, typed anew: the value becomes the
        // user's, in full.
        value = rule;
    } else if (coordinate) {
        // An empty box leaves the position to its boxes: whole, or none at all.
        if (text.trimmed().isEmpty()) return true;
        if (hemisphere) {
            const int sign = box == txtLatNS ? HemisphereSign(text, QStringLiteral("N"), QStringLiteral("S"))
                                             : HemisphereSign(text, QStringLiteral("E"), QStringLiteral("W"));
            if (sign == 0) return true;
            value = CoordinateWith(row, sign);
        } else {
            // A part typed back to what its box shows keeps the coordinate,
            // also where the box shows seconds rounded up to 90 or 180
            // degrees; any other part is judged by its box's range.
            const std::optional<double> draft = DraftNumber(row.Field);
            const std::optional<double> typed = mFormNumbers::Number(text);
            value = typed ? CoordinateWith(row, *typed) : std::nullopt;
            if (!draft || !typed || value != draft) {
                if (!CheckBox(box, false)) return false;
            }
        }
        // The other boxes do not give a coordinate yet: the boxes keep their texts.
        if (!value) return true;
        // A part that takes the coordinate past its range stays as typed.
        if (const QString problem = CoordinateRangeProblem(row.Field, *value); !problem.isEmpty()) {
            PaintError(box, problem);
            return false;
        }
    } else {
        if (ranged) {
            if (!CheckBox(box, false)) return false;
        } else if (!JudgeTypedBox(box)) {
            return false;
        }
        if (text.trimmed().isEmpty()) {
            // An emptied box writes its field's unset value (site altitude).
            if (box != txtSiteAltitude) return true;
        } else {
            value = mFormNumbers::Number(text);
            if (!value) return false;
        }
    }
    bool derived = false;
    const std::optional<double> draft = DraftNumber(row.Field, &derived);
    // A value that differs from the draft's in full is the user's; one typed
    // over a rule's value too, even where it equals it.
    // A letter chosen for a coordinate of 0 is kept in the sign of its zero,
    // which compares equal to the other zero.
    if (value != draft || derived || (hemisphere && value == 0.0))
        m_Numbers[row.Field] = {value.value_or(UnsetValue), mDraftValue::Source::User};
    box->setModified(false);
    show();
    return true;
}

void cRecordForm::CommitEdits() {
    if (Blank || BatchMode || !m_Record) return;
    // In table order: a coordinate's degrees, minutes and seconds before its hemisphere.
    for (const ControlRow& row : m_Rows) {
        auto* box = qobject_cast<QLineEdit*>(row.Control);
        if (!box || IsPowerField(row.Field) || !HoldsEdit(box)) continue;
        if (const int bearing = HeightIndex(box); bearing >= 0)
            HeightLostFocus(bearing);
        else
            CommitBox(box);
    }
}

int cRecordForm::HeightIndex(const QWidget* control) const {
    const auto it = std::find(txtEffHgt.begin(), txtEffHgt.end(), control);
    return it == txtEffHgt.end() ? -1 : int(it - txtEffHgt.begin());
}

QString cRecordForm::HeightText(int bearing) const {
    return KnownNumber(mHeightRules::Shown(m_Heights, bearing), u"0");
}

mHeightRules::Heights cRecordForm::CurrentHeights() const {
    mHeightRules::Heights heights = m_Heights;
    if (BatchMode || !m_Record) return heights;
    // A box typed and not yet taken in (it keeps the focus) gives its value;
    // a text that is no number gives none.
    for (int i = 0; i < int(txtEffHgt.size()); ++i) {
        const QLineEdit* box = txtEffHgt[std::size_t(i)];
        if (!HoldsEdit(box)) continue;
        if (const std::optional<double> value = TypedHeight(i))
            mHeightRules::Typed(heights, i, *value);
        else if (box->text().trimmed().isEmpty())
            mHeightRules::Emptied(heights, i);
    }
    return heights;
}

std::optional<double> cRecordForm::TypedHeight(int bearing) const {
    const QLineEdit* box = txtEffHgt[std::size_t(bearing)];
    const QString text = box->text();
    if (!IsPlainNumber(text)) return std::nullopt;
    // The text the box shows for the draft, typed anew: the value it shows,
    // in full; the text of the record's own height: that height.
    if (text == HeightText(bearing)) return mHeightRules::Shown(m_Heights, bearing);
    if (const double own = m_Record ? m_Record->EffHgt(bearing) : UnsetValue;
        own > UnsetValue && text == KnownNumber(own, u"0"))
        return own;
    return mFormNumbers::Value(text);
}

std::set<const QLineEdit*> cRecordForm::EditedHeights() const {
    std::set<const QLineEdit*> edited;
    for (const QLineEdit* box : txtEffHgt)
        if (HoldsEdit(box)) edited.insert(box);
    return edited;
}

void cRecordForm::ShowHeights(const std::set<const QLineEdit*>& keep) {
    for (int i = 0; i < int(txtEffHgt.size()); ++i) {
        QLineEdit* box = txtEffHgt[std::size_t(i)];
        // A text that is no number stays as typed until the user mends it.
        if (keep.count(box) || IsNoNumber(box->text())) continue;
        // A box that already shows the draft keeps its text, and its undo.
        if (const QString text = HeightText(i); box->text() != text) {
            const QSignalBlocker block(box);
            box->setText(text);
        }
    }
}

void cRecordForm::HeightLostFocus(int bearing) {
    if (Blank || BatchMode || !m_Record) return;
    QLineEdit* box = txtEffHgt[std::size_t(bearing)];
    // Passing through a box without changing it leaves the draft alone.
    if (!HoldsEdit(box)) return;
    // A text that is no number, or a height outside the range (also one the
    // box would round into it), is refused where it stands; the draft waits
    // for a value.
    if (HoldsNoNumber(box)) return;
    if (const std::optional<double> typed = mFormNumbers::Number(box->text());
        typed && (*typed < cBCStation::ItuMinimumHeight || *typed > cBCStation::ItuMaximumHeight))
        return;
    std::set<const QLineEdit*> keep = EditedHeights();
    keep.erase(box);
    const std::optional<double> value = TypedHeight(bearing);
    if (value)
        mHeightRules::Typed(m_Heights, bearing, *value);
    else
        mHeightRules::Emptied(m_Heights, bearing);
    // A height typed back to what the record shows at every bearing gives
    // the record's heights back.
    bool record = value && m_Heights.Maximum.Value == m_LoadedHeights.Maximum.Value;
    for (int i = 0; record && i < int(txtEffHgt.size()); ++i)
        record = mHeightRules::Shown(m_Heights, i) == mHeightRules::Shown(m_LoadedHeights, i);
    if (record) m_Heights = m_LoadedHeights;
    box->setModified(false);
    ShowHeights(keep);
}

mCoordinationRules::Countries cRecordForm::CurrentCountries() const {
    mCoordinationRules::Countries countries = m_Countries;
    for (int j = 0; j < mCoordinationRules::kBoxes; ++j)
        if (const QString text = txtCoordination[std::size_t(j)]->text();
            text != mCoordinationRules::Shown(countries.Boxes[std::size_t(j)]))
            mCoordinationRules::Picked(countries, m_LoadedCountries, j, text);
    return countries;
}

void cRecordForm::ShowCoordinationBox(int box) {
    QLineEdit* control = txtCoordination[std::size_t(box)];
    const QString shown = mCoordinationRules::Shown(m_Countries.Boxes[std::size_t(box)]);
    control->setText(shown);
    // The code leads a label longer than the box.
    control->setCursorPosition(0);
    control->setToolTip(shown);
    PaintCoordinationBox(box);
}

void cRecordForm::CoordinationPicked(int box, const QString& text) {
    m_Countries = CurrentCountries();
    mCoordinationRules::Picked(m_Countries, m_LoadedCountries, box, text);
    ShowCoordinationBox(box);
    ShowCountriesBeyond();
}

double cRecordForm::OwnPower(int plane) const {
    // A power stored in a plane the record's polarisation leaves out is none
    // of the record's: the write of a polarisation drops it.
    if (!m_Record || !mPowerRules::Keeps(m_Record->Polarisation(), plane)) return UnsetValue;
    return plane == 0 ? m_Record->ERPH() : m_Record->ERPV();
}

QSet<QString> cRecordForm::ChangedFields() const {
    QSet<QString> fields;
    const mHeightRules::Heights heights = CurrentHeights();
    // The maximum of the heights has no box of its own.
    if (m_Record && !BatchMode && heights.Maximum.From == mDraftValue::Source::User &&
        heights.Maximum.Value != m_Record->EffHgtMax())
        fields.insert(QStringLiteral("EffHgtMax"));
    // The plan reference box only shows; an entered reference is written
    // even when the box shows the same.
    if (PlanReferenceEntry) fields.insert(QStringLiteral("FrequencyPlanMasterRecord"));
    // The list OK writes against the record's, once for every box.
    std::optional<bool> countries;
    const auto countriesDiffer = [&] {
        if (!countries)
            countries = mCoordinationRules::Written(CurrentCountries()) !=
                        mCoordinationRules::Written(m_LoadedCountries);
        return *countries;
    };
    for (std::size_t i = 0; i < m_Rows.size(); ++i) {
        const ControlRow& row = m_Rows[i];
        if (!row.Write || row.Field.isEmpty() || fields.contains(row.Field) ||
            row.Control == txtFrequencyPlanMasterRecord)
            continue;
        // A control the form does not show is not written: a value typed
        // and then hidden stays on screen, greyed.
        if (!IsShown(row.Control)) continue;
        bool differs = false;
        const int plane = row.Control == plotHRPH ? 0 : 1;
        if (IsPowerField(row.Field) && m_Record)
            // The draft's power where the user gave one.
            differs = row.Field == u"TotalERP"
                          ? CurrentPowers().Total.From == mDraftValue::Source::User &&
                                CurrentPowers().Total.Value != m_LoadedPowers.Total.Value
                          : WrittenPower(row.Field, *m_Record) != OwnPower(row.Field == u"ERPH" ? 0 : 1);
        else if (row.ControlKind == Kind::Plot)
            // The user's pattern where it is not the record's (a pasted one
            // as the source holds it), or a list the plot does not take.
            differs = mPatternRules::Changed(m_Patterns[std::size_t(plane)],
                                             m_Record ? mPatternRules::HeldPattern(*m_Record, plane)
                                                      : QList<double>(36, UnsetValue));
        else if (row.Name == QLatin1String("txtEffHgt") && m_Record) {
            // The draft's height where the user gave one.
            const mDraftValue::Number& own = heights.Own[std::size_t(row.Index)];
            differs = own.From == mDraftValue::Source::User && own.Value != m_Record->EffHgt(row.Index);
        } else if (const mDraftValue::Number* number = m_Record ? ShownNumber(row.Field) : nullptr)
            // The draft's number: a derived one where the record holds its
            // own, the user's where it is not the record's.
            differs = number->From == mDraftValue::Source::Rule
                          ? HoldsOwn(row.Control, *m_Record)
                          : HeldNumber(row.Control, *m_Record) !=
                                (number->Known() ? std::optional(number->Value) : std::nullopt);
        else if (row.Text && m_Record && !BatchMode)
            // A number field the draft holds as the record does changes only
            // where a box holds a text the draft lacks (typed, refused or
            // emptied), which OK judges.
            differs = HoldsTypedText(row.Field);
        else if (row.Name == QLatin1String("txtCoordination"))
            differs = countriesDiffer();
        else
            differs = i >= m_Loaded.size() || Values(row) != m_Loaded[i] ||
                      (row.Control == chkOperational && m_PartialOperational && m_Record &&
                       TriState(chkOperational) == 2 && *m_PartialOperational != m_Record->Operational());
        if (differs) fields.insert(row.Field);
    }
    return fields;
}

bool cRecordForm::Changed() const {
    return !ChangedFields().isEmpty();
}

// --- the write ---

void cRecordForm::WriteCoordinatedCountries(cBCStation& station) const {
    // The countries of the boxes, then those beyond them (past the 20th, or
    // pasted there).
    cCoordinatedCountries& countries = station.CoordinatedCountries();
    countries.Clear();
    for (const mCoordinationRules::Country& entry : mCoordinationRules::Written(CurrentCountries())) {
        auto country = std::make_shared<cCoordinatedCountry>();
        country->setCountry(entry.Code);
        country->SetStatus(entry.State);
        countries.Add(std::move(country), entry.Code);
    }
}

void cRecordForm::Stamp(cBCStation& station) {
    station.setLastModifiedDate(QDateTime::currentDateTime());
    station.setLastModifiedBy(g_CurrentUser);
    for (const ControlRow& row : m_Rows)
        if (row.Control == txtLastModified) row.Load(station);
}

void cRecordForm::WriteChanged(cBCStation& station, QSet<QString> changed, bool keepGoing) const {
    WriteFields(station, &changed, keepGoing);
    // The draft's numbers: the field holds the user's in full, not the
    // box's rounding of it, and none of its own where the rule derives it.
    for (const auto& entry : m_Numbers) {
        const QString& field = entry.first;
        const mDraftValue::Number* shown = changed.contains(field) ? ShownNumber(field) : nullptr;
        const auto row = std::find_if(m_Rows.begin(), m_Rows.end(),
                                      [&](const ControlRow& r) { return r.Field == field && r.Text; });
        if (!shown || row == m_Rows.end()) continue;
        if (shown->From == mDraftValue::Source::Rule)
            UnsetOwn(row->Control, station);
        else
            SetHeldNumber(row->Control, station, shown->Known() ? std::optional(shown->Value) : std::nullopt);
    }
    // The maximum of the heights, which no box writes.
    if (changed.contains(QStringLiteral("EffHgtMax"))) station.setEffHgtMax(CurrentHeights().Maximum.Value);
}

bool cRecordForm::FormToStation(cBCStation& station) {
    if (!m_LoadComplete || Blank) return false;
    CommitEdits();
    // The fields with a changed control, each written once in table order.
    const QSet<QString> changed = ChangedFields();
    if (changed.isEmpty()) return false;
    // A record whose values all end as they were is not written: no stamp
    // without a changed value. Values are judged as the record holds them,
    // finer than the station file's whole losses and heights.
    const std::unique_ptr<cBCStation> before = station.Clone();
    {
        std::unique_ptr<cBCStation> after = station.Clone();
        WriteChanged(*after, changed, false);
        if (mRecordCompare::SameValues(*after, *before)) return false;
    }
    const mCoordinationRules::Countries countries = CurrentCountries();

    WriteChanged(station, changed, false);
    Stamp(station);

    // The record now holds what the written boxes show.
    m_Record = station.Clone();
    m_LoadedPowers = mPowerRules::Loaded(station);
    m_Powers = m_LoadedPowers;
    m_LoadedHeights = mHeightRules::Loaded(station);
    m_Heights = m_LoadedHeights;
    for (int p = 0; p < 2; ++p)
        if (changed.contains(p == 0 ? QStringLiteral("HRPH") : QStringLiteral("HRPV")))
            mPatternRules::Saved(m_Patterns[std::size_t(p)]);
    if (changed.contains(QStringLiteral("CoordinatedCountries"))) {
        m_Countries = m_LoadedCountries = mCoordinationRules::AfterWrite(countries);
        ShowCountriesBeyond();
    }
    // The record keeps what was typed; the station file keeps whole numbers
    // here, and the user hears so before saving it.
    // Both sides as a copy gives them: the copy leaves out the pattern of a
    // plane the polarisation excludes, which this write did not touch.
    if (QStringList rounded = mRecordCompare::FileRoundings(*before, *station.Clone()); !rounded.isEmpty()) {
        // A long list (the heights that kept a shown maximum) ends with a count.
        constexpr int kShown = 10;
        if (rounded.size() > kShown + 1) {
            const int more = int(rounded.size()) - kShown;
            rounded = rounded.mid(0, kShown) << QStringLiteral("and %1 more").arg(more);
        }
        UserInterface().MessageBox(
            QString::fromLatin1(mRecordCompare::FileRoundsMessage) + u'\n' + rounded.join(u'\n'),
            IUserInterface::Buttons::Ok, IUserInterface::Icon::Information, m_Owner->window()->windowTitle());
    }
    return true;
}

void cRecordForm::WriteFields(cBCStation& station, const QSet<QString>* only, bool keepGoing) const {
    QSet<QString> written;
    for (const ControlRow& row : m_Rows) {
        if (!row.Write || row.Field.isEmpty() || written.contains(row.Field)) continue;
        if (only && !only->contains(row.Field)) continue;
        written.insert(row.Field);
        if (!keepGoing) {
            row.Write(station);
            continue;
        }
        try {
            row.Write(station);
        } catch (...) {
        }
    }
}

// --- behaviours ---

void cRecordForm::FrequencyChanged() {
    ShowChannel();
    UpdateServiceFrames();
}

void cRecordForm::ShowChannel() {
    txtChannel->setText(cBCStation::Frequency2Channel(mFormNumbers::Value(txtFrequency->text()),
                                                      mFormNumbers::Value(txtBandwidth->text())));
}

void cRecordForm::UpdateServiceFrames() {
    const mLinkedFields::ServiceFrameChoice choice =
        mLinkedFields::ServiceFrameFor(mFormNumbers::Value(txtFrequency->text()));
    for (std::size_t i = 0; i < fraService.size(); ++i)
        fraService[i]->setVisible(int(choice.frame) == int(i));
    if (choice.legbacBoxesEnabled)
        for (QLineEdit* box : {txtApertures, txtVRPMax, txtA1Suppression}) {
            const bool enabled = *choice.legbacBoxesEnabled;
            box->setEnabled(enabled);
            // A greyed box writes nothing and so refuses nothing; enabled
            // again, its value is judged again.
            ClearRefusal(box);
            SetBase(box, enabled ? QColor(Qt::white) : ButtonFace());
            box->setToolTip(enabled ? box->property("OwnToolTip").toString()
                                    : QString::fromLatin1(kNotWrittenOutsideFm));
        }
    // The batch form writes the custom flags to records of any band.
    const bool flags = BatchMode || mLinkedFields::InFmBand(mFormNumbers::Value(txtFrequency->text()));
    fraCustomFlags->setEnabled(flags);
    fraCustomFlags->setToolTip(flags ? QString() : QString::fromLatin1(kNotWrittenOutsideFm));
    FollowDerivedBoxes();
    // Boxes enabled again are judged on what they show now.
    if (choice.legbacBoxesEnabled && *choice.legbacBoxesEnabled)
        for (QLineEdit* box : {txtApertures, txtVRPMax, txtA1Suppression})
            JudgeTypedBox(box);
}

std::size_t cRecordForm::RowIndex(const QWidget* control) const {
    for (std::size_t i = 0; i < m_Rows.size(); ++i)
        if (m_Rows[i].Control == control) return i;
    return m_Rows.size();
}

void cRecordForm::PolarisationBehaviour() {
    SetBase(cmbPolarisation, Qt::white);
    const mLinkedFields::PowerBoxes boxes =
        mLinkedFields::PowerBoxesFor(cBCStation::StringToPolarisation(txtPolarisation->text()));
    for (const auto& [box, enabled, clear] : {std::tuple{txtERPH, boxes.erphEnabled, boxes.clearErph},
                                              std::tuple{txtERPV, boxes.erpvEnabled, boxes.clearErpv}}) {
        box->setEnabled(enabled);
        SetBase(box, enabled ? QColor(Qt::white) : ButtonFace());
        if (clear) box->setText(QString());
    }
    ValidateERP();
    plotHRPH->setLineColour(QColor(Qt::red));
    plotHRPV->setLineColour(QColor(Qt::blue));
    // The plane an item of the picker leaves out greys and shows nothing; the
    // draft keeps its pattern, which the plot shows again when an item
    // brings the plane back. Only the polarisation chosen drops it
    // (FollowEnvelopes).
    const mLinkedFields::PatternPlots plots = mLinkedFields::PatternPlotsFor(cmbPolarisation->currentIndex());
    plotHRPH->setEnabled(plots.hrphEnabled);
    plotHRPV->setEnabled(plots.hrpvEnabled);
    ShowPatterns();
}

void cRecordForm::UpdateStatusOptions() {
    int type = -1;
    for (std::size_t i = 0; i < optType.size(); ++i)
        if (optType[i]->isChecked()) type = int(i);
    std::array<bool, mLinkedFields::StatusCount> enabledBefore{};
    for (std::size_t i = 0; i < optStatus.size(); ++i)
        enabledBefore[i] = optStatus[i]->isEnabled();
    const mLinkedFields::StatusOptions options = mLinkedFields::StatusOptionsFor(type, enabledBefore);
    for (std::size_t i = 0; i < optStatus.size(); ++i) {
        if (options.marked[i]) SetMark(optStatus[i], true);
        optStatus[i]->setEnabled(options.enabled[i]);
    }
}

void cRecordForm::TypeClicked(int index) {
    SetOptionSelected(optType.data(), 4, index);
    UpdateStatusOptions();
    SetMark(optType[index], true);
    // The batch form changes the type alone: each record keeps its status
    // and its operational flag.
    if (BatchMode) return;
    SetMark(optStatus[mLinkedFields::StatusAfterTypeClick], true);
    StatusClicked(mLinkedFields::StatusAfterTypeClick);
}

void cRecordForm::StatusClicked(int index) {
    SetOptionSelected(optStatus.data(), 10, index);
    SetMark(optStatus[index], true);
    chkOperational->setCheckState(mLinkedFields::OperationalForStatus(index) ? Qt::Checked : Qt::Unchecked);
}

void cRecordForm::UpdateDeleteColour() {
    const QColor colour = chkDelete->checkState() != Qt::Unchecked ? kRed : ButtonFace();
    const int swatch = ColourValue();
    if (m_Owner->palette().color(QPalette::Window) != colour) {
        QPalette p = m_Owner->palette();
        p.setColor(QPalette::Window, colour);
        m_Owner->setPalette(p);
    }
    m_Owner->setAutoFillBackground(true);
    for (QWidget* frame : m_Owner->findChildren<QWidget*>()) {
        const QString name = frame->objectName();
        if (frame == picColour ||
            !(name.startsWith(QLatin1String("fra")) || name.startsWith(QLatin1String("pic"))))
            continue;
        if (frame->palette().color(QPalette::Window) == colour) continue;
        QPalette fp = frame->palette();
        fp.setColor(QPalette::Window, colour);
        frame->setPalette(fp);
    }
    PaintDisplayBoxes();
    setColourValue(swatch);
}

void cRecordForm::TabSwitch(int tab) {
    if (tab < 1 || tab > 3) return;
    fraCoordCountries->setVisible(tab == 3);
    fraEffHgt->setVisible(tab == 2);
    plotHRPH->setVisible(tab == 1);
    plotHRPV->setVisible(tab == 1);
}

void cRecordForm::UpdateGridReference() {
    const auto read = [](QLineEdit* deg, QLineEdit* min, QLineEdit* sec, QLineEdit* hemi,
                         const QString& negative) {
        const double v = mFormNumbers::Value(deg->text()) + mFormNumbers::Value(min->text()) / 60 +
                         mFormNumbers::Value(sec->text()) / 3600;
        return HemisphereSign(hemi->text(), QString(), negative) < 0 ? -v : v;
    };
    // Empty boxes are no position: the reference the load shows for one.
    try {
        // A coordinate whose boxes are empty is none; one whose box holds a
        // text that is no number gives none either.
        const auto unread = [](std::initializer_list<const QLineEdit*> boxes) {
            for (const QLineEdit* box : boxes)
                if (HoldsNoNumber(box)) return true;
            return false;
        };
        double latitude =
            AllEmpty({txtLatDeg, txtLatMin, txtLatSec, txtLatNS}) || unread({txtLatDeg, txtLatMin, txtLatSec})
                ? double(UnsetValue)
                : read(txtLatDeg, txtLatMin, txtLatSec, txtLatNS, QStringLiteral("S"));
        double longitude =
            AllEmpty({txtLonDeg, txtLonMin, txtLonSec, txtLonEW}) || unread({txtLonDeg, txtLonMin, txtLonSec})
                ? double(UnsetValue)
                : read(txtLonDeg, txtLonMin, txtLonSec, txtLonEW, QStringLiteral("W"));
        // A coordinate whose boxes show the draft is the draft's, in full.
        if (m_Record && !Blank && !BatchMode) {
            if (!HoldsTypedText(QStringLiteral("Latitude")))
                latitude = DraftNumber(QStringLiteral("Latitude")).value_or(latitude);
            if (!HoldsTypedText(QStringLiteral("Longitude")))
                longitude = DraftNumber(QStringLiteral("Longitude")).value_or(longitude);
        }
        // The batch form's boxes without a position show no reference, as the blank form does.
        if (BatchMode && latitude <= UnsetValue && longitude <= UnsetValue)
            txtNGR->clear();
        else
            txtNGR->setText(mEditorGrid::PositionToReference(latitude, longitude));
    } catch (...) {
        // A reference that cannot be computed leaves the box as it was.
    }
}

bool cRecordForm::FillPosition(double latitude, double longitude) {
    if (!m_Record || Blank || BatchMode) return false;
    m_Numbers[QStringLiteral("Latitude")] = {latitude, mDraftValue::Source::User};
    m_Numbers[QStringLiteral("Longitude")] = {longitude, mDraftValue::Source::User};
    // The boxes show the draft whatever they held.
    ShowNumber(QStringLiteral("Latitude"), {});
    ShowNumber(QStringLiteral("Longitude"), {});
    for (QLineEdit* box :
         {txtLatDeg, txtLatMin, txtLatSec, txtLatNS, txtLonDeg, txtLonMin, txtLonSec, txtLonEW})
        box->setModified(false);
    UpdateGridReference();
    return true;
}

bool cRecordForm::FillNumber(QLineEdit* box, const QString& text) {
    if (!m_Record || Blank || BatchMode) {
        box->setText(text);
        return true;
    }
    if (const int bearing = HeightIndex(box); bearing >= 0) {
        const std::optional<double> value = mFormNumbers::Number(text);
        if (!value) {
            // A text that is no number stays in the box, refused.
            if (!text.trimmed().isEmpty()) {
                box->setText(text);
                return false;
            }
        }
        std::set<const QLineEdit*> keep = EditedHeights();
        keep.erase(box);
        if (value)
            mHeightRules::Typed(m_Heights, bearing, *value);
        else
            mHeightRules::Emptied(m_Heights, bearing);
        box->setText(HeightText(bearing));
        ShowHeights(keep);
        return true;
    }
    const std::size_t i = RowIndex(box);
    if (i >= m_Rows.size() || !m_Rows[i].Text) {
        box->setText(text);
        return true;
    }
    const ControlRow& row = m_Rows[i];
    // A part of a coordinate joins the parts the boxes show, as typed.
    if (row.Field == u"Latitude" || row.Field == u"Longitude") {
        if (box->text() != text) box->setText(text);
        return CommitBox(box);
    }
    // The fill is judged as a typed text: a refused one stays in the box.
    const std::optional<double> value = mFormNumbers::Number(text);
    double minimum = 0, maximum = 0;
    QString format;
    const bool ranged = RangeOf(box, minimum, maximum, format);
    if (!value || (ranged && (*value < minimum || *value > maximum))) {
        box->setText(text);
        CommitBox(box);
        return false;
    }
    std::set<const QLineEdit*> keep = EditedBoxes(row.Field);
    keep.insert(box);
    m_Numbers[row.Field] = {*value, mDraftValue::Source::User};
    ShowNumber(row.Field, keep);
    // The box shows the fill's text, which reads as the draft's value.
    box->setText(text);
    if (!ranged) JudgeTypedBox(box);
    return true;
}

bool cRecordForm::GridReferenceToPosition(const QString& reference) {
    const auto position = mEditorGrid::ReferenceToPosition(reference);
    if (!position) return false;
    // The reference gives the whole position, in full.
    if (FillPosition(position->Latitude, position->Longitude)) return true;
    const mEditorGrid::DmsTexts lat = mEditorGrid::ToDmsTexts(position->Latitude, 2);
    const mEditorGrid::DmsTexts lon = mEditorGrid::ToDmsTexts(position->Longitude, 3);
    txtLatDeg->setText(lat.Degrees);
    txtLatMin->setText(lat.Minutes);
    txtLatSec->setText(lat.Seconds);
    txtLatNS->setText(position->Latitude >= 0 ? QStringLiteral("N") : QStringLiteral("S"));
    txtLonDeg->setText(lon.Degrees);
    txtLonMin->setText(lon.Minutes);
    txtLonSec->setText(lon.Seconds);
    txtLonEW->setText(position->Longitude >= 0 ? QStringLiteral("E") : QStringLiteral("W"));
    return true;
}

// --- edit marks and the field snapshot ---

namespace {

const QColor kYellow(255, 255, 0);

} // namespace

void cRecordForm::SetEdited(QWidget* control) {
    if (control) SetMark(control, true);
}

bool cRecordForm::IsEdited(const QWidget* control) {
    return control && control->property("Tag").toString() == QLatin1String("True");
}

QWidget* cRecordForm::ControlOf(QWidget* widget) const {
    for (QWidget* w = widget; w && w != m_Owner; w = w->parentWidget())
        for (const ControlRow& row : m_Rows)
            if (row.Control == w) return w;
    return nullptr;
}

bool cRecordForm::RowChanged(std::size_t i, const QSet<QString>& changed) const {
    const ControlRow& row = m_Rows[i];
    if (const auto* box = qobject_cast<const QLineEdit*>(row.Control);
        box && (HoldsEdit(box) || (IsPowerField(row.Field) && HoldsNoNumber(box))))
        return true;
    // A coordination box by its own country, a height by its own bearing.
    if (row.Name == QLatin1String("txtCoordination") && m_Record && !BatchMode && IsShown(row.Control)) {
        const std::size_t box = std::size_t(row.Index);
        const mCoordinationRules::Countries countries = CurrentCountries();
        return countries.Boxes[box].Entry != m_LoadedCountries.Boxes[box].Entry;
    }
    if (const int bearing = HeightIndex(row.Control);
        bearing >= 0 && m_Record && !BatchMode && IsShown(row.Control)) {
        const mDraftValue::Number own = CurrentHeights().Own[std::size_t(bearing)];
        return own.From == mDraftValue::Source::User && own.Value != m_Record->EffHgt(bearing);
    }
    // A field the form writes where its control is shown; any other control
    // by what it shows.
    if (row.Write && !row.Field.isEmpty() && IsShown(row.Control)) return changed.contains(row.Field);
    return i >= m_Loaded.size() || Values(row) != m_Loaded[i];
}

QString cRecordForm::CopyFields(bool all, const QWidget* focus) {
    CommitEdits();
    QList<mFieldSnapshot::Line> lines;
    const QLatin1String coordination("txtCoordination");
    const auto countryLine = [&](int index, const mCoordinationRules::Country& entry) {
        lines.append({coordination, index, QLatin1String(mFieldSnapshot::ValueProperty),
                      mFieldSnapshot::CountryValue(entry.Code, entry.State)});
    };
    const bool countries = m_Record && !Blank && !BatchMode;
    // Each box's country with its state, also where its text shows neither
    // (a code missing from the country table); then those beyond the boxes.
    const std::map<int, mCoordinationRules::Country> copied =
        countries ? mCoordinationRules::Copied(CurrentCountries())
                  : std::map<int, mCoordinationRules::Country>();
    // The record as OK would write it tells a value of its own from a
    // derived one, and gives the values its boxes round.
    const std::unique_ptr<cBCStation> scratch =
        countries && m_Loaded.size() == m_Rows.size() ? ScratchRecord() : nullptr;
    const mHeightRules::Heights heights = CurrentHeights();
    // A control goes where the user changed its value and it differs from
    // the load, or where the user's focus rests in it.
    const QSet<QString> changed = all ? QSet<QString>() : ChangedFields();
    std::vector<bool> carried(m_Rows.size(), all);
    for (std::size_t i = 0; !all && i < m_Rows.size(); ++i) {
        const ControlRow& row = m_Rows[i];
        if (row.Control == txtNGR) continue;
        // A control the record does not show is not written, and so not
        // carried; but the selected status, which OK writes also where the
        // type greys it (a paste of both gave it so).
        const bool written =
            IsShown(row.Control) ||
            (row.Name == u"optStatus" && static_cast<const QRadioButton*>(row.Control)->isChecked());
        carried[i] = row.Control == focus || (IsEdited(row.Control) && written && RowChanged(i, changed) &&
                                              (row.Control != chkDelete || DeleteMarkChanged()));
    }
    // A coordinate is one field: any of its boxes carried carries all four.
    // A grid reference entered marks the whole position: where it changed
    // either coordinate, both go.
    QSet<QString> wholeFields;
    const auto isCoordinate = [](const ControlRow& row) {
        return row.Field == u"Latitude" || row.Field == u"Longitude";
    };
    for (std::size_t i = 0; !all && i < m_Rows.size(); ++i)
        if (carried[i] && isCoordinate(m_Rows[i])) wholeFields.insert(m_Rows[i].Field);
    if (!all && IsEdited(txtNGR))
        for (std::size_t i = 0; i < m_Rows.size(); ++i)
            if (isCoordinate(m_Rows[i]) && RowChanged(i, changed))
                wholeFields << QStringLiteral("Latitude") << QStringLiteral("Longitude");
    // A copy of every coordination box carries the whole list, and a paste
    // takes it so: the countries beyond the boxes go with them.
    bool everyBox = true;
    for (std::size_t i = 0; i < m_Rows.size(); ++i)
        if (m_Rows[i].Name == coordination) everyBox = everyBox && carried[i];
    for (std::size_t i = 0; i < m_Rows.size(); ++i) {
        const ControlRow& row = m_Rows[i];
        const bool edited = carried[i] || (row.Text && wholeFields.contains(row.Field));
        // A height box the user emptied carries no height, whatever maximum it shows.
        if (const int bearing = HeightIndex(row.Control); edited && scratch && bearing >= 0) {
            const mDraftValue::Number& own = heights.Own[std::size_t(bearing)];
            if (!own.Known() && own.From == mDraftValue::Source::User) {
                lines.append({row.Name, row.Index, QLatin1String(mFieldSnapshot::TextProperty), QString()});
                continue;
            }
        }
        if (edited)
            for (const ControlValue& v : row.ControlKind == Kind::Plot ? PatternValues(row) : Values(row))
                lines.append({v.Name, v.Index, v.Property, v.Value});
        if (edited && scratch)
            if (const QString held = RecordLineValue(row, *scratch); !held.isEmpty())
                lines.append({row.Name, row.Index, QLatin1String(mFieldSnapshot::ValueProperty), held});
        if (row.Name != coordination || !countries) continue;
        if (const auto country = copied.find(row.Index); edited && country != copied.end())
            countryLine(row.Index, country->second);
        // The countries beyond the boxes follow them, as members past the last.
        if (everyBox && row.Index == mCoordinationRules::kBoxes - 1)
            for (auto country = copied.lower_bound(mCoordinationRules::kBoxes); country != copied.end();
                 ++country)
                countryLine(country->first, country->second);
    }
    // The maximum of the heights, which no box shows where it stands above them.
    if (all && scratch && scratch->EffHgtMax() > UnsetValue)
        lines.append({QStringLiteral("fraEffHgt"), -1, QLatin1String(mFieldSnapshot::ValueProperty),
                      mFieldSnapshot::HeldValue({scratch->EffHgtMax()})});
    // A control comes after those whose handling sets it.
    mFieldSnapshot::SortByControlOrder(lines);
    return mFieldSnapshot::Write(lines);
}

const cRecordForm::ControlRow* cRecordForm::FindRow(const QString& name, int index) const {
    for (const ControlRow& row : m_Rows)
        if (row.Index == index && row.Name.compare(name, Qt::CaseInsensitive) == 0) return &row;
    return nullptr;
}

bool cRecordForm::PasteLine(const ControlRow& row, const QString& property, const QString& value) {
    const bool text = property == QLatin1String(mFieldSnapshot::TextProperty);
    const bool isValue = property == QLatin1String(mFieldSnapshot::ValueProperty);
    const bool colour = property == QLatin1String(mFieldSnapshot::BackColorProperty);
    switch (row.ControlKind) {
    case Kind::Text:
        if (!text) return false;
        static_cast<QLineEdit*>(row.Control)->setText(value);
        return true;
    case Kind::Memo: {
        if (!text) return false;
        QString plain = value;
        plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        static_cast<QPlainTextEdit*>(row.Control)->setPlainText(plain);
        return true;
    }
    case Kind::Combo: {
        auto* combo = static_cast<QComboBox*>(row.Control);
        if (combo == cmbContent && isValue) {
            if (!mConvert::IsNumeric(value)) return false;
            const int code = int(mConvert::LeadingNumber(value));
            combo->setCurrentIndex(code >= 0 && code < combo->count() ? code : -1);
            return true;
        }
        if (!text) return false;
        // A content named by its text (an older snapshot): an empty text is no content.
        if (combo == cmbContent && value.isEmpty()) {
            combo->setCurrentIndex(-1);
            return true;
        }
        const int item = combo->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (item >= 0)
            combo->setCurrentIndex(item);
        else if (combo->isEditable())
            combo->setEditText(value);
        else
            return false; // a list-only box keeps its selection
        return true;
    }
    case Kind::Check: {
        if (!isValue || !mConvert::IsNumeric(value)) return false;
        SetTriState(static_cast<QCheckBox*>(row.Control), int(mConvert::LeadingNumber(value)));
        return true;
    }
    case Kind::Option: {
        if (!isValue) return false;
        const bool on = value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        if (!on && value.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0) return false;
        // A group's selection comes with its selected member alone: where
        // that member is greyed, the box keeps the option it shows.
        if (!on && (row.Name == QLatin1String("optType") || row.Name == QLatin1String("optStatus")))
            return false;
        auto* option = static_cast<QRadioButton*>(row.Control);
        // Selecting an option is its click.
        if (on && row.Name == QLatin1String("optType"))
            TypeClicked(row.Index);
        else if (on && row.Name == QLatin1String("optStatus"))
            StatusClicked(row.Index);
        else
            option->setChecked(on);
        return true;
    }
    case Kind::Date: {
        if (!isValue) return false;
        auto* picker = static_cast<ctlDatePicker*>(row.Control);
        if (value.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0) {
            picker->setValue(std::nullopt);
            return true;
        }
        const QDate date = mConvert::ParseDateText(value);
        if (!date.isValid()) return false;
        picker->setValue(date);
        return true;
    }
    case Kind::Colour:
        if (!colour || !mConvert::IsNumeric(value)) return false;
        setColourValue(int(mConvert::LeadingNumber(value)));
        return true;
    case Kind::Plot: {
        // A pattern goes in through its text alone; the read-out is no input.
        if (!text) return false;
        const int plane = row.Control == plotHRPH ? 0 : 1;
        QString list = value;
        list.replace(u'|', u'\n');
        const auto* plot = static_cast<const AntennaPlot*>(row.Control);
        mPatternRules::ListEdited(m_Patterns[std::size_t(plane)], list, plot->Interpolate(),
                                  plot->LossDecimalPlaces());
        ShowPattern(plane);
        return true;
    }
    }
    return false;
}

bool cRecordForm::IsDisplayBox(const QWidget* control) {
    if (const auto* box = qobject_cast<const QLineEdit*>(control)) return box->isReadOnly();
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(control)) return memo->isReadOnly();
    return false;
}

bool cRecordForm::AllEmpty(std::initializer_list<const QLineEdit*> boxes) {
    for (const QLineEdit* box : boxes)
        if (!box->text().trimmed().isEmpty()) return false;
    return true;
}

bool cRecordForm::NoPositionShown() const {
    return AllEmpty({txtLatDeg, txtLatMin, txtLatSec, txtLatNS, txtLonDeg, txtLonMin, txtLonSec, txtLonEW});
}

bool cRecordForm::IsOwnOrDerived(const QWidget* control) const {
    if (control == txtApertures || control == txtVRPMax || control == txtA1Suppression ||
        control == txtERPH || control == txtERPV)
        return true;
    return std::find(txtEffHgt.begin(), txtEffHgt.end(), control) != txtEffHgt.end();
}

bool cRecordForm::HoldsOwn(const QWidget* control, const cBCStation& station) const {
    if (control == txtApertures) return station.HasOwnApertures();
    if (control == txtVRPMax) return station.HasOwnVrpMax();
    if (control == txtA1Suppression) return station.HasOwnA1Suppression();
    if (IsOwnOrDerived(control)) return HeldNumber(control, station).has_value();
    return true;
}

void cRecordForm::UnsetOwn(const QWidget* control, cBCStation& station) const {
    if (control == txtApertures)
        station.setApertures(QVariant());
    else if (control == txtVRPMax)
        station.setVrpMax(QVariant());
    else if (control == txtA1Suppression)
        station.setA1Suppression(QVariant());
    else if (IsOwnOrDerived(control))
        SetHeldNumber(control, station, std::nullopt);
}

bool cRecordForm::IsSingleNumberBox(const QWidget* control) const {
    return control == txtSiteAltitude || control == txtAntennaHeight || control == txtFrequency ||
           control == txtBandwidth;
}

bool cRecordForm::IsNumberBox(const QWidget* control) const {
    const std::initializer_list<const QWidget*> boxes{
        txtLatDeg, txtLatMin,    txtLatSec,    txtLatNS,    txtLonDeg,       txtLonMin,       txtLonSec,
        txtLonEW,  txtFrequency, txtBandwidth, txtTotalERP, txtSiteAltitude, txtAntennaHeight};
    return std::find(boxes.begin(), boxes.end(), control) != boxes.end() || IsOwnOrDerived(control);
}

std::optional<double> cRecordForm::HeldNumber(const QWidget* control, const cBCStation& station) const {
    const auto known = [](double v) { return v > UnsetValue ? std::optional<double>(v) : std::nullopt; };
    const auto own = [](bool holds, const QVariant& v) {
        return holds && v.isValid() && !v.isNull() ? std::optional<double>(v.toDouble()) : std::nullopt;
    };
    if (control == txtLatDeg || control == txtLatMin || control == txtLatSec || control == txtLatNS)
        return known(station.Latitude());
    if (control == txtLonDeg || control == txtLonMin || control == txtLonSec || control == txtLonEW)
        return known(station.Longitude());
    if (control == txtFrequency)
        return station.Frequency() > 0 ? std::optional(station.Frequency()) : std::nullopt;
    if (control == txtBandwidth)
        return station.Bandwidth() > 0 ? std::optional(station.Bandwidth()) : std::nullopt;
    if (control == txtTotalERP) return known(station.Clone()->TotalERP());
    if (control == txtERPH) return known(station.ERPH());
    if (control == txtERPV) return known(station.ERPV());
    if (control == txtSiteAltitude) return known(station.SiteAltitude());
    if (control == txtAntennaHeight) return known(station.AntennaHeight());
    if (control == txtApertures) return own(station.HasOwnApertures(), station.Apertures());
    if (control == txtVRPMax) return own(station.HasOwnVrpMax(), station.VrpMax());
    if (control == txtA1Suppression) return own(station.HasOwnA1Suppression(), station.A1Suppression());
    for (int i = 0; i < int(txtEffHgt.size()); ++i)
        if (control == txtEffHgt[std::size_t(i)]) return known(station.EffHgt(i));
    return std::nullopt;
}

void cRecordForm::SetHeldNumber(const QWidget* control, cBCStation& station,
                                std::optional<double> value) const {
    const double v = value.value_or(UnsetValue);
    const QVariant variant = value ? QVariant(*value) : QVariant();
    if (control == txtLatDeg || control == txtLatMin || control == txtLatSec || control == txtLatNS) {
        station.setLatitude(v);
        station.ComputeCartesianCoordinates(kEarthRadius);
    } else if (control == txtLonDeg || control == txtLonMin || control == txtLonSec || control == txtLonEW) {
        station.setLongitude(v);
        station.ComputeCartesianCoordinates(kEarthRadius);
    } else if (control == txtFrequency) {
        if (value) station.setFrequency(v);
    } else if (control == txtBandwidth) {
        if (value) station.setBandwidth(v);
    } else if (control == txtTotalERP) {
        station.setTotalERP(v);
    } else if (control == txtERPH) {
        station.setERPH(v);
    } else if (control == txtERPV) {
        station.setERPV(v);
    } else if (control == txtSiteAltitude) {
        station.setSiteAltitude(v);
    } else if (control == txtAntennaHeight) {
        if (value) station.setAntennaHeight(v);
    } else if (control == txtApertures) {
        station.setApertures(variant);
    } else if (control == txtVRPMax) {
        station.setVrpMax(variant);
    } else if (control == txtA1Suppression) {
        station.setA1Suppression(variant);
    } else {
        for (int i = 0; i < int(txtEffHgt.size()); ++i)
            if (control == txtEffHgt[std::size_t(i)]) station.setEffHgt(i, v);
    }
}

QString cRecordForm::RecordLineValue(const ControlRow& row, const cBCStation& scratch) const {
    const QString derived = QLatin1String(mFieldSnapshot::DerivedValue);
    if (row.ControlKind == Kind::Plot) {
        const int p = row.Control == plotHRPH ? 0 : 1;
        const mPatternRules::Plane& plane = m_Patterns[std::size_t(p)];
        // A plane the polarisation leaves out shows nothing and says
        // nothing; the user's pattern goes as drawn, and a list the plot
        // does not take goes as typed (OK judges it). A pasted pattern, and
        // what the record gives a plane the user did not draw, go as the
        // record holds them.
        if (!IsShown(row.Control) || (mPatternRules::UsersOwn(plane) && !plane.Held) || plane.Shown.isEmpty())
            return {};
        const QList<double> held = mPatternRules::HeldPattern(scratch, p);
        if (!mPatternRules::HoldsPattern(held)) return derived;
        // The list the copy carries, read back as a paste reads it: losses
        // finer than the plot's decimals go as held.
        const auto* plot = static_cast<const AntennaPlot*>(row.Control);
        mPatternRules::Plane drawn = mPatternRules::Blank(p);
        mPatternRules::ListEdited(drawn, mPatternRules::ListText(plane, plot->LossDecimalPlaces()),
                                  plot->Interpolate(), plot->LossDecimalPlaces());
        const QList<double> losses = mPatternRules::Written(drawn);
        return losses == held ? QString() : mFieldSnapshot::HeldValue(held);
    }
    // The partial state of the operational box stands for any value but 0 and 1.
    if (row.Control == chkOperational) {
        const int held = scratch.Operational();
        return TriState(chkOperational) == 2 && held != 0 && held != 1
                   ? mFieldSnapshot::HeldValue({double(held)})
                   : QString();
    }
    if (row.ControlKind != Kind::Text || !row.Write || !IsNumberBox(row.Control)) return {};
    const auto* box = static_cast<const QLineEdit*>(row.Control);
    // A text that is no number goes as typed, for the target to judge.
    if ((IsPowerField(row.Field) || HeightIndex(box) >= 0) && HoldsNoNumber(box)) return {};
    const std::optional<double> held = HeldNumber(row.Control, scratch);
    if (!held) {
        // An empty box shows none, as the record holds none; an empty
        // aeronautical box alone would keep the target's value. A box the
        // user changed without giving a value (emptied, or refused) goes as
        // typed, and the target judges it as the source does.
        const bool aeronautical =
            row.Control == txtApertures || row.Control == txtVRPMax || row.Control == txtA1Suppression;
        const bool typed = aeronautical && HoldsEdit(box);
        return IsOwnOrDerived(row.Control) && !typed && (aeronautical || !box->text().trimmed().isEmpty())
                   ? derived
                   : QString();
    }
    // The record's value in full where the box's text writes another.
    // A text that is no number goes as typed, for the target to judge.
    if ((IsPowerField(row.Field) || HeightIndex(box) >= 0) && !IsPlainNumber(box->text())) return {};
    if (IsPowerField(row.Field))
        return TypedPower(box) == held ? QString() : mFieldSnapshot::HeldValue({*held});
    if (HeightIndex(box) >= 0)
        return mFormNumbers::Value(box->text()) == *held ? QString() : mFieldSnapshot::HeldValue({*held});
    const std::unique_ptr<cBCStation> probe = scratch.Clone();
    try {
        row.Write(*probe);
    } catch (...) {
    }
    if (HeldNumber(row.Control, *probe) == held) return {};
    return mFieldSnapshot::HeldValue({*held});
}

const mDraftValue::Number* cRecordForm::ShownNumber(const QString& field) const {
    const auto number = m_Numbers.find(field);
    if (number == m_Numbers.end() || !m_Record) return nullptr;
    // A box holding a text the draft lacks (typed, not yet taken, or refused) writes that text.
    return HoldsTypedText(field) ? nullptr : &number->second;
}

QString cRecordForm::DraftText(const ControlRow& row) const {
    // A field the draft holds as the record does shows what the record shows.
    if (!m_Numbers.count(row.Field)) return RecordText(row);
    const std::optional<double> value = DraftNumber(row.Field);
    // A coordinate the user brought to 0 shows the letter the user saw.
    if (value && *value == 0 && (row.Control == txtLatNS || row.Control == txtLonEW))
        if (const int sign = ShownHemisphere(row.Field); sign != 0)
            return row.Control == txtLatNS ? (sign > 0 ? QStringLiteral("N") : QStringLiteral("S"))
                                           : (sign > 0 ? QStringLiteral("E") : QStringLiteral("W"));
    return NumberText(row, value);
}

std::optional<double> cRecordForm::RuleNumber(const ControlRow& row) const {
    if (!m_Record || !ShowsRule(row)) return std::nullopt;
    // What the rule derives for the record as OK would write it, which the
    // box shows (its inputs, the total and the apertures, as the draft holds them).
    const std::unique_ptr<cBCStation> scratch = ScratchRecord();
    if (!scratch) return std::nullopt;
    UnsetOwn(row.Control, *scratch);
    const QVariant value = row.Control == txtVRPMax          ? scratch->VrpMax()
                           : row.Control == txtApertures     ? scratch->Apertures()
                           : row.Control == txtA1Suppression ? scratch->A1Suppression()
                                                             : QVariant();
    if (!value.isValid() || value.isNull() ||
        static_cast<const QLineEdit*>(row.Control)->text() != row.Text(*scratch))
        return std::nullopt;
    return value.toDouble();
}

QString cRecordForm::NumberText(const ControlRow& row, std::optional<double> value) const {
    if (!m_Record || !row.Text) return {};
    // The frequency decides whether the record shows the aeronautical values.
    const std::unique_ptr<cBCStation> probe = m_Record->Clone();
    if (IsPlainNumber(txtFrequency->text())) probe->setFrequency(mFormNumbers::Value(txtFrequency->text()));
    SetHeldNumber(row.Control, *probe, value);
    return row.Text(*probe);
}

void cRecordForm::PastedCoordinates(PastedFields& pasted) const {
    // A coordinate pasted into its four boxes is the value they show, as a
    // number of one box is (a Held line gives it in full).
    for (const QString& field : {QStringLiteral("Latitude"), QStringLiteral("Longitude")}) {
        if (pasted.Numbers.count(field)) continue;
        const ControlRow* first = nullptr;
        bool every = true;
        // Each box given a value: an empty box, or one holding a text that
        // is no number, leaves the coordinate to its boxes (OK judges them).
        for (std::size_t i = 0; i < m_Rows.size(); ++i)
            if (m_Rows[i].Field == field && m_Rows[i].Text) {
                const QString text = static_cast<const QLineEdit*>(m_Rows[i].Control)->text().trimmed();
                const bool hemisphere = m_Rows[i].Control == txtLatNS || m_Rows[i].Control == txtLonEW;
                const bool value = hemisphere ? (text == u"N" || text == u"S" || text == u"E" || text == u"W")
                                              : IsPlainNumber(text);
                every = every && pasted.NumberTexts.count(i) && value;
                if (!first) first = &m_Rows[i];
            }
        if (!first || !every) continue;
        const std::unique_ptr<cBCStation> probe = m_Record->Clone();
        first->Write(*probe);
        // One beyond its range stays in the boxes as pasted, each part
        // judged as typed.
        if (const std::optional<double> value = HeldNumber(first->Control, *probe);
            value && CoordinateRangeProblem(field, *value).isEmpty())
            pasted.Numbers[field] = {*value, mDraftValue::Source::User};
    }
}

void cRecordForm::PasteNumbers(const std::map<QString, mDraftValue::Number>& numbers) {
    // A derived one: the boxes show what the rule derives from here on.
    for (const auto& [field, number] : numbers)
        m_Numbers[field] = number;
}

void cRecordForm::SayBrokenRules(const cBCStation& before) const {
    const QStringList lines = BrokenRuleLines(before);
    if (lines.isEmpty()) return;
    UserInterface().MessageBox(QString::fromLatin1(PasteBreaksRulesMessage) + u'\n' + lines.join(u'\n'),
                               IUserInterface::Buttons::Ok, IUserInterface::Icon::Warning,
                               m_Owner->window()->windowTitle());
}

bool cRecordForm::CarriesEveryControl(const QString& text) const {
    QSet<QString> named;
    for (const mFieldSnapshot::Line& line : mFieldSnapshot::Read(text))
        named.insert(line.name.toLower() + u',' + QString::number(line.index));
    return std::all_of(m_Rows.begin(), m_Rows.end(), [&named](const ControlRow& row) {
        return named.contains(row.Name.toLower() + u',' + QString::number(row.Index));
    });
}

void cRecordForm::SayEmptiedFields(const PastedFields& pasted, const cBCStation& before) const {
    const std::unique_ptr<cBCStation> after = ScratchRecord();
    if (!after || pasted.Before.size() != m_Rows.size()) return;
    const auto add = [](QStringList& captions, const QString& caption) {
        if (!captions.contains(caption)) captions << caption;
    };
    // A field emptied: it held a value before the paste and holds none now.
    // The coordination boxes name the countries they take off on their own.
    QStringList emptied;
    QSet<QString> named;
    for (const std::size_t i : pasted.Named) {
        const ControlRow& row = m_Rows[i];
        named.insert(row.Field);
        if (!IsShown(row.Control) || IsDisplayBox(row.Control) || row.Name == u"txtCoordination") continue;
        if (RowHoldsValue(row, before, pasted.Before[i]) && !RowHoldsValue(row, *after, Values(row)) &&
            !ShowsRuleValue(row))
            add(emptied, PastedFieldCaption(row));
    }
    // A field no line names that a pasted one changed through its link.
    QStringList linked;
    for (std::size_t i = 0; i < m_Rows.size(); ++i) {
        const ControlRow& row = m_Rows[i];
        const bool link = row.Control == chkOperational ||
                          std::find(optStatus.begin(), optStatus.end(), row.Control) != optStatus.end();
        if (link && !named.contains(row.Field) && Values(row) != pasted.Before[i])
            add(linked, PastedFieldCaption(row));
    }
    QStringList parts;
    if (!emptied.isEmpty()) parts << QString::fromLatin1(PasteEmptiesMessage) + u'\n' + emptied.join(u'\n');
    if (!linked.isEmpty())
        parts << QString::fromLatin1(PasteChangesLinkedMessage) + u'\n' + linked.join(u'\n');
    if (parts.isEmpty()) return;
    UserInterface().MessageBox(parts.join(QStringLiteral("\n\n")), IUserInterface::Buttons::Ok,
                               IUserInterface::Icon::Information, m_Owner->window()->windowTitle());
}

bool cRecordForm::RowHoldsValue(const ControlRow& row, const cBCStation& record,
                                const QList<ControlValue>& values) const {
    const auto value = [&values](const char* property) {
        for (const ControlValue& v : values)
            if (v.Property == QLatin1String(property)) return v.Value;
        return QString();
    };
    const QString text = value(mFieldSnapshot::TextProperty);
    switch (row.ControlKind) {
    case Kind::Plot:
        return mPatternRules::HoldsPattern(
            mPatternRules::HeldPattern(record, row.Control == plotHRPH ? 0 : 1));
    case Kind::Date:
        return value(mFieldSnapshot::ValueProperty).compare(QLatin1String("Null"), Qt::CaseInsensitive) != 0;
    case Kind::Check:
    case Kind::Option:
        return true;
    case Kind::Colour:
        return mConvert::LeadingNumber(value(mFieldSnapshot::BackColorProperty)) >= 0;
    case Kind::Combo:
        if (row.Control == cmbContent)
            return mConvert::LeadingNumber(value(mFieldSnapshot::ValueProperty)) >= 0;
        return !text.trimmed().isEmpty();
    case Kind::Memo:
        return !text.trimmed().isEmpty();
    case Kind::Text:
        break;
    }
    const bool shows = !text.trimmed().isEmpty();
    if (!IsNumberBox(row.Control) || (IsSingleNumberBox(row.Control) && !shows)) return shows;
    return HeldNumber(row.Control, record).has_value();
}

bool cRecordForm::ShowsRuleValue(const ControlRow& row) const {
    const mDraftValue::Number* power = row.Control == txtERPH       ? &m_Powers.H
                                       : row.Control == txtERPV     ? &m_Powers.V
                                       : row.Control == txtTotalERP ? &m_Powers.Total
                                                                    : nullptr;
    if (power) return power->Known() && power->From == mDraftValue::Source::Rule;
    if (row.Control != txtApertures && row.Control != txtVRPMax && row.Control != txtA1Suppression)
        return false;
    bool derived = false;
    return DraftNumber(row.Field, &derived).has_value() && derived;
}

QString cRecordForm::PastedFieldCaption(const ControlRow& row) const {
    if (row.Field == u"Latitude") return QStringLiteral("Latitude");
    if (row.Field == u"Longitude") return QStringLiteral("Longitude");
    if (row.Control == dtInUse) return QStringLiteral("In-use date");
    if (row.Control == dtEntry) return QStringLiteral("Entry date");
    if (row.Control == picColour) return QStringLiteral("Colour");
    if (row.Control == cmbContent) return QStringLiteral("Content");
    // An option by its group.
    if (row.ControlKind == Kind::Option)
        if (const auto* group = qobject_cast<const QGroupBox*>(row.Control->parentWidget()))
            return group->title();
    return FieldCaption(row.Control);
}

QStringList cRecordForm::BrokenRuleLines(const cBCStation& before) const {
    const std::unique_ptr<cBCStation> after = ScratchRecord();
    if (!after) return {};
    const std::vector<mRecordRules::Break> held = mRecordRules::Breaks(before);
    QStringList lines;
    for (const mRecordRules::Break rule : mRecordRules::Breaks(*after)) {
        if (std::find(held.begin(), held.end(), rule) != held.end()) continue;
        QString why;
        switch (rule) {
        case mRecordRules::Break::LatitudeAlone:
            why = QStringLiteral("the record would have a latitude without a longitude. Type the longitude "
                                 "too, or empty the latitude boxes");
            break;
        case mRecordRules::Break::LongitudeAlone:
            why = QStringLiteral("the record would have a longitude without a latitude. Type the latitude "
                                 "too, or empty the longitude boxes");
            break;
        case mRecordRules::Break::MissingPower: {
            const QString planes = mRecordRules::MissingPlanes(*after).join(QStringLiteral(" and "));
            why = QStringLiteral("the record would be left without the %1 ERP that its polarisation needs. "
                                 "Enter the %1 ERP too, or the total alone")
                      .arg(planes);
            break;
        }
        default:
            why = QStringLiteral("the record ") + mRecordRules::Reason(rule);
            break;
        }
        lines << mRecordRules::Caption(rule) + QStringLiteral(": ") + why + u'.';
    }
    return lines;
}

void cRecordForm::PasteHeights(const std::map<int, PastedNumber>& pasted, std::optional<double> maximum) {
    if (pasted.empty()) return;
    // The boxes that hold an edit before the draft changes keep it.
    const std::set<const QLineEdit*> keep = EditedHeights();
    const auto value = [](const PastedNumber& p) -> std::optional<double> {
        if (p.Derived) return std::nullopt;
        if (p.Held) return p.Held;
        if (!p.Text || p.Text->trimmed().isEmpty()) return std::nullopt;
        return mFormNumbers::Value(*p.Text);
    };
    // A text that is no number stays in its box as typed, and OK judges it.
    std::map<int, QString> typedAsIs;
    for (const auto& [bearing, p] : pasted)
        if (!p.Derived && !p.Held && p.Text && IsNoNumber(*p.Text)) typedAsIs[bearing] = *p.Text;
    const bool whole = int(pasted.size()) >= int(txtEffHgt.size());
    if (whole) {
        // Every box: the source's heights and maximum, as it holds them.
        std::array<std::optional<double>, 36> own{};
        for (const auto& [bearing, p] : pasted)
            if (bearing >= 0 && bearing < 36 && !typedAsIs.count(bearing))
                own[std::size_t(bearing)] = value(p);
        mHeightRules::PastedWhole(m_Heights, own, maximum);
    } else {
        // Boxes copied alone follow the rules of typed ones; a box that
        // showed the source's maximum gives the target nothing.
        for (const auto& [bearing, p] : pasted) {
            if (p.Derived || !p.Text || typedAsIs.count(bearing)) continue;
            if (const std::optional<double> v = value(p))
                mHeightRules::Typed(m_Heights, bearing, *v);
            else
                mHeightRules::Emptied(m_Heights, bearing);
        }
    }
    ShowHeights(keep);
    // A box the paste gave a value shows it, whatever text it held (a paste
    // of every box gives each what the source's line gives, its shown
    // maximum included); a text that is no number stays, refused.
    for (const auto& [bearing, p] : pasted)
        if (bearing >= 0 && bearing < int(txtEffHgt.size()) && !typedAsIs.count(bearing) &&
            (!p.Derived || whole)) {
            const QSignalBlocker block(txtEffHgt[std::size_t(bearing)]);
            txtEffHgt[std::size_t(bearing)]->setText(HeightText(bearing));
        }
    for (const auto& [bearing, text] : typedAsIs) {
        const QSignalBlocker block(txtEffHgt[std::size_t(bearing)]);
        txtEffHgt[std::size_t(bearing)]->setText(text);
    }
}

bool cRecordForm::IsPlainNumber(const QString& text) {
    return mFormNumbers::Number(text).has_value();
}

void cRecordForm::PastePowers(int polarisation, bool polarisationChanged,
                              const std::array<PastedNumber, 3>& pasted) {
    // A polarisation pasted alone follows the rules of a picked one; pasted
    // with powers, it takes the total into its planes first, and the pasted
    // powers then go in.
    if (polarisationChanged) mPowerRules::PolarisationChosen(m_Powers, polarisation, m_LoadedPowers);
    m_Powers.Polarisation = polarisation;
    // A box's value: the record's in full, else what its text gives.
    std::array<mPowerRules::PastedPower, 3> powers;
    for (std::size_t b = 0; b < 3; ++b) {
        const PastedNumber& p = pasted[b];
        mPowerRules::PastedPower& power = powers[b];
        // A text that is no number leaves the draft as it was, as typed.
        power.Named = (p.Text && !IsNoNumber(*p.Text)) || p.Held || p.Derived;
        power.Derived = p.Derived && !p.Held;
        if (p.Held) {
            power.Value = p.Held;
        } else if (p.Text) {
            power.Value = TypedPower(*p.Text);
            power.Valid = PowerProblem(*p.Text).isEmpty();
        }
    }
    QLineEdit* const boxes[3] = {txtERPH, txtERPV, txtTotalERP};
    const bool any = std::any_of(powers.begin(), powers.end(), [](const auto& p) { return p.Named; });
    const bool refused = std::any_of(pasted.begin(), pasted.end(), [](const PastedNumber& p) {
        return p.Text && !p.Held && !p.Derived && IsNoNumber(*p.Text);
    });
    if (!any && !polarisationChanged && !refused) return;
    if (any || polarisationChanged) {
        mPowerRules::Pasted(m_Powers, powers);
        // A box the paste gives another value shows the draft's: a key that
        // changed its text before is no edit of that value (a fill stays one).
        std::array<QString, 3> before;
        for (std::size_t b = 0; b < 3; ++b)
            before[b] = boxes[b]->text();
        ShowPowers();
        for (std::size_t b = 0; b < 3; ++b)
            if (boxes[b]->text() != before[b]) boxes[b]->setModified(false);
    }
    // A box the paste names shows the draft, not a text refused there
    // before; a pasted text that is no number stays in its box as typed,
    // and OK judges it.
    for (std::size_t b = 0; b < 3; ++b)
        if (powers[b].Named && boxes[b]->isEnabled() && HoldsNoNumber(boxes[b]))
            boxes[b]->setText(PowerText(int(b)));
    for (std::size_t b = 0; b < 3; ++b)
        if (const PastedNumber& p = pasted[b];
            p.Text && !p.Held && !p.Derived && boxes[b]->isEnabled() && IsNoNumber(*p.Text))
            boxes[b]->setText(*p.Text);
    ValidateERP();
}

bool cRecordForm::ReadNumberLine(PastedFields& pasted, const ControlRow& row,
                                 const mFieldSnapshot::Line& line) {
    const int bearing = HeightIndex(row.Control);
    if (!IsPowerField(row.Field) && bearing < 0) return false;
    PastedNumber& number = bearing >= 0 ? pasted.Heights[bearing]
                                        : pasted.Powers[row.Control == txtERPH   ? 0
                                                        : row.Control == txtERPV ? 1
                                                                                 : 2];
    if (line.property == QLatin1String(mFieldSnapshot::TextProperty)) {
        number.Text = line.value;
    } else if (line.value == QLatin1String(mFieldSnapshot::DerivedValue)) {
        number.Derived = true;
    } else if (const auto values = mFieldSnapshot::ReadHeldValue(line.value);
               mFieldSnapshot::IsRecordLine(line) && values && values->size() == 1) {
        number.Held = values->front();
    } else {
        return true;
    }
    SetMark(row.Control, true);
    return true;
}

void cRecordForm::ReadRecordLine(PastedFields& pasted, const ControlRow& row,
                                 const mFieldSnapshot::Line& line) {
    const bool derived = line.value == QLatin1String(mFieldSnapshot::DerivedValue);
    const std::optional<QList<double>> values =
        derived ? std::nullopt : mFieldSnapshot::ReadHeldValue(line.value);
    if (row.ControlKind == Kind::Plot) {
        const std::size_t p = row.Control == plotHRPH ? 0 : 1;
        if (derived)
            pasted.Patterns[p] = QList<double>(36, UnsetValue);
        else if (values && values->size() == 36)
            pasted.Patterns[p] = *values;
        else
            return;
        pasted.Plots[p] = true;
    } else if (row.Control == chkOperational && values && values->size() == 1) {
        m_PartialOperational = int(values->front());
    } else if (derived && IsOwnOrDerived(row.Control)) {
        pasted.Numbers[row.Field] = {UnsetValue, mDraftValue::Source::Rule};
    } else if (values && values->size() == 1 && IsNumberBox(row.Control)) {
        pasted.Numbers[row.Field] = {values->front(), mDraftValue::Source::User};
    } else {
        return;
    }
    SetMark(row.Control, true);
}

void cRecordForm::ReadPastedLine(PastedFields& pasted, const mFieldSnapshot::Line& line, bool loaded) {
    if (loaded && line.name.compare(QLatin1String("fraEffHgt"), Qt::CaseInsensitive) == 0) {
        if (const auto values = mFieldSnapshot::ReadHeldValue(line.value); values && values->size() == 1)
            pasted.HeightMaximum = values->front();
        return;
    }
    // The coordination boxes go in together, each country with its state.
    if (line.name.compare(QLatin1String("txtCoordination"), Qt::CaseInsensitive) == 0 && line.index >= 0) {
        const bool isText = line.property == QLatin1String(mFieldSnapshot::TextProperty);
        const bool isValue = line.property == QLatin1String(mFieldSnapshot::ValueProperty);
        const auto country = mFieldSnapshot::ReadCountryValue(line.value);
        if (line.index >= int(txtCoordination.size())) {
            if (isValue && country) pasted.Beyond.append({country->code, country->status});
        } else if (isText) {
            pasted.Coordination[line.index].Text = line.value;
        } else if (isValue && country) {
            pasted.Coordination[line.index].Carried =
                mCoordinationRules::Country{country->code, country->status};
        }
        return;
    }
    const ControlRow* row = FindRow(line.name, line.index);
    // The fields the paste names, whatever the kind of their lines.
    if (loaded && row && !row->Field.isEmpty() && row->Write) pasted.Named.insert(RowIndex(row->Control));
    const bool selected = line.property == QLatin1String(mFieldSnapshot::ValueProperty) &&
                          line.value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    // A status comes with the type pasted before it as the source holds
    // them, also where that type greys it (the source showed it so).
    if (row && pasted.Type && selected && row->Name == QLatin1String("optStatus") &&
        !row->Control->isEnabled()) {
        StatusClicked(row->Index);
        return;
    }
    // The power and height boxes go to the draft together.
    if (row && loaded && ReadNumberLine(pasted, *row, line)) return;
    // A paste edits only what the form shows, as typing does, and only
    // the record's own fields: a display box (the matches, the stamp,
    // the import source) is no input.
    if (!row || IsDisplayBox(row->Control)) return;
    if (!IsShown(row->Control)) {
        if (loaded && row->ControlKind == Kind::Plot && !mFieldSnapshot::IsRecordLine(line) &&
            line.property == QLatin1String(mFieldSnapshot::TextProperty)) {
            pasted.HiddenPlotLists[row->Control == plotHRPH ? 0 : 1] = line.value;
            return;
        }
        // A value the record keeps in a control it does not show is said.
        if (loaded && !mFieldSnapshot::IsRecordLine(line))
            for (const ControlValue& v : Values(*row))
                if (v.Property.compare(line.property, Qt::CaseInsensitive) == 0 && v.Value != line.value)
                    pasted.LeftOut.insert(RowIndex(row->Control));
        return;
    }
    // What the source holds where its control showed something else.
    if (mFieldSnapshot::IsRecordLine(line)) {
        if (loaded) ReadRecordLine(pasted, *row, line);
        return;
    }
    if (!PasteLine(*row, line.property, line.value)) return;
    SetMark(row->Control, true);
    // A list pasted into a plot is the user's drawing, as a stored pattern is.
    if (row->ControlKind == Kind::Plot) pasted.Plots[row->Control == plotHRPH ? 0 : 1] = true;
    // The number boxes given a text (a coordinate counts once all four are).
    if (loaded && line.property == QLatin1String(mFieldSnapshot::TextProperty) && IsNumberBox(row->Control))
        pasted.NumberTexts.insert(RowIndex(row->Control));
    // A number of one box, or of a derived box, is the pasted value as the
    // user's, also where the box showed that text for a finer value of the
    // target's (a Held line after it gives the source's in full). Other
    // texts are typed edits, which OK judges.
    if (loaded && line.property == QLatin1String(mFieldSnapshot::TextProperty) &&
        (IsSingleNumberBox(row->Control) || IsOwnOrDerived(row->Control))) {
        if (mConvert::IsNumeric(line.value))
            pasted.Numbers[row->Field] = {mFormNumbers::Value(line.value), mDraftValue::Source::User};
        else
            pasted.Numbers.erase(row->Field);
    }
    pasted.Type = pasted.Type || (selected && row->Name == QLatin1String("optType"));
    if (row->ControlKind == Kind::Plot) pasted.Plots[row->Control == plotHRPH ? 0 : 1] = true;
}

bool cRecordForm::DeleteMarkChanged() const {
    return !m_Record || (chkDelete->checkState() != Qt::Unchecked) != m_Record->Delete();
}

void cRecordForm::PasteFields(const QString& text) {
    // What was typed goes into the draft first; the paste then changes it.
    CommitEdits();
    const Qt::CheckState deleteMark = chkDelete->checkState();
    PlanesBefore planes = PlanesBeforePolarisation();
    const QString polarisation = txtPolarisation->text();
    // The record as it would be written before the paste: the rules it
    // kept then are said when the paste breaks them.
    const bool loaded = !Blank && !BatchMode && m_Record && m_Loaded.size() == m_Rows.size();
    const std::unique_ptr<cBCStation> before = loaded ? ScratchRecord() : nullptr;
    PastedFields pasted;
    const bool every = CarriesEveryControl(text);
    if (before && !every)
        for (const ControlRow& row : m_Rows)
            pasted.Before.push_back(Values(row));
    for (const mFieldSnapshot::Line& line : mFieldSnapshot::Read(text))
        ReadPastedLine(pasted, line, loaded);
    PasteCoordination(pasted.Coordination, pasted.Beyond);
    if (loaded) PasteHeights(pasted.Heights, pasted.HeightMaximum);
    if (loaded) PastedCoordinates(pasted);
    PasteNumbers(pasted.Numbers);
    // A pasted number box holds the draft's value where the paste gave its
    // field one; any other pasted text is taken as typed (a coordinate's
    // part alone), or stays refused.
    if (loaded)
        for (const std::size_t i : pasted.NumberTexts) {
            auto* box = static_cast<QLineEdit*>(m_Rows[i].Control);
            const auto number = pasted.Numbers.find(m_Rows[i].Field);
            if (number == pasted.Numbers.end()) {
                // A pasted text is the user's, also over a rule's value.
                box->setModified(true);
                if (m_Rows[i].Text) CommitBox(box);
                continue;
            }
            // A pasted text is judged as a typed one: refused, the box keeps
            // it and the field the draft's value.
            box->setModified(true);
            double minimum = 0, maximum = 0;
            QString format;
            const bool coordinate = m_Rows[i].Field == u"Latitude" || m_Rows[i].Field == u"Longitude";
            const bool valid =
                number->second.From == mDraftValue::Source::Rule || coordinate ||
                (RangeOf(box, minimum, maximum, format) ? CheckBox(box) : JudgeTypedBox(box, true));
            if (valid)
                box->setModified(false);
            else
                m_Numbers.erase(m_Rows[i].Field);
        }
    // A plot the paste gave a pattern is the user's drawing: a polarisation
    // pasted with it does not draw the envelope over it.
    for (std::size_t p = 0; p < 2; ++p)
        planes.PlotsAsLoaded[p] = planes.PlotsAsLoaded[p] && !pasted.Plots[p];
    const bool polarisationChanged = txtPolarisation->text() != polarisation;
    if (polarisationChanged) {
        for (const ControlRow& row : m_Rows)
            if (row.Control == cmbPolarisation && row.Load) {
                const QSignalBlocker block(cmbPolarisation);
                row.Load(*m_Record);
            }
        PolarisationBehaviour();
    }
    // A list pasted into a plot that the pasted polarisation shows goes in
    // now, as the user's drawing; one it leaves hidden is left out.
    for (std::size_t p = 0; p < 2; ++p) {
        if (!pasted.HiddenPlotLists[p]) continue;
        AntennaPlot* plot = p == 0 ? plotHRPH : plotHRPV;
        const ControlRow& row = m_Rows[RowIndex(plot)];
        if (!IsShown(plot)) {
            for (const ControlValue& v : Values(row))
                if (v.Property == QLatin1String(mFieldSnapshot::TextProperty) &&
                    v.Value != *pasted.HiddenPlotLists[p])
                    pasted.LeftOut.insert(RowIndex(plot));
        } else if (PasteLine(row, QLatin1String(mFieldSnapshot::TextProperty), *pasted.HiddenPlotLists[p])) {
            SetMark(plot, true);
            planes.PlotsAsLoaded[p] = false;
        }
    }
    if (loaded)
        PastePowers(cBCStation::StringToPolarisation(txtPolarisation->text()), polarisationChanged,
                    pasted.Powers);
    // A plane power the polarisation leaves out is left out, as a control the
    // record does not show.
    for (std::size_t b = 0; loaded && b < 2; ++b)
        if (const PastedNumber& p = pasted.Powers[b];
            !IsShown(b == 0 ? txtERPH : txtERPV) && (p.Held || (p.Text && !p.Text->trimmed().isEmpty())))
            pasted.LeftOut.insert(RowIndex(b == 0 ? txtERPH : txtERPV));
    if (polarisationChanged) FollowEnvelopes(planes);
    // The source's stored pattern, or none (the plot then shows what the
    // form shows for a plane without one): OK writes it as the source holds it.
    for (std::size_t p = 0; p < 2; ++p) {
        if (!pasted.Patterns[p] || !IsShown(p == 0 ? plotHRPH : plotHRPV)) continue;
        std::unique_ptr<cBCStation> probe = ScratchRecord();
        for (int i = 0; i < 36; ++i)
            p == 0 ? probe->setHRPH(i, UnsetValue) : probe->setHRPV(i, UnsetValue);
        mPatternRules::Pasted(m_Patterns[p], int(p), *pasted.Patterns[p],
                              mPatternRules::Loaded(*probe, int(p)));
        ShowPattern(int(p));
    }
    FollowDerivedBoxes();
    if (before) SayBrokenRules(*before);
    if (before && !every) SayEmptiedFields(pasted, *before);
    if (!pasted.LeftOut.empty()) {
        QStringList captions;
        for (const std::size_t i : pasted.LeftOut) {
            const QString caption = FieldCaption(m_Rows[i].Control);
            if (!captions.contains(caption)) captions << caption;
        }
        UserInterface().MessageBox(QString::fromLatin1(PasteLeavesOutMessage) + u'\n' + captions.join(u'\n'),
                                   IUserInterface::Buttons::Ok, IUserInterface::Icon::Information,
                                   m_Owner->window()->windowTitle());
    }
    // A pasted deletion mark that changes the record's is said, and the
    // form takes its colour.
    if (chkDelete->checkState() != deleteMark) {
        UpdateDeleteColour();
        UserInterface().MessageBox(
            QString::fromLatin1(chkDelete->checkState() != Qt::Unchecked ? PasteMarksForDeletionMessage
                                                                         : PasteUnmarksForDeletionMessage),
            IUserInterface::Buttons::Ok, IUserInterface::Icon::Information, m_Owner->window()->windowTitle());
    }
}

void cRecordForm::PasteCoordination(const std::map<int, mCoordinationRules::PastedBox>& boxes,
                                    const QList<mCoordinationRules::Country>& beyond) {
    // A paste edits only what the form shows; the batch form takes the
    // boxes' texts alone.
    std::map<int, mCoordinationRules::PastedBox> shown;
    for (const auto& [j, pasted] : boxes)
        if (j < mCoordinationRules::kBoxes && IsShown(txtCoordination[std::size_t(j)])) shown[j] = pasted;
    const bool states = !Blank && !BatchMode;
    m_Countries = CurrentCountries();
    const mCoordinationRules::PasteResult pasted =
        mCoordinationRules::Pasted(m_Countries, m_LoadedCountries, shown, beyond, states);
    for (int j : pasted.Boxes) {
        ShowCoordinationBox(j);
        SetMark(txtCoordination[std::size_t(j)], true);
    }
    ShowCountriesBeyond();
    if (pasted.Lost.isEmpty()) return;
    QStringList lost;
    for (const mCoordinationRules::Country& country : pasted.Lost)
        lost << mCoordinationRules::CountryLabel(country).trimmed();
    UserInterface().MessageBox(QString::fromLatin1(PasteDropsCountriesMessage) + u'\n' + lost.join(u'\n'),
                               IUserInterface::Buttons::Ok, IUserInterface::Icon::Information,
                               m_Owner->window()->windowTitle());
}

void cRecordForm::ShowCountriesBeyond() {
    const QList<mCoordinationRules::Country> beyond =
        m_Record && !Blank && !BatchMode ? mCoordinationRules::BeyondTheBoxes(CurrentCountries())
                                         : QList<mCoordinationRules::Country>();
    QStringList listed;
    for (const mCoordinationRules::Country& country : beyond)
        listed << mCoordinationRules::CountryLabel(country).trimmed();
    fraCoordCountries->setTitle(
        beyond.isEmpty()
            ? QStringLiteral("Coordinated countries")
            : QStringLiteral("Coordinated countries (%1 more beyond these boxes)").arg(beyond.size()));
    fraCoordCountries->setToolTip(
        listed.isEmpty() ? QString() : QStringLiteral("Beyond these boxes:\n") + listed.join(u'\n'));
}

void cRecordForm::HighlightChangedFields(const QString& text) {
    if (text.isEmpty()) return;
    for (const mFieldSnapshot::ControlId& id : mFieldSnapshot::ControlsToPaint(text, CopyFields(true))) {
        QWidget* target = nullptr;
        if (const ControlRow* row = FindRow(id.name, id.index)) target = row->Control;
        if (!target)
            for (QFrame* marker : {picPicColour, picDtEntry, picDtInUse})
                if (marker->objectName().compare(id.name, Qt::CaseInsensitive) == 0) target = marker;
        if (!target) continue;
        if (auto* plot = qobject_cast<AntennaPlot*>(target)) {
            plot->setBackColor(kYellow);
            continue;
        }
        SetBase(target, kYellow);
        if (qobject_cast<QCheckBox*>(target) || qobject_cast<QRadioButton*>(target))
            target->setAutoFillBackground(true);
    }
}
