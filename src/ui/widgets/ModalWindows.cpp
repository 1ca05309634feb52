#include "ui/widgets/ModalWindows.h"

#include <QDialog>

#include <utility>

namespace nomenta {

namespace {

std::function<int(QDialog&)>& Runner() {
    static std::function<int(QDialog&)> runner;
    return runner;
}

} // namespace

int RunModal(QDialog& window) {
    if (Runner()) {
        // A copy: the function may replace itself while it works the window.
        const std::function<int(QDialog&)> runner = Runner();
        return runner(window);
    }
    return window.exec();
}

void SetModalRunnerForTests(std::function<int(QDialog&)> runner) {
    Runner() = std::move(runner);
}

} // namespace nomenta
