/*
 * Drives the worker thread base through its life: wakes, time-outs, refused starts, an exception
 * from work, many threads at once and a slow thread exit. Small derived classes count their hooks
 * or signal events, so a test can wait until the worker has reached a point before it reads the
 * counts. The last two tests work as a pair, one running the other in a child process.
 */
#include "console/base/CWorkerThread.h"

#include "testing/ChildEnvironment.h"
#include "testing/ChildProcess.h"
#include "testing/SteppedClock.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace cworker_thread_test {

using namespace tw;

// Generous bound for waits on another thread; a test never asserts a duration.
constexpr std::uint32_t kPatience = 10000;

// Counts the calls of each hook and signals each DoWork.
class CountingThread : public CWorkerThread {
public:
    explicit CountingThread(int throwOnWork = 0)
        : m_throwOnWork(throwOnWork)
    {
    }
    ~CountingThread() override { Close(); }

    std::atomic<int> starts { 0 };
    std::atomic<int> works { 0 };
    std::atomic<int> ends { 0 };
    SyncEvent started { SyncEvent::Reset::Manual };
    SyncEvent worked { SyncEvent::Reset::Auto };

protected:
    void OnStart() override
    {
        ++starts;
        started.set();
    }
    // Counts before it signals, so a test woken by `worked` already sees the new count. The throw
    // comes last for the same reason, and the default 0 never matches because the first count is
    // 1.
    void DoWork() override
    {
        const int count = ++works;
        worked.set();
        if (count == m_throwOnWork)
            throw std::runtime_error("work failed");
    }
    void OnEnd() override { ++ends; }

private:
    int m_throwOnWork;
};

TEST(CWorkerThread, WakeRunsWorkOnceAndStopEndsTheLoop)
{
    CountingThread thread;
    ASSERT_TRUE(thread.Start(256000, CWorkerThread::kInfinite).isOk());
    EXPECT_TRUE(thread.IsRunning());
    ASSERT_TRUE(thread.started.wait(kPatience));
    // No wake has been sent and the wait has no time-out, so a start alone must not run work.
    EXPECT_EQ(thread.works, 0);

    thread.GetWorkEvent()->set();
    ASSERT_TRUE(thread.worked.wait(kPatience));
    EXPECT_EQ(thread.works, 1);
    EXPECT_FALSE(thread.IsStopRequested());

    thread.Stop();
    EXPECT_TRUE(thread.IsStopRequested());
    thread.GetWorkEvent()->set(); // a wake after Stop runs no more work
    EXPECT_TRUE(thread.WaitForStop(kPatience));
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.works, 1);
    EXPECT_EQ(thread.starts, 1);
    EXPECT_EQ(thread.ends, 1);
    thread.Close();
    EXPECT_EQ(thread.GetWorkEvent(), nullptr);
}

TEST(CWorkerThread, WakesBeforeTheThreadRunsCountAsOne)
{
    CountingThread thread;
    for (int i = 0; i < 3; ++i)
        thread.GetWorkEvent()->set();
    // The auto-reset event holds one signal however often it is set, so the three sets lead to one
    // DoWork.
    ASSERT_TRUE(thread.Start().isOk());
    ASSERT_TRUE(thread.worked.wait(kPatience));
    thread.Close();
    EXPECT_EQ(thread.works, 1);
}

TEST(CWorkerThread, TimeOutRunsWorkWithoutWakes)
{
    CountingThread thread;
    ASSERT_TRUE(thread.Start(0, 5).isOk());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(thread.worked.wait(kPatience));
    thread.Close();
    // `worked` can merge two signals when work outpaces the test, so three waits prove at least
    // three passes, not exactly three.
    EXPECT_GE(thread.works, 3);
    EXPECT_EQ(thread.ends, 1);
}

TEST(CWorkerThread, NeverStartedThreadClosesAtOnce)
{
    CountingThread thread;
    EXPECT_FALSE(thread.IsRunning());
    // A time-out of 0 only polls: the stopped event is created set, so the answer is true though
    // no thread ever ran.
    EXPECT_TRUE(thread.WaitForStop(0));
    thread.Close();
    EXPECT_EQ(thread.starts, 0);
    EXPECT_FALSE(thread.Start().isOk()); // closed objects do not start again
}

TEST(CWorkerThread, ThreadThatCannotStartIsLeftStopped)
{
    CountingThread thread;
    // 2^60 bytes is more than a process can map, so creating the thread fails and the object must
    // be found stopped.
    const tw::Status status = thread.Start(std::size_t { 1 } << 60, CWorkerThread::kInfinite);
    EXPECT_FALSE(status.isOk());
    EXPECT_FALSE(status.message().empty());
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_TRUE(thread.WaitForStop(0));
    thread.Close();
    EXPECT_EQ(thread.starts, 0);
}

TEST(CWorkerThread, SecondStartWhileRunningIsRefused)
{
    CountingThread thread;
    ASSERT_TRUE(thread.Start().isOk());
    EXPECT_FALSE(thread.Start().isOk());
    thread.Close();
    EXPECT_EQ(thread.starts, 1);
}

TEST(CWorkerThread, ExceptionFromWorkStillEndsAndSignals)
{
    CountingThread thread(1);
    ASSERT_TRUE(thread.Start().isOk());
    thread.GetWorkEvent()->set();
    EXPECT_TRUE(thread.WaitForStop(kPatience));
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.works, 1);
    EXPECT_EQ(thread.ends, 1);
    thread.Close();
}

TEST(CWorkerThread, TwoHundredThreadsStartAndStop)
{
    std::vector<std::unique_ptr<CountingThread>> threads;
    for (int i = 0; i < 200; ++i) {
        threads.push_back(std::make_unique<CountingThread>());
        ASSERT_TRUE(threads.back()->Start(256000, CWorkerThread::kInfinite).isOk()) << i;
    }
    // Each stage runs over all threads before the next begins, so all 200 are alive together; at
    // 256000 bytes each, the stacks come to about 51 MB.
    for (auto& thread : threads)
        thread->GetWorkEvent()->set();
    for (auto& thread : threads)
        ASSERT_TRUE(thread->worked.wait(kPatience));
    for (auto& thread : threads)
        thread->Stop();
    for (auto& thread : threads) {
        EXPECT_TRUE(thread->WaitForStop(kPatience));
        thread->Close();
        EXPECT_EQ(thread->works, 1);
        EXPECT_EQ(thread->ends, 1);
    }
}

// A thread whose exit, after its loop has ended, waits until `released`:
// what its thread-local objects do on the way out.
class SlowToExitThread : public CWorkerThread {
public:
    ~SlowToExitThread() override { Close(); }

    static inline std::atomic<bool> released { false };
    SyncEvent held { SyncEvent::Reset::Manual };

protected:
    void OnStart() override { }
    void DoWork() override
    {
        // Made on the worker's first pass and destroyed as the thread exits, after the loop has
        // ended. `held` is set only afterwards, so a test that saw it knows the exit will block.
        static thread_local const ExitHold hold;
        held.set();
    }
    void OnEnd() override { }

private:
    struct ExitHold {
        ~ExitHold()
        {
            while (!released)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
};

// Run by the test below in a child with the wall clock an hour ahead.
TEST(CWorkerThread, DISABLED_TheExitWaitEndsWhateverTheClockSays)
{
    SlowToExitThread thread;
    ASSERT_TRUE(thread.Start(0, 0).isOk());
    ASSERT_TRUE(thread.held.wait(kPatience));
    std::thread releaser([] {
        std::this_thread::sleep_for(std::chrono::seconds(8));
        SlowToExitThread::released = true;
    });
    thread.Stop();
    EXPECT_TRUE(thread.WaitForStop(kPatience));
    // The exit wait should give up after 2 s while the hold lasts until about 8 s, so `released`
    // still being false shows that WaitForStop came back in time.
    EXPECT_FALSE(SlowToExitThread::released) << "the wait for the exit outlasted its two seconds";
    releaser.join();
}

TEST(CWorkerThread, TheExitWaitEndsWhenTheClockIsSetForward)
{
    const testsupport::TempFolder folder("tw-worker-clock");
    const testsupport::SteppedClock clock(folder.file("step"));
    clock.Step(std::chrono::hours(1));
    // Both flags are needed: the filter picks the one test and the second lets a DISABLED_ test
    // run. A run that matches no test also returns 0, so the filter must follow a rename.
    EXPECT_EQ(testsupport::runToEnd(
                  { { "/proc/self/exe", "--gtest_filter=CWorkerThread.DISABLED_TheExitWaitEndsWhateverTheClockSays",
                        "--gtest_also_run_disabled_tests" },
                      testsupport::childEnvironment(clock.environment()), {}, {}, folder.file("child.log") }),
        0)
        << folder.read("child.log");
}

} // namespace cworker_thread_test
