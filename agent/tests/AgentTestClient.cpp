/*
 * Plays the console's end of an agent conversation over one loopback socket and one reused
 * message. Requests are built in that message and replies are read back from it, so a reply's
 * fields must be taken before the next request begins. The handshake runs in mode 2: it sends a
 * challenge, finds a key both sides hold and answers the agent's own challenge. Only then may the
 * socket get session strings and later requests use mode 3.
 */
#include "agent/tests/AgentTestClient.h"

#include "common/handshake/ConsoleHalf.h"
#include "common/net/AgentFields.h"
#include "common/net/AgentOpcodes.h"
#include "common/net/CommsHost.h"
#include "common/security/SecurityKeyStore.h"
#include "testing/Loopback.h"

#include <sys/socket.h>
#include <unistd.h>

namespace tw::agent::testing {

using namespace net::agent;

namespace {

// Keeps the transport's reports out of the test output.
class QuietHost final : public net::CommsHost {
public:
    void logError(const std::string&, const std::vector<std::string>&) override { }
    void logTrace(const std::string&, const std::vector<std::string>&) override { }
    bool traceReceived() const override { return false; }
    bool traceSent() const override { return false; }
    void notifyReceiving() override { }
    void notifySent() override { }
};

// The function-local static lives until the program exits, so the reference handed to each
// client's message outlasts clients made inside tests.
QuietHost& quietHost()
{
    static QuietHost host;
    return host;
}

} // namespace

AgentTestClient::AgentTestClient(std::uint16_t port)
    : m_socket(testsupport::connectLoopback(port))
    , m_message(std::make_unique<net::CAgentMessage>(net::TransportPolicy::console(), quietHost()))
{
    if (IsConnected())
        net::CSocketOptions(m_socket.get()).SetRecvTimeout(30);
}

AgentTestClient::~AgentTestClient()
{
    Close();
}

void AgentTestClient::Close()
{
    if (!IsConnected())
        return;
    m_socket.reset();
}

net::CAgentMessage& AgentTestClient::Request(std::uint32_t opcode)
{
    // Mode and Unicode flag are read anew for each request, so a change by SetUnicode or
    // SecureLink counts from the next Request on.
    m_message->SetEncryption(m_mode);
    m_message->SetUnicode(m_unicode);
    m_message->Reset(opcode);
    m_message->SetCompression(false);
    return *m_message;
}

bool AgentTestClient::Transact()
{
    // The transport's error text is dropped; true means only that a reply came, and its Status may
    // still be 0.
    std::string error;
    return m_message->SendReceive(m_socket, error);
}

bool AgentTestClient::SendOnly()
{
    return m_message->SendOnly(m_socket);
}

bool AgentTestClient::Receive()
{
    std::string error;
    return m_message->Receive(m_socket, error);
}

bool AgentTestClient::SendBytes(const std::vector<std::uint8_t>& bytes)
{
    // The bytes bypass the message, and a partial send counts as failure. MSG_NOSIGNAL turns a
    // closed peer into an error return instead of a SIGPIPE that would end the test process.
    return ::send(m_socket.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

bool AgentTestClient::PeerClosed()
{
    char byte;
    while (true) {
        const ssize_t got = ::recv(m_socket.get(), &byte, 1, 0);
        // Bytes still waiting are read and thrown away until the stream ends. A reset counts as
        // closed too, while the receive timeout gives another errno and so returns false.
        if (got == 0 || (got < 0 && errno == ECONNRESET))
            return true;
        if (got < 0)
            return false;
    }
}

std::uint32_t AgentTestClient::Status() const
{
    return m_message->Get(kStatus);
}

std::string AgentTestClient::Error() const
{
    return m_message->Get(kError);
}

bool AgentTestClient::Relay(const std::string& target, std::string* error)
{
    Request(opcode::kAgentType);
    if (!Transact())
        return false;
    Request(opcode::kRelay);
    m_message->PutAddress(target);
    m_message->PutComputer("TESTPC (tester)");
    m_message->PutUsername("tester");
    m_message->PutAuthSvrAddress("127.0.0.1");
    const bool relayed = Transact() && Status() != 0;
    if (error)
        *error = Error();
    return relayed;
}

SecureResult AgentTestClient::SecureLink(const std::vector<std::string>& keys, const SecureOptions& options)
{
    SecureResult result;
    // A repeated handshake must begin in mode 2 again, even when an earlier one ended in mode 3.
    m_mode = 2;
    if (options.domainId) {
        Request(opcode::kDomain).PutDomainId(*options.domainId);
        result.member = Transact() && Status() != 0;
        result.useDomain = result.member && m_message->GetUseDomain();
    }
    // Must follow Request, which resets the message. Without membership the domain fields are left
    // out and the handshake goes on.
    const auto putDomain = [&] {
        if (result.member) {
            m_message->PutUseDomain(result.useDomain);
            m_message->PutDomainId(*options.domainId);
        }
    };

    // One exchange of the handshake, with the console's texts for its failures.
    const auto exchange = [&](const std::string& stage) {
        // An empty error doubles as the success flag. For "challenge", a failed transfer gives
        // "(sending challenge)", and Status 0 gives "Sending challenge: " plus the agent's text.
        if (!Transact())
            result.error = "(sending " + stage + ")";
        else if (Status() == 0)
            result.error = "Sending " + stage + ": " + Error();
        return result.error.empty();
    };

    handshake::Bytes challenge(handshake::kChallengeBytes);
    handshake::Bytes keyBlock(handshake::kConsoleKeyBlockBytes);
    if (!security::CSecurityKeyStore::FillRandom(challenge.data(), challenge.size())
        || !security::CSecurityKeyStore::FillRandom(keyBlock.data(), keyBlock.size())) {
        result.error = "No random bytes for the challenge";
        return result;
    }
    Request(opcode::kChallenge);
    m_message->PutChallenge(challenge.data(), challenge.size());
    m_message->Put(kKey, keyBlock.data(), keyBlock.size());
    putDomain();
    if (!exchange("challenge"))
        return result;
    const auto common = handshake::FindCommonKey(challenge, m_message->GetResponse(), m_message->GetCount1(), keys);
    if (!common) {
        result.error = "Console <-> Agent security key mismatch.";
        return result;
    }
    // Worked out before Request resets the message that holds the agent's challenge. Substitute
    // answerKeys change only this answer; the common key and session texts still come from keys.
    const handshake::Bytes answer
        = handshake::AnswerAgentChallenge(m_message->GetChallenge(), options.answerKeys.value_or(keys));
    Request(opcode::kResponse);
    m_message->PutResponse(answer.data(), answer.size());
    m_message->PutCount1(static_cast<std::uint32_t>(keys.size()));
    m_message->PutCount2(common->peerBlockNumber);
    putDomain();
    if (!exchange("response"))
        return result;
    result.secured = true;
    result.agentChoice = m_message->GetCount2();
    // No texts, whether mode 3 was declined or none could be made, still leaves the link secured,
    // but in mode 2 with the socket's session keys removed.
    const auto texts = options.mode3 ? handshake::ConsoleSessionTexts(keys, *common, result.agentChoice) : std::nullopt;
    if (texts) {
        net::CNetMessage::SetSocketSessionKeys(m_socket, texts->send, texts->receive);
        m_mode = 3;
    } else {
        net::CNetMessage::RemoveSocketSessionKeys(m_socket);
        result.compatibility = true;
    }
    return result;
}

} // namespace tw::agent::testing
