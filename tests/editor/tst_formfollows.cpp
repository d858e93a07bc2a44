#include "controls/antenna_plot/AntennaPlot.h"
#include "editor/ctlDatePicker.h"
#include "editor/mFormNumbers.h"
#include "editor/mPickLists.h"
#include "model/cCoordinatedCountries.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"

#include "EditorFixture.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

// The single editor shows the record it will write through any sequence of
// edits: Update writes and loads again, the boxes the record derives follow
// the record as OK would write it, and what the form does not show is not
// written.

using Setup = std::function<void(cBCStation&)>;
using Steps = std::function<void(struct Walk&)>;
using Expect = std::function<void(const cBCStation&, cRecordForm&)>;
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(Expect)

namespace {

const QString kBefore = QStringLiteral("HOST\\before");

} // namespace

// The user's actions on the open editor.
struct Walk {
    EditorFixture& e;
    cRecordForm& f() { return e.form(); }
    void Type(QWidget* box, const QString& text) {
        e.Focus(box);
        QTest::keyClicks(box, text);
    }
    void Tab() { e.Key(Qt::Key_Tab); }
    void Update() { e.Key(Qt::Key_U, Qt::AltModifier); }
    void Ok() { QTest::mouseClick(f().cmdOK, Qt::LeftButton); }
    // Picks the item that begins with `text` in the picker of a box, and leaves it.
    void Pick(QLineEdit* box, QComboBox* picker, const QString& text) {
        e.Focus(box);
        QVERIFY(picker->isVisible());
        const int item = picker->findText(text, Qt::MatchStartsWith);
        QVERIFY(item >= 0);
        picker->setCurrentIndex(item);
        emit picker->activated(item);
        Tab();
    }
    void Channel(const QString& channel) {
        e.ui.Inputs << channel;
        QTest::mouseClick(f().txtChannel, Qt::LeftButton);
    }
    void Tick(QCheckBox* box) {
        e.Focus(box);
        box->click();
        Tab();
    }
};

class TestFormFollows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
        g_CurrentUser = QStringLiteral("HOST\\editor");
    }
    void init() { g_PowerUnitIndex = 0; }

    void sequences_data();
    void sequences();
    void refusedBoxes_data();
    void refusedBoxes();
    void pastedPolarisationMovesTheTotal();
    void planReferenceWithoutMatchesIsRefused();
    void countryListedAlreadyIsRefused();
    void endingAsItWasStampsNothing();
    void markedForDeletionSwatchShowsNoColour();
    void loadJudgesNothingAgainstThePreviousRecord();
};

void TestFormFollows::sequences_data() {
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<Expect>("expect");
    const Setup fm = [](cBCStation&) {};
    const Setup totalOnlyMixed = [](cBCStation& s) {
        s.setPolarisation(bcpMixed);
        s.setERPH(UnsetValue);
        s.setERPV(UnsetValue);
        s.setTotalERP(10);
    };

    for (const auto& [name, picked, keptH] :
         {std::tuple{"horizontal", "Horizontal", true}, std::tuple{"vertical", "Vertical", false}})
        QTest::newRow(qPrintable(QStringLiteral("total-only mixed record made %1").arg(QLatin1String(name))))
            << totalOnlyMixed << Steps([picked = picked](Walk& w) {
                   w.Pick(w.f().txtPolarisation, w.f().cmbPolarisation, QLatin1String(picked));
                   QCOMPARE(w.f().txtTotalERP->text(), QStringLiteral("10.0"));
                   w.Ok();
               })
            << Expect([keptH = keptH](const cBCStation& s, cRecordForm& f) {
                   QCOMPARE(s.TotalERP(), 10.0);
                   QCOMPARE((keptH ? f.txtERPH : f.txtERPV)->text(), QStringLiteral("10.0"));
                   QCOMPARE((keptH ? f.txtERPV : f.txtERPH)->text(), QString());
               });

    QTest::newRow("apertures typed, Update, total typed")
        << Setup([](cBCStation& s) { s.setApertures(QVariant()); }) << Steps([](Walk& w) {
               w.Type(w.f().txtApertures, QStringLiteral("6"));
               w.Tab();
               w.Update();
               w.Type(w.f().txtTotalERP, QStringLiteral("20"));
               w.Tab();
               QCOMPARE(w.f().txtApertures->text(), QStringLiteral("6"));
               w.Ok();
           })
        << Expect([](const cBCStation& s, cRecordForm& f) {
               QCOMPARE(s.Apertures().toDouble(), 6.0);
               QCOMPARE(f.txtApertures->text(), QStringLiteral("6"));
           });

    const Setup noOwnAero = [](cBCStation& s) {
        s.setApertures(QVariant());
        s.setA1Suppression(QVariant());
    };
    QTest::newRow("total typed, Update, site name edited") << noOwnAero << Steps([](Walk& w) {
        w.Type(w.f().txtTotalERP, QStringLiteral("20"));
        w.Tab();
        w.Update();
        const QString apertures = w.f().txtApertures->text();
        const QString a1 = w.f().txtA1Suppression->text();
        w.Type(w.f().txtSiteName, QStringLiteral("Ridge"));
        w.Tab();
        QCOMPARE(w.f().txtApertures->text(), apertures);
        QCOMPARE(w.f().txtA1Suppression->text(), a1);
        w.Ok();
    }) << Expect([](const cBCStation& s, cRecordForm& f) {
        QCOMPARE(f.txtApertures->text(), mFormNumbers::Format(cBCStation::DefaultApertures(20), u"0"));
        QCOMPARE(s.SiteName(), QStringLiteral("Ridge"));
    });

    QTest::newRow("flag ticked, Update, out of the band and back") << fm << Steps([](Walk& w) {
        w.Tick(w.f().chkClearedBroadcaster);
        w.Update();
        w.Channel(QStringLiteral("12C"));
        QVERIFY(!w.f().IsShown(w.f().chkClearedBroadcaster));
        w.Type(w.f().txtFrequency, QStringLiteral("98.5"));
        w.Tab();
        QCOMPARE(w.f().chkClearedBroadcaster->checkState(), Qt::Checked);
        w.Ok();
    }) << Expect([](const cBCStation& s, cRecordForm& f) {
        QCOMPARE(s.ClearedBroadcaster(), 1);
        QCOMPARE(f.chkClearedBroadcaster->checkState(), Qt::Checked);
    });

    // A value typed and then hidden stays on screen and is not written.
    QTest::newRow("flag ticked, then a T-DAB channel") << fm << Steps([](Walk& w) {
        w.Tick(w.f().chkClearedBroadcaster);
        w.Channel(QStringLiteral("12C"));
        QCOMPARE(w.f().chkClearedBroadcaster->checkState(), Qt::Checked);
        QVERIFY(!w.f().fraCustomFlags->toolTip().isEmpty());
        w.Ok();
    }) << Expect([](const cBCStation& s, cRecordForm&) {
        QVERIFY(s.Frequency() > 200);
        auto back = s.Clone();
        back->setFrequency(98.5);
        QCOMPARE(back->ClearedBroadcaster(), tsNotSet);
    });
    QTest::newRow("apertures typed, then a T-DAB channel")
        << Setup([](cBCStation& s) { s.setApertures(QVariant()); }) << Steps([](Walk& w) {
               w.Type(w.f().txtApertures, QStringLiteral("6"));
               w.Tab();
               w.Channel(QStringLiteral("12C"));
               QCOMPARE(w.f().txtApertures->text(), QStringLiteral("6"));
               QVERIFY(!w.f().txtApertures->isEnabled());
               w.Ok();
           })
        << Expect([](const cBCStation& s, cRecordForm&) { QVERIFY(!s.HasOwnApertures()); });

    // The boxes show the record's own values as soon as its band reads them.
    QTest::newRow("T-DAB record with its own apertures into the FM band") << Setup([](cBCStation& s) {
        s.setFrequency(225.648);
        s.setBandwidth(1536);
        s.setApertures(1.0);
        s.setVrpMax(8.0);
    }) << Steps([](Walk& w) {
        QCOMPARE(w.f().txtApertures->text(), QString());
        // While the frequency is still in its box, the boxes follow its band.
        w.e.Focus(w.f().txtFrequency);
        w.f().txtFrequency->selectAll();
        QTest::keyClicks(w.f().txtFrequency, QStringLiteral("98"));
        QCOMPARE(w.f().txtApertures->text(), QStringLiteral("1"));
        QCOMPARE(w.f().txtVRPMax->text(), QStringLiteral("8"));
        w.Tab();
        w.Ok();
    }) << Expect([](const cBCStation&, cRecordForm& f) {
        QCOMPARE(f.txtApertures->text(), QStringLiteral("1"));
        QCOMPARE(f.txtVRPMax->text(), QStringLiteral("8"));
    });

    // The envelope applies from 100 MHz: the plot follows a typed frequency.
    QTest::newRow("envelope record moved out of the FM band") << Setup([](cBCStation& s) {
        s.setAntennaBeamWidth(60);
        s.setAntennaGain(6);
        s.setAntennaAzimuth(120);
    }) << Steps([](Walk& w) {
        QCOMPARE(w.f().plotHRPH->NumberElements(), 36);
        w.Type(w.f().txtFrequency, QStringLiteral("225.648"));
        w.Tab();
        QCOMPARE(w.f().plotHRPH->Title(), QStringLiteral("F.699-7"));
        QVERIFY(w.f().plotHRPH->NumberElements() > 36);
        w.Ok();
    }) << Expect([](const cBCStation& s, cRecordForm& f) {
        QVERIFY(s.Frequency() > 225);
        QCOMPARE(f.plotHRPH->Title(), QStringLiteral("F.699-7"));
    });

    // The box shows the record's own flag; a write stores what it shows.
    QTest::newRow("on-air record, in-use date unticked")
        << Setup([](cBCStation& s) { s.setInUseDate(QStringLiteral("01/02/2003")); }) << Steps([](Walk& w) {
               QCOMPARE(w.f().chkOperational->checkState(), Qt::Checked);
               w.f().dtInUse->CheckBox()->click();
               QCOMPARE(w.f().chkOperational->checkState(), Qt::Unchecked);
               w.Ok();
           })
        << Expect([](const cBCStation& s, cRecordForm& f) {
               QCOMPARE(s.Operational(), 0);
               QCOMPARE(f.chkOperational->checkState(), Qt::Unchecked);
           });
    QTest::newRow("archived record that is operational")
        << Setup([](cBCStation& s) { s.setAssignmentStatus(3); }) << Steps([](Walk& w) {
               QCOMPARE(w.f().chkOperational->checkState(), Qt::Checked);
               w.Ok();
           })
        << Expect([](const cBCStation& s, cRecordForm& f) {
               QCOMPARE(s.Operational(), 1);
               QCOMPARE(s.LastModifiedBy(), kBefore);
               QCOMPARE(f.chkOperational->checkState(), Qt::Checked);
           });

    // A one-point list is no pattern: refused, the stored pattern stays.
    QTest::newRow("one-point pattern") << Setup([](cBCStation& s) {
        for (int i = 0; i < 36; ++i)
            s.setHRPH(i, i % 3);
    }) << Steps([](Walk& w) {
        QPlainTextEdit* list = w.f().plotHRPH->EditList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton);
        QGuiApplication::clipboard()->setText(QStringLiteral("90 10"));
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(w.f().plotHRPH->NumberElements(), 1);
        w.Ok();
        QVERIFY(w.e.window.isVisible());
        QVERIFY(w.e.ui.Messages.last().contains(QStringLiteral("single point")));
        QTest::mouseClick(w.f().cmdCancel, Qt::LeftButton);
    }) << Expect([](const cBCStation& s, cRecordForm&) {
        QCOMPARE(s.HRPH(1), 1.0);
        QCOMPARE(s.LastModifiedBy(), kBefore);
    });
}

void TestFormFollows::sequences() {
    QFETCH(Setup, setup);
    QFETCH(Steps, steps);
    QFETCH(Expect, expect);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    station->setLastModifiedBy(kBefore);
    setup(*station);
    e.Open(0);
    Walk walk{e};
    steps(walk);
    if (QTest::currentTestFailed()) return;
    QVERIFY(!e.window.isVisible());
    // Reopened, and after a save and a load, the record shows the same.
    e.Open(0);
    expect(*station, e.form());
    QTest::mouseClick(e.form().cmdCancel, Qt::LeftButton);
}

void TestFormFollows::refusedBoxes_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::newRow("height 1e999") << "txtEffHgt"
                                  << "1e999";
    QTest::newRow("height inf") << "txtEffHgt"
                                << "inf";
    QTest::newRow("height nan") << "txtEffHgt"
                                << "nan";
    QTest::newRow("height above 10000 m") << "txtEffHgt"
                                          << "10001";
    QTest::newRow("height below -450 m") << "txtEffHgt"
                                         << "-451";
    QTest::newRow("site altitude 1e999") << "txtSiteAltitude"
                                         << "1e999";
    QTest::newRow("apertures 1e999") << "txtApertures"
                                     << "1e999";
    QTest::newRow("apertures emptied") << "txtApertures"
                                       << "";
    QTest::newRow("frequency 1e999") << "txtFrequency"
                                     << "1e999";
    QTest::newRow("site name not in the station file's characters") << "txtSiteName"
                                                                    << "Łódź Ω";
}

// A box that cannot be written is red with the reason, and OK writes nothing.
void TestFormFollows::refusedBoxes() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    station->setLastModifiedBy(kBefore);
    e.Open(0);
    cRecordForm& f = e.form();
    QLineEdit* target = nullptr;
    for (const cRecordForm::ControlRow& row : f.Rows())
        if (row.Name == box && row.Index <= 4) target = qobject_cast<QLineEdit*>(row.Control);
    QVERIFY(target);
    e.Focus(target);
    target->selectAll();
    if (typed.isEmpty())
        QTest::keyClick(target, Qt::Key_Delete);
    else if (typed.toLatin1() != typed.toUtf8())
        target->insert(typed); // as a paste: the test keyboard types no such characters
    else
        QTest::keyClicks(target, typed);
    e.Key(Qt::Key_Tab);
    QCOMPARE(target->palette().color(QPalette::Base), QColor(255, 0, 0));
    QVERIFY(!target->toolTip().isEmpty());
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(e.window.isVisible());
    QCOMPARE(station->LastModifiedBy(), kBefore);
    QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
}

// A pasted polarisation follows the rules of a picked one.
void TestFormFollows::pastedPolarisationMovesTheTotal() {
    EditorFixture e;
    e.Add(1, QStringLiteral("Hilltop"));
    auto mixed = e.Add(2, QStringLiteral("Ridge"));
    mixed->setPolarisation(bcpMixed);
    mixed->setERPH(10.9);
    mixed->setERPV(8.9);
    mixed->setTotalERP(13.0);
    e.Open(0);
    Walk w{e};
    w.Pick(e.form().txtPolarisation, e.form().cmbPolarisation, QStringLiteral("Vertical"));
    // The copy key marks the focused box too: it is one that holds no power.
    e.Focus(e.form().txtStationName);
    e.Key(Qt::Key_J, Qt::ControlModifier);
    QTest::mouseClick(e.form().cmdCancel, Qt::LeftButton);
    e.Open(1);
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(e.form().txtTotalERP->text(), QStringLiteral("8.9"));
    w.Ok();
    QVERIFY(!e.window.isVisible());
    QCOMPARE(mixed->Polarisation(), int(bcpVertical));
    QCOMPARE(mixed->ERPV(), 8.9);
    QVERIFY(!(mixed->ERPH() > UnsetValue));
    QCOMPARE(mixed->TotalERP(), 8.9);
}

void TestFormFollows::planReferenceWithoutMatchesIsRefused() {
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    e.Add(2, QStringLiteral("Ridge"));
    e.Open(0);
    cRecordForm& f = e.form();
    e.ui.Inputs << QStringLiteral("2");
    QTest::mouseDClick(f.txtFrequencyPlanMasterRecord, Qt::LeftButton);
    QCOMPARE(e.ui.Messages.size(), 1);
    QCOMPARE(f.txtFrequencyPlanMasterRecord->text(), QStringLiteral("N/A"));
    QVERIFY(!f.PlanReferenceEntry);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QCOMPARE(station->FrequencyPlanMasterRecord(), QString());
}

void TestFormFollows::countryListedAlreadyIsRefused() {
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    auto country = std::make_shared<cCoordinatedCountry>();
    country->setCountry(QStringLiteral("F"));
    station->CoordinatedCountries().Add(country, QStringLiteral("F"));
    station->setLastModifiedBy(kBefore);
    e.Open(0);
    cRecordForm& f = e.form();
    Walk w{e};
    int item = -1;
    for (int i = 0; i < f.cmbCoordination->count() && item < 0; ++i)
        if (mPickLists::ItemCode(f.cmbCoordination->itemText(i)) == QLatin1String("F")) item = i;
    QVERIFY(item >= 0);
    w.Pick(f.txtCoordination[1], f.cmbCoordination, f.cmbCoordination->itemText(item));
    QCOMPARE(f.txtCoordination[1]->text(), QString());
    QVERIFY(f.txtCoordination[1]->toolTip().contains(QStringLiteral("listed already")));
    w.Ok();
    QCOMPARE(station->LastModifiedBy(), kBefore);
}

// Fields that all end as they were give no stamp; an emptied site altitude
// writes the unset altitude.
void TestFormFollows::endingAsItWasStampsNothing() {
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    station->setSiteAltitude(120);
    station->setLastModifiedBy(kBefore);
    e.Open(0);
    cRecordForm& f = e.form();
    Walk w{e};
    w.Type(f.txtSiteName, QStringLiteral("Ridge"));
    w.Tab();
    w.Type(f.txtSiteName, QStringLiteral("Hilltop"));
    w.Tab();
    // Another text for the same number writes the same altitude.
    w.Type(f.txtSiteAltitude, QStringLiteral("120.0"));
    w.Tab();
    w.Ok();
    QVERIFY(!e.window.isVisible());
    QCOMPARE(station->LastModifiedBy(), kBefore);
    e.Open(0);
    e.Focus(f.txtSiteAltitude);
    f.txtSiteAltitude->selectAll();
    QTest::keyClick(f.txtSiteAltitude, Qt::Key_Delete);
    w.Tab();
    w.Ok();
    QVERIFY(!(station->SiteAltitude() > UnsetValue));
    QCOMPARE(station->LastModifiedBy(), QStringLiteral("HOST\\editor"));
    e.Open(0);
    QCOMPARE(f.txtSiteAltitude->text(), QString());
    QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
}

// The form marked for deletion turns red; a swatch without a colour must
// not look like a chosen red.
void TestFormFollows::markedForDeletionSwatchShowsNoColour() {
    QWidget owner;
    cRecordForm f(&owner);
    f.ClearForm();
    f.setColourValue(-1);
    f.chkDelete->setCheckState(Qt::Checked);
    f.UpdateDeleteColour();
    QCOMPARE(owner.palette().color(QPalette::Window), QColor(255, 0, 0));
    QCOMPARE(f.picColour->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Window));
}

// A record without a total shows no A1 suppression; opened after one that
// shows it, its empty box is not taken for an emptied one.
void TestFormFollows::loadJudgesNothingAgainstThePreviousRecord() {
    EditorFixture e;
    e.Add(1, QStringLiteral("Hilltop"));
    auto planes = e.Add(2, QStringLiteral("Ridge"));
    planes->setPolarisation(bcpMixed);
    planes->setERPH(4);
    planes->setERPV(2);
    planes->setTotalERP(UnsetValue);
    planes->setA1Suppression(QVariant());
    e.Open(0);
    cRecordForm& f = e.form();
    QVERIFY(!f.txtA1Suppression->text().isEmpty());
    QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    e.Open(1);
    QCOMPARE(f.txtA1Suppression->text(), QString());
    QVERIFY(f.txtA1Suppression->palette().color(QPalette::Base) != QColor(255, 0, 0));
    QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
}

QTEST_MAIN(TestFormFollows)
#include "tst_formfollows.moc"
