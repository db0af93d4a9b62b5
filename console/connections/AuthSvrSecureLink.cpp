// The challenge and response that secure the link (opcodes 14 and 15).
//
// The console challenges the server with 64 random bytes; the server answers
// with the challenge encrypted under each of its keys (server label + key)
// and a challenge of its own, which the console answers under each of its
// keys (client label + key). Session strings of mode 3: the console sends
// under the digest text of client label + its key that the server matched and
// receives under the digest text of server label + the key it matched itself.

#include "console/connections/AuthSvrClient.h"

#include "common/net/Blowfish.h"
#include "common/net/Md5Digest.h"
#include "common/net/ProtocolConstants.h"
#include "common/security/DomainList.h"
#include "common/security/SecurityKeyPaths.h"
#include "common/security/SecurityKeyStore.h"
#include "console/core/LogFunctions.h"

#include <openssl/crypto.h>

namespace tw::connections {

namespace {

constexpr std::size_t kChallengeSize = 64;
constexpr std::size_t kCompanionSize = 32;
constexpr std::size_t kResponseSize = 64;

using Bytes = std::vector<std::uint8_t>;

std::string keyText(std::string_view label, const std::string& key)
{
    std::string text(label);
    text += key;
    return text;
}

Bytes encryptedUnder(std::string_view label, const std::string& key, Bytes bytes)
{
    net::CBlowfish cipher;
    cipher.SetKeyText(keyText(label, key));
    cipher.Encrypt(bytes.data(), bytes.size());
    return bytes;
}

} // namespace

Result<std::vector<std::string>> CAuthSvrClient::SecureLinkKeys()
{
    if (m_enhancedSecurity) {
        Result<std::vector<std::string>> domainKeys = m_keys.ReadValidKeys(
            security::CDomainList::FormatSubKey(security::kConsoleDomainKeysPattern, m_domainId));
        // Only a domain that has no key here falls back to the plain keys:
        // a store that cannot be read must not drop the domain.
        if (!domainKeys || !domainKeys->empty())
            return domainKeys;
        // This machine has no key of the domain: use the plain keys and stop
        // claiming the domain in later requests.
        m_enhancedSecurity = false;
        m_domainId = 0;
    }
    return m_keys.ReadValidKeys(security::kConsoleKeys);
}

bool CAuthSvrClient::SecureLink(QString& error)
{
    // Without MD5 neither the keys can be read nor the session strings made.
    try {
        return secureLink(error);
    } catch (const net::DigestUnavailable& unavailable) {
        error = QString::fromUtf8(unavailable.what());
        LogError(QStringLiteral("Secure Link"), error);
        return false;
    }
}

bool CAuthSvrClient::secureLink(QString& error)
{
    Result<std::vector<std::string>> read = SecureLinkKeys();
    if (!read) {
        // No mismatch: the same keys may match once the store can be read.
        error = QStringLiteral("The security keys could not be read.");
        return false;
    }
    const std::vector<std::string> keys = std::move(read).value();
    Bytes challenge(kChallengeSize);
    Bytes companion(kCompanionSize);
    if (!security::CSecurityKeyStore::FillRandom(companion.data(), companion.size())
        || !security::CSecurityKeyStore::FillRandom(challenge.data(), challenge.size())) {
        error = QStringLiteral("No random challenge could be made.");
        return false;
    }

    net::CAuthSvrMessage& challengeRequest = BeginRequest(authsvr::kSvrChallenge);
    challengeRequest.Put(authsvr::handshake::kChallenge, challenge.data(), challenge.size());
    challengeRequest.Put(authsvr::handshake::kCompanion, companion.data(), companion.size());
    if (m_domainInfoReceived)
        challengeRequest.Put(authsvr::handshake::kUseDomainKeys, m_enhancedSecurity);
    if (!Transact(error) || !ReplyStatus(error))
        return false;

    // The server's answers come in the order of its keys. Taking the first
    // answer that one of ours matches picks the key the server will pick when
    // it checks our responses, so both sides derive the same session strings
    // even when the two key sets are held in different slot orders.
    const std::uint32_t answerCount = m_message.Get(authsvr::handshake::kResponseCount);
    const Bytes answers = m_message.Get(authsvr::handshake::kResponses);
    std::vector<Bytes> expected;
    for (const std::string& key : keys)
        expected.push_back(encryptedUnder(net::kAuthServerLabel, key, challenge));
    std::uint32_t serverKeyNumber = 0; // position of the matched answer plus one
    std::size_t matchedKey = 0;
    for (std::uint32_t w = 0; w < answerCount && (w + 1) * kResponseSize <= answers.size() && !serverKeyNumber; ++w) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // In constant time: a compare that stopped at the first differing
            // byte would let the peer time out the expected answer.
            if (CRYPTO_memcmp(expected[i].data(), answers.data() + w * kResponseSize, kResponseSize) == 0) {
                serverKeyNumber = w + 1;
                matchedKey = i;
                break;
            }
        }
    }
    if (serverKeyNumber == 0) {
        error = QStringLiteral("Console <-> Authorization Server security key mismatch.");
        return false;
    }

    const Bytes serverChallenge = m_message.Get(authsvr::handshake::kChallenge);
    Bytes responses;
    for (const std::string& key : keys) {
        const Bytes response = encryptedUnder(net::kAuthClientLabel, key, serverChallenge);
        responses.insert(responses.end(), response.begin(), response.end());
    }
    net::CAuthSvrMessage& responseRequest = BeginRequest(authsvr::kSvrResponse);
    responseRequest.Put(authsvr::handshake::kResponses, responses.data(), responses.size());
    responseRequest.Put(authsvr::handshake::kKeyNumber, serverKeyNumber);
    responseRequest.Put(authsvr::handshake::kResponseCount, static_cast<std::uint32_t>(keys.size()));
    if (m_domainInfoReceived)
        responseRequest.Put(authsvr::handshake::kUseDomainKeys, m_enhancedSecurity);
    if (!Transact(error) || !ReplyStatus(error))
        return false;

    const std::uint32_t accepted = m_message.Get(authsvr::handshake::kKeyNumber);
    if (accepted >= 1 && accepted <= keys.size()
        && m_settings.GetCommsPreferences().encryption == CommsPreferences::kMostSecure) {
        UseSessionStrings(net::CMd5Digest::DigestText(keyText(net::kAuthClientLabel, keys[accepted - 1])),
            net::CMd5Digest::DigestText(keyText(net::kAuthServerLabel, keys[matchedKey])));
    }
    return true;
}

void CAuthSvrClient::UseSessionStrings(const std::string& send, const std::string& receive)
{
    m_message.SetSendSessionKey(send);
    m_message.SetReceiveSessionKey(receive);
    // The console's transport takes mode-3 strings from the link.
    net::CNetMessage::SetSocketSessionKeys(m_socket, send, receive);
    m_mode = net::kModeSessionKey;
}

} // namespace tw::connections
