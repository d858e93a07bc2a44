/*
 * Checks how a LEGBAC station file becomes a collection of aeronautical stations, and how a failed
 * read is reported. The fixture is rewritten into a temporary file with the line end under test
 * and imported through the collection; two tests hand single lines straight to the line reader and
 * need no file. Fields are found by column, which is why the test lines keep their blanks.
 */
#include "TestSupport.h"

#include "aero/cAEStations.h"
#include "aero/mLegbacAeroFile.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// The fixture's lines joined with another line end.
QByteArray FixtureWithLineEnd(const QByteArray& lineEnd) {
    QFile file(TestSupport::DataPath(QStringLiteral("aero/stations.txt")));
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    QByteArray bytes = file.readAll();
    bytes.replace("\r\n", lineEnd);
    return bytes;
}

QString WriteTemp(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath(QStringLiteral("aero.txt"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    // The QFile goes out of scope on return, which closes the file and writes out its buffer
    // before the caller reads the path.
    return path;
}

} // namespace

class TestLegbacAeroFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    // The fixture holds an ILS line, a VOR line with a lower-case type, the
    // four characters VOR1 and five lines to skip between them.
    void readsStations_data() {
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::newRow("CR LF") << QByteArray("\r\n");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("CR") << QByteArray("\r");
    }
    void readsStations() {
        QFETCH(QByteArray, lineEnd);
        QTemporaryDir dir;
        const QString path = WriteTemp(dir, FixtureWithLineEnd(lineEnd));
        cAEStations stations;
        QCOMPARE(stations.ImportLegbac(path), QStringLiteral("File contained 3 valid record(s)"));
        QCOMPARE(stations.Count(), 3);
        // Keys count from 0 and items from 1. The skipped lines use up no key number, otherwise
        // the keys would have gaps.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(stations.Item(i + 1).Key(), QStringLiteral("ID:%1").arg(i));

        const cAEStation& ils = stations.Item(1);
        QCOMPARE(ils.RecordType(), 10);
        QCOMPARE(ils.Operational(), 1);
        QCOMPARE(ils.Administration(), QStringLiteral("G"));
        QCOMPARE(ils.SiteName(), QStringLiteral("HEATHROW 27L"));
        QCOMPARE(ils.Frequency(), 110.3);
        QCOMPARE(ils.Longitude(), -(27.0 / 60 + 41.0 / 3600));
        QCOMPARE(ils.Latitude(), 51 + 28.0 / 60 + 39.0 / 3600);
        QCOMPARE(ils.SiteAltitude(), 80.0);
        QCOMPARE(ils.Azimuth(), 272.0);
        QVERIFY(ils.ImportSource().startsWith(QStringLiteral("LEGBAC file")));
        QCOMPARE(ils.Source(), 0);

        const cAEStation& vor = stations.Item(2);
        QCOMPARE(vor.RecordType(), 11);
        QCOMPARE(vor.Operational(), 0);
        QCOMPARE(vor.Longitude(), 12 + 34.0 / 60 + 56.0 / 3600);
        QCOMPARE(vor.Latitude(), 51 + 30.0 / 60 + 15.0 / 3600);
        // The azimuth of a VOR stays at -9999 for unset, although digits stand in those columns;
        // they belong to the tail that starts with 123.
        QCOMPARE(vor.Azimuth(), -9999.0);
        QVERIFY(vor.AuxiliaryString().startsWith(QStringLiteral("123 AUX TAIL  ")));

        // This line ends after four characters. The columns it lacks read as blanks, giving empty
        // texts and zeros, and the tail is still 52 blanks long.
        const cAEStation& bare = stations.Item(3);
        QCOMPARE(bare.RecordType(), 11);
        QCOMPARE(bare.Operational(), 1);
        QVERIFY(bare.Administration().isEmpty() && bare.SiteName().isEmpty());
        QCOMPARE(bare.Frequency(), 0.0);
        QCOMPARE(bare.Latitude(), 0.0);
        QCOMPARE(bare.Longitude(), 0.0);
        QCOMPARE(bare.SiteAltitude(), 0.0);
        QCOMPARE(bare.AuxiliaryString(), QString(52, u' '));
    }

    void hemisphereLetters_data() {
        QTest::addColumn<QString>("hemispheres");
        QTest::addColumn<double>("longitudeSign");
        QTest::addColumn<double>("latitudeSign");
        QTest::newRow("E N") << "EN" << 1.0 << 1.0;
        QTest::newRow("e n") << "en" << 1.0 << 1.0;
        QTest::newRow("W S") << "WS" << -1.0 << -1.0;
        QTest::newRow("w s") << "ws" << -1.0 << -1.0;
    }
    void hemisphereLetters() {
        QFETCH(QString, hemispheres);
        QFETCH(double, longitudeSign);
        QFETCH(double, latitudeSign);
        // The digits give 12 degrees 34 minutes 5 seconds and 51 degrees 30 minutes 15 seconds,
        // each followed by its letter. The blanks after X fill the name up to its 20 columns.
        const QString line = QStringLiteral("VOR1D  X                   1123000123405") + hemispheres[0] +
                             QStringLiteral("513015") + hemispheres[1] + QStringLiteral("0500");
        cAEStation s;
        mLegbacAeroFile::ReadStationLine(s, line);
        QCOMPARE(s.Longitude(), longitudeSign * (12 + 34.0 / 60 + 5.0 / 3600));
        QCOMPARE(s.Latitude(), latitudeSign * (51 + 30.0 / 60 + 15.0 / 3600));
    }

    void ilsWithoutAzimuth() {
        cAEStation s;
        // Three blanks in the azimuth columns mean unset, not 0. The tail begins at the same
        // column as the azimuth, so it keeps these blanks in front of its text.
        mLegbacAeroFile::ReadStationLine(
            s, QStringLiteral("ils0G  X                   1103000002741W512839N0080   tail"));
        QCOMPARE(s.RecordType(), 10);
        QCOMPARE(s.Azimuth(), -9999.0);
        QVERIFY(s.AuxiliaryString().startsWith(QStringLiteral("   tail")));
    }

    void failures_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("keyTaken");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("count");
        // The number in the message runs one ahead of the file's own lines: the empty file fails
        // at 2, and in the next row the second line fails at 3.
        QTest::newRow("empty file") << QByteArray() << false << "Input past end of file at line 2" << 0;
        QTest::newRow("key taken")
            << QByteArray("VOR1\r\nVOR0\r\n") << true
            << "This key is already associated with an element of this collection at line 3" << 2;
    }
    void failures() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, keyTaken);
        QFETCH(QString, status);
        QFETCH(int, count);
        QTemporaryDir dir;
        cAEStations stations;
        // A second read on the same collection makes its keys again.
        if (keyTaken) stations.Add(std::make_shared<cAEStation>(), QStringLiteral("ID:1"));
        // With the key taken, the first line gets ID:0 and stays in the collection, while the
        // second needs ID:1 and fails. That leaves two stations, the one added above and the first
        // one read.
        QCOMPARE(stations.ImportLegbac(WriteTemp(dir, bytes)), status);
        QCOMPARE(stations.Count(), count);
    }

    void missingFile() {
        cAEStations stations;
        QVERIFY(stations.ImportLegbac(QStringLiteral("/nonexistent/aero.txt"))
                    .endsWith(QStringLiteral(" at line 1")));
    }
};

QTEST_GUILESS_MAIN(TestLegbacAeroFile)
#include "tst_legbacaerofile.moc"
