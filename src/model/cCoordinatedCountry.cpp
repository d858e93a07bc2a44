/*
 * Holds a country code with two coordination flags and turns them into a status letter and a
 * display label. The setters do not exclude each other, so both flags can be set; reading then
 * tests rejected before pending, and rejected wins.
 */
#include "model/cCoordinatedCountry.h"

#include "model/mCountries.h"
#include "model/mString.h"

std::unique_ptr<cCoordinatedCountry> cCoordinatedCountry::Clone() const {
    auto copy = std::make_unique<cCoordinatedCountry>();
    copy->m_Key = m_Key;
    copy->m_Country = m_Country;
    copy->m_CoordinationPending = m_CoordinationPending;
    copy->m_CoordinationRejected = m_CoordinationRejected;
    return copy;
}

void cCoordinatedCountry::setCountry(const QString& value) {
    // With "=" in front or absent, three characters are kept: "=AB" stays whole, "GERMANY" becomes
    // "GER".
    const qsizetype equals = value.indexOf(u'=');
    m_Country = equals > 0 ? value.left(equals) : value.left(3);
}

void cCoordinatedCountry::SetStatus(const QString& sStatus) {
    // Other texts, a lower-case "r" included, leave both flags clear, which GetStatus gives as
    // "A".
    m_CoordinationPending = false;
    m_CoordinationRejected = false;
    if (sStatus == u"R")
        m_CoordinationRejected = true;
    else if (sStatus == u"P")
        m_CoordinationPending = true;
}

QString cCoordinatedCountry::GetLabel() const {
    const QString wanted = m_Country.trimmed();
    for (const auto& row : g_Countries) {
        const QString code = row[0].trimmed();
        // Both sides are trimmed, so padding with spaces does not prevent a match.
        if (code != wanted) continue;
        QString label = mString::PadRight(row[0], 3, u' ');
        label += code.isEmpty() ? row[1] : QStringLiteral(" (") + row[1] + u')';
        if (m_CoordinationRejected)
            label += QStringLiteral(" - Coordination rejected");
        else if (m_CoordinationPending)
            label += QStringLiteral(" - Coordination pending");
        return label;
    }
    return QString();
}

QString cCoordinatedCountry::GetStatus() const {
    if (m_CoordinationRejected) return QStringLiteral("R");
    if (m_CoordinationPending) return QStringLiteral("P");
    return QStringLiteral("A");
}
