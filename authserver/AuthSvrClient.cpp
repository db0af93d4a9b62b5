/*
 * Connects to another authorization server over TCP, asks for its version and domain, and on
 * request fetches its key pairs with an installation key and unseals them. A single m_message
 * carries the request out and then holds the reply, so an exchange runs as Reset, Put, transact
 * and Get, and reply fields must be read before the next Reset. Connect has to come before
 * RequestCloneKeys. A failed exchange drops the socket, and later requests fail at once until
 * Connect is called again.
 */
#include "authserver/AuthSvrClient.h"

#include "authserver/InstallationKeyRecord.h"
#include "authserver/ServerCommsHost.h"
#include "authserver/ServerLog.h"

#include "common/net/AuthSvrMessage.h"
#include "common/net/ConnectTcp.h"
#include "common/net/SocketCalls.h"
#include "common/net/SocketError.h"
#include "common/security/InstallationKey.h"
#include "common/security/InstallationKeyExchange.h"
#include "common/security/SealedKey.h"
#include "common/security/SecurityKeyStore.h"
#include "common/text/DecimalText.h"
#include "common/text/Format.h"
#include "common/text/StringUtilities.h"

#include <optional>
#include <string>

namespace tw::authserver {
namespace {

using namespace std::chrono_literals;

constexpr net::TcpOptions kOptions { 1000s, 500s, 16, 16 };
constexpr std::size_t kSlots = security::kKeySlots;

std::string socketErrorText()
{
    return net::CSocketError(net::GetLastSocketError()).text();
}

// Fails with the log entry and the error text of a socket step.
bool fail(const std::string& title, std::string& errorText)
{
    // The text is fetched before the log is written, because output done by the log could replace
    // the last socket error.
    errorText = socketErrorText();
    GetServerLog().PrintError(title, { errorText });
    return false;
}

// Connect leaves the switch by break, so the final return also serves a value outside the listed
// steps. The address appears in the title for Resolve alone.
std::string stepTitle(net::ConnectStep step, const std::string& address)
{
    switch (step) {
    case net::ConnectStep::Resolve:
        return text::FormatText("Getting host information for \"%s\"", address.c_str());
    case net::ConnectStep::CreateSocket:
        return "Creating a socket";
    case net::ConnectStep::Connect:
        break;
    }
    return "Connecting to socket";
}

} // namespace

CAuthSvrClient::CAuthSvrClient()
    : m_message(std::make_unique<net::CAuthSvrMessage>(net::TransportPolicy::server(), GetServerCommsHost()))
{
}

CAuthSvrClient::~CAuthSvrClient() = default;

bool CAuthSvrClient::Connect(const std::string& address, const std::string& port, std::string& errorText)
{
    // An earlier connection is given up first: when the port is bad or the connect fails, the
    // object is left with no socket instead of the old one.
    m_socket.reset();
    errorText.clear();
    const std::optional<std::uint16_t> number = text::ParsePort(port);
    if (!number) {
        errorText = "The port \"" + port + "\" is not a number from 1 to 65535.";
        return false;
    }
    net::TcpConnection connection = net::ConnectTcp(address, *number, kOptions);
    if (!connection)
        return fail(stepTitle(connection.failedStep, address), errorText);
    m_socket = std::move(connection.socket);

    // What the server says about itself; the outcome does not change the result.
    std::string ignored;
    m_message->Reset(net::authsvr::kGetServerVersion);
    if (transact(ignored))
        m_version = m_message->Get(net::authsvr::server_version::kVersion);
    m_message->Reset(net::authsvr::kGetDomainInfo);
    // Status 0 marks a refused request. The domain fields then keep what they held, which is false
    // and 0 on a new object.
    if (transact(ignored) && m_message->Get(net::authsvr::reply::kStatus) != 0) {
        m_domainEnabled = m_message->Get(net::authsvr::domain_info::kEnhancedSecurity);
        m_domainId = m_message->Get(net::authsvr::domain_info::kDomainId);
    }
    // True means that the TCP connection was made. If one of the two queries failed, transact has
    // already closed the socket, and the next request reports that it is not connected.
    return true;
}

bool CAuthSvrClient::transact(std::string& errorText)
{
    if (!m_socket.isValid()) {
        errorText = "Not connected to an Authorization Server.";
        return false;
    }
    // Saved now because Transact puts the reply into the same m_message, after which GetOpcode
    // gives the reply's opcode.
    const std::uint32_t opcode = m_message->GetOpcode();
    bool exchanged = false;
    if (net::bytesWaiting(m_socket.get())) {
        // Sent while no request was outstanding: a reply sent twice, or a
        // peer out of step.
        errorText = "The Authorization Server sent a message that no request asked for.";
    } else if (m_message->Transact(m_socket.get(), false, errorText)) {
        // The server answers with the request's opcode: another one is the
        // reply to an earlier request.
        exchanged = m_message->GetOpcode() == opcode;
        if (!exchanged)
            errorText = "The Authorization Server answered request " + std::to_string(opcode)
                + " with a reply to request " + std::to_string(m_message->GetOpcode()) + ".";
    } else if (errorText.empty()) {
        // Transact can fail without giving a text; the caller shows errorText to the user, so it
        // must not stay empty.
        errorText = "The Authorization Server closed the connection without a reply.";
    }
    // A request that got no reply may still be answered, and nothing in a
    // reply names its request: kept, the connection would hand that late
    // reply, or the copy waiting now, to the next request as its answer.
    if (!exchanged)
        m_socket.reset();
    return exchanged;
}

// Checks the key text locally before anything is sent, then makes one exchange and unseals the
// reply in place. On false, `keys` may be partly filled or hold a mix of sealed and opened texts,
// so use it only after true.
bool CAuthSvrClient::RequestCloneKeys(const std::string& keyText, CloneKeys& keys, std::string& errorText)
{
    std::string key = keyText;
    bool legacy = false;
    if (const std::size_t slash = keyText.find('/'); slash != std::string::npos) {
        key = keyText.substr(0, slash);
        // Running while start <= size keeps an empty last modifier: "K/" gives start 2 and size 2,
        // reads "" and is refused. For "K/migrate" the key is "K", the modifier is read from 2 to
        // 9 and matches in upper case, and start becomes 10, which ends the loop.
        for (std::size_t start = slash + 1; start <= keyText.size();) {
            const std::size_t end = std::min(keyText.find('/', start), keyText.size());
            const std::string modifier = text::AsciiUpper(keyText.substr(start, end - start));
            if (modifier != "MIGRATE") {
                errorText = text::FormatText("Unknown modifier /%s on installation key.", modifier.c_str());
                return false;
            }
            legacy = true;
            start = end + 1;
        }
    }
    const auto drawn = security::DrawInstallationNonce();
    if (!drawn) {
        errorText = "No random bytes can be had from the system.";
        return false;
    }
    // The same nonce goes into the request and into the unsealing below, which ties the sealed
    // keys to this request. With MIGRATE it is neither sent nor checked.
    const std::uint32_t nonce = *drawn;
    const security::CInstallationKey installationKey(key);
    if (!installationKey.IsValid()) {
        errorText = "The given installation key is not in a valid format.";
        return false;
    }

    m_message->Reset(net::authsvr::kUseInstallationKey);
    if (!legacy)
        m_message->Put(net::authsvr::installation_key::kNonce, nonce);
    // The request travels unencrypted, so it carries just the key id. The cipher half is kept here
    // and is what opens the sealed keys in the reply.
    m_message->Put(
        net::authsvr::installation_key::kKeyId, installationKey.KeyId().data(), installationKey.KeyId().size());
    m_message->Put(net::authsvr::installation_key::kComponent, kComponentAuthServer);
    if (!transact(errorText))
        return false;
    if (m_message->Get(net::authsvr::reply::kStatus) == 0) {
        errorText = m_message->Get(net::authsvr::reply::kErrorText);
        return false;
    }
    keys.maintenanceKeys = m_message->Get(net::authsvr::installation_key::kMaintenanceKeys);
    keys.internalKeys = m_message->Get(net::authsvr::installation_key::kInternalKeys);
    // An accepted request can still bring no keys, so a missing list counts as a failure before
    // any other field of `keys` is filled.
    if (keys.maintenanceKeys.empty() || keys.internalKeys.empty()) {
        errorText = "The specified Authorization Server is not configured for Enhanced Security,\n"
                    "or does not support cloning.";
        return false;
    }
    keys.domainId = m_message->Get(net::authsvr::installation_key::kDomainId);
    keys.domainName = m_message->Get(net::authsvr::installation_key::kDomainName);
    // Exactly ten slots: entries past the tenth are ignored, missing ones stay empty.
    keys.maintenanceKeys.resize(kSlots);
    keys.internalKeys.resize(kSlots);
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
        std::string& maintenance = keys.maintenanceKeys[slot];
        std::string& internal = keys.internalKeys[slot];
        // A slot is usable only as a pair. If one half is missing the other is cleared too, so
        // callers see both texts or neither.
        if (maintenance.empty() || internal.empty()) {
            maintenance.clear();
            internal.clear();
            continue;
        }
        for (std::string* text : { &maintenance, &internal }) {
            // Unsealing runs only on text that decoded as hex; otherwise the decoding status is
            // carried into `opened`, so the single test below catches both failures.
            const auto sealed = security::HexToBytes(*text);
            const auto opened = sealed ? security::UnsealKeyText(*sealed, !legacy, nonce, installationKey.CipherHalf())
                                       : Result<std::string>(sealed.status());
            if (!opened) {
                // A failed unsealing reports its own message, while text that is not hex gets the
                // fixed one. A single bad slot fails the whole request.
                errorText = sealed ? opened.status().message() : "The Authorization Server sent a damaged key record.";
                return false;
            }
            *text = *opened;
        }
    }
    return true;
}

} // namespace tw::authserver
