#pragma once

#include "model/cBCStation.h"
#include "model/cBCStations.h"

#include <QRandomGenerator>
#include <QStringList>

#include <cmath>
#include <functional>
#include <memory>

// Small lists of records for the duplicate and matching tests.
namespace DuplicateFixture {

// Degrees of latitude per metre on the 6371 km sphere.
inline constexpr double kDegreesPerMetre = 180.0 / (M_PI * 6371000.0);

// Adds a record under "ID:" and the index, `north` metres north of 51N 1W,
// on 98.5 MHz, source SBS, every value the plan test needs set and 3 dBkW
// horizontal. Returns it.
inline cBCStation& Add(cBCStations& stations, qint32 index, double north = 0, double frequency = 98.5,
                       int source = sdsSBS, int status = basOnAir) {
    auto station = std::make_shared<cBCStation>();
    cBCStation& s = *station;
    s.setSiteName(QStringLiteral("Site %1").arg(index));
    s.setFrequency(frequency);
    s.setLatitude(51 + north * kDegreesPerMetre);
    s.setLongitude(-1);
    s.setSource(source);
    s.setAssignmentStatus(status);
    s.setSiteAltitude(100);
    s.setAntennaHeight(50);
    s.setPolarisation(bcpHorizontal);
    s.setERPH(3);
    s.setSelected(false);
    stations.Add(std::move(station), QStringLiteral("ID:%1").arg(index));
    return s;
}

// Every record's duplicate list, "key=list" joined by blanks.
inline QString Lists(const cBCStations& stations) {
    QStringList out;
    for (cBCStation& s : stations)
        out << s.Key() + u'=' + s.DuplicateReferences().ListToString(-1);
    return out.join(u' ');
}

// A random list of n records in a 1 x 1.5 degree square on few frequencies
// (some a float step apart), of three sources and mixed statuses and powers;
// keys "ID:<i>" unless `key` makes them.
inline void FillRandom(cBCStations& stations, int n, quint32 seed,
                       const std::function<QString(int)>& key = {}) {
    QRandomGenerator random(seed);
    const double frequencies[] = {88.1, 89.3, 98.1, 98.100001, 98.10001, 100.0, 104.9};
    for (int i = 0; i < n; ++i) {
        auto station = std::make_shared<cBCStation>();
        station->setFrequency(frequencies[random.bounded(7)]);
        station->setLatitude(51 + random.bounded(1.0));
        station->setLongitude(-1 + random.bounded(1.5));
        const int sources[] = {sdsBRIFIC, sdsSBS, sdsUserDefined};
        station->setSource(sources[random.bounded(3)]);
        const int statuses[] = {basRecorded, basRecorded, basOnAir, basSuppressed, basPublished};
        station->setAssignmentStatus(statuses[random.bounded(5)]);
        station->setAssignmentID(QStringLiteral("A%1").arg(random.bounded(3)));
        if (random.bounded(4) != 0) station->setERPH(random.bounded(20.0) - 10);
        stations.Add(std::move(station), key ? key(i) : QStringLiteral("ID:%1").arg(i));
    }
}

} // namespace DuplicateFixture
