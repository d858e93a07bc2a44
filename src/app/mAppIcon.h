#pragma once

#include <QIcon>
#include <QImage>

// The application's icon: a mast under three arcs of radio waves on a blue
// tile, drawn at any size.
namespace mAppIcon {

QImage IconImage(int size);
// The icon at the usual window and desktop sizes.
QIcon ApplicationIcon();

} // namespace mAppIcon
