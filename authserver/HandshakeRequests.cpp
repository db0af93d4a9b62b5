// The challenge and response that authenticate a client and agree the
// session strings of encryption mode 3, and the requests a client may send
// before it is authenticated.

#include "authserver/Connection.h"
#include "authserver/RequestHandlers.h"
#include "authserver/ServerKeys.h"
#include "authserver/ServerLog.h"
#include "authserver/ServerSettings.h"

#include "common/net/AuthSvrMessage.h"
#include "common/net/Blowfish.h"
#include "common/net/Md5Digest.h"
#include "common/net/ProtocolConstants.h"
#include "common/security/SecurityKeyStore.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace tw::authserver {

namespace {

constexpr std::string_view kKeyMismatchText = "Authorization Server <-> Client security key mismatch.";
constexpr std::string_view kKeysUnreadableText = "The security keys could not be read.";
// Consoles send 64-byte challenges; the encrypted copies for every key must
// stay far below the largest message a client can receive.
constexpr std::size_t kMaxChallengeReplyBytes = 1 << 20;

std::string keyText(std::string_view label, const std::string& key)
{
    std::string text(label);
    text += key;
    return text;
}

// Encrypts `bytes` in place under the key text of a label and a key.
void encryptUnder(std::string_view label, const std::string& key, std::uint8_t* bytes, std::size_t length)
{
    net::CBlowfish cipher;
    cipher.SetKeyText(keyText(label, key));
    cipher.Encrypt(bytes, length);
}

} // namespace

void SvrChallenge(RequestContext& request)
{
    ServerLog& log = GetServerLog();
    net::CAuthSvrMessage& message = request.message;
    Connection& connection = request.connection;
    const bool useDomainKeys = message.Get(authsvr::handshake::kUseDomainKeys);
    const std::vector<std::uint8_t> challenge = message.Get(authsvr::handshake::kChallenge);
    log.TraceText(9, "SvrChallenge()");
    log.Trace(9, "  Use domain keys ...: %s", yesNo(useDomainKeys));
    log.Trace(9, "  Challenge size ....: %zu", challenge.size());
    log.Trace(9, "  Key size ..........: %zu", message.Get(authsvr::handshake::kCompanion).size());
    log.TraceText(9, "");

    const bool filled
        = security::CSecurityKeyStore::FillRandom(connection.SecondBlock(), Connection::kSecondSize).isOk()
        && security::CSecurityKeyStore::FillRandom(connection.ChallengeBlock(), Connection::kChallengeSize).isOk();
    message.Clear();
    message.Put(authsvr::handshake::kChallenge, connection.ChallengeBlock(), Connection::kChallengeSize);
    message.Put(authsvr::handshake::kCompanion, connection.SecondBlock(), Connection::kSecondSize);
    // A block that is not all random is no challenge to answer.
    connection.SetChallengeOutstanding(filled);

    // A store that cannot be read (no descriptor free, say) is not one
    // without keys.
    const Result<std::vector<std::string>> read = ValidServerKeys(useDomainKeys);
    if (!read)
        log.Trace(1, "  Security keys not read: %s", read.status().message().c_str());
    const std::vector<std::string> keys = read ? *read : std::vector<std::string>();
    std::uint32_t status = 0;
    std::string text;
    if (!filled) {
        text = "No random challenge could be made.";
    } else if (challenge.size() % 8 != 0 || challenge.size() * keys.size() > kMaxChallengeReplyBytes) {
        text = "Invalid challenge length.";
    } else if (!read) {
        text = kKeysUnreadableText;
    } else if (keys.empty()) {
        text = "No security keys defined.";
    } else {
        std::vector<std::uint8_t> encrypted(keys.size() * challenge.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            std::uint8_t* slice = encrypted.data() + i * challenge.size();
            std::copy(challenge.begin(), challenge.end(), slice);
            encryptUnder(net::kAuthServerLabel, keys[i], slice, challenge.size());
        }
        message.Put(authsvr::handshake::kResponses, encrypted.data(), encrypted.size());
        message.Put(authsvr::handshake::kResponseCount, static_cast<std::uint32_t>(keys.size()));
        status = 1;
    }
    message.Put(authsvr::reply::kStatus, status);
    message.Put(authsvr::reply::kErrorText, text);
    request.Send();
    if (status == 1)
        connection.AddAuthentication(Connection::kChallengeAnswered);
}

void SvrResponse(RequestContext& request)
{
    ServerLog& log = GetServerLog();
    net::CAuthSvrMessage& message = request.message;
    Connection& connection = request.connection;
    const bool useDomainKeys = message.Get(authsvr::handshake::kUseDomainKeys);
    const std::vector<std::uint8_t> responses = message.Get(authsvr::handshake::kResponses);
    const std::uint32_t count = message.Get(authsvr::handshake::kResponseCount);
    const std::uint32_t clientKeyNumber = message.Get(authsvr::handshake::kKeyNumber);
    log.TraceText(9, "SvrResponse()");
    log.Trace(9, "  Use domain keys ...: %s", yesNo(useDomainKeys));
    log.Trace(9, "  Response size .....: %zu", responses.size());
    log.Trace(9, "  # Values ..........: %u", count);
    log.TraceText(9, "");

    // Without a challenge sent on this connection the block holds zeros,
    // whose answer is fixed for a key; and a challenge answered once could
    // otherwise be answered again with a response seen on the way. Such a
    // response is refused before any key is read or any digest made.
    const bool challenged = connection.TakeChallenge();
    std::vector<std::string> keys;
    if (challenged) {
        Result<std::vector<std::string>> read = ValidServerKeys(useDomainKeys);
        if (read)
            keys = std::move(read).value();
    }
    const std::size_t responseCount = std::min<std::size_t>(count, responses.size() / Connection::kChallengeSize);
    std::size_t matchedResponse = 0; // position plus one; 0 for none
    const std::string* matchedKey = nullptr;
    for (const std::string& key : keys) {
        std::uint8_t expected[Connection::kChallengeSize];
        std::memcpy(expected, connection.ChallengeBlock(), sizeof expected);
        encryptUnder(net::kAuthClientLabel, key, expected, sizeof expected);
        for (std::size_t i = 0; i < responseCount && !matchedKey; ++i) {
            // The client sends as many responses to one challenge as it
            // likes: a compare that stopped at the first differing byte would
            // time out the expected response byte by byte.
            if (CRYPTO_memcmp(expected, responses.data() + i * sizeof expected, sizeof expected) == 0) {
                matchedResponse = i + 1;
                matchedKey = &key;
            }
        }
        if (matchedKey)
            break;
    }

    // Mode 3 needs both strings; a key position that names no key sets none.
    // Made before anything changes: a system without MD5 throws here.
    std::optional<std::pair<std::string, std::string>> session;
    if (matchedKey && clientKeyNumber != 0 && clientKeyNumber <= keys.size()) {
        session.emplace(net::CMd5Digest::DigestText(keyText(net::kAuthServerLabel, *matchedKey)),
            net::CMd5Digest::DigestText(keyText(net::kAuthClientLabel, keys[clientKeyNumber - 1])));
    }

    message.Clear();
    message.Put(authsvr::handshake::kKeyNumber, static_cast<std::uint32_t>(matchedResponse));
    message.Put(authsvr::reply::kStatus, matchedKey ? 1 : 0);
    message.Put(authsvr::reply::kErrorText, kKeyMismatchText);
    request.Send();
    if (!matchedKey)
        return;
    connection.AddAuthentication(Connection::kResponseMatched);
    if (session)
        request.SetSessionAfterReply(std::move(session->first), std::move(session->second));
}

void SendKeys(RequestContext& request)
{
    GetServerLog().TraceText(9, "SendKeys()");
    request.message.Clear();
    request.message.Put(authsvr::send_keys::kKeys, {});
    request.Send();
}

void GetServerVersion(RequestContext& request)
{
    request.message.Clear();
    request.message.Put(authsvr::server_version::kVersion, 1);
    request.Send();
}

void GetDomainInfo(RequestContext& request)
{
    GetServerLog().TraceText(9, "GetDomainInfo()");
    const ServerDomain domain = LoadServerDomain();
    net::CAuthSvrMessage& message = request.message;
    message.Clear();
    message.Put(authsvr::domain_info::kEnhancedSecurity, domain.enabled);
    if (domain.enabled) {
        message.Put(authsvr::domain_info::kDomainName, domain.name);
        message.Put(authsvr::domain_info::kDomainId, domain.id);
    }
    message.Put(authsvr::reply::kStatus, 1);
    request.Send();
}

void GetConfigFlags(RequestContext& request)
{
    const std::uint32_t flags = GetServerSettings().Proxy() ? 7 : 6;
    ServerLog& log = GetServerLog();
    log.TraceText(9, "GetConfigFlags()");
    log.Trace(9, "  Config Flags ...: %08x", flags);
    log.TraceText(9, "");
    request.message.Clear();
    request.message.Put(authsvr::reply::kStatus, 1);
    request.message.Put(authsvr::config_flags::kFlags, flags);
    request.Send();
}

void UnknownOpCode(RequestContext& request)
{
    const std::uint32_t opcode = request.message.GetOpcode();
    GetServerLog().PrintLines({ "UnknownOpCode()", "  Client address ...: " + request.connection.PeerAddress(),
        text::FormatText("Unknown Op Code ....: %u <- Not Supported", opcode), "" });
    request.SendStatus(0, text::FormatText("Unknown Operation Request (%u)", opcode));
}

} // namespace tw::authserver
