// Writes the application icon as a PNG file for the desktop entry.
#include "app/mAppIcon.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) return 2;
    return mAppIcon::IconImage(args[2].toInt()).save(args[1], "PNG") ? 0 : 1;
}
