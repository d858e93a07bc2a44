#pragma once

// Seeded lists shaped like real planning lists: sites clustered around towns
// over Europe, FM, T-DAB and UHF services on them, and one to four copies of
// each service from six sources (the copies a few tens of metres apart, their
// assignment IDs differing in case or blanks, now and then empty). Records
// come grouped by source, as imports add them.

#include "model/cBCStation.h"
#include "model/cBCStations.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace GeneratedStations {

enum class Density {
    Growing, // a fixed number of towns: sites get denser as the list grows
    Constant // towns in proportion to the list: the same density at any size
};

inline constexpr std::array<int, 6> kSources = {sdsBRIFIC,          sdsSBS,      sdsUserDefined,
                                                sdsTechRegLicensed, sdsStatList, sdsENotice};

struct Town {
    double Latitude, Longitude;
};

// About `records` records (exactly that many) from the seed.
inline std::unique_ptr<cBCStations> Generate(int records, unsigned seed, Density density = Density::Growing) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto below = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };

    const int towns = density == Density::Growing ? 400 : std::max(4, records / 250);
    std::vector<Town> townList;
    for (int i = 0; i < towns; ++i)
        townList.push_back({36 + 24 * unit(random), -10 + 40 * unit(random)});
    std::normal_distribution<double> spread(0, 0.12); // about 13 km

    // The copies, per source, before they are added.
    struct Copy {
        int Source;
        QString SiteName;
        double Latitude, Longitude, Altitude;
        int Height;
        double Frequency, ERP;
        int Number;    // of the assignment ID
        int IdVariant; // 0 empty, 1 lower case, 2 trailing blank, else as made
    };
    std::array<std::vector<Copy>, kSources.size()> bySource;
    int made = 0;
    int site = 0;
    while (made < records) {
        const Town& town = townList[std::size_t(below(towns))];
        const double latitude = town.Latitude + spread(random);
        const double longitude = town.Longitude + spread(random) / std::cos(town.Latitude * M_PI / 180);
        const double altitude = 50 + 800 * unit(random);
        const QString siteName = QStringLiteral("SITE %1").arg(site++);
        const int services = 1 + below(3);
        for (int service = 0; service < services && made < records; ++service) {
            double frequency;
            const int kind = below(10);
            if (kind < 6) { // FM
                frequency = 87.6 + 0.1 * below(205);
            } else if (kind < 8) { // T-DAB block
                frequency = 174.928 + 1.712 * below(32);
            } else { // UHF channel 21-60
                frequency = 474 + 8 * below(40);
            }
            const int number = made; // the copies share their service's ID
            const double erp = 30 * unit(random) - 10;
            const int height = 20 + below(280);
            // Distinct sources for the copies.
            std::array<int, kSources.size()> order = {0, 1, 2, 3, 4, 5};
            std::shuffle(order.begin(), order.end(), random);
            const int copies = 1 + below(4);
            for (int copy = 0; copy < copies && made < records; ++copy, ++made) {
                Copy c;
                c.Source = kSources[std::size_t(order[std::size_t(copy)])];
                c.SiteName = copy % 2 ? siteName.toLower() : siteName;
                c.Latitude = latitude + (unit(random) - 0.5) * 0.0005;
                c.Longitude = longitude + (unit(random) - 0.5) * 0.0008;
                c.Altitude = altitude;
                c.Height = height;
                c.Frequency = frequency;
                c.ERP = erp;
                c.Number = number;
                c.IdVariant = below(8);
                bySource[std::size_t(order[std::size_t(copy)])].push_back(std::move(c));
            }
        }
    }

    // The records are made in collection order, as a file load or an import
    // lays them out in memory.
    auto stations = std::make_unique<cBCStations>();
    int index = 0;
    for (const auto& group : bySource)
        for (const Copy& c : group) {
            auto station = std::make_shared<cBCStation>();
            station->setSource(c.Source);
            station->setSiteName(c.SiteName);
            station->setLatitude(c.Latitude);
            station->setLongitude(c.Longitude);
            station->setSiteAltitude(c.Altitude);
            station->setAntennaHeight(c.Height);
            station->setFrequency(c.Frequency);
            station->setERPH(c.ERP);
            station->setPolarisation(bcpHorizontal);
            station->setAssignmentStatus(c.Source == sdsBRIFIC ? basRecorded : basOnAir);
            const QString id = QStringLiteral("ADM%1").arg(c.Number, 6, 10, QLatin1Char('0'));
            station->setAssignmentID(c.IdVariant == 0   ? QString()
                                     : c.IdVariant == 1 ? id.toLower()
                                     : c.IdVariant == 2 ? id + QLatin1Char(' ')
                                                        : id);
            stations->Add(std::move(station), QStringLiteral("ID:%1").arg(index++));
        }
    return stations;
}

} // namespace GeneratedStations
