#include "editor/frmRecord.h"

#include "controls/antenna_plot/AntennaPlot.h"
#include "editor/cRecordForm.h"
#include "editor/ctlDatePicker.h"
#include "editor/mBatchUpdate.h"
#include "editor/mEditorHeights.h"
#include "editor/mFormNumbers.h"
#include "editor/mLinkedFields.h"
#include "editor/mPickLists.h"
#include "editor/mPowerRules.h"
#include "editor/mRecordRules.h"
#include "model/IAssignmentList.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mConvert.h"
#include "model/mCoordinates.h"
#include "model/mGlobals.h"
#include "platform/IUserInterface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSet>
#include <QSignalBlocker>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

namespace {

using mCoordinates::kEarthRadius;

const QString kCaption = QStringLiteral("Edit fields to be updated");

constexpr const char* kHeightsNeedAPosition =
    "The batch form has no position of its own. Type the whole position (degrees, minutes, seconds and "
    "hemisphere of the latitude and the longitude) to get the effective heights of that position.";

// A write that fails leaves that field of that record as it was.
template <typename F> void Attempt(F&& write) {
    try {
        write();
    } catch (...) {
    }
}

using BlankValues = std::vector<QList<cRecordForm::ControlValue>>;

// The swatch's value while it shows no colour: a record's unset colour.
constexpr int kNoColour = int(UnsetValue);

bool Shown(const cRecordForm& f, const QWidget* control) {
    return f.IsShown(control);
}

// The controls whose value differs from the blank form and that the form
// shows; controls of no field (a picker's display list, the grid reference)
// never count. A plot is judged by the draft's plane: it counts while the
// user's list holds anything (a list of one line, which the plot does not
// take, is refused by the form's checks), and a list emptied again is the
// plane's blank state.
QSet<const QWidget*> EditedControls(const cRecordForm& f, const BlankValues& blank) {
    QSet<const QWidget*> edited;
    const auto& rows = f.Rows();
    for (std::size_t i = 0; i < rows.size() && i < blank.size(); ++i) {
        const cRecordForm::ControlRow& row = rows[i];
        if (row.Field.isEmpty() || !Shown(f, row.Control)) continue;
        if (row.ControlKind == cRecordForm::Kind::Plot) {
            if (mPatternRules::Entered(f.Pattern(row.Control == f.plotHRPH ? 0 : 1)))
                edited.insert(row.Control);
            continue;
        }
        if (cRecordForm::Values(row) == blank[i]) continue;
        edited.insert(row.Control);
    }
    return edited;
}

// A box the user filled: edited and holding more than blanks.
bool Filled(const QSet<const QWidget*>& edited, const QLineEdit* box) {
    return edited.contains(box) && !box->text().trimmed().isEmpty();
}

void PaintRed(QLineEdit* box) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, QColor(255, 0, 0));
    box->setPalette(p);
}

// The unit of the power boxes' captions.
QString PowerUnit() {
    return g_PowerUnitIndex > 0 ? QStringLiteral(" (dBW)") : QStringLiteral(" (dBkW)");
}

// The letter of `letters` ("NS", "EW") a hemisphere box holds, blanks
// around it aside; empty for any other text. The check and the write read
// the boxes so.
QString HemisphereLetter(const QLineEdit* box, const QString& letters) {
    const QString letter = box->text().trimmed();
    return letter.size() == 1 && letters.contains(letter) ? letter : QString();
}

// A position is written whole: its degrees are needed, and its hemisphere,
// which the form does not choose for the user.
void CheckPosition(QStringList& problems, const QSet<const QWidget*>& edited, const QString& name,
                   QLineEdit* deg, QLineEdit* hemisphere, const QString& letters,
                   std::initializer_list<QLineEdit*> rest) {
    bool others = false;
    for (QLineEdit* box : rest)
        others = others || Filled(edited, box);
    if (!Filled(edited, deg)) {
        if (!others) return;
        PaintRed(deg);
        problems << name +
                        QStringLiteral(": a position is written only with its degrees. Fill the degrees box, "
                                       "or empty the minutes, seconds and hemisphere boxes.");
        return;
    }
    if (!HemisphereLetter(hemisphere, letters).isEmpty()) return;
    PaintRed(hemisphere);
    problems << name + QStringLiteral(": a position is written only with its hemisphere. Choose ") +
                    letters.left(1) + QStringLiteral(" or ") + letters.right(1) + QStringLiteral(".");
}

// The boxes of the range table, checked as the record's form checks them.
QStringList RangedBoxProblems(cRecordForm& f, const QSet<const QWidget*>& edited) {
    const QString unit = PowerUnit();
    const std::pair<QLineEdit*, QString> ranged[] = {
        {f.txtLatDeg, QStringLiteral("Latitude degrees")},
        {f.txtLatMin, QStringLiteral("Latitude minutes")},
        {f.txtLatSec, QStringLiteral("Latitude seconds")},
        {f.txtLonDeg, QStringLiteral("Longitude degrees")},
        {f.txtLonMin, QStringLiteral("Longitude minutes")},
        {f.txtLonSec, QStringLiteral("Longitude seconds")},
        {f.txtFrequency, QStringLiteral("Frequency (MHz)")},
        {f.txtBandwidth, QStringLiteral("Bandwidth (kHz)")},
        {f.txtAntennaHeight, QStringLiteral("Antenna height (m)")},
        {f.txtERPH, QStringLiteral("H ERP") + unit},
        {f.txtERPV, QStringLiteral("V ERP") + unit},
        {f.txtTotalERP, QStringLiteral("Total ERP") + unit}};
    QStringList problems;
    const cRecordForm::Judged judged(f);
    for (const auto& [box, caption] : ranged) {
        if (!Filled(edited, box)) continue;
        if (!f.CheckBox(box)) problems << caption + QStringLiteral(": ") + box->toolTip();
    }
    return problems;
}

// Other number boxes take a finite number and nothing after it; an
// effective height lies in the range of the ITU service's heights.
QStringList NumberBoxProblems(const cRecordForm& f, const QSet<const QWidget*>& edited) {
    QStringList problems;
    for (const auto& [box, caption] :
         {std::pair{f.txtSiteAltitude, QStringLiteral("Site altitude (m)")},
          std::pair{f.txtVRPMax, QStringLiteral("VRP loss (dB)")},
          std::pair{f.txtApertures, QStringLiteral("Apertures (#)")},
          std::pair{f.txtA1Suppression, QStringLiteral("A1 suppression (dB)")}}) {
        if (!Filled(edited, box)) continue;
        // A site altitude lies in the same range as the heights; the
        // aeronautical values within what the record form takes.
        QString problem =
            box == f.txtSiteAltitude
                ? mBatchUpdate::JudgeNumberBox(box, cBCStation::ItuMinimumHeight,
                                               cBCStation::ItuMaximumHeight)
                : mBatchUpdate::JudgeNumberBox(box, 0,
                                               box == f.txtApertures ? mRecordRules::MaximumApertures
                                                                     : mRecordRules::MaximumAeroLoss);
        // An aeronautical value of 0 or less is none: the record would show its default.
        if (problem.isEmpty() && box != f.txtSiteAltitude && !(mFormNumbers::Value(box->text()) > 0)) {
            problem = QStringLiteral("the value should be above 0");
            PaintRed(box);
        }
        if (problem.isEmpty() && box == f.txtApertures && !mFormNumbers::Read(box->text()).Whole) {
            problem = QStringLiteral("the value should be a whole number");
            PaintRed(box);
        }
        if (!problem.isEmpty()) problems << caption + QStringLiteral(": ") + problem;
    }
    for (int i = 0; i < 36; ++i) {
        QLineEdit* box = f.txtEffHgt[std::size_t(i)];
        if (!Filled(edited, box)) continue;
        const QString problem =
            mBatchUpdate::JudgeNumberBox(box, cBCStation::ItuMinimumHeight, cBCStation::ItuMaximumHeight);
        if (!problem.isEmpty()) problems << QStringLiteral("Effective height at %1°: ").arg(i * 10) + problem;
    }
    return problems;
}

// Texts take only characters the station file can hold.
QStringList TextProblems(const cRecordForm& f, const QSet<const QWidget*>& edited) {
    QStringList problems;
    for (const auto& [box, caption] :
         {std::pair<QWidget*, const char*>{f.txtSiteName, "Site/assignment name"},
          {f.txtStationName, "Station name/content"},
          {f.txtLicenceNumber, "Licence number"},
          {f.txtAdministrationReference, "Administration Ref"},
          {f.txtAssignmentID, "Assignment ID"},
          {f.txtAllotmentID, "Allotment ID"},
          {f.txtSFNID, "SFN ID"},
          {f.txtEmissionDesignator, "Emission designator"},
          {f.txtAuxiliary, "Auxiliary"},
          {f.txtComments, "Remarks"}}) {
        if (!edited.contains(box)) continue;
        const auto* line = qobject_cast<const QLineEdit*>(box);
        const QString text = line ? line->text() : f.txtComments->toPlainText();
        const QString problem = cRecordForm::StationFileProblem(text, box == f.txtComments);
        if (problem.isEmpty()) continue;
        QPalette p = box->palette();
        p.setColor(QPalette::Base, QColor(255, 0, 0));
        box->setPalette(p);
        box->setToolTip(problem);
        problems << QLatin1String(caption) + QStringLiteral(": ") + problem;
    }
    return problems;
}

// A pattern is written as its list shows it: a list of one line (or of
// no two points) is no pattern, and the plot may still hold an earlier
// one. The station file keeps a pattern only with a loss at all 36
// azimuths.
QStringList PatternProblems(const cRecordForm& f, const QSet<const QWidget*>& edited) {
    QStringList problems;
    for (const auto& [plot, plane] :
         {std::pair{f.plotHRPH, QStringLiteral("H")}, std::pair{f.plotHRPV, QStringLiteral("V")}}) {
        if (!edited.contains(plot)) continue;
        // An emptied list is the blank state: the records keep theirs.
        if (const QString problem =
                mPatternRules::Problem(f.Pattern(plot == f.plotHRPH ? 0 : 1), plane,
                                       QStringLiteral("leave the records' patterns as they are"));
            !problem.isEmpty())
            problems << problem;
    }
    return problems;
}

// A total goes with plane powers only as their sum; alone it moves the
// planes of each record.
QStringList TotalProblems(const cRecordForm& f, const QSet<const QWidget*>& edited) {
    if (!Filled(edited, f.txtTotalERP) || !(Filled(edited, f.txtERPH) || Filled(edited, f.txtERPV)))
        return {};
    // Their values, by the record's rule for planes and total.
    if (Filled(edited, f.txtERPH) && Filled(edited, f.txtERPV)) {
        const std::optional<double> h = mFormNumbers::Number(f.txtERPH->text());
        const std::optional<double> v = mFormNumbers::Number(f.txtERPV->text());
        const std::optional<double> total = mFormNumbers::Number(f.txtTotalERP->text());
        if (h && v && total && mRecordRules::PlanesAddUp(*h, *v, *total)) return {};
    }
    PaintRed(f.txtTotalERP);
    return {QStringLiteral("Total ERP") + PowerUnit() +
            QStringLiteral(": enter the total alone, or the plane powers alone (with both planes "
                           "the total may be entered as their sum).")};
}

// Why the filled fields cannot be written, one line a field; empty when
// they can. Failing boxes are painted as the record's form paints them.
QStringList BatchFormProblems(cRecordForm& f, const QSet<const QWidget*>& edited) {
    QStringList problems;
    CheckPosition(problems, edited, QStringLiteral("Latitude"), f.txtLatDeg, f.txtLatNS, QStringLiteral("NS"),
                  {f.txtLatMin, f.txtLatSec, f.txtLatNS});
    CheckPosition(problems, edited, QStringLiteral("Longitude"), f.txtLonDeg, f.txtLonEW,
                  QStringLiteral("EW"), {f.txtLonMin, f.txtLonSec, f.txtLonEW});
    problems << RangedBoxProblems(f, edited);
    problems << NumberBoxProblems(f, edited);
    problems << TextProblems(f, edited);
    problems << PatternProblems(f, edited);
    problems << TotalProblems(f, edited);
    return problems;
}

// A copy of the record that holds the patterns as the record holds them (a
// clone drops those its polarisation excludes, and empty ones) and its
// total derived, as the writes derive it (the aeronautical defaults follow
// a stored total).
std::unique_ptr<cBCStation> Probe(const cBCStation& station) {
    std::unique_ptr<cBCStation> probe = station.Clone();
    for (int i = 0; i < 36; ++i) {
        probe->setHRPH(i, station.HRPH(i));
        probe->setHRPV(i, station.HRPV(i));
    }
    probe->TotalERP();
    return probe;
}

// The highlighted records of the list in collection order; a hidden record
// has no row, even when a row of its key was left.
std::vector<cBCStation*> Highlighted(cBCStations& stations, const IAssignmentList& list) {
    QSet<QString> keys;
    for (int row : list.HighlightedRows())
        keys.insert(list.Key(row));
    std::vector<cBCStation*> highlighted;
    if (keys.isEmpty()) return highlighted;
    for (auto it = stations.begin(); it != stations.end(); ++it)
        if (!it->Hidden() && keys.contains(it->Key())) highlighted.push_back(&*it);
    return highlighted;
}

constexpr const char* kFinerThanTheFile =
    "The station file keeps pattern losses in whole dB and effective heights in whole metres. The "
    "records take these values as entered; a saved file holds them rounded:\n\n";

constexpr const char* kNoRecordWithMatches =
    "None of the highlighted records has matches, so none shows or keeps a plan reference. Find their "
    "duplicates or matches first.";

// The shift from the power unit shown to the record's dBkW.
double PowerOffset() {
    return g_PowerUnitIndex > 0 ? 30 : 0;
}

using Write = std::function<void(cBCStation&)>;

// The writes of a batch as they are gathered from the form's edited
// controls, in the order of the batch table.
struct BatchWrites {
    BatchWrites(const cRecordForm& form, const QSet<const QWidget*>& edited) : Form(form), Edited(edited) {
        for (const cRecordForm::ControlRow& row : Form.Rows())
            if (row.Write && !m_RowWrites.contains(row.Control)) m_RowWrites.insert(row.Control, row.Write);
    }

    const cRecordForm& Form;
    const QSet<const QWidget*>& Edited;
    std::vector<Write> Writes;

    bool IsFilled(const QLineEdit* box) const { return Filled(Edited, box); }
    bool Any(std::initializer_list<const QLineEdit*> boxes) const {
        for (const QLineEdit* box : boxes)
            if (IsFilled(box)) return true;
        return false;
    }
    // Plane powers were typed.
    bool Planes() const { return Any({Form.txtERPH, Form.txtERPV}); }
    // The single editor's write of a control, from the control table: it
    // reads the control afresh for each record.
    Write TableWrite(const QWidget* control) const { return m_RowWrites.value(control); }
    void Add(Write write) { Writes.push_back(std::move(write)); }
    // An edited control written as the single editor writes it.
    void Same(const QWidget* control) {
        if (Edited.contains(control))
            if (auto write = TableWrite(control)) Add(std::move(write));
    }
    // A number box is written only filled: blanks are no number.
    void Number(const QLineEdit* box) {
        if (IsFilled(box))
            if (auto write = TableWrite(box)) Add(std::move(write));
    }
    // Country codes are stored without the blanks that fill them to three characters.
    void Code(QLineEdit* box, void (cBCStation::*set)(const QString&)) {
        if (IsFilled(box)) Add([set, value = box->text().trimmed()](cBCStation& s) { (s.*set)(value); });
    }

private:
    QHash<const QWidget*, Write> m_RowWrites;
};

// A polarisation, as the single editor writes it (the plane powers the
// record's own polarisation left out go; the plane the new one excludes
// goes, power and pattern); the total follows a dropped power. Gives what
// keeps each record's power after the writes, or nothing.
std::function<void(cBCStation&, int, double)> PolarisationWrite(BatchWrites& w) {
    const cRecordForm& f = w.Form;
    if (!w.Edited.contains(f.txtPolarisation)) return {};
    const Write write = w.TableWrite(f.txtPolarisation);
    if (!write) return {};
    w.Add([write](cBCStation& s) {
        const double h = s.ERPH();
        const double v = s.ERPV();
        write(s);
        if (s.ERPH() != h || s.ERPV() != v) mBatchUpdate::UpdateTotalERP(s);
    });
    // A polarisation keeps each record's total, the typed one or its own:
    // the planes the new polarisation needs take it (a mixed record made
    // single-plane too). Typed plane powers are the user's: a plane they
    // leave missing refuses OK instead.
    if (w.Planes()) return {};
    std::optional<double> total;
    if (w.IsFilled(f.txtTotalERP))
        total = mPowerRules::FromUnit(mFormNumbers::Value(f.txtTotalERP->text()), PowerOffset());
    return [total](cBCStation& s, int polarisation, double before) {
        if (s.Polarisation() == polarisation || !(before > UnsetValue)) return;
        mBatchUpdate::KeepPower(s, total.value_or(before));
    };
}

// A position is written whole, and only with its degree box filled; the
// Cartesian position follows it. True when a coordinate is written.
bool PositionWrites(BatchWrites& w) {
    const cRecordForm& f = w.Form;
    bool written = false;
    if (w.Any({f.txtLatDeg, f.txtLatMin, f.txtLatSec, f.txtLatNS}))
        if (const auto lat =
                mBatchUpdate::BatchPosition(f.txtLatDeg->text(), f.txtLatMin->text(), f.txtLatSec->text(),
                                            HemisphereLetter(f.txtLatNS, QStringLiteral("NS")))) {
            w.Add([value = *lat](cBCStation& s) { s.setLatitude(value); });
            written = true;
        }
    if (w.Any({f.txtLonDeg, f.txtLonMin, f.txtLonSec, f.txtLonEW}))
        if (const auto lon =
                mBatchUpdate::BatchPosition(f.txtLonDeg->text(), f.txtLonMin->text(), f.txtLonSec->text(),
                                            HemisphereLetter(f.txtLonEW, QStringLiteral("EW")))) {
            w.Add([value = *lon](cBCStation& s) { s.setLongitude(value); });
            written = true;
        }
    return written;
}

// A total alone moves each record's planes with it; with plane powers it
// is their sum, which follows from the planes written later and kept by a
// written polarisation.
void TotalWrite(BatchWrites& w) {
    const cRecordForm& f = w.Form;
    if (!w.Planes() && w.IsFilled(f.txtTotalERP))
        w.Add([value = mPowerRules::FromUnit(mFormNumbers::Value(f.txtTotalERP->text()), PowerOffset())](
                  cBCStation& s) { mBatchUpdate::SetTotalERP(s, value); });
    // A mixed record that holds only a total shows half of it in each plane:
    // a plane power written keeps the other as shown, as the editor does.
    if (w.Planes()) w.Add([](cBCStation& s) { mBatchUpdate::FillPlanesFromTotal(s); });
}

// A record outside the FM band reads no custom flags: as the single
// editor, the batch writes them only to records in the band, whatever else
// it writes.
void CustomFlagWrites(BatchWrites& w) {
    for (const QCheckBox* box : {w.Form.chkClearedBroadcaster, w.Form.chkClearedAeronautical})
        if (w.Edited.contains(box))
            if (auto write = w.TableWrite(box))
                w.Add([write](cBCStation& s) {
                    if (mBatchUpdate::ReadsCustomFlags(s)) write(s);
                });
}

// A plane power goes to the records whose polarisation keeps the plane; the
// total follows the planes.
void PlanePowerWrites(BatchWrites& w) {
    const cRecordForm& f = w.Form;
    for (const auto& [box, horizontal] : {std::pair{f.txtERPH, true}, std::pair{f.txtERPV, false}})
        if (w.IsFilled(box))
            if (auto write = w.TableWrite(box))
                w.Add([write, horizontal = horizontal](cBCStation& s) {
                    if (mBatchUpdate::KeepsPlane(s, horizontal)) write(s);
                });
    if (w.Planes()) w.Add([](cBCStation& s) { mBatchUpdate::UpdateTotalERP(s); });
}

// The filled effective heights, in one write.
void EffectiveHeightWrite(BatchWrites& w) {
    std::vector<std::pair<int, double>> heights;
    for (int i = 0; i < 36; ++i)
        if (w.IsFilled(w.Form.txtEffHgt[std::size_t(i)]))
            heights.emplace_back(i, mFormNumbers::Value(w.Form.txtEffHgt[std::size_t(i)]->text()));
    if (!heights.empty()) w.Add([heights](cBCStation& s) { mBatchUpdate::SetEffHgts(s, heights); });
}

// The filled coordination codes, in one write.
void CoordinationWrite(BatchWrites& w) {
    QStringList codes;
    for (QLineEdit* box : w.Form.txtCoordination)
        if (w.IsFilled(box)) codes << box->text();
    if (!codes.isEmpty()) w.Add([codes](cBCStation& s) { mBatchUpdate::SetCoordinatedCountries(s, codes); });
}

// A pattern goes to the records whose polarisation keeps its plane.
void PatternWrites(BatchWrites& w) {
    const cRecordForm& f = w.Form;
    for (const auto& [plot, horizontal] : {std::pair{f.plotHRPH, true}, std::pair{f.plotHRPV, false}})
        if (w.Edited.contains(plot))
            if (auto write = w.TableWrite(plot))
                w.Add([write, horizontal = horizontal](cBCStation& s) {
                    if (mBatchUpdate::KeepsPlane(s, horizontal)) write(s);
                });
}

// The option selected in a group, when it was edited.
void OptionWrites(BatchWrites& w) {
    const cRecordForm& f = w.Form;
    for (const auto& options : {std::vector<QRadioButton*>(f.optStatus.begin(), f.optStatus.end()),
                                std::vector<QRadioButton*>(f.optType.begin(), f.optType.end())})
        for (QRadioButton* option : options)
            if (option->isChecked() && w.Edited.contains(option)) w.Same(option);
}

// The plan-specific codes: the code of the chosen item (an empty item is
// the blank state and writes nothing). A record shows and keeps a plan
// reference only with matches: one without keeps its own, as the single
// editor does.
void PlanWrites(BatchWrites& w) {
    const cRecordForm& f = w.Form;
    for (const QComboBox* box :
         {f.cmbSystem, f.cmbRN, f.cmbRPC, f.cmbPlanEntry, f.cmbAssignmentCode, f.cmbSpectrumMask})
        if (!mPickLists::GetComboCode(box).isEmpty()) w.Same(box);
    if (f.PlanReferenceEntry)
        if (auto write = w.TableWrite(f.txtFrequencyPlanMasterRecord))
            w.Add([write](cBCStation& s) {
                if (s.DuplicateReferences().Count() > 0) write(s);
            });
}

// The rules a record's copy breaks after the writes that it did not break
// before them.
std::vector<mRecordRules::Break> NewBreaks(const cBCStation& before, const cBCStation& after) {
    const std::vector<mRecordRules::Break> breaks = mRecordRules::Breaks(after, after.TotalERP());
    if (breaks.empty()) return {};
    std::vector<mRecordRules::Break> fresh;
    const std::vector<mRecordRules::Break> held = mRecordRules::Breaks(before, before.TotalERP());
    for (const mRecordRules::Break rule : breaks)
        if (std::find(held.begin(), held.end(), rule) == held.end()) fresh.push_back(rule);
    return fresh;
}

// What the batch's writes do to the highlighted records, counted record by
// record.
struct BatchTally {
    BatchTally(const cRecordForm& f, const QSet<const QWidget*>& edited) {
        Flags = edited.contains(f.chkClearedBroadcaster) || edited.contains(f.chkClearedAeronautical);
        for (const auto& [box, plot, i] :
             {std::tuple{f.txtERPH, f.plotHRPH, 0}, std::tuple{f.txtERPV, f.plotHRPV, 1}}) {
            const QString plane = i == 0 ? QStringLiteral("H") : QStringLiteral("V");
            if (Filled(edited, box)) PlaneValues[std::size_t(i)] << plane + QStringLiteral(" ERP");
            if (edited.contains(plot)) PlaneValues[std::size_t(i)] << plane + QStringLiteral(" pattern");
        }
    }

    // One highlighted record, as it is and as the writes leave it.
    void Count(cBCStation* station, cBCStation& before, cBCStation& after) {
        ++Records;
        if (Flags && !mBatchUpdate::ReadsCustomFlags(after)) ++FlagsLeftOut;
        for (std::size_t i = 0; i < 2; ++i)
            if (!PlaneValues[i].isEmpty() && !mBatchUpdate::KeepsPlane(after, i == 0)) ++PlanesLeftOut[i];
        // A record whose fields would all hold what they held is neither
        // written, stamped nor counted.
        if (mBatchUpdate::DifferingCopies(before, after).isEmpty()) return;
        const std::vector<mRecordRules::Break> breaks = NewBreaks(before, after);
        for (const mRecordRules::Break rule : breaks) {
            ++Broken[rule];
            if (rule == mRecordRules::Break::MissingPower)
                for (const QString& plane : mRecordRules::MissingPlanes(after))
                    if (!Planes.contains(plane)) Planes << plane;
        }
        if (breaks.empty()) Changing.push_back(station);
    }

    // The custom flags are written; the values typed for each plane (H, V):
    // the writes give them only to records whose polarisation keeps the
    // plane.
    bool Flags = false;
    std::array<QStringList, 2> PlaneValues;
    int Records = 0, FlagsLeftOut = 0;
    std::array<int, 2> PlanesLeftOut{};
    // The rules the writes would break, with their count of records, and
    // the planes a missing power leaves out.
    std::map<mRecordRules::Break, int> Broken;
    QStringList Planes;
    // The records the writes change without breaking a rule.
    std::vector<cBCStation*> Changing;
};

// The rules the writes would break, one line a rule with the count of
// records.
QStringList RuleProblems(const BatchTally& tally) {
    QStringList problems;
    for (const auto& [rule, count] : tally.Broken) {
        if (rule == mRecordRules::Break::MissingPower) {
            QStringList planes = tally.Planes;
            planes.sort();
            const QString power = planes.join(QStringLiteral(" and ")) + QStringLiteral(" ERP");
            problems << QStringLiteral("Polarisation: %1 of the %2 highlighted records would be left without "
                                       "the %3 that their polarisation needs. Enter the %3 too, or the total "
                                       "alone.")
                            .arg(count)
                            .arg(tally.Records)
                            .arg(power);
            continue;
        }
        problems << QStringLiteral("%1: %2 of the %3 highlighted records %4.")
                        .arg(mRecordRules::Caption(rule))
                        .arg(count)
                        .arg(tally.Records)
                        .arg(mRecordRules::Reason(rule));
    }
    return problems;
}

// The values some highlighted records do not take, one notice a reason
// with the count of records.
QStringList LeftOutNotices(const BatchTally& tally) {
    QStringList notices;
    if (tally.FlagsLeftOut > 0)
        notices << QStringLiteral("The custom flags go to records in the FM band only, as the record editor "
                                  "shows them there alone: %1 of the %2 highlighted records are "
                                  "outside the band and keep their own.")
                       .arg(tally.FlagsLeftOut)
                       .arg(tally.Records);
    for (std::size_t i = 0; i < 2; ++i) {
        if (tally.PlanesLeftOut[i] == 0) continue;
        const QString plane = i == 0 ? QStringLiteral("H") : QStringLiteral("V");
        const QStringList& values = tally.PlaneValues[i];
        notices << QStringLiteral("The %1 %2 only to records whose polarisation keeps the %3 plane, as "
                                  "the record editor shows %4 there alone: %5 of the %6 highlighted "
                                  "records are %7 and keep their own.")
                       .arg(values.join(QStringLiteral(" and ")),
                            values.size() > 1 ? QStringLiteral("go") : QStringLiteral("goes"), plane,
                            values.size() > 1 ? QStringLiteral("them") : QStringLiteral("it"))
                       .arg(tally.PlanesLeftOut[i])
                       .arg(tally.Records)
                       .arg(i == 0 ? QStringLiteral("vertical") : QStringLiteral("horizontal"));
    }
    return notices;
}

} // namespace

// The copy of one batch: the field writes the edited controls call for, in
// the order of the batch table. A write the single editor shares is its
// control table's row, which reads the control for each record; the form
// stays as OK left it until the last record is written.
struct frmRecord::BatchCopy {
    std::vector<std::function<void(cBCStation&)>> Writes;
    // After the writes, with the record's polarisation and total before them.
    std::function<void(cBCStation&, int, double)> KeepPower;
    // A coordinate was written: the Cartesian position follows.
    bool Position = false;

    // The writes done to one record.
    void Apply(cBCStation& s) const {
        const int polarisation = s.Polarisation();
        const double total = KeepPower ? mBatchUpdate::TotalOf(s) : UnsetValue;
        for (const auto& write : Writes)
            Attempt([&] { write(s); });
        if (KeepPower) Attempt([&] { KeepPower(s, polarisation, total); });
        if (Position) Attempt([&] { s.ComputeCartesianCoordinates(kEarthRadius); });
    }
};

struct frmRecord::BatchBlank {
    BlankValues Values;
    // The form's own blank record, and the references the OK command drops,
    // given back when OK is refused.
    std::shared_ptr<cBCStation> Station;
    cBCStations* Stations = nullptr;
    IAssignmentList* List = nullptr;
    // The list whose highlighted rows the batch writes.
    IAssignmentList* Rows = nullptr;
    // OK closed the form.
    bool Accepted = false;
    // What OK judged: the copy of the batch, and the highlighted records
    // it changes, in collection order.
    std::shared_ptr<BatchCopy> Copy;
    std::vector<cBCStation*> Changing;
    // The highlighted records, and why some of them do not take a value
    // the batch writes to others: one notice a reason, with its count.
    int Highlighted = 0;
    QStringList LeftOut;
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
    setWindowTitle(kCaption);
    m_Station = std::make_shared<cBCStation>();
    // No polarisation is chosen: the picker shows none, and both plots take
    // a pattern.
    {
        const QSignalBlocker quiet(f.cmbPolarisation);
        f.cmbPolarisation->setCurrentIndex(-1);
    }
    f.PolarisationBehaviour();
    f.ClearForm();
    // Nothing of an earlier form stays: the colours of a mark for deletion
    // and of failed checks go.
    f.UpdateDeleteColour();
    // The swatch shows no colour, so that any colour chosen is an edit.
    f.setColourValue(kNoColour);
    for (QLineEdit* box :
         {f.txtLatDeg, f.txtLatMin, f.txtLatSec, f.txtLonDeg, f.txtLonMin, f.txtLonSec, f.txtFrequency,
          f.txtBandwidth, f.txtAntennaHeight, f.txtERPH, f.txtERPV, f.txtTotalERP})
        f.CheckBox(box);
    // The content and code pickers start empty, so that any choice is an
    // edit: none shows a code of an earlier record or form.
    for (QComboBox* picker : {f.cmbContent, f.cmbSystem, f.cmbSpectrumMask, f.cmbRN, f.cmbRPC, f.cmbPlanEntry,
                              f.cmbAssignmentCode})
        picker->setCurrentIndex(-1);
    // The plots start empty, so that only a pattern drawn here is copied.
    f.ShowPatterns();
    // Boxes that the emptying refilled (the grid reference of 0, 0) show nothing.
    for (QLineEdit* box : {f.txtNGR, f.txtChannel})
        box->setText(QString());
    m_BatchBlank = std::make_shared<BatchBlank>();
    m_BatchBlank->Station = m_Station;
    m_BatchBlank->Stations = m_Stations;
    m_BatchBlank->List = m_lvAssignments;
    for (const cRecordForm::ControlRow& row : f.Rows())
        m_BatchBlank->Values.push_back(cRecordForm::Values(row));
}

void frmRecord::done(int r) {
    if (r == QDialog::Accepted && m_BatchBlank && m_Form->BatchMode && m_Form->Blank) {
        if (!AcceptBatchForm()) {
            // The form stays open on its own record.
            m_Station = m_BatchBlank->Station;
            m_Stations = m_BatchBlank->Stations;
            m_lvAssignments = m_BatchBlank->List;
            return;
        }
        m_BatchBlank->Accepted = true;
    }
    QDialog::done(r);
}

bool frmRecord::BatchPositionTyped() {
    cRecordForm& f = *m_Form;
    const std::array<QLineEdit*, 8> position{f.txtLatDeg, f.txtLatMin, f.txtLatSec, f.txtLatNS,
                                             f.txtLonDeg, f.txtLonMin, f.txtLonSec, f.txtLonEW};
    bool whole = f.txtLatNS->text() == QLatin1String("N") || f.txtLatNS->text() == QLatin1String("S");
    whole = whole && (f.txtLonEW->text() == QLatin1String("E") || f.txtLonEW->text() == QLatin1String("W"));
    for (QLineEdit* box : position)
        whole = whole && !box->text().trimmed().isEmpty();
    if (!whole) {
        UserInterface().MessageBox(QString::fromLatin1(kHeightsNeedAPosition), IUserInterface::Buttons::Ok,
                                   IUserInterface::Icon::Warning,
                                   QLatin1String(mEditorHeights::MessageTitle));
        return false;
    }
    return true;
}

bool frmRecord::AcceptBatchForm() {
    cRecordForm& f = *m_Form;
    const QSet<const QWidget*> edited = EditedControls(f, m_BatchBlank->Values);
    QStringList problems = BatchFormProblems(f, edited);
    if (problems.isEmpty()) problems = RecordProblems();
    if (!problems.isEmpty()) {
        UserInterface().MessageBox(QStringLiteral("These fields cannot be written to the records:\n\n") +
                                       problems.join(u'\n'),
                                   IUserInterface::Buttons::Ok, IUserInterface::Icon::Warning, kCaption);
        return false;
    }
    // Values finer than the station file keeps are written as entered; the
    // user learns that a saved file rounds them.
    QStringList finer;
    for (const auto& [plot, plane] :
         {std::pair{f.plotHRPH, QStringLiteral("H")}, std::pair{f.plotHRPV, QStringLiteral("V")}}) {
        if (!edited.contains(plot)) continue;
        const QList<double> losses = mPatternRules::Written(f.Pattern(plot == f.plotHRPH ? 0 : 1));
        for (int i = 0; i < 36; ++i)
            if (const double loss = losses[i]; loss != std::round(loss))
                finer << QStringLiteral("%1 pattern: %2 dB at %3\u00b0")
                             .arg(plane, mConvert::GeneralNumber(loss))
                             .arg(i * 10);
    }
    for (int i = 0; i < 36; ++i)
        if (QLineEdit* box = f.txtEffHgt[std::size_t(i)]; Filled(edited, box)) {
            const double height = mFormNumbers::Value(box->text());
            if (height != std::round(height))
                finer << QStringLiteral("Effective height at %1\u00b0: %2 m")
                             .arg(i * 10)
                             .arg(mConvert::GeneralNumber(height));
        }
    if (!finer.isEmpty()) {
        const qsizetype shown = 6;
        const qsizetype more = finer.size() - shown;
        if (more > 0) finer = finer.mid(0, shown) << QStringLiteral("and %1 more").arg(more);
        UserInterface().MessageBox(QString::fromLatin1(kFinerThanTheFile) + finer.join(u'\n'),
                                   IUserInterface::Buttons::Ok, IUserInterface::Icon::Information, kCaption);
    }
    // A value that some highlighted records do not take (they do not show
    // it): the user learns for how many, and why.
    if (const BatchBlank& blank = *m_BatchBlank; !blank.LeftOut.isEmpty())
        UserInterface().MessageBox(blank.LeftOut.join(QStringLiteral("\n\n")), IUserInterface::Buttons::Ok,
                                   IUserInterface::Icon::Information, kCaption);
    return true;
}

QStringList frmRecord::RecordProblems() {
    // Each highlighted record's copy takes the writes first: a record they
    // change must still be one the single editor saves. OK is refused with
    // the count of records per rule the writes would break; a record that
    // broke a rule before is not held to it.
    BatchBlank& blank = *m_BatchBlank;
    blank.Changing.clear();
    blank.Copy.reset();
    blank.Highlighted = 0;
    blank.LeftOut.clear();
    if (!blank.Stations || !blank.Rows) return {};
    std::optional<BatchCopy> copy = EditedBatchCopy();
    if (!copy) return {};
    BatchTally tally(*m_Form, EditedControls(*m_Form, blank.Values));
    for (cBCStation* station : Highlighted(*blank.Stations, *blank.Rows)) {
        // The record as it is and as the writes leave it, each a copy that
        // holds its patterns whole and its total derived.
        const std::unique_ptr<cBCStation> before = Probe(*station);
        const std::unique_ptr<cBCStation> after = Probe(*station);
        copy->Apply(*after);
        tally.Count(station, *before, *after);
    }
    if (QStringList problems = RuleProblems(tally); !problems.isEmpty()) return problems;
    blank.Changing = std::move(tally.Changing);
    blank.Copy = std::make_shared<BatchCopy>(std::move(*copy));
    blank.Highlighted = tally.Records;
    blank.LeftOut = LeftOutNotices(tally);
    return {};
}

std::optional<frmRecord::BatchCopy> frmRecord::EditedBatchCopy() const {
    const cRecordForm& f = *m_Form;
    if (!m_BatchBlank) return std::nullopt;
    const QSet<const QWidget*> edited = EditedControls(f, m_BatchBlank->Values);
    if (edited.isEmpty()) return std::nullopt;
    BatchWrites w(f, edited);
    BatchCopy copy;
    w.Same(f.picColour);
    w.Same(f.chkDelete);
    w.Code(f.txtAdminCountry[0], &cBCStation::setAdministration);
    w.Code(f.txtAdminCountry[1], &cBCStation::setCountry);
    w.Same(f.txtSiteName);
    w.Same(f.txtStationName);
    copy.KeepPower = PolarisationWrite(w);
    w.Same(f.chkOperational);
    w.Number(f.txtFrequency);
    // The form fills no default bandwidth: a bandwidth it shows was typed or
    // came with a channel.
    w.Number(f.txtBandwidth);
    copy.Position = PositionWrites(w);
    TotalWrite(w);
    CustomFlagWrites(w);
    PlanePowerWrites(w);
    EffectiveHeightWrite(w);
    for (const QLineEdit* box :
         {f.txtSiteAltitude, f.txtAntennaHeight, f.txtVRPMax, f.txtApertures, f.txtA1Suppression})
        w.Number(box);
    w.Same(f.txtComments);
    w.Same(f.txtAuxiliary);
    w.Same(f.dtInUse);
    w.Same(f.dtEntry);
    CoordinationWrite(w);
    for (const QWidget* box : {f.txtAssignmentID, f.txtAllotmentID, f.txtSFNID, f.txtAdministrationReference,
                               f.txtEmissionDesignator, f.txtLicenceNumber})
        w.Same(box);
    PatternWrites(w);
    OptionWrites(w);
    w.Same(f.cmbContent);
    PlanWrites(w);
    copy.Writes = std::move(w.Writes);
    if (copy.Writes.empty() && !copy.KeepPower) return std::nullopt;
    return copy;
}

int frmRecord::BatchUpdate(cBCStations& Stations, IAssignmentList* lvAssignments) {
    // The form looks records up in the collection it writes (a plan
    // reference), whatever an earlier OK or Cancel left.
    m_Stations = &Stations;
    ShowBlankBatchForm();
    m_BatchBlank->Rows = lvAssignments;
    const std::shared_ptr<BatchBlank> blank = m_BatchBlank;
    if (!isVisible()) {
        // The window may go while it shows (the main window closing): then
        // nothing is read from it.
        const QPointer<frmRecord> self(this);
        RunModal();
        if (!self) return 0;
    }
    if (!lvAssignments) return 0;
    // OK judged every highlighted record and kept those the writes change.
    const std::shared_ptr<BatchCopy> copy =
        blank->Accepted && m_Form->BatchMode && m_BatchBlank == blank ? blank->Copy : nullptr;

    lvAssignments->SetWaitPointer(true);
    lvAssignments->SetSorted(false);
    QCoreApplication::processEvents();
    int written = 0;
    if (copy) {
        const QString user = g_CurrentUser;
        for (cBCStation* record : blank->Changing) {
            cBCStation& station = *record;
            // Only the fields of the edited controls and those that follow
            // them are written: the maximum effective height follows only
            // written heights.
            copy->Apply(station);
            Attempt([&] {
                station.setLastModifiedDate(QDateTime::currentDateTime());
                station.setLastModifiedBy(user);
            });
            Attempt([&] { lvAssignments->RefreshLvAssignmentsItem(station); });
            ++written;
        }
    }
    blank->Changing.clear();
    blank->Copy.reset();
    lvAssignments->SetSorted(true);
    return written;
}

bool frmRecord::BatchReferenceTaken() {
    if (!m_BatchBlank || !m_BatchBlank->Stations || !m_BatchBlank->Rows) return true;
    for (const cBCStation* station : Highlighted(*m_BatchBlank->Stations, *m_BatchBlank->Rows))
        if (station->DuplicateReferences().Count() > 0) return true;
    UserInterface().MessageBox(QString::fromLatin1(kNoRecordWithMatches), IUserInterface::Buttons::Ok,
                               IUserInterface::Icon::Information, kCaption);
    return false;
}

void frmRecord::TellBatchReferenceLeftOut() {
    if (!m_BatchBlank || !m_BatchBlank->Stations || !m_BatchBlank->Rows) return;
    int with = 0, without = 0;
    for (const cBCStation* station : Highlighted(*m_BatchBlank->Stations, *m_BatchBlank->Rows))
        ++(station->DuplicateReferences().Count() > 0 ? with : without);
    if (without == 0) return;
    const QString text =
        QStringLiteral("The plan reference goes to the %1 highlighted record(s) with matches. "
                       "%2 record(s) without matches keep their own, as they show none.")
            .arg(with)
            .arg(without);
    m_Form->txtFrequencyPlanMasterRecord->setToolTip(text);
    UserInterface().MessageBox(text, IUserInterface::Buttons::Ok, IUserInterface::Icon::Information,
                               kCaption);
}

void frmRecord::RepaintBatchPosition() {
    cRecordForm& f = *m_Form;
    const auto red = [](const QWidget* box) {
        return box->palette().color(QPalette::Base) == QColor(255, 0, 0);
    };
    const auto blank = [](const QLineEdit* box) { return box->text().trimmed().isEmpty(); };
    for (const auto& [deg, min, sec, hemisphere, letters] :
         {std::tuple{f.txtLatDeg, f.txtLatMin, f.txtLatSec, f.txtLatNS, QStringLiteral("NS")},
          std::tuple{f.txtLonDeg, f.txtLonMin, f.txtLonSec, f.txtLonEW, QStringLiteral("EW")}}) {
        // A hemisphere is needed only beside degrees; degrees only beside
        // the other boxes of their coordinate.
        if (red(hemisphere) && (blank(deg) || !HemisphereLetter(hemisphere, letters).isEmpty())) {
            QPalette p = hemisphere->palette();
            p.setColor(QPalette::Base, Qt::white);
            hemisphere->setPalette(p);
        }
        if (red(deg) && blank(deg) && blank(min) && blank(sec) && blank(hemisphere)) f.CheckBox(deg);
    }
}
