/*
 * Checks how smbstatus's JSON report becomes a list of sessions, first on fixed text and then
 * against a live server. The parse tests hand a canned report, a guest account name and a fixed
 * time to parseSmbStatus, so the ages are exact. The fixture writes a configuration, starts smbd
 * on it and lets a test attach a client, whose session must then show up in a listing. Server,
 * client and lister share that one configuration file, which must be complete before smbd starts.
 */
#include "platform/shares/SmbSessions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include <gtest/gtest.h>

#include "platform/posix/UniqueFd.h"
#include "testing/ChildProcess.h"
#include "testing/Loopback.h"
#include "testing/OwnPortStart.h"
#include "testing/TempFolder.h"

namespace tw::shares {
namespace smb_sessions_test {

using Clock = std::chrono::system_clock;

// 2026-12-17 20:10:50 UTC.
const Clock::time_point kNow = Clock::from_time_t(1797538250);

// A guest session holding two opens, and a user's encrypted session in
// another smbd process with one open of its own and no tree connection.
constexpr const char* kReport = R"({
  "sessions": {
    "11": { "session_id": "11", "server_id": { "pid": "700" }, "uid": 65534, "username": "nobody",
            "hostname": "ipv4:127.0.0.1:35232", "session_dialect": "SMB3_11",
            "encryption": { "cipher": "-", "degree": "none" } },
    "12": { "session_id": "12", "server_id": { "pid": "701" }, "uid": 1000, "username": "alice",
            "hostname": "ipv6:[::1]:40000", "session_dialect": "SMB3_02",
            "encryption": { "cipher": "AES-128-GCM", "degree": "full" } } },
  "tcons": {
    "1": { "session_id": "11", "connected_at": "2026-12-17T20:10:40.518836+00:00" },
    "2": { "session_id": "11", "connected_at": "2026-12-17T21:10:30+01:00" } },
  "open_files": {
    "/srv/a": { "opens": { "700/1": { "server_id": { "pid": "700" }, "uid": 65534 },
                           "701/2": { "server_id": { "pid": "701" }, "uid": 1000 } } },
    "/srv/b": { "opens": { "700/3": { "server_id": { "pid": "700" }, "uid": 65534 } } } } })";

TEST(SmbSessionsParseTest, ReadsSessionsWithTheirConnectionsAndOpens)
{
    // The opens carry no session id, only a pid and a uid. Session 11 goes with 700/1 and 700/3
    // and so counts 2, while 701/2 belongs to session 12.
    const Result<std::vector<SmbSession>> sessions = parseSmbStatus(kReport, "nobody", kNow);
    ASSERT_TRUE(sessions.isOk());
    ASSERT_EQ(sessions->size(), 2U);
    const SmbSession& guest = (*sessions)[0];
    EXPECT_EQ(guest.userName, "nobody");
    EXPECT_EQ(guest.uid, 65534);
    EXPECT_EQ(guest.dialect, "SMB3_11");
    EXPECT_EQ(guest.transport, "ipv4");
    EXPECT_TRUE(guest.guest);
    EXPECT_FALSE(guest.encrypted);
    // The second connection's 21:10:30+01:00 is 20:10:30 UTC, 20 seconds before kNow; the first,
    // at 20:10:40, would give about 9. Comparing the clock times without their offsets would pick
    // the wrong one as oldest.
    EXPECT_EQ(guest.connectedSeconds, 20) << "the oldest tree connection, its offset applied";
    EXPECT_EQ(guest.openCount, 2U);

    const SmbSession& user = (*sessions)[1];
    EXPECT_EQ(user.transport, "ipv6");
    EXPECT_FALSE(user.guest);
    EXPECT_TRUE(user.encrypted);
    // No tree connection names session 12, so there is no start to count from and the age is 0.
    EXPECT_EQ(user.connectedSeconds, 0);
    EXPECT_EQ(user.openCount, 1U);
}

TEST(SmbSessionsParseTest, EmptyAndUnreadableReports)
{
    struct Case {
        const char* report;
        bool readable;
    };
    // An object lacking the three sections is a report of no sessions, while empty text, a JSON
    // array and plain text are errors.
    for (const Case& c :
        { Case { R"({"sessions": {}, "tcons": {}, "open_files": {}})", true }, Case { R"({"timestamp": "x"})", true },
            Case { "", false }, Case { "[1, 2]", false }, Case { "Samba version 4.17", false } }) {
        const Result<std::vector<SmbSession>> sessions = parseSmbStatus(c.report, "nobody", kNow);
        EXPECT_EQ(sessions.isOk(), c.readable) << c.report;
        if (sessions.isOk())
            EXPECT_TRUE(sessions->empty()) << c.report;
        else
            EXPECT_EQ(sessions.status().code(), 31) << c.report;
    }
}

TEST(SmbSessionsParseTest, NoGuestAccountMarksNoGuest)
{
    // With an empty account name nothing matches, so the session of "nobody" is not marked, though
    // the same report gives a guest above.
    const Result<std::vector<SmbSession>> sessions = parseSmbStatus(kReport, "", kNow);
    ASSERT_TRUE(sessions.isOk());
    EXPECT_FALSE(sessions->front().guest);
}

TEST(SmbSessionsTest, MissingProgramIsNotSupported)
{
    // A path that does not exist makes the result independent of samba being installed. Code 50
    // keeps a program that cannot run apart from a report that cannot be read, which is 31.
    const SmbSessions sessions({}, "/nonexistent/smbstatus");
    const Result<std::vector<SmbSession>> listed = sessions.list(kNow);
    ASSERT_FALSE(listed.isOk());
    EXPECT_EQ(listed.status().code(), 50);
}

// A private smbd on a loopback port with one guest share, and an smbclient
// connected to it that waits for commands on a pipe the test holds open.
class SmbServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "smbd needs root";
        if (::access("/usr/sbin/smbd", X_OK) != 0 || ::access("/usr/bin/smbclient", X_OK) != 0)
            GTEST_SKIP() << "samba is not installed";
        ::chmod(m_folder.path().c_str(), 0755);
        // smbd opens files with the guest account's rights, so that account must be able to pass
        // through the outer folder and write in the share.
        const std::string share = m_folder.makeFolder("share");
        ::chmod(share.c_str(), 0777);
        // With its state folders in the temporary folder, this smbd does not mix its files and
        // sessions with those of a samba the machine already runs.
        for (const auto& [setting, folder] :
            { std::pair { "private dir", "private" }, { "lock directory", "lock" }, { "state directory", "state" },
                { "cache directory", "cache" }, { "pid directory", "pid" }, { "ncalrpc dir", "ncalrpc" } })
            m_configAfterPort += std::string(setting) + " = " + m_folder.makeFolder(folder) + "\n";
        m_configAfterPort += "passdb backend = tdbsam:" + m_folder.file("private/passdb.tdb") + "\n";
        m_configAfterPort += "log file = " + m_folder.file("smbd.log") + "\n";
        // The [data] header ends [global], so the global settings must be added before it.
        m_configAfterPort += "[data]\npath = " + share + "\nguest ok = yes\nread only = no\n";
        // Writes smb.conf from the finished m_configAfterPort; lines added after this call would
        // not be in the file.
        useFreePort();
        // In the foreground and in the test's process group, smbd and the
        // workers it forks stop with m_smbd.
        const auto spec = [this] {
            // The port is not among the arguments: a new one reaches smbd through the smb.conf
            // that useFreePort rewrites.
            return testsupport::ChildSpec { { "/usr/sbin/smbd", "-s", m_folder.file("smb.conf"), "--foreground",
                                                "--no-process-group" },
                {}, {}, {}, m_folder.file("smbd.out") };
        };
        ASSERT_NE(testsupport::startOnOwnPort(m_smbd, m_port, spec, [this] { return useFreePort(); }), 0)
            << m_folder.read("smbd.out");
    }

    // Picks a free port, writes smb.conf with it and returns it.
    std::uint16_t useFreePort()
    {
        m_port = testsupport::freeLoopbackPort();
        m_folder.write("smb.conf",
            "[global]\nserver role = standalone server\ninterfaces = 127.0.0.1\n"
            "bind interfaces only = yes\nmap to guest = Bad User\nload printers = no\n"
            "printcap name = /dev/null\ndisable spoolss = yes\nsmb ports = "
                + std::to_string(m_port) + "\n" + m_configAfterPort);
        return m_port;
    }

    // Connects a guest client; it stays connected while the pipe is open.
    void connectGuest()
    {
        const std::string pipe = m_folder.file("commands");
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        // On Linux, opening a FIFO for both reading and writing does not wait for another end. The
        // write end held here keeps smbclient from seeing the end of its input and leaving, and
        // O_CLOEXEC keeps this descriptor out of the programs started later.
        m_commands = UniqueFd(::open(pipe.c_str(), O_RDWR | O_CLOEXEC));
        ASSERT_TRUE(m_commands.isValid());
        ASSERT_TRUE(m_client.start({ { "/usr/bin/smbclient", "-s", m_folder.file("smb.conf"), "-p",
                                         std::to_string(m_port), "//127.0.0.1/data", "-N" },
            {}, {}, pipe, m_folder.file("client.out") }));
    }

    // Members are destroyed in reverse order: the pipe goes first, then the client and the server,
    // and the folder they use last.
    testsupport::TempFolder m_folder { "tw-smbd" };
    std::string m_configAfterPort; // smb.conf's lines after "smb ports"
    std::uint16_t m_port = 0;
    testsupport::ChildProcess m_smbd;
    testsupport::ChildProcess m_client;
    UniqueFd m_commands;
};

TEST_F(SmbServerTest, ListsAConnectedGuestSession)
{
    // Reading the same smb.conf as the private smbd leads to its lock directory, and so to its
    // sessions rather than the machine's.
    const SmbSessions sessions(m_folder.file("smb.conf"));
    const Result<std::vector<SmbSession>> before = sessions.list(Clock::now());
    ASSERT_TRUE(before.isOk()) << before.status().message();
    EXPECT_TRUE(before->empty());

    connectGuest();
    Result<std::vector<SmbSession>> listed = sessions.list(Clock::now());
    // The client connects in its own time; wait for its session to show with
    // its logon done (smbd names a session "(auth in progress)" until then).
    const auto settled = [&listed] {
        // An error also counts as settled, so the assertion after the loop reports it at once.
        return !listed.isOk() || (!listed->empty() && listed->front().userName != "(auth in progress)");
    };
    // 200 pauses of 50 ms allow 10 seconds, plus the time the listings take; after that the checks
    // run on the last listing.
    for (int attempt = 0; attempt < 200 && !settled(); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        listed = sessions.list(Clock::now());
    }
    ASSERT_TRUE(listed.isOk());
    ASSERT_EQ(listed->size(), 1U) << m_folder.read("client.out");
    const SmbSession& session = listed->front();
    EXPECT_EQ(session.userName, "nobody");
    EXPECT_TRUE(session.guest);
    EXPECT_FALSE(session.encrypted);
    EXPECT_EQ(session.transport, "ipv4");
    EXPECT_TRUE(session.dialect.starts_with("SMB")) << session.dialect;
    EXPECT_GE(session.connectedSeconds, 0);
}

} // namespace smb_sessions_test
} // namespace tw::shares
