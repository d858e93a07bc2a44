/*
 * Gives an item its collection key on adding, unless that key is blank or already taken.
 */
#include "model/cDuplicateItems.h"

cDuplicateItems::cDuplicateItems()
    : KeyedCollection(QStringLiteral("Can't add the duplicate because the key is blank")) {}

void cDuplicateItems::Add(std::shared_ptr<cDuplicateItem> Item, const QString& sKey) {
    if (!sKey.isEmpty() && !InCollection(sKey)) Item->setKey(sKey);
    KeyedCollection::Add(std::move(Item), sKey);
}
