/*
 * Tests the map window frmMap, from the marker text it builds to what a caller can read once a
 * display has ended. Most window tests install a Script, call one of the window's Show methods and
 * let the script's callback play the user; the checks after the call then read the position, zoom,
 * markers and controls left behind. The text builders are static, so their tests need no window.
 * One loopback server, started in initTestCase() and owned by the test object, answers the map's
 * requests for the whole run.
 */
#include "LoopbackHttpServer.h"
#include "RecordingAssignmentList.h"
#include "ScriptedUserInterface.h"
#include "TestSupport.h"

#include "map/WebMap.h"
#include "map/frmMap.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

#include <cmath>

namespace {

// Sets nothing but the position. Tests that want a colour or a label must add a source, name or
// key themselves; without them a record comes out with colour 0 and an empty label, as in
// showStationKeepsTheCallersCollection.
std::shared_ptr<cBCStation> Station(double latitude, double longitude) {
    auto station = std::make_shared<cBCStation>();
    station->setLatitude(latitude);
    station->setLongitude(longitude);
    return station;
}

// Three records a little apart; the second is hidden.
std::unique_ptr<cBCStations> ThreeStations() {
    auto stations = std::make_unique<cBCStations>();
    const double positions[3][2] = {{51.5, -0.125}, {51.6, -0.2}, {51.7, -0.3}};
    for (int i = 0; i < 3; ++i) {
        auto station = Station(positions[i][0], positions[i][1]);
        // Source 9 is what gives these records the colour 65280 that the expected marker texts
        // contain, since no colour of their own is set.
        station->setSource(9);
        station->setSiteName(QStringLiteral("Site %1").arg(i));
        station->setHidden(i == 1);
        // Keys run one ahead of the site names: the record at index 2 has key ID:3 but is called
        // Site 2, so a label shows which of the two it was taken from.
        stations->Add(station, QStringLiteral("ID:%1").arg(i + 1));
    }
    return stations;
}

// A display that does what the test says and then ends as OK would.
struct Script {
    // The runner is a static setting of frmMap and holds a pointer to this object, so keep one
    // Script alive at a time, do not copy it, and let it live until the last display of the test
    // has returned.
    Script() {
        frmMap::SetDisplayRunner([this](frmMap& map) {
            // Counted before Act runs, so inside Act the value 1 means the first display.
            // Callbacks use this to behave differently in later or nested displays.
            ++Displays;
            // Taken before Act can pick anything, so it shows whether a pick from an earlier
            // display leaked into this one.
            StartedWith << map.UpdatedPosition;
            // An empty std::function throws when called. Tests may leave Act unset, or set it to
            // nullptr, for a display in which the user does nothing.
            if (Act) Act(map);
        });
    }
    // Without this the static runner would keep pointing at a destroyed Script, and the next
    // display in another test would call into it.
    ~Script() { frmMap::SetDisplayRunner(nullptr); }
    std::function<void(frmMap&)> Act;
    int Displays = 0;
    QList<bool> StartedWith;
};

} // namespace

class TestMapWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        // QVERIFY leaves the function when it fails, so the base address is read only from a
        // server that is listening.
        QVERIFY(m_Server.Listen());
        // Every request of the map goes to the loopback stand-in.
        TestSupport::UseMapServices(m_Server.BaseUrl().toString(QUrl::StripTrailingSlash));
    }
    // Qt Test calls init() before each data row as well as before each plain test, so rows that
    // write globals such as g_PowerUnitIndex each begin with the reset.
    void init() { TestSupport::ResetGlobals(); }
    // Runs once, after the last test function, and not between tests.
    void cleanupTestCase() { QSettings().clear(); }

    // One marker record per label choice.
    void markerRecord_data() {
        // The label column holds the index of the label choice, the same number that cmbLabel
        // uses: 3 is the site name in both. A record reads latitude, longitude, label, colour,
        // azimuth, separated by commas.
        QTest::addColumn<int>("label");
        QTest::addColumn<int>("powerUnit");
        QTest::addColumn<double>("erp");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("key");
        QTest::newRow("no label, source colour, unset azimuth")
            << 0 << 0 << double(UnsetValue) << "51.500000,-0.125000,,65280,-9999"
            << "ID:17";
        QTest::newRow("index") << 1 << 0 << double(UnsetValue) << "51.500000,-0.125000,17,65280,-9999"
                               << "ID:17";
        // The comma of "Crystal, Palace" would split the label into two fields, so it is replaced
        // by a blank. The blank that followed it stays, which makes two.
        QTest::newRow("site name, comma and blank become two blanks")
            << 3 << 0 << double(UnsetValue) << "51.500000,-0.125000,Crystal  Palace,65280,-9999"
            << "ID:17";
        QTest::newRow("frequency") << 7 << 0 << double(UnsetValue)
                                   << "51.500000,-0.125000,98.5 MHz,65280,-9999"
                                   << "ID:17";
        // The ERP is held in dBkW. With power unit 1 it is shown in dBW, which adds 30: 10.0 dBkW
        // becomes 40.0 dBW. With unit 0 the next row shows it unchanged.
        QTest::newRow("ERP in dBW") << 9 << 1 << 10.0 << "51.500000,-0.125000,40.0 dBW,65280,-9999"
                                    << "ID:17";
        QTest::newRow("ERP in dBkW") << 9 << 0 << 10.0 << "51.500000,-0.125000,10.0 dBkW,65280,-9999"
                                     << "ID:17";
        // The unset marker value must not reach the label as a number; it becomes 0.0, and the
        // unit is left off.
        QTest::newRow("unset ERP") << 9 << 1 << double(UnsetValue) << "51.500000,-0.125000,0.0,65280,-9999"
                                   << "ID:17";
        // Choice 11 joins three values in one label: frequency 98.5, ERP 10.0 and the antenna
        // height of 150 set in the test body.
        QTest::newRow("frequency planning")
            << 11 << 0 << 10.0 << "51.500000,-0.125000,98.5 MHz/10.0 dBkW@150m,65280,-9999"
            << "ID:17";
        // A key without a number is its own index label; a padded number is read.
        QTest::newRow("index of a key without a number")
            << 1 << 0 << double(UnsetValue) << "51.500000,-0.125000,AB,65280,-9999"
            << "AB";
        // The prefix alone does not make a number: nothing after the colon can be read as digits,
        // so the whole key is the label.
        QTest::newRow("index of a key without digits")
            << 1 << 0 << double(UnsetValue) << "51.500000,-0.125000,ID:x,65280,-9999"
            << "ID:x";
        QTest::newRow("index of a padded number")
            << 1 << 0 << double(UnsetValue) << "51.500000,-0.125000,7,65280,-9999"
            << "ID:007";
        // Keys follow the same comma rule as site names, because they end up in the same
        // comma-separated record.
        QTest::newRow("index key with a comma")
            << 1 << 0 << double(UnsetValue) << "51.500000,-0.125000,A B,65280,-9999"
            << "A,B";
    }
    void markerRecord() {
        QFETCH(int, label);
        QFETCH(int, powerUnit);
        QFETCH(double, erp);
        QFETCH(QString, expected);
        QFETCH(QString, key);
        // German writes a decimal comma. The expected texts keep the point, so the record must be
        // formatted independently of the user's locale; otherwise 51,500000 would be read as two
        // fields.
        TestSupport::LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
        g_PowerUnitIndex = powerUnit;
        auto station = Station(51.5, -0.125);
        cBCStations keyed;
        // The record gets its key by being added to a collection, and the index label is derived
        // from that key: ID:17 gives 17.
        keyed.Add(station, key);
        station->setSource(9);
        station->setSiteName(QStringLiteral("Crystal, Palace"));
        station->setFrequency(98.5);
        station->setTotalERP(erp);
        station->setAntennaHeight(150);
        QCOMPARE(frmMap::StationMarkerRecord(*station, label), expected);
    }

    // A record's own colour and azimuth win over the defaults.
    void markerRecordColourAndAzimuth() {
        auto station = Station(-33.86, 151.2);
        // No source is set here, so 255 can only have come from the record itself.
        station->setColour(255);
        station->setAntennaAzimuth(22.5);
        QCOMPARE(frmMap::StationMarkerRecord(*station, 0), QStringLiteral("-33.860000,151.200000,,255,22.5"));
    }

    // Hidden records never show; with a list, only highlighted rows do.
    void stationMarkersText_data() {
        QTest::addColumn<bool>("withList");
        // These are row numbers of the list, not positions in the collection.
        QTest::addColumn<QList<int>>("highlighted");
        QTest::addColumn<QString>("expected");
        const QString first = QStringLiteral("51.500000,-0.125000,,65280,-9999");
        const QString third = QStringLiteral("51.700000,-0.300000,,65280,-9999");
        // Records are joined by a carriage return with none at the end. The marker parser treats a
        // trailing one as an empty record and reports the text as not completed.
        QTest::newRow("no list: all not hidden") << false << QList<int>{} << first + u'\r' + third;
        // The hidden record has no row in the list, so row 1 is the third station and not the
        // second.
        QTest::newRow("list: second row") << true << QList<int>{1} << third;
        QTest::newRow("list: both rows") << true << QList<int>{0, 1} << first + u'\r' + third;
        // A list without a highlighted row gives an empty text. It does not fall back to showing
        // everything, which is what passing no list does.
        QTest::newRow("list: none") << true << QList<int>{} << "";
    }
    void stationMarkersText() {
        QFETCH(bool, withList);
        QFETCH(QList<int>, highlighted);
        QFETCH(QString, expected);
        auto stations = ThreeStations();
        // The list is built on the collection by reference, so the collection is declared first
        // and outlives it.
        RecordingAssignmentList list(*stations);
        for (int row : highlighted)
            list.SetHighlighted(row, true);
        QCOMPARE(frmMap::StationMarkersText(*stations, withList ? &list : nullptr, 0), expected);
    }

    void vertexMarkersText() {
        // A vertex is written as x and then y, longitude before latitude, while the record puts
        // latitude first: {1, 50} becomes 50.000000,1.000000. Vertex records end at the colour
        // 65535 and have no azimuth field.
        const QList<cVertexIndex::Vertex> vertices{{1, 50}, {2, 51}};
        QCOMPARE(frmMap::VertexMarkersText(vertices),
                 QStringLiteral("50.000000,1.000000,,65535\r51.000000,2.000000,,65535"));
    }

    void cursorPanel_data() {
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("distance");
        QTest::addColumn<QString>("tail");
        // The distance comes in metres and is shown in whole kilometres, so 12345.6 gives 12. The
        // angle is turned round to 360 minus its value: 45 becomes 315, and -90 in the next row
        // becomes 90.
        QTest::newRow("12 km, angle 45") << 45.0 << 12345.6 << " 12 km 315 °";
        // Half a kilometre rounds up to 1; rounding halves to even would show 0.
        QTest::newRow("angle -90") << -90.0 << 500.0 << " 1 km 90 °";
        // An angle of 0 must stay 0 and not turn into 360.
        QTest::newRow("grouped thousands") << 0.0 << 1234567.0 << " 1,235 km 0 °";
    }
    void cursorPanel() {
        QFETCH(double, angle);
        QFETCH(double, distance);
        QFETCH(QString, tail);
        const QString text = frmMap::CursorPanelText(51.5, -0.125, angle, distance);
        // Longitude -0.125 is 0.125 * 60 = 7.5 minutes, hence 07' 30" with W in place of the sign.
        // Degrees of longitude are padded to three digits, those of latitude to two.
        QVERIFY2(text.startsWith(QStringLiteral("Cursor: 51°N 30' 00\" 000°W 07' 30\"")), qPrintable(text));
        QVERIFY2(text.endsWith(tail), qPrintable(text));
    }

    // The user's group separator goes into the distance.
    void cursorPanelGroupsInTheUsersLocale() {
        // The panel is read by people and follows the locale, unlike the marker record, which is
        // read by the parser and must not.
        TestSupport::LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
        QVERIFY(frmMap::CursorPanelText(0, 0, 0, 1234567.0).endsWith(QStringLiteral(" 1.235 km 0 °")));
    }

    // The station display shows the highlighted rows of the caller's
    // collection, fits one record at zoom 10 and keeps nothing afterwards.
    void showStations() {
        Script script;
        frmMap map;
        auto stations = ThreeStations();
        RecordingAssignmentList list(*stations);
        // Row 1 of the list is the third station, because the hidden second one is left out of the
        // rows.
        list.SetHighlighted(1, true);
        // A check that fails inside the callback returns from the callback only. The display then
        // ends normally and the rest of the test still runs, although the test is already marked
        // as failed.
        script.Act = [&](frmMap& m) {
            QCOMPARE(m.wmpMap->Markers(), QStringLiteral("51.700000,-0.300000,,65280,-9999"));
            QCOMPARE(m.wmpMap->Zoom(), 10);
            // As long as nothing has been picked, the position offered to the caller follows the
            // centre of the map.
            QCOMPARE(m.UpdatedLatitude, m.wmpMap->CentreLatitude());
            QCOMPARE(m.UpdatedLongitude, m.wmpMap->CentreLongitude());
            // A label change shows at once.
            m.cmbLabel->setCurrentIndex(3);
            QCOMPARE(m.wmpMap->Markers(), QStringLiteral("51.700000,-0.300000,Site 2,65280,-9999"));
        };
        map.ShowStations(*stations, &list);
        QCOMPARE(script.Displays, 1);
        // Compared with a tolerance because the centre is computed from the markers and not copied
        // from the record.
        QVERIFY(std::fabs(map.wmpMap->CentreLatitude() - 51.7) < 1e-9);
        QCOMPARE(stations->Count(), 3);
        // The label choice carries over; without a held collection a label
        // change leaves the map alone.
        QCOMPARE(map.cmbLabel->currentIndex(), 3);
        script.Act = [](frmMap& m) { m.cmbLabel->setCurrentIndex(0); };
        // A plain display brings no markers of its own, so the text of the station display is
        // still on the map. The empty StationMarkers() shows that the window no longer holds the
        // records behind it.
        map.ShowPlain();
        QVERIFY(map.StationMarkers().isEmpty());
        // Still labelled Site 2: switching to choice 0 had no collection to rebuild the text from.
        QCOMPARE(map.wmpMap->Markers(), QStringLiteral("51.700000,-0.300000,Site 2,65280,-9999"));
    }

    // A record shown on its own never empties the caller's collection, even
    // when it comes while that collection is on the map.
    void showStationKeepsTheCallersCollection() {
        Script script;
        frmMap map;
        auto stations = ThreeStations();
        auto edited = Station(52, 1);
        {
            cBCStations keyed; // gives the record its key
            // The temporary collection lives only in this block. Once it is gone, `edited` is the
            // single owner again, which the use count at the end depends on.
            keyed.Add(edited, QStringLiteral("ID:9"));
        }
        script.Act = [&](frmMap& m) {
            // Shows a second record from within the first display. The condition stops the
            // callback from nesting again when it is entered with a count above 1, which would
            // otherwise recurse without end.
            if (script.Displays == 1) m.ShowStation(edited);
        };
        map.ShowStations(*stations, nullptr);
        QCOMPARE(stations->Count(), 3);
        map.ShowStation(edited);
        QCOMPARE(stations->Count(), 3);
        QCOMPARE(map.wmpMap->Markers(), QStringLiteral("52.000000,1.000000,,0,-9999"));
        // The window must let go of the record after the display. The callback captures it by
        // reference, so it adds no owner, and a count above 1 would mean that something still
        // holds it.
        QCOMPARE(edited.use_count(), 1);
    }

    // A picked position survives everything until the display ends; OK
    // returns it, Cancel drops it, and the next display starts without it.
    void pickedPosition_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("OK") << false;
        QTest::newRow("Cancel") << true;
    }
    void pickedPosition() {
        QFETCH(bool, cancel);
        Script script;
        ScriptedUserInterface ui;
        // One answer is queued for the single prompt that Ctrl+F opens further down.
        ui.Inputs << QString();
        frmMap map;
        script.Act = [&](frmMap& m) {
            // The second display must leave the map alone, so that it can show that no pick is
            // carried over from the first.
            if (script.Displays > 1) return;
            m.wmpMap_DoubleClick(48.123456, 2.5);
            // Help, a location search and another program take the window's
            // activation and give it back.
            m.wmpMap_KeyDown(112, 0);
            // In these key calls the second argument 2 stands for Ctrl; 70 is the F key, which
            // opens the location prompt.
            m.wmpMap_KeyDown(70, 2);
            QEvent deactivate(QEvent::WindowDeactivate), activate(QEvent::WindowActivate);
            // sendEvent delivers at once and does not take ownership, so the events may live on
            // the stack.
            QCoreApplication::sendEvent(&m, &deactivate);
            QCoreApplication::sendEvent(&m, &activate);
            if (cancel)
                m.cmdCancel_Click();
            else
                m.cmdOK_Click();
        };
        map.ShowPosition(QStringLiteral("51.5,-0.1"), 1);
        QCOMPARE(map.UpdatedPosition, !cancel);
        // The coordinates stay set after Cancel too. A caller has to look at UpdatedPosition to
        // know whether they are a choice of the user.
        QCOMPARE(map.UpdatedLatitude, 48.123456);
        QCOMPARE(map.UpdatedLongitude, 2.5);
        // The pick became the only marker, with five decimals.
        QCOMPARE(map.wmpMap->Markers(), QStringLiteral("48.12346,2.50000"));
        // The reference panel has moved from 51.5 to the pick: 0.123456 * 60 is 7.4 minutes, shown
        // as 07'.
        QVERIFY(map.PanelText(3).startsWith(QStringLiteral("Reference: 48°N 07'")));
        // isVisibleTo tells whether the control would show if the window did. isVisible would be
        // false here, since the window itself is not open.
        QVERIFY(map.cmbLabel->isVisibleTo(&map));
        QCOMPARE(ui.Titles, QStringList{"Map control help"});
        QCOMPARE(ui.Prompts, QStringList{"Enter address / place name / postcode etc.)"});

        map.ShowPlain();
        // Neither display began with a pick, although the first one ended with one in the OK row.
        QCOMPARE(script.StartedWith, (QList<bool>{false, false}));
        QVERIFY(!map.UpdatedPosition);
    }

    // Outside a position display a pick leaves the markers.
    void pickDuringStationDisplayKeepsMarkers() {
        Script script;
        frmMap map;
        auto stations = ThreeStations();
        script.Act = [](frmMap& m) { m.wmpMap_DoubleClick(10, 20); };
        map.ShowStations(*stations, nullptr);
        // The pick itself counts as in a position display; what differs is that the station
        // markers are not replaced by it.
        QVERIFY(map.UpdatedPosition);
        QVERIFY(map.wmpMap->Markers().startsWith(QStringLiteral("51.500000,-0.125000")));
    }

    // Every zoom the window asks for stays within 1 to 21.
    void zoomLimits_data() {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<int>("zoom");
        // Key 0 means that no key is pressed, so those rows test the opening fit alone.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("fit at zoom 0") << "0,0" << 0 << 0 << 1;
        QTest::newRow("fit at zoom 30") << "0,0" << 30 << 0 << 21;
        // 0.000009 degrees of latitude is about one metre, so a fit would go far closer than the
        // map allows and has to stop at 21.
        QTest::newRow("fit of two points a metre apart") << "51.5,0\r51.500009,0" << 1 << 0 << 21;
        // 33 and 34 are Page Up and Page Down, and 82 is R. Each zoom key moves one step and stops
        // at the limit.
        QTest::newRow("Page Up at 21") << "0,0" << 21 << 33 << 21;
        QTest::newRow("Page Up at 5") << "0,0" << 5 << 33 << 6;
        QTest::newRow("Page Down at 1") << "0,0" << 1 << 34 << 1;
        QTest::newRow("Page Down at 5") << "0,0" << 5 << 34 << 4;
        // A single point has no extent to fit, so R keeps the zoom as it is and only centres.
        QTest::newRow("R refits a point at its zoom") << "0,0" << 7 << 82 << 7;
    }
    void zoomLimits() {
        QFETCH(QString, marker);
        QFETCH(int, zoom);
        QFETCH(int, key);
        QFETCH(int, expected);
        Script script;
        frmMap map;
        script.Act = [key](frmMap& m) {
            if (key) m.wmpMap_KeyDown(key, 0);
        };
        map.ShowPosition(marker, zoom);
        QCOMPARE(map.wmpMap->Zoom(), expected);
    }

    // R fits the markers shown and drops the pick, keeping its position;
    // a zoom that a host set outside the limits comes back within them.
    void resetView() {
        Script script;
        frmMap map;
        script.Act = [](frmMap& m) {
            m.wmpMap_DoubleClick(10, 20);
            // Goes straight to the map control, past the window's limits, to leave a zoom of 0
            // behind.
            m.wmpMap->CentreMap(0, 0, 0);
            m.wmpMap_KeyDown(82, 0);
        };
        map.ShowPosition(QStringLiteral("51.5,-0.1"), 1);
        QVERIFY(!map.UpdatedPosition);
        // R clears the flag but leaves the coordinates, so 10 is still readable.
        QCOMPARE(map.UpdatedLatitude, 10.0);
        QCOMPARE(map.wmpMap->Zoom(), 1);
        // The centre returns to the pick at latitude 10, not to the opening marker at 51.5: the
        // pick had become the marker, and R fits what is shown.
        QVERIFY(std::fabs(map.wmpMap->CentreLatitude() - 10) < 1e-4);
    }

    // Arrows scroll towards their own direction; C and F act only with Ctrl.
    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("shift");
        // The north and east columns hold the sign of the expected movement of the centre, not a
        // distance, so the rows do not depend on the scroll step.
        QTest::addColumn<int>("north");
        QTest::addColumn<int>("east");
        QTest::addColumn<int>("prompts");
        QTest::newRow("left") << 37 << 0 << 0 << -1 << 0;
        QTest::newRow("up") << 38 << 0 << 1 << 0 << 0;
        QTest::newRow("right") << 39 << 0 << 0 << 1 << 0;
        QTest::newRow("down") << 40 << 0 << -1 << 0 << 0;
        QTest::newRow("F alone") << 70 << 0 << 0 << 0 << 0;
        QTest::newRow("Ctrl+F") << 70 << 2 << 0 << 0 << 1;
        // Uses Shift, value 1, to show that a modifier other than Ctrl is not enough.
        QTest::newRow("C alone") << 67 << 1 << 0 << 0 << 0;
        QTest::newRow("other key") << 65 << 2 << 0 << 0 << 0;
    }
    void keys() {
        QFETCH(int, key);
        QFETCH(int, shift);
        QFETCH(int, north);
        QFETCH(int, east);
        QFETCH(int, prompts);
        Script script;
        ScriptedUserInterface ui;
        ui.Inputs << QString();
        frmMap map;
        script.Act = [=](frmMap& m) { m.wmpMap_KeyDown(key, shift); };
        map.ShowPosition(QStringLiteral("10,10"), 8);
        // Differences below 1e-9 count as no movement, so that rounding in the centre does not
        // look like a scroll.
        const auto sign = [](double d) { return std::fabs(d) < 1e-9 ? 0 : d > 0 ? 1 : -1; };
        QCOMPARE(sign(map.wmpMap->CentreLatitude() - 10), north);
        QCOMPARE(sign(map.wmpMap->CentreLongitude() - 10), east);
        QCOMPARE(map.wmpMap->Zoom(), 8);
        QCOMPARE(int(ui.Prompts.size()), prompts);
    }

    // Keys pressed on the map reach the key commands; Esc cancels.
    void keyEventsOnTheMap() {
        Script script;
        ScriptedUserInterface ui;
        ui.Inputs << QString();
        frmMap map;
        script.Act = [](frmMap& m) {
            // These go through the real key events of the map widget, where the keys test calls
            // the handler directly. Page Up takes the zoom from 8 to 9, and Right moves the centre
            // east of 10.
            QTest::keyClick(m.wmpMap, Qt::Key_PageUp);
            QTest::keyClick(m.wmpMap, Qt::Key_Right);
            QTest::keyClick(m.wmpMap, Qt::Key_F, Qt::ControlModifier);
            QTest::keyClick(m.wmpMap, Qt::Key_F1);
            // Picked just before Esc, so that the flag being false at the end proves that Esc
            // cancelled.
            m.wmpMap_DoubleClick(1, 1);
            QTest::keyClick(m.wmpMap, Qt::Key_Escape);
        };
        map.ShowPosition(QStringLiteral("10,10"), 8);
        QCOMPARE(map.wmpMap->Zoom(), 9);
        QVERIFY(map.wmpMap->CentreLongitude() > 10);
        QCOMPARE(ui.Prompts.size(), 1);
        QCOMPARE(ui.Titles, QStringList{"Map control help"});
        QCOMPARE(ui.Messages.first(), frmMap::HelpText());
        QVERIFY(!map.UpdatedPosition);
    }

    // The popup's option toggles write the main window's flags, tell the
    // main window and redraw what the map shows now.
    void optionToggles_data() {
        QTest::addColumn<QString>("item");
        // The popup and the main window can use different names for the same option. The repeats
        // row is the one where they differ, and the callback must report the main window's name.
        QTest::addColumn<QString>("mainItem");
        QTest::newRow("grey") << "mnuGreybackdrop"
                              << "mnuGreybackdrop";
        QTest::newRow("placement") << "mnuMapLabelPlacement"
                                   << "mnuMapLabelPlacement";
        QTest::newRow("repeats") << "mnuMapReduceRepeatedLabels"
                                 << "mnuMapRepeatedLabels";
        QTest::newRow("icon") << "mnuMapShowSimpleIcon"
                              << "mnuMapShowSimpleIcon";
        QTest::newRow("scale bar") << "mnuMapShowScaleBar"
                                   << "mnuMapShowScaleBar";
    }
    void optionToggles() {
        QFETCH(QString, item);
        QFETCH(QString, mainItem);
        // The order must match the list in mapState below, because the index of the changed flag
        // is used to look up the map option.
        bool* const flags[] = {&g_GreyBackdrop, &g_AutoLabelPlacement, &g_ReduceRepeatedLabels,
                               &g_ShowSimpleIcon, &g_ShowScaleBar};
        // With each flag on, the first trigger turns exactly one off, and that one identifies the
        // option under test.
        for (bool* flag : flags)
            *flag = true;
        Script script;
        frmMap map;
        QStringList told;
        map.MapOptionChanged = [&](const QString& name, bool on) { told << name + (on ? u'+' : u'-'); };
        const auto mapState = [&] {
            const WebMap& w = *map.wmpMap;
            return QList<bool>{w.GreyBackdrop(), w.LabelAutoPlacement(), w.LabelReduceRepeats(),
                               w.SimpleIcon(), w.ScaleBar()};
        };
        const auto flagState = [&] {
            QList<bool> state;
            for (bool* flag : flags)
                state << *flag;
            return state;
        };
        auto stations = ThreeStations();
        // Puts station markers on the map first. If a toggle redrew the last station text instead
        // of what is shown now, the vertex check below would fail.
        map.ShowStations(*stations, nullptr);
        const QString vertices = QStringLiteral("50.000000,1.000000,,65535\r51.000000,2.000000,,65535");
        QList<bool> toggled;
        script.Act = [&](frmMap& m) {
            m.PopupItem(item)->trigger();
            // Has to be read during the display, since the vertex display puts back the settings
            // it borrowed when it ends.
            toggled = mapState();
            QCOMPARE(m.wmpMap->Markers(), vertices);
            QCOMPARE(m.wmpMap->MarkerSet().Items().size(), size_t(2));
        };
        map.ShowVertices({{1, 50}, {2, 51}});
        QCOMPARE(told, QStringList{mainItem + u'-'});
        QCOMPARE(flagState().count(false), 1);
        // Only the toggled option is compared here, because the vertex display sets label
        // placement and simple icon to its own values.
        QCOMPARE(toggled[flagState().indexOf(false)], false);
        QVERIFY(!map.PopupItem(item)->isChecked());

        script.Act = [&](frmMap& m) {
            m.PopupItem(item)->trigger();
            toggled = mapState();
        };
        map.ShowPlain();
        QCOMPARE(told.last(), mainItem + u'+');
        QCOMPARE(flagState().count(false), 0);
        // A plain display borrows no settings, so after switching the option back the five map
        // options can be compared with the flags as a whole.
        QCOMPARE(toggled, flagState());
    }

    // The window takes the main window's flags when it loads.
    void optionsFollowTheFlagsAtLoad() {
        // The flags must be set before the window is constructed, as that is when the popup items
        // take them.
        g_GreyBackdrop = false;
        g_ShowScaleBar = false;
        g_AutoLabelPlacement = true;
        frmMap map;
        QVERIFY(!map.PopupItem(QStringLiteral("mnuGreybackdrop"))->isChecked());
        QVERIFY(!map.PopupItem(QStringLiteral("mnuMapShowScaleBar"))->isChecked());
        QVERIFY(map.PopupItem(QStringLiteral("mnuMapLabelPlacement"))->isChecked());
        // The map keeps its own options until the first marker build.
        QVERIFY(map.wmpMap->GreyBackdrop());
        Script script;
        auto stations = ThreeStations();
        // Building the station markers is what carries the flags over to the map.
        map.ShowStations(*stations, nullptr);
        QVERIFY(!map.wmpMap->GreyBackdrop());
        QVERIFY(!map.wmpMap->ScaleBar());
    }

    // One size item carries the mark; the shown markers are drawn again.
    void sizeItems() {
        Script script;
        frmMap map;
        // No size is marked until the user chooses one.
        for (int i = 0; i < 3; ++i)
            QVERIFY(!map.PopupItem(QStringLiteral("mnuOverlayScaleFactor(%1)").arg(i))->isChecked());
        script.Act = [](frmMap& m) {
            m.PopupItem(QStringLiteral("mnuOverlayScaleFactor(0)"))->trigger();
            // The second choice has to clear the mark of the first; index 2 stands for a factor of
            // 0.8.
            m.PopupItem(QStringLiteral("mnuOverlayScaleFactor(2)"))->trigger();
        };
        map.ShowPosition(QStringLiteral("1,2"), 5);
        QCOMPARE(map.wmpMap->IconScaleFactor(), 0.8f);
        QVERIFY(!map.PopupItem(QStringLiteral("mnuOverlayScaleFactor(0)"))->isChecked());
        QVERIFY(!map.PopupItem(QStringLiteral("mnuOverlayScaleFactor(1)"))->isChecked());
        QVERIFY(map.PopupItem(QStringLiteral("mnuOverlayScaleFactor(2)"))->isChecked());
        QCOMPARE(map.wmpMap->Markers(), QStringLiteral("1,2"));
    }

    // The vertex display borrows three map settings and gives them back.
    void showVerticesRestoresTheMap() {
        Script script;
        frmMap map;
        // The three values set here are the opposite of what the vertex display uses, so both the
        // borrowing and the return can be seen.
        map.wmpMap->setIconScaleFactor(1.2f);
        map.wmpMap->setLabelAutoPlacement(true);
        map.wmpMap->setSimpleIcon(false);
        script.Act = [](frmMap& m) {
            QCOMPARE(m.wmpMap->IconScaleFactor(), 0.2f);
            QVERIFY(!m.wmpMap->LabelAutoPlacement());
            QVERIFY(m.wmpMap->SimpleIcon());
        };
        map.ShowVertices({{1, 50}, {2, 51}});
        QCOMPARE(map.wmpMap->IconScaleFactor(), 1.2f);
        QVERIFY(map.wmpMap->LabelAutoPlacement());
        QVERIFY(!map.wmpMap->SimpleIcon());
    }

    // Provider and type lists: the chosen provider's types show and go to
    // the map with it; the choices carry over to the next display.
    void providerAndType() {
        Script script;
        frmMap map;
        script.Act = [](frmMap& m) {
            // cmbMapType holds one list for each provider, indexed like cmbMapSource, so provider
            // 1 goes with cmbMapType[1].
            m.cmbMapSource->setCurrentIndex(1);
            m.cmbMapType[1]->setCurrentIndex(1);
        };
        map.ShowPosition(QStringLiteral("1,2"), 5);
        QCOMPARE(map.wmpMap->MapSource(), QStringLiteral("Microsoft"));
        QCOMPARE(map.wmpMap->MapType(), QStringLiteral("Aerial"));
        QVERIFY(map.cmbMapType[1]->isVisibleTo(&map));
        QVERIFY(!map.cmbMapType[0]->isVisibleTo(&map));
        QStringList items;
        for (int i = 0; i < map.cmbMapType[1]->count(); ++i)
            items << map.cmbMapType[1]->itemText(i);
        QCOMPARE(items, (QStringList{"Road", "Aerial", "AerialWithLabels", "OrdnanceSurvey"}));
        script.Act = nullptr;
        map.ShowPlain();
        QCOMPARE(map.cmbMapSource->currentIndex(), 1);
    }

    // The title bar's close box ends the display as OK does, the display's
    // last steps run on live controls, and the next use starts afresh.
    void closeBox() {
        Script script;
        frmMap map;
        map.wmpMap->setIconScaleFactor(1.2f);
        script.Act = [](frmMap& m) {
            m.cmbMapSource->setCurrentIndex(2);
            m.wmpMap_DoubleClick(5, 6);
            // Closes the window from within its own display, while the Show call still has steps
            // to run on the controls.
            m.close();
        };
        map.ShowPosition(QStringLiteral("1,2"), 5);
        QVERIFY(map.UpdatedPosition);
        QCOMPARE(map.UpdatedLatitude, 5.0);
        QVERIFY(map.cmbLabel->isVisibleTo(&map));

        script.Act = nullptr;
        map.ShowVertices({{1, 50}});
        // After a close the provider is back at the first entry and the icon factor at 1.0, not 2
        // and 1.2. After OK, by contrast, the choices are kept, as providerAndType shows.
        QCOMPARE(map.cmbMapSource->currentIndex(), 0);
        QCOMPARE(map.wmpMap->MapSource(), QStringLiteral("Google"));
        QCOMPARE(map.wmpMap->IconScaleFactor(), 1.0f);

        // The vertex display has settings to give back after the callback, so a close here
        // exercises those last steps too.
        script.Act = [](frmMap& m) { m.close(); };
        map.ShowVertices({{1, 50}});
        QVERIFY(!map.Displaying());
    }

    void termsOfUseButton() {
        Script script;
        ScriptedUserInterface ui;
        frmMap map;
        script.Act = [](frmMap& m) {
            // The button opens the terms of the provider chosen at that moment, so the choice
            // comes before the click.
            m.cmbMapSource->setCurrentIndex(2);
            m.cmdToU->click();
        };
        map.ShowPlain();
        QCOMPARE(ui.Opened.size(), 1);
        QVERIFY(ui.Opened[0].endsWith(QStringLiteral("/terms-of-use")));
    }

    void mouseMovePanels() {
        Script script;
        frmMap map;
        script.Act = [](frmMap& m) { m.wmpMap_MouseMove(1, 2, 45, 12345.6); };
        map.ShowPosition(QStringLiteral("51.5,-0.125"), 5);
        // The panel shows the same text that CursorPanelText builds, here 12 km and 360 - 45 = 315
        // degrees. Moving the mouse leaves the centre and reference panels at the opening
        // position.
        QVERIFY(map.PanelText(1).endsWith(QStringLiteral(" 12 km 315 °")));
        QCOMPARE(map.PanelText(2), QStringLiteral("Centre: 51°N 30' 00\" 000°W 07' 30\""));
        QCOMPARE(map.PanelText(3), QStringLiteral("Reference: 51°N 30' 00\" 000°W 07' 30\""));
    }

    // Without a display runner the window shows before the map is fetched,
    // so that "fetching map..." and then the failure text can be seen; the
    // centre panel shows the view from the start.
    void fetchNoticesShowOnTheOpenWindow() {
        frmMap map;
        // Pairs each notice with whether the window was visible at that moment; the order of the
        // two is what this test is about.
        QList<QPair<QString, bool>> seen;
        connect(map.wmpMap, &WebMap::NoticeChanged, &map, [&](const QString& text) {
            seen << qMakePair(text, map.isVisible());
            // Nobody is there to close the window, so the failure text ends the display. The zero
            // timer defers this until the notice has been handled and control is back in the event
            // loop.
            if (text == WebMap::FailureText())
                QTimer::singleShot(0, &map, [&map] { static_cast<QDialog&>(map).reject(); });
        });
        auto stations = ThreeStations();
        RecordingAssignmentList list(*stations);
        list.SetHighlighted(0, true);
        map.ShowStations(*stations, &list);
        QVERIFY(!map.Displaying());
        QVERIFY(seen.size() >= 2);
        QCOMPARE(seen.first(), qMakePair(QStringLiteral("fetching map..."), true));
        QCOMPARE(seen.last().first, WebMap::FailureText());
        QVERIFY(map.PanelText(2).startsWith(QStringLiteral("Centre: 51°N 30' 00\"")));
    }

    // F9 asks again for a map that never came; a map that came is kept.
    void plainDisplayFetchesAMissingMap() {
        Script script;
        frmMap map;
        // A new, empty cache folder, so the map cannot be answered from images stored earlier and
        // has to ask the server.
        QTemporaryDir cache;
        map.wmpMap->setCacheFolder(cache.path());
        QSignalSpy notices(map.wmpMap, &WebMap::NoticeChanged);
        map.ShowPlain();
        QCOMPARE(script.Displays, 1);
        QCOMPARE(map.wmpMap->Notice(), WebMap::FailureText());
        QVERIFY(!map.wmpMap->MapShown());

        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::green);
        QByteArray png;
        // Writes the PNG into memory. The buffer must be open for writing before the image is
        // saved to it.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        m_Server.SetReply(QStringLiteral("/maps/api/staticmap"), {200, png, "image/png", false});
        // The earlier failure must not stick: the map has no picture yet, so this display asks
        // again and now gets one.
        map.ShowPlain();
        QVERIFY(map.wmpMap->MapShown());
        QCOMPARE(map.wmpMap->Notice(), QString());
        // Cleared so that the spy counts only the third display, which must not raise a notice
        // because the picture is already there.
        notices.clear();
        map.ShowPlain();
        QCOMPARE(notices.size(), 0);
        QCOMPARE(script.Displays, 3);
        // The server is shared by the tests of this class, so the reply goes back to a failure.
        m_Server.SetReply(QStringLiteral("/maps/api/staticmap"), {404, "Not found", "text/plain", false});
    }

private:
    LoopbackHttpServer m_Server;
};

// The window tests need a full QApplication, which this macro creates when the widgets module is
// in use.
QTEST_MAIN(TestMapWindow)
#include "tst_mapwindow.moc"
