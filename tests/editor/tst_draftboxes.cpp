#include "editor/mEditorGrid.h"
#include "model/cCoordinatedCountries.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"

#include "EditorFixture.h"
#include "LoopbackHttpServer.h"
#include "TestSupport.h"

#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>

#include <cmath>
#include <functional>

// A box holds an edit only while its text differs from what it shows for
// the draft's value: a box brought back to its text, or given its shown
// text anew, leaves the record as it was, also where the box shows a
// rule's value, a fill or a paste, and a copy carries nothing of it. A
// value left alone is written as the record holds it.

using Setup = std::function<void(cBCStation&)>;
using Value = std::function<double(const cBCStation&)>;
using Action = std::function<void(EditorFixture&)>;
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Value)
Q_DECLARE_METATYPE(Action)

namespace {

const QString kBefore = QStringLiteral("HOST\\before");
const QString kHeightsPath = QStringLiteral("/online/SRTM3/eff.hgt.srtm3");
const QString kGridReference = QStringLiteral("TQ 301 796");
const double kSecond = 1.0 / 3600;

// "txtERPH", or "txtEffHgt 2" for a member of a control array.
QLineEdit* BoxNamed(cRecordForm& f, const QString& name) {
    const QStringList parts = name.split(u' ');
    const int index = parts.size() > 1 ? parts[1].toInt() : -1;
    for (const cRecordForm::ControlRow& row : f.Rows())
        if (row.Name == parts[0] && row.Index == index) return qobject_cast<QLineEdit*>(row.Control);
    return nullptr;
}

// The start of a box's lines in a copy.
QString CopyPrefix(const QString& name) {
    const QStringList parts = name.split(u' ');
    return parts[0] + u',' + (parts.size() > 1 ? parts[1] : QString()) + u',';
}

// The record's station line without the remarks and the stamp.
QString Line(const cBCStation& s) {
    auto copy = s.Clone();
    copy->setComments(QString());
    copy->setLastModifiedDate(QDateTime());
    copy->setLastModifiedBy(QString());
    return copy->StationToString(false);
}

// The focus into a box, the caret at its end.
void Enter(EditorFixture& e, QLineEdit* box) {
    if (box->objectName().startsWith(QLatin1String("txtEffHgt"))) e.form().TabStrip->setCurrentIndex(1);
    e.Focus(box);
    box->deselect();
    box->end(false);
}

// Another text typed over the box, Tab, the focus back and Ctrl+Z until the
// box shows `shown` again, Tab.
void UndoneBack(EditorFixture& e, QLineEdit* box, const QString& typed, const QString& shown) {
    Enter(e, box);
    box->selectAll();
    QTest::keyClicks(box, typed);
    e.Key(Qt::Key_Tab);
    Enter(e, box);
    for (int i = 0; i < 5 && box->text() != shown; ++i)
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), shown);
    e.Key(Qt::Key_Tab);
}

// The ways back to the text a box shows; `typed` is another text of the box.
void BringBack(EditorFixture& e, QLineEdit* box, const QString& way, const QString& typed) {
    const QString shown = box->text();
    if (way == QLatin1String("a key and Backspace")) {
        Enter(e, box);
        QTest::keyClick(box, Qt::Key_5);
        QTest::keyClick(box, Qt::Key_Backspace);
        e.Key(Qt::Key_Tab);
    } else if (way == QLatin1String("typed, left, undone")) {
        UndoneBack(e, box, typed, shown);
    } else if (way == QLatin1String("the shown text typed anew")) {
        Enter(e, box);
        box->selectAll();
        QTest::keyClicks(box, shown);
        e.Key(Qt::Key_Tab);
    } else {
        // Another value typed and left, then the shown text.
        Enter(e, box);
        box->selectAll();
        QTest::keyClicks(box, typed);
        e.Key(Qt::Key_Tab);
        Enter(e, box);
        box->selectAll();
        QTest::keyClicks(box, shown);
        e.Key(Qt::Key_Tab);
    }
    QCOMPARE(box->text(), shown);
}

// Picks the item that begins with `text` in the picker of a box, and leaves it.
void Pick(EditorFixture& e, QLineEdit* box, QComboBox* picker, const QString& text) {
    e.Focus(box);
    QVERIFY(picker->isVisible());
    const int item = picker->findText(text, Qt::MatchStartsWith);
    QVERIFY(item >= 0);
    picker->setCurrentIndex(item);
    emit picker->activated(item);
    e.Key(Qt::Key_Tab);
}

Setup Mixed(double h, double v, double total) {
    return [=](cBCStation& s) {
        s.setPolarisation(bcpMixed);
        s.setERPH(h);
        s.setERPV(v);
        s.setTotalERP(total);
    };
}
// A mixed record holding a total alone: the planes show fills of it.
Setup MixedTotal(double total) {
    return Mixed(UnsetValue, UnsetValue, total);
}
// A horizontal FM record holding no aeronautical value of its own.
Setup Horizontal(double power) {
    return [=](cBCStation& s) {
        s.setERPH(power);
        s.setTotalERP(power);
        s.setApertures(QVariant());
    };
}
Setup Heights(const QList<int>& bearings, double height) {
    return [=](cBCStation& s) {
        for (int i : bearings)
            s.setEffHgt(i, height);
        s.ComputeEffHgtMax();
    };
}
QList<int> EveryBearing() {
    QList<int> all;
    for (int i = 0; i < 36; ++i)
        all << i;
    return all;
}

// The parts a coordinate's boxes show: "51 30 00 N".
QString CoordinateTexts(cRecordForm& f, bool latitude) {
    const QList<QLineEdit*> boxes =
        latitude ? QList<QLineEdit*>{f.txtLatDeg, f.txtLatMin, f.txtLatSec, f.txtLatNS}
                 : QList<QLineEdit*>{f.txtLonDeg, f.txtLonMin, f.txtLonSec, f.txtLonEW};
    QStringList texts;
    for (QLineEdit* box : boxes)
        texts << box->text();
    return texts.join(u' ');
}

// The coordinate the parts "51 30 00 N" give.
double ValueOfTexts(const QString& parts) {
    const QStringList p = parts.split(u' ');
    const double value = p[0].toDouble() + p[1].toDouble() / 60 + p[2].toDouble() / 3600;
    return p[3] == u"S" || p[3] == u"W" ? -value : value;
}

// Countries as the station file writes them, "D=R;F=P", onto a record.
void SetCountries(cBCStation& s, const QStringList& items) {
    s.CoordinatedCountries().Clear();
    for (const QString& item : items) {
        auto country = std::make_shared<cCoordinatedCountry>();
        country->setCountry(item.section(u'=', 0, 0));
        country->SetStatus(item.section(u'=', 1));
        const QString key = country->Country();
        s.CoordinatedCountries().Add(std::move(country), key);
    }
}

} // namespace

class TestDraftBoxes : public QObject {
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
        // A site altitude of 150.4 m and heights of 100.4 + azimuth / 10.
        QByteArray body = "<pre>\nt_site_alt= 150.4\n";
        for (int a = 0; a <= 350; a += 10)
            body +=
                "t_eff_hgt@azm" + QByteArray::number(a) + "=" + QByteArray::number(100.4 + a / 10.0) + "\n";
        m_Server.SetReply(kHeightsPath, {200, body + "</pre>\n"});
    }
    void cleanupTestCase() { QSettings().clear(); }

    void ruleBoxBroughtBack_data();
    void ruleBoxBroughtBack();
    void copyIsTheSameWithoutTheKeys_data();
    void copyIsTheSameWithoutTheKeys();
    void undoneBackToAValueGivesItInFull_data();
    void undoneBackToAValueGivesItInFull();
    void coordinatePartOverSecondsShownAsTheNextMinute_data();
    void coordinatePartOverSecondsShownAsTheNextMinute();
    void valueLeftAloneIsWrittenAsHeld_data();
    void valueLeftAloneIsWrittenAsHeld();
    void copyOfEveryCountryBoxKeepsTheTargetsBeyond();
    void pastedEmptyDerivedLineIsJudgedAsTyped_data();
    void pastedEmptyDerivedLineIsJudgedAsTyped();
    void halfSecondShownByOneRule_data();
    void halfSecondShownByOneRule();
    void emptiedHeightKeepsTheMaximum_data();
    void emptiedHeightKeepsTheMaximum();
    void partsBesideRefusedDegreesWait();
    void degreesTypedBackInAnotherText();
    void heightTooLargeToReadIsRefused_data();
    void heightTooLargeToReadIsRefused();
    void planeUndoneBackToAFill_data();
    void planeUndoneBackToAFill();
    void pastedPositionShowsItsGridReference();
    void aeronauticalValueTheLoadDidNotApply_data();
    void aeronauticalValueTheLoadDidNotApply();
};

void TestDraftBoxes::ruleBoxBroughtBack_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<Setup>("source");
    QTest::addColumn<Setup>("target"); // another value there
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed"); // another text of the box
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("copy"); // Ctrl+J from Remarks, Ctrl+L on the other record
    struct Row {
        const char* name;
        const char* box;
        Setup source, target;
        const char* shown;
        const char* typed;
    };
    // An FM record holding no aeronautical value derives 8 apertures, a VRP
    // loss of 14 dB and an A1 suppression of 85 dB at 20 dBkW; 77.5 (shown
    // 78) at 3 dBkW, 77.665 at 3.33 dBkW and 81 at 10 dBkW.
    const std::vector<Row> rows{
        {"H filled from a total of 10.05", "txtERPH", MixedTotal(10.05), Mixed(27, 27, 30), "7.1", "5"},
        {"V filled from a total of 10.05", "txtERPV", MixedTotal(10.05), Mixed(27, 27, 30), "7.1", "5"},
        {"apertures derived as 8", "txtApertures", Horizontal(20), Horizontal(3), "8", "4"},
        {"VRP loss derived as 14", "txtVRPMax", Horizontal(20), [](cBCStation& s) { s.setApertures(1); },
         "14", "10"},
        {"A1 suppression derived as 85", "txtA1Suppression", Horizontal(20), Horizontal(3), "85", "80"},
        {"A1 suppression derived as 77.5", "txtA1Suppression", Horizontal(3), Horizontal(10), "78", "80"},
        {"A1 suppression derived as 77.665", "txtA1Suppression", Horizontal(3.33), Horizontal(10), "78",
         "80"},
        {"height at 20 degrees showing the maximum", "txtEffHgt 2", Heights({4, 5, 6}, 300),
         Heights({10, 11, 12}, 250), "300", "307"},
    };
    for (const Row& row : rows)
        for (const char* way : {"a key and Backspace", "typed, left, undone", "the shown text typed anew"})
            for (const bool copy : {false, true})
                QTest::addRow("%s, %s, %s", row.name, way, copy ? "copied" : "OK")
                    << QString::fromLatin1(row.box) << row.source << row.target
                    << QString::fromLatin1(row.shown) << QString::fromLatin1(row.typed)
                    << QString::fromLatin1(way) << copy;
}

// A box that shows a rule's value brought back to its text holds no edit:
// OK writes nothing and the record keeps deriving the value; a copy from
// another control carries nothing of it onto a record that differs there.
void TestDraftBoxes::ruleBoxBroughtBack() {
    QFETCH(QString, box);
    QFETCH(Setup, source);
    QFETCH(Setup, target);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QString, way);
    QFETCH(bool, copy);
    EditorFixture e;
    auto from = e.Add(1, QStringLiteral("Source"));
    source(*from);
    from->setLastModifiedBy(kBefore);
    auto to = e.Add(2, QStringLiteral("Target"));
    target(*to);
    const QString fromWhole = from->StationToString(false);
    const QString fromLine = Line(*from);
    const QString toLine = Line(*to);
    e.Open(0);
    cRecordForm& f = e.form();
    QLineEdit* b = BoxNamed(f, box);
    QCOMPARE(b->text(), shown);
    BringBack(e, b, way, typed);
    if (QTest::currentTestFailed()) return;
    if (!copy) {
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
        QCOMPARE(from->StationToString(false), fromWhole);
        QCOMPARE(from->LastModifiedBy(), kBefore);
        return;
    }
    f.TabStrip->setCurrentIndex(0);
    e.Focus(f.txtComments);
    QTest::keyClicks(f.txtComments, QStringLiteral("x"));
    e.Key(Qt::Key_J, Qt::ControlModifier);
    QVERIFY2(!e.window.CopiedFields().contains(CopyPrefix(box)), qPrintable(e.window.CopiedFields()));
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(Line(*from), fromLine);
    e.Open(1);
    e.Focus(f.txtSiteName);
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(to->Comments(), QStringLiteral("x"));
    QCOMPARE(Line(*to), toLine);
}

void TestDraftBoxes::copyIsTheSameWithoutTheKeys_data() {
    QTest::addColumn<Setup>("source");
    QTest::addColumn<Setup>("target");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("way");
    QTest::addColumn<Action>("step"); // a step whose rule moves the box's field
    const Action total8 = [](EditorFixture& e) { e.Retype(e.form().txtTotalERP, QStringLiteral("8")); };
    const auto picked = [](const char* item) {
        return Action([item](EditorFixture& e) {
            Pick(e, e.form().txtPolarisation, e.form().cmbPolarisation, QLatin1String(item));
        });
    };
    const auto height = [](int bearing, const char* text) {
        return Action([=](EditorFixture& e) {
            e.form().TabStrip->setCurrentIndex(1);
            e.Retype(e.form().txtEffHgt[std::size_t(bearing)], QLatin1String(text));
        });
    };
    const Action h22 = [](EditorFixture& e) { e.Retype(e.form().txtERPH, QStringLiteral("22.150")); };
    const Setup vertical10 = [](cBCStation& s) {
        s.setPolarisation(bcpVertical);
        s.setERPH(UnsetValue);
        s.setERPV(10);
        s.setTotalERP(10);
    };
    struct Row {
        const char* name;
        Setup source, target;
        const char* box;
        const char* typed;
        Action step;
    };
    const std::vector<Row> rows{
        {"H of mixed 3, 1, 5.1, then a total", Mixed(3, 1, 5.1), Mixed(10, 10, 13), "txtERPH", "4", total8},
        {"H of mixed 3, 1, 5.1, then Vertical", Mixed(3, 1, 5.1), Mixed(10, 10, 13), "txtERPH", "4",
         picked("Vertical")},
        {"H filled from a total, then a total", MixedTotal(10.05), Mixed(10, 10, 13), "txtERPH", "5", total8},
        {"H filled from a total, then Horizontal", MixedTotal(10.05), Mixed(10, 10, 13), "txtERPH", "5",
         picked("Horizontal")},
        {"total of H 20, then an H", Horizontal(20), vertical10, "txtTotalERP", "8.193", h22},
        {"derived A1 suppression, then a total", Horizontal(20), Horizontal(3), "txtA1Suppression", "82",
         total8},
        {"derived apertures, then a total", Horizontal(20), Horizontal(3), "txtApertures", "1", total8},
        {"height showing the maximum, then another bearing's", Heights({4, 5, 6}, 300),
         Heights({10, 11, 12}, 250), "txtEffHgt 2", "307", height(17, "250")},
        {"height of 50 at 90, then 70 at 30", Heights(EveryBearing(), 50), Heights(EveryBearing(), 80),
         "txtEffHgt 9", "60", height(3, "70")},
    };
    for (const Row& row : rows)
        for (const char* way : {"a key and Backspace", "typed, left, undone", "the shown text typed anew",
                                "another value, then the shown text"})
            QTest::addRow("%s, %s", row.name, way)
                << row.source << row.target << QString::fromLatin1(row.box) << QString::fromLatin1(row.typed)
                << QString::fromLatin1(way) << row.step;
}

// Keys that bring a box back to its text, then a step whose rule moves its
// field: Ctrl+J from Site name copies what it copies without the keys, and
// OK and the paste on another record write the same.
void TestDraftBoxes::copyIsTheSameWithoutTheKeys() {
    QFETCH(Setup, source);
    QFETCH(Setup, target);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, way);
    QFETCH(Action, step);
    struct Outcome {
        QString copied, source, target, said;
    };
    const auto run = [&](bool keys, Outcome& out) {
        EditorFixture e;
        auto from = e.Add(1, QStringLiteral("Source"));
        source(*from);
        auto to = e.Add(2, QStringLiteral("Target"));
        target(*to);
        e.Open(0);
        cRecordForm& f = e.form();
        if (keys) BringBack(e, BoxNamed(f, box), way, typed);
        step(e);
        if (QTest::currentTestFailed()) return;
        f.TabStrip->setCurrentIndex(0);
        e.Focus(f.txtSiteName);
        e.Key(Qt::Key_J, Qt::ControlModifier);
        out.copied = e.window.CopiedFields();
        for (const int row : {0, 1}) {
            if (row == 1) {
                e.Open(1);
                e.Focus(f.txtSiteName);
                e.Key(Qt::Key_L, Qt::ControlModifier);
            }
            QTest::mouseClick(f.cmdOK, Qt::LeftButton);
            if (e.window.isVisible()) QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
        }
        out.source = Line(*from);
        out.target = Line(*to);
        out.said = e.ui.Messages.join(u'\n');
    };
    Outcome without, with;
    run(false, without);
    run(true, with);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(with.copied, without.copied);
    QCOMPARE(with.said, without.said);
    QCOMPARE(with.source, without.source);
    QCOMPARE(with.target, without.target);
}

void TestDraftBoxes::undoneBackToAValueGivesItInFull_data() {
    QTest::addColumn<QString>("how"); // loaded, Ctrl+J, Ctrl+K, or a fill
    QTest::addColumn<Setup>("source");
    QTest::addColumn<Setup>("target");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("shown"); // by the box for the value
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Value>("value");
    QTest::addColumn<double>("full");
    const Value frequency = [](const cBCStation& s) { return s.Frequency(); };
    const Value altitude = [](const cBCStation& s) { return s.SiteAltitude(); };
    const Value latitude = [](const cBCStation& s) { return s.Latitude(); };
    const Setup none = [](cBCStation&) {};
    struct Field {
        const char* name;
        Setup source, target;
        const char* box;
        const char* shown;
        const char* typed;
        Value value;
        double full;
    };
    const std::vector<Field> finer{
        {"frequency 98.1234", [](cBCStation& s) { s.setFrequency(98.1234); },
         [](cBCStation& s) { s.setFrequency(93.5); }, "txtFrequency", "98.123", "99", frequency, 98.1234},
        {"site altitude 120.4", [](cBCStation& s) { s.setSiteAltitude(120.4); },
         [](cBCStation& s) { s.setSiteAltitude(1205); }, "txtSiteAltitude", "120", "300", altitude, 120.4},
        {"latitude 51.123456", [](cBCStation& s) { s.setLatitude(51.123456); },
         [](cBCStation& s) { s.setLatitude(52); }, "txtLatSec", "24", "30", latitude, 51.123456},
    };
    for (const char* how : {"loaded", "Ctrl+J", "Ctrl+K"})
        for (const Field& field : finer)
            QTest::addRow("%s, %s", field.name, how)
                << QString::fromLatin1(how) << field.source << field.target << QString::fromLatin1(field.box)
                << QString::fromLatin1(field.shown) << QString::fromLatin1(field.typed) << field.value
                << field.full;
    QTest::newRow("H 10.75, Ctrl+K") << "Ctrl+K" << Mixed(10.75, 10.25, 13.5) << Mixed(5, 5, 8) << "txtERPH"
                                     << "10.8"
                                     << "9" << Value([](const cBCStation& s) { return s.ERPH(); }) << 10.75;
    // The record's own value shows the same text: the latest value of the
    // visit comes back.
    QTest::newRow("H 10.75 over the record's 10.8, Ctrl+K")
        << "Ctrl+K" << Mixed(10.75, 10.25, 13.5) << Mixed(10.8, 5, 12) << "txtERPH"
        << "10.8"
        << "9" << Value([](const cBCStation& s) { return s.ERPH(); }) << 10.75;
    // No channel gives a frequency finer than its box.
    QTest::newRow("frequency of channel 12D") << "channel" << none << none << "txtFrequency"
                                              << "229.072"
                                              << "230" << frequency << 229.072;
    QTest::newRow("site altitude of a heights request")
        << "heights request" << none << none << "txtSiteAltitude"
        << "150.4"
        << "300" << altitude << 150.4;
    // The reply gives the heights in whole metres.
    QTest::newRow("height at 50 degrees of a heights request")
        << "heights request" << none << none << "txtEffHgt 5"
        << "105"
        << "300" << Value([](const cBCStation& s) { return s.EffHgt(5); }) << 105.0;
    const auto position = mEditorGrid::ReferenceToPosition(kGridReference);
    QVERIFY(position);
    QTest::newRow("latitude of a grid reference") << "grid reference" << none << none << "txtLatSec"
                                                  << "01"
                                                  << "30" << latitude << position->Latitude;
}

// A value loaded, pasted or filled, finer than its box shows: another value
// typed and left, then Ctrl+Z back to the text the box showed, and OK
// writes the value in full (the loaded one: nothing).
void TestDraftBoxes::undoneBackToAValueGivesItInFull() {
    QFETCH(QString, how);
    QFETCH(Setup, source);
    QFETCH(Setup, target);
    QFETCH(QString, box);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(Value, value);
    QFETCH(double, full);
    EditorFixture e;
    auto from = e.Add(1, QStringLiteral("Source"));
    source(*from);
    from->setLastModifiedBy(kBefore);
    auto to = e.Add(2, QStringLiteral("Target"));
    target(*to);
    const QString before = from->StationToString(false);
    e.Open(0);
    cRecordForm& f = e.form();
    auto edited = from;
    if (how == u"Ctrl+J" || how == u"Ctrl+K") {
        if (how == u"Ctrl+J") {
            e.Focus(BoxNamed(f, box));
            e.CopyThenOpen(1);
        } else {
            e.Key(Qt::Key_K, Qt::ControlModifier);
            QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
            e.Open(1);
        }
        e.Focus(f.txtSiteName);
        e.Key(Qt::Key_L, Qt::ControlModifier);
        edited = to;
    } else if (how == u"channel") {
        e.ui.Inputs << QStringLiteral("12D");
        QTest::mouseClick(f.txtChannel, Qt::LeftButton);
    } else if (how == u"heights request") {
        f.cmdHeff->click();
    } else if (how == u"grid reference") {
        e.ui.Inputs << kGridReference;
        QTest::mouseDClick(f.txtNGR, Qt::LeftButton);
    }
    QVERIFY2(e.ui.Messages.isEmpty(), qPrintable(e.ui.Messages.join(u'\n')));
    QLineEdit* b = BoxNamed(f, box);
    QCOMPARE(b->text(), shown);
    UndoneBack(e, b, typed, shown);
    if (QTest::currentTestFailed()) return;
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(value(*edited), full);
    if (how == u"loaded") {
        QCOMPARE(from->StationToString(false), before);
        QCOMPARE(from->LastModifiedBy(), kBefore);
    }
}

void TestDraftBoxes::coordinatePartOverSecondsShownAsTheNextMinute_data() {
    QTest::addColumn<bool>("latitude");
    QTest::addColumn<double>("held");
    QTest::addColumn<QStringList>("typed"); // box, text, box, text...
    QTest::addColumn<QString>("shown");     // the boxes after Tab, and reopened
    QTest::addColumn<double>("written");
    const auto row = [](const char* name, bool latitude, double held, const QStringList& typed,
                        const char* shown, double written) {
        QTest::newRow(name) << latitude << held << typed << QString::fromLatin1(shown) << written;
    };
    row("degrees over 179 59 59.5 W", false, -Dms(179, 59, 59.5), {"txtLonDeg", "100"}, "100 00 00 W", -100);
    row("degrees over 179 59 59.7 E", false, Dms(179, 59, 59.7), {"txtLonDeg", "120"}, "120 00 00 E", 120);
    row("degrees over 89 59 59.99 N", true, Dms(89, 59, 59.99), {"txtLatDeg", "45"}, "45 00 00 N", 45);
    row("degrees over 89 59 59.5 S", true, -Dms(89, 59, 59.5), {"txtLatDeg", "60"}, "60 00 00 S", -60);
    row("minutes over 51 29 59.5 N", true, Dms(51, 29, 59.5), {"txtLatMin", "31"}, "51 31 00 N",
        Dms(51, 31, 0));
    row("minutes, then degrees over 51 29 59.5 N", true, Dms(51, 29, 59.5),
        {"txtLatMin", "31", "txtLatDeg", "52"}, "52 31 00 N", Dms(52, 31, 0));
    row("degrees over 51 29 59.7 S", true, -Dms(51, 29, 59.7), {"txtLatDeg", "52"}, "52 30 00 S",
        -Dms(52, 30, 0));
    row("seconds over 51 29 59.99 N", true, Dms(51, 29, 59.99), {"txtLatSec", "10"}, "51 30 10 N",
        Dms(51, 30, 10));
    row("seconds over 1 14 59.5 W", false, -Dms(1, 14, 59.5), {"txtLonSec", "20"}, "001 15 20 W",
        -Dms(1, 15, 20));
    row("minutes over 1 14 59.7 E", false, Dms(1, 14, 59.7), {"txtLonMin", "20"}, "001 20 00 E",
        Dms(1, 20, 0));
    row("degrees over 0 59 59.99 W", false, -Dms(0, 59, 59.99), {"txtLonDeg", "3"}, "003 00 00 W", -3);
    row("minutes, then degrees over 0 59 59.5 E", false, Dms(0, 59, 59.5),
        {"txtLonMin", "30", "txtLonDeg", "2"}, "002 30 00 E", Dms(2, 30, 0));
    // The part the box shows in another text is no edit: the seconds keep
    // their fraction.
    row("seconds typed again as 24.0", true, 51.123456, {"txtLatSec", "24.0"}, "51 07 24 N", 51.123456);
    row("degrees typed again as 51.0", true, 51.123456, {"txtLatDeg", "51.0"}, "51 07 24 N", 51.123456);
}

// A part typed where the boxes show seconds carried into the next minute
// joins the parts shown: the boxes show the part as typed and the others as
// they were, the record reopens so, and OK writes what they show.
void TestDraftBoxes::coordinatePartOverSecondsShownAsTheNextMinute() {
    QFETCH(bool, latitude);
    QFETCH(double, held);
    QFETCH(QStringList, typed);
    QFETCH(QString, shown);
    QFETCH(double, written);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    if (latitude)
        station->setLatitude(held);
    else
        station->setLongitude(held);
    const double other = latitude ? station->Longitude() : station->Latitude();
    e.Open(0);
    cRecordForm& f = e.form();
    for (qsizetype i = 0; i + 1 < typed.size(); i += 2)
        e.Retype(BoxNamed(f, typed[i]), typed[i + 1]);
    QCOMPARE(CoordinateTexts(f, latitude), shown);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    const double value = latitude ? station->Latitude() : station->Longitude();
    QVERIFY2(std::fabs(value - written) < 1e-9, qPrintable(QString::number(value, 'g', 17)));
    QVERIFY(std::fabs(value - ValueOfTexts(shown)) <= kSecond / 2 + 1e-12);
    QCOMPARE(latitude ? station->Longitude() : station->Latitude(), other);
    e.Open(0);
    QCOMPARE(CoordinateTexts(f, latitude), shown);
}

void TestDraftBoxes::valueLeftAloneIsWrittenAsHeld_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Value>("value");
    QTest::addColumn<QString>("said"); // OK's refusal names it; empty: OK writes
    QTest::addColumn<bool>("keys");    // a key and Backspace in the box
    const Value altitude = [](const cBCStation& s) { return s.SiteAltitude(); };
    const Value antenna = [](const cBCStation& s) { return s.AntennaHeight(); };
    struct Row {
        const char* name;
        const char* box;
        Setup setup;
        Value value;
        const char* said;
    };
    const std::vector<Row> rows{
        {"site altitude -451", "txtSiteAltitude", [](cBCStation& s) { s.setSiteAltitude(-451); }, altitude,
         ""},
        {"site altitude 10000.4", "txtSiteAltitude", [](cBCStation& s) { s.setSiteAltitude(10000.4); },
         altitude, ""},
        {"site altitude 12000", "txtSiteAltitude", [](cBCStation& s) { s.setSiteAltitude(12000); }, altitude,
         ""},
        {"antenna height 999.4", "txtAntennaHeight", [](cBCStation& s) { s.setAntennaHeight(999.4); },
         antenna, ""},
        // Shown as 1, within the bandwidth's range.
        {"bandwidth 0.5", "txtBandwidth", [](cBCStation& s) { s.setBandwidth(0.5); },
         Value([](const cBCStation& s) { return s.Bandwidth(); }), ""},
        {"power 40.04 dBkW", "txtERPH", Horizontal(40.04),
         Value([](const cBCStation& s) { return s.ERPH(); }), ""},
        // Shown as 0, outside the antenna height's range.
        {"antenna height 0.4", "txtAntennaHeight", [](cBCStation& s) { s.setAntennaHeight(0.4); }, antenna,
         "Antenna height (m)"},
    };
    for (const Row& row : rows)
        for (const bool keys : {false, true})
            QTest::addRow("%s, %s", row.name, keys ? "a key and Backspace" : "left alone")
                << QString::fromLatin1(row.box) << row.setup << row.value << QString::fromLatin1(row.said)
                << keys;
}

// A value that no range check refuses as its box shows it, left alone or
// brought back, blocks nothing: OK writes the remark typed and keeps the
// value as the record holds it.
void TestDraftBoxes::valueLeftAloneIsWrittenAsHeld() {
    QFETCH(QString, box);
    QFETCH(Setup, setup);
    QFETCH(Value, value);
    QFETCH(QString, said);
    QFETCH(bool, keys);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Hilltop"));
    setup(*station);
    const double held = value(*station);
    const QString line = Line(*station);
    const QString whole = station->StationToString(false);
    e.Open(0);
    cRecordForm& f = e.form();
    if (keys) BringBack(e, BoxNamed(f, box), QStringLiteral("a key and Backspace"), QString());
    e.Focus(f.txtComments);
    QTest::keyClicks(f.txtComments, QStringLiteral("remark"));
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    if (!said.isEmpty()) {
        QVERIFY(e.window.isVisible());
        QVERIFY(!e.ui.Messages.isEmpty());
        QVERIFY2(e.ui.Messages.last().contains(said), qPrintable(e.ui.Messages.last()));
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
        QCOMPARE(station->StationToString(false), whole);
        return;
    }
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QVERIFY2(e.ui.Messages.isEmpty(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(station->Comments(), QStringLiteral("remark"));
    QCOMPARE(value(*station), held);
    QCOMPARE(Line(*station), line);
}

// 20 coordination boxes pasted onto a record without countries, carried
// by Ctrl+J from Remarks onto a record holding 25: the paste gives the
// boxes their states and keeps the five countries beyond the boxes.
void TestDraftBoxes::copyOfEveryCountryBoxKeepsTheTargetsBeyond() {
    const QStringList codes{"AUT", "BEL", "BUL", "CVA", "CYP", "CZE", "D",   "DNK", "E",   "EST",
                            "GRC", "HNG", "HOL", "HRV", "I",   "IRL", "ISL", "LTU", "LUX", "LVA"};
    const QStringList beyond{"F=A", "FIN=P", "FJI=A", "FSM=R", "G=A"};
    QStringList rejected, agreed;
    for (const QString& code : codes) {
        rejected << code + QStringLiteral("=R");
        agreed << code + QStringLiteral("=A");
    }
    EditorFixture e;
    SetCountries(*e.Add(1, QStringLiteral("Source")), rejected);
    e.Add(2, QStringLiteral("Middle"));
    auto target = e.Add(3, QStringLiteral("Target"));
    SetCountries(*target, agreed + beyond);
    e.Open(0);
    cRecordForm& f = e.form();
    e.Key(Qt::Key_K, Qt::ControlModifier);
    QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    e.Open(1);
    e.Focus(f.txtSiteName);
    e.Key(Qt::Key_L, Qt::ControlModifier);
    e.Focus(f.txtComments);
    QTest::keyClicks(f.txtComments, QStringLiteral("x"));
    e.CopyThenOpen(2);
    QCOMPARE(f.fraCoordCountries->title(),
             QStringLiteral("Coordinated countries (5 more beyond these boxes)"));
    e.ui.Messages.clear();
    e.Focus(f.txtSiteName);
    e.Key(Qt::Key_L, Qt::ControlModifier);
    for (const QString& message : e.ui.Messages)
        QVERIFY2(!message.startsWith(QLatin1String(cRecordForm::PasteDropsCountriesMessage)),
                 qPrintable(message));
    QCOMPARE(f.fraCoordCountries->title(),
             QStringLiteral("Coordinated countries (5 more beyond these boxes)"));
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(target->Comments(), QStringLiteral("x"));
    const QString held = target->CoordinatedCountriesToString(QStringLiteral(";"), true);
    QStringList items = held.mid(1, held.size() - 2).split(u';');
    QStringList expected = rejected + beyond;
    items.sort();
    expected.sort();
    QCOMPARE(items, expected);
}

// An emptied A1 suppression box copied with an FM frequency and a total
// onto a record whose box showed none (outside the band), or with a total
// onto a record that stores none: the pasted frequency or total shows the
// box with the rule's value, and the empty text pasted over it is judged
// as typed there: refused, and OK names it.
void TestDraftBoxes::pastedEmptyDerivedLineIsJudgedAsTyped_data() {
    QTest::addColumn<Setup>("target");
    QTest::addColumn<double>("frequency");
    QTest::addColumn<QString>("typedFrequency");
    QTest::newRow("frequency into the band")
        << Setup([](cBCStation& s) { s.setBandwidth(8000); }) << 500.0 << "98.1";
    QTest::newRow("total onto planes without one") << Setup([](cBCStation& s) {
        s.setPolarisation(bcpMixed);
        s.setERPH(4);
        s.setERPV(2);
        s.setTotalERP(UnsetValue);
    }) << 98.5 << "";
}

void TestDraftBoxes::pastedEmptyDerivedLineIsJudgedAsTyped() {
    QFETCH(Setup, target);
    QFETCH(double, frequency);
    QFETCH(QString, typedFrequency);
    EditorFixture e;
    Horizontal(20)(*e.Add(1, QStringLiteral("Source")));
    auto to = e.Add(2, QStringLiteral("Target"), frequency);
    target(*to);
    const QString before = Line(*to);
    e.Open(0);
    cRecordForm& f = e.form();
    if (!typedFrequency.isEmpty()) e.Retype(f.txtFrequency, typedFrequency);
    e.Retype(f.txtTotalERP, QStringLiteral("21"));
    e.Focus(f.txtA1Suppression);
    f.txtA1Suppression->selectAll();
    e.Key(Qt::Key_Delete);
    e.Key(Qt::Key_Tab);
    QCOMPARE(f.txtA1Suppression->text(), QString());
    QTest::mouseClick(f.txtComments->viewport(), Qt::LeftButton);
    e.CopyThenOpen(1);
    QVERIFY2(e.window.CopiedFields().contains(QStringLiteral("txtA1Suppression,,Text,")),
             qPrintable(e.window.CopiedFields()));
    e.ui.Messages.clear();
    e.Focus(f.txtSiteName);
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(f.txtA1Suppression->text(), QString());
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(e.window.isVisible());
    QVERIFY(!e.ui.Messages.isEmpty());
    QVERIFY2(e.ui.Messages.last().contains(QStringLiteral("\nA1 suppression (dB): ")),
             qPrintable(e.ui.Messages.last()));
    QCOMPARE(Line(*to), before);
}

void TestDraftBoxes::halfSecondShownByOneRule_data() {
    QTest::addColumn<double>("latitude");
    QTest::addColumn<QString>("shown");
    QTest::newRow("0 07 12.5") << 0 + 7 / 60.0 + 12.5 / 3600 << "00 07 13 N";
    QTest::newRow("89 30 27.5") << 89 + 30 / 60.0 + 27.5 / 3600 << "89 30 28 N";
    QTest::newRow("51 30 59.5 S") << -(51 + 30 / 60.0 + 59.5 / 3600) << "51 31 00 S";
}

// A half second shows rounded up whatever its binary value, in the boxes
// as in the record's own texts.
void TestDraftBoxes::halfSecondShownByOneRule() {
    QFETCH(double, latitude);
    QFETCH(QString, shown);
    EditorFixture e;
    e.Add(1, QStringLiteral("Hilltop"))->setLatitude(latitude);
    e.Open(0);
    cRecordForm& f = e.form();
    QCOMPARE(QStringList({f.txtLatDeg->text(), f.txtLatMin->text(), f.txtLatSec->text(), f.txtLatNS->text()})
                 .join(u' '),
             shown);
}

void TestDraftBoxes::emptiedHeightKeepsTheMaximum_data() {
    QTest::addColumn<Setup>("heights");
    QTest::addColumn<int>("emptied"); // the bearing's box
    QTest::addColumn<bool>("pasted"); // by Ctrl+K from a record holding them; else loaded
    const Setup maximumAlone = [](cBCStation& s) { s.setEffHgtMax(250); };
    const Setup underAHigherMaximum = [](cBCStation& s) {
        for (int i : {2, 3, 4})
            s.setEffHgt(i, 283 + i);
        s.setEffHgtMax(290);
    };
    for (const bool pasted : {true, false}) {
        const char* how = pasted ? "pasted" : "loaded";
        QTest::addRow("a maximum of 250 alone, %s", how) << maximumAlone << 28 << pasted;
        QTest::addRow("285 to 287 under 290, %s", how) << underAHigherMaximum << 3 << pasted;
    }
}

// One height box emptied after the heights came with a paste of every
// field, as after their load: the box shows the maximum, and Update writes
// the heights but the emptied one and keeps the maximum.
void TestDraftBoxes::emptiedHeightKeepsTheMaximum() {
    QFETCH(Setup, heights);
    QFETCH(int, emptied);
    QFETCH(bool, pasted);
    EditorFixture e;
    auto source = e.Add(1, QStringLiteral("Source"));
    heights(*source);
    auto target = e.Add(2, QStringLiteral("Target"));
    if (!pasted) heights(*target);
    cRecordForm& f = e.form();
    if (pasted) {
        e.Open(0);
        e.Key(Qt::Key_K, Qt::ControlModifier);
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
        e.Open(1);
        e.Focus(f.txtSiteName);
        e.Key(Qt::Key_L, Qt::ControlModifier);
    } else {
        e.Open(1);
    }
    const auto shownHeights = [&f] {
        QStringList texts;
        for (QLineEdit* box : f.txtEffHgt)
            texts << box->text();
        return texts;
    };
    QStringList expected;
    for (int i = 0; i < 36; ++i)
        expected << QString::number(source->EffHgt(i) > UnsetValue ? source->EffHgt(i) : source->EffHgtMax());
    QCOMPARE(shownHeights(), expected);
    f.TabStrip->setCurrentIndex(1);
    QLineEdit* box = f.txtEffHgt[std::size_t(emptied)];
    e.Focus(box);
    box->selectAll();
    e.Key(Qt::Key_Delete);
    e.Key(Qt::Key_Tab);
    expected[emptied] = QString::number(source->EffHgtMax());
    QCOMPARE(shownHeights(), expected);
    QTest::mouseClick(f.cmdSave, Qt::LeftButton);
    QVERIFY2(e.ui.Messages.isEmpty(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(target->EffHgtMax(), source->EffHgtMax());
    for (int i = 0; i < 36; ++i)
        QCOMPARE(target->EffHgt(i), i == emptied ? double(UnsetValue) : source->EffHgt(i));
    QCOMPARE(shownHeights(), expected);
    QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
}

// A part typed beside seconds that end in a half keeps the half; pasted
// onto another record, the grid reference shows the position written, as
// the record reopened does.
void TestDraftBoxes::pastedPositionShowsItsGridReference() {
    EditorFixture e;
    auto source = e.Add(1, QStringLiteral("Source"));
    source->setLatitude(Dms(51, 30, 27.5));
    source->setLongitude(-Dms(1, 15, 12.5));
    auto target = e.Add(2, QStringLiteral("Target"));
    e.Open(0);
    cRecordForm& f = e.form();
    e.Retype(f.txtLatDeg, QStringLiteral("52"));
    e.CopyThenOpen(1);
    e.Focus(f.txtSiteName);
    e.Key(Qt::Key_L, Qt::ControlModifier);
    const QString shown = f.txtNGR->text();
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(target->Latitude(), Dms(52, 30, 27.5));
    QCOMPARE(shown, mEditorGrid::PositionToReference(target->Latitude(), target->Longitude()));
}

// A copy of all fields pasted onto a record outside the FM band, which
// stores apertures the band does not apply, then Ctrl+J onto a record with
// its own: the pasted value, or the rule the paste gave, goes with the copy.
void TestDraftBoxes::aeronauticalValueTheLoadDidNotApply_data() {
    QTest::addColumn<bool>("sourceOwn");
    QTest::addColumn<QString>("written");
    QTest::newRow("source's own 1") << true << "1";
    QTest::newRow("source derives") << false << "";
}

void TestDraftBoxes::aeronauticalValueTheLoadDidNotApply() {
    QFETCH(bool, sourceOwn);
    QFETCH(QString, written);
    EditorFixture e;
    auto source = e.Add(1, QStringLiteral("Source"));
    source->setApertures(sourceOwn ? QVariant(1.0) : QVariant());
    auto middle = e.Add(2, QStringLiteral("Middle"), 225.648);
    middle->setApertures(1.0);
    middle->setBandwidth(1536);
    auto target = e.Add(3, QStringLiteral("Target"), 107.9);
    target->setApertures(2.0);
    e.Open(0);
    cRecordForm& f = e.form();
    e.Key(Qt::Key_K, Qt::ControlModifier);
    QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    e.Open(1);
    QCOMPARE(f.txtApertures->text(), QString());
    e.Focus(f.txtSiteName);
    e.Key(Qt::Key_L, Qt::ControlModifier);
    e.CopyThenOpen(2);
    e.Focus(f.txtSiteName);
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(target->HasOwnApertures(), !written.isEmpty());
    if (!written.isEmpty()) QCOMPARE(target->Apertures().toString(), written);
}

// A plane that shows its fill of a typed total, given another value and
// undone back to the fill's text: the fill comes back with its rule, and a
// polarisation picked then gives the record its total alone, as without the
// keys.
void TestDraftBoxes::planeUndoneBackToAFill_data() {
    QTest::addColumn<bool>("undone");
    QTest::newRow("without the keys") << false;
    QTest::newRow("typed, left, undone") << true;
}

void TestDraftBoxes::planeUndoneBackToAFill() {
    QFETCH(bool, undone);
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Total"));
    station->setPolarisation(bcpMixed);
    station->setERPH(UnsetValue);
    station->setERPV(UnsetValue);
    station->setTotalERP(6);
    e.Open(0);
    cRecordForm& f = e.form();
    e.Retype(f.txtTotalERP, QStringLiteral("-6.8"));
    QCOMPARE(f.txtERPH->text(), QStringLiteral("-9.8"));
    if (undone) UndoneBack(e, f.txtERPH, QStringLiteral("4.0"), QStringLiteral("-9.8"));
    QCOMPARE(f.txtTotalERP->text(), QStringLiteral("-6.8"));
    Pick(e, f.txtPolarisation, f.cmbPolarisation, QStringLiteral("Horizontal"));
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(station->ERPH(), double(UnsetValue));
    QCOMPARE(station->TotalERP(), -6.8);
}

// A height too large to read, put in by Ctrl+V over the bearing's own
// height, or over a bearing a paste of all fields left without one:
// refused as typed, never taken as an emptied box; a copy carries the
// text, and OK keeps the record's heights.
void TestDraftBoxes::heightTooLargeToReadIsRefused_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pastedAll");
    QTest::newRow("1e999") << "1e999" << false;
    QTest::newRow("-1e999") << "-1e999" << false;
    QTest::newRow("1e999 after a paste of all fields") << "1e999" << true;
}

void TestDraftBoxes::heightTooLargeToReadIsRefused() {
    QFETCH(QString, text);
    QFETCH(bool, pastedAll);
    EditorFixture e;
    e.Add(1, QStringLiteral("Maximum"))->setEffHgtMax(250);
    auto station = e.Add(2, QStringLiteral("Heights"));
    station->setEffHgt(2, 300);
    station->ComputeEffHgtMax();
    e.Open(0);
    cRecordForm& f = e.form();
    e.Key(Qt::Key_K, Qt::ControlModifier);
    QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    e.Open(1);
    if (pastedAll) {
        e.Focus(f.txtSiteName);
        e.Key(Qt::Key_L, Qt::ControlModifier);
    }
    Enter(e, f.txtEffHgt[2]);
    f.txtEffHgt[2]->selectAll();
    QApplication::clipboard()->setText(text);
    e.Key(Qt::Key_V, Qt::ControlModifier);
    e.Key(Qt::Key_J, Qt::ControlModifier);
    QVERIFY2(e.window.CopiedFields().contains(QStringLiteral("txtEffHgt,2,Text,") + text),
             qPrintable(e.window.CopiedFields()));
    e.Key(Qt::Key_Tab);
    QCOMPARE(f.txtEffHgt[2]->text(), text);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(e.window.isVisible());
    QVERIFY(!e.ui.Messages.isEmpty());
    QCOMPARE(station->EffHgt(2), 300.0);
}

// Degrees refused by their box's range, copied with the other parts onto a
// record without a position: OK names the degrees alone; the other parts
// are not judged against the coordinate's limit beside them.
void TestDraftBoxes::partsBesideRefusedDegreesWait() {
    EditorFixture e;
    e.Add(1, QStringLiteral("Source"));
    auto target = e.Add(2, QStringLiteral("No position"));
    target->setLatitude(UnsetValue);
    target->setLongitude(UnsetValue);
    e.Open(0);
    cRecordForm& f = e.form();
    Enter(e, f.txtLatDeg);
    QTest::keyClicks(f.txtLatDeg, QStringLiteral("7"));
    QCOMPARE(f.txtLatDeg->text(), QStringLiteral("517"));
    e.CopyThenOpen(1);
    e.Focus(f.txtSiteName);
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(f.txtLatDeg->text(), QStringLiteral("517"));
    e.ui.Messages.clear();
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(e.window.isVisible());
    QCOMPARE(e.ui.Messages.size(), 1);
    QVERIFY2(!e.ui.Messages.last().contains(QStringLiteral("goes no further")),
             qPrintable(e.ui.Messages.last()));
    QVERIFY2(e.ui.Messages.last().contains(QStringLiteral("Enter a value between")),
             qPrintable(e.ui.Messages.last()));
    QCOMPARE(target->Latitude(), double(UnsetValue));
}

// Degrees typed back, in another text, to the 180 their box shows for
// seconds carried into the next minute keep the coordinate: nothing is
// refused.
void TestDraftBoxes::degreesTypedBackInAnotherText() {
    EditorFixture e;
    auto station = e.Add(1, QStringLiteral("Edge"));
    station->setLongitude(Dms(179, 59, 59.7));
    e.Open(0);
    cRecordForm& f = e.form();
    QCOMPARE(f.txtLonDeg->text(), QStringLiteral("180"));
    e.Retype(f.txtLonDeg, QStringLiteral("18e1"));
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(station->Longitude(), Dms(179, 59, 59.7));
}

QTEST_MAIN(TestDraftBoxes)
#include "tst_draftboxes.moc"
