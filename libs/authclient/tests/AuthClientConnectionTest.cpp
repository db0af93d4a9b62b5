// Connecting, configuration flags, lost links, reply limits and the packing
// of ODBC requests, against the real server and scripted fake servers.

#include "libs/authclient/src/ClientLink.h"
#include "libs/authclient/src/RawMessage.h"
#include "libs/authclient/src/SocketErrorText.h"
#include "libs/authclient/tests/ClientServerFixture.h"
#include "libs/authclient/tests/FakeServer.h"

#include "common/net/WireFormat.h"

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace tw::authclient::testing {
namespace auth_client_connection_test {

using authserver::testing::freeLoopbackPort;
using authserver::testing::ServerProcess;

// Begins with the quote that closes the address, so it can be compared with the end of the error
// whatever address stands before it.
constexpr std::string_view kAdvice
    = "' is the correct address, that KORAuthSvr is started and the KORAuthSvr TCP/IP server is running.";

// Makes a 552-byte reply head whose announced total is free to differ from the bytes really sent,
// which is how the tests below fake oversized, undersized and cut replies. The zero fill ends the
// text and leaves the compressed flag 0; the text must fit its field.
std::vector<std::uint8_t> replyHead(std::uint32_t total, std::uint32_t status, std::string_view text)
{
    std::vector<std::uint8_t> reply(rawrequest::kFrameSize, 0);
    net::storeLe32(reply.data(), total);
    net::storeLe32(reply.data() + rawrequest::kOpcodeOffset, rawrequest::kOpcode);
    net::storeLe32(reply.data() + rawrequest::kStatusOffset, status);
    std::memcpy(reply.data() + rawrequest::kTextOffset, text.data(), text.size());
    return reply;
}

// The smallest options-cache message, with an all-zero record; the scripted servers only need to
// read it whole.
std::vector<std::uint8_t> optionsCacheRequest()
{
    const std::vector<std::uint8_t> record(rawrequest::kCacheMinRecordSize, 0);
    return BuildRawMessage(rawrequest::kOptionsCache, record, false);
}

TEST(AuthClientConnectionTest, ConnectingWhereNothingListensFails)
{
    const std::uint16_t port = freeLoopbackPort();
    EXPECT_EQ(KORAuthSvrConnect("127.0.0.1", port), 0);
    EXPECT_EQ(KORAuthSvrIsConnected(), 0);
    const std::string error = KORAuthSvrGetLastError();
    const std::string start = "Error connecting to '127.0.0.1' port " + std::to_string(port) + " - Connection refused.";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(error.rfind(start, 0), 0u) << error;
    EXPECT_EQ(error.substr(error.size() - kAdvice.size()), kAdvice);
    // The closing quote is left out of the pattern, so whatever follows the address in the advice
    // does not matter here.
    EXPECT_NE(error.find("\n\nCheck that '127.0.0.1"), std::string::npos);
}

// Names under .invalid are reserved and never resolve. The resolver's own words after the dash
// vary by system, so only the part before them is compared.
TEST(AuthClientConnectionTest, AHostThatDoesNotResolveFails)
{
    EXPECT_EQ(KORAuthSvrConnect("no-such-host.invalid", 7250), 0);
    const std::string error = KORAuthSvrGetLastError();
    EXPECT_EQ(error.rfind("Error getting host info for no-such-host.invalid - ", 0), 0u) << error;
}

TEST(AuthClientConnectionTest, StoredAddress)
{
    // An empty host clears the stored address.
    KORAuthSvrAddrPort("", 0);
    EXPECT_EQ(KORAuthSvrIsAddrPortSet(), 0);
    // Port 72786 is out of range but still counts as set; storing an address does not check it,
    // connecting does.
    KORAuthSvrAddrPort("127.0.0.1", 7250 + 65536);
    EXPECT_EQ(KORAuthSvrIsAddrPortSet(), 1);
    EXPECT_EQ(KORAuthSvrTracing(5), 5);
}

// A real server listens here so that a port cut down to 16 bits would be noticed, as it would
// reach that server. The KORAuthSvr functions take no link argument and share one stored address
// and connection, so each round disconnects first.
TEST(AuthClientConnectionTest, AStoredPortOutsideTheRangeConnectsNowhere)
{
    ServerProcess server;
    ASSERT_TRUE(server.Start()) << server.Output();
    const int listening = server.Port();
    // Adding or taking away 65536 leaves the low 16 bits alone: for a server on 50000, both 115536
    // and -15536 would become 50000 again.
    for (const int port : { listening + 65536, listening - 65536, 0, -1 }) {
        KORAuthSvrDisconnect();
        KORAuthSvrAddrPort("127.0.0.1", port);
        EXPECT_EQ(KORAuthSvrIsAddrPortSet(), 1);
        EXPECT_EQ(KORAuthSvrAutoConnect(), 0) << port;
        EXPECT_EQ(KORAuthSvrIsConnected(), 0) << port;
        EXPECT_EQ(std::string(KORAuthSvrGetLastError()),
            "Error connecting to '127.0.0.1' - the port is not a number from 1 to 65535")
            << port;
    }
    // Clears the shared address, so that later calls cannot connect to it on their own.
    KORAuthSvrAddrPort("", 0);
}

TEST(AuthClientConnectionTest, ConfigFlagsConnectFirst)
{
    // The two expected values differ only in bit 1: 6 is 4 + 2, and 7 is 4 + 2 + 1.
    const std::pair<std::vector<std::string>, std::uint32_t> servers[]
        = { { { "proxy 0" }, 6u }, { { "proxy 1" }, 7u } };
    for (const auto& [config, flags] : servers) {
        ServerProcess server(config);
        ASSERT_TRUE(server.Start()) << server.Output();
        KORAuthSvrDisconnect();
        KORAuthSvrAddrPort("127.0.0.1", server.Port());
        // No connect call comes before this one, so the check after it shows that asking for flags
        // opened the connection. A mask of 0 returns all flags.
        EXPECT_EQ(KORAuthSvrGetConfigFlags(0), flags);
        EXPECT_EQ(KORAuthSvrIsConnected(), 1);
        // A mask other than 0 returns just those bits; 4 is the one OptionsCacheClient::Fetch asks
        // for.
        EXPECT_EQ(KORAuthSvrGetConfigFlags(4), 4u);
        KORAuthSvrDisconnect();
        EXPECT_EQ(KORAuthSvrIsConnected(), 0);
    }
}

// The flags are those of the server now named: one that cannot be reached
// gives none, not those of the server the library reached before.
TEST(AuthClientConnectionTest, AServerThatCannotBeReachedGivesNoFlagsOfTheOneBefore)
{
    ServerProcess server({ "proxy 1" });
    ASSERT_TRUE(server.Start()) << server.Output();
    KORAuthSvrDisconnect();
    KORAuthSvrAddrPort("127.0.0.1", server.Port());
    // An assertion, because the zeros expected below prove nothing unless flags were really
    // received from the first server.
    ASSERT_EQ(KORAuthSvrGetConfigFlags(0), 7u);

    // The first server keeps running and the library is not told to disconnect, so the new address
    // alone must make the old flags go.
    KORAuthSvrAddrPort("127.0.0.1", freeLoopbackPort());
    EXPECT_EQ(KORAuthSvrGetConfigFlags(0), 0u);
    EXPECT_EQ(KORAuthSvrGetConfigFlags(4), 0u);
    EXPECT_EQ(KORAuthSvrIsConnected(), 0);
    // An explicit connect that fails must not bring the old flags back either.
    EXPECT_EQ(KORAuthSvrConnect("127.0.0.1", freeLoopbackPort()), 0);
    EXPECT_EQ(KORAuthSvrGetConfigFlags(4), 0u);
    KORAuthSvrAddrPort("", 0);
}

TEST(AuthClientConnectionTest, ServerWithoutFlagsGivesZero)
{
    // The script takes one byte and ends without an answer. The connect still succeeds, so missing
    // flags are not a connection failure.
    FakeServer server([](int socket) { FakeServer::ReadBytes(socket, 1); });
    ASSERT_EQ(KORAuthSvrConnect("127.0.0.1", server.Port()), 1);
    EXPECT_EQ(KORAuthSvrGetConfigFlags(0), 0u);
    KORAuthSvrDisconnect();
}

// When a server answers the flags request a byte every half second, each
// byte well within the socket time-out, the connect's wait for the flags
// ends once that time-out has passed, not once the last byte has come.
TEST(AuthClientConnectionTest, AFlagsReplyThatDripsEndsItsWaitWithinTheSocketTimeOut)
{
    // At half a second a byte, far more than one time-out's worth.
    constexpr std::size_t kBodyBytes = 200;
    // Set before the last byte goes, so that it is set when that byte came.
    std::atomic<bool> lastByteSent { false };
    FakeServer server(
        [&lastByteSent](int socket) {
            // The script itself reads the flags request that the connect sends, then answers it
            // slowly.
            FakeServer::ReadBytes(socket, net::kHeaderSize);
            std::vector<std::uint8_t> reply(net::kHeaderSize + kBodyBytes, 0);
            // The head announces the full length, so the client has reason to expect every one of
            // the 200 body bytes.
            net::storeLe32(reply.data(), static_cast<std::uint32_t>(reply.size()));
            net::storeLe32(reply.data() + net::kOpcodeOffset, 26);
            for (std::size_t at = 0; at < reply.size(); ++at) {
                // Becomes true only for the final byte. The variable is atomic because the script
                // and the test body use it at the same time.
                lastByteSent = at + 1 == reply.size();
                // The send fails once the client has closed, which ends the script early;
                // MSG_NOSIGNAL keeps that failure from raising SIGPIPE and ending the test
                // process.
                if (::send(socket, &reply[at], 1, MSG_NOSIGNAL) != 1)
                    return;
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
        },
        false);
    // One second lets only a few bytes through, while the whole reply would take more than 100
    // seconds.
    ClientLink link(std::chrono::seconds(1));
    ASSERT_TRUE(link.Connect("127.0.0.1", server.Port()));
    EXPECT_FALSE(lastByteSent) << "the connect waited for the whole dripped reply";
    // A flags reply that was not complete counts as none, though the connect itself succeeded.
    EXPECT_EQ(link.ConfigFlags(0), 0u);
    link.Disconnect();
}

TEST(AuthClientConnectionTest, ALostConnectionIsReportedAndClosed)
{
    ServerProcess server;
    ASSERT_TRUE(server.Start()) << server.Output();
    ASSERT_EQ(KORAuthSvrConnect("127.0.0.1", server.Port()), 1);
    // The server goes away while the library still holds the connection, so the loss comes to
    // light in the next request.
    server.Stop();
    LibraryText listing, message;
    EXPECT_EQ(KORAuthSvrOptionsCacheListFiles(listing.out(), message.out()), 0);
    // The call hands the failure text to the caller, and it names the peer by address and port.
    EXPECT_EQ(message.str(), "Connection lost with 127.0.0.1:" + std::to_string(server.Port()));
    EXPECT_EQ(KORAuthSvrIsConnected(), 0);
}

TEST(AuthClientConnectionTest, AnIpv6ServerIsNamedInBracketsWhenItsConnectionIsLost)
{
    // Given with or without its brackets.
    for (const char* host : { "::1", "[::1]" }) {
        SCOPED_TRACE(host);
        // The server reads the request whole and hangs up without a reply.
        FakeServer server([](int socket) { FakeServer::ReadMessage(socket); }, true, true);
        // Port 0 means the fake server could not listen on ::1, so the test is skipped rather than
        // failed.
        if (server.Port() == 0)
            GTEST_SKIP() << "this machine has no ::1";
        ASSERT_EQ(KORAuthSvrConnect(host, server.Port()), 1) << KORAuthSvrGetLastError();
        LibraryText listing, message;
        EXPECT_EQ(KORAuthSvrOptionsCacheListFiles(listing.out(), message.out()), 0);
        // Both spellings give the same name; without brackets the port could not be told from the
        // last group of the address.
        EXPECT_EQ(message.str(), "Connection lost with [::1]:" + std::to_string(server.Port()));
        KORAuthSvrDisconnect();
    }
}

TEST(AuthClientConnectionTest, OdbcRequestNeedsAConnection)
{
    KORAuthSvrDisconnect();
    KORAuthSvrODBCRequest request {};
    // The reply pointer starts at a recognizable address that is not null, so the checks below can
    // tell that a failed call left it alone.
    char* reply = reinterpret_cast<char*>(&request);
    char text[512] = "untouched";
    EXPECT_EQ(KORAuthSvrSendODBCRequest(&request, &reply, text), 0);
    EXPECT_EQ(reply, reinterpret_cast<char*>(&request));
    EXPECT_STREQ(text, "untouched");
    // Unlike the options-cache requests, an ODBC request does not connect by itself.
    EXPECT_STREQ(KORAuthSvrGetLastError(), "Not connected");
}

TEST(AuthClientConnectionTest, OdbcRequestsArePackedBehindTheHead)
{
    // Declared outside the block so that it outlives the server whose script fills it; it is
    // examined only after that server is gone.
    std::vector<std::vector<std::uint8_t>> received;
    {
        FakeServer server([&received](int socket) {
            // Both requests travel over one connection, and each is answered before the next is
            // read.
            for (int i = 0; i < 2; ++i) {
                received.push_back(FakeServer::ReadMessage(socket));
                // A total of 552 means a reply with text but an empty record.
                FakeServer::SendBytes(socket, replyHead(552, 1, "done"));
            }
        });
        ASSERT_EQ(KORAuthSvrConnect("127.0.0.1", server.Port()), 1);

        KORAuthSvrODBCRequest empty {};
        empty.operation = 7;
        LibraryText reply;
        char text[512] = {};
        EXPECT_EQ(KORAuthSvrSendODBCRequest(&empty, reply.out(), text), 0);
        EXPECT_STREQ(text, "done");
        ASSERT_FALSE(reply.isNull());
        // Even for an empty record the caller gets a block, whose first 552 bytes are zero.
        EXPECT_EQ(reply.bytes(rawrequest::kFrameSize), std::string(rawrequest::kFrameSize, '\0'));

        KORAuthSvrODBCRequest items {};
        items.operation = 12;
        // One text with characters, one empty text and one data item without a NUL; the other
        // items stay null, so the packed area shows how each sort is treated.
        items.texts[0] = "MyDSN";
        items.texts[1] = "";
        const char bytes[3] = { 'x', 'y', 'z' };
        items.data[0] = bytes;
        items.lengths[0] = 3;
        LibraryText reply2;
        EXPECT_EQ(KORAuthSvrSendODBCRequest(&items, reply2.out(), text), 0);
        KORAuthSvrDisconnect();
    }
    ASSERT_EQ(received.size(), 2u);
    // The frame takes 552 bytes, so a request without items has a record of 597.
    EXPECT_EQ(received[0].size(), 1149u);
    EXPECT_EQ(net::loadLe32(received[0].data()), 1149u);
    EXPECT_EQ(net::loadLe32(received[0].data() + rawrequest::kKindOffset), 2u);
    // The length field stays 0 for kind 2; the receiver has only the total length to go by.
    EXPECT_EQ(net::loadLe32(received[0].data() + rawrequest::kRecordLengthOffset), 0u);
    EXPECT_EQ(net::loadLe32(received[0].data() + rawrequest::kRecordOffset + rawrequest::kOdbcOpOffset), 7u);

    const std::vector<std::uint8_t>& message = received[1];
    // The items add 11 bytes to the 1149: "MyDSN" with its NUL takes 6, the empty text 1, and
    // "xyz" with its NUL 4.
    ASSERT_EQ(message.size(), 1160u);
    const std::uint8_t* record = message.data() + rawrequest::kRecordOffset;
    // Offsets count from the start of the item area, whose first byte is a lone zero: "MyDSN" lies
    // at 1 to 6, the empty text at 7 and the data at 8.
    EXPECT_EQ(net::loadLe32(record + rawrequest::kOdbcTextOffsetsOffset), 1u);
    EXPECT_EQ(net::loadLe32(record + rawrequest::kOdbcTextOffsetsOffset + 4), 7u);
    EXPECT_EQ(net::loadLe32(record + rawrequest::kOdbcDataOffsetsOffset), 8u);
    // The stored length is that of the data alone, 3, without the NUL packed after it.
    EXPECT_EQ(net::loadLe32(record + rawrequest::kOdbcLengthsOffset), 3u);
    // The length 12 is given explicitly because the expected bytes contain NULs, which would end a
    // plain string literal at once.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record + rawrequest::kOdbcItemAreaOffset), 12),
        std::string("\0MyDSN\0\0xyz\0", 12));
}

// Replies that never come, that announce too much, or that stop half way.
TEST(AuthClientConnectionTest, BadOrMissingRepliesEndTheExchange)
{
    struct Case {
        const char* name;
        FakeServer::Script script;
        // Only the start is compared, since the server's port follows in most of these texts and
        // changes from run to run.
        std::string errorStart;
    };
    const Case cases[] = {
        { "silent",
            [](int socket) {
                FakeServer::ReadMessage(socket);
                // Waiting for one more byte keeps the connection open, so the client runs into its
                // time limit instead of seeing a close.
                FakeServer::ReadBytes(socket, 1);
            },
            "Connection timed out." },
        { "oversized",
            [](int socket) {
                FakeServer::ReadMessage(socket);
                // 300 MiB is 314572800, above the limit of 268435456, so the reply is refused from
                // its head and no further bytes are awaited.
                FakeServer::SendBytes(socket, replyHead(300u << 20, 1, "big"));
                FakeServer::ReadBytes(socket, 1);
            },
            "Invalid reply length 314572800 from 127.0.0.1:" },
        { "undersized",
            [](int socket) {
                FakeServer::ReadMessage(socket);
                // 100 is less than the 552-byte frame that carries it, so no valid reply can
                // announce it.
                FakeServer::SendBytes(socket, replyHead(100, 1, "small"));
                FakeServer::ReadBytes(socket, 1);
            },
            "Invalid reply length 100 from 127.0.0.1:" },
        { "cut short",
            [](int socket) {
                FakeServer::ReadMessage(socket);
                // 552 of the announced 2000 bytes are sent and then the script ends, so the client
                // loses the connection with 1448 bytes still due.
                FakeServer::SendBytes(socket, replyHead(2000, 1, "cut"));
            },
            "Connection lost with 127.0.0.1:" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeServer server(c.script);
        // A limit of one second keeps the silent case short.
        ClientLink link(std::chrono::seconds(1));
        ASSERT_TRUE(link.Connect("127.0.0.1", server.Port()));
        EXPECT_FALSE(link.Exchange(optionsCacheRequest()));
        EXPECT_EQ(link.LastError().rfind(c.errorStart, 0), 0u) << link.LastError();
        // Every one of these failures must also close the link, because the rest of a broken reply
        // could otherwise be read as the next answer.
        EXPECT_FALSE(link.IsConnected());
    }
}

// A server that answers one request twice: the copy waits in the socket when
// the next request goes out, and would be read as that request's reply.
TEST(AuthClientConnectionTest, AReplyNobodyAskedForIsNotTakenAsTheNextAnswer)
{
    FakeServer server([](int socket) {
        FakeServer::ReadMessage(socket);
        std::vector<std::uint8_t> twice = replyHead(552, 1, "first");
        const std::vector<std::uint8_t> copy = twice;
        // Both copies go out in one send of 1104 bytes; the first exchange reads exactly 552 and
        // leaves the rest in the socket.
        twice.insert(twice.end(), copy.begin(), copy.end());
        FakeServer::SendBytes(socket, twice);
        // An empty message means the client closed without sending again, which is the expected
        // course; a second request would get its own answer.
        if (!FakeServer::ReadMessage(socket).empty())
            FakeServer::SendBytes(socket, replyHead(552, 1, "second"));
        FakeServer::ReadBytes(socket, 1);
    });
    ClientLink link(std::chrono::seconds(5));
    ASSERT_TRUE(link.Connect("127.0.0.1", server.Port()));
    const auto first = link.Exchange(optionsCacheRequest());
    ASSERT_TRUE(first);
    EXPECT_EQ(ReadRawReply(*first, Inflate::Optional).text, "first");

    const auto second = link.Exchange(optionsCacheRequest());
    // The streamed part is evaluated only when the check fails, and then there is a reply to read.
    EXPECT_FALSE(second) << ReadRawReply(*second, Inflate::Optional).text;
    // This text comes from the link check made before anything is sent, so the second request
    // never goes out.
    EXPECT_EQ(link.LastError(),
        "Unexpected data from 127.0.0.1:" + std::to_string(server.Port())
            + " before a request; the connection was closed");
    EXPECT_FALSE(link.IsConnected());
}

TEST(AuthClientConnectionTest, SocketErrorTexts)
{
    // These two codes are in the socket table, which is tried first.
    EXPECT_EQ(SocketErrorText(10060), "Connection timed out.");
    EXPECT_EQ(SocketErrorText(10061), "Connection refused.");
    // A code of 10000 or more without a table entry gets the numbered text.
    EXPECT_EQ(SocketErrorText(12345), "Unknown Windows socket error 12345!");
    // Codes below 10000 fall back to the system message, whose trailing space is kept.
    EXPECT_EQ(SocketErrorText(2), "The system cannot find the file specified. ");
}

} // namespace auth_client_connection_test
} // namespace tw::authclient::testing
