#pragma once

#include <QString>
#include <QtTest>

#include <cmath>
#include <utility>

// The texts that every number box of both forms reads alike, and the
// number each gives (NaN: none). 100 lies beyond the latitude's degrees,
// the minutes and seconds, the powers and the aeronautical values; "5e" is
// no number anywhere.
inline const std::pair<const char*, double> kNumberTexts[] = {
    {"2.5e1", 25}, {"1e1", 10}, {" 5 ", 5}, {"+5", 5}, {"5.", 5}, {"1e2", 100}, {"5e", qQNaN()}};

// The rows "text in box" of a table with the columns box (an index into
// `boxes`), typed and value.
template <typename Boxes> void AddNumberTextRows(const Boxes& boxes) {
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");
    for (int b = 0; b < int(boxes.size()); ++b)
        for (const auto& [typed, value] : kNumberTexts)
            QTest::addRow("%s in %s", typed, boxes[std::size_t(b)].name)
                << b << QString::fromLatin1(typed) << value;
}
