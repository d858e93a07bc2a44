#include "editor/ctlDatePicker.h"
#include "editor/mFieldSnapshot.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"

#include "EditorFixture.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

class TestSpecialCopy : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
    }
    void snapshotOfAKnownForm();
    void pasteKeepsSeparatorsInsideValues();
    void pasteSetsTheTypeBeforeTheStatus();
    void pasteOfAListOnlyBoxNeedsAnItem_data();
    void pasteOfAListOnlyBoxNeedsAnItem();
    void highlightingAfterADuplicateMove();
};

void TestSpecialCopy::snapshotOfAKnownForm() {
    EditorFixture e;
    auto station = e.Add(3, QStringLiteral("ALPHA, BETA"));
    station->setComments(QStringLiteral("first\r\nsecond"));
    station->setEffHgt(12, 245);
    e.Open(0);
    const QString text = e.form().CopyFields(true);
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.last(), QString());
    for (const QString& line : lines.mid(0, lines.size() - 1))
        QVERIFY2(line.count(u',') == 3, qPrintable(line));
    // One line a control, two for each plot.
    QCOMPARE(lines.size() - 1, int(e.form().Rows().size()) + 2);
    for (const char* line : {"txtSiteName,,Text,ALPHA%2C BETA", "txtComments,,Text,first%0D%0Asecond",
                             "txtEffHgt,12,Text,245", "optType,2,Value,True", "optStatus,0,Value,True",
                             "chkDelete,,Value,0", "dtEntry,,Value,Null", "txtFrequency,,Text,98.500"})
        QVERIFY2(lines.contains(QLatin1String(line)), line);
    const auto first = [&lines](const char* prefix) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith(QLatin1String(prefix))) return i;
        return -1;
    };
    QVERIFY(first("optType,") < first("optStatus,"));
    QVERIFY(first("optStatus,") < first("chkOperational,"));
    QVERIFY(first("txtPolarisation,") < first("txtERPH,"));
    // Two snapshots of an untouched form are equal; nothing was edited.
    QCOMPARE(e.form().CopyFields(true), text);
}

void TestSpecialCopy::pasteKeepsSeparatorsInsideValues() {
    EditorFixture e;
    auto source = e.Add(1, QStringLiteral("ALPHA, BETA"));
    source->setComments(QStringLiteral("line one\r\ntxtFrequency,,Text,1\r\nlast"));
    auto target = e.Add(2, QStringLiteral("Other"), 100);
    e.Open(0);
    cRecordForm& f = e.form();
    const QString copied = f.CopyFields(true);
    e.Open(1);
    f.PasteFields(copied);
    QCOMPARE(f.txtSiteName->text(), QStringLiteral("ALPHA, BETA"));
    QCOMPARE(f.txtComments->toPlainText(), QStringLiteral("line one\ntxtFrequency,,Text,1\nlast"));
    QCOMPARE(f.txtFrequency->text(), QStringLiteral("98.500"));
    QVERIFY(EditorFixture::Marked(f.txtSiteName));
    QVERIFY(EditorFixture::Marked(f.txtFrequency));
    e.window.cmdSave_Click();
    QCOMPARE(target->SiteName(), QStringLiteral("ALPHA, BETA"));
    QCOMPARE(target->Comments(), source->Comments());
    QCOMPARE(target->Frequency(), 98.5);
}

// The type's click selects "Unknown"; the pasted status comes after it.
void TestSpecialCopy::pasteSetsTheTypeBeforeTheStatus() {
    EditorFixture e;
    auto source = e.Add(1, QStringLiteral("Source"));
    source->setRecordType(srtLicensed);
    source->setAssignmentStatus(3);
    auto target = e.Add(2, QStringLiteral("Target"));
    e.Open(0);
    cRecordForm& f = e.form();
    f.optType[1]->click();
    f.optStatus[3]->click();
    const QString copied = f.CopyFields(false);
    QVERIFY(copied.contains(QStringLiteral("optType,1,Value,True")));
    e.Open(1);
    QVERIFY(f.optType[2]->isChecked());
    f.PasteFields(copied);
    QVERIFY(f.optType[1]->isChecked());
    QVERIFY(f.optStatus[3]->isChecked());
    QVERIFY(!f.optStatus[9]->isChecked());
    QCOMPARE(f.chkOperational->checkState(), Qt::Unchecked);
    e.window.cmdSave_Click();
    QCOMPARE(target->RecordType(), int(srtLicensed));
    QCOMPARE(target->AssignmentStatus(), 3);
}

void TestSpecialCopy::pasteOfAListOnlyBoxNeedsAnItem_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("shown");
    QTest::newRow("an item") << "cmbContent,,Text,BBC Radio 1\r\n"
                             << "BBC Radio 1";
    QTest::newRow("no item") << "cmbContent,,Text,Radio Nowhere\r\n"
                             << "";
    QTest::newRow("a line without CR LF") << "cmbContent,,Text,BBC Radio 1"
                                          << "";
}

void TestSpecialCopy::pasteOfAListOnlyBoxNeedsAnItem() {
    QFETCH(QString, line);
    QFETCH(QString, shown);
    EditorFixture e;
    e.Add(1, QStringLiteral("Hilltop"));
    e.Open(0);
    e.form().PasteFields(line);
    QCOMPARE(e.form().cmbContent->currentText(), shown);
    QCOMPARE(EditorFixture::Marked(e.form().cmbContent), !shown.isEmpty());
}

// Next Duplicate paints the fields in which the group's members differ;
// the display boxes, which always differ, are never painted.
void TestSpecialCopy::highlightingAfterADuplicateMove() {
    EditorFixture e;
    e.Add(1, QStringLiteral("ALPHA, BETA"));
    auto other = e.Add(2, QStringLiteral("ALPHA, GAMMA"), 99.1);
    other->setEntryDate(QStringLiteral("02/03/2004"));
    e.Add(3, QStringLiteral("ALPHA, BETA"));
    e.Group({1, 2, 3});
    e.Open(0);
    cRecordForm& f = e.form();
    e.window.cmdNext_Click(1);
    QCOMPARE(e.Shown(), QStringLiteral("ID:2"));
    QCOMPARE(f.txtNumDuplicates->text(), QStringLiteral("2 of 3"));
    QVERIFY(EditorFixture::Yellow(f.txtSiteName));
    QVERIFY(EditorFixture::Yellow(f.txtFrequency));
    QVERIFY(EditorFixture::Yellow(f.picDtEntry));
    QVERIFY(!EditorFixture::Yellow(f.txtAntennaHeight));
    QVERIFY(!EditorFixture::Yellow(f.picDtInUse));
    for (QLineEdit* box : {f.txtChannel, f.txtDuplicates, f.txtNumDuplicates, f.txtLastModified})
        QVERIFY(!EditorFixture::Yellow(box));
    // A record move highlights nothing and clears the paint.
    e.window.cmdNext_Click(0);
    QCOMPARE(e.Shown(), QStringLiteral("ID:3"));
    QVERIFY(!EditorFixture::Yellow(f.txtSiteName));
}

QTEST_MAIN(TestSpecialCopy)
#include "tst_fieldcopy.moc"
