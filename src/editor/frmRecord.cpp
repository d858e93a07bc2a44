#include "editor/frmRecord.h"

#include "controls/antenna_plot/AntennaPlot.h"
#include "editor/cRecordForm.h"
#include "editor/ctlDatePicker.h"
#include "model/IAssignmentList.h"
#include "model/IMainServices.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mCommandGuard.h"
#include "platform/AppError.h"
#include "platform/IUserInterface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

frmRecord::DisplayRunner& Runner() {
    static frmRecord::DisplayRunner runner;
    return runner;
}

// A caption beside a control; it keeps its whole text.
QLabel* Caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setMinimumWidth(label->sizeHint().width());
    return label;
}

} // namespace

frmRecord::frmRecord(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmRecord"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    setFont(font);
    m_Form = std::make_unique<cRecordForm>(this);
    BuildLayout();
    Wire();
    m_Form->TabSwitch(1);
}

frmRecord::~frmRecord() = default;

void frmRecord::SetDisplayRunner(DisplayRunner runner) {
    Runner() = std::move(runner);
}

// --- layout ---

void frmRecord::BuildLayout() {
    cRecordForm& f = *m_Form;
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(4);

    // The far right column runs from the top to the command buttons.
    auto* top = new QHBoxLayout;
    root->addLayout(top, 1);
    auto* mainColumn = new QVBoxLayout;
    top->addLayout(mainColumn, 4);
    auto* leftAndMiddle = new QVBoxLayout;
    mainColumn->addLayout(leftAndMiddle, 1);
    auto* blocks = new QHBoxLayout;
    leftAndMiddle->addLayout(blocks);

    // Left block.
    auto* left = new QGridLayout;
    blocks->addLayout(left, 1);
    int row = 0;
    left->addWidget(Caption(QStringLiteral("Site/assignment name"), this), row, 0);
    left->addWidget(f.txtSiteName, row++, 1, 1, 4);
    left->addWidget(Caption(QStringLiteral("Station name/content"), this), row, 0);
    left->addWidget(f.txtStationName, row++, 1, 1, 4);
    left->addWidget(Caption(QStringLiteral("Licence number"), this), row, 0);
    left->addWidget(f.txtLicenceNumber, row++, 1, 1, 4);
    const auto positionRow = [this](QLineEdit* deg, QLineEdit* min, QLineEdit* sec, QLineEdit* hemi) {
        auto* line = new QHBoxLayout;
        line->setSpacing(2);
        for (auto [box, mark, width] :
             {std::tuple{deg, QStringLiteral("°"), 34}, std::tuple{min, QStringLiteral("'"), 26},
              std::tuple{sec, QStringLiteral("\""), 26}}) {
            box->setFixedWidth(width);
            line->addWidget(box);
            line->addWidget(new QLabel(mark, this));
        }
        hemi->setFixedWidth(22);
        line->addWidget(hemi);
        line->addStretch();
        return line;
    };
    left->addWidget(Caption(QStringLiteral("Position (WGS84)"), this), row, 0);
    left->addLayout(positionRow(f.txtLatDeg, f.txtLatMin, f.txtLatSec, f.txtLatNS), row++, 1, 1, 4);
    left->addLayout(positionRow(f.txtLonDeg, f.txtLonMin, f.txtLonSec, f.txtLonEW), row++, 1, 1, 4);
    left->addWidget(Caption(QStringLiteral("Alphanumeric grid"), this), row, 0);
    left->addWidget(f.txtNGR, row, 1, 1, 2);
    f.cmdMap->setMinimumHeight(46);
    left->addWidget(f.cmdMap, row, 3, 2, 2);
    ++row;
    left->addWidget(Caption(QStringLiteral("Site altitude (m)"), this), row, 0);
    left->addWidget(f.txtSiteAltitude, row++, 1, 1, 2);
    left->addWidget(Caption(QStringLiteral("Antenna height (m)"), this), row, 0);
    left->addWidget(f.txtAntennaHeight, row++, 1, 1, 2);
    left->addWidget(Caption(QStringLiteral("Administration"), this), row, 0);
    left->addWidget(f.txtAdminCountry[0], row, 1);
    left->addWidget(Caption(QStringLiteral("Country"), this), row, 2);
    left->addWidget(f.txtAdminCountry[1], row++, 3);
    left->setRowStretch(row, 1);

    // Middle block.
    auto* middle = new QGridLayout;
    blocks->addLayout(middle, 0);
    row = 0;
    middle->addWidget(Caption(QStringLiteral("Frequency (MHz)"), this), row, 0);
    middle->addWidget(f.txtFrequency, row, 1);
    middle->addWidget(f.txtChannel, row++, 2);
    middle->addWidget(Caption(QStringLiteral("Bandwidth (kHz)"), this), row, 0);
    middle->addWidget(f.txtBandwidth, row++, 1);
    middle->addWidget(Caption(QStringLiteral("Polarisation"), this), row, 0);
    middle->addWidget(f.txtPolarisation, row++, 1, 1, 2);
    middle->addWidget(f.lblHVPower, row, 0);
    middle->addWidget(f.txtERPH, row, 1);
    middle->addWidget(f.txtERPV, row++, 2);
    middle->addWidget(f.lblTotalPower, row, 0);
    middle->addWidget(f.txtTotalERP, row++, 1);
    middle->addWidget(Caption(QStringLiteral("Emission designator"), this), row, 0);
    middle->addWidget(f.txtEmissionDesignator, row++, 1, 1, 2);
    middle->addWidget(f.chkOperational, row++, 0, 1, 3);
    middle->setRowStretch(row, 1);

    // Right block.
    auto* right = new QGridLayout;
    blocks->addLayout(right, 0);
    row = 0;
    const auto rightRow = [&](const QString& caption, QWidget* w, QWidget* marker = nullptr) {
        right->addWidget(Caption(caption, this), row, 0);
        right->addWidget(w, row, 1);
        if (marker) right->addWidget(marker, row, 2);
        ++row;
    };
    rightRow(QStringLiteral("Administration Ref"), f.txtAdministrationReference);
    rightRow(QStringLiteral("Assignment ID"), f.txtAssignmentID);
    rightRow(QStringLiteral("Allotment ID"), f.txtAllotmentID);
    rightRow(QStringLiteral("SFN ID"), f.txtSFNID);
    rightRow(QStringLiteral("Entry date"), f.dtEntry, f.picDtEntry);
    rightRow(QStringLiteral("In-use date"), f.dtInUse, f.picDtInUse);
    rightRow(QStringLiteral("System variant"), f.cmbSystem);
    rightRow(QStringLiteral("Spectrum mask"), f.cmbSpectrumMask);
    right->setRowStretch(row, 1);

    // Tab strip and its three pages on one area.
    f.TabStrip->setDrawBase(true);
    leftAndMiddle->addWidget(f.TabStrip);
    auto* pages = new QGridLayout;
    leftAndMiddle->addLayout(pages, 1);
    auto* plots = new QHBoxLayout;
    plots->addWidget(f.plotHRPH);
    plots->addWidget(f.plotHRPV);
    pages->addLayout(plots, 0, 0);
    auto* heights = new QGridLayout(f.fraEffHgt);
    for (int i = 0; i < 36; ++i) {
        auto* cell = new QVBoxLayout;
        cell->setSpacing(0);
        cell->addWidget(new QLabel(QString::number(i * 10) + QStringLiteral("°"), f.fraEffHgt));
        cell->addWidget(f.txtEffHgt[i]);
        heights->addLayout(cell, i / 9, i % 9);
    }
    heights->addWidget(f.cmdHeff, 0, 9, 4, 1, Qt::AlignTop);
    pages->addWidget(f.fraEffHgt, 0, 0);
    auto* countries = new QGridLayout(f.fraCoordCountries);
    for (int j = 0; j < 20; ++j)
        countries->addWidget(f.txtCoordination[j], j / 4, j % 4);
    pages->addWidget(f.fraCoordCountries, 0, 0);

    // Far right column.
    auto* farRight = new QVBoxLayout;
    top->addLayout(farRight, 0);
    auto* types = new QVBoxLayout(f.fraType);
    types->setSpacing(2);
    types->setContentsMargins(6, 4, 6, 4);
    for (QRadioButton* option : f.optType)
        types->addWidget(option);
    auto* statuses = new QVBoxLayout(f.fraStatus);
    statuses->setSpacing(2);
    statuses->setContentsMargins(6, 4, 6, 4);
    for (QRadioButton* option : f.optStatus)
        statuses->addWidget(option);
    types->addWidget(f.fraStatus);
    farRight->addWidget(f.fraType);
    auto* plan = new QGridLayout(f.fraService[0]);
    const std::pair<QString, QComboBox*> planRows[] = {
        {QStringLiteral("Plan entry code"), f.cmbPlanEntry},
        {QStringLiteral("Assignment code"), f.cmbAssignmentCode},
        {QStringLiteral("RN"), f.cmbRN},
        {QStringLiteral("RPC"), f.cmbRPC}};
    int planRow = 0;
    for (const auto& [caption, box] : planRows) {
        plan->addWidget(Caption(caption, f.fraService[0]), planRow, 0);
        plan->addWidget(box, planRow++, 1);
    }
    auto* aero = new QGridLayout(f.fraService[1]);
    const std::pair<QString, QLineEdit*> aeroRows[] = {
        {QStringLiteral("Apertures (#)"), f.txtApertures},
        {QStringLiteral("VRP loss (dB)"), f.txtVRPMax},
        {QStringLiteral("A1 suppression (dB)"), f.txtA1Suppression}};
    int aeroRow = 0;
    for (const auto& [caption, box] : aeroRows) {
        aero->addWidget(Caption(caption, f.fraService[1]), aeroRow, 0);
        aero->addWidget(box, aeroRow++, 1);
    }
    new QVBoxLayout(f.fraService[2]);
    // The three service frames share one place.
    auto* serviceSlot = new QGridLayout;
    for (QGroupBox* frame : f.fraService)
        serviceSlot->addWidget(frame, 0, 0);
    farRight->addLayout(serviceSlot);
    auto* flags = new QVBoxLayout(f.fraCustomFlags);
    flags->addWidget(f.chkClearedBroadcaster);
    flags->addWidget(f.chkClearedAeronautical);
    farRight->addWidget(f.fraCustomFlags);
    farRight->addStretch();

    // Bottom.
    auto* bottom = new QGridLayout;
    mainColumn->addLayout(bottom);
    f.txtComments->setFixedHeight(48);
    f.txtImportSource->setFixedHeight(48);
    bottom->addWidget(Caption(QStringLiteral("Remarks"), this), 0, 0);
    bottom->addWidget(f.txtComments, 0, 1, 1, 3);
    bottom->addWidget(Caption(QStringLiteral("Database source"), this), 1, 0);
    bottom->addWidget(f.txtImportSource, 1, 1, 1, 3);
    bottom->addWidget(Caption(QStringLiteral("Last modified"), this), 2, 0);
    bottom->addWidget(f.txtLastModified, 2, 1, 1, 3);
    bottom->addWidget(Caption(QStringLiteral("Auxiliary"), this), 3, 0);
    bottom->addWidget(f.txtAuxiliary, 3, 1);
    auto* colour = new QHBoxLayout;
    colour->addWidget(Caption(QStringLiteral("Colour"), this));
    colour->addWidget(f.picColour);
    colour->addWidget(f.picPicColour);
    colour->addStretch();
    bottom->addLayout(colour, 3, 2, 1, 2);

    auto* matches = new QGridLayout;
    matches->addWidget(f.cmdPrevious[1], 0, 0);
    matches->addWidget(f.cmdNext[1], 0, 1);
    matches->addWidget(Caption(QStringLiteral("Matches"), this), 1, 0);
    auto* matchBoxes = new QHBoxLayout;
    matchBoxes->addWidget(f.txtDuplicates, 3);
    matchBoxes->addWidget(f.txtNumDuplicates, 1);
    matches->addLayout(matchBoxes, 1, 1);
    matches->addWidget(Caption(QStringLiteral("Plan reference/target"), this), 2, 0);
    matches->addWidget(f.txtFrequencyPlanMasterRecord, 2, 1);
    bottom->addLayout(matches, 0, 4, 3, 1);
    bottom->addWidget(f.chkDelete, 3, 4);
    bottom->setColumnStretch(1, 2);
    bottom->setColumnStretch(4, 2);

    auto* buttons = new QHBoxLayout;
    root->addLayout(buttons);
    buttons->addWidget(f.cmdPrevious[0]);
    buttons->addWidget(f.cmdNext[0]);
    buttons->addStretch();
    for (QPushButton* b : {f.cmdSave, f.cmdUndo, f.cmdOK, f.cmdCancel})
        buttons->addWidget(b);

    for (QLineEdit* box : {f.txtFrequency, f.txtBandwidth, f.txtERPH, f.txtERPV, f.txtTotalERP})
        box->setFixedWidth(64);
    f.txtChannel->setFixedWidth(44);
    for (QLineEdit* box : {f.txtSiteName, f.txtStationName, f.txtLicenceNumber})
        box->setMaximumWidth(150);
    f.txtPolarisation->setMaximumWidth(100);
    f.txtEmissionDesignator->setMaximumWidth(100);
    for (QGridLayout* grid : {left, middle, right})
        grid->setHorizontalSpacing(4);
    for (QWidget* w :
         std::initializer_list<QWidget*>{f.txtAdministrationReference, f.txtAssignmentID, f.txtAllotmentID,
                                         f.txtSFNID, f.dtEntry, f.dtInUse, f.cmbSystem, f.cmbSpectrumMask})
        w->setMaximumWidth(112);

    // Tab order: the blocks top to bottom, left to right.
    QList<QWidget*> order{f.txtSiteName,
                          f.txtStationName,
                          f.txtLicenceNumber,
                          f.txtLatDeg,
                          f.txtLatMin,
                          f.txtLatSec,
                          f.txtLatNS,
                          f.txtLonDeg,
                          f.txtLonMin,
                          f.txtLonSec,
                          f.txtLonEW,
                          f.txtNGR,
                          f.cmdMap,
                          f.txtSiteAltitude,
                          f.txtAntennaHeight,
                          f.txtAdminCountry[0],
                          f.txtAdminCountry[1],
                          f.txtFrequency,
                          f.txtChannel,
                          f.txtBandwidth,
                          f.txtPolarisation,
                          f.txtERPH,
                          f.txtERPV,
                          f.txtTotalERP,
                          f.txtEmissionDesignator,
                          f.chkOperational,
                          f.txtAdministrationReference,
                          f.txtAssignmentID,
                          f.txtAllotmentID,
                          f.txtSFNID,
                          f.dtEntry,
                          f.dtInUse,
                          f.cmbSystem,
                          f.cmbSpectrumMask,
                          f.txtComments,
                          f.txtImportSource,
                          f.txtAuxiliary,
                          f.chkDelete,
                          f.cmdSave,
                          f.cmdOK};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // A fixed border: the designed size (14775 by 10455 twips), or what the
    // captions need in the fonts this system substitutes for Tahoma.
    setFixedSize(minimumSizeHint().expandedTo(QSize(985, 697)));
}

void frmRecord::Wire() {
    cRecordForm& f = *m_Form;
    const auto guard = [this](auto handler) { return [this, handler] { Guarded(handler); }; };
    connect(f.cmdSave, &QPushButton::clicked, this, guard([this] { cmdSave_Click(); }));
    connect(f.cmdOK, &QPushButton::clicked, this, guard([this] { cmdOK_Click(); }));
    connect(f.cmdUndo, &QPushButton::clicked, this, guard([this] { cmdUndo_Click(); }));
    connect(f.cmdCancel, &QPushButton::clicked, this, guard([this] { cmdCancel_Click(); }));
    connect(f.cmdHeff, &QPushButton::clicked, this, guard([this] { cmdHeff_Click(); }));
    connect(f.cmdMap, &QPushButton::clicked, this, guard([this] { cmdMap_Click(); }));
    connect(f.txtFrequency, &QLineEdit::textChanged, this, guard([this] { m_Form->FrequencyChanged(); }));
    for (QLineEdit* box : {f.txtLatDeg, f.txtLatMin, f.txtLatSec, f.txtLatNS, f.txtLonDeg, f.txtLonMin,
                           f.txtLonSec, f.txtLonEW})
        connect(box, &QLineEdit::textChanged, this, guard([this] { m_Form->UpdateGridReference(); }));
    for (QLineEdit* box : {f.txtERPH, f.txtERPV, f.txtTotalERP})
        connect(box, &QLineEdit::textChanged, this, guard([this, box] { m_Form->PowerTextChanged(box); }));
    connect(f.cmbPolarisation, &QComboBox::currentIndexChanged, this,
            guard([this] { m_Form->PolarisationBehaviour(); }));
    // A typed polarisation brings the picker, and with it the power boxes
    // and plots, into step.
    connect(f.txtPolarisation, &QLineEdit::editingFinished, this, guard([this] {
                const int code = cBCStation::StringToPolarisation(m_Form->txtPolarisation->text());
                if (m_Form->cmbPolarisation->currentIndex() != code)
                    m_Form->cmbPolarisation->setCurrentIndex(code);
                else
                    m_Form->PolarisationBehaviour();
            }));
    for (int i = 0; i < 4; ++i)
        connect(f.optType[i], &QRadioButton::clicked, this, guard([this, i] { m_Form->TypeClicked(i); }));
    for (int i = 0; i < 10; ++i)
        connect(f.optStatus[i], &QRadioButton::clicked, this, guard([this, i] { m_Form->StatusClicked(i); }));
    connect(f.chkDelete, &QCheckBox::clicked, this, guard([this] {
                m_Form->UpdateDeleteColour();
                m_Form->chkDelete->setProperty("Tag", QStringLiteral("True"));
            }));
    connect(f.TabStrip, &QTabBar::currentChanged, this,
            guard([this] { m_Form->TabSwitch(m_Form->TabStrip->currentIndex() + 1); }));
    for (QLineEdit* box :
         {f.txtLatDeg, f.txtLatMin, f.txtLatSec, f.txtLonDeg, f.txtLonMin, f.txtLonSec, f.txtBandwidth,
          f.txtAntennaHeight, f.txtFrequency, f.txtERPH, f.txtERPV, f.txtTotalERP, f.txtSiteName})
        box->installEventFilter(this);
    f.txtNGR->installEventFilter(this);
}

void frmRecord::Guarded(const std::function<void()>& handler) {
    mCommandGuard::Run(QStringLiteral("Record editor"), handler);
}

bool frmRecord::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Another window taking the focus (a message box, the map) moves
        // nothing inside this one: no box is left.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            if (auto* box = qobject_cast<QLineEdit*>(watched)) Guarded([this, box] { LostFocus(box); });
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == m_Form->txtNGR) {
        Guarded([this] { txtNGR_DblClick(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmRecord::LostFocus(QLineEdit* box) {
    cRecordForm& f = *m_Form;
    if (box == f.txtERPH || box == f.txtERPV)
        f.PlaneLostFocus(box == f.txtERPH);
    else if (box == f.txtTotalERP)
        f.TotalLostFocus();
    else if (box == f.txtSiteName)
        f.SiteNameLostFocus();
    else
        f.RangeBoxLostFocus(box);
}

void frmRecord::txtNGR_DblClick() {
    const std::optional<QString> answer = UserInterface().InputBox(QStringLiteral("Enter grid reference"));
    if (!answer || answer->isEmpty()) return;
    m_Form->txtNGR->setText(*answer);
    m_Form->GridReferenceToPosition();
    // The box shows the reference as typed, not as recomputed.
    m_Form->txtNGR->setText(*answer);
}

// --- opening and the commands ---

void frmRecord::ShowEdit(cBCStations& Stations, IAssignmentList* lvAssignments) {
    m_Form->BatchMode = false;
    if (!lvAssignments || lvAssignments->CurrentRow() < 0) return;
    m_lvAssignments = lvAssignments;
    m_Stations = &Stations;
    const int row = lvAssignments->CurrentRow();
    m_Station = Stations.ItemPointer(lvAssignments->Key(row));
    LoadRecord(row + 1);
}

void frmRecord::LoadRecord(int listIndex) {
    if (!m_Station) return;
    m_Form->LoadRecord(*m_Station, listIndex);
    if (!m_Form->LoadComplete()) return;
    setWindowTitle(m_Form->Caption());
    if (isVisible()) return;
    // Each opening starts on the first page with the focus on OK.
    m_Form->TabStrip->setCurrentIndex(0);
    m_Form->TabSwitch(1);
    RunModal();
}

void frmRecord::RunModal() {
    if (Runner())
        Runner()(*this);
    else
        exec();
}

void frmRecord::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_Form->cmdOK->setFocus(Qt::OtherFocusReason);
}

bool frmRecord::SaveRecord() {
    if (!m_Form->ValidateForm()) {
        UserInterface().Beep();
        return false;
    }
    if (m_Station && m_Form->Changed() && m_Form->FormToStation(*m_Station)) {
        if (m_lvAssignments) m_lvAssignments->RefreshLvAssignmentsItem(*m_Station);
        m_Form->TakeLoadedSnapshot();
    }
    return true;
}

void frmRecord::cmdSave_Click() {
    SaveRecord();
}

void frmRecord::cmdOK_Click() {
    m_PreviousFields.clear();
    const bool saved = !m_Form->BatchMode && m_Station ? SaveRecord() : false;
    if (saved || m_Form->Blank) {
        m_Station = nullptr;
        m_Stations = nullptr;
        m_lvAssignments = nullptr;
        done(QDialog::Accepted);
    }
}

void frmRecord::cmdUndo_Click() {
    LoadRecord(m_lvAssignments ? m_lvAssignments->CurrentRow() + 1 : 0);
    m_Form->PaintDisplayBoxes();
}

void frmRecord::cmdCancel_Click() {
    m_PreviousFields.clear();
    m_Form->BatchMode = false;
    m_Station = nullptr;
    done(QDialog::Rejected);
}

void frmRecord::reject() {
    // Esc and the close box: close without writing.
    Guarded([this] { cmdCancel_Click(); });
}
