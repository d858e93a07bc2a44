/*
 * Tests two commands that update the checked records of a collection: moving frequencies to a TV
 * channel's centre or vision carrier, and fetching effective heights from the ITU service. A
 * loopback HTTP server shared by the slots stands in for that service, so a heights test sets its
 * reply and clears the logged requests before it runs the command. RecordingAssignmentList and
 * RecordingMainServices capture the status, refreshed rows and report lines. The tests compare
 * these with the changed records and the number of requests.
 */
#include "LoopbackHttpServer.h"
#include "RecordingAssignmentList.h"
#include "RecordingMainServices.h"
#include "TestSupport.h"
#include "analysis/mFrequencyUpdates.h"
#include "model/cBCStations.h"

#include <QSettings>
#include <QTcpServer>
#include <QtTest>

using namespace mFrequencyUpdates;

namespace {

// Frequency is in MHz and bandwidth in kHz, as in 473.1 and 8000. The caller keeps the shared
// pointer to look at the record after the command has run.
std::shared_ptr<cBCStation> Record(double frequency, double bandwidth, bool checked) {
    auto s = std::make_shared<cBCStation>();
    s->setBandwidth(bandwidth);
    s->setFrequency(frequency);
    s->setSelected(checked);
    return s;
}

// 36 effective-height lines, the one of `oddAzimuth` carrying `oddValue`.
QByteArray HeightsReply(int oddAzimuth = -1, const QByteArray& oddValue = {}) {
    // The height at azimuth a is 200 + a, so 10 degrees gives 210 and 350 gives the maximum, 550.
    // The default azimuth -1 matches no line and yields a fully valid reply.
    QByteArray body = "t_site_alt=55\n";
    for (int a = 0; a < 360; a += 10)
        body += "t_eff_hgt@azm" + QByteArray::number(a) + "=" +
                (a == oddAzimuth ? oddValue : QByteArray::number(200 + a)) + "\n";
    return body;
}

} // namespace

class TestFrequencyUpdates : public QObject {
    Q_OBJECT
    LoopbackHttpServer m_Server;

private slots:
    // The server has to listen before its address is handed on as the heights service, as the
    // requests are to reach this running instance.
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        QVERIFY(m_Server.Listen());
        TestSupport::UseHeightsServer(m_Server.BaseUrl().toString());
    }

    // The expected carrier is the centre less half the bandwidth plus 1.25 MHz: 474 - 4 + 1.25 =
    // 471.25, and for 7 MHz 177.5 - 3.5 + 1.25 = 175.25. Rows that must not move repeat the input
    // in both columns.
    void channelMoves_data() {
        QTest::addColumn<double>("frequency");
        QTest::addColumn<double>("bandwidth");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<double>("centre");
        QTest::addColumn<double>("carrier");
        QTest::newRow("UHF ch21") << 473.1 << 8000.0 << true << 474.0 << 471.25;
        QTest::newRow("VHF E5, 7 MHz") << 176.9 << 7000.0 << true << 177.5 << 175.25;
        QTest::newRow("Band III D, 8 MHz") << 177.2 << 8000.0 << true << 178.0 << 175.25;
        // The channel stays the 8 MHz one around 474, but the carrier is reckoned with the
        // record's own 7 MHz: 474 - 3.5 + 1.25 = 471.75.
        QTest::newRow("UHF at 7 MHz keeps it") << 474.6 << 7000.0 << true << 474.0 << 471.75;
        QTest::newRow("FM not a TV bandwidth") << 98.5 << 300.0 << true << 98.5 << 98.5;
        // The bandwidth must match a TV bandwidth exactly; 1 kHz less leaves the record alone.
        QTest::newRow("7999 kHz") << 473.1 << 7999.0 << true << 473.1 << 473.1;
        QTest::newRow("no channel") << 300.0 << 8000.0 << true << 300.0 << 300.0;
        QTest::newRow("unchecked") << 473.1 << 8000.0 << false << 473.1 << 473.1;
    }
    void channelMoves() {
        QFETCH(double, frequency);
        QFETCH(double, bandwidth);
        QFETCH(bool, checked);
        QFETCH(double, centre);
        QFETCH(double, carrier);
        // Serves both targets, since a row changes either both frequencies or neither. The exact
        // comparison works because unmoved rows repeat the same literal.
        const bool moves = centre != frequency;
        for (const auto& [target, expected] : {std::pair{FrequencyTarget::ChannelCentre, centre},
                                               std::pair{FrequencyTarget::VisionCarrier, carrier}}) {
            // A fresh collection per target, so the second target does not start from an already
            // moved frequency.
            cBCStations stations;
            stations.Add(Record(frequency, bandwidth, checked), QStringLiteral("ID:8"));
            RecordingAssignmentList list(stations);
            // A second run changes nothing more.
            for (int run = 0; run < 2; ++run) {
                // The second run also returns 1: a record counts when it has a channel, even if
                // its frequency is already right. The new value must fall in the same channel
                // again, as 471.25 does in 470 to 478.
                QCOMPARE(UpdateFrequencies(list, stations, target), moves ? 1 : 0);
                // The integer argument is a position counted from 1, not the number in the key,
                // which is 8 here.
                QCOMPARE(stations.Item(1).Frequency(), expected);
                QCOMPARE(stations.Item(1).Bandwidth(), bandwidth);
            }
            QCOMPARE(list.Status, QStringLiteral("Updated %1 records").arg(moves ? 1 : 0));
        }
    }

    // An unchecked record is announced and redrawn but not moved, and a hidden one is moved if it
    // is checked. Hence one update but two refreshed rows.
    void everyRowDrawnHiddenRecordsMoved() {
        cBCStations stations;
        stations.Add(Record(473.1, 8000, false), QStringLiteral("ID:3"));
        auto hidden = Record(473.1, 8000, true);
        hidden->setHidden(true);
        stations.Add(hidden, QStringLiteral("ID:11"));
        RecordingAssignmentList list(stations);

        QCOMPARE(UpdateFrequencies(list, stations, FrequencyTarget::ChannelCentre), 1);

        QCOMPARE(hidden->Frequency(), 474.0);
        // The outer brackets keep the commas inside the braces from being read as separate macro
        // arguments.
        QCOMPARE(list.Refreshed, (QStringList{"ID:3", "ID:11"}));
        QVERIFY(list.Calls.contains("SetStatusText(Updating record with Index: 3)"));
        QVERIFY(list.Calls.contains("SetStatusText(Updating record with Index: 11)"));
        // Moving a frequency leaves the modification stamp alone, unlike the heights update.
        QVERIFY(hidden->LastModifiedBy().isEmpty());
    }

    void heights_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<double>("altitude"); // the record's site altitude before
        QTest::addColumn<int>("updated");
        // Copied into a double because the type streamed into a row must be the type of its
        // column.
        const double unset = UnsetValue;
        QTest::newRow("valid reply") << HeightsReply() << unset << 1;
        QTest::newRow("valid reply, own altitude kept") << HeightsReply() << 80.0 << 1;
        // A valley site lies below the terrain around it.
        QTest::newRow("negative height of a valley site") << HeightsReply(120, "-3.7") << unset << 1;
        // One unusable height refuses the whole reply; the 35 good ones are not taken over.
        QTest::newRow("N/A height") << HeightsReply(120, "N/A") << unset << 0;
        QTest::newRow("empty height") << HeightsReply(350, "") << unset << 0;
        // The line for 350 degrees carries 200 + 350 = 550. Without it a direction is missing, and
        // the reply is refused.
        QTest::newRow("35 heights") << HeightsReply().replace("t_eff_hgt@azm350=550\n", "") << unset << 0;
        // Values no site has: the record keeps its heights and maximum.
        for (const char* odd : {"1e300", "1e999", "-500", "-9999"})
            QTest::newRow(qPrintable(QStringLiteral("height ") + QLatin1String(odd)))
                << HeightsReply(120, odd) << unset << 0;
        // A site altitude it cannot take refuses the reply where it would be
        // written, and does not matter to a record that keeps its own.
        for (const char* odd : {"9500", "N/A", ""}) {
            const QByteArray reply =
                HeightsReply().replace("t_site_alt=55", "t_site_alt = " + QByteArray(odd));
            // The same reply appears in two rows with opposite results: refused when the altitude
            // would be written, accepted when the record has its own 80.
            QTest::addRow("site altitude '%s', none of its own", odd) << reply << unset << 0;
            QTest::addRow("site altitude '%s', its own kept", odd) << reply << 80.0 << 1;
        }
    }
    void heights() {
        QFETCH(QByteArray, reply);
        QFETCH(double, altitude);
        QFETCH(int, updated);
        const bool refused = updated == 0;
        RecordingMainServices services;
        m_Server.SetDefaultReply({200, reply, "text/plain", false});
        m_Server.ClearRequests();
        cBCStations stations;
        const auto add = [&](const QString& key, double latitude, double antennaHeight, bool checked) {
            auto s = Record(98.5, 300, checked);
            s->setLatitude(latitude);
            // Latitude and longitude both 0 is what counts as having no position.
            s->setLongitude(latitude == 0 ? 0 : -1.5);
            s->setAntennaHeight(antennaHeight);
            stations.Add(s, key);
            return s;
        };
        // The one record of the four that is checked and has both a position and an antenna
        // height.
        auto asked = add("ID:1", 52, 40, true);
        asked->setSiteAltitude(altitude);
        add("ID:2", 52, 0, true);   // no antenna height: named, no request
        add("ID:3", 0, 40, true);   // no position: skipped
        add("ID:4", 52, 40, false); // unchecked
        RecordingAssignmentList list(stations);
        // A fixed time is passed in, so the stamp can be compared exactly.
        const QDateTime now(QDate(2026, 3, 4), QTime(5, 6, 7));
        const QDateTime unstamped = asked->LastModifiedDate();

        QCOMPARE(UpdateItuHeights(list, stations, "PC\\planner", now), updated);

        // One request for four records: the other three are ruled out before the service is asked.
        QCOMPARE(m_Server.Requests().size(), 1);
        // A refused reply is reported, in the log and the status text.
        QCOMPARE(list.Status,
                 refused ? QStringLiteral("0 records updated; 1 left unchanged: the ITU effective-height "
                                          "service gave no valid reply")
                         : QStringLiteral("%1 records updated").arg(updated));
        // Records 2 and 3 give a line in any case, and a refusal adds one for record 1 in front,
        // as the records are walked in order.
        QCOMPARE(services.Reports.size(), refused ? 3 : 2);
        QVERIFY(services.Reports.first().contains("Index: 1") == refused);
        QVERIFY(services.Reports.last().contains("Index: 3"));
        // The logged lines are shown in the report pane when the command ends.
        QCOMPARE(list.Report, services.Reports.join("\r\n"));
        QCOMPARE(asked->LastModifiedBy(), updated ? QStringLiteral("PC\\planner") : QString());
        QCOMPARE(asked->LastModifiedDate(), updated ? now : unstamped);
        // Entry 1 is azimuth 10, counted from 0 in steps of 10 degrees, hence 200 + 10. The
        // maximum comes from azimuth 350, which the accepted odd row at 120 does not touch.
        QCOMPARE(asked->EffHgt(1), updated ? 210.0 : UnsetValue);
        QCOMPARE(asked->EffHgtMax(), updated ? 550.0 : UnsetValue);
        // The service's 55 is written only when the reply was accepted and the record had no
        // altitude; otherwise the earlier value stands.
        QCOMPARE(asked->SiteAltitude(), updated && altitude == UnsetValue ? 55.0 : altitude);
        QVERIFY(stations.Item("ID:2").LastModifiedBy().isEmpty());
    }

    // A checked record the service is not asked for is named in the report
    // pane, neither stamped nor counted.
    void heightsNotRequested_data() {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("antennaHeight");
        QTest::addColumn<QString>("line");
        QTest::newRow("no position")
            << 0.0 << 40.0 << "Record with Index: 7 has no position; effective heights not requested";
        // Zero, negative and unset heights are treated alike. The cast gives the list a single
        // element type.
        for (const double height : {0.0, -5.0, double(UnsetValue)})
            QTest::addRow("antenna height %g", height)
                << 52.0 << height
                << "Record with Index: 7 has no antenna height; effective heights not requested";
    }
    void heightsNotRequested() {
        QFETCH(double, latitude);
        QFETCH(double, antennaHeight);
        QFETCH(QString, line);
        RecordingMainServices services;
        // The server would answer correctly, so an unchanged record shows that it was not asked,
        // not that a reply failed.
        m_Server.SetDefaultReply({200, HeightsReply(), "text/plain", false});
        m_Server.ClearRequests();
        cBCStations stations;
        auto s = Record(98.5, 300, true);
        s->setLatitude(latitude);
        s->setLongitude(latitude == 0 ? 0 : -1.5);
        s->setAntennaHeight(antennaHeight);
        stations.Add(s, QStringLiteral("ID:7"));
        RecordingAssignmentList list(stations);

        QCOMPARE(UpdateItuHeights(list, stations, "PC\\planner"), 0);

        QCOMPARE(m_Server.Requests().size(), 0);
        QCOMPARE(services.Reports, QStringList{line});
        QCOMPARE(list.Report, line);
        QCOMPARE(list.Status, QStringLiteral("0 records updated"));
        QVERIFY(s->LastModifiedBy().isEmpty());
        QCOMPARE(s->EffHgtMax(), double(UnsetValue));
    }

    // A service that gives no reply at all is named in the status text and
    // ends the walk; one that answers with an error does neither.
    void heightsServiceUnreachable_data() {
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("status");
        QTest::newRow("closed port")
            << true << "0 records updated; the ITU effective-height service could not be reached";
        QTest::newRow("server error")
            << false
            << "0 records updated; 2 left unchanged: the ITU effective-height service gave no valid reply";
    }
    void heightsServiceUnreachable() {
        QFETCH(bool, closed);
        QFETCH(QString, status);
        RecordingMainServices services;
        // Listening without a port lets the system pick a free one. Once the probe is closed, a
        // connection to that port is refused, which imitates a service that is down.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const QString closedAddress = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
        probe.close();
        QSettings settings;
        settings.beginGroup(QLatin1String(cBCStation::ItuServerSettingsGroup));
        const QString key = QLatin1String(cBCStation::ItuServerSettingsKey);
        if (closed) settings.setValue(key, closedAddress);
        m_Server.SetDefaultReply({500, "busy", "text/plain", false});
        m_Server.ClearRequests();
        cBCStations stations;
        // Two records tell the cases apart: after a refused connection the walk stops, after an
        // error reply it goes on to the second record.
        for (const QString& id : {QStringLiteral("ID:1"), QStringLiteral("ID:2")}) {
            auto s = Record(98.5, 300, true);
            s->setLatitude(52);
            s->setLongitude(-1.5);
            s->setAntennaHeight(40);
            stations.Add(s, id);
        }
        RecordingAssignmentList list(stations);
        QCOMPARE(UpdateItuHeights(list, stations, "PC\\planner"), 0);
        // Set back before the checks below, since a failing one returns at once and the next row,
        // which does not write the key, would still use the closed address.
        settings.setValue(key, m_Server.BaseUrl().toString());
        QCOMPARE(list.Status, status);
        // The closed address bypasses m_Server, so it sees nothing; with error replies it gets one
        // request per record.
        QCOMPARE(m_Server.Requests().size(), closed ? 0 : 2);
        // Without a record left unchanged the report pane keeps its text.
        QCOMPARE(list.Calls.filter("SetReportText").size(), closed ? 0 : 1);
        QCOMPARE(list.Report.count("left unchanged"), closed ? 0 : 2);
    }
};

// The commands need an event loop for networking but no windows, so a main without a GUI is
// enough.
QTEST_GUILESS_MAIN(TestFrequencyUpdates)
#include "tst_frequencyupdates.moc"
