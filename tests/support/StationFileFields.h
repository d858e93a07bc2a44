#pragma once

// Two records compared in every field that the station file holds, by the
// file's tags. Where the file's form holds less than the record, the values
// are compared as the file holds them: numbers to 15 significant digits, the
// 36-value lists to whole numbers, effective heights as the record shows
// them (a height, or the maximum where the height is unset), country codes
// as they read back, a double quote as two apostrophes, a line break in any
// of its forms as one (a key's lone carriage return as itself), and a
// position only as a whole (one with an unset latitude or longitude is none).

#include "StationTestPeer.h"
#include "model/cBCStation.h"
#include "model/mConvert.h"

#include <QStringList>

#include <cmath>

namespace StationFileFields {

inline bool SameNumber(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    const mConvert::DecimalForm x = mConvert::ToDecimalForm(a);
    const mConvert::DecimalForm y = mConvert::ToDecimalForm(b);
    return std::isfinite(a) == std::isfinite(b) &&
           (!std::isfinite(a) || a == b ||
            (x.negative == y.negative && x.mantissa == y.mantissa && x.exponent == y.exponent));
}

inline bool Known(double value) {
    return value > UnsetValue && std::isfinite(value);
}

// A list element as the file writes it: a whole number, unset where that
// number is -9999 or below.
inline bool SameElement(double a, double b) {
    const auto known = [](double v) { return Known(v) && std::round(v) > UnsetValue; };
    if (!known(a) || !known(b)) return known(a) == known(b);
    return std::fabs(a - b) <= 0.5 + 1e-14 * std::fabs(a);
}

// An effective height as the record shows it: the height, or the maximum
// where the height is unset or is written as -9999 in whole metres.
inline double ShownHeight(const cBCStation& s, int k) {
    const double height = s.EffHgt(k);
    return Known(height) && std::round(height) > UnsetValue ? height : s.EffHgtMax();
}

// A key as the file holds it: a key without a double quote or a line feed
// as it stands; otherwise a double quote as two apostrophes and a line
// break ending in a line feed as a vertical tab. A lone carriage return
// stays itself.
inline QString KeyText(QString key) {
    if (!key.contains(u'"') && !key.contains(u'\n')) return key;
    key.replace(u'"', QStringLiteral("''"));
    key.replace(QStringLiteral("\r\n"), QStringLiteral("\v"));
    key.replace(u'\n', u'\v');
    return key;
}

inline QString FileText(QString text) {
    text.replace(u'"', QStringLiteral("''"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(u'\v', u'\n');
    return text;
}

inline QString OptionalText(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return QString();
    if (value.typeId() == QMetaType::QString) return FileText(value.toString());
    return mConvert::GeneralNumber(value.toDouble());
}

// The coordinated countries as the file holds them: each code as the reader
// takes it back from its written "code=status" (a code that begins with "="
// reads back longer, line breaks read back as one), a code that then repeats
// one before it left out.
inline QString Countries(const cBCStation& s) {
    QStringList codes, countries;
    for (const cCoordinatedCountry& country : s.CoordinatedCountries()) {
        cCoordinatedCountry back;
        back.setCountry((FileText(country.Country()) + u'=' + country.GetStatus()).left(3));
        if (codes.contains(back.Country(), Qt::CaseInsensitive)) continue;
        codes << back.Country();
        countries << back.Country() + u'=' + country.GetStatus();
    }
    return countries.join(u';');
}

// The tags of the fields whose values differ, in the file's order.
inline QStringList Differences(const cBCStation& a, const cBCStation& b) {
    using Peer = cBCStationTestPeer;
    QStringList tags;
    const auto text = [&](const char* tag, const QString& x, const QString& y) {
        if (FileText(x) != FileText(y)) tags << QLatin1String(tag);
    };
    const auto number = [&](const char* tag, double x, double y) {
        if (!SameNumber(x, y)) tags << QLatin1String(tag);
    };
    const auto whole = [&](const char* tag, qint64 x, qint64 y) {
        if (x != y) tags << QLatin1String(tag);
    };
    const auto list = [&](const char* tag, double (cBCStation::*element)(int) const) {
        for (int k = 0; k < 36; ++k) {
            if (!SameElement((a.*element)(k), (b.*element)(k))) {
                tags << QLatin1String(tag);
                return;
            }
        }
    };
    if (KeyText(a.Key()) != KeyText(b.Key())) tags << QStringLiteral("KEY");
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
    const bool positionA = Known(a.Latitude()) && Known(a.Longitude());
    const bool positionB = Known(b.Latitude()) && Known(b.Longitude());
    if (positionA != positionB) {
        tags << QStringLiteral("LAM") << QStringLiteral("PHI");
    } else if (positionA) {
        number("LAM", a.Latitude(), b.Latitude());
        number("PHI", a.Longitude(), b.Longitude());
    }
    number("ALT", a.SiteAltitude(), b.SiteAltitude());
    number("HAE", a.AntennaHeight(), b.AntennaHeight());
    text("ADM", a.Administration(), b.Administration());
    text("CTY", a.Country(), b.Country());
    whole("POL", a.Polarisation(), b.Polarisation());
    number("ERP", Peer::StoredTotalERP(a), Peer::StoredTotalERP(b));
    number("RPV", a.ERPV(), b.ERPV());
    number("RPH", a.ERPH(), b.ERPH());
    list("HHP", &cBCStation::HRPH);
    list("VHP", &cBCStation::HRPV);
    for (int k = 0; k < 36; ++k) {
        if (!SameElement(ShownHeight(a, k), ShownHeight(b, k))) {
            tags << QStringLiteral("HTA");
            break;
        }
    }
    number("EHM", a.EffHgtMax(), b.EffHgtMax());
    text("VRS", OptionalText(Peer::StoredVrpMax(a)), OptionalText(Peer::StoredVrpMax(b)));
    text("AAP", OptionalText(Peer::StoredApertures(a)), OptionalText(Peer::StoredApertures(b)));
    text("A1S", OptionalText(Peer::StoredA1Suppression(a)), OptionalText(Peer::StoredA1Suppression(b)));
    text("DAT", Peer::StoredEntryDate(a), Peer::StoredEntryDate(b));
    text("IUD", Peer::StoredInUseDate(a), Peer::StoredInUseDate(b));
    if (a.LastModifiedDate() != b.LastModifiedDate()) tags << QStringLiteral("LMD");
    text("LMB", a.LastModifiedBy(), b.LastModifiedBy());
    whole("OPR", a.Operational(), b.Operational());
    whole("STA", a.AssignmentStatus(), b.AssignmentStatus());
    whole("TYP", a.RecordType(), b.RecordType());
    whole("CB1", Peer::StoredClearedBroadcaster(a), Peer::StoredClearedBroadcaster(b));
    whole("CB2", Peer::StoredClearedAeronautical(a), Peer::StoredClearedAeronautical(b));
    text("CCY", Countries(a), Countries(b));
    text("DID", a.DuplicateReferences().ListToString(-1), b.DuplicateReferences().ListToString(-1));
    text("MRI", a.FrequencyPlanMasterRecord(), b.FrequencyPlanMasterRecord());
    text("MRC", a.FrequencyPlanMasterCompatibility(), b.FrequencyPlanMasterCompatibility());
    text("REM", a.Comments(), b.Comments());
    whole("DBS", a.Source(), b.Source());
    text("IMP", a.ImportSource(), b.ImportSource());
    whole("SEL", a.Selected(), b.Selected());
    whole("HID", a.Hidden(), b.Hidden());
    whole("DEL", a.Delete(), b.Delete());
    whole("COL", Peer::StoredColour(a), Peer::StoredColour(b));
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
    return tags;
}

} // namespace StationFileFields
