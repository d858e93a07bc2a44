/*
 * Checks, byte for byte, the fixed-width text lines that the export of broadcast and aeronautical
 * stations writes. Two builders give a complete FM station and a complete ILS station; a test
 * changes some values, adds the station to a collection, exports it to a temporary folder and
 * compares the returned count text and the file. The tests for rejected records put a good station
 * behind the bad one, which shows that the export carries on, and take the reason from the
 * recorded errors.
 */
#include "RecordingMainServices.h"
#include "TestSupport.h"

#include "aero/cAEStations.h"
#include "aero/mEbuInputFiles.h"
#include "model/cBCStations.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// 98.5 MHz, 10 dBkW total of which 7 dBkW horizontal, mixed polarisation,
// altitude 250 m, antenna 45 m, 2 apertures, not operational, no pattern.
std::shared_ptr<cBCStation> FmStation() {
    auto s = std::make_shared<cBCStation>();
    s->setAdministration(QStringLiteral("G"));
    s->setSiteName(QStringLiteral("WREXHAM"));
    s->setLatitude(53.05);
    s->setLongitude(-3.0);
    s->setFrequency(98.5);
    s->setTotalERP(10);
    s->setERPH(7);
    s->setPolarisation(3);
    s->setSiteAltitude(250);
    s->setAntennaHeight(45);
    s->setApertures(2.0);
    s->setOperational(0);
    return s;
}

std::shared_ptr<cAEStation> Ils() {
    auto s = std::make_shared<cAEStation>();
    s->setRecordType(cAEStation::TypeILS);
    s->setOperational(1);
    s->setAdministration(QStringLiteral("G"));
    s->setSiteName(QStringLiteral("HEATHROW 27L"));
    s->setFrequency(110.3);
    s->setLongitude(-0.4614);
    s->setLatitude(51.4775);
    s->setSiteAltitude(80);
    s->setAzimuth(5.4);
    return s;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // An unreadable file gives the text "missing" instead of an empty array, so that
    // emptyCollection can tell an empty file from one that is not there.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
}

// The 133 characters are 23 for administration and site name, 38 for position, powers and the
// other values, and 72 for the pattern, two digits for each of 36 directions. The powers stand in
// tenths of a dBW: 10 dBkW is 40 dBW and gives 400, 7 dBkW gives 370.
const QByteArray kFmLine = "G  WREXHAM" + QByteArray(13, ' ') + "003W0053N03400370   C09850000250045020" +
                           QByteArray(72, '0') + "\n";

} // namespace

class TestEbuInputFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    void fmLines() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("FMSTN.txt"));
        cBCStations stations;
        stations.Add(FmStation(), QStringLiteral("ID:0"));
        auto second = FmStation();
        // -35 dBkW is -5 dBW, so the three columns from offset 37 read -50.
        second->setERPH(-35);
        // Status 2 comes out as 1 in the last column before the pattern, offset 60.
        second->setOperational(2);
        // 34 minutes 59.7 seconds lies nearer to 35 minutes, so the line must say 012E35; cutting
        // the seconds off would give 012E34.
        second->setLongitude(12 + 34.0 / 60 + 59.7 / 3600);
        stations.Add(second, QStringLiteral("ID:1"));
        QCOMPARE(mEbuInputFiles::ExportBroadcastStations(stations, path),
                 QStringLiteral("File contained 2 valid record(s)"));
        const QList<QByteArray> lines = ReadAll(path).split('\n');
        // Both lines end in a line feed, so the split leaves an empty third element.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0] + "\n", kFmLine);
        QCOMPARE(lines[1].size(), 133);
        QCOMPARE(lines[1].mid(23, 6), QByteArray("012E35"));
        QCOMPARE(lines[1].mid(37, 3), QByteArray("-50"));
        QCOMPARE(lines[1].mid(60, 1), QByteArray("1"));
    }

    // The collection's own member reaches the writer once the aeronautical
    // library is in use.
    void memberForwards() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("FMSTN.txt"));
        cBCStations stations;
        stations.Add(FmStation(), QStringLiteral("ID:0"));
        cAEStations aero;
        QCOMPARE(stations.ExportEBUV2(path), QStringLiteral("File contained 1 valid record(s)"));
        QCOMPARE(ReadAll(path), kFmLine);
    }

    // Values that the analysis needs, or that do not fit their columns, keep
    // the record out of the file; the log says why.
    void fmLeftOut_data() {
        // The fault number selects the case of the switch in fmLeftOut, so rows and cases must be
        // kept in step.
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("antenna height unset") << 0 << "antenna height not set";
        QTest::newRow("total ERP unset") << 1 << "total ERP not set";
        QTest::newRow("site altitude unset") << 2 << "site altitude not set";
        QTest::newRow("altitude too wide") << 3 << "site altitude does not fit its column";
        QTest::newRow("ERP too wide") << 4 << "total ERP does not fit its column";
        QTest::newRow("position out of range") << 5 << "position out of range";
        QTest::newRow("pattern loss too wide") << 6 << "pattern loss does not fit its column";
    }
    void fmLeftOut() {
        QFETCH(int, fault);
        QFETCH(QString, reason);
        // It is not passed to the export, yet collects the errors logged there, so it has to exist
        // before the export starts.
        RecordingMainServices services;
        auto bad = FmStation();
        bad->setSiteName(QStringLiteral("BAD"));
        switch (fault) {
        case 0:
            bad->setAntennaHeight(-9999);
            break;
        case 1:
            bad->setTotalERP(-9999);
            bad->setERPH(-9999);
            break;
        case 2:
            bad->setSiteAltitude(-9999);
            break;
        case 3:
            bad->setSiteAltitude(123456);
            break;
        case 4:
            // 75 dBkW is 105 dBW, in tenths 1050, which is four digits for three columns.
            bad->setTotalERP(75);
            break;
        case 5:
            bad->setLatitude(91);
            break;
        case 6:
            // Only index 3 is too large: 99.6 cannot be put into the two digits of a direction.
            for (int k = 0; k < 36; ++k)
                bad->setHRPH(k, k == 3 ? 99.6 : 0);
            break;
        }
        cBCStations stations;
        // The keys differ from the places 1 and 2 in the collection, so the 4 that starts the
        // error text comes from the key.
        stations.Add(bad, QStringLiteral("ID:4"));
        stations.Add(FmStation(), QStringLiteral("ID:5"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("FMSTN.txt"));
        QCOMPARE(mEbuInputFiles::ExportBroadcastStations(stations, path),
                 QStringLiteral("File contained 1 valid record(s); 1 record(s) left out"));
        QCOMPARE(ReadAll(path), kFmLine);
        QCOMPARE(services.Errors.size(), 1);
        QVERIFY2(services.Errors[0].contains(reason), qPrintable(services.Errors[0]));
        QVERIFY(services.Errors[0].startsWith(QStringLiteral("4 (BAD")));
    }

    void emptyCollection() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("VORSTN.txt"));
        QFile old(path);
        // The old content makes the test show that exporting an empty collection truncates the
        // file. It is closed before the export so that the three bytes are on disk.
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        cAEStations stations;
        QCOMPARE(stations.ExportEBUV2(path), QStringLiteral("File contained 0 valid record(s)"));
        QCOMPARE(ReadAll(path), QByteArray());
    }

    void ilsLine() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ILSSTN.txt"));
        cAEStations stations;
        stations.Add(Ils(), QStringLiteral("ID:0"));
        QCOMPARE(stations.ExportEBUV2(path), QStringLiteral("File contained 1 valid record(s)"));
        // Frequency is in kHz, 110.3 giving 110300, and -0.4614 degrees becomes 0 degrees 27
        // minutes 41 seconds W. Altitude and azimuth are padded with blanks, and 5.4 becomes a
        // plain 5. Unlike the FM lines this one ends in CR LF.
        QCOMPARE(ReadAll(path), QByteArray("ILS1G  HEATHROW 27L        1103000002741W512839N  80  5\r\n"));
    }

    // A VOR read from the station file and written again keeps its line from
    // column 53 on, trailing blanks included.
    void vorKeepsItsTail() {
        cAEStations read;
        QCOMPARE(read.ImportLegbac(TestSupport::DataPath(QStringLiteral("aero/stations.txt"))),
                 QStringLiteral("File contained 3 valid record(s)"));
        cAEStations vors;
        // Item counts from 1, so this is the VOR, the second station of the fixture.
        vors.Add(std::make_shared<cAEStation>(read.Item(2).Clone()), QStringLiteral("ID:0"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("VORSTN.txt"));
        QCOMPARE(vors.ExportEBUV2(path), QStringLiteral("File contained 1 valid record(s)"));
        const QByteArray line = ReadAll(path);
        QVERIFY(line.startsWith("VOR0D  MUNICH              1123000123456E513015N 500123 AUX TAIL  "));
        // 52 characters of fixed columns, 52 of tail and the CR LF.
        QCOMPARE(line.size(), 52 + 52 + 2);
        QVERIFY(line.endsWith("  \r\n"));
    }

    void aeroLeftOut_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("azimuth unset") << 0 << "azimuth not set";
        QTest::newRow("altitude unset") << 1 << "site altitude not set";
        QTest::newRow("frequency too wide") << 2 << "frequency does not fit its column";
        QTest::newRow("azimuth too wide") << 3 << "azimuth does not fit its column";
    }
    void aeroLeftOut() {
        QFETCH(int, fault);
        QFETCH(QString, reason);
        RecordingMainServices services;
        auto bad = Ils();
        switch (fault) {
        case 0:
            bad->setAzimuth(-9999);
            break;
        case 1:
            bad->setSiteAltitude(-9999);
            break;
        case 2:
            // 1234.5 MHz would need the seven digits 1234500, one more than the column holds.
            bad->setFrequency(1234.5);
            break;
        case 3:
            // -100 takes four characters and the azimuth column has three.
            bad->setAzimuth(-100);
            break;
        }
        cAEStations stations;
        stations.Add(bad, QStringLiteral("ID:0"));
        stations.Add(Ils(), QStringLiteral("ID:1"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ILSSTN.txt"));
        QCOMPARE(stations.ExportEBUV2(path),
                 QStringLiteral("File contained 1 valid record(s); 1 record(s) left out"));
        QCOMPARE(ReadAll(path).count('\n'), 1);
        QCOMPARE(services.Errors.size(), 1);
        QVERIFY2(services.Errors[0].contains(reason), qPrintable(services.Errors[0]));
    }
};

QTEST_GUILESS_MAIN(TestEbuInputFiles)
#include "tst_ebuinputfiles.moc"
