#include "agentmodule/src/sessions/TerminalSessions.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include "platform/posix/UniqueFd.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::sessions {
namespace terminal_sessions_test {

using tw::sessions::SessionInfo;
using tw::sessions::SessionState;

// The session manager's double: a fixed list, and the sessions it was asked to end.
class SessionsDouble final : public tw::sessions::SessionManager {
public:
    Result<std::vector<SessionInfo>> ListSessions() override
    {
        if (!m_listing)
            return Status::error("logind: down", int(tw::winerror::ERROR_SERVICE_NOT_ACTIVE));
        return m_sessions;
    }
    Status TerminateSession(std::uint32_t id) override
    {
        for (const SessionInfo& session : m_sessions) {
            if (session.id == id) {
                m_terminated.push_back(id);
                return Status::ok();
            }
        }
        return Status::error("no session", int(tw::winerror::ERROR_INVALID_PARAMETER));
    }

    std::vector<SessionInfo> m_sessions;
    std::vector<std::uint32_t> m_terminated;
    bool m_listing = true;
};

std::string field(const Record& record, const std::string& key)
{
    for (const Field& each : record) {
        if (each.key == key)
            return std::get<std::string>(each.value);
    }
    return "(none)";
}

TEST(TerminalSessionsTest, UserConfigurationIsMissingFromTheLibrary)
{
    std::string error;
    EXPECT_FALSE(WTSCheckSupport(error));
    EXPECT_TRUE(error.starts_with("Loading WTSQueryUserConfig: ")) << error;
    EXPECT_TRUE(error.ends_with("(127)")) << error;
    std::string buffer = "old";
    EXPECT_FALSE(WTSQueryUserConfig(buffer, error));
    EXPECT_EQ(buffer + error, "");
    error = "old";
    EXPECT_FALSE(WTSSetUserConfig(error));
    EXPECT_EQ(error, "");
}

TEST(TerminalSessionsTest, AddressAndStateTexts)
{
    const std::pair<const char*, const char*> addresses[] = {
        { "192.168.1.20", "192.168.1.20" },
        { "", "Unknown" },
        { "host.example.com", "Unknown" },
        { "::1", "" },
    };
    for (const auto& [host, text] : addresses)
        EXPECT_EQ(ClientAddressText(host), text) << host;
    EXPECT_EQ(StateWord(SessionState::Active), "Active");
    EXPECT_EQ(StateWord(SessionState::Online), "Connected");
    EXPECT_EQ(StateWord(SessionState::Closing), "Disconnected");
    EXPECT_EQ(StateWord(SessionState::Unknown), "");
}

TEST(TerminalSessionsTest, SessionsAreListedUnderTheirIds)
{
    SessionsDouble manager;
    manager.m_sessions = { { 0, "alice", "tty1", "", SessionState::Active },
        { 65536, "bob", "pts/3", "10.0.0.7", SessionState::Online } };
    Records data;
    std::string error = "old";
    EXPECT_EQ(GetAllTerminalServerSessions(manager, "HOST", data, error), 1);
    EXPECT_EQ(error, "");
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[1].key, "65536");
    EXPECT_EQ(field(data[1].fields, "Station"), "pts/3");
    EXPECT_EQ(field(data[1].fields, "State"), "Connected");
    EXPECT_EQ(field(data[1].fields, "WTSUserName"), "bob");
    EXPECT_EQ(field(data[1].fields, "WTSClientName"), "10.0.0.7");
    EXPECT_EQ(field(data[1].fields, "WTSClientAddress"), "10.0.0.7");
    EXPECT_EQ(field(data[1].fields, "WTSDomainName"), "HOST");
    EXPECT_EQ(field(data[0].fields, "WTSClientAddress"), "Unknown");
    EXPECT_EQ(data[0].fields.size(), 12u);

    manager.m_listing = false;
    EXPECT_EQ(GetAllTerminalServerSessions(manager, "HOST", data, error), 0);
    EXPECT_TRUE(data.empty());
    EXPECT_TRUE(error.starts_with("WTSEnumerateSessionsA: ")) << error;
}

TEST(TerminalSessionsTest, LogoffEndsTheSessionAndDisconnectIsNotSupported)
{
    SessionsDouble manager;
    manager.m_sessions
        = { { 0, "alice", "tty1", "", SessionState::Active }, { 4, "bob", "", "", SessionState::Online } };
    std::string error;
    EXPECT_EQ(WTSLogoffSession(manager, " 4", error), 1);
    EXPECT_EQ(WTSLogoffSession(manager, "x", error), 1);
    EXPECT_EQ(manager.m_terminated, (std::vector<std::uint32_t> { 4, 0 }));
    EXPECT_EQ(WTSLogoffSession(manager, "9", error), 0);
    EXPECT_TRUE(error.starts_with("WTSLogoffSession: ")) << error;
    EXPECT_EQ(WTSDisconnectSession("4", error), 0);
    EXPECT_TRUE(error.starts_with("WTSDisconnectSession: ")) << error;
    EXPECT_TRUE(error.ends_with("(50)")) << error;
}

TEST(TerminalSessionsTest, ASessionNumberPastThirtyTwoBitsEndsNoSessionOnItsLowBits)
{
    SessionsDouble manager;
    manager.m_sessions
        = { { 0, "alice", "tty1", "", SessionState::Active }, { 4, "bob", "", "", SessionState::Online } };
    std::string error;
    for (const char* session : { "4294967300", "-4294967292", "4294967296" }) {
        EXPECT_EQ(WTSLogoffSession(manager, session, error), 0) << session;
        EXPECT_TRUE(error.starts_with("WTSLogoffSession: ")) << error;
    }
    EXPECT_TRUE(manager.m_terminated.empty());
}

// A pseudo-terminal for the sessions' messages: its slave side is the
// session's terminal, kept open so that writes to it reach the master side.
class TerminalMessageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_master.reset(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
        ASSERT_TRUE(m_master.isValid());
        ASSERT_EQ(::grantpt(m_master.get()), 0);
        ASSERT_EQ(::unlockpt(m_master.get()), 0);
        m_slave = ::ptsname(m_master.get());
        m_keep.reset(::open(m_slave.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
        ASSERT_TRUE(m_keep.isValid());
    }

    // The bytes reach the master side as written, without the line
    // discipline's own line ends.
    void WriteRaw() const
    {
        termios raw {};
        ASSERT_EQ(::tcgetattr(m_keep.get(), &raw), 0);
        ::cfmakeraw(&raw);
        ASSERT_EQ(::tcsetattr(m_keep.get(), TCSANOW, &raw), 0);
    }
    // One session, 7, carol's on this terminal.
    std::vector<SessionInfo> CarolsSession() const { return { { 7, "carol", Tty(), "", SessionState::Active } }; }
    // The terminal's name below /dev ("pts/3").
    std::string Tty() const { return m_slave.substr(5); }
    // What has reached the master side.
    std::string Received() const
    {
        char buffer[256] = {};
        const ssize_t got = ::read(m_master.get(), buffer, sizeof buffer);
        return std::string(buffer, got > 0 ? std::size_t(got) : 0);
    }

    UniqueFd m_master;
    UniqueFd m_keep;
    std::string m_slave;
};

TEST_F(TerminalMessageTest, MessagesGoToTheSessionsTerminal)
{
    SessionsDouble manager;
    manager.m_sessions
        = { { 7, "carol", Tty(), "", SessionState::Active }, { 8, "dave", "", "", SessionState::Active } };
    std::string error;
    EXPECT_EQ(WTSSendMessage(manager, "7", "Title", "Message", error), 1) << error;
    const std::string text = Received();
    EXPECT_NE(text.find("Title"), std::string::npos) << text;
    EXPECT_NE(text.find("Message"), std::string::npos) << text;

    EXPECT_EQ(WTSSendMessage(manager, "8", "T", "M", error), 0);
    EXPECT_TRUE(error.ends_with("(50)")) << error;
    EXPECT_EQ(WTSSendMessage(manager, "9", "T", "M", error), 0);
    EXPECT_TRUE(error.starts_with("WTSSendMessage: ")) << error;
}

// A message goes to another user's terminal, which would obey the control
// characters in it: an escape sequence could retitle the window, set the
// clipboard or have the terminal type an answer back. They arrive shown
// ("^[" for ESC, "M-^[" for its one-character form), and a line feed
// starts a new line.
TEST_F(TerminalMessageTest, ControlCharactersReachTheTerminalAsText)
{
    ASSERT_NO_FATAL_FAILURE(WriteRaw());
    SessionsDouble manager;
    manager.m_sessions = CarolsSession();
    std::string error;
    ASSERT_EQ(WTSSendMessage(manager, "7", "Disk\x1b]0;owned\x07",
                  "full\x1b[2J\nsee \x7f\xc2\x9b"
                  "6n log\tnow\r\x1b]52;c;eA==\x07 \xc3\xa4",
                  error),
        1)
        << error;
    EXPECT_EQ(Received(), "\r\nDisk^[]0;owned^G\r\nfull^[[2J\r\nsee ^?M-^[6n log\tnow^M^[]52;c;eA==^G \xc3\xa4\r\n");
}

// A message written the Windows way ends its lines in CR LF: each pair starts
// a new line, with no "^M" left at the end of the line before.
TEST_F(TerminalMessageTest, CrLfLineEndsStartNewLines)
{
    ASSERT_NO_FATAL_FAILURE(WriteRaw());
    SessionsDouble manager;
    manager.m_sessions = CarolsSession();
    std::string error;
    ASSERT_EQ(WTSSendMessage(manager, "7", "Backup", "Disk full\r\nsee the log\r\n\rnow", error), 1) << error;
    EXPECT_EQ(Received(), "\r\nBackup\r\nDisk full\r\nsee the log\r\n^Mnow\r\n");
}

} // namespace terminal_sessions_test
} // namespace tw::quenra::sessions
