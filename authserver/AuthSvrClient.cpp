#include "authserver/AuthSvrClient.h"

#include "authserver/InstallationKeyRecord.h"
#include "authserver/ServerCommsHost.h"
#include "authserver/ServerLog.h"

#include "common/net/AuthSvrMessage.h"
#include "common/net/SocketError.h"
#include "common/security/InstallationKey.h"
#include "common/security/InstallationKeyExchange.h"
#include "common/security/SealedKey.h"
#include "common/security/SecurityKeyStore.h"
#include "common/text/Format.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>

#include <cstdlib>

namespace tw::authserver {
namespace {

constexpr unsigned kReceiveTimeoutSeconds = 1000;
constexpr unsigned kSendTimeoutSeconds = 500;
constexpr int kLowWaterMark = 16;
constexpr std::size_t kSlots = security::kKeySlots;

std::string socketErrorText()
{
    return net::CSocketError(net::GetLastSocketError()).text();
}

// Fails with the log entry and the error text of a socket step.
bool fail(const std::string& title, std::string& errorText)
{
    errorText = socketErrorText();
    GetServerLog().PrintError(title, { errorText });
    return false;
}

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

CAuthSvrClient::CAuthSvrClient()
    : m_message(std::make_unique<net::CAuthSvrMessage>(net::TransportPolicy::server(), GetServerCommsHost()))
{
}

CAuthSvrClient::~CAuthSvrClient() = default;

bool CAuthSvrClient::Connect(const std::string& address, const std::string& port, std::string& errorText)
{
    m_socket.reset();
    errorText.clear();
    sockaddr_in peer {};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<std::uint16_t>(std::strtol(port.c_str(), nullptr, 10)));
    if (::inet_pton(AF_INET, address.c_str(), &peer.sin_addr) != 1) {
        addrinfo hints {};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        const int result = ::getaddrinfo(address.c_str(), nullptr, &hints, &found);
        if (result != 0) {
            net::SetLastSocketError(net::wsaErrorFromAddrInfo(result));
            return fail(text::FormatText("Getting host information for \"%s\"", address.c_str()), errorText);
        }
        peer.sin_addr = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
        ::freeaddrinfo(found);
    }
    m_socket.reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!m_socket.isValid()) {
        net::SetLastSocketErrorFromErrno();
        return fail("Creating a socket", errorText);
    }
    const net::CSocketOptions options(m_socket.get());
    options.SetRecvTimeout(kReceiveTimeoutSeconds);
    options.SetSendTimeout(kSendTimeoutSeconds);
    options.SetOptionNamed(SO_RCVLOWAT, "Recv low water", kLowWaterMark);
    options.SetOptionNamed(SO_SNDLOWAT, "Send low water", kLowWaterMark);
    if (::connect(m_socket.get(), reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
        net::SetLastSocketErrorFromErrno();
        m_socket.reset();
        return fail("Connecting to socket", errorText);
    }

    // What the server says about itself; the outcome does not change the result.
    std::string ignored;
    m_message->Reset(19);
    if (transact(ignored))
        m_version = m_message->GetUInt(0);
    m_message->Reset(21);
    if (transact(ignored) && m_message->GetUInt(1) != 0) {
        m_domainEnabled = m_message->GetBool(2);
        m_domainId = m_message->GetUInt(5);
    }
    return true;
}

bool CAuthSvrClient::transact(std::string& errorText)
{
    if (!m_socket.isValid()) {
        errorText = "Not connected to an Authorization Server.";
        return false;
    }
    if (m_message->Transact(m_socket.get(), false, errorText))
        return true;
    if (errorText.empty())
        errorText = "The Authorization Server closed the connection without a reply.";
    return false;
}

bool CAuthSvrClient::RequestCloneKeys(const std::string& keyText, CloneKeys& keys, std::string& errorText)
{
    std::string key = keyText;
    bool legacy = false;
    if (const std::size_t slash = keyText.find('/'); slash != std::string::npos) {
        key = keyText.substr(0, slash);
        for (std::size_t start = slash + 1; start <= keyText.size();) {
            const std::size_t end = std::min(keyText.find('/', start), keyText.size());
            const std::string modifier = upper(keyText.substr(start, end - start));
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
    const std::uint32_t nonce = *drawn;
    const security::CInstallationKey installationKey(key);
    if (!installationKey.IsValid()) {
        errorText = "The given installation key is not in a valid format.";
        return false;
    }

    m_message->Reset(20);
    if (!legacy)
        m_message->PutUInt(6, nonce);
    m_message->PutBlob(3, installationKey.KeyId().data(), installationKey.KeyId().size());
    m_message->PutUInt(4, kComponentAuthServer);
    if (!transact(errorText))
        return false;
    if (m_message->GetUInt(1) == 0) {
        errorText = m_message->GetString(5);
        return false;
    }
    keys.maintenanceKeys = m_message->GetStringArray(4);
    keys.internalKeys = m_message->GetStringArray(5);
    if (keys.maintenanceKeys.empty() || keys.internalKeys.empty()) {
        errorText = "The specified Authorization Server is not configured for Enhanced Security,\n"
                    "or does not support cloning.";
        return false;
    }
    keys.domainId = m_message->GetUInt(5);
    keys.domainName = m_message->GetString(7);
    // Exactly ten slots: entries past the tenth are ignored, missing ones stay empty.
    keys.maintenanceKeys.resize(kSlots);
    keys.internalKeys.resize(kSlots);
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
        std::string& maintenance = keys.maintenanceKeys[slot];
        std::string& internal = keys.internalKeys[slot];
        if (maintenance.empty() || internal.empty()) {
            maintenance.clear();
            internal.clear();
            continue;
        }
        for (std::string* text : { &maintenance, &internal }) {
            const auto sealed = security::HexToBytes(*text);
            const auto opened = sealed ? security::UnsealKeyText(*sealed, !legacy, nonce, installationKey.CipherHalf())
                                       : Result<std::string>(sealed.status());
            if (!opened) {
                errorText = sealed ? opened.status().message() : "The Authorization Server sent a damaged key record.";
                return false;
            }
            *text = *opened;
        }
    }
    return true;
}

} // namespace tw::authserver
