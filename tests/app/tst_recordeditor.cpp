/*
 * Tests how the main window's list and the record editor work together: opening a record, saving a
 * change, and inserting or cancelling a new one. The editor's modal run is replaced by a callback,
 * so one key press runs the whole cycle and returns with the editor finished. Records live in the
 * global g_BCStations, and the tests compare that collection with the rows of the list. Keys of
 * the form ID:n identify records, since row numbers change when the list is sorted.
 */
#include "app/AssignmentListModel.h"
#include "app/frmMain.h"
#include "editor/cRecordForm.h"
#include "editor/frmRecord.h"
#include "model/IAssignmentList.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"

#include "ScriptedUserInterface.h"
#include "TestSupport.h"
#include "WindowFixture.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

#include <functional>

namespace {

// The main window with records "Site 0".. at 98.5 MHz and up; the editor's
// modal run is replaced by `user`, which acts as the user would.
struct EditorFixture {
    ScriptedUserInterface ui;
    WindowFixture window;
    QStringList opened; // keys of the records the editor opened on
    // Cancelling is the default, so a test sets its own action only when the user should do
    // something else.
    std::function<void(frmRecord&)> user = [](frmRecord& w) { w.cmdCancel_Click(); };

    explicit EditorFixture(int count) {
        for (int i = 0; i < count; ++i) {
            auto station = std::make_shared<cBCStation>();
            station->setSiteName(QStringLiteral("Site %1").arg(i));
            station->setFrequency(98.5 + i);
            // The key uses the global counter. The tests rely on it starting at 0 for each fixture
            // and moving on with each record, so after three records the next new one is ID:3.
            g_BCStations->Add(std::move(station), QStringLiteral("ID:%1").arg(g_NextIndex));
        }
        // The runner captures this, so the editor may be opened only while the fixture lives. The
        // key is noted before the user acts, because cancelling an insert removes the record.
        frmRecord::SetDisplayRunner([this](frmRecord& w) {
            opened << (w.Station() ? w.Station()->Key() : QString());
            user(w);
        });
    }
    QTableView* list() const { return window->lvAssignments(); }
    void current(int row) {
        // The row becomes both the current one and the only selected one, so no earlier selection
        // can affect which record opens.
        list()->selectionModel()->setCurrentIndex(window->ListModel()->index(row, 0),
                                                  QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
    }
    void key(Qt::Key k) { QTest::keyClick(list(), k, Qt::NoModifier); }
};

// Fills what a valid record needs and presses OK.
void FillAndOk(frmRecord& w, const QString& frequency) {
    cRecordForm& f = w.Form();
    f.txtSiteName->setText(QStringLiteral("New site"));
    f.txtFrequency->setText(frequency);
    f.txtBandwidth->setText(QStringLiteral("300"));
    f.txtPolarisation->setText(QStringLiteral("Horizontal"));
    // With horizontal polarisation only the horizontal ERP is filled, and the total is the same 3.
    // Change these fields together.
    f.txtERPH->setText(QStringLiteral("3"));
    f.txtTotalERP->setText(QStringLiteral("3"));
    f.txtAntennaHeight->setText(QStringLiteral("50"));
    for (QLineEdit* box : {f.txtLatDeg, f.txtLatMin, f.txtLatSec, f.txtLonDeg, f.txtLonMin, f.txtLonSec})
        box->setText(QStringLiteral("1"));
    w.cmdOK_Click();
}

} // namespace

class TestRecordEditor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
    }
    void enterAndDoubleClickOpenTheCurrentRow_data();
    void enterAndDoubleClickOpenTheCurrentRow();
    void okShowsTheNewFrequencyInTheRow();
    void insertKeepsARecordWithAFrequency_data();
    void insertKeepsARecordWithAFrequency();
    void insertTracksTheNewRecordInASortedList();
};

void TestRecordEditor::enterAndDoubleClickOpenTheCurrentRow_data() {
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("Enter") << false;
    QTest::newRow("double click") << true;
}

void TestRecordEditor::enterAndDoubleClickOpenTheCurrentRow() {
    QFETCH(bool, doubleClick);
    EditorFixture f(3);
    f.current(1);
    if (doubleClick)
        f.window->lvAssignments_DblClick();
    else
        f.key(Qt::Key_Return);
    // Rows count from 0, so row 1 is the record with key ID:1. The list must open it exactly once.
    QCOMPARE(f.opened, QStringList{QStringLiteral("ID:1")});
    QCOMPARE(f.list()->selectionMode(), QAbstractItemView::ExtendedSelection);
    // The default action cancels, and cancelling the edit of an existing record must not remove
    // it.
    QCOMPARE(g_BCStations->Count(), 3);
}

void TestRecordEditor::okShowsTheNewFrequencyInTheRow() {
    EditorFixture f(2);
    f.user = [](frmRecord& w) { FillAndOk(w, QStringLiteral("101.1")); };
    f.current(0);
    f.key(Qt::Key_Return);
    QCOMPARE(g_BCStations->Item(QStringLiteral("ID:0")).Frequency(), 101.1);
    // The row is looked up by key instead of being assumed to be 0, as a changed frequency may
    // move the record. Column 2 shows three decimals, so 101.1 appears as 101.100.
    const int row = f.window->List().RowOfKey(QStringLiteral("ID:0"));
    QCOMPARE(f.window->List().Text(row, 2), QStringLiteral("101.100"));
}

void TestRecordEditor::insertKeepsARecordWithAFrequency_data() {
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<int>("count");
    QTest::newRow("filled and OK") << "95.3" << 3;
    QTest::newRow("cancelled") << "" << 2;
}

void TestRecordEditor::insertKeepsARecordWithAFrequency() {
    QFETCH(QString, frequency);
    QFETCH(int, count);
    EditorFixture f(2);
    // An empty frequency leaves the default action in place, so that row tests a cancelled insert.
    if (!frequency.isEmpty()) f.user = [frequency](frmRecord& w) { FillAndOk(w, frequency); };
    f.key(Qt::Key_Insert);
    QCOMPARE(f.opened, QStringList{QStringLiteral("ID:2")});
    QCOMPARE(g_BCStations->Count(), count);
    QCOMPARE(f.window->ListModel()->rowCount(), count);
    // Collection and list must agree: confirming gives 3 records including ID:2, while cancelling
    // leaves 2 and no trace of that key.
    QCOMPARE(g_BCStations->InCollection(QStringLiteral("ID:2")), count == 3);
}

// With the list sorted by frequency the new row is not the last one: the
// editor still opens on the new record, and a cancel removes that record.
void TestRecordEditor::insertTracksTheNewRecordInASortedList() {
    EditorFixture f(3);
    f.window->SetListSorted(true);
    f.list()->sortByColumn(2, Qt::AscendingOrder);
    f.user = [&f](frmRecord& w) {
        // A failed QCOMPARE leaves only this lambda, not the test function, and the cancel below
        // would then be skipped.
        QCOMPARE(f.window->List().CurrentRow(), 0); // the new record sorts first
        w.cmdCancel_Click();
    };
    f.key(Qt::Key_Insert);
    QCOMPARE(f.opened, QStringList{QStringLiteral("ID:3")});
    QCOMPARE(g_BCStations->Count(), 3);
    // The count alone would also be 3 if the cancel had removed an old record instead of the new
    // one, so each original key is checked.
    for (int i = 0; i < 3; ++i)
        QVERIFY(g_BCStations->InCollection(QStringLiteral("ID:%1").arg(i)));
}

QTEST_MAIN(TestRecordEditor)
#include "tst_recordeditor.moc"
