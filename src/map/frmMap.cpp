/*
 * Runs a modal dialog that shows stations, a position, vertices or the current map, and lets the
 * user pick a reference position. The Show methods reload the window if its close box ended the
 * last display, then call Display, which runs their prepare step and either exec or an installed
 * runner. Markers travel as text, comma-separated records joined by carriage returns, which
 * FitMarkers hands to the WebMap widget. The map's key, double-click and mouse-move signals come
 * back to guarded handlers that steer the view and write the status panels. UpdatedPosition tells
 * afterwards whether a position was picked; cancelling or resetting the view clears it.
 */
#include "frmMap.h"

#include "WebMap.h"
#include "model/IAssignmentList.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mCommandGuard.h"
#include "model/mConvert.h"
#include "model/mGlobals.h"
#include "model/mMaths.h"
#include "platform/IUserInterface.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <unordered_set>

namespace {

// Key codes the map raises.
enum MapKey {
    // The values are the Windows virtual key codes, in which a letter equals its upper-case ASCII
    // code, so C is 67.
    kKeyPageUp = 33,
    kKeyPageDown = 34,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeyC = 67,
    kKeyF = 70,
    kKeyR = 82,
    kKeyF1 = 112,
};
// A bit to test with &, so Ctrl held together with another modifier still counts.
constexpr int kCtrl = 2;

// A handler of the window's controls and events run inside the command guard.
auto Guarded(const QString& command, std::function<void()> handler) {
    // The name and the handler are captured by value because the lambda outlives this call inside
    // a connection. It takes no parameters, and Qt then drops the signal's arguments, such as a
    // list index or a checked flag.
    return [command, handler = std::move(handler)] { mCommandGuard::Run(command, handler); };
}
// Height of the status bar along the bottom; the map fills the area above.
constexpr int kStatusBarHeight = 25;
// The view is kept by a marker fit with this zoom.
constexpr qint32 kKeepView = -9999;

frmMap::DisplayRunner& Runner() {
    // One runner serves all windows of the process; it is created at the first call.
    static frmMap::DisplayRunner runner;
    return runner;
}

const QStringList& ProviderNames() {
    // The order must match MapTypes and the cmbMapType array, because cmbMapSource_Click uses the
    // chosen index to pick the type list.
    static const QStringList names{QStringLiteral("Google"), QStringLiteral("Microsoft"),
                                   QStringLiteral("Mapquest")};
    return names;
}

const std::array<QStringList, 3>& MapTypes() {
    // These strings are both the list entries and the values handed to the map, so rewording an
    // entry changes what the map is asked for.
    static const std::array<QStringList, 3> types{
        QStringList{QStringLiteral("roadmap"), QStringLiteral("satellite"), QStringLiteral("hybrid"),
                    QStringLiteral("terrain")},
        QStringList{QStringLiteral("Road"), QStringLiteral("Aerial"), QStringLiteral("AerialWithLabels"),
                    QStringLiteral("OrdnanceSurvey")},
        QStringList{QStringLiteral("map"), QStringLiteral("sat"), QStringLiteral("hyb")}};
    return types;
}

// The display options: popup item, its caption, the main window's flag and
// menu item.
struct MapOption {
    // Item and MainItem differ for the repeated labels, so neither can stand in for the other.
    // Flag points at the global itself, which lets a click in the popup write the main window's
    // state directly.
    const char* Item;
    const char* Caption;
    bool* Flag;
    const char* MainItem;
};
const std::array<MapOption, 5>& MapOptions() {
    static const std::array<MapOption, 5> options{{
        {"mnuGreybackdrop", "&Grey background", &g_GreyBackdrop, "mnuGreybackdrop"},
        {"mnuMapLabelPlacement", "&Label auto placement", &g_AutoLabelPlacement, "mnuMapLabelPlacement"},
        {"mnuMapReduceRepeatedLabels", "&Reduce repeated labels", &g_ReduceRepeatedLabels,
         "mnuMapRepeatedLabels"},
        {"mnuMapShowSimpleIcon", "&Show icon as circle", &g_ShowSimpleIcon, "mnuMapShowSimpleIcon"},
        {"mnuMapShowScaleBar", "Show scale &bar", &g_ShowScaleBar, "mnuMapShowScaleBar"},
    }};
    return options;
}

// Matches the popup names of MapOptions. A name without a branch changes nothing, so a new option
// needs a branch here as well as its row in the table.
void SetMapOption(WebMap& map, const QString& item, bool on) {
    if (item == u"mnuGreybackdrop")
        map.setGreyBackdrop(on);
    else if (item == u"mnuMapLabelPlacement")
        map.setLabelAutoPlacement(on);
    else if (item == u"mnuMapReduceRepeatedLabels")
        map.setLabelReduceRepeats(on);
    else if (item == u"mnuMapShowSimpleIcon")
        map.setSimpleIcon(on);
    else if (item == u"mnuMapShowScaleBar")
        map.setScaleBar(on);
}

// Indexed like the popup's size items: index 0 is large and gives 1.2, index 2 is small and gives
// 0.8.
constexpr double kOverlayScales[3] = {1.2, 1.0, 0.8};

// Commas separate the fields of a marker record, so one inside a label would push the colour and
// azimuth out of place. "A,B" becomes "A B".
QString NoCommas(const QString& text) {
    QString result = text;
    return result.replace(u',', u' ');
}

QString ErpText(double totalErp) {
    // An unset power shows as 0.0 without a unit, which sets it apart from a real value of zero.
    if (totalErp <= UnsetValue) return QStringLiteral("0.0");
    // A kilowatt is 1000 watts, or 30 dB more, so 10 dBkW is shown as 40.0 dBW.
    if (g_PowerUnitIndex > 0) return mConvert::FormatNumber(totalErp + 30, u"0.0") + QStringLiteral(" dBW");
    return mConvert::FormatNumber(totalErp, u"0.0") + QStringLiteral(" dBkW");
}

} // namespace

// Builds the controls and the popup, connects them and only then loads. Form_Load fills the lists,
// sets the status bar's font and ticks popup items, so all of these must exist before it runs.
frmMap::frmMap(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmMap"));
    setWindowTitle(QStringLiteral("Map view"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(640, 665);

    cmbMapSource = new QComboBox(this);
    cmbMapSource->setObjectName(QStringLiteral("cmbMapSource"));
    cmbMapSource->setGeometry(504, 16, 121, 21);
    for (int i = 0; i < 3; ++i) {
        // The three type lists, one for each provider, lie on the same spot; their visibility
        // decides which one the user sees.
        cmbMapType[i] = new QComboBox(this);
        cmbMapType[i]->setObjectName(QStringLiteral("cmbMapType(%1)").arg(i));
        cmbMapType[i]->setGeometry(504, 48, 121, 21);
    }
    cmbLabel = new QComboBox(this);
    cmbLabel->setObjectName(QStringLiteral("cmbLabel"));
    cmbLabel->setGeometry(504, 80, 121, 21);
    cmdToU = new QPushButton(QStringLiteral("&Terms of Use"), this);
    cmdToU->setObjectName(QStringLiteral("cmdToU"));
    cmdToU->setGeometry(448, 600, 81, 25);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(544, 568, 81, 25);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(544, 600, 81, 25);
    // Without autoDefault, a button that gets the focus does not take over as the default, so
    // Enter stays with OK.
    for (QPushButton* button : {cmdToU, cmdOK, cmdCancel})
        button->setAutoDefault(false);
    cmdOK->setDefault(true);

    sbInfo = new QStatusBar(this);
    sbInfo->setObjectName(QStringLiteral("sbInfo"));
    sbInfo->setSizeGripEnabled(false);
    // Cursor, centre and reference panels; the cursor's text is the longest.
    const int stretches[3] = {41, 28, 31};
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(sbInfo);
        panel->setFrameShape(QFrame::StyledPanel);
        // An ignored width hint keeps a long text from widening its panel, so the panels share the
        // bar by their stretches, which add up to 100.
        panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        sbInfo->addWidget(panel, stretches[i]);
        m_Panels << panel;
    }

    BuildPopup();

    // The lists act only while the window is shown, not while it fills them.
    connect(cmbMapSource, &QComboBox::currentIndexChanged, this,
            Guarded(QStringLiteral("Map source"), [this] {
                if (m_Displaying) cmbMapSource_Click();
            }));
    for (int i = 0; i < 3; ++i)
        connect(cmbMapType[i], &QComboBox::currentIndexChanged, this,
                Guarded(QStringLiteral("Map type"), [this, i] {
                    if (m_Displaying) cmbMapType_Click(i);
                }));
    connect(cmbLabel, &QComboBox::currentIndexChanged, this, Guarded(QStringLiteral("Map label"), [this] {
                if (m_Displaying) cmbLabel_Click();
            }));
    connect(cmdOK, &QPushButton::clicked, this, Guarded(QStringLiteral("OK"), [this] { cmdOK_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this,
            Guarded(QStringLiteral("Cancel"), [this] { cmdCancel_Click(); }));
    // The handler reaches the map through this at the time of the click, because a reload deletes
    // the widget and makes another.
    connect(cmdToU, &QPushButton::clicked, this, Guarded(QStringLiteral("Terms of use"), [this] {
                wmpMap->ShowTermsOfUse();
                wmpMap->setFocus();
            }));

    Form_Load();
}

frmMap::~frmMap() = default;

// With a runner set, Display calls it in place of exec, so a display can be driven without a modal
// loop. An empty runner brings exec back.
void frmMap::SetDisplayRunner(DisplayRunner runner) {
    Runner() = std::move(runner);
}

void frmMap::BuildPopup() {
    mnuPopup = new QMenu(QStringLiteral("popup"), this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    const auto add = [this](const QString& name, const QString& caption, QMenu* menu) {
        QAction* item = menu->addAction(caption);
        item->setObjectName(name);
        // Form_Load, BuildMarkers and the click handlers find their items through this table by
        // name and use the result without a null test, so the names here and in MapOptions must
        // stay in step.
        m_PopupItems.insert(name, item);
        return item;
    };
    // Every item runs inside the command guard, named by its caption.
    const auto command = [this](QAction* item, const std::function<void()>& handler) {
        connect(item, &QAction::triggered, this, Guarded(mCommandGuard::CaptionName(item->text()), handler));
    };
    command(add(QStringLiteral("mnuStreetView"), QStringLiteral("&Street View"), mnuPopup),
            [this] { wmpMap->StreetView(); });
    command(add(QStringLiteral("mnuResetView"), QStringLiteral("&Reset view"), mnuPopup),
            [this] { mnuResetView_Click(); });
    command(add(QStringLiteral("mnuCopyMap"), QStringLiteral("&Copy map"), mnuPopup),
            [this] { wmpMap->SendToClipboard(); });
    for (const MapOption& option : MapOptions()) {
        const QString name = QLatin1String(option.Item);
        QAction* item = add(name, QLatin1String(option.Caption), mnuPopup);
        item->setCheckable(true);
        // The name is copied into the handler, since the loop's own variable is gone by the time
        // the item is clicked.
        command(item, [this, name] { mnuOption_Click(name); });
    }
    QMenu* sizes = mnuPopup->addMenu(QStringLiteral("&Font and icon size"));
    sizes->setObjectName(QStringLiteral("mnuOverlayScale"));
    const QString captions[3] = {QStringLiteral("&large"), QStringLiteral("&medium"),
                                 QStringLiteral("&small")};
    for (int i = 0; i < 3; ++i) {
        QAction* item = add(QStringLiteral("mnuOverlayScaleFactor(%1)").arg(i), captions[i], sizes);
        item->setCheckable(true);
        command(item, [this, i] { mnuOverlayScaleFactor_Click(i); });
    }
}

void frmMap::CreateMap() {
    // Deleting the old widget also ends its signal connections and its event filter, which is why
    // all of them are set up again below.
    delete wmpMap;
    wmpMap = new WebMap(this);
    wmpMap->setObjectName(QStringLiteral("wmpMap"));
    wmpMap->setMapType(QStringLiteral("roadmap"));
    wmpMap->setGreyBackdrop(true);
    // The other properties read as their defaults from an empty store.
    wmpMap->setSimpleIcon(true);
    wmpMap->setScaleBar(true);
    wmpMap->setLabelAutoPlacement(true);
    wmpMap->setLabelReduceRepeats(true);
    wmpMap->setGeometry(0, 0, width(), height() - kStatusBarHeight);
    // The lists and buttons are siblings that overlap the map's area. A child created later lies
    // on top, so without this the map would cover them.
    wmpMap->lower();
    wmpMap->show();
    wmpMap->installEventFilter(this);
    // This signal carries arguments that the handler needs, so the guard is called inside the
    // lambda; a handler passed to Guarded takes none.
    connect(wmpMap, &WebMap::KeyDown, this, [this](qint16& KeyCode, qint16& Shift) {
        mCommandGuard::Run(QStringLiteral("Map key"), [&] { wmpMap_KeyDown(KeyCode, Shift); });
    });
    connect(wmpMap, &WebMap::DoubleClick, this, [this](double& Latitude, double& Longitude) {
        mCommandGuard::Run(QStringLiteral("Map double click"),
                           [&] { wmpMap_DoubleClick(Latitude, Longitude); });
    });
    connect(wmpMap, &WebMap::MouseMove, this,
            [this](qint16&, qint16&, double& Latitude, double& Longitude, double& Angle, double& Distance) {
                mCommandGuard::Run(QStringLiteral("Map mouse move"),
                                   [&] { wmpMap_MouseMove(Latitude, Longitude, Angle, Distance); });
            });
    connect(wmpMap, &WebMap::MouseDown, this,
            [this](qint16& Button, qint16&, double&, double&, double&, double&) {
                // popup returns at once, unlike exec, so the map's mouse handling is not held up
                // while the menu is open.
                if (Button == 2) mnuPopup->popup(QCursor::pos());
            });
}

// Puts the window back to its starting state: a new map, the first provider and type, no label,
// option marks taken from the global flags and no size marked. It runs from the constructor and
// again after the close box was used.
void frmMap::Form_Load() {
    m_Unloaded = false;
    // The dialog's design size of Tahoma, so that the status texts fit.
    QFont tahoma = font();
    tahoma.setFamily(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);
    tahoma.setPointSizeF(7);
    sbInfo->setFont(tahoma);
    CreateMap();

    // Clearing a list moves its index to -1 and emits currentIndexChanged. That index must not
    // reach cmbMapSource_Click, which would use it to index cmbMapType.
    const QSignalBlocker blockLabel(cmbLabel);
    const QSignalBlocker blockSource(cmbMapSource);
    cmbLabel->clear();
    cmbLabel->addItems(LabelChoices());
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker blockType(cmbMapType[i]);
        cmbMapType[i]->clear();
        cmbMapType[i]->addItems(MapTypes()[size_t(i)]);
        cmbMapType[i]->setCurrentIndex(0);
        cmbMapType[i]->setVisible(i == 0);
    }
    cmbMapSource->clear();
    cmbMapSource->addItems(ProviderNames());
    cmbLabel->setCurrentIndex(0);
    cmbMapSource->setCurrentIndex(0);

    // setChecked emits toggled but not triggered, so setting the marks here runs none of the
    // popup's commands.
    for (const MapOption& option : MapOptions())
        m_PopupItems.value(QLatin1String(option.Item))->setChecked(*option.Flag);
    for (int i = 0; i < 3; ++i)
        m_PopupItems.value(QStringLiteral("mnuOverlayScaleFactor(%1)").arg(i))->setChecked(false);
}

// Only closeEvent sets m_Unloaded. After OK or Cancel the next display finds the same map, list
// choices and popup marks.
void frmMap::LoadIfUnloaded() {
    if (m_Unloaded) Form_Load();
}

// Returns null for a name that BuildPopup did not register.
QAction* frmMap::PopupItem(const QString& name) const {
    return m_PopupItems.value(name);
}

QString frmMap::PanelText(int panel) const {
    // Panels are counted from 1, so panel 1 reads m_Panels[0]. Another number gives an empty text
    // here, whereas SetPanel relies on being given 1 to 3.
    return panel >= 1 && panel <= m_Panels.size() ? m_Panels[panel - 1]->text() : QString();
}

void frmMap::SetPanel(int panel, const QString& text) {
    m_Panels[panel - 1]->setText(text);
}

void frmMap::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // No layout manages these two, so they are placed by hand: at 640 by 665 the map gets 640 by
    // 640 and the bar the last 25 rows.
    sbInfo->setGeometry(0, height() - kStatusBarHeight, width(), kStatusBarHeight);
    if (wmpMap) wmpMap->setGeometry(0, 0, width(), height() - kStatusBarHeight);
}

// --- Displays ---

void frmMap::Display(const std::function<void()>& prepare) {
    // A call that arrives while a display runs does nothing: its prepare step is skipped and no
    // second modal loop starts.
    if (m_Displaying) return;
    // A new display drops the position picked in the last one.
    UpdatedPosition = false;
    if (Runner()) {
        // Runs before m_Displaying is set, so an exception from it leaves the window free for the
        // next display.
        if (prepare) prepare();
        m_Displaying = true;
        wmpMap->setFocus();
        Runner()(*this);
        m_Displaying = false;
        return;
    }
    // Set before exec, because the list handlers ignore changes until it is true.
    m_Displaying = true;
    wmpMap->setFocus();
    std::exception_ptr failure;
    if (prepare)
        QTimer::singleShot(0, this, [this, &prepare, &failure] {
            try {
                prepare();
            } catch (...) {
                // An exception must not travel through Qt's event loop. It is kept, the dialog is
                // ended through reject, and the caller gets it once exec has returned.
                failure = std::current_exception();
                reject();
            }
        });
    exec();
    m_Displaying = false;
    if (failure) std::rethrow_exception(failure);
}

// Position mode hides the label list, which has no meaning for a bare position, and lets a double
// click move the marker. The reference starts at the centre of the fitted view and stays there
// until the user picks another.
void frmMap::ShowPosition(const QString& sMarker, qint32 Zoom) {
    LoadIfUnloaded();
    m_PositionMode = true;
    cmbLabel->hide();
    Display([&] {
        FitMarkers(sMarker, Zoom);
        UpdatedLatitude = wmpMap->CentreLatitude();
        UpdatedLongitude = wmpMap->CentreLongitude();
        ShowViewPanels();
    });
    cmbLabel->show();
    m_PositionMode = false;
}

void frmMap::ShowStation(const std::shared_ptr<cBCStation>& Station) {
    // A collection of the window's own, never one that a caller lent. A
    // record without a key (an unsaved copy) is shown through a copy held
    // under a blank key of the window's own, so the caller's record keeps
    // its empty key.
    cBCStations own;
    if (Station->Key().isEmpty())
        own.Add(std::shared_ptr<cBCStation>(Station->Clone()), QStringLiteral(" "));
    else
        own.Add(Station, Station->Key());
    // Without a list no highlighting filters the record, though one marked hidden still gives no
    // marker. The collection lives on this frame, which is enough because ShowStations lets go of
    // it before it returns.
    ShowStations(own, nullptr);
}

void frmMap::ShowStations(cBCStations& Stations, const IAssignmentList* lvAssignments) {
    LoadIfUnloaded();
    m_PositionMode = false;
    cmbLabel->show();
    // The records must be held before the display starts and for as long as it runs: BuildMarkers
    // reads them in the prepare step and again at each change of the label list.
    const HeldStations held = Hold(&Stations, lvAssignments);
    try {
        Display([this] {
            BuildMarkers(10);
            UpdatedLatitude = wmpMap->CentreLatitude();
            UpdatedLongitude = wmpMap->CentreLongitude();
            ShowViewPanels();
        });
    } catch (...) {
        // Released on the failing path too, because the collection may cease to exist as soon as
        // the caller's frame is left.
        Release(held);
        throw;
    }
    Release(held);
}

// Hands back the pair held until now. The caller keeps it for Release, so nested displays unwind
// in reverse order.
frmMap::HeldStations frmMap::Hold(cBCStations* stations, const IAssignmentList* list) {
    const HeldStations previous{m_Stations, m_ListView};
    m_Stations = stations;
    m_ListView = list;
    return previous;
}

void frmMap::Release(const HeldStations& previous) {
    // A display that came while another one runs gives the outer one back
    // its records; otherwise nothing stays held.
    m_Stations = previous.Stations;
    m_ListView = previous.List;
}

void frmMap::ShowVertices(const QList<cVertexIndex::Vertex>& vVertices) {
    LoadIfUnloaded();
    m_PositionMode = false;
    cmbLabel->show();
    const QString text = VertexMarkersText(vVertices);
    // The map is kept between displays, so the three settings changed for the vertices are noted
    // here and put back afterwards, also when the display fails. The popup marks and global flags
    // are not touched.
    const float iconScale = wmpMap->IconScaleFactor();
    const bool autoPlacement = wmpMap->LabelAutoPlacement();
    const bool simpleIcon = wmpMap->SimpleIcon();
    wmpMap->setIconScaleFactor(0.2f);
    wmpMap->setLabelAutoPlacement(false);
    wmpMap->setSimpleIcon(true);
    const auto restore = [&] {
        wmpMap->setIconScaleFactor(iconScale);
        wmpMap->setLabelAutoPlacement(autoPlacement);
        wmpMap->setSimpleIcon(simpleIcon);
    };
    try {
        Display([&] {
            // Goes straight to FitMarkers, since vertices belong to no station and BuildMarkers
            // would apply the popup marks over the settings made above.
            FitMarkers(text, 10);
            ShowViewPanels();
        });
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void frmMap::ShowPlain() {
    LoadIfUnloaded();
    // The current state; a map that never came is asked for again.
    if (wmpMap->MapShown())
        Display();
    else
        Display([this] {
            wmpMap->UpdateMap();
            ShowViewPanels();
        });
}

// The cursor panel is left alone, because its text needs a cursor position, which arrives only
// with a mouse move.
void frmMap::ShowViewPanels() {
    SetPanel(2, PositionPanelText(QStringLiteral("Centre: "), wmpMap->CentreLatitude(),
                                  wmpMap->CentreLongitude()));
    SetPanel(3, PositionPanelText(QStringLiteral("Reference: "), UpdatedLatitude, UpdatedLongitude));
}

// A Zoom above 0 fits the view to the markers; any other value, such as the -1 of cmbLabel_Click,
// swaps the markers and keeps the view. With no stations held, as for vertices, the map keeps its
// markers and only the remembered text is cleared.
void frmMap::BuildMarkers(qint32 Zoom) {
    if (!m_Stations) {
        m_StationMarkers.clear();
        return;
    }
    const QString text = StationMarkersText(*m_Stations, m_ListView, cmbLabel->currentIndex());
    // The marks are copied to the map before the fit, so the markers are drawn with the options
    // that the popup shows as ticked. A newly made map starts with all five on.
    for (const MapOption& option : MapOptions())
        SetMapOption(*wmpMap, QLatin1String(option.Item),
                     m_PopupItems.value(QLatin1String(option.Item))->isChecked());
    FitMarkers(text, Zoom > 0 ? Zoom : kKeepView);
    m_StationMarkers = text;
}

void frmMap::FitMarkers(const QString& text, qint32 Zoom) {
    // The marker value must bypass LimitZoom, which would clamp -9999 to kMinZoom and turn "keep
    // the view" into a real zoom.
    if (Zoom == kKeepView) {
        wmpMap->ChangeZoomToMarkers(text, kKeepView);
        return;
    }
    wmpMap->ChangeZoomToMarkers(text, LimitZoom(Zoom));
    // A fit of markers spread wider or closer than the providers serve.
    if (wmpMap->Zoom() != LimitZoom(wmpMap->Zoom())) wmpMap->ChangeZoom(LimitZoom(wmpMap->Zoom()));
}

// Feeds the map its own marker text with the view kept, so a changed option shows at once. It
// needs no stations and so works for a position or vertices as well.
void frmMap::RedrawShownMarkers() {
    wmpMap->ChangeZoomToMarkers(wmpMap->Markers(), kKeepView);
}

// --- Commands ---

void frmMap::wmpMap_KeyDown(int KeyCode, int Shift) {
    switch (KeyCode) {
    case kKeyF1:
        UserInterface().MessageBox(HelpText(), IUserInterface::Buttons::Ok, IUserInterface::Icon::Information,
                                   QStringLiteral("Map control help"));
        break;
    case kKeyR:
        // R works with or without Ctrl, whereas C and F need it.
        mnuResetView_Click();
        break;
    case kKeyC:
        if (Shift & kCtrl) wmpMap->SendToClipboard();
        break;
    case kKeyF:
        if (Shift & kCtrl) LocationSearch();
        break;
    case kKeyPageUp:
        // At kMaxZoom the step up is clamped and asks for kMaxZoom again; page down behaves alike
        // at kMinZoom.
        wmpMap->ChangeZoom(LimitZoom(wmpMap->Zoom() + 1));
        break;
    case kKeyPageDown:
        wmpMap->ChangeZoom(LimitZoom(wmpMap->Zoom() - 1));
        break;
    case kKeyLeft:
        // The first argument is positive to the right and the second upwards, so the up key passes
        // 0, 25.
        wmpMap->ScrollMap(-25, 0);
        break;
    case kKeyUp:
        wmpMap->ScrollMap(0, 25);
        break;
    case kKeyRight:
        wmpMap->ScrollMap(25, 0);
        break;
    case kKeyDown:
        wmpMap->ScrollMap(0, -25);
        break;
    default:
        break;
    }
}

void frmMap::LocationSearch() {
    const std::optional<QString> answer = UserInterface().InputBox(
        QStringLiteral("Enter address / place name / postcode etc.)"), QStringLiteral("Location search"));
    // A cancelled box holds no value and becomes an empty text, for which ZoomToAddress does
    // nothing.
    wmpMap->ZoomToAddress(answer.value_or(QString()));
}

void frmMap::wmpMap_DoubleClick(double Latitude, double Longitude) {
    UpdatedPosition = true;
    UpdatedLatitude = Latitude;
    UpdatedLongitude = Longitude;
    // In position mode the marker itself moves to the pick. Its record is just the two coordinates
    // to five decimals, such as 51.50000,-0.12000, and the view is kept. In the other displays the
    // markers stay and only the reference changes.
    if (m_PositionMode)
        wmpMap->ChangeZoomToMarkers(mConvert::FormatNumber(Latitude, u"0.00000") + u',' +
                                        mConvert::FormatNumber(Longitude, u"0.00000"),
                                    kKeepView);
    SetPanel(3, PositionPanelText(QStringLiteral("Reference: "), Latitude, Longitude));
}

void frmMap::wmpMap_MouseMove(double Latitude, double Longitude, double Angle, double Distance) {
    SetPanel(1, CursorPanelText(Latitude, Longitude, Angle, Distance));
    // Written at each move because the scroll and zoom keys change the centre without writing the
    // panels.
    SetPanel(2, PositionPanelText(QStringLiteral("Centre: "), wmpMap->CentreLatitude(),
                                  wmpMap->CentreLongitude()));
    SetPanel(3, PositionPanelText(QStringLiteral("Reference: "), UpdatedLatitude, UpdatedLongitude));
}

void frmMap::mnuResetView_Click() {
    // Fits the present markers again, starting from the present zoom. The pick is withdrawn, but
    // UpdatedLatitude and UpdatedLongitude keep their values and stay in the reference panel.
    FitMarkers(wmpMap->Markers(), wmpMap->Zoom());
    UpdatedPosition = false;
}

void frmMap::mnuOption_Click(const QString& name) {
    const auto it = std::find_if(MapOptions().begin(), MapOptions().end(),
                                 [&](const MapOption& option) { return name == QLatin1String(option.Item); });
    if (it == MapOptions().end()) return;
    QAction* item = m_PopupItems.value(name);
    // A triggered checkable item has turned its mark already.
    const bool on = item->isChecked();
    *it->Flag = on;
    // Called after the global is written, so the receiver finds the new value there, and with the
    // main menu's own item name. The callback may be empty.
    if (MapOptionChanged) MapOptionChanged(QLatin1String(it->MainItem), on);
    SetMapOption(*wmpMap, name, on);
    RedrawShownMarkers();
}

void frmMap::mnuOverlayScaleFactor_Click(int Index) {
    // A checkable action toggles itself, so a click on the marked size would unmark it. Setting
    // all three keeps exactly the chosen one marked.
    for (int i = 0; i < 3; ++i)
        m_PopupItems.value(QStringLiteral("mnuOverlayScaleFactor(%1)").arg(i))->setChecked(i == Index);
    wmpMap->OverlayScaleFactor(kOverlayScales[Index]);
    RedrawShownMarkers();
}

void frmMap::cmbMapSource_Click() {
    const int index = cmbMapSource->currentIndex();
    for (int i = 0; i < 3; ++i)
        cmbMapType[i]->setVisible(i == index);
    // Provider and type go in one call, since each provider has type names of its own. Its list
    // still holds the type last chosen for it.
    wmpMap->ChangeMapSource(cmbMapSource->currentText(), cmbMapType[index]->currentText());
    // Gives the keys back to the map; otherwise the arrow keys would go on changing the list.
    wmpMap->setFocus();
}

void frmMap::cmbMapType_Click(int Index) {
    wmpMap->ChangeMapType(cmbMapType[Index]->currentText());
    wmpMap->setFocus();
}

void frmMap::cmbLabel_Click() {
    // The label is part of each record, so the text is built anew, with the view kept.
    BuildMarkers(-1);
    wmpMap->setFocus();
}

void frmMap::cmdOK_Click() {
    accept();
}

void frmMap::cmdCancel_Click() {
    reject();
}

// Cancel, Esc and a failed prepare step all end here, so none of them leaves a picked position
// behind.
void frmMap::reject() {
    UpdatedPosition = false;
    QDialog::reject();
}

void frmMap::changeEvent(QEvent* e) {
    // Each activation gives the map the focus; a picked position stays.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && wmpMap) wmpMap->setFocus();
    QDialog::changeEvent(e);
}

bool frmMap::eventFilter(QObject* watched, QEvent* e) {
    // The map takes every key for its commands; Enter and Esc still reach
    // OK and Cancel.
    if (watched == wmpMap && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Escape) {
            mCommandGuard::Run(QStringLiteral("Cancel"), [this] { cmdCancel_Click(); });
            return true;
        }
        // Key_Return is the main key and Key_Enter the one on the keypad. Returning true keeps the
        // event from the map, so the key acts once.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            mCommandGuard::Run(QStringLiteral("OK"), [this] { cmdOK_Click(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void frmMap::closeEvent(QCloseEvent* e) {
    // The close box ends the display as OK does; the window is loaded
    // afresh at its next use.
    m_Unloaded = true;
    // QDialog's own handling of a close would call reject and so drop the picked position.
    // Ignoring the event and accepting the dialog keeps it.
    e->ignore();
    accept();
}

// --- Texts ---

const QStringList& frmMap::LabelChoices() {
    // The positions are the case numbers of MarkerLabel: "No label" is 0 and falls to its default,
    // "Frequency planning" is 11. Inserting an entry shifts the cases after it.
    static const QStringList choices{QStringLiteral("No label"),
                                     QStringLiteral("Index"),
                                     QStringLiteral("Administration ref"),
                                     QStringLiteral("Assignment name"),
                                     QStringLiteral("Assignment ID"),
                                     QStringLiteral("Licence number"),
                                     QStringLiteral("Station name"),
                                     QStringLiteral("Frequency"),
                                     QStringLiteral("Channel"),
                                     QStringLiteral("Total ERP"),
                                     QStringLiteral("Auxiliary string"),
                                     QStringLiteral("Frequency planning")};
    return choices;
}

QString frmMap::MarkerLabel(const cBCStation& Station, int LabelIndex) {
    switch (LabelIndex) {
    case 1:
        return NoCommas(KeyIndexText(Station.Key()));
    case 2:
        return NoCommas(Station.AdministrationReference());
    case 3:
        return NoCommas(Station.SiteName());
    case 4:
        return NoCommas(Station.AssignmentID());
    case 5:
        return NoCommas(Station.LicenceNumber());
    case 6:
        return NoCommas(Station.StationName());
    case 7:
        return mConvert::GeneralNumber(Station.Frequency()) + QStringLiteral(" MHz");
    case 8:
        return Station.GetChannel();
    case 9:
        return ErpText(Station.TotalERP());
    case 10:
        return NoCommas(Station.AuxiliaryString());
    case 11: {
        // The antenna height stands in when no positive effective height is known. For 98.5 MHz,
        // 10 dBkW and 150 m the label reads 98.5 MHz/10.0 dBkW@150m.
        const double height = Station.EffHgtMax() > 0 ? Station.EffHgtMax() : Station.AntennaHeight();
        return mConvert::GeneralNumber(Station.Frequency()) + QStringLiteral(" MHz/") +
               ErpText(Station.TotalERP()) + u'@' + mConvert::GeneralNumber(height) + u'm';
    }
    default:
        // Leaves the label field empty; the record keeps its commas, so the later fields stay in
        // place.
        return {};
    }
}

// Field order is latitude, longitude, label, colour, azimuth, as in 51.500000,-0.120000,A,255,90.
// VertexMarkersText must keep to the same order.
QString frmMap::StationMarkerRecord(const cBCStation& Station, int LabelIndex) {
    return mConvert::FormatNumber(Station.Latitude(), u"0.000000") + u',' +
           mConvert::FormatNumber(Station.Longitude(), u"0.000000") + u',' +
           MarkerLabel(Station, LabelIndex) + u',' + QString::number(Station.GetDataSourceColour(-1)) + u',' +
           mConvert::GeneralNumber(Station.AntennaAzimuth());
}

QString frmMap::StationMarkersText(const cBCStations& Stations, const IAssignmentList* List, int LabelIndex) {
    std::unordered_set<int> highlighted;
    // Without a list each station that is not hidden gets a marker. With a list that has no
    // highlighted row, none does and the text is empty.
    if (List) {
        const std::vector<int> rows = List->HighlightedRows();
        highlighted.insert(rows.begin(), rows.end());
    }
    QString text;
    for (const auto& station : Stations) {
        if (station.Hidden()) continue;
        // A record without a row (the list stops growing at its limit) is not shown.
        if (List && !highlighted.contains(List->RowOfKey(station.Key()))) continue;
        // Written ahead of each record but the first, so skipped stations leave no empty record
        // behind.
        if (!text.isEmpty()) text += u'\r';
        text += StationMarkerRecord(station, LabelIndex);
    }
    return text;
}

QString frmMap::VertexMarkersText(const QList<cVertexIndex::Vertex>& Vertices) {
    QString text;
    for (const cVertexIndex::Vertex& vertex : Vertices) {
        if (!text.isEmpty()) text += u'\r';
        // The label field is empty and 65535 fills the colour's place; the azimuth is left off the
        // end.
        text += mConvert::FormatNumber(vertex.Latitude, u"0.000000") + u',' +
                mConvert::FormatNumber(vertex.Longitude, u"0.000000") + QStringLiteral(",,65535");
    }
    return text;
}

QString frmMap::CursorPanelText(double Latitude, double Longitude, double Angle, double Distance) {
    // The distance arrives in metres and is shown in kilometres. The angle is negated and brought
    // into one full turn, so an Angle of 90 shows as 270.
    return QStringLiteral("Cursor: ") + cBCStation::LatitudeToString(Latitude, true) + u' ' +
           cBCStation::LongitudeToString(Longitude, true) + u' ' +
           mConvert::FormatNumber(Distance / 1000, u"#,##0", true) + QStringLiteral(" km ") +
           mConvert::FormatNumber(mMaths::NormaliseAngle360(-Angle), u"0") + QStringLiteral(" \u00B0");
}

QString frmMap::PositionPanelText(const QString& prefix, double Latitude, double Longitude) {
    return prefix + cBCStation::LatitudeToString(Latitude, true) + u' ' +
           cBCStation::LongitudeToString(Longitude, true);
}

QString frmMap::HelpText() {
    return QStringList{QStringLiteral("The arrow keys scroll the map and"),
                       QStringLiteral("page up/down zooms in and out."),
                       QStringLiteral("Mouse click to centre the map and"),
                       QStringLiteral("the scroll wheel to zoom in and out."),
                       QStringLiteral("(only standard mouse drivers may work)."),
                       QStringLiteral("Double click sets a reference location."),
                       QStringLiteral("<R> centres on the marker(s). To find"),
                       QStringLiteral("a location use <CTRL> + <F>.")}
        .join(QStringLiteral("\r\n"));
}

qint32 frmMap::LimitZoom(qint32 Zoom) {
    // Both limits are themselves allowed. Steps and fits pass through here before they reach the
    // map, but kKeepView must not.
    return std::clamp(Zoom, kMinZoom, kMaxZoom);
}
