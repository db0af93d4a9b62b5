// Opcode-1000 requests that do not fit their bytes, that announce too much or
// that inflate without end: the server refuses them and keeps serving others.

#include <gtest/gtest.h>

#include <zlib.h>

#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/time.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <random>
#include <thread>

#include "authserver/tests/AuthTestClient.h"
#include "authserver/tests/ServerFixture.h"
#include "authserver/tests/ServerProcess.h"
#include "base/Sanitizers.h"
#include "common/net/CompressedBuffer.h"
#include "common/net/RawRequestLayout.h"
#include "common/net/WireFormat.h"
#include "platform/posix/ProcessFd.h"
#include "testing/EnvironmentOverride.h"
#include "testing/FailingReaddir.h"

namespace tw::authserver::testing {
namespace raw_request_test {

using namespace rawrequest;
using Bytes = std::vector<std::uint8_t>;

constexpr std::string_view kMalformedText = "The request could not be decoded.";

Bytes cacheRecord(CacheOp op, std::string_view path)
{
    Bytes record(kCacheMinRecordSize, 0);
    net::storeLe32(record.data(), static_cast<std::uint32_t>(op));
    std::memcpy(record.data() + kCachePathOffset, path.data(), path.size());
    return record;
}

Bytes rawMessage(std::uint32_t kind, const Bytes& record, bool compressed = false)
{
    Bytes message(kFrameSize + record.size(), 0);
    net::storeLe32(message.data(), static_cast<std::uint32_t>(message.size()));
    net::storeLe32(message.data() + kCompressedOffset, compressed ? 1 : 0);
    net::storeLe32(message.data() + kOpcodeOffset, kOpcode);
    net::storeLe32(message.data() + kRecordLengthOffset, static_cast<std::uint32_t>(record.size()));
    net::storeLe32(message.data() + kKindOffset, kind);
    std::copy(record.begin(), record.end(), message.begin() + kRecordOffset);
    return message;
}

// A compressed buffer of `size` zero bytes, deflated piece by piece.
Bytes zeroBomb(std::size_t size)
{
    Bytes stream(size / 500 + 4096);
    z_stream z {};
    deflateInit(&z, Z_BEST_COMPRESSION);
    const Bytes zeros(1 << 20, 0);
    z.next_out = stream.data();
    z.avail_out = static_cast<uInt>(stream.size());
    for (std::size_t fed = 0; fed < size; fed += zeros.size()) {
        z.next_in = const_cast<Bytef*>(zeros.data());
        z.avail_in = static_cast<uInt>(std::min(zeros.size(), size - fed));
        deflate(&z, fed + zeros.size() >= size ? Z_FINISH : Z_NO_FLUSH);
    }
    stream.resize(z.total_out);
    deflateEnd(&z);

    Bytes buffer(net::kCompressedHeaderSize + stream.size(), 0);
    net::storeLe32(buffer.data(), static_cast<std::uint32_t>(size));
    std::memcpy(buffer.data() + 4, "*Zip", 4);
    std::uint32_t sum = 1957;
    for (std::uint8_t byte : stream)
        sum += byte;
    net::storeLe32(buffer.data() + 8, sum);
    std::copy(stream.begin(), stream.end(), buffer.begin() + net::kCompressedHeaderSize);
    return buffer;
}

// Resident memory of a process in KiB (VmRSS in /proc/<pid>/status); 0 when unknown.
std::size_t residentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stoul(line.substr(6));
    return 0;
}

// Waits up to 10 seconds until `done` holds; returns its last answer.
template <typename Condition> bool waitFor(Condition done)
{
    // Each check runs once: a check may itself change what the server holds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

int queued(int socket, unsigned long request)
{
    int count = 0;
    return ::ioctl(socket, request, &count) == 0 ? count : -1;
}

bool sendAll(int socket, const Bytes& bytes)
{
    return ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// Sends the bytes and reads one reply (empty when the server closed).
Bytes transact(AuthTestClient& client, const Bytes& message)
{
    if (!client.SendBytes(message))
        return {};
    Bytes reply = client.ReceiveBytes(kFrameSize);
    if (reply.size() < kFrameSize)
        return {};
    const Bytes rest = client.ReceiveBytes(net::loadLe32(reply.data()) - kFrameSize);
    reply.insert(reply.end(), rest.begin(), rest.end());
    return reply;
}

class RawRequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_server.Folder().path() / "Tarnwell OptionsCache");
        ASSERT_TRUE(m_server.Start()) << m_server.Output();
    }

    static std::uint32_t status(const Bytes& reply) { return net::loadLe32(reply.data() + kStatusOffset); }
    static std::string text(const Bytes& reply) { return reinterpret_cast<const char*>(reply.data() + kTextOffset); }

    // A well-formed request from a new connection is still served.
    void expectServing()
    {
        AuthTestClient other(m_server.Port());
        const Bytes reply = transact(other, rawMessage(kOptionsCache, cacheRecord(CacheOp::CreateFolder, "ok")));
        ASSERT_EQ(reply.size(), kFrameSize);
        EXPECT_EQ(status(reply), 1u);
    }

    ServerProcess m_server;
};

TEST_F(RawRequestTest, DecompressionBombIsRefusedAndTheConnectionClosed)
{
    const Bytes bomb = zeroBomb(96u << 20);
    ASSERT_LT(bomb.size(), 200'000u);
    AuthTestClient client(m_server.Port());
    const Bytes reply = transact(client, rawMessage(kOptionsCache, bomb, true));
    ASSERT_EQ(reply.size(), kFrameSize);
    EXPECT_EQ(status(reply), 0u);
    EXPECT_EQ(text(reply), kMalformedText);
    EXPECT_TRUE(client.PeerClosed());
    expectServing();
}

TEST_F(RawRequestTest, OversizedAnnouncedLengthClosesTheConnection)
{
    AuthTestClient client(m_server.Port());
    Bytes message = rawMessage(kOptionsCache, cacheRecord(CacheOp::ListFiles, ""));
    net::storeLe32(message.data(), 200u << 20);
    ASSERT_TRUE(client.SendBytes(message));
    EXPECT_TRUE(client.PeerClosed());
    expectServing();
}

TEST_F(RawRequestTest, RecordsThatDoNotFitTheirBytesGetStatusZero)
{
    Bytes longRecordLength = rawMessage(kOptionsCache, cacheRecord(CacheOp::StatFile, "a"));
    net::storeLe32(longRecordLength.data() + kRecordLengthOffset, kCacheMinRecordSize + 1);
    Bytes pathWithoutNul = cacheRecord(CacheOp::StatFile, std::string(kCachePathSize, 'p'));
    Bytes writeWithoutNul = cacheRecord(CacheOp::Write, "w.txt");
    std::fill(writeWithoutNul.begin() + kCacheDataOffset, writeWithoutNul.end(), 'x');
    Bytes shortHead(100, 0);
    net::storeLe32(shortHead.data(), 100);
    net::storeLe32(shortHead.data() + kOpcodeOffset, kOpcode);
    net::storeLe32(shortHead.data() + kKindOffset, kOptionsCache);

    Bytes odbcRecord(kOdbcEmptyRecordSize + 4, 0);
    net::storeLe32(odbcRecord.data() + kOdbcOpOffset, 7);
    net::storeLe32(odbcRecord.data() + kOdbcDataOffsetsOffset, 1);
    net::storeLe32(odbcRecord.data() + kOdbcLengthsOffset, 400);
    Bytes odbcOutside = rawMessage(kOdbcProxy, odbcRecord);
    net::storeLe32(odbcOutside.data() + kRecordLengthOffset, 0);

    const std::pair<const char*, Bytes> cases[] = {
        { "ODBC item past the record", odbcOutside },
        { "record length past the message", longRecordLength },
        { "record shorter than its fixed part", rawMessage(kOptionsCache, Bytes(100, 0)) },
        { "path without NUL", rawMessage(kOptionsCache, pathWithoutNul) },
        { "write text without NUL", rawMessage(kOptionsCache, writeWithoutNul) },
        { "message shorter than the head", shortHead },
    };
    AuthTestClient client(m_server.Port());
    for (const auto& [name, message] : cases) {
        SCOPED_TRACE(name);
        const Bytes reply = transact(client, message);
        ASSERT_EQ(reply.size(), kFrameSize);
        EXPECT_EQ(status(reply), 0u);
        EXPECT_EQ(text(reply), kMalformedText);
    }
    EXPECT_FALSE(std::filesystem::exists(m_server.Folder().path() / "Tarnwell OptionsCache" / "w.txt"));
    expectServing();
}

TEST_F(RawRequestTest, UnsupportedKindsAndOperations)
{
    AuthTestClient client(m_server.Port());
    const Bytes requests[] = { rawMessage(3, cacheRecord(CacheOp::ListFiles, "")),
        rawMessage(kOptionsCache, cacheRecord(static_cast<CacheOp>(7), "")) };
    for (const Bytes& request : requests) {
        const Bytes reply = transact(client, request);
        ASSERT_EQ(reply.size(), kUnsupportedReplySize);
        EXPECT_EQ(net::loadLe32(reply.data()), kUnsupportedReplySize);
        EXPECT_EQ(status(reply), 0u);
        EXPECT_EQ(text(reply), "Unsupported operation.");
    }
}

TEST_F(RawRequestTest, ShortRepliesKeepTheCompressionFieldsOfTheRequest)
{
    Bytes record = cacheRecord(CacheOp::CreateFolder, "made");
    std::size_t length = record.size();
    ASSERT_TRUE(net::CompressBuffer(record.data(), length));
    record.resize(length);
    AuthTestClient client(m_server.Port());
    const Bytes reply = transact(client, rawMessage(kOptionsCache, record, true));
    ASSERT_EQ(reply.size(), kFrameSize);
    EXPECT_EQ(status(reply), 1u);
    EXPECT_EQ(net::loadLe32(reply.data() + kCompressedOffset), 1u);
    EXPECT_EQ(net::loadLe32(reply.data() + kRecordLengthOffset), length);
    EXPECT_TRUE(std::filesystem::is_directory(m_server.Folder().path() / "Tarnwell OptionsCache" / "made"));
}

TEST_F(RawRequestTest, ReadingAnEmptyFileGivesACompressed280ByteRecord)
{
    m_server.Folder().write("Tarnwell OptionsCache/empty.txt", "");
    AuthTestClient client(m_server.Port());
    const Bytes reply = transact(client, rawMessage(kOptionsCache, cacheRecord(CacheOp::Read, "empty.txt")));
    ASSERT_GE(reply.size(), kFrameSize);
    EXPECT_EQ(status(reply), 1u);
    ASSERT_EQ(net::loadLe32(reply.data() + kCompressedOffset), 1u);
    const std::uint32_t length = net::loadLe32(reply.data() + kRecordLengthOffset);
    EXPECT_EQ(reply.size(), kFrameSize + length);
    const auto record = net::DecompressBuffer(reply.data() + kRecordOffset, length, 1 << 20);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->size(), kCacheMinRecordSize);
    EXPECT_EQ(net::loadLe32(record->data() + kCacheCountOffset), 0u);
}

TEST_F(RawRequestTest, ReadingAFolderFails)
{
    std::filesystem::create_directories(m_server.Folder().path() / "Tarnwell OptionsCache" / "sub");
    AuthTestClient client(m_server.Port());
    const Bytes reply = transact(client, rawMessage(kOptionsCache, cacheRecord(CacheOp::Read, "sub")));
    ASSERT_GE(reply.size(), kFrameSize);
    EXPECT_EQ(status(reply), 0u);
    EXPECT_FALSE(text(reply).empty());
}

TEST_F(RawRequestTest, AnnouncedSizesCommitNoMemoryBeforeTheirBytesArrive)
{
    constexpr std::uint32_t kAnnounced = 100u << 20;
    expectServing();
    const std::size_t before = residentKiB(m_server.Pid());
    ASSERT_GT(before, 0u);

    // Five raw requests announce 100 MiB and send 256 KiB of it...
    Bytes raw = rawMessage(kOptionsCache, Bytes(256u << 10, 'r'));
    net::storeLe32(raw.data(), kAnnounced);
    std::vector<UniqueFd> rawPeers;
    for (int i = 0; i < 5; ++i) {
        rawPeers.push_back(testsupport::connectLoopback(m_server.Port()));
        ASSERT_TRUE(sendAll(rawPeers.back().get(), raw));
    }
    // ...and five peers that have not authenticated announce 100 MiB typed messages.
    Bytes header(net::kHeaderSize, 0);
    net::storeLe32(header.data() + net::kTotalSizeOffset, kAnnounced);
    net::storeLe32(header.data() + net::kOpcodeOffset, 19);
    std::vector<std::unique_ptr<AuthTestClient>> strangers;
    for (int i = 0; i < 5; ++i) {
        strangers.push_back(std::make_unique<AuthTestClient>(m_server.Port()));
        strangers.back()->SetReceiveTimeout(std::chrono::seconds(10));
        ASSERT_TRUE(strangers.back()->SendBytes(header));
    }
    for (const auto& stranger : strangers)
        EXPECT_TRUE(stranger->PeerClosed());
    for (const UniqueFd& peer : rawPeers)
        EXPECT_TRUE(waitFor([&] { return queued(peer.get(), SIOCOUTQ) == 0; }));

    // Under ThreadSanitizer each connection's thread and buffers also have
    // the tool's state and shadow, several times their own size.
    const std::size_t after = residentKiB(m_server.Pid());
    if constexpr (!tw::kThreadSanitizer) {
        EXPECT_LT(after, before + (10u << 10)) << before << " KiB before, " << after << " KiB after";
    }
}

// `size` bytes that do not compress.
std::string randomContent(std::size_t size)
{
    std::string content(size, '\0');
    std::mt19937 random(7);
    for (char& c : content)
        c = static_cast<char>(random());
    return content;
}

// A peer with a small receive window, so that the server's sends to it wait
// for its reading.
UniqueFd slowPeer(std::uint16_t port)
{
    UniqueFd peer(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int smallBuffer = 4096;
    ::setsockopt(peer.get(), SOL_SOCKET, SO_RCVBUF, &smallBuffer, sizeof smallBuffer);
    const sockaddr_in address = testsupport::loopbackAddress(port);
    if (::connect(peer.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return UniqueFd();
    return peer;
}

// A server whose every listing of the options cache folder fails part way,
// at its second entry, as on a failing disk.
class FailingCacheListingTest : public RawRequestTest {
protected:
    void SetUp() override
    {
        const std::filesystem::path cache = m_server.Folder().path() / "Tarnwell OptionsCache";
        std::filesystem::create_directories(cache);
        for (const char* name : { "first.txt", "second.txt", "third.txt" })
            m_server.Folder().write(std::string("Tarnwell OptionsCache/") + name, "text");
        m_server.AddEnvironment(testsupport::failingReaddirEnvironment(std::filesystem::canonical(cache).string()));
        ASSERT_TRUE(m_server.Start()) << m_server.Output();
    }
};

TEST_F(FailingCacheListingTest, TheServerStartsAndServesWhenItsCleanUpCannotListTheCache)
{
    expectServing();
}

TEST_F(FailingCacheListingTest, AListingCutShortFailsWithItsErrorAndTheServerServesOn)
{
    AuthTestClient client(m_server.Port());
    const Bytes reply = transact(client, rawMessage(kOptionsCache, cacheRecord(CacheOp::ListFiles, "")));
    ASSERT_GE(reply.size(), kFrameSize) << m_server.Output();
    EXPECT_EQ(status(reply), 0u);
    EXPECT_NE(text(reply), "OK");
    EXPECT_FALSE(text(reply).empty());
    const std::uint32_t length = net::loadLe32(reply.data() + kRecordLengthOffset);
    ASSERT_EQ(reply.size(), kFrameSize + length);
    Bytes record(reply.begin() + kRecordOffset, reply.end());
    if (net::loadLe32(reply.data() + kCompressedOffset) != 0) {
        auto inflated = net::DecompressBuffer(reply.data() + kRecordOffset, length, 1 << 20);
        ASSERT_TRUE(inflated);
        record = std::move(*inflated);
    }
    ASSERT_GE(record.size(), kCacheMinRecordSize);
    EXPECT_EQ(net::loadLe32(record.data() + kCacheCountOffset), 0u);
    expectServing();
}

class SlowReaderTest : public ServerFixture { };

TEST_F(SlowReaderTest, APeerThatDoesNotReadHoldsUpNoOtherClient)
{
    m_server.Folder().write("Tarnwell OptionsCache/big.bin", randomContent(24u << 20));

    // A peer that fetches the file and never reads.
    const UniqueFd sleeper = slowPeer(m_server.Port());
    ASSERT_TRUE(sleeper.isValid());
    ASSERT_TRUE(sendAll(sleeper.get(), rawMessage(kOptionsCache, cacheRecord(CacheOp::Fetch, "big.bin"))));
    // The reply has started: the server is now sending to a peer that does not read.
    ASSERT_TRUE(waitFor([&] { return queued(sleeper.get(), FIONREAD) > 0; }));

    // Another client still completes a handshake and a request; a frozen
    // server would let its receives time out.
    auto other = Connect();
    other->SetReceiveTimeout(std::chrono::seconds(10));
    ASSERT_TRUE(other->LogOn({ kServerKeys[1] }, "alice"));
    other->Request(net::authsvr::kGetServerVersion);
    ASSERT_TRUE(other->Transact());
    EXPECT_EQ(other->Message().Get(net::authsvr::server_version::kVersion), 1u);
}

// The reply limits set small: a reply must be taken within 15 seconds, and
// replies may hold 48 MiB. The server builds each 20 MB reply before it
// admits or refuses it, one fetch after another: the limit outlasts those
// decisions on a loaded two-core machine, so that the replies cut at it are
// the ones admitted together.
constexpr int kSendLimitSeconds = 15;
constexpr std::size_t kReplyMemoryMiB = 48;

class ReplyLimitsTest : public ServerFixture {
protected:
    explicit ReplyLimitsTest(int sendLimitSeconds = kSendLimitSeconds)
        : ServerFixture({ "send_limit " + std::to_string(sendLimitSeconds),
            "reply_memory " + std::to_string(kReplyMemoryMiB), "unauthenticated_per_host 40" })
    {
    }

    void SetUp() override
    {
        m_server.Folder().write("Tarnwell OptionsCache/big.bin", randomContent(kFileBytes));
        // The server's memory is measured: under AddressSanitizer the replies
        // it has freed would stay resident in the sanitizer's quarantine for a
        // while. Builds without the sanitizer ignore the setting.
        const std::string options = testsupport::environmentValue("ASAN_OPTIONS").value_or("");
        m_environment.set("ASAN_OPTIONS", (options.empty() ? options : options + ":") + "quarantine_size_mb=0");
        ServerFixture::SetUp();
    }

    static Bytes fetch() { return rawMessage(kOptionsCache, cacheRecord(CacheOp::Fetch, "big.bin")); }

    // How often the server's log holds `text`.
    std::size_t logged(const std::string& text) const
    {
        const std::string output = m_server.Output();
        std::size_t count = 0;
        for (std::size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
            ++count;
        return count;
    }

    static constexpr std::size_t kFileBytes = 20'000'000;
    testsupport::EnvironmentOverride m_environment;
};

// What a peer got for its fetch.
struct Fetched {
    Bytes bytes;
    bool ended = false; // closed or reset by the server
};

// Takes what has arrived without waiting, at most `limit` bytes.
void takeArrived(int socket, Fetched& fetched, std::size_t limit)
{
    std::uint8_t buffer[8192];
    for (std::size_t taken = 0; !fetched.ended && taken < limit;) {
        const ssize_t count = ::recv(socket, buffer, std::min(sizeof buffer, limit - taken), MSG_DONTWAIT);
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (count <= 0) {
            fetched.ended = true;
            return;
        }
        fetched.bytes.insert(fetched.bytes.end(), buffer, buffer + count);
        taken += static_cast<std::size_t>(count);
    }
}

bool isRefusal(const Fetched& fetched)
{
    return fetched.bytes.size() == kFrameSize && net::loadLe32(fetched.bytes.data()) == kFrameSize
        && net::loadLe32(fetched.bytes.data() + kStatusOffset) == 0
        && std::string(reinterpret_cast<const char*>(fetched.bytes.data() + kTextOffset))
        == "The Authorization Server is holding too many replies that have not been taken; please try again later.";
}

// Whether the server has answered a peer that reads nothing: refused its
// fetch (the whole answer is the refusal's frame) or ended the connection.
// Only looks, so the peer's receive window stays as full as it was.
bool answeredUnread(int socket)
{
    pollfd watch { socket, POLLRDHUP, 0 };
    if (::poll(&watch, 1, 0) > 0 && (watch.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0)
        return true;
    Fetched head;
    head.bytes.resize(kFrameSize + 1);
    const ssize_t count = ::recv(socket, head.bytes.data(), head.bytes.size(), MSG_PEEK | MSG_DONTWAIT);
    head.bytes.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    return isRefusal(head);
}

TEST_F(ReplyLimitsTest, SlowReadersEndWithinTheSendLimitAndHoldBoundedMemory)
{
    std::atomic<bool> sampling { true };
    // What the replies take is measured from the server's start-up size,
    // which a sanitizer's runtime makes several times larger.
    const std::size_t startKiB = residentKiB(m_server.Pid());
    std::atomic<std::size_t> largestKiB { startKiB };
    std::thread sampler([&] {
        while (sampling) {
            largestKiB = std::max<std::size_t>(largestKiB, residentKiB(m_server.Pid()));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });

    // Ten peers that read 8 KiB every half second, twenty that read nothing.
    constexpr std::size_t kSlow = 10;
    std::vector<UniqueFd> peers;
    for (std::size_t i = 0; i < 30; ++i) {
        peers.push_back(slowPeer(m_server.Port()));
        ASSERT_TRUE(peers.back().isValid());
        ASSERT_TRUE(sendAll(peers.back().get(), fetch()));
    }
    // Each keeps its pace until the server has answered it: a busy server
    // starts some replies late, and a reader that sped up before its reply
    // was cut would take it whole.
    std::vector<Fetched> fetched(peers.size());
    const auto answered = [&](std::size_t i) {
        return i < kSlow ? fetched[i].ended || isRefusal(fetched[i]) : answeredUnread(peers[i].get());
    };
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::size_t open = peers.size();
    while (open > 0 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        for (std::size_t i = 0; i < kSlow; ++i)
            if (!answered(i))
                takeArrived(peers[i].get(), fetched[i], 8192);
        open = 0;
        for (std::size_t i = 0; i < peers.size(); ++i)
            open += answered(i) ? 0 : 1;
    }
    EXPECT_EQ(open, 0u) << "fetches neither refused nor cut after a minute";
    // Every fetch is over: refused, or cut at the send limit (each peer then
    // gets the rest of what had arrived, and the end).
    std::size_t cut = 0;
    for (std::size_t i = 0; i < peers.size(); ++i) {
        SCOPED_TRACE(i);
        takeArrived(peers[i].get(), fetched[i], std::numeric_limits<std::size_t>::max());
        if (isRefusal(fetched[i]))
            continue;
        EXPECT_TRUE(fetched[i].ended) << fetched[i].bytes.size() << " bytes";
        EXPECT_LT(fetched[i].bytes.size(), kFileBytes);
        ++cut;
    }
    sampling = false;
    sampler.join();
    EXPECT_GE(cut, 1u);
    EXPECT_LE(cut, kReplyMemoryMiB * (1u << 20) / kFileBytes);
    EXPECT_TRUE(waitFor([&] { return logged("Reply Not Taken") == cut; })) << logged("Reply Not Taken");
    // Not under ThreadSanitizer, whose shadow of the replies is several times their size.
    if constexpr (!tw::kThreadSanitizer) {
        EXPECT_LT(largestKiB - startKiB, (kReplyMemoryMiB + 64) << 10) << startKiB << " KiB at the start";
    }
    std::cout << "Largest resident size: " << (largestKiB >> 10) << " MiB, " << (startKiB >> 10)
              << " MiB at the start\n";

    // The server still serves a peer that takes its reply.
    AuthTestClient reader(m_server.Port());
    reader.SetReceiveTimeout(std::chrono::seconds(20));
    const Bytes reply = transact(reader, fetch());
    ASSERT_GT(reply.size(), kFileBytes);
    EXPECT_EQ(net::loadLe32(reply.data() + kStatusOffset), 1u);
}

// The holders must still hold their replies when the third fetch arrives: a
// loaded machine can start the third client later than the short send limit,
// so here the limit only bounds a hang, and closing the holders frees their
// memory.
class HeldRepliesTest : public ReplyLimitsTest {
protected:
    HeldRepliesTest()
        : ReplyLimitsTest(120)
    {
    }
};

TEST_F(HeldRepliesTest, AFetchThatWouldPassTheReplyMemoryIsRefusedWithAText)
{
    // Two replies of 20 MB fit into 48 MiB, a third does not.
    std::vector<UniqueFd> holders;
    for (int i = 0; i < 2; ++i) {
        holders.push_back(slowPeer(m_server.Port()));
        ASSERT_TRUE(sendAll(holders.back().get(), fetch()));
        ASSERT_TRUE(waitFor([&] { return queued(holders.back().get(), FIONREAD) > 0; }));
    }
    AuthTestClient third(m_server.Port());
    third.SetReceiveTimeout(std::chrono::seconds(10));
    Fetched refused;
    refused.bytes = transact(third, fetch());
    EXPECT_TRUE(isRefusal(refused)) << refused.bytes.size() << " bytes";

    // Once the holders have gone, their memory is free again.
    holders.clear();
    ASSERT_TRUE(waitFor([&] { return logged("Reply Not Taken") + logged("Reply Not Sent") == 2; }));
    const Bytes reply = transact(third, fetch());
    ASSERT_GT(reply.size(), kFileBytes);
    EXPECT_EQ(net::loadLe32(reply.data() + kStatusOffset), 1u);
}

class SendLimitOffTest : public ServerFixture {
protected:
    SendLimitOffTest()
        : ServerFixture({ "send_limit 0" })
    {
    }
};

// The send time-out of the server's end of `peer`'s connection, read from a
// copy of the server's descriptor; none when that end cannot be found.
std::optional<std::chrono::milliseconds> serverSendTimeout(pid_t server, int peer)
{
    sockaddr_in own {};
    socklen_t length = sizeof own;
    if (::getsockname(peer, reinterpret_cast<sockaddr*>(&own), &length) != 0)
        return std::nullopt;
    const UniqueFd process = openProcessFd(server);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(server) + "/fd")) {
        const int number = std::atoi(entry.path().filename().c_str());
        const UniqueFd copy(static_cast<int>(::syscall(SYS_pidfd_getfd, process.get(), number, 0)));
        sockaddr_in other {};
        length = sizeof other;
        if (!copy.isValid() || ::getpeername(copy.get(), reinterpret_cast<sockaddr*>(&other), &length) != 0
            || other.sin_family != AF_INET || other.sin_port != own.sin_port)
            continue;
        timeval time {};
        length = sizeof time;
        if (::getsockopt(copy.get(), SOL_SOCKET, SO_SNDTIMEO, &time, &length) != 0)
            return std::nullopt;
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::seconds(time.tv_sec) + std::chrono::microseconds(time.tv_usec));
    }
    return std::nullopt;
}

TEST_F(SendLimitOffTest, RepliesGoOutWithoutASocketSendTimeOut)
{
    // With a send time-out, a peer that paused its reading for longer would
    // have its reply cut ("Reply Not Sent") although no limit is set.
    m_server.Folder().write("Tarnwell OptionsCache/small.bin", "small");
    const UniqueFd peer = slowPeer(m_server.Port());
    ASSERT_TRUE(peer.isValid());
    ASSERT_TRUE(sendAll(peer.get(), rawMessage(kOptionsCache, cacheRecord(CacheOp::Fetch, "small.bin"))));
    // The reply shows that the connection's options are set.
    ASSERT_TRUE(waitFor([&] { return queued(peer.get(), FIONREAD) > 0; }));
    const std::optional<std::chrono::milliseconds> timeout = serverSendTimeout(m_server.Pid(), peer.get());
    ASSERT_TRUE(timeout.has_value());
    EXPECT_EQ(timeout->count(), 0);
}

class UnauthenticatedPerHostTest : public ServerFixture {
protected:
    UnauthenticatedPerHostTest()
        : ServerFixture({ "unauthenticated_per_host 3" })
    {
    }
};

TEST_F(UnauthenticatedPerHostTest, AnAddressHoldsOnlySoManyUnauthenticatedConnections)
{
    // A request answered on each shows that the server has taken it.
    const auto served = [](AuthTestClient& client) {
        client.SetReceiveTimeout(std::chrono::seconds(10));
        client.Request(19);
        return client.Transact();
    };
    // The start-up's port probe holds a place until the server has seen it
    // close: the three are taken together once it has.
    std::vector<std::unique_ptr<AuthTestClient>> clients;
    ASSERT_TRUE(waitFor([&] {
        clients.clear();
        for (int i = 0; i < 3; ++i) {
            clients.push_back(std::make_unique<AuthTestClient>(m_server.Port()));
            if (!served(*clients.back()))
                return false;
        }
        return true;
    }));
    AuthTestClient fourth(m_server.Port());
    fourth.SetReceiveTimeout(std::chrono::seconds(10));
    EXPECT_TRUE(fourth.PeerClosed());
    EXPECT_NE(
        m_server.Output().find("3 connections from this address have not authenticated (unauthenticated_per_host)"),
        std::string::npos)
        << m_server.Output();

    // Authenticated connections do not count; a closed one makes room.
    ASSERT_TRUE(clients[0]->LogOn({ kServerKeys[1] }, "alice"));
    auto fifth = Connect();
    EXPECT_TRUE(served(*fifth));
    clients[1].reset();
    ASSERT_TRUE(waitFor([&] {
        AuthTestClient probe(m_server.Port());
        return served(probe);
    }));
}

class OneUnauthenticatedPerHostTest : public ServerFixture {
protected:
    OneUnauthenticatedPerHostTest()
        : ServerFixture({ "unauthenticated_per_host 1" })
    {
    }
};

TEST_F(OneUnauthenticatedPerHostTest, TheRefusalCountsTheOneConnectionInTheSingular)
{
    // The start-up's port probe holds the place until the server has seen it close.
    std::unique_ptr<AuthTestClient> first;
    ASSERT_TRUE(waitFor([&] {
        first = std::make_unique<AuthTestClient>(m_server.Port());
        first->SetReceiveTimeout(std::chrono::seconds(10));
        first->Request(19);
        return first->Transact();
    }));
    AuthTestClient second(m_server.Port());
    second.SetReceiveTimeout(std::chrono::seconds(10));
    EXPECT_TRUE(second.PeerClosed());
    EXPECT_NE(m_server.Output().find("1 connection from this address has not authenticated (unauthenticated_per_host)"),
        std::string::npos)
        << m_server.Output();
}

} // namespace raw_request_test
} // namespace tw::authserver::testing
