/*
 * Runs the window that matches broadcast stations against aeronautical ones. SetBroadcastStations
 * takes the broadcast list, cmdLoadAe_Click reads the aeronautical one, the isolate commands
 * select rows in one list from the rows selected in the other, and cmdAnalyse_Click passes both
 * selections to mLegbacAssessment. List rows are filled in collection order and serve as station
 * positions, so a list and its collection must change together. m_Running and m_Abort link the
 * analysis with Esc and the close box, whose events are processed while it runs. m_Loaded tells
 * whether the state of an earlier showing is still there.
 */
#include "aero/frmLegbac.h"

#include "adapters/files/mDataAdapters.h"
#include "aero/cAEStations.h"
#include "aero/mLegbacAssessment.h"
#include "model/cBCStations.h"
#include "model/mCommandGuard.h"
#include "model/mConvert.h"
#include "platform/IUserInterface.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// 15 twips make one pixel at 96 dpi.
constexpr int Px(int twips) {
    return twips / 15;
}

// Walks the rows from the top, so the result is in ascending order whatever order the user clicked
// them in.
QList<int> SelectedRows(const QListWidget* list) {
    QList<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) rows << i;
    return rows;
}

// Replaces the list's selection. Rows outside 0 to count - 1 are skipped, because item() returns
// null for them.
void SelectRows(QListWidget* list, const QList<int>& rows) {
    list->clearSelection();
    for (const int row : rows)
        if (row >= 0 && row < list->count()) list->item(row)->setSelected(true);
}

QString DefaultAeroFile() {
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("LEGBAC/INFILES/993AEDAT.TXT"));
}

} // namespace

// Builds the widgets and layouts but reads no stored file path; Form_Load does that on first use.
// m_AEStations exists from here on and is never replaced, so it is used without null checks,
// whereas m_BCStations is null until SetBroadcastStations and again after ShowCompatibility.
frmLegbac::frmLegbac(QWidget* parent) : QDialog(parent), m_AEStations(std::make_unique<cAEStations>()) {
    setObjectName(QStringLiteral("frmLegbac"));
    setWindowTitle(QStringLiteral(
        "Aeronautical compatibility assessment (ITU recommendation SM.1009 using EBU method)"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    const auto make = [this](auto* widget, const char* name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    lbAero = make(new QListWidget(this), "lbAero");
    lbBroadcast = make(new QListWidget(this), "lbBroadcast");
    for (QListWidget* list : {lbAero, lbBroadcast}) {
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setFixedSize(Px(5055), Px(4740));
    }
    cmdIsolateBC =
        make(new QPushButton(QStringLiteral("Isolate BC within distance >&>"), this), "cmdIsolateBC");
    Label1 = make(new QLabel(QStringLiteral("distance (km)"), this), "Label1");
    txtSearchDistance = make(new QLineEdit(QStringLiteral("100"), this), "txtSearchDistance");
    txtSearchDistance->setFixedWidth(Px(1215));
    cmdIsolateAE =
        make(new QPushButton(QStringLiteral("&<< Isolate AE within distance"), this), "cmdIsolateAE");
    cmdAnalyse = make(new QPushButton(QStringLiteral("&Analyse selected"), this), "cmdAnalyse");
    cmdAnalyse->setToolTip(QStringLiteral("Esc cancels a running analysis"));
    cmdLoadAe = make(new QPushButton(QStringLiteral("&Load AE stations"), this), "cmdLoadAe");
    cmdOK = make(new QPushButton(QStringLiteral("&OK"), this), "cmdOK");
    cmdOK->setDefault(true);
    for (QPushButton* button : {cmdIsolateBC, cmdIsolateAE, cmdLoadAe})
        button->setMinimumSize(Px(2295), Px(495));
    cmdAnalyse->setMinimumSize(Px(2415), Px(495));
    lblProgramsFolder = make(new QLabel(this), "lblProgramsFolder");
    lblProgramsFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Long texts never widen the window: the folder is cut (its whole path
    // is the tool tip), as is the first status panel's text.
    lblProgramsFolder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    cmdProgramsFolder =
        make(new QPushButton(QStringLiteral("Programs &folder..."), this), "cmdProgramsFolder");
    txtLog = make(new QPlainTextEdit(this), "txtLog");
    txtLog->setReadOnly(true);
    txtLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtLog->setFixedHeight(Px(1650));
    sbInfo = make(new QStatusBar(this), "sbInfo");
    sbInfo->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        m_Panels[i] = new QLabel(this);
        sbInfo->addWidget(m_Panels[i], i == 0 ? 1 : 0);
    }
    m_Panels[0]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    const auto heading = [this](const QString& text, QListWidget* list) {
        auto* label = new QLabel(text, this);
        label->setBuddy(list);
        auto* column = new QVBoxLayout;
        column->addWidget(label);
        column->addWidget(list);
        return column;
    };
    auto* lists = new QHBoxLayout;
    lists->addLayout(heading(QStringLiteral("Aeronautical stations"), lbAero));
    lists->addLayout(heading(QStringLiteral("Broadcast stations (FM)"), lbBroadcast));
    auto* isolate = new QHBoxLayout;
    isolate->addWidget(cmdIsolateBC);
    isolate->addStretch();
    isolate->addWidget(Label1);
    isolate->addWidget(txtSearchDistance);
    isolate->addStretch();
    isolate->addWidget(cmdIsolateAE);
    auto* analyse = new QHBoxLayout;
    analyse->addStretch();
    analyse->addWidget(cmdAnalyse);
    analyse->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cmdLoadAe);
    bottom->addStretch();
    bottom->addWidget(cmdOK);
    auto* programs = new QHBoxLayout;
    programs->addWidget(new QLabel(QStringLiteral("Analysis programs:"), this));
    programs->addWidget(lblProgramsFolder, 1);
    programs->addWidget(cmdProgramsFolder);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(Px(120), Px(240), Px(120), 0);
    body->addLayout(lists);
    body->addLayout(isolate);
    body->addLayout(analyse);
    body->addLayout(bottom);
    body->addLayout(programs);
    body->addWidget(txtLog);
    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->addLayout(body);
    window->addWidget(sbInfo);
    // Ties the window's size to the layout's size hint, which is why the labels with long texts
    // above ignore their own width.
    window->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdLoadAe, &QPushButton::clicked, this, [this] {
        mCommandGuard::Run(QStringLiteral("Aeronautical assessment: Load aeronautical stations"),
                           [this] { cmdLoadAe_Click(); });
    });
    connect(cmdIsolateAE, &QPushButton::clicked, this, [this] {
        mCommandGuard::Run(QStringLiteral("Aeronautical assessment: Isolate aeronautical stations"),
                           [this] { cmdIsolateAE_Click(); });
    });
    connect(cmdIsolateBC, &QPushButton::clicked, this, [this] {
        mCommandGuard::Run(QStringLiteral("Aeronautical assessment: Isolate broadcast stations"),
                           [this] { cmdIsolateBC_Click(); });
    });
    connect(cmdAnalyse, &QPushButton::clicked, this, [this] {
        mCommandGuard::Run(QStringLiteral("Aeronautical assessment: Analyse"),
                           [this] { cmdAnalyse_Click(); });
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        mCommandGuard::Run(QStringLiteral("Aeronautical assessment: OK"), [this] { cmdOK_Click(); });
    });
    connect(cmdProgramsFolder, &QPushButton::clicked, this, [this] {
        mCommandGuard::Run(QStringLiteral("Aeronautical assessment: Programs folder"),
                           [this] { cmdProgramsFolder_Click(); });
    });
    connect(lbAero, &QListWidget::itemSelectionChanged, this, [this] { RefreshCounts(); });
    connect(lbBroadcast, &QListWidget::itemSelectionChanged, this, [this] { RefreshCounts(); });
}

frmLegbac::~frmLegbac() = default;

// Runs from SetBroadcastStations when m_Loaded is false, that is on first use and after
// Form_Unload. The file path is then read from the settings again, so a path chosen before closing
// without OK is forgotten.
void frmLegbac::Form_Load() {
    m_Loaded = true;
    QFont windowFont = font();
    windowFont.setFamily(QStringLiteral("Tahoma"));
    setFont(windowFont);
    m_LegbacAeroFile =
        QSettings().value(QLatin1String(mLegbacAssessment::LegbacAeroFileKey), DefaultAeroFile()).toString();
    ShowProgramsFolder();
    RefreshCounts();
}

// Empties both lists together with their collections. The panels are cleared after the lists,
// since clearing a list with selected rows fires RefreshCounts, which would write the counters
// back. Resetting m_Loaded makes the next SetBroadcastStations call Form_Load.
void frmLegbac::Form_Unload() {
    m_AEStations->Clear();
    lbAero->clear();
    if (m_BCStations) m_BCStations->Clear();
    lbBroadcast->clear();
    txtLog->clear();
    for (QLabel* panel : m_Panels)
        panel->clear();
    m_Loaded = false;
}

// Takes ownership and rebuilds the broadcast list; a null pointer leaves it empty. Aeronautical
// stations from an earlier showing stay loaded and only lose their selection.
void frmLegbac::SetBroadcastStations(std::unique_ptr<cBCStations> BCStations) {
    if (!m_Loaded) Form_Load();
    m_BCStations = std::move(BCStations);
    lbBroadcast->clear();
    if (m_BCStations)
        for (const cBCStation& station : *m_BCStations)
            lbBroadcast->addItem(station.AssignmentInfoToString(false, false));
    lbAero->clearSelection();
    RefreshCounts();
}

// When exec() runs, it blocks until OK or the close box ends the dialog, so the stations can be
// released right after it.
void frmLegbac::ShowCompatibility(std::unique_ptr<cBCStations> BCStations) {
    SetBroadcastStations(std::move(BCStations));
    if (!isVisible()) exec();
    m_BCStations.reset();
}

void frmLegbac::cmdLoadAe_Click() {
    QString folder;
    QString name;
    if (!m_LegbacAeroFile.isEmpty()) {
        const QFileInfo remembered(m_LegbacAeroFile);
        folder = remembered.path();
        name = remembered.fileName();
    }
    const QString title = QStringLiteral("Specify a LEGBAC ASCII file");
    const QString filter = QStringLiteral("LEGBAC file (*.asc *.txt);;All (*)");
    std::optional<QString> chosen;
    if (OpenFileDialog) {
        chosen = OpenFileDialog(title, folder, name, filter);
    } else {
        const QString path = QFileDialog::getOpenFileName(this, title, QDir(folder).filePath(name), filter);
        if (!path.isEmpty()) chosen = path;
    }
    // Cancelling returns before anything is cleared, so the stations loaded earlier stay.
    if (!chosen || chosen->isEmpty()) return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        SetStatus(1, QStringLiteral("Importing data"));
        // Lets the status text appear before the import blocks the event loop.
        QCoreApplication::processEvents();
        m_AEStations->Clear();
        lbAero->clear();
        const QString readerText = m_AEStations->ImportLegbac(*chosen);
        // Reached only when the import has not thrown, so a file whose import threw is not
        // remembered.
        m_LegbacAeroFile = *chosen;
        for (const cAEStation& station : *m_AEStations)
            lbAero->addItem(station.AssignmentInfoToString(false));
        AddLog(QFileInfo(*chosen).fileName() + QStringLiteral(": ") + readerText);
        QString text = QString::number(m_AEStations->Count()) + QStringLiteral(" stations loaded");
        // Reader text that opens with "File contained" goes to the log only; other text also
        // follows the count in the panel, as in "0 stations loaded; ...".
        if (!readerText.startsWith(QStringLiteral("File contained")))
            text += QStringLiteral("; ") + readerText;
        SetStatus(1, text);
    } catch (...) {
        // The exception ends here so that the lines below still run and the wait cursor is taken
        // off again.
        SetStatus(1, mDataAdapters::FailureDescription(std::current_exception()));
    }
    RefreshCounts();
    QApplication::restoreOverrideCursor();
}

double frmLegbac::SearchDistance() const {
    return mConvert::LeadingNumber(txtSearchDistance->text());
}

bool frmLegbac::HaveAeroStations() {
    if (m_AEStations->Count() > 0) return true;
    SetStatus(1, QStringLiteral("Load AE stations first"));
    return false;
}

// The target list is cleared before the checks, so a refused run leaves nothing selected in it.
// Missing aeronautical stations are reported in panel 1; a missing broadcast collection ends the
// command silently.
void frmLegbac::cmdIsolateAE_Click() {
    lbAero->clearSelection();
    if (!HaveAeroStations() || !m_BCStations) return;
    SelectRows(lbAero, mLegbacAssessment::IsolateAE(*m_BCStations, SelectedRows(lbBroadcast), *m_AEStations,
                                                    SearchDistance()));
    RefreshCounts();
}

void frmLegbac::cmdIsolateBC_Click() {
    lbBroadcast->clearSelection();
    // Drops the current row as well; NoUpdate keeps this call from touching the selection.
    lbBroadcast->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    if (!HaveAeroStations() || !m_BCStations) return;
    SelectRows(lbBroadcast, mLegbacAssessment::IsolateBC(*m_AEStations, SelectedRows(lbAero), *m_BCStations,
                                                         SearchDistance()));
    RefreshCounts();
}

void frmLegbac::cmdAnalyse_Click() {
    // The cancel callback processes events, so a command can arrive while an analysis is still on
    // the stack; a second run must not start inside it.
    if (m_Running) return;
    const cBCStations empty;
    mLegbacAssessment::AnalysisRun run;
    run.folder = mLegbacAssessment::ProgramsFolder();
    run.waitMs = mLegbacAssessment::ProgramTimeoutMs();
    // Processing events here is what lets an Esc or close event set m_Abort before the flag is
    // returned.
    run.cancel = [this] {
        QCoreApplication::processEvents();
        return m_Abort;
    };
    run.status = [this](const QString& text) {
        SetStatus(1, text);
        AddLog(text);
    };
    run.log = [this](const QString& line) { AddLog(line); };

    txtLog->clear();
    // Esc sets the flag even when nothing is running, so without this reset an earlier key press
    // would cancel the new run.
    m_Abort = false;
    m_Running = true;
    // The lists and commands are locked because Analyse works on references to the collections,
    // which Load or OK would empty under it.
    for (QWidget* control : std::initializer_list<QWidget*>{lbAero, lbBroadcast, cmdIsolateAE, cmdIsolateBC,
                                                            cmdAnalyse, cmdLoadAe, cmdOK, cmdProgramsFolder})
        control->setEnabled(false);
    // Disabled widgets cannot hold the focus; giving it to the window lets Esc reach
    // keyPressEvent.
    setFocus();
    try {
        mLegbacAssessment::Analyse(*m_AEStations, SelectedRows(lbAero), m_BCStations ? *m_BCStations : empty,
                                   SelectedRows(lbBroadcast), run);
    } catch (...) {
        // Ending the exception here lets the controls be enabled again and m_Running be reset.
        SetStatus(1, mDataAdapters::FailureDescription(std::current_exception()));
    }
    for (QWidget* control : std::initializer_list<QWidget*>{lbAero, lbBroadcast, cmdIsolateAE, cmdIsolateBC,
                                                            cmdAnalyse, cmdLoadAe, cmdOK, cmdProgramsFolder})
        control->setEnabled(true);
    m_Running = false;
}

// Only here is the aeronautical path saved. The aeronautical list is kept and m_Loaded stays true,
// so the next showing skips Form_Load and finds the list again.
void frmLegbac::cmdOK_Click() {
    lbBroadcast->clear();
    if (m_BCStations) m_BCStations->Clear();
    QSettings().setValue(QLatin1String(mLegbacAssessment::LegbacAeroFileKey), m_LegbacAeroFile);
    RefreshCounts();
    accept();
}

void frmLegbac::cmdProgramsFolder_Click() {
    const std::optional<QString> answer = UserInterface().InputBox(
        QStringLiteral(
            "Folder of the analysis programs ilsmainv2.exe and vormainv2.exe (empty for the default)"),
        windowTitle(), QDir::toNativeSeparators(mLegbacAssessment::ProgramsFolder()));
    // No value means cancelled and changes nothing; an empty text is an answer and is passed on.
    if (!answer) return;
    mLegbacAssessment::SetProgramsFolder(QDir::fromNativeSeparators(*answer));
    ShowProgramsFolder();
}

void frmLegbac::ShowProgramsFolder() {
    lblProgramsFolder->setText(QDir::toNativeSeparators(mLegbacAssessment::ProgramsFolder()));
    lblProgramsFolder->setToolTip(lblProgramsFolder->text());
}

// The flag is only a request: the cancel callback returns it the next time Analyse asks. Other
// keys go to QDialog, whose own handling of Esc would reject the dialog.
void frmLegbac::keyPressEvent(QKeyEvent* e) {
    // Esc asks a running analysis to stop; it never closes the window.
    if (e->key() == Qt::Key_Escape) {
        m_Abort = true;
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Closing during an analysis only requests the stop, because Form_Unload would empty the
// collections being read; the user has to close again once the run has ended.
void frmLegbac::closeEvent(QCloseEvent* e) {
    if (m_Running) {
        m_Abort = true;
        e->ignore();
        return;
    }
    Form_Unload();
    QDialog::closeEvent(e);
}

// Panels count from 1 and the array from 0, so panel 3 is m_Panels[2]; the calls in this class
// pass 1 to 3. The tool tip repeats the text because panel 1 can be cut off.
void frmLegbac::SetStatus(int panel, const QString& text) {
    m_Panels[panel - 1]->setText(text);
    m_Panels[panel - 1]->setToolTip(text);
}

QString frmLegbac::StatusText(int panel) const {
    return m_Panels[panel - 1]->text();
}

void frmLegbac::AddLog(const QString& line) {
    txtLog->appendPlainText(line);
}

void frmLegbac::RefreshCounts() {
    SetStatus(2, QString::number(lbAero->selectedItems().size()) + QStringLiteral(" AE selected"));
    SetStatus(3, QString::number(lbBroadcast->selectedItems().size()) + QStringLiteral(" BC selected"));
}
