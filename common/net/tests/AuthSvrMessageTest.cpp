/*
 * Exercises the authorization-server message class over a connected socket pair. Hand-built images
 * are pushed in raw to probe which field indexes are accepted, while the other exchange goes
 * through the normal send, receive and status reply path in both directions. Client and server
 * objects share one recording host, which the error report test reads back.
 */
#include "common/net/AuthSvrMessage.h"
#include "common/net/SocketError.h"
#include "common/net/tests/NetTestSupport.h"

#include <gtest/gtest.h>

namespace tw::net {
namespace auth_svr_message_test {

using testing::RawImage;

class AuthSvrMessageTest : public ::testing::Test {
protected:
    testing::LoopbackPair pair;
    testing::RecordingCommsHost host;
    CAuthSvrMessage client { TransportPolicy::console(), host };
    CAuthSvrMessage server { TransportPolicy::server(), host };
    std::string holder;
};

TEST_F(AuthSvrMessageTest, SlotCountsBoundTheIndexes)
{
    // Each pair holds the highest index accepted for a type and the first one refused: 2 and 3 for
    // DT_BOOL, 9 and 10 for DT_UINT, 3 and 4 for DT_UINTARRAY, 5 and 6 for DT_STRINGARRAY.
    const std::pair<std::vector<std::uint8_t>, bool> cases[] = {
        { RawImage().word(2, DT_BOOL, 1).bytes(1), true },
        { RawImage().word(3, DT_BOOL, 1).bytes(1), false },
        { RawImage().word(9, DT_UINT, 1).bytes(1), true },
        { RawImage().word(10, DT_UINT, 1).bytes(1), false },
        { RawImage().word(3, DT_UINTARRAY, 1).bytes(1), true },
        { RawImage().word(4, DT_UINTARRAY, 1).bytes(1), false },
        { RawImage().record(5, DT_STRINGARRAY, { 0, 0, 0, 0 }).bytes(1), true },
        { RawImage().record(6, DT_STRINGARRAY, { 0, 0, 0, 0 }).bytes(1), false },
    };
    // Receive succeeds even for an image with an index out of range; it is Analyze that turns it
    // down. One server object takes all images in turn, so a refused one must not spoil the valid
    // one after it.
    for (const auto& [image, valid] : cases) {
        testing::LoopbackPair::sendRaw(pair.client(), image);
        ASSERT_TRUE(server.Receive(pair.server(), holder));
        EXPECT_EQ(server.Analyze(), valid);
    }
}

TEST_F(AuthSvrMessageTest, StatusRepliesAndBlobs)
{
    client.Reset(authsvr::kSvrChallenge);
    const std::vector<std::uint8_t> challenge(64, 0x5C);
    client.Put(authsvr::handshake::kChallenge, challenge.data(), challenge.size());
    ASSERT_TRUE(client.Send(pair.client(), holder));
    ASSERT_TRUE(server.Receive(pair.server(), holder));
    EXPECT_EQ(server.Get(authsvr::handshake::kChallenge), challenge);
    ASSERT_TRUE(server.SendStatus(pair.server(), 0, "No security keys defined."));

    ASSERT_TRUE(client.Receive(pair.client(), holder));
    EXPECT_EQ(client.GetOpcode(), 14u);
    EXPECT_EQ(client.GetEncryption(), kModeMessageKey);
    EXPECT_EQ(client.Get(authsvr::reply::kStatus), 0u);
    EXPECT_EQ(client.Get(authsvr::reply::kErrorText), "No security keys defined.");
    // The client object still held the 64-byte challenge it had sent. It must be gone once the
    // reply is received.
    EXPECT_TRUE(client.Get(authsvr::handshake::kChallenge).empty());
    // Exactly two lines are expected, one for each field of the status reply, so a leftover field
    // would show up as an extra line.
    EXPECT_EQ(
        client.Dump(), (std::vector<std::string> { "<unknown> ...: 0", "<unknown> ...: No security keys defined." }));
}

TEST_F(AuthSvrMessageTest, ReportErrorUsesTheServersTitle)
{
    SetLastSocketError(10060);
    server.ReportError("Error peeking 16 bytes from socket 3");
    // The code is kept as the plain number set above, and the text is derived from it.
    EXPECT_EQ(server.GetLastErrorCode(), 10060);
    EXPECT_EQ(server.GetLastErrorText(), "Connection timed out.");
    EXPECT_TRUE(host.hasError("Authorization Server", "Error text = Connection timed out."));
}

} // namespace auth_svr_message_test
} // namespace tw::net
