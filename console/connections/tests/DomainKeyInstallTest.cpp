// Joining a security domain with a key issued by the real server (-SI): the
// key lands under the domain's sub-key, the domain in the known domains, and
// a key that cannot be stored is never reported as installed.

#include "console/connections/DomainKeyInstall.h"
#include "console/connections/tests/AuthSvrTestBed.h"
#include "console/connections/tests/KeyStoreChecks.h"

#include "common/security/DomainList.h"
#include "common/security/EnhancedSecuritySettings.h"

#include "testing/FipsOnlyDefaults.h"
#include "testing/Loopback.h"

#include <gtest/gtest.h>

namespace tw::connections::testing {
namespace domain_key_install_test {

// Shown in two forms below: 0x2A is 42, so messages say ID=0000002a, in eight hex digits, while
// the known domains list says 42=.
constexpr std::uint32_t kDomainId = 0x2A;
const std::string kDomainSubKey = security::CDomainList::FormatSubKey(security::kConsoleDomainKeysPattern, kDomainId);

class DomainKeyInstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before StartServer, since the bed writes the domain and the keys into the
        // server's registry and has the key issued in a separate run. Slot 4 is the key number the
        // messages name.
        m_issued = m_bed.IssueInstallationKey(kDomainId, "Test Domain", 4, "domain key");
        ASSERT_FALSE(m_issued.isEmpty());
        ASSERT_TRUE(m_bed.StartServer());
    }

    bool apply(const QString& text, QString& message)
    {
        return ApplyInstallationKey(*m_client, m_bed.ConsoleKeys(), text, message);
    }
    // Asks for the port on each call, so the text still fits after a test has restarted the
    // server.
    QString fullText() const { return QStringLiteral("127.0.0.1:%1:%2").arg(m_bed.Port(), m_issued); }

    AuthSvrTestBed m_bed;
    std::unique_ptr<CAuthSvrClient> m_client = m_bed.MakeClient();
    QString m_issued;
};

TEST_F(DomainKeyInstallTest, AnIssuedKeyStoresTheDomainKeyAndTheDomain)
{
    QString message;
    // Spaces around each part and a key in lower case are accepted.
    ASSERT_TRUE(apply(QStringLiteral(" 127.0.0.1 : %1 : %2 ").arg(m_bed.Port(), m_issued.toLower()), message))
        << message.toStdString();
    EXPECT_EQ(message, QStringLiteral("Key 4 installed for domain Test Domain (ID=0000002a)."));
    EXPECT_EQ(StoredKey(m_bed.ConsoleKeys(), kDomainSubKey, 4), "domain key");
    EXPECT_EQ(KnownDomains(m_bed.ConsoleKeys()), std::vector<std::string> { "42=Test Domain" });
}

TEST_F(DomainKeyInstallTest, TextsThatDoNotNameServerPortAndKey)
{
    // The two expected messages tell how far a text got: the usage text means it could not be
    // split into server, port and key, the other that only the key was wrong.
    const QString usage
        = QStringLiteral("You must specify an installation key as:\n    auth-svr:key        or\n    auth-svr:port:key");
    const QString badKey = QStringLiteral("The given installation key is not in a valid format.");
    const struct {
        QString text;
        QString message;
    } cases[] = {
        { QStringLiteral("127.0.0.1"), usage },
        { QString(), usage },
        { QStringLiteral("a:1:b:c"), usage },
        { QStringLiteral(" :KEY"), usage },
        { QStringLiteral("127.0.0.1: :KEY"), usage },
        { QStringLiteral("127.0.0.1:1: "), usage },
        { QStringLiteral("[::1]"), usage },
        { QStringLiteral("[::1:KEY"), usage },
        { QStringLiteral("[::1]x:KEY"), usage },
        { QStringLiteral("[::1]:0:KEY"), usage },
        { QStringLiteral("[]:KEY"), usage },
        // Two parts take the default port; the key is checked before any connection.
        { QStringLiteral("127.0.0.1:NOT-A-KEY"), badKey },
        { QStringLiteral("127.0.0.1:%1:NOT-A-KEY").arg(m_bed.Port()), badKey },
    };
    // Each case starts with an empty message, so a text left over from the case before cannot
    // pass.
    for (const auto& c : cases) {
        QString message;
        EXPECT_FALSE(apply(c.text, message)) << c.text.toStdString();
        EXPECT_EQ(message, c.message) << c.text.toStdString();
    }
    // None of the refused texts may leave a domain behind.
    EXPECT_TRUE(KnownDomains(m_bed.ConsoleKeys()).empty());
}

TEST_F(DomainKeyInstallTest, AnIPv6ServerInBracketsIsAskedForTheKey)
{
    const QString badKey = QStringLiteral("The given installation key is not in a valid format.");
    // The bad-key message proves the split worked: the colons inside the brackets were taken as
    // part of the address, with or without a port after it.
    for (const QString& text : { QStringLiteral("[::1]:NOT-A-KEY"), QStringLiteral(" [::1] : NOT-A-KEY"),
             QStringLiteral("[::1]:7250:NOT-A-KEY") }) {
        QString message;
        EXPECT_FALSE(apply(text, message)) << text.toStdString();
        EXPECT_EQ(message, badKey) << text.toStdString();
    }

    // A valid key goes to the server named: here nothing listens there.
    QString message;
    // The port goes in by its own arg() call because the form that takes several arguments at once
    // accepts strings only.
    EXPECT_FALSE(apply(QStringLiteral("[::1]:%1:%2").arg(testsupport::freeLoopbackPort()).arg(m_issued), message));
    EXPECT_FALSE(message.isEmpty());
    // The wording of a connection error is left open; it only must not be the usage text, which
    // would mean the address was not understood.
    EXPECT_FALSE(message.startsWith(QStringLiteral("You must specify"))) << message.toStdString();
    EXPECT_TRUE(KnownDomains(m_bed.ConsoleKeys()).empty());
}

TEST_F(DomainKeyInstallTest, ADomainRenamedOnItsServerIsStoredWithTheNewName)
{
    QString message;
    ASSERT_TRUE(apply(fullText(), message)) << message.toStdString();
    // A second domain, with ID 7, shows later that storing a renamed domain leaves other entries
    // alone.
    ASSERT_TRUE(security::CDomainList(m_bed.ConsoleKeys().MachineRegistry())
                    .Write(m_bed.ConsoleKeys().Identity().GetId(), security::kKnownDomains, "Other", 7));

    // The name is changed while the server is down, so the next start finds it.
    m_bed.Server().Stop();
    ASSERT_TRUE(security::SaveEnhancedSecuritySettings(m_bed.ServerKeys(), "Renamed Domain", kDomainId));
    ASSERT_TRUE(m_bed.StartServer());
    // The same installation key is applied a second time, which works because it was issued for
    // unlimited uses.
    ASSERT_TRUE(apply(fullText(), message)) << message.toStdString();
    EXPECT_EQ(message, QStringLiteral("Key 4 installed for domain Renamed Domain (ID=0000002a)."));
    // Domain 42 appears once, under its new name: the entry is matched by ID, not by name.
    EXPECT_EQ(KnownDomains(m_bed.ConsoleKeys()), (std::vector<std::string> { "7=Other", "42=Renamed Domain" }));
}

TEST_F(DomainKeyInstallTest, ADomainNameWithAPercentSignIsReportedAsTheServerNamesIt)
{
    m_bed.Server().Stop();
    // The name contains Qt's own place markers. A message filled in by chained arg() calls would
    // replace the %1 inside the name with the next value, such as the ID.
    ASSERT_TRUE(security::SaveEnhancedSecuritySettings(m_bed.ServerKeys(), "Sales%1 %2", kDomainId));
    ASSERT_TRUE(m_bed.StartServer());
    QString message;
    ASSERT_TRUE(apply(fullText(), message)) << message.toStdString();
    EXPECT_EQ(message, QStringLiteral("Key 4 installed for domain Sales%1 %2 (ID=0000002a)."));
    EXPECT_EQ(KnownDomains(m_bed.ConsoleKeys()), std::vector<std::string> { "42=Sales%1 %2" });
}

TEST_F(DomainKeyInstallTest, AKeyThatCannotBeStoredIsReportedAsAFailure)
{
    BlockDomain2AKeys(m_bed.ConsoleKeys());
    QString message;
    EXPECT_FALSE(apply(fullText(), message));
    EXPECT_EQ(message, QStringLiteral("Unable to store key 4 for domain Test Domain (ID=0000002a)."));
    // A domain whose key was not stored must not be listed as known either.
    EXPECT_TRUE(KnownDomains(m_bed.ConsoleKeys()).empty());
}

TEST_F(DomainKeyInstallTest, WithoutMd5NoKeyIsAskedForOrStoredAndTheReasonIsGiven)
{
    QString message;
    {
        // Lives only in this block, so MD5 is back for the second attempt below.
        const testsupport::FipsOnlyDefaults fipsOnly;
        ASSERT_TRUE(fipsOnly.IsSet());
        EXPECT_FALSE(apply(fullText(), message));
    }
    // Only the start is compared, as more text may follow the reason.
    EXPECT_TRUE(message.startsWith(QStringLiteral("The key cannot be stored: MD5 is not available on this system")))
        << message.toStdString();
    EXPECT_EQ(StoredKey(m_bed.ConsoleKeys(), kDomainSubKey, 4), "<none>");
    EXPECT_TRUE(KnownDomains(m_bed.ConsoleKeys()).empty());
    // The server was not asked: the installation key still serves.
    ASSERT_TRUE(apply(fullText(), message)) << message.toStdString();
    EXPECT_EQ(StoredKey(m_bed.ConsoleKeys(), kDomainSubKey, 4), "domain key");
}

TEST_F(DomainKeyInstallTest, AServerThatCannotBeReachedGivesTheConnectionError)
{
    QString message;
    EXPECT_FALSE(apply(QStringLiteral("127.0.0.1:%1:%2").arg(testsupport::freeLoopbackPort()).arg(m_issued), message));
    EXPECT_FALSE(message.isEmpty());
    // The message for an installed key starts with "Key ", so this rules out a false report of
    // success.
    EXPECT_FALSE(message.startsWith(QStringLiteral("Key ")));
    EXPECT_TRUE(KnownDomains(m_bed.ConsoleKeys()).empty());
}

} // namespace domain_key_install_test
} // namespace tw::connections::testing
