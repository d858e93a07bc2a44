#include "editor/cRecordForm.h"

#include "controls/antenna_plot/AntennaPlot.h"
#include "editor/ctlDatePicker.h"
#include "editor/mFieldSnapshot.h"
#include "editor/mFormNumbers.h"
#include "editor/mFormPaint.h"
#include "editor/mRecordRules.h"
#include "model/cBCStation.h"
#include "model/mConvert.h"
#include "platform/IUserInterface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSet>
#include <QSignalBlocker>

#include <algorithm>
#include <optional>

using namespace mFormPaint;

// The copy and the paste of the record form: the field snapshot a copy writes,
// and a paste read back into the controls and the draft.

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

bool cRecordForm::Marked(const QWidget* control) const {
    // A number, position, power or height box by the value the user gave
    // it, or a text the draft refused.
    if (const auto* box = qobject_cast<const QLineEdit*>(control);
        box && m_Record && !Blank && !BatchMode && IsDraftBox(box))
        return GivenNow(box) || HoldsEdit(box) || (PowerIndex(box) >= 0 && HoldsNoNumber(box));
    return IsEdited(control);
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
        carried[i] = row.Control == focus || (Marked(row.Control) && written && RowChanged(i, changed) &&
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
        // A height box the user emptied carries no height, whatever maximum
        // it shows; one holding a text the draft refused carries the text.
        if (const int bearing = HeightIndex(row.Control); edited && scratch && bearing >= 0) {
            const mDraftValue::Number& own = heights.Own[std::size_t(bearing)];
            if (!own.Known() && own.From == mDraftValue::Source::User &&
                !HoldsEdit(static_cast<const QLineEdit*>(row.Control))) {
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
    // A text the draft refused (no number, or out of range) goes as typed,
    // for the target to judge: the source holds nothing of it.
    if (HoldsEdit(box) || ((IsPowerField(row.Field) || HeightIndex(box) >= 0) && HoldsNoNumber(box)))
        return {};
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
    // The record derives the value again, which the box shows.
    bool derived = false;
    DraftNumber(row.Field, &derived);
    return derived && !static_cast<const QLineEdit*>(row.Control)->text().trimmed().isEmpty();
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
        ShowPowers();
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
    PasteCoordination(pasted.Coordination, pasted.Beyond, every);
    if (loaded) PasteHeights(pasted.Heights, pasted.HeightMaximum);
    if (loaded) PastedCoordinates(pasted);
    PasteNumbers(pasted.Numbers);
    // A pasted number box holds the draft's value where the paste gave its
    // field one; any other pasted text is taken as typed (a coordinate's
    // part alone), or stays refused.
    // An aeronautical text is judged once the pasted powers are in: against
    // the value the pasted total derives there.
    std::vector<std::pair<QLineEdit*, QString>> derivedTexts;
    if (loaded)
        for (const std::size_t i : pasted.NumberTexts) {
            auto* box = static_cast<QLineEdit*>(m_Rows[i].Control);
            const auto number = pasted.Numbers.find(m_Rows[i].Field);
            if (number == pasted.Numbers.end()) {
                if (!m_Rows[i].Text) continue;
                if (box == txtApertures || box == txtVRPMax || box == txtA1Suppression)
                    derivedTexts.emplace_back(box, box->text());
                else
                    // A pasted text is judged as the same text typed.
                    CommitBox(box);
                continue;
            }
            // A rule's value pasted: the box shows what the rule gives here.
            if (number->second.From == mDraftValue::Source::Rule) {
                m_FollowedTexts[box] = box->text();
                continue;
            }
            // A pasted text is judged as a typed one: refused, the box keeps
            // it and the field the draft's value.
            double minimum = 0, maximum = 0;
            QString format;
            const bool coordinate = m_Rows[i].Field == u"Latitude" || m_Rows[i].Field == u"Longitude";
            const bool valid =
                coordinate ||
                (RangeOf(box, minimum, maximum, format) ? CheckBox(box) : JudgeTypedBox(box, true));
            if (!valid) m_Numbers.erase(m_Rows[i].Field);
        }
    // The values the paste gave are values of this visit: undo to their
    // texts gives them back.
    for (const auto& [field, number] : pasted.Numbers)
        HoldNumber(field);
    // The boxes took their texts before the draft its values: the grid
    // reference shows the position the draft holds.
    if (loaded) UpdateGridReference();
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
    if (!derivedTexts.empty()) {
        FollowDerivedBoxes();
        for (const auto& [box, text] : derivedTexts) {
            box->setText(text);
            CommitBox(box);
        }
    }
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
    // The draft's values the paste gave are the user's, for a later copy.
    for (const std::size_t i : pasted.Named)
        if (IsDraftBox(m_Rows[i].Control)) MarkGiven(m_Rows[i].Control);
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
                                    const QList<mCoordinationRules::Country>& beyond, bool allFields) {
    // A paste edits only what the form shows; the batch form takes the
    // boxes' texts alone.
    std::map<int, mCoordinationRules::PastedBox> shown;
    for (const auto& [j, pasted] : boxes)
        if (j < mCoordinationRules::kBoxes && IsShown(txtCoordination[std::size_t(j)])) shown[j] = pasted;
    const bool states = !Blank && !BatchMode;
    m_Countries = CurrentCountries();
    const mCoordinationRules::PasteResult pasted =
        mCoordinationRules::Pasted(m_Countries, m_LoadedCountries, shown, beyond, states, allFields);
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
