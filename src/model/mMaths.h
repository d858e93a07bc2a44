#pragma once

#include <QString>

#include <numbers>
#include <optional>

// Small numeric helpers without state. Failures (invalid argument, division
// by zero, overflow) are thrown as AppError for the caller's handler.
namespace mMaths {

// pi, the one value every module uses.
inline constexpr double kPi = std::numbers::pi;

// base raised to exponent; a negative base with a fractional exponent fails.
double Power(double base, double exponent);
// Degrees brought into [0, 360] (360 stays 360, 720 gives 360).
double NormaliseAngle360(double angle);
// Degrees brought into [-180, 180] (both ends kept).
double NormaliseAngle180(double angle);
// Angle of the point (x, y) in radians, -pi to pi. Note: x comes first.
// Fails with division by zero at the origin.
double Atan2(double x, double y);
// ln x / ln 10; x <= 0 fails.
double Log10(double x);
// The larger of a and b, capped at upper.
double Limit(double a, double b, double upper);
// a when a <= b, otherwise b (a tie gives a).
double Min(double a, double b);
// a when a >= b, otherwise b (a tie gives a).
double Max(double a, double b);
// a - trunc(a / b) * b in decimal arithmetic on the 15-digit decimal forms of
// a and b, so FMod(0.3, 0.1) is 0. b = 0 fails.
double FMod(double a, double b);
// Rounds half away from zero to `decimals` places (may be negative) in decimal
// arithmetic: RoundTo(2.675, 2) is 2.68. A scaled value beyond the decimal
// range (about 7.9e28) fails with an overflow.
double RoundTo(double value, int decimals);
// Rounds to `figures` significant digits; 0 fails.
double RoundToSignificant(double value, int figures);
// The number at the start of a text in the user's number format: the longest
// prefix of digits, ",", ".", "+", "-" and blanks, read with the locale's
// separators; 0 when there is none or it is not a number.
double ParseLeadingNumber(const QString& text);

// The power sum of two powers in dB, to 0.1 dB; no value when the powers
// are too small or too large to be summed.
std::optional<double> PowerSum(double a, double b);

} // namespace mMaths
