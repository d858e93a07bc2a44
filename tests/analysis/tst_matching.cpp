/*
 * Checks how plan records are paired with other station records, and how a checked record gets a
 * new status. The cases place records at chosen distances north, run a matching variant, and read
 * the results from three places: the duplicate lists, the plan master with its compatibility text,
 * and the check marks. A plan master is stored as a number whose minus sign says that
 * compatibility was not established. One case compares the matcher with a plain double loop over
 * random records, so a change made for speed cannot alter the result unnoticed.
 */
#include "DuplicateFixture.h"
#include "RecordingAssignmentList.h"
#include "TestSupport.h"

#include "analysis/mMatching.h"
#include "model/cBCStations.h"

#include <QtTest>

using namespace DuplicateFixture;
using mDuplicates::DuplicateCriteria;
using mMatching::BrificVariant;

namespace {

// Adds a record with the source and status that the matcher accepts as a plan record; a different
// status disqualifies it. The reference returned belongs to the collection, which lets callers
// chain a setter.
cBCStation& AddPlan(cBCStations& stations, qint32 index, double north = 0, double frequency = 98.5) {
    return Add(stations, index, north, frequency, sdsBRIFIC, basRecorded);
}

// Keys of the checked records in collection order, separated by blanks, so one string comparison
// also shows that no other record is checked.
QString Checked(const cBCStations& stations) {
    QStringList keys;
    for (cBCStation& s : stations)
        if (s.Selected()) keys << s.Key();
    return keys.join(u' ');
}

} // namespace

class tst_matching : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    // Qt Test pairs the slots by name: a slot ending in _data supplies the rows for the one
    // without the ending, so both must be renamed together.
    void planAndSbsPair_data();
    void planAndSbsPair();
    void onlyRecordedPlanRecordsMatch();
    void nearestPlanIsMaster_data();
    void nearestPlanIsMaster();
    void staleMasterIsCleared();
    void unsetValuesAreNotTested_data();
    void unsetValuesAreNotTested();
    void unmatchedVariantsIgnoreOrder();
    void computeOnlyKeepsChecks();
    void planWithoutNumberIsNoMaster_data();
    void planWithoutNumberIsNoMaster();
    void gridEqualsPlainLoop();
    void sbsVariants();
    void statusCommand();
};

void tst_matching::planAndSbsPair_data() {
    QTest::addColumn<double>("frequency");
    QTest::addColumn<double>("erph"); // of the SBS record, by plane only
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("master");
    QTest::addColumn<QString>("compatibility");
    QTest::newRow("compatible") << 98.5 << 3.0 << "ID:1 ID:2"
                                << "1"
                                << "Compatible";
    // Too much power does not prevent the match. The pair is still checked and listed, but the
    // master becomes "-1" and the text gives the reason.
    QTest::newRow("too strong") << 98.5 << 6.0 << "ID:1 ID:2"
                                << "-1"
                                << "Total ERP is too high";
    // Frequencies are compared as float. Near 98.5 neighbouring float values lie about 0.0000076
    // apart, so a difference of 0.000001 is rounded away and the two are equal. In the next row
    // 0.00001 is more than one such step, and the pair no longer matches.
    QTest::newRow("float equal") << 98.500001 << 3.0 << "ID:1 ID:2"
                                 << "1"
                                 << "Compatible";
    QTest::newRow("float differs") << 98.50001 << 3.0 << ""
                                   << ""
                                   << "";
}

void tst_matching::planAndSbsPair() {
    QFETCH(double, frequency);
    QFETCH(double, erph);
    QFETCH(QString, checked);
    QFETCH(QString, master);
    QFETCH(QString, compatibility);
    cBCStations stations;
    AddPlan(stations, 1);
    Add(stations, 2, 2000, frequency).setERPH(erph);
    RecordingAssignmentList list(stations);
    mMatching::MatchBrific(stations, list, BrificVariant::MatchedPairs, DuplicateCriteria{});
    QCOMPARE(Checked(stations), checked);
    // The status counts pairs, not records: two checked records give "Found 1".
    QCOMPARE(list.Status, QStringLiteral("Found %1 matched records").arg(checked.isEmpty() ? 0 : 1));
    const cBCStation& sbs = stations.Item(QStringLiteral("ID:2"));
    QCOMPARE(sbs.FrequencyPlanMasterRecord(), master);
    QCOMPARE(sbs.FrequencyPlanMasterCompatibility(), compatibility);
    // A match is entered on both sides, the plan record naming the other one and the other way
    // round.
    QCOMPARE(Lists(stations),
             checked.isEmpty() ? QStringLiteral("ID:1= ID:2=") : QStringLiteral("ID:1=2 ID:2=1"));
}

// Record 1 has the plan source but is only published, and record 4 is suppressed. Both lie close
// enough and share the frequency, so their status alone keeps them out, and only 2 and 3 are
// paired.
void tst_matching::onlyRecordedPlanRecordsMatch() {
    cBCStations stations;
    Add(stations, 1, 0, 98.5, sdsBRIFIC, basPublished);
    AddPlan(stations, 2, 100);
    Add(stations, 3, 200);
    Add(stations, 4, 300, 98.5, sdsUserDefined, basSuppressed);
    RecordingAssignmentList list(stations);
    mMatching::MatchBrific(stations, list, BrificVariant::MatchedPairs, DuplicateCriteria{});
    QCOMPARE(Lists(stations), QStringLiteral("ID:1= ID:2=3 ID:3=2 ID:4="));
    QCOMPARE(Checked(stations), QStringLiteral("ID:2 ID:3"));
}

void tst_matching::nearestPlanIsMaster_data() {
    QTest::addColumn<double>("north3");
    QTest::addColumn<double>("north9");
    QTest::addColumn<QString>("master");
    QTest::newRow("later one nearer") << 3000.0 << 1000.0 << "9";
    QTest::newRow("earlier one nearer") << 1000.0 << 3000.0 << "3";
    // With equal distances the plan record that comes first in the collection wins, so a later one
    // must be strictly nearer to replace it.
    QTest::newRow("tie takes the first") << 2000.0 << 2000.0 << "3";
}

void tst_matching::nearestPlanIsMaster() {
    QFETCH(double, north3);
    QFETCH(double, north9);
    QFETCH(QString, master);
    // The same records in both orders give the same master.
    for (bool candidateFirst : {false, true}) {
        cBCStations stations;
        // The candidate is added either before or after both plan records. Records 3 and 9 keep
        // their order in both runs, which the tie row depends on.
        if (candidateFirst) Add(stations, 5);
        AddPlan(stations, 3, north3);
        AddPlan(stations, 9, north9);
        if (!candidateFirst) Add(stations, 5);
        RecordingAssignmentList list(stations);
        mMatching::MatchBrific(stations, list, BrificVariant::ComputeOnly, DuplicateCriteria{});
        const cBCStation& candidate = stations.Item(QStringLiteral("ID:5"));
        // Both plan records stay in the duplicate list; distance decides only which of them
        // becomes the master.
        QCOMPARE(candidate.DuplicateReferences().ListToString(-1), QStringLiteral("3;9"));
        QCOMPARE(candidate.FrequencyPlanMasterRecord(), master);
    }
}

void tst_matching::staleMasterIsCleared() {
    cBCStations stations;
    AddPlan(stations, 1);
    // Too far from the plan record to match, so the master left from an earlier run has to be
    // cleared together with its text.
    cBCStation& stale = Add(stations, 2, 30000);
    stale.setFrequencyPlanMasterRecord(QStringLiteral("-1"));
    stale.setFrequencyPlanMasterCompatibility(QStringLiteral("Total ERP is too high"));
    // Just as unmatched as the record before it, but its text says the user entered the master.
    // That text alone protects the reference from being cleared.
    cBCStation& typed = Add(stations, 3, 40000);
    typed.setFrequencyPlanMasterRecord(QStringLiteral("1"));
    typed.setFrequencyPlanMasterCompatibility(mMatching::UserDefinedCompatibility);
    RecordingAssignmentList list(stations);
    mMatching::MatchBrific(stations, list, BrificVariant::ComputeOnly, DuplicateCriteria{});
    QCOMPARE(stale.FrequencyPlanMasterRecord(), QString());
    QCOMPARE(stale.FrequencyPlanMasterCompatibility(), QString());
    QCOMPARE(typed.FrequencyPlanMasterRecord(), QStringLiteral("1"));
    QCOMPARE(typed.FrequencyPlanMasterCompatibility(), mMatching::UserDefinedCompatibility);
}

// The field number selects the value to unset: 0 site altitude, 1 antenna height, 2 horizontal
// ERP. The onPlan column decides whether this happens on the plan record or on the candidate.
void tst_matching::unsetValuesAreNotTested_data() {
    QTest::addColumn<bool>("onPlan");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("altitude") << false << 0 << "Not tested: site altitude not set";
    QTest::newRow("antenna height") << false << 1 << "Not tested: antenna height not set";
    QTest::newRow("powers") << false << 2 << "Not tested: total ERP not set";
    QTest::newRow("plan altitude") << true << 0 << "Not tested: site altitude of the plan record not set";
}

void tst_matching::unsetValuesAreNotTested() {
    QFETCH(bool, onPlan);
    QFETCH(int, field);
    QFETCH(QString, text);
    cBCStations stations;
    cBCStation& plan = AddPlan(stations, 1);
    cBCStation& candidate = Add(stations, 2, 500);
    cBCStation& unset = onPlan ? plan : candidate;
    if (field == 0) unset.setSiteAltitude(UnsetValue);
    if (field == 1) unset.setAntennaHeight(UnsetValue);
    // Unsetting this one power value is enough for the total ERP to be reported as not set.
    if (field == 2) unset.setERPH(UnsetValue);
    RecordingAssignmentList list(stations);
    mMatching::MatchBrific(stations, list, BrificVariant::ComputeOnly, DuplicateCriteria{});
    // The match itself stands, so the master is named, but with a minus sign because a value
    // missing for the test cannot count as compatible.
    QCOMPARE(candidate.FrequencyPlanMasterRecord(), QStringLiteral("-1"));
    QCOMPARE(candidate.FrequencyPlanMasterCompatibility(), text);
}

// Records 1 and 2 match, 3 is a lone ordinary record and 4 a lone plan record. The variants must
// pick out 3 and 4 whichever way round the records were added.
void tst_matching::unmatchedVariantsIgnoreOrder() {
    for (bool reversed : {false, true}) {
        cBCStations stations;
        const auto add = [&](int step) {
            switch (step) {
            case 0:
                AddPlan(stations, 1);
                break;
            case 1:
                Add(stations, 2, 1000);
                break;
            case 2:
                Add(stations, 3, 50000);
                break;
            case 3:
                AddPlan(stations, 4, 90000);
                break;
            }
        };
        // Reversed, the steps run 3, 2, 1, 0, so the plan record 1 is added last.
        for (int step = 0; step < 4; ++step)
            add(reversed ? 3 - step : step);
        RecordingAssignmentList list(stations);
        QCOMPARE(mMatching::MatchBrific(stations, list, BrificVariant::UnmatchedOthers, DuplicateCriteria{}),
                 1);
        QCOMPARE(Checked(stations), QStringLiteral("ID:3"));
        QCOMPARE(list.Status, QStringLiteral("Found 1 unmatched records"));
        // Runs on the same collection as the call before. Only ID:4 is checked afterwards, so the
        // earlier mark on ID:3 must have been removed.
        QCOMPARE(mMatching::MatchBrific(stations, list, BrificVariant::UnmatchedPlan, DuplicateCriteria{}),
                 1);
        QCOMPARE(Checked(stations), QStringLiteral("ID:4"));
    }
}

void tst_matching::computeOnlyKeepsChecks() {
    cBCStations stations;
    AddPlan(stations, 1).setSelected(true);
    Add(stations, 2, 1000);
    RecordingAssignmentList list(stations);
    // This variant returns the number of updated records, 2 here, where the pair variant would
    // report one match. ID:2 is matched but stays unchecked, and the mark set by hand on ID:1
    // survives.
    QCOMPARE(mMatching::MatchBrific(stations, list, BrificVariant::ComputeOnly, DuplicateCriteria{}), 2);
    QCOMPARE(Checked(stations), QStringLiteral("ID:1"));
    QCOMPARE(list.Status, QStringLiteral("Updated 2 records"));
}

void tst_matching::planWithoutNumberIsNoMaster_data() {
    QTest::addColumn<QString>("key");
    QTest::newRow("no digits") << "ID:x";
    QTest::newRow("short key") << "AB";
}

// A plan record whose key carries no number cannot be named in a duplicate
// list or as plan master, so it collects no candidates; the record 0 far
// away is not named in its place.
void tst_matching::planWithoutNumberIsNoMaster() {
    QFETCH(QString, key);
    cBCStations stations;
    // This is the record that would be named by mistake if a key without digits were read as
    // number 0.
    AddPlan(stations, 0, 500000);
    // AddPlan takes the key from a number, so the record is first built in a collection of its own
    // and then added to the real one under the odd key.
    cBCStations scratch;
    AddPlan(scratch, 1);
    stations.Add(scratch.ItemPointer(1), key);
    Add(stations, 2, 1000);
    RecordingAssignmentList list(stations);
    mMatching::MatchBrific(stations, list, BrificVariant::MatchedPairs, DuplicateCriteria{});
    // ID:2 is near enough to match the odd plan record, so its empty list comes from the key and
    // not from the distance.
    QCOMPARE(Lists(stations), QStringLiteral("ID:0= %1= ID:2=").arg(key));
    QCOMPARE(stations.Item(QStringLiteral("ID:2")).FrequencyPlanMasterRecord(), QString());
    QCOMPARE(Checked(stations), QString());
}

void tst_matching::gridEqualsPlainLoop() {
    cBCStations stations;
    FillRandom(stations, 3000, 7);
    const DuplicateCriteria criteria{false, -4};
    // The plain loop: every plan record against every record.
    for (cBCStation& s : stations) {
        s.TotalERP();
        // Empties the lists so that they hold nothing but what the loop below finds.
        s.DuplicateReferences().Clear();
    }
    for (cBCStation& p : stations) {
        // The same conditions as in the matcher: only recorded plan records search, and suppressed
        // or plan records are not candidates. Frequencies are compared as float here too;
        // comparing doubles would lose pairs.
        if (p.Source() != sdsBRIFIC || p.AssignmentStatus() != basRecorded) continue;
        for (cBCStation& c : stations)
            if (c.AssignmentStatus() != basSuppressed && c.Source() != sdsBRIFIC &&
                float(c.Frequency()) == float(p.Frequency()))
                p.CheckDuplicate(c, criteria.IgnoreAssignmentID, criteria.ProximityCode);
    }
    // The expected lists are copied out as text before the matcher runs, because it works on the
    // same records and rebuilds their lists.
    QStringList expected;
    for (cBCStation& s : stations)
        if (s.Source() == sdsBRIFIC) expected << s.DuplicateReferences().ListToString(-1);
    RecordingAssignmentList list(stations);
    mMatching::MatchBrific(stations, list, BrificVariant::ComputeOnly, criteria);
    QStringList got;
    for (cBCStation& s : stations)
        if (s.Source() == sdsBRIFIC) got << s.DuplicateReferences().ListToString(-1);
    // Guards against an empty comparison. A semicolon stands between two numbers of one list, so
    // more than 100 of them prove that the random data has many plan records with several matches.
    QVERIFY(expected.join(QString()).count(u';') > 100);
    // Compared as text, so the order of the numbers within each list has to agree as well, not
    // only the set of matches.
    QCOMPARE(got, expected);
}

// Records 1 and 2 form the pair and 3 is too far away. Record 4 is as near as 2 but suppressed, so
// it is not matched.
void tst_matching::sbsVariants() {
    cBCStations stations;
    Add(stations, 1);
    Add(stations, 2, 1000, 98.5, sdsUserDefined);
    Add(stations, 3, 40000, 98.5, sdsUserDefined);
    Add(stations, 4, 1000, 98.5, sdsUserDefined, basSuppressed);
    RecordingAssignmentList list(stations);
    QCOMPARE(mMatching::MatchSbs(stations, list, mMatching::SbsVariant::Matched, DuplicateCriteria{}), 1);
    QCOMPARE(Checked(stations), QStringLiteral("ID:1 ID:2"));
    QCOMPARE(Lists(stations), QStringLiteral("ID:1=2 ID:2=1 ID:3= ID:4="));
    // Only ID:3 counts as unmatched. The suppressed ID:4 has an empty list too but is left out,
    // and the check marks of the first call are gone.
    QCOMPARE(mMatching::MatchSbs(stations, list, mMatching::SbsVariant::Unmatched, DuplicateCriteria{}), 1);
    QCOMPARE(Checked(stations), QStringLiteral("ID:3"));
    QCOMPARE(list.Status, QStringLiteral("Found 1 unmatched records"));
}

// Of two checked records only the one that is not suppressed changes. The unchecked record keeps
// its status, and the returned count covers actual changes only.
void tst_matching::statusCommand() {
    cBCStations stations;
    AddPlan(stations, 1).setSelected(true);
    cBCStation& suppressed = Add(stations, 2, 0, 98.5, sdsSBS, basSuppressed);
    suppressed.setSelected(true);
    Add(stations, 3);
    RecordingAssignmentList list(stations);
    QCOMPARE(mMatching::MarkCheckedAsPlannedCoordinated(stations, list), 1);
    // The cast is needed because QCOMPARE wants the same type on both sides and the status is
    // returned as an int.
    QCOMPARE(stations.Item(QStringLiteral("ID:1")).AssignmentStatus(), int(basPlannedCoordinated));
    QCOMPARE(suppressed.AssignmentStatus(), int(basSuppressed));
    QCOMPARE(stations.Item(QStringLiteral("ID:3")).AssignmentStatus(), int(basOnAir));
    QCOMPARE(list.Status, QStringLiteral("Updated 1 records"));
}

QTEST_GUILESS_MAIN(tst_matching)
#include "tst_matching.moc"
