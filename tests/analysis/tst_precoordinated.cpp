/*
 * Runs the search for frequencies used near a chosen record and compares the tab-separated report
 * it leaves in the recording list. The fixture begins with HOME at distance 0, tests add records
 * north of it, and run() highlights the first row, queues the radius answer and returns the
 * report's lines. A full report has a heading, a line naming the subject and radius, the column
 * titles, and then one line per frequency with its records nearest first.
 */
#include "RecordingAssignmentList.h"
#include "ScriptedUserInterface.h"

#include "analysis/mPreCoordinated.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"

#include <QtTest>

#include <cmath>

// QTest::addColumn and QFETCH need the type known to the meta-type system; endsEarly uses it as a
// table column.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

constexpr double kEarthRadius = 6371000;

// Inverts the chord length 2R sin(angle / 2). For 12 km this gives 2 asin(12000 / 12742000), about
// 0.1079 degrees.
double LatitudeAt(double metres) {
    return 2 * std::asin(metres / (2 * kEarthRadius)) * 180 / M_PI;
}

struct Fixture {
    cBCStations stations;
    RecordingAssignmentList* list = nullptr;
    // Starts at 1, so HOME is ID:1 and A1 and the first record a test adds is 2. The expected
    // cells use these numbers.
    int next = 1;

    Fixture() { add("HOME", 0, 95.0); }
    // ERP and antenna height are left unset, which is why the expected cells hold -9999 for both.
    cBCStation& add(const QString& site, double km, double frequency) {
        auto station = std::make_shared<cBCStation>();
        station->setSiteName(site);
        station->setLatitude(LatitudeAt(km * 1000));
        station->setFrequency(frequency);
        // Read here without advancing; the key below uses the same number and then advances it, so
        // index and assignment ID stay in step.
        station->setAssignmentID(QStringLiteral("A%1").arg(next));
        station->setAssignmentStatus(basPublished);
        cBCStation& ref = *station;
        stations.Add(std::move(station), QStringLiteral("ID:%1").arg(next++));
        return ref;
    }
    // Runs the command on the first row with the answer; the report's lines.
    QStringList run(const std::optional<QString>& answer) {
        RecordingAssignmentList rows(stations);
        rows.Highlight({0});
        ScriptedUserInterface ui;
        ui.Inputs << answer;
        mPreCoordinated::SearchPrecoordinated(stations, rows, "plans/south.stn");
        // Copied out because the list is gone once this function returns.
        status = rows.Status;
        return rows.Report.split("\r\n");
    }
    QString status;
};

// The eight titles appear once, while a line below them repeats eight cells for each record on
// that frequency.
const QString kHeader = "Frequency (MHz)\tIndex\tAssignment Name\tERP (dBkW)\tSeparation (km)\t"
                        "Antenna height (m)\tAssignment ID\tAssignment Status";

// One record's cells: frequency, index, name, ERP, distance, height, ID, status.
QString Cells(const QString& frequency, int index, const QString& name, const QString& km) {
    // %2 occurs twice, so the index fills both its own cell and the assignment ID. Name and
    // distance go in through one arg call, so a percent sign in the name is not taken for a place
    // marker.
    return QStringLiteral("%1\t%2\t%3\t-9999\t%4\t-9999\tA%2\tPublished")
        .arg(frequency)
        .arg(index)
        .arg(name, km);
}

} // namespace

class tst_PreCoordinated : public QObject {
    Q_OBJECT

private slots:
    void frequenciesNearestFirst() {
        Fixture f;
        f.add("EAST", 12, 98.5);
        f.add("WEST", 7, 98.5);
        f.add("SOUTH", 30, 88.1);
        f.add("BEYOND", 51, 98.5);
        f.add("BORDER", 50.2, 88.1).setHidden(true);
        f.add("TIE", 7, 98.5);
        // The answer rounds to 50 km. BORDER at 50.2 km rounds to 50 and is listed although
        // hidden; BEYOND at 51 km is not.
        const QStringList lines = f.run(QStringLiteral("49.5"));
        QCOMPARE(lines.size(), 5);
        QVERIFY(lines[0].startsWith("Analysis of: south.stn at: "));
        QCOMPARE(lines[1], QStringLiteral("Searching for assignments within 50 km of 1 - HOME"));
        QCOMPARE(lines[2], kHeader);
        QCOMPARE(lines[3], Cells("88.1", 4, "SOUTH", "30") + u'\t' + Cells("88.1", 6, "BORDER", "50"));
        // WEST and TIE are both at 7 km and keep their order in the collection; EAST was added
        // before them but is farther away.
        QCOMPARE(lines[4], Cells("98.5", 3, "WEST", "7") + u'\t' + Cells("98.5", 7, "TIE", "7") + u'\t' +
                               Cells("98.5", 2, "EAST", "12"));
        // Counts the whole collection, including the record beyond the radius.
        QCOMPARE(f.status, QStringLiteral("Analysed 7 records"));
    }

    // The subject's frequency is listed, with the subject at 0 km, only when
    // another record within the radius uses it.
    void subjectsOwnFrequency() {
        Fixture f;
        f.add("NEAR", 10, 100);
        f.add("SAME", 20, 95);
        const QStringList lines = f.run(QStringLiteral("50"));
        // Lines are ordered by the frequency's value, not its text, which would put 100 before 95.
        // NEAR being closer than SAME has no influence on the order of lines.
        QCOMPARE(lines.mid(3),
                 QStringList({Cells("95", 1, "HOME", "0") + u'\t' + Cells("95", 3, "SAME", "20"),
                              Cells("100", 2, "NEAR", "10")}));
    }

    // Records are grouped by one key in both passes: a frequency whose
    // 15-digit text reads back as another number is still listed.
    void noRecordLostToTheFrequencyText() {
        Fixture f;
        // The next double above 88.1. Fifteen digits cannot tell the two apart, so both print as
        // 88.1 and must share one line.
        const double odd = std::nextafter(88.1, 100.0);
        QVERIFY(odd != 88.1);
        f.add("ODD", 5, odd);
        f.add("PLAIN", 8, 88.1);
        const QStringList lines = f.run(QStringLiteral("50"));
        QCOMPARE(lines.mid(3),
                 QStringList{Cells("88.1", 2, "ODD", "5") + u'\t' + Cells("88.1", 3, "PLAIN", "8")});
    }

    void endsEarly_data() {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<int>("lines");
        // A readable radius that reaches nobody still gives the heading, the search line and the
        // titles. The other rows stop after the heading.
        QTest::newRow("nothing within the radius") << std::optional<QString>("5") << 3;
        QTest::newRow("cancelled") << std::optional<QString>() << 1;
        QTest::newRow("not a number") << std::optional<QString>("5 km") << 1;
        QTest::newRow("comma decimal") << std::optional<QString>("5,5") << 1;
    }
    void endsEarly() {
        QFETCH(std::optional<QString>, answer);
        QFETCH(int, lines);
        Fixture f;
        f.add("FAR", 10, 98.5);
        const QStringList report = f.run(answer);
        QCOMPARE(report.size(), lines);
        // Ties the line count to the content: the last line is the heading exactly when one line
        // is expected.
        QCOMPARE(report.last().startsWith("Analysis of: ") ? 1 : 3, lines);
        QCOMPARE(f.status, QStringLiteral("Analysed 2 records"));
    }

    void subjectIsTheHighlightedRow() {
        Fixture f;
        f.add("OTHER", 10, 98.5);
        RecordingAssignmentList rows(f.stations);
        // The current row and the highlighted row differ on purpose; the report must name record
        // 2, the highlighted one.
        rows.CurrentRowValue = 0;
        rows.Highlight({1});
        ScriptedUserInterface ui;
        mPreCoordinated::SearchPrecoordinated(f.stations, rows, "south.stn");
        QCOMPARE(rows.Report.split("\r\n").value(1),
                 QStringLiteral("Searching for assignments within 50 km of 2 - OTHER"));
        QCOMPARE(ui.Prompts, QStringList{"Specify maximum search radius (km)"});
    }
};

QTEST_GUILESS_MAIN(tst_PreCoordinated)
#include "tst_precoordinated.moc"
