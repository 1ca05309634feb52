#pragma once
// The time out of a poll() that waits until a deadline: rounded up to whole
// milliseconds, so that a wait of less than one millisecond still sleeps instead of
// returning at once and coming back for the same deadline over and over.
#include <chrono>
#include <climits>

namespace nomenta::platform {

inline int PollTimeoutMilliseconds(std::chrono::nanoseconds remaining) {
    if (remaining <= std::chrono::nanoseconds::zero())
        return 0;
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(remaining).count();
    return milliseconds > INT_MAX ? INT_MAX : static_cast<int>(milliseconds);
}

} // namespace nomenta::platform
