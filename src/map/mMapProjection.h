#pragma once

#include <QtGlobal>

// Spherical Mercator maths of the web map: a sphere of radius 6378137 m cut
// into tiles of 256 image pixels, 2^zoom tiles across the world. Positions
// on the map are in image metres per pixel; the screen's resolution enters
// only the 1 : N map scale.
namespace mMapProjection {

inline constexpr double kSphereRadius = 6378137.0;
inline constexpr double kInverseFlattening = 298.257223563;
inline constexpr int kTileSize = 256;
inline constexpr double kInch = 0.0254;

// Width of one tile in Mercator metres; any zoom, also a negative one.
double TileSizeMetres(qint32 zoom);
// Mercator metres spanned by one image pixel at a zoom level.
double MetresPerPixel(qint32 zoom);
// The largest zoom whose tile width is about the extent (metres). An extent
// of 0 or below, or one of twice the world width or more, fails.
qint32 ZoomForExtent(double extent);
// Denominator N of the map scale 1 : N when one image pixel is one screen
// pixel of a screen with dpi pixels per inch. A dpi of 0 or below fails.
double GoogleZoomToMapScale(qint32 zoom, double dpi);

// Geographic degrees to Mercator metres. Latitudes of +-90 fail.
bool LatLonToMercator(double lat, double lon, double& Easting, double& Northing, double centralMeridian = 0);
// Mercator metres to geographic degrees; the inverse of LatLonToMercator.
bool MercatorToLatLon(double easting, double northing, double& latitude, double& longitude,
                      double centralMeridian = 0);
// North-west corner of a tile.
bool GoogleTile2Mercator(qint32 Zoom, qint32 col, qint32 row, double& Easting, double& Northing,
                         double centralMeridian = 0);
// The tile that holds a point, limited to the tiles of the zoom level. A
// point on a tile boundary belongs to the tile east and south of it.
bool Mercator2GoogleTile(double Easting, double Northing, qint32 Zoom, qint32& col, qint32& row,
                         double centralMeridian = 0);

// Mercator metres per ground metre along the parallel and the meridian.
double ScaleFactorEast(double Latitude, double a = kSphereRadius, double inv_f = kInverseFlattening);
double ScaleFactorNorth(double Latitude, double a = kSphereRadius, double inv_f = kInverseFlattening);

double MaxMercatorLatitude();
double HalfCircumference();

} // namespace mMapProjection
