#include "controls/antenna_plot/AntennaPlot.h"
#include "editor/ctlDatePicker.h"
#include "editor/mFieldSnapshot.h"
#include "editor/mFormNumbers.h"
#include "editor/mPickLists.h"
#include "model/cCoordinatedCountries.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"

#include "EditorFixture.h"
#include "TestSupport.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <cmath>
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
    // Replaces the H list's text by a paste, as the user does (click, Ctrl+A, Ctrl+V).
    QPlainTextEdit* PasteHList(const QString& text) {
        QPlainTextEdit* list = f().plotHRPH->EditList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton);
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
        return list;
    }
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
    void boundsAreTaken_data();
    void boundsAreTaken();
    void refusalColoursGoWithTheValue_data();
    void refusalColoursGoWithTheValue();
    void refusedBoxGreyedOnTheNextRecord();
    void clickNeverChoosesUndecided_data();
    void clickNeverChoosesUndecided();
    void batchClickCyclesToNoChange();
    void doubleQuoteOnlyInTheRemarks();
    void codeBoxEndsOnAnItem_data();
    void codeBoxEndsOnAnItem();
    void derivedBoxesFollowAPolarisationPick();
    void planeComesBackWithItsPolarisation_data();
    void planeComesBackWithItsPolarisation();
    void pastedPolarisationMovesTheTotal();
    void pastedPolarisationAloneDropsThePlane_data();
    void pastedPolarisationAloneDropsThePlane();
    void planReferenceWithoutMatchesIsRefused();
    void countryListedAlreadyIsRefused();
    void endingAsItWasStampsNothing();
    void markedForDeletionSwatchShowsNoColour();
    void loadJudgesNothingAgainstThePreviousRecord();
    void emptiedPatternListRemovesThePattern_data();
    void emptiedPatternListRemovesThePattern();
    void polarisationAloneKeepsTheTotal_data();
    void polarisationAloneKeepsTheTotal();
    void totalTypedAfterAPlaneMovesBoth_data();
    void totalTypedAfterAPlaneMovesBoth();
    void patternEditSurvivesPolarisationsPassed_data();
    void patternEditSurvivesPolarisationsPassed();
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

    // Update loads what the record took: out of the FM band the record reads
    // no flag, so the box shows none, greyed, and not the tick.
    QTest::newRow("flag ticked, T-DAB channel, Update") << fm << Steps([](Walk& w) {
        w.Tick(w.f().chkClearedBroadcaster);
        w.Channel(QStringLiteral("12C"));
        w.Update();
        QCOMPARE(w.f().chkClearedBroadcaster->checkState(), Qt::PartiallyChecked);
        QVERIFY(!w.f().IsShown(w.f().chkClearedBroadcaster));
        w.Ok();
    }) << Expect([](const cBCStation& s, cRecordForm& f) {
        QVERIFY(s.Frequency() > 200);
        QCOMPARE(f.chkClearedBroadcaster->checkState(), Qt::PartiallyChecked);
        auto back = s.Clone();
        back->setFrequency(98.5);
        QCOMPARE(back->ClearedBroadcaster(), tsNotSet);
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
        QPlainTextEdit* list = w.PasteHList(QStringLiteral("90 10"));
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

    // A lone line in the list, which the plot does not take, is refused by
    // name all the same; nothing is written.
    QTest::newRow("one-point pattern pasted on a record without one") << fm << Steps([](Walk& w) {
        w.PasteHList(QStringLiteral("0\t3"));
        w.Ok();
        QVERIFY(w.e.window.isVisible());
        QVERIFY(w.e.ui.Messages.last().contains(QStringLiteral("single point")));
        QTest::mouseClick(w.f().cmdCancel, Qt::LeftButton);
    }) << Expect([](const cBCStation& s, cRecordForm&) {
        QVERIFY(s.HRPH(0) != 3.0);
        QCOMPARE(s.LastModifiedBy(), kBefore);
    });
    // A polarisation that keeps the plane leaves its lone line as typed, not
    // the stored pattern the plot still draws: refused at OK.
    QTest::newRow("one-point pattern over a stored one, then Horizontal") << Setup([](cBCStation& s) {
        s.setPolarisation(bcpMixed);
        s.setERPV(3);
        s.setTotalERP(6.0103);
        for (int i = 0; i < 36; ++i)
            s.setHRPH(i, i % 3);
    }) << Steps([](Walk& w) {
        QPlainTextEdit* list = w.PasteHList(QStringLiteral("0\t3"));
        QCOMPARE(w.f().plotHRPH->NumberElements(), 36);
        w.Pick(w.f().txtPolarisation, w.f().cmbPolarisation, QStringLiteral("Horizontal"));
        QCOMPARE(list->toPlainText(), QStringLiteral("0\t3"));
        w.Ok();
        QVERIFY(w.e.window.isVisible());
        QVERIFY(w.e.ui.Messages.last().contains(QStringLiteral("single point")));
        QTest::mouseClick(w.f().cmdCancel, Qt::LeftButton);
    }) << Expect([](const cBCStation& s, cRecordForm&) {
        QCOMPARE(s.HRPH(1), 1.0);
        QCOMPARE(s.Polarisation(), int(bcpMixed));
        QCOMPARE(s.LastModifiedBy(), kBefore);
    });

    // Stepping through Vertical on the way to Horizontal keeps the stored
    // H pattern: H losses 3 x bearing index mod 11.
    const Setup mixedWithPatterns = [](cBCStation& s) {
        s.setPolarisation(bcpMixed);
        s.setERPH(2);
        s.setERPV(2);
        s.setTotalERP(5);
        for (int i = 0; i < 36; ++i) {
            s.setHRPH(i, (i * 3) % 11);
            s.setHRPV(i, (i * 5) % 13);
        }
    };
    QTest::newRow("Horizontal picked past Vertical keeps the H pattern")
        << mixedWithPatterns << Steps([](Walk& w) {
               w.e.Focus(w.f().txtPolarisation);
               QComboBox* picker = w.f().cmbPolarisation;
               QVERIFY(picker->isVisible());
               QCOMPARE(picker->currentText(), QStringLiteral("Mixed"));
               QTest::keyClick(picker, Qt::Key_Up);
               QTest::keyClick(picker, Qt::Key_Up);
               QCOMPARE(picker->currentText(), QStringLiteral("Horizontal"));
               w.Tab();
               w.Update();
               w.Ok();
           })
        << Expect([](const cBCStation& s, cRecordForm&) {
               QCOMPARE(s.Polarisation(), int(bcpHorizontal));
               QCOMPARE(s.HRPH(0), 0.0);
               QCOMPARE(s.HRPH(1), 3.0);
               QCOMPARE(s.HRPH(10), 8.0);
               QCOMPARE(s.HRPH(35), 6.0);
               // The polarisation alone keeps the mixed record's total of 5 dBkW.
               QCOMPARE(s.ERPH(), 5.0);
               QCOMPARE(s.TotalERP(), 5.0);
           });

    // A record without patterns: the H list's pasted pattern survives
    // Vertical passed on the way to Horizontal, and is written.
    QTest::newRow("H pattern pasted, Horizontal picked past Vertical") << Setup([](cBCStation& s) {
        s.setPolarisation(bcpMixed);
        s.setERPH(2);
        s.setERPV(2);
        s.setTotalERP(5);
    }) << Steps([](Walk& w) {
        QStringList lines;
        for (int i = 0; i < 36; ++i)
            lines << QStringLiteral("%1\t%2").arg(i * 10).arg((i * 7) % 9);
        w.PasteHList(lines.join(u'\n'));
        w.e.Focus(w.f().txtPolarisation);
        QComboBox* picker = w.f().cmbPolarisation;
        QVERIFY(picker->isVisible());
        QTest::keyClick(picker, Qt::Key_Up);
        QTest::keyClick(picker, Qt::Key_Up);
        QCOMPARE(picker->currentText(), QStringLiteral("Horizontal"));
        w.Tab();
        QCOMPARE(w.f().txtPolarisation->text(), QStringLiteral("Horizontal"));
        QCOMPARE(w.f().plotHRPH->GetLoss(10), 7.0);
        w.Ok();
    }) << Expect([](const cBCStation& s, cRecordForm& f) {
        QCOMPARE(s.Polarisation(), int(bcpHorizontal));
        for (int i = 0; i < 36; ++i)
            QCOMPARE(s.HRPH(i), double((i * 7) % 9));
        QCOMPARE(f.plotHRPH->GetLoss(10), 7.0);
    });

    // H 2 and V 2 dBkW sum to 5.0: a typed 3.4 moves both planes by
    // -1.6 dB, to 0.4 each (10 log10(2 x 10^0.04) = 3.41).
    QTest::newRow("total typed over two planes moves them") << mixedWithPatterns << Steps([](Walk& w) {
        w.Type(w.f().txtTotalERP, QStringLiteral("3.4"));
        w.Update();
        QCOMPARE(w.f().txtERPH->text(), QStringLiteral("0.4"));
        QCOMPARE(w.f().txtERPV->text(), QStringLiteral("0.4"));
        w.Ok();
    }) << Expect([](const cBCStation& s, cRecordForm&) {
        QCOMPARE(s.TotalERP(), 3.4);
        QCOMPARE(s.ERPH(), 0.4);
        QCOMPARE(s.ERPV(), 0.4);
    });
    // A stored total off the planes' sum is the record's own: an edit
    // elsewhere is written.
    QTest::newRow("stored total off the sum, remarks edited") << Setup([](cBCStation& s) {
        s.setPolarisation(bcpMixed);
        s.setERPH(2);
        s.setERPV(2);
        s.setTotalERP(7);
    }) << Steps([](Walk& w) {
        w.Type(w.f().txtComments, QStringLiteral("moved"));
        w.Ok();
    }) << Expect([](const cBCStation& s, cRecordForm&) {
        QCOMPARE(s.Comments(), QStringLiteral("moved"));
        QCOMPARE(s.TotalERP(), 7.0);
        QVERIFY(s.LastModifiedBy() != kBefore);
    });
    // A plane typed between two polarisations: the last keeps the total
    // the form shows, in the plane it keeps.
    QTest::newRow("mixed 24, 24, 27: Horizontal, H 30 typed, Vertical") << Setup([](cBCStation& s) {
        s.setPolarisation(bcpMixed);
        s.setERPH(24);
        s.setERPV(24);
        s.setTotalERP(27);
    }) << Steps([](Walk& w) {
        w.Pick(w.f().txtPolarisation, w.f().cmbPolarisation, QStringLiteral("Horizontal"));
        w.Type(w.f().txtERPH, QStringLiteral("30"));
        w.Tab();
        QCOMPARE(w.f().txtTotalERP->text(), QStringLiteral("30.0"));
        w.Pick(w.f().txtPolarisation, w.f().cmbPolarisation, QStringLiteral("Vertical"));
        QCOMPARE(w.f().txtERPV->text(), QStringLiteral("30.0"));
        QCOMPARE(w.f().txtTotalERP->text(), QStringLiteral("30.0"));
        w.Ok();
    }) << Expect([](const cBCStation& s, cRecordForm& f) {
        QCOMPARE(s.Polarisation(), int(bcpVertical));
        QCOMPARE(s.ERPV(), 30.0);
        QCOMPARE(s.TotalERP(), 30.0);
        QCOMPARE(f.txtERPV->text(), QStringLiteral("30.0"));
    });
    // A plane power text that is no number gives no power: it stays as
    // typed while the other plane is typed, and OK refuses it.
    QTest::newRow("H typed as 1.2.3, then V typed") << Setup([](cBCStation& s) {
        s.setPolarisation(bcpMixed);
        s.setERPH(2);
        s.setERPV(2);
        s.setTotalERP(5);
    }) << Steps([](Walk& w) {
        w.Type(w.f().txtERPH, QStringLiteral("1.2.3"));
        w.Tab();
        w.Type(w.f().txtERPV, QStringLiteral("5"));
        w.Tab();
        QCOMPARE(w.f().txtERPH->text(), QStringLiteral("1.2.3"));
        w.Ok();
        QVERIFY(w.e.window.isVisible());
        QTest::mouseClick(w.f().cmdCancel, Qt::LeftButton);
    }) << Expect([](const cBCStation& s, cRecordForm&) {
        QCOMPARE(s.ERPH(), 2.0);
        QCOMPARE(s.LastModifiedBy(), kBefore);
    });
    // Ctrl+L takes in the edit of the focused plane first, as OK does.
    QTest::newRow("V copied, H typed and Ctrl+L with the focus in it") << Setup([](cBCStation& s) {
        s.setPolarisation(bcpMixed);
        s.setERPH(2);
        s.setERPV(2);
        s.setTotalERP(5);
    }) << Steps([](Walk& w) {
        w.Type(w.f().txtERPV, QStringLiteral("7"));
        w.e.Key(Qt::Key_J, Qt::ControlModifier);
        w.Type(w.f().txtERPH, QStringLiteral("12"));
        w.e.Key(Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(w.f().txtERPH->text(), QStringLiteral("12.0"));
        w.Ok();
    }) << Expect([](const cBCStation& s, cRecordForm&) {
        QCOMPARE(s.ERPH(), 12.0);
        QCOMPARE(s.ERPV(), 7.0);
    });
    // A stored total off the lone plane of a horizontal record is the
    // record's own too: an edit elsewhere is written.
    QTest::newRow("stored total off the lone plane, remarks edited") << Setup([](cBCStation& s) {
        s.setERPH(10);
        s.setTotalERP(13);
    }) << Steps([](Walk& w) {
        w.Type(w.f().txtComments, QStringLiteral("moved"));
        w.Ok();
    }) << Expect([](const cBCStation& s, cRecordForm&) {
        QCOMPARE(s.Comments(), QStringLiteral("moved"));
        QCOMPARE(s.ERPH(), 10.0);
        QCOMPARE(s.TotalERP(), 13.0);
        QVERIFY(s.LastModifiedBy() != kBefore);
    });
    // A paste can break a rule that no box shows: every bearing its own
    // height, under a maximum beyond the heights' range. OK refuses it by
    // the rule's name, and nothing is written.
    QTest::newRow("36 heights pasted under a maximum of 12000 m") << fm << Steps([](Walk& w) {
        QList<mFieldSnapshot::Line> lines;
        for (int i = 0; i < 36; ++i)
            lines.append({QStringLiteral("txtEffHgt"), i, QLatin1String(mFieldSnapshot::TextProperty),
                          QStringLiteral("100")});
        lines.append({QStringLiteral("fraEffHgt"), -1, QLatin1String(mFieldSnapshot::ValueProperty),
                      mFieldSnapshot::HeldValue({12000})});
        w.f().PasteFields(mFieldSnapshot::Write(lines));
        QCOMPARE(w.e.ui.Messages.size(), 1);
        w.Ok();
        QVERIFY(w.e.window.isVisible());
        QCOMPARE(w.e.ui.Messages.size(), 2);
        QVERIFY2(w.e.ui.Messages.last().contains(QStringLiteral("Effective heights (m): the record")),
                 qPrintable(w.e.ui.Messages.last()));
        QTest::mouseClick(w.f().cmdCancel, Qt::LeftButton);
    }) << Expect([](const cBCStation& s, cRecordForm&) {
        QVERIFY(!(s.EffHgt(0) > UnsetValue));
        QVERIFY(!(s.EffHgtMax() > UnsetValue));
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
    QTest::addColumn<QString>("caption"); // the box's caption in the window, named by the refusal
    // A height is typed into the fifth box (at 40°).
    QTest::newRow("height 1e999") << "txtEffHgt"
                                  << "1e999"
                                  << "Effective height at 40°";
    QTest::newRow("height inf") << "txtEffHgt"
                                << "inf"
                                << "Effective height at 40°";
    QTest::newRow("height nan") << "txtEffHgt"
                                << "nan"
                                << "Effective height at 40°";
    QTest::newRow("height above 10000 m") << "txtEffHgt"
                                          << "10001"
                                          << "Effective height at 40°";
    QTest::newRow("height below -450 m") << "txtEffHgt"
                                         << "-451"
                                         << "Effective height at 40°";
    QTest::newRow("site altitude 1e999") << "txtSiteAltitude"
                                         << "1e999"
                                         << "Site altitude (m)";
    QTest::newRow("site altitude above 10000 m") << "txtSiteAltitude"
                                                 << "10001"
                                                 << "Site altitude (m)";
    QTest::newRow("site altitude below -450 m") << "txtSiteAltitude"
                                                << "-451"
                                                << "Site altitude (m)";
    QTest::newRow("apertures 1e999") << "txtApertures"
                                     << "1e999"
                                     << "Apertures (#)";
    QTest::newRow("apertures emptied") << "txtApertures"
                                       << ""
                                       << "Apertures (#)";
    // 0 is no value of the record's: it would show its default.
    QTest::newRow("apertures 0") << "txtApertures"
                                 << "0"
                                 << "Apertures (#)";
    QTest::newRow("VRP loss 0") << "txtVRPMax"
                                << "0"
                                << "VRP loss (dB)";
    QTest::newRow("A1 suppression 0") << "txtA1Suppression"
                                      << "0"
                                      << "A1 suppression (dB)";
    QTest::newRow("frequency 1e999") << "txtFrequency"
                                     << "1e999"
                                     << "Frequency (MHz)";
    QTest::newRow("site name not in the station file's characters") << "txtSiteName"
                                                                    << "Łódź Ω"
                                                                    << "Site/assignment name";
    // The station file writes a double quote as two apostrophes.
    QTest::newRow("site name with double quotes") << "txtSiteName"
                                                  << "Radio \"One\""
                                                  << "Site/assignment name";
    QTest::newRow("station name with a double quote") << "txtStationName"
                                                      << "5\" mast"
                                                      << "Station name/content";
}

// A box that cannot be written is red with the reason; Update and OK write
// nothing and say why, naming the box.
void TestFormFollows::refusedBoxes() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, caption);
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
    QCOMPARE(target->text(), typed);
    e.Key(Qt::Key_Tab);
    QCOMPARE(target->palette().color(QPalette::Base), QColor(255, 0, 0));
    const QString reason = target->toolTip();
    QVERIFY(!reason.isEmpty());
    e.Key(Qt::Key_U, Qt::AltModifier);
    QCOMPARE(e.ui.Messages.size(), 1);
    QCOMPARE(station->LastModifiedBy(), kBefore);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(e.window.isVisible());
    QCOMPARE(station->LastModifiedBy(), kBefore);
    QCOMPARE(e.ui.Messages.size(), 2);
    for (const QString& message : e.ui.Messages)
        QVERIFY2(message.contains(caption + QStringLiteral(": ") + reason), qPrintable(message));
    QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
}

void TestFormFollows::boundsAreTaken_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::newRow("height of 10000 m") << "txtEffHgt"
                                       << "10000" << 10000.0;
    QTest::newRow("height of -450 m") << "txtEffHgt"
                                      << "-450" << -450.0;
    QTest::newRow("site altitude of 10000 m") << "txtSiteAltitude"
                                              << "10000" << 10000.0;
    QTest::newRow("site altitude of -450 m") << "txtSiteAltitude"
                                             << "-450" << -450.0;
}

// The bounds of a range are inside it.
void TestFormFollows::boundsAreTaken() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(double, stored);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    e.Open(0);
    cRecordForm& f = e.form();
    QLineEdit* target = box == QLatin1String("txtSiteAltitude") ? f.txtSiteAltitude : f.txtEffHgt[0];
    Walk w{e};
    w.Type(target, typed);
    w.Tab();
    QVERIFY(target->palette().color(QPalette::Base) != QColor(255, 0, 0));
    w.Ok();
    QVERIFY(!e.window.isVisible());
    QVERIFY(e.ui.Messages.isEmpty());
    QCOMPARE(target == f.txtSiteAltitude ? station->SiteAltitude() : station->EffHgt(0), stored);
}

void TestFormFollows::refusalColoursGoWithTheValue_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pageDown"); // leave by PageDown answered No, else OK and Cancel
    QTest::newRow("site altitude 1e999") << "txtSiteAltitude"
                                         << "1e999" << false;
    QTest::newRow("site altitude 1e999, PageDown answered No") << "txtSiteAltitude"
                                                               << "1e999" << true;
    QTest::newRow("apertures 1e999") << "txtApertures"
                                     << "1e999" << false;
    QTest::newRow("apertures emptied, PageDown answered No") << "txtApertures"
                                                             << "" << true;
    QTest::newRow("height 10001") << "txtEffHgt"
                                  << "10001" << false;
    QTest::newRow("height 10001, PageDown answered No") << "txtEffHgt"
                                                        << "10001" << true;
}

// A refused box is red with white text; the next record opened shows that
// box in the form's ordinary colours, with its own tooltip and its value.
void TestFormFollows::refusalColoursGoWithTheValue() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(bool, pageDown);
    EditorFixture e;
    e.Add(1, QStringLiteral("Hilltop"));
    auto next = e.Add(2, QStringLiteral("Ridge"));
    next->setSiteAltitude(219);
    next->setApertures(4.0);
    next->setEffHgt(0, 140);
    next->ComputeEffHgtMax();
    e.Open(0);
    cRecordForm& f = e.form();
    QLineEdit* target = box == QLatin1String("txtSiteAltitude") ? f.txtSiteAltitude
                        : box == QLatin1String("txtApertures")  ? f.txtApertures
                                                                : f.txtEffHgt[0];
    const QString ownTip = target == f.txtEffHgt[0] ? QStringLiteral("0°") : QString();
    const QColor text = QApplication::palette().color(QPalette::Text);
    Walk w{e};
    e.Focus(target);
    target->selectAll();
    if (typed.isEmpty())
        QTest::keyClick(target, Qt::Key_Delete);
    else
        QTest::keyClicks(target, typed);
    w.Tab();
    QCOMPARE(target->palette().color(QPalette::Base), QColor(255, 0, 0));
    QCOMPARE(target->palette().color(QPalette::Text), QColor(Qt::white));
    if (pageDown) {
        e.ui.Answers << IUserInterface::Answer::No;
        e.Focus(f.txtSiteName);
        e.Key(Qt::Key_PageDown);
        QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    } else {
        w.Ok();
        QVERIFY(e.window.isVisible());
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
        e.Open(1);
    }
    const QString shown = target == f.txtSiteAltitude ? QStringLiteral("219")
                          : target == f.txtApertures  ? QStringLiteral("4")
                                                      : QStringLiteral("140");
    QCOMPARE(target->text(), shown);
    QCOMPARE(target->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(target->palette().color(QPalette::Text), text);
    QCOMPARE(target->toolTip(), ownTip);
    // Typed on after the value shown: the box judges what it shows.
    e.Focus(target);
    target->end(false);
    QTest::keyClicks(target, QStringLiteral("250"));
    w.Tab();
    // 219250 m, 140250 m and 4250 apertures all lie beyond their ranges.
    QCOMPARE(target->palette().color(QPalette::Base), QColor(255, 0, 0));
    QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
}

// A box refused on one record and greyed on the next (apertures outside
// the FM band) shows the ordinary greyed text, as every greyed box does.
void TestFormFollows::refusedBoxGreyedOnTheNextRecord() {
    EditorFixture e;
    e.Add(1, QStringLiteral("Hilltop"));
    e.Add(2, QStringLiteral("Ridge"), 225.648);
    e.Open(0);
    cRecordForm& f = e.form();
    Walk w{e};
    w.Type(f.txtApertures, QStringLiteral("0"));
    w.Tab();
    QCOMPARE(f.txtApertures->palette().color(QPalette::Text), QColor(Qt::white));
    w.Ok();
    QVERIFY(e.window.isVisible());
    QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    e.Open(1);
    QVERIFY(!f.txtApertures->isEnabled());
    const QPalette ordinary = QApplication::palette(f.txtApertures);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Disabled})
        QCOMPARE(f.txtApertures->palette().color(group, QPalette::Text),
                 ordinary.color(group, QPalette::Text));
    QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
}

void TestFormFollows::clickNeverChoosesUndecided_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QList<int>>("afterClicks"); // the state after each click
    QTest::addColumn<int>("written");
    QTest::newRow("Operational clear") << "chkOperational" << 0 << QList<int>{1} << 1;
    QTest::newRow("Operational clear, two clicks") << "chkOperational" << 0 << QList<int>{1, 0} << 0;
    QTest::newRow("Operational ticked") << "chkOperational" << 1 << QList<int>{0, 1, 0} << 0;
    QTest::newRow("Operational undecided") << "chkOperational" << -1 << QList<int>{1, 0, 1} << 1;
    QTest::newRow("custom flag 1 clear") << "chkClearedBroadcaster" << 0 << QList<int>{1, 0, 1} << 1;
    QTest::newRow("custom flag 2 clear") << "chkClearedAeronautical" << 0 << QList<int>{1, 0} << 0;
}

// A click toggles a three-state box between clear and ticked; the undecided
// state shows only a record without a decision.
void TestFormFollows::clickNeverChoosesUndecided() {
    QFETCH(QString, box);
    QFETCH(int, stored);
    QFETCH(QList<int>, afterClicks);
    QFETCH(int, written);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    station->setOperational(stored == 1 ? 1 : stored == 0 ? 0 : -1);
    station->setClearedBroadcaster(stored < 0 ? 0 : stored);
    station->setClearedAeronautical(stored < 0 ? 0 : stored);
    e.Open(0);
    auto* target = e.window.findChild<QCheckBox*>(box);
    QVERIFY(target);
    QCOMPARE(cRecordForm::TriState(target), stored < 0 ? 2 : stored);
    for (int state : afterClicks) {
        // On the box's square.
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(6, target->height() / 2));
        QCOMPARE(cRecordForm::TriState(target), state);
    }
    // The space bar is a click too.
    e.Focus(target);
    e.Key(Qt::Key_Space);
    QCOMPARE(cRecordForm::TriState(target), 1 - afterClicks.last());
    e.Key(Qt::Key_Space);
    QCOMPARE(cRecordForm::TriState(target), afterClicks.last());
    QTest::mouseClick(e.form().cmdOK, Qt::LeftButton);
    QVERIFY(!e.window.isVisible());
    const int held = box == QLatin1String("chkOperational")          ? station->Operational()
                     : box == QLatin1String("chkClearedBroadcaster") ? station->ClearedBroadcaster()
                                                                     : station->ClearedAeronautical();
    QCOMPARE(held, written);
}

// On the batch form the undecided state is "no change": a click reaches it
// again after ticked and clear.
void TestFormFollows::batchClickCyclesToNoChange() {
    EditorFixture e;
    e.Add(1, QStringLiteral("Hilltop"));
    e.Add(2, QStringLiteral("Ridge"));
    e.list = std::make_unique<RecordingAssignmentList>(e.stations);
    e.list->Highlight({0, 1});
    QList<int> states;
    frmRecord::SetDisplayRunner([&states](frmRecord& w) {
        QCheckBox* box = w.Form().chkOperational;
        w.show();
        states << cRecordForm::TriState(box);
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
            states << cRecordForm::TriState(box);
        }
        w.cmdCancel_Click();
    });
    QCOMPARE(e.window.BatchUpdate(e.stations, e.list.get()), 0);
    QCOMPARE(states, (QList<int>{2, 1, 0, 2}));
}

// A double quote is refused where the station file would write it as two
// apostrophes without a word; the remarks keep the file's rule and say so.
void TestFormFollows::doubleQuoteOnlyInTheRemarks() {
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    e.Open(0);
    cRecordForm& f = e.form();
    QVERIFY(f.txtComments->toolTip().contains(QStringLiteral("two apostrophes")));
    Walk w{e};
    w.Type(f.txtComments, QStringLiteral("Mast \"B\""));
    w.Tab();
    QVERIFY(f.txtComments->palette().color(QPalette::Base) != QColor(255, 0, 0));
    QVERIFY(f.txtComments->toolTip().contains(QStringLiteral("''")));
    w.Type(f.txtAuxiliary, QStringLiteral("aux \"1\""));
    w.Tab();
    QCOMPARE(f.txtAuxiliary->palette().color(QPalette::Base), QColor(255, 0, 0));
    QVERIFY(f.txtAuxiliary->toolTip().contains(QStringLiteral("\"")));
    w.Ok();
    QVERIFY(e.window.isVisible());
    QVERIFY(e.ui.Messages.last().contains(QStringLiteral("Auxiliary: ")));
    QVERIFY(!e.ui.Messages.last().contains(QStringLiteral("Remarks")));
    // Without the quote the auxiliary text is taken, and the red goes.
    e.Focus(f.txtAuxiliary);
    f.txtAuxiliary->selectAll();
    QTest::keyClicks(f.txtAuxiliary, QStringLiteral("aux 1"));
    w.Tab();
    QCOMPARE(f.txtAuxiliary->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(f.txtAuxiliary->toolTip(), QString());
    w.Ok();
    QVERIFY(!e.window.isVisible());
    QCOMPARE(station->Comments(), QStringLiteral("Mast \"B\""));
    QCOMPARE(station->AuxiliaryString(), QStringLiteral("aux 1"));
}

void TestFormFollows::codeBoxEndsOnAnItem_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("append"); // typed after the text shown, else over it
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");   // after the box is left
    QTest::addColumn<QString>("written"); // empty: refused, naming the caption
    QTest::addColumn<QString>("caption");
    QTest::newRow("digit after the plan entry item") << "cmbPlanEntry" << true << "2"
                                                     << "1 - Single Assignment2"
                                                     << ""
                                                     << "Plan entry code";
    QTest::newRow("plan entry code alone") << "cmbPlanEntry" << false << "3"
                                           << "3 - Allotment"
                                           << "3"
                                           << "";
    QTest::newRow("assignment code alone, lower case") << "cmbAssignmentCode" << false << "c"
                                                       << "C - converted"
                                                       << "C"
                                                       << "";
    QTest::newRow("double quote in a system variant") << "cmbSystem" << false << "A\"1"
                                                      << "A\"1"
                                                      << ""
                                                      << "System variant";
    QTest::newRow("double quote in a spectrum mask") << "cmbSpectrumMask" << false << "S\""
                                                     << "S\""
                                                     << ""
                                                     << "Spectrum mask";
}

// An editable code box ends on an item, a code typed alone or a refusal: a
// text that is no item is not written as the item it begins with.
void TestFormFollows::codeBoxEndsOnAnItem() {
    QFETCH(QString, box);
    QFETCH(bool, append);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, written);
    QFETCH(QString, caption);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"), 225.648);
    station->setBandwidth(1536);
    station->setPlanEntry(QStringLiteral("1"));
    station->setLastModifiedBy(kBefore);
    e.Open(0);
    auto* target = e.window.findChild<QComboBox*>(box);
    QVERIFY(target && target->isEditable());
    QVERIFY(e.form().IsShown(target));
    e.Focus(target);
    if (append)
        target->lineEdit()->end(false);
    else
        target->lineEdit()->selectAll();
    QTest::keyClicks(target, typed);
    e.Key(Qt::Key_Tab);
    QCOMPARE(target->currentText(), shown);
    const bool refused = written.isEmpty();
    QCOMPARE(target->palette().color(QPalette::Base) == QColor(255, 0, 0), refused);
    QTest::mouseClick(e.form().cmdOK, Qt::LeftButton);
    QCOMPARE(e.window.isVisible(), refused);
    if (refused) {
        QCOMPARE(e.ui.Messages.size(), 1);
        QVERIFY2(e.ui.Messages[0].contains(caption + QStringLiteral(": ") + target->toolTip()),
                 qPrintable(e.ui.Messages[0]));
        QCOMPARE(station->LastModifiedBy(), kBefore);
        QCOMPARE(station->PlanEntry(), QStringLiteral("1"));
        QTest::mouseClick(e.form().cmdCancel, Qt::LeftButton);
        return;
    }
    const QString held =
        box == QLatin1String("cmbPlanEntry") ? station->PlanEntry() : station->AssignmentCode();
    QCOMPARE(held, written);
}

// The boxes derived from the total follow a picked polarisation at once: a
// mixed record of H 6 and V 6 dBkW (total 9.0, which gives 4 apertures and
// an A1 suppression of 76 + 9 / 2 = 80.5, shown 81) with a total of 3 typed,
// made horizontal, keeps 3 dBkW in its plane: 2 apertures (below 7 dBkW)
// and 76 + 3 / 2 = 77.5, shown 78.
void TestFormFollows::derivedBoxesFollowAPolarisationPick() {
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    station->setPolarisation(bcpMixed);
    station->setERPH(6);
    station->setERPV(6);
    station->setTotalERP(9);
    station->setApertures(QVariant());
    station->setA1Suppression(QVariant());
    e.Open(0);
    cRecordForm& f = e.form();
    QCOMPARE(f.txtApertures->text(), QStringLiteral("4"));
    QCOMPARE(f.txtA1Suppression->text(), QStringLiteral("81"));
    Walk w{e};
    w.Type(f.txtTotalERP, QStringLiteral("3"));
    w.Pick(f.txtPolarisation, f.cmbPolarisation, QStringLiteral("Horizontal"));
    QCOMPARE(f.txtERPH->text(), QStringLiteral("3.0"));
    QCOMPARE(f.txtTotalERP->text(), QStringLiteral("3.0"));
    QCOMPARE(f.txtApertures->text(), QStringLiteral("2"));
    QCOMPARE(f.txtA1Suppression->text(), QStringLiteral("78"));
    QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
}

void TestFormFollows::planeComesBackWithItsPolarisation_data() {
    QTest::addColumn<int>("polarisation");
    QTest::addColumn<double>("h"); // -9999: unset
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("typedTotal"); // typed before the picks; empty: none
    QTest::addColumn<QString>("away");       // picked first; then the record's own again
    QTest::addColumn<QStringList>("shownH"); // what the boxes may show back on the record's own
    QTest::addColumn<QStringList>("shownV");
    const double unset = UnsetValue;
    QTest::newRow("vertical V 20: Horizontal, Vertical again")
        << int(bcpVertical) << unset << 20.0 << 20.0 << QString() << "Horizontal" << QStringList{QString()}
        << QStringList{"20.0"};
    QTest::newRow("mixed H 10.9, V 8.9: Horizontal, Mixed again")
        << int(bcpMixed) << 10.9 << 8.9 << 13.0 << QString() << "Horizontal" << QStringList{"10.9"}
        << QStringList{"8.9"};
    // A power the form showed for V before: the record's, or the one the
    // typed total gave.
    QTest::newRow("vertical V 20, total 25 typed: Horizontal, Vertical again")
        << int(bcpVertical) << unset << 20.0 << 20.0 << "25"
        << "Horizontal" << QStringList{QString()} << QStringList{"20.0", "25.0"};
}

// A polarisation picked and then the record's own again: the planes show
// powers the form showed for them before; the record, unless a total was
// typed, is left as it was.
void TestFormFollows::planeComesBackWithItsPolarisation() {
    QFETCH(int, polarisation);
    QFETCH(double, h);
    QFETCH(double, v);
    QFETCH(double, total);
    QFETCH(QString, typedTotal);
    QFETCH(QString, away);
    QFETCH(QStringList, shownH);
    QFETCH(QStringList, shownV);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    station->setPolarisation(polarisation);
    station->setERPH(h);
    station->setERPV(v);
    station->setTotalERP(total);
    station->setLastModifiedBy(kBefore);
    const QString before = station->StationToString(false);
    e.Open(0);
    cRecordForm& f = e.form();
    const QString own = f.txtPolarisation->text();
    Walk w{e};
    if (!typedTotal.isEmpty()) {
        w.Type(f.txtTotalERP, typedTotal);
        w.Tab();
    }
    w.Pick(f.txtPolarisation, f.cmbPolarisation, away);
    w.Pick(f.txtPolarisation, f.cmbPolarisation, own);
    QVERIFY2(shownH.contains(f.txtERPH->text()), qPrintable(f.txtERPH->text()));
    QVERIFY2(shownV.contains(f.txtERPV->text()), qPrintable(f.txtERPV->text()));
    for (QLineEdit* box : {f.txtERPH, f.txtERPV})
        if (box->isEnabled()) QCOMPARE(box->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(f.txtERPH->isEnabled(), polarisation != bcpVertical);
    w.Ok();
    QVERIFY(!e.window.isVisible());
    QVERIFY2(e.ui.Messages.isEmpty(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(station->Polarisation(), polarisation);
    if (typedTotal.isEmpty()) {
        QCOMPARE(station->StationToString(false), before);
        QCOMPARE(station->LastModifiedBy(), kBefore);
    }
    // The record holds what the form showed.
    QCOMPARE(station->ERPV(), mFormNumbers::Value(f.txtERPV->text()));
    QCOMPARE(mFormNumbers::Format(station->TotalERP(), u"0.0"), f.txtTotalERP->text());
}

// A pasted polarisation follows the rules of a picked one: the record keeps
// its total, now in the plane the polarisation keeps.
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
    QCOMPARE(e.form().txtTotalERP->text(), QStringLiteral("13.0"));
    QCOMPARE(e.form().txtERPV->text(), QStringLiteral("13.0"));
    w.Ok();
    QVERIFY(!e.window.isVisible());
    QCOMPARE(mixed->Polarisation(), int(bcpVertical));
    QCOMPARE(mixed->ERPV(), 13.0);
    QVERIFY(!(mixed->ERPH() > UnsetValue));
    QCOMPARE(mixed->TotalERP(), 13.0);
}

void TestFormFollows::pastedPolarisationAloneDropsThePlane_data() {
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("kept");    // the kept plane's box
    QTest::addColumn<QString>("dropped"); // the dropped plane's box
    QTest::addColumn<QString>("total");
    // The mixed record holds H 10.9, V 8.9 and a total of 13.0 dBkW, which
    // the kept plane takes whole.
    QTest::newRow("Vertical") << "Vertical"
                              << "txtERPV"
                              << "txtERPH"
                              << "13.0";
    QTest::newRow("Horizontal") << "Horizontal"
                                << "txtERPH"
                                << "txtERPV"
                                << "13.0";
}

// Pasted lines that hold a polarisation and no power run the rules of a
// picked polarisation: the dropped plane's box empties and greys, and the
// kept plane takes the record's total.
void TestFormFollows::pastedPolarisationAloneDropsThePlane() {
    QFETCH(QString, picked);
    QFETCH(QString, kept);
    QFETCH(QString, dropped);
    QFETCH(QString, total);
    EditorFixture e;
    auto first = e.Add(1, QStringLiteral("Hilltop"));
    first->setPolarisation(bcpMixed);
    first->setERPH(3);
    first->setERPV(3);
    first->setTotalERP(6);
    auto mixed = e.Add(2, QStringLiteral("Ridge"));
    mixed->setPolarisation(bcpMixed);
    mixed->setERPH(10.9);
    mixed->setERPV(8.9);
    mixed->setTotalERP(13.0);
    e.Open(0);
    Walk w{e};
    w.Pick(e.form().txtPolarisation, e.form().cmbPolarisation, picked);
    e.Focus(e.form().txtStationName);
    e.Key(Qt::Key_J, Qt::ControlModifier);
    const QString copied = e.window.CopiedFields();
    QVERIFY(copied.contains(QStringLiteral("txtPolarisation")));
    for (const char* power : {"txtERPH", "txtERPV", "txtTotalERP"})
        QVERIFY2(!copied.contains(QLatin1String(power)), qPrintable(copied));
    QTest::mouseClick(e.form().cmdCancel, Qt::LeftButton);
    e.Open(1);
    cRecordForm& f = e.form();
    e.Key(Qt::Key_L, Qt::ControlModifier);
    auto* keptBox = e.window.findChild<QLineEdit*>(kept);
    auto* droppedBox = e.window.findChild<QLineEdit*>(dropped);
    QCOMPARE(f.txtPolarisation->text(), picked);
    QCOMPARE(keptBox->text(), total);
    QCOMPARE(droppedBox->text(), QString());
    QVERIFY(!droppedBox->isEnabled());
    QCOMPARE(droppedBox->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Button));
    QCOMPARE(f.txtTotalERP->text(), total);
    QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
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

void TestFormFollows::emptiedPatternListRemovesThePattern_data() {
    QTest::addColumn<bool>("onePointFirst"); // "90 10" refused first, then the list emptied as told
    QTest::newRow("list emptied") << false;
    QTest::newRow("one point refused, then emptied") << true;
}

// Ctrl+A and Delete in the H edit list take the record's H pattern away:
// the record, the form and the station file then hold no H pattern.
void TestFormFollows::emptiedPatternListRemovesThePattern() {
    QFETCH(bool, onePointFirst);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    for (int i = 0; i < 36; ++i)
        station->setHRPH(i, i % 4);
    station->setLastModifiedBy(kBefore);
    e.Open(0);
    cRecordForm& f = e.form();
    QPlainTextEdit* list = f.plotHRPH->EditList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton);
    if (onePointFirst) {
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(list, QStringLiteral("90 10"));
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        QVERIFY(e.window.isVisible());
        QVERIFY(e.ui.Messages.last().contains(QStringLiteral("empty the list to remove the pattern")));
        QTest::mouseClick(list->viewport(), Qt::LeftButton);
    }
    const int messages = int(e.ui.Messages.size());
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(list->toPlainText(), QString());
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(!e.window.isVisible());
    QCOMPARE(int(e.ui.Messages.size()), messages);
    // No loss held at any bearing (the getters read 0 for an unset loss).
    QCOMPARE(station->HRPHToString(QStringLiteral(";")), QString());
    QVERIFY(!station->IsDirectional());
    QVERIFY(station->LastModifiedBy() != kBefore);
    // Reopened, the form shows a record without a pattern: no loss anywhere.
    e.Open(0);
    QCOMPARE(f.plotHRPH->NumberElements(), 36);
    for (int i = 0; i < 36; ++i)
        QCOMPARE(f.plotHRPH->GetLoss(i * 10), 0.0);
    const QString written = station->StationToString(false);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QCOMPARE(station->StationToString(false), written);
    // The station file writes no H pattern: its HHP column is empty.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.cvr"));
    e.stations.SaveStations(path);
    const QStringList lines = QString::fromLatin1(TestSupport::ReadBytes(path)).split(QStringLiteral("\r\n"));
    const int column = int(lines[1].split(u',').indexOf(QStringLiteral("HHP")));
    QVERIFY(column > 0);
    QCOMPARE(lines[2].split(u',').value(column), QStringLiteral("\"\""));
    cBCStations loaded;
    loaded.LoadStations(path, false);
    QCOMPARE(loaded.Item(QStringLiteral("ID:1")).HRPHToString(QStringLiteral(";")), QString());
}

void TestFormFollows::polarisationAloneKeepsTheTotal_data() {
    QTest::addColumn<int>("polarisation");
    QTest::addColumn<double>("h"); // -9999: unset
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("shownH"); // after the pick
    QTest::addColumn<QString>("shownV");
    QTest::addColumn<double>("savedH"); // -9999: unset
    QTest::addColumn<double>("savedV");
    QTest::addColumn<double>("savedTotal");
    const double unset = UnsetValue;
    // The station file and imports carry a power in the plane the
    // polarisation leaves out (the form shows that box empty and greyed):
    // it never becomes the record's power.
    QTest::newRow("H 3 with a V 20 left out, made vertical")
        << int(bcpHorizontal) << 3.0 << 20.0 << 3.0 << "Vertical"
        << ""
        << "3.0" << unset << 3.0 << 3.0;
    // Mixed: each plane takes half the total, 3.0 - 3 = 0.0 dBkW, and
    // 10 log10(10^0 + 10^0) = 3.01 dBkW keeps the total within the file's 0.1.
    QTest::newRow("V 3 with an H 20 left out, made mixed")
        << int(bcpVertical) << 20.0 << 3.0 << 3.0 << "Mixed"
        << "0.0"
        << "0.0" << 0.0 << 0.0 << 3.0;
    QTest::newRow("mixed H 6 and V 6, made horizontal") << int(bcpMixed) << 6.0 << 6.0 << 9.0 << "Horizontal"
                                                        << "9.0"
                                                        << "" << 9.0 << unset << 9.0;
    QTest::newRow("H 10 alone, made vertical") << int(bcpHorizontal) << 10.0 << unset << 10.0 << "Vertical"
                                               << ""
                                               << "10.0" << unset << 10.0 << 10.0;
    QTest::newRow("mixed H 3 and V 1, total 5.1, made vertical")
        << int(bcpMixed) << 3.0 << 1.0 << 5.1 << "Vertical"
        << ""
        << "5.1" << unset << 5.1 << 5.1;
}

// A polarisation picked alone keeps the record's total: the planes it needs
// add up to the total, and the record's planes and total agree when written.
void TestFormFollows::polarisationAloneKeepsTheTotal() {
    QFETCH(int, polarisation);
    QFETCH(double, h);
    QFETCH(double, v);
    QFETCH(double, total);
    QFETCH(QString, picked);
    QFETCH(QString, shownH);
    QFETCH(QString, shownV);
    QFETCH(double, savedH);
    QFETCH(double, savedV);
    QFETCH(double, savedTotal);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    station->setPolarisation(polarisation);
    station->setERPH(h);
    station->setERPV(v);
    station->setTotalERP(total);
    e.Open(0);
    cRecordForm& f = e.form();
    Walk w{e};
    w.Pick(f.txtPolarisation, f.cmbPolarisation, picked);
    QCOMPARE(f.txtERPH->text(), shownH);
    QCOMPARE(f.txtERPV->text(), shownV);
    QCOMPARE(f.txtTotalERP->text(), mFormNumbers::Format(total, u"0.0"));
    w.Ok();
    QVERIFY(!e.window.isVisible());
    QVERIFY(e.ui.Messages.isEmpty());
    QCOMPARE(station->Polarisation(), int(cBCStation::StringToPolarisation(picked)));
    QCOMPARE(station->ERPH(), savedH);
    QCOMPARE(station->ERPV(), savedV);
    QCOMPARE(station->TotalERP(), savedTotal);
    // The planes the record holds add up to its total, within 0.1 dB.
    double sum = 0;
    for (double plane : {savedH, savedV})
        if (plane > UnsetValue) sum += std::pow(10.0, plane / 10);
    QVERIFY2(std::fabs(10 * std::log10(sum) - savedTotal) < 0.05, qPrintable(QString::number(sum)));
}

void TestFormFollows::totalTypedAfterAPlaneMovesBoth_data() {
    QTest::addColumn<double>("plane"); // each plane's stored power; -9999: the record holds a total alone
    QTest::newRow("planes stored") << 3.0;
    QTest::newRow("total alone") << double(UnsetValue);
}

// A mixed record of 6 dBkW, with planes of 3 dBkW stored or filled from its
// total: H 5 typed gives a total of 7.1; a total of 8 typed then moves both
// planes by 0.9 dB, to H 5.9 and V 3.9 (sum 8.03), and OK writes them.
void TestFormFollows::totalTypedAfterAPlaneMovesBoth() {
    QFETCH(double, plane);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    station->setPolarisation(bcpMixed);
    station->setERPH(plane);
    station->setERPV(plane);
    station->setTotalERP(6);
    e.Open(0);
    cRecordForm& f = e.form();
    QCOMPARE(f.txtERPV->text(), QStringLiteral("3.0"));
    Walk w{e};
    w.Type(f.txtERPH, QStringLiteral("5"));
    w.Tab();
    QCOMPARE(f.txtTotalERP->text(), QStringLiteral("7.1"));
    w.Type(f.txtTotalERP, QStringLiteral("8"));
    w.Tab();
    QCOMPARE(f.txtERPH->text(), QStringLiteral("5.9"));
    QCOMPARE(f.txtERPV->text(), QStringLiteral("3.9"));
    QCOMPARE(f.txtTotalERP->text(), QStringLiteral("8.0"));
    QVERIFY(f.txtTotalERP->palette().color(QPalette::Base) != QColor(255, 0, 0));
    w.Ok();
    QVERIFY(!e.window.isVisible());
    QVERIFY2(e.ui.Messages.isEmpty(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(station->ERPH(), 5.9);
    QCOMPARE(station->ERPV(), 3.9);
    QCOMPARE(station->TotalERP(), 8.0);
}

using Visits = QList<QList<int>>;

void TestFormFollows::patternEditSurvivesPolarisationsPassed_data() {
    QTest::addColumn<bool>("emptied");  // the H list emptied, else a whole new H pattern pasted
    QTest::addColumn<Visits>("visits"); // per visit of the picker: the keys pressed there, with modifiers
    QTest::addColumn<int>("polarisation");
    QTest::addColumn<bool>("edited"); // the H plane ends with the user's edit, else the stored pattern
    const int up = Qt::Key_Up, down = Qt::Key_Down;
    // From Mixed, Up passes Vertical on the way to Horizontal.
    QTest::newRow("pasted, Horizontal past Vertical")
        << false << Visits{{up, up}} << int(bcpHorizontal) << true;
    QTest::newRow("emptied, Horizontal past Vertical")
        << true << Visits{{up, up}} << int(bcpHorizontal) << true;
    QTest::newRow("pasted, Vertical passed back to Mixed")
        << false << Visits{{up, down}} << int(bcpMixed) << true;
    QTest::newRow("emptied, Vertical passed back to Mixed")
        << true << Visits{{up, down}} << int(bcpMixed) << true;
    // In the dropped list the arrows pass no item: Return takes Horizontal.
    const int drop = int(Qt::AltModifier) | Qt::Key_Down, enter = Qt::Key_Return;
    QTest::newRow("pasted, Horizontal taken in the dropped list")
        << false << Visits{{drop, up, up, enter}} << int(bcpHorizontal) << true;
    // Vertical chosen drops the H plane; brought back, it shows the record's
    // pattern, as the record keeps it, and says the edit was dropped.
    QTest::newRow("pasted, Vertical chosen, then Mixed")
        << false << Visits{{up}, {down}} << int(bcpMixed) << false;
    QTest::newRow("emptied, Vertical chosen, then Horizontal")
        << true << Visits{{up}, {up}} << int(bcpHorizontal) << false;
}

// A mixed record holding stored H and V patterns: the H edit list takes a
// whole new pattern (or is emptied), then polarisations are picked with the
// arrow keys on the picker. The user's H pattern survives every item passed
// on the way; the record gets what the chosen polarisation keeps.
void TestFormFollows::patternEditSurvivesPolarisationsPassed() {
    QFETCH(bool, emptied);
    QFETCH(Visits, visits);
    QFETCH(int, polarisation);
    QFETCH(bool, edited);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    station->setPolarisation(bcpMixed);
    station->setERPH(2);
    station->setERPV(2);
    station->setTotalERP(5);
    for (int i = 0; i < 36; ++i) {
        station->setHRPH(i, (i * 3) % 11);
        station->setHRPV(i, (i * 5) % 13);
    }
    const QString storedH = station->HRPHToString(QStringLiteral(";"));
    const QString storedV = station->HRPVToString(QStringLiteral(";"));
    station->setLastModifiedBy(kBefore);
    e.Open(0);
    cRecordForm& f = e.form();
    Walk w{e};
    QPlainTextEdit* list = f.plotHRPH->EditList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton);
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    if (emptied) {
        QTest::keyClick(list, Qt::Key_Delete);
    } else {
        QStringList lines;
        for (int i = 0; i < 36; ++i)
            lines << QStringLiteral("%1\t%2").arg(i * 10).arg((i * 7) % 9);
        QGuiApplication::clipboard()->setText(lines.join(u'\n'));
        QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.plotHRPH->GetLoss(10), 7.0);
    }
    for (const QList<int>& keys : visits) {
        e.Focus(f.txtPolarisation);
        QComboBox* picker = f.cmbPolarisation;
        QVERIFY(picker->isVisible());
        for (int key : keys) {
            // To the dropped list while it shows.
            QWidget* target = picker->view()->isVisible() ? static_cast<QWidget*>(picker->view()) : picker;
            QTest::keyClick(target, Qt::Key(key & ~int(Qt::KeyboardModifierMask)),
                            Qt::KeyboardModifiers(key & int(Qt::KeyboardModifierMask)));
        }
        QVERIFY(!picker->view()->isVisible());
        w.Tab();
        // Every visit but the last ends on Vertical.
        QCOMPARE(f.txtPolarisation->text(),
                 f.cmbPolarisation->itemText(&keys == &visits.last() ? polarisation : int(bcpVertical)));
    }
    const double shown = f.plotHRPH->GetLoss(10);
    QCOMPARE(f.plotHRPH->NumberElements(), edited && emptied ? 0 : 36);
    if (!emptied || !edited) QCOMPARE(shown, edited ? 7.0 : 3.0);
    // A pattern the chosen Vertical dropped: the plot says so.
    QCOMPARE(f.plotHRPH->Title(), edited ? QStringLiteral("HRP H") : QStringLiteral("HRP H (edit dropped)"));
    QCOMPARE(f.plotHRPH->PlotTooltip().contains(QStringLiteral("when Vertical was chosen")), !edited);
    w.Ok();
    QVERIFY(!e.window.isVisible());
    QVERIFY2(e.ui.Messages.isEmpty(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(station->Polarisation(), polarisation);
    if (!edited)
        QCOMPARE(station->HRPHToString(QStringLiteral(";")), storedH);
    else if (emptied)
        QCOMPARE(station->HRPHToString(QStringLiteral(";")), QString());
    else
        for (int i = 0; i < 36; ++i)
            QCOMPARE(station->HRPH(i), double((i * 7) % 9));
    QCOMPARE(station->HRPVToString(QStringLiteral(";")), polarisation == bcpMixed ? storedV : QString());
    // Back on Mixed with the stored pattern, the record is as it was.
    QCOMPARE(station->LastModifiedBy() != kBefore, edited || polarisation != bcpMixed);
}

QTEST_MAIN(TestFormFollows)
#include "tst_formfollows.moc"
