#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class cAEStations;
class cBCStations;

// The aeronautical compatibility assessment window: the checked FM stations
// against the ILS and VOR stations of a LEGBAC aeronautical file. OK hides
// it and keeps the aeronautical list; the close box unloads it, emptying
// both lists. The commands are public so that they run without showing it.
class frmLegbac : public QDialog {
    Q_OBJECT
public:
    explicit frmLegbac(QWidget* parent = nullptr);
    ~frmLegbac() override;

    // Takes the broadcast stations, lists them and shows the window modally;
    // the stations are released when it returns.
    void ShowCompatibility(std::unique_ptr<cBCStations> BCStations);
    // The first half of ShowCompatibility: loads the window when needed and
    // lists the stations, without showing it.
    void SetBroadcastStations(std::unique_ptr<cBCStations> BCStations);

    void cmdLoadAe_Click();
    void cmdIsolateAE_Click();
    void cmdIsolateBC_Click();
    void cmdAnalyse_Click();
    void cmdOK_Click();
    void cmdProgramsFolder_Click();
    void Form_Unload();

    // The open-file dialog (title, folder, file name, Qt filter); the
    // platform's dialog until set.
    std::function<std::optional<QString>(const QString&, const QString&, const QString&, const QString&)>
        OpenFileDialog;

    // Status panels 1 to 3.
    QString StatusText(int panel) const;
    const QString& LegbacAeroFile() const { return m_LegbacAeroFile; }
    // True while an analysis runs; Esc then cancels it.
    bool Running() const { return m_Running; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();
    void SetStatus(int panel, const QString& text);
    void AddLog(const QString& line);
    void RefreshCounts();
    void ShowProgramsFolder();
    double SearchDistance() const;
    bool HaveAeroStations();

    QListWidget* lbAero;
    QListWidget* lbBroadcast;
    QPushButton* cmdIsolateBC;
    QLabel* Label1;
    QLineEdit* txtSearchDistance;
    QPushButton* cmdIsolateAE;
    QPushButton* cmdAnalyse;
    QPushButton* cmdLoadAe;
    QPushButton* cmdOK;
    QLabel* lblProgramsFolder;
    QPushButton* cmdProgramsFolder;
    QPlainTextEdit* txtLog;
    QStatusBar* sbInfo;
    QLabel* m_Panels[3];

    std::unique_ptr<cBCStations> m_BCStations;
    std::unique_ptr<cAEStations> m_AEStations;
    QString m_LegbacAeroFile;
    bool m_Abort = false;
    bool m_Running = false;
    bool m_Loaded = false;
};
