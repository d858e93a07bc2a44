/*
 * Shows a frameless window with an animated logo, the version, two links and the user agreement,
 * and stores the acceptance in QSettings. The constructor builds the widgets and FormLoad fills
 * them; a show or activation event then runs FormActivate, which starts both timers and places and
 * sizes the window. tmrAnimate makes SpectrumStrip redraw its buffer with a shifted hue, while
 * tmrSplash hides the window when its time is up. m_AgreementAccepted decides between the full and
 * the shortened height. Accepting, closing, the timeout and a click outside the links and the
 * agreement text end in HideSplash, which keeps the object for another showing; declining calls
 * m_Exit.
 */
#include "app/frmSplash.h"
#include "app/mAppIcon.h"

#include "model/mConvert.h"
#include "model/mGlobals.h"
#include "platform/IUserInterface.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPolygon>
#include <QPushButton>
#include <QSettings>
#include <QUrl>

#include <cmath>
#include <cstdlib>

namespace {

// Design size and places in pixels (twips / 15).
constexpr int DesignWidth = 457;
constexpr int DesignHeight = 369;
constexpr int TextPictureWidth = 766;
constexpr int TextPictureHeight = 145;
constexpr int MaskPictureWidth = 770;
constexpr int MaskPictureHeight = 147;
constexpr int SplashInterval = 10000; // ms
constexpr int AnimateInterval = 25;   // ms

// FormLoad reads this key and cmdOK_Click writes it, so both must use the same text form of a
// truth value.
const QString AcceptanceKey = QStringLiteral("Licence/AgreementAccepted");

QFont ArialFont(double points, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The logo: the application title in dark capitals on white.
const QImage& TextPicture() {
    // Built at the first call, because drawing text needs the running application object, and then
    // kept; the strip scales copies of it.
    static const QImage picture = [] {
        QImage image(TextPictureWidth, TextPictureHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(100);
        font.setBold(true);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 8);
        painter.setFont(font);
        painter.setPen(QColor(20, 20, 36));
        painter.drawText(image.rect(), Qt::AlignCenter, ApplicationTitle.toUpper());
        return image;
    }();
    return picture;
}

// The mask: black sky over a rolling horizon with one tall mast, white below.
const QImage& MaskPicture() {
    static const QImage picture = [] {
        QImage image(MaskPictureWidth, MaskPictureHeight, QImage::Format_RGB32);
        image.fill(Qt::black);
        constexpr int mastLeft = 596, mastRight = 602, mastTop = 4;
        QPolygon land;
        land << QPoint(0, MaskPictureHeight);
        // The horizon lies at y = 104 give or take 16, so between 88 and 120 with y growing
        // downwards. The points at x = 596, 598, 600 and 602 are lifted to y = 4 and form the
        // mast. The step of 2 must keep hitting the range mastLeft to mastRight, or the mast
        // disappears.
        for (int x = 0; x <= MaskPictureWidth; x += 2) {
            int y = int(104 + 11 * std::sin(x / 61.0) + 5 * std::sin(x / 17.0 + 1.0));
            if (x >= mastLeft && x <= mastRight) y = mastTop;
            land << QPoint(x, y);
        }
        land << QPoint(MaskPictureWidth, MaskPictureHeight);
        QPainter painter(&image);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawPolygon(land);
        return image;
    }();
    return picture;
}

// The link's label colour, the text colour of its palette.
QColor LabelColour(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

// The palette is copied, changed and set back as a whole, so the label's other colours, such as
// its background, stay as they were.
void SetLabelColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

// --- SpectrumStrip ---

SpectrumStrip::SpectrumStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picSpectrum"));
    // Qt does not erase the background of an opaque widget, so paintEvent has to cover the whole
    // area each time, even before there is a buffer.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SpectrumStrip::resizeEvent(QResizeEvent*) {
    const QSize size = this->size();
    // An empty size has nothing to draw on; the earlier buffer and scaled pictures stay as they
    // are.
    if (size.isEmpty()) return;
    // The scaling is done here, once per size, because DrawSpectrum runs every 25 ms. All three
    // images get the strip's size, so they can be combined pixel by pixel at 0, 0. The new buffer
    // stays white until the next DrawSpectrum.
    m_Buffer = QImage(size, QImage::Format_RGB32);
    m_Buffer.fill(Qt::white);
    // Black and white only: no smoothing of the mask.
    m_ScaledMask = MaskPicture().scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    m_ScaledText = TextPicture().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Paints one frame into the buffer and asks for a repaint; paintEvent merely copies the buffer to
// the screen. Before the first resize there is no buffer and the call does nothing.
void SpectrumStrip::DrawSpectrum(int offset) {
    if (m_Buffer.isNull()) return;
    const int n = m_Buffer.width();
    const int height = m_Buffer.height();
    QPainter painter(&m_Buffer);
    for (int i = 1; i <= n; ++i) {
        // The strip spans one full colour circle. With n = 447 and offset 0, column i = 1 gets hue
        // 1, i = 224 gets 180, and i = 447 gets 360, which the remainder turns into 0, so the
        // right edge meets the left one. A growing offset moves the colours to the left.
        const int hue = int(std::nearbyint(double(i) / n * 360.0 + offset)) % 360;
        painter.fillRect(i - 1, 0, 1, height, frmSplash::HsvToRgb(float(hue), 100.0f, 100.0f));
    }
    // Source AND NOT destination, twice: the spectrum shows where the mask is
    // white and the logo is white; elsewhere the logo shows unchanged.
    painter.setCompositionMode(QPainter::RasterOp_SourceAndNotDestination);
    // Example for a red spectrum pixel FF0000: a white mask gives FFFFFF AND NOT FF0000 = 00FFFF,
    // and a white logo pixel then gives FFFFFF AND NOT 00FFFF = FF0000, the spectrum again. A
    // black mask gives 000000, after which the logo pixel passes unchanged. The mask must be drawn
    // before the logo.
    painter.drawImage(0, 0, m_ScaledMask);
    painter.drawImage(0, 0, m_ScaledText);
    painter.end();
    update();
}

void SpectrumStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_Buffer.isNull())
        painter.fillRect(rect(), Qt::white);
    else
        painter.drawImage(0, 0, m_Buffer);
}

// --- frmSplash ---

frmSplash::frmSplash(QWidget* parent, mMonitors::MonitorSource monitors)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowIcon(mAppIcon::ApplicationIcon());
    setFixedSize(DesignWidth, DesignHeight);
    setMouseTracking(true);
    // Ending the process at once: no window's unload step runs.
    m_Exit = [] { std::_Exit(0); };

    picSpectrum = new SpectrumStrip(this);
    // A provisional place: resizeEvent recomputes the geometry from the width of the window.
    picSpectrum->setGeometry(0, 0, DesignWidth, 71);

    auto makeLabel = [this](const char* name, QRect geometry, const QFont& font, Qt::Alignment alignment,
                            const QColor& text, const QColor& back) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setTextFormat(Qt::PlainText);
        label->setFont(font);
        label->setAlignment(alignment | Qt::AlignVCenter);
        // Without this the label would not paint its own Window colour, and the white title of
        // lblApplication would stand on the white dialog.
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, back);
        palette.setColor(QPalette::WindowText, text);
        label->setPalette(palette);
        label->setGeometry(geometry);
        return label;
    };
    auto makeLink = [&](const char* name, QRect geometry) {
        QLabel* label = makeLabel(name, geometry, ArialFont(11.25, true), Qt::AlignLeft, QColor(0, 0, 192),
                                  palette().color(QPalette::HighlightedText));
        label->setCursor(Qt::PointingHandCursor);
        return label;
    };
    lblMail = makeLink("lblMail", QRect(8, 96, 202, 18));
    lblWeb = makeLink("lblWeb", QRect(252, 96, 197, 17));
    lblApplication = makeLabel("lblApplication", QRect(8, 120, 441, 49), ArialFont(27.75, true),
                               Qt::AlignHCenter, Qt::white, Qt::black);
    lblVersion = makeLabel("lblVersion", QRect(8, 176, 209, 17), ArialFont(9.75, false), Qt::AlignLeft,
                           Qt::black, Qt::white);
    lblCopyright = makeLabel("lblCopyright", QRect(240, 176, 209, 17), ArialFont(9.75, false), Qt::AlignRight,
                             Qt::black, Qt::white);

    txtStatus = new QPlainTextEdit(this);
    txtStatus->setObjectName(QStringLiteral("txtStatus"));
    txtStatus->setReadOnly(true);
    txtStatus->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    txtStatus->setFont(tahoma);
    // The agreement starts at ShortHeight, the height to which FormActivate shortens the window
    // once the terms are accepted, so that it then falls below the lower edge.
    txtStatus->setGeometry(8, ShortHeight, 440, 129);

    cmdOK = new QPushButton(QStringLiteral("I &agree to the terms above"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(8, 336, 190, 25); // wide enough for the substitute of Tahoma
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("I do &not wish to proceed"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(259, 336, 190, 25);
    connect(cmdOK, &QPushButton::clicked, this, &frmSplash::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSplash::cmdCancel_Click);

    // The timers get their intervals here but do not run yet; FormActivate starts them when the
    // window shows.
    tmrSplash.setInterval(SplashInterval);
    tmrAnimate.setInterval(AnimateInterval);
    connect(&tmrSplash, &QTimer::timeout, this, &frmSplash::tmrSplash_Timer);
    connect(&tmrAnimate, &QTimer::timeout, this, &frmSplash::tmrAnimate_Timer);

    // The filter is installed after the widgets are made, because eventFilter compares against the
    // link labels and dereferences txtStatus. Mouse tracking delivers moves without a pressed
    // button, which the link highlight needs. The two buttons are left out, so their clicks arrive
    // normally.
    for (QWidget* widget : std::initializer_list<QWidget*>{this, picSpectrum, lblMail, lblWeb, lblApplication,
                                                           lblVersion, lblCopyright, txtStatus->viewport()}) {
        widget->setMouseTracking(true);
        widget->installEventFilter(this);
    }

    // An empty source means the real monitors; a caller can pass its own source to control where
    // the window is placed.
    m_Monitors = std::make_unique<cMonitors>(monitors ? std::move(monitors) : mMonitors::SystemMonitors);
    FormLoad();
}

frmSplash::~frmSplash() = default;

void frmSplash::FormLoad() {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);

    // A missing key counts as FALSE, and ReadTruthValue also turns unreadable text into false, so
    // in doubt the agreement is asked for again.
    m_AgreementAccepted =
        ReadTruthValue(QSettings().value(AcceptanceKey, QStringLiteral("FALSE")).toString());
    cmdOK->setVisible(!m_AgreementAccepted);
    cmdCancel->setVisible(!m_AgreementAccepted);
    txtStatus->setPlainText(AgreementText());
    lblVersion->setText(VersionLabelText(AppMajorVersion, AppMinorVersion, AppRevision));
    lblApplication->setText(ApplicationTitle);
    const QString sign = QStringLiteral("\u00A9 ");
    // The current year is the fallback; it is replaced by the year in which the program file was
    // last modified whenever that date can be read.
    lblCopyright->setText(sign + QString::number(QDate::currentDate().year()));
    const QDateTime built = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    if (built.isValid()) lblCopyright->setText(sign + QString::number(built.date().year()));

    lblMail->setText(MailAddress());
    // Fits the label to its text, so that the link reacts on the text itself; a click beside it
    // reaches the dialog and hides the window.
    lblMail->adjustSize();
    lblWeb->setText(WebHost());
    lblWeb->adjustSize();
}

bool frmSplash::ReadTruthValue(const QString& text) {
    return mConvert::ParseBool(text).value_or(false);
}

QString frmSplash::VersionLabelText(int major, int minor, int revision) {
    // The caption's own version text.
    QString text = QStringLiteral("V%1.%2").arg(major).arg(minor, 2, 10, QLatin1Char('0'));
    if (revision > 0) text += QStringLiteral(" build %1").arg(revision);
    return text;
}

QPoint frmSplash::CentreOnWorkArea(const QSize& outer, const QRect& workArea) {
    // The size is limited to the work area, so a larger window starts at the area's top left
    // corner and not outside it. Example: 457 x 369 in a 1920 x 1040 area at 0, 0 gives (1463 / 2,
    // 671 / 2) = (731, 335).
    const int w = std::min(outer.width(), workArea.width());
    const int h = std::min(outer.height(), workArea.height());
    return {workArea.left() + (workArea.width() - w) / 2, workArea.top() + (workArea.height() - h) / 2};
}

// Takes a hue from 0 to 360 and saturation and value from 0 to 100. The hue is divided into six
// sectors of 60 degrees; in each, one component is at v, one at p, and the third rises (t) or
// falls (q). Example: 90, 100, 100 gives h = 1.5, sector 1, f = 0.5, q = 0.5, so the colour is
// 127, 255, 0.
QColor frmSplash::HsvToRgb(float hue, float saturation, float value) {
    float h = hue / 60.0f;
    // 360 degrees is the same red as 0; without this it would land in sector 6 and come out black,
    // like any other coloured hue outside the range.
    if (h == 6.0f) h = 0.0f;
    const float v = value / 100.0f;
    float red = v, green = v, blue = v;
    // Without saturation the hue has no effect, and the three components stay equal at v, a grey.
    if (saturation != 0.0f) {
        const float s = saturation / 100.0f;
        const int i = int(std::floor(h));
        const float f = h - float(i);
        const float p = v * (1.0f - s);
        const float q = v * (1.0f - s * f);
        const float t = v * (1.0f - s * (1.0f - f));
        switch (i) {
        case 0:
            red = v, green = t, blue = p;
            break;
        case 1:
            red = q, green = v, blue = p;
            break;
        case 2:
            red = p, green = v, blue = t;
            break;
        case 3:
            red = p, green = q, blue = v;
            break;
        case 4:
            red = t, green = p, blue = v;
            break;
        case 5:
            red = v, green = p, blue = q;
            break;
        default:
            red = green = blue = 0.0f;
            break;
        }
    }
    auto component = [](float x) { return std::clamp(int(std::floor(x * 255.0f)), 0, 255); };
    return QColor(component(red), component(green), component(blue));
}

QString frmSplash::AgreementText() {
    // Two paragraphs run together: 901 and 680 characters.
    return QStringLiteral(
        "THIS END-USER AGREEMENT IS BETWEEN YOU AND THE CORVADINE PROJECT. BY CHOOSING \"I AGREE\" YOU "
        "ACCEPT ITS TERMS. CORVADINE IS A PLANNING AID FOR BROADCAST ENGINEERS. IT READS, SHOWS, CONVERTS"
        " AND COMPARES RECORDS OF TRANSMITTER ASSIGNMENTS THAT YOU OR OTHERS SUPPLY. THE RESULTS IT "
        "GIVES, SUCH AS DISTANCES, FIELD STRENGTHS, CHANNELS AND CONVERTED FILES, ARE ESTIMATES THAT "
        "DEPEND ON THE QUALITY OF THE DATA AND ON THE METHODS CHOSEN. THEY ARE NOT A SUBSTITUTE FOR THE "
        "CHECKS, COORDINATION AND APPROVALS THAT YOUR ADMINISTRATION OR REGULATOR REQUIRES. YOU ARE "
        "RESPONSIBLE FOR VERIFYING ANY RESULT BEFORE YOU RELY ON IT, AND FOR KEEPING COPIES OF YOUR DATA."
        " YOU MAY FREELY INSTALL AND USE THE SOFTWARE ON ANY NUMBER OF COMPUTERS FOR YOUR OWN WORK AND "
        "THAT OF YOUR ORGANISATION. YOU MAY NOT SELL IT, REMOVE ITS NOTICES OR PRESENT IT AS YOUR OWN "
        "WORK. THE AUTHORS MAY CHANGE THESE TERMS IN A LATER RELEASE. THE SOFTWARE IS PROVIDED \"AS IS\", "
        "WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF"
        " MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND NON-INFRINGEMENT. IN NO EVENT SHALL THE "
        "AUTHORS OR CONTRIBUTORS BE LIABLE FOR ANY CLAIMS, DAMAGES OR OTHER LIABILITY, WHETHER IN "
        "CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR ITS USE,"
        " INCLUDING LOST DATA OR TIME, INTERFERENCE OR REGULATORY ACTION. WHERE THE LAW DOES NOT ALLOW "
        "THESE LIMITS, THEY APPLY TO THE FULLEST EXTENT IT PERMITS, AND THE OTHER TERMS STAY IN FORCE. IF"
        " YOU DO NOT AGREE, CHOOSE \"I DO NOT WISH TO PROCEED\" AND THE PROGRAM WILL CLOSE.");
}

QString frmSplash::MailAddress() {
    return QSettings()
        .value(QStringLiteral("Links/MailAddress"), QStringLiteral("info@corvadine.example"))
        .toString();
}

QString frmSplash::WebHost() {
    return QSettings()
        .value(QStringLiteral("Links/WebHost"), QStringLiteral("www.corvadine.example"))
        .toString();
}

bool frmSplash::SetTopMostWindow(bool Topmost, QWidget* hWndOwner) {
    // The owner is stored before the flags change, because the show below runs FormActivate again,
    // which centres the window on the owner's monitor. A null owner keeps the earlier one.
    if (hWndOwner) m_hWndOwner = hWndOwner;
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) != Topmost) {
        // Changing the flags of a shown window hides it: show it again.
        const bool visible = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, Topmost);
        if (visible) show();
    }
    // The flag alone does not reorder a window that already had it, so a visible one is also
    // brought to the front.
    if (Topmost && isVisible()) raise();
    return Topmost;
}

// Restarts the countdown with a new length in milliseconds. The interval also holds for later
// showings, since FormActivate starts tmrSplash without setting it.
bool frmSplash::SetTimeout(int Interval) {
    tmrSplash.stop();
    tmrSplash.setInterval(Interval);
    tmrSplash.start();
    return true;
}

bool frmSplash::event(QEvent* event) {
    // The base class handles the event first, so the activation step works on a window whose own
    // show handling is done.
    const bool result = QDialog::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::WindowActivate:
        // A window shown again may already count as the active one, so showing
        // runs the activation step too; a normal show sends both events, and
        // the step runs once for them.
        if (!m_Activated) {
            m_Activated = true;
            FormActivate();
        }
        break;
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        // Arms the activation step for the next show or activation. The timers are not stopped
        // here, so a window that is merely deactivated still times out.
        m_Activated = false;
        break;
    default:
        break;
    }
    return result;
}

void frmSplash::FormActivate() {
    // Starting a running timer begins its interval again, so each activation gives the window its
    // full time.
    tmrSplash.start();
    tmrAnimate.start();
    picSpectrum->DrawSpectrum(0);

    // Without an owner, the monitor that holds the splash window itself is used.
    QWidget* reference = m_hWndOwner ? m_hWndOwner.data() : this;
    const std::optional<cMonitor> monitor = m_Monitors->MonitorForWindow(reference);
    if (isMaximized()) showNormal();

    // Centred for the full height even when the agreement is cut off.
    const int frameExtra = frameGeometry().height() - height();
    if (monitor) {
        const QRect work(monitor->WorkLeft(), monitor->WorkTop(), monitor->WorkWidth(),
                         monitor->WorkHeight());
        // Uses the design height and not the current one, so the window keeps its place whether or
        // not it was shortened by an earlier activation.
        move(CentreOnWorkArea(QSize(frameGeometry().width(), DesignHeight + frameExtra), work));
    }
    // A window on no monitor keeps its place.
    setFixedSize(width(), m_AgreementAccepted ? ShortHeight - frameExtra : DesignHeight);
}

void frmSplash::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Leaves a margin of 5 pixels on each side and keeps the logo's proportions: a window 457 wide
    // gives 447 x 85 (447 * 145 / 766 = 84.6), which ends at y = 90, above the links at y = 96.
    const int width = this->width() - 10;
    const int height = int(std::lround(width / (double(TextPictureWidth) / TextPictureHeight)));
    if (width > 0 && height > 0) picSpectrum->setGeometry(5, 5, width, height);
}

void frmSplash::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so the
    // rectangle is made smaller by one to keep the right and lower edges inside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
    // Moves over the other watched widgets clear the highlight, which is how a link loses it when
    // the mouse goes on.
    if (event->type() == QEvent::MouseMove) {
        if (watched == lblMail)
            SetLinkHighlight(lblMail, true);
        else if (watched == lblWeb)
            SetLinkHighlight(lblWeb, true);
        else
            ResetLinkLabels();
    } else if (event->type() == QEvent::MouseButtonPress) {
        // A press on a link opens it and leaves the splash window showing; returning true ends the
        // handling of that press.
        if (watched == lblMail || watched == lblWeb) {
            OpenLink(static_cast<QLabel*>(watched));
            return true;
        }
        // The agreement text keeps its mouse presses, so it can be read and selected without
        // hiding the window.
        if (watched == txtStatus->viewport()) return false;
        HideSplash();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmSplash::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window object alive and turns closing into hiding, whatever the
    // state of the agreement; it does not count as declining.
    event->ignore();
    HideSplash();
}

void frmSplash::reject() {
    // Escape means "I do not wish to proceed" only while that button shows.
    if (!cmdCancel->isHidden()) cmdCancel_Click();
}

void frmSplash::cmdOK_Click() {
    // The buttons go at once, while the shortened height takes effect at the next FormActivate.
    m_AgreementAccepted = true;
    QSettings settings;
    settings.setValue(AcceptanceKey, QStringLiteral("TRUE"));
    settings.sync();
    // Once accepted, Escape must no longer end the application.
    cmdOK->hide();
    cmdCancel->hide();
    HideSplash();
}

void frmSplash::cmdCancel_Click() {
    // With an empty m_Exit nothing happens and the window stays open.
    if (m_Exit) m_Exit();
}

void frmSplash::tmrSplash_Timer() {
    tmrSplash.stop();
    HideSplash();
}

void frmSplash::tmrAnimate_Timer() {
    picSpectrum->DrawSpectrum(m_Offset);
    // The offset runs from 0 to 360 and starts again; as hues are taken modulo 360, both ends
    // paint the same colours and the cycle has no visible jump.
    m_Offset = m_Offset >= 360 ? 0 : m_Offset + 1;
}

void frmSplash::HideSplash() {
    // Both timers are stopped, so nothing is drawn or timed for a hidden window. The hide event
    // then clears m_Activated, and the next showing starts them again.
    tmrSplash.stop();
    tmrAnimate.stop();
    unsetCursor();
    hide();
}

void frmSplash::SetLinkHighlight(QLabel* label, bool highlighted) {
    const QColor wanted = highlighted ? QColor(255, 0, 0) : QColor(0, 0, 255);
    // The colour serves as the record of the current state. Since this runs for every mouse move,
    // an unchanged label is left alone and not given a new font and palette each time.
    if (LabelColour(label) == wanted) return;
    QFont font = label->font();
    font.setUnderline(highlighted);
    label->setFont(font);
    SetLabelColour(label, wanted);
}

void frmSplash::ResetLinkLabels() {
    SetLinkHighlight(lblMail, false);
    SetLinkHighlight(lblWeb, false);
}

void frmSplash::OpenLink(QLabel* label) {
    QUrl target;
    if (label == lblMail) {
        target.setScheme(QStringLiteral("mailto"));
        // The address is read from the settings again, so the click uses the present value even if
        // the label still shows the one FormLoad read.
        target.setPath(MailAddress());
    } else {
        target.setScheme(QStringLiteral("https"));
        // Strict parsing refuses text that is not a plain host name, for example one containing a
        // slash, and the check below then drops the target.
        target.setHost(WebHost(), QUrl::StrictMode);
        target.setPath(QStringLiteral("/"));
    }
    // A target that cannot be formed or opened does nothing visible.
    if (!target.isValid() || target.path().isEmpty() || (label == lblWeb && target.host().isEmpty())) return;
    UserInterface().OpenWithDefaultProgram(target.toString());
}
