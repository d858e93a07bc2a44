/*
 * Copies the collection item by item, and on adding makes an item's own key match the key it is
 * stored under.
 */
#include "model/cCoordinatedCountries.h"

cCoordinatedCountries::cCoordinatedCountries()
    : KeyedCollection(QStringLiteral("Can't add CoordinatedCountry because the key is blank")) {}

std::unique_ptr<cCoordinatedCountries> cCoordinatedCountries::Clone() const {
    auto copy = std::make_unique<cCoordinatedCountries>();
    for (const cCoordinatedCountry& item : *this)
        copy->Add(item.Clone(), item.Key());
    return copy;
}

void cCoordinatedCountries::Add(std::shared_ptr<cCoordinatedCountry> CoordinatedCountry,
                                const QString& sKey) {
    // Set only when the add can succeed, so an item refused for its key keeps the old one.
    if (!sKey.isEmpty() && !InCollection(sKey)) CoordinatedCountry->setKey(sKey);
    KeyedCollection::Add(std::move(CoordinatedCountry), sKey);
}
