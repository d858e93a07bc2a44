/*
 * Builds a tab-separated text report of the frequencies used near one highlighted record.
 * SearchPrecoordinated finds that record, writes the report header, asks for a radius and then
 * appends what SearchLines returns. SearchLines walks the collection once, grouping the records
 * within the radius by a frequency key, then sorts the frequencies and the records of each group.
 * The key links both steps: the list of frequencies decides which groups are printed, and the
 * group table supplies their rows.
 */
#include "analysis/mPreCoordinated.h"

#include "analysis/mBandScan.h"
#include "analysis/mSortHelpers.h"
#include "model/IAssignmentList.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mBulkCommand.h"
#include "model/mConvert.h"
#include "platform/IUserInterface.h"

#include <QHash>

#include <cmath>
#include <vector>

namespace mPreCoordinated {

namespace {

const QString kNewLine = QStringLiteral("\r\n");

// True when the collection holds an item under the key with every sRemove
// (any case) taken out; keys compare without regard to case.
bool InCollection(const QHash<QString, QString>* collection, const QString& key, const QString& sRemove) {
    if (!collection) return false;
    QString wanted = key;
    if (!sRemove.isEmpty()) wanted.remove(sRemove, Qt::CaseInsensitive);
    // The lookup folds the key to lower case, so the hash must be filled with lower-case keys, as
    // SearchLines does.
    return collection->contains(wanted.toLower());
}

// A measured value in the report's format; an unset value stays -9999.
QString ReportNumber(double value, const char16_t* pattern) {
    // Unset is tested first, so that the marker is not run through the pattern, which could change
    // its form.
    if (value <= UnsetValue) return QStringLiteral("-9999");
    return mConvert::FormatNumber(value, pattern);
}

} // namespace

QString FrequencyText(double frequency) {
    return QStringLiteral("F:") + mConvert::GeneralNumber(frequency);
}

QString SearchLines(cBCStations& stations, cBCStation& subject, double RadiusKm) {
    QString text = kNewLine + QStringLiteral("Searching for assignments within ") +
                   mConvert::GeneralNumber(RadiusKm) + QStringLiteral(" km of ") +
                   KeyIndexText(subject.Key()) + QStringLiteral(" - ") + subject.SiteName();

    // One pass groups the records within the radius by their frequency key;
    // the same key lists them, so no record is lost to a text round trip.
    QHash<QString, QString> frequencySet;
    // Holds each frequency key once, in order of first appearance; the hashes have no usable order
    // of their own.
    QStringList frequencies;
    QHash<QString, std::vector<QVariantList>> rows;
    for (cBCStation& station : stations) {
        // Metres become whole kilometres, halves rounded up, before the comparison. With a radius
        // of 50, a record at 50400 m counts as 50 and stays, while one at 50500 m counts as 51 and
        // is left out.
        const double km = std::floor(subject.ComputeSeparation(station) / 1000 + 0.5);
        if (km > RadiusKm) continue;
        const QString key = FrequencyText(station.Frequency());
        // The subject alone does not put its frequency on the list, but its row is stored below.
        // It therefore shows up, at 0 km, where another record in range shares its frequency.
        const bool isSubject = station.Key().compare(subject.Key(), Qt::CaseInsensitive) == 0;
        if (!isSubject && !InCollection(&frequencySet, key, QString())) {
            frequencySet.insert(key.toLower(), key);
            frequencies << key;
        }
        // The order of these fields matters: the sort below picks field 4, the separation, and the
        // output reads the fields by number.
        rows[key.toLower()].push_back({KeyIndexText(station.Key()), station.SiteName(), station.Frequency(),
                                       station.TotalERP(), km, station.AntennaHeight(),
                                       station.AssignmentID(), station.StatusToString(-1)});
    }

    text += kNewLine + QStringLiteral("Frequency (MHz)\tIndex\tAssignment Name\tERP (dBkW)\tSeparation (km)\t"
                                      "Antenna height (m)\tAssignment ID\tAssignment Status");
    mSortHelpers::SortCollection(frequencies, QStringLiteral("F:"));
    for (const QString& frequency : std::as_const(frequencies)) {
        std::vector<QVariantList>& table = rows[frequency.toLower()];
        // The sort is stable, so records at the same whole kilometre stay in collection order.
        mSortHelpers::Sort2DArray(table, 4);
        QString line;
        for (const QVariantList& row : table) {
            // Further records of the same frequency continue on the same line, each adding another
            // eight columns.
            if (!line.isEmpty()) line += u'\t';
            line += mConvert::GeneralNumber(row[2].toDouble()) + u'\t' + row[0].toString() + u'\t' +
                    row[1].toString() + u'\t' + ReportNumber(row[3].toDouble(), u"0.0") + u'\t' +
                    mConvert::GeneralNumber(row[4].toDouble()) + u'\t' +
                    ReportNumber(row[5].toDouble(), u"0.0") + u'\t' + row[6].toString() + u'\t' +
                    row[7].toString();
        }
        text += kNewLine + line;
    }
    return text;
}

void SearchPrecoordinated(cBCStations& stations, IAssignmentList& list, const QString& filename) {
    // Without a highlighted record the report pane is left as it is, but the closing status,
    // sorting and pointer calls still run.
    if (cBCStation* subject = mBandScan::HighlightedSubject(stations, list)) {
        list.SetReportText(mBandScan::ReportHeader(filename, QDateTime::currentDateTime()));
        const std::optional<QString> answer =
            UserInterface().InputBox(QStringLiteral("Specify maximum search radius (km)"),
                                     QStringLiteral("Neighbouring assignments"), QStringLiteral("50"));
        // An answer that is not a number ends the command as a cancelled box does.
        if (const std::optional<double> radius = mSortHelpers::ReadRadius(answer.value_or(QString()))) {
            list.SetStatusText(QStringLiteral("Analysing record with Index: ") +
                               KeyIndexText(subject->Key()));
            mBulkCommand::RunBulkCommand(
                list, [&] { list.AppendReportText(SearchLines(stations, *subject, *radius)); });
        }
    }
    // The count is that of the whole collection, not of the records within the radius.
    list.SetStatusText(QStringLiteral("Analysed ") + QString::number(stations.Count()) +
                       QStringLiteral(" records"));
    list.SetSorted(true);
    list.SetWaitPointer(false);
}

} // namespace mPreCoordinated
