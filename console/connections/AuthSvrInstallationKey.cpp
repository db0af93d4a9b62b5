// Obtaining a domain key with an installation key (opcode 20).
//
// The request names the key by its first half and carries a random nonce;
// the server seals the domain key under the second half, which never
// travels. The request and the sealed reply are the ones every installing
// component shares (InstallationKeyExchange.h).

#include "console/connections/AuthSvrClient.h"

#include "common/security/InstallationKey.h"
#include "common/security/InstallationKeyExchange.h"

namespace tw::connections {

bool CAuthSvrClient::RequestInstallationKey(const QString& address, const QString& port, const QString& installationKey,
    QString& keyText, std::uint32_t& keySlot, std::uint32_t& domainId, QString& domainName, QString& error) const
{
    const security::CInstallationKey key(installationKey.toStdString());
    if (!key.IsValid()) {
        error = QStringLiteral("The given installation key is not in a valid format.");
        return false;
    }
    const auto nonce = security::DrawInstallationNonce();
    if (!nonce) {
        error = QString::fromStdString(nonce.status().message());
        return false;
    }

    // A connection of its own: the console's link stays as it is.
    CAuthSvrClient client(m_host, m_keys, m_settings);
    if (!client.Connect(address, port, error))
        return false;
    net::CAuthSvrMessage& request = client.BeginRequest(authsvr::kUseInstallationKey);
    security::PutInstallationKeyRequest(request, key, kComponentConsole, *nonce);
    if (!client.Transact(error))
        return false;

    const auto installed = security::OpenInstallationKeyReply(client.m_message, key, *nonce);
    if (!installed) {
        error = QString::fromStdString(installed.status().message());
        return false;
    }
    keyText = QString::fromStdString(installed->keyText);
    keySlot = installed->keySlot;
    domainId = installed->domainId;
    domainName = QString::fromStdString(installed->domainName);
    return true;
}

} // namespace tw::connections
