/*
 * Builds the two sides of a logon: a server process with keys in its own registry, and a console
 * key store in a temporary folder. Server keys are stored through the server's own command line on
 * the first start, while installation keys need settings and keys written straight into its
 * registry before the issuing run. Clients made here read the console's store, so a test shapes a
 * logon by changing those keys before it connects.
 */
#include "console/connections/tests/AuthSvrTestBed.h"

#include "common/security/EnhancedSecuritySettings.h"
#include "common/security/InstallationKey.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tw::connections::testing {

namespace {

// Only the registry source is replaced; the others keep their defaults. The folder is created
// first, so that it exists when the registry is opened on it.
security::MachineIdentitySources sourcesIn(const std::string& registryFolder)
{
    std::filesystem::create_directories(registryFolder);
    security::MachineIdentitySources sources;
    sources.registry = registry::Registry(registryFolder);
    return sources;
}

} // namespace

// The identity is declared before the store and so is built first, as the store is constructed
// from it. Both work on the same folder.
PrivateKeyStore::PrivateKeyStore(const std::string& registryFolder)
    : m_identity(sourcesIn(registryFolder))
    , m_store(m_identity, registry::Registry(registryFolder))
{
}

void PrivateKeyStore::Damage(std::string_view subKey) const
{
    const auto folder = m_store.MachineRegistry().folderOf(m_store.KeyPath(subKey));
    // Ends only this function, not the calling test, which goes on with the failure recorded.
    ASSERT_TRUE(folder) << folder.status().message();
    std::ofstream file(*folder / ".key", std::ios::trunc);
    file << "not a line of a key file\n";
    ASSERT_TRUE(file.flush());
}

// The server and the temporary folder are declared before the key stores, whose paths come from
// them.
AuthSvrTestBed::AuthSvrTestBed(std::vector<std::string> configLines)
    : m_server(std::move(configLines))
    , m_serverKeys(m_server.Folder().file("registry/machine"))
    , m_consoleKeys(m_folder.file("console-registry"))
{
    SetConsoleKeys(kServerKeys);
}

bool AuthSvrTestBed::StartServer(const std::vector<std::string>& arguments)
{
    // The keys outlast a stop, so a restart skips this step. The flag is set only after both runs
    // succeed; a failed attempt stores both again next time.
    if (!m_serverKeysStored) {
        if (m_server.Run({ "-K0", kServerKeys[0] }) != 0 || m_server.Run({ "-K2", kServerKeys[1] }) != 0)
            return false;
        m_serverKeysStored = true;
    }
    return m_server.Start(arguments);
}

QString AuthSvrTestBed::IssueInstallationKey(
    std::uint32_t domainId, const std::string& domainName, unsigned slot, const std::string& internalKey)
{
    const std::string maintenanceKey = "maintenance key";
    EXPECT_TRUE(security::SaveEnhancedSecuritySettings(ServerKeys(), domainName, domainId));
    EXPECT_TRUE(ServerKeys().SetKey(security::kMaintenanceKeys, slot, maintenanceKey));
    EXPECT_TRUE(ServerKeys().SetKey(security::kInternalKeys, slot, internalKey));

    // The administrator's answers: not for cloning; consoles and agents, not
    // proxy servers; unlimited uses; no expiry; confirmed.
    m_server.Run({ "-SI" + std::to_string(slot), maintenanceKey }, "n\ny\ny\nn\nu\nn\ny\n");
    const std::string output = m_server.Output();
    const std::string marker = "New installation key generated: ";
    // Takes the last marker if the output holds more than one.
    const std::size_t at = output.rfind(marker);
    EXPECT_NE(at, std::string::npos) << output;
    // The check above does not stop the function, and a position computed from npos would be
    // meaningless.
    if (at == std::string::npos)
        return {};
    const std::string issued = output.substr(at + marker.size(), security::CInstallationKey::kShownLength);
    EXPECT_TRUE(security::CInstallationKey(issued).IsValid()) << issued;
    return QString::fromStdString(issued);
}

void AuthSvrTestBed::SetConsoleKeys(const std::vector<std::string>& keys, std::string_view subTree)
{
    // Goes through all slots, not just the given keys: two keys fill slots 0 and 1, and the rest
    // are deleted, so no key of an earlier, longer list remains.
    for (unsigned slot = 0; slot < security::kKeySlots; ++slot) {
        if (slot < keys.size())
            ASSERT_TRUE(ConsoleKeys().SetKey(subTree, slot, keys[slot]));
        else
            ConsoleKeys().DeleteKey(subTree, slot);
    }
}

std::unique_ptr<CAuthSvrClient> AuthSvrTestBed::MakeClient()
{
    return std::make_unique<CAuthSvrClient>(m_commsHost, ConsoleKeys(), m_comms);
}

bool AuthSvrTestBed::LogOn(CAuthSvrClient& client, const QString& user, const QString& computer) const
{
    QString error;
    const bool connected = client.Connect(QStringLiteral("127.0.0.1"), Port(), error);
    EXPECT_TRUE(connected) << error.toStdString();
    const bool secured = connected && client.SecureLink(error);
    // Passes when the connection already failed, so one cause is not reported twice.
    EXPECT_TRUE(!connected || secured) << error.toStdString();
    if (secured)
        client.RegisterUser(user, computer);
    return secured;
}

} // namespace tw::connections::testing
