#include "ui/main/FormMain.h"

namespace nomenta {

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName("frmMain");
    setWindowTitle(QStringLiteral("Touchscreen Nomenta"));
    resize(900, 640);
}

} // namespace nomenta
