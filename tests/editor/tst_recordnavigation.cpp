/*
 * Checks how key presses, typed answers and duplicate references turn into moves between records,
 * with no window open. Most tests are table driven: a method ending in _data fills the rows, and
 * Qt Test runs the method of the same name once per row, reading the columns back by name. A move
 * that may not exist comes back as an empty optional, which the tables write as -1. Row and
 * duplicate choices are tested on bare numbers first, then movesOverTheList runs the duplicate
 * moves and the jump over real stations and a list.
 */
#include "RecordingAssignmentList.h"
#include "TestSupport.h"
#include "editor/mRecordNavigation.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/cDuplicateItem.h"

#include <QSet>
#include <QtTest>

using namespace mRecordNavigation;

// A type used as a test column needs a meta type. These declarations must stand outside any
// namespace and ahead of the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)
Q_DECLARE_METATYPE(QList<qint32>)

class TestRecordNavigation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    // Shift and Alt leave a key's meaning as it is, while Ctrl selects a separate set of commands.
    // The consumed column is apart from the command because a key can trigger a command and still
    // be passed on.
    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<Command>("command");
        QTest::addColumn<bool>("consumed");
        const Qt::KeyboardModifiers none;
        const Qt::KeyboardModifiers ctrl(Qt::ControlModifier);
        QTest::newRow("PgUp") << int(Qt::Key_PageUp) << none << Command::PreviousRecord << true;
        QTest::newRow("PgDn") << int(Qt::Key_PageDown) << none << Command::NextRecord << true;
        QTest::newRow("Shift+PgDn as PgDn")
            << int(Qt::Key_PageDown) << Qt::KeyboardModifiers(Qt::ShiftModifier) << Command::NextRecord
            << true;
        QTest::newRow("Alt+PgUp as PgUp") << int(Qt::Key_PageUp) << Qt::KeyboardModifiers(Qt::AltModifier)
                                          << Command::PreviousRecord << true;
        // The one row with a command that is not consumed: the record command is recognised, yet
        // the key press must also go on to the control.
        QTest::newRow("Delete reaches the control")
            << int(Qt::Key_Delete) << none << Command::MarkForDeletion << false;
        QTest::newRow("F1") << int(Qt::Key_F1) << none << Command::Help << true;
        QTest::newRow("Ctrl+Up") << int(Qt::Key_Up) << ctrl << Command::PreviousRecord << true;
        QTest::newRow("Ctrl+Down") << int(Qt::Key_Down) << ctrl << Command::NextRecord << true;
        QTest::newRow("Ctrl+J") << int(Qt::Key_J) << ctrl << Command::CopyChangedFields << true;
        QTest::newRow("Ctrl+Shift+J as Ctrl+J")
            << int(Qt::Key_J) << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)
            << Command::CopyChangedFields << true;
        QTest::newRow("Ctrl+K") << int(Qt::Key_K) << ctrl << Command::CopyAllFields << true;
        QTest::newRow("Ctrl+L") << int(Qt::Key_L) << ctrl << Command::PasteFields << true;
        QTest::newRow("Ctrl+F") << int(Qt::Key_F) << ctrl << Command::FindByIndex << true;
        // With Ctrl held, the plain keys do not fall back to their plain meaning, so Ctrl+Delete
        // must not mark a record.
        QTest::newRow("Ctrl+PgDn") << int(Qt::Key_PageDown) << ctrl << Command::None << false;
        QTest::newRow("Ctrl+Delete") << int(Qt::Key_Delete) << ctrl << Command::None << false;
        QTest::newRow("Ctrl+F1") << int(Qt::Key_F1) << ctrl << Command::None << false;
        QTest::newRow("plain J") << int(Qt::Key_J) << none << Command::None << false;
        QTest::newRow("plain Down") << int(Qt::Key_Down) << none << Command::None << false;
    }
    void keys() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(Command, command);
        QFETCH(bool, consumed);
        QCOMPARE(CommandForKey(key, modifiers), command);
        // ConsumesKey sees the command alone, so every key that leads to the same command gets the
        // same answer, and Command::None has to leave the key unconsumed.
        QCOMPARE(ConsumesKey(command), consumed);
    }

    void helpText() {
        QCOMPARE(QString::fromLatin1(HelpTitle), QStringLiteral("Keyboard commands"));
        // The tabs and the CR LF pairs are part of the compared text, and the last line ends
        // without a break.
        QCOMPARE(HelpText(), QStringLiteral("<PageUp>\tprevious record\r\n"
                                            "<PageDown>\tnext record\r\n"
                                            "<Delete>\tmark record for deletion\r\n"
                                            "<CTRL> + <J>\tspecial copy - changed fields\r\n"
                                            "<CTRL> + <K>\tspecial copy - all fields\r\n"
                                            "<CTRL> + <L>\tspecial paste\r\n"
                                            "<CTRL> + <F>\tfind record by index"));
    }

    void recordMoves_data() {
        QTest::addColumn<int>("selected"); // rows from 0, -1 none
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("next"); // -1: no move
        QTest::addColumn<int>("previous");
        QTest::newRow("middle") << 1 << 3 << 2 << 0;
        QTest::newRow("last row wraps to the first") << 2 << 3 << 0 << 1;
        QTest::newRow("first row wraps to the last") << 0 << 3 << 1 << 2;
        // With a single row, both directions give row 0, which is a move onto the same row and
        // differs from having no move.
        QTest::newRow("one row reloads itself") << 0 << 1 << 0 << 0;
        // No selection must be caught before any wrapping arithmetic: (-1 + 1) % 3 would give row
        // 0, where no move is expected.
        QTest::newRow("no row selected") << -1 << 3 << -1 << -1;
        QTest::newRow("empty list") << -1 << 0 << -1 << -1;
        QTest::newRow("last of 100000") << 99999 << 100000 << 0 << 99998;
    }
    void recordMoves() {
        QFETCH(int, selected);
        QFETCH(int, rows);
        QFETCH(int, next);
        QFETCH(int, previous);
        // Rows count from 0, so -1 can stand for an empty result without hiding a real row.
        QCOMPARE(NextRow(selected, rows).value_or(-1), next);
        QCOMPARE(PreviousRow(selected, rows).value_or(-1), previous);
    }

    void duplicateMoves_data() {
        QTest::addColumn<qint32>("shown");
        // The list holds the other members of the group, not the shown record itself.
        QTest::addColumn<QList<qint32>>("duplicates");
        QTest::addColumn<QList<qint32>>("unavailable"); // hidden, deleted or without a row
        QTest::addColumn<qint32>("next");               // -1: no target, the shown record stays
        QTest::addColumn<qint32>("previous");
        // The group 5, 7, 9 seen from each member ("1 of 3" to "3 of 3").
        QTest::newRow("2 of 3") << 7 << QList<qint32>{5, 9} << QList<qint32>{} << 9 << 5;
        QTest::newRow("3 of 3 wraps to the first") << 9 << QList<qint32>{5, 7} << QList<qint32>{} << 5 << 7;
        QTest::newRow("1 of 3 wraps to the last") << 5 << QList<qint32>{7, 9} << QList<qint32>{} << 7 << 9;
        // By size, next after 5 would be 7 and previous would wrap to 9; following the list 9, 7
        // gives the reverse.
        QTest::newRow("list order, not size") << 5 << QList<qint32>{9, 7} << QList<qint32>{} << 9 << 7;
        QTest::newRow("deleted 7 passed over") << 3 << QList<qint32>{7, 9} << QList<qint32>{7} << 9 << 9;
        QTest::newRow("hidden 9 passed over") << 3 << QList<qint32>{7, 9} << QList<qint32>{9} << 7 << 7;
        // Nothing follows 10, so next wraps to the front of the list, finds 7 unavailable and goes
        // on to 9.
        QTest::newRow("wrap passes over a deleted first")
            << 10 << QList<qint32>{7, 9} << QList<qint32>{7} << 9 << 9;
        // When every entry is unavailable the search has to end with no target instead of
        // circling.
        QTest::newRow("all others hidden") << 3 << QList<qint32>{7, 9} << QList<qint32>{7, 9} << -1 << -1;
        QTest::newRow("empty list") << 3 << QList<qint32>{} << QList<qint32>{} << -1 << -1;
    }
    void duplicateMoves() {
        QFETCH(qint32, shown);
        QFETCH(QList<qint32>, duplicates);
        QFETCH(QList<qint32>, unavailable);
        QFETCH(qint32, next);
        QFETCH(qint32, previous);
        const QSet<qint32> gone(unavailable.begin(), unavailable.end());
        // The lambda holds a reference to gone, so it may be used only while that set lives, here
        // until the method returns.
        const IndexAvailable available = [&gone](qint32 index) { return !gone.contains(index); };
        // The third argument is the direction: true for next, false for previous.
        QCOMPARE(DuplicateTarget(shown, duplicates, true, available).value_or(-1), next);
        QCOMPARE(DuplicateTarget(shown, duplicates, false, available).value_or(-1), previous);
    }

    // A group 3, 7, 9 whose record 7 was deleted, and a hidden record 5.
    void movesOverTheList() {
        cBCStations stations;
        auto add = [&stations](qint32 index, std::initializer_list<qint32> duplicates, bool hidden) {
            auto s = std::make_shared<cBCStation>();
            // References are added by index alone, so 3 and 9 can name 7 although no such station
            // is in the collection.
            for (qint32 d : duplicates)
                s->DuplicateReferences().AddID(d);
            s->setHidden(hidden);
            stations.Add(s, StationKey(index));
        };
        add(3, {7, 9}, false);
        add(5, {}, true);
        add(9, {3, 7}, false);
        add(12, {}, false);
        RecordingAssignmentList list(stations);
        // The hidden 5 takes no row, so indexes 3, 9 and 12 sit at rows 0, 1 and 2. The row
        // numbers expected below rest on this order.
        QCOMPARE(list.Keys(), QStringList({"ID:3", "ID:9", "ID:12"}));
        const cBCStation& three = stations.Item(QStringLiteral("ID:3"));
        const cBCStation& nine = stations.Item(QStringLiteral("ID:9"));

        QCOMPARE(DuplicateIndexes(three), QList<qint32>({7, 9}));
        // From 3 the next reference is 7, which has no station, so the move goes on to 9 at row 1.
        QCOMPARE(DuplicateRow(three, true, stations, list), std::optional<int>(1));
        QCOMPARE(DuplicateRow(nine, true, stations, list), std::optional<int>(0));
        // Going back from 9 meets the missing 7 first and then 3, the same row 0 that next reaches
        // by wrapping.
        QCOMPARE(DuplicateRow(nine, false, stations, list), std::optional<int>(0));
        QCOMPARE(DuplicateRow(stations.Item(QStringLiteral("ID:12")), true, stations, list),
                 std::optional<int>());

        QCOMPARE(JumpRow(QStringLiteral("12"), stations, list), std::optional<int>(2));
        QCOMPARE(JumpRow(QStringLiteral("7"), stations, list), std::optional<int>()); // deleted
        QCOMPARE(JumpRow(QStringLiteral("5"), stations, list), std::optional<int>()); // hidden
        // Index 12 is in the list, but the answer must be written exactly as the index is, so a
        // leading zero finds nothing.
        QCOMPARE(JumpRow(QStringLiteral("012"), stations, list), std::optional<int>());
    }

    void jumpIndex_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<qint32>("index"); // -1: nothing happens
        QTest::newRow("7") << "7" << 7;
        // Zero is a valid index, so a result must be tested for presence and not for being
        // non-zero.
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("12345") << "12345" << 12345;
        QTest::newRow("blank before") << " 7" << -1;
        QTest::newRow("blank after") << "7 " << -1;
        QTest::newRow("leading zeros") << "007" << -1;
        QTest::newRow("letters") << "abc" << -1;
        QTest::newRow("digits and letters") << "7a" << -1;
        QTest::newRow("sign") << "+7" << -1;
        QTest::newRow("cancelled") << "" << -1;
        // 99999999999 is above 2147483647, the largest qint32, and must be refused, not cut down
        // to some other index.
        QTest::newRow("beyond 32 bits") << "99999999999" << -1;
    }
    void jumpIndex() {
        QFETCH(QString, answer);
        QFETCH(qint32, index);
        QCOMPARE(JumpIndex(answer).value_or(-1), index);
        // An accepted answer is the index's own decimal text, so 12345 gives the key ID:12345. An
        // answer such as 007 would break this match. Refused answers have no index to build a key
        // from.
        if (index >= 0) QCOMPARE(StationKey(index), QStringLiteral("ID:") + answer);
    }
};

// Runs on a core application without GUI support, so a test here cannot create widgets. The moc
// include after it is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestRecordNavigation)
#include "tst_recordnavigation.moc"
