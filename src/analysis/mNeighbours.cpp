#include "analysis/mNeighbours.h"

#include "analysis/mSortHelpers.h"
#include "model/IAssignmentList.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mBulkCommand.h"
#include "model/mConvert.h"
#include "platform/IUserInterface.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace mNeighbours {

namespace {

constexpr double kEarthRadius = 6371000;
constexpr int kMostNeighbours = 10;

// Whole kilometres as the reports compare them.
double RoundedKm(double metres) {
    return std::floor(metres / 1000 + 0.5);
}

} // namespace

cNeighbourIndex::cNeighbourIndex(const std::vector<cBCStation*>& stations, double RadiusKm)
    : m_Stations(stations), m_RadiusKm(RadiusKm) {
    // A rounded distance within the radius is below radius + 0.5 km; one more
    // half kilometre keeps rounding at the border on the safe side.
    m_CellSize = std::max(1.0, (RadiusKm + 1) * 1000);
    for (int i = 0; i < int(m_Stations.size()); ++i) {
        cBCStation& station = *m_Stations[std::size_t(i)];
        station.ComputeCartesianCoordinates(kEarthRadius);
        m_Cells[CellKey(std::llround(std::floor(station.x() / m_CellSize)),
                        std::llround(std::floor(station.Y() / m_CellSize)),
                        std::llround(std::floor(station.Z() / m_CellSize)))]
            .push_back(i);
    }
}

long long cNeighbourIndex::CellKey(long long ix, long long iy, long long iz) {
    // Cells are at least 1 km wide, so each index fits in 20 bits.
    constexpr long long offset = 1 << 19;
    return ((ix + offset) << 40) | ((iy + offset) << 20) | (iz + offset);
}

std::vector<std::pair<int, double>> cNeighbourIndex::Within(cBCStation& station) const {
    std::vector<std::pair<int, double>> found;
    if (m_RadiusKm < 0) return found;
    station.ComputeCartesianCoordinates(kEarthRadius);
    const long long ix = std::llround(std::floor(station.x() / m_CellSize));
    const long long iy = std::llround(std::floor(station.Y() / m_CellSize));
    const long long iz = std::llround(std::floor(station.Z() / m_CellSize));
    std::vector<int> candidates;
    for (long long dx = -1; dx <= 1; ++dx)
        for (long long dy = -1; dy <= 1; ++dy)
            for (long long dz = -1; dz <= 1; ++dz) {
                const auto cell = m_Cells.find(CellKey(ix + dx, iy + dy, iz + dz));
                if (cell != m_Cells.end())
                    candidates.insert(candidates.end(), cell->second.begin(), cell->second.end());
            }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    for (int i : candidates) {
        const double d = station.ComputeSeparation(*m_Stations[std::size_t(i)]);
        if (RoundedKm(d) <= m_RadiusKm) found.emplace_back(i, d);
    }
    return found;
}

QString ChannelLabel(const cBCStation& station) {
    static const QRegularExpression eChannel(QStringLiteral("^[Ee]\\d+$"));
    const QString channel = station.GetChannel();
    if (channel.isEmpty()) return mConvert::GeneralNumber(station.Frequency());
    return eChannel.match(channel).hasMatch() ? channel.mid(1) : channel;
}

int UpdateNeighbourAuxiliary(cBCStations& stations, IAssignmentList& list, double RadiusKm) {
    std::vector<cBCStation*> recorded;
    for (cBCStation& station : stations)
        if (station.Source() == sdsBRIFIC && station.AssignmentStatus() == basRecorded)
            recorded.push_back(&station);
    const cNeighbourIndex index(recorded, RadiusKm);

    int updated = 0;
    QElapsedTimer shown;
    std::vector<QVariantList> table;
    for (cBCStation& station : stations) {
        if (station.Source() != sdsBRIFIC) {
            if (!shown.isValid() || shown.elapsed() >= 250) {
                list.SetStatusText(QStringLiteral("Analysing record with Index: ") +
                                   QString::number(station.GetIDFromKey()));
                shown.start();
            }
            table.clear();
            for (const auto& [position, separation] : index.Within(station)) {
                const cBCStation& neighbour = *recorded[std::size_t(position)];
                table.push_back({neighbour.SiteName(), ChannelLabel(neighbour), separation});
            }
            mSortHelpers::Sort2DArray(table, 2);

            QString sites;
            QString channels;
            QString previousSite;
            const int count = std::min(int(table.size()), kMostNeighbours);
            for (int i = 0; i < count; ++i) {
                const QString site = table[std::size_t(i)][0].toString();
                const QString km = mConvert::FormatNumber(table[std::size_t(i)][2].toDouble() / 1000, u"0");
                QString separator;
                if (i == 0) {
                    sites = site + u'@' + km + QStringLiteral("km");
                    previousSite = site;
                } else if (site.compare(previousSite, Qt::CaseInsensitive) == 0) {
                    separator = QStringLiteral(";");
                } else {
                    sites += u'/' + site + u'@' + km + QStringLiteral("km");
                    previousSite = site;
                    separator = QStringLiteral("/");
                }
                // Every entry writes its separator, so labels stay in step with their sites.
                channels += separator + table[std::size_t(i)][1].toString();
            }
            station.setAuxiliaryString(sites + u'\\' + channels);
            ++updated;
        }
        list.RefreshLvAssignmentsItem(station);
    }
    return updated;
}

void ComputeNeighbourAuxiliary(cBCStations& stations, IAssignmentList& list) {
    const std::optional<QString> answer =
        UserInterface().InputBox(QStringLiteral("Specify maximum search radius (km)"),
                                 QStringLiteral("Neighbouring assignments"), QStringLiteral("50"));
    if (!answer || answer->isEmpty()) return;
    const std::optional<double> radius = mSortHelpers::ReadRadius(*answer);
    if (!radius) return;
    int updated = 0;
    if (mBulkCommand::RunBulkCommand(list,
                                     [&] { updated = UpdateNeighbourAuxiliary(stations, list, *radius); }))
        list.SetStatusText(QStringLiteral("Updated ") + QString::number(updated) +
                           QStringLiteral(" records"));
}

} // namespace mNeighbours
