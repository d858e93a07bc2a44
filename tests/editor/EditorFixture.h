#pragma once

#include "editor/cRecordForm.h"
#include "editor/frmRecord.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/cDuplicateItem.h"

#include "RecordingAssignmentList.h"
#include "ScriptedUserInterface.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

// A list of valid FM records and the record editor shown without a modal
// loop, active, so that keys and focus moves reach its controls.
// Degrees, minutes and seconds as decimal degrees.
inline double Dms(double degrees, double minutes, double seconds) {
    return degrees + minutes / 60 + seconds / 3600;
}

struct EditorFixture {
    EditorFixture() {
        frmRecord::SetDisplayRunner([](frmRecord& w) {
            w.show();
            w.activateWindow();
        });
    }
    ~EditorFixture() {
        frmRecord::SetDisplayRunner(nullptr);
        frmRecord::SetColourChooser(nullptr);
    }

    std::shared_ptr<cBCStation> Add(int index, const QString& site, double frequency = 98.5) {
        auto station = std::make_shared<cBCStation>();
        station->setSiteName(site);
        station->setFrequency(frequency);
        station->setBandwidth(300);
        station->setPolarisation(bcpHorizontal);
        station->setERPH(3);
        station->setTotalERP(3);
        station->setAntennaHeight(50);
        station->setLatitude(51.5);
        station->setLongitude(-1.25);
        station->setAssignmentStatus(basOnAir);
        station->setRecordType(srtInternational);
        station->setOperational(1);
        stations.Add(station, QStringLiteral("ID:") + QString::number(index));
        return station;
    }
    // Each record of the group lists the others.
    void Group(const QList<int>& indexes) {
        for (int index : indexes)
            for (int other : indexes)
                if (other != index)
                    stations.Item(QStringLiteral("ID:") + QString::number(index))
                        .DuplicateReferences()
                        .AddID(other);
    }
    // Opens the editor on a row of the list of the records added so far.
    void Open(int row) {
        if (!list) list = std::make_unique<RecordingAssignmentList>(stations);
        list->CurrentRowValue = row;
        window.ShowEdit(stations, list.get());
        QApplication::setActiveWindow(&window);
    }
    cRecordForm& form() { return window.Form(); }
    // Ctrl+J where the focus rests on the open record, Cancel, then the
    // record of `row` open.
    void CopyThenOpen(int row) {
        Key(Qt::Key_J, Qt::ControlModifier);
        QTest::mouseClick(form().cmdCancel, Qt::LeftButton);
        Open(row);
    }
    QString Shown() const { return window.Station() ? window.Station()->Key() : QString(); }
    // A key as the user types it: to the focused control.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : static_cast<QWidget*>(&window), Qt::Key(key), modifiers);
    }
    // Moves the focus as Tab or a click does.
    void Focus(QWidget* w) { w->setFocus(Qt::TabFocusReason); }
    // Types `text` over the whole box as the user does: the focus in, the
    // keys, Tab out.
    void Retype(QLineEdit* box, const QString& text) {
        Focus(box);
        box->selectAll();
        QTest::keyClicks(box, text);
        Key(Qt::Key_Tab);
    }
    static bool Marked(const QWidget* w) { return cRecordForm::IsEdited(w); }
    static bool Yellow(const QWidget* w) { return w->palette().color(QPalette::Base) == QColor(255, 255, 0); }

    ScriptedUserInterface ui;
    cBCStations stations;
    std::unique_ptr<RecordingAssignmentList> list;
    frmRecord window;
};
