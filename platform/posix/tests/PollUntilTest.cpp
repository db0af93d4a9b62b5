#include "platform/posix/PollUntil.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>

#include <gtest/gtest.h>

#include "platform/posix/tests/TestPipe.h"

namespace tw {
namespace poll_until_test {

using Clock = std::chrono::steady_clock;

// A pipe nobody writes into: its reading end never becomes readable.
using SilentPipe = posix_tests::TestPipe;

// poll counts in whole milliseconds: a deadline a fraction of one away must
// not be taken as already passed.
TEST(PollUntilTest, ReportsATimeOutOnlyOnceTheDeadlineHasPassed)
{
    SilentPipe pipe;
    ASSERT_TRUE(pipe.reading.isValid());
    for (const auto wait : { std::chrono::microseconds(300), std::chrono::microseconds(1700) }) {
        const auto deadline = Clock::now() + wait;
        EXPECT_EQ(pollUntil(pipe.reading.get(), POLLIN, deadline), 0);
        EXPECT_GE(Clock::now(), deadline) << "after a wait of " << wait.count() << " us";
    }
}

TEST(PollUntilTest, AReadyDescriptorIsReportedAtOnceEvenWithADeadlineMonthsAway)
{
    SilentPipe pipe;
    ASSERT_TRUE(pipe.reading.isValid());
    ASSERT_EQ(::write(pipe.writing.get(), "x", 1), 1);
    EXPECT_GT(pollUntil(pipe.reading.get(), POLLIN, Clock::now() + std::chrono::days(90)), 0);
}

} // namespace poll_until_test
} // namespace tw
