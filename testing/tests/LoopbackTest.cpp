#include "testing/Loopback.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/socket.h>

namespace tw::testsupport {
namespace loopback_test {

TEST(LoopbackTest, AListenerAcceptsAConnectionOn127001)
{
    const ListeningSocket listener = listenLoopback();
    ASSERT_TRUE(listener.socket.isValid());
    ASSERT_NE(listener.port, 0);
    const UniqueFd client = connectLoopback(listener.port);
    ASSERT_TRUE(client.isValid());
    const UniqueFd server(::accept(listener.socket.get(), nullptr, nullptr));
    ASSERT_TRUE(server.isValid());
    sockaddr_in peer {};
    socklen_t length = sizeof peer;
    ASSERT_EQ(::getpeername(server.get(), reinterpret_cast<sockaddr*>(&peer), &length), 0);
    EXPECT_EQ(ntohl(peer.sin_addr.s_addr), INADDR_LOOPBACK);
    EXPECT_EQ(::send(client.get(), "x", 1, MSG_NOSIGNAL), 1);
    char byte = 0;
    EXPECT_EQ(::recv(server.get(), &byte, 1, 0), 1);
    EXPECT_EQ(byte, 'x');
}

TEST(LoopbackTest, AFreePortRefusesConnectionsAndLiesBelowTheEphemeralRange)
{
    const std::uint16_t port = freeLoopbackPort();
    ASSERT_NE(port, 0);
    EXPECT_LT(port, firstEphemeralPort()) << "outgoing connections may take ports of the ephemeral range";
    EXPECT_FALSE(connectLoopback(port).isValid());
}

TEST(LoopbackTest, TheAddressIs127001AtThePort)
{
    const sockaddr_in address = loopbackAddress(4321);
    EXPECT_EQ(address.sin_family, AF_INET);
    EXPECT_EQ(ntohs(address.sin_port), 4321);
    EXPECT_EQ(ntohl(address.sin_addr.s_addr), INADDR_LOOPBACK);
}

} // namespace loopback_test
} // namespace tw::testsupport
