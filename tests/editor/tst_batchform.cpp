#include "controls/antenna_plot/AntennaPlot.h"
#include "editor/cRecordForm.h"
#include "editor/frmRecord.h"
#include "editor/mBatchUpdate.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/cCoordinatedCountry.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"

#include "RecordingAssignmentList.h"
#include "ScriptedUserInterface.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <functional>

// The batch form of the record editor over a small list: five records, the
// first three rows highlighted, the fourth not, the fifth hidden (no row).

namespace {

using Edit = std::function<void(cRecordForm&)>;
// What an edit does to a highlighted record, besides the stamp.
using Expect = std::function<void(cBCStation&, const cRecordForm&)>;

std::shared_ptr<cBCStation> Record(int i) {
    auto s = std::make_shared<cBCStation>();
    s->setSiteName(QStringLiteral("Site %1").arg(i));
    s->setFrequency(88.1 + i);
    s->setBandwidth(300);
    s->setLatitude(51.5 + i * 0.01);
    s->setLongitude(-1.25 - i * 0.01);
    s->setPolarisation(bcpMixed);
    s->setERPH(3 + i);
    s->setERPV(1);
    s->TotalERP();
    s->setAntennaHeight(40 + i);
    s->setAssignmentStatus(basOnAir);
    s->setOperational(1);
    s->setComments(QStringLiteral("note %1").arg(i));
    s->setAssignmentID(QStringLiteral("A%1").arg(i));
    for (int a = 0; a < 36; ++a)
        s->setHRPH(a, (a + i) % 7);
    // Only a maximum effective height, no per-azimuth heights.
    s->setEffHgtMax(150 + i);
    auto pending = std::make_shared<cCoordinatedCountry>();
    pending->setCountry(QStringLiteral("F"));
    pending->SetStatus(QStringLiteral("P"));
    s->CoordinatedCountries().Add(pending, QStringLiteral("F"));
    auto rejected = std::make_shared<cCoordinatedCountry>();
    rejected->setCountry(QStringLiteral("D"));
    rejected->SetStatus(QStringLiteral("R"));
    s->CoordinatedCountries().Add(rejected, QStringLiteral("D"));
    s->setLastModifiedBy(QStringLiteral("HOST\\before"));
    s->setLastModifiedDate(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
    return s;
}

QStringList Countries(const cBCStation& s) {
    QStringList list;
    for (const cCoordinatedCountry& c : s.CoordinatedCountries())
        list << c.Key() + u':' + c.GetStatus();
    return list;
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
    ~Batch() { frmRecord::SetDisplayRunner(nullptr); }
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

    ScriptedUserInterface ui;
    cBCStations stations;
    std::vector<std::unique_ptr<cBCStation>> before;
    std::unique_ptr<RecordingAssignmentList> list;
    frmRecord window;
    std::function<void(frmRecord&)> user;
    int openings = 0;
    QString shownCaption;
};

} // namespace

Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(Expect)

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
    void nothingEditedWritesNothing_data();
    void nothingEditedWritesNothing();
    void cancelAndCloseBoxWriteNothing_data();
    void cancelAndCloseBoxWriteNothing();
    void windowGoneWhileShownReadsNothing();
    void firstBatchFormShowsTheNeutralServiceFrame();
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
    QTest::newRow("mark for deletion only")
        << Edit([](cRecordForm& f) { f.chkDelete->click(); })
        << Expect([](cBCStation& s, const cRecordForm&) { s.setDelete(true); }) << 0;
    QTest::newRow("one coordination box keeps the country's state") << Edit([](cRecordForm& f) {
        f.txtCoordination[3]->setText(QStringLiteral("F  France"));
    }) << Expect([](cBCStation& s, const cRecordForm&) {
        mBatchUpdate::SetCoordinatedCountries(s, {QStringLiteral("F  France")});
    }) << 0;
    QTest::newRow("a plane power gives a new total") << Edit([](cRecordForm& f) {
        f.txtERPH->setText(QStringLiteral("40"));
    }) << Expect([](cBCStation& s, const cRecordForm&) {
        s.setERPH(10);
        s.setTotalERP(UnsetValue);
        s.TotalERP();
    }) << 1;
    QTest::newRow("an edited pattern") << Edit([](cRecordForm& f) {
        f.plotHRPV->setText(QStringLiteral("0 0|90 6|180 12|270 6"));
    }) << Expect([](cBCStation& s, const cRecordForm& f) {
        for (int i = 0; i < 36; ++i)
            s.setHRPV(i, f.plotHRPV->GetLoss(i * 10));
    }) << 0;
    QTest::newRow("hemisphere only writes no position")
        << Edit([](cRecordForm& f) { f.txtLatNS->setText(QStringLiteral("S")); })
        << Expect([](cBCStation&, const cRecordForm&) {}) << 0;
    QTest::newRow("a whole latitude") << Edit([](cRecordForm& f) {
        f.txtLatDeg->setText(QStringLiteral("10"));
        f.txtLatMin->setText(QStringLiteral("30"));
        f.txtLatNS->setText(QStringLiteral("S"));
    }) << Expect([](cBCStation& s, const cRecordForm&) { s.setLatitude(-10.5); })
                                      << 0;
    QTest::newRow("status option") << Edit([](cRecordForm& f) { f.optStatus[6]->click(); })
                                   << Expect([](cBCStation& s, const cRecordForm&) {
                                          // A status other than on-air clears the operational box with it.
                                          s.setAssignmentStatus(6);
                                          s.setOperational(0);
                                      })
                                   << 0;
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
    for (int i = 0; i < 3; ++i) {
        cBCStation& s = b.At(i);
        QCOMPARE(s.LastModifiedBy(), QStringLiteral("HOST\\batch"));
        QVERIFY(s.LastModifiedDate() >= start);
        // Every other field as it was: the expected record with the new stamp.
        std::unique_ptr<cBCStation> expected = b.before[i]->Clone();
        expect(*expected, b.window.Form());
        expected->setLastModifiedBy(s.LastModifiedBy());
        expected->setLastModifiedDate(s.LastModifiedDate());
        QCOMPARE(s.StationToString(false), expected->StationToString(false));
        QCOMPARE(s.EffHgtMax(), 150.0 + i);
        if (QByteArray(QTest::currentDataTag()).contains("coordination"))
            QCOMPARE(Countries(s), QStringList{QStringLiteral("F  :P")});
    }
    // The unhighlighted and the hidden record keep every field and their stamp.
    QVERIFY(b.Untouched(3));
    QVERIFY(b.Untouched(4));
    QCOMPARE(b.list->Refreshed, (QStringList{"ID:0", "ID:1", "ID:2"}));
    QCOMPARE(b.list->Calls.first(), QStringLiteral("SetWaitPointer(true)"));
    QCOMPARE(b.list->Calls.mid(1), (QStringList{"SetSorted(false)", "SetSorted(true)"}));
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
                   QWidget* window = f.txtSiteName->window();
                   window->show();
                   window->activateWindow();
                   QApplication::setActiveWindow(window);
                   window->findChild<QWidget*>(name)->setFocus(Qt::TabFocusReason);
                   f.txtSiteName->setFocus(Qt::TabFocusReason);
               });
}

void TestBatchForm::nothingEditedWritesNothing() {
    QFETCH(Edit, edit);
    Batch b;
    QCOMPARE(b.Run(edit), 0);
    for (int i = 0; i < 5; ++i)
        QVERIFY2(b.Untouched(i), qPrintable(QString::number(i)));
    QVERIFY(b.list->Refreshed.isEmpty());
    QVERIFY(b.list->SortedOn);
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

QTEST_MAIN(TestBatchForm)
#include "tst_batchform.moc"
