#pragma once

#include "model/KeyedCollection.h"
#include "model/cDuplicateItem.h"

#include <memory>

// A keyed collection of duplicate lists.
class cDuplicateItems : public KeyedCollection<cDuplicateItem> {
public:
    cDuplicateItems();

    // Sets the item's key to `sKey` and appends it; a blank key fails with an
    // AppError naming the item kind, a key already present fails too.
    void Add(std::shared_ptr<cDuplicateItem> Item, const QString& sKey);
};
