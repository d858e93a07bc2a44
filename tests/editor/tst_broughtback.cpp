#include "model/mGlobals.h"

#include "EditorFixture.h"
#include "TestSupport.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

#include <functional>

// A number box brought back to the text it showed holds no edit, whatever
// keys brought it there: the record keeps its value in full, and a copy
// carries nothing of it onto another record.

using Setup = std::function<void(cBCStation&)>;
using Value = std::function<double(const cBCStation&)>;
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Value)

namespace {

const QString kBefore = QStringLiteral("HOST\\before");

QLineEdit* BoxNamed(cRecordForm& f, const QString& name) {
    const QStringList parts = name.split(u' ');
    const int index = parts.size() > 1 ? parts[1].toInt() : -1;
    for (const cRecordForm::ControlRow& row : f.Rows())
        if (row.Name == parts[0] && row.Index == index) return qobject_cast<QLineEdit*>(row.Control);
    return nullptr;
}

void Enter(EditorFixture& e, QLineEdit* box) {
    if (box->objectName().startsWith(QLatin1String("txtEffHgt"))) e.form().TabStrip->setCurrentIndex(1);
    e.Focus(box);
    box->deselect();
    box->end(false);
}

// The ways back to the text a box showed.
void BringBack(EditorFixture& e, QLineEdit* box, const QString& way) {
    const QString shown = box->text();
    Enter(e, box);
    if (way == QLatin1String("key and Backspace")) {
        QTest::keyClick(box, Qt::Key_7);
        QTest::keyClick(box, Qt::Key_Backspace);
    } else if (way == QLatin1String("key and Ctrl+Z")) {
        QTest::keyClick(box, Qt::Key_7);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    } else if (way == QLatin1String("undo after leaving")) {
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("21"));
        e.Key(Qt::Key_Tab);
        Enter(e, box);
        for (int i = 0; i < 5 && box->text() != shown; ++i)
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    } else if (way == QLatin1String("redo and undo after leaving")) {
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("21"));
        e.Key(Qt::Key_Tab);
        Enter(e, box);
        for (int i = 0; i < 5 && box->text() != shown; ++i)
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
        e.Key(Qt::Key_Tab);
        Enter(e, box);
        for (int i = 0; i < 5 && box->text() != shown; ++i)
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    } else {
        // The text shown typed anew over it.
        box->selectAll();
        QTest::keyClicks(box, shown);
    }
    QCOMPARE(box->text(), shown);
    e.Key(Qt::Key_Tab);
}

} // namespace

class TestBroughtBack : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        g_CurrentUser = QStringLiteral("HOST\\editor");
        g_PowerUnitIndex = 0;
    }
    void boxBroughtBackKeepsTheValue_data();
    void boxBroughtBackKeepsTheValue();
};

void TestBroughtBack::boxBroughtBackKeepsTheValue_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<Setup>("source"); // finer than its box shows
    QTest::addColumn<Setup>("target"); // another value there
    QTest::addColumn<Value>("value");
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("copy"); // Ctrl+J from Remarks, Ctrl+L on the next record
    const auto mixed = [](double h, double v, double total) {
        return [h, v, total](cBCStation& s) {
            s.setPolarisation(bcpMixed);
            s.setERPH(h);
            s.setERPV(v);
            s.setTotalERP(total);
        };
    };
    struct Row {
        const char* name;
        const char* box;
        Setup source, target;
        Value value;
    };
    const std::vector<Row> rows{
        {"frequency 98.1234", "txtFrequency", [](cBCStation& s) { s.setFrequency(98.1234); },
         [](cBCStation& s) { s.setFrequency(100); }, [](const cBCStation& s) { return s.Frequency(); }},
        {"site altitude 120.4", "txtSiteAltitude", [](cBCStation& s) { s.setSiteAltitude(120.4); },
         [](cBCStation& s) { s.setSiteAltitude(219); }, [](const cBCStation& s) { return s.SiteAltitude(); }},
        {"antenna height 145.5", "txtAntennaHeight", [](cBCStation& s) { s.setAntennaHeight(145.5); },
         [](cBCStation& s) { s.setAntennaHeight(80); },
         [](const cBCStation& s) { return s.AntennaHeight(); }},
        {"H power 10.75", "txtERPH", mixed(10.75, 10.25, 13.5), mixed(6, 6, 9),
         [](const cBCStation& s) { return s.ERPH(); }},
        {"V power 10.25", "txtERPV", mixed(10.75, 10.25, 13.5), mixed(6, 6, 9),
         [](const cBCStation& s) { return s.ERPV(); }},
        {"latitude seconds of 51.123456", "txtLatSec", [](cBCStation& s) { s.setLatitude(51.123456); },
         [](cBCStation& s) { s.setLatitude(52); }, [](const cBCStation& s) { return s.Latitude(); }},
        {"height 123.6 at 90", "txtEffHgt 9",
         [](cBCStation& s) {
             s.setEffHgt(9, 123.6);
             s.ComputeEffHgtMax();
         },
         [](cBCStation& s) {
             s.setEffHgt(9, 150);
             s.ComputeEffHgtMax();
         },
         [](const cBCStation& s) { return s.EffHgt(9); }},
    };
    for (const Row& row : rows)
        for (const char* way : {"key and Backspace", "key and Ctrl+Z", "undo after leaving",
                                "redo and undo after leaving", "typed as shown"})
            for (const bool copy : {false, true})
                QTest::addRow("%s, %s, %s", row.name, way, copy ? "copied" : "OK")
                    << QString::fromLatin1(row.box) << row.source << row.target << row.value
                    << QString::fromLatin1(way) << copy;
}

// A key typed and erased, a key undone, an edit undone after the box was
// left, or the text shown typed anew: the box shows what it showed, and
// neither OK nor a copy writes its rounding over the finer value.
void TestBroughtBack::boxBroughtBackKeepsTheValue() {
    QFETCH(QString, box);
    QFETCH(Setup, source);
    QFETCH(Setup, target);
    QFETCH(Value, value);
    QFETCH(QString, way);
    QFETCH(bool, copy);
    EditorFixture e;
    auto from = e.Add(1, QStringLiteral("Source"));
    source(*from);
    from->setLastModifiedBy(kBefore);
    auto to = e.Add(2, QStringLiteral("Target"));
    target(*to);
    to->setLastModifiedBy(kBefore);
    const double held = value(*from);
    const double other = value(*to);
    e.Open(0);
    cRecordForm& f = e.form();
    BringBack(e, BoxNamed(f, box), way);
    if (!copy) {
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
        QCOMPARE(value(*from), held);
        QCOMPARE(from->LastModifiedBy(), kBefore);
        return;
    }
    f.TabStrip->setCurrentIndex(0);
    e.Focus(f.txtComments);
    QTest::keyClicks(f.txtComments, QStringLiteral("x"));
    e.Key(Qt::Key_J, Qt::ControlModifier);
    QVERIFY2(!e.ui.Clipboard.contains(box.section(u' ', 0, 0)), qPrintable(e.ui.Clipboard));
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    e.Open(1);
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    e.Focus(f.txtSiteName);
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QCOMPARE(to->Comments(), QStringLiteral("x"));
    QCOMPARE(value(*to), other);
    QCOMPARE(value(*from), held);
}

QTEST_MAIN(TestBroughtBack)
#include "tst_broughtback.moc"
