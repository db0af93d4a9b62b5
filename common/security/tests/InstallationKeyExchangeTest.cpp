// The requesting side of opcode 20 on message objects: what the request
// carries, and how replies as a server seals them open, or fail.

#include "common/security/InstallationKeyExchange.h"

#include "common/net/AuthSvrMessage.h"
#include "common/net/CommsHost.h"
#include "common/security/SealedKey.h"

#include <gtest/gtest.h>

#include <functional>

namespace tw::security {
namespace installation_key_exchange_test {

namespace authsvr = net::authsvr;

// The halves differ, so a request that named the key by the wrong one would not match. The bytes
// that the second half leaves out are zero.
const CInstallationKey kKey(CInstallationKey::Half { 1, 2, 3, 4, 5, 6, 7, 8 }, CInstallationKey::Half { 9, 8, 7, 6 });
constexpr std::uint32_t kNonce = 0xC0FFEE01;
const std::string kSecurityError = "Security error - please ensure the Authorization Server is the latest version.";

net::CAuthSvrMessage makeMessage()
{
    return net::CAuthSvrMessage(net::TransportPolicy::server(), net::stderrCommsHost());
}

// Builds a request on a message that was reset to the opcode, then analyzes that same message so
// its fields can be read back without a server.
TEST(InstallationKeyExchangeTest, TheRequestNamesTheKeyByItsFirstHalfOnly)
{
    net::CAuthSvrMessage request = makeMessage();
    request.Reset(kUseInstallationKeyOpcode);
    PutInstallationKeyRequest(request, kKey, kComponentAgents, kNonce);
    ASSERT_TRUE(request.Analyze());
    EXPECT_EQ(request.Get(authsvr::installation_key::kComponent), kComponentAgents);
    EXPECT_EQ(request.Get(authsvr::installation_key::kNonce), kNonce);
    // The request names the key by bytes 1 to 8. The other half is the one that seals replies, as
    // the next test does.
    EXPECT_EQ(request.Get(authsvr::installation_key::kKeyId),
        std::vector<std::uint8_t>(kKey.KeyId().begin(), kKey.KeyId().end()));
    const auto drawn = DrawInstallationNonce();
    ASSERT_TRUE(drawn);
    EXPECT_NE(*drawn, 0u);
}

// Runs a table of replies through the same steps, with the same key and nonce for opening, so the
// outcome depends on what a case puts into its reply.
TEST(InstallationKeyExchangeTest, RepliesOpenOnlyForTheirRequest)
{
    // Takes the nonce as a parameter so that a case can seal the same key text for another
    // request. The text has a letter outside ASCII, so its encoding must survive sealing and
    // opening too.
    const auto sealedFor = [](std::uint32_t nonce) { return *SealKeyText("dömain key", nonce, kKey.CipherHalf()); };
    const struct {
        const char* name;
        std::function<void(net::CAuthSvrMessage&)> reply;
        std::string error; // empty: opens
    } cases[] = {
        { "the key of slot 7",
            [&](net::CAuthSvrMessage& m) {
                const auto sealed = sealedFor(kNonce);
                m.Put(authsvr::reply::kStatus, 1);
                m.Put(authsvr::installation_key::kSealedKey, sealed.data(), sealed.size());
                m.Put(authsvr::installation_key::kKeyNumber, 7);
                m.Put(authsvr::installation_key::kDomainId, 0x2A);
                m.Put(authsvr::installation_key::kDomainName, "Finance");
            },
            "" },
        { "a key slot that does not exist",
            [&](net::CAuthSvrMessage& m) {
                const auto sealed = sealedFor(kNonce);
                m.Put(authsvr::reply::kStatus, 1);
                m.Put(authsvr::installation_key::kSealedKey, sealed.data(), sealed.size());
                // Slots run from 0 to 9, so 10 is the first number past the end. The sealed key is
                // good here, yet the reply is refused as a whole.
                m.Put(authsvr::installation_key::kKeyNumber, 10);
            },
            "The Authorization Server named key slot 10, which does not exist." },
        { "sealed for another request",
            [&](net::CAuthSvrMessage& m) {
                // The record is intact and sealed with the right half, but for nonce 0xC0FFEE02;
                // opening it with 0xC0FFEE01 must fail, or an old reply could be passed off as the
                // answer to a new request.
                const auto sealed = sealedFor(kNonce + 1);
                m.Put(authsvr::reply::kStatus, 1);
                m.Put(authsvr::installation_key::kSealedKey, sealed.data(), sealed.size());
            },
            kSecurityError },
        { "a damaged record",
            [&](net::CAuthSvrMessage& m) {
                const auto sealed = sealedFor(kNonce);
                m.Put(authsvr::reply::kStatus, 1);
                // Three bytes are cut from the end. The error is the same as for a wrong nonce, so
                // the message does not tell the two apart.
                m.Put(authsvr::installation_key::kSealedKey, sealed.data(), sealed.size() - 3);
            },
            kSecurityError },
        { "a refusal with a text",
            [](net::CAuthSvrMessage& m) {
                m.Put(authsvr::reply::kStatus, 0);
                // The server's own words come back to the caller unchanged; the fixed text of the
                // next case stands in when a refusal carries none.
                m.Put(authsvr::reply::kErrorText, "The specified Installation Key is not valid.");
            },
            "The specified Installation Key is not valid." },
        { "a refusal without one", [](net::CAuthSvrMessage& m) { m.Put(authsvr::reply::kStatus, 0); },
            "The specified Authorization Server does not support installation keys." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        net::CAuthSvrMessage reply = makeMessage();
        reply.Reset(kUseInstallationKeyOpcode);
        c.reply(reply);
        ASSERT_TRUE(reply.Analyze());
        const auto opened = OpenInstallationKeyReply(reply, kKey, kNonce);
        if (!c.error.empty()) {
            EXPECT_EQ(opened.status().message(), c.error);
            // A failed result holds no key, so the checks of the opened fields below must not be
            // reached.
            continue;
        }
        // Just the first case gets here, which is why the expected values can be written out
        // instead of being kept in the table.
        ASSERT_TRUE(opened) << opened.status().message();
        EXPECT_EQ(opened->keyText, "dömain key");
        EXPECT_EQ(opened->keySlot, 7u);
        EXPECT_EQ(opened->domainId, 0x2Au);
        EXPECT_EQ(opened->domainName, "Finance");
    }
}

} // namespace installation_key_exchange_test
} // namespace tw::security
