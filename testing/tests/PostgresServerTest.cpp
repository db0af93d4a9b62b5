#include "testing/PostgresServer.h"

#include "testing/ChildProcess.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

namespace tw::testsupport {
namespace postgres_server_test {

constexpr const char* kServerLine = "postgres server ";

// The server's pid that the test process in `log` printed; 0 until it has.
pid_t printedServer(const TempFolder& folder, const std::string& log)
{
    const std::string text = folder.read(log);
    const std::size_t at = text.find(kServerLine);
    if (at == std::string::npos || text.find('\n', at) == std::string::npos)
        return 0;
    return static_cast<pid_t>(std::atol(text.c_str() + at + std::strlen(kServerLine)));
}

// Run as a test process of its own: starts the server, says its pid and
// waits to be killed.
TEST(PostgresServerTest, DISABLED_StartsAndWaits)
{
    PostgresServer server;
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;
    std::cout << kServerLine << server.pid() << std::endl;
    for (;;)
        ::pause();
}

// A test process killed outright (SIGKILL, as a ctest time-out ends it)
// takes its PostgreSQL server with it.
TEST(PostgresServerTest, TheServerEndsWithATestProcessKilledOutright)
{
    if (PostgresServer::findPrograms().empty())
        GTEST_SKIP() << "no PostgreSQL server programs are installed";
    const TempFolder folder("tw-pg-killed");
    ChildProcess test;
    ASSERT_TRUE(test.start(
        { { std::filesystem::read_symlink("/proc/self/exe").string(),
              "--gtest_filter=PostgresServerTest.DISABLED_StartsAndWaits", "--gtest_also_run_disabled_tests" },
            {}, {}, {}, folder.file("test.log") }));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    pid_t server = 0;
    while ((server = printedServer(folder, "test.log")) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_GT(server, 0) << folder.read("test.log");
    // The server's data folder is in the test process's folder, which the
    // killed process cannot remove any more.
    std::error_code unknown;
    const std::filesystem::path data
        = std::filesystem::read_symlink("/proc/" + std::to_string(server) + "/cwd", unknown);
    // stop() kills the process (and its group) with SIGKILL at once.
    test.stop(SIGKILL, std::chrono::milliseconds(0));
    const bool ended = waitForEnd(server, std::chrono::seconds(10));
    EXPECT_TRUE(ended) << "the server outlived the killed test process";
    if (!ended) {
        ::kill(server, SIGQUIT);
        EXPECT_TRUE(waitForEnd(server, std::chrono::seconds(10)));
    }
    if (!unknown && data.filename() == "data")
        std::filesystem::remove_all(data.parent_path(), unknown);
}

} // namespace postgres_server_test
} // namespace tw::testsupport
