#include "console/core/CrashReports.h"

#include "console/base/CWorkerThread.h"

#include "testing/TempFolder.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstddef>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace tw {
namespace crash_reports_test {

TEST(CrashReportsTest, AFatalSignalLeavesAPrivateReportAndStillEndsTheProcess)
{
    const testsupport::TempFolder folder("tw-crash");
    for (const int signal : { SIGSEGV, SIGABRT }) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (!InstallCrashReports(folder.path(), "Tarnwell Console\nVersion 1.2.3 build 99\n"))
                ::_exit(3);
            ::raise(signal);
            ::_exit(4);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), signal);

        const std::string name = "Crash Report " + std::to_string(child) + ".txt";
        const std::string report = folder.read(name);
        EXPECT_EQ(
            report.rfind(
                "Tarnwell Console\nVersion 1.2.3 build 99\nSignal " + std::to_string(signal) + "\nBacktrace:\n", 0),
            0u)
            << report;
        // At least one frame below the header.
        EXPECT_GT(report.size(), report.find("Backtrace:\n") + 12);
        struct stat mode { };
        ASSERT_EQ(::stat(folder.file(name).c_str(), &mode), 0);
        EXPECT_EQ(mode.st_mode & 0777, 0600u);
    }
}

// Runs `prepare` in a child process, which then sets the crash reports up
// in `folder` and aborts; the child's process number once it has ended by
// SIGABRT, else -1.
pid_t abortedChild(const testsupport::TempFolder& folder, const std::function<bool()>& prepare)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (!prepare())
            ::_exit(5);
        if (!InstallCrashReports(folder.path(), "Tarnwell Console\n"))
            ::_exit(3);
        ::raise(SIGABRT);
        ::_exit(4);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFSIGNALED(status) || WTERMSIG(status) != SIGABRT)
        return -1;
    return child;
}

// A console started again gets a process number an earlier run had (a
// container's console is often the same process every time): the earlier
// runs' reports stay, and the new one takes the next free name.
TEST(CrashReportsTest, AReportNeverReplacesOneOfAnEarlierProcessWithTheSameNumber)
{
    const testsupport::TempFolder folder("tw-crash");
    const pid_t child = abortedChild(folder, [&] {
        const std::string base = folder.file("Crash Report " + std::to_string(::getpid()));
        for (const char* tail : { ".txt", " (2).txt" }) {
            std::ofstream(base + tail) << "earlier report " << tail << "\n";
        }
        return true;
    });
    ASSERT_GT(child, 0);

    const std::string base = "Crash Report " + std::to_string(child);
    EXPECT_EQ(folder.read(base + ".txt"), "earlier report .txt\n");
    EXPECT_EQ(folder.read(base + " (2).txt"), "earlier report  (2).txt\n");
    const std::string report = folder.read(base + " (3).txt");
    EXPECT_EQ(report.rfind("Tarnwell Console\nSignal " + std::to_string(SIGABRT) + "\nBacktrace:\n", 0), 0u) << report;
}

// Reports of one process number are kept to 99: with fewer, a new one takes
// the next free name; with all 99 names taken, it replaces the report
// written longest ago, and the others stay as they were.
TEST(CrashReportsTest, WithAllNamesTakenTheOldestReportMakesRoomForTheNewOne)
{
    const struct {
        unsigned earlier; // reports already there: "<base>.txt", " (2)" ...
        unsigned oldest; // the one written longest ago
        unsigned expected; // the name the new report takes
    } cases[] = {
        { 98, 40, 99 },
        { 99, 37, 37 },
        { 99, 1, 1 },
    };
    const auto tail
        = [](unsigned number) { return number == 1 ? std::string(".txt") : " (" + std::to_string(number) + ").txt"; };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.earlier << " earlier, oldest " << c.oldest);
        const testsupport::TempFolder folder("tw-crash");
        const pid_t child = abortedChild(folder, [&] {
            const std::string base = "Crash Report " + std::to_string(::getpid());
            for (unsigned number = 1; number <= c.earlier; ++number) {
                const std::string name = base + tail(number);
                folder.write(name, "earlier report " + std::to_string(number) + "\n");
                // Newer by the number, apart from the oldest.
                const auto age = std::chrono::hours(number == c.oldest ? 1000 : 200 - number);
                if (!folder.setAge(name, age))
                    return false;
            }
            return true;
        });
        ASSERT_GT(child, 0);

        const std::string base = "Crash Report " + std::to_string(child);
        for (unsigned number = 1; number <= 99; ++number) {
            const std::string report = folder.read(base + tail(number));
            if (number == c.expected) {
                EXPECT_EQ(report.rfind("Tarnwell Console\nSignal " + std::to_string(SIGABRT) + "\nBacktrace:\n", 0), 0u)
                    << number << ": " << report;
                struct stat mode { };
                ASSERT_EQ(::stat(folder.file(base + tail(number)).c_str(), &mode), 0);
                EXPECT_EQ(mode.st_mode & 0777, 0600u);
            } else if (number <= c.earlier) {
                EXPECT_EQ(report, "earlier report " + std::to_string(number) + "\n") << number;
            }
        }
    }
}

// Calls itself until the stack runs out; the frame is read after the call,
// so the compiler can make it neither a loop nor a tail call.
std::size_t recurseUntilOverflow(std::size_t depth)
{
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (depth == std::numeric_limits<std::size_t>::max())
        return 0;
    return recurseUntilOverflow(depth + 1) + static_cast<std::size_t>(frame[0]);
}

// A worker whose start overflows its own stack.
class OverflowingThread final : public CWorkerThread {
public:
    ~OverflowingThread() override { Close(); }

protected:
    void OnStart() override { recurseUntilOverflow(0); }
    void DoWork() override { }
    void OnEnd() override { }
};

TEST(CrashReportsTest, AStackOverflowOnAnyThreadLeavesAReport)
{
    const testsupport::TempFolder folder("tw-crash");
    const struct {
        const char* thread;
        std::function<void()> overflow;
    } cases[] = {
        { "the installing thread", [] { recurseUntilOverflow(0); } },
        { "a worker thread",
            [] {
                OverflowingThread worker;
                if (!worker.Start().isOk())
                    ::_exit(5);
                worker.WaitForStop(CWorkerThread::kInfinite);
            } },
    };
    for (const auto& overflow : cases) {
        SCOPED_TRACE(overflow.thread);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (!InstallCrashReports(folder.path(), "Tarnwell Console\n"))
                ::_exit(3);
            overflow.overflow();
            ::_exit(4);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), SIGSEGV);
        const std::string report = folder.read("Crash Report " + std::to_string(child) + ".txt");
        EXPECT_EQ(report.rfind("Tarnwell Console\nSignal " + std::to_string(SIGSEGV) + "\nBacktrace:\n", 0), 0u)
            << report;
    }
}

} // namespace crash_reports_test
} // namespace tw
