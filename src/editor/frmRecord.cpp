#include "editor/frmRecord.h"

#include "controls/antenna_plot/AntennaPlot.h"
#include "editor/cRecordForm.h"
#include "editor/ctlDatePicker.h"
#include "editor/mFormNumbers.h"
#include "editor/mFormPaint.h"
#include "editor/mLinkedFields.h"
#include "editor/mPickLists.h"
#include "editor/mRecordNavigation.h"
#include "model/IAssignmentList.h"
#include "model/IMainServices.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mCommandGuard.h"
#include "platform/AppError.h"
#include "platform/IUserInterface.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCompleter>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

constexpr const char* kNoMatchesForReference =
    "This record has no matches, so it shows and keeps no plan reference. Find its duplicates or matches "
    "first.";

frmRecord::DisplayRunner& Runner() {
    static frmRecord::DisplayRunner runner;
    return runner;
}

frmRecord::ColourChooser& Chooser() {
    static frmRecord::ColourChooser chooser;
    return chooser;
}

void PaintWhite(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, Qt::white);
    w->setPalette(p);
}

// A caption beside a control; it keeps its whole text.
QLabel* Caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setMinimumWidth(label->sizeHint().width());
    return label;
}

// An editable box takes the item its text names, letter case aside as the
// completion matches, the way leaving it with the focus does: a typed letter
// and the completion after it become that item's text. Another text stays as
// typed.
void AcceptTypedItem(QComboBox* box) {
    const QString text = box->currentText();
    if (text.isEmpty() || box->itemText(box->currentIndex()) == text) return;
    Qt::MatchFlags flags = Qt::MatchFixedString;
    if (!box->completer() || box->completer()->caseSensitivity() == Qt::CaseSensitive)
        flags |= Qt::MatchCaseSensitive;
    const int item = box->findText(text, flags);
    if (item < 0) return;
    box->setCurrentIndex(item);
    box->setEditText(box->itemText(item));
}

mLinkedFields::PickerKind KindOf(const cRecordForm& f, const QComboBox* picker) {
    if (picker == f.cmbAdminCountry) return mLinkedFields::PickerKind::CountryCode;
    if (picker == f.cmbCoordination) return mLinkedFields::PickerKind::Coordination;
    return mLinkedFields::PickerKind::WholeText;
}

// A country box sets apart a code that the country table has no name for:
// an administration box holds the code, a coordination box the code in its
// first three characters.
void PaintCountryBox(const cRecordForm& f, QLineEdit* box) {
    const bool coordination =
        std::find(f.txtCoordination.begin(), f.txtCoordination.end(), box) != f.txtCoordination.end();
    mFormPaint::PaintCountryCode(
        box, mPickLists::IsUnnamedCountry(coordination ? box->text().left(3) : box->text()));
}

void PaintCountryBoxes(const cRecordForm& f) {
    for (QLineEdit* box : f.txtAdminCountry)
        PaintCountryBox(f, box);
    for (QLineEdit* box : f.txtCoordination)
        PaintCountryBox(f, box);
}

QStringList ItemTexts(const QComboBox* picker) {
    QStringList items;
    items.reserve(picker->count());
    for (int i = 0; i < picker->count(); ++i)
        items << picker->itemText(i);
    return items;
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

void frmRecord::SetColourChooser(ColourChooser chooser) {
    Chooser() = std::move(chooser);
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
    for (QGroupBox* frame : f.fraService) {
        // The place keeps its size whichever frame the frequency shows.
        QSizePolicy policy = frame->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        frame->setSizePolicy(policy);
        serviceSlot->addWidget(frame, 0, 0);
    }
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
    // The channel shown follows the bandwidth too, as the record will show it.
    connect(f.txtBandwidth, &QLineEdit::textChanged, this, guard([this] { m_Form->ShowChannel(); }));
    for (QLineEdit* box : {f.txtLatDeg, f.txtLatMin, f.txtLatSec, f.txtLatNS, f.txtLonDeg, f.txtLonMin,
                           f.txtLonSec, f.txtLonEW})
        connect(box, &QLineEdit::textChanged, this, guard([this] { m_Form->UpdateGridReference(); }));
    connect(f.cmbPolarisation, &QComboBox::currentIndexChanged, this,
            guard([this] { m_Form->PolarisationBehaviour(); }));
    WireLinkedFields();
    for (int i = 0; i < 4; ++i)
        connect(f.optType[i], &QRadioButton::clicked, this, guard([this, i] { m_Form->TypeClicked(i); }));
    for (int i = 0; i < 10; ++i)
        connect(f.optStatus[i], &QRadioButton::clicked, this, guard([this, i] { m_Form->StatusClicked(i); }));
    connect(f.chkDelete, &QCheckBox::clicked, this, guard([this] {
                m_Form->UpdateDeleteColour();
                m_Form->chkDelete->setProperty("Tag", QStringLiteral("True"));
            }));
    connect(f.TabStrip, &QTabBar::currentChanged, this, guard([this] {
                m_Form->TabSwitch(m_Form->TabStrip->currentIndex() + 1);
                // A picker shown over a box the page took away goes with it,
                // as leaving it does; the form moves the focus on.
                if (m_PickerBox && !m_PickerBox->isVisible())
                    if (QComboBox* picker = PickerOf(m_PickerBox); picker && picker->isVisible())
                        picker->hide();
            }));
}

void frmRecord::Guarded(const std::function<void()>& handler) {
    mCommandGuard::Run(QStringLiteral("Record editor"), handler);
}

namespace {

// A combo box's property: the user moved its dropped list's highlight with
// the keys since the list dropped.
constexpr const char* kDroppedItemKeyed = "DroppedItemKeyed";
// The in-use date picker's property: it held a date before the change at hand.
constexpr const char* kInUseDateShown = "InUseDateShown";

bool IsModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_AltGr ||
           key == Qt::Key_Meta || key == Qt::Key_Super_L || key == Qt::Key_Super_R;
}

} // namespace

bool frmRecord::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return QDialog::eventFilter(watched, event);
    cRecordForm& f = *m_Form;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Update and OK answer their mnemonics at once, as the key press
        // below: the focused box's leave handling runs first.
        if (widget == QApplication::focusWidget() && MnemonicButton(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        bool consumed = false;
        Guarded([&] { consumed = KeyPressed(widget, *static_cast<QKeyEvent*>(event)); });
        if (consumed) return true;
        break;
    }
    case QEvent::FocusIn:
        if (const auto reason = static_cast<QFocusEvent*>(event)->reason();
            reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            NoteFocusIn(widget);
        if (auto* box = qobject_cast<QLineEdit*>(widget); box && box == m_ClosedPickerBox)
            m_ClosedPickerBox = nullptr;
        else if (box && PickerOf(box))
            Guarded([this, box] { OpenPicker(box); });
        break;
    case QEvent::FocusOut: {
        // Another window taking the focus (a message box, the map, a
        // drop-down list) moves nothing inside this one: no box is left.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // A widget hidden or disabled while it had the focus: Qt passes
            // the focus on to the next control, which the user did not choose.
            m_FocusLeftGone = !widget->isVisible() || !widget->isEnabled();
            Guarded([this, widget] { FocusLeft(widget); });
        }
        break;
    }
    case QEvent::MouseButtonPress:
        TouchedControl(widget);
        // A click or a double click on the channel box asks for a channel;
        // the modal dialog takes the rest of a double click.
        if (widget == f.txtChannel && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            Guarded([this] { txtChannel_Click(); });
            return true;
        }
        // A box whose picker Esc closed keeps the focus, so no focus change
        // opens the picker again: the click on the box does.
        if (auto* box = qobject_cast<QLineEdit*>(widget);
            box && box == QApplication::focusWidget() && PickerOf(box) &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            Guarded([this, box] { OpenPicker(box); });
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (widget == f.txtChannel) return true;
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
        if (widget == f.picColour) {
            Guarded([this] { picColour_Click(); });
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (widget == f.txtNGR) {
            Guarded([this] { txtNGR_DblClick(); });
            return true;
        }
        if (widget == f.txtFrequencyPlanMasterRecord) {
            Guarded([this] { txtFrequencyPlanMasterRecord_DblClick(); });
            return true;
        }
        if (widget == f.txtChannel) {
            Guarded([this] { txtChannel_Click(); });
            return true;
        }
        break;
    case QEvent::ContextMenu:
    case QEvent::Drop:
        // The context menu and a drop act in the control the user chose.
        TouchedControl(widget);
        break;
    case QEvent::Wheel:
        // A wheel changes a code box only while it holds the focus.
        if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->window() == this) {
            const QWidget* focus = QApplication::focusWidget();
            if (focus != combo && !combo->isAncestorOf(focus)) return true;
        }
        break;
    case QEvent::Show:
        // A list drops on no item of the user's.
        if (QComboBox* combo = DroppedListOwner(widget); combo && widget->isWindow())
            combo->setProperty(kDroppedItemKeyed, false);
        break;
    case QEvent::MouseMove:
        // The pointer over a dropped list moves its highlight: no choice.
        if (QComboBox* combo = DroppedListOwner(widget); combo && widget == combo->view()->viewport()) {
            const QModelIndex under =
                combo->view()->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (under.isValid() && under != combo->view()->currentIndex())
                combo->setProperty(kDroppedItemKeyed, false);
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void frmRecord::LostFocus(QLineEdit* box) {
    cRecordForm& f = *m_Form;
    if (f.BatchMode) {
        // A filled box of the range table shows, as the record's form does,
        // the value it writes: in its format, or red when out of range.
        if (box == f.txtSiteName) {
            f.SiteNameLostFocus();
        } else if (!box->text().trimmed().isEmpty()) {
            const cRecordForm::Judged judged(f);
            f.CheckBox(box);
        }
        RepaintBatchPosition();
        return;
    }
    if (box == f.txtERPH || box == f.txtERPV)
        f.PlaneLostFocus(box == f.txtERPH);
    else if (box == f.txtTotalERP)
        f.TotalLostFocus();
    else if (box == f.txtSiteName)
        f.SiteNameLostFocus();
    else
        f.RangeBoxLostFocus(box);
    f.FollowDerivedBoxes();
}

void frmRecord::txtNGR_DblClick() {
    const std::optional<QString> answer = UserInterface().InputBox(QStringLiteral("Enter grid reference"));
    if (!answer || answer->isEmpty()) return;
    cRecordForm& f = *m_Form;
    const std::array<QLineEdit*, 8> position{f.txtLatDeg, f.txtLatMin, f.txtLatSec, f.txtLatNS,
                                             f.txtLonDeg, f.txtLonMin, f.txtLonSec, f.txtLonEW};
    QStringList before;
    for (QLineEdit* box : position)
        before << box->text();
    // A text that is not read whole moves nothing: the grid box keeps the
    // reference of the position, and the user learns what was not read.
    if (!f.GridReferenceToPosition(*answer)) {
        UserInterface().MessageBox(QStringLiteral("\"") + *answer +
                                       QStringLiteral("\" is no grid reference. Enter a GB National Grid "
                                                      "reference (TQ 301 796), an Irish Grid reference "
                                                      "(IO 159 347) or a GEOREF reference (MKQG 52 30); the "
                                                      "position stays as it is."),
                                   IUserInterface::Buttons::Ok, IUserInterface::Icon::Warning, windowTitle());
        return;
    }
    // The box shows the reference as typed, not as recomputed.
    f.txtNGR->setText(*answer);
    cRecordForm::SetEdited(f.txtNGR);
    // The position the reference gave counts as typed.
    for (std::size_t i = 0; i < position.size(); ++i)
        if (position[i]->text() != before[int(i)]) WriteFilled(position[i], position[i]->text());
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
    // A picker open on the record shown before goes without writing.
    m_PickerBox = nullptr;
    m_PickerChosen = false;
    if (IsPicker(QApplication::focusWidget())) m_Form->cmdOK->setFocus(Qt::OtherFocusReason);
    m_Form->LoadRecord(*m_Station, listIndex);
    PaintCountryBoxes(*m_Form);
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

QPushButton* frmRecord::MnemonicButton(const QKeyEvent& event) const {
    if (!event.modifiers().testFlag(Qt::AltModifier)) return nullptr;
    const QKeySequence pressed(event.keyCombination());
    for (QPushButton* button : {m_Form->cmdSave, m_Form->cmdOK})
        if (button->isVisible() && button->isEnabled() && QKeySequence::mnemonic(button->text()) == pressed)
            return button;
    return nullptr;
}

void frmRecord::FinishFocusedControl() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != this) return;
    if (auto* picker = qobject_cast<QComboBox*>(focus); picker && IsPicker(picker)) {
        WritePickerBack(picker);
        return;
    }
    QWidget* control = m_Form->ControlOf(focus);
    if (auto* box = qobject_cast<QComboBox*>(control); box && box->isEditable()) AcceptTypedItem(box);
    if (control) LeavingControl(control);
    if (auto* box = qobject_cast<QLineEdit*>(focus)) LostFocus(box);
}

bool frmRecord::LeaveChangedForm() {
    if (!m_Station || m_Form->BatchMode || m_Form->Blank || !m_Form->LoadComplete()) return true;
    FinishFocusedControl();
    if (!m_Form->Changed()) return true;
    switch (UserInterface().MessageBox(QString::fromLatin1(mRecordNavigation::SaveChangesQuestion),
                                       IUserInterface::Buttons::YesNoCancel, IUserInterface::Icon::Question,
                                       windowTitle())) {
    case IUserInterface::Answer::Yes:
        return SaveRecord();
    case IUserInterface::Answer::No:
        return true;
    default:
        return false;
    }
}

bool frmRecord::SaveRecord() {
    FinishFocusedControl();
    // A refusal says why, as the batch form's does.
    if (QStringList problems; !m_Form->ValidateForm(&problems)) {
        UserInterface().Beep();
        UserInterface().MessageBox(QStringLiteral("These fields cannot be written to the record:\n\n") +
                                       problems.join(u'\n'),
                                   IUserInterface::Buttons::Ok, IUserInterface::Icon::Warning, windowTitle());
        return false;
    }
    // A pattern the station file cannot keep is not written.
    if (const QStringList problems = m_Form->PatternProblems(); !problems.isEmpty()) {
        UserInterface().MessageBox(problems.join(u'\n'), IUserInterface::Buttons::Ok,
                                   IUserInterface::Icon::Warning, windowTitle());
        return false;
    }
    if (m_Station && m_Form->Changed() && m_Form->FormToStation(*m_Station)) {
        if (m_lvAssignments) m_lvAssignments->RefreshLvAssignmentsItem(*m_Station);
        m_Form->TakeLoadedSnapshot();
    }
    // A write is followed by a load, so that nothing the load derived
    // outlives it; a record left as it was shows its own values again.
    if (m_Station) ReloadShownRecord();
    return true;
}

void frmRecord::ReloadShownRecord() {
    cRecordForm& f = *m_Form;
    const int tab = f.TabStrip->currentIndex();
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() != this) focus = nullptr;
    // An open picker, its choice written, goes without writing again and
    // opens anew on its box.
    if (IsPicker(focus)) {
        focus = m_PickerBox;
        m_PickerBox = nullptr;
        m_PickerChosen = false;
        f.cmdOK->setFocus(Qt::OtherFocusReason);
    }
    f.LoadRecord(*m_Station, -1);
    PaintCountryBoxes(f);
    if (!f.LoadComplete()) return;
    f.TabStrip->setCurrentIndex(tab);
    f.TabSwitch(tab + 1);
    f.PaintDisplayBoxes();
    if (focus && focus != QApplication::focusWidget() && focus->isVisible())
        focus->setFocus(Qt::OtherFocusReason);
    if (auto* box = qobject_cast<QLineEdit*>(focus)) box->setCursorPosition(int(box->text().size()));
    if (auto* memo = qobject_cast<QPlainTextEdit*>(focus)) memo->moveCursor(QTextCursor::End);
}

void frmRecord::cmdSave_Click() {
    SaveRecord();
}

void frmRecord::cmdOK_Click() {
    m_PreviousFields.clear();
    // The batch form, like a record's, takes the focused control's value
    // first: an open picker's choice, a box's leave handling.
    if (m_Form->BatchMode) FinishFocusedControl();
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

// --- linked fields ---

void frmRecord::WireLinkedFields() {
    cRecordForm& f = *m_Form;
    const auto guard = [this](auto handler) { return [this, handler] { Guarded(handler); }; };
    for (int i = 0; i < 2; ++i) {
        connect(f.cmdNext[i], &QPushButton::clicked, this, guard([this, i] { cmdNext_Click(i); }));
        connect(f.cmdPrevious[i], &QPushButton::clicked, this, guard([this, i] { cmdPrevious_Click(i); }));
    }
    for (AntennaPlot* plot : {f.plotHRPH, f.plotHRPV})
        connect(plot, &AntennaPlot::LossChanged, this, guard([this, plot] {
                    // The user's change of the edit list; redrawing by the program marks nothing.
                    if (plot->isAncestorOf(QApplication::focusWidget())) UserChanged(plot);
                }));
    connect(f.dtEntry, &ctlDatePicker::ValueChanged, this, guard([this] { UserChanged(m_Form->dtEntry); }));
    connect(f.dtInUse, &ctlDatePicker::ValueChanged, this, guard([this] { dtInUse_Click(); }));
    // A load or a clear gives the in-use date without its change handling:
    // the link starts from what it gave.
    connect(f.dtInUse->CheckBox(), &QCheckBox::toggled, this, [this](bool on) {
        if (m_Form->dtInUse->signalsBlocked()) m_Form->dtInUse->setProperty(kInUseDateShown, on);
    });
    for (QComboBox* picker :
         {f.cmbPolarisation, f.cmbLatNS, f.cmbLonEW, f.cmbAdminCountry, f.cmbCoordination})
        connect(picker, &QComboBox::activated, this, [this, picker] { NoteChoice(picker); });
    // A choice in a list is the user's; a code box of the table is marked by it.
    for (QComboBox* box : findChildren<QComboBox*>())
        connect(box, &QComboBox::activated, this, [this, box] {
            if (m_Form->ControlOf(box) == box && !IsPicker(box))
                UserChanged(box);
            else
                TouchedControl(box);
        });
    // A country code the program or the user puts into its box is painted
    // as the country table names it or not.
    for (QLineEdit* box : f.txtAdminCountry)
        connect(box, &QLineEdit::textChanged, this, [this, box] { PaintCountryBox(*m_Form, box); });
    for (QLineEdit* box : f.txtCoordination)
        connect(box, &QLineEdit::textChanged, this, [this, box] { PaintCountryBox(*m_Form, box); });
    // The user's own changes of a control's value mark it: typing, the
    // context menu's paste and a drop in a text box or a code box, a toggle,
    // a typed remark. Keys, clicks and focus moves alone mark nothing.
    for (const cRecordForm::ControlRow& row : f.Rows()) {
        QWidget* control = row.Control;
        if (auto* box = qobject_cast<QLineEdit*>(control))
            connect(box, &QLineEdit::textEdited, this, [this, control] { UserChanged(control); });
        else if (auto* code = qobject_cast<QComboBox*>(control); code && code->lineEdit())
            connect(code->lineEdit(), &QLineEdit::textEdited, this,
                    [this, control] { UserChanged(control); });
        else if (auto* check = qobject_cast<QCheckBox*>(control))
            connect(check, &QCheckBox::clicked, this, [this, control] { UserChanged(control); });
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
            connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] {
                if (memo->document()->isModified()) UserChanged(memo);
            });
    }
    // Every drop-down list exists from here on, so that the filter below
    // sees its keys too. A wheel gives a code box no focus.
    for (QComboBox* box : findChildren<QComboBox*>()) {
        box->view();
        if (box->focusPolicy() == Qt::WheelFocus) box->setFocusPolicy(Qt::StrongFocus);
    }
    // The window sees every key, focus move and click of its controls first.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

bool frmRecord::KeyPressed(QWidget* watched, const QKeyEvent& event) {
    // A key the focused control passed on to its parents was handled there.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == this && focus != watched) return false;
    if (!focus || focus->window() != this) focus = watched;
    cRecordForm& f = *m_Form;
    if (watched->window() != this) {
        // A dropped list keeps its own keys; a command first takes the item
        // the keys highlighted, as Enter would, and then acts on its box.
        QComboBox* combo = DroppedListOwner(watched);
        if (combo && TypeCodeLetter(combo, event)) {
            combo->setProperty(kDroppedItemKeyed, true);
            return true;
        }
        if (!combo) return false;
        if (!CommandInDroppedList(event)) {
            if (!IsModifierKey(event.key())) combo->setProperty(kDroppedItemKeyed, true);
            return false;
        }
        TakeDroppedItem(combo);
        focus = combo;
    }
    if (QPushButton* button = MnemonicButton(event)) {
        button->click();
        return true;
    }
    const bool ctrl = event.modifiers().testFlag(Qt::ControlModifier);
    auto* openPicker = qobject_cast<QComboBox*>(focus);
    if (!IsPicker(openPicker)) openPicker = nullptr;
    if (QComboBox* picker = openPicker) {
        if (TypeCodeLetter(picker, event)) return true;
        EmptyPicker(picker, event);
        // Tab leaves a picker for the control beside its box.
        if (!ctrl && (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab) && m_PickerBox) {
            FocusBeside(m_PickerBox, event.key() == Qt::Key_Tab);
            // The control the Tab lands in is the user's, also where the
            // choice it wrote disabled the one beside the box.
            m_GivenControl = nullptr;
            return true;
        }
        // Enter presses the default button without leaving the picker: the
        // choice goes into its box first.
        if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) WritePickerBack(picker);
        // Esc closes the picker alone; on the form it is Cancel.
        if (event.key() == Qt::Key_Escape && event.modifiers() == Qt::NoModifier && m_PickerBox) {
            ClosePicker(picker);
            return true;
        }
    }
    // The blank form of the batch update takes no commands.
    if (!m_lvAssignments || f.BatchMode) return false;
    using mRecordNavigation::Command;
    // The form's keys act before the focused box, a multi-line one included.
    const Command command = mRecordNavigation::CommandForKey(event.key(), event.modifiers());
    // Before a copy or a paste: an open picker's choice is its box's (the
    // copy takes the box), and an edit in a focused power or height box is
    // taken into the draft, as OK takes it: the copy carries it, and a
    // paste, which shows the draft's powers and heights, keeps it.
    const auto takeInFocusedEdit = [&] {
        if (openPicker)
            WritePickerBack(openPicker);
        else if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                 box && box->window() == this && f.IsDraftBox(box))
            LostFocus(box);
    };
    switch (command) {
    case Command::None:
        return false;
    case Command::PreviousRecord:
    case Command::NextRecord:
        MoveRecord(command == Command::NextRecord);
        break;
    case Command::MarkForDeletion:
        // The mark's colours without changing the mark.
        f.UpdateDeleteColour();
        break;
    case Command::Help:
        UserInterface().MessageBox(mRecordNavigation::HelpText(), IUserInterface::Buttons::Ok,
                                   IUserInterface::Icon::Information,
                                   QString::fromLatin1(mRecordNavigation::HelpTitle));
        break;
    case Command::CopyChangedFields:
    case Command::CopyAllFields: {
        // The control the user's focus rests in goes with the changed
        // fields; one the form moved the focus into does not.
        QWidget* held = openPicker ? m_PickerBox : f.ControlOf(focus);
        if (held && held == m_GivenControl) held = nullptr;
        takeInFocusedEdit();
        m_CopiedFields = f.CopyFields(command == Command::CopyAllFields, held);
        break;
    }
    case Command::PasteFields:
        takeInFocusedEdit();
        f.PasteFields(m_CopiedFields);
        PaintCountryBoxes(f);
        // The open picker shows what its box holds after the paste.
        if (openPicker && openPicker != f.cmbPolarisation && m_PickerBox) {
            openPicker->setPlaceholderText(m_PickerBox->text());
            openPicker->setCurrentIndex(mLinkedFields::PickerSelection(
                KindOf(f, openPicker), ItemTexts(openPicker), m_PickerBox->text()));
        }
        break;
    case Command::FindByIndex:
        FindByIndex();
        break;
    }
    return mRecordNavigation::ConsumesKey(command);
}

void frmRecord::FocusLeft(QWidget* widget) {
    auto* picker = qobject_cast<QComboBox*>(widget);
    if (!IsPicker(picker)) picker = DroppedListOwner(widget);
    if (IsPicker(picker)) {
        // The focus going into the picker's own dropped list leaves nothing.
        // Hiding the picker there would take the list with it and leave the
        // focus in a hidden list; the window, active again, would then pass
        // it on from the hidden picker to the next control of the chain,
        // System variant.
        QWidget* next = QApplication::focusWidget();
        if (next && (next == picker || DroppedListOwner(next) == picker)) return;
        WritePickerBack(picker);
        m_PickerBox = nullptr;
        picker->hide();
        return;
    }
    cRecordForm& f = *m_Form;
    QWidget* control = f.ControlOf(widget);
    QWidget* next = QApplication::focusWidget();
    // Leaving comes before losing the focus; moving inside one control
    // (a date picker's parts) leaves nothing.
    if (control && (!next || f.ControlOf(next) != control)) LeavingControl(control);
    if (auto* box = qobject_cast<QLineEdit*>(widget)) LostFocus(box);
}

void frmRecord::LeavingControl(QWidget* control) {
    cRecordForm& f = *m_Form;
    if (control == f.txtFrequency) {
        DefaultBandwidth();
        return;
    }
    // An editable code box ends on an item, a code typed alone, or red.
    if (auto* code = qobject_cast<QComboBox*>(control); code && code->isEditable()) f.JudgeTypedBox(code);
}

void frmRecord::NoteFocusIn(QWidget* widget) {
    const bool given = std::exchange(m_FocusLeftGone, false);
    QWidget* control = m_Form->ControlOf(widget);
    // A move between the parts of one control keeps the note, and so does
    // the move from a box into its picker.
    if (control && control == m_GivenControl) return;
    if (m_GivenControl && IsPicker(widget) && m_PickerBox == m_GivenControl) return;
    m_GivenControl = given ? control : nullptr;
}

void frmRecord::UserChanged(QWidget* control) {
    // A number, position, power or height box is marked by the value the
    // draft takes from it, never by a key.
    const auto* box = qobject_cast<const QLineEdit*>(control);
    if (!box || !m_Station || m_Form->BatchMode || !m_Form->IsDraftBox(box)) cRecordForm::SetEdited(control);
    TouchedControl(control);
}

void frmRecord::TouchedControl(QWidget* widget) {
    if (!m_GivenControl) return;
    if (m_Form->ControlOf(widget) == m_GivenControl || DroppedListOwner(widget) == m_GivenControl)
        m_GivenControl = nullptr;
}

QComboBox* frmRecord::PickerOf(const QLineEdit* box) const {
    cRecordForm& f = *m_Form;
    if (!box) return nullptr;
    if (box == f.txtPolarisation) return f.cmbPolarisation;
    if (box == f.txtLatNS) return f.cmbLatNS;
    if (box == f.txtLonEW) return f.cmbLonEW;
    if (std::find(f.txtAdminCountry.begin(), f.txtAdminCountry.end(), box) != f.txtAdminCountry.end())
        return f.cmbAdminCountry;
    if (std::find(f.txtCoordination.begin(), f.txtCoordination.end(), box) != f.txtCoordination.end())
        return f.cmbCoordination;
    return nullptr;
}

bool frmRecord::IsPicker(const QWidget* widget) const {
    const cRecordForm& f = *m_Form;
    return widget && (widget == f.cmbPolarisation || widget == f.cmbLatNS || widget == f.cmbLonEW ||
                      widget == f.cmbAdminCountry || widget == f.cmbCoordination);
}

void frmRecord::OpenPicker(QLineEdit* box) {
    QComboBox* picker = PickerOf(box);
    if (!picker || !isVisible()) return;
    m_PickerBox = box;
    m_PickerChosen = false;
    m_TypedCode.clear();
    m_CodeTakenAsTyped = false;
    picker->move(box->mapTo(this, QPoint(0, 0)));
    const int selected =
        mLinkedFields::PickerSelection(KindOf(*m_Form, picker), ItemTexts(picker), box->text());
    // A box that names no item opens a picker without a chosen item, showing
    // the box's text. The polarisation picker keeps its item, which the
    // pattern plots follow.
    if (picker != m_Form->cmbPolarisation) picker->setPlaceholderText(box->text());
    if (selected >= 0 || picker != m_Form->cmbPolarisation) picker->setCurrentIndex(selected);
    picker->show();
    picker->raise();
    picker->setFocus(Qt::OtherFocusReason);
}

void frmRecord::NoteChoice(QComboBox* picker) {
    m_TypedCode.clear();
    m_CodeTakenAsTyped = false;
    if (m_PickerBox && PickerOf(m_PickerBox) == picker) m_PickerChosen = true;
}

bool frmRecord::TypeCodeLetter(QComboBox* picker, const QKeyEvent& event) {
    const cRecordForm& f = *m_Form;
    if (picker != f.cmbAdminCountry && picker != f.cmbCoordination) return false;
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString text = event.text();
    if (text.size() != 1 || !text[0].isLetterOrNumber()) return false;
    // A pause as long as the keyboard's search interval starts a new code.
    QString before = m_TypedCode;
    if (!m_TypedCodeTime.isValid() || m_TypedCodeTime.elapsed() > QApplication::keyboardInputInterval())
        before.clear();
    const mPickLists::TypedCode typed = mPickLists::TypeCode(ItemTexts(picker), before, text[0]);
    if (picker->view()->isVisible()) {
        // A dropped list highlights the item; Enter takes it.
        picker->view()->setCurrentIndex(
            typed.Item >= 0 ? picker->model()->index(typed.Item, picker->modelColumn()) : QModelIndex());
    } else {
        // A code the list does not name shows as typed, no item chosen.
        picker->setPlaceholderText(typed.Text);
        picker->setCurrentIndex(typed.Item);
        NoteChoice(picker);
        m_CodeTakenAsTyped = typed.Item < 0;
    }
    m_TypedCode = typed.Text;
    m_TypedCodeTime.start();
    return true;
}

bool frmRecord::EmptyPicker(QComboBox* picker, const QKeyEvent& event) {
    if (picker == m_Form->cmbPolarisation || !m_PickerBox) return false;
    if (event.key() != Qt::Key_Delete && event.key() != Qt::Key_Backspace) return false;
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    picker->setPlaceholderText(QString());
    picker->setCurrentIndex(-1);
    NoteChoice(picker);
    return true;
}

QComboBox* frmRecord::DroppedListOwner(QWidget* widget) const {
    if (!widget || widget->window() == this) return nullptr;
    // The list's popup window is a child of its combo box.
    for (QWidget* w = widget->window()->parentWidget(); w; w = w->parentWidget())
        if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->window() == this ? combo : nullptr;
    return nullptr;
}

bool frmRecord::CommandInDroppedList(const QKeyEvent& event) const {
    if (MnemonicButton(event)) return true;
    if (!m_lvAssignments || m_Form->BatchMode) return false;
    if (event.key() == Qt::Key_PageUp || event.key() == Qt::Key_PageDown) return false;
    return mRecordNavigation::ConsumesKey(mRecordNavigation::CommandForKey(event.key(), event.modifiers()));
}

void frmRecord::TakeDroppedItem(QComboBox* combo) {
    // The item under the pointer is no choice: the list closes without one.
    const bool keyed = combo->property(kDroppedItemKeyed).toBool();
    const QModelIndex item = combo->view()->currentIndex();
    combo->hidePopup();
    if (!keyed || !item.isValid() || !item.flags().testFlag(Qt::ItemIsEnabled)) return;
    combo->setCurrentIndex(item.row());
    // An editable box shows the whole item, even when it was typed over.
    if (combo->isEditable()) combo->setEditText(combo->itemText(item.row()));
    NoteChoice(combo);
    // The item is the user's choice, as a click on it is.
    if (m_Form->ControlOf(combo) == combo && !IsPicker(combo)) UserChanged(combo);
}

void frmRecord::WritePickerBack(QComboBox* picker) {
    QLineEdit* box = m_PickerBox;
    const bool chosen = m_PickerChosen;
    const bool asTyped = m_CodeTakenAsTyped && picker->currentIndex() < 0;
    m_PickerChosen = false;
    m_CodeTakenAsTyped = false;
    if (!box || PickerOf(box) != picker) return;
    cRecordForm& f = *m_Form;
    const mLinkedFields::PickerKind kind = KindOf(f, picker);
    const std::optional<QString> text = mLinkedFields::PickerWriteBack(
        kind, chosen, asTyped ? m_TypedCode : picker->currentText(), box->text());
    if (!text) return;
    // The coordination box's index (its array's size for another box).
    const int coordinationBox =
        int(std::find(f.txtCoordination.begin(), f.txtCoordination.end(), box) - f.txtCoordination.begin());
    if (kind == mLinkedFields::PickerKind::Coordination) {
        // A country listed in another box is refused: the box keeps what it held.
        if (const QString refusal = f.CoordinationRefusal(coordinationBox, *text); !refusal.isEmpty()) {
            box->setToolTip(refusal);
            UserInterface().Beep();
            return;
        }
    }
    const bool hemisphere = picker == f.cmbLatNS || picker == f.cmbLonEW;
    // The batch form paints a hemisphere it needs red until one is chosen.
    if (!hemisphere || f.BatchMode) PaintWhite(box);
    // The draft takes a coordination box's country, which the box then shows.
    // A changed hemisphere moves the grid reference through the box's change.
    if (kind == mLinkedFields::PickerKind::Coordination)
        f.CoordinationPicked(coordinationBox, *text);
    else
        box->setText(*text);
    cRecordForm::SetEdited(box);
    // A hemisphere chosen or emptied: the position is judged again.
    if (hemisphere && !f.BatchMode) f.RangeBoxLostFocus(box);
    if (picker == f.cmbPolarisation) {
        const cRecordForm::PlanesBefore planes = f.PlanesBeforePolarisation();
        f.PolarisationBehaviour();
        // The batch form writes no total with plane powers.
        f.PolarisationChosen(planes);
        f.FollowEnvelopes(planes);
        // The boxes derived from the total follow at the pick.
        f.FollowDerivedBoxes();
    }
}

void frmRecord::ClosePicker(QComboBox* picker) {
    cRecordForm& f = *m_Form;
    QLineEdit* box = m_PickerBox;
    m_PickerBox = nullptr;
    m_PickerChosen = false;
    m_CodeTakenAsTyped = false;
    const int named = mLinkedFields::PickerSelection(KindOf(f, picker), ItemTexts(picker), box->text());
    if (named >= 0 && picker->currentIndex() != named) {
        // The plots and the power boxes followed the items passed on the
        // way; they show the box's polarisation again.
        const cRecordForm::PlanesBefore planes = f.PlanesBeforePolarisation();
        picker->setCurrentIndex(named);
        if (picker == f.cmbPolarisation) {
            f.PolarisationChosen(planes);
            f.FollowEnvelopes(planes);
            f.FollowDerivedBoxes();
        }
    }
    m_ClosedPickerBox = box;
    box->setFocus(Qt::OtherFocusReason);
    if (QApplication::focusWidget() != box) m_ClosedPickerBox = nullptr;
    picker->hide();
}

void frmRecord::FocusBeside(QWidget* box, bool forward) {
    QWidget* w = box;
    for (int step = 0; step < 1000; ++step) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == box) return;
        if (w->window() == this && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !IsPicker(w) && !w->focusProxy()) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void frmRecord::DefaultBandwidth() {
    cRecordForm& f = *m_Form;
    // The batch form shows no default: each record keeps its own bandwidth
    // unless the user types one.
    if (f.BatchMode) return;
    if (BandwidthTypedGivesNone()) return;
    const double recordBandwidth = m_Station ? m_Station->Bandwidth() : 0;
    // Without a band default and a bandwidth of the record's the box stays
    // as it is: the next frequency with a default fills it.
    if (!mLinkedFields::DefaultBandwidth(mFormNumbers::Value(f.txtFrequency->text())) &&
        !(recordBandwidth > 0))
        return;
    const std::optional<QString> text =
        mLinkedFields::BandwidthAfterFrequency(mFormNumbers::Value(f.txtBandwidth->text()),
                                               mFormNumbers::Value(f.txtFrequency->text()), recordBandwidth);
    // The fill goes with a frequency the user changed; after a mere pass
    // through the frequency it is no change of the user's.
    // (a frequency finer than its box shows reads back as the text it shows).
    const std::optional<double> frequency = mFormNumbers::Number(f.txtFrequency->text());
    const bool usersChange = m_Station && frequency != std::optional(m_Station->Frequency()) &&
                             f.txtFrequency->text() != mFormNumbers::Format(m_Station->Frequency(), u"0.000");
    if (!text) return;
    if (*text != f.txtBandwidth->text())
        WriteFilled(f.txtBandwidth, *text, usersChange);
    else if (usersChange && mFormNumbers::Number(*text) != std::optional(m_Station->Bandwidth()))
        f.MarkGiven(f.txtBandwidth);
}

bool frmRecord::BandwidthTypedGivesNone() const {
    const cRecordForm& f = *m_Form;
    const QString text = f.txtBandwidth->text();
    return !f.BatchMode && f.HoldsEdit(f.txtBandwidth) && !text.trimmed().isEmpty() &&
           !(mFormNumbers::Number(text) > 0.0);
}

void frmRecord::WriteFilled(QLineEdit* box, const QString& text, bool usersChange) {
    // The draft takes the value, which the box then shows.
    m_Form->FillNumber(box, text);
    if (usersChange) m_Form->MarkGiven(box);
    // The box is judged again on what it now shows, as it stands (a ranged
    // box only).
    m_Form->CheckBox(box, false);
}

void frmRecord::txtChannel_Click() {
    const QString answer =
        UserInterface().InputBox(QStringLiteral("Enter TV/DAB channel")).value_or(QString());
    cRecordForm& f = *m_Form;
    // A typed bandwidth text that gives none stays, as after a frequency.
    const bool refusedText = BandwidthTypedGivesNone();
    const std::optional<mLinkedFields::ChannelEntry> entry =
        mLinkedFields::EnterChannel(answer, mFormNumbers::Value(f.txtFrequency->text()),
                                    f.BatchMode ? mFormNumbers::Value(f.txtBandwidth->text())
                                                : mFormNumbers::Number(f.txtBandwidth->text()).value_or(0));
    if (!entry) {
        // A name the channel tables do not know changes nothing, and the
        // user learns so.
        if (!answer.trimmed().isEmpty())
            UserInterface().MessageBox(
                QStringLiteral("\"") + answer +
                    QStringLiteral("\" is no channel. Enter a UHF channel number (21), "
                                   "a VHF channel (E5) or a T-DAB block (12C); the "
                                   "frequency stays as it is."),
                IUserInterface::Buttons::Ok, IUserInterface::Icon::Warning, windowTitle());
        return;
    }
    if (entry->bandwidthText && !refusedText) WriteFilled(f.txtBandwidth, *entry->bandwidthText);
    WriteFilled(f.txtFrequency, entry->frequencyText);
    // The channel box shows what the record derives from the frequency and
    // the bandwidth (another name where the bandwidth is another band's);
    // the batch form, which has no record, the channel entered.
    if (f.BatchMode)
        f.txtChannel->setText(entry->channelText);
    else
        f.FrequencyChanged();
}

void frmRecord::txtFrequencyPlanMasterRecord_DblClick() {
    if (!m_Form->BatchMode && m_Station && m_Station->DuplicateReferences().Count() == 0) {
        // The record shows a plan reference only with matches: an entry
        // would be written without a sign.
        UserInterface().MessageBox(QString::fromLatin1(kNoMatchesForReference), IUserInterface::Buttons::Ok,
                                   IUserInterface::Icon::Information, windowTitle());
        return;
    }
    // The batch form, the same rule over the highlighted records.
    if (m_Form->BatchMode && !BatchReferenceTaken()) return;
    const QString answer =
        UserInterface().InputBox(QStringLiteral("Enter index of the target record")).value_or(QString());
    if (!m_Stations) return;
    const std::optional<QString> reference = mLinkedFields::PlanReference(answer, *m_Stations);
    if (!reference) return;
    cRecordForm& f = *m_Form;
    f.PlanReferenceEntry = *reference;
    QLineEdit* box = f.txtFrequencyPlanMasterRecord;
    // The box shows what the record will show with the reference (the batch
    // form, which has no record, the reference).
    box->setText(f.BatchMode || !m_Station ? *reference
                                           : cRecordForm::PlanReferenceText(*m_Station, *reference));
    QPalette p = box->palette();
    p.setColor(QPalette::Text, Qt::black);
    box->setPalette(p);
    box->setToolTip(QString::fromLatin1(mLinkedFields::UserDefinedCompatibility));
    cRecordForm::SetEdited(box);
    if (f.BatchMode) TellBatchReferenceLeftOut();
}

void frmRecord::picColour_Click() {
    cRecordForm& f = *m_Form;
    const QColor initial = f.ColourValue() < 0 ? QColor(Qt::white) : cRecordForm::BgrColour(f.ColourValue());
    std::optional<QColor> chosen;
    if (Chooser()) {
        chosen = Chooser()(initial);
    } else {
        const QColor picked = QColorDialog::getColor(initial, this);
        if (picked.isValid()) chosen = picked;
    }
    if (!chosen || !chosen->isValid()) return;
    f.setColourValue(cRecordForm::BgrValue(*chosen));
    cRecordForm::SetEdited(f.picColour);
}

void frmRecord::dtInUse_Click() {
    cRecordForm& f = *m_Form;
    cRecordForm::SetEdited(f.dtInUse);
    const bool hasDate = f.dtInUse->Value().has_value();
    const bool hadDate = f.dtInUse->property(kInUseDateShown).toBool();
    f.dtInUse->setProperty(kInUseDateShown, hasDate);
    // The batch form starts without a date, the operational box in its
    // blank state.
    const int operational = m_Station ? m_Station->Operational() : 0;
    const bool loadedHasDate = !f.BatchMode && m_Station && !m_Station->InUseDate().isEmpty();
    const int loadedState = f.BatchMode ? 2 : operational == 0 ? 0 : operational == 1 ? 1 : 2;
    if (const std::optional<int> state =
            mLinkedFields::OperationalAfterInUseDate(hadDate, hasDate, loadedHasDate, loadedState))
        f.chkOperational->setCheckState(*state == 0   ? Qt::Unchecked
                                        : *state == 1 ? Qt::Checked
                                                      : Qt::PartiallyChecked);
}

// --- moves ---

void frmRecord::cmdNext_Click(int index) {
    if (index == 0)
        MoveRecord(true);
    else
        MoveDuplicate(true);
}

void frmRecord::cmdPrevious_Click(int index) {
    if (index == 0)
        MoveRecord(false);
    else
        MoveDuplicate(false);
}

int frmRecord::ShownRow() const {
    if (!m_lvAssignments) return -1;
    const int row = m_Station ? m_lvAssignments->RowOfKey(m_Station->Key()) : -1;
    return row >= 0 ? row : m_lvAssignments->CurrentRow();
}

bool frmRecord::MoveTo(const std::function<std::optional<int>()>& target, bool highlight) {
    if (!m_lvAssignments || !m_Stations) return false;
    // Nothing to move to: the form stays as it is, without a question.
    if (!target()) return false;
    if (!LeaveChangedForm()) return false;
    // A save may have moved rows (a sorted list): the target is found anew.
    const std::optional<int> row = target();
    if (!row || *row < 0 || *row >= m_lvAssignments->RowCount()) return false;
    const QString key = m_lvAssignments->Key(*row);
    if (!m_Stations->InCollection(key)) return false;
    m_lvAssignments->SelectRow(*row);
    m_Station = m_Stations->ItemPointer(key);
    LoadRecord(*row + 1);
    if (highlight) m_Form->HighlightChangedFields(m_PreviousFields);
    m_Form->PaintDisplayBoxes();
    return true;
}

void frmRecord::MoveRecord(bool next) {
    if (!m_lvAssignments || !m_Stations) return;
    m_PreviousFields.clear();
    // From the shown record's row as the list holds it at the time.
    MoveTo(
        [this, next] {
            const int current = ShownRow();
            const int count = m_lvAssignments->RowCount();
            return next ? mRecordNavigation::NextRow(current, count)
                        : mRecordNavigation::PreviousRow(current, count);
        },
        false);
}

void frmRecord::MoveDuplicate(bool next) {
    if (!m_lvAssignments || !m_Stations || !m_Station) return;
    if (ShownRow() < 0 || mRecordNavigation::DuplicateIndexes(*m_Station).isEmpty()) return;
    m_PreviousFields = m_Form->CopyFields(true);
    // Without a target the shown record is loaded again.
    MoveTo(
        [this, next]() -> std::optional<int> {
            const int shown = ShownRow();
            if (shown < 0) return std::nullopt;
            return mRecordNavigation::DuplicateRow(*m_Station, next, *m_Stations, *m_lvAssignments)
                .value_or(shown);
        },
        true);
}

void frmRecord::FindByIndex() {
    if (!m_lvAssignments || !m_Stations) return;
    m_PreviousFields = m_Form->CopyFields(true);
    const QString answer = UserInterface()
                               .InputBox(QString::fromLatin1(mRecordNavigation::FindPrompt),
                                         QString::fromLatin1(mRecordNavigation::FindTitle))
                               .value_or(QString());
    MoveTo([this, answer] { return mRecordNavigation::JumpRow(answer, *m_Stations, *m_lvAssignments); },
           true);
}
