#pragma once

#include <QMainWindow>

namespace nomenta {

// The main window: owner of the one label document for the whole run.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
};

} // namespace nomenta
