#include "model/cCoordinatedCountries.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"

#include "EditorFixture.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

#include <functional>

// A coordination box is a control of its own: Ctrl+J carries it where its
// own country changed, or where the user's focus rests in it, never because
// another box changed the list, nor where the form moved the focus into it.

using Steps = std::function<void(EditorFixture&)>;
Q_DECLARE_METATYPE(Steps)

namespace {

// Countries as the station file writes them, "D=R;F=P", onto a record.
void SetCountries(cBCStation& s, const QString& list) {
    s.CoordinatedCountries().Clear();
    if (list.isEmpty()) return;
    for (const QString& item : list.split(u';')) {
        auto country = std::make_shared<cCoordinatedCountry>();
        country->setCountry(item.section(u'=', 0, 0));
        country->SetStatus(item.section(u'=', 1));
        const QString key = country->Country();
        s.CoordinatedCountries().Add(std::move(country), key);
    }
}

QString Countries(const cBCStation& s) {
    return s.CoordinatedCountriesToString(QStringLiteral(";"), true);
}

// Chooses the item of a code in a coordination box's picker, as a click on
// the item does, and leaves the picker by a click in Remarks.
void Choose(EditorFixture& e, int box, const QString& code) {
    cRecordForm& f = e.form();
    f.TabStrip->setCurrentIndex(2);
    QTest::mouseClick(f.txtCoordination[std::size_t(box)], Qt::LeftButton);
    QVERIFY(f.cmbCoordination->isVisible());
    const int item = f.cmbCoordination->findText(code + u' ', Qt::MatchStartsWith);
    QVERIFY(item >= 0);
    f.cmbCoordination->setCurrentIndex(item);
    emit f.cmbCoordination->activated(item);
    QTest::mouseClick(f.txtComments->viewport(), Qt::LeftButton);
}

void ClickTab(EditorFixture& e, int tab) {
    QTabBar* bar = e.form().TabStrip;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
}

} // namespace

class TestCoordinationBoxes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
        g_CurrentUser = QStringLiteral("HOST\\editor");
        g_PowerUnitIndex = 0;
    }

    void copyCarriesTheBoxesChanged_data();
    void copyCarriesTheBoxesChanged();
};

void TestCoordinationBoxes::copyCarriesTheBoxesChanged_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("expected");
    const Steps again = [](EditorFixture& e) {
        Choose(e, 0, QStringLiteral("F"));
        Choose(e, 1, QStringLiteral("I"));
    };
    QTest::newRow("a country chosen again beside another") << "F=A;D=A" << again << "E=A;D=A"
                                                           << "E=A;I=";
    const Steps againAlone = [](EditorFixture& e) {
        Choose(e, 0, QStringLiteral("F"));
        QTest::keyClicks(e.form().txtComments, QStringLiteral("typed"));
    };
    QTest::newRow("a country chosen again alone") << "F=A;D=A" << againAlone << "E=A;D=A"
                                                  << "E=A;D=A";
    // A height typed, then the countries' tab: the form moves the focus
    // into the first coordination box, and Ctrl+J comes at once.
    const Steps tabSwitch = [](EditorFixture& e) {
        cRecordForm& f = e.form();
        ClickTab(e, 1);
        e.Focus(f.txtEffHgt[9]);
        QTest::keyClicks(f.txtEffHgt[9], QStringLiteral("120"));
        ClickTab(e, 2);
    };
    QTest::newRow("a box the tab switch gave the focus") << "" << tabSwitch << "F=A;D=A"
                                                         << "F=A;D=A";
    // A box clicked into, then another tab: the box is hidden, and the form
    // moves the focus on.
    const Steps clickedThenHidden = [](EditorFixture& e) {
        cRecordForm& f = e.form();
        ClickTab(e, 2);
        QTest::mouseClick(f.txtCoordination[1], Qt::LeftButton);
        ClickTab(e, 1);
        QVERIFY(!f.cmbCoordination->isVisible());
    };
    QTest::newRow("a box clicked into, then another tab") << "F=A" << clickedThenHidden << "E=A;I=A"
                                                          << "E=A;I=A";
}

// On the source, the steps and Ctrl+J; on the target, Ctrl+L and OK: the
// target's countries are as expected.
void TestCoordinationBoxes::copyCarriesTheBoxesChanged() {
    QFETCH(QString, source);
    QFETCH(Steps, steps);
    QFETCH(QString, target);
    QFETCH(QString, expected);
    EditorFixture e;
    SetCountries(*e.Add(1, QStringLiteral("Source")), source);
    auto pasted = e.Add(2, QStringLiteral("Target"));
    SetCountries(*pasted, target);
    const QString expectedText = [&] {
        auto probe = std::make_shared<cBCStation>();
        SetCountries(*probe, expected);
        return Countries(*probe);
    }();
    e.Open(0);
    cRecordForm& f = e.form();
    steps(e);
    if (QTest::currentTestFailed()) return;
    e.Key(Qt::Key_J, Qt::ControlModifier);
    const QString copied = e.window.CopiedFields();
    QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    e.Open(1);
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QVERIFY2(Countries(*pasted) == expectedText, qPrintable(Countries(*pasted) + u'\n' + copied));
}

QTEST_MAIN(TestCoordinationBoxes)
#include "tst_coordinationboxes.moc"
