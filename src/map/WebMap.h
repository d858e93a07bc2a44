#pragma once

#include "WebMapMarkers.h"
#include "mMapProjection.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QPainter;
class QSettings;

// The map control: a static web map image centred on a position at a zoom
// level, with markers, labels placed clear of each other and a scale bar
// drawn over it. The pointer reports its geographic position, a left click
// centres the map there, the wheel zooms and a double click picks.
//
// Map images come from one of three providers ("Google", "Microsoft",
// "Mapquest"; letter case ignored) and are cached in a per-user folder
// under the MD5 digest of the request. Service addresses and keys are
// application settings (group "WebMap"); keys are never logged or shown.
class WebMap : public QWidget {
    Q_OBJECT

public:
    explicit WebMap(QWidget* parent = nullptr);
    ~WebMap() override;

    // Properties: every setter stores the value and reports the change with
    // PropertyChanged(name); none redraws or parses.
    const QString& Markers() const { return m_MarkerSet.Markers(); }
    void setMarkers(const QString& value);
    bool GreyBackdrop() const { return m_GreyBackdrop; }
    void setGreyBackdrop(bool value);
    bool SimpleIcon() const { return m_SimpleIcon; }
    void setSimpleIcon(bool value);
    bool ScaleBar() const { return m_ScaleBar; }
    void setScaleBar(bool value);
    float IconScaleFactor() const { return m_IconScaleFactor; }
    void setIconScaleFactor(float value);
    bool LabelAutoPlacement() const { return m_LabelAutoPlacement; }
    void setLabelAutoPlacement(bool value);
    bool LabelReduceRepeats() const { return m_MarkerSet.LabelReduceRepeats(); }
    void setLabelReduceRepeats(bool value);
    qint32 Zoom() const { return m_Zoom; }
    void setZoom(qint32 value);
    double CentreLatitude() const { return m_CentreLatitude; }
    void setCentreLatitude(double value);
    double CentreLongitude() const { return m_CentreLongitude; }
    void setCentreLongitude(double value);
    const QString& MapType() const { return m_MapType; }
    void setMapType(const QString& value);
    // "0" no border, "1" a single line; other texts fail with an AppError.
    QString BorderStyle() const;
    void setBorderStyle(const QString& value);
    const QString& MapSource() const { return m_MapSource; }
    void setMapSource(const QString& value);

    // The properties under their names; values equal to their default are
    // not written and missing keys read as the default. Reading goes
    // through the setters and does not parse the markers.
    void WriteProperties(QSettings& store) const;
    void ReadProperties(QSettings& store);

    // Service keys, read from the settings when the control is made.
    const QString& GoogleServiceKey() const { return m_GoogleServiceKey; }
    void setGoogleServiceKey(const QString& value) { m_GoogleServiceKey = value; }
    const QString& MicrosoftServiceKey() const { return m_MicrosoftServiceKey; }
    void setMicrosoftServiceKey(const QString& value) { m_MicrosoftServiceKey = value; }
    const QString& MapquestServiceKey() const { return m_MapquestServiceKey; }
    void setMapquestServiceKey(const QString& value) { m_MapquestServiceKey = value; }

    // Scheme and host of a service, from the setting of that name in group
    // "WebMap" or, failing that, the default given; an address set with
    // setServiceAddress wins over both.
    QString ServiceAddress(const QString& name, const QString& defaultAddress) const;
    void setServiceAddress(const QString& name, const QString& address);
    // Names of the provider address settings used for the map images.
    static constexpr const char* GoogleAddressSetting = "GoogleAddress";
    static constexpr const char* MicrosoftAddressSetting = "MicrosoftAddress";
    static constexpr const char* MapquestAddressSetting = "MapquestAddress";

    // How long a map request may take to reach its server, in milliseconds:
    // setting "ConnectTimeout" of group "WebMap" in seconds (5 by default).
    int ConnectTimeoutMs() const { return m_ConnectTimeoutMs; }
    void setConnectTimeoutMs(int value) { m_ConnectTimeoutMs = value; }
    // The text shown over the map: "fetching map..." while a map image is
    // fetched, the failure text when none came, empty over a fetched map.
    const QString& Notice() const { return m_Notice; }
    // True once a redraw has put a map image under the markers, until a
    // redraw finds none.
    bool MapShown() const { return m_MapShown; }
    // The failure text of a map request that brought no image.
    static QString FailureText();

    // Folder of the downloaded files; the per-user cache folder unless set.
    QString CacheFolder() const;
    void setCacheFolder(const QString& folder) { m_CacheFolder = folder; }
    // Cache file of a request: the folder, the MD5 digest of the request
    // text and the extension (".png" or ".xml").
    QString CacheFilePath(const QString& request, const QString& extension) const;

    // Methods; those that redraw return whether a map image was obtained.
    void OverlayScaleFactor(double ScaleFactor);
    void StreetView();
    void ZoomToAddress(const QString& sAddress);
    void ShowTermsOfUse();
    bool UpdateMap();
    // Prints the lines of a CR LF separated text one under another, the
    // first with its top-left corner at (x, y).
    void PrintMultiline(QPainter& obj, const QString& txt, float x, float y);
    // True when a sampled pixel of the occupancy picture is black.
    bool CheckLabelOverlap(const QImage& picMapLabelTest, float ulcx, float ulcy, float lrcx, float lrcy,
                           float stride, float Buffer, float iconRadius) const;
    // Where a label box of TW x TH goes for a marker at (x, y) with icon
    // clearance c, judged on the occupancy picture: the nearest free place
    // of the four corners (0 upper left, 1 upper right, 2 lower right,
    // 3 lower left), or none beyond three clearances.
    struct LabelPlace {
        bool Placed = false;
        int Corner = 0;
        QRectF Box;
    };
    LabelPlace FindLabelPlace(const QImage& occupancy, float x, float y, float c, float TW, float TH) const;
    // Whether FindLabelPlace surely finds no place for a label of the height,
    // whatever its width: true only where that holds.
    bool LabelSurelyBlocked(const QImage& occupancy, float x, float y, float c, float TH) const;
    bool ChangeZoomToMarkers(const QString& sMarkers, qint32 Zoom);
    bool ChangeMapType(const QString& MapType);
    bool ChangeMapSource(const QString& sMapSource, const QString& sMapType);
    bool ChangeZoom(qint32 Zoom);
    bool CentreMap(double Latitude, double Longitude, qint32 Zoom);
    void SendToClipboard();
    bool ScrollMap(double PercentageEastWest, double PercentageNorthSouth);
    // Wheel zoom about the centre: one level in or out, kept within 1..21.
    void m_MouseWheel_MouseWheel(qint32 Delta);
    void m_MouseWheel_MouseWheelH(qint32 Delta);

    static double GoogleZoomToMapScale(qint32 zoom, double dpi) {
        return mMapProjection::GoogleZoomToMapScale(zoom, dpi);
    }
    static bool LatLonToMercator(double lat, double lon, double& Easting, double& Northing,
                                 double centralMeridian = 0) {
        return mMapProjection::LatLonToMercator(lat, lon, Easting, Northing, centralMeridian);
    }
    static bool GoogleTile2Mercator(qint32 Zoom, qint32 col, qint32 row, double& Easting, double& Northing,
                                    double centralMeridian = 0) {
        return mMapProjection::GoogleTile2Mercator(Zoom, col, row, Easting, Northing, centralMeridian);
    }
    static bool Mercator2GoogleTile(double Easting, double Northing, qint32 Zoom, qint32& col, qint32& row,
                                    double centralMeridian = 0) {
        return mMapProjection::Mercator2GoogleTile(Easting, Northing, Zoom, col, row, centralMeridian);
    }
    static double ScaleFactorEast(double Latitude, double a = mMapProjection::kSphereRadius,
                                  double inv_f = mMapProjection::kInverseFlattening) {
        return mMapProjection::ScaleFactorEast(Latitude, a, inv_f);
    }
    static double ScaleFactorNorth(double Latitude, double a = mMapProjection::kSphereRadius,
                                   double inv_f = mMapProjection::kInverseFlattening) {
        return mMapProjection::ScaleFactorNorth(Latitude, a, inv_f);
    }
    // The image file as a picture, in grey when asked; a null image when the
    // file cannot be read or decoded.
    QImage LoadPicturePlusGrey(const QString& filename, bool Grayscale) const;

    // The geographic position under a point of the map (pixels from the
    // top-left corner), with the distance in metres from the map centre and
    // the Angle (minus the bearing from the centre, -180..180).
    void CursorPosition(double x, double y, double& Latitude, double& Longitude, double& Angle,
                        double& Distance) const;
    // The request text of the current view for the map image.
    QString MapRequestText();

    // What the map shows, and the pictures behind it.
    const QImage& MapPicture() const { return m_picMap; }
    const QImage& LabelTestPicture() const { return m_picMapLabelTest; }
    const QImage& PreMessagePicture() const { return m_picMapPreMessage; }
    bool LabelsLeftOut() const { return m_LabelsLeftOut; }
    const WebMapMarkers& MarkerSet() const { return m_MarkerSet; }
    qint32 ImageWidth() const { return m_ImageWidth; }
    qint32 ImageHeight() const { return m_ImageHeight; }
    double ImageScale() const { return m_ImageScale; }
    double ClickLatitude() const { return m_ClickLatitude; }
    double ClickLongitude() const { return m_ClickLongitude; }
    double CursorAngle() const { return m_CursorAngle; }

    static constexpr qint32 kMaxRequestLength = 2047;

    // The key codes and modifier bits of KeyDown: Windows virtual-key codes
    // (A-Z and 0-9 as their letters, F1 112, Page Up 33, Page Down 34,
    // arrows 37-40; 0 for keys without one) and 1 Shift, 2 Ctrl, 4 Alt.
    static qint16 VirtualKeyCode(int key);
    static qint16 ShiftBits(Qt::KeyboardModifiers modifiers);

signals:
    void PropertyChanged(const QString& name);
    void NoticeChanged(const QString& text);
    void KeyDown(qint16& KeyCode, qint16& Shift);
    void MouseMove(qint16& Button, qint16& Shift, double& Latitude, double& Longitude, double& Angle,
                   double& Distance);
    void MouseDown(qint16& Button, qint16& Shift, double& Latitude, double& Longitude, double& Angle,
                   double& Distance);
    void DoubleClick(double& Latitude, double& Longitude);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Downloads the address into the file: to a temporary name, checked
    // (HTTP success; for ".png" files an image that decodes), then renamed.
    bool DownloadFile(const QString& sSourceUrl, const QString& sLocalFile);
    QImage FetchMapImage();
    // Keeps the pictures at the control's size, their content kept.
    void FitPictures();
    // Shows a notice at the bottom left over the last finished map.
    void ShowNotice(const QString& text);
    void SetNotice(const QString& text);
    // Prints the failure text in the middle of the map.
    void DrawFailureText();
    void RefreshMap();
    void Changed(const char* name);
    void ReportMouse(QMouseEvent* event, bool down);
    void RedrawInEvent(const std::function<void()>& redraw);
    void DrawMarkers(double mpp);
    void BuildIcons();
    // Places and draws one label (automatic placement).
    void PlaceLabel(QPainter& map, QPainter& test, const QString& label, float x, float y, float c, float TW,
                    float TH);
    void DrawLabelBox(QPainter& map, const QString& label, float l, float t, float r, float b);
    void DrawScaleBarOverlay();
    // One byte per pixel of the occupancy picture (1 = black), kept beside
    // it so that the label search samples a small, cache-friendly grid.
    struct OccupancyGrid {
        std::vector<quint8> cells;
        int width = 0, height = 0;
        // Copies the pixels of an area of the picture (all of it by default).
        void Load(const QImage& picture, QRect area = QRect());
        bool At(float x, float y) const {
            // Truncation is the floor here: negative positions are outside.
            if (!(x >= 0 && y >= 0 && x < float(width) && y < float(height))) return false;
            return cells[size_t(qsizetype(y) * width + qsizetype(x))] != 0;
        }
    };
    static bool CheckLabelOverlap(const OccupancyGrid& grid, float ulcx, float ulcy, float lrcx, float lrcy,
                                  float stride, float Buffer, float iconRadius);
    LabelPlace FindLabelPlace(const OccupancyGrid& grid, float x, float y, float c, float TW, float TH) const;
    static bool LabelSurelyBlocked(const OccupancyGrid& grid, float x, float y, float c, float TH);
    OccupancyGrid m_Occupancy;
    // Mercator metres per screen pixel of the current view.
    double ScreenMetresPerPixel() const;

    // View state and properties.
    double m_CentreLatitude = 0;
    double m_CentreLongitude = 0;
    qint32 m_Zoom = 1;
    QString m_MapSource = QStringLiteral("Google");
    QString m_MapType = QStringLiteral("roadmap");
    WebMapMarkers m_MarkerSet;
    QString m_MarkerParameters;
    bool m_GreyBackdrop = false;
    bool m_SimpleIcon = false;
    bool m_ScaleBar = false;
    bool m_LabelAutoPlacement = false;
    float m_IconScaleFactor = 1.0f;
    float m_LabelScaleFactor = 1.0f;
    qint32 m_BorderStyle = 0;

    // Size of the last requested image.
    qint32 m_ImageWidth = 0;
    qint32 m_ImageHeight = 0;
    double m_AspectRatio = 0;
    double m_ImageScale = 1.0;

    double m_ClickLatitude = 0;
    double m_ClickLongitude = 0;
    double m_CursorAngle = 0;

    QString m_GoogleServiceKey;
    QString m_MicrosoftServiceKey;
    QString m_MapquestServiceKey;
    QHash<QString, QString> m_ServiceAddresses;
    QString m_CacheFolder;
    int m_ConnectTimeoutMs = 5000;
    QString m_Notice;
    bool m_MapShown = false;

    // Pictures.
    QImage m_picMap;
    QImage m_picMapPreMessage;
    QImage m_picMapLabelTest;
    QImage m_picIcon;
    QImage m_picIconShadow;
    QImage m_picScaleBar;
    QString m_txtBarDistance;
    QString m_txtBarUnit;
    QFont m_MapFont;
    bool m_LabelsLeftOut = false;
};
