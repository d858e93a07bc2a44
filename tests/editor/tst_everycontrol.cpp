#include "EveryControlTable.h"

#include <QtTest>

// Every control of the record editor's own table, given a new value the way
// a user gives it, on a handful of varied records. Three views must agree:
// the form as it showed before OK, the record reopened, and the record
// reopened after the station file is saved and loaded. Reopening paints no
// new box red, and OK on the reopened record writes nothing.
//
// The batch form does the same over three records at once: each record
// shows what it showed before, except the control the batch form changed
// (and the controls derived from it), which shows what the batch form showed.
//
// The rows are pinned per record (EveryControl::NotShown): the data
// functions build them without a window, and a pinned control that the form
// does not show fails.

using namespace EveryControl;

class TestEveryControl : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
        g_CurrentUser = QStringLiteral("HOST\\editor");
        g_PowerUnitIndex = 0;
        SharedWindow() = std::make_unique<frmRecord>();
    }
    void cleanupTestCase() { SharedWindow().reset(); }

    void everyControlOfTheTable();
    void shownControlsArePinned();
    void partialPatternIsRefused_data();
    void partialPatternIsRefused();
    void planReferenceShowsWhatTheRecordWillShow_data();
    void planReferenceShowsWhatTheRecordWillShow();
    void singleEditor_data();
    void singleEditor();
    void batchForm_data();
    void batchForm();
};

// Every control of the form has an entry beside it, and every entry names a
// control of the form.
void TestEveryControl::everyControlOfTheTable() {
    Fixture e;
    QSet<QString> names;
    for (const cRecordForm::ControlRow& row : e.form().Rows()) {
        names.insert(row.Name);
        QVERIFY2(Entries().count(row.Name), qPrintable(row.Name + QStringLiteral(" has no entry")));
        const ControlEntry& entry = Entries().at(row.Name);
        QVERIFY2((entry.way == Way::Skip) == (QLatin1String(entry.skip) != QLatin1String("")),
                 qPrintable(row.Name + QStringLiteral(": a control left out says why, and only then")));
        for (const QString& derived : entry.derived)
            QVERIFY2(Entries().count(derived) && Compared(derived),
                     qPrintable(row.Name + QStringLiteral(": derived ") + derived +
                                QStringLiteral(" is compared")));
    }
    for (const auto& [name, entry] : Entries())
        QVERIFY2(names.contains(name), qPrintable(name + QStringLiteral(" is no control of the form")));
    // The data functions take the members of an array from the form's own
    // arrays.
    QSet<QString> members, rows;
    for (const auto& [name, entry] : Entries())
        for (int index : Members(name))
            members.insert(Id(name, index));
    for (const cRecordForm::ControlRow& row : e.form().Rows())
        rows.insert(Id(row.Name, row.Index));
    QCOMPARE(members, rows);
}

// The form shows for a change exactly the controls pinned for each record,
// and the blank batch form those pinned for it.
void TestEveryControl::shownControlsArePinned() {
    Fixture e;
    QStringList wrong;
    const auto compare = [&wrong](const cRecordForm& f, const QString& where, const QStringList& pinned) {
        for (const auto& [name, entry] : Entries()) {
            if (entry.way == Way::Skip) continue;
            for (int index : Members(name)) {
                const QString id = Id(name, index);
                const QString reason = NotShownReason(f, name, index);
                if (reason.isEmpty() && pinned.contains(id))
                    wrong << QStringLiteral("%1: %2 is shown, pinned as not shown").arg(where, id);
                if (!reason.isEmpty() && !pinned.contains(id))
                    wrong << QStringLiteral("%1: %2 is not shown (%3)").arg(where, id, reason);
            }
        }
    };
    for (int k = 0; k < int(Kinds().size()); ++k) {
        const QString kind = QLatin1String(Kinds()[std::size_t(k)].name);
        QVERIFY2(NotShown().count(kind), qPrintable(kind + QStringLiteral(" has no pinned list")));
        e.Open(e.stations, *e.list, k);
        compare(e.form(), kind, NotShown().at(kind));
        e.window.cmdCancel_Click();
    }
    e.list->Highlight({kBatchRecords[0], kBatchRecords[1], kBatchRecords[2]});
    frmRecord::SetDisplayRunner([&](frmRecord& w) {
        compare(w.Form(), QStringLiteral("batch form"), BatchNotShown());
        w.cmdCancel_Click();
    });
    e.window.BatchUpdate(e.stations, e.list.get());
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

void TestEveryControl::singleEditor_data() {
    QTest::addColumn<int>("record");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    // A row for each control with a way, on each record on which it is
    // pinned as shown (and that its entry names, if any).
    for (int k = 0; k < int(Kinds().size()); ++k) {
        const QString kind = QLatin1String(Kinds()[std::size_t(k)].name);
        const auto pinned = NotShown().find(kind);
        for (const auto& [name, entry] : Entries()) {
            if (entry.way == Way::Skip || (!entry.records.isEmpty() && !entry.records.contains(kind)))
                continue;
            for (int index : Members(name)) {
                const QString tag = Id(name, index) + QStringLiteral(" / ") + kind;
                if (pinned == NotShown().end() || !pinned->second.contains(Id(name, index)))
                    QTest::newRow(qPrintable(tag)) << k << name << index;
            }
        }
    }
}

void TestEveryControl::singleEditor() {
    QFETCH(int, record);
    QFETCH(QString, name);
    QFETCH(int, index);
    Fixture e;
    cRecordForm& f = e.form();
    e.Open(e.stations, *e.list, record);
    const QString key = e.stations.ItemPointer(record + 1)->Key();
    const View loaded = Take(f);
    const QString hidden = NotShownReason(f, name, index);
    QVERIFY2(hidden.isEmpty(), qPrintable(QStringLiteral("pinned as shown, but ") + hidden));

    QString why;
    QVERIFY2(SetNewValue(e, name, index, why), qPrintable(why));
    // The user moves on to OK: the control's leave handling runs.
    f.cmdOK->setFocus(Qt::MouseFocusReason);
    const View before = Take(f);
    const QStringList changed = Differences(loaded, before, "loaded", "set");
    QVERIFY2(!changed.isEmpty(), "the control took no new value");
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(),
             qPrintable(QStringLiteral("OK was refused: ") + e.ui.Messages.join(u'|')));
    const cBCStation& station = e.stations.Item(key);
    QCOMPARE(station.LastModifiedBy(), QStringLiteral("HOST\\editor"));

    // The record reopened.
    e.Open(e.stations, *e.list, record);
    const View reopened = Take(f);
    const QStringList& settles = Entries().at(name).settles;
    QStringList differences = Differences(before, reopened, "before OK", "reopened", settles);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
    if (Entries().at(name).derived.contains(QStringLiteral("txtTotalERP")))
        QVERIFY2(TotalDisagrees(reopened).isEmpty(), qPrintable(TotalDisagrees(reopened)));
    const QSet<QString> newRed = reopened.red - before.red;
    QVERIFY2(newRed.isEmpty(), qPrintable(QStringLiteral("red on reopening: ") + newRed.values().join(u' ')));
    // OK on the reopened record writes nothing.
    const QString written = station.StationToString(false);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(!e.window.isVisible());
    QCOMPARE(station.StationToString(false), written);

    // The record after a save and a load.
    QTemporaryDir dir;
    const QString path = Saved(e.stations, dir.filePath(QStringLiteral("list.cvr")));
    cBCStations loadedStations;
    loadedStations.LoadStations(path, false);
    RecordingAssignmentList rows(loadedStations);
    const int row = rows.RowOfKey(key);
    QVERIFY(row >= 0);
    e.Open(loadedStations, rows, row);
    const View fromFile = Take(f);
    differences = Differences(before, fromFile, "before OK", "from the file", settles) +
                  Differences(reopened, fromFile, "reopened", "from the file");
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
    const QSet<QString> fileRed = fromFile.red - before.red;
    QVERIFY2(fileRed.isEmpty(),
             qPrintable(QStringLiteral("red from the file: ") + fileRed.values().join(u' ')));
    const QString fromFileRecord = loadedStations.Item(key).StationToString(false);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(!e.window.isVisible());
    QCOMPARE(loadedStations.Item(key).StationToString(false), fromFileRecord);
}

void TestEveryControl::partialPatternIsRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: written
    QTest::newRow("90 to 270") << "90 10\n180 20\n270 10"
                               << "H pattern: no loss at 0°-80°, 100°-170°, 190°-260°, 280°-350°. A "
                                  "pattern is kept only with a loss at every 10° from 0° to 350°.";
    QTest::newRow("0 to 340") << "0 1\n340 2"
                              << "H pattern: no loss at 10°-330°, 350°. A pattern is kept only with a "
                                 "loss at every 10° from 0° to 350°.";
    // A bearing between two points is no loss of its own: the plot would
    // fill it from a neighbour.
    QTest::newRow("0 to 350") << "0 1\n180 5\n350 2"
                              << "H pattern: no loss at 10°-170°, 190°-340°. A pattern is kept only with a "
                                 "loss at every 10° from 0° to 350°.";
    QStringList every;
    for (int angle = 0; angle < 360; angle += 10)
        every << QStringLiteral("%1 %2").arg(angle).arg(angle == 350 ? 2 : angle == 180 ? 5 : 1);
    QTest::newRow("every 10° from 0 to 350") << every.join(u'\n') << "";
}

// OK with a pattern that does not span 0° to 350° says which azimuths it
// lacks and keeps the form open and the record as it was: the station file
// keeps a pattern only whole, so no record holds one that a save would drop.
void TestEveryControl::partialPatternIsRefused() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Fixture e;
    cRecordForm& f = e.form();
    e.Open(e.stations, *e.list, 0);
    cBCStation& station = e.stations.Item(QStringLiteral("ID:1"));
    const QString before = station.StationToString(false);
    QPlainTextEdit* list = f.plotHRPH->EditList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton);
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    for (const QString& line : typed.split(u'\n')) {
        if (!list->toPlainText().isEmpty() && list->textCursor().hasSelection() == false)
            QTest::keyClick(list, Qt::Key_Return);
        QTest::keyClicks(list, line);
    }
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    if (message.isEmpty()) {
        QVERIFY(e.ui.Messages.isEmpty());
        QVERIFY(!e.window.isVisible());
        QCOMPARE(station.HRPH(35), 2.0);
        QTemporaryDir dir;
        cBCStations loaded;
        loaded.LoadStations(Saved(e.stations, dir.filePath(QStringLiteral("list.cvr"))), false);
        QCOMPARE(loaded.Item(QStringLiteral("ID:1")).HRPH(35), 2.0);
        return;
    }
    QCOMPARE(e.ui.Messages, QStringList{message});
    QVERIFY(e.window.isVisible());
    QCOMPARE(station.StationToString(false), before);
}

void TestEveryControl::batchForm_data() {
    QTest::addColumn<QList<Step>>("steps");
    // A row for every control pinned as shown on the blank batch form.
    for (const auto& [name, entry] : Entries()) {
        if (entry.way == Way::Skip) continue;
        for (int index : Members(name))
            if (!BatchNotShown().contains(Id(name, index)))
                QTest::addRow("%s", qPrintable(Id(name, index))) << QList<Step>{{name, index}};
    }
    // The controls of a service frame, shown by a frequency of its band.
    for (const QString& name : kAeronautical)
        QTest::addRow("%s at 98.000 MHz", qPrintable(name))
            << QList<Step>{{QStringLiteral("txtFrequency"), -1, QStringLiteral("98.000")}, {name}};
    for (const QString& name : kGe06Codes)
        QTest::addRow("%s at 225.648 MHz", qPrintable(name))
            << QList<Step>{{QStringLiteral("txtFrequency"), -1, QStringLiteral("225.648")}, {name}};
    // A whole coordinate, in either hemisphere, is written.
    for (const char* hemisphere : {"N", "S"})
        QTest::addRow("latitude %s", hemisphere)
            << QList<Step>{{QStringLiteral("txtLatDeg")},
                           {QStringLiteral("txtLatMin")},
                           {QStringLiteral("txtLatSec")},
                           {QStringLiteral("txtLatNS"), -1, QLatin1String(hemisphere)}};
    for (const char* hemisphere : {"E", "W"})
        QTest::addRow("longitude %s", hemisphere)
            << QList<Step>{{QStringLiteral("txtLonDeg")},
                           {QStringLiteral("txtLonMin")},
                           {QStringLiteral("txtLonSec")},
                           {QStringLiteral("txtLonEW"), -1, QLatin1String(hemisphere)}};
}

// The batch form over three records: each record shows, reopened and after
// a save and a load, what it showed before, except the controls the batch
// form changed, which show what the form showed, and the controls derived
// from them. A record that ends with what it held is neither stamped nor
// counted.
void TestEveryControl::batchForm() {
    QFETCH(QList<Step>, steps);
    Fixture e;
    cRecordForm& f = e.form();
    e.list->Highlight({kBatchRecords[0], kBatchRecords[1], kBatchRecords[2]});
    std::map<int, View> before;
    std::map<int, QString> records, references;
    for (int r : kBatchRecords) {
        e.Open(e.stations, *e.list, r);
        before[r] = Take(f);
        records[r] = e.stations.ItemPointer(r + 1)->StationToString(false);
        references[r] = e.stations.ItemPointer(r + 1)->FrequencyPlanMasterRecord();
        e.window.cmdCancel_Click();
    }

    View blank, shown;
    bool refused = false;
    QString why;
    bool set = true;
    frmRecord::SetDisplayRunner([&](frmRecord& w) {
        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        blank = Take(f);
        for (const Step& step : steps) {
            const QString hidden = NotShownReason(f, step.name, step.index);
            if (!hidden.isEmpty()) {
                why = Id(step.name, step.index) + QStringLiteral(": pinned as shown, but ") + hidden;
                set = false;
                break;
            }
            if (!SetNewValue(e, step.name, step.index, why, step.value)) {
                set = false;
                break;
            }
        }
        f.cmdOK->setFocus(Qt::MouseFocusReason);
        shown = Take(f);
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        // A form that cannot write what it shows says so and stays open.
        if (w.isVisible()) {
            refused = true;
            w.cmdCancel_Click();
        }
    });
    const int counted = e.window.BatchUpdate(e.stations, e.list.get());
    frmRecord::SetDisplayRunner([](frmRecord& w) {
        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
    });
    QVERIFY2(set, qPrintable(why));
    const QStringList changed = Differences(blank, shown, "blank", "set");
    QVERIFY2(!changed.isEmpty(), "the control took no new value");
    if (refused) {
        QVERIFY(!e.ui.Messages.isEmpty());
        QCOMPARE(counted, 0);
        for (int r : kBatchRecords)
            QCOMPARE(e.stations.ItemPointer(r + 1)->StationToString(false), records[r]);
        return;
    }

    // A control that reopens as a rule of the load shows it, or a field
    // that a record may hold without showing it (the plan reference of a
    // record without matches).
    bool settles = false;
    bool total = false;
    for (const Step& step : steps) {
        settles = settles || !Entries().at(step.name).settles.isEmpty() || step.name == kNoMatches;
        total = total || step.name == QLatin1String("txtTotalERP") ||
                Entries().at(step.name).derived.contains(QStringLiteral("txtTotalERP"));
    }
    const auto derived = [&steps](const QString& key) {
        return std::any_of(steps.begin(), steps.end(),
                           [&key](const Step& s) { return Derived(key, s.name); });
    };
    // The changed control of a key, or null.
    const auto itself = [&steps](const QString& key) -> const Step* {
        if (key.endsWith(QLatin1String(" Enabled"))) return nullptr;
        for (const Step& step : steps)
            if (key.section(u' ', 0, 0) == Id(step.name, step.index) &&
                !Entries().at(step.name).settles.contains(step.name))
                return &step;
        return nullptr;
    };

    // What each record shows reopened: its own values but for the changed
    // controls and those derived from them.
    std::map<int, View> reopened;
    int stamped = 0;
    for (int r : kBatchRecords) {
        const cBCStation& station = *e.stations.ItemPointer(r + 1);
        const bool stamp = station.LastModifiedBy() == QLatin1String("HOST\\editor");
        stamped += stamp;
        e.Open(e.stations, *e.list, r);
        reopened[r] = Take(f);
        e.window.cmdCancel_Click();
        QStringList wrong;
        for (const auto& [key, value] : reopened[r].values) {
            const QString own = before[r].values[key];
            if (derived(key)) {
                // A changed control itself shows what the batch form showed
                // (a pattern, a text, a choice), unless the record's own
                // polarisation or band leaves it out; the plan reference
                // shows as the record shows its reference. A control that
                // reopens as a rule of the load shows it is left to that
                // rule.
                const Step* step = itself(key);
                const auto enabled = reopened[r].values.find(
                    Id(step ? step->name : QString(), step ? step->index : -1) + QStringLiteral(" Enabled"));
                if (!step ||
                    (enabled != reopened[r].values.end() && enabled->second == QLatin1String("False")))
                    continue;
                const QString expected = step->name == kNoMatches
                                             ? cRecordForm::PlanReferenceText(station, shown.values[key])
                                             : shown.values[key];
                if (value != expected)
                    wrong
                        << QStringLiteral("%1: batch form \"%2\", reopened \"%3\"").arg(key, expected, value);
                continue;
            }
            if (value != own)
                wrong << QStringLiteral("%1: before \"%2\", reopened \"%3\"").arg(key, own, value);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("record %1:\n").arg(r + 1) + wrong.join(u'\n')));
        // Powers written by the batch leave each record's total the sum of
        // the planes it keeps.
        if (total)
            QVERIFY2(TotalDisagrees(reopened[r]).isEmpty(),
                     qPrintable(QStringLiteral("record %1: ").arg(r + 1) + TotalDisagrees(reopened[r])));
        // A record is stamped exactly when one of its fields changed, and a
        // record that shows what it showed holds what it held (unless a load
        // rule decides what the changed control shows).
        std::unique_ptr<cBCStation> unstamped = station.Clone();
        unstamped->setLastModifiedBy(QStringLiteral("HOST\\before"));
        unstamped->setLastModifiedDate(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
        const bool fieldsChanged = unstamped->StationToString(false) != records[r];
        QVERIFY2(stamp == fieldsChanged,
                 qPrintable(QStringLiteral("record %1 %2")
                                .arg(r + 1)
                                .arg(stamp ? "stamped unchanged" : "changed, not stamped")));
        const bool same = Differences(before[r], reopened[r], "before", "reopened").isEmpty();
        if (!settles)
            QVERIFY2(
                !(same && stamp),
                qPrintable(QStringLiteral("record %1 shows what it showed, but was stamped").arg(r + 1)));
        // An entered plan reference goes to a record with matches; one
        // without keeps its own.
        for (const Step& step : steps)
            if (step.name == kNoMatches)
                QCOMPARE(station.FrequencyPlanMasterRecord(),
                         station.DuplicateReferences().Count() > 0
                             ? shown.values[kNoMatches + QStringLiteral(" Text")]
                             : references[r]);
    }
    QCOMPARE(counted, stamped);

    QTemporaryDir dir;
    cBCStations loadedStations;
    loadedStations.LoadStations(Saved(e.stations, dir.filePath(QStringLiteral("list.cvr"))), false);
    RecordingAssignmentList rows(loadedStations);
    for (int r : kBatchRecords) {
        e.Open(loadedStations, rows, rows.RowOfKey(QStringLiteral("ID:%1").arg(r + 1)));
        const View fromFile = Take(f);
        e.window.cmdCancel_Click();
        const QStringList differences = Differences(reopened[r], fromFile, "reopened", "from the file");
        QVERIFY2(differences.isEmpty(),
                 qPrintable(QStringLiteral("record %1:\n").arg(r + 1) + differences.join(u'\n')));
    }
}

void TestEveryControl::planReferenceShowsWhatTheRecordWillShow_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("written"); // empty: the entry is refused with a message
    QTest::newRow("record with matches") << "ID:7"
                                         << "3"
                                         << "3";
    // The record shows no plan reference without matches: the entry is
    // refused rather than written without a sign.
    QTest::newRow("record without matches") << "ID:1"
                                            << "N/A"
                                            << "";
}

// An entered plan reference is written with the form; the box shows at once
// what the record shows when it is opened again.
void TestEveryControl::planReferenceShowsWhatTheRecordWillShow() {
    QFETCH(QString, key);
    QFETCH(QString, shown);
    QFETCH(QString, written);
    Fixture e;
    cRecordForm& f = e.form();
    const int row = e.list->RowOfKey(key);
    e.Open(e.stations, *e.list, row);
    const qsizetype messages = e.ui.Messages.size();
    e.ui.Inputs << QStringLiteral("3");
    QTest::mouseDClick(f.txtFrequencyPlanMasterRecord, Qt::LeftButton);
    QCOMPARE(f.txtFrequencyPlanMasterRecord->text(), shown);
    QCOMPARE(e.ui.Messages.size() - messages, written.isEmpty() ? 1 : 0);
    e.ui.Inputs.clear();
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(!e.window.isVisible());
    QCOMPARE(e.stations.Item(key).FrequencyPlanMasterRecord(), written);
    e.Open(e.stations, *e.list, row);
    QCOMPARE(f.txtFrequencyPlanMasterRecord->text(), shown);
}

QTEST_MAIN(TestEveryControl)
#include "tst_everycontrol.moc"
