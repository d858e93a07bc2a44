#include "editor/mEditorGrid.h"
#include "editor/mFieldSnapshot.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"

#include "EditorFixture.h"
#include "NumberTexts.h"
#include "TestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include <cmath>
#include <functional>
#include <vector>

// What the user types into a number box goes into the record as typed, in
// full: a text that is no number is refused where it stands and names its
// box, a value is compared in full with what the record holds, and a
// coordinate is one field, changed only in the part typed and copied whole.

using Check = std::function<void(const cBCStation&)>;
Q_DECLARE_METATYPE(Check)

namespace {

const QString kBefore = QStringLiteral("HOST\\before");

QLineEdit* Box(cRecordForm& f, const QString& name, int index = -1) {
    for (const cRecordForm::ControlRow& row : f.Rows())
        if (row.Name == name && row.Index == index) return qobject_cast<QLineEdit*>(row.Control);
    return nullptr;
}

// A box by name, "txtEffHgt 5" for an array member.
QLineEdit* BoxNamed(cRecordForm& f, const QString& name) {
    const QStringList parts = name.split(u' ');
    return Box(f, parts[0], parts.size() > 1 ? parts[1].toInt() : -1);
}

// Types into a box as the user does: the focus moves in by Tab, which
// selects the old text, and the keys replace it. The heights are on their
// own page.
void TypeInto(EditorFixture& e, QLineEdit* box, const QString& text) {
    if (box->objectName().startsWith(QLatin1String("txtEffHgt"))) e.form().TabStrip->setCurrentIndex(1);
    e.Focus(box);
    box->selectAll();
    if (text.isEmpty())
        e.Key(Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
}

std::shared_ptr<cBCStation> Record(EditorFixture& e, int index, const QString& site) {
    auto station = e.Add(index, site);
    station->setSiteAltitude(100);
    station->setLastModifiedBy(kBefore);
    return station;
}

void PressOK(EditorFixture& e) {
    QTest::mouseClick(e.form().cmdOK, Qt::LeftButton);
}

// The number boxes of the record form: the caption OK names, the largest
// value the box takes, and the value the record holds for what was typed
// there, in the box's own terms (a part of a coordinate, a power in dBkW).
// The record lies at 51 30 12 N, 1 15 20 W.
struct NumberBox {
    const char* name;
    const char* caption;
    double maximum;
    std::function<double(const cBCStation&)> held;
};

const std::vector<NumberBox>& NumberBoxes() {
    const auto aero = [](QVariant (cBCStation::*get)() const) {
        return [get](const cBCStation& s) { return (s.*get)().toDouble(); };
    };
    static const std::vector<NumberBox> boxes{
        {"txtFrequency", "Frequency (MHz)", 99999, &cBCStation::Frequency},
        {"txtBandwidth", "Bandwidth (kHz)", 99999, &cBCStation::Bandwidth},
        {"txtSiteAltitude", "Site altitude (m)", 10000, &cBCStation::SiteAltitude},
        {"txtAntennaHeight", "Antenna height (m)", 999, &cBCStation::AntennaHeight},
        {"txtLatDeg", "Latitude degrees", 89,
         [](const cBCStation& s) { return s.Latitude() - Dms(0, 30, 12); }},
        {"txtLatMin", "Latitude minutes", 59,
         [](const cBCStation& s) { return (s.Latitude() - Dms(51, 0, 12)) * 60; }},
        {"txtLatSec", "Latitude seconds", 59,
         [](const cBCStation& s) { return (s.Latitude() - Dms(51, 30, 0)) * 3600; }},
        {"txtLonDeg", "Longitude degrees", 179,
         [](const cBCStation& s) { return -s.Longitude() - Dms(0, 15, 20); }},
        {"txtLonMin", "Longitude minutes", 59,
         [](const cBCStation& s) { return (-s.Longitude() - Dms(1, 0, 20)) * 60; }},
        {"txtLonSec", "Longitude seconds", 59,
         [](const cBCStation& s) { return (-s.Longitude() - Dms(1, 15, 0)) * 3600; }},
        {"txtERPH", "H ERP (dBkW)", 40, &cBCStation::ERPH},
        {"txtERPV", "V ERP (dBkW)", 40, &cBCStation::ERPV},
        {"txtTotalERP", "Total ERP (dBkW)", 40, [](const cBCStation& s) { return s.Clone()->TotalERP(); }},
        {"txtEffHgt 9", "Effective height at 90°", 10000, [](const cBCStation& s) { return s.EffHgt(9); }},
        {"txtVRPMax", "VRP loss (dB)", 99, aero(&cBCStation::VrpMax)},
        {"txtApertures", "Apertures (#)", 99, aero(&cBCStation::Apertures)},
        {"txtA1Suppression", "A1 suppression (dB)", 99, aero(&cBCStation::A1Suppression)}};
    return boxes;
}

// Types into a box, leaves it with Tab and presses OK: the form closes, the
// record holds what `check` asks and is stamped.
void TypedIsWritten(EditorFixture& e, const cBCStation& station, const QString& box, const QString& typed,
                    const Check& check, bool enter = false) {
    TypeInto(e, BoxNamed(e.form(), box), typed);
    // Enter in the box presses OK at once.
    if (enter) {
        e.Key(Qt::Key_Return);
    } else {
        e.Key(Qt::Key_Tab);
        PressOK(e);
    }
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    check(station);
    QCOMPARE(station.LastModifiedBy(), g_CurrentUser);
}

} // namespace

class TestTypedValues : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
        g_CurrentUser = QStringLiteral("HOST\\editor");
    }
    void init() { g_PowerUnitIndex = 0; }

    void textThatIsNoNumberIsRefused_data();
    void textThatIsNoNumberIsRefused();
    void aeronauticalValueBeyondItsRangeIsRefused_data();
    void aeronauticalValueBeyondItsRangeIsRefused();
    void refusalStaysWhileItsBoxIsHidden();
    void hemisphereGivenAsText_data();
    void hemisphereGivenAsText();
    void valueIsWrittenAsTyped_data();
    void valueIsWrittenAsTyped();
    void typedValueIsComparedInFull_data();
    void typedValueIsComparedInFull();
    void heightsTypedAreTheUsers_data();
    void heightsTypedAreTheUsers();
    void partTypedKeepsTheOtherParts_data();
    void partTypedKeepsTheOtherParts();
    void coordinateIsCopiedWhole_data();
    void coordinateIsCopiedWhole();
    void refusedPartIsCopiedRefused();
    void refusedHeightIsCopiedRefused();
    void gridReferenceCarriesThePosition_data();
    void gridReferenceCarriesThePosition();
    void partOfACoordinatePastedAlone();
    void changeTakenBackCarriesNothing_data();
    void changeTakenBackCarriesNothing();
    void keyUndoneLeavesTheValue_data();
    void keyUndoneLeavesTheValue();
    void undoneAfterTheBoxWasLeft_data();
    void undoneAfterTheBoxWasLeft();
    void roundedPastTheRangeIsSaved_data();
    void roundedPastTheRangeIsSaved();
    void ownValueBeyondItsRangeIsRefused_data();
    void ownValueBeyondItsRangeIsRefused();
    void heightPassedThroughIsNoEdit();
    void focusedHeightCopiedWithNothingTyped();
    void gridShowsNoReferenceForHalfAPosition();
    void everyNumberBoxReadsATextAlike_data();
    void everyNumberBoxReadsATextAlike();
};

void TestTypedValues::textThatIsNoNumberIsRefused_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("caption");
    const std::pair<const char*, const char*> boxes[] = {
        {"txtLatDeg", "Latitude degrees"},           {"txtLatMin", "Latitude minutes"},
        {"txtLatSec", "Latitude seconds"},           {"txtLonDeg", "Longitude degrees"},
        {"txtLonMin", "Longitude minutes"},          {"txtLonSec", "Longitude seconds"},
        {"txtFrequency", "Frequency (MHz)"},         {"txtBandwidth", "Bandwidth (kHz)"},
        {"txtSiteAltitude", "Site altitude (m)"},    {"txtAntennaHeight", "Antenna height (m)"},
        {"txtApertures", "Apertures (#)"},           {"txtVRPMax", "VRP loss (dB)"},
        {"txtA1Suppression", "A1 suppression (dB)"}, {"txtEffHgt 9", "Effective height at 90°"}};
    for (const auto& [box, caption] : boxes)
        for (const char* typed : {"x", "-", "."})
            QTest::addRow("%s %s", typed, box) << QString::fromLatin1(box) << QString::fromUtf8(caption);
}

// "x", "-" or "." typed and left with Tab stays in its box as typed; OK is
// refused with a line that names the box, and the record keeps its values.
void TestTypedValues::textThatIsNoNumberIsRefused() {
    QFETCH(QString, box);
    QFETCH(QString, caption);
    const QString typed = QString::fromLatin1(QTest::currentDataTag()).section(u' ', 0, 0);
    EditorFixture e;
    auto station = Record(e, 1, QStringLiteral("Hilltop"));
    station->setLatitude(Dms(51, 30, 12));
    station->setLongitude(-Dms(1, 15, 20));
    station->setEffHgt(9, 150);
    station->ComputeEffHgtMax();
    const std::unique_ptr<cBCStation> before = station->Clone();
    e.Open(0);
    cRecordForm& f = e.form();
    QLineEdit* edit = BoxNamed(f, box);
    TypeInto(e, edit, typed);
    e.Key(Qt::Key_Tab);
    QCOMPARE(edit->text(), typed);
    PressOK(e);
    QVERIFY(e.window.isVisible());
    QVERIFY(!e.ui.Messages.isEmpty());
    QVERIFY2(e.ui.Messages.last().contains(u'\n' + caption + QStringLiteral(": ")),
             qPrintable(e.ui.Messages.last()));
    QCOMPARE(edit->text(), typed);
    QCOMPARE(station->LastModifiedBy(), kBefore);
    QCOMPARE(station->Latitude(), before->Latitude());
    QCOMPARE(station->Longitude(), before->Longitude());
    QCOMPARE(station->Frequency(), before->Frequency());
    QCOMPARE(station->EffHgt(9), 150.0);
}

void TestTypedValues::aeronauticalValueBeyondItsRangeIsRefused_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("said");
    const QString loss = QStringLiteral(": Enter a number above 0, up to 99 dB");
    const QString apertures = QStringLiteral("Apertures (#): Enter a whole number from 1 to 99");
    QTest::newRow("VRP loss 1000") << "txtVRPMax"
                                   << "1000"
                                   << "VRP loss (dB)" + loss;
    QTest::newRow("VRP loss 99.5") << "txtVRPMax"
                                   << "99.5"
                                   << "VRP loss (dB)" + loss;
    QTest::newRow("A1 suppression 99999999") << "txtA1Suppression"
                                             << "99999999"
                                             << "A1 suppression (dB)" + loss;
    QTest::newRow("1000000 apertures") << "txtApertures"
                                       << "1000000" << apertures;
    QTest::newRow("2.5 apertures") << "txtApertures"
                                   << "2.5" << apertures;
}

// An aeronautical value a user cannot mean, or the files cannot hold, stays
// in its box as typed; OK names the box, and the record keeps its value.
void TestTypedValues::aeronauticalValueBeyondItsRangeIsRefused() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, said);
    EditorFixture e;
    auto station = Record(e, 1, QStringLiteral("Hilltop"));
    const QString before = station->StationToString(false);
    e.Open(0);
    QLineEdit* edit = BoxNamed(e.form(), box);
    TypeInto(e, edit, typed);
    e.Key(Qt::Key_Tab);
    PressOK(e);
    QVERIFY(e.window.isVisible());
    QVERIFY(!e.ui.Messages.isEmpty());
    QVERIFY2(e.ui.Messages.last().split(u'\n').contains(said), qPrintable(e.ui.Messages.last()));
    QCOMPARE(edit->text(), typed);
    QCOMPARE(station->StationToString(false), before);
}

// A value refused in an aeronautical box stays refused while a frequency
// out of the FM band hides the box, and when it shows again: OK names the
// box, and the record keeps its value.
void TestTypedValues::refusalStaysWhileItsBoxIsHidden() {
    EditorFixture e;
    auto station = Record(e, 1, QStringLiteral("Hilltop"));
    station->setVrpMax(8.0);
    const QString before = station->StationToString(false);
    e.Open(0);
    cRecordForm& f = e.form();
    TypeInto(e, f.txtVRPMax, QStringLiteral("1000"));
    e.Key(Qt::Key_Tab);
    TypeInto(e, f.txtFrequency, QStringLiteral("200"));
    e.Key(Qt::Key_Tab);
    QVERIFY(!f.IsShown(f.txtVRPMax));
    e.Focus(f.txtSiteName);
    e.Key(Qt::Key_J, Qt::ControlModifier);
    TypeInto(e, f.txtFrequency, QStringLiteral("98.5"));
    e.Key(Qt::Key_Tab);
    QVERIFY(f.IsShown(f.txtVRPMax));
    QCOMPARE(f.txtVRPMax->text(), QStringLiteral("1000"));
    PressOK(e);
    QVERIFY(e.window.isVisible());
    QVERIFY(!e.ui.Messages.isEmpty());
    QVERIFY2(e.ui.Messages.last().contains(QStringLiteral("\nVRP loss (dB): ")),
             qPrintable(e.ui.Messages.last()));
    QCOMPARE(station->StationToString(false), before);
    QCOMPARE(station->VrpMax().toDouble(), 8.0);
}

void TestTypedValues::hemisphereGivenAsText_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("said"); // the refusal's line; empty: OK writes
    QTest::addColumn<Check>("check");
    const Check kept = [](const cBCStation& s) {
        QVERIFY(std::fabs(s.Latitude() + Dms(33, 26, 0)) < 1e-9);
        QVERIFY(std::fabs(s.Longitude() + Dms(1, 15, 20)) < 1e-9);
        QCOMPARE(s.LastModifiedBy(), kBefore);
    };
    QTest::newRow("X in N/S") << "txtLatNS"
                              << "X"
                              << "Latitude N/S: Choose N or S" << kept;
    QTest::newRow("X in E/W") << "txtLonEW"
                              << "X"
                              << "Longitude E/W: Choose E or W" << kept;
    // A letter with blanks around it is the letter, for OK and for the write alike.
    QTest::newRow("S with blanks in N/S") << "txtLatNS"
                                          << " S "
                                          << "" << kept;
    QTest::newRow("W with a blank in E/W") << "txtLonEW"
                                           << " W"
                                           << "" << kept;
    QTest::newRow("N with blanks in N/S")
        << "txtLatNS"
        << " N "
        << "" << Check([](const cBCStation& s) { QVERIFY(std::fabs(s.Latitude() - Dms(33, 26, 0)) < 1e-9); });
}

// A hemisphere box given a text as a paste or a drop gives it: OK reads the
// letter as the position's write reads it, and refuses any other text.
void TestTypedValues::hemisphereGivenAsText() {
    QFETCH(QString, box);
    QFETCH(QString, given);
    QFETCH(QString, said);
    QFETCH(Check, check);
    EditorFixture e;
    auto station = Record(e, 1, QStringLiteral("Hilltop"));
    station->setLatitude(-Dms(33, 26, 0));
    station->setLongitude(-Dms(1, 15, 20));
    e.Open(0);
    QLineEdit* edit = BoxNamed(e.form(), box);
    edit->selectAll();
    edit->insert(given);
    PressOK(e);
    QCOMPARE(e.window.isVisible(), !said.isEmpty());
    if (!said.isEmpty()) {
        QVERIFY2(e.ui.Messages.last().split(u'\n').contains(said), qPrintable(e.ui.Messages.last()));
        QCOMPARE(edit->text(), given);
    }
    check(*station);
}

void TestTypedValues::valueIsWrittenAsTyped_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Check>("check");
    QTest::newRow("frequency") << "txtFrequency"
                               << "98.1234"
                               << Check([](const cBCStation& s) { QCOMPARE(s.Frequency(), 98.1234); });
    QTest::newRow("bandwidth") << "txtBandwidth"
                               << "250.75"
                               << Check([](const cBCStation& s) { QCOMPARE(s.Bandwidth(), 250.75); });
    QTest::newRow("site altitude") << "txtSiteAltitude"
                                   << "120.45"
                                   << Check([](const cBCStation& s) { QCOMPARE(s.SiteAltitude(), 120.45); });
    QTest::newRow("antenna height") << "txtAntennaHeight"
                                    << "50.25"
                                    << Check([](const cBCStation& s) { QCOMPARE(s.AntennaHeight(), 50.25); });
    QTest::newRow("VRP loss") << "txtVRPMax"
                              << "3.25"
                              << Check([](const cBCStation& s) { QCOMPARE(s.VrpMax().toDouble(), 3.25); });
    QTest::newRow("A1 suppression") << "txtA1Suppression"
                                    << "81.55" << Check([](const cBCStation& s) {
                                           QCOMPARE(s.A1Suppression().toDouble(), 81.55);
                                       });
    QTest::newRow("apertures at the top of their range")
        << "txtApertures"
        << "99" << Check([](const cBCStation& s) { QCOMPARE(s.Apertures().toDouble(), 99.0); });
    QTest::newRow("height") << "txtEffHgt 9"
                            << "123.45" << Check([](const cBCStation& s) { QCOMPARE(s.EffHgt(9), 123.45); });
    // The position's boxes take whole numbers; leading zeros are digits the boxes do not show.
    QTest::newRow("latitude degrees")
        << "txtLatDeg"
        << "052"
        << Check([](const cBCStation& s) { QVERIFY(std::fabs(s.Latitude() - Dms(52, 30, 12)) < 1e-9); });
    QTest::newRow("longitude seconds")
        << "txtLonSec"
        << "0045"
        << Check([](const cBCStation& s) { QVERIFY(std::fabs(s.Longitude() + Dms(1, 15, 45)) < 1e-9); });
}

// A value with more digits than its box shows is written as typed.
void TestTypedValues::valueIsWrittenAsTyped() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(Check, check);
    EditorFixture e;
    auto station = Record(e, 1, QStringLiteral("Hilltop"));
    station->setLatitude(Dms(51, 30, 12));
    station->setLongitude(-Dms(1, 15, 20));
    station->setEffHgt(9, 150);
    station->ComputeEffHgtMax();
    e.Open(0);
    TypedIsWritten(e, *station, box, typed, check);
}

void TestTypedValues::typedValueIsComparedInFull_data() {
    QTest::addColumn<Check>("prepare");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Check>("check");
    const auto set = [](std::function<void(cBCStation&)> f) {
        return Check([f](const cBCStation& s) { f(const_cast<cBCStation&>(s)); });
    };
    QTest::newRow("frequency finer than shown")
        << set([](cBCStation& s) { s.setFrequency(98.1234); }) << "txtFrequency"
        << "98.1231" << Check([](const cBCStation& s) { QCOMPARE(s.Frequency(), 98.1231); });
    // Typed as the box shows a finer value, a text is no edit (the boxes
    // brought back to their text are tried elsewhere); one with more digits
    // is the value typed.
    QTest::newRow("frequency with a digit more over a finer one")
        << set([](cBCStation& s) { s.setFrequency(98.1234); }) << "txtFrequency"
        << "98.1230" << Check([](const cBCStation& s) { QCOMPARE(s.Frequency(), 98.123); });
    QTest::newRow("antenna height with a decimal over a finer one")
        << set([](cBCStation& s) { s.setAntennaHeight(50.4); }) << "txtAntennaHeight"
        << "50.0" << Check([](const cBCStation& s) { QCOMPARE(s.AntennaHeight(), 50.0); });
    // A height and an A1 suppression ended by Tab and by Enter, which presses OK.
    for (const QString& end : {QString(), QStringLiteral(" Enter")}) {
        QTest::addRow("height with a decimal over a finer one%s", qPrintable(end)) << set([](cBCStation& s) {
            s.setEffHgt(9, 123.6);
            s.ComputeEffHgtMax();
        }) << QStringLiteral("txtEffHgt 9") + end << "124.0" << Check([](const cBCStation& s) {
            QCOMPARE(s.EffHgt(9), 124.0);
        });
        // The record derives 77.5 dB from its 3 dBkW: typed, it is the record's own.
        QTest::addRow("A1 suppression as the rule gives it%s", qPrintable(end))
            << set([](cBCStation&) {}) << QStringLiteral("txtA1Suppression") + end << "77.5"
            << Check([](const cBCStation& s) {
                   QVERIFY(s.HasOwnA1Suppression());
                   QCOMPARE(s.A1Suppression().toDouble(), 77.5);
               });
    }
}

// A typed value that reads as the rounding its box showed for a finer
// value, in another text, is the user's: it is written, and stamped.
void TestTypedValues::typedValueIsComparedInFull() {
    QFETCH(Check, prepare);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(Check, check);
    EditorFixture e;
    auto station = Record(e, 1, QStringLiteral("Hilltop"));
    prepare(*station);
    e.Open(0);
    const bool enter = box.endsWith(QLatin1String(" Enter"));
    TypedIsWritten(e, *station, enter ? box.chopped(6) : box, typed, check, enter);
}

void TestTypedValues::heightsTypedAreTheUsers_data() {
    QTest::addColumn<QList<double>>("stored"); // a height at each bearing index, -1 for none
    QTest::addColumn<QStringList>("steps");    // "index text": typed and left with Tab
    QTest::addColumn<QList<double>>("saved");  // -1 for none
    QList<double> none(36, -1);
    QList<double> all200(36, 200);
    // The maximum a bearing shows, typed anew, is no height of its own.
    QList<double> back = all200;
    back[0] = -1;
    back[1] = 300;
    QTest::newRow("emptied, typed back, a higher one elsewhere")
        << all200 << QStringList{QStringLiteral("0 "), QStringLiteral("0 200"), QStringLiteral("1 300")}
        << back;
    QList<double> typedTwice = none;
    typedTwice[5] = 200;
    QTest::newRow("a height typed as the maximum it shows is none of its own")
        << none << QStringList{QStringLiteral("5 300"), QStringLiteral("6 300"), QStringLiteral("5 200")}
        << typedTwice;
    QList<double> three = none;
    three[0] = 100;
    three[9] = 109;
    three[18] = 118;
    // Typing keeps the bearings that showed the maximum as heights of their
    // own; the emptied one shows the maximum, and writes none.
    QList<double> emptied(36, 118);
    emptied[0] = 100;
    emptied[9] = 109;
    emptied[18] = -1;
    emptied[3] = 90;
    emptied[4] = 200;
    QTest::newRow("a bearing's own height typed again is no edit")
        << three << QStringList{QStringLiteral("18 118"), QStringLiteral("9 109.0")} << three;
    // A text refused in the only height, then the box emptied: no other
    // bearing takes the maximum the boxes show as a height of its own.
    QList<double> alone = none;
    alone[18] = 200;
    QTest::newRow("the only height refused, then emptied")
        << alone << QStringList{QStringLiteral("18 x"), QStringLiteral("18 ")} << none;
    QTest::newRow("an emptied bearing stays without a height")
        << three << QStringList{QStringLiteral("18 "), QStringLiteral("3 90"), QStringLiteral("4 200")}
        << emptied;
}

void TestTypedValues::heightsTypedAreTheUsers() {
    QFETCH(QList<double>, stored);
    QFETCH(QStringList, steps);
    QFETCH(QList<double>, saved);
    EditorFixture e;
    auto station = Record(e, 1, QStringLiteral("Hilltop"));
    for (int i = 0; i < 36; ++i)
        station->setEffHgt(i, stored[i] < 0 ? double(UnsetValue) : stored[i]);
    station->ComputeEffHgtMax();
    e.Open(0);
    for (const QString& step : steps) {
        TypeInto(e, e.form().txtEffHgt[std::size_t(step.section(u' ', 0, 0).toInt())], step.section(u' ', 1));
        e.Key(Qt::Key_Tab);
    }
    // A bearing without a height shows the maximum: of the heights left,
    // else the record's.
    double maximum = *std::max_element(saved.begin(), saved.end());
    if (maximum < 0) maximum = *std::max_element(stored.begin(), stored.end());
    for (int i = 0; i < 36; ++i)
        if (saved[i] < 0) QCOMPARE(e.form().txtEffHgt[std::size_t(i)]->text(), QString::number(maximum));
    PressOK(e);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    for (int i = 0; i < 36; ++i)
        QCOMPARE(station->EffHgt(i), saved[i] < 0 ? double(UnsetValue) : saved[i]);
}

void TestTypedValues::partTypedKeepsTheOtherParts_data() {
    QTest::addColumn<double>("latitude");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("saved");
    QTest::newRow("minutes") << Dms(51, 30, 30.5) << "txtLatMin"
                             << "31" << Dms(51, 31, 30.5);
    QTest::newRow("degrees") << Dms(51, 30, 30.5) << "txtLatDeg"
                             << "50" << Dms(50, 30, 30.5);
    QTest::newRow("seconds") << Dms(51, 30, 30.5) << "txtLatSec"
                             << "40" << Dms(51, 30, 40);
    QTest::newRow("minutes, south") << -Dms(33, 26, 5.25) << "txtLatMin"
                                    << "27" << -Dms(33, 27, 5.25);
    // A latitude of 0 shows S: a part typed there keeps it.
    QTest::newRow("degrees of 0") << 0.0 << "txtLatDeg"
                                  << "10" << -10.0;
    QTest::newRow("seconds of 0") << 0.0 << "txtLatSec"
                                  << "30" << -Dms(0, 0, 30);
    // The boxes show 51 30 00 for 59.7 seconds carried into the minute:
    // the degrees typed join the parts shown.
    QTest::newRow("degrees beside seconds rounded up") << Dms(51, 29, 59.7) << "txtLatDeg"
                                                       << "2" << Dms(2, 30, 0);
}

// A part typed into a coordinate changes that part alone: the seconds the
// box shows whole keep their fraction.
void TestTypedValues::partTypedKeepsTheOtherParts() {
    QFETCH(double, latitude);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(double, saved);
    EditorFixture e;
    auto station = Record(e, 1, QStringLiteral("Hilltop"));
    station->setLatitude(latitude);
    const double longitude = station->Longitude();
    e.Open(0);
    TypeInto(e, BoxNamed(e.form(), box), typed);
    e.Key(Qt::Key_Tab);
    PressOK(e);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QVERIFY2(std::fabs(station->Latitude() - saved) < 1e-9,
             qPrintable(QString::number(station->Latitude(), 'g', 17)));
    QCOMPARE(station->Longitude(), longitude);
}

void TestTypedValues::coordinateIsCopiedWhole_data() {
    QTest::addColumn<QString>("box"); // passed through on the source before Ctrl+J
    QTest::addColumn<bool>("latitude");
    QTest::addColumn<double>("source");
    QTest::addColumn<double>("target");
    const double west = -Dms(1, 59, 16);
    const double east = Dms(0, 18, 25);
    const double south = -Dms(33, 26, 0);
    const double north = Dms(51, 30, 5);
    for (const char* box : {"txtLonDeg", "txtLonMin", "txtLonSec"})
        QTest::addRow("%s", box) << box << false << west << east;
    for (const char* box : {"txtLatDeg", "txtLatMin", "txtLatSec"})
        QTest::addRow("%s", box) << box << true << south << north;
    QTest::newRow("finer seconds") << "txtLatMin" << true << -Dms(33, 26, 0.4) << north;
}

// Passing through one box of a coordinate marks it; Ctrl+J then carries
// the coordinate whole, as the source holds it, onto a record in the other
// hemisphere. The other coordinate stays the target's own.
void TestTypedValues::coordinateIsCopiedWhole() {
    QFETCH(QString, box);
    QFETCH(bool, latitude);
    QFETCH(double, source);
    QFETCH(double, target);
    EditorFixture e;
    auto from = Record(e, 1, QStringLiteral("Source"));
    auto onto = Record(e, 2, QStringLiteral("Target"));
    latitude ? from->setLatitude(source) : from->setLongitude(source);
    latitude ? onto->setLatitude(target) : onto->setLongitude(target);
    onto->setLongitude(latitude ? 7.125 : onto->Longitude());
    onto->setLatitude(latitude ? onto->Latitude() : 48.25);
    const double otherOwn = latitude ? onto->Longitude() : onto->Latitude();
    e.Open(0);
    cRecordForm& f = e.form();
    e.Focus(BoxNamed(f, box));
    e.Key(Qt::Key_Tab);
    e.Key(Qt::Key_J, Qt::ControlModifier);
    e.window.cmdNext_Click(0);
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    e.Key(Qt::Key_L, Qt::ControlModifier);
    e.Key(Qt::Key_L, Qt::ControlModifier);
    PressOK(e);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(latitude ? onto->Latitude() : onto->Longitude(), source);
    QCOMPARE(latitude ? onto->Longitude() : onto->Latitude(), otherOwn);
}

// A part that is no number goes with its coordinate: the paste puts it in
// the target's box, OK refuses it there by name, and the target keeps its
// latitude.
void TestTypedValues::refusedPartIsCopiedRefused() {
    EditorFixture e;
    auto from = Record(e, 1, QStringLiteral("Source"));
    auto onto = Record(e, 2, QStringLiteral("Target"));
    from->setLatitude(-Dms(33, 26, 30));
    onto->setLatitude(Dms(51, 30, 0));
    e.Open(0);
    cRecordForm& f = e.form();
    TypeInto(e, f.txtLatMin, QStringLiteral("x"));
    e.Key(Qt::Key_J, Qt::ControlModifier);
    QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    e.Open(1);
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    e.Key(Qt::Key_L, Qt::ControlModifier);
    PressOK(e);
    QVERIFY(e.window.isVisible());
    QVERIFY(!e.ui.Messages.isEmpty());
    QVERIFY2(e.ui.Messages.last().contains(QStringLiteral("\nLatitude minutes: ")),
             qPrintable(e.ui.Messages.last()));
    QCOMPARE(onto->Latitude(), Dms(51, 30, 0));
    QCOMPARE(onto->LastModifiedBy(), kBefore);
}

// A height box that holds a text that is no number goes with the copy as
// it stands: the target's OK names the box, and the target keeps its height.
void TestTypedValues::refusedHeightIsCopiedRefused() {
    EditorFixture e;
    auto from = Record(e, 1, QStringLiteral("Source"));
    auto onto = Record(e, 2, QStringLiteral("Target"));
    from->setEffHgt(9, 120);
    from->ComputeEffHgtMax();
    onto->setEffHgt(9, 150);
    onto->ComputeEffHgtMax();
    e.Open(0);
    cRecordForm& f = e.form();
    TypeInto(e, f.txtEffHgt[9], QStringLiteral("x"));
    e.Key(Qt::Key_Tab);
    QTest::mouseClick(f.txtSiteName, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.txtSiteName));
    e.Key(Qt::Key_J, Qt::ControlModifier);
    const QString copied = e.window.CopiedFields();
    QVERIFY2(copied.contains(QStringLiteral("txtEffHgt,9,Text,x")), qPrintable(copied));
    QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    e.Open(1);
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    e.Key(Qt::Key_L, Qt::ControlModifier);
    PressOK(e);
    QVERIFY(e.window.isVisible());
    QVERIFY(!e.ui.Messages.isEmpty());
    QVERIFY2(e.ui.Messages.last().contains(QStringLiteral("\nEffective height at 90°: ")),
             qPrintable(e.ui.Messages.last()));
    QCOMPARE(onto->EffHgt(9), 150.0);
    QCOMPARE(onto->LastModifiedBy(), kBefore);
}

void TestTypedValues::gridReferenceCarriesThePosition_data() {
    QTest::addColumn<bool>("sameLongitude"); // the source at the reference's longitude
    QTest::newRow("both coordinates changed") << false;
    QTest::newRow("the longitude kept") << true;
}

// A grid reference entered carries the whole position it gives, in full,
// also where one coordinate keeps the source's value.
void TestTypedValues::gridReferenceCarriesThePosition() {
    QFETCH(bool, sameLongitude);
    EditorFixture e;
    auto source = Record(e, 1, QStringLiteral("Source"));
    auto onto = Record(e, 2, QStringLiteral("Target"));
    onto->setLatitude(-Dms(33, 27, 27));
    onto->setLongitude(-Dms(70, 38, 54));
    const auto position = mEditorGrid::ReferenceToPosition(QStringLiteral("HKEG3036"));
    QVERIFY(position);
    if (sameLongitude) source->setLongitude(position->Longitude);
    e.Open(0);
    cRecordForm& f = e.form();
    e.ui.Inputs << QStringLiteral("HKEG3036");
    e.window.txtNGR_DblClick();
    e.Focus(f.txtSiteName);
    e.Key(Qt::Key_J, Qt::ControlModifier);
    QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    e.Open(1);
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    e.Key(Qt::Key_L, Qt::ControlModifier);
    PressOK(e);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(onto->Latitude(), position->Latitude);
    QCOMPARE(onto->Longitude(), position->Longitude);
}

// A coordinate's box pasted alone changes that part of the target's
// coordinate; the target's finer seconds stay.
void TestTypedValues::partOfACoordinatePastedAlone() {
    EditorFixture e;
    auto onto = Record(e, 1, QStringLiteral("Target"));
    onto->setLatitude(Dms(51, 30, 30.5));
    e.Open(0);
    cRecordForm& f = e.form();
    f.PasteFields(
        mFieldSnapshot::Write({{QStringLiteral("txtLatMin"), -1, QLatin1String(mFieldSnapshot::TextProperty),
                                QStringLiteral("45")}}));
    PressOK(e);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QVERIFY(std::fabs(onto->Latitude() - Dms(51, 45, 30.5)) < 1e-9);
}

void TestTypedValues::changeTakenBackCarriesNothing_data() {
    QTest::addColumn<double>("frequency");
    QTest::addColumn<QStringList>("steps");  // "grid TEXT" entered, else "BOX TEXT" typed and left with Tab
    QTest::addColumn<QStringList>("absent"); // controls the copy does not name
    const QStringList position{"txtLatDeg", "txtLatMin", "txtLatSec", "txtLatNS",
                               "txtLonDeg", "txtLonMin", "txtLonSec", "txtLonEW"};
    // HKEG3036 lies at 51 36 N, 70 30 W; the record at 51 30 N, 1 15 W.
    QTest::newRow("a grid reference, the position typed back")
        << 98.5 << QStringList{"grid HKEG3036", "txtLatMin 30", "txtLonDeg 1", "txtLonMin 15"} << position;
    // The aeronautical frame shows in the FM band only: typed there, it is
    // hidden again with the record's frequency.
    QTest::newRow("an aeronautical box, its frame hidden again")
        << 200.0 << QStringList{"txtFrequency 98.5", "txtVRPMax 5", "txtFrequency 200"}
        << QStringList{"txtVRPMax", "txtFrequency"};
    // Every bearing holds 50 m of its own.
    QTest::newRow("a height typed back")
        << 98.5 << QStringList{"txtEffHgt 9 60", "txtEffHgt 9 50"} << QStringList{"txtEffHgt"};
}

// A change the user takes back, or that the record does not show, is no
// edit: Ctrl+J carries only the control the focus rests in.
void TestTypedValues::changeTakenBackCarriesNothing() {
    QFETCH(double, frequency);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, absent);
    EditorFixture e;
    auto station = Record(e, 1, QStringLiteral("Hilltop"));
    station->setFrequency(frequency);
    for (int i = 0; i < 36; ++i)
        station->setEffHgt(i, 50);
    station->ComputeEffHgtMax();
    e.Open(0);
    cRecordForm& f = e.form();
    for (const QString& step : steps) {
        const QString text = step.section(u' ', -1);
        if (step.startsWith(QLatin1String("grid "))) {
            e.ui.Inputs << text;
            e.window.txtNGR_DblClick();
            continue;
        }
        TypeInto(e, BoxNamed(f, step.section(u' ', 0, -2)), text);
        e.Key(Qt::Key_Tab);
    }
    e.Focus(f.txtSiteName);
    e.Key(Qt::Key_J, Qt::ControlModifier);
    const QString copied = e.window.CopiedFields();
    QVERIFY(copied.contains(QLatin1String("txtSiteName,")));
    for (const mFieldSnapshot::Line& line : mFieldSnapshot::Read(copied))
        QVERIFY2(!absent.contains(line.name), qPrintable(copied));
}

// A height box passed through that shows the maximum gives no height.
void TestTypedValues::heightPassedThroughIsNoEdit() {
    EditorFixture e;
    auto station = Record(e, 1, QStringLiteral("Hilltop"));
    station->setEffHgt(0, 100);
    station->setEffHgtMax(150);
    e.Open(0);
    cRecordForm& f = e.form();
    f.TabStrip->setCurrentIndex(1);
    QCOMPARE(f.txtEffHgt[4]->text(), QStringLiteral("150"));
    e.Focus(f.txtEffHgt[4]);
    e.Key(Qt::Key_Tab);
    e.Key(Qt::Key_Tab);
    PressOK(e);
    QVERIFY(!e.window.isVisible());
    QCOMPARE(station->EffHgt(4), double(UnsetValue));
    QCOMPARE(station->LastModifiedBy(), kBefore);
}

// The 130° box focused with nothing typed, Ctrl+J: the target keeps its own
// height there.
void TestTypedValues::focusedHeightCopiedWithNothingTyped() {
    EditorFixture e;
    auto from = Record(e, 1, QStringLiteral("Source"));
    auto onto = Record(e, 2, QStringLiteral("Target"));
    from->setEffHgt(0, 100);
    from->setEffHgt(9, 109);
    from->setEffHgt(18, 118);
    from->ComputeEffHgtMax();
    onto->setEffHgt(13, 213);
    onto->ComputeEffHgtMax();
    e.Open(0);
    cRecordForm& f = e.form();
    f.TabStrip->setCurrentIndex(1);
    e.Focus(f.txtEffHgt[13]);
    e.Key(Qt::Key_J, Qt::ControlModifier);
    e.window.cmdNext_Click(0);
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    e.Key(Qt::Key_L, Qt::ControlModifier);
    PressOK(e);
    QVERIFY(!e.window.isVisible());
    QCOMPARE(onto->EffHgt(13), 213.0);
}

// A latitude pasted without a longitude, or a coordinate box holding a text
// that is no number, gives the grid box no reference of a whole position.
void TestTypedValues::gridShowsNoReferenceForHalfAPosition() {
    EditorFixture e;
    auto station = Record(e, 1, QStringLiteral("Hilltop"));
    station->setLatitude(UnsetValue);
    station->setLongitude(UnsetValue);
    e.Open(0);
    cRecordForm& f = e.form();
    const QString text = QLatin1String(mFieldSnapshot::TextProperty);
    f.PasteFields(mFieldSnapshot::Write({{QStringLiteral("txtLatDeg"), -1, text, QStringLiteral("51")},
                                         {QStringLiteral("txtLatMin"), -1, text, QStringLiteral("30")},
                                         {QStringLiteral("txtLatSec"), -1, text, QStringLiteral("00")},
                                         {QStringLiteral("txtLatNS"), -1, text, QStringLiteral("N")}}));
    QCOMPARE(f.txtNGR->text(), mEditorGrid::PositionToReference(51.5, UnsetValue));
    station->setLatitude(51.5);
    station->setLongitude(-1.25);
    e.window.cmdUndo_Click();
    TypeInto(e, f.txtLatMin, QStringLiteral("x"));
    QCOMPARE(f.txtNGR->text(), mEditorGrid::PositionToReference(UnsetValue, -1.25));
}

void TestTypedValues::keyUndoneLeavesTheValue_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<Check>("kept");
    QTest::newRow("frequency") << "txtFrequency"
                               << Check([](const cBCStation& s) { QCOMPARE(s.Frequency(), 98.1234); });
    QTest::newRow("latitude seconds")
        << "txtLatSec" << Check([](const cBCStation& s) { QCOMPARE(s.Latitude(), Dms(51, 30, 30.5)); });
    QTest::newRow("site altitude") << "txtSiteAltitude"
                                   << Check([](const cBCStation& s) { QCOMPARE(s.SiteAltitude(), 100.4); });
}

// A key typed and undone leaves the box as it showed the value: nothing
// changes, the record's finer value stays and it is not stamped.
void TestTypedValues::keyUndoneLeavesTheValue() {
    QFETCH(QString, box);
    QFETCH(Check, kept);
    EditorFixture e;
    auto station = Record(e, 1, QStringLiteral("Hilltop"));
    station->setFrequency(98.1234);
    station->setLatitude(Dms(51, 30, 30.5));
    station->setSiteAltitude(100.4);
    e.Open(0);
    QLineEdit* edited = BoxNamed(e.form(), box);
    QTest::mouseClick(edited, Qt::LeftButton);
    const QString shown = edited->text();
    edited->end(false);
    QTest::keyClicks(edited, QStringLiteral("5"));
    e.Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edited->text(), shown);
    e.Key(Qt::Key_Tab);
    QVERIFY(!e.form().Changed());
    PressOK(e);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    kept(*station);
    QCOMPARE(station->LastModifiedBy(), kBefore);
}

void TestTypedValues::undoneAfterTheBoxWasLeft_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::newRow("site altitude") << "txtSiteAltitude"
                                   << "250";
    QTest::newRow("latitude minutes") << "txtLatMin"
                                      << "45";
    // Boxes that show their value in their range's format.
    QTest::newRow("antenna height") << "txtAntennaHeight"
                                    << "75";
    QTest::newRow("bandwidth") << "txtBandwidth"
                               << "250";
}

// A value typed and left, then Ctrl+Z in the box again until it shows the
// record's value: the record gets the value the box shows when it is left.
void TestTypedValues::undoneAfterTheBoxWasLeft() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    const auto number = std::find_if(NumberBoxes().begin(), NumberBoxes().end(),
                                     [&](const NumberBox& n) { return QLatin1String(n.name) == box; });
    QVERIFY(number != NumberBoxes().end());
    EditorFixture e;
    auto station = Record(e, 1, QStringLiteral("Hilltop"));
    station->setLatitude(Dms(51, 30, 12));
    station->setLongitude(-Dms(1, 15, 20));
    e.Open(0);
    QLineEdit* edited = BoxNamed(e.form(), box);
    const QString shown = edited->text();
    TypeInto(e, edited, typed);
    e.Key(Qt::Key_Tab);
    QTest::mouseClick(edited, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), edited);
    for (int i = 0; i < 10 && edited->text() != shown; ++i)
        e.Key(Qt::Key_Z, Qt::ControlModifier);
    const QString left = edited->text();
    QCOMPARE(left, shown);
    e.Key(Qt::Key_Tab);
    PressOK(e);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QVERIFY2(std::fabs(number->held(*station) - left.toDouble()) < 1e-6,
             qPrintable(QString::number(number->held(*station), 'g', 17)));
    QCOMPARE(station->LastModifiedBy(), left == shown ? kBefore : g_CurrentUser);
}

void TestTypedValues::roundedPastTheRangeIsSaved_data() {
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QString>("typed"); // "BOX TEXT" typed and left before the site name
    QTest::newRow("179 59 59.7 E") << 51.5 << Dms(179, 59, 59.7) << "";
    QTest::newRow("89 59 59.7 N") << Dms(89, 59, 59.7) << -1.25 << "";
    QTest::newRow("179 59 59.7 W, 89 59 59.7 S") << -Dms(89, 59, 59.7) << -Dms(179, 59, 59.7) << "";
    // The degrees typed as the box shows them are no edit of the part.
    QTest::newRow("89 59 59.7 N, 90 typed back") << Dms(89, 59, 59.7) << -1.25 << "txtLatDeg 90";
}

// A position whose boxes round it to 180 or 90 degrees is the record's:
// OK judges the value the draft holds, not the rounding of a box the user
// did not type.
void TestTypedValues::roundedPastTheRangeIsSaved() {
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QString, typed);
    EditorFixture e;
    auto station = Record(e, 1, QStringLiteral("Hilltop"));
    station->setLatitude(latitude);
    station->setLongitude(longitude);
    e.Open(0);
    if (!typed.isEmpty()) {
        QLineEdit* box = BoxNamed(e.form(), typed.section(u' ', 0, 0));
        QCOMPARE(box->text(), typed.section(u' ', 1));
        TypeInto(e, box, typed.section(u' ', 1));
        e.Key(Qt::Key_Tab);
    }
    TypeInto(e, e.form().txtSiteName, QStringLiteral("Summit"));
    e.Key(Qt::Key_Tab);
    PressOK(e);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(station->SiteName(), QStringLiteral("Summit"));
    QCOMPARE(station->Latitude(), latitude);
    QCOMPARE(station->Longitude(), longitude);
}

void TestTypedValues::ownValueBeyondItsRangeIsRefused_data() {
    QTest::addColumn<Check>("prepare");
    QTest::addColumn<QString>("caption");
    const auto set = [](std::function<void(cBCStation&)> f) {
        return Check([f](const cBCStation& s) { f(const_cast<cBCStation&>(s)); });
    };
    QTest::newRow("frequency") << set([](cBCStation& s) { s.setFrequency(100000); }) << "Frequency (MHz)";
    QTest::newRow("bandwidth") << set([](cBCStation& s) { s.setBandwidth(100000); }) << "Bandwidth (kHz)";
    QTest::newRow("antenna height") << set([](cBCStation& s) { s.setAntennaHeight(1000); })
                                    << "Antenna height (m)";
}

// A record holding a value outside its box's range is refused at OK after
// an edit elsewhere: OK names the box, and the record is not written.
void TestTypedValues::ownValueBeyondItsRangeIsRefused() {
    QFETCH(Check, prepare);
    QFETCH(QString, caption);
    EditorFixture e;
    auto station = Record(e, 1, QStringLiteral("Hilltop"));
    prepare(*station);
    const QString before = station->StationToString(false);
    e.Open(0);
    TypeInto(e, e.form().txtSiteName, QStringLiteral("Summit"));
    e.Key(Qt::Key_Tab);
    PressOK(e);
    QVERIFY(e.window.isVisible());
    QVERIFY(!e.ui.Messages.isEmpty());
    QVERIFY2(e.ui.Messages.last().contains(u'\n' + caption + QStringLiteral(": ")),
             qPrintable(e.ui.Messages.last()));
    QCOMPARE(station->StationToString(false), before);
}

void TestTypedValues::everyNumberBoxReadsATextAlike_data() {
    AddNumberTextRows(NumberBoxes());
}

// A text typed into any number box is read one way: its number is written
// as typed, and a text that is no number, or a value beyond the box's
// range, stays in the box as typed while OK names the box.
void TestTypedValues::everyNumberBoxReadsATextAlike() {
    QFETCH(int, box);
    QFETCH(QString, typed);
    QFETCH(double, value);
    const NumberBox& number = NumberBoxes()[std::size_t(box)];
    EditorFixture e;
    auto station = Record(e, 1, QStringLiteral("Hilltop"));
    station->setLatitude(Dms(51, 30, 12));
    station->setLongitude(-Dms(1, 15, 20));
    station->setEffHgt(9, 150);
    station->ComputeEffHgtMax();
    // No text of the table gives a value the record holds already.
    station->setSiteAltitude(120);
    station->setPolarisation(bcpMixed);
    station->setERPV(3);
    station->setTotalERP(UnsetValue);
    station->TotalERP();
    const std::unique_ptr<cBCStation> before = station->Clone();
    e.Open(0);
    QLineEdit* edit = BoxNamed(e.form(), QString::fromLatin1(number.name));
    QVERIFY(edit && edit->isEnabled());
    TypeInto(e, edit, typed);
    e.Key(Qt::Key_Tab);
    PressOK(e);
    if (!(value <= number.maximum)) {
        QVERIFY(e.window.isVisible());
        QVERIFY(!e.ui.Messages.isEmpty());
        QVERIFY2(
            e.ui.Messages.last().contains(u'\n' + QString::fromUtf8(number.caption) + QStringLiteral(": ")),
            qPrintable(e.ui.Messages.last()));
        QCOMPARE(edit->text(), typed);
        QCOMPARE(station->LastModifiedBy(), kBefore);
        QCOMPARE(station->StationToString(false), before->StationToString(false));
        return;
    }
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QVERIFY2(std::fabs(number.held(*station) - value) < 1e-6,
             qPrintable(QString::number(number.held(*station))));
    QCOMPARE(station->LastModifiedBy(), g_CurrentUser);
}

QTEST_MAIN(TestTypedValues)
#include "tst_typedvalues.moc"
