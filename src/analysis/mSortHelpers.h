#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

// Sorting and reading helpers shared by the list reports.
namespace mSortHelpers {

// Sorts the entries (each a row of fields) in place, ascending on the field
// SortField. Numbers compare by value, texts without regard to case, a number
// before a text; entries with equal keys keep their order.
void Sort2DArray(std::vector<QVariantList>& vArray, int SortField);

// Replaces ColVar by its items in ascending order of their numeric value,
// read from each item with every sPrefix (any case) removed and "." as
// decimal sign. Items of equal value keep their order.
void SortCollection(QStringList& ColVar, const QString& sPrefix);

// A radius answer in whole kilometres: the whole text a number with "." as
// decimal sign, rounded half up; nothing when the text is not a number.
std::optional<double> ReadRadius(const QString& answer);

} // namespace mSortHelpers
