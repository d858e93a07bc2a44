/*
 * Computes the envelope piece by piece: a parabola for the main lobe, a flat first side lobe, a
 * logarithmic fall and a constant far level. Frequency and antenna size choose the formulas, and
 * the tests run from small angles to large.
 */
#include "model/mItuEnvelope.h"

#include "platform/AppError.h"

#include <cmath>

namespace mItuEnvelope {

bool Applies(double Gain, double BeamWidth, double Frequency) {
    return BeamWidth > 0 && Gain > 3.7 && Frequency >= 100 && Frequency <= 70000;
}

double FirstSideLobeGain(double BeamWidth) {
    return 2 + 15 * std::log10(70 / BeamWidth);
}

std::optional<double> F699Envelope(double Gain, double BeamWidth, double Frequency, double OffAxisAngle) {
    if (!Applies(Gain, BeamWidth, Frequency)) return std::nullopt;

    // r is the antenna diameter in wavelengths, estimated from the beam width.
    const double r = 70 / BeamWidth;
    const double logR = std::log10(r);
    const double g1 = FirstSideLobeGain(BeamWidth);
    if (Gain < g1) throw AppError::InvalidArgument();
    // The angle where the parabola has fallen to g1; the check above keeps the root real. A beam
    // width of 7 gives r = 10 and g1 = 17, so a gain of 26 gives phiM = 6 degrees.
    const double phiM = (20 / r) * std::sqrt(Gain - g1);
    const double phi = OffAxisAngle;

    if (phi < phiM) return Gain - 0.0025 * (r * phi) * (r * phi);
    if (Frequency < 1000) {
        const double phiS = 144.5 * std::pow(r, -0.2);
        if (phi < 100 / r) return g1;
        if (phi < phiS) return 52 - 10 * logR - 25 * std::log10(phi);
        return -2 - 5 * logR;
    }
    if (r > 100) {
        const double phiR = 15.85 * std::pow(r, -0.6);
        if (phi < phiR) return g1;
        if (phi < 48) return 32 - 25 * std::log10(phi);
        return -10;
    }
    if (phi < 100 / r) return g1;
    if (phi < 48) return 52 - 10 * logR - 25 * std::log10(phi);
    return 10 - 10 * logR;
}

} // namespace mItuEnvelope
