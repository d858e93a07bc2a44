#include "editor/cRecordForm.h"
#include "editor/frmRecord.h"
#include "editor/mEditorGrid.h"
#include "model/cBCStation.h"
#include "model/mConvert.h"
#include "model/mCountries.h"

#include "EditorFixture.h"
#include "ScriptedUserInterface.h"
#include "TestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>

namespace {

// Grid references: two letters and six figures; the Irish Grid's begin with I.
const QRegularExpression kIrish(QStringLiteral("^I[A-HJ-Z]\\d{6}$"));
const QRegularExpression kGB(QStringLiteral("^[A-HJ-Z]{2}\\d{6}$"));
const QRegularExpression kGeoref(QStringLiteral("^[A-Z]{4}\\d{4}$"));

} // namespace

class TestGridReference : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
    }
    void referenceOfAPosition_data();
    void referenceOfAPosition();
    void gbRoundTripWithin100m_data();
    void gbRoundTripWithin100m();
    void irishReferenceNeedsItsPrefix();
    void positionBoxesRecomputeTheReference();
    void emptiedPositionShowsNoReference();
    void enteredReferenceMovesThePosition_data();
    void enteredReferenceMovesThePosition();
    void halfMinuteReadsTheSameAfterASave_data();
    void halfMinuteReadsTheSameAfterASave();
    void referenceIsReadWhole_data();
    void referenceIsReadWhole();
    void enteredTextIsReadWhole_data();
    void enteredTextIsReadWhole();
};

void TestGridReference::referenceOfAPosition_data() {
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QString>("kind");
    QTest::newRow("54.5 -6 in both boxes: Irish") << 54.5 << -6.0 << "irish";
    QTest::newRow("54.5 -5: GB") << 54.5 << -5.0 << "gb";
    QTest::newRow("49.5 -1.5: in no box") << 49.5 << -1.5 << "georef";
    QTest::newRow("49.5 -2.5: Channel Islands") << 49.5 << -2.5 << "ci";
    QTest::newRow("edge 55.25") << 55.25 << -6.5 << "irish";
    QTest::newRow("edge -11, west of the Irish squares") << 53.0 << -11.0 << "error";
    QTest::newRow("south of the GB grid outside CI") << 49.3 << -6.0 << "georef";
    QTest::newRow("Ardmore") << 51.95 << -7.73 << "irish";
    QTest::newRow("Youghal") << 51.95 << -7.85 << "irish";
    QTest::newRow("west of the GB grid: negative easting") << 57.0 << -10.5 << "georef";
    QTest::newRow("Paris") << 48.85 << 2.35 << "georef";
}

void TestGridReference::referenceOfAPosition() {
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QString, kind);
    const QString reference = mEditorGrid::PositionToReference(latitude, longitude);
    if (kind == QLatin1String("irish")) QVERIFY2(kIrish.match(reference).hasMatch(), qPrintable(reference));
    if (kind == QLatin1String("gb"))
        QVERIFY2(kGB.match(reference).hasMatch() && !reference.startsWith(u'I'), qPrintable(reference));
    if (kind == QLatin1String("georef")) QVERIFY2(kGeoref.match(reference).hasMatch(), qPrintable(reference));
    if (kind == QLatin1String("error")) QCOMPARE(reference, QStringLiteral("Error"));
    if (kind == QLatin1String("ci"))
        QVERIFY2(reference.startsWith(QStringLiteral("CI")), qPrintable(reference));
}

void TestGridReference::gbRoundTripWithin100m_data() {
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::newRow("London") << 51.5074 << -0.1278;
    QTest::newRow("Edinburgh") << 55.9533 << -3.1883;
    QTest::newRow("Belfast, Irish Grid") << 54.597 << -5.93;
    QTest::newRow("Guernsey, CI") << 49.45 << -2.58;
}

void TestGridReference::gbRoundTripWithin100m() {
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    const auto back = mEditorGrid::ReferenceToPosition(mEditorGrid::PositionToReference(latitude, longitude));
    QVERIFY(back);
    // The reference names the cell corner nearest to the point, 100 m cells.
    const double north = (latitude - back->Latitude) * 111195;
    const double east = (longitude - back->Longitude) * 111195 * std::cos(latitude * M_PI / 180);
    QVERIFY2(std::fabs(north) <= 100, qPrintable(QString::number(north)));
    QVERIFY2(std::fabs(east) <= 100, qPrintable(QString::number(east)));
}

void TestGridReference::irishReferenceNeedsItsPrefix() {
    const QString irish = mEditorGrid::PositionToReference(53.35, -6.26); // Dublin
    QVERIFY(irish.startsWith(QStringLiteral("IO")));
    const auto withPrefix = mEditorGrid::ReferenceToPosition(irish);
    QVERIFY(withPrefix);
    QVERIFY(std::fabs(withPrefix->Latitude - 53.35) < 0.002);
    // Without the I the text is read as a GB reference (square O...), or nothing.
    const auto withoutPrefix = mEditorGrid::ReferenceToPosition(irish.mid(1));
    QVERIFY(!withoutPrefix || std::fabs(withoutPrefix->Latitude - 53.35) > 0.01);
    QVERIFY(!mEditorGrid::ReferenceToPosition(QStringLiteral("no reference")));
}

// Every change of a position box, hemispheres included, recomputes the box.
void TestGridReference::positionBoxesRecomputeTheReference() {
    frmRecord window;
    cRecordForm& f = window.Form();
    cBCStation station;
    station.setSiteName(QStringLiteral("Site"));
    station.setLatitude(54.5);
    station.setLongitude(-5);
    f.LoadRecord(station, 1);
    QVERIFY(kGB.match(f.txtNGR->text()).hasMatch());
    f.txtLonDeg->setText(QStringLiteral("006"));
    QVERIFY(f.txtNGR->text().startsWith(u'I'));
    f.txtLonEW->setText(QStringLiteral("E"));
    QVERIFY(kGeoref.match(f.txtNGR->text()).hasMatch());
    f.txtLonEW->setText(QStringLiteral("w")); // not exactly W: east
    QVERIFY(kGeoref.match(f.txtNGR->text()).hasMatch());
    f.txtLonEW->setText(QStringLiteral("W"));
    QVERIFY(f.txtNGR->text().startsWith(u'I'));
}

// Every position box emptied: the box shows what a record without a
// position shows, not the reference of 0 N 0 E.
void TestGridReference::emptiedPositionShowsNoReference() {
    frmRecord window;
    cRecordForm& f = window.Form();
    cBCStation none;
    none.setSiteName(QStringLiteral("Site"));
    none.setLatitude(UnsetValue);
    none.setLongitude(UnsetValue);
    f.LoadRecord(none, 1);
    const QString noPosition = f.txtNGR->text();
    QVERIFY(noPosition != mEditorGrid::PositionToReference(0, 0));
    cBCStation station;
    station.setSiteName(QStringLiteral("Site"));
    station.setLatitude(54.5);
    station.setLongitude(-5);
    f.LoadRecord(station, 1);
    // Boxes emptied in turn: while each coordinate keeps a box, the
    // reference is of a position; a coordinate emptied whole is none.
    for (QLineEdit* box : {f.txtLatDeg, f.txtLonDeg, f.txtLatMin, f.txtLonMin, f.txtLatSec, f.txtLonSec,
                           f.txtLatNS, f.txtLonEW}) {
        QVERIFY(f.txtNGR->text() != noPosition);
        if (box == f.txtLatNS) break;
        box->clear();
    }
    f.txtLatNS->clear();
    QCOMPARE(f.txtNGR->text(), mEditorGrid::PositionToReference(UnsetValue, -5));
    f.txtLonEW->clear();
    QCOMPARE(f.txtNGR->text(), noPosition);
}

void TestGridReference::enteredReferenceMovesThePosition_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("position");
    QTest::newRow("GB") << mEditorGrid::PositionToReference(51.5074, -0.1278)
                        << QStringList{"51", "30", "26", "N", "000", "07", "40", "W"};
    QTest::newRow("GEOREF south of the equator")
        << mEditorGrid::PositionToReference(-33.5, 151.25)
        << QStringList{"33", "30", "00", "S", "151", "15", "00", "E"};
    QTest::newRow("no reference") << "nonsense" << QStringList{"50", "00", "00", "N", "001", "00", "00", "E"};
    QTest::newRow("cancelled") << "" << QStringList{"50", "00", "00", "N", "001", "00", "00", "E"};
}

void TestGridReference::enteredReferenceMovesThePosition() {
    QFETCH(QString, answer);
    QFETCH(QStringList, position);
    ScriptedUserInterface ui;
    ui.Inputs << answer;
    frmRecord window;
    cRecordForm& f = window.Form();
    cBCStation station;
    station.setLatitude(50);
    station.setLongitude(1);
    f.LoadRecord(station, 1);
    const QString before = f.txtNGR->text();
    // A box painted red by an earlier check: a reference that moves it
    // judges it again.
    const QColor red(255, 0, 0);
    QPalette failed = f.txtLatDeg->palette();
    failed.setColor(QPalette::Base, red);
    f.txtLatDeg->setPalette(failed);
    window.txtNGR_DblClick();
    QCOMPARE(ui.Prompts, QStringList{QStringLiteral("Enter grid reference")});
    const QStringList shown{f.txtLatDeg->text(), f.txtLatMin->text(), f.txtLatSec->text(),
                            f.txtLatNS->text(),  f.txtLonDeg->text(), f.txtLonMin->text(),
                            f.txtLonSec->text(), f.txtLonEW->text()};
    // The GB cell corner lies up to 100 m south-west of the point.
    if (QTest::currentDataTag() == QLatin1String("GB")) {
        QCOMPARE(shown.mid(0, 2), position.mid(0, 2));
        QCOMPARE(shown[3], QStringLiteral("N"));
        QCOMPARE(shown[7], QStringLiteral("W"));
    } else {
        QCOMPARE(shown, position);
    }
    // A text that is no reference leaves the box with the position's reference.
    const bool refused = QTest::currentDataTag() == QLatin1String("no reference");
    QCOMPARE(f.txtNGR->text(), answer.isEmpty() || refused ? before : answer);
    QCOMPARE(ui.Messages.size(), refused ? 1 : 0);
    const bool moved = f.txtLatDeg->text() != QLatin1String("50");
    QCOMPARE(f.txtLatDeg->palette().color(QPalette::Base), moved ? QColor(Qt::white) : red);
}

void TestGridReference::halfMinuteReadsTheSameAfterASave_data() {
    QTest::addColumn<QStringList>("position"); // the boxes as typed
    QTest::addColumn<QString>("reference");
    // GEOREF: zone X (135-150 E), band K (45-60 N), degrees F and G, then the
    // minutes of longitude and latitude; a half minute goes to the even one.
    QTest::newRow("140 32 30 E") << QStringList{"51", "30", "00", "N", "140", "32", "30", "E"} << "XKFG3230";
    QTest::newRow("51 30 30 N") << QStringList{"51", "30", "30", "N", "140", "32", "00", "E"} << "XKFG3230";
    QTest::newRow("140 33 30 E") << QStringList{"51", "30", "00", "N", "140", "33", "30", "E"} << "XKFG3430";
    // Zone M (0-15 W), band F (15-0 S), degree Q (1 W-0); 52.5 minutes go to
    // 52; 59.5 minutes of latitude go to 60, the next degree's 00 (F).
    QTest::newRow("south-west") << QStringList{"10", "00", "30", "S", "000", "07", "30", "W"} << "MFQF5200";
}

// A position on a half minute shows one reference in the form, after a
// write and after the station file's row is read back.
void TestGridReference::halfMinuteReadsTheSameAfterASave() {
    QFETCH(QStringList, position);
    QFETCH(QString, reference);
    frmRecord window;
    cRecordForm& f = window.Form();
    cBCStation station;
    station.setSiteName(QStringLiteral("Site"));
    station.setLatitude(50);
    station.setLongitude(1);
    f.LoadRecord(station, 1);
    const QList<QLineEdit*> boxes{f.txtLatDeg, f.txtLatMin, f.txtLatSec, f.txtLatNS,
                                  f.txtLonDeg, f.txtLonMin, f.txtLonSec, f.txtLonEW};
    for (int i = 0; i < boxes.size(); ++i)
        boxes[i]->setText(position[i]);
    QCOMPARE(f.txtNGR->text(), reference);
    QVERIFY(f.FormToStation(station));
    f.LoadRecord(station, 1);
    QCOMPARE(f.txtNGR->text(), reference);
    cBCStation back;
    back.StringToStation(station.StationToString(false), station.StationToString(true).split(u','));
    QCOMPARE(back.Longitude(), mConvert::LeadingNumber(mConvert::GeneralNumber(station.Longitude())));
    f.LoadRecord(back, 1);
    QCOMPARE(f.txtNGR->text(), reference);
    QCOMPARE(mEditorGrid::PositionToReference(back.Latitude(), back.Longitude()), reference);
}

void TestGridReference::referenceIsReadWhole_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<double>("latitude"); // of the square's south-west corner
    QTest::addColumn<double>("longitude");
    QTest::addColumn<double>("within"); // degrees
    // A grid's figures name a cell to 100 m, or 1 km with four figures: the
    // corners 168 m west and 40 m south of Big Ben (TQ 30268 79640, 51.50073 N
    // 0.12462 W), and 268 m west and 640 m south of it.
    QTest::newRow("GB") << "TQ 301 796" << true << 51.50037 << -0.12704 << 0.0002;
    QTest::newRow("GB without blanks, lower case") << "tq301796" << true << 51.50037 << -0.12704 << 0.0002;
    QTest::newRow("GB, four figures") << "TQ3079" << true << 51.49497 << -0.12872 << 0.0002;
    QTest::newRow("Channel Islands, by St Peter Port") << "CI 602 501" << true << 49.456 << -2.536 << 0.02;
    QTest::newRow("Irish, in Dublin") << "IO 159 347" << true << 53.35 << -6.26 << 0.02;
    // Zone M (15 W - 0), band K (45 - 60 N), degrees Q and G: 1 W, 51 N;
    // then the minutes of longitude and of latitude.
    QTest::newRow("GEOREF") << "MKQG 52 30" << true << 51.5 << -1 + 52.0 / 60 << 1e-9;
    QTest::newRow("GEOREF, tenths of a minute")
        << "MKQG525305" << true << 51 + 30.5 / 60 << -1 + 52.5 / 60 << 1e-9;
    QTest::newRow("GEOREF, decimal minutes")
        << "MKQG 52.5 30.25" << true << 51 + 30.25 / 60 << -1 + 52.5 / 60 << 1e-9;
    QTest::newRow("GEOREF, a whole degree") << "MKQG" << true << 51.0 << -1.0 << 1e-9;
    // Nothing left over, nothing passed over.
    QTest::newRow("odd count of figures") << "SU01036" << false << 0.0 << 0.0 << 0.0;
    QTest::newRow("figures alone") << "12345" << false << 0.0 << 0.0 << 0.0;
    QTest::newRow("a word") << "hello" << false << 0.0 << 0.0 << 0.0;
    QTest::newRow("X is no band of latitude, XX no GB square") << "XX12" << false << 0.0 << 0.0 << 0.0;
    QTest::newRow("text after a reference") << "TQ 301 796 here" << false << 0.0 << 0.0 << 0.0;
    QTest::newRow("a letter after the figures") << "TQ301796x" << false << 0.0 << 0.0 << 0.0;
    QTest::newRow("halves of two lengths") << "TQ 301 7960" << false << 0.0 << 0.0 << 0.0;
    QTest::newRow("halves of two lengths, an even count") << "TQ 30 7960" << false << 0.0 << 0.0 << 0.0;
    QTest::newRow("three runs of figures") << "TQ 301 796 1" << false << 0.0 << 0.0 << 0.0;
    QTest::newRow("E is no square of the Irish Grid") << "IE 159 347" << false << 0.0 << 0.0 << 0.0;
    QTest::newRow("O is no GEOREF band") << "MOQG 52 30" << false << 0.0 << 0.0 << 0.0;
    QTest::newRow("R is no GEOREF degree") << "MKRG 52 30" << false << 0.0 << 0.0 << 0.0;
    QTest::newRow("60 minutes") << "MKQG 60 30" << false << 0.0 << 0.0 << 0.0;
    QTest::newRow("a GEOREF minute of one figure") << "MKQG 5 3" << false << 0.0 << 0.0 << 0.0;
    QTest::newRow("what the box shows for no position") << "Error" << false << 0.0 << 0.0 << 0.0;
}

// The whole text reads as a GB, Irish or GEOREF reference, or it is none.
void TestGridReference::referenceIsReadWhole() {
    QFETCH(QString, text);
    QFETCH(bool, read);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(double, within);
    const auto position = mEditorGrid::ReferenceToPosition(text);
    QCOMPARE(position.has_value(), read);
    if (!read) return;
    QVERIFY2(std::fabs(position->Latitude - latitude) <= within,
             qPrintable(QString::number(position->Latitude)));
    QVERIFY2(std::fabs(position->Longitude - longitude) <= within,
             qPrintable(QString::number(position->Longitude)));
}

void TestGridReference::enteredTextIsReadWhole_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("taken");
    QTest::newRow("GB") << "TQ 301 796" << true;
    QTest::newRow("Irish") << "IO 159 347" << true;
    QTest::newRow("GEOREF") << "MKQG 52 30" << true;
    QTest::newRow("odd count of figures") << "SU01036" << false;
    QTest::newRow("halves of two lengths") << "TQ 30 7960" << false;
    QTest::newRow("figures alone") << "12345" << false;
    QTest::newRow("a word") << "hello" << false;
    QTest::newRow("text after a reference") << "TQ 301 796 here" << false;
}

// A reference entered on the grid box moves the record to its position,
// which OK writes. Any other text is refused with a message that names
// it: the position stays, the grid box shows the position's reference, and
// OK writes nothing.
void TestGridReference::enteredTextIsReadWhole() {
    QFETCH(QString, answer);
    QFETCH(bool, taken);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    station->setLastModifiedBy(QStringLiteral("HOST\\before"));
    const QString before = station->StationToString(false);
    e.Open(0);
    cRecordForm& f = e.form();
    const QString reference = mEditorGrid::PositionToReference(51.5, -1.25);
    QCOMPARE(f.txtNGR->text(), reference);
    e.ui.Inputs << answer;
    e.window.txtNGR_DblClick();
    const QStringList shown{f.txtLatDeg->text(), f.txtLatMin->text(), f.txtLatSec->text(),
                            f.txtLatNS->text(),  f.txtLonDeg->text(), f.txtLonMin->text(),
                            f.txtLonSec->text(), f.txtLonEW->text()};
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    if (!taken) {
        QCOMPARE(e.ui.Messages.size(), 1);
        QVERIFY2(e.ui.Messages[0].contains(u'"' + answer + u'"'), qPrintable(e.ui.Messages[0]));
        QCOMPARE(shown, (QStringList{"51", "30", "00", "N", "001", "15", "00", "W"}));
        QCOMPARE(f.txtNGR->text(), reference);
        QVERIFY(!e.window.isVisible());
        QCOMPARE(station->StationToString(false), before);
        return;
    }
    const auto position = mEditorGrid::ReferenceToPosition(answer);
    QVERIFY(position);
    QVERIFY2(e.ui.Messages.isEmpty(), qPrintable(e.ui.Messages.join(u'\n')));
    QVERIFY(!e.window.isVisible());
    QCOMPARE(station->Latitude(), position->Latitude);
    QCOMPARE(station->Longitude(), position->Longitude);
}

QTEST_MAIN(TestGridReference)
#include "tst_gridreference.moc"
