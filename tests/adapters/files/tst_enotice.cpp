/*
 * Checks the reader and writer of eNotice text files, from the helpers that take one line apart up
 * to whole files compared with a golden file. The import and export functions take no collection;
 * they use the one made for the running test, which m_Stations owns. Most reader tests hand a few
 * key lines to ImportNotice, which wraps them in one notice, imports it and returns the stations.
 * The writer tests fill the collection, write with the fixed time m_Now and compare the text. Each
 * test that imports or exports first creates a RecordingMainServices, which keeps the status and
 * error messages.
 */
#include "adapters/files/mENoticeFiles.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/cCoordinatedCountry.h"
#include "model/mGlobals.h"

#include "RecordingMainServices.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace mENoticeFiles;

class TestENotice : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void keyValues_data();
    void keyValues();
    void dates_data();
    void dates();
    void noticeValues_data();
    void noticeValues();
    void statusFromFragmentAndAction_data();
    void statusFromFragmentAndAction();
    void bearings_data();
    void bearings();
    void referenceEnvelope_data();
    void referenceEnvelope();

    void readerFixture();
    void faultyNoticesAreSkippedWithWarnings();
    void refusedNoticeLeavesItsKey();
    void readerFailures_data();
    void readerFailures();

    void goldenFile();
    void goldenFileUnderCommaLocale();
    void roundTripGivesSameBytes();
    void writerSkipsAndPlaceholders();
    void halfAPositionWritesNoPosition_data();
    void halfAPositionWritesNoPosition();

private:
    QString WriteFile(const QString& name, const QByteArray& bytes);
    // Imports one notice holding the lines; the stations read.
    QList<cBCStation*> ImportNotice(const QStringList& lines);
    QList<cBCStation*> Stations() const;
    // withSkipped adds the records that are not written between them.
    void AddGoldenRecords(bool withSkipped = true);
    void NewCollection();

    QTemporaryDir m_Dir;
    std::unique_ptr<cBCStations> m_Stations;
    // The writer is handed this time instead of reading the clock, so the files it writes can be
    // compared byte for byte. Its date, 4 March 2021, is also the entry date that the round trip
    // expects.
    const QDateTime m_Now{QDate(2021, 3, 4), QTime(15, 4, 5)};
};

void TestENotice::initTestCase() {
    TestSupport::InitTestEnvironment();
    QVERIFY(m_Dir.isValid());
}

void TestENotice::init() {
    TestSupport::ResetGlobals();
    g_CurrentUser = QStringLiteral("HOST\\planner");
    NewCollection();
}

void TestENotice::cleanup() {
    TestSupport::ResetGlobals();
    m_Stations.reset();
}

// Starts again with an empty collection and with keys from ID:0. The old collection is destroyed
// here, so pointers that Stations() returned earlier must not be used afterwards.
void TestENotice::NewCollection() {
    g_NextIndex = 0;
    m_Stations = TestSupport::NumberedStations();
}

// An existing file of the same name is cut to nothing and written anew, so the tests can use one
// name again and again. The file is closed on return, before the caller imports it.
QString TestENotice::WriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = m_Dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return QString();
    file.write(bytes);
    return path;
}

// The pointers do not own the stations; they stay good only while the collection keeps them. The
// order is that of the collection, which for an import is the order of the notices.
QList<cBCStation*> TestENotice::Stations() const {
    QList<cBCStation*> stations;
    for (cBCStation& station : *m_Stations)
        stations << &station;
    return stations;
}

// A failed import gives an empty list. Callers therefore check the size before they use first(),
// which must not be called on an empty list.
QList<cBCStation*> TestENotice::ImportNotice(const QStringList& lines) {
    const QString text = "<NOTICE>\r\n" + lines.join("\r\n") + "\r\n</NOTICE>\r\n";
    const QString path = WriteFile("notice.txt", text.toLatin1());
    if (!ImportENoticeFile(path)) return {};
    return Stations();
}

void TestENotice::keyValues_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("azimuth");
    QTest::addColumn<QString>("scaled");
    // Each row gives one line, the key asked for, and the results of the three helpers: the plain
    // value, the bearing in the key, and the value with its unit letter worked out.
    QTest::newRow("plain") << "t_hgt_agl = 45"
                           << "t_hgt_agl"
                           << "45"
                           << ""
                           << "45";
    QTest::newRow("blanks and case") << "  T_HGT_AGL= 45  "
                                     << "t_hgt_agl"
                                     << "45"
                                     << ""
                                     << "45";
    // A key matches any longer key that begins with it, so asking for t_adm also finds
    // t_adm_ref_id. Code that asks for a short key has to rule out the longer ones first.
    QTest::newRow("longer key matches") << "t_adm_ref_id = X"
                                        << "t_adm"
                                        << "X"
                                        << ""
                                        << "X";
    QTest::newRow("other key") << "t_ctry = G"
                               << "t_lat"
                               << ""
                               << ""
                               << "";
    // Without an equals sign there is no value, even if the key is there; the result is empty, as
    // it is for another key.
    QTest::newRow("no equals sign") << "t_ctry G"
                                    << "t_ctry"
                                    << ""
                                    << ""
                                    << "";
    QTest::newRow("per bearing") << "t_attn@azm120 = 3.5"
                                 << "t_attn@azm"
                                 << "3.5"
                                 << "120"
                                 << "3.5";
    // Blanks around the bearing are dropped, so "azm 15  =" still gives 15.
    QTest::newRow("bearing with blanks") << "t_attn@azm 15  = 3"
                                         << "t_attn@azm"
                                         << "3"
                                         << "15"
                                         << "3";
    // The letter stands where the decimal point belongs and names the unit, and the result is in
    // kHz. K becomes the point itself, so 200K gives "200." and 12k5 gives "12.5".
    QTest::newRow("kHz letter") << "t_bdwdth = 200K"
                                << "t_bdwdth"
                                << "200K"
                                << ""
                                << "200.";
    QTest::newRow("kHz point") << "t_bdwdth = 12k5"
                               << "t_bdwdth"
                               << "12k5"
                               << ""
                               << "12.5";
    // M multiplies by 1000 and G by 1000000: 8M00 is 8.00 MHz or 8000 kHz, and 1G5 is 1.5 GHz or
    // 1500000 kHz. A value without a letter is left as it is.
    QTest::newRow("MHz") << "t_bdwdth = 8M00"
                         << "t_bdwdth"
                         << "8M00"
                         << ""
                         << "8000";
    QTest::newRow("GHz") << "t_bdwdth = 1G5"
                         << "t_bdwdth"
                         << "1G5"
                         << ""
                         << "1500000";
    QTest::newRow("no letter") << "t_bdwdth = 180"
                               << "t_bdwdth"
                               << "180"
                               << ""
                               << "180";
}

void TestENotice::keyValues() {
    QFETCH(QString, line);
    QFETCH(QString, key);
    // QTEST takes the expected value from the column of that name in the current row.
    QTEST(GetENoticeValue(line, key), "value");
    QTEST(GetENoticeAzimuth(line, key), "azimuth");
    QTEST(GetENoticeScaledValue(line, key), "scaled");
}

void TestENotice::dates_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("date");
    QTest::newRow("written form") << "2021-03-04"
                                  << "04/03/2021";
    QTest::newRow("single digits") << "2021-3-4"
                                   << "04/03/2021";
    // The day comes first when the year is last: 4/3/2021 is 4 March, not 3 April.
    QTest::newRow("application form") << "4/3/2021"
                                      << "04/03/2021";
    QTest::newRow("points") << "04.03.2021"
                            << "04/03/2021";
    // The date is checked against the calendar; 30 February gives an empty text and does not run
    // on into March.
    QTest::newRow("no such day") << "2021-02-30"
                                 << "";
    QTest::newRow("not a date") << "soon"
                                << "";
}

void TestENotice::dates() {
    QFETCH(QString, text);
    QFETCH(QString, date);
    QCOMPARE(ENoticeDateText(text), date);
    // The user's locale plays no part.
    TestSupport::LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(ENoticeDateText(text), date);
}

// One key line of a notice and the value the record takes from it.
void TestENotice::noticeValues_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("expected");
    // Degrees, minutes and seconds stand together without separators: 51 + 30/60 + 20/3600 =
    // 51.505556. The seconds may be missing.
    QTest::newRow("latitude with seconds") << "t_lat = +513020"
                                           << "Latitude" << QVariant(51.505556);
    // The sign holds for the minutes as well: -(33 + 45/60) = -33.75, not -32.25.
    QTest::newRow("latitude without seconds") << "t_lat = -3345"
                                              << "Latitude" << QVariant(-33.75);
    // A longitude has three digits for the degrees, so 0011545 is read as 001, 15 and 45: 1 +
    // 15/60 + 45/3600 = 1.2625.
    QTest::newRow("longitude") << "t_long = -0011545"
                               << "Longitude" << QVariant(-1.2625);
    QTest::newRow("longitude east") << "t_long = +0045500"
                                    << "Longitude" << QVariant(4.916667);
    QTest::newRow("bandwidth kHz letter") << "t_bdwdth = 200K"
                                          << "Bandwidth" << QVariant(200.0);
    QTest::newRow("bandwidth MHz letter") << "t_bdwdth = 8M00"
                                          << "Bandwidth" << QVariant(8000.0);
    QTest::newRow("bandwidth plain") << "t_bdwdth = 180"
                                     << "Bandwidth" << QVariant(180.0);
    QTest::newRow("beamwidth") << "t_bmwdth = 12K5"
                               << "AntennaBeamWidth" << QVariant(12.5);
    // The file gives power in dBW and the record keeps it in dBkW, which is 30 less: 30.5 becomes
    // 0.5, and 27 becomes -3.
    QTest::newRow("ERP in dBW") << "t_erp_h_dbw = 30.5"
                                << "ERPH" << QVariant(0.5);
    QTest::newRow("power in dBW") << "t_pwr_dbw = 27"
                                  << "TotalERP" << QVariant(-3.0);
    // Text that is no number is taken as 0, while an empty value leaves the field at its unset
    // value of -9999, as the next row shows.
    QTest::newRow("value not a number") << "t_hgt_agl = high"
                                        << "AntennaHeight" << QVariant(0.0);
    QTest::newRow("empty value changes nothing") << "t_hgt_agl ="
                                                 << "AntennaHeight" << QVariant(-9999.0);
    QTest::newRow("in-use date") << "t_d_inuse = 2020-06-15"
                                 << "InUseDate" << QVariant("15/06/2020");
    QTest::newRow("written transmission system") << "t_tran_sys = 1"
                                                 << "ModulationSystem" << QVariant("1");
    QTest::newRow("older transmission system key") << "t_trans_sys = 2"
                                                   << "ModulationSystem" << QVariant("2");
    QTest::newRow("polarisation letter") << "t_polar = v"
                                         << "Polarisation" << QVariant(2);
    QTest::newRow("unknown polarisation letter") << "t_polar = X"
                                                 << "Polarisation" << QVariant(0);
    // The blank after the equals sign stays part of the remark, unlike with the other keys.
    QTest::newRow("remarks") << "t_remarks = Test"
                             << "Comments" << QVariant(" Test");
    // Entities are decoded once only: &amp;amp; becomes &amp; and is not decoded again to a bare
    // ampersand.
    QTest::newRow("remarks with entities") << "t_remarks = A &amp;amp; B &lt;C&gt; &quot;D&quot;"
                                           << "Comments" << QVariant(" A &amp; B <C> \"D\"");
    QTest::newRow("target frequency") << "t_trg_freq_assgn = 99.95"
                                      << "Comments" << QVariant("target frequency: 99.950 MHz");
    QTest::newRow("target position") << "t_trg_lat = +513020"
                                     << "Comments" << QVariant("target latitude: 51N3020");
    // A target key normally adds to the comments; the placeholder must add nothing, not even the
    // label.
    QTest::newRow("placeholder is no value") << "t_trg_adm_ref_id = ##TBD##"
                                             << "Comments" << QVariant("");
}

void TestENotice::noticeValues() {
    QFETCH(QString, line);
    QFETCH(QString, property);
    QFETCH(QVariant, expected);
    RecordingMainServices services;
    const QList<cBCStation*> read = ImportNotice({line});
    QCOMPARE(read.size(), 1);
    const cBCStation& s = *read.first();
    // The map links the names in the rows to the fields of the record. A row for another field
    // needs an entry here too, as at() throws for a name it does not hold.
    const std::map<QString, QVariant> values{
        {"Latitude", s.Latitude()},
        {"Longitude", s.Longitude()},
        {"Bandwidth", s.Bandwidth()},
        {"AntennaBeamWidth", s.AntennaBeamWidth()},
        {"ERPH", s.ERPH()},
        {"TotalERP", s.TotalERP()},
        {"AntennaHeight", s.AntennaHeight()},
        {"InUseDate", s.InUseDate()},
        {"ModulationSystem", s.ModulationSystem()},
        {"Polarisation", s.Polarisation()},
        {"Comments", s.Comments()},
    };
    const QVariant actual = values.at(property);
    // The expected coordinates are rounded to six decimals, so they are compared with a tolerance.
    // QCOMPARE on doubles is much stricter and would reject 51.505556 against 51.5055555...
    if (expected.typeId() == QMetaType::Double)
        QVERIFY2(std::fabs(actual.toDouble() - expected.toDouble()) < 1e-6, qPrintable(actual.toString()));
    else
        QCOMPARE(actual, expected);
}

void TestENotice::statusFromFragmentAndAction_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("status");
    // The fragment gives a status only as long as no action has given one, and an action overrides
    // it. The order of the two lines therefore does not matter to the result. The words are
    // accepted in either letter case.
    QTest::newRow("none") << QStringList{} << int(basUnknown);
    QTest::newRow("fragment alone") << QStringList{"t_fragment = ntfd_rr"} << int(basNotified);
    QTest::newRow("action after fragment wins")
        << QStringList{"t_fragment = NTFD_RR", "t_action = ADD"} << int(basPublished);
    QTest::newRow("fragment after action changes nothing")
        << QStringList{"t_action = PARTB", "t_fragment = NTFD_RR"} << int(basRecorded);
    QTest::newRow("suppress") << QStringList{"t_action = suppress"} << int(basSuppressed);
    QTest::newRow("modify") << QStringList{"t_action = MODIFY"} << int(basPublished);
    QTest::newRow("conform") << QStringList{"t_action = CONFORM"} << int(basNotified);
    QTest::newRow("unknown action") << QStringList{"t_action = LATER"} << int(basUnknown);
}

void TestENotice::statusFromFragmentAndAction() {
    QFETCH(QStringList, lines);
    RecordingMainServices services;
    const QList<cBCStation*> read = ImportNotice(lines);
    QCOMPARE(read.size(), 1);
    QTEST(read.first()->AssignmentStatus(), "status");
}

void TestENotice::bearings_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("index"); // -1: no element set
    QTest::newRow("on the grid") << "t_attn@azm120 = 3" << 12;
    // The element is found from the whole tens of the bearing, not from the nearest grid point: 15
    // goes to element 1 and 359 to element 35, not round to 0.
    QTest::newRow("between grid points") << "t_attn@azm15 = 3" << 1;
    QTest::newRow("half rounds to even") << "t_attn@azm354.5 = 3" << 35;
    QTest::newRow("359") << "t_attn@azm359 = 3" << 35;
    // 360 would lead to element 36, one past the last of the 36 elements, so it is dropped and not
    // taken as 0.
    QTest::newRow("360 is ignored") << "t_attn@azm360 = 3" << -1;
    QTest::newRow("negative is ignored") << "t_attn@azm-10 = 3" << -1;
    QTest::newRow("no value") << "t_attn@azm10 =" << -1;
}

// The pattern line needs its section tags around it. All 36 elements are checked, so a value
// stored in a wrong place fails as surely as a missing one.
void TestENotice::bearings() {
    QFETCH(QString, line);
    QFETCH(int, index);
    RecordingMainServices services;
    const QList<cBCStation*> read = ImportNotice({"t_polar = H", "<ANT_DIAGR_H>", line, "</ANT_DIAGR_H>"});
    QCOMPARE(read.size(), 1);
    const cBCStation& s = *read.first();
    for (int i = 0; i < 36; ++i)
        QCOMPARE(s.HRPH(i), i == index ? 3.0 : 0.0);
    // A pattern section with only some bearings makes the record directional.
    QCOMPARE(s.IsDirectional(), index >= 0);
}

// The reference envelope of a notice with a gain and a beamwidth but no
// pattern: r = 7, G1 = 14.68, phi_m = 6.59 for gain 20 and beamwidth 10. The
// figures do not depend on the frequency below 1000 MHz.
void TestENotice::referenceEnvelope_data() {
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<QString>("polarisation");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");
    QTest::newRow("horizontal") << "100"
                                << "H" << true << false;
    QTest::newRow("vertical") << "100"
                              << "V" << false << true;
    QTest::newRow("mixed") << "100"
                           << "M" << true << true;
    // Without a polarisation the reader cannot tell which of the two patterns to fill, so both
    // stay empty.
    QTest::newRow("no polarisation") << "100"
                                     << "" << false << false;
    QTest::newRow("98 MHz is below the envelope's range") << "98"
                                                          << "H" << false << false;
}

void TestENotice::referenceEnvelope() {
    QFETCH(QString, frequency);
    QFETCH(QString, polarisation);
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);
    RecordingMainServices services;
    const QList<cBCStation*> read = ImportNotice(
        {"t_freq_assgn = " + frequency, "t_polar = " + polarisation, "t_gain_max = 20", "t_bmwdth = 10"});
    QCOMPARE(read.size(), 1);
    const cBCStation& s = *read.first();
    // An empty string means that no pattern was stored. This is checked first, because the element
    // checks below run only for the polarisations expected to have one.
    QCOMPARE(s.HRPHToString(",").isEmpty(), !horizontal);
    QCOMPARE(s.HRPVToString(",").isEmpty(), !vertical);

    // Attenuation by element; the beam points to bearing 0.
    std::map<int, double> expected{{0, 0},     {1, 5.32},   {35, 5.32}, {2, 8.98},  {34, 8.98},
                                   {4, 16.50}, {32, 16.50}, {9, 25.31}, {27, 25.31}};
    // At 10 degrees, beyond phi_m, the gain is flat at G1, so the attenuation is 20 - 14.68 =
    // 5.32. Further out it grows by 25 log10 of the angle: from 20 to 40 degrees it gains 7.53,
    // from 8.98 to 16.50. From 100 to 260 degrees it has reached its floor of 26.23. Elements i
    // and 36 - i are equal because the beam points to 0.
    for (int i = 10; i <= 26; ++i)
        expected[i] = 26.23;
    for (const auto& [index, value] : expected) {
        // The expected figures have two decimals, so the stored values are rounded to the same
        // before they are compared.
        if (horizontal) QCOMPARE(std::round(s.HRPH(index) * 100) / 100, value);
        if (vertical) QCOMPARE(std::round(s.HRPV(index) * 100) / 100, value);
    }
    // Leaving out the envelope, for a low frequency or a missing polarisation, is normal and gives
    // no warning.
    QVERIFY(services.Errors.isEmpty());
}

// Reads one file with three notices that together cover the sections of a notice, and checks the
// fields one by one. The notices are taken in file order, so read[0] is the first in the file.
void TestENotice::readerFixture() {
    RecordingMainServices services;
    QVERIFY(ImportENoticeFile(TestSupport::DataPath("adapters/enotice/reader.txt")));
    QCOMPARE(services.Status, QStringLiteral("File contained 3 valid record(s)"));
    QVERIFY(services.Errors.isEmpty());
    const QList<cBCStation*> read = Stations();
    QCOMPARE(read.size(), 3);

    // The notice before the head.
    const cBCStation& early = *read[0];
    QCOMPARE(early.Key(), QStringLiteral("ID:0"));
    QCOMPARE(early.SiteName(), QStringLiteral("Early"));
    // The administration and the entry date come from the head. A notice that stands before it has
    // neither, while the next one below gets both.
    QCOMPARE(early.Administration(), QString());
    QCOMPARE(early.EntryDate(), QString());
    QCOMPARE(early.Bandwidth(), 300.0);
    QCOMPARE(early.Source(), int(sdsENotice));
    QCOMPARE(early.RecordType(), int(srtInternational));
    // Only the beginning is compared, as the date of the fixture file follows.
    QVERIFY(early.ImportSource().startsWith("ITU eNotice file: 'reader.txt'  dated: "));
    QVERIFY(early.Selected());

    // Sections in any order; the receiving station's name and position are not the assignment's.
    const cBCStation& s = *read[1];
    QCOMPARE(s.Key(), QStringLiteral("ID:1"));
    QCOMPARE(s.Administration(), QStringLiteral("G"));
    QCOMPARE(s.EntryDate(), QStringLiteral("04/03/2021"));
    QCOMPARE(s.AssignmentStatus(), int(basPublished));
    QCOMPARE(s.AdministrationReference(), QStringLiteral("HT-1"));
    QCOMPARE(s.Frequency(), 98.1);
    QCOMPARE(s.Bandwidth(), 200.0);
    QCOMPARE(s.Country(), QStringLiteral("G"));
    QCOMPARE(s.SiteName(), QStringLiteral("Hilltop"));
    // This value comes from seconds and does not end after six decimals, so it needs a tolerance.
    // The longitude, -1.2625, is exact enough for QCOMPARE.
    QVERIFY(std::fabs(s.Latitude() - 51.505556) < 1e-6);
    QCOMPARE(s.Longitude(), -1.2625);
    QCOMPARE(s.Polarisation(), int(bcpHorizontal));
    QCOMPARE(s.ERPH(), 0.5);
    QCOMPARE(s.ERPV(), -3.0);
    QCOMPARE(s.ModulationSystem(), QStringLiteral("1"));
    QCOMPARE(s.AntennaHeight(), 45.0);
    QCOMPARE(s.SiteAltitude(), 210.0);
    QCOMPARE(s.Comments(), QStringLiteral(" First remark"));
    QCOMPARE(s.InUseDate(), QStringLiteral("15/06/2020"));
    QCOMPARE(s.EmissionDesignator(), QStringLiteral("300KF8EHF"));
    QCOMPARE(s.AntennaAzimuth(), 45.0);
    QCOMPARE(s.AntennaElevation(), -1.5);
    QCOMPARE(s.AntennaBeamWidth(), 60.0);
    QCOMPARE(s.AntennaGain(), 2.5);
    QCOMPARE(s.StationClass(), QStringLiteral("BC"));
    QCOMPARE(s.SFNID(), QStringLiteral("SFN-7"));
    QCOMPARE(s.AllotmentID(), QStringLiteral("AL-3"));
    QCOMPARE(s.CoordinatedCountriesToString(",", false), QStringLiteral("[F,D]"));
    QCOMPARE(s.HRPH(0), 0.0);
    QCOMPARE(s.HRPH(1), 3.0);
    QCOMPARE(s.HRPH(9), 6.5);
    QVERIFY(s.IsDirectional());
    QCOMPARE(s.EffHgt(0), 150.0);
    QCOMPARE(s.EffHgt(18), 90.0);
    // A bearing the notice does not give keeps the unset value. It must not count towards the
    // maximum, which is the larger of 150 and 90.
    QCOMPARE(s.EffHgt(1), -9999.0);
    QCOMPARE(s.EffHgtMax(), 150.0);

    // Target keys go to the comments; a placeholder is no value.
    const cBCStation& target = *read[2];
    QCOMPARE(target.AssignmentStatus(), int(basNotified));
    QCOMPARE(target.Bandwidth(), 8000.0);
    QCOMPARE(target.TotalERP(), 3.0);
    QCOMPARE(target.ModulationSystem(), QStringLiteral("2"));
    // The target values are put together with a comma between them, the frequency with three
    // decimals and the positions with the letter between degrees and minutes.
    QCOMPARE(target.Comments(), QStringLiteral("target ref id: T-9, target frequency: 99.950 MHz, target "
                                               "longitude: 001W1545, target latitude: 51N3020"));
}

void TestENotice::faultyNoticesAreSkippedWithWarnings() {
    RecordingMainServices services;
    // The import still returns true: a faulty notice costs only itself, and the reader goes on
    // with the next one.
    QVERIFY(ImportENoticeFile(TestSupport::DataPath("adapters/enotice/faults.txt")));
    QCOMPARE(
        services.Errors,
        (QStringList{"0 (Narrow 100.0 MHz) - notice at line 4 skipped: antenna gain below the first "
                     "side-lobe gain of the reference envelope",
                     "0 (Twice 101.0 MHz) - notice at line 11 skipped: administration f named twice in the "
                     "coordination section",
                     "0 (Unclosed 102.0 MHz) - notice at line 19 skipped: no \"</NOTICE>\" before the next "
                     "\"<NOTICE>\""}));
    QCOMPARE(services.Status, QStringLiteral("File contained 1 valid record(s)"));
    const QList<cBCStation*> read = Stations();
    QCOMPARE(read.size(), 1);
    // Each of the three messages begins with 0 and the good notice still gets ID:0, because a
    // skipped notice does not use up its key.
    QCOMPARE(read.first()->Key(), QStringLiteral("ID:0"));
    QCOMPARE(read.first()->SiteName(), QStringLiteral("Good"));
    // The good notice gets its envelope although the envelope of an earlier notice could not be
    // made; 5.32 is the figure for 10 degrees off the beam in referenceEnvelope.
    QCOMPARE(std::round(read.first()->HRPH(1) * 100) / 100, 5.32);
}

void TestENotice::refusedNoticeLeavesItsKey() {
    RecordingMainServices services;
    // The filter is called for each station read, and returning false refuses it. Here the middle
    // one of three is refused.
    services.CountryFilter = [](cBCStation& s) { return s.Country() != u"F"; };
    const QString path = WriteFile("three.txt", "<NOTICE>\nt_ctry = G\n</NOTICE>\n<NOTICE>\nt_ctry = F\n"
                                                "</NOTICE>\n<NOTICE>\nt_ctry = D\n</NOTICE>\n");
    QVERIFY(ImportENoticeFile(path));
    const QList<cBCStation*> read = Stations();
    QCOMPARE(read.size(), 2);
    // The third notice takes the key the refused one would have had, so the keys have no gap. A
    // refusal is no error and is simply absent from the number in the status.
    QCOMPARE(read[1]->Key(), QStringLiteral("ID:1"));
    QCOMPARE(read[1]->Country(), QStringLiteral("D"));
    QCOMPARE(services.Status, QStringLiteral("File contained 2 valid record(s)"));
}

void TestENotice::readerFailures_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("added");
    // These faults end the whole import, unlike the faulty notices above: it returns false and the
    // status holds the error text in place of the count.
    QTest::newRow("empty file") << QByteArray() << "Input past end of file" << 0;
    QTest::newRow("closing tag first")
        << QByteArray("</NOTICE>\n") << "Object variable or With block variable not set" << 0;
    // The first closing tag has already added the station, and the second tries to add under a key
    // that is taken. The station added before the error stays in the collection, hence 1 and not
    // 0.
    QTest::newRow("closing tag twice")
        << QByteArray("<NOTICE>\nt_ctry = G\n</NOTICE>\n</NOTICE>\n")
        << "This key is already associated with an element of this collection" << 1;
}

void TestENotice::readerFailures() {
    QFETCH(QByteArray, content);
    RecordingMainServices services;
    QVERIFY(!ImportENoticeFile(WriteFile("failing.txt", content)));
    QTEST(services.Status, "error");
    QTEST(int(m_Stations->Count()), "added");
}

// Three notices (MODIFY, CONFORM, SUPPRESS) among records that are not written.
void TestENotice::AddGoldenRecords(bool withSkipped) {
    // Makes a station that the writer accepts if its frequency is within the band, adds it and
    // returns it for further changes. The list holds the same object, so values set later are
    // written too.
    auto add = [this](const QString& site, double frequency, int status) {
        auto s = std::make_shared<cBCStation>();
        s->setSiteName(site);
        s->setFrequency(frequency);
        s->setRecordType(srtInternational);
        s->setAssignmentStatus(status);
        // The key is made from the present value of g_NextIndex; the lambda does not raise the
        // counter itself.
        m_Stations->Add(s, QStringLiteral("ID:") + QString::number(g_NextIndex));
        return s;
    };
    auto hilltop = add("Hilltop", 98.1, basPublished);
    // A plan entry that already exists turns the published status into a MODIFY notice;
    // writerSkipsAndPlaceholders shows the ADD written without one.
    hilltop->setFrequencyPlanMasterRecord("GE84:123");
    hilltop->setAdministrationReference("HT-1");
    hilltop->setCountry("G");
    hilltop->setLatitude(51.505556);
    hilltop->setLongitude(-1.2625);
    hilltop->setPolarisation(bcpHorizontal);
    hilltop->setERPH(0.5);
    hilltop->setModulationSystem("1");
    hilltop->setAntennaHeight(45);
    hilltop->setSiteAltitude(210);
    hilltop->setEntryDate("01/02/2021");
    hilltop->setInUseDate("15/06/2020");
    hilltop->setComments("Line one\r\nA & B");
    for (const char* code : {"F", "D"}) {
        auto country = std::make_shared<cCoordinatedCountry>();
        country->setCountry(code);
        hilltop->CoordinatedCountries().Add(country, code);
    }
    // The loop stops at 34, so element 35 stays unset and its bearing has no height. The largest
    // height is 100 + 34 = 134, the figure goldenFile checks after writing.
    for (int i = 0; i < 35; ++i)
        hilltop->setEffHgt(i, 100 + i);
    for (int i = 0; i < 36; ++i)
        hilltop->setHRPH(i, i == 9 ? 6.5 : (i == 8 || i == 10 ? 3 : 0));

    // This record fails only on its type; its frequency lies within the band.
    if (withSkipped) add("Licensed", 98.5, basPublished)->setRecordType(srtLicensed);

    // 87.5 MHz is the lower limit of the band and counts as inside, as does 108 MHz for Lopik
    // below. The record above the band, at 108.1, is the first step outside.
    auto bord = add("Bord", 87.5, basNotified);
    bord->setCountry("F");
    bord->setLatitude(-33.75);
    bord->setLongitude(151.2);
    bord->setPolarisation(bcpMixed);
    bord->setERPH(-3);
    bord->setERPV(-5.7);
    // The two patterns differ, so a writer that mixed up the polarisations would be found. HRPV
    // rises to 35 * 0.5 = 17.5, and HRPH repeats 0, 2, 4, 6, 8, 10.
    for (int i = 0; i < 36; ++i) {
        bord->setHRPV(i, i * 0.5);
        bord->setHRPH(i, (i % 6) * 2.0);
    }

    if (withSkipped) add("Unselected", 100, basRecorded)->setSelected(false);

    auto lopik = std::make_shared<cBCStation>();
    lopik->setBandwidth(200);
    lopik->setFrequency(108);
    lopik->setRecordType(srtInternational);
    lopik->setAssignmentStatus(basSuppressed);
    lopik->setSiteName("Lopik");
    lopik->setCountry("HOL");
    lopik->setLatitude(52);
    lopik->setLongitude(4.916667);
    lopik->setPolarisation(bcpVertical);
    lopik->setERPV(1);
    lopik->setModulationSystem("4");
    lopik->setAntennaHeight(150);
    // Zero is a real altitude and not the unset value, so the two must be kept apart when the
    // record is written.
    lopik->setSiteAltitude(0);
    m_Stations->Add(lopik, QStringLiteral("ID:") + QString::number(g_NextIndex));

    if (withSkipped) add("Above the band", 108.1, basPublished);
}

void TestENotice::goldenFile() {
    RecordingMainServices services;
    AddGoldenRecords();
    // Both golden tests set the same name and pass the same time and addresses, so one golden file
    // serves both.
    g_Filename = QStringLiteral("/data/plans/north.cvr");
    // An older, longer file of that name is replaced whole.
    const QString path = WriteFile("golden.txt", QByteArray(20000, 'x'));
    QVERIFY(WriteENoticeFile(path, "G", "planner@example.org", m_Now));
    QCOMPARE(TestSupport::ReadBytes(path),
             TestSupport::ReadBytes(TestSupport::DataPath("adapters/enotice/golden_t01.txt")));
    // The checked records that are no T01 notice are counted and named.
    QCOMPARE(services.Status, QStringLiteral("Written 3 record(s) to file; 2 record(s) not exported"));
    // Licensed and Above the band are reported, in the order of the collection. The unselected
    // record was never meant for export and is neither counted nor named.
    QCOMPARE(services.Errors.size(), 2);
    QVERIFY(services.Errors[0].endsWith(
        QStringLiteral("(Licensed 98.5 MHz) - not an international assignment, record not exported")));
    QVERIFY(services.Errors[1].endsWith(QStringLiteral(
        "(Above the band 108.1 MHz) - frequency outside 87.5 - 108 MHz, record not exported")));
    // The maximum effective height is brought up to date from the heights.
    QCOMPARE(m_Stations->Item(1).EffHgtMax(), 134.0);
}

void TestENotice::goldenFileUnderCommaLocale() {
    RecordingMainServices services;
    AddGoldenRecords();
    g_Filename = QStringLiteral("/data/plans/north.cvr");
    // The guard comes after the records are made and lasts to the end of the test, so the writing
    // is done under a locale with a decimal comma. A number written with a comma would differ from
    // the golden file.
    TestSupport::LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    const QString path = m_Dir.filePath("german.txt");
    QVERIFY(WriteENoticeFile(path, "G", "planner@example.org", m_Now));
    QList<QByteArray> written = TestSupport::ReadBytes(path).split('\n');
    QList<QByteArray> golden =
        TestSupport::ReadBytes(TestSupport::DataPath("adapters/enotice/golden_t01.txt")).split('\n');
    // Only the comment line of the time of writing follows the locale.
    QCOMPARE(written.size(), golden.size());
    // Index 3 is the fourth line. It is taken out of both lists at the same place, so the
    // remaining lines still stand opposite each other.
    QVERIFY(written[3].startsWith("##on: 04.03.21"));
    written.removeAt(3);
    golden.removeAt(3);
    QCOMPARE(written, golden);
}

void TestENotice::roundTripGivesSameBytes() {
    RecordingMainServices services;
    // Only the three records that will be written are added, so items 1, 2 and 3 match the notices
    // in the file.
    AddGoldenRecords(false);
    // Plan master records are not part of the file, so the MODIFY notice is
    // left out here; the entry date becomes the date of sending.
    m_Stations->Item(1).setAssignmentStatus(basRecorded);
    // The comment has characters that must be written as entities and has no line break, so it can
    // come back the same.
    m_Stations->Item(1).setComments("Line one & two <b>");
    for (cBCStation& station : *m_Stations)
        station.setEntryDate("04/03/2021");
    // The station dates were set to the date of m_Now just before, because the reader takes the
    // entry date from the head of the file.
    const QString first = m_Dir.filePath("first.txt");
    QVERIFY(WriteENoticeFile(first, "G", "planner@example.org", m_Now));

    // The second export must see only what was read, so the original stations are dropped first.
    NewCollection();
    QVERIFY(ImportENoticeFile(first));
    QCOMPARE(m_Stations->Count(), 3);
    const cBCStation& hilltop = m_Stations->Item(1);
    QCOMPARE(hilltop.AssignmentStatus(), int(basRecorded));
    QCOMPARE(hilltop.Administration(), QStringLiteral("G"));
    QCOMPARE(hilltop.ModulationSystem(), QStringLiteral("1"));
    // The reader keeps the blank after the equals sign. The two files can only be equal if writing
    // does not add a further blank each time.
    QCOMPARE(hilltop.Comments(), QStringLiteral(" Line one & two <b>"));
    QCOMPARE(hilltop.CoordinatedCountriesToString(",", false), QStringLiteral("[F,D]"));
    const cBCStation& bord = m_Stations->Item(2);
    QCOMPARE(bord.Polarisation(), int(bcpMixed));
    // 35 * 0.5 = 17.5 and, for HRPH, (5 % 6) * 2 = 10: the last element and the highest value have
    // both survived.
    QCOMPARE(bord.HRPV(35), 17.5);
    QCOMPARE(bord.HRPH(5), 10.0);
    QCOMPARE(bord.ERPV(), -5.7);
    QCOMPARE(bord.Latitude(), -33.75);
    QCOMPARE(m_Stations->Item(3).AssignmentStatus(), int(basSuppressed));
    QCOMPARE(m_Stations->Item(3).Bandwidth(), 200.0);

    const QString second = m_Dir.filePath("second.txt");
    QVERIFY(WriteENoticeFile(second, "G", "planner@example.org", m_Now));
    // Comparing the two files also covers the fields not checked above, as far as the file
    // contains them.
    QCOMPARE(TestSupport::ReadBytes(second), TestSupport::ReadBytes(first));
}

// Writes a station with almost nothing set. Unset fields must leave out their key altogether,
// because -9999 in the file would be read back as a real value.
void TestENotice::writerSkipsAndPlaceholders() {
    RecordingMainServices services;
    auto s = std::make_shared<cBCStation>();
    s->setFrequency(100);
    s->setRecordType(srtInternational);
    s->setEffHgt(3, 80);
    m_Stations->Add(s, "ID:7");
    const QString path = m_Dir.filePath("unset.txt");
    QVERIFY(WriteENoticeFile(path, "G", "", m_Now));
    const QString text = QString::fromLatin1(TestSupport::ReadBytes(path));
    QVERIFY(!text.contains("-9999"));
    QVERIFY(!text.contains("t_hgt_agl"));
    QVERIFY(!text.contains("t_erp_"));
    // Element 3 stands for bearing 30, and only this one height is written. The line ends around
    // the text make sure that it is a whole line.
    QVERIFY(text.contains("\r\nt_eff_hgt@azm30 = 80\r\n"));
    QVERIFY(!text.contains("t_eff_hgt@azm0 "));
    // A status of no notice of its own proposes a new plan entry.
    QVERIFY(text.contains("\r\nt_fragment = GE84\r\nt_action = ADD\r\n"));
    QVERIFY(text.endsWith("<TAIL>\r\nt_num_notices = 1\r\n</TAIL>\r\n"));

    // No selected international FM record: head and tail only.
    s->setSelected(false);
    // The same path is used again, so the notice of the first export must be gone as well. An
    // unselected record is not reported either, so the status has no second part.
    QVERIFY(WriteENoticeFile(path, "G", "", m_Now));
    QVERIFY(!TestSupport::ReadBytes(path).contains("<NOTICE>"));
    QCOMPARE(services.Status, QStringLiteral("Written 0 record(s) to file"));
}

void TestENotice::halfAPositionWritesNoPosition_data() {
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    // Each row sets one half and leaves the other at UnsetValue, so neither half can be written on
    // the strength of the other.
    QTest::newRow("latitude set, longitude unset") << 51.5 << UnsetValue;
    QTest::newRow("longitude set, latitude unset") << UnsetValue << -1.25;
}

// A position needs both halves: one alone writes neither key.
void TestENotice::halfAPositionWritesNoPosition() {
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    RecordingMainServices services;
    auto s = std::make_shared<cBCStation>();
    s->setFrequency(100);
    s->setRecordType(srtInternational);
    s->setSiteName("Half");
    s->setLatitude(latitude);
    s->setLongitude(longitude);
    m_Stations->Add(s, "ID:7");
    const QString path = m_Dir.filePath("half.txt");
    QVERIFY(WriteENoticeFile(path, "G", "", m_Now));
    const QString text = QString::fromLatin1(TestSupport::ReadBytes(path));
    // This shows that the notice itself was written; without it, the missing position keys below
    // would prove nothing. Half a position does not stop the export of the record.
    QVERIFY(text.contains("\r\nt_site_name = Half\r\n"));
    QVERIFY(!text.contains("t_long"));
    QVERIFY(!text.contains("t_lat"));
    QCOMPARE(services.Status, QStringLiteral("Written 1 record(s) to file"));
}

QTEST_GUILESS_MAIN(TestENotice)
#include "tst_enotice.moc"
