#include "ui/widgets/ModalWindows.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace nomenta {

namespace {

std::function<int(QDialog&)>& Runner() {
    static std::function<int(QDialog&)> runner;
    return runner;
}

} // namespace

int RunModal(QDialog& window) {
    // A window that closes right after the one it opened (the transfer after its
    // progress window, Getting Started after its import message) leaves no window
    // active, and the keyboard reaches nothing until a click: the owner takes it back.
    const QPointer<QWidget> owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    int result = 0;
    if (Runner()) {
        // A copy: the function may replace itself while it works the window.
        const std::function<int(QDialog&)> runner = Runner();
        result = runner(window);
    } else {
        // The About box deletes itself here.
        result = window.exec();
    }
    if (owner && owner->isVisible())
        owner->activateWindow();
    return result;
}

void SetModalRunnerForTests(std::function<int(QDialog&)> runner) {
    Runner() = std::move(runner);
}

} // namespace nomenta
