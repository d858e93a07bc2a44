#pragma once

// The record a walk expects, kept by the walk itself: started from the record
// as loaded and changed by each step with a small rule of the walk's own
// (the field of the control a step changed takes the value typed; the fields
// a control declares as following it may move, under rules of their own
// where one is simple: the powers, the countries, the patterns; a refused
// step changes nothing). Compared field by field, by the station file's
// tags, at full precision (a value finer than the file's rounding counts),
// but for a total summed from the planes, which may take the file's one
// decimal of the sum. The total is the walk's own: the stored one, else the
// power sum of the planes the polarisation keeps; a pattern is compared as
// the record holds it, its state beside its 36 losses.

#include "StationTestPeer.h"
#include "editor/mFormNumbers.h"
#include "model/cBCStation.h"
#include "model/cCoordinatedCountries.h"
#include "model/cCoordinatedCountry.h"
#include "model/mConvert.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <array>

#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace WalkExpectation {

// A record's fields by tag; the 36-value lists one tag an element ("HTA 5").
using Image = std::map<QString, QString>;

inline bool Known(double v) {
    return std::isfinite(v) && v > UnsetValue;
}

inline QString Number(double v) {
    if (std::isnan(v)) return QStringLiteral("nan");
    if (std::isinf(v)) return v > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    if (v <= UnsetValue) return QString();
    return QString::number(v, 'g', 15);
}

inline QString Optional(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QString();
    return Number(v.toDouble());
}

// Texts as the station file keeps them: a double quote as two apostrophes,
// a line break in any of its forms as one.
inline QString Text(QString t) {
    t.replace(u'"', QStringLiteral("''"));
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

// Each country with its state ("D=R"), in code order.
inline QString Countries(const cBCStation& s) {
    QStringList countries;
    for (const cCoordinatedCountry& c : s.CoordinatedCountries())
        countries << c.Country().trimmed().toUpper() + u'=' + c.GetStatus();
    countries.sort();
    return countries.join(u';');
}

// The power sum of two planes in dB.
inline double PowerSum(double h, double v) {
    return 10 * std::log10(std::pow(10, h / 10) + std::pow(10, v / 10));
}

// The record's total (dBkW): the stored one, else the power sum of the
// planes its polarisation keeps (the one it keeps); unset without either.
inline double Total(const cBCStation& s) {
    const double stored = cBCStationTestPeer::StoredTotalERP(s);
    if (Known(stored)) return stored;
    const int pol = s.Polarisation();
    const bool h = pol != bcpVertical && Known(s.ERPH()), v = pol != bcpHorizontal && Known(s.ERPV());
    // The record derives the sum of two planes in tenths.
    return h && v ? std::round(PowerSum(s.ERPH(), s.ERPV()) * 10) / 10
           : h    ? s.ERPH()
           : v    ? s.ERPV()
                  : UnsetValue;
}

// A pattern as the record holds it: "whole" (a loss at every bearing, as
// the station file writes it), "none" (every bearing reads no loss: no
// pattern, which the file writes as none) or "gaps" (losses beside unset
// bearings, which the file cannot keep). The losses themselves go element
// by element beside it.
inline QString PatternState(const QString& fileText, double (cBCStation::*loss)(int) const,
                            const cBCStation& s) {
    if (!fileText.isEmpty()) return QStringLiteral("whole");
    for (int k = 0; k < 36; ++k)
        if ((s.*loss)(k) != 0) return QStringLiteral("gaps");
    return QStringLiteral("none");
}

inline const QStringList& NumberTags() {
    static const QStringList tags{QStringLiteral("FRQ"), QStringLiteral("BAN"), QStringLiteral("LAM"),
                                  QStringLiteral("PHI"), QStringLiteral("ALT"), QStringLiteral("HAE"),
                                  QStringLiteral("ERP"), QStringLiteral("RPH"), QStringLiteral("RPV"),
                                  QStringLiteral("EHM"), QStringLiteral("VRS"), QStringLiteral("AAP"),
                                  QStringLiteral("A1S"), QStringLiteral("LDT"), QStringLiteral("AAZ"),
                                  QStringLiteral("AEL"), QStringLiteral("ABW"), QStringLiteral("AGA"),
                                  QStringLiteral("HHP"), QStringLiteral("VHP"), QStringLiteral("HTA")};
    return tags;
}

inline Image Of(const cBCStation& s) {
    using Peer = cBCStationTestPeer;
    Image i;
    i[QStringLiteral("UID")] = s.UUID();
    i[QStringLiteral("AUI")] = Text(s.AssignmentID());
    i[QStringLiteral("ALI")] = Text(s.AllotmentID());
    i[QStringLiteral("SFI")] = Text(s.SFNID());
    i[QStringLiteral("ARI")] = Text(s.AdministrationReference());
    i[QStringLiteral("LIC")] = Text(s.LicenceNumber());
    i[QStringLiteral("NME")] = Text(s.SiteName());
    i[QStringLiteral("SNM")] = Text(s.StationName());
    i[QStringLiteral("FRQ")] = Number(s.Frequency());
    i[QStringLiteral("BAN")] = Number(s.Bandwidth());
    i[QStringLiteral("EMD")] = Text(s.EmissionDesignator());
    i[QStringLiteral("LAM")] = Number(s.Latitude());
    i[QStringLiteral("PHI")] = Number(s.Longitude());
    i[QStringLiteral("ALT")] = Number(s.SiteAltitude());
    i[QStringLiteral("HAE")] = Number(s.AntennaHeight());
    i[QStringLiteral("ADM")] = s.Administration();
    i[QStringLiteral("CTY")] = s.Country();
    i[QStringLiteral("POL")] = QString::number(s.Polarisation());
    i[QStringLiteral("ERP")] = Number(Total(s));
    i[QStringLiteral("RPH")] = Number(s.ERPH());
    i[QStringLiteral("RPV")] = Number(s.ERPV());
    i[QStringLiteral("HHP")] = PatternState(s.HRPHToString(QStringLiteral(";")), &cBCStation::HRPH, s);
    i[QStringLiteral("VHP")] = PatternState(s.HRPVToString(QStringLiteral(";")), &cBCStation::HRPV, s);
    for (int k = 0; k < 36; ++k) {
        i[QStringLiteral("HHP %1").arg(k, 2, 10, QLatin1Char('0'))] = Number(s.HRPH(k));
        i[QStringLiteral("VHP %1").arg(k, 2, 10, QLatin1Char('0'))] = Number(s.HRPV(k));
        i[QStringLiteral("HTA %1").arg(k, 2, 10, QLatin1Char('0'))] = Number(s.EffHgt(k));
    }
    i[QStringLiteral("EHM")] = Number(s.EffHgtMax());
    i[QStringLiteral("VRS")] = Optional(Peer::StoredVrpMax(s));
    i[QStringLiteral("AAP")] = Optional(Peer::StoredApertures(s));
    i[QStringLiteral("A1S")] = Optional(Peer::StoredA1Suppression(s));
    i[QStringLiteral("DAT")] = Peer::StoredEntryDate(s);
    i[QStringLiteral("IUD")] = Peer::StoredInUseDate(s);
    i[QStringLiteral("OPR")] = QString::number(s.Operational());
    i[QStringLiteral("STA")] = QString::number(s.AssignmentStatus());
    i[QStringLiteral("TYP")] = QString::number(s.RecordType());
    i[QStringLiteral("CB1")] = QString::number(Peer::StoredClearedBroadcaster(s));
    i[QStringLiteral("CB2")] = QString::number(Peer::StoredClearedAeronautical(s));
    i[QStringLiteral("CCY")] = Countries(s);
    i[QStringLiteral("DID")] = s.DuplicateReferences().ListToString(-1);
    i[QStringLiteral("MRI")] = s.FrequencyPlanMasterRecord();
    i[QStringLiteral("MRC")] = s.FrequencyPlanMasterCompatibility();
    i[QStringLiteral("REM")] = Text(s.Comments());
    i[QStringLiteral("DBS")] = QString::number(s.Source());
    i[QStringLiteral("IMP")] = s.ImportSource();
    i[QStringLiteral("SEL")] = QString::number(s.Selected());
    i[QStringLiteral("HID")] = QString::number(s.Hidden());
    i[QStringLiteral("DEL")] = QString::number(s.Delete());
    i[QStringLiteral("COL")] = QString::number(Peer::StoredColour(s));
    i[QStringLiteral("AUX")] = Text(s.AuxiliaryString());
    i[QStringLiteral("PAT")] = s.AntennaPatternFile();
    i[QStringLiteral("LDT")] = Number(s.LaunchDelay());
    i[QStringLiteral("AAZ")] = Number(s.AntennaAzimuth());
    i[QStringLiteral("AEL")] = Number(s.AntennaElevation());
    i[QStringLiteral("ABW")] = Number(s.AntennaBeamWidth());
    i[QStringLiteral("AGA")] = Number(s.AntennaGain());
    i[QStringLiteral("CLS")] = s.StationClass();
    i[QStringLiteral("SYS")] = s.ModulationSystem();
    i[QStringLiteral("SMA")] = s.SpectrumMask();
    i[QStringLiteral("RNT")] = s.ReferenceNetwork();
    i[QStringLiteral("RPC")] = s.ReferenceConfiguration();
    i[QStringLiteral("PEN")] = s.PlanEntry();
    i[QStringLiteral("ACO")] = s.AssignmentCode();
    i[QStringLiteral("CNT")] = QString::number(s.Content());
    return i;
}

inline QString Stamp(const cBCStation& s) {
    return s.LastModifiedBy() + u'|' + s.LastModifiedDate().toString(Qt::ISODateWithMs);
}

// Two values of a field equal in full (numbers within the binary
// neighbours of a decimal).
inline bool SameInFull(const QString& tag, const QString& a, const QString& b) {
    if (a == b) return true;
    // A date by the day it names, in whichever form the text gives it.
    if (tag == QLatin1String("IUD") || tag == QLatin1String("DAT")) {
        const QDate x = mConvert::ParseDateText(a), y = mConvert::ParseDateText(b);
        return x.isValid() && x == y;
    }
    if (!NumberTags().contains(tag.left(3))) return false;
    bool x = false, y = false;
    const double p = a.toDouble(&x), q = b.toDouble(&y);
    return x && y && std::fabs(p - q) <= 1e-9 * std::max(1.0, std::fabs(p));
}

// The same, but that a total the editor sums from the planes may take the
// file's one decimal of the sum.
inline bool Same(const QString& tag, const QString& a, const QString& b) {
    if (SameInFull(tag, a, b)) return true;
    bool x = false, y = false;
    const double p = a.toDouble(&x), q = b.toDouble(&y);
    return x && y && tag == QLatin1String("ERP") && std::fabs(p - q) <= 0.051;
}

// --- the walk's own rules ---

// A number as a box of `decimals` places shows it when left: halves away
// from zero, on the typed digits.
inline double Rounded(const QString& typed, int decimals) {
    const double v = typed.trimmed().toDouble();
    const double scale = std::pow(10.0, decimals);
    // The typed decimal text decides the half, not its binary neighbour.
    const double scaled = std::round(v * scale * 1e6) / 1e6;
    return (scaled < 0 ? -std::floor(-scaled + 0.5) : std::floor(scaled + 0.5)) / scale;
}

// Characters the station file keeps: Windows-1252, and no double quote
// outside the remarks (the file's text delimiter).
inline bool FileHolds(const QString& text, bool remarks) {
    static const QString upper =
        QStringLiteral("\u20AC\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u017D\u2018"
                       "\u2019\u201C\u201D"
                       "\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\u017E\u0178");
    for (const QChar c : text) {
        if (c == u'"' && !remarks) return false;
        if (c.unicode() < 0x80 || (c.unicode() >= 0xA0 && c.unicode() <= 0xFF)) continue;
        if (!upper.contains(c)) return false;
    }
    return true;
}

// Half the power in each plane: the total less 3 dB. (10 log10 2 is 3.0103
// dB; the editor takes the 3 dB the station file's one decimal shows, so
// two such planes sum to 0.01 dB under the total, within the file's
// rounding.)
inline constexpr double kHalf = 3.0;
// Each of two planes' share of a total: 3 dB below it, or an exact half
// where those shares' sum in tenths would miss the total.
inline double HalfShare(double total) {
    const double share = total - kHalf;
    return std::fabs(std::round(PowerSum(share, share) * 10) / 10 - total) > 0.05 + 1e-9
               ? total - 10 * std::log10(2.0)
               : share;
}

inline bool KeepsH(int polarisation) {
    return polarisation != bcpVertical;
}
inline bool KeepsV(int polarisation) {
    return polarisation != bcpHorizontal;
}

// A record's own powers (dBkW): the planes its polarisation keeps that hold
// a power, and its total. A power stored in a plane the polarisation leaves
// out is none of the record's.
struct OwnPowers {
    std::optional<double> h, v, total;
};

inline OwnPowers Own(const cBCStation& s) {
    OwnPowers p;
    if (KeepsH(s.Polarisation()) && Known(s.ERPH())) p.h = s.ERPH();
    if (KeepsV(s.Polarisation()) && Known(s.ERPV())) p.v = s.ERPV();
    if (Known(Total(s))) p.total = Total(s);
    return p;
}

// What the batch form's power steps gave (dBkW), each when given.
struct PowerSteps {
    std::optional<int> polarisation;
    std::optional<double> total, h, v;
    bool Any() const { return polarisation || total || h || v; }
};

// The powers a batch write leaves a record, each as the image holds it
// (empty: unset); `needs` names the plane a record would be left without
// (typed plane powers leave it missing): then OK is refused.
struct Powers {
    QString h, v, total;
    QString needs;
    // A typed total moves both planes from these by the same number of dB
    // (the sum the editor takes may be the file's rounding of it): the
    // planes are held to that, not to the values above.
    std::optional<std::pair<double, double>> shiftFrom;
    // A kept plane left unset may hold this instead.
    QString keptMayHold;
    // The kept plane takes the total: held to it within the file's rounding.
    bool keptTakesTotal = false;
    // The total is the power sum of the planes: held to it within the
    // rounding of the sum to tenths.
    bool summed = false;
};

// The tenths of a power sum, as the record derives it.
inline double SumTenths(double h, double v) {
    return std::round(PowerSum(h, v) * 10) / 10;
}

// The record's rule for two planes beside a total: their sum, in tenths,
// lies within half a tenth of it.
inline bool SumHolds(double h, double v, double total) {
    return std::fabs(SumTenths(h, v) - total) <= 0.05 + 1e-9;
}

// Two planes a total moves by the same number of dB: by the whole tenths
// nearest the exact move, or a tenth either side, where the planes then
// sum to the total (in full and in tenths, within half a tenth) and their
// sum shows in the total's box as the total does; else by the exact move.
inline std::pair<double, double> MovedPlanes(double h, double v, double total) {
    const double step = total - PowerSum(h, v);
    const double tenths = std::round(step * 10) / 10;
    const auto shown = [](double dBkW) { return mFormNumbers::Format(dBkW, u"0.0"); };
    for (const int d : {0, -1, 1}) {
        const double a = h + tenths + d / 10.0, b = v + tenths + d / 10.0;
        if (std::fabs(PowerSum(a, b) - total) <= 0.05 + 1e-9 && SumHolds(a, b, total) &&
            shown(PowerSum(a, b)) == shown(total))
            return {a, b};
    }
    return {h + step, v + step};
}

// The walk's rules for the batch form's powers:
// - a polarisation drops the plane it leaves out; the kept planes keep the
//   record's own powers;
// - a polarisation alone keeps the record's total where the kept planes
//   carry it: a horizontal or vertical record made the other takes its
//   total in the new plane; a single-plane record made mixed takes the
//   total less 3 dB in each plane; a record holding only a total keeps it
//   alone (or in the plane kept); a mixed record made horizontal or
//   vertical takes its total in the plane kept;
// - a typed total alone sets the plane of a horizontal or vertical record
//   and moves both planes of a mixed record by the same number of dB;
// - typed plane powers go to the planes the polarisation keeps; a mixed
//   record holding only a total shows half of it in each plane and keeps
//   the other plane so; the total is the power sum of the kept planes.
inline Powers BatchPowers(const cBCStation& before, const PowerSteps& step) {
    const int from = before.Polarisation();
    const int to = step.polarisation.value_or(from);
    const OwnPowers own = Own(before);
    std::optional<double> h = KeepsH(to) ? own.h : std::nullopt;
    std::optional<double> v = KeepsV(to) ? own.v : std::nullopt;
    std::optional<double> total;
    Powers p;
    // Without a polarisation, a plane the record leaves out keeps what it stores.
    const auto left = [&](bool horizontal) {
        const double stored = horizontal ? before.ERPH() : before.ERPV();
        return step.polarisation ? QString() : Number(stored);
    };
    const auto sum = [&]() -> std::optional<double> {
        if (h && v) return PowerSum(*h, *v);
        if (h) return h;
        return v;
    };
    if (step.h || step.v) {
        if (to == bcpMixed && !own.h && !own.v && own.total) h = v = HalfShare(*own.total);
        if (step.h && KeepsH(to)) h = step.h;
        if (step.v && KeepsV(to)) v = step.v;
        if (KeepsH(to) && !h) p.needs += u'H';
        if (KeepsV(to) && !v) p.needs += u'V';
        total = sum();
        p.summed = true;
    } else if (step.total && (!step.polarisation || to == from)) {
        total = step.total;
        if (to == bcpHorizontal) h = step.total;
        if (to == bcpVertical) v = step.total;
        if (to == bcpMixed && h && v) {
            p.shiftFrom = std::pair{*h, *v};
            const double shift = *step.total - PowerSum(*h, *v);
            *h += shift;
            *v += shift;
        } else if (to == bcpMixed && (h || v)) {
            (h ? h : v) = step.total;
        }
    } else if (step.polarisation && to == from) {
        total = (h || v) ? sum() : own.total;
        p.summed = h || v;
    } else if (step.polarisation) {
        const std::optional<double> t = step.total ? step.total : own.total;
        if (to == bcpMixed) {
            if (own.h && own.v && !step.total) {
                total = own.total;
            } else if (own.h && own.v) {
                p.shiftFrom = std::pair{*own.h, *own.v};
                const double shift = *t - PowerSum(*own.h, *own.v);
                h = *own.h + shift, v = *own.v + shift, total = t;
            } else if (own.h || own.v) {
                h = v = HalfShare(*t);
                total = t;
            } else {
                // The plane may take the total or leave it to the total alone.
                total = t;
                if (t) p.keptMayHold = Number(*t);
            }
        } else {
            std::optional<double>& kept = to == bcpHorizontal ? h : v;
            if (own.h || own.v) {
                kept = t;
                total = t;
                p.keptTakesTotal = true;
            } else {
                // The plane may take the total or leave it to the total alone.
                total = t;
                if (t) p.keptMayHold = Number(*t);
            }
        }
    }
    p.h = KeepsH(to) ? (h ? Number(*h) : QString()) : left(true);
    p.v = KeepsV(to) ? (v ? Number(*v) : QString()) : left(false);
    p.total = total ? Number(*total) : QString();
    return p;
}

// A coordinate as its boxes take it apart: whole degrees, whole minutes,
// and the seconds beyond them in full.
inline std::array<double, 3> CoordinateParts(double coordinate) {
    const double seconds = std::fabs(coordinate) * 3600;
    const double degrees = std::floor(seconds / 3600 + 1e-9);
    const double minutes = std::floor((seconds - degrees * 3600) / 60 + 1e-9);
    return {degrees, minutes, std::max(0.0, seconds - degrees * 3600 - minutes * 60)};
}

// The parts the boxes show for a coordinate: the seconds rounded, carried
// into the minutes (and the degrees) where they show as 60; and whether
// they were carried.
inline std::array<double, 3> ShownParts(double coordinate, bool* carried = nullptr) {
    const std::array<double, 3> parts = CoordinateParts(coordinate);
    // The seconds by their decimal text: 27.5 computed back as
    // 27.4999999999 shows as 28 all the same.
    std::array<double, 3> shown{parts[0], parts[1], std::round(std::round(parts[2] * 1e6) / 1e6)};
    if (carried) *carried = shown[2] >= 60;
    if (shown[2] >= 60) {
        shown = {parts[0], parts[1] + 1, 0};
        if (shown[1] >= 60) shown = {parts[0] + 1, 0, 0};
    }
    return shown;
}

// The custom flags are read in the FM band only, 87.5 to 108 MHz.
inline bool InFmBand(double frequency) {
    return frequency >= 87.5 && frequency <= 108;
}

// The heights and the maximum a paste of all fields gave a record.
struct PastedHeights {
    std::array<QString, 36> heights;
    QString maximum;
};

// The heights of a state of the visit: what each bearing showed, and the
// expectation's entries for the heights and their maximum.
struct HeightState {
    std::array<QString, 36> shown;
    std::map<QString, QString> typed, oneOf, setBy;
    std::set<QString> free;
    bool follows = false;
};

// A value a number box showed: its text, the value in full (empty where
// the walk does not know it) and whether a rule of the form's gave it.
struct ShownValue {
    QString text, value;
    bool rule = false;
};

// What a record is expected to hold.
struct Expectation {
    Image base;                         // as last loaded or written
    QString stamp;                      // its stamp then
    std::map<QString, QString> typed;   // tag -> the value typed, as the record holds it
    std::set<QString> free;             // tags that follow a changed control
    std::map<QString, QString> oneOf;   // tag -> values of which the record holds one ("0|1")
    std::map<QString, QString> refused; // control id -> why the walk expects a refusal
    std::map<QString, QString> rules;   // control id -> a refusal that is the editor's rule
    std::set<QString> countriesFree;    // codes a coordination step excuses, state and all
    std::set<QString> countriesNamed; // codes the record holds after the step, in its own state if it had one
    std::set<QString> countriesGone;  // codes a paste replaced in their box: the record holds them no more
    // The code each coordination box shows (the record's first 20 countries
    // at the load), and the boxes the walk's steps picked in.
    std::array<QString, 20> boxes;
    // The codes the boxes showed at the load.
    std::array<QString, 20> loadedBoxes;
    std::set<int> boxesEdited;
    bool powered = false;                       // the record held a power
    bool planesFollow = false;                  // a plane or a polarisation changed, the total was not typed
    bool heightsFollow = false;                 // a height changed: the maximum follows
    QString followedMaximum;                    // the maximum the unset bearings showed then
    std::optional<PastedHeights> pastedHeights; // a paste of all fields gave them
    std::vector<HeightState> heldHeights;       // states of this visit, latest last
    bool broughtBack = false;                   // the step's text gives a value the field held in this visit
    bool sumCheck = false;                      // the kept planes sum to the total, whatever set it
    bool totalSummed = false; // the total expected is a power sum of planes, in tenths or in full
    // The single editor's plane boxes (dBkW; none while empty): what they
    // show now and at the load, the polarisation they show, and whether
    // they show what the load filled from a record's total alone.
    std::array<std::optional<double>, 2> planes, loadedPlanes;
    std::array<bool, 2> planeTyped{}; // a plane box the walk typed into
    bool totalTyped = false;          // the total box the walk typed into
    // The total a polarisation shared into the planes, while they hold the
    // shares: the form keeps that total, not the tenths of their sum.
    std::optional<std::pair<double, std::array<std::optional<double>, 2>>> sharedTotal;
    int shownPolarisation = 0;
    bool fromTotal = false;
    // The total whose fills the planes showed when a plane was typed over
    // them: a plane brought back to its fill makes them fills again.
    std::optional<QString> fillTotal;
    // The planes as loaded were filled from the total (the record holds no
    // plane power): a plane brought back so is no power of the record's.
    bool loadedFromTotal = false;
    // The frequency (MHz) and the bandwidth (kHz) the boxes show, as read
    // from them: the frequency decides the service frames, and a bandwidth
    // not above 0 takes the band's default when the frequency is left.
    double shownFrequency = 0;
    double shownBandwidth = 0;
    bool frequencyFocused = false; // a frequency typed, its box not yet left
    // The text the walk's steps left in the bandwidth box as an edit (none
    // where it shows the draft's value).
    std::optional<QString> bandwidthEdit;
    // Which of the eight position boxes (latitude degrees, minutes,
    // seconds, hemisphere, then the same of the longitude) show a value.
    std::array<bool, 8> positionShown{};
    std::set<int> positionEdited; // the position boxes the walk's steps gave a value
    // The numbers the degrees, minutes and seconds boxes of each coordinate
    // show (a refused part's included), where the walk knows them all.
    std::array<std::optional<std::array<double, 3>>, 2> boxParts;
    // The sign of the hemisphere letter each coordinate's box shows (a
    // coordinate of exactly 0 shows S or W), kept through a value of 0.
    std::array<double, 2> hemisphere{};
    // A typed total moves both planes from these by the same number of dB.
    std::optional<std::pair<double, double>> shiftFrom;
    QString memo;                       // the remarks as the box holds them
    QString control;                    // the control of the step being taken
    std::map<QString, QString> setBy;   // tag -> the control whose step set it last
    std::map<QString, QString> freedBy; // tag -> the control whose step left it free last
    std::set<QString> stepped;          // the controls the walk's steps changed (the form marks them)
    std::set<QString> fills;            // tags a rule of the form filled, no change of the user's
    bool storedTotal = false;           // the record as loaded stores its total
    // Per number box, the values its field held in this visit (pasted,
    // filled, committed, or a rule's it showed when typed over; latest
    // last) with the text the box showed for each.
    std::map<QString, std::vector<ShownValue>> shownValues;
    // The values a coordinate held in this visit when a part was typed,
    // latest last.
    std::map<QString, std::vector<double>> heldCoordinates;

    void Start(const cBCStation& s) {
        base = Of(s);
        stamp = Stamp(s);
        typed.clear();
        free.clear();
        oneOf.clear();
        refused.clear();
        rules.clear();
        countriesFree.clear();
        countriesNamed.clear();
        countriesGone.clear();
        boxes = {};
        boxesEdited.clear();
        std::size_t box = 0;
        for (const cCoordinatedCountry& c : s.CoordinatedCountries())
            if (box < boxes.size()) boxes[box++] = c.Country().trimmed().toUpper();
        loadedBoxes = boxes;
        shownFrequency = s.Frequency() > 0 ? s.Frequency() : 0;
        shownBandwidth = s.Bandwidth() > 0 ? s.Bandwidth() : 0;
        frequencyFocused = false;
        bandwidthEdit.reset();
        positionShown.fill(false);
        for (std::size_t k = 0; k < 4; ++k) {
            positionShown[k] = Known(s.Latitude());
            positionShown[k + 4] = Known(s.Longitude());
        }
        positionEdited.clear();
        boxParts = {};
        if (Known(s.Latitude())) boxParts[0] = ShownParts(s.Latitude());
        if (Known(s.Longitude())) boxParts[1] = ShownParts(s.Longitude());
        hemisphere = {s.Latitude() > 0 ? 1.0 : -1.0, s.Longitude() > 0 ? 1.0 : -1.0};
        powered = Known(Total(s));
        planesFollow = false;
        heightsFollow = false;
        followedMaximum.clear();
        pastedHeights.reset();
        heldHeights.clear();
        sumCheck = false;
        totalSummed = false;
        setBy.clear();
        freedBy.clear();
        stepped.clear();
        fills.clear();
        storedTotal = Known(cBCStationTestPeer::StoredTotalERP(s));
        shownValues.clear();
        heldCoordinates.clear();
        memo = s.Comments();
        shiftFrom.reset();
        planeTyped = {};
        totalTyped = false;
        sharedTotal.reset();
        // The load shows the planes the polarisation keeps; a record holding
        // no plane power shows its total in them (mixed: 3 dB less in each).
        const OwnPowers own = Own(s);
        planes = {own.h, own.v};
        shownPolarisation = s.Polarisation();
        fromTotal = !Known(s.ERPH()) && !Known(s.ERPV()) && own.total;
        if (fromTotal) planes = Filled(shownPolarisation, *own.total);
        loadedPlanes = planes;
        loadedFromTotal = fromTotal;
        fillTotal.reset();
    }
    // Some of the position boxes show a value and some none: a position the
    // form cannot write whole.
    bool PositionPartly() const {
        const auto shown = std::count(positionShown.begin(), positionShown.end(), true);
        return shown > 0 && shown < std::ptrdiff_t(positionShown.size());
    }
    // The planes the load fills from a total for a polarisation.
    static std::array<std::optional<double>, 2> Filled(int polarisation, double total) {
        if (polarisation == bcpHorizontal) return {total, std::nullopt};
        if (polarisation == bcpVertical) return {std::nullopt, total};
        if (polarisation == bcpMixed) return {HalfShare(total), HalfShare(total)};
        return {};
    }
    void Set(const QString& tag, const QString& value) {
        fills.erase(tag);
        free.erase(tag);
        oneOf.erase(tag);
        typed[tag] = value;
        setBy[tag] = control;
    }
    void SetNumber(const QString& tag, double value) { Set(tag, Number(value)); }
    void Follow(const QString& tag) {
        fills.erase(tag);
        typed.erase(tag);
        oneOf.erase(tag);
        free.insert(tag);
        freedBy[tag] = control;
    }
    // The field holds the record's own value again, as no edit.
    void Revert(const QString& tag) {
        typed.erase(tag);
        free.erase(tag);
        oneOf.erase(tag);
        setBy.erase(tag);
    }
    void OneOf(const QString& tag, const QString& values) {
        typed.erase(tag);
        free.erase(tag);
        oneOf[tag] = values;
        setBy[tag] = control;
    }
    // A control the form no longer shows is not written: the fields its
    // steps set last keep what the record holds.
    void Unwritten(const QString& id) {
        for (auto it = setBy.begin(); it != setBy.end();) {
            if (it->second == id) {
                typed.erase(it->first);
                oneOf.erase(it->first);
                it = setBy.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Whether the walk expects a field to change.
    bool Changes() const {
        for (const auto& [tag, value] : typed)
            if (!SameInFull(tag, base.at(tag), value)) return true;
        return false;
    }
    QString Expected(const QString& tag) const {
        const auto it = typed.find(tag);
        if (it != typed.end()) return it->second;
        const auto b = base.find(tag);
        return b == base.end() ? QString() : b->second;
    }
};

// The differences of a record from what the walk expects of it; `kept`
// when nothing may change (a refusal, a No, another record).
inline QStringList Check(const Expectation& e, const cBCStation& s, bool kept = false) {
    const Image now = Of(s);
    QStringList lines;
    bool changed = false;
    for (const auto& [tag, value] : now) {
        const QString before = e.base.count(tag) ? e.base.at(tag) : QString();
        if (!SameInFull(tag, before, value)) changed = true;
        if (!kept && e.free.count(tag)) continue;
        if (!kept && tag == QLatin1String("CCY") &&
            (!e.countriesFree.empty() || !e.countriesNamed.empty() || !e.countriesGone.empty()))
            continue;
        if (!kept && e.oneOf.count(tag)) {
            const QStringList values = e.oneOf.at(tag).split(u'|');
            // Each value a number like the others, compared in full.
            if (std::none_of(values.begin(), values.end(),
                             [&](const QString& one) { return SameInFull(tag, one, value); }))
                lines << QStringLiteral("%1: expected one of \"%2\", record \"%3\"")
                             .arg(tag, e.oneOf.at(tag), value);
            continue;
        }
        const bool typed = !kept && e.typed.count(tag);
        const QString expected = kept ? before : e.Expected(tag);
        // A typed value is compared in full; a total summed from the planes
        // within the rounding of the sum.
        const bool summed = !kept && tag == QLatin1String("ERP") && e.totalSummed;
        if (summed ? !Same(tag, expected, value) : !SameInFull(tag, expected, value))
            lines << QStringLiteral("%1: %2 \"%3\", record \"%4\"")
                         .arg(tag, typed ? QStringLiteral("typed") : QStringLiteral("held"), expected, value);
    }
    // The countries: those no step named keep their states.
    if (!kept && !e.free.count(QStringLiteral("CCY")) &&
        (!e.countriesFree.empty() || !e.countriesNamed.empty() || !e.countriesGone.empty())) {
        const auto states = [](const QString& list) {
            std::map<QString, QString> m;
            for (const QString& c : list.split(u';', Qt::SkipEmptyParts))
                m[c.section(u'=', 0, 0)] = c.section(u'=', 1);
            return m;
        };
        const auto was = states(e.Expected(QStringLiteral("CCY")));
        const auto is = states(now.at(QStringLiteral("CCY")));
        std::set<QString> codes;
        for (const auto& [code, state] : was)
            codes.insert(code);
        for (const auto& [code, state] : is)
            codes.insert(code);
        for (const QString& code : codes) {
            if (e.countriesFree.count(code)) continue;
            const bool held = was.count(code), holds = is.count(code);
            if (e.countriesGone.count(code)) {
                if (holds)
                    lines << QStringLiteral("CCY: %1 replaced in its box by a paste, still held").arg(code);
                continue;
            }
            if (e.countriesNamed.count(code) && !holds)
                lines << QStringLiteral("CCY: %1 entered, not held").arg(code);
            else if (held && !holds)
                lines << QStringLiteral("CCY: %1=%2 held, dropped").arg(code, was.at(code));
            else if (!held && holds && !e.countriesNamed.count(code))
                lines << QStringLiteral("CCY: %1 added, no step named it").arg(code);
            else if (held && holds && was.at(code) != is.at(code))
                lines << QStringLiteral("CCY: %1 held in state %2, now %3")
                             .arg(code, was.at(code), is.at(code));
        }
    }
    const bool stamped = Stamp(s) != e.stamp;
    if (stamped != changed)
        lines << (stamped ? QStringLiteral("LMD/LMB: stamped, no field changed")
                          : QStringLiteral("LMD/LMB: a field changed, not stamped"));
    if (e.powered && !Known(Total(s)))
        lines << QStringLiteral("ERP: held a power, holds none (H \"%1\", V \"%2\", total \"%3\")")
                     .arg(now.at(QStringLiteral("RPH")), now.at(QStringLiteral("RPV")),
                          now.at(QStringLiteral("ERP")));
    if (kept) return lines;
    if (e.shiftFrom && Known(s.ERPH()) && Known(s.ERPV()) &&
        std::fabs((s.ERPH() - e.shiftFrom->first) - (s.ERPV() - e.shiftFrom->second)) > 0.051)
        lines << QStringLiteral("RPH/RPV: a typed total moved H from %1 to %2 and V from %3 to %4")
                     .arg(Number(e.shiftFrom->first), Number(s.ERPH()), Number(e.shiftFrom->second),
                          Number(s.ERPV()));
    if (e.shiftFrom && Known(s.ERPH()) && Known(s.ERPV()) && Known(Total(s)) &&
        std::fabs(PowerSum(s.ERPH(), s.ERPV()) - Total(s)) > 0.051)
        lines << QStringLiteral("ERP: total %1 is not the power sum %2 of the planes a typed total moved")
                     .arg(Number(Total(s)), Number(PowerSum(s.ERPH(), s.ERPV())));
    // The maximum of changed heights is the highest height held.
    if (e.heightsFollow) {
        double highest = UnsetValue;
        for (int k = 0; k < 36; ++k)
            if (Known(s.EffHgt(k))) highest = std::max(highest, s.EffHgt(k));
        if (Known(highest) && !Same(QStringLiteral("EHM"), Number(highest), now.at(QStringLiteral("EHM"))))
            lines << QStringLiteral("EHM: the highest height held is %1, record \"%2\"")
                         .arg(Number(highest), now.at(QStringLiteral("EHM")));
    }
    // A total that follows the planes is their power sum (the kept ones).
    if ((e.free.count(QStringLiteral("ERP")) && e.planesFollow && !e.typed.count(QStringLiteral("ERP"))) ||
        e.sumCheck) {
        const int pol = s.Polarisation();
        const double h = s.ERPH(), v = s.ERPV(), total = cBCStationTestPeer::StoredTotalERP(s);
        const bool useH = pol != bcpVertical, useV = pol != bcpHorizontal;
        if (Known(total) && (!useH || Known(h)) && (!useV || Known(v))) {
            const double sum = useH && useV ? PowerSum(h, v) : useH ? h : v;
            if (std::fabs(sum - total) > 0.051)
                lines << QStringLiteral("ERP: total %1 is not the power sum %2 of the kept planes")
                             .arg(Number(total), Number(sum));
        }
    }
    lines.sort();
    return lines;
}

} // namespace WalkExpectation
