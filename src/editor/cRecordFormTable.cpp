/*
 * Ties each control of the form to a station field through a pair of functions, one showing the
 * record in the control and one storing the control's value in a record. BuildRows fills m_Rows
 * through AddRow, and Snapshot later walks the same rows through Values to read the controls back
 * as texts, so it yields nothing before the table is built. The functions run after the build and
 * read the widgets and the form's drafts (powers, heights, patterns) as they are at that moment.
 * Row order is part of the behaviour: some loads and writes use what an earlier row has left in a
 * control or in the record.
 */
#include "editor/cRecordForm.h"

#include "controls/antenna_plot/AntennaPlot.h"
#include "controls/antenna_plot/cAntennaPattern.h"
#include "editor/ctlDatePicker.h"
#include "editor/mBatchUpdate.h"
#include "editor/mEditorGrid.h"
#include "editor/mFieldSnapshot.h"
#include "editor/mFormNumbers.h"
#include "editor/mFormPaint.h"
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

using namespace mFormPaint;

// The control table of the record form: each control, the field it shows,
// how the load formats it and how the write converts it back.

// --- the control table ---

void cRecordForm::AddRow(const QString& name, int index, Kind kind, QWidget* control, const QString& field,
                         std::function<void(const cBCStation&)> load,
                         std::function<void(cBCStation&)> write) {
    // A null load or write is kept as an empty function, which marks a row that does not fill its
    // control or does not store it. The row's Text member is not set here; callers that need it
    // assign it through m_Rows.back() right after the call.
    m_Rows.push_back(ControlRow{name, index, kind, control, field, std::move(load), std::move(write)});
}

// Needs the widgets to exist, since the lambdas capture their pointers or this, and some rows take
// their name from objectName(). It appends without clearing, so a second call would double every
// row. A row with an empty field name has no write, and a row with a field name has one; keep the
// two in step when adding a control.
void cRecordForm::BuildRows() {
    using S = const cBCStation&;
    using W = cBCStation&;
    // Builds a row for a plain text field from a getter and a setter of the station. The text is
    // stored as typed, so an emptied box stores an empty string, unlike the number rows below,
    // which skip the write.
    const auto refTextRow = [this](QLineEdit* box, const QString& field, QString (cBCStation::*get)() const,
                                   void (cBCStation::*set)(const QString&)) {
        // The "Index" property tells apart boxes that share a name; a box without it gets -1, the
        // same value the single controls below pass by hand.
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
        // The load above holds its own copy of shown, so moving the original away does not affect
        // it. back() is the row just added, so nothing may be appended in between. Text gives the
        // string the load would show for a record without touching the box.
        m_Rows.back().Text = std::move(shown);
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
    // Neither loaded nor written through the table, but being a row it still appears in Snapshot
    // with its current text. The same holds for the other rows with two null functions.
    AddRow(QStringLiteral("cmbAdminCountry"), -1, Kind::Combo, cmbAdminCountry, QString(), nullptr, nullptr);
    refTextRow(txtSiteName, QStringLiteral("SiteName"), &cBCStation::SiteName, &cBCStation::setSiteName);
    refTextRow(txtStationName, QStringLiteral("StationName"), &cBCStation::StationName,
               &cBCStation::setStationName);
    AddRow(
        QStringLiteral("txtPolarisation"), -1, Kind::Text, txtPolarisation, QStringLiteral("Polarisation"),
        [this](S s) { txtPolarisation->setText(s.PolarisationToString()); },
        [this](W s) {
            // A plane power the record's own polarisation left out (the form
            // showed none) is none of its power, whatever the new one keeps.
            mBatchUpdate::DropExcludedPowers(s);
            // The call before this line sees the record with its old polarisation, the call after
            // it with the new one, so the setter has to stay between them.
            s.setPolarisation(cBCStation::StringToPolarisation(txtPolarisation->text()));
            // The plane the polarisation excludes goes with its pattern.
            mBatchUpdate::DropExcludedPlane(s);
        });
    // The load ignores the record and reads txtPolarisation, so the row of that box must be loaded
    // first; otherwise the list would follow the previous record's text.
    AddRow(
        QStringLiteral("cmbPolarisation"), -1, Kind::Combo, cmbPolarisation, QString(),
        [this](S) {
            // The last item whose text matches (an empty text ends on the last, empty item).
            int found = -1;
            for (int i = 0; i < cmbPolarisation->count(); ++i)
                if (cmbPolarisation->itemText(i).trimmed() == txtPolarisation->text().trimmed()) found = i;
            // Without a match, found is still -1, which leaves the combo box with no current item.
            cmbPolarisation->setCurrentIndex(found);
        },
        nullptr);
    AddRow(
        QStringLiteral("chkOperational"), -1, Kind::Check, chkOperational, QStringLiteral("Operational"),
        [this](S s) {
            // Only 0 and 1 map to a definite state. A stored -1, for instance, becomes 2 and shows
            // as the partial state.
            SetTriState(chkOperational, s.Operational() == 0 ? 0 : s.Operational() == 1 ? 1 : 2);
        },
        [this](W s) {
            // The partial state writes what the record or the paste holds
            // beside 0 and 1, else -1.
            const int state = cRecordForm::TriState(chkOperational);
            // With the box partial and no value in m_PartialOperational, a record holding 5 keeps
            // 5, while a record holding 1 gets -1, because 1 would contradict the box. A value in
            // m_PartialOperational wins over both. An unchecked or checked box writes 0 or 1
            // directly.
            const int own = s.Operational() == 0 || s.Operational() == 1 ? -1 : s.Operational();
            s.setOperational(state == 2 ? m_PartialOperational.value_or(own) : state);
        });
    // A frequency of zero or less shows as an empty box, and numberRow skips empty boxes, so an
    // unset frequency is not overwritten with a number merely because the form was written.
    numberRow(
        txtFrequency, QStringLiteral("Frequency"),
        [](S s) { return s.Frequency() > 0 ? mFormNumbers::Format(s.Frequency(), u"0.000") : QString(); },
        [](W s, double v) { s.setFrequency(v); });
    // Written after the frequency, a filled box replaces whatever bandwidth the frequency setter
    // put in, while an empty box lets it stand.
    numberRow(
        txtBandwidth, QStringLiteral("Bandwidth"),
        [](S s) { return s.Bandwidth() > 0 ? mFormNumbers::Format(s.Bandwidth(), u"0") : QString(); },
        [](W s, double v) { s.setBandwidth(v); });
    AddRow(QStringLiteral("txtChannel"), -1, Kind::Text, txtChannel, QString(), nullptr, nullptr);

    // The position: four boxes a coordinate, written together.
    const auto readCoordinate = [](QLineEdit* deg, QLineEdit* min, QLineEdit* sec, QLineEdit* hemi,
                                   const QString& negative) {
        // Degrees, minutes and seconds become decimal degrees: 51, 30 and 36 give 51 + 0.5 + 0.01
        // = 51.51. The boxes carry no sign themselves; a negative HemisphereSign turns the result
        // into -51.51.
        double v = mFormNumbers::Value(deg->text()) + mFormNumbers::Value(min->text()) / 60 +
                   mFormNumbers::Value(sec->text()) / 3600;
        return HemisphereSign(hemi->text(), QString(), negative) < 0 ? -v : v;
    };
    // A coordinate whose four boxes are empty is none (the checks take that
    // only for both coordinates at once).
    const auto writeLatitude = [this, readCoordinate](W s) {
        s.setLatitude(AllEmpty({txtLatDeg, txtLatMin, txtLatSec, txtLatNS})
                          ? double(UnsetValue)
                          : readCoordinate(txtLatDeg, txtLatMin, txtLatSec, txtLatNS, QStringLiteral("S")));
        // The Cartesian coordinates depend on latitude and longitude together, so both writers
        // refresh them. When both coordinates are written, the first refresh still uses the old
        // longitude and the one in writeLongitude settles the result.
        s.ComputeCartesianCoordinates(kEarthRadius);
    };
    const auto writeLongitude = [this, readCoordinate](W s) {
        s.setLongitude(AllEmpty({txtLonDeg, txtLonMin, txtLonSec, txtLonEW})
                           ? double(UnsetValue)
                           : readCoordinate(txtLonDeg, txtLonMin, txtLonSec, txtLonEW, QStringLiteral("W")));
        s.ComputeCartesianCoordinates(kEarthRadius);
    };
    // Characters of the position text: (first, count) per box; empty beyond +-90 / +-180.
    const auto latPart = [](int first, int count) {
        // The boxes cut fixed positions out of one text, two digits of degrees, the hemisphere
        // letter, then minutes and seconds: "51N3036" gives 51, N, 30 and 36. On an empty text
        // mid() returns an empty string, so all four boxes are emptied.
        return [first, count](S s) { return s.GetLatitudeString(false).mid(first, count); };
    };
    // Longitude has three digits of degrees, which moves each later part one place to the right:
    // "001W3036" gives 001, W, 30 and 36.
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
        // Each of the four boxes carries the same writer, which reads all four. Writing any one of
        // them therefore stores the complete latitude, and running it for several boxes repeats
        // the same result.
        AddRow(
            box->objectName(), -1, Kind::Text, box, QStringLiteral("Latitude"),
            [box, part](S s) { box->setText(part(s)); }, writeLatitude);
        // Each box gets its own part as Text although the four rows share one field name, so a
        // comparison by Text can still tell the degrees from the minutes.
        m_Rows.back().Text = part;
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
        m_Rows.back().Text = part;
    }
    AddRow(QStringLiteral("cmbLonEW"), -1, Kind::Combo, cmbLonEW, QString(), nullptr, nullptr);
    // The reference is derived from the loaded position and has no write, so the record's position
    // comes from the coordinate boxes and not from this row.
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
            // The offset turns the stored dBkW into the displayed unit: with an offset of 30, a
            // stored 10 shows as 40.0. The write passes the same offset to FromUnit, so both
            // directions must use the same PowerOffset().
            txtTotalERP->setText(total > UnsetValue ? mFormNumbers::Format(total + PowerOffset(), u"0.0")
                                                    : QString());
        },
        [this](W s) {
            // A record's form writes its draft; the batch form what its box shows.
            if (m_Record && !BatchMode) {
                // Only a total whose source is the user is stored. A total derived from the planes
                // is shown in the same box, and writing it would turn it into an entered one.
                if (const mPowerRules::Powers powers = CurrentPowers();
                    powers.Total.From == mDraftValue::Source::User)
                    s.setTotalERP(powers.Total.Value);
            } else if (!txtTotalERP->text().isEmpty()) {
                // An empty box leaves the stored total alone here, whereas an empty plane box
                // below stores UnsetValue.
                s.setTotalERP(mPowerRules::FromUnit(mFormNumbers::Value(txtTotalERP->text()), PowerOffset()));
            }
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
    // Builds the row of one plane's power. Outside the form of a single record, an empty box
    // clears the plane's power and a filled one is converted back from the displayed unit.
    const auto planeRow = [this](QLineEdit* box, const QString& field, double (cBCStation::*get)() const,
                                 void (cBCStation::*set)(double)) {
        AddRow(
            box->objectName(), -1, Kind::Text, box, field,
            [this, box, get](S s) {
                const double v = (s.*get)();
                box->setText(v != UnsetValue ? mFormNumbers::Format(v + PowerOffset(), u"0.0") : QString());
            },
            [this, box, field, set](W s) {
                // WrittenPower receives the record as it stands at this point, with the
                // polarisation and total already in it if their rows were written before. Moving
                // the plane rows up would change what it sees.
                if (m_Record && !BatchMode)
                    (s.*set)(WrittenPower(field, s));
                else
                    (s.*set)(box->text().isEmpty()
                                 ? UnsetValue
                                 : mPowerRules::FromUnit(mFormNumbers::Value(box->text()), PowerOffset()));
            });
    };
    planeRow(txtERPH, QStringLiteral("ERPH"), &cBCStation::ERPH, &cBCStation::setERPH);
    planeRow(txtERPV, QStringLiteral("ERPV"), &cBCStation::ERPV, &cBCStation::setERPV);

    // Patterns: the draft's, which the pattern rule fills; a changed plane
    // writes its losses at the 36 bearings (unset where it holds no pattern).
    AddRow(QStringLiteral("plotHRPH"), -1, Kind::Plot, plotHRPH, QStringLiteral("HRPH"), nullptr,
           [this](W s) {
               // The losses come from the draft in m_Patterns, not from the plot widget, and index
               // 0 is the horizontal plane, 1 the vertical. Written has to return at least 36
               // entries, as the loop indexes them without a check.
               const QList<double> losses = mPatternRules::Written(m_Patterns[0]);
               for (int i = 0; i < 36; ++i)
                   s.setHRPH(i, losses[i]);
           });
    AddRow(QStringLiteral("plotHRPV"), -1, Kind::Plot, plotHRPV, QStringLiteral("HRPV"), nullptr,
           [this](W s) {
               const QList<double> losses = mPatternRules::Written(m_Patterns[1]);
               for (int i = 0; i < 36; ++i)
                   s.setHRPV(i, losses[i]);
           });

    // Effective heights, each written on its own so that heights shown from
    // the maximum alone are not stored unless typed over.
    for (int i = 0; i < 36; ++i) {
        QLineEdit* box = txtEffHgt[i];
        // The rows share one control name and differ by index, while the field name carries the
        // index itself: box 7 belongs to "EffHgt(7)".
        AddRow(
            QStringLiteral("txtEffHgt"), i, Kind::Text, box, QStringLiteral("EffHgt(%1)").arg(i),
            [box, i](S s) {
                // A bearing without a height of its own falls back to the maximum, so a record
                // that holds only a maximum shows it in all 36 boxes. The number in a box is thus
                // no proof that the record stores it, which is why the write asks the draft for
                // its source.
                const double v = s.EffHgt(i);
                box->setText(v > UnsetValue ? mFormNumbers::Format(v, u"0")
                                            : KnownNumber(s.EffHgtMax(), u"0"));
            },
            [this, box, i](W s) {
                // A record's form writes its draft (the maximum apart); the
                // batch form what the box shows.
                if (m_Record && !BatchMode) {
                    const mDraftValue::Number own = CurrentHeights().Own[std::size_t(i)];
                    // A height that was not entered by the user is skipped, which leaves the
                    // record's value for this bearing as it is.
                    if (own.From == mDraftValue::Source::User) s.setEffHgt(i, own.Value);
                    return;
                }
                s.setEffHgt(i, box->text().isEmpty() ? UnsetValue : mFormNumbers::Value(box->text()));
                // The maximum is derived from the single heights, so it is refreshed after each
                // one. When several boxes are written, the last refresh takes them all into
                // account.
                s.ComputeEffHgtMax();
            });
    }
    // An emptied site altitude writes the unset altitude, which shows empty.
    AddRow(
        QStringLiteral("txtSiteAltitude"), -1, Kind::Text, txtSiteAltitude, QStringLiteral("SiteAltitude"),
        [this](S s) { txtSiteAltitude->setText(KnownNumber(s.SiteAltitude(), u"0")); },
        [this](W s) {
            // An empty box clears the altitude here, while numberRow would keep the stored value;
            // this is why the row is built with AddRow directly.
            s.setSiteAltitude(txtSiteAltitude->text().trimmed().isEmpty()
                                  ? UnsetValue
                                  : mFormNumbers::Value(txtSiteAltitude->text()));
        });
    // Rows added by AddRow alone have no Text, so it is set by hand with the same formatting as
    // the load. It must directly follow that AddRow, as back() means the last row.
    m_Rows.back().Text = [](S s) { return KnownNumber(s.SiteAltitude(), u"0"); };
    numberRow(
        txtAntennaHeight, QStringLiteral("AntennaHeight"),
        [](S s) { return KnownNumber(s.AntennaHeight(), u"0"); },
        [](W s, double v) { s.setAntennaHeight(v); });
    // These values are variants, so "no value" can be an invalid or null variant and has to be
    // told from a real 0, which shows as "0".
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
    // Dates are held as text in the record. An empty text is passed to the picker as no date and
    // is not parsed; writing stores the picker's own DateText.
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

    // The twenty boxes form one field: each row has the same write, which handles the country list
    // as a whole, so a change in any box is enough to store it. The null load means that the table
    // does not fill these boxes.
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
            // A date at or before ZeroDateTime counts as no date and is left out, even though it
            // is valid as a QDateTime.
            if (s.LastModifiedDate().isValid() && s.LastModifiedDate() > mConvert::ZeroDateTime())
                text += QLocale().toString(s.LastModifiedDate(), QLocale::ShortFormat);
            txtLastModified->setText(text);
        },
        nullptr);
    AddRow(
        QStringLiteral("picColour"), -1, Kind::Colour, picColour, QStringLiteral("Colour"),
        [this](S s) {
            // Without a colour of its own, the swatch shows the data source's
            // under its hatch.
            picColour->setProperty("SourceColour", s.HasOwnColour() ? -1 : s.Colour());
            // A record without its own colour gives the swatch UnsetValue, not the source's
            // colour. Writing then stores UnsetValue again, so the source's colour does not become
            // the record's own.
            setColourValue(s.HasOwnColour() ? s.Colour() : int(UnsetValue));
        },
        [this](W s) { s.setColour(ColourValue() < 0 ? int(UnsetValue) : ColourValue()); });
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
    // Returns the position of the checked button, which is also the value stored in the record, so
    // the order of the buttons in the arrays matters. With none checked it returns -1.
    const auto selectedOption = [](QRadioButton* const* options, int count) {
        for (int i = 0; i < count; ++i)
            if (options[i]->isChecked()) return i;
        return -1;
    };
    // Only the first row has a load, because SetOptionSelected sets the whole group at once. Every
    // row has the write, so a change of any button can trigger it, and each looks for the checked
    // button of the group rather than at its own. The explicit std::function is needed since a
    // lambda and nullptr have no common type for the conditional.
    for (int i = 0; i < 10; ++i)
        AddRow(QStringLiteral("optStatus"), i, Kind::Option, optStatus[i], QStringLiteral("AssignmentStatus"),
               i == 0 ? std::function<void(S)>(
                            [this](S s) { SetOptionSelected(optStatus.data(), 10, s.AssignmentStatus()); })
                      : nullptr,
               [this, selectedOption](W s) {
                   const int selected = selectedOption(optStatus.data(), 10);
                   // With no button checked the stored status stays, instead of being overwritten
                   // with -1.
                   if (selected >= 0) s.setAssignmentStatus(selected);
               });
    // Follows the same scheme as the status buttons: one load for the group, and a write in each
    // row.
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
            // The content code is the list position itself. In a list of five items the codes 0 to
            // 4 select an item, and any other code leaves the box without a selection. The order
            // of the list must therefore match the codes.
            cmbContent->setCurrentIndex(s.Content() >= 0 && s.Content() < cmbContent->count() ? s.Content()
                                                                                              : -1);
        },
        [this](W s) { s.setContent(cmbContent->currentIndex()); });
    // Builds the row of a list whose items are matched by code. The record holds the code, so
    // loading and writing go through the mPickLists helpers and not through the item's position or
    // full text.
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
               // Without an entered reference the record keeps both its plan reference and its
               // compatibility. With one, the two are set together, so that a compatibility
               // belonging to the earlier reference does not stay with the new one.
               if (!PlanReferenceEntry) return;
               s.setFrequencyPlanMasterRecord(*PlanReferenceEntry);
               s.setFrequencyPlanMasterCompatibility(
                   QString::fromLatin1(mLinkedFields::UserDefinedCompatibility));
           });
}

// Reads what a control shows now as property and value texts; a plot gives two entries, the other
// kinds one. The casts trust the row's Kind without a check, so a row registered with a Kind that
// does not fit its widget class leads to undefined behaviour.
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
        // The content goes by its code: its list names no content with an
        // empty item, as it does the code past the last name.
        if (row.Name == QLatin1String("cmbContent"))
            return one(QStringLiteral("Value"),
                       QString::number(static_cast<QComboBox*>(row.Control)->currentIndex()));
        return one(QStringLiteral("Text"), static_cast<QComboBox*>(row.Control)->currentText());
    case Kind::Check:
        // The number keeps the partial state apart from the other two, which a plain yes or no
        // would lose.
        return one(QStringLiteral("Value"),
                   QString::number(cRecordForm::TriState(static_cast<QCheckBox*>(row.Control))));
    case Kind::Option:
        // Each button reports only its own state, so moving the selection from one button to
        // another changes the values of two rows.
        return one(QStringLiteral("Value"),
                   mConvert::BoolText(static_cast<QRadioButton*>(row.Control)->isChecked()));
    case Kind::Date: {
        const QString text = static_cast<ctlDatePicker*>(row.Control)->DateText();
        // An empty date is spelled "Null", which keeps it distinct from a date text.
        return one(QStringLiteral("Value"), text.isEmpty() ? QStringLiteral("Null") : text);
    }
    case Kind::Colour:
        // The colour is held in a dynamic property of the widget; if it has not been set, toInt()
        // gives 0.
        return one(QStringLiteral("BackColor"), QString::number(row.Control->property("BackColor").toInt()));
    case Kind::Plot: {
        const auto* plot = static_cast<AntennaPlot*>(row.Control);
        return {ControlValue{row.Name, row.Index, QStringLiteral("Value"), plot->value()},
                ControlValue{row.Name, row.Index, QStringLiteral("Text"), plot->Text()}};
    }
    }
    // Reached only if the Kind matches none of the cases; such a row adds nothing to the snapshot.
    return {};
}

// Captures the state of the controls, not of the record, in table order. As the order is fixed
// once the table is built, two snapshots can be compared entry by entry.
QList<cRecordForm::ControlValue> cRecordForm::Snapshot() const {
    QList<ControlValue> values;
    // One value per row, plus one more for each of the two plots, which report both a value and a
    // text.
    values.reserve(int(m_Rows.size()) + 2);
    for (const ControlRow& row : m_Rows)
        values += Values(row);
    return values;
}
