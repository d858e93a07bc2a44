/*
 * Checks how the record form judges typed text: reading a number, testing a box against its range,
 * keeping the two plane powers and the total in step, and validating the whole form. The tests put
 * text into the boxes directly and call the focus handlers and checks themselves, so the order of
 * calls in a test stands for what a user would do. Verdicts are read back from the box, as its
 * text, tooltip and palette, and from the list of problem lines. The power unit is a global that
 * the forms read, so it is reset before a test runs.
 */
#include "editor/cRecordForm.h"
#include "editor/frmRecord.h"
#include "editor/mFormNumbers.h"
#include "model/cBCStation.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"

#include "TestSupport.h"

#include <QLineEdit>
#include <QtTest>

namespace {

// Reads the background colour in which the checks leave their verdict, white for passed and red
// for refused. The palette can be read without showing the form.
QColor Base(const QLineEdit* box) {
    return box->palette().color(QPalette::Base);
}

// Compared exactly with the box's background, so painting a refusal in another shade of red breaks
// these tests.
const QColor kRed(255, 0, 0);

// Looks a box up by its row name, which lets the data tables name boxes as plain text. The result
// is null for an unknown name, and also where the row's control is not a QLineEdit, so callers
// verify it before use.
QLineEdit* Box(cRecordForm& f, const QString& name) {
    for (const cRecordForm::ControlRow& row : f.Rows())
        if (row.Name == name) return qobject_cast<QLineEdit*>(row.Control);
    return nullptr;
}

} // namespace

// Qt Test pairs the slots by name: reading_data() fills a table, then reading() runs once for each
// of its rows. Every test builds its own form, so a box's text or colour cannot leak from one test
// into the next.
class TestChecks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
    }
    // Runs before each test function and before each data row. checkRange() leaves the index at 1
    // after its dBW rows; without this reset, later tests would be judged from -10 to 70 instead
    // of -40 to 40, and problem lines that name dBkW would not match.
    void init() { g_PowerUnitIndex = 0; }
    void reading_data();
    void reading();
    void checkRange_data();
    void checkRange();
    void planesAndTotal();
    void typedPowerKeepsEveryCharacter_data();
    void typedPowerKeepsEveryCharacter();
    void requiredPowersFollowThePolarisation_data();
    void requiredPowersFollowThePolarisation();
    void siteNameAndPolarisationRequired();
    void frequencyIsJudgedWithoutAPosition();
    void loneTotalIsItsPlanesPower();
    void blankFormPassesEveryCheck();
    void refusalsFollowTheFormsOrder();
    void okChecksKeepTheTypedText_data();
    void okChecksKeepTheTypedText();
};

// Trailing reports text left over after the number. Blanks around the number do not count: "
// -3.25 " reads as -3.25 with nothing trailing, while "87.5 MHz" still gives 87.5 but sets the
// flag.
void TestChecks::reading_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("trailing");
    QTest::newRow("point") << "87.5" << 87.5 << false;
    QTest::newRow("comma") << "87,5" << 87.5 << false;
    QTest::newRow("blanks around") << "  -3.25 " << -3.25 << false;
    QTest::newRow("exponent") << "1e3" << 1000.0 << false;
    QTest::newRow("unit after the number") << "87.5 MHz" << 87.5 << true;
    // This row and the next both read as 0, so the value alone cannot tell them apart. Trailing is
    // true for a text that is no number and false for an empty one.
    QTest::newRow("no number") << "abc" << 0.0 << true;
    QTest::newRow("empty") << "" << 0.0 << false;
}

void TestChecks::reading() {
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(bool, trailing);
    const mFormNumbers::Reading r = mFormNumbers::Read(text);
    QCOMPARE(r.Value, value);
    QCOMPARE(r.Trailing, trailing);
}

// In these rows a passed box is rewritten in its own format and has an empty tooltip, while a
// refused box keeps the typed text and explains itself in the tooltip. The column "unit" is the
// value given to g_PowerUnitIndex.
void TestChecks::checkRange_data() {
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QString>("tooltip");
    const QString frequencyRange = QStringLiteral("Enter a value between 0.1 and 99999");
    // An empty box asks for a value.
    QTest::newRow("empty frequency") << 0 << "txtFrequency"
                                     << ""
                                     << "" << false << "Enter a value between 0.1 and 99999";
    // A text that is no number stays as typed.
    QTest::newRow("abc") << 0 << "txtFrequency"
                         << "abc"
                         << "abc" << false << frequencyRange;
    QTest::newRow("comma decimal") << 0 << "txtFrequency"
                                   << "87,5"
                                   << "87.500" << true << "";
    // The number alone, 87.5, would lie in range; the unit typed after it is what refuses the box.
    QTest::newRow("text after the number") << 0 << "txtFrequency"
                                           << "87.5 MHz"
                                           << "87.5 MHz" << false << frequencyRange;
    // Minutes and seconds are shown with two digits, so a passed 5 becomes 05. Degrees are not
    // padded to a fixed width in this way by the rows below.
    QTest::newRow("5 minutes") << 0 << "txtLatMin"
                               << "5"
                               << "05" << true << "";
    // Degrees, minutes and seconds are whole: a fraction stays as typed and
    // is refused, never rounded into the box without a word.
    QTest::newRow("59.6 seconds") << 0 << "txtLatSec"
                                  << "59.6"
                                  << "59.6" << false << "Enter a whole number between 0 and 59";
    QTest::newRow("5.5 seconds") << 0 << "txtLonSec"
                                 << "5.5"
                                 << "5.5" << false << "Enter a whole number between 0 and 59";
    QTest::newRow("whole seconds written as decimals") << 0 << "txtLonSec"
                                                       << "5.0"
                                                       << "05" << true << "";
    QTest::newRow("fractional degrees") << 0 << "txtLatDeg"
                                        << "51.5"
                                        << "51.5" << false << "Enter a whole number between 0 and 89";
    QTest::newRow("whole degrees written as decimals") << 0 << "txtLatDeg"
                                                       << "51.0"
                                                       << "51" << true << "";
    // An exponent moves the point: 2.5e1 is whole, 5e-1 is not.
    QTest::newRow("whole degrees with an exponent") << 0 << "txtLatDeg"
                                                    << "2.5e1"
                                                    << "25" << true << "";
    QTest::newRow("a fraction by its exponent") << 0 << "txtLatSec"
                                                << "5e-1"
                                                << "5e-1" << false << "Enter a whole number between 0 and 59";
    QTest::newRow("longitude 179") << 0 << "txtLonDeg"
                                   << "179"
                                   << "179" << true << "";
    // The upper limit is inclusive at 179, as the row before shows, so 180 is the first whole
    // degree refused. Its tooltip names the range, because the text is a whole number and only its
    // size is wrong.
    QTest::newRow("longitude 180") << 0 << "txtLonDeg"
                                   << "180"
                                   << "180" << false << "Enter a value between 0 and 179";
    QTest::newRow("bandwidth 200.0") << 0 << "txtBandwidth"
                                     << "200.0"
                                     << "200" << true << "";
    QTest::newRow("antenna height 0") << 0 << "txtAntennaHeight"
                                      << "0"
                                      << "0" << false << "Enter a value between 1 and 999";
    QTest::newRow("antenna height 1") << 0 << "txtAntennaHeight"
                                      << "1"
                                      << "1" << true << "";
    // A bandwidth below 1 is refused for its range. Unlike the degree, minute and second boxes,
    // its tooltip does not ask for a whole number.
    QTest::newRow("bandwidth 0.5") << 0 << "txtBandwidth"
                                   << "0.5"
                                   << "0.5" << false << "Enter a value between 1 and 99999";
    // With unit 0 the power limits are -40 and 40, both in dBkW. The limit itself passes and is
    // shown with one decimal; 40.1 in the next row is just past it.
    QTest::newRow("dBkW 40") << 0 << "txtERPH"
                             << "40"
                             << "40.0" << true << "";
    QTest::newRow("dBkW 40.1") << 0 << "txtERPH"
                               << "40.1"
                               << "40.1" << false << "Enter a value between -40 and 40";
    // With unit 1 the same limits are expressed in dBW, 30 higher because 1 kW is 1000 W: 40
    // becomes 70 and -40 becomes -10. This is why -10.5, fine in dBkW, is refused in the next row.
    QTest::newRow("dBW 70") << 1 << "txtTotalERP"
                            << "70"
                            << "70.0" << true << "";
    QTest::newRow("dBW -10.5") << 1 << "txtERPV"
                               << "-10.5"
                               << "-10.5" << false << "Enter a value between -10 and 70";
}

// Takes the limits and the format from RangeOf() and hands them to CheckRange(), so a row tests
// both the range assigned to a box and the judgement made with it.
void TestChecks::checkRange() {
    QFETCH(int, unit);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, passes);
    QFETCH(QString, tooltip);
    // Must come before RangeOf() is asked, since the limits of the power boxes depend on the unit.
    g_PowerUnitIndex = unit;
    QWidget owner;
    cRecordForm form(&owner);
    // A blank form passes its checks whatever the boxes hold, so the flag has to be cleared before
    // a refusal can be expected.
    form.Blank = false;
    QLineEdit* edit = Box(form, box);
    QVERIFY(edit);
    edit->setText(typed);
    double minimum = 0, maximum = 0;
    QString format;
    // RangeOf() fills the three variables through references; the zeros above are placeholders,
    // not limits to check against.
    QVERIFY(form.RangeOf(edit, minimum, maximum, format));
    QCOMPARE(form.CheckRange(edit, minimum, maximum, format), passes);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(edit->toolTip(), tooltip);
    // The colours change as a pair: blue text on white when passed, white text on red when
    // refused. The font is bold in both cases.
    QCOMPARE(Base(edit), passes ? QColor(Qt::white) : kRed);
    QCOMPARE(edit->palette().color(QPalette::Text), passes ? QColor(0, 0, 255) : QColor(Qt::white));
    QVERIFY(edit->font().bold());
}

// One form is carried through the whole sequence, so each step starts from the powers the previous
// one left behind.
void TestChecks::planesAndTotal() {
    QWidget owner;
    cRecordForm form(&owner);
    form.Blank = false;
    form.txtPolarisation->setText(QStringLiteral("Mixed"));
    form.txtERPH->setText(QStringLiteral("10"));
    form.txtERPV->setText(QStringLiteral("10"));
    form.PlaneLostFocus(true);
    // Decibels do not add directly. A level of 10 dB is a factor of 10, so two such planes give
    // 20, and 10 * log10(20) = 13.01, shown as 13.0.
    QCOMPARE(form.txtTotalERP->text(), QStringLiteral("13.0"));
    // A typed total moves both planes by the same dB: 9.9 and 9.9 sum to
    // 12.91.
    form.txtTotalERP->setText(QStringLiteral("12.9"));
    // The total drops from about 13.01 to 12.9, so both planes drop by about 0.11, from 10 to
    // 9.89, shown as 9.9.
    form.TotalLostFocus();
    // The rounded planes sum to 12.91 and not to 12.9, yet the total must stay white: a difference
    // caused by rounding to one decimal is no refusal.
    QCOMPARE(Base(form.txtTotalERP), QColor(Qt::white));
    QCOMPARE(form.txtERPH->text(), QStringLiteral("9.9"));
    QCOMPARE(form.txtERPV->text(), QStringLiteral("9.9"));
    // The full check judges the total by its range alone.
    form.txtSiteName->setText(QStringLiteral("Site"));
    form.ValidateERP();
    QCOMPARE(Base(form.txtTotalERP), QColor(Qt::white));
    // A single plane follows the total.
    form.txtERPV->clear();
    // The polarisation is still Mixed here; the emptied vertical box is what leaves one plane.
    // That plane takes the whole total, 7.0, where two equal planes would get about 4.0 each.
    form.txtTotalERP->setText(QStringLiteral("7"));
    form.TotalLostFocus();
    QCOMPARE(form.txtERPH->text(), QStringLiteral("7.0"));
}

void TestChecks::typedPowerKeepsEveryCharacter_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("passes");
    QTest::newRow("letter O and unit") << "1O.5 dBW" << false;
    QTest::newRow("comma decimal") << "1,5" << true;
    QTest::newRow("signs") << "-+3" << false;
    // Reads as 25, which lies within the dBkW limits that init() has put in force.
    QTest::newRow("exponent") << "2.5e1" << true;
}

// A power box keeps what is set into it, as every number box does; its
// check reads the text as it stands.
void TestChecks::typedPowerKeepsEveryCharacter() {
    QFETCH(QString, typed);
    QFETCH(bool, passes);
    // Uses the form inside a real frmRecord window, so whatever the window attaches to its power
    // boxes is in effect too. The reference taken from it is valid only while the window lives.
    frmRecord window;
    cRecordForm& f = window.Form();
    f.Blank = false;
    f.txtERPH->setText(typed);
    // Compared before and after the check. The first comparison catches a filter acting on the
    // text as it is set, the second a check that rewrites it: CheckBox() leaves "1,5" alone,
    // whereas CheckRange() turned "87,5" into "87.500".
    QCOMPARE(f.txtERPH->text(), typed);
    QCOMPARE(f.CheckBox(f.txtERPH), passes);
    QCOMPARE(f.txtERPH->text(), typed);
}

// The horizontal power is given and the vertical one is missing. Horizontal needs just the first,
// Mixed needs both, and with no polarisation chosen the vertical box is still refused.
void TestChecks::requiredPowersFollowThePolarisation_data() {
    QTest::addColumn<QString>("polarisation");
    QTest::addColumn<bool>("passes");
    QTest::newRow("Horizontal") << "Horizontal" << true;
    QTest::newRow("Mixed") << "Mixed" << false;
    QTest::newRow("empty") << "" << false;
}

void TestChecks::requiredPowersFollowThePolarisation() {
    QFETCH(QString, polarisation);
    QFETCH(bool, passes);
    QWidget owner;
    cRecordForm form(&owner);
    form.Blank = false;
    form.txtPolarisation->setText(polarisation);
    form.txtERPH->setText(QStringLiteral("3"));
    form.txtERPV->clear();
    // Equal to the horizontal power, so the total gives no reason of its own for a refusal and the
    // empty vertical box decides the result.
    form.txtTotalERP->setText(QStringLiteral("3"));
    QCOMPARE(form.ValidateERP(), passes);
    // Covers both directions at once: the vertical box must be red when the check fails and must
    // not be red when it passes.
    QCOMPARE(Base(form.txtERPV) == kRed, !passes);
}

namespace {

// Makes a horizontal FM record that passes every check, at the given position.
void SetHorizontalStation(cBCStation& station, double latitude, double longitude) {
    station.setSiteName(QStringLiteral("Site"));
    station.setFrequency(98.5);
    station.setBandwidth(300);
    station.setAntennaHeight(50);
    station.setPolarisation(bcpHorizontal);
    // The vertical power is left unset, which a horizontal record may do. Tests that change the
    // total rely on this value of 3.
    station.setERPH(3);
    station.setLatitude(latitude);
    station.setLongitude(longitude);
}

} // namespace

void TestChecks::siteNameAndPolarisationRequired() {
    cBCStation station;
    SetHorizontalStation(station, 51, -1);
    QWidget owner;
    cRecordForm form(&owner);
    form.LoadRecord(station, 1);
    // Proves that the record passes untouched, so the refusals below come from the one box changed
    // before each of them.
    QVERIFY(form.ValidateForm());
    form.txtSiteName->clear();
    QVERIFY(!form.ValidateForm());
    QCOMPARE(Base(form.txtSiteName), kRed);
    // A single blank is enough to count as a name. The site box must return to white although the
    // form is still refused, now for its polarisation: a new validation repaints the boxes it
    // passes.
    form.txtSiteName->setText(QStringLiteral(" "));
    form.txtPolarisation->clear();
    QVERIFY(!form.ValidateForm());
    QCOMPARE(Base(form.txtSiteName), QColor(Qt::white));
    QCOMPARE(Base(form.txtPolarisation), kRed);
}

// The position boxes of a record without a position are not judged; the
// boxes checked beside them still are.
void TestChecks::frequencyIsJudgedWithoutAPosition() {
    cBCStation station;
    // With both coordinates unset the position boxes load empty, and wholly empty boxes are
    // accepted as no position. One missing box among filled ones is refused, as
    // refusalsFollowTheFormsOrder() shows.
    SetHorizontalStation(station, UnsetValue, UnsetValue);
    QWidget owner;
    cRecordForm form(&owner);
    form.LoadRecord(station, 1);
    QCOMPARE(form.txtLatDeg->text(), QString());
    QVERIFY(form.ValidateForm());
    form.txtFrequency->setText(QStringLiteral("100000"));
    QStringList problems;
    QVERIFY(!form.ValidateForm(&problems));
    // A problem line joins the label of the box and the reason for the refusal. Comparing the
    // whole list also proves that the empty position adds no line.
    QCOMPARE(problems, QStringList{QStringLiteral("Frequency (MHz): Enter a value between 0.1 and 99999")});
    QCOMPARE(Base(form.txtFrequency), kRed);
    QCOMPARE(Base(form.txtLatDeg), QColor(Qt::white));
}

void TestChecks::blankFormPassesEveryCheck() {
    QWidget owner;
    cRecordForm form(&owner);
    form.ClearForm();
    // The same text and limits are refused in checkRange() once the form is not blank. Here the
    // text must also survive the loss of focus without being reformatted.
    form.txtFrequency->setText(QStringLiteral("abc"));
    QVERIFY(form.CheckRange(form.txtFrequency, 0.1, 99999, QStringLiteral("0.000")));
    form.RangeBoxLostFocus(form.txtFrequency);
    QCOMPARE(form.txtFrequency->text(), QStringLiteral("abc"));
}

// Over one plane, a changed total that is not that plane's power is refused
// at OK, as a total off the sum of two planes is.
void TestChecks::loneTotalIsItsPlanesPower() {
    cBCStation station;
    SetHorizontalStation(station, 51, -1);
    QWidget owner;
    cRecordForm form(&owner);
    form.LoadRecord(station, 1);
    // The loaded horizontal power is 3, so 5.0 disagrees with it. Setting the text does not call
    // TotalLostFocus(), which would have moved the plane to the new total and removed the
    // conflict.
    form.txtTotalERP->setText(QStringLiteral("5.0"));
    QStringList problems;
    QVERIFY(!form.ValidateForm(&problems));
    QCOMPARE(problems, QStringList{QStringLiteral(
                           "Total ERP (dBkW): Total power should be the power of the polarisation's plane")});
    form.txtERPH->setText(QStringLiteral("5.0"));
    QVERIFY(form.ValidateForm());
}

// Several refusals at once: every box is judged and painted, and the lines
// come in the order of the checks (powers, position, ranges, names).
void TestChecks::refusalsFollowTheFormsOrder() {
    cBCStation station;
    SetHorizontalStation(station, 51, -1);
    QWidget owner;
    cRecordForm form(&owner);
    form.LoadRecord(station, 1);
    form.txtTotalERP->setText(QStringLiteral("5.0"));
    // Empties one position box while the others stay filled, which makes the position incomplete
    // instead of absent.
    form.txtLatSec->clear();
    form.txtFrequency->setText(QStringLiteral("100000"));
    form.txtSiteName->clear();
    QStringList problems;
    QVERIFY(!form.ValidateForm(&problems));
    // The extra parentheses around the expected list keep the preprocessor from splitting it at
    // its commas into further macro arguments.
    QCOMPARE(
        problems,
        (QStringList{
            QStringLiteral("Total ERP (dBkW): Total power should be the power of the polarisation's plane"),
            QStringLiteral("Position: a position needs every box. Fill Latitude seconds, or empty every "
                           "position box to remove the position (Delete empties the N/S and E/W boxes)"),
            QStringLiteral("Frequency (MHz): Enter a value between 0.1 and 99999"),
            QStringLiteral("Site/assignment name: enter the name")}));
    for (const QLineEdit* box : {form.txtTotalERP, form.txtLatSec, form.txtFrequency, form.txtSiteName})
        QCOMPARE(Base(box), kRed);
    // An incomplete position marks the box that is missing; the filled degrees beside it stay
    // white.
    QCOMPARE(Base(form.txtLatDeg), QColor(Qt::white));
}

// Most of these texts would be rewritten by CheckRange(), for example "5" to "05" and "200.0" to
// "200", so an unchanged box shows that validation does not go through that rewriting.
void TestChecks::okChecksKeepTheTypedText_data() {
    QTest::addColumn<bool>("batch"); // the batch form's boxes, judged as a record's
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::newRow("5 minutes") << false << "txtLatMin"
                               << "5";
    QTest::newRow("whole degrees written as decimals") << false << "txtLatDeg"
                                                       << "51.0";
    QTest::newRow("bandwidth 200.0") << false << "txtBandwidth"
                                     << "200.0";
    QTest::newRow("comma decimal frequency") << false << "txtFrequency"
                                             << "98,5";
    QTest::newRow("batch form, 5 seconds") << true << "txtLonSec"
                                           << "5";
    QTest::newRow("batch form, antenna height 050") << true << "txtAntennaHeight"
                                                    << "050";
}

// OK's checks pass a number in range without rewriting its box: the box
// shows what was typed until the draft shows its value.
void TestChecks::okChecksKeepTheTypedText() {
    QFETCH(bool, batch);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QWidget owner;
    cRecordForm form(&owner);
    form.Blank = false;
    form.BatchMode = batch;
    QLineEdit* edit = Box(form, box);
    QVERIFY(edit);
    edit->setText(typed);
    // The verdict on the whole form is ignored, because the boxes not named in the row were never
    // filled. What counts is that this one box keeps its text and is not painted red.
    form.ValidateForm();
    QCOMPARE(edit->text(), typed);
    QCOMPARE(Base(edit), QColor(Qt::white));
}

// Supplies a main() that creates the application object the widgets need. The include after it is
// required because a class with Q_OBJECT is declared in a .cpp, so its generated code has to be
// compiled here.
QTEST_MAIN(TestChecks)
#include "tst_checks.moc"
