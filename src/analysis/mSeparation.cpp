/*
 * Measures straight-line distances between records, either from all records to one reference or
 * from each record to its nearest neighbour. UpdateSeparationDistances stores its results in the
 * records and redraws their rows. NearestSites leaves distances to a spatial index built from
 * Cartesian coordinates and returns a vector in collection order, which NearestSiteReport matches
 * with the records by position to write its lines.
 */
#include "analysis/mSeparation.h"

#include "analysis/cPointIndex.h"
#include "model/IAssignmentList.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mBulkCommand.h"
#include "model/mCoordinates.h"
#include "model/mFile.h"

#include <QLocale>
#include <QMap>

#include <cmath>

namespace mSeparation {

namespace {

using mCoordinates::kEarthRadius;

cPointIndex::Point PointOf(cBCStation& station) {
    // The coordinates must be computed before x, Y and Z are read, and with the same radius for
    // each record, or the distances between points would not be comparable.
    station.ComputeCartesianCoordinates(kEarthRadius);
    return {station.x(), station.Y(), station.Z()};
}

} // namespace

bool UpdateSeparationDistances(IAssignmentList& list, cBCStations& stations) {
    const int current = list.CurrentRow();
    if (current < 0 || list.HighlightedRows().size() != 1) return false;
    mBulkCommand::RunBulkCommand(list, [&] {
        // The record is fetched before any row is redrawn. A redraw can move rows in a sorted
        // list, after which the row number in current may belong to another record.
        cBCStation& reference = list.Station(current);
        // The reference has no distance to itself, so it gets the unset marker, which the list
        // shows as an empty cell.
        reference.setReferenceDistance(UnsetValue);
        list.RefreshLvAssignmentsItem(reference);
        for (cBCStation& station : stations) {
            if (station.Key().compare(reference.Key(), Qt::CaseInsensitive) == 0) continue;
            station.setReferenceDistance(station.ComputeSeparation(reference));
            list.RefreshLvAssignmentsItem(station);
        }
        list.SetStatusText(QStringLiteral("Updated ") + QString::number(stations.Count()) +
                           QStringLiteral(" records"));
    });
    return true;
}

std::vector<Nearest> NearestSites(cBCStations& stations, bool otherSourcesOnly) {
    std::vector<cPointIndex::Point> points;
    std::vector<int> sources;
    points.reserve(std::size_t(stations.Count()));
    sources.reserve(std::size_t(stations.Count()));
    for (cBCStation& station : stations) {
        points.push_back(PointOf(station));
        sources.push_back(station.Source());
    }

    // One index of all records, or one per source.
    QMap<int, std::vector<cPointIndex::Entry>> groups;
    // The entry's id is the 0-based position in the collection. It serves to exclude the record
    // itself, to break ties and to form the result.
    for (std::size_t i = 0; i < points.size(); ++i)
        groups[otherSourcesOnly ? sources[i] : 0].push_back({points[i], int(i)});
    std::vector<std::pair<int, cPointIndex>> indexes;
    for (auto it = groups.begin(); it != groups.end(); ++it)
        indexes.emplace_back(it.key(), cPointIndex(std::move(it.value())));

    std::vector<Nearest> result(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        int best = -1;
        double bestDistance = 0;
        for (const auto& [source, index] : indexes) {
            // Every record in this index shares the source of record i, so the whole index can be
            // passed over.
            if (otherSourcesOnly && source == sources[i]) continue;
            double distance = 0;
            const int found = index.Nearest(
                points[i], [i](int id) { return id != int(i); }, &distance);
            if (found < 0) continue;
            // Equal distances from two indexes go to the lower id, so the result does not depend
            // on the order in which the sources are visited.
            if (best < 0 || distance < bestDistance || (distance == bestDistance && found < best)) {
                best = found;
                bestDistance = distance;
            }
        }
        // Ids count from 0 and positions from 1. A record without a candidate, such as any record
        // when all have one source and another is required, keeps the default -1.
        if (best >= 0) result[i] = {best + 1, bestDistance};
    }
    return result;
}

void NearestSiteReport(IAssignmentList& list, cBCStations& stations, bool otherSourcesOnly,
                       const QString& fileName, const QDateTime& now) {
    mBulkCommand::RunBulkCommand(list, [&] {
        list.SetReportText(QStringLiteral("Analysis of: ") + mFile::GetFileName(fileName) +
                           QStringLiteral(" at: ") + QLocale().toString(now, QLocale::ShortFormat));
        QString body = QStringLiteral("\r\nSource UID\tSource name\tTarget UID\tTarget name\tSeparation (m)");
        const std::vector<Nearest> nearest = NearestSites(stations, otherSourcesOnly);
        // Pointers in collection order give access by index, so that records[i] belongs to
        // nearest[i]; the collection must not change while they are in use.
        std::vector<const cBCStation*> records;
        records.reserve(nearest.size());
        for (const cBCStation& station : stations)
            records.push_back(&station);
        for (std::size_t i = 0; i < nearest.size(); ++i) {
            if (nearest[i].position < 0) continue;
            const cBCStation& source = *records[i];
            // Turns the 1-based position back into an index: position 1 is records[0].
            const cBCStation& target = *records[std::size_t(nearest[i].position - 1)];
            body += QStringLiteral("\r\n") + KeyIndexText(source.Key()) + u'\t' + source.SiteName() + u'\t' +
                    KeyIndexText(target.Key()) + u'\t' + target.SiteName() + u'\t' +
                    QString::number(qint64(std::round(nearest[i].distance)));
        }
        list.AppendReportText(body);
        list.SetStatusText(QStringLiteral("Analysed ") + QString::number(stations.Count()) +
                           QStringLiteral(" records"));
    });
}

} // namespace mSeparation
