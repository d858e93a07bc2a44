/*
 * Runs the main window: a station list, a log area with two panes, menus and status panels, all
 * working on one global station collection. The constructor builds the widgets and menus, then
 * loads the settings and opens a file named on the command line. Commands arrive from menu actions
 * and from an event filter on the list, and run inside a guard that reports failures. They change
 * the collection and the model, whose rows may be fewer than the records, then refresh counts and
 * sorting. Messages gather in buffers that are copied to the panes later; closing saves the
 * settings.
 */
#include "app/frmMain.h"

#include <QTimer>

#include "app/frmSplash.h"

#include "adapters/files/mDataAdapters.h"
#include "aero/frmLegbac.h"
#include "aero/mLegbacAssessment.h"
#include "analysis/mBandScan.h"
#include "analysis/mBrificReport.h"
#include "analysis/mDuplicates.h"
#include "analysis/mFrequencyUpdates.h"
#include "analysis/mListMaintenance.h"
#include "analysis/mMatching.h"
#include "analysis/mNeighbours.h"
#include "analysis/mPreCoordinated.h"
#include "analysis/mSeparation.h"
#include "app/AssignmentList.h"
#include "app/AssignmentListModel.h"
#include "app/IFileDialogs.h"
#include "app/ctlSplitterEx.h"
#include "app/frmColumns.h"
#include "app/frmConnectionString.h"
#include "app/mAppIcon.h"
#include "app/mColumnTools.h"
#include "app/mListCommands.h"
#include "app/mMain.h"
#include "app/mMenus.h"
#include "app/mReportPane.h"
#include "app/mStationFiles.h"
#include "app/mVersionHistory.h"
#include "map/frmMap.h"
#include "model/cBCStations.h"
#include "model/cCoordinatedCountries.h"
#include "model/mBulkCommand.h"
#include "model/mCommandGuard.h"
#include "model/mConvert.h"
#include "model/mFile.h"
#include "model/mGlobals.h"
#include "editor/frmRecord.h"
#include "platform/AppError.h"
#include "platform/ConnectionString.h"
#include "platform/IUserInterface.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Each load step runs even when an earlier one failed; the failure is logged.
void RunStep(const std::function<void()>& step) {
    try {
        step();
    } catch (...) {
        // AddError puts the text in the status bar at once, but in the error buffer only while the
        // extended error option is ticked. A later step's message therefore replaces this one in
        // the status bar.
        MainServices().AddError(mDataAdapters::FailureDescription(std::current_exception()));
    }
}

void ReportFailure() {
    // Works only inside a catch block, since std::current_exception is null elsewhere. The text
    // goes to the status bar alone, so it shows whatever the extended error option says.
    MainServices().SetStatusText(mDataAdapters::FailureDescription(std::current_exception()));
}

// The modifier mask of the list events: Shift 1, Ctrl 2, Alt 4.
int ShiftMask(Qt::KeyboardModifiers modifiers) {
    // The values are bits that add up: Ctrl with Shift gives 3. Callers must test a bit, as in
    // Shift & 2, and not compare the whole number.
    int shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= 1;
    if (modifiers & Qt::ControlModifier) shift |= 2;
    if (modifiers & Qt::AltModifier) shift |= 4;
    return shift;
}

// Ends every wait cursor, however many were set.
void RestoreCursor() {
    // Qt keeps override cursors on a stack and one restore removes just the top one. Operations
    // that began inside each other would otherwise leave a wait cursor behind.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// At 96 dots per inch a pixel is 15 twips, so the default column is 1800 / 15 = 120 pixels wide.
// The window size in the constructor is converted the same way, to 504 by 365.
constexpr int kColumnWidthPixels = 1800 / 15; // 1800 twips
const QColor kListBackground(255, 255, 192);
const QString kStationFileTitle = QStringLiteral("Specify a Corvadine filename");
const QString kStationFileFilter = QStringLiteral("Corvadine file (*.cvr);;All (*.*)");
// Indexed by the position of the chosen "mnuDuplicateDistanceOption" item, so the order here has
// to match the order of those menu items: index 0 gives -4 and index 4 gives -999.
constexpr std::array<qint32, 6> kProximityCodes{-4, -3, -2, -1, -999, -9999};

} // namespace

frmMain::frmMain(const QStringList& arguments, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowIcon(mAppIcon::ApplicationIcon());
    resize(7560 / 15, 5475 / 15);
    // Done before any load step, because RunStep and the commands report their failures through
    // MainServices.
    SetMainServices(this);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    setCentralWidget(central);
    m_Splitter = new ctlSplitterEx(central);
    m_Splitter->setObjectName(QStringLiteral("splMain"));

    m_Model = new AssignmentListModel(this);
    m_List = new QTableView(central);
    m_List->setObjectName(QStringLiteral("lvAssignments"));
    m_List->setModel(m_Model);
    m_AssignmentList = std::make_unique<::AssignmentList>(*this);

    m_Tabs = new QTabWidget(central);
    m_Tabs->setObjectName(QStringLiteral("tabLog"));
    m_Error = new QPlainTextEdit;
    m_Error->setObjectName(QStringLiteral("rtxError"));
    m_Report = new QPlainTextEdit;
    m_Report->setObjectName(QStringLiteral("rtxReport"));
    m_Tabs->addTab(m_Error, QStringLiteral("Errors"));
    m_Tabs->addTab(m_Report, QStringLiteral("Report"));
    mReportPane::Install(m_Report);

    statusBar()->setObjectName(QStringLiteral("sbInfo"));
    // The position of a panel is its meaning elsewhere in the class: 0 status text, 1 record
    // count, 2 visible and hidden rows, 3 highlighted rows, 4 country filter, 5 distance filter.
    // The first has stretch 1 and takes the spare width.
    for (int i = 0; i < 6; ++i) {
        auto* panel = new QLabel(statusBar());
        panel->setObjectName(QStringLiteral("sbInfoPanel%1").arg(i + 1));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setMinimumWidth(i == 0 ? 200 : 60);
        statusBar()->addWidget(panel, i == 0 ? 1 : 0);
        m_Panels << panel;
    }

    // Created after the panels, since the slot connected below writes to panels 4 and 5 by index.
    m_Filters = new cImportFilters(this);
    connect(m_Filters, &cImportFilters::FilterStatusChanged, this,
            [this](const QString& countries, const QString& distances) {
                m_Panels[4]->setText(countries);
                m_Panels[5]->setText(distances);
            });
    connect(m_Filters, &cImportFilters::VerticesChosen, this, &frmMain::DisplayVertices);

    // Has to come before Form_Load: the load steps look up menu items and use them directly, and
    // AddMessage reads m_ExtendedErrors, which BuildMenus sets.
    BuildMenus();

    // Three objects are watched because Qt delivers the events to different ones: resizing to the
    // central widget, keys and focus to the view itself, and mouse buttons to the view's viewport.
    // FilterEvent tells them apart by the watched pointer.
    central->installEventFilter(this);
    m_List->installEventFilter(this);
    m_List->viewport()->installEventFilter(this);
    connect(m_List, &QTableView::clicked, this, [this] {
        mCommandGuard::Run(QStringLiteral("List click"), [this] { lvAssignments_ItemClick(); });
    });
    connect(m_List->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        mCommandGuard::Run(QStringLiteral("Column click"),
                           [this, column] { lvAssignments_ColumnClick(column); });
    });

    Form_Load(arguments);
}

frmMain::~frmMain() {
    // closeEvent normally has done this already and set m_Unloaded. A window destroyed without
    // being closed still saves its settings here.
    if (!m_Unloaded) Form_Unload();
    // The rows go before the stations they show. The collection is a child of this window and Qt
    // would delete it later anyway, but deleting it here allows the global pointer to be reset, so
    // nothing is left pointing at a dead object. A collection with another parent is left alone.
    m_Model->Clear();
    if (g_BCStations && g_BCStations->parent() == this) {
        delete g_BCStations;
        g_BCStations = nullptr;
    }
    delete g_CoordinatedCountries;
    g_CoordinatedCountries = nullptr;
    if (&MainServices() == this) SetMainServices(nullptr);
}

// --- Lifecycle ---

void frmMain::Form_Load(const QStringList& arguments) {
    // The order of the steps matters. The collections exist before anything fills them, the
    // columns and font get their defaults before the stored settings are laid over them, and the
    // settings are in force before StartupOpen reads a file into the list. Each step has its own
    // RunStep, so one failure does not take the later ones with it.
    RunStep([] {
        delete g_CoordinatedCountries;
        g_CoordinatedCountries = new cCoordinatedCountries();
    });
    RunStep([this] {
        // Adding a station raises StationAdded, and this connection passes it on to the model.
        // Code that adds records to the collection therefore does not insert rows itself.
        g_BCStations = new cBCStations(this);
        m_Model->setStations(g_BCStations);
        connect(g_BCStations, &cBCStations::StationAdded, this, &frmMain::g_BCStations_StationAdded);
    });
    RunStep([this] {
        QFont windowFont = font();
        windowFont.setFamily(QStringLiteral("Tahoma"));
        setFont(windowFont);
    });
    RunStep([this] {
        m_Tabs->setCurrentIndex(0);
        ClearPanesAndBuffers();
        m_Error->setReadOnly(true);
        m_Error->setLineWrapMode(QPlainTextEdit::NoWrap);
        m_Report->setLineWrapMode(QPlainTextEdit::NoWrap);
    });
    RunStep([this] { m_Splitter->AttachObjects(m_List, m_Tabs, 20, 80, 0, 100, true); });
    RunStep([this] {
        // The lookups are used without a null test, so each of these names has to exist in the
        // menu table or among the format items that BuildMenus adds.
        for (const char* name :
             {"mnuImportOfcom_", "mnuExportOfcom_", "mnuUpdateListSBS", "mnuTechReg", "mnuStatListOption"})
            MenuItem(QLatin1String(name))->setVisible(false);
        MenuItem(QStringLiteral("mnuFilterList"), 1)->setVisible(false);
        MenuItem(QStringLiteral("mnuFrequencyBand"), 0)->setVisible(false);
    });
    RunStep([this] { InitListColumns(); });
    // The stored settings take the place of these defaults once they are read.
    RunStep([this] {
        QFont listFont(QStringLiteral("Lucida Console"), 9);
        listFont.setStyleHint(QFont::TypeWriter);
        SetListFont(listFont);
    });
    RunStep([this] { LoadRegistrySettings(); });
    RunStep([this] { UpdateFilterStatus(); });
    RunStep([] { mMain::FillCoordinatedCountries(*g_CoordinatedCountries); });
    RunStep([this, &arguments] { StartupOpen(arguments); });
    RunStep([this] { SetAllItemsSelected(m_List, false); });
    RunStep([this] { UpdateStatusCounts(); });
    // Messages logged by the earlier steps are still in the buffers and reach the panes here.
    RunStep([this] { CopyBuffersToPanes(); });
    // The notes of a new version, unless the start-up open reported.
    RunStep([this] {
        // Runs after the buffers are copied, because that copy replaces the whole text of the
        // Report pane, while the history is given the pane itself.
        if (m_Settings.VersionChanged() && m_ReportBuffer.isEmpty())
            mVersionHistory::ShowVersionHistory(true, m_Report);
    });
}

void frmMain::Form_Activate() {
    // The flag is set before any work: showing the splash window and processing events can bring
    // another activation, which would otherwise enter this method again.
    if (m_Activated) return;
    m_Activated = true;
    ShowSplash();
    QCoreApplication::processEvents(); // lets the splash window paint
    // These two calls build the map window and the editor ahead of their first use without showing
    // them. Both functions create their window once and return the same one afterwards.
    MapWindow();
    RecordEditor();
}

frmRecord* frmMain::RecordEditor() {
    if (!m_RecordEditor) {
        m_RecordEditor = new frmRecord(this);
        // The editor asks for the map window through this callback when it wants it, so it holds
        // no pointer of its own from here and gets the one window that the rest of the class uses.
        m_RecordEditor->MapWindowProvider = [this] { return MapWindow(); };
    }
    return m_RecordEditor;
}

frmMap* frmMain::MapWindow() {
    if (!m_MapWindow) {
        m_MapWindow = new frmMap(this);
        // The map window's option toggles show in the "Map options" menu,
        // whose items keep the flags.
        m_MapWindow->MapOptionChanged = [this](const QString& item, bool checked) {
            // Setting the check mark is enough to change the option. For the map flags,
            // BindMenuHandlers connects toggled to the global variable, so the path runs from the
            // map window to the menu item and from there to the flag.
            if (QAction* action = MenuItem(item)) action->setChecked(checked);
        };
    }
    return m_MapWindow;
}

void frmMain::ShowSplash() {
    // The start-up splash and the About command share this one window. While it is visible,
    // SplashVisible holds back several commands.
    if (!m_Splash) m_Splash = new frmSplash(this);
    m_Splash->show();
    m_Splash->SetTopMostWindow(true, this);
}

void frmMain::mnuLEGBAC_Click() {
    // The window is built on the first click and kept, while the stations passed to it are
    // gathered again on each click, so ticks changed since the last time are taken into account.
    if (!m_Legbac) {
        m_Legbac = new frmLegbac(this);
        m_Legbac->OpenFileDialog = [](const QString& title, const QString& folder, const QString& fileName,
                                      const QString& filter) {
            return FileDialogs().OpenFileDialog(title, folder, fileName, filter);
        };
    }
    m_Legbac->ShowCompatibility(mLegbacAssessment::CheckedFmClones(*g_BCStations));
}

frmLegbac* frmMain::Legbac() const {
    return m_Legbac;
}

void frmMain::Form_Unload() {
    // Set first, so that closeEvent and the destructor do not both run the unload. The settings
    // are saved while the list, menus and filters still hold the values CollectSettings reads; the
    // rows are cleared before the records, and the child windows go last.
    m_Unloaded = true;
    RunStep([this] { SaveRegistrySettings(); });
    if (g_CoordinatedCountries) g_CoordinatedCountries->Clear();
    m_Model->Clear();
    if (g_BCStations) g_BCStations->Clear();
    delete m_Splash;
    delete m_Legbac;
    delete m_MapWindow;
    delete m_RecordEditor;
}

bool frmMain::event(QEvent* e) {
    const auto activate = [this] {
        mCommandGuard::Run(QStringLiteral("Window activation"), [this] { Form_Activate(); });
    };
    // Activation may arrive twice at start, once as the real event and once from the timer started
    // by the first Show. m_Activated turns the second into a no-op. The zero timer lets the show
    // event finish before other windows are opened.
    if (e->type() == QEvent::WindowActivate) activate();
    // Without a window manager no activation follows the first show.
    if (e->type() == QEvent::Show && !m_Activated) QTimer::singleShot(0, this, activate);
    return QMainWindow::event(e);
}

void frmMain::closeEvent(QCloseEvent* e) {
    // The event is accepted even when the unload fails, so an error while saving the settings
    // cannot keep the window open.
    if (!m_Unloaded) mCommandGuard::Run(QStringLiteral("Window close"), [this] { Form_Unload(); });
    e->accept();
}

namespace {

// The name of a list event in failure reports.
QString EventCommandName(const QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress: {
        // The key is named with its modifiers, so a failing batch update is reported as "Key
        // Ctrl+B" on most platforms and not just as a key press.
        const auto* key = static_cast<const QKeyEvent*>(e);
        return QStringLiteral("Key ") +
               QKeySequence(key->keyCombination()).toString(QKeySequence::NativeText);
    }
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
        return QStringLiteral("List counts");
    case QEvent::MouseButtonDblClick:
        return QStringLiteral("List double click");
    case QEvent::MouseButtonPress:
        return QStringLiteral("List click");
    default:
        return QStringLiteral("Window event");
    }
}

} // namespace

bool frmMain::eventFilter(QObject* watched, QEvent* e) {
    bool consumed = false;
    // When the handler failed, presses and double clicks still count as consumed. Passing them on
    // would let the list apply its own action after a command that stopped halfway. Other events
    // continue to the widget as usual.
    if (!mCommandGuard::Run(EventCommandName(e), [&] { consumed = FilterEvent(watched, e); }))
        return e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonDblClick ||
               e->type() == QEvent::MouseButtonPress;
    return consumed || QMainWindow::eventFilter(watched, e);
}

bool frmMain::FilterEvent(QObject* watched, QEvent* e) {
    if (watched == centralWidget() && e->type() == QEvent::Resize) {
        // The splitter covers the client area above the status bar.
        m_Splitter->setGeometry(centralWidget()->rect());
        // Puts the splitter behind the list and the tabs, which were created on the same parent
        // and have to stay visible over the area it covers.
        m_Splitter->lower();
    } else if (watched == m_List || watched == m_List->viewport()) {
        switch (e->type()) {
        case QEvent::KeyRelease:
        case QEvent::MouseButtonRelease:
            // The counts are taken when a key or button is released, so dragging over many rows
            // does not recount them for each row passed.
            UpdateStatusCounts();
            break;
        case QEvent::FocusOut:
            if (watched == m_List) m_List->setToolTip(QString());
            break;
        case QEvent::KeyPress:
            if (watched == m_List) {
                auto* key = static_cast<QKeyEvent*>(e);
                const int shift = ShiftMask(key->modifiers());
                const int code = key->key();
                // Called for each key press in the list. Keys it has no command for, such as the
                // arrows, fall through to the view below, which moves the current row.
                lvAssignments_KeyDown(code, shift);
                // The list's own handling of these keys is replaced.
                static const QList<int> ctrlKeys{Qt::Key_R, Qt::Key_A, Qt::Key_D, Qt::Key_I,
                                                 Qt::Key_S, Qt::Key_U, Qt::Key_T, Qt::Key_H,
                                                 Qt::Key_B, Qt::Key_M, Qt::Key_C};
                // Returning true keeps the key from the view. Otherwise Qt would also handle some
                // of them: on Ctrl+C the view copies the current cell, which would overwrite the
                // text ListCopy has just put on the clipboard.
                if (((shift & 2) && ctrlKeys.contains(code)) || code == Qt::Key_Delete ||
                    code == Qt::Key_Insert || code == Qt::Key_Return || code == Qt::Key_Enter ||
                    code == Qt::Key_F9)
                    return true;
            }
            break;
        case QEvent::MouseButtonDblClick:
            if (watched == m_List->viewport()) {
                lvAssignments_DblClick();
                return true;
            }
            break;
        case QEvent::MouseButtonPress:
            if (watched == m_List->viewport()) {
                auto* mouse = static_cast<QMouseEvent*>(e);
                if (mouse->button() == Qt::RightButton) {
                    // The press is consumed, so the view does not move the highlight to the row
                    // under the pointer and the menu works on the rows highlighted before the
                    // click.
                    lvAssignments_MouseDown(2, ShiftMask(mouse->modifiers()),
                                            mouse->globalPosition().toPoint());
                    return true;
                }
            }
            break;
        default:
            break;
        }
    }
    return false;
}

void frmMain::SetCaption(const QString& FileName) {
    // Besides the title this sets g_Filename, the name handed to the reports, so it must be called
    // whenever the document changes its file. The title shows the bare file name, g_Filename keeps
    // the text as given. An empty name leaves the bracketed part out.
    QString caption =
        ApplicationTitle + u' ' + VersionText() + QStringLiteral(" build ") + QString::number(AppRevision);
    if (!FileName.isEmpty()) caption += QStringLiteral(" - [") + mFile::GetFileName(FileName) + u']';
    setWindowTitle(caption);
    g_Filename = FileName;
}

void frmMain::StartupOpen(const QStringList& arguments) {
    QString path = mStationFiles::CommandLinePath(arguments);
    if (mStationFiles::NamesExistingFile(path)) {
        // Remembered in full: the working folder may change before it is used again.
        path = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
        SetCaption(path);
        // The caption takes any existing file, but m_CorvadineFile, where the next file dialog
        // starts, changes only when the name is that of a station file and the open reports
        // success.
        if (mStationFiles::IsStationFileName(path) && OpenStationFile(path, false)) m_CorvadineFile = path;
    } else {
        SetCaption(QString());
    }
    SetAllItemsSelected(m_List, false);
    UpdateStatusCounts();
    CopyBuffersToPanes();
}

bool frmMain::OpenStationFile(const QString& path, bool MergeRecords) {
    return mStationFiles::OpenStationFile(*g_BCStations, path, MergeRecords);
}

void frmMain::mnuQuit_Click() {
    close();
}

// --- Messages and status ---

void frmMain::AddError(const QString& sMessage) {
    // The status bar gets the message in any case. AddMessage may drop it, depending on the
    // extended error option.
    SetStatusText(sMessage);
    AddMessage(true, sMessage);
}

void frmMain::AddMessage(bool IsError, const QString& sMessage) {
    // Errors are dropped here, not merely hidden, while the option is off: ticking it later does
    // not bring them back. Report lines are kept regardless. The text stays in its buffer until
    // CopyBuffersToPanes runs.
    if (IsError && !m_ExtendedErrors->isChecked()) return;
    QString& target = IsError ? m_ErrorBuffer : m_ReportBuffer;
    if (!target.isEmpty()) target += QStringLiteral("\r\n");
    target += sMessage;
}

void frmMain::SetStatusText(const QString& text) {
    m_Panels[0]->setText(text);
}

QString frmMain::PanelText(int panel) const {
    // Panels are numbered from 1 here, while m_Panels starts at 0: PanelText(1) is the status text
    // and PanelText(6) the distance filter. A number outside that range gives an empty string.
    return panel >= 1 && panel <= m_Panels.size() ? m_Panels[panel - 1]->text() : QString();
}

void frmMain::ClearPanesAndBuffers() {
    m_Error->clear();
    m_Report->clear();
    m_ErrorBuffer.clear();
    m_ReportBuffer.clear();
}

void frmMain::ClearDocument(bool records) {
    // A merge passes false and keeps the records, the rows and the running index; it clears just
    // the texts of the previous operation. For a new document the rows are cleared before the
    // collection they show.
    if (records) {
        m_Model->Clear();
        g_BCStations->Clear();
        g_NextIndex = 0;
    }
    // Stops before panels 4 and 5: they describe the filters, which outlast a document.
    for (int panel = 0; panel < 4; ++panel)
        m_Panels[panel]->clear();
    ClearPanesAndBuffers();
}

void frmMain::CopyBuffersToPanes() {
    // The buffers replace the whole text of both panes. Text written straight to a pane, as the
    // version history is, stays just until the next copy.
    m_Error->setPlainText(m_ErrorBuffer);
    m_Report->setPlainText(m_ReportBuffer);
}

void frmMain::UpdateStatusCounts() {
    const int selected = AssignmentListModel::CountRows(m_List->selectionModel()->selection());
    // With no row highlighted the current row is dropped as well, because the tool tip and the row
    // menu go by the current index and would otherwise act on a row the user no longer sees as
    // chosen.
    if (selected == 0) {
        SetAllItemsSelected(m_List, false);
        m_List->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    const int records = g_BCStations ? g_BCStations->Count() : 0;
    const int rows = m_Model->rowCount();
    // Hidden records are those in the collection without a row in the model: 100 records with 80
    // rows show as "80/20 visible/hidden".
    m_Panels[1]->setText(QString::number(records) + QStringLiteral(" records(s)"));
    m_Panels[2]->setText(QString::number(rows) + u'/' + QString::number(records - rows) +
                         QStringLiteral(" visible/hidden"));
    m_Panels[3]->setText(QString::number(selected) + QStringLiteral(" selected"));
}

void frmMain::UpdateFilterStatus() {
    m_Filters->UpdateFilterStatus();
}

bool frmMain::CheckCountryFilter(cBCStation& station) {
    return m_Filters->CheckCountryFilter(station);
}

bool frmMain::CheckDistanceFilter(cBCStation& station) {
    return m_Filters->CheckDistanceFilter(station);
}

void frmMain::DoEvents() {
    // Lets a status text or cursor set just before appear during a long step. Waiting input is
    // handled here too, so callers should have their state in order first.
    QCoreApplication::processEvents();
}

// --- The list ---

void frmMain::InitListColumns() {
    // Runs at start-up and again after the stored settings are deleted, so it must put back
    // everything a user can change about the columns: title, position, visibility and width.
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_List->setShowGrid(true);
    m_List->setWordWrap(false);
    m_List->setTextElideMode(Qt::ElideRight);
    m_List->verticalHeader()->hide();
    m_List->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* header = m_List->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette palette = m_List->palette();
    palette.setColor(QPalette::Base, kListBackground);
    // The highlight keeps its colours when another window has the focus, so the chosen rows stay
    // recognisable while the user works in the editor or on the map.
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    m_List->setPalette(palette);

    // Columns in collection order, default titles and widths, all shown.
    for (int column = 0; column < AssignmentListModel::ColumnCount; ++column) {
        m_Model->setHeaderData(column, Qt::Horizontal,
                               AssignmentListModel::Columns()[std::size_t(column)].Title);
        // Positions are settled from the left, and a move to position n leaves those before n
        // alone. Starting from the order 2,0,1, column 0 moves first and gives 0,2,1, then column
        // 1 moves and gives 0,1,2.
        const int visual = header->visualIndex(column);
        if (visual != column) header->moveSection(visual, column);
        header->showSection(column);
        header->resizeSection(column, kColumnWidthPixels);
    }
}

void frmMain::g_BCStations_StationAdded(cBCStation* Station) {
    m_Model->StationAdded(Station);
}

void frmMain::RefreshLvAssignmentsItem(const cBCStation& Station) {
    m_Model->RefreshLvAssignmentsItem(Station);
}

void frmMain::SetAllItemsSelected(QTableView* list, bool selected) {
    // Neither call changes the current index; UpdateStatusCounts resets that when no highlight is
    // left.
    if (selected)
        list->selectAll();
    else
        list->clearSelection();
}

void frmMain::SetListFont(const QFont& listFont) {
    m_List->setFont(listFont);
    m_Model->setListFont(listFont);
    // Row heights are fixed and do not follow the font by themselves, so each font change has to
    // set them: a font 12 pixels high gives rows of 18.
    m_List->verticalHeader()->setDefaultSectionSize(QFontMetrics(listFont).height() + 6);
}

void frmMain::SetListSorted(bool sorted) {
    // The arrow in the header is taken from the model's key and order, so the model has to be
    // given both before this is called. Long operations pass false at their start and true at
    // their end.
    m_Model->setSorted(sorted);
    QHeaderView* header = m_List->horizontalHeader();
    header->setSortIndicatorShown(sorted);
    if (sorted) header->setSortIndicator(m_Model->SortKey(), m_Model->SortOrder());
}

void frmMain::lvAssignments_ColumnClick(int column) {
    // The first column sorts at once; the others ask through the popup, and exec waits for the
    // answer. Choosing "mnuSort" goes on below, another item runs its own action, and a dismissed
    // popup returns null, which matches none of them and ends here.
    if (column != 0) {
        const QAction* chosen = m_PopupCol->exec(QCursor::pos());
        if (chosen != MenuItem(QStringLiteral("mnuSort"))) {
            if (chosen == MenuItem(QStringLiteral("mnuEnum")))
                EnumerateColumnValues(column);
            else if (chosen == MenuItem(QStringLiteral("mnuColumns")))
                ShowColumnChooser();
            else if (chosen == MenuItem(QStringLiteral("mnuFindInColumn")))
                FindInColumn(column);
            return;
        }
    }
    m_Model->setSortKey(column);
    // The direction flips at each sort, also when the column changes: after an ascending sort of
    // one column, a click on another sorts that one in descending order.
    m_Model->setSortOrder(m_Model->SortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                     : Qt::AscendingOrder);
    if (m_Model->Sorted()) m_Model->sort(column, m_Model->SortOrder());
    SetListSorted(true);
    m_List->scrollTo(m_List->currentIndex());
}

namespace {

QStringList ColumnCells(const AssignmentListModel& model, int column) {
    // The position in the returned list is the row number, which FindInColumn relies on when it
    // turns matches back into rows. Hidden records have no row and so are not searched.
    QStringList cells;
    const int rows = model.rowCount();
    cells.reserve(rows);
    for (int row = 0; row < rows; ++row)
        cells << model.Text(row, column);
    return cells;
}

} // namespace

void frmMain::EnumerateColumnValues(int column) {
    try {
        mColumnTools::EnumerateColumnValues(ColumnCells(*m_Model, column));
    } catch (...) {
        ReportFailure();
    }
}

void frmMain::FindInColumn(int column) {
    const std::optional<QString> answer =
        UserInterface().InputBox(QStringLiteral("Search phrase (?* are wildcards)"),
                                 QStringLiteral("Find in column"), QStringLiteral("*"));
    BeginLongOperation();
    DoEvents();
    int count = 0;
    try {
        // After a cancelled or empty answer the highlight stays as it was and the count stays 0,
        // but the sorting and the cursor are still put back below.
        if (answer && !answer->isEmpty()) {
            const QList<int> rows = mColumnTools::MatchingRows(ColumnCells(*m_Model, column), *answer);
            count = int(rows.size());
            // Runs of matching rows, set in one selection change.
            QItemSelection matches;
            const int lastColumn = m_Model->columnCount() - 1;
            // Neighbouring rows are joined into one range: matches in rows 2, 3, 4 and 9 become
            // the ranges 2-4 and 9-9. This depends on the rows arriving in ascending order. Each
            // range spans all columns, so Select works without the Rows flag.
            for (int i = 0; i < rows.size();) {
                int j = i;
                while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
                    ++j;
                matches.append(
                    QItemSelectionRange(m_Model->index(rows[i], 0), m_Model->index(rows[j], lastColumn)));
                i = j + 1;
            }
            m_List->selectionModel()->clearSelection();
            m_List->selectionModel()->select(matches, QItemSelectionModel::Select);
            if (!rows.isEmpty()) m_List->scrollTo(m_Model->index(rows.first(), 0));
        }
        SetStatusText(QStringLiteral("Found ") + QString::number(count) + QStringLiteral(" record(s)"));
    } catch (...) {
        ReportFailure();
    }
    // Undoes BeginLongOperation by hand. EndLongOperation would also copy the message buffers over
    // the panes, which a search has no need to do.
    SetListSorted(true);
    RestoreCursor();
    UpdateStatusCounts();
}

void frmMain::ShowColumnChooser() {
    // The chooser is not modal and deletes itself on closing, so no pointer to it is kept. It
    // works on m_ColumnTags directly, which makes the remembered widths part of this window's
    // state, and renames go through the model's header data.
    auto* chooser = new frmColumns(m_List, &m_ColumnTags, this);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->setRenameFunction(
        [this](int column, const QString& title) { m_Model->setHeaderData(column, Qt::Horizontal, title); });
    chooser->setModal(false);
    chooser->show();
}

void frmMain::lvAssignments_ItemClick() {
    const QModelIndex current = m_List->currentIndex();
    // Also called after commands that may have removed or hidden the current row, so having no
    // current row is a normal case and clears the tip.
    if (!current.isValid()) {
        m_List->setToolTip(QString());
        return;
    }
    const cBCStation& station = m_Model->StationAt(current.row());
    // The first argument is true when the power unit is dBW. The tip text depends on it, which is
    // why OneOfN_Click clears the tip when the unit changes.
    m_List->setToolTip(station.AssignmentInfoToString(g_PowerUnitIndex > 0, false));
}

// --- List commands ---

bool frmMain::SplashVisible() const {
    // Several commands that would open the map or the editor test this first and leave that part
    // out while the splash window is up.
    return m_Splash && m_Splash->isVisible();
}

std::vector<int> frmMain::HighlightedRows() const {
    return m_AssignmentList->HighlightedRows();
}

IAssignmentList& frmMain::List() const {
    return *m_AssignmentList;
}

void frmMain::lvAssignments_KeyDown(int KeyCode, int Shift) {
    // Keys are looked up in two passes: first those that work without Ctrl, then, past the test
    // below, Delete and the Ctrl commands. The keys of the first pass have no case in the second
    // and so end in its default branch at the latest.
    switch (KeyCode) {
    case Qt::Key_F9:
        if (!SplashVisible()) MapWindow()->ShowPlain();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (g_BCStations->Count() > 0 && !SplashVisible()) ListEdit();
        break;
    case Qt::Key_Insert:
        ListNewRecord();
        break;
    default:
        break;
    }
    // Testing the bit lets Ctrl+Shift+S (mask 3) through as well as Ctrl+S (mask 2), while a plain
    // S (mask 0) returns here and is left to the list.
    if (!(Shift & 2) && KeyCode != Qt::Key_Delete) return;
    switch (KeyCode) {
    case Qt::Key_R:
        ListDuplicate();
        break;
    case Qt::Key_A:
        SetAllItemsSelected(m_List, true);
        break;
    case Qt::Key_D:
        SetAllItemsSelected(m_List, false);
        break;
    case Qt::Key_I:
        ListInvert();
        break;
    case Qt::Key_S:
    case Qt::Key_U:
    case Qt::Key_T: {
        const auto mode = KeyCode == Qt::Key_S   ? mListCommands::CheckMode::Tick
                          : KeyCode == Qt::Key_U ? mListCommands::CheckMode::Clear
                                                 : mListCommands::CheckMode::Reverse;
        mBulkCommand::RunBulkCommand(List(), [&] { mListCommands::SetChecks(List(), mode); });
        break;
    }
    case Qt::Key_H:
        mBulkCommand::RunBulkCommand(List(), [this] { mListCommands::Hide(List()); });
        break;
    case Qt::Key_B:
        // Only a confirmed batch that wrote records reports them.
        if (List().HighlightedRows().size() > 1) {
            const int updated = RecordEditor()->BatchUpdate(*g_BCStations, &List());
            if (updated > 0)
                SetStatusText(QStringLiteral("Updated ") + QString::number(updated) +
                              QStringLiteral(" record(s)"));
        }
        break;
    case Qt::Key_M:
        if (!List().HighlightedRows().empty() && !SplashVisible())
            MapWindow()->ShowStations(*g_BCStations, &List());
        SetStatusText(QString());
        break;
    case Qt::Key_C:
        ListCopy();
        break;
    case Qt::Key_Delete:
        // Unlike Hide, which gets the list alone, this is given the collection too, since the
        // records themselves are to go and not just their rows.
        mBulkCommand::RunBulkCommand(List(), [this] { mListCommands::Delete(List(), *g_BCStations); });
        break;
    default:
        // A Ctrl key without a command skips the closing steps, so the status counts, the sorting
        // and the cursor are left untouched.
        return;
    }
    ListClosingSteps();
}

void frmMain::ListClosingSteps() {
    // The counts come first because they drop the current index when no row is highlighted. The
    // later lvAssignments_ItemClick then finds no current row and clears the tool tip, so no text
    // of a deleted or hidden station stays behind.
    UpdateStatusCounts();
    SetListSorted(true);
    lvAssignments_ItemClick();
    RestoreCursor();
}

void frmMain::ListEdit() {
    // The list is limited to a single row while the editor has it. The failure is caught here and
    // not left to the command guard, because the extended selection mode has to be put back on
    // that path too.
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    try {
        RecordEditor()->ShowEdit(*g_BCStations, &List());
    } catch (...) {
        ReportFailure();
    }
    m_List->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void frmMain::lvAssignments_DblClick() {
    if (g_BCStations->Count() > 0 && !SplashVisible()) ListEdit();
}

void frmMain::ListNewRecord() {
    const QString key = NextStationKey();
    auto station = std::make_shared<cBCStation>();
    station->setImportSource(mDataAdapters::ImportSourceText(QString(), QString()));
    // The empty record enters the collection before it is edited, and the model learns of it
    // through StationAdded. The editor therefore works on an ordinary row, and an abandoned record
    // is taken out again at the end.
    g_BCStations->Add(station, key);
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    // The new record is found by its key, wherever a sorted list puts its row.
    const int row = m_Model->RowOfKey(key);
    if (row >= 0) {
        m_List->selectionModel()->setCurrentIndex(
            m_Model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        if (!SplashVisible()) {
            try {
                RecordEditor()->ShowEdit(*g_BCStations, &List());
            } catch (...) {
                ReportFailure();
            }
        }
    }
    m_List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A new record left without a frequency goes again.
    if (g_BCStations->InCollection(key) && !(g_BCStations->Item(key).Frequency() > 0)) {
        // The row is looked up afresh, since editing or sorting may have moved it and a record
        // without a row gives -1. It is removed before the record it shows.
        const int left = m_Model->RowOfKey(key);
        if (left >= 0) m_Model->RemoveRow(left);
        g_BCStations->Remove(key);
    }
    UpdateStatusCounts();
}

void frmMain::ListDuplicate() {
    if (UserInterface().MessageBox(QStringLiteral("Duplicate the highlighted records?"),
                                   IUserInterface::Buttons::YesNo, IUserInterface::Icon::Question,
                                   ApplicationTitle) != IUserInterface::Answer::Yes)
        return;
    // The keys first: new rows of a sorted list move the highlighted ones.
    QStringList keys;
    // A key keeps naming the same record while row numbers shift. With highlighted rows 2 and 5, a
    // copy sorted in at row 3 would push the second record to row 6.
    for (int row : HighlightedRows())
        keys << m_Model->KeyAt(row);
    int count = 0;
    for (const QString& source : keys) {
        const QString key = NextStationKey();
        // The shared pointer takes over the clone at once, so it is released even if one of the
        // following calls throws.
        std::shared_ptr<cBCStation> copy(g_BCStations->Item(source).Clone());
        copy->setImportSource(mDataAdapters::ImportSourceText(QString(), QString()));
        // The copy becomes a record of its own: keeping the UUID would give two records the same
        // identity. Its import source is reset as for a new record, and the change is put down to
        // the current user and time.
        copy->setUUID(QString());
        copy->setLastModifiedDate(QDateTime::currentDateTime());
        copy->setLastModifiedBy(g_CurrentUser);
        g_BCStations->Add(copy, key);
        ++count;
    }
    if (count > 0)
        SetStatusText(QStringLiteral("Duplicated ") + QString::number(count) + QStringLiteral(" record(s)"));
}

void frmMain::ListInvert() {
    const int rows = m_Model->rowCount();
    if (rows == 0) return;
    // The runs of rows without highlight, set in one selection change.
    const int lastColumn = m_Model->columnCount() - 1;
    QItemSelection inverse;
    int next = 0;
    const auto addRun = [&](int first, int last) {
        if (first <= last)
            inverse.append(QItemSelectionRange(m_Model->index(first, 0), m_Model->index(last, lastColumn)));
    };
    // Each highlighted row closes the run before it. With 10 rows and highlights in 3 and 4, the
    // calls are 0-2, then 4-3, which addRun skips as empty, and finally 5-9. The highlighted rows
    // must come in ascending order for this.
    for (int row : HighlightedRows()) {
        addRun(next, row - 1);
        next = row + 1;
    }
    addRun(next, rows - 1);
    // Whole-row ranges without the Rows flag, and clearing first, spare the
    // selection model its range-by-range merging.
    m_List->selectionModel()->clearSelection();
    m_List->selectionModel()->select(inverse, QItemSelectionModel::Select);
}

QString frmMain::HighlightedRowsText() const {
    const QHeaderView* header = m_List->horizontalHeader();
    QList<int> columns;
    // Walking by visual position gives the copied text the column order seen on screen. Width 0 is
    // tested as well as hidden, because the column chooser takes a column away by narrowing it to
    // 0.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (!header->isSectionHidden(column) && header->sectionSize(column) > 0) columns << column;
    }
    QStringList lines;
    QStringList cells;
    for (int column : columns)
        cells << u'"' + m_Model->headerData(column, Qt::Horizontal).toString().trimmed() + u'"';
    lines << cells.join(u'\t');
    for (int row : HighlightedRows()) {
        cells.clear();
        for (int column : columns) {
            // Numbers are copied bare and other text is quoted with inner quotes doubled: 97.5
            // stays 97.5, while 5" mast becomes "5"" mast". An empty cell becomes a pair of
            // quotes, so it still holds its place between the tabs.
            QString text = m_Model->Text(row, column).trimmed();
            if (text.isEmpty() || !mConvert::IsNumeric(text, true))
                text = u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
            cells << text;
        }
        lines << cells.join(u'\t');
    }
    return lines.join(QStringLiteral("\r\n"));
}

void frmMain::ListCopy() {
    UserInterface().SetClipboardText(HighlightedRowsText());
    const int count = AssignmentListModel::CountRows(m_List->selectionModel()->selection());
    SetStatusText(QStringLiteral("Copied ") + QString::number(count) +
                  QStringLiteral(" record(s) to clipboard"));
}

void frmMain::lvAssignments_MouseDown(int Button, int, const QPoint& globalPos) {
    if (Button != 2) return;
    // A highlight without a current row counts as nothing chosen, and then no menu appears.
    const int count = m_List->currentIndex().isValid()
                          ? AssignmentListModel::CountRows(m_List->selectionModel()->selection())
                          : 0;
    if (count == 0) return;
    // These three items are offered with exactly one highlighted row. Qt does not fire the
    // shortcut of an invisible action, which is why BindMenuHandlers gives Ctrl+W an action of its
    // own.
    for (const char* name : {"mnuBandScanReport", "mnuSearchPrecoordinated", "mnuComputeDistances"})
        MenuItem(QLatin1String(name))->setVisible(count == 1);
    m_PopupRow->popup(globalPos);
}

// --- Menus ---

void frmMain::Register(const QString& name, int index, QAction* action) {
    // Several items may share a name and differ by index, so the lookup key is made of both. An
    // index of -1 marks an item that stands alone and gets no Index property. Registering the same
    // pair again replaces the earlier entry.
    action->setObjectName(name);
    if (index >= 0) action->setProperty("Index", index);
    m_MenuItems.insert(mMenus::EntryKey(name, index), action);
}

QAction* frmMain::MenuItem(const QString& name, int index) const {
    // Gives null for an unknown name and index. UpdateMRUMenu uses that to see which items it
    // still has to create.
    return m_MenuItems.value(mMenus::EntryKey(name, index), nullptr);
}

QString frmMain::CommandName(const QString& name, int index) const {
    return m_CommandNames.value(mMenus::EntryKey(name, index));
}

void frmMain::ConnectCommand(QAction* item, const QString& commandName, std::function<void()> handler) {
    // triggered fires when the user picks the item or presses its key, but not on setChecked.
    // Restoring check marks from the settings therefore runs no command.
    connect(item, &QAction::triggered, this,
            [commandName, handler = std::move(handler)] { mCommandGuard::Run(commandName, handler); });
}

void frmMain::ReportCommandFailure(const QString& command, const QString& description) {
    // With a command name the text reads like "File > Open: description". It goes into the buffer
    // as well as the pane, so the next CopyBuffersToPanes does not wipe the message out.
    const QString text = command.isEmpty() ? description : command + QStringLiteral(": ") + description;
    SetStatusText(text);
    // Shown whatever the extended error option says; the report pane is left alone.
    if (!m_ErrorBuffer.isEmpty()) m_ErrorBuffer += QStringLiteral("\r\n");
    m_ErrorBuffer += text;
    m_Error->setPlainText(m_ErrorBuffer);
    m_Tabs->setCurrentIndex(0);
}

QMenu* frmMain::AddMenu(QWidget* parent, const QString& name, const QString& caption, int index) {
    QMenu* menu = nullptr;
    // The kind of parent decides the kind of menu: on a menu bar it becomes a top menu, in a menu
    // a submenu, and for any other widget a free popup owned by the window. Registering the menu's
    // action lets MenuItem reach a whole menu, for instance to hide it.
    if (auto* bar = qobject_cast<QMenuBar*>(parent))
        menu = bar->addMenu(caption);
    else if (auto* owner = qobject_cast<QMenu*>(parent))
        menu = owner->addMenu(caption);
    else
        menu = new QMenu(caption, this);
    menu->setObjectName(name);
    Register(name, index, menu->menuAction());
    return menu;
}

QAction* frmMain::AddItem(QMenu* menu, const QString& name, const QString& caption, int index,
                          const QKeySequence& shortcut) {
    QAction* action = menu->addAction(caption);
    action->setShortcut(shortcut);
    // A command is enabled when its handler is connected.
    action->setEnabled(false);
    Register(name, index, action);
    return action;
}

QAction* frmMain::AddCheck(QMenu* menu, const QString& name, const QString& caption, bool checked) {
    // A check mark needs no command handler, since its state is read when an operation wants it.
    // It is therefore enabled here and does not wait for BindMenuHandlers.
    QAction* action = AddItem(menu, name, caption);
    action->setCheckable(true);
    action->setChecked(checked);
    action->setEnabled(true);
    return action;
}

QAction* frmMain::AddChoice(QMenu* menu, const QString& name, const QString& caption, int index) {
    QAction* action = AddItem(menu, name, caption, index);
    // The reference points into the hash, so a group created below is stored under this name.
    // Choices with the same name share one exclusive group, which is what makes ticking one clear
    // the others.
    QActionGroup*& group = m_MenuGroups[name];
    if (!group) {
        group = new QActionGroup(this);
        group->setExclusive(true);
    }
    group->addAction(action);
    action->setCheckable(true);
    action->setEnabled(true);
    // BuildMenus enters the command name before it adds the choice, so CommandName already finds
    // it here.
    ConnectCommand(action, CommandName(name, index), [this, name, index] { OneOfN_Click(name, index); });
    return action;
}

void frmMain::OneOfN_Click(const QString& name, int index) {
    // Called from a click and also by ApplySettings with a stored index. After a click the item is
    // ticked already; for a stored value this sets the mark. The rest puts the choice into effect.
    if (QAction* item = MenuItem(name, index)) item->setChecked(true);
    if (name == u"mnuPowerUnitsValue") {
        g_PowerUnitIndex = index;
        const QString unit = index == 0 ? QStringLiteral("(dBkW)") : QStringLiteral("(dBW)");
        // Columns 16 to 18 hold the powers whose unit changes. Their titles and cells must switch
        // together, so the rows are refreshed right after, and the tool tip is cleared because it
        // may still show the old unit.
        m_Model->setHeaderData(16, Qt::Horizontal, QStringLiteral("Total ERP ") + unit);
        m_Model->setHeaderData(17, Qt::Horizontal, QStringLiteral("H ERP ") + unit);
        m_Model->setHeaderData(18, Qt::Horizontal, QStringLiteral("V ERP ") + unit);
        m_Model->RefreshAll();
        m_List->setToolTip(QString());
    } else if (name == u"mnuArraySeparatorChar") {
        m_Model->setArraySeparator(index == 0 ? QStringLiteral(";") : QStringLiteral(" "));
        m_Model->RefreshAll();
    } else if (name == u"mnuPatternLossPrecisionValue") {
        g_AntennaPatternDecimalPlaces = index == 0 ? 0 : 1;
        m_Model->RefreshAll();
    } else if (name == u"mnuDuplicateDistanceOption") {
        m_DuplicateProximityCode = kProximityCodes[std::size_t(index)];
    } else if (name == u"mnuFrequencyBand") {
        m_BandIndex = index;
        UpdateFilterStatus();
    } else if (name == u"mnuEffectiveHeightRangeValue") {
        m_Model->RefreshAll();
    }
}

void frmMain::BuildMenus() {
    QHash<QString, QMenu*> menus;
    for (const mMenus::Entry& entry : mMenus::MenuTable()) {
        const QString name = QLatin1String(entry.Name);
        const QString caption = QString::fromUtf8(entry.Caption);
        // The parent is looked up among the menus built so far, so the table must list a menu
        // before its entries. An entry without a parent name is placed on the menu bar when it is
        // a menu.
        QMenu* parent = menus.value(QLatin1String(entry.Parent));
        // Failures are reported with the menu path; a popup adds nothing to it.
        if (entry.Type != mMenus::Kind::Separator && entry.Type != mMenus::Kind::Popup) {
            const QString parentName = m_CommandNames.value(QLatin1String(entry.Parent));
            m_CommandNames.insert(mMenus::EntryKey(name, entry.Index),
                                  (parentName.isEmpty() ? QString() : parentName + QStringLiteral(" > ")) +
                                      mCommandGuard::CaptionName(caption));
        }
        switch (entry.Type) {
        case mMenus::Kind::Menu: {
            QWidget* owner = *entry.Parent ? static_cast<QWidget*>(parent) : menuBar();
            QMenu* menu = AddMenu(owner, name, caption, entry.Index);
            menu->menuAction()->setVisible(entry.Visible);
            // The menu is filed under its name and index, and its entries name that combined key
            // as their parent.
            menus.insert(mMenus::EntryKey(name, entry.Index), menu);
            break;
        }
        case mMenus::Kind::Popup:
            menus.insert(name, AddMenu(this, name, caption));
            break;
        case mMenus::Kind::Item:
            AddItem(parent, name, caption, entry.Index, entry.Shortcut)->setVisible(entry.Visible);
            break;
        case mMenus::Kind::Check:
            AddCheck(parent, name, caption, entry.Checked)->setVisible(entry.Visible);
            break;
        case mMenus::Kind::Choice:
            AddChoice(parent, name, caption, entry.Index);
            break;
        case mMenus::Kind::Separator:
            parent->addSeparator();
            break;
        }
    }
    // The format items are added once the table is done, because their positions count the entries
    // already in each menu. The menu pointers below must be set before UpdateMRUMenu and
    // BindMenuHandlers, which use them.
    AddFormatItems(menus);
    m_RecentMenu = menus.value(QStringLiteral("mnuOpenRecent"));
    m_PopupCol = menus.value(QStringLiteral("mnuPopupCol"));
    m_PopupRow = menus.value(QStringLiteral("mnuPopupRow"));
    m_ExtendedErrors = MenuItem(QStringLiteral("mnuExtendedErrors"));
    UpdateMRUMenu();
    BindMenuHandlers(menus);
}

void frmMain::BindMenuHandlers(const QHash<QString, QMenu*>& menus) {
    const auto command = [this](const QString& name, int index, std::function<void()> handler) {
        // Items leave AddItem disabled, and this is where they become usable. An entry in the menu
        // table that is given no handler stays grey. The name and index must exist, since the item
        // is used without a test.
        QAction* item = MenuItem(name, index);
        item->setEnabled(true);
        ConnectCommand(item, CommandName(name, index), std::move(handler));
    };
    const std::tuple<const char*, int, std::function<void()>> handlers[] = {
        {"new", -1, [this] { mnuNew_Click(); }},
        {"mnuOpen", 0, [this] { mnuOpen_Click(0); }},
        {"mnuMerge", -1, [this] { mnuMerge_Click(); }},
        {"mnuSave", -1, [this] { mnuSave_Click(); }},
        {"mnuQuit", -1, [this] { mnuQuit_Click(); }},
        {"mnuCountry", -1, [this] { mnuCountry_Click(); }},
        {"mnuAssignmentDistance", 1, [this] { mnuAssignmentDistance_Click(1); }},
        {"mnuAssignmentDistance", 2, [this] { mnuAssignmentDistance_Click(2); }},
        {"mnuDeleteRegistrySettings", 0, [this] { mnuDeleteRegistrySettings_Click(0); }},
        {"mnuDeleteRegistrySettings", 1, [this] { mnuDeleteRegistrySettings_Click(1); }},
        {"mnuITUemail", -1, [this] { mnuITUemail_Click(); }},
        {"mnuITUadministration", -1, [this] { mnuITUadministration_Click(); }},
        {"mnuKMLIcon", -1, [this] { mnuKMLIcon_Click(); }},
        {"mnuKMLtransparency", -1, [this] { mnuKMLtransparency_Click(); }},
        {"mnuATDISQL", 0, [this] { mnuATDISQL_Click(0); }},
        {"mnuATDISQL", 1, [this] { mnuATDISQL_Click(1); }},
        {"mnuFont", -1, [this] { mnuFont_Click(); }},
        {"mnuCommands", -1, [this] { mnuCommands_Click(); }},
        {"mnuVersionHistory", -1, [this] { mnuVersionHistory_Click(); }},
        {"mnuAbout", -1, [this] { ShowSplash(); }},
        {"mnuCustomiseList", -1, [this] { ShowColumnChooser(); }},
        {"mnuLEGBAC", -1, [this] { mnuLEGBAC_Click(); }},
        {"mnuNeighbourAuxiliary", -1,
         [this] { mNeighbours::ComputeNeighbourAuxiliary(*g_BCStations, List()); }},
        {"mnuBandScanReport", -1, [this] { mBandScan::BandScanReport(*g_BCStations, List(), g_Filename); }},
        {"mnuSearchPrecoordinated", -1,
         [this] { mPreCoordinated::SearchPrecoordinated(*g_BCStations, List(), g_Filename); }},
    };
    for (const auto& [name, index, handler] : handlers)
        command(QLatin1String(name), index, handler);

    // List maintenance, frequency updates and separations.
    const auto afterListCommand = [this] { lvAssignments_ItemClick(); };
    // The menu index is cast straight to the enumeration, here and in the delete, duplicate and
    // matching commands below. The order of the menu items and of the enumeration values therefore
    // have to be changed together.
    for (int index = 0; index < 3; ++index)
        command(QStringLiteral("mnuHideRecords"), index, [this, index, afterListCommand] {
            mListMaintenance::HideRecords(List(), mListMaintenance::HideMode(index));
            afterListCommand();
        });
    command(QStringLiteral("mnuRevealRecords"), -1, [this, afterListCommand] {
        mListMaintenance::RevealRecords(List(), *g_BCStations);
        afterListCommand();
    });
    for (int index = 0; index < 2; ++index)
        command(QStringLiteral("mnuDeleteRecords"), index, [this, index, afterListCommand] {
            mListMaintenance::DeleteRecords(List(), *g_BCStations, mListMaintenance::DeleteMode(index));
            afterListCommand();
        });
    command(QStringLiteral("mnuFindBy"), 0, [this] {
        // A cancelled prompt and an empty answer both arrive in the search as an empty pattern;
        // the search by ID below works the same way.
        const QString pattern = UserInterface()
                                    .InputBox(QStringLiteral("Search phrase (?* are wildcards)"),
                                              QStringLiteral("Find station by name"), QStringLiteral("*"))
                                    .value_or(QString());
        mListMaintenance::FindBySiteName(List(), pattern);
    });
    command(QStringLiteral("mnuFindBy"), 1, [this] {
        const QString index = UserInterface()
                                  .InputBox(QStringLiteral("ID"), QStringLiteral("Find station by ID"))
                                  .value_or(QString());
        mListMaintenance::FindByIndex(List(), index);
    });
    command(QStringLiteral("mnuReindex"), -1, [this] { mListMaintenance::Reindex(List(), *g_BCStations); });
    command(QStringLiteral("mnuCreateUUID"), -1, [] {
        const QString answer =
            UserInterface()
                .InputBox(QStringLiteral("Specify number of UUID to be created"), ApplicationTitle)
                .value_or(QString());
        UserInterface().SetClipboardText(mListMaintenance::UuidList(mListMaintenance::UuidCount(answer)));
    });
    const std::pair<const char*, mFrequencyUpdates::FrequencyTarget> frequencyMoves[] = {
        {"mnuUpdateChannelCentre", mFrequencyUpdates::FrequencyTarget::ChannelCentre},
        {"mnuUpdateAnalogue", mFrequencyUpdates::FrequencyTarget::VisionCarrier}};
    // The target is captured through an initialiser because a C++17 lambda cannot capture a
    // structured binding by its bare name.
    for (const auto& [name, target] : frequencyMoves)
        command(QLatin1String(name), -1, [this, target = target] {
            mFrequencyUpdates::UpdateFrequencies(List(), *g_BCStations, target);
        });
    command(QStringLiteral("mnuUpdateITUheights"), -1,
            [this] { mFrequencyUpdates::UpdateItuHeights(List(), *g_BCStations, g_CurrentUser); });
    const auto computeDistances = [this] { mSeparation::UpdateSeparationDistances(List(), *g_BCStations); };
    command(QStringLiteral("mnuComputeDistances"), -1, computeDistances);
    // Ctrl+W works without the row menu open, through an action of its own:
    // the row menu hides its item while two or more rows are highlighted.
    QAction* rowItem = MenuItem(QStringLiteral("mnuComputeDistances"));
    m_ComputeDistancesKey = new QAction(rowItem->text(), this);
    m_ComputeDistancesKey->setObjectName(QStringLiteral("mnuComputeDistancesKey"));
    // Both actions now carry the same key. If both listened in the whole window, Qt would call the
    // shortcut ambiguous and trigger neither, so the menu item's own context is narrowed below.
    m_ComputeDistancesKey->setShortcut(rowItem->shortcut());
    m_ComputeDistancesKey->setShortcutContext(Qt::WindowShortcut);
    addAction(m_ComputeDistancesKey);
    ConnectCommand(m_ComputeDistancesKey, QStringLiteral("Key Ctrl+W"), computeDistances);
    // The row menu's item shows the key but acts on it only while the menu is open.
    rowItem->setShortcutContext(Qt::WidgetShortcut);
    for (int index = 0; index < 2; ++index)
        command(QStringLiteral("mnuNearestSiteReport"), index, [this, index] {
            mSeparation::NearestSiteReport(List(), *g_BCStations, index == 1, g_Filename);
        });
    // Duplicates, matching and the BRIFIC report, over the whole collection.
    const auto bulk = [this](std::function<void()> work) {
        // The returned function owns the work, as it outlives this method inside the connection.
        // ConnectCommand wraps it once more, so a menu command of this kind runs in the bulk frame
        // inside the command guard.
        return [this, work = std::move(work)] { mBulkCommand::RunBulkCommand(List(), work); };
    };
    const auto criteria = [this] {
        // Called when a command runs and not while the menus are bound, so the option and the
        // distance code are those in force at that moment.
        return mDuplicates::DuplicateCriteria{
            MenuItem(QStringLiteral("mnuDuplicateIgnoreAssignmentID"))->isChecked(), m_DuplicateProximityCode};
    };
    for (int scope = 0; scope <= 2; ++scope)
        command(QStringLiteral("mnuShowDuplicates"), scope, bulk([this, scope, criteria] {
                    mDuplicates::FindDuplicates(*g_BCStations, List(), mDuplicates::DuplicateScope(scope), criteria());
                }));
    command(QStringLiteral("mnuMarkDuplicatesForDelete"), -1,
            bulk([this] { mDuplicates::MarkDuplicatesForDelete(*g_BCStations, List()); }));
    command(QStringLiteral("mnuCopyDuplicateReferencesToAuxiliary"), -1,
            bulk([this] { mDuplicates::CopyDuplicateCountToAuxiliary(*g_BCStations, List()); }));
    command(QStringLiteral("mnuComputeBRIFICreferences"), -1, bulk([this, criteria] {
                mMatching::MatchBrific(*g_BCStations, List(), mMatching::BrificVariant::ComputeOnly, criteria());
            }));
    for (int variant = 0; variant <= 2; ++variant)
        command(QStringLiteral("mnuFilterListBRIFIC"), variant, bulk([this, variant, criteria] {
                    mMatching::MatchBrific(*g_BCStations, List(), mMatching::BrificVariant(variant), criteria());
                }));
    for (int variant = 0; variant <= 1; ++variant)
        command(QStringLiteral("mnuFilterListSBS"), variant, bulk([this, variant, criteria] {
                    mMatching::MatchSbs(*g_BCStations, List(), mMatching::SbsVariant(variant), criteria());
                }));
    command(QStringLiteral("mnuUpdateListSBS"), -1,
            bulk([this] { mMatching::MarkCheckedAsPlannedCoordinated(*g_BCStations, List()); }));
    for (int variant = 0; variant <= 1; ++variant)
        command(QStringLiteral("mnuBrificAnalysisReport"), variant, bulk([this, variant] {
                    mBrificReport::BrificAnalysisReport(*g_BCStations, List(), variant == 1, g_Filename,
                                                        QDateTime::currentDateTime());
                }));

    const std::pair<const char*, const char*> webPages[] = {
        {"mnuAccessDriver", "https://www.microsoft.com/en-gb/download/details.aspx?id=10910"},
        {"mnuSQLLiteProject", "https://www.sqlite.org/"},
        {"mnuSQLLiteODBC", "http://www.ch-werner.de/sqliteodbc/"},
        {"mnuSQLServerDownload", "https://www.microsoft.com/en-gb/download/details.aspx?id=30438"},
        {"mnuSQLServerDriver", "https://www.microsoft.com/en-us/download/details.aspx?id=27596"}};
    for (const auto& [name, address] : webPages) {
        const QString url = QLatin1String(address);
        command(QLatin1String(name), -1, [this, url] {
            if (!UserInterface().OpenWithDefaultProgram(url)) SetStatusText(mDispatch::OpenFailureText(url));
        });
    }

    // The map window picks the point of the distance filter and shows the
    // vertices of the others.
    PickReferencePoint = [this](const QString& marker) -> std::optional<std::pair<double, double>> {
        // The position is read as soon as ShowPosition returns. No updated position means the user
        // picked none, and the empty result lets the caller keep the filter as it is. The pair
        // holds latitude first, in the order DistanceFromPoint takes it.
        frmMap* map = MapWindow();
        map->ShowPosition(marker, 1);
        if (!map->UpdatedPosition) return std::nullopt;
        return std::pair{map->UpdatedLatitude, map->UpdatedLongitude};
    };
    ShowVertices = [this](const QList<cImportFilters::Vertex>& vertices) {
        MapWindow()->ShowVertices(vertices);
    };
    // "from point" needs the map window's picker.
    QAction* fromPoint = MenuItem(QStringLiteral("mnuAssignmentDistance"), 0);
    // This item gets its handler without being enabled; the state is decided each time its menu
    // opens, by whether a picker is set.
    ConnectCommand(fromPoint, CommandName(QStringLiteral("mnuAssignmentDistance"), 0),
                   [this] { mnuAssignmentDistance_Click(0); });
    connect(menus.value(QStringLiteral("mnuDistance_")), &QMenu::aboutToShow, this,
            [this, fromPoint] { fromPoint->setEnabled(bool(PickReferencePoint)); });

    const std::pair<const char*, bool*> mapFlags[] = {{"mnuGreybackdrop", &g_GreyBackdrop},
                                                      {"mnuMapLabelPlacement", &g_AutoLabelPlacement},
                                                      {"mnuMapRepeatedLabels", &g_ReduceRepeatedLabels},
                                                      {"mnuMapShowSimpleIcon", &g_ShowSimpleIcon},
                                                      {"mnuMapShowScaleBar", &g_ShowScaleBar}};
    for (const auto& [name, flag] : mapFlags) {
        QAction* item = MenuItem(QLatin1String(name));
        // The mark is set from the flag before toggled is connected, so the start value is not
        // written back. From then on each change of the mark, by the user, the settings or the map
        // window, reaches the global variable.
        item->setChecked(*flag);
        bool* target = flag;
        connect(item, &QAction::toggled, this, [target](bool checked) { *target = checked; });
    }

    // The column popup's answer is read by the column click.
    for (QAction* item : m_PopupCol->actions())
        item->setEnabled(true);

    // The check marks of the one-of-n arrays follow the values in force.
    MenuItem(QStringLiteral("mnuFrequencyBand"), m_BandIndex)->setChecked(true);
    MenuItem(QStringLiteral("mnuDuplicateDistanceOption"), 0)->setChecked(true);
    MenuItem(QStringLiteral("mnuPowerUnitsValue"), g_PowerUnitIndex > 0 ? 1 : 0)->setChecked(true);
    MenuItem(QStringLiteral("mnuArraySeparatorChar"), 0)->setChecked(true);
    MenuItem(QStringLiteral("mnuPatternLossPrecisionValue"), g_AntennaPatternDecimalPlaces > 0 ? 1 : 0)
        ->setChecked(true);

    // Which formats are available is asked again each time the File menu opens, so items follow
    // changes made while the program runs.
    connect(menus.value(QStringLiteral("mnuFile")), &QMenu::aboutToShow, this,
            [this] { mCommandGuard::Run(QStringLiteral("File"), [this] { UpdateFormatMenus(); }); });
}

// --- Option and help menus ---

void frmMain::mnuITUemail_Click() {
    // A cancelled prompt keeps the address; an empty answer clears it.
    if (const std::optional<QString> answer = UserInterface().InputBox(
            QStringLiteral("Specify a host email address for correspondance in eNotices"), ApplicationTitle,
            m_Settings.Email))
        m_Settings.Email = *answer;
}

void frmMain::mnuITUadministration_Click() {
    if (const std::optional<QString> answer =
            UserInterface().InputBox(QStringLiteral("Specify the notifying administration code"),
                                     ApplicationTitle, m_Settings.Administration))
        m_Settings.Administration = *answer;
}

void frmMain::mnuKMLIcon_Click() {
    const QString prompt = QStringLiteral("Specify a icon file\r\n\r\n"
                                          "n.b. ideally this should be a file published on the web\r\n"
                                          "the file should be substatially white as it is recoloured\r\n"
                                          "see http://kml4earth.appspot.com/icons.html");
    const std::optional<QString> answer =
        UserInterface().InputBox(prompt, QStringLiteral("KML icon"), m_Settings.KmlIcon);
    // An empty answer keeps the present icon, unlike the email and administration prompts, where
    // it clears the value.
    if (answer && !answer->isEmpty()) m_Settings.KmlIcon = *answer;
}

void frmMain::mnuKMLtransparency_Click() {
    const QString prompt = QStringLiteral("Specify a transparency factor\r\n\r\n"
                                          "n.b. specify a integer from 0-255\r\n"
                                          "0 is transparent, 255 is opaque");
    const std::optional<QString> answer = UserInterface().InputBox(
        prompt, QStringLiteral("KML icon"), QString::number(m_Settings.KmlIconTransparency));
    if (!answer || answer->trimmed().isEmpty()) return;
    // Only a number that rounds to 0..255 is taken.
    if (!mConvert::IsNumeric(*answer)) {
        UserInterface().Beep();
        return;
    }
    // The value is rounded before the range is tested: 255.4 becomes 255 and is taken, while 255.6
    // becomes 256 and is refused with a beep.
    const double value = mConvert::RoundHalfEven(answer->trimmed().toDouble());
    if (value < 0 || value > 255) {
        UserInterface().Beep();
        return;
    }
    m_Settings.KmlIconTransparency = qint32(value);
}

void frmMain::mnuATDISQL_Click(int Index) {
    // Index 0 starts from an empty string to make a new connection; the other item edits the
    // stored one. Both store their result in the same place.
    const QString start = Index == 0 ? QString() : m_Settings.AtdiSqlConnection;
    std::optional<QString> edited;
    try {
        // A callback, when set, takes the place of the dialog. Both ways leave the result empty on
        // cancel, which is what keeps the stored connection below.
        if (EditConnectionString) {
            edited = EditConnectionString(start);
        } else {
            frmConnectionString dialog(start, this);
            if (dialog.exec() == QDialog::Accepted) edited = dialog.Connection();
        }
    } catch (...) {
        ReportFailure();
    }
    // A cancelled dialog keeps the stored connection; no password is stored.
    if (edited) m_Settings.AtdiSqlConnection = ConnectionString::StripPassword(*edited);
}

void frmMain::mnuFont_Click() {
    try {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, m_List->font(), this);
        if (!ok) return;
        // Just the family and size are taken from the chosen font, the two values the settings
        // store. Weight, style and the fixed-pitch hint remain those of the current list font, so
        // the list looks the same after a restart.
        QFont listFont = m_List->font();
        listFont.setFamily(chosen.family());
        listFont.setPointSizeF(chosen.pointSizeF());
        SetListFont(listFont);
    } catch (...) {
        ReportFailure();
    }
}

QString frmMain::KeyboardCommandsText() {
    static const char* const lines[][2] = {{"<CTRL> + <Q>", "quit application"},
                                           {"<CTRL> + <O>", "open application file"},
                                           {"<CTRL> + <N>", "create new list"},
                                           {"<CTRL> + <F>", "find records by name"},
                                           {"<CTRL> + <G>", "find record by list Index"},
                                           {"<CTRL> + <A>", "select all records"},
                                           {"<CTRL> + <D>", "deselect all records"},
                                           {"<CTRL> + <E>", "Export to CSV"},
                                           {"<CTRL> + <K>", "Export to KML"},
                                           {"<CTRL> + <H>", "hide selection"},
                                           {"<CTRL> + <I>", "invert selection"},
                                           {"<CTRL> + <U>", "uncheck selection"},
                                           {"<CTRL> + <S>", "check selection"},
                                           {"<CTRL> + <T>", "toggle selection"},
                                           {"<CTRL> + <R>", "duplicate selection"},
                                           {"<CTRL> + <W>", "compute distance from list index"},
                                           {"<CTRL> + <Y>", "compute duplicates (location only)"},
                                           {"<CTRL> + <B>", "batch update selection..."},
                                           {"<CTRL> + <M>", "show selection on map..."},
                                           {"<CTRL> + <C>", "copy selection to clipboard"},
                                           {"<F9>", "show map window"},
                                           {"<DELETE>", "delete selection"},
                                           {"<INSERT>", "insert record"},
                                           {"<ENTER>", "edit record"}};
    QStringList text;
    for (const auto& line : lines)
        text << QLatin1String(line[0]) + u'\t' + QLatin1String(line[1]);
    text << QString() << QStringLiteral("n.b. only checked records are exported");
    return text.join(QStringLiteral("\r\n"));
}

void frmMain::mnuCommands_Click() {
    UserInterface().MessageBox(KeyboardCommandsText(), IUserInterface::Buttons::Ok,
                               IUserInterface::Icon::Information, QStringLiteral("Keyboard commands"));
}

void frmMain::mnuVersionHistory_Click() {
    // The text goes to the pane directly and not through the report buffer, so the next copy of
    // the buffers replaces it.
    mVersionHistory::ShowVersionHistory(false, m_Report);
    ShowReportTab();
}

void frmMain::ShowReportTab() {
    m_Tabs->setCurrentWidget(m_Report);
}

// --- Settings store ---

namespace {

// Default-constructed stores live under the application title.
void EnsureStoreNames() {
    // A default QSettings finds its place by these two names, so this has to run before one is
    // constructed, as the three methods using the store do. Names that are set already are
    // respected.
    if (QCoreApplication::organizationName().isEmpty())
        QCoreApplication::setOrganizationName(ApplicationTitle);
    if (QCoreApplication::applicationName().isEmpty()) QCoreApplication::setApplicationName(ApplicationTitle);
}

} // namespace

QList<cSettingsStore::Column> frmMain::CurrentColumns() const {
    QList<cSettingsStore::Column> columns;
    // Entries stand in logical column order, and Order gives the place on screen counted from 1:
    // the column shown first has Order 1, whatever its index. A hidden column is stored with width
    // 0, and its remembered width travels separately. ApplyColumns reads the same form back.
    const QHeaderView* header = m_List->horizontalHeader();
    for (int column = 0; column < AssignmentListModel::ColumnCount; ++column) {
        cSettingsStore::Column entry;
        entry.Key = AssignmentListModel::Columns()[std::size_t(column)].Key;
        entry.Title = m_Model->headerData(column, Qt::Horizontal).toString();
        entry.Order = header->visualIndex(column) + 1;
        entry.Width = header->isSectionHidden(column) ? 0 : header->sectionSize(column);
        entry.RememberedWidth = ColumnTag(column);
        columns << entry;
    }
    return columns;
}

void frmMain::ApplyColumns(const QList<cSettingsStore::Column>& columns) {
    QHeaderView* header = m_List->horizontalHeader();
    // Turns the stored order round, from column to position. Orders 2, 3, 1 for columns 0, 1, 2
    // give the list 2, 0, 1, which is then settled from the left so that finished positions are
    // not disturbed. An Order outside the range leaves a -1 that is skipped; if two columns claim
    // one position, the later wins.
    QList<int> byPosition(columns.size(), -1);
    for (int column = 0; column < columns.size(); ++column) {
        const cSettingsStore::Column& entry = columns[column];
        setColumnTag(column, entry.RememberedWidth);
        m_Model->setHeaderData(column, Qt::Horizontal, entry.Title);
        if (entry.Width > 0) {
            header->showSection(column);
            header->resizeSection(column, entry.Width);
        } else {
            header->hideSection(column);
        }
        if (entry.Order >= 1 && entry.Order <= columns.size()) byPosition[entry.Order - 1] = column;
    }
    for (int position = 0; position < byPosition.size(); ++position)
        if (byPosition[position] >= 0)
            header->moveSection(header->visualIndex(byPosition[position]), position);
}

void frmMain::LoadRegistrySettings() {
    EnsureStoreNames();
    QSettings settings;
    // The recent files are read in a step of their own, so a failure there does not stop the other
    // settings from loading.
    RunStep([&] {
        // Ambiguous entries are compacted in the window's font.
        m_MRU = cMRUList(font());
        m_MRU.LoadMRUList(settings);
        UpdateMRUMenu();
    });
    // The present columns are handed in along with the store, so the list should already have its
    // default layout when this runs.
    m_Settings.Load(settings, CurrentColumns());
    ApplySettings();
}

void frmMain::ApplySettings() {
    m_CorvadineFile = m_Settings.File(QStringLiteral("CorvadineFile"));
    RunStep([this] { ApplyColumns(m_Settings.Columns); });
    RunStep([this] {
        QFont listFont = m_List->font();
        listFont.setFamily(m_Settings.FontName);
        listFont.setPointSizeF(m_Settings.FontSize);
        SetListFont(listFont);
    });
    m_Filters->setCountryFilter(m_Settings.CountryFilter);
    m_Filters->setDistanceFilter(m_Settings.DistanceFilter);
    m_Filters->setFilterLatitude(m_Settings.FilterLatitude);
    m_Filters->setFilterLongitude(m_Settings.FilterLongitude);
    m_Filters->setVertexFile(m_Settings.File(QStringLiteral("VertexFile")));
    m_Filters->setVertexAdministration(m_Settings.VertexAdministration);
    // OneOfN_Click both ticks the item and puts its effect in force. The filter values are set
    // before this, because the frequency band choice refreshes the filter status.
    for (const cSettingsStore::Choice& choice : cSettingsStore::Choices())
        RunStep([&] {
            OneOfN_Click(QLatin1String(choice.Menu),
                         m_Settings.ChoiceValues.value(QLatin1String(choice.Key)));
        });
    // setChecked fires toggled when the state changes, so an option that is one of the map flags
    // also reaches its global variable this way.
    for (const cSettingsStore::Option& option : cSettingsStore::Options())
        if (QAction* item = MenuItem(QLatin1String(option.Menu)))
            item->setChecked(m_Settings.OptionValues.value(QLatin1String(option.Key), option.Default));
    UpdateFilterStatus();
}

void frmMain::CollectSettings() {
    // Gathers what lives in widgets, members and globals. The email, administration, icon,
    // transparency and database connection are missing here because their prompts write into
    // m_Settings directly.
    m_Settings.Files.insert(QStringLiteral("CorvadineFile"), m_CorvadineFile);
    m_Settings.Columns = CurrentColumns();
    m_Settings.FontName = m_List->font().family();
    m_Settings.FontSize = m_List->font().pointSizeF();
    m_Settings.CountryFilter = m_Filters->CountryFilter();
    m_Settings.DistanceFilter = m_Filters->DistanceFilter();
    m_Settings.FilterLatitude = m_Filters->FilterLatitude();
    m_Settings.FilterLongitude = m_Filters->FilterLongitude();
    m_Settings.Files.insert(QStringLiteral("VertexFile"), m_Filters->VertexFile());
    m_Settings.VertexAdministration = m_Filters->VertexAdministration();
    for (const cSettingsStore::Choice& choice : cSettingsStore::Choices()) {
        const QString key = QLatin1String(choice.Key);
        // The band and the power unit are read from the variables that hold them, the other
        // choices from the check marks. A choice with no item ticked is stored as -1.
        int index = -1;
        if (key == u"BandIndex") {
            index = m_BandIndex;
        } else if (key == u"PowerUnitIndex") {
            index = g_PowerUnitIndex;
        } else {
            for (int i = 0; i < choice.Count; ++i)
                if (QAction* item = MenuItem(QLatin1String(choice.Menu), i); item && item->isChecked())
                    index = i;
        }
        m_Settings.ChoiceValues.insert(key, index);
    }
    for (const cSettingsStore::Option& option : cSettingsStore::Options())
        if (QAction* item = MenuItem(QLatin1String(option.Menu)))
            m_Settings.OptionValues.insert(QLatin1String(option.Key), item->isChecked());
}

void frmMain::SaveRegistrySettings() {
    EnsureStoreNames();
    QSettings settings;
    // The recent files are saved apart from the rest, so a failure in one part does not lose the
    // other.
    RunStep([&] { m_MRU.SaveMRUList(settings); });
    RunStep([&] {
        CollectSettings();
        m_Settings.Save(settings);
    });
    // Writes the changes out now and does not leave it to the destructor or the event loop, which
    // may be about to end.
    settings.sync();
}

void frmMain::mnuDeleteRegistrySettings_Click(int Index) {
    RunStep([Index] {
        EnsureStoreNames();
        QSettings settings;
        cSettingsStore::Reset(settings, Index);
    });
    RunStep([this] {
        // The default layout has to be back before the settings are loaded again, because
        // LoadRegistrySettings passes the present columns to the store. Otherwise the layout just
        // deleted would be taken up again.
        InitListColumns();
        m_ColumnTags.clear();
    });
    RunStep([this] {
        LoadRegistrySettings();
        if (m_Settings.VersionChanged()) mVersionHistory::ShowVersionHistory(true, m_Report);
    });
}

// --- File commands ---

void frmMain::mnuNew_Click() {
    // m_CorvadineFile is left as it was, so the next file dialog still starts from the last file
    // used, while SetCaption empties both the title and g_Filename.
    ClearDocument(true);
    m_List->setToolTip(QString());
    SetCaption(QString());
}

void frmMain::FinishOpen(const QString& failure) {
    // An empty text stands for success and also for a cancelled dialog. A failure keeps its
    // message in the status bar. The operation is ended in either case, and this also works when
    // none was begun, since RestoreCursor stops when there is no cursor to remove.
    if (!failure.isEmpty()) {
        SetStatusText(failure);
    } else {
        SetAllItemsSelected(m_List, false);
        UpdateStatusCounts();
    }
    EndLongOperation();
}

// The steps shared by Open, Merge and the recent-file open before the file is read.
void frmMain::BeginOpen(const QString& path, bool merge, bool addToRecentFiles) {
    // ClearDocument empties the status panel, so the text "Opening data" is set after it, and
    // DoEvents then lets it appear before the file is read. A recent-file open passes false for
    // the last argument, as it moves its own entry.
    BeginLongOperation();
    ClearDocument(!merge);
    m_CorvadineFile = path;
    if (addToRecentFiles) AddMRUItem(path);
    SetCaption(path);
    SetStatusText(QStringLiteral("Opening data"));
    DoEvents();
}

void frmMain::mnuOpen_Click(int Index) {
    const bool merge = Index != 0;
    QString failure;
    try {
        const std::optional<QString> chosen =
            OpenFileDialogAt(kStationFileTitle, m_CorvadineFile, kStationFileFilter);
        if (chosen) {
            // Nothing is cleared until a file has been chosen, so a cancelled dialog leaves the
            // records in place.
            BeginOpen(*chosen, merge, true);
            OpenStationFile(*chosen, merge);
        }
    } catch (const AppError& e) {
        failure = e.Description();
    }
    FinishOpen(failure);
}

bool frmMain::SaveStationFile(const QString& path) {
    return mStationFiles::SaveStationFile(*g_BCStations, path);
}

void frmMain::mnuSave_Click() {
    BeginLongOperation();
    DoEvents();
    try {
        const std::optional<QString> chosen =
            SaveFileDialogAt(kStationFileTitle, m_CorvadineFile, kStationFileFilter);
        // The file is written in place of the old one only when the write
        // succeeds; the document takes its name only then.
        if (chosen && SaveStationFile(*chosen)) {
            AddMRUItem(*chosen);
            SetCaption(*chosen);
            m_CorvadineFile = *chosen;
        }
    } catch (const AppError&) {
    }
    EndLongOperation(); // the fields the file could not hold reach the Errors pane
}

// --- Recent files ---

void frmMain::UpdateMRUMenu() {
    const QList<cMRUList::Entry>& entries = m_MRU.Entries();
    // Slots get their menu item when first needed and are hidden, not deleted, when the list is
    // shorter: with 3 entries, slots 0 to 2 are filled and items beyond them disappear. The
    // handler holds the slot number and not the path, so it follows the list as the entries move.
    for (int index = 0; index < cMRUList::MaxEntries; ++index) {
        QAction* item = MenuItem(QStringLiteral("mnuMRU"), index);
        if (index >= entries.size()) {
            if (item) item->setVisible(false);
            continue;
        }
        if (!item) {
            item = AddItem(m_RecentMenu, QStringLiteral("mnuMRU"), QString(), index);
            item->setEnabled(true);
            ConnectCommand(item, QStringLiteral("File > Open recent"),
                           [this, index] { mnuMRU_Click(index); });
        }
        const cMRUList::Entry& entry = entries[index];
        item->setText(entry.Caption);
        item->setData(entry.Path);
        item->setVisible(entry.Visible);
    }
}

void frmMain::AddMRUItem(const QString& filename) {
    m_MRU.AddMRUItem(filename);
    UpdateMRUMenu();
}

void frmMain::mnuMRU_Click(int Index) {
    if (Index < 0 || Index >= m_MRU.Count()) return;
    QString failure;
    try {
        // The path is copied, since moving the entry below rearranges the list it comes from.
        const QString path = m_MRU.Entries()[Index].Path;
        if (m_MRU.IsPlaceholder(Index)) {
            m_MRU.Hide(Index);
        } else if (!mFile::FileExists(path)) {
            if (UserInterface().MessageBox(QStringLiteral("File unavailable.\r\nRemove menu item?"),
                                           IUserInterface::Buttons::YesNo, IUserInterface::Icon::Information,
                                           ApplicationTitle) == IUserInterface::Answer::Yes)
                m_MRU.Hide(Index);
        } else {
            // The entry moves to the top after the file has been read. If reading throws, the
            // order stays as it was.
            BeginOpen(path, false, false);
            OpenStationFile(path, false);
            m_MRU.MoveMRUItemToTop(path, Index);
        }
    } catch (const AppError& e) {
        failure = e.Description();
    }
    UpdateMRUMenu();
    FinishOpen(failure);
}

// --- Import and export ---

void frmMain::AddFormatItems(const QHash<QString, QMenu*>& menus) {
    const auto add = [&](const QList<const mDispatch::Format*>& formats, bool import) {
        QList<const mDispatch::Format*> placed;
        for (const mDispatch::Format* format : formats)
            if (format->Menu) placed << format;
        // In place order, so each item lands at its position.
        std::stable_sort(placed.begin(), placed.end(),
                         [](const auto* a, const auto* b) { return a->Menu->Position < b->Menu->Position; });
        for (const mDispatch::Format* format : placed) {
            const mDispatch::MenuPlace& place = *format->Menu;
            QMenu* menu = menus.value(place.Parent);
            Q_ASSERT(menu);
            QAction* item = AddItem(menu, place.Name, place.Caption, place.Index, place.Shortcut);
            // The new item was added at the end and is now moved to its place. In a menu A, B, C,
            // an item with position 1 goes before B, giving A, item, B, C. When the position is
            // past the end, the lookup gives null and the item stays last.
            QAction* before = menu->actions().value(place.Position);
            if (before && before != item) menu->insertAction(before, item);
            const int code = format->Code;
            m_FormatItems.append({item, code, import});
            const QString parentName = m_CommandNames.value(place.Parent);
            ConnectCommand(item,
                           (parentName.isEmpty() ? QString() : parentName + QStringLiteral(" > ")) +
                               mCommandGuard::CaptionName(place.Caption),
                           [this, code, import] {
                               if (import)
                                   ImportData(code);
                               else
                                   ExportData(code);
                           });
        }
    };
    add(mDispatch::ImportFormats(), true);
    add(mDispatch::ExportFormats(), false);
    UpdateFormatMenus();
}

void frmMain::UpdateFormatMenus() {
    for (const FormatItem& item : std::as_const(m_FormatItems))
        item.Item->setEnabled(item.Import ? mDispatch::IsImportFormatAvailable(item.Code)
                                          : mDispatch::IsExportFormatAvailable(item.Code));
}

mDispatch::Options frmMain::DispatchOptions() const {
    const auto checked = [this](const char* name) {
        // An option whose menu item does not exist counts as off. The options are collected anew
        // for each import or export, so a run sees the marks as they are when it starts.
        const QAction* item = MenuItem(QLatin1String(name));
        return item && item->isChecked();
    };
    mDispatch::Options options;
    options.TechRegUseNgr = checked("mnuTechRegUseNGR");
    options.StatListCleanupSiteName = checked("mnuStatListCleanupSiteName");
    options.CeptCommentsPattern = checked("mnuCEPTCommentsPattern");
    options.AtdiClearTables = checked("mnuATDIClearTables");
    options.KmlExtendedData = checked("mnuKMLExtendedData");
    options.AutoLaunch = checked("mnuAutoLaunch");
    options.PowerUnitIndex = g_PowerUnitIndex;
    options.AtdiSqlConnection = m_Settings.AtdiSqlConnection;
    options.Administration = m_Settings.Administration;
    options.Email = m_Settings.Email;
    options.KmlIcon = m_Settings.KmlIcon;
    options.KmlIconTransparency = m_Settings.KmlIconTransparency;
    return options;
}

void frmMain::ImportData(int code) {
    mDispatch::ImportData(code, *this, m_Settings.Files, DispatchOptions(), *m_Filters);
}

void frmMain::ExportData(int code) {
    mDispatch::ExportData(code, *this, m_Settings.Files, DispatchOptions());
}

void frmMain::ClearPanes() {
    ClearPanesAndBuffers();
}

void frmMain::BeginLongOperation() {
    // Each start needs its matching end. A caller that does not use EndLongOperation has to
    // restore sorting and cursor itself, as FindInColumn does, or the list stays unsorted under a
    // wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetListSorted(false);
}

void frmMain::EndLongOperation() {
    // Messages logged during the work were held in the buffers and become visible here in one go,
    // before the list is sorted again.
    CopyBuffersToPanes();
    SetListSorted(true);
    RestoreCursor();
}

void frmMain::ClearSelectionAndUpdateCounts() {
    SetAllItemsSelected(m_List, false);
    UpdateStatusCounts();
}

QList<const cBCStation*> frmMain::CheckedStations() const {
    // Goes through the rows and not the collection, so a ticked record that is hidden is left out.
    // The pointers refer to the stations themselves and must not be used after those records are
    // removed.
    QList<const cBCStation*> stations;
    for (int row = 0; row < m_Model->rowCount(); ++row)
        if (m_Model->StationAt(row).Selected()) stations << &m_Model->StationAt(row);
    return stations;
}

// --- Import filters ---

void frmMain::mnuCountry_Click() {
    m_Filters->PromptCountryFilter();
}

void frmMain::mnuAssignmentDistance_Click(int Index) {
    try {
        if (Index == 0) {
            if (SplashVisible() || !PickReferencePoint) return;
            // A longitude above 180, a latitude beyond 90 either way or a distance of 0 or less
            // means that no point is set, and the map then starts at "0,0". Otherwise the marker
            // is built as latitude, comma, longitude from the filter.
            const bool noPoint = m_Filters->FilterLongitude() > 180 || m_Filters->DistanceFilter() <= 0 ||
                                 std::fabs(m_Filters->FilterLatitude()) > 90;
            const QString marker = noPoint ? QStringLiteral("0,0")
                                           : mConvert::GeneralNumber(m_Filters->FilterLatitude()) + u',' +
                                                 mConvert::GeneralNumber(m_Filters->FilterLongitude());
            // Without a picked point the filter keeps its old values; a cancelled vertex file
            // dialog below does the same.
            if (const auto point = PickReferencePoint(marker))
                m_Filters->DistanceFromPoint(point->first, point->second);
        } else if (Index == 1) {
            const std::optional<QString> path = OpenFileDialogAt(
                QStringLiteral("Specify a vertex file"), m_Filters->VertexFile(),
                mDispatch::QtFilter(QStringLiteral("CSV vertex file (*.csv)|*.csv|All (*.*)|*.*|")));
            if (!path) return;
            m_Filters->DistanceFromVertexFile(*path);
        } else if (Index == 2) {
            m_Filters->DistanceFromBorder();
        }
    } catch (...) {
        ReportFailure();
    }
}

void frmMain::DisplayVertices() {
    // Runs when the filters signal that vertices were chosen. It does nothing while none are
    // loaded, while the splash window is up, or when no ShowVertices callback is set.
    if (m_Filters->VerticesLoaded() && !SplashVisible() && ShowVertices) ShowVertices(m_Filters->Vertices());
}
