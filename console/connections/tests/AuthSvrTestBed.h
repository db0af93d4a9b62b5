#pragma once
// A real authorization server on loopback for the client's tests, and the
// console's side of the keys: a key store in a private registry folder.
//
// The server holds the standard keys kServerKeys in slots 0 and 2; the
// console starts with the same two keys in slots 0 and 1.

#include "console/connections/AuthSvrClient.h"
#include "console/connections/ConsoleCommsHost.h"
#include "console/connections/tests/CommsPreferencesHolder.h"

#include "authserver/tests/ServerProcess.h"
#include "common/security/MachineIdentity.h"
#include "common/security/SecurityKeyPaths.h"
#include "common/security/SecurityKeyStore.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tw::connections::testing {

inline const std::vector<std::string> kServerKeys = { "alpha key", "gamma key" };
inline const QString kComputer = QStringLiteral("PC");

// A key store over a registry folder of its own, with the machine identity
// chosen in that registry.
class PrivateKeyStore {
public:
    explicit PrivateKeyStore(const std::string& registryFolder);
    const security::CSecurityKeyStore& Store() const { return m_store; }
    // Leaves the existing key of the sub-key path in a form the registry
    // refuses to read, as a damaged store is; a test failure when the key
    // is missing.
    void Damage(std::string_view subKey) const;

private:
    security::CMachineIdentity m_identity;
    security::CSecurityKeyStore m_store;
};

class AuthSvrTestBed {
public:
    explicit AuthSvrTestBed(std::vector<std::string> configLines = {});

    // Stores the server's keys before the first start, then starts it.
    bool StartServer(const std::vector<std::string>& arguments = { "-debug" });
    authserver::testing::ServerProcess& Server() { return m_server; }
    QString Port() const { return QString::number(m_server.Port()); }
    // The server's own key store (its keys and Enhanced Security settings).
    const security::CSecurityKeyStore& ServerKeys() { return m_serverKeys.Store(); }
    // Before StartServer: gives the server the Enhanced Security domain and
    // a maintenance and an internal key in the slot, and has it issue an
    // installation key for consoles and agents with unlimited uses and no
    // expiry (option -SI). The key's shown text; a test failure and an
    // empty text when none was issued.
    QString IssueInstallationKey(
        std::uint32_t domainId, const std::string& domainName, unsigned slot, const std::string& internalKey);

    // Replaces the console's keys of the sub tree by `keys` in slots 0, 1, ...
    void SetConsoleKeys(const std::vector<std::string>& keys, std::string_view subTree = security::kConsoleKeys);
    const security::CSecurityKeyStore& ConsoleKeys() const { return m_consoleKeys.Store(); }
    void DamageConsoleKeys(std::string_view subTree = security::kConsoleKeys) const { m_consoleKeys.Damage(subTree); }

    // A client of the console's keys and of the bed's comms host and settings.
    std::unique_ptr<CAuthSvrClient> MakeClient();
    // The comms preferences of the bed's clients and host (built-in values at start).
    CommsPreferencesHolder& Comms() { return m_comms; }
    CConsoleCommsHost& CommsHost() { return m_commsHost; }
    // Connect, SecureLink and RegisterUser; a test failure when one fails.
    bool LogOn(CAuthSvrClient& client, const QString& user, const QString& computer = kComputer) const;

private:
    testsupport::TempFolder m_folder;
    authserver::testing::ServerProcess m_server;
    PrivateKeyStore m_serverKeys;
    PrivateKeyStore m_consoleKeys;
    bool m_serverKeysStored = false;
    CommsPreferencesHolder m_comms;
    CConsoleCommsHost m_commsHost { m_comms };
};

} // namespace tw::connections::testing
