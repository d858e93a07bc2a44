/*
 * Drives the option and help menus of the main window by triggering their actions, then checks the
 * settings, the list headers or the text that results. A ScriptedUserInterface stands in for the
 * user: tests queue answers in Inputs and read back what was asked, shown or opened. The tests
 * never hand it to the window; it only has to exist while the menus are used. Each test builds its
 * own pair, with the interface declared first so that it outlives the window.
 */
#include "ScriptedUserInterface.h"
#include "TestSupport.h"
#include "WindowFixture.h"

#include "app/AssignmentListModel.h"
#include "app/WidgetUserInterface.h"
#include "app/frmConnectionString.h"
#include "app/frmMain.h"
#include "app/mVersionHistory.h"
#include "model/cBCStations.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QtTest>

class TestOptionMenus : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
    }

    void powerUnitRetitlesMovedColumns() {
        ScriptedUserInterface ui;
        WindowFixture window;
        // Dragging a column changes its visual place only. The model is asked by logical index, so
        // 16 is still the total ERP column after it was moved to the front.
        window->lvAssignments()->horizontalHeader()->moveSection(16, 0);
        window->MenuItem(QStringLiteral("mnuPowerUnitsValue"), 1)->trigger();
        QCOMPARE(g_PowerUnitIndex, 1);
        QCOMPARE(window->ListModel()->headerData(16, Qt::Horizontal).toString(),
                 QStringLiteral("Total ERP (dBW)"));
        QCOMPARE(window->ListModel()->headerData(18, Qt::Horizontal).toString(),
                 QStringLiteral("V ERP (dBW)"));
        // Besides checking the way back, this returns the global power unit to 0 before the test
        // ends.
        window->MenuItem(QStringLiteral("mnuPowerUnitsValue"), 0)->trigger();
        QCOMPARE(g_PowerUnitIndex, 0);
        QCOMPARE(window->ListModel()->headerData(17, Qt::Horizontal).toString(),
                 QStringLiteral("H ERP (dBkW)"));
        // Choosing one unit must clear the check mark of the other.
        QVERIFY(!window->MenuItem(QStringLiteral("mnuPowerUnitsValue"), 1)->isChecked());
    }

    // Cancelling (no answer) versus an empty answer for each text prompt.
    void textPrompts_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("stored");
        QTest::newRow("email answered") << "mnuITUemail" << false << "a@b.org"
                                        << "a@b.org";
        // An empty answer is a real answer for the email and clears it, while cancelling keeps the
        // old value.
        QTest::newRow("email emptied") << "mnuITUemail" << false << ""
                                       << "";
        QTest::newRow("email cancelled keeps") << "mnuITUemail" << true << ""
                                               << "old";
        QTest::newRow("administration cancelled keeps") << "mnuITUadministration" << true << ""
                                                        << "old";
        QTest::newRow("administration answered") << "mnuITUadministration" << false << "G"
                                                 << "G";
        // The icon treats an empty answer differently from the email: it keeps what was stored.
        QTest::newRow("icon empty keeps") << "mnuKMLIcon" << false << ""
                                          << "old";
        QTest::newRow("icon answered") << "mnuKMLIcon" << false << "http://x/i.png"
                                       << "http://x/i.png";
    }
    void textPrompts() {
        QFETCH(QString, item);
        QFETCH(bool, cancel);
        QFETCH(QString, answer);
        QFETCH(QString, stored);
        ScriptedUserInterface ui;
        WindowFixture window;
        // This is a reference to the setting itself, so the comparison at the end sees what the
        // menu handler stored. A copy would still read "old". Every item name other than the two
        // tested here falls through to the icon, so a row for another menu item needs its own
        // branch.
        QString& value = item == u"mnuITUemail"            ? window->Settings().Email
                         : item == u"mnuITUadministration" ? window->Settings().Administration
                                                           : window->Settings().KmlIcon;
        value = QStringLiteral("old");
        // A missing optional means the prompt was cancelled, while an optional holding an empty
        // string means it was confirmed with no text.
        ui.Inputs << (cancel ? std::optional<QString>() : std::optional<QString>(answer));
        window->MenuItem(item)->trigger();
        QCOMPARE(value, stored);
    }

    void transparency_data() {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<int>("stored");
        QTest::newRow("in range") << std::optional<QString>(QStringLiteral("128")) << 128;
        // Fractions are rounded rather than cut, so 12.6 becomes 13.
        QTest::newRow("rounded") << std::optional<QString>(QStringLiteral("12.6")) << 13;
        QTest::newRow("zero") << std::optional<QString>(QStringLiteral("0")) << 0;
        // Values outside 0 to 255 are refused and not clamped: 300 leaves the old 200 in place
        // instead of storing 255.
        QTest::newRow("above 255 refused") << std::optional<QString>(QStringLiteral("300")) << 200;
        QTest::newRow("negative refused") << std::optional<QString>(QStringLiteral("-5")) << 200;
        QTest::newRow("not a number") << std::optional<QString>(QStringLiteral("abc")) << 200;
        // This optional holds an empty string, whereas the next row holds nothing at all. Both
        // must leave the setting alone.
        QTest::newRow("empty keeps") << std::optional<QString>(QString()) << 200;
        QTest::newRow("cancel keeps") << std::optional<QString>() << 200;
    }
    void transparency() {
        QFETCH(std::optional<QString>, answer);
        QFETCH(int, stored);
        ScriptedUserInterface ui;
        WindowFixture window;
        // The starting value of 200 differs from each value a row expects to be stored, so a kept
        // setting cannot be confused with a changed one.
        window->Settings().KmlIconTransparency = 200;
        ui.Inputs << answer;
        window->MenuItem(QStringLiteral("mnuKMLtransparency"))->trigger();
        QCOMPARE(window->Settings().KmlIconTransparency, stored);
        QVERIFY(ui.Prompts.last().startsWith(QStringLiteral("Specify a transparency factor\r\n\r\n")));
    }

    void connectionString_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<std::optional<QString>>("result");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("stored");
        const QString old = QStringLiteral("DRIVER={SQL Server};SERVER=old");
        // Item 0 starts a new connection, so the editor is given an empty string. Item 1 starts
        // from the stored one.
        QTest::newRow("new, cancelled keeps") << 0 << std::optional<QString>() << QString() << old;
        QTest::newRow("edit, cancelled keeps") << 1 << std::optional<QString>() << old << old;
        // The password is removed before the string reaches the settings, and the other parts keep
        // their order.
        QTest::newRow("edit, password dropped")
            << 1 << std::optional<QString>(QStringLiteral("DRIVER={SQL Server};SERVER=s;UID=u;PWD=secret"))
            << old << "DRIVER={SQL Server};SERVER=s;UID=u";
    }
    void connectionString() {
        QFETCH(int, index);
        QFETCH(std::optional<QString>, result);
        QFETCH(QString, given);
        QFETCH(QString, stored);
        ScriptedUserInterface ui;
        WindowFixture window;
        window->Settings().AtdiSqlConnection = QStringLiteral("DRIVER={SQL Server};SERVER=old");
        QString seen;
        // Replacing this hook keeps the dialog from opening. It records the string the editor
        // would start with and returns the result of the row, where no value means cancelled.
        window->EditConnectionString = [&](const QString& start) {
            seen = start;
            return result;
        };
        window->MenuItem(QStringLiteral("mnuATDISQL"), index)->trigger();
        QCOMPARE(seen, given);
        QCOMPARE(window->Settings().AtdiSqlConnection, stored);
    }

    void connectionDialogComposes() {
        frmConnectionString dialog(
            QStringLiteral("DRIVER={ODBC Driver 18};SERVER=db1;DATABASE=plan;UID=me;PWD=x"));
        // The braces belong to the connection string and not to the driver's name: they are taken
        // off for the text box and put back when the string is composed.
        QCOMPARE(dialog.txtDriver()->text(), QStringLiteral("ODBC Driver 18"));
        QCOMPARE(dialog.txtServer()->text(), QStringLiteral("db1"));
        QCOMPARE(dialog.txtDatabase()->text(), QStringLiteral("plan"));
        QCOMPARE(dialog.txtUser()->text(), QStringLiteral("me"));
        // The password given to the constructor must be gone even if the user changes nothing.
        QVERIFY(!dialog.Connection().contains(QStringLiteral("PWD")));
        dialog.txtServer()->clear();
        // The text is typed as key presses after clearing the box, so the result must follow the
        // current contents of the fields and not the string given at the start.
        QTest::keyClicks(dialog.txtServer(), QStringLiteral("db2"));
        QCOMPARE(dialog.Connection(),
                 QStringLiteral("DRIVER={ODBC Driver 18};SERVER=db2;DATABASE=plan;UID=me"));
    }

    void keyboardReference() {
        ScriptedUserInterface ui;
        WindowFixture window;
        window->MenuItem(QStringLiteral("mnuCommands"))->trigger();
        QCOMPARE(ui.Titles.last(), QStringLiteral("Keyboard commands"));
        const QStringList lines = ui.Messages.last().split(QStringLiteral("\r\n"));
        // The 26 lines are 24 commands at indexes 0 to 23, a blank line at 24 and the note at 25.
        // Adding a command shifts these indexes and the row count below.
        QCOMPARE(lines.size(), 26);
        QCOMPARE(lines.first(), QStringLiteral("<CTRL> + <Q>\tquit application"));
        QVERIFY(lines.contains(QStringLiteral("<F9>\tshow map window")));
        QCOMPARE(lines[23], QStringLiteral("<ENTER>\tedit record"));
        QCOMPARE(lines[24], QString());
        QCOMPARE(lines[25], QStringLiteral("n.b. only checked records are exported"));
        // Shown as a table, the short keys line up with the long ones.
        const QString table = WidgetUserInterface::TabbedTextAsTable(ui.Messages.last());
        // Only lines with a tab become table rows. The note has none and follows the table as a
        // paragraph.
        QCOMPARE(table.count(QStringLiteral("<tr>")), 24);
        // Key names are written in angle brackets, so they must be escaped or they would be taken
        // for HTML tags.
        QVERIFY(table.contains(QStringLiteral("<td style=\"padding-right:12px\">&lt;DELETE&gt;</td>")));
        QVERIFY(table.endsWith(
            QStringLiteral("<p style=\"margin:0\">n.b. only checked records are exported</p>")));
        // Text without any tab gives an empty result, which tells the caller that there is no
        // table to show.
        QCOMPARE(WidgetUserInterface::TabbedTextAsTable(QStringLiteral("no columns")), QString());
    }

    void versionHistoryFillsReport() {
        ScriptedUserInterface ui;
        WindowFixture window;
        window->rtxReport()->clear();
        window->MenuItem(QStringLiteral("mnuVersionHistory"))->trigger();
        // The expected text goes through a text edit as well, because the widget normalises line
        // ends and a direct comparison could fail on those alone.
        QCOMPARE(window->rtxReport()->toPlainText(),
                 QPlainTextEdit(mVersionHistory::GetVersionHistoryText()).toPlainText());
    }

    void webPages() {
        ScriptedUserInterface ui;
        WindowFixture window;
        window->MenuItem(QStringLiteral("mnuSQLServerDriver"))->trigger();
        // The page is recorded in Opened, so the test can check the request. Only the end of the
        // address is compared.
        QCOMPARE(ui.Opened.size(), 1);
        QVERIFY(ui.Opened.first().endsWith(QStringLiteral("/en-us/download/details.aspx?id=27596")));
    }
};

QTEST_MAIN(TestOptionMenus)
#include "tst_optionmenus.moc"
