/*
 * Drives the record editor through its own widgets and checks how a change in one control carries
 * over to others: polarisation, type and status, the operational flag, dates, frequency,
 * bandwidth, channel, plan reference, pickers and colours. Each test builds a fresh EditorFixture,
 * adds and adjusts the station, opens the form, acts on it and then compares the boxes, their edit
 * marks and often the station itself. Answers to prompts are queued in the fixture before the
 * click that asks for them. Station values are compared before and after Update, OK or Cancel,
 * because the form is expected to hold changes back until they are accepted.
 */
#include "controls/antenna_plot/AntennaPlot.h"
#include "editor/ctlDatePicker.h"
#include "model/cCoordinatedCountries.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"

#include "EditorFixture.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// The user picks an item of the shown picker.
void Choose(QComboBox* picker, int item) {
    // setCurrentIndex does not send activated, which Qt keeps for a choice by the user, so the
    // signal is sent by hand. It also goes out when the item is already the current one, as the
    // "chosen again" rows need.
    picker->setCurrentIndex(item);
    emit picker->activated(item);
}

QByteArray Saved(cBCStations& stations) {
    // The directory is deleted when the function returns, so the file is read into memory while it
    // still exists.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.cvr"));
    stations.SaveStations(path);
    return TestSupport::ReadBytes(path);
}

} // namespace

class TestLinkedEditing : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests, so the country data and the user name are shared by them, while
    // stations and windows are not.
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
        g_CurrentUser = QStringLiteral("HOST\\editor");
    }
    void polarisation_data();
    void polarisation();
    void typeAndStatus_data();
    void typeAndStatus();
    void reenabledStatusMarked();
    void operationalLink_data();
    void operationalLink();
    void inUseDateKeepsTheOperationalChoice_data();
    void inUseDateKeepsTheOperationalChoice();
    void serviceFrames_data();
    void serviceFrames();
    void defaultBandwidth_data();
    void defaultBandwidth();
    void defaultAfterAFrequencyWithoutOne_data();
    void defaultAfterAFrequencyWithoutOne();
    void defaultBandwidthLeavesATypedText_data();
    void defaultBandwidthLeavesATypedText();
    void channelDialog_data();
    void channelDialog();
    void channelFollowsTheBandwidth();
    void channelChangeCancelledLeavesTheSavedFile();
    void planReference_data();
    void planReference();
    void pickers_data();
    void pickers();
    void leavingMarksChecksAndCombos();
    void gridReferenceCountsAsAnEdit();
    void deletionColour();
    void colourDialog_data();
    void colourDialog();
};

// The strings hold one digit per control, in the order given beside each column. "1010" means that
// ERPH and plotHRPH are enabled, and "01" that only the ERPV box was emptied.
void TestLinkedEditing::polarisation_data() {
    QTest::addColumn<int>("item"); // -1: the picker is left without a choice
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("enabled"); // ERPH, ERPV, plotHRPH, plotHRPV
    QTest::addColumn<QString>("emptied"); // ERPH, ERPV
    QTest::addColumn<QString>("points");  // H and V pattern points
    QTest::addColumn<bool>("marked");
    // Going from Mixed to Horizontal disables the vertical side, empties its ERP box and drops its
    // pattern, so 36/36 becomes 36/0.
    QTest::newRow("Horizontal") << 1 << "Horizontal"
                                << "1010"
                                << "01"
                                << "36/0" << true;
    QTest::newRow("Vertical") << 2 << "Vertical"
                              << "0101"
                              << "10"
                              << "0/36" << true;
    // Choosing the value that the record already has changes no box and sets no mark.
    QTest::newRow("Mixed, the same") << 3 << "Mixed"
                                     << "1111"
                                     << "00"
                                     << "36/36" << false;
    QTest::newRow("left without a choice") << -1 << "Mixed"
                                           << "1111"
                                           << "00"
                                           << "36/36" << false;
}

void TestLinkedEditing::polarisation() {
    QFETCH(int, item);
    QFETCH(QString, text);
    QFETCH(QString, enabled);
    QFETCH(QString, emptied);
    QFETCH(QString, points);
    QFETCH(bool, marked);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    station->setPolarisation(bcpMixed);
    // An ERP of 0 is shown as text and not as an empty box: the Mixed rows expect "00". An empty
    // box in the other rows is therefore the result of the polarisation change.
    station->setERPH(0);
    station->setERPV(0);
    e.Open(0);
    cRecordForm& f = e.form();
    // Focus on the text box brings up the picker in its place; moving the focus on hides it again,
    // and the text box then holds the choice.
    e.Focus(f.txtPolarisation);
    QVERIFY(f.cmbPolarisation->isVisible());
    QCOMPARE(f.cmbPolarisation->currentText(), QStringLiteral("Mixed"));
    if (item >= 0) Choose(f.cmbPolarisation, item);
    e.Focus(f.txtSiteName);
    QVERIFY(!f.cmbPolarisation->isVisible());
    QCOMPARE(f.txtPolarisation->text(), text);
    // QString::number turns each bool into "0" or "1", so four states are compared as one string
    // and a failure shows which control differs.
    const QString state = QString::number(f.txtERPH->isEnabled()) + QString::number(f.txtERPV->isEnabled()) +
                          QString::number(f.plotHRPH->Enabled()) + QString::number(f.plotHRPV->Enabled());
    QCOMPARE(state, enabled);
    QCOMPARE(QString::number(f.txtERPH->text().isEmpty()) + QString::number(f.txtERPV->text().isEmpty()),
             emptied);
    QCOMPARE(QString::number(f.plotHRPH->NumberElements()) + u'/' +
                 QString::number(f.plotHRPV->NumberElements()),
             points);
    QCOMPARE(EditorFixture::Marked(f.txtPolarisation), marked);
}

// Position in the string is the status index. "1101100011" leaves 0, 1, 3, 4, 8 and 9 open and
// disables 2, 5, 6 and 7.
void TestLinkedEditing::typeAndStatus_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("enabled"); // statuses 0 to 9
    QTest::newRow("In-use") << 0 << "1101100011";
    QTest::newRow("Licensed") << 1 << "1101100011";
    QTest::newRow("International") << 2 << "1111111111";
    QTest::newRow("Undefined") << 3 << "1111111111";
}

void TestLinkedEditing::typeAndStatus() {
    QFETCH(int, type);
    QFETCH(QString, enabled);
    EditorFixture e;
    e.Add(1, QStringLiteral("Hilltop"));
    e.Open(0);
    cRecordForm& f = e.form();
    // The box has to start ticked, or the unticked state checked after the click would prove
    // nothing.
    QCOMPARE(f.chkOperational->checkState(), Qt::Checked);
    f.optType[type]->click();
    QString state;
    for (QRadioButton* option : f.optStatus)
        state += QString::number(option->isEnabled());
    QCOMPARE(state, enabled);
    QVERIFY(f.optType[type]->isChecked());
    // A click on any of the four types selects status 9 in place of the earlier choice, and the
    // operational box loses its tick.
    QVERIFY(f.optStatus[9]->isChecked());
    QVERIFY(!f.optStatus[0]->isChecked());
    QCOMPARE(f.chkOperational->checkState(), Qt::Unchecked);
    QVERIFY(EditorFixture::Marked(f.optType[type]));
    QVERIFY(EditorFixture::Marked(f.optStatus[9]));
    // The box changed only as a consequence of the type click, so it carries no mark, unlike the
    // type and status options.
    QVERIFY(!EditorFixture::Marked(f.chkOperational));
}

// Options that a type click enables again carry the edit mark; the others do not.
void TestLinkedEditing::reenabledStatusMarked() {
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    // In-use disables statuses 2, 5, 6 and 7, which gives the click on International something to
    // enable again.
    station->setRecordType(srtInUse);
    e.Open(0);
    cRecordForm& f = e.form();
    QVERIFY(!f.optStatus[5]->isEnabled());
    f.optType[srtInternational]->click();
    QString marks;
    for (QRadioButton* option : f.optStatus)
        marks += QString::number(EditorFixture::Marked(option));
    QCOMPARE(marks, QStringLiteral("0010011101")); // 2, 5, 6, 7 enabled again; 9 selected by the click
}

void TestLinkedEditing::operationalLink_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("operational");
    QTest::newRow("On-air ticks") << "status 0" << int(Qt::Checked);
    QTest::newRow("Archived unticks") << "status 3" << int(Qt::Unchecked);
    QTest::newRow("an in-use date ticks") << "date on" << int(Qt::Checked);
    QTest::newRow("no in-use date unticks") << "date off" << int(Qt::Unchecked);
}

void TestLinkedEditing::operationalLink() {
    QFETCH(QString, action);
    QFETCH(int, operational);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    // The "date off" row needs a record with a date and a ticked flag, so that removing the date
    // has something to untick. The other rows start with status 3, no flag and no date set here.
    const bool dateOff = action == QLatin1String("date off");
    station->setAssignmentStatus(dateOff ? basOnAir : 3);
    // The box shows the record's own flag.
    station->setOperational(dateOff ? 1 : 0);
    if (dateOff) station->setInUseDate(QStringLiteral("01/02/2003"));
    e.Open(0);
    cRecordForm& f = e.form();
    QCOMPARE(f.chkOperational->checkState(), dateOff ? Qt::Checked : Qt::Unchecked);
    if (action.startsWith(QLatin1String("status")))
        f.optStatus[action.back().digitValue()]->click();
    else
        f.dtInUse->CheckBox()->click();
    QCOMPARE(int(f.chkOperational->checkState()), operational);
    if (action.startsWith(QLatin1String("date"))) QVERIFY(EditorFixture::Marked(f.dtInUse));
}

// The steps of an action are separated by ", " and run from left to right on one open form.
void TestLinkedEditing::inUseDateKeepsTheOperationalChoice_data() {
    QTest::addColumn<bool>("dated");      // the record holds an in-use date
    QTest::addColumn<int>("operational"); // the record's flag
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("after"); // the flag after the action and OK
    // Taking the date away and putting it back restores the record's presence of a date, so the
    // flag returns to the record's 0 and is not ticked as it would be for a new date.
    QTest::newRow("dated, not operational: unticked and ticked back") << true << 0 << "untick, tick" << 0;
    QTest::newRow("dated, operational: unticked and ticked back") << true << 1 << "untick, tick" << 1;
    QTest::newRow("dated, not operational: unticked") << true << 0 << "untick" << 0;
    // Taking the date away for good unticks the flag, so OK stores 0 over the record's 1.
    QTest::newRow("dated, operational: unticked") << true << 1 << "untick" << 0;
    QTest::newRow("dated, not operational: another date") << true << 0 << "date" << 0;
    QTest::newRow("dated, not operational: another date pasted") << true << 0 << "paste" << 0;
    // A pasted date counts like a ticked box: there was none before, so the flag goes from 0 to 1.
    QTest::newRow("no date, not operational: a date pasted") << false << 0 << "paste" << 1;
    QTest::newRow("no date, not operational: ticked and unticked") << false << 0 << "tick, untick" << 0;
    // The user's own choice of the flag stays through another date.
    QTest::newRow("dated, not operational: flag ticked, another date") << true << 0 << "flag, date" << 1;
    // The first step gives a date and ticks the flag, the second unticks it by hand, and the third
    // only replaces one date by another, so the user's 0 is what OK stores.
    QTest::newRow("no date, not operational: a date, flag unticked, another date")
        << false << 0 << "tick, flag, date" << 0;
}

// The operational flag follows the in-use date where a date is given where
// there was none, or taken away; one date in place of another, or the
// record's presence of a date put back, leaves the flag as the record or the
// user left it.
void TestLinkedEditing::inUseDateKeepsTheOperationalChoice() {
    QFETCH(bool, dated);
    QFETCH(int, operational);
    QFETCH(QString, action);
    QFETCH(int, after);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    station->setAssignmentStatus(3);
    station->setOperational(operational);
    if (dated) station->setInUseDate(QStringLiteral("01/02/2003"));
    e.Open(0);
    cRecordForm& f = e.form();
    QCOMPARE(f.chkOperational->checkState(), operational ? Qt::Checked : Qt::Unchecked);
    // "tick" and "untick" click the date's box, "flag" the operational box.
    for (const QString& step : action.split(QStringLiteral(", ")))
        if (step == QLatin1String("date"))
            f.dtInUse->DateEdit()->setDate(QDate(2010, 6, 5));
        else if (step == QLatin1String("paste"))
            f.PasteFields(QStringLiteral("dtInUse,,Value,05/06/2010\r\n"));
        else if (step == QLatin1String("flag"))
            f.chkOperational->click();
        else
            f.dtInUse->CheckBox()->click();
    // The date control is marked at the end of every row, those that untick and tick it back
    // included.
    QVERIFY(EditorFixture::Marked(f.dtInUse));
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    // The window closes only if OK accepts the form; otherwise the collected messages are printed
    // to show what was refused.
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(station->Operational(), after);
}

// The rows sit on the edges of the bands and just outside them. Both edges count as inside: 108
// still shows frame 1, while 108.001 already falls to frame 2.
void TestLinkedEditing::serviceFrames_data() {
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<int>("frame");
    QTest::addColumn<QString>("legbacBoxes"); // enabled, disabled or as before ("-")
    QTest::newRow("87.5") << "87.5" << 1 << "1";
    QTest::newRow("108") << "108" << 1 << "1";
    QTest::newRow("108.001") << "108.001" << 2 << "-";
    QTest::newRow("174") << "174" << 0 << "0";
    QTest::newRow("240") << "240" << 0 << "0";
    QTest::newRow("240.5") << "240.5" << 2 << "-";
    QTest::newRow("470") << "470" << 0 << "0";
    QTest::newRow("862") << "862" << 0 << "0";
    QTest::newRow("863") << "863" << 2 << "-";
}

void TestLinkedEditing::serviceFrames() {
    QFETCH(QString, frequency);
    QFETCH(int, frame);
    QFETCH(QString, legbacBoxes);
    EditorFixture e;
    // 200 MHz opens the form on frame 0, where the three boxes are disabled. This is the earlier
    // state that the "-" rows expect to find unchanged.
    e.Add(1, QStringLiteral("Hilltop"), 200);
    e.Open(0);
    cRecordForm& f = e.form();
    QVERIFY(!f.txtApertures->isEnabled()); // the GE06D frame greyed them
    // Setting the text is enough to switch the frames; the focus does not have to leave the box.
    f.txtFrequency->setText(frequency);
    // Exactly one of the three frames may be visible, so the other two are checked for being
    // hidden.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(f.fraService[i]->isVisible(), i == frame);
    // For "-" the boxes keep the state from before the change, which is disabled here: 240.5 shows
    // frame 2 and leaves them at "0".
    const QString expected = legbacBoxes == QLatin1String("-") ? QStringLiteral("0") : legbacBoxes;
    for (QLineEdit* box : {f.txtApertures, f.txtVRPMax, f.txtA1Suppression})
        QCOMPARE(QString::number(box->isEnabled()), expected);
}

// The box column is the text put into the bandwidth box before the frequency changes;
// recordBandwidth is what the station holds meanwhile, with 0 for none.
void TestLinkedEditing::defaultBandwidth_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<double>("recordBandwidth");
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<QString>("shown");
    QTest::newRow("100 MHz") << "" << 0.0 << "100"
                             << "300";
    QTest::newRow("200 MHz") << "" << 0.0 << "200"
                             << "1536";
    QTest::newRow("500 MHz") << "" << 0.0 << "500"
                             << "8000";
    // 861 has no default of its own, so the emptied box is filled from the record's 7000.
    QTest::newRow("861 MHz keeps the record's") << "" << 7000.0 << "861"
                                                << "7000";
    // Without a band default the box stays empty for the next default.
    QTest::newRow("861 MHz, record without one") << "" << 0.0 << "861"
                                                 << "";
    // The box already holds 200, so the 8000 that belongs to 500 MHz is not put in.
    QTest::newRow("a bandwidth above 0 stays") << "200" << 200.0 << "500"
                                               << "200";
}

// The default goes into the form only: the record keeps its bandwidth
// until Update, and Cancel drops it.
void TestLinkedEditing::defaultBandwidth() {
    QFETCH(QString, box);
    QFETCH(double, recordBandwidth);
    QFETCH(QString, frequency);
    QFETCH(QString, shown);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    e.Open(0);
    // The station is changed after the form has opened, so the 7000 of the 861 MHz row can reach
    // the box only if the form looks at the station again later.
    station->setBandwidth(recordBandwidth);
    cRecordForm& f = e.form();
    f.txtBandwidth->setText(box);
    e.Focus(f.txtFrequency);
    f.txtFrequency->setText(frequency);
    e.Focus(f.txtSiteName);
    QCOMPARE(f.txtBandwidth->text(), shown);
    // A mark is due only where an empty box was filled. A bandwidth that stayed, or a box left
    // empty, has none.
    QCOMPARE(EditorFixture::Marked(f.txtBandwidth), box.isEmpty() && !shown.isEmpty());
    QCOMPARE(station->Bandwidth(), recordBandwidth);
    // The station is compared on both sides of Cancel: the first check shows that the default was
    // not written early, the second that closing did not write it either.
    e.window.cmdCancel_Click();
    QCOMPARE(station->Bandwidth(), recordBandwidth);
}

void TestLinkedEditing::defaultBandwidthLeavesATypedText_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("channel"); // empty: a pass through the frequency
    // Each text is run twice, once with a pass through the frequency and once with a channel,
    // which makes six rows. "00" is a valid number, but a bandwidth of 0 counts as none.
    for (const char* typed : {"x", "00", "12x"}) {
        QTest::addRow("%s, frequency passed", typed) << typed << "";
        QTest::addRow("%s, channel 12C", typed) << typed << "12C";
    }
}

// A text typed into the bandwidth that gives none stays as typed through a
// pass through the frequency or a channel entered: OK names the box, and
// the record keeps its bandwidth.
void TestLinkedEditing::defaultBandwidthLeavesATypedText() {
    QFETCH(QString, typed);
    QFETCH(QString, channel);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    // 200 differs from the defaults 300, 1536 and 8000, so a default written to the station by
    // mistake would show in the last check.
    station->setBandwidth(200);
    e.Open(0);
    cRecordForm& f = e.form();
    e.Retype(f.txtBandwidth, typed);
    if (channel.isEmpty()) {
        e.Focus(f.txtFrequency);
        e.Key(Qt::Key_Tab);
    } else {
        // The answer is queued first because the click opens the prompt at once and takes it from
        // there.
        e.ui.Inputs << channel;
        QTest::mouseClick(f.txtChannel, Qt::LeftButton);
        // The channel does set its frequency, which shows that the prompt was accepted and that
        // only the bandwidth was left alone.
        QCOMPARE(f.txtFrequency->text(), QStringLiteral("227.36"));
    }
    QCOMPARE(f.txtBandwidth->text(), typed);
    // A copy carries the refused text as typed, and no value the record
    // never held.
    e.Focus(f.txtSiteName);
    // Ctrl+J copies the fields, and the copy is read back from the window as text with one entry
    // per control.
    e.Key(Qt::Key_J, Qt::ControlModifier);
    const QString copied = e.window.CopiedFields();
    QVERIFY2(copied.contains(QStringLiteral("txtBandwidth,,Text,") + typed), qPrintable(copied));
    QVERIFY2(!copied.contains(QStringLiteral("txtBandwidth,,Value")), qPrintable(copied));
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    // A refused OK leaves the window open, and the last message has to name the bandwidth box on a
    // line of its own.
    QVERIFY(e.window.isVisible());
    QVERIFY(!e.ui.Messages.isEmpty());
    QVERIFY2(e.ui.Messages.last().contains(QStringLiteral("\nBandwidth (kHz): ")),
             qPrintable(e.ui.Messages.last()));
    QCOMPARE(station->Bandwidth(), 200.0);
}

// None of these three frequencies has a band default, so each leaves the box empty and the later
// default still has room.
void TestLinkedEditing::defaultAfterAFrequencyWithoutOne_data() {
    QTest::addColumn<QString>("first"); // a frequency without a band default
    QTest::newRow("861") << "861";
    QTest::newRow("1000") << "1000";
    QTest::newRow("9.87") << "9.87";
}

// On a record without a bandwidth, a frequency without a band default leaves
// the box empty; the next frequency with one fills it, and OK writes it.
void TestLinkedEditing::defaultAfterAFrequencyWithoutOne() {
    QFETCH(QString, first);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    // A bandwidth of 0 is set before opening, so the form loads it and shows an empty box, not
    // "0".
    station->setBandwidth(0);
    e.Open(0);
    cRecordForm& f = e.form();
    QCOMPARE(f.txtBandwidth->text(), QString());
    e.Retype(f.txtFrequency, first);
    QCOMPARE(f.txtBandwidth->text(), QString());
    // 98.7 has the default 300. It goes in because the box is still empty after the first
    // frequency.
    e.Retype(f.txtFrequency, QStringLiteral("98.7"));
    QCOMPARE(f.txtBandwidth->text(), QStringLiteral("300"));
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(station->Frequency(), 98.7);
    QCOMPARE(station->Bandwidth(), 300.0);
}

// Each row starts from a station at 98.5 MHz and 300 kHz. A row that expects "98.500" and "300"
// means that the answer changed nothing.
void TestLinkedEditing::channelDialog_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<QString>("bandwidth");
    QTest::addColumn<QString>("channel");
    // The 300 already in the box is replaced by 8000: an accepted channel sets the bandwidth along
    // with the frequency and does not wait for an empty box.
    QTest::newRow("UHF 21 from the FM default") << "21"
                                                << "474"
                                                << "8000"
                                                << "21";
    QTest::newRow("block 12D") << "12D"
                               << "229.072"
                               << "1536"
                               << "12D";
    // A bare 12 lacks the letter that makes it a block such as 12D, and it is not taken for a
    // channel.
    QTest::newRow("12: no channel") << "12"
                                    << "98.500"
                                    << "300"
                                    << "";
    QTest::newRow("99: no channel") << "99"
                                    << "98.500"
                                    << "300"
                                    << "";
    // An empty answer stands for a cancelled prompt.
    QTest::newRow("cancelled") << ""
                               << "98.500"
                               << "300"
                               << "";
}

// T-DAB block 12B (225.648 MHz, 1536 kHz): a bandwidth typed over it shows,
// before OK, the channel the record shows when it is opened again.
void TestLinkedEditing::channelFollowsTheBandwidth() {
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"), 225.648);
    // The channel depends on both values, so the bandwidth has to be set before opening for the
    // box to show 12B.
    station->setBandwidth(1536);
    e.Open(0);
    cRecordForm& f = e.form();
    QCOMPARE(f.txtChannel->text(), QStringLiteral("12B"));
    e.Focus(f.txtBandwidth);
    // With the old text selected the keys replace it; otherwise 7900 would be added to 1536. Tab
    // then leaves the box, which completes the entry.
    f.txtBandwidth->selectAll();
    QTest::keyClicks(f.txtBandwidth, QStringLiteral("7900"));
    e.Key(Qt::Key_Tab);
    // The exact text is left open. It must differ from 12B, and the form has to show the same text
    // when it is opened again on the saved values.
    const QString shown = f.txtChannel->text();
    QVERIFY(shown != QLatin1String("12B"));
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(!e.window.isVisible());
    QCOMPARE(station->Bandwidth(), 7900.0);
    // The same window is opened again, so the reference to its form is still valid.
    e.Open(0);
    QCOMPARE(f.txtChannel->text(), shown);
}

void TestLinkedEditing::channelDialog() {
    QFETCH(QString, answer);
    QFETCH(QString, frequency);
    QFETCH(QString, bandwidth);
    QFETCH(QString, channel);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    e.Open(0);
    cRecordForm& f = e.form();
    e.ui.Inputs << answer;
    QTest::mouseClick(f.txtChannel, Qt::LeftButton);
    // Comparing the whole list also shows that the question was asked once and not repeated for a
    // refused answer.
    QCOMPARE(e.ui.Prompts, QStringList{QStringLiteral("Enter TV/DAB channel")});
    QCOMPARE(f.txtFrequency->text(), frequency);
    QCOMPARE(f.txtBandwidth->text(), bandwidth);
    QCOMPARE(f.txtChannel->text(), channel);
    // The comparison is made on the text. An untouched box shows three decimals, "98.500", whereas
    // a channel gives "474", so the text alone tells whether the frequency was changed.
    const bool changed = frequency != QLatin1String("98.500");
    QCOMPARE(EditorFixture::Marked(f.txtFrequency), changed);
    // The boxes show the new channel while the station still has its old frequency and bandwidth;
    // they change only with the save below.
    QCOMPARE(station->Frequency(), 98.5);
    QCOMPARE(station->Bandwidth(), 300.0);
    e.window.cmdSave_Click();
    QCOMPARE(station->Frequency(), changed ? frequency.toDouble() : 98.5);
    QCOMPARE(station->Bandwidth(), bandwidth.toDouble());
}

void TestLinkedEditing::channelChangeCancelledLeavesTheSavedFile() {
    EditorFixture e;
    e.Add(1, QStringLiteral("Hilltop"));
    // The list is saved before the form opens, so anything that opening, editing or cancelling
    // leaves in a station shows up as a difference in the bytes.
    const QByteArray before = Saved(e.stations);
    e.Open(0);
    e.ui.Inputs << QStringLiteral("40");
    // A single click already opens the prompt, and a double click contains one. The count of 1
    // makes sure that the question does not come twice.
    QTest::mouseDClick(e.form().txtChannel, Qt::LeftButton);
    QCOMPARE(e.ui.Prompts.size(), 1);
    // UHF channels are 8 MHz apart from 474 MHz at channel 21, so channel 40 gives 474 + 19 * 8 =
    // 626.
    QCOMPARE(e.form().txtFrequency->text(), QStringLiteral("626"));
    e.window.cmdCancel_Click();
    QCOMPARE(Saved(e.stations), before);
}

// "-12" and "exceeds" are the values stored before the test. Rows that expect them back are those
// where the answer is refused or the edit is dropped.
void TestLinkedEditing::planReference_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("update");
    QTest::addColumn<QString>("master");
    QTest::addColumn<QString>("compatibility");
    // An accepted index also replaces the compatibility by "User defined", since the stored one
    // belonged to the earlier reference.
    QTest::newRow("existing record, Update") << "7" << true << "7"
                                             << "User defined";
    QTest::newRow("existing record, Cancel") << "7" << false << "-12"
                                             << "exceeds";
    QTest::newRow("missing record") << "8" << true << "-12"
                                    << "exceeds";
    // 007 equals 7 as a number, but it is not accepted as the index of record 7.
    QTest::newRow("leading zeros") << "007" << true << "-12"
                                   << "exceeds";
    QTest::newRow("cancelled") << "" << true << "-12"
                               << "exceeds";
}

void TestLinkedEditing::planReference() {
    QFETCH(QString, answer);
    QFETCH(bool, update);
    QFETCH(QString, master);
    QFETCH(QString, compatibility);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    station->setFrequencyPlanMasterRecord(QStringLiteral("-12"));
    station->setFrequencyPlanMasterCompatibility(QStringLiteral("exceeds"));
    // Record 7 has to exist for the first two rows; no record 8 is added, which is what the
    // missing row relies on.
    e.Add(7, QStringLiteral("Plan"));
    // A plan reference is entered on a record with matches.
    e.Group({1, 7});
    e.Open(0);
    e.ui.Inputs << answer;
    QTest::mouseDClick(e.form().txtFrequencyPlanMasterRecord, Qt::LeftButton);
    QCOMPARE(e.ui.Prompts, QStringList{QStringLiteral("Enter index of the target record")});
    // The answer must not reach the station before Update, whichever row is running.
    QCOMPARE(station->FrequencyPlanMasterRecord(), QStringLiteral("-12"));
    if (update)
        e.window.cmdSave_Click();
    else
        e.window.cmdCancel_Click();
    QCOMPARE(station->FrequencyPlanMasterRecord(), master);
    QCOMPARE(station->FrequencyPlanMasterCompatibility(), compatibility);
}

// The rows compare what the picker offers with what stays in the box. Administration and country
// keep the bare code, while a chosen coordination entry keeps the whole label.
void TestLinkedEditing::pickers_data() {
    QTest::addColumn<QString>("box");      // "admin", "country", "coordination" or "lat"
    QTest::addColumn<QString>("stored");   // the record's code
    QTest::addColumn<QString>("selected"); // the picker's item on opening
    QTest::addColumn<bool>("choose");      // the user picks that item
    QTest::addColumn<QString>("text");     // the box afterwards
    QTest::addColumn<bool>("marked");
    QTest::newRow("AFG selected on focus, left") << "admin"
                                                 << "AFG"
                                                 << "AFG - Afghanistan" << false << "AFG" << false;
    QTest::newRow("AFG chosen again") << "admin"
                                      << "AFG"
                                      << "AFG - Afghanistan" << true << "AFG" << false;
    // Codes are padded to three characters in the picker, "B   - Brazil", but the box has to
    // return to "B" without the blanks, or it would be marked as changed.
    QTest::newRow("one-letter code chosen again") << "country"
                                                  << "B"
                                                  << "B   - Brazil" << true << "B" << false;
    // The stored code F is replaced by the full label, so this row counts as an edit and is
    // marked.
    QTest::newRow("coordination label chosen") << "coordination"
                                               << "F"
                                               << "F   - France" << true << "F   - France" << true;
    // An empty code selects the blank item of the picker. Its three spaces must not end up in the
    // box when the focus leaves.
    QTest::newRow("empty administration left") << "admin"
                                               << ""
                                               << "   " << false << "" << false;
    QTest::newRow("empty coordination left") << "coordination"
                                             << ""
                                             << "   " << false << "" << false;
    QTest::newRow("hemisphere left") << "lat"
                                     << "N"
                                     << "N" << false << "N" << false;
}

void TestLinkedEditing::pickers() {
    QFETCH(QString, box);
    QFETCH(QString, stored);
    QFETCH(QString, selected);
    QFETCH(bool, choose);
    QFETCH(QString, text);
    QFETCH(bool, marked);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    if (box == QLatin1String("admin")) station->setAdministration(stored);
    if (box == QLatin1String("country")) station->setCountry(stored);
    // An empty code adds no country at all, so the form opens with no coordination entry.
    if (box == QLatin1String("coordination") && !stored.isEmpty()) {
        auto country = std::make_shared<cCoordinatedCountry>();
        country->setCountry(stored);
        station->CoordinatedCountries().Add(country, stored);
    }
    e.Open(0);
    cRecordForm& f = e.form();
    // The coordination boxes are on the third tab, and a widget on a hidden tab cannot take the
    // focus.
    if (box == QLatin1String("coordination")) f.TabStrip->setCurrentIndex(2);
    QLineEdit* target = box == QLatin1String("admin")     ? f.txtAdminCountry[0]
                        : box == QLatin1String("country") ? f.txtAdminCountry[1]
                        : box == QLatin1String("lat")     ? f.txtLatNS
                                                          : f.txtCoordination[0];
    // Administration and country share one picker, which moves to whichever of the two boxes has
    // the focus.
    QComboBox* picker = box == QLatin1String("lat")            ? f.cmbLatNS
                        : box == QLatin1String("coordination") ? f.cmbCoordination
                                                               : f.cmbAdminCountry;
    e.Focus(target);
    QVERIFY(picker->isVisible());
    QVERIFY(picker->hasFocus());
    // The picker has to lie exactly over its box, so the box's corner is converted to window
    // coordinates for the comparison.
    QCOMPARE(picker->pos(), target->mapTo(&e.window, QPoint(0, 0)));
    // startsWith allows for more text after the expected part, so the rows need not repeat the
    // whole item.
    QVERIFY(picker->currentText().startsWith(selected));
    // The item chosen is the one already selected, so a mark can come only from a text that
    // differs from the stored one.
    if (choose) Choose(picker, picker->currentIndex());
    e.Focus(f.txtSiteName);
    QVERIFY(!picker->isVisible());
    QCOMPARE(target->text(), text);
    QCOMPARE(EditorFixture::Marked(target), marked);
    if (box == QLatin1String("coordination") && marked) QCOMPARE(target->toolTip(), text);
}

// Tabbing through a check box, a coded list or a date without changing it
// marks nothing; a toggle, a choice or a date set does.
void TestLinkedEditing::leavingMarksChecksAndCombos() {
    EditorFixture e;
    e.Add(1, QStringLiteral("Hilltop"));
    e.Open(0);
    cRecordForm& f = e.form();
    // The casts give the list one element type; the three pointers are of different classes and
    // could not be deduced together.
    for (QWidget* control : {static_cast<QWidget*>(f.chkOperational), static_cast<QWidget*>(f.cmbSystem),
                             static_cast<QWidget*>(f.dtEntry->CheckBox())}) {
        e.Focus(control);
        e.Focus(f.txtSiteName);
    }
    QVERIFY(!EditorFixture::Marked(f.chkOperational));
    QVERIFY(!EditorFixture::Marked(f.cmbSystem));
    QVERIFY(!EditorFixture::Marked(f.dtEntry));
    QVERIFY(!EditorFixture::Marked(f.cmbSpectrumMask));
    // Besides the single marks, the form as a whole must report no change after the focus has
    // passed through.
    QVERIFY(!e.form().Changed());
    e.Focus(f.chkOperational);
    // Space toggles a focused check box and Down moves a focused list to its next item, so both
    // changes are made as a user would make them from the keyboard.
    e.Key(Qt::Key_Space);
    QVERIFY(EditorFixture::Marked(f.chkOperational));
    e.Focus(f.cmbSystem);
    e.Key(Qt::Key_Down);
    QVERIFY(EditorFixture::Marked(f.cmbSystem));
    // The spectrum mask list was not touched, so a mark on the system list must not spread to it.
    QVERIFY(!EditorFixture::Marked(f.cmbSpectrumMask));
    QVERIFY(e.form().Changed());
}

void TestLinkedEditing::gridReferenceCountsAsAnEdit() {
    EditorFixture e;
    e.Add(1, QStringLiteral("Hilltop"));
    e.Open(0);
    cRecordForm& f = e.form();
    e.ui.Inputs << QStringLiteral("SU000000");
    QTest::mouseDClick(f.txtNGR, Qt::LeftButton);
    QCOMPARE(f.txtNGR->text(), QStringLiteral("SU000000"));
    // Which parts of the position differ depends on where the station was before, so a mark on
    // either of two boxes is enough for each axis.
    QVERIFY(EditorFixture::Marked(f.txtLatDeg) || EditorFixture::Marked(f.txtLatMin));
    QVERIFY(EditorFixture::Marked(f.txtLonMin) || EditorFixture::Marked(f.txtLonSec));
    QVERIFY(!EditorFixture::Marked(f.txtSiteName));
    // The grid box carries nothing of its own: the position it gave goes whole.
    const QString copied = f.CopyFields(false);
    QVERIFY(!copied.contains(QStringLiteral("txtNGR")));
    // All eight parts of the position are expected in the copy, including those whose value the
    // grid reference happened to leave the same.
    for (const char* box : {"txtLatDeg", "txtLatMin", "txtLatSec", "txtLatNS", "txtLonDeg", "txtLonMin",
                            "txtLonSec", "txtLonEW"})
        QVERIFY2(copied.contains(QLatin1String(box) + QStringLiteral(",,Text,")), box);
}

void TestLinkedEditing::deletionColour() {
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    // Green differs from the red of the deletion state, so a mix-up between the two would show in
    // ColourValue.
    station->setColour(0x00FF00);
    e.Open(0);
    cRecordForm& f = e.form();
    const QColor face = QApplication::palette().color(QPalette::Button);
    f.chkDelete->click();
    // Ticking the box turns the window and the type frame red, while the station's own colour
    // value and the channel box keep theirs.
    QCOMPARE(e.window.palette().color(QPalette::Window), QColor(255, 0, 0));
    QCOMPARE(f.fraType->palette().color(QPalette::Window), QColor(255, 0, 0));
    QCOMPARE(f.ColourValue(), 0x00FF00);
    QCOMPARE(f.txtChannel->palette().color(QPalette::Base), face);
    QVERIFY(EditorFixture::Marked(f.chkDelete));
    // Unticking has to bring back the normal button colour, so the red is not left behind on a
    // record that is kept.
    f.chkDelete->click();
    QCOMPARE(e.window.palette().color(QPalette::Window), face);
}

void TestLinkedEditing::colourDialog_data() {
    QTest::addColumn<bool>("pick");
    QTest::newRow("picked") << true;
    QTest::newRow("cancelled") << false;
}

void TestLinkedEditing::colourDialog() {
    QFETCH(bool, pick);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    // The stored number has red in its lowest byte, so 0x0000FF is offered to the chooser as
    // QColor(255, 0, 0).
    station->setColour(0x0000FF);
    e.Open(0);
    cRecordForm& f = e.form();
    QColor offered;
    // The chooser stands in for the colour dialog, which would otherwise wait for a user. It
    // refers to offered and pick by reference, so the click has to happen while both are in scope.
    frmRecord::SetColourChooser([&](const QColor& initial) -> std::optional<QColor> {
        offered = initial;
        // No value means that the dialog was cancelled; the form then keeps its colour and sets no
        // mark.
        if (!pick) return std::nullopt;
        return QColor(0, 128, 255);
    });
    QTest::mouseClick(f.picColour, Qt::LeftButton);
    QCOMPARE(offered, QColor(255, 0, 0));
    // QColor(0, 128, 255) becomes 0xFF8000: blue 255 in the high byte, green 128 (0x80) in the
    // middle and red 0 in the low byte.
    QCOMPARE(f.ColourValue(), pick ? 0xFF8000 : 0x0000FF);
    QCOMPARE(EditorFixture::Marked(f.picColour), pick);
}

// Supplies main with the application object that widgets need before any can be made; the moc
// output follows because the class is declared in this .cpp file.
QTEST_MAIN(TestLinkedEditing)
#include "tst_linkedediting.moc"
