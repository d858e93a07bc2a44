/*
 * Keeps the map control's view state, turns window input into changes of it and paints the
 * finished picture. The property setters store and signal without fetching a map, while methods
 * such as CentreMap and ChangeZoom store the view and then call UpdateMap. Pointer input goes
 * through CursorPosition, from pixels to Mercator metres to degrees; clicks and wheel turns redraw
 * through RedrawInEvent. Painting copies m_picMap to the widget, so FitPictures keeps it at the
 * widget's size, first in the constructor and then on each resize.
 */
#include "WebMap.h"

#include "model/mCoordinates.h"
#include "model/mMaths.h"
#include "platform/AppError.h"
#include "platform/IUserInterface.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>
#include <QWheelEvent>

#include <cmath>
#include <functional>

namespace {

const QString SettingsGroup = QStringLiteral("WebMap");

QString StoredSetting(const QString& name, const QString& fallback) {
    QSettings settings;
    settings.beginGroup(SettingsGroup);
    return settings.value(name, fallback).toString();
}

} // namespace

WebMap::WebMap(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_GoogleServiceKey = StoredSetting(QStringLiteral("GoogleServiceKey"), QString());
    m_MicrosoftServiceKey = StoredSetting(QStringLiteral("MicrosoftServiceKey"), QString());
    m_MapquestServiceKey = StoredSetting(QStringLiteral("MapquestServiceKey"), QString());
    bool ok = false;
    const double seconds = StoredSetting(QStringLiteral("ConnectTimeout"), QStringLiteral("5")).toDouble(&ok);
    // Seconds become milliseconds, so "2.5" gives 2500. Text that is no number, a value of 0 or
    // less, or one above 600 leaves the default of 5000 in place.
    if (ok && seconds > 0 && seconds <= 600) m_ConnectTimeoutMs = int(std::nearbyint(seconds * 1000));
    BuildIcons();
    FitPictures();
}

WebMap::~WebMap() = default;

void WebMap::Changed(const char* name) {
    emit PropertyChanged(QString::fromLatin1(name));
}

void WebMap::setMarkers(const QString& value) {
    m_MarkerSet.setMarkers(value);
    Changed("Markers");
}
void WebMap::setGreyBackdrop(bool value) {
    m_GreyBackdrop = value;
    Changed("GreyBackdrop");
}
void WebMap::setSimpleIcon(bool value) {
    m_SimpleIcon = value;
    Changed("SimpleIcon");
}
void WebMap::setScaleBar(bool value) {
    m_ScaleBar = value;
    Changed("ScaleBar");
}
void WebMap::setIconScaleFactor(float value) {
    m_IconScaleFactor = value;
    Changed("IconScaleFactor");
}
void WebMap::setLabelAutoPlacement(bool value) {
    m_LabelAutoPlacement = value;
    Changed("LabelAutoPlacement");
}
void WebMap::setLabelReduceRepeats(bool value) {
    m_MarkerSet.setLabelReduceRepeats(value);
    Changed("LabelReduceRepeats");
}
void WebMap::setZoom(qint32 value) {
    m_Zoom = value;
    Changed("Zoom");
}
void WebMap::setCentreLatitude(double value) {
    m_CentreLatitude = value;
    Changed("CentreLatitude");
}
void WebMap::setCentreLongitude(double value) {
    m_CentreLongitude = value;
    Changed("CentreLongitude");
}
void WebMap::setMapType(const QString& value) {
    m_MapType = value;
    Changed("MapType");
}
QString WebMap::BorderStyle() const {
    return QString::number(m_BorderStyle);
}
// Rounds numeric text to a whole number and accepts 0 or 1: "1.4" gives 1, while "1.6" becomes 2
// and is refused. Both checks throw before m_BorderStyle changes, so the old border stays.
void WebMap::setBorderStyle(const QString& value) {
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    if (!ok) throw AppError::TypeMismatch();
    const double style = std::nearbyint(number);
    if (style != 0 && style != 1) throw AppError::InvalidArgument();
    m_BorderStyle = qint32(style);
    // The border is drawn by paintEvent and is not part of m_picMap, so a repaint shows it without
    // a new map.
    update();
    Changed("BorderStyle");
}
void WebMap::setMapSource(const QString& value) {
    m_MapSource = value;
    Changed("MapSource");
}

void WebMap::WriteProperties(QSettings& store) const {
    const auto put = [&store](const char* key, const QVariant& value, const QVariant& fallback) {
        // The key is removed, not just skipped, or an older stored value would come back on
        // reading. The fallbacks below must equal those in ReadProperties.
        if (value == fallback)
            store.remove(QLatin1String(key));
        else
            store.setValue(QLatin1String(key), value);
    };
    put("Zoom", m_Zoom, 1);
    put("CentreLatitude", m_CentreLatitude, 0.0);
    put("CentreLongitude", m_CentreLongitude, 0.0);
    put("MapType", m_MapType, QStringLiteral("roadmap"));
    put("MapSource", m_MapSource, QStringLiteral("Google"));
    put("Markers", Markers(), QString());
    put("LabelAutoPlacement", m_LabelAutoPlacement, true);
    put("LabelReduceRepeats", LabelReduceRepeats(), true);
    put("SimpleIcon", m_SimpleIcon, true);
    put("ScaleBar", m_ScaleBar, true);
    put("GreyBackdrop", m_GreyBackdrop, true);
    put("IconScaleFactor", m_IconScaleFactor, 1.0f);
    put("BorderStyle", BorderStyle(), QStringLiteral("0"));
}

// Emits PropertyChanged for each property, even where the value is unchanged. BorderStyle comes
// last, so a stored text that setBorderStyle refuses throws once the others are already set.
void WebMap::ReadProperties(QSettings& store) {
    const auto get = [&store](const char* key, const QVariant& fallback) {
        return store.value(QLatin1String(key), fallback);
    };
    setZoom(get("Zoom", 1).toInt());
    setCentreLatitude(get("CentreLatitude", 0.0).toDouble());
    setCentreLongitude(get("CentreLongitude", 0.0).toDouble());
    setMapType(get("MapType", QStringLiteral("roadmap")).toString());
    setMapSource(get("MapSource", QStringLiteral("Google")).toString());
    setMarkers(get("Markers", QString()).toString());
    setLabelAutoPlacement(get("LabelAutoPlacement", true).toBool());
    setLabelReduceRepeats(get("LabelReduceRepeats", true).toBool());
    setSimpleIcon(get("SimpleIcon", true).toBool());
    setScaleBar(get("ScaleBar", true).toBool());
    setGreyBackdrop(get("GreyBackdrop", true).toBool());
    setIconScaleFactor(get("IconScaleFactor", 1.0f).toFloat());
    setBorderStyle(get("BorderStyle", QStringLiteral("0")).toString());
}

QString WebMap::ServiceAddress(const QString& name, const QString& defaultAddress) const {
    const auto it = m_ServiceAddresses.constFind(name);
    if (it != m_ServiceAddresses.constEnd()) return *it;
    return StoredSetting(name, defaultAddress);
}

void WebMap::setServiceAddress(const QString& name, const QString& address) {
    m_ServiceAddresses.insert(name, address);
}

void WebMap::OverlayScaleFactor(double ScaleFactor) {
    m_IconScaleFactor = float(ScaleFactor);
    m_LabelScaleFactor = float(ScaleFactor);
}

// ParseMarkers works on a local copy of the view, which is written back before UpdateMap so that
// the redraw uses the resulting centre and zoom. With a Zoom of 0 or less the result is false,
// even after a redraw asked for by parsed.Redraw.
bool WebMap::ChangeZoomToMarkers(const QString& sMarkers, qint32 Zoom) {
    WebMapView view{m_CentreLatitude, m_CentreLongitude, m_Zoom};
    m_MarkerParameters.clear();
    const WebMapMarkers::ParseResult parsed = m_MarkerSet.ParseMarkers(sMarkers, Zoom, view);
    m_CentreLatitude = view.CentreLatitude;
    m_CentreLongitude = view.CentreLongitude;
    m_Zoom = view.Zoom;
    if (parsed.Redraw) UpdateMap();
    if (Zoom > 0) return UpdateMap();
    return false;
}

bool WebMap::ChangeMapType(const QString& MapType) {
    m_MapType = MapType;
    return UpdateMap();
}

bool WebMap::ChangeMapSource(const QString& sMapSource, const QString& sMapType) {
    m_MapSource = sMapSource;
    if (!sMapType.isEmpty()) m_MapType = sMapType;
    // The negative zoom keeps ChangeZoomToMarkers from taking its Zoom > 0 redraw; the UpdateMap
    // below supplies the result.
    ChangeZoomToMarkers(Markers(), -9999);
    return UpdateMap();
}

bool WebMap::ChangeZoom(qint32 Zoom) {
    m_Zoom = Zoom;
    return UpdateMap();
}

bool WebMap::CentreMap(double Latitude, double Longitude, qint32 Zoom) {
    m_CentreLatitude = Latitude;
    m_CentreLongitude = Longitude;
    // A negative Zoom keeps the present level; ReportMouse passes -1 so that a click moves the map
    // without zooming.
    if (Zoom >= 0) m_Zoom = Zoom;
    return UpdateMap();
}

// Moves the centre in Mercator metres, by percentages of a tile's side at the present zoom: 50 for
// east-west goes half a tile east, -100 a whole tile west.
bool WebMap::ScrollMap(double PercentageEastWest, double PercentageNorthSouth) {
    const double tile = mMapProjection::TileSizeMetres(m_Zoom);
    double e = 0, n = 0;
    mMapProjection::LatLonToMercator(m_CentreLatitude, m_CentreLongitude, e, n, 0);
    e += tile * PercentageEastWest / 100;
    n += tile * PercentageNorthSouth / 100;
    double lat = 0, lon = 0;
    mMapProjection::MercatorToLatLon(e, n, lat, lon, 0);
    const double lim = mMapProjection::MaxMercatorLatitude();
    m_CentreLatitude = mMaths::Limit(-lim, lat, lim);
    m_CentreLongitude = mMaths::Limit(-180, lon, 180);
    return UpdateMap();
}

void WebMap::m_MouseWheel_MouseWheel(qint32 Delta) {
    // Only the sign of Delta counts, and 0 would zoom out; wheelEvent passes on only nonzero
    // deltas. At level 21 a turn inward leaves 21, and at 1 a turn outward leaves 1.
    m_Zoom = Delta > 0 ? std::min(m_Zoom + 1, 21) : std::max(m_Zoom - 1, 1);
    UpdateMap();
}

void WebMap::m_MouseWheel_MouseWheelH(qint32 Delta) {
    m_MouseWheel_MouseWheel(Delta);
}

void WebMap::SendToClipboard() {
    QImage copy = m_picMap;
    QGuiApplication::clipboard()->setImage(copy);
}

void WebMap::CursorPosition(double x, double y, double& Latitude, double& Longitude, double& Angle,
                            double& Distance) const {
    const double lim = mMapProjection::MaxMercatorLatitude();
    // Set first so that the early returns below report the centre itself, with zero angle and
    // distance.
    Latitude = mMaths::Limit(-lim, m_CentreLatitude, lim);
    Longitude = m_CentreLongitude;
    Angle = 0;
    Distance = 0;
    // The metres of a screen pixel, as the markers are drawn.
    const double mpp = ScreenMetresPerPixel();
    // Screen y grows downwards and northing upwards, hence the reversed subtraction for dN. In an
    // 800 x 600 widget the point (500, 200) lies 100 pixels east and 100 north of the centre.
    const double dE = (x - width() / 2.0) * mpp;
    const double dN = (height() / 2.0 - y) * mpp;
    double ec = 0, nc = 0, lat = 0, lon = 0;
    try {
        // A centre at a pole cannot be projected: the centre is reported.
        if (!mMapProjection::LatLonToMercator(m_CentreLatitude, m_CentreLongitude, ec, nc, 0)) return;
        if (!mMapProjection::MercatorToLatLon(ec + dE, nc + dN, lat, lon, 0)) return;
        Latitude = mMaths::Limit(-lim, lat, lim);
        Longitude = lon;
    } catch (const AppError&) {
        return;
    }
    // The straight line on the map is a rhumb line: its bearing is that of
    // the Mercator offset, its length R * sqrt(dphi^2 + (q dlambda)^2) with
    // q = dphi / dpsi (cos phi along a parallel).
    const double r = mMapProjection::kSphereRadius;
    const double centreLat = mMaths::Limit(-lim, m_CentreLatitude, lim);
    const double dPhi = mCoordinates::DegToRad(lat - centreLat);
    const double dPsi = (nc + dN) / r - nc / r;
    // Due east or west dPsi is 0 and the quotient would be 0 / 0, so its limit, the cosine of the
    // latitude, is used.
    const double q = std::abs(dPsi) > 1e-12 ? dPhi / dPsi : std::cos(mCoordinates::DegToRad(centreLat));
    const double dLambda = dE / r;
    Distance = r * std::sqrt(dPhi * dPhi + q * q * dLambda * dLambda);
    // With east as its first argument atan2 measures clockwise from north, so a point 100 pixels
    // east and 100 north has bearing 45 and Angle -45. The exact centre has no direction and Angle
    // stays 0.
    if (dE != 0 || dN != 0) Angle = -mCoordinates::RadToDeg(std::atan2(dE, dN));
}

// Copies the old content to the top-left corner of a new white picture: growth adds white at the
// right and bottom, shrinking crops there.
void WebMap::FitPictures() {
    // At least 1 x 1, because a QImage without pixels is null and cannot be painted on, and
    // MapRequestText divides by the height.
    const QSize size = this->size().expandedTo(QSize(1, 1));
    if (m_picMap.size() == size) return;
    const auto fit = [&size](QImage& picture, const QColor& fill) {
        QImage next(size, QImage::Format_RGB32);
        next.fill(fill);
        if (!picture.isNull()) {
            QPainter painter(&next);
            painter.drawImage(0, 0, picture);
        }
        picture = next;
    };
    fit(m_picMap, Qt::white);
    fit(m_picMapPreMessage, Qt::white);
    fit(m_picMapLabelTest, Qt::white);
}

void WebMap::RefreshMap() {
    update();
}

void WebMap::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(0, 0, m_picMap);
    if (m_BorderStyle == 1) {
        painter.setPen(Qt::black);
        // The outline reaches one pixel beyond the rectangle's width and height: for 200 columns,
        // a width of 199 puts the right edge in column 199, the last one.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void WebMap::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitPictures();
}

void WebMap::ReportMouse(QMouseEvent* event, bool down) {
    const QPointF at = event->position();
    double latitude = 0, longitude = 0, angle = 0, distance = 0;
    CursorPosition(at.x(), at.y(), latitude, longitude, angle, distance);
    // A press reports the button that went down, a move all those held: left and right together
    // give 1 + 2 = 3.
    const Qt::MouseButtons buttons = down ? Qt::MouseButtons(event->button()) : event->buttons();
    qint16 button = qint16((buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
                           (buttons & Qt::MiddleButton ? 4 : 0));
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    qint16 shift = qint16((modifiers & Qt::ShiftModifier ? 1 : 0) |
                          (modifiers & Qt::ControlModifier ? 2 : 0) | (modifiers & Qt::AltModifier ? 4 : 0));
    if (!down) {
        m_CursorAngle = angle;
        emit MouseMove(button, shift, latitude, longitude, angle, distance);
        return;
    }
    // The arguments are references, so a directly connected slot can alter them: a button changed
    // from 1 suppresses the recentring, and a changed position is where the map goes.
    emit MouseDown(button, shift, latitude, longitude, angle, distance);
    if (button != 1) return;
    // Kept for mouseDoubleClickEvent: CentreMap shifts the map under the pointer, so by the second
    // click the same pixel means another place.
    m_ClickLatitude = latitude;
    m_ClickLongitude = longitude;
    RedrawInEvent([&] { CentreMap(latitude, longitude, -1); });
}

void WebMap::RedrawInEvent(const std::function<void()>& redraw) {
    // A failed redraw inside a window event is reported, never thrown on.
    try {
        redraw();
    } catch (const AppError& error) {
        UserInterface().MessageBox(error.Description(), IUserInterface::Buttons::Ok,
                                   IUserInterface::Icon::Error);
    }
}

void WebMap::mouseMoveEvent(QMouseEvent* event) {
    ReportMouse(event, false);
}

void WebMap::mousePressEvent(QMouseEvent* event) {
    ReportMouse(event, true);
}

void WebMap::mouseDoubleClickEvent(QMouseEvent*) {
    double latitude = m_ClickLatitude, longitude = m_ClickLongitude;
    emit DoubleClick(latitude, longitude);
}

qint16 WebMap::VirtualKeyCode(int key) {
    // Qt numbers letters and digits by their ASCII codes, which are also the Windows codes. F keys
    // count from 112, so F5 gives 112 + 4 = 116.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return qint16(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return qint16(112 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Plus:
        return 187;
    case Qt::Key_Minus:
        return 189;
    default:
        return 0;
    }
}

qint16 WebMap::ShiftBits(Qt::KeyboardModifiers modifiers) {
    return qint16((modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
                  (modifiers & Qt::AltModifier ? 4 : 0));
}

void WebMap::keyPressEvent(QKeyEvent* event) {
    qint16 key = VirtualKeyCode(event->key());
    qint16 shift = ShiftBits(event->modifiers());
    // The event stays accepted because QWidget::keyPressEvent is not called, so a parent widget
    // does not receive the key.
    emit KeyDown(key, shift);
}

void WebMap::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    if (delta.y() != 0)
        RedrawInEvent([&] { m_MouseWheel_MouseWheel(delta.y()); });
    else if (delta.x() != 0)
        RedrawInEvent([&] { m_MouseWheel_MouseWheelH(delta.x()); });
    // Accepting keeps an enclosing scroll area from scrolling as well.
    event->accept();
}
