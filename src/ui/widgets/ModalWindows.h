#pragma once

#include <functional>

class QDialog;

namespace nomenta {

// Runs a window's modal loop and returns its result; then the window it was opened
// over is the active one again. Every secondary window that the main window opens
// (Getting Started, the card window, Edit File Setup, Info, About) goes through here.
int RunModal(QDialog& window);

// Tests only: from now on RunModal hands each window, built and not yet shown, to this
// function instead of running its modal loop, and returns what the function returns.
// The function may show the window, work it and close it. It stays until replaced;
// an empty function restores the modal loops. It stays rather than being used once
// because the main window opens Getting Started by itself as soon as it is shown.
void SetModalRunnerForTests(std::function<int(QDialog&)> runner);

} // namespace nomenta
