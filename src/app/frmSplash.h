#pragma once

#include "app/cMonitors.h"

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The animated hue strip behind the logo: drawn into a persistent buffer.
class SpectrumStrip : public QWidget {
    Q_OBJECT
public:
    explicit SpectrumStrip(QWidget* parent = nullptr);
    // Draws the hue spectrum shifted by the offset (degrees), then the mask and
    // the logo over it.
    void DrawSpectrum(int offset);
    const QImage& Buffer() const { return m_Buffer; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage m_Buffer;
    QImage m_ScaledMask;
    QImage m_ScaledText;
};

// The splash and agreement window: the title, version, copyright and two
// links over an animated hue strip; until the agreement has been accepted
// once it also shows the agreement and its two buttons. Hides on its timer
// or on a click.
class frmSplash : public QDialog {
    Q_OBJECT
public:
    // Ends the application; tests install one that does not.
    using ExitFunction = std::function<void()>;

    // Monitors from the system, or from the source (tests).
    explicit frmSplash(QWidget* parent = nullptr, mMonitors::MonitorSource monitors = {});
    ~frmSplash() override;

    // Remembers the owner (when not null) on whose monitor the window centres;
    // puts the window above (true) or back among other windows. True when
    // placed on top.
    bool SetTopMostWindow(bool Topmost, QWidget* hWndOwner);
    // Restarts the auto-hide timer with the interval in milliseconds.
    bool SetTimeout(int Interval);
    void setExitFunction(ExitFunction exit) { m_Exit = std::move(exit); }

    bool AgreementAccepted() const { return m_AgreementAccepted; }
    int AnimationOffset() const { return m_Offset; }

    // The stored acceptance read as a truth value: "TRUE"/"FALSE" in any
    // letter case or a number (true when not 0); anything else is false.
    static bool ReadTruthValue(const QString& text);
    // "V1.05 build 507" as in the caption; no build part for revision 0.
    static QString VersionLabelText(int major, int minor, int revision);
    // The top-left corner (pixels) that centres a window of the outer size on
    // the work area; a window larger than the area starts at its edges.
    static QPoint CentreOnWorkArea(const QSize& outer, const QRect& workArea);
    // Hue (degrees), saturation and value (per cent) to a colour.
    static QColor HsvToRgb(float hue, float saturation, float value);
    // The agreement text and the link settings with their defaults.
    static QString AgreementText();
    static QString MailAddress();
    static QString WebHost();

    // Height (pixels) of the window once the agreement has been accepted: the
    // top of the agreement text.
    static constexpr int ShortHeight = 200;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private slots:
    void cmdOK_Click();
    void cmdCancel_Click();
    void tmrSplash_Timer();
    void tmrAnimate_Timer();

private:
    void FormLoad();
    void FormActivate();
    void HideSplash();
    void SetLinkHighlight(QLabel* label, bool highlighted);
    void ResetLinkLabels();
    void OpenLink(QLabel* label);

    bool m_AgreementAccepted = false;
    QPointer<QWidget> m_hWndOwner;
    std::unique_ptr<cMonitors> m_Monitors;
    int m_Offset = 0;
    // The activation step has run since the window was last shown or active.
    bool m_Activated = false;
    ExitFunction m_Exit;

    SpectrumStrip* picSpectrum = nullptr;
    QLabel* lblMail = nullptr;
    QLabel* lblWeb = nullptr;
    QLabel* lblApplication = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblCopyright = nullptr;
    QPlainTextEdit* txtStatus = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QTimer tmrSplash;
    QTimer tmrAnimate;
};
