/*
 * Provides the ordering and number reading that the reports rely on. Both sorts are stable, so
 * entries with equal keys keep the order in which the caller collected them.
 */
#include "analysis/mSortHelpers.h"

#include "model/mConvert.h"

#include <algorithm>
#include <cmath>

namespace mSortHelpers {

namespace {

// Booleans count as numbers here, so false sorts as 0 and true as 1.
bool IsNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool Less(const QVariant& a, const QVariant& b) {
    const bool numberA = IsNumber(a);
    const bool numberB = IsNumber(b);
    if (numberA && numberB) return a.toDouble() < b.toDouble();
    // Exactly one of the two is a number, and it goes first: 12 comes before the text "5".
    if (numberA != numberB) return numberA;
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) < 0;
}

} // namespace

void Sort2DArray(std::vector<QVariantList>& vArray, int SortField) {
    std::stable_sort(vArray.begin(), vArray.end(), [SortField](const QVariantList& a, const QVariantList& b) {
        // Each row must have a field at SortField, since at() requires a valid index.
        return Less(a.at(SortField), b.at(SortField));
    });
}

void SortCollection(QStringList& ColVar, const QString& sPrefix) {
    if (ColVar.isEmpty()) return;
    std::vector<std::pair<double, QString>> items;
    items.reserve(std::size_t(ColVar.size()));
    for (const QString& item : std::as_const(ColVar)) {
        QString text = item;
        if (!sPrefix.isEmpty()) text.remove(sPrefix, Qt::CaseInsensitive);
        bool ok = false;
        double value = text.trimmed().toDouble(&ok);
        // An item that does not read as a number sorts as 0 and is kept. By value "F:98.5" comes
        // before "F:101.2"; as text it would come after it.
        if (!ok) value = 0;
        items.emplace_back(value, item);
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList sorted;
    sorted.reserve(ColVar.size());
    for (auto& item : items)
        sorted << std::move(item.second);
    ColVar = std::move(sorted);
}

std::optional<double> ReadRadius(const QString& answer) {
    if (!mConvert::IsNumeric(answer)) return std::nullopt;
    const double value = answer.trimmed().toDouble();
    // Infinity and NaN cannot serve as a radius and are turned down like text.
    if (!std::isfinite(value)) return std::nullopt;
    // 12.5 becomes 13 and 12.4 becomes 12.
    return std::floor(value + 0.5);
}

} // namespace mSortHelpers
