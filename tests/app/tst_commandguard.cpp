/*
 * Drives the main window's menu items and key commands over six records whose keys partly carry no
 * number, and checks what the window and the records look like afterwards. Each window test builds
 * a scripted or failing user interface first, then the window, then fills the global station
 * collection through AddOddKeyRecords, highlights a row and triggers a command. The helpers read
 * that same global collection by key, so a test takes fingerprints of records before the command
 * and compares them after it. One group makes the command throw and expects one readable message;
 * the others expect no error text, sound references and correctly named records.
 */
#include "ScriptedUserInterface.h"
#include "TestSupport.h"
#include "WindowFixture.h"

#include "app/AssignmentListModel.h"
#include "app/IFileDialogs.h"
#include "app/frmMain.h"
#include "app/mMenus.h"
#include "model/cBCStations.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"
#include "platform/AppError.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <stdexcept>

namespace {

// Message boxes that fail, as a broken lower layer would.
class FailingUserInterface : public ScriptedUserInterface {
public:
    // The error text has to stay equal to the end of the Ctrl+R row in failureInsideCommand_data,
    // which expects it after the command's own name.
    Answer MessageBox(const QString&, Buttons, Icon, const QString&) override {
        throw AppError(5, QStringLiteral("Invalid procedure call or argument"));
    }
};

// File dialogs that fail with a plain std::exception.
class FailingFileDialogs : public IFileDialogs {
public:
    // The object registers itself for its own lifetime and clears the registration when it goes.
    // Declare it before the window: locals are destroyed in reverse order, so the window is gone
    // before the dialogs are unregistered.
    FailingFileDialogs() { SetFileDialogs(this); }
    ~FailingFileDialogs() override { SetFileDialogs(nullptr); }
    std::optional<QString> OpenFileDialog(const QString&, const QString&, const QString&,
                                          const QString&) override {
        // Not an AppError, so the guard has to cope with a general standard exception as well. Its
        // text ends the expected "File > Save: no dialog".
        throw std::runtime_error("no dialog");
    }
    std::optional<QString> SaveFileDialog(const QString&, const QString&, const QString&,
                                          const QString&) override {
        throw std::runtime_error("no dialog");
    }
};

// One record on 98.1 MHz near 51N 0E.
std::shared_ptr<cBCStation> Record(const QString& site, int source, bool plan, double offset) {
    auto station = std::make_shared<cBCStation>();
    station->setSiteName(site);
    station->setLatitude(51);
    station->setLongitude(0.0001 * offset);
    station->setFrequency(98.1);
    station->setSource(source);
    station->setAssignmentStatus(plan ? basRecorded : basOnAir);
    return station;
}

// The keys of the odd-key list: two without a number, a padded number, the
// record 0 and two ordinary ones. "ID:0" and "ID:x" are recorded plan
// records; "AB" and "ID:x" are unchecked and marked for deletion; "ID:1"
// refers to ID:0 by its duplicate list and its plan master.
const QStringList kKeys{QStringLiteral("AB"),   QStringLiteral("ID:x"), QStringLiteral("ID:007"),
                        QStringLiteral("ID:0"), QStringLiteral("ID:1"), QStringLiteral("ID:2")};

// Adds the records in the order of kKeys and uses the position in that list as the site offset, so
// ID:1 (position 4) and ID:2 (position 5) are direct neighbours.
void AddOddKeyRecords() {
    for (int i = 0; i < kKeys.size(); ++i) {
        const QString& key = kKeys[i];
        const bool plan = key == u"ID:0" || key == u"ID:x";
        auto station = Record(QStringLiteral("Site ") + key, plan ? sdsBRIFIC : sdsTechRegLicensed, plan, i);
        const bool odd = key == u"AB" || key == u"ID:x";
        station->setSelected(!odd);
        station->setDelete(odd);
        // ID:0 and ID:1 name each other by number, so removing or renumbering either one without
        // updating the other leaves a reference that DanglingReference reports.
        if (key == u"ID:0") station->DuplicateReferences().AddID(1);
        if (key == u"ID:1") {
            station->DuplicateReferences().AddID(0);
            station->setFrequencyPlanMasterRecord(QStringLiteral("0"));
            station->setFrequencyPlanMasterCompatibility(QStringLiteral("Compatible"));
        }
        g_BCStations->Add(std::move(station), key);
    }
    // The highest number in use is 7, from the padded key ID:007, so the next free one is 8. A
    // lower value could hand a new record a number that is already taken.
    g_NextIndex = 8;
}

// What a command aimed elsewhere must leave of a record.
QString Fingerprint(const QString& key) {
    // A deleted record yields a fixed word instead of a lookup with a missing key. It differs from
    // a real fingerprint, so a comparison with the earlier state fails as it should.
    if (!g_BCStations->InCollection(key)) return QStringLiteral("gone");
    const cBCStation& station = g_BCStations->Item(key);
    return cBCStations::StationToString(station, false) + u'|' +
           station.DuplicateReferences().ListToString(-1) + u'|' + station.FrequencyPlanMasterRecord();
}

// Every duplicate reference and plan master names a record that exists.
QString DanglingReference() {
    // Works in two passes, because a record may refer to one that comes later in the collection.
    // The first pass gathers the numbers in use, for the untouched list 7, 0, 1 and 2; AB and ID:x
    // yield no number and are left out.
    QSet<qint32> numbers;
    for (const cBCStation& station : *g_BCStations)
        if (const auto number = KeyIndexNumber(station.Key())) numbers.insert(*number);
    for (const cBCStation& station : *g_BCStations) {
        const cDuplicateItem& references = station.DuplicateReferences();
        for (int i = 0; i < references.Count(); ++i)
            if (!numbers.contains(references.GetItem(i).toInt()))
                return station.Key() + QStringLiteral(" refers to ") + references.GetItem(i).toString();
        QString master = station.FrequencyPlanMasterRecord();
        // A plan master may carry a leading minus sign, which is not part of the record number:
        // "-1" is looked up as 1. An empty master refers to nothing and is accepted.
        if (master.startsWith(u'-')) master.remove(0, 1);
        if (!master.isEmpty() && !numbers.contains(master.toInt()))
            return station.Key() + QStringLiteral(" has the plan master ") + master;
    }
    // An empty result means that no reference dangles. Otherwise the text names the first
    // offending record, which the failed comparison then prints.
    return QString();
}

// Lists the keys in row order, so comparing two results detects a changed order as well as added
// or lost rows.
QStringList RowKeys(const frmMain& window) {
    QStringList keys;
    for (int row = 0; row < window.ListModel()->rowCount(); ++row)
        keys << window.ListModel()->KeyAt(row);
    return keys;
}

void Highlight(frmMain& window, const QString& key) {
    const int row = window.ListModel()->RowOfKey(key);
    QVERIFY(row >= 0);
    // Replaces the earlier selection by this one whole row and makes it current too, so a command
    // sees the same row whether it asks for the current or the selected one.
    // ctrlWAfterRowMenuForTwoRows relies on this after selecting the entire list.
    window.lvAssignments()->selectionModel()->setCurrentIndex(
        window.ListModel()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The top menu of a menu-table entry ("mnuTools", "mnuPopupRow", ...).
QString TopMenu(const mMenus::Entry& entry) {
    // Maps each menu and popup to its parent, then climbs from the entry until a menu has no
    // parent. A name that is absent from the map gives an empty string too, so the climb also ends
    // there.
    QHash<QString, QString> parents;
    for (const mMenus::Entry& e : mMenus::MenuTable())
        if (e.Type == mMenus::Kind::Menu || e.Type == mMenus::Kind::Popup)
            parents.insert(mMenus::EntryKey(QLatin1String(e.Name), e.Index), QLatin1String(e.Parent));
    QString menu = QLatin1String(entry.Parent);
    while (!parents.value(menu).isEmpty())
        menu = parents.value(menu);
    return menu;
}

} // namespace

// The one guard around the main window's commands, and every list command
// over a list whose keys carry no number, or a padded one.
class TestCommandGuard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
    }

    // The two rows cross both ways into a command, menu and key, with both kinds of exception.
    // Each expected message is the command's name, a colon and the exception's text.
    void failureInsideCommand_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");
        QTest::newRow("menu item, std::exception") << "save"
                                                   << "File > Save: no dialog";
        QTest::newRow("key command, AppError") << "ctrl+r"
                                               << "Key Ctrl+R: Invalid procedure call or argument";
    }
    void failureInsideCommand() {
        QFETCH(QString, how);
        QFETCH(QString, message);
        FailingUserInterface ui;
        FailingFileDialogs dialogs;
        WindowFixture window;
        AddOddKeyRecords();
        window->MenuItem(QStringLiteral("mnuExtendedErrors"))->setChecked(false);
        // Start away from tab 0, so that the later check proves the failure itself brought the
        // error tab to the front.
        window->tabLog()->setCurrentIndex(1);
        window->SetListSorted(true);
        Highlight(*window, QStringLiteral("ID:0"));
        const QStringList before = RowKeys(*window);
        const QString record = Fingerprint(QStringLiteral("ID:0"));

        if (how == u"save") {
            // No file name is set yet, so saving has to ask for one and runs into the throwing
            // dialog.
            window->MenuItem(QStringLiteral("mnuSave"))->trigger();
        } else {
            QTest::keyClick(window->lvAssignments(), Qt::Key_R, Qt::ControlModifier);
        }

        QCOMPARE(window->PanelText(1), message);
        // Compares the end of the error text, so lines written ahead of the message do not matter.
        QVERIFY(window->rtxError()->toPlainText().endsWith(message));
        QCOMPARE(window->tabLog()->currentIndex(), 0);
        // No override cursor may be left on the stack; one that stayed after the exception would
        // keep showing over the whole application.
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(window->ListModel()->Sorted());
        QCOMPARE(RowKeys(*window), before);
        QCOMPARE(g_BCStations->Count(), kKeys.size());
        QCOMPARE(Fingerprint(QStringLiteral("ID:0")), record);
        QVERIFY(window->CorvadineFile().isEmpty());
    }

    // Every command of the Tools, Macros and Report menus and of the row
    // menu, with an odd key highlighted: each works or reports an error,
    // leaves no reference to a record that is not there, and a command not
    // aimed at the records ID:0 and ID:1 leaves them as they were.
    void everyCommandOverOddKeys_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("highlighted");
        // True when the command must leave ID:0 and ID:1 untouched, which is the case for names
        // outside the set below.
        QTest::addColumn<bool>("keepsOthers");
        // Commands that change every record by design.
        static const QSet<QString> wholeList{"mnuHideRecords",
                                             "mnuRevealRecords",
                                             "mnuReindex",
                                             "mnuUpdateChannelCentre",
                                             "mnuUpdateAnalogue",
                                             "mnuUpdateITUheights",
                                             "mnuMarkDuplicatesForDelete",
                                             "mnuCopyDuplicateReferencesToAuxiliary",
                                             "mnuUpdateListSBS",
                                             "mnuShowDuplicates",
                                             "mnuComputeBRIFICreferences",
                                             "mnuNeighbourAuxiliary",
                                             "mnuFilterListBRIFIC",
                                             "mnuFilterListSBS"};
        const QSet<QString> tops{"mnuTools", "mnuMacros", "mnuReport", "mnuPopupRow"};
        for (const mMenus::Entry& entry : mMenus::MenuTable()) {
            // Takes the items at whatever depth they sit under one of the four top menus, so a new
            // item in the menu table is tested without a change here.
            if (entry.Type != mMenus::Kind::Item || !tops.contains(TopMenu(entry))) continue;
            const QString name = QLatin1String(entry.Name);
            // The assessment window is a dialog of its own, not a list command.
            if (name == u"mnuLEGBAC") continue;
            // Each item gives two rows, one for a key with no ID prefix and one with the prefix
            // but no number. The index is part of the row name because items can share a name.
            for (const char* key : {"AB", "ID:x"})
                QTest::addRow("%s(%d) on %s", entry.Name, entry.Index, key)
                    << name << entry.Index << QString::fromLatin1(key) << !wholeList.contains(name);
        }
        // This name stands for the window's own shortcut action. The test resolves it through
        // ComputeDistancesKey instead of looking it up as a menu item.
        QTest::addRow("Ctrl+W on AB") << "mnuComputeDistancesKey" << -1 << "AB" << true;
    }
    void everyCommandOverOddKeys() {
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(QString, highlighted);
        QFETCH(bool, keepsOthers);
        ScriptedUserInterface ui;
        WindowFixture window;
        AddOddKeyRecords();
        window->SetListSorted(true);
        Highlight(*window, highlighted);
        const QString record0 = Fingerprint(QStringLiteral("ID:0"));
        const QString record1 = Fingerprint(QStringLiteral("ID:1"));

        QAction* item =
            name == u"mnuComputeDistancesKey" ? window->ComputeDistancesKey() : window->MenuItem(name, index);
        QVERIFY(item);
        // Triggering a disabled action does nothing, so without the skip such a row would pass
        // without having run a command.
        if (!item->isEnabled()) QSKIP("the item cannot be reached (hidden or without a command)");
        item->trigger();

        // It worked: no failure shows, the status tells what was done.
        QCOMPARE(window->rtxError()->toPlainText(), QString());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(window->ListModel()->Sorted());
        QCOMPARE(DanglingReference(), QString());
        // Commands that change the whole list are exempt from this comparison but not from the
        // reference check above.
        if (keepsOthers) {
            QCOMPARE(Fingerprint(QStringLiteral("ID:0")), record0);
            QCOMPARE(Fingerprint(QStringLiteral("ID:1")), record1);
        }
    }

    // The reports name a record without a number by its key.
    void reportsNameOddKeys_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("highlighted");
        QTest::addColumn<QString>("expected");
        QTest::newRow("band scan") << "mnuBandScanReport"
                                   << "AB"
                                   << "Band scan to find new frequencies for AB - Site AB";
        // The padded key is named by its number, 7, while the site name keeps the text ID:007 it
        // was created with.
        QTest::newRow("band scan, padded number") << "mnuBandScanReport"
                                                  << "ID:007"
                                                  << "Band scan to find new frequencies for 7 - Site ID:007";
        QTest::newRow("pre-coordinated search") << "mnuSearchPrecoordinated"
                                                << "ID:x"
                                                << "km of ID:x - Site ID:x";
        QTest::newRow("nearest site") << "mnuNearestSiteReport"
                                      << "AB"
                                      << "\nAB\tSite AB\t";
    }
    void reportsNameOddKeys() {
        QFETCH(QString, name);
        QFETCH(QString, highlighted);
        QFETCH(QString, expected);
        ScriptedUserInterface ui;
        WindowFixture window;
        AddOddKeyRecords();
        Highlight(*window, highlighted);
        window->MenuItem(name, name == u"mnuNearestSiteReport" ? 0 : -1)->trigger();
        // Looks for a fragment, since the report holds more text. The nearest-site fragment starts
        // with a line break and ends with a tab, which pins the key to the start of its line.
        QVERIFY2(window->rtxReport()->toPlainText().contains(expected),
                 qPrintable(window->rtxReport()->toPlainText()));
        QCOMPARE(window->rtxError()->toPlainText(), QString());
    }

    // The window's Ctrl+W does not depend on the row menu's item, which the
    // menu hides while two rows are highlighted.
    void ctrlWAfterRowMenuForTwoRows() {
        ScriptedUserInterface ui;
        WindowFixture window;
        AddOddKeyRecords();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(&*window));
        QTableView* list = window->lvAssignments();
        list->selectAll();
        // Makes row 0 current while keeping all six rows selected; the flag adds to the selection
        // and does not clear it.
        list->selectionModel()->setCurrentIndex(window->ListModel()->index(0, 0),
                                                QItemSelectionModel::Select);
        window->lvAssignments_MouseDown(2, 0, list->mapToGlobal(QPoint(5, 5)));
        QVERIFY(!window->MenuItem(QStringLiteral("mnuComputeDistances"))->isVisible());
        // Closes popups until none is active, because an open popup would take the key press meant
        // for the list.
        for (QWidget* popup = QApplication::activePopupWidget(); popup;
             popup = QApplication::activePopupWidget())
            popup->close();

        Highlight(*window, QStringLiteral("ID:2"));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_W, Qt::ControlModifier);
        // The count covers the highlighted record too: six keys, so "Updated 6 records".
        QCOMPARE(window->PanelText(1), QStringLiteral("Updated %1 records").arg(kKeys.size()));
        // ID:1 lies 0.0001 degree, about 7 m, from the highlighted ID:2, so a distance measured
        // between them is above zero.
        QVERIFY(g_BCStations->Item(QStringLiteral("ID:1")).ReferenceDistance() > 0);
    }
};

QTEST_MAIN(TestCommandGuard)
#include "tst_commandguard.moc"
