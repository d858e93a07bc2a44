#pragma once

#include "model/KeyedCollection.h"
#include "model/cCoordinatedCountry.h"

#include <memory>

// The coordinated countries of an assignment, or the catalogue of every ITU
// code; keyed by country code.
class cCoordinatedCountries : public KeyedCollection<cCoordinatedCountry> {
public:
    cCoordinatedCountries();

    // A new collection holding a copy of every item under the item's own key.
    std::unique_ptr<cCoordinatedCountries> Clone() const;

    // Sets the item's key to `sKey` and appends it; a blank key fails with an
    // AppError naming the item kind, a key already present fails too.
    void Add(std::shared_ptr<cCoordinatedCountry> CoordinatedCountry, const QString& sKey);
};
