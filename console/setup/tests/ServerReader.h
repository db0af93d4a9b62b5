#pragma once
// What the setup tests read back from an authorization server: a console
// connection with the keys of a machine registry folder, registered as
// "system", that reads files and checks passwords as the logon does.

#include "console/access/AccessProfile.h"
#include "console/access/UserAccount.h"
#include "console/connections/AuthSvrClient.h"
#include "console/connections/ConsoleCommsHost.h"
#include "console/connections/tests/AuthSvrTestBed.h"
#include "console/connections/tests/CommsPreferencesHolder.h"

#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace tw::setup::testing {

class ServerReader {
public:
    // The console keys are those stored in `registryFolder`.
    explicit ServerReader(const std::string& registryFolder);

    const security::CSecurityKeyStore& Keys() const { return m_keys.Store(); }
    // Connects, secures the link and registers as "system"; false with the error.
    bool Connect(std::uint16_t port, QString& error);
    // The file's lines; nullopt when the server has no such file (a read
    // failure is a test failure).
    std::optional<QStringList> Read(bool system, const QString& fileName);
    // The accounts and profiles of the system-wide area that their
    // checksums let through.
    std::vector<access::CUserAccount> Accounts();
    std::vector<access::CAccessProfile> Profiles();
    // The logon's check of a user's password; the error text when it fails.
    bool Validate(const QString& user, const QString& password, QString& error);

private:
    connections::testing::PrivateKeyStore m_keys;
    connections::testing::CommsPreferencesHolder m_comms;
    connections::CConsoleCommsHost m_host { m_comms };
    connections::CAuthSvrClient m_client { m_host, m_keys.Store(), m_comms };
};

// The names of the accounts, in file order.
QStringList AccountNames(const std::vector<access::CUserAccount>& accounts);

} // namespace tw::setup::testing
