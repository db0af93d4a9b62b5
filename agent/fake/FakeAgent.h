#pragma once
// FakeAgent: a scripted agent on 127.0.0.1 for tests of the console side.
//
// It answers 22 with the type word it is given (Windows NT, UNIX subtypes,
// VMS, AS/400, MVS, Tandem, proxy: any word) and "Computer", runs the real
// handshake (36, 24, 25) with its test keys or in compatibility mode, takes
// the console's identification (31) without a reply, and closes on 23.
// Every other request is answered from a table of rules: the first rule for
// the request's opcode whose condition holds decides (replies, "More data"
// steps, a delay, silence, a close, a malformed frame or half a message);
// rules are also consulted before the built-in answers, so a test can make
// 22 silent. With `displayAnswers`, the built-in displays' requests (2, 11,
// 28, 29) that no rule takes are answered as a computer of the type word's
// platform would answer them (FakePlatforms.h): 11 and 28 its machine
// information, 29 one connection, 2 three events on a connection's first
// request. A request no rule matches is answered with 17. Replies echo
// "Window", "Message", "Connection" and "Instance" and go out in the
// request's mode. Everything received is recorded.
//
// Thread-safe: rules may be added and records read while connections run.

#include "base/Result.h"
#include "common/net/AgentMessage.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tw::agent::fake {

// Type words of the platforms a console meets.
inline constexpr std::uint32_t kWordWindowsNt = 0x30000002;
inline constexpr std::uint32_t kWordUnixLinux = 0x30008004;
inline constexpr std::uint32_t kWordVms = 0x008;
inline constexpr std::uint32_t kWordAs400 = 0x010;
inline constexpr std::uint32_t kWordMvs = 0x020;
inline constexpr std::uint32_t kWordTandem = 0x040;
inline constexpr std::uint32_t kWordProxy = 0x200;

enum class FakeAction {
    Reply, // the rule's replies, after its delay
    Silence, // nothing
    Close, // close the connection
    MalformedFrame, // a header with a reserved flag bit set, then nothing
    PartialFrame, // a sound header, half of the body it announces, then nothing
    // The built-in answer of 2, 11, 28 or 29 (on every request), spoilt:
    LyingLength, // each event record claims more data than it holds
    ForgedIndex, // "Connection" names another connection than the request's
};

// Puts the fields of one reply (the echo fields are already there).
using ReplyFiller = std::function<void(net::CAgentMessage& reply)>;

struct FakeRule {
    std::uint32_t opcode = 0;
    // Empty: every request with the opcode.
    std::function<bool(const net::CAgentMessage& request)> condition;
    FakeAction action = FakeAction::Reply;
    // One message each, in order; with more than one, UINT "More data" is 1
    // on every reply but the last, which has 0.
    std::vector<ReplyFiller> replies;
    std::uint32_t replyOpcode = 0; // 0: the request's opcode
    std::chrono::milliseconds delay { 0 };
};

// What one request held, in a form a test can read after the fact.
struct ReceivedRequest {
    std::uint32_t connection = 0; // 1 for the first connection
    std::uint32_t opcode = 0;
    std::uint32_t mode = 0;
    bool unicode = false;
    std::vector<std::string> dump; // CNetMessage::Dump lines
    std::vector<std::string> strings;
    std::vector<std::vector<std::string>> stringArrays;
    std::vector<std::uint32_t> uints;
};

struct FakeAgentOptions {
    std::uint32_t typeWord = kWordUnixLinux;
    std::string computer = "FAKEAGENT";
    std::vector<std::string> keys = { "fake agent key" };
    std::optional<std::uint32_t> domainId;
    std::vector<std::string> domainKeys;
    bool compatibility = false;
    bool displayAnswers = false;
};

class FakeAgent {
public:
    explicit FakeAgent(FakeAgentOptions options = {});
    ~FakeAgent();
    FakeAgent(const FakeAgent&) = delete;
    FakeAgent& operator=(const FakeAgent&) = delete;

    // Listens on a free port of 127.0.0.1 and accepts on a thread of its own.
    Status Start();
    std::uint16_t Port() const;
    // Closes every connection and stops accepting.
    void Stop();

    void AddRule(FakeRule rule);
    // A rule with one reply.
    void AddReply(std::uint32_t opcode, ReplyFiller reply);

    std::vector<ReceivedRequest> Received() const;
    // Waits until `count` requests have been received, at most `timeout`.
    bool WaitForReceived(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;

private:
    class Session;
    struct Shared;

    std::shared_ptr<Shared> m_shared;
};

} // namespace tw::agent::fake
