// The secure link against the real server: mode 3 on the wire after the
// handshake, key sets in other orders, mismatches, the "fastest" preference
// and the keys of an enhanced-security domain.

#include "console/connections/tests/AuthSvrTestBed.h"
#include "console/connections/tests/TrafficTap.h"

#include "common/security/DomainList.h"
#include "common/security/EnhancedSecuritySettings.h"
#include "testing/FipsOnlyDefaults.h"

#include <gtest/gtest.h>

namespace tw::connections::testing {
namespace secure_link_test {

const QString kLoopback = QStringLiteral("127.0.0.1");

// Starts a server of its own for each test. A derived fixture that needs other server keys stores
// them first and then calls this SetUp.
class SecureLinkTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_bed.StartServer()); }

    // A setting written and read back: the server understood the request
    // and the console the reply.
    void ExpectSettingRoundTrip(CAuthSvrClient& client)
    {
        client.RegisterUser(QStringLiteral("alice"), kComputer);
        ASSERT_TRUE(client.RegSetString(QStringLiteral("Colour"), QStringLiteral("blue")));
        EXPECT_EQ(client.RegGetString(QStringLiteral("Colour"), QStringLiteral("none")), QStringLiteral("blue"));
    }

    AuthSvrTestBed m_bed;
};

// The position after the message with opcode 15: where the secure link ends.
std::size_t afterHandshake(const std::vector<net::MessageHeader>& headers)
{
    // With the opcodes 19, 21, 22, 26, 14 and 15 the match is at index 5 and the result is 6.
    // Without a 15 the result is the number of headers, which leaves no message to check after the
    // handshake.
    for (std::size_t i = 0; i < headers.size(); ++i) {
        if (headers[i].opcode == 15)
            return i + 1;
    }
    return headers.size();
}

TEST_F(SecureLinkTest, EveryMessageAfterTheHandshakeTravelsInMode3)
{
    // The client connects to the tap's port instead of the server's, so the headers of both
    // directions can be looked at afterwards.
    TrafficTap tap(m_bed.Server().Port());
    const auto client = m_bed.MakeClient();
    QString error;
    ASSERT_TRUE(client->Connect(kLoopback, QString::number(tap.Port()), error)) << error.toStdString();
    ASSERT_TRUE(client->SecureLink(error)) << error.toStdString();
    EXPECT_EQ(client->GetEncryption(), net::kModeSessionKey);

    ExpectSettingRoundTrip(*client);
    ASSERT_TRUE(
        client->WriteFile(false, QStringLiteral("Notes.txt"), { QStringLiteral("one"), QStringLiteral("two") }, error));
    QStringList lines;
    ASSERT_TRUE(client->ReadFileLines(false, QStringLiteral("Notes.txt"), lines, error));
    EXPECT_EQ(lines, QStringList({ QStringLiteral("one"), QStringLiteral("two") }));
    QString holder;
    QString computer;
    EXPECT_TRUE(client->TakeLock(3, QStringLiteral("Item"), QStringLiteral("Library"), holder, computer));
    client->ReleaseLock(3, QStringLiteral("Item"), QStringLiteral("Library"));
    // The headers are compared only after the client has closed its connection and the tap has
    // stopped, so nothing is added to them during the checks.
    client->CloseSocket();
    tap.Stop();

    // Both directions are held to the same counts: six messages of handshake and seven after it,
    // 13 headers each. The seven are the three calls in ExpectSettingRoundTrip, then the file's
    // write and read, and the lock's taking and release.
    for (const auto& headers : { tap.ClientHeaders(), tap.ServerHeaders() }) {
        const std::size_t start = afterHandshake(headers);
        ASSERT_EQ(start, 6u) << "19, 21, 22, 26, 14 and 15 come first";
        ASSERT_EQ(headers.size(), start + 7) << "seven requests and their replies";
        for (std::size_t i = start; i < headers.size(); ++i)
            EXPECT_EQ(headers[i].encryption, net::kModeSessionKey)
                << "message " << i << ", opcode " << headers[i].opcode;
    }
}

TEST_F(SecureLinkTest, KeysHeldInAnotherOrderAgreeOnTheSessionStrings)
{
    // The console holds the server's second key first, then one the server lacks, then the
    // server's first key. Matching by position would find no common key here; the link has to
    // match the keys by their value.
    m_bed.SetConsoleKeys({ kServerKeys[1], "another key", kServerKeys[0] });
    const auto client = m_bed.MakeClient();
    ASSERT_TRUE(m_bed.LogOn(*client, QStringLiteral("alice")));
    EXPECT_EQ(client->GetEncryption(), net::kModeSessionKey);
    ExpectSettingRoundTrip(*client);
}

TEST_F(SecureLinkTest, AConsoleWithoutAMatchingKeyIsRefused)
{
    // No key at all and only a wrong key must end alike, with the same text.
    for (const std::vector<std::string>& keys :
        { std::vector<std::string>(), std::vector<std::string> { "other key" } }) {
        m_bed.SetConsoleKeys(keys);
        const auto client = m_bed.MakeClient();
        QString error;
        ASSERT_TRUE(client->Connect(kLoopback, m_bed.Port(), error));
        EXPECT_FALSE(client->SecureLink(error));
        EXPECT_EQ(error, QStringLiteral("Console <-> Authorization Server security key mismatch."));
        // The refused link leaves the client in the message key mode; it must not report the
        // session key mode it never reached.
        EXPECT_EQ(client->GetEncryption(), net::kModeMessageKey);
    }
}

// A key store that cannot be read is not taken for one without keys: the
// link says so rather than that the keys differ.
TEST_F(SecureLinkTest, AKeyStoreThatCannotBeReadIsNoMismatch)
{
    // The damage is done before the client is made, so the link meets it on its first attempt.
    // Connect still succeeds, as the keys are first needed by SecureLink.
    m_bed.DamageConsoleKeys();
    const auto client = m_bed.MakeClient();
    QString error;
    ASSERT_TRUE(client->Connect(kLoopback, m_bed.Port(), error));
    EXPECT_FALSE(client->SecureLink(error));
    EXPECT_EQ(error, QStringLiteral("The security keys could not be read."));
}

// Where OpenSSL offers no MD5 the keys cannot be read: the link fails with
// that reason instead of ending the console, and succeeds once MD5 is back.
TEST_F(SecureLinkTest, WithoutMd5TheLinkFailsWithItsReason)
{
    // The connection is made while MD5 is still offered, so that only SecureLink meets the
    // refusal.
    const auto client = m_bed.MakeClient();
    QString error;
    ASSERT_TRUE(client->Connect(kLoopback, m_bed.Port(), error));
    {
        // MD5 is refused until this object's scope ends. The SecureLink after the scope uses the
        // same client and no new Connect, so the failed attempt must leave the connection usable.
        const testsupport::FipsOnlyDefaults fipsOnly;
        ASSERT_TRUE(fipsOnly.IsSet());
        EXPECT_FALSE(client->SecureLink(error));
    }
    EXPECT_TRUE(error.startsWith(QStringLiteral("MD5 is not available on this system"))) << error.toStdString();
    EXPECT_TRUE(client->SecureLink(error)) << error.toStdString();
}

TEST_F(SecureLinkTest, TheFastestPreferenceVerifiesTheLinkButKeepsItsMode)
{
    const auto client = m_bed.MakeClient();
    m_bed.Comms().set({ .encryption = 1 }); // the client reads the settings when it connects
    ASSERT_TRUE(m_bed.LogOn(*client, QStringLiteral("alice")));
    // LogOn succeeds, yet the mode is not the session key mode the other tests end in: the
    // preference decides which mode stays in use. The round trip then shows that both sides agree
    // on it.
    EXPECT_EQ(client->GetEncryption(), net::kModeInverted);
    ExpectSettingRoundTrip(*client);
}

// Gives the server an enhanced-security domain with one key in slot 0. The console's store gets no
// domain key here; a test that wants one adds it.
class DomainSecureLinkTest : public SecureLinkTest {
protected:
    static constexpr std::uint32_t kDomainId = 0x2A;

    void SetUp() override
    {
        // The domain and its key are stored before the base SetUp starts the server, so it runs
        // with them from its start.
        ASSERT_TRUE(security::SaveEnhancedSecuritySettings(m_bed.ServerKeys(), "Test Domain", kDomainId));
        ASSERT_TRUE(m_bed.ServerKeys().SetKey(security::kInternalKeys, 0, "domain key"));
        SecureLinkTest::SetUp();
    }
};

TEST_F(DomainSecureLinkTest, TheDomainKeysSecureTheLinkWhenTheConsoleHoldsThem)
{
    // The console keeps a domain's keys under a sub key formatted from the domain's ID. The key's
    // text has to equal the one SetUp gave the server.
    m_bed.SetConsoleKeys(
        { "domain key" }, security::CDomainList::FormatSubKey(security::kConsoleDomainKeysPattern, kDomainId));
    const auto client = m_bed.MakeClient();
    ASSERT_TRUE(m_bed.LogOn(*client, QStringLiteral("alice")));
    EXPECT_TRUE(client->HasDomain());
    EXPECT_EQ(client->GetDomainId(), kDomainId);
    EXPECT_EQ(client->GetEncryption(), net::kModeSessionKey);
    ExpectSettingRoundTrip(*client);
}

TEST_F(DomainSecureLinkTest, WithoutTheDomainKeysTheStandardKeysAreUsedAndTheDomainDropped)
{
    const auto client = m_bed.MakeClient();
    QString error;
    ASSERT_TRUE(client->Connect(kLoopback, m_bed.Port(), error));
    // Connect alone already tells the client of the server's domain, before any key is compared.
    // SecureLink is what drops it when the console has no key for it, so the checks stand on both
    // sides of that call.
    EXPECT_TRUE(client->HasDomain());
    EXPECT_EQ(client->GetDomainId(), kDomainId);
    ASSERT_TRUE(client->SecureLink(error)) << error.toStdString();
    EXPECT_FALSE(client->HasDomain());
    // A dropped domain also resets its ID to 0, so no 0x2A is left behind for later use.
    EXPECT_EQ(client->GetDomainId(), 0u);
    ExpectSettingRoundTrip(*client);
}

} // namespace secure_link_test
} // namespace tw::connections::testing
