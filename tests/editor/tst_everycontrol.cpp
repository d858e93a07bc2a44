#include "controls/antenna_plot/AntennaPlot.h"
#include "editor/cRecordForm.h"
#include "editor/ctlDatePicker.h"
#include "editor/frmRecord.h"
#include "editor/mEditorGrid.h"
#include "editor/mFormNumbers.h"
#include "editor/mPickLists.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/cCoordinatedCountry.h"
#include "model/cDuplicateItem.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"

#include "RecordingAssignmentList.h"
#include "ScriptedUserInterface.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <functional>
#include <map>

// Every control of the record editor's own table, given a new value the way
// a user gives it, on a handful of varied records. Three views must agree:
// the form as it showed before OK, the record reopened, and the record
// reopened after the station file is saved and loaded. Reopening paints no
// new box red, and OK on the reopened record writes nothing.
//
// The batch form does the same over three records at once: each record
// shows what it showed before, except the control the batch form changed
// (and the controls derived from it), which shows what the batch form showed.

namespace {

// How a user gives a control a new value.
enum class Way {
    Skip,          // the control takes no part (the reason is beside it)
    Type,          // clicks into the box and types
    Memo,          // types into a multi-line box
    Pick,          // clicks into the box and picks an item of its picker
    Choose,        // drops the list of a code box and chooses an item
    Tick,          // clicks the check box
    Option,        // clicks the option
    Date,          // ticks the date, or steps its day with the arrow key
    Colour,        // clicks the swatch and chooses a colour
    Pattern,       // pastes a pattern into the plot's edit list
    Channel,       // clicks the channel box and enters a channel
    GridReference, // double-clicks the grid box and enters a reference
    PlanReference, // double-clicks the plan reference box and enters an index
};

struct ControlEntry {
    Way way;
    // The controls that the form derives from this one: they must agree in
    // all three views as well (every control is compared; the names say
    // which are expected to move with it).
    QStringList derived;
    // Why the control takes no part; empty when it does.
    const char* skip = "";
    // Controls that reopen as a rule of the load shows them, not as the form
    // showed them before OK, with the reason; the reopened record and the
    // one from the file must still agree.
    QStringList settles = {};
    const char* settleReason = "";
    // The records the control is tried on; empty for all. The array boxes
    // go over the records that differ in what they hold (the others hold no
    // heights and no countries, as one of the named ones).
    QStringList records = {};
};

const QStringList kHeightRecords{QStringLiteral("only a maximum height"), QStringLiteral("some heights"),
                                 QStringLiteral("all heights"), QStringLiteral("no heights")};
const QStringList kCountryRecords{QStringLiteral("own colour and coordination"),
                                  QStringLiteral("T-DAB with GE06 codes"), QStringLiteral("no heights")};

// The band of the frequency decides the service frame, the aeronautical
// defaults and whether the custom flags count; the total decides the
// aeronautical defaults.
const QStringList kBand{QStringLiteral("txtApertures"),
                        QStringLiteral("txtVRPMax"),
                        QStringLiteral("txtA1Suppression"),
                        QStringLiteral("cmbPlanEntry"),
                        QStringLiteral("cmbAssignmentCode"),
                        QStringLiteral("cmbRN"),
                        QStringLiteral("cmbRPC"),
                        QStringLiteral("chkClearedBroadcaster"),
                        QStringLiteral("chkClearedAeronautical")};
const QStringList kAeroDefaults{QStringLiteral("txtApertures"), QStringLiteral("txtVRPMax"),
                                QStringLiteral("txtA1Suppression")};

const char* const kStatusRule = "the load shows the operational box that the record's status decides";

// A position box: the grid reference follows it, and the batch form writes
// its coordinate whole, so the other boxes of the coordinate follow too.
const QStringList kLatitude{QStringLiteral("txtNGR"), QStringLiteral("txtLatDeg"),
                            QStringLiteral("txtLatMin"), QStringLiteral("txtLatSec"),
                            QStringLiteral("txtLatNS")};
const QStringList kLongitude{QStringLiteral("txtNGR"), QStringLiteral("txtLonDeg"),
                             QStringLiteral("txtLonMin"), QStringLiteral("txtLonSec"),
                             QStringLiteral("txtLonEW")};

// The table beside the form's own: one entry per control name (an array's
// members share theirs). A control of the form's table with no entry here
// fails the data function, so a new control must be given one.
const std::map<QString, ControlEntry>& Entries() {
    static const std::map<QString, ControlEntry> entries{
        {QStringLiteral("chkDelete"), {Way::Tick, {}}},
        {QStringLiteral("txtAdminCountry"), {Way::Pick, {}}},
        {QStringLiteral("cmbAdminCountry"),
         {Way::Skip, {}, "the picker of the administration and country boxes, shown while one is picked"}},
        {QStringLiteral("txtSiteName"), {Way::Type, {}}},
        {QStringLiteral("txtStationName"), {Way::Type, {}}},
        {QStringLiteral("txtPolarisation"),
         {Way::Pick,
          QStringList{QStringLiteral("txtERPH"), QStringLiteral("txtERPV"), QStringLiteral("txtTotalERP"),
                      QStringLiteral("plotHRPH"), QStringLiteral("plotHRPV")} +
              kAeroDefaults}},
        {QStringLiteral("cmbPolarisation"),
         {Way::Skip, {}, "the picker of the polarisation box, shown while it is picked"}},
        {QStringLiteral("chkOperational"),
         {Way::Tick, {}, "", {QStringLiteral("chkOperational")}, kStatusRule}},
        {QStringLiteral("txtFrequency"),
         {Way::Type, QStringList{QStringLiteral("txtBandwidth"), QStringLiteral("txtChannel")} + kBand}},
        {QStringLiteral("txtBandwidth"), {Way::Type, {QStringLiteral("txtChannel")}}},
        {QStringLiteral("txtChannel"),
         {Way::Channel, QStringList{QStringLiteral("txtFrequency"), QStringLiteral("txtBandwidth")} + kBand}},
        {QStringLiteral("txtLatDeg"), {Way::Type, kLatitude}},
        {QStringLiteral("txtLatMin"), {Way::Type, kLatitude}},
        {QStringLiteral("txtLatSec"), {Way::Type, kLatitude}},
        {QStringLiteral("txtLatNS"), {Way::Pick, kLatitude}},
        {QStringLiteral("cmbLatNS"), {Way::Skip, {}, "the picker of the N/S box, shown while it is picked"}},
        {QStringLiteral("txtLonDeg"), {Way::Type, kLongitude}},
        {QStringLiteral("txtLonMin"), {Way::Type, kLongitude}},
        {QStringLiteral("txtLonSec"), {Way::Type, kLongitude}},
        {QStringLiteral("txtLonEW"), {Way::Pick, kLongitude}},
        {QStringLiteral("cmbLonEW"), {Way::Skip, {}, "the picker of the E/W box, shown while it is picked"}},
        {QStringLiteral("txtNGR"),
         {Way::GridReference,
          {QStringLiteral("txtLatDeg"), QStringLiteral("txtLatMin"), QStringLiteral("txtLatSec"),
           QStringLiteral("txtLatNS"), QStringLiteral("txtLonDeg"), QStringLiteral("txtLonMin"),
           QStringLiteral("txtLonSec"), QStringLiteral("txtLonEW")}}},
        {QStringLiteral("txtTotalERP"),
         {Way::Type, QStringList{QStringLiteral("txtERPH"), QStringLiteral("txtERPV")} + kAeroDefaults}},
        {QStringLiteral("chkClearedBroadcaster"), {Way::Tick, {}}},
        {QStringLiteral("chkClearedAeronautical"), {Way::Tick, {}}},
        {QStringLiteral("txtERPH"), {Way::Type, {QStringLiteral("txtTotalERP")}}},
        {QStringLiteral("txtERPV"), {Way::Type, QStringList{QStringLiteral("txtTotalERP")} + kAeroDefaults}},
        {QStringLiteral("plotHRPH"), {Way::Pattern, {}}},
        {QStringLiteral("plotHRPV"), {Way::Pattern, {}}},
        // The other boxes show the maximum while their own height is unset.
        {QStringLiteral("txtEffHgt"),
         {Way::Type,
          {QStringLiteral("txtEffHgt")},
          "",
          {QStringLiteral("txtEffHgt")},
          "one height typed on a record with no heights is kept at every azimuth (the station file writes "
          "the maximum for an unset height)",
          kHeightRecords}},
        {QStringLiteral("txtSiteAltitude"), {Way::Type, {}}},
        {QStringLiteral("txtAntennaHeight"), {Way::Type, {}}},
        {QStringLiteral("txtVRPMax"), {Way::Type, {}}},
        {QStringLiteral("txtApertures"), {Way::Type, {QStringLiteral("txtVRPMax")}}},
        {QStringLiteral("txtA1Suppression"), {Way::Type, {}}},
        {QStringLiteral("txtComments"), {Way::Memo, {}}},
        {QStringLiteral("txtAuxiliary"), {Way::Type, {}}},
        {QStringLiteral("txtImportSource"), {Way::Skip, {}, "read-only: where the record came from"}},
        {QStringLiteral("dtInUse"),
         {Way::Date,
          {QStringLiteral("chkOperational")},
          "",
          {QStringLiteral("chkOperational")},
          kStatusRule}},
        {QStringLiteral("dtEntry"), {Way::Date, {}}},
        {QStringLiteral("txtCoordination"), {Way::Pick, {}, "", {}, "", kCountryRecords}},
        {QStringLiteral("cmbCoordination"),
         {Way::Skip, {}, "the picker of the coordination boxes, shown while one is picked"}},
        {QStringLiteral("txtLastModified"),
         {Way::Skip, {}, "read-only: the stamp, which every write renews (left out of the views too)"}},
        {QStringLiteral("picColour"), {Way::Colour, {}}},
        {QStringLiteral("txtAssignmentID"), {Way::Type, {}}},
        {QStringLiteral("txtAllotmentID"), {Way::Type, {}}},
        {QStringLiteral("txtSFNID"), {Way::Type, {}}},
        {QStringLiteral("txtAdministrationReference"), {Way::Type, {}}},
        {QStringLiteral("txtEmissionDesignator"), {Way::Type, {}}},
        {QStringLiteral("txtLicenceNumber"), {Way::Type, {}}},
        {QStringLiteral("optStatus"),
         {Way::Option, {QStringLiteral("optStatus"), QStringLiteral("chkOperational")}}},
        {QStringLiteral("optType"),
         {Way::Option,
          {QStringLiteral("optType"), QStringLiteral("optStatus"), QStringLiteral("chkOperational")}}},
        {QStringLiteral("cmbContent"), {Way::Skip, {}, "hidden: the station name box covers its place"}},
        {QStringLiteral("cmbSystem"), {Way::Choose, {}}},
        {QStringLiteral("cmbRN"), {Way::Choose, {}}},
        {QStringLiteral("cmbRPC"), {Way::Choose, {}}},
        {QStringLiteral("cmbPlanEntry"), {Way::Choose, {}}},
        {QStringLiteral("cmbAssignmentCode"), {Way::Choose, {}}},
        {QStringLiteral("cmbSpectrumMask"), {Way::Choose, {}}},
        {QStringLiteral("txtDuplicates"), {Way::Skip, {}, "read-only: the record's matches"}},
        {QStringLiteral("txtNumDuplicates"),
         {Way::Skip, {}, "read-only: the record's place among its matches"}},
        {QStringLiteral("txtFrequencyPlanMasterRecord"), {Way::PlanReference, {}}},
    };
    return entries;
}

// Controls whose value no view compares: the stamp, and the pickers, which
// show what their box shows only while it is picked.
bool Compared(const QString& name) {
    const ControlEntry& entry = Entries().at(name);
    return name != QLatin1String("txtLastModified") &&
           !(entry.way == Way::Skip && name.startsWith(QLatin1String("cmb")) &&
             name != QLatin1String("cmbContent"));
}

QString Id(const QString& name, int index) {
    return index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index);
}

// --- the records ---

struct Fixture;
using Builder = std::function<void(cBCStation&)>;

std::shared_ptr<cBCStation> FmRecord() {
    auto s = std::make_shared<cBCStation>();
    s->setSiteName(QStringLiteral("Hilltop"));
    s->setStationName(QStringLiteral("Radio Hill"));
    s->setFrequency(98.5);
    s->setBandwidth(300);
    s->setPolarisation(bcpHorizontal);
    s->setERPH(3);
    s->setTotalERP(3);
    s->setAntennaHeight(50);
    s->setSiteAltitude(120);
    s->setLatitude(51.5);
    s->setLongitude(-1.25);
    s->setAdministration(QStringLiteral("G"));
    s->setCountry(QStringLiteral("G"));
    s->setAssignmentStatus(basOnAir);
    s->setRecordType(srtInternational);
    s->setOperational(1);
    s->setComments(QStringLiteral("a remark"));
    s->setAssignmentID(QStringLiteral("A1"));
    s->setEntryDate(QStringLiteral("02/03/2020"));
    s->setLastModifiedBy(QStringLiteral("HOST\\before"));
    s->setLastModifiedDate(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
    return s;
}

void AddCountry(cBCStation& s, const QString& code, const QString& status) {
    auto country = std::make_shared<cCoordinatedCountry>();
    country->setCountry(code);
    country->SetStatus(status);
    s.CoordinatedCountries().Add(country, code);
}

void GeneCodes(cBCStation& s) {
    s.setModulationSystem(QStringLiteral("DAB"));
    s.setPlanEntry(QStringLiteral("1"));
    s.setAssignmentCode(QStringLiteral("L"));
    s.setReferenceNetwork(QStringLiteral("RN1"));
    s.setReferenceConfiguration(QStringLiteral("RPC4"));
    s.setSpectrumMask(QStringLiteral("1"));
}

struct RecordKind {
    const char* name;
    Builder build;
};

// The varied records: each one exercises a different load rule.
const std::vector<RecordKind>& Kinds() {
    static const std::vector<RecordKind> kinds{
        {"mixed with planes and total",
         [](cBCStation& s) {
             s.setPolarisation(bcpMixed);
             s.setERPH(3);
             s.setERPV(1);
             s.setTotalERP(5.1);
         }},
        {"stored H and V patterns",
         [](cBCStation& s) {
             s.setPolarisation(bcpMixed);
             s.setERPH(2);
             s.setERPV(2);
             s.setTotalERP(5);
             for (int i = 0; i < 36; ++i) {
                 s.setHRPH(i, (i * 3) % 11);
                 s.setHRPV(i, (i * 5) % 13);
             }
         }},
        {"only a maximum height", [](cBCStation& s) { s.setEffHgtMax(250); }},
        {"some heights",
         [](cBCStation& s) {
             for (int i : {0, 9, 18})
                 s.setEffHgt(i, 100 + i);
             s.ComputeEffHgtMax();
         }},
        {"all heights",
         [](cBCStation& s) {
             for (int i = 0; i < 36; ++i)
                 s.setEffHgt(i, 80 + i * 2);
             s.ComputeEffHgtMax();
         }},
        {"no heights", [](cBCStation&) {}},
        {"own colour and coordination",
         [](cBCStation& s) {
             s.setColour(0x3366CC);
             AddCountry(s, QStringLiteral("F"), QStringLiteral("R"));
             AddCountry(s, QStringLiteral("HOL"), QStringLiteral("C"));
         }},
        {"south and west",
         [](cBCStation& s) {
             s.setLatitude(-33.4575);
             s.setLongitude(-70.6483);
             s.setAdministration(QStringLiteral("CHL"));
             s.setCountry(QStringLiteral("CHL"));
         }},
        {"FM with aeronautical values",
         [](cBCStation& s) {
             s.setVrpMax(3);
             s.setApertures(4);
             s.setA1Suppression(12);
             s.setClearedBroadcaster(1);
             s.setClearedAeronautical(0);
             s.setInUseDate(QStringLiteral("05/06/2021"));
         }},
        {"T-DAB with GE06 codes",
         [](cBCStation& s) {
             s.setFrequency(225.648);
             s.setBandwidth(1536);
             s.setPolarisation(bcpVertical);
             s.setERPH(UnsetValue);
             s.setERPV(10);
             s.setTotalERP(10);
             s.setRecordType(srtLicensed);
             s.setAssignmentStatus(2);
             s.setOperational(0);
             GeneCodes(s);
             AddCountry(s, QStringLiteral("D"), QStringLiteral("P"));
         }},
        {"TV",
         [](cBCStation& s) {
             s.setFrequency(586);
             s.setBandwidth(8000);
             s.setPolarisation(bcpHorizontal);
             s.setERPH(20);
             s.setTotalERP(20);
             s.setModulationSystem(QStringLiteral("DTT"));
             s.setSpectrumMask(QStringLiteral("S"));
             s.setEmissionDesignator(QStringLiteral("8M00X7FWF"));
         }},
    };
    return kinds;
}

// One editor window serves every case, as one window serves the user.
std::unique_ptr<frmRecord>& SharedWindow() {
    static std::unique_ptr<frmRecord> window;
    return window;
}

// A list of every kind of record, keys ID:1 up, and the editor shown
// without a modal loop, active, so that keys and focus moves reach it.
struct Fixture {
    Fixture() : window(*SharedWindow()) {
        frmRecord::SetDisplayRunner([](frmRecord& w) {
            w.show();
            w.activateWindow();
            QApplication::setActiveWindow(&w);
        });
        frmRecord::SetColourChooser([this](const QColor& initial) -> std::optional<QColor> {
            const QColor one(12, 34, 56);
            chosenColour = initial == one ? QColor(65, 43, 21) : one;
            return chosenColour;
        });
        for (std::size_t k = 0; k < Kinds().size(); ++k) {
            auto s = FmRecord();
            Kinds()[k].build(*s);
            stations.Add(s, QStringLiteral("ID:%1").arg(k + 1));
        }
        // Two records match each other, so that their plan reference shows.
        stations.Item(QStringLiteral("ID:7")).DuplicateReferences().AddID(8);
        stations.Item(QStringLiteral("ID:8")).DuplicateReferences().AddID(7);
        list = std::make_unique<RecordingAssignmentList>(stations);
    }
    ~Fixture() {
        // A case that failed half-way leaves nothing open for the next.
        if (window.isVisible()) window.cmdCancel_Click();
        frmRecord::SetDisplayRunner(nullptr);
        frmRecord::SetColourChooser(nullptr);
    }
    void Open(cBCStations& in, RecordingAssignmentList& rows, int row) {
        rows.CurrentRowValue = row;
        window.ShowEdit(in, &rows);
    }
    cRecordForm& form() { return window.Form(); }

    ScriptedUserInterface ui;
    cBCStations stations;
    std::unique_ptr<RecordingAssignmentList> list;
    frmRecord& window;
    QColor chosenColour;
};

// --- the views ---

struct View {
    std::map<QString, QString> values; // "id property" -> value
    QSet<QString> red;                 // ids of boxes painted red
};

bool Red(const QWidget* w) {
    return w->palette().color(QPalette::Base) == QColor(255, 0, 0);
}

// True when the control lies in a service frame that the form hides.
bool InHiddenFrame(const QWidget* control) {
    for (const QWidget* w = control; w && !w->isWindow(); w = w->parentWidget())
        if (w->objectName() == QLatin1String("fraService") && w->isHidden()) return true;
    return false;
}

View Take(const cRecordForm& f) {
    View view;
    // The coordination boxes show the countries in order; which box holds a
    // country and how its label reads are the load's.
    QStringList countries;
    for (const QLineEdit* box : f.txtCoordination)
        if (!box->text().trimmed().isEmpty()) countries << box->text().left(3).trimmed();
    view.values[QStringLiteral("txtCoordination Codes")] = countries.join(u' ');
    for (const cRecordForm::ControlRow& row : f.Rows()) {
        if (!Compared(row.Name) || row.Name == QLatin1String("txtCoordination")) continue;
        // A control of a hidden service frame shows nothing.
        if (InHiddenFrame(row.Control)) {
            view.values[Id(row.Name, row.Index) + QStringLiteral(" Shown")] = QStringLiteral("False");
            continue;
        }
        for (const cRecordForm::ControlValue& v : cRecordForm::Values(row))
            view.values[Id(v.Name, v.Index) + u' ' + v.Property] = v.Value;
        // Each plot shows its points through value and text; the enabled
        // state says which plane the polarisation keeps.
        if (row.ControlKind == cRecordForm::Kind::Text || row.ControlKind == cRecordForm::Kind::Plot ||
            row.ControlKind == cRecordForm::Kind::Check)
            view.values[Id(row.Name, row.Index) + QStringLiteral(" Enabled")] =
                row.Control->isEnabled() ? QStringLiteral("True") : QStringLiteral("False");
        if (qobject_cast<QLineEdit*>(row.Control) && Red(row.Control))
            view.red.insert(Id(row.Name, row.Index));
    }
    return view;
}

QString ControlName(const QString& valueKey) {
    return valueKey.section(u' ', 0, 0).section(u'(', 0, 0);
}

// A number box shows a number: "227.36" and "227.360" show the same.
bool SameNumber(const QString& a, const QString& b) {
    const mFormNumbers::Reading x = mFormNumbers::Read(a);
    const mFormNumbers::Reading y = mFormNumbers::Read(b);
    return x.HasNumber && y.HasNumber && !x.Trailing && !y.Trailing && x.Value == y.Value;
}

// The controls whose values differ between two views, with both values;
// the controls named in `ignore` are left out.
QStringList Differences(const View& a, const View& b, const char* aName, const char* bName,
                        const QStringList& ignore = {}) {
    QSet<QString> keys;
    for (const auto& [key, value] : a.values)
        keys.insert(key);
    for (const auto& [key, value] : b.values)
        keys.insert(key);
    QStringList lines;
    for (const QString& key : keys) {
        if (ignore.contains(ControlName(key))) continue;
        const auto first = a.values.find(key);
        const auto second = b.values.find(key);
        const QString one = first == a.values.end() ? QStringLiteral("(none)") : first->second;
        const QString two = second == b.values.end() ? QStringLiteral("(none)") : second->second;
        if (one != two && !SameNumber(one, two))
            lines << QStringLiteral("%1: %2 \"%3\", %4 \"%5\"")
                         .arg(key, QLatin1String(aName), one, QLatin1String(bName), two);
    }
    lines.sort();
    return lines;
}

// A total written with a plane or a polarisation is the power sum of the
// planes the polarisation keeps (both, or the one it keeps): empty when the
// view agrees, else what it shows.
QString TotalDisagrees(const View& v) {
    const auto value = [&v](const char* key) {
        const auto it = v.values.find(QLatin1String(key));
        return it == v.values.end() ? QString() : it->second;
    };
    const QString total = value("txtTotalERP Text");
    const bool h = value("txtERPH Enabled") == QLatin1String("True") && !value("txtERPH Text").isEmpty();
    const bool vv = value("txtERPV Enabled") == QLatin1String("True") && !value("txtERPV Text").isEmpty();
    if (total.isEmpty() || (!h && !vv)) return QString();
    const double hp = mFormNumbers::Value(value("txtERPH Text"));
    const double vp = mFormNumbers::Value(value("txtERPV Text"));
    const double sum = h && vv ? 10 * std::log10(std::pow(10, hp / 10) + std::pow(10, vp / 10)) : h ? hp : vp;
    if (mFormNumbers::Format(sum, u"0.0") == total) return QString();
    return QStringLiteral("total %1 for H \"%2\" and V \"%3\"")
        .arg(total, h ? value("txtERPH Text") : QStringLiteral("-"),
             vv ? value("txtERPV Text") : QStringLiteral("-"));
}

// --- the user's ways ---

QWidget* Control(const cRecordForm& f, const QString& name, int index) {
    for (const cRecordForm::ControlRow& row : f.Rows())
        if (row.Name == name && row.Index == index) return row.Control;
    return nullptr;
}

// A box's text one step away from what it shows, valid for its checks.
QString NewNumber(const QString& name, const QString& shown) {
    const bool empty = shown.trimmed().isEmpty();
    const double v = mFormNumbers::Value(shown);
    const auto whole = [](double x, int digits) {
        return QStringLiteral("%1").arg(int(x), digits, 10, QLatin1Char('0'));
    };
    if (name == QLatin1String("txtFrequency") && empty) return QStringLiteral("99.000");
    if (name == QLatin1String("txtFrequency"))
        return mFormNumbers::Format(v < 108 ? v + 0.2 : v + 8, u"0.000");
    if (name == QLatin1String("txtBandwidth")) return QString::number(v == 300 ? 200 : empty ? 250 : v - 100);
    if (name == QLatin1String("txtLatDeg")) return whole(std::fmod(v + 1, 89), 2);
    if (name == QLatin1String("txtLonDeg")) return whole(std::fmod(v + 1, 179), 3);
    if (name.endsWith(QLatin1String("Min")) || name.endsWith(QLatin1String("Sec")))
        return whole(std::fmod(v + 7, 60), 2);
    if (name == QLatin1String("txtTotalERP") || name == QLatin1String("txtERPH") ||
        name == QLatin1String("txtERPV"))
        return mFormNumbers::Format(empty ? 4 : v + 1, u"0.0");
    if (name == QLatin1String("txtAntennaHeight")) return QString::number(empty ? 40 : v + 3);
    if (name == QLatin1String("txtEffHgt")) return QString::number(empty ? 123 : v + 7);
    if (name == QLatin1String("txtSiteAltitude")) return QString::number(empty ? 77 : v + 11);
    if (name == QLatin1String("txtApertures")) return QString::number(empty ? 6 : v + 1);
    if (name == QLatin1String("txtVRPMax")) return QString::number(empty ? 5 : v + 1);
    if (name == QLatin1String("txtA1Suppression")) return QString::number(empty ? 20 : v + 1);
    return QString();
}

QString NewText(const QString& name, const QString& shown) {
    const QString number = NewNumber(name, shown);
    if (!number.isEmpty()) return number;
    const QString text = QStringLiteral("N") + name.mid(3, 5).toUpper();
    return text == shown ? text + u'2' : text;
}

// The item of a list-only picker that the box does not show: another
// polarisation, the other hemisphere, a country no box of the form names.
int OtherItem(const cRecordForm& f, QComboBox* picker, const QString& shown) {
    for (int i = 0; i < picker->count(); ++i) {
        const QString item = picker->itemText(i);
        if (item.trimmed().isEmpty()) continue;
        if (picker == f.cmbAdminCountry || picker == f.cmbCoordination) {
            const QString code = mPickLists::ItemCode(picker->itemText(i));
            bool used = code.compare(shown.trimmed(), Qt::CaseInsensitive) == 0;
            for (const QLineEdit* box : f.txtCoordination)
                used = used || box->text().left(3).trimmed().compare(code, Qt::CaseInsensitive) == 0;
            // Known codes with a name, away from the fixtures' own.
            if (!used && code.size() == 1 && code != QLatin1String("D") && code != QLatin1String("F") &&
                code != QLatin1String("G"))
                return i;
            continue;
        }
        if (item.trimmed() != shown.trimmed()) return i;
    }
    return -1;
}

// The 36 losses of a new pattern, as the user pastes them.
QString NewPattern(int decimals) {
    QStringList lines;
    for (int i = 0; i < 36; ++i)
        lines << QStringLiteral("%1\t%2").arg(i * 10).arg(double((i * 7) % 9), 0, 'f', decimals);
    return lines.join(u'\n');
}

// Gives the control a new value as the user does; false with a reason in
// `why` when it could not.
bool SetNewValue(Fixture& e, const QString& name, int index, QString& why) {
    cRecordForm& f = e.form();
    QWidget* control = Control(f, name, index);
    const Way way = Entries().at(name).way;
    if (name == QLatin1String("txtCoordination")) f.TabStrip->setCurrentIndex(2);
    if (name == QLatin1String("txtEffHgt")) f.TabStrip->setCurrentIndex(1);
    if (name.startsWith(QLatin1String("plot"))) f.TabStrip->setCurrentIndex(0);
    switch (way) {
    case Way::Skip:
        return false;
    case Way::Type: {
        auto* box = static_cast<QLineEdit*>(control);
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, NewText(name, box->text()));
        return true;
    }
    case Way::Memo: {
        auto* box = static_cast<QPlainTextEdit*>(control);
        QTest::mouseClick(box->viewport(), Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(box, QStringLiteral(" and more"));
        return true;
    }
    case Way::Pick: {
        auto* box = static_cast<QLineEdit*>(control);
        QTest::mouseClick(box, Qt::LeftButton);
        auto* picker = qobject_cast<QComboBox*>(QApplication::focusWidget());
        if (!picker) {
            why = QStringLiteral("no picker took the focus");
            return false;
        }
        const int item = OtherItem(f, picker, box->text());
        if (item < 0) {
            why = QStringLiteral("no other item");
            return false;
        }
        // The arrow keys to the item, as the user picks with the keyboard.
        for (int step = 0; step < 1000 && picker->currentIndex() != item; ++step)
            QTest::keyClick(picker, picker->currentIndex() < item ? Qt::Key_Down : Qt::Key_Up);
        if (picker->currentIndex() != item) return false;
        // A polarisation that takes in a plane asks for its power: the user
        // gives it.
        if (picker == f.cmbPolarisation) {
            QTest::keyClick(picker, Qt::Key_Tab);
            for (QLineEdit* plane : {f.txtERPH, f.txtERPV}) {
                if (!plane->isEnabled() || !plane->text().isEmpty()) continue;
                QTest::mouseClick(plane, Qt::LeftButton);
                QTest::keyClicks(plane, QStringLiteral("4.0"));
                QTest::keyClick(plane, Qt::Key_Tab);
            }
        }
        return true;
    }
    case Way::Choose: {
        auto* combo = static_cast<QComboBox*>(control);
        QTest::mouseClick(combo, Qt::LeftButton);
        const QString current = mPickLists::GetComboCode(combo);
        for (int i = 0; i < combo->count(); ++i) {
            const QString code = mPickLists::ItemCode(combo->itemText(i));
            if (code.isEmpty() || code == current) continue;
            combo->setCurrentIndex(i);
            emit combo->activated(i);
            return true;
        }
        why = QStringLiteral("no other item");
        return false;
    }
    case Way::Tick:
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(6, control->height() / 2));
        return true;
    case Way::Option:
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(6, control->height() / 2));
        return static_cast<QRadioButton*>(control)->isChecked();
    case Way::Date: {
        auto* picker = static_cast<ctlDatePicker*>(control);
        if (!picker->Value()) {
            QTest::mouseClick(picker->CheckBox(), Qt::LeftButton, {},
                              QPoint(4, picker->CheckBox()->height() / 2));
        } else {
            QDateEdit* date = picker->DateEdit();
            date->setFocus(Qt::TabFocusReason);
            QTest::keyClick(date, Qt::Key_Up);
        }
        return true;
    }
    case Way::Colour:
        QTest::mouseClick(control, Qt::LeftButton);
        return true;
    case Way::Pattern: {
        auto* plot = static_cast<AntennaPlot*>(control);
        QPlainTextEdit* list = plot->EditList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton);
        QGuiApplication::clipboard()->setText(NewPattern(plot->LossDecimalPlaces()));
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
        return true;
    }
    case Way::Channel: {
        const double frequency = mFormNumbers::Value(f.txtFrequency->text());
        e.ui.Inputs << (frequency > 170 && frequency < 240 ? QStringLiteral("11A") : QStringLiteral("12C"));
        QTest::mouseClick(control, Qt::LeftButton);
        return true;
    }
    case Way::GridReference: {
        // A reference of a point near the record's, in the form's own
        // notation, so that the box shows what a reload computes.
        const double lat = f.txtLatNS->text() == QLatin1String("S") ? -33.5 : 51.6;
        const double lon = f.txtLonEW->text() == QLatin1String("W") ? -70.5 : 1.1;
        e.ui.Inputs << mEditorGrid::PositionToReference(lat, lon);
        QTest::mouseDClick(control, Qt::LeftButton);
        return true;
    }
    case Way::PlanReference:
        e.ui.Inputs << QStringLiteral("3");
        QTest::mouseDClick(control, Qt::LeftButton);
        return true;
    }
    return false;
}

// Whether the form shows the control for the user to change on this record.
QString NotShownReason(const cRecordForm& f, const QString& name, int index) {
    QWidget* control = Control(f, name, index);
    if (InHiddenFrame(control)) return QStringLiteral("its service frame is hidden for this frequency");
    if (!control->isEnabled()) return QStringLiteral("disabled for this record");
    if (name == QLatin1String("txtFrequencyPlanMasterRecord") && !f.cmdNext[1]->isEnabled())
        return QStringLiteral("a record without matches shows no plan reference");
    if (name == QLatin1String("optStatus") && static_cast<QRadioButton*>(control)->isChecked())
        return QStringLiteral("already the record's status");
    if (name == QLatin1String("optType") && static_cast<QRadioButton*>(control)->isChecked())
        return QStringLiteral("already the record's type");
    return QString();
}

QString Saved(cBCStations& stations, const QString& path) {
    stations.SaveStations(path);
    return path;
}

} // namespace

class TestEveryControl : public QObject {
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

    void everyControlOfTheTable();
    void partialPatternIsRefused_data();
    void partialPatternIsRefused();
    void planReferenceShowsWhatTheRecordWillShow_data();
    void planReferenceShowsWhatTheRecordWillShow();
    void singleEditor_data();
    void singleEditor();
    void batchForm_data();
    void batchForm();
};

// Every control of the form has an entry beside it, and every entry names a
// control of the form.
void TestEveryControl::everyControlOfTheTable() {
    Fixture e;
    QSet<QString> names;
    for (const cRecordForm::ControlRow& row : e.form().Rows()) {
        names.insert(row.Name);
        QVERIFY2(Entries().count(row.Name), qPrintable(row.Name + QStringLiteral(" has no entry")));
        const ControlEntry& entry = Entries().at(row.Name);
        QVERIFY2((entry.way == Way::Skip) == (QLatin1String(entry.skip) != QLatin1String("")),
                 qPrintable(row.Name + QStringLiteral(": a control left out says why, and only then")));
        for (const QString& derived : entry.derived)
            QVERIFY2(Entries().count(derived) && Compared(derived),
                     qPrintable(row.Name + QStringLiteral(": derived ") + derived +
                                QStringLiteral(" is compared")));
    }
    for (const auto& [name, entry] : Entries())
        QVERIFY2(names.contains(name), qPrintable(name + QStringLiteral(" is no control of the form")));
}

void TestEveryControl::singleEditor_data() {
    QTest::addColumn<int>("record");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    // The rows come from the form's own table, for each record on which the
    // form shows the control for a change.
    Fixture e;
    for (int k = 0; k < int(Kinds().size()); ++k) {
        e.Open(e.stations, *e.list, k);
        for (const cRecordForm::ControlRow& row : e.form().Rows()) {
            if (Entries().at(row.Name).way == Way::Skip) continue;
            if (!NotShownReason(e.form(), row.Name, row.Index).isEmpty()) continue;
            const QStringList& records = Entries().at(row.Name).records;
            if (!records.isEmpty() && !records.contains(QLatin1String(Kinds()[std::size_t(k)].name)))
                continue;
            QTest::addRow("%s / %s", qPrintable(Id(row.Name, row.Index)), Kinds()[std::size_t(k)].name)
                << k << row.Name << row.Index;
        }
        e.window.cmdCancel_Click();
    }
}

void TestEveryControl::singleEditor() {
    QFETCH(int, record);
    QFETCH(QString, name);
    QFETCH(int, index);
    Fixture e;
    cRecordForm& f = e.form();
    e.Open(e.stations, *e.list, record);
    const QString key = e.stations.ItemPointer(record + 1)->Key();
    const View loaded = Take(f);

    QString why;
    QVERIFY2(SetNewValue(e, name, index, why), qPrintable(why));
    // The user moves on to OK: the control's leave handling runs.
    f.cmdOK->setFocus(Qt::MouseFocusReason);
    const View before = Take(f);
    const QStringList changed = Differences(loaded, before, "loaded", "set");
    QVERIFY2(!changed.isEmpty(), "the control took no new value");
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY2(!e.window.isVisible(),
             qPrintable(QStringLiteral("OK was refused: ") + e.ui.Messages.join(u'|')));
    const cBCStation& station = e.stations.Item(key);
    QCOMPARE(station.LastModifiedBy(), QStringLiteral("HOST\\editor"));

    // The record reopened.
    e.Open(e.stations, *e.list, record);
    const View reopened = Take(f);
    const QStringList& settles = Entries().at(name).settles;
    QStringList differences = Differences(before, reopened, "before OK", "reopened", settles);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
    if (Entries().at(name).derived.contains(QStringLiteral("txtTotalERP")))
        QVERIFY2(TotalDisagrees(reopened).isEmpty(), qPrintable(TotalDisagrees(reopened)));
    const QSet<QString> newRed = reopened.red - before.red;
    QVERIFY2(newRed.isEmpty(), qPrintable(QStringLiteral("red on reopening: ") + newRed.values().join(u' ')));
    // OK on the reopened record writes nothing.
    const QString written = station.StationToString(false);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(!e.window.isVisible());
    QCOMPARE(station.StationToString(false), written);

    // The record after a save and a load.
    QTemporaryDir dir;
    const QString path = Saved(e.stations, dir.filePath(QStringLiteral("list.cvr")));
    cBCStations loadedStations;
    loadedStations.LoadStations(path, false);
    RecordingAssignmentList rows(loadedStations);
    const int row = rows.RowOfKey(key);
    QVERIFY(row >= 0);
    e.Open(loadedStations, rows, row);
    const View fromFile = Take(f);
    differences = Differences(before, fromFile, "before OK", "from the file", settles) +
                  Differences(reopened, fromFile, "reopened", "from the file");
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
    const QSet<QString> fileRed = fromFile.red - before.red;
    QVERIFY2(fileRed.isEmpty(),
             qPrintable(QStringLiteral("red from the file: ") + fileRed.values().join(u' ')));
    const QString fromFileRecord = loadedStations.Item(key).StationToString(false);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(!e.window.isVisible());
    QCOMPARE(loadedStations.Item(key).StationToString(false), fromFileRecord);
}

void TestEveryControl::partialPatternIsRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: written
    QTest::newRow("90 to 270") << "90 10\n180 20\n270 10"
                               << "H pattern: no loss at 0°-80°, 280°-350°. A pattern is kept only with a "
                                  "loss at every 10° from 0° to 350°.";
    QTest::newRow("0 to 340") << "0 1\n340 2"
                              << "H pattern: no loss at 350°. A pattern is kept only with a "
                                 "loss at every 10° from 0° to 350°.";
    QTest::newRow("0 to 350") << "0 1\n180 5\n350 2"
                              << "";
}

// OK with a pattern that does not span 0° to 350° says which azimuths it
// lacks and keeps the form open and the record as it was: the station file
// keeps a pattern only whole, so no record holds one that a save would drop.
void TestEveryControl::partialPatternIsRefused() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Fixture e;
    cRecordForm& f = e.form();
    e.Open(e.stations, *e.list, 0);
    cBCStation& station = e.stations.Item(QStringLiteral("ID:1"));
    const QString before = station.StationToString(false);
    QPlainTextEdit* list = f.plotHRPH->EditList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton);
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    for (const QString& line : typed.split(u'\n')) {
        if (!list->toPlainText().isEmpty() && list->textCursor().hasSelection() == false)
            QTest::keyClick(list, Qt::Key_Return);
        QTest::keyClicks(list, line);
    }
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    if (message.isEmpty()) {
        QVERIFY(e.ui.Messages.isEmpty());
        QVERIFY(!e.window.isVisible());
        QCOMPARE(station.HRPH(35), 2.0);
        QTemporaryDir dir;
        cBCStations loaded;
        loaded.LoadStations(Saved(e.stations, dir.filePath(QStringLiteral("list.cvr"))), false);
        QCOMPARE(loaded.Item(QStringLiteral("ID:1")).HRPH(35), 2.0);
        return;
    }
    QCOMPARE(e.ui.Messages, QStringList{message});
    QVERIFY(e.window.isVisible());
    QCOMPARE(station.StationToString(false), before);
}

namespace {

// The records of the batch: three different ones (patterns in both planes,
// a horizontal record with its own colour and countries, a vertical T-DAB
// record with GE06 codes).
const int kBatchRecords[] = {1, 6, 9};

// The ids (with property) of the controls derived from a control.
bool Derived(const QString& valueKey, const QString& name) {
    const QString control = ControlName(valueKey);
    return control == name || Entries().at(name).derived.contains(control) ||
           Entries().at(name).settles.contains(control);
}

} // namespace

void TestEveryControl::batchForm_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    // The rows come from the form's own table: every control that the blank
    // batch form shows for a change.
    Fixture e;
    e.list->Highlight({kBatchRecords[0], kBatchRecords[1], kBatchRecords[2]});
    QList<std::pair<QString, int>> rows;
    frmRecord::SetDisplayRunner([&](frmRecord& w) {
        for (const cRecordForm::ControlRow& row : w.Form().Rows())
            if (Entries().at(row.Name).way != Way::Skip &&
                NotShownReason(w.Form(), row.Name, row.Index).isEmpty())
                rows.append({row.Name, row.Index});
        w.cmdCancel_Click();
    });
    e.window.BatchUpdate(e.stations, e.list.get());
    for (const auto& [name, index] : rows)
        QTest::addRow("%s", qPrintable(Id(name, index))) << name << index;
}

// The batch form over three records: each record shows, reopened and after
// a save and a load, what it showed before, except the control the batch
// form changed, which shows what the form showed, and the controls derived
// from it. A record that ends with what it held is neither stamped nor
// counted.
void TestEveryControl::batchForm() {
    QFETCH(QString, name);
    QFETCH(int, index);
    Fixture e;
    cRecordForm& f = e.form();
    e.list->Highlight({kBatchRecords[0], kBatchRecords[1], kBatchRecords[2]});
    std::map<int, View> before;
    std::map<int, QString> records;
    for (int r : kBatchRecords) {
        e.Open(e.stations, *e.list, r);
        before[r] = Take(f);
        records[r] = e.stations.ItemPointer(r + 1)->StationToString(false);
        e.window.cmdCancel_Click();
    }

    View blank, shown;
    bool refused = false;
    QString why;
    bool set = false;
    frmRecord::SetDisplayRunner([&](frmRecord& w) {
        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        blank = Take(f);
        set = SetNewValue(e, name, index, why);
        f.cmdOK->setFocus(Qt::MouseFocusReason);
        shown = Take(f);
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        // A form that cannot write what it shows says so and stays open.
        if (w.isVisible()) {
            refused = true;
            w.cmdCancel_Click();
        }
    });
    const int counted = e.window.BatchUpdate(e.stations, e.list.get());
    frmRecord::SetDisplayRunner([](frmRecord& w) {
        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
    });
    QVERIFY2(set, qPrintable(why));
    const QStringList changed = Differences(blank, shown, "blank", "set");
    QVERIFY2(!changed.isEmpty(), "the control took no new value");
    if (refused) {
        QVERIFY(!e.ui.Messages.isEmpty());
        QCOMPARE(counted, 0);
        for (int r : kBatchRecords)
            QCOMPARE(e.stations.ItemPointer(r + 1)->StationToString(false), records[r]);
        return;
    }

    // What each record shows reopened: its own values but for the changed
    // control and those derived from it.
    std::map<int, View> reopened;
    int stamped = 0;
    for (int r : kBatchRecords) {
        const cBCStation& station = *e.stations.ItemPointer(r + 1);
        const bool stamp = station.LastModifiedBy() == QLatin1String("HOST\\editor");
        stamped += stamp;
        e.Open(e.stations, *e.list, r);
        reopened[r] = Take(f);
        e.window.cmdCancel_Click();
        QStringList wrong;
        for (const auto& [key, value] : reopened[r].values) {
            const QString own = before[r].values[key];
            if (Derived(key, name)) {
                // The changed control itself shows what the batch form showed
                // (a pattern, a text, a choice), unless the record's own
                // polarisation or band leaves it out.
                // A control that reopens as a rule of the load shows it is
                // left to that rule.
                const bool itself = key.section(u' ', 0, 0) == Id(name, index) &&
                                    !key.endsWith(QLatin1String(" Enabled")) &&
                                    !Entries().at(name).settles.contains(name);
                if (itself && value != shown.values[key] &&
                    reopened[r].values[Id(name, index) + QStringLiteral(" Enabled")] !=
                        QLatin1String("False"))
                    wrong << QStringLiteral("%1: batch form \"%2\", reopened \"%3\"")
                                 .arg(key, shown.values[key], value);
                continue;
            }
            if (value != own)
                wrong << QStringLiteral("%1: before \"%2\", reopened \"%3\"").arg(key, own, value);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("record %1:\n").arg(r + 1) + wrong.join(u'\n')));
        // Powers written by the batch leave each record's total the sum of
        // the planes it keeps.
        if (Entries().at(name).derived.contains(QStringLiteral("txtTotalERP")) ||
            name == QLatin1String("txtTotalERP"))
            QVERIFY2(TotalDisagrees(reopened[r]).isEmpty(),
                     qPrintable(QStringLiteral("record %1: ").arg(r + 1) + TotalDisagrees(reopened[r])));
        // A record is stamped exactly when one of its fields changed, and a
        // record that shows what it showed holds what it held (unless a load
        // rule decides what the changed control shows).
        std::unique_ptr<cBCStation> unstamped = station.Clone();
        unstamped->setLastModifiedBy(QStringLiteral("HOST\\before"));
        unstamped->setLastModifiedDate(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
        const bool fieldsChanged = unstamped->StationToString(false) != records[r];
        QVERIFY2(stamp == fieldsChanged,
                 qPrintable(QStringLiteral("record %1 %2")
                                .arg(r + 1)
                                .arg(stamp ? "stamped unchanged" : "changed, not stamped")));
        const bool same = Differences(before[r], reopened[r], "before", "reopened").isEmpty();
        if (Entries().at(name).settles.isEmpty())
            QVERIFY2(
                !(same && stamp),
                qPrintable(QStringLiteral("record %1 shows what it showed, but was stamped").arg(r + 1)));
    }
    QCOMPARE(counted, stamped);

    QTemporaryDir dir;
    cBCStations loadedStations;
    loadedStations.LoadStations(Saved(e.stations, dir.filePath(QStringLiteral("list.cvr"))), false);
    RecordingAssignmentList rows(loadedStations);
    for (int r : kBatchRecords) {
        e.Open(loadedStations, rows, rows.RowOfKey(QStringLiteral("ID:%1").arg(r + 1)));
        const View fromFile = Take(f);
        e.window.cmdCancel_Click();
        const QStringList differences = Differences(reopened[r], fromFile, "reopened", "from the file");
        QVERIFY2(differences.isEmpty(),
                 qPrintable(QStringLiteral("record %1:\n").arg(r + 1) + differences.join(u'\n')));
    }
}

void TestEveryControl::planReferenceShowsWhatTheRecordWillShow_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("shown");
    QTest::newRow("record with matches") << "ID:7"
                                         << "3";
    QTest::newRow("record without matches") << "ID:1"
                                            << "N/A";
}

// An entered plan reference is written with the form; the box shows at once
// what the record shows when it is opened again.
void TestEveryControl::planReferenceShowsWhatTheRecordWillShow() {
    QFETCH(QString, key);
    QFETCH(QString, shown);
    Fixture e;
    cRecordForm& f = e.form();
    const int row = e.list->RowOfKey(key);
    e.Open(e.stations, *e.list, row);
    e.ui.Inputs << QStringLiteral("3");
    QTest::mouseDClick(f.txtFrequencyPlanMasterRecord, Qt::LeftButton);
    QCOMPARE(f.txtFrequencyPlanMasterRecord->text(), shown);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(!e.window.isVisible());
    QCOMPARE(e.stations.Item(key).FrequencyPlanMasterRecord(), QStringLiteral("3"));
    e.Open(e.stations, *e.list, row);
    QCOMPARE(f.txtFrequencyPlanMasterRecord->text(), shown);
}

QTEST_MAIN(TestEveryControl)
#include "tst_everycontrol.moc"
