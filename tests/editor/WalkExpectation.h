#pragma once

// The record a walk expects, kept by the walk itself: started from the record
// as loaded and changed by each step with a small rule of the walk's own
// (the field of the control a step changed takes the value typed; the fields
// a control declares as following it may move, under rules of their own
// where one is simple; a refused step changes nothing). Compared field by
// field, by the station file's tags, at full precision: a value finer than
// the file's rounding counts.

#include "StationTestPeer.h"
#include "model/cBCStation.h"
#include "model/cCoordinatedCountries.h"
#include "model/cCoordinatedCountry.h"

#include <QDateTime>
#include <QStringList>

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
    i[QStringLiteral("ERP")] = Number(Peer::StoredTotalERP(s));
    i[QStringLiteral("RPH")] = Number(s.ERPH());
    i[QStringLiteral("RPV")] = Number(s.ERPV());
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

inline bool Same(const QString& tag, const QString& a, const QString& b) {
    if (a == b) return true;
    if (!NumberTags().contains(tag.left(3))) return false;
    bool x = false, y = false;
    const double p = a.toDouble(&x), q = b.toDouble(&y);
    return x && y && std::fabs(p - q) <= 1e-9 * std::max(1.0, std::fabs(p));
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

// The power sum of two planes in dB.
inline double PowerSum(double h, double v) {
    return 10 * std::log10(std::pow(10, h / 10) + std::pow(10, v / 10));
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

// The powers (dBkW) a polarisation written by the batch form leaves a
// record: the dropped plane never takes the record's power with it. A kept
// plane keeps its own power; a horizontal or vertical record whose kept
// plane holds none takes its total (the typed one, else its own) there; a
// mixed record holding a single plane takes the total 3 dB less in each
// plane; a record holding only a total keeps it alone. A typed total goes
// to the plane of a horizontal or vertical record, and moves both planes
// of a mixed record that holds both. Each field: nothing where it follows
// without a rule here, else its value (empty: unset).
struct Powers {
    std::optional<QString> h, v, total;
};

inline Powers PolarisedPowers(const cBCStation& before, int polarisation, std::optional<double> typedTotal) {
    const bool hasH = Known(before.ERPH()), hasV = Known(before.ERPV());
    const double own = before.Clone()->TotalERP();
    const double total = typedTotal.value_or(own);
    Powers p;
    if (!Known(total)) return p;
    const auto number = [](double v) { return std::optional<QString>(Number(v)); };
    if (polarisation == bcpHorizontal || polarisation == bcpVertical) {
        const bool h = polarisation == bcpHorizontal;
        std::optional<QString>& kept = h ? p.h : p.v;
        (h ? p.v : p.h) = QString();
        const double keptOwn = h ? before.ERPH() : before.ERPV();
        if (typedTotal) {
            kept = number(*typedTotal);
            p.total = number(*typedTotal);
        } else if (Known(keptOwn)) {
            kept = number(keptOwn); // the total follows the kept plane
        } else if (!hasH && !hasV) {
            kept = QString();
            p.total = number(own);
        } else {
            kept = number(total);
            p.total = number(total);
        }
        return p;
    }
    if (polarisation != bcpMixed) return p;
    if (hasH && hasV) {
        if (!typedTotal) p.h = number(before.ERPH()), p.v = number(before.ERPV());
        if (typedTotal) p.total = number(*typedTotal);
    } else if (hasH || hasV) {
        p.h = p.v = number(total - 3);
        p.total = number(total);
    } else {
        p.h = p.v = QString();
        p.total = number(total);
    }
    return p;
}

// The custom flags are read in the FM band only, 87.5 to 108 MHz.
inline bool InFmBand(double frequency) {
    return frequency >= 87.5 && frequency <= 108;
}

// What a record is expected to hold.
struct Expectation {
    Image base;                         // as last loaded or written
    QString stamp;                      // its stamp then
    std::map<QString, QString> typed;   // tag -> the value typed, as the record holds it
    std::set<QString> free;             // tags that follow a changed control
    std::map<QString, QString> oneOf;   // tag -> values of which the record holds one ("0|1")
    std::map<QString, QString> refused; // control id -> why the walk expects a refusal
    bool powered = false;               // the record held a power
    bool planesFollow = false;          // a plane or a polarisation changed, the total was not typed
    bool heightsFollow = false;         // a height changed: the maximum follows
    QString memo;                       // the remarks as the box holds them
    QString control;                    // the control of the step being taken
    std::map<QString, QString> setBy;   // tag -> the control whose step set it last

    void Start(const cBCStation& s) {
        base = Of(s);
        stamp = Stamp(s);
        typed.clear();
        free.clear();
        oneOf.clear();
        refused.clear();
        powered = Known(s.Clone()->TotalERP());
        planesFollow = false;
        heightsFollow = false;
        setBy.clear();
        memo = s.Comments();
    }
    void Set(const QString& tag, const QString& value) {
        free.erase(tag);
        oneOf.erase(tag);
        typed[tag] = value;
        setBy[tag] = control;
    }
    void SetNumber(const QString& tag, double value) { Set(tag, Number(value)); }
    void Follow(const QString& tag) {
        typed.erase(tag);
        oneOf.erase(tag);
        free.insert(tag);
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
            if (!Same(tag, base.at(tag), value)) return true;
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
        if (!Same(tag, before, value)) changed = true;
        if (!kept && e.free.count(tag)) continue;
        if (!kept && e.oneOf.count(tag)) {
            if (!e.oneOf.at(tag).split(u'|').contains(value))
                lines << QStringLiteral("%1: expected one of \"%2\", record \"%3\"")
                             .arg(tag, e.oneOf.at(tag), value);
            continue;
        }
        const bool typed = !kept && e.typed.count(tag);
        const QString expected = kept ? before : e.Expected(tag);
        if (!Same(tag, expected, value))
            lines << QStringLiteral("%1: %2 \"%3\", record \"%4\"")
                         .arg(tag, typed ? QStringLiteral("typed") : QStringLiteral("held"), expected, value);
    }
    const bool stamped = Stamp(s) != e.stamp;
    if (stamped != changed)
        lines << (stamped ? QStringLiteral("LMD/LMB: stamped, no field changed")
                          : QStringLiteral("LMD/LMB: a field changed, not stamped"));
    if (e.powered && !Known(s.Clone()->TotalERP()))
        lines << QStringLiteral("ERP: held a power, holds none (H \"%1\", V \"%2\", total \"%3\")")
                     .arg(now.at(QStringLiteral("RPH")), now.at(QStringLiteral("RPV")),
                          now.at(QStringLiteral("ERP")));
    if (kept) return lines;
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
    if (e.free.count(QStringLiteral("ERP")) && e.planesFollow && !e.typed.count(QStringLiteral("ERP"))) {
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
