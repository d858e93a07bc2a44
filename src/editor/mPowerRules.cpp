#include "editor/mPowerRules.h"

#include "editor/mFormNumbers.h"
#include "editor/mRecordRules.h"
#include "model/cBCStation.h"
#include "model/mConvert.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace mPowerRules {

using mDraftValue::Number;
using mDraftValue::Source;

namespace {

// Two planes of half the total each add up to it (as the load fills them).
constexpr double kHalf = 3.0;

Number& Plane(Powers& powers, int plane) {
    return plane == 0 ? powers.H : powers.V;
}

bool Both(int polarisation) {
    return Keeps(polarisation, 0) && Keeps(polarisation, 1);
}

// The planes the polarisation keeps that hold a power.
int KnownKept(const Powers& powers) {
    int count = 0;
    for (int p = 0; p < 2; ++p)
        if (Keeps(powers.Polarisation, p) && (p == 0 ? powers.H : powers.V).Known()) ++count;
    return count;
}

bool KeptAreFills(const Powers& powers) {
    bool any = false;
    for (int p = 0; p < 2; ++p) {
        if (!Keeps(powers.Polarisation, p)) continue;
        const Number& n = p == 0 ? powers.H : powers.V;
        if (n.Known() && n.From != Source::Rule) return false;
        any = any || n.From == Source::Rule;
    }
    return any;
}

// Both planes move by the same number of dB so that their sum shows as the
// total, within the tolerance of the record's rule: by the tenths nearest
// the exact move where one holds, else by the exact move.
void MovePlanes(Powers& powers) {
    const double h = powers.H.Value, v = powers.V.Value, total = powers.Total.Value;
    const double step = total - Sum(h, v);
    const QString shown = mFormNumbers::Format(total, u"0.0");
    const auto tenths = [](double x) { return std::round(x * 10) / 10; };
    std::vector<std::pair<double, double>> pairs;
    for (const int d : {0, -1, 1})
        pairs.emplace_back(h + tenths(step) + d / 10.0, v + tenths(step) + d / 10.0);
    const auto holds = [&](const std::pair<double, double>& p) {
        const double sum = Sum(p.first, p.second);
        return std::fabs(sum - total) <= mRecordRules::PowerTolerance &&
               mFormNumbers::Format(sum, u"0.0") == shown &&
               mRecordRules::PlanesAddUp(p.first, p.second, total);
    };
    // Where no move by whole tenths holds, both move by the exact step: the
    // planes keep their ratio and sum to the total in full.
    const auto best = std::find_if(pairs.begin(), pairs.end(), holds);
    const std::pair<double, double> moved = best != pairs.end() ? *best : std::pair{h + step, v + step};
    powers.H = {moved.first, Source::User};
    powers.V = {moved.second, Source::User};
}

// The record's own value of a loaded plane: none where the load filled it.
Number Own(const Number& loaded) {
    return {loaded.From == Source::Rule ? UnsetValue : loaded.Value, Source::Record};
}

} // namespace

bool Keeps(int polarisation, int plane) {
    return polarisation != (plane == 0 ? bcpVertical : bcpHorizontal);
}

double Sum(double h, double v) {
    return 10 * std::log10(std::pow(10, h / 10) + std::pow(10, v / 10));
}

double Tenths(double value) {
    return mFormNumbers::Value(mFormNumbers::Format(value, u"0.0"));
}

void FillFromTotal(Powers& powers) {
    if (!powers.Total.Known()) return;
    const double total = powers.Total.Value;
    switch (powers.Polarisation) {
    case bcpHorizontal:
        powers.H = {total, Source::Rule};
        break;
    case bcpVertical:
        powers.V = {total, Source::Rule};
        break;
    case bcpMixed:
        powers.H = {HalfShare(total), Source::Rule};
        powers.V = {HalfShare(total), Source::Rule};
        break;
    default:
        break;
    }
}

double HalfShare(double total) {
    // A total finer than tenths that 3 dB shares would miss, as the
    // record's rule judges their sum, is shared in exact halves.
    const double share = total - kHalf;
    return mRecordRules::PlanesAddUp(share, share, total) ? share : total - 10 * std::log10(2.0);
}

void FillMissing(Powers& powers) {
    if (KnownKept(powers) == 0) FillFromTotal(powers);
}

Powers Loaded(const cBCStation& record) {
    Powers powers;
    powers.Polarisation = record.Polarisation();
    powers.H = {record.ERPH(), Source::Record};
    powers.V = {record.ERPV(), Source::Record};
    // The total the record derives when it holds none; shown, never stored.
    powers.Total = {record.Clone()->TotalERP(), Source::Record};
    const bool noH = !powers.H.Known(), noV = !powers.V.Known();
    const bool fill = powers.Polarisation == bcpHorizontal ? noH
                      : powers.Polarisation == bcpVertical ? noV
                      : powers.Polarisation == bcpMixed    ? noH && noV
                                                           : false;
    if (fill) FillFromTotal(powers);
    return powers;
}

void PlaneTyped(Powers& powers, int plane, std::optional<double> value, bool valid) {
    Plane(powers, plane) = {value.value_or(UnsetValue), Source::User};
    if (!valid || !value) return;
    Number& other = Plane(powers, 1 - plane);
    if (Keeps(powers.Polarisation, 1 - plane) && other.Known()) {
        if (other.From == Source::Rule) other.From = Source::User;
        powers.Total = {Tenths(Sum(powers.H.Value, powers.V.Value)), Source::User};
    } else {
        powers.Total = {*value, Source::User};
    }
}

void TotalTyped(Powers& powers, std::optional<double> value, bool valid) {
    const bool fills = KeptAreFills(powers);
    powers.Total = {value.value_or(UnsetValue), Source::User};
    if (!valid || !value) return;
    // Planes without a power show the total as the load fills them.
    if (KnownKept(powers) == 0) {
        FillFromTotal(powers);
        return;
    }
    if (KnownKept(powers) < 2 || !Both(powers.Polarisation)) {
        // The lone plane (V first) takes the total.
        for (int p : {1, 0})
            if (Keeps(powers.Polarisation, p) && Plane(powers, p).Known()) {
                Plane(powers, p) = {*value, Source::User};
                break;
            }
        return;
    }
    if (fills) {
        FillFromTotal(powers);
        return;
    }
    if (!mRecordRules::PlanesAddUp(powers.H.Value, powers.V.Value, *value)) MovePlanes(powers);
}

void PolarisationChosen(Powers& powers, int polarisation, const Powers& loaded) {
    if (polarisation == powers.Polarisation) return;
    const bool fills = KeptAreFills(powers) || KnownKept(powers) == 0;
    powers.Polarisation = polarisation;
    // A plane left out keeps the record's value: the record drops it with the
    // polarisation.
    for (int p = 0; p < 2; ++p)
        if (!Keeps(polarisation, p)) Plane(powers, p) = Own(p == 0 ? loaded.H : loaded.V);
    if (!powers.Total.Known() || polarisation == bcpNone) return;
    if (polarisation == loaded.Polarisation && powers.Total.Value == loaded.Total.Value) {
        powers = loaded;
        return;
    }
    if (fills) {
        FillFromTotal(powers);
        return;
    }
    const double share = Both(polarisation) ? HalfShare(powers.Total.Value) : powers.Total.Value;
    for (int p = 0; p < 2; ++p)
        if (Keeps(polarisation, p)) Plane(powers, p) = {share, Source::User};
}

void Pasted(Powers& powers, const std::array<PastedPower, 3>& pasted) {
    const PastedPower& total = pasted[2];
    const auto given = [](const PastedPower& p) { return p.Named && !p.Derived; };
    bool planeGiven = false, everyKept = true, refused = false;
    for (int p = 0; p < 2; ++p) {
        if (!Keeps(powers.Polarisation, p)) continue;
        const PastedPower& plane = pasted[std::size_t(p)];
        everyKept = everyKept && given(plane);
        planeGiven = planeGiven || given(plane);
        refused = refused || (given(plane) && (!plane.Valid || !plane.Value));
    }
    // A pasted total cannot hold beside a plane the copy does not name,
    // which keeps the draft's value: the pasted planes go in as typed ones,
    // and the total follows them.
    const bool follows = total.Named && planeGiven && !everyKept && !refused && total.Valid && total.Value;
    for (int p = 0; p < 2; ++p) {
        const PastedPower& plane = pasted[std::size_t(p)];
        if (!Keeps(powers.Polarisation, p) || !plane.Named) continue;
        if (plane.Derived) {
            // The source held none: the plane follows a pasted total, and
            // keeps the draft's value without one.
            if (total.Named && !follows) Plane(powers, p) = {UnsetValue, Source::Rule};
        } else if (!total.Named || follows) {
            PlaneTyped(powers, p, plane.Value, plane.Valid);
        } else {
            Plane(powers, p) = {plane.Value.value_or(UnsetValue), Source::User};
        }
    }
    if (total.Named && !planeGiven)
        TotalTyped(powers, total.Value, total.Valid);
    else if (total.Named && !follows)
        // With every plane the polarisation keeps: as the source holds them.
        powers.Total = {total.Value.value_or(UnsetValue), Source::User};
    FillMissing(powers);
}

double FromUnit(double shown, double offset) {
    if (offset == 0 || !std::isfinite(shown)) return shown - offset;
    // Both as whole numbers at the finer power of ten (15 significant digits,
    // the general number form), subtracted exactly; read once.
    const mConvert::DecimalForm a = mConvert::ToDecimalForm(shown);
    const mConvert::DecimalForm b = mConvert::ToDecimalForm(offset);
    const int exponent = std::min(a.exponent, b.exponent);
    // Beyond 10^17 a whole number no longer fits: the plain difference then.
    constexpr qint64 kLimit = 100'000'000'000'000'000;
    const auto whole = [exponent](const mConvert::DecimalForm& d, qint64& out) {
        out = qint64(d.mantissa);
        for (int k = d.exponent; k > exponent; --k) {
            if (out >= kLimit / 10) return false;
            out *= 10;
        }
        if (d.negative) out = -out;
        return true;
    };
    qint64 x = 0, y = 0;
    if (!whole(a, x) || !whole(b, y)) return shown - offset;
    return (QString::number(x - y) + u'e' + QString::number(exponent)).toDouble();
}

double Written(const Number& value, double recordValue) {
    switch (value.From) {
    case Source::User:
        return value.Value;
    case Source::Rule:
        return UnsetValue;
    default:
        return recordValue;
    }
}

} // namespace mPowerRules
