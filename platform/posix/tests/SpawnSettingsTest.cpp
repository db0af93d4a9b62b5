/*
 * Starts a real cat with the attributes under test and has it print its own /proc entries into a
 * pipe. ownProcess parses that output into an OwnProcess, and the tests compare the group, the
 * session and the blocked signals with the process id that posix_spawn gave.
 */
#include "platform/posix/SpawnSettings.h"

#include "platform/posix/ReadAll.h"
#include "platform/posix/UniqueFd.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace tw {
namespace spawn_settings_test {

// What a started program reads of itself in /proc.
struct OwnProcess {
    pid_t pid = -1;
    long group = 0;
    long session = 0;
    unsigned long long blocked = 0;
};

// cat started with `attributes`, reading its own /proc/self/stat and
// /proc/self/status; nullopt when it could not be started or read.
std::optional<OwnProcess> ownProcess(const posix_spawnattr_t* attributes)
{
    int ends[2];
    // Close-on-exec keeps cat from inheriting these two descriptors as they are, as a stray
    // writing end would hold off the end of file.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return std::nullopt;
    UniqueFd readEnd(ends[0]);
    UniqueFd writeEnd(ends[1]);
    const SpawnSettings settings("/", writeEnd.get());
    const std::vector<std::string> arguments { "/bin/cat", "/proc/self/stat", "/proc/self/status" };
    const std::vector<char*> argv = SpawnPointers(arguments);
    OwnProcess process;
    if (::posix_spawn(&process.pid, argv[0], settings.Actions(), attributes, argv.data(), environ) != 0)
        return std::nullopt;
    // readWhole reads to the end of file, which comes only when no writing end is open, the
    // parent's own included.
    writeEnd.reset();
    std::string text;
    readWhole(readEnd.get(), text);
    int status = 0;
    ::waitpid(process.pid, &status, 0);
    // stat: pid (comm) state ppid pgrp session ...
    const std::size_t name = text.find(')');
    const std::size_t blocked = text.find("SigBlk:");
    if (name == std::string::npos || blocked == std::string::npos)
        return std::nullopt;
    // Parsing starts after the name's bracket: "12 (cat) R 10 12 12" gives state R, parent 10,
    // group 12 and session 12.
    std::istringstream stat(text.substr(name + 1));
    std::string state;
    long parent = 0;
    stat >> state >> parent >> process.group >> process.session;
    // The 7 skips "SigBlk:"; strtoull passes over the blank after it and reads the mask as
    // hexadecimal.
    process.blocked = std::strtoull(text.c_str() + blocked + 7, nullptr, 16);
    return process;
}

TEST(SpawnSettingsTest, OwnSessionStartsWithEverySignalBlocked)
{
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    SetOwnSessionAllSignalsBlocked(attributes);
    const std::optional<OwnProcess> process = ownProcess(&attributes);
    // Destroyed before the assertion, which may leave the test.
    posix_spawnattr_destroy(&attributes);
    ASSERT_TRUE(process);
    EXPECT_EQ(process->session, process->pid);
    EXPECT_EQ(process->group, process->pid);
    // Signal n is bit n - 1 of the mask: SIGTERM, 15, is bit 14, or 0x4000.
    for (const int signal : { SIGHUP, SIGINT, SIGTERM, SIGUSR1, SIGCHLD })
        EXPECT_NE(process->blocked & (1ULL << (signal - 1)), 0U) << signal;
}

TEST(SpawnSettingsTest, AProgramStartsInAGroupOfItsOwnWithNoSignalBlocked)
{
    const SpawnSettings settings("/");
    const std::optional<OwnProcess> process = ownProcess(settings.Attributes());
    ASSERT_TRUE(process);
    EXPECT_EQ(process->group, process->pid);
    // A new group, but still in a session that another process leads.
    EXPECT_NE(process->session, process->pid);
    EXPECT_EQ(process->blocked, 0U);
}

} // namespace spawn_settings_test
} // namespace tw
