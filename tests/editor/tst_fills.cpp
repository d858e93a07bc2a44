#include "editor/mEditorGrid.h"
#include "map/frmMap.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"

#include "EditorFixture.h"
#include "LoopbackHttpServer.h"
#include "TestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>

#include <cmath>
#include <functional>

// A value the form fills in itself (a channel's frequency and bandwidth, the
// default bandwidth, a map pick, a heights request, a grid reference) goes
// into the draft as it is written: OK writes it, a key typed and undone in
// its box changes nothing, and a copy carries it. A fill that follows no
// change of the user's (the default bandwidth after a pass through the
// frequency) is no change of the user's.

using Fill = std::function<void(EditorFixture&)>;
using Check = std::function<void(const cBCStation&)>;
Q_DECLARE_METATYPE(Fill)
Q_DECLARE_METATYPE(Check)

namespace {

const QString kHeightsPath = QStringLiteral("/online/SRTM3/eff.hgt.srtm3");

// The record a fill is made on, and the one a copy goes onto: they differ
// in every field a fill writes.
std::shared_ptr<cBCStation> Source(EditorFixture& e) {
    auto s = e.Add(1, QStringLiteral("Source"));
    s->setBandwidth(0);
    s->setSiteAltitude(100);
    s->setAdministration(QStringLiteral("G"));
    for (int i = 0; i < 36; ++i)
        s->setEffHgt(i, 50);
    s->ComputeEffHgtMax();
    return s;
}
std::shared_ptr<cBCStation> Target(EditorFixture& e) {
    auto s = e.Add(2, QStringLiteral("Target"), 100.0);
    s->setBandwidth(200);
    s->setSiteAltitude(300);
    s->setLatitude(-33.25);
    s->setLongitude(18.5);
    for (int i = 0; i < 36; ++i)
        s->setEffHgt(i, 75);
    s->ComputeEffHgtMax();
    return s;
}

// A key typed at the end of a box and undone, then Tab.
void KeyUndone(EditorFixture& e, QLineEdit* box) {
    if (box->objectName().startsWith(QLatin1String("txtEffHgt"))) e.form().TabStrip->setCurrentIndex(1);
    QTest::mouseClick(box, Qt::LeftButton);
    e.Key(Qt::Key_End);
    e.Key(Qt::Key_5);
    e.Key(Qt::Key_Z, Qt::ControlModifier);
    e.Key(Qt::Key_Tab);
}

const double kSecond = 1.0 / 3600;

} // namespace

class TestFills : public QObject {
    Q_OBJECT
    LoopbackHttpServer m_Server;

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
        g_CurrentUser = QStringLiteral("HOST\\editor");
        g_PowerUnitIndex = 0;
        QVERIFY(m_Server.Listen());
        TestSupport::UseHeightsServer(m_Server.BaseUrl().toString());
        TestSupport::UseMapServices(m_Server.BaseUrl().toString(QUrl::StripTrailingSlash));
        // Heights of 100 + azimuth / 10.
        QByteArray body = "<pre>\nt_site_alt= 123.4\n";
        for (int a = 0; a <= 350; a += 10)
            body += "t_eff_hgt@azm" + QByteArray::number(a) + "=" + QByteArray::number(100 + a / 10.0) + "\n";
        m_Server.SetReply(kHeightsPath, {200, body + "</pre>\n"});
        frmMap::SetDisplayRunner([](frmMap& map) {
            map.wmpMap_DoubleClick(52.25, -2.5);
            map.cmdOK_Click();
        });
    }
    void cleanupTestCase() {
        frmMap::SetDisplayRunner(nullptr);
        QSettings().clear();
    }

    void recordTakesTheFill_data();
    void recordTakesTheFill();
    void fillOnAPassThroughIsNotCarried();
};

void TestFills::recordTakesTheFill_data() {
    QTest::addColumn<Fill>("fill");
    QTest::addColumn<QString>("filledBox");
    QTest::addColumn<Check>("check");
    QTest::addColumn<QString>("mode");
    const Fill channel = [](EditorFixture& e) {
        e.ui.Inputs << QStringLiteral("12D");
        QTest::mouseClick(e.form().txtChannel, Qt::LeftButton);
        QCOMPARE(e.form().txtFrequency->text(), QStringLiteral("229.072"));
    };
    const Check channelCheck = [](const cBCStation& s) {
        QCOMPARE(s.Frequency(), 229.072);
        QCOMPARE(s.Bandwidth(), 1536.0);
    };
    const Fill bandwidth = [](EditorFixture& e) {
        e.Retype(e.form().txtFrequency, QStringLiteral("99"));
        QCOMPARE(e.form().txtBandwidth->text(), QStringLiteral("300"));
    };
    const Check bandwidthCheck = [](const cBCStation& s) {
        QCOMPARE(s.Frequency(), 99.0);
        QCOMPARE(s.Bandwidth(), 300.0);
    };
    const Fill map = [](EditorFixture& e) { e.form().cmdMap->click(); };
    const Check mapCheck = [](const cBCStation& s) {
        QVERIFY(std::fabs(s.Latitude() - 52.25) < kSecond);
        QVERIFY(std::fabs(s.Longitude() + 2.5) < kSecond);
    };
    const Fill heights = [](EditorFixture& e) {
        e.form().cmdHeff->click();
        QVERIFY2(e.ui.Messages.isEmpty(), qPrintable(e.ui.Messages.join(u'\n')));
    };
    const Check heightsCheck = [](const cBCStation& s) {
        QCOMPARE(s.EffHgt(17), 117.0);
        QCOMPARE(s.EffHgtMax(), 135.0);
    };
    const QString reference = QStringLiteral("TQ 301 796");
    const Fill grid = [reference](EditorFixture& e) {
        e.ui.Inputs << reference;
        QTest::mouseDClick(e.form().txtNGR, Qt::LeftButton);
    };
    const Check gridCheck = [reference](const cBCStation& s) {
        const auto position = mEditorGrid::ReferenceToPosition(reference);
        QVERIFY(position);
        QVERIFY(std::fabs(s.Latitude() - position->Latitude) < kSecond);
        QVERIFY(std::fabs(s.Longitude() - position->Longitude) < kSecond);
    };
    const struct {
        const char* name;
        Fill fill;
        const char* box;
        Check check;
    } rows[] = {{"channel", channel, "txtFrequency", channelCheck},
                {"default bandwidth", bandwidth, "txtBandwidth", bandwidthCheck},
                {"map pick", map, "txtLatDeg", mapCheck},
                {"heights request", heights, "txtEffHgt 17", heightsCheck},
                {"grid reference", grid, "txtLonMin", gridCheck}};
    for (const auto& row : rows)
        for (const char* mode : {"alone", "key undone", "copied"})
            QTest::addRow("%s, %s", row.name, mode)
                << row.fill << QString::fromLatin1(row.box) << row.check << QString::fromLatin1(mode);
}

// The record takes the fill: alone; with a key typed and undone in a box
// it filled; and copied by Ctrl+J onto a record that differs.
void TestFills::recordTakesTheFill() {
    QFETCH(Fill, fill);
    QFETCH(QString, filledBox);
    QFETCH(Check, check);
    QFETCH(QString, mode);
    EditorFixture e;
    auto source = Source(e);
    auto target = Target(e);
    // The default bandwidth fills a record without one.
    if (filledBox != u"txtBandwidth") source->setBandwidth(300);
    e.Open(0);
    cRecordForm& f = e.form();
    fill(e);
    if (QTest::currentTestFailed()) return;
    if (mode == u"key undone") {
        const QStringList parts = filledBox.split(u' ');
        QLineEdit* box = parts.size() > 1 ? f.txtEffHgt[std::size_t(parts[1].toInt())]
                                          : e.window.findChild<QLineEdit*>(parts[0]);
        QVERIFY(box);
        const QString shown = box->text();
        KeyUndone(e, box);
        QCOMPARE(box->text(), shown);
    }
    if (mode == u"copied") {
        e.Focus(f.txtAuxiliary);
        e.Key(Qt::Key_J, Qt::ControlModifier);
    }
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    check(*source);
    if (QTest::currentTestFailed() || mode != u"copied") return;
    e.Open(1);
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    check(*target);
}

// Leaving the frequency of a record without a bandwidth fills the band's
// default, which OK writes; passed through alone, a copy does not carry it.
void TestFills::fillOnAPassThroughIsNotCarried() {
    EditorFixture e;
    auto source = Source(e);
    auto target = Target(e);
    e.Open(0);
    cRecordForm& f = e.form();
    QTest::mouseClick(f.txtFrequency, Qt::LeftButton);
    e.Focus(f.txtAuxiliary);
    QCOMPARE(f.txtBandwidth->text(), QStringLiteral("300"));
    QTest::keyClicks(f.txtAuxiliary, QStringLiteral("typed"));
    e.Key(Qt::Key_J, Qt::ControlModifier);
    QVERIFY2(!e.window.CopiedFields().contains(QStringLiteral("txtBandwidth")),
             qPrintable(e.window.CopiedFields()));
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QCOMPARE(source->Bandwidth(), 300.0);
    e.Open(1);
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QCOMPARE(target->AuxiliaryString(), QStringLiteral("typed"));
    QCOMPARE(target->Bandwidth(), 200.0);
}

QTEST_MAIN(TestFills)
#include "tst_fills.moc"
