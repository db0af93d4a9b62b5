/*
 * Runs the loopback helpers against real sockets of the host: listening, connecting, picking a
 * free port and moving whole blocks. A failure shows as an invalid socket or a false result, so
 * the tests can expect refusals in the same way as successes. The sockets belong to objects in the
 * tests, which keep ports and connections open for as long as they are needed.
 */
#include "testing/Loopback.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/socket.h>

#include <thread>
#include <vector>

namespace tw::testsupport {
namespace loopback_test {

TEST(LoopbackTest, AListenerAcceptsAConnectionOn127001)
{
    const ListeningSocket listener = listenLoopback();
    ASSERT_TRUE(listener.socket.isValid());
    ASSERT_NE(listener.port, 0);
    const UniqueFd client = connectLoopback(listener.port);
    ASSERT_TRUE(client.isValid());
    // Connecting first and accepting later works in one thread, because the kernel completes the
    // connection in the listener's queue.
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

TEST(LoopbackTest, AListenerOnAPortGivenHoldsItAgainstASecond)
{
    const ListeningSocket picked = listenLoopback();
    ASSERT_TRUE(picked.socket.isValid());
    // The first listener is still open and holds the port, so a second one on it has to fail.
    EXPECT_FALSE(listenLoopbackOn(picked.port).socket.isValid());
    const std::uint16_t port = freeLoopbackPort();
    // The port was only picked, not kept: listening on it must still be possible.
    const ListeningSocket given = listenLoopbackOn(port);
    ASSERT_TRUE(given.socket.isValid());
    EXPECT_EQ(given.port, port);
    EXPECT_TRUE(connectLoopback(port).isValid());
}

TEST(LoopbackTest, AFreePortRefusesConnectionsAndLiesBelowTheEphemeralRange)
{
    const std::uint16_t port = freeLoopbackPort();
    ASSERT_NE(port, 0);
    EXPECT_LT(port, firstEphemeralPort()) << "outgoing connections may take ports of the ephemeral range";
    EXPECT_FALSE(connectLoopback(port).isValid());
}

TEST(LoopbackTest, WholeBlocksTravelUntilThePeerCloses)
{
    LoopbackConnection pair = connectLoopbackPair();
    ASSERT_TRUE(pair.client.isValid());
    // More than both socket buffers hold, so both calls have to loop.
    std::vector<char> sent(8 << 20);
    // As 31 is odd, the pattern runs through all 256 byte values before it repeats, so a block
    // shifted by fewer bytes than that does not compare equal.
    for (std::size_t i = 0; i < sent.size(); ++i)
        sent[i] = static_cast<char>(i * 31);
    // Sending needs its own thread: once the buffers are full, sendAll waits for a reader, and in
    // a single thread the receiving call would never be reached.
    std::thread writer([&] { EXPECT_TRUE(sendAll(pair.client.get(), sent.data(), sent.size())); });
    std::vector<char> received(sent.size());
    EXPECT_TRUE(receiveAll(pair.server.get(), received.data(), received.size()));
    writer.join();
    EXPECT_EQ(received, sent);

    // With the client closed and all its data read, the server meets the end of the stream, so the
    // one byte asked for cannot arrive.
    pair.client.reset();
    char more = 0;
    EXPECT_FALSE(receiveAll(pair.server.get(), &more, 1));
    EXPECT_FALSE(sendAll(-1, sent.data(), 1));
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
