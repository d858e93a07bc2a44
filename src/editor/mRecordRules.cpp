/*
 * Judges whether the editor could save a record and words the outcome. Breaks tests position,
 * ranges and heights first, each adding its own entry, and then the powers, where a missing plane
 * ends the judgement early. The total is either passed in or derived on a clone, and the tests for
 * missing planes, power range and sum all work from that one number. Caption and Reason turn an
 * entry into text, with limits taken from the constants the tests use.
 */
#include "editor/mRecordRules.h"

#include "model/cBCStation.h"
#include "model/mConvert.h"
#include "model/mMaths.h"

#include <cmath>

namespace mRecordRules {

namespace {

// A value counts as held only when it lies above UnsetValue; NaN fails the comparison and so
// counts as unset.
bool Known(double value) {
    return value > UnsetValue;
}

// Both ends belong to the range, and NaN is outside it.
bool Within(double value, double minimum, double maximum) {
    return value >= minimum && value <= maximum;
}

// The record's total as its getter derives it, without storing it in the record.
double TotalOf(const cBCStation& station) {
    return station.Clone()->TotalERP();
}

// Only the opposite single-plane polarisation drops a plane, so a value that is neither horizontal
// nor vertical keeps both.
bool KeepsPlane(int polarisation, bool horizontal) {
    return polarisation != (horizontal ? bcpVertical : bcpHorizontal);
}

// The total comes in as an argument so that Breaks judges the number it was given, with no further
// clone.
QStringList MissingPlanes(const cBCStation& station, double total) {
    const bool h = Known(station.ERPH());
    const bool v = Known(station.ERPV());
    const bool t = Known(total);
    QStringList missing;
    switch (station.Polarisation()) {
    case bcpHorizontal:
        // The total can stand in for a lone plane, so H is missing only when both are absent.
        if (!h && !t) missing << QStringLiteral("H");
        break;
    case bcpVertical:
        if (!v && !t) missing << QStringLiteral("V");
        break;
    case bcpMixed:
        // Neither plane with a total: the editor shows half of it in each.
        if (h == v && (h || t)) break;
        // Reached with one plane alone or with no power at all. H and a total without V still
        // reports V, because the total fills the planes only when both are empty.
        if (!h) missing << QStringLiteral("H");
        if (!v) missing << QStringLiteral("V");
        break;
    // Here a total does not replace a plane: each one must be held.
    default:
        if (!h) missing << QStringLiteral("H");
        if (!v) missing << QStringLiteral("V");
        break;
    }
    return missing;
}

} // namespace

QStringList MissingPlanes(const cBCStation& station) {
    return MissingPlanes(station, TotalOf(station));
}

std::vector<Break> Breaks(const cBCStation& station) {
    return Breaks(station, TotalOf(station));
}

std::vector<Break> Breaks(const cBCStation& station, double total) {
    std::vector<Break> breaks;
    const double latitude = station.Latitude();
    const double longitude = station.Longitude();
    if (Known(latitude) && !Known(longitude)) breaks.push_back(Break::LatitudeAlone);
    if (Known(longitude) && !Known(latitude)) breaks.push_back(Break::LongitudeAlone);
    // The limit is the last whole degree plus one and is itself excluded: latitude 89.99 passes,
    // 90 or -90 does not. An unset coordinate is skipped, so half a position is not also reported
    // as out of range for its absent half.
    if ((Known(latitude) && !(std::fabs(latitude) < MaximumLatitudeDegrees + 1)) ||
        (Known(longitude) && !(std::fabs(longitude) < MaximumLongitudeDegrees + 1)))
        breaks.push_back(Break::PositionRange);
    // Frequency, bandwidth and antenna height are tested without asking Known first, since the
    // record must have them. The site altitude and effective heights below may be unset.
    if (!Within(station.Frequency(), MinimumFrequency, MaximumFrequency)) breaks.push_back(Break::Frequency);
    if (!Within(station.Bandwidth(), MinimumBandwidth, MaximumBandwidth)) breaks.push_back(Break::Bandwidth);
    if (!Within(station.AntennaHeight(), MinimumAntennaHeight, MaximumAntennaHeight))
        breaks.push_back(Break::AntennaHeight);
    const auto height = [](double value) {
        return !Known(value) || Within(value, cBCStation::ItuMinimumHeight, cBCStation::ItuMaximumHeight);
    };
    if (!height(station.SiteAltitude())) breaks.push_back(Break::SiteAltitude);
    // The loop stops at the first height out of range, so the record gets one break however many
    // of the 36 directions are wrong.
    bool heights = height(station.EffHgtMax());
    for (int i = 0; i < 36 && heights; ++i)
        heights = height(station.EffHgt(i));
    if (!heights) breaks.push_back(Break::EffectiveHeight);

    // The powers of the planes the polarisation keeps, and the total: a
    // plane without a power of its own shows what the editor fills from
    // the total.
    if (!MissingPlanes(station, total).isEmpty()) {
        // The remaining tests need the planes to be there, so neither PowerRange nor
        // PlanesAndTotal is reported beside MissingPower.
        breaks.push_back(Break::MissingPower);
        return breaks;
    }
    const int polarisation = station.Polarisation();
    // Unset where the polarisation leaves the plane out.
    const double h = KeepsPlane(polarisation, true) ? station.ERPH() : UnsetValue;
    const double v = KeepsPlane(polarisation, false) ? station.ERPV() : UnsetValue;
    // An unset value is not out of range: a plane that the editor fills from the total arrives
    // here unset.
    const auto outside = [](double value) {
        return Known(value) && !Within(value, MinimumPower, MaximumPower);
    };
    if (outside(h) || outside(v) || outside(total)) breaks.push_back(Break::PowerRange);
    if (!PlanesAddUp(h, v, total)) breaks.push_back(Break::PlanesAndTotal);
    return breaks;
}

bool PlanesAddUp(double h, double v, double total) {
    // A lone plane is its own sum. With no plane, or when PowerSum gives nothing, the sum stays
    // unset and the rule holds.
    double sum = Known(h) ? h : v;
    // Powers add as powers, not as decibels: 10 and 10 dBkW give about 13, so a total of 13 agrees
    // and one of 13.1 does not.
    if (Known(h) && Known(v)) sum = mMaths::PowerSum(h, v).value_or(UnsetValue);
    // A total typed in hundredths lies half a tenth from the sum's tenths at
    // most: binary fractions must not push it past the tolerance.
    return !Known(sum) || !Known(total) || std::fabs(sum - total) <= PowerTolerance + 1e-9;
}

// Breaks that concern the same field share a caption, so a caption alone does not tell which rule
// was broken.
QString Caption(Break rule) {
    switch (rule) {
    case Break::LatitudeAlone:
    case Break::LongitudeAlone:
    case Break::PositionRange:
        return QStringLiteral("Position");
    case Break::Frequency:
        return QStringLiteral("Frequency (MHz)");
    case Break::Bandwidth:
        return QStringLiteral("Bandwidth (kHz)");
    case Break::AntennaHeight:
        return QStringLiteral("Antenna height (m)");
    case Break::SiteAltitude:
        return QStringLiteral("Site altitude (m)");
    case Break::EffectiveHeight:
        return QStringLiteral("Effective heights (m)");
    case Break::MissingPower:
        return QStringLiteral("Polarisation");
    case Break::PowerRange:
    case Break::PlanesAndTotal:
        return QStringLiteral("ERP");
    }
    // The switch has no default, which lets a compiler warn when a new enumerator is left out;
    // this return serves a value outside the enumeration.
    return QString();
}

// Each text continues a sentence whose subject is the records concerned, so it starts in lower
// case and has no full stop at the end.
QString Reason(Break rule) {
    const auto N = [](double value) { return mConvert::GeneralNumber(value); };
    switch (rule) {
    case Break::LatitudeAlone:
        return QStringLiteral("have no longitude: a latitude alone would leave them half a position, which "
                              "the record editor cannot save and the station file does not keep. Type the "
                              "longitude too, or highlight only records with a position");
    case Break::LongitudeAlone:
        return QStringLiteral("have no latitude: a longitude alone would leave them half a position, which "
                              "the record editor cannot save and the station file does not keep. Type the "
                              "latitude too, or highlight only records with a position");
    // One is added as in the test in Breaks, so the text names 90 and 180 degrees, not 89 and 179.
    case Break::PositionRange:
        return QStringLiteral("would be left with a latitude beyond %1 or a longitude beyond %2 degrees")
            .arg(N(MaximumLatitudeDegrees + 1), N(MaximumLongitudeDegrees + 1));
    case Break::Frequency:
        return QStringLiteral("would be left without a frequency from %1 to %2 MHz")
            .arg(N(MinimumFrequency), N(MaximumFrequency));
    case Break::Bandwidth:
        return QStringLiteral("would be left without a bandwidth from %1 to %2 kHz")
            .arg(N(MinimumBandwidth), N(MaximumBandwidth));
    case Break::AntennaHeight:
        return QStringLiteral("would be left without an antenna height from %1 to %2 m")
            .arg(N(MinimumAntennaHeight), N(MaximumAntennaHeight));
    case Break::SiteAltitude:
        return QStringLiteral("would be left with a site altitude outside %1 to %2 m")
            .arg(N(cBCStation::ItuMinimumHeight), N(cBCStation::ItuMaximumHeight));
    case Break::EffectiveHeight:
        return QStringLiteral("would be left with an effective height outside %1 to %2 m")
            .arg(N(cBCStation::ItuMinimumHeight), N(cBCStation::ItuMaximumHeight));
    case Break::MissingPower:
        return QStringLiteral("would be left without a power that their polarisation needs");
    case Break::PowerRange:
        return QStringLiteral("would be left with a power outside %1 to %2 dBkW")
            .arg(N(MinimumPower), N(MaximumPower));
    case Break::PlanesAndTotal:
        return QStringLiteral("would be left with plane powers that do not add up to the total");
    }
    return QString();
}

} // namespace mRecordRules
