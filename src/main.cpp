/*
 * Runs the application with a widget user interface registered from before mMain::Main until the
 * event loop ends.
 */
#include "app/WidgetUserInterface.h"
#include "app/mMain.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    WidgetUserInterface ui;
    SetUserInterface(&ui);
    mMain::Main();
    const int result = QApplication::exec();
    SetUserInterface(nullptr);
    return result;
}
