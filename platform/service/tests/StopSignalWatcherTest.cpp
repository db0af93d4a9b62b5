#include "platform/service/StopSignalWatcher.h"

#include <csignal>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/posix/SyncEvent.h"

namespace tw::service {
namespace stop_signal_watcher_test {

using namespace std::chrono_literals;

// Upper bound for a signal to come through; only a broken watcher waits this long.
constexpr auto kDeliveryBound = 60s;

TEST(StopSignalWatcherTest, TurnsTermAndIntIntoCallsOnItsThread)
{
    SyncEvent stopped(SyncEvent::Reset::Auto);
    std::vector<int> seen;
    const auto mainThread = std::this_thread::get_id();
    std::thread::id callbackThread;
    {
        StopSignalWatcher watcher([&](int signalNumber) {
            seen.push_back(signalNumber);
            callbackThread = std::this_thread::get_id();
            stopped.set();
        });
        ASSERT_TRUE(watcher.isActive());
        ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
        ASSERT_TRUE(stopped.waitFor(kDeliveryBound));
        ASSERT_EQ(::kill(::getpid(), SIGINT), 0);
        ASSERT_TRUE(stopped.waitFor(kDeliveryBound));
    }
    EXPECT_EQ(seen, (std::vector<int> { SIGTERM, SIGINT }));
    EXPECT_NE(callbackThread, mainThread);
}

volatile sig_atomic_t g_previousHandlerCalls = 0;
extern "C" void countingHandler(int)
{
    g_previousHandlerCalls = g_previousHandlerCalls + 1;
}

TEST(StopSignalWatcherTest, OnlyOneAtATimeAndTheOldHandlerComesBack)
{
    // Counts this run's calls only, however often the test runs in one process.
    g_previousHandlerCalls = 0;
    struct sigaction counting { };
    counting.sa_handler = countingHandler;
    sigemptyset(&counting.sa_mask);
    struct sigaction original { };
    ASSERT_EQ(::sigaction(SIGTERM, &counting, &original), 0);
    {
        StopSignalWatcher first([](int) {});
        StopSignalWatcher second([](int) {});
        EXPECT_TRUE(first.isActive());
        EXPECT_FALSE(second.isActive());
    }
    ::raise(SIGTERM);
    EXPECT_EQ(g_previousHandlerCalls, 1);
    StopSignalWatcher again([](int) {});
    EXPECT_TRUE(again.isActive());
    ::sigaction(SIGTERM, &original, nullptr);
}

// A hang-up stops the service as SIGTERM does, unless the program's starter
// ignored it (nohup): then it stays ignored, while the watcher lives and after.
TEST(StopSignalWatcherTest, AHangUpIsWatchedUnlessItWasIgnored)
{
    struct Case {
        void (*before)(int);
        bool watched;
    };
    for (const Case& c : { Case { SIG_DFL, true }, Case { SIG_IGN, false } }) {
        struct sigaction given { };
        given.sa_handler = c.before;
        sigemptyset(&given.sa_mask);
        struct sigaction original { };
        ASSERT_EQ(::sigaction(SIGHUP, &given, &original), 0);
        SyncEvent called(SyncEvent::Reset::Auto);
        {
            StopSignalWatcher watcher([&](int signalNumber) {
                EXPECT_EQ(signalNumber, SIGHUP);
                called.set();
            });
            ASSERT_TRUE(watcher.isActive());
            ASSERT_EQ(::kill(::getpid(), SIGHUP), 0);
            if (c.watched)
                EXPECT_TRUE(called.waitFor(kDeliveryBound));
            else
                EXPECT_FALSE(called.waitFor(200ms));
        }
        struct sigaction after { };
        ::sigaction(SIGHUP, &original, &after);
        EXPECT_EQ(after.sa_handler, c.before);
    }
}

// Stop signals that arrive while blocked (the starter's mask, or a signal
// that came before the watcher) reach the watcher once it exists; the mask
// is as it was once the watcher is gone.
TEST(StopSignalWatcherTest, ABlockedStopSignalReachesTheWatcher)
{
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    sigset_t original;
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &blocked, &original), 0);
    SyncEvent called(SyncEvent::Reset::Auto);
    ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
    {
        StopSignalWatcher watcher([&](int signalNumber) {
            EXPECT_EQ(signalNumber, SIGTERM);
            called.set();
        });
        ASSERT_TRUE(watcher.isActive());
        EXPECT_TRUE(called.waitFor(kDeliveryBound));
    }
    sigset_t after;
    ::pthread_sigmask(SIG_SETMASK, &original, &after);
    EXPECT_EQ(sigismember(&after, SIGTERM), 1);
}

} // namespace stop_signal_watcher_test
} // namespace tw::service
