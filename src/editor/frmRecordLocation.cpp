#include "editor/frmRecord.h"

#include "editor/cRecordForm.h"
#include "editor/mBatchUpdate.h"
#include "editor/mEditorHeights.h"
#include "editor/mFormNumbers.h"
#include "editor/mMapPick.h"
#include "map/frmMap.h"
#include "model/cBCStation.h"
#include "platform/HttpDownloader.h"
#include "platform/IUserInterface.h"

#include <QApplication>
#include <QLineEdit>
#include <QSet>

#include <optional>

namespace {

// The wait pointer for as long as the request runs.
struct WaitPointer {
    WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QApplication::restoreOverrideCursor(); }
};

} // namespace

void frmRecord::cmdHeff_Click() {
    cRecordForm& f = *m_Form;
    const bool batch = f.Blank && f.BatchMode;
    // The request goes only for a position and antenna height that pass
    // their checks; a failing box turns red and nothing is asked.
    if (!f.txtAntennaHeight->text().trimmed().isEmpty()) {
        // The blank batch form has no position of its own: only a whole one
        // typed in it is asked for, its boxes judged as a record's are.
        if (batch && !BatchPositionTyped()) return;
        std::optional<cRecordForm::Judged> judged;
        if (batch) judged.emplace(f);
        bool valid = true;
        for (QLineEdit* box : {f.txtLatDeg, f.txtLatMin, f.txtLatSec, f.txtLonDeg, f.txtLonMin, f.txtLonSec,
                               f.txtAntennaHeight})
            valid = f.CheckBox(box) && valid;
        if (!valid) {
            UserInterface().Beep();
            return;
        }
    }
    mEditorHeights::HeightsForm form;
    form.latDeg = f.txtLatDeg->text();
    form.latMin = f.txtLatMin->text();
    form.latSec = f.txtLatSec->text();
    form.latNS = f.txtLatNS->text();
    form.lonDeg = f.txtLonDeg->text();
    form.lonMin = f.txtLonMin->text();
    form.lonSec = f.txtLonSec->text();
    form.lonEW = f.txtLonEW->text();
    form.antennaHeight = f.txtAntennaHeight->text();
    form.administration = f.txtAdminCountry[0]->text();
    mEditorHeights::Outcome outcome;
    {
        const WaitPointer wait;
        outcome = mEditorHeights::Fetch(form, f.txtSiteAltitude->text(), HttpDownloader::DefaultTimeoutMs);
    }
    if (outcome.kind != mEditorHeights::Outcome::Kind::Heights) {
        UserInterface().MessageBox(outcome.Message(), IUserInterface::Buttons::Ok,
                                   IUserInterface::Icon::Warning,
                                   QLatin1String(mEditorHeights::MessageTitle));
        return;
    }
    // A filled box of the batch form is judged again on what it now shows,
    // as its OK judges it (a red box of a refused OK turns white).
    const auto fill = [&](QLineEdit* box, const QString& text) {
        WriteFilled(box, text);
        if (batch) mBatchUpdate::JudgeNumberBox(box);
    };
    if (const auto altitude = mEditorHeights::SiteAltitudeText(outcome, f.txtSiteAltitude->text()))
        fill(f.txtSiteAltitude, *altitude);
    for (int i = 0; i < 36 && i < outcome.heightTexts.size(); ++i)
        fill(f.txtEffHgt[std::size_t(i)], outcome.heightTexts[i]);
}

frmMap* frmRecord::MapWindow() {
    if (MapWindowProvider)
        if (frmMap* map = MapWindowProvider()) return map;
    if (!m_OwnMap) m_OwnMap = new frmMap(this);
    return m_OwnMap;
}

void frmRecord::cmdMap_Click() {
    cRecordForm& f = *m_Form;
    // A copy carries the form; the record and the form's stamp stay as they are.
    std::shared_ptr<cBCStation> copy =
        m_Station ? std::shared_ptr<cBCStation>(m_Station->Clone()) : std::make_shared<cBCStation>();
    // A field the copy cannot take keeps the record's value on the map.
    f.WriteFields(*copy, nullptr, true);
    frmMap* map = MapWindow();
    map->ShowStation(copy);
    if (!map->UpdatedPosition) return;
    const mMapPick::PickedBoxes picked = mMapPick::BoxesFor(map->UpdatedLatitude, map->UpdatedLongitude);
    const std::pair<QLineEdit*, QString> boxes[] = {
        {f.txtLatDeg, picked.latDeg}, {f.txtLatMin, picked.latMin}, {f.txtLatSec, picked.latSec},
        {f.txtLatNS, picked.latNS},   {f.txtLonDeg, picked.lonDeg}, {f.txtLonMin, picked.lonMin},
        {f.txtLonSec, picked.lonSec}, {f.txtLonEW, picked.lonEW}};
    // The position goes into the draft whole; the batch form's boxes take the texts.
    const auto coordinate = [](const QString& degrees, const QString& minutes, const QString& seconds,
                               const QString& hemisphere, const QString& negative) {
        const double value = mFormNumbers::Value(degrees) + mFormNumbers::Value(minutes) / 60 +
                             mFormNumbers::Value(seconds) / 3600;
        return hemisphere.trimmed() == negative ? -value : value;
    };
    if (f.FillPosition(
            coordinate(picked.latDeg, picked.latMin, picked.latSec, picked.latNS, QStringLiteral("S")),
            coordinate(picked.lonDeg, picked.lonMin, picked.lonSec, picked.lonEW, QStringLiteral("W")))) {
        for (const auto& [box, text] : boxes) {
            f.MarkGiven(box);
            f.CheckBox(box, false);
        }
        return;
    }
    for (const auto& [box, text] : boxes)
        WriteFilled(box, text);
}
