/*
 * Drives the batch record form from the main window's list and checks what the stations and the
 * status panel hold afterwards. BatchFixture fills the global collection with four stations and
 * replaces the display of frmRecord with a callback, so a test's own function plays the person at
 * the form while the key press is still being handled. A test therefore sets that function first,
 * then highlights rows, sends the key, and reads its results once the key press returns. Row 2 is
 * left out of the batches, so it shows that unselected records stay as they were.
 */
#include "app/AssignmentListModel.h"
#include "app/frmMain.h"
#include "editor/cRecordForm.h"
#include "editor/frmRecord.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"

#include "ScriptedUserInterface.h"
#include "TestSupport.h"
#include "WindowFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

#include <functional>

// Ctrl+B on the main window's list: the batch form over the highlighted rows.

namespace {

struct BatchFixture {
    // Members are built in this order and destroyed in reverse, so the scripted interface is there
    // before the window and outlives it.
    ScriptedUserInterface ui;
    WindowFixture window;
    int openings = 0;
    // Must be set before a key opens a form, since calling an empty std::function throws.
    std::function<void(frmRecord&)> user;

    BatchFixture() {
        for (int i = 0; i < 4; ++i) {
            auto station = std::make_shared<cBCStation>();
            // The tests take row i to be station ID:i; frequencies rise with the index, from 98.5
            // to 101.5.
            station->setSiteName(QStringLiteral("Site %1").arg(i));
            station->setFrequency(98.5 + i);
            // The tests look the stations up as ID:0 to ID:3, so g_NextIndex has to stand at 0
            // here and move on by one with each Add.
            g_BCStations->Add(std::move(station), QStringLiteral("ID:%1").arg(g_NextIndex));
        }
        // Counts the opening before handing over, so user can rely on openings already including
        // the current form.
        frmRecord::SetDisplayRunner([this](frmRecord& w) {
            ++openings;
            user(w);
        });
    }
    // The runner holds a pointer to this fixture, so it has to be taken out before the fixture
    // goes.
    ~BatchFixture() { frmRecord::SetDisplayRunner(nullptr); }
    // Replaces the selection with whole rows, which need not be adjacent. Selecting through the
    // selection model leaves the current row where it was, so a test that depends on the current
    // row has to set it as well.
    void highlight(const QList<int>& rows) {
        QTableView* list = window->lvAssignments();
        list->clearSelection();
        for (int row : rows)
            list->selectionModel()->select(window->ListModel()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    bool deleted(int i) const { return g_BCStations->Item(QStringLiteral("ID:%1").arg(i)).Delete(); }
};

} // namespace

class TestBatchKey : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
    }

    void ctrlB_data() {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("openings");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QList<bool>>("deleted");
        // The deleted list has one entry per station: rows 0, 1 and 3 are marked, and row 2
        // between them is not.
        QTest::newRow("three rows, OK") << QList<int>{0, 1, 3} << "OK" << 1 << "Updated 3 record(s)"
                                        << QList<bool>{true, true, false, true};
        QTest::newRow("three rows, Cancel")
            << QList<int>{0, 1, 3} << "Cancel" << 1 << "before" << QList<bool>{false, false, false, false};
        QTest::newRow("three rows, close box")
            << QList<int>{0, 1, 3} << "close" << 1 << "before" << QList<bool>{false, false, false, false};
        // The user function would tick Delete and press OK here too, so a form opened by mistake
        // would show in the openings, the panel and the flag of row 2.
        QTest::newRow("one row opens nothing")
            << QList<int>{2} << "OK" << 0 << "before" << QList<bool>{false, false, false, false};
    }
    void ctrlB() {
        QFETCH(QList<int>, rows);
        QFETCH(QString, button);
        QFETCH(int, openings);
        QFETCH(QString, panel);
        QFETCH(QList<bool>, deleted);
        BatchFixture f;
        f.user = [button](frmRecord& w) {
            // The box is ticked whichever way the form is left, so that Cancel and the close box
            // have a pending change to drop.
            w.Form().chkDelete->click();
            if (button == QLatin1String("OK")) {
                w.cmdOK_Click();
            } else if (button == QLatin1String("Cancel")) {
                w.cmdCancel_Click();
            } else {
                // The runner stands in for the normal display, so the form is shown here to let
                // close act on a visible window.
                w.show();
                w.close();
            }
        };
        f.highlight(rows);
        // A marker text: if it is still in panel 1 afterwards, the batch reported nothing.
        f.window->SetStatusText(QStringLiteral("before"));
        // The key event is delivered synchronously, so the form has been opened, used and left by
        // the time this returns.
        QTest::keyClick(f.window->lvAssignments(), Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(f.openings, openings);
        QCOMPARE(f.window->PanelText(1), panel);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(f.deleted(i), deleted[i]);
        QVERIFY(f.window->ListModel()->Sorted());
    }

    // The status text counts the records that received the edit; a refused
    // form, left with Cancel, counts none and stamps none.
    void countReported_data() {
        // The object name of a QLineEdit in the form. It has to exist, because findChild gives
        // null for an unknown name and the result is used directly.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<bool>("written");
        QTest::newRow("auxiliary") << "txtAuxiliary"
                                   << "NEW"
                                   << "Updated 3 record(s)" << true;
        QTest::newRow("latitude minutes alone, refused") << "txtLatMin"
                                                         << "30"
                                                         << "before" << false;
    }
    void countReported() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, panel);
        QFETCH(bool, written);
        BatchFixture f;
        f.user = [&](frmRecord& w) {
            w.findChild<QLineEdit*>(box)->setText(text);
            w.cmdOK_Click();
            // A message means the form refused the input and still waits, so the user leaves it
            // with Cancel.
            if (!f.ui.Messages.isEmpty()) w.cmdCancel_Click();
        };
        const auto station = [](int i) -> cBCStation& {
            return g_BCStations->Item(QStringLiteral("ID:%1").arg(i));
        };
        // A fixed moment in the past, so a record stamped with the current time is sure to differ
        // from it.
        const QDateTime stamp(QDate(2020, 1, 2), QTime(3, 4, 5));
        for (int i = 0; i < 4; ++i)
            station(i).setLastModifiedDate(stamp);
        f.highlight({0, 1, 3});
        f.window->SetStatusText(QStringLiteral("before"));
        QTest::keyClick(f.window->lvAssignments(), Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(f.window->PanelText(1), panel);
        QCOMPARE(f.ui.Messages.size(), written ? 0 : 1);
        for (int i : {0, 1, 3}) {
            // The refused case expects an empty auxiliary text, the value the stations started
            // with.
            QCOMPARE(station(i).AuxiliaryString(), written ? text : QString());
            QCOMPARE(station(i).LastModifiedDate() != stamp, written);
        }
        QCOMPARE(station(2).LastModifiedDate(), stamp);
    }

    // As a user would, with the keyboard: a hemisphere chosen in the open
    // picker and Alt+O, or a channel entered and Enter. What the form shows
    // is what the records receive, and the count says so.
    void keyboardUseOfTheBatchForm_data() {
        QTest::addColumn<QString>("use");
        QTest::newRow("S chosen in the open N/S picker, Alt+O") << "hemisphere";
        QTest::newRow("channel 12C, Enter") << "channel";
    }
    void keyboardUseOfTheBatchForm() {
        QFETCH(QString, use);
        BatchFixture f;
        // Start values that differ from what either case enters: a northern latitude and a
        // bandwidth of 180.
        for (int i = 0; i < 4; ++i) {
            cBCStation& s = g_BCStations->Item(QStringLiteral("ID:%1").arg(i));
            s.setBandwidth(180);
            s.setLatitude(51.5);
        }
        QStringList shown;
        f.user = [&](frmRecord& w) {
            w.show();
            // Keyboard focus goes by the active window, and the steps below find their target
            // through focusWidget.
            QApplication::setActiveWindow(&w);
            cRecordForm& form = w.Form();
            if (use == QLatin1String("hemisphere")) {
                for (auto [box, text] : {std::pair{form.txtLatDeg, "10"}, std::pair{form.txtLatMin, "30"}}) {
                    QTest::mouseClick(box, Qt::LeftButton);
                    QTest::keyClicks(box, QLatin1String(text));
                }
                QTest::keyClick(form.txtLatMin, Qt::Key_Tab);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                // The picker opened over the N/S box has the focus.
                QWidget* picker = QApplication::focusWidget();
                // On a mismatch QCOMPARE returns from this lambda only, so the test itself goes on
                // to the checks after the key press.
                QCOMPARE(picker->objectName(), QStringLiteral("cmbLatNS"));
                QTest::keyClick(picker, Qt::Key_S);
                // Alt+O goes to the picker, not the form, so the chosen S has to reach the record
                // although the picker was never left with Tab.
                QTest::keyClick(picker, Qt::Key_O, Qt::AltModifier);
            } else {
                // The answer is queued before the click, because the channel is asked for while
                // the click is being handled.
                f.ui.Inputs << QStringLiteral("12C");
                QTest::mouseClick(form.txtChannel, Qt::LeftButton);
                // Read before Enter, while the form is still open, to compare what it showed with
                // what the records received.
                shown << form.txtFrequency->text() << form.txtBandwidth->text();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
        };
        f.highlight({0, 1, 3});
        QTest::keyClick(f.window->lvAssignments(), Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(f.openings, 1);
        QCOMPARE(f.window->PanelText(1), QStringLiteral("Updated 3 record(s)"));
        for (int i : {0, 1, 3}) {
            const cBCStation& s = g_BCStations->Item(QStringLiteral("ID:%1").arg(i));
            if (use == QLatin1String("hemisphere")) {
                // 10 degrees and 30 minutes make 10 + 30/60 = 10.5, negative for south.
                QCOMPARE(s.Latitude(), -10.5);
            } else {
                QCOMPARE(shown, (QStringList{"227.36", "1536"}));
                QCOMPARE(s.Frequency(), 227.36);
                QCOMPARE(s.Bandwidth(), 1536.0);
            }
        }
        QCOMPARE(g_BCStations->Item(QStringLiteral("ID:2")).Latitude(), 51.5);
        QCOMPARE(g_BCStations->Item(QStringLiteral("ID:2")).Bandwidth(), 180.0);
    }

    // Through the main window's list, from the state a single edit left: a
    // polarisation alone keeps each record's power, and a plan reference
    // goes to the records with matches, the others keeping theirs.
    void afterASingleEdit_data() {
        QTest::addColumn<QString>("batch");
        QTest::addColumn<QStringList>("records"); // "POL H V total MRI" of rows 0 to 3 after the batch
        QTest::addColumn<QString>("panel");
        // In row 0 the power of 3 moves from H to V: "1 3 - 3" becomes "2 - 3 3". The trailing
        // space stands before an empty plan reference.
        QTest::newRow("Vertical alone over H 3, 5 and 7 dBkW")
            << "vertical" << QStringList{"2 - 3 3 ", "2 - 5 5 ", "1 9 - 9 ", "2 - 7 7 "}
            << "Updated 3 record(s)";
        // Channel 40 is 626 MHz; 20 dBkW is 17 and 17 dBkW.
        QTest::newRow("channel 40, Mixed and total 20 over H 3, 5 and 7 dBkW")
            << "mixed" << QStringList{"3 17 17 20 ", "3 17 17 20 ", "1 9 - 9 ", "3 17 17 20 "}
            << "Updated 3 record(s)";
        // Row 3 is highlighted too but has no matches, so it keeps its empty reference and the
        // count is 2 instead of 3.
        QTest::newRow("plan reference 2, rows 0 and 1 with matches")
            << "reference" << QStringList{"1 3 - 3 2", "1 5 - 5 2", "1 9 - 9 ", "1 7 - 7 "}
            << "Updated 2 record(s)";
    }
    void afterASingleEdit() {
        QFETCH(QString, batch);
        QFETCH(QStringList, records);
        QFETCH(QString, panel);
        BatchFixture f;
        const auto station = [](int i) -> cBCStation& {
            return g_BCStations->Item(QStringLiteral("ID:%1").arg(i));
        };
        // Horizontal records of H 3, 5, 9 and 7 dBkW; rows 0 and 1 match each other.
        const double powers[] = {3, 5, 9, 7};
        for (int i = 0; i < 4; ++i) {
            // Records the single editor saves: a position, a bandwidth, an antenna height.
            station(i).setLatitude(51.5);
            station(i).setLongitude(-1.25);
            station(i).setBandwidth(300);
            station(i).setAntennaHeight(50);
            station(i).setPolarisation(bcpHorizontal);
            station(i).setERPH(powers[i]);
            station(i).setTotalERP(powers[i]);
        }
        // The link is entered on both sides, by index; rows 2 and 3 stay without matches.
        station(0).DuplicateReferences().AddID(1);
        station(1).DuplicateReferences().AddID(0);
        // Serves both openings: the single editor first, then the batch form, told apart by
        // BatchMode.
        f.user = [&](frmRecord& w) {
            w.show();
            QApplication::setActiveWindow(&w);
            cRecordForm& form = w.Form();
            if (!form.BatchMode) {
                // The single editor on row 2: OK closes it.
                w.cmdOK_Click();
                QVERIFY(!w.isVisible());
                return;
            }
            if (batch == QLatin1String("mixed")) {
                f.ui.Inputs << QStringLiteral("40");
                QTest::mouseClick(form.txtChannel, Qt::LeftButton);
                QCOMPARE(form.txtFrequency->text(), QStringLiteral("626"));
            }
            if (batch != QLatin1String("reference")) {
                // Focus given with the Tab reason counts as arrival by keyboard, which opens the
                // picker over the box and moves the focus to it.
                form.txtPolarisation->setFocus(Qt::TabFocusReason);
                QWidget* picker = QApplication::focusWidget();
                QCOMPARE(picker->objectName(), QStringLiteral("cmbPolarisation"));
                QTest::keyClick(picker, batch == QLatin1String("mixed") ? Qt::Key_M : Qt::Key_V);
                QTest::keyClick(picker, Qt::Key_Tab);
            }
            if (batch == QLatin1String("mixed")) {
                // The total is typed after Mixed has been chosen, and Tab leaves the box before
                // OK. 20 dBkW is 100 kW, so each half is 50 kW or 16.99 dBkW, which the records
                // hold as 17.
                QTest::mouseClick(form.txtTotalERP, Qt::LeftButton);
                QTest::keyClicks(form.txtTotalERP, QStringLiteral("20"));
                QTest::keyClick(form.txtTotalERP, Qt::Key_Tab);
            } else if (batch == QLatin1String("reference")) {
                f.ui.Inputs << QStringLiteral("2");
                QTest::mouseDClick(form.txtFrequencyPlanMasterRecord, Qt::LeftButton);
                QCOMPARE(form.txtFrequencyPlanMasterRecord->text(), QStringLiteral("2"));
            }
            w.cmdOK_Click();
        };
        f.highlight({2});
        // Return works from the current row, which highlight does not move.
        f.window->lvAssignments()->selectionModel()->setCurrentIndex(f.window->ListModel()->index(2, 0),
                                                                     QItemSelectionModel::ClearAndSelect |
                                                                         QItemSelectionModel::Rows);
        QTest::keyClick(f.window->lvAssignments(), Qt::Key_Return);
        QCOMPARE(f.openings, 1);
        // The current row is still 2 while the selection is 0, 1 and 3, so the batch has to go by
        // the selection; row 2 would change otherwise.
        f.highlight({0, 1, 3});
        QTest::keyClick(f.window->lvAssignments(), Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(f.openings, 2);
        QCOMPARE(f.window->PanelText(1), panel);
        QStringList got;
        for (int i = 0; i < 4; ++i) {
            const cBCStation& s = station(i);
            // Shows an unset power as a dash. QString::number gives up to six significant digits,
            // so an unrounded 16.9897 would not pass for 17.
            const auto n = [](double v) { return v > UnsetValue ? QString::number(v) : QStringLiteral("-"); };
            got << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(s.Polarisation())
                       .arg(n(s.ERPH()), n(s.ERPV()), n(s.TotalERP()), s.FrequencyPlanMasterRecord());
        }
        QCOMPARE(got, records);
        // The plan reference: the form said that one record kept its own.
        if (batch == QLatin1String("reference")) {
            QCOMPARE(f.ui.Messages.size(), 1);
            QVERIFY2(f.ui.Messages[0].contains(QStringLiteral("1 record(s) without matches keep their own")),
                     qPrintable(f.ui.Messages[0]));
        } else {
            QVERIFY(f.ui.Messages.isEmpty());
        }
    }
};

QTEST_MAIN(TestBatchKey)
#include "tst_batchkey.moc"
