#include "app/frmMain.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvadine"));
    frmMain window;
    window.show();
    return QApplication::exec();
}
