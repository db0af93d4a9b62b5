/*
 * Answers the three handshake requests of a connection, building each reply on the message object
 * that brought the request. A challenge request leaves behind a fresh challenge and the keys it
 * was answered with; the response request uses both up, proves a common key and leaves the session
 * strings pending. Answer sends the reply and only then puts those strings on the message. A
 * refusal sends its text and closes the connection, whereas a domain that is not the agent's is
 * answered with the connection kept open.
 */
#include "agent/AgentHandshake.h"

#include "agent/AgentKeys.h"
#include "agent/AgentLog.h"
#include "agent/AgentReply.h"
#include "common/handshake/AgentHalf.h"
#include "common/net/AgentFields.h"
#include "common/net/AgentOpcodes.h"
#include "common/net/Md5Digest.h"
#include "common/security/SecurityKeyStore.h"
#include "common/text/Format.h"

namespace tw::agent {

using namespace net::agent;

AgentHandshake::AgentHandshake(HandshakeSettings settings, AgentLog& log, std::string connectionName)
    : m_settings(std::move(settings))
    , m_log(log)
    , m_connectionName(std::move(connectionName))
{
}

bool AgentHandshake::Answer(net::CAgentMessage& message, const std::function<bool()>& send)
{
    const std::uint32_t opcode = message.GetOpcode();
    Outcome outcome = Outcome::ReplyAndClose;
    // A system without MD5 can neither read the keys nor agree session
    // strings: the link is refused and the agent goes on. Each step throws
    // before it changes the handshake's state.
    try {
        // Any opcode other than the first two is handled as a response, so the caller must pass
        // handshake opcodes only.
        outcome = opcode == opcode::kDomain ? OnDomain(message)
            : opcode == opcode::kChallenge  ? OnChallenge(message)
                                            : OnResponse(message);
    } catch (const net::DigestUnavailable& error) {
        outcome = refuse(message, error.what());
    }
    // The reply has to leave before AfterReplySent changes the session strings; the other way
    // round, it would go out under strings meant for the messages after it.
    const bool sent = send();
    AfterReplySent(message);
    return sent && outcome == Outcome::Reply;
}

std::optional<std::uint32_t> AgentHandshake::domain() const
{
    // The configured id wins over the one recorded by an installation key. With neither, the
    // result is empty and equals no requested id.
    return m_settings.domainId ? m_settings.domainId : m_settings.keys->InstalledDomain();
}

AgentHandshake::Outcome AgentHandshake::OnDomain(net::CAgentMessage& message)
{
    // The request's fields are taken out first, because BeginReply turns the same object into the
    // reply.
    const std::uint32_t requested = message.Get(kDomainId);
    const ReplyEcho echo = ReplyEcho::From(message);
    const bool member = domain() == requested;
    const Result<std::vector<std::string>> domainKeys = m_settings.keys->Keys(requested);
    // Keys that cannot be read count as none here: a member is then told to go on with the
    // standard keys, and the request is not refused.
    const bool useDomain = member && domainKeys && !domainKeys->empty();
    m_log.Info(text::FormatText("%s: domain %08X: %s", m_connectionName.c_str(), requested,
        member ? (useDomain ? "member, domain keys" : "member, standard keys") : "not a member"));
    BeginReply(message, opcode::kDomain, echo, m_settings.typeWord);
    message.Put(kStatus, member ? 1 : 0);
    message.PutUseDomain(useDomain);
    if (!member)
        message.Put(kError, text::FormatText("This agent is not a member of domain %08X.", requested));
    return Outcome::Reply;
}

AgentHandshake::Outcome AgentHandshake::OnChallenge(net::CAgentMessage& message)
{
    const handshake::Bytes challenge = message.GetChallenge();
    const bool useDomain = message.GetUseDomain();
    const std::uint32_t requested = message.Get(kDomainId);
    // A new challenge request drops the outstanding one at once, so a refusal further down leaves
    // nothing that a response could still be checked against.
    m_challenge.clear();
    m_challengeKeys.clear();

    // Starts as a successful empty list. A domain that is not the agent's then ends in the "No
    // security keys defined" refusal, not in the one for a failed read.
    Result<std::vector<std::string>> read = std::vector<std::string>();
    if (!useDomain)
        read = m_settings.keys->Keys(std::nullopt);
    else if (domain() == requested)
        read = m_settings.keys->Keys(requested);

    if (!handshake::IsAcceptableChallenge(challenge))
        return refuse(message, "Invalid challenge length.");
    if (!read) {
        m_log.Info(m_connectionName + ": the security keys could not be read: " + read.status().message());
        return refuse(message, "The security keys could not be read.");
    }
    std::vector<std::string> keys = std::move(read).value();
    // Cut before the responses are made, so that "Count 1", the response blocks and the remembered
    // keys all describe the same list.
    if (keys.size() > handshake::kMaxKeys)
        keys.resize(handshake::kMaxKeys);
    if (keys.empty())
        return refuse(message,
            useDomain ? text::FormatText("No security keys defined for domain %08X.", requested)
                      : std::string("No security keys defined."));
    handshake::Bytes fresh(handshake::kChallengeBytes);
    // Without random bytes the request is refused, since a challenge that can be foretold would
    // prove nothing.
    if (!security::CSecurityKeyStore::FillRandom(fresh.data(), fresh.size()))
        return refuse(message, "No random challenge could be made.");

    const handshake::Bytes responses = handshake::AnswerConsoleChallenge(challenge, keys);
    BeginReply(message, opcode::kChallenge, ReplyEcho {}, m_settings.typeWord);
    message.Put(kStatus, 1);
    message.PutCount1(static_cast<std::uint32_t>(keys.size()));
    message.PutResponse(responses.data(), responses.size());
    message.PutChallenge(fresh.data(), fresh.size());
    // Remembered only now that no refusal can follow. The keys are kept with the challenge so that
    // the response is checked against this very list, even if the key store changes in between.
    m_challenge = std::move(fresh);
    m_challengeKeys = std::move(keys);
    return Outcome::Reply;
}

AgentHandshake::Outcome AgentHandshake::OnResponse(net::CAgentMessage& message)
{
    const handshake::Bytes blocks = message.GetResponse();
    const std::uint32_t count = message.GetCount1();
    const std::uint32_t choice = message.GetCount2();
    // A challenge is answered once, whatever comes of it.
    const handshake::Bytes challenge = std::move(m_challenge);
    const std::vector<std::string> keys = std::move(m_challengeKeys);
    // A moved-from vector is only in some valid state. The explicit clear makes it empty, which is
    // the mark for "no challenge outstanding".
    m_challenge.clear();
    m_challengeKeys.clear();
    if (challenge.empty())
        return refuse(message, "No challenge has been answered on this connection.");

    const auto proof = handshake::CheckConsoleResponse(challenge, blocks, count, keys);
    if (!proof)
        return refuse(message, "Agent <-> Console security key mismatch.");
    // The proof shows which key the console used; the choice, its "Count 2", selects the agent key
    // for the other direction. A choice that fits no key is refused even though the proof held.
    const auto texts = handshake::AgentSessionTexts(keys, *proof, choice);
    if (!texts)
        return refuse(message, text::FormatText("The response names no agent key (%u).", choice));

    m_authenticated = true;
    // A flag of its own is needed because empty pending texts also carry a meaning: in
    // compatibility mode they tell AfterReplySent to remove the strings.
    m_textsPending = true;
    m_pendingTexts = m_settings.compatibility ? std::nullopt : texts;
    m_log.Info(text::FormatText("%s: link secured with console key %u%s", m_connectionName.c_str(),
        proof->peerBlockNumber, m_settings.compatibility ? " (compatibility mode)" : ""));
    BeginReply(message, opcode::kResponse, ReplyEcho {}, m_settings.typeWord);
    message.Put(kStatus, 1);
    message.PutCount2(m_settings.compatibility ? 0 : proof->peerBlockNumber);
    return Outcome::Reply;
}

void AgentHandshake::AfterReplySent(net::CAgentMessage& message)
{
    // Called after every reply, but only an accepted response sets the flag; after the others the
    // current strings stay in force.
    if (!m_textsPending)
        return;
    m_textsPending = false;
    message.SetSendSessionKey(m_pendingTexts ? m_pendingTexts->send : std::string());
    message.SetReceiveSessionKey(m_pendingTexts ? m_pendingTexts->receive : std::string());
    m_pendingTexts.reset();
}

AgentHandshake::Outcome AgentHandshake::refuse(net::CAgentMessage& message, const std::string& text)
{
    m_log.Info(m_connectionName + ": handshake refused: " + text);
    // Keeps the request's opcode, so this one function serves all three steps and the catch in
    // Answer.
    BeginReply(message, message.GetOpcode(), ReplyEcho {}, m_settings.typeWord);
    message.Put(kStatus, 0);
    message.Put(kError, text);
    return Outcome::ReplyAndClose;
}

} // namespace tw::agent
