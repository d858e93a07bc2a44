/*
 * Checks the report that compares BRIFIC records with the other records of a list. FillRoles
 * builds ten records whose sources, statuses, references and plan masters are set by hand, so no
 * matching has to run first. The golden test compares the resulting text line by line, in full and
 * with errors only, and a last test covers records that carry no references at all.
 */
#include "DuplicateFixture.h"
#include "RecordingAssignmentList.h"
#include "TestSupport.h"

#include "analysis/mBrificReport.h"
#include "model/cBCStations.h"

#include <QtTest>

using namespace DuplicateFixture;

namespace {

// Every role: recorded plan records with and without references, special
// sections (published and suppressed BRIFIC), a compatible and an
// incompatible other record, a suppressed one, one without references, one
// with references but no plan master, one whose plan master is gone.
void FillRoles(cBCStations& stations) {
    // Adds one record through the shared fixture and then sets the fields the report reads. It
    // returns a pointer so that a call can go on to set one more field, as the first record does
    // with its assignment ID. The north offsets in metres come back as the separations in the
    // expected lines.
    const auto add = [&](qint32 index, double north, int source, int status, const QString& references,
                         const QString& master = QString(), const QString& compatibility = QString()) {
        cBCStation& s = Add(stations, index, north, 98.5, source, status);
        s.DuplicateReferences().String2List(references);
        if (references.isEmpty()) s.DuplicateReferences().Clear();
        s.setFrequencyPlanMasterRecord(master);
        s.setFrequencyPlanMasterCompatibility(compatibility);
        return &s;
    };
    // The list names three existing records and 99, which does not exist. The report gives a line
    // each for 2, 4 and 7 and passes over 99 without a message.
    add(1, 0, sdsBRIFIC, basRecorded, QStringLiteral("2;4;7;99"))->setAssignmentID(QStringLiteral("P1"));
    add(2, 1000, sdsSBS, basOnAir, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Compatible"));
    add(3, 5000, sdsBRIFIC, basRecorded, QString());
    add(4, 2000, sdsSBS, basSuppressed, QStringLiteral("1"));
    add(5, 6000, sdsBRIFIC, basPublished, QString());
    add(6, 7000, sdsBRIFIC, basSuppressed, QString());
    // The master "-1" names no record, so the target shown for this record, 1, comes from its
    // reference list. The compatibility text is appended to the report's comment as the reason.
    add(7, 3000, sdsUserDefined, basOnAir, QStringLiteral("1"), QStringLiteral("-1"),
        QStringLiteral("Total ERP is too high"));
    add(8, 8000, sdsUserDefined, basOnAir, QString());
    // This record has a reference but no plan master, and the full report has no line for it.
    // Record 3 does not list it in return and therefore still reads as not referred to.
    add(9, 9000, sdsUserDefined, basOnAir, QStringLiteral("3"));
    // The master 12 is missing from the list. That outweighs both the valid reference to 1 and the
    // text "Compatible": the line is an error with empty target columns.
    add(10, 9500, sdsUserDefined, basOnAir, QStringLiteral("1"), QStringLiteral("12"),
        QStringLiteral("Compatible"));
}

} // namespace

// Qt Test runs initTestCase before the other slots and calls golden once for each row of
// golden_data. Each test builds its own stations and list, so nothing carries over between them.
class tst_brificreport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }
    void golden_data();
    void golden();
    void withoutMatching();
};

void tst_brificreport::golden_data() {
    QTest::addColumn<bool>("errorsOnly");
    QTest::addColumn<QStringList>("lines");
    // Shared by both rows, since the full report holds the same two lines at their places in
    // record order. With errors only, they are all that follows the two heading lines: the summary
    // is dropped as well.
    const QStringList errors = {
        "7\tSite 7\t1\tSite 1\t98.500\t3000\tOther record not compatible with BRIFIC - Total ERP is too "
        "high\tP1",
        "10\tSite 10\t\t\t98.500\t\tOther record with a BRIFIC reference to a missing record - 12"};
    // The counts follow from FillRoles. Records 1, 3, 5 and 6 are the 4 BRIFIC ones; the 5 others
    // are 2, 7, 8, 9 and 10, with the suppressed record 4 counted on its own line. The 2
    // references are those from 2 and 7 to record 1.
    QTest::newRow("full")
        << false
        << QStringList{"1\tSite 1\t2\tSite 2\t98.500\t1000\tBRIFIC record compatible with Other (location "
                       "only)",
                       "1\tSite 1\t4\tSite 4\t98.500\t2000\tBRIFIC record compatible with suppressed Other "
                       "(location only) - record suppressed",
                       "1\tSite 1\t7\tSite 7\t98.500\t3000\tBRIFIC record compatible with Other (location "
                       "only)",
                       "2\tSite 2\t1\tSite 1\t98.500\t1000\tOther record compatible with BRIFIC\tP1",
                       "3\tSite 3\t\t\t98.500\t\tBRIFIC record not referred by Other",
                       "4\tSite 4\t\t\t98.500\t\tsuppressed Other record",
                       "5\tSite 5\t\t\t98.500\t\tBRIFIC record in the special section",
                       "6\tSite 6\t\t\t98.500\t\tBRIFIC record in the special section",
                       errors[0],
                       "8\tSite 8\t\t\t98.500\t\tOther record with no BRIFIC reference",
                       errors[1],
                       "Analysis source:",
                       "4 BRIFIC records",
                       "5 <Other> records",
                       "Results summary:",
                       "1 BRIFIC records that are recorded in the plan that are referenced by <Other>",
                       "2 References from <Other> records that are not suppressed to BRIFIC records that "
                       "are recorded in the plan",
                       "1 <Other> records that have a compatible BRIFIC reference",
                       "2 <Other> records that have an incompatible BRIFIC reference",
                       "1 BRIFIC records that are recorded in the plan unreferenced by <Other>",
                       "1 <Other> records that are not suppressed and have no reference in BRIFIC",
                       "2 BRIFIC records that are published in the special sections",
                       "1 <Other> records that are suppressed",
                       "n.b. duplicate search distance criteria may cause too few or unintended "
                       "references"};
    QTest::newRow("errors only") << true << errors;
}

void tst_brificreport::golden() {
    QFETCH(bool, errorsOnly);
    QFETCH(QStringList, lines);
    cBCStations stations;
    FillRoles(stations);
    RecordingAssignmentList list(stations);
    const QString report = mBrificReport::BrificAnalysisReport(stations, list, errorsOnly,
                                                               QStringLiteral("/data/plans/stations.txt"),
                                                               QDateTime(QDate(2026, 3, 4), QTime(5, 6)));
    // The report is both returned and shown in the list, and the two texts have to be the same.
    QCOMPARE(list.Report, report);
    QStringList got = report.split(QStringLiteral("\r\n"));
    // Takes the first heading line off, so the next call sees the column titles and the final
    // comparison only the body. Just the start is compared, which leaves the format of the time
    // open; the folder must be gone from the file name.
    QVERIFY(got.takeFirst().startsWith(QStringLiteral("Analysis of: stations.txt at: ")));
    QCOMPARE(got.takeFirst(),
             QStringLiteral("Source UID\tSource name\tTarget UID\tTarget name\tFrequency (MHz)\t"
                            "Separation (m)\tComment\tBRIFIC assignment ID"));
    QCOMPARE(got, lines);
    QCOMPARE(list.Status, QStringLiteral("Analysed 10 records"));
}

// Covers a list on which no matching has been done. The path and the time are left empty, which
// does no harm here because the two heading lines are cut off before anything is compared.
void tst_brificreport::withoutMatching() {
    cBCStations stations;
    Add(stations, 1, 0, 98.5, sdsBRIFIC, basRecorded);
    Add(stations, 2, 100);
    // A plan master left without references reads as no reference.
    Add(stations, 3, 200).setFrequencyPlanMasterRecord(QStringLiteral("-1"));
    // Without references the "-1" of record 3 is not reported as incompatible, unlike record 7 in
    // FillRoles, which has the same master but also a reference.
    RecordingAssignmentList list(stations);
    const QStringList got = mBrificReport::BrificAnalysisReport(stations, list, false, QString(), QDateTime())
                                .split(QStringLiteral("\r\n"))
                                .mid(2);
    QCOMPARE(got.mid(0, 3), QStringList({"1\tSite 1\t\t\t98.500\t\tBRIFIC record not referred by Other",
                                         "2\tSite 2\t\t\t98.500\t\tOther record with no BRIFIC reference",
                                         "3\tSite 3\t\t\t98.500\t\tOther record with no BRIFIC reference"}));
    // A count of zero is still written out, so the summary keeps its line.
    QVERIFY(got.contains(QStringLiteral("0 References from <Other> records that are not suppressed to BRIFIC "
                                        "records that are recorded in the plan")));
}

QTEST_GUILESS_MAIN(tst_brificreport)
#include "tst_brificreport.moc"
