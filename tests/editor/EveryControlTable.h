#pragma once

// The table beside the record editor's own: how a user gives each control a
// new value, which controls follow it, the varied records it is tried on,
// and the views of the form that the checks compare. Shared by the check
// over every control and the walks over sequences of actions.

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

#include <array>
#include <cmath>
#include <functional>
#include <map>

namespace EveryControl {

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

inline const QStringList kHeightRecords{QStringLiteral("only a maximum height"),
                                        QStringLiteral("some heights"), QStringLiteral("all heights"),
                                        QStringLiteral("no heights")};
inline const QStringList kCountryRecords{QStringLiteral("own colour and coordination"),
                                         QStringLiteral("T-DAB with GE06 codes"),
                                         QStringLiteral("no heights")};

// The band of the frequency decides the service frame, the aeronautical
// defaults and whether the custom flags count, and the frequency the
// envelope a plot draws; the total decides the aeronautical defaults.
inline const QStringList kBand{QStringLiteral("plotHRPH"),
                               QStringLiteral("plotHRPV"),
                               QStringLiteral("txtApertures"),
                               QStringLiteral("txtVRPMax"),
                               QStringLiteral("txtA1Suppression"),
                               QStringLiteral("cmbPlanEntry"),
                               QStringLiteral("cmbAssignmentCode"),
                               QStringLiteral("cmbRN"),
                               QStringLiteral("cmbRPC"),
                               QStringLiteral("chkClearedBroadcaster"),
                               QStringLiteral("chkClearedAeronautical")};
inline const QStringList kAeroDefaults{QStringLiteral("txtApertures"), QStringLiteral("txtVRPMax"),
                                       QStringLiteral("txtA1Suppression")};

inline const char* const kStatusRule = "the load shows the operational box that the record's status decides";

// A position box: the grid reference follows it, and the batch form writes
// its coordinate whole, so the other boxes of the coordinate follow too.
inline const QStringList kLatitude{QStringLiteral("txtNGR"), QStringLiteral("txtLatDeg"),
                                   QStringLiteral("txtLatMin"), QStringLiteral("txtLatSec"),
                                   QStringLiteral("txtLatNS")};
inline const QStringList kLongitude{QStringLiteral("txtNGR"), QStringLiteral("txtLonDeg"),
                                    QStringLiteral("txtLonMin"), QStringLiteral("txtLonSec"),
                                    QStringLiteral("txtLonEW")};

// The table beside the form's own: one entry per control name (an array's
// members share theirs). A control of the form's table with no entry here
// fails the data function, so a new control must be given one.
inline const std::map<QString, ControlEntry>& Entries() {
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
        {QStringLiteral("txtERPH"), {Way::Type, QStringList{QStringLiteral("txtTotalERP")} + kAeroDefaults}},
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
inline bool Compared(const QString& name) {
    const ControlEntry& entry = Entries().at(name);
    return name != QLatin1String("txtLastModified") &&
           !(entry.way == Way::Skip && name.startsWith(QLatin1String("cmb")) &&
             name != QLatin1String("cmbContent"));
}

inline QString Id(const QString& name, int index) {
    return index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index);
}

// The members of a control: -1 alone, or the indexes of the form's array.
inline std::vector<int> Members(const QString& name) {
    const auto size = [&name]() -> std::size_t {
        if (name == QLatin1String("txtAdminCountry"))
            return std::tuple_size_v<decltype(cRecordForm::txtAdminCountry)>;
        if (name == QLatin1String("txtEffHgt")) return std::tuple_size_v<decltype(cRecordForm::txtEffHgt)>;
        if (name == QLatin1String("txtCoordination"))
            return std::tuple_size_v<decltype(cRecordForm::txtCoordination)>;
        if (name == QLatin1String("optStatus")) return std::tuple_size_v<decltype(cRecordForm::optStatus)>;
        if (name == QLatin1String("optType")) return std::tuple_size_v<decltype(cRecordForm::optType)>;
        return 0;
    }();
    if (size == 0) return {-1};
    std::vector<int> members(size);
    for (std::size_t i = 0; i < size; ++i)
        members[i] = int(i);
    return members;
}

// --- the records ---

struct Fixture;
using Builder = std::function<void(cBCStation&)>;

inline std::shared_ptr<cBCStation> FmRecord() {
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

inline void AddCountry(cBCStation& s, const QString& code, const QString& status) {
    auto country = std::make_shared<cCoordinatedCountry>();
    country->setCountry(code);
    country->SetStatus(status);
    s.CoordinatedCountries().Add(country, code);
}

inline void GeneCodes(cBCStation& s) {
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
inline const std::vector<RecordKind>& Kinds() {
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
        {"mixed with only a total",
         [](cBCStation& s) {
             s.setPolarisation(bcpMixed);
             s.setERPH(UnsetValue);
             s.setERPV(UnsetValue);
             s.setTotalERP(6);
         }},
        {"planes without a stored total",
         [](cBCStation& s) {
             s.setPolarisation(bcpMixed);
             s.setERPH(4);
             s.setERPV(2);
             s.setTotalERP(UnsetValue);
         }},
        {"directional envelope",
         [](cBCStation& s) {
             // The envelope applies from 100 MHz.
             s.setFrequency(225.648);
             s.setBandwidth(1536);
             s.setAntennaBeamWidth(60);
             s.setAntennaGain(6);
             s.setAntennaAzimuth(120);
         }},
        {"band edge with own aeronautical values",
         [](cBCStation& s) {
             s.setFrequency(107.9);
             s.setPolarisation(bcpVertical);
             s.setERPH(UnsetValue);
             s.setERPV(10);
             s.setTotalERP(10);
             s.setApertures(2);
             s.setVrpMax(1);
             s.setA1Suppression(15);
             s.setClearedBroadcaster(1);
             s.setClearedAeronautical(1);
             for (int i : {4, 5, 6})
                 s.setEffHgt(i, 300);
             s.ComputeEffHgtMax();
         }},
    };
    return kinds;
}

// One editor window serves every case, as one window serves the user.
inline std::unique_ptr<frmRecord>& SharedWindow() {
    static std::unique_ptr<frmRecord> window;
    return window;
}

// A list of every kind of record, keys ID:1 up, and the editor shown
// without a modal loop, active, so that keys and focus moves reach it.
struct Fixture {
    Fixture() : window(*SharedWindow()) {
        // Events the last case posted go now, so that none piles up.
        QCoreApplication::sendPostedEvents();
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

inline bool Red(const QWidget* w) {
    return w->palette().color(QPalette::Base) == QColor(255, 0, 0);
}

// True when the control lies in a service frame that the form hides.
inline bool InHiddenFrame(const QWidget* control) {
    for (const QWidget* w = control; w && !w->isWindow(); w = w->parentWidget())
        if (w->objectName() == QLatin1String("fraService") && w->isHidden()) return true;
    return false;
}

inline View Take(const cRecordForm& f) {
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

inline QString ControlName(const QString& valueKey) {
    return valueKey.section(u' ', 0, 0).section(u'(', 0, 0);
}

// A number box shows a number: "227.36" and "227.360" show the same.
inline bool SameNumber(const QString& a, const QString& b) {
    const mFormNumbers::Reading x = mFormNumbers::Read(a);
    const mFormNumbers::Reading y = mFormNumbers::Read(b);
    return x.HasNumber && y.HasNumber && !x.Trailing && !y.Trailing && x.Value == y.Value;
}

// The controls whose values differ between two views, with both values;
// the controls named in `ignore` are left out, by name (every member) or
// by id (one member of an array).
inline QStringList Differences(const View& a, const View& b, const char* aName, const char* bName,
                               const QStringList& ignore = {}) {
    QSet<QString> keys;
    for (const auto& [key, value] : a.values)
        keys.insert(key);
    for (const auto& [key, value] : b.values)
        keys.insert(key);
    QStringList lines;
    for (const QString& key : keys) {
        if (ignore.contains(ControlName(key)) || ignore.contains(key.section(u' ', 0, 0))) continue;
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
inline QString TotalDisagrees(const View& v) {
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
    // The boxes round the values they show to tenths (the sum by as much),
    // and the total may lie the record rule's 0.05 dB from the sum.
    if (std::fabs(sum - mFormNumbers::Value(total)) <= 0.151) return QString();
    return QStringLiteral("total %1 for H \"%2\" and V \"%3\"")
        .arg(total, h ? value("txtERPH Text") : QStringLiteral("-"),
             vv ? value("txtERPV Text") : QStringLiteral("-"));
}

// --- the user's ways ---

inline QWidget* Control(const cRecordForm& f, const QString& name, int index) {
    for (const cRecordForm::ControlRow& row : f.Rows())
        if (row.Name == name && row.Index == index) return row.Control;
    return nullptr;
}

// A box's text one step away from what it shows, valid for its checks.
inline QString NewNumber(const QString& name, const QString& shown) {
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

inline QString NewText(const QString& name, const QString& shown) {
    const QString number = NewNumber(name, shown);
    if (!number.isEmpty()) return number;
    const QString text = QStringLiteral("N") + name.mid(3, 5).toUpper();
    return text == shown ? text + u'2' : text;
}

// The item of a list-only picker that the box does not show: another
// polarisation, the other hemisphere, a country no box of the form names.
inline int OtherItem(const cRecordForm& f, QComboBox* picker, const QString& shown) {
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
inline QString NewPattern(int decimals) {
    QStringList lines;
    for (int i = 0; i < 36; ++i)
        lines << QStringLiteral("%1\t%2").arg(i * 10).arg(double((i * 7) % 9), 0, 'f', decimals);
    return lines.join(u'\n');
}

// The losses of a pasted pattern: "whole" (the table's own), "fine" (a
// decimal the station file rounds away), "partial" (12 of the 36 bearings),
// "one" (a single point), or the pasted lines themselves.
inline QString PatternText(const QString& kind, int decimals) {
    if (kind.contains(u'\t')) return kind; // the losses themselves
    if (kind == QLatin1String("one")) return QStringLiteral("0\t3");
    QStringList lines;
    const int bearings = kind == QLatin1String("partial") ? 12 : 36;
    const double fine = kind == QLatin1String("fine") ? 0.4 : 0;
    for (int i = 0; i < bearings; ++i)
        lines << QStringLiteral("%1\t%2").arg(i * 10).arg(double((i * 7) % 9) + fine, 0, 'f',
                                                          std::max(decimals, 1));
    return lines.join(u'\n');
}

// Types a text key by key; a character beyond ASCII goes as the key event
// of a keyboard that has it.
inline void TypeText(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The value a step types to empty a box.
inline const QString kEmptied = QStringLiteral("(emptied)");
// A step that presses Home and Delete in a text box and types a Z: the
// first character replaced, with the Delete key.
inline const QString kDeleteKey = QStringLiteral("(Delete key)");
// A polarisation picked with this mark gives no power to the plane it takes in.
inline const QChar kNoPower = u'*';
// A code typed into a country picker: "typed code F from 12" moves the
// picker to its item 12 (modulo its items) with the arrow keys, types the
// letters F and leaves with Tab.
inline const QString kTypedCode = QStringLiteral("typed code ");
inline QString TypedCodeValue(const QString& code, int from) {
    return kTypedCode + code + QStringLiteral(" from ") + QString::number(from);
}
inline QString TypedCodeOf(const QString& value) {
    return value.startsWith(kTypedCode) ? value.mid(kTypedCode.size()).section(u' ', 0, 0) : QString();
}

// A user's action on a control: the control and the value SetNewValue
// gives it.
struct Step {
    QString name;
    int index = -1;
    QString value = {};
};

// Gives the control a new value as the user does; false with a reason in
// `why` when it could not. `value` is what the user types, picks, chooses
// (a code) or enters; empty for the table's own new value.
inline bool SetNewValue(Fixture& e, const QString& name, int index, QString& why,
                        const QString& value = QString()) {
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
        if (value == kEmptied) {
            QTest::keyClick(box, Qt::Key_Delete);
        } else if (value == kDeleteKey) {
            QTest::keyClick(box, Qt::Key_Home);
            QTest::keyClick(box, Qt::Key_Delete);
            TypeText(box, QStringLiteral("Z"));
        } else {
            TypeText(box, value.isEmpty() ? NewText(name, box->text()) : value);
        }
        return true;
    }
    case Way::Memo: {
        auto* box = static_cast<QPlainTextEdit*>(control);
        QTest::mouseClick(box->viewport(), Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        TypeText(box, value.isEmpty() ? QStringLiteral(" and more") : value);
        return true;
    }
    case Way::Pick: {
        auto* box = static_cast<QLineEdit*>(control);
        if (const QString code = TypedCodeOf(value); !code.isEmpty()) {
            QTest::mouseClick(box, Qt::LeftButton);
            auto* picker = qobject_cast<QComboBox*>(QApplication::focusWidget());
            if (!picker || picker->count() == 0) {
                why = QStringLiteral("no picker took the focus");
                return false;
            }
            const int from = value.section(u' ', -1).toInt() % picker->count();
            for (int step = 0; step < 1000 && picker->currentIndex() != from; ++step)
                QTest::keyClick(picker, picker->currentIndex() < from ? Qt::Key_Down : Qt::Key_Up);
            for (const QChar c : code)
                QTest::keyClick(picker, c.toLatin1());
            QTest::keyClick(picker, Qt::Key_Tab);
            return true;
        }
        const bool noPower = value.endsWith(kNoPower);
        const QString itemText = noPower ? value.chopped(1) : value;
        QTest::mouseClick(box, Qt::LeftButton);
        auto* picker = qobject_cast<QComboBox*>(QApplication::focusWidget());
        if (!picker) {
            why = QStringLiteral("no picker took the focus");
            return false;
        }
        const int item = itemText.isEmpty()
                             ? OtherItem(f, picker, box->text())
                             : picker->findText(itemText, Qt::MatchExactly | Qt::MatchCaseSensitive);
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
            if (noPower) return true;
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
            if (code.isEmpty() || code == current || (!value.isEmpty() && code != value)) continue;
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
        // An emptied list: all of it selected and deleted.
        if (value == kEmptied) {
            QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(list, Qt::Key_Delete);
            return true;
        }
        QGuiApplication::clipboard()->setText(value.isEmpty()
                                                  ? NewPattern(plot->LossDecimalPlaces())
                                                  : PatternText(value, plot->LossDecimalPlaces()));
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
        return true;
    }
    case Way::Channel: {
        const double frequency = mFormNumbers::Value(f.txtFrequency->text());
        if (!value.isEmpty())
            e.ui.Inputs << value;
        else
            e.ui.Inputs << (frequency > 170 && frequency < 240 ? QStringLiteral("11A")
                                                               : QStringLiteral("12C"));
        QTest::mouseClick(control, Qt::LeftButton);
        return true;
    }
    case Way::GridReference: {
        // A reference of a point near the record's, in the form's own
        // notation, so that the box shows what a reload computes.
        const double lat = f.txtLatNS->text() == QLatin1String("S") ? -33.5 : 51.6;
        const double lon = f.txtLonEW->text() == QLatin1String("W") ? -70.5 : 1.1;
        e.ui.Inputs << (value.isEmpty() ? mEditorGrid::PositionToReference(lat, lon) : value);
        QTest::mouseDClick(control, Qt::LeftButton);
        return true;
    }
    case Way::PlanReference:
        e.ui.Inputs << (value.isEmpty() ? QStringLiteral("3") : value);
        QTest::mouseDClick(control, Qt::LeftButton);
        return true;
    }
    return false;
}

// Whether the form shows the control for the user to change on this record.
inline QString NotShownReason(const cRecordForm& f, const QString& name, int index) {
    QWidget* control = Control(f, name, index);
    if (InHiddenFrame(control)) return QStringLiteral("its service frame is hidden for this frequency");
    if (!control->isEnabled()) return QStringLiteral("disabled for this record");
    if (auto* plot = qobject_cast<AntennaPlot*>(control); plot && plot->Title() == QLatin1String("F.699-7"))
        return QStringLiteral("it shows the reference envelope, which takes no pattern");
    // The batch form takes a plan reference for the records with matches.
    if (name == QLatin1String("txtFrequencyPlanMasterRecord") && !f.BatchMode && !f.cmdNext[1]->isEnabled())
        return QStringLiteral("a record without matches shows no plan reference");
    if (name == QLatin1String("optStatus") && static_cast<QRadioButton*>(control)->isChecked())
        return QStringLiteral("already the record's status");
    if (name == QLatin1String("optType") && static_cast<QRadioButton*>(control)->isChecked())
        return QStringLiteral("already the record's type");
    return QString();
}

// The controls of the table that the form shows no change of, per record,
// pinned: a control wrongly hidden or disabled fails its rows instead of
// dropping them. Every other control with a way gets rows.
inline const QStringList kGe06Codes{QStringLiteral("cmbPlanEntry"), QStringLiteral("cmbAssignmentCode"),
                                    QStringLiteral("cmbRN"), QStringLiteral("cmbRPC")};
inline const QStringList kAeronautical{QStringLiteral("txtApertures"), QStringLiteral("txtVRPMax"),
                                       QStringLiteral("txtA1Suppression")};
inline const QStringList kCustomFlags{QStringLiteral("chkClearedBroadcaster"),
                                      QStringLiteral("chkClearedAeronautical")};
inline const QString kNoMatches = QStringLiteral("txtFrequencyPlanMasterRecord");

inline const std::map<QString, QStringList>& NotShown() {
    // An FM record: no plan codes; its own status and type are chosen.
    const QStringList chosen{QStringLiteral("optStatus(0)"), QStringLiteral("optType(2)")};
    const QStringList fm = kGe06Codes + chosen;
    // A record without matches shows no plan reference.
    const QStringList noMatches{kNoMatches};
    // The plane that the polarisation leaves out.
    const QStringList horizontal{QStringLiteral("txtERPV"), QStringLiteral("plotHRPV")};
    const QStringList vertical{QStringLiteral("txtERPH"), QStringLiteral("plotHRPH")};
    // The plot that shows the reference envelope of the antenna.
    const QStringList envelope{QStringLiteral("plotHRPH")};
    // A licensed record takes none of the statuses of a plan.
    const QStringList licensed{QStringLiteral("optStatus(2)"), QStringLiteral("optStatus(5)"),
                               QStringLiteral("optStatus(6)"), QStringLiteral("optStatus(7)"),
                               QStringLiteral("optType(1)")};
    static const std::map<QString, QStringList> pinned{
        {QStringLiteral("mixed with planes and total"), fm + noMatches},
        {QStringLiteral("stored H and V patterns"), fm + noMatches},
        {QStringLiteral("only a maximum height"), fm + horizontal + noMatches},
        {QStringLiteral("some heights"), fm + horizontal + noMatches},
        {QStringLiteral("all heights"), fm + horizontal + noMatches},
        {QStringLiteral("no heights"), fm + horizontal + noMatches},
        {QStringLiteral("own colour and coordination"), fm + horizontal},
        {QStringLiteral("south and west"), fm + horizontal},
        {QStringLiteral("FM with aeronautical values"), fm + horizontal + noMatches},
        {QStringLiteral("T-DAB with GE06 codes"),
         kAeronautical + kCustomFlags + vertical + licensed + noMatches},
        {QStringLiteral("TV"), kAeronautical + kCustomFlags + horizontal + chosen + noMatches},
        {QStringLiteral("mixed with only a total"), fm + noMatches},
        {QStringLiteral("planes without a stored total"), fm + noMatches},
        {QStringLiteral("directional envelope"),
         kAeronautical + kCustomFlags + horizontal + chosen + noMatches + envelope},
        {QStringLiteral("band edge with own aeronautical values"), fm + vertical + noMatches},
    };
    return pinned;
}

// The same for the blank batch form, whose frequency shows neither the plan
// codes nor the aeronautical values.
inline const QStringList& BatchNotShown() {
    static const QStringList pinned = kGe06Codes + kAeronautical;
    return pinned;
}

inline QString Saved(cBCStations& stations, const QString& path) {
    stations.SaveStations(path);
    return path;
}

// The records of the batch: three different ones (patterns in both planes,
// a horizontal record with its own colour and countries, a vertical T-DAB
// record with GE06 codes).
inline const int kBatchRecords[] = {1, 6, 9};

// The ids (with property) of the controls derived from a control.
inline bool Derived(const QString& valueKey, const QString& name) {
    const QString control = ControlName(valueKey);
    return control == name || Entries().at(name).derived.contains(control) ||
           Entries().at(name).settles.contains(control);
}

} // namespace EveryControl

Q_DECLARE_METATYPE(EveryControl::Step)
