#include "RecordingMainServices.h"
#include "ScriptedUserInterface.h"
#include "StationBuilder.h"
#include "TestSupport.h"
#include "platform/AppError.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

QString Fixture(const char* name) {
    return TestSupport::DataPath(QStringLiteral("stationfile/") + QLatin1String(name));
}

// A collection whose additions move g_NextIndex on as the main window does.
struct Loaded {
    cBCStations stations;
    Loaded() {
        // As the list does with each added record: the counter, then the strict test.
        QObject::connect(&stations, &cBCStations::StationAdded, [](cBCStation* s) {
            AdvanceNextIndex(s->Key());
            s->Validate(true);
        });
    }
};

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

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
    s->setSiteName(QStringLiteral("Crêt de \"l'Œillon\", north"));
    s->setStationName(QStringLiteral("Classic FM"));
    s->setFrequency(98.5);
    s->setBandwidth(180);
    s->setEmissionDesignator(QStringLiteral("180KF8EHF"));
    s->setLatitude(45.123456789);
    s->setLongitude(-1.000001);
    s->setSiteAltitude(1234.5);
    s->setAntennaHeight(87);
    s->setAdministration(QStringLiteral("F"));
    s->setCountry(QStringLiteral("F"));
    s->setPolarisation(3);
    s->setERPH(7);
    s->setERPV(4);
    s->setTotalERP(8.76);
    for (int i = 0; i < 36; ++i) {
        s->setHRPH(i, i % 4);
        s->setHRPV(i, 0.5 * (i % 3));
        s->setEffHgt(i, 100 + i);
    }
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

} // namespace

class TestStationFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }
    void init() { TestSupport::ResetGlobals(); }

    void headerRow() {
        const QString header = cBCStation().StationToString(true);
        QCOMPARE(header.count(u',') + 1, 63);
        QVERIFY(header.startsWith(QStringLiteral("KEY,UID,AUI,ALI,SFI,ARI,LIC,NME,SNM,FRQ,")));
        QVERIFY(header.endsWith(QStringLiteral(",CLS,SYS,SMA,RNT,RPC,PEN,ACO")));
    }

    void newRecordRow() {
        cBCStation s;
        const QString row = s.StationToString(false);
        QCOMPARE(row.count(u',') + 1, 63);
        // Unset values are written as -9999, never-modified as a zero time.
        QVERIFY(row.contains(QStringLiteral(",0,0,\"\",0,0,-9999,-9999,\"\",\"\",0,-9999,-9999,-9999,")));
        QVERIFY(row.contains(QStringLiteral(",\"\",\"\",00:00:00,\"\",2,9,3,2,2,")));
    }

    void roundTripKeepsEveryStoredField() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("all.cvr"));
        cBCStations original;
        original.Add(FullRecord(5), QStringLiteral("ID:5"));
        auto plain = std::make_shared<cBCStation>();
        plain->setFrequency(1e-5);
        original.Add(plain, QStringLiteral("ID:6"));
        QCOMPARE(original.SaveStations(path), 2);

        Loaded loaded;
        QCOMPARE(loaded.stations.LoadStations(path, false), 2);
        for (int i = 1; i <= 2; ++i)
            QCOMPARE(loaded.stations.Item(i).StationToString(false),
                     original.Item(i).StationToString(false));
        const cBCStation& r = loaded.stations.Item(QStringLiteral("id:5"));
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
            std::shared_ptr<cBCStation> s(StationBuilder::FullStation().release());
            if (i == 3) {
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
        QCOMPARE(loaded.stations.Item(3).EffHgt(0), -12.0);

        // Records read from equal lists stay apart when one is changed.
        cBCStation& a = loaded.stations.Item(1);
        const cBCStation& b = loaded.stations.Item(2);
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
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("expected");
        QTest::newRow("statuses") << "[F=P;D=R;HOL=A]"
                                  << "[F=P;D=R;HOL=A]";
        QTest::newRow("no or unknown status") << "[F;d=R;HOL=x]"
                                              << "[F=A;d=R;HOL=A]";
        QTest::newRow("code of three letters at most") << "[HOLX=P;BELG]"
                                                       << "[HOL=P;BEL=A]";
        QTest::newRow("equals sign first") << "[=AB]"
                                           << "[=AB=A]";
        QTest::newRow("empty") << "[]"
                               << "";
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
        one.StringToStation(row, {QStringLiteral("KEY"), QStringLiteral("FRQ"), QStringLiteral("CCY")});
        QCOMPARE(one.CoordinatedCountriesToString(QStringLiteral(";"), true), expected);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("countries.cvr"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("KEY,FRQ,CCY\r\n" + row.toLatin1() + "\r\n" + row.toLatin1().replace("ID:1", "ID:2") +
                "\r\n");
        f.close();
        Loaded l;
        QCOMPARE(l.stations.LoadStations(path, false), 2);
        for (int i = 1; i <= 2; ++i) {
            const cBCStation& s = l.stations.Item(i);
            QCOMPARE(s.CoordinatedCountriesToString(QStringLiteral(";"), true), expected);
            QCOMPARE(s.CoordinatedCountries().Count(), int(expected.count(u'=') - list.count(u"[=")));
        }
    }

    // A 36-value set keeps every value as it was set, beside whole ones.
    void setValuesKeptExactly_data() {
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
        s.setHRPH(0, 7);
        s.setHRPH(1, value);
        QCOMPARE(s.HRPH(0), 7.0);
        QCOMPARE(s.HRPH(1), value);
        QCOMPARE(std::signbit(s.HRPH(1)), std::signbit(value));
        QCOMPARE(s.HRPH(2), 0.0); // unset
    }

    void emptyCollectionSavesTitleAndHeader() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("empty.cvr"));
        cBCStations none;
        QCOMPARE(none.SaveStations(path), 0);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray all = f.readAll();
        QVERIFY(all.startsWith("Corvadine V1.05\r\nKEY,UID,"));
        QVERIFY(all.endsWith(",ACO\r\n"));
        QCOMPARE(all.count("\r\n"), 2);
    }

    void failedSaveIsReported() {
        QTemporaryDir dir;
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
        f.write(QByteArray(100000, 'x'));
        f.close();
        cBCStations none;
        none.SaveStations(path);
        QVERIFY(QFileInfo(path).size() < 1000);
    }

    void readsHandMadeVersion105File() {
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
        QCOMPARE(g_NextIndex, 5);
        QVERIFY(ui.Messages.isEmpty());
    }

    void reorderedColumnsAndPositionTexts() {
        Loaded l;
        QCOMPARE(l.stations.LoadStations(Fixture("reordered.cvr"), false), 1);
        const cBCStation& s = l.stations.Item(QStringLiteral("ID:10"));
        QCOMPARE(s.SiteName(), QStringLiteral("Ridge"));
        QCOMPARE(s.Frequency(), 94.2);
        QCOMPARE(s.Latitude(), 51.5);
        QCOMPARE(s.Longitude(), -0.25);
        QCOMPARE(s.SiteAltitude(), UnsetValue);
    }

    void mergeGivesNewKeys() {
        Loaded l;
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
        QCOMPARE(l.stations.LoadStations(Fixture("newer.cvr"), false), 0);
        QCOMPARE(l.stations.Count(), 0);

        ExpectError([&] { l.stations.LoadStations(Fixture("duplicate.cvr"), false); },
                    QStringLiteral("Incompatible file format"));
        QCOMPARE(l.stations.Count(), 1); // the record before the duplicate stays

        Loaded missing;
        ExpectError([&] { missing.stations.LoadStations(QStringLiteral("/nonexistent/x.cvr"), false); },
                    QStringLiteral("Incompatible file format"));
    }

    void badRowIsSkippedAndCounted() {
        RecordingMainServices services;
        Loaded l;
        qint32 skipped = -1;
        QCOMPARE(l.stations.LoadStations(Fixture("badrow.cvr"), false, &skipped), 2);
        QCOMPARE(skipped, 1);
        QVERIFY(l.stations.InCollection(QStringLiteral("ID:3")));
        QCOMPARE(services.Errors.size(), 1);
        QVERIFY(services.Errors[0].startsWith(
            QStringLiteral("Broken 0.0 MHz - Invalid record skipped at line 4")));
    }

    // Whole files: records loaded, records skipped and the one error logged
    // (its start), or none.
    void fileBodies_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("loaded");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<QString>("error");
        const QByteArray header = "KEY,NME,FRQ\r\n";
        const QByteArray a = "\"ID:1\",\"A\",90\r\n";
        const QByteArray b = "\"ID:2\",\"B\",91\r\n";
        const QByteArray bad = "\"ID:3\",\"Broken\",0\r\n";
        QTest::newRow("this version") << "Corvadine V1.05\r\n" + header + a + b << 2 << 0 << "";
        QTest::newRow("older major version adds nothing") << "Corvadine V0.5\r\n" + header + a + b << 0 << 0 << "";
        QTest::newRow("row of blanks between records passed over")
            << "Corvadine V1.05\r\n" + header + a + "     \r\n" + b << 2 << 0 << "";
        QTest::newRow("empty row between records passed over")
            << "Corvadine V1.05\r\n" + header + a + "\r\n" + b << 2 << 0 << "";
        QTest::newRow("blank rows still count as lines")
            << "Corvadine V1.05\r\n" + header + a + "  \r\n" + bad + b << 2 << 1
            << "Broken 0.0 MHz - Invalid record skipped at line 5";
        // A field that cannot be read skips its row only.
        QTest::newRow("position text too short")
            << "Corvadine V1.05\r\nKEY,NME,FRQ,LAT\r\n" + a + "\"ID:3\",\"Short\",92,\"51N3\"\r\n" + b << 2
            << 1 << "Short 92.0 MHz - Invalid record skipped at line 4";
        QTest::newRow("duplicate reference beyond 32 bits")
            << "Corvadine V1.05\r\nKEY,NME,FRQ,DID\r\n" + a + "\"ID:3\",\"Wide\",92,\"99999999999\"\r\n" + b
            << 2 << 1 << "Wide 92.0 MHz - Invalid record skipped at line 4";
        QTest::newRow("powers too large to be summed")
            << "Corvadine V1.05\r\nKEY,NME,FRQ,RPH,RPV\r\n" + a + "\"ID:3\",\"Loud\",92,1e300,1e300\r\n" + b
            << 2 << 1 << "Loud 92.0 MHz - Invalid record skipped at line 4";
        QTest::newRow("powers too small to be summed")
            << "Corvadine V1.05\r\nKEY,NME,FRQ,RPH,RPV\r\n" + a + "\"ID:3\",\"Faint\",92,-9000,-9000\r\n" + b
            << 2 << 1 << "Faint 92.0 MHz - Invalid record skipped at line 4";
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
        for (int i = 1; i <= 30000; ++i)
            content += "\"ID:" + QByteArray::number(i) + "\",\"Site " + QByteArray::number(i) + padding +
                       "\",90\r\n";
        const QByteArray longName(3 << 20, 'L');
        content += "\"ID:30001\",\"" + longName + "\",90.5\r\n";
        content += "\"ID:30002\",\"Last\",91";
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.cvr"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        Loaded l;
        QCOMPARE(l.stations.LoadStations(path, false), 30002);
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
        f.write(firstLine + "\r\nKEY,NME,FRQ\r\n\"ID:1\",\"A\",90\r\n");
        f.close();
        Loaded l;
        ExpectError([&] { l.stations.LoadStations(path, false); },
                    QStringLiteral("The file was written by a newer version (%1) of Corvadine and cannot be read")
                        .arg(version));
        QCOMPARE(l.stations.Count(), 0);
    }

    void headerOnlyIsAnEmptyList() {
        Loaded l;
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
        ExpectError([&] { l.stations.LoadStations(path, false); },
                    QStringLiteral("Missing unique key column"));
        QCOMPARE(l.stations.LoadStations(path, true), 1);
    }

    void windows1252Text() {
        Loaded l;
        QCOMPARE(l.stations.LoadStations(Fixture("cp1252.cvr"), false), 1);
        QCOMPARE(l.stations.Item(1).SiteName(), QStringLiteral("Crépy"));
        QCOMPARE(l.stations.Item(1).Comments(), QStringLiteral("45° tilt"));
    }

    void rowReading_data() {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("expected"); // "field=value" checks joined by "|"
        QTest::newRow("fewer fields than tags") << "KEY,NME,FRQ,BAN"
                                                << "\"ID:1\",\"A\""
                                                << "freq=0|band=0";
        QTest::newRow("more fields than tags stops before position") << "KEY,FRQ,LAM,PHI"
                                                                     << "\"ID:1\",90,51,1,extra"
                                                                     << "freq=90|lat=0";
        QTest::newRow("lam without phi uses lat and lon") << "KEY,FRQ,LAM"
                                                          << "\"ID:1\",90,51"
                                                          << "lat=-9999|lon=-9999";
        QTest::newRow("empty hhp keeps unset") << "KEY,FRQ,HHP"
                                               << "\"ID:1\",90,\"\""
                                               << "hrph0=0|hhp=";
        QTest::newRow("bad list element stops") << "KEY,FRQ,HHP,CCY"
                                                << "\"ID:1\",90,\"[1;x;3]\",\"[F]\""
                                                << "hrph0=1|hhp1=-9999|ccy=";
        QTest::newRow("TYP above 3") << "KEY,FRQ,TYP"
                                     << "\"ID:1\",90,7"
                                     << "type=3";
        QTest::newRow("TYP negative") << "KEY,FRQ,TYP"
                                      << "\"ID:1\",90,-1"
                                      << "type=-1";
        QTest::newRow("tag in other case") << "key,frq"
                                           << "\"ID:1\",90"
                                           << "freq=90";
        QTest::newRow("tag with blank ignored") << "KEY, FRQ"
                                                << "\"ID:1\",90"
                                                << "freq=0";
        QTest::newRow("comma inside quotes") << "KEY,NME,FRQ"
                                             << "\"ID:1\",\"A, B\",90"
                                             << "name=A, B|freq=90";
        QTest::newRow("quotes inside a quoted field removed") << "KEY,NME,FRQ"
                                                              << "\"ID:1\",\"A \"\"B\"\" C\",90"
                                                              << "name=A B C|freq=90";
        QTest::newRow("quotes inside a bare field removed") << "KEY,NME,FRQ"
                                                            << "\"ID:1\",\"A\"B,90"
                                                            << "name=AB|freq=90";
        QTest::newRow("trailing comma adds no field") << "KEY,FRQ"
                                                      << "\"ID:1\",90,"
                                                      << "freq=90";
        QTest::newRow("EHM alone") << "KEY,FRQ,HTA,EHM"
                                   << "\"ID:1\",90,\"[5;6]\",44"
                                   << "ehm=44";
        QTest::newRow("non-numeric ALT keeps unset") << "KEY,FRQ,ALT"
                                                     << "\"ID:1\",90,abc"
                                                     << "alt=-9999";
        QTest::newRow("frequency does not fill bandwidth") << "KEY,FRQ"
                                                           << "\"ID:1\",98"
                                                           << "band=0";
        // Two-digit years: 30 to 99 are 19xx, 00 to 29 are 20xx.
        QTest::newRow("two-digit year 45 is 1945") << "KEY,FRQ,DAT"
                                                   << "\"ID:1\",90,\"01/02/45\""
                                                   << "ent=01/02/1945";
        QTest::newRow("two-digit years 29 and 30") << "KEY,FRQ,DAT,IUD"
                                                   << "\"ID:1\",90,\"01/02/29\",\"01/02/30\""
                                                   << "ent=01/02/2029|inu=01/02/1930";
        QTest::newRow("two-digit year with dashes") << "KEY,FRQ,IUD"
                                                    << "\"ID:1\",90,\"25-12-99\""
                                                    << "inu=25/12/1999";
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
            else if (name == u"hrph0")
                got = QString::number(s.HRPH(0));
            else if (name == u"hhp1")
                got = QString::number(s.EffHgt(1));
            else if (name == u"hhp")
                got = s.HRPHToString(QStringLiteral(";"));
            else if (name == u"ccy")
                got = s.CoordinatedCountriesToString(QStringLiteral(";"), true);
            else if (name == u"type")
                got = QString::number(s.RecordType());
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
            QCOMPARE(got, value);
        }
    }
};

QTEST_MAIN(TestStationFile)
#include "tst_stationfile.moc"
