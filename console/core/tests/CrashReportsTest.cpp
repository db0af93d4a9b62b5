#include "console/core/CrashReports.h"

#include "testing/TempFolder.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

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

} // namespace crash_reports_test
} // namespace tw
