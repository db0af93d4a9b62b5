#include "platform/posix/SyncEvent.h"

#include <poll.h>

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace tw {
namespace sync_event_test {

using namespace std::chrono_literals;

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
            if (manual.wait(SyncEvent::kInfinite))
                ++manualWoken;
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

} // namespace sync_event_test
} // namespace tw
