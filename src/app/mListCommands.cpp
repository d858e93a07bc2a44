/*
 * Applies commands to the rows highlighted in an assignment list: changing their boxes, hiding
 * their records or deleting them. Each command first takes its own list of row numbers, finishes
 * the work that looks rows up by number, and only then removes rows. The collection of stations is
 * touched only by the delete command, which carries record keys over from the list to it.
 */
#include "app/mListCommands.h"

#include "model/IAssignmentList.h"
#include "model/IMainServices.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"

#include <QStringList>

namespace mListCommands {

int SetChecks(IAssignmentList& list, CheckMode mode) {
    const std::vector<int> rows = list.HighlightedRows();
    // Each row gets its own result: Reverse negates the row's present state, Tick gives true, and
    // Clear falls through to false.
    for (int row : rows)
        list.SetChecked(row, mode == CheckMode::Reverse ? !list.Checked(row) : mode == CheckMode::Tick);
    return int(rows.size());
}

int Hide(IAssignmentList& list) {
    const std::vector<int> rows = list.HighlightedRows();
    // The records are reached by row number, so they must be marked before RemoveRows takes those
    // rows away.
    for (int row : rows)
        list.Station(row).setHidden(true);
    list.RemoveRows(rows);
    const int count = int(rows.size());
    if (count > 1)
        list.SetStatusText(QStringLiteral("Hidden ") + QString::number(count) + QStringLiteral(" record(s)"));
    return count;
}

int Delete(IAssignmentList& list, cBCStations& stations) {
    // Pending events run before the highlighted rows are read, so a change of highlighting they
    // cause is taken into account and the row numbers are not stale.
    MainServices().DoEvents();
    const std::vector<int> rows = list.HighlightedRows();
    QStringList keys;
    keys.reserve(qsizetype(rows.size()));
    // Keys are collected while the row numbers still point at their rows. After RemoveRows the
    // keys are the only link left to the records in the collection.
    for (int row : rows)
        keys << list.Key(row);
    list.RemoveRows(rows);
    for (const QString& key : keys)
        stations.Remove(key);
    // The count comes from the local vector, which still holds the row numbers after the rows are
    // gone.
    const int count = int(rows.size());
    list.SetStatusText(QStringLiteral("Deleted ") + QString::number(count) + QStringLiteral(" record(s)"));
    return count;
}

} // namespace mListCommands
