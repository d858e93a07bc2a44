#include "editor/mFormNumbers.h"

#include "model/mConvert.h"

#include <algorithm>
#include <cmath>

namespace mFormNumbers {

namespace {
bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
} // namespace

Reading Read(QStringView text) {
    Reading r;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    QString number;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) number += text[i++];
    // The digits of the number without its point, and where the point stands.
    QString digits;
    while (i < n && IsDigit(text[i])) {
        number += text[i];
        digits += text[i++];
    }
    const qsizetype whole = digits.size();
    if (i < n && (text[i] == u'.' || text[i] == u',')) {
        qsizetype j = i + 1;
        QString part;
        while (j < n && IsDigit(text[j]))
            part += text[j++];
        if (whole > 0 || !part.isEmpty()) {
            number += u'.' + part;
            digits += part;
            i = j;
        }
    }
    if (digits.isEmpty()) {
        r.Trailing = text.trimmed().size() > 0;
        return r;
    }
    qint64 shift = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        QString exponent = QStringLiteral("e");
        bool negative = false;
        if (j < n && (text[j] == u'+' || text[j] == u'-')) {
            negative = text[j] == u'-';
            exponent += text[j++];
        }
        qsizetype expDigits = 0;
        while (j < n && IsDigit(text[j])) {
            // Far beyond any double: the value is 0 or too large either way.
            shift = std::min<qint64>(shift * 10 + (text[j].unicode() - u'0'), 100000);
            exponent += text[j++];
            ++expDigits;
        }
        if (expDigits > 0) {
            number += exponent;
            i = j;
            if (negative) shift = -shift;
        } else {
            shift = 0;
        }
    }
    r.Value = mConvert::LeadingNumber(number);
    // A number too large to hold (1e999) is no number here.
    if (!std::isfinite(r.Value)) {
        r.Value = 0;
        r.Trailing = true;
        return r;
    }
    r.HasNumber = true;
    // Whole when no digit other than 0 stands after the point the exponent moves.
    const qint64 point = std::max<qint64>(0, qint64(whole) + shift);
    for (qint64 k = point; k < digits.size(); ++k)
        if (digits[k] != u'0') r.Whole = false;
    while (i < n && text[i].isSpace())
        ++i;
    r.Trailing = i < n;
    return r;
}

std::optional<double> Number(QStringView text) {
    const Reading r = Read(text);
    if (!r.IsNumber()) return std::nullopt;
    return r.Value;
}

double Value(QStringView text) {
    return Read(text).Value;
}

QString Format(double value, QStringView pattern) {
    if (pattern.isEmpty()) return mConvert::GeneralNumber(value);
    return mConvert::FormatNumber(value, pattern, false);
}

} // namespace mFormNumbers
