#include "analysis/mFrequencyUpdates.h"

#include "model/IAssignmentList.h"
#include "model/IMainServices.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mBulkCommand.h"
#include "model/mChannels.h"

#include <QStringList>

#include <cmath>

namespace mFrequencyUpdates {

namespace {
const QString kUnreachable = QStringLiteral("the ITU effective-height service could not be reached");
const QString kBadReply = QStringLiteral("the ITU effective-height service gave no valid reply");
} // namespace

int UpdateFrequencies(IAssignmentList& list, cBCStations& stations, FrequencyTarget target) {
    int count = 0;
    mBulkCommand::RunBulkCommand(list, [&] {
        for (cBCStation& station : stations) {
            const double bandwidth = station.Bandwidth();
            if (station.Selected() && (bandwidth == 7000 || bandwidth == 8000)) {
                const QString channel = station.GetChannel();
                // The channel table alone: the record keeps its bandwidth.
                const double centre = channel.isEmpty() ? 0 : mChannels::Channel2Frequency(channel);
                if (centre > 0) {
                    station.setFrequency(
                        target == FrequencyTarget::ChannelCentre ? centre : centre - bandwidth / 2000 + 1.25);
                    ++count;
                }
            }
            list.RefreshLvAssignmentsItem(station);
            list.SetStatusText(QStringLiteral("Updating record with Index: ") + station.Key().mid(3));
        }
        list.SetStatusText(QStringLiteral("Updated ") + QString::number(count) + QStringLiteral(" records"));
    });
    return count;
}

int UpdateItuHeights(IAssignmentList& list, cBCStations& stations, const QString& user,
                     const QDateTime& now) {
    int count = 0;
    // The records passed over, one line each: logged, and shown in the
    // report pane when the walk ends.
    QStringList lines;
    const auto log = [&lines](const QString& line) {
        MainServices().AddMessage(false, line);
        lines << line;
    };
    mBulkCommand::RunBulkCommand(list, [&] {
        bool unreached = false;
        int refused = 0;
        for (cBCStation& station : stations) {
            if (!station.Selected()) continue;
            // 0N 0E is the position of a record that was never given one.
            const bool noPosition = (station.Latitude() == 0 && station.Longitude() == 0) ||
                                    !(std::fabs(station.Latitude()) <= 90) ||
                                    !(std::fabs(station.Longitude()) <= 180);
            if (noPosition) {
                log(QStringLiteral("Record with Index: ") + station.Key().mid(3) +
                    QStringLiteral(" has no position; effective heights not requested"));
                continue;
            }
            // The service is asked only for a record with an antenna height.
            if (!(station.AntennaHeight() > 0)) {
                log(QStringLiteral("Record with Index: ") + station.Key().mid(3) +
                    QStringLiteral(" has no antenna height; effective heights not requested"));
                continue;
            }
            bool unreachable = false;
            bool badReply = false;
            if (!station.UpdateItuHeights(&unreachable, &badReply)) {
                // Without the service the other records would only wait in turn.
                if (unreachable) {
                    unreached = true;
                    break;
                }
                if (badReply) {
                    ++refused;
                    log(QStringLiteral("Record with Index: ") + station.Key().mid(3) +
                        QStringLiteral(" left unchanged: ") + kBadReply);
                }
                continue;
            }
            station.setLastModifiedDate(now);
            station.setLastModifiedBy(user);
            ++count;
        }
        QString text = QString::number(count) + QStringLiteral(" records updated");
        if (refused > 0)
            text += QStringLiteral("; ") + QString::number(refused) + QStringLiteral(" left unchanged: ") +
                    kBadReply;
        if (unreached) text += QStringLiteral("; ") + kUnreachable;
        if (!lines.isEmpty()) list.SetReportText(lines.join(QStringLiteral("\r\n")));
        list.SetStatusText(text);
    });
    return count;
}

} // namespace mFrequencyUpdates
