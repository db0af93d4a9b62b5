// The confinement of the ODBC worker, applied to a child of the test: it
// reads, writes and connects only as its rules allow.

#include "authserver/LandlockConfinement.h"

#include "testing/Loopback.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

namespace tw::authserver {
namespace landlock_confinement_test {

// Runs `body` in a child confined by `rules`; its exit code, 100 when it
// could not be confined.
int confinedChild(const ConfinementRules& rules, const std::function<int()>& body)
{
    // A Landlock restriction cannot be lifted from a process once applied, so each check confines
    // a fresh child and leaves the test process free to run the next one.
    const pid_t child = ::fork();
    // _exit ends the child without running the exit handlers and buffered output it inherited from
    // the test process. The body's result travels as the exit code, which keeps only 8 bits; 0 and
    // errno values such as EACCES (13) fit and differ from 100.
    if (child == 0)
        ::_exit(Confine(rules).isOk() ? body() : 100);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    // A child ended by a signal gives -1, which matches no expected result.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// 0 when the file opens with `flags`, else its errno.
int openError(const std::string& path, int flags)
{
    // The mode 0600 matters only when the flags hold O_CREAT.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

class LandlockConfinementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (LandlockAbi() == 0)
            GTEST_SKIP() << "the kernel offers no Landlock";
        // One file for each kind of place: a writable folder, a readable folder, a file allowed by
        // itself, its neighbour that is not listed, and a folder no rule names.
        for (const char* file : { "data/a.db", "libs/x.so", "config/odbc.ini", "config/other.ini", "elsewhere/b.db" })
            m_folder.write(file, "x");
    }

    ConfinementRules rules() const
    {
        ConfinementRules rules;
        rules.writeFolders = { m_folder.file("data") };
        rules.readFolders = { m_folder.file("libs") };
        rules.readFiles = { m_folder.file("config/odbc.ini") };
        return rules;
    }

    testsupport::TempFolder m_folder;
};

TEST_F(LandlockConfinementTest, ReadsAndWritesOnlyWhereTheRulesSay)
{
    struct Case {
        const char* file;
        int flags;
        int error;
    };
    // The files opened without O_CREAT exist and are the user's own, so EACCES comes from the
    // confinement. Creating a file succeeds in "data" and fails in "libs", and allowing odbc.ini
    // does not open other.ini beside it.
    const Case cases[] = {
        { "data/a.db", O_RDWR, 0 },
        { "data/new.db", O_RDWR | O_CREAT, 0 },
        { "libs/x.so", O_RDONLY, 0 },
        { "libs/x.so", O_WRONLY, EACCES },
        { "libs/new.so", O_WRONLY | O_CREAT, EACCES },
        { "config/odbc.ini", O_RDONLY, 0 },
        { "config/odbc.ini", O_WRONLY, EACCES },
        { "config/other.ini", O_RDONLY, EACCES },
        { "elsewhere/b.db", O_RDONLY, EACCES },
        { "elsewhere", O_RDONLY | O_DIRECTORY, EACCES },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.file) + " " + std::to_string(test.flags));
        const std::string path = m_folder.file(test.file);
        EXPECT_EQ(confinedChild(rules(), [&] { return openError(path, test.flags); }), test.error);
    }
}

TEST_F(LandlockConfinementTest, ConnectsOnlyToItsPortsAndBindsNone)
{
    // Landlock can restrict TCP connect and bind only from ABI version 4 on.
    if (LandlockAbi() < 4)
        GTEST_SKIP() << "the kernel's Landlock has no network rule";
    const testsupport::ListeningSocket allowed = testsupport::listenLoopback();
    // This port listens too, so without confinement a connection to it would succeed, and a
    // failure cannot be mistaken for a port nobody serves.
    const testsupport::ListeningSocket other = testsupport::listenLoopback();
    ASSERT_TRUE(allowed.socket.isValid() && other.socket.isValid());
    ConfinementRules withPort = rules();
    withPort.connectPorts = { allowed.port };

    const auto connectError = [](std::uint16_t port) {
        const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in address = testsupport::loopbackAddress(port);
        const int result = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        // errno is saved before close, which could change it.
        const int error = result == 0 ? 0 : errno;
        ::close(socket);
        return error;
    };
    EXPECT_EQ(confinedChild(withPort, [&] { return connectError(allowed.port); }), 0);
    EXPECT_EQ(confinedChild(withPort, [&] { return connectError(other.port); }), EACCES);
    // Rules that list no ports refuse every connection, even to the port allowed above.
    EXPECT_EQ(confinedChild(rules(), [&] { return connectError(allowed.port); }), EACCES);
    const auto bindError = [] {
        const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Port 0 lets the kernel pick a free port, so the bind cannot fail because a port is in
        // use.
        const sockaddr_in address = testsupport::loopbackAddress(0);
        const int result = ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        const int error = result == 0 ? 0 : errno;
        ::close(socket);
        return error;
    };
    // The rules used here do allow a connect port, which shows that permission to connect gives
    // none to bind.
    EXPECT_EQ(confinedChild(withPort, bindError), EACCES);
}

} // namespace landlock_confinement_test
} // namespace tw::authserver
