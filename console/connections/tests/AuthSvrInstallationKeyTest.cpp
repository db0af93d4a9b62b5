// Obtaining a domain key with an installation key: against the real server
// where it can answer, and against a scripted peer for the replies the real
// server never gives.

#include "console/connections/tests/AuthSvrTestBed.h"
#include "console/connections/tests/ScriptedAuthPeer.h"

#include "common/net/Blowfish.h"
#include "common/security/DomainList.h"
#include "common/security/EnhancedSecuritySettings.h"
#include "common/security/InstallationKey.h"

#include <gtest/gtest.h>

namespace tw::connections::testing {
namespace auth_svr_installation_key_test {

// Tests how a client trades an installation key for the domain key. The key text has two halves:
// the first goes to the server as an identifier, the second stays local and opens the sealed
// record that comes back. Most tests go through request(), which runs one exchange and gathers the
// outputs in an Outcome. The scripted tests wrap an answer in serverWith() and build its record
// with seal(), while the last two talk to the real server.
const QString kLoopback = QStringLiteral("127.0.0.1");
// The half that is sent. The first test compares the bytes the peer received with it.
const security::CInstallationKey::Half kKeyId = { 1, 2, 3, 4, 5, 6, 7, 8 };
// The half that keys the Blowfish cipher in seal(). A client holding kInstallationKey can open the
// record with it although it is never sent.
const security::CInstallationKey::Half kCipherHalf = { 9, 10, 11, 12, 13, 14, 15, 16 };
const QString kInstallationKey = QString::fromStdString(security::CInstallationKey(kKeyId, kCipherHalf).GetText());

// A key text sealed for a nonce as a server seals it; `length` is the
// length byte of the record.
std::vector<std::uint8_t> seal(const std::string& key, std::uint32_t nonce, std::size_t length)
{
    // Length byte, four nonce bytes and key text are rounded up to whole 8-byte cipher blocks.
    // "domain key" has 10 characters, so 5 + 10 + 7 = 22 gives two blocks, 16 bytes. The unused
    // tail keeps the filler 0x5A, and only the length byte tells where the text ends.
    std::vector<std::uint8_t> record((5 + key.size() + 7) / 8 * 8, 0x5A);
    record[0] = static_cast<std::uint8_t>(length);
    // The nonce is stored with its most significant byte first, so 0x01020304 becomes 01 02 03 04
    // in bytes 1 to 4.
    for (int i = 0; i < 4; ++i)
        record[1 + i] = static_cast<std::uint8_t>(nonce >> (24 - 8 * i));
    std::copy(key.begin(), key.end(), record.begin() + 5);
    net::CBlowfish cipher;
    cipher.SetKey(kCipherHalf.data(), kCipherHalf.size());
    // Encryption comes last because it works in place on the complete record, length and nonce
    // included.
    cipher.Encrypt(record.data(), record.size());
    return record;
}

std::vector<std::uint8_t> seal(const std::string& key, std::uint32_t nonce)
{
    // The truthful form: the length byte equals the size of the text. Tests that need a false
    // length call the three-argument overload.
    return seal(key, nonce, key.size());
}

// Answers the four connect requests like a server without domain; opcode 20 goes to `answer`.
ScriptedAuthPeer::Script serverWith(std::function<void(net::CAuthSvrMessage&)> answer)
{
    // `answer` is captured by value because the script runs long after serverWith() has returned.
    return [answer](net::CAuthSvrMessage& message) {
        if (message.GetOpcode() == authsvr::kUseInstallationKey) {
            answer(message);
            return;
        }
        // Request and reply share one message object, so the request's fields are dropped before
        // the reply is filled in. An `answer` that needs a request field, such as the nonce, has
        // to read it before its own Clear().
        message.Clear();
        message.Put(authsvr::server_version::kVersion, 1);
        message.Put(authsvr::reply::kStatus, 1);
    };
}

// What one request produced. The defaults are what a test sees for an output the client left
// untouched.
struct Outcome {
    bool ok = false;
    QString keyText;
    std::uint32_t slot = 0;
    std::uint32_t domainId = 0;
    QString domainName;
    QString error;
};

Outcome request(AuthSvrTestBed& bed, const QString& port, const QString& installationKey = kInstallationKey)
{
    Outcome outcome;
    // Each call uses a new client that lives only for this statement, so no connection or state
    // carries over from one request to the next.
    outcome.ok = bed.MakeClient()->RequestInstallationKey(kLoopback, port, installationKey, outcome.keyText,
        outcome.slot, outcome.domainId, outcome.domainName, outcome.error);
    return outcome;
}

TEST(AuthSvrInstallationKeyTest, TheSealedDomainKeyIsOpenedWithTheSecondHalf)
{
    // Declared before the peer, so these outlive the script that writes to them by reference.
    std::vector<std::uint8_t> sentKeyId;
    std::uint32_t component = 0;
    ScriptedAuthPeer peer(serverWith([&](net::CAuthSvrMessage& message) {
        sentKeyId = message.Get(authsvr::installation_key::kKeyId);
        component = message.Get(authsvr::installation_key::kComponent);
        // The record must carry the nonce of this very request, so it is sealed before Clear()
        // wipes the message.
        const std::vector<std::uint8_t> sealed = seal("domain key", message.Get(authsvr::installation_key::kNonce));
        message.Clear();
        message.Put(authsvr::reply::kStatus, 1);
        message.Put(authsvr::installation_key::kSealedKey, sealed.data(), sealed.size());
        message.Put(authsvr::installation_key::kKeyNumber, 3);
        message.Put(authsvr::installation_key::kDomainId, 0x2A);
        message.Put(authsvr::installation_key::kDomainName, "Test Domain");
    }));
    AuthSvrTestBed bed;
    const Outcome outcome = request(bed, QString::number(peer.Port()));
    ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(outcome.keyText, QStringLiteral("domain key"));
    EXPECT_EQ(outcome.slot, 3u);
    EXPECT_EQ(outcome.domainId, 0x2Au);
    EXPECT_EQ(outcome.domainName, QStringLiteral("Test Domain"));
    // The peer saw exactly the eight bytes of kKeyId, so nothing of the cipher half was sent in
    // this field.
    EXPECT_EQ(sentKeyId, std::vector<std::uint8_t>(kKeyId.begin(), kKeyId.end())) << "only the first half travels";
    EXPECT_EQ(component, CAuthSvrClient::kComponentConsole);
}

TEST(AuthSvrInstallationKeyTest, RepliesThatDoNotOpenAreRefused)
{
    // Each row pairs a scripted answer with the exact error text expected from the client. The
    // first three rows report success in the status field, so there it is the client itself that
    // has to refuse.
    const struct {
        const char* name;
        std::function<void(net::CAuthSvrMessage&)> answer;
        QString error;
    } cases[] = {
        { "another nonce",
            [](net::CAuthSvrMessage& message) {
                // Key and length are right and only the nonce is one too high, as in a record
                // sealed for some other request.
                const std::vector<std::uint8_t> sealed
                    = seal("domain key", message.Get(authsvr::installation_key::kNonce) + 1);
                message.Clear();
                message.Put(authsvr::reply::kStatus, 1);
                message.Put(authsvr::installation_key::kSealedKey, sealed.data(), sealed.size());
            },
            QStringLiteral("Security error - please ensure the Authorization Server is the latest version.") },
        { "a length beyond the record",
            [](net::CAuthSvrMessage& message) {
                // "key" fills a single 8-byte block, of which three bytes are text, yet the length
                // byte claims 200. The client must check the length against the record before
                // copying.
                const std::vector<std::uint8_t> sealed
                    = seal("key", message.Get(authsvr::installation_key::kNonce), 200);
                message.Clear();
                message.Put(authsvr::reply::kStatus, 1);
                message.Put(authsvr::installation_key::kSealedKey, sealed.data(), sealed.size());
            },
            QStringLiteral("Security error - please ensure the Authorization Server is the latest version.") },
        { "a key slot past the last",
            [](net::CAuthSvrMessage& message) {
                // The record itself opens correctly, so only the slot number can cause the
                // refusal. 0xFFFFFFFF is the 4294967295 in the expected text, which shows that the
                // slot is printed as unsigned.
                const std::vector<std::uint8_t> sealed
                    = seal("domain key", message.Get(authsvr::installation_key::kNonce));
                message.Clear();
                message.Put(authsvr::reply::kStatus, 1);
                message.Put(authsvr::installation_key::kSealedKey, sealed.data(), sealed.size());
                message.Put(authsvr::installation_key::kKeyNumber, 0xFFFFFFFF);
                message.Put(authsvr::installation_key::kDomainId, 0x2A);
                message.Put(authsvr::installation_key::kDomainName, "Test Domain");
            },
            QStringLiteral("The Authorization Server named key slot 4294967295, which does not exist.") },
        { "a refusal without a text",
            [](net::CAuthSvrMessage& message) {
                // Status 0 with no error text: the client has to supply a message of its own.
                message.Clear();
                message.Put(authsvr::reply::kStatus, 0);
            },
            QStringLiteral("The specified Authorization Server does not support installation keys.") },
        { "a refusal with a text",
            [](net::CAuthSvrMessage& message) {
                // When the server does send a text, that text replaces the client's own message.
                message.Clear();
                message.Put(authsvr::reply::kStatus, 0);
                message.Put(authsvr::reply::kErrorText, "The specified Installation Key is not valid.");
            },
            QStringLiteral("The specified Installation Key is not valid.") },
    };
    AuthSvrTestBed bed;
    for (const auto& c : cases) {
        // A new peer for each row, because a script is fixed when the peer is constructed.
        ScriptedAuthPeer peer(serverWith(c.answer));
        const Outcome outcome = request(bed, QString::number(peer.Port()));
        EXPECT_FALSE(outcome.ok) << c.name;
        EXPECT_EQ(outcome.error, c.error) << c.name;
        // This matters most for the slot row, where the key was readable: a refused request must
        // not hand out the key all the same.
        EXPECT_TRUE(outcome.keyText.isEmpty()) << c.name;
    }
}

TEST(AuthSvrInstallationKeyTest, AKeyTextThatDoesNotDecodeIsRefusedBeforeConnecting)
{
    // The peer really listens, so the connection count at the end means something. Its answer does
    // nothing because no request should get that far.
    ScriptedAuthPeer peer(serverWith([](net::CAuthSvrMessage&) {}));
    AuthSvrTestBed bed;
    QString typo = kInstallationKey;
    // Swaps the first character for one that is certain to differ: 'B' becomes 'C', anything else
    // becomes 'B'. The text keeps its length and layout, unlike "NOT-A-KEY", and must still be
    // refused.
    typo[0] = typo[0] == QLatin1Char('B') ? QLatin1Char('C') : QLatin1Char('B');
    for (const QString& text : { QStringLiteral("NOT-A-KEY"), typo }) {
        const Outcome outcome = request(bed, QString::number(peer.Port()), text);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.error, QStringLiteral("The given installation key is not in a valid format."));
    }
    // Covers both texts: neither led to a connection.
    EXPECT_EQ(peer.Connections(), 0);
}

TEST(AuthSvrInstallationKeyTest, AKeyIssuedByTheServerGivesTheDomainKeyThatSecuresTheLink)
{
    constexpr std::uint32_t kDomainId = 0x2A;
    AuthSvrTestBed bed;
    // The key is issued before the server starts. Domain id, name, slot 4 and key text are the
    // values that must come back through the exchange below.
    const QString issued = bed.IssueInstallationKey(kDomainId, "Test Domain", 4, "domain key");
    ASSERT_FALSE(issued.isEmpty());

    ASSERT_TRUE(bed.StartServer());
    const Outcome outcome = request(bed, bed.Port(), issued);
    ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(outcome.keyText, QStringLiteral("domain key"));
    EXPECT_EQ(outcome.slot, 4u);
    EXPECT_EQ(outcome.domainId, kDomainId);
    EXPECT_EQ(outcome.domainName, QStringLiteral("Test Domain"));

    // Stored where the console looks for the domain's keys, the key secures a link.
    bed.SetConsoleKeys({}, security::kConsoleKeys);
    // The general key list was emptied just before, which leaves the received key, filed under its
    // domain id, as the one that can secure the link.
    bed.SetConsoleKeys({ outcome.keyText.toStdString() },
        security::CDomainList::FormatSubKey(security::kConsoleDomainKeysPattern, outcome.domainId));
    const auto client = bed.MakeClient();
    ASSERT_TRUE(bed.LogOn(*client, QStringLiteral("alice")));
    EXPECT_TRUE(client->HasDomain());
    EXPECT_EQ(client->GetEncryption(), net::kModeSessionKey);
    // Writing and reading back a setting shows that the secured link carries requests in both
    // directions.
    EXPECT_TRUE(client->RegSetInt(QStringLiteral("Count"), 1));
    EXPECT_EQ(client->RegGetInt(QStringLiteral("Count"), 0), 1u);
}

TEST(AuthSvrInstallationKeyTest, AServerWithoutEnhancedSecurityRefusesWithItsText)
{
    AuthSvrTestBed bed;
    ASSERT_TRUE(bed.StartServer());
    // No key was issued in this test bed, so the well-formed default key meets a server without
    // this support, and the server's own text has to reach the caller.
    const Outcome outcome = request(bed, bed.Port());
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(
        outcome.error, QStringLiteral("This Authorization Server is not configured with Installation Key support."));
}

} // namespace auth_svr_installation_key_test
} // namespace tw::connections::testing
