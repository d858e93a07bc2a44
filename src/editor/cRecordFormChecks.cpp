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
#include "editor/mRecordRules.h"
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

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

using namespace mFormPaint;

// The checks of the record form's boxes, and the power arithmetic of
// leaving them.

// --- checks ---

bool cRecordForm::RangeOf(const QLineEdit* box, double& minimum, double& maximum, QString& format) const {
    struct Range {
        const QLineEdit* box;
        double min, max;
        const char* format;
    };
    using namespace mRecordRules;
    const Range ranges[] = {{txtLatDeg, 0, MaximumLatitudeDegrees, "00"},
                            {txtLatMin, 0, MaximumMinutes, "00"},
                            {txtLatSec, 0, MaximumSeconds, "00"},
                            {txtLonDeg, 0, MaximumLongitudeDegrees, "000"},
                            {txtLonMin, 0, MaximumMinutes, "00"},
                            {txtLonSec, 0, MaximumSeconds, "00"},
                            {txtBandwidth, MinimumBandwidth, MaximumBandwidth, ""},
                            {txtAntennaHeight, MinimumAntennaHeight, MaximumAntennaHeight, ""},
                            {txtFrequency, MinimumFrequency, MaximumFrequency, "0.000"}};
    for (const Range& r : ranges)
        if (r.box == box) {
            minimum = r.min;
            maximum = r.max;
            format = QString::fromLatin1(r.format);
            return true;
        }
    if (box == txtERPH || box == txtERPV || box == txtTotalERP) {
        const double offset = g_PowerUnitIndex > 0 ? 30 : 0;
        minimum = mRecordRules::MinimumPower + offset;
        maximum = mRecordRules::MaximumPower + offset;
        format = QStringLiteral("0.0");
        return true;
    }
    return false;
}

bool cRecordForm::CheckBox(QLineEdit* box, bool rewrite) {
    double minimum = 0, maximum = 0;
    QString format;
    if (!RangeOf(box, minimum, maximum, format)) return false;
    return CheckRange(box, minimum, maximum, format, rewrite);
}

bool cRecordForm::CheckRange(QLineEdit* box, double minimum, double maximum, const QString& format,
                             bool rewrite) {
    if (Blank) {
        PaintNormal(box);
        return true;
    }
    const QString tooltip = RangeTooltip(minimum, maximum);
    const QString range =
        mConvert::GeneralNumber(minimum) + QStringLiteral(" and ") + mConvert::GeneralNumber(maximum);
    if (box->text().isEmpty()) {
        PaintError(box, QStringLiteral("Enter a value between ") + range);
        return false;
    }
    const mFormNumbers::Reading r = mFormNumbers::Read(box->text());
    const std::optional<double> value = mFormNumbers::Number(box->text());
    // Degrees, minutes and seconds are whole numbers, as the boxes show them
    // and the load fills them; a fraction there is kept as typed and fails,
    // as does text after the number.
    const bool wholeOnly = box == txtLatDeg || box == txtLatMin || box == txtLatSec || box == txtLonDeg ||
                           box == txtLonMin || box == txtLonSec;
    if (value && wholeOnly && !r.Whole) {
        PaintError(box, QStringLiteral("Enter a whole number between ") + range);
        return false;
    }
    // A refused text stays as typed.
    if (!value || *value < minimum || *value > maximum) {
        PaintError(box, tooltip);
        return false;
    }
    if (rewrite) {
        box->setText(mFormNumbers::Format(*value, format));
        box->setCursorPosition(int(box->text().size()));
    }
    PaintNormal(box);
    return true;
}

QString cRecordForm::FieldCaption(const QWidget* box) const {
    const QString unit = g_PowerUnitIndex > 0 ? QStringLiteral(" (dBW)") : QStringLiteral(" (dBkW)");
    const std::pair<const QWidget*, QString> captions[] = {
        {txtSiteName, QStringLiteral("Site/assignment name")},
        {txtStationName, QStringLiteral("Station name/content")},
        {txtLicenceNumber, QStringLiteral("Licence number")},
        {txtLatDeg, QStringLiteral("Latitude degrees")},
        {txtLatMin, QStringLiteral("Latitude minutes")},
        {txtLatSec, QStringLiteral("Latitude seconds")},
        {txtLatNS, QStringLiteral("Latitude N/S")},
        {txtLonDeg, QStringLiteral("Longitude degrees")},
        {txtLonMin, QStringLiteral("Longitude minutes")},
        {txtLonSec, QStringLiteral("Longitude seconds")},
        {txtLonEW, QStringLiteral("Longitude E/W")},
        {txtSiteAltitude, QStringLiteral("Site altitude (m)")},
        {txtAntennaHeight, QStringLiteral("Antenna height (m)")},
        {txtAdminCountry[0], QStringLiteral("Administration")},
        {txtAdminCountry[1], QStringLiteral("Country")},
        {txtFrequency, QStringLiteral("Frequency (MHz)")},
        {txtBandwidth, QStringLiteral("Bandwidth (kHz)")},
        {txtPolarisation, QStringLiteral("Polarisation")},
        {txtERPH, QStringLiteral("H ERP") + unit},
        {txtERPV, QStringLiteral("V ERP") + unit},
        {txtTotalERP, QStringLiteral("Total ERP") + unit},
        {txtEmissionDesignator, QStringLiteral("Emission designator")},
        {txtAdministrationReference, QStringLiteral("Administration Ref")},
        {txtAssignmentID, QStringLiteral("Assignment ID")},
        {txtAllotmentID, QStringLiteral("Allotment ID")},
        {txtSFNID, QStringLiteral("SFN ID")},
        {cmbSystem, QStringLiteral("System variant")},
        {cmbSpectrumMask, QStringLiteral("Spectrum mask")},
        {cmbPlanEntry, QStringLiteral("Plan entry code")},
        {cmbAssignmentCode, QStringLiteral("Assignment code")},
        {cmbRN, QStringLiteral("RN")},
        {cmbRPC, QStringLiteral("RPC")},
        {txtApertures, QStringLiteral("Apertures (#)")},
        {txtVRPMax, QStringLiteral("VRP loss (dB)")},
        {txtA1Suppression, QStringLiteral("A1 suppression (dB)")},
        {txtComments, QStringLiteral("Remarks")},
        {txtAuxiliary, QStringLiteral("Auxiliary")},
        // A plot by the title it shows for its plane.
        {plotHRPH, mPatternRules::PlaneTitle(0)},
        {plotHRPV, mPatternRules::PlaneTitle(1)}};
    for (const auto& [control, caption] : captions)
        if (control == box) return caption;
    for (std::size_t i = 0; i < txtEffHgt.size(); ++i)
        if (txtEffHgt[i] == box) return QStringLiteral("Effective height at %1°").arg(i * 10);
    if (const auto* button = qobject_cast<const QAbstractButton*>(box); button && !button->text().isEmpty())
        return QString(button->text()).remove(u'&');
    return box->objectName();
}

QString cRecordForm::PowerProblem(const QString& text) const {
    double minimum = 0, maximum = 0;
    QString format;
    RangeOf(txtTotalERP, minimum, maximum, format);
    const QString range =
        mConvert::GeneralNumber(minimum) + QStringLiteral(" and ") + mConvert::GeneralNumber(maximum);
    if (text.trimmed().isEmpty()) return QStringLiteral("Enter a value between ") + range;
    const std::optional<double> value = mFormNumbers::Number(text);
    if (!value) return QStringLiteral("Enter a number between ") + range;
    if (*value < minimum || *value > maximum) return QStringLiteral("Enter a value between ") + range;
    return {};
}

bool cRecordForm::JudgePower(QLineEdit* box) {
    const QString problem = Blank ? QString() : PowerProblem(box->text());
    if (problem.isEmpty())
        PaintNormal(box);
    else
        PaintError(box, problem);
    return problem.isEmpty();
}

bool cRecordForm::ValidateERP(QStringList* problems) {
    // Each box is judged as it stands; none is rewritten.
    const auto check = [&](QLineEdit* box) {
        if (JudgePower(box)) return true;
        AddProblem(problems, box, box->toolTip());
        return false;
    };
    bool result = false;
    switch (cBCStation::StringToPolarisation(txtPolarisation->text())) {
    case bcpHorizontal:
        result = check(txtERPH);
        break;
    case bcpVertical:
        result = check(txtERPV);
        break;
    default: {
        const bool h = check(txtERPH);
        const bool v = check(txtERPV);
        result = h && v;
        break;
    }
    }
    const bool total = check(txtTotalERP);
    return result && total;
}

bool cRecordForm::ValidateForm(QStringList* problems) {
    CommitEdits();
    bool result = ValidateERP(problems);
    // Taken once the power boxes are rewritten, before the range boxes are.
    const QSet<QString> changed = ChangedFields();
    if (result && !ValidateTotalPower(changed, problems)) result = false;
    if (!ValidateRanges(problems)) result = false;
    if (!ValidateTypedBoxes(problems)) result = false;
    if (result && !ValidateRecordRules(changed, problems)) result = false;
    return result;
}

void cRecordForm::AddProblem(QStringList* problems, const QWidget* box, const QString& reason) const {
    if (problems) *problems << FieldCaption(box) + QStringLiteral(": ") + reason;
}

bool cRecordForm::ValidateTotalPower(const QSet<QString>& changed, QStringList* problems) {
    // A changed power over two planes is written only where the total is
    // their sum, as leaving the total box judges it; a record's own powers
    // are not judged.
    const bool powersChanged = changed.contains(QStringLiteral("TotalERP")) ||
                               changed.contains(QStringLiteral("ERPH")) ||
                               changed.contains(QStringLiteral("ERPV"));
    if (!powersChanged || Blank || BatchMode || !m_Record) return true;
    // Judged by the record's rule, as the typed total is.
    const mPowerRules::Powers powers = CurrentPowers();
    const auto refuse = [&](const QString& reason) {
        PaintError(txtTotalERP, reason);
        AddProblem(problems, txtTotalERP, txtTotalERP->toolTip());
        return false;
    };
    // Planes the rule fills from the total follow it; the record keeps the total alone.
    const bool fills =
        powers.H.From == mDraftValue::Source::Rule && powers.V.From == mDraftValue::Source::Rule;
    if (IsShown(txtERPH) && IsShown(txtERPV) && powers.H.Known() && powers.V.Known() && !fills &&
        !mRecordRules::PlanesAddUp(powers.H.Value, powers.V.Value, powers.Total.Value))
        return refuse(QStringLiteral("Total power should be the sum of powers in both planes"));
    // Over one plane the total is that plane's power.
    const bool lone = IsShown(txtERPH) != IsShown(txtERPV);
    const mDraftValue::Number& keptPower = IsShown(txtERPH) ? powers.H : powers.V;
    if (lone && keptPower.Known() &&
        !mRecordRules::PlanesAddUp(keptPower.Value, UnsetValue, powers.Total.Value))
        return refuse(QStringLiteral("Total power should be the power of the polarisation's plane"));
    return true;
}

QList<const QLineEdit*> cRecordForm::ValidatePositionWhole(bool judge, QStringList* problems) {
    QList<const QLineEdit*> emptied;
    QStringList emptiedCaptions;
    for (QLineEdit* box :
         {txtLatDeg, txtLatMin, txtLatSec, txtLatNS, txtLonDeg, txtLonMin, txtLonSec, txtLonEW}) {
        const bool refused = judge && AllEmpty({box});
        PaintPositionAdvice(box, refused);
        if (!refused) continue;
        emptied << box;
        emptiedCaptions << FieldCaption(box);
    }
    if (!emptied.isEmpty() && problems)
        *problems << QStringLiteral("Position: a position needs every box. Fill ") +
                         emptiedCaptions.join(QStringLiteral(", ")) +
                         QStringLiteral(", or empty every position box to remove the position (Delete "
                                        "empties the N/S and E/W boxes)");
    return emptied;
}

bool cRecordForm::ValidateRanges(QStringList* problems) {
    // Empty position boxes are no position (a record without one, or a
    // paste of one, or every box emptied); a position is whole or none, so
    // empty boxes beside filled ones are refused with what to do.
    const bool judgePosition = !Blank && !BatchMode;
    const bool noPosition = judgePosition && NoPositionShown();
    const QList<const QLineEdit*> emptied = ValidatePositionWhole(judgePosition && !noPosition, problems);
    bool result = emptied.isEmpty();
    // A hemisphere box holds its letter, or nothing.
    for (QLineEdit* box : {txtLatNS, txtLonEW}) {
        const bool latitude = box == txtLatNS;
        if (noPosition || !judgePosition || box->text().trimmed().isEmpty() ||
            HemisphereSign(box->text(), latitude ? QStringLiteral("N") : QStringLiteral("E"),
                           latitude ? QStringLiteral("S") : QStringLiteral("W")) != 0)
            continue;
        const QString advice = latitude ? QStringLiteral("Choose N or S") : QStringLiteral("Choose E or W");
        SetBase(box, kRed);
        box->setToolTip(advice);
        AddProblem(problems, box, advice);
        result = false;
    }
    for (QLineEdit* box : {txtLatDeg, txtLatMin, txtLatSec, txtLonDeg, txtLonMin, txtLonSec, txtBandwidth,
                           txtAntennaHeight, txtFrequency}) {
        const bool position = box != txtBandwidth && box != txtAntennaHeight && box != txtFrequency;
        if (position && noPosition) {
            PaintNormal(box);
            continue;
        }
        if (emptied.contains(box)) continue;
        double minimum = 0, maximum = 0;
        QString format;
        RangeOf(box, minimum, maximum, format);
        // A box the user did not type shows the draft's value rounded: a
        // value in range passes, and one outside it is judged by the text
        // its box shows, as the user sees it.
        if (const std::size_t i = RowIndex(box);
            judgePosition && m_Record && !HoldsEdit(box) && i < m_Rows.size())
            if (const std::optional<double> value = DraftNumber(m_Rows[i].Field)) {
                const double limit = m_Rows[i].Field == u"Latitude" ? 90 : 180;
                if (position ? std::fabs(*value) <= limit : *value >= minimum && *value <= maximum) {
                    PaintNormal(box);
                    continue;
                }
            }
        // The box keeps the text as typed: no check rewrites it.
        if (CheckRange(box, minimum, maximum, format, false)) {
            // A part in its box's range can still take its coordinate past 90 or 180 degrees.
            const QString problem = position ? TypedCoordinateProblem(box) : QString();
            if (problem.isEmpty()) continue;
            PaintError(box, problem);
        }
        result = false;
        AddProblem(problems, box, box->toolTip());
    }
    return result;
}

bool cRecordForm::ValidateTypedBoxes(QStringList* problems) {
    const bool site = !txtSiteName->text().isEmpty();
    const bool polarisation = !txtPolarisation->text().isEmpty();
    SetBase(txtSiteName, site ? QColor(Qt::white) : kRed);
    SetBase(txtPolarisation, polarisation ? QColor(Qt::white) : kRed);
    if (!site) AddProblem(problems, txtSiteName, QStringLiteral("enter the name"));
    if (!polarisation) AddProblem(problems, txtPolarisation, QStringLiteral("choose one"));
    bool result = site && polarisation;
    for (const ControlRow& row : m_Rows) {
        const auto* code = qobject_cast<const QComboBox*>(row.Control);
        const bool typed = row.ControlKind == Kind::Text || row.ControlKind == Kind::Memo ||
                           (row.ControlKind == Kind::Combo && code && code->isEditable());
        if (row.Field.isEmpty() || !typed || row.Control == txtSiteName || JudgeTypedBox(row.Control))
            continue;
        result = false;
        AddProblem(problems, row.Control, row.Control->toolTip());
    }
    if (site && !JudgeTypedBox(txtSiteName)) {
        result = false;
        AddProblem(problems, txtSiteName, txtSiteName->toolTip());
    }
    return result;
}

bool cRecordForm::ValidateRecordRules(const QSet<QString>& changed, QStringList* problems) const {
    // A record the editor cannot save is never written, whatever left it so
    // (a paste says so at once).
    if (Blank || BatchMode || !m_Record || !m_LoadComplete || m_Loaded.size() != m_Rows.size() ||
        changed.isEmpty())
        return true;
    const QStringList lines = BrokenRuleLines(*m_Record);
    if (problems) *problems << lines;
    return lines.isEmpty();
}

void cRecordForm::RangeBoxLostFocus(QLineEdit* box) {
    if (Blank) return;
    if (const int bearing = HeightIndex(box); bearing >= 0) HeightLostFocus(bearing);
    const std::array<QLineEdit*, 8> position{txtLatDeg, txtLatMin, txtLatSec, txtLatNS,
                                             txtLonDeg, txtLonMin, txtLonSec, txtLonEW};
    if (!BatchMode && std::find(position.begin(), position.end(), box) != position.end()) {
        // The last box emptied leaves no position: no box of it stays red.
        if (NoPositionShown()) {
            for (QLineEdit* other : position)
                if (other == txtLatNS || other == txtLonEW)
                    PaintPositionAdvice(other, false);
                else
                    PaintNormal(other);
            return;
        }
        // An emptied box asks for a value or the other boxes emptied too.
        PaintPositionAdvice(box, AllEmpty({box}));
        if (AllEmpty({box})) return;
    }
    // A typed number goes into the draft as typed; a box passed through is judged as it stands.
    if (!BatchMode && HeightIndex(box) < 0) CommitBox(box);
    double minimum = 0, maximum = 0;
    QString format;
    if (!RangeOf(box, minimum, maximum, format)) {
        JudgeTypedBox(box);
        return;
    }
    CheckRange(box, minimum, maximum, format, false);
}

void cRecordForm::PaintPositionAdvice(QLineEdit* box, bool refused) {
    const bool hemisphere = box == txtLatNS || box == txtLonEW;
    const char* property = "PositionAdvice";
    if (refused) {
        const QString advice = (hemisphere ? (box == txtLatNS ? QStringLiteral("Choose N or S")
                                                              : QStringLiteral("Choose E or W"))
                                           : QStringLiteral("Enter a value")) +
                               QStringLiteral(", or empty every position box to remove the position");
        // The hemisphere boxes keep their text style.
        if (hemisphere) {
            SetBase(box, kRed);
            box->setToolTip(advice);
        } else {
            PaintError(box, advice);
        }
        box->setProperty(property, true);
        return;
    }
    if (!box->property(property).toBool()) return;
    box->setProperty(property, QVariant());
    if (hemisphere) {
        SetBase(box, Qt::white);
        box->setToolTip(QString());
    }
}

void cRecordForm::SiteNameLostFocus() {
    SetBase(txtSiteName, BatchMode || !txtSiteName->text().isEmpty() ? QColor(Qt::white) : kRed);
    if (!txtSiteName->text().isEmpty()) JudgeTypedBox(txtSiteName);
}

namespace {

// An editable code box takes the item its text names: the item's whole text
// (letter case aside, as the completion matches) or its code alone.
void TakeNamedItem(QComboBox* box) {
    const QString text = box->currentText();
    if (text.isEmpty() || box->itemText(box->currentIndex()) == text) return;
    int item = box->findText(text, Qt::MatchFixedString);
    if (item < 0 && !text.contains(QStringLiteral(" - ")))
        for (int i = 0; i < box->count() && item < 0; ++i)
            if (!text.trimmed().isEmpty() && mPickLists::ItemCode(box->itemText(i)) == text.trimmed())
                item = i;
    if (item < 0) return;
    box->setCurrentIndex(item);
    box->setEditText(box->itemText(item));
}

} // namespace

bool cRecordForm::JudgeTypedBox(QWidget* widget, bool asTyped) {
    if (Blank || BatchMode || m_Loaded.size() != m_Rows.size()) return true;
    // A code box's own line box stands for the box.
    QWidget* control = ControlOf(widget);
    const std::size_t i = control ? RowIndex(control) : m_Rows.size();
    if (i >= m_Rows.size()) return true;
    auto* code = qobject_cast<QComboBox*>(control);
    if (code && code->isEditable()) TakeNamedItem(code);
    // A number box of its own is judged on a text the draft lacks (the
    // draft's value, or a rule's, passes); any other on a value written and
    // changed since the load. One not judged loses the red of an earlier refusal.
    const bool ownNumber = control == txtApertures || control == txtVRPMax || control == txtA1Suppression ||
                           control == txtSiteAltitude;
    if (!IsShown(control) || (ownNumber ? !asTyped && !HoldsEdit(static_cast<const QLineEdit*>(control))
                                        : Values(m_Rows[i]) == m_Loaded[i])) {
        ClearRefusal(control);
        return true;
    }
    const auto paint = [control](const QString& problem, bool number) {
        if (problem.isEmpty()) {
            ClearRefusal(control);
            return true;
        }
        PaintRefused(control, problem, number);
        return false;
    };
    const bool height = std::find(txtEffHgt.begin(), txtEffHgt.end(), control) != txtEffHgt.end();
    const bool aero = control == txtApertures || control == txtVRPMax || control == txtA1Suppression;
    if (height || aero || control == txtSiteAltitude) {
        const QString text = static_cast<QLineEdit*>(control)->text();
        // An emptied box writes the field's unset value; the aeronautical
        // values have none in the FM band (the record derives them).
        if (text.trimmed().isEmpty())
            return paint(aero
                             ? QStringLiteral("Enter a number: the record derives a value of its own when it "
                                              "has none, so an empty box cannot be kept")
                             : QString(),
                         true);
        const std::optional<double> value = mFormNumbers::Number(text);
        if (!value) return paint(QStringLiteral("Enter a finite number"), true);
        // Heights and the site's altitude lie between the lowest and the
        // highest ground (the Dead Sea shore at -430 m, Everest at 8849 m).
        const bool outside = *value < cBCStation::ItuMinimumHeight || *value > cBCStation::ItuMaximumHeight;
        if (height && outside)
            return paint(QStringLiteral("An effective height is between -450 and 10000 m"), true);
        if (control == txtSiteAltitude && outside)
            return paint(QStringLiteral("A site altitude is between -450 and 10000 m"), true);
        if (aero && !(*value > 0)) return paint(QStringLiteral("Enter a number above 0"), true);
        // Values a user can mean, within what the station file and the
        // aeronautical input file hold.
        if (control == txtApertures &&
            (*value != std::floor(*value) || *value > mRecordRules::MaximumApertures))
            return paint(QStringLiteral("Enter a whole number from %1 to %2")
                             .arg(mRecordRules::MinimumApertures)
                             .arg(mRecordRules::MaximumApertures),
                         true);
        if (aero && *value > mRecordRules::MaximumAeroLoss)
            return paint(
                QStringLiteral("Enter a number above 0, up to %1 dB").arg(mRecordRules::MaximumAeroLoss),
                true);
        return paint(QString(), true);
    }
    // A code box writes its code: an item's, or a code typed alone.
    if (code) {
        if (!code->isEditable()) return true;
        const QString text = code->currentText();
        if (code->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0 &&
            text.contains(QStringLiteral(" - ")))
            return paint(
                QStringLiteral("\"") + text +
                    QStringLiteral("\" is no item of the list: choose an item, or type a code alone"),
                false);
        return paint(StationFileProblem(mPickLists::ItemCode(text)), false);
    }
    // A text the station file keeps: Windows-1252 characters, and a double
    // quote only in the remarks, which the file keeps as two apostrophes.
    if (auto* box = qobject_cast<QLineEdit*>(control)) return paint(StationFileProblem(box->text()), false);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        return paint(StationFileProblem(memo->toPlainText(), control == txtComments), false);
    return true;
}

QString cRecordForm::StationFileProblem(const QString& text, bool quoteAsApostrophes) {
    QStringList refused;
    for (const char32_t c : text.toUcs4())
        if (mConvert::Windows1252Code(c) < 0 || (c == U'"' && !quoteAsApostrophes)) {
            const QString shown = QString::fromUcs4(&c, 1);
            if (!refused.contains(shown)) refused << shown;
        }
    if (refused.isEmpty()) return QString();
    QString problem = QStringLiteral("The station file cannot hold ") + refused.join(QStringLiteral(" "));
    // The file writes a double quote as two apostrophes.
    if (refused.contains(QStringLiteral("\"")))
        problem += QStringLiteral(" (a double quote would read back as two apostrophes)");
    return problem + QStringLiteral(": use other characters");
}

QString cRecordForm::CoordinationRefusal(int box, const QString& code) const {
    return mCoordinationRules::Refusal(CurrentCountries(), box, code);
}

// --- patterns ---

QStringList cRecordForm::PatternProblems() const {
    QStringList problems;
    const QSet<QString> changed = ChangedFields();
    for (int p = 0; p < 2; ++p) {
        if (!changed.contains(p == 0 ? QStringLiteral("HRPH") : QStringLiteral("HRPV"))) continue;
        if (const QString problem = mPatternRules::Problem(m_Patterns[std::size_t(p)],
                                                           p == 0 ? QStringLiteral("H") : QStringLiteral("V"),
                                                           QStringLiteral("remove the pattern"));
            !problem.isEmpty())
            problems << problem;
    }
    return problems;
}
