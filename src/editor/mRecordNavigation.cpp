/*
 * Turns keys, typed answers and duplicate lists into a command or a list row, without selecting or
 * loading anything itself. Next and previous moves are plain row arithmetic. Duplicate and find
 * moves start from an index number, build its station key, test that against the collection and
 * the list, and only then ask the list for the row. An empty optional means there is nowhere to
 * go.
 */
#include "editor/mRecordNavigation.h"

#include "model/IAssignmentList.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/cDuplicateItem.h"

#include <QStringList>

namespace mRecordNavigation {

Command CommandForKey(int key, Qt::KeyboardModifiers modifiers) {
    // Every path of this switch returns, so a key pressed with Ctrl does not reach the plain keys
    // below: Ctrl and PageUp together give None.
    if (modifiers.testFlag(Qt::ControlModifier)) {
        switch (key) {
        case Qt::Key_Up:
            return Command::PreviousRecord;
        case Qt::Key_Down:
            return Command::NextRecord;
        case Qt::Key_J:
            return Command::CopyChangedFields;
        case Qt::Key_K:
            return Command::CopyAllFields;
        case Qt::Key_L:
            return Command::PasteFields;
        case Qt::Key_F:
            return Command::FindByIndex;
        default:
            return Command::None;
        }
    }
    switch (key) {
    case Qt::Key_PageUp:
        return Command::PreviousRecord;
    case Qt::Key_PageDown:
        return Command::NextRecord;
    case Qt::Key_Delete:
        return Command::MarkForDeletion;
    case Qt::Key_F1:
        return Command::Help;
    default:
        return Command::None;
    }
}

// None passes through so that ordinary typing still reaches the focused control.
bool ConsumesKey(Command command) {
    return command != Command::None && command != Command::MarkForDeletion;
}

QString HelpText() {
    static const char* const lines[][2] = {{"<PageUp>", "previous record"},
                                           {"<PageDown>", "next record"},
                                           {"<Delete>", "mark record for deletion"},
                                           {"<CTRL> + <J>", "special copy - changed fields"},
                                           {"<CTRL> + <K>", "special copy - all fields"},
                                           {"<CTRL> + <L>", "special paste"},
                                           {"<CTRL> + <F>", "find record by index"}};
    QStringList text;
    for (const auto& line : lines)
        text.append(QLatin1String(line[0]) + u'\t' + QLatin1String(line[1]));
    return text.join(QStringLiteral("\r\n"));
}

std::optional<int> NextRow(int selectedRow, int rowCount) {
    // The range test covers an empty list too, since no row lies below a count of 0.
    if (selectedRow < 0 || selectedRow >= rowCount) return std::nullopt;
    // With 5 rows, row 4 wraps to 0; a single row gives itself.
    return selectedRow + 1 < rowCount ? selectedRow + 1 : 0;
}

std::optional<int> PreviousRow(int selectedRow, int rowCount) {
    if (selectedRow < 0 || selectedRow >= rowCount) return std::nullopt;
    return selectedRow == 0 ? rowCount - 1 : selectedRow - 1;
}

std::optional<qint32> DuplicateTarget(qint32 shownIndex, const QList<qint32>& duplicates, bool next,
                                      const IndexAvailable& available) {
    const qsizetype n = duplicates.size();
    // Walk the list from the end of the move's direction so that the first
    // hit is the one wanted.
    for (qsizetype k = 0; k < n; ++k) {
        // Next reads from the front and previous from the back: with 3 entries, previous looks at
        // positions 2, 1, 0.
        const qint32 index = duplicates[next ? k : n - 1 - k];
        const bool ahead = next ? index > shownIndex : index < shownIndex;
        if (ahead && available(index)) return index;
    }
    // Nothing available lies ahead, so the move wraps: from 9 over the list 2, 5, next gives 2.
    // The test against the shown index is dropped here, so the shown record itself can be the
    // answer when the list holds it.
    for (qsizetype k = 0; k < n; ++k) {
        const qint32 index = duplicates[next ? k : n - 1 - k];
        if (available(index)) return index;
    }
    return std::nullopt;
}

QList<qint32> DuplicateIndexes(const cBCStation& station) {
    const cDuplicateItem& references = station.DuplicateReferences();
    QList<qint32> indexes;
    indexes.reserve(references.Count());
    for (int i = 0; i < references.Count(); ++i)
        indexes.append(references.GetItem(i).toInt());
    return indexes;
}

IndexAvailable AvailableIn(const cBCStations& stations, const IAssignmentList& list) {
    // Both arguments are captured by reference, so the returned function must not outlive the
    // collection or the list.
    return [&stations, &list](qint32 index) {
        const QString key = StationKey(index);
        // Membership is tested first, so that Item is asked only for a key the collection holds.
        return stations.InCollection(key) && !stations.Item(key).Hidden() && list.RowOfKey(key) >= 0;
    };
}

std::optional<int> DuplicateRow(const cBCStation& shown, bool next, const cBCStations& stations,
                                const IAssignmentList& list) {
    const std::optional<qint32> shownIndex = KeyIndexNumber(shown.Key());
    if (!shownIndex) return std::nullopt;
    const std::optional<qint32> target =
        DuplicateTarget(*shownIndex, DuplicateIndexes(shown), next, AvailableIn(stations, list));
    if (!target) return std::nullopt;
    return list.RowOfKey(StationKey(*target));
}

std::optional<qint32> JumpIndex(const QString& answer) {
    // The largest qint32, 2147483647, has ten digits. A longer answer is refused here, and a
    // ten-digit one above that value fails in toInt below.
    if (answer.isEmpty() || answer.size() > 10) return std::nullopt;
    // A lone 0 passes, but 007 does not: as a number it would name the key ID:7, which is not what
    // was typed.
    if (answer.size() > 1 && answer.front() == u'0') return std::nullopt;
    for (QChar c : answer)
        if (c < u'0' || c > u'9') return std::nullopt;
    bool ok = false;
    const qint32 index = answer.toInt(&ok);
    if (!ok) return std::nullopt;
    return index;
}

QString StationKey(qint32 index) {
    return QStringLiteral("ID:") + QString::number(index);
}

std::optional<int> JumpRow(const QString& answer, const cBCStations& stations, const IAssignmentList& list) {
    const std::optional<qint32> index = JumpIndex(answer);
    if (!index || !AvailableIn(stations, list)(*index)) return std::nullopt;
    return list.RowOfKey(StationKey(*index));
}

} // namespace mRecordNavigation
