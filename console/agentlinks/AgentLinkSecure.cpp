// The security handshake of a link: domain membership (36), the console's
// challenge (24) and its answer to the agent's (25), then the session
// strings of encryption mode 3, or compatibility mode when the agent chose
// no console key.

#include "console/agentlinks/AgentLink.h"

#include "console/agentlinks/ConnectionsContext.h"
#include "console/core/LogFunctions.h"
#include "console/core/Privilege.h"

#include "common/handshake/ConsoleHalf.h"
#include "common/net/AgentFields.h"
#include "common/net/AgentMessage.h"
#include "common/net/AgentOpcodes.h"
#include "common/net/Md5Digest.h"
#include "common/net/TransportPolicy.h"
#include "common/net/WireFormat.h"
#include "common/security/DomainList.h"
#include "common/security/SecurityKeyPaths.h"
#include "common/security/SecurityKeyStore.h"
#include "common/security/SystemRandom.h"

namespace tw::connections {

namespace agent_link_secure {

// NoteCompatibility puts this pair into both of its texts and follows it with a line starting
// "message, please upgrade", so the second line has to keep ending in the middle of that sentence.
const QString kUpgradeLine1 = QStringLiteral("This mode is used for KOR Agents from version 2.2 and earlier, and");
const QString kUpgradeLine2 = QStringLiteral("is provided to aid in migrations to KOR version 2.3.  To avoid this");

} // namespace agent_link_secure

// One message object serves every request and then holds its reply, so whatever is needed from a
// reply is read before the next Reset. True with code 0 covers both outcomes of a finished
// handshake, session strings installed or compatibility mode; on false, code is 5 and text holds
// the reason.
bool CAgentLink::SecureLink(quint32 window, std::uint32_t context, std::uint32_t lparam, int& code, QString& text)
{
    namespace field = net::agent;
    namespace opcode = net::agent::opcode;
    constexpr int kFailed = 5;
    const LinkEnvironment environment = GetEnvironment();
    code = 0;
    net::CAgentMessage message(net::TransportPolicy::console(), m_context.Host());
    // The session strings exist only once this handshake has ended, so a preference for
    // session-key mode travels under message-key mode here. Other preferences are used unchanged.
    message.SetEncryption(environment.prefs.encryption == int(net::kModeSessionKey)
            ? net::kModeMessageKey
            : std::uint32_t(environment.prefs.encryption));
    // Returns false so that an error path can set the code, set the text and post the status in
    // one return statement.
    const auto fail = [&](const QString& reason) {
        code = kFailed;
        text = reason;
        PostStatus(window, context, kLinkConnecting, text, lparam);
        return false;
    };
    // Without MD5 neither the keys can be read nor the session strings made.
    const auto noDigest = [&](const net::DigestUnavailable& unavailable) {
        LogError(QStringLiteral("Secure Link"), QString::fromUtf8(unavailable.what()));
        return fail(QString::fromUtf8(unavailable.what()));
    };
    const auto progress = [&](const QString& step) {
        text = step;
        PostStatus(window, context, kLinkConnecting, text, lparam);
    };

    std::string error;
    bool member = false;
    bool useDomain = false;
    if (environment.hasDomain) {
        progress(QStringLiteral("Checking domain membership"));
        message.Reset(opcode::kDomain);
        message.PutDomainId(environment.domainId);
        // A failed exchange is not fatal here: both flags stay false and the handshake goes on
        // with the console's own keys. A status of 0 also keeps useDomain false, whatever the
        // reply's domain flag says.
        if (Exchange(message, error)) {
            member = message.Get(field::kStatus) != 0;
            useDomain = member && message.GetUseDomain();
        }
    }

    // The challenge has to stay unchanged until FindCommonKey, which checks the agent's response
    // against it. The key block is not needed again once it is sent.
    handshake::Bytes keyBlock(handshake::kConsoleKeyBlockBytes);
    handshake::Bytes challenge(handshake::kChallengeBytes);
    if (!security::FillSystemRandom(keyBlock.data(), keyBlock.size())
        || !security::FillSystemRandom(challenge.data(), challenge.size()))
        return fail(QStringLiteral("No random challenge could be made."));

    // Writes into the message as it stands, so it has to follow the Reset of each request. A
    // console that is no member sends neither field; a member sends its domain id even when
    // useDomain is false.
    const auto putDomain = [&] {
        if (member) {
            message.PutUseDomain(useDomain);
            message.PutDomainId(environment.domainId);
        }
    };
    message.Reset(opcode::kChallenge);
    message.PutChallenge(challenge.data(), challenge.size());
    message.Put(field::kKey, keyBlock.data(), keyBlock.size());
    putDomain();
    progress(QStringLiteral("Sending challenge"));
    if (!Exchange(message, error))
        return fail(QString::fromStdString(error) + QStringLiteral(" (sending challenge)"));
    // The agent did answer, but a status of 0 means it refused, so the reason comes from its reply
    // and not from the transport error above.
    if (message.Get(field::kStatus) == 0)
        return fail(QStringLiteral("Sending challenge: ") + QString::fromStdString(message.Get(field::kError)));

    // The keys come from the domain's own subkey only when the agent reported both membership and
    // domain use; otherwise the console keys are read.
    const std::string subKey = useDomain
        ? security::CDomainList::FormatSubKey(security::kConsoleDomainKeysPattern, environment.domainId)
        : std::string(security::kConsoleKeys);
    // A store that cannot be read is no mismatch: the keys may well match
    // once it can be read again.
    Result<std::vector<std::string>> read = std::vector<std::string>();
    try {
        read = m_context.Keys().ReadValidKeys(subKey);
    } catch (const net::DigestUnavailable& unavailable) {
        return noDigest(unavailable);
    }
    if (!read)
        return fail(QStringLiteral("The security keys could not be read."));
    // The order of this list must not change from here on: ownKeyIndex is a position in it, its
    // size goes to the agent as count 1, and the same list is used for the answer and the session
    // strings.
    const std::vector<std::string> keys = std::move(read).value();
    const std::optional<handshake::BlockMatch> common
        = handshake::FindCommonKey(challenge, message.GetResponse(), message.GetCount1(), keys);
    if (!common)
        return fail(QStringLiteral("Console <-> Agent security key mismatch."));
    {
        // The lock covers just these two fields, not the exchanges around them. The match is
        // provisional: m_keyMatched goes back to false below if no session strings result.
        std::lock_guard lock(m_lock);
        m_matchedKeyIndex = int(common->ownKeyIndex);
        m_keyMatched = true;
    }

    // Has to come before the Reset, because the agent's challenge is still read from the reply to
    // the previous request.
    const handshake::Bytes answer = handshake::AnswerAgentChallenge(message.GetChallenge(), keys);
    message.Reset(opcode::kResponse);
    message.PutResponse(answer.data(), answer.size());
    message.PutCount1(std::uint32_t(keys.size()));
    message.PutCount2(common->peerBlockNumber);
    putDomain();
    progress(QStringLiteral("Sending response"));
    if (!Exchange(message, error))
        return fail(QString::fromStdString(error) + QStringLiteral(" (sending response)"));
    if (message.Get(field::kStatus) == 0)
        return fail(QStringLiteral("Sending response: ") + QString::fromStdString(message.Get(field::kError)));

    // The choice counts from 1, so a choice of 3 is stored as m_agentKeyIndex 2.
    const std::uint32_t choice = message.GetCount2();
    std::optional<handshake::SessionTexts> texts;
    try {
        // With any other encryption preference texts stays empty, and the link then takes the same
        // compatibility path as when no strings could be made.
        if (environment.prefs.encryption == int(net::kModeSessionKey))
            texts = handshake::ConsoleSessionTexts(keys, *common, choice);
    } catch (const net::DigestUnavailable& unavailable) {
        return noDigest(unavailable);
    }
    {
        // The key state and the socket's session strings change under one lock, so code that takes
        // m_lock does not see one without the other. The removal makes sure that no earlier
        // strings remain attached to this socket.
        std::lock_guard lock(m_lock);
        if (texts) {
            m_agentKeyIndex = int(choice - 1);
            net::CNetMessage::SetSocketSessionKeys(m_socket, texts->send, texts->receive);
        } else {
            m_keyMatched = false;
            net::CNetMessage::RemoveSocketSessionKeys(m_socket);
        }
    }
    // Called after the lock is released, so the logging does not hold up other users of m_lock.
    if (!texts)
        NoteCompatibility();
    code = 0;
    text = QStringLiteral("Link secured");
    return true;
}

void CAgentLink::NoteCompatibility()
{
    namespace notice = agent_link_secure;
    const QString& title = m_definition.GetTitle();
    LogLines(QStringLiteral("%1: using compatibility mode").arg(title),
        { QStringLiteral("The agent %1 is being contacted in compatibility mode.").arg(title), QString(),
            notice::kUpgradeLine1, notice::kUpgradeLine2,
            QStringLiteral("message, please upgrade the agent on %1 to the latest version.").arg(title) },
        kLogTrace, kStatusWarning);
    // The privilege is tested first, so a profile without DefineServers never asks for the notice
    // and does not use it up.
    if (!GetEnvironment().profile.HasPrivilege(int(shell::Privilege::DefineServers))
        || !m_context.TakeCompatibilityNotice())
        return;
    LogError(QStringLiteral("Agents using compatibility mode"),
        QStringList { QStringLiteral("At least one agent is being contacted in compatibility mode."), QString(),
            notice::kUpgradeLine1, notice::kUpgradeLine2,
            QStringLiteral("message, please upgrade all agents to the latest version."), QString(),
            QStringLiteral("For more details on which agents are using compatibility mode, see"),
            QStringLiteral("the Trace tab of this Logfile window.") });
}

} // namespace tw::connections
