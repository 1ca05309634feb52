#pragma once
// The start-up probes: each prints, on its first line, the steady clock's reading
// (nanoseconds, the system's monotonic clock, shared by every process) once its first
// window is exposed and has painted its first frame, on its second line its peak
// resident memory (kilobytes), on its third the processor time it has used by then
// (microseconds, user and system), then ends.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWindow>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

namespace nomenta {

class TShownClock : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!stopped_ && event->type() == QEvent::Expose) {
            const auto* window = qobject_cast<QWindow*>(watched);
            if (window != nullptr && window->isExposed()) {
                stopped_ = true;
                // The window paints while it handles its expose: the clock stops once
                // the user could see it, not when the window system says it may paint.
                watched->event(event);
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                rusage usage{};
                getrusage(RUSAGE_SELF, &usage);
                const long long processor =
                    (static_cast<long long>(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000000 +
                    usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
                std::printf("%lld\n%ld\n%lld\n",
                            static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                            usage.ru_maxrss, processor);
                std::fflush(stdout);
                QCoreApplication::exit(0);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool stopped_ = false;
};

} // namespace nomenta
