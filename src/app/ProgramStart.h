#pragma once
// The whole life of the program, from the application object to the end of its event
// loop. The program's main calls it; the start-up benchmark runs it too, so that it
// times the program's own start and not a copy of it.
#include <functional>

class QWidget;

namespace nomenta {

// Runs the program with main's arguments; whenShown (when given) is called once the
// main window has been shown, before the event loop starts. Returns the exit code.
int RunProgram(int& argc, char** argv, const std::function<void(QWidget& mainWindow)>& whenShown = {});

} // namespace nomenta
