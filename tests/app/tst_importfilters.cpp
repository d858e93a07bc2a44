/*
 * Checks the country and distance filters that decide which imported records are kept, from the
 * prompts that set them to the status texts that describe them. Prompts are answered from a queue,
 * and message boxes, beeps and error lines are recorded, so a test can tell a quiet refusal from a
 * reported one. Distances are compared with values worked out here from the geometry of a sphere.
 * The filter objects are new in each test, but the country codes live in a global list that has to
 * be reset between tests. The distance reference may be a point, a vertex file or one country's
 * section of a border file, and a choice that fails must leave the previous one in force.
 */
#include "app/cImportFilters.h"
#include "model/cBCStation.h"
#include "model/mGlobals.h"

#include "RecordingMainServices.h"
#include "ScriptedUserInterface.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// Expected distances are computed with this radius and compared to within a millimetre, so it has
// to agree with the sphere the filter measures on.
constexpr double kRadiusKm = 6371.0;
constexpr double kPi = 3.14159265358979323846;

// Central angle (degrees) of a chord of `km` on the 6371 km sphere:
// chord = 2 R sin(angle / 2).
double AngleForChord(double km) {
    // For 100 km the asin argument is 100 / 12742, which gives an angle of about 0.8993 degrees.
    // The chord can't be longer than the diameter, or asin has no result.
    return 2 * std::asin(km / (2 * kRadiusKm)) * 180 / kPi;
}

double ChordForAngle(double degrees) {
    // The inverse of AngleForChord; dividing by 360 instead of 180 halves the angle in the same
    // step. 0.3 degrees gives about 33.36 km and 2 degrees about 222.4 km.
    return 2 * kRadiusKm * std::sin(degrees * kPi / 360);
}

QString Fixture(const QString& name) {
    return TestSupport::DataPath(QStringLiteral("filters/") + name);
}

} // namespace

class TestImportFilters : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void countryFilter_data();
    void countryFilter();
    void countryFilterReportsRejection();
    void countryPrompt_data();
    void countryPrompt();
    void cancelledCountryPromptKeepsFilter();
    void requireCountryFilter_data();
    void requireCountryFilter();

    void distanceFromPoint_data();
    void distanceFromPoint();
    void distanceLimitAnswer_data();
    void distanceLimitAnswer();
    void cancelledLimitPromptKeepsLimit();

    void vertexFileWithHeader();
    void vertexFileWithoutHeader();
    void unreadableVertexFileKeepsFilter_data();
    void unreadableVertexFileKeepsFilter();
    void borderSection();
    void borderCodeNotInFileKeepsFilter();
    void emptyBorderCodeAsksNothing();
    void restoredSelectionLoadsOnFirstUse();
    void restoredSelectionThatCannotLoadRefusesWithOneMessage();
    void lineEndsGiveTheSameFilter_data();
    void lineEndsGiveTheSameFilter();

    void statusTexts();

private:
    // The default site and frequency are the ones that the expected error lines begin with,
    // "Hilltop 89.1 MHz". A change here has to be made in those texts too.
    static std::unique_ptr<cBCStation> Station(const QString& country, double latitude, double longitude,
                                               const QString& site = QStringLiteral("Hilltop"),
                                               double frequency = 89.1);
};

void TestImportFilters::initTestCase() {
    TestSupport::InitTestEnvironment();
}

void TestImportFilters::init() {
    // The setters and prompts of the filter write to this global, so without the reset a test
    // would start with the codes of the one before it.
    g_CountryFilter = QStringList{QStringLiteral("*")};
}

std::unique_ptr<cBCStation> TestImportFilters::Station(const QString& country, double latitude,
                                                       double longitude, const QString& site,
                                                       double frequency) {
    auto station = std::make_unique<cBCStation>();
    station->setCountry(country);
    station->setLatitude(latitude);
    station->setLongitude(longitude);
    station->setSiteName(site);
    station->setFrequency(frequency);
    return station;
}

// --- Country filter ---

void TestImportFilters::countryFilter_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("country");
    QTest::addColumn<bool>("passes");
    QTest::newRow("all countries") << "*"
                                   << "D" << true;
    // An empty filter text lets records through like the star, so it can't be used to refuse
    // everything.
    QTest::newRow("empty filter") << ""
                                  << "D" << true;
    QTest::newRow("only element 0 is tested for *") << "*,GBR"
                                                    << "D" << true;
    QTest::newRow("record code trimmed, case ignored") << "GBR,F"
                                                       << " gbr " << true;
    QTest::newRow("second code") << "GBR,F"
                                 << "f" << true;
    QTest::newRow("other country") << "GBR,F"
                                   << "D" << false;
    QTest::newRow("empty country") << "GBR"
                                   << "" << false;
    // The text splits into GBR and an empty code, and the empty country matches the latter. The
    // row before has no trailing comma and therefore refuses the same record.
    QTest::newRow("empty country, empty second code") << "GBR,"
                                                      << "" << true;
}

void TestImportFilters::countryFilter() {
    QFETCH(QString, filter);
    QFETCH(QString, country);
    RecordingMainServices services;
    cImportFilters filters;
    filters.setCountryFilterText(filter);
    const auto station = Station(country, 51, 0);
    QTEST(filters.CheckCountryFilter(*station), "passes");
}

void TestImportFilters::countryFilterReportsRejection() {
    RecordingMainServices services;
    cImportFilters filters;
    filters.setCountryFilterText("GBR,F");
    QVERIFY(!filters.CheckCountryFilter(*Station("D", 51, 0, "Hilltop", 89.1)));
    // The line names the record by site and frequency, the latter without padding zeros, and then
    // gives the reason.
    QCOMPARE(services.Errors, QStringList{"Hilltop 89.1 MHz - not in country filter list"});
}

void TestImportFilters::countryPrompt_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("panel");
    // Blanks go, but the letter case stays as typed; the comparison in the filter ignores case
    // anyway.
    QTest::newRow("blanks removed") << " ars , irq " << QStringList{"ars", "irq"} << "ars,irq";
    // The shorthand is recognised in either case, but only when it is the whole answer. As one
    // item of a list, two rows further down, it stays an ordinary code.
    QTest::newRow("IRQ+ expands") << "IRQ+" << QStringList{"ARS", "IRQ", "IRN", "KWT", "JOR", "SYR", "TUR"}
                                  << "ARS,IRQ,IRN,KWT,JOR,SYR,TUR";
    QTest::newRow("irq+ expands") << "irq+" << QStringList{"ARS", "IRQ", "IRN", "KWT", "JOR", "SYR", "TUR"}
                                  << "ARS,IRQ,IRN,KWT,JOR,SYR,TUR";
    QTest::newRow("IRQ+ in a list stays") << "IRQ+,TUR" << QStringList{"IRQ+", "TUR"} << "IRQ+,TUR";
    // An answer of blanks is empty once they are removed. It is stored as the star, not as an
    // empty code, and the panel shows words instead of the code list.
    QTest::newRow("empty answer means all") << "  " << QStringList{"*"} << "All countries";
}

void TestImportFilters::countryPrompt() {
    QFETCH(QString, answer);
    ScriptedUserInterface ui;
    ui.Inputs << answer;
    cImportFilters filters;
    filters.setCountryFilterText("GBR,F");
    // Attached after the starting filter is set, so the single signal expected below can only come
    // from the prompt.
    QSignalSpy status(&filters, &cImportFilters::FilterStatusChanged);

    QVERIFY(filters.PromptCountryFilter());
    QCOMPARE(ui.Prompts, QStringList{"Specify ITU country codes for file import filter\r\n\r\n* = all\r\n"});
    QTEST(g_CountryFilter, "codes");
    QCOMPARE(status.count(), 1);
    // Argument 0 of the signal is the country text; argument 1, used in the vertex file test, is
    // the distance text.
    QTEST(status.first().at(0).toString(), "panel");
}

// Cancelling the prompt used to turn the filter off; it now keeps it.
void TestImportFilters::cancelledCountryPromptKeepsFilter() {
    ScriptedUserInterface ui;
    // An empty optional stands for Cancel. An empty string would be an answer, and would switch to
    // all countries.
    ui.Inputs << std::nullopt;
    cImportFilters filters;
    filters.setCountryFilterText("GBR,F");
    QVERIFY(!filters.PromptCountryFilter());
    QCOMPARE(g_CountryFilter, (QStringList{"GBR", "F"}));
}

// The BRIFIC imports insist on a filter; cancelling the prompt used to ask
// again for ever, it now gives up.
void TestImportFilters::requireCountryFilter_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QList<std::optional<QString>>>("answers");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("messages");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("filter already set")
        << "GBR" << QList<std::optional<QString>>{} << true << 0 << QStringList{"GBR"};
    // The star is no filter, so the first message and prompt appear; the answer is the star again,
    // so a second round follows and ARS ends it. Two answers, two messages.
    QTest::newRow("asks until a filter is given")
        << "*" << QList<std::optional<QString>>{QString("*"), QString("ARS")} << true << 2
        << QStringList{"ARS"};
    // The message comes before the prompt, so even an immediate cancel has shown one. The filter
    // stays at the star and the result is false.
    QTest::newRow("cancel ends the import")
        << "*" << QList<std::optional<QString>>{std::nullopt} << false << 1 << QStringList{"*"};
}

void TestImportFilters::requireCountryFilter() {
    QFETCH(QString, filter);
    QFETCH(QList<std::optional<QString>>, answers);
    QFETCH(int, messages);
    ScriptedUserInterface ui;
    ui.Inputs = answers;
    cImportFilters filters;
    filters.setCountryFilterText(filter);

    QTEST(filters.RequireCountryFilter(), "result");
    QCOMPARE(ui.Messages.count(), messages);
    for (int i = 0; i < messages; ++i) {
        // The recorder keeps texts, titles and icons in parallel lists, so one index describes one
        // message box.
        QCOMPARE(ui.Messages.at(i), QStringLiteral("Please specify a country filter."));
        QCOMPARE(ui.Titles.at(i), QStringLiteral("ITU BRIFIC import"));
        QCOMPARE(ui.Icons.at(i), IUserInterface::Icon::Warning);
    }
    QTEST(g_CountryFilter, "codes");
}

// --- Distance from a point ---

void TestImportFilters::distanceFromPoint_data() {
    QTest::addColumn<QString>("country");
    QTest::addColumn<double>("chordKm"); // along the equator from the point 0N 0E
    QTest::addColumn<bool>("passes");
    QTest::addColumn<double>("reference"); // metres, or -9999
    QTest::addColumn<QString>("error");
    // Distances are stored in metres while the limit is in kilometres: 99.9 km becomes 99900 and
    // lies just inside 100.
    QTest::newRow("99.9 km passes") << "D" << 99.9 << true << 99900.0 << "";
    // The measured distance is stored in the record even when it is refused.
    QTest::newRow("100.1 km refused")
        << "D" << 100.1 << false << 100100.0 << "Hilltop 89.1 MHz - beyond distance limit";
    // Without a country the record is not measured, so -9999 stays in place and 500 km is accepted
    // in spite of the limit of 100.
    QTest::newRow("no country passes unmeasured") << "" << 500.0 << true << -9999.0 << "";
}

void TestImportFilters::distanceFromPoint() {
    QFETCH(QString, country);
    QFETCH(double, chordKm);
    QFETCH(bool, passes);
    QFETCH(double, reference);
    QFETCH(QString, error);
    RecordingMainServices services;
    ScriptedUserInterface ui;
    ui.Inputs << QString("100");
    cImportFilters filters;
    // Choosing a point also asks for the limit, which is why an answer was queued before this
    // call.
    QVERIFY(filters.DistanceFromPoint(0, 0));
    QCOMPARE(filters.DistanceFilter(), 100);

    // The reference point is on the equator, as is the station, so the difference in longitude is
    // itself the central angle and the chord comes out exact.
    const auto station = Station(country, 0, AngleForChord(chordKm));
    QCOMPARE(filters.CheckDistanceFilter(*station), passes);
    QVERIFY2(std::fabs(station->ReferenceDistance() - reference) < 1e-3, // 1 mm
             qPrintable(QString::number(station->ReferenceDistance(), 'f', 6)));
    // A beep marks a record that was measured and accepted. Refused records and those without a
    // country stay silent.
    QCOMPARE(ui.Beeps, passes && !country.isEmpty() ? 1 : 0);
    QCOMPARE(services.Errors, error.isEmpty() ? QStringList() : QStringList{error});
}

void TestImportFilters::distanceLimitAnswer_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("limit");
    // Blanks inside the number are removed as well, so "1 2" reads as 12.
    QTest::newRow("blanks removed") << " 1 2 " << 12;
    // A half goes to the even neighbour: 12.5 gives 12 and 13.5 gives 14. Ordinary rounding up
    // would give 13 in this row, so the pair tells the two rules apart.
    QTest::newRow("half to even down") << "12.5" << 12;
    QTest::newRow("half to even up") << "13.5" << 14;
    QTest::newRow("leading number") << "75km" << 75;
    QTest::newRow("no number") << "abc" << 0;
    // A negative limit is stored as 0, the value that means no distance filter.
    QTest::newRow("negative is no filter") << "-5" << 0;
}

void TestImportFilters::distanceLimitAnswer() {
    QFETCH(QString, answer);
    ScriptedUserInterface ui;
    ui.Inputs << answer;
    cImportFilters filters;
    // 40 is not among the expected limits, so a row can't pass merely because the old value was
    // kept.
    filters.setDistanceFilter(40);
    QVERIFY(filters.PromptDistanceLimit());
    QCOMPARE(ui.Prompts, QStringList{"Specify distance (km) limit for import filter\r\n\r\n0\t = none"});
    QTEST(filters.DistanceFilter(), "limit");
}

// Cancelling the limit prompt used to turn the filter off; it now keeps it.
void TestImportFilters::cancelledLimitPromptKeepsLimit() {
    ScriptedUserInterface ui;
    ui.Inputs << std::nullopt;
    cImportFilters filters;
    filters.setDistanceFilter(40);
    // Cancelling the limit does not cancel the choice of the point: the call succeeds, the new
    // latitude is in use and only the limit stays at 40.
    QVERIFY(filters.DistanceFromPoint(51.5, -0.1275));
    QCOMPARE(filters.DistanceFilter(), 40);
    QCOMPARE(filters.FilterLatitude(), 51.5);
}

// --- Vertex and border files ---

void TestImportFilters::vertexFileWithHeader() {
    RecordingMainServices services;
    ScriptedUserInterface ui;
    ui.Inputs << QString("50");
    cImportFilters filters;
    // Starts from a point filter, so that the check of IsPointUsed below shows the vertex file
    // taking over from it.
    QVERIFY(filters.DistanceFromPoint(10, 10));
    QSignalSpy status(&filters, &cImportFilters::FilterStatusChanged);
    ui.Inputs << QString("50");

    QVERIFY(filters.DistanceFromVertexFile(Fixture("fra_border.csv")));
    // The header line of the file supplies the administration, which also appears in the status
    // text.
    QCOMPARE(filters.VertexAdministration(), QStringLiteral("FRA"));
    QCOMPARE(filters.Vertices().count(), 4);
    QVERIFY(!filters.IsPointUsed());
    QCOMPARE(status.last().at(1).toString(), QStringLiteral("50 km (from FRA)"));

    // The administration's records pass unmeasured, whatever the letter case.
    const auto own = Station("fra", 10, 10);
    QVERIFY(filters.CheckDistanceFilter(*own));
    // The station is far outside the limit of 50 km, so only the match of the administration can
    // let it pass, and -9999 shows that nothing was measured.
    QCOMPARE(own->ReferenceDistance(), -9999.0);

    // Nearest vertex 2E 48N, 0.3 degrees north along its meridian.
    const auto near = Station("D", 48.0 - 0.3, 2.0);
    QVERIFY(filters.CheckDistanceFilter(*near));
    // About 33.36 km, inside the limit of 50. Along a meridian the difference in latitude is the
    // central angle, so the expected value is exact.
    QVERIFY(std::fabs(near->ReferenceDistance() - ChordForAngle(0.3) * 1000) < 1e-3);
    const auto far = Station("D", 46.0, 2.0);
    QVERIFY(!filters.CheckDistanceFilter(*far));
    // About 222.4 km from the same vertex, hence refused, and this is the only record that ends up
    // in the error list.
    QVERIFY(std::fabs(far->ReferenceDistance() - ChordForAngle(2.0) * 1000) < 1e-3);
    QCOMPARE(services.Errors, QStringList{"Hilltop 89.1 MHz - beyond distance limit"});
}

void TestImportFilters::vertexFileWithoutHeader() {
    ScriptedUserInterface ui;
    ui.Inputs << QString("20");
    cImportFilters filters;
    QVERIFY(filters.DistanceFromVertexFile(Fixture("plain.csv")));
    QCOMPARE(filters.VertexAdministration(), QString());
    QCOMPARE(filters.Vertices().count(), 2);
    QCOMPARE(filters.Vertices().at(1).Longitude, -1.5);
    QCOMPARE(filters.Vertices().at(1).Latitude, 47.2);
    // Without an administration the status names the file instead, and without its folder.
    QCOMPARE(filters.DistanceStatusText(), QStringLiteral("20 km (from plain.csv)"));
}

// A vertex file that cannot be read used to leave the filter measuring from
// whatever was left (or from 0N 0E); the choice is now refused and the
// previous filter stays.
void TestImportFilters::unreadableVertexFileKeepsFilter_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("single line") << "single_line.csv";
    QTest::newRow("empty vertex line") << "empty_line.csv";
    QTest::newRow("vertex line without comma") << "no_comma.csv";
    QTest::newRow("missing file") << "missing.csv";
}

void TestImportFilters::unreadableVertexFileKeepsFilter() {
    QFETCH(QString, file);
    ScriptedUserInterface ui;
    ui.Inputs << QString("30");
    cImportFilters filters;
    // Gives the filter a working point and a limit of 30 to fall back on; the status text saved
    // next is compared after the refusal.
    QVERIFY(filters.DistanceFromPoint(51.5, -0.1275));
    const QString before = filters.DistanceStatusText();
    // Removes the prompt for the point's limit, so that the empty list further down proves that
    // the file is read before any limit is asked for.
    ui.Prompts.clear();

    QVERIFY(!filters.DistanceFromVertexFile(Fixture(file)));
    QCOMPARE(ui.Messages, QStringList{"Couldn't load the vertex file"});
    QCOMPARE(ui.Icons, QList<IUserInterface::Icon>{IUserInterface::Icon::Warning});
    QVERIFY(ui.Prompts.isEmpty());
    QCOMPARE(filters.DistanceStatusText(), before);
    // The refused file must not be remembered, or the next check would try to measure from it.
    QCOMPARE(filters.VertexFile(), QString());

    // The same file again: refused without a second message.
    QVERIFY(!filters.DistanceFromVertexFile(Fixture(file)));
    // Counts the messages of both attempts together.
    QCOMPARE(ui.Messages.count(), 1);
}

void TestImportFilters::borderSection() {
    ScriptedUserInterface ui;
    // The answers are used in this order: first the country code, whose blanks are trimmed, then
    // the limit.
    ui.Inputs << QString(" F ") << QString("50");
    cImportFilters filters;
    filters.setBorderFile(Fixture("IDWM.csv"));
    QVERIFY(filters.DistanceFromBorder());
    QCOMPARE(ui.Prompts.first(), QStringLiteral("Specify ITU country code for IDWM border filter"));
    // The border file becomes the vertex file, with the code as its administration. The same pair
    // of values restores the selection in restoredSelectionLoadsOnFirstUse.
    QCOMPARE(filters.VertexFile(), Fixture("IDWM.csv"));
    QCOMPARE(filters.VertexAdministration(), QStringLiteral("F"));
    // Only the section of F is loaded, not the vertices of the other countries in the file.
    QCOMPARE(filters.Vertices().count(), 3);
    QCOMPARE(filters.Vertices().first().Longitude, 2.0);
    QCOMPARE(ui.Beeps, 2); // the headers of D and HOL
    QCOMPARE(filters.DistanceStatusText(), QStringLiteral("50 km (from F)"));

    // A degree of longitude shrinks with the cosine of the latitude, so the division turns a
    // distance along the parallel into degrees. 10 km is about 0.0899 degrees; divided by cos 49
    // and halved, that is about 0.0685, which puts the station roughly 5 km east of 3E 49N.
    const auto station = Station("D", 49.0, 3.0 + AngleForChord(10) / std::cos(49.0 * kPi / 180) / 2);
    QVERIFY(filters.CheckDistanceFilter(*station));
    QVERIFY(station->ReferenceDistance() > 0 && station->ReferenceDistance() < 10000);
}

// A code that is not in the border file used to measure every record from
// 0N 0E; it is now reported and the previous filter stays.
void TestImportFilters::borderCodeNotInFileKeepsFilter() {
    ScriptedUserInterface ui;
    ui.Inputs << QString("30");
    cImportFilters filters;
    filters.setBorderFile(Fixture("IDWM.csv"));
    QVERIFY(filters.DistanceFromPoint(51.5, -0.1275));
    // Only the prompts of the border choice should be counted below.
    ui.Prompts.clear();
    ui.Inputs << QString("XYZ");

    QVERIFY(!filters.DistanceFromBorder());
    QCOMPARE(ui.Messages, QStringList{"The border file has no border for the country code XYZ"});
    QCOMPARE(ui.Prompts.count(), 1); // no limit prompt
    // The point chosen earlier is still the reference, with its limit of 30 and no administration.
    QVERIFY(filters.IsPointUsed());
    QCOMPARE(filters.VertexAdministration(), QString());
    QCOMPARE(filters.DistanceFilter(), 30);
}

void TestImportFilters::emptyBorderCodeAsksNothing() {
    ScriptedUserInterface ui;
    // Blanks are trimmed to an empty code, which ends the choice after the first prompt. The
    // border file is then not taken over as the vertex file.
    ui.Inputs << QString("  ");
    cImportFilters filters;
    filters.setBorderFile(Fixture("IDWM.csv"));
    QVERIFY(!filters.DistanceFromBorder());
    QCOMPARE(ui.Prompts.count(), 1);
    QCOMPARE(filters.VertexFile(), QString());
}

// Settings restore the selection; the file is read once, by the first test.
void TestImportFilters::restoredSelectionLoadsOnFirstUse() {
    ScriptedUserInterface ui;
    cImportFilters filters;
    // The setters only store the selection. Nothing is read yet, so settings can be restored
    // without any message, even when the file has gone.
    filters.setVertexFile(Fixture("IDWM.csv"));
    filters.setVertexAdministration("F");
    filters.setDistanceFilter(50);
    QVERIFY(!filters.VerticesLoaded());

    const auto station = Station("D", 48.0, 2.0);
    QVERIFY(filters.CheckDistanceFilter(*station));
    QVERIFY(filters.VerticesLoaded());
    QCOMPARE(filters.Vertices().count(), 3);
    // The station stands exactly on a vertex of the section, so its distance is zero and not the
    // unmeasured -9999.
    QCOMPARE(station->ReferenceDistance(), 0.0);
}

void TestImportFilters::restoredSelectionThatCannotLoadRefusesWithOneMessage() {
    RecordingMainServices services;
    ScriptedUserInterface ui;
    cImportFilters filters;
    filters.setVertexFile(Fixture("IDWM.csv"));
    filters.setVertexAdministration("XYZ");
    filters.setDistanceFilter(50);

    // The attempt to load fails here and shows the one message. The later checks remember the
    // failure and refuse without showing it again.
    QVERIFY(!filters.PrepareDistanceFilter());
    QCOMPARE(ui.Messages.count(), 1);
    const auto first = Station("D", 0, 0);
    // This is the position that measures 0 from the border of F in the test above. It is refused
    // here without being measured, so a failed selection neither falls back to other vertices nor
    // lets records through.
    const auto second = Station("D", 48, 2);
    QVERIFY(!filters.CheckDistanceFilter(*first));
    QVERIFY(!filters.CheckDistanceFilter(*second));
    QCOMPARE(second->ReferenceDistance(), -9999.0);
    QCOMPARE(ui.Messages.count(), 1);
    // These refusals aren't written to the error list, unlike records that lie beyond the limit.
    QVERIFY(services.Errors.isEmpty());
}

// Vertex and border files with LF or lone CR line ends read as their CR LF
// fixtures do: same vertices, administration, status and messages.
void TestImportFilters::lineEndsGiveTheSameFilter_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("code"); // empty for a vertex file
    QTest::addColumn<QString>("lineEnd");
    QTest::addColumn<bool>("chosen");
    const QString ends[] = {QStringLiteral("\n"), QStringLiteral("\r")};
    const char* names[] = {"LF", "CR"};
    // Six cases for each of the two line ends, twelve rows in all. The successful and the refused
    // choices are both covered, since the messages must agree too.
    for (int e = 0; e < 2; ++e) {
        QTest::addRow("vertex file with header, %s", names[e]) << "fra_border.csv"
                                                               << "" << ends[e] << true;
        QTest::addRow("vertex file without header, %s", names[e]) << "plain.csv"
                                                                  << "" << ends[e] << true;
        QTest::addRow("border section, %s", names[e]) << "IDWM.csv"
                                                      << "F" << ends[e] << true;
        // The last section is ended by the end of the file and not by another header, so it is
        // tested apart from F.
        QTest::addRow("last border section, %s", names[e]) << "IDWM.csv"
                                                           << "HOL" << ends[e] << true;
        QTest::addRow("border code not in file, %s", names[e]) << "IDWM.csv"
                                                               << "XYZ" << ends[e] << false;
        QTest::addRow("unreadable vertex file, %s", names[e]) << "no_comma.csv"
                                                              << "" << ends[e] << false;
    }
}

void TestImportFilters::lineEndsGiveTheSameFilter() {
    QFETCH(QString, file);
    QFETCH(QString, code);
    QFETCH(QString, lineEnd);
    QFETCH(bool, chosen);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile original(Fixture(file));
    QVERIFY(original.open(QIODevice::ReadOnly));
    QByteArray bytes = original.readAll();
    // Makes sure that the fixture really has CR LF ends. Otherwise the replacement would change
    // nothing and the comparison would prove nothing.
    QVERIFY(bytes.contains("\r\n"));
    bytes.replace("\r\n", lineEnd.toLatin1());
    // The copy keeps its file name, because the status text of a file without a header contains
    // it.
    const QString variant = dir.filePath(file);
    QFile out(variant);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(bytes), bytes.size());
    // Closing flushes the bytes to disk before the filter opens the file by its path.
    out.close();

    // Makes one choice with a new interface and a new filter and flattens everything observable
    // into a list of strings, so two runs can be compared in one step and neither affects the
    // other.
    const auto outcome = [&](const QString& path) {
        ScriptedUserInterface ui;
        cImportFilters filters;
        bool ok;
        if (code.isEmpty()) {
            ui.Inputs << QString("50");
            ok = filters.DistanceFromVertexFile(path);
        } else {
            // When the code isn't in the file, the second answer is left unused, because the limit
            // is then not asked for.
            ui.Inputs << code << QString("50");
            filters.setBorderFile(path);
            ok = filters.DistanceFromBorder();
        }
        QStringList vertices;
        for (const cImportFilters::Vertex& v : filters.Vertices())
            vertices << QString::number(v.Longitude) + u',' + QString::number(v.Latitude);
        return QStringList{ok ? "chosen" : "refused", filters.VertexAdministration(),
                           filters.DistanceStatusText(), QString::number(ui.Beeps)} +
               ui.Messages + vertices;
    };
    const QStringList expected = outcome(Fixture(file));
    // Checks the CR LF run on its own first. Without this, two runs that failed in the same way
    // would count as equal.
    QCOMPARE(expected.first(), QString(chosen ? "chosen" : "refused"));
    QCOMPARE(outcome(variant), expected);
}

void TestImportFilters::statusTexts() {
    ScriptedUserInterface ui;
    ui.Inputs << QString("50");
    cImportFilters filters;
    QCOMPARE(filters.CountryStatusText(), QStringLiteral("All countries"));
    QCOMPARE(filters.DistanceStatusText(), QStringLiteral("All distances"));
    QVERIFY(filters.DistanceFromPoint(51.5, -0.1275));
    // 0.1275 degrees is 7.65 minutes, that is 7 minutes 39 seconds, and the negative sign becomes
    // W: 000W0739. In the same way 51.5 becomes 51N3000.
    QCOMPARE(filters.DistanceStatusText(), QStringLiteral("50 km (from 51N3000 000W0739)"));
    // A limit of 0 switches the filter off although the point is still set, so the text no longer
    // mentions it.
    filters.setDistanceFilter(0);
    QCOMPARE(filters.DistanceStatusText(), QStringLiteral("All distances"));
}

QTEST_MAIN(TestImportFilters)
#include "tst_importfilters.moc"
