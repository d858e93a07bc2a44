#include "editor/mFormNumbers.h"

#include "model/mConvert.h"
#include "model/mString.h"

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
    qsizetype digits = 0;
    while (i < n && IsDigit(text[i])) {
        number += text[i++];
        ++digits;
    }
    qsizetype fraction = 0;
    if (i < n && (text[i] == u'.' || text[i] == u',')) {
        qsizetype j = i + 1;
        QString part;
        while (j < n && IsDigit(text[j]))
            part += text[j++];
        if (digits > 0 || !part.isEmpty()) {
            number += u'.' + part;
            i = j;
            fraction = part.size();
            for (QChar c : part)
                if (c != u'0') r.Whole = false;
        }
    }
    if (digits + fraction == 0) {
        r.Trailing = text.trimmed().size() > 0;
        return r;
    }
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < n && (text[j] == u'+' || text[j] == u'-')) exponent += text[j++];
        qsizetype expDigits = 0;
        while (j < n && IsDigit(text[j])) {
            exponent += text[j++];
            ++expDigits;
        }
        if (expDigits > 0) {
            number += exponent;
            i = j;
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
    if (r.Value != std::floor(r.Value)) r.Whole = false;
    while (i < n && text[i].isSpace())
        ++i;
    r.Trailing = i < n;
    return r;
}

double Value(QStringView text) {
    return Read(text).Value;
}

QString Format(double value, QStringView pattern) {
    if (pattern.isEmpty()) return mConvert::GeneralNumber(value);
    return mConvert::FormatNumber(value, pattern, false);
}

QString FilterNumberChars(const QString& text) {
    QString kept = mString::KeepChars(text, u"-+.,0123456789");
    kept.replace(u',', u'.');
    return kept;
}

} // namespace mFormNumbers
