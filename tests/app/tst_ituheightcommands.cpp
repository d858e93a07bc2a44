/*
 * Runs the two effective-height commands end to end, from the user's action through a real HTTP
 * request to the checked result in the window or form. The tests build a window whose settings
 * point the service at the shared loopback server, put records into the global station collection,
 * register the reply and then trigger the command. The server has to be listening before a window
 * is built, because its base URL goes into the settings. Its request log is shared too and is
 * emptied before each test, so the request counts belong to one test alone.
 */
#include "app/AssignmentListModel.h"
#include "app/frmMain.h"
#include "editor/cRecordForm.h"
#include "editor/frmRecord.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"

#include "LoopbackHttpServer.h"
#include "ScriptedUserInterface.h"
#include "TestSupport.h"
#include "WindowFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

// The ITU effective heights as the user asks for them from the main window,
// the list's "Update ITU heights" and the editor's "Get ITU heights",
// against a loopback stand-in of the service.

namespace {

const QString kPath = QStringLiteral("/online/SRTM3/eff.hgt.srtm3");

// A site altitude line, then the height 100 + azimuth / 10 for azimuths
// first, first + 10, ... 350.
QByteArray Reply(const QByteArray& siteAltitude, int first = 0) {
    QByteArray body = "t_site_alt=" + siteAltitude + "\n";
    // From azimuth 0 this gives 36 heights, 100 to 135. With first = 10 the line for azimuth 0 is
    // missing and 35 remain, which the list command test uses as an incomplete reply.
    for (int a = first; a < 360; a += 10)
        body += "t_eff_hgt@azm" + QByteArray::number(a) + "=" + QByteArray::number(100 + a / 10) + "\n";
    return body;
}

// A valid FM record at 51 30 N, 1 15 W, antenna height 50.
void AddRecord(const QString& key, double siteAltitude, bool checked, bool placed = true) {
    auto station = std::make_shared<cBCStation>();
    station->setSiteName(QStringLiteral("Hilltop"));
    station->setFrequency(98.5);
    station->setBandwidth(300);
    station->setPolarisation(bcpHorizontal);
    station->setERPH(3);
    station->setTotalERP(3);
    station->setAntennaHeight(50);
    // With placed false the coordinates are never set, and the list command then reports the
    // record as having no position instead of asking for its heights.
    if (placed) {
        station->setLatitude(51.5);
        station->setLongitude(-1.25);
    }
    station->setSiteAltitude(siteAltitude);
    station->setSelected(checked);
    g_BCStations->Add(std::move(station), key);
}

} // namespace

class TestItuHeightCommands : public QObject {
    Q_OBJECT
    LoopbackHttpServer m_Server;

    // The settings key is put together as group/key from the station class's own constants, so the
    // test follows them if they change. Call it after Listen has succeeded, since the base URL
    // comes from the running server.
    QVariantMap Settings() const {
        return {{QLatin1String(cBCStation::ItuServerSettingsGroup) + u'/' +
                     QLatin1String(cBCStation::ItuServerSettingsKey),
                 m_Server.BaseUrl().toString()}};
    }

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
        // A failure here makes Qt Test skip the test functions, so none of them runs against a
        // server that is not listening.
        QVERIFY(m_Server.Listen());
    }
    void init() { m_Server.ClearRequests(); }

    // The records the list command passed over are named in the Report pane
    // when it ends, not only counted in the status bar.
    void listCommandShowsTheRecordsLeftUnchanged() {
        // Both records are checked, but ID:5 has no position. One request is therefore expected,
        // for ID:4, and the status bar's "1 left unchanged" counts ID:4 alone while the report
        // names both.
        ScriptedUserInterface ui;
        WindowFixture window({}, Settings());
        AddRecord(QStringLiteral("ID:4"), UnsetValue, true);
        AddRecord(QStringLiteral("ID:5"), UnsetValue, true, false);
        // Old report text and tab 0 are put in place first, so the checks at the end show what the
        // command itself wrote and which tab it chose.
        window->rtxReport()->setPlainText(QStringLiteral("earlier report"));
        window->tabLog()->setCurrentIndex(0);
        m_Server.SetReply(kPath, {200, Reply("55", 10), "text/plain", false}); // 35 heights
        QAction* item = window->MenuItem(QStringLiteral("mnuUpdateITUheights"));
        QVERIFY(item);
        item->trigger();
        QCOMPARE(m_Server.Requests().size(), 1);
        QCOMPARE(
            window->PanelText(1),
            QStringLiteral("0 records updated; 1 left unchanged: the ITU effective-height service gave no "
                           "valid reply"));
        // Carriage returns are removed before splitting so that whole lines are compared. The
        // exact match also shows that "earlier report" was replaced and not appended to.
        QCOMPARE(window->rtxReport()->toPlainText().remove(u'\r').split(u'\n'),
                 (QStringList{"Record with Index: 4 left unchanged: the ITU effective-height service gave no "
                              "valid reply",
                              "Record with Index: 5 has no position; effective heights not requested"}));
        QCOMPARE(window->tabLog()->currentWidget(), window->rtxReport());
        QVERIFY(ui.Messages.isEmpty());
    }

    void editorTakesHeightsWhereTheAltitudeIsKept_data() {
        QTest::addColumn<double>("siteAltitude"); // the record's
        QTest::addColumn<QByteArray>("replyAltitude");
        QTest::addColumn<QString>("message"); // empty: the heights are taken
        QTest::addColumn<QString>("altitudeBox");
        const QString invalid = QStringLiteral("Invalid format from ITU website");
        // Each of these altitudes is refused where it is needed, 9500 too although it is a number.
        // With 80 already in the box the heights are still taken and 80 stays; with an empty box
        // the message appears and no heights are filled in.
        for (const char* odd : {"N/A", "", "9500"}) {
            QTest::addRow("'%s', altitude box filled", odd) << 80.0 << QByteArray(odd) << ""
                                                            << "80";
            QTest::addRow("'%s', altitude box empty", odd) << UnsetValue << QByteArray(odd) << invalid << "";
        }
        QTest::newRow("usable, altitude box empty") << UnsetValue << QByteArray("123") << ""
                                                    << "123";
    }
    // The editor opened from the list: the reply's site altitude decides only
    // where it would fill the empty altitude box.
    void editorTakesHeightsWhereTheAltitudeIsKept() {
        QFETCH(double, siteAltitude);
        QFETCH(QByteArray, replyAltitude);
        QFETCH(QString, message);
        QFETCH(QString, altitudeBox);
        ScriptedUserInterface ui;
        WindowFixture window({}, Settings());
        AddRecord(QStringLiteral("ID:0"), siteAltitude, false);
        m_Server.SetReply(kPath, {200, Reply(replyAltitude), "text/plain", false});
        QStringList heights;
        QString altitude;
        // The runner takes over while the form is displayed, so it must be installed before the
        // key press that opens the editor. It copies the texts into locals because the form is not
        // available to the checks afterwards.
        frmRecord::SetDisplayRunner([&](frmRecord& w) {
            cRecordForm& f = w.Form();
            f.cmdHeff->click();
            for (QLineEdit* box : f.txtEffHgt)
                heights << box->text();
            altitude = f.txtSiteAltitude->text();
            w.cmdCancel_Click();
        });
        QTableView* list = window->lvAssignments();
        list->selectionModel()->setCurrentIndex(window->ListModel()->index(0, 0),
                                                QItemSelectionModel::ClearAndSelect |
                                                    QItemSelectionModel::Rows);
        QTest::keyClick(list, Qt::Key_Return);
        // The runner holds references to this function's locals, so it is removed before the first
        // check that could return early and leave those references dangling.
        frmRecord::SetDisplayRunner(nullptr);
        QCOMPARE(m_Server.Requests().size(), 1);
        QCOMPARE(ui.Messages, message.isEmpty() ? QStringList() : QStringList{message});
        // There is one box per 10 degrees. The size is checked before first() and last(), which
        // must not be called on an empty list.
        QCOMPARE(heights.size(), 36);
        QCOMPARE(heights.first(), message.isEmpty() ? QStringLiteral("100") : QString());
        QCOMPARE(heights.last(), message.isEmpty() ? QStringLiteral("135") : QString());
        QCOMPARE(altitude, altitudeBox);
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc file has to be
// included below it.
QTEST_MAIN(TestItuHeightCommands)
#include "tst_ituheightcommands.moc"
