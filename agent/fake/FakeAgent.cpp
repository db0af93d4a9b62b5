/*
 * Plays an agent towards a console, with a listener that makes one session for each connection. A
 * session receives a request, records it, and then answers it from the rules or, when none
 * matches, from the built-in replies; a false result on that path ends the connection. Request and
 * reply share one message object, so whatever a reply needs from the request is read before the
 * reply is begun. Rules and records are shared by all sessions and the test's thread under one
 * lock.
 */
#include "agent/fake/FakeAgent.h"

#include "agent/AgentHandshake.h"
#include "agent/AgentListener.h"
#include "agent/AgentLog.h"
#include "agent/AgentReply.h"
#include "agent/DisplayReplies.h"
#include "agent/WriteAll.h"
#include "agent/fake/FakePlatforms.h"
#include "agent/fake/FixedAgentKeys.h"
#include "agentmodule/src/registry/EventTextCache.h"
#include "common/net/AgentFields.h"
#include "common/net/AgentOpcodes.h"
#include "common/net/WireFormat.h"
#include "common/text/Format.h"

#include <poll.h>

namespace tw::agent::fake {

using namespace net::agent;

namespace fake_agent {

// Where a record keeps its data length (EventRecordLayout.h).
constexpr std::size_t kDataLengthOffset = 48;
// The body bytes a partial frame sends, half of what its header announces:
// past the receive low-water mark, so the console starts reading it.
constexpr std::size_t kPartialBody = 32;

} // namespace fake_agent

// The options are declared before the keys because members are initialised in declaration order
// and the keys are built from the options already moved in.
struct FakeAgent::Shared {
    explicit Shared(FakeAgentOptions given)
        : options(std::move(given))
        , keys(options.keys, options.domainId, options.domainKeys)
        , log("", false)
    {
    }

    // Returns a copy, so the rule's delay and replies run without the lock and a concurrent
    // AddRule cannot move the rule away. The condition runs with the lock held, so it must not
    // call AddRule, Received or WaitForReceived of the same agent.
    std::optional<FakeRule> findRule(const net::CAgentMessage& request) const
    {
        const std::lock_guard guard(lock);
        for (const FakeRule& rule : rules) {
            if (rule.opcode == request.GetOpcode() && (!rule.condition || rule.condition(request)))
                return rule;
        }
        return std::nullopt;
    }

    // The entry is built before the lock is taken, which keeps the locked part to one move into
    // the list.
    void record(std::uint32_t connection, net::CAgentMessage& request)
    {
        ReceivedRequest entry;
        entry.connection = connection;
        entry.opcode = request.GetOpcode();
        entry.mode = request.GetEncryption();
        entry.unicode = request.IsUnicode();
        const net::SlotCounts& counts = request.GetSlotCounts();
        for (std::uint32_t slot = 0; slot < counts.strings; ++slot)
            entry.strings.push_back(request.GetString(slot));
        for (std::uint32_t slot = 0; slot < counts.stringArrays; ++slot)
            entry.stringArrays.push_back(request.GetStringArray(slot));
        for (std::uint32_t slot = 0; slot < counts.uints; ++slot)
            entry.uints.push_back(request.GetUInt(slot));
        entry.dump = request.Dump();
        {
            const std::lock_guard guard(lock);
            received.push_back(std::move(entry));
        }
        arrived.notify_all();
    }

    const FakeAgentOptions options;
    const FixedAgentKeys keys;
    AgentLog log;
    std::unique_ptr<AgentListener> listener;

    mutable std::mutex lock;
    mutable std::condition_variable arrived;
    std::vector<FakeRule> rules; // guarded by lock
    std::vector<ReceivedRequest> received; // guarded by lock
};

class FakeAgent::Session final : public SessionHandler {
public:
    // The session keeps references to the shared state, and its handshake a pointer to the keys in
    // it, so that state must outlive every session.
    Session(Shared& shared, std::uint32_t number)
        : m_shared(shared)
        , m_number(number)
        , m_message(net::TransportPolicy::server(), shared.log)
        , m_handshake(HandshakeSettings { &shared.keys, shared.options.domainId, shared.options.compatibility,
                          shared.options.typeWord },
              shared.log, text::FormatText("Fake connection %u", number))
    {
    }

    void Run(net::Socket socket, const SyncEvent& stop) override
    {
        std::string error;
        // Stop is looked at between requests. Recording comes before answering, so even a request
        // whose rule closes the connection can be found by the test.
        while (!stop.isSet() && m_message.Receive(socket, error)) {
            m_message.Analyze(socket);
            m_shared.record(m_number, m_message);
            if (!answer(socket, stop))
                break;
        }
    }

private:
    // False when the connection is to close.
    bool answer(net::Socket socket, const SyncEvent& stop)
    {
        const std::uint32_t opcode = m_message.GetOpcode();
        const std::uint32_t word = m_shared.options.typeWord;
        if (const std::optional<FakeRule> rule = m_shared.findRule(m_message))
            return follow(*rule, socket, stop);
        switch (opcode) {
        case opcode::kAgentType:
            BeginTypeReply(m_message, word, m_shared.options.computer);
            return send(socket);
        case opcode::kDomain:
        case opcode::kChallenge:
        case opcode::kResponse:
            return m_handshake.Answer(m_message, [&] { return send(socket); });
        case opcode::kConsoleInfo:
            return true; // the console's identification has no reply
        case opcode::kGoodbye:
            return false;
        case opcode::kDisplayData:
        case opcode::kMachineInfo:
        case opcode::kMachineInfoEx:
        case opcode::kAgentLines:
            if (m_shared.options.displayAnswers)
                return displayAnswer(socket, FakeAction::Reply);
            [[fallthrough]];
        default:
            // The echo fields are taken while the arguments are evaluated, before the call turns
            // the request into the reply.
            BeginAgentError(m_message, ReplyEcho::From(m_message), word, m_shared.options.computer,
                { text::FormatText("No rule answers request %u.", opcode) });
            return send(socket);
        }
    }

    bool follow(const FakeRule& rule, net::Socket socket, const SyncEvent& stop)
    {
        if (rule.delay.count() > 0) {
            // Waiting on the stop event instead of sleeping lets a stop cut the delay short. The
            // action below is still carried out then, and Run ends before the next request.
            pollfd wait { stop.fd(), POLLIN, 0 };
            ::poll(&wait, 1, static_cast<int>(rule.delay.count()));
        }
        const std::uint32_t opcode = rule.replyOpcode ? rule.replyOpcode : m_message.GetOpcode();
        switch (rule.action) {
        case FakeAction::Silence:
            return true;
        case FakeAction::Close:
            return false;
        // The header announces its own size as the total, so no body is due. It is written
        // straight to the socket, and the connection stays open afterwards.
        case FakeAction::MalformedFrame: {
            std::uint8_t header[net::kHeaderSize] = {};
            net::storeLe32(header + net::kTotalSizeOffset, net::kHeaderSize);
            net::storeLe32(header + net::kFlagsOffset, 1);
            net::storeLe32(header + net::kOpcodeOffset, opcode);
            return WriteAll(socket, reinterpret_cast<const char*>(header), sizeof header);
        }
        // Announces 64 body bytes after the header but sends 32, so a reader is left waiting for
        // the other 32 on an open connection.
        case FakeAction::PartialFrame: {
            std::uint8_t frame[net::kHeaderSize + 2 * fake_agent::kPartialBody] = {};
            net::storeLe32(frame + net::kTotalSizeOffset, static_cast<std::uint32_t>(sizeof frame));
            net::storeLe32(frame + net::kOpcodeOffset, opcode);
            return WriteAll(socket, reinterpret_cast<const char*>(frame), net::kHeaderSize + fake_agent::kPartialBody);
        }
        // These ignore the rule's replies and reply opcode. The rule must be for one of the four
        // display requests, as any other opcode would be answered as machine information.
        case FakeAction::LyingLength:
        case FakeAction::ForgedIndex:
            return displayAnswer(socket, rule.action);
        case FakeAction::Reply:
            break;
        }
        const ReplyEcho echo = ReplyEcho::From(m_message);
        // With three replies "More data" is 1, 1, 0. An empty list sends nothing and keeps the
        // connection, like Silence.
        for (std::size_t i = 0; i < rule.replies.size(); ++i) {
            BeginReply(m_message, opcode, echo, m_shared.options.typeWord);
            if (rule.replies.size() > 1)
                m_message.Put(kMoreData, i + 1 < rule.replies.size() ? 1 : 0);
            rule.replies[i](m_message);
            if (!send(socket))
                return false;
        }
        return true;
    }

    // The built-in answer, spoilt as `action` says.
    bool displayAnswer(net::Socket socket, FakeAction action)
    {
        const std::uint32_t opcode = m_message.GetOpcode();
        const std::uint32_t word = m_shared.options.typeWord;
        const std::string& computer = m_shared.options.computer;
        const ReplyEcho echo = ReplyEcho::From(m_message);
        const SystemTime now = std::chrono::system_clock::now();
        // Must run after the reply is begun, to replace the echoed number, and before it is sent:
        // a request from connection 7 gets 1007. Other actions leave the reply alone.
        const auto spoil = [&] {
            if (action == FakeAction::ForgedIndex)
                m_message.PutConnection(echo.connection + 1000);
        };
        if (opcode == opcode::kAgentLines) {
            const auto steadyNow = std::chrono::steady_clock::now();
            BeginConnectionsReply(
                m_message, echo, word, { FakeConnection(m_number, m_message.Get(kTitle), now, steadyNow) }, steadyNow);
        } else if (opcode != opcode::kDisplayData) {
            const RequestTime time = RequestTime::From(m_message);
            BeginMachineInfoReply(m_message, opcode, echo, time, word, FakeMachineInfo(word, computer, m_number, now));
        } else {
            // A repeated plain request gets no reply at all. Spoilt answers skip this test but
            // still set the flag, so a plain request after one is met with silence.
            if (m_eventsSent && action == FakeAction::Reply)
                return true;
            m_eventsSent = true;
            quenra::registry::EventTextCache texts;
            std::uint32_t number = 0;
            for (const FakeEvent& event : FakeEvents(word, computer, now)) {
                const Result<std::string> record
                    = eventlog::EncodeRecord(event.event, ++number, event.event.timeGenerated);
                // A failed encoding is carried over as the reply's status, so the one check below
                // covers both steps and closes the connection.
                Result<EventReply> reply = record ? EventReplyOf(event.log, *record, computer, now, texts)
                                                  : Result<EventReply>(record.status());
                if (!reply)
                    return false;
                // Only the length field changes, not the record: one of 200 bytes would claim 1200
                // bytes of data.
                if (action == FakeAction::LyingLength)
                    eventlog::StoreU32(
                        reply->record, fake_agent::kDataLengthOffset, std::uint32_t(reply->record.size()) + 1000);
                BeginEventReply(m_message, echo, word, *reply);
                spoil();
                if (!send(socket))
                    return false;
            }
            return true;
        }
        // Reached by the connections and machine information replies; LyingLength leaves these as
        // they are.
        spoil();
        return send(socket);
    }

    // The error text is dropped; false is enough to end the session.
    bool send(net::Socket socket)
    {
        std::string error;
        return m_message.Send(socket, error);
    }

    Shared& m_shared;
    std::uint32_t m_number;
    // Kept for each connection, so a console that connects again gets the events again.
    bool m_eventsSent = false;
    net::CAgentMessage m_message;
    AgentHandshake m_handshake;
};

FakeAgent::FakeAgent(FakeAgentOptions options)
    : m_shared(std::make_shared<Shared>(std::move(options)))
{
    Shared& shared = *m_shared;
    // The lambda captures a plain reference because the shared state owns the listener; a
    // shared_ptr here would form a cycle and never be freed.
    shared.listener = std::make_unique<AgentListener>(
        shared.log, [&shared](std::uint32_t number) { return std::make_unique<Session>(shared, number); });
}

// Stops the listener while the state its sessions refer to still exists. A test may have called
// Stop already, so it can run twice.
FakeAgent::~FakeAgent()
{
    Stop();
}

Status FakeAgent::Start()
{
    // Port 0 lets the system choose a free port, which Port() then reports.
    if (Status listening = m_shared->listener->Listen("127.0.0.1", 0); !listening)
        return listening;
    m_shared->listener->Start();
    return Status::ok();
}

std::uint16_t FakeAgent::Port() const
{
    return m_shared->listener->Port();
}

void FakeAgent::Stop()
{
    m_shared->listener->Stop();
}

void FakeAgent::AddRule(FakeRule rule)
{
    // The first match wins, so a rule without a condition hides later ones for its opcode.
    const std::lock_guard guard(m_shared->lock);
    m_shared->rules.push_back(std::move(rule));
}

void FakeAgent::AddReply(std::uint32_t opcode, ReplyFiller reply)
{
    FakeRule rule;
    rule.opcode = opcode;
    rule.replies = { std::move(reply) };
    AddRule(std::move(rule));
}

std::vector<ReceivedRequest> FakeAgent::Received() const
{
    const std::lock_guard guard(m_shared->lock);
    return m_shared->received;
}

// Counts the requests of all connections since the start, handshake included. The condition is
// tested before waiting, so requests already there count, and after a timeout the result tells
// whether they came. True does not mean that the last request has been answered, as recording
// comes first.
bool FakeAgent::WaitForReceived(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock guard(m_shared->lock);
    return m_shared->arrived.wait_for(guard, timeout, [&] { return m_shared->received.size() >= count; });
}

} // namespace tw::agent::fake
