/*
 * Checks SyncEvent's two reset modes, its timeouts and its descriptor, which poll(2) sees as
 * readable while the event is set. Where a test needs a set during a wait, a second thread makes
 * it; the assertions hold whichever thread gets there first.
 */
#include "platform/posix/SyncEvent.h"

#include <poll.h>

#include <climits>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace tw {
namespace sync_event_test {

using namespace std::chrono_literals;

// Polls with a timeout of 0, so it looks without waiting, and it leaves an automatic event set.
bool readable(const SyncEvent& event)
{
    pollfd entry { event.fd(), POLLIN, 0 };
    return ::poll(&entry, 1, 0) == 1;
}

TEST(SyncEventTest, AutoResetKeepsAnEarlySetAndResetsAfterOneWait)
{
    SyncEvent event(SyncEvent::Reset::Auto);
    EXPECT_FALSE(event.wait(0));
    event.set();
    // Two sets before a wait count as one: the first wait takes it, and the event is unset after
    // it.
    event.set();
    EXPECT_TRUE(readable(event));
    EXPECT_TRUE(event.wait(0));
    EXPECT_FALSE(event.isSet());
    EXPECT_FALSE(event.waitFor(0ms));
    std::thread setter([&] { event.set(); });
    EXPECT_TRUE(event.wait(SyncEvent::kInfinite));
    setter.join();
}

TEST(SyncEventTest, ManualResetStaysSetUntilReset)
{
    SyncEvent event(SyncEvent::Reset::Manual, true);
    EXPECT_TRUE(event.wait(0));
    EXPECT_TRUE(event.wait(0));
    EXPECT_TRUE(readable(event));
    event.reset();
    EXPECT_FALSE(event.isSet());
    EXPECT_FALSE(readable(event));
    EXPECT_FALSE(event.waitFor(20ms));
}

TEST(SyncEventTest, ManualResetWakesEveryWaiterAndAutoResetOnlyOne)
{
    SyncEvent manual(SyncEvent::Reset::Manual);
    SyncEvent automatic(SyncEvent::Reset::Auto);
    std::atomic<int> manualWoken = 0;
    std::atomic<int> autoWoken = 0;
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i) {
        waiters.emplace_back([&] {
            // A waiter that arrives after set() passes too, as a manual event stays set, so the
            // start order of the threads does not matter.
            if (manual.wait(SyncEvent::kInfinite))
                ++manualWoken;
            // One set lets one of the three threads through; the other two give up after 300 ms.
            if (automatic.waitFor(300ms))
                ++autoWoken;
        });
    }
    manual.set();
    automatic.set();
    for (auto& waiter : waiters)
        waiter.join();
    EXPECT_EQ(manualWoken, 3);
    EXPECT_EQ(autoWoken, 1);
}

// The longest waits, past what poll(2) takes in one call and past what the
// clock can add, wait until the event is set: none ends at once unset.
TEST(SyncEventTest, TheLongestWaitsWaitUntilSet)
{
    // One millisecond past INT_MAX does not fit poll's int. A thousand years do not fit a 64-bit
    // count of nanoseconds, which ends near 292 years, and the last value is near the end of
    // milliseconds itself.
    const std::vector<std::chrono::milliseconds> timeouts { std::chrono::milliseconds(INT_MAX) + 1ms,
        std::chrono::hours(24 * 365 * 1000), std::chrono::milliseconds::max() - 1ms };
    for (const std::chrono::milliseconds timeout : timeouts) {
        SyncEvent event(SyncEvent::Reset::Auto);
        std::thread setter([&] {
            std::this_thread::sleep_for(20ms);
            event.set();
        });
        EXPECT_TRUE(event.waitFor(timeout)) << timeout.count();
        setter.join();
    }
    SyncEvent event(SyncEvent::Reset::Auto);
    std::thread setter([&] {
        std::this_thread::sleep_for(20ms);
        event.set();
    });
    // One below the value for waiting forever, so this goes through wait() as a finite timeout.
    EXPECT_TRUE(event.wait(SyncEvent::kInfinite - 1));
    setter.join();
}

} // namespace sync_event_test
} // namespace tw
