/*
 * Checks the import and export of LEGBAC files, whose records are text lines of fixed columns. For
 * the import, lines are built from numbered fields, written to a temporary directory and read into
 * the station list, whose properties are then compared. For the export, stations are set up in
 * code, written out, and single columns are cut from the result. A RecordingMainServices object in
 * each such test collects status and warnings and can supply filters. The station list and the
 * country catalogue are renewed before each test row, and the country table must be filled before
 * the first.
 */
#include "adapters/files/mLegbacFiles.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/cCoordinatedCountries.h"
#include "model/mConvert.h"
#include "model/mCountries.h"
#include "model/mExchangeFields.h"
#include "model/mGlobals.h"

#include "RecordingMainServices.h"
#include "StationBuilder.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using StationEdit = std::function<void(cBCStation&)>;
// Lets a function be stored as a test data column, so a row can carry the change it makes to a
// station.
Q_DECLARE_METATYPE(StationEdit)

namespace {

// Field number: first column (from 1) and width of a 539-column line.
const QHash<int, QPair<int, int>> kFields{
    {1, {1, 6}},     {2, {7, 1}},     {3, {8, 1}},     {4, {9, 6}},    {5, {15, 1}},    {6, {16, 1}},
    {7, {17, 6}},    {8, {23, 3}},    {9, {26, 20}},   {10, {46, 7}},  {11, {53, 3}},   {12, {56, 6}},
    {13, {62, 4}},   {14, {66, 5}},   {15, {71, 4}},   {16, {75, 5}},  {17, {80, 3}},   {18, {83, 1}},
    {19, {84, 1}},   {20, {85, 3}},   {21, {88, 3}},   {22, {91, 3}},  {23, {94, 180}}, {24, {274, 72}},
    {25, {346, 72}}, {26, {418, 32}}, {27, {450, 27}}, {28, {477, 2}}, {29, {479, 1}},  {30, {480, 60}}};

using Fields = QMap<int, QString>;

// A line of 539 columns with each text at the start of its field.
QString Line(const Fields& fields) {
    // Starts as all blanks, so a field that is not named in the map is read as blank.
    QString line(mLegbacFiles::LineWidth, u' ');
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const auto [first, width] = kFields.value(it.key());
        // A longer text would run into the next field. The check works only in builds with
        // assertions enabled.
        Q_ASSERT(it.value().size() <= width);
        // Replaces exactly as many characters as the text has, so the line keeps its length. The
        // table counts from 1, QString from 0.
        line.replace(first - 1, it.value().size(), it.value());
    }
    return line;
}

// A plain FM record in France: 98.5 MHz at 3°15'E 43°30'N, 10 dBkW.
Fields Base() {
    // Field 20 holds tenths of a dBW: 400 is 40 dBW, and 40 - 30 gives 10 dBkW. Fields left out
    // here, such as 21 to 25, are blank, and the rows about unset values depend on that.
    return {{7, "98500"},  {8, "F"},  {9, "SITE"}, {11, "F"}, {12, "003E15"},
            {14, "43N30"}, {18, "H"}, {20, "400"}, {27, "F"}};
}

// Works on its own copy of the fields. An empty text in the changes blanks a field, because Line()
// then writes nothing into it.
Fields With(Fields fields, const Fields& changes) {
    for (auto it = changes.begin(); it != changes.end(); ++it)
        fields[it.key()] = it.value();
    return fields;
}

// The columns first to last (from 1) of a written line.
QString Columns(const QByteArray& line, int first, int last) {
    // Latin-1 maps each byte to one character, so byte positions and column numbers agree. Columns
    // beyond the end of the data are missing from the result, which makes a comparison fail.
    return QString::fromLatin1(line.mid(first - 1, last - first + 1));
}

} // namespace

// two.asc in tests/data/adapters/legbac is built from the field layout by
// make_fixtures.py in that folder (python3 make_fixtures.py).
class TestLegbac : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void readsFixture();
    void lineEnds_data();
    void lineEnds();
    void fields_data();
    void fields();
    void warnings_data();
    void warnings();
    void entryDate_data();
    void entryDate();
    void expandTwoDigitYearDate_data();
    void expandTwoDigitYearDate();
    void coordinatedCountries_data();
    void coordinatedCountries();
    void filtersAndKeys();
    void emptyFileFails();

    void writtenColumns_data();
    void writtenColumns();
    void tooWideValueLeavesRecordOut_data();
    void tooWideValueLeavesRecordOut();
    void noSelectedStation();
    void commaDecimalLocale();
    void roundTrip();

private:
    // Returns the full path, or an empty string when the file cannot be opened.
    QString WriteBytes(const QString& name, const QByteArray& bytes) const;
    // Uses one fixed file name, so a second call in a test replaces the first file.
    QString WriteLines(const QStringList& lines) const;
    // The file written from the selected records, with 14 May 2024 as today.
    QByteArray Export(const QString& name = QStringLiteral("out.asc")) const;

    QTemporaryDir m_Dir;
    std::unique_ptr<cBCStations> m_Stations;
    // Owns the countries that g_CoordinatedCountries points to.
    std::unique_ptr<cCoordinatedCountries> m_Catalogue;
};

void TestLegbac::initTestCase() {
    TestSupport::InitTestEnvironment();
    QVERIFY(m_Dir.isValid());
    // init() copies the codes out of g_Countries, so the table has to be filled before the first
    // test runs.
    mCountries::FillCountries();
}

void TestLegbac::init() {
    TestSupport::ResetGlobals();
    m_Stations = TestSupport::NumberedStations();
    m_Catalogue = std::make_unique<cCoordinatedCountries>();
    // Entry 0 is passed over; the country codes are taken from index 1 on.
    for (std::size_t i = 1; i < g_Countries.size(); ++i) {
        auto country = std::make_shared<cCoordinatedCountry>();
        country->setCountry(g_Countries[i][0]);
        // The code serves both as the country of the entry and as its key.
        m_Catalogue->Add(country, g_Countries[i][0]);
    }
    g_CoordinatedCountries = m_Catalogue.get();
}

void TestLegbac::cleanup() {
    // Comes first so that the globals are reset while the list and the catalogue still exist.
    TestSupport::ResetGlobals();
    m_Stations.reset();
    m_Catalogue.reset();
}

QString TestLegbac::WriteBytes(const QString& name, const QByteArray& bytes) const {
    const QString path = m_Dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return QString();
    file.write(bytes);
    // The file object closes on return and flushes its data, so the caller gets the path of a
    // finished file.
    return path;
}

QString TestLegbac::WriteLines(const QStringList& lines) const {
    // Encodes in Windows-1252, one byte for each character, so that columns stay at their byte
    // positions. Every line, including the last, gets a CR LF.
    return WriteBytes(QStringLiteral("lines.asc"), mConvert::ToWindows1252(lines.join("\r\n") + "\r\n"));
}

QByteArray TestLegbac::Export(const QString& name) const {
    const QString path = m_Dir.filePath(name);
    // A failed export and an export without records both give an empty array here. A test that has
    // to tell them apart must call the writer itself.
    if (!mLegbacFiles::WriteLegbacFile(path, QDate(2024, 5, 14))) return QByteArray();
    return TestSupport::ReadBytes(path);
}

void TestLegbac::readsFixture() {
    RecordingMainServices services;
    QVERIFY(mLegbacFiles::ImportLegbacFile(TestSupport::DataPath("adapters/legbac/two.asc")));
    QCOMPARE(services.Status, QStringLiteral("File contained 2 valid record(s)"));
    QCOMPARE(services.Errors, QStringList());
    // The blank line between the records is none.
    QCOMPARE(m_Stations->Count(), 2);

    const cBCStation& mixed = m_Stations->Item(1);
    // Keys count from 0 and Item() from 1, so the first record is Item(1) with the key ID:0.
    QCOMPARE(mixed.Key(), QStringLiteral("ID:0"));
    QCOMPARE(mixed.ItuNumber(), QStringLiteral("123456"));
    QCOMPARE(mixed.EntryDate(), QStringLiteral("15/03/1997"));
    QCOMPARE(mixed.Frequency(), 98.5);
    QCOMPARE(mixed.Bandwidth(), 300.0);
    QCOMPARE(mixed.Administration(), QStringLiteral("F"));
    QCOMPARE(mixed.SiteName(), QStringLiteral("Béziers Œil"));
    QCOMPARE(mixed.AdministrationReference(), QStringLiteral("REF1"));
    // 3 degrees 15 minutes 30 seconds. QCOMPARE allows a tiny relative difference between doubles,
    // so the last bit of the sum does not matter.
    QCOMPARE(mixed.Longitude(), 3 + 15 / 60.0 + 30 / 3600.0);
    QCOMPARE(mixed.Latitude(), 43 + 30 / 60.0 + 15 / 3600.0);
    QCOMPARE(mixed.SiteAltitude(), 120.0);
    QCOMPARE(mixed.AntennaHeight(), 45.0);
    QCOMPARE(mixed.Polarisation(), int(bcpMixed));
    QCOMPARE(mixed.TotalERP(), 10.0);
    // The values agree with the total: two planes of 7 dBkW add up to 2 x 10^0.7 = 10.02 kW, about
    // 10 dBkW.
    QCOMPARE(mixed.ERPH(), 7.0);
    QCOMPARE(mixed.ERPV(), 7.0);
    for (int i = 0; i < 36; ++i) {
        // The three series differ on purpose. A shifted index would show, and so would swapped
        // patterns: at i = 5 the horizontal value is 0 and the vertical one 5.
        QCOMPARE(mixed.EffHgt(i), 100.0 + i);
        QCOMPARE(mixed.HRPH(i), double(i % 5));
        QCOMPARE(mixed.HRPV(i), double(i % 7));
    }
    QCOMPARE(mixed.CoordinatedCountriesToString(",", false), QStringLiteral("[F,D,SUI]"));
    QCOMPARE(mixed.Operational(), 1);
    // The comment keeps its whole text, although the two numbers checked next are also read out of
    // it.
    QCOMPARE(mixed.Comments(), QStringLiteral("A1SUP=12.5 Max VRP=14.0"));
    QCOMPARE(mixed.A1Suppression().toDouble(), 12.5);
    QCOMPARE(mixed.VrpMax().toDouble(), 14.0);
    QCOMPARE(mixed.Source(), int(sdsLegbacAscii));
    QVERIFY(mixed.Selected());
    QVERIFY(mixed.ImportSource().startsWith(QStringLiteral("LEGBAC file: 'two.asc'  dated: ")));

    const cBCStation& horizontal = m_Stations->Item(2);
    QCOMPARE(horizontal.Key(), QStringLiteral("ID:1"));
    QCOMPARE(horizontal.EntryDate(), QStringLiteral("01/01/1971"));
    // 1 degree 45 minutes west; west is negative.
    QCOMPARE(horizontal.Longitude(), -1.75);
    QCOMPARE(horizontal.Latitude(), 52 + 7 / 60.0);
    QCOMPARE(horizontal.HRPH(35), 3.0);
    // This record is horizontal, so its vertical pattern stays at 0.
    QCOMPARE(horizontal.HRPV(35), 0.0);
    QCOMPARE(horizontal.Operational(), 0);
}

void TestLegbac::lineEnds_data() {
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR") << QByteArray("\r");
}

void TestLegbac::lineEnds() {
    QFETCH(QByteArray, lineEnd);
    RecordingMainServices services;
    QByteArray bytes = TestSupport::ReadBytes(TestSupport::DataPath("adapters/legbac/two.asc"));
    // For the CR LF row this changes nothing.
    bytes.replace("\r\n", lineEnd);
    QVERIFY(mLegbacFiles::ImportLegbacFile(WriteBytes("ends.asc", bytes)));
    QCOMPARE(m_Stations->Count(), 2);
    QCOMPARE(m_Stations->Item(2).SiteName(), QStringLiteral("HILLTOP"));
    // The latitude comes from a fixed place in the second line. A line end character left at its
    // start would shift the columns by one and spoil the value.
    QCOMPARE(m_Stations->Item(2).Latitude(), 52 + 7 / 60.0);
}

void TestLegbac::fields_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("property");
    QTest::addColumn<double>("expected");
    // Each row changes only the named fields of the plain record, so the expected value depends on
    // nothing else.
    const auto row = [](const char* name, const Fields& changes, const char* property, double expected) {
        QTest::newRow(name) << Line(With(Base(), changes)) << property << expected;
    };
    row("longitude east", {{12, "005E30"}}, "Longitude", 5.5);
    row("longitude west", {{12, "005W30"}}, "Longitude", -5.5);
    row("longitude east lower case", {{12, "005e30"}}, "Longitude", 5.5);
    // A letter other than E counts as west: 5 + 30 / 60 = 5.5, then negated.
    row("longitude without letter is west", {{12, "005 30"}}, "Longitude", -5.5);
    // 36 seconds add 36 / 3600 = 0.01 to 5.5. The next row puts the same digits at the other end
    // of the four columns and expects the same result.
    row("seconds in the first columns", {{12, "005W30"}, {13, "36"}}, "Longitude", -5.51);
    row("seconds in the last columns", {{12, "005W30"}, {13, "  36"}}, "Longitude", -5.51);
    row("latitude north", {{14, "51N30"}}, "Latitude", 51.5);
    row("latitude south", {{14, "51S30"}}, "Latitude", -51.5);
    row("latitude without letter is south", {{14, "51X30"}}, "Latitude", -51.5);
    // A blank total ERP is read as 0, and 0 / 10 - 30 = -30. A blank horizontal or vertical ERP
    // stays unset instead.
    row("blank total ERP", {{20, ""}}, "TotalERP", -30.0);
    // Counted in tenths: -5 / 10 - 30 = -30.5.
    row("total ERP", {{20, "-5"}}, "TotalERP", -30.5);
    row("blank horizontal ERP unset", {}, "ERPH", UnsetValue);
    row("horizontal ERP", {{21, "400"}}, "ERPH", 10.0);
    row("vertical ERP", {{22, "250"}}, "ERPV", -5.0);
    row("blank polarisation is none", {{18, ""}, {24, "07"}}, "Polarisation", double(bcpNone));
    // Both pattern fields hold 07, yet neither is used unless a polarisation is given.
    row("blank polarisation reads no pattern", {{18, ""}, {24, "07"}, {25, "07"}}, "HRPH0", 0.0);
    row("vertical reads the vertical pattern", {{18, "V"}, {25, "07"}}, "HRPV0", 7.0);
    row("vertical ignores the horizontal pattern", {{18, "V"}, {24, "07"}}, "HRPH0", 0.0);
    // The lower case h also counts as horizontal.
    row("horizontal ignores the vertical pattern", {{18, "h"}, {25, "07"}}, "HRPV0", 0.0);
    row("effective height", {{23, "  120"}}, "EffHgt0", 120.0);
    row("blank effective height unset", {}, "EffHgt0", UnsetValue);
    row("blank site altitude unset", {}, "SiteAltitude", UnsetValue);
    row("site altitude with point", {{16, "12.5"}}, "SiteAltitude", 12.5);
    row("antenna height", {{17, "150"}}, "AntennaHeight", 150.0);
    row("apertures", {{28, "4"}}, "Apertures", 4.0);
    row("blank apertures keep the default", {}, "Apertures", 1.0);
    row("operational 1", {{29, "1"}}, "Operational", 1.0);
    row("operational blank", {}, "Operational", 0.0);
    row("A1SUP marker", {{30, "A1SUP=10"}}, "A1Suppression", 10.0);
    // "A1SUP=12.5" takes 10 characters and a blank follows, so the second marker begins at
    // character 12.
    row("Max VRP marker at character 12", {{30, "A1SUP=12.5 Max VRP=14.0"}}, "VrpMax", 14.0);
    // The blank is dropped, not taken as the end of the number: 98100 kHz is 98.1 MHz.
    row("blanks inside a number", {{7, "98 100"}}, "Frequency", 98.1);
    row("non-numeric field reads 0", {{17, "ABC"}}, "AntennaHeight", 0.0);
    // 539 + 61 = 600 characters; what follows the last column must not disturb the record.
    QTest::newRow("line of 600 characters") << Line(Base()) + QString(61, u'9') << "Frequency" << 98.5;
    // Cut after column 90, just before the vertical ERP in columns 91 to 93. The missing columns
    // are read as blank, hence unset.
    QTest::newRow("short line padded") << Line(Base()).left(90) << "ERPV" << UnsetValue;
}

void TestLegbac::fields() {
    QFETCH(QString, line);
    QFETCH(QString, property);
    QFETCH(double, expected);
    RecordingMainServices services;
    QVERIFY(mLegbacFiles::ImportLegbacFile(WriteLines({line})));
    QCOMPARE(m_Stations->Count(), 1);
    const cBCStation& s = m_Stations->Item(1);
    // Maps the property names of the data rows to values, with whole numbers and text converted to
    // double, so one comparison serves all rows.
    const QHash<QString, double> values{{"Longitude", s.Longitude()},
                                        {"Latitude", s.Latitude()},
                                        {"TotalERP", s.TotalERP()},
                                        {"ERPH", s.ERPH()},
                                        {"ERPV", s.ERPV()},
                                        {"Polarisation", s.Polarisation()},
                                        {"HRPH0", s.HRPH(0)},
                                        {"HRPV0", s.HRPV(0)},
                                        {"EffHgt0", s.EffHgt(0)},
                                        {"SiteAltitude", s.SiteAltitude()},
                                        {"AntennaHeight", s.AntennaHeight()},
                                        {"Apertures", s.Apertures().toDouble()},
                                        {"Operational", s.Operational()},
                                        {"A1Suppression", s.A1Suppression().toDouble()},
                                        {"VrpMax", s.VrpMax().toDouble()},
                                        {"Frequency", s.Frequency()}};
    // value() gives 0 for an unknown name. Without this check a misspelt property would pass in
    // the rows that expect 0.
    QVERIFY(values.contains(property));
    QCOMPARE(values.value(property), expected);
}

void TestLegbac::warnings_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("errors");
    const auto line = [](const Fields& changes) { return Line(With(Base(), changes)); };
    QTest::newRow("sound record") << line({}) << QStringList();
    // The text names the record by number, site and frequency. The number is that of its key, here
    // 0.
    QTest::newRow("longitude without letter")
        << line({{12, "005 30"}}) << QStringList{"0 (SITE 98.5 MHz) - Suspect longitude string '005 30'"};
    // The letter is present, but the minus sign alone makes the text suspect.
    QTest::newRow("longitude with minus")
        << line({{12, "-05W30"}}) << QStringList{"0 (SITE 98.5 MHz) - Suspect longitude string '-05W30'"};
    QTest::newRow("latitude without letter")
        << line({{14, "51 30"}}) << QStringList{"0 (SITE 98.5 MHz) - Suspect latitude string '51 30'"};
    // The leading blank of the field is gone in the message, so the list is trimmed before it is
    // reported.
    QTest::newRow("unknown country code")
        << line({{27, " XYZ"}}) << QStringList{"0 (SITE 98.5 MHz) - Suspect coordinated country list 'XYZ'"};
    QTest::newRow("blank country list") << line({{27, ""}}) << QStringList();
    // Built without the plain record, so both position fields are blank. Each gives its own
    // warning, longitude first, and the quotes hold the full width of 6 and 5 blanks.
    QTest::newRow("no position at all")
        << Line({{7, "98500"}, {9, "SITE"}})
        << QStringList{"0 (SITE 98.5 MHz) - Suspect longitude string '      '",
                       "0 (SITE 98.5 MHz) - Suspect latitude string '     '"};
}

// Warnings name the record and do not stop it.
void TestLegbac::warnings() {
    QFETCH(QString, line);
    QFETCH(QStringList, errors);
    RecordingMainServices services;
    QVERIFY(mLegbacFiles::ImportLegbacFile(WriteLines({line})));
    QCOMPARE(services.Errors, errors);
    // The record is in the list even when warnings were given.
    QCOMPARE(m_Stations->Count(), 1);
}

void TestLegbac::entryDate_data() {
    QTest::addColumn<QString>("field");
    // The text kept by the record and the date it reports are separate columns, because a text
    // that is no valid date is still kept.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("entryDate");
    QTest::newRow("71 is 1971") << "010171"
                                << "01/01/1971"
                                << "01/01/1971";
    // 70 and 71 lie on either side of the change of century: up to 70 means 20xx, from 71 on 19xx.
    QTest::newRow("70 is 2070") << "311270"
                                << "31/12/2070"
                                << "31/12/2070";
    // The locale of the tests reads month first; the file's day stays first.
    QTest::newRow("day first") << "020399"
                               << "02/03/1999"
                               << "02/03/1999";
    // Six blanks are split like any other text, which gives blank day and month and a year of 20
    // plus two blanks. That is no date, so the reported one is empty.
    QTest::newRow("blank") << ""
                           << "  /  /20  "
                           << "";
    // 31 February is expanded and kept as text but reported as no date.
    QTest::newRow("no date") << "310299"
                             << "31/02/1999"
                             << "";
}

void TestLegbac::entryDate() {
    QFETCH(QString, field);
    RecordingMainServices services;
    QVERIFY(mLegbacFiles::ImportLegbacFile(WriteLines({Line(With(Base(), {{4, field}}))})));
    const cBCStation& s = m_Stations->Item(1);
    QTEST(s.EntryDate(), "entryDate");
    // The text the record keeps shows in its station-file row.
    QFETCH(QString, stored);
    QVERIFY(s.StationToString(false).contains(stored));
}

void TestLegbac::expandTwoDigitYearDate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("71") << "010171"
                        << "01/01/1971";
    QTest::newRow("70") << "311270"
                        << "31/12/2070";
    QTest::newRow("00") << "290200"
                        << "29/02/2000";
    // The year is not checked for digits; a blank one gets the prefix 20 as it stands.
    QTest::newRow("blank year") << "0101  "
                                << "01/01/20  ";
    // Only texts of exactly six characters are expanded; shorter and longer ones come back
    // unchanged.
    QTest::newRow("five characters") << "01017"
                                     << "01017";
    QTest::newRow("seven characters") << "0101971"
                                      << "0101971";
    QTest::newRow("empty") << ""
                           << "";
}

void TestLegbac::expandTwoDigitYearDate() {
    QFETCH(QString, text);
    QTEST(mExchangeFields::ExpandTwoDigitYearDate(text), "expected");
}

void TestLegbac::coordinatedCountries_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("codes");
    // The list is cut into slots of three characters, so a one-letter code is followed by two
    // blanks.
    QTest::newRow("three slots") << "F  D  SUI" << true << "[F,D,SUI]";
    QTest::newRow("blank") << "   " << true << "";
    // The result is false only when codes are given and none is known. A blank list is true, and
    // so is a list with at least one known code, as in the QQQ row.
    QTest::newRow("unknown code") << "XYZ" << false << "";
    QTest::newRow("same code twice") << "F  F  " << true << "[F]";
    // The code is found regardless of case but kept as it was written.
    QTest::newRow("lower case") << "sui" << true << "[sui]";
    QTest::newRow("unknown slot passed over") << "QQQ D" << true << "[D]";
    // Blanks at the front are removed before the text is cut into slots.
    QTest::newRow("leading blanks trimmed") << "   G  HOL" << true << "[G,HOL]";
}

void TestLegbac::coordinatedCountries() {
    QFETCH(QString, list);
    QFETCH(bool, result);
    cBCStation station;
    // The parser fills the container of the station directly; its return value only tells whether
    // the list made sense.
    QCOMPARE(mExchangeFields::ParseCoordinatedCountries(list, station.CoordinatedCountries()), result);
    QTEST(station.CoordinatedCountriesToString(",", false), "codes");
}

// Both filters apply; a refused record uses no key.
void TestLegbac::filtersAndKeys() {
    RecordingMainServices services;
    // A filter that returns true lets the record in, so this one refuses records from D.
    services.CountryFilter = [](cBCStation& s) { return s.Country() != QStringLiteral("D"); };
    services.DistanceFilter = [](cBCStation& s) { return s.SiteName() != QStringLiteral("FAR"); };
    const QString first = Line(Base());
    const QString german = Line(With(Base(), {{11, "D"}}));
    const QString far = Line(With(Base(), {{9, "FAR"}}));
    const QString last = Line(With(Base(), {{9, "LAST"}}));
    QVERIFY(mLegbacFiles::ImportLegbacFile(WriteLines({first, german, far, last})));
    QCOMPARE(services.Status, QStringLiteral("File contained 2 valid record(s)"));
    QCOMPARE(m_Stations->Count(), 2);
    // Four lines go in and the second and third are refused, so the last one gets ID:1 and not
    // ID:3.
    QCOMPARE(m_Stations->Item(2).Key(), QStringLiteral("ID:1"));
    QCOMPARE(m_Stations->Item(2).SiteName(), QStringLiteral("LAST"));
}

void TestLegbac::emptyFileFails() {
    RecordingMainServices services;
    QVERIFY(!mLegbacFiles::ImportLegbacFile(WriteBytes("empty.asc", QByteArray())));
    // The number at the end belongs to the status text and is pinned with it.
    QCOMPARE(services.Status, QStringLiteral("Input past end of file at line 60"));
    QCOMPARE(m_Stations->Count(), 0);
}

void TestLegbac::writtenColumns_data() {
    QTest::addColumn<StationEdit>("edit");
    // The first column to compare, counted from 1. The length of the expected text gives the last
    // one, so trailing blanks in it check the padding.
    QTest::addColumn<int>("first");
    QTest::addColumn<QString>("expected");
    const auto none = StationEdit([](cBCStation&) {});
    QTest::newRow("frequency in kHz") << none << 17 << "98500 ";
    // (10 + 30) x 10 = 400. The six columns cover both ERP fields, so the three blanks show that
    // the unset vertical value is left empty.
    QTest::newRow("horizontal ERP set, vertical unset")
        << StationEdit([](cBCStation& s) { s.setERPH(10); }) << 88 << "400   ";
    QTest::newRow("total ERP below 1 W")
        << StationEdit([](cBCStation& s) { s.setTotalERP(-30.5); }) << 85 << "-5 ";
    QTest::newRow("entry date") << StationEdit([](cBCStation& s) { s.setEntryDate("01/02/1997"); }) << 9
                                << "010297";
    QTest::newRow("no entry date is today") << none << 9 << "140524";
    // 19 columns span fields 12 to 15, that is 6 + 4 + 5 + 4: both coordinates with their seconds.
    QTest::newRow("no position") << StationEdit([](cBCStation& s) {
        s.setLatitude(UnsetValue);
        s.setLongitude(UnsetValue);
    }) << 56 << QString(19, u' ');
    // Degrees take three digits, and the seconds are written as 00 with two blanks behind them.
    QTest::newRow("5.5 degrees west")
        << StationEdit([](cBCStation& s) { s.setLongitude(-5.5); }) << 56 << "005W3000  ";
    QTest::newRow("latitude with seconds")
        << StationEdit([](cBCStation& s) { s.setLatitude(43.5 + 15 / 3600.0); }) << 66 << "43N3015  ";
    QTest::newRow("coordinated countries") << StationEdit([](cBCStation& s) {
        for (const char* code : {"F", "D", "SUI"}) {
            auto c = std::make_shared<cCoordinatedCountry>();
            c->setCountry(code);
            s.CoordinatedCountries().Add(c, code);
        }
    }) << 450 << QStringLiteral("F  D  SUI") + QString(18, u' ');
    // The two characters are replaced by blanks, not removed, so the name keeps its length.
    QTest::newRow("site name slash and asterisk")
        << StationEdit([](cBCStation& s) { s.setSiteName("A/B*C"); }) << 26 << "A B C" + QString(15, u' ');
    // An unknown state is exported as operational; only an explicit no gives 0.
    QTest::newRow("operational not set is 1")
        << StationEdit([](cBCStation& s) { s.setOperational(tsNotSet); }) << 479 << "1";
    QTest::newRow("operational no") << StationEdit([](cBCStation& s) { s.setOperational(tsNo); }) << 479
                                    << "0";
    // The text has 61 characters; the last field holds 60, so the z is lost without a warning.
    QTest::newRow("comments cut after 60")
        << StationEdit([](cBCStation& s) { s.setComments(QString(59, u'x') + "yz"); }) << 480
        << QString(59, u'x') + "y";
    // Eight columns cover the site altitude (5) and the antenna height (3).
    QTest::newRow("unset heights blank") << none << 75 << QString(8, u' ');
    QTest::newRow("decimal site altitude")
        << StationEdit([](cBCStation& s) { s.setSiteAltitude(12.5); }) << 75 << "12.5 ";
    QTest::newRow("unset effective height blank") << none << 94 << QString(5, u' ');
    // 120.5 becomes 121. Rounding halves to the even number would give 120.
    QTest::newRow("effective height whole")
        << StationEdit([](cBCStation& s) { s.setEffHgt(0, 120.5); }) << 94 << "121  ";
    // An unset pattern value becomes 0, while an unset effective height stays blank.
    QTest::newRow("unset pattern value 0") << none << 274 << "0 ";
    // The second vertical value starts at 346 + 2 = 348, and 2.5 rounds to 3.
    QTest::newRow("pattern half away from zero")
        << StationEdit([](cBCStation& s) { s.setHRPV(1, 2.5); }) << 348 << "3 ";
    QTest::newRow("apertures outside FM blank")
        << StationEdit([](cBCStation& s) { s.setFrequency(225.648); }) << 477 << "  ";
}

void TestLegbac::writtenColumns() {
    QFETCH(StationEdit, edit);
    QFETCH(int, first);
    QFETCH(QString, expected);
    RecordingMainServices services;
    auto station = std::make_shared<cBCStation>();
    station->setSiteName("SITE");
    station->setFrequency(98.5);
    station->setLatitude(43.5);
    station->setLongitude(3.25);
    station->setTotalERP(10);
    // Runs after the defaults are set, so the row can override them.
    edit(*station);
    m_Stations->Add(station, "ID:0");
    const QByteArray file = Export();
    // The station is never marked as selected here, so the count of 1 also shows that a new
    // station starts selected.
    QCOMPARE(services.Status, QStringLiteral("Written 1 record(s) to file"));
    // One line of 539 columns plus CR LF makes 541 bytes, so exactly one record was written.
    QCOMPARE(file.size(), mLegbacFiles::LineWidth + 2);
    QVERIFY(file.endsWith("\r\n"));
    QCOMPARE(Columns(file, first, first + int(expected.size()) - 1), expected);
}

void TestLegbac::tooWideValueLeavesRecordOut_data() {
    QTest::addColumn<StationEdit>("edit");
    QTest::addColumn<QString>("error");
    // 1000 MHz is 1000000 kHz, seven digits for six columns.
    QTest::newRow("frequency") << StationEdit([](cBCStation& s) { s.setFrequency(1000); })
                               << "1 (WIDE 1000.0 MHz) - Frequency 1000000 is too wide for 6 column(s), "
                                  "record not exported";
    QTest::newRow("site altitude") << StationEdit([](cBCStation& s) {
        s.setSiteAltitude(123456);
    }) << "1 (WIDE 98.5 MHz) - Site altitude 123456 is too wide for 5 column(s), record not exported";
    // Decimals are rounded to whole metres; these do not fit even then.
    QTest::newRow("antenna height too wide in whole metres")
        << StationEdit([](cBCStation& s) { s.setAntennaHeight(999.5); })
        << "1 (WIDE 98.5 MHz) - Antenna height 1000 is too wide for 3 column(s), record not exported";
    QTest::newRow("pattern value") << StationEdit([](cBCStation& s) {
        s.setHRPH(3, 100);
    }) << "1 (WIDE 98.5 MHz) - Horizontal pattern value 100 is too wide for 2 column(s), record not exported";
    // (80 + 30) x 10 = 1100, four digits for three columns.
    QTest::newRow("total ERP") << StationEdit([](cBCStation& s) { s.setTotalERP(80); })
                               << "1 (WIDE 98.5 MHz) - Total ERP 1100 is too wide for 3 column(s), "
                                  "record not exported";
    // An unset total ERP refuses the record as well, unlike an unset horizontal or vertical ERP,
    // which is written as blanks.
    QTest::newRow("ERP unset") << StationEdit([](cBCStation& s) { s.setTotalERP(UnsetValue); })
                               << "1 (WIDE 98.5 MHz) - ERP not set, record not exported";
}

// The record is reported and left out; the others are written whole.
void TestLegbac::tooWideValueLeavesRecordOut() {
    QFETCH(StationEdit, edit);
    QFETCH(QString, error);
    RecordingMainServices services;
    for (const char* name : {"GOOD", "WIDE"}) {
        auto station = std::make_shared<cBCStation>();
        station->setSiteName(name);
        station->setFrequency(98.5);
        station->setTotalERP(10);
        if (station->SiteName() == "WIDE") edit(*station);
        // The count before adding gives the key: GOOD gets ID:0 and WIDE gets ID:1, which is the 1
        // in the expected messages.
        m_Stations->Add(station, "ID:" + QString::number(m_Stations->Count()));
    }
    const QByteArray file = Export();
    QCOMPARE(services.Errors, QStringList{error});
    QCOMPARE(services.Status, QStringLiteral("Written 1 record(s) to file; 1 record(s) not exported"));
    QCOMPARE(file.size(), mLegbacFiles::LineWidth + 2);
    QCOMPARE(Columns(file, 26, 29), QStringLiteral("GOOD"));
}

void TestLegbac::noSelectedStation() {
    RecordingMainServices services;
    auto station = std::make_shared<cBCStation>();
    // With an ERP set, being unselected is the only reason left for the record to be missing.
    station->setTotalERP(10);
    station->setSelected(false);
    m_Stations->Add(station, "ID:0");
    const QString path = m_Dir.filePath("none.asc");
    QVERIFY(!WriteBytes("none.asc", "old content").isEmpty());
    // Calls the writer directly, because Export() returns an empty array after a failure too. The
    // export has to succeed and leave an empty file in place of the old content.
    QVERIFY(mLegbacFiles::WriteLegbacFile(path, QDate(2024, 5, 14)));
    QCOMPARE(services.Status, QStringLiteral("Written 0 record(s) to file"));
    QCOMPARE(TestSupport::ReadBytes(path), QByteArray());
}

// Heights are written and read with a point under a comma locale.
void TestLegbac::commaDecimalLocale() {
    TestSupport::LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    RecordingMainServices services;
    auto station = std::make_shared<cBCStation>();
    station->setFrequency(98.5);
    station->setTotalERP(10);
    station->setSiteAltitude(12.5);
    // Day and month are both below 13, so swapping them would go unnoticed by a validity check but
    // shows in the columns read below.
    station->setEntryDate(QStringLiteral("02/03/1997"));
    m_Stations->Add(station, "ID:0");
    const QByteArray file = Export();
    QCOMPARE(Columns(file, 75, 79), QStringLiteral("12.5 "));
    QCOMPARE(Columns(file, 9, 14), QStringLiteral("020397"));
    // A new list, so that Item(1) is the imported record and not the one that was exported.
    m_Stations = TestSupport::NumberedStations();
    QVERIFY(mLegbacFiles::ImportLegbacFile(m_Dir.filePath("out.asc")));
    QCOMPARE(m_Stations->Item(1).SiteAltitude(), 12.5);
    QCOMPARE(m_Stations->Item(1).EntryDate(), QStringLiteral("02/03/1997"));
}

// Write, read, write: the same bytes; the seconds of the position survive.
void TestLegbac::roundTrip() {
    RecordingMainServices services;
    // The shared pointer takes over ownership from the builder. It also keeps the station alive
    // for the comparisons at the end, after the list has been replaced.
    auto full = std::shared_ptr<cBCStation>(StationBuilder::FullStation().release());
    full->setSelected(true);
    full->setAntennaHeight(45);
    // South and west, with seconds, so both signs and the finest unit of the format are tried.
    full->setLatitude(-(43 + 30 / 60.0 + 15 / 3600.0));
    full->setLongitude(-(1 + 45 / 60.0 + 59 / 3600.0));
    m_Stations->Add(full, "ID:0");
    // The import adds to the list and does not clear it, which makes three records together with
    // the full one.
    QVERIFY(mLegbacFiles::ImportLegbacFile(TestSupport::DataPath("adapters/legbac/two.asc")));
    QCOMPARE(m_Stations->Count(), 3);
    const QByteArray first = Export(QStringLiteral("first.asc"));
    QCOMPARE(services.Errors, QStringList());
    QCOMPARE(first.size(), 3 * (mLegbacFiles::LineWidth + 2));

    m_Stations = TestSupport::NumberedStations();
    QVERIFY(mLegbacFiles::ImportLegbacFile(m_Dir.filePath("first.asc")));
    QCOMPARE(services.Errors, QStringList());
    QCOMPARE(m_Stations->Count(), 3);
    // Equal bytes mean that nothing the file can hold is lost or changed by reading it. Both
    // exports use the same date for today, so a filled-in entry date cannot differ.
    QCOMPARE(Export(QStringLiteral("second.asc")), first);

    const cBCStation& back = m_Stations->Item(1);
    QCOMPARE(back.Latitude(), full->Latitude());
    QCOMPARE(back.Longitude(), full->Longitude());
    // The field has 20 columns, and trailing blanks cannot be told from padding, so the expected
    // name is cut and trimmed.
    QCOMPARE(back.SiteName(), full->SiteName().left(20).trimmed());
    QCOMPARE(back.CoordinatedCountriesToString(",", false), full->CoordinatedCountriesToString(",", false));
}

QTEST_GUILESS_MAIN(TestLegbac)
#include "tst_legbac.moc"
