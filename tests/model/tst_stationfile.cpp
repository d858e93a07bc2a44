/*
 * Checks the station file from both ends: the row a record gives, the bytes a collection saves,
 * and the records and error lines a load produces. The helpers at the top build records by hand
 * next to the text the format gives for them. Most tests then save to or load from a temporary
 * directory and compare fields or bytes, often after a second round trip. Loading moves the global
 * counter g_NextIndex on through the handler in Loaded, so init resets the globals before each
 * test. The objects that record errors have to exist before the load or save whose lines they
 * collect.
 */
#include "RecordingMainServices.h"
#include "ScriptedUserInterface.h"
#include "StationBuilder.h"
#include "StationFileFields.h"
#include "StationTestPeer.h"
#include "TestSupport.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"
#include "platform/AppError.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Names are relative to the stationfile directory of the test data.
QString Fixture(const char* name) {
    return TestSupport::DataPath(QStringLiteral("stationfile/") + QLatin1String(name));
}

// A collection whose additions move g_NextIndex on as the main window does.
struct Loaded {
    cBCStations stations;
    Loaded() {
        // As the list does with each added record: the counter, then the strict test.
        QObject::connect(&stations, &cBCStations::StationAdded, [](cBCStation* s) {
            // Runs for each record as it is added and keeps the counter beyond the keys in use:
            // after ID:3 and ID:4 it stands at 5.
            AdvanceNextIndex(s->Key());
            // The result is dropped. The call is made because the strict test can store a total
            // derived from the two planes, so a record that is saved again has gone through that
            // step.
            s->Validate(true);
        });
    }
};

// A file that cannot be opened reads as empty, so two missing files would compare equal. Compare
// only files that the test has just saved.
QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the call and requires an AppError with this number, text and source. Any other exception
// passes through to the caller. By default a failing QFAIL or QCOMPARE leaves only this helper, so
// the test that called it goes on to its next statement.
void ExpectError(const std::function<void()>& call, const QString& text) {
    try {
        call();
        QFAIL("expected a station file failure");
    } catch (const AppError& e) {
        QCOMPARE(e.Number(), 31037L);
        QCOMPARE(e.Description(), text);
        QCOMPARE(e.Source(), QStringLiteral("Corvadine"));
    }
}

// A record using every stored field.
std::shared_ptr<cBCStation> FullRecord(int index) {
    auto s = std::make_shared<cBCStation>();
    s->setUUID(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    s->setAssignmentID(QStringLiteral("AS-1"));
    s->setAllotmentID(QStringLiteral("AL-2"));
    s->setSFNID(QStringLiteral("SFN"));
    s->setAdministrationReference(QStringLiteral("ref/9"));
    s->setLicenceNumber(QStringLiteral("L123"));
    // The name has a comma, which needs quoting, double quotes, which the file writes as two
    // apostrophes, and a ligature that Windows-1252 has but Latin-1 does not.
    s->setSiteName(QStringLiteral("Crêt de \"l'Œillon\", north"));
    s->setStationName(QStringLiteral("Classic FM"));
    s->setFrequency(98.5);
    s->setBandwidth(180);
    s->setEmissionDesignator(QStringLiteral("180KF8EHF"));
    // Nine decimals, so a writer that shortened the number would be noticed when the latitude is
    // read back.
    s->setLatitude(45.123456789);
    s->setLongitude(-1.000001);
    s->setSiteAltitude(1234.5);
    s->setAntennaHeight(87);
    s->setAdministration(QStringLiteral("F"));
    s->setCountry(QStringLiteral("F"));
    s->setPolarisation(3);
    s->setERPH(7);
    s->setERPV(4);
    // The total agrees with the planes: 10 log10(10^0.7 + 10^0.4) = 10 log10(7.52) = 8.76.
    s->setTotalERP(8.76);
    for (int i = 0; i < 36; ++i) {
        s->setHRPH(i, i % 4);
        s->setHRPV(i, 0.5 * (i % 3));
        s->setEffHgt(i, 100 + i);
    }
    // The highest of the heights is 135. A maximum of 250 above it shows after a round trip that
    // the stored value was read and not worked out from the heights.
    s->setEffHgtMax(250);
    s->setVrpMax(3.0);
    s->setApertures(2.0);
    s->setA1Suppression(QStringLiteral("12"));
    s->setEntryDate(QStringLiteral("01/02/2003"));
    s->setInUseDate(QStringLiteral("31/12/2010"));
    s->setLastModifiedDate(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    s->setLastModifiedBy(QStringLiteral("PLAN01\\planner"));
    s->setOperational(1);
    s->setAssignmentStatus(5);
    s->setRecordType(2);
    s->setClearedBroadcaster(1);
    s->setClearedAeronautical(0);
    auto cc = std::make_shared<cCoordinatedCountry>();
    cc->setCountry(QStringLiteral("D"));
    cc->SetStatus(QStringLiteral("P"));
    s->CoordinatedCountries().Add(cc, QStringLiteral("D"));
    s->DuplicateReferences().String2List(QStringLiteral("12;15"));
    s->setFrequencyPlanMasterRecord(QStringLiteral("-12"));
    s->setFrequencyPlanMasterCompatibility(QStringLiteral("Total ERP is too high"));
    // A line break inside a text would end the row, so the file holds a vertical tab in its place.
    // The break has to be back after a load.
    s->setComments(QStringLiteral("first line\nsecond \"quoted\" line"));
    s->setSource(3);
    s->setImportSource(QStringLiteral("StatList: 'a.stn'"));
    s->setSelected(false);
    s->setHidden(true);
    s->setDelete(true);
    s->setColour(16711680);
    s->setAuxiliaryString(QStringLiteral("aux"));
    s->setAntennaPatternFile(QStringLiteral("pattern.dia"));
    s->setLaunchDelay(12.5);
    s->setAntennaAzimuth(270);
    s->setAntennaElevation(-1.5);
    s->setAntennaBeamWidth(65);
    s->setAntennaGain(9.15);
    s->setStationClass(QStringLiteral("BC"));
    s->setModulationSystem(QStringLiteral("DVB-T2"));
    s->setSpectrumMask(QStringLiteral("S"));
    s->setReferenceNetwork(QStringLiteral("RN1"));
    s->setReferenceConfiguration(QStringLiteral("RPC2"));
    s->setPlanEntry(QStringLiteral("1"));
    s->setAssignmentCode(QStringLiteral("C"));
    Q_UNUSED(index);
    return s;
}

// Rows of a hand-made file whose middle row has one faulty field.
const QStringList kFaultTags = {"KEY", "NME", "FRQ", "LAM", "PHI", "HHP", "VHP", "HTA", "ALT", "EHM",
                                "LMD", "POL", "COL", "SYS", "STA", "TYP", "OPR", "CCY", "REM"};

// The fields of a whole row, by tag.
QMap<QString, QString> WholeRow(int index) {
    // The texts are as they stand in the file, quotes included. Only the key depends on the index,
    // so a test can replace the text of one tag and leave the rest whole. WholeRecord holds the
    // same values, so a change here has to be made there too.
    return {{"KEY", QStringLiteral("\"ID:%1\"").arg(index)},
            {"NME", "\"Hilltop\""},
            {"FRQ", "98.5"},
            {"LAM", "51.5"},
            {"PHI", "-0.25"},
            {"HHP", "\"[00;03;06]\""},
            {"VHP", "\"[02;04]\""},
            {"HTA", "\"[+0100;+0110;+0120]\""},
            {"ALT", "120"},
            {"EHM", "250"},
            {"LMD", "02/03/2024 10:20:30"},
            {"POL", "3"},
            {"COL", "255"},
            {"SYS", "\"DVB-T2\""},
            {"STA", "5"},
            {"TYP", "2"},
            {"OPR", "1"},
            {"CCY", "\"[F=P;D;HOL=R]\""},
            {"REM", "\"Tower, 120 m\""}};
}

QByteArray RowText(const QMap<QString, QString>& fields) {
    // The fields follow the order of kFaultTags, which is also the header of the file. Walking the
    // map instead would give them in alphabetical order and put them under the wrong tags. A tag
    // that is absent from the map becomes an empty field.
    QStringList texts;
    for (const QString& tag : kFaultTags)
        texts << fields.value(tag);
    return texts.join(u',').toLatin1();
}

// The record that a whole row gives.
std::unique_ptr<cBCStation> WholeRecord(int index) {
    // Built through the setters and not by reading a row, so it can be compared with what the
    // loader made of WholeRow.
    auto s = std::make_unique<cBCStation>();
    cBCStationTestPeer::setKey(*s, QStringLiteral("ID:%1").arg(index));
    s->setSiteName(QStringLiteral("Hilltop"));
    s->setFrequency(98.5);
    s->setBandwidth(0); // the file's frequency fills no bandwidth
    s->setLatitude(51.5);
    s->setLongitude(-0.25);
    // Gives the losses 0, 3 and 6 and the heights 100, 110 and 120, the three elements that the
    // HHP and HTA texts hold. The other 33 stay unset.
    for (int k = 0; k < 3; ++k) {
        s->setHRPH(k, 3 * k);
        s->setEffHgt(k, 100 + 10 * k);
    }
    s->setHRPV(0, 2);
    s->setHRPV(1, 4);
    s->setSiteAltitude(120);
    s->setEffHgtMax(250);
    // The file puts the day first, so 02/03/2024 is the second of March.
    s->setLastModifiedDate(QDateTime(QDate(2024, 3, 2), QTime(10, 20, 30)));
    s->setPolarisation(3);
    s->setColour(255);
    s->setModulationSystem(QStringLiteral("DVB-T2"));
    s->setAssignmentStatus(5);
    s->setRecordType(2);
    s->setOperational(1);
    // In the row D has no status and is read as A, so it is spelled out here. The code is also the
    // key in the list, as it is for a loaded record.
    for (const char* code : {"F=P", "D=A", "HOL=R"}) {
        auto country = std::make_shared<cCoordinatedCountry>();
        country->setCountry(QString::fromLatin1(code).section(u'=', 0, 0));
        country->SetStatus(QString::fromLatin1(code).section(u'=', 1));
        s->CoordinatedCountries().Add(country, country->Country());
    }
    s->setComments(QStringLiteral("Tower, 120 m"));
    return s;
}

// The file object goes out of scope at the end, which flushes and closes the file before the
// caller loads it.
void WriteFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// `element` n times, joined by ";".
QString Times(const QString& element, int n) {
    // The result has no separator at either end, so it can be put between other elements of a
    // list.
    return QStringList(n, element).join(u';');
}

std::shared_ptr<cBCStation> Keyed(const char* key) {
    auto s = std::make_shared<cBCStation>();
    cBCStationTestPeer::setKey(*s, QString::fromLatin1(key));
    // Set before the frequency, which would otherwise fill in a bandwidth of its own. The expected
    // rows therefore hold 98.5,200.
    s->setBandwidth(200);
    s->setFrequency(98.5);
    return s;
}

// The header row, written out from the format's table of columns.
const QString kHeaderRow = QStringLiteral(
    "KEY,UID,AUI,ALI,SFI,ARI,LIC,NME,SNM,FRQ,BAN,EMD,LAM,PHI,ALT,HAE,ADM,CTY,POL,ERP,RPV,RPH,HHP,VHP,HTA,"
    "EHM,VRS,AAP,A1S,DAT,IUD,LMD,LMB,OPR,STA,TYP,CB1,CB2,CCY,DID,MRI,MRC,REM,DBS,IMP,SEL,HID,DEL,COL,AUX,"
    "PAT,LDT,AAZ,AEL,ABW,AGA,CLS,SYS,SMA,RNT,RPC,PEN,ACO");

// Pairs a record with the exact row it has to give. The name becomes the name of the test row.
struct FormatRow {
    const char* name;
    std::shared_ptr<cBCStation> record;
    QString row; // written out by hand, column by column, from the format's table
};

// Records and the rows the format gives for them. Columns a record leaves
// at their initial values read, from UID on: eight empty texts, FRQ and BAN
// 0, EMD empty, LAM and PHI 0, ALT and HAE -9999, ADM and CTY empty, POL 0,
// ERP, RPV and RPH -9999, HHP, VHP and HTA empty, EHM -9999, VRS none, AAP
// 1, A1S none, DAT and IUD empty, LMD a zero time, LMB empty, OPR 2, STA 9,
// TYP 3, CB1 and CB2 2, CCY, DID, MRI, MRC and REM empty, DBS 0, IMP empty,
// SEL True, HID and DEL False, COL -9999, AUX and PAT empty, LDT 0, AAZ
// -9999, AEL, ABW and AGA 0, and seven empty texts.
std::vector<FormatRow> FormatRows() {
    // Each call makes new records, so a collection that takes them shares nothing with another
    // call. The keys count up from ID:1 in the order of the list, and the round-trip test relies
    // on that when it asks for a record by its position.
    std::vector<FormatRow> rows;

    auto maximumOnly = Keyed("ID:1");
    // No single height is set, yet the HTA column holds 36 elements, as the maximum stands in for
    // each. The EHM column holds the 250 once more.
    maximumOnly->setEffHgtMax(250);
    rows.push_back({"only a maximum height", maximumOnly,
                    QStringLiteral(R"("ID:1","","","","","","","","",98.5,200,"",0,0,-9999,-9999,"","",0,)"
                                   R"(-9999,-9999,-9999,"","","[%1]",250,,1,,"","",00:00:00,"",2,9,3,2,2,)"
                                   R"("","","","","",0,"",True,False,False,-9999,"","",0,-9999,0,0,0,)"
                                   R"("","","","","","","")")
                        .arg(Times(QStringLiteral("+0250"), 36))});

    // Heights at 0, 90 and 180 degrees; the maximum fills the gaps.
    auto partial = Keyed("ID:2");
    // Index 9 is 90 degrees and index 18 is 180. Eight gaps lie before the 120, and after it come
    // 8 gaps, the height of 180 and 17 gaps. As the height at 180 degrees equals the maximum,
    // those 26 elements read the same: 1 + 8 + 1 + 26 = 36.
    partial->setEffHgt(0, 150);
    partial->setEffHgt(9, 120);
    partial->setEffHgt(18, 180);
    partial->setEffHgtMax(180);
    rows.push_back({"heights at three bearings and a maximum", partial,
                    QStringLiteral(R"("ID:2","","","","","","","","",98.5,200,"",0,0,-9999,-9999,"","",0,)"
                                   R"(-9999,-9999,-9999,"","","[+0150;%1;+0120;%2]",180,,1,,"","",00:00:00,)"
                                   R"("",2,9,3,2,2,"","","","","",0,"",True,False,False,-9999,"","",0,)"
                                   R"(-9999,0,0,0,"","","","","","","")")
                        .arg(Times(QStringLiteral("+0180"), 8), Times(QStringLiteral("+0180"), 26))});

    // Without a maximum the format writes no heights; the file keeps them
    // with -9999 in the gaps.
    auto noMaximum = Keyed("ID:3");
    noMaximum->setEffHgt(0, 150);
    noMaximum->setEffHgt(9, 120);
    noMaximum->setEffHgt(18, 180);
    // Has to come after the heights, because setting them raised the maximum to 180. With that
    // left in place the gaps would be filled. The list counts 1 + 8 + 1 + 8 + 1 + 17 = 36
    // elements.
    noMaximum->setEffHgtMax(UnsetValue);
    rows.push_back(
        {"heights without a maximum", noMaximum,
         QStringLiteral(R"("ID:3","","","","","","","","",98.5,200,"",0,0,-9999,-9999,"","",0,)"
                        R"(-9999,-9999,-9999,"","","[+0150;%1;+0120;%1;+0180;%2]",-9999,,1,,"","",00:00:00,)"
                        R"("",2,9,3,2,2,"","","","","",0,"",True,False,False,-9999,"","",0,)"
                        R"(-9999,0,0,0,"","","","","","","")")
             .arg(Times(QStringLiteral("-9999"), 8), Times(QStringLiteral("-9999"), 17))});

    // Losses rounded to whole decibels, halves away from zero; a vertical
    // pattern with gaps keeps its values with -9999 in the gaps.
    auto patterns = Keyed("ID:4");
    // 10 and 7 dBkW sum to 11.76. The row holds the total first, then the vertical and then the
    // horizontal power: 11.76,7,10.
    patterns->setPolarisation(3);
    patterns->setERPH(10);
    patterns->setERPV(7);
    patterns->setTotalERP(11.76);
    // The values 0, 2.5 and 5 repeat twelve times and are written as 00;03;05. The vertical
    // pattern has three values, so 33 gaps follow them.
    for (int k = 0; k < 36; ++k)
        patterns->setHRPH(k, 2.5 * (k % 3));
    for (int k = 0; k < 3; ++k)
        patterns->setHRPV(k, k + 1);
    rows.push_back(
        {"patterns", patterns,
         QStringLiteral(R"("ID:4","","","","","","","","",98.5,200,"",0,0,-9999,-9999,"","",3,)"
                        R"(11.76,7,10,"[%1]","[01;02;03;%2]","",-9999,,1,,"","",00:00:00,"",2,9,3,2,2,)"
                        R"("","","","","",0,"",True,False,False,-9999,"","",0,-9999,0,0,0,)"
                        R"("","","","","","","")")
             .arg(Times(QStringLiteral("00;03;05"), 12), Times(QStringLiteral("-9999"), 33))});

    auto unset = Keyed("ID:5");
    // A new record has the position 0, 0 and one aperture, so these have to be unset by hand. The
    // position is then written as -9999 and the aperture as an empty field.
    unset->setLatitude(UnsetValue);
    unset->setLongitude(UnsetValue);
    unset->setApertures(QVariant());
    rows.push_back(
        {"unset values", unset,
         QStringLiteral(R"("ID:5","","","","","","","","",98.5,200,"",-9999,-9999,-9999,-9999,)"
                        R"("","",0,-9999,-9999,-9999,"","","",-9999,,,,"","",00:00:00,"",2,9,3,2,2,)"
                        R"("","","","","",0,"",True,False,False,-9999,"","",0,-9999,0,0,0,)"
                        R"("","","","","","","")")});

    // A double quote is written as two apostrophes, a line break as a
    // vertical tab; an optional value with a comma is quoted.
    auto texts = Keyed("ID:6");
    texts->setSiteName(QStringLiteral("Radio \"One\", north"));
    texts->setStationName(QStringLiteral("A, B"));
    // The carriage return and the line feed become one vertical tab together, and the lone
    // carriage return in the auxiliary text becomes one as well.
    texts->setComments(QStringLiteral("He said \"yes\"\r\nthen left"));
    texts->setAuxiliaryString(QStringLiteral("a\rb"));
    // Optional values are written by their text: "3,5" needs quotes because of its comma, while
    // the text "2" is written as a bare 2, like the number 12.5 next to it.
    texts->setVrpMax(QStringLiteral("3,5"));
    texts->setApertures(QStringLiteral("2"));
    texts->setA1Suppression(12.5);
    texts->setEntryDate(QStringLiteral("01/02/2003"));
    texts->setLastModifiedDate(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    texts->setLastModifiedBy(QStringLiteral("PLAN01\\planner"));
    // The list keeps the order of the additions and writes each status, which gives [F=A;D=P].
    for (const char* code : {"F", "D"}) {
        auto country = std::make_shared<cCoordinatedCountry>();
        country->setCountry(QString::fromLatin1(code));
        country->SetStatus(code[0] == 'D' ? QStringLiteral("P") : QStringLiteral("A"));
        texts->CoordinatedCountries().Add(country, country->Country());
    }
    texts->DuplicateReferences().String2List(QStringLiteral("12;15"));
    rows.push_back(
        {"texts that need quoting", texts,
         QStringLiteral(R"("ID:6","","","","","","","Radio ''One'', north","A, B",98.5,200,"",0,0,)"
                        R"(-9999,-9999,"","",0,-9999,-9999,-9999,"","","",-9999,"3,5",2,12.5,)"
                        R"("01/02/2003","",06/05/2024 07:08:09,"PLAN01\planner",2,9,3,2,2,)"
                        R"("[F=A;D=P]","12;15","","","He said ''yes'')"
                        "\v"
                        R"(then left",0,"",True,False,False,-9999,"a)"
                        "\v"
                        R"(b","",0,-9999,0,0,0,"","","","","","","")")});
    // A height the file would write as -9999 is not held: the maximum
    // stands in for it.
    auto nearUnset = Keyed("ID:7");
    for (int i = 0; i < 36; ++i)
        nearUnset->setEffHgt(i, 100);
    // Rounded to a whole number this is -9999, which a reader would take as unset. The row has the
    // maximum, 300, in its place, followed by 34 heights of 100.
    nearUnset->setEffHgt(1, -9998.7);
    nearUnset->setEffHgtMax(300);
    rows.push_back({"a height that would be written as -9999", nearUnset,
                    QStringLiteral(R"("ID:7","","","","","","","","",98.5,200,"",0,0,-9999,-9999,"","",0,)"
                                   R"(-9999,-9999,-9999,"","","[+0100;+0300;%1]",300,,1,,"","",00:00:00,)"
                                   R"("",2,9,3,2,2,"","","","","",0,"",True,False,False,-9999,"","",0,)"
                                   R"(-9999,0,0,0,"","","","","","","")")
                        .arg(Times(QStringLiteral("+0100"), 34))});

    return rows;
}

} // namespace

// QtTest keeps the values of a data column by their meta type, so the type has to be declared
// before addColumn and QFETCH use it.
Q_DECLARE_METATYPE(std::shared_ptr<cBCStation>)

class TestStationFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }
    // Runs before each test and again for each of its data rows, so keys that are given out from
    // the counter do not depend on what ran earlier.
    void init() { TestSupport::ResetGlobals(); }

    void headerRow() {
        const QString header = cBCStation().StationToString(true);
        // 62 commas separate 63 columns. No tag holds a comma, so counting them is enough.
        QCOMPARE(header.count(u',') + 1, 63);
        QVERIFY(header.startsWith(QStringLiteral("KEY,UID,AUI,ALI,SFI,ARI,LIC,NME,SNM,FRQ,")));
        QVERIFY(header.endsWith(QStringLiteral(",CLS,SYS,SMA,RNT,RPC,PEN,ACO")));
    }

    void newRecordRow() {
        cBCStation s;
        const QString row = s.StationToString(false);
        // Counting commas works because the texts of a new record are empty. A text with a comma
        // in it would add to the count.
        QCOMPARE(row.count(u',') + 1, 63);
        // Unset values are written as -9999, never-modified as a zero time.
        QVERIFY(row.contains(QStringLiteral(",0,0,\"\",0,0,-9999,-9999,\"\",\"\",0,-9999,-9999,-9999,")));
        // The two empty texts are the dates, followed by the zero time, the empty name of the last
        // editor and the initial codes 2, 9, 3, 2 and 2.
        QVERIFY(row.contains(QStringLiteral(",\"\",\"\",00:00:00,\"\",2,9,3,2,2,")));
    }

    // Each column holds what the format gives for it.
    void rowsAsTheFormatGivesThem_data() {
        QTest::addColumn<std::shared_ptr<cBCStation>>("record");
        QTest::addColumn<QString>("row");
        for (const FormatRow& row : FormatRows())
            QTest::newRow(row.name) << row.record << row.row;
    }
    void rowsAsTheFormatGivesThem() {
        QFETCH(std::shared_ptr<cBCStation>, record);
        QFETCH(QString, row);
        QCOMPARE(cBCStations::StationToString(*record, false), row);
    }

    // The file of those records: the title, the header and the rows; a load,
    // a save and a second load give the same records, heights compared as
    // the records show them, and the same bytes.
    void formatRowsLoadAsTheyWereSaved() {
        // The expected file is put together from the hand-written rows and not by the code under
        // test, so the first save is checked against the format itself. The second save is then
        // checked against the first.
        cBCStations original;
        QString expected = QStringLiteral("Corvadine V1.05\r\n") + kHeaderRow + QStringLiteral("\r\n");
        for (const FormatRow& row : FormatRows()) {
            original.Add(row.record, row.record->Key());
            expected += row.row + QStringLiteral("\r\n");
        }
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("rows.cvr"));
        const int count = int(FormatRows().size());
        QCOMPARE(original.SaveStations(first), count);
        // The bytes are compared, not the text, so the line ends and the encoding count as well.
        QCOMPARE(FileBytes(first), mConvert::ToWindows1252(expected));

        Loaded loaded;
        QCOMPARE(loaded.stations.LoadStations(first, false), count);
        // Positions in a collection start at 1.
        for (int i = 1; i <= count; ++i)
            QCOMPARE(StationFileFields::Differences(loaded.stations.Item(i), original.Item(i)),
                     QStringList());
        // The format's readers store each element of HTA as a height.
        for (int k = 0; k < 36; ++k)
            QCOMPARE(loaded.stations.Item(1).EffHgt(k), 250.0);
        // The -9999 in the gap is read as no height, so the record is again one without a maximum
        // and with gaps.
        QCOMPARE(loaded.stations.Item(3).EffHgt(1), UnsetValue);
        QCOMPARE(loaded.stations.Item(3).EffHgt(18), 180.0);

        // The record with only a maximum comes back with 36 heights of 250. It differs in what it
        // stores, but it writes the same row, so the bytes must not change.
        const QString second = dir.filePath(QStringLiteral("again.cvr"));
        QCOMPARE(loaded.stations.SaveStations(second), count);
        QCOMPARE(FileBytes(second), FileBytes(first));
        Loaded again;
        QCOMPARE(again.stations.LoadStations(second, false), count);
        for (int i = 1; i <= count; ++i)
            QCOMPARE(StationFileFields::Differences(again.stations.Item(i), loaded.stations.Item(i)),
                     QStringList());
    }

    // The field comparison takes heights as the record shows them and a
    // key's carriage return as itself.
    void fieldComparison_data() {
        QTest::addColumn<std::shared_ptr<cBCStation>>("a");
        QTest::addColumn<std::shared_ptr<cBCStation>>("b");
        QTest::addColumn<QStringList>("differences");
        auto maximum = Keyed("ID:1");
        maximum->setEffHgtMax(250);
        auto everyHeight = Keyed("ID:1");
        for (int k = 0; k < 36; ++k)
            everyHeight->setEffHgt(k, 250);
        auto oneLower = Keyed("ID:1");
        oneLower->setEffHgt(4, 100);
        oneLower->setEffHgtMax(250);
        auto heightsAlone = Keyed("ID:1");
        heightsAlone->setEffHgt(4, 250);
        // Setting the height raised the maximum to 250, so it has to be cleared afterwards. The
        // gaps then show nothing and both columns differ.
        heightsAlone->setEffHgtMax(UnsetValue);
        QTest::newRow("maximum alone and every height at the maximum")
            << maximum << everyHeight << QStringList();
        QTest::newRow("one height below the maximum") << maximum << oneLower << QStringList{"HTA"};
        QTest::newRow("a height without a maximum") << heightsAlone << maximum << QStringList{"HTA", "EHM"};
        QTest::newRow("key with a carriage return or a line feed")
            << Keyed("AB\rC") << Keyed("AB\nC") << QStringList{"KEY"};
        // A line feed is held in the file as a vertical tab, so the two keys mean the same there.
        // A carriage return in a key is kept as it is and therefore differs.
        QTest::newRow("key with a line feed or a vertical tab")
            << Keyed("AB\nC") << Keyed("AB\vC") << QStringList();
    }
    void fieldComparison() {
        QFETCH(std::shared_ptr<cBCStation>, a);
        QFETCH(std::shared_ptr<cBCStation>, b);
        QFETCH(QStringList, differences);
        QCOMPARE(StationFileFields::Differences(*a, *b), differences);
        // Compared in both directions, as the result must not depend on which record comes first.
        QCOMPARE(StationFileFields::Differences(*b, *a), differences);
    }

    // A key with a lone carriage return (which a file can hold: rows end at
    // a line feed) reads back unchanged, and saves as it was read.
    void keyWithACarriageReturnReadsBackUnchanged_data() {
        // The places matter: at the end the carriage return stands just before the closing quote,
        // and at the start just after the opening one. A reader that trimmed the text would lose
        // it there.
        QTest::addColumn<QString>("key");
        QTest::newRow("inside") << "AB\rC";
        QTest::newRow("last") << "ID:7\r";
        QTest::newRow("first") << "\rID:8";
    }
    void keyWithACarriageReturnReadsBackUnchanged() {
        QFETCH(QString, key);
        cBCStations stations;
        auto s = std::make_shared<cBCStation>();
        // A row without a frequency is skipped by the loader, so the record needs one for its key
        // to be read back at all.
        s->setFrequency(98.5);
        stations.Add(s, key);
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("key.cvr"));
        stations.SaveStations(first);
        Loaded loaded;
        // Starts at a value that a load cannot count, so a load that left it alone would be
        // noticed.
        qint32 unread = -1;
        QCOMPARE(loaded.stations.LoadStations(first, false, nullptr, &unread), 1);
        QCOMPARE(unread, 0);
        QCOMPARE(loaded.stations.Item(1).Key(), key);
        QVERIFY(loaded.stations.InCollection(key));
        const QString second = dir.filePath(QStringLiteral("again.cvr"));
        loaded.stations.SaveStations(second);
        QCOMPARE(FileBytes(second), FileBytes(first));
    }

    void roundTripKeepsEveryStoredField() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("all.cvr"));
        cBCStations original;
        original.Add(FullRecord(5), QStringLiteral("ID:5"));
        auto plain = std::make_shared<cBCStation>();
        // So small that plain number formatting writes it with an exponent. It has to come back as
        // the same number.
        plain->setFrequency(1e-5);
        original.Add(plain, QStringLiteral("ID:6"));
        QCOMPARE(original.SaveStations(path), 2);

        Loaded loaded;
        QCOMPARE(loaded.stations.LoadStations(path, false), 2);
        // No difference is reported although the double quotes of the site name came back as
        // apostrophes. The comparison takes a text as the file holds it.
        for (int i = 1; i <= 2; ++i)
            QCOMPARE(StationFileFields::Differences(loaded.stations.Item(i), original.Item(i)),
                     QStringList());
        // Added as ID:5 and looked up in lower case, as keys are found in either case.
        const cBCStation& r = loaded.stations.Item(QStringLiteral("id:5"));
        // Reading does not turn the two apostrophes back into a double quote. The change is made
        // once and is stable from then on.
        QCOMPARE(r.SiteName(), QStringLiteral("Crêt de ''l'Œillon'', north"));
        QCOMPARE(r.Comments(), QStringLiteral("first line\nsecond ''quoted'' line"));
        QCOMPARE(r.Latitude(), 45.123456789);
        QCOMPARE(r.EffHgt(35), 135.0);
        QCOMPARE(r.EffHgtMax(), 250.0);
        QCOMPARE(r.CoordinatedCountries().Item(QStringLiteral("D")).GetStatus(), QStringLiteral("P"));
        QCOMPARE(r.DuplicateReferences().ListToString(-1), QStringLiteral("12;15"));
        QCOMPARE(r.LastModifiedDate(), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
        QVERIFY(r.Hidden() && r.Delete() && !r.Selected());
        QCOMPARE(loaded.stations.Item(2).Frequency(), 1e-5);
    }

    // Records with every field set, sharing their texts and lists, and with
    // values beyond short whole numbers, give the same file once loaded and
    // saved again.
    void richFileRoundTripGivesSameBytes() {
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("rich.cvr"));
        const QString second = dir.filePath(QStringLiteral("again.cvr"));
        cBCStations original;
        for (int i = 1; i <= 4; ++i) {
            // The builder gives up its ownership here, and the shared pointer that the collection
            // stores takes the record over.
            std::shared_ptr<cBCStation> s(StationBuilder::FullStation().release());
            if (i == 3) {
                // The third record differs from its neighbours in value range and text: 40000 does
                // not fit in 16 bits, -12.25 is not a whole height, the comment has a line break
                // and quotes, and the time falls into the hour that Central European clocks skip
                // on that day.
                s->setHRPV(7, 40000);
                s->setEffHgt(0, -12.25);
                s->setComments(QStringLiteral("line one\r\nline \"two\""));
                s->setLastModifiedDate(QDateTime(QDate(2024, 3, 31), QTime(2, 30, 0)));
            }
            if (i == 4) s->setInUseDate(QStringLiteral("31/12/1999"));
            original.Add(s, QStringLiteral("ID:%1").arg(i));
        }
        QCOMPARE(original.SaveStations(first), 4);

        Loaded loaded;
        QCOMPARE(loaded.stations.LoadStations(first, false), 4);
        QCOMPARE(loaded.stations.SaveStations(second), 4);
        QCOMPARE(FileBytes(second), FileBytes(first));
        QCOMPARE(loaded.stations.Item(3).HRPV(7), 40000.0);
        // Heights are written as whole numbers, so -12.25 is read back as -12. That is why the
        // bytes are compared between the two files and not with the original record.
        QCOMPARE(loaded.stations.Item(3).EffHgt(0), -12.0);

        // Records read from equal lists stay apart when one is changed.
        cBCStation& a = loaded.stations.Item(1);
        const cBCStation& b = loaded.stations.Item(2);
        // Records 1 and 2 come from the same builder values, so their rows hold equal lists. If
        // the loader let them share storage, a change made through a would show in b.
        a.setHRPH(0, 9);
        a.setEffHgt(1, 1);
        a.CoordinatedCountries().Item(QStringLiteral("F")).SetStatus(QStringLiteral("R"));
        QCOMPARE(b.HRPH(0), 1.0); // 0.5 is written as 01
        QCOMPARE(b.EffHgt(1), 107.0);
        QCOMPARE(b.CoordinatedCountriesToString(QStringLiteral(";"), true),
                 QStringLiteral("[F=P;D=R;HOL=A]"));
        QCOMPARE(a.CoordinatedCountriesToString(QStringLiteral(";"), true),
                 QStringLiteral("[F=R;D=R;HOL=A]"));
    }

    // Coordinated countries read from a file and from one row alike.
    void countryLists_data() {
        // The rows cover how an element is split: a missing or unknown status is read as A, the
        // code keeps its case, and it is cut to three letters, so HOLX becomes HOL.
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("expected");
        QTest::newRow("statuses") << "[F=P;D=R;HOL=A]"
                                  << "[F=P;D=R;HOL=A]";
        QTest::newRow("no or unknown status") << "[F;d=R;HOL=x]"
                                              << "[F=A;d=R;HOL=A]";
        QTest::newRow("code of three letters at most") << "[HOLX=P;BELG]"
                                                       << "[HOL=P;BEL=A]";
        // An equals sign in the first place does not start a status. It belongs to the code, which
        // gives the country "=AB" with the status A.
        QTest::newRow("equals sign first") << "[=AB]"
                                           << "[=AB=A]";
        QTest::newRow("empty") << "[]"
                               << "";
        // The small f counts as the F already in the list. It adds no entry and leaves the status
        // P of the first one as it is.
        QTest::newRow("repeated code stops the list") << "[F=P;D;f]"
                                                      << "[F=P;D=A]";
        QTest::newRow("ten countries") << "[A;B;C;D;E;F;G;H;I;J=R]"
                                       << "[A=A;B=A;C=A;D=A;E=A;F=A;G=A;H=A;I=A;J=R]";
        QTest::newRow("repeated among ten") << "[A;B;C;D;E;F;G;H;I;b]"
                                            << "[A=A;B=A;C=A;D=A;E=A;F=A;G=A;H=A;I=A]";
    }
    void countryLists() {
        QFETCH(QString, list);
        QFETCH(QString, expected);
        const QString row = QStringLiteral("\"ID:1\",90,\"%1\"").arg(list);
        cBCStation one;
        // First the direct way, one row read with its tags. The same row then goes through a file,
        // and both have to give the same list.
        one.StringToStation(row, {QStringLiteral("KEY"), QStringLiteral("FRQ"), QStringLiteral("CCY")});
        QCOMPARE(one.CoordinatedCountriesToString(QStringLiteral(";"), true), expected);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("countries.cvr"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file has no title line and starts with the header. The second row is a copy under
        // another key, so an equal list is read twice.
        f.write("KEY,FRQ,CCY\r\n" + row.toLatin1() + "\r\n" + row.toLatin1().replace("ID:1", "ID:2") +
                "\r\n");
        f.close();
        Loaded l;
        QCOMPARE(l.stations.LoadStations(path, false), 2);
        for (int i = 1; i <= 2; ++i) {
            const cBCStation& s = l.stations.Item(i);
            QCOMPARE(s.CoordinatedCountriesToString(QStringLiteral(";"), true), expected);
            // Each country is written with one equals sign, so their number is the count expected.
            // The code "=AB" brings one more with it, which the second term takes off: 2 - 1 = 1.
            QCOMPARE(s.CoordinatedCountries().Count(), int(expected.count(u'=') - list.count(u"[=")));
        }
    }

    // A 36-value set keeps every value as it was set, beside whole ones.
    void setValuesKeptExactly_data() {
        // The values lie around what a compact store of whole numbers could hold: a fraction, the
        // largest 16-bit number 32767, the next one above it, and two that would turn into a plain
        // 0 when converted.
        QTest::addColumn<double>("value");
        QTest::newRow("half") << 2.5;
        QTest::newRow("beyond 16 bits") << 40000.0;
        QTest::newRow("16-bit limit") << 32767.0;
        QTest::newRow("beyond the 16-bit limit") << 32768.0;
        QTest::newRow("minus zero") << -0.0;
        QTest::newRow("tiny") << 1e-300;
    }
    void setValuesKeptExactly() {
        QFETCH(double, value);
        cBCStation s;
        // A whole value is stored first, so the second one has to be kept exactly without changing
        // the first.
        s.setHRPH(0, 7);
        s.setHRPH(1, value);
        QCOMPARE(s.HRPH(0), 7.0);
        QCOMPARE(s.HRPH(1), value);
        // QCOMPARE takes 0 and minus 0 as equal, so the sign has to be checked on its own.
        QCOMPARE(std::signbit(s.HRPH(1)), std::signbit(value));
        QCOMPARE(s.HRPH(2), 0.0); // unset
    }

    void emptyCollectionSavesTitleAndHeader() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("empty.cvr"));
        cBCStations none;
        // The result counts records and not lines, so it is 0 although the title and the header
        // are written.
        QCOMPARE(none.SaveStations(path), 0);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray all = f.readAll();
        QVERIFY(all.startsWith("Corvadine V1.05\r\nKEY,UID,"));
        QVERIFY(all.endsWith(",ACO\r\n"));
        // One line end after the title and one after the header, so no empty row stands for the
        // missing records.
        QCOMPARE(all.count("\r\n"), 2);
    }

    void failedSaveIsReported() {
        QTemporaryDir dir;
        // An ordinary file is used as if it were a directory, so nothing can be created below it
        // and the save has to fail.
        const QString blocker = dir.filePath(QStringLiteral("file"));
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        cBCStations one;
        one.Add(FullRecord(1), QStringLiteral("ID:1"));
        QVERIFY_THROWS_EXCEPTION(AppError, one.SaveStations(blocker + QStringLiteral("/x.cvr")));
    }

    void saveReplacesWholeFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("keep.cvr"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Far more than the title and the header need. Were the file overwritten in place without
        // being cut, its size would stay at 100000.
        f.write(QByteArray(100000, 'x'));
        f.close();
        cBCStations none;
        none.SaveStations(path);
        QVERIFY(QFileInfo(path).size() < 1000);
    }

    void readsHandMadeVersion105File() {
        // Collects the messages shown to the user, so the last check can prove that the load
        // showed none.
        ScriptedUserInterface ui;
        Loaded l;
        QCOMPARE(l.stations.LoadStations(Fixture("v105.cvr"), false), 2);
        const cBCStation& a = l.stations.Item(QStringLiteral("ID:3"));
        QCOMPARE(a.SiteName(), QStringLiteral("Hilltop"));
        QCOMPARE(a.Frequency(), 89.1);
        QCOMPARE(a.Latitude(), 51.5);
        QCOMPARE(a.Longitude(), -0.25);
        QCOMPARE(a.CoordinatedCountriesToString(QStringLiteral(";"), true), QStringLiteral("[F=A;D=P]"));
        QCOMPARE(a.DuplicateReferences().ListToString(-1), QStringLiteral("12;15"));
        // The apostrophes stay as the file holds them.
        QCOMPARE(a.Comments(), QStringLiteral("He said ''yes''"));
        QCOMPARE(a.EntryDate(), QStringLiteral("01/02/2003"));
        QCOMPARE(a.LastModifiedDate(), QDateTime(QDate(2004, 3, 2), QTime(10, 20, 30)));
        QCOMPARE(a.LastModifiedBy(), QStringLiteral("PLAN01\\planner"));
        QCOMPARE(a.Source(), 3);
        QCOMPARE(a.ClearedBroadcaster(), 2);
        const cBCStation& b = l.stations.Item(QStringLiteral("ID:4"));
        QCOMPARE(b.HRPH(2), 2.0);
        QCOMPARE(b.Latitude(), 52.0);
        QCOMPARE(b.RecordType(), 3); // TYP 3
        QVERIFY(!b.Selected());
        QVERIFY(b.Hidden());
        QCOMPARE(b.Colour(), 255);
        // The highest key in the file is ID:4, so the next free number is 5.
        QCOMPARE(g_NextIndex, 5);
        QVERIFY(ui.Messages.isEmpty());
    }

    void reorderedColumnsAndPositionTexts() {
        Loaded l;
        QCOMPARE(l.stations.LoadStations(Fixture("reordered.cvr"), false), 1);
        const cBCStation& s = l.stations.Item(QStringLiteral("ID:10"));
        // Fields are assigned by the tag above them and not by their place, so the order of the
        // columns does not matter. The altitude keeps its unset value.
        QCOMPARE(s.SiteName(), QStringLiteral("Ridge"));
        QCOMPARE(s.Frequency(), 94.2);
        QCOMPARE(s.Latitude(), 51.5);
        QCOMPARE(s.Longitude(), -0.25);
        QCOMPARE(s.SiteAltitude(), UnsetValue);
    }

    void mergeGivesNewKeys() {
        Loaded l;
        // Has to be set before the load, as the merged records take their keys from this counter:
        // 40 and 41 are used, and 42 is left as the next one.
        g_NextIndex = 40;
        QCOMPARE(l.stations.LoadStations(Fixture("v105.cvr"), true), 2);
        QVERIFY(l.stations.InCollection(QStringLiteral("ID:40")));
        QVERIFY(l.stations.InCollection(QStringLiteral("ID:41")));
        // Records 12 and 15 are not in the file: their references go with the old keys.
        QCOMPARE(l.stations.Item(QStringLiteral("ID:40")).DuplicateReferences().ListToString(-1), QString());
        QCOMPARE(g_NextIndex, 42);
    }

    void refusedAndFailingFiles() {
        Loaded l;
        // A refused file returns 0 and adds nothing, so the count of 1 further down comes from the
        // next file alone.
        QCOMPARE(l.stations.LoadStations(Fixture("newer.cvr"), false), 0);
        QCOMPARE(l.stations.Count(), 0);

        ExpectError([&] { l.stations.LoadStations(Fixture("duplicate.cvr"), false); },
                    QStringLiteral("Incompatible file format"));
        QCOMPARE(l.stations.Count(), 1); // the record before the duplicate stays

        // A file that does not exist gives the same error text as one that cannot be understood.
        Loaded missing;
        ExpectError([&] { missing.stations.LoadStations(QStringLiteral("/nonexistent/x.cvr"), false); },
                    QStringLiteral("Incompatible file format"));
    }

    void badRowIsSkippedAndCounted() {
        RecordingMainServices services;
        Loaded l;
        // The third argument receives the number of rows that were passed over. It is separate
        // from the number of records loaded, which is the result.
        qint32 skipped = -1;
        QCOMPARE(l.stations.LoadStations(Fixture("badrow.cvr"), false, &skipped), 2);
        QCOMPARE(skipped, 1);
        QVERIFY(l.stations.InCollection(QStringLiteral("ID:3")));
        QCOMPARE(services.Errors.size(), 1);
        // Only the start is compared, so the reason that may follow the line number is left open.
        // The frequency in the text is the 0.0 of the faulty record.
        QVERIFY(services.Errors[0].startsWith(
            QStringLiteral("Broken 0.0 MHz - Invalid record skipped at line 4")));
    }

    // A faulty field in the middle row costs that field only: the rest of the
    // row is read, the steps after the fields run, and each field that is not
    // empty and not of its kind gets one line.
    void faultyFieldCostsThatFieldOnly_data() {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("unset"); // tags that keep their initial value
        QTest::addColumn<QStringList>("errors");
        const QString at = QStringLiteral("Line 4 (ID:2): ");
        // Without the maximum the heights beyond the three given show none.
        QTest::newRow("EHM empty") << "EHM"
                                   << "" << QStringList{"HTA", "EHM"} << QStringList();
        // An empty field is no fault, with or without quotes. The value stays unset and no line is
        // logged.
        QTest::newRow("LMD empty quoted") << "LMD"
                                          << "\"\"" << QStringList{"LMD"} << QStringList();
        QTest::newRow("LMD no date") << "LMD"
                                     << "\"yesterday\"" << QStringList{"LMD"}
                                     << QStringList{at + "LMD \"yesterday\" is not a date; kept unset"};
        QTest::newRow("ALT no number")
            << "ALT"
            << "abc" << QStringList{"ALT"} << QStringList{at + "ALT \"abc\" is not a number; kept unset"};
        QTest::newRow("COL empty") << "COL"
                                   << "" << QStringList{"COL"} << QStringList();
        QTest::newRow("COL no number")
            << "COL"
            << "red" << QStringList{"COL"} << QStringList{at + "COL \"red\" is not a number; kept unset"};
        // 1e999 is beyond the range of a double and would become infinite, so it counts as not a
        // number.
        QTest::newRow("EHM not finite") << "EHM"
                                        << "1e999" << QStringList{"HTA", "EHM"}
                                        << QStringList{at + "EHM \"1e999\" is not a number; kept unset"};
        // A whole field holds 32 bits, at most 2147483647. Too large a number is not cut down. The
        // initial value 2 is kept and named in the line.
        QTest::newRow("OPR beyond 32 bits")
            << "OPR"
            << "1e10" << QStringList{"OPR"} << QStringList{at + "OPR \"1e10\" is out of range; kept 2"};
        // The line counts elements from 1, so "element 2" is the height at index 1. The elements
        // beside it are still read and keep their places.
        QTest::newRow("HTA element no number")
            << "HTA"
            << "\"[+0100;x;+0120]\"" << QStringList{"HTA"}
            << QStringList{at + "HTA element 2 \"x\" is not a number; kept unset"};
        QTest::newRow("LAM no number")
            << "LAM"
            << "abc" << QStringList{"LAM", "PHI"}
            << QStringList{at + "LAM \"abc\" is not a number; the position is kept unset, PHI \"-0.25\" "
                                "dropped with it"};
        // Elsewhere an empty field passes in silence. Here it is reported, because the latitude
        // that was given is lost along with it.
        QTest::newRow("PHI empty") << "PHI"
                                   << "" << QStringList{"LAM", "PHI"}
                                   << QStringList{at +
                                                  "PHI is empty; the position is kept unset, LAM \"51.5\" "
                                                  "dropped with it"};
        // Two empty elements in one field give one line, which quotes the whole list. The three
        // countries are kept, so nothing is listed as unset.
        QTest::newRow("CCY elements without a country")
            << "CCY"
            << "\"[F=P;;D;;HOL=R]\"" << QStringList()
            << QStringList{at + "CCY \"[F=P;;D;;HOL=R]\" has an element without a country; left out"};
        // Only the repeated element is left out. HOL after it is still read, so the record does
        // not differ from a whole one.
        QTest::newRow("CCY repeat") << "CCY"
                                    << "\"[F=P;D;f=R;HOL=R]\"" << QStringList()
                                    << QStringList{
                                           at + "CCY \"f=R\" names a country already in the list; left out"};
        // The header has 19 tags and REM is the last, so text added after it makes fields 20 and
        // 21. Each of the two gets its own line.
        QTest::newRow("two extra fields")
            << "REM"
            << "\"Tower, 120 m\",\"x\",7" << QStringList()
            << QStringList{at + "field 20 \"x\" has no tag in the header; ignored",
                           at + "field 21 \"7\" has no tag in the header; ignored"};
    }
    void faultyFieldCostsThatFieldOnly() {
        QFETCH(QString, tag);
        QFETCH(QString, text);
        QFETCH(QStringList, unset);
        QFETCH(QStringList, errors);
        // The fault goes into the middle of three rows, so the rows before and after it can show
        // that it stays where it is.
        QMap<QString, QString> faulty = WholeRow(2);
        faulty[tag] = text;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("faulty.cvr"));
        WriteFile(path, "Corvadine V1.05\r\n" + kFaultTags.join(u',').toLatin1() + "\r\n" +
                            RowText(WholeRow(1)) + "\r\n" + RowText(faulty) + "\r\n" + RowText(WholeRow(3)) +
                            "\r\n");

        // Both have to be in place before the load, one for the error lines and one for the
        // dialogs that must not appear.
        RecordingMainServices services;
        ScriptedUserInterface ui;
        Loaded l;
        qint32 skipped = -1, unread = -1;
        QCOMPARE(l.stations.LoadStations(path, false, &skipped, &unread), 3);
        QCOMPARE(services.Errors, errors);
        QCOMPARE(ui.Messages, QStringList()); // no dialog during a load
        // The counter of unread fields has to agree with the number of lines logged, and no row
        // may be skipped because of such a field.
        QCOMPARE(unread, qint32(errors.size()));
        QCOMPARE(skipped, 0);
        QCOMPARE(StationFileFields::Differences(l.stations.Item(1), *WholeRecord(1)), QStringList());
        QCOMPARE(StationFileFields::Differences(l.stations.Item(3), *WholeRecord(3)), QStringList());
        const cBCStation& middle = l.stations.Item(2);
        // Lists the tags in which the record differs from a whole one. The lists are compared in
        // order, so the rows above have to name their tags in the order that Differences gives
        // them.
        QCOMPARE(StationFileFields::Differences(middle, *WholeRecord(2)), unset);
        if (tag == u"HTA") {
            QCOMPARE(middle.EffHgt(0), 100.0);
            QCOMPARE(middle.EffHgt(1), UnsetValue);
            QCOMPARE(middle.EffHgt(2), 120.0);
        } else if (tag == u"LAM" || tag == u"PHI") {
            QCOMPARE(middle.Latitude(), UnsetValue);
            QCOMPARE(middle.Longitude(), UnsetValue);
        } else {
            // Differing from the whole record is not enough, since a wrong value would differ as
            // well. Each field listed has to hold what a new record holds.
            for (const QString& field : unset) {
                // The heights given in the row are still there, so the list is not that of a new
                // record. What changed is that the fourth height has no maximum to show.
                if (field == u"HTA") {
                    QCOMPARE(middle.EffHgt(3), UnsetValue); // shown from the maximum before
                    continue;
                }
                QVERIFY2(!StationFileFields::Differences(middle, cBCStation()).contains(field),
                         qPrintable(field));
            }
        }

        // Saved and loaded again, the records are those of the first load.
        const QString again = dir.filePath(QStringLiteral("again.cvr"));
        // The faults do not survive a save: what could not be read is written in its unset form,
        // so the second load has no field to complain about.
        QCOMPARE(l.stations.SaveStations(again), 3);
        Loaded reloaded;
        QCOMPARE(reloaded.stations.LoadStations(again, false, &skipped, &unread), 3);
        QCOMPARE(unread, 0);
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(StationFileFields::Differences(reloaded.stations.Item(i), l.stations.Item(i)),
                     QStringList());
    }

    // Lines of faulty fields name the key each record has in the list.
    void mergedRecordNamedByItsNewKey() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("merge.cvr"));
        WriteFile(path, "KEY,FRQ,ALT\r\n\"ID:1\",90,abc\r\n");
        RecordingMainServices services;
        Loaded l;
        g_NextIndex = 40;
        QCOMPARE(l.stations.LoadStations(path, true), 1);
        QCOMPARE(services.Errors,
                 QStringList{QStringLiteral("Line 2 (ID:40): ALT \"abc\" is not a number; kept unset")});
    }

    // No writer of the file writes a number that is not finite: such a value
    // is written as the field's unset form (or its initial 0), and reads back
    // without a fault.
    void notFiniteValuesWrittenUnset() {
        cBCStations stations;
        auto s = std::make_shared<cBCStation>();
        s->setFrequency(98.5);
        const double inf = std::numeric_limits<double>::infinity();
        // Covers fields with different unset forms: -9999 for the altitude and the position, 0 for
        // the gain, an empty field for the optional value, and single elements of the two lists.
        s->setSiteAltitude(inf);
        s->setEffHgtMax(-inf);
        s->setLatitude(std::nan(""));
        s->setLongitude(std::nan(""));
        s->setAntennaGain(inf);
        s->setVrpMax(inf);
        s->setHRPH(0, 5);
        s->setHRPH(1, std::nan(""));
        s->setEffHgt(0, 100);
        s->setEffHgt(1, inf);
        stations.Add(s, QStringLiteral("ID:1"));
        const QString row = cBCStations::StationToString(*s, false);
        // Searches the whole row in either case, as a number that is not finite would be written
        // as inf or nan. None of the texts in this record contains those letters.
        QVERIFY2(!row.contains(u"inf", Qt::CaseInsensitive) && !row.contains(u"nan", Qt::CaseInsensitive),
                 qPrintable(row));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("inf.cvr"));
        stations.SaveStations(path);
        Loaded l;
        qint32 unread = -1;
        QCOMPARE(l.stations.LoadStations(path, false, nullptr, &unread), 1);
        // No field is reported as unread, which shows that the values were replaced while writing
        // and not thrown out while reading.
        QCOMPARE(unread, 0);
        const cBCStation& r = l.stations.Item(1);
        QCOMPARE(r.SiteAltitude(), UnsetValue);
        QCOMPARE(r.EffHgtMax(), UnsetValue);
        QCOMPARE(r.Latitude(), UnsetValue);
        QCOMPARE(r.Longitude(), UnsetValue);
        QCOMPARE(r.AntennaGain(), 0.0);
        QVERIFY(!r.HasOwnVrpMax());
        // The elements beside the replaced ones keep their values and their places.
        QCOMPARE(r.HRPH(0), 5.0);
        QCOMPARE(r.EffHgt(0), 100.0);
        QCOMPARE(r.EffHgt(1), UnsetValue);
    }

    // A save names each field whose text Windows-1252 cannot hold; the file
    // is written all the same, with "?" for such characters.
    void saveNamesTextsTheFileCannotHold() {
        cBCStations stations;
        auto s = std::make_shared<cBCStation>();
        s->setFrequency(98.5);
        // The first and last letters are not in Windows-1252 and the two between them are, which
        // gives "?ód?". Two lost letters in one field still make one line.
        s->setSiteName(QStringLiteral("Łódź"));
        s->setStationName(QStringLiteral("Radio € – Crépy")); // all in Windows-1252
        s->setComments(QStringLiteral("Tower 日本"));
        stations.Add(s, QStringLiteral("ID:7"));
        // This record adds the third line: its site name has double quotes. Its comments have them
        // too, but are not named.
        stations.Add(FullRecord(8), QStringLiteral("ID:8"));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("names.cvr"));
        RecordingMainServices services;
        qint32 unheld = -1;
        // The result still counts both records as saved. The number of fields whose text was
        // changed comes back through the second argument.
        QCOMPARE(stations.SaveStations(path, &unheld), 2);
        QCOMPARE(unheld, 3);
        QCOMPARE(
            services.Errors,
            (QStringList{"Record ID:7: NME \"Łódź\" has characters the file cannot hold; written as \"?ód?\"",
                         "Record ID:7: REM \"Tower 日本\" has characters the file cannot hold; written as "
                         "\"Tower ??\"",
                         "Record ID:8: NME \"Crêt de \"l'Œillon\", north\" has characters the file cannot "
                         "hold; written as \"Crêt de ''l'Œillon'', north\""}));
        Loaded l;
        QCOMPARE(l.stations.LoadStations(path, false), 2);
        // What is read back is the replaced text, as the file has no trace of the letters that
        // were lost.
        QCOMPARE(l.stations.Item(1).SiteName(), QStringLiteral("?ód?"));
        QCOMPARE(l.stations.Item(1).StationName(), QStringLiteral("Radio € – Crépy"));
    }

    // A double quote is named like a character outside Windows-1252, in
    // every field but the comments, which write it as two apostrophes.
    void saveNamesADoubleQuote() {
        cBCStations stations;
        auto s = std::make_shared<cBCStation>();
        s->setFrequency(98.5);
        s->setSiteName(QStringLiteral("Radio \"One\""));
        // A character and a double quote that cannot be held, in the same field, share one line
        // that shows both replacements: "?''".
        s->setStationName(QStringLiteral("Ł\""));
        s->setVrpMax(QStringLiteral("3\""));
        // This text has double quotes too, yet the list of expected lines has none for it.
        s->setComments(QStringLiteral("He said \"yes\""));
        s->setAuxiliaryString(QStringLiteral("it's ''two''")); // apostrophes alone are held
        stations.Add(s, QStringLiteral("ID:7"));
        QTemporaryDir dir;
        RecordingMainServices services;
        qint32 unheld = -1;
        QCOMPARE(stations.SaveStations(dir.filePath(QStringLiteral("quotes.cvr")), &unheld), 1);
        QCOMPARE(services.Errors,
                 (QStringList{
                     "Record ID:7: NME \"Radio \"One\"\" has characters the file cannot hold; "
                     "written as \"Radio ''One''\"",
                     "Record ID:7: SNM \"Ł\"\" has characters the file cannot hold; written as \"?''\"",
                     "Record ID:7: VRS \"3\"\" has characters the file cannot hold; written as \"3''\""}));
        QCOMPARE(unheld, 3);
    }

    // A character the file cannot hold is named wherever it stands in the
    // text, in a field inside the row (NME) and in its last field (ACO).
    void saveNamesACharacterWhereverItStands_data() {
        // Varies the place of the character and the length of the text around it, as a search that
        // works through a text in steps could miss one near the end.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        struct Kind {
            const char* name;
            QString character;
            QString written;
            // For the first kind the texts are 8 to 11 letters long. The other two kinds are tried
            // at one length.
            std::vector<int> lengths; // letters beside it
        };
        const QString letters = QStringLiteral("abcdefghij");
        // The emoji takes two units in a QString but is one character, so it has to be written as
        // a single question mark. The double quote goes the other way and becomes two apostrophes.
        for (const Kind& kind : {Kind{"Ł", QStringLiteral("Ł"), QStringLiteral("?"), {7, 8, 9, 10}},
                                 Kind{"emoji", QStringLiteral("😀"), QStringLiteral("?"), {8}},
                                 Kind{"double quote", QStringLiteral("\""), QStringLiteral("''"), {8}}}) {
            QTest::addRow("%s alone", kind.name) << kind.character << kind.written;
            for (int n : kind.lengths) {
                const QString base = letters.left(n);
                QTest::addRow("%s first of %d", kind.name, n + 1)
                    << kind.character + base << kind.written + base;
                // Counts how many letters follow the character. With 8 letters and 3 of them after
                // it, the text is abcde, the character, then fgh.
                for (int fromEnd = 0; fromEnd <= 3; ++fromEnd) {
                    const QString before = base.left(n - fromEnd), after = base.mid(n - fromEnd);
                    QTest::addRow("%s %d from the end of %d", kind.name, fromEnd, n + 1)
                        << before + kind.character + after << before + kind.written + after;
                }
            }
        }
    }
    void saveNamesACharacterWhereverItStands() {
        QFETCH(QString, text);
        QFETCH(QString, written);
        // The collection, the directory and the recorder are made anew for each tag, so the
        // expected list holds one line each time.
        for (const char* tag : {"NME", "ACO"}) {
            cBCStations stations;
            auto s = std::make_shared<cBCStation>();
            s->setFrequency(98.5);
            if (tag == QLatin1String("NME"))
                s->setSiteName(text);
            else
                s->setAssignmentCode(text);
            stations.Add(s, QStringLiteral("ID:1"));
            QTemporaryDir dir;
            RecordingMainServices services;
            qint32 unheld = -1;
            stations.SaveStations(dir.filePath(QStringLiteral("one.cvr")), &unheld);
            QCOMPARE(services.Errors,
                     QStringList{QStringLiteral("Record ID:1: %1 \"%2\" has characters the file cannot hold; "
                                                "written as \"%3\"")
                                     .arg(QLatin1String(tag), text, written)});
            QCOMPARE(unheld, 1);
        }
    }

    // A character is listed once, in the order of its first appearance, however often it occurs.
    // The double quote is reported apart from the list.
    void whatTheFileCannotHold_data() {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("characters");
        QTest::addColumn<bool>("doubleQuote");
        QTest::newRow("Windows-1252 alone") << "NME"
                                            << "Crêpe € – 45° 'a'" << QStringList() << false;
        QTest::newRow("letters outside") << "NME"
                                         << "Łódź" << QStringList{"Ł", "ź"} << false;
        QTest::newRow("a letter twice") << "SNM"
                                        << "ŁaŁ" << QStringList{"Ł"} << false;
        // The two units that form this character are given back together as one entry, not as two
        // halves.
        QTest::newRow("outside the basic plane") << "NME"
                                                 << "a😀" << QStringList{"😀"} << false;
        QTest::newRow("double quote") << "NME"
                                      << "Radio \"One\"" << QStringList() << true;
        QTest::newRow("double quote in a key") << "KEY"
                                               << "A\"Ł" << QStringList{"Ł"} << true;
        // The comments may hold a double quote, so none is reported. The next row shows that the
        // tag is recognised in lower case too.
        QTest::newRow("double quote in the comments") << "REM"
                                                      << "Radio \"One\"" << QStringList() << false;
        QTest::newRow("comments tag in lower case") << "rem"
                                                    << "\"" << QStringList() << false;
    }
    void whatTheFileCannotHold() {
        QFETCH(QString, tag);
        QFETCH(QString, text);
        QFETCH(QStringList, characters);
        QFETCH(bool, doubleQuote);
        const StationFileUnheld unheld = StationFileCannotHold(tag, text);
        QCOMPARE(unheld.characters, characters);
        QCOMPARE(unheld.doubleQuote, doubleQuote);
        // A text is held when neither of the two findings applies, so either one alone makes this
        // false.
        QCOMPARE(unheld.Held(), characters.isEmpty() && !doubleQuote);
    }

    // A position is whole or unset: a coordinate that cannot be read, or a
    // known one without its partner, costs the position, with a line that
    // says what the record kept. Save, open and save again give the same
    // bytes.
    void positionIsReadAsAPair_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<QStringList>("errors");
        const QString at = QStringLiteral("Line 2 (ID:1): ");
        const QString unset = QStringLiteral("; the position is kept unset");
        // Each prefix holds the header and the start of the row, and a case adds the coordinates.
        // LAM and PHI are decimal numbers, while LAT and LON are texts in degrees, minutes and
        // seconds.
        const QByteArray numbers = "KEY,FRQ,LAM,PHI\r\n\"ID:1\",90,";
        const QByteArray texts = "KEY,FRQ,LAT,LON\r\n\"ID:1\",90,";
        const double u = UnsetValue;
        QTest::newRow("LAM unreadable beside a readable PHI")
            << numbers + "abc,-0.25\r\n"
            << u << u
            << QStringList{at + "LAM \"abc\" is not a number" + unset + ", PHI \"-0.25\" dropped with it"};
        QTest::newRow("PHI unreadable beside a readable LAM")
            << numbers + "51.5,1e999\r\n"
            << u << u
            << QStringList{at + "PHI \"1e999\" is not a number" + unset + ", LAM \"51.5\" dropped with it"};
        // An empty field, a field missing from the row and the unset value -9999 end the same way,
        // but each is named differently in its line.
        QTest::newRow("PHI empty beside LAM")
            << numbers + "51.5,\"\"\r\n"
            << u << u << QStringList{at + "PHI is empty" + unset + ", LAM \"51.5\" dropped with it"};
        QTest::newRow("PHI missing from the row")
            << numbers + "51.5\r\n"
            << u << u << QStringList{at + "PHI is missing" + unset + ", LAM \"51.5\" dropped with it"};
        QTest::newRow("PHI unset beside LAM")
            << numbers + "51.5,-9999\r\n"
            << u << u
            << QStringList{at + "PHI \"-9999\" is unset" + unset + ", LAM \"51.5\" dropped with it"};
        // With both coordinates unreadable there are two lines, and neither says that a partner
        // was dropped, as there was no readable one to lose.
        QTest::newRow("neither readable") << numbers + "abc,xyz\r\n"
                                          << u << u
                                          << QStringList{at + "LAM \"abc\" is not a number" + unset,
                                                         at + "PHI \"xyz\" is not a number" + unset};
        QTest::newRow("LAT unreadable beside a readable LON")
            << texts + "\"51N3\",\"000W0430\"\r\n"
            << u << u
            << QStringList{at + "LAT \"51N3\" is not a position" + unset +
                           ", LON \"000W0430\" dropped with it"};
        QTest::newRow("LON unreadable beside a readable LAT")
            << texts + "\"51N3000\",\"west\"\r\n"
            << u << u
            << QStringList{at + "LON \"west\" is not a position" + unset +
                           ", LAT \"51N3000\" dropped with it"};
        QTest::newRow("LAT column without a LON column")
            << QByteArray("KEY,FRQ,LAT\r\n\"ID:1\",90,\"51N3000\"\r\n") << u << u
            << QStringList{at + "LON is missing" + unset + ", LAT \"51N3000\" dropped with it"};
        // Two pairs of columns are present and only one is whole, so that pair is used. 51N3000 is
        // 51 degrees 30 minutes, or 51.5. 000W0430 is 4 minutes 30 seconds west: -(4/60 + 30/3600)
        // = -0.075.
        QTest::newRow("LAM unreadable, LAT and LON whole")
            << QByteArray("KEY,FRQ,LAM,PHI,LAT,LON\r\n\"ID:1\",90,abc,-0.25,\"51N3000\",\"000W0430\"\r\n")
            << 51.5 << -0.075
            << QStringList{at + "LAM \"abc\" is not a number; the position is taken from LAT and LON, "
                                "PHI \"-0.25\" dropped with it"};
        QTest::newRow("LAT unreadable, LAM and PHI whole")
            << QByteArray("KEY,FRQ,LAM,PHI,LAT\r\n\"ID:1\",90,51.5,-0.25,\"x\"\r\n") << 51.5 << -0.25
            << QStringList{at + "LAT \"x\" is not a position; the position is taken from LAM and PHI"};
        // The latitude 52 has no partner, but the other pair is whole. The result of 51.5 shows
        // which pair was taken, and nothing is reported because a position was found.
        QTest::newRow("LAM without PHI, LAT and LON whole")
            << QByteArray("KEY,FRQ,LAM,LAT,LON\r\n\"ID:1\",90,52,\"51N3000\",\"000W0430\"\r\n") << 51.5
            << -0.075 << QStringList();
    }
    void positionIsReadAsAPair() {
        QFETCH(QByteArray, file);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(QStringList, errors);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("position.cvr"));
        WriteFile(path, file);
        RecordingMainServices services;
        Loaded opened;
        qint32 unread = -1;
        QCOMPARE(opened.stations.LoadStations(path, false, nullptr, &unread), 1);
        // The lines are compared in full, so they have to tell what happened to both coordinates.
        QCOMPARE(services.Errors, errors);
        QCOMPARE(unread, qint32(errors.size()));
        QCOMPARE(opened.stations.Item(1).Latitude(), latitude);
        QCOMPARE(opened.stations.Item(1).Longitude(), longitude);

        const QString first = dir.filePath(QStringLiteral("first.cvr"));
        const QString second = dir.filePath(QStringLiteral("second.cvr"));
        // Whatever the first file looked like, the saved one holds a position that is whole or
        // unset. Opening it again therefore reports nothing and gives the same values.
        opened.stations.SaveStations(first);
        Loaded again;
        QCOMPARE(again.stations.LoadStations(first, false, nullptr, &unread), 1);
        QCOMPARE(unread, 0);
        QCOMPARE(again.stations.Item(1).Latitude(), latitude);
        QCOMPARE(again.stations.Item(1).Longitude(), longitude);
        again.stations.SaveStations(second);
        QCOMPARE(FileBytes(second), FileBytes(first));
    }

    // Whole files: records loaded, records skipped and the one error logged
    // (its start), or none.
    void fileBodies_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("loaded");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<QString>("error");
        // The header has no title in front of it. Each case adds one, and with it decides the
        // version the loader sees.
        const QByteArray header = "KEY,NME,FRQ\r\n";
        const QByteArray a = "\"ID:1\",\"A\",90\r\n";
        const QByteArray b = "\"ID:2\",\"B\",91\r\n";
        // A frequency of 0 fails the validation, so the whole row is skipped and not just the
        // field.
        const QByteArray bad = "\"ID:3\",\"Broken\",0\r\n";
        QTest::newRow("this version") << "Corvadine V1.05\r\n" + header + a + b << 2 << 0 << "";
        // An older major version loads no record, and this happens without an error line.
        QTest::newRow("older major version adds nothing")
            << "Corvadine V0.5\r\n" + header + a + b << 0 << 0 << "";
        QTest::newRow("row of blanks between records passed over")
            << "Corvadine V1.05\r\n" + header + a + "     \r\n" + b << 2 << 0 << "";
        QTest::newRow("empty row between records passed over")
            << "Corvadine V1.05\r\n" + header + a + "\r\n" + b << 2 << 0 << "";
        QTest::newRow("blank rows still count as lines")
            << "Corvadine V1.05\r\n" + header + a + "  \r\n" + bad + b << 2 << 1
            << "Broken 0.0 MHz - Invalid record skipped at line 5";
        // A field that cannot be read costs that field only.
        QTest::newRow("position text too short")
            << "Corvadine V1.05\r\nKEY,NME,FRQ,LAT\r\n" + a + "\"ID:3\",\"Short\",92,\"51N3\"\r\n" + b << 3
            << 0 << "Line 4 (ID:3): LAT \"51N3\" is not a position; the position is kept unset";
        // The number is above the 32-bit limit of 2147483647. The reference is left out and the
        // record itself is kept.
        QTest::newRow("duplicate reference beyond 32 bits")
            << "Corvadine V1.05\r\nKEY,NME,FRQ,DID\r\n" + a + "\"ID:3\",\"Wide\",92,\"99999999999\"\r\n" + b
            << 3 << 0 << "Line 4 (ID:3): DID \"99999999999\" is out of range; kept unset";
        // The frequency is the exception among the fields: without it the record is not valid, so
        // the row is lost. One line is logged for the row and none for the field.
        QTest::newRow("frequency that cannot be read skips the row")
            << "Corvadine V1.05\r\n" + header + a + "\"ID:3\",\"Deaf\",abc\r\n" + b << 2 << 1
            << "Deaf 0.0 MHz - Invalid record skipped at line 4";
        // 10^(1e299) has no finite value, and in the next case 10^-900 becomes 0. In both the sum
        // of the planes cannot be formed and the row is skipped.
        QTest::newRow("powers too large to be summed")
            << "Corvadine V1.05\r\nKEY,NME,FRQ,RPH,RPV\r\n" + a + "\"ID:3\",\"Loud\",92,1e300,1e300\r\n" + b
            << 2 << 1 << "Loud 92.0 MHz - Invalid record skipped at line 4";
        QTest::newRow("powers too small to be summed")
            << "Corvadine V1.05\r\nKEY,NME,FRQ,RPH,RPV\r\n" + a + "\"ID:3\",\"Faint\",92,-9000,-9000\r\n" + b
            << 2 << 1 << "Faint 92.0 MHz - Invalid record skipped at line 4";
        // 10^300 fits in a double, so the sum can be formed. In the next case the larger power
        // gives 10^308.05, about 1.1e308, still below the limit of about 1.8e308.
        QTest::newRow("powers at 3000 dBkW summed")
            << "Corvadine V1.05\r\nKEY,NME,FRQ,RPH,RPV\r\n" + a + "\"ID:3\",\"Edge\",92,3000,-3000\r\n" + b
            << 3 << 0 << "";
        QTest::newRow("powers beyond 3000 dBkW summed")
            << "Corvadine V1.05\r\nKEY,NME,FRQ,RPH,RPV\r\n" + a + "\"ID:3\",\"Far\",92,3080.5,-3080.5\r\n" + b
            << 3 << 0 << "";
    }
    void fileBodies() {
        QFETCH(QByteArray, content);
        QFETCH(int, loaded);
        QFETCH(int, skipped);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("body.cvr"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        RecordingMainServices services;
        Loaded l;
        qint32 skippedCount = -1;
        QCOMPARE(l.stations.LoadStations(path, false, &skippedCount), loaded);
        QCOMPARE(l.stations.Count(), loaded);
        QCOMPARE(skippedCount, skipped);
        // An empty text means that nothing may be logged. Used as a start it would match any line,
        // so it needs its own branch.
        if (error.isEmpty()) {
            QVERIFY(services.Errors.isEmpty());
        } else {
            QCOMPARE(services.Errors.size(), 1);
            QVERIFY2(services.Errors[0].startsWith(error), qPrintable(services.Errors[0]));
        }
    }

    // Rows across the reader's block borders, a row longer than a block and a
    // last row without a line end all arrive whole.
    void rowsAcrossBlocksArriveWhole() {
        QByteArray content = "Corvadine V1.05\r\nKEY,NME,FRQ\r\n";
        const QByteArray padding(40, 'x');
        // Each row is close to 70 bytes, so the 30000 rows make about 2 MB, and wherever a block
        // ends it is likely to cut through a row.
        for (int i = 1; i <= 30000; ++i)
            content += "\"ID:" + QByteArray::number(i) + "\",\"Site " + QByteArray::number(i) + padding +
                       "\",90\r\n";
        // Three times 2^20 bytes, longer than the 30000 rows before it taken together.
        const QByteArray longName(3 << 20, 'L');
        content += "\"ID:30001\",\"" + longName + "\",90.5\r\n";
        // No line end follows, so the reader has to hand over what is left when the file is at its
        // end.
        content += "\"ID:30002\",\"Last\",91";
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.cvr"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        Loaded l;
        QCOMPARE(l.stations.LoadStations(path, false), 30002);
        // Samples from the start, the middle and the end. The number in the name shows that no row
        // was lost or moved before it.
        for (int i : {1, 12345, 26000, 30000})
            QCOMPARE(l.stations.Item(i).SiteName(),
                     QStringLiteral("Site %1").arg(i) + QString::fromLatin1(padding));
        QCOMPARE(l.stations.Item(30001).SiteName().size(), longName.size());
        QCOMPARE(l.stations.Item(30001).Frequency(), 90.5);
        QCOMPARE(l.stations.Item(30002).SiteName(), QStringLiteral("Last"));
        QCOMPARE(l.stations.Item(30002).Frequency(), 91.0);
    }

    // A file of a newer major version is refused with a reason, not read as
    // an empty file.
    void newerMajorVersionSaysSo_data() {
        QTest::addColumn<QByteArray>("firstLine");
        QTest::addColumn<QString>("version");
        // The version has to appear in the message as the file writes it, so 2.5 and 2.05 stay
        // apart.
        QTest::newRow("one-digit minor") << QByteArray("Corvadine V2.5") << "V2.5";
        QTest::newRow("two-digit minor") << QByteArray("Corvadine V2.05") << "V2.05";
    }
    void newerMajorVersionSaysSo() {
        QFETCH(QByteArray, firstLine);
        QFETCH(QString, version);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("newer.cvr"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The row itself is one the loader would accept, so it is the version alone that keeps it
        // out.
        f.write(firstLine + "\r\nKEY,NME,FRQ\r\n\"ID:1\",\"A\",90\r\n");
        f.close();
        Loaded l;
        ExpectError(
            [&] { l.stations.LoadStations(path, false); },
            QStringLiteral("The file was written by a newer version (%1) of Corvadine and cannot be read")
                .arg(version));
        QCOMPARE(l.stations.Count(), 0);
    }

    void headerOnlyIsAnEmptyList() {
        Loaded l;
        // A file with a header and no rows is valid: the result is 0 and nothing is thrown.
        QCOMPARE(l.stations.LoadStations(Fixture("headeronly.cvr"), false), 0);
    }

    void noKeyColumnCannotBeOpened() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("nokey.cvr"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("NME,FRQ\r\n\"A\",90\r\n");
        f.close();
        Loaded l;
        // Opening takes the keys from the file and cannot do without the column. Merging gives new
        // keys, so the same file then loads its record.
        ExpectError([&] { l.stations.LoadStations(path, false); },
                    QStringLiteral("Missing unique key column"));
        QCOMPARE(l.stations.LoadStations(path, true), 1);
    }

    void windows1252Text() {
        Loaded l;
        QCOMPARE(l.stations.LoadStations(Fixture("cp1252.cvr"), false), 1);
        // Both texts have a character outside ASCII, so reading them with another encoding such as
        // UTF-8 would show here.
        QCOMPARE(l.stations.Item(1).SiteName(), QStringLiteral("Crépy"));
        QCOMPARE(l.stations.Item(1).Comments(), QStringLiteral("45° tilt"));
    }

    void rowReading_data() {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("expected"); // "field=value" checks joined by "|"
        // Fields the row does not have leave the values of a new record, here a frequency and a
        // bandwidth of 0.
        QTest::newRow("fewer fields than tags") << "KEY,NME,FRQ,BAN"
                                                << "\"ID:1\",\"A\""
                                                << "freq=0|band=0";
        QTest::newRow("more fields than tags still gives a position") << "KEY,FRQ,LAM,PHI"
                                                                      << "\"ID:1\",90,51,1,extra"
                                                                      << "freq=90|lat=51|lon=1";
        // With no second pair of columns to fall back on, the lone latitude is dropped and both
        // coordinates are unset.
        QTest::newRow("lam without phi uses lat and lon") << "KEY,FRQ,LAM"
                                                          << "\"ID:1\",90,51"
                                                          << "lat=-9999|lon=-9999";
        QTest::newRow("empty hhp keeps unset") << "KEY,FRQ,HHP"
                                               << "\"ID:1\",90,\"\""
                                               << "hrph0=0|hhp=";
        // The element in the middle is left unset and reads as 0. The 3 after it stays at index 2
        // and does not move up.
        QTest::newRow("bad list element unset, the rest read") << "KEY,FRQ,HHP,CCY"
                                                               << "\"ID:1\",90,\"[1;x;3]\",\"[F]\""
                                                               << "hrph0=1|hrph1=0|hrph2=3|ccy=[F=A]";
        // Heights that are unset read as -9999, unlike pattern values, which read as 0. The 6 at
        // index 5 shows that the bad elements kept their places.
        QTest::newRow("list elements empty or not finite unset")
            << "KEY,FRQ,HTA"
            << "\"ID:1\",90,\"[5;;inf;1e999;nan;6]\""
            << "hta0=5|hta1=-9999|hta2=-9999|hta3=-9999|hta4=-9999|hta5=6";
        QTest::newRow("not finite numbers kept unset") << "KEY,FRQ,ALT,EHM,AAZ,LAM,PHI"
                                                       << "\"ID:1\",90,inf,1e999,-1e999,nan,1"
                                                       << "alt=-9999|ehm=-9999|lat=-9999";
        // The initial values are 2, 9, 3 and selected, not 0, so an empty field taken as 0 would
        // be noticed.
        QTest::newRow("empty whole and truth fields keep initial values") << "KEY,FRQ,OPR,STA,TYP,SEL,COL"
                                                                          << "\"ID:1\",90,,\"\",,,"
                                                                          << "opr=2|sta=9|type=3|sel=1";
        // The field after the one that was refused is still read.
        QTest::newRow("number beyond 32 bits in a whole field") << "KEY,FRQ,OPR,STA"
                                                                << "\"ID:1\",90,1e20,4"
                                                                << "opr=2|sta=4";
        // A type of 7 ends as 3, while -1 in the next row is stored as it is.
        QTest::newRow("TYP above 3") << "KEY,FRQ,TYP"
                                     << "\"ID:1\",90,7"
                                     << "type=3";
        QTest::newRow("TYP negative") << "KEY,FRQ,TYP"
                                      << "\"ID:1\",90,-1"
                                      << "type=-1";
        QTest::newRow("tag in other case") << "key,frq"
                                           << "\"ID:1\",90"
                                           << "freq=90";
        // The blank belongs to the tag, so the column is not recognised as FRQ and the frequency
        // stays at 0.
        QTest::newRow("tag with blank ignored") << "KEY, FRQ"
                                                << "\"ID:1\",90"
                                                << "freq=0";
        QTest::newRow("comma inside quotes") << "KEY,NME,FRQ"
                                             << "\"ID:1\",\"A, B\",90"
                                             << "name=A, B|freq=90";
        // Doubled quotes are not read as one quote. They are dropped, and the next row shows the
        // same for text that follows a closing quote.
        QTest::newRow("quotes inside a quoted field removed") << "KEY,NME,FRQ"
                                                              << "\"ID:1\",\"A \"\"B\"\" C\",90"
                                                              << "name=A B C|freq=90";
        QTest::newRow("quotes inside a bare field removed") << "KEY,NME,FRQ"
                                                            << "\"ID:1\",\"A\"B,90"
                                                            << "name=AB|freq=90";
        QTest::newRow("trailing comma adds no field") << "KEY,FRQ"
                                                      << "\"ID:1\",90,"
                                                      << "freq=90";
        // The largest height is 6. The maximum given in its own column is what counts.
        QTest::newRow("EHM alone") << "KEY,FRQ,HTA,EHM"
                                   << "\"ID:1\",90,\"[5;6]\",44"
                                   << "ehm=44";
        QTest::newRow("non-numeric ALT keeps unset") << "KEY,FRQ,ALT"
                                                     << "\"ID:1\",90,abc"
                                                     << "alt=-9999";
        // Unlike setFrequency, which fills in 300 for 98 MHz, reading the column leaves the
        // bandwidth at 0, so a file without one stays without.
        QTest::newRow("frequency does not fill bandwidth") << "KEY,FRQ"
                                                           << "\"ID:1\",98"
                                                           << "band=0";
        // Two-digit years: 30 to 99 are 19xx, 00 to 29 are 20xx.
        QTest::newRow("two-digit year 45 is 1945") << "KEY,FRQ,DAT"
                                                   << "\"ID:1\",90,\"01/02/45\""
                                                   << "ent=01/02/1945";
        // The two years stand on either side of the change of century: 29 becomes 2029 and 30
        // becomes 1930.
        QTest::newRow("two-digit years 29 and 30") << "KEY,FRQ,DAT,IUD"
                                                   << "\"ID:1\",90,\"01/02/29\",\"01/02/30\""
                                                   << "ent=01/02/2029|inu=01/02/1930";
        QTest::newRow("two-digit year with dashes") << "KEY,FRQ,IUD"
                                                    << "\"ID:1\",90,\"25-12-99\""
                                                    << "inu=25/12/1999";
        // The day comes first here too, so the expected value is the second of March.
        QTest::newRow("last modified with a two-digit year") << "KEY,FRQ,LMD"
                                                             << "\"ID:1\",90,\"02/03/45 10:20:30\""
                                                             << "lmd=1945-03-02T10:20:30";
    }
    void rowReading() {
        QFETCH(QString, header);
        QFETCH(QString, row);
        QFETCH(QString, expected);
        cBCStation s;
        s.StringToStation(row, header.split(u','));
        for (const QString& check : expected.split(u'|')) {
            const QString name = check.section(u'=', 0, 0);
            // Takes everything after the first equals sign, so an expected value such as [F=A]
            // stays whole.
            const QString value = check.section(u'=', 1);
            QString got;
            if (name == u"freq")
                got = QString::number(s.Frequency());
            else if (name == u"band")
                got = QString::number(s.Bandwidth());
            else if (name == u"lat")
                got = QString::number(s.Latitude());
            else if (name == u"lon")
                got = QString::number(s.Longitude());
            else if (name.startsWith(u"hrph"))
                got = QString::number(s.HRPH(name.mid(4).toInt()));
            else if (name.startsWith(u"hta"))
                got = QString::number(s.EffHgt(name.mid(3).toInt()));
            else if (name == u"hhp")
                got = s.HRPHToString(QStringLiteral(";"));
            else if (name == u"ccy")
                got = s.CoordinatedCountriesToString(QStringLiteral(";"), true);
            else if (name == u"type")
                got = QString::number(s.RecordType());
            else if (name == u"opr")
                got = QString::number(s.Operational());
            else if (name == u"sta")
                got = QString::number(s.AssignmentStatus());
            else if (name == u"sel")
                got = QString::number(s.Selected());
            else if (name == u"name")
                got = s.SiteName();
            else if (name == u"ehm")
                got = QString::number(s.EffHgtMax());
            else if (name == u"alt")
                got = QString::number(s.SiteAltitude());
            else if (name == u"ent")
                got = s.EntryDate();
            else if (name == u"inu")
                got = s.InUseDate();
            else if (name == u"lmd")
                got = s.LastModifiedDate().toString(Qt::ISODate);
            // Values are compared as texts. A check name that no branch above knows leaves the
            // text empty and fails unless an empty value was expected, so a new name needs a
            // branch.
            QCOMPARE(got, value);
        }
    }
};

// QTEST_MAIN creates the application object that fits the Qt modules the test is built with,
// unlike QTEST_GUILESS_MAIN, which makes one without a user interface.
QTEST_MAIN(TestStationFile)
#include "tst_stationfile.moc"
