/*
 * Scans the FM band in 0.1 MHz steps around one highlighted station and reports which frequencies
 * are free of nearby users. BandScanReport finds the subject, asks for three exclusion radii and
 * appends the text that ScanLines builds. ScanLines measures the other stations once, then at each
 * step keeps the nearest on the same, first adjacent and second adjacent channel, and judges the
 * step from those three.
 */
#include "analysis/mBandScan.h"

#include "analysis/mSortHelpers.h"
#include "model/IAssignmentList.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mBulkCommand.h"
#include "model/mConvert.h"
#include "model/mFile.h"
#include "platform/IUserInterface.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace mBandScan {

namespace {

const QString kNewLine = QStringLiteral("\r\n");
// A station must be nearer than this to be listed, unless a larger radius widens the limit.
constexpr double kHorizonKm = 1000;

struct Slot {
    double Distance = kHorizonKm;
    const cBCStation* Station = nullptr;
};

} // namespace

// Gives nullptr unless exactly one row is highlighted and its key is in the collection, so callers
// must test the result.
cBCStation* HighlightedSubject(const cBCStations& stations, const IAssignmentList& list) {
    const std::vector<int> rows = list.HighlightedRows();
    if (rows.size() != 1) return nullptr;
    const QString key = list.Key(rows.front());
    return stations.InCollection(key) ? &stations.Item(key) : nullptr;
}

QString ReportHeader(const QString& filename, const QDateTime& when) {
    return QStringLiteral("Analysis of: ") + mFile::GetFileName(filename) + QStringLiteral(" at: ") +
           QLocale().toString(when, QLocale::ShortFormat);
}

QString ScanLines(cBCStations& stations, cBCStation& subject, const Radii& radii) {
    struct Other {
        double Frequency;
        double Km;
        const cBCStation* Station;
    };
    // Separations do not depend on the scan frequency, so they are worked out once here instead of
    // at each step.
    std::vector<Other> others;
    others.reserve(std::size_t(stations.Count()));
    for (cBCStation& station : stations) {
        // Without this the subject would count as a station at 0 km and could block its own
        // frequency.
        if (station.Key().compare(subject.Key(), Qt::CaseInsensitive) == 0) continue;
        // Rounding to whole kilometres comes before the comparisons: 299.6 km becomes 300 and so
        // does not fall inside a radius of 300.
        const double km = std::floor(subject.ComputeSeparation(station) / 1000 + 0.5);
        others.push_back({station.Frequency(), km, &station});
    }

    // The index c means the same channel class in radius, limit and nearest: 0 for co-channel, 1
    // and 2 for the adjacent ones.
    const std::array<double, 3> radius = {radii.CoChannel, radii.FirstAdjacent, radii.SecondAdjacent};
    std::array<double, 3> limit{};
    // A radius of 1200 lifts the limit to 1200, so a station at 1100 km is still found and can
    // block. A radius of 300 leaves it at 1000.
    for (std::size_t c = 0; c < 3; ++c)
        limit[c] = std::max(kHorizonKm, radius[c]);

    QString text =
        kNewLine + QStringLiteral("Frequency (MHz)\tStatus\tco-ch ID\tco-ch Name\tSeparation (km)\t"
                                  "1st ad-ch ID\t1st ad-ch Name\tSeparation (km)\t"
                                  "2nd ad-ch ID\t2nd ad-ch Name\tSeparation (km)");
    // The scan frequency accumulates its steps, as the class borders rely on.
    for (double frequency = 87.6; frequency <= 107.9; frequency += 0.1) {
        std::array<Slot, 3> nearest;
        for (std::size_t c = 0; c < 3; ++c)
            nearest[c].Distance = limit[c];
        for (const Other& other : others) {
            const double difference = std::fabs(frequency - other.Frequency);
            // The borders lie halfway between steps, so the small error of the accumulated
            // frequency does not change the class. A station on 98.1 seen from 98.0 differs by
            // about 0.1 and is first adjacent; class 3 is ignored.
            const std::size_t c = difference < 0.05 ? 0 : difference < 0.15 ? 1 : difference < 0.25 ? 2 : 3;
            // The strict comparison keeps the earlier station of two at equal distance, and leaves
            // out one exactly at the limit.
            if (c < 3 && other.Km < nearest[c].Distance) nearest[c] = {other.Km, other.Station};
        }

        text += kNewLine + mConvert::FormatNumber(frequency, u"0.0") + u'\t';
        // No station lies within the limit in any class, so the line ends after its status.
        if (!nearest[0].Station && !nearest[1].Station && !nearest[2].Station) {
            text += QStringLiteral("Cleared");
            continue;
        }
        // One class is enough to block. At 250 km a co-channel station blocks under a radius of
        // 300, while a first adjacent one under a radius of 200 only makes the step partial.
        bool blocked = false;
        for (std::size_t c = 0; c < 3; ++c)
            blocked = blocked || (nearest[c].Station && nearest[c].Distance < radius[c]);
        text += blocked ? QStringLiteral("Blocked") : QStringLiteral("Partial");
        for (const Slot& slot : nearest) {
            text += u'\t';
            if (slot.Station)
                text += KeyIndexText(slot.Station->Key()) + u'\t' + slot.Station->SiteName() + u'\t' +
                        mConvert::GeneralNumber(slot.Distance);
            else
                text += QStringLiteral("\t");
        }
    }
    return text;
}

void BandScanReport(cBCStations& stations, IAssignmentList& list, const QString& filename) {
    if (cBCStation* subject = HighlightedSubject(stations, list)) {
        // The header is set before the boxes appear, so it is there even when the answers end the
        // command.
        list.SetReportText(ReportHeader(filename, QDateTime::currentDateTime()));
        const QString title = QStringLiteral("Band scan");
        IUserInterface& ui = UserInterface();
        // A braced list is evaluated left to right, so the boxes appear in this order, and all
        // three appear even if the first is cancelled. A cancelled box yields an empty string.
        const QString answers[3] = {
            ui.InputBox(QStringLiteral("Specify co-channel exclusion radius (km)"), title,
                        QStringLiteral("300"))
                .value_or(QString()),
            ui.InputBox(QStringLiteral("Specify 1st adjacent channel exclusion radius (km)"), title,
                        QStringLiteral("200"))
                .value_or(QString()),
            ui.InputBox(QStringLiteral("Specify 2nd adjacent channel exclusion radius (km)"), title,
                        QStringLiteral("100"))
                .value_or(QString())};
        // An answer that is not a number (an empty one included) ends the
        // command as a cancelled box does.
        std::optional<double> read[3];
        for (int i = 0; i < 3; ++i)
            read[i] = mSortHelpers::ReadRadius(answers[i]);
        if (read[0] && read[1] && read[2]) {
            const Radii radii{*read[0], *read[1], *read[2]};
            const QString index = KeyIndexText(subject->Key());
            // The radii are echoed as the user typed them, not as the parsed numbers.
            list.AppendReportText(kNewLine + QStringLiteral("Band scan to find new frequencies for ") +
                                  index + QStringLiteral(" - ") + subject->SiteName() + kNewLine +
                                  QStringLiteral("Co-channel / 1st / 2nd adjacent coordination distance: ") +
                                  answers[0] + QStringLiteral(" / ") + answers[1] + QStringLiteral(" / ") +
                                  answers[2]);
            list.SetStatusText(QStringLiteral("Analysing record with Index: ") + index);
            mBulkCommand::RunBulkCommand(list, [&] {
                // The header line is part of the scan's text.
                list.AppendReportText(ScanLines(stations, *subject, radii));
            });
        }
    }
    // These closing steps also run when there is no subject or an answer could not be read.
    list.SetStatusText(QStringLiteral("Analysed ") + QString::number(stations.Count()) +
                       QStringLiteral(" records"));
    list.SetSorted(true);
    list.SetWaitPointer(false);
}

} // namespace mBandScan
