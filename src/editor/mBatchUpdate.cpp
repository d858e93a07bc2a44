/*
 * Writes position, coordinated countries, powers and antenna heights into a station record by the
 * rules of the record editor, and compares two records field by field. Each function works on the
 * station it is given and keeps nothing between calls. The power functions share two conventions:
 * a value not above UnsetValue counts as missing, and the polarisation decides which of the two
 * planes counts. Reading the total may store a derived one in the station, so functions that must
 * leave a record untouched ask a clone. The comparison takes both totals as arguments for the same
 * reason.
 */
#include "editor/mBatchUpdate.h"

#include "editor/mFormNumbers.h"
#include "editor/mLinkedFields.h"
#include "editor/mPowerRules.h"
#include "model/cBCStation.h"
#include "model/cCoordinatedCountry.h"
#include "model/mConvert.h"
#include "model/mMaths.h"

#include <QLineEdit>

#include <cmath>
#include <memory>

namespace mBatchUpdate {

// Turns degrees, minutes and seconds into signed decimal degrees: 48, 30, 36 with "S" gives 48 +
// 0.5 + 0.01 = 48.51, returned as -48.51.
std::optional<double> BatchPosition(const QString& degrees, const QString& minutes, const QString& seconds,
                                    const QString& hemisphere) {
    // Blank degrees mean that no position was given, even when minutes or seconds are filled. A
    // typed 0 is a real position, so the caller gets an optional and not a zero.
    if (degrees.trimmed().isEmpty()) return std::nullopt;
    // The boxes read as every number box of the forms reads.
    const double value = mFormNumbers::Value(degrees) + mFormNumbers::Value(minutes) / 60 +
                         mFormNumbers::Value(seconds) / 3600;
    // Just these two exact texts negate; with any other hemisphere text the value keeps its sign.
    const bool negative = hemisphere == QLatin1String("S") || hemisphere == QLatin1String("W");
    return negative ? -value : value;
}

// Merges the typed codes into the record's list and removes no country that was not typed. With D
// and F in the record and "f" and "I" typed, the list becomes D, f, I: the record's own countries
// come first in their order, then the new ones as typed.
void SetCoordinatedCountries(cBCStation& station, const QStringList& boxTexts) {
    // Codes compared trimmed and without regard to case: "F" and "F  " are one country.
    const auto same = [](const QString& a, const QString& b) {
        return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
    };
    QStringList entered;
    for (const QString& text : boxTexts) {
        // The cut comes before the trim, so leading blanks use up some of the three characters.
        const QString code = text.left(3).trimmed();
        if (code.isEmpty()) continue;
        bool twice = false;
        for (const QString& e : entered)
            twice = twice || same(e, code);
        if (!twice) entered << code;
    }
    // Blank boxes mean no change. This return has to stand before Clear, or a form without codes
    // would empty the record's list.
    if (entered.isEmpty()) return;

    cCoordinatedCountries& countries = station.CoordinatedCountries();
    // The clones carry each country's state across the Clear below, after which the list is built
    // up again from them.
    std::vector<std::shared_ptr<cCoordinatedCountry>> before;
    for (const cCoordinatedCountry& country : countries)
        before.push_back(country.Clone());
    countries.Clear();
    // Runs parallel to entered: true once a country of the record has taken up that code.
    std::vector<bool> placed(std::size_t(entered.size()), false);
    const auto add = [&countries](std::shared_ptr<cCoordinatedCountry> country, const QString& key) {
        // A key already present (the same country twice in the record) is
        // kept once.
        if (countries.InCollection(key)) return;
        countries.Add(std::move(country), key);
    };
    for (std::shared_ptr<cCoordinatedCountry>& country : before) {
        // The codes in entered differ from one another, so the first hit is the only one and the
        // search ends there.
        qsizetype match = -1;
        for (qsizetype e = 0; e < entered.size() && match < 0; ++e)
            if (same(entered[e], country->Country())) match = e;
        if (match < 0) {
            // The key is read first because the move leaves this pointer empty.
            const QString key = country->Key();
            add(std::move(country), key);
            continue;
        }
        // An entered country the record has: stored unpadded, with its state.
        country->setCountry(entered[match]);
        placed[std::size_t(match)] = true;
        // If the record holds the same country twice, both match this code, and the state of the
        // first one stays in the list.
        add(std::move(country), entered[match]);
    }
    // What is left are codes the record did not have; they start as new countries without any
    // earlier state.
    for (qsizetype e = 0; e < entered.size(); ++e) {
        if (placed[std::size_t(e)]) continue;
        auto country = std::make_shared<cCoordinatedCountry>();
        country->setCountry(entered[e]);
        add(std::move(country), entered[e]);
    }
}

// Stores the total exactly as given, while the planes come from the typed-total rule. Both planes
// pass through Written together with the power the record holds at that moment.
void SetTotalERP(cBCStation& station, double total) {
    // The editor's rule for a typed total, on the record's powers as the
    // editor loads them: a plane the rule fills stays without a power.
    mPowerRules::Powers powers = mPowerRules::Loaded(station);
    mPowerRules::TotalTyped(powers, total, true);
    station.setERPH(mPowerRules::Written(powers.H, station.ERPH()));
    station.setERPV(mPowerRules::Written(powers.V, station.ERPV()));
    station.setTotalERP(total);
}

// Works from the planes to the total. With horizontal polarisation, ERPH 30 and ERPV 27, the
// vertical plane does not count and the total is 30; with mixed polarisation and only ERPV set,
// the total is ERPV.
void UpdateTotalERP(cBCStation& station) {
    // The sum of the planes the polarisation keeps.
    const bool h = KeepsPlane(station, true) && station.ERPH() > UnsetValue;
    const bool v = KeepsPlane(station, false) && station.ERPV() > UnsetValue;
    // The old total goes first, so it cannot survive when neither plane has a usable power or the
    // sum yields no value.
    station.setTotalERP(UnsetValue);
    if (h && v)
        station.setTotalERP(mMaths::PowerSum(station.ERPH(), station.ERPV()).value_or(UnsetValue));
    else if (h || v)
        station.setTotalERP(h ? station.ERPH() : station.ERPV());
    // The result is dropped on purpose: the call is made because the getter stores the total it
    // derives.
    station.TotalERP();
}

// Works from the total to the planes, and only for mixed polarisation with both powers missing.
// One known plane is enough to leave the record as it is.
void FillPlanesFromTotal(cBCStation& station) {
    if (station.Polarisation() != bcpMixed || station.ERPH() > UnsetValue || station.ERPV() > UnsetValue)
        return;
    // Read from a clone, so a record that turns out to have no total is left without a derived
    // one.
    const double total = station.Clone()->TotalERP();
    // Written as a negated comparison so that NaN, which compares false with everything, also
    // counts as no total.
    if (!(total > UnsetValue)) return;
    station.setERPH(mPowerRules::HalfShare(total));
    station.setERPV(mPowerRules::HalfShare(total));
}

// Clears the power and the stored pattern of a plane the polarisation rules out. Mixed
// polarisation rules out neither, so nothing changes then.
void DropExcludedPlane(cBCStation& station) {
    const bool h = KeepsPlane(station, true);
    const bool v = KeepsPlane(station, false);
    if (!h) station.setERPH(UnsetValue);
    if (!v) station.setERPV(UnsetValue);
    // A plane without a stored pattern is left as it is: unsetting its
    // losses would store a pattern of unset values.
    const bool hPattern = !h && station.HasHHRP();
    // Both pattern flags are settled before the loop writes any loss, so all 36 directions are
    // treated alike.
    const bool vPattern = !v && station.HasVHRP();
    for (int i = 0; i < 36; ++i) {
        if (hPattern) station.setHRPH(i, UnsetValue);
        if (vPattern) station.setHRPV(i, UnsetValue);
    }
}

// The lighter form of DropExcludedPlane: the powers go, the stored patterns stay.
void DropExcludedPowers(cBCStation& station) {
    if (!KeepsPlane(station, true)) station.setERPH(UnsetValue);
    if (!KeepsPlane(station, false)) station.setERPV(UnsetValue);
}

// A plane is lost only to the opposite pure polarisation. Mixed, and any value other than the two
// pure ones, keeps both planes.
bool KeepsPlane(const cBCStation& station, bool horizontal) {
    return station.Polarisation() != (horizontal ? bcpVertical : bcpHorizontal);
}

// The frequency alone decides; no flag of the record is looked at.
bool ReadsCustomFlags(const cBCStation& station) {
    return mLinkedFields::InFmBand(station.Frequency());
}

// Given heights replace those of the record, and the maximum is worked out anew. With a maximum of
// 150 and 200 given for index 3, an unset index 5 becomes 150 and index 3 becomes 200. An empty
// list changes nothing, not even the maximum.
void SetEffHgts(cBCStation& station, const std::vector<std::pair<int, double>>& heights) {
    if (heights.empty()) return;
    // The heights not given keep what the editor shows for them: an unset
    // height shows the maximum.
    const double maximum = station.EffHgtMax();
    // Without a maximum there is nothing to fill in, and unset heights stay unset.
    if (maximum > UnsetValue)
        for (int i = 0; i < 36; ++i)
            if (!(station.EffHgt(i) > UnsetValue)) station.setEffHgt(i, maximum);
    // Written after the filling, so a height given as unset is not overwritten by the maximum. If
    // an index is given twice, the later height wins.
    for (const auto& [index, height] : heights)
        station.setEffHgt(index, height);
    station.ComputeEffHgtMax();
}

namespace {

// False for NaN as well, since each comparison with NaN is false.
bool Set(double value) {
    return value > UnsetValue;
}

} // namespace

double TotalOf(const cBCStation& station) {
    // The getter stores the total it derives: it reads a copy.
    return station.Clone()->TotalERP();
}

// Puts a known total back into the planes that the present polarisation uses: whole into a single
// plane, as a half share into each of two. The unused plane is not cleared here.
void KeepPower(cBCStation& station, double total) {
    if (!Set(total)) return;
    switch (station.Polarisation()) {
    case bcpHorizontal:
        station.setERPH(total);
        break;
    case bcpVertical:
        station.setERPV(total);
        break;
    case bcpMixed:
        station.setERPH(mPowerRules::HalfShare(total));
        station.setERPV(mPowerRules::HalfShare(total));
        break;
    // With no known polarisation there is no plane to carry the total, so the total is not written
    // either.
    default:
        return;
    }
    station.setTotalERP(total);
}

namespace {

// The fields that differ, the totals given as the getter derives them.
QStringList Differing(const cBCStation& a, double totalA, const cBCStation& b, double totalB) {
    // Tags follow the order of the checks below. A pattern's tag can come up twice, once for its
    // presence and once for its values.
    QStringList tags;
    // Numbers compare exactly; two NaNs are the same value.
    const auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
    const auto number = [&](const char* tag, double x, double y) {
        if (!same(x, y)) tags << QLatin1String(tag);
    };
    const auto text = [&](const char* tag, const QString& x, const QString& y) {
        if (x != y) tags << QLatin1String(tag);
    };
    const auto whole = [&](const char* tag, qint64 x, qint64 y) {
        if (x != y) tags << QLatin1String(tag);
    };
    // Ownership and null are compared before the number, because a null variant converts to 0 and
    // would otherwise equal a real 0.
    const auto variant = [&](const char* tag, bool ownX, const QVariant& x, bool ownY, const QVariant& y) {
        if (ownX != ownY || x.isNull() != y.isNull() || !same(x.toDouble(), y.toDouble()))
            tags << QLatin1String(tag);
    };
    const auto list = [&](const char* tag, double (cBCStation::*element)(int) const) {
        for (int i = 0; i < 36; ++i)
            if (!same((a.*element)(i), (b.*element)(i))) {
                tags << QLatin1String(tag);
                // One differing element is enough; leaving here adds the tag once and not up to 36
                // times.
                return;
            }
    };
    text("KEY", a.Key(), b.Key());
    text("UID", a.UUID(), b.UUID());
    text("AUI", a.AssignmentID(), b.AssignmentID());
    text("ALI", a.AllotmentID(), b.AllotmentID());
    text("SFI", a.SFNID(), b.SFNID());
    text("ARI", a.AdministrationReference(), b.AdministrationReference());
    text("LIC", a.LicenceNumber(), b.LicenceNumber());
    text("NME", a.SiteName(), b.SiteName());
    text("SNM", a.StationName(), b.StationName());
    number("FRQ", a.Frequency(), b.Frequency());
    number("BAN", a.Bandwidth(), b.Bandwidth());
    text("EMD", a.EmissionDesignator(), b.EmissionDesignator());
    number("LAM", a.Latitude(), b.Latitude());
    number("PHI", a.Longitude(), b.Longitude());
    number("ALT", a.SiteAltitude(), b.SiteAltitude());
    number("HAE", a.AntennaHeight(), b.AntennaHeight());
    text("ADM", a.Administration(), b.Administration());
    text("CTY", a.Country(), b.Country());
    whole("POL", a.Polarisation(), b.Polarisation());
    // Takes the totals passed in, as calling the getter here could change the stations being
    // compared.
    number("ERP", totalA, totalB);
    number("RPV", a.ERPV(), b.ERPV());
    number("RPH", a.ERPH(), b.ERPH());
    // Presence is checked apart from the values, since a stored pattern of unset values is not the
    // same as no pattern.
    whole("HHP", a.HasHHRP(), b.HasHHRP());
    list("HHP", &cBCStation::HRPH);
    whole("VHP", a.HasVHRP(), b.HasVHRP());
    list("VHP", &cBCStation::HRPV);
    list("HTA", &cBCStation::EffHgt);
    number("EHM", a.EffHgtMax(), b.EffHgtMax());
    variant("VRS", a.HasOwnVrpMax(), a.VrpMax(), b.HasOwnVrpMax(), b.VrpMax());
    variant("AAP", a.HasOwnApertures(), a.Apertures(), b.HasOwnApertures(), b.Apertures());
    variant("A1S", a.HasOwnA1Suppression(), a.A1Suppression(), b.HasOwnA1Suppression(), b.A1Suppression());
    text("DAT", a.EntryDate(), b.EntryDate());
    text("IUD", a.InUseDate(), b.InUseDate());
    whole("OPR", a.Operational(), b.Operational());
    whole("STA", a.AssignmentStatus(), b.AssignmentStatus());
    whole("TYP", a.RecordType(), b.RecordType());
    whole("CB1", a.ClearedBroadcaster(), b.ClearedBroadcaster());
    whole("CB2", a.ClearedAeronautical(), b.ClearedAeronautical());
    text("CCY", a.CoordinatedCountriesToString(QStringLiteral(";"), true),
         b.CoordinatedCountriesToString(QStringLiteral(";"), true));
    text("DID", a.DuplicateReferences().ListToString(-1), b.DuplicateReferences().ListToString(-1));
    text("MRI", a.FrequencyPlanMasterRecord(), b.FrequencyPlanMasterRecord());
    text("MRC", a.FrequencyPlanMasterCompatibility(), b.FrequencyPlanMasterCompatibility());
    text("REM", a.Comments(), b.Comments());
    whole("DBS", a.Source(), b.Source());
    text("IMP", a.ImportSource(), b.ImportSource());
    whole("SEL", a.Selected(), b.Selected());
    whole("HID", a.Hidden(), b.Hidden());
    whole("DEL", a.Delete(), b.Delete());
    whole("COL", a.Colour(), b.Colour());
    text("AUX", a.AuxiliaryString(), b.AuxiliaryString());
    text("PAT", a.AntennaPatternFile(), b.AntennaPatternFile());
    number("LDT", a.LaunchDelay(), b.LaunchDelay());
    number("AAZ", a.AntennaAzimuth(), b.AntennaAzimuth());
    number("AEL", a.AntennaElevation(), b.AntennaElevation());
    number("ABW", a.AntennaBeamWidth(), b.AntennaBeamWidth());
    number("AGA", a.AntennaGain(), b.AntennaGain());
    text("CLS", a.StationClass(), b.StationClass());
    text("SYS", a.ModulationSystem(), b.ModulationSystem());
    text("SMA", a.SpectrumMask(), b.SpectrumMask());
    text("RNT", a.ReferenceNetwork(), b.ReferenceNetwork());
    text("RPC", a.ReferenceConfiguration(), b.ReferenceConfiguration());
    text("PEN", a.PlanEntry(), b.PlanEntry());
    text("ACO", a.AssignmentCode(), b.AssignmentCode());
    whole("CNT", a.Content(), b.Content());
    // The braced list needs one common pair type, so a getter added here must have the same
    // signature as the others.
    for (const auto& [tag, get] :
         {std::pair{"ITU", &cBCStation::ItuNumber}, std::pair{"STE", &cBCStation::state},
          std::pair{"UPD", &cBCStation::UpdateCode}, std::pair{"ST6", &cBCStation::ST61MIFR},
          std::pair{"APX", &cBCStation::PLANAPDX}, std::pair{"RES", &cBCStation::Restrictions},
          std::pair{"GRD", &cBCStation::GridReference}})
        text(tag, (a.*get)(), (b.*get)());
    return tags;
}

} // namespace

// Compares without touching either record: each total is derived on a clone.
QStringList DifferingFields(const cBCStation& a, const cBCStation& b) {
    return Differing(a, TotalOf(a), b, TotalOf(b));
}

// For stations the caller can let change: the totals are derived in place, which saves the two
// clones but may store them in a and b.
QStringList DifferingCopies(cBCStation& a, cBCStation& b) {
    return Differing(a, a.TotalERP(), b, b.TotalERP());
}

// Returns an empty text for a good value, otherwise the reason, and colours the box to match. Both
// limits are allowed values: between 0 and 100, 100 passes and 100.5 is refused.
QString JudgeNumberBox(QLineEdit* box, double minimum, double maximum) {
    const std::optional<double> value = mFormNumbers::Number(box->text());
    QString problem;
    // A number too large to hold (1e999) is no number.
    if (!value)
        problem = QStringLiteral("the value should be a number");
    else if (*value < minimum || *value > maximum)
        problem = QStringLiteral("enter a value between ") + mConvert::GeneralNumber(minimum) +
                  QStringLiteral(" and ") + mConvert::GeneralNumber(maximum);
    // Changes a copy of the box's own palette, so its other colours stay. White is set on success
    // too, which clears the red of an earlier refusal.
    QPalette p = box->palette();
    p.setColor(QPalette::Base, problem.isEmpty() ? QColor(Qt::white) : QColor(255, 0, 0));
    box->setPalette(p);
    return problem;
}

} // namespace mBatchUpdate
