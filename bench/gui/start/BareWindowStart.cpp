// The smallest Qt Widgets program with a window: the yardstick for the program's start.
#include "ShownClock.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    nomenta::TShownClock clock;
    app.installEventFilter(&clock);
    QWidget window;
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
