#include "editor/cRecordForm.h"

#include "editor/mEditorGrid.h"
#include "editor/mFormNumbers.h"
#include "editor/mFormPaint.h"
#include "editor/mRecordRules.h"
#include "model/cBCStation.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

using namespace mFormPaint;

// The draft's boxes of the record form: which boxes hold an edit, the numbers
// and the position as the draft holds them, and the commit of a typed box.

// --- the draft's boxes ---

bool cRecordForm::IsDraftBox(const QWidget* box) const {
    return box == txtERPH || box == txtERPV || box == txtTotalERP || HeightIndex(box) >= 0 ||
           (IsNumberBox(box) && !IsOwnOrDerived(box)) || box == txtApertures || box == txtVRPMax ||
           box == txtA1Suppression;
}

bool cRecordForm::HoldsEdit(const QLineEdit* box) const {
    // The power boxes of every form hold the draft's powers; a box the
    // polarisation greys holds none.
    if (PowerIndex(box) >= 0) return box->isEnabled() && box->text() != ShownText(box);
    if (!m_Record || Blank || BatchMode) return false;
    if (HeightIndex(box) < 0) {
        const std::size_t i = RowIndex(box);
        if (i >= m_Rows.size() || !m_Rows[i].Text || !m_Rows[i].Write) return false;
    }
    return box->text() != ShownText(box);
}

int cRecordForm::PowerIndex(const QWidget* box) const {
    return box == txtERPH ? 0 : box == txtERPV ? 1 : box == txtTotalERP ? 2 : -1;
}

QString cRecordForm::ShownText(const QLineEdit* box) const {
    if (const int bearing = HeightIndex(box); bearing >= 0) return HeightText(bearing);
    if (const int power = PowerIndex(box); power >= 0) return PowerText(power);
    const std::size_t i = RowIndex(box);
    if (i >= m_Rows.size() || !m_Rows[i].Text) return box->text();
    // An aeronautical box the user gave no value shows what the form last
    // put there: the record's or the rule's value, which follows the
    // frequency and the total at their next change.
    if (const auto number = m_Numbers.find(m_Rows[i].Field);
        number == m_Numbers.end() || number->second.From != mDraftValue::Source::User)
        if (const auto shown = m_FollowedTexts.find(box); shown != m_FollowedTexts.end())
            return shown->second;
    return DraftText(m_Rows[i]);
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
    HoldNumber(field);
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
        // degrees and minutes shown leave is the draft's seconds in full.
        const double whole = std::fabs(*draft);
        std::array<double, 3> parts{};
        for (std::size_t k = 0; k < 2; ++k)
            parts[k] = mFormNumbers::Value(NumberText(*rows[k], draft));
        parts[2] = (whole - parts[0] - parts[1] / 60) * 3600;
        // Seconds the boxes show carried into the next minute: a typed part
        // joins the 00 they show.
        if (parts[2] < 0) parts[2] = 0;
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
    if (!PartsInTheirBoxes(row.Field)) return {};
    const std::optional<double> typed = mFormNumbers::Number(box->text());
    const std::optional<double> value = typed ? CoordinateWith(row, *typed) : std::nullopt;
    return value ? CoordinateRangeProblem(row.Field, *value) : QString();
}

bool cRecordForm::PartsInTheirBoxes(const QString& field) const {
    for (const ControlRow* row : NumberRows(field)) {
        const auto* box = static_cast<const QLineEdit*>(row->Control);
        if (box == txtLatNS || box == txtLonEW || !HoldsEdit(box)) continue;
        double minimum = 0, maximum = 0;
        QString format;
        const std::optional<double> value = mFormNumbers::Number(box->text());
        // (A part typed back to the number its box shows keeps the coordinate.)
        if (value && mFormNumbers::Number(ShownText(box)) == value) continue;
        if (value && RangeOf(box, minimum, maximum, format) && (*value < minimum || *value > maximum))
            return false;
    }
    return true;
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
            ShowTaken(box, DraftText(row));
            keep.insert(box);
        }
        ShowNumber(row.Field, keep);
        if (coordinate) UpdateGridReference();
    };
    // Boxes brought back to the texts they showed for a value the field
    // held in this visit (the record's own, a rule's, pasted, filled or
    // typed) give that value back in full: undo past a commit.
    if (const std::optional<NumberState> earlier = EarlierNumber(row.Field)) {
        if (*earlier)
            m_Numbers[row.Field] = **earlier;
        else
            m_Numbers.erase(row.Field);
        if (ranged)
            CheckBox(box, false);
        else if (!hemisphere)
            JudgeTypedBox(box);
        show();
        FollowDerivedBoxes();
        MarkGiven(box);
        return true;
    }
    std::optional<double> value;
    if (coordinate) {
        // A part refused, or boxes that give no coordinate yet, keep their texts.
        if (const TypedPart typed = ReadCoordinatePart(box, row, value); typed != TypedPart::Value)
            return typed == TypedPart::Waits;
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
    show();
    // The derived boxes follow what was taken (the apertures, the frequency).
    FollowDerivedBoxes();
    MarkGiven(box);
    return true;
}

cRecordForm::TypedPart cRecordForm::ReadCoordinatePart(QLineEdit* box, const ControlRow& row,
                                                       std::optional<double>& value) {
    const QString text = box->text();
    // An empty box leaves the position to its boxes: whole, or none at all.
    if (text.trimmed().isEmpty()) return TypedPart::Waits;
    if (box == txtLatNS || box == txtLonEW) {
        const int sign = box == txtLatNS ? HemisphereSign(text, QStringLiteral("N"), QStringLiteral("S"))
                                         : HemisphereSign(text, QStringLiteral("E"), QStringLiteral("W"));
        if (sign == 0) return TypedPart::Waits;
        value = CoordinateWith(row, sign);
    } else {
        // A part typed back to what its box shows keeps the coordinate,
        // also where the box shows seconds rounded up to 90 or 180
        // degrees; any other part is judged by its box's range.
        const std::optional<double> draft = DraftNumber(row.Field);
        const std::optional<double> typed = mFormNumbers::Number(text);
        value = typed ? CoordinateWith(row, *typed) : std::nullopt;
        if ((!draft || !typed || value != draft) && !CheckBox(box, false)) return TypedPart::Refused;
    }
    if (!value) return TypedPart::Waits;
    // Beside another part refused by its box, the coordinate waits for it.
    if (!PartsInTheirBoxes(row.Field)) return TypedPart::Waits;
    // A part that takes the coordinate past its range stays as typed.
    if (const QString problem = CoordinateRangeProblem(row.Field, *value); !problem.isEmpty()) {
        PaintError(box, problem);
        return TypedPart::Refused;
    }
    return TypedPart::Value;
}

std::optional<cRecordForm::NumberState> cRecordForm::EarlierNumber(const QString& field) const {
    const std::vector<const ControlRow*> rows = NumberRows(field);
    const auto shows = [&](const NumberState& state) {
        return std::all_of(rows.begin(), rows.end(), [&](const ControlRow* row) {
            return static_cast<const QLineEdit*>(row->Control)->text() == StateText(*row, state);
        });
    };
    const auto held = m_HeldNumbers.find(field);
    if (held != m_HeldNumbers.end())
        for (auto state = held->second.rbegin(); state != held->second.rend(); ++state)
            if (shows(*state)) return *state;
    if (shows(std::nullopt)) return NumberState();
    return std::nullopt;
}

QString cRecordForm::StateText(const ControlRow& row, const NumberState& state) const {
    // The record's or a rule's value in an aeronautical box as the form showed it.
    if (!state || state->From != mDraftValue::Source::User)
        if (const auto shown = m_FollowedTexts.find(row.Control); shown != m_FollowedTexts.end())
            return shown->second;
    if (!state) return RecordText(row);
    const std::optional<double> value = state->Known() ? std::optional(state->Value) : std::nullopt;
    // A coordinate the user brought to 0 shows the letter the user saw.
    if (value && *value == 0 && state->From == mDraftValue::Source::User &&
        (row.Control == txtLatNS || row.Control == txtLonEW))
        return row.Control == txtLatNS ? (std::signbit(*value) ? QStringLiteral("S") : QStringLiteral("N"))
                                       : (std::signbit(*value) ? QStringLiteral("W") : QStringLiteral("E"));
    return NumberText(row, value);
}

void cRecordForm::HoldNumber(const QString& field) {
    const auto number = m_Numbers.find(field);
    if (number == m_Numbers.end()) return;
    std::vector<NumberState>& held = m_HeldNumbers[field];
    const NumberState state = number->second;
    std::erase_if(held, [&](const NumberState& s) {
        return s && s->From == state->From &&
               std::bit_cast<quint64>(s->Value) == std::bit_cast<quint64>(state->Value);
    });
    held.push_back(state);
}

void cRecordForm::CommitEdits() {
    if (Blank || BatchMode || !m_Record) return;
    // In table order: a coordinate's degrees, minutes and seconds before its hemisphere.
    bool committed = false;
    for (const ControlRow& row : m_Rows) {
        auto* box = qobject_cast<QLineEdit*>(row.Control);
        if (!box || IsPowerField(row.Field) || !HoldsEdit(box)) continue;
        committed = true;
        if (const int bearing = HeightIndex(box); bearing >= 0)
            HeightLostFocus(bearing);
        else
            CommitBox(box);
    }
    // The derived boxes follow the heights taken.
    if (committed) FollowDerivedBoxes();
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
        if (const std::optional<double> value = ValueOf(box))
            mHeightRules::Typed(heights, i, *value);
        else if (box->text().trimmed().isEmpty())
            mHeightRules::Emptied(heights, i);
    }
    return heights;
}

std::optional<double> cRecordForm::ValueOf(const QLineEdit* box, bool* loaded) const {
    if (loaded) *loaded = false;
    const QString text = box->text();
    const int bearing = HeightIndex(box);
    const int power = PowerIndex(box);
    if (bearing < 0 && power < 0) return mFormNumbers::Number(text);
    if (!IsPlainNumber(text)) return std::nullopt;
    // The text the box shows for the draft: the value it shows, in full.
    if (bearing >= 0 && text == HeightText(bearing)) return mHeightRules::Shown(m_Heights, bearing);
    if (power >= 0) {
        const mDraftValue::Number& value = power == 0 ? m_Powers.H : power == 1 ? m_Powers.V : m_Powers.Total;
        if (text == PowerText(power) && value.Known()) return value.Value;
    }
    // The text of the record's own height: that height; then a height the
    // box showed earlier in this visit (pasted, filled, typed).
    if (bearing >= 0) {
        if (const double own = m_Record ? m_Record->EffHgt(bearing) : UnsetValue;
            own > UnsetValue && text == KnownNumber(own, u"0"))
            return own;
        for (auto held = m_HeldHeightStates.rbegin(); held != m_HeldHeightStates.rend(); ++held)
            if (const double value = mHeightRules::Shown(*held, bearing);
                value > UnsetValue && text == KnownNumber(value, u"0"))
                return value;
        return mFormNumbers::Number(text);
    }
    // A power the box showed in this visit, the latest first, then the
    // record's own (a power the record fills from its total too).
    const mDraftValue::Number& own = power == 0   ? m_LoadedPowers.H
                                     : power == 1 ? m_LoadedPowers.V
                                                  : m_LoadedPowers.Total;
    const auto shows = [&](double value) {
        return text == mFormNumbers::Format(value + PowerOffset(), u"0.0");
    };
    const std::vector<double>& earlier = m_HeldPowers[std::size_t(power)];
    for (auto value = earlier.rbegin(); value != earlier.rend(); ++value)
        if (shows(*value)) {
            if (loaded) *loaded = own.Known() && *value == own.Value;
            return *value;
        }
    if (own.Known() && shows(own.Value)) {
        if (loaded) *loaded = true;
        return own.Value;
    }
    return TypedPower(text);
}

void cRecordForm::HoldValues() {
    if (!m_Record || Blank || BatchMode) return;
    const auto hold = [](std::vector<double>& earlier, double value) {
        if (value <= UnsetValue) return;
        std::erase(earlier, value);
        earlier.push_back(value);
    };
    std::erase(m_HeldHeightStates, m_Heights);
    m_HeldHeightStates.push_back(m_Heights);
    std::erase(m_HeldPowerStates, m_Powers);
    m_HeldPowerStates.push_back(m_Powers);
    const std::array<const mDraftValue::Number*, 3> powers{&m_Powers.H, &m_Powers.V, &m_Powers.Total};
    for (std::size_t i = 0; i < 3; ++i)
        hold(m_HeldPowers[i], powers[i]->Value);
}

std::set<const QLineEdit*> cRecordForm::EditedHeights() const {
    std::set<const QLineEdit*> edited;
    for (const QLineEdit* box : txtEffHgt)
        if (HoldsEdit(box)) edited.insert(box);
    return edited;
}

void cRecordForm::ShowHeights(const std::set<const QLineEdit*>& keep) {
    HoldValues();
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
    // A number too large to read ("1e999") is refused as well: it empties nothing.
    const std::optional<double> typed = mFormNumbers::Number(box->text());
    if (!typed && !box->text().trimmed().isEmpty()) return;
    if (typed && (*typed < cBCStation::ItuMinimumHeight || *typed > cBCStation::ItuMaximumHeight)) return;
    std::set<const QLineEdit*> keep = EditedHeights();
    keep.erase(box);
    // The boxes brought back to the texts they showed for heights of this
    // visit (the record's, pasted, typed) give those heights back in full.
    const auto shows = [&](const mHeightRules::Heights& heights) {
        for (int i = 0; i < int(txtEffHgt.size()); ++i)
            if (txtEffHgt[std::size_t(i)]->text() != KnownNumber(mHeightRules::Shown(heights, i), u"0"))
                return false;
        return true;
    };
    const auto earlier = std::find_if(m_HeldHeightStates.rbegin(), m_HeldHeightStates.rend(), shows);
    if (earlier != m_HeldHeightStates.rend()) {
        m_Heights = *earlier;
    } else if (shows(m_LoadedHeights)) {
        m_Heights = m_LoadedHeights;
    } else {
        const std::optional<double> value = ValueOf(box);
        if (value)
            mHeightRules::Typed(m_Heights, bearing, *value);
        else
            mHeightRules::Emptied(m_Heights, bearing);
        // A height typed back to what the record shows at every bearing
        // gives the record's heights back; one brought back to the text it
        // showed for heights of this visit, with the same shown heights and
        // maximum and their own heights kept, gives those back.
        const auto shownAlike = [&](const mHeightRules::Heights& heights) {
            if (m_Heights.Maximum.Value != heights.Maximum.Value) return false;
            for (int i = 0; i < int(txtEffHgt.size()); ++i)
                if (mHeightRules::Shown(m_Heights, i) != mHeightRules::Shown(heights, i)) return false;
            return true;
        };
        const QString typed = box->text();
        const auto broughtBack = [&](const mHeightRules::Heights& heights) {
            if (typed != KnownNumber(mHeightRules::Shown(heights, bearing), u"0") || !shownAlike(heights))
                return false;
            for (std::size_t i = 0; i < txtEffHgt.size(); ++i)
                if (heights.Own[i].Known() && m_Heights.Own[i].Value != heights.Own[i].Value) return false;
            return true;
        };
        if (value && shownAlike(m_LoadedHeights)) {
            m_Heights = m_LoadedHeights;
        } else if (value) {
            const auto held =
                std::find_if(m_HeldHeightStates.rbegin(), m_HeldHeightStates.rend(), broughtBack);
            if (held != m_HeldHeightStates.rend()) m_Heights = *held;
        }
    }
    ShowHeights(keep);
    MarkGiven(box);
}

double cRecordForm::OwnPower(int plane) const {
    // A power stored in a plane the record's polarisation leaves out is none
    // of the record's: the write of a polarisation drops it.
    if (!m_Record || !mPowerRules::Keeps(m_Record->Polarisation(), plane)) return UnsetValue;
    return plane == 0 ? m_Record->ERPH() : m_Record->ERPV();
}

bool cRecordForm::FillPosition(double latitude, double longitude) {
    if (!m_Record || Blank || BatchMode) return false;
    m_Numbers[QStringLiteral("Latitude")] = {latitude, mDraftValue::Source::User};
    m_Numbers[QStringLiteral("Longitude")] = {longitude, mDraftValue::Source::User};
    // The boxes show the draft whatever they held.
    ShowNumber(QStringLiteral("Latitude"), {});
    ShowNumber(QStringLiteral("Longitude"), {});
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

QString cRecordForm::NumberText(const ControlRow& row, std::optional<double> value) const {
    if (!m_Record || !row.Text) return {};
    // The frequency decides whether the record shows the aeronautical values.
    const std::unique_ptr<cBCStation> probe = m_Record->Clone();
    if (IsPlainNumber(txtFrequency->text())) probe->setFrequency(mFormNumbers::Value(txtFrequency->text()));
    SetHeldNumber(row.Control, *probe, value);
    return row.Text(*probe);
}

// --- the power boxes ---

QString cRecordForm::PowerText(int box) const {
    return PowerText(m_Powers, box);
}

QString cRecordForm::PowerText(const mPowerRules::Powers& powers, int box) const {
    const mDraftValue::Number& value = box == 0 ? powers.H : box == 1 ? powers.V : powers.Total;
    const bool kept = box == 2 || mPowerRules::Keeps(powers.Polarisation, box);
    return kept && value.Known() ? mFormNumbers::Format(value.Value + PowerOffset(), u"0.0") : QString();
}

mPowerRules::Powers cRecordForm::CurrentPowers() const {
    mPowerRules::Powers powers = m_Powers;
    if (BatchMode) return powers;
    powers.Polarisation = cBCStation::StringToPolarisation(txtPolarisation->text());
    // A box holding an edit not yet taken in (the box keeps the focus): its
    // text's value, in full.
    QLineEdit* const boxes[3] = {txtERPH, txtERPV, txtTotalERP};
    mDraftValue::Number* const values[3] = {&powers.H, &powers.V, &powers.Total};
    // A text that is no number is refused as typed: the draft keeps its value.
    for (int i = 0; i < 3; ++i)
        if (HoldsEdit(boxes[i]) && !HoldsNoNumber(boxes[i]))
            *values[i] = {ValueOf(boxes[i]).value_or(UnsetValue), mDraftValue::Source::User};
    return powers;
}

void cRecordForm::ShowPowers(bool keepRefused) {
    HoldValues();
    QLineEdit* const boxes[3] = {txtERPH, txtERPV, txtTotalERP};
    for (int i = 0; i < 3; ++i) {
        // A text that is no number stays as typed until the user mends it.
        const QString text = boxes[i]->text();
        if (keepRefused && boxes[i]->isEnabled() && IsNoNumber(text)) continue;
        // A box that already shows the draft keeps its text; one rewritten
        // keeps its undo, but at a load.
        if (const QString shown = PowerText(i); text != shown) {
            if (keepRefused)
                ReplaceKeepingUndo(boxes[i], shown);
            else
                boxes[i]->setText(shown);
        }
    }
}

bool cRecordForm::IsNoNumber(const QString& text) {
    return !text.trimmed().isEmpty() && !IsPlainNumber(text);
}

bool cRecordForm::HoldsNoNumber(const QLineEdit* box) {
    return IsNoNumber(box->text());
}

std::optional<double> cRecordForm::TypedPower(const QString& text) const {
    // A text that is no number ("-", "1.2.3") gives no power.
    const std::optional<double> value = mFormNumbers::Number(text);
    if (!value) return std::nullopt;
    return mPowerRules::FromUnit(*value, PowerOffset());
}

std::optional<double> cRecordForm::TypedPower(const QLineEdit* box) const {
    return TypedPower(box->text());
}

bool cRecordForm::IsPowerField(const QString& field) {
    return field == u"ERPH" || field == u"ERPV" || field == u"TotalERP";
}

double cRecordForm::WrittenPower(const QString& field, const cBCStation& station) const {
    const mPowerRules::Powers powers = CurrentPowers();
    return field == u"ERPH" ? mPowerRules::Written(powers.H, station.ERPH())
                            : mPowerRules::Written(powers.V, station.ERPV());
}

void cRecordForm::BackToLoadedPowers(bool planes) {
    // Powers brought back to the record's own values, with its polarisation,
    // are the record's again (their fills included); after a plane, the
    // total the planes give is the record's.
    const auto same = [](const mDraftValue::Number& a, const mDraftValue::Number& b) {
        return a.Value == b.Value;
    };
    if (m_Powers.Polarisation == m_LoadedPowers.Polarisation && same(m_Powers.H, m_LoadedPowers.H) &&
        same(m_Powers.V, m_LoadedPowers.V) && (planes || same(m_Powers.Total, m_LoadedPowers.Total)))
        m_Powers = m_LoadedPowers;
}

bool cRecordForm::BackToHeldPowers(const QLineEdit* taken) {
    const int polarisation = cBCStation::StringToPolarisation(txtPolarisation->text());
    QLineEdit* const boxes[3] = {txtERPH, txtERPV, txtTotalERP};
    // The texts the boxes show now, or, for an edit taken in, its box's text
    // and those the draft then shows in the others.
    const auto shows = [&](const mPowerRules::Powers& powers) {
        if (powers.Polarisation != polarisation) return false;
        for (int i = 0; i < 3; ++i)
            if (boxes[i]->isEnabled() &&
                (!taken || boxes[i] == taken ? boxes[i]->text() : PowerText(i)) != PowerText(powers, i))
                return false;
        return true;
    };
    const auto held = std::find_if(m_HeldPowerStates.rbegin(), m_HeldPowerStates.rend(), shows);
    if (held == m_HeldPowerStates.rend()) return false;
    m_Powers = *held;
    // A value given back is the one the box showed; a fill is the rule's.
    for (int i = 0; i < 3; ++i)
        if (m_Given.count(boxes[i]) && !GivenNow(boxes[i])) m_Given.erase(boxes[i]);
    return true;
}

void cRecordForm::PlaneLostFocus(bool horizontal) {
    QLineEdit* plane = horizontal ? txtERPH : txtERPV;
    // A box the polarisation greys (a load that leaves its plane out, the
    // focus in it) adds nothing to the total.
    if (Blank || !plane->isEnabled()) return;
    const int p = horizontal ? 0 : 1;
    const bool valid = JudgePower(plane);
    if (!HoldsEdit(plane) || HoldsNoNumber(plane)) return;
    // The value as typed, in full; a text that is no number, or out of
    // range, stays in the box as typed, and OK refuses it.
    bool record = false;
    const std::optional<double> typed = ValueOf(plane, &record);
    const mDraftValue::Number& draft = p == 0 ? m_Powers.H : m_Powers.V;
    // Typed equal to the draft's value in full, it changes nothing, unless
    // the box showed a fill: then the value becomes the user's.
    const bool same =
        valid && typed && draft.Known() && draft.Value == *typed && draft.From != mDraftValue::Source::Rule;
    if (valid && BackToHeldPowers()) {
        ShowTaken(plane, PowerText(p));
        ShowPowers();
        JudgePower(txtTotalERP);
        return;
    }
    if (!same) {
        // With the edits of the other boxes not yet taken in.
        m_Powers = CurrentPowers();
        mPowerRules::PlaneTyped(m_Powers, p, typed, valid);
        if (record) BackToLoadedPowers(true);
        if (!(valid && !record && BackToHeldPowers(plane))) MarkGiven(plane);
    }
    if (!valid) return;
    ShowTaken(plane, PowerText(p));
    ShowPowers();
    JudgePower(txtTotalERP);
}

void cRecordForm::TotalLostFocus() {
    if (Blank) return;
    const bool valid = JudgePower(txtTotalERP);
    if (HoldsNoNumber(txtTotalERP)) return;
    if (HoldsEdit(txtTotalERP)) {
        bool record = false;
        const std::optional<double> typed = ValueOf(txtTotalERP, &record);
        const mDraftValue::Number& draft = m_Powers.Total;
        const bool same = valid && typed && draft.Known() && draft.Value == *typed &&
                          draft.From != mDraftValue::Source::Rule;
        // (Powers of this visit brought back whole are taken as they were.)
        if (!(valid && BackToHeldPowers()) && !same) {
            const mDraftValue::Number before = m_Powers.Total;
            m_Powers = CurrentPowers();
            m_Powers.Total = before;
            mPowerRules::TotalTyped(m_Powers, typed, valid);
            if (record) BackToLoadedPowers(false);
            MarkGiven(txtTotalERP);
        }
        if (!valid) return;
        ShowTaken(txtTotalERP, PowerText(2));
        ShowPowers();
        for (QLineEdit* box : {txtERPH, txtERPV})
            if (box->isEnabled() && !box->text().isEmpty()) JudgePower(box);
    }
    if (!valid) return;
    // Over two planes the total is their sum, by the record's rule.
    const mPowerRules::Powers& powers = m_Powers;
    if (txtERPH->isEnabled() && txtERPV->isEnabled() && powers.H.Known() && powers.V.Known() &&
        powers.Total.Known() &&
        !mRecordRules::PlanesAddUp(powers.H.Value, powers.V.Value, powers.Total.Value))
        PaintError(txtTotalERP, QStringLiteral("Total power should be the sum of powers in both planes"));
}

// --- what the user gave ---

mDraftValue::Number cRecordForm::DraftOf(const QWidget* box) const {
    if (const int bearing = HeightIndex(box); bearing >= 0) return m_Heights.Own[std::size_t(bearing)];
    if (const int power = PowerIndex(box); power >= 0)
        return power == 0 ? m_Powers.H : power == 1 ? m_Powers.V : m_Powers.Total;
    const std::size_t i = RowIndex(box);
    if (i >= m_Rows.size()) return {};
    const auto number = m_Numbers.find(m_Rows[i].Field);
    return number == m_Numbers.end() ? mDraftValue::Number() : number->second;
}

void cRecordForm::MarkGiven(QWidget* box) {
    if (!m_Record || Blank || BatchMode) {
        SetEdited(box);
        return;
    }
    const mDraftValue::Number value = DraftOf(box);
    // A height the bearing held or showed at the load is no change of the user's.
    const int bearing = HeightIndex(box);
    const bool asLoaded =
        bearing >= 0 && (std::bit_cast<quint64>(value.Value) ==
                             std::bit_cast<quint64>(m_LoadedHeights.Own[std::size_t(bearing)].Value) ||
                         (value.Known() && mHeightRules::Shown(m_Heights, bearing) ==
                                               mHeightRules::Shown(m_LoadedHeights, bearing)));
    // A rule's value the user chose (a derived line pasted) counts too.
    if (value.From == mDraftValue::Source::Record || asLoaded) {
        m_Given.erase(box);
        return;
    }
    m_Given[box] = value;
    SetEdited(box);
}

bool cRecordForm::GivenNow(const QWidget* box) const {
    const auto given = m_Given.find(box);
    if (given == m_Given.end()) return false;
    const mDraftValue::Number value = DraftOf(box);
    // The same value in full, a zero's sign (the hemisphere seen) included.
    return value.From == given->second.From &&
           std::bit_cast<quint64>(value.Value) == std::bit_cast<quint64>(given->second.Value);
}
