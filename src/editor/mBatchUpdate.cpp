#include "editor/mBatchUpdate.h"

#include "model/cBCStation.h"
#include "model/cCoordinatedCountry.h"
#include "model/mConvert.h"

#include <QHash>
#include <QSet>

namespace mBatchUpdate {

std::optional<double> BatchPosition(const QString& degrees, const QString& minutes, const QString& seconds,
                                    const QString& hemisphere) {
    if (degrees.trimmed().isEmpty()) return std::nullopt;
    const double value = mConvert::LeadingNumber(degrees) + mConvert::LeadingNumber(minutes) / 60 +
                         mConvert::LeadingNumber(seconds) / 3600;
    const bool negative = hemisphere == QLatin1String("S") || hemisphere == QLatin1String("W");
    return negative ? -value : value;
}

void SetCoordinatedCountries(cBCStation& station, const QStringList& boxTexts) {
    cCoordinatedCountries& countries = station.CoordinatedCountries();
    // Codes compared trimmed and without regard to case: "F" and "F  " are one country.
    auto codeOf = [](const QString& text) { return text.trimmed().toUpper(); };
    QHash<QString, std::pair<bool, bool>> states; // pending, rejected
    for (const cCoordinatedCountry& country : countries)
        states.insert(codeOf(country.Country()),
                      {country.CoordinationPending(), country.CoordinationRejected()});
    countries.Clear();
    QSet<QString> added;
    for (const QString& text : boxTexts) {
        const QString key = text.left(3);
        const QString code = codeOf(key);
        if (code.isEmpty() || added.contains(code)) continue;
        added.insert(code);
        auto country = std::make_shared<cCoordinatedCountry>();
        country->setCountry(key);
        const auto state = states.constFind(code);
        if (state != states.constEnd()) {
            country->setCoordinationPending(state->first);
            country->setCoordinationRejected(state->second);
        }
        countries.Add(country, key);
    }
}

void UpdateTotalERP(cBCStation& station) {
    station.setTotalERP(UnsetValue);
    station.TotalERP();
}

void UpdateEffHgtMax(cBCStation& station) {
    if (station.ContainsEffHgtArray()) station.ComputeEffHgtMax();
}

} // namespace mBatchUpdate
