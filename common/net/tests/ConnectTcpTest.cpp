/*
 * Tests ConnectTcp against real loopback sockets: listeners with room, a port nobody listens on
 * and a listener whose queue is full. A TcpConnection converts to true on success; otherwise
 * failedStep and socketError tell where and why the attempt stopped. The plain cases never accept,
 * because the kernel completes the handshake into the listener's queue. The last test adds a
 * second thread and a process-wide signal handler, which has to be put back once that thread has
 * ended.
 */
#include "common/net/ConnectTcp.h"

#include "common/net/SocketError.h"
#include "testing/Loopback.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace tw::net {
namespace connect_tcp_test {

using namespace std::chrono_literals;

TEST(ConnectTcpTest, ConnectsWithItsOptionsSet)
{
    const testsupport::ListeningSocket listener = testsupport::listenLoopback();
    ASSERT_TRUE(listener.socket.isValid());

    // The first two options are the receive and send timeouts. They are read back from the socket
    // in milliseconds, so 20s has to appear as 20,000.
    const TcpConnection connection = ConnectTcp("127.0.0.1", listener.port, { 1500ms, 20s, 16, 0 });
    ASSERT_TRUE(connection);
    const CSocketOptions options(connection.socket.get());
    EXPECT_EQ(options.GetRecvTimeoutMs(), 1500u);
    EXPECT_EQ(options.GetSendTimeoutMs(), 20'000u);
}

TEST(ConnectTcpTest, ReachesAnIpv6Address)
{
    const testsupport::ListeningSocket listener = testsupport::listenLoopbackV6();
    if (!listener.socket.isValid())
        GTEST_SKIP() << "this machine has no ::1";
    const TcpConnection connection = ConnectTcp("::1", listener.port, {});
    ASSERT_TRUE(connection) << connection.socketError;
    sockaddr_in6 peer {};
    socklen_t length = sizeof peer;
    ASSERT_EQ(::getpeername(connection.socket.get(), reinterpret_cast<sockaddr*>(&peer), &length), 0);
    EXPECT_EQ(peer.sin6_family, AF_INET6);
    EXPECT_EQ(ntohs(peer.sin6_port), listener.port);

    TcpOptions bounded;
    bounded.connectTimeout = 2s;
    EXPECT_TRUE(ConnectTcp("::1", listener.port, bounded));
}

TEST(ConnectTcpTest, NamesTheStepThatFailed)
{
    const std::uint16_t closedPort = testsupport::freeLoopbackPort();
    struct Case {
        const char* host;
        std::uint16_t port;
        ConnectStep step;
    };
    // The .invalid domain is reserved, so the lookup fails even where DNS works. An empty host
    // must stop at Resolve too, not pass for the local machine.
    for (const Case& c : { Case { "no-such-host.invalid", 80, ConnectStep::Resolve },
             Case { "", 80, ConnectStep::Resolve }, Case { "127.0.0.1", closedPort, ConnectStep::Connect } }) {
        const TcpConnection connection = ConnectTcp(c.host, c.port, {});
        EXPECT_FALSE(connection) << c.host;
        EXPECT_EQ(connection.failedStep, c.step) << c.host;
        EXPECT_NE(connection.socketError, 0) << c.host;
        // Whatever ConnectTcp cleans up after a failure must leave the last socket error as it
        // was, since callers may read it there instead of in the result.
        EXPECT_EQ(GetLastSocketError(), connection.socketError) << c.host;
    }
}

TEST(ConnectTcpTest, ABoundedConnectLeavesABlockingSocketOrFails)
{
    const testsupport::ListeningSocket listener = testsupport::listenLoopback();
    ASSERT_TRUE(listener.socket.isValid());
    TcpOptions bounded;
    bounded.connectTimeout = 2s;
    const TcpConnection connection = ConnectTcp("127.0.0.1", listener.port, bounded);
    ASSERT_TRUE(connection);
    // A connect timeout must not leave O_NONBLOCK behind, or later reads and writes would return
    // at once. A failing fcntl gives -1, which has the bit set, so that fails here too.
    EXPECT_EQ(::fcntl(connection.socket.get(), F_GETFL) & O_NONBLOCK, 0);

    const TcpConnection refused = ConnectTcp("127.0.0.1", testsupport::freeLoopbackPort(), bounded);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.failedStep, ConnectStep::Connect);
    // Errors come in the 100xx numbering, not as errno values: 10061 for a refused connect, 10060
    // below for one that ran out of time.
    EXPECT_EQ(refused.socketError, 10061);

    // A listener that never answers: the connect gives up.
    const testsupport::UnansweredListener silent = testsupport::listenUnanswered();
    ASSERT_TRUE(silent.listener.socket.isValid());
    bounded.connectTimeout = 200ms;
    const TcpConnection unanswered = ConnectTcp("127.0.0.1", silent.listener.port, bounded);
    EXPECT_FALSE(unanswered);
    EXPECT_EQ(unanswered.failedStep, ConnectStep::Connect);
    EXPECT_EQ(unanswered.socketError, 10060);
}

// A signal whose handler does not restart calls (as a Perl script's %SIG
// handlers do not) interrupts a connect that waits for the listener: the
// connection goes on and is made once the listener has room.
TEST(ConnectTcpTest, AnInterruptedConnectIsMadeOnceTheListenerAnswers)
{
    testsupport::UnansweredListener silent = testsupport::listenUnanswered();
    ASSERT_TRUE(silent.listener.socket.isValid());
    // Zeroed flags leave out SA_RESTART, so the signal makes a blocking call return EINTR instead
    // of resuming it.
    struct sigaction noted { };
    noted.sa_handler = [](int) {};
    struct sigaction before { };
    ASSERT_EQ(::sigaction(SIGUSR1, &noted, &before), 0);

    std::atomic<bool> connecting = false;
    TcpConnection connection;
    std::thread caller([&] {
        connecting = true;
        connection = ConnectTcp("127.0.0.1", silent.listener.port, { 0ms, 20s });
    });
    // The flag is set just before the call, so it cannot show that the thread is already waiting
    // inside connect; the sleep after it allows time for that.
    while (!connecting)
        std::this_thread::yield();
    std::this_thread::sleep_for(200ms);
    ::pthread_kill(caller.native_handle(), SIGUSR1);
    // Room in the queue: the caller's next attempt is answered.
    std::vector<UniqueFd> accepted;
    // Each accept takes one filler out of the queue and makes room. The descriptors stay open in
    // the vector until the test ends.
    for (std::size_t i = 0; i < silent.fillers.size(); ++i)
        accepted.emplace_back(::accept4(silent.listener.socket.get(), nullptr, nullptr, SOCK_CLOEXEC));
    // The join comes before the handler is restored and before connection is read: the thread
    // writes that variable without a lock.
    caller.join();
    ::sigaction(SIGUSR1, &before, nullptr);
    EXPECT_TRUE(connection) << connection.socketError;
}

} // namespace connect_tcp_test
} // namespace tw::net
