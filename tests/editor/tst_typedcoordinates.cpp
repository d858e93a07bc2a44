#include "model/mCountries.h"
#include "model/mGlobals.h"

#include "EditorFixture.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <utility>
#include <vector>

// A part typed into a coordinate's box joins the parts the boxes show: the
// seconds a box rounds up into the next minute do not carry into the part
// typed, the hemisphere is the letter the user sees (also through a value
// of 0), and a part that takes the coordinate past 90 or 180 degrees is
// refused with a word.

using Typing = std::vector<std::pair<QString, QString>>;
Q_DECLARE_METATYPE(Typing)

namespace {

QLineEdit* Box(cRecordForm& f, const QString& name) {
    for (const cRecordForm::ControlRow& row : f.Rows())
        if (row.Name == name) return qobject_cast<QLineEdit*>(row.Control);
    return nullptr;
}

const double kSecond = 1.0 / 3600;

// Types a part, or picks a hemisphere letter as the user does: the box's
// picker takes the focus, the arrow keys reach the letter, Tab takes it.
void Give(EditorFixture& e, QLineEdit* box, const QString& text) {
    cRecordForm& f = e.form();
    QComboBox* picker = box == f.txtLatNS ? f.cmbLatNS : box == f.txtLonEW ? f.cmbLonEW : nullptr;
    if (!picker) {
        e.Retype(box, text);
        return;
    }
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(picker));
    const int item = picker->findText(text);
    QVERIFY(item >= 0);
    for (int i = 0; i < picker->count() && picker->currentIndex() != item; ++i)
        e.Key(picker->currentIndex() < item ? Qt::Key_Down : Qt::Key_Up);
    e.Key(Qt::Key_Tab);
}

} // namespace

class TestTypedCoordinates : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
        g_CurrentUser = QStringLiteral("HOST\\editor");
        g_PowerUnitIndex = 0;
    }

    void partJoinsThePartsShown_data();
    void partJoinsThePartsShown();
    void hemisphereChosenIsWritten_data();
    void hemisphereChosenIsWritten();
};

void TestTypedCoordinates::partJoinsThePartsShown_data() {
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<Typing>("typing");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<double>("expectedLatitude");
    QTest::addColumn<double>("expectedLongitude");
    const double lat = Dms(51, 29, 59.7);
    const double lon = -Dms(1, 15, 20);
    QTest::newRow("seconds beside seconds rounded up")
        << lat << lon << Typing{{"txtLatSec", "10"}} << false << Dms(51, 30, 10) << lon;
    QTest::newRow("minutes beside seconds rounded up")
        << lat << lon << Typing{{"txtLatMin", "31"}} << false << Dms(51, 31, 0) << lon;
    QTest::newRow("every part typed")
        << lat << lon << Typing{{"txtLatDeg", "51"}, {"txtLatMin", "30"}, {"txtLatSec", "20"}} << false
        << Dms(51, 30, 20) << lon;
    QTest::newRow("longitude seconds beside seconds rounded up")
        << Dms(51, 30, 0) << -Dms(1, 14, 59.5) << Typing{{"txtLonSec", "10"}} << false << Dms(51, 30, 0)
        << -Dms(1, 15, 10);
    // Typed down to 0 and on: the letter the boxes showed stays.
    const double north = Dms(51, 19, 5);
    const double east = Dms(0, 18, 25);
    QTest::newRow("longitude through 0 keeps E")
        << north << east << Typing{{"txtLonMin", "0"}, {"txtLonSec", "0"}, {"txtLonSec", "30"}} << false
        << north << Dms(0, 0, 30);
    QTest::newRow("longitude through 0 keeps W")
        << north << -east << Typing{{"txtLonMin", "0"}, {"txtLonSec", "0"}, {"txtLonSec", "30"}} << false
        << north << -Dms(0, 0, 30);
    QTest::newRow("both through 0 keep N and E")
        << north << east
        << Typing{{"txtLatDeg", "0"}, {"txtLatMin", "0"}, {"txtLatSec", "0"},  {"txtLonDeg", "0"},
                  {"txtLonMin", "0"}, {"txtLonSec", "0"}, {"txtLatDeg", "10"}, {"txtLonDeg", "5"}}
        << false << 10.0 << 5.0;
    // At the range's edge: a part that stays in range joins the parts shown
    // (180 00 00, 90 00 00); one that leaves it is refused.
    const double edgeLon = Dms(179, 59, 59.7);
    const double edgeLat = Dms(89, 59, 59.7);
    QTest::newRow("180 E, degrees in range")
        << north << edgeLon << Typing{{"txtLonDeg", "179"}} << false << north << Dms(179, 0, 0);
    QTest::newRow("180 E, seconds past the range")
        << north << edgeLon << Typing{{"txtLonSec", "30"}} << true << north << edgeLon;
    QTest::newRow("90 N, degrees in range")
        << edgeLat << lon << Typing{{"txtLatDeg", "89"}} << false << Dms(89, 0, 0) << lon;
    QTest::newRow("90 N, minutes past the range")
        << edgeLat << lon << Typing{{"txtLatMin", "10"}} << true << edgeLat << lon;
}

// After OK the record holds the coordinate the boxes showed with the parts
// typed (within a second), or OK is refused with a word and the record
// keeps its position.
void TestTypedCoordinates::partJoinsThePartsShown() {
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(Typing, typing);
    QFETCH(bool, refused);
    QFETCH(double, expectedLatitude);
    QFETCH(double, expectedLongitude);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    station->setLatitude(latitude);
    station->setLongitude(longitude);
    e.Open(0);
    cRecordForm& f = e.form();
    for (const auto& [name, text] : typing)
        e.Retype(Box(f, name), text);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    if (refused) {
        QVERIFY(e.window.isVisible());
        QVERIFY(!e.ui.Messages.isEmpty());
        QVERIFY2(e.ui.Messages.last().contains(QStringLiteral("goes no further than")),
                 qPrintable(e.ui.Messages.last()));
        QCOMPARE(station->Latitude(), latitude);
        QCOMPARE(station->Longitude(), longitude);
        return;
    }
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QVERIFY2(std::fabs(station->Latitude() - expectedLatitude) < kSecond,
             qPrintable(QString::number(station->Latitude(), 'f', 8)));
    QVERIFY2(std::fabs(station->Longitude() - expectedLongitude) < kSecond,
             qPrintable(QString::number(station->Longitude(), 'f', 8)));
}

void TestTypedCoordinates::hemisphereChosenIsWritten_data() {
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<Typing>("typing");
    QTest::addColumn<double>("expectedLatitude");
    QTest::addColumn<double>("expectedLongitude");
    QTest::addColumn<QString>("letters"); // N/S and E/W before OK and on reopening
    QTest::addColumn<QString>("said");    // OK's refusal; empty: OK writes
    const double north = Dms(51, 19, 5);
    const double west = -Dms(1, 15, 20);
    QTest::newRow("S on a latitude typed down to 0")
        << north << west
        << Typing{{"txtLatDeg", "0"}, {"txtLatMin", "0"}, {"txtLatSec", "0"}, {"txtLatNS", "S"}} << -0.0
        << west << "S W"
        << "";
    QTest::newRow("W on 180 E") << north << 180.0 << Typing{{"txtLonEW", "W"}} << north << -180.0 << "N W"
                                << "";
    QTest::newRow("S on 90 N") << 90.0 << west << Typing{{"txtLatNS", "S"}} << -90.0 << west << "S W"
                               << "";
    // A record without a position: the seconds box left empty gives no
    // latitude (not one of 0 seconds), and OK asks for it.
    QTest::newRow("N beside an empty seconds box")
        << double(UnsetValue) << double(UnsetValue)
        << Typing{{"txtLatDeg", "51"}, {"txtLatMin", "30"}, {"txtLatNS", "N"}, {"txtLonDeg", "1"},
                  {"txtLonMin", "15"}, {"txtLonSec", "20"}, {"txtLonEW", "W"}}
        << double(UnsetValue) << double(UnsetValue) << "N W"
        << "Position: a position needs every box. Fill Latitude seconds,";
}

// A hemisphere chosen turns the coordinate the boxes hold, also one of 0
// (kept in the sign of its zero) and one at 90 or 180 degrees: the box
// shows the letter chosen, OK writes it, and the record reopens with it.
// Beside an empty part it gives no coordinate.
void TestTypedCoordinates::hemisphereChosenIsWritten() {
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(Typing, typing);
    QFETCH(double, expectedLatitude);
    QFETCH(double, expectedLongitude);
    QFETCH(QString, letters);
    QFETCH(QString, said);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    station->setLatitude(latitude);
    station->setLongitude(longitude);
    e.Open(0);
    cRecordForm& f = e.form();
    for (const auto& [name, text] : typing) {
        Give(e, Box(f, name), text);
        if (QTest::currentTestFailed()) return;
    }
    QCOMPARE(f.txtLatNS->text() + u' ' + f.txtLonEW->text(), letters);
    // A choice that OK writes is refused nowhere before it.
    for (QLineEdit* box : {f.txtLatDeg, f.txtLatMin, f.txtLatSec, f.txtLatNS, f.txtLonDeg, f.txtLonMin,
                           f.txtLonSec, f.txtLonEW})
        QVERIFY2(!said.isEmpty() || box->palette().color(QPalette::Base) != QColor(255, 0, 0),
                 qPrintable(box->objectName() + QStringLiteral(": ") + box->toolTip()));
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    if (!said.isEmpty()) {
        QVERIFY(e.window.isVisible());
        QVERIFY(!e.ui.Messages.isEmpty());
        QVERIFY2(e.ui.Messages.last().contains(said), qPrintable(e.ui.Messages.last()));
    } else {
        QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    }
    QVERIFY2(std::fabs(station->Latitude() - expectedLatitude) < 1e-9,
             qPrintable(QString::number(station->Latitude(), 'f', 10)));
    QVERIFY2(std::fabs(station->Longitude() - expectedLongitude) < 1e-9,
             qPrintable(QString::number(station->Longitude(), 'f', 10)));
    QCOMPARE(std::signbit(station->Latitude()), std::signbit(expectedLatitude));
    if (said.isEmpty()) {
        e.Open(0);
        QCOMPARE(f.txtLatNS->text() + u' ' + f.txtLonEW->text(), letters);
    }
}

QTEST_MAIN(TestTypedCoordinates)
#include "tst_typedcoordinates.moc"
