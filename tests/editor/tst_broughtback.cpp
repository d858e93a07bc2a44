#include "model/mGlobals.h"

#include "EditorFixture.h"
#include "TestSupport.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

#include <cmath>
#include <functional>

// A number box brought back to the text it showed holds no edit, whatever
// keys brought it there: the record keeps its value in full, and a copy
// carries nothing of it onto another record.

using Setup = std::function<void(cBCStation&)>;
using Value = std::function<double(const cBCStation&)>;
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Value)

namespace {

const QString kBefore = QStringLiteral("HOST\\before");

QLineEdit* BoxNamed(cRecordForm& f, const QString& name) {
    const QStringList parts = name.split(u' ');
    const int index = parts.size() > 1 ? parts[1].toInt() : -1;
    for (const cRecordForm::ControlRow& row : f.Rows())
        if (row.Name == parts[0] && row.Index == index) return qobject_cast<QLineEdit*>(row.Control);
    return nullptr;
}

void Enter(EditorFixture& e, QLineEdit* box) {
    if (box->objectName().startsWith(QLatin1String("txtEffHgt"))) e.form().TabStrip->setCurrentIndex(1);
    e.Focus(box);
    box->deselect();
    box->end(false);
}

// The ways back to the text a box showed.
void BringBack(EditorFixture& e, QLineEdit* box, const QString& way) {
    const QString shown = box->text();
    // Ctrl+Z, after the box was left and the focus came back, until it
    // shows what it showed.
    const auto undoAfterLeaving = [&] {
        e.Key(Qt::Key_Tab);
        Enter(e, box);
        for (int i = 0; i < 5 && box->text() != shown; ++i)
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    };
    Enter(e, box);
    if (way == QLatin1String("key and Backspace")) {
        QTest::keyClick(box, Qt::Key_7);
        QTest::keyClick(box, Qt::Key_Backspace);
    } else if (way == QLatin1String("key and Ctrl+Z")) {
        QTest::keyClick(box, Qt::Key_7);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    } else if (way.endsWith(QLatin1String("undo after leaving"))) {
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("21"));
        undoAfterLeaving();
        if (way.startsWith(QLatin1String("redo"))) {
            QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
            undoAfterLeaving();
        }
    } else {
        // The text shown typed anew over it.
        box->selectAll();
        QTest::keyClicks(box, shown);
    }
    QCOMPARE(box->text(), shown);
    e.Key(Qt::Key_Tab);
}

} // namespace

class TestBroughtBack : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        g_CurrentUser = QStringLiteral("HOST\\editor");
        g_PowerUnitIndex = 0;
    }
    void boxBroughtBackKeepsTheValue_data();
    void boxBroughtBackKeepsTheValue();
    void halfSecondJoinsTypedParts_data();
    void halfSecondJoinsTypedParts();
    void refusalStays_data();
    void refusalStays();
    void ownValueOutsideTheRange_data();
    void ownValueOutsideTheRange();
    void valueTypedOverTheRecordsOwnOutsideItsBand();
    void heightOutsideTheRangeStaysTyped_data();
    void heightOutsideTheRangeStaysTyped();
    void coordinateBeyondItsRangePasted_data();
    void coordinateBeyondItsRangePasted();
    void sameValueInAnotherTextIsNoChange();
    void oneUndoGoesBackPastTheRewrite_data();
    void oneUndoGoesBackPastTheRewrite();
};

void TestBroughtBack::boxBroughtBackKeepsTheValue_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<Setup>("source"); // finer than its box shows
    QTest::addColumn<Setup>("target"); // another value there
    QTest::addColumn<Value>("value");
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("copy"); // Ctrl+J from Remarks, Ctrl+L on the next record
    const auto mixed = [](double h, double v, double total) {
        return [h, v, total](cBCStation& s) {
            s.setPolarisation(bcpMixed);
            s.setERPH(h);
            s.setERPV(v);
            s.setTotalERP(total);
        };
    };
    struct Row {
        const char* name;
        const char* box;
        Setup source, target;
        Value value;
    };
    const std::vector<Row> rows{
        {"frequency 98.1234", "txtFrequency", [](cBCStation& s) { s.setFrequency(98.1234); },
         [](cBCStation& s) { s.setFrequency(100); }, [](const cBCStation& s) { return s.Frequency(); }},
        {"site altitude 120.4", "txtSiteAltitude", [](cBCStation& s) { s.setSiteAltitude(120.4); },
         [](cBCStation& s) { s.setSiteAltitude(219); }, [](const cBCStation& s) { return s.SiteAltitude(); }},
        {"antenna height 145.5", "txtAntennaHeight", [](cBCStation& s) { s.setAntennaHeight(145.5); },
         [](cBCStation& s) { s.setAntennaHeight(80); },
         [](const cBCStation& s) { return s.AntennaHeight(); }},
        {"H power 10.75", "txtERPH", mixed(10.75, 10.25, 13.5), mixed(6, 6, 9),
         [](const cBCStation& s) { return s.ERPH(); }},
        {"V power 10.25", "txtERPV", mixed(10.75, 10.25, 13.5), mixed(6, 6, 9),
         [](const cBCStation& s) { return s.ERPV(); }},
        {"latitude seconds of 51.123456", "txtLatSec", [](cBCStation& s) { s.setLatitude(51.123456); },
         [](cBCStation& s) { s.setLatitude(52); }, [](const cBCStation& s) { return s.Latitude(); }},
        // Typed 21 shows as 021: the box is rewritten, its undo kept.
        {"longitude degrees of -1.2512345", "txtLonDeg", [](cBCStation& s) { s.setLongitude(-1.2512345); },
         [](cBCStation& s) { s.setLongitude(3); }, [](const cBCStation& s) { return s.Longitude(); }},
        {"height 123.6 at 90", "txtEffHgt 9",
         [](cBCStation& s) {
             s.setEffHgt(9, 123.6);
             s.ComputeEffHgtMax();
         },
         [](cBCStation& s) {
             s.setEffHgt(9, 150);
             s.ComputeEffHgtMax();
         },
         [](const cBCStation& s) { return s.EffHgt(9); }},
    };
    for (const Row& row : rows)
        for (const char* way : {"key and Backspace", "key and Ctrl+Z", "undo after leaving",
                                "redo and undo after leaving", "typed as shown"})
            for (const bool copy : {false, true})
                QTest::addRow("%s, %s, %s", row.name, way, copy ? "copied" : "OK")
                    << QString::fromLatin1(row.box) << row.source << row.target << row.value
                    << QString::fromLatin1(way) << copy;
}

// A key typed and erased, a key undone, an edit undone after the box was
// left, or the text shown typed anew: the box shows what it showed, and
// neither OK nor a copy writes its rounding over the finer value.
void TestBroughtBack::boxBroughtBackKeepsTheValue() {
    QFETCH(QString, box);
    QFETCH(Setup, source);
    QFETCH(Setup, target);
    QFETCH(Value, value);
    QFETCH(QString, way);
    QFETCH(bool, copy);
    EditorFixture e;
    auto from = e.Add(1, QStringLiteral("Source"));
    source(*from);
    from->setLastModifiedBy(kBefore);
    auto to = e.Add(2, QStringLiteral("Target"));
    target(*to);
    to->setLastModifiedBy(kBefore);
    const double held = value(*from);
    const double other = value(*to);
    e.Open(0);
    cRecordForm& f = e.form();
    BringBack(e, BoxNamed(f, box), way);
    if (!copy) {
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
        QCOMPARE(value(*from), held);
        QCOMPARE(from->LastModifiedBy(), kBefore);
        return;
    }
    f.TabStrip->setCurrentIndex(0);
    e.Focus(f.txtComments);
    QTest::keyClicks(f.txtComments, QStringLiteral("x"));
    e.Key(Qt::Key_J, Qt::ControlModifier);
    QVERIFY2(!e.window.CopiedFields().contains(box.section(u' ', 0, 0)), qPrintable(e.window.CopiedFields()));
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    e.Open(1);
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    e.Focus(f.txtSiteName);
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(to->Comments(), QStringLiteral("x"));
    QCOMPARE(value(*to), other);
    QCOMPARE(value(*from), held);
}

void TestBroughtBack::halfSecondJoinsTypedParts_data() {
    QTest::addColumn<double>("latitude");
    QTest::addColumn<QStringList>("typed"); // box, text, box, text...
    QTest::addColumn<double>("written");
    const double south = -Dms(33, 27, 27.5); // shows 33 27 28 S
    QTest::newRow("minutes, then degrees")
        << south << QStringList{"txtLatMin", "41", "txtLatDeg", "34"} << -Dms(34, 41, 27.5);
    QTest::newRow("degrees, then minutes")
        << south << QStringList{"txtLatDeg", "34", "txtLatMin", "41"} << -Dms(34, 41, 27.5);
    QTest::newRow("minutes twice, then degrees")
        << south << QStringList{"txtLatMin", "40", "txtLatMin", "41", "txtLatDeg", "34"}
        << -Dms(34, 41, 27.5);
    QTest::newRow("the seconds typed")
        << south << QStringList{"txtLatMin", "41", "txtLatSec", "10"} << -Dms(33, 41, 10);
}

// The seconds a box shows rounded keep their fraction beside every part
// typed, whatever the order: the box shows the draft's seconds.
void TestBroughtBack::halfSecondJoinsTypedParts() {
    QFETCH(double, latitude);
    QFETCH(QStringList, typed);
    QFETCH(double, written);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    station->setLatitude(latitude);
    e.Open(0);
    cRecordForm& f = e.form();
    QCOMPARE(f.txtLatSec->text(), QStringLiteral("28"));
    for (qsizetype i = 0; i + 1 < typed.size(); i += 2)
        e.Retype(BoxNamed(f, typed[i]), typed[i + 1]);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QVERIFY2(std::fabs(station->Latitude() - written) < 1e-9,
             qPrintable(QString::number(station->Latitude(), 'g', 17)));
}

void TestBroughtBack::refusalStays_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("pasted"); // a one-field copy of a refused text
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("said");
    QTest::newRow("site altitude, a key undone") << "txtSiteAltitude"
                                                 << "txtSiteAltitude,,Text,12x"
                                                 << "7 undo"
                                                 << "Site altitude (m)";
    QTest::newRow("site altitude, a key and Backspace") << "txtSiteAltitude"
                                                        << "txtSiteAltitude,,Text,12x"
                                                        << "7 backspace"
                                                        << "Site altitude (m)";
    QTest::newRow("antenna height, a key undone") << "txtAntennaHeight"
                                                  << "txtAntennaHeight,,Text,0"
                                                  << "7 undo"
                                                  << "Antenna height (m)";
    QTest::newRow("frequency, a key undone") << "txtFrequency"
                                             << "txtFrequency,,Text,98.5x"
                                             << "7 undo"
                                             << "Frequency (MHz)";
    QTest::newRow("VRP loss, hidden and shown again") << "txtVRPMax"
                                                      << "txtVRPMax,,Text,1000"
                                                      << "hide"
                                                      << "VRP loss (dB)";
}

// A box that shows a refused text is refused at OK, naming the box, whatever
// keys came before; the record keeps its value.
void TestBroughtBack::refusalStays() {
    QFETCH(QString, box);
    QFETCH(QString, pasted);
    QFETCH(QString, keys);
    QFETCH(QString, said);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    station->setSiteAltitude(100);
    station->setVrpMax(8);
    station->setLastModifiedBy(kBefore);
    const QString before = station->StationToString(false);
    e.Open(0);
    cRecordForm& f = e.form();
    QLineEdit* target = BoxNamed(f, box);
    e.Focus(f.txtSiteName);
    f.PasteFields(pasted + QStringLiteral("\r\n"));
    const QString refused = target->text();
    if (keys == QLatin1String("hide")) {
        e.Retype(f.txtFrequency, QStringLiteral("200"));
        QVERIFY(!target->isEnabled());
        e.Focus(f.txtSiteName);
        e.Key(Qt::Key_J, Qt::ControlModifier);
        e.Retype(f.txtFrequency, QStringLiteral("98.5"));
    } else {
        Enter(e, target);
        QTest::keyClick(target, Qt::Key_7);
        if (keys.endsWith(QLatin1String("undo")))
            QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
        else
            QTest::keyClick(target, Qt::Key_Backspace);
        e.Key(Qt::Key_Tab);
    }
    QCOMPARE(target->text(), refused);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(e.window.isVisible());
    QVERIFY(!e.ui.Messages.isEmpty());
    QVERIFY2(e.ui.Messages.last().contains(said), qPrintable(e.ui.Messages.last()));
    QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    QCOMPARE(station->StationToString(false), before);
}

void TestBroughtBack::ownValueOutsideTheRange_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Value>("value");
    QTest::addColumn<double>("held");
    QTest::newRow("antenna height 999.4")
        << "txtAntennaHeight" << Setup([](cBCStation& s) { s.setAntennaHeight(999.4); })
        << Value([](const cBCStation& s) { return s.AntennaHeight(); }) << 999.4;
    QTest::newRow("site altitude 10000.4")
        << "txtSiteAltitude" << Setup([](cBCStation& s) { s.setSiteAltitude(10000.4); })
        << Value([](const cBCStation& s) { return s.SiteAltitude(); }) << 10000.4;
}

// A record's own value outside its box's range, which the box rounds into
// it, blocks nothing at OK and is kept in full: the text the box shows,
// typed anew, is no edit.
void TestBroughtBack::ownValueOutsideTheRange() {
    QFETCH(QString, box);
    QFETCH(Setup, setup);
    QFETCH(Value, value);
    QFETCH(double, held);
    for (const bool retyped : {false, true}) {
        EditorFixture e;
        auto station = e.Add(1, QStringLiteral("Hilltop"));
        setup(*station);
        e.Open(0);
        cRecordForm& f = e.form();
        e.Retype(f.txtSiteName, QStringLiteral("Valley"));
        QLineEdit* target = BoxNamed(f, box);
        if (retyped) e.Retype(target, target->text());
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
        QCOMPARE(value(*station), held);
        QCOMPARE(station->SiteName(), QStringLiteral("Valley"));
    }
}

// A record outside the FM band keeps aperture values of its own, which the
// box shows once the frequency comes into the band: a value typed there is
// an edit, also where it is the one the rule would give.
void TestBroughtBack::valueTypedOverTheRecordsOwnOutsideItsBand() {
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    station->setFrequency(225.648);
    station->setBandwidth(1536);
    station->setApertures(1);
    e.Open(0);
    cRecordForm& f = e.form();
    QCOMPARE(f.txtApertures->text(), QString());
    e.Retype(f.txtFrequency, QStringLiteral("87.500"));
    QCOMPARE(f.txtApertures->text(), QStringLiteral("1"));
    e.Retype(f.txtApertures, QStringLiteral("2"));
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QVERIFY(station->HasOwnApertures());
    QCOMPARE(station->Apertures().toDouble(), 2.0);
}

void TestBroughtBack::heightOutsideTheRangeStaysTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("above, rounding into the range") << "10000.4";
    QTest::newRow("below, rounding into the range") << "-450.4";
    QTest::newRow("above") << "10001";
}

// A height typed outside the range is refused as typed, also where the box
// would round it into the range; the record keeps its height.
void TestBroughtBack::heightOutsideTheRangeStaysTyped() {
    QFETCH(QString, typed);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    for (int k = 0; k < 36; ++k)
        station->setEffHgt(k, 50.4);
    station->ComputeEffHgtMax();
    e.Open(0);
    cRecordForm& f = e.form();
    f.TabStrip->setCurrentIndex(1);
    e.Retype(f.txtEffHgt[6], typed);
    QCOMPARE(f.txtEffHgt[6]->text(), typed);
    QTest::mouseClick(f.cmdSave, Qt::LeftButton);
    QVERIFY(!e.ui.Messages.isEmpty());
    QVERIFY2(e.ui.Messages.last().split(u'\n').contains(
                 QStringLiteral("Effective height at 60°: An effective height is between -450 and 10000 m")),
             qPrintable(e.ui.Messages.last()));
    QCOMPARE(station->EffHgt(6), 50.4);
}

void TestBroughtBack::coordinateBeyondItsRangePasted_data() {
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("mended"); // degrees typed 52 after the paste
    QTest::newRow("whole minutes") << Dms(51, 30, 0) << Dms(52, 30, 0);
    QTest::newRow("seconds shown as the next minute") << Dms(51, 30, 59.7) << Dms(52, 31, 0);
}

// A coordinate copied whole with a part beyond its range and pasted back
// stays in the boxes: the part is refused as typed, the parts that show the
// record's own are no edit, and the record keeps its coordinate.
void TestBroughtBack::coordinateBeyondItsRangePasted() {
    QFETCH(double, latitude);
    QFETCH(double, mended);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    station->setLatitude(latitude);
    e.Open(0);
    cRecordForm& f = e.form();
    const QStringList shown{f.txtLatMin->text(), f.txtLatSec->text()};
    Enter(e, f.txtLatDeg);
    QTest::keyClick(f.txtLatDeg, Qt::Key_7);
    e.Focus(f.txtSiteName);
    e.Key(Qt::Key_J, Qt::ControlModifier);
    QVERIFY(e.window.CopiedFields().contains(QStringLiteral("txtLatDeg,,Text,517")));
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(f.txtLatDeg->text(), QStringLiteral("517"));
    QCOMPARE((QStringList{f.txtLatMin->text(), f.txtLatSec->text()}), shown);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(e.window.isVisible());
    QVERIFY(!e.ui.Messages.isEmpty());
    QCOMPARE(e.ui.Messages.last(), QStringLiteral("These fields cannot be written to the record:\n\n"
                                                  "Latitude degrees: Enter a value between 0 and 89"));
    QCOMPARE(station->Latitude(), latitude);
    e.Retype(f.txtLatDeg, QStringLiteral("52"));
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QVERIFY2(std::fabs(station->Latitude() - mended) < 1e-9,
             qPrintable(QString::number(station->Latitude(), 'g', 17)));
}

// The record's value typed in another text ("120.0" over 120) changes
// nothing: the box shows the value as taken, and Ctrl+J from another
// control carries nothing of it onto a record that differs there.
void TestBroughtBack::sameValueInAnotherTextIsNoChange() {
    EditorFixture e;
    auto from = e.Add(1, QStringLiteral("Source"));
    from->setSiteAltitude(120);
    auto to = e.Add(2, QStringLiteral("Target"));
    to->setSiteAltitude(120.4);
    e.Open(0);
    cRecordForm& f = e.form();
    e.Retype(f.txtSiteAltitude, QStringLiteral("120.0"));
    QCOMPARE(f.txtSiteAltitude->text(), QStringLiteral("120"));
    e.Focus(f.txtComments);
    QTest::keyClicks(f.txtComments, QStringLiteral("x"));
    e.Key(Qt::Key_J, Qt::ControlModifier);
    QVERIFY2(!e.window.CopiedFields().contains(QStringLiteral("txtSiteAltitude")),
             qPrintable(e.window.CopiedFields()));
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    e.Open(1);
    e.Focus(f.txtSiteName);
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(to->Comments(), QStringLiteral("x"));
    QCOMPARE(to->SiteAltitude(), 120.4);
}


void TestBroughtBack::oneUndoGoesBackPastTheRewrite_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");  // after Tab
    QTest::addColumn<QString>("before"); // what the box showed before the edit
    QTest::newRow("frequency") << "txtFrequency"
                               << "98.1"
                               << "98.100"
                               << "98.500";
    QTest::newRow("H power") << "txtERPH"
                             << "5.00"
                             << "5.0"
                             << "3.0";
    QTest::newRow("total power") << "txtTotalERP"
                                 << "4.50"
                                 << "4.5"
                                 << "3.0";
    QTest::newRow("site altitude") << "txtSiteAltitude"
                                   << "120.0"
                                   << "120"
                                   << "";
}

// The form's rewrite of a text it took is no undo step of its own: one
// Ctrl+Z after leaving goes back to what the box showed before the edit.
void TestBroughtBack::oneUndoGoesBackPastTheRewrite() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, before);
    EditorFixture e;
    e.Add(1, QStringLiteral("Hilltop"));
    e.Open(0);
    QLineEdit* target = BoxNamed(e.form(), box);
    QCOMPARE(target->text(), before);
    e.Retype(target, typed);
    QCOMPARE(target->text(), shown);
    e.Focus(target);
    QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(target->text(), before);
}

QTEST_MAIN(TestBroughtBack)
#include "tst_broughtback.moc"
