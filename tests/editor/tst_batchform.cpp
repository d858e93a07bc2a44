#include "controls/antenna_plot/AntennaPlot.h"
#include "editor/cRecordForm.h"
#include "editor/ctlDatePicker.h"
#include "editor/frmRecord.h"
#include "editor/mBatchUpdate.h"
#include "editor/mPickLists.h"
#include "editor/mRecordRules.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/cCoordinatedCountry.h"
#include "model/mConvert.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"
#include "platform/IUserInterface.h"

#include "NumberTexts.h"
#include "RecordingAssignmentList.h"
#include "ScriptedUserInterface.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

// The batch form of the record editor over a small list: five records, the
// first three rows highlighted, the fourth not, the fifth hidden (no row).

namespace {

// The colour (BGR) every record of the list holds.
constexpr int kRecordColour = 0x123456;

// A whole H pattern that mends a refused one: 0 dB round 0 degrees, 10 dB
// round 90 and 270, 20 dB round 180.
constexpr double kFixedLosses[36] = {0,  0,  0,  0,  0,  10, 10, 10, 10, 10, 10, 10, 10, 10, 20, 20, 20, 20,
                                     20, 20, 20, 20, 20, 10, 10, 10, 10, 10, 10, 10, 10, 10, 0,  0,  0,  0};

using Edit = std::function<void(cRecordForm&)>;
// What an edit does to a highlighted record, besides the stamp.
using Expect = std::function<void(cBCStation&, const cRecordForm&)>;
// What a case changes in every record of the list before the batch.
using Prepare = std::function<void(cBCStation&)>;

std::shared_ptr<cBCStation> Record(int i) {
    auto s = std::make_shared<cBCStation>();
    s->setSiteName(QStringLiteral("Site %1").arg(i));
    s->setFrequency(88.1 + i);
    s->setBandwidth(180);
    s->setLatitude(51.5 + i * 0.01);
    s->setLongitude(-1.25 - i * 0.01);
    s->setPolarisation(bcpMixed);
    s->setERPH(3 + i);
    s->setERPV(1);
    s->TotalERP();
    s->setAntennaHeight(40 + i);
    s->setAdministration(QStringLiteral("G"));
    s->setRecordType(srtInternational);
    s->setAssignmentStatus(1); // "Planned and coordinated"
    s->setOperational(1);
    s->setInUseDate(QStringLiteral("01/02/2010"));
    s->setComments(QStringLiteral("note %1").arg(i));
    s->setAssignmentID(QStringLiteral("A%1").arg(i));
    s->setColour(kRecordColour);
    for (int a = 0; a < 36; ++a) {
        s->setHRPH(a, (a + i) % 7);
        s->setHRPV(a, (a + 2 * i) % 5);
    }
    // Only a maximum effective height, no per-azimuth heights.
    s->setEffHgtMax(150 + i);
    for (const char* code : {"F", "G"}) {
        auto rejected = std::make_shared<cCoordinatedCountry>();
        rejected->setCountry(QLatin1String(code));
        rejected->SetStatus(QStringLiteral("R"));
        s->CoordinatedCountries().Add(rejected, QLatin1String(code));
    }
    s->setLastModifiedBy(QStringLiteral("HOST\\before"));
    s->setLastModifiedDate(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
    return s;
}

// The plane goes from a record, its power and its pattern.
void DropPlane(cBCStation& s, bool horizontal) {
    for (int a = 0; a < 36; ++a)
        horizontal ? s.setHRPH(a, UnsetValue) : s.setHRPV(a, UnsetValue);
    horizontal ? s.setERPH(UnsetValue) : s.setERPV(UnsetValue);
}

// The box of the form named "name" or "name index".
QLineEdit* BoxNamed(const cRecordForm& f, const QString& named) {
    const QStringList parts = named.split(u' ');
    for (QLineEdit* box : f.txtSiteName->window()->findChildren<QLineEdit*>(parts[0]))
        if (parts.size() == 1 || box->property("Index").toInt() == parts[1].toInt()) return box;
    return nullptr;
}

QStringList Countries(const cBCStation& s) {
    QStringList list;
    for (const cCoordinatedCountry& c : s.CoordinatedCountries())
        list << c.Key() + u':' + c.GetStatus();
    return list;
}

// The batch form shown and active, so that typing and focus moves reach it.
void Show(cRecordForm& f) {
    QWidget* window = f.txtSiteName->window();
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
}

// The user clicks into a box and types; typing nothing empties it.
void Type(QLineEdit* box, const QString& text) {
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    else
        QTest::keyClicks(box, text);
}

// The user presses Tab in the control that has the focus.
void Tab() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

// The user types lines into a plot's edit list.
void TypeLines(AntennaPlot* plot, const QStringList& lines) {
    plot->EditList()->setFocus(Qt::MouseFocusReason);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) QTest::keyClick(plot->EditList(), Qt::Key_Return);
        QTest::keyClicks(plot->EditList(), lines[i]);
    }
}

// The user tabs into a box with a picker, arrows to the item that starts
// with `item` and tabs on.
void Pick(QLineEdit* box, const QString& item) {
    box->setFocus(Qt::TabFocusReason);
    auto* picker = qobject_cast<QComboBox*>(QApplication::focusWidget());
    QVERIFY(picker);
    const int wanted = picker->findText(item, Qt::MatchStartsWith);
    QVERIFY(wanted >= 0);
    for (int step = 0; step < 500 && picker->currentIndex() != wanted; ++step)
        QTest::keyClick(picker, picker->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(picker->currentIndex(), wanted);
    Tab();
}

struct Batch {
    Batch() {
        for (int i = 0; i < 5; ++i) {
            auto s = Record(i);
            s->setHidden(i == 4);
            stations.Add(s, QStringLiteral("ID:%1").arg(i));
            before.push_back(s->Clone());
        }
        list = std::make_unique<RecordingAssignmentList>(stations);
        list->Highlight({0, 1, 2});
        frmRecord::SetDisplayRunner([this](frmRecord& w) {
            ++openings;
            shownCaption = w.windowTitle();
            user(w);
        });
    }
    ~Batch() {
        frmRecord::SetDisplayRunner(nullptr);
        frmRecord::SetColourChooser(nullptr);
    }
    // Runs a batch in which the user makes the edit and presses OK.
    int Run(const Edit& edit) {
        user = [edit](frmRecord& w) {
            edit(w.Form());
            w.cmdOK_Click();
        };
        return window.BatchUpdate(stations, list.get());
    }
    cBCStation& At(int i) { return stations.Item(QStringLiteral("ID:%1").arg(i)); }
    // True when record i holds exactly what it held before.
    bool Untouched(int i) { return At(i).StationToString(false) == before[i]->StationToString(false); }
    // Record i as it was, with `expect` done to it and its present stamp.
    QString Expected(int i, const Expect& expect) {
        std::unique_ptr<cBCStation> expected = before[std::size_t(i)]->Clone();
        expect(*expected, window.Form());
        expected->setLastModifiedBy(At(i).LastModifiedBy());
        expected->setLastModifiedDate(At(i).LastModifiedDate());
        return expected->StationToString(false);
    }

    ScriptedUserInterface ui;
    cBCStations stations;
    std::vector<std::unique_ptr<cBCStation>> before;
    std::unique_ptr<RecordingAssignmentList> list;
    frmRecord window;
    std::function<void(frmRecord&)> user;
    int openings = 0;
    QString shownCaption;
};

// The number boxes of the batch form: the caption OK names, the largest
// value the box takes, what a write of the box needs beside it (the rest of
// its coordinate, an FM frequency for the aeronautical boxes), and the value
// a record holds for what was typed there, in the box's own terms.
struct NumberBox {
    const char* name;
    const char* caption;
    double maximum;
    Edit beside;
    std::function<double(const cBCStation&)> held;
};

double Dms(double degrees, double minutes, double seconds) {
    return degrees + minutes / 60 + seconds / 3600;
}

const std::vector<NumberBox>& NumberBoxes() {
    // The coordinate's other boxes: 51 30 12 N, 1 15 20 W.
    const auto position = [](const char* typed) {
        return Edit([typed = QLatin1String(typed)](cRecordForm& f) {
            const std::pair<QLineEdit*, const char*> boxes[] = {
                {f.txtLatDeg, "51"}, {f.txtLatMin, "30"}, {f.txtLatSec, "12"}, {f.txtLatNS, "N"},
                {f.txtLonDeg, "1"},  {f.txtLonMin, "15"}, {f.txtLonSec, "20"}, {f.txtLonEW, "W"}};
            const bool latitude = typed.startsWith(QLatin1String("txtLat"));
            for (const auto& [box, text] : boxes)
                if (box->objectName() != typed && box->objectName().startsWith(u"txtLat") == latitude)
                    box->setText(QLatin1String(text));
        });
    };
    const auto none = Edit([](cRecordForm&) {});
    const auto fm = Edit([](cRecordForm& f) { f.txtFrequency->setText(QStringLiteral("95")); });
    const auto aero = [](QVariant (cBCStation::*get)() const) {
        return [get](const cBCStation& s) { return (s.*get)().toDouble(); };
    };
    static const std::vector<NumberBox> boxes{
        {"txtFrequency", "Frequency (MHz)", 99999, none, &cBCStation::Frequency},
        {"txtBandwidth", "Bandwidth (kHz)", 99999, none, &cBCStation::Bandwidth},
        {"txtSiteAltitude", "Site altitude (m)", 10000, none, &cBCStation::SiteAltitude},
        {"txtAntennaHeight", "Antenna height (m)", 999, none, &cBCStation::AntennaHeight},
        {"txtLatDeg", "Latitude degrees", 89, position("txtLatDeg"),
         [](const cBCStation& s) { return s.Latitude() - Dms(0, 30, 12); }},
        {"txtLatMin", "Latitude minutes", 59, position("txtLatMin"),
         [](const cBCStation& s) { return (s.Latitude() - Dms(51, 0, 12)) * 60; }},
        {"txtLatSec", "Latitude seconds", 59, position("txtLatSec"),
         [](const cBCStation& s) { return (s.Latitude() - Dms(51, 30, 0)) * 3600; }},
        {"txtLonDeg", "Longitude degrees", 179, position("txtLonDeg"),
         [](const cBCStation& s) { return -s.Longitude() - Dms(0, 15, 20); }},
        {"txtLonMin", "Longitude minutes", 59, position("txtLonMin"),
         [](const cBCStation& s) { return (-s.Longitude() - Dms(1, 0, 20)) * 60; }},
        {"txtLonSec", "Longitude seconds", 59, position("txtLonSec"),
         [](const cBCStation& s) { return (-s.Longitude() - Dms(1, 15, 0)) * 3600; }},
        {"txtERPH", "H ERP (dBkW)", 40, none, &cBCStation::ERPH},
        {"txtERPV", "V ERP (dBkW)", 40, none, &cBCStation::ERPV},
        {"txtTotalERP", "Total ERP (dBkW)", 40, none,
         [](const cBCStation& s) { return s.Clone()->TotalERP(); }},
        {"txtEffHgt 5", "Effective height at 50°", 10000, none,
         [](const cBCStation& s) { return s.EffHgt(5); }},
        {"txtVRPMax", "VRP loss (dB)", 99, fm, aero(&cBCStation::VrpMax)},
        {"txtApertures", "Apertures (#)", 99, fm, aero(&cBCStation::Apertures)},
        {"txtA1Suppression", "A1 suppression (dB)", 99, fm, aero(&cBCStation::A1Suppression)}};
    return boxes;
}

} // namespace

Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(Expect)
Q_DECLARE_METATYPE(Prepare)

class TestBatchForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
        g_CurrentUser = QStringLiteral("HOST\\batch");
    }
    void cleanup() { g_PowerUnitIndex = 0; }

    void blankForm();
    void copiesOnlyEditedFields_data();
    void copiesOnlyEditedFields();
    void refusesWhatItCannotWrite_data();
    void refusesWhatItCannotWrite();
    void totalOnlyKeepsPlanesInStep_data();
    void totalOnlyKeepsPlanesInStep();
    void nothingEditedWritesNothing_data();
    void nothingEditedWritesNothing();
    void secondFormAfterADeletionBatchStartsClean();
    void cancelAndCloseBoxWriteNothing_data();
    void cancelAndCloseBoxWriteNothing();
    void windowGoneWhileShownReadsNothing();
    void firstBatchFormShowsTheNeutralServiceFrame();
    void commandKeyTakesAnOpenPickersChoice_data();
    void commandKeyTakesAnOpenPickersChoice();
    void blankFormShowsNoEarlierCodes_data();
    void blankFormShowsNoEarlierCodes();
    void blankFormShowsNoEarlierColour_data();
    void blankFormShowsNoEarlierColour();
    void blankFormShowsNoEarlierDate_data();
    void blankFormShowsNoEarlierDate();
    void valuesTheRecordsHoldChangeNothing_data();
    void valuesTheRecordsHoldChangeNothing();
    void chosenHemisphereClearsTheRed_data();
    void chosenHemisphereClearsTheRed();
    void emptiedCoordinateClearsTheRed_data();
    void emptiedCoordinateClearsTheRed();
    void polarisationKeepsThePower_data();
    void polarisationKeepsThePower();
    void planeMissingForThePolarisationIsRefused_data();
    void planeMissingForThePolarisationIsRefused();
    void planeValueLeftOutIsSaid_data();
    void planeValueLeftOutIsSaid();
    void oneLineListIsRefused_data();
    void oneLineListIsRefused();
    void chosenPolarisationDropsThePattern_data();
    void chosenPolarisationDropsThePattern();
    void halfPositionIsRefused_data();
    void halfPositionIsRefused();
    void wholePositionOverRecordsWithoutOne();
    void customFlagsOnlyInTheFmBand_data();
    void customFlagsOnlyInTheFmBand();
    void valuesFinerThanTheFileAreWritten_data();
    void valuesFinerThanTheFileAreWritten();
    void statusKeepsTheMaximumHeight();
    void remarksTakeADoubleQuote();
    void planeOverAMixedTotalKeepsTheOther();
    void planReferenceOnlyWhereMatches_data();
    void planReferenceOnlyWhereMatches();
    void everyNumberBoxReadsATextAlike_data();
    void everyNumberBoxReadsATextAlike();
    void passingThroughWritesNothing();
};

void TestBatchForm::blankForm() {
    Batch b;
    // A record shown before leaves nothing in the batch form.
    b.list->CurrentRowValue = 0;
    b.user = [](frmRecord& w) { w.cmdCancel_Click(); };
    b.window.ShowEdit(b.stations, b.list.get());
    QCOMPARE(b.window.Form().txtSiteName->text(), QStringLiteral("Site 0"));
    cRecordForm* form = nullptr;
    bool navigation = true;
    b.user = [&](frmRecord& w) {
        form = &w.Form();
        const cRecordForm& f = w.Form();
        navigation = f.cmdPrevious[0]->isEnabled() || f.cmdNext[0]->isEnabled() || f.cmdSave->isEnabled() ||
                     f.cmdUndo->isEnabled();
        QCOMPARE(f.txtSiteName->text(), QString());
        QCOMPARE(f.txtFrequency->text(), QString());
        QCOMPARE(f.txtLatDeg->text(), QString());
        QCOMPARE(f.txtNGR->text(), QString());
        QCOMPARE(f.txtLastModified->text(), QString());
        QCOMPARE(f.txtComments->toPlainText(), QString());
        QCOMPARE(f.txtCoordination[0]->text(), QString());
        QCOMPARE(f.plotHRPH->NumberElements(), 0);
        QCOMPARE(f.plotHRPV->NumberElements(), 0);
        QCOMPARE(f.chkOperational->checkState(), Qt::PartiallyChecked);
        QVERIFY(f.Blank);
        QVERIFY(f.BatchMode);
        w.cmdOK_Click();
    };
    QCOMPARE(b.window.BatchUpdate(b.stations, b.list.get()), 0);
    QVERIFY(form);
    QCOMPARE(b.shownCaption, QStringLiteral("Edit fields to be updated"));
    QVERIFY(!navigation);
    // OK leaves the batch state; the next single edit ends it.
    QVERIFY(form->BatchMode);
    b.user = [](frmRecord& w) { w.cmdCancel_Click(); };
    b.window.ShowEdit(b.stations, b.list.get());
    QVERIFY(!form->BatchMode);
    QVERIFY(!form->Blank);
    QVERIFY(form->cmdSave->isEnabled());
}

void TestBatchForm::copiesOnlyEditedFields_data() {
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<Expect>("expect");
    QTest::addColumn<int>("powerUnit");
    QTest::newRow("frequency only") << Edit([](cRecordForm& f) {
        f.txtFrequency->setText(QStringLiteral("99.9"));
    }) << Expect([](cBCStation& s, const cRecordForm&) { s.setFrequency(99.9); })
                                    << 0;
    // Leaving the frequency box shows no default bandwidth: the records keep
    // their own.
    QTest::newRow("typed frequency keeps the bandwidths") << Edit([](cRecordForm& f) {
        Show(f);
        Type(f.txtFrequency, QStringLiteral("98.5"));
        Tab();
        QCOMPARE(f.txtBandwidth->text(), QString());
    }) << Expect([](cBCStation& s, const cRecordForm&) { s.setFrequency(98.5); })
                                                          << 0;
    // A channel is a frequency and a bandwidth: both shown, both written.
    QTest::newRow("channel 12C") << Edit([](cRecordForm& f) {
        Show(f);
        static_cast<ScriptedUserInterface&>(UserInterface()).Inputs << QStringLiteral("12C");
        QTest::mouseClick(f.txtChannel, Qt::LeftButton);
        QCOMPARE(f.txtFrequency->text(), QStringLiteral("227.36"));
        QCOMPARE(f.txtBandwidth->text(), QStringLiteral("1536"));
    }) << Expect([](cBCStation& s, const cRecordForm&) {
        s.setFrequency(227.36);
        s.setBandwidth(1536);
    }) << 0;
    // The records hold H 3, 4 and 5 dBkW: with V 5 their planes add up to
    // 7.1, 7.5 and 8.0 dBkW.
    QTest::newRow("V ERP alone gives a new total") << Edit([](cRecordForm& f) {
        f.txtERPV->setText(QStringLiteral("5"));
    }) << Expect([](cBCStation& s, const cRecordForm&) {
        s.setERPV(5);
        s.setTotalERP(std::map<double, double>{{3, 7.1}, {4, 7.5}, {5, 8.0}}.at(s.ERPH()));
    }) << 0;
    // Both planes with their total: the total is judged by its value, as
    // the record form judges planes and total.
    for (const char* total : {"13.5", "13.50"})
        QTest::addRow("H 10.75 and V 10.25 with their sum %s", total)
            << Edit([total = QString::fromLatin1(total)](cRecordForm& f) {
                   f.txtERPH->setText(QStringLiteral("10.75"));
                   f.txtERPV->setText(QStringLiteral("10.25"));
                   f.txtTotalERP->setText(total);
               })
            << Expect([](cBCStation& s, const cRecordForm&) {
                   s.setERPH(10.75);
                   s.setERPV(10.25);
                   s.setTotalERP(13.5);
               })
            << 0;
    QTest::newRow("typed bandwidth and frequency") << Edit([](cRecordForm& f) {
        Show(f);
        Type(f.txtBandwidth, QStringLiteral("200.0"));
        Type(f.txtFrequency, QStringLiteral("98.5"));
        Tab();
    }) << Expect([](cBCStation& s, const cRecordForm&) {
        s.setFrequency(98.5);
        s.setBandwidth(200);
    }) << 0;
    QTest::newRow("mark for deletion only")
        << Edit([](cRecordForm& f) { f.chkDelete->click(); })
        << Expect([](cBCStation& s, const cRecordForm&) { s.setDelete(true); }) << 0;
    QTest::newRow("auxiliary") << Edit([](cRecordForm& f) {
        f.txtAuxiliary->setText(QStringLiteral("NEW"));
    }) << Expect([](cBCStation& s, const cRecordForm&) { s.setAuxiliaryString(QStringLiteral("NEW")); })
                               << 0;
    QTest::newRow("system variant") << Edit([](cRecordForm& f) {
        f.cmbSystem->setCurrentIndex(f.cmbSystem->findText(QStringLiteral("DTT - DVB-T (see GE06D RPC)")));
    }) << Expect([](cBCStation& s, const cRecordForm&) { s.setModulationSystem(QStringLiteral("DTT")); })
                                    << 0;
    // The records hold only a maximum: the other 35 azimuths keep it.
    QTest::newRow("one effective height") << Edit([](cRecordForm& f) {
        f.txtEffHgt[0]->setText(QStringLiteral("300"));
    }) << Expect([](cBCStation& s, const cRecordForm&) {
        const double maximum = s.EffHgtMax();
        for (int a = 0; a < 36; ++a)
            s.setEffHgt(a, a == 0 ? 300 : maximum);
        s.setEffHgtMax(300);
    }) << 0;
    QTest::newRow("record type keeps status and operational")
        << Edit([](cRecordForm& f) { f.optType[srtLicensed]->click(); })
        << Expect([](cBCStation& s, const cRecordForm&) { s.setRecordType(srtLicensed); }) << 0;
    QTest::newRow("coordination keeps the other countries and their states") << Edit([](cRecordForm& f) {
        f.txtCoordination[3]->setText(QStringLiteral("D   - Germany"));
    }) << Expect([](cBCStation& s, const cRecordForm&) {
        QCOMPARE(Countries(s), (QStringList{"F:R", "G:R"}));
        auto added = std::make_shared<cCoordinatedCountry>();
        added->setCountry(QStringLiteral("D"));
        s.CoordinatedCountries().Add(added, QStringLiteral("D"));
    }) << 0;
    QTest::newRow("administration and country without blanks") << Edit([](cRecordForm& f) {
        f.txtAdminCountry[0]->setText(QStringLiteral("F  "));
        f.txtAdminCountry[1]->setText(QStringLiteral("D  "));
    }) << Expect([](cBCStation& s, const cRecordForm&) {
        s.setAdministration(QStringLiteral("F"));
        s.setCountry(QStringLiteral("D"));
    }) << 0;
    // H 10 dBkW and the records' V 1 dBkW add up to 10.5 dBkW.
    QTest::newRow("a plane power gives a new total") << Edit([](cRecordForm& f) {
        f.txtERPH->setText(QStringLiteral("40"));
    }) << Expect([](cBCStation& s, const cRecordForm&) {
        s.setERPH(10);
        s.setTotalERP(10.5);
    }) << 1;
    QTest::newRow("an edited pattern") << Edit([](cRecordForm& f) {
        // A loss at every 10 degrees: the station file keeps no other pattern.
        QStringList lines;
        for (int i = 0; i < 36; ++i)
            lines << QStringLiteral("%1 %2").arg(i * 10).arg((i * 7) % 13);
        f.plotHRPV->setText(lines.join(u'|'));
    }) << Expect([](cBCStation& s, const cRecordForm& f) {
        for (int i = 0; i < 36; ++i)
            s.setHRPV(i, f.plotHRPV->GetLoss(i * 10));
    }) << 0;
    QTest::newRow("a whole latitude") << Edit([](cRecordForm& f) {
        f.txtLatDeg->setText(QStringLiteral("10"));
        f.txtLatMin->setText(QStringLiteral("30"));
        f.txtLatNS->setText(QStringLiteral("S"));
    }) << Expect([](cBCStation& s, const cRecordForm&) { s.setLatitude(-10.5); })
                                      << 0;
    // The check and the write read one letter, blanks around it aside.
    QTest::newRow("a whole latitude, \" S\"") << Edit([](cRecordForm& f) {
        f.txtLatDeg->setText(QStringLiteral("10"));
        f.txtLatMin->setText(QStringLiteral("30"));
        f.txtLatNS->setText(QStringLiteral(" S"));
    }) << Expect([](cBCStation& s, const cRecordForm&) { s.setLatitude(-10.5); })
                                              << 0;
    QTest::newRow("a whole longitude, \"W \"") << Edit([](cRecordForm& f) {
        f.txtLonDeg->setText(QStringLiteral("2"));
        f.txtLonEW->setText(QStringLiteral("W "));
    }) << Expect([](cBCStation& s, const cRecordForm&) { s.setLongitude(-2); })
                                               << 0;
    QTest::newRow("status option") << Edit([](cRecordForm& f) { f.optStatus[6]->click(); })
                                   << Expect([](cBCStation& s, const cRecordForm&) {
                                          // A status other than on-air clears the operational box with it.
                                          s.setAssignmentStatus(6);
                                          s.setOperational(0);
                                      })
                                   << 0;
    // The form writes only what it shows: a control of a service frame that
    // a new frequency hid is not written.
    QTest::newRow("plan entry code hidden by a new frequency") << Edit([](cRecordForm& f) {
        Show(f);
        Type(f.txtFrequency, QStringLiteral("600"));
        Tab();
        QVERIFY(!f.fraService[0]->isHidden());
        f.cmbPlanEntry->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(f.cmbPlanEntry, QStringLiteral("3"));
        Tab();
        QCOMPARE(mPickLists::GetComboCode(f.cmbPlanEntry), QStringLiteral("3"));
        Type(f.txtFrequency, QStringLiteral("95"));
        Tab();
        QVERIFY(f.fraService[0]->isHidden());
    }) << Expect([](cBCStation& s, const cRecordForm&) { s.setFrequency(95); })
                                                               << 0;
    // The same with the codes pasted from a TV record; the system variant,
    // shown in every band, is written.
    QTest::newRow("pasted plan codes hidden by a new frequency") << Edit([](cRecordForm& f) {
        Show(f);
        f.PasteFields(QStringLiteral("txtFrequency,,Text,602\r\n"
                                     "cmbSystem,,Text,A1 - DVB-T 8 MHz / QPSK 1/2\r\n"
                                     "cmbRN,,Text,RN1 - DVB-T large service area SFN\r\n"
                                     "cmbPlanEntry,,Text,1 - Single Assignment\r\n"));
        QVERIFY(!f.fraService[0]->isHidden());
        QCOMPARE(mPickLists::GetComboCode(f.cmbRN), QStringLiteral("RN1"));
        Type(f.txtFrequency, QStringLiteral("95"));
        Tab();
        QVERIFY(f.fraService[0]->isHidden());
    }) << Expect([](cBCStation& s, const cRecordForm&) {
        s.setFrequency(95);
        s.setModulationSystem(QStringLiteral("A1"));
    }) << 0;
    QTest::newRow("apertures hidden when the frequency is emptied") << Edit([](cRecordForm& f) {
        Show(f);
        Type(f.txtStationName, QStringLiteral("Radio"));
        Type(f.txtFrequency, QStringLiteral("95"));
        Tab();
        Type(f.txtApertures, QStringLiteral("6"));
        Tab();
        Type(f.txtFrequency, QString());
        Tab();
        QVERIFY(f.fraService[1]->isHidden());
    }) << Expect([](cBCStation& s, const cRecordForm&) { s.setStationName(QStringLiteral("Radio")); })
                                                                    << 0;
    // Horizontal shows no V power, no V plot and no total: the records keep
    // the H plane alone, and the total is that plane.
    QTest::newRow("horizontal with its H power") << Edit([](cRecordForm& f) {
        Show(f);
        Pick(f.txtPolarisation, cBCStation().PolarisationToString(bcpHorizontal));
        Type(f.txtERPH, QStringLiteral("10"));
        Tab();
        QVERIFY(!f.txtERPV->isEnabled());
        QCOMPARE(f.txtERPV->text(), QString());
        QCOMPARE(f.txtTotalERP->text(), QString());
    }) << Expect([](cBCStation& s, const cRecordForm&) {
        s.setPolarisation(bcpHorizontal);
        s.setERPH(10);
        DropPlane(s, false);
        s.setTotalERP(10);
    }) << 0;
    // Both powers typed first: the dropped plane fills no total, which the
    // batch form writes only alone.
    QTest::newRow("powers typed, then horizontal") << Edit([](cRecordForm& f) {
        Show(f);
        Type(f.txtERPH, QStringLiteral("10"));
        Type(f.txtERPV, QStringLiteral("5"));
        Pick(f.txtPolarisation, cBCStation().PolarisationToString(bcpHorizontal));
        Tab();
        QCOMPARE(f.txtERPV->text(), QString());
        QCOMPARE(f.txtTotalERP->text(), QString());
    }) << Expect([](cBCStation& s, const cRecordForm&) {
        s.setPolarisation(bcpHorizontal);
        s.setERPH(10);
        DropPlane(s, false);
        s.setTotalERP(10);
    }) << 0;
    // A polarisation alone drops the excluded plane too, and the plane kept
    // takes the record's total.
    QTest::newRow("horizontal alone") << Edit([](cRecordForm& f) {
        Show(f);
        Pick(f.txtPolarisation, cBCStation().PolarisationToString(bcpHorizontal));
    }) << Expect([](cBCStation& s, const cRecordForm&) {
        s.setPolarisation(bcpHorizontal);
        DropPlane(s, false);
        s.setERPH(s.TotalERP());
    }) << 0;
    // Vertical chosen greys the H plot and drops the pattern typed there, as
    // the single editor drops it; Horizontal brings the plane back empty,
    // the plot says so, and the records keep their H patterns.
    QTest::newRow("an H pattern, then Vertical and Horizontal") << Edit([](cRecordForm& f) {
        Show(f);
        QStringList lines;
        for (int a = 0; a < 36; ++a)
            lines << QStringLiteral("%1 %2").arg(a * 10).arg(a % 5);
        TypeLines(f.plotHRPH, lines);
        Pick(f.txtPolarisation, cBCStation().PolarisationToString(bcpVertical));
        QCOMPARE(f.plotHRPH->NumberElements(), 0);
        Pick(f.txtPolarisation, cBCStation().PolarisationToString(bcpHorizontal));
        QCOMPARE(f.plotHRPH->NumberElements(), 0);
        QCOMPARE(f.plotHRPH->Title(), QStringLiteral("HRP H (edit dropped)"));
    }) << Expect([](cBCStation& s, const cRecordForm&) {
        s.setPolarisation(bcpHorizontal);
        DropPlane(s, false);
        s.setERPH(s.TotalERP());
    }) << 0;
    // The type disables the status chosen first: the records keep theirs.
    // The operational box that status cleared is shown, and written.
    QTest::newRow("a status, then a type that disables it") << Edit([](cRecordForm& f) {
        f.optStatus[6]->click();
        f.optType[srtLicensed]->click();
        QVERIFY(f.optStatus[6]->isChecked());
        QVERIFY(!f.optStatus[6]->isEnabled());
    }) << Expect([](cBCStation& s, const cRecordForm&) {
        s.setRecordType(srtLicensed);
        s.setOperational(0);
    }) << 0;
}

void TestBatchForm::copiesOnlyEditedFields() {
    QFETCH(Edit, edit);
    QFETCH(Expect, expect);
    QFETCH(int, powerUnit);
    g_PowerUnitIndex = powerUnit;
    Batch b;
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    QCOMPARE(b.Run(edit), 3);
    QCOMPARE(b.openings, 1);
    QVERIFY(b.ui.Messages.isEmpty());
    for (int i = 0; i < 3; ++i) {
        cBCStation& s = b.At(i);
        QCOMPARE(s.LastModifiedBy(), QStringLiteral("HOST\\batch"));
        QVERIFY(s.LastModifiedDate() >= start);
        // Every other field as it was: the expected record with the new stamp.
        QCOMPARE(s.StationToString(false), b.Expected(i, expect));
    }
    // The unhighlighted and the hidden record keep every field and their stamp.
    QVERIFY(b.Untouched(3));
    QVERIFY(b.Untouched(4));
    QCOMPARE(b.list->Refreshed, (QStringList{"ID:0", "ID:1", "ID:2"}));
    QCOMPARE(b.list->Calls.first(), QStringLiteral("SetWaitPointer(true)"));
    QCOMPARE(b.list->Calls.mid(1), (QStringList{"SetSorted(false)", "SetSorted(true)"}));
}

void TestBatchForm::refusesWhatItCannotWrite_data() {
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("redBox"); // "name" or "name index"; empty for none
    QTest::addColumn<QString>("message");
    QTest::addColumn<Edit>("fix");
    QTest::addColumn<Expect>("expect");
    QTest::newRow("minutes without degrees")
        << Edit([](cRecordForm& f) { f.txtLatMin->setText(QStringLiteral("30")); }) << "txtLatDeg"
        << "Latitude: a position is written only with its degrees" << Edit([](cRecordForm& f) {
               f.txtLatDeg->setText(QStringLiteral("10"));
               f.txtLatNS->setText(QStringLiteral("N"));
           })
        << Expect([](cBCStation& s, const cRecordForm&) { s.setLatitude(10.5); });
    // The records lie west: a blank hemisphere would move them east.
    QTest::newRow("degrees without a hemisphere")
        << Edit([](cRecordForm& f) { f.txtLonDeg->setText(QStringLiteral("5")); }) << "txtLonEW"
        << "Longitude: a position is written only with its hemisphere. Choose E or W."
        << Edit([](cRecordForm& f) { f.txtLonEW->setText(QStringLiteral("W")); })
        << Expect([](cBCStation& s, const cRecordForm&) { s.setLongitude(-5); });
    QTest::newRow("hemisphere without degrees")
        << Edit([](cRecordForm& f) { f.txtLonEW->setText(QStringLiteral("W")); }) << "txtLonDeg"
        << "Longitude: a position is written only with its degrees"
        << Edit([](cRecordForm& f) { f.txtLonDeg->setText(QStringLiteral("2")); })
        << Expect([](cBCStation& s, const cRecordForm&) { s.setLongitude(-2); });
    QTest::newRow("abc in antenna height")
        << Edit([](cRecordForm& f) { f.txtAntennaHeight->setText(QStringLiteral("abc")); })
        << "txtAntennaHeight"
        << "Antenna height (m): Enter a value between 1 and 999"
        << Edit([](cRecordForm& f) { f.txtAntennaHeight->setText(QStringLiteral("75")); })
        << Expect([](cBCStation& s, const cRecordForm&) { s.setAntennaHeight(75); });
    QTest::newRow("frequency out of range")
        << Edit([](cRecordForm& f) { f.txtFrequency->setText(QStringLiteral("0.05")); }) << "txtFrequency"
        << "Frequency (MHz): Enter a value between 0.1 and 99999"
        << Edit([](cRecordForm& f) { f.txtFrequency->setText(QStringLiteral("99.9")); })
        << Expect([](cBCStation& s, const cRecordForm&) { s.setFrequency(99.9); });
    QTest::newRow("text after a site altitude")
        << Edit([](cRecordForm& f) { f.txtSiteAltitude->setText(QStringLiteral("120 m")); })
        << "txtSiteAltitude"
        << "Site altitude (m): the value should be a number"
        << Edit([](cRecordForm& f) { f.txtSiteAltitude->setText(QStringLiteral("120")); })
        << Expect([](cBCStation& s, const cRecordForm&) { s.setSiteAltitude(120); });
    QTest::newRow("abc in a height box")
        << Edit([](cRecordForm& f) { f.txtEffHgt[5]->setText(QStringLiteral("abc")); }) << "txtEffHgt 5"
        << QString::fromUtf8("Effective height at 50°: the value should be a number")
        << Edit([](cRecordForm& f) { f.txtEffHgt[5]->setText(QString()); })
        << Expect([](cBCStation&, const cRecordForm&) {});
    // Losses at 90, 180 and 270 degrees only: none at the other bearings,
    // which the station file cannot keep.
    QTest::newRow("a pattern with gaps")
        << Edit([](cRecordForm& f) {
               Show(f);
               TypeLines(f.plotHRPH, {"90 10", "180 20", "270 10"});
               QCOMPARE(f.plotHRPH->NumberElements(), 3);
           })
        << "" << QString::fromUtf8("H pattern: no loss at 0°-80°, 100°-170°, 190°-260°, 280°-350°.")
        << Edit([](cRecordForm& f) {
               QStringList lines;
               for (int i = 0; i < 36; ++i)
                   lines << QStringLiteral("%1 %2").arg(i * 10).arg(kFixedLosses[i]);
               f.plotHRPH->setText(lines.join(u'|'));
           })
        << Expect([](cBCStation& s, const cRecordForm&) {
               for (int i = 0; i < 36; ++i)
                   s.setHRPH(i, kFixedLosses[i]);
           });
    // Numbers the boxes cannot hold; the aeronautical boxes show with an FM
    // frequency.
    const struct {
        const char* box;
        QString caption, typed;
        bool fm;
        const char* problem = "the value should be a number";
    } notNumbers[] = {
        {"txtEffHgt 5", QString::fromUtf8("Effective height at 50°"), "1e999", false},
        {"txtEffHgt 5", QString::fromUtf8("Effective height at 50°"), "inf", false},
        {"txtEffHgt 5", QString::fromUtf8("Effective height at 50°"), "nan", false},
        {"txtSiteAltitude", "Site altitude (m)", "-1e999", false},
        {"txtApertures", "Apertures (#)", "1e999", true},
        {"txtVRPMax", "VRP loss (dB)", "1e999", true},
        {"txtA1Suppression", "A1 suppression (dB)", "1e999", true},
        // A record holds no aeronautical value of 0: it would show its default.
        {"txtApertures", "Apertures (#)", "0", true, "the value should be above 0"},
        // Nor one beyond what the record form takes.
        {"txtVRPMax", "VRP loss (dB)", "1000", true, "enter a value between 0 and 99"},
        {"txtA1Suppression", "A1 suppression (dB)", "99999999", true, "enter a value between 0 and 99"},
        {"txtApertures", "Apertures (#)", "2.5", true, "the value should be a whole number"},
    };
    for (const auto& n : notNumbers) {
        const QString box = QLatin1String(n.box);
        QTest::addRow("%s in %s", qPrintable(n.typed), n.box)
            << Edit([box, typed = n.typed, fm = n.fm](cRecordForm& f) {
                   if (fm) f.txtFrequency->setText(QStringLiteral("95"));
                   BoxNamed(f, box)->setText(typed);
               })
            << box << n.caption + QStringLiteral(": ") + QLatin1String(n.problem)
            << Edit([box](cRecordForm& f) { BoxNamed(f, box)->setText(QString()); })
            << Expect([fm = n.fm](cBCStation& s, const cRecordForm&) {
                   if (fm) s.setFrequency(95);
               });
    }
    // An effective height out of the range of the ITU service's heights;
    // the range's ends are taken.
    for (const auto& [typed, taken] : {std::pair{"10000.5", 10000.0}, std::pair{"-451", -450.0}})
        QTest::addRow("height %s", typed)
            << Edit([typed = QString::fromLatin1(typed)](cRecordForm& f) { f.txtEffHgt[5]->setText(typed); })
            << "txtEffHgt 5"
            << QString::fromUtf8("Effective height at 50°: enter a value between -450 and 10000")
            << Edit([taken = taken](cRecordForm& f) { f.txtEffHgt[5]->setText(QString::number(taken)); })
            << Expect([taken = taken](cBCStation& s, const cRecordForm&) {
                   const double maximum = s.EffHgtMax();
                   for (int a = 0; a < 36; ++a)
                       s.setEffHgt(a, a == 5 ? taken : maximum);
                   s.ComputeEffHgtMax();
               });
    QTest::newRow("site name the station file cannot hold")
        << Edit([](cRecordForm& f) { f.txtSiteName->setText(QString::fromUtf8("Łódź Ω")); }) << "txtSiteName"
        << QString::fromUtf8("Site/assignment name: The station file cannot hold Ł ź Ω")
        << Edit([](cRecordForm& f) { f.txtSiteName->setText(QString::fromUtf8("Lodz")); })
        << Expect([](cBCStation& s, const cRecordForm&) { s.setSiteName(QStringLiteral("Lodz")); });
    QTest::newRow("double quote in the site name")
        << Edit([](cRecordForm& f) { f.txtSiteName->setText(QStringLiteral("Radio \"One\"")); })
        << "txtSiteName"
        << QStringLiteral(
               "Site/assignment name: The station file cannot hold \" (a double quote would read back "
               "as two apostrophes)")
        << Edit([](cRecordForm& f) { f.txtSiteName->setText(QStringLiteral("Radio One")); })
        << Expect([](cBCStation& s, const cRecordForm&) { s.setSiteName(QStringLiteral("Radio One")); });
    QTest::newRow("site altitude above 10000")
        << Edit([](cRecordForm& f) { f.txtSiteAltitude->setText(QStringLiteral("219250")); })
        << "txtSiteAltitude"
        << "Site altitude (m): enter a value between -450 and 10000"
        << Edit([](cRecordForm& f) { f.txtSiteAltitude->setText(QStringLiteral("250")); })
        << Expect([](cBCStation& s, const cRecordForm&) { s.setSiteAltitude(250); });
    QTest::newRow("total with one plane")
        << Edit([](cRecordForm& f) {
               f.txtTotalERP->setText(QStringLiteral("13"));
               f.txtERPH->setText(QStringLiteral("10"));
           })
        << "txtTotalERP"
        << "Total ERP (dBkW): enter the total alone, or the plane powers alone"
        << Edit([](cRecordForm& f) { f.txtTotalERP->setText(QString()); })
        << Expect([](cBCStation& s, const cRecordForm&) {
               s.setERPH(10);
               s.setTotalERP(UnsetValue);
               s.TotalERP();
           });
}

void TestBatchForm::refusesWhatItCannotWrite() {
    QFETCH(Edit, edit);
    QFETCH(QString, redBox);
    QFETCH(QString, message);
    QFETCH(Edit, fix);
    QFETCH(Expect, expect);
    Batch b;
    bool untouchedAfterRefusal = false;
    QColor red;
    // An edit beside the refused one: a site name.
    b.user = [&](frmRecord& w) {
        cRecordForm& f = w.Form();
        f.txtStationName->setText(QStringLiteral("Radio"));
        edit(f);
        w.cmdOK_Click();
        untouchedAfterRefusal = b.Untouched(0) && b.Untouched(1) && b.Untouched(2);
        const QStringList box = redBox.split(u' ');
        const QList<QLineEdit*> found = w.findChildren<QLineEdit*>(box[0]);
        for (QLineEdit* candidate : found)
            if (box.size() == 1 || candidate->property("Index").toInt() == box[1].toInt())
                red = candidate->palette().color(QPalette::Base);
        // The form stays open: the user corrects the box and presses OK again.
        fix(f);
        w.cmdOK_Click();
    };
    QCOMPARE(b.window.BatchUpdate(b.stations, b.list.get()), 3);
    QCOMPARE(b.ui.Messages.size(), 1);
    QVERIFY2(b.ui.Messages[0].contains(message), qPrintable(b.ui.Messages[0]));
    QCOMPARE(b.ui.Titles[0], QStringLiteral("Edit fields to be updated"));
    QVERIFY(untouchedAfterRefusal);
    if (!redBox.isEmpty()) QCOMPARE(red, QColor(255, 0, 0));
    for (int i = 0; i < 3; ++i) {
        cBCStation& s = b.At(i);
        std::unique_ptr<cBCStation> expected = b.before[i]->Clone();
        expected->setStationName(QStringLiteral("Radio"));
        expect(*expected, b.window.Form());
        expected->setLastModifiedBy(s.LastModifiedBy());
        expected->setLastModifiedDate(s.LastModifiedDate());
        QCOMPARE(s.StationToString(false), expected->StationToString(false));
        QCOMPARE(s.LastModifiedBy(), QStringLiteral("HOST\\batch"));
    }
    QVERIFY(b.Untouched(3));
}

void TestBatchForm::totalOnlyKeepsPlanesInStep_data() {
    QTest::addColumn<double>("frequency"); // MHz
    QTest::addColumn<int>("polarisation");
    QTest::addColumn<double>("erph");
    QTest::addColumn<double>("erpv");
    QTest::addColumn<double>("heldTotal"); // unset: none stored, the getter derives it
    QTest::addColumn<QString>("total");
    QTest::addColumn<int>("powerUnit");
    QTest::addColumn<double>("newErph");
    QTest::addColumn<double>("newErpv");
    QTest::addColumn<double>("newTotal");
    const double unset = UnsetValue;
    // In the FM band, where the aeronautical values follow the total.
    const double fm = 98.5;
    QTest::newRow("horizontal") << fm << int(bcpHorizontal) << 3.0 << unset << unset << "13" << 0 << 13.0
                                << unset << 13.0;
    QTest::newRow("horizontal in dBW")
        << fm << int(bcpHorizontal) << 3.0 << unset << unset << "43" << 1 << 13.0 << unset << 13.0;
    QTest::newRow("vertical") << fm << int(bcpVertical) << unset << 3.0 << unset << "13" << 0 << unset << 13.0
                              << 13.0;
    QTest::newRow("mixed, both planes move together")
        << fm << int(bcpMixed) << 10.0 << 10.0 << unset << "16" << 0 << 13.0 << 13.0 << 16.0;
    // Planes whose sum in tenths (13.3) holds a total finer than tenths.
    QTest::newRow("mixed, a total finer than tenths")
        << fm << int(bcpMixed) << 10.25 << 10.25 << unset << "13.26" << 0 << 10.25 << 10.25 << 13.26;
    QTest::newRow("mixed, one plane")
        << fm << int(bcpMixed) << unset << 5.0 << unset << "7" << 0 << unset << 7.0 << 7.0;
    QTest::newRow("mixed, a total alone")
        << fm << int(bcpMixed) << unset << unset << unset << "7" << 0 << unset << unset << 7.0;
    // T-DAB at 225.648 MHz: nothing follows the total but the total itself.
    QTest::newRow("mixed T-DAB holding only a total")
        << 225.648 << int(bcpMixed) << unset << unset << 10.0 << "15" << 0 << unset << unset << 15.0;
}

void TestBatchForm::totalOnlyKeepsPlanesInStep() {
    QFETCH(double, frequency);
    QFETCH(int, polarisation);
    QFETCH(double, erph);
    QFETCH(double, erpv);
    QFETCH(double, heldTotal);
    QFETCH(QString, total);
    QFETCH(int, powerUnit);
    QFETCH(double, newErph);
    QFETCH(double, newErpv);
    QFETCH(double, newTotal);
    g_PowerUnitIndex = powerUnit;
    Batch b;
    for (int i = 0; i < 3; ++i) {
        cBCStation& s = b.At(i);
        s.setFrequency(frequency);
        s.setPolarisation(polarisation);
        s.setERPH(erph);
        s.setERPV(erpv);
        s.setTotalERP(heldTotal);
        s.TotalERP();
    }
    QCOMPARE(b.Run([total](cRecordForm& f) { f.txtTotalERP->setText(total); }), 3);
    QVERIFY2(b.ui.Messages.isEmpty(), qPrintable(b.ui.Messages.join(u'\n')));
    for (int i = 0; i < 3; ++i) {
        const cBCStation& s = b.At(i);
        QCOMPARE(s.ERPH(), newErph);
        QCOMPARE(s.ERPV(), newErpv);
        QCOMPARE(s.TotalERP(), newTotal);
        // Planes and total agree as the record editor judges them.
        const std::vector<mRecordRules::Break> breaks = mRecordRules::Breaks(s);
        QVERIFY(std::find(breaks.begin(), breaks.end(), mRecordRules::Break::PlanesAndTotal) == breaks.end());
        // And as the record's strict check wants them (a mixed record needs
        // both planes for that; a total finer than tenths lies below their
        // sum in tenths).
        if ((polarisation != bcpMixed || (newErph > UnsetValue && newErpv > UnsetValue)) &&
            newTotal == std::round(newTotal * 10) / 10)
            QVERIFY(s.Validate(true));
    }
}
void TestBatchForm::nothingEditedWritesNothing_data() {
    QTest::addColumn<Edit>("edit");
    QTest::newRow("OK at once") << Edit([](cRecordForm&) {});
    QTest::newRow("typed and taken back") << Edit([](cRecordForm& f) {
        f.txtSiteName->setText(QStringLiteral("x"));
        f.txtSiteName->setText(QString());
    });
    QTest::newRow("edit marks without a change") << Edit([](cRecordForm& f) {
        for (QWidget* w : {static_cast<QWidget*>(f.txtFrequency), static_cast<QWidget*>(f.chkOperational),
                           static_cast<QWidget*>(f.plotHRPH)})
            w->setProperty("Tag", QStringLiteral("True"));
    });
    // Tab passing through a box runs its linked behaviour: the empty frequency
    // offers no bandwidth, the polarisation picker changes only its own list.
    for (const char* box : {"txtFrequency", "txtPolarisation"})
        QTest::newRow(qPrintable(QStringLiteral("focus through ") + QLatin1String(box)))
            << Edit([name = QString::fromLatin1(box)](cRecordForm& f) {
                   Show(f);
                   f.txtSiteName->window()->findChild<QWidget*>(name)->setFocus(Qt::TabFocusReason);
                   f.txtSiteName->setFocus(Qt::TabFocusReason);
               });
    QTest::newRow("hemisphere typed, emptied and passed through its picker") << Edit([](cRecordForm& f) {
        Show(f);
        f.txtSiteName->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(f.txtLatNS, QStringLiteral("S"));
        QTest::keyClick(f.txtLatNS, Qt::Key_Backspace);
        QCOMPARE(f.txtLatNS->text(), QString());
        // Its picker opens over it, takes the focus, and is left with Tab.
        f.txtLatNS->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.cmbLatNS));
        Tab();
        QVERIFY(QApplication::focusWidget() != f.cmbLatNS);
    });
    QTest::newRow("the blank item of a country picker")
        << Edit([](cRecordForm& f) { f.txtAdminCountry[0]->setText(QStringLiteral("   ")); });
    // The records are on air with an in-use date: no date again leaves the
    // operational box undecided.
    QTest::newRow("in-use date ticked and unticked") << Edit([](cRecordForm& f) {
        Show(f);
        QTest::mouseClick(f.dtInUse->CheckBox(), Qt::LeftButton);
        QCOMPARE(f.chkOperational->checkState(), Qt::Checked);
        QTest::mouseClick(f.dtInUse->CheckBox(), Qt::LeftButton);
        QVERIFY(!f.dtInUse->Value());
    });
}

void TestBatchForm::nothingEditedWritesNothing() {
    QFETCH(Edit, edit);
    Batch b;
    QCOMPARE(b.Run(edit), 0);
    for (int i = 0; i < 5; ++i)
        QVERIFY2(b.Untouched(i), qPrintable(QString::number(i)));
    QVERIFY(b.ui.Messages.isEmpty());
    QVERIFY(b.list->Refreshed.isEmpty());
    QVERIFY(b.list->SortedOn);
}

void TestBatchForm::secondFormAfterADeletionBatchStartsClean() {
    Batch b;
    QCOMPARE(b.Run([](cRecordForm& f) { f.chkDelete->click(); }), 3);
    QColor window, frame;
    bool deleteTicked = true;
    const Edit second = [&](cRecordForm& f) {
        window = f.txtSiteName->window()->palette().color(QPalette::Window);
        frame = f.fraType->palette().color(QPalette::Window);
        deleteTicked = f.chkDelete->checkState() != Qt::Unchecked;
        f.txtStationName->setText(QStringLiteral("Radio"));
    };
    QCOMPARE(b.Run(second), 3);
    QVERIFY(window != QColor(255, 0, 0));
    QVERIFY(frame != QColor(255, 0, 0));
    QVERIFY(!deleteTicked);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(b.At(i).Delete());
        QCOMPARE(b.At(i).StationName(), QStringLiteral("Radio"));
    }
    QVERIFY(b.Untouched(3));
}

void TestBatchForm::cancelAndCloseBoxWriteNothing_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel") << false;
    QTest::newRow("close box") << true;
}

void TestBatchForm::cancelAndCloseBoxWriteNothing() {
    QFETCH(bool, closeBox);
    Batch b;
    b.user = [closeBox](frmRecord& w) {
        w.Form().chkDelete->click();
        w.Form().txtFrequency->setText(QStringLiteral("100"));
        if (closeBox) {
            w.show();
            w.close();
        } else
            w.cmdCancel_Click();
    };
    QCOMPARE(b.window.BatchUpdate(b.stations, b.list.get()), 0);
    for (int i = 0; i < 5; ++i)
        QVERIFY(b.Untouched(i));
    QVERIFY(!b.window.Form().BatchMode);
    QVERIFY(b.list->SortedOn);
}

void TestBatchForm::windowGoneWhileShownReadsNothing() {
    Batch b;
    auto* window = new frmRecord;
    b.user = [](frmRecord& w) {
        w.Form().chkDelete->click();
        delete &w;
    };
    QCOMPARE(window->BatchUpdate(b.stations, b.list.get()), 0);
    for (int i = 0; i < 5; ++i)
        QVERIFY(b.Untouched(i));
}

void TestBatchForm::firstBatchFormShowsTheNeutralServiceFrame() {
    // A window that never showed a record: the empty frequency still
    // chooses the service frame.
    Batch b;
    QList<bool> hidden;
    b.user = [&hidden](frmRecord& w) {
        for (QWidget* frame : w.Form().fraService)
            hidden << frame->isHidden();
        w.cmdCancel_Click();
    };
    b.window.BatchUpdate(b.stations, b.list.get());
    QCOMPARE(hidden, (QList<bool>{true, true, false}));
}

void TestBatchForm::commandKeyTakesAnOpenPickersChoice_data() {
    QTest::addColumn<QString>("box"); // "name" or "name index"
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<Expect>("expect");
    const Expect south = [](cBCStation& s, const cRecordForm&) { s.setLatitude(-10.5); };
    const Expect germany = [](cBCStation& s, const cRecordForm&) {
        auto added = std::make_shared<cCoordinatedCountry>();
        added->setCountry(QStringLiteral("D"));
        s.CoordinatedCountries().Add(added, QStringLiteral("D"));
    };
    const Expect france = [](cBCStation& s, const cRecordForm&) { s.setAdministration(QStringLiteral("F")); };
    const Expect vertical = [](cBCStation& s, const cRecordForm&) {
        s.setPolarisation(bcpVertical);
        DropPlane(s, true);
        s.setERPV(s.TotalERP());
    };
    const QString v = cBCStation().PolarisationToString(bcpVertical);
    const struct {
        const char* name;
        QString box, item;
        Expect expect;
    } pickers[] = {{"N/S", "txtLatNS", "S", south},
                   {"coordination", "txtCoordination 0", "D   - ", germany},
                   {"Administration", "txtAdminCountry 0", "F   - ", france},
                   {"polarisation", "txtPolarisation", v, vertical}};
    for (const auto& p : pickers) {
        QTest::newRow(qPrintable(QLatin1String(p.name) + QStringLiteral(", Alt+O")))
            << p.box << p.item << int(Qt::Key_O) << int(Qt::AltModifier) << p.expect;
        QTest::newRow(qPrintable(QLatin1String(p.name) + QStringLiteral(", Enter")))
            << p.box << p.item << int(Qt::Key_Return) << int(Qt::NoModifier) << p.expect;
    }
}

// A choice made with the keyboard in an open picker of the batch form and
// OK given by a key: the choice is written with the rest (for N/S, the
// typed 10 degrees 30 minutes).
void TestBatchForm::commandKeyTakesAnOpenPickersChoice() {
    QFETCH(QString, box);
    QFETCH(QString, item);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(Expect, expect);
    Batch b;
    const bool latitude = box == QLatin1String("txtLatNS");
    b.user = [&](frmRecord& w) {
        cRecordForm& f = w.Form();
        Show(f);
        if (latitude) {
            Type(f.txtLatDeg, QStringLiteral("10"));
            Type(f.txtLatMin, QStringLiteral("30"));
        }
        if (box.startsWith(QLatin1String("txtCoordination"))) f.TabStrip->setCurrentIndex(2);
        const QStringList named = box.split(u' ');
        QLineEdit* target = nullptr;
        for (QLineEdit* candidate : w.findChildren<QLineEdit*>(named[0]))
            if (named.size() == 1 || candidate->property("Index").toInt() == named[1].toInt())
                target = candidate;
        QVERIFY(target);
        target->setFocus(Qt::TabFocusReason);
        auto* picker = qobject_cast<QComboBox*>(QApplication::focusWidget());
        QVERIFY(picker);
        // Down or Up arrows to the item, as the user picks with the keyboard.
        const int wanted = picker->findText(item, Qt::MatchStartsWith);
        QVERIFY(wanted >= 0);
        for (int step = 0; step < 500 && picker->currentIndex() != wanted; ++step)
            QTest::keyClick(picker, picker->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(picker->currentIndex(), wanted);
        QTest::keyClick(picker, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    };
    QCOMPARE(b.window.BatchUpdate(b.stations, b.list.get()), 3);
    QVERIFY(!b.window.isVisible());
    QVERIFY(b.ui.Messages.isEmpty());
    for (int i = 0; i < 3; ++i)
        QCOMPARE(b.At(i).StationToString(false), b.Expected(i, expect));
    QVERIFY(b.Untouched(3));
}

void TestBatchForm::blankFormShowsNoEarlierCodes_data() {
    QTest::addColumn<bool>("cancelledBatchBefore");
    QTest::newRow("after a record with codes") << false;
    QTest::newRow("after a cancelled batch form with codes") << true;
}

// The content and code pickers of the blank form are empty, whatever a
// record or an earlier form showed; choosing the value shown before is an
// edit like any other and is written.
void TestBatchForm::blankFormShowsNoEarlierCodes() {
    QFETCH(bool, cancelledBatchBefore);
    Batch b;
    // The unhighlighted record shows the codes.
    cBCStation& coded = b.At(3);
    coded.setModulationSystem(QStringLiteral("DTT"));
    coded.setContent(2);
    coded.setPolarisation(bcpHorizontal);
    DropPlane(coded, false);
    b.before[3] = coded.Clone();
    const auto pickers = [](const cRecordForm& f) {
        return QList<QComboBox*>{f.cmbContent, f.cmbSystem,    f.cmbSpectrumMask,  f.cmbRN,
                                 f.cmbRPC,     f.cmbPlanEntry, f.cmbAssignmentCode};
    };
    b.list->CurrentRowValue = 3;
    b.user = [](frmRecord& w) { w.cmdCancel_Click(); };
    b.window.ShowEdit(b.stations, b.list.get());
    const QString system = b.window.Form().cmbSystem->currentText();
    QVERIFY(!system.isEmpty());
    QCOMPARE(b.window.Form().cmbContent->currentIndex(), 2);
    if (cancelledBatchBefore) {
        b.user = [system](frmRecord& w) {
            w.Form().cmbSystem->setCurrentText(system);
            w.Form().cmbContent->setCurrentIndex(2);
            w.cmdCancel_Click();
        };
        QCOMPARE(b.window.BatchUpdate(b.stations, b.list.get()), 0);
    }
    QStringList shown;
    QCOMPARE(b.Run([&](cRecordForm& f) {
        for (QComboBox* picker : pickers(f))
            shown << picker->currentText();
        // No polarisation either: both plots take a pattern, and the pickers
        // of empty boxes open on no item.
        shown << f.cmbPolarisation->currentText() << QString::number(f.plotHRPV->isEnabled());
        Show(f);
        for (QLineEdit* box : {f.txtLatNS, f.txtPolarisation, f.txtAdminCountry[0]}) {
            box->setFocus(Qt::TabFocusReason);
            shown << static_cast<QComboBox*>(QApplication::focusWidget())->currentText().trimmed();
        }
        f.txtSiteName->setFocus(Qt::TabFocusReason);
        f.cmbSystem->setCurrentText(system);
        f.cmbContent->setCurrentIndex(2);
    }),
             3);
    const QStringList blank = QStringList(7, QString()) + QStringList{"", "1", "", "", ""};
    QCOMPARE(shown, blank);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(b.At(i).ModulationSystem(), QStringLiteral("DTT"));
        QCOMPARE(b.At(i).Content(), 2);
        QCOMPARE(b.At(i).LastModifiedBy(), QStringLiteral("HOST\\batch"));
    }
    QVERIFY(b.Untouched(3));
}

void TestBatchForm::blankFormShowsNoEarlierColour_data() {
    QTest::addColumn<QString>("before"); // what showed the colour: "record", "cancelled form" or none
    QTest::addColumn<int>("earlier");    // BGR
    QTest::newRow("after a record's colour") << "record" << 0x00FF00;
    QTest::newRow("after a cancelled form's colour") << "cancelled form" << 0xFF0000;
    QTest::newRow("the window's first form, black") << "" << 0;
}

// The swatch of the blank form shows no colour of an earlier record or
// form: choosing that colour is an edit like any other and is written.
void TestBatchForm::blankFormShowsNoEarlierColour() {
    QFETCH(QString, before);
    QFETCH(int, earlier);
    Batch b;
    frmRecord::SetColourChooser([earlier](const QColor&) { return cRecordForm::BgrColour(earlier); });
    const auto choose = [](cRecordForm& f) {
        Show(f);
        QTest::mouseClick(f.picColour, Qt::LeftButton);
    };
    if (before == QLatin1String("record")) {
        // The unhighlighted record shows it.
        b.At(3).setColour(earlier);
        b.before[3] = b.At(3).Clone();
        b.list->CurrentRowValue = 3;
        b.user = [](frmRecord& w) { w.cmdCancel_Click(); };
        b.window.ShowEdit(b.stations, b.list.get());
        QCOMPARE(b.window.Form().ColourValue(), earlier);
    } else if (before == QLatin1String("cancelled form")) {
        b.user = [&](frmRecord& w) {
            choose(w.Form());
            QCOMPARE(w.Form().ColourValue(), earlier);
            w.cmdCancel_Click();
        };
        QCOMPARE(b.window.BatchUpdate(b.stations, b.list.get()), 0);
    }
    QColor shown;
    QCOMPARE(b.Run([&](cRecordForm& f) {
        shown = f.picColour->palette().color(QPalette::Window);
        choose(f);
    }),
             3);
    QVERIFY(shown != cRecordForm::BgrColour(earlier));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(b.At(i).StationToString(false),
                 b.Expected(i, [earlier](cBCStation& s, const cRecordForm&) { s.setColour(earlier); }));
    QVERIFY(b.Untouched(3));
}

void TestBatchForm::blankFormShowsNoEarlierDate_data() {
    QTest::addColumn<QString>("picker");
    QTest::addColumn<bool>("cancelledForm"); // the date was typed in a cancelled form, not a record's
    for (const char* picker : {"dtInUse", "dtEntry"}) {
        QTest::newRow(qPrintable(QLatin1String(picker) + QStringLiteral(" after a record's date")))
            << QString::fromLatin1(picker) << false;
        QTest::newRow(qPrintable(QLatin1String(picker) + QStringLiteral(" after a cancelled form's date")))
            << QString::fromLatin1(picker) << true;
    }
}

// The date pickers of the blank form show no earlier date behind their
// cleared box: ticking the box shows today's date, which is written.
void TestBatchForm::blankFormShowsNoEarlierDate() {
    QFETCH(QString, picker);
    QFETCH(bool, cancelledForm);
    Batch b;
    const QDate earlier(2003, 2, 1);
    const auto pickerOf = [picker](const cRecordForm& f) {
        return picker == QLatin1String("dtInUse") ? f.dtInUse : f.dtEntry;
    };
    if (cancelledForm) {
        b.user = [&](frmRecord& w) {
            Show(w.Form());
            QTest::mouseClick(pickerOf(w.Form())->CheckBox(), Qt::LeftButton);
            pickerOf(w.Form())->DateEdit()->setDate(earlier);
            w.cmdCancel_Click();
        };
        QCOMPARE(b.window.BatchUpdate(b.stations, b.list.get()), 0);
    } else {
        // The unhighlighted record shows it.
        b.At(3).setInUseDate(mConvert::DateText(earlier));
        b.At(3).setEntryDate(mConvert::DateText(earlier));
        b.before[3] = b.At(3).Clone();
        b.list->CurrentRowValue = 3;
        b.user = [](frmRecord& w) { w.cmdCancel_Click(); };
        b.window.ShowEdit(b.stations, b.list.get());
        QCOMPARE(pickerOf(b.window.Form())->Value(), std::optional<QDate>(earlier));
    }
    QDate greyed;
    QString ticked;
    QCOMPARE(b.Run([&](cRecordForm& f) {
        greyed = pickerOf(f)->DateEdit()->date();
        Show(f);
        QTest::mouseClick(pickerOf(f)->CheckBox(), Qt::LeftButton);
        ticked = pickerOf(f)->DateText();
    }),
             3);
    QCOMPARE(greyed, QDate::currentDate());
    QCOMPARE(ticked, mConvert::DateText(greyed));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(b.At(i).StationToString(false), b.Expected(i, [&](cBCStation& s, const cRecordForm&) {
            if (picker == QLatin1String("dtInUse"))
                s.setInUseDate(ticked);
            else
                s.setEntryDate(ticked);
        }));
    QVERIFY(b.Untouched(3));
}

void TestBatchForm::valuesTheRecordsHoldChangeNothing_data() {
    QTest::addColumn<Prepare>("prepare");
    QTest::addColumn<Edit>("edit");
    const Prepare asTheyAre = [](cBCStation&) {};
    QTest::newRow("coordination with a country the records hold") << asTheyAre << Edit([](cRecordForm& f) {
        Show(f);
        f.TabStrip->setCurrentIndex(2);
        Pick(f.txtCoordination[0], QStringLiteral("F   - "));
        QCOMPARE(f.txtCoordination[0]->text().left(1), QStringLiteral("F"));
    });
    QTest::newRow("operational on operational records") << asTheyAre << Edit([](cRecordForm& f) {
        Show(f);
        QTest::mouseClick(f.chkOperational, Qt::LeftButton);
        QCOMPARE(f.chkOperational->checkState(), Qt::Checked);
    });
    QTest::newRow("mixed on mixed records") << asTheyAre << Edit([](cRecordForm& f) {
        Show(f);
        Pick(f.txtPolarisation, cBCStation().PolarisationToString(bcpMixed));
        QCOMPARE(f.txtPolarisation->text(), cBCStation().PolarisationToString(bcpMixed));
    });
    QTest::newRow("the colour the records hold") << asTheyAre << Edit([](cRecordForm& f) {
        frmRecord::SetColourChooser([](const QColor&) { return cRecordForm::BgrColour(kRecordColour); });
        Show(f);
        QTest::mouseClick(f.picColour, Qt::LeftButton);
        QCOMPARE(f.ColourValue(), kRecordColour);
    });
    // Records with no stored total: the batch derives none into them.
    const Prepare noTotal = [](cBCStation& s) { s.setTotalERP(UnsetValue); };
    QTest::newRow("a V power the records hold, no stored total")
        << noTotal << Edit([](cRecordForm& f) { f.txtERPV->setText(QStringLiteral("1")); });
    QTest::newRow("mixed on mixed records, no stored total") << noTotal << Edit([](cRecordForm& f) {
        Show(f);
        Pick(f.txtPolarisation, cBCStation().PolarisationToString(bcpMixed));
    });
    // Horizontal records with no pattern: the dropped V plane has nothing
    // to drop.
    const Prepare horizontal = [](cBCStation& s) {
        s.setPolarisation(bcpHorizontal);
        s.setERPH(3);
        s.setERPV(UnsetValue);
        s.setTotalERP(3);
        for (int i = 0; i < 36; ++i) {
            s.setHRPH(i, 0);
            s.setHRPV(i, 0);
        }
    };
    QTest::newRow("horizontal on horizontal records without patterns")
        << horizontal << Edit([](cRecordForm& f) {
               Show(f);
               Pick(f.txtPolarisation, cBCStation().PolarisationToString(bcpHorizontal));
           });
    const Prepare vertical = [](cBCStation& s) {
        s.setPolarisation(bcpVertical);
        s.setERPH(UnsetValue);
        s.setERPV(3);
        s.setTotalERP(3);
        for (int i = 0; i < 36; ++i) {
            s.setHRPH(i, 0);
            s.setHRPV(i, 0);
        }
    };
    QTest::newRow("vertical on vertical records without patterns") << vertical << Edit([](cRecordForm& f) {
        Show(f);
        Pick(f.txtPolarisation, cBCStation().PolarisationToString(bcpVertical));
    });
    // A pattern typed whole and its list emptied again: the plane's blank state.
    QTest::newRow("an H pattern typed and its list emptied") << asTheyAre << Edit([](cRecordForm& f) {
        Show(f);
        QStringList lines;
        for (int a = 0; a < 36; ++a)
            lines << QStringLiteral("%1 %2").arg(a * 10).arg(a % 4);
        TypeLines(f.plotHRPH, lines);
        QCOMPARE(f.plotHRPH->NumberElements(), 36);
        QTest::keyClick(f.plotHRPH->EditList(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(f.plotHRPH->EditList(), Qt::Key_Delete);
        QCOMPARE(f.plotHRPH->EditList()->toPlainText(), QString());
    });
}

// A batch that gives the records what they hold changes no record: none is
// stamped, redrawn or counted.
void TestBatchForm::valuesTheRecordsHoldChangeNothing() {
    QFETCH(Prepare, prepare);
    QFETCH(Edit, edit);
    Batch b;
    for (int i = 0; i < 5; ++i) {
        prepare(b.At(i));
        b.before[std::size_t(i)] = b.At(i).Clone();
    }
    QCOMPARE(b.Run(edit), 0);
    for (int i = 0; i < 5; ++i)
        QVERIFY2(b.Untouched(i), qPrintable(QString::number(i)));
    QVERIFY(b.ui.Messages.isEmpty());
    QVERIFY(b.list->Refreshed.isEmpty());
    QVERIFY(b.list->SortedOn);
}

void TestBatchForm::chosenHemisphereClearsTheRed_data() {
    QTest::addColumn<QString>("degrees");
    QTest::addColumn<QString>("hemisphere");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<Expect>("expect");
    QTest::newRow("N/S") << "txtLatDeg"
                         << "txtLatNS"
                         << "S" << Expect([](cBCStation& s, const cRecordForm&) { s.setLatitude(-10); });
    QTest::newRow("E/W") << "txtLonDeg"
                         << "txtLonEW"
                         << "E" << Expect([](cBCStation& s, const cRecordForm&) { s.setLongitude(10); });
}

// OK refused for want of a hemisphere paints its box red; the hemisphere
// chosen in its picker paints it white again.
void TestBatchForm::chosenHemisphereClearsTheRed() {
    QFETCH(QString, degrees);
    QFETCH(QString, hemisphere);
    QFETCH(QString, choice);
    QFETCH(Expect, expect);
    Batch b;
    QColor refused, chosen;
    b.user = [&](frmRecord& w) {
        cRecordForm& f = w.Form();
        Show(f);
        Type(BoxNamed(f, degrees), QStringLiteral("10"));
        w.cmdOK_Click();
        refused = BoxNamed(f, hemisphere)->palette().color(QPalette::Base);
        Pick(BoxNamed(f, hemisphere), choice);
        QCOMPARE(BoxNamed(f, hemisphere)->text(), choice);
        chosen = BoxNamed(f, hemisphere)->palette().color(QPalette::Base);
        w.cmdOK_Click();
    };
    QCOMPARE(b.window.BatchUpdate(b.stations, b.list.get()), 3);
    QCOMPARE(b.ui.Messages.size(), 1);
    QCOMPARE(refused, QColor(255, 0, 0));
    QCOMPARE(chosen, QColor(Qt::white));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(b.At(i).StationToString(false), b.Expected(i, expect));
    QVERIFY(b.Untouched(3));
}

void TestBatchForm::emptiedCoordinateClearsTheRed_data() {
    QTest::addColumn<QString>("typed");   // the box typed in, then emptied
    QTest::addColumn<QString>("redBox");  // the box OK painted red
    QTest::addColumn<bool>("rangeStyle"); // a range box: normal is blue bold on white
    QTest::newRow("longitude degrees without E/W") << "txtLonDeg"
                                                   << "txtLonEW" << false;
    QTest::newRow("latitude minutes without degrees") << "txtLatMin"
                                                      << "txtLatDeg" << true;
}

// OK refused for a coordinate typed in part paints a box red; emptying the
// coordinate paints it normal again, and OK writes the rest.
void TestBatchForm::emptiedCoordinateClearsTheRed() {
    QFETCH(QString, typed);
    QFETCH(QString, redBox);
    QFETCH(bool, rangeStyle);
    Batch b;
    QColor refused, emptied;
    b.user = [&](frmRecord& w) {
        cRecordForm& f = w.Form();
        Show(f);
        Type(f.txtStationName, QStringLiteral("Radio"));
        Type(BoxNamed(f, typed), QStringLiteral("10"));
        Tab();
        w.cmdOK_Click();
        refused = BoxNamed(f, redBox)->palette().color(QPalette::Base);
        Type(BoxNamed(f, typed), QString());
        Tab();
        emptied = BoxNamed(f, redBox)->palette().color(QPalette::Base);
        if (rangeStyle) QCOMPARE(BoxNamed(f, redBox)->palette().color(QPalette::Text), QColor(0, 0, 255));
        w.cmdOK_Click();
    };
    QCOMPARE(b.window.BatchUpdate(b.stations, b.list.get()), 3);
    QCOMPARE(b.ui.Messages.size(), 1);
    QCOMPARE(refused, QColor(255, 0, 0));
    QCOMPARE(emptied, QColor(Qt::white));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(b.At(i).StationToString(false), b.Expected(i, [](cBCStation& s, const cRecordForm&) {
            s.setStationName(QStringLiteral("Radio"));
        }));
}

namespace {

// A record of one plane (H or V) with that power, no pattern, total as the
// plane; 0 for neither plane (the record then holds only `total`).
void OnePlane(cBCStation& s, int polarisation, double power, double total = UnsetValue) {
    s.setPolarisation(polarisation);
    DropPlane(s, true);
    DropPlane(s, false);
    if (power > UnsetValue) (polarisation == bcpHorizontal ? s.setERPH(power) : s.setERPV(power));
    s.setTotalERP(total > UnsetValue ? total : power);
}

// What a record holds of its power, as "POL H V total" with unset as "-".
QString Power(const cBCStation& s) {
    const auto n = [](double v) { return v > UnsetValue ? mConvert::GeneralNumber(v) : QStringLiteral("-"); };
    return QStringLiteral("%1 %2 %3 %4").arg(s.Polarisation()).arg(n(s.ERPH()), n(s.ERPV()), n(s.TotalERP()));
}

using Records = std::function<void(cBCStation&, int)>;

// Records 0 to 2 as the batch left them, each opened in the single editor:
// OK untouched closes without a word and writes nothing; a remark typed is
// saved.
void SavedBySingleEditor(Batch& b) {
    for (int i = 0; i < 3; ++i) {
        const QString batched = b.At(i).StationToString(false);
        b.list->CurrentRowValue = i;
        b.user = [](frmRecord& w) { w.cmdOK_Click(); };
        b.window.ShowEdit(b.stations, b.list.get());
        QVERIFY2(b.ui.Messages.isEmpty(), qPrintable(b.ui.Messages.join(u'\n')));
        QCOMPARE(b.At(i).StationToString(false), batched);
        b.user = [](frmRecord& w) {
            w.Form().txtComments->setPlainText(QStringLiteral("checked"));
            w.cmdOK_Click();
        };
        b.window.ShowEdit(b.stations, b.list.get());
        QVERIFY2(b.ui.Messages.isEmpty(), qPrintable(b.ui.Messages.join(u'\n')));
        QCOMPARE(b.At(i).Comments(), QStringLiteral("checked"));
    }
}

} // namespace

Q_DECLARE_METATYPE(Records)

void TestBatchForm::polarisationKeepsThePower_data() {
    QTest::addColumn<Records>("records"); // what records 0 to 2 hold
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QStringList>("powers"); // "POL H V total" of records 0 to 2 after OK
    const QString horizontal = cBCStation().PolarisationToString(bcpHorizontal);
    const QString vertical = cBCStation().PolarisationToString(bcpVertical);
    const QString mixed = cBCStation().PolarisationToString(bcpMixed);
    const auto pick = [](const QString& polarisation) {
        return Edit([polarisation](cRecordForm& f) {
            Show(f);
            Pick(f.txtPolarisation, polarisation);
        });
    };
    // H 3, 5 and 7 dBkW made vertical: V takes each record's power.
    QTest::newRow("horizontal records made vertical")
        << Records([](cBCStation& s, int i) { OnePlane(s, bcpHorizontal, 3 + 2 * i); }) << pick(vertical)
        << QStringList{"2 - 3 3", "2 - 5 5", "2 - 7 7"};
    QTest::newRow("vertical records made horizontal")
        << Records([](cBCStation& s, int i) { OnePlane(s, bcpVertical, 3 + 2 * i); }) << pick(horizontal)
        << QStringList{"1 3 - 3", "1 5 - 5", "1 7 - 7"};
    // Half of each total (3 dB less) in each plane, as a mixed total shows.
    QTest::newRow("horizontal records made mixed")
        << Records([](cBCStation& s, int i) { OnePlane(s, bcpHorizontal, 33 - 12 * i); }) << pick(mixed)
        << QStringList{"3 30 30 33", "3 18 18 21", "3 6 6 9"};
    // H 33, H 21 and V 20 dBkW; channel 40, Mixed, total 20: each
    // plane 17 dBkW, the total 20, at 626 MHz (306 + 8 x 40) and 8 MHz.
    QTest::newRow("channel, mixed and a total over single-plane records") << Records([](cBCStation& s,
                                                                                        int i) {
        OnePlane(s, i < 2 ? bcpHorizontal : bcpVertical, std::array{33.0, 21.0, 20.0}[std::size_t(i)]);
    }) << Edit([mixed](cRecordForm& f) {
        Show(f);
        static_cast<ScriptedUserInterface&>(UserInterface()).Inputs << QStringLiteral("40");
        QTest::mouseClick(f.txtChannel, Qt::LeftButton);
        QCOMPARE(f.txtFrequency->text(), QStringLiteral("626"));
        Pick(f.txtPolarisation, mixed);
        Type(f.txtTotalERP, QStringLiteral("20"));
        Tab();
    }) << QStringList{"3 17 17 20", "3 17 17 20", "3 17 17 20"};
    // A record that holds only a total keeps it: the plane kept takes it, as
    // the editor shows it there.
    QTest::newRow("total-only vertical records made horizontal")
        << Records([](cBCStation& s, int i) { OnePlane(s, bcpVertical, UnsetValue, 10 + i); })
        << pick(horizontal) << QStringList{"1 10 - 10", "1 11 - 11", "1 12 - 12"};
    // Mixed records H 3, 4, 5 with V 1 keep their totals, 10 log10(10^0.3 +
    // 10^0.1) = 5.12, then 5.76 and 6.46 (to a tenth), in the plane kept.
    QTest::newRow("mixed records made horizontal")
        << Records([](cBCStation&, int) {}) << pick(horizontal)
        << QStringList{"1 5.1 - 5.1", "1 5.8 - 5.8", "1 6.5 - 6.5"};
    // Records that also hold a power in the plane their polarisation leaves
    // out (the editor shows that box empty): that power never becomes theirs.
    // H 3, 5, 7 holding V 20, made vertical: V takes each record's own total.
    QTest::newRow("horizontal records holding an unseen V made vertical")
        << Records([](cBCStation& s, int i) {
               OnePlane(s, bcpHorizontal, 3 + 2 * i);
               s.setERPV(20);
           })
        << pick(vertical) << QStringList{"2 - 3 3", "2 - 5 5", "2 - 7 7"};
    // V 3, 5, 7 holding H 20, made mixed: each plane the total less 3 dB.
    QTest::newRow("vertical records holding an unseen H made mixed") << Records([](cBCStation& s, int i) {
        OnePlane(s, bcpVertical, 3 + 2 * i);
        s.setERPH(20);
    }) << pick(mixed) << QStringList{"3 0 0 3", "3 2 2 5", "3 4 4 7"};
    // A total typed with the polarisation: the kept plane takes it.
    QTest::newRow("horizontal records made vertical with a total") << Records([](cBCStation& s, int i) {
        OnePlane(s, bcpHorizontal, 3 + 2 * i);
    }) << Edit([vertical](cRecordForm& f) {
        Show(f);
        Pick(f.txtPolarisation, vertical);
        Type(f.txtTotalERP, QStringLiteral("12"));
        Tab();
    }) << QStringList{"2 - 12 12", "2 - 12 12", "2 - 12 12"};
}

// A polarisation never takes a record's power with the plane it drops, and
// every record written can be saved by the single editor afterwards.
void TestBatchForm::polarisationKeepsThePower() {
    QFETCH(Records, records);
    QFETCH(Edit, edit);
    QFETCH(QStringList, powers);
    Batch b;
    for (int i = 0; i < 3; ++i) {
        records(b.At(i), i);
        b.before[std::size_t(i)] = b.At(i).Clone();
    }
    QCOMPARE(b.Run(edit), 3);
    QVERIFY2(b.ui.Messages.isEmpty(), qPrintable(b.ui.Messages.join(u'\n')));
    QStringList got;
    for (int i = 0; i < 3; ++i) {
        got << Power(b.At(i));
        QCOMPARE(b.At(i).LastModifiedBy(), QStringLiteral("HOST\\batch"));
    }
    QCOMPARE(got, powers);
    // Planes and total agree: 10 log10(10^(H/10) + 10^(V/10)) is the total
    // within the file's tenths.
    for (int i = 0; i < 3; ++i) {
        const cBCStation& s = b.At(i);
        if (!(s.ERPH() > UnsetValue && s.ERPV() > UnsetValue)) continue;
        const double sum = 10 * std::log10(std::pow(10, s.ERPH() / 10) + std::pow(10, s.ERPV() / 10));
        QVERIFY2(std::fabs(sum - s.TotalERP()) <= 0.05, qPrintable(Power(s)));
    }
    QVERIFY(b.Untouched(3));
    SavedBySingleEditor(b);
}

void TestBatchForm::planeMissingForThePolarisationIsRefused_data() {
    QTest::addColumn<double>("unseenV"); // the V power the horizontal records hold besides H
    QTest::newRow("no V held") << double(UnsetValue);
    // The editor shows no V for a horizontal record: its V 20 is no power
    // that a written polarisation keeps.
    QTest::newRow("V 20 held unseen") << 20.0;
}

// Mixed and an H power over horizontal records would leave them without V:
// OK is refused with the count, and taken once a V power is typed too.
void TestBatchForm::planeMissingForThePolarisationIsRefused() {
    QFETCH(double, unseenV);
    Batch b;
    // Records 0 and 1 horizontal (H 3 and 5); record 2 keeps its H 5, V 1.
    for (int i = 0; i < 2; ++i) {
        OnePlane(b.At(i), bcpHorizontal, 3 + 2 * i);
        b.At(i).setERPV(unseenV);
        b.before[std::size_t(i)] = b.At(i).Clone();
    }
    bool untouched = false;
    b.user = [&](frmRecord& w) {
        cRecordForm& f = w.Form();
        Show(f);
        Pick(f.txtPolarisation, cBCStation().PolarisationToString(bcpMixed));
        Type(f.txtERPH, QStringLiteral("10"));
        Tab();
        w.cmdOK_Click();
        untouched = b.Untouched(0) && b.Untouched(1) && b.Untouched(2);
        // Refused, the form stays open for the V power.
        QVERIFY(w.isVisible());
        Type(f.txtERPV, QStringLiteral("10"));
        Tab();
        w.cmdOK_Click();
    };
    QCOMPARE(b.window.BatchUpdate(b.stations, b.list.get()), 3);
    QVERIFY(untouched);
    QCOMPARE(b.ui.Messages.size(), 1);
    QVERIFY2(b.ui.Messages[0].contains(QStringLiteral("Polarisation: 2 of the 3 highlighted records would be "
                                                      "left without the V ERP")),
             qPrintable(b.ui.Messages[0]));
    // H 10 and V 10 dBkW add up to 13.0 dBkW.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(Power(b.At(i)), QStringLiteral("3 10 10 13"));
}

void TestBatchForm::planeValueLeftOutIsSaid_data() {
    QTest::addColumn<QString>("records");   // polarisations of records 0 to 2: H, V or M(ixed)
    QTest::addColumn<QStringList>("typed"); // "H ERP", "V ERP", "V pattern"
    QTest::addColumn<int>("written");
    QTest::addColumn<QStringList>("notices"); // what the one message says, each in it
    const auto notice = [](const char* values, const char* plane, int count, const char* polarisation) {
        const bool one = !QByteArray(values).contains(" and ");
        return QStringLiteral("The %1 only to records whose polarisation keeps the %2 plane, as the record "
                              "editor shows %3 there alone: %4 of the 3 highlighted records are %5 and keep "
                              "their own.")
            .arg(QLatin1String(values), QLatin1String(plane),
                 one ? QStringLiteral("it") : QStringLiteral("them"))
            .arg(count)
            .arg(QLatin1String(polarisation));
    };
    // Nothing is written, and the form says why.
    QTest::newRow("V ERP over horizontal records")
        << "HHH" << QStringList{"V ERP"} << 0 << QStringList{notice("V ERP goes", "V", 3, "horizontal")};
    QTest::newRow("V ERP over a vertical, a horizontal and a mixed record")
        << "VHM" << QStringList{"V ERP"} << 2 << QStringList{notice("V ERP goes", "V", 1, "horizontal")};
    // Each plane left out of other records: a count for each.
    QTest::newRow("both plane powers over a vertical, a horizontal and a mixed record")
        << "VHM" << QStringList{"H ERP", "V ERP"} << 3
        << QStringList{notice("H ERP goes", "H", 1, "vertical"), notice("V ERP goes", "V", 1, "horizontal")};
    QTest::newRow("V ERP and V pattern over two horizontal records and a mixed one")
        << "HHM" << QStringList{"V ERP", "V pattern"} << 1
        << QStringList{notice("V ERP and V pattern go", "V", 2, "horizontal")};
    QTest::newRow("V ERP over mixed records") << "MMM" << QStringList{"V ERP"} << 3 << QStringList{};
}

// A plane power or pattern goes to the records whose polarisation keeps the
// plane; the others keep their own (a horizontal record its unseen V 20),
// and OK says for how many and why.
void TestBatchForm::planeValueLeftOutIsSaid() {
    QFETCH(QString, records);
    QFETCH(QStringList, typed);
    QFETCH(int, written);
    QFETCH(QStringList, notices);
    Batch b;
    for (int i = 0; i < 3; ++i) {
        cBCStation& s = b.At(i);
        // H: H 3, 5 or 7 dBkW, holding V 20; V: V 3, 5 or 7; M: as the list holds it.
        if (records[i] == u'H') {
            OnePlane(s, bcpHorizontal, 3 + 2 * i);
            s.setERPV(20);
        } else if (records[i] == u'V') {
            OnePlane(s, bcpVertical, 3 + 2 * i);
        }
        b.before[std::size_t(i)] = s.Clone();
    }
    QStringList pattern;
    for (int a = 0; a < 36; ++a)
        pattern << QStringLiteral("%1 %2").arg(a * 10).arg(a % 6);
    QCOMPARE(b.Run([&](cRecordForm& f) {
        Show(f);
        if (typed.contains(QStringLiteral("H ERP"))) Type(f.txtERPH, QStringLiteral("6"));
        if (typed.contains(QStringLiteral("V ERP"))) Type(f.txtERPV, QStringLiteral("6"));
        if (typed.contains(QStringLiteral("V pattern"))) TypeLines(f.plotHRPV, pattern);
        Tab();
    }),
             written);
    QCOMPARE(b.ui.Messages.size(), notices.isEmpty() ? 0 : 1);
    for (const QString& notice : notices) {
        QVERIFY2(b.ui.Messages[0].contains(notice), qPrintable(b.ui.Messages[0]));
        QCOMPARE(b.ui.Icons[0], IUserInterface::Icon::Information);
    }
    for (int i = 0; i < 3; ++i) {
        const cBCStation& s = b.At(i);
        const cBCStation& was = *b.before[std::size_t(i)];
        const bool h = typed.contains(QStringLiteral("H ERP")) && records[i] != u'V';
        const bool v = typed.contains(QStringLiteral("V ERP")) && records[i] != u'H';
        const bool vPattern = typed.contains(QStringLiteral("V pattern")) && records[i] != u'H';
        if (!h && !v && !vPattern) {
            // Left out, the record keeps every field and its stamp.
            QVERIFY2(b.Untouched(i), qPrintable(QString::number(i)));
            continue;
        }
        QCOMPARE(s.LastModifiedBy(), QStringLiteral("HOST\\batch"));
        QCOMPARE(s.ERPH(), h ? 6.0 : was.ERPH());
        QCOMPARE(s.ERPV(), v ? 6.0 : was.ERPV());
        for (int a = 0; a < 36; ++a)
            QCOMPARE(s.HRPV(a), vPattern ? double(a % 6) : was.HRPV(a));
    }
    QVERIFY(b.Untouched(3));
}

void TestBatchForm::oneLineListIsRefused_data() {
    QTest::addColumn<bool>("vertical"); // the V list, else the H list
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("pastedFirst");   // a whole pattern pasted into the list first
    QTest::addColumn<bool>("name");          // a station name typed too
    QTest::addColumn<QStringList>("picked"); // polarisations picked after the lines
    // The plot takes a list from two lines on: it holds no point of these.
    QTest::newRow("90 10 alone") << false << QStringList{"90 10"} << false << false << QStringList();
    QTest::newRow("90 10 beside a station name")
        << false << QStringList{"90 10"} << false << true << QStringList();
    // The plot still holds the pasted pattern, which the list no longer shows.
    QTest::newRow("a pasted pattern replaced by 0 3")
        << false << QStringList{"0 3"} << true << true << QStringList();
    // A line and Enter: the plot holds the one point.
    QTest::newRow("a point and Enter")
        << false << QStringList{"90 10", ""} << false << false << QStringList();
    QTest::newRow("an angle without its loss in the V list")
        << true << QStringList{"90"} << false << true << QStringList();
    QTest::newRow("two lines of angles alone")
        << false << QStringList{"0", "10"} << false << false << QStringList();
    // A polarisation that keeps the plane leaves its list as typed; one that
    // drops it and brings it back shows the line again.
    QTest::newRow("90 10, then Mixed")
        << false << QStringList{"90 10"} << false << false << QStringList{"Mixed"};
    QTest::newRow("a pasted pattern replaced by 0 3, then Mixed")
        << false << QStringList{"0 3"} << true << true << QStringList{"Mixed"};
    QTest::newRow("an angle in the V list, then Vertical")
        << true << QStringList{"90"} << false << false << QStringList{"Vertical"};
}

// A list of one line is judged by what it shows, as the single editor judges
// it: OK is refused with the one-point message, and the form stays open on
// what the user typed, whatever polarisation was picked since; the list
// emptied is the plane's blank state, and OK then writes the other edits
// alone.
void TestBatchForm::oneLineListIsRefused() {
    QFETCH(bool, vertical);
    QFETCH(QStringList, lines);
    QFETCH(bool, pastedFirst);
    QFETCH(bool, name);
    QFETCH(QStringList, picked);
    // The polarisation the records end with once the list is emptied.
    const int polarisation = picked.isEmpty() ? bcpMixed : cBCStation::StringToPolarisation(picked.last());
    const bool changed = name || polarisation != bcpMixed;
    Batch b;
    bool refusedOpen = false, untouched = false;
    b.user = [&](frmRecord& w) {
        cRecordForm& f = w.Form();
        AntennaPlot* plot = vertical ? f.plotHRPV : f.plotHRPH;
        QPlainTextEdit* list = plot->EditList();
        Show(f);
        if (name) Type(f.txtStationName, QStringLiteral("Radio"));
        if (pastedFirst) {
            QStringList whole;
            for (int a = 0; a < 36; ++a)
                whole << QStringLiteral("%1\t%2").arg(a * 10).arg(a % 5);
            QGuiApplication::clipboard()->setText(whole.join(u'\n'));
            QTest::mouseClick(list->viewport(), Qt::LeftButton);
            QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(plot->NumberElements(), 36);
            QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        }
        TypeLines(plot, lines);
        QVERIFY(plot->NumberElements() != 1 || lines.size() == 2);
        const QString typed = list->toPlainText();
        for (const QString& item : picked)
            Pick(f.txtPolarisation, item);
        QCOMPARE(list->toPlainText(), typed);
        w.cmdOK_Click();
        refusedOpen = w.isVisible();
        untouched = b.Untouched(0) && b.Untouched(1) && b.Untouched(2);
        if (!refusedOpen) return;
        QTest::mouseClick(list->viewport(), Qt::LeftButton);
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(list->toPlainText(), QString());
        w.cmdOK_Click();
    };
    QCOMPARE(b.window.BatchUpdate(b.stations, b.list.get()), changed ? 3 : 0);
    QVERIFY(refusedOpen);
    QVERIFY(untouched);
    QCOMPARE(b.ui.Messages.size(), 1);
    const QString plane = vertical ? QStringLiteral("V") : QStringLiteral("H");
    QVERIFY2(b.ui.Messages[0].contains(plane + QStringLiteral(" pattern: a single point is no pattern.")),
             qPrintable(b.ui.Messages[0]));
    QVERIFY2(b.ui.Messages[0].contains(
                 QStringLiteral("empty the list to leave the records' patterns as they are")),
             qPrintable(b.ui.Messages[0]));
    for (int i = 0; i < 3; ++i) {
        if (!changed) {
            QVERIFY(b.Untouched(i));
            continue;
        }
        QCOMPARE(b.At(i).StationToString(false), b.Expected(i, [&](cBCStation& s, const cRecordForm&) {
            if (name) s.setStationName(QStringLiteral("Radio"));
            if (polarisation == bcpVertical) {
                // The dropped plane goes, and the kept one takes the total.
                s.setPolarisation(bcpVertical);
                DropPlane(s, true);
                s.setERPV(s.TotalERP());
            }
        }));
    }
    QVERIFY(b.Untouched(3));
}

namespace {

// The user types a whole coordinate: degrees, minutes, seconds, hemisphere.
void TypeCoordinate(cRecordForm& f, bool latitude, const QStringList& parts) {
    const std::array boxes = latitude ? std::array{f.txtLatDeg, f.txtLatMin, f.txtLatSec}
                                      : std::array{f.txtLonDeg, f.txtLonMin, f.txtLonSec};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        Type(boxes[i], parts[qsizetype(i)]);
        Tab();
    }
    Pick(latitude ? f.txtLatNS : f.txtLonEW, parts[3]);
}

void NoPosition(cBCStation& s) {
    s.setLatitude(UnsetValue);
    s.setLongitude(UnsetValue);
}

} // namespace

void TestBatchForm::chosenPolarisationDropsThePattern_data() {
    QTest::addColumn<QStringList>("lines"); // typed into the H list
    QTest::newRow("90 10, then Vertical and Mixed") << QStringList{"90 10"};
    QStringList whole;
    for (int a = 0; a < 36; ++a)
        whole << QStringLiteral("%1 %2").arg(a * 10).arg(a % 5);
    QTest::newRow("a whole pattern, then Vertical and Mixed") << whole;
}

// Vertical chosen drops what the user typed into the H list, as the single
// editor drops it (an item passed on the way only hides it): Mixed brings
// the plane back empty, and the plot's title and tooltip say why. The mixed
// records keep their patterns; nothing is written.
void TestBatchForm::chosenPolarisationDropsThePattern() {
    QFETCH(QStringList, lines);
    Batch b;
    QString list, title, tooltip;
    b.user = [&](frmRecord& w) {
        cRecordForm& f = w.Form();
        Show(f);
        TypeLines(f.plotHRPH, lines);
        Pick(f.txtPolarisation, QStringLiteral("Vertical"));
        Pick(f.txtPolarisation, QStringLiteral("Mixed"));
        list = f.plotHRPH->EditList()->toPlainText();
        title = f.plotHRPH->Title();
        tooltip = f.plotHRPH->PlotTooltip();
        w.cmdOK_Click();
    };
    QCOMPARE(b.window.BatchUpdate(b.stations, b.list.get()), 0);
    QCOMPARE(list, QString());
    QCOMPARE(title, QStringLiteral("HRP H (edit dropped)"));
    QVERIFY2(tooltip.contains(QStringLiteral("when Vertical was chosen")) &&
                 tooltip.contains(QStringLiteral("The records keep their own H patterns.")),
             qPrintable(tooltip));
    QVERIFY2(b.ui.Messages.isEmpty(), qPrintable(b.ui.Messages.join(u'\n')));
    for (int i = 0; i < 3; ++i)
        QVERIFY(b.Untouched(i));
}

void TestBatchForm::halfPositionIsRefused_data() {
    QTest::addColumn<QList<int>>("without"); // highlighted records without a position
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("refusal");
    const Edit latitude = [](cRecordForm& f) {
        Show(f);
        TypeCoordinate(f, true, {"51", "30", "00", "N"});
    };
    QTest::newRow("a latitude over three records without a position")
        << QList<int>{0, 1, 2} << latitude
        << "Position: 3 of the 3 highlighted records have no longitude: a latitude alone would leave them "
           "half a position";
    QTest::newRow("a latitude over one record without a position")
        << QList<int>{1} << latitude
        << "Position: 1 of the 3 highlighted records have no longitude: a latitude alone";
    QTest::newRow("a longitude and a name over two records without a position")
        << QList<int>{0, 2} << Edit([](cRecordForm& f) {
               Show(f);
               Type(f.txtStationName, QStringLiteral("Radio"));
               TypeCoordinate(f, false, {"1", "15", "00", "W"});
           })
        << "Position: 2 of the 3 highlighted records have no latitude: a longitude alone";
}

// A coordinate alone over records without a position would leave them half
// a position, which the editor cannot save and the station file drops: OK
// is refused with the count, and no record is written.
void TestBatchForm::halfPositionIsRefused() {
    QFETCH(QList<int>, without);
    QFETCH(Edit, edit);
    QFETCH(QString, refusal);
    Batch b;
    for (int i : without) {
        NoPosition(b.At(i));
        b.before[std::size_t(i)] = b.At(i).Clone();
    }
    QCOMPARE(b.Run(edit), 0);
    QCOMPARE(b.ui.Messages.size(), 1);
    QVERIFY2(b.ui.Messages[0].contains(refusal), qPrintable(b.ui.Messages[0]));
    for (int i = 0; i < 5; ++i)
        QVERIFY2(b.Untouched(i), qPrintable(QString::number(i)));
    QVERIFY(b.list->Refreshed.isEmpty());
}

// A whole position over records without one is written; each record is
// then saved by the single editor and keeps the position through a station
// file's save and open.
void TestBatchForm::wholePositionOverRecordsWithoutOne() {
    Batch b;
    for (int i = 0; i < 3; ++i) {
        NoPosition(b.At(i));
        b.before[std::size_t(i)] = b.At(i).Clone();
    }
    QCOMPARE(b.Run([](cRecordForm& f) {
        Show(f);
        TypeCoordinate(f, true, {"51", "30", "00", "N"});
        TypeCoordinate(f, false, {"1", "15", "00", "W"});
    }),
             3);
    QVERIFY2(b.ui.Messages.isEmpty(), qPrintable(b.ui.Messages.join(u'\n')));
    // 51 + 30 / 60 = 51.5 N; 1 + 15 / 60 = 1.25 W.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(b.At(i).Latitude(), 51.5);
        QCOMPARE(b.At(i).Longitude(), -1.25);
    }
    SavedBySingleEditor(b);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.cvr"));
    b.stations.SaveStations(path);
    cBCStations read;
    read.LoadStations(path, false);
    int found = 0;
    for (const cBCStation& s : read) {
        if (!QStringList{"Site 0", "Site 1", "Site 2"}.contains(s.SiteName())) continue;
        ++found;
        QCOMPARE(s.Latitude(), 51.5);
        QCOMPARE(s.Longitude(), -1.25);
    }
    QCOMPARE(found, 3);
}

void TestBatchForm::customFlagsOnlyInTheFmBand_data() {
    QTest::addColumn<double>("frequency"); // MHz, of every record
    QTest::addColumn<bool>("name");        // a station name typed too
    QTest::addColumn<int>("written");
    QTest::addColumn<bool>("flagged"); // the records take the ticked flag
    QTest::addColumn<QString>("notice");
    // T-DAB block 12C (223.936 MHz) and TV channel 40 (626 MHz) are outside
    // the FM band: their records read no custom flags, and the form says so.
    const QString outside = QStringLiteral("3 of the 3 highlighted records are outside the band");
    QTest::newRow("T-DAB, the flag alone") << 223.936 << false << 0 << false << outside;
    QTest::newRow("T-DAB, the flag and a name") << 223.936 << true << 3 << false << outside;
    QTest::newRow("TV, the flag and a name") << 626.0 << true << 3 << false << outside;
    QTest::newRow("FM, the flag alone") << 98.5 << false << 3 << true << QString();
    QTest::newRow("FM, the flag and a name") << 98.5 << true << 3 << true << QString();
}

// The cleared-broadcaster flag ticked on the batch form goes to the records
// in the FM band only, whatever else the batch writes; OK says how many
// highlighted records keep their own.
void TestBatchForm::customFlagsOnlyInTheFmBand() {
    QFETCH(double, frequency);
    QFETCH(bool, name);
    QFETCH(int, written);
    QFETCH(bool, flagged);
    QFETCH(QString, notice);
    Batch b;
    for (int i = 0; i < 5; ++i) {
        b.At(i).setFrequency(frequency);
        b.before[std::size_t(i)] = b.At(i).Clone();
    }
    QCOMPARE(b.Run([name](cRecordForm& f) {
        Show(f);
        if (name) Type(f.txtStationName, QStringLiteral("Radio"));
        // A click on its box, at the left end of the wide check box.
        QTest::mouseClick(f.chkClearedBroadcaster, Qt::LeftButton, {},
                          QPoint(6, f.chkClearedBroadcaster->height() / 2));
        QCOMPARE(f.chkClearedBroadcaster->checkState(), Qt::Checked);
    }),
             written);
    QCOMPARE(b.ui.Messages.size(), notice.isEmpty() ? 0 : 1);
    if (!notice.isEmpty()) QVERIFY2(b.ui.Messages[0].contains(notice), qPrintable(b.ui.Messages[0]));
    for (int i = 0; i < 3; ++i) {
        if (written == 0) {
            QVERIFY(b.Untouched(i));
            continue;
        }
        QCOMPARE(b.At(i).StationToString(false), b.Expected(i, [&](cBCStation& s, const cRecordForm&) {
            if (name) s.setStationName(QStringLiteral("Radio"));
            if (flagged) s.setClearedBroadcaster(tsYes);
        }));
    }
    QVERIFY(b.Untouched(3));
}

void TestBatchForm::valuesFinerThanTheFileAreWritten_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("note"); // what the message names
    QTest::newRow("loss at 0 degrees from 1 to 1.4")
        << "plotHRPH" << QString::fromUtf8("H pattern: 1.4 dB at 0°");
    QTest::newRow("effective height 300.4")
        << "txtEffHgt" << QString::fromUtf8("Effective height at 0°: 300.4 m");
}

// A value finer than the station file keeps (whole dB, whole metres) is a
// change: written and stamped, and the form says that a saved file rounds it.
void TestBatchForm::valuesFinerThanTheFileAreWritten() {
    QFETCH(QString, control);
    QFETCH(QString, note);
    Batch b;
    // Every record: a loss of 1 dB at every azimuth, a height of 300 m at 0°
    // and 400 m at the others.
    for (int i = 0; i < 5; ++i) {
        for (int a = 0; a < 36; ++a) {
            b.At(i).setHRPH(a, 1);
            b.At(i).setEffHgt(a, a == 0 ? 300 : 400);
        }
        b.before[std::size_t(i)] = b.At(i).Clone();
    }
    const bool pattern = control == QLatin1String("plotHRPH");
    const int counted = b.Run([pattern](cRecordForm& f) {
        if (pattern) {
            QStringList points;
            for (int a = 0; a < 36; ++a)
                points << QStringLiteral("%1 %2").arg(a * 10).arg(a == 0 ? QStringLiteral("1.4")
                                                                         : QStringLiteral("1"));
            f.plotHRPH->setText(points.join(u'|'));
        } else {
            f.txtEffHgt[0]->setText(QStringLiteral("300.4"));
        }
    });
    QCOMPARE(counted, 3);
    QCOMPARE(b.ui.Messages.size(), 1);
    QVERIFY2(b.ui.Messages[0].contains(note), qPrintable(b.ui.Messages[0]));
    QCOMPARE(b.ui.Icons[0], IUserInterface::Icon::Information);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(b.At(i).LastModifiedBy(), QStringLiteral("HOST\\batch"));
        if (pattern) {
            QCOMPARE(b.At(i).HRPH(0), 1.4);
            QCOMPARE(b.At(i).HRPH(10), 1.0);
        } else {
            QCOMPARE(b.At(i).EffHgt(0), 300.4);
            QCOMPARE(b.At(i).EffHgtMax(), 400.0);
        }
    }
    QVERIFY(b.Untouched(3));
}

// A status changes the status (and the operational box it clears), not the
// maximum effective height nor the Cartesian position.
void TestBatchForm::statusKeepsTheMaximumHeight() {
    Batch b;
    for (int i = 0; i < 5; ++i) {
        cBCStation& s = b.At(i);
        for (int a = 0; a < 36; ++a)
            s.setEffHgt(a, a == 9 ? 287 : 200);
        s.setEffHgtMax(290);
        b.before[std::size_t(i)] = s.Clone();
    }
    const double x = b.At(0).x();
    QCOMPARE(b.Run([](cRecordForm& f) {
        f.optStatus[3]->click(); // "Archived (suppressed)"
    }),
             3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(b.At(i).EffHgtMax(), 290.0);
        QCOMPARE(b.At(i).StationToString(false), b.Expected(i, [](cBCStation& s, const cRecordForm&) {
            s.setAssignmentStatus(3);
            s.setOperational(0);
        }));
    }
    QCOMPARE(b.At(0).x(), x);
}

// The remarks keep the file's own rule for a double quote: it is taken.
void TestBatchForm::remarksTakeADoubleQuote() {
    Batch b;
    QCOMPARE(b.Run([](cRecordForm& f) { f.txtComments->setPlainText(QStringLiteral("Mast \"B\"")); }), 3);
    QVERIFY(b.ui.Messages.isEmpty());
    for (int i = 0; i < 3; ++i)
        QCOMPARE(b.At(i).Comments(), QStringLiteral("Mast \"B\""));
    QVERIFY(b.Untouched(3));
}

// A mixed record that holds only a total of 13 dBkW shows 10 in each plane;
// an H power of 10 written keeps V at the 10 shown, and the total is their
// sum, 10 log10(10 + 10) = 13.0103, to the 0.05 dB of the 3 dB rule.
void TestBatchForm::planeOverAMixedTotalKeepsTheOther() {
    Batch b;
    for (int i = 0; i < 5; ++i) {
        cBCStation& s = b.At(i);
        s.setPolarisation(bcpMixed);
        s.setERPH(UnsetValue);
        s.setERPV(UnsetValue);
        s.setTotalERP(13);
        b.before[std::size_t(i)] = s.Clone();
    }
    QCOMPARE(b.Run([](cRecordForm& f) { f.txtERPH->setText(QStringLiteral("10")); }), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(b.At(i).ERPH(), 10.0);
        QCOMPARE(b.At(i).ERPV(), 10.0);
        QVERIFY2(std::abs(b.At(i).TotalERP() - 13.0103) < 0.05,
                 qPrintable(QString::number(b.At(i).TotalERP())));
    }
    QVERIFY(b.Untouched(3));
}

void TestBatchForm::planReferenceOnlyWhereMatches_data() {
    QTest::addColumn<QString>("before");      // the window's state before Ctrl+B
    QTest::addColumn<QList<int>>("matching"); // the highlighted records with matches
    QTest::addColumn<QString>("message");     // what the form says; empty for nothing
    for (const char* before : {"fresh window", "after OK in the single editor", "after Cancel"})
        QTest::addRow("%s, two of three with matches", before)
            << QString::fromLatin1(before) << QList<int>{0, 1}
            << "The plan reference goes to the 2 highlighted record(s) with matches. 1 record(s) without "
               "matches "
               "keep their own";
    QTest::newRow("fresh window, all with matches") << "fresh window" << QList<int>{0, 1, 2} << "";
    QTest::newRow("fresh window, none with matches")
        << "fresh window" << QList<int>{} << "None of the highlighted records has matches";
}

// Double-click, index 3, OK: the records with matches take the reference,
// those without keep their own, from any state of the window, and the form
// says how many were left out.
void TestBatchForm::planReferenceOnlyWhereMatches() {
    QFETCH(QString, before);
    QFETCH(QList<int>, matching);
    QFETCH(QString, message);
    Batch b;
    for (int i : matching) {
        b.At(i).DuplicateReferences().AddID(3);
        b.before[std::size_t(i)] = b.At(i).Clone();
    }
    if (before != QLatin1String("fresh window")) {
        b.list->CurrentRowValue = 3;
        b.user = [&before](frmRecord& w) {
            if (before == QLatin1String("after Cancel"))
                w.cmdCancel_Click();
            else
                w.cmdOK_Click();
        };
        b.window.ShowEdit(b.stations, b.list.get());
    }
    QString shown;
    QStringList prompts;
    const int counted = b.Run([&](cRecordForm& f) {
        Show(f);
        b.ui.Inputs << QStringLiteral("3");
        QTest::mouseDClick(f.txtFrequencyPlanMasterRecord, Qt::LeftButton);
        shown = f.txtFrequencyPlanMasterRecord->text();
        prompts = b.ui.Prompts;
        Type(f.txtStationName, QStringLiteral("Radio"));
    });
    QCOMPARE(counted, 3);
    QCOMPARE(shown, matching.isEmpty() ? QString() : QStringLiteral("3"));
    // No index is asked for that no record could take.
    QCOMPARE(prompts.size(), matching.isEmpty() ? 0 : 1);
    if (message.isEmpty()) {
        QVERIFY(b.ui.Messages.isEmpty());
    } else {
        QCOMPARE(b.ui.Messages.size(), 1);
        QVERIFY2(b.ui.Messages[0].startsWith(message), qPrintable(b.ui.Messages[0]));
    }
    for (int i = 0; i < 3; ++i)
        QCOMPARE(b.At(i).StationToString(false), b.Expected(i, [&](cBCStation& s, const cRecordForm&) {
            s.setStationName(QStringLiteral("Radio"));
            if (!matching.contains(i)) return;
            s.setFrequencyPlanMasterRecord(QStringLiteral("3"));
            s.setFrequencyPlanMasterCompatibility(QStringLiteral("User defined"));
        }));
    QVERIFY(b.Untouched(3));
}

void TestBatchForm::everyNumberBoxReadsATextAlike_data() {
    AddNumberTextRows(NumberBoxes());
}

// A text typed into any number box of the batch form is read as the
// record's form reads it: its number goes to every highlighted record, and
// a text that is no number, or a value beyond the box's range, stays in the
// box as typed while OK names the box and writes nothing.
void TestBatchForm::everyNumberBoxReadsATextAlike() {
    QFETCH(int, box);
    QFETCH(QString, typed);
    QFETCH(double, value);
    const NumberBox& number = NumberBoxes()[std::size_t(box)];
    Batch b;
    QString kept;
    b.user = [&](frmRecord& w) {
        cRecordForm& f = w.Form();
        Show(f);
        number.beside(f);
        QLineEdit* edit = BoxNamed(f, QString::fromLatin1(number.name));
        QVERIFY(edit);
        if (QString::fromLatin1(number.name).startsWith(u"txtEffHgt")) f.TabStrip->setCurrentIndex(1);
        Type(edit, typed);
        Tab();
        w.cmdOK_Click();
        // What the box holds once OK has judged it; a refused form is left by Cancel.
        kept = edit->text();
        if (!(value <= number.maximum)) w.cmdCancel_Click();
    };
    const int written = b.window.BatchUpdate(b.stations, b.list.get());
    QCOMPARE(kept, typed);
    if (!(value <= number.maximum)) {
        QCOMPARE(written, 0);
        QCOMPARE(b.ui.Messages.size(), 1);
        QVERIFY2(b.ui.Messages[0].contains(u'\n' + QString::fromUtf8(number.caption) + QStringLiteral(": ")),
                 qPrintable(b.ui.Messages[0]));
        for (int i = 0; i < 5; ++i)
            QVERIFY2(b.Untouched(i), qPrintable(QString::number(i)));
        return;
    }
    // A record that holds the value already is not written again.
    int changed = 0;
    for (int i = 0; i < 3; ++i)
        changed += std::fabs(number.held(*b.before[std::size_t(i)]) - value) < 1e-6 ? 0 : 1;
    QVERIFY2(written == changed, qPrintable(b.ui.Messages.join(u'\n')));
    for (int i = 0; i < 3; ++i)
        QVERIFY2(std::fabs(number.held(b.At(i)) - value) < 1e-6,
                 qPrintable(QString::number(number.held(b.At(i)))));
    QVERIFY(b.Untouched(3));
}

// Clicks and Tabs through every control of the blank form, a date clicked
// into and out of: OK finds nothing to write.
void TestBatchForm::passingThroughWritesNothing() {
    Batch b;
    b.user = [](frmRecord& w) {
        cRecordForm& f = w.Form();
        Show(f);
        f.txtSiteName->setFocus(Qt::MouseFocusReason);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.txtSiteName));
        for (int i = 0; i < 80; ++i)
            Tab();
        QVERIFY(QApplication::focusWidget() != f.txtSiteName);
        for (QWidget* control :
             {static_cast<QWidget*>(f.dtEntry->DateEdit()), static_cast<QWidget*>(f.txtComments->viewport()),
              static_cast<QWidget*>(f.txtNGR), static_cast<QWidget*>(f.txtERPH),
              static_cast<QWidget*>(f.txtLatDeg), static_cast<QWidget*>(f.dtInUse->DateEdit()),
              static_cast<QWidget*>(f.txtSiteName)})
            QTest::mouseClick(control, Qt::LeftButton);
        w.cmdOK_Click();
    };
    QCOMPARE(b.window.BatchUpdate(b.stations, b.list.get()), 0);
    QCOMPARE(b.openings, 1);
    for (int i = 0; i < 5; ++i)
        QVERIFY(b.Untouched(i));
    QVERIFY2(b.ui.Messages.isEmpty(), qPrintable(b.ui.Messages.join(u'\n')));
}

QTEST_MAIN(TestBatchForm)
#include "tst_batchform.moc"
