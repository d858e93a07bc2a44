/*
 * Checks the list model that shows station records as rows: adding and removing them, cell texts,
 * colours, sorting and counting selected rows. Adding a station to the collection emits
 * StationAdded, and the model then gives the record a row and moves the shared counter
 * g_NextIndex. Changes made to a record afterwards reach its row through RefreshLvAssignmentsItem.
 * Cell texts depend on the locale, the power unit and the array separator as well as on the
 * record, so the globals are reset before each test.
 */
#include "RecordingMainServices.h"
#include "ScriptedUserInterface.h"
#include "TestSupport.h"

#include "app/AssignmentListModel.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"

#include <QStandardItemModel>
#include <QtTest>

#include <functional>

using StationSetup = std::function<void(cBCStation&)>;
// Lets a test table hold a function as a column, so that each row can prepare its own station.
Q_DECLARE_METATYPE(StationSetup)

namespace {

// A collection wired to a list model as the main window wires them.
struct Fixture {
    // The handler runs inside stations.Add, so the row and counter can be checked as soon as Add
    // returns. It captures this, which means a fixture must not be copied or moved.
    Fixture() {
        model.setStations(&stations);
        QObject::connect(&stations, &cBCStations::StationAdded, &model,
                         [this](cBCStation* s) { model.StationAdded(s); });
    }
    // The fields are set before the record joins the collection, because its row is built during
    // that call.
    cBCStation& Add(const QString& key, const QString& name = QStringLiteral("Site"), double frequency = 98.5,
                    bool hidden = false) {
        auto station = std::make_shared<cBCStation>();
        station->setSiteName(name);
        station->setFrequency(frequency);
        station->setHidden(hidden);
        cBCStation& added = *station;
        stations.Add(std::move(station), key);
        return added;
    }
    // The column's texts from top to bottom, used to compare the order of rows.
    QStringList Column(int column) const {
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts << model.Text(row, column);
        return texts;
    }

    // Members are destroyed in reverse order, so the model goes first, while the collection and
    // the recording services still exist.
    RecordingMainServices services;
    ScriptedUserInterface ui;
    cBCStations stations;
    AssignmentListModel model;
};

} // namespace

class TestAssignmentList : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }
    // Runs before each test and each data row, so a counter or power unit set by one does not
    // carry over into the next.
    void init() { TestSupport::ResetGlobals(); }

    // Row text and counter after one addition.
    void stationAddedCounter_data() {
        // The new counter is one more than the larger of the old counter and the key's number: 3
        // with ID:7 gives 8, 10 with ID:2 gives 11. A key without a number just adds one. The row
        // text is the key after "ID:", right-aligned in five characters.
        QTest::addColumn<int>("counter");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QString>("rowText");
        QTest::addColumn<int>("nextIndex");
        QTest::newRow("index above the counter") << 3 << "ID:7" << false << "    7" << 8;
        QTest::newRow("index below the counter") << 10 << "ID:2" << false << "    2" << 11;
        QTest::newRow("six digits keep the last five") << 0 << "ID:123456" << false << "23456" << 123457;
        QTest::newRow("not a number") << 5 << "ID:x" << false << "    x" << 6;
        QTest::newRow("hidden record gets no row") << 3 << "ID:7" << true << "" << 8;
    }
    void stationAddedCounter() {
        QFETCH(int, counter);
        QFETCH(QString, key);
        QFETCH(bool, hidden);
        QFETCH(QString, rowText);
        QFETCH(int, nextIndex);
        Fixture f;
        // Set before the record is added, since adding reads and moves the counter.
        g_NextIndex = counter;
        const cBCStation& station = f.Add(key, QStringLiteral("Site"), 98.5, hidden);
        QCOMPARE(g_NextIndex, nextIndex);
        // A hidden record gets its UUID as well, although it has no row.
        QVERIFY(!station.UUID().isEmpty());
        if (hidden) {
            QCOMPARE(f.model.rowCount(), 0);
        } else {
            QCOMPARE(f.model.rowCount(), 1);
            QCOMPARE(f.model.Text(0, 0), rowText);
            QCOMPARE(f.model.RowOfKey(key), 0);
            // Compares addresses: the model must refer to the collection's own record, not to a
            // copy.
            QCOMPARE(&f.model.StationAt(0), &station);
        }
    }

    // Beyond the limit a record keeps no row and no new UUID; the counter
    // still moves and the refusal is logged against the counter's value.
    void rowLimit() {
        Fixture f;
        // A limit of 2 admits three rows, and the fourth record is the first to be refused.
        f.model.setRowLimit(2);
        f.Add(QStringLiteral("ID:0"));
        f.Add(QStringLiteral("ID:1"));
        f.Add(QStringLiteral("ID:2"));
        QCOMPARE(f.model.rowCount(), 3);
        QCOMPARE(f.ui.Beeps, 0);
        const cBCStation& refused = f.Add(QStringLiteral("ID:3"), QStringLiteral("Fourth"), 98.04);
        QCOMPARE(f.model.rowCount(), 3);
        // The refusal concerns the row only; the record stays in the collection.
        QCOMPARE(f.stations.Count(), 4);
        QVERIFY(refused.UUID().isEmpty());
        QCOMPARE(g_NextIndex, 4);
        QCOMPARE(f.ui.Beeps, 1);
        // The frequency is shown with one decimal, so 98.04 appears as 98.0.
        QCOMPARE(f.services.Errors, QStringList{"3 (Fourth 98.0 MHz) - Too many records to add!"});
        QCOMPARE(f.model.RowOfKey(QStringLiteral("ID:3")), -1);
    }

    void defaultRowLimit() { QCOMPARE(AssignmentListModel::RowLimit, 31999); }

    void missingKey() {
        Fixture f;
        g_NextIndex = 4;
        // Given to the model directly, without passing through a collection, so it has no key. The
        // model then reports this and leaves both rows and counter alone.
        cBCStation keyless;
        f.model.StationAdded(&keyless);
        QCOMPARE(f.services.Status, QStringLiteral("The unique key is missing!"));
        QCOMPARE(f.ui.Beeps, 1);
        QCOMPARE(g_NextIndex, 4);
        QCOMPARE(f.model.rowCount(), 0);
    }

    void cellText_data() {
        QTest::addColumn<StationSetup>("setup");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        // Sorting compares cell texts, so the leading zeros keep frequencies below 1000 MHz in
        // numeric order; without them 98.5 would come after 200.
        QTest::newRow("frequency") << StationSetup([](cBCStation& s) { s.setFrequency(98.5); }) << "FRQ"
                                   << "098.500";
        QTest::newRow("frequency above 1 GHz")
            << StationSetup([](cBCStation& s) { s.setFrequency(1234.5); }) << "FRQ"
            << "1234.500";
        QTest::newRow("latitude") << StationSetup([](cBCStation& s) { s.setLatitude(51.5); }) << "LAM"
                                  << "+51.50000";
        QTest::newRow("negative latitude")
            << StationSetup([](cBCStation& s) { s.setLatitude(-0.5); }) << "LAM"
            << "-00.50000";
        QTest::newRow("longitude") << StationSetup([](cBCStation& s) { s.setLongitude(-1.25); }) << "PHI"
                                   << "-001.25000";
        QTest::newRow("total ERP") << StationSetup([](cBCStation& s) { s.setTotalERP(10); }) << "ERP"
                                   << "+10.0";
        QTest::newRow("unset ERP") << StationSetup([](cBCStation&) {}) << "RPH"
                                   << "";
        // Stored in metres and shown in kilometres with four digits, so 12345 becomes 0012.
        QTest::newRow("distance") << StationSetup([](cBCStation& s) { s.setReferenceDistance(12345); })
                                  << "DIS"
                                  << "0012";
        QTest::newRow("unset distance") << StationSetup([](cBCStation&) {}) << "DIS"
                                        << "";
        QTest::newRow("unset altitude") << StationSetup([](cBCStation&) {}) << "ALT"
                                        << "";
        QTest::newRow("antenna height")
            << StationSetup([](cBCStation& s) { s.setAntennaHeight(45); }) << "HAE"
            << "0045";
        QTest::newRow("bandwidth grouped")
            << StationSetup([](cBCStation& s) { s.setBandwidth(1536); }) << "BAN"
            << "1,536";
        // The flag has three states: 1 shows True, while 2 means not set and shows N/A.
        QTest::newRow("operational not set")
            << StationSetup([](cBCStation& s) { s.setOperational(2); }) << "OPR"
            << "N/A";
        QTest::newRow("operational") << StationSetup([](cBCStation& s) { s.setOperational(1); }) << "OPR"
                                     << "True";
        // The flag is set to 1, yet 200 MHz lies outside the FM band and the cell shows N/A.
        QTest::newRow("cleared outside the FM band") << StationSetup([](cBCStation& s) {
            s.setFrequency(200);
            s.setClearedBroadcaster(1);
        }) << "BBC"
                                                     << "N/A";
        // The sign of the reference carries the compatibility: 12 gives Y and -12 gives N, both
        // with the number shown without a sign.
        QTest::newRow("plan record compatible")
            << StationSetup([](cBCStation& s) { s.setFrequencyPlanMasterRecord(QStringLiteral("12")); })
            << "GNC"
            << "Y (12)";
        QTest::newRow("plan record incompatible")
            << StationSetup([](cBCStation& s) { s.setFrequencyPlanMasterRecord(QStringLiteral("-12")); })
            << "GNC"
            << "N (12)";
        QTest::newRow("no plan record") << StationSetup([](cBCStation&) {}) << "GNC"
                                        << "N/A";
        QTest::newRow("site name trimmed")
            << StationSetup([](cBCStation& s) { s.setSiteName(QStringLiteral("  Hilltop ")); }) << "NME"
            << "Hilltop";
        QTest::newRow("launch delay") << StationSetup([](cBCStation& s) { s.setLaunchDelay(12.5); }) << "LDT"
                                      << "12.5";
        // Shows how many references there are, not their numbers. With none the cell stays blank
        // instead of showing 0.
        QTest::newRow("duplicates") << StationSetup([](cBCStation& s) {
            s.DuplicateReferences().AddID(4);
            s.DuplicateReferences().AddID(9);
        }) << "DUP"
                                    << "2";
        QTest::newRow("no duplicates") << StationSetup([](cBCStation&) {}) << "DUP"
                                       << "";
        QTest::newRow("not valid") << StationSetup([](cBCStation&) {}) << "VAL"
                                   << "False";
    }
    void cellText() {
        QFETCH(StationSetup, setup);
        QFETCH(QString, key);
        QFETCH(QString, text);
        // CellText works from the station passed in, so the model needs no collection or rows
        // here.
        AssignmentListModel model;
        cBCStation station;
        setup(station);
        QCOMPARE(model.CellText(station, ColumnOf(key)), text);
    }

    // Displayed numbers take the user's decimal sign.
    void cellTextCommaLocale() {
        // The guard needs a name: an unnamed one would be destroyed at the end of this statement,
        // before the texts are made.
        TestSupport::LocaleGuard guard(QLocale(QLocale::German, QLocale::Germany));
        AssignmentListModel model;
        cBCStation station;
        station.setFrequency(98.5);
        station.setLaunchDelay(12.5);
        QCOMPARE(model.CellText(station, ColumnOf(QStringLiteral("FRQ"))), QStringLiteral("098,500"));
        QCOMPARE(model.CellText(station, ColumnOf(QStringLiteral("LDT"))), QStringLiteral("12,5"));
    }

    void powerInDbw() {
        AssignmentListModel model;
        cBCStation station;
        station.setTotalERP(10);
        // The same stored 10 dBkW now reads as dBW, which adds 30. The unit is looked up when the
        // text is made, not when the value is stored.
        g_PowerUnitIndex = 1;
        QCOMPARE(model.CellText(station, ColumnOf(QStringLiteral("ERP"))), QStringLiteral("+40.0"));
    }

    void arraySeparator() {
        AssignmentListModel model;
        cBCStation station;
        station.setPolarisation(bcpHorizontal);
        // Fills all 36 values with 0, 1, 2, 3 repeated, so that the text has many separators.
        for (int i = 0; i < 36; ++i)
            station.setHRPH(i, i % 4);
        model.setArraySeparator(QStringLiteral(" "));
        const QString text = model.CellText(station, ColumnOf(QStringLiteral("HHP")));
        QCOMPARE(text, station.HRPHToString(QStringLiteral(" ")));
        // The comparison above would also pass if both texts were empty; finding a blank rules
        // that out.
        QVERIFY(text.contains(u' '));
        QVERIFY(!text.contains(u';'));
    }

    // Check box, colour and dimming of a row.
    void rowAttributes() {
        Fixture f;
        cBCStation& valid = f.Add(QStringLiteral("ID:1"));
        // These settings make the record valid; the second record lacks them, and its row is
        // dimmed.
        valid.setPolarisation(bcpHorizontal);
        valid.setERPH(10);
        valid.setTotalERP(10);
        valid.setAntennaHeight(40);
        valid.setLatitude(51);
        // The values were set after the row was made, so the row has to be refreshed before its
        // state is checked.
        f.model.RefreshLvAssignmentsItem(valid);
        cBCStation& invalid = f.Add(QStringLiteral("ID:2"));
        invalid.setSelected(false);
        // The lowest byte of the number is the red part, so 255 is pure red.
        invalid.setColour(255); // red
        f.model.RefreshLvAssignmentsItem(invalid);

        QVERIFY(!f.model.Ghosted(0));
        QVERIFY(f.model.Ghosted(1));
        QCOMPARE(f.model.data(f.model.index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(f.model.data(f.model.index(1, 0), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        const QColor colour = f.model.data(f.model.index(1, 5), Qt::ForegroundRole).value<QColor>();
        QCOMPARE(colour.rgb(), QColor(255, 0, 0).rgb());
        // Dimming lowers the opacity and leaves the colour itself as it was.
        QVERIFY(colour.alpha() < 255);
        QVERIFY(f.model.data(f.model.index(0, 3), Qt::FontRole).value<QFont>().bold());

        // Ticking the box sets the record's selection flag.
        QVERIFY(f.model.setData(f.model.index(1, 0), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(invalid.Selected());
    }

    // Sorting compares cell texts, ignoring letter case; rows stay findable
    // by key, and new or changed rows keep their place in the order.
    void sorting() {
        Fixture f;
        f.Add(QStringLiteral("ID:1"), QStringLiteral("bravo"));
        f.Add(QStringLiteral("ID:2"), QStringLiteral("Alpha"));
        cBCStation& charlie = f.Add(QStringLiteral("ID:3"), QStringLiteral("charlie"));
        const int name = ColumnOf(QStringLiteral("NME"));
        f.model.sort(name, Qt::AscendingOrder);
        QCOMPARE(f.Column(name), (QStringList{"Alpha", "bravo", "charlie"}));
        QCOMPARE(f.model.RowOfKey(QStringLiteral("ID:1")), 1);

        // Goes straight to its sorted place, ahead of Alpha, without another call to sort.
        f.Add(QStringLiteral("ID:4"), QStringLiteral("Able"));
        QCOMPARE(f.Column(name), (QStringList{"Able", "Alpha", "bravo", "charlie"}));

        charlie.setSiteName(QStringLiteral("aardvark"));
        // The redraw also moves the row. Both the moved record and those it passed must then be
        // found at their new rows.
        f.model.RefreshLvAssignmentsItem(charlie);
        QCOMPARE(f.Column(name), (QStringList{"aardvark", "Able", "Alpha", "bravo"}));
        QCOMPARE(f.model.RowOfKey(QStringLiteral("ID:3")), 0);
        QCOMPARE(f.model.RowOfKey(QStringLiteral("ID:1")), 3);

        f.model.sort(name, Qt::DescendingOrder);
        QCOMPARE(f.Column(name), (QStringList{"bravo", "Alpha", "Able", "aardvark"}));

        // With sorting off new rows go to the end.
        f.model.setSorted(false);
        // In descending order this name belongs at the top, so finding it last shows that it was
        // not sorted in.
        f.Add(QStringLiteral("ID:5"), QStringLiteral("zulu"));
        QCOMPARE(f.Column(name).last(), QStringLiteral("zulu"));
        f.model.setSorted(true);
        // Turning sorting on applies the column and direction chosen earlier; neither has to be
        // given again.
        QCOMPARE(f.Column(name).first(), QStringLiteral("zulu"));

        // A redraw that takes a row out of order while sorting is off, and a
        // new sort column, take effect when sorting turns on again.
        f.model.setSorted(false);
        charlie.setSiteName(QStringLiteral("zz top"));
        // The record was already last, as aardvark, and the redraw leaves it there although its
        // new name belongs first.
        f.model.RefreshLvAssignmentsItem(charlie);
        QCOMPARE(f.Column(name).last(), QStringLiteral("zz top"));
        f.model.setSorted(true);
        QCOMPARE(f.Column(name), (QStringList{"zz top", "zulu", "bravo", "Alpha", "Able"}));
        f.model.setSorted(false);
        f.model.setSortKey(0);
        f.model.setSorted(true);
        // Column 0 holds the key numbers and the direction is still descending, so the names
        // appear in the order ID:5, 4, 3, 2, 1.
        QCOMPARE(f.Column(name), (QStringList{"zulu", "Able", "zz top", "Alpha", "bravo"}));
    }

    void removeKeepsKeysFindable() {
        Fixture f;
        for (int i = 0; i < 12; ++i)
            f.Add(QStringLiteral("ID:%1").arg(i));
        // The rows below move up by one, so their places by key must follow: ID:11 goes from row
        // 11 to 10, and row 3 now holds ID:4.
        f.model.RemoveRow(3);
        QCOMPARE(f.model.RowOfKey(QStringLiteral("ID:3")), -1);
        QCOMPARE(f.model.RowOfKey(QStringLiteral("ID:11")), 10);
        QCOMPARE(f.model.KeyAt(3), QStringLiteral("ID:4"));
    }

    // Overlapping selection ranges count each row once.
    void countRows() {
        AssignmentListModel model;
        QStandardItemModel grid(10, 3);
        QItemSelection selection;
        // append keeps the ranges as given, so rows 1 and 2 are covered twice. The heights add up
        // to 3 + 3 + 1 = 7, but the distinct rows are 0 to 3 and 7, which makes 5.
        selection.append(QItemSelectionRange(grid.index(0, 0), grid.index(2, 2)));
        selection.append(QItemSelectionRange(grid.index(1, 0), grid.index(3, 2)));
        selection.append(QItemSelectionRange(grid.index(7, 0), grid.index(7, 2)));
        QCOMPARE(AssignmentListModel::CountRows(selection), 5);
        QCOMPARE(AssignmentListModel::CountRows(QItemSelection()), 0);
    }

private:
    // Finds a column by its key, so the tests do not depend on the order of columns. An unknown
    // key gives -1.
    static int ColumnOf(const QString& key) {
        const auto& columns = AssignmentListModel::Columns();
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i].Key == key) return int(i);
        return -1;
    }
};

// The row attributes include fonts, and QFont needs a GUI application object, which the guiless
// variant of this macro does not create.
QTEST_MAIN(TestAssignmentList)
#include "tst_assignmentlist.moc"
