#include "platform/sessions/LogindSessions.h"
#include "platform/sessions/SessionManager.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <unistd.h>

#include "platform/posix/UniqueFd.h"
#include "platform/winerror/WinErrorCodes.h"
#include "testing/TempFolder.h"

namespace sessions_test {

using namespace tw::sessions;

TEST(SessionsTest, TextReachesTheTerminal)
{
    tw::UniqueFd master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    ASSERT_TRUE(master.isValid());
    ASSERT_EQ(::grantpt(master.get()), 0);
    ASSERT_EQ(::unlockpt(master.get()), 0);
    const std::string slave = ::ptsname(master.get());
    ASSERT_TRUE(slave.starts_with("/dev/"));
    // The slave side kept open, so that what was written stays readable.
    tw::UniqueFd reader(::open(slave.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    ASSERT_TRUE(reader.isValid());

    ASSERT_TRUE(WriteToTerminal(slave.substr(5), "hello"));
    char buffer[16] = {};
    const ssize_t got = ::read(master.get(), buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, got > 0 ? std::size_t(got) : 0), "hello");

    // Names below /dev that are no terminal, or a link to one, are refused
    // and nothing is written: a file below the world-writable /dev/shm, and
    // links there to such a file and to the terminal, in a folder of the
    // test's own there.
    const tw::testsupport::TempFolder shm("/dev/shm/tarnwell-sessions");
    const std::string below = "shm/" + shm.path().filename().string() + "/";
    const std::filesystem::path file = shm.file("file");
    std::ofstream(file).close();
    std::filesystem::create_symlink(file, shm.file("file-link"));
    std::filesystem::create_symlink(slave, shm.file("terminal-link"));
    for (const char* name : { "file", "file-link", "terminal-link" })
        EXPECT_FALSE(WriteToTerminal(below + name, "x")) << name;
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
    ASSERT_EQ(::fcntl(master.get(), F_SETFL, O_NONBLOCK), 0);
    EXPECT_EQ(::read(master.get(), buffer, sizeof buffer), -1); // nothing more reached the terminal
}

TEST(SessionsTest, OnlyTerminalNamesBelowDev)
{
    for (const char* name : { "", "../etc/passwd", "/dev/tty1", "pts/0\n", "pts/../../x" })
        EXPECT_EQ(WriteToTerminal(name, "x").code(), int(tw::winerror::ERROR_INVALID_NAME)) << name;
    EXPECT_FALSE(WriteToTerminal("pts/999999", "x"));
}

TEST(SessionsTest, LogindAnswersOrSaysWhyNot)
{
    LogindSessions logind;
    auto sessions = logind.ListSessions();
    if (!sessions) {
        EXPECT_EQ(sessions.status().code(), int(tw::winerror::ERROR_SERVICE_NOT_ACTIVE));
        EXPECT_TRUE(sessions.status().message().starts_with("logind: ")) << sessions.status().message();
        EXPECT_EQ(logind.TerminateSession(999999).code(), int(tw::winerror::ERROR_SERVICE_NOT_ACTIVE));
        return;
    }
    for (const SessionInfo& session : *sessions)
        EXPECT_FALSE(session.user.empty()) << session.id;
    EXPECT_FALSE(logind.TerminateSession(4000000000U));
}

} // namespace sessions_test
