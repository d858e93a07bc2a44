#pragma once

#include "editor/mDraftValue.h"

#include <QString>

#include <cmath>

// A draft value as the rule tables write it: "20u" the user's, "3r" a
// rule's, "5.1" the record's own, "-" none.
inline QString DraftText(const mDraftValue::Number& n) {
    const QString suffix = n.From == mDraftValue::Source::User   ? QStringLiteral("u")
                           : n.From == mDraftValue::Source::Rule ? QStringLiteral("r")
                                                                 : QString();
    return (n.Known() ? QString::number(std::round(n.Value * 1000) / 1000) : QStringLiteral("-")) + suffix;
}
