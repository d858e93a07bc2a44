/*
 * Does angle, logarithm and rounding arithmetic for the rest of the program. FMod and RoundTo
 * leave binary floating point: they take a value's decimal digits, work on those as integers or
 * text, and build the result again through FromDecimal. PowerSum and RoundToSignificant are built
 * on Log10 and RoundTo and so inherit their failures; PowerSum turns these into an empty result.
 */
#include "model/mMaths.h"

#include "model/mConvert.h"
#include "platform/AppError.h"

#include <QLocale>
#include <cmath>

namespace mMaths {

namespace {

// The largest value of the decimal type the arithmetic is defined on.
const QString kDecimalMax = QStringLiteral("79228162514264337593543950335");

// True when the whole number written as `digits` followed by `zeros` zeros
// lies beyond the decimal range.
bool BeyondDecimal(const QString& digits, int zeros) {
    const qsizetype length = digits.size() + zeros;
    if (length != kDecimalMax.size()) return length > kDecimalMax.size();
    // Two digit texts of equal length sort as their numbers do, so a plain text comparison is
    // enough.
    return digits + QString(zeros, u'0') > kDecimalMax;
}

double FromDecimal(bool negative, const QString& digits, int exponent) {
    // The result is read from a text such as "268e-2", so no multiplication by a power of ten adds
    // a binary error.
    return mConvert::LeadingNumber((negative ? QStringLiteral("-") : QString()) + digits + u'e' +
                                   QString::number(exponent));
}

void CheckDecimalRange(double value) {
    // NaN and the infinities fail here as well, before their digits are taken.
    if (!std::isfinite(value) || std::fabs(value) > 7.9228162514264337593543950335e28)
        throw AppError::Overflow();
}

} // namespace

double Power(double base, double exponent) {
    if (base < 0 && exponent != std::trunc(exponent)) throw AppError::InvalidArgument();
    if (base == 0 && exponent < 0) throw AppError::DivisionByZero();
    return std::pow(base, exponent);
}

// Repeated addition as defined; a remainder first brings huge angles near.
double NormaliseAngle360(double angle) {
    // Without this, a huge angle would take very many steps, or never change when 360 is lost in
    // its rounding. An infinite angle becomes NaN, which ends both loops at once.
    if (std::fabs(angle) > 1e6) angle = std::fmod(angle, 360.0);
    while (angle < 0)
        angle += 360.0;
    while (angle > 360)
        angle -= 360.0;
    // Adding zero turns a negative zero into a plain 0.
    return angle + 0.0;
}

double NormaliseAngle180(double angle) {
    if (std::fabs(angle) > 1e6) angle = std::fmod(angle, 360.0);
    while (angle > 180)
        angle -= 360.0;
    while (angle < -180)
        angle += 360.0;
    return angle + 0.0;
}

double Atan2(double x, double y) {
    if (x > 0) return y == 0 ? 0.0 : std::atan(y / x);
    if (x < 0) {
        if (y == 0) return kPi;
        // The angle is found in the upper half and then mirrored by the sign of y: (-1, -1) gives
        // pi - pi/4, returned as -3pi/4.
        const double a = kPi - std::atan(std::fabs(y) / std::fabs(x));
        return y < 0 ? -a : a;
    }
    if (y == 0) throw AppError::DivisionByZero();
    return y < 0 ? -kPi / 2 : kPi / 2;
}

double Log10(double x) {
    // Written as a negation so that NaN fails too.
    if (!(x > 0)) throw AppError::InvalidArgument();
    return std::log(x) / std::log(10.0);
}

double Limit(double a, double b, double upper) {
    // The cap is applied last, so upper wins even when it lies below both values.
    return Min(upper, Max(a, b));
}

double Min(double a, double b) {
    return a <= b ? a : b;
}

double Max(double a, double b) {
    return a >= b ? a : b;
}

double FMod(double a, double b) {
    CheckDecimalRange(a);
    CheckDecimalRange(b);
    const auto da = mConvert::ToDecimalForm(a);
    const auto db = mConvert::ToDecimalForm(b);
    if (db.mantissa == 0) throw AppError::DivisionByZero();
    if (da.mantissa == 0) return 0.0;
    // Bring both to the smaller exponent and take the integer remainder.
    const int e = std::min(da.exponent, db.exponent);
    const int sa = da.exponent - e;
    const int sb = db.exponent - e;
    using Wide = unsigned __int128;
    // The largest value that can still be multiplied by ten without wrapping round.
    const Wide limit = ~Wide(0) / 10;
    Wide A = da.mantissa;
    Wide B = db.mantissa;
    bool fits = true;
    for (int i = 0; i < sa && fits; ++i)
        fits = A <= limit ? (A *= 10, true) : false;
    for (int i = 0; i < sb && fits; ++i)
        fits = B <= limit ? (B *= 10, true) : false;
    if (!fits) // beyond exact reach: the quotient is far past the decimal precision
        return std::fmod(a, b);
    Wide r = A % B;
    if (r == 0) return 0.0;
    QString digits;
    while (r > 0) {
        digits.prepend(QChar(u'0' + int(r % 10)));
        r /= 10;
    }
    // The remainder takes the sign of a, as truncating division requires; the sign of b has no
    // effect.
    return FromDecimal(da.negative, digits, e);
}

double RoundTo(double value, int decimals) {
    CheckDecimalRange(value);
    const auto d = mConvert::ToDecimalForm(value);
    if (d.mantissa == 0) return 0.0;
    const QString digits = QString::number(d.mantissa);
    const long long shift = (long long)d.exponent + decimals;
    // There are no digits below the wanted place, so nothing is rounded. The scaled value must
    // still fit the decimal range, and the test against 40 comes first to keep the count of zeros
    // small.
    if (shift >= 0) {
        if (shift > 40 || BeyondDecimal(digits, int(shift))) throw AppError::Overflow();
        return FromDecimal(d.negative, digits, d.exponent);
    }
    // When exactly as many digits go as there are, the value can still round up: 0.6 to 0 places
    // gives 1. With more to drop than that, it is below a tenth of a unit and gives 0.
    if (-shift > digits.size()) return 0.0;
    const QString kept = mConvert::ScaledDigits(d, decimals);
    // Returning here keeps a small negative value from coming back as -0.
    if (kept.count(u'0') == kept.size()) return 0.0;
    return FromDecimal(d.negative, kept, -decimals);
}

double RoundToSignificant(double value, int figures) {
    const double magnitude = std::fabs(value);
    const double l = Log10(magnitude);
    // Counts the digits before the point: 1234 has 4, so two figures mean RoundTo(1234, -2), which
    // is 1200. Below 1 the count is zero or negative and adds decimals: 0.01234 gives -1, hence 3
    // places and 0.012.
    const int digits = magnitude >= 1 ? int(std::trunc(l)) + 1 : int(std::trunc(l));
    return RoundTo(value, figures - digits);
}

double ParseLeadingNumber(const QString& text) {
    if (text.isEmpty()) return 0.0;
    static const QString allowed = QStringLiteral("1234567890,.+- ");
    qsizetype n = 0;
    while (n < text.size() && allowed.contains(text[n]))
        ++n;
    bool ok = false;
    // The accepted characters may still form no number, as in "1-2"; the conversion then fails and
    // the result is 0.
    const double v = QLocale().toDouble(QStringView(text).left(n).trimmed(), &ok);
    return ok ? v : 0.0;
}

std::optional<double> PowerSum(double a, double b) {
    try {
        // Two powers of 30 dB give 10 log10(2000), rounded to 33.0. Very low levels underflow to a
        // sum of 0, which Log10 rejects; very high ones become infinite, which RoundTo rejects.
        return RoundTo(10 * Log10(Power(10, a / 10) + Power(10, b / 10)), 1);
    } catch (const AppError&) {
        return std::nullopt;
    }
}

} // namespace mMaths
