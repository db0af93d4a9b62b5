// Both transport revisions over real loopback TCP.

#include "common/net/AgentMessage.h"
#include "common/net/AuthSvrMessage.h"
#include "common/net/CompressedBuffer.h"
#include "common/net/Md5Digest.h"
#include "common/net/ProtocolConstants.h"
#include "common/net/SessionSocket.h"
#include "common/net/SocketError.h"
#include "common/net/tests/NetTestSupport.h"
#include "testing/SignalStream.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace tw::net {
namespace transport_test {

using Bytes = std::vector<std::uint8_t>;
using testing::RawImage;

// Short waits so that the tests of time-outs stay quick.
TransportPolicy quickConsole()
{
    TransportPolicy policy = TransportPolicy::console();
    policy.retryStep = std::chrono::milliseconds(10);
    policy.retryLimit = std::chrono::milliseconds(100);
    policy.drainTimeout = std::chrono::milliseconds(100);
    return policy;
}

// The console's policy with a retry limit of half a second, on a socket
// whose calls block for 200 ms before they would block (`option`: SO_RCVTIMEO
// or SO_SNDTIMEO).
TransportPolicy consoleOnBlockingSocket(int socket, int option)
{
    const timeval timeout { 0, 200'000 };
    EXPECT_EQ(setsockopt(socket, SOL_SOCKET, option, &timeout, sizeof timeout), 0);
    TransportPolicy policy = quickConsole();
    policy.retryLimit = std::chrono::milliseconds(500);
    return policy;
}

struct Exchange {
    std::uint32_t requestedMode;
    bool compression;
    std::size_t lines; // StringArray entries; many make the body worth compressing
    std::uint32_t requestMode;
    std::uint32_t replyMode; // the server answers in the request's mode, raised to 2 when plain
};

void PrintTo(const Exchange& e, std::ostream* out)
{
    *out << "mode " << e.requestedMode << (e.compression ? " compressed " : " plain ") << e.lines << " lines";
}

class ConsoleAndServer : public ::testing::TestWithParam<Exchange> {
protected:
    testing::LoopbackPair pair;
    testing::RecordingCommsHost host;
};

// A console sends a request; the authorization server answers on the same
// object in the request's mode, echoing the fields.
TEST_P(ConsoleAndServer, RequestAndReplyTravelIntact)
{
    const Exchange& exchange = GetParam();
    const std::string key = "domain key 1";
    // The console's end of the connection, carrying the link's session strings.
    SessionSocket link(UniqueFd(::dup(pair.client())));
    if (exchange.requestedMode == kModeSessionKey)
        CNetMessage::SetSocketSessionKeys(link, CMd5Digest::DigestText(std::string(kAuthClientLabel) + key),
            CMd5Digest::DigestText(std::string(kAuthServerLabel) + key));

    std::thread server([&] {
        CAuthSvrMessage message(TransportPolicy::server(), host);
        message.SetSendSessionKey(CMd5Digest::DigestText(std::string(kAuthServerLabel) + key));
        message.SetReceiveSessionKey(CMd5Digest::DigestText(std::string(kAuthClientLabel) + key));
        std::string holder;
        ASSERT_TRUE(message.Receive(pair.server(), holder)) << holder;
        EXPECT_EQ(message.GetEncryption(), exchange.requestMode);
        const std::string name = message.GetString(3);
        const std::vector<std::string> lines = message.GetStringArray(0);
        message.Clear();
        message.Put(authsvr::reply::kStatus, 1);
        message.PutString(3, name);
        message.PutStringArray(0, lines);
        EXPECT_TRUE(message.Send(pair.server(), holder)) << holder;
    });

    CAuthSvrMessage client(TransportPolicy::console(), host);
    client.SetEncryption(exchange.requestedMode);
    client.Reset(11);
    client.SetCompression(exchange.compression);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < exchange.lines; ++i)
        lines.push_back("line " + std::to_string(i) + " of the definition file \xC3\xA9");
    client.PutString(3,
        "Gr\xC3\xBC\xC3\x9F"
        "e");
    client.PutStringArray(0, lines);
    std::string holder;
    const bool exchanged = client.SendReceive(link, holder);
    server.join();
    ASSERT_TRUE(exchanged) << holder;

    EXPECT_EQ(client.GetEncryption(), exchange.replyMode);
    EXPECT_EQ(client.Get(authsvr::reply::kStatus), 1u);
    EXPECT_EQ(client.GetString(3),
        "Gr\xC3\xBC\xC3\x9F"
        "e");
    EXPECT_EQ(client.GetStringArray(0), lines);
    EXPECT_EQ(client.IsCompressed(), exchange.compression && exchange.lines > 10);
    EXPECT_TRUE(host.errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, ConsoleAndServer,
    ::testing::Values(Exchange { kModeSendPlain, false, 3, kModeNone, kModeMessageKey },
        Exchange { kModeSendPlain, true, 200, kModeNone, kModeMessageKey },
        Exchange { kModeNone, false, 3, kModeMessageKey, kModeMessageKey },
        Exchange { kModeMessageKey, true, 200, kModeMessageKey, kModeMessageKey },
        Exchange { kModeMessageKey, true, 3, kModeMessageKey, kModeMessageKey },
        Exchange { kModeSessionKey, false, 3, kModeSessionKey, kModeSessionKey },
        Exchange { kModeSessionKey, true, 2000, kModeSessionKey, kModeSessionKey }));

class Transport : public ::testing::Test {
protected:
    bool receiveRaw(CNetMessage& message, const Bytes& bytes, std::string& holder)
    {
        testing::LoopbackPair::sendRaw(pair.client(), bytes);
        return message.Receive(pair.server(), holder);
    }

    testing::LoopbackPair pair;
    testing::RecordingCommsHost host;
    std::string holder;
};

TEST_F(Transport, ABadHeaderIsDrainedAndTheConnectionStaysUsable)
{
    struct Case {
        const char* name;
        MessageHeader header;
        std::string badLine;
    };
    const Case cases[] = {
        { "size", { 104'857'601, 2, 0, 1 }, "  Size bytes ..: 104,857,601 <- Error" },
        { "flags", { 16, 0, 0x1, 1 }, "  Compress ....: 00000001 <- Error" },
        { "mode", { 16, 4, 0, 1 }, "  Encrypt .....: 00000004 <- Error" },
    };
    for (const Case& c : cases) {
        testing::RecordingCommsHost caseHost;
        CAgentMessage receiver(quickConsole(), caseHost);
        Bytes bad(16);
        c.header.write(bad.data());
        bad.resize(16 + 100, 0xAB);
        EXPECT_FALSE(receiveRaw(receiver, bad, holder)) << c.name;
        const std::string title = "Error in message on socket " + std::to_string(pair.server());
        EXPECT_TRUE(caseHost.hasError(title, c.badLine)) << c.name;
        EXPECT_TRUE(caseHost.hasError(title, "Message ignored - dropped 116 bytes")) << c.name;

        // The next valid message on the same connection is read.
        EXPECT_TRUE(receiveRaw(receiver, RawImage().word(13, DT_UINT, 7).bytes(2), holder)) << c.name;
        EXPECT_EQ(receiver.GetUInt(13), 7u) << c.name;
    }
}

TEST_F(Transport, TheDrainEndsAtTheLargestMessageWhileThePeerKeepsSending)
{
    CAgentMessage receiver(quickConsole(), host);
    // The peer's sends time out, so that it sees the receive end even when
    // nobody reads any more.
    const timeval sendTimeout { 0, 50'000 };
    ASSERT_EQ(setsockopt(pair.client(), SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout), 0);
    std::atomic<bool> received = false;
    std::thread peer([&] {
        Bytes bad(16);
        MessageHeader { 16, 0, 0x1, 1 }.write(bad.data());
        testing::LoopbackPair::sendRaw(pair.client(), bad);
        const Bytes chunk(65'536, 0xAB);
        // Until the receive has ended, and never more than three of the largest messages.
        for (std::size_t sent = 0; !received && sent < 3 * std::size_t { kMaxMessageSize };) {
            const long count = send(pair.client(), chunk.data(), chunk.size(), MSG_NOSIGNAL);
            if (count < 0 && errno != EAGAIN)
                break;
            sent += count > 0 ? static_cast<std::size_t>(count) : 0;
        }
    });
    EXPECT_FALSE(receiver.Receive(pair.server(), holder));
    received = true;
    peer.join();
    const std::string title = "Error in message on socket " + std::to_string(pair.server());
    EXPECT_TRUE(host.hasError(title, "Message ignored - dropped " + std::to_string(kMaxMessageSize) + " bytes"));
}

TEST_F(Transport, AnOpcodeOutOfRangeIsReadThenReported)
{
    CAgentMessage receiver(quickConsole(), host);
    EXPECT_FALSE(receiveRaw(receiver, RawImage().word(0, DT_UINT, 1).bytes(38), holder));
    EXPECT_TRUE(host.hasError("Error Analyzing Received Message", "Invalid opcode ......: 38"));
    EXPECT_TRUE(host.hasError("Error Analyzing Received Message", "Header size .....: 36"));
}

TEST_F(Transport, APeerThatClosesEndsTheReceiveWithoutAReport)
{
    CAgentMessage receiver(quickConsole(), host);
    pair.closeClient();
    EXPECT_FALSE(receiver.Receive(pair.server(), holder));
    EXPECT_EQ(holder, "");
    EXPECT_TRUE(host.errors().empty());
}

TEST_F(Transport, CallsThatWouldBlockFailAfterTheRetryLimit)
{
    fcntl(pair.server(), F_SETFL, fcntl(pair.server(), F_GETFL) | O_NONBLOCK);
    CAgentMessage receiver(quickConsole(), host);
    EXPECT_FALSE(receiver.Receive(pair.server(), holder));
    const std::string socketText = std::to_string(pair.server());
    EXPECT_TRUE(host.hasError("KOR Console", "Error peeking 16 bytes from socket " + socketText));
    EXPECT_EQ(receiver.GetLastErrorCode(), WSAEWOULDBLOCK);
    EXPECT_EQ(holder, "Resource temporarily unavailable.");

    // Half a header.
    EXPECT_FALSE(receiveRaw(receiver, Bytes(8, 0), holder));
    EXPECT_TRUE(host.hasError("KOR Console", "Error peeking 16 bytes on socket " + socketText));

    // A header announcing 100 bytes, then only 20 of them.
    Bytes partial = RawImage().bytes(2, 0, 0, 100);
    partial.resize(36, 0);
    EXPECT_FALSE(receiveRaw(receiver, partial, holder));
    EXPECT_TRUE(host.hasError("KOR Console", "Error reading 64 bytes from socket " + socketText));
}

// A peer that resets the connection is not logged by the console, but the
// holder names the reset, not what an earlier failure of the same message
// object left (a link's message object serves request after request).
TEST_F(Transport, AResetPeerGivesTheResetTextNotThatOfAnEarlierFailure)
{
    fcntl(pair.server(), F_SETFL, fcntl(pair.server(), F_GETFL) | O_NONBLOCK);
    CAgentMessage receiver(quickConsole(), host);
    ASSERT_FALSE(receiver.Receive(pair.server(), holder));
    ASSERT_EQ(holder, "Resource temporarily unavailable.");

    testing::LoopbackPair reset;
    const linger abort { 1, 0 };
    ASSERT_EQ(setsockopt(reset.client(), SOL_SOCKET, SO_LINGER, &abort, sizeof abort), 0);
    reset.closeClient();
    const std::size_t logged = host.errors().size();
    EXPECT_FALSE(receiver.Receive(reset.server(), holder));
    EXPECT_EQ(holder, "Connection reset by peer.");
    EXPECT_EQ(host.errors().size(), logged);
}

// On a socket with a receive time-out each call blocks for that time before
// it would block: the retry limit still bounds the whole wait, so a peer
// that stops halfway through a message fails the receive within the limit
// and one time-out, not within a time-out for every retry step.
TEST_F(Transport, ASocketTimeOutCountsTowardTheRetryLimit)
{
    CAgentMessage receiver(consoleOnBlockingSocket(pair.server(), SO_RCVTIMEO), host);
    const std::string socketText = std::to_string(pair.server());

    Bytes partial = RawImage().bytes(2, 0, 0, 100);
    partial.resize(36, 0);
    for (const Bytes& stalled : { Bytes(8, 0), partial }) {
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(receiveRaw(receiver, stalled, holder));
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    }
    EXPECT_TRUE(host.hasError("KOR Console", "Error peeking 16 bytes on socket " + socketText));
    EXPECT_TRUE(host.hasError("KOR Console", "Error reading 64 bytes from socket " + socketText));
}

// Runs `close` after some seconds unless the object goes first: the end of a
// wait that would otherwise have none.
class LateClose {
public:
    explicit LateClose(std::function<void()> close)
        : m_thread([close = std::move(close), ended = m_ended.get_future()] {
            if (ended.wait_for(std::chrono::seconds(5)) == std::future_status::timeout)
                close();
        })
    {
    }
    ~LateClose()
    {
        m_ended.set_value();
        m_thread.join();
    }
    LateClose(const LateClose&) = delete;
    LateClose& operator=(const LateClose&) = delete;

private:
    std::promise<void> m_ended;
    std::thread m_thread;
};

// A host's stream of signals (an interval timer, a profiler) keeps no stalled
// peer waited for: a call a signal interrupts goes on only for what is left
// of the socket's time-out. Should each signal start the time-out again, the
// wait ends only when the peer is closed some seconds later, and the failure
// is another one.
TEST_F(Transport, AStreamOfSignalsLeavesTheSocketTimeOutsInForce)
{
    // Both connections are made before the signals come.
    testing::LoopbackPair silent;
    const testsupport::SignalStream signals(std::chrono::milliseconds(10));
    ASSERT_TRUE(signals.isRunning());
    {
        CAgentMessage receiver(consoleOnBlockingSocket(pair.server(), SO_RCVTIMEO), host);
        Bytes partial = RawImage().bytes(2, 0, 0, 100);
        partial.resize(36, 0);
        const LateClose close([this] { pair.closeClient(); });
        EXPECT_FALSE(receiveRaw(receiver, partial, holder));
        EXPECT_TRUE(
            host.hasError("KOR Console", "Error reading 64 bytes from socket " + std::to_string(pair.server())));
    }
    {
        CAuthSvrMessage console(consoleOnBlockingSocket(silent.client(), SO_SNDTIMEO), host);
        console.Reset(1);
        console.PutString(3, std::string(32u << 20, 'x'));
        const LateClose close([&silent] { silent.closeServer(); });
        EXPECT_FALSE(console.Send(silent.client(), holder));
        EXPECT_EQ(holder, "Resource temporarily unavailable.");
    }
    EXPECT_GT(signals.delivered(), 0u);
}

TEST_F(Transport, ModeOneBodiesAreInvertedBack)
{
    CAgentMessage receiver(quickConsole(), host);
    Bytes image = RawImage().word(13, DT_UINT, 9).bytes(2, kModeInverted);
    for (std::size_t i = 16; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(~image[i]);
    ASSERT_TRUE(receiveRaw(receiver, image, holder));
    EXPECT_EQ(receiver.GetUInt(13), 9u);
    EXPECT_EQ(receiver.GetEncryption(), kModeInverted);
}

TEST_F(Transport, AModeThreeMessageWithoutAReceiveStringDoesNotParse)
{
    CAuthSvrMessage sender(TransportPolicy::server(), host);
    sender.SetSendSessionKey("only the sender knows");
    sender.SetEncryption(kModeSessionKey);
    sender.Reset(5);
    sender.PutUInt(1, 1);
    ASSERT_TRUE(sender.Send(pair.client(), holder));

    CAuthSvrMessage receiver(TransportPolicy::server(), host);
    ASSERT_TRUE(receiver.Receive(pair.server(), holder));
    EXPECT_EQ(receiver.GetEncryption(), kModeSessionKey);
    EXPECT_EQ(receiver.GetUInt(1), 0u);
}

TEST_F(Transport, TheConsoleKeepsItsOwnSessionStringsWhenTheSocketHasNone)
{
    CAuthSvrMessage server(TransportPolicy::server(), host);
    server.SetReceiveSessionKey("console to server");
    CAuthSvrMessage console(quickConsole(), host);
    console.SetSendSessionKey("console to server");
    console.SetEncryption(kModeSessionKey);
    console.Reset(1);
    console.PutString(3, "kept");
    ASSERT_TRUE(console.Send(pair.client(), holder)) << holder;

    ASSERT_TRUE(server.Receive(pair.server(), holder)) << holder;
    EXPECT_EQ(server.GetEncryption(), kModeSessionKey);
    EXPECT_EQ(server.GetString(3), "kept");
}

TEST_F(Transport, ALinksSessionStringsWinAndGoWithTheLink)
{
    CAuthSvrMessage server(TransportPolicy::server(), host);
    CAuthSvrMessage console(quickConsole(), host);
    const auto sendOn = [&](const SessionSocket& link, const std::string& serverReceiveKey) {
        console.SetEncryption(kModeSessionKey);
        console.Reset(1);
        console.PutString(3, "kept");
        EXPECT_TRUE(console.Send(link, holder)) << holder;
        server.SetReceiveSessionKey(serverReceiveKey);
        EXPECT_TRUE(server.Receive(pair.server(), holder)) << holder;
        return server.GetString(3);
    };

    SessionSocket link(UniqueFd(::dup(pair.client())));
    CNetMessage::SetSocketSessionKeys(link, "link to server", "server to link");
    console.SetSendSessionKey("message to server");
    console.SetReceiveSessionKey("server to message");
    EXPECT_EQ(sendOn(link, "link to server"), "kept");
    EXPECT_EQ(console.GetReceiveSessionKey(), "server to link");

    link.reset();
    const SessionSocket plain(UniqueFd(::dup(pair.client())));
    console.SetSendSessionKey("message to server");
    EXPECT_EQ(sendOn(plain, "message to server"), "kept");
}

TEST_F(Transport, ABodyThatDoesNotInflate)
{
    // A valid container around a stream zlib rejects.
    Bytes body = { 0, 1, 0, 0, '*', 'Z', 'i', 'p', 0, 0, 0, 0 };
    const Bytes garbage = { 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0 };
    std::uint32_t sum = 1957;
    for (std::uint8_t byte : garbage)
        sum += byte;
    storeLe32(body.data() + 8, sum);
    body.insert(body.end(), garbage.begin(), garbage.end());
    Bytes image(16);
    MessageHeader { static_cast<std::uint32_t>(16 + body.size()), 0, kFlagCompressed | kFlagCompressionRequested, 2 }
        .write(image.data());
    image.insert(image.end(), body.begin(), body.end());

    ::testing::internal::CaptureStdout();
    CAgentMessage console(quickConsole(), host);
    EXPECT_FALSE(receiveRaw(console, image, holder));
    CAuthSvrMessage server(TransportPolicy::server(), host);
    EXPECT_TRUE(receiveRaw(server, image, holder)); // parsed as received
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(host.errors().size(), 1u); // the console's report; the server makes none
    EXPECT_TRUE(host.hasError(
        "Error Unzipping (inflating) Received Message", "Socket ..........: " + std::to_string(pair.server())));
}

TEST_F(Transport, AnInflatedBodyIsHeldToTheReceiveLimit)
{
    // A small compressed message, written by the encoder, whose body inflates
    // past the limit; and the same message with a container that claims the
    // largest message size, which its stream does not fill.
    constexpr std::uint32_t kLimit = 1024;
    CAgentMessage sender(quickConsole(), host);
    sender.SetEncryption(kModeSendPlain);
    sender.Reset(2);
    sender.SetCompression(true);
    sender.PutStringArray(0, std::vector<std::string>(400, "a line of the reply"));
    ASSERT_TRUE(sender.SendOnly(pair.client()));
    const Bytes inflatesPastTheLimit = testing::LoopbackPair::receiveImage(pair.server());
    ASSERT_LT(inflatesPastTheLimit.size(), kLimit);
    Bytes claimsTheLargestSize = inflatesPastTheLimit;
    storeLe32(claimsTheLargestSize.data() + kHeaderSize, kMaxMessageSize);

    // The container's refusal goes to standard output.
    const auto receiveQuietly = [&](CNetMessage& message, const Bytes& image) {
        ::testing::internal::CaptureStdout();
        const bool received = receiveRaw(message, image, holder);
        ::testing::internal::GetCapturedStdout();
        return received;
    };
    for (const Bytes& image : { inflatesPastTheLimit, claimsTheLargestSize }) {
        CAgentMessage console(quickConsole(), host);
        console.SetReceiveLimit(kLimit);
        EXPECT_FALSE(receiveQuietly(console, image));
        EXPECT_LE(console.GetCapacity(), CNetMessage::kInlineCapacity);

        CAuthSvrMessage server(TransportPolicy::server(), host);
        server.SetReceiveLimit(kLimit);
        EXPECT_TRUE(receiveQuietly(server, image)); // parsed as received, and malformed
        EXPECT_TRUE(server.GetStringArray(0).empty());
        EXPECT_LE(server.GetImage().size(), kLimit);
        EXPECT_LE(server.GetCapacity(), CNetMessage::kInlineCapacity);
    }
    EXPECT_TRUE(host.hasError(
        "Error Unzipping (inflating) Received Message", "Socket ..........: " + std::to_string(pair.server())));
}

TEST_F(Transport, TheServerKeepsRawRequestsUnparsed)
{
    CAuthSvrMessage server(TransportPolicy::server(), host);
    const Bytes image = RawImage().record(0, DT_STRING, { 'r', 'a', 'w', 0 }).bytes(kRawRequestOpcode, 0, 1);
    ASSERT_TRUE(receiveRaw(server, image, holder));
    EXPECT_EQ(server.GetOpcode(), kRawRequestOpcode);
    EXPECT_EQ(server.GetString(0), "");
    EXPECT_EQ(Bytes(server.GetImage().begin(), server.GetImage().end()), image);
}

TEST_F(Transport, TheServerReadsUnknownModesAsPlain)
{
    CAuthSvrMessage server(TransportPolicy::server(), host);
    ASSERT_TRUE(receiveRaw(server, RawImage().word(1, DT_UINT, 4).bytes(3, 5), holder));
    EXPECT_EQ(server.GetEncryption(), 5u);
    EXPECT_EQ(loadLe32(server.GetImage().data() + kEncryptionOffset), kModeNone);
    EXPECT_EQ(server.GetUInt(1), 4u);
}

TEST_F(Transport, TheServerRefusesAnnouncedSizesOutsideTheLimit)
{
    for (std::uint32_t total : { 104'857'601u, 8u }) {
        testing::LoopbackPair fresh;
        testing::RecordingCommsHost caseHost;
        CAuthSvrMessage server(TransportPolicy::server(), caseHost);
        Bytes header(16);
        MessageHeader { total, 0, 0, 1 }.write(header.data());
        testing::LoopbackPair::sendRaw(fresh.client(), header);
        EXPECT_FALSE(server.Receive(fresh.server(), holder)) << total;
        EXPECT_EQ(server.GetLastErrorCode(), WSAEMSGSIZE);
        EXPECT_EQ(holder, "Message too long.");
        EXPECT_LE(server.GetCapacity(), CNetMessage::kInlineCapacity);
    }
}

TEST_F(Transport, TheReceiveLimitHoldsForTypedMessagesOnly)
{
    for (const auto& [opcode, accepted] : { std::pair { 19u, false }, std::pair { kRawRequestOpcode, true } }) {
        testing::LoopbackPair fresh;
        testing::RecordingCommsHost caseHost;
        CAuthSvrMessage server(TransportPolicy::server(), caseHost);
        server.SetReceiveLimit(1024);
        Bytes message(2048, 0);
        MessageHeader { 2048, 0, 0, opcode }.write(message.data());
        testing::LoopbackPair::sendRaw(fresh.client(), message);
        EXPECT_EQ(server.Receive(fresh.server(), holder), accepted) << opcode;
    }
}

TEST_F(Transport, TheImageGrowsWithTheBytesThatArriveNotWithTheAnnouncedSize)
{
    CAuthSvrMessage server(TransportPolicy::server(), host);
    Bytes start(kHeaderSize + 20'000, 0);
    MessageHeader { kMaxMessageSize, 0, 0, 19 }.write(start.data());
    testing::LoopbackPair::sendRaw(pair.client(), start);
    shutdown(pair.client(), SHUT_WR);
    EXPECT_FALSE(server.Receive(pair.server(), holder));
    EXPECT_LT(server.GetCapacity(), std::size_t { 1 } << 20);
}

TEST_F(Transport, AFailedSendEndsTheServersSendAtOnce)
{
    shutdown(pair.server(), SHUT_WR);
    CAuthSvrMessage server(TransportPolicy::server(), host);
    server.Reset(1);
    EXPECT_FALSE(server.Send(pair.server(), holder));
    EXPECT_EQ(holder, "Cannot send after socket shutdown.");
    EXPECT_TRUE(
        host.hasError("Authorization Server", "Error sending 40 bytes to socket " + std::to_string(pair.server())));
}

TEST_F(Transport, TheConsoleRetriesAFailedSendThenGivesUp)
{
    shutdown(pair.client(), SHUT_WR);
    CAgentMessage console(quickConsole(), host);
    console.Reset(1);
    EXPECT_FALSE(console.Send(pair.client(), holder));
    EXPECT_EQ(holder, "Cannot send after socket shutdown.");
    EXPECT_TRUE(host.errors().empty());
}

// A peer that reads nothing: once the buffers are full each send waits the
// socket's send time-out before it would block, and the retry limit bounds
// the whole send, not every one of its attempts. Each of those sends takes
// 200 ms of the 500 ms limit, so the send ends at the third in a row, however
// slowly the machine fills the buffers before.
TEST_F(Transport, AConsoleSendToAPeerThatReadsNothingEndsWithinTheRetryLimit)
{
    CAuthSvrMessage console(consoleOnBlockingSocket(pair.client(), SO_SNDTIMEO), host);
    console.Reset(1);
    console.PutString(3, std::string(32u << 20, 'x'));
    host.tracing = true;
    EXPECT_FALSE(console.Send(pair.client(), holder));
    EXPECT_EQ(holder, "Resource temporarily unavailable.");
    int stalledSends = 0;
    for (const testing::LogEntry& entry : host.entries())
        stalledSends = entry.title.starts_with("Sent -1 / ") ? stalledSends + 1 : 0;
    EXPECT_GE(stalledSends, 1);
    EXPECT_LE(stalledSends, 3);
}

TEST_F(Transport, TheConsoleNoticesAPeerThatHasGone)
{
    pair.closeServer();
    CAgentMessage console(quickConsole(), host);
    console.Reset(1);
    EXPECT_FALSE(console.Send(pair.client(), holder));
    EXPECT_EQ(holder, "Disconnection");
}

TEST_F(Transport, TracesAndTrafficNotices)
{
    host.tracing = true;
    CAgentMessage console(quickConsole(), host);
    console.Reset(2);
    ASSERT_TRUE(console.Send(pair.client(), holder));
    CAgentMessage receiver(quickConsole(), host);
    ASSERT_TRUE(receiver.Receive(pair.server(), holder));

    const std::string client = std::to_string(pair.client());
    const std::string server = std::to_string(pair.server());
    std::vector<std::string> titles;
    for (const testing::LogEntry& entry : host.entries())
        titles.push_back(entry.title);
    EXPECT_EQ(titles,
        (std::vector<std::string> { "Sent 40 / 40 bytes on socket " + client, "Peeking message on socket " + server,
            "Received 40 byte message on socket " + server }));
    EXPECT_EQ(host.sentNotices(), 1);
    EXPECT_EQ(host.receivingNotices(), 2);
}

} // namespace transport_test
} // namespace tw::net
