#pragma once

#include <optional>

// The reference radiation pattern of Recommendation ITU-R F.699-7 for
// fixed-service antennas from 100 MHz to 70 GHz, drawn from an antenna's
// maximum gain and half-power beam width.
namespace mItuEnvelope {

// Whether the envelope is defined for the antenna: BeamWidth > 0, Gain > 3.7
// and 100 <= Frequency <= 70000.
bool Applies(double Gain, double BeamWidth, double Frequency);
// G1 = 2 + 15 log10(70 / BeamWidth), the gain of the first side lobe in dBi.
double FirstSideLobeGain(double BeamWidth);

// The envelope gain in dBi at the off-axis angle (degrees, 0 to 180) of an
// antenna with the maximum gain Gain (dBi) and the beam width BeamWidth
// (degrees) at Frequency (MHz). No value unless BeamWidth > 0, Gain > 3.7 and
// 100 <= Frequency <= 70000. A gain below the first side-lobe gain
// G1 = 2 + 15 log10(70 / BeamWidth) fails with an invalid-argument AppError.
std::optional<double> F699Envelope(double Gain, double BeamWidth, double Frequency, double OffAxisAngle);

} // namespace mItuEnvelope
