#include "editor/cRecordForm.h"

#include "controls/antenna_plot/AntennaPlot.h"
#include "controls/antenna_plot/cAntennaPattern.h"
#include "editor/ctlDatePicker.h"
#include "editor/mBatchUpdate.h"
#include "editor/mEditorGrid.h"
#include "editor/mFieldSnapshot.h"
#include "editor/mFormNumbers.h"
#include "editor/mLinkedFields.h"
#include "editor/mPickLists.h"
#include "model/cBCStation.h"
#include "model/cCoordinatedCountries.h"
#include "model/mConvert.h"
#include "model/mGlobals.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalBlocker>
#include <QTabBar>

#include <cmath>
#include <optional>
#include <tuple>

namespace {

constexpr double kEarthRadius = 6371000; // m, the sphere of the Cartesian position

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 255, 0);
const QColor kOrange(255, 128, 64);

// A greyed box keeps what was typed, but the record keeps it only in the FM band.
constexpr const char* kNotWrittenOutsideFm =
    "Not written: the record keeps this value only in the FM band (87.5 to 108 MHz)";

QColor ButtonFace() {
    return QApplication::palette().color(QPalette::Button);
}

void SetBase(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
}

void SetTextColour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Text, colour);
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

void SetBold(QWidget* w, bool bold) {
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

// The two styles of a range-tested box.
void PaintNormal(QLineEdit* box) {
    SetBase(box, Qt::white);
    SetTextColour(box, kBlue);
    SetBold(box, true);
    box->setToolTip(QString());
}

void PaintError(QLineEdit* box, const QString& tooltip) {
    SetBase(box, kRed);
    SetTextColour(box, Qt::white);
    SetBold(box, true);
    box->setToolTip(tooltip);
}

QString RangeTooltip(double minimum, double maximum) {
    return QStringLiteral("The value should be between ") + mConvert::GeneralNumber(minimum) +
           QStringLiteral(" and ") + mConvert::GeneralNumber(maximum);
}

QString PowerSumText(double h, double v) {
    return mFormNumbers::Format(10 * std::log10(std::pow(10, h / 10) + std::pow(10, v / 10)), u"0.0");
}

void SetTriState(QCheckBox* box, int value) {
    box->setCheckState(value == 0 ? Qt::Unchecked : value == 1 ? Qt::Checked : Qt::PartiallyChecked);
}

// A number box's text for a value known when above `unsetBelow`.
QString KnownNumber(double value, const char16_t* pattern) {
    return value > UnsetValue ? mFormNumbers::Format(value, pattern) : QString();
}

// A multi-line box keeps the record's CR LF line breaks.
QString MemoText(const QPlainTextEdit* box) {
    QString text = box->toPlainText();
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

void SetMark(QWidget* w, bool edited) {
    const QString mark = edited ? QStringLiteral("True") : QStringLiteral("False");
    if (w->property("Tag").toString() != mark) w->setProperty("Tag", mark);
}

} // namespace

cRecordForm::cRecordForm(QWidget* owner) : m_Owner(owner) {
    CreateControls(owner);
    FillPickLists();
    BuildRows();
}

cRecordForm::~cRecordForm() = default;

// --- controls ---

void cRecordForm::CreateControls(QWidget* owner) {
    const auto named = [](QWidget* w, const QString& name, int index = -1) {
        w->setObjectName(name);
        if (index >= 0) w->setProperty("Index", index);
        return w;
    };
    const auto edit = [&](const char* name, int index = -1) {
        auto* box = new QLineEdit(owner);
        named(box, QString::fromLatin1(name), index);
        return box;
    };
    txtSiteName = edit("txtSiteName");
    txtStationName = edit("txtStationName");
    txtLicenceNumber = edit("txtLicenceNumber");
    txtAdministrationReference = edit("txtAdministrationReference");
    txtAdministrationReference->setToolTip(QStringLiteral("Administration reference"));
    txtAssignmentID = edit("txtAssignmentID");
    txtAssignmentID->setToolTip(QStringLiteral("ITU reference"));
    txtAllotmentID = edit("txtAllotmentID");
    txtSFNID = edit("txtSFNID");
    txtEmissionDesignator = edit("txtEmissionDesignator");
    txtAuxiliary = edit("txtAuxiliary");
    txtFrequency = edit("txtFrequency");
    txtBandwidth = edit("txtBandwidth");
    txtChannel = edit("txtChannel");
    txtChannel->setReadOnly(true);
    txtChannel->setToolTip(QStringLiteral("click to enter channel"));
    txtLatDeg = edit("txtLatDeg");
    txtLatMin = edit("txtLatMin");
    txtLatSec = edit("txtLatSec");
    txtLatNS = edit("txtLatNS");
    txtLonDeg = edit("txtLonDeg");
    txtLonMin = edit("txtLonMin");
    txtLonSec = edit("txtLonSec");
    txtLonEW = edit("txtLonEW");
    txtNGR = edit("txtNGR");
    txtNGR->setReadOnly(true);
    txtNGR->setToolTip(QStringLiteral("British/Irish grid or Georef"));
    txtSiteAltitude = edit("txtSiteAltitude");
    txtAntennaHeight = edit("txtAntennaHeight");
    txtPolarisation = edit("txtPolarisation");
    txtTotalERP = edit("txtTotalERP");
    txtERPH = edit("txtERPH");
    txtERPV = edit("txtERPV");
    txtVRPMax = edit("txtVRPMax");
    txtApertures = edit("txtApertures");
    txtA1Suppression = edit("txtA1Suppression");
    txtLastModified = edit("txtLastModified");
    txtLastModified->setReadOnly(true);
    txtDuplicates = edit("txtDuplicates");
    txtDuplicates->setReadOnly(true);
    txtNumDuplicates = edit("txtNumDuplicates");
    txtNumDuplicates->setReadOnly(true);
    txtFrequencyPlanMasterRecord = edit("txtFrequencyPlanMasterRecord");
    txtFrequencyPlanMasterRecord->setReadOnly(true);
    for (int i = 0; i < 2; ++i)
        txtAdminCountry[i] = edit("txtAdminCountry", i);
    for (int i = 0; i < 36; ++i) {
        txtEffHgt[i] = edit("txtEffHgt", i);
        txtEffHgt[i]->setToolTip(QString::number(i * 10) + QStringLiteral("°"));
    }
    for (int i = 0; i < 20; ++i)
        txtCoordination[i] = edit("txtCoordination", i);

    txtComments = new QPlainTextEdit(owner);
    named(txtComments, QStringLiteral("txtComments"));
    txtImportSource = new QPlainTextEdit(owner);
    named(txtImportSource, QStringLiteral("txtImportSource"));

    const auto combo = [&](const char* name, bool editable) {
        auto* box = new QComboBox(owner);
        named(box, QString::fromLatin1(name));
        box->setEditable(editable);
        if (editable) box->setInsertPolicy(QComboBox::NoInsert);
        return box;
    };
    cmbContent = combo("cmbContent", false);
    cmbPolarisation = combo("cmbPolarisation", false);
    cmbLatNS = combo("cmbLatNS", false);
    cmbLonEW = combo("cmbLonEW", false);
    cmbAdminCountry = combo("cmbAdminCountry", false);
    cmbCoordination = combo("cmbCoordination", false);
    cmbSystem = combo("cmbSystem", true);
    cmbSpectrumMask = combo("cmbSpectrumMask", true);
    cmbRN = combo("cmbRN", true);
    cmbRPC = combo("cmbRPC", true);
    cmbPlanEntry = combo("cmbPlanEntry", true);
    cmbAssignmentCode = combo("cmbAssignmentCode", true);

    const auto check = [&](const char* name, const QString& caption) {
        auto* box = new QCheckBox(caption, owner);
        named(box, QString::fromLatin1(name));
        box->setTristate(true);
        return box;
    };
    chkOperational = check("chkOperational", QStringLiteral("Operational (linked to in-use and on-air)"));
    chkDelete = check("chkDelete", QStringLiteral("&Mark for deletion"));
    chkDelete->setTristate(false);
    // The two custom flags are spare.
    chkClearedBroadcaster = check("chkClearedBroadcaster", QStringLiteral("Spare 1"));
    chkClearedAeronautical = check("chkClearedAeronautical", QStringLiteral("Spare 2"));

    fraType = new QGroupBox(QStringLiteral("Record Type"), owner);
    named(fraType, QStringLiteral("fraType"));
    fraStatus = new QGroupBox(QStringLiteral("Assignment Status"), fraType);
    named(fraStatus, QStringLiteral("fraStatus"));
    fraCustomFlags = new QGroupBox(QStringLiteral("Custom flags"), owner);
    named(fraCustomFlags, QStringLiteral("fraCustomFlags"));
    const QStringList types{QStringLiteral("In-use"), QStringLiteral("Licensed"),
                            QStringLiteral("International"), QStringLiteral("Undefined")};
    for (int i = 0; i < 4; ++i) {
        optType[i] = new QRadioButton(types[i], fraType);
        named(optType[i], QStringLiteral("optType"), i);
        optType[i]->setAutoExclusive(false);
    }
    const QStringList statuses{QStringLiteral("On-air (operational)"),
                               QStringLiteral("Planned and coordinated"),
                               QStringLiteral("Planned not coordinated"),
                               QStringLiteral("Archived (suppressed)"),
                               QStringLiteral("Temporary (GE84PLN)"),
                               QStringLiteral("Published (GE84/06 etc.)"),
                               QStringLiteral("Recorded (GE84/06 etc.)"),
                               QStringLiteral("Notified (RR Article 11)"),
                               QStringLiteral("Other"),
                               QStringLiteral("Unknown")};
    for (int i = 0; i < 10; ++i) {
        optStatus[i] = new QRadioButton(statuses[i], fraStatus);
        named(optStatus[i], QStringLiteral("optStatus"), i);
        optStatus[i]->setAutoExclusive(false);
    }

    dtEntry = new ctlDatePicker(owner);
    named(dtEntry, QStringLiteral("dtEntry"));
    dtInUse = new ctlDatePicker(owner);
    named(dtInUse, QStringLiteral("dtInUse"));

    const auto picture = [&](const char* name) {
        auto* frame = new QFrame(owner);
        named(frame, QString::fromLatin1(name));
        frame->setFrameShape(QFrame::Box);
        frame->setAutoFillBackground(true);
        return frame;
    };
    picColour = picture("picColour");
    picColour->setMinimumSize(40, 20);
    picPicColour = picture("picPicColour");
    picDtEntry = picture("picDtEntry");
    picDtInUse = picture("picDtInUse");
    for (QFrame* marker : {picPicColour, picDtEntry, picDtInUse})
        marker->setFixedSize(10, 20);

    plotHRPH = new AntennaPlot(owner);
    named(plotHRPH, QStringLiteral("plotHRPH"));
    plotHRPV = new AntennaPlot(owner);
    named(plotHRPV, QStringLiteral("plotHRPV"));
    for (AntennaPlot* plot : {plotHRPH, plotHRPV}) {
        plot->setAngleMajorScaleStep(30);
        plot->setShowEditList(true);
        plot->setShowGain(true);
        plot->setEditListTooltip(QStringLiteral("Azimuth <SPACE> loss <CTRL> + <ENTER>"));
    }
    plotHRPV->setPlane(0);

    lblTotalPower = new QLabel(QStringLiteral("Total ERP (dBkW)"), owner);
    named(lblTotalPower, QStringLiteral("lblTotalPower"));
    lblHVPower = new QLabel(QStringLiteral("H/V ERP  (dBkW)"), owner);
    named(lblHVPower, QStringLiteral("lblHVPower"));

    const auto button = [&](const char* name, const QString& caption, int index = -1) {
        auto* b = new QPushButton(caption, owner);
        named(b, QString::fromLatin1(name), index);
        b->setAutoDefault(false);
        return b;
    };
    cmdPrevious[0] = button("cmdPrevious", QStringLiteral("&Previous Record <<"), 0);
    cmdNext[0] = button("cmdNext", QStringLiteral("&Next Record >>"), 0);
    cmdPrevious[1] = button("cmdPrevious", QStringLiteral("<< Previous &Duplicate"), 1);
    cmdNext[1] = button("cmdNext", QStringLiteral("Next D&uplicate >>"), 1);
    cmdSave = button("cmdSave", QStringLiteral("&Update"));
    cmdUndo = button("cmdUndo", QStringLiteral("U&ndo"));
    cmdOK = button("cmdOK", QStringLiteral("&OK"));
    cmdOK->setDefault(true);
    cmdCancel = button("cmdCancel", QStringLiteral("&Cancel"));
    // Undo and Cancel take no focus, so pressing them leaves no box and
    // runs no check.
    cmdUndo->setFocusPolicy(Qt::NoFocus);
    cmdCancel->setFocusPolicy(Qt::NoFocus);
    cmdMap = button("cmdMap", QStringLiteral("Show &Map..."));
    cmdHeff = button("cmdHeff", QStringLiteral("Get ITU heights"));

    const QStringList services{QStringLiteral("Plan specific (GE06D)"),
                               QStringLiteral("Aeronautical compatibility (LEGBAC)"),
                               QStringLiteral("Plan specific")};
    for (int i = 0; i < 3; ++i) {
        fraService[i] = new QGroupBox(services[i], owner);
        named(fraService[i], QStringLiteral("fraService"), i);
    }
    fraEffHgt = new QGroupBox(QStringLiteral("Effective heights [36] (m)"), owner);
    named(fraEffHgt, QStringLiteral("fraEffHgt"));
    fraCoordCountries = new QGroupBox(QStringLiteral("Coordinated countries"), owner);
    named(fraCoordCountries, QStringLiteral("fraCoordCountries"));
    TabStrip = new QTabBar(owner);
    named(TabStrip, QStringLiteral("TabStrip"));
    TabStrip->addTab(QStringLiteral("Radiation directivity"));
    TabStrip->addTab(QStringLiteral("Effective heights"));
    TabStrip->addTab(QStringLiteral("Coordinated countries"));

    // The display boxes and the coordination boxes take no typing.
    for (QLineEdit* box : txtCoordination)
        box->setReadOnly(true);
    txtImportSource->setReadOnly(true);
    // Tab moves the focus out of every box, the multi-line ones included.
    for (QPlainTextEdit* box : {txtComments, txtImportSource, plotHRPH->EditList(), plotHRPV->EditList()})
        box->setTabChangesFocus(true);
}

void cRecordForm::FillPickLists() {
    cmbContent->addItems(mPickLists::ContentItems());
    cmbPolarisation->addItems(mPickLists::PolarisationItems());
    cmbLatNS->addItems({QStringLiteral("N"), QStringLiteral("S")});
    cmbLonEW->addItems({QStringLiteral("E"), QStringLiteral("W")});
    const std::pair<QComboBox*, QStringList> coded[] = {
        {cmbSystem, mPickLists::SystemItems()},
        {cmbRN, mPickLists::RNItems()},
        {cmbRPC, mPickLists::RPCItems()},
        {cmbPlanEntry, mPickLists::PlanEntryItems()},
        {cmbAssignmentCode, mPickLists::AssignmentCodeItems()},
        {cmbSpectrumMask, mPickLists::SpectrumMaskItems()}};
    for (const auto& [box, items] : coded) {
        box->addItems(items);
        box->setCurrentIndex(0);
    }
    const QStringList countries = mPickLists::CountryItems();
    cmbAdminCountry->addItems(countries);
    cmbCoordination->addItems(countries);
    // Drop-down lists as wide as their longest item.
    for (QComboBox* box : {cmbSystem, cmbRN, cmbRPC, cmbPlanEntry, cmbAssignmentCode, cmbSpectrumMask,
                           cmbAdminCountry, cmbCoordination})
        box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) + 20);
    for (QComboBox* box : {cmbPolarisation, cmbLatNS, cmbLonEW, cmbAdminCountry, cmbCoordination})
        box->hide();
    cmbContent->hide();
}

// --- the control table ---

void cRecordForm::AddRow(const QString& name, int index, Kind kind, QWidget* control, const QString& field,
                         std::function<void(const cBCStation&)> load,
                         std::function<void(cBCStation&)> write) {
    m_Rows.push_back(ControlRow{name, index, kind, control, field, std::move(load), std::move(write)});
}

void cRecordForm::BuildRows() {
    using S = const cBCStation&;
    using W = cBCStation&;
    const auto refTextRow = [this](QLineEdit* box, const QString& field, QString (cBCStation::*get)() const,
                                   void (cBCStation::*set)(const QString&)) {
        AddRow(
            box->objectName(), box->property("Index").isValid() ? box->property("Index").toInt() : -1,
            Kind::Text, box, field, [box, get](S s) { box->setText((s.*get)()); },
            [box, set](W s) { (s.*set)(box->text()); });
    };
    // A number box left empty keeps the stored value.
    const auto numberRow = [this](QLineEdit* box, const QString& field, std::function<QString(S)> shown,
                                  std::function<void(W, double)> store) {
        AddRow(
            box->objectName(), -1, Kind::Text, box, field, [box, shown](S s) { box->setText(shown(s)); },
            [box, store](W s) {
                if (!box->text().isEmpty()) store(s, mFormNumbers::Value(box->text()));
            });
    };

    // Rows in the order of the write: the frequency before the bandwidth
    // (its setter fills an unset bandwidth), the heights before their maximum.
    AddRow(
        QStringLiteral("chkDelete"), -1, Kind::Check, chkDelete, QStringLiteral("Delete"),
        [this](S s) { chkDelete->setCheckState(s.Delete() ? Qt::Checked : Qt::Unchecked); },
        [this](W s) { s.setDelete(chkDelete->checkState() != Qt::Unchecked); });
    refTextRow(txtAdminCountry[0], QStringLiteral("Administration"), &cBCStation::Administration,
               &cBCStation::setAdministration);
    refTextRow(txtAdminCountry[1], QStringLiteral("Country"), &cBCStation::Country, &cBCStation::setCountry);
    AddRow(QStringLiteral("cmbAdminCountry"), -1, Kind::Combo, cmbAdminCountry, QString(), nullptr, nullptr);
    refTextRow(txtSiteName, QStringLiteral("SiteName"), &cBCStation::SiteName, &cBCStation::setSiteName);
    refTextRow(txtStationName, QStringLiteral("StationName"), &cBCStation::StationName,
               &cBCStation::setStationName);
    AddRow(
        QStringLiteral("txtPolarisation"), -1, Kind::Text, txtPolarisation, QStringLiteral("Polarisation"),
        [this](S s) { txtPolarisation->setText(s.PolarisationToString()); },
        [this](W s) {
            s.setPolarisation(cBCStation::StringToPolarisation(txtPolarisation->text()));
            // The plane the polarisation excludes goes with its pattern.
            mBatchUpdate::DropExcludedPlane(s);
        });
    AddRow(
        QStringLiteral("cmbPolarisation"), -1, Kind::Combo, cmbPolarisation, QString(),
        [this](S) {
            // The last item whose text matches (an empty text ends on the last, empty item).
            int found = -1;
            for (int i = 0; i < cmbPolarisation->count(); ++i)
                if (cmbPolarisation->itemText(i).trimmed() == txtPolarisation->text().trimmed()) found = i;
            cmbPolarisation->setCurrentIndex(found);
        },
        nullptr);
    AddRow(
        QStringLiteral("chkOperational"), -1, Kind::Check, chkOperational, QStringLiteral("Operational"),
        [this](S s) {
            SetTriState(chkOperational, s.Operational() == 0 ? 0 : s.Operational() == 1 ? 1 : 2);
        },
        [this](W s) {
            const int state = cRecordForm::TriState(chkOperational);
            s.setOperational(state == 2 ? -1 : state);
        });
    numberRow(
        txtFrequency, QStringLiteral("Frequency"),
        [](S s) { return s.Frequency() > 0 ? mFormNumbers::Format(s.Frequency(), u"0.000") : QString(); },
        [](W s, double v) { s.setFrequency(v); });
    numberRow(
        txtBandwidth, QStringLiteral("Bandwidth"),
        [](S s) { return s.Bandwidth() > 0 ? mFormNumbers::Format(s.Bandwidth(), u"0") : QString(); },
        [](W s, double v) { s.setBandwidth(v); });
    AddRow(QStringLiteral("txtChannel"), -1, Kind::Text, txtChannel, QString(), nullptr, nullptr);

    // The position: four boxes a coordinate, written together.
    const auto readCoordinate = [](QLineEdit* deg, QLineEdit* min, QLineEdit* sec, QLineEdit* hemi,
                                   const QString& negative) {
        double v = mFormNumbers::Value(deg->text()) + mFormNumbers::Value(min->text()) / 60 +
                   mFormNumbers::Value(sec->text()) / 3600;
        return hemi->text() == negative ? -v : v;
    };
    const auto writeLatitude = [this, readCoordinate](W s) {
        s.setLatitude(readCoordinate(txtLatDeg, txtLatMin, txtLatSec, txtLatNS, QStringLiteral("S")));
        s.ComputeCartesianCoordinates(kEarthRadius);
    };
    const auto writeLongitude = [this, readCoordinate](W s) {
        s.setLongitude(readCoordinate(txtLonDeg, txtLonMin, txtLonSec, txtLonEW, QStringLiteral("W")));
        s.ComputeCartesianCoordinates(kEarthRadius);
    };
    // Characters of the position text: (first, count) per box; empty beyond +-90 / +-180.
    const auto latPart = [](int first, int count) {
        return [first, count](S s) { return s.GetLatitudeString(false).mid(first, count); };
    };
    const auto lonPart = [](int first, int count) {
        return [first, count](S s) { return s.GetLongitudeString(false).mid(first, count); };
    };
    const std::tuple<QLineEdit*, std::function<QString(S)>> latBoxes[] = {{txtLatDeg, latPart(0, 2)},
                                                                          {txtLatMin, latPart(3, 2)},
                                                                          {txtLatSec, latPart(5, 2)},
                                                                          {txtLatNS, latPart(2, 1)}};
    for (const auto& entry : latBoxes) {
        QLineEdit* const box = std::get<0>(entry);
        const auto part = std::get<1>(entry);
        AddRow(
            box->objectName(), -1, Kind::Text, box, QStringLiteral("Latitude"),
            [box, part](S s) { box->setText(part(s)); }, writeLatitude);
    }
    AddRow(QStringLiteral("cmbLatNS"), -1, Kind::Combo, cmbLatNS, QString(), nullptr, nullptr);
    const std::tuple<QLineEdit*, std::function<QString(S)>> lonBoxes[] = {{txtLonDeg, lonPart(0, 3)},
                                                                          {txtLonMin, lonPart(4, 2)},
                                                                          {txtLonSec, lonPart(6, 2)},
                                                                          {txtLonEW, lonPart(3, 1)}};
    for (const auto& entry : lonBoxes) {
        QLineEdit* const box = std::get<0>(entry);
        const auto part = std::get<1>(entry);
        AddRow(
            box->objectName(), -1, Kind::Text, box, QStringLiteral("Longitude"),
            [box, part](S s) { box->setText(part(s)); }, writeLongitude);
    }
    AddRow(QStringLiteral("cmbLonEW"), -1, Kind::Combo, cmbLonEW, QString(), nullptr, nullptr);
    AddRow(
        QStringLiteral("txtNGR"), -1, Kind::Text, txtNGR, QString(),
        [this](S s) { txtNGR->setText(mEditorGrid::PositionToReference(s.Latitude(), s.Longitude())); },
        nullptr);

    // Powers: the record holds dBkW, the boxes the unit of the main window.
    AddRow(
        QStringLiteral("txtTotalERP"), -1, Kind::Text, txtTotalERP, QStringLiteral("TotalERP"),
        [this](S s) {
            // The derived total of a record without one is shown, never stored.
            const double total = s.Clone()->TotalERP();
            txtTotalERP->setText(total > UnsetValue ? mFormNumbers::Format(total + PowerOffset(), u"0.0")
                                                    : QString());
        },
        [this](W s) {
            if (!txtTotalERP->text().isEmpty())
                s.setTotalERP(mFormNumbers::Value(txtTotalERP->text()) - PowerOffset());
        });
    AddRow(
        QStringLiteral("chkClearedBroadcaster"), -1, Kind::Check, chkClearedBroadcaster,
        QStringLiteral("ClearedBroadcaster"),
        [this](S s) { SetTriState(chkClearedBroadcaster, s.ClearedBroadcaster()); },
        [this](W s) { s.setClearedBroadcaster(cRecordForm::TriState(chkClearedBroadcaster)); });
    AddRow(
        QStringLiteral("chkClearedAeronautical"), -1, Kind::Check, chkClearedAeronautical,
        QStringLiteral("ClearedAeronautical"),
        [this](S s) { SetTriState(chkClearedAeronautical, s.ClearedAeronautical()); },
        [this](W s) { s.setClearedAeronautical(cRecordForm::TriState(chkClearedAeronautical)); });
    const auto planeRow = [this](QLineEdit* box, const QString& field, double (cBCStation::*get)() const,
                                 void (cBCStation::*set)(double)) {
        AddRow(
            box->objectName(), -1, Kind::Text, box, field,
            [this, box, get](S s) {
                const double v = (s.*get)();
                box->setText(v != UnsetValue ? mFormNumbers::Format(v + PowerOffset(), u"0.0") : QString());
            },
            [this, box, set](W s) {
                (s.*set)(box->text().isEmpty() ? UnsetValue
                                               : mFormNumbers::Value(box->text()) - PowerOffset());
            });
    };
    planeRow(txtERPH, QStringLiteral("ERPH"), &cBCStation::ERPH, &cBCStation::setERPH);
    planeRow(txtERPV, QStringLiteral("ERPV"), &cBCStation::ERPV, &cBCStation::setERPV);

    // Patterns: filled by the pattern rule; a changed plot writes its losses
    // at the 36 bearings (unset where it holds no pattern).
    AddRow(QStringLiteral("plotHRPH"), -1, Kind::Plot, plotHRPH, QStringLiteral("HRPH"), nullptr,
           [this](W s) {
               for (int i = 0; i < 36; ++i)
                   s.setHRPH(i, plotHRPH->GetLoss(i * 10));
           });
    AddRow(QStringLiteral("plotHRPV"), -1, Kind::Plot, plotHRPV, QStringLiteral("HRPV"), nullptr,
           [this](W s) {
               for (int i = 0; i < 36; ++i)
                   s.setHRPV(i, plotHRPV->GetLoss(i * 10));
           });

    // Effective heights, each written on its own so that heights shown from
    // the maximum alone are not stored unless typed over.
    for (int i = 0; i < 36; ++i) {
        QLineEdit* box = txtEffHgt[i];
        AddRow(
            QStringLiteral("txtEffHgt"), i, Kind::Text, box, QStringLiteral("EffHgt(%1)").arg(i),
            [box, i](S s) {
                const double v = s.EffHgt(i);
                box->setText(v > UnsetValue ? mFormNumbers::Format(v, u"0")
                                            : KnownNumber(s.EffHgtMax(), u"0"));
            },
            [box, i](W s) {
                s.setEffHgt(i, box->text().isEmpty() ? UnsetValue : mFormNumbers::Value(box->text()));
                s.ComputeEffHgtMax();
            });
    }
    // An emptied site altitude writes the unset altitude, which shows empty.
    AddRow(
        QStringLiteral("txtSiteAltitude"), -1, Kind::Text, txtSiteAltitude, QStringLiteral("SiteAltitude"),
        [this](S s) { txtSiteAltitude->setText(KnownNumber(s.SiteAltitude(), u"0")); },
        [this](W s) {
            s.setSiteAltitude(txtSiteAltitude->text().trimmed().isEmpty()
                                  ? UnsetValue
                                  : mFormNumbers::Value(txtSiteAltitude->text()));
        });
    numberRow(
        txtAntennaHeight, QStringLiteral("AntennaHeight"),
        [](S s) { return KnownNumber(s.AntennaHeight(), u"0"); },
        [](W s, double v) { s.setAntennaHeight(v); });
    const auto aeroText = [](const QVariant& v) {
        return v.isValid() && !v.isNull() ? mFormNumbers::Format(v.toDouble(), u"0") : QString();
    };
    numberRow(
        txtVRPMax, QStringLiteral("VrpMax"), [aeroText](S s) { return aeroText(s.VrpMax()); },
        [](W s, double v) { s.setVrpMax(v); });
    numberRow(
        txtApertures, QStringLiteral("Apertures"),
        [aeroText](S s) {
            return s.Apertures().toDouble() > UnsetValue ? aeroText(s.Apertures()) : QString();
        },
        [](W s, double v) { s.setApertures(v); });
    numberRow(
        txtA1Suppression, QStringLiteral("A1Suppression"),
        [aeroText](S s) {
            return s.A1Suppression().toDouble() > UnsetValue ? aeroText(s.A1Suppression()) : QString();
        },
        [](W s, double v) { s.setA1Suppression(v); });

    AddRow(
        QStringLiteral("txtComments"), -1, Kind::Memo, txtComments, QStringLiteral("Comments"),
        [this](S s) { txtComments->setPlainText(s.Comments()); },
        [this](W s) { s.setComments(MemoText(txtComments)); });
    refTextRow(txtAuxiliary, QStringLiteral("AuxiliaryString"), &cBCStation::AuxiliaryString,
               &cBCStation::setAuxiliaryString);
    AddRow(
        QStringLiteral("txtImportSource"), -1, Kind::Memo, txtImportSource, QString(),
        [this](S s) { txtImportSource->setPlainText(s.ImportSource()); }, nullptr);
    const auto dateRow = [this](ctlDatePicker* picker, const QString& field,
                                QString (cBCStation::*get)() const, void (cBCStation::*set)(const QString&)) {
        AddRow(
            picker->objectName(), -1, Kind::Date, picker, field,
            [picker, get](S s) {
                const QString text = (s.*get)();
                picker->setValue(text.isEmpty() ? std::nullopt
                                                : std::optional<QDate>(mConvert::ParseDateText(text)));
            },
            [picker, set](W s) { (s.*set)(picker->DateText()); });
    };
    dateRow(dtInUse, QStringLiteral("InUseDate"), &cBCStation::InUseDate, &cBCStation::setInUseDate);
    dateRow(dtEntry, QStringLiteral("EntryDate"), &cBCStation::EntryDate, &cBCStation::setEntryDate);

    for (int j = 0; j < 20; ++j)
        AddRow(QStringLiteral("txtCoordination"), j, Kind::Text, txtCoordination[j],
               QStringLiteral("CoordinatedCountries"), nullptr,
               [this](W s) { WriteCoordinatedCountries(s); });
    AddRow(QStringLiteral("cmbCoordination"), -1, Kind::Combo, cmbCoordination, QString(), nullptr, nullptr);
    AddRow(
        QStringLiteral("txtLastModified"), -1, Kind::Text, txtLastModified, QString(),
        [this](S s) {
            QString text;
            if (!s.LastModifiedBy().isEmpty())
                text = QStringLiteral("by: ") + s.LastModifiedBy() + QStringLiteral(" on: ");
            if (s.LastModifiedDate().isValid() && s.LastModifiedDate() > mConvert::ZeroDateTime())
                text += QLocale().toString(s.LastModifiedDate(), QLocale::ShortFormat);
            txtLastModified->setText(text);
        },
        nullptr);
    AddRow(
        QStringLiteral("picColour"), -1, Kind::Colour, picColour, QStringLiteral("Colour"),
        [this](S s) { setColourValue(s.Colour()); }, [this](W s) { s.setColour(ColourValue()); });
    refTextRow(txtAssignmentID, QStringLiteral("AssignmentID"), &cBCStation::AssignmentID,
               &cBCStation::setAssignmentID);
    refTextRow(txtAllotmentID, QStringLiteral("AllotmentID"), &cBCStation::AllotmentID,
               &cBCStation::setAllotmentID);
    refTextRow(txtSFNID, QStringLiteral("SFNID"), &cBCStation::SFNID, &cBCStation::setSFNID);
    refTextRow(txtAdministrationReference, QStringLiteral("AdministrationReference"),
               &cBCStation::AdministrationReference, &cBCStation::setAdministrationReference);
    refTextRow(txtEmissionDesignator, QStringLiteral("EmissionDesignator"), &cBCStation::EmissionDesignator,
               &cBCStation::setEmissionDesignator);
    refTextRow(txtLicenceNumber, QStringLiteral("LicenceNumber"), &cBCStation::LicenceNumber,
               &cBCStation::setLicenceNumber);
    const auto selectedOption = [](QRadioButton* const* options, int count) {
        for (int i = 0; i < count; ++i)
            if (options[i]->isChecked()) return i;
        return -1;
    };
    for (int i = 0; i < 10; ++i)
        AddRow(QStringLiteral("optStatus"), i, Kind::Option, optStatus[i], QStringLiteral("AssignmentStatus"),
               i == 0 ? std::function<void(S)>(
                            [this](S s) { SetOptionSelected(optStatus.data(), 10, s.AssignmentStatus()); })
                      : nullptr,
               [this, selectedOption](W s) {
                   const int selected = selectedOption(optStatus.data(), 10);
                   if (selected >= 0) s.setAssignmentStatus(selected);
               });
    for (int i = 0; i < 4; ++i)
        AddRow(QStringLiteral("optType"), i, Kind::Option, optType[i], QStringLiteral("RecordType"),
               i == 0 ? std::function<void(S)>(
                            [this](S s) { SetOptionSelected(optType.data(), 4, s.RecordType()); })
                      : nullptr,
               [this, selectedOption](W s) {
                   const int selected = selectedOption(optType.data(), 4);
                   if (selected >= 0) s.setRecordType(selected);
               });
    AddRow(
        QStringLiteral("cmbContent"), -1, Kind::Combo, cmbContent, QStringLiteral("Content"),
        [this](S s) {
            cmbContent->setCurrentIndex(s.Content() >= 0 && s.Content() < cmbContent->count() ? s.Content()
                                                                                              : -1);
        },
        [this](W s) { s.setContent(cmbContent->currentIndex()); });
    const auto codedRow = [this](QComboBox* box, const QString& field, QString (cBCStation::*get)() const,
                                 void (cBCStation::*set)(const QString&)) {
        AddRow(
            box->objectName(), -1, Kind::Combo, box, field,
            [box, get](S s) { mPickLists::SelectComboItemByCode(box, (s.*get)()); },
            [box, set](W s) { (s.*set)(mPickLists::GetComboCode(box)); });
    };
    codedRow(cmbSystem, QStringLiteral("ModulationSystem"), &cBCStation::ModulationSystem,
             &cBCStation::setModulationSystem);
    codedRow(cmbRN, QStringLiteral("ReferenceNetwork"), &cBCStation::ReferenceNetwork,
             &cBCStation::setReferenceNetwork);
    codedRow(cmbRPC, QStringLiteral("ReferenceConfiguration"), &cBCStation::ReferenceConfiguration,
             &cBCStation::setReferenceConfiguration);
    codedRow(cmbPlanEntry, QStringLiteral("PlanEntry"), &cBCStation::PlanEntry, &cBCStation::setPlanEntry);
    codedRow(cmbAssignmentCode, QStringLiteral("AssignmentCode"), &cBCStation::AssignmentCode,
             &cBCStation::setAssignmentCode);
    codedRow(cmbSpectrumMask, QStringLiteral("SpectrumMask"), &cBCStation::SpectrumMask,
             &cBCStation::setSpectrumMask);
    AddRow(QStringLiteral("txtDuplicates"), -1, Kind::Text, txtDuplicates, QString(), nullptr, nullptr);
    AddRow(QStringLiteral("txtNumDuplicates"), -1, Kind::Text, txtNumDuplicates, QString(), nullptr, nullptr);
    // The display box shows the plan reference; only an entered reference
    // is written.
    AddRow(QStringLiteral("txtFrequencyPlanMasterRecord"), -1, Kind::Text, txtFrequencyPlanMasterRecord,
           QStringLiteral("FrequencyPlanMasterRecord"), nullptr, [this](W s) {
               if (!PlanReferenceEntry) return;
               s.setFrequencyPlanMasterRecord(*PlanReferenceEntry);
               s.setFrequencyPlanMasterCompatibility(
                   QString::fromLatin1(mLinkedFields::UserDefinedCompatibility));
           });
}

QList<cRecordForm::ControlValue> cRecordForm::Values(const ControlRow& row) {
    const auto one = [&row](const QString& property, const QString& value) {
        return QList<ControlValue>{ControlValue{row.Name, row.Index, property, value}};
    };
    switch (row.ControlKind) {
    case Kind::Text:
        return one(QStringLiteral("Text"), static_cast<QLineEdit*>(row.Control)->text());
    case Kind::Memo:
        return one(QStringLiteral("Text"), MemoText(static_cast<QPlainTextEdit*>(row.Control)));
    case Kind::Combo:
        return one(QStringLiteral("Text"), static_cast<QComboBox*>(row.Control)->currentText());
    case Kind::Check:
        return one(QStringLiteral("Value"),
                   QString::number(cRecordForm::TriState(static_cast<QCheckBox*>(row.Control))));
    case Kind::Option:
        return one(QStringLiteral("Value"),
                   mConvert::BoolText(static_cast<QRadioButton*>(row.Control)->isChecked()));
    case Kind::Date: {
        const QString text = static_cast<ctlDatePicker*>(row.Control)->DateText();
        return one(QStringLiteral("Value"), text.isEmpty() ? QStringLiteral("Null") : text);
    }
    case Kind::Colour:
        return one(QStringLiteral("BackColor"), QString::number(row.Control->property("BackColor").toInt()));
    case Kind::Plot: {
        const auto* plot = static_cast<AntennaPlot*>(row.Control);
        return {ControlValue{row.Name, row.Index, QStringLiteral("Value"), plot->value()},
                ControlValue{row.Name, row.Index, QStringLiteral("Text"), plot->Text()}};
    }
    }
    return {};
}

QList<cRecordForm::ControlValue> cRecordForm::Snapshot() const {
    QList<ControlValue> values;
    values.reserve(int(m_Rows.size()) + 2);
    for (const ControlRow& row : m_Rows)
        values += Values(row);
    return values;
}

int cRecordForm::ColourValue() const {
    return picColour->property("BackColor").toInt();
}

void cRecordForm::setColourValue(int bgr) {
    picColour->setProperty("BackColor", bgr);
    // A negative value is no colour: the swatch takes the window's.
    // The application's window colour, not the form's: a form marked for
    // deletion is red, and its swatch must not look like a chosen red.
    SetBase(picColour, bgr < 0 ? QApplication::palette().color(QPalette::Window) : BgrColour(bgr));
    picColour->update();
}

QColor cRecordForm::BgrColour(int bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int cRecordForm::BgrValue(const QColor& colour) {
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

double cRecordForm::PowerOffset() const {
    return g_PowerUnitIndex > 0 ? 30 : 0;
}

// --- clearing ---

void cRecordForm::ClearForm() {
    Blank = true;
    TabStrip->setCurrentIndex(TabStrip->currentIndex());
    TabSwitch(TabStrip->currentIndex() + 1);
    for (QComboBox* box : {cmbLonEW, cmbLatNS, cmbPolarisation, cmbCoordination, cmbAdminCountry}) {
        const QSignalBlocker block(box);
        box->setCurrentIndex(0);
        box->hide();
    }
    for (QLineEdit* box : txtCoordination) {
        box->setText(QString());
        box->setToolTip(QString());
        SetBase(box, Qt::white);
    }
    for (QRadioButton* option : optStatus) {
        option->setChecked(false);
        option->setEnabled(true);
    }
    for (QRadioButton* option : optType) {
        option->setChecked(false);
        option->setEnabled(true);
    }
    for (QPushButton* b : {cmdPrevious[0], cmdPrevious[1], cmdNext[0], cmdNext[1], cmdSave, cmdUndo})
        b->setEnabled(false);
    for (QCheckBox* box : {chkClearedBroadcaster, chkClearedAeronautical, chkOperational})
        box->setCheckState(Qt::PartiallyChecked);
    chkDelete->setCheckState(Qt::Unchecked);
    {
        // Clearing is no change of the dates: the in-use rule stays quiet.
        const QSignalBlocker entry(dtEntry);
        const QSignalBlocker inUse(dtInUse);
        dtEntry->setValue(std::nullopt);
        dtInUse->setValue(std::nullopt);
    }
    PlanReferenceEntry.reset();
    for (AntennaPlot* plot : {plotHRPH, plotHRPV})
        plot->setBackColor(ButtonFace());
    const QColor window = m_Owner->palette().color(QPalette::Window);
    for (QFrame* picture : {picColour, picDtEntry, picDtInUse, picPicColour})
        SetBase(picture, window);
    for (QWidget* w : {static_cast<QWidget*>(cmbPolarisation), static_cast<QWidget*>(cmbLatNS),
                       static_cast<QWidget*>(cmbLonEW)})
        SetTextColour(w, kBlue);
    for (QLineEdit* box :
         {txtERPH, txtERPV, txtTotalERP, txtLatDeg, txtLatMin, txtLatSec, txtLonDeg, txtLonMin, txtLonSec,
          txtBandwidth, txtAntennaHeight, txtFrequency, txtSiteName, txtPolarisation})
        SetTextColour(box, kBlue);
    // No edit marks; the marks of failed checks and highlighting go.
    const QColor yellow(255, 255, 0);
    for (QWidget* w : m_Owner->findChildren<QWidget*>()) {
        SetMark(w, false);
        const QColor base = w->palette().color(QPalette::Base);
        if (base != kRed && base != yellow) continue;
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
            SetBase(w, ButtonFace());
        else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                 qobject_cast<QComboBox*>(w))
            SetBase(w, Qt::white);
    }
}

int cRecordForm::TriState(const QCheckBox* box) {
    switch (box->checkState()) {
    case Qt::Unchecked:
        return 0;
    case Qt::Checked:
        return 1;
    default:
        return 2;
    }
}

// --- the load ---

void cRecordForm::SetOptionSelected(QRadioButton* const* options, int count, int index) {
    for (int i = 0; i < count; ++i)
        options[i]->setChecked(i == index);
}

void cRecordForm::LoadRecord(const cBCStation& station, int listIndex) {
    m_LoadComplete = false;
    try {
        LoadSteps(station, listIndex);
        m_LoadComplete = true;
    } catch (...) {
        // A failing load ends here without a message; the form is not written
        // until a load completes.
    }
}

namespace {

// The plots draw once, at the end of a load, what its many steps leave.
struct HeldPlots {
    explicit HeldPlots(std::initializer_list<AntennaPlot*> plots) : m_Plots(plots) {
        for (AntennaPlot* plot : m_Plots)
            plot->HoldDrawing(true);
    }
    ~HeldPlots() {
        for (AntennaPlot* plot : m_Plots)
            plot->HoldDrawing(false);
    }
    HeldPlots(const HeldPlots&) = delete;
    HeldPlots& operator=(const HeldPlots&) = delete;

private:
    std::vector<AntennaPlot*> m_Plots;
};

} // namespace

void cRecordForm::LoadSteps(const cBCStation& station, int listIndex) {
    const HeldPlots held{plotHRPH, plotHRPV};
    ClearForm();
    Blank = false;
    if (listIndex >= 0) m_Caption = QStringLiteral("Editing list record with index ") + station.Key().mid(3);
    m_Record = station.Clone();

    {
        // Values go in without running the controls' behaviours; the rules
        // that depend on them run in order below.
        std::vector<std::unique_ptr<QSignalBlocker>> blockers;
        for (const ControlRow& row : m_Rows)
            blockers.push_back(std::make_unique<QSignalBlocker>(row.Control));
        for (const ControlRow& row : m_Rows)
            if (row.Load) row.Load(station);
        CoordinationRule(station);
        DuplicatesRule(station);
    }
    FrequencyChanged();
    const bool dBW = g_PowerUnitIndex >= 1;
    lblTotalPower->setText(dBW ? QStringLiteral("Total ERP (dBW)") : QStringLiteral("Total ERP (dBkW)"));
    lblHVPower->setText(dBW ? QStringLiteral("H/V ERP  (dBW)") : QStringLiteral("H/V ERP  (dBkW)"));
    for (PlaneState& plane : m_Planes)
        plane = PlaneState();
    ErpFillRule(station, station.Clone()->TotalERP());
    PatternRule(station);
    PolarisationBehaviour();

    // The operational box shows the record's own flag, which a write stores
    // as the box shows it; the status options drive it only when clicked.
    UpdateStatusOptions();
    for (QRadioButton* option : optType)
        SetMark(option, false);
    for (QRadioButton* option : optStatus)
        SetMark(option, false);

    for (QPushButton* b : {cmdPrevious[0], cmdNext[0], cmdSave, cmdUndo})
        b->setEnabled(true);
    UpdateDeleteColour();
    PaintDisplayBoxes();
    // The checks rewrite the boxes before the snapshot, so that an untouched
    // record never counts as changed.
    ValidateForm();
    RememberLoadedValues(station);
    TakeLoadedSnapshot();
}

void cRecordForm::RememberLoadedValues(const cBCStation& station) {
    const double offset = PowerOffset();
    const double stored[2] = {station.ERPH(), station.ERPV()};
    const QLineEdit* boxes[2] = {txtERPH, txtERPV};
    for (int p = 0; p < 2; ++p) {
        PlaneState& plane = m_Planes[p];
        const QString text = boxes[p]->text();
        plane.Seen = text;
        if (text.isEmpty())
            plane.Loaded.reset();
        else if (plane.Filled && plane.Loaded)
            plane.Loaded->first = text;
        else if (stored[p] != UnsetValue)
            plane.Loaded = std::make_pair(text, stored[p] + offset);
    }
    m_TotalSeen = txtTotalERP->text();
}

void cRecordForm::ErpFillRule(const cBCStation& station, double total) {
    if (!(total > UnsetValue)) return;
    const auto fill = [this](QLineEdit* box, double dBkW, double offset) {
        box->setText(mFormNumbers::Format(dBkW + offset, u"0.0"));
        SetMark(box, true);
        PlaneState& plane = m_Planes[box == txtERPH ? 0 : 1];
        plane.Filled = true;
        plane.Loaded = std::make_pair(box->text(), dBkW + offset);
    };
    const double offset = PowerOffset();
    const bool noH = !(station.ERPH() > UnsetValue);
    const bool noV = !(station.ERPV() > UnsetValue);
    switch (station.Polarisation()) {
    case bcpHorizontal:
        if (noH) fill(txtERPH, total, offset);
        break;
    case bcpVertical:
        if (noV) fill(txtERPV, total, offset);
        break;
    case bcpMixed:
        // Half the total in each plane, so that the planes add up to it.
        if (noH && noV) {
            fill(txtERPH, total - 3.0, offset);
            fill(txtERPV, total - 3.0, offset);
        }
        break;
    default:
        break;
    }
}

void cRecordForm::PatternRule(const cBCStation& station) {
    for (AntennaPlot* plot : {plotHRPH, plotHRPV}) {
        plot->setShowEditList(true);
        plot->ResetPlot();
        plot->setLossDecimalPlaces(g_AntennaPatternDecimalPlaces);
    }
    plotHRPH->setTitle(QStringLiteral("HRP H"));
    plotHRPV->setTitle(QStringLiteral("HRP V"));
    const int polarisation = station.Polarisation();
    const auto envelope = [&](AntennaPlot* plot) {
        plot->PlotF699(station.AntennaGain(), station.AntennaBeamWidth(), station.Frequency(),
                       station.AntennaAzimuth());
        return plot->NumberElements() > 0;
    };
    bool hDone = false;
    bool vDone = false;
    if (station.AntennaBeamWidth() > 0) {
        if (polarisation == bcpHorizontal || polarisation == bcpMixed) hDone = envelope(plotHRPH);
        if (polarisation == bcpVertical || polarisation == bcpMixed) vDone = envelope(plotHRPV);
        // An envelope that draws nothing leaves the stored pattern to show.
        if (!hDone) {
            plotHRPH->ResetPlot();
            plotHRPH->setTitle(QStringLiteral("HRP H"));
        }
        if (!vDone) {
            plotHRPV->ResetPlot();
            plotHRPV->setTitle(QStringLiteral("HRP V"));
        }
    }
    for (int i = 0; i < 36; ++i) {
        if (!hDone && station.HRPH(i) > UnsetValue) plotHRPH->AddElement(i * 10, station.HRPH(i));
        if (!vDone && station.HRPV(i) > UnsetValue) plotHRPV->AddElement(i * 10, station.HRPV(i));
    }
}

void cRecordForm::CoordinationRule(const cBCStation& station) {
    m_CoordinationCodes.fill(QString());
    int j = 0;
    for (const cCoordinatedCountry& country : station.CoordinatedCountries()) {
        if (j >= 20) break;
        QLineEdit* box = txtCoordination[j];
        m_CoordinationCodes[j] = country.Country().trimmed();
        const QString label = country.GetLabel();
        box->setText(label);
        box->setToolTip(label);
        SetBase(box, country.CoordinationRejected()   ? kRed
                     : !country.CoordinationPending() ? kGreen
                                                      : kOrange);
        ++j;
    }
}

void cRecordForm::DuplicatesRule(const cBCStation& station) {
    const cDuplicateItem& duplicates = station.DuplicateReferences();
    SetTextColour(txtFrequencyPlanMasterRecord, Qt::black);
    txtFrequencyPlanMasterRecord->setToolTip(QString());
    if (duplicates.Count() == 0) {
        txtNumDuplicates->setText(QString());
        txtDuplicates->setText(QString());
        cmdPrevious[1]->setEnabled(false);
        cmdNext[1]->setEnabled(false);
        txtFrequencyPlanMasterRecord->setText(QStringLiteral("N/A"));
        return;
    }
    cmdPrevious[1]->setEnabled(true);
    cmdNext[1]->setEnabled(true);
    const int position = 1 + duplicates.ComputeDuplicatePosition(station.GetIDFromKey());
    txtNumDuplicates->setText(QString::number(position) + QStringLiteral(" of ") +
                              QString::number(duplicates.Count() + 1));
    txtDuplicates->setText(duplicates.ListToString(-1));
    const QString master = station.FrequencyPlanMasterRecord();
    txtFrequencyPlanMasterRecord->setText(PlanReferenceText(station, master));
    if (master.isEmpty()) return;
    txtFrequencyPlanMasterRecord->setToolTip(QStringLiteral("Compatible"));
    if (master.startsWith(u'-')) {
        SetTextColour(txtFrequencyPlanMasterRecord, kRed);
        txtFrequencyPlanMasterRecord->setToolTip(station.FrequencyPlanMasterCompatibility());
    }
}

QString cRecordForm::PlanReferenceText(const cBCStation& station, const QString& reference) {
    if (station.DuplicateReferences().Count() == 0 || reference.isEmpty()) return QStringLiteral("N/A");
    return mConvert::GeneralNumber(std::fabs(mConvert::LeadingNumber(reference)));
}

bool cRecordForm::IsShown(const QWidget* control) const {
    if (!control->isEnabled()) return false;
    for (const QWidget* w = control->parentWidget(); w; w = w->parentWidget())
        for (const QGroupBox* frame : fraService)
            if (w == frame && frame->isHidden()) return false;
    return true;
}

void cRecordForm::PaintDisplayBoxes() {
    for (QLineEdit* box :
         {txtLastModified, txtDuplicates, txtNumDuplicates, txtFrequencyPlanMasterRecord, txtNGR, txtChannel})
        SetBase(box, ButtonFace());
    SetBase(txtImportSource, ButtonFace());
}

void cRecordForm::TakeLoadedSnapshot() {
    m_Loaded.clear();
    m_Loaded.reserve(m_Rows.size());
    for (const ControlRow& row : m_Rows)
        m_Loaded.push_back(Values(row));
    m_LoadedPatterns = {PatternText(plotHRPH), PatternText(plotHRPV)};
    PlanReferenceEntry.reset();
}

QString cRecordForm::PatternText(const AntennaPlot* plot) {
    return cAntennaPattern::EditText(plot->Pattern().Elements(), plot->LossDecimalPlaces());
}

QString cRecordForm::CoordinationCode(int box) const {
    const QString text = txtCoordination[std::size_t(box)]->text();
    // A box that still shows what the load or the last write left holds that code.
    for (std::size_t i = 0; i < m_Rows.size() && i < m_Loaded.size(); ++i)
        if (m_Rows[i].Control == txtCoordination[std::size_t(box)])
            if (!m_Loaded[i].isEmpty() && m_Loaded[i].first().Value == text)
                return m_CoordinationCodes[std::size_t(box)];
    return text.left(3).trimmed();
}

QSet<QString> cRecordForm::ChangedFields() const {
    QSet<QString> fields;
    // The plan reference box only shows; an entered reference is written
    // even when the box shows the same.
    if (PlanReferenceEntry) fields.insert(QStringLiteral("FrequencyPlanMasterRecord"));
    for (std::size_t i = 0; i < m_Rows.size(); ++i) {
        const ControlRow& row = m_Rows[i];
        if (!row.Write || row.Field.isEmpty() || fields.contains(row.Field) ||
            row.Control == txtFrequencyPlanMasterRecord)
            continue;
        // A control the form does not show is not written: a value typed
        // and then hidden stays on screen, greyed.
        if (!IsShown(row.Control)) continue;
        bool differs = false;
        if (row.ControlKind == Kind::Plot)
            differs = PatternText(static_cast<const AntennaPlot*>(row.Control)) !=
                      m_LoadedPatterns[row.Control == plotHRPH ? 0 : 1];
        else if (row.Name == QLatin1String("txtCoordination"))
            differs = CoordinationCode(row.Index) != m_CoordinationCodes[std::size_t(row.Index)];
        else
            differs = i >= m_Loaded.size() || Values(row) != m_Loaded[i];
        if (differs) fields.insert(row.Field);
    }
    return fields;
}

bool cRecordForm::Changed() const {
    return !ChangedFields().isEmpty();
}

// --- the write ---

void cRecordForm::WriteCoordinatedCountries(cBCStation& station) const {
    struct State {
        QString Code;
        bool Pending;
        bool Rejected;
    };
    QList<State> before;
    for (const cCoordinatedCountry& country : station.CoordinatedCountries())
        before.append(
            {country.Country().trimmed(), country.CoordinationPending(), country.CoordinationRejected()});
    const auto stateOf = [&before](const QString& code) -> const State* {
        for (const State& s : before)
            if (s.Code.compare(code, Qt::CaseInsensitive) == 0) return &s;
        return nullptr;
    };
    cCoordinatedCountries& countries = station.CoordinatedCountries();
    countries.Clear();
    QStringList added;
    const auto add = [&](const QString& code, const State* state) {
        if (code.isEmpty() || added.contains(code, Qt::CaseInsensitive)) return;
        auto country = std::make_shared<cCoordinatedCountry>();
        country->setCountry(code);
        if (state) {
            country->setCoordinationPending(state->Pending);
            country->setCoordinationRejected(state->Rejected);
        }
        countries.Add(std::move(country), code);
        added << code;
    };
    for (int j = 0; j < 20; ++j) {
        const QString code = CoordinationCode(j);
        add(code, stateOf(code));
    }
    // Countries the boxes cannot show (beyond the 20th, or missing from the
    // country table) stay.
    for (const State& s : before) {
        bool shown = false;
        for (const QString& code : m_CoordinationCodes)
            if (!code.isEmpty() && code.compare(s.Code, Qt::CaseInsensitive) == 0) shown = true;
        if (!shown) add(s.Code, &s);
    }
}

void cRecordForm::Stamp(cBCStation& station) {
    station.setLastModifiedDate(QDateTime::currentDateTime());
    station.setLastModifiedBy(g_CurrentUser);
    for (const ControlRow& row : m_Rows)
        if (row.Control == txtLastModified) row.Load(station);
}

void cRecordForm::WriteChanged(cBCStation& station, QSet<QString> changed, bool keepGoing) const {
    const auto heightField = [](int i) { return QStringLiteral("EffHgt(%1)").arg(i); };
    bool heights = false;
    for (int i = 0; i < 36; ++i)
        heights = heights || changed.contains(heightField(i));
    // A box of an unset height shows the record's maximum: when any height
    // box is edited, such a box keeps what it showed once the maximum
    // follows the edit. The unchanged ones take the exact maximum, not its
    // rounded text.
    if (heights && m_Record) {
        const double maximum = station.EffHgtMax();
        const bool fromMaximum = m_Record->EffHgtMax() > UnsetValue;
        for (int i = 0; i < 36; ++i)
            if (fromMaximum && !(m_Record->EffHgt(i) > UnsetValue) && !changed.contains(heightField(i)))
                station.setEffHgt(i, maximum);
    }
    // A plane the load filled from the total goes with an edited plane, so
    // that the record keeps both.
    const QString planeFields[2] = {QStringLiteral("ERPH"), QStringLiteral("ERPV")};
    if (changed.contains(planeFields[0]) || changed.contains(planeFields[1]))
        for (int p = 0; p < 2; ++p)
            if (m_Planes[std::size_t(p)].Filled && IsShown(p == 0 ? txtERPH : txtERPV))
                changed.insert(planeFields[p]);
    WriteFields(station, &changed, keepGoing);
}

std::unique_ptr<cBCStation> cRecordForm::ScratchRecord() const {
    if (!m_Record) return nullptr;
    std::unique_ptr<cBCStation> scratch = m_Record->Clone();
    WriteChanged(*scratch, ChangedFields(), true);
    return scratch;
}

bool cRecordForm::FormToStation(cBCStation& station) {
    if (!m_LoadComplete || Blank) return false;
    // The fields with a changed control, each written once in table order.
    const QSet<QString> changed = ChangedFields();
    if (changed.isEmpty()) return false;
    // A record whose fields all end as they were is not written: no stamp
    // without a changed field.
    {
        std::unique_ptr<cBCStation> before = station.Clone();
        std::unique_ptr<cBCStation> after = station.Clone();
        WriteChanged(*after, changed, false);
        if (after->StationToString(false) == before->StationToString(false)) return false;
    }
    std::array<QString, 20> codes;
    for (int j = 0; j < 20; ++j)
        codes[std::size_t(j)] = CoordinationCode(j);

    WriteChanged(station, changed, false);
    Stamp(station);

    // The record now holds what the written boxes show.
    m_Record = station.Clone();
    const QString planeFields[2] = {QStringLiteral("ERPH"), QStringLiteral("ERPV")};
    const bool planes = changed.contains(planeFields[0]) || changed.contains(planeFields[1]);
    for (int p = 0; p < 2; ++p)
        if (changed.contains(planeFields[p]) || (planes && m_Planes[std::size_t(p)].Filled))
            m_Planes[std::size_t(p)] = PlaneState{std::nullopt, false, m_Planes[std::size_t(p)].Seen};
    if (changed.contains(QStringLiteral("CoordinatedCountries"))) m_CoordinationCodes = codes;
    return true;
}

void cRecordForm::WriteFields(cBCStation& station, const QSet<QString>* only, bool keepGoing) const {
    QSet<QString> written;
    for (const ControlRow& row : m_Rows) {
        if (!row.Write || row.Field.isEmpty() || written.contains(row.Field)) continue;
        if (only && !only->contains(row.Field)) continue;
        written.insert(row.Field);
        if (!keepGoing) {
            row.Write(station);
            continue;
        }
        try {
            row.Write(station);
        } catch (...) {
        }
    }
}

// --- checks ---

bool cRecordForm::RangeOf(const QLineEdit* box, double& minimum, double& maximum, QString& format) const {
    struct Range {
        const QLineEdit* box;
        double min, max;
        const char* format;
    };
    const Range ranges[] = {
        {txtLatDeg, 0, 89, "00"},     {txtLatMin, 0, 59, "00"},       {txtLatSec, 0, 59, "00"},
        {txtLonDeg, 0, 179, "000"},   {txtLonMin, 0, 59, "00"},       {txtLonSec, 0, 59, "00"},
        {txtBandwidth, 1, 99999, ""}, {txtAntennaHeight, 1, 999, ""}, {txtFrequency, 0.1, 99999, "0.000"}};
    for (const Range& r : ranges)
        if (r.box == box) {
            minimum = r.min;
            maximum = r.max;
            format = QString::fromLatin1(r.format);
            return true;
        }
    if (box == txtERPH || box == txtERPV || box == txtTotalERP) {
        minimum = g_PowerUnitIndex > 0 ? -10 : -40;
        maximum = g_PowerUnitIndex > 0 ? 70 : 40;
        format = QStringLiteral("0.0");
        return true;
    }
    return false;
}

bool cRecordForm::CheckBox(QLineEdit* box, bool rewrite) {
    double minimum = 0, maximum = 0;
    QString format;
    if (!RangeOf(box, minimum, maximum, format)) return false;
    return CheckRange(box, minimum, maximum, format, rewrite);
}

bool cRecordForm::CheckRange(QLineEdit* box, double minimum, double maximum, const QString& format,
                             bool rewrite) {
    if (Blank) {
        PaintNormal(box);
        return true;
    }
    const QString tooltip = RangeTooltip(minimum, maximum);
    if (box->text().isEmpty()) {
        PaintError(box, tooltip);
        return false;
    }
    const mFormNumbers::Reading r = mFormNumbers::Read(box->text());
    // Degrees and minutes are whole numbers; a fraction there, or text after
    // the number, is kept as typed and fails.
    const bool wholeOnly = box == txtLatDeg || box == txtLatMin || box == txtLonDeg || box == txtLonMin;
    if ((r.HasNumber && r.Trailing) || (wholeOnly && !r.Whole)) {
        PaintError(box, tooltip);
        return false;
    }
    if (rewrite) {
        box->setText(mFormNumbers::Format(r.Value, format));
        box->setCursorPosition(int(box->text().size()));
    }
    if (!r.HasNumber || r.Value < minimum || r.Value > maximum) {
        PaintError(box, tooltip);
        return false;
    }
    PaintNormal(box);
    return true;
}

bool cRecordForm::ValidateERP() {
    double minimum = 0, maximum = 0;
    QString format;
    RangeOf(txtTotalERP, minimum, maximum, format);
    bool result = false;
    switch (cBCStation::StringToPolarisation(txtPolarisation->text())) {
    case bcpHorizontal:
        result = CheckRange(txtERPH, minimum, maximum, format);
        break;
    case bcpVertical:
        result = CheckRange(txtERPV, minimum, maximum, format);
        break;
    default: {
        const bool h = CheckRange(txtERPH, minimum, maximum, format);
        const bool v = CheckRange(txtERPV, minimum, maximum, format);
        result = h && v;
        break;
    }
    }
    const bool total = CheckRange(txtTotalERP, minimum, maximum, format);
    return result && total;
}

bool cRecordForm::ValidateForm() {
    bool result = ValidateERP();
    for (QLineEdit* box : {txtLatDeg, txtLatMin, txtLatSec, txtLonDeg, txtLonMin, txtLonSec, txtBandwidth,
                           txtAntennaHeight, txtFrequency}) {
        double minimum = 0, maximum = 0;
        QString format;
        RangeOf(box, minimum, maximum, format);
        if (!CheckRange(box, minimum, maximum, format)) result = false;
    }
    const bool site = !txtSiteName->text().isEmpty();
    const bool polarisation = !txtPolarisation->text().isEmpty();
    SetBase(txtSiteName, site ? QColor(Qt::white) : kRed);
    SetBase(txtPolarisation, polarisation ? QColor(Qt::white) : kRed);
    for (const ControlRow& row : m_Rows)
        if (!row.Field.isEmpty() && (row.ControlKind == Kind::Text || row.ControlKind == Kind::Memo) &&
            row.Control != txtSiteName && !JudgeTypedBox(row.Control))
            result = false;
    if (site && !JudgeTypedBox(txtSiteName)) result = false;
    return result && site && polarisation;
}

void cRecordForm::RangeBoxLostFocus(QLineEdit* box) {
    if (Blank) return;
    double minimum = 0, maximum = 0;
    QString format;
    if (!RangeOf(box, minimum, maximum, format)) {
        JudgeTypedBox(box);
        return;
    }
    CheckRange(box, minimum, maximum, format);
}

double cRecordForm::PlaneValue(int plane) const {
    const QLineEdit* box = plane == 0 ? txtERPH : txtERPV;
    const auto& loaded = m_Planes[std::size_t(plane)].Loaded;
    if (loaded && box->text() == loaded->first) return loaded->second;
    return mFormNumbers::Value(box->text());
}

void cRecordForm::PlaneLostFocus(bool horizontal) {
    if (Blank) return;
    QLineEdit* plane = horizontal ? txtERPH : txtERPV;
    QLineEdit* other = horizontal ? txtERPV : txtERPH;
    double minimum = 0, maximum = 0;
    QString format;
    RangeOf(plane, minimum, maximum, format);
    if (!CheckRange(plane, minimum, maximum, format)) return;
    // Passing through a plane without changing it leaves the total alone.
    PlaneState& state = m_Planes[horizontal ? 0 : 1];
    if (plane->text() == state.Seen) return;
    state.Seen = plane->text();
    if (!other->text().isEmpty())
        txtTotalERP->setText(PowerSumText(PlaneValue(0), PlaneValue(1)));
    else
        txtTotalERP->setText(plane->text());
    m_TotalSeen = txtTotalERP->text();
    PaintNormal(txtTotalERP);
}

void cRecordForm::TotalFromPlanes() {
    const bool h = !txtERPH->text().isEmpty();
    const bool v = !txtERPV->text().isEmpty();
    if (!h && !v) return;
    txtTotalERP->setText(h && v ? PowerSumText(PlaneValue(0), PlaneValue(1))
                         : h    ? txtERPH->text()
                                : txtERPV->text());
    m_TotalSeen = txtTotalERP->text();
    PaintNormal(txtTotalERP);
}

void cRecordForm::TotalLostFocus() {
    if (Blank) return;
    double minimum = 0, maximum = 0;
    QString format;
    RangeOf(txtTotalERP, minimum, maximum, format);
    if (!CheckRange(txtTotalERP, minimum, maximum, format)) return;
    // Passing through the total without changing it leaves the planes alone.
    const bool changed = txtTotalERP->text() != m_TotalSeen;
    m_TotalSeen = txtTotalERP->text();
    if (txtERPH->text().isEmpty() || txtERPV->text().isEmpty()) {
        if (!changed) return;
        for (int p : {1, 0}) {
            QLineEdit* plane = p == 0 ? txtERPH : txtERPV;
            if (plane->text().isEmpty()) continue;
            plane->setText(txtTotalERP->text());
            m_Planes[std::size_t(p)].Seen = plane->text();
            break;
        }
        return;
    }
    PaintNormal(txtTotalERP);
    const QString sum = PowerSumText(PlaneValue(0), PlaneValue(1));
    if (sum != txtTotalERP->text())
        PaintError(txtTotalERP, QStringLiteral("Total power should be the sum of powers in both planes"));
}

void cRecordForm::SiteNameLostFocus() {
    SetBase(txtSiteName, BatchMode || !txtSiteName->text().isEmpty() ? QColor(Qt::white) : kRed);
    if (!txtSiteName->text().isEmpty()) JudgeTypedBox(txtSiteName);
}

void cRecordForm::PowerTextChanged(QLineEdit* box) {
    const QString filtered = mFormNumbers::FilterNumberChars(box->text());
    if (filtered != box->text()) box->setText(filtered);
}

// --- behaviours ---

void cRecordForm::FrequencyChanged() {
    txtChannel->setText(cBCStation::Frequency2Channel(mFormNumbers::Value(txtFrequency->text()),
                                                      mFormNumbers::Value(txtBandwidth->text())));
    UpdateServiceFrames();
}

void cRecordForm::UpdateServiceFrames() {
    const mLinkedFields::ServiceFrameChoice choice =
        mLinkedFields::ServiceFrameFor(mFormNumbers::Value(txtFrequency->text()));
    for (std::size_t i = 0; i < fraService.size(); ++i)
        fraService[i]->setVisible(int(choice.frame) == int(i));
    if (choice.legbacBoxesEnabled)
        for (QLineEdit* box : {txtApertures, txtVRPMax, txtA1Suppression}) {
            box->setEnabled(*choice.legbacBoxesEnabled);
            SetBase(box, *choice.legbacBoxesEnabled ? QColor(Qt::white) : ButtonFace());
        }
    // The batch form writes the custom flags to records of any band.
    const bool flags = BatchMode || mLinkedFields::InFmBand(mFormNumbers::Value(txtFrequency->text()));
    fraCustomFlags->setEnabled(flags);
    fraCustomFlags->setToolTip(flags ? QString() : QString::fromLatin1(kNotWrittenOutsideFm));
    if (choice.legbacBoxesEnabled)
        for (QLineEdit* box : {txtApertures, txtVRPMax, txtA1Suppression})
            if (!*choice.legbacBoxesEnabled) box->setToolTip(QString::fromLatin1(kNotWrittenOutsideFm));
    FollowDerivedBoxes();
}

std::size_t cRecordForm::RowIndex(const QWidget* control) const {
    for (std::size_t i = 0; i < m_Rows.size(); ++i)
        if (m_Rows[i].Control == control) return i;
    return m_Rows.size();
}

void cRecordForm::FollowDerivedBoxes() {
    if (Blank || BatchMode || !m_LoadComplete || !m_Record || m_Loaded.size() != m_Rows.size()) return;
    // The boxes the record derives (the aeronautical values, the custom
    // flags, the heights shown from the maximum) show what the load gives
    // for the record as OK would write it. A box the user changed keeps what
    // was typed; a followed box counts as unchanged.
    const std::unique_ptr<cBCStation> scratch = ScratchRecord();
    QList<QWidget*> derived{txtApertures, txtVRPMax, txtA1Suppression, chkClearedBroadcaster,
                            chkClearedAeronautical};
    for (QLineEdit* box : txtEffHgt)
        derived << box;
    for (QWidget* control : derived) {
        const std::size_t i = RowIndex(control);
        if (i >= m_Rows.size() || !m_Rows[i].Load || Values(m_Rows[i]) != m_Loaded[i]) continue;
        {
            const QSignalBlocker block(control);
            m_Rows[i].Load(*scratch);
        }
        m_Loaded[i] = Values(m_Rows[i]);
    }
}

cRecordForm::PlanesBefore cRecordForm::PlanesBeforePolarisation() const {
    PlanesBefore before{txtERPH->text(), txtERPV->text(), false};
    if (BatchMode || !m_Record || m_Loaded.size() != m_Rows.size()) return before;
    // The record holds no plane power and the boxes still show what the load
    // filled from its total.
    if (m_Record->ERPH() > UnsetValue || m_Record->ERPV() > UnsetValue) return before;
    bool filled = false;
    for (int p = 0; p < 2; ++p) {
        QLineEdit* box = p == 0 ? txtERPH : txtERPV;
        const std::size_t i = RowIndex(box);
        if (i >= m_Rows.size() || Values(m_Rows[i]) != m_Loaded[i]) return before;
        filled = filled || m_Planes[std::size_t(p)].Filled;
    }
    before.FromTotal = filled || (txtERPH->text().isEmpty() && txtERPV->text().isEmpty());
    return before;
}

void cRecordForm::PolarisationChosen(const PlanesBefore& before) {
    if (BatchMode) return;
    if (before.FromTotal && !txtTotalERP->text().isEmpty()) {
        // The record keeps its total alone: the planes show what the load
        // fills from it for the new polarisation, and count as unchanged.
        const std::size_t total = RowIndex(txtTotalERP);
        const bool totalAsLoaded = total < m_Rows.size() && Values(m_Rows[total]) == m_Loaded[total];
        const double dBkW = totalAsLoaded ? m_Record->Clone()->TotalERP()
                                          : mFormNumbers::Value(txtTotalERP->text()) - PowerOffset();
        std::unique_ptr<cBCStation> scratch = m_Record->Clone();
        scratch->setPolarisation(cBCStation::StringToPolarisation(txtPolarisation->text()));
        for (int p = 0; p < 2; ++p) {
            QLineEdit* box = p == 0 ? txtERPH : txtERPV;
            const QSignalBlocker block(box);
            box->setText(QString());
            m_Planes[std::size_t(p)] = PlaneState();
        }
        ErpFillRule(*scratch, dBkW);
        for (int p = 0; p < 2; ++p) {
            QLineEdit* box = p == 0 ? txtERPH : txtERPV;
            const std::size_t i = RowIndex(box);
            if (i < m_Rows.size()) m_Loaded[i] = Values(m_Rows[i]);
            m_Planes[std::size_t(p)].Seen = box->text();
        }
        ValidateERP();
        return;
    }
    // A plane the polarisation dropped leaves the total to the other.
    if (txtERPH->text() != before.H || txtERPV->text() != before.V) TotalFromPlanes();
}

bool cRecordForm::JudgeTypedBox(QWidget* control) {
    if (Blank || BatchMode || m_Loaded.size() != m_Rows.size()) return true;
    const std::size_t i = RowIndex(control);
    if (i >= m_Rows.size() || !IsShown(control) || Values(m_Rows[i]) == m_Loaded[i]) return true;
    const auto paint = [control](const QString& problem) {
        if (problem.isEmpty()) {
            SetBase(control, Qt::white);
            SetTextColour(control, QApplication::palette().color(QPalette::Text));
            control->setToolTip(QString());
            return true;
        }
        SetBase(control, kRed);
        SetTextColour(control, Qt::white);
        control->setToolTip(problem);
        return false;
    };
    const bool height = std::find(txtEffHgt.begin(), txtEffHgt.end(), control) != txtEffHgt.end();
    const bool aero = control == txtApertures || control == txtVRPMax || control == txtA1Suppression;
    if (height || aero || control == txtSiteAltitude) {
        const QString text = static_cast<QLineEdit*>(control)->text();
        // An emptied box writes the field's unset value; the aeronautical
        // values have none in the FM band (the record derives them).
        if (text.trimmed().isEmpty())
            return paint(aero
                             ? QStringLiteral("Enter a number: the record derives a value of its own when it "
                                              "has none, so an empty box cannot be kept")
                             : QString());
        const mFormNumbers::Reading r = mFormNumbers::Read(text);
        if (!r.HasNumber || r.Trailing) return paint(QStringLiteral("Enter a finite number"));
        if (height && (r.Value < -450 || r.Value > 10000))
            return paint(QStringLiteral("An effective height is between -450 and 10000 m"));
        if (aero && !(r.Value > 0)) return paint(QStringLiteral("Enter a number above 0"));
        return paint(QString());
    }
    // A text the station file keeps: Windows-1252 characters only.
    QString text;
    if (auto* box = qobject_cast<QLineEdit*>(control))
        text = box->text();
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        text = memo->toPlainText();
    else
        return true;
    QStringList refused;
    for (const char32_t c : text.toUcs4())
        if (mConvert::Windows1252Code(c) < 0) {
            const QString shown = QString::fromUcs4(&c, 1);
            if (!refused.contains(shown)) refused << shown;
        }
    if (refused.isEmpty()) {
        // Only this check's own red goes.
        if (control->toolTip().startsWith(QLatin1String("The station file cannot hold"))) {
            control->setToolTip(QString());
            SetBase(control, Qt::white);
        }
        return true;
    }
    SetBase(control, kRed);
    control->setToolTip(QStringLiteral("The station file cannot hold ") + refused.join(QStringLiteral(" ")) +
                        QStringLiteral(": use other characters"));
    return false;
}

QString cRecordForm::CoordinationRefusal(int box, const QString& code) const {
    const QString wanted = code.left(3).trimmed();
    if (wanted.isEmpty()) return QString();
    for (int j = 0; j < 20; ++j)
        if (j != box && CoordinationCode(j).compare(wanted, Qt::CaseInsensitive) == 0)
            return wanted + QStringLiteral(" is listed already");
    return QString();
}

void cRecordForm::PolarisationBehaviour() {
    SetBase(cmbPolarisation, Qt::white);
    const mLinkedFields::PowerBoxes boxes =
        mLinkedFields::PowerBoxesFor(cBCStation::StringToPolarisation(txtPolarisation->text()));
    for (const auto& [box, enabled, clear] : {std::tuple{txtERPH, boxes.erphEnabled, boxes.clearErph},
                                              std::tuple{txtERPV, boxes.erpvEnabled, boxes.clearErpv}}) {
        box->setEnabled(enabled);
        SetBase(box, enabled ? QColor(Qt::white) : ButtonFace());
        if (clear) box->setText(QString());
    }
    ValidateERP();
    plotHRPH->setLineColour(QColor(Qt::red));
    plotHRPV->setLineColour(QColor(Qt::blue));
    const mLinkedFields::PatternPlots plots = mLinkedFields::PatternPlotsFor(cmbPolarisation->currentIndex());
    plotHRPH->setEnabled(plots.hrphEnabled);
    plotHRPV->setEnabled(plots.hrpvEnabled);
    if (plots.resetHrpv) plotHRPV->ResetPlot();
    if (plots.resetHrph) plotHRPH->ResetPlot();
    for (AntennaPlot* plot : {plotHRPV, plotHRPH}) {
        if (!plot->Enabled()) continue;
        // The batch form's plots stay empty until a pattern is drawn: an
        // empty plot writes nothing there.
        if (plot->NumberElements() == 0 && !BatchMode)
            for (int i = 0; i < 36; ++i)
                plot->AddElement(i * 10, 0);
        plot->AutoScale();
        plot->PlotElements();
        plot->UpdateEditList();
    }
}

void cRecordForm::UpdateStatusOptions() {
    int type = -1;
    for (std::size_t i = 0; i < optType.size(); ++i)
        if (optType[i]->isChecked()) type = int(i);
    std::array<bool, mLinkedFields::StatusCount> enabledBefore{};
    for (std::size_t i = 0; i < optStatus.size(); ++i)
        enabledBefore[i] = optStatus[i]->isEnabled();
    const mLinkedFields::StatusOptions options = mLinkedFields::StatusOptionsFor(type, enabledBefore);
    for (std::size_t i = 0; i < optStatus.size(); ++i) {
        if (options.marked[i]) SetMark(optStatus[i], true);
        optStatus[i]->setEnabled(options.enabled[i]);
    }
}

void cRecordForm::TypeClicked(int index) {
    SetOptionSelected(optType.data(), 4, index);
    UpdateStatusOptions();
    SetMark(optType[index], true);
    // The batch form changes the type alone: each record keeps its status
    // and its operational flag.
    if (BatchMode) return;
    SetMark(optStatus[mLinkedFields::StatusAfterTypeClick], true);
    StatusClicked(mLinkedFields::StatusAfterTypeClick);
}

void cRecordForm::StatusClicked(int index) {
    SetOptionSelected(optStatus.data(), 10, index);
    SetMark(optStatus[index], true);
    chkOperational->setCheckState(mLinkedFields::OperationalForStatus(index) ? Qt::Checked : Qt::Unchecked);
}

void cRecordForm::UpdateDeleteColour() {
    const QColor colour = chkDelete->checkState() != Qt::Unchecked ? kRed : ButtonFace();
    const int swatch = ColourValue();
    if (m_Owner->palette().color(QPalette::Window) != colour) {
        QPalette p = m_Owner->palette();
        p.setColor(QPalette::Window, colour);
        m_Owner->setPalette(p);
    }
    m_Owner->setAutoFillBackground(true);
    for (QWidget* frame : m_Owner->findChildren<QWidget*>()) {
        const QString name = frame->objectName();
        if (frame == picColour ||
            !(name.startsWith(QLatin1String("fra")) || name.startsWith(QLatin1String("pic"))))
            continue;
        if (frame->palette().color(QPalette::Window) == colour) continue;
        QPalette fp = frame->palette();
        fp.setColor(QPalette::Window, colour);
        frame->setPalette(fp);
    }
    PaintDisplayBoxes();
    setColourValue(swatch);
}

void cRecordForm::TabSwitch(int tab) {
    if (tab < 1 || tab > 3) return;
    fraCoordCountries->setVisible(tab == 3);
    fraEffHgt->setVisible(tab == 2);
    plotHRPH->setVisible(tab == 1);
    plotHRPV->setVisible(tab == 1);
}

void cRecordForm::UpdateGridReference() {
    const auto read = [](QLineEdit* deg, QLineEdit* min, QLineEdit* sec, QLineEdit* hemi,
                         const QString& negative) {
        const double v = mFormNumbers::Value(deg->text()) + mFormNumbers::Value(min->text()) / 60 +
                         mFormNumbers::Value(sec->text()) / 3600;
        return hemi->text() == negative ? -v : v;
    };
    try {
        txtNGR->setText(mEditorGrid::PositionToReference(
            read(txtLatDeg, txtLatMin, txtLatSec, txtLatNS, QStringLiteral("S")),
            read(txtLonDeg, txtLonMin, txtLonSec, txtLonEW, QStringLiteral("W"))));
    } catch (...) {
        // A reference that cannot be computed leaves the box as it was.
    }
}

void cRecordForm::GridReferenceToPosition() {
    const auto position = mEditorGrid::ReferenceToPosition(txtNGR->text());
    if (!position) return;
    const mEditorGrid::DmsTexts lat = mEditorGrid::ToDmsTexts(position->Latitude, 2);
    const mEditorGrid::DmsTexts lon = mEditorGrid::ToDmsTexts(position->Longitude, 3);
    txtLatDeg->setText(lat.Degrees);
    txtLatMin->setText(lat.Minutes);
    txtLatSec->setText(lat.Seconds);
    txtLatNS->setText(position->Latitude >= 0 ? QStringLiteral("N") : QStringLiteral("S"));
    txtLonDeg->setText(lon.Degrees);
    txtLonMin->setText(lon.Minutes);
    txtLonSec->setText(lon.Seconds);
    txtLonEW->setText(position->Longitude >= 0 ? QStringLiteral("E") : QStringLiteral("W"));
}

// --- edit marks and the field snapshot ---

namespace {

const QColor kYellow(255, 255, 0);

} // namespace

void cRecordForm::SetEdited(QWidget* control) {
    if (control) SetMark(control, true);
}

bool cRecordForm::IsEdited(const QWidget* control) {
    return control && control->property("Tag").toString() == QLatin1String("True");
}

QWidget* cRecordForm::ControlOf(QWidget* widget) const {
    for (QWidget* w = widget; w && w != m_Owner; w = w->parentWidget())
        for (const ControlRow& row : m_Rows)
            if (row.Control == w) return w;
    return nullptr;
}

QString cRecordForm::CopyFields(bool all) const {
    QList<mFieldSnapshot::Line> lines;
    for (const ControlRow& row : m_Rows) {
        if (!all && !IsEdited(row.Control)) continue;
        for (const ControlValue& v : Values(row))
            lines.append({v.Name, v.Index, v.Property, v.Value});
    }
    // A control comes after those whose handling sets it.
    mFieldSnapshot::SortByControlOrder(lines);
    return mFieldSnapshot::Write(lines);
}

const cRecordForm::ControlRow* cRecordForm::FindRow(const QString& name, int index) const {
    for (const ControlRow& row : m_Rows)
        if (row.Index == index && row.Name.compare(name, Qt::CaseInsensitive) == 0) return &row;
    return nullptr;
}

bool cRecordForm::PasteLine(const ControlRow& row, const QString& property, const QString& value) {
    const bool text = property == QLatin1String(mFieldSnapshot::TextProperty);
    const bool isValue = property == QLatin1String(mFieldSnapshot::ValueProperty);
    const bool colour = property == QLatin1String(mFieldSnapshot::BackColorProperty);
    switch (row.ControlKind) {
    case Kind::Text:
        if (!text) return false;
        static_cast<QLineEdit*>(row.Control)->setText(value);
        return true;
    case Kind::Memo: {
        if (!text) return false;
        QString plain = value;
        plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        static_cast<QPlainTextEdit*>(row.Control)->setPlainText(plain);
        return true;
    }
    case Kind::Combo: {
        if (!text) return false;
        auto* combo = static_cast<QComboBox*>(row.Control);
        const int item = combo->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (item >= 0)
            combo->setCurrentIndex(item);
        else if (combo->isEditable())
            combo->setEditText(value);
        else
            return false; // a list-only box keeps its selection
        return true;
    }
    case Kind::Check: {
        if (!isValue || !mConvert::IsNumeric(value)) return false;
        SetTriState(static_cast<QCheckBox*>(row.Control), int(mConvert::LeadingNumber(value)));
        return true;
    }
    case Kind::Option: {
        if (!isValue) return false;
        const bool on = value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        if (!on && value.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0) return false;
        auto* option = static_cast<QRadioButton*>(row.Control);
        // Selecting an option is its click.
        if (on && row.Name == QLatin1String("optType"))
            TypeClicked(row.Index);
        else if (on && row.Name == QLatin1String("optStatus"))
            StatusClicked(row.Index);
        else
            option->setChecked(on);
        return true;
    }
    case Kind::Date: {
        if (!isValue) return false;
        auto* picker = static_cast<ctlDatePicker*>(row.Control);
        if (value.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0) {
            picker->setValue(std::nullopt);
            return true;
        }
        const QDate date = mConvert::ParseDateText(value);
        if (!date.isValid()) return false;
        picker->setValue(date);
        return true;
    }
    case Kind::Colour:
        if (!colour || !mConvert::IsNumeric(value)) return false;
        setColourValue(int(mConvert::LeadingNumber(value)));
        return true;
    case Kind::Plot:
        // A pattern goes in through its text alone; the read-out is no input.
        if (!text) return false;
        static_cast<AntennaPlot*>(row.Control)->setText(value);
        return true;
    }
    return false;
}

void cRecordForm::PasteFields(const QString& text) {
    const PlanesBefore planes = PlanesBeforePolarisation();
    const QString polarisation = txtPolarisation->text();
    bool powers = false;
    for (const mFieldSnapshot::Line& line : mFieldSnapshot::Read(text)) {
        const ControlRow* row = FindRow(line.name, line.index);
        if (!row || !PasteLine(*row, line.property, line.value)) continue;
        SetMark(row->Control, true);
        powers = powers || row->Control == txtERPH || row->Control == txtERPV || row->Control == txtTotalERP;
    }
    // A pasted polarisation follows the rules of a picked one, unless the
    // paste brought its own powers.
    if (txtPolarisation->text() == polarisation) return;
    for (const ControlRow& row : m_Rows)
        if (row.Control == cmbPolarisation && row.Load) {
            const QSignalBlocker block(cmbPolarisation);
            row.Load(*m_Record);
        }
    PolarisationBehaviour();
    if (!powers) PolarisationChosen(planes);
}

void cRecordForm::HighlightChangedFields(const QString& text) {
    if (text.isEmpty()) return;
    for (const mFieldSnapshot::ControlId& id : mFieldSnapshot::ControlsToPaint(text, CopyFields(true))) {
        QWidget* target = nullptr;
        if (const ControlRow* row = FindRow(id.name, id.index)) target = row->Control;
        if (!target)
            for (QFrame* marker : {picPicColour, picDtEntry, picDtInUse})
                if (marker->objectName().compare(id.name, Qt::CaseInsensitive) == 0) target = marker;
        if (!target) continue;
        if (auto* plot = qobject_cast<AntennaPlot*>(target)) {
            plot->setBackColor(kYellow);
            continue;
        }
        SetBase(target, kYellow);
        if (qobject_cast<QCheckBox*>(target) || qobject_cast<QRadioButton*>(target))
            target->setAutoFillBackground(true);
    }
}

// --- patterns ---

QList<int> cRecordForm::PatternGaps(const AntennaPlot* plot) {
    QList<int> gaps;
    if (plot->NumberElements() < 2) return gaps;
    for (int azimuth = 0; azimuth < 360; azimuth += 10)
        if (!(plot->GetLoss(azimuth) > UnsetValue)) gaps << azimuth;
    return gaps;
}

QString cRecordForm::PatternGapsProblem(const AntennaPlot* plot, const QString& plane) {
    const QList<int> gaps = PatternGaps(plot);
    if (gaps.isEmpty()) return QString();
    // Runs of 10-degree steps as "first°-last°".
    QStringList runs;
    for (int i = 0; i < gaps.size();) {
        int j = i;
        while (j + 1 < gaps.size() && gaps[j + 1] == gaps[j] + 10)
            ++j;
        runs << (j > i ? QStringLiteral("%1°-%2°").arg(gaps[i]).arg(gaps[j])
                       : QStringLiteral("%1°").arg(gaps[i]));
        i = j + 1;
    }
    return plane + QStringLiteral(" pattern: no loss at ") + runs.join(QStringLiteral(", ")) +
           QStringLiteral(". A pattern is kept only with a loss at every 10° from 0° to 350°.");
}

QStringList cRecordForm::PatternProblems() const {
    QStringList problems;
    const QSet<QString> changed = ChangedFields();
    for (const auto& [plot, field, plane] :
         {std::tuple{plotHRPH, QStringLiteral("HRPH"), QStringLiteral("H")},
          std::tuple{plotHRPV, QStringLiteral("HRPV"), QStringLiteral("V")}}) {
        if (!changed.contains(field)) continue;
        if (plot->NumberElements() == 1) {
            problems << plane +
                            QStringLiteral(" pattern: a single point is no pattern. Enter a loss at every "
                                           "10° from 0° to 350°, or empty the list to remove the pattern.");
            continue;
        }
        const QString problem = PatternGapsProblem(plot, plane);
        if (!problem.isEmpty()) problems << problem;
    }
    return problems;
}
