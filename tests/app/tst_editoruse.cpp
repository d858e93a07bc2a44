#include "app/AssignmentListModel.h"
#include "app/frmMain.h"
#include "editor/cRecordForm.h"
#include "editor/frmRecord.h"
#include "editor/mRecordNavigation.h"
#include "model/IAssignmentList.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/cDuplicateItem.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"

#include "ScriptedUserInterface.h"
#include "TestSupport.h"
#include "WindowFixture.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A station file of four FM records; 1, 2 and 3 form a duplicate group whose
// member 2 differs in site name and frequency.
// A valid horizontal FM record.
std::shared_ptr<cBCStation> FmRecord(const QString& site, double frequency) {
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

QString WriteGroupFile(const QString& folder) {
    cBCStations stations;
    for (int i = 0; i < 4; ++i) {
        auto s =
            FmRecord(i == 2 ? QStringLiteral("Hilltop B") : QStringLiteral("Hilltop"), i == 2 ? 99.1 : 98.5);
        s->setCountry(QStringLiteral("G"));
        stations.Add(s, QStringLiteral("ID:%1").arg(i));
    }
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

QByteArray SavedList(const QString& path) {
    g_BCStations->SaveStations(path);
    return TestSupport::ReadBytes(path);
}

// Screenshots for a person to look at, when CORVADINE_SHOTS names a folder.
void Shot(QWidget& w, const QString& name) {
    const QString folder = qEnvironmentVariable("CORVADINE_SHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    w.grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

} // namespace

class TestEditorUse : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
    }
    void duplicateGroupThenCancelledChannel();
    void passingThroughKeepsTheFileAndEnterFinishesTheBox();
    void saveOnAMoveInAListSortedByFrequency_data();
    void saveOnAMoveInAListSortedByFrequency();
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
    frmRecord::SetDisplayRunner([&](frmRecord& w) {
        w.show();
        QApplication::setActiveWindow(&w);
        cRecordForm& f = w.Form();
        seen << w.Station()->Key();
        Shot(w, QStringLiteral("2-editor-on-member"));
        QTest::mouseClick(f.cmdNext[1], Qt::LeftButton);
        seen << w.Station()->Key() << f.txtNumDuplicates->text();
        const QColor yellow(255, 255, 0);
        seen << QString::number(f.txtSiteName->palette().color(QPalette::Base) == yellow)
             << QString::number(f.txtFrequency->palette().color(QPalette::Base) == yellow)
             << QString::number(f.txtAntennaHeight->palette().color(QPalette::Base) == yellow);
        Shot(w, QStringLiteral("3-next-duplicate-highlighted"));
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

    QCOMPARE(seen, (QStringList{"ID:1", "ID:2", "2 of 3", "1", "1", "0", "626", "40", "8000"}));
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
        if (opening == 1) {
            for (int page = 0; page < 3; ++page) {
                QTest::mouseClick(f.TabStrip, Qt::LeftButton, {}, f.TabStrip->tabRect(page).center());
                f.txtSiteName->setFocus(Qt::TabFocusReason);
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
            QTest::keyClick(f.txtERPH, Qt::Key_Return);
        } else {
            QTest::mouseClick(f.txtComments, Qt::LeftButton);
            QTest::keyClicks(f.txtComments, QStringLiteral("important"));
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
    QCOMPARE(SavedList(dir.filePath(QStringLiteral("after-tabbing.cvr"))), before);
    openRow(1);
    const cBCStation& edited = g_BCStations->Item(QStringLiteral("ID:1"));
    QCOMPARE(edited.ERPH(), 10.0);
    QCOMPARE(edited.TotalERP(), 10.0);
    QVERIFY(edited.Validate(true));
    openRow(2);
    frmRecord::SetDisplayRunner(nullptr);
    QCOMPARE(seen, (QStringList{"0", "0", "ID:0", "", "0"}));
    QCOMPARE(ui.Messages, QStringList{QString::fromLatin1(mRecordNavigation::SaveChangesQuestion)});
    QCOMPARE(g_BCStations->Item(QStringLiteral("ID:2")).Comments(), QString());
    QCOMPARE(g_BCStations->Item(QStringLiteral("ID:2")).LastModifiedBy(), QStringLiteral("HOST\\before"));
}

void TestEditorUse::saveOnAMoveInAListSortedByFrequency_data() {
    QTest::addColumn<QString>("move");
    QTest::addColumn<QStringList>("shown"); // after the move that saves, then after Next Record
    // ID:1 88, ID:2 90, ID:3 92, ID:4 94 MHz; ID:2 moves to 93: 1, 3, 2, 4.
    QTest::newRow("Next Record") << "next" << QStringList{"ID:4", "ID:1"};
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
        ui.Answers << IUserInterface::Answer::Yes;
        if (move == QLatin1String("next")) {
            QTest::mouseClick(f.cmdNext[0], Qt::LeftButton);
        } else if (move == QLatin1String("previous")) {
            QTest::mouseClick(f.cmdPrevious[0], Qt::LeftButton);
        } else {
            ui.Inputs << QStringLiteral("3");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
        }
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
            expected->setFrequency(93);
            expected->setLastModifiedBy(now.LastModifiedBy());
            expected->setLastModifiedDate(now.LastModifiedDate());
        }
        QCOMPARE(now.StationToString(false), expected->StationToString(false));
    }
}

QTEST_MAIN(TestEditorUse)
#include "tst_editoruse.moc"
