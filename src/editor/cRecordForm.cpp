#include "editor/cRecordForm.h"

#include "controls/antenna_plot/AntennaPlot.h"
#include "controls/antenna_plot/cAntennaPattern.h"
#include "controls/ctlPlainTextBox.h"
#include "editor/ctlDatePicker.h"
#include "editor/mBatchUpdate.h"
#include "editor/mEditorGrid.h"
#include "editor/mFormNumbers.h"
#include "editor/mFormPaint.h"
#include "editor/mLinkedFields.h"
#include "editor/mPickLists.h"
#include "editor/mRecordCompare.h"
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
    // What this visit's boxes showed starts again from the record.
    m_HeldNumbers.clear();
    m_HeldHeightStates.clear();
    m_HeldPowers = {};
    m_HeldPowerStates.clear();
    m_Given.clear();
    m_FollowedTexts.clear();
    for (QLineEdit* box : {txtApertures, txtVRPMax, txtA1Suppression})
        m_FollowedTexts[box] = box->text();
    HoldValues();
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
