#include "analysis/mNeighbours.h"

#include "analysis/mSortHelpers.h"
#include "model/IAssignmentList.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mBulkCommand.h"
#include "model/mConvert.h"
#include "model/mCoordinates.h"
#include "platform/IUserInterface.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace mNeighbours {

namespace {

using mCoordinates::kEarthRadius;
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

// Appends the separation in whole kilometres, as WholeKm writes it.
void AppendWholeKm(QString& out, double metres) {
    const double km = metres / 1000;
    const double fraction = km - std::floor(km);
    const double whole = std::floor(km + 0.5);
    if (std::fabs(fraction - 0.5) < 1e-6 || !(whole >= 0 && whole < 1e15)) {
        out += WholeKm(metres);
        return;
    }
    char digits[24];
    int n = 0;
    for (long long v = (long long)whole; n == 0 || v > 0; v /= 10)
        digits[n++] = char('0' + v % 10);
    while (n > 0)
        out += QLatin1Char(digits[--n]);
}

// A site name with every character case-folded, as the case-blind compare
// folds them one by one (a lone surrogate stays as it is).
QString FoldedName(const QString& name) {
    QString folded;
    folded.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            const char32_t u = QChar::toCaseFolded(QChar::surrogateToUcs4(c, name[i + 1]));
            folded += QStringView(QChar::fromUcs4(u));
            ++i;
        } else {
            folded += c.toCaseFolded();
        }
    }
    return folded;
}

} // namespace

cNeighbourIndex::cNeighbourIndex(const std::vector<cBCStation*>& stations, double RadiusKm)
    : m_RadiusKm(RadiusKm) {
    // A rounded distance within the radius is below radius + 0.5 km; one more
    // half kilometre keeps rounding at the border on the safe side.
    m_CellSize = std::max(1.0, (RadiusKm + 1) * 1000);
    std::vector<std::pair<long long, int>> order;
    order.reserve(stations.size());
    for (int i = 0; i < int(stations.size()); ++i)
        order.emplace_back(Cell(*stations[std::size_t(i)]), i);
    std::sort(order.begin(), order.end());
    m_Points.reserve(stations.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        // The coordinates that ComputeSeparation measures with (brought up to date by Cell).
        const cBCStation& station = *stations[std::size_t(order[k].second)];
        m_Points.push_back({station.x(), station.Y(), station.Z(), order[k].second});
        if (k == 0 || order[k].first != order[k - 1].first) m_Cells[order[k].first] = {int(k), int(k)};
        m_Cells[order[k].first].End = int(k) + 1;
    }
}

long long cNeighbourIndex::CellKey(long long ix, long long iy, long long iz) {
    // Cells are at least 1 km wide, so each index fits in 20 bits.
    constexpr long long offset = 1 << 19;
    return ((ix + offset) << 40) | ((iy + offset) << 20) | (iz + offset);
}

long long cNeighbourIndex::Cell(cBCStation& station) const {
    station.ComputeCartesianCoordinates(kEarthRadius);
    return CellKey(std::llround(std::floor(station.x() / m_CellSize)),
                   std::llround(std::floor(station.Y() / m_CellSize)),
                   std::llround(std::floor(station.Z() / m_CellSize)));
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
                for (int k = cell->second.Begin; k < cell->second.End; ++k) {
                    // The chord as ComputeSeparation takes it.
                    const Point& p = m_Points[std::size_t(k)];
                    const double dx = x - p.X;
                    const double dy = y - p.Y;
                    const double dz = z - p.Z;
                    const double squared = dx * dx + dy * dy + dz * dz;
                    // Beyond radius + 1 km no rounding brings it within.
                    if (squared > outerSquared) continue;
                    const double d = std::sqrt(squared);
                    if (RoundedKm(d) <= m_RadiusKm) found.emplace_back(p.Position, d);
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
    std::vector<cBCStation*> summarised;
    for (cBCStation& station : stations) {
        if (station.Source() != sdsBRIFIC)
            summarised.push_back(&station);
        else if (station.AssignmentStatus() == basRecorded)
            recorded.push_back(&station);
    }
    const cNeighbourIndex index(recorded, RadiusKm);
    // Per neighbour, once: its channel label and its site name's group (names
    // equal without regard to case share one).
    std::vector<QString> labels;
    std::vector<int> siteGroups;
    labels.reserve(recorded.size());
    siteGroups.reserve(recorded.size());
    {
        QHash<QString, int> groups;
        for (const cBCStation* station : recorded) {
            labels.push_back(ChannelLabel(*station));
            const QString folded = FoldedName(station->SiteName());
            auto group = groups.constFind(folded);
            if (group == groups.constEnd()) group = groups.insert(folded, int(groups.size()));
            siteGroups.push_back(*group);
        }
    }

    // Records in the order of their cells, each writing its own summary.
    std::vector<std::pair<long long, int>> order;
    order.reserve(summarised.size());
    for (int i = 0; i < int(summarised.size()); ++i)
        order.emplace_back(index.Cell(*summarised[std::size_t(i)]), i);
    std::sort(order.begin(), order.end());

    QElapsedTimer shown;
    std::vector<std::pair<int, double>> within;
    QString sites;
    QString channels;
    for (const auto& [cell, i] : order) {
        cBCStation& station = *summarised[std::size_t(i)];
        if (!shown.isValid() || shown.elapsed() >= 250) {
            list.SetStatusText(QStringLiteral("Analysing record with Index: ") +
                               KeyIndexText(station.Key()));
            shown.start();
        }
        // The ten nearest, nearest first, equal distances in collection order
        // (as Sort2DArray's stable sort leaves them).
        index.Within(station, within);
        const auto nearer = [](const std::pair<int, double>& a, const std::pair<int, double>& b) {
            return a.second < b.second || (a.second == b.second && a.first < b.first);
        };
        if (within.size() > std::size_t(kMostNeighbours)) {
            std::nth_element(within.begin(), within.begin() + kMostNeighbours, within.end(), nearer);
            within.resize(std::size_t(kMostNeighbours));
        }
        std::sort(within.begin(), within.end(), nearer);

        sites.resize(0);
        channels.resize(0);
        int previousGroup = -1;
        for (std::size_t k = 0; k < within.size(); ++k) {
            const auto& [position, separation] = within[k];
            const int group = siteGroups[std::size_t(position)];
            // Every entry writes its separator, so labels stay in step with their sites.
            if (k == 0 || group != previousGroup) {
                if (k > 0) {
                    sites += u'/';
                    channels += u'/';
                }
                sites += recorded[std::size_t(position)]->SiteName();
                sites += u'@';
                AppendWholeKm(sites, separation);
                sites += QLatin1StringView("km");
                previousGroup = group;
            } else {
                channels += u';';
            }
            channels += labels[std::size_t(position)];
        }
        // The summary in one allocation.
        QString summary;
        summary.reserve(sites.size() + 1 + channels.size());
        summary += sites;
        summary += u'\\';
        summary += channels;
        station.setAuxiliaryString(summary);
    }
    for (cBCStation& station : stations)
        list.RefreshLvAssignmentsItem(station);
    return int(summarised.size());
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
