#include "ui/main/FormMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Touchscreen Nomenta"));
    nomenta::TfrmMain window;
    window.show();
    return QApplication::exec();
}
