#include "common/net/ConnectTcp.h"

#include "common/net/SocketError.h"
#include "testing/Loopback.h"

#include <gtest/gtest.h>

namespace tw::net {
namespace connect_tcp_test {

using namespace std::chrono_literals;

TEST(ConnectTcpTest, ConnectsWithItsOptionsSet)
{
    const testsupport::ListeningSocket listener = testsupport::listenLoopback();
    ASSERT_TRUE(listener.socket.isValid());

    const TcpConnection connection = ConnectTcp("127.0.0.1", listener.port, { 1500ms, 20s, 16, 0 });
    ASSERT_TRUE(connection);
    const CSocketOptions options(connection.socket.get());
    EXPECT_EQ(options.GetRecvTimeoutMs(), 1500u);
    EXPECT_EQ(options.GetSendTimeoutMs(), 20'000u);
}

TEST(ConnectTcpTest, NamesTheStepThatFailed)
{
    const std::uint16_t closedPort = testsupport::freeLoopbackPort();
    struct Case {
        const char* host;
        std::uint16_t port;
        ConnectStep step;
    };
    for (const Case& c : { Case { "no-such-host.invalid", 80, ConnectStep::Resolve },
             Case { "", 80, ConnectStep::Resolve }, Case { "127.0.0.1", closedPort, ConnectStep::Connect } }) {
        const TcpConnection connection = ConnectTcp(c.host, c.port, {});
        EXPECT_FALSE(connection) << c.host;
        EXPECT_EQ(connection.failedStep, c.step) << c.host;
        EXPECT_NE(connection.socketError, 0) << c.host;
        EXPECT_EQ(GetLastSocketError(), connection.socketError) << c.host;
    }
}

} // namespace connect_tcp_test
} // namespace tw::net
