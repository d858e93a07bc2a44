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

// A separation in whole kilometres, halves away from zero as the "0" format
// rounds; the format itself only near a half, where its decimal form decides.
QString WholeKm(double metres) {
    const double km = metres / 1000;
    const double fraction = km - std::floor(km);
    if (std::fabs(fraction - 0.5) < 1e-6) return mConvert::FormatNumber(km, u"0");
    return QString::number(std::floor(km + 0.5), 'f', 0);
}

} // namespace

cNeighbourIndex::cNeighbourIndex(const std::vector<cBCStation*>& stations, double RadiusKm)
    : m_RadiusKm(RadiusKm) {
    // A rounded distance within the radius is below radius + 0.5 km; one more
    // half kilometre keeps rounding at the border on the safe side.
    m_CellSize = std::max(1.0, (RadiusKm + 1) * 1000);
    m_Points.reserve(stations.size());
    for (int i = 0; i < int(stations.size()); ++i) {
        cBCStation& station = *stations[std::size_t(i)];
        // The coordinates that ComputeSeparation measures with.
        station.ComputeCartesianCoordinates(kEarthRadius);
        m_Points.push_back({station.x(), station.Y(), station.Z()});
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
    Within(station, found);
    std::sort(found.begin(), found.end());
    return found;
}

void cNeighbourIndex::Within(cBCStation& station, std::vector<std::pair<int, double>>& found) const {
    found.clear();
    if (m_RadiusKm < 0) return;
    station.ComputeCartesianCoordinates(kEarthRadius);
    const double x = station.x();
    const double y = station.Y();
    const double z = station.Z();
    const long long ix = std::llround(std::floor(x / m_CellSize));
    const long long iy = std::llround(std::floor(y / m_CellSize));
    const long long iz = std::llround(std::floor(z / m_CellSize));
    const double outer = (m_RadiusKm + 1) * 1000;
    const double outerSquared = outer * outer;
    for (long long cx = -1; cx <= 1; ++cx)
        for (long long cy = -1; cy <= 1; ++cy)
            for (long long cz = -1; cz <= 1; ++cz) {
                const auto cell = m_Cells.find(CellKey(ix + cx, iy + cy, iz + cz));
                if (cell == m_Cells.end()) continue;
                for (int i : cell->second) {
                    // The chord as ComputeSeparation takes it.
                    const Point& p = m_Points[std::size_t(i)];
                    const double dx = x - p.X;
                    const double dy = y - p.Y;
                    const double dz = z - p.Z;
                    const double squared = dx * dx + dy * dy + dz * dz;
                    // Beyond radius + 1 km no rounding brings it within.
                    if (squared > outerSquared) continue;
                    const double d = std::sqrt(squared);
                    if (RoundedKm(d) <= m_RadiusKm) found.emplace_back(i, d);
                }
            }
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
    std::vector<QString> labels;
    labels.reserve(recorded.size());
    for (const cBCStation* station : recorded)
        labels.push_back(ChannelLabel(*station));
    std::vector<std::pair<int, double>> within;

    int updated = 0;
    QElapsedTimer shown;
    // One row per neighbour: site, channel label, separation.
    struct Row {
        const QString* Site;
        const QString* Label;
        double Separation;
    };
    std::vector<Row> table;
    for (cBCStation& station : stations) {
        if (station.Source() != sdsBRIFIC) {
            if (!shown.isValid() || shown.elapsed() >= 250) {
                list.SetStatusText(QStringLiteral("Analysing record with Index: ") +
                                   KeyIndexText(station.Key()));
                shown.start();
            }
            // The ten nearest, equal distances in collection order.
            index.Within(station, within);
            const auto nearer = [](const std::pair<int, double>& a, const std::pair<int, double>& b) {
                return a.second < b.second || (a.second == b.second && a.first < b.first);
            };
            if (within.size() > std::size_t(kMostNeighbours)) {
                std::nth_element(within.begin(), within.begin() + kMostNeighbours, within.end(), nearer);
                within.resize(std::size_t(kMostNeighbours));
            }
            std::sort(within.begin(), within.end());
            table.clear();
            for (const auto& [position, separation] : within)
                table.push_back({&recorded[std::size_t(position)]->SiteName(), &labels[std::size_t(position)],
                                 separation});
            // Nearest first, equal separations in collection order (as Sort2DArray orders them).
            std::stable_sort(table.begin(), table.end(),
                             [](const Row& a, const Row& b) { return a.Separation < b.Separation; });

            QString sites;
            QString channels;
            QString previousSite;
            const int count = std::min(int(table.size()), kMostNeighbours);
            for (int i = 0; i < count; ++i) {
                const QString& site = *table[std::size_t(i)].Site;
                const QString km = WholeKm(table[std::size_t(i)].Separation);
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
                channels += separator + *table[std::size_t(i)].Label;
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
