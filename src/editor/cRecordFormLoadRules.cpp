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

} // namespace

void cRecordForm::LoadSteps(const cBCStation& station, int listIndex) {
    const HeldPlots held{plotHRPH, plotHRPV};
    ClearForm();
    Blank = false;
    // The snapshot of the record shown before judges nothing of this one.
    m_Loaded.clear();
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
    ShowPowers();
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
        PlotRule(plot, station);
    }
}

void cRecordForm::PlotRule(AntennaPlot* plot, const cBCStation& station) {
    const bool horizontal = plot == plotHRPH;
    const QString title = horizontal ? QStringLiteral("HRP H") : QStringLiteral("HRP V");
    plot->ResetPlot();
    plot->setTitle(title);
    // A record with an antenna beam width shows the reference envelope in
    // the planes of its polarisation; an envelope that draws nothing (the
    // frequency outside its bands) leaves the stored pattern to show.
    const int polarisation = station.Polarisation();
    bool envelope = false;
    if (station.AntennaBeamWidth() > 0 &&
        (polarisation == bcpMixed || polarisation == (horizontal ? bcpHorizontal : bcpVertical))) {
        plot->PlotF699(station.AntennaGain(), station.AntennaBeamWidth(), station.Frequency(),
                       station.AntennaAzimuth());
        envelope = plot->NumberElements() > 0;
        if (!envelope) {
            plot->ResetPlot();
            plot->setTitle(title);
        }
    }
    if (envelope) return;
    for (int i = 0; i < 36; ++i) {
        const double loss = horizontal ? station.HRPH(i) : station.HRPV(i);
        if (loss > UnsetValue) plot->AddElement(i * 10, loss);
    }
}

void cRecordForm::FollowPlot(AntennaPlot* plot, const cBCStation& scratch) {
    const std::size_t p = plot == plotHRPH ? 0 : 1;
    {
        const HeldPlots held{plot};
        PlotRule(plot, scratch);
        // As the polarisation's handling: the plot of an excluded plane is
        // empty, a plot without a pattern shows no loss.
        const mLinkedFields::PatternPlots plots =
            mLinkedFields::PatternPlotsFor(cmbPolarisation->currentIndex());
        if (plot == plotHRPH ? plots.resetHrph : plots.resetHrpv) plot->ResetPlot();
        if (plot->Enabled() && plot->NumberElements() == 0)
            for (int i = 0; i < 36; ++i)
                plot->AddElement(i * 10, 0);
        plot->AutoScale();
        plot->PlotElements();
        plot->UpdateEditList();
    }
    m_LoadedPatterns[p] = PatternText(plot);
    const std::size_t i = RowIndex(plot);
    if (i < m_Rows.size() && i < m_Loaded.size()) m_Loaded[i] = Values(m_Rows[i]);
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
        if (i >= m_Rows.size() || !m_Rows[i].Load || m_PastedOwn.contains(i) || PastedTypedOver(i)) continue;
        // A box a paste left derived shows what the record derives, as the
        // load would.
        if (PastedDerivedStands(i)) {
            {
                const QSignalBlocker block(control);
                m_Rows[i].Load(*scratch);
            }
            m_PastedDerived[i] = static_cast<QLineEdit*>(control)->text();
            continue;
        }
        if (Values(m_Rows[i]) != m_Loaded[i]) continue;
        {
            const QSignalBlocker block(control);
            m_Rows[i].Load(*scratch);
        }
        m_Loaded[i] = Values(m_Rows[i]);
    }

    // A plot that shows the reference envelope follows the frequency, which
    // decides whether the envelope applies.
    if (m_Record->AntennaBeamWidth() > 0)
        for (AntennaPlot* plot : {plotHRPH, plotHRPV})
            if (PatternText(plot) == m_LoadedPatterns[plot == plotHRPH ? 0 : 1]) FollowPlot(plot, *scratch);
}

cRecordForm::PlanesBefore cRecordForm::PlanesBeforePolarisation() const {
    PlanesBefore before;
    if (BatchMode || !m_Record || m_Loaded.size() != m_Rows.size()) return before;
    // The picker's handling may have redrawn the plots already: a plot the
    // user drew carries the edit mark.
    before.PlotsAsLoaded = {!IsEdited(plotHRPH), !IsEdited(plotHRPV)};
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
    // The polarisation is chosen: a plane it leaves out keeps nothing from
    // the items passed on the way, and one that a later polarisation brings
    // back shows the pattern the record holds for it.
    m_HeldPlots.fill(std::nullopt);
    if (BatchMode || !m_Record || !(m_Record->AntennaBeamWidth() > 0)) return;
    // The plots the polarisation's handling redrew show the envelope of the
    // new polarisation, as the record will, unless the user drew them.
    const std::unique_ptr<cBCStation> scratch = ScratchRecord();
    for (AntennaPlot* plot : {plotHRPH, plotHRPV})
        if (before.PlotsAsLoaded[plot == plotHRPH ? 0 : 1]) FollowPlot(plot, *scratch);
}
