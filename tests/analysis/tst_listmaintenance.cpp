/*
 * Checks the commands that hide, reveal, delete, find and renumber records in an assignment list,
 * together with name pattern matching and UUID text generation. A typical case builds a station
 * collection from short record descriptions, puts a recording list on top of it, runs one command,
 * and then compares the returned count, the status text, the list rows and the collection itself.
 * The list and the collection are separate states: a hidden record has no row but stays in the
 * collection, and many expectations rest on that difference. The last case runs eight commands,
 * some from other modules, against a list that throws, to see that list state is restored.
 */
#include "RecordingAssignmentList.h"
#include "RecordingMainServices.h"
#include "TestSupport.h"
#include "analysis/mFrequencyUpdates.h"
#include "analysis/mListMaintenance.h"
#include "analysis/mSeparation.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"
#include "platform/AppError.h"

#include <QRegularExpression>
#include <QtTest>

using namespace mListMaintenance;

namespace {

// One record to put in a collection: its index, site name and flags.
struct Record {
    int index;
    QString site;
    bool checked = false;
    bool hidden = false;
    bool marked = false;
    QList<int> duplicates = {};
    // Reference to another record as text. It may carry a minus sign, so "-2" still refers to
    // record 2.
    QString planMaster = {};
};

// Adds the records in the order given, not by index: 5, 2, 9 stays 5, 2, 9 in the collection. Each
// key is "ID:" plus the index, so index 7 becomes "ID:7", and references in the test data use the
// bare number.
std::unique_ptr<cBCStations> Collection(const QList<Record>& records) {
    auto stations = std::make_unique<cBCStations>();
    for (const Record& r : records) {
        auto s = std::make_shared<cBCStation>();
        s->setSiteName(r.site);
        s->setSelected(r.checked);
        s->setHidden(r.hidden);
        s->setDelete(r.marked);
        for (int id : r.duplicates)
            s->DuplicateReferences().AddID(id);
        s->setFrequencyPlanMasterRecord(r.planMaster);
        // The compatibility text is set only along with a master, so a test can tell whether a
        // command clears or keeps the two together.
        if (!r.planMaster.isEmpty()) s->setFrequencyPlanMasterCompatibility(QStringLiteral("Compatible"));
        stations->Add(s, QStringLiteral("ID:") + QString::number(r.index));
    }
    return stations;
}

// Keys in collection order, hidden records included. Rows are read through the list instead,
// because their order and number can differ.
QStringList KeysOf(const cBCStations& stations) {
    QStringList keys;
    for (const cBCStation& s : stations)
        keys << s.Key();
    return keys;
}

QStringList HiddenKeys(const cBCStations& stations) {
    QStringList keys;
    for (const cBCStation& s : stations)
        if (s.Hidden()) keys << s.Key();
    return keys;
}

// Shows the rows in the order of the keys given, whatever the collection order.
void ShowRowsInOrder(RecordingAssignmentList& list, const cBCStations& stations, const QStringList& keys) {
    std::vector<int> all;
    for (int row = 0; row < list.RowCount(); ++row)
        all.push_back(row);
    // The row numbers are collected first and removed in one call, so no removal shifts a number
    // that is still to be used.
    list.RemoveRows(all);
    // A record whose key is left out gets no row but stays in the collection. The renumbering test
    // uses this for its hidden record.
    for (const QString& key : keys)
        list.AddRow(stations.ItemPointer(key));
}

// A list that fails when a command writes its status text.
class FailingList : public RecordingAssignmentList {
public:
    using RecordingAssignmentList::RecordingAssignmentList;
    // The work of a command comes before its status text, so throwing here makes it fail late,
    // when the list has already been changed.
    void SetStatusText(const QString&) override { throw AppError::InvalidArgument(); }
};

} // namespace

// Needed to use the function type as a test data column. The macro has to stand outside any
// namespace, and the comma in the type does no harm because it is inside parentheses.
Q_DECLARE_METATYPE(std::function<void(IAssignmentList&, cBCStations&)>)

class TestListMaintenance : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }
    // Qt Test calls this before every test function and again for every data row, so a row does
    // not start with globals left by the row before it.
    void init() { TestSupport::ResetGlobals(); }

    // The mode travels as an int and is cast back in the test. The hidden column holds the full
    // set of hidden keys after the command, including ID:4, which was hidden from the start.
    void hide_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("hidden");
        // 1 checked with duplicates, 2 unchecked unique, 3 unchecked with duplicates, 4 hidden already.
        QTest::newRow("unchecked") << int(HideMode::Unchecked) << QStringList{"ID:2", "ID:3", "ID:4"};
        // Check marks play no part in this mode: ID:1 is checked and is hidden all the same,
        // because it has a duplicate reference.
        QTest::newRow("duplicates") << int(HideMode::WithDuplicates) << QStringList{"ID:1", "ID:3", "ID:4"};
        QTest::newRow("unique") << int(HideMode::Unique) << QStringList{"ID:2", "ID:4"};
    }
    void hide() {
        QFETCH(int, mode);
        QFETCH(QStringList, hidden);
        auto stations = Collection({{1, "A", true, false, false, {3}},
                                    {2, "B"},
                                    {3, "C", false, false, false, {1}},
                                    {4, "D", false, true}});
        RecordingAssignmentList list(*stations);

        const int count = HideRecords(list, HideMode(mode));

        QCOMPARE(HiddenKeys(*stations), hidden);
        // Only newly hidden records count. In the "unique" row the hidden keys are ID:2 and ID:4,
        // so the count is 2 - 1 = 1 and 4 - 2 = 2 rows remain.
        QCOMPARE(count, hidden.size() - 1);
        QCOMPARE(list.RowCount(), 4 - hidden.size());
        QCOMPARE(list.Status, QStringLiteral("Hidden %1 record(s)").arg(count));
        // Hiding takes away the row, never the record, so the collection still holds four.
        QCOMPARE(stations->Count(), 4);
    }

    // With no duplicate references in any record, the first mode finds nothing to hide and the
    // opposite mode then hides both. A count of zero still writes a status text.
    void hideDuplicatesBeforeAnySearchHidesNothing() {
        auto stations = Collection({{1, "A"}, {2, "B"}});
        RecordingAssignmentList list(*stations);
        QCOMPARE(HideRecords(list, HideMode::WithDuplicates), 0);
        QCOMPARE(list.Status, QStringLiteral("Hidden 0 record(s)"));
        QCOMPARE(HideRecords(list, HideMode::Unique), 2);
        QCOMPARE(list.RowCount(), 0);
    }

    // Only ID:2 is visible at first, so the highlighted row 0 is that record. Revealing rebuilds
    // the rows, which drops the highlight but must keep the check mark.
    void revealCountsTheFormerlyHidden() {
        auto stations = Collection({{5, "A", false, true}, {2, "B", true}, {9, "C", false, true}});
        RecordingAssignmentList list(*stations);
        list.Highlight({0});

        QCOMPARE(RevealRecords(list, *stations), 2);

        // The rows come back in collection order, not sorted by index, which puts ID:2 at row 1.
        QCOMPARE(list.Keys(), (QStringList{"ID:5", "ID:2", "ID:9"}));
        QVERIFY(HiddenKeys(*stations).isEmpty());
        QVERIFY(list.HighlightedRows().empty());
        QVERIFY(list.Checked(1));
        // Each row is refreshed exactly once and in row order; a second refresh of a row would
        // make the two lists differ.
        QCOMPARE(list.Refreshed, list.Keys());
        QCOMPARE(list.Status, QStringLiteral("Revealed 2 record(s)"));
        // A second call finds nothing hidden. It returns 0 and must not add the three rows again.
        QCOMPARE(RevealRecords(list, *stations), 0);
        QCOMPARE(list.RowCount(), 3);
    }

    // Deletion works on visible rows. ID:3 is marked but hidden, so it survives the first call and
    // goes only after it has been revealed.
    void deleteMarkedKeepsHiddenRecords() {
        auto stations = Collection({{1, "A", false, false, true}, {2, "B"}, {3, "C", false, true, true}});
        RecordingAssignmentList list(*stations);

        QCOMPARE(DeleteRecords(list, *stations, DeleteMode::Marked), 1);
        QCOMPARE(KeysOf(*stations), (QStringList{"ID:2", "ID:3"}));
        QCOMPARE(list.Status, QStringLiteral("Deleted 1 record(s)"));

        RevealRecords(list, *stations);
        QCOMPARE(DeleteRecords(list, *stations, DeleteMode::Marked), 1);
        QCOMPARE(KeysOf(*stations), QStringList{"ID:2"});
    }

    // Deleting the only record must leave both the collection and the list empty without an error.
    void deleteUncheckedRemovesTheLastRecord() {
        auto stations = Collection({{1, "A"}});
        RecordingAssignmentList list(*stations);
        QCOMPARE(DeleteRecords(list, *stations, DeleteMode::Unchecked), 1);
        QCOMPARE(stations->Count(), 0);
        QCOMPARE(list.RowCount(), 0);
    }

    void deleteDropsReferencesToDeletedRecords() {
        // 2 is deleted; 1 lists it as a duplicate, 3 names it as plan master, 4 names 1.
        auto stations = Collection({{1, "A", true, false, false, {2, 3, 2}},
                                    {2, "B"},
                                    {3, "C", true, false, false, {1}, "-2"},
                                    {4, "D", true, false, false, {}, "1"}});
        RecordingAssignmentList list(*stations);

        QCOMPARE(DeleteRecords(list, *stations, DeleteMode::Unchecked), 1);

        // ID:1 started with the references 2, 3, 2. Both entries for the deleted record have to
        // go, not just the first, which leaves "3".
        QCOMPARE(stations->Item("ID:1").DuplicateReferences().ListToString(-1), QStringLiteral("3"));
        QCOMPARE(stations->Item("ID:3").DuplicateReferences().ListToString(-1), QStringLiteral("1"));
        // The master was "-2". The sign is ignored when looking for the deleted record, and the
        // compatibility text is cleared with the reference, since it means nothing without a
        // master.
        QCOMPARE(stations->Item("ID:3").FrequencyPlanMasterRecord(), QString());
        QCOMPARE(stations->Item("ID:3").FrequencyPlanMasterCompatibility(), QString());
        QCOMPARE(stations->Item("ID:4").FrequencyPlanMasterRecord(), QStringLiteral("1"));
        QCOMPARE(stations->Item("ID:4").FrequencyPlanMasterCompatibility(), QStringLiteral("Compatible"));
        // Rows of surviving records whose references changed need a refresh too, or they would go
        // on showing the deleted record.
        QVERIFY(list.Refreshed.contains("ID:1"));
        QVERIFY(list.Refreshed.contains("ID:3"));
    }

    // A key without a number, or one whose number a record keyed "ID:0"
    // still carries, names no reference: deleting it leaves ID:0's alone.
    void deleteKeyWithoutNumber_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("no digits") << "ID:x";
        QTest::newRow("short key") << "AB";
        // Read as a number this key gives 0, yet ID:0 remains in the collection, so references to
        // 0 are still valid.
        QTest::newRow("padded zero") << "ID:00";
    }
    void deleteKeyWithoutNumber() {
        QFETCH(QString, key);
        // ID:1 refers to record 0 both as a duplicate and as plan master. If a key without a
        // number were taken as 0, deleting it would wipe these two references.
        auto stations = Collection({{0, "zero", true}, {1, "one", true, false, false, {0}, "0"}});
        // Added by hand because Collection can only build keys from a number.
        auto odd = std::make_shared<cBCStation>();
        odd->setDelete(true);
        stations->Add(odd, key);
        RecordingAssignmentList list(*stations);

        QCOMPARE(DeleteRecords(list, *stations, DeleteMode::Marked), 1);

        QCOMPARE(KeysOf(*stations), (QStringList{"ID:0", "ID:1"}));
        QCOMPARE(stations->Item("ID:1").DuplicateReferences().ListToString(-1), QStringLiteral("0"));
        QCOMPARE(stations->Item("ID:1").FrequencyPlanMasterRecord(), QStringLiteral("0"));
    }

    void pattern_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");
        QTest::newRow("* any") << "*"
                               << "Crystal Palace" << true;
        QTest::newRow("* empty name") << "*"
                                      << "" << true;
        // An empty pattern matches only an empty name; it does not stand for "anything". The next
        // row is the counterpart.
        QTest::newRow("empty pattern, empty name") << ""
                                                   << "" << true;
        QTest::newRow("empty pattern, a name") << ""
                                               << "A" << false;
        // Case is ignored in both directions: a lower case pattern finds upper case text here, and
        // a lower case "c" matches "C" further down.
        QTest::newRow("word inside, any case") << "*pal*"
                                               << "Crystal PALACE" << true;
        QTest::newRow("whole name must match") << "pal"
                                               << "Palace" << false;
        QTest::newRow("? one character") << "a?c"
                                         << "ABC" << true;
        QTest::newRow("? not none") << "a?c"
                                    << "AC" << false;
        QTest::newRow("# digit") << "Site #"
                                 << "Site 7" << true;
        QTest::newRow("# not a letter") << "Site #"
                                        << "Site X" << false;
        QTest::newRow("[a-c] in range") << "[a-c]*"
                                        << "Bath" << true;
        QTest::newRow("[a-c] out of range") << "[a-c]*"
                                            << "Dover" << false;
        QTest::newRow("[!a-c] out of range") << "[!a-c]x"
                                             << "dX" << true;
        QTest::newRow("[!a-c] in range") << "[!a-c]x"
                                         << "bx" << false;
        // Inside brackets the star loses its special meaning, so this pattern takes a literal star
        // and the next row rejects another letter.
        QTest::newRow("[*] a plain star") << "a[*]"
                                          << "a*" << true;
        QTest::newRow("[*] not any run") << "a[*]"
                                         << "ab" << false;
        // If the parentheses were passed on as a regular expression group, the pattern would want
        // "a.bc" and this row would fail. The dot needs its own row, because an unescaped dot also
        // matches a dot.
        QTest::newRow("regex characters plain") << "a.b(c)"
                                                << "a.b(c)" << true;
        QTest::newRow("dot not any") << "a.b"
                                     << "axb" << false;
    }
    void pattern() {
        QFETCH(QString, pattern);
        QFETCH(QString, name);
        QFETCH(bool, matches);
        // The function takes the name first and the pattern second, the reverse of the column
        // order. Both are strings, so the compiler would not notice a swap.
        QCOMPARE(MatchesPattern(name, pattern), matches);
    }

    void findBySiteName() {
        // " Bath " counts as a match for "bath*", so surrounding blanks must be removed before
        // matching. Bathurst fits the pattern as well but is hidden and therefore not found.
        auto stations =
            Collection({{1, "Dover"}, {2, " Bath "}, {3, "bathgate"}, {4, "Bathurst", false, true}});
        RecordingAssignmentList list(*stations);
        list.Highlight({0});

        QCOMPARE(FindBySiteName(list, QStringLiteral("bath*")), 2);

        // The result replaces the earlier highlight on row 0 instead of adding to it, and the
        // first match is the row brought into view.
        QCOMPARE(list.HighlightedRows(), (std::vector<int>{1, 2}));
        QCOMPARE(list.VisibleRow, 1);
        QCOMPARE(list.Status, QStringLiteral("Found 2 record(s)"));
        // Searching does not reorder or remove rows, so it has no reason to switch sorting off as
        // the changing commands do.
        QVERIFY(!list.Calls.contains("SetSorted(false)"));
    }

    void findByIndex_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<std::vector<int>>("rows");
        QTest::newRow("7") << "7" << std::vector<int>{1};
        // The answer is compared as text with the number in the key. "07" and " 7" would both find
        // record 7 if they were converted to a number first.
        QTest::newRow("07") << "07" << std::vector<int>{};
        QTest::newRow("leading blank") << " 7" << std::vector<int>{};
        QTest::newRow("hidden record") << "9" << std::vector<int>{};
        QTest::newRow("empty") << "" << std::vector<int>{};
    }
    void findByIndex() {
        QFETCH(QString, answer);
        QFETCH(std::vector<int>, rows);
        // Record 70 guards against a prefix match: "7" may find only row 1. Record 9 is hidden and
        // has no row, which puts record 70 at row 2.
        auto stations = Collection({{1, "A"}, {7, "B"}, {9, "C", false, true}, {70, "D"}});
        RecordingAssignmentList list(*stations);
        // Rows are highlighted beforehand so that the searches without a result show that the old
        // highlight is cleared.
        list.Highlight({0, 2});

        QCOMPARE(FindByIndex(list, answer), int(rows.size()));
        QCOMPARE(list.HighlightedRows(), rows);
        QCOMPARE(list.Status, QStringLiteral("Found %1 record(s)").arg(rows.size()));
    }

    void reindex_data() {
        QTest::addColumn<bool>("withHidden");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("nextIndex");
        QTest::newRow("rows only") << false << QStringList{"ID:1", "ID:2", "ID:3"} << 4;
        QTest::newRow("hidden record kept last") << true << QStringList{"ID:1", "ID:2", "ID:3", "ID:4"} << 5;
    }
    void reindex() {
        QFETCH(bool, withHidden);
        QFETCH(QStringList, keys);
        QFETCH(int, nextIndex);
        // Collection order is 40, 3, 12, but the rows are shown as 12, 3, 40. New numbers follow
        // the rows, so 12 becomes 1, 3 becomes 2 and 40 becomes 3. The hidden record 7, when
        // present, comes after them as 4.
        QList<Record> records = {{40, "forty", false, false, false, {3}, "-3"},
                                 {3, "three", false, false, false, {12}, "99"},
                                 {12, "twelve", false, false, false, {}, "7"}};
        if (withHidden) records << Record{7, "seven", false, true};
        auto stations = Collection(records);
        RecordingAssignmentList list(*stations);
        ShowRowsInOrder(list, *stations, {"ID:12", "ID:3", "ID:40"});

        // The returned count includes the hidden record, so it is 4 in the second data row
        // although only three rows are visible.
        QCOMPARE(Reindex(list, *stations), keys.size());

        QCOMPARE(KeysOf(*stations), keys);
        QCOMPARE(list.Keys(), (QStringList{"ID:1", "ID:2", "ID:3"}));
        QCOMPARE(stations->Item("ID:1").SiteName(), QStringLiteral("twelve"));
        QCOMPARE(stations->Item("ID:2").SiteName(), QStringLiteral("three"));
        QCOMPARE(stations->Item("ID:3").SiteName(), QStringLiteral("forty"));
        // The next free index is one past the highest number given out: 4 for three records, 5 for
        // four.
        QCOMPARE(g_NextIndex, nextIndex);
        QCOMPARE(list.Status, QStringLiteral("Updated %1 records").arg(keys.size()));
        // Duplicate lists are emptied rather than translated, so a new duplicate search is needed
        // after renumbering.
        for (const cBCStation& s : *stations)
            QCOMPARE(s.DuplicateReferences().Count(), 0);
        // Plan-master references follow their record; one to a lost index is cleared.
        QCOMPARE(stations->Item("ID:3").FrequencyPlanMasterRecord(), QStringLiteral("-2"));
        QCOMPARE(stations->Item("ID:2").FrequencyPlanMasterRecord(), QString());
        QCOMPARE(stations->Item("ID:2").FrequencyPlanMasterCompatibility(), QString());
        if (withHidden) {
            QCOMPARE(stations->Item("ID:4").SiteName(), QStringLiteral("seven"));
            QVERIFY(stations->Item("ID:4").Hidden());
            // Record twelve named 7 as its master. The hidden record is renumbered to 4, so the
            // reference follows it; without that record the reference is lost and cleared.
            QCOMPARE(stations->Item("ID:1").FrequencyPlanMasterRecord(), QStringLiteral("4"));
        } else {
            QCOMPARE(stations->Item("ID:1").FrequencyPlanMasterRecord(), QString());
        }
    }

    // Renumbering maps a reference n to the record keyed "ID:n", never to a
    // key without a number or to a padded one while "ID:n" is there.
    void reindexMapsReferencesThroughKeys() {
        auto stations = Collection(
            {{0, "zero", false, false, false, {}, "7"}, {7, "seven", false, false, false, {}, "0"}});
        // "ID:x" and "AB" give no number, and "ID:007" would read as 7 while the real ID:7 exists.
        // None of them may become the target of a reference to 0 or 7.
        const std::pair<const char*, const char*> odd[] = {{"ID:x", "0"}, {"AB", ""}, {"ID:007", "-7"}};
        for (const auto& [key, master] : odd) {
            auto s = std::make_shared<cBCStation>();
            // The old key is kept as the site name, so the record can still be recognised once its
            // key has been replaced.
            s->setSiteName(QLatin1String(key));
            s->setFrequencyPlanMasterRecord(QLatin1String(master));
            stations->Add(s, QLatin1String(key));
        }
        RecordingAssignmentList list(*stations);
        // The rows get the numbers 1 to 5 in this order, so the old index 0 becomes 4 and 7
        // becomes 5. The master "-7" therefore turns into "-5", not into "-3", the new number of
        // ID:007.
        ShowRowsInOrder(list, *stations, {"ID:x", "AB", "ID:007", "ID:0", "ID:7"});

        QCOMPARE(Reindex(list, *stations), 5);

        QStringList shown;
        for (const cBCStation& s : *stations)
            shown << s.Key() + u' ' + s.SiteName() + u' ' + s.FrequencyPlanMasterRecord();
        QCOMPARE(shown,
                 (QStringList{"ID:1 ID:x 4", "ID:2 AB ", "ID:3 ID:007 -5", "ID:4 zero 5", "ID:5 seven 4"}));
    }

    void uuidCount_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("count");
        QTest::newRow("3") << "3" << 3;
        // Halves go to the nearest even number: 2.5 gives 2 while 3.5 gives 4. Ordinary rounding
        // up would give 3 for the first.
        QTest::newRow("2.5 to even") << "2.5" << 2;
        QTest::newRow("3.5 to even") << "3.5" << 4;
        QTest::newRow("not a number") << "three" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("negative") << "-4" << 0;
        // The value is far beyond a 32-bit int, so it has to be limited while it is still a
        // floating point number.
        QTest::newRow("beyond the cap") << "1e12" << kMaxUuidCount;
    }
    void uuidCount() {
        QFETCH(QString, answer);
        QFETCH(int, count);
        QCOMPARE(UuidCount(answer), count);
    }

    void uuidList() {
        // Splitting gives exactly three parts, which means the lines are separated by CR LF and no
        // separator follows the last one.
        const QStringList lines = UuidList(3).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 3);
        static const QRegularExpression form(
            QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
        for (const QString& line : lines) {
            // 38 characters are 32 hexadecimal digits, 4 hyphens and 2 braces. The expression
            // accepts upper case digits only.
            QCOMPARE(line.size(), 38);
            QVERIFY2(form.match(line).hasMatch(), qPrintable(line));
        }
        QCOMPARE(QSet<QString>(lines.begin(), lines.end()).size(), 3);
        QCOMPARE(UuidList(0), QString());
    }

    void failureRestoresPointerAndSorting_data() {
        QTest::addColumn<std::function<void(IAssignmentList&, cBCStations&)>>("command");
        using Command = std::function<void(IAssignmentList&, cBCStations&)>;
        // The lambdas are wrapped explicitly because a data value must have exactly the type
        // declared for its column, and a lambda has a type of its own.
        QTest::newRow("hide") << Command(
            [](IAssignmentList& l, cBCStations&) { HideRecords(l, HideMode::Unique); });
        QTest::newRow("reveal") << Command([](IAssignmentList& l, cBCStations& s) { RevealRecords(l, s); });
        QTest::newRow("delete") << Command(
            [](IAssignmentList& l, cBCStations& s) { DeleteRecords(l, s, DeleteMode::Unchecked); });
        QTest::newRow("reindex") << Command([](IAssignmentList& l, cBCStations& s) { Reindex(l, s); });
        QTest::newRow("channel centre") << Command([](IAssignmentList& l, cBCStations& s) {
            mFrequencyUpdates::UpdateFrequencies(l, s, mFrequencyUpdates::FrequencyTarget::ChannelCentre);
        });
        QTest::newRow("heights") << Command(
            [](IAssignmentList& l, cBCStations& s) { mFrequencyUpdates::UpdateItuHeights(l, s, "me"); });
        QTest::newRow("distances") << Command(
            [](IAssignmentList& l, cBCStations& s) { mSeparation::UpdateSeparationDistances(l, s); });
        QTest::newRow("nearest site") << Command(
            [](IAssignmentList& l, cBCStations& s) { mSeparation::NearestSiteReport(l, s, false, "a.txt"); });
    }
    void failureRestoresPointerAndSorting() {
        QFETCH(std::function<void(IAssignmentList&, cBCStations&)>, command);
        // Not handed to the command, yet it collects the error the command reports, so it has to
        // exist before the command runs.
        RecordingMainServices services;
        auto stations = Collection({{1, "A"}, {2, "B"}});
        FailingList list(*stations);
        list.Highlight({0});
        list.CurrentRowValue = 0;

        // There is no try block here: the command itself must catch the exception. One that
        // escaped would fail the test.
        command(list, *stations);

        // Shows that sorting really was switched off. Without this check, the next one would also
        // pass for a command that never touched sorting.
        QVERIFY(list.Calls.contains("SetSorted(false)"));
        QVERIFY(list.SortedOn);
        QVERIFY(!list.Waiting);
        // Exactly one report: the failure is neither swallowed nor announced twice.
        QCOMPARE(services.Errors.size(), 1);
    }
};

// The test needs no window system, so a main function without GUI is enough. The class with
// Q_OBJECT is defined in a source file, so its moc output has to be included after it.
QTEST_GUILESS_MAIN(TestListMaintenance)
#include "tst_listmaintenance.moc"
