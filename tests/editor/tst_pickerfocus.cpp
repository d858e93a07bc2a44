#include "model/mCountries.h"

#include "EditorFixture.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

// The pickers of the record editor under the keyboard and the mouse: a
// command key finishes an open picker as a click on OK does.

namespace {

using Field = std::function<QString(const cBCStation&)>;

// Three records; the single editor shows record 0, the batch form writes
// records 0 and 1.
struct Session {
    Session() {
        for (int i = 0; i < 3; ++i)
            records[i] = e.Add(i, QStringLiteral("Site %1").arg(i));
    }
    // Shows the single editor or the batch form and lets the user act in it;
    // a batch ends when the user's last key does.
    void Run(bool batch, const std::function<void(frmRecord&)>& user) {
        if (!batch) {
            e.Open(0);
            user(e.window);
            return;
        }
        e.list = std::make_unique<RecordingAssignmentList>(e.stations);
        e.list->Highlight({0, 1});
        frmRecord::SetDisplayRunner([&user](frmRecord& w) {
            w.show();
            w.activateWindow();
            QApplication::setActiveWindow(&w);
            user(w);
        });
        written = e.window.BatchUpdate(e.stations, e.list.get());
    }
    // A control by its name, with a member's index after a blank
    // ("txtAdminCountry 0").
    QWidget* Named(const QString& spec) {
        const QStringList parts = spec.split(u' ');
        for (QWidget* w : e.window.findChildren<QWidget*>(parts[0]))
            if (parts.size() == 1 || w->property("Index").toInt() == parts[1].toInt()) return w;
        return nullptr;
    }
    // The user clicks a box: a picker-served box opens its picker, which
    // then has the focus.
    QWidget* Click(const QString& spec) {
        QWidget* w = Named(spec);
        w->setFocus(Qt::MouseFocusReason);
        return QApplication::focusWidget();
    }
    static void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }

    EditorFixture e;
    std::shared_ptr<cBCStation> records[3];
    int written = -1;
};

QString System(const cBCStation& s) {
    return s.ModulationSystem();
}
QString Mask(const cBCStation& s) {
    return s.SpectrumMask();
}

} // namespace

Q_DECLARE_METATYPE(Field)

class TestPickerFocus : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
    }
    void commandKeyTakesTheCompletion_data();
    void commandKeyTakesTheCompletion();
};

void TestPickerFocus::commandKeyTakesTheCompletion_data() {
    QTest::addColumn<bool>("batch");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key"); // 0: a click on OK
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("code");
    const int alt = int(Qt::AltModifier);
    const Field system = System;
    QTest::newRow("d, Alt+O") << false << "cmbSystem"
                              << "d" << int(Qt::Key_O) << alt << system << "DAB";
    QTest::newRow("f, Alt+U") << false << "cmbSystem"
                              << "f" << int(Qt::Key_U) << alt << system << "FM";
    QTest::newRow("e, Alt+O") << false << "cmbSystem"
                              << "e" << int(Qt::Key_O) << alt << system << "E1";
    QTest::newRow("spectrum mask n, Alt+O") << false << "cmbSpectrumMask"
                                            << "n" << int(Qt::Key_O) << alt << Field(Mask) << "N";
    QTest::newRow("d, click on OK") << false << "cmbSystem"
                                    << "d" << 0 << 0 << system << "DAB";
    // No item begins so: the text is a code of the user's own.
    QTest::newRow("text of no item, Alt+O") << false << "cmbSystem"
                                            << "zz" << int(Qt::Key_O) << alt << system << "zz";
    QTest::newRow("batch form, d, Alt+O") << true << "cmbSystem"
                                          << "d" << int(Qt::Key_O) << alt << system << "DAB";
}

// The user clicks an editable code box, selects its text and types a
// letter: the box completes it to an item. A command key then writes that
// item's code, as a click on OK does, not the letter joined to the rest of
// the item ("dAB").
void TestPickerFocus::commandKeyTakesTheCompletion() {
    QFETCH(bool, batch);
    QFETCH(QString, combo);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(Field, field);
    QFETCH(QString, code);
    Session s;
    s.Run(batch, [&](frmRecord& w) {
        s.Click(combo);
        Session::Key(Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), typed);
        if (key)
            Session::Key(key, Qt::KeyboardModifiers(modifiers));
        else
            QTest::mouseClick(w.Form().cmdOK, Qt::LeftButton);
    });
    if (batch) QCOMPARE(s.written, 2);
    QCOMPARE(field(*s.records[0]), code);
    QCOMPARE(field(*s.records[1]), batch ? code : QString());
    QCOMPARE(field(*s.records[2]), QString());
    // Update keeps the window open; OK closes it.
    QCOMPARE(s.e.window.isVisible(), key == Qt::Key_U);
}

QTEST_MAIN(TestPickerFocus)
#include "tst_pickerfocus.moc"
