#include "ScriptedUserInterface.h"
#include "WindowFixture.h"

#include "app/AssignmentListModel.h"
#include "app/frmMain.h"
#include "app/mReportPane.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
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
    QStringList run(const char* item, int index = -1) {
        QAction* action = window->MenuItem(QLatin1String(item), index);
        if (!action || !action->isEnabled()) return {QStringLiteral("not enabled")};
        action->trigger();
        return window->rtxReport()->toPlainText().split(QRegularExpression("\r?\n"));
    }
};

// Whether the font, as resolved, gives "i", "M" and " " one width.
bool equalAdvances(const QFont& font) {
    const QFontMetricsF metrics(font);
    return metrics.horizontalAdvance(u'i') == metrics.horizontalAdvance(u'M') &&
           metrics.horizontalAdvance(u' ') == metrics.horizontalAdvance(u'M');
}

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

    // A report brings the "Report" tab to the front, in a fixed-width font
    // with its columns lined up by tab stops.
    void reportsComeToTheFront_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("columns");
        QTest::newRow("band scan") << "mnuBandScanReport" << -1 << 10;
        QTest::newRow("pre-coordinated") << "mnuSearchPrecoordinated" << -1 << 23;
        QTest::newRow("nearest site") << "mnuNearestSiteReport" << 0 << 4;
        QTest::newRow("BRIFIC analysis") << "mnuBrificAnalysisReport" << 0 << -1;
        QTest::newRow("version history") << "mnuVersionHistory" << -1 << -1;
    }
    void reportsComeToTheFront() {
        QFETCH(QString, item);
        QFETCH(int, index);
        QFETCH(int, columns);
        ReportFixture f;
        f.highlight(1, 1);
        QTabWidget* tabs = f.window->tabLog();
        tabs->setCurrentIndex(0);
        f.run(item.toLatin1().constData(), index);
        QCOMPARE(tabs->currentWidget(), f.window->rtxReport());
        QVERIFY(equalAdvances(f.window->rtxReport()->font()));
        const QList<QTextOption::Tab> tabStops =
            f.window->rtxReport()->document()->defaultTextOption().tabs();
        if (columns >= 0) QCOMPARE(tabStops.size(), columns);
        const QList<int> stops = mReportPane::ColumnStops(f.window->rtxReport()->toPlainText());
        QCOMPARE(tabStops.size(), stops.size());
        for (qsizetype i = 1; i < tabStops.size(); ++i)
            QVERIFY(tabStops[i].position > tabStops[i - 1].position);
    }

    // The report font is the first family that resolves to a font whose
    // characters are equally wide: a family the system lacks, or answers
    // with a proportional font, is passed over; without one, the system's
    // fixed-width font (an empty family: any with equal advances).
    void reportFont_data() {
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<QString>("family");
        QTest::newRow("missing and proportional ones passed over")
            << QStringList{"No Such Font Family", "DejaVu Sans", "Liberation Mono", "DejaVu Sans Mono"}
            << "Liberation Mono";
        QTest::newRow("first fixed one")
            << QStringList{"DejaVu Sans Mono", "Liberation Mono"} << "DejaVu Sans Mono";
        QTest::newRow("none fixed") << QStringList{"DejaVu Sans", "Liberation Sans"} << "";
    }
    void reportFont() {
        QFETCH(QStringList, families);
        QFETCH(QString, family);
        const QFont font = mReportPane::ChooseFont(families, 9);
        QVERIFY2(equalAdvances(font), qPrintable(QFontInfo(font).family()));
        QCOMPARE(font.pointSizeF(), 9.0);
        if (!family.isEmpty()) QCOMPARE(QFontInfo(font).family(), family);
    }

    // Each column starts two characters after its widest cell that a tab
    // ends; lines without tabs and the last cells play no part.
    void columnStops_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("stops");
        QTest::newRow("no tabs") << "Analysis of: a very long heading line" << QList<int>{};
        QTest::newRow("header and rows")
            << "Heading line that is long\r\nSource UID\tName\tTarget\r\n1\tHilltop "
               "relay\t2"
            << QList<int>{12, 27};
        QTest::newRow("ragged rows") << "a\tbb\nccc\n\tddddd\te" << QList<int>{3, 10};
    }
    void columnStops() {
        QFETCH(QString, text);
        QFETCH(QList<int>, stops);
        QCOMPARE(mReportPane::ColumnStops(text), stops);
    }

    // Numbers of the pre-coordinated report in its formats: one decimal for
    // powers and heights, unset values as -9999.
    void preCoordinatedNumbers() {
        ReportFixture f;
        g_BCStations->Item(1).setTotalERP(3.01029995663981);
        g_BCStations->Item(1).setAntennaHeight(37.25);
        f.highlight(1, 1);
        const QStringList lines = f.run("mnuSearchPrecoordinated");
        QCOMPARE(lines.size(), 4);
        const QStringList cells = lines[3].split(u'\t');
        QCOMPARE(cells.mid(0, 6), (QStringList{"98.5", "1", "Site 1", "-9999", "0", "-9999"}));
        QCOMPARE(cells.mid(8, 6), (QStringList{"98.5", "0", "Site 0", "3.0", "10", "37.3"}));
        QVERIFY(!lines[3].contains(QStringLiteral("3.0103")));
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
