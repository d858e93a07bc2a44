#include "editor/frmRecord.h"

#include "controls/antenna_plot/AntennaPlot.h"
#include "editor/cRecordForm.h"
#include "editor/ctlDatePicker.h"
#include "editor/mBatchUpdate.h"
#include "editor/mFormNumbers.h"
#include "model/IAssignmentList.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSet>

#include <optional>

namespace {

constexpr double kEarthRadius = 6371000; // m, the sphere of the Cartesian position

// A write that fails leaves that field of that record as it was.
template <typename F> void Attempt(F&& write) {
    try {
        write();
    } catch (...) {
    }
}

} // namespace

struct frmRecord::BatchBlank {
    std::vector<QList<cRecordForm::ControlValue>> Values;
};

// The copy of one batch: the values of the edited controls, read once, and
// the field writes they call for, in the order of the batch table.
struct frmRecord::BatchCopy {
    std::vector<std::function<void(cBCStation&)>> Writes;
};

void frmRecord::ShowBlankBatchForm() {
    cRecordForm& f = *m_Form;
    f.BatchMode = true;
    f.Blank = true;
    // Every text box empties; the change behaviours run on the blank form.
    for (const cRecordForm::ControlRow& row : f.Rows())
        if (row.ControlKind == cRecordForm::Kind::Text)
            static_cast<QLineEdit*>(row.Control)->setText(QString());
    for (QPlainTextEdit* box : {f.txtComments, f.txtImportSource})
        box->setPlainText(QString());
    // The frequency's behaviour runs even when its box was empty already
    // (the first opening of the window): the service frames follow it.
    f.FrequencyChanged();
    setWindowTitle(QStringLiteral("Edit fields to be updated"));
    m_Station = std::make_shared<cBCStation>();
    f.PolarisationBehaviour();
    f.ClearForm();
    // The plots start empty, so that only a pattern drawn here is copied.
    for (AntennaPlot* plot : {f.plotHRPH, f.plotHRPV})
        plot->ResetPlot();
    f.plotHRPH->setTitle(QStringLiteral("HRP H"));
    f.plotHRPV->setTitle(QStringLiteral("HRP V"));
    // Boxes that the emptying refilled (the grid reference of 0, 0) show nothing.
    for (QLineEdit* box : {f.txtNGR, f.txtChannel})
        box->setText(QString());
    m_BatchBlank = std::make_shared<BatchBlank>();
    for (const cRecordForm::ControlRow& row : f.Rows())
        m_BatchBlank->Values.push_back(cRecordForm::Values(row));
}

std::optional<frmRecord::BatchCopy> frmRecord::EditedBatchCopy() const {
    const cRecordForm& f = *m_Form;
    const auto& rows = f.Rows();
    if (!m_BatchBlank) return std::nullopt;
    const auto& blank = m_BatchBlank->Values;
    // A control counts as edited when its value differs from the blank form;
    // controls of no field (a picker's display list) never do.
    QSet<const QWidget*> edited;
    for (std::size_t i = 0; i < rows.size() && i < blank.size(); ++i)
        if (!rows[i].Field.isEmpty() && cRecordForm::Values(rows[i]) != blank[i])
            edited.insert(rows[i].Control);
    if (edited.isEmpty()) return std::nullopt;
    const auto any = [&edited](std::initializer_list<const QWidget*> controls) {
        for (const QWidget* w : controls)
            if (edited.contains(w)) return true;
        return false;
    };
    const double offset = g_PowerUnitIndex > 0 ? 30 : 0;
    BatchCopy copy;
    auto& w = copy.Writes;
    const auto text = [&](QLineEdit* box, void (cBCStation::*set)(const QString&)) {
        if (edited.contains(box)) w.push_back([set, value = box->text()](cBCStation& s) { (s.*set)(value); });
    };
    const auto number = [&](QLineEdit* box, auto set, double minus = 0) {
        if (edited.contains(box))
            w.push_back(
                [set, value = mFormNumbers::Value(box->text()) - minus](cBCStation& s) { set(s, value); });
    };
    const auto triState = [&](QCheckBox* box, void (cBCStation::*set)(qint32)) {
        if (edited.contains(box))
            w.push_back([set, value = cRecordForm::TriState(box)](cBCStation& s) { (s.*set)(value); });
    };

    if (edited.contains(f.picColour))
        w.push_back([value = f.ColourValue()](cBCStation& s) { s.setColour(value); });
    if (edited.contains(f.chkDelete))
        w.push_back(
            [value = f.chkDelete->checkState() != Qt::Unchecked](cBCStation& s) { s.setDelete(value); });
    text(f.txtAdminCountry[0], &cBCStation::setAdministration);
    text(f.txtAdminCountry[1], &cBCStation::setCountry);
    text(f.txtSiteName, &cBCStation::setSiteName);
    text(f.txtStationName, &cBCStation::setStationName);
    if (edited.contains(f.txtPolarisation))
        w.push_back([value = cBCStation::StringToPolarisation(f.txtPolarisation->text())](cBCStation& s) {
            s.setPolarisation(value);
        });
    triState(f.chkOperational, &cBCStation::setOperational);
    number(f.txtFrequency, [](cBCStation& s, double v) { s.setFrequency(v); });
    number(f.txtBandwidth, [](cBCStation& s, double v) { s.setBandwidth(v); });
    // A position is written whole, and only with its degree box filled.
    if (any({f.txtLatDeg, f.txtLatMin, f.txtLatSec, f.txtLatNS}))
        if (const auto lat = mBatchUpdate::BatchPosition(f.txtLatDeg->text(), f.txtLatMin->text(),
                                                         f.txtLatSec->text(), f.txtLatNS->text()))
            w.push_back([value = *lat](cBCStation& s) { s.setLatitude(value); });
    if (any({f.txtLonDeg, f.txtLonMin, f.txtLonSec, f.txtLonEW}))
        if (const auto lon = mBatchUpdate::BatchPosition(f.txtLonDeg->text(), f.txtLonMin->text(),
                                                         f.txtLonSec->text(), f.txtLonEW->text()))
            w.push_back([value = *lon](cBCStation& s) { s.setLongitude(value); });
    w.push_back([](cBCStation& s) { s.ComputeCartesianCoordinates(kEarthRadius); });
    number(
        f.txtTotalERP, [](cBCStation& s, double v) { s.setTotalERP(v); }, offset);
    triState(f.chkClearedBroadcaster, &cBCStation::setClearedBroadcaster);
    triState(f.chkClearedAeronautical, &cBCStation::setClearedAeronautical);
    number(
        f.txtERPH, [](cBCStation& s, double v) { s.setERPH(v); }, offset);
    number(
        f.txtERPV, [](cBCStation& s, double v) { s.setERPV(v); }, offset);
    // A written plane gives the record a total of its planes.
    if (any({f.txtERPH, f.txtERPV})) w.push_back([](cBCStation& s) { mBatchUpdate::UpdateTotalERP(s); });
    w.push_back([](cBCStation& s) { mBatchUpdate::UpdateEffHgtMax(s); });
    number(f.txtSiteAltitude, [](cBCStation& s, double v) { s.setSiteAltitude(v); });
    number(f.txtAntennaHeight, [](cBCStation& s, double v) { s.setAntennaHeight(v); });
    number(f.txtVRPMax, [](cBCStation& s, double v) { s.setVrpMax(v); });
    number(f.txtApertures, [](cBCStation& s, double v) { s.setApertures(v); });
    number(f.txtA1Suppression, [](cBCStation& s, double v) { s.setA1Suppression(v); });
    if (edited.contains(f.txtComments)) {
        QString comments = f.txtComments->toPlainText();
        comments.replace(u'\n', QStringLiteral("\r\n"));
        w.push_back([comments](cBCStation& s) { s.setComments(comments); });
    }
    if (edited.contains(f.dtInUse))
        w.push_back([value = f.dtInUse->DateText()](cBCStation& s) { s.setInUseDate(value); });
    if (edited.contains(f.dtEntry))
        w.push_back([value = f.dtEntry->DateText()](cBCStation& s) { s.setEntryDate(value); });
    bool coordination = false;
    QStringList codes;
    for (QLineEdit* box : f.txtCoordination) {
        coordination = coordination || edited.contains(box);
        codes << box->text();
    }
    if (coordination)
        w.push_back([codes](cBCStation& s) { mBatchUpdate::SetCoordinatedCountries(s, codes); });
    w.push_back([user = g_CurrentUser](cBCStation& s) {
        s.setLastModifiedDate(QDateTime::currentDateTime());
        s.setLastModifiedBy(user);
    });
    text(f.txtAssignmentID, &cBCStation::setAssignmentID);
    text(f.txtAllotmentID, &cBCStation::setAllotmentID);
    text(f.txtSFNID, &cBCStation::setSFNID);
    text(f.txtAdministrationReference, &cBCStation::setAdministrationReference);
    text(f.txtEmissionDesignator, &cBCStation::setEmissionDesignator);
    text(f.txtLicenceNumber, &cBCStation::setLicenceNumber);
    const auto pattern = [&](AntennaPlot* plot, void (cBCStation::*set)(int, double)) {
        if (!edited.contains(plot)) return;
        std::array<double, 36> losses;
        for (int i = 0; i < 36; ++i)
            losses[std::size_t(i)] = plot->GetLoss(i * 10);
        w.push_back([set, losses](cBCStation& s) {
            for (int i = 0; i < 36; ++i)
                (s.*set)(i, losses[std::size_t(i)]);
        });
    };
    pattern(f.plotHRPH, &cBCStation::setHRPH);
    pattern(f.plotHRPV, &cBCStation::setHRPV);
    const auto option = [&](const auto& options, void (cBCStation::*set)(qint32)) {
        for (int i = 0; i < int(options.size()); ++i)
            if (options[std::size_t(i)]->isChecked() && edited.contains(options[std::size_t(i)]))
                w.push_back([set, i](cBCStation& s) { (s.*set)(i); });
    };
    option(f.optStatus, &cBCStation::setAssignmentStatus);
    option(f.optType, &cBCStation::setRecordType);
    if (edited.contains(f.cmbContent))
        w.push_back([value = f.cmbContent->currentIndex()](cBCStation& s) { s.setContent(value); });
    return copy;
}

int frmRecord::BatchUpdate(cBCStations& Stations, IAssignmentList* lvAssignments) {
    ShowBlankBatchForm();
    if (!isVisible()) {
        // The window may go while it shows (the main window closing): then
        // nothing is read from it.
        const QPointer<frmRecord> self(this);
        RunModal();
        if (!self) return 0;
    }
    if (!lvAssignments) return 0;
    const std::optional<BatchCopy> copy = m_Form->BatchMode ? EditedBatchCopy() : std::nullopt;

    lvAssignments->SetWaitPointer(true);
    lvAssignments->SetSorted(false);
    QCoreApplication::processEvents();
    int written = 0;
    if (copy) {
        QSet<QString> keys;
        for (int row : lvAssignments->HighlightedRows())
            keys.insert(lvAssignments->Key(row));
        for (auto it = Stations.begin(); it != Stations.end(); ++it) {
            cBCStation& station = *it;
            // A hidden record has no row, even when a row of its key was left.
            if (station.Hidden() || !keys.contains(station.Key())) continue;
            for (const auto& write : copy->Writes)
                Attempt([&] { write(station); });
            Attempt([&] { lvAssignments->RefreshLvAssignmentsItem(station); });
            ++written;
        }
    }
    lvAssignments->SetSorted(true);
    return written;
}
