#pragma once

#include "app/cImportFilters.h"
#include "app/cMRUList.h"
#include "app/cSettingsStore.h"
#include "app/frmSplash.h"
#include "app/mDispatch.h"
#include "model/IMainServices.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AssignmentList;
class AssignmentListModel;
class IAssignmentList;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QTableView;
class cBCStation;
class frmLegbac;
class ctlSplitterEx;
class frmMap;
class frmRecord;

// The main window: the assignment list above the "Errors" and "Report"
// panes, the status bar and the menu bar. It owns g_BCStations and
// g_CoordinatedCountries while it lives and serves lower code as its
// IMainServices.
class frmMain : public QMainWindow, public IMainServices, public mDispatch::IDispatchWindow {
    Q_OBJECT
public:
    // `arguments` is the process command line; an argument after the program
    // names a station file to open.
    explicit frmMain(const QStringList& arguments = {}, QWidget* parent = nullptr);
    ~frmMain() override;

    // --- IMainServices ---
    void AddError(const QString& sMessage) override;
    void AddMessage(bool IsError, const QString& sMessage) override;
    void SetStatusText(const QString& text) override;
    bool CheckCountryFilter(cBCStation& station) override;
    bool CheckDistanceFilter(cBCStation& station) override;
    void DoEvents() override;
    IAssignmentList* AssignmentList() override { return &List(); }
    // Shows "command: description" in the first status panel and at the end
    // of the "Errors" pane, which comes to the front.
    void ReportCommandFailure(const QString& command, const QString& description) override;

    // --- The list ---
    void RefreshLvAssignmentsItem(const cBCStation& Station);
    void g_BCStations_StationAdded(cBCStation* Station);
    // Highlights (true) or clears the highlight of every row at once.
    void SetAllItemsSelected(QTableView* list, bool selected);
    void UpdateStatusCounts();
    // Panels 5 and 6: the country and distance import filters.
    void UpdateFilterStatus();
    // The import filters in force.
    cImportFilters* Filters() const { return m_Filters; }
    // Loads a station file into the list; the summary or failure shows in panel 1.
    bool OpenStationFile(const QString& path, bool MergeRecords);
    // Turns sorting of the list on or off; on sorts again by the sort column.
    void SetListSorted(bool sorted);
    // The column click: sorts by the first column, or offers the column menu.
    void lvAssignments_ColumnClick(int column);
    // Column tools: `column` in collection order, 1 and up.
    void EnumerateColumnValues(int column);
    void FindInColumn(int column);
    // Shows the column chooser without waiting.
    void ShowColumnChooser();
    // Shows the splash window on top of this one (first activation, Help > About).
    void ShowSplash();
    frmSplash* Splash() const { return m_Splash; }
    // Tools > Aeronautical assessment: the checked FM records in the
    // assessment window, made at the first use.
    void mnuLEGBAC_Click();
    frmLegbac* Legbac() const;
    // List commands. Modifier mask: Shift 1, Ctrl 2, Alt 4.
    void lvAssignments_KeyDown(int KeyCode, int Shift);
    void lvAssignments_DblClick();
    // Button: left 1, right 2.
    void lvAssignments_MouseDown(int Button, int Shift, const QPoint& globalPos);
    // The highlighted rows in list order.
    std::vector<int> HighlightedRows() const;
    // The list as the list commands and reports use it.
    IAssignmentList& List() const;
    // The clipboard text of the highlighted rows (shown columns, header first).
    QString HighlightedRowsText() const;
    // True while the splash window shows over the main window.
    bool SplashVisible() const;

    // --- Parts, for the other windows and for tests ---
    QTableView* lvAssignments() const { return m_List; }
    AssignmentListModel* ListModel() const { return m_Model; }
    QPlainTextEdit* rtxError() const { return m_Error; }
    QPlainTextEdit* rtxReport() const { return m_Report; }
    QTabWidget* tabLog() const { return m_Tabs; }
    // Brings the "Report" tab to the front, as a report command does.
    void ShowReportTab();
    // Text of a status-bar panel, 1 to 6.
    QString PanelText(int panel) const;
    // A menu entry by name, with its index for menu arrays; null when unknown.
    QAction* MenuItem(const QString& name, int index = -1) const;
    // The name a failure of the entry is reported with: its menu path
    // ("Tools > Hide > unchecked"), or the caption of a popup item.
    QString CommandName(const QString& name, int index = -1) const;
    // The window's own Ctrl+W, which works whether or not the row menu
    // shows its separation item.
    QAction* ComputeDistancesKey() const { return m_ComputeDistancesKey; }
    const QString& ErrorBuffer() const { return m_ErrorBuffer; }
    const QString& ReportBuffer() const { return m_ReportBuffer; }
    const QString& CorvadineFile() const { return m_CorvadineFile; }

    // --- Settings store ---
    // Reads the whole store and applies it; a key that cannot be applied
    // takes its default.
    void LoadRegistrySettings();
    // Writes the recent files and every setting that the unload writes.
    void SaveRegistrySettings();
    // Settings > Default registry settings: 0 general settings, 1 file paths.
    void mnuDeleteRegistrySettings_Click(int Index);
    // The options and paths as loaded, for the commands that use them.
    cSettingsStore& Settings() { return m_Settings; }
    // Remembered width of a list column (collection order): the width to
    // restore when a hidden column is shown again.
    int ColumnTag(int column) const { return m_ColumnTags.value(column); }
    void setColumnTag(int column, int width) { m_ColumnTags.insert(column, width); }
    // All remembered widths, for the column chooser.
    QHash<int, int>* ColumnTags() { return &m_ColumnTags; }

    // --- File commands ---
    void mnuNew_Click();
    // Index 0 opens, any other index merges.
    void mnuOpen_Click(int Index);
    void mnuMerge_Click() { mnuOpen_Click(1); }
    void mnuSave_Click();
    // Writes g_BCStations to the file; the count or the failure shows in panel 1.
    bool SaveStationFile(const QString& path);
    // The recent-file menu mnuMRU, mirrored from the list.
    void AddMRUItem(const QString& filename);
    void mnuMRU_Click(int Index);
    const cMRUList& MRUList() const { return m_MRU; }

    // --- Import and export ---
    // File > Import and File > Export with a format code.
    void ImportData(int code);
    void ExportData(int code);
    // Enables the import and export items whose format has an entry point.
    void UpdateFormatMenus();
    // The option check marks and settings the adapters are called with.
    mDispatch::Options DispatchOptions() const;
    // mDispatch::IDispatchWindow
    void ClearPanes() override;
    void BeginLongOperation() override;
    void EndLongOperation() override;
    void SetCaption(const QString& FileName) override;
    void ClearSelectionAndUpdateCounts() override;
    QList<const cBCStation*> CheckedStations() const override;

    // --- Import filters ---
    void mnuCountry_Click();
    // 0 from a point picked on the map, 1 from a vertex file, 2 from a border.
    void mnuAssignmentDistance_Click(int Index);
    // Shows the vertices of the new reference on the map.
    void DisplayVertices();
    // The map window's part in the distance filter: picking a point around
    // a marker ("latitude,longitude"; no value when none was picked) and
    // showing the loaded vertices. Without a picker "from point" is disabled.
    std::function<std::optional<std::pair<double, double>>(const QString& marker)> PickReferencePoint;
    std::function<void(const QList<cImportFilters::Vertex>&)> ShowVertices;
    // The map window, loaded at its first use or the first activation.
    frmMap* MapWindow();
    // The record editor, loaded at the first activation and hidden between uses.
    frmRecord* RecordEditor();

    // --- Option and help menus ---
    void mnuITUemail_Click();
    void mnuITUadministration_Click();
    void mnuKMLIcon_Click();
    void mnuKMLtransparency_Click();
    // Index 0 starts from an empty connection, 1 from the stored one.
    void mnuATDISQL_Click(int Index);
    void mnuFont_Click();
    void mnuCommands_Click();
    void mnuVersionHistory_Click();
    // The text of the keyboard reference.
    static QString KeyboardCommandsText();
    // Shows the connection-string dialog on a text; no value when cancelled.
    // Tests replace it.
    std::function<std::optional<QString>(const QString&)> EditConnectionString;

    // Options read by other subsystems.
    qint32 m_DuplicateProximityCode = -4;
    qint32 m_BandIndex = 4;

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Form_Load(const QStringList& arguments);
    void Form_Activate();
    void BeginOpen(const QString& path, bool merge, bool addToRecentFiles);
    void Form_Unload();
    void InitListColumns();
    void StartupOpen(const QStringList& arguments);
    void CopyBuffersToPanes();
    void ClearPanesAndBuffers();
    // Empties status panels 1 to 4 and the panes; `records` also empties the
    // list and restarts the record numbering.
    void ClearDocument(bool records);
    // The list font, the font of the model's cells and the row height.
    void SetListFont(const QFont& listFont);
    void lvAssignments_ItemClick();
    void ListClosingSteps();
    void ListEdit();
    void ListNewRecord();
    void ListDuplicate();
    void ListInvert();
    void ListCopy();
    void mnuQuit_Click();

    // Menus.
    void BuildMenus();
    QMenu* AddMenu(QWidget* parent, const QString& name, const QString& caption, int index = -1);
    QAction* AddItem(QMenu* menu, const QString& name, const QString& caption, int index = -1,
                     const QKeySequence& shortcut = QKeySequence());
    // Checkable items; one-of-n arrays share an exclusive group.
    QAction* AddCheck(QMenu* menu, const QString& name, const QString& caption, bool checked);
    QAction* AddChoice(QMenu* menu, const QString& name, const QString& caption, int index);
    void Register(const QString& name, int index, QAction* action);
    // Runs the handler inside the command guard whenever the item is triggered.
    void ConnectCommand(QAction* item, const QString& commandName, std::function<void()> handler);
    // The list's and the client area's events; true when the event is consumed.
    bool FilterEvent(QObject* watched, QEvent* e);
    void OneOfN_Click(const QString& name, int index);
    void UpdateMRUMenu();
    // The import and export items of the dispatch rows, each connected to its format code.
    void AddFormatItems(const QHash<QString, QMenu*>& menus);
    // Binds the menu items to their handlers by name.
    void BindMenuHandlers(const QHash<QString, QMenu*>& menus);
    QList<cSettingsStore::Column> CurrentColumns() const;
    void ApplyColumns(const QList<cSettingsStore::Column>& columns);
    void ApplySettings();
    void CollectSettings();
    // The closing steps shared by Open, Merge and the recent-file command.
    void FinishOpen(const QString& failure);

    AssignmentListModel* m_Model = nullptr;
    QTableView* m_List = nullptr;
    std::unique_ptr<::AssignmentList> m_AssignmentList;
    ctlSplitterEx* m_Splitter = nullptr;
    QTabWidget* m_Tabs = nullptr;
    QPlainTextEdit* m_Error = nullptr;
    QPlainTextEdit* m_Report = nullptr;
    QList<QLabel*> m_Panels;
    QHash<QString, QAction*> m_MenuItems;
    QHash<QString, QString> m_CommandNames; // entry key -> name in failure reports
    QAction* m_ComputeDistancesKey = nullptr;
    QHash<QString, QActionGroup*> m_MenuGroups;
    QMenu* m_PopupCol = nullptr;
    QMenu* m_PopupRow = nullptr;
    QMenu* m_RecentMenu = nullptr;
    QAction* m_ExtendedErrors = nullptr;
    cImportFilters* m_Filters = nullptr;
    // The import and export items with their format codes.
    struct FormatItem {
        QAction* Item;
        int Code;
        bool Import;
    };
    QList<FormatItem> m_FormatItems;
    cSettingsStore m_Settings;
    cMRUList m_MRU;
    QHash<int, int> m_ColumnTags; // column (collection order) -> remembered width

    QString m_ErrorBuffer;
    QString m_ReportBuffer;
    QString m_CorvadineFile;
    bool m_Activated = false;
    QPointer<frmSplash> m_Splash;
    QPointer<frmLegbac> m_Legbac;
    QPointer<frmMap> m_MapWindow;
    QPointer<frmRecord> m_RecordEditor;
    bool m_Unloaded = false;
};
