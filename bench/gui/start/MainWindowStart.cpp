// The program's own start (with the arguments it is given), ended at the main window's
// first expose.
#include "ShownClock.h"
#include "app/ProgramStart.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    return nomenta::RunProgram(argc, argv, [](QWidget&) { qApp->installEventFilter(new nomenta::TShownClock(qApp)); });
}
