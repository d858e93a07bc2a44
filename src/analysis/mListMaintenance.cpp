#include "analysis/mListMaintenance.h"

#include "model/IAssignmentList.h"
#include "model/IMainServices.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mBulkCommand.h"
#include "model/mConvert.h"
#include "model/mGlobals.h"
#include "model/mString.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <cmath>
#include <memory>
#include <vector>

namespace mListMaintenance {

namespace {

QString RecordsText(const char* verb, int count) {
    return QLatin1String(verb) + u' ' + QString::number(count) + QStringLiteral(" record(s)");
}

std::vector<int> AllRows(const IAssignmentList& list) {
    std::vector<int> rows(std::size_t(list.RowCount()));
    for (int row = 0; row < list.RowCount(); ++row)
        rows[std::size_t(row)] = row;
    return rows;
}

// The index named by a plan-master field ("12" or "-12"), and whether the
// "-" was there; false when the field holds no index.
bool PlanMasterIndex(const QString& field, qint32& index, bool& exceeds) {
    QString text = field.trimmed();
    exceeds = text.startsWith(u'-');
    if (exceeds) text.remove(0, 1);
    bool ok = false;
    index = text.toInt(&ok);
    return ok;
}

void ClearPlanMaster(cBCStation& station) {
    station.setFrequencyPlanMasterRecord(QString());
    station.setFrequencyPlanMasterCompatibility(QString());
}

} // namespace

int HideRecords(IAssignmentList& list, HideMode mode) {
    int count = 0;
    mBulkCommand::RunBulkCommand(list, [&] {
        MainServices().DoEvents();
        std::vector<int> rows;
        for (int row = list.RowCount() - 1; row >= 0; --row) {
            const bool hasDuplicates = list.Station(row).DuplicateReferences().Count() > 0;
            const bool qualifies = mode == HideMode::Unchecked        ? !list.Checked(row)
                                   : mode == HideMode::WithDuplicates ? hasDuplicates
                                                                      : !hasDuplicates;
            if (!qualifies) continue;
            list.Station(row).setHidden(true);
            rows.push_back(row);
        }
        list.RemoveRows(rows);
        count = int(rows.size());
        list.SetStatusText(RecordsText("Hidden", count));
    });
    return count;
}

int RevealRecords(IAssignmentList& list, cBCStations& stations) {
    int count = 0;
    mBulkCommand::RunBulkCommand(list, [&] {
        MainServices().DoEvents();
        list.RemoveRows(AllRows(list));
        for (int position = 1; position <= stations.Count(); ++position) {
            const cBCStations::Pointer& station = stations.ItemPointer(position);
            if (station->Hidden()) ++count;
            station->setHidden(false);
            list.AddRow(station);
            list.RefreshLvAssignmentsItem(*station);
        }
        list.SetStatusText(RecordsText("Revealed", count));
    });
    return count;
}

int DeleteRecords(IAssignmentList& list, cBCStations& stations, DeleteMode mode) {
    int count = 0;
    mBulkCommand::RunBulkCommand(list, [&] {
        MainServices().DoEvents();
        std::vector<int> rows;
        QStringList keys;
        QSet<qint32> deleted;
        for (int row = list.RowCount() - 1; row >= 0; --row) {
            const cBCStation& station = list.Station(row);
            if (mode == DeleteMode::Marked ? !station.Delete() : list.Checked(row)) continue;
            rows.push_back(row);
            keys << station.Key();
            // A key without a number is named by no reference.
            if (const std::optional<qint32> number = KeyIndexNumber(station.Key())) deleted.insert(*number);
        }
        list.RemoveRows(rows);
        for (const QString& key : keys)
            stations.Remove(key);
        count = int(rows.size());
        // A number still carried by a record keyed "ID:n" names that record.
        for (auto it = deleted.begin(); it != deleted.end();)
            it = stations.InCollection(QStringLiteral("ID:") + QString::number(*it)) ? deleted.erase(it)
                                                                                     : ++it;

        // No reference may outlive its record: the index could later name another.
        if (!deleted.isEmpty()) {
            for (cBCStation& record : stations) {
                cBCStation* station = &record;
                cDuplicateItem& duplicates = station->DuplicateReferences();
                std::vector<qint32> kept;
                for (int i = 0; i < duplicates.Count(); ++i) {
                    const qint32 id = duplicates.GetItem(i).toInt();
                    if (!deleted.contains(id)) kept.push_back(id);
                }
                const bool changed = int(kept.size()) != duplicates.Count();
                if (changed) {
                    duplicates.Clear();
                    for (qint32 id : kept)
                        duplicates.AddID(id);
                }
                qint32 index = 0;
                bool exceeds = false;
                const bool planGone = PlanMasterIndex(station->FrequencyPlanMasterRecord(), index, exceeds) &&
                                      deleted.contains(index);
                if (planGone) ClearPlanMaster(*station);
                if (changed || planGone) list.RefreshLvAssignmentsItem(*station);
            }
        }
        list.SetStatusText(RecordsText("Deleted", count));
    });
    return count;
}

bool MatchesPattern(const QString& name, const QString& pattern) {
    QString expression;
    expression.reserve(pattern.size() * 2 + 8);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'?') {
            expression += u'.';
        } else if (c == u'*') {
            expression += QStringLiteral(".*");
        } else if (c == u'#') {
            expression += QStringLiteral("[0-9]");
        } else if (c == u'[') {
            const qsizetype close = pattern.indexOf(u']', i + 1);
            if (close < 0) return false; // an unclosed list matches nothing
            QString inside = pattern.mid(i + 1, close - i - 1);
            const bool negate = inside.startsWith(u'!');
            if (negate) inside.remove(0, 1);
            if (inside.isEmpty()) {
                // "[]" stands for no character, "[!]" for any one.
                if (negate) expression += u'.';
            } else {
                expression += negate ? QStringLiteral("[^") : QStringLiteral("[");
                for (qsizetype k = 0; k < inside.size(); ++k) {
                    const QChar m = inside.at(k);
                    if (m == u'-' && k > 0 && k + 1 < inside.size())
                        expression += u'-';
                    else
                        expression += QRegularExpression::escape(QString(m));
                }
                expression += u']';
            }
            i = close;
        } else {
            expression += QRegularExpression::escape(QString(c));
        }
    }
    const QRegularExpression re(QRegularExpression::anchoredPattern(expression),
                                QRegularExpression::CaseInsensitiveOption |
                                    QRegularExpression::DotMatchesEverythingOption);
    return re.isValid() && re.match(name).hasMatch();
}

int FindBySiteName(IAssignmentList& list, const QString& pattern) {
    list.SetAllHighlighted(false);
    int count = 0;
    int first = -1;
    for (int row = 0; row < list.RowCount(); ++row) {
        if (!MatchesPattern(list.Station(row).SiteName().trimmed(), pattern)) continue;
        list.SetHighlighted(row, true);
        if (first < 0) first = row;
        ++count;
    }
    if (first >= 0) list.EnsureVisible(first);
    list.SetStatusText(RecordsText("Found", count));
    return count;
}

int FindByIndex(IAssignmentList& list, const QString& indexText) {
    list.SetAllHighlighted(false);
    const int row = list.RowOfKey(QStringLiteral("ID:") + indexText);
    if (row >= 0) {
        list.SetHighlighted(row, true);
        list.EnsureVisible(row);
    }
    const int count = row >= 0 ? 1 : 0;
    list.SetStatusText(RecordsText("Found", count));
    return count;
}

int Reindex(IAssignmentList& list, cBCStations& stations) {
    int count = 0;
    mBulkCommand::RunBulkCommand(list, [&] {
        // The new order: the rows as shown, then every record without a row.
        std::vector<cBCStations::Pointer> order;
        order.reserve(std::size_t(stations.Count()));
        QSet<const cBCStation*> placed;
        for (int row = 0; row < list.RowCount(); ++row) {
            const cBCStations::Pointer& station = stations.ItemPointer(list.Key(row));
            order.push_back(station);
            placed.insert(station.get());
        }
        for (int position = 1; position <= stations.Count(); ++position)
            if (!placed.contains(stations.ItemPointer(position).get()))
                order.push_back(stations.ItemPointer(position));

        // A reference n names the record keyed "ID:n", else the first whose
        // key carries n; keys without a number are named by none.
        QHash<QString, qint32> byKey;
        QHash<qint32, qint32> byNumber;
        for (std::size_t i = 0; i < order.size(); ++i) {
            const QString& key = order[i]->Key();
            byKey.insert(key.toLower(), qint32(i + 1));
            if (const std::optional<qint32> number = KeyIndexNumber(key);
                number && !byNumber.contains(*number))
                byNumber.insert(*number, qint32(i + 1));
        }
        const auto newIndex = [&](qint32 reference) -> std::optional<qint32> {
            if (const auto it = byKey.constFind(QStringLiteral("id:") + QString::number(reference));
                it != byKey.cend())
                return *it;
            if (const auto it = byNumber.constFind(reference); it != byNumber.cend()) return *it;
            return std::nullopt;
        };

        list.RemoveRows(AllRows(list));
        stations.Clear();
        g_NextIndex = 0;
        for (std::size_t i = 0; i < order.size(); ++i) {
            const cBCStations::Pointer& station = order[i];
            station->DuplicateReferences().Clear();
            qint32 index = 0;
            bool exceeds = false;
            if (PlanMasterIndex(station->FrequencyPlanMasterRecord(), index, exceeds)) {
                const std::optional<qint32> found = newIndex(index);
                if (!found)
                    ClearPlanMaster(*station);
                else
                    station->setFrequencyPlanMasterRecord((exceeds ? QStringLiteral("-") : QString()) +
                                                          QString::number(*found));
            }
            stations.Add(station, QStringLiteral("ID:") + QString::number(i + 1));
            if (!station->Hidden()) list.AddRow(station);
        }
        g_NextIndex = std::max<qint32>(g_NextIndex, qint32(order.size()) + 1);
        count = stations.Count();
        list.SetStatusText(QStringLiteral("Updated ") + QString::number(count) + QStringLiteral(" records"));
    });
    return count;
}

int UuidCount(const QString& answer) {
    const double count = mConvert::RoundHalfEven(mConvert::LeadingNumber(answer));
    if (!(count >= 1)) return 0;
    return count > kMaxUuidCount ? kMaxUuidCount : int(count);
}

QString UuidList(int count) {
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << mString::NewUUIDString(QString());
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace mListMaintenance
