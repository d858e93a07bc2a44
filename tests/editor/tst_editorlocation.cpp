/*
 * Checks how the record editor gets a position and its effective heights from outside: by a
 * request to a heights service and by a pick on a map. A local HTTP server plays the service and
 * keeps the requests it gets, while display runners replace the blocking windows with code that
 * acts as the user. The Editor struct opens a single edit of one known station; the batch tests
 * cancel that edit and run BatchUpdate on the same window. Results are read from the form's boxes
 * first and from the station after a save or OK, because the boxes hold the values until then.
 */
#include "editor/cRecordForm.h"
#include "editor/frmRecord.h"
#include "map/frmMap.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"

#include "LoopbackHttpServer.h"
#include "RecordingAssignmentList.h"
#include "ScriptedUserInterface.h"
#include "TestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QUrlQuery>
#include <QtTest>

// "Get ITU heights" against a loopback stand-in of the ITU service, and
// "Show Map..." with a scripted map window.

namespace {

// The path under which the tests register their canned replies on the local server.
const QString kPath = QStringLiteral("/online/SRTM3/eff.hgt.srtm3");

// One line per azimuth, the height 100 + azimuth / 10.
QByteArray HeightLines(int first, int last, int step) {
    // The last azimuth is included, so 0 to 350 in steps of 10 gives 36 lines. Azimuth 50 becomes
    // "t_eff_hgt@azm50=105" and azimuth 170 gets 117, so a height tells which azimuth it came
    // from.
    QByteArray body;
    for (int a = first; a <= last; a += step)
        body += "t_eff_hgt@azm" + QByteArray::number(a) + "=" + QByteArray::number(100 + a / 10.0) + "\n";
    return body;
}

// The editor open on one record at 51 30 00 N, 1 15 30 W, antenna height 45.
struct Editor {
    // The runners are installed before ShowEdit, which displays the window. The station is filled
    // in and added first, because the form is loaded from it.
    Editor() {
        frmRecord::SetDisplayRunner([](frmRecord& w) { w.show(); });
        // Plays the user at the map: notes the markers before any pick, so they show what the map
        // was opened with, double-clicks the pick if there is one, and presses OK. It captures
        // this, so it is only valid while the Editor lives.
        frmMap::SetDisplayRunner([this](frmMap& map) {
            ++mapDisplays;
            markers = map.StationMarkers();
            if (pick) map.wmpMap_DoubleClick(pick->first, pick->second);
            map.cmdOK_Click();
        });
        station = std::make_shared<cBCStation>();
        station->setSiteName(QStringLiteral("Hilltop"));
        station->setFrequency(98.5);
        station->setBandwidth(300);
        station->setPolarisation(bcpHorizontal);
        station->setERPH(3);
        station->setAntennaHeight(45);
        station->setLatitude(51.5);
        // West is negative: 1 degree 15 minutes 30 seconds becomes about -1.2583.
        station->setLongitude(-(1 + 15.0 / 60 + 30.0 / 3600));
        station->setAdministration(QStringLiteral("G"));
        station->setLastModifiedBy(QStringLiteral("HOST\\before"));
        stations.Add(station, QStringLiteral("ID:7"));
        // The record as text before the editor opens; tests compare with it to show that nothing
        // has been written yet.
        before = station->StationToString(false);
        list = std::make_unique<RecordingAssignmentList>(stations);
        list->CurrentRowValue = 0;
        window.ShowEdit(stations, list.get());
    }
    // The runners are static and would outlive this object. The map runner would then use a
    // destroyed Editor, so both are taken out here.
    ~Editor() {
        frmRecord::SetDisplayRunner(nullptr);
        frmMap::SetDisplayRunner(nullptr);
    }
    cRecordForm& form() { return window.Form(); }
    // The texts in box order, where box i belongs to azimuth i * 10.
    QStringList Heights() {
        QStringList texts;
        for (QLineEdit* box : form().txtEffHgt)
            texts << box->text();
        return texts;
    }

    // The order of these members matters: they are destroyed in reverse, so the window goes before
    // the list and the stations it was opened on.
    ScriptedUserInterface ui;
    cBCStations stations;
    std::shared_ptr<cBCStation> station;
    QString before;
    std::unique_ptr<RecordingAssignmentList> list;
    frmRecord window;
    // Latitude and longitude in degrees. Left empty, the map is closed with OK and no pick.
    std::optional<std::pair<double, double>> pick;
    int mapDisplays = 0;
    QString markers;
};

} // namespace

// The server is a member, so one instance serves all tests; only its request log is emptied in
// between.
class TestEditorLocation : public QObject {
    Q_OBJECT
    LoopbackHttpServer m_Server;

private slots:
    // The server has to listen before its address is read and handed on as the base of the service
    // addresses.
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
        g_CurrentUser = QStringLiteral("HOST\\editor");
        QVERIFY(m_Server.Listen());
        TestSupport::UseHeightsServer(m_Server.BaseUrl().toString());
        // The map's own fetches go to the stand-in too.
        TestSupport::UseMapServices(m_Server.BaseUrl().toString(QUrl::StripTrailingSlash));
    }
    // Runs before each test and each data row, so the request counts in the checks cover a single
    // row.
    void init() { m_Server.ClearRequests(); }
    // Empties the application's settings after the last test, so that nothing stored by the run
    // stays behind.
    void cleanupTestCase() { QSettings().clear(); }

    void heightsFillTheBoxes_data();
    void heightsFillTheBoxes();
    void badRepliesChangeNothing_data();
    void badRepliesChangeNothing();
    void emptyAntennaHeightWarns();
    void failingPositionSendsNothing_data();
    void failingPositionSendsNothing();
    void batchHeightsNeedATypedPosition_data();
    void batchHeightsNeedATypedPosition();
    void batchBoxesFilledByHeightsAreJudgedAgain();
    void mapPickWritesThePositionBoxes_data();
    void mapPickWritesThePositionBoxes();
    void mapWithoutPickChangesNothing();
    void mapShowsTheUnkeyedBatchRecord();
    void positionIsRemovedWhole_data();
    void positionIsRemovedWhole();
};

// The reply offers 123.4 in both rows: an empty box takes it, while a typed 80 wins over it.
void TestEditorLocation::heightsFillTheBoxes_data() {
    QTest::addColumn<QString>("siteAltitude");
    QTest::addColumn<QString>("expectedAltitude");
    QTest::newRow("empty site altitude is filled") << ""
                                                   << "123.4";
    QTest::newRow("a site altitude is kept") << "80"
                                             << "80";
}

// Follows a good reply all the way: the query sent, the boxes filled, the station untouched, and
// then the values stored by the save.
void TestEditorLocation::heightsFillTheBoxes() {
    QFETCH(QString, siteAltitude);
    QFETCH(QString, expectedAltitude);
    Editor e;
    e.form().txtSiteAltitude->setText(siteAltitude);
    // The pre tags, the blank after the equals sign and the order of the lines are part of the
    // test: the reader has to find its lines among other text.
    m_Server.SetReply(kPath, {200, "<pre>\nt_site_alt= 123.4\n" + HeightLines(0, 350, 10) + "</pre>\n"});
    e.form().cmdHeff->click();
    QVERIFY(e.ui.Messages.isEmpty());
    QCOMPARE(m_Server.Requests().size(), 1);
    const QUrlQuery query(m_Server.Requests().first().url);
    // Sign, three digits of degrees, then two each for minutes and seconds: 1 15 30 W gives
    // -0011530. The latitude has two digits of degrees and no sign, 513000.
    QCOMPARE(query.queryItemValue(QStringLiteral("LON")), QStringLiteral("-0011530"));
    QCOMPARE(query.queryItemValue(QStringLiteral("LAT")), QStringLiteral("513000"));
    QCOMPARE(query.queryItemValue(QStringLiteral("HGT")), QStringLiteral("45"));
    QCOMPARE(query.queryItemValue(QStringLiteral("ADM")), QStringLiteral("G"));
    const QStringList heights = e.Heights();
    QCOMPARE(heights.size(), 36);
    QCOMPARE(heights.first(), QStringLiteral("100"));
    // Index 17 is azimuth 170, and 100 + 17 is 117. The last box, azimuth 350, holds 135.
    QCOMPARE(heights[17], QStringLiteral("117"));
    QCOMPARE(heights.last(), QStringLiteral("135"));
    QCOMPARE(e.form().txtEffHgt[5]->property("Tag").toString(), QStringLiteral("True"));
    QCOMPARE(e.form().txtSiteAltitude->text(), expectedAltitude);
    // The boxes, not the record, hold the heights until Update.
    QCOMPARE(e.station->StationToString(false), e.before);
    e.window.cmdSave_Click();
    QCOMPARE(e.station->EffHgt(17), 117.0);
    // The largest of the 36 heights, 135 at azimuth 350, is kept as the maximum.
    QCOMPARE(e.station->EffHgtMax(), 135.0);
}

// Each row breaks a reply in one way. Where a bad line is added, it usually replaces a good one,
// so that the count of 36 still holds and the count alone cannot explain the refusal.
void TestEditorLocation::badRepliesChangeNothing_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const QByteArray site = "t_site_alt=123\n";
    const QString invalid = QStringLiteral("Invalid format from ITU website");
    // 0 to 340 is 35 lines, one azimuth short.
    QTest::newRow("35 lines") << site + HeightLines(0, 340, 10) << 200 << invalid;
    // All 36 azimuths are there and 355 is one line too many.
    QTest::newRow("37 lines") << site + HeightLines(0, 350, 10) + "t_eff_hgt@azm355=1\n" << 200 << invalid;
    // 345 falls into the same slot of ten degrees as 340, so slot 34 gets two values and slot 35
    // none, although there are 36 lines.
    QTest::newRow("two values for one slot") << site + HeightLines(0, 340, 10) + "t_eff_hgt@azm345=1\n"
                                             << 200 << invalid;
    // 360 is not accepted as another way to write 0; the valid azimuths end at 350.
    QTest::newRow("azimuth 360") << site + HeightLines(0, 340, 10) + "t_eff_hgt@azm360=1\n" << 200 << invalid;
    QTest::newRow("negative azimuth") << site + HeightLines(0, 340, 10) + "t_eff_hgt@azm-10=1\n"
                                      << 200 << invalid;
    // The body is a good one, so the status 500 alone causes the refusal, with a message of its
    // own.
    QTest::newRow("service error") << site + HeightLines(0, 350, 10) << 500
                                   << QStringLiteral("Problem contacting ITU website");
    // Values no place on earth has, in a height line or the site altitude line.
    for (const char* value : {"1e300", "1e999", "Inf", "-500", "-9999"}) {
        // The bad value stands in the line for azimuth 0 and the other 35 lines are good. 1e999 is
        // beyond the range of a double, while 1e300 is a valid double and has to be refused by its
        // size.
        QTest::newRow(qPrintable(QStringLiteral("height ") + QLatin1String(value)))
            << site + HeightLines(10, 350, 10) + "t_eff_hgt@azm0=" + value + "\n"
            << 200 << invalid;
        QTest::newRow(qPrintable(QStringLiteral("site altitude ") + QLatin1String(value)))
            << "t_site_alt=" + QByteArray(value) + "\n" + HeightLines(0, 350, 10) << 200 << invalid;
    }
    QTest::newRow("site altitude 9500") << "t_site_alt=9500\n" + HeightLines(0, 350, 10) << 200 << invalid;
    // The box is empty, so the altitude would be written: one it cannot take refuses the reply.
    QTest::newRow("site altitude N/A") << "t_site_alt = N/A\n" + HeightLines(0, 350, 10) << 200 << invalid;
    QTest::newRow("site altitude empty") << "t_site_alt=\n" + HeightLines(0, 350, 10) << 200 << invalid;
}

// A reply is taken whole or not at all: after one bad line the good heights of the same reply must
// not reach the boxes either.
void TestEditorLocation::badRepliesChangeNothing() {
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, message);
    Editor e;
    // Emptied so that the altitude is open to being filled; a box with text would be kept anyway
    // and hide a wrong write.
    e.form().txtSiteAltitude->setText(QString());
    const QStringList heights = e.Heights();
    m_Server.SetReply(kPath, {status, body});
    e.form().cmdHeff->click();
    QCOMPARE(e.ui.Messages, QStringList{message});
    QCOMPARE(e.ui.Titles, QStringList{QStringLiteral("Effective heights")});
    QCOMPARE(e.ui.Icons.first(), IUserInterface::Icon::Warning);
    QCOMPARE(e.Heights(), heights);
    QCOMPARE(e.form().txtSiteAltitude->text(), QString());
}

// An empty antenna height is explained in a message, unlike the wrong values of
// failingPositionSendsNothing, which are only painted and beeped at.
void TestEditorLocation::emptyAntennaHeightWarns() {
    Editor e;
    e.form().txtAntennaHeight->setText(QString());
    const QStringList heights = e.Heights();
    e.form().cmdHeff->click();
    QCOMPARE(e.ui.Messages, QStringList{QStringLiteral("Please add an antenna height")});
    QCOMPARE(e.ui.Titles, QStringList{QStringLiteral("Effective heights")});
    QCOMPARE(e.ui.Icons.first(), IUserInterface::Icon::Warning);
    QVERIFY(m_Server.Requests().isEmpty());
    QCOMPARE(e.Heights(), heights);
}

// boxes and texts belong together by index: the first text goes into the first box, and so on.
void TestEditorLocation::failingPositionSendsNothing_data() {
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("fractional latitude degrees") << QStringList{"txtLatDeg"} << QStringList{"51.5"};
    QTest::newRow("75 longitude minutes") << QStringList{"txtLonMin"} << QStringList{"75"};
    QTest::newRow("empty latitude seconds") << QStringList{"txtLatSec"} << QStringList{""};
    QTest::newRow("antenna height 0") << QStringList{"txtAntennaHeight"} << QStringList{"0"};
    QTest::newRow("antenna height abc") << QStringList{"txtAntennaHeight"} << QStringList{"abc"};
    QTest::newRow("two failing boxes")
        << QStringList{"txtLatDeg", "txtAntennaHeight"} << QStringList{"51.5", "0"};
}

// A position or antenna height that fails its check turns red and sends no
// request; every failing box is painted; the boxes keep their heights.
void TestEditorLocation::failingPositionSendsNothing() {
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, texts);
    Editor e;
    QList<QLineEdit*> targets;
    for (int i = 0; i < boxes.size(); ++i) {
        // Finds the box by its object name; the check after it stops the test on a misspelt name
        // before the pointer is used.
        targets << e.window.findChild<QLineEdit*>(boxes[i]);
        QVERIFY(targets.last());
        targets.last()->setText(texts[i]);
    }
    const QStringList heights = e.Heights();
    // A good reply is ready, so a request sent by mistake would also fill the boxes and show up in
    // the comparison of the heights.
    m_Server.SetReply(kPath, {200, "t_site_alt=123\n" + HeightLines(0, 350, 10)});
    e.form().cmdHeff->click();
    QVERIFY(m_Server.Requests().isEmpty());
    QVERIFY(e.ui.Messages.isEmpty());
    // One beep for the click, even when two boxes fail.
    QCOMPARE(e.ui.Beeps, 1);
    for (QLineEdit* target : targets)
        QCOMPARE(target->palette().color(QPalette::Base), QColor(255, 0, 0));
    QCOMPARE(e.Heights(), heights);
}

void TestEditorLocation::batchHeightsNeedATypedPosition_data() {
    QTest::addColumn<QStringList>("position"); // lat deg, min, sec, N/S, lon deg, min, sec, E/W
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("redBox");
    const QString needed = QStringLiteral("Type the whole position");
    // Eight empty texts, one for each position box.
    QTest::newRow("no position") << QStringList(8, QString()) << false << needed << "";
    QTest::newRow("latitude only") << QStringList{"51", "30", "00", "N", "", "", "", ""} << false << needed
                                   << "";
    QTest::newRow("no hemisphere") << QStringList{"51", "30", "00", "", "1", "15", "30", "W"} << false
                                   << needed << "";
    // All eight boxes have text but one is wrong, so the user gets the red box and a beep instead
    // of the request to type the whole position.
    QTest::newRow("a failing box") << QStringList{"51.5", "30", "00", "N", "1", "15", "30", "W"} << false
                                   << ""
                                   << "txtLatDeg";
    QTest::newRow("a whole position")
        << QStringList{"51", "30", "00", "N", "1", "15", "30", "W"} << true << ""
        << "";
}

// The blank batch form has no position: Get ITU heights asks only for a
// whole position typed in it. Without one nothing is asked and OK writes
// only the antenna height; with one, the heights of that position are
// written to the records with it.
void TestEditorLocation::batchHeightsNeedATypedPosition() {
    QFETCH(QStringList, position);
    QFETCH(bool, asked);
    QFETCH(QString, message);
    QFETCH(QString, redBox);
    Editor e;
    // Ends the edit opened by the constructor, since BatchUpdate uses the same window.
    e.window.cmdCancel_Click();
    // Differs from the 123 in the reply, so the final checks can tell a kept altitude from a
    // written one.
    e.station->setSiteAltitude(219);
    // Another latitude than the typed one (51 30 00 N), so that a written
    // position shows.
    e.station->setLatitude(50.25);
    e.list->Highlight({0});
    m_Server.SetReply(kPath, {200, "t_site_alt=123\n" + HeightLines(0, 350, 10)});
    QStringList heights;
    QColor red;
    // Replaces the constructor's runner; its body runs inside BatchUpdate while the form is open.
    // Heights and colour are copied out here and checked after BatchUpdate has returned.
    frmRecord::SetDisplayRunner([&](frmRecord& w) {
        cRecordForm& f = w.Form();
        const QList<QLineEdit*> boxes{f.txtLatDeg, f.txtLatMin, f.txtLatSec, f.txtLatNS,
                                      f.txtLonDeg, f.txtLonMin, f.txtLonSec, f.txtLonEW};
        for (int i = 0; i < 8; ++i)
            boxes[i]->setText(position[i]);
        f.txtAntennaHeight->setText(QStringLiteral("100"));
        f.cmdHeff->click();
        for (QLineEdit* box : f.txtEffHgt)
            heights << box->text();
        if (!redBox.isEmpty()) red = w.findChild<QLineEdit*>(redBox)->palette().color(QPalette::Base);
        // The user gives up on the position and presses OK.
        if (!asked)
            for (QLineEdit* box : boxes)
                box->setText(QString());
        w.cmdOK_Click();
    });
    // Returns 1 for the one highlighted record. The antenna height typed in every row is a change
    // to write even when no heights were fetched.
    QCOMPARE(e.window.BatchUpdate(e.stations, e.list.get()), 1);
    QCOMPARE(m_Server.Requests().size(), asked ? 1 : 0);
    QCOMPARE(e.ui.Messages.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) QVERIFY2(e.ui.Messages[0].contains(message), qPrintable(e.ui.Messages[0]));
    QCOMPARE(e.ui.Beeps, redBox.isEmpty() ? 0 : 1);
    if (!redBox.isEmpty()) QCOMPARE(red, QColor(255, 0, 0));
    QCOMPARE(e.station->AntennaHeight(), 100.0);
    if (!asked) {
        QCOMPARE(heights, QStringList(36, QString()));
        // Empty height boxes must leave the station without a height array, not with one full of
        // zeros.
        QVERIFY(!e.station->ContainsEffHgtArray());
        QCOMPARE(e.station->SiteAltitude(), 219.0);
        QCOMPARE(e.station->Latitude(), 50.25);
        return;
    }
    const QUrlQuery query(m_Server.Requests().first().url);
    QCOMPARE(query.queryItemValue(QStringLiteral("LON")), QStringLiteral("-0011530"));
    QCOMPARE(query.queryItemValue(QStringLiteral("LAT")), QStringLiteral("513000"));
    QCOMPARE(query.queryItemValue(QStringLiteral("HGT")), QStringLiteral("100"));
    QCOMPARE(e.station->EffHgt(17), 117.0);
    // The reply's altitude for the typed position, which is written too.
    QCOMPARE(e.station->SiteAltitude(), 123.0);
    // The typed 51 30 00 N has replaced the 50.25 set above.
    QCOMPARE(e.station->Latitude(), 51.5);
}

// Boxes painted red by a refused OK are judged again when Get ITU heights
// fills them: the heights and the emptied site altitude turn white, and
// the next OK writes them.
void TestEditorLocation::batchBoxesFilledByHeightsAreJudgedAgain() {
    Editor e;
    e.window.cmdCancel_Click();
    e.list->Highlight({0});
    m_Server.SetReply(kPath, {200, "t_site_alt=123\n" + HeightLines(0, 350, 10)});
    // Types as a user does, with focus and key events instead of setText. Selecting everything
    // first makes the new text replace the old, and an empty text becomes one Backspace.
    const auto type = [](QLineEdit* box, const QString& text) {
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClicks(box, text);
    };
    const auto base = [](const QLineEdit* box) { return box->palette().color(QPalette::Base); };
    QList<QColor> refused, filled;
    frmRecord::SetDisplayRunner([&](frmRecord& w) {
        // The key events depend on focus, so the window has to be shown and active before the
        // first box is typed in.
        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        cRecordForm& f = w.Form();
        type(f.txtSiteAltitude, QStringLiteral("120 m"));
        // Brings the tab with the height boxes to the front before typing into one of them.
        f.TabStrip->setCurrentIndex(1);
        type(f.txtEffHgt[5], QStringLiteral("abc"));
        w.cmdOK_Click();
        // The refused OK leaves the window open, so the colours can be read and the same form
        // corrected.
        refused << base(f.txtSiteAltitude) << base(f.txtEffHgt[5]);
        // The user empties the altitude, types a whole position and an
        // antenna height, and gets the heights.
        type(f.txtSiteAltitude, QString());
        const QList<QLineEdit*> position{f.txtLatDeg, f.txtLatMin, f.txtLatSec, f.txtLatNS,
                                         f.txtLonDeg, f.txtLonMin, f.txtLonSec, f.txtLonEW};
        const QStringList typed{"51", "30", "00", "N", "1", "15", "30", "W"};
        for (int i = 0; i < 8; ++i)
            type(position[i], typed[i]);
        type(f.txtAntennaHeight, QStringLiteral("100"));
        f.cmdHeff->click();
        // A failed check in here leaves only the lambda, so the final OK is skipped, and the
        // failure is still recorded for the test.
        QCOMPARE(f.txtSiteAltitude->text(), QStringLiteral("123"));
        QCOMPARE(f.txtEffHgt[5]->text(), QStringLiteral("105"));
        filled << base(f.txtSiteAltitude) << base(f.txtEffHgt[5]);
        w.cmdOK_Click();
    });
    QCOMPARE(e.window.BatchUpdate(e.stations, e.list.get()), 1);
    // The extra parentheses keep the commas of the braced list from being read as separate macro
    // arguments.
    QCOMPARE(refused, (QList<QColor>{QColor(255, 0, 0), QColor(255, 0, 0)}));
    QCOMPARE(filled, (QList<QColor>{QColor(Qt::white), QColor(Qt::white)}));
    // Only the refusal was said.
    QCOMPARE(e.ui.Messages.size(), 1);
    QVERIFY(!e.window.isVisible());
    QCOMPARE(e.station->SiteAltitude(), 123.0);
    QCOMPARE(e.station->EffHgt(5), 105.0);
    QCOMPARE(e.station->AntennaHeight(), 100.0);
}

// The eight texts follow the order of the form: latitude degrees, minutes, seconds, N/S, then the
// same for longitude. Longitude degrees are padded to three digits, the other numbers to two.
void TestEditorLocation::mapPickWritesThePositionBoxes_data() {
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QStringList>("boxes");
    // Zero counts as positive, so it gives N and E.
    QTest::newRow("0 gives N and E") << 0.0 << 0.0
                                     << QStringList{"00", "00", "00", "N", "000", "00", "00", "E"};
    // 29.5 seconds become 30. In the west, 0.5 seconds become 01: the rounding works on the size
    // of the value, and the sign only decides the letter.
    QTest::newRow("half a second rounds up") << 51.5 + 29.5 / 3600 << -(2 + 0.5 / 3600)
                                             << QStringList{"51", "30", "30", "N", "002", "00", "01", "W"};
    // 33.75 is 33 degrees 45 minutes and 151.25 is 151 degrees 15 minutes; both minus signs end up
    // in the letters.
    QTest::newRow("south and west") << -33.75 << -151.25
                                    << QStringList{"33", "45", "00", "S", "151", "15", "00", "W"};
}

// Picks a point on the scripted map and checks the boxes, their marks and colour, and finally the
// saved station.
void TestEditorLocation::mapPickWritesThePositionBoxes() {
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QStringList, boxes);
    Editor e;
    const QString stamp = e.form().txtLastModified->text();
    // A box painted red by an earlier check is judged again on the picked value.
    QPalette failed = e.form().txtLatDeg->palette();
    failed.setColor(QPalette::Base, QColor(255, 0, 0));
    e.form().txtLatDeg->setPalette(failed);
    // Has to be set before the click, because the runner reads it while the map is displayed.
    e.pick = std::make_pair(latitude, longitude);
    e.form().cmdMap->click();
    QCOMPARE(e.mapDisplays, 1);
    cRecordForm& f = e.form();
    const QList<QLineEdit*> written{f.txtLatDeg, f.txtLatMin, f.txtLatSec, f.txtLatNS,
                                    f.txtLonDeg, f.txtLonMin, f.txtLonSec, f.txtLonEW};
    QStringList texts;
    for (QLineEdit* box : written) {
        texts << box->text();
        QCOMPARE(box->property("Tag").toString(), QStringLiteral("True"));
    }
    QCOMPARE(texts, boxes);
    QCOMPARE(f.txtLatDeg->palette().color(QPalette::Base), QColor(Qt::white));
    // The pick writes the position boxes but leaves the last modified text as it was.
    QCOMPARE(f.txtLastModified->text(), stamp);
    // The pick counts as an edit: Update writes it.
    QVERIFY(f.Changed());
    e.window.cmdSave_Click();
    QCOMPARE(e.station->GetLatitudeString(false).mid(0, 2), boxes[0]);
    // A latitude of 0 or more must go with N, which covers the first row, where the latitude is
    // exactly 0.
    QCOMPARE(e.station->Latitude() >= 0, boxes[3] == QLatin1String("N"));
}

void TestEditorLocation::mapWithoutPickChangesNothing() {
    Editor e;
    // With the record's 30 minutes this makes 52.5, which differs from the stored 51.5, so the
    // markers show whether the map got the form or the record.
    e.form().txtLatDeg->setText(QStringLiteral("52"));
    const QString stamp = e.form().txtLastModified->text();
    // Taken after the edit, so it includes the 52 and only a change made by the map would show.
    const QList<cRecordForm::ControlValue> snapshot = e.form().Snapshot();
    e.form().cmdMap->click();
    QCOMPARE(e.mapDisplays, 1);
    // The map shows the form as edited, under the record's key.
    QVERIFY2(e.markers.startsWith(QStringLiteral("52.5")), qPrintable(e.markers));
    QCOMPARE(e.form().Snapshot(), snapshot);
    QCOMPARE(e.form().txtLastModified->text(), stamp);
    QCOMPARE(e.station->StationToString(false), e.before);
    QCOMPARE(e.station->Key(), QStringLiteral("ID:7"));
}

// The batch form has no record key of its own, yet the map must open on what is typed there and
// bring its pick back.
void TestEditorLocation::mapShowsTheUnkeyedBatchRecord() {
    Editor e;
    e.window.cmdCancel_Click();
    e.list->Highlight({0});
    frmRecord::SetDisplayRunner([&e](frmRecord& w) {
        cRecordForm& f = w.Form();
        // Only the degrees are typed. The map still opens at latitude 10, and the pick at 11, 21
        // then replaces both values.
        f.txtLatDeg->setText(QStringLiteral("10"));
        f.txtLonDeg->setText(QStringLiteral("20"));
        e.pick = std::make_pair(11.0, 21.0);
        f.cmdMap->click();
        w.cmdOK_Click();
    });
    QCOMPARE(e.window.BatchUpdate(e.stations, e.list.get()), 1);
    QCOMPARE(e.mapDisplays, 1);
    QVERIFY(e.ui.Messages.isEmpty());
    QVERIFY(e.markers.startsWith(QStringLiteral("10.")));
    QCOMPARE(e.station->Latitude(), 11.0);
    QCOMPARE(e.station->Longitude(), 21.0);
    // The site name was left blank in the batch form, so the record keeps its own.
    QCOMPARE(e.station->SiteName(), QStringLiteral("Hilltop"));
}

// Only the all-empty position is accepted. In the other rows the refusal lists exactly the boxes
// that are empty, and the text has to match in full.
void TestEditorLocation::positionIsRemovedWhole_data() {
    QTest::addColumn<QStringList>("emptied");
    QTest::addColumn<QString>("refusal"); // a line of the refusal; empty: saved
    const QStringList numbers{"txtLatDeg", "txtLatMin", "txtLatSec", "txtLonDeg", "txtLonMin", "txtLonSec"};
    QTest::newRow("every box") << numbers + QStringList{"txtLatNS", "txtLonEW"} << "";
    QTest::newRow("the numbers, the hemispheres kept")
        << numbers
        << "Position: a position needs every box. Fill Latitude degrees, Latitude minutes, Latitude seconds, "
           "Longitude degrees, Longitude minutes, Longitude seconds, or empty every position box to remove "
           "the "
           "position (Delete empties the N/S and E/W boxes)";
    QTest::newRow("the hemispheres alone")
        << QStringList{"txtLatNS", "txtLonEW"}
        << "Position: a position needs every box. Fill Latitude N/S, Longitude E/W, or empty every position "
           "box to remove the position (Delete empties the N/S and E/W boxes)";
    QTest::newRow("latitude seconds alone")
        << QStringList{"txtLatSec"}
        << "Position: a position needs every box. Fill Latitude seconds, or "
           "empty every position box to remove the position (Delete empties "
           "the N/S and E/W boxes)";
}

// The user empties position boxes by the keyboard: a number box by
// Backspace over its text, an N/S or E/W box by Delete in its picker. All
// eight emptied save the record without a position; some of them are
// refused with what to do, the empty boxes red.
void TestEditorLocation::positionIsRemovedWhole() {
    QFETCH(QStringList, emptied);
    QFETCH(QString, refusal);
    Editor e;
    // Without an active window no widget has the focus, and the key events below would have no
    // target.
    QApplication::setActiveWindow(&e.window);
    cRecordForm& f = e.form();
    for (const QString& name : emptied) {
        auto* box = e.window.findChild<QLineEdit*>(name);
        QVERIFY(box);
        box->setFocus(Qt::TabFocusReason);
        QWidget* focus = QApplication::focusWidget();
        // An N/S or E/W box passes the focus on to its picker, so there the focused widget must be
        // another one; a number box keeps it.
        QCOMPARE(focus == box, !name.endsWith(QLatin1String("NS")) && !name.endsWith(QLatin1String("EW")));
        QTest::keyClick(focus, focus == box ? Qt::Key_Backspace : Qt::Key_Delete);
    }
    // Takes the focus out of the last emptied box, so that leaving it is handled before the texts
    // are checked.
    f.txtSiteName->setFocus(Qt::TabFocusReason);
    for (const QString& name : emptied)
        QCOMPARE(e.window.findChild<QLineEdit*>(name)->text(), QString());
    // OK is pressed by its Alt+O shortcut, so the test uses the keyboard from start to finish.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
    if (refusal.isEmpty()) {
        QVERIFY(e.ui.Messages.isEmpty());
        QVERIFY(!e.window.isVisible());
        // An unset coordinate is one not greater than UnsetValue; written as a negation, the check
        // also accepts a NaN.
        QVERIFY(!(e.station->Latitude() > UnsetValue));
        QVERIFY(!(e.station->Longitude() > UnsetValue));
        return;
    }
    QCOMPARE(e.ui.Messages.size(), 1);
    // The refusal may begin with other lines; the one about the position has to be the last.
    QCOMPARE(e.ui.Messages[0].split(u'\n').last(), refusal);
    QVERIFY(e.window.isVisible());
    QCOMPARE(e.station->StationToString(false), e.before);
    for (const QString& name : emptied) {
        const QLineEdit* box = e.window.findChild<QLineEdit*>(name);
        // Only the emptied boxes are checked for red, and each must also explain in its tooltip
        // how to remove the position.
        QCOMPARE(box->palette().color(QPalette::Base), QColor(255, 0, 0));
        QVERIFY(
            box->toolTip().endsWith(QLatin1String(", or empty every position box to remove the position")));
    }
}

// Builds main with a QApplication, which the widgets need; the .moc file is included because the
// Q_OBJECT class is defined here and not in a header.
QTEST_MAIN(TestEditorLocation)
#include "tst_editorlocation.moc"
