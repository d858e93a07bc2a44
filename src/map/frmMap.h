#pragma once

#include "model/cVertexIndex.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class IAssignmentList;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class WebMap;
class cBCStation;
class cBCStations;

// The map window: a modal dialog hosting one WebMap, wmpMap, that shows a
// set of assignments, one assignment, one position or a chain of border
// vertices, and hands back a position the user picked with a double click.
// Its five display options start from the main window's map flags and are
// written back to them when the user toggles one.
class frmMap : public QDialog {
    Q_OBJECT
public:
    explicit frmMap(QWidget* parent = nullptr);
    ~frmMap() override;

    // --- What the callers read after a display ---
    // True once the user picked a position during the current display.
    bool UpdatedPosition = false;
    double UpdatedLatitude = 0;
    double UpdatedLongitude = 0;

    // --- Displays; each returns when the user has closed the window ---
    // A marker text ("latitude,longitude") at a zoom level; the label list is
    // hidden meanwhile and a double click moves the marker to the pick.
    void ShowPosition(const QString& sMarker, qint32 Zoom);
    // One record (not copied) in a collection of the window's own; a record
    // without a key is shown too.
    void ShowStation(const std::shared_ptr<cBCStation>& Station);
    // The records of the caller's collection that are not hidden and, with a
    // list, whose rows are highlighted. Nothing is kept after the display.
    void ShowStations(cBCStations& Stations, const IAssignmentList* lvAssignments);
    // Small yellow markers, one per vertex, without automatic label placement.
    void ShowVertices(const QList<cVertexIndex::Vertex>& vVertices);
    // The window as the last display left it.
    void ShowPlain();

    // How a modal display runs; the default runs the dialog's event loop.
    // Tests replace it to act as the user and end the display.
    using DisplayRunner = std::function<void(frmMap&)>;
    static void SetDisplayRunner(DisplayRunner runner);

    // Called when the user toggles a display option, with the name of the
    // main window's matching menu item and the new state; the main window's
    // flag is already set.
    std::function<void(const QString& menuItem, bool checked)> MapOptionChanged;

    // --- Controls ---
    WebMap* wmpMap = nullptr;
    QComboBox* cmbMapSource = nullptr;
    std::array<QComboBox*, 3> cmbMapType{};
    QComboBox* cmbLabel = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdToU = nullptr;
    QStatusBar* sbInfo = nullptr;
    QMenu* mnuPopup = nullptr;
    // A popup item by name ("mnuStreetView", "mnuGreybackdrop", ...); the
    // size items are "mnuOverlayScaleFactor(0)" to "(2)".
    QAction* PopupItem(const QString& name) const;
    // Text of a status-bar panel, 1 to 3.
    QString PanelText(int panel) const;
    // True while a display runs.
    bool Displaying() const { return m_Displaying; }
    // The marker text of the last station marker build.
    const QString& StationMarkers() const { return m_StationMarkers; }

    // --- Commands, as the window's events call them ---
    // Key codes as the map raises them (F1 112, R 82, C 67, F 70, Page Up 33,
    // Page Down 34, arrows 37 to 40); Shift holds 1 Shift, 2 Ctrl, 4 Alt.
    void wmpMap_KeyDown(int KeyCode, int Shift);
    void wmpMap_DoubleClick(double Latitude, double Longitude);
    void wmpMap_MouseMove(double Latitude, double Longitude, double Angle, double Distance);
    void mnuResetView_Click();
    void mnuOption_Click(const QString& name);
    void mnuOverlayScaleFactor_Click(int Index);
    void cmbMapSource_Click();
    void cmbMapType_Click(int Index);
    void cmbLabel_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    // --- Texts, free of the window ---
    static const QStringList& LabelChoices();
    // A record's label for a label choice (index into LabelChoices).
    static QString MarkerLabel(const cBCStation& Station, int LabelIndex);
    // "latitude,longitude,label,colour,azimuth" of a record.
    static QString StationMarkerRecord(const cBCStation& Station, int LabelIndex);
    // The records shown (not hidden; with a list, highlighted), joined by CR.
    static QString StationMarkersText(const cBCStations& Stations, const IAssignmentList* List,
                                      int LabelIndex);
    // "latitude,longitude,,65535" per vertex, joined by CR.
    static QString VertexMarkersText(const QList<cVertexIndex::Vertex>& Vertices);
    // The first status panel: position, distance (km) and bearing of the cursor.
    static QString CursorPanelText(double Latitude, double Longitude, double Angle, double Distance);
    // "Centre: " or "Reference: " and a position.
    static QString PositionPanelText(const QString& prefix, double Latitude, double Longitude);
    static QString HelpText();
    // A zoom level kept within what the map providers serve.
    static qint32 LimitZoom(qint32 Zoom);
    static constexpr qint32 kMinZoom = 1;
    static constexpr qint32 kMaxZoom = 21;

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void reject() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Form_Load();
    void CreateMap();
    void BuildPopup();
    // Runs a display unless one runs already.
    // Runs the modal display. The map is drawn by prepare: at once under a
    // display runner, otherwise once the window shows, so that the fetch
    // notices can be seen; a failure in prepare closes the window and goes
    // back to the caller.
    void Display(const std::function<void()>& prepare = {});
    // The centre and reference panels for the view a display starts with.
    void ShowViewPanels();
    void BuildMarkers(qint32 Zoom);
    // Fits the view to a marker text with the zoom kept within the limits.
    void FitMarkers(const QString& text, qint32 Zoom);
    // Redraws the markers the map shows, keeping the view.
    void RedrawShownMarkers();
    void LocationSearch();
    void SetPanel(int panel, const QString& text);
    void LoadIfUnloaded();

    struct HeldStations {
        cBCStations* Stations;
        const IAssignmentList* List;
    };
    HeldStations Hold(cBCStations* stations, const IAssignmentList* list);
    void Release(const HeldStations& previous);

    cBCStations* m_Stations = nullptr;
    const IAssignmentList* m_ListView = nullptr;
    bool m_PositionMode = false;
    QString m_StationMarkers;
    bool m_Displaying = false;
    bool m_Unloaded = false;
    QList<QLabel*> m_Panels;
    QHash<QString, QAction*> m_PopupItems;
};
