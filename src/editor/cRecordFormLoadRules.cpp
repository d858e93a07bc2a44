#include "editor/cRecordForm.h"

#include "controls/antenna_plot/AntennaPlot.h"
#include "controls/antenna_plot/cAntennaPattern.h"
#include "editor/ctlDatePicker.h"
#include "editor/mBatchUpdate.h"
#include "editor/mEditorGrid.h"
#include "editor/mFieldSnapshot.h"
#include "editor/mFormNumbers.h"
#include "editor/mFormPaint.h"
#include "editor/mLinkedFields.h"
#include "editor/mPickLists.h"
#include "model/cBCStation.h"
#include "model/cCoordinatedCountries.h"
#include "model/mConvert.h"
#include "model/mGlobals.h"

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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalBlocker>
#include <QTabBar>

#include <cmath>
#include <optional>
#include <tuple>

using namespace mFormPaint;

// The rules of the record form's load, and the boxes that follow them: what
// the load derives for a record, and for the record as OK would write it.

namespace {

// The plots draw once, at the end of a load, what its many steps leave.
struct HeldPlots {
    explicit HeldPlots(std::initializer_list<AntennaPlot*> plots) : m_Plots(plots) {
        for (AntennaPlot* plot : m_Plots)
            plot->HoldDrawing(true);
    }
    ~HeldPlots() {
        for (AntennaPlot* plot : m_Plots)
            plot->HoldDrawing(false);
    }
    HeldPlots(const HeldPlots&) = delete;
    HeldPlots& operator=(const HeldPlots&) = delete;

private:
    std::vector<AntennaPlot*> m_Plots;
};

// What the load shows in the plots for the record as OK would write it
// (`scratch`), each plane with the pattern the record holds: the write of a
// polarisation drops the pattern of a plane it leaves out, which the form
// shows again when a polarisation brings the plane back.
mPatternRules::Planes LoadedPlanes(const cBCStation& scratch, const cBCStation& record) {
    const std::unique_ptr<cBCStation> probe = scratch.Clone();
    for (int i = 0; i < 36; ++i) {
        probe->setHRPH(i, record.HRPH(i));
        probe->setHRPV(i, record.HRPV(i));
    }
    return {mPatternRules::Loaded(*probe, 0), mPatternRules::Loaded(*probe, 1)};
}

} // namespace

void cRecordForm::LoadSteps(const cBCStation& station, int listIndex) {
    const HeldPlots held{plotHRPH, plotHRPV};
    ClearForm();
    Blank = false;
    // The snapshot of the record shown before judges nothing of this one,
    // and nothing typed there is taken into this one.
    m_Loaded.clear();
    m_FollowedTexts.clear();
    m_Given.clear();
    m_PartialOperational.reset();
    if (listIndex >= 0) m_Caption = QStringLiteral("Editing list record with index ") + station.Key().mid(3);
    m_Record = station.Clone();

    {
        // Values go in without running the controls' behaviours; the rules
        // that depend on them run in order below.
        std::vector<std::unique_ptr<QSignalBlocker>> blockers;
        for (const ControlRow& row : m_Rows)
            blockers.push_back(std::make_unique<QSignalBlocker>(row.Control));
        for (const ControlRow& row : m_Rows)
            if (row.Load) row.Load(station);
        CoordinationRule(station);
        DuplicatesRule(station);
    }
    FrequencyChanged();
    const bool dBW = g_PowerUnitIndex >= 1;
    lblTotalPower->setText(dBW ? QStringLiteral("Total ERP (dBW)") : QStringLiteral("Total ERP (dBkW)"));
    lblHVPower->setText(dBW ? QStringLiteral("H/V ERP  (dBW)") : QStringLiteral("H/V ERP  (dBkW)"));
    m_LoadedPowers = mPowerRules::Loaded(station);
    m_Powers = m_LoadedPowers;
    ShowPowers(false);
    m_LoadedHeights = mHeightRules::Loaded(station);
    m_Heights = m_LoadedHeights;
    PatternRule(station);
    PolarisationBehaviour();

    // The operational box shows the record's own flag, which a write stores
    // as the box shows it; the status options drive it only when clicked.
    UpdateStatusOptions();
    for (QRadioButton* option : optType)
        SetMark(option, false);
    for (QRadioButton* option : optStatus)
        SetMark(option, false);

    for (QPushButton* b : {cmdPrevious[0], cmdNext[0], cmdSave, cmdUndo})
        b->setEnabled(true);
    UpdateDeleteColour();
    PaintDisplayBoxes();
    // The checks rewrite the boxes before the snapshot, so that an untouched
    // record never counts as changed.
    ValidateForm();
    TakeLoadedSnapshot();
    ShowCountriesBeyond();
}

void cRecordForm::PatternRule(const cBCStation& station) {
    for (AntennaPlot* plot : {plotHRPH, plotHRPV}) {
        plot->setShowEditList(true);
        plot->setLossDecimalPlaces(g_AntennaPatternDecimalPlaces);
    }
    m_Patterns = {mPatternRules::Loaded(station, 0), mPatternRules::Loaded(station, 1)};
}

void cRecordForm::ShowPatterns() {
    for (int p = 0; p < 2; ++p)
        ShowPattern(p);
}

void cRecordForm::ShowPattern(int plane) {
    AntennaPlot* plot = plane == 0 ? plotHRPH : plotHRPV;
    const mPatternRules::Plane shown =
        mPatternRules::Shown(m_Patterns[std::size_t(plane)], plane, cmbPolarisation->currentIndex());
    // The program's drawing is no edit of the user's.
    const QSignalBlocker quiet(plot);
    plot->ResetPlot();
    plot->setPlotTooltip(mPatternRules::DroppedNote(shown, plane, BatchMode));
    if (!plot->Enabled()) return;
    plot->setTitle(mPatternRules::ShownTitle(shown));
    plot->setDirection(shown.Direction);
    for (const cAntennaPattern::Point& point : shown.Shown)
        plot->AddElement(point.Angle, point.Loss);
    plot->AutoScale();
    plot->PlotElements();
    // A list the plot does not take shows as typed beside what the plot keeps.
    if (shown.List.isEmpty())
        plot->UpdateEditList();
    else
        plot->setText(shown.List);
}

void cRecordForm::PatternEdited(const AntennaPlot* plot) {
    const int plane = plot == plotHRPH ? 0 : 1;
    mPatternRules::ListEdited(m_Patterns[std::size_t(plane)], plot->EditList()->toPlainText(),
                              plot->Interpolate(), plot->LossDecimalPlaces());
}

QList<cRecordForm::ControlValue> cRecordForm::PatternValues(const ControlRow& row) const {
    const int plane = row.Control == plotHRPH ? 0 : 1;
    const mPatternRules::Plane shown =
        mPatternRules::Shown(m_Patterns[std::size_t(plane)], plane, cmbPolarisation->currentIndex());
    const int decimals = static_cast<const AntennaPlot*>(row.Control)->LossDecimalPlaces();
    QString list = mPatternRules::ListText(shown, decimals);
    list.replace(u'\n', u'|');
    return {
        ControlValue{row.Name, row.Index, QStringLiteral("Value"), mPatternRules::ValueText(shown, decimals)},
        ControlValue{row.Name, row.Index, QStringLiteral("Text"), list}};
}

void cRecordForm::CoordinationRule(const cBCStation& station) {
    m_Countries = m_LoadedCountries = mCoordinationRules::Loaded(station);
    for (int j = 0; j < mCoordinationRules::kBoxes; ++j)
        ShowCoordinationBox(j);
}

void cRecordForm::PaintCoordinationBox(int box) {
    QLineEdit* control = txtCoordination[std::size_t(box)];
    // The draft's country, or the one the box's text names where the draft
    // has not taken it in.
    const mCoordinationRules::Box& drafted = m_Countries.Boxes[std::size_t(box)];
    const mCoordinationRules::Country country = control->text() == mCoordinationRules::Shown(drafted)
                                                    ? drafted.Entry
                                                    : CurrentCountries().Boxes[std::size_t(box)].Entry;
    if (BatchMode || !m_Record || country.Code.isEmpty()) {
        SetBase(control, Qt::white);
        return;
    }
    // The state the write gives the country.
    SetBase(control, country.State == u"R" ? kRed : country.State == u"P" ? kOrange : kGreen);
}

void cRecordForm::DuplicatesRule(const cBCStation& station) {
    const cDuplicateItem& duplicates = station.DuplicateReferences();
    SetTextColour(txtFrequencyPlanMasterRecord, Qt::black);
    txtFrequencyPlanMasterRecord->setToolTip(QString());
    if (duplicates.Count() == 0) {
        txtNumDuplicates->setText(QString());
        txtDuplicates->setText(QString());
        cmdPrevious[1]->setEnabled(false);
        cmdNext[1]->setEnabled(false);
        txtFrequencyPlanMasterRecord->setText(QStringLiteral("N/A"));
        return;
    }
    cmdPrevious[1]->setEnabled(true);
    cmdNext[1]->setEnabled(true);
    const int position = 1 + duplicates.ComputeDuplicatePosition(station.GetIDFromKey());
    txtNumDuplicates->setText(QString::number(position) + QStringLiteral(" of ") +
                              QString::number(duplicates.Count() + 1));
    txtDuplicates->setText(duplicates.ListToString(-1));
    const QString master = station.FrequencyPlanMasterRecord();
    txtFrequencyPlanMasterRecord->setText(PlanReferenceText(station, master));
    if (master.isEmpty()) return;
    txtFrequencyPlanMasterRecord->setToolTip(QStringLiteral("Compatible"));
    if (master.startsWith(u'-')) {
        SetTextColour(txtFrequencyPlanMasterRecord, kRed);
        txtFrequencyPlanMasterRecord->setToolTip(station.FrequencyPlanMasterCompatibility());
    }
}

QString cRecordForm::PlanReferenceText(const cBCStation& station, const QString& reference) {
    if (station.DuplicateReferences().Count() == 0 || reference.isEmpty()) return QStringLiteral("N/A");
    return mConvert::GeneralNumber(std::fabs(mConvert::LeadingNumber(reference)));
}

std::unique_ptr<cBCStation> cRecordForm::ScratchRecord() const {
    if (!m_Record) return nullptr;
    std::unique_ptr<cBCStation> scratch = m_Record->Clone();
    WriteChanged(*scratch, ChangedFields(), true);
    return scratch;
}

void cRecordForm::FollowDerivedBoxes() {
    if (Blank || BatchMode || !m_LoadComplete || !m_Record || m_Loaded.size() != m_Rows.size()) return;
    // The boxes the record derives (the aeronautical values, the custom
    // flags, the heights shown from the maximum) show what the load gives
    // for the record as OK would write it. A box the user changed keeps what
    // was typed; a followed box counts as unchanged.
    const std::unique_ptr<cBCStation> scratch = ScratchRecord();
    QList<QWidget*> derived{txtApertures, txtVRPMax, txtA1Suppression, chkClearedBroadcaster,
                            chkClearedAeronautical};
    for (QWidget* control : derived) {
        const std::size_t i = RowIndex(control);
        // The user's number stays; a derived one follows as an unchanged box does.
        if (i >= m_Rows.size() || !m_Rows[i].Load) continue;
        if (const auto number = m_Numbers.find(m_Rows[i].Field);
            number != m_Numbers.end() && number->second.From == mDraftValue::Source::User)
            continue;
        // A number box holding an edit keeps its text; a flag the user
        // changed keeps its state.
        auto* box = qobject_cast<QLineEdit*>(control);
        if (box ? HoldsEdit(box) || HoldsNoNumber(box) : Values(m_Rows[i]) != m_Loaded[i]) continue;
        {
            const QSignalBlocker block(control);
            m_Rows[i].Load(*scratch);
        }
        // The text the box shows for the rule's value.
        if (box) m_FollowedTexts[box] = box->text();
        // A followed flag counts as unchanged.
        if (!box) m_Loaded[i] = Values(m_Rows[i]);
    }

    // A plot that shows the reference envelope follows the frequency, which
    // decides whether the envelope applies.
    if (m_Record->AntennaBeamWidth() > 0) {
        const mPatternRules::Planes loaded = LoadedPlanes(*scratch, *m_Record);
        for (int p = 0; p < 2; ++p) {
            const mPatternRules::Plane before = m_Patterns[std::size_t(p)];
            mPatternRules::Follow(m_Patterns[std::size_t(p)], loaded[std::size_t(p)]);
            if (m_Patterns[std::size_t(p)] != before) ShowPattern(p);
        }
    }
}

cRecordForm::PlanesBefore cRecordForm::PlanesBeforePolarisation() const {
    PlanesBefore before;
    if (BatchMode || !m_Record || m_Loaded.size() != m_Rows.size()) return before;
    for (std::size_t p = 0; p < 2; ++p)
        before.PlotsAsLoaded[p] = !mPatternRules::UsersOwn(m_Patterns[p]);
    return before;
}

void cRecordForm::PolarisationChosen(const PlanesBefore&) {
    if (BatchMode || Blank || !m_Record) return;
    mPowerRules::PolarisationChosen(m_Powers, cBCStation::StringToPolarisation(txtPolarisation->text()),
                                    m_LoadedPowers);
    ShowPowers();
    ValidateERP();
}

void cRecordForm::FollowEnvelopes(const PlanesBefore& before) {
    // The polarisation is chosen: the user's pattern of a plane it leaves
    // out goes (items passed on the way only hid it). The plane then holds
    // what the record gives it, which shows when a polarisation brings it
    // back; the batch form's plane holds none, so the records keep theirs.
    const bool record = !BatchMode && !Blank && m_Record && m_Loaded.size() == m_Rows.size();
    const std::unique_ptr<cBCStation> scratch = record ? ScratchRecord() : nullptr;
    const mPatternRules::Planes dropped =
        scratch ? LoadedPlanes(*scratch, *m_Record)
                : mPatternRules::Planes{mPatternRules::Blank(0), mPatternRules::Blank(1)};
    const mPatternRules::Planes shown = m_Patterns;
    mPatternRules::PolarisationChosen(m_Patterns, cmbPolarisation->currentIndex(), txtPolarisation->text(),
                                      dropped);
    // The plots the user did not draw show what the load shows for the new
    // polarisation: the envelope of a record with an antenna beam width.
    if (scratch && m_Record->AntennaBeamWidth() > 0)
        for (std::size_t p = 0; p < 2; ++p)
            if (before.PlotsAsLoaded[p]) mPatternRules::Follow(m_Patterns[p], dropped[p]);
    for (int p = 0; p < 2; ++p)
        if (m_Patterns[std::size_t(p)] != shown[std::size_t(p)]) ShowPattern(p);
}
