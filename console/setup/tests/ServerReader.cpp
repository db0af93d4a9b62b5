/*
 * Reads an authorization server back through the console's own client, so that setup tests judge
 * what the server holds and not what the setup program claims. Connect has to succeed before the
 * other calls are of use. Accounts and Profiles both go through Read and hand the lines to the
 * parsers of the access code.
 */
#include "console/setup/tests/ServerReader.h"

#include "console/access/AccessEntries.h"

#include <gtest/gtest.h>

namespace tw::setup::testing {

ServerReader::ServerReader(const std::string& registryFolder)
    : m_keys(registryFolder)
{
}

bool ServerReader::Connect(std::uint16_t port, QString& error)
{
    // The second call runs only on an open connection; either failure leaves its text in `error`.
    if (!m_client.Connect(QStringLiteral("127.0.0.1"), QString::number(port), error) || !m_client.SecureLink(error))
        return false;
    m_client.RegisterUser(QStringLiteral("system"), connections::testing::kComputer);
    return true;
}

std::optional<QStringList> ServerReader::Read(bool system, const QString& fileName)
{
    QStringList lines;
    QString error;
    std::uint32_t code = 0;
    if (m_client.ReadFile(system, fileName, lines, error, code))
        return lines;
    // A read that fails for another reason marks the test as failed, but the caller still gets
    // nullopt and goes on.
    EXPECT_EQ(code, connections::CAuthSvrClient::kFileNotFound) << error.toStdString();
    return std::nullopt;
}

std::vector<access::CUserAccount> ServerReader::Accounts()
{
    const QString name = QStringLiteral("User Accounts.txt");
    // A missing file is parsed as no lines, so a test that must tell it from an empty one calls
    // Read.
    return access::ParseUserAccounts(Read(true, name).value_or(QStringList()), QStringLiteral("User Accounts"), name);
}

std::vector<access::CAccessProfile> ServerReader::Profiles()
{
    const QString name = QStringLiteral("User Profiles.txt");
    return access::ParseAccessProfiles(
        Read(true, name).value_or(QStringList()), false, QStringLiteral("Account Profiles"), name);
}

bool ServerReader::Validate(const QString& user, const QString& password, QString& error)
{
    QString profile;
    return m_client.ValidateUser(user, password, true, profile, error);
}

QStringList AccountNames(const std::vector<access::CUserAccount>& accounts)
{
    QStringList names;
    for (const access::CUserAccount& account : accounts)
        names << account.GetUserName();
    return names;
}

} // namespace tw::setup::testing
