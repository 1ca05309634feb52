#include "platform/linux/PollWait.h"

#include <gtest/gtest.h>

#include <climits>

namespace nomenta::platform {
namespace {

using namespace std::chrono_literals;

struct TPollWaitCase {
    const char* Name;
    std::chrono::nanoseconds Remaining;
    int Expected;
};

class PollWaitTest : public testing::TestWithParam<TPollWaitCase> {};

// A wait of less than a millisecond must still sleep: a time out of 0 returns at once
// and the watcher would come back for the same deadline in a busy loop.
TEST_P(PollWaitTest, RoundsTheRemainingTimeUp) {
    EXPECT_EQ(PollTimeoutMilliseconds(GetParam().Remaining), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, PollWaitTest,
    testing::Values(TPollWaitCase{"DeadlinePassed", -5ms, 0}, TPollWaitCase{"DeadlineNow", 0ns, 0},
                    TPollWaitCase{"OneNanosecond", 1ns, 1}, TPollWaitCase{"UnderAMillisecond", 999us, 1},
                    TPollWaitCase{"ExactlyOneMillisecond", 1ms, 1}, TPollWaitCase{"JustOverAMillisecond", 1ms + 1ns, 2},
                    TPollWaitCase{"ARescanInterval", 249ms + 300us, 250},
                    TPollWaitCase{"BeyondWhatPollTakes", std::chrono::hours(24 * 365 * 100), INT_MAX}),
    [](const testing::TestParamInfo<TPollWaitCase>& info) { return info.param.Name; });

} // namespace
} // namespace nomenta::platform
