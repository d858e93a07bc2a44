/*
 * Drives the record form as a user would: it copies from a source record, pastes onto a target,
 * and checks both what the paste says and what OK then writes. Each row supplies functions that
 * fill the two records, act on the source form and inspect the target, plus the field names
 * expected in the message. The test method runs them in a fixed order, since the copy depends on
 * the focus and the edits made just before it. Rows that expect no names demand silence, and rows
 * with a null check expect OK to be refused.
 */
#include "controls/antenna_plot/AntennaPlot.h"
#include "editor/ctlDatePicker.h"
#include "model/mCountries.h"

#include "EditorFixture.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include <functional>

// What a paste tells the user: the fields of the record it empties, of
// every kind, and the fields that their links change with the pasted ones.

namespace {

using Build = std::function<void(cBCStation&)>;
using Steps = std::function<void(EditorFixture&, cRecordForm&)>;
// The target after OK; null where OK refuses the record.
using Check = std::function<void(const cBCStation&)>;

// Compared as exact text with a line of the message, so it must change together with the form's
// wording.
const QString kOperational = QStringLiteral("Operational (linked to in-use and on-air)");
const QString kDated = QStringLiteral("04/05/2006");

void Click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton);
}
// A text edit takes its mouse events on the viewport, so the click goes there and not to the
// widget itself.
void ClickRemarks(cRecordForm& f) {
    Click(f.txtComments->viewport());
}
// Deletes by keyboard, because QLineEdit emits textEdited for a user's edit but not for setText.
void Empty(EditorFixture& e, QLineEdit* box) {
    e.Focus(box);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
}

// The lines of the message part that starts with `header`; none without one.
QStringList Part(const QString& message, const char* header) {
    // Blank lines separate the parts, and a part's first line is its header. For "H\nA\nB\n\nK\nC"
    // the header "H" gives A and B. split returns at least one item even for an empty text, so
    // takeFirst has a line to take.
    for (const QString& part : message.split(QStringLiteral("\n\n"))) {
        QStringList lines = part.split(u'\n');
        if (lines.takeFirst() == QLatin1String(header)) return lines;
    }
    return {};
}

} // namespace

// The three function types travel through the data table as columns, which needs them known to
// Qt's metatype system.
Q_DECLARE_METATYPE(Build)
Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(Check)

class TestPasteNames : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
    }
    void pasteNamesWhatItEmptiesAndWhatItsLinksChange_data();
    void pasteNamesWhatItEmptiesAndWhatItsLinksChange();
};

// The lambdas are wrapped in Build, Steps or Check because the table records the exact type
// streamed into it; a bare lambda would not match its column.
void TestPasteNames::pasteNamesWhatItEmptiesAndWhatItsLinksChange_data() {
    QTest::addColumn<Build>("source");
    QTest::addColumn<Build>("target");
    QTest::addColumn<Steps>("steps");         // on the source; Ctrl+J follows
    QTest::addColumn<QStringList>("emptied"); // the fields named as emptied
    QTest::addColumn<QStringList>("linked");  // the fields named as changed by links
    QTest::addColumn<Check>("check");
    // Leaves the record as the fixture made it, which later rows rely on: Operational is set
    // there, and there is no in-use date.
    const Build none = [](cBCStation&) {};
    const Build dated = [](cBCStation& s) { s.setInUseDate(kDated); };
    // Without a date the picker's tick box takes the focus.
    const Steps focusDate = [](EditorFixture& e, cRecordForm& f) { e.Focus(f.dtInUse->CheckBox()); };
    const Steps focusRemarks = [](EditorFixture&, cRecordForm& f) { ClickRemarks(f); };
    // The date taken away (the link clears Operational), Operational ticked
    // back: the copy carries the date alone.
    const Steps dateTakenAway = [](EditorFixture&, cRecordForm& f) {
        // Unticking the date's box removes the date, and the link clears Operational at once. The
        // comparison between the clicks matters: if the link had not fired, the second click would
        // untick Operational.
        Click(f.dtInUse->CheckBox());
        QCOMPARE(f.chkOperational->checkState(), Qt::Unchecked);
        Click(f.chkOperational);
        QCOMPARE(f.chkOperational->checkState(), Qt::Checked);
        ClickRemarks(f);
    };

    QTest::newRow("a text: Station name")
        << none << Build([](cBCStation& s) { s.setStationName(QStringLiteral("Radio")); })
        << Steps([](EditorFixture& e, cRecordForm& f) { e.Focus(f.txtStationName); })
        << QStringList{QStringLiteral("Station name/content")} << QStringList()
        << Check([](const cBCStation& t) { QCOMPARE(t.StationName(), QString()); });
    QTest::newRow("a remark") << none
                              << Build([](cBCStation& s) { s.setComments(QStringLiteral("Mast shared")); })
                              << focusRemarks << QStringList{QStringLiteral("Remarks")} << QStringList()
                              << Check([](const cBCStation& t) { QCOMPARE(t.Comments(), QString()); });
    QTest::newRow("a code: System variant")
        << none << Build([](cBCStation& s) { s.setModulationSystem(QStringLiteral("DAB")); })
        << Steps([](EditorFixture& e, cRecordForm& f) { e.Focus(f.cmbSystem); })
        << QStringList{QStringLiteral("System variant")} << QStringList()
        << Check([](const cBCStation& t) { QCOMPARE(t.ModulationSystem(), QString()); });
    // The source has no date, so the paste empties 04/05/2006 in the target. The link then takes
    // Operational from 1 to 0, which is named in the other list because the copy did not carry it.
    QTest::newRow("the in-use date, focused")
        << none << dated << focusDate << QStringList{QStringLiteral("In-use date")}
        << QStringList{kOperational} << Check([](const cBCStation& t) {
               QCOMPARE(t.InUseDate(), QString());
               QCOMPARE(t.Operational(), 0);
           });
    // Operational ends at the value the source opened with, so it does not count as an edit and
    // stays out of the copy. In the target the link alone decides it, and it ends at 0.
    QTest::newRow("the in-use date taken away, Operational ticked back")
        << dated << dated << dateTakenAway << QStringList{QStringLiteral("In-use date")}
        << QStringList{kOperational} << Check([](const cBCStation& t) {
               QCOMPARE(t.InUseDate(), QString());
               QCOMPARE(t.Operational(), 0);
           });
    // Operational clicked after the link cleared it goes with the copy:
    // the paste gives it, no link.
    QTest::newRow("the in-use date taken away, Operational clicked") << Build([](cBCStation& s) {
        // Here the source opens with Operational at 0, so the tick at the end is a real change and
        // is copied. The pasted 1 wins over the link, and the linked list stays empty.
        s.setInUseDate(kDated);
        s.setOperational(0);
    }) << dated << Steps([](EditorFixture&, cRecordForm& f) {
        Click(f.dtInUse->CheckBox());
        Click(f.chkOperational);
        QCOMPARE(f.chkOperational->checkState(), Qt::Checked);
        ClickRemarks(f);
    }) << QStringList{QStringLiteral("In-use date")} << QStringList() << Check([](const cBCStation& t) {
        QCOMPARE(t.InUseDate(), QString());
        QCOMPARE(t.Operational(), 1);
    });
    // The null Check marks a field the record cannot hold empty: the paste is still announced, but
    // OK must refuse it.
    QTest::newRow("the antenna height")
        << none << none << Steps([](EditorFixture& e, cRecordForm& f) { Empty(e, f.txtAntennaHeight); })
        << QStringList{QStringLiteral("Antenna height (m)")} << QStringList() << Check();
    // Unlike the antenna height, the altitude may be stored as unset, so OK succeeds. The cast
    // gives both sides of QCOMPARE the same type.
    QTest::newRow("the site altitude")
        << Build([](cBCStation& s) { s.setSiteAltitude(UnsetValue); })
        << Build([](cBCStation& s) { s.setSiteAltitude(120); })
        << Steps([](EditorFixture& e, cRecordForm& f) { e.Focus(f.txtSiteAltitude); })
        << QStringList{QStringLiteral("Site altitude (m)")} << QStringList()
        << Check([](const cBCStation& t) { QCOMPARE(t.SiteAltitude(), double(UnsetValue)); });
    QTest::newRow("a height") << none << Build([](cBCStation& s) { s.setEffHgt(9, 150); })
                              << Steps([](EditorFixture&, cRecordForm& f) {
                                     // The tab is switched first so that the height box is on view
                                     // when the mouse click reaches it. Index 9 is the box the
                                     // message calls 90°.
                                     f.TabStrip->setCurrentIndex(1);
                                     Click(f.txtEffHgt[9]);
                                 })
                              << QStringList{QStringLiteral("Effective height at 90°")} << QStringList()
                              << Check(
                                     [](const cBCStation& t) { QCOMPARE(t.EffHgt(9), double(UnsetValue)); });
    // The losses run 0 to 4 and repeat over 36 points, so the target holds a pattern that the
    // source's blank one can empty.
    QTest::newRow("a pattern") << none << Build([](cBCStation& s) {
        for (int i = 0; i < 36; ++i)
            s.setHRPH(i, i % 5);
    }) << Steps([](EditorFixture&, cRecordForm& f) { Click(f.plotHRPH->EditList()->viewport()); })
                               << QStringList{QStringLiteral("HRP H")} << QStringList()
                               << Check([](const cBCStation& t) {
                                      QVERIFY(t.HRPHToString(QStringLiteral(";")).isEmpty());
                                  });
    // A coordinate goes whole, and is named once.
    QTest::newRow("a coordinate: the latitude")
        << Build([](cBCStation& s) { s.setLatitude(UnsetValue); }) << none
        << Steps([](EditorFixture& e, cRecordForm& f) { e.Focus(f.txtLatDeg); })
        << QStringList{QStringLiteral("Latitude")} << QStringList() << Check();
    // The status click clears Operational through the link, and ticking it back restores the
    // source's opening value. The copy therefore carries the status but not Operational, and the
    // link clears it again in the target, where it is reported.
    QTest::newRow("a status clicked, Operational ticked back")
        << none << none << Steps([](EditorFixture&, cRecordForm& f) {
               f.optStatus[1]->click();
               QCOMPARE(f.chkOperational->checkState(), Qt::Unchecked);
               Click(f.chkOperational);
               ClickRemarks(f);
           })
        << QStringList() << QStringList{kOperational} << Check([](const cBCStation& t) {
               QCOMPARE(t.AssignmentStatus(), 1);
               QCOMPARE(t.Operational(), 0);
           });
    // The type's click takes the status and Operational the source held.
    QTest::newRow("a type: the status and Operational follow") << Build([](cBCStation& s) {
        // These values differ from the target's own, so both fields show up as changed once the
        // pasted type brings them along.
        s.setAssignmentStatus(9);
        s.setOperational(0);
    }) << none << Steps([](EditorFixture&, cRecordForm& f) {
        f.optType[0]->click();
        ClickRemarks(f);
    }) << QStringList() << QStringList{kOperational, QStringLiteral("Assignment Status")}
                                                               << Check([](const cBCStation& t) {
                                                                      QCOMPARE(t.RecordType(), 0);
                                                                      QCOMPARE(t.AssignmentStatus(), 9);
                                                                      QCOMPARE(t.Operational(), 0);
                                                                  });
    // Nothing emptied, nothing changed by a link: nothing said.
    // The target derives the value again, which its box shows: nothing is emptied.
    QTest::newRow("a derived VRP loss onto the record's own")
        << none << Build([](cBCStation& s) { s.setVrpMax(20.0); })
        << Steps([](EditorFixture& e, cRecordForm& f) { e.Focus(f.txtVRPMax); }) << QStringList()
        << QStringList() << Check([](const cBCStation& t) { QVERIFY(!t.HasOwnVrpMax()); });
    QTest::newRow("an empty remark onto none")
        << none << none << focusRemarks << QStringList() << QStringList()
        << Check([](const cBCStation& t) { QCOMPARE(t.Comments(), QString()); });
    // The target starts with Operational at 0, so the link has nothing left to change. With 1
    // there and a date to lose, both names would appear, as in the focused date row above.
    QTest::newRow("no in-use date onto none")
        << none << Build([](cBCStation& s) { s.setOperational(0); }) << focusDate << QStringList()
        << QStringList() << Check([](const cBCStation& t) {
               QCOMPARE(t.InUseDate(), QString());
               QCOMPARE(t.Operational(), 0);
           });
    // One date replaces another, so the target is never without one and Operational stays at 1.
    QTest::newRow("an in-use date onto another")
        << Build([](cBCStation& s) { s.setInUseDate(QStringLiteral("01/02/2010")); }) << dated << focusDate
        << QStringList() << QStringList() << Check([](const cBCStation& t) {
               QCOMPARE(t.InUseDate(), QStringLiteral("01/02/2010"));
               QCOMPARE(t.Operational(), 1);
           });
}

// Ctrl+J on the source, Ctrl+L on the target: one message names the fields
// the paste emptied and those its links changed; OK then writes what the
// form shows, or refuses an emptied box it cannot write.
void TestPasteNames::pasteNamesWhatItEmptiesAndWhatItsLinksChange() {
    QFETCH(Build, source);
    QFETCH(Build, target);
    QFETCH(Steps, steps);
    QFETCH(QStringList, emptied);
    QFETCH(QStringList, linked);
    QFETCH(Check, check);
    EditorFixture e;
    source(*e.Add(1, QStringLiteral("Source")));
    // Kept so that the check can read the target record after OK has written to it.
    auto pasted = e.Add(2, QStringLiteral("Target"));
    target(*pasted);
    e.Open(0);
    cRecordForm& f = e.form();
    steps(e, f);
    // A failed QCOMPARE inside the steps returns only from that lambda, so the test has to stop
    // itself here.
    if (QTest::currentTestFailed()) return;
    e.CopyThenOpen(1);
    // Indexes start at 0 and IDs at 1, so index 1 is the record with ID 2. This proves the paste
    // will land on the target.
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    // Drops whatever was said before, so that what follows counts only the paste's messages.
    e.ui.Messages.clear();
    e.Key(Qt::Key_L, Qt::ControlModifier);
    QStringList said;
    // The message opens with either header, since a paste that empties nothing starts with the
    // linked part.
    for (const QString& message : e.ui.Messages)
        if (message.startsWith(QLatin1String(cRecordForm::PasteEmptiesMessage)) ||
            message.startsWith(QLatin1String(cRecordForm::PasteChangesLinkedMessage)))
            said << message;
    if (emptied.isEmpty() && linked.isEmpty()) {
        // A silent row allows no message of any kind, not just none with the two known headers.
        QVERIFY2(e.ui.Messages.isEmpty(), qPrintable(e.ui.Messages.join(u'\n')));
    } else {
        // Both kinds of change must share one message. The size check also guards front(), as a
        // failed QCOMPARE leaves the method.
        QCOMPARE(said.size(), 1);
        // The order of the names counts too: the type row expects Operational ahead of Assignment
        // Status.
        QCOMPARE(Part(said.front(), cRecordForm::PasteEmptiesMessage), emptied);
        QCOMPARE(Part(said.front(), cRecordForm::PasteChangesLinkedMessage), linked);
    }
    // Without this, the field name in the paste message would satisfy the search below even if OK
    // had named nothing.
    e.ui.Messages.clear();
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    if (!check) {
        // The emptied box is refused and named; the record keeps its value.
        QVERIFY(e.window.isVisible());
        QVERIFY2(e.ui.Messages.join(u'\n').contains(emptied.front()), qPrintable(e.ui.Messages.join(u'\n')));
        return;
    }
    // A closed window is the sign that OK accepted the record; only then is the target worth
    // inspecting. If it stays open, the messages show why.
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    check(*pasted);
}

// The form needs widgets, so this main creates a QApplication, unlike a guiless one.
QTEST_MAIN(TestPasteNames)
#include "tst_pastenames.moc"
