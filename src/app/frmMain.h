#pragma once

#include "model/IMainServices.h"

#include <QHash>
#include <QMainWindow>
#include <QStringList>

class AssignmentListModel;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QTableView;
class cBCStation;
class ctlSplitterEx;

// The main window: the assignment list above the "Errors" and "Report"
// panes, the status bar and the menu bar. It owns g_BCStations and
// g_CoordinatedCountries while it lives and serves lower code as its
// IMainServices.
class frmMain : public QMainWindow, public IMainServices {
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

    // --- The list ---
    void RefreshLvAssignmentsItem(const cBCStation& Station);
    void g_BCStations_StationAdded(cBCStation* Station);
    // Highlights (true) or clears the highlight of every row at once.
    void SetAllItemsSelected(QTableView* list, bool selected);
    void UpdateStatusCounts();
    // Panels 5 and 6: the country and distance import filters.
    void UpdateFilterStatus();
    // Loads a station file into the list; the summary or failure shows in panel 1.
    bool OpenStationFile(const QString& path, bool MergeRecords);
    // Turns sorting of the list on or off; on sorts again by the sort column.
    void SetListSorted(bool sorted);
    // The column click: sorts by the first column, or offers the column menu.
    void lvAssignments_ColumnClick(int column);

    // --- Parts, for the other windows and for tests ---
    QTableView* lvAssignments() const { return m_List; }
    AssignmentListModel* ListModel() const { return m_Model; }
    QPlainTextEdit* rtxError() const { return m_Error; }
    QPlainTextEdit* rtxReport() const { return m_Report; }
    QTabWidget* tabLog() const { return m_Tabs; }
    // Text of a status-bar panel, 1 to 6.
    QString PanelText(int panel) const;
    // A menu entry by name, with its index for menu arrays; null when unknown.
    QAction* MenuItem(const QString& name, int index = -1) const;
    const QString& ErrorBuffer() const { return m_ErrorBuffer; }
    const QString& ReportBuffer() const { return m_ReportBuffer; }
    const QString& CorvadineFile() const { return m_CorvadineFile; }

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
    void Form_Unload();
    void SetCaption(const QString& FileName);
    void InitListColumns();
    void StartupOpen(const QStringList& arguments);
    void CopyBuffersToPanes();
    void ClearPanesAndBuffers();
    void lvAssignments_ItemClick();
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
    void OneOfN_Click(const QString& name, int index);

    AssignmentListModel* m_Model = nullptr;
    QTableView* m_List = nullptr;
    ctlSplitterEx* m_Splitter = nullptr;
    QTabWidget* m_Tabs = nullptr;
    QPlainTextEdit* m_Error = nullptr;
    QPlainTextEdit* m_Report = nullptr;
    QList<QLabel*> m_Panels;
    QHash<QString, QAction*> m_MenuItems;
    QHash<QString, QActionGroup*> m_MenuGroups;
    QMenu* m_PopupCol = nullptr;
    QMenu* m_PopupRow = nullptr;

    QString m_ErrorBuffer;
    QString m_ReportBuffer;
    QString m_CorvadineFile;
    bool m_Activated = false;
    bool m_Unloaded = false;
    bool m_PopupSort = false;
    bool m_PopupEnumerate = false;
    bool m_PopupCustomise = false;
    bool m_PopupFind = false;
};
