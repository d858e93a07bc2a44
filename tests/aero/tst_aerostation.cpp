/*
 * Checks the aeronautical station record, its text forms and its keyed collection against fixed
 * expected values. Each test builds its own stations, so no state passes from one test to the
 * next. Single records are tested first: defaults, position and list texts, tolerant comparison,
 * distance and record lines read and written. The collection test comes last and follows one
 * stored station through adding, rejected adds, cloning and clearing.
 */
#include "ScriptedUserInterface.h"
#include "TestSupport.h"

#include "aero/cAEStations.h"
#include "model/cBCStation.h"
#include "platform/AppError.h"

#include <QSignalSpy>
#include <QtTest>

// Qt Test runs each private slot as a test. A slot ending in _data is instead called first to
// supply rows to the slot of the same name, which then runs once per row.
class TestAeroStation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    void newRecord() {
        const cAEStation s;
        // -9999 marks altitude and azimuth as not set, since 0 is a real value for both.
        QCOMPARE(s.SiteAltitude(), -9999.0);
        QCOMPARE(s.Azimuth(), -9999.0);
        QCOMPARE(s.RecordType(), 3);
        QCOMPARE(s.Frequency(), 0.0);
        QCOMPARE(s.x(), 0.0);
        QCOMPARE(s.Operational(), 0);
        QCOMPARE(s.Source(), 0);
        QVERIFY(s.Key().isEmpty() && s.SiteName().isEmpty() && s.AuxiliaryString().isEmpty());
        QVERIFY(!s.LastModifiedDate().isValid());
        QVERIFY(!s.Validate());
        QCOMPARE(s.TypeToString(-1), QString());
        // Passing -1 yields a text with 0, the Source() of this new record, not -1.
        QCOMPARE(s.GetDataSourceString(-1), QStringLiteral("Unrecognised (0)"));
        QCOMPARE(s.GetDataSourceString(4), QStringLiteral("LEGBAC ASCII"));
        QCOMPARE(s.GetDataSourceString(7), QStringLiteral("Unrecognised (7)"));
    }

    void positionTexts_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("latitude");
        QTest::addColumn<QString>("text");
        // 0.4775° is 28.65', so 28' and 39": degrees, minutes and seconds run together, then the
        // hemisphere.
        QTest::newRow("51.4775") << 51.4775 << true << "512839N";
        // 0.999999° is 3599.996", which rounds to 3600" and must carry through minutes into
        // degrees instead of printing 60.
        QTest::newRow("carry into degrees") << 51.999999 << true << "520000N";
        // Zero takes the S or W letter; only values above zero get N or E.
        QTest::newRow("zero latitude") << 0.0 << true << "000000S";
        QTest::newRow("south") << -33.5 << true << "333000S";
        QTest::newRow("west") << -0.4614 << false << "0002741W";
        QTest::newRow("zero longitude") << 0.0 << false << "0000000W";
        QTest::newRow("carry to 180") << 179.99999 << false << "1800000E";
    }
    void positionTexts() {
        QFETCH(double, value);
        QFETCH(bool, latitude);
        QFETCH(QString, text);
        QCOMPARE(latitude ? cAEStation::LatitudeToString(value) : cAEStation::LongitudeToString(value), text);
    }

    void ituPositionTexts() {
        cAEStation s;
        s.setLongitude(-122.3);
        // Here a sign replaces the letter, and a zero latitude counts as positive.
        QCOMPARE(s.GetItuLatitudeString(), QStringLiteral("+000000"));
        QCOMPARE(s.GetItuLongitudeString(), QStringLiteral("-1221800"));
    }

    void listText() {
        cAEStation s;
        s.setSiteName(QStringLiteral("LONDON"));
        s.setRecordType(cAEStation::TypeILS);
        s.setFrequency(109.5);
        QCOMPARE(s.AssignmentInfoToString(false), QStringLiteral("LONDON ILS - 109.500MHz"));
        s.setAzimuth(272.4);
        QCOMPARE(s.AssignmentInfoToString(true), QStringLiteral("LONDON ILS@ 272° - 109.500MHz"));
    }

    void compare() {
        cAEStation a;
        a.setFrequency(109.5);
        a.setAzimuth(12);
        cAEStation b = a.Clone();
        // A difference of 0.00000001 is within the tolerance and still compares equal.
        b.setFrequency(109.50000001);
        QVERIFY(a.Compare(b, true));
        b.setSiteName(QStringLiteral("OTHER"));
        // The changes to b add up: the differing name matters only when the flag is true, while
        // the azimuth set below counts even when it is false.
        QVERIFY(a.Compare(b, false));
        QVERIFY(!a.Compare(b, true));
        b.setAzimuth(13);
        QVERIFY(!a.Compare(b, false));
    }

    void separationIsTheChord() {
        cAEStation aero;
        cBCStation fm;
        fm.setLongitude(1.0);
        // Straight-line distance in metres: 2 × 6371000 × sin(0.5°) = 111193.5, times ten 1111935.
        // The arc along the surface would be 111194.9 and fail.
        QCOMPARE(qRound(aero.ComputeBCSeparation(fm) * 10), 1111935);
        // x is 0 on a new record; the separation call above fills it in, so this check has to come
        // after it.
        QCOMPARE(aero.x(), 6371000.0);
    }

    void idFromKey() {
        cAEStation s;
        s.setKey(QStringLiteral("ID:12"));
        QCOMPARE(s.GetIDFromKey(), 12);
        s.setKey(QStringLiteral("ID"));
        QVERIFY_THROWS_EXCEPTION(AppError, s.GetIDFromKey());
    }

    void recordTextFromLine_data() {
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << "\"ID:7\",\"A, B\",110.3";
        // The last comma opens a fourth, empty field with no column name, which must be tolerated.
        QTest::newRow("trailing comma") << "\"ID:7\",\"A, B\",110.3,";
    }
    void recordTextFromLine() {
        QFETCH(QString, line);
        cAEStation s;
        s.StringToStation(line, {QStringLiteral("KEY"), QStringLiteral("NME"), QStringLiteral("FRQ")});
        QCOMPARE(s.Key(), QStringLiteral("ID:7"));
        QCOMPARE(s.SiteName(), QStringLiteral("A, B"));
        QCOMPARE(s.Frequency(), 110.3);
    }

    // The record text reads back whole whatever the locale: numbers use ".",
    // and quotes and commas inside texts stay inside their fields.
    void recordTextRoundTrip_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("point") << "en_US";
        QTest::newRow("comma") << "de_DE";
    }
    void recordTextRoundTrip() {
        QFETCH(QString, locale);
        // The guard stays in scope to the end, so the line is both written and read under the
        // row's locale.
        TestSupport::LocaleGuard guard{QLocale(locale)};
        cAEStation s;
        s.setKey(QStringLiteral("ID:3"));
        s.CreateUUID();
        s.setSiteName(QStringLiteral("THE \"TOWER\", NORTH"));
        s.setFrequency(110.35);
        s.setLatitude(51.4775);
        s.setLongitude(-0.4614);
        s.setSiteAltitude(80.5);
        s.setAzimuth(272.4);
        s.setAdministration(QStringLiteral("G"));
        s.setOperational(1);
        s.setRecordType(cAEStation::TypeILS);
        s.setSource(4);
        s.setImportSource(QStringLiteral("LEGBAC file: 'a,b.txt'"));
        s.setLastModifiedDate(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
        s.setLastModifiedBy(QStringLiteral("HOST\\user"));
        s.setAuxiliaryString(QStringLiteral("123, \"x\"  "));
        const QString line = s.StationToString(false);
        QVERIFY(line.contains(QStringLiteral(",110.35,51.4775,-0.4614,80.5,272.4,")));
        QCOMPARE(line.count(u'"') % 2, 0);
        cAEStation back;
        // The header form of the record supplies the column names that tell the reader which field
        // is which.
        back.StringToStation(line, s.StationToString(true).split(u','));
        QCOMPARE(back.StationToString(false), line);
        QVERIFY(back.Compare(s, true));
        // Equal lines alone would not reveal text lost while writing, so these fields are compared
        // with the original, including the trailing spaces.
        QCOMPARE(back.SiteName(), s.SiteName());
        QCOMPARE(back.AuxiliaryString(), s.AuxiliaryString());
        QCOMPARE(back.LastModifiedDate(), s.LastModifiedDate());
        QCOMPARE(back.UUID().size(), 32);
    }

    void collection() {
        ScriptedUserInterface ui;
        cAEStations stations;
        QSignalSpy added(&stations, &cAEStations::StationAdded);
        auto first = std::make_shared<cAEStation>();
        first->setAzimuth(5);
        stations.Add(first, QStringLiteral("ID:0"));
        QCOMPARE(first->Key(), QStringLiteral("ID:0"));
        // Indexes start at 1, and the collection holds the very object passed in, not a copy.
        QCOMPARE(&stations.Item(1), first.get());
        stations.Add(std::make_shared<cAEStation>(), QString());
        // A blank key is reported to the user and the station skipped, whereas a duplicate key
        // throws.
        QCOMPARE(ui.Messages, QStringList{QStringLiteral("Can't add station because the key is blank")});
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 stations.Add(std::make_shared<cAEStation>(), QStringLiteral("ID:0")));
        QCOMPARE(stations.Count(), 1);
        QCOMPARE(added.count(), 1);
        QVERIFY(!stations.InCollection(QStringLiteral("ID:9")));
        QVERIFY(!stations.InCollection(2));

        const auto copy = stations.Clone();
        QCOMPARE(copy->Count(), 1);
        // Cloning copies the stations too, so the clone's item is a different object with equal
        // values and the same key.
        QVERIFY(&copy->Item(QStringLiteral("ID:0")) != first.get());
        QVERIFY(copy->Item(1).Compare(*first, true));
        QCOMPARE(copy->Item(1).Key(), QStringLiteral("ID:0"));
        stations.Clear();
        QCOMPARE(stations.Count(), 0);
        // Clearing an already empty collection must be harmless.
        stations.Clear();
    }
};

// Runs the tests without a GUI application, so no display is needed. The moc output included next
// must follow the class, because Q_OBJECT is used in a source file.
QTEST_GUILESS_MAIN(TestAeroStation)
#include "tst_aerostation.moc"
