/*
 * Drives the record editor and the batch form from the main window with key presses, clicks and
 * the clipboard, then compares the station list with what a user would expect. A test writes a
 * station file into a temporary folder, opens a WindowFixture on it and installs a display runner
 * on frmRecord, which receives the form when it opens and performs the steps.
 * ScriptedUserInterface supplies answers and inputs, queued before the step that asks, and records
 * the messages shown. The runner outlives a single opening, so a test removes it with nullptr once
 * its steps are done.
 */
#include "app/AssignmentListModel.h"
#include "app/frmMain.h"
#include "controls/antenna_plot/AntennaPlot.h"
#include "editor/cRecordForm.h"
#include "editor/frmRecord.h"
#include "editor/mRecordNavigation.h"
#include "model/IAssignmentList.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/cCoordinatedCountry.h"
#include "model/cDuplicateItem.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"

#include "ScriptedUserInterface.h"
#include "TestSupport.h"
#include "WindowFixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// A station file of four FM records; 1, 2 and 3 form a duplicate group whose
// member 2 differs in site name and frequency.
// A valid horizontal FM record.
std::shared_ptr<cBCStation> FmRecord(const QString& site, double frequency) {
    // With one plane in use the total power equals that plane's, so ERPH and TotalERP are both 3.
    // Callers change the record afterwards, and when they switch the polarisation they set the
    // powers too.
    auto s = std::make_shared<cBCStation>();
    s->setSiteName(site);
    s->setFrequency(frequency);
    s->setBandwidth(300);
    s->setPolarisation(bcpHorizontal);
    s->setERPH(3);
    s->setTotalERP(3);
    s->setAntennaHeight(50);
    s->setLatitude(51.5);
    s->setLongitude(-1.25);
    return s;
}

// Record 0 has the same site and frequency as 1 and 3 but receives no references, so the file also
// holds a station outside the group. Membership comes from the stored references, not from equal
// fields.
QString WriteGroupFile(const QString& folder) {
    cBCStations stations;
    for (int i = 0; i < 4; ++i) {
        auto s =
            FmRecord(i == 2 ? QStringLiteral("Hilltop B") : QStringLiteral("Hilltop"), i == 2 ? 99.1 : 98.5);
        s->setCountry(QStringLiteral("G"));
        stations.Add(s, QStringLiteral("ID:%1").arg(i));
    }
    // Makes the references mutual: each of the three members lists the other two, for instance
    // ID:1 gets 2 and 3. The records have to be in the collection first, because Item looks them
    // up by key.
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            if (i != j) stations.Item(QStringLiteral("ID:%1").arg(i)).DuplicateReferences().AddID(j);
    const QString path = folder + QStringLiteral("/group.cvr");
    stations.SaveStations(path);
    return path;
}

// A station file of three records: a mixed one in the south-west with
// unrounded plane powers, and two horizontal ones.
QString WritePowersFile(const QString& folder) {
    // The mixed record stores 10.75 and 10.25, one decimal more than the power boxes show, so a
    // form that wrote its box texts back would leave 10.8 and 10.3 in the file. The two planes add
    // up to about 13.5 dBkW, which is the stored total.
    cBCStations stations;
    for (int i = 0; i < 3; ++i) {
        auto s = std::make_shared<cBCStation>();
        s->setSiteName(QStringLiteral("Site %1").arg(i));
        s->setFrequency(98.5 + i);
        s->setBandwidth(300);
        s->setAntennaHeight(50);
        s->setLatitude(i == 0 ? -33.75 : 51.5);
        s->setLongitude(-1.25);
        s->setAdministration(QStringLiteral("F"));
        s->setCountry(QStringLiteral("G"));
        // This stamp marks a record nobody has saved through the editor. Tests compare it later to
        // tell a record that was left alone from one that was written.
        s->setLastModifiedBy(QStringLiteral("HOST\\before"));
        if (i == 0) {
            s->setPolarisation(bcpMixed);
            s->setERPH(10.75);
            s->setERPV(10.25);
            s->setTotalERP(13.5);
        } else {
            s->setPolarisation(bcpHorizontal);
            s->setERPH(3);
            s->setTotalERP(3);
        }
        stations.Add(s, QStringLiteral("ID:%1").arg(i));
    }
    const QString path = folder + QStringLiteral("/powers.cvr");
    stations.SaveStations(path);
    return path;
}

// The changes a test makes to one record of a station file it writes.
using Build = std::function<void(cBCStation&)>;

// A station file of valid horizontal FM records "Site 0", "Site 1", ...,
// each changed by its builder.
QString WriteRecordsFile(const QString& folder, const QList<Build>& builds) {
    // Builds a complete record for each builder and gives the builder the last word, so it can
    // override the defaults set here. Frequencies run 98.5, 99.5 and so on, and the keys ID:0,
    // ID:1 follow the order of the list.
    cBCStations stations;
    for (int i = 0; i < builds.size(); ++i) {
        auto s = FmRecord(QStringLiteral("Site %1").arg(i), 98.5 + i);
        s->setCountry(QStringLiteral("G"));
        s->setAdministration(QStringLiteral("G"));
        s->setAssignmentStatus(basOnAir);
        s->setRecordType(srtInternational);
        s->setOperational(1);
        s->setLastModifiedBy(QStringLiteral("HOST\\before"));
        // Calling an empty std::function throws, so a caller with no builder for a record has to
        // leave it out of the list.
        builds[i](*s);
        stations.Add(s, QStringLiteral("ID:%1").arg(i));
    }
    const QString path = folder + QStringLiteral("/records.cvr");
    stations.SaveStations(path);
    return path;
}

// Writes the window's list in memory to disk and returns the bytes. Tests call it once before and
// once after the edits, so both sides come from the same writer and a difference points to the
// edits.
QByteArray SavedList(const QString& path) {
    g_BCStations->SaveStations(path);
    return TestSupport::ReadBytes(path);
}

// Screenshots for a person to look at, when CORVADINE_SHOTS names a folder.
void Shot(QWidget& w, const QString& name) {
    const QString folder = qEnvironmentVariable("CORVADINE_SHOTS");
    // Unset and empty read the same here, so an ordinary run skips the grabbing and creates no
    // folder.
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    w.grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

// The main window's list saved to a file and that file read back.
std::unique_ptr<cBCStations> SavedAndReadBack(const QString& path) {
    // A check on the result sees what the writer stored and what the loader made of it, including
    // values filled in on the way. The caller owns the collection and has to keep it while it uses
    // a reference from Record.
    g_BCStations->SaveStations(path);
    auto read = std::make_unique<cBCStations>();
    read->LoadStations(path, false);
    return read;
}

// The record at a position of the file, counted from 0.
const cBCStation& Record(const cBCStations& stations, int position) {
    // Item counts positions from 1, so the file's first record, position 0, is Item(1).
    return stations.Item(position + 1);
}

// A row of the list becomes the only highlighted and current row.
void SelectRow(frmMain& window, int row) {
    window.lvAssignments()->selectionModel()->setCurrentIndex(
        window.ListModel()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Return on the list opens the editor, and the installed display runner performs its steps inside
// this call. When OpenRow returns, the steps are done, so a runner must be set beforehand and the
// results can be read right after.
void OpenRow(frmMain& window, int row) {
    SelectRow(window, row);
    QTest::keyClick(window.lvAssignments(), Qt::Key_Return);
}

// A key as the user types it: to the focused control.
void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The target is whatever holds the focus at this moment, so the click or Tab before the call
    // decides where the key lands. The runners make the editor the active window first, since
    // without one focusWidget may be null.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
}

// The user clicks a box, selects its text and types over it, then Tab.
void TypeInto(QLineEdit* box, const QString& text) {
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

// The patterns a record holds, "H [00;03;...], V none".
QString Patterns(const cBCStation& s) {
    // An empty string from the record becomes the word none, so one comparison covers both planes
    // and tells a missing pattern from one made of zero losses.
    const QString h = s.HRPHToString(QStringLiteral(";")), v = s.HRPVToString(QStringLiteral(";"));
    return QStringLiteral("H %1, V %2")
        .arg(h.isEmpty() ? QStringLiteral("none") : h, v.isEmpty() ? QStringLiteral("none") : v);
}

// 36 losses, one each 10 degrees, as the edit list takes them.
QString PatternLines(int step, int modulus) {
    // Losses are (i * step) % modulus. With step 7 and modulus 9 the lines start 0, 7, 5, 3, 1 for
    // 0 to 40 degrees, with a tab between bearing and loss.
    QStringList lines;
    for (int i = 0; i < 36; ++i)
        lines << QStringLiteral("%1\t%2").arg(i * 10).arg((i * step) % modulus);
    return lines.join(u'\n');
}

using Steps = std::function<void(frmRecord&, cRecordForm&)>;
using Check = std::function<void(const cBCStation&)>;

} // namespace

// Qt Test creates and copies column values through the meta-type system, so the std::function
// types used as columns are registered with it. CheckAll further down is another name for the last
// type declared here.
Q_DECLARE_METATYPE(Build)
Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(Check)
Q_DECLARE_METATYPE(std::function<void(const cBCStations&)>)

class TestEditorUse : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        // The country table is filled once, ahead of the tests that pick coordination and
        // administration codes from it.
        mCountries::FillCountries();
    }
    void duplicateGroupThenCancelledChannel();
    void passingThroughKeepsTheFileAndEnterFinishesTheBox();
    void saveOnAMoveInAListSortedByFrequency_data();
    void saveOnAMoveInAListSortedByFrequency();
    void copiedRecordCarriesWhatItHolds_data();
    void copiedRecordCarriesWhatItHolds();
    void pasteFaultsThroughTheWindow_data();
    void pasteFaultsThroughTheWindow();
    void patternEditSurvivesThePolarisationsPassed_data();
    void patternEditSurvivesThePolarisationsPassed();
    void batchFormSaysWhatItLeavesOut_data();
    void batchFormSaysWhatItLeavesOut();
    void typedCodeIsTheCodeSaved_data();
    void typedCodeIsTheCodeSaved();
};

// As a user would: open a file holding a duplicate group, Enter on a member,
// Next Duplicate shows the differing fields yellow; a channel typed into the
// channel box and Cancel leave the record as the file has it.
void TestEditorUse::duplicateGroupThenCancelledChannel() {
    QTemporaryDir dir;
    const QString file = WriteGroupFile(dir.path());
    ScriptedUserInterface ui;
    WindowFixture window({file});
    QCOMPARE(g_BCStations->Count(), 4);
    const QByteArray before = SavedList(dir.filePath(QStringLiteral("before.cvr")));
    QTableView* list = window->lvAssignments();
    window->resize(1000, 500);
    window->show();
    Shot(*window, QStringLiteral("1-main-window"));

    QStringList seen;
    // The runner captures locals by reference. That works because it runs while the Return key
    // below is being handled, and it is removed before the function ends.
    frmRecord::SetDisplayRunner([&](frmRecord& w) {
        w.show();
        QApplication::setActiveWindow(&w);
        cRecordForm& f = w.Form();
        seen << w.Station()->Key();
        Shot(w, QStringLiteral("2-editor-on-member"));
        // Button 1 of the array steps within the duplicate group, from ID:1 to ID:2 here, while
        // button 0 steps through the list.
        QTest::mouseClick(f.cmdNext[1], Qt::LeftButton);
        seen << w.Station()->Key() << f.txtNumDuplicates->text();
        const QColor yellow(255, 255, 0);
        // One means yellow. Member 2 differs in site name and frequency but shares the antenna
        // height, so the expected flags are 1, 1 and 0.
        seen << QString::number(f.txtSiteName->palette().color(QPalette::Base) == yellow)
             << QString::number(f.txtFrequency->palette().color(QPalette::Base) == yellow)
             << QString::number(f.txtAntennaHeight->palette().color(QPalette::Base) == yellow);
        Shot(w, QStringLiteral("3-next-duplicate-highlighted"));
        // The click on the channel box asks for a number, so the answer is queued first. Channel
        // 40 lies 19 steps of 8 MHz above channel 21 at 474 MHz, which gives 626 MHz and a
        // bandwidth of 8000 kHz.
        ui.Inputs << QStringLiteral("40");
        QTest::mouseClick(f.txtChannel, Qt::LeftButton);
        seen << f.txtFrequency->text() << f.txtChannel->text() << f.txtBandwidth->text();
        Shot(w, QStringLiteral("4-channel-40-entered"));
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    });
    list->selectionModel()->setCurrentIndex(window->ListModel()->index(1, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::keyClick(list, Qt::Key_Return);
    frmRecord::SetDisplayRunner(nullptr);

    // Read in order: the key when opened, the key after Next Duplicate, the place in the group,
    // three yellow flags, then frequency, channel and bandwidth after the channel entry.
    QCOMPARE(seen, (QStringList{"ID:1", "ID:2", "2 of 3", "1", "1", "0", "626", "40", "8000"}));
    // The list's current row has followed the editor to ID:2, and Cancel does not take it back.
    QCOMPARE(window->List().CurrentRow(), 2);
    Shot(*window, QStringLiteral("5-main-window-after-cancel"));
    QCOMPARE(SavedList(dir.filePath(QStringLiteral("after.cvr"))), before);
    QCOMPARE(g_BCStations->Item(QStringLiteral("ID:2")).Frequency(), 99.1);
}

// As a user would: Tab through every control of a record and press Enter:
// the file is unchanged. Type 10 in H ERP and press Enter: the total follows.
// Type in Remarks and PageDown: the form's key asks, and No leaves the
// record as the file has it.
void TestEditorUse::passingThroughKeepsTheFileAndEnterFinishesTheBox() {
    QTemporaryDir dir;
    const QString file = WritePowersFile(dir.path());
    ScriptedUserInterface ui;
    WindowFixture window({file});
    QCOMPARE(g_BCStations->Count(), 3);
    const QByteArray before = SavedList(dir.filePath(QStringLiteral("before.cvr")));
    QTableView* list = window->lvAssignments();
    window->show();

    int opening = 0;
    QStringList seen;
    frmRecord::SetDisplayRunner([&](frmRecord& w) {
        w.show();
        QApplication::setActiveWindow(&w);
        cRecordForm& f = w.Form();
        ++opening;
        // The opening count picks the script: row 0 is tabbed through, row 1 gets a new H power,
        // row 2 gets remarks. The order of the openRow calls below has to match.
        if (opening == 1) {
            for (int page = 0; page < 3; ++page) {
                QTest::mouseClick(f.TabStrip, Qt::LeftButton, {}, f.TabStrip->tabRect(page).center());
                f.txtSiteName->setFocus(Qt::TabFocusReason);
                // Tabs until the focus comes back to the site name, which means the page's tab
                // cycle has been walked once. The limit of 300 ends the loop if the focus does not
                // return.
                for (int step = 0; step < 300; ++step) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    if (QApplication::focusWidget() == f.txtSiteName) break;
                }
            }
            QTest::mouseClick(f.txtSiteName, Qt::LeftButton);
            QTest::keyClick(f.txtSiteName, Qt::Key_Return);
        } else if (opening == 2) {
            QTest::mouseClick(f.txtERPH, Qt::LeftButton);
            f.txtERPH->selectAll();
            QTest::keyClicks(f.txtERPH, QStringLiteral("10"));
            // Return right after typing has to do two things: take the 10 into the record, with
            // the total following, and close the form. The checks after openRow(1) read both
            // powers.
            QTest::keyClick(f.txtERPH, Qt::Key_Return);
        } else {
            QTest::mouseClick(f.txtComments, Qt::LeftButton);
            QTest::keyClicks(f.txtComments, QStringLiteral("important"));
            // The answer is queued before PageDown, which asks whether to save. With No the form
            // drops the remarks and moves on; row 2 is the last of three, so the next record is
            // ID:0, whose remarks are empty.
            ui.Answers << IUserInterface::Answer::No;
            QTest::keyClick(f.txtComments, Qt::Key_PageDown);
            seen << w.Station()->Key() << f.txtComments->toPlainText();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
        seen << QString::number(w.isVisible());
    });
    const auto openRow = [&](int row) {
        list->selectionModel()->setCurrentIndex(window->ListModel()->index(row, 0),
                                                QItemSelectionModel::ClearAndSelect |
                                                    QItemSelectionModel::Rows);
        QTest::keyClick(list, Qt::Key_Return);
    };
    openRow(0);
    // Byte equality here shows that the 10.75 and 10.25 of the mixed record were not replaced by
    // their rounded box texts on the way through the controls.
    QCOMPARE(SavedList(dir.filePath(QStringLiteral("after-tabbing.cvr"))), before);
    openRow(1);
    const cBCStation& edited = g_BCStations->Item(QStringLiteral("ID:1"));
    QCOMPARE(edited.ERPH(), 10.0);
    QCOMPARE(edited.TotalERP(), 10.0);
    QVERIFY(edited.Validate(true));
    openRow(2);
    frmRecord::SetDisplayRunner(nullptr);
    QCOMPARE(seen, (QStringList{"0", "0", "ID:0", "", "0"}));
    // One question in the whole run: tabbing through and finishing the box with Return ask
    // nothing.
    QCOMPARE(ui.Messages, QStringList{QString::fromLatin1(mRecordNavigation::SaveChangesQuestion)});
    QCOMPARE(g_BCStations->Item(QStringLiteral("ID:2")).Comments(), QString());
    QCOMPARE(g_BCStations->Item(QStringLiteral("ID:2")).LastModifiedBy(), QStringLiteral("HOST\\before"));
}

void TestEditorUse::saveOnAMoveInAListSortedByFrequency_data() {
    QTest::addColumn<QString>("move");
    QTest::addColumn<QStringList>("shown"); // after the move that saves, then after Next Record
    // ID:1 88, ID:2 90, ID:3 92, ID:4 94 MHz; ID:2 moves to 93: 1, 3, 2, 4.
    QTest::newRow("Next Record") << "next" << QStringList{"ID:4", "ID:1"};
    // Worked from the new order 1, 3, 2, 4. Previous from ID:2 reaches ID:3, and the following
    // PageDown leads back to ID:2; Next reaches ID:4 and the PageDown wraps to ID:1. An editor
    // that still used the old order would go to ID:1 and ID:3 instead.
    QTest::newRow("Previous Record") << "previous" << QStringList{"ID:3", "ID:2"};
    QTest::newRow("Ctrl+F 3") << "find" << QStringList{"ID:3", "ID:2"};
}

// As a user would: sort the list by frequency, open a record, change its
// frequency so that its row moves, move and answer Yes: the editor shows the
// record of the list's current row, and the next move goes on from there.
// The saved file differs only in that record's frequency and stamp.
void TestEditorUse::saveOnAMoveInAListSortedByFrequency() {
    QFETCH(QString, move);
    QFETCH(QStringList, shown);
    QTemporaryDir dir;
    QString file;
    {
        // The inner scope destroys this collection before the window loads the file. Records are
        // added from ID:4 at 94 MHz down to ID:1 at 88 MHz, so the ascending sort later has to
        // reorder the rows.
        cBCStations stations;
        for (int i = 4; i >= 1; --i)
            stations.Add(FmRecord(QStringLiteral("Site %1").arg(i), 86 + 2 * i),
                         QStringLiteral("ID:%1").arg(i));
        file = dir.filePath(QStringLiteral("sorted.cvr"));
        stations.SaveStations(file);
    }
    ScriptedUserInterface ui;
    WindowFixture window({file});
    QTableView* list = window->lvAssignments();
    AssignmentListModel* model = window->ListModel();
    // The column is found by its header text, so the test does not depend on its position; -1 left
    // over means no header matched.
    int frequencyColumn = -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString().startsWith(QLatin1String("Frequency")))
            frequencyColumn = c;
    QVERIFY(frequencyColumn >= 0);
    list->sortByColumn(frequencyColumn, Qt::AscendingOrder);
    const auto keys = [&] {
        QStringList k;
        for (int r = 0; r < model->rowCount(); ++r)
            k << window->List().Key(r);
        return k;
    };
    QCOMPARE(keys(), (QStringList{"ID:1", "ID:2", "ID:3", "ID:4"}));
    // Copies taken before the edit, with ID:i at index i - 1. Clone gives separate objects, so the
    // edit in the window cannot change them.
    std::vector<std::unique_ptr<cBCStation>> opened;
    for (int i = 1; i <= 4; ++i)
        opened.push_back(g_BCStations->Item(QStringLiteral("ID:%1").arg(i)).Clone());
    window->show();

    QStringList seen;
    frmRecord::SetDisplayRunner([&](frmRecord& w) {
        w.show();
        QApplication::setActiveWindow(&w);
        cRecordForm& f = w.Form();
        QTest::mouseClick(f.txtFrequency, Qt::LeftButton);
        f.txtFrequency->selectAll();
        QTest::keyClicks(f.txtFrequency, QStringLiteral("93"));
        QTest::keyClick(f.txtFrequency, Qt::Key_Tab);
        // Queued before the move, because the changed frequency makes the move ask whether to
        // save. The save re-sorts the list while the editor is open, which is the situation under
        // test.
        ui.Answers << IUserInterface::Answer::Yes;
        if (move == QLatin1String("next")) {
            QTest::mouseClick(f.cmdNext[0], Qt::LeftButton);
        } else if (move == QLatin1String("previous")) {
            QTest::mouseClick(f.cmdPrevious[0], Qt::LeftButton);
        } else {
            // Ctrl+F asks for a number, answered from Inputs. The number 3 leads to ID:3, although
            // that record stands second after the re-sort.
            ui.Inputs << QStringLiteral("3");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
        }
        // Three views must agree: the record the editor holds, the key on the list's current row,
        // and the site name shown in the form.
        seen << w.Station()->Key() << window->List().Key(window->List().CurrentRow())
             << f.txtSiteName->text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        seen << w.Station()->Key() << window->List().Key(window->List().CurrentRow())
             << f.txtSiteName->text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    list->selectionModel()->setCurrentIndex(model->index(1, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::keyClick(list, Qt::Key_Return);
    frmRecord::SetDisplayRunner(nullptr);
    const auto site = [](const QString& key) { return QStringLiteral("Site ") + key.mid(3); };
    QCOMPARE(seen, (QStringList{shown[0], shown[0], site(shown[0]), shown[1], shown[1], site(shown[1])}));
    QCOMPARE(ui.Messages, QStringList{QString::fromLatin1(mRecordNavigation::SaveChangesQuestion)});
    QCOMPARE(keys(), (QStringList{"ID:1", "ID:3", "ID:2", "ID:4"}));
    // Only the edited record changed.
    for (int i = 1; i <= 4; ++i) {
        const QString key = QStringLiteral("ID:%1").arg(i);
        std::unique_ptr<cBCStation>& expected = opened[std::size_t(i - 1)];
        const cBCStation& now = g_BCStations->Item(key);
        if (i == 2) {
            // The copy of ID:2 gets the new frequency, and it borrows the stamp from the saved
            // record because user and time are not known in advance. The full-text comparison then
            // covers the remaining fields.
            expected->setFrequency(93);
            expected->setLastModifiedBy(now.LastModifiedBy());
            expected->setLastModifiedDate(now.LastModifiedDate());
        }
        QCOMPARE(now.StationToString(false), expected->StationToString(false));
    }
}

void TestEditorUse::copiedRecordCarriesWhatItHolds_data() {
    QTest::addColumn<Build>("source"); // record 0
    QTest::addColumn<Build>("target"); // record 1
    QTest::addColumn<int>("copyKey");  // Ctrl+K or Ctrl+J on the source, nothing typed
    QTest::addColumn<Steps>("after");  // on the target after Ctrl+L
    QTest::addColumn<Check>("check");  // the target as the saved file holds it
    const Steps nothing = [](frmRecord&, cRecordForm&) {};
    // Builds a record with beam width, gain and azimuth but no stored pattern, from which the
    // plots draw an envelope. The bandwidth follows the frequency: 578 MHz gets 8000, 225.648 MHz
    // gets 1536.
    const auto envelope = [](double frequency, double beamWidth, double gain) {
        return [=](cBCStation& s) {
            s.setFrequency(frequency);
            s.setBandwidth(frequency > 300 ? 8000 : 1536);
            s.setAntennaBeamWidth(beamWidth);
            s.setAntennaGain(gain);
            s.setAntennaAzimuth(90);
        };
    };
    const Check noPattern = [](const cBCStation& t) {
        QCOMPARE(Patterns(t), QStringLiteral("H none, V none"));
    };

    // The load shows 3.0 in each plane box of a mixed record holding only
    // 6 dBkW; that fill is no edit, so Ctrl+J carries no power.
    QTest::newRow("Ctrl+J from a mixed record holding only a total") << Build([](cBCStation& s) {
        s.setPolarisation(bcpMixed);
        s.setERPH(UnsetValue);
        s.setERPV(UnsetValue);
        s.setTotalERP(6);
    }) << Build([](cBCStation& s) {
        s.setERPH(10);
        s.setTotalERP(10);
    }) << int(Qt::Key_J) << nothing << Check([](const cBCStation& t) {
        // The target keeps its polarisation, powers and stamp: the copy held no edits, so the
        // paste gave OK nothing to write.
        QCOMPARE(t.Polarisation(), int(bcpHorizontal));
        QCOMPARE(t.ERPH(), 10.0);
        QCOMPARE(t.TotalERP(), 10.0);
        QCOMPARE(t.LastModifiedBy(), QStringLiteral("HOST\\before"));
    });
    // The same for a horizontal record whose H box the load fills from its total.
    QTest::newRow("Ctrl+J from a horizontal record holding only a total") << Build([](cBCStation& s) {
        s.setERPH(UnsetValue);
        s.setTotalERP(6);
    }) << Build([](cBCStation& s) {
        s.setERPH(10);
        s.setTotalERP(10);
    }) << int(Qt::Key_J) << nothing << Check([](const cBCStation& t) {
        QCOMPARE(t.ERPH(), 10.0);
        QCOMPARE(t.TotalERP(), 10.0);
        QCOMPARE(t.LastModifiedBy(), QStringLiteral("HOST\\before"));
    });
    // A plot that draws the reference envelope holds no pattern of the record's.
    QTest::newRow("TV envelope onto a record without a pattern")
        << Build(envelope(578, 12, 15)) << Build([](cBCStation&) {}) << int(Qt::Key_K) << nothing
        << Check([noPattern](const cBCStation& t) {
               noPattern(t);
               QCOMPARE(t.Frequency(), 578.0);
           });
    QTest::newRow("T-DAB envelope onto stored H and V patterns") << Build([=](cBCStation& s) {
        // The envelope builder runs first and the lines after it add the powers. Two equal planes
        // of 3 dBkW double the power, and 3 + 3.0103 gives the total of 6.0103.
        envelope(225.648, 60, 6)(s);
        s.setPolarisation(bcpMixed);
        s.setERPH(3);
        s.setERPV(3);
        s.setTotalERP(6.0103);
    }) << Build([](cBCStation& s) {
        // The target starts with different patterns in both planes. After the paste both must be
        // gone, since the source shows only a drawn envelope and stores none.
        for (int i = 0; i < 36; ++i) {
            s.setHRPH(i, i % 7);
            s.setHRPV(i, i % 5);
        }
        s.setPolarisation(bcpMixed);
        s.setERPV(3);
        s.setTotalERP(6.0103);
    }) << int(Qt::Key_K) << nothing << noPattern;
    QTest::newRow("stored pattern under a TV envelope") << Build([=](cBCStation& s) {
        envelope(578, 12, 15)(s);
        for (int i = 0; i < 36; ++i)
            s.setHRPH(i, i % 9);
    }) << Build([](cBCStation&) {}) << int(Qt::Key_K) << Steps([](frmRecord&, cRecordForm& f) {
        // The target has no beam width: its plot shows the pasted pattern.
        QCOMPARE(f.plotHRPH->NumberElements(), 36);
    }) << Check([](const cBCStation& t) {
        QCOMPARE(Patterns(t),
                 QStringLiteral("H [00;01;02;03;04;05;06;07;08;00;01;02;03;04;05;06;07;08;00;01;02;"
                                "03;04;05;06;07;08;00;01;02;03;04;05;06;07;08], V none"));
    });
    // "No colour" is a state of its own, drawn apart from black.
    QTest::newRow("no colour onto colour 255") << Build([](cBCStation&) {}) << Build([](cBCStation& s) {
        s.setColour(255);
    }) << int(Qt::Key_K) << Steps([](frmRecord&, cRecordForm& f) {
        // A negative value is how the form expresses no colour; the paste must replace the
        // target's 255 with it rather than skip the field.
        QVERIFY(f.ColourValue() < 0);
        Shot(*f.picColour, QStringLiteral("3-swatch-after-paste-of-no-colour"));
    }) << Check([](const cBCStation& t) { QVERIFY(!t.HasOwnColour()); });
    // Planes finer than their boxes (10.8 and 10.3 shown) come over whole.
    QTest::newRow("planes finer than their boxes") << Build([](cBCStation& s) {
        s.setPolarisation(bcpMixed);
        s.setERPH(10.75);
        s.setERPV(10.25);
        s.setTotalERP(13.5);
    }) << Build([](cBCStation& s) {
        s.setPolarisation(bcpMixed);
        s.setERPH(5);
        s.setERPV(5);
        s.setTotalERP(8);
    }) << int(Qt::Key_K) << nothing << Check([](const cBCStation& t) {
        QCOMPARE(t.ERPH(), 10.75);
        QCOMPARE(t.ERPV(), 10.25);
        QCOMPARE(t.TotalERP(), 13.5);
    });
    // H 20 pasted onto a mixed record holding only 6 dBkW, then Vertical
    // picked: the vertical plane takes the total the form shows.
    QTest::newRow("H 20 pasted, then Vertical") << Build([](cBCStation& s) {
        s.setERPH(20);
        s.setTotalERP(20);
    }) << Build([](cBCStation& s) {
        s.setPolarisation(bcpMixed);
        s.setERPH(UnsetValue);
        s.setERPV(UnsetValue);
        s.setTotalERP(6);
    }) << int(Qt::Key_K) << Steps([](frmRecord& w, cRecordForm& f) {
        QCOMPARE(f.txtPolarisation->text(), QStringLiteral("Horizontal"));
        QTest::mouseClick(f.txtPolarisation, Qt::LeftButton);
        // The picker lists Horizontal, Vertical, Mixed in that order, so one press of Down from
        // Horizontal selects Vertical. The V box then takes 20.0 from the pasted total rather than
        // the target's former 6.
        Key(Qt::Key_Down);
        Key(Qt::Key_Tab);
        QCOMPARE(f.txtPolarisation->text(), QStringLiteral("Vertical"));
        QCOMPARE(f.txtERPV->text(), QStringLiteral("20.0"));
        Shot(w, QStringLiteral("5-vertical-after-paste-of-H-20"));
    }) << Check([](const cBCStation& t) {
        QCOMPARE(t.Polarisation(), int(bcpVertical));
        QCOMPARE(t.ERPV(), 20.0);
        QCOMPARE(t.TotalERP(), 20.0);
    });
    // Target heights 100, 109 and 118 m at 0, 90 and 180 degrees; a source
    // without heights; 287 m typed at 310 degrees after the paste.
    QTest::newRow("no heights, then one typed") << Build([](cBCStation&) {}) << Build([](cBCStation& s) {
        // The index is the bearing divided by 10, so 0, 9 and 18 stand for 0, 90 and 180 degrees.
        s.setEffHgt(0, 100);
        s.setEffHgt(9, 109);
        s.setEffHgt(18, 118);
    }) << int(Qt::Key_K) << Steps([](frmRecord& w, cRecordForm& f) {
        // The height boxes sit on the second page of the tab strip, which has to be in front
        // before they can be clicked. The paste has emptied them, because the source holds no
        // heights.
        QTest::mouseClick(f.TabStrip, Qt::LeftButton, {}, f.TabStrip->tabRect(1).center());
        for (QLineEdit* box : f.txtEffHgt)
            QCOMPARE(box->text(), QString());
        TypeInto(f.txtEffHgt[31], QStringLiteral("287"));
        Shot(w, QStringLiteral("4-heights-287-typed-after-paste"));
        // Another click into a control outside the heights ends the editing there, and the form
        // then shows 287 in the empty boxes as well.
        QTest::mouseClick(f.txtComments, Qt::LeftButton);
        // Every bearing without a height of its own shows the new maximum.
        for (QLineEdit* box : f.txtEffHgt)
            QCOMPARE(box->text(), QStringLiteral("287"));
        Shot(w, QStringLiteral("4-heights-after-leaving"));
    }) << Check([](const cBCStation& t) {
        // The file fills the bearings without a height with the maximum.
        for (int i = 0; i < 36; ++i)
            QCOMPARE(t.EffHgt(i), 287.0);
        QCOMPARE(t.EffHgtMax(), 287.0);
    });
}

// As a user would: Enter on the source's row, Ctrl+K or Ctrl+J with nothing
// typed, Esc; Enter on the target's row, Ctrl+L, OK. The saved file's target
// holds what the source holds, or only what the user changed.
void TestEditorUse::copiedRecordCarriesWhatItHolds() {
    QFETCH(Build, source);
    QFETCH(Build, target);
    QFETCH(int, copyKey);
    QFETCH(Steps, after);
    QFETCH(Check, check);
    QTemporaryDir dir;
    const QString file = WriteRecordsFile(dir.path(), {source, target});
    ScriptedUserInterface ui;
    WindowFixture window({file});
    QCOMPARE(g_BCStations->Count(), 2);
    window->show();
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
    QString copied;
    int opening = 0;
    frmRecord::SetDisplayRunner([&](frmRecord& w) {
        w.show();
        QApplication::setActiveWindow(&w);
        cRecordForm& f = w.Form();
        // The runner serves both openings. The first copies from the source and closes with
        // Escape, which leaves that record alone; the copied fields stay available for Ctrl+L in
        // the second.
        if (++opening == 1) {
            Shot(w, tag + QStringLiteral("-1-source"));
            Key(copyKey, Qt::ControlModifier);
            copied = w.CopiedFields();
            Key(Qt::Key_Escape);
            return;
        }
        Shot(w, tag + QStringLiteral("-2-target"));
        Key(Qt::Key_L, Qt::ControlModifier);
        Shot(w, tag + QStringLiteral("-3-target-pasted"));
        after(w, f);
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        // A refused OK leaves the window open. It is photographed and cancelled so that the run
        // can finish, and the checks afterwards report the failure.
        if (w.isVisible()) {
            Shot(w, tag + QStringLiteral("-4-target-refused"));
            QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
        }
    });
    OpenRow(*window, 0);
    OpenRow(*window, 1);
    frmRecord::SetDisplayRunner(nullptr);
    QCOMPARE(opening, 2);
    QVERIFY2(ui.Messages.isEmpty(), qPrintable(ui.Messages.join(u'\n')));
    // Ctrl+J copies what the user edited. Nothing was typed in these rows, so a field with ERP in
    // its name would mean that a box filled on loading was taken for an edit.
    if (copyKey == Qt::Key_J) QVERIFY2(!copied.contains(QLatin1String("ERP")), qPrintable(copied));
    const auto read = SavedAndReadBack(dir.filePath(QStringLiteral("saved.cvr")));
    QCOMPARE(read->Count(), 2);
    check(Record(*read, 1));
}

namespace {
// Coordinated countries as "F=R", in the record's order.
QStringList Countries(const cBCStation& s) {
    // Joins code and status with an equals sign, for example F=R. The code is trimmed so that
    // padding does not affect the comparison, and the order is kept because the tests check it.
    QStringList list;
    for (const cCoordinatedCountry& country : s.CoordinatedCountries())
        list << country.Country().trimmed() + u'=' + country.GetStatus();
    return list;
}
} // namespace

void TestEditorUse::pasteFaultsThroughTheWindow_data() {
    QTest::addColumn<Build>("source");      // record 0
    QTest::addColumn<Build>("target");      // record 1; none: the source itself
    QTest::addColumn<Steps>("before");      // on the source, before the copy key
    QTest::addColumn<int>("copyKey");       // Ctrl+K or Ctrl+J; 0: no copy and no Ctrl+L
    QTest::addColumn<Steps>("after");       // on the target, after Ctrl+L
    QTest::addColumn<QStringList>("shown"); // a phrase of each message, in order
    QTest::addColumn<bool>("closes");       // OK closes the target's window
    QTest::addColumn<Check>("check");       // the target as the saved file holds it
    const Steps nothing = [](frmRecord&, cRecordForm&) {};
    const Build plain = [](cBCStation&) {};
    // The arguments are the H plane, the V plane and the total in dBkW. The function does not add
    // the planes up, so each call has to give a total that fits them.
    const auto mixed = [](double h, double v, double total) {
        return Build([=](cBCStation& s) {
            s.setPolarisation(bcpMixed);
            s.setERPH(h);
            s.setERPV(v);
            s.setTotalERP(total);
        });
    };
    const auto tab = [](cRecordForm& f, int page) {
        QTest::mouseClick(f.TabStrip, Qt::LeftButton, {}, f.TabStrip->tabRect(page).center());
    };
    // A click on the polarisation box, arrow keys in its picker, Tab.
    const auto pick = [](cRecordForm& f, int key, int presses, const QString& item) {
        // A click on the text box hands the focus to the picker, so the arrow keys go there. The
        // picker's item is checked before Tab and the box text after it, which separates choosing
        // from accepting.
        QTest::mouseClick(f.txtPolarisation, Qt::LeftButton);
        for (int i = 0; i < presses; ++i)
            Key(key);
        QCOMPARE(f.cmbPolarisation->currentText(), item);
        Key(Qt::Key_Tab);
        QCOMPARE(f.txtPolarisation->text(), item);
    };
    // The stamp written by WriteRecordsFile is still in place, so OK did not rewrite the record.
    const auto unstamped = [](const cBCStation& t) {
        QCOMPARE(t.LastModifiedBy(), QStringLiteral("HOST\\before"));
    };

    QTest::newRow("1 mixed planes finer than their boxes onto a horizontal record")
        << mixed(10.75, 10.25, 13.5) << plain << Steps([](frmRecord&, cRecordForm& f) {
               QCOMPARE(f.txtERPH->text(), QStringLiteral("10.8"));
               QCOMPARE(f.txtERPV->text(), QStringLiteral("10.3"));
               QCOMPARE(f.txtTotalERP->text(), QStringLiteral("13.5"));
           })
        << int(Qt::Key_K) << nothing << QStringList{} << true << Check([](const cBCStation& t) {
               QCOMPARE(t.Polarisation(), int(bcpMixed));
               QCOMPARE(t.ERPH(), 10.75);
               QCOMPARE(t.ERPV(), 10.25);
               QCOMPARE(t.TotalERP(), 13.5);
           });

    // OK refuses the one point the paste put into the H list; the target
    // keeps its pattern.
    QTest::newRow("2 lone H point onto a stored H pattern")
        << plain << Build([](cBCStation& s) {
               for (int i = 0; i < 36; ++i)
                   s.setHRPH(i, i % 9);
           })
        << Steps([](frmRecord& w, cRecordForm& f) {
               // Ctrl+A selects the list's old content, so the typed text replaces it. That leaves
               // the single point of 3 at 0 degrees as the edited H pattern for Ctrl+J to carry.
               QPlainTextEdit* list = f.plotHRPH->EditList();
               QTest::mouseClick(list->viewport(), Qt::LeftButton);
               QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
               QTest::keyClicks(list, QStringLiteral("0 3"));
               Shot(w, QStringLiteral("paste-2-source-0-3-typed"));
           })
        << int(Qt::Key_J) << nothing << QStringList{"a single point is no pattern"} << false
        << Check([=](const cBCStation& t) {
               unstamped(t);
               QCOMPARE(Patterns(t),
                        QStringLiteral("H [00;01;02;03;04;05;06;07;08;00;01;02;03;04;05;06;07;08;00;01;02;"
                                       "03;04;05;06;07;08;00;01;02;03;04;05;06;07;08], V none"));
           });

    // The H box shows a fill from the total: the target keeps its own H.
    QTest::newRow("3 Mixed picked over a total alone, H box focused") << Build([](cBCStation& s) {
        // The source stores only a total. Picking Mixed makes the form fill the H box, and the
        // focus lands there, yet nothing has been typed into it, so Ctrl+J must not carry the
        // figure.
        s.setERPH(UnsetValue);
        s.setTotalERP(10);
    }) << mixed(2, 2, 5) << Steps([pick](frmRecord& w, cRecordForm& f) {
        pick(f, Qt::Key_Down, 2, QStringLiteral("Mixed"));
        QCOMPARE(QApplication::focusWidget(), f.txtERPH);
        Shot(w, QStringLiteral("paste-3-source-Mixed-picked"));
    }) << int(Qt::Key_J) << nothing << QStringList{} << true << Check([](const cBCStation& t) {
        QCOMPARE(t.Polarisation(), int(bcpMixed));
        QCOMPARE(t.ERPH(), 2.0);
        QCOMPARE(t.ERPV(), 2.0);
        QCOMPARE(t.TotalERP(), 5.0);
    });

    // Heights 100, 109 and 118 m at 0, 90 and 180 degrees: the box emptied
    // shows the maximum again and carries no height.
    QTest::newRow("4 a height box emptied back to the maximum, then the latitude typed")
        << Build([](cBCStation& s) {
               s.setEffHgt(0, 100);
               s.setEffHgt(9, 109);
               s.setEffHgt(18, 118);
           })
        << plain << Steps([tab](frmRecord& w, cRecordForm& f) {
               tab(f, 1);
               // Box 13 is the bearing of 130 degrees, which has no height of its own. Emptied and
               // left, it shows 118, the largest of the three stored heights.
               QLineEdit* box = f.txtEffHgt[13];
               QTest::mouseClick(box, Qt::LeftButton);
               box->selectAll();
               QTest::keyClick(box, Qt::Key_Backspace);
               QTest::keyClick(box, Qt::Key_Tab);
               QCOMPARE(box->text(), QStringLiteral("118"));
               Shot(w, QStringLiteral("paste-4-source-130-emptied"));
               TypeInto(f.txtLatMin, QStringLiteral("31"));
           })
        << int(Qt::Key_J) << Steps([tab](frmRecord& w, cRecordForm& f) {
               tab(f, 1);
               Shot(w, QStringLiteral("paste-4-target-heights-after-paste"));
           })
        << QStringList{} << true << Check([](const cBCStation& t) {
               // Minutes 31 typed into a latitude of 51.5, which is 51 degrees 30 minutes, give 51
               // + 31/60. The latitude arrives, and the heights stay unset because the emptied box
               // counted as no height.
               QCOMPARE(t.Latitude(), 51.0 + 31.0 / 60);
               QVERIFY(!t.ContainsEffHgtArray());
               for (int i = 0; i < 36; ++i)
                   QCOMPARE(t.EffHgt(i), UnsetValue);
               QCOMPARE(t.EffHgtMax(), UnsetValue);
           });

    // Key 0 means no copy and no paste, so the first opening does nothing but cancel and the work
    // happens on the target. Up twice takes Mixed to Horizontal, 30 becomes the H power and the
    // total, and Vertical then moves that 30 into the V plane instead of the old 24.
    QTest::newRow("5 Horizontal, H 30, then Vertical, without a paste")
        << plain << mixed(24, 24, 27) << nothing << 0 << Steps([pick](frmRecord& w, cRecordForm& f) {
               pick(f, Qt::Key_Up, 2, QStringLiteral("Horizontal"));
               TypeInto(f.txtERPH, QStringLiteral("30"));
               pick(f, Qt::Key_Down, 1, QStringLiteral("Vertical"));
               QCOMPARE(f.txtERPV->text(), QStringLiteral("30.0"));
               Shot(w, QStringLiteral("paste-5-Vertical-after-H-30"));
           })
        << QStringList{} << true << Check([](const cBCStation& t) {
               QCOMPARE(t.Polarisation(), int(bcpVertical));
               QCOMPARE(t.ERPV(), 30.0);
               QCOMPARE(t.TotalERP(), 30.0);
           });

    // Heights 254 to 287 m from 0 to 90 degrees, 0 m beyond, and a stored
    // maximum above them all.
    const Build ridge = [](cBCStation& s) {
        // The ten heights rise from 254 to 287: at i = 1 the step 33/9 = 3.67 rounds to 4 and
        // gives 258. The stored maximum of 290 exceeds them, so a maximum worked out afresh from
        // the heights would show up as 287.
        for (int i = 0; i < 36; ++i)
            s.setEffHgt(i, i < 10 ? 254 + std::nearbyint(i * 33.0 / 9) : 0);
        s.setEffHgtMax(290);
    };
    const auto ridgeKept = [](const cBCStation& t) {
        for (int i = 0; i < 36; ++i)
            QCOMPARE(t.EffHgt(i), i < 10 ? 254 + std::nearbyint(i * 33.0 / 9) : 0.0);
        QCOMPARE(t.EffHgtMax(), 290.0);
    };
    QTest::newRow("6 heights under a higher stored maximum onto another record")
        << ridge << plain << nothing << int(Qt::Key_K) << Steps([tab](frmRecord& w, cRecordForm& f) {
               tab(f, 1);
               Shot(w, QStringLiteral("paste-6-target-heights-after-paste"));
           })
        << QStringList{} << true << Check(ridgeKept);
    // An empty Build as target tells the test to open the source again. Pasting a record's own
    // values changes nothing, so the stamp has to stay.
    QTest::newRow("6 heights under a higher stored maximum onto the same record")
        << ridge << Build() << nothing << int(Qt::Key_K) << nothing << QStringList{} << true
        << Check([=](const cBCStation& t) {
               ridgeKept(t);
               unstamped(t);
           });

    QTest::newRow("7 Ctrl+V in Remarks with the clipboard emptied")
        << plain << plain << nothing << 0 << Steps([](frmRecord& w, cRecordForm& f) {
               QTest::mouseClick(f.txtComments, Qt::LeftButton);
               QGuiApplication::clipboard()->clear();
               // An empty QMimeData offers no text format, so Ctrl+V has nothing to insert. The
               // clipboard takes ownership of the object.
               QGuiApplication::clipboard()->setMimeData(new QMimeData);
               Key(Qt::Key_V, Qt::ControlModifier);
               QCOMPARE(f.txtComments->toPlainText(), QString());
               Shot(w, QStringLiteral("paste-7-remarks-after-Ctrl-V"));
           })
        << QStringList{} << true << Check([=](const cBCStation& t) {
               QCOMPARE(t.Comments(), QString());
               unstamped(t);
           });

    // 23 countries, F pending beyond the 20 boxes.
    const QStringList codes{"D",   "G",   "I",   "E",   "POR", "SUI", "AUT", "BEL",
                            "HOL", "LUX", "DNK", "NOR", "ISL", "FIN", "POL", "CZE",
                            "SVK", "HNG", "ROU", "BUL", "GRC", "F",   "IRL"};
    // Turns entries such as F=R into records of country and status, split at the equals sign. F
    // stands 22nd in the list of codes above, so it has no box of its own in the form.
    const auto countries = [](const QStringList& list) {
        return Build([=](cBCStation& s) {
            for (const QString& entry : list) {
                auto country = std::make_shared<cCoordinatedCountry>();
                country->setCountry(entry.section(u'=', 0, 0));
                country->SetStatus(entry.section(u'=', 1));
                s.CoordinatedCountries().Add(country, country->Country());
            }
        });
    };
    QStringList pending;
    for (const QString& code : codes)
        pending << code + (code == QLatin1String("F") ? QStringLiteral("=P") : QStringLiteral("=A"));
    // The paste of every box replaces the target's list; F picked again
    // keeps the state the paste gave it.
    QTest::newRow("8 F rejected pasted, then picked again in box 1")
        << countries({"F=R", "D=A"}) << countries(pending) << nothing << int(Qt::Key_K)
        << Steps([tab](frmRecord& w, cRecordForm& f) {
               tab(f, 2);
               Shot(w, QStringLiteral("paste-8-target-countries-pasted"));
               QTest::mouseClick(f.txtCoordination[0], Qt::LeftButton);
               QCOMPARE(QApplication::focusWidget(), f.cmbCoordination);
               Key(Qt::Key_F);
               Key(Qt::Key_Tab);
               Shot(w, QStringLiteral("paste-8-target-F-picked-again"));
               // Update saves while the window stays open, and the OK that the test clicks
               // afterwards must not disturb the result.
               QTest::mouseClick(f.cmdSave, Qt::LeftButton);
               Shot(w, QStringLiteral("paste-8-target-after-Update"));
           })
        << QStringList{} << true << Check([](const cBCStation& t) {
               QCOMPARE(Countries(t), (QStringList{"F=R", "D=A"}));
           });
}

// As a user would: Enter on the source's row, a few keys and clicks, the
// copy key, Cancel; Enter on the target's row, Ctrl+L, a few keys and
// clicks, OK. The saved target holds what the source held or the user
// gave, and keeps the rest; what OK cannot write is refused and said.
void TestEditorUse::pasteFaultsThroughTheWindow() {
    QFETCH(Build, source);
    QFETCH(Build, target);
    QFETCH(Steps, before);
    QFETCH(int, copyKey);
    QFETCH(Steps, after);
    QFETCH(QStringList, shown);
    QFETCH(bool, closes);
    QFETCH(Check, check);
    QTemporaryDir dir;
    // An empty target function asks for a file with a single record, which is then opened twice,
    // first as source and then as target. It also keeps the empty function out of
    // WriteRecordsFile, which would call it.
    const bool itself = !target;
    const QString file =
        WriteRecordsFile(dir.path(), itself ? QList<Build>{source} : QList<Build>{source, target});
    ScriptedUserInterface ui;
    WindowFixture window({file});
    window->show();
    const QString tag =
        QStringLiteral("paste-") +
        QString::fromLatin1(QTest::currentDataTag())
            .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    int opening = 0;
    bool closed = false;
    frmRecord::SetDisplayRunner([&](frmRecord& w) {
        w.show();
        QApplication::setActiveWindow(&w);
        cRecordForm& f = w.Form();
        if (++opening == 1) {
            Shot(w, tag + QStringLiteral("-1-source"));
            before(w, f);
            if (copyKey) {
                Key(copyKey, Qt::ControlModifier);
                QVERIFY(!w.CopiedFields().isEmpty());
            }
            // Cancel drops what the steps typed into the source, so the copied fields are the one
            // way the edits can reach the target.
            QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
            return;
        }
        Shot(w, tag + QStringLiteral("-2-target"));
        if (copyKey) {
            Key(Qt::Key_L, Qt::ControlModifier);
            Shot(w, tag + QStringLiteral("-3-target-pasted"));
        }
        after(w, f);
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        closed = !w.isVisible();
        if (!closed) {
            Shot(w, tag + QStringLiteral("-4-target-refused"));
            QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
        }
    });
    OpenRow(*window, 0);
    OpenRow(*window, itself ? 0 : 1);
    frmRecord::SetDisplayRunner(nullptr);
    QCOMPARE(opening, 2);
    QVERIFY2(ui.Messages.size() == shown.size(), qPrintable(ui.Messages.join(QStringLiteral("\n--\n"))));
    for (int i = 0; i < shown.size(); ++i)
        QVERIFY2(ui.Messages[i].contains(shown[i]), qPrintable(ui.Messages[i]));
    QCOMPARE(closed, closes);
    const auto read = SavedAndReadBack(dir.filePath(QStringLiteral("saved.cvr")));
    check(Record(*read, itself ? 0 : 1));
}

void TestEditorUse::patternEditSurvivesThePolarisationsPassed_data() {
    QTest::addColumn<bool>("emptied"); // the H list emptied, else a whole new pattern pasted into it
    QTest::newRow("new H pattern pasted") << false;
    QTest::newRow("H list emptied") << true;
}

// As a user would: a mixed record holding stored H and V patterns; a new H
// pattern pasted into the H edit list (or the list emptied), then a click on
// the polarisation box and Up, Up: the picker passes Vertical on the way to
// Horizontal; Tab, OK. The saved record is horizontal with the user's H
// pattern and without the V plane's.
void TestEditorUse::patternEditSurvivesThePolarisationsPassed() {
    QFETCH(bool, emptied);
    QTemporaryDir dir;
    const QString file = WriteRecordsFile(dir.path(), {[](cBCStation& s) {
                                              s.setPolarisation(bcpMixed);
                                              s.setERPH(2);
                                              s.setERPV(2);
                                              s.setTotalERP(5);
                                              for (int i = 0; i < 36; ++i) {
                                                  // The two patterns follow different formulas, (i *
                                                  // 3) % 11 and (i * 5) % 13, so a mix-up of the
                                                  // planes would show.
                                                  s.setHRPH(i, (i * 3) % 11);
                                                  s.setHRPV(i, (i * 5) % 13);
                                              }
                                          }});
    ScriptedUserInterface ui;
    WindowFixture window({file});
    window->show();
    const QString tag =
        QStringLiteral("5-") + (emptied ? QStringLiteral("emptied") : QStringLiteral("pasted"));
    QStringList seen;
    frmRecord::SetDisplayRunner([&](frmRecord& w) {
        w.show();
        QApplication::setActiveWindow(&w);
        cRecordForm& f = w.Form();
        QPlainTextEdit* list = f.plotHRPH->EditList();
        // Mouse events of a QPlainTextEdit go to its viewport, while keys go to the widget itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton);
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        if (emptied) {
            QTest::keyClick(list, Qt::Key_Delete);
        } else {
            QGuiApplication::clipboard()->setText(PatternLines(7, 9));
            QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
        }
        Shot(w, tag + QStringLiteral("-1-H-list-edited"));
        QTest::mouseClick(f.txtPolarisation, Qt::LeftButton);
        seen << QApplication::focusWidget()->objectName();
        Key(Qt::Key_Up);
        // The first Up has reached Vertical, a polarisation without an H plane. The edited H list
        // has to survive this passing choice, because the user goes on to Horizontal.
        seen << f.cmbPolarisation->currentText();
        Shot(w, tag + QStringLiteral("-2-passing-Vertical"));
        Key(Qt::Key_Up);
        seen << f.cmbPolarisation->currentText();
        Key(Qt::Key_Tab);
        seen << f.txtPolarisation->text() << QString::number(f.plotHRPH->NumberElements());
        Shot(w, tag + QStringLiteral("-3-Horizontal-chosen"));
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        seen << QString::number(w.isVisible());
        if (w.isVisible()) QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    });
    OpenRow(*window, 0);
    frmRecord::SetDisplayRunner(nullptr);
    QCOMPARE(seen, (QStringList{"cmbPolarisation", "Vertical", "Horizontal", "Horizontal",
                                emptied ? "0" : "36", "0"}));
    QVERIFY2(ui.Messages.isEmpty(), qPrintable(ui.Messages.join(u'\n')));
    const auto read = SavedAndReadBack(dir.filePath(QStringLiteral("saved.cvr")));
    const cBCStation& saved = Record(*read, 0);
    QCOMPARE(saved.Polarisation(), int(bcpHorizontal));
    // The record's total goes whole into the one plane kept.
    QCOMPARE(saved.ERPH(), 5.0);
    QCOMPARE(saved.TotalERP(), 5.0);
    QString pasted;
    // Rebuilds the expected text from the formula PatternLines used, two digits per loss:
    // 00;07;05;03;01 and so on.
    for (int i = 0; i < 36; ++i)
        pasted += (i ? QStringLiteral(";") : QString()) +
                  QStringLiteral("%1").arg((i * 7) % 9, 2, 10, QLatin1Char('0'));
    QCOMPARE(Patterns(saved),
             QStringLiteral("H %1, V none")
                 .arg(emptied ? QStringLiteral("none") : QStringLiteral("[%1]").arg(pasted)));
}

using CheckAll = std::function<void(const cBCStations&)>;

void TestEditorUse::batchFormSaysWhatItLeavesOut_data() {
    QTest::addColumn<QList<Build>>("records"); // every row highlighted
    QTest::addColumn<Steps>("steps");          // on the batch form, before OK
    QTest::addColumn<bool>("refused");         // OK keeps the form open; Cancel then
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("status");
    QTest::addColumn<CheckAll>("check"); // the records as the saved file holds them
    const Build plain = [](cBCStation&) {};
    // Compared as a whole with the message shown, so a change of its wording in the form has to be
    // repeated here.
    const QString lonePoint = QStringLiteral(
        "These fields cannot be written to the records:\n\nH pattern: a single point is no pattern. Enter a "
        "loss at every 10° from 0° to 350°, or empty the list to leave the records' patterns as they are.");
    const CheckAll unchanged = [](const cBCStations& read) {
        for (int i = 0; i < read.Count(); ++i) {
            QCOMPARE(Patterns(Record(read, i)), QStringLiteral("H none, V none"));
            QCOMPARE(Record(read, i).LastModifiedBy(), QStringLiteral("HOST\\before"));
        }
    };
    // Returns the steps for one row. With pastedFirst a whole pattern goes in, is confirmed at 36
    // points and selected, so the typed text replaces it; otherwise the text goes into the list as
    // the form opens it.
    const auto typeIntoList = [](const QString& text, bool pastedFirst) {
        return Steps([=](frmRecord& w, cRecordForm& f) {
            QPlainTextEdit* list = f.plotHRPH->EditList();
            QTest::mouseClick(list->viewport(), Qt::LeftButton);
            if (pastedFirst) {
                QGuiApplication::clipboard()->setText(PatternLines(7, 9));
                QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
                QCOMPARE(f.plotHRPH->NumberElements(), 36);
                QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
            }
            QTest::keyClicks(list, text);
            Shot(w, QStringLiteral("6-batch-list-") + QString(text).replace(u' ', u'-'));
        });
    };
    // Three records without a pattern.
    QTest::newRow("whole H pattern pasted, then replaced by 0 3")
        << QList<Build>{plain, plain, plain} << typeIntoList(QStringLiteral("0 3"), true) << true
        << QStringList{lonePoint} << "before" << unchanged;
    QTest::newRow("90 10 alone") << QList<Build>{plain, plain, plain}
                                 << typeIntoList(QStringLiteral("90 10"), false) << true
                                 << QStringList{lonePoint} << "before" << unchanged;
    QTest::newRow("90 10 alone, with an auxiliary text typed")
        << QList<Build>{plain, plain, plain} << Steps([typeIntoList](frmRecord& w, cRecordForm& f) {
               TypeInto(f.txtAuxiliary, QStringLiteral("NEW"));
               // typeIntoList returns a function, which is called here at once after the auxiliary
               // text has been typed. The refusal covers the whole form: the check finds no
               // auxiliary text in the records either.
               typeIntoList(QStringLiteral("90 10"), false)(w, f);
           })
        << true << QStringList{lonePoint} << "before" << CheckAll([unchanged](const cBCStations& read) {
               unchanged(read);
               for (int i = 0; i < read.Count(); ++i)
                   QCOMPARE(Record(read, i).AuxiliaryString(), QString());
           });
    const Steps vertical6 = [](frmRecord& w, cRecordForm& f) {
        TypeInto(f.txtERPV, QStringLiteral("6"));
        Shot(w, QStringLiteral("7-batch-V-ERP-6"));
    };
    const Build verticalRecord = [](cBCStation& s) {
        s.setPolarisation(bcpVertical);
        s.setERPH(UnsetValue);
        s.setERPV(3);
        s.setTotalERP(3);
    };
    // Builds the notice with its counts, the records passed over first and those highlighted
    // second, so leftOut(1, 2) speaks of 1 of the 2.
    const auto leftOut = [](int records, int of) {
        return QStringLiteral("The V ERP goes only to records whose polarisation keeps the V plane, as the "
                              "record editor shows it there alone: %1 of the %2 highlighted records are "
                              "horizontal and keep their own.")
            .arg(records)
            .arg(of);
    };
    // Both records are horizontal, so nothing is written and the status text stays at before. The
    // form still closes, as this is a notice and not a refusal.
    QTest::newRow("V ERP 6 over two horizontal records")
        << QList<Build>{plain, plain} << vertical6 << false << QStringList{leftOut(2, 2)} << "before"
        << CheckAll([](const cBCStations& read) {
               for (int i = 0; i < 2; ++i) {
                   QCOMPARE(Record(read, i).ERPV(), UnsetValue);
                   QCOMPARE(Record(read, i).TotalERP(), 3.0);
                   QCOMPARE(Record(read, i).LastModifiedBy(), QStringLiteral("HOST\\before"));
               }
           });
    QTest::newRow("V ERP 6 over a vertical and a horizontal record")
        << QList<Build>{verticalRecord, plain} << vertical6 << false << QStringList{leftOut(1, 2)}
        << "Updated 1 record(s)" << CheckAll([](const cBCStations& read) {
               // One plane: the total is that plane's power.
               QCOMPARE(Record(read, 0).ERPV(), 6.0);
               QCOMPARE(Record(read, 0).TotalERP(), 6.0);
               QVERIFY(Record(read, 0).LastModifiedBy() != QStringLiteral("HOST\\before"));
               QCOMPARE(Record(read, 1).ERPV(), UnsetValue);
               QCOMPARE(Record(read, 1).ERPH(), 3.0);
               QCOMPARE(Record(read, 1).LastModifiedBy(), QStringLiteral("HOST\\before"));
           });
}

// As a user would: every row of the list highlighted, Ctrl+B, the batch form
// filled, OK. A value the form cannot write, or writes to some records
// only, is said, with the count and why.
void TestEditorUse::batchFormSaysWhatItLeavesOut() {
    QFETCH(QList<Build>, records);
    QFETCH(Steps, steps);
    QFETCH(bool, refused);
    QFETCH(QStringList, messages);
    QFETCH(QString, status);
    QFETCH(CheckAll, check);
    QTemporaryDir dir;
    const QString file = WriteRecordsFile(dir.path(), records);
    ScriptedUserInterface ui;
    WindowFixture window({file});
    window->show();
    QTableView* list = window->lvAssignments();
    list->selectAll();
    // A marker: if the batch writes nothing, this text must still be in the panel afterwards.
    window->SetStatusText(QStringLiteral("before"));
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
    int openings = 0;
    bool stayedOpen = false;
    frmRecord::SetDisplayRunner([&](frmRecord& w) {
        ++openings;
        w.show();
        QApplication::setActiveWindow(&w);
        cRecordForm& f = w.Form();
        steps(w, f);
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        stayedOpen = w.isVisible();
        if (stayedOpen) {
            Shot(w, tag + QStringLiteral("-refused"));
            QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
        }
    });
    QTest::keyClick(list, Qt::Key_B, Qt::ControlModifier);
    frmRecord::SetDisplayRunner(nullptr);
    Shot(*window, tag + QStringLiteral("-main-window-after"));
    // One form serves the whole selection, so the runner is entered once, however many rows are
    // highlighted.
    QCOMPARE(openings, 1);
    QCOMPARE(stayedOpen, refused);
    QCOMPARE(ui.Messages, messages);
    QCOMPARE(window->PanelText(1), status);
    // The temporary collection lives until the end of this statement, which is long enough for the
    // check.
    check(*SavedAndReadBack(dir.filePath(QStringLiteral("saved.cvr"))));
}

void TestEditorUse::typedCodeIsTheCodeSaved_data() {
    QTest::addColumn<bool>("administration"); // else the first coordination box
    QTest::addColumn<QString>("start");       // the record's code
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("saved");
    // The letters include the code the record already holds, G or F, so typing the present code
    // again is covered too.
    for (const char* letter : {"F", "D", "G", "S"}) {
        // S names no country of the table: taken as typed.
        QTest::addRow("Administration G, %s typed", letter) << true << "G" << letter << letter;
        QTest::addRow("coordination F - France, %s typed", letter) << false << "F" << letter << letter;
    }
}

// As a user would: click the Administration box or the first coordination
// box, type one letter, Tab, OK. The saved record holds the code typed.
void TestEditorUse::typedCodeIsTheCodeSaved() {
    QFETCH(bool, administration);
    QFETCH(QString, start);
    QFETCH(QString, letter);
    QFETCH(QString, saved);
    QTemporaryDir dir;
    // Captures by reference, which works because WriteRecordsFile calls the builder before it
    // returns. The country is stored under its own code as key.
    const QString file = WriteRecordsFile(dir.path(), {[&](cBCStation& s) {
                                              if (administration) {
                                                  s.setAdministration(start);
                                                  return;
                                              }
                                              auto country = std::make_shared<cCoordinatedCountry>();
                                              country->setCountry(start);
                                              s.CoordinatedCountries().Add(country, start);
                                          }});
    ScriptedUserInterface ui;
    WindowFixture window({file});
    window->show();
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
    QStringList seen;
    frmRecord::SetDisplayRunner([&](frmRecord& w) {
        w.show();
        QApplication::setActiveWindow(&w);
        cRecordForm& f = w.Form();
        QLineEdit* box = administration ? f.txtAdminCountry[0] : f.txtCoordination[0];
        if (!administration)
            QTest::mouseClick(f.TabStrip, Qt::LeftButton, {}, f.TabStrip->tabRect(2).center());
        seen << box->text();
        QTest::mouseClick(box, Qt::LeftButton);
        seen << QApplication::focusWidget()->objectName();
        // The click has moved the focus from the box to its picker, so the letter goes there; the
        // box shows the choice once Tab leaves the picker.
        QTest::keyClick(QApplication::focusWidget(), letter.front().toLatin1());
        Shot(w, QStringLiteral("8-") + tag);
        Key(Qt::Key_Tab);
        seen << box->text();
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        seen << QString::number(w.isVisible());
        if (w.isVisible()) QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    });
    OpenRow(*window, 0);
    frmRecord::SetDisplayRunner(nullptr);
    // value returns an empty string for a missing index, so a runner that stopped early fails the
    // comparison instead of reading past the end. Entry 1 is the focused picker and entry 3 the
    // closed window.
    QCOMPARE(seen.value(1),
             administration ? QStringLiteral("cmbAdminCountry") : QStringLiteral("cmbCoordination"));
    QCOMPARE(seen.value(3), QStringLiteral("0"));
    QVERIFY2(ui.Messages.isEmpty(), qPrintable(ui.Messages.join(u'\n')));
    const auto read = SavedAndReadBack(dir.filePath(QStringLiteral("saved.cvr")));
    const cBCStation& record = Record(*read, 0);
    if (administration) {
        QCOMPARE(record.Administration(), saved);
    } else {
        QStringList countries;
        for (const cCoordinatedCountry& country : record.CoordinatedCountries())
            countries << country.Country().trimmed();
        // The list must hold the typed code alone: the new country replaces the former one and is
        // not added beside it.
        QCOMPARE(countries, QStringList{saved});
    }
}

QTEST_MAIN(TestEditorUse)
#include "tst_editoruse.moc"
