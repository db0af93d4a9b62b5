#include "platform/directory/DirectoryConnection.h"

#include <gtest/gtest.h>

#include <ldap.h>
#include <net/if.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "testing/ChildProcess.h"
#include "testing/Loopback.h"
#include "testing/SignalStream.h"
#include "testing/SlapdDirectorySuite.h"
#include "testing/TempFolder.h"

namespace tw::directory {
namespace {

// One slapd for the suite, the computer's directory from the first
// connection on.
class DirectoryConnectionTest : public testsupport::SlapdDirectorySuite<> { };

TEST_F(DirectoryConnectionTest, TheComputersDirectoryIsTheConfiguredOneAndBindsAsTheProcess)
{
    EXPECT_EQ(ComputerDirectoryUri(), s_server->ldapiUri());
    DirectoryStatus status;
    const auto connection = DirectoryConnection::Open({}, nullptr, status);
    ASSERT_NE(connection, nullptr) << FormatDirectoryError(status);
    EXPECT_TRUE(connection->isProtected());
    std::string context;
    ASSERT_FALSE(connection->DefaultNamingContext(context).failed());
    EXPECT_EQ(context, "dc=example,dc=com");
    // SASL EXTERNAL made the process the administrator: it may write.
    EXPECT_FALSE(
        connection->Modify("cn=bob,ou=People,dc=example,dc=com", ModifyAction::Replace, "description", { "changed" })
            .failed());
}

TEST_F(DirectoryConnectionTest, ChangesInOneRequestAreMadeAllOrNone)
{
    DirectoryStatus status;
    const auto connection = DirectoryConnection::Open({}, nullptr, status);
    ASSERT_NE(connection, nullptr);
    const std::string alice = "cn=alice,ou=People,dc=example,dc=com";
    const auto read = [&](const char* attribute) {
        SearchRequest request;
        request.base = alice;
        request.scope = SearchScope::Base;
        request.attributes = std::vector<std::string> { attribute };
        std::vector<std::string> values;
        connection->Search(request, [&](DirectoryEntry& entry) {
            for (const DirectoryAttribute& found : entry.attributes)
                values = found.values;
        });
        return values;
    };
    EXPECT_FALSE(connection
                     ->Modify(alice,
                         { { ModifyAction::Replace, "description", { "one", "two" } },
                             { ModifyAction::Replace, "mail", { "alice@example.com" } } })
                     .failed());
    EXPECT_EQ(read("description"), (std::vector<std::string> { "one", "two" }));
    EXPECT_EQ(read("mail"), std::vector<std::string> { "alice@example.com" });
    // The second change breaks the schema: the first is not made either.
    EXPECT_TRUE(
        connection
            ->Modify(alice,
                { { ModifyAction::Clear, "description", {} }, { ModifyAction::Replace, "noSuchAttribute", { "x" } } })
            .failed());
    EXPECT_EQ(read("description"), (std::vector<std::string> { "one", "two" }));
    EXPECT_FALSE(connection->Modify(alice, { { ModifyAction::Clear, "description", {} } }).failed());
    EXPECT_TRUE(read("description").empty());
}

TEST_F(DirectoryConnectionTest, PagedSearchesHandOverEveryEntry)
{
    DirectoryStatus status;
    const auto connection = DirectoryConnection::Open({}, nullptr, status);
    ASSERT_NE(connection, nullptr);
    SearchRequest request;
    request.base = "dc=example,dc=com";
    request.filter = "(|(objectClass=user)(objectClass=group))";
    request.attributes = std::vector<std::string> { "cn" };
    request.pageSize = 1;
    request.sizeLimit = 1000000;
    std::vector<std::string> names;
    EXPECT_FALSE(connection->Search(request, [&](DirectoryEntry& entry) { names.push_back(entry.dn); }).failed());
    EXPECT_EQ(names.size(), 4U);
}

// A search cut off at its size limit hands over the entries it got and fails
// with the limit, paged or not: partial results are never a success.
TEST_F(DirectoryConnectionTest, ASearchPastItsSizeLimitFails)
{
    DirectoryStatus status;
    const auto connection = DirectoryConnection::Open({}, nullptr, status);
    ASSERT_NE(connection, nullptr);
    for (const int pageSize : { 0, 1, 3, 5000 }) {
        SearchRequest request;
        request.base = "dc=example,dc=com";
        request.filter = "(|(objectClass=user)(objectClass=group))";
        request.attributes = std::vector<std::string> { "1.1" };
        request.pageSize = pageSize;
        request.sizeLimit = 2;
        std::size_t found = 0;
        status = connection->Search(request, [&](DirectoryEntry&) { ++found; });
        EXPECT_EQ(status.code, Win32Result(8227)) << pageSize; // ERROR_DS_SIZELIMIT_EXCEEDED
        EXPECT_EQ(found, 2U) << pageSize;
    }
}

// The library refuses the filter before anything is sent and hands back no
// message: the search fails with the filter error and finds nothing, time
// after time on the same connection.
TEST_F(DirectoryConnectionTest, AFilterTheLibraryCannotReadFailsTheSearch)
{
    DirectoryStatus status;
    const auto connection = DirectoryConnection::Open({}, nullptr, status);
    ASSERT_NE(connection, nullptr);
    SearchRequest request;
    request.base = "dc=example,dc=com";
    request.filter = "(cn=alice";
    int found = 0;
    for (int attempt = 0; attempt < 2000; ++attempt) {
        const DirectoryStatus failed = connection->Search(request, [&](DirectoryEntry&) { ++found; });
        ASSERT_EQ(failed.code, StatusOfLdapResult(LDAP_FILTER_ERROR).code);
    }
    EXPECT_EQ(found, 0);
    EXPECT_FALSE(connection->CheckObject("cn=bob,ou=People,dc=example,dc=com").failed());
}

// A host's stream of signals (an interval timer, a profiler) fails no
// connection or search whose answer is slow: the library goes on waiting
// after a signal rather than taking the interrupted wait for a server that
// went down. slapd is held still for a moment so that the answers are slow.
TEST_F(DirectoryConnectionTest, AStreamOfSignalsFailsNoSlowAnswer)
{
    DirectoryStatus status;
    std::unique_ptr<DirectoryConnection> opened = DirectoryConnection::Open(s_server->hostPort(), nullptr, status);
    ASSERT_NE(opened, nullptr) << FormatDirectoryError(status);
    const pid_t slapd = s_server->pid();
    ASSERT_GT(slapd, 0);
    const testsupport::SignalStream signals(std::chrono::milliseconds(10));
    ASSERT_TRUE(signals.isRunning());
    // The bind over the socket (SASL EXTERNAL) waits for an answer too.
    for (const bool binding : { true, false }) {
        SCOPED_TRACE(binding ? "binding" : "searching");
        ASSERT_EQ(::kill(slapd, SIGSTOP), 0);
        std::thread resume([slapd] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ::kill(slapd, SIGCONT);
        });
        const std::unique_ptr<DirectoryConnection> connection
            = binding ? DirectoryConnection::Open({}, nullptr, status) : std::move(opened);
        int found = 0;
        DirectoryStatus searched = status;
        if (connection != nullptr) {
            SearchRequest request;
            request.base = "cn=alice,ou=People,dc=example,dc=com";
            request.scope = SearchScope::Base;
            searched = connection->Search(request, [&](DirectoryEntry&) { ++found; });
        }
        resume.join();
        EXPECT_FALSE(searched.failed()) << FormatDirectoryError(searched);
        EXPECT_EQ(found, 1);
    }
    EXPECT_GT(signals.delivered(), 0u);
}

TEST_F(DirectoryConnectionTest, TypesComeFromTheSubschema)
{
    DirectoryStatus status;
    const auto connection = DirectoryConnection::Open(s_server->hostPort(), nullptr, status);
    ASSERT_NE(connection, nullptr);
    EXPECT_FALSE(connection->isProtected());
    EXPECT_EQ(connection->TypeOf("objectSid"), AdsType::OctetString);
    EXPECT_EQ(connection->TypeOf("cn"), AdsType::CaseIgnoreString); // through its supertype name
    EXPECT_EQ(connection->TypeOf("member"), AdsType::DnString);
    EXPECT_EQ(connection->TypeOf("isCriticalSystemObject"), AdsType::Boolean);
    EXPECT_EQ(connection->TypeOf("accountExpires"), AdsType::LargeInteger);
    EXPECT_EQ(connection->TypeOf("objectClass"), AdsType::ObjectClass);
}

TEST_F(DirectoryConnectionTest, ALogonBindsOverStartTlsOnly)
{
    DirectoryStatus status;
    const Logon bob { "cn=bob,ou=People,dc=example,dc=com", "old-secret" };
    const auto connection = DirectoryConnection::Open(s_server->hostPort(), &bob, status);
    ASSERT_NE(connection, nullptr) << FormatDirectoryError(status);
    EXPECT_TRUE(connection->isProtected());

    const Logon wrong { bob.user, "wrong" };
    EXPECT_EQ(DirectoryConnection::Open(s_server->hostPort(), &wrong, status), nullptr);
    EXPECT_EQ(FormatDirectoryError(status), "The user name or password is incorrect.");

    testsupport::SlapdServer plain(false);
    std::string error;
    ASSERT_TRUE(plain.start(error)) << error;
    EXPECT_EQ(DirectoryConnection::Open(plain.hostPort(), &bob, status), nullptr);
    EXPECT_EQ(FormatDirectoryError(status), kNotProtectedText);
}

// A server that offers StartTLS with a certificate of its own, which this
// process does not trust: the logon fails before its bind, and the reason
// names the certificate rather than a server without TLS.
TEST_F(DirectoryConnectionTest, AnUntrustedCertificateFailsTheLogonAndTheReasonSaysSo)
{
    testsupport::SlapdServer stranger;
    std::string error;
    ASSERT_TRUE(stranger.start(error)) << error;
    DirectoryStatus status;
    const Logon bob { "cn=bob,ou=People,dc=example,dc=com", "old-secret" };
    EXPECT_EQ(DirectoryConnection::Open(stranger.hostPort(), &bob, status), nullptr);
    EXPECT_TRUE(status.failed());
    EXPECT_EQ(FormatDirectoryError(status), kTlsHandshakeFailedText);
}

TEST_F(DirectoryConnectionTest, PasswordsChangeOnlyOnProtectedConnections)
{
    DirectoryStatus status;
    const auto plain = DirectoryConnection::Open(s_server->hostPort(), nullptr, status);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(FormatDirectoryError(plain->SetPassword("cn=bob,ou=People,dc=example,dc=com", "x")), kNotProtectedText);
    const auto local = DirectoryConnection::Open({}, nullptr, status);
    ASSERT_NE(local, nullptr);
    ASSERT_FALSE(local->SetPassword("cn=bob,ou=People,dc=example,dc=com", "new-secret").failed());
    const Logon bob { "cn=bob,ou=People,dc=example,dc=com", "new-secret" };
    EXPECT_NE(DirectoryConnection::Open(s_server->hostPort(), &bob, status), nullptr) << FormatDirectoryError(status);
    ASSERT_FALSE(local->SetPassword(bob.user, "old-secret").failed());
}

TEST_F(DirectoryConnectionTest, ChangesReportTheServersAnswers)
{
    DirectoryStatus status;
    const auto connection = DirectoryConnection::Open({}, nullptr, status);
    ASSERT_NE(connection, nullptr);
    const std::string dn = "cn=carol,ou=People,dc=example,dc=com";
    ASSERT_FALSE(connection->Add(dn, { { "objectClass", { "user" } }, { "cn", { "carol" } } }).failed());
    EXPECT_EQ(FormatDirectoryError(connection->Add(dn, { { "objectClass", { "user" } }, { "cn", { "carol" } } })),
        "The object already exists.");
    ASSERT_FALSE(connection->Rename(dn, "cn=carol", "ou=Groups,dc=example,dc=com").failed());
    EXPECT_EQ(FormatDirectoryError(connection->Delete(dn)), "There is no such object on the server.");
    EXPECT_FALSE(connection->Delete("cn=carol,ou=Groups,dc=example,dc=com").failed());
}

TEST_F(DirectoryConnectionTest, AnObjectIsCheckedByItsDn)
{
    DirectoryStatus status;
    const auto connection = DirectoryConnection::Open({}, nullptr, status);
    ASSERT_NE(connection, nullptr);
    EXPECT_FALSE(connection->CheckObject("cn=bob,ou=People,dc=example,dc=com").failed());
    EXPECT_EQ(FormatDirectoryError(connection->CheckObject("cn=nobody,ou=People,dc=example,dc=com")),
        "There is no such object on the server.");
}

// A directory server that answers every page of a paged search with no
// entries and the cookie "x", the one it was sent, until it has answered
// `pages` requests (fewer than 128, which one byte of message id holds);
// the requests it saw, once the connection ends.
class StuckPagingServer {
public:
    explicit StuckPagingServer(int pages)
        : m_listener(testsupport::listenLoopback())
        , m_thread([this, pages] { serve(pages); })
    {
    }
    ~StuckPagingServer()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    StuckPagingServer(const StuckPagingServer&) = delete;
    StuckPagingServer& operator=(const StuckPagingServer&) = delete;

    std::string Host() const { return "127.0.0.1:" + std::to_string(m_listener.port); }
    int Searches()
    {
        m_thread.join();
        return m_searches;
    }

private:
    // One message of the client: its id and its operation's tag (libldap
    // writes lengths in their long form).
    bool readMessage(int socket, unsigned& id, unsigned& operation)
    {
        unsigned char head[2];
        if (!testsupport::receiveAll(socket, head, 2) || head[0] != 0x30)
            return false;
        std::size_t length = head[1];
        if (length & 0x80) {
            unsigned char bytes[4] {};
            const std::size_t count = length & 0x7F;
            if (count > 4 || !testsupport::receiveAll(socket, bytes, count))
                return false;
            length = 0;
            for (std::size_t i = 0; i < count; ++i)
                length = length << 8 | bytes[i];
        }
        std::string body(length, '\0');
        if (!testsupport::receiveAll(socket, body.data(), length) || length < 4 || body[0] != 0x02)
            return false;
        const std::size_t idLength = static_cast<unsigned char>(body[1]);
        id = 0;
        for (std::size_t i = 0; i < idLength; ++i)
            id = id << 8 | static_cast<unsigned char>(body[2 + i]);
        operation = static_cast<unsigned char>(body[2 + idLength]);
        return true;
    }

    void serve(int pages)
    {
        const UniqueFd socket(::accept(m_listener.socket.get(), nullptr, nullptr));
        unsigned id = 0;
        unsigned operation = 0;
        while (socket.isValid() && readMessage(socket.get(), id, operation)) {
            std::string reply;
            if (operation == 0x60) { // bind: success
                reply = std::string("\x61\x07\x0a\x01\x00\x04\x00\x04\x00", 9);
            } else if (operation == 0x63) { // search: done, with the page control
                ++m_searches;
                const std::string cookie = m_searches < pages ? "x" : "";
                const std::string value = std::string("\x30", 1) + char(5 + cookie.size())
                    + std::string("\x02\x01\x00", 3) + "\x04" + char(cookie.size()) + cookie;
                const std::string oid = "1.2.840.113556.1.4.319";
                const std::string control = std::string("\x30", 1) + char(2 + oid.size() + 2 + value.size()) + "\x04"
                    + char(oid.size()) + oid + "\x04" + char(value.size()) + value;
                reply
                    = std::string("\x65\x07\x0a\x01\x00\x04\x00\x04\x00", 9) + "\xa0" + char(control.size()) + control;
            } else {
                break;
            }
            const std::string message = std::string("\x30", 1) + char(3 + reply.size()) + "\x02\x01" + char(id) + reply;
            if (!testsupport::sendAll(socket.get(), message.data(), message.size()))
                break;
        }
    }

    testsupport::ListeningSocket m_listener;
    int m_searches = 0;
    std::thread m_thread;
};

// A server that hands back the cookie it was sent with an empty page makes
// no progress: the search ends with a protocol error rather than asking for
// the same page for ever.
TEST(DirectoryPagingTest, AnEmptyPageWithTheCookieSentEndsTheSearch)
{
    StuckPagingServer server(100);
    DirectoryStatus status;
    auto connection = DirectoryConnection::Open(server.Host(), nullptr, status);
    ASSERT_NE(connection, nullptr) << FormatDirectoryError(status);
    SearchRequest request;
    request.base = "dc=example,dc=com";
    request.pageSize = 10;
    int entries = 0;
    const DirectoryStatus searched = connection->Search(request, [&](DirectoryEntry&) { ++entries; });
    connection.reset();
    EXPECT_EQ(searched.code, Win32Result(8225)) << FormatDirectoryError(searched);
    EXPECT_EQ(entries, 0);
    EXPECT_EQ(server.Searches(), 2);
}

// A server whose system takes the connection but which never reads or
// answers: every wait for an answer ends with a time-out, whichever step of
// the conversation it is, rather than holding the caller for ever.
TEST(DirectorySilentServerTest, EveryWaitForAnAnswerEnds)
{
    const Logon logon { "cn=admin,dc=example,dc=com", "secret" };
    struct Case {
        const char* step;
        const Logon* logon;
    };
    for (const Case& step : { Case { "a search", nullptr }, Case { "StartTLS before a logon", &logon } }) {
        SCOPED_TRACE(step.step);
        testsupport::ListeningSocket listener = testsupport::listenLoopback();
        ASSERT_TRUE(listener.socket.isValid());
        const std::string host = "127.0.0.1:" + std::to_string(listener.port);
        auto answered = std::async(std::launch::async, [&] {
            DirectoryStatus status;
            const auto connection = DirectoryConnection::Open(host, step.logon, status);
            if (connection == nullptr)
                return status;
            SearchRequest request;
            request.base = "dc=example,dc=com";
            return connection->Search(request, [](DirectoryEntry&) {});
        });
        const bool ended = answered.wait_for(std::chrono::minutes(3)) == std::future_status::ready;
        // Closing the listener resets the connection it kept, so a call still
        // waiting ends now.
        listener.socket.reset();
        const DirectoryStatus status = answered.get();
        EXPECT_TRUE(ended) << "the call waits for an answer for ever";
        EXPECT_TRUE(status.failed());
        // The server that says nothing says nothing about TLS either.
        EXPECT_NE(FormatDirectoryError(status), kNotProtectedText);
    }
}

// A server that hangs up on the StartTLS request: the logon fails because
// the server went away, not for a server without TLS.
TEST(DirectoryHangUpTest, AServerThatHangsUpOnStartTlsIsNotTakenForOneWithoutTls)
{
    testsupport::ListeningSocket listener = testsupport::listenLoopback();
    ASSERT_TRUE(listener.socket.isValid());
    std::thread server([&] {
        const UniqueFd socket(::accept(listener.socket.get(), nullptr, nullptr));
        char request[128];
        if (socket.isValid())
            static_cast<void>(::recv(socket.get(), request, sizeof request, 0));
    });
    const Logon logon { "cn=admin,dc=example,dc=com", "secret" };
    DirectoryStatus status;
    const auto connection = DirectoryConnection::Open("127.0.0.1:" + std::to_string(listener.port), &logon, status);
    server.join();
    EXPECT_EQ(connection, nullptr);
    EXPECT_EQ(status.code, Win32Result(8250)) << FormatDirectoryError(status); // ERROR_DS_SERVER_DOWN
    EXPECT_NE(FormatDirectoryError(status), kNotProtectedText);
}

// A server that grants StartTLS and then takes the client's half of the TLS
// handshake without ever answering it.
class StalledHandshakeServer {
public:
    StalledHandshakeServer()
        : m_listener(testsupport::listenLoopback())
        , m_thread([this] { serve(); })
    {
    }
    // Closing the connection ends a handshake still waiting.
    ~StalledHandshakeServer()
    {
        ::shutdown(m_listener.socket.get(), SHUT_RDWR);
        ::shutdown(m_client.load(), SHUT_RDWR);
        m_thread.join();
    }
    StalledHandshakeServer(const StalledHandshakeServer&) = delete;
    StalledHandshakeServer& operator=(const StalledHandshakeServer&) = delete;

    std::string Host() const { return "127.0.0.1:" + std::to_string(m_listener.port); }

private:
    void serve()
    {
        const UniqueFd socket(::accept(m_listener.socket.get(), nullptr, nullptr));
        if (!socket.isValid())
            return;
        m_client = socket.get();
        // The extended request: 0x30, its length (libldap writes the long
        // form), then a one-byte message id.
        unsigned char request[128];
        const long got = ::recv(socket.get(), request, sizeof request, 0);
        const std::size_t id = 2 + ((request[1] & 0x80) != 0 ? request[1] & 0x7F : 0) + 2;
        if (got < static_cast<long>(id + 1) || request[0] != 0x30 || request[id - 2] != 0x02 || request[id - 1] != 1)
            return;
        const std::string oid = "1.3.6.1.4.1.1466.20037";
        const std::string result = std::string("\x0a\x01\x00\x04\x00\x04\x00", 7) + "\x8a" + char(oid.size()) + oid;
        const std::string reply = std::string("\x30", 1) + char(3 + 2 + result.size()) + "\x02\x01" + char(request[id])
            + "\x78" + char(result.size()) + result;
        if (!testsupport::sendAll(socket.get(), reply.data(), reply.size()))
            return;
        char hello[4096];
        while (::recv(socket.get(), hello, sizeof hello, 0) > 0) { }
    }

    testsupport::ListeningSocket m_listener;
    std::atomic<int> m_client { -1 };
    std::thread m_thread;
};

// The TLS handshake after StartTLS (the one an ldaps:// connect makes, too)
// gives up on a server that stops answering half-way, rather than holding
// the caller for ever.
TEST(DirectorySilentServerTest, AStalledTlsHandshakeEnds)
{
    const Logon logon { "cn=admin,dc=example,dc=com", "secret" };
    std::optional<StalledHandshakeServer> server(std::in_place);
    auto answered = std::async(std::launch::async, [&, host = server->Host()] {
        DirectoryStatus status;
        const auto connection = DirectoryConnection::Open(host, &logon, status);
        EXPECT_EQ(connection, nullptr);
        return status;
    });
    const bool ended = answered.wait_for(std::chrono::minutes(3)) == std::future_status::ready;
    server.reset();
    const DirectoryStatus status = answered.get();
    EXPECT_TRUE(ended) << "the handshake waits for the server for ever";
    EXPECT_TRUE(status.failed());
}

// The port of the global catalogue over TLS, which a path names for ldaps://.
constexpr std::uint16_t kLdapsPort = 3269;

// Moves the process into a network namespace of its own and brings up its
// loopback, where slapd may take kLdapsPort without meeting anyone else's.
bool ownLoopback()
{
    if (::unshare(CLONE_NEWNET) != 0)
        return false;
    const UniqueFd socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    ifreq request {};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    if (!socket.isValid() || ::ioctl(socket.get(), SIOCGIFFLAGS, &request) != 0)
        return false;
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
    return ::ioctl(socket.get(), SIOCSIFFLAGS, &request) == 0;
}

// A server on ldaps:// whose certificate this process does not trust: the
// connection fails, with a logon or without, and the reason names the
// certificate rather than a server that is not there.
TEST(DirectoryLdapsTest, DISABLED_AnUntrustedCertificateFailsTheConnectionAndTheReasonSaysSo)
{
    ASSERT_TRUE(ownLoopback()) << std::strerror(errno);
    testsupport::SlapdServer stranger(true, kLdapsPort);
    std::string error;
    ASSERT_TRUE(stranger.start(error)) << error;
    const Logon bob { "cn=bob,ou=People,dc=example,dc=com", "old-secret" };
    for (const Logon* logon : { static_cast<const Logon*>(nullptr), &bob }) {
        SCOPED_TRACE(logon != nullptr ? "with a logon" : "without a logon");
        DirectoryStatus status;
        EXPECT_EQ(DirectoryConnection::Open("127.0.0.1:" + std::to_string(kLdapsPort), logon, status), nullptr);
        EXPECT_EQ(FormatDirectoryError(status), kTlsHandshakeFailedText);
    }
}

TEST(DirectoryLdapsTest, AnUntrustedCertificateFailsTheConnectionAndTheReasonSaysSo)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a network namespace of its own needs root";
    testsupport::TempFolder folder("tw-ldaps");
    EXPECT_EQ(testsupport::runToEnd({ { std::filesystem::read_symlink("/proc/self/exe").string(),
                                          "--gtest_filter=DirectoryLdapsTest.DISABLED_"
                                          "AnUntrustedCertificateFailsTheConnectionAndTheReasonSaysSo",
                                          "--gtest_also_run_disabled_tests" },
                  {}, {}, {}, folder.file("child.log") }),
        0)
        << folder.read("child.log");
}

// The bytes of address space this process has mapped (VmSize); 0 when unknown.
rlim_t mappedBytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmSize:"))
            return static_cast<rlim_t>(std::strtoull(line.c_str() + 7, nullptr, 10)) * 1024;
    }
    return 0;
}

// Run in a child of its own, whose address space it holds to what it has
// mapped and a little more: room for small allocations, none for the stack
// of the handshake limit's thread.
TEST(DirectoryThreadlessTest, DISABLED_AConnectionWhoseLimitCannotStartFails)
{
    testsupport::ListeningSocket listener = testsupport::listenLoopback();
    ASSERT_TRUE(listener.socket.isValid());
    const std::string host = "127.0.0.1:" + std::to_string(listener.port);
    const rlim_t mapped = mappedBytes();
    ASSERT_GT(mapped, 0u);
    const rlimit tight { mapped + (2u << 20), RLIM_INFINITY };
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &tight), 0);
    DirectoryStatus status;
    const auto connection = DirectoryConnection::Open(host, nullptr, status);
    if (connection != nullptr) {
        SearchRequest request;
        request.base = "dc=example,dc=com";
        status = connection->Search(request, [](DirectoryEntry&) {});
    }
    const rlimit open { RLIM_INFINITY, RLIM_INFINITY };
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &open), 0);
    EXPECT_TRUE(status.failed());
}

// A connection for whose handshake limit no thread can be started fails as
// a connection to a server that went away, rather than ending the process.
TEST(DirectoryThreadlessTest, AConnectionWhoseLimitCannotStartFailsAndTheProcessGoesOn)
{
    testsupport::TempFolder folder("tw-ldap-threadless");
    EXPECT_EQ(testsupport::runToEnd({ { "/proc/self/exe",
                                          "--gtest_filter=DirectoryThreadlessTest.DISABLED_"
                                          "AConnectionWhoseLimitCannotStartFails",
                                          "--gtest_also_run_disabled_tests" },
                  {}, {}, {}, folder.file("child.log") }),
        0)
        << folder.read("child.log");
}

// Without a configured directory there is no computer's directory. libldap
// reads its configuration once, so a child of its own checks that.
TEST(DirectoryConfigurationTest, DISABLED_NoConfigurationMeansNoDirectory)
{
    EXPECT_FALSE(ComputerDirectoryUri().has_value());
    DirectoryStatus status;
    EXPECT_EQ(DirectoryConnection::Open({}, nullptr, status), nullptr);
    EXPECT_EQ(FormatDirectoryError(status), "The specified domain either does not exist or could not be contacted.");
}

TEST(DirectoryConfigurationTest, NoConfigurationMeansNoDirectory)
{
    testsupport::TempFolder home("tw-ldap-home");
    home.write("ldap.conf", "# nothing configured\n");
    EXPECT_EQ(
        testsupport::runToEnd(
            { { "/proc/self/exe", "--gtest_filter=DirectoryConfigurationTest.DISABLED_NoConfigurationMeansNoDirectory",
                  "--gtest_also_run_disabled_tests" },
                std::vector<std::string> { "HOME=" + home.path().string(), "LDAPNOINIT=1", "PATH=/usr/bin:/bin" }, {},
                {}, home.file("child.log") }),
        0)
        << home.read("child.log");
}

} // namespace
} // namespace tw::directory
