#include "WalkExpectation.h"
#include "WalkRecords.h"

#include <QRegularExpression>
#include <QtTest>

// Ctrl+K on a record of every kind the walks build, Ctrl+L on another
// record, OK: the other record holds what the source holds in every field
// the source's form shows. The same keys on one record change nothing.

using namespace EveryControl;
using WalkExpectation::Image;

namespace {

// The tags of the record image (WalkExpectation.h) that hold each field of
// the form's control table; the heights carry the maximum, which their boxes
// show where a bearing holds none.
QStringList TagsOf(const QString& field) {
    static const std::map<QString, QStringList> tags{
        {QStringLiteral("Delete"), {QStringLiteral("DEL")}},
        {QStringLiteral("Administration"), {QStringLiteral("ADM")}},
        {QStringLiteral("Country"), {QStringLiteral("CTY")}},
        {QStringLiteral("SiteName"), {QStringLiteral("NME")}},
        {QStringLiteral("StationName"), {QStringLiteral("SNM")}},
        {QStringLiteral("Polarisation"), {QStringLiteral("POL")}},
        {QStringLiteral("Operational"), {QStringLiteral("OPR")}},
        {QStringLiteral("Frequency"), {QStringLiteral("FRQ")}},
        {QStringLiteral("Bandwidth"), {QStringLiteral("BAN")}},
        {QStringLiteral("Latitude"), {QStringLiteral("LAM")}},
        {QStringLiteral("Longitude"), {QStringLiteral("PHI")}},
        {QStringLiteral("TotalERP"), {QStringLiteral("ERP")}},
        {QStringLiteral("ClearedBroadcaster"), {QStringLiteral("CB1")}},
        {QStringLiteral("ClearedAeronautical"), {QStringLiteral("CB2")}},
        {QStringLiteral("ERPH"), {QStringLiteral("RPH")}},
        {QStringLiteral("ERPV"), {QStringLiteral("RPV")}},
        {QStringLiteral("SiteAltitude"), {QStringLiteral("ALT")}},
        {QStringLiteral("AntennaHeight"), {QStringLiteral("HAE")}},
        {QStringLiteral("VrpMax"), {QStringLiteral("VRS")}},
        {QStringLiteral("Apertures"), {QStringLiteral("AAP")}},
        {QStringLiteral("A1Suppression"), {QStringLiteral("A1S")}},
        {QStringLiteral("Comments"), {QStringLiteral("REM")}},
        {QStringLiteral("AuxiliaryString"), {QStringLiteral("AUX")}},
        {QStringLiteral("InUseDate"), {QStringLiteral("IUD")}},
        {QStringLiteral("EntryDate"), {QStringLiteral("DAT")}},
        {QStringLiteral("CoordinatedCountries"), {QStringLiteral("CCY")}},
        {QStringLiteral("Colour"), {QStringLiteral("COL")}},
        {QStringLiteral("AssignmentID"), {QStringLiteral("AUI")}},
        {QStringLiteral("AllotmentID"), {QStringLiteral("ALI")}},
        {QStringLiteral("SFNID"), {QStringLiteral("SFI")}},
        {QStringLiteral("AdministrationReference"), {QStringLiteral("ARI")}},
        {QStringLiteral("EmissionDesignator"), {QStringLiteral("EMD")}},
        {QStringLiteral("LicenceNumber"), {QStringLiteral("LIC")}},
        {QStringLiteral("AssignmentStatus"), {QStringLiteral("STA")}},
        {QStringLiteral("RecordType"), {QStringLiteral("TYP")}},
        {QStringLiteral("Content"), {QStringLiteral("CNT")}},
        {QStringLiteral("ModulationSystem"), {QStringLiteral("SYS")}},
        {QStringLiteral("ReferenceNetwork"), {QStringLiteral("RNT")}},
        {QStringLiteral("ReferenceConfiguration"), {QStringLiteral("RPC")}},
        {QStringLiteral("PlanEntry"), {QStringLiteral("PEN")}},
        {QStringLiteral("AssignmentCode"), {QStringLiteral("ACO")}},
        {QStringLiteral("SpectrumMask"), {QStringLiteral("SMA")}},
        {QStringLiteral("FrequencyPlanMasterRecord"), {QStringLiteral("MRI"), QStringLiteral("MRC")}},
    };
    const auto list = [](const char* tag) {
        QStringList all{QLatin1String(tag)};
        for (int k = 0; k < 36; ++k)
            all << QStringLiteral("%1 %2").arg(QLatin1String(tag)).arg(k, 2, 10, QLatin1Char('0'));
        return all;
    };
    if (field == QLatin1String("HRPH")) return list("HHP");
    if (field == QLatin1String("HRPV")) return list("VHP");
    static const QRegularExpression height(QStringLiteral("^EffHgt\\((\\d+)\\)$"));
    if (const QRegularExpressionMatch m = height.match(field); m.hasMatch())
        return {QStringLiteral("HTA %1").arg(m.captured(1).toInt(), 2, 10, QLatin1Char('0')),
                QStringLiteral("EHM")};
    const auto it = tags.find(field);
    return it == tags.end() ? QStringList() : it->second;
}

// The fields that Ctrl+K carries from this form, by its control table: those
// of the controls it shows. A control the form does not show for the record
// (the plane its polarisation leaves out, a frame its band hides) carries
// nothing, and the plan reference is a display box, entered through its own
// dialog; a field of no control is left out with the identity and the stamp.
QStringList CarriedFields(const cRecordForm& f) {
    QStringList fields;
    for (const cRecordForm::ControlRow& row : f.Rows()) {
        if (row.Field.isEmpty() || !row.Write || fields.contains(row.Field)) continue;
        if (row.Control == f.txtFrequencyPlanMasterRecord) continue;
        if (f.IsShown(row.Control)) fields << row.Field;
    }
    return fields;
}

// The lines of `tags` in which two images differ: as texts with `exact`,
// else as WalkExpectation::Same reads them (a summed total within the
// file's one decimal).
QStringList Differences(const QStringList& tags, const Image& before, const Image& after, bool exact) {
    QStringList lines;
    for (const QString& tag : tags) {
        const QString& a = before.at(tag);
        const QString& b = after.at(tag);
        if (exact ? a != b : !WalkExpectation::Same(tag, a, b))
            lines << QStringLiteral("%1: \"%2\", then \"%3\"").arg(tag, a, b);
    }
    return lines;
}

// The records pasted onto: one that holds its own value in every field the
// form shows for it, each unlike the walks' records', one whose boxes show
// what the FM record's show for finer values, and one in another band that
// holds as little as a record can.
const std::vector<RecordKind>& Targets() {
    static const std::vector<RecordKind> targets{
        {"a record holding other values everywhere",
         [](cBCStation& s) {
             s.setSiteName(QStringLiteral("Far Ridge"));
             s.setStationName(QStringLiteral("Radio Far"));
             s.setFrequency(91.2);
             s.setBandwidth(200);
             s.setPolarisation(bcpMixed);
             s.setERPH(4);
             s.setERPV(4);
             s.setTotalERP(7);
             for (int i = 0; i < 36; ++i) {
                 s.setHRPH(i, (i * 2) % 7);
                 s.setHRPV(i, (i * 3) % 8);
                 s.setEffHgt(i, 150 + i);
             }
             s.ComputeEffHgtMax();
             s.setAntennaHeight(77);
             s.setSiteAltitude(333);
             s.setLatitude(48.25);
             s.setLongitude(7.75);
             s.setAdministration(QStringLiteral("F"));
             s.setCountry(QStringLiteral("F"));
             s.setVrpMax(7);
             s.setApertures(3);
             s.setA1Suppression(50);
             s.setClearedBroadcaster(0);
             s.setClearedAeronautical(1);
             s.setInUseDate(QStringLiteral("01/02/2019"));
             s.setEntryDate(QStringLiteral("04/05/2018"));
             s.setColour(0x00AA55);
             // Two beyond the form's 20 boxes.
             const char* const codes[] = {"AUT", "BEL", "BUL", "CVA", "CYP", "CZE", "DNK", "E",
                                          "EST", "FIN", "GRC", "HNG", "HRV", "I",   "IRL", "ISL",
                                          "LTU", "LUX", "LVA", "MLT", "POL", "POR"};
             const char* const states[] = {"A", "P", "R"};
             int i = 0;
             for (const char* code : codes)
                 AddCountry(s, QLatin1String(code), QLatin1String(states[i++ % 3]));
             s.setRecordType(srtInUse);
             s.setAssignmentStatus(basTemporary);
             s.setDelete(true);
             s.setComments(QStringLiteral("far remark"));
             s.setAuxiliaryString(QStringLiteral("FAR AUX"));
             s.setAssignmentID(QStringLiteral("F9"));
             s.setAllotmentID(QStringLiteral("AL9"));
             s.setSFNID(QStringLiteral("SFN9"));
             s.setAdministrationReference(QStringLiteral("AR9"));
             s.setEmissionDesignator(QStringLiteral("180KF8EHF"));
             s.setLicenceNumber(QStringLiteral("LN9"));
             s.setModulationSystem(QStringLiteral("3"));
             s.setSpectrumMask(QStringLiteral("N"));
         }},
        // Numbers a little finer than the FM record's, which its boxes show
        // as the FM record's.
        {"a record finer than the boxes show",
         [](cBCStation& s) {
             s.setLatitude(51.5001);
             s.setLongitude(-1.2501);
             s.setFrequency(98.5002);
             s.setBandwidth(300.2);
             s.setERPH(3.02);
             s.setTotalERP(3.02);
             s.setAntennaHeight(50.2);
             s.setSiteAltitude(120.2);
             s.setVrpMax(3.2);
             s.setApertures(4.2);
             s.setA1Suppression(12.2);
             for (int i : {0, 9, 18})
                 s.setEffHgt(i, 100.2 + i);
             s.setEffHgtMax(250.2);
         }},
        {"a record in another band holding little",
         [](cBCStation& s) {
             s.setSiteName(QStringLiteral("Bare"));
             s.setStationName(QString());
             s.setFrequency(650);
             s.setBandwidth(8000);
             s.setPolarisation(bcpVertical);
             s.setERPH(UnsetValue);
             s.setERPV(UnsetValue);
             s.setTotalERP(17);
             s.setAntennaHeight(20);
             s.setSiteAltitude(UnsetValue);
             s.setLatitude(40.5);
             s.setLongitude(14.25);
             s.setAdministration(QStringLiteral("I"));
             s.setCountry(QStringLiteral("I"));
             s.setEntryDate(QString());
             s.setRecordType(srtUndefined);
             s.setAssignmentStatus(basUnknown);
             s.setComments(QString());
             s.setAssignmentID(QString());
         }},
    };
    return targets;
}

// A list of the walks' records and the targets after them.
void AddRecords(Fixture& e) {
    AddWalkRecords(e);
    for (std::size_t t = 0; t < Targets().size(); ++t) {
        auto s = FmRecord();
        Targets()[t].build(*s);
        e.stations.Add(s, QStringLiteral("ID:%1").arg(WalkKinds().size() + t + 1));
    }
    e.list = std::make_unique<RecordingAssignmentList>(e.stations);
}

// Ctrl and a key as the user types them: to the focused control.
void CtrlKey(Fixture& e, int key) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : static_cast<QWidget*>(&e.window), Qt::Key(key), Qt::ControlModifier);
}

} // namespace

class TestCopyRoundTrip : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
        g_CurrentUser = QStringLiteral("HOST\\editor");
        g_PowerUnitIndex = 0;
        SharedWindow() = std::make_unique<frmRecord>();
    }
    void cleanupTestCase() { SharedWindow().reset(); }

    void pasteGivesTheTargetEveryField_data();
    void pasteGivesTheTargetEveryField();
    void pasteOntoItselfChangesNothing_data();
    void pasteOntoItselfChangesNothing();
};

void TestCopyRoundTrip::pasteGivesTheTargetEveryField_data() {
    QTest::addColumn<int>("source"); // list rows
    QTest::addColumn<int>("target");
    for (std::size_t k = 0; k < WalkKinds().size(); ++k)
        for (std::size_t t = 0; t < Targets().size(); ++t)
            QTest::addRow("%s onto %s", WalkKinds()[k].name, Targets()[t].name)
                << int(k) << int(WalkKinds().size() + t);
}

// Ctrl+K on the source, Cancel, the target opened, Ctrl+L, OK: the target
// holds the source's value in every field the source's form carries, no
// message comes, the target is stamped exactly when a field of it changed,
// and the source is left as it was.
void TestCopyRoundTrip::pasteGivesTheTargetEveryField() {
    QFETCH(int, source);
    QFETCH(int, target);
    Fixture e;
    AddRecords(e);
    const cBCStation& from = *e.stations.ItemPointer(source + 1);
    const cBCStation& to = *e.stations.ItemPointer(target + 1);
    const Image held = WalkExpectation::Of(from);
    const QString sourceStamp = WalkExpectation::Stamp(from);
    const QString targetStamp = WalkExpectation::Stamp(to);
    const Image before = WalkExpectation::Of(to);
    e.Open(e.stations, *e.list, source);
    QStringList tags;
    // A field the form's table gains needs its tags here.
    for (const QString& field : CarriedFields(e.form())) {
        QVERIFY2(!TagsOf(field).isEmpty(), qPrintable(field + QStringLiteral(" has no tags")));
        tags += TagsOf(field);
    }
    tags.removeDuplicates();
    CtrlKey(e, Qt::Key_K);
    e.window.cmdCancel_Click();
    e.Open(e.stations, *e.list, target);
    const bool markChanges = from.Delete() != to.Delete();
    CtrlKey(e, Qt::Key_L);
    QTest::mouseClick(e.form().cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    // The one word a paste of every field says: a change of the deletion mark.
    QStringList said = e.ui.Messages;
    if (markChanges)
        QCOMPARE(said.takeFirst(),
                 QString::fromLatin1(from.Delete() ? cRecordForm::PasteMarksForDeletionMessage
                                                   : cRecordForm::PasteUnmarksForDeletionMessage));
    QVERIFY2(said.isEmpty(), qPrintable(said.join(u'\n')));
    const QStringList lines = Differences(tags, held, WalkExpectation::Of(to), false);
    QVERIFY2(lines.isEmpty(), qPrintable(lines.join(u'\n')));
    // Stamped exactly when a field changed.
    QCOMPARE(WalkExpectation::Stamp(to) != targetStamp, WalkExpectation::Of(to) != before);
    QCOMPARE(WalkExpectation::Of(from), held);
    QCOMPARE(WalkExpectation::Stamp(from), sourceStamp);
}

void TestCopyRoundTrip::pasteOntoItselfChangesNothing_data() {
    QTest::addColumn<int>("record"); // list row
    for (std::size_t k = 0; k < WalkKinds().size(); ++k)
        QTest::addRow("%s", WalkKinds()[k].name) << int(k);
    for (std::size_t t = 0; t < Targets().size(); ++t)
        QTest::addRow("%s", Targets()[t].name) << int(WalkKinds().size() + t);
}

// Ctrl+K, Ctrl+L and OK on one record: every field as it was, no stamp, no
// message.
void TestCopyRoundTrip::pasteOntoItselfChangesNothing() {
    QFETCH(int, record);
    Fixture e;
    AddRecords(e);
    const cBCStation& station = *e.stations.ItemPointer(record + 1);
    const Image held = WalkExpectation::Of(station);
    const QString stamp = WalkExpectation::Stamp(station);
    e.Open(e.stations, *e.list, record);
    CtrlKey(e, Qt::Key_K);
    CtrlKey(e, Qt::Key_L);
    QTest::mouseClick(e.form().cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
    QVERIFY2(e.ui.Messages.isEmpty(), qPrintable(e.ui.Messages.join(u'\n')));
    QStringList tags;
    for (const auto& [tag, value] : held)
        tags << tag;
    const QStringList lines = Differences(tags, held, WalkExpectation::Of(station), true);
    QVERIFY2(lines.isEmpty(), qPrintable(lines.join(u'\n')));
    QCOMPARE(WalkExpectation::Stamp(station), stamp);
}

QTEST_MAIN(TestCopyRoundTrip)
#include "tst_copyroundtrip.moc"
