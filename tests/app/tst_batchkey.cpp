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
    ScriptedUserInterface ui;
    WindowFixture window;
    int openings = 0;
    std::function<void(frmRecord&)> user;

    BatchFixture() {
        for (int i = 0; i < 4; ++i) {
            auto station = std::make_shared<cBCStation>();
            station->setSiteName(QStringLiteral("Site %1").arg(i));
            station->setFrequency(98.5 + i);
            g_BCStations->Add(std::move(station), QStringLiteral("ID:%1").arg(g_NextIndex));
        }
        frmRecord::SetDisplayRunner([this](frmRecord& w) {
            ++openings;
            user(w);
        });
    }
    ~BatchFixture() { frmRecord::SetDisplayRunner(nullptr); }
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
        QTest::newRow("three rows, OK") << QList<int>{0, 1, 3} << "OK" << 1 << "Updated 3 record(s)"
                                        << QList<bool>{true, true, false, true};
        QTest::newRow("three rows, Cancel")
            << QList<int>{0, 1, 3} << "Cancel" << 1 << "before" << QList<bool>{false, false, false, false};
        QTest::newRow("three rows, close box")
            << QList<int>{0, 1, 3} << "close" << 1 << "before" << QList<bool>{false, false, false, false};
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
            w.Form().chkDelete->click();
            if (button == QLatin1String("OK")) {
                w.cmdOK_Click();
            } else if (button == QLatin1String("Cancel")) {
                w.cmdCancel_Click();
            } else {
                w.show();
                w.close();
            }
        };
        f.highlight(rows);
        f.window->SetStatusText(QStringLiteral("before"));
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
            if (!f.ui.Messages.isEmpty()) w.cmdCancel_Click();
        };
        const auto station = [](int i) -> cBCStation& {
            return g_BCStations->Item(QStringLiteral("ID:%1").arg(i));
        };
        const QDateTime stamp(QDate(2020, 1, 2), QTime(3, 4, 5));
        for (int i = 0; i < 4; ++i)
            station(i).setLastModifiedDate(stamp);
        f.highlight({0, 1, 3});
        f.window->SetStatusText(QStringLiteral("before"));
        QTest::keyClick(f.window->lvAssignments(), Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(f.window->PanelText(1), panel);
        QCOMPARE(f.ui.Messages.size(), written ? 0 : 1);
        for (int i : {0, 1, 3}) {
            QCOMPARE(station(i).AuxiliaryString(), written ? text : QString());
            QCOMPARE(station(i).LastModifiedDate() != stamp, written);
        }
        QCOMPARE(station(2).LastModifiedDate(), stamp);
    }
};

QTEST_MAIN(TestBatchKey)
#include "tst_batchkey.moc"
