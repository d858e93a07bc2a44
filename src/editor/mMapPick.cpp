#include "editor/mMapPick.h"

#include "model/mConvert.h"
#include "model/mMaths.h"

#include <cmath>

namespace mMapPick {

namespace {

struct Dms {
    QString degrees, minutes, seconds;
};

// The absolute angle in whole seconds, halves up on its decimal form, so that
// 29.5 seconds that binary arithmetic keeps as 29.4999... still gives 30.
Dms ToDms(double angle, QStringView degreePattern) {
    const double total = mMaths::RoundTo(std::fabs(angle) * 3600, 0);
    const double degrees = std::floor(total / 3600);
    const double minutes = std::floor((total - degrees * 3600) / 60);
    const double seconds = total - degrees * 3600 - minutes * 60;
    return {mConvert::FormatNumber(degrees, degreePattern), mConvert::FormatNumber(minutes, u"00"),
            mConvert::FormatNumber(seconds, u"00")};
}

} // namespace

PickedBoxes BoxesFor(double latitude, double longitude) {
    const Dms lat = ToDms(latitude, u"00");
    const Dms lon = ToDms(longitude, u"000");
    return {
        lat.degrees, lat.minutes, lat.seconds, latitude >= 0 ? QStringLiteral("N") : QStringLiteral("S"),
        lon.degrees, lon.minutes, lon.seconds, longitude >= 0 ? QStringLiteral("E") : QStringLiteral("W")};
}

} // namespace mMapPick
