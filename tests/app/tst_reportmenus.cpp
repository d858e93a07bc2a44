#include "ScriptedUserInterface.h"
#include "WindowFixture.h"

#include "app/AssignmentListModel.h"
#include "app/frmMain.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {

// A window with three records 10 km apart on 98.5 MHz; the last is a
// recorded BRIFIC plan entry.
struct ReportFixture {
    ScriptedUserInterface ui;
    WindowFixture window;

    ReportFixture() {
        for (int i = 0; i < 3; ++i) {
            auto station = std::make_shared<cBCStation>();
            station->setSiteName(QStringLiteral("Site %1").arg(i));
            station->setLatitude(51 + i * 0.09);
            station->setFrequency(98.5);
            if (i == 2) {
                station->setSource(sdsBRIFIC);
                station->setAssignmentStatus(basRecorded);
            }
            g_BCStations->Add(std::move(station), QStringLiteral("ID:%1").arg(g_NextIndex));
        }
    }
    // Highlights one row and gives another the focus.
    void highlight(int row, int focused) {
        QTableView* list = window->lvAssignments();
        AssignmentListModel* model = window->ListModel();
        list->clearSelection();
        list->selectionModel()->setCurrentIndex(model->index(focused, 0), QItemSelectionModel::NoUpdate);
        list->selectionModel()->select(model->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QStringList run(const char* item) {
        QAction* action = window->MenuItem(QLatin1String(item));
        if (!action || !action->isEnabled()) return {QStringLiteral("not enabled")};
        action->trigger();
        return window->rtxReport()->toPlainText().split(QRegularExpression("\r?\n"));
    }
};

} // namespace

class tst_ReportMenus : public QObject {
    Q_OBJECT

private slots:
    // The report works on the highlighted row, not on the focused one.
    void reportsOfTheHighlightedRow_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("line");
        QTest::newRow("band scan") << "mnuBandScanReport"
                                   << "Band scan to find new frequencies for 1 - Site 1";
        QTest::newRow("pre-coordinated") << "mnuSearchPrecoordinated"
                                         << "Searching for assignments within 50 km of 1 - Site 1";
    }
    void reportsOfTheHighlightedRow() {
        QFETCH(QString, item);
        QFETCH(QString, line);
        ReportFixture f;
        f.highlight(1, 0);
        const QStringList lines = f.run(item.toLatin1().constData());
        QCOMPARE(lines.value(1), line);
        QVERIFY(lines.value(0).startsWith("Analysis of: "));
    }

    void neighbourSummaryFromTheMacrosMenu() {
        ReportFixture f;
        f.run("mnuNeighbourAuxiliary");
        QCOMPARE(g_BCStations->Item(1).AuxiliaryString(), QStringLiteral("Site 2@20km\\98.5"));
        QCOMPARE(g_BCStations->Item(3).AuxiliaryString(), QString());
        QCOMPARE(f.ui.Prompts, QStringList{"Specify maximum search radius (km)"});
    }
};

QTEST_MAIN(tst_ReportMenus)
#include "tst_reportmenus.moc"
