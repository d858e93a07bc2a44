/*
 * Checks that the record form shows a station's values and writes back only what the user changed.
 * The builders make records holding values that the boxes can't show exactly; the round-trip tests
 * send them through a station file, load them into a form, edit or merely visit the boxes, call
 * FormToStation and compare the saved bytes. The other tests load a record directly and look at
 * single boxes and fields. A form has to be loaded before it is edited, since a change is measured
 * against what was loaded. Power unit and pattern decimals are globals, which init() resets.
 */
#include "controls/antenna_plot/AntennaPlot.h"
#include "editor/cRecordForm.h"
#include "editor/ctlDatePicker.h"
#include "editor/frmRecord.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/cCoordinatedCountry.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"

#include "RecordingAssignmentList.h"
#include "ScriptedUserInterface.h"
#include "StationBuilder.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

#include <cmath>

#include <functional>

using Station = std::shared_ptr<cBCStation>;
using Edit = std::function<void(cRecordForm&)>;
using Expect = std::function<void(cBCStation&)>;
// Rows carry functions besides values: an Edit acts on the form, and the matching Expect makes the
// same change on a second record, which serves as the expected result.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(Expect)

namespace {

// Moves a builder's record from sole to shared ownership, as the lists and table columns need it.
// After release() the new shared pointer is the only owner.
Station Numbered(std::unique_ptr<cBCStation> s) {
    return Station(s.release());
}

void AddCountry(cBCStation& s, const QString& code, bool pending, bool rejected) {
    auto country = std::make_shared<cCoordinatedCountry>();
    country->setCountry(code);
    country->setCoordinationPending(pending);
    country->setCoordinationRejected(rejected);
    // The code is also the key, so later lookups and removals such as Remove("D") find the country
    // by its code.
    s.CoordinatedCountries().Add(std::move(country), code);
}

// The records of the round trip, each with a property that a write of all
// fields would change.
Station Plain() {
    // The other builders start from this record. Whatever it leaves unset stays at the model's
    // defaults, which must survive a write as well.
    auto s = std::make_shared<cBCStation>();
    s->setSiteName(QStringLiteral("Plain"));
    s->setFrequency(98.5);
    return s;
}

Station Precise() {
    auto s = Plain();
    // The boxes show whole seconds and three decimals of the frequency. 51.50004 degrees is 51
    // degrees 30 minutes 0.144 seconds, and 471.2604 has a fourth decimal, so a write that read
    // the boxes back would lose both remainders.
    s->setLatitude(51.50004);
    s->setLongitude(-0.12345678);
    s->setFrequency(471.2604);
    s->setPolarisation(bcpHorizontal);
    s->setTotalERP(10);
    s->setEffHgtMax(250);
    return s;
}

Station OddCodes() {
    auto s = Plain();
    // Type -1 and status 12 have no option button, XYZ is no item of the system list, and the
    // reference network begins with a blank that trimming would remove. None of this may be tidied
    // up when another field is edited.
    s->setRecordType(-1);
    s->setAssignmentStatus(12);
    s->setModulationSystem(QStringLiteral("XYZ"));
    s->setReferenceNetwork(QStringLiteral(" RN9"));
    s->setAdministration(QStringLiteral("F"));
    s->setOperational(0);
    s->setContent(40);
    return s;
}

Station Dates() {
    auto s = Plain();
    // Month 13 makes the entry date unreadable, and 31/12/1999 is a date only when the day is read
    // first. The user name differs from the one set in initTestCase, so an unwanted stamp would
    // show up in the file.
    s->setEntryDate(QStringLiteral("2021-13-45"));
    s->setInUseDate(QStringLiteral("31/12/1999"));
    s->setLastModifiedBy(QStringLiteral("HOST\\someone"));
    return s;
}

Station Envelope() {
    auto s = Plain();
    // With this frequency, beam width and gain the form draws a calculated envelope instead of the
    // stored pattern, which must nevertheless stay in the record.
    s->setFrequency(500);
    s->setPolarisation(bcpMixed);
    s->setAntennaBeamWidth(12);
    s->setAntennaGain(15);
    s->setAntennaAzimuth(90);
    // Point i belongs to i * 10 degrees. H runs through whole numbers from 0 to 6 and V through
    // quarters from 0 to 1, so a mix-up of the planes or a rounded write can be seen.
    for (int i = 0; i < 36; ++i) {
        s->setHRPH(i, i % 7);
        s->setHRPV(i, 0.25 * (i % 5));
    }
    return s;
}

Station ManyCountries() {
    auto s = Plain();
    // The form has 20 coordination boxes, so HNG at index 19 is the last country shown. The five
    // after it, and ZZZ added below, have no box and must be kept without one.
    const QStringList codes{
        QStringLiteral("F"),   QStringLiteral("D"),   QStringLiteral("HOL"), QStringLiteral("BEL"),
        QStringLiteral("LUX"), QStringLiteral("SUI"), QStringLiteral("AUT"), QStringLiteral("I"),
        QStringLiteral("E"),   QStringLiteral("POR"), QStringLiteral("IRL"), QStringLiteral("G"),
        QStringLiteral("DNK"), QStringLiteral("NOR"), QStringLiteral("S"),   QStringLiteral("FIN"),
        QStringLiteral("POL"), QStringLiteral("CZE"), QStringLiteral("SVK"), QStringLiteral("HNG"),
        QStringLiteral("ROU"), QStringLiteral("BUL"), QStringLiteral("GRC"), QStringLiteral("TUR"),
        QStringLiteral("CYP")};
    // The states repeat in threes: F is neither, D is pending, HOL is rejected, BEL is neither
    // again.
    for (int i = 0; i < codes.size(); ++i)
        AddCountry(*s, codes[i], i % 3 == 1, i % 3 == 2);
    AddCountry(*s, QStringLiteral("ZZZ"), true, false); // not in the country table
    return s;
}

Station Remarks() {
    auto s = Plain();
    // A text box returns its lines parted by LF alone, so writing untouched remarks back would
    // drop the CR and change the file.
    s->setComments(QStringLiteral("line one\r\nline two"));
    s->setTotalERP(-9999);
    s->setERPH(-9999);
    s->setAntennaHeight(-9999);
    s->setSiteAltitude(-9999);
    return s;
}

// The rich records of the round trips, by name.
QList<std::pair<QString, std::function<Station()>>> RichRecords() {
    // The entries are functions, so every table gets records of its own. The tests change their
    // records in place, and a shared one would carry those changes into another test.
    return {{QStringLiteral("every field set"), [] { return Numbered(StationBuilder::FullStation()); }},
            {QStringLiteral("unset fields"), Plain},
            {QStringLiteral("precise position and frequency"), Precise},
            {QStringLiteral("odd codes"), OddCodes},
            {QStringLiteral("dates"), Dates},
            {QStringLiteral("envelope over a stored pattern"), Envelope},
            {QStringLiteral("26 coordinated countries"), ManyCountries},
            {QStringLiteral("CR LF remarks and -9999 values"), Remarks}};
}

// Presses Tab through every control of each tab page, starting at the site
// name; the names of the controls that held the focus.
QSet<QString> TabThroughEveryControl(cRecordForm& f) {
    // Names are kept with their index, because the boxes of an array share one object name:
    // txtEffHgt with index 35 becomes "txtEffHgt35". A control without the property gets 0.
    QSet<QString> visited;
    for (int page = 0; page < 3; ++page) {
        f.TabStrip->setCurrentIndex(page);
        f.txtSiteName->setFocus(Qt::TabFocusReason);
        // A full round ends on the site name again. The limit of 500 steps ends the loop if the
        // focus gets caught in a circle that leaves the site name out.
        for (int step = 0; step < 500; ++step) {
            QWidget* focus = QApplication::focusWidget();
            if (!focus) break;
            // For the coordination picker, its position is compared below with that of each box,
            // mapped to the window. Where they agree, the picker lies over that box, which then
            // counts as visited although it doesn't hold the focus.
            visited << focus->objectName() + QString::number(focus->property("Index").toInt());
            // A coordination box hands the focus to its picker, placed over it.
            for (int j = 0; j < 20; ++j)
                if (focus == f.cmbCoordination &&
                    f.txtCoordination[j]->mapTo(f.txtCoordination[j]->window(), QPoint()) == focus->pos())
                    visited << QStringLiteral("txtCoordination") + QString::number(j);
            // The key goes to the control that has the focus now, so each step follows the tab
            // order as a user would meet it.
            QTest::keyClick(focus, Qt::Key_Tab);
            if (QApplication::focusWidget() == f.txtSiteName) break;
        }
    }
    return visited;
}

// The station-file bytes of one record.
QByteArray FileBytes(const Station& station, const QString& path) {
    cBCStations list;
    // A record that was never in a list has no key yet and gets ID:1; one that has a key is saved
    // under it.
    list.Add(station, station->Key().isEmpty() ? QStringLiteral("ID:1") : station->Key());
    list.SaveStations(path);
    return TestSupport::ReadBytes(path);
}

// A record read back from its station file, as the editor meets it.
Station ThroughFile(const Station& station, const QString& path) {
    // The trip through the file reduces the record to what the format can hold. Later byte
    // comparisons then show what the form did, not what the format dropped. Each call loads a new
    // object, so two calls give independent records. The list counts from 1.
    FileBytes(station, path);
    cBCStations list;
    list.LoadStations(path, false);
    return list.ItemPointer(1);
}

void SetText(QLineEdit* box, const char* text) {
    box->setText(QString::fromLatin1(text));
}

} // namespace

class TestLoadWrite : public QObject {
    Q_OBJECT

private slots:
    // The country table has to be filled before a form looks up names for its coordination boxes.
    // The user name is the one that the tests expect as "last modified by" after a write.
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
        g_CurrentUser = QStringLiteral("HOST\\editor");
    }
    // QtTest calls this before every test and every data row. powersInDbw changes the power unit
    // and does not restore it, and the pattern test counts on zero decimals.
    void init() {
        g_PowerUnitIndex = 0;
        g_AntennaPatternDecimalPlaces = 0;
    }

    void roundTripChangesOnlyTheEditedField_data();
    void roundTripChangesOnlyTheEditedField();
    void tabThroughEveryControlChangesNothing_data();
    void tabThroughEveryControlChangesNothing();
    void untouchedRecordIsNotChanged_data();
    void untouchedRecordIsNotChanged();
    void examples();
    void positionBoxes_data();
    void positionBoxes();
    void powersInDbw();
    void mixedTotalWithoutPlanes();
    void swatchShowsNoColourApartFromBlack_data();
    void swatchShowsNoColourApartFromBlack();
    void envelopeOrStoredPattern_data();
    void envelopeOrStoredPattern();
    void coordinationKeepsStatesAndHiddenCountries();
    void duplicatesAndPlanReference_data();
    void duplicatesAndPlanReference();
    void codedPickers_data();
    void codedPickers();
    void typeAndStatusOutsideTheOptions();
    void noValueLeftFromAnotherRecord();
    void statusOnAirWritesOperational();
    void datesReadAndWrittenAsDayMonthYear();
};

void TestLoadWrite::roundTripChangesOnlyTheEditedField_data() {
    QTest::addColumn<Station>("station");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<Expect>("expect");
    // The remarks are edited in every rich record because the change is independent of the unusual
    // values, which then have to come through untouched.
    const Edit remarks = [](cRecordForm& f) { f.txtComments->setPlainText(QStringLiteral("new remark")); };
    const Expect remarksDone = [](cBCStation& s) { s.setComments(QStringLiteral("new remark")); };
    for (const auto& [name, make] : RichRecords())
        QTest::newRow(qPrintable(QStringLiteral("remarks of: ") + name)) << make() << remarks << remarksDone;
    QTest::newRow("site name of every field set")
        << Numbered(StationBuilder::FullStation())
        << Edit([](cRecordForm& f) { SetText(f.txtSiteName, "Other"); })
        << Expect([](cBCStation& s) { s.setSiteName(QStringLiteral("Other")); });
    QTest::newRow("frequency of a precise record")
        << Precise() << Edit([](cRecordForm& f) { SetText(f.txtFrequency, "471.5"); })
        << Expect([](cBCStation& s) { s.setFrequency(471.5); });
    QTest::newRow("auxiliary of odd codes")
        << OddCodes() << Edit([](cRecordForm& f) { SetText(f.txtAuxiliary, "x"); })
        << Expect([](cBCStation& s) { s.setAuxiliaryString(QStringLiteral("x")); });
    // Box 1 holds D. Emptying it removes that one country, while those in the other boxes and
    // those without a box stay.
    QTest::newRow("one coordination box cleared")
        << ManyCountries() << Edit([](cRecordForm& f) { f.txtCoordination[1]->clear(); })
        << Expect([](cBCStation& s) { s.CoordinatedCountries().Remove(QStringLiteral("D")); });
}

// Open, change one field, write: the station file differs from the record
// with that one change (and the stamp) in nothing, byte for byte.
void TestLoadWrite::roundTripChangesOnlyTheEditedField() {
    QFETCH(Station, station);
    QFETCH(Edit, edit);
    QFETCH(Expect, expect);
    QTemporaryDir dir;
    // Two separate copies of the same record: one is changed through the form, the other directly
    // by the Expect function.
    const Station edited = ThroughFile(station, dir.filePath(QStringLiteral("a.cvr")));
    const Station expected = ThroughFile(station, dir.filePath(QStringLiteral("b.cvr")));

    // The owner is declared before the form, so the form is destroyed first and its owner outlives
    // it. The tests below keep the same order.
    QWidget owner;
    cRecordForm form(&owner);
    form.LoadRecord(*edited, 1);
    QVERIFY(form.LoadComplete());
    edit(form);
    form.ValidateForm();
    // The return value tells whether anything was written, so false here would mean that the edit
    // went unnoticed.
    QVERIFY(form.FormToStation(*edited));

    expect(*expected);
    // The modification date depends on the moment of writing, so it is taken over from the edited
    // record and not checked here. The user name is known beforehand and is.
    expected->setLastModifiedDate(edited->LastModifiedDate());
    expected->setLastModifiedBy(QStringLiteral("HOST\\editor"));
    // Latin-1 maps each byte to one character, so this is still a comparison byte by byte, but a
    // failure prints readable text.
    QCOMPARE(QString::fromLatin1(FileBytes(edited, dir.filePath(QStringLiteral("c.cvr")))),
             QString::fromLatin1(FileBytes(expected, dir.filePath(QStringLiteral("d.cvr")))));
}

void TestLoadWrite::tabThroughEveryControlChangesNothing_data() {
    QTest::addColumn<Station>("station");
    for (const auto& [name, make] : RichRecords())
        QTest::newRow(qPrintable(QStringLiteral("tab through: ") + name)) << make();
}

// Open the record in the editor, Tab through every control of every page,
// OK: the station file is the same byte for byte, stamp included.
void TestLoadWrite::tabThroughEveryControlChangesNothing() {
    QFETCH(Station, station);
    QTemporaryDir dir;
    cBCStations stations;
    FileBytes(station, dir.filePath(QStringLiteral("a.cvr")));
    stations.LoadStations(dir.filePath(QStringLiteral("a.cvr")), false);
    stations.Item(1).setHidden(false); // a hidden record has no row to open
    const QString path = dir.filePath(QStringLiteral("b.cvr"));
    // The comparison base is saved after the hidden flag was cleared; otherwise that change by the
    // test itself would show up as a difference.
    stations.SaveStations(path);
    const QByteArray before = TestSupport::ReadBytes(path);

    ScriptedUserInterface ui;
    RecordingAssignmentList list(stations);
    list.CurrentRowValue = 0;
    frmRecord window;
    QSet<QString> visited;
    // Starts as true, so the test fails if the display function is never called.
    bool changed = true;
    // This function drives the window while ShowEdit is running: it walks through the pages, notes
    // whether the form counts as changed, and then presses OK.
    frmRecord::SetDisplayRunner([&](frmRecord& w) {
        w.show();
        // Qt reports a focus widget only for the active window. Without this the walk would end at
        // its first step.
        QApplication::setActiveWindow(&w);
        visited = TabThroughEveryControl(w.Form());
        changed = w.Form().Changed();
        QTest::mouseClick(w.Form().cmdOK, Qt::LeftButton);
    });
    window.ShowEdit(stations, &list);
    // The function is held statically and refers to local variables of this test, so it has to be
    // removed before they go out of scope.
    frmRecord::SetDisplayRunner(nullptr);

    // These three checks prove that the walk really took place; a walk that stopped early would
    // change nothing either. Box 19 is the last coordination box and is counted through the picker
    // lying over it.
    QVERIFY(visited.size() > 60); // the boxes of all three pages
    QVERIFY(visited.contains(QStringLiteral("txtEffHgt35")));
    QVERIFY(visited.contains(QStringLiteral("txtCoordination19")));
    QVERIFY(!changed);
    // OK on an unchanged record must not make the list refresh a row.
    QVERIFY(list.Refreshed.isEmpty());
    stations.SaveStations(path);
    QCOMPARE(QString::fromLatin1(TestSupport::ReadBytes(path)), QString::fromLatin1(before));
}

void TestLoadWrite::untouchedRecordIsNotChanged_data() {
    QTest::addColumn<Station>("station");
    QTest::addColumn<QLocale>("locale");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // With a decimal comma the numbers in the boxes are written differently. That alone must not
    // count as a change, nor may it alter a value when it is read back.
    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("every field set") << Numbered(StationBuilder::FullStation()) << english;
    QTest::newRow("every field set, comma locale") << Numbered(StationBuilder::FullStation()) << german;
    QTest::newRow("precise, comma locale") << Precise() << german;
    QTest::newRow("envelope") << Envelope() << english;
    QTest::newRow("odd codes") << OddCodes() << english;
}

// The load's own checks rewrite the boxes before the snapshot: an untouched
// record never counts as changed, and writing it changes nothing.
void TestLoadWrite::untouchedRecordIsNotChanged() {
    QFETCH(Station, station);
    QFETCH(QLocale, locale);
    // The guard covers the loading as well as the writing, so both work with the same decimal
    // sign.
    TestSupport::LocaleGuard guard(locale);
    QTemporaryDir dir;
    const Station loaded = ThroughFile(station, dir.filePath(QStringLiteral("a.cvr")));
    const QByteArray before = FileBytes(loaded, dir.filePath(QStringLiteral("b.cvr")));
    QWidget owner;
    cRecordForm form(&owner);
    form.LoadRecord(*loaded, 1);
    // Asked before and after ValidateForm, because the checks may rewrite a box's text, and such a
    // rewrite is no edit by the user.
    QVERIFY(!form.Changed());
    form.ValidateForm();
    QVERIFY(!form.Changed());
    QVERIFY(!form.FormToStation(*loaded));
    QCOMPARE(FileBytes(loaded, dir.filePath(QStringLiteral("c.cvr"))), before);
}

void TestLoadWrite::examples() {
    // Small worked values that can be checked by hand; 180 is not the default bandwidth at 98.5
    // MHz, so it also shows that the loaded value stays.
    auto s = std::make_shared<cBCStation>();
    s->setSiteName(QStringLiteral("Example"));
    s->setFrequency(98.5);
    s->setBandwidth(180);
    s->setLatitude(-51.5);
    s->setLongitude(-0.25);
    s->setPolarisation(bcpHorizontal);
    s->setERPH(3);
    cBCStations list;
    list.Add(s, QStringLiteral("ID:7"));
    QWidget owner;
    cRecordForm form(&owner);
    form.LoadRecord(*s, 1);
    QCOMPARE(form.Caption(), QStringLiteral("Editing list record with index 7"));
    QCOMPARE(form.txtFrequency->text(), QStringLiteral("98.500"));
    QCOMPARE(form.txtBandwidth->text(), QStringLiteral("180"));
    // The sign goes into the letter and the boxes hold the amount: -51.5 gives 51 degrees, 0.5 *
    // 60 = 30 minutes and S. For the longitude, 0.25 * 60 = 15 minutes, and its degrees have three
    // digits.
    QCOMPARE((QStringList{form.txtLatDeg->text(), form.txtLatMin->text(), form.txtLatSec->text(),
                          form.txtLatNS->text()}),
             (QStringList{"51", "30", "00", "S"}));
    QCOMPARE((QStringList{form.txtLonDeg->text(), form.txtLonMin->text(), form.txtLonSec->text(),
                          form.txtLonEW->text()}),
             (QStringList{"000", "15", "00", "W"}));
    // A minute typed, and typed back: no change of the value, nothing written.
    form.txtLatMin->setText(QStringLiteral("31"));
    form.txtLatMin->setText(QStringLiteral("30"));
    // "0" and "00" differ as texts but mean the same number of seconds, so the comparison has to
    // go by value.
    form.txtLatSec->setText(QStringLiteral("0"));
    QVERIFY(!form.FormToStation(*s));
    // A minute typed changes the latitude in that part alone.
    form.txtLatMin->setText(QStringLiteral("31"));
    QVERIFY(form.FormToStation(*s));
    // The latitude is negative because the box still says S, so adding the expected amount must
    // give nearly 0. The tolerance allows for floating-point rounding.
    QVERIFY(std::fabs(s->Latitude() + (51 + 31 / 60.0)) < 1e-12);
    QCOMPARE(s->Longitude(), -0.25); // the longitude boxes did not change
    // A frequency of 0 shows an empty box; an empty box keeps the stored value.
    s->setFrequency(0);
    form.LoadRecord(*s, 1);
    QCOMPARE(form.txtFrequency->text(), QString());
    // The record is changed behind the form's back. If the empty frequency box were written along
    // with the name, the 12 would turn into 0.
    s->setFrequency(12);
    form.txtSiteName->setText(QStringLiteral("Renamed"));
    QVERIFY(form.FormToStation(*s));
    QCOMPARE(s->Frequency(), 12.0);
}

void TestLoadWrite::positionBoxes_data() {
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QStringList>("boxes"); // degrees, minutes, seconds, hemisphere; latitude first
    // These sums are not exact in binary and can fall a hair below the whole second, so cutting
    // off the fraction could show one second too few. Within a position all the numbers differ,
    // which reveals swapped boxes, and the two rows cover all four letters.
    QTest::newRow("51 29 37 N, 0 07 39 W") << 51 + 29 / 60.0 + 37 / 3600.0 << -(7 / 60.0 + 39 / 3600.0)
                                           << QStringList{"51", "29", "37", "N", "000", "07", "39", "W"};
    QTest::newRow("12 34 56 S, 123 45 18 E")
        << -(12 + 34 / 60.0 + 56 / 3600.0) << 123 + 45 / 60.0 + 18 / 3600.0
        << QStringList{"12", "34", "56", "S", "123", "45", "18", "E"};
}

// Each position box shows its own part of the record's position.
void TestLoadWrite::positionBoxes() {
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QStringList, boxes);
    auto s = Plain();
    s->setLatitude(latitude);
    s->setLongitude(longitude);
    QWidget owner;
    cRecordForm form(&owner);
    form.LoadRecord(*s, 1);
    QStringList shown;
    for (QLineEdit* box : {form.txtLatDeg, form.txtLatMin, form.txtLatSec, form.txtLatNS, form.txtLonDeg,
                           form.txtLonMin, form.txtLonSec, form.txtLonEW})
        shown << box->text();
    QCOMPARE(shown, boxes);
}

void TestLoadWrite::powersInDbw() {
    // Set before the form is built and loaded, so that labels and values use the same unit. init()
    // sets it back before the next test.
    g_PowerUnitIndex = 1;
    auto s = Plain();
    s->setPolarisation(bcpVertical);
    // The record keeps dB relative to 1 kW, and 1 kW is 30 dBW, so a stored 10 is shown as 40.0.
    s->setTotalERP(10);
    s->setERPV(10);
    QWidget owner;
    cRecordForm form(&owner);
    form.LoadRecord(*s, 1);
    QCOMPARE(form.lblTotalPower->text(), QStringLiteral("Total ERP (dBW)"));
    QCOMPARE(form.lblHVPower->text(), QStringLiteral("H/V ERP  (dBW)"));
    QCOMPARE(form.txtTotalERP->text(), QStringLiteral("40.0"));
    // Typed away and back: the box again holds what was loaded, so the stored total stays at
    // exactly 10.
    form.txtTotalERP->setText(QStringLiteral("41.0"));
    form.txtTotalERP->setText(QStringLiteral("40.0"));
    // The decimal comma is accepted as well as the point: 37.5 - 30 gives 7.5 in the record.
    form.txtERPV->setText(QStringLiteral("37,5"));
    QVERIFY(form.FormToStation(*s));
    QCOMPARE(s->TotalERP(), 10.0);
    QCOMPARE(s->ERPV(), 7.5);
}

// A mixed record with a total and no plane powers shows half the total in
// each plane, so the planes add up to the total again.
void TestLoadWrite::mixedTotalWithoutPlanes() {
    auto s = Plain();
    s->setPolarisation(bcpMixed);
    // Half the power is 10 * log10(2), about 3.01 dB, less: 10 - 3.01 = 6.99, shown as 7.0.
    s->setTotalERP(10);
    QWidget owner;
    cRecordForm form(&owner);
    form.LoadRecord(*s, 1);
    QCOMPARE(form.txtERPH->text(), QStringLiteral("7.0"));
    QCOMPARE(form.txtERPV->text(), QStringLiteral("7.0"));
    // The fill is no edit: Ctrl+J leaves it.
    QVERIFY(!cRecordForm::IsEdited(form.txtERPH));
    QVERIFY(!cRecordForm::IsEdited(form.txtERPV));
    // Leaving a plane box calculates the total from both planes. Two times 7.0 dB adds up to
    // 10.01, which is shown as 10.0 again, so the rounding in the boxes does not make the record
    // look changed.
    form.PlaneLostFocus(true);
    QCOMPARE(form.txtTotalERP->text(), QStringLiteral("10.0"));
    QVERIFY(!form.Changed());
}

void TestLoadWrite::swatchShowsNoColourApartFromBlack_data() {
    QTest::addColumn<int>("colour"); // -9999: none of its own
    QTest::addColumn<int>("source"); // the data source
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("sourceColour"); // under the hatch of no colour
    QTest::newRow("none, no source colour") << -9999 << 0 << -9999 << 0;
    // Red is the lowest byte of a colour number, as the row with 255 shows, so 65535 is red plus
    // green, which is yellow. A source colour of -1 goes with records that have a colour of their
    // own.
    QTest::newRow("none, the source's yellow") << -9999 << 2 << -9999 << 65535;
    QTest::newRow("black of its own") << 0 << 2 << 0 << -1;
    QTest::newRow("red of its own") << 255 << 0 << 255 << -1;
}

// A record without a colour of its own shows none, hatched over its data
// source's colour; black is a colour like any other. Untouched, OK writes
// no colour.
void TestLoadWrite::swatchShowsNoColourApartFromBlack() {
    QFETCH(int, colour);
    QFETCH(int, source);
    QFETCH(int, shown);
    QFETCH(int, sourceColour);
    auto s = Plain();
    s->setColour(colour);
    s->setSource(source);
    QWidget owner;
    cRecordForm form(&owner);
    form.LoadRecord(*s, 1);
    QCOMPARE(form.ColourValue(), shown);
    QCOMPARE(form.picColour->property("SourceColour").toInt(), sourceColour);
    // The tooltip is there only for a record without a colour of its own. The test is >= 0 and not
    // > 0, because black is 0.
    QCOMPARE(form.picColour->toolTip().isEmpty(), shown >= 0);
    QCOMPARE(s->HasOwnColour(), colour >= 0);
    // A change elsewhere forces a real write, which must neither give the record a colour nor take
    // one away.
    form.txtSiteName->setText(QStringLiteral("Elsewhere"));
    QVERIFY(form.FormToStation(*s));
    QCOMPARE(s->HasOwnColour(), colour >= 0);
}

void TestLoadWrite::envelopeOrStoredPattern_data() {
    QTest::addColumn<double>("beamWidth");
    QTest::addColumn<double>("gain");
    QTest::addColumn<double>("frequency");
    QTest::addColumn<bool>("envelope");
    // The first row meets all the conditions, and each of the others breaks just one of them: the
    // gain, the frequency or the beam width.
    QTest::newRow("12 degrees, 15 dBi, 500 MHz") << 12.0 << 15.0 << 500.0 << true;
    QTest::newRow("gain at 3.7 dBi") << 12.0 << 3.7 << 500.0 << false;
    QTest::newRow("below 100 MHz") << 12.0 << 15.0 << 98.0 << false;
    QTest::newRow("no beam width") << 0.0 << 15.0 << 500.0 << false;
}

void TestLoadWrite::envelopeOrStoredPattern() {
    QFETCH(double, beamWidth);
    QFETCH(double, gain);
    QFETCH(double, frequency);
    QFETCH(bool, envelope);
    auto s = Envelope();
    s->setAntennaBeamWidth(beamWidth);
    s->setAntennaGain(gain);
    s->setFrequency(frequency);
    QWidget owner;
    cRecordForm form(&owner);
    form.LoadRecord(*s, 1);
    if (envelope) {
        QCOMPARE(form.plotHRPH->Title(), QStringLiteral("F.699-7"));
        QCOMPARE(form.plotHRPV->Title(), QStringLiteral("F.699-7"));
        // The stored pattern has 36 points, so more than that can only come from the calculated
        // curve.
        QVERIFY(form.plotHRPH->NumberElements() > 36); // one point a degree
    } else {
        QCOMPARE(form.plotHRPH->Title(), QStringLiteral("HRP H"));
        for (int i = 0; i < 36; ++i) {
            QCOMPARE(form.plotHRPH->GetLoss(i * 10), double(i % 7));
            // The plots show no decimals, as set in init(). The quarters 0, 0.25, 0.5, 0.75 and 1
            // therefore appear as 0, 0, 1, 1 and 1, while the whole numbers of H stay as they are.
            QCOMPARE(form.plotHRPV->GetLoss(i * 10), std::round(0.25 * (i % 5)));
        }
    }
    // The envelope is written only when the user changes a plot.
    QVERIFY(!form.Changed());
    if (envelope) {
        // Adding a point to the text of the H plot stands for an edit by the user. From then on
        // the whole H curve is written, sampled every 10 degrees, so point 9 is the loss at 90
        // degrees.
        form.plotHRPH->setText(form.plotHRPH->Text() + QStringLiteral("|355\t1"));
        QVERIFY(form.FormToStation(*s));
        QCOMPARE(s->HRPH(9), form.plotHRPH->GetLoss(90));
        // V still has its stored quarter, neither the envelope nor a rounded value, so each plot
        // is tracked separately.
        QCOMPARE(s->HRPV(1), 0.25); // the other plot untouched
    }
}

void TestLoadWrite::coordinationKeepsStatesAndHiddenCountries() {
    auto s = ManyCountries();
    QWidget owner;
    cRecordForm form(&owner);
    form.LoadRecord(*s, 1);
    // The label begins with the code padded to three characters, then a blank and the name in
    // brackets, hence three blanks after F.
    QCOMPARE(form.txtCoordination[0]->text().left(6), QStringLiteral("F   (F"));
    QCOMPARE(form.txtCoordination[19]->text().left(3), QStringLiteral("HNG"));
    QCOMPARE(form.txtCoordination[1]->palette().color(QPalette::Base), QColor(255, 128, 64)); // pending
    QCOMPARE(form.txtCoordination[2]->palette().color(QPalette::Base), QColor(255, 0, 0));    // rejected
    QCOMPARE(form.txtCoordination[0]->palette().color(QPalette::Base), QColor(0, 255, 0));
    // A new country typed into box 0 replaces F; the others keep their state.
    form.txtCoordination[0]->setText(QStringLiteral("B"));
    QVERIFY(form.FormToStation(*s));
    const cCoordinatedCountries& countries = s->CoordinatedCountries();
    // One country left and one came, so the number stays at 26. B takes the first place, which F
    // had, and the order of the others is kept.
    QCOMPARE(countries.Count(), 26);
    QCOMPARE(countries.Item(1).Country(), QStringLiteral("B"));
    QCOMPARE(countries.Item(QStringLiteral("B")).Key(), QStringLiteral("B")); // no padding
    QVERIFY(countries.Item(QStringLiteral("D")).CoordinationPending());
    QVERIFY(countries.Item(QStringLiteral("HOL")).CoordinationRejected());
    // CYP lies beyond the last box and ZZZ is also missing from the country table. Rebuilding the
    // collection from the boxes alone would lose both.
    QVERIFY(countries.InCollection(QStringLiteral("CYP")));
    QVERIFY(countries.Item(QStringLiteral("ZZZ")).CoordinationPending());
    QVERIFY(!countries.InCollection(QStringLiteral("F")));
}

void TestLoadWrite::duplicatesAndPlanReference_data() {
    QTest::addColumn<QList<int>>("duplicates");
    QTest::addColumn<QString>("master");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("tooltip");
    // The second number counts the record itself: two duplicates plus one make 3. A minus sign
    // before the reference marks an exceeded plan; it is not shown as such but turns the text red
    // and brings up the reason as a tooltip.
    QTest::newRow("two duplicates, exceeded plan") << QList<int>{5, 9} << "-123"
                                                   << "2 of 3"
                                                   << "123" << QColor(255, 0, 0) << "Site altitude is higher";
    QTest::newRow("compatible plan") << QList<int>{9} << "123"
                                     << "1 of 2"
                                     << "123" << QColor(Qt::black) << "Compatible";
    // Without duplicates the stored reference is ignored: "-123" appears neither as a number nor
    // in red.
    QTest::newRow("no duplicates") << QList<int>{} << "-123"
                                   << ""
                                   << "N/A" << QColor(Qt::black) << "";
}

void TestLoadWrite::duplicatesAndPlanReference() {
    QFETCH(QList<int>, duplicates);
    QFETCH(QString, master);
    QFETCH(QString, count);
    QFETCH(QString, shown);
    QFETCH(QColor, colour);
    QFETCH(QString, tooltip);
    auto s = Plain();
    cBCStations list;
    list.Add(s, QStringLiteral("ID:7"));
    for (int id : duplicates)
        s->DuplicateReferences().AddID(id);
    s->setFrequencyPlanMasterRecord(master);
    // The reason is set in every row, so the other two rows show that it appears only for an
    // exceeded plan.
    s->setFrequencyPlanMasterCompatibility(QStringLiteral("Site altitude is higher"));
    QWidget owner;
    cRecordForm form(&owner);
    form.LoadRecord(*s, 1);
    QCOMPARE(form.txtNumDuplicates->text(), count);
    QCOMPARE(form.txtFrequencyPlanMasterRecord->text(), shown);
    QCOMPARE(form.txtFrequencyPlanMasterRecord->palette().color(QPalette::Text), colour);
    QCOMPARE(form.txtFrequencyPlanMasterRecord->toolTip(), tooltip);
    QCOMPARE(form.cmdNext[1]->isEnabled(), !duplicates.isEmpty());
}

void TestLoadWrite::codedPickers_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    // Of a chosen item only the code before " - " is written, so "DTT - DVB-T (see GE06D RPC)"
    // becomes "DTT".
    QTest::newRow("item by its exact code") << "A1"
                                            << "A1 - DVB-T 8 MHz / QPSK 1/2"
                                            << "DTT - DVB-T (see GE06D RPC)"
                                            << "DTT";
    // The box is emptied here, and an empty system is written as such. This differs from the
    // frequency, where an empty box keeps the stored value.
    QTest::newRow("DAB is not DTT") << "DAB"
                                    << "DAB - T-DAB (see GE06D RPC)"
                                    << ""
                                    << "";
    QTest::newRow("unknown code shown as typed") << "XYZ"
                                                 << "XYZ"
                                                 << " A1 "
                                                 << "A1";
    // The hyphen in DVB-T has no blanks around it, so it doesn't part a code from a name. Cutting
    // at any hyphen would write "DVB".
    QTest::newRow("typed code with a hyphen") << ""
                                              << ""
                                              << "DVB-T"
                                              << "DVB-T";
}

void TestLoadWrite::codedPickers() {
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    auto s = Plain();
    s->setModulationSystem(stored);
    QWidget owner;
    cRecordForm form(&owner);
    form.LoadRecord(*s, 1);
    QCOMPARE(form.cmbSystem->currentText(), shown);
    form.cmbSystem->setEditText(typed);
    const bool changed = typed != shown;
    // The box's text decides whether there is something to write, even where no item of the list
    // matches it.
    QCOMPARE(form.FormToStation(*s), changed);
    QCOMPARE(s->ModulationSystem(), changed ? written : stored);
}

void TestLoadWrite::typeAndStatusOutsideTheOptions() {
    auto s = OddCodes();
    s->setAntennaHeight(45);
    QWidget owner;
    cRecordForm form(&owner);
    // A record with options selected first, so that nothing stays from it.
    auto other = Plain();
    other->setRecordType(srtLicensed);
    other->setAssignmentStatus(basOnAir);
    form.LoadRecord(*other, 1);
    // Makes sure that an option really was selected; otherwise the empty options after the next
    // load would prove nothing.
    QVERIFY(form.optStatus[0]->isChecked());
    form.LoadRecord(*s, 1);
    QVERIFY(form.LoadComplete());
    for (QRadioButton* option : form.optType)
        QVERIFY(!option->isChecked());
    for (QRadioButton* option : form.optStatus)
        QVERIFY(!option->isChecked());
    QCOMPARE(form.txtAntennaHeight->text(), QStringLiteral("45")); // loaded to the end
    form.txtSiteName->setText(QStringLiteral("Renamed"));
    QVERIFY(form.FormToStation(*s));
    // With no option selected there is no new type or status to write, so the odd codes stay, and
    // the operational flag isn't derived from them either.
    QCOMPARE(s->RecordType(), -1);
    QCOMPARE(s->AssignmentStatus(), 12);
    QCOMPARE(s->Operational(), 0);
}

// Boxes the record gives no value for are emptied, never left from the
// record shown before.
void TestLoadWrite::noValueLeftFromAnotherRecord() {
    QWidget owner;
    cRecordForm form(&owner);
    // The same form shows a full record first, so each of the boxes checked below has something in
    // it that could be left over.
    auto first = Numbered(StationBuilder::FullStation());
    first->setModulationSystem(QStringLiteral("A1"));
    form.LoadRecord(*first, 1);
    auto second = Plain();
    // 95 and 190 degrees lie outside the valid ranges of 90 and 180. Such a position can't be
    // split into the boxes, so all eight are empty.
    second->setLatitude(95);
    second->setLongitude(190);
    second->setModulationSystem(QStringLiteral("QQ"));
    form.LoadRecord(*second, 1);
    for (QLineEdit* box : {form.txtLatDeg, form.txtLatMin, form.txtLatSec, form.txtLatNS, form.txtLonDeg,
                           form.txtLonMin, form.txtLonSec, form.txtLonEW})
        QCOMPARE(box->text(), QString());
    QCOMPARE(form.cmbSystem->currentText(), QStringLiteral("QQ"));
    QCOMPARE(form.txtCoordination[0]->text(), QString());
}

void TestLoadWrite::statusOnAirWritesOperational() {
    auto s = Plain();
    s->setRecordType(srtInternational);
    // Status and flag contradict each other on purpose: on air would imply 1, but the record says
    // 0.
    s->setAssignmentStatus(basOnAir);
    s->setOperational(0);
    QWidget owner;
    cRecordForm form(&owner);
    form.LoadRecord(*s, 1);
    // The box shows the record's own flag, not the one its status implies.
    QCOMPARE(form.chkOperational->checkState(), Qt::Unchecked);
    // Kept as stored while the user changes something else.
    form.txtSiteName->setText(QStringLiteral("Other"));
    QVERIFY(form.FormToStation(*s));
    QCOMPARE(s->Operational(), 0);
    // Choosing a status writes the operational flag it implies.
    form.StatusClicked(basPlannedCoordinated);
    form.StatusClicked(basOnAir);
    form.txtSiteName->setText(QStringLiteral("Again"));
    // The record gets a different status and is loaded again, which starts a new comparison. The
    // click on "on air" is then a real change of status, and both the status and its flag are
    // written.
    s->setAssignmentStatus(basOther);
    form.LoadRecord(*s, 1);
    form.StatusClicked(basOnAir);
    QVERIFY(form.FormToStation(*s));
    QCOMPARE(s->AssignmentStatus(), int(basOnAir));
    QCOMPARE(s->Operational(), 1);
    // Undecided writes -1.
    form.chkOperational->setCheckState(Qt::PartiallyChecked);
    // The third state of the check box has a value of its own and must not be written as 0 or 1.
    QVERIFY(form.FormToStation(*s));
    QCOMPARE(s->Operational(), -1);
}

void TestLoadWrite::datesReadAndWrittenAsDayMonthYear() {
    // In this locale the month comes first. The stored dates must still be read with the day
    // first, or 31/12/1999 would have no value.
    TestSupport::LocaleGuard guard(QLocale(QLocale::English, QLocale::UnitedStates));
    auto s = Dates();
    QWidget owner;
    cRecordForm form(&owner);
    form.LoadRecord(*s, 1);
    // The unreadable entry date shows as no date, rather than as today's or some corrected one.
    QVERIFY(!form.dtEntry->Value());
    QCOMPARE(form.dtInUse->Value(), std::optional<QDate>(QDate(1999, 12, 31)));
    // Day and month are both below 13, so an exchange would still be a valid date and show only in
    // the text: 02/03/2001 instead of 03/02/2001.
    form.dtInUse->setValue(QDate(2001, 2, 3));
    QVERIFY(form.FormToStation(*s));
    QCOMPARE(s->InUseDate(), QStringLiteral("03/02/2001"));
    // Once the user picks a date, it replaces the unreadable text.
    form.dtEntry->setValue(QDate(2002, 1, 4));
    QVERIFY(form.FormToStation(*s));
    QCOMPARE(s->EntryDate(), QStringLiteral("04/01/2002"));
}

// These tests build widgets, move the focus and click, so they need the main function that creates
// a full widget application.
QTEST_MAIN(TestLoadWrite)
#include "tst_loadwrite.moc"
